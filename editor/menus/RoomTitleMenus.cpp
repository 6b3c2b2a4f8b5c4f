/*
 * Builds the floating menus of a room title (main menu, plan-wide options, square area group) and
 * runs the actions behind their rows. The actions change the named area, its room, the floor or
 * the plan, and then either rebuild the rows of the open menu in place or queue the main menu to
 * be opened anew. Since rows are built from the model, the model has to be changed before either
 * step. Actions may run after their target has left the plan, so they check it again first.
 * Deleting a room ends in RefreshFloorAfterRoomDeleted, where the order of steps matters.
 */
#include "editor/menus/RoomTitleMenus.h"

#include <algorithm>
#include <cstdlib>

#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/ClickItem.h"
#include "editor/CurrentCycle.h"
#include "editor/DialogServices.h"
#include "editor/MeshEditorServices.h"
#include "editor/RoomToolServices.h"
#include "editor/RoomTracker.h"
#include "editor/items/RoomEditor.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/SquareAreaGroupNamesDialog.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/PlanNames.h"
#include "model/items/CRoomItem.h"
#include "model/items/CRoomItemTitle.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"

namespace Tarvex::editor {

namespace {

// Gives null for a null item and for an item that is not a room title, as the dynamic cast covers
// both.
CNamedArea* TitleMenuArea(const CRoomItem* title)
{
    const auto* roomTitle = dynamic_cast<const CRoomItemTitleRoom*>(title);
    return roomTitle ? roomTitle->m_GetNamedArea() : nullptr;
}

// The title's own text height; titles of the menus are always room titles.
CRoomItemTitle* TitleMenuTitle(CRoomItem* title) { return dynamic_cast<CRoomItemTitle*>(title); }

// Turns a plain area pointer into the shared pointer the room holds for it. Only addresses are
// compared, and an area no longer in the room's list gives null, so AreaAction::RunAction uses
// this as a membership test too.
std::shared_ptr<CNamedArea> TitleMenuSharedArea(const std::shared_ptr<CRoom>& room, const CNamedArea* area)
{
    if (room && area)
        for (const auto& each : room->m_namedAreas)
            if (each.get() == area)
                return each;
    return nullptr;
}

// The floating-menu switch: the menu replaces the open one beside the title.
void TitleMenuOpen(CQVRBaseApp_Edit& editor, std::shared_ptr<CItemMenu> menu, const std::shared_ptr<CRoomItem>& title)
{
    OpenItemMenu(editor, std::move(menu), std::make_unique<Tarvex::MenuLayoutFloating>(GetItemMenuPlacement(title)),
                 nullptr);
}

// Rows of the open menu built again, its host, layout and place kept.
void TitleMenuRebuildOpen(CQVRBaseApp_Edit& editor)
{
    if (!editor.m_itemMenu || !editor.m_itemMenu->m_menu)
        return;
    // BuildMenu only appends rows; without clearing them first, each rebuild would repeat the
    // whole menu below the old one.
    editor.m_itemMenu->m_menu->m_ClearRows();
    editor.m_itemMenu->m_menu->BuildMenu(editor);
}

// After a change to what a title shows: the open menu's rows again, the
// plan marked changed and the whole view redrawn.
void TitleMenuDisplayChanged(CQVRBaseApp_Edit& editor)
{
    TitleMenuRebuildOpen(editor);
    editor.m_SetChanged("Change title and size display");
    InvalidateWholeView(editor);
}

// Queues the main menu for the title of the room's first area, even when the action was picked
// from another title of the same room. Nothing is queued when the room has no area or its first
// area has no title item.
void TitleMenuQueueMain(CQVRBaseApp_Edit& editor, const CRoom& room, const char* source)
{
    if (room.m_namedAreas.empty() || !room.m_namedAreas.front() || !room.m_namedAreas.front()->m_titleItem)
        return;
    editor.m_QueueActionWithSource(std::make_shared<ShowMainMenu>(room.m_namedAreas.front()->m_titleItem), source);
    editor.m_WakeUp();
}

// A room's change of group shows in the outlines kept by the floor's mesh and in the floor's
// cached title drawing. Both are renewed here, and either may be absent.
void TitleMenuRebuildGroups(CFloor* floor)
{
    if (!floor)
        return;
    if (floor->m_mesh)
        floor->m_mesh->m_RebuildSquareAreaGroupOutlines();
    if (floor->m_titleItem)
        floor->m_titleItem->m_ClearCachedDrawing();
}

// Taking a pointer to the member function lets the test for a missing string table stand in one
// place. The fallback is used only without a table; an empty text from the table is returned as it
// is.
std::string TitleMenuText(const Strings* strings, std::string (Strings::*text)() const, const char* fallback)
{
    return strings ? (strings->*text)() : std::string(fallback);
}

} // namespace

// ---- the menus ----------------------------------------------------------------------------------

bool RoomItemTitleRoomMenu::IsClickOnTarget(const ClickItem& target) const
{
    // The first test keeps a missing title from matching a press on nothing, where both pointers
    // would be null.
    return m_title && target.m_GetObject() == m_title.get();
}

CMRect RoomItemTitleRoomMenu::GetItemRect(CQVRBaseApp_Edit& editor)
{
    const CQVRData* plan = editor.m_GetData();
    if (!m_title || !plan)
        return CMRect();
    return m_title->m_GetDeviceRect(plan->m_mapping);
}

std::shared_ptr<CNamedArea> RoomItemTitleRoomMenu::m_GetArea() const
{
    // A title whose area has left the room gives null here, and the main menu then adds no rows.
    return m_title ? TitleMenuSharedArea(m_title->m_GetRoom(), TitleMenuArea(m_title.get())) : nullptr;
}

void RoomTitleMainMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CNamedArea> area = m_GetArea();
    const std::shared_ptr<CRoom> room = area ? area->m_room.lock() : nullptr;
    const CQVRData* plan = editor.m_GetData();
    if (!area || !room || !plan)
        return;
    const Strings* s = editor.m_GetStrings();
    if (editor.m_CanMoveRoom(room)) {
        m_AddCommand("Move room", std::make_shared<StartRoomTracker>(room));
        m_AddSeparator();
    }
    const CMRect client = editor.m_GetClientRect();
    // The heading is left out when the client area is 375 high or less, which saves a row in a
    // small window: 375 gives none, 376 shows it. The subtraction is done in 64 bits so that
    // extreme coordinates cannot overflow.
    if (int64_t(client.m_bottom) - client.m_top > 375)
        m_AddTitle(TitleMenuText(s, &Strings::m_Title, "Title:"));
    // An area without a user title gets no tick box, and its command reads Choose instead of
    // Change; both commands open the same dialog.
    if (area->m_HasUserTitle()) {
        m_AddCheckbox(TitleMenuText(s, &Strings::m_ShowFloorplan, "Show on floorplan"), area->m_showTitleOnFloorPlan != 0,
                      std::make_shared<TitleOnPlan>(area));
        m_AddCommand(TitleMenuText(s, &Strings::m_Change2, "Change..."), std::make_shared<OpenRoomNames>(area));
    } else {
        m_AddCommand(TitleMenuText(s, &Strings::m_Choose, "Choose..."), std::make_shared<OpenRoomNames>(area));
    }
    const bool metres = plan->m_settings.floorPlanShowsMetres;
    const bool feet = plan->m_settings.floorPlanShowsFeet;
    // The size rows belong to the room's first area; the menus of its further titles go without
    // them.
    if (room->m_namedAreas.front() == area) {
        m_AddSeparator();
        m_AddTitle(TitleMenuText(s, &Strings::m_Sizes, "Sizes:"));
        // The box is clear while both units are off, even if the area's own setting is 1. Picking
        // it then changes nothing, because ToggleSizesOnPlan returns early in that case.
        m_AddCheckbox(TitleMenuText(s, &Strings::m_ShowFloorplan, "Show on floorplan"),
                      (metres || feet) && (area->m_showSizeOnFloorPlan == 1 || area->m_ShowsSize(metres, feet)),
                      std::make_shared<ToggleSizesOnPlan>(area));
        // The setting has three states: 1 shows the size, 0 hides it and -1 leaves it to the area
        // type, which means shown except for type 14. With both units off the box is clear in any
        // case.
        m_AddCheckbox(TitleMenuText(s, &Strings::m_ShowDescription, "Show in description"),
                      (area->m_showSizeInParticulars == 1
                       || (area->m_showSizeInParticulars == -1 && area->m_areaType != 14))
                          && (metres || feet),
                      std::make_shared<ToggleSizesInText>(area));
        m_AddCommand(TitleMenuText(s, &Strings::m_CheckEdit, "Check/Edit..."), std::make_shared<CheckSizes>(area));
    }
    m_AddSeparator();
    m_AddCommand(TitleMenuText(s, &Strings::m_Larger, "Larger"), std::make_shared<TitleSizeAction>(m_title, 1));
    m_AddCommand(TitleMenuText(s, &Strings::m_Smaller, "Smaller"), std::make_shared<TitleSizeAction>(m_title, -1));
    // A custom size of 0 means that the title follows the plan's base height, so there is
    // something to reset only above 0.
    if (TitleMenuTitle(m_title.get()) && TitleMenuTitle(m_title.get())->m_customTitleSize > 0)
        m_AddCommand(TitleMenuText(s, &Strings::m_Reset, "Reset"), std::make_shared<TitleSizeAction>(m_title, 0));
    m_AddSeparator();
    const int32_t group = room->m_squareAreaGroup;
    const std::string include = TitleMenuText(s, &Strings::m_IncludeSquareArea, "Include in square area");
    if (group != 0) {
        // The action carries the group to store, not a flag: the ticked box passes 0 and takes the
        // room out, and the clear box further down passes 1 and puts it into the first group.
        m_AddCheckbox(include, true, std::make_shared<IncludeExcludeFromSquareArea>(room, 0));
        const std::vector<std::string>& builtIn = GetSquareAreaGroupNames();
        const std::vector<std::string>& custom = plan->m_customSquareAreaGroups;
        const std::string prefix = TitleMenuText(s, &Strings::m_Group, "Group: ");
        std::string name;
        bool known = false;
        // Groups 1 to 6 are the built-in names and 7 upward the plan's own, so group 2 reads
        // builtIn[1] and group 8 reads custom[1]. A number without a name, such as 9 with two
        // custom groups, leaves known false and gets no Group row.
        if (group >= 1 && group <= 6 && std::size_t(group) <= builtIn.size()) {
            name = builtIn[std::size_t(group - 1)];
            known = true;
        } else if (group >= 7 && std::size_t(group - 7) < custom.size()) {
            name = custom[std::size_t(group - 7)];
            known = true;
        }
        if (known)
            m_AddCommand(prefix + name + "...", std::make_shared<ShowSquareAreaGroupMenu>(m_title));
    } else {
        m_AddCheckbox(include, false, std::make_shared<IncludeExcludeFromSquareArea>(room, 1));
        m_AddText(TitleMenuText(s, &Strings::m_MarketingPlanOnly, "(Marketing plan only)"));
    }
    m_AddSeparator();
    // The tick is the reverse of the stored field: walls are solid while m_isExternal is 0.
    m_AddCheckbox(TitleMenuText(s, &Strings::m_SolidWalls, "Solid walls"), room->m_isExternal == 0,
                  std::make_shared<External>(room));
    m_AddSeparator();
    m_AddCommand(TitleMenuText(s, &Strings::m_GlobalOptions, "Global options..."),
                 std::make_shared<GlobalTitleAndSizeOptions>(m_title));
    m_AddSeparator();
    m_AddCommand(room->m_namedAreas.size() == 1 ? TitleMenuText(s, &Strings::m_DeleteRoom, "Delete room")
                                                : TitleMenuText(s, &Strings::m_DeleteTitle, "Delete title"),
                 std::make_shared<DeleteThisNamedArea>(area));
}

void RoomTitleGlobalOptionsMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const CQVRData* plan = editor.m_GetData();
    if (!plan)
        return;
    const Strings* s = editor.m_GetStrings();
    const bool m = plan->m_settings.floorPlanShowsMetres;
    const bool f = plan->m_settings.floorPlanShowsFeet;
    m_AddTitle(TitleMenuText(s, &Strings::m_TextSize, "Text size:"));
    m_AddCommand(TitleMenuText(s, &Strings::m_Larger, "Larger"), std::make_shared<FontOptions>("larger"));
    m_AddCommand(TitleMenuText(s, &Strings::m_Smaller, "Smaller"), std::make_shared<FontOptions>("smaller"));
    m_AddSeparator();
    m_AddTitle(TitleMenuText(s, &Strings::m_SizeFormat, "Size format:"));
    // The four rows cover the four combinations of the two unit flags, so exactly one of them is
    // ticked.
    m_AddRadioButton(TitleMenuText(s, &Strings::m_MetresFeet, "Metres and feet"), m && f,
                     std::make_shared<SizeSettings>(true, true));
    m_AddRadioButton(TitleMenuText(s, &Strings::m_MetresOnly, "Metres only"), m && !f,
                     std::make_shared<SizeSettings>(true, false));
    m_AddRadioButton(TitleMenuText(s, &Strings::m_FeetOnly, "Feet only"), f && !m, std::make_shared<SizeSettings>(false, true));
    m_AddRadioButton(TitleMenuText(s, &Strings::m_NeverShow, "(Never show)"), !m && !f,
                     std::make_shared<SizeSettings>(false, false));
    m_AddSeparator();
    m_AddTitle(TitleMenuText(s, &Strings::m_SizeOrder, "Size order:"));
    m_AddRadioButton(TitleMenuText(s, &Strings::m_LargestFirst, "Largest first"), plan->m_largestSizeFirst,
                     std::make_shared<SizeFirst>(true));
    m_AddRadioButton(TitleMenuText(s, &Strings::m_LengthFirst, "Length first"), !plan->m_largestSizeFirst,
                     std::make_shared<SizeFirst>(false));
    m_AddSeparator();
    m_AddCommand(TitleMenuText(s, &Strings::m_Back, "< Back"), std::make_shared<ShowMainMenu>(m_title));
}

void RoomTitleSquareAreaGroup::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoom> room = m_title ? m_title->m_GetRoom() : nullptr;
    const CQVRData* plan = editor.m_GetData();
    if (!room || !plan)
        return;
    const Strings* s = editor.m_GetStrings();
    const int32_t group = room->m_squareAreaGroup;
    m_AddTitle(TitleMenuText(s, &Strings::m_SquareAreaGroup, "Square Area Group:"));
    int32_t number = 1;
    for (const std::string& name : GetSquareAreaGroupNames()) {
        m_AddRadioButton(name, group == number, std::make_shared<ChangeGroup>(room, number));
        ++number;
    }
    // The plan's own groups start at a fixed 7 instead of running on from the built-in names,
    // which matches how the main menu reads a group number. The built-in list must therefore not
    // grow beyond six names, or two rows would share a number.
    number = 7;
    for (const std::string& name : plan->m_customSquareAreaGroups) {
        m_AddRadioButton(name, group == number, std::make_shared<ChangeGroup>(room, number));
        ++number;
    }
    // This row opens a dialog and stands for no group, so it is never ticked. A group number
    // without a name leaves the whole list clear.
    m_AddRadioButton(TitleMenuText(s, &Strings::m_Other, "Other..."), false, std::make_shared<OtherGroup>(room));
    m_AddSeparator();
    m_AddCommand(TitleMenuText(s, &Strings::m_Back, "< Back"), std::make_shared<ShowMainMenu>(m_title));
}

// ---- text sizes ---------------------------------------------------------------------------------

int32_t BaseTitleHeight(const CQVRData& plan) { return plan.m_settings.m_GetBaseTitleHeight(); }

// Moves a title's height up or down by a tenth, in whole numbers and within half to twice the
// base. Zero stands for the base height, both as input and as result. With a base of 100, a step
// up from 0 gives 110 and the next 121; 195 would give 214 and is held at 200, and 54 stepped down
// would give 48 and is held at 50.
int32_t StepTitleSize(int32_t current, int32_t base, int32_t step)
{
    const int32_t c = current != 0 ? current : base;
    const int32_t n = step > 0 ? c * 11 / 10 : c * 9 / 10;
    if (step > 0 && n > 2 * base)
        return 2 * base;
    if (step < 0 && n < base / 2)
        return base / 2;
    // A result within a twentieth of the base falls back to it. With a base of 100, 110 stepped
    // down gives 99, which is 1 away and so less than 5; 0 is returned and the title follows the
    // base again.
    if (std::abs(n - base) < base / 20)
        return 0;
    return n;
}

// ---- actions ------------------------------------------------------------------------------------

bool ShowMainMenu::RunAction(CurrentCycle& cycle)
{
    // This action uses its title without a lock, so the title still exists here, but it may have
    // left its room; no menu is opened then.
    if (m_title && m_title->m_GetRoom())
        TitleMenuOpen(cycle.m_GetApp(), std::make_shared<RoomTitleMainMenu>(m_title), m_title);
    return true;
}

bool RoomTitleMainMenu::ShowSquareAreaGroupMenu::RunAction(CurrentCycle& cycle)
{
    // The new menu is built from the locked title, so the title outlives the menu that is being
    // replaced.
    if (const std::shared_ptr<CRoomItem> title = m_title.lock(); title && title->m_GetRoom())
        TitleMenuOpen(cycle.m_GetApp(), std::make_shared<RoomTitleSquareAreaGroup>(title), title);
    return true;
}

bool RoomTitleMainMenu::GlobalTitleAndSizeOptions::RunAction(CurrentCycle& cycle)
{
    if (const std::shared_ptr<CRoomItem> title = m_title.lock(); title && title->m_GetRoom())
        TitleMenuOpen(cycle.m_GetApp(), std::make_shared<RoomTitleGlobalOptionsMenu>(title), title);
    return true;
}

bool RoomTitleMainMenu::AreaAction::RunAction(CurrentCycle& cycle)
{
    // Everything the m_Run methods rely on is checked here: the area is alive, it is still in its
    // room's list, and there is a plan. That is why they use the result of m_GetData() without a
    // test. The two locks also last until m_Run has returned.
    const std::shared_ptr<CNamedArea> area = m_area.lock();
    const std::shared_ptr<CRoom> room = area ? area->m_room.lock() : nullptr;
    // An area taken out of its room has gone too.
    if (room && TitleMenuSharedArea(room, area.get()) && cycle.m_GetApp().m_GetData())
        m_Run(cycle.m_GetApp(), *area, room);
    return true;
}

void RoomTitleMainMenu::TitleOnPlan::m_Run(CQVRBaseApp_Edit& editor, CNamedArea& area,
                                           const std::shared_ptr<CRoom>& room)
{
    // The room keeps a plain address here, which is good only as long as the area itself exists.
    room->m_currentNamedArea = &area;
    area.m_showTitleOnFloorPlan = area.m_showTitleOnFloorPlan == 0 ? 1 : 0;
    editor.m_UpdateToolbarAndHint();
    // The title's drawing is cached, so it has to be dropped before the view is redrawn, or the
    // old state would be painted again.
    if (area.m_titleItem)
        area.m_titleItem->m_ClearCachedDrawing();
    TitleMenuDisplayChanged(editor);
}

void RoomTitleMainMenu::ToggleSizesOnPlan::m_Run(CQVRBaseApp_Edit& editor, CNamedArea& area,
                                                 const std::shared_ptr<CRoom>& room)
{
    CQVRData& plan = *editor.m_GetData();
    const bool metres = plan.m_settings.floorPlanShowsMetres;
    const bool feet = plan.m_settings.floorPlanShowsFeet;
    if (!metres && !feet)
        return;
    // The new value is the reverse of what the box showed, not of the stored number. An area shown
    // through m_ShowsSize while its own setting is not 1 therefore goes straight to 0.
    area.m_showSizeOnFloorPlan = area.m_showSizeOnFloorPlan == 1 || area.m_ShowsSize(metres, feet) ? 0 : 1;
    if (area.m_showSizeOnFloorPlan == 1) {
        // Switching sizes on first fixes the shown wall sizes and then recalculates the room and
        // the floor, so that the title is drawn with up-to-date sizes. Switching them off needs
        // none of this.
        room->m_sizesInvalidated = 0;
        room->m_FixShownWallSizes(plan.m_mapping);
        room->m_Recalculate(&plan, plan.m_mapping);
        editor.m_GetMeshEditorServices().m_RecalculateCurrentFloor(editor);
        RoomEditor::m_RefreshRoomAfterChange(editor, room);
    }
    RoomEditor::m_InitHypers(editor, room);
    if (area.m_titleItem)
        area.m_titleItem->m_ClearCachedDrawing();
    TitleMenuDisplayChanged(editor);
}

void RoomTitleMainMenu::ToggleSizesInText::m_Run(CQVRBaseApp_Edit& editor, CNamedArea& area,
                                                 const std::shared_ptr<CRoom>& room)
{
    // This is the rule behind the tick, apart from the units. At -1 an area of type 14 counts as
    // hidden and gets 1, while any other type gets 0. After the first pick the value is 0 or 1,
    // and the type no longer matters.
    const bool shown
        = area.m_showSizeInParticulars == 1 || (area.m_showSizeInParticulars == -1 && area.m_areaType != 14);
    area.m_showSizeInParticulars = shown ? 0 : 1;
    RoomEditor::m_InitHypers(editor, room);
    TitleMenuDisplayChanged(editor);
}

void RoomTitleMainMenu::CheckSizes::m_Run(CQVRBaseApp_Edit& editor, CNamedArea& /*area*/,
                                          const std::shared_ptr<CRoom>& room)
{
    CQVRData& plan = *editor.m_GetData();
    CloseMenu(editor.m_itemMenu, editor);
    // The mode is set and the invalid mark cleared before the sizes are fixed and the room and
    // floor recalculated, so those calls already find the room in its new state.
    room->m_checkSizesMode = 1;
    room->m_sizesInvalidated = 0;
    room->m_FixShownWallSizes(plan.m_mapping);
    room->m_Recalculate(&plan, plan.m_mapping);
    editor.m_GetMeshEditorServices().m_RecalculateCurrentFloor(editor);
    RoomEditor::m_RefreshRoomAfterChange(editor, room);
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
    // The shown wall sizes are now stored as typed ones.
    editor.m_SetChanged("Check sizes");
    InvalidateWholeView(editor);
}

void RoomTitleMainMenu::DeleteThisNamedArea::m_Run(CQVRBaseApp_Edit& editor, CNamedArea& area,
                                                   const std::shared_ptr<CRoom>& room)
{
    // The first area stands for the room itself: deleting it deletes the whole room, along with
    // any further areas. Any other area is just taken out of the room below.
    if (room->m_namedAreas.front().get() == &area) {
        CQVRData* plan = editor.m_GetData();
        std::shared_ptr<CFloor> floor;
        // The room gives a plain floor pointer, but the action needs a shared one, so the owner is
        // looked up in the plan. If no floor matches, the queued action finds no floor and does
        // nothing.
        for (const auto& each : plan->m_floors)
            if (each.get() == room->m_GetFloor())
                floor = each;
        // The deletion is queued as an action of its own, which checks the room again when it
        // runs. The last argument, true, asks it to mark the change, so nothing is marked here.
        editor.m_QueueActionWithSource(std::make_shared<DeleteSpecificRoom>(floor, room, true),
                                       "RoomTitleMainMenu::DeleteThisNamedArea::RunAction");
        editor.m_WakeUp();
        return;
    }
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
    CloseMenu(editor.m_itemMenu, editor);
    // The area stays valid after its removal from the list, because RunAction holds a lock on it
    // until this method returns.
    room->m_RemoveNamedArea(&area);
    // Saved plan data changed: the step is marked so that undo takes back
    // only this deletion.
    editor.m_SetChanged("Delete title");
    InvalidateWholeView(editor);
}

bool RoomTitleMainMenu::TitleSizeAction::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const std::shared_ptr<CRoomItem> title = m_title.lock();
    CRoomItemTitle* sized = TitleMenuTitle(title.get());
    const CQVRData* plan = editor.m_GetData();
    if (!sized || !plan || !title->m_GetRoom())
        return true;
    const char* label = "Reset title size";
    if (m_step == 0) {
        sized->m_customTitleSize = 0;
    } else {
        // Near the base height StepTitleSize returns 0, so a step can act as a reset. The rebuilt
        // menu then has no Reset row, as that needs a size above 0.
        sized->m_customTitleSize = StepTitleSize(sized->m_customTitleSize, BaseTitleHeight(*plan), m_step);
        label = m_step > 0 ? "Made title text larger" : "Made title text smaller";
    }
    TitleMenuRebuildOpen(editor);
    editor.m_SetChanged(label);
    title->m_ClearCachedDrawing();
    InvalidateWholeView(editor);
    return true;
}

bool RoomTitleMainMenu::IncludeExcludeFromSquareArea::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const std::shared_ptr<CRoom> room = m_room.lock();
    if (!room || !room->m_GetFloor())
        return true;
    room->m_squareAreaGroup = m_group;
    // The group has to be stored before this call, because the outlines are rebuilt from the
    // rooms' groups.
    TitleMenuRebuildGroups(room->m_GetFloor());
    editor.m_SetChanged("Change square area group");
    // The main menu is opened anew because its rows differ with the group: at 0 the Group command
    // gives way to the note about the marketing plan.
    TitleMenuQueueMain(editor, *room, "RoomTitleMainMenu::IncludeExcludeFromSquareArea::RunAction");
    InvalidateWholeView(editor);
    return true;
}

bool RoomTitleMainMenu::External::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const std::shared_ptr<CRoom> room = m_room.lock();
    CQVRData* plan = editor.m_GetData();
    CFloor* floor = room ? room->m_GetFloor() : nullptr;
    if (!room || !plan || !floor)
        return true;
    const int32_t was = room->m_isExternal;
    room->m_isExternal = was == 0 ? 1 : 0;
    // Making the walls solid again puts the room into group 1, and making them not solid takes it
    // out of the square area. The earlier group is not remembered: a room in group 3 that is
    // switched twice ends in group 1.
    room->m_squareAreaGroup = was != 0 ? 1 : 0;
    // Each wall section has a wall type of its own, so the setting is copied to all of them before
    // the mesh and the room are recalculated.
    for (const auto& wall : room->m_walls)
        if (wall)
            for (const auto& section : wall->m_sections)
                if (section)
                    section->m_wallType = room->m_isExternal;
    editor.m_GetMeshEditorServices().m_RecalculateCurrentFloor(editor);
    room->m_Recalculate(plan, plan->m_mapping);
    // The heat loss mesh belongs to the floor, so one matching room is enough: it is updated once
    // and the loop ends. A floor with no such room skips the update.
    for (const auto& each : floor->m_rooms)
        if (each && (each->m_extension == 4 || each->m_outside != 0 || each->m_IsSide() || each->m_isExternal != 0)) {
            floor->m_UpdateHeatLossMesh();
            break;
        }
    editor.m_SetCurrentRoom(*plan, room, false);
    // The view is fitted only after the recalculation, so that it is fitted to the new geometry,
    // and only if a fit is pending.
    if (plan->m_fitPending)
        editor.m_ZoomToFit(0, plan->m_fitOptions.m_resetZoom, plan->m_fitOptions.m_recomputeScale,
                           plan->m_fitOptions.m_noExtent);
    editor.m_SetChanged("Change solid walls");
    TitleMenuQueueMain(editor, *room, "RoomTitleMainMenu::External::RunAction");
    InvalidateWholeView(editor);
    return true;
}

bool RoomTitleMainMenu::OpenRoomNames::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    if (const std::shared_ptr<CNamedArea> area = m_area.lock())
        editor.m_GetDialogServices().m_OpenRoomNamesDialog(editor, area);
    return true;
}

bool RoomTitleMainMenu::StartRoomTracker::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // A room that no longer lies on a floor cannot be moved, so the menu is left as it is and no
    // tracker is set.
    if (!m_room || !m_room->m_GetFloor())
        return true;
    CloseMenu(editor.m_itemMenu, editor);
    editor.m_SetTracker(std::make_shared<RoomTracker>(m_room, CMPoint(), false));
    InvalidateWholeView(editor);
    return true;
}

bool RoomTitleMainMenu::DeleteSpecificRoom::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const std::shared_ptr<CFloor> floor = m_floor.lock();
    const std::shared_ptr<CRoom> room = m_room.lock();
    CQVRData* plan = editor.m_GetData();
    // This action can be queued, and the room may have been deleted before its turn comes. A room
    // still alive elsewhere but no longer in the floor's list is therefore treated as gone.
    if (!floor || !room || !plan
        || std::find(floor->m_rooms.begin(), floor->m_rooms.end(), room) == floor->m_rooms.end())
        return true;
    CloseMenu(editor.m_itemMenu, editor);
    // The face is looked up before anything on the floor is changed. A room without one in the
    // mesh stays where it is, and the user gets an alert instead.
    if (!floor->m_mesh || !floor->m_mesh->m_FindFaceForRoom(room.get())) {
        const Strings* s = editor.m_GetStrings();
        editor.m_QueueActionWithSource(
            std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                TitleMenuText(s, &Strings::m_ThereProblemRoomPleaseContact, "There is a problem with this room."), 0),
            "RoomTitleMainMenu::DeleteSpecificRoom::RunAction");
        editor.m_WakeUp();
        return true;
    }
    editor.m_GetMeshEditorServices().m_ApplyMeshFaceChange(editor, *floor, room);
    // The room is looked up again after the mesh change and erased only if it is still listed, so
    // this step holds whether or not that call has altered the list. The iterator from the earlier
    // search could be out of date.
    const auto place = std::find(floor->m_rooms.begin(), floor->m_rooms.end(), room);
    if (place != floor->m_rooms.end())
        floor->m_rooms.erase(place);
    RefreshFloorAfterRoomDeleted(editor, *plan);
    // With m_markChange false the room is deleted without a step being marked, which is then left
    // to whoever made the action.
    if (m_markChange)
        editor.m_SetChanged("Delete room");
    return true;
}

bool FontOptions::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    CQVRData* plan = editor.m_GetData();
    if (plan && !m_text.empty()) {
        // This is a reference into the plan's settings, so the assignments below change the plan
        // directly.
        int32_t& stored = plan->m_settings.baseTextHeight;
        // A stored 0 means that no height was set and takes the plan's base title height instead;
        // a set height below 100 counts as 100.
        const int32_t base = stored != 0 ? std::max(stored, 100) : BaseTitleHeight(*plan);
        bool changed = false;
        if (m_text == "larger") {
            stored = base * 11 / 10;
            // The limit lets 112 through, which becomes 101, and refuses 111, which would become
            // 100. Multiplying by 10/11 takes back one larger step: 200 grows to 220 and returns
            // to 200, apart from rounding.
            changed = true;
        } else if (m_text == "smaller" && base * 10 > 1110) {
            stored = base * 10 / 11;
            changed = true;
        }
        if (changed) {
            // The font sizes are derived from the height just stored, so they are worked out
            // before the floors' drawings are discarded and made again.
            CalculatePlanFontSizes(plan->m_settings);
            for (const auto& floor : plan->m_floors)
                if (floor)
                    floor->m_InvalidateDrawings();
            editor.m_SetChanged("Change plan text size");
        }
    }
    InvalidateWholeView(editor);
    return true;
}

// Spreads a change of units or size order that the caller has already stored in the plan: to the
// profile, the refreshed plan, the titles and the open menu. The view itself is redrawn by the
// callers.
void ApplyGlobalSizeSettings(CQVRBaseApp_Edit& editor)
{
    CQVRData* plan = editor.m_GetData();
    if (!plan)
        return;
    // All three settings are written whichever one changed, since SizeSettings and SizeFirst both
    // end here.
    editor.m_WriteProfileBool("Settings", "FPShowsFeet", plan->m_settings.floorPlanShowsFeet);
    editor.m_WriteProfileBool("Settings", "FPShowsMetres", plan->m_settings.floorPlanShowsMetres);
    editor.m_WriteProfileBool("Settings", "LargestSizeFirst", plan->m_largestSizeFirst);
    editor.m_ClearClickList();
    editor.m_RefreshPlan();
    plan->m_InvalidateAllTitles();
    TitleMenuRebuildOpen(editor);
    editor.m_SetChanged("Changed global size settings");
}

bool SizeSettings::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    if (CQVRData* plan = editor.m_GetData()) {
        // Both flags are written together, so a single pick leads from any combination to the
        // chosen one; false for both means that sizes are never shown.
        plan->m_settings.floorPlanShowsMetres = m_metres;
        plan->m_settings.floorPlanShowsFeet = m_feet;
        ApplyGlobalSizeSettings(editor);
    }
    InvalidateWholeView(editor);
    return true;
}

bool SizeFirst::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    if (CQVRData* plan = editor.m_GetData()) {
        // The order is stored first, because ApplyGlobalSizeSettings reads it back from the plan
        // for the profile and for the ticks.
        plan->m_largestSizeFirst = m_largestFirst;
        ApplyGlobalSizeSettings(editor);
    }
    InvalidateWholeView(editor);
    return true;
}

bool ChangeGroup::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const std::shared_ptr<CRoom> room = m_room.lock();
    if (!room || !room->m_GetFloor())
        return true;
    room->m_squareAreaGroup = m_group;
    TitleMenuRebuildGroups(room->m_GetFloor());
    // The rows are rebuilt in place, so the user stays in the list of groups and sees the tick
    // move, where IncludeExcludeFromSquareArea goes back to the main menu.
    TitleMenuRebuildOpen(editor);
    editor.m_SetChanged("Change square area group");
    InvalidateWholeView(editor);
    return true;
}

bool OtherGroup::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const std::shared_ptr<CRoom> room = m_room.lock();
    ui::CQVRIfcUI* editorUi = ui::GetEditorUi(editor);
    if (!room || !editorUi)
        return true;
    editor.m_ClearClickList();
    editorUi->m_GetDialogGroup().m_CloseAllDialogs();
    // Dialogs already open are closed first, so the new one stands alone. No group is stored and
    // no change is marked here; the dialog is given the room to work on.
    editorUi->m_GetDialogGroup().m_OpenDialog(editor, ui::UIDlgSquareAreaGroupNames::m_Make(editor, room));
    CloseMenu(editor.m_itemMenu, editor);
    InvalidateWholeView(editor);
    return true;
}

// Brings the plan's current floor back into order after a room was taken out of its list. It takes
// no floor as argument, so the deleted room must have been on the current one.
void RefreshFloorAfterRoomDeleted(CQVRBaseApp_Edit& editor, CQVRData& plan)
{
    const std::shared_ptr<CFloor> floor = plan.m_GetCurrentFloor();
    if (!floor)
        return;
    // The current room may be the one just deleted, so it is dropped before the other steps look
    // at the floor.
    floor->m_currentRoom.reset();
    // Wall sections are merged for all remaining rooms before the mesh is recalculated, and the
    // walls are reconnected only afterwards, so that the reconnection works on the new mesh.
    for (const auto& room : floor->m_rooms)
        if (room)
            for (const auto& wall : room->m_walls)
                if (wall)
                    wall->m_MergeSections();
    editor.m_GetMeshEditorServices().m_RecalculateCurrentFloor(editor);
    plan.m_ResetCurrentRoom();
    for (const auto& room : floor->m_rooms)
        if (room)
            room->m_ReconnectWalls();
    floor->m_titleRefresh = 1;
    for (const auto& room : floor->m_rooms)
        if (room)
            room->m_UpdateDimensionedWalls(plan.m_mapping);
    if (plan.m_fitPending)
        editor.m_ZoomToFit(0, plan.m_fitOptions.m_resetZoom, plan.m_fitOptions.m_recomputeScale,
                           plan.m_fitOptions.m_noExtent);
    plan.m_RefreshCurrentFloor();
    RoomToolServices& tools = editor.m_GetRoomToolServices();
    // A floor left without rooms starts quick draw so that the user can draw the next one, unless
    // that tool or the room creator is already running.
    if (floor->m_rooms.empty() && !tools.m_IsRoomCreatorRunning(editor) && !tools.m_IsQuickDrawRunning(editor))
        tools.m_StartQuickDraw(editor);
    editor.m_RefreshPlan();
    // There may be no current room after the reset, for instance on an empty floor.
    if (const std::shared_ptr<CRoom> current = plan.m_GetCurrentRoom())
        RoomEditor::m_InitHypers(editor, current);
    editor.m_UpdateToolbarAndHint();
    InvalidateWholeView(editor);
}

// Applies the same conditions as TitleMenuQueueMain but returns the action instead of queuing it;
// null tells the caller that the room has no title to open a menu for.
std::shared_ptr<CAction> MakeRoomTitleMenuAction(const std::shared_ptr<CRoom>& room)
{
    if (!room || room->m_namedAreas.empty() || !room->m_namedAreas.front() || !room->m_namedAreas.front()->m_titleItem)
        return nullptr;
    return std::make_shared<ShowMainMenu>(room->m_namedAreas.front()->m_titleItem);
}

} // namespace Tarvex::editor
