#include "mesh/RoomWallsFromFace.h"

#include <algorithm>
#include <cmath>

#include "core/CMLine.h"
#include "mesh/RingPredecessors.h"
#include "mesh/WallMatching.h"
#include "model/CFloor.h"
#include "model/CMeasureLine.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/Measures.h"
#include "model/ModelGeometry.h"
#include "model/items/CRoomItem.h"

namespace Tarvex::mesh {

namespace {

// Perpendicular distance from a wall line within which a run's edge keeps
// that wall.
constexpr int32_t kRunWallDistance = 10;

std::shared_ptr<CWall> WallOf(const std::shared_ptr<MeshEdge>& edge) { return edge ? edge->m_wall.lock() : nullptr; }

void GiveWall(MeshEdge& edge, const std::shared_ptr<CWall>& wall)
{
    edge.m_wall = wall;
    edge.m_wallSection.reset();
}

int32_t PositionOn(const CWall& wall, const CRealPoint& point)
{
    return wall.m_GetLine().m_DistanceAlong(RoundToPlanPoint(point));
}

// The nearest standing wall before or after the given one: one that keeps
// sections, so that an edge of the face carries it.
std::shared_ptr<CWall> StandingNeighbour(const CWall& wall, bool before)
{
    auto other = before ? wall.m_previous.lock() : wall.m_next.lock();
    for (std::size_t guard = 0; other && other.get() != &wall && guard < 1000; ++guard) {
        if (!other->m_sections.empty())
            return other;
        other = before ? other->m_previous.lock() : other->m_next.lock();
    }
    return nullptr;
}

// The standing neighbour (before or after the wall) whose edge runs nearest
// to the point; none when no edge of the face carries either.
std::shared_ptr<CWall> NearestNeighbourSide(const std::shared_ptr<CWall> (&neighbours)[2],
                                            const std::vector<std::shared_ptr<MeshEdge>>& edges, const CMPoint& at)
{
    std::shared_ptr<CWall> nearest;
    double distance = 0.0;
    for (const auto& edge : edges) {
        auto carried = edge->m_wall.lock();
        if (!carried || (carried != neighbours[0] && carried != neighbours[1]))
            continue;
        const CMPoint start = RoundToPlanPoint(edge->m_GetStartPoint());
        const double away
            = model_geometry::DistanceToSegment(CMLine(start, RoundToPlanPoint(edge->m_GetEndPoint()) - start), at);
        if (!nearest || away < distance) {
            nearest = carried;
            distance = away;
        }
    }
    return nearest;
}

// The items held by a wall that no side of the face holds any more move to
// the neighbouring wall whose edge runs nearest to them (the side the wall
// was joined into), at the same place along it, instead of going with the
// wall; so do the measure points of the room's areas attached to it, by the
// point they measure. A wall whose side was joined into the side of the wall
// after it has no length left by then (that wall now starts where it
// started): its items keep their distance from that start, along the side
// that took its place.
void MoveItemsToNeighbourSides(CRoom& room, const CWall& wall, const std::vector<std::shared_ptr<MeshEdge>>& edges)
{
    const std::shared_ptr<CWall> neighbours[] = {StandingNeighbour(wall, true), StandingNeighbour(wall, false)};
    CRealPoint direction(wall.m_vector.m_x, wall.m_vector.m_y);
    if (direction.m_Length() <= 0.0 && neighbours[1] && neighbours[1]->m_start == wall.m_start)
        direction = CRealPoint(neighbours[1]->m_vector.m_x, neighbours[1]->m_vector.m_y);
    const double length = direction.m_Length();
    if (length > 0.0)
        for (const auto& item : room.m_items) {
            if (!item || item->m_wall.lock().get() != &wall)
                continue;
            const double along = item->m_onSide / length;
            const CMPoint at = RoundToPlanPoint(
                CRealPoint(wall.m_start.m_x + direction.m_x * along, wall.m_start.m_y + direction.m_y * along));
            auto nearest = NearestNeighbourSide(neighbours, edges, at);
            if (!nearest)
                continue;
            item->m_onSide = std::max(0, nearest->m_GetLine().m_DistanceAlong(at));
            item->m_wall = nearest;
            item->m_ClearCachedDrawing();
        }
    for (const auto& area : room.m_namedAreas)
        for (const Measures* measures : {area->m_mainMeasures.get(), area->m_plusMeasures.get()}) {
            if (!measures)
                continue;
            for (const CMeasureLine* line : {measures->m_lines.m_width.get(), measures->m_lines.m_length.get()})
                for (CMeasurePoint* point : {line ? line->m_from.get() : nullptr, line ? line->m_to.get() : nullptr})
                    if (point && point->m_wall.lock().get() == &wall)
                        if (auto nearest = NearestNeighbourSide(neighbours, edges, point->m_measurePoint))
                            point->m_wall = nearest;
        }
}

} // namespace

std::vector<LockedEdgeRun> LockedEdgeRuns(const MeshFace& face)
{
    std::vector<LockedEdgeRun> runs;
    for (const auto& weakRun : face.m_GetEdgeRuns()) {
        LockedEdgeRun run;
        for (const auto& weak : weakRun)
            if (auto edge = weak.lock())
                run.push_back(edge);
        if (!run.empty())
            runs.push_back(std::move(run));
    }
    return runs;
}

void AssignRunWall(const LockedEdgeRun& run, StandardThicknesses thicknesses)
{
    if (run.size() < 2)
        return;
    std::shared_ptr<CWall> wall;
    for (const auto& edge : run)
        if ((wall = WallOf(edge)))
            break;
    if (!wall)
        return;
    const bool single = std::all_of(run.begin(), run.end(), [&](const auto& edge) {
        auto own = WallOf(edge);
        return !own || own == wall;
    });
    if (single) {
        for (const auto& edge : run)
            if (!WallOf(edge))
                GiveWall(*edge, wall);
        return;
    }
    std::shared_ptr<MeshEdge> candidate;
    for (const auto& edge : run) {
        auto own = WallOf(edge);
        if (!own)
            continue;
        const CRealLine offsetLine = edge->m_GetOffsetLine(thicknesses);
        const CRealPoint middle = offsetLine.m_origin + offsetLine.m_direction * 0.5;
        if (own->m_GetLine().m_DistanceToPoint(RoundToPlanPoint(middle)) < kRunWallDistance) {
            candidate = edge;
            break;
        }
    }
    if (candidate) {
        auto chosen = WallOf(candidate);
        for (const auto& edge : run)
            if (edge != candidate)
                GiveWall(*edge, chosen);
        return;
    }
    auto first = WallOf(run.front());
    for (std::size_t i = 1; i < run.size(); ++i)
        GiveWall(*run[i], first);
}

void InsertWallForRun(MeshEdge& edge, CQVRData& plan)
{
    auto face = edge.m_GetFace();
    auto room = face ? face->m_room.lock() : nullptr;
    auto next = edge.m_GetNext();
    auto anchor = edge.m_wall.lock();
    if (!room || !next || !anchor)
        return;
    const StandardThicknesses thicknesses = plan.m_GetThicknesses();
    auto wall = room->m_InsertWallAfter(anchor, plan.m_services.itemFactory,
                                        RoundToPlanPoint(next->m_GetInnerStartCorner(thicknesses)));
    if (!wall)
        return;
    next->m_wall = wall;
    auto following = wall->m_next.lock();
    const CMPoint vector = following ? following->m_start - wall->m_start : CMPoint();
    const int32_t length = CMLine(wall->m_start, vector).m_Length();
    wall->m_sections.push_back(wall->m_CreateSection(wall, nullptr, 0, length));
    next->m_wallSection = wall->m_sections.back();
}

void MatchRunsToRoomWalls(const std::vector<LockedEdgeRun>& runs, CQVRData& plan, StandardThicknesses thicknesses)
{
    std::vector<std::size_t> withoutWall;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        AssignRunWall(runs[i], thicknesses);
        if (!WallOf(runs[i].front()))
            withoutWall.push_back(i);
    }
    // A wall carried by two runs stays with the later one. Runs without a
    // wall are in the list already: two of them carry no wall in common.
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
        auto wall = WallOf(runs[i].front());
        if (!wall)
            continue;
        const bool later = std::any_of(runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, runs.end(),
                                       [&](const LockedEdgeRun& run) { return WallOf(run.front()) == wall; });
        if (!later)
            continue;
        for (const auto& edge : runs[i]) {
            edge->m_wall.reset();
            edge->m_wallSection.reset();
        }
        withoutWall.push_back(i);
    }
    std::vector<bool> handled(withoutWall.size(), false);
    const std::size_t passLimit = withoutWall.size() * withoutWall.size() + 1;
    for (std::size_t pass = 0; pass < passLimit; ++pass) {
        bool any = false;
        for (std::size_t k = 0; k < withoutWall.size(); ++k) {
            if (handled[k])
                continue;
            const LockedEdgeRun& run = runs[withoutWall[k]];
            const LockedEdgeRun* before = nullptr;
            for (const LockedEdgeRun& other : runs)
                if (other.back()->m_GetNext() == run.front() && WallOf(other.back())) {
                    before = &other;
                    break;
                }
            if (!before)
                continue;
            auto following = WallOf(before->back())->m_next.lock();
            const bool used = following && std::any_of(runs.begin(), runs.end(), [&](const LockedEdgeRun& other) {
                return WallOf(other.front()) == following;
            });
            if (!used && following) {
                for (const auto& edge : run)
                    GiveWall(*edge, following);
            } else {
                InsertWallForRun(*before->back(), plan);
            }
            handled[k] = true;
            any = true;
        }
        if (!any)
            break;
    }
}

void PlaceWallsAtRunCorners(const std::vector<LockedEdgeRun>& runs, StandardThicknesses thicknesses)
{
    // Moving walls leaves the rings as they are.
    RingPredecessors before;
    for (const LockedEdgeRun& run : runs)
        if (auto wall = WallOf(run.front())) {
            const MeshEdge& first = *run.front();
            const CMPoint corner
                = RoundToPlanPoint(first.m_GetInnerStartCornerAfter(before.m_Before(first).get(), thicknesses));
            if (!(corner == wall->m_start))
                wall->m_start = corner;
        }
    if (runs.empty())
        return;
    auto face = runs.front().front()->m_GetFace();
    if (auto room = face ? face->m_room.lock() : nullptr)
        room->m_CalcWallVectors();
}

int32_t CustomThicknessFromOffsets(const MeshEdge& edge, StandardThicknesses thicknesses)
{
    int32_t thickness = 0;
    if (edge.m_GetOpposite()) {
        if (std::fabs(edge.m_innerOffset) > kMeshEpsilon)
            thickness = static_cast<int32_t>(std::lround(2.0 * edge.m_innerOffset));
    } else if (std::fabs(edge.m_outerOffset) > kMeshEpsilon) {
        thickness = static_cast<int32_t>(std::lround(edge.m_outerOffset + thicknesses.internal * 0.5));
    }
    // The external thickness gives the edge the standard offsets, which read
    // back as no custom thickness: it is none from the start.
    return thickness == thicknesses.external ? 0 : thickness;
}

void RebuildSectionsFromRuns(const std::vector<LockedEdgeRun>& runs, StandardThicknesses thicknesses)
{
    for (const LockedEdgeRun& run : runs) {
        auto wall = WallOf(run.front());
        if (!wall)
            continue;
        const std::size_t n = run.size();
        while (wall->m_sections.size() > n)
            wall->m_sections.pop_back();
        while (wall->m_sections.size() < n)
            if (auto normal = std::dynamic_pointer_cast<CNormalWall>(wall))
                wall->m_sections.push_back(normal->m_CreateSection(wall, nullptr, 0, 0));
            else
                return;
        for (std::size_t i = 0; i < n; ++i) {
            const auto& section = wall->m_sections[i];
            run[i]->m_wallSection = section;
            if (i == 0)
                section->m_start = 0;
            if (i + 1 == n) {
                section->m_end = wall->m_GetRealSize();
            } else {
                const int32_t position = PositionOn(*wall, run[i]->m_GetEndPoint());
                section->m_end = position;
                wall->m_sections[i + 1]->m_start = position;
            }
        }
        for (const auto& edge : run) {
            auto section = edge->m_wallSection.lock();
            section->m_otherWall.reset();
            section->m_SetCustomThickness(CustomThicknessFromOffsets(*edge, thicknesses));
        }
    }
}

bool RebuildRoomWallsFromFace(CQVRData& plan, MeshFace& face)
{
    return RebuildRoomWallsFromRuns(plan, face.m_GetEdges(), LockedEdgeRuns(face));
}

bool RebuildRoomWallsFromRuns(CQVRData& plan, const std::vector<std::shared_ptr<MeshEdge>>& ring,
                              const std::vector<LockedEdgeRun>& runs)
{
    const StandardThicknesses thicknesses = plan.m_GetThicknesses();
    std::vector<std::shared_ptr<CWallSection>> sections;
    for (const auto& edge : ring)
        sections.push_back(edge->m_wallSection.lock());
    MatchRunsToRoomWalls(runs, plan, thicknesses);
    PlaceWallsAtRunCorners(runs, thicknesses);
    RebuildSectionsFromRuns(runs, thicknesses);
    // The ring is as it was: only the edges' walls and sections change.
    for (std::size_t i = 0; i < ring.size(); ++i)
        if (ring[i]->m_wallSection.lock() != sections[i])
            return true;
    return false;
}

bool RemoveWallSectionsWithoutEdges(CRoom& room, const std::vector<std::shared_ptr<MeshEdge>>& edges)
{
    auto linked = [&](const std::shared_ptr<CWallSection>& section) {
        return std::any_of(edges.begin(), edges.end(),
                           [&](const auto& edge) { return edge->m_wallSection.lock() == section; });
    };
    bool removedSection = false;
    for (const auto& wall : room.m_walls) {
        auto& list = wall->m_sections;
        const auto end = std::remove_if(list.begin(), list.end(), [&](const auto& s) { return !linked(s); });
        if (end != list.end()) {
            list.erase(end, list.end());
            removedSection = true;
        }
    }
    // A wall stored without sections that no edge carries stands for no side
    // of the face either: it goes now, as it would once the room's
    // recalculation had given it a section no edge links.
    auto carried = [&](const std::shared_ptr<CNormalWall>& wall) {
        return std::any_of(edges.begin(), edges.end(), [&](const auto& edge) { return edge->m_wall.lock() == wall; });
    };
    const bool bareWall = std::any_of(room.m_walls.begin(), room.m_walls.end(), [&](const auto& wall) {
        return wall->m_sections.empty() && !carried(wall);
    });
    if (!removedSection && !bareWall)
        return false;
    bool removedWall = false;
    const auto walls = room.m_walls;
    for (const auto& wall : walls) {
        if (!wall->m_sections.empty() || (!removedSection && carried(wall)))
            continue;
        MoveItemsToNeighbourSides(room, *wall, edges);
        wall->m_RelinkItems();
        removedWall = room.m_RemoveWallWithItems(wall) || removedWall;
    }
    if (removedWall)
        room.m_RemoveEdgesWithoutWall();
    return removedSection || removedWall;
}

} // namespace Tarvex::mesh
