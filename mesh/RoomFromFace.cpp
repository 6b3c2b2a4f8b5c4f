/*
 * Brings a room back in step with its mesh face after an edit. UpdateRoomFromFace drives the rest:
 * it drops empty and degenerate walls, links edges that lost their section again, recalculates the
 * room and then places the wall items. Edges hold walls and sections through weak pointers, so a
 * wall that is gone shows up here as a lock giving null. Items are placed in two steps: their
 * points are taken from the face's edges, then looked up in the whole mesh, where the edge found
 * may belong to another room.
 */
#include "mesh/RoomFromFace.h"

#include <algorithm>
#include <cmath>

#include "core/CMLine.h"
#include "core/CurveControl.h"
#include "mesh/MeshDirection.h"
#include "mesh/WallMatching.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/items/CRoomItem.h"

namespace Tarvex::mesh {

namespace {

// Distance within which an item's point lies on an edge.
constexpr double kItemOnEdgeDistance = 0.1;

// Keeps the vector's direction and gives it the new length; a negative length turns it round. A
// zero vector has no direction and would divide by zero, so it yields the default point.
CRealPoint ScaledTo(const CRealPoint& vector, double length)
{
    const double current = vector.m_Length();
    return current > 0.0 ? vector * (length / current) : CRealPoint();
}

} // namespace

void MeshEdge::m_ReattachToWall(CQVRData& plan)
{
    // Matching against the room's walls runs only when the wall or the section is gone; an edge
    // with both alive goes straight on to the check for a shared section.
    auto wall = m_wall.lock();
    if (!wall || !m_wallSection.lock())
        if (auto face = m_GetFace())
            face->m_LinkEdgeToRoomWall(*this, plan.m_GetThicknesses());
    auto section = m_wallSection.lock();
    if (!section) {
        m_wallSection.reset();
        return;
    }
    if (!m_mesh)
        return;
    // The section found may already stand for another edge; this edge then
    // gets a section of its own from its start to the wall's end.
    const bool otherHolds = std::any_of(m_mesh->m_edges.begin(), m_mesh->m_edges.end(), [&](const auto& edge) {
        return edge.get() != this && edge->m_wallSection.lock() == section;
    });
    auto owner = std::dynamic_pointer_cast<CNormalWall>(section->m_wall.lock());
    if (!otherHolds || !owner)
        return;
    // The new section starts where the edge's start point falls on the wall's line, rounded to
    // plan units. A section whose wall is not a CNormalWall stays shared, as only that type is
    // asked to create one here.
    const int32_t start = owner->m_GetLine().m_DistanceAlong(RoundToPlanPoint(m_GetStartPoint()));
    owner->m_sections.push_back(owner->m_CreateSection(owner, nullptr, start, owner->m_GetRealSize()));
    m_wallSection = owner->m_sections.back();
}

std::vector<std::shared_ptr<MeshEdge>> GetFaceEdgesWithoutWallSection(const MeshFace& face)
{
    std::vector<std::shared_ptr<MeshEdge>> result;
    for (const auto& edge : face.m_GetEdges())
        if (!edge->m_wallSection.lock())
            result.push_back(edge);
    return result;
}

std::vector<ItemEdgePosition> CollectItemEdgePositions(const MeshFace& face)
{
    std::vector<ItemEdgePosition> positions;
    auto room = face.m_room.lock();
    if (!room)
        return positions;
    for (const auto& item : room->m_items) {
        if (!item || !item->m_HasWall())
            continue;
        auto wall = item->m_wall.lock();
        if (!room->m_FindWall(wall.get()))
            continue;
        auto section = wall->m_GetSectionAt(item->m_onSide);
        if (!section)
            continue;
        const MeshEdge* edge = face.m_FindEdgeForWallSection(section.get());
        if (!edge)
            continue;
        const CRealPoint start = edge->m_GetStartPoint();
        const CRealPoint direction = edge->m_GetEndPoint() - start;
        const CRealPoint position(item->m_position.m_x, item->m_position.m_y);
        // Projects the item onto the edge: with start (100, 0), direction (400, 0) and the item at
        // (250, 30), along is 150 and the recorded point is (250, 0).
        const double along = CRealLine(start, direction).m_DistanceAlong(position);
        positions.push_back({item.get(), start + ScaledTo(direction, along), direction});
    }
    return positions;
}

void ApplyItemPosition(RoomUpdateHost& host, CRoomItem& item, const CRealPoint& point, const MeshEdge& edge)
{
    auto section = edge.m_wallSection.lock();
    if (!section)
        return;
    auto wall = section->m_wall.lock();
    if (!wall)
        return;
    item.m_wall = wall;
    item.m_onSide = wall->m_GetLine().m_DistanceAlong(RoundToPlanPoint(point));
    auto current = item.m_GetRoom();
    auto target = wall->m_GetRoom();
    if (!current || !target || current == target || item.m_id < 0)
        return;
    // The host takes a shared pointer while only a reference is at hand, so the item is looked up
    // by id in its present room. Items with a negative id get the new wall but are not moved.
    for (const auto& held : current->m_items)
        if (held && held->m_id == item.m_id) {
            host.m_MoveItemToRoom(held, target);
            return;
        }
}

void ApplyItemPositions(RoomUpdateHost& host, const Mesh& mesh, const std::vector<ItemEdgePosition>& positions)
{
    for (const ItemEdgePosition& entry : positions) {
        if (!entry.m_item)
            continue;
        const auto edges = mesh.m_FindEdgesNearPoint(entry.m_point, kItemOnEdgeDistance, 0.0);
        if (edges.size() == 1) {
            ApplyItemPosition(host, *entry.m_item, entry.m_point, *edges.front());
            continue;
        }
        // With several edges at the point, the direction decides, so edges running at 0 and 180
        // degrees are told apart. If none agrees, or no edge was found, the item keeps its wall
        // and place.
        const double direction = VectorDirection(entry.m_direction);
        for (const auto& edge : edges)
            if (DirectionsAgree(MeshEdgeDirection(*edge), direction, kOneDegree)) {
                ApplyItemPosition(host, *entry.m_item, entry.m_point, *edge);
                break;
            }
    }
}

bool DropZeroLengthWalls(CQVRData& plan, RoomUpdateHost& host, CRoom& room, const CQVRMapping& mapping)
{
    bool met = false;
    for (std::size_t i = 0; i < room.m_walls.size();) {
        const auto wall = room.m_walls[i];
        const CMPoint& v = wall->m_vector;
        // The cast to double comes before the multiplication, so large squares are not formed in
        // the coordinates' own type. The length is then cut to whole units: (0, 0) counts as
        // empty, (1, 0) stays.
        const double length = std::sqrt(static_cast<double>(v.m_x) * v.m_x + static_cast<double>(v.m_y) * v.m_y);
        if (static_cast<int64_t>(length) != 0) {
            ++i;
            continue;
        }
        met = true;
        // Compared with the count after removal: if walls went, the walk starts again at 0, since
        // the recalculation may have changed walls already passed.
        const std::size_t before = room.m_walls.size();
        room.m_RemoveWallWithItems(wall);
        plan.m_wallsChanged = 1;
        room.m_RecalculateAll(&plan, mapping);
        room.m_RemoveZeroLengthWalls(&plan, mapping);
        // A room that cannot give the wall up keeps it; the walk goes on.
        i = room.m_walls.size() < before ? 0 : i + 1;
    }
    if (met) {
        plan.m_RefreshView();
        host.m_RefreshPlan();
    }
    return met;
}

void UpdateRoomFromFace(CQVRData& plan, RoomUpdateHost& host, MeshFace& face,
                        const std::vector<std::shared_ptr<CWall>>& movedWalls)
{
    auto room = face.m_room.lock();
    if (!room)
        return;
    auto first = face.m_edge.lock();
    const Mesh* mesh = first ? first->m_mesh : nullptr;
    plan.m_wallsChanged = 1;
    // DropZeroLengthWalls reads the wall vectors, so they must be current before it runs.
    room->m_CalcWallVectors();
    DropZeroLengthWalls(plan, host, *room, plan.m_mapping);
    if (room->m_RemoveDegenerateWalls(&plan, plan.m_mapping)) {
        const auto lost = GetFaceEdgesWithoutWallSection(face);
        for (const auto& edge : lost) {
            // Clearing both links makes m_ReattachToWall search again, even where the old wall is
            // still alive.
            edge->m_wallSection.reset();
            edge->m_wall.reset();
            edge->m_ReattachToWall(plan);
        }
        LinkEdgesToWallSections(lost);
    }
    room->m_CalcWallVectors();
    room->m_CalcExtraWallVectors();
    room->m_UpdateWallUserSizes();
    room->m_ClearMetaDraws();
    room->m_CalcBounds();
    room->m_CalcPolygonPieces();
    room->m_PositionTitle();
    room->m_CalcMainAngle();
    for (const auto& wall : movedWalls)
        if (wall && wall->m_IsCurved())
            if (auto normal = std::dynamic_pointer_cast<CNormalWall>(wall))
                normal->m_UpdateFromNeighbours(CurveControl(0.0, 1.0), CurveControl(0.0, 1.0),
                                               plan.m_GetThicknesses());
    // The positions are all collected before the first item is moved, so no move affects where
    // another item is read.
    if (mesh)
        ApplyItemPositions(host, *mesh, CollectItemEdgePositions(face));
    if (room->m_UpdateWallSignature()) {
        host.m_AdaptRoomItemsToRoom(room);
        host.RecreateRoomNamedAreas(room, plan.m_mapping, true);
    }
}

} // namespace Tarvex::mesh
