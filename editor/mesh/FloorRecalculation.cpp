/*
 * Brings a floor back in step after its walls or rooms changed. Two entry points work on the floor
 * of the plan's current room and share one helper, whose optional earlier state of the rooms
 * limits the work to the rooms around the edit. The third takes a given floor and also rebuilds
 * the mesh geometry, outlines and automatic rooms before the rooms are calculated again. Without a
 * plan they return with nothing done.
 */
#include "editor/mesh/FloorRecalculation.h"

#include <memory>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/EditorView.h"
#include "editor/items/FloorWallsRecalculation.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/RoomCalculator.h"
#include "model/items/CRoomItemTitleFloor.h"

namespace Tarvex::editor {

namespace {

// Feature switch 5: "keepScaleAfterQuickDraw" (also turned on by
// "fineTunePlusMinus").
constexpr std::size_t kKeepScaleAfterQuickDraw = 5;

} // namespace

namespace {

void RecalculateRoomsOfCurrentFloor(CQVRBaseApp_Edit& editor, const Tarvex::FloorRoomsState* before)
{
    CQVRData* plan = editor.m_GetData();
    if (!plan)
        return;
    std::shared_ptr<CRoom> room = plan->m_GetCurrentRoom();
    if (!room)
        if (auto current = plan->m_GetCurrentFloor(); current && !current->m_rooms.empty())
            room = current->m_rooms.front();
    std::shared_ptr<CFloor> floor = room ? room->m_floor.lock() : nullptr;
    if (!floor)
        return;
    floor->m_CalcExtent(false);
    // The switch leaves out only this view refresh; the plan refresh below runs either way.
    if (!editor.m_HasFeature(kKeepScaleAfterQuickDraw))
        plan->m_RefreshView();
    editor.m_RefreshPlan();
    editor.m_InitHypers(room);
    editor.m_UpdateToolbarAndHint();
    if (editor.m_layers)
        editor.m_layers->m_overlay.m_prepare = editor.m_layers->m_overlay.m_repaint = true;
    if (before)
        RecalculateWallsAndRoomsAround(editor, *plan, *floor, *before);
    else
        RecalculateWallsAndRooms(editor, *plan, *floor);
    // Tested last, when the rooms have been recalculated, so that the title is compared with their
    // present state.
    if (auto title = std::dynamic_pointer_cast<CRoomItemTitleFloor>(floor->m_titleItem);
        title && title->m_movedByUser && !floor->m_IsTitleClearOfRooms()) {
        title->m_movedByUser = 0;
        title->m_ClearCachedDrawing();
    }
}

} // namespace

void RecalculateRooms(CQVRBaseApp_Edit& editor) { RecalculateRoomsOfCurrentFloor(editor, nullptr); }

void RecalculateRoomsAround(CQVRBaseApp_Edit& editor, const Tarvex::FloorRoomsState& before)
{
    RecalculateRoomsOfCurrentFloor(editor, &before);
}

void RecalculateFloor(CQVRBaseApp_Edit& editor, CFloor& floor)
{
    // The floor's own plan goes before the editor's, which only stands in when the floor has none.
    CQVRData* plan = floor.m_GetData() ? floor.m_GetData() : editor.m_GetData();
    if (!plan)
        return;
    RecalculateWallsAndRooms(editor, *plan, floor);
    if (auto mesh = floor.m_mesh) {
        mesh->m_CalculateGeometry(plan->m_GetThicknesses());
        mesh->m_CalculateOutlines();
        mesh->m_RebuildSquareAreaGroupOutlines();
        editor.m_FindAutoRooms(*mesh);
    }
    // The loop runs over a copy of the list, so that a change to floor.m_rooms during a
    // recalculation cannot invalidate it.
    for (const auto& room : std::vector<std::shared_ptr<CRoom>>(floor.m_rooms))
        room->m_Recalculate(plan, plan->m_mapping);
    editor.m_RefreshPlan();
}

} // namespace Tarvex::editor
