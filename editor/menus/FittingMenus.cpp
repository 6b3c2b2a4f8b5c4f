/*
 * Builds the context menus of fittings, symbols and the floor title, and runs the commands that
 * belong to them. CreateFittingOrSymbolMenu picks the menu class from the item's type, and
 * BuildMenu later fills in the rows, adding none if the item has gone by then. The commands hold
 * no strong reference to an item either: they look it up again when run and count as handled when
 * there is nothing to act on. Those that alter the plan write the change first, then record it
 * with m_SetChanged and redraw.
 */
#include "editor/menus/FittingMenus.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "drawing/CQVRMapping.h"
#include "drawing/symbols/CCustomMetaDraw.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/FrameServices.h"
#include "editor/UiServices.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/PlacementGeometry.h"
#include "editor/menus/DimensionsMenu.h"
#include "editor/menus/ItemMenus.h"
#include "model/CQVRData.h"
#include "model/items/CRoomItemTitle.h"
#include "model/items/ItemTypes.h"
#include "model/items/fittings/CRoomItemCompass.h"
#include "model/items/fittings/CRoomItemFireplace.h"
#include "strings/Strings.h"

namespace Tarvex::editor {

namespace {

const Strings& FittingMenuStrings(CQVRBaseApp_Edit& editor) { return editor.m_GetStringsTable(); }

} // namespace

void RoomItemBasinMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return;
    const Strings& strings = FittingMenuStrings(editor);
    m_AddTitle(strings.m_Basin());
    m_AddSeparator();
    // The test is on the script name and not on a sub-type, so the name must match exactly for the
    // row to appear. The command is the same ToggleOpening that the bath uses to swap its ends.
    if (item->m_scriptName == "basin_corner")
        m_AddCommand(strings.m_SwapSides(), std::make_shared<ItemEditor::ToggleOpening>(item));
    m_AddAttachCommand(editor, item);
    m_AddSeparator();
    m_AddDeleteCommand(editor, item);
}

void RoomItemBathMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return;
    const Strings& strings = FittingMenuStrings(editor);
    m_AddTitle(strings.m_Bath());
    m_AddSeparator();
    m_AddAttachCommand(editor, item);
    // A bath of sub-type 2 gets no "Swap ends" row.
    if (item->m_subType != 2)
        m_AddCommand(strings.m_SwapEnds(), std::make_shared<ItemEditor::ToggleOpening>(item));
    m_AddSeparator();
    m_AddTitle(strings.m_Mixer());
    // The rows write mixer type 0 or 2. A bath that holds another value shows neither row as
    // chosen until one is picked.
    m_AddRadioButton(strings.m_None2(), item->m_mixerType == 0, std::make_shared<ItemEditor::MixerType>(item, 0));
    m_AddRadioButton(strings.m_OverBath(), item->m_mixerType == 2, std::make_shared<ItemEditor::MixerType>(item, 2));
    m_AddSeparator();
    m_AddDeleteCommand(editor, item);
}

// ---- the compass ----------------------------------------------------------------------------------

void RoomItemCompassMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    // The item is only tested for existence. The commands below take no item, because they work on
    // the compass through the plan.
    if (m_item.expired())
        return;
    const Strings& strings = FittingMenuStrings(editor);
    m_AddTitle(strings.m_Compass());
    m_AddSeparator();
    // The menus object may be missing; the edit command is then told that no compass panel is
    // installed.
    const ItemMenus* menus = FindItemMenus(editor);
    m_AddCommand(strings.m_EditDirection(),
                 std::make_shared<EditCompass>(true, menus && menus->m_compassPanelInstalled));
    m_AddCommand(strings.m_Delete(), std::make_shared<DeleteCompass>());
}

bool RoomItemCompassMenu::EditCompass::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // Tested before anything is touched, so a disabled command leaves the menu open and the plan
    // as it is.
    if (!IsEnabled())
        return true;
    editor.m_CloseItemMenu();
    CQVRData* plan = editor.m_GetData();
    if (!plan)
        return true;
    plan->m_ResetCurrentRoom();
    // A pending fit is carried out now because it changes the mapping. The visible area computed
    // further down would otherwise belong to the old view, and the compass would be placed and
    // sized for that one.
    if (plan->m_fitPending)
        editor.m_ZoomToFit(0, plan->m_fitOptions.m_resetZoom, plan->m_fitOptions.m_recomputeScale,
                           plan->m_fitOptions.m_noExtent);
    plan->m_EnsureCompass();
    editor.m_state->m_editingCompass = m_editing;
    editor.m_UpdateToolbarAndHint();
    // The compass shown while editing: in the middle of what is visible, a
    // quarter of its smaller side wide.
    if (FrameUi* ui = editor.m_GetUiServices().m_GetUi(editor)) {
        // The client rectangle is converted to plan coordinates, so the size and position below
        // are in plan units and the compass takes up the same share of the view at any zoom.
        const CMRect visible = plan->m_mapping.m_ScreenToPlanRect(editor.m_GetClientRect());
        auto compass = std::make_shared<CRoomItemCompass>(plan);
        // The sides are taken as absolute values because the rectangle may run either way along an
        // axis, and in 64 bits so that the difference of two large coordinates cannot overflow. A
        // view from 0 to 8000 across and 6000 to 0 down gives 8000 and 6000, hence a size of 1500.
        const int64_t width = std::llabs(int64_t(visible.m_right) - visible.m_left);
        const int64_t height = std::llabs(int64_t(visible.m_bottom) - visible.m_top);
        compass->m_size = static_cast<int32_t>(std::min(width, height) / 4);
        // The sum is also formed in 64 bits before halving. For the same view the anchor is at
        // (4000, 3000).
        compass->m_absAnchor = CMPoint(static_cast<int32_t>((int64_t(visible.m_left) + visible.m_right) / 2),
                                       static_cast<int32_t>((int64_t(visible.m_top) + visible.m_bottom) / 2));
        // Size and anchor have to be set before this call, which works out the position from them.
        compass->m_RecalculatePosition();
        compass->m_ClearCachedDrawing();
        // The interface holds this compass as an object of its own; the plan's m_compass is not
        // replaced by it.
        ui->editedCompass = std::move(compass);
    }
    FullRedraw(editor);
    return true;
}

bool RoomItemCompassMenu::DeleteCompass::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The menu closes even when there is no compass to delete. In that case no change is recorded,
    // so no empty step arises.
    editor.m_CloseItemMenu();
    CQVRData* plan = editor.m_GetData();
    if (!plan || !plan->m_compass)
        return true;
    plan->m_compass.reset();
    // Recorded, so that undo, auto-save and the cancel question see it.
    editor.m_SetChanged("Delete compass");
    FullRedraw(editor);
    return true;
}

// ---- cupboards, custom symbols, fireplaces --------------------------------------------------------

void RoomItemCupboardNormalMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return;
    const Strings& strings = FittingMenuStrings(editor);
    // The position in this array is the sub-type stored in the item: storage is 0, airing 1,
    // boiler 2 and wardrobe 3. Reordering the names would make existing cupboards show the wrong
    // kind, and a new name also needs the loop bound raised.
    const std::string kinds[] = {strings.m_Storage(), strings.m_Airing(), strings.m_Boiler(), strings.m_Wardrobe()};
    for (int32_t kind = 0; kind < 4; ++kind)
        m_AddRadioButton(kinds[kind], item->m_subType == kind, std::make_shared<ItemEditor::SelectSubType>(item, kind));
    m_AddSeparator();
    m_AddDescriptionCommand(editor, item);
    m_AddDeleteCommand(editor, item);
}

void RoomItemCustomMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return;
    // The title is the item's own caption, since this one menu serves several item kinds.
    m_AddTitle(item->m_GetCaption());
    m_AddSeparator();
    const CCustomMetaDraw* symbol = Placement::FindItemSymbol(editor, *item);
    // An item whose symbol cannot be found gets no "Dimensions" row, the same as one whose symbol
    // has a fixed size.
    if (symbol && !symbol->m_IsFixedSize())
        m_AddCommand(FittingMenuStrings(editor).m_Dimensions(),
                     std::make_shared<RoomItemDimensionsMenu::OpenDimensionsMenu>(item));
    m_AddAttachCommand(editor, item);
    m_AddSeparator();
    m_AddDeleteCommand(editor, item);
}

RoomItemFireplaceMenu::RoomItemFireplaceMenu(const std::shared_ptr<CRoomItem>& fireplace) : RoomItemMenu(fireplace)
{
    // For an item of another class m_fireplace stays empty, and BuildMenu then adds no rows.
    if (std::dynamic_pointer_cast<CRoomItemFireplace>(fireplace))
        m_fireplace = fireplace;
}

void RoomItemFireplaceMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> item = m_fireplace.lock();
    // The cast gives null for an expired item as well as for a wrong class, so one test covers
    // both.
    const auto* fireplace = dynamic_cast<const CRoomItemFireplace*>(item.get());
    if (!fireplace)
        return;
    const Strings& strings = FittingMenuStrings(editor);
    // The numbers are the values kept in m_fireplaceType, while the order of the entries is only
    // the order on screen; that is why 9 stands between 4 and 5. Types 6 and 8 share a caption but
    // are separate choices, so a fireplace of type 8 ticks the last row and not the seventh.
    const struct {
        std::string text;
        int32_t type;
    } types[] = {{strings.m_Open(), 1},           {strings.m_Closed(), 2},        {strings.m_GasFire(), 3},
                 {strings.m_Stove(), 4},          {strings.m_FixedElectricFire(), 9},
                 {strings.m_OpenFireGrate(), 5},  {strings.m_Boiler2(), 6},       {strings.m_ClosedRoomHeater(), 7},
                 {strings.m_Boiler2(), 8}};
    for (const auto& type : types)
        m_AddRadioButton(type.text, fireplace->m_fireplaceType == type.type,
                         std::make_shared<ChangeFireplaceType>(item, type.type));
    m_AddSeparator();
    m_AddDescriptionCommand(editor, item);
    m_AddDeleteCommand(editor, item);
}

bool ChangeFireplaceType::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> item = m_fireplace.lock();
    auto* fireplace = dynamic_cast<CRoomItemFireplace*>(item.get());
    if (!fireplace)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The type is written before the menu is opened again below, so the rebuilt radio rows tick
    // the new choice.
    fireplace->m_fireplaceType = m_type;
    // The label is the one this change has always been recorded under.
    editor.m_SetChanged("Change radiator type");
    ItemEditor::ReopenItemMenuFloating(editor, item);
    FullRedraw(editor);
    return true;
}

// ---- the floor title ------------------------------------------------------------------------------

void RoomItemFloorTitleMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    const auto* title = dynamic_cast<const CRoomItemTitle*>(item.get());
    if (!title)
        return;
    const Strings& strings = FittingMenuStrings(editor);
    ItemMenus* menus = FindItemMenus(editor);
    m_AddCommand(strings.m_ChangeTitle(),
                 std::make_shared<OpenFloorTitleDialog>(item, menus ? menus->m_openFloorNamesDialog : OpenItemDialog()));
    m_AddSeparator();
    // Offered only for a title that the user has moved; the command clears this flag, so the row
    // is gone the next time the menu is built.
    if (title->m_movedByUser != 0)
        m_AddCommand(strings.m_ResetPosition(), std::make_shared<ResetFloorTitlePosition>(item));
}

bool RoomItemFloorTitleMenu::OpenFloorTitleDialog::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> title = m_title.lock();
    // Both the title and the callback are needed. If either is missing the menu stays open, as it
    // is closed only after the dialog call.
    if (!title || !m_open)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The local shared pointer keeps the title alive for the whole call, even if the dialog causes
    // it to be removed from the plan.
    m_open(editor, title);
    editor.m_CloseItemMenu();
    FullRedraw(editor);
    return true;
}

bool RoomItemFloorTitleMenu::ResetFloorTitlePosition::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> item = m_title.lock();
    auto* title = dynamic_cast<CRoomItemTitle*>(item.get());
    if (!title)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // Clearing the flag is what undoes the move; no coordinates are written here. The cached
    // drawing is dropped with it, as it was made for the title's moved state.
    title->m_movedByUser = 0;
    title->m_ClearCachedDrawing();
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
    // Recorded, so that undo, auto-save and the cancel question see it.
    editor.m_SetChanged("Reset title position");
    FullRedraw(editor);
    return true;
}

// ---- free walls, garage doors, hobs ---------------------------------------------------------------

void RoomItemFreehandWallMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return;
    // A free wall has neither a description nor an attach command; deleting is the one thing
    // offered.
    m_AddTitle(FittingMenuStrings(editor).m_FreehandWall());
    m_AddSeparator();
    m_AddDeleteCommand(editor, item);
}

void RoomItemGarageDoorMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return;
    m_AddTitle(FittingMenuStrings(editor).m_GarageDoor());
    m_AddSeparator();
    // A garage door takes a description where the basin, bath and hob have the attach command.
    m_AddDescriptionCommand(editor, item);
    m_AddDeleteCommand(editor, item);
}

void RoomItemHobMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return;
    m_AddTitle(FittingMenuStrings(editor).m_Hob());
    m_AddSeparator();
    m_AddAttachCommand(editor, item);
    m_AddSeparator();
    m_AddDeleteCommand(editor, item);
}

// Returns null for a null item and for each kind not listed, so callers must test the result. The
// menu comes back without rows; they are added by BuildMenu.
std::shared_ptr<CItemMenu> CreateFittingOrSymbolMenu(const std::shared_ptr<CRoomItem>& item)
{
    if (!item)
        return nullptr;
    switch (static_cast<ItemKind>(item->m_GetItemType())) {
    case ItemKind::Basin:
        return std::make_shared<RoomItemBasinMenu>(item);
    case ItemKind::Bath:
        return std::make_shared<RoomItemBathMenu>(item);
    case ItemKind::Compass:
        return std::make_shared<RoomItemCompassMenu>(item);
    case ItemKind::CupboardNormal:
        return std::make_shared<RoomItemCupboardNormalMenu>(item);
    // These four kinds share the symbol menu, which takes its title from the item and finds out
    // from the symbol whether the size can be changed.
    case ItemKind::Custom:
    case ItemKind::Svg:
    case ItemKind::ASHP:
    case ItemKind::GSHP:
        return std::make_shared<RoomItemCustomMenu>(item);
    case ItemKind::Fireplace:
        return std::make_shared<RoomItemFireplaceMenu>(item);
    case ItemKind::TitleFloor:
        return std::make_shared<RoomItemFloorTitleMenu>(item);
    case ItemKind::Wall:
        return std::make_shared<RoomItemFreehandWallMenu>(item);
    case ItemKind::GarageDoor:
        return std::make_shared<RoomItemGarageDoorMenu>(item);
    case ItemKind::Hob:
        return std::make_shared<RoomItemHobMenu>(item);
    default:
        return nullptr;
    }
}

} // namespace Tarvex::editor
