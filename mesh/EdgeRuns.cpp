/*
 * Gathers mesh edges that continue each other in a straight line, along face rings and outline
 * loops, and works out polygons and areas of square-area groups. For an outline, the first corner
 * gives the starting index and runs are collected from there one after another; a loop that cannot
 * be covered yields nothing. A group takes its outlines from the mesh itself or from a reduced
 * copy, sums their signed areas and then corrects for rooms with typed sizes. The mesh's stored
 * outlines are read directly, so they must be up to date before the groups are rebuilt.
 */
#include "mesh/EdgeRuns.h"

#include <algorithm>
#include <cmath>

#include "core/RealGeometry.h"
#include "mesh/MeshCopy.h"
#include "mesh/MeshDirection.h"
#include "mesh/MeshGeometry.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"

namespace Tarvex::mesh {

// Rooms that fall back to 4 compare equal whatever extension they store: with no named areas,
// rooms storing 1 and 2 both count as 4, so their edges may share a run.
int32_t RunExtensionOfRoom(const CRoom& room)
{
    if (!room.m_namedAreas.empty() && room.m_namedAreas.front() && room.m_namedAreas.front()->m_roomType != 0)
        return room.m_extension;
    return 4;
}

EdgeRun CollectStraightRunFrom(const std::shared_ptr<MeshEdge>& edge)
{
    EdgeRun run;
    if (!edge)
        return run;
    run.push_back(edge);
    auto current = edge;
    // An edge without a mesh gives a limit of 0, so the run holds just that edge and no direction
    // is computed.
    const std::size_t limit = edge->m_mesh ? edge->m_mesh->m_edges.size() : 0;
    // The direction of the edge the run has reached, taken once per edge.
    double direction = limit > 0 ? MeshEdgeDirection(*current) : 0.0;
    for (std::size_t i = 0; i < limit; ++i) {
        auto next = current->m_GetNext();
        if (!next || next == edge || next == current)
            break;
        const double nextDirection = MeshEdgeDirection(*next);
        // The comparison is with the edge just before, so a gentle bend is followed: directions of
        // 0, 0.8 and 1.6 degrees end up in one run although its ends differ by more than one
        // degree.
        if (!DirectionsAgree(nextDirection, direction, kOneDegree))
            break;
        run.push_back(next);
        current = std::move(next);
        direction = nextDirection;
    }
    return run;
}

EdgeRun CollectStraightRunContaining(const std::shared_ptr<MeshEdge>& edge)
{
    if (!edge)
        return {};
    const double direction = MeshEdgeDirection(*edge);
    auto first = edge;
    const std::size_t limit = (edge->m_mesh ? edge->m_mesh->m_edges.size() : 0) + 1;
    for (std::size_t i = 0; i < limit; ++i) {
        auto face = first->m_GetFace();
        auto previous = face ? face->m_FindEdgeEndingAtVertex(first->m_start) : nullptr;
        // The way back compares with the given edge's own direction, unlike the forward walk: from
        // an edge at 1.6 degrees, one at 0.8 is accepted but one at 0 before it ends the search.
        // The start can therefore depend on which edge was asked for.
        if (!previous || previous == edge || !DirectionsAgree(MeshEdgeDirection(*previous), direction, kOneDegree))
            break;
        first = previous;
    }
    return CollectStraightRunFrom(first);
}

std::size_t FindGroupContaining(const std::vector<EdgeRun>& groups, const MeshEdge* object)
{
    for (std::size_t i = 0; i < groups.size(); ++i)
        for (const auto& link : groups[i])
            if (auto locked = link.lock(); locked && locked.get() == object)
                return i;
    // This is also the index of the first group, so a caller that must tell a miss from a hit
    // there has to look into that group itself.
    return 0;
}

int FindFirstCornerOfOutline(const std::vector<std::shared_ptr<MeshEdge>>& edges)
{
    const int n = static_cast<int>(edges.size());
    if (n < 2)
        return -1;
    // The joint between the last edge and edge 0 is not tested, so a corner found lies between 1
    // and n - 1. With edges 0 and 1 on one side and edge 2 turning, the result is 2.
    for (int i = 1; i < n; ++i)
        if (!DirectionsAgree(MeshEdgeDirection(*edges[i]), MeshEdgeDirection(*edges[i - 1]), kOneDegree))
            return i;
    return -1;
}

namespace {

struct RoomKey {
    int32_t extension = 0;
    int32_t inRoof = 0;
    bool operator==(const RoomKey&) const = default;
};

// The key of the room of the edge's wall; false when the wall or its room is
// gone.
bool KeyOfEdge(const MeshEdge& edge, RoomKey& key)
{
    auto wall = edge.m_wall.lock();
    auto room = wall ? wall->m_GetRoom() : nullptr;
    if (!room)
        return false;
    key = {RunExtensionOfRoom(*room), room->m_isRoomInRoof};
    return true;
}

} // namespace

EdgeRun CollectStraightRunOfOutline(const std::vector<std::shared_ptr<MeshEdge>>& edges, int start)
{
    const int n = static_cast<int>(edges.size());
    if (n < 2 || start < 0)
        return {};
    const auto& first = edges[start % n];
    RoomKey key;
    if (!KeyOfEdge(*first, key))
        return {};
    const double direction = MeshEdgeDirection(*first);
    EdgeRun run{first};
    for (int v = 1; v < n; ++v) {
        const auto& edge = edges[(start + v) % n];
        // A missing wall voids the whole result, even on an edge that would merely have ended the
        // run. An edge whose wall has no room just ends the run here, but then fails as the start
        // of the next one.
        if (!edge->m_wall.lock())
            return {};
        RoomKey other;
        // Directions are compared with the first edge's, so this run cannot drift by small steps
        // as one along a face ring can.
        if (DirectionsAgree(MeshEdgeDirection(*edge), direction, kOneDegree) && KeyOfEdge(*edge, other)
            && other == key) {
            run.push_back(edge);
            continue;
        }
        return run;
    }
    return {};
}

std::vector<EdgeRun> SplitOutlineIntoStraightRuns(const std::vector<std::shared_ptr<MeshEdge>>& edges)
{
    const int n = static_cast<int>(edges.size());
    // Starting at a corner keeps a side that passes index 0 in one piece: for five edges with 4
    // and 0 on the same side and equal room keys, the first corner is 1 and the runs are {1}, {2},
    // {3} and {4, 0}.
    int a = FindFirstCornerOfOutline(edges);
    if (a < 0)
        return {};
    std::vector<EdgeRun> runs;
    int covered = 0;
    while (covered < n) {
        EdgeRun run = CollectStraightRunOfOutline(edges, a % n);
        if (run.empty())
            return {};
        a += static_cast<int>(run.size());
        covered += static_cast<int>(run.size());
        runs.push_back(std::move(run));
    }
    return runs;
}

std::vector<CRealPoint> GetInnerCornersOfEdgeLoop(const std::vector<std::shared_ptr<MeshEdge>>& edges,
                                                  StandardThicknesses thicknesses)
{
    std::vector<CRealLine> lines;
    for (const auto& edge : edges)
        lines.push_back(edge->m_GetOffsetLine(thicknesses));
    std::vector<CRealPoint> corners;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        CRealPoint crossing;
        // Two lines without a crossing add no corner, so the result may have fewer points than the
        // loop has edges.
        if (lines[i].m_Intersect(lines[(i + 1) % lines.size()], crossing))
            corners.push_back(crossing);
    }
    return corners;
}

std::unique_ptr<Mesh> CopyMeshForSquareAreaGroup(const Mesh& mesh, int32_t group)
{
    MeshCopy copy = CopyMesh(mesh);
    if (!copy.m_mesh)
        return nullptr;
    // The faces are noted first and taken out afterwards, so that the face list is not changed
    // while it is walked. A face without a room counts as outside.
    std::vector<std::weak_ptr<MeshFace>> outside;
    for (const auto& face : copy.m_mesh->m_faces) {
        auto room = face->m_room.lock();
        if (!room || room->m_squareAreaGroup != group)
            outside.push_back(face);
    }
    // One recalculation after all removals gives what a recalculation after
    // each removal ends with: the geometry depends only on what is left.
    bool recalculate = false;
    // The call stands left of the || so that it runs for each face; the other way round, the first
    // true would skip the remaining removals.
    for (const auto& face : outside)
        if (auto locked = face.lock())
            recalculate = copy.m_mesh->m_TakeOutFace(locked.get()) || recalculate;
    if (recalculate)
        copy.m_mesh->m_CalculateGeometry(copy.m_mesh->m_GetThicknesses());
    copy.m_mesh->m_CalculateOutlines();
    return std::move(copy.m_mesh);
}

SquareAreaGroupOutline Mesh::m_CalculateSquareAreaGroup(int32_t group) const
{
    SquareAreaGroupOutline result;
    const StandardThicknesses thicknesses = m_GetThicknesses();
    // When every face's room is in the group (a floor without groups), the
    // copy would take out nothing and find the outlines this mesh already
    // has: they are read here instead of copying the whole floor.
    const bool wholeMesh = std::all_of(m_faces.begin(), m_faces.end(), [group](const auto& face) {
        const auto room = face->m_room.lock();
        return room && room->m_squareAreaGroup == group;
    });
    std::unique_ptr<Mesh> copied;
    if (!wholeMesh) {
        copied = CopyMeshForSquareAreaGroup(*this, group);
        if (!copied)
            return result;
    }
    const Mesh* copy = copied ? copied.get() : this;
    double area = 0.0;
    for (const auto& outline : copy->m_outlines) {
        result.m_polygons.push_back(outline.m_outerCorners);
        double d = GetRealPolygonSignedArea(outline.m_outerCorners);
        for (const auto& loop : outline.m_holeEdgeLoops) {
            std::vector<CRealPoint> inner = GetInnerCornersOfEdgeLoop(loop, thicknesses);
            const double holeArea = GetRealPolygonSignedArea(inner);
            result.m_polygons.push_back(std::move(inner));
            // A hole loop with a negative signed area reduces the sum: an outer area of 100 and a
            // hole of -20 give 80. A loop measuring +20 is still listed as a polygon but leaves
            // the area at 100.
            if (holeArea < 0.01)
                d += holeArea;
        }
        area += d;
    }
    for (const auto& face : copy->m_faces) {
        auto room = face->m_room.lock();
        if (!room)
            continue;
        const bool typed = std::any_of(room->m_walls.begin(), room->m_walls.end(), [](const auto& wall) {
            return wall && wall->m_userSize > 0 && wall->m_deducedSize == 0;
        });
        if (!typed)
            continue;
        const auto edges = face->m_GetEdges();
        const bool skewed = std::any_of(edges.begin(), edges.end(), [](const auto& edge) {
            const CRealPoint v = edge->m_GetVector();
            return std::fabs(v.m_x) >= kMeshEpsilon && std::fabs(v.m_y) >= kMeshEpsilon;
        });
        // One slanted edge, with both x and y parts at or above the epsilon, leaves the room at
        // its drawn area.
        if (skewed)
            continue;
        const double drawn = GetRealPolygonSignedArea(GetInnerCornersOfEdgeLoop(edges, thicknesses));
        // The drawn area is already part of the sum, so only the difference is added: 20 typed
        // against 19.5 drawn raises the area by 0.5. The polygons stay as drawn.
        area += static_cast<double>(room->m_GetTypedSizeArea()) - drawn;
    }
    result.m_area = area;
    return result;
}

void Mesh::m_RebuildSquareAreaGroupOutlines()
{
    m_squareAreaGroups.clear();
    if (m_outlines.empty())
        return;
    // Group 1 is calculated even without a floor; if the floor lists it too, the loop below
    // calculates it again and overwrites the entry.
    m_squareAreaGroups[1] = m_CalculateSquareAreaGroup(1);
    if (!m_floor)
        return;
    for (int32_t group : m_floor->m_GetSquareAreaGroupNumbers())
        m_squareAreaGroups[group] = m_CalculateSquareAreaGroup(group);
}

} // namespace Tarvex::mesh
