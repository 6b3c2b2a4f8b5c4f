/*
 * Replaces the corner between two walls of a room with a third wall, straight or curved, and
 * carries the change into the floor's mesh. Both ways first insert the wall into the room, then
 * adjust the mesh around the old corner, and end with a recalculation of the floor. The insertion
 * has to come first, because the mesh step finds its edge through the wall before the new one. If
 * the mesh offers no usable edge or crossing, the room's face is made again from its walls. A
 * curve is applied only once the mesh has been split along the straight corner wall.
 */
#include "editor/items/CornerShaping.h"

#include <cmath>
#include <vector>

#include "core/CRealLine.h"
#include "core/CurveControl.h"
#include "core/RealGeometry.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorPainting.h"
#include "editor/EditorView.h"
#include "mesh/FloorEditApply.h"
#include "mesh/FloorMeshBuild.h"
#include "mesh/Mesh.h"
#include "mesh/RoomFromFace.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/RoomCalculator.h"
#include "model/items/CRoomItem.h"

namespace Tarvex::editor::RoomEditor {

namespace {

// Direction components this small across an axis count as none, so that a
// wall a few units off an axis probes along it.
constexpr double kProbeAxisSnapLow = 0.001;
constexpr double kProbeAxisSnapHigh = 5.0;

CRealPoint ToReal(const CMPoint& point) { return CRealPoint(point.m_x, point.m_y); }

double SnapProbeComponent(double value)
{
    const double size = std::fabs(value);
    return size > kProbeAxisSnapLow && size < kProbeAxisSnapHigh ? 0.0 : value;
}

// The wall is the room's and its room is on a plan: the room and plan.
bool IsRoomsWall(const std::shared_ptr<CRoom>& room, const std::shared_ptr<CNormalWall>& wall)
{
    // InsertCornerWall uses the room's plan without testing it, so this check has to pass first.
    return room && wall && room->m_GetData() && room->m_floor.lock() && room->m_FindWall(wall.get());
}

// A new wall between the wall and the next, each of them shortened by a
// third of the shorter; their typed sizes cleared and the room recalculated.
std::shared_ptr<CNormalWall> InsertCornerWall(const std::shared_ptr<CRoom>& room,
                                              const std::shared_ptr<CNormalWall>& previous)
{
    CQVRData* plan = room->m_GetData();
    const auto next = previous->m_GetNextWall();
    // A wall that is its own successor has no corner to cut.
    if (!next || next == previous)
        return nullptr;
    const int32_t cut = previous->m_GetCornerLimit();
    // Nothing has been changed yet, so walls too short to cut leave the room as it was.
    if (cut <= 0)
        return nullptr;
    // Both points are taken before the insertion, while the two walls still meet at the old
    // corner. With a cut of 500 on a wall of 3000, a lies 2500 along it and b lies 500 into the
    // next wall.
    const CMPoint a = previous->m_GetPointAt(previous->m_GetLength() - cut);
    const CMPoint b = next->m_GetPointAt(cut);
    const auto corner = room->m_InsertWallAfter(previous, plan->m_services.itemFactory, a);
    if (!corner)
        return nullptr;
    // The new wall starts at a and the next one now at b, which leaves the corner wall the stretch
    // between them. The typed sizes are cleared because they still state the lengths before the
    // cut.
    next->m_start = b;
    next->m_ResetUserSize();
    previous->m_ResetUserSize();
    room->m_RecalculateAll(plan, plan->m_mapping);
    return corner;
}

// Recalculates this one room with the editor's own calculator; the pass over the whole floor
// follows in m_FinishCornerChange.
void RecalculateRoom(CQVRBaseApp_Edit& editor, CRoom& room)
{
    CQVRData* plan = room.m_GetData();
    const std::unique_ptr<RoomCalculator> calculator = editor.m_CreateRoomCalculator();
    calculator->m_RecalculateRoom(room, plan, plan->m_mapping, 0);
}

// The room's face made again from its walls, for a room whose corner wall
// has no edge to start from; the faces around it keep theirs.
void RemakeRoomFace(CQVRBaseApp_Edit& editor, CQVRData& plan, mesh::Mesh& mesh, const std::shared_ptr<CRoom>& room)
{
    // The old face goes first, so that the room does not end up with two faces in the mesh.
    if (const auto face = mesh.m_FindFaceForRoom(room.get()))
        mesh.m_RemoveFace(face.get());
    const auto face = mesh::AddRoomToFloorMesh(room, plan.m_GetThicknesses());
    if (!face)
        return;
    EditorRoomUpdateHost host(editor);
    mesh::ApplyFaceChangesToRooms(host, plan, mesh, {face.get()});
}

} // namespace

// Moves the old corner's vertex to the far end of the new wall and splits the edge before it at
// the near end; the piece between becomes the corner wall's edge. Leaving the thickness offset
// aside, walls (0,0) to (3000,0) and (3000,0) to (3000,1500) with a cut of 500 move the vertex
// from (3000,0) to (3000,500) and split the edge at (2500,0).
void m_UpdateMeshForCornerWall(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& cornerWall)
{
    const auto room = cornerWall ? cornerWall->m_GetRoom() : nullptr;
    const auto previous = cornerWall ? cornerWall->m_GetPreviousWall() : nullptr;
    CQVRData* plan = room ? room->m_GetData() : nullptr;
    CFloor* floor = room ? room->m_GetFloor() : nullptr;
    if (!plan || !floor || !floor->m_mesh || !previous)
        return;
    mesh::Mesh& mesh = *floor->m_mesh;
    const StandardThicknesses thicknesses = plan->m_GetThicknesses();
    // The last section of the previous wall is the one that reaches the corner, so its edge and
    // the edge after it meet at the vertex to move.
    const auto edge = previous->m_sections.empty() ? nullptr
                                                   : mesh.m_FindEdgeForWallSection(previous->m_sections.back().get());
    const auto following = edge ? edge->m_GetNext() : nullptr;
    const auto face = edge ? edge->m_GetFace() : nullptr;
    if (!edge || !following || !face || !following->m_start) {
        RemakeRoomFace(editor, *plan, mesh, room);
        return;
    }
    // The probe runs along the corner wall, half the internal thickness out.
    CRealPoint along = ToReal(cornerWall->m_vector);
    // A quarter turn of the wall's direction: (500, 500) gives (500, -500), which is then set to
    // the offset's length. It is taken before the snapping below, so the offset stays square to
    // the real wall. A wall of (2000, 3) is afterwards probed along (2000, 0).
    CRealPoint out(along.m_y, -along.m_x);
    SetRealVectorLength(out, thicknesses.internal * 0.5);
    along = CRealPoint(SnapProbeComponent(along.m_x), SnapProbeComponent(along.m_y));
    const CRealLine probe(ToReal(cornerWall->m_start) + out, along);
    CRealPoint onEdge;
    CRealPoint onFollowing;
    // Both crossings are needed before the mesh is touched, so the fallback still starts from an
    // unchanged mesh.
    if (!probe.m_Intersect(CRealLine(edge->m_GetStartPoint(), edge->m_GetVector()), onEdge)
        || !probe.m_Intersect(CRealLine(following->m_GetStartPoint(), following->m_GetVector()), onFollowing)) {
        RemakeRoomFace(editor, *plan, mesh, room);
        return;
    }
    // The faces and the positions of items on their edges are collected before the vertex moves,
    // because afterwards the edges no longer have the geometry those positions were read from.
    mesh::MeshVertex* corner = following->m_start;
    const std::vector<mesh::MeshFace*> around
        = mesh::CollectFacesAroundVertices(mesh, face.get(), std::vector<mesh::MeshVertex*>{corner});
    std::vector<mesh::ItemEdgePosition> items;
    for (mesh::MeshFace* at : around)
        for (const auto& position : mesh::CollectItemEdgePositions(*at))
            items.push_back(position);
    // The vertex moves before the split, so the piece that is split off already ends at the corner
    // wall's far end.
    corner->m_point = onFollowing;
    const auto piece = mesh.m_SplitEdgeAtPoint(*edge, onEdge);
    if (piece) {
        // The piece has to point at a section, so a corner wall without one gets a single section
        // over its full length.
        if (cornerWall->m_sections.empty())
            cornerWall->m_AddSection(nullptr, 0, cornerWall->m_GetLength());
        piece->m_wall = cornerWall;
        piece->m_wallSection = cornerWall->m_sections.front();
    }
    // The new geometry comes first, since the items are put back on the moved edges and the rooms
    // then take over the changed faces.
    mesh.m_CalculateGeometry(thicknesses);
    EditorRoomUpdateHost host(editor);
    mesh::ApplyItemPositions(host, mesh, items);
    mesh::ApplyFaceChangesToRooms(host, *plan, mesh, around);
}

// The shared ending of both corner kinds: tidies the room's walls, records the undo step, and then
// recalculates the whole floor, since rooms next to this one can border on the changed walls.
void m_FinishCornerChange(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room)
{
    CQVRData* plan = room ? room->m_GetData() : nullptr;
    const std::shared_ptr<CFloor> floor = room ? room->m_floor.lock() : nullptr;
    if (!plan || !floor)
        return;
    for (const auto& wall : room->m_walls)
        wall->m_mark = 0;
    // The titles are drawn from a cache, which would otherwise keep showing the room as it was
    // before the change.
    for (const auto& area : room->m_namedAreas)
        if (area && area->m_titleItem)
            area->m_titleItem->m_ClearCachedDrawing();
    room->m_RemoveZeroLengthWalls(plan, plan->m_mapping);
    plan->m_wallsChanged = 1;
    plan->m_RefreshView();
    editor.m_RefreshPlan();
    // A curved corner is recorded under this label too, because m_MakeCurvedCorner also ends here.
    editor.m_SetChanged("Add angled wall");
    FullRedraw(editor);
    const std::unique_ptr<RoomCalculator> calculator = editor.m_CreateRoomCalculator();
    floor->m_RecalculateRooms(*calculator, editor.m_IsEnergyViewOn(), plan->m_mapping);
    // Two separate loops, so that the walls of all the floor's rooms are reconnected before any
    // dimensioned walls are updated.
    for (const auto& each : floor->m_rooms)
        each->m_ReconnectWalls();
    floor->m_calculated = true;
    for (const auto& each : floor->m_rooms)
        each->m_UpdateDimensionedWalls(plan->m_mapping);
}

std::shared_ptr<CNormalWall> m_MakeAngledCorner(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& heldRoom,
                                                const std::shared_ptr<CNormalWall>& heldWall)
{
    // Held here: the caller may pass entries of the lists this changes.
    const std::shared_ptr<CRoom> room = heldRoom;
    const std::shared_ptr<CNormalWall> wall = heldWall;
    if (!IsRoomsWall(room, wall))
        return nullptr;
    // No corner wall means the cut or the insertion was refused, and neither the mesh nor the undo
    // history is touched.
    const auto corner = InsertCornerWall(room, wall);
    if (!corner)
        return nullptr;
    m_UpdateMeshForCornerWall(editor, corner);
    m_FinishCornerChange(editor, room);
    return corner;
}

std::shared_ptr<CNormalWall> m_MakeCurvedCorner(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& heldRoom,
                                                const std::shared_ptr<CNormalWall>& heldWall)
{
    // Held here: the caller may pass entries of the lists this changes.
    const std::shared_ptr<CRoom> room = heldRoom;
    const std::shared_ptr<CNormalWall> wall = heldWall;
    if (!IsRoomsWall(room, wall))
        return nullptr;
    const auto corner = InsertCornerWall(room, wall);
    if (!corner)
        return nullptr;
    CQVRData* plan = room->m_GetData();
    RecalculateRoom(editor, *room);
    // The mesh is split while the corner wall is still straight, because the probe follows its
    // straight vector.
    m_UpdateMeshForCornerWall(editor, corner);
    // The default curve between its neighbours; the mesh's edges follow the
    // curve through their geometry, without a rebuild of the floor's mesh.
    corner->m_UpdateFromNeighbours(CurveControl(0.0, 1.0), CurveControl(0.0, 1.0), plan->m_GetThicknesses());
    // The curve has changed the wall since the last calculation, so the room is calculated once
    // more before the mesh reads it.
    RecalculateRoom(editor, *room);
    if (CFloor* floor = room->m_GetFloor(); floor && floor->m_mesh) {
        // The geometry from the mesh step still describes the straight wall. It is renewed before
        // the outlines, which would otherwise be drawn from the old shape.
        floor->m_mesh->m_CalculateGeometry(plan->m_GetThicknesses());
        floor->m_mesh->m_CalculateOutlines();
        floor->m_mesh->m_RebuildSquareAreaGroupOutlines();
    }
    m_FinishCornerChange(editor, room);
    return corner;
}

} // namespace Tarvex::editor::RoomEditor
