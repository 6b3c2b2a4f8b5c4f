/*
 * Builds the panels shown at the top of the editor while a mode or an empty floor needs its own
 * prompt, and carries out what their buttons and links do. The panels put their text into a row
 * from m_AddFrameRow; all but the empty-floor one, which offers two links, end it with a button
 * that leaves the mode. The add-item panel fills its row on the first m_BuildUI call because its
 * size follows its texts, while the others fill theirs in the constructor. The actions get the
 * editor from the CurrentCycle they are run with, change the tool state, room or plan first, and
 * refresh the toolbars or the view afterwards.
 */
#include "ui/toolbars/UITTModePanels.h"

#include <utility>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CatalogueServices.h"
#include "editor/CurrentCycle.h"
#include "editor/ItemDragServices.h"
#include "editor/catalogue/CatalogueTools.h"
#include "editor/items/RoomEditor.h"
#include "editor/menus/FittingMenus.h"
#include "editor/rooms/QuickDrawFinish.h"
#include "editor/rooms/RoomCreator.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "strings/Strings.h"
#include "ui/CppUIElement2.h"
#include "ui/toolbars/UIBottomToolbarCpp.h"

namespace Tarvex::editor::ui {

namespace {

// Fixed widths for the closing buttons, taken off the row before the text column gets the rest.
// The add-item panel doesn't use them: it measures its Cancel caption instead.
constexpr int32_t s_modePanelDoneWidth = 70;
constexpr int32_t s_modePanelFinishWidth = 100;

// A share-the-rest column holding an inner set with one share-the-rest
// column and the text centred in it.
void ModePanelAddCentredText(CppUIColumnSet& columns, const std::string& text)
{
    columns.m_AddColumn(0)->m_AddColumnSet()->m_AddColumn(0)->m_AddTextCentred(text);
}

void ModePanelAddButton(CQVRBaseApp_Edit& app, CppUIColumnSet& columns, int32_t width, const std::string& caption,
                        const std::shared_ptr<CAction>& action, const std::string& key)
{
    columns.m_AddColumn(width)->m_AddTextButton(app, caption, 0, 0, action, key);
}

} // namespace

// ---- adding an item ----------------------------------------------------------------------------

UITTAddItem::UITTAddItem(CQVRBaseApp_Edit& app, std::vector<std::string> texts)
    : TopPanel(app, s_addItemToolbarName), m_texts(std::move(texts))
{
}

UITTAddItem::~UITTAddItem() = default;

// The content is built once, when the root has no children yet; later calls just lay it out again.
// A change to m_texts after that shows up only if the root's children are cleared first.
void UITTAddItem::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                            CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                            int /*dpi*/)
{
    if (m_root->m_children.empty())
        m_Build(app);
    // Must follow m_Build, which sets the root's fixed width and height.
    m_Layout(app);
}

// Sizes the panel to its content by adding up widths as the columns are made. With two texts
// measuring 120 and 90, the strip comes to 120 + 20 + 90 = 230, and a Cancel caption measuring 40
// gives a button of 56.
void UITTAddItem::m_Build(CQVRBaseApp_Edit& app)
{
    const std::shared_ptr<CppUIColumnSet> columns = m_AddFrameRow(app);
    const std::shared_ptr<CppUIColumnSet> inner = columns->m_AddColumn(0)->m_AddColumnSet();
    const TextStyle normal = m_GetNormalTextStyle();
    // Running width of texts and bullets. Anything added to the inner set has to be counted here
    // too, or the fixed width set at the end won't leave room for it.
    int32_t stripWidth = 0;
    auto addText = [&](const std::string& text, bool centred) {
        const int32_t width = MeasurePanelText(app, text, normal, normal.m_weight == 1);
        stripWidth += width;
        const std::shared_ptr<CppUIColumn> column = inner->m_AddColumn(width);
        if (centred)
            column->m_AddTextCentred(text);
        else
            column->m_AddTextDefaultStyle(text, 0, 0);
    };
    auto addBullet = [&]() {
        // Counted by hand, since nothing AddPanelBullet returns is used here; keep the two in
        // step.
        stripWidth += 20;
        AddPanelBullet(*inner);
    };
    // One to three texts are laid out, with a bullet between neighbours. Any other count, zero
    // included, leaves the strip empty with width 0, but the Cancel button is still added.
    switch (m_texts.size()) {
    case 1:
        addText(m_texts[0], true);
        break;
    case 2:
        addText(m_texts[0], false);
        addBullet();
        addText(m_texts[1], false);
        break;
    case 3:
        addText(m_texts[0], false);
        addBullet();
        addText(m_texts[1], true);
        addBullet();
        addText(m_texts[2], false);
        break;
    default:
        break;
    }
    const std::string cancel = app.m_GetStringsTable().m_Cancel();
    const CppUIButtonSet& buttons = m_style.m_normalButtons;
    const int32_t buttonWidth
        = MeasurePanelText(app, cancel, buttons.m_captionStyle, buttons.m_captionStyle.m_weight == 1) + 16;
    // A gap of 8 keeps the last text off the button.
    columns->m_AddColumn(8);
    // The button is made with an empty text and gets its caption separately, so that the caption
    // can carry the style it was measured with and its own disabled colour.
    const std::shared_ptr<CppUIButton> button
        = columns->m_AddColumn(buttonWidth)
              ->m_AddButton(buttons.m_look, std::string(), 0, 0, 0, 0, std::make_shared<AddItemCancel>(), "Esc");
    button->m_AddCaption(cancel, 0, 0, buttons.m_captionStyle, buttons.m_disabledCaptionColour);
    columns->m_AddColumn(8);
    m_root->m_fixedWidth = stripWidth + 8 + buttonWidth + s_panelFrameWidth;
    m_root->m_fixedHeight = GetToolbarEdgeMargin(app) + s_panelRowHeight;
}

// Leaves item adding. Without an item adder there is no entry to release, but the pending key and
// the tracker are cleared all the same.
bool UITTAddItem::AddItemCancel::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (ItemAdder* adder = app.m_GetCatalogueServices().m_GetItemAdder(app))
        adder->m_ReleaseEntry();
    // A key still pending would otherwise outlive the cancelled mode.
    app.m_state->m_pendingShortcutKey.reset();
    app.m_ClearTracker();
    // Comes last, so the toolbar and hint are worked out from the state after the cancel.
    app.m_UpdateToolbarAndHint();
    return true;
}

// ---- checking sizes ------------------------------------------------------------------------------

UITTCheckSizes::UITTCheckSizes(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoom>& room)
    : TopPanel(app, s_checkSizesPanelName)
{
    const std::shared_ptr<CppUIColumnSet> columns = m_AddFrameRow(app);
    const Strings& strings = app.m_GetStringsTable();
    ModePanelAddCentredText(*columns, strings.m_DragArrowHeadsRightPlaces());
    ModePanelAddButton(app, *columns, s_modePanelDoneWidth, strings.m_Done(), std::make_shared<Finish>(room), "Enter");
}

UITTCheckSizes::~UITTCheckSizes() = default;

// Ends size checking for the room the panel was made for. The room is held weakly, so the button
// doesn't keep a deleted room alive; if it is gone, the view is simply redrawn.
bool UITTCheckSizes::Finish::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (const std::shared_ptr<CRoom> room = m_room.lock()) {
        room->m_checkSizesMode = 0;
        for (const auto& wall : room->m_walls)
            if (wall)
                wall->m_mark = 0;
        // Drops the cached drawing of the first named area's title, so that it is drawn anew
        // rather than as it looked in this mode. The list may be empty and its entries null, hence
        // the checks.
        if (!room->m_namedAreas.empty() && room->m_namedAreas.front() && room->m_namedAreas.front()->m_titleItem)
            room->m_namedAreas.front()->m_titleItem->m_ClearCachedDrawing();
        // Runs once the mode, the wall marks and the title cache are reset, so the refresh sees
        // the room's final state.
        RoomEditor::m_RefreshRoomAfterChange(app, room);
    }
    InvalidateWholeView(app);
    return true;
}

// ---- the compass ------------------------------------------------------------------------------

UITTCompass::UITTCompass(CQVRBaseApp_Edit& app) : TopPanel(app, s_compassPanelName)
{
    const std::shared_ptr<CppUIColumnSet> columns = m_AddFrameRow(app);
    const Strings& strings = app.m_GetStringsTable();
    // A nested set, so the two texts and the bullet divide among themselves what the Done button
    // leaves of the row.
    const std::shared_ptr<CppUIColumnSet> texts = columns->m_AddColumn(0)->m_AddColumnSet();
    texts->m_AddColumn(0)->m_AddTextDefaultStyle(strings.m_DragNSetDirection(), 2, 0);
    AddPanelBullet(*texts);
    texts->m_AddColumn(0)->m_AddTextDefaultStyle(strings.m_CompassWillShowBesidePlan(), 1, 0);
    // Ending the editing is always enabled.
    ModePanelAddButton(app, *columns, s_modePanelDoneWidth, strings.m_Done(),
                       std::make_shared<RoomItemCompassMenu::EditCompass>(false, true), "Enter");
}

UITTCompass::~UITTCompass() = default;

// ---- copying chosen rooms ----------------------------------------------------------------------------

UITTCopyRoomBelow::UITTCopyRoomBelow(CQVRBaseApp_Edit& app, roomcreator::RoomCreator& creator)
    : TopPanel(app, s_copyRoomBelowPanelName), m_creator(&creator)
{
    // The Finish action gets a weak pointer to the creator. That needs the creator to be owned by
    // a shared_ptr already: called from the creator's own constructor, weak_from_this would give
    // an empty pointer.
    const std::shared_ptr<CppUIColumnSet> columns = m_AddFrameRow(app);
    const Strings& strings = app.m_GetStringsTable();
    columns->m_AddColumn(0)->m_AddTextCentred(strings.m_TapRoomsWantCopy());
    ModePanelAddButton(app, *columns, s_modePanelFinishWidth, strings.m_Finish(),
                       std::make_shared<roomcreator::RoomCreator::CloseRoomCreator>(creator.weak_from_this()), "Enter");
}

UITTCopyRoomBelow::~UITTCopyRoomBelow() = default;

// ---- an empty floor -----------------------------------------------------------------------------

UITTEmptyFloor::UITTEmptyFloor(CQVRBaseApp_Edit& app) : TopPanel(app, s_emptyFloorPanelName)
{
    const std::shared_ptr<CppUIColumnSet> columns = m_AddFrameRow(app);
    const Strings& strings = app.m_GetStringsTable();
    columns->m_AddColumn(0)->m_AddHyperlinkDefaultStyle(strings.m_AddRoom(), 2, 0,
                                                         std::make_shared<quickdraw::QuickDrawStart>());
    AddPanelBullet(*columns);
    columns->m_AddColumn(0)->m_AddHyperlinkDefaultStyle(strings.m_DeleteFloor(), 1, 0, std::make_shared<DeleteFloor>());
}

UITTEmptyFloor::~UITTEmptyFloor() = default;

// Deletes the current floor and moves to a neighbour. It returns true even when nothing was
// deleted.
bool UITTEmptyFloor::DeleteFloor::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRData* plan = app.m_GetData();
    // Holding the floor by shared_ptr keeps it valid through the switch and the removal below,
    // which still use its address.
    const std::shared_ptr<CFloor> floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    const int index = floor ? plan->m_IndexOfFloor(floor.get()) : -1;
    // A missing plan or floor gives index -1, so the first test also keeps the second from
    // dereferencing a null plan.
    if (index < 0 || plan->m_floors.size() < 2) {
        // A plan keeps at least one floor: nothing to delete.
        InvalidateWholeView(app);
        return true;
    }
    // Noted before the floor leaves the plan, as the flag has to be passed on afterwards.
    const bool wasMain = floor->m_isMainFloor;
    const auto at = static_cast<std::size_t>(index);
    // The following floor, or the previous one when the last is deleted: of three floors, deleting
    // index 1 picks index 2, and deleting index 2 picks index 1. At least two floors are present
    // here, so at - 1 is valid whenever it is used.
    const std::shared_ptr<CFloor> next
        = at + 1 < plan->m_floors.size() ? plan->m_floors[at + 1] : plan->m_floors[at - 1];
    // Switched before the removal, so the plan's current floor is never one it no longer holds.
    MakeFloorCurrent(app, *plan, next);
    plan->m_RemoveFloor(floor.get());
    // Hands the main flag to the floor now first in the list, which need not be the one just made
    // current: if the last of three floors was the main one, the second becomes current and the
    // first becomes main.
    if (wasMain && !plan->m_floors.empty() && plan->m_floors.front())
        plan->m_floors.front()->m_isMainFloor = true;
    plan->m_RefreshCurrentFloor();
    app.m_RefreshPlan();
    app.m_UpdateToolbarAndHint();
    InvalidateWholeView(app);
    return true;
}

// ---- the energy view -----------------------------------------------------------------------------

UITTFloorViewEnergy::UITTFloorViewEnergy(CQVRBaseApp_Edit& app) : TopPanel(app, s_energyViewPanelName)
{
    // Done runs the bottom toolbar's own SwitchEpc action, so a change to that action also changes
    // how this panel closes. It is given Esc as its key, unlike the other Done buttons here, which
    // have Enter.
    const std::shared_ptr<CppUIColumnSet> columns = m_AddFrameRow(app);
    const Strings& strings = app.m_GetStringsTable();
    ModePanelAddCentredText(*columns, strings.m_EnergyViewTapSizeOptions());
    ModePanelAddButton(app, *columns, s_modePanelDoneWidth, strings.m_Done(),
                       std::make_shared<UIBottomToolbarCpp::SwitchEpc>(app), "Esc");
}

UITTFloorViewEnergy::~UITTFloorViewEnergy() = default;

} // namespace Tarvex::editor::ui
