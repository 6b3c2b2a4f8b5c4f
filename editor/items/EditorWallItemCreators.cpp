/*
 * Adds the editor's settings and bookkeeping to items made for a wall. The methods here let
 * RealItemCreator make the item and then adjust it or enter it in a list of the wall's room or
 * floor. Doors get their frame, step and size, sinks their script name, while stairs go to the
 * floor and second-type worktops to the room. Outline walls can refuse stairs before anything is
 * made.
 */
#include "editor/items/EditorWallItemCreators.h"

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/items/ItemEditorClasses.h"
#include "editor/items/OpeningEditors.h"
#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "model/items/openings/CRoomItemDoor.h"

namespace Tarvex::editor {

namespace {

// The frame a new door gets: the setting on a room's outline wall, none on
// a free wall. Every new door has a step.
void SetDoorFrameAndStep(CQVRBaseApp_Edit& editor, const std::shared_ptr<CWall>& wall, CRoomItemDoor& door)
{
    // The setting is read only for a wall of kind 1; without a wall the door gets no frame.
    door.m_hasDoorFrame = wall && wall->m_GetWallKind() == 1 && editor.m_GetDoorFramesSetting();
    door.m_hasDoorStep = true;
}

} // namespace

EditorWallItemCreator::EditorWallItemCreator(CQVRBaseApp_Edit& editor, std::shared_ptr<CWall> wall)
    : RealItemCreator(std::move(wall)), m_editor(editor)
{
}

EditorWallItemCreator::Item EditorWallItemCreator::m_CreateDoorSingle(int32_t subType)
{
    Item item = RealItemCreator::m_CreateDoorSingle(subType);
    auto* door = dynamic_cast<CRoomItemDoor*>(item.get());
    // The cast also gives null for an empty item, so both that and an item of another class are
    // handed back unchanged.
    if (!door)
        return item;
    SetDoorFrameAndStep(m_editor, m_GetWall(), *door);
    int32_t width = m_editor.m_state->m_singleDoorDefaultWidth;
    // Zero means that no default width is set.
    if (width == 0)
        width = RoomItemDoorSingleEditor::s_standardWidth;
    door->m_size = width;
    door->m_depth = width;
    return item;
}

EditorWallItemCreator::Item EditorWallItemCreator::m_CreateDoorDouble(int32_t subType)
{
    Item item = RealItemCreator::m_CreateDoorDouble(subType);
    auto* door = dynamic_cast<CRoomItemDoor*>(item.get());
    if (!door)
        return item;
    SetDoorFrameAndStep(m_editor, m_GetWall(), *door);
    // Two leaves of 762 side by side, with a depth of one leaf.
    door->m_size = 1524;
    door->m_depth = 762;
    return item;
}

EditorWallItemCreator::Item EditorWallItemCreator::m_CreateSink(int32_t subType, const std::string& name)
{
    Item item = RealItemCreator::m_CreateSink(subType, name);
    // An empty name leaves the script name as the base creator set it.
    if (item && !name.empty())
        item->m_scriptName = name;
    return item;
}

EditorWallItemCreator::Item EditorWallItemCreator::m_RegisterStairs(Item stairs)
{
    const std::shared_ptr<CWall> wall = m_GetWall();
    // Stairs are returned even when there is no wall, room or floor to list them on. Nothing
    // checks for duplicates, so call this once for each item.
    if (!stairs || !wall)
        return stairs;
    if (const std::shared_ptr<CRoom> room = wall->m_GetRoom())
        if (CFloor* floor = room->m_GetFloor())
            floor->m_stairs.push_back(stairs);
    return stairs;
}

// ---- outline walls ------------------------------------------------------------------------

EditorNormalWallItemCreator::EditorNormalWallItemCreator(CQVRBaseApp_Edit& editor,
                                                         const std::shared_ptr<CNormalWall>& wall)
    : EditorWallItemCreator(editor, wall), m_normalWall(wall)
{
}

EditorNormalWallItemCreator::Item EditorNormalWallItemCreator::m_CreateStairsNormal(int32_t subType)
{
    const std::shared_ptr<CNormalWall> wall = m_normalWall.lock();
    // The wall is asked before the base creator runs, so a refusal makes nothing and lists
    // nothing. A wall that has gone counts as a refusal.
    if (!wall || !wall->m_AllowsStairs())
        return {};
    return m_RegisterStairs(RealItemCreator::m_CreateStairsNormal(subType));
}

EditorNormalWallItemCreator::Item EditorNormalWallItemCreator::m_CreateStairsSpiral(int32_t subType)
{
    const std::shared_ptr<CNormalWall> wall = m_normalWall.lock();
    if (!wall || !wall->m_AllowsStairs())
        return {};
    return m_RegisterStairs(RealItemCreator::m_CreateStairsSpiral(subType));
}

EditorNormalWallItemCreator::Item EditorNormalWallItemCreator::m_CreateStairsCurved(int32_t subType)
{
    // Made without asking m_AllowsStairs. An empty result passes through m_RegisterStairs
    // unchanged.
    return m_RegisterStairs(RealItemCreator::m_CreateStairsCurved(subType));
}

EditorNormalWallItemCreator::Item EditorNormalWallItemCreator::m_CreateWorktop2()
{
    Item item = RealItemCreator::m_CreateWorktop2();
    if (!item)
        return item;
    // The worktop is also entered in the room's list; without a wall or a room it is only
    // returned.
    if (const std::shared_ptr<CRoom> room = m_GetWall() ? m_GetWall()->m_GetRoom() : nullptr)
        room->m_AddListEntry(item);
    return item;
}


// ---- free walls -----------------------------------------------------------------------------

EditorExtraWallItemCreator::EditorExtraWallItemCreator(CQVRBaseApp_Edit& editor,
                                                       const std::shared_ptr<CExtraWall>& wall)
    : EditorWallItemCreator(editor, wall), m_extraWall(wall)
{
}

} // namespace Tarvex::editor
