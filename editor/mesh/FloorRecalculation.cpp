#include "editor/mesh/FloorRecalculation.h"

#include <memory>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/EditorView.h"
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

// The passes both recalculations share, each over every room before the
// next begins.
void RecalculateWallsAndRooms(CQVRBaseApp_Edit& editor, CQVRData& plan, CFloor& floor)
{
    const StandardThicknesses thicknesses = plan.m_GetThicknesses();
    const auto rooms = floor.m_rooms;
    for (const auto& room : rooms)
        for (const auto& wall : room->m_walls)
            wall->m_CalcCorners(thicknesses);
    const std::unique_ptr<RoomCalculator> calculator = editor.m_CreateRoomCalculator();
    {
        // The section search looks walls up in an index of the floor's walls
        // (none moves while the sections are rebuilt) instead of checking
        // every wall of the floor for every wall.
        const auto pass = calculator->m_OpenFloorPass(floor);
        for (const auto& room : rooms)
            calculator->m_CalculateRoom(*room, &plan, plan.m_mapping);
    }
    for (const auto& room : rooms)
        room->m_UpdateSectionLinks(thicknesses);
    for (const auto& room : rooms)
        room->m_ReconnectWalls();
    floor.m_calculated = true;
    for (const auto& room : rooms)
        room->m_UpdateDimensionedWalls(plan.m_mapping);
}

} // namespace

void RecalculateRooms(CQVRBaseApp_Edit& editor)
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
    if (!editor.m_HasFeature(kKeepScaleAfterQuickDraw))
        plan->m_RefreshView();
    editor.m_RefreshPlan();
    editor.m_InitHypers(room);
    editor.m_UpdateToolbarAndHint();
    if (editor.m_layers)
        editor.m_layers->m_overlay.m_prepare = editor.m_layers->m_overlay.m_repaint = true;
    RecalculateWallsAndRooms(editor, *plan, *floor);
    if (auto title = std::dynamic_pointer_cast<CRoomItemTitleFloor>(floor->m_titleItem);
        title && title->m_movedByUser && !floor->m_IsTitleClearOfRooms()) {
        title->m_movedByUser = 0;
        title->m_ClearCachedDrawing();
    }
}

void RecalculateFloor(CQVRBaseApp_Edit& editor, CFloor& floor)
{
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
    for (const auto& room : std::vector<std::shared_ptr<CRoom>>(floor.m_rooms))
        room->m_Recalculate(plan, plan->m_mapping);
    editor.m_RefreshPlan();
}

} // namespace Tarvex::editor
