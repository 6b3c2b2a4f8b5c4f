/*
 * Builds the rows of the energy settings menu and its ceiling height menu for the plan's current
 * room, and runs the commands behind them. A row that changes a flag writes the room, calls
 * RefreshAfterRoomEpcChange, marks the step as changed and queues the menu to open again, so the
 * ticks come from the stored state and are not patched in place. Both menus are placed by the
 * rectangle of the "EPC Settings" link, and without that link they do not open. The sign of a
 * room's ceiling height carries meaning: a positive value was set for the room itself, a negative
 * one was taken over from another room, and zero means none.
 */
#include "editor/menus/EpcSettingsMenus.h"

#include <algorithm>
#include <cstdlib>

#include "core/NumberFormat.h"
#include "drawing/CQVRMapping.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/EpcServices.h"
#include "editor/menus/ItemMenuHost.h"
#include "mesh/FloorHeatLossInfo.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIWidgets.h"
#include "ui/NumberPad.h"

namespace Tarvex {

namespace {

using editor::CurrentCycle;

std::shared_ptr<CRoom> EpcCurrentRoom(CQVRBaseApp_Edit& editor)
{
    const CQVRData* plan = editor.m_GetData();
    return plan ? plan->m_GetCurrentRoom() : nullptr;
}

// The checks run from left to right, so the first named area is only read once the list is known
// to be non-empty and its first entry non-null. A room whose first area has room type 0 does not
// qualify, nor does one with extension 4.
bool EpcCapable(const CRoom& room)
{
    return room.m_isExternal == 0 && !room.m_namedAreas.empty() && room.m_namedAreas.front()
           && room.m_namedAreas.front()->m_roomType != 0 && room.m_extension != 4;
}

// Enabled while the room of the menu is EPC-capable.
class EnabledWhen : public CAction {
public:
    // The flag is fixed when the row is built and does not follow later changes to the room. This
    // holds because each change of a flag builds a new menu with new wrappers.
    EnabledWhen(std::shared_ptr<CAction> action, bool enabled) : m_action(std::move(action)), m_enabled(enabled) { }
    bool IsEnabled() override { return m_enabled && m_action->IsEnabled(); }
    // A disabled row reports itself handled without running the wrapped action. The wrapped
    // action's own IsEnabled is not asked here, only in IsEnabled above.
    bool RunAction(CurrentCycle& cycle) override { return m_enabled ? m_action->RunAction(cycle) : true; }
    std::shared_ptr<CAction> m_action;
    bool m_enabled = true;
};

std::string EpcHeightText(const CQVRData& plan, int32_t height)
{
    return FormatMeasurement(height, plan.m_IsMetric() ? kMeasurementMetres : kMeasurementFeetInches, false);
}

// Takes a pointer to the string table's member function, so that the table is only touched when
// there is one. With a null table the English fallback is used.
std::string EpcText(const editor::Strings* strings, std::string (editor::Strings::*text)() const, const char* fallback)
{
    return strings ? (strings->*text)() : std::string(fallback);
}

} // namespace

bool FindBottomRightLink(CQVRBaseApp_Edit& editor, const std::string& text, CMRect& rect)
{
    editor::ui::CQVRIfcUI* ui = editor::ui::GetEditorUi(editor);
    if (!ui)
        return false;
    // Panel 3 is held weakly, so it can be listed and yet already gone. Both cases, like a panel
    // without a root element, count as "link not shown", and rect is left as the caller passed it.
    const auto panel = ui->m_panels.find(3);
    if (panel == ui->m_panels.end())
        return false;
    const std::shared_ptr<editor::ui::CppUIMain2> links = panel->second.lock();
    if (!links || !links->m_root)
        return false;
    const editor::ui::CppUIElement2* link = links->m_root->m_FindText(text);
    if (!link)
        return false;
    rect = links->m_GetElementRect(link);
    return true;
}

void OpenBottomRightMenu(CQVRBaseApp_Edit& editor, std::shared_ptr<editor::CItemMenu> menu)
{
    auto host = std::make_shared<editor::ItemMenu>(std::move(menu), std::make_unique<MenuLayoutBottomRight>());
    // The open menu is closed while m_itemMenu still refers to it. Assigning the new host first
    // would make this call close the new menu instead.
    CloseMenu(editor.m_itemMenu, editor);
    editor.m_itemMenu = std::move(host);
    editor::InvalidateWholeView(editor);
}

namespace {

// The screen rectangle of the "EPC Settings" link; false while not shown.
bool FindEpcSettingsLink(CQVRBaseApp_Edit& editor, CMRect& rect)
{
    // The link is looked up by its caption, so this text has to be the very one the panel shows,
    // including the fallback when there is no string table.
    return FindBottomRightLink(editor, EpcText(editor.m_GetStrings(), &editor::Strings::m_EPCSettings, "EPC Settings"),
                               rect);
}

void QueueEpcSettingsMenu(CQVRBaseApp_Edit& editor, const char* source)
{
    // The menu is opened by a queued action and not from within the running one. Its rows are then
    // built from the room as it is after the change.
    editor.m_QueueActionWithSource(std::make_shared<OpenEPCSettingsMenu>(), source);
    editor.m_WakeUp();
}

} // namespace

std::vector<int32_t> GetFloorCeilingHeights(const CFloor& floor)
{
    // Rooms at 2400, -2400, 0 and 2700 give 2400 and 2700: the sign is dropped before the
    // duplicate check, and a room without a height adds nothing.
    std::vector<int32_t> heights;
    for (const auto& room : floor.m_rooms) {
        if (!room)
            continue;
        const int32_t value = room->m_ceilingHeight;
        // The lowest int has no positive counterpart: it is skipped.
        const int32_t height = value < 0 ? (value == INT32_MIN ? 0 : -value) : value;
        if (height > 0 && std::find(heights.begin(), heights.end(), height) == heights.end())
            heights.push_back(height);
    }
    // Sorting downwards before the cut makes resize drop the smallest heights. From 2100, 2200,
    // 2300, 2400, 2500 and 2600 the 2100 goes, and the final sort puts the other five in ascending
    // order. Five or fewer heights skip this step.
    if (heights.size() >= 6) {
        std::sort(heights.begin(), heights.end(), std::greater<>());
        heights.resize(5);
    }
    std::sort(heights.begin(), heights.end());
    return heights;
}

void EpcSettingsMenu::m_BuildRows(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoom> room = EpcCurrentRoom(editor);
    const CQVRData* plan = editor.m_GetData();
    // Without a current room or a plan the menu is left without rows.
    if (!room || !plan)
        return;
    const editor::Strings* s = editor.m_GetStrings();
    const bool external = room->m_isExternal != 0;
    const bool capable = EpcCapable(*room);
    // An external room never counts as habitable here, whatever its own flag says. The value both
    // ticks the Habitable box and enables the Heated row, so a room that is not habitable shows
    // Heated unticked and greyed.
    const bool habitable = !external && room->m_IsHabitable() != 0;
    m_AddCommand(EpcText(s, &editor::Strings::m_ExtensionEtc, "Extension etc..."),
                 std::make_shared<EnabledWhen>(std::make_shared<ChangeExtension>(editor), !external));
    m_AddSeparator();
    m_AddCheckbox(EpcText(s, &editor::Strings::m_Habitable, "Habitable"), habitable,
                  std::make_shared<EnabledWhen>(std::make_shared<Habitable>(), capable));
    m_AddCheckbox(EpcText(s, &editor::Strings::m_Heated, "Heated"), habitable && room->m_IsHeated() != 0,
                  std::make_shared<EnabledWhen>(std::make_shared<Heated>(), habitable));
    m_AddSeparator();
    const int32_t value = room->m_ceilingHeight;
    const int32_t height = value < 0 ? (value == INT32_MIN ? 0 : -value) : value;
    const CFloor* floor = room->m_GetFloor();
    const std::vector<int32_t> offered = floor ? GetFloorCeilingHeights(*floor) : std::vector<int32_t>();
    const std::string ceiling = EpcText(s, &editor::Strings::m_CeilingHeight, "Ceiling height: ");
    // There are three cases. A room with a height shows it with a "Change..." command; a room
    // without one gets the list when the floor has heights to offer; otherwise the row leads
    // straight to the number pad, as a list would be empty.
    if (height > 0) {
        m_AddText(ceiling + EpcHeightText(*plan, height));
        m_AddCommand(EpcText(s, &editor::Strings::m_Change, "Change..."), std::make_shared<ShowCeilingHeightMenu>());
    } else if (!offered.empty()) {
        // The heights of the other rooms are offered.
        m_AddCommand(ceiling, std::make_shared<ShowCeilingHeightMenu>());
    } else {
        m_AddCheckbox(EpcText(s, &editor::Strings::m_CeilingHeight2, "Ceiling height..."), false,
                      std::make_shared<EnabledWhen>(std::make_shared<MeasureCeilingHeight>(), capable));
    }
    m_AddSeparator();
    m_AddCommand(EpcText(s, &editor::Strings::m_Lights, "Lights..."),
                 std::make_shared<EnabledWhen>(std::make_shared<Lights>(editor), capable));
    m_AddCheckbox(EpcText(s, &editor::Strings::m_RoomRoof, "Room in roof"), room->m_isRoomInRoof != 0,
                  std::make_shared<EnabledWhen>(std::make_shared<RoomInRoof>(), capable));
}

void CeilingHeightMenu::m_BuildRows(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoom> room = EpcCurrentRoom(editor);
    const CQVRData* plan = editor.m_GetData();
    if (!room || !plan)
        return;
    const editor::Strings* s = editor.m_GetStrings();
    m_AddTitle(EpcText(s, &editor::Strings::m_CeilingHeight, "Ceiling height: "));
    // The absolute value lets a taken-over height tick its row: a room at -2400 ticks 2400. The
    // lowest int is treated as no height because std::abs cannot represent its result.
    const int32_t own = room->m_ceilingHeight == INT32_MIN ? 0 : std::abs(room->m_ceilingHeight);
    // The list holds at most the five greatest heights of the floor, so a room with a smaller
    // height may find no row ticked.
    if (const CFloor* floor = room->m_GetFloor())
        for (const int32_t height : GetFloorCeilingHeights(*floor))
            m_AddCheckbox(EpcHeightText(*plan, height), height == own, std::make_shared<ChooseCeilingHeight>(height));
    // This action keeps the room the menu was built for, held weakly, while the height rows above
    // act on whichever room is current when they run.
    m_AddCheckbox(EpcText(s, &editor::Strings::m_Other, "Other..."), false,
                  std::make_shared<MeasureCeilingHeight>(room));
    m_AddSeparator();
    m_AddCommand(EpcText(s, &editor::Strings::m_Back, "< Back"), std::make_shared<OpenEPCSettingsMenu>());
}

bool EpcSettingsMenu::RoomSetting::RunAction(CurrentCycle& cycle)
{
    // The room is looked up when the command runs and stays alive through the local pointer while
    // m_Run works on it. With no current room nothing happens, and the action still counts as
    // handled.
    if (const std::shared_ptr<CRoom> room = EpcCurrentRoom(cycle.m_GetApp()))
        m_Run(cycle, room);
    return true;
}

void EpcSettingsMenu::Habitable::m_Run(CurrentCycle& cycle, const std::shared_ptr<CRoom>& room)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The flip starts from what m_IsHabitable reports, which is what the tick box is based on, and
    // not from the raw field. The result is written as a plain 0 or 1.
    room->m_habitable = room->m_IsHabitable() == 0 ? 1 : 0;
    RefreshAfterRoomEpcChange(editor, room);
    editor.m_SetChanged("Change room habitable status");
    QueueEpcSettingsMenu(editor, "EpcSettingsMenu::Habitable::RunAction");
    editor::InvalidateWholeView(editor);
}

void EpcSettingsMenu::Heated::m_Run(CurrentCycle& cycle, const std::shared_ptr<CRoom>& room)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // As for habitable, the new value is the opposite of what m_IsHeated reports. The field has to
    // be written before the refresh, which recalculates the plan from it.
    room->m_heated = room->m_IsHeated() == 0 ? 1 : 0;
    RefreshAfterRoomEpcChange(editor, room);
    editor.m_SetChanged("Change room heated status");
    QueueEpcSettingsMenu(editor, "EpcSettingsMenu::Heated::RunAction");
    editor::InvalidateWholeView(editor);
}

void EpcSettingsMenu::RoomInRoof::m_Run(CurrentCycle& cycle, const std::shared_ptr<CRoom>& room)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    room->m_isRoomInRoof = room->m_isRoomInRoof == 0 ? 1 : 0;
    // On a floor with excluded rooms the heat-loss mesh is brought up to date with the new flag
    // before the refresh recalculates the plan. The refresh then updates the mesh once more after
    // that recalculation.
    if (CFloor* floor = room->m_GetFloor(); floor && floor->m_HasExcludedRooms())
        floor->m_UpdateHeatLossMesh();
    RefreshAfterRoomEpcChange(editor, room);
    // Saved plan data changed: the step is marked.
    editor.m_SetChanged("Change room in roof status");
    QueueEpcSettingsMenu(editor, "EpcSettingsMenu::RoomInRoof::RunAction");
}

namespace {

// The menu is closed before the pad opens, so the two are not on screen together. The pad receives
// the room and an action that opens the energy settings menu. Without a user interface the menu
// still closes but no pad appears.
void OpenCeilingPad(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room)
{
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
    if (editor::ui::CQVRIfcUI* ui = editor::ui::GetEditorUi(editor))
        ui->m_OpenNumberPad(editor,
                            std::make_unique<editor::ui::RoomNumberPad>(room, std::make_shared<OpenEPCSettingsMenu>()));
}

} // namespace

void EpcSettingsMenu::MeasureCeilingHeight::m_Run(CurrentCycle& cycle, const std::shared_ptr<CRoom>& room)
{
    // No check of the room is made here; the row wraps this action in EnabledWhen, which holds it
    // back for a room that is not capable.
    OpenCeilingPad(cycle.m_GetApp(), room);
}

bool CeilingHeightMenu::MeasureCeilingHeight::IsEnabled()
{
    // Unlike the wrapped rows, this one judges the room each time it is asked, so it turns off
    // when the room goes or stops being capable while the menu is open.
    const std::shared_ptr<CRoom> room = m_room.lock();
    return room && EpcCapable(*room);
}

bool CeilingHeightMenu::MeasureCeilingHeight::RunAction(CurrentCycle& cycle)
{
    // The condition is tested again when the action runs, since the room may have changed after
    // the row was last drawn.
    if (const std::shared_ptr<CRoom> room = m_room.lock(); room && EpcCapable(*room))
        OpenCeilingPad(cycle.m_GetApp(), room);
    return true;
}

bool EpcSettingsMenu::ShowCeilingHeightMenu::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    CMRect link;
    // The link's rectangle is needed to place the menu. When it is not found the menu that is open
    // stays untouched.
    if (!FindEpcSettingsLink(editor, link))
        return true;
    auto menu = std::make_shared<CeilingHeightMenu>(link);
    menu->m_BuildRows(editor);
    OpenBottomRightMenu(editor, std::move(menu));
    return true;
}

bool CeilingHeightMenu::ChooseCeilingHeight::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const std::shared_ptr<CRoom> room = EpcCurrentRoom(editor);
    if (!room)
        return true;
    // Choosing 2400 stores 2400 here and -2400 in each room of the floor that had 0. Rooms at 2700
    // or -2300 keep their values. The current room is written first, so the loop no longer sees it
    // as a room without a height.
    room->m_ceilingHeight = m_height;
    if (const CFloor* floor = room->m_GetFloor())
        for (const auto& each : floor->m_rooms)
            if (each && each->m_ceilingHeight == 0)
                each->m_ceilingHeight = -m_height;
    editor.m_SetChanged("Change ceiling height");
    editor.m_QueueActionWithSource(std::make_shared<EpcSettingsMenu::ShowCeilingHeightMenu>(), "");
    editor.m_WakeUp();
    return true;
}

void RefreshAfterRoomEpcChange(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room)
{
    // The order matters: the room is marked and its old heat-loss entries are cleared first, then
    // the plan is recalculated, and the mesh and the item drawings are refreshed last from the new
    // results.
    CQVRData* plan = editor.m_GetData();
    if (!plan || !room)
        return;
    // The room's settings changed before the plan is noted as changed: the
    // recalculation below must see it.
    plan->m_changes.m_MarkRoom(*room, Tarvex::ChangeKind::Stored);
    // This is a copy, not a reference. It is put back after the recalculation, so the scale and
    // position of the view stay as they were even if the recalculation alters the plan's mapping.
    const CQVRMapping mapping = plan->m_mapping;
    if (!room->m_namedAreas.empty() && room->m_namedAreas.front() && room->m_namedAreas.front()->m_titleItem)
        room->m_namedAreas.front()->m_titleItem->m_ClearCachedDrawing();
    CFloor* floor = room->m_GetFloor();
    // A floor may have no mesh yet, and a room may have no face in it; then there are no entries
    // to clear.
    if (floor && floor->m_mesh)
        if (const auto face = floor->m_mesh->m_FindFaceForRoom(room.get()))
            mesh::ClearFaceHeatLossEntries(*floor, *face);
    plan->m_RecalculatePlan(plan->m_mapping, editor.m_IsEnergyViewOn());
    plan->m_mapping = mapping;
    editor::InvalidateWholeView(editor);
    if (floor)
        floor->m_UpdateHeatLossMesh();
    room->m_InvalidateItemDrawings();
}

// Lights inherits this check, so both dialog rows are greyed together. The editor is held as a raw
// pointer and must outlive the action.
bool EpcSettingsMenu::ChangeExtension::IsEnabled() { return m_editor->m_GetEpcServices().m_CanOpenRoomEpcDialogs(); }

bool EpcSettingsMenu::ChangeExtension::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // Nothing is refreshed or marked as changed here, and the menu is not queued again; the dialog
    // gets the editor and the room and the action ends.
    if (const std::shared_ptr<CRoom> room = EpcCurrentRoom(editor))
        editor.m_GetEpcServices().m_OpenExtensionDialog(editor, room);
    return true;
}

bool EpcSettingsMenu::Lights::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    if (const std::shared_ptr<CRoom> room = EpcCurrentRoom(editor))
        editor.m_GetEpcServices().m_OpenLightsDialog(editor, room);
    return true;
}

// Serves as the way back from the ceiling height menu as well as the queued reopening after a
// change. A fresh menu object is built on each run, so no row state carries over from the previous
// one.
bool OpenEPCSettingsMenu::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    CMRect link;
    if (!FindEpcSettingsLink(editor, link))
        return true;
    auto menu = std::make_shared<EpcSettingsMenu>(link);
    menu->m_BuildRows(editor);
    OpenBottomRightMenu(editor, std::move(menu));
    return true;
}

} // namespace Tarvex
