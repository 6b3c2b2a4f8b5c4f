/*
 * Builds the menus of a door and runs what their rows do. CreateDoorMainMenu picks a menu class by
 * item type, and its BuildTypeRows strings together shared groups of rows with those of the kind.
 * Each row carries an action that refers to the door weakly and locks it when run, so a row does
 * nothing once the door has gone. Actions that alter a setting write it first and then show the
 * main menu or the sub-menu anew, because rows read their marks from the door while they are
 * built. Creating a main menu also replaces the automatic room outline kept in the editor's state.
 */
#include "editor/menus/DoorMenus.h"

#include <string>

#include "editor/AppState.h"
#include "editor/AutoRooms.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/RoomToolServices.h"
#include "editor/UndoData.h"
#include "editor/items/Cupboards.h"
#include "editor/items/ItemEditor.h"
#include "editor/menus/DimensionsMenu.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/WallMenus.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/RoomCalculator.h"
#include "model/items/ItemTypes.h"
#include "model/items/openings/CRoomItemDoor.h"
#include "model/items/openings/CRoomItemDoorKinds.h"
#include "strings/Strings.h"

namespace Tarvex::editor {

namespace {

const Strings& DoorMenuStrings(CQVRBaseApp_Edit& editor) { return editor.m_GetStringsTable(); }

// Null for a null item as well as for one that is not a door, so callers need a single test.
CRoomItemDoor* AsDoor(const std::shared_ptr<CRoomItem>& item) { return dynamic_cast<CRoomItemDoor*>(item.get()); }

// The door's openings as the menus show them: the entered count, or the
// kind's default while none is entered.
int32_t DoorOpeningsCount(const CRoomItem& door)
{
    // Only -1 means that no count was entered. An entered 0 is a real answer and is shown as 0
    // even if the kind's default is 1.
    if (door.m_openingsForEPCActual != -1)
        return door.m_openingsForEPCActual;
    const auto* asDoor = dynamic_cast<const CRoomItemDoor*>(&door);
    return asDoor ? asDoor->m_defaultOpenings : 0;
}

// The door's main menu again, through its editor, and a full redraw.
void ReopenDoorMainMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& door)
{
    ItemEditor::ReopenItemMenuFloating(editor, door);
    FullRedraw(editor);
}

// One side's panel count of a bifold door: the snapshot of the change and
// the main menu again. Nothing for a door that has gone or a negative count.
void SetBifoldPanels(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& door, int32_t count,
                     uint32_t RoomItemDoorBifold::*side)
{
    // The member pointer picks the side, so both panel actions share this code. Negative counts
    // are refused because the cast to unsigned below would turn -1 into 4294967295.
    auto* bifold = dynamic_cast<RoomItemDoorBifold*>(door.get());
    if (!bifold || count < 0)
        return;
    bifold->*side = static_cast<uint32_t>(count);
    // The new count is in place and the old drawing dropped before the snapshot and the redraw, so
    // that both work from the changed door.
    door->m_ClearCachedDrawing();
    Undo::m_SaveUndo(editor.m_undo, editor, "Change bifold panels");
    MarkPlanChangedKeepingLabel(editor);
    ReopenDoorMainMenu(editor, door);
}

// Shows a fresh sub-menu of the kind for the door; nothing once it has gone.
template <typename SubMenu>
void ShowFreshSubMenu(CQVRBaseApp_Edit& editor, const std::weak_ptr<CRoomItem>& held)
{
    if (const std::shared_ptr<CRoomItem> door = held.lock())
        ShowDoorSubMenu(editor, std::make_shared<SubMenu>(door));
}

// A sub-menu row's change to the door, then that sub-menu afresh so that it
// shows the new value; nothing once the door has gone.
template <typename SubMenu, typename Change>
void ChangeDoorAndShowSubMenu(CQVRBaseApp_Edit& editor, const std::weak_ptr<CRoomItem>& held, Change change)
{
    const std::shared_ptr<CRoomItem> door = held.lock();
    if (!door)
        return;
    // The change runs before the new menu is made and shown, so its rows are built from the new
    // value. The helper does nothing else to the door or plan; marking the plan as changed, for
    // one, is left to the callable.
    change(door);
    ShowDoorSubMenu(editor, std::make_shared<SubMenu>(door));
}

} // namespace

std::shared_ptr<CNormalWall> FindDoorWallInItsRoom(const CRoomItem& door)
{
    // The lookup goes through the door's room because the wall the door sits on need not be one of
    // that room's own. The result is null without a room, without a wall, or when the room does
    // not find the wall.
    const std::shared_ptr<CRoom> room = door.m_GetRoom();
    const std::shared_ptr<CWall> wall = door.m_GetWall();
    return room && wall ? room->m_FindWall(wall.get()) : nullptr;
}

// ---- the main menus -----------------------------------------------------------------------------

RoomItemDoorMainMenu::RoomItemDoorMainMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& door)
    : RoomItemDoorMenu(door)
{
    if (!editor.m_state)
        return;
    // Cleared before the tests below, so that an early return leaves no outline from the menu of
    // another door. A new one is stored only for a normal wall that allows a room beside it and
    // yields an outline that is not empty.
    editor.m_state->m_menuAutoRoom.reset();
    const std::shared_ptr<CWall> wall = door ? door->m_GetWall() : nullptr;
    const auto normal = std::dynamic_pointer_cast<CNormalWall>(wall);
    if (!normal || !wall->m_IsNormalWall() || !normal->m_CanCreateRoomBeside())
        return;
    std::vector<CRealPoint> outline = GetWallAutoRoomOutline(*normal, door->m_onSide);
    if (!outline.empty())
        editor.m_state->m_menuAutoRoom = std::make_shared<AutoRoom>(std::move(outline));
}

void RoomItemDoorMainMenu::BuildTypeRows(CQVRBaseApp_Edit& editor)
{
    m_AddFirstRows(editor);
    m_AddMiddleRows(editor);
    m_AddLastRows(editor);
}

void RoomItemDoorMainMenu::m_AddRoomRows(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& door)
{
    const Strings& strings = DoorMenuStrings(editor);
    const std::shared_ptr<CWall> wall = door ? door->m_GetWall() : nullptr;
    const std::shared_ptr<CRoom> room = door ? door->m_GetRoom() : nullptr;
    if (!wall || !room) {
        m_AddSeparator();
        return;
    }
    // Three cases follow: a wall the room does not find gives just a title, an exterior side gives
    // the rows that make a room, and any other side gives no row besides the separator.
    const std::shared_ptr<CNormalWall> own = room->m_FindWall(wall.get());
    if (!own) {
        m_AddTitle(strings.m_AttachedDoor());
    } else if (own->m_IsExteriorAt(door->m_onSide)) {
        const CRoomItemDoor* asDoor = AsDoor(door);
        const std::shared_ptr<CRoom> leadsTo = asDoor ? asDoor->m_GetLeadsToRoom() : nullptr;
        const CQVRData* plan = editor.m_GetData();
        const std::shared_ptr<CRoom> current = plan ? plan->m_GetCurrentRoom() : nullptr;
        // The rows are left out only if the door already leads to the current room. A door that
        // leads nowhere gets them, and so does one that leads to a room other than the current
        // one.
        if (!leadsTo || leadsTo != current) {
            // The room tool starts by the remembered method (the lidar scan
            // included); an unknown method gives a row that does nothing.
            const int32_t method = editor.m_state ? editor.m_state->m_lastRoomMethod : 0;
            std::shared_ptr<CAction> create;
            if (method >= 0 && method <= 2)
                create = std::make_shared<StartRoomCreator>(door);
            m_AddCommand(strings.m_CreateRoom2(), create);
            m_AddCommand(strings.m_CreateCupboard(), std::make_shared<CreateCupboard>(door));
            if (own->m_FindRoomToCopy(0, door->m_onSide))
                m_AddCommand(CopyRoomCommandText(editor, *room), std::make_shared<CopyRoomOnOtherFloor>(door));
        }
    }
    m_AddSeparator();
}

void RoomItemDoorMainMenu::m_AddMiddleRows(CQVRBaseApp_Edit& editor)
{
    const Strings& strings = DoorMenuStrings(editor);
    m_AddCommand(strings.m_GlazingFrame(), std::make_shared<DoorGlazingAndFrameMenu::ShowGlazingMenu>(m_door));
    m_AddCommand(strings.m_Proofing(), std::make_shared<HeightAndProofingSubMenu>(m_door));
    // The count is followed by a closing bracket, so the string from the table has to bring the
    // opening one. A menu without a door shows 0.
    m_AddCommand(strings.m_Openings3() + std::to_string(m_door ? DoorOpeningsCount(*m_door) : 0) + ")...",
                 std::make_shared<OpeningsSubMenu>(m_door));
    m_AddCommand(strings.m_Dimensions(), std::make_shared<RoomItemDimensionsMenu::OpenDimensionsMenu>(m_door));
}

void RoomItemDoorMainMenu::m_AddLastRows(CQVRBaseApp_Edit& editor)
{
    m_AddSeparator();
    m_AddDescriptionCommand(editor, m_door);
    m_AddDeleteCommand(editor, m_door);
}

void RoomItemDoorFoldingMainMenu::BuildTypeRows(CQVRBaseApp_Edit& editor)
{
    // No middle rows for this kind: glazing, proofing, openings and dimensions are not offered.
    // The same goes for RoomItemDoorOpeningMainMenu.
    m_AddFirstRows(editor);
    m_AddLastRows(editor);
}

void RoomItemDoorOpeningMainMenu::BuildTypeRows(CQVRBaseApp_Edit& editor)
{
    m_AddFirstRows(editor);
    m_AddLastRows(editor);
}

void DoorSingleMainMenu::BuildTypeRows(CQVRBaseApp_Edit& editor)
{
    m_AddFirstRows(editor);
    // The rows of this kind stand between the first and the middle group. The double door below
    // shares the in/out action but has no hinge row.
    m_AddCommand(DoorMenuStrings(editor).m_HingeLeftRight(), std::make_shared<ItemEditor::ToggleOpening>(m_door));
    m_AddCommand("Opens in/out", std::make_shared<OpenInOut>(m_door));
    m_AddSeparator();
    m_AddMiddleRows(editor);
    m_AddLastRows(editor);
}

void DoorDoubleMainMenu::BuildTypeRows(CQVRBaseApp_Edit& editor)
{
    m_AddFirstRows(editor);
    m_AddCommand("Opens in/out", std::make_shared<DoorSingleMainMenu::OpenInOut>(m_door));
    m_AddSeparator();
    m_AddMiddleRows(editor);
    m_AddLastRows(editor);
}

void RoomItemDoorBifoldMainMenu::BuildTypeRows(CQVRBaseApp_Edit& editor)
{
    m_AddFirstRows(editor);
    const auto* bifold = dynamic_cast<const RoomItemDoorBifold*>(m_door.get());
    if (bifold) {
        const Strings& strings = DoorMenuStrings(editor);
        // Widened to a signed type that holds every unsigned count, so that comparing with the
        // signed n below is exact.
        const auto left = static_cast<int64_t>(bifold->m_leftPanels);
        const auto right = static_cast<int64_t>(bifold->m_rightPanels);
        m_AddSeparator();
        m_AddTitle(strings.m_LeftPanels());
        // A side offers 0 only while the other side has panels, which keeps these rows from
        // leaving the door with none. With 2 left and 0 right, the left rows run from 1 to 3 and
        // the right ones from 0 to 3. A change shows the menu anew, so both ranges follow it. A
        // count above 3 marks no row.
        for (int32_t n = right == 0 ? 1 : 0; n <= 3; ++n)
            m_AddRadioButton(std::to_string(n), n == left, std::make_shared<ChangeLeftPanels>(m_door, n));
        m_AddSeparator();
        m_AddTitle(strings.m_RightPanels());
        for (int32_t n = left == 0 ? 1 : 0; n <= 3; ++n)
            m_AddRadioButton(std::to_string(n), n == right, std::make_shared<ChangeRightPanels>(m_door, n));
    }
    m_AddSeparator();
    m_AddMiddleRows(editor);
    m_AddLastRows(editor);
}

std::shared_ptr<CItemMenu> CreateDoorMainMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& door)
{
    // The result is null for an item that is not a door, so callers must test it. A door whose
    // type has no case of its own gets the general menu.
    if (!AsDoor(door))
        return nullptr;
    switch (static_cast<ItemKind>(door->m_GetItemType())) {
    case ItemKind::DoorSingle:
        return std::make_shared<DoorSingleMainMenu>(editor, door);
    case ItemKind::DoorDouble:
        return std::make_shared<DoorDoubleMainMenu>(editor, door);
    case ItemKind::DoorBifold:
        return std::make_shared<RoomItemDoorBifoldMainMenu>(editor, door);
    case ItemKind::DoorFolding:
        return std::make_shared<RoomItemDoorFoldingMainMenu>(editor, door);
    case ItemKind::DoorOpening:
        return std::make_shared<RoomItemDoorOpeningMainMenu>(editor, door);
    case ItemKind::DoorPatio:
        return std::make_shared<RoomItemDoorPatioMainMenu>(editor, door);
    case ItemKind::DoorSliding:
        return std::make_shared<RoomItemDoorSlidingMainMenu>(editor, door);
    default:
        return std::make_shared<RoomItemDoorMainMenu>(editor, door);
    }
}

// ---- the main menus' actions --------------------------------------------------------------------

bool RoomItemDoorMainMenu::StartRoomCreator::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> door = m_door.lock();
    const std::shared_ptr<CWall> wall = door ? door->m_GetWall() : nullptr;
    const std::shared_ptr<CRoom> room = wall ? wall->m_GetRoom() : nullptr;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    CQVRData* plan = editor.m_GetData();
    if (!room || !plan)
        return true;
    // Degenerate walls go first, so that the floor is calculated without them. The dimensioned
    // walls of each room on the floor are then updated from the calculated result.
    room->m_RemoveDegenerateWalls(plan, plan->m_mapping);
    // The door's floor calculated afresh before the creator starts from it.
    if (const std::shared_ptr<CFloor> floor = room->m_floor.lock()) {
        editor.m_CreateRoomCalculator()->m_CalculateFloor(*floor, plan->m_mapping, 0);
        for (const auto& each : floor->m_rooms)
            each->m_UpdateDimensionedWalls(plan->m_mapping);
    }
    // Looked up only now, because the clean-up above may have removed the wall. Without it there
    // is nothing to start the new room from.
    const std::shared_ptr<CNormalWall> own = room->m_FindWall(wall.get());
    if (!own)
        return true;
    editor.m_GetRoomToolServices().m_StartRoomFromDoor(editor, own, door, door->m_onSide);
    return true;
}

bool RoomItemDoorMainMenu::CreateCupboard::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> door = m_door.lock();
    if (!door)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
    CQVRData* plan = editor.m_GetData();
    const std::shared_ptr<CNormalWall> wall = FindDoorWallInItsRoom(*door);
    // A missing wall or plan gives null here, just like a room that could not be made. The menu is
    // closed by then in either case.
    const std::shared_ptr<CRoom> made
        = wall && plan ? RoomEditor::m_CreateCupboardRoom(editor, wall, door->m_onSide) : nullptr;
    if (made) {
        made->m_isCupboard = 1;
        if (CRoomItemDoor* asDoor = AsDoor(door))
            asDoor->m_leadsToRoom = made;
        // The room's cupboard item in the middle of its bounds.
        if (made->m_bounds.m_left == 0 && made->m_bounds.m_top == 0 && made->m_bounds.m_right == 0
            && made->m_bounds.m_bottom == 0)
            made->m_CalcBounds();
        // Four zero edges are taken as bounds not worked out yet, hence the calculation just
        // before. The sums are made in 64 bits: edges of 1500000000 and 2000000000 add up to
        // 3500000000, too much for an int32_t, while their middle, 1750000000, fits.
        const CMRect& bounds = made->m_bounds;
        const CMPoint centre(static_cast<int32_t>((int64_t(bounds.m_left) + bounds.m_right) / 2),
                             static_cast<int32_t>((int64_t(bounds.m_top) + bounds.m_bottom) / 2));
        made->m_CreateItem(plan->m_services.itemFactory, ToInt(ItemTypeCode::CupboardRoom), 0, std::string(),
                           made->m_mainWall.lock(), centre);
        // Comes after the cupboard item is added and before the snapshot, so that the
        // recalculation covers the item and the snapshot holds the result.
        made->m_RecalculateAll(plan, plan->m_mapping);
        // The snapshot holds the room as a cupboard with the door leading
        // into it, so that undo, auto-save and recovery keep both.
        Undo::m_SaveUndo(editor.m_undo, editor, "Create room");
        MarkPlanChangedKeepingLabel(editor);
        FullRedraw(editor);
    }
    door->m_ClearCachedDrawing();
    return true;
}

bool RoomItemDoorMainMenu::CopyRoomOnOtherFloor::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> door = m_door.lock();
    if (!door)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
    // The door is linked only to a copy that was really made; without a wall or a copy,
    // m_leadsToRoom keeps its old value. The cached drawing is dropped either way.
    if (const std::shared_ptr<CNormalWall> wall = FindDoorWallInItsRoom(*door))
        if (const std::shared_ptr<CRoom> copy = NormalWallMainMenu::m_CopyRoomFromOtherFloor(editor, wall, door->m_onSide))
            if (CRoomItemDoor* asDoor = AsDoor(door))
                asDoor->m_leadsToRoom = copy;
    door->m_ClearCachedDrawing();
    return true;
}

bool DoorSingleMainMenu::OpenInOut::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> door = m_door.lock();
    if (!door)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The flag is a number, not a bool: 0 becomes 1 and anything else becomes 0. Double doors run
    // this action too, as it needs nothing specific to single doors.
    door->m_isOuter = door->m_isOuter == 0 ? 1 : 0;
    door->m_ClearCachedDrawing();
    Undo::m_SaveUndo(editor.m_undo, editor, "Swap door in/out");
    MarkPlanChangedKeepingLabel(editor);
    ReopenDoorMainMenu(editor, door);
    return true;
}

bool ChangeLeftPanels::RunAction(CurrentCycle& cycle)
{
    // The lock may give null; SetBifoldPanels covers that, since a dynamic_cast of a null pointer
    // gives null.
    SetBifoldPanels(cycle.m_GetApp(), m_door.lock(), m_count, &RoomItemDoorBifold::m_leftPanels);
    return true;
}

bool ChangeRightPanels::RunAction(CurrentCycle& cycle)
{
    SetBifoldPanels(cycle.m_GetApp(), m_door.lock(), m_count, &RoomItemDoorBifold::m_rightPanels);
    return true;
}

// ---- the settings sub-menus ---------------------------------------------------------------------

void ShowDoorSubMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<RoomItemDoorMenu>& menu)
{
    // The menu must hold its door, as the placement is worked out from it. The door is not passed
    // on to OpenItemMenu, which gets null as its item.
    if (!menu || !menu->m_door)
        return;
    const int32_t placement = GetItemMenuPlacement(menu->m_door);
    OpenItemMenu(editor, menu, std::make_unique<Tarvex::MenuLayoutFloating>(placement), nullptr);
    FullRedraw(editor);
}

void DoorGlazingAndFrameMenu::m_BuildRows(CQVRBaseApp_Edit& editor)
{
    const CRoomItemDoor* door = AsDoor(m_door);
    if (!door)
        return;
    const Strings& strings = DoorMenuStrings(editor);
    // The kind decides how much is shown: 0 gives only the way back, any other value the glazing
    // rows, and 2 the door frame checkbox as well.
    const int32_t kind = door->m_GetDoorMenuKind();
    if (kind != 0) {
        // Each text is paired with the number stored in m_glazed. The rows appear in the order
        // written here, so they can be moved about freely as long as the pairs stay together.
        const struct {
            std::string text;
            int32_t value;
        } glazings[] = {{strings.m_Half(), 2},   {strings.m_Single(), 4},    {strings.m_Double(), 5},
                        {strings.m_Triple(), 6}, {strings.m_Part(), 3},      {strings.m_Secondary(), 7},
                        {strings.m_Unknown2(), 0}};
        for (const auto& glazing : glazings)
            m_AddRadioButton(glazing.text, door->m_glazed == glazing.value,
                             std::make_shared<SetGlazingAndShowMenu>(m_door, glazing.value));
        // Only double (5) and triple (6) glazing have a depth to choose.
        if (door->m_glazed == 5 || door->m_glazed == 6) {
            m_AddSeparator();
            // The position in the array is the value stored in m_glazedSecond, so 12mm is stored
            // as 2. Reordering the texts would change what existing doors show.
            const char* depths[] = {"Unknown depth", "6mm", "12mm", "16mm+"};
            for (int32_t value = 0; value < 4; ++value)
                m_AddRadioButton(depths[value], door->m_glazedSecond == value,
                                 std::make_shared<ChangeGlazingDepth>(m_door, value));
        }
        if (kind == 2) {
            m_AddSeparator();
            m_AddCheckbox(strings.m_ShowDoorFrame(), door->m_hasDoorFrame,
                          std::make_shared<RoomItemDoorMainMenu::ToggleDoorFrame>(m_door));
        }
    }
    m_AddSeparator();
    m_AddCommand(strings.m_Back(), std::make_shared<MainMenu>(m_door));
}

void DoorHeightProofingMenu::m_BuildRows(CQVRBaseApp_Edit& editor)
{
    const CRoomItemDoor* door = AsDoor(m_door);
    if (!door)
        return;
    const Strings& strings = DoorMenuStrings(editor);
    m_AddSeparator();
    m_AddTitle(strings.m_DraftProofing() + ":");
    // A stored value other than 1, 2 or 3 leaves all three rows unmarked.
    const struct {
        std::string text;
        int32_t value;
    } proofings[] = {{strings.m_Exclude(), 1}, {strings.m_No(), 2}, {strings.m_Yes(), 3}};
    for (const auto& proofing : proofings)
        m_AddRadioButton(proofing.text, door->m_draftProofing == proofing.value,
                         std::make_shared<SetDraftProofing>(m_door, proofing.value));
    m_AddSeparator();
    m_AddCheckbox(strings.m_Insulated(), door->m_isInsulated, std::make_shared<SetInsulated>(m_door));
    m_AddSeparator();
    m_AddCommand(strings.m_Back(), std::make_shared<MainMenu>(m_door));
}

void DoorOpeningsMenu::m_BuildRows(CQVRBaseApp_Edit& editor)
{
    if (!m_door)
        return;
    const Strings& strings = DoorMenuStrings(editor);
    m_AddTitle(strings.m_Openings());
    const int32_t count = DoorOpeningsCount(*m_door);
    // Eleven rows, 0 to 10. The marked one may be the kind's default and not an entered count; a
    // count above 10 marks none.
    for (int32_t n = 0; n <= 10; ++n)
        m_AddRadioButton(std::to_string(n), n == count, std::make_shared<Openings>(m_door, n));
    m_AddSeparator();
    m_AddCommand(strings.m_Back(), std::make_shared<MainMenu>(m_door));
}

bool DoorGlazingAndFrameMenu::ShowGlazingMenu::RunAction(CurrentCycle& cycle)
{
    ShowFreshSubMenu<DoorGlazingAndFrameMenu>(cycle.m_GetApp(), m_door);
    return true;
}

bool DoorGlazingAndFrameMenu::SetGlazingAndShowMenu::RunAction(CurrentCycle& cycle)
{
    ChangeDoorAndShowSubMenu<DoorGlazingAndFrameMenu>(cycle.m_GetApp(), m_door,
                                                      [this](const std::shared_ptr<CRoomItem>& door) {
                                                          // Picking the current glazing again takes it back to
                                                          // 0, the value of the unknown row: 5 picked on a
                                                          // door with 5 gives 0, picked on one with 4 gives 5.
                                                          // The depth in m_glazedSecond is left alone, so it
                                                          // is still there when its rows return.
                                                          door->m_glazed = door->m_glazed == m_glazing ? 0 : m_glazing;
                                                      });
    return true;
}

bool RoomItemDoorMainMenu::ToggleDoorFrame::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> door = m_door.lock();
    CRoomItemDoor* asDoor = AsDoor(door);
    if (!asDoor)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The default for new doors flips; the door's own frame flips on its own.
    editor.m_settings.m_Set("DoorFrames", editor.m_GetDoorFramesSetting() ? "0" : "1");
    // The text is produced after the new value is set, so the written settings include it.
    editor.m_WriteBaseSettings(editor.m_GetSettingsAsText());
    // The two can end up opposite: with the default on and this door without a frame, one click
    // turns the default off and gives the door a frame.
    asDoor->m_hasDoorFrame = !asDoor->m_hasDoorFrame;
    door->m_ClearCachedDrawing();
    editor.m_SetChanged("Change door frame");
    ReopenDoorMainMenu(editor, door);
    return true;
}

bool RoomItemDoorMainMenu::HeightAndProofingSubMenu::RunAction(CurrentCycle& cycle)
{
    ShowFreshSubMenu<DoorHeightProofingMenu>(cycle.m_GetApp(), m_door);
    return true;
}

bool DoorHeightProofingMenu::SetDraftProofing::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    ChangeDoorAndShowSubMenu<DoorHeightProofingMenu>(editor, m_door,
                                                     [this, &editor](const std::shared_ptr<CRoomItem>& door) {
                                                         door->m_draftProofing = m_value;
                                                         editor.m_SetChanged("setDraftProofing");
                                                         // Set before the helper opens the new sub-menu,
                                                         // which happens as soon as this callable returns.
                                                         // The captured editor reference is used only during
                                                         // that call.
                                                         editor.m_state->m_menuItem = door;
                                                     });
    return true;
}

bool DoorHeightProofingMenu::SetInsulated::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> door = m_door.lock();
    CRoomItemDoor* asDoor = AsDoor(door);
    if (!asDoor)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    asDoor->m_isInsulated = !asDoor->m_isInsulated;
    editor.m_SetChanged("setInsulated");
    // Runs the action of the main menu's proofing row on the spot, so the sub-menu is built again
    // after the flag has flipped and its checkbox shows the new state.
    RoomItemDoorMainMenu::HeightAndProofingSubMenu(door).RunAction(cycle);
    FullRedraw(editor);
    return true;
}

bool RoomItemDoorMainMenu::OpeningsSubMenu::RunAction(CurrentCycle& cycle)
{
    ShowFreshSubMenu<DoorOpeningsMenu>(cycle.m_GetApp(), m_door);
    return true;
}

bool Openings::RunAction(CurrentCycle& cycle)
{
    // Any pick replaces the -1 that stands for no entry, so from then on the door shows its own
    // count and no longer the kind's default, even if the two are equal.
    ChangeDoorAndShowSubMenu<DoorOpeningsMenu>(
        cycle.m_GetApp(), m_door,
        [this](const std::shared_ptr<CRoomItem>& door) { door->m_openingsForEPCActual = m_count; });
    return true;
}

} // namespace Tarvex::editor
