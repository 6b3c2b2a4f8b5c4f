#include "editor/items/WallSplit.h"

#include <vector>

#include "core/CMLine.h"
#include "core/CRealLine.h"
#include "core/CRealPoint.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/MeshEditorServices.h"
#include "mesh/Mesh.h"
#include "mesh/RoomWallsFromFace.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/FloorMeshService.h"
#include "model/RoomCalculator.h"

namespace Tarvex::editor {

namespace {

CRealPoint ToRealPoint(const CMPoint& point) { return CRealPoint(point.m_x, point.m_y); }

// Links the mesh edge to the section of the wall that lies at its middle.
void LinkEdgeToWall(mesh::MeshEdge& edge, const std::shared_ptr<CNormalWall>& wall)
{
    const CRealLine line(ToRealPoint(wall->m_start), ToRealPoint(wall->m_vector));
    const double along = line.m_DistanceAlong(edge.m_GetMidPoint());
    edge.m_wall = wall;
    edge.m_wallSection = wall->m_GetSectionAt(static_cast<int32_t>(along));
}

} // namespace

bool SplitWallAtPosition(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& wall, const CMPoint& point,
                         bool plainRoomsOnly)
{
    if (!wall)
        return false;
    const auto room = wall->m_GetRoom();
    CQVRData* plan = room ? room->m_GetData() : nullptr;
    CFloor* floor = room ? room->m_GetFloor() : nullptr;
    if (!plan || !floor || !room->m_FindWall(wall.get()))
        return false;
    for (const auto& own : room->m_walls)
        own->m_mark = 0;
    const CMLine oldLine = wall->m_GetLine();
    const int32_t d = oldLine.m_DistanceAlong(point);
    const int32_t length = wall->m_GetLength();
    if (d < kWallSplitEndMargin || d > length - kWallSplitEndMargin)
        return false;
    const StandardThicknesses thicknesses = plan->m_GetThicknesses();

    // The room's edge for the wall at the split point is split with it; an
    // edge shared with another room is split only through both rooms.
    std::vector<std::shared_ptr<mesh::MeshEdge>> pieces;
    mesh::Mesh* mesh = floor->m_mesh.get();
    mesh::MeshEdge* edge = nullptr;
    if (mesh)
        if (const auto face = mesh->m_FindFaceForRoom(room.get()))
            if (const auto section = wall->m_GetSectionAt(d))
                edge = face->m_FindEdgeForWallSection(section.get());
    if (edge && edge->m_GetOpposite())
        return false;

    wall->m_userSize = 0;
    wall->m_wallSizeType = 0;
    const CMPoint splitPoint = wall->m_GetPointAt(d);
    // The mesh point lies on the edge's own line, at the split point's
    // distance along it: the wall's line runs half a wall thickness away from
    // an outside edge, and a point there would bend the edge.
    if (edge && edge->m_GetLength() > 0) {
        const CRealPoint edgeStart = edge->m_GetStartPoint();
        const CRealPoint edgeVector = edge->m_GetVector();
        const double along = CRealLine(edgeStart, edgeVector).m_DistanceAlong(ToRealPoint(splitPoint));
        const auto made = mesh->m_SplitEdgeAtPoint(*edge, edgeStart + edgeVector * (along / edge->m_GetLength()));
        pieces = {edge->m_GetSharedPtr(), made};
        mesh->m_CalculateGeometry(thicknesses);
    }

    const auto added = room->m_InsertWallAfter(wall, plan->m_services.itemFactory, splitPoint);
    if (!added)
        return false;
    room->m_MoveWallItems(wall, added, d, length);
    room->m_CalcWallVectors();
    room->m_CalcExtraWallVectors();
    room->m_UpdateWallUserSizes();
    room->m_ClearMetaDraws();

    const std::unique_ptr<RoomCalculator> calculator = editor.m_CreateRoomCalculator();
    floor->m_RecalculateRooms(*calculator, plainRoomsOnly, plan->m_mapping);

    // Each piece of the split edge stands for the wall on its side of the
    // split point.
    const CRealLine line(ToRealPoint(oldLine.m_origin), ToRealPoint(oldLine.m_direction));
    for (const auto& piece : pieces)
        if (piece)
            LinkEdgeToWall(*piece, line.m_DistanceAlong(piece->m_GetMidPoint()) < d ? wall : added);
    room->m_UpdateDimensionedWalls(plan->m_mapping);
    room->m_UpdateWallSignature();
    room->m_shapeHash = room->m_CalcShapeHash();

    plan->m_RefreshView();
    editor.m_RefreshPlan();
    return true;
}

bool SplitSharedWallAt(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& wall, const CMPoint& point)
{
    const auto room = wall ? wall->m_GetRoom() : nullptr;
    CQVRData* plan = room ? room->m_GetData() : nullptr;
    CFloor* floor = room ? room->m_GetFloor() : nullptr;
    if (!plan || !floor || !floor->m_mesh)
        return false;
    mesh::Mesh& mesh = *floor->m_mesh;
    const auto edges = mesh.m_FindEdgesNearPoint(ToRealPoint(point), 50, -100.0);
    if (edges.size() != 2 || edges[0]->m_GetOpposite() != edges[1] || edges[1]->m_GetOpposite() != edges[0])
        return false;
    const auto first = edges[0];
    const auto second = edges[1];
    const CRealPoint start = first->m_GetStartPoint();
    const CRealPoint direction = first->m_GetVector();
    const double length = first->m_GetLength();
    const double along = CRealLine(start, direction).m_DistanceAlong(ToRealPoint(point));
    if (length <= 0 || along < kWallSplitEndMargin || along > length - kWallSplitEndMargin)
        return false;
    const CRealPoint splitPoint = start + direction * (along / length);

    const auto firstPiece = mesh.m_SplitEdgeAtPoint(*first, splitPoint);
    const auto secondPiece = mesh.m_SplitEdgeAtPoint(*second, splitPoint);
    if (!firstPiece || !secondPiece)
        return false;
    firstPiece->m_opposite = second;
    second->m_opposite = firstPiece;
    secondPiece->m_opposite = first;
    first->m_opposite = secondPiece;
    for (const auto& edge : {first, second})
        if (const auto face = edge->m_GetFace())
            mesh::RebuildRoomWallsFromFace(*plan, *face);
    mesh.m_CalculateGeometry(plan->m_GetThicknesses());
    // The rebuilt walls' sections find the other room's walls again. The
    // recalculation makes the walls' sections anew from the rooms alone; the
    // edges are then matched to those sections, one section per edge, as
    // after a plan is read, so that they do not keep links to sections the
    // walls no longer hold.
    editor.m_GetMeshEditorServices().m_RecalculateRooms(editor);
    if (FloorMeshService* service = plan->m_services.meshService)
        service->m_RelinkAfterRecalculation(*floor);
    editor.m_CloseItemMenu();
    FullRedraw(editor);
    return true;
}

} // namespace Tarvex::editor
