/*
 * Builds a room creator for a start from scratch, from a wall or from a door, and puts a creator
 * into the editor's room tools. The start from scratch installs its creator itself, while the wall
 * and door starts return a prepared one and leave installing to the caller. Each start saves the
 * plan's external thickness before it builds its creator; installing over a creator that is
 * already there writes the saved value back, so the save has to come first.
 */
#include "editor/rooms/RoomCreatorStartPaths.h"

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/rooms/RoomTools.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/CWallSection.h"
#include "model/items/CRoomItem.h"

namespace Tarvex::editor {

using roomcreator::RoomCreator;

namespace {

// Null when the editor's tool services are of another type; callers test for it before use.
RoomTools* Tools(CQVRBaseApp_Edit& editor) { return dynamic_cast<RoomTools*>(&editor.m_GetRoomToolServices()); }

// The plan's floor that holds the wall's room; empty when none does.
std::shared_ptr<CFloor> FloorOfWall(const CQVRData& plan, const CWall& wall)
{
    // The room gives a raw floor pointer, so the loop looks for the plan's shared pointer to the
    // same object, which the creator's constructor takes. A wall without a room ends with an empty
    // result.
    const auto room = wall.m_GetRoom();
    const CFloor* floor = room ? room->m_GetFloor() : nullptr;
    for (const auto& candidate : plan.m_floors)
        if (floor != nullptr && candidate.get() == floor)
            return candidate;
    return nullptr;
}

} // namespace

void SaveExternalThicknessForStart(CQVRBaseApp_Edit& editor)
{
    CQVRData* plan = editor.m_GetData();
    if (plan == nullptr || !editor.m_state || editor.m_IsRoomCreatorRunning())
        return;
    editor.m_state->m_savedExternalThickness = plan->m_GetThicknesses().external;
}

std::shared_ptr<RoomCreator> StartRoomCreatorFromScratch(CQVRBaseApp_Edit& editor)
{
    CQVRData* plan = editor.m_GetData();
    if (plan == nullptr || Tools(editor) == nullptr)
        return nullptr;
    // Comes before InstallRoomCreator, which may write the saved value back into the plan.
    SaveExternalThicknessForStart(editor);
    const int32_t t = plan->m_GetThicknesses().internal;
    auto creator = std::make_shared<RoomCreator>(plan->m_GetCurrentFloor(), nullptr, nullptr, 0, nullptr,
                                                 editor.m_HasModeFlag(), t);
    if (plan->m_floors.size() == 1)
        creator->m_StartWithDefaultWall(editor, plan->m_mapping, t);
    else if (plan->m_floors.size() >= 2)
        creator->m_Restart(editor, plan->m_mapping, t);
    return InstallRoomCreator(editor, std::move(creator));
}

std::shared_ptr<RoomCreator> InstallRoomCreator(CQVRBaseApp_Edit& editor, std::shared_ptr<RoomCreator> creator)
{
    RoomTools* tools = Tools(editor);
    CQVRData* plan = editor.m_GetData();
    if (tools == nullptr || plan == nullptr || !creator)
        return nullptr;
    // Tested before m_SetRoomCreator, since afterwards the tools would hold the new creator and a
    // replaced one could not be told from a first start. A saved value of zero or less counts as
    // nothing saved.
    if (tools->m_GetRoomCreator() && editor.m_state && editor.m_state->m_savedExternalThickness > 0)
        plan->m_SetExternalThickness(editor.m_state->m_savedExternalThickness);
    tools->m_SetRoomCreator(creator);
    editor.m_DeleteNumberPad();
    editor.m_UpdateToolbarAndHint();
    if (const auto room = plan->m_GetCurrentRoom())
        editor.m_InitHypers(room);
    editor.m_ClearClickList();
    // The flag has to be set before m_OpenNumberPad is called on the creator below.
    if (creator->m_HasStartWall())
        creator->m_numberPadWanted = true;
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
    creator->m_OpenNumberPad(editor);
    InvalidateWholeView(editor);
    return creator;
}

std::shared_ptr<RoomCreator> RoomCreator::m_CreateFromWall(CQVRBaseApp_Edit& editor,
                                                           const std::shared_ptr<CWall>& wall, int32_t position,
                                                           const std::shared_ptr<CWallSection>& section,
                                                           bool modeFlag)
{
    CQVRData* plan = editor.m_GetData();
    if (plan == nullptr || !wall)
        return nullptr;
    SaveExternalThicknessForStart(editor);
    const int32_t t = plan->m_GetThicknesses().internal;
    // A wall whose room is on no floor of the plan gives an empty pointer here, and the creator is
    // still built with it.
    const auto shared = FloorOfWall(*plan, *wall);
    auto creator = std::make_shared<RoomCreator>(shared, wall, nullptr, position, section, modeFlag, t);
    creator->m_PrepareFromStartWall(editor, *plan, plan->m_mapping, t);
    return creator;
}

std::shared_ptr<RoomCreator> RoomCreator::m_CreateFromDoor(CQVRBaseApp_Edit& editor,
                                                           const std::shared_ptr<CWall>& wall,
                                                           const std::shared_ptr<CRoomItem>& door, int32_t position,
                                                           bool modeFlag)
{
    CQVRData* plan = editor.m_GetData();
    if (plan == nullptr || !wall)
        return nullptr;
    SaveExternalThicknessForStart(editor);
    const int32_t t = plan->m_GetThicknesses().internal;
    const auto section = wall->m_GetSectionAt(position);
    const auto shared = FloorOfWall(*plan, *wall);
    // The section goes to the creator when the floor's mesh links an edge
    // to it; without such an edge the creator starts with no section.
    std::shared_ptr<CWallSection> startSection;
    if (shared && shared->m_mesh && section && shared->m_mesh->m_FindEdgeForWallSection(section.get()))
        startSection = section;
    // Differs from the wall start in passing the door and in using the section found at the
    // position, not one chosen by the caller.
    auto creator = std::make_shared<RoomCreator>(shared, wall, door, position, startSection, modeFlag, t);
    creator->m_PrepareFromStartWall(editor, *plan, plan->m_mapping, t);
    return creator;
}

bool WallByWallStart::StartRoomCreatorFromScratch::RunActionWithApp(CQVRBaseApp_Edit& app)
{
    // The qualified name is needed: inside this class the bare name means the action class, not
    // the function. The action returns true even when the start gave back an empty creator.
    Tarvex::editor::StartRoomCreatorFromScratch(app);
    return true;
}

} // namespace Tarvex::editor
