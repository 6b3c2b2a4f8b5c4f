#include "mesh/FloorMeshBuild.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <iostream>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <utility>

#include "core/IntegerGeometry.h"
#include "drawing/CQVRMapping.h"
#include "mesh/FaceShapeUpdate.h"
#include "mesh/MeshSearchIndex.h"
#include "mesh/WallMatching.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/PlanHost.h"

namespace Tarvex::mesh {

namespace {

constexpr double kMachineEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kSnapToPreviousDistance = 5.0;
constexpr double kAlignDistance = 50.0;

bool Contains(const std::vector<std::shared_ptr<CRoom>>& rooms, const CRoom* room)
{
    return room && std::any_of(rooms.begin(), rooms.end(), [room](const auto& r) { return r.get() == room; });
}

// The wall's line moved to the side of its perpendicular (dy, -dx) by half
// the thickness.
CMLine MovedWallLine(const CWall& wall, int32_t thickness)
{
    auto clamped = [](int32_t value) {
        return value == std::numeric_limits<int32_t>::min() ? CMPoint::s_overflowValue : value;
    };
    CMPoint perpendicular(clamped(wall.m_vector.m_y), clamped(-wall.m_vector.m_x));
    SetVectorLength(perpendicular, thickness / 2);
    return CMLine(wall.m_start + perpendicular, wall.m_vector);
}

CRealPoint ToReal(const CMPoint& point) { return CRealPoint(point.m_x, point.m_y); }

std::vector<CRealPoint> CornersOfLines(const std::vector<MeshWallLine>& lines)
{
    std::vector<CRealPoint> corners;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const MeshWallLine& previous = lines[(i + lines.size() - 1) % lines.size()];
        const MeshWallLine& current = lines[i];
        const CMPoint& a = previous.m_line.m_direction;
        const CMPoint& b = current.m_line.m_direction;
        if ((IsSameDirection(a, b) || IsOppositeDirection(a, b))
            && std::fabs(previous.m_offset - current.m_offset) <= kMachineEpsilon)
            continue;
        corners.push_back(ToReal(previous.m_line.m_Intersect(current.m_line)));
    }
    return corners;
}

// Line crossings are held just inside one million units; a corner there
// stands for one further out, so the room cannot be meshed where it is (its
// walls would be moved onto the held corner).
bool IsBeyondCrossingRange(const CRealPoint& corner)
{
    return std::fabs(corner.m_x) >= CMLine::s_farValue || std::fabs(corner.m_y) >= CMLine::s_farValue;
}

// The corners of the room's face through its wall lines; empty when a wall
// yields no line, no corner is found or a corner lies beyond the crossing
// range (the mesh is then left as it is).
std::vector<CRealPoint> RoomFaceCorners(const CRoom& room, const std::vector<std::shared_ptr<CRoom>>& added,
                                        StandardThicknesses thicknesses)
{
    std::vector<MeshWallLine> lines;
    for (const auto& wall : room.m_walls) {
        MeshWallLine line = MeshConversion::GetLineForWallInExistingRoom(*wall, added, thicknesses.internal);
        if (line.m_offset > 0)
            lines.push_back(line);
    }
    if (lines.empty() || lines.size() < room.m_walls.size())
        return {};
    std::vector<CRealPoint> corners = CornersOfLines(lines);
    if (std::any_of(corners.begin(), corners.end(), IsBeyondCrossingRange))
        return {};
    return corners;
}

void Log(const CFloor& floor, const std::string& line)
{
    if (floor.m_plan && floor.m_plan->m_services.host)
        floor.m_plan->m_services.host->m_AddToLog(line + "\r\n");
}

// The coordinate alignment as a walk over every pair of vertices.
std::vector<MeshVertex*> AlignVertexCoordinatesPairwise(Mesh& mesh)
{
    auto& vertices = mesh.m_vertices;
    std::vector<MeshVertex*> moved;
    auto countNear = [&](double value, double CRealPoint::*axis) {
        return std::count_if(vertices.begin(), vertices.end(),
                             [&](const auto& v) { return std::fabs(v->m_point.*axis - value) < kMeshEpsilon; });
    };
    auto moveAll = [&](double from, double to, double CRealPoint::*axis) {
        for (const auto& v : vertices)
            if (std::fabs(v->m_point.*axis - from) < kMeshEpsilon) {
                v->m_point.*axis = to;
                moved.push_back(v.get());
            }
    };
    auto alignAxis = [&](MeshVertex* p, MeshVertex* q, double CRealPoint::*axis, bool guardFirst) {
        const double a = p->m_point.*axis;
        const double b = q->m_point.*axis;
        const double difference = std::fabs(a - b);
        if (!(difference > kMachineEpsilon && difference < kAlignDistance))
            return;
        const auto i = countNear(a, axis);
        const auto j = countNear(b, axis);
        if (i == 1) {
            if (!guardFirst || mesh.m_HasAxisAlignedEdgeAt(p)) {
                p->m_point.*axis = b;
                moved.push_back(p);
            }
        } else if (j == 1) {
            if (guardFirst || mesh.m_HasAxisAlignedEdgeAt(q)) {
                q->m_point.*axis = a;
                moved.push_back(q);
            }
        } else if (i > j) {
            moveAll(b, a, axis);
        } else {
            moveAll(a, b, axis);
        }
    };
    for (std::size_t pi = 0; pi < vertices.size(); ++pi)
        for (std::size_t qi = pi + 1; qi < vertices.size(); ++qi) {
            MeshVertex* p = vertices[pi].get();
            MeshVertex* q = vertices[qi].get();
            alignAxis(p, q, &CRealPoint::m_x, true);
            alignAxis(p, q, &CRealPoint::m_y, false);
        }
    return moved;
}

// Each vertex takes the position of the first vertex of the previous mesh's
// list within the snap distance, looked up in a grid of the previous
// vertices (cells as wide as the distance, so that the nine around a vertex
// hold every candidate).
void SnapToPreviousVertices(Mesh& mesh, const Mesh& previous)
{
    constexpr double kCell = kSnapToPreviousDistance;
    auto cellOf = [](double value, int64_t& cell) {
        const double scaled = std::floor(value / kCell);
        if (!(std::fabs(scaled) < 1e15))
            return false;
        cell = static_cast<int64_t>(scaled);
        return true;
    };
    std::map<std::pair<int64_t, int64_t>, std::vector<std::size_t>> grid;
    std::vector<std::size_t> unplaced;
    for (std::size_t i = 0; i < previous.m_vertices.size(); ++i) {
        const CRealPoint& p = previous.m_vertices[i]->m_point;
        int64_t x = 0, y = 0;
        if (cellOf(p.m_x, x) && cellOf(p.m_y, y))
            grid[{x, y}].push_back(i);
        else
            unplaced.push_back(i);
    }
    for (const auto& vertex : mesh.m_vertices) {
        std::size_t first = previous.m_vertices.size();
        auto consider = [&](std::size_t i) {
            if (i < first && (previous.m_vertices[i]->m_point - vertex->m_point).m_Length() < kSnapToPreviousDistance)
                first = i;
        };
        int64_t x = 0, y = 0;
        if (cellOf(vertex->m_point.m_x, x) && cellOf(vertex->m_point.m_y, y)) {
            for (int64_t dx = -1; dx <= 1; ++dx)
                for (int64_t dy = -1; dy <= 1; ++dy)
                    if (auto cell = grid.find({x + dx, y + dy}); cell != grid.end())
                        for (std::size_t i : cell->second)
                            consider(i);
            for (std::size_t i : unplaced)
                consider(i);
        } else {
            for (std::size_t i = 0; i < previous.m_vertices.size(); ++i)
                consider(i);
        }
        if (first < previous.m_vertices.size())
            vertex->m_point = previous.m_vertices[first]->m_point;
    }
}

// One pass of the build over the rooms that are not left out.
// What a pass of the build may change on the floor's rooms, as numbers:
// each wall (object, position) and each of its sections (object, span,
// thickness, type, the links the matching sets).
std::vector<uint64_t> FloorWallState(const CFloor& floor)
{
    // Made to measure: the state is held beside the whole floor and the
    // mesh being built (on opening a plan, at the open's peak of memory).
    std::size_t count = 0;
    for (const auto& room : floor.m_rooms) {
        count += 1;
        for (const auto& wall : room->m_walls)
            count += 6 + 14 * wall->m_sections.size();
    }
    std::vector<uint64_t> state;
    state.reserve(count);
    auto add = [&state](auto value) { state.push_back(static_cast<uint64_t>(value)); };
    auto addObject = [&state](const void* object) { state.push_back(reinterpret_cast<uintptr_t>(object)); };
    auto addPoint = [&](const CMPoint& point) {
        add(point.m_x);
        add(point.m_y);
    };
    for (const auto& room : floor.m_rooms) {
        addObject(room.get());
        for (const auto& wall : room->m_walls) {
            addObject(wall.get());
            addPoint(wall->m_start);
            addPoint(wall->m_vector);
            add(wall->m_sections.size());
            for (const auto& section : wall->m_sections) {
                addObject(section.get());
                addObject(section->m_wall.lock().get());
                add(section->m_index);
                add(section->m_start);
                add(section->m_end);
                add(section->m_customThickness);
                add(section->m_wallType);
                add(section->m_outside);
                addObject(section->m_otherWall.lock().get());
                addObject(section->m_opposite.lock().get());
                addPoint(section->m_line.m_origin);
                addPoint(section->m_line.m_direction);
            }
        }
    }
    return state;
}

// Rooms whose wall lines gave no face, so that the mesh was left as it was,
// are noted in `lineless` when given; `moved` tells whether the alignment
// moved a vertex (and so the walls).
std::shared_ptr<Mesh> BuildOnce(CFloor& floor, StandardThicknesses thicknesses, const std::set<const CRoom*>& leftOut,
                                bool indexed, std::unordered_set<const CRoom*>* lineless, bool& moved)
{
    auto mesh = std::make_shared<Mesh>(&floor);
    {
        // The faces are added with the edge index; the mesh leaves the build
        // without it, so that later edits need not keep it. It is kept aside
        // for the mesh's first indexed edit, which refreshes it.
        if (indexed)
            mesh->m_searchIndex = std::make_shared<MeshSearchIndex>(*mesh);
        struct DropIndex {
            Mesh& mesh;
            ~DropIndex() { MeshSearchIndex::KeepAside(mesh, std::exchange(mesh.m_searchIndex, nullptr)); }
        } drop{*mesh};
        for (const auto& group : indexed ? GroupConnectedRooms(floor) : GroupConnectedRoomsWalkingQueue(floor)) {
            std::vector<std::shared_ptr<CRoom>> added;
            for (const auto& room : group) {
                if (leftOut.count(room.get()) == 0) {
                    const std::vector<CRealPoint> corners = RoomFaceCorners(*room, added, thicknesses);
                    if (!corners.empty())
                        mesh->m_AddFaceForRoom(room, corners);
                    else if (lineless)
                        lineless->insert(room.get());
                }
                added.push_back(room);
            }
        }
    }
    // Vertices that come within a few units of the previous mesh's vertices
    // take their positions, so that a rebuild does not move the plan.
    if (floor.m_mesh && floor.m_mesh.get() != mesh.get()) {
        if (indexed) {
            SnapToPreviousVertices(*mesh, *floor.m_mesh);
        } else {
            for (const auto& vertex : mesh->m_vertices)
                for (const auto& old : floor.m_mesh->m_vertices)
                    if ((old->m_point - vertex->m_point).m_Length() < kSnapToPreviousDistance) {
                        vertex->m_point = old->m_point;
                        break;
                    }
        }
    }
    const std::vector<std::shared_ptr<MeshEdge>> edges = mesh->m_edges;
    MatchWallSectionsToEdgeRuns(edges);
    mesh->m_FindUnmatchedEdges(edges, thicknesses);
    moved = false;
    for (std::size_t pass = 0; pass <= mesh->m_vertices.size(); ++pass) {
        if ((indexed ? mesh->m_AlignVertexCoordinates() : AlignVertexCoordinatesPairwise(*mesh)).empty())
            break;
        moved = true;
    }
    mesh->m_CalculateGeometry(thicknesses);
    if (moved) {
        UpdateWallAndSectionLocations(edges);
        LinkEdgesToWallSections(edges);
        const CQVRMapping mapping;
        for (const auto& room : floor.m_rooms)
            room->m_Recalculate(floor.m_plan, mapping);
    }
    return mesh;
}

} // namespace

std::pair<StandardThicknesses, bool> UsableThicknesses(StandardThicknesses thicknesses)
{
    const StandardThicknesses defaults{};
    bool replaced = false;
    if (thicknesses.internal <= 0) {
        thicknesses.internal = defaults.internal;
        replaced = true;
    }
    if (thicknesses.external <= 0) {
        thicknesses.external = defaults.external;
        replaced = true;
    }
    return {thicknesses, replaced};
}

std::pair<int32_t, bool> GetWallMeshThickness(const CWall& wall, int32_t internalThickness)
{
    if (wall.m_sections.empty())
        return {internalThickness, false};
    bool custom = false;
    int32_t thickness = 0;
    bool first = true;
    for (const auto& section : wall.m_sections) {
        int32_t value = internalThickness;
        if (auto opposite = section->m_GetOppositeSection(); opposite && opposite->m_customThickness > 0) {
            value = opposite->m_customThickness;
            custom = true;
        }
        thickness = first ? value : std::min(thickness, value);
        first = false;
    }
    return {thickness, custom};
}

std::vector<std::vector<std::shared_ptr<CRoom>>> GroupConnectedRooms(const CFloor& floor)
{
    // The queue of the rooms not yet grouped, as flags on the room list; a
    // room's places in the list (a room listed twice has two) are taken in
    // list order, as a search of the queue from its front finds them.
    const auto& rooms = floor.m_rooms;
    std::vector<bool> taken(rooms.size(), false);
    struct Places {
        std::vector<std::size_t> m_at;
        std::size_t m_next = 0;
    };
    std::unordered_map<const CRoom*, Places> places;
    places.reserve(rooms.size());
    for (std::size_t i = 0; i < rooms.size(); ++i)
        places[rooms[i].get()].m_at.push_back(i);
    std::size_t remaining = rooms.size();
    auto takeFromQueue = [&](const CRoom* room) {
        auto found = places.find(room);
        if (found == places.end())
            return false;
        Places& place = found->second;
        while (place.m_next < place.m_at.size() && taken[place.m_at[place.m_next]])
            ++place.m_next;
        if (place.m_next == place.m_at.size())
            return false;
        taken[place.m_at[place.m_next++]] = true;
        --remaining;
        return true;
    };
    std::vector<std::vector<std::shared_ptr<CRoom>>> groups;
    // Depth first, as a room's neighbours are met along its walls: each
    // visit goes on from the wall and section where it met its last
    // neighbour.
    struct Visit {
        const CRoom* m_room;
        std::size_t m_wall = 0;
        std::size_t m_section = 0;
    };
    std::vector<Visit> visits;
    for (std::size_t front = 0; remaining > 0; ++front) {
        if (taken[front])
            continue;
        taken[front] = true;
        --remaining;
        groups.push_back({rooms[front]});
        std::vector<std::shared_ptr<CRoom>>& group = groups.back();
        visits.assign(1, Visit{rooms[front].get()});
        while (!visits.empty() && remaining > 0) {
            Visit& visit = visits.back();
            if (visit.m_wall >= visit.m_room->m_walls.size()) {
                visits.pop_back();
                continue;
            }
            const auto& sections = visit.m_room->m_walls[visit.m_wall]->m_sections;
            if (visit.m_section >= sections.size()) {
                ++visit.m_wall;
                visit.m_section = 0;
                continue;
            }
            auto other = sections[visit.m_section++]->m_otherWall.lock();
            auto otherRoom = other ? other->m_GetRoom() : nullptr;
            if (!otherRoom || !takeFromQueue(otherRoom.get()))
                continue;
            group.push_back(otherRoom);
            visits.push_back(Visit{otherRoom.get()});
        }
    }
    return groups;
}

std::vector<std::vector<std::shared_ptr<CRoom>>> GroupConnectedRoomsWalkingQueue(const CFloor& floor)
{
    std::deque<std::shared_ptr<CRoom>> queue(floor.m_rooms.begin(), floor.m_rooms.end());
    std::vector<std::vector<std::shared_ptr<CRoom>>> groups;
    std::vector<std::shared_ptr<CRoom>>* group = nullptr;
    // Depth first, as a room's neighbours are met along its walls.
    auto visit = [&](auto&& self, const CRoom& room) -> void {
        for (const auto& wall : room.m_walls)
            for (const auto& section : wall->m_sections) {
                if (queue.empty())
                    return;
                auto other = section->m_otherWall.lock();
                auto otherRoom = other ? other->m_GetRoom() : nullptr;
                auto found = std::find(queue.begin(), queue.end(), otherRoom);
                if (!otherRoom || found == queue.end())
                    continue;
                group->push_back(otherRoom);
                queue.erase(found);
                self(self, *otherRoom);
            }
    };
    while (!queue.empty()) {
        auto room = queue.front();
        queue.pop_front();
        groups.push_back({room});
        group = &groups.back();
        visit(visit, *room);
    }
    return groups;
}

MeshWallLine MeshConversion::GetLineForWallInExistingRoom(const CWall& wall,
                                                          const std::vector<std::shared_ptr<CRoom>>& added,
                                                          int32_t internalThickness)
{
    const auto [thickness, custom] = GetWallMeshThickness(wall, internalThickness);
    const MeshWallLine standard{CMLine(MovedWallLine(wall, thickness).m_origin, wall.m_vector), thickness * 0.5};
    if (!custom || wall.m_sections.empty())
        return standard;
    // The line is anchored on the neighbour's own edge line, so that rooms
    // drawn a little apart still share one edge.
    auto anchored = [&](const CWallSection& section, const std::shared_ptr<CWall>& neighbour,
                        bool atEnd) -> std::optional<MeshWallLine> {
        auto other = section.m_otherWall.lock();
        if (!other || !neighbour || !Contains(added, other->m_GetRoom().get()))
            return std::nullopt;
        const int32_t otherThickness = GetWallMeshThickness(*other, internalThickness).first;
        const CMLine otherLine = MovedWallLine(*other, otherThickness);
        const CMLine neighbourLine
            = MovedWallLine(*neighbour, GetWallMeshThickness(*neighbour, internalThickness).first);
        CMPoint anchor = otherLine.m_Intersect(neighbourLine);
        if (atEnd)
            anchor = anchor - wall.m_vector;
        return MeshWallLine{CMLine(anchor, wall.m_vector), section.m_customThickness - 0.5 * otherThickness};
    };
    const CWallSection& first = *wall.m_sections.front();
    if (first.m_customThickness > 0)
        if (auto line = anchored(first, wall.m_previous.lock(), false))
            return *line;
    if (wall.m_sections.size() >= 2) {
        const CWallSection& last = *wall.m_sections.back();
        if (last.m_customThickness > 0) {
            if (!last.m_otherWall.lock()) {
                std::cerr << "MeshConversion::GetLineForWallInExistingRoom: otherWall is null\n";
                return MeshWallLine{};
            }
            if (auto line = anchored(last, wall.m_next.lock(), true))
                return *line;
        }
    }
    return standard;
}

std::shared_ptr<MeshFace> AddRoomFaceFromWalls(const std::shared_ptr<CRoom>& room, Mesh& mesh,
                                               const std::vector<std::shared_ptr<CRoom>>& added,
                                               StandardThicknesses thicknesses)
{
    const std::vector<CRealPoint> corners = RoomFaceCorners(*room, added, thicknesses);
    if (corners.empty())
        return nullptr;
    return mesh.m_AddFaceForRoom(room, corners);
}

bool Mesh::m_HasAxisAlignedEdgeAt(const MeshVertex* vertex) const
{
    for (const auto& edge : m_GetEdgesAtVertex(vertex)) {
        const CRealPoint vector = edge->m_GetVector();
        if (std::fabs(vector.m_y) < kMeshEpsilon || std::fabs(vector.m_x) < kMeshEpsilon)
            return true;
    }
    return false;
}

std::vector<MeshVertex*> Mesh::m_AlignVertexCoordinates()
{
    std::vector<MeshVertex*> moved;
    if (m_vertices.size() < 4)
        return moved;
    // Coordinates that are no finite number cannot be ordered: such a mesh
    // takes the walk over every pair.
    const bool finite = std::all_of(m_vertices.begin(), m_vertices.end(), [](const auto& v) {
        return std::isfinite(v->m_point.m_x) && std::isfinite(v->m_point.m_y);
    });
    if (!finite)
        return AlignVertexCoordinatesPairwise(*this);
    // Each coordinate's vertices by value, so that the pass finds the
    // vertices near a value without looking at every vertex.
    using ByValue = std::multimap<double, std::size_t>;
    ByValue byX, byY;
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        byX.emplace(m_vertices[i]->m_point.m_x, i);
        byY.emplace(m_vertices[i]->m_point.m_y, i);
    }
    auto byAxis = [&](double CRealPoint::*axis) -> ByValue& { return axis == &CRealPoint::m_x ? byX : byY; };
    auto setValue = [&](std::size_t index, double CRealPoint::*axis, double value) {
        ByValue& values = byAxis(axis);
        const double old = m_vertices[index]->m_point.*axis;
        auto [first, last] = values.equal_range(old);
        for (auto it = first; it != last; ++it)
            if (it->second == index) {
                values.erase(it);
                break;
            }
        m_vertices[index]->m_point.*axis = value;
        values.emplace(value, index);
    };
    // Positions of the vertices whose coordinate lies within the distance
    // of the value, by the test the pass makes, in list order.
    auto near = [&](double value, double CRealPoint::*axis, double distance) {
        std::vector<std::size_t> found;
        const ByValue& values = byAxis(axis);
        const double margin = distance * 2.0;
        for (auto it = values.lower_bound(value - margin); it != values.end() && it->first <= value + margin; ++it)
            if (std::fabs(it->first - value) < distance)
                found.push_back(it->second);
        std::sort(found.begin(), found.end());
        return found;
    };
    auto countNear = [&](double value, double CRealPoint::*axis) {
        return static_cast<std::ptrdiff_t>(near(value, axis, kMeshEpsilon).size());
    };
    auto moveAll = [&](double from, double to, double CRealPoint::*axis) {
        for (std::size_t index : near(from, axis, kMeshEpsilon)) {
            setValue(index, axis, to);
            moved.push_back(m_vertices[index].get());
        }
    };
    auto alignAxis = [&](std::size_t pi, std::size_t qi, double CRealPoint::*axis, bool guardFirst) {
        MeshVertex* p = m_vertices[pi].get();
        MeshVertex* q = m_vertices[qi].get();
        const double a = p->m_point.*axis;
        const double b = q->m_point.*axis;
        const double difference = std::fabs(a - b);
        if (!(difference > kMachineEpsilon && difference < kAlignDistance))
            return;
        const auto i = countNear(a, axis);
        const auto j = countNear(b, axis);
        if (i == 1) {
            if (!guardFirst || m_HasAxisAlignedEdgeAt(p)) {
                setValue(pi, axis, b);
                moved.push_back(p);
            }
        } else if (j == 1) {
            if (guardFirst || m_HasAxisAlignedEdgeAt(q)) {
                setValue(qi, axis, a);
                moved.push_back(q);
            }
        } else if (i > j) {
            moveAll(b, a, axis);
        } else {
            moveAll(a, b, axis);
        }
    };
    // The pairs in list order, as a walk over every pair takes them: a pair
    // whose coordinates are both equal or both at least the align distance
    // apart changes nothing, so the walk goes from one pair that may to the
    // next, found again after every pair as the values stand then.
    // The vertices of the same value (a column or row of the plan's walls)
    // are stepped over as a block.
    auto nextCandidate = [&](std::size_t pi, std::size_t after) {
        std::size_t next = m_vertices.size();
        for (double CRealPoint::*axis : {&CRealPoint::m_x, &CRealPoint::m_y}) {
            const double value = m_vertices[pi]->m_point.*axis;
            const ByValue& values = byAxis(axis);
            auto take = [&](ByValue::const_iterator from, double below) {
                for (auto it = from; it != values.end() && it->first < below; ++it)
                    if (it->second > after && it->second < next)
                        next = it->second;
            };
            take(values.upper_bound(value - kAlignDistance * 2.0), value);
            take(values.upper_bound(value), value + kAlignDistance * 2.0);
        }
        return next;
    };
    for (std::size_t pi = 0; pi < m_vertices.size(); ++pi)
        for (std::size_t qi = nextCandidate(pi, pi); qi < m_vertices.size(); qi = nextCandidate(pi, qi)) {
            alignAxis(pi, qi, &CRealPoint::m_x, true);
            alignAxis(pi, qi, &CRealPoint::m_y, false);
        }
    return moved;
}

namespace {

std::shared_ptr<Mesh> BuildMesh(CFloor& floor, StandardThicknesses requested, bool indexed)
{
    const auto [thicknesses, replaced] = UsableThicknesses(requested);
    if (replaced)
        Log(floor,
            "BuildMeshFromFloor: standard thickness " + std::to_string(requested.internal) + "/"
                + std::to_string(requested.external) + " is not usable; the defaults are taken");
    std::set<const CRoom*> leftOut;
    std::shared_ptr<Mesh> mesh;
    for (;;) {
        std::unordered_set<const CRoom*> lineless;
        bool moved = false;
        const std::vector<uint64_t> before = indexed ? FloorWallState(floor) : std::vector<uint64_t>();
        mesh = BuildOnce(floor, thicknesses, leftOut, indexed, indexed ? &lineless : nullptr, moved);
        // A pass that left the walls as they were would, on them again and
        // without a room that left the mesh as it was, build the same mesh
        // and leave the walls alike once more.
        const bool settled = indexed && !moved && FloorWallState(floor) == before;
        std::unordered_set<const CRoom*> withFace;
        withFace.reserve(mesh->m_faces.size());
        for (const auto& face : mesh->m_faces)
            if (auto room = face->m_room.lock())
                withFace.insert(room.get());
        // The room stays on the floor without a face; the mesh is built
        // again without it so that its neighbours do not lean on it. After a
        // pass that left the walls as they were, a room whose wall lines gave
        // no face (and so left the mesh as it was) needs no new pass: the
        // next one would build this mesh again. Such rooms are left out
        // together, up to the first room that needs a pass.
        bool passNeeded = false;
        for (const auto& room : floor.m_rooms) {
            if (leftOut.count(room.get()) != 0 || withFace.count(room.get()) != 0)
                continue;
            leftOut.insert(room.get());
            if (!settled || lineless.count(room.get()) == 0) {
                passNeeded = true;
                break;
            }
        }
        if (!passNeeded)
            break;
    }
    for (const auto& room : floor.m_rooms) {
        if (leftOut.count(room.get()) == 0)
            continue;
        Log(floor, "BuildMeshFromFloor: room " + std::to_string(room->m_id) + " could not be meshed");
        if (floor.m_plan && floor.m_plan->m_loading)
            floor.m_plan->m_AddLoadIssue("KnownLoadIssue-RoomNotMeshed", room->m_id);
    }
    mesh->m_CalculateOutlines();
    mesh->m_RebuildSquareAreaGroupOutlines();
    return mesh;
}

} // namespace

std::shared_ptr<Mesh> BuildMeshFromFloor(CFloor& floor, StandardThicknesses thicknesses)
{
    return BuildMesh(floor, thicknesses, true);
}

std::shared_ptr<Mesh> BuildMeshFromFloorWalkingLists(CFloor& floor, StandardThicknesses thicknesses)
{
    return BuildMesh(floor, thicknesses, false);
}

std::shared_ptr<MeshFace> AddRoomToFloorMesh(const std::shared_ptr<CRoom>& room, StandardThicknesses requested,
                                             JoinedMeshOutlines outlines)
{
    CFloor* floor = room ? room->m_GetFloor() : nullptr;
    if (!floor || !floor->m_mesh)
        return nullptr;
    const StandardThicknesses thicknesses = UsableThicknesses(requested).first;
    Mesh& mesh = *floor->m_mesh;
    std::vector<MeshWallLine> lines;
    for (const auto& wall : room->m_walls)
        lines.push_back(MeshWallLine{MovedWallLine(*wall, thicknesses.internal), thicknesses.internal * 0.5});
    if (lines.empty())
        return nullptr;
    // Lines of equal offset: only the directions decide the corners.
    const std::vector<CRealPoint> corners = CornersOfLines(lines);
    if (corners.size() < 3)
        return nullptr;
    auto face = std::make_shared<MeshFace>(room);
    std::vector<MeshVertex*> changedVertices;
    {
        FaceShapeUpdate update(mesh, face, corners);
        update.ApplyNewShape();
        update.m_CompleteNewFace();
        changedVertices = update.m_GetChangedVertices();
    }
    auto first = face->m_edge.lock();
    const bool listed = first
        && (mesh.m_searchIndex ? mesh.m_searchIndex->m_IsListed(first.get())
                               : mesh.m_IndexOfEdge(first.get()) < mesh.m_edges.size());
    if (!listed)
        return nullptr;
    mesh.m_faces.push_back(face);
    mesh.m_CalculateOppositesNearChanges(face.get());
    std::vector<std::shared_ptr<MeshEdge>> edges = face->m_GetEdges();
    std::vector<MeshFace*> neighbours;
    for (const auto& edge : face->m_GetEdges())
        if (auto opposite = edge->m_GetOpposite())
            if (auto other = opposite->m_GetFace();
                other && std::find(neighbours.begin(), neighbours.end(), other.get()) == neighbours.end())
                neighbours.push_back(other.get());
    for (MeshFace* neighbour : neighbours)
        for (const auto& edge : neighbour->m_GetEdges())
            edges.push_back(edge);
    MatchWallSectionsToEdgeRuns(edges);
    mesh.m_FindUnmatchedEdges(edges, thicknesses);
    // The faces the join reached: the new face, its neighbours (their edges
    // were split and matched), and the faces at its corners (a corner may
    // have taken a vertex near it and moved it) and at the vertices the
    // clean-up relinked. No other face's geometry changed.
    std::vector<MeshFace*> reached{face.get()};
    reached.insert(reached.end(), neighbours.begin(), neighbours.end());
    for (const auto& edge : face->m_GetEdges())
        changedVertices.push_back(edge->m_start);
    std::sort(changedVertices.begin(), changedVertices.end());
    changedVertices.erase(std::unique(changedVertices.begin(), changedVertices.end()), changedVertices.end());
    for (MeshVertex* vertex : changedVertices)
        if (vertex && mesh.m_HasVertex(vertex))
            for (MeshFace* at : mesh.m_GetFacesAtVertex(vertex))
                if (std::find(reached.begin(), reached.end(), at) == reached.end())
                    reached.push_back(at);
    mesh.m_CalculateGeometry(thicknesses, reached);
    if (outlines == JoinedMeshOutlines::calculated || floor->m_HasExcludedRooms()) {
        mesh.m_CalculateOutlines();
        mesh.m_RebuildSquareAreaGroupOutlines();
    }
    if (floor->m_HasExcludedRooms())
        floor->m_UpdateHeatLossMesh();
    return mesh.m_faces.back();
}

} // namespace Tarvex::mesh
