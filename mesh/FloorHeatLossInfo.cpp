#include "mesh/FloorHeatLossInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "core/NumberFormat.h"
#include "core/RealGeometry.h"
#include "core/TextHelpers.h"
#include "mesh/EdgeRuns.h"
#include "mesh/MeshCopy.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"

namespace Tarvex {

namespace mesh {

namespace {

using Straights = std::vector<std::shared_ptr<HeatLossStraight>>;

// The line along an edge's room-side face from its start corner towards its
// end corner (outline points k - 1 and 0, k half their count); a zero line
// for an edge without outline points.
CRealLine FaceLine(const MeshEdge& edge)
{
    const auto& points = edge.m_outlinePoints;
    const std::size_t k = points.size() / 2;
    if (k == 0)
        return CRealLine();
    return CRealLine(points[k - 1], points[0] - points[k - 1]);
}

// Where a straight starting with the edge begins after the previous edge:
// the crossing of their face lines, else (parallel lines) the midpoint
// between the previous line's end and the edge's line start. The flag tells
// whether the lines crossed.
std::pair<CRealPoint, bool> StartCorner(const MeshEdge& previous, const MeshEdge& edge)
{
    const CRealLine before = FaceLine(previous);
    const CRealLine line = FaceLine(edge);
    CRealPoint crossing;
    if (before.m_Intersect(line, crossing))
        return {crossing, true};
    return {(before.m_GetEnd() + line.m_origin) * 0.5, false};
}

// The wall's line through single precision: its start and its end (start
// plus vector, computed without overflow).
CRealLine WallLine(const CWall& wall)
{
    const CRealPoint origin = CRealPoint::m_FromIntPoint(wall.m_start);
    const double endX
        = static_cast<double>(static_cast<float>(static_cast<int64_t>(wall.m_start.m_x) + wall.m_vector.m_x));
    const double endY
        = static_cast<double>(static_cast<float>(static_cast<int64_t>(wall.m_start.m_y) + wall.m_vector.m_y));
    return CRealLine(origin, CRealPoint(endX, endY) - origin);
}

// The point the distance along the wall's line measured from the foot of the
// corner on it.
CRealPoint PointAlongWallFromCorner(const CWall& wall, const CRealPoint& corner, int32_t start)
{
    const CRealLine line = WallLine(wall);
    CRealPoint direction = line.m_direction;
    SetRealVectorLength(direction, static_cast<double>(start) + line.m_DistanceAlong(corner));
    return line.m_origin + direction;
}

void AppendIfTypeChanges(HeatLossStraight& straight, const HeatLossStraightSection& section)
{
    if (straight.m_sections.empty() || straight.m_sections.back().m_heatLossType != section.m_heatLossType)
        straight.m_sections.push_back(section);
}

void AppendAtCorner(HeatLossStraight& straight, const HeatLossStraightSection& section)
{
    if (straight.m_sections.empty() || straight.m_sections.back().m_start < 0)
        straight.m_sections.push_back(section);
}

// A straight without a section gets one of heat loss at its start corner,
// where an entry at start 0 would begin it: the straight's first edge may lie
// part way along its wall (the rest of the wall is shared with another room),
// so the wall's own start can be elsewhere on the floor. False when that edge
// or its wall is gone.
bool GiveDefaultSection(HeatLossStraight& straight, const CRealPoint& corner)
{
    if (!straight.m_sections.empty())
        return true;
    auto first = straight.m_edges.empty() ? nullptr : straight.m_edges.front().lock();
    auto wall = first ? first->m_wall.lock() : nullptr;
    if (!wall)
        return false;
    straight.m_sections.push_back({0, 0, corner, 0});
    return true;
}

std::shared_ptr<MeshEdge> EntryHolder(const HeatLossEdgeMap& edgeMap, const MeshEdge& edge)
{
    const auto found = edgeMap.find(HeatLossEdgeKey(&edge));
    return found == edgeMap.end() ? nullptr : found->second.lock();
}

// The first type entered at each start of the list.
std::unordered_map<int32_t, int32_t> FirstTypeByStart(const std::vector<MeshEdgeHeatLossSection>& entries)
{
    std::unordered_map<int32_t, int32_t> types;
    types.reserve(entries.size());
    for (const auto& entry : entries)
        types.emplace(entry.m_start, entry.m_heatLossType);
    return types;
}

int64_t SaturatingAdd(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

// Rounded half away from zero and multiplied, saturating at the 64-bit range.
int64_t RoundedTimes(double length, int32_t factor)
{
    const double product = std::round(length) * static_cast<double>(factor);
    if (!(product < 9.2e18))
        return product > 0.0 ? std::numeric_limits<int64_t>::max() : 0;
    if (product < -9.2e18)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(product);
}

bool IsOnRunLine(const CRealLine& line, double length, const CRealPoint& point, double across)
{
    if (line.m_OffsetFromLine(point).m_Length() >= across)
        return false;
    const double along = line.m_DistanceAlong(point);
    return along > -0.01 && along < length + 0.01;
}

} // namespace

HeatLossEdgeMap MakeIdentityHeatLossEdgeMap(const Mesh& mesh)
{
    HeatLossEdgeMap map;
    map.reserve(mesh.m_edges.size());
    for (const auto& edge : mesh.m_edges)
        map[HeatLossEdgeKey(edge.get())] = edge;
    return map;
}

int32_t GetEffectiveHeatLossType(int32_t heatLossType, const CWall& wall)
{
    const std::shared_ptr<CRoom> room = wall.m_GetRoom();
    if (!room)
        return heatLossType;
    if (room->m_isRoomInRoof != 0)
        return heatLossType == 2 ? 2 : 5;
    if (heatLossType == 6) {
        const bool typed
            = !room->m_namedAreas.empty() && room->m_namedAreas.front() && room->m_namedAreas.front()->m_roomType != 0;
        return typed && room->m_extension == 7 ? 6 : 0;
    }
    return heatLossType;
}

int32_t FindEntryHeatLossType(const HeatLossEdgeMap& edgeMap, const MeshEdge& edge, int32_t start)
{
    const std::shared_ptr<MeshEdge> holder = EntryHolder(edgeMap, edge);
    if (!holder)
        return 0;
    for (const auto& entry : holder->m_heatLossSections)
        if (entry.m_start == start)
            return entry.m_heatLossType;
    return 0;
}

Straights BuildHeatLossStraights(const std::vector<std::shared_ptr<MeshEdge>>& loop, const HeatLossEdgeMap& edgeMap)
{
    const std::vector<EdgeRun> groups = SplitOutlineIntoStraightRuns(loop);
    const std::size_t n = groups.size();
    Straights straights;
    for (std::size_t i = 0; i < n; ++i) {
        auto straight = std::make_shared<HeatLossStraight>();
        straight->m_edges = groups[i];
        const EdgeRun& before = groups[(i + n - 1) % n];
        auto previous = before.empty() ? nullptr : before.back().lock();
        int32_t edgeIndex = -1;
        CRealPoint startCorner;
        for (const auto& link : groups[i]) {
            ++edgeIndex;
            auto edge = link.lock();
            auto wall = edge ? edge->m_wall.lock() : nullptr;
            auto holder = edge ? EntryHolder(edgeMap, *edge) : nullptr;
            if (!wall || !holder || !previous)
                return {};
            const CRealPoint corner = StartCorner(*previous, *edge).first;
            if (edgeIndex == 0)
                startCorner = corner;
            // Looked up once per list: the first entry at a start gives the
            // type of every entry starting there.
            const std::unordered_map<int32_t, int32_t> types = FirstTypeByStart(holder->m_heatLossSections);
            for (const auto& entry : holder->m_heatLossSections) {
                const int32_t type = GetEffectiveHeatLossType(types.at(entry.m_start), *wall);
                if (entry.m_start != 0)
                    AppendIfTypeChanges(*straight,
                                        {entry.m_start, type, PointAlongWallFromCorner(*wall, corner, entry.m_start),
                                         entry.m_wallHeight, entry.m_hasUserSetSize, edgeIndex});
                else
                    AppendAtCorner(*straight, {0, type, corner, entry.m_wallHeight, entry.m_hasUserSetSize, edgeIndex});
            }
        }
        if (!GiveDefaultSection(*straight, startCorner))
            return {};
        straights.push_back(straight);
    }
    return straights;
}

Straights BuildHeatLossStraightsFromWallInfo(const std::vector<std::shared_ptr<MeshEdge>>& loop,
                                             const HeatLossEdgeMap& edgeMap, const WallInfoMap& wallInfos)
{
    const std::vector<EdgeRun> groups = SplitOutlineIntoStraightRuns(loop);
    const std::size_t n = groups.size();
    Straights straights;
    for (std::size_t i = 0; i < n; ++i) {
        auto straight = std::make_shared<HeatLossStraight>();
        straight->m_edges = groups[i];
        const EdgeRun& before = groups[(i + n - 1) % n];
        auto previous = before.empty() ? nullptr : before.back().lock();
        CRealPoint startCorner;
        bool first = true;
        for (const auto& link : groups[i]) {
            auto edge = link.lock();
            auto wall = edge ? edge->m_wall.lock() : nullptr;
            if (!wall || !previous)
                return {};
            if (first)
                startCorner = StartCorner(*previous, *edge).first;
            first = false;
            const auto found = wallInfos.find(wall.get());
            if (found == wallInfos.end())
                continue;
            const auto [corner, crossed] = StartCorner(*previous, *edge);
            for (const WallPerimeterInfo* info : found->second) {
                if (!info)
                    continue;
                if (info->entries.empty())
                    AppendAtCorner(
                        *straight,
                        {0, GetEffectiveHeatLossType(FindEntryHeatLossType(edgeMap, *edge, 0), *wall), corner, 0});
                for (const auto& entry : info->entries) {
                    const int32_t type = GetEffectiveHeatLossType(entry.heatLossType, *wall);
                    if (entry.start != 0) {
                        AppendIfTypeChanges(
                            *straight,
                            {entry.start, type, CRealPoint::m_FromIntPoint(wall->m_GetPointAt(entry.start)), 0});
                    } else if (crossed) {
                        AppendAtCorner(*straight, {0, type, corner, 0});
                    } else if (straight->m_sections.empty()) {
                        straight->m_sections.push_back({0, type, corner, 0});
                    }
                }
            }
        }
        if (!GiveDefaultSection(*straight, startCorner))
            return {};
        straights.push_back(straight);
    }
    return straights;
}

HeatLossRuns FilterHeatLossInfosByEdge(const HeatLossRuns& runs, const MeshEdge* edge)
{
    HeatLossRuns kept;
    for (const auto& run : runs)
        if (run && run->m_edge.lock().get() == edge)
            kept.push_back(run);
    return kept;
}

namespace {

// The loops of every outline: its outer loop, then its inner loops.
std::vector<std::vector<std::shared_ptr<MeshEdge>>> OutlineLoops(const Mesh& mesh)
{
    std::vector<std::vector<std::shared_ptr<MeshEdge>>> loops;
    for (const auto& outline : mesh.m_outlines) {
        loops.push_back(outline.m_GetOuterLoopEdges());
        for (const auto& loop : outline.m_holeEdgeLoops)
            loops.push_back(loop);
    }
    return loops;
}

// The mesh the floor's heat-loss runs are cut from, with its edge map: a
// copy without the excluded rooms' faces when the floor has any (each copied
// edge names the floor mesh's edge it came from), else the floor mesh, whose
// edges hold their own entries.
struct HeatLossSource {
    MeshCopyWithEdgeMap copy;
    HeatLossEdgeMap identity;
    const Mesh* mesh = nullptr;
    const HeatLossEdgeMap* map = nullptr;

    explicit HeatLossSource(CFloor& floor)
    {
        if (!floor.m_mesh)
            return;
        if (floor.m_HasExcludedRooms()) {
            copy = BuildFloorHeatLossMesh(*floor.m_mesh);
            if (!copy.m_mesh)
                return;
            mesh = copy.m_mesh.get();
            map = &copy.m_sourceEdges;
            return;
        }
        identity = MakeIdentityHeatLossEdgeMap(*floor.m_mesh);
        mesh = floor.m_mesh.get();
        map = &identity;
    }
};

// An entry list of a joined straight measured from the straight's start
// corner: the list is built stretch by stretch.
class JoinedEntries {
public:
    // The list's entries from `begin` on, up to `end` (none: to the end of
    // the straight), taken from a side's list measured from its own corner
    // at `begin`: the section in force at the side's corner begins the
    // stretch, and entries at 50 or less before the stretch's end, which
    // would leave a sliver, are dropped. An empty list is heat loss all
    // along.
    void m_Add(const std::vector<MeshEdgeHeatLossSection>& side, int32_t begin, std::optional<int32_t> end)
    {
        MeshEdgeHeatLossSection first;
        for (const auto& entry : side)
            if (entry.m_start <= 0)
                first = entry;
        first.m_start = begin;
        m_entries.push_back(first);
        for (const auto& entry : side) {
            if (entry.m_start <= 0)
                continue;
            const int64_t start = static_cast<int64_t>(entry.m_start) + begin;
            if (end && start >= static_cast<int64_t>(*end) - 50)
                continue;
            if (start > std::numeric_limits<int32_t>::max())
                continue;
            MeshEdgeHeatLossSection moved = entry;
            moved.m_start = static_cast<int32_t>(start);
            m_entries.push_back(moved);
        }
    }
    std::vector<MeshEdgeHeatLossSection> m_Take() { return std::move(m_entries); }

private:
    std::vector<MeshEdgeHeatLossSection> m_entries;
};

// Where each edge's stretch begins on the straight of the edges: the corner
// a side beginning with it has, measured along the first edge's wall from
// the foot of the straight's start corner (after `previous`), as the entries
// are; with `next` (the edge after the straight), one more offset: where the
// straight ends. The edges have walls.
std::vector<int32_t> StretchOffsets(const std::vector<std::shared_ptr<MeshEdge>>& edges, const MeshEdge& previous,
                                    const MeshEdge* next = nullptr)
{
    const std::size_t count = edges.size();
    const CRealLine wallLine = WallLine(*edges.front()->m_wall.lock());
    const double base = wallLine.m_DistanceAlong(StartCorner(previous, *edges.front()).first);
    std::vector<int32_t> offsets(count + (next ? 1 : 0), 0);
    for (std::size_t i = 1; i < offsets.size(); ++i) {
        const CRealPoint corner
            = i < count ? StartCorner(*edges[i - 1], *edges[i]).first : StartCorner(*edges.back(), *next).first;
        const double along = wallLine.m_DistanceAlong(corner) - base;
        const double rounded = std::isfinite(along) ? std::clamp(std::round(along), 0.0, 2147483647.0) : 0.0;
        // In order along the straight, whatever the corners' geometry.
        offsets[i] = std::max(offsets[i - 1], static_cast<int32_t>(rounded));
    }
    return offsets;
}

// Each straight side's entries are measured from its own start corner and
// cover that side. When sides come to lie on one straight (their rooms were
// put in one part, or a room was drawn beside another), the entries of the
// edges that began those sides at the last rewrite move onto the straight's
// first edge, measured from the straight's start corner, each covering
// what its side covered; a stretch that no side covered is heat loss. A
// straight that still is the side its first edge began, and one whose edges
// began no side (a mesh just read or built), is left as it is.
void JoinSidesOnStraight(const EdgeRun& group, const MeshEdge& previous, const HeatLossEdgeMap& edgeMap)
{
    const std::size_t count = group.size();
    std::vector<std::shared_ptr<MeshEdge>> edges;
    std::vector<std::shared_ptr<MeshEdge>> holders;
    for (const auto& link : group) {
        auto edge = link.lock();
        auto holder = edge ? EntryHolder(edgeMap, *edge) : nullptr;
        if (!holder || !edge->m_wall.lock())
            return;
        edges.push_back(edge);
        holders.push_back(holder);
    }
    const auto began = [&](std::size_t i) { return !holders[i]->m_heatLossSideEnd.expired(); };
    // The last edge of the side that edge i began: the one ending at the
    // side's end, or the straight's last when the side went on beyond it.
    const auto lastOfSide = [&](std::size_t i) {
        const std::shared_ptr<MeshVertex> end = holders[i]->m_heatLossSideEnd.lock();
        for (std::size_t j = i; j < count; ++j)
            if (holders[j]->m_GetEndVertex() == end.get())
                return j;
        return count - 1;
    };
    bool joined = false;
    for (std::size_t i = 0; i < count && !joined; ++i)
        joined = i == 0 ? began(0) && lastOfSide(0) != count - 1 : began(i);
    if (!joined)
        return;
    const std::vector<int32_t> offsets = StretchOffsets(edges, previous);
    const auto endOf = [&](std::size_t last) {
        return last + 1 < count ? std::optional<int32_t>(offsets[last + 1]) : std::nullopt;
    };
    JoinedEntries entries;
    std::size_t i = 0;
    while (i < count) {
        // The first edge's own entries cover the straight up to its side's
        // end, or, when it began no side, up to the next side.
        if (i == 0 || began(i)) {
            std::size_t last = began(i) ? lastOfSide(i) : count - 1;
            for (std::size_t j = i + 1; j <= last; ++j)
                if (began(j)) {
                    last = j - 1;
                    break;
                }
            entries.m_Add(holders[i]->m_heatLossSections, offsets[i], endOf(last));
            i = last + 1;
            continue;
        }
        // Not covered by any side: heat loss up to the next side.
        std::size_t last = i;
        while (last + 1 < count && !began(last + 1))
            ++last;
        entries.m_Add({}, offsets[i], endOf(last));
        i = last + 1;
    }
    for (std::size_t j = 1; j < count; ++j)
        if (began(j))
            holders[j]->m_heatLossSections.clear();
    holders.front()->m_heatLossSections = entries.m_Take();
}

// The entries of a side, measured from its start corner, for the stretch of
// it that begins `offset` along it, measured from the stretch's start: the
// entry in force there begins the stretch (one beginning at most 50 after
// it counts as in force, which leaves no sliver), the later ones follow. An
// empty side is heat loss all along.
std::vector<MeshEdgeHeatLossSection> StretchOfSide(const std::vector<MeshEdgeHeatLossSection>& side, int32_t offset)
{
    const int64_t from = static_cast<int64_t>(offset) + 50;
    const MeshEdgeHeatLossSection* inForce = nullptr;
    for (const auto& entry : side)
        if (entry.m_start <= from && (!inForce || entry.m_start > inForce->m_start))
            inForce = &entry;
    MeshEdgeHeatLossSection first = inForce ? *inForce : MeshEdgeHeatLossSection{};
    first.m_start = 0;
    std::vector<MeshEdgeHeatLossSection> entries{first};
    for (const auto& entry : side)
        if (entry.m_start > from) {
            MeshEdgeHeatLossSection moved = entry;
            moved.m_start = static_cast<int32_t>(entry.m_start - static_cast<int64_t>(offset));
            entries.push_back(moved);
        }
    return entries;
}

// The straights of a loop: their edges, the edges holding their entries,
// and the edges before and after each.
struct LoopStraights {
    std::vector<std::vector<std::shared_ptr<MeshEdge>>> edges;
    std::vector<std::vector<std::shared_ptr<MeshEdge>>> holders;
    std::vector<EdgeRun> groups;

    const MeshEdge& m_Previous(std::size_t i) const { return *edges[(i + edges.size() - 1) % edges.size()].back(); }
    const MeshEdge& m_Next(std::size_t i) const { return *edges[(i + 1) % edges.size()].front(); }
};

// Nothing when the loop cannot be cut into straights or an edge of it lost
// its wall or its holder.
std::optional<LoopStraights> CollectLoopStraights(const std::vector<std::shared_ptr<MeshEdge>>& loop,
                                                  const HeatLossEdgeMap& edgeMap)
{
    LoopStraights straights;
    straights.groups = SplitOutlineIntoStraightRuns(loop);
    if (straights.groups.empty())
        return std::nullopt;
    for (const EdgeRun& group : straights.groups) {
        if (group.empty())
            return std::nullopt;
        auto& edges = straights.edges.emplace_back();
        auto& holders = straights.holders.emplace_back();
        for (const auto& link : group) {
            auto edge = link.lock();
            auto holder = edge ? EntryHolder(edgeMap, *edge) : nullptr;
            if (!holder || !edge->m_wall.lock())
                return std::nullopt;
            edges.push_back(edge);
            holders.push_back(holder);
        }
    }
    return straights;
}

// True when the straight is not the side its first edge began at the last
// rewrite: that edge lay inside another side, or its side ended elsewhere,
// or a later edge began a side of its own.
bool SideChanged(const std::vector<std::shared_ptr<MeshEdge>>& holders)
{
    const auto& first = holders.front();
    const auto start = first->m_heatLossSideStart.lock();
    if (start && start != first)
        return true;
    const auto end = first->m_heatLossSideEnd.lock();
    if (end && end.get() != holders.back()->m_GetEndVertex())
        return true;
    return std::any_of(holders.begin() + 1, holders.end(),
                       [](const auto& holder) { return !holder->m_heatLossSideEnd.expired(); });
}

// Where the start corner of loop straight i lies along the side that
// `side` began, measured as that side's entries are: along the side's first
// edge's wall from the foot of its start corner, when that edge still begins
// a straight (the corners may have moved with a rebuilt mesh); else the
// offset noted for the straight's first edge at the last rewrite.
int32_t OffsetOnCutSide(const std::vector<LoopStraights>& built, const LoopStraights& straights, std::size_t i,
                        const MeshEdge& side)
{
    const int32_t noted = straights.holders[i].front()->m_heatLossSideOffset;
    for (const LoopStraights& other : built)
        for (std::size_t j = 0; j < other.holders.size(); ++j) {
            if (other.holders[j].front().get() != &side)
                continue;
            const MeshEdge& sideEdge = *other.edges[j].front();
            const CRealLine wallLine = WallLine(*sideEdge.m_wall.lock());
            const double along
                = wallLine.m_DistanceAlong(StartCorner(straights.m_Previous(i), *straights.edges[i].front()).first)
                - wallLine.m_DistanceAlong(StartCorner(other.m_Previous(j), sideEdge).first);
            if (!std::isfinite(along) || along < 0.0)
                return noted;
            return static_cast<int32_t>(std::min(std::round(along), 2147483647.0));
        }
    return noted;
}

// When a side is cut into several straights (a room along it moved to
// another part, or a room in the middle of it went), a straight whose first
// edge lay inside the side takes over the stretch of the side's entries it
// covers, measured from its own start corner; entries the edge held itself,
// measured from that corner already, stay among them. It then counts as a
// side its first edge began, ending where the cut side ended. The side's
// first edge keeps its list, cut at its straight's end afterwards. Every
// cut side is read before any list changes.
void TakeOverCutSides(const std::vector<LoopStraights>& built)
{
    struct TakenOver {
        std::shared_ptr<MeshEdge> first;
        std::shared_ptr<MeshEdge> side;
        std::vector<MeshEdgeHeatLossSection> entries;
    };
    std::vector<TakenOver> taken;
    for (const LoopStraights& straights : built)
        for (std::size_t i = 0; i < straights.holders.size(); ++i) {
            const auto& first = straights.holders[i].front();
            auto side = first->m_heatLossSideStart.lock();
            if (!side || side == first)
                continue;
            std::vector<MeshEdgeHeatLossSection> entries
                = StretchOfSide(side->m_heatLossSections, OffsetOnCutSide(built, straights, i, *side));
            for (const auto& own : first->m_heatLossSections)
                if (own.m_start > 0)
                    entries.push_back(own);
            std::stable_sort(entries.begin(), entries.end(),
                             [](const auto& a, const auto& b) { return a.m_start < b.m_start; });
            taken.push_back({first, std::move(side), std::move(entries)});
        }
    for (TakenOver& each : taken) {
        each.first->m_heatLossSections = std::move(each.entries);
        each.first->m_heatLossSideEnd = each.side->m_heatLossSideEnd;
        each.first->m_heatLossSideStart.reset();
        each.first->m_heatLossSideOffset = 0;
    }
}

// Entries at 50 or less before the straight's end, or past it, would start
// a section beyond the straight: they are dropped.
void DropEntriesPastTheEnd(const LoopStraights& straights, std::size_t i)
{
    const int64_t end = StretchOffsets(straights.edges[i], straights.m_Previous(i), &straights.m_Next(i)).back();
    auto& entries = straights.holders[i].front()->m_heatLossSections;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const auto& entry) { return entry.m_start > 0 && entry.m_start >= end - 50; }),
                  entries.end());
}

// The sides of every straight of the loops that is no longer the side its
// first edge began: cut sides taken over, joined sides joined as above, and
// what lies past each such straight's end dropped. Every cut side is read
// before any list is changed (a side may be cut into straights of different
// loops). A loop whose edges began no side (a mesh just read or built) is
// left as it is; so is one that cannot be built.
void RebaseSidesOnStraights(const std::vector<std::vector<std::shared_ptr<MeshEdge>>>& loops,
                            const HeatLossEdgeMap& edgeMap)
{
    std::vector<LoopStraights> built;
    std::vector<std::vector<char>> changed;
    for (const auto& loop : loops) {
        std::optional<LoopStraights> straights = CollectLoopStraights(loop, edgeMap);
        if (!straights)
            continue;
        auto& flags = changed.emplace_back();
        for (const auto& holders : straights->holders)
            flags.push_back(SideChanged(holders) ? 1 : 0);
        built.push_back(std::move(*straights));
    }
    TakeOverCutSides(built);
    for (std::size_t k = 0; k < built.size(); ++k) {
        const LoopStraights& straights = built[k];
        for (std::size_t i = 0; i < straights.groups.size(); ++i)
            JoinSidesOnStraight(straights.groups[i], straights.m_Previous(i), edgeMap);
        for (std::size_t i = 0; i < straights.groups.size(); ++i)
            if (changed[k][i] != 0)
                DropEntriesPastTheEnd(straights, i);
    }
}

// Notes on each straight's first edge where its side ends (the end vertex
// of the straight's last edge), and on its later edges that side's first
// edge and where each one's stretch begins on it.
void NoteSides(const Straights& straights, const HeatLossEdgeMap& edgeMap)
{
    const std::size_t n = straights.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<std::shared_ptr<MeshEdge>> edges;
        std::vector<std::shared_ptr<MeshEdge>> holders;
        for (const auto& link : straights[i]->m_edges) {
            auto edge = link.lock();
            auto holder = edge ? EntryHolder(edgeMap, *edge) : nullptr;
            if (!holder)
                continue;
            holder->m_heatLossSideEnd.reset();
            holder->m_heatLossSideStart.reset();
            holder->m_heatLossSideOffset = 0;
            if (edge->m_wall.lock()) {
                edges.push_back(edge);
                holders.push_back(holder);
            }
        }
        if (holders.empty())
            continue;
        MeshVertex* vertex = holders.back()->m_GetEndVertex();
        holders.front()->m_heatLossSideEnd = vertex
            ? std::static_pointer_cast<MeshVertex>(vertex->weak_from_this().lock())
            : std::shared_ptr<MeshVertex>();
        const auto& before = straights[(i + n - 1) % n]->m_edges;
        const auto previous = before.empty() ? nullptr : before.back().lock();
        if (!previous || holders.size() < 2)
            continue;
        const std::vector<int32_t> offsets = StretchOffsets(edges, *previous);
        for (std::size_t j = 1; j < holders.size(); ++j) {
            holders[j]->m_heatLossSideStart = holders.front();
            holders[j]->m_heatLossSideOffset = offsets[j];
        }
    }
}

} // namespace

void UpdateHeatLossEntries(CFloor& floor)
{
    const HeatLossSource source(floor);
    if (!source.mesh)
        return;
    // Each straight's sections read from its first edge's entries replace
    // them; sections that later edges of the straight hold stay there, where
    // the straight reads them again. Edges of shared walls, and of loops
    // whose straights cannot be built, keep their entries too.
    const auto loops = OutlineLoops(*source.mesh);
    RebaseSidesOnStraights(loops, *source.map);
    for (const auto& loop : loops) {
        const Straights straights = BuildHeatLossStraights(loop, *source.map);
        for (const auto& straight : straights) {
            auto first = straight->m_edges.empty() ? nullptr : straight->m_edges.front().lock();
            auto holder = first ? EntryHolder(*source.map, *first) : nullptr;
            if (!holder)
                continue;
            std::vector<MeshEdgeHeatLossSection> entries;
            for (const auto& section : straight->m_sections)
                if (section.m_edgeIndex == 0)
                    entries.push_back(
                        {section.m_start, section.m_heatLossType, section.m_hasUserSetSize, section.m_wallHeight});
            // A side of heat loss all along is an empty list, as the edges
            // of a new plan have it: the default section is not written.
            if (entries.size() == 1 && entries.front() == MeshEdgeHeatLossSection{})
                entries.clear();
            holder->m_heatLossSections = std::move(entries);
        }
        NoteSides(straights, *source.map);
    }
}

void ClearFaceHeatLossEntries(CFloor& floor, const MeshFace& face)
{
    if (!floor.m_mesh)
        return;
    const std::vector<std::shared_ptr<MeshEdge>> own = floor.m_mesh->m_GetEdgesOfFace(&face);
    const auto isOwn = [&](const std::shared_ptr<MeshEdge>& edge) {
        return std::find(own.begin(), own.end(), edge) != own.end();
    };
    // The new lists of the first edges of straights that run on past the
    // face, all worked out before any list changes.
    std::vector<std::pair<std::shared_ptr<MeshEdge>, std::vector<MeshEdgeHeatLossSection>>> rewritten;
    const HeatLossSource source(floor);
    if (source.mesh)
        for (const auto& loop : OutlineLoops(*source.mesh)) {
            const std::optional<LoopStraights> straights = CollectLoopStraights(loop, *source.map);
            if (!straights)
                continue;
            for (std::size_t i = 0; i < straights->holders.size(); ++i) {
                const auto& holders = straights->holders[i];
                const auto owned = std::count_if(holders.begin(), holders.end(), isOwn);
                // A straight the face has no part in keeps its entries; one
                // that is the face's alone loses them with the face's edges.
                if (owned == 0 || owned == static_cast<std::ptrdiff_t>(holders.size()))
                    continue;
                const std::vector<int32_t> offsets = StretchOffsets(straights->edges[i], straights->m_Previous(i));
                const auto& entries = holders.front()->m_heatLossSections;
                JoinedEntries kept;
                std::size_t j = 0;
                while (j < holders.size()) {
                    const bool mine = isOwn(holders[j]);
                    std::size_t last = j;
                    while (last + 1 < holders.size() && isOwn(holders[last + 1]) == mine)
                        ++last;
                    const auto end
                        = last + 1 < holders.size() ? std::optional<int32_t>(offsets[last + 1]) : std::nullopt;
                    kept.m_Add(mine ? std::vector<MeshEdgeHeatLossSection>{} : StretchOfSide(entries, offsets[j]),
                               offsets[j], end);
                    j = last + 1;
                }
                rewritten.emplace_back(holders.front(), kept.m_Take());
            }
        }
    for (const auto& edge : own)
        if (edge)
            edge->m_heatLossSections.clear();
    for (auto& [holder, entries] : rewritten)
        holder->m_heatLossSections = std::move(entries);
}

namespace {

// Each room wall's perimeter records, by wall.
WallInfoMap CollectWallInfos(const CFloor& floor)
{
    WallInfoMap infos;
    for (const auto& room : floor.m_rooms) {
        if (!room)
            continue;
        for (const auto& wall : room->m_walls) {
            if (!wall || wall->m_GetWallKind() != 1)
                continue;
            const auto& normal = static_cast<const CNormalWall&>(*wall);
            if (normal.m_wallPerimeterInfo.empty())
                continue;
            auto& list = infos[wall.get()];
            for (const auto& info : normal.m_wallPerimeterInfo)
                list.push_back(&info);
        }
    }
    return infos;
}

bool MeshHoldsEntries(const Mesh& mesh)
{
    return std::any_of(mesh.m_edges.begin(), mesh.m_edges.end(),
                       [](const auto& edge) { return !edge->m_heatLossSections.empty(); });
}

} // namespace

void ConvertOldHeatLossData(CFloor& floor)
{
    if (!floor.m_mesh || MeshHoldsEntries(*floor.m_mesh))
        return;
    const WallInfoMap infos = CollectWallInfos(floor);
    if (infos.empty())
        return;
    const HeatLossSource source(floor);
    if (!source.mesh)
        return;
    for (const auto& loop : OutlineLoops(*source.mesh))
        for (const auto& straight : BuildHeatLossStraightsFromWallInfo(loop, *source.map, infos)) {
            auto first = straight->m_edges.empty() ? nullptr : straight->m_edges.front().lock();
            auto holder = first ? EntryHolder(*source.map, *first) : nullptr;
            if (!holder)
                continue;
            // A straight of plain heat loss alone needs no entry (an empty list
            // reads as one section of type 0 from its start). When other
            // sections follow, its first section is kept, else the straight
            // would begin at the next section and the stretch before it would
            // fall to the straight before.
            const bool onlyPlain = straight->m_sections.size() == 1 && straight->m_sections.front().m_start <= 0
                && straight->m_sections.front().m_heatLossType == 0;
            if (onlyPlain)
                continue;
            for (const auto& section : straight->m_sections)
                holder->m_heatLossSections.push_back({section.m_start, section.m_heatLossType, false, 0});
        }
    // A straight's first section may begin part way along its first edge
    // (a record of a wall whose first stretch is plain): the edge's list
    // starts at 0 as a read list does.
    floor.m_mesh->m_StartHeatLossSectionsAtEdgeStarts();
    floor.m_heatLossMesh.reset();
    floor.m_heatLossEdgeMap.clear();
}

void TrimHeatLossEntries(CFloor& floor)
{
    const HeatLossSource source(floor);
    if (!source.mesh)
        return;
    for (const auto& loop : OutlineLoops(*source.mesh))
        for (const auto& straight : BuildHeatLossStraights(loop, *source.map)) {
            double length = 0.0;
            for (const auto& link : straight->m_edges)
                if (auto edge = link.lock())
                    length += edge->m_GetLength();
            auto first = straight->m_edges.empty() ? nullptr : straight->m_edges.front().lock();
            auto holder = first ? EntryHolder(*source.map, *first) : nullptr;
            for (MeshEdge* edge : {first.get(), holder.get()}) {
                if (!edge)
                    continue;
                auto& entries = edge->m_heatLossSections;
                const auto beyond = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
                    return static_cast<double>(entry.m_start) > length - 50.0;
                });
                entries.erase(beyond, entries.end());
            }
        }
}

} // namespace mesh

std::unique_ptr<FloorHeatLossInfo> MakeFloorHeatLossInfo(const CFloor& floor, const mesh::Mesh& mesh,
                                                         const HeatLossEdgeMap& edgeMap,
                                                         std::optional<int32_t> extension)
{
    auto info = std::make_unique<FloorHeatLossInfo>();
    if (floor.m_plan)
        info->m_thicknesses = floor.m_plan->m_GetThicknesses();
    for (const auto& loop : mesh::OutlineLoops(mesh)) {
        auto straights = mesh::BuildHeatLossStraights(loop, edgeMap);
        const mesh::HeatLossRuns runs = mesh::BuildHeatLossInfos(straights, edgeMap);
        const mesh::HeatLossRuns kept = mesh::FilterHeatLossInfosByExtension(runs, extension);
        info->m_straights.insert(info->m_straights.end(), straights.begin(), straights.end());
        info->m_infos.insert(info->m_infos.end(), kept.begin(), kept.end());
    }
    return info;
}

FloorHeatLossQueries::LengthsByType FloorHeatLossInfo::m_GetRunLengthsByHeatLossType() const
{
    LengthsByType lengths{};
    for (const auto& run : m_infos)
        if (run && run->m_heatLossType >= 0 && run->m_heatLossType < s_heatLossTypeCount)
            lengths[static_cast<std::size_t>(run->m_heatLossType)] += run->m_GetLength();
    return lengths;
}

double FloorHeatLossInfo::m_GetAlternativeWallLength() const
{
    double length = 0.0;
    for (const auto& run : m_infos) {
        if (!run || run->m_heatLossType != 2)
            continue;
        const auto room = run->m_GetRoom();
        if (!room || room->m_isRoomInRoof == 0)
            length += run->m_GetLength();
    }
    return length;
}

int64_t FloorHeatLossInfo::m_GetAlternativeWallArea() const
{
    int64_t area = 0;
    for (const auto& run : m_infos) {
        if (!run || run->m_heatLossType != 2)
            continue;
        const auto room = run->m_GetRoom();
        if (!room)
            continue;
        const int32_t height = room->m_ceilingHeight == std::numeric_limits<int32_t>::min()
            ? std::numeric_limits<int32_t>::max()
            : std::abs(room->m_ceilingHeight);
        area = mesh::SaturatingAdd(area, mesh::RoundedTimes(run->m_GetLength(), height));
    }
    return area;
}

std::pair<int64_t, int64_t> FloorHeatLossInfo::m_GetAlternativeWallOpeningAreas(std::optional<int32_t> extension,
                                                                                StandardThicknesses thicknesses) const
{
    std::pair<int64_t, int64_t> sums{0, 0};
    std::vector<int32_t> counted;
    for (const auto& run : m_infos) {
        if (!run || run->m_heatLossType != 2 || run->m_points.size() < 2)
            continue;
        const CRealLine line(run->m_points[0], run->m_points[1] - run->m_points[0]);
        for (const auto& room : run->m_GetRooms()) {
            if (extension && mesh::RunExtensionOfRoom(*room) != *extension)
                continue;
            const auto [windows, others] = room->m_SumOpeningAreasOnLine(line, counted, thicknesses);
            sums.first = mesh::SaturatingAdd(sums.first, windows);
            sums.second = mesh::SaturatingAdd(sums.second, others);
        }
    }
    return sums;
}

std::pair<int64_t, int64_t> FloorHeatLossInfo::m_GetAlternativeWallOpeningAreas(int32_t extension) const
{
    return m_GetAlternativeWallOpeningAreas(std::optional<int32_t>(extension), m_thicknesses);
}

std::string FloorHeatLossInfo::m_GetAlternativeWallAreaText(StandardThicknesses thicknesses) const
{
    const int64_t area = m_GetAlternativeWallArea();
    if (area > 0) {
        const auto [windows, others] = m_GetAlternativeWallOpeningAreas(std::nullopt, thicknesses);
        return AppendSquareMetreUnit(FormatSquareMetres(area - others - windows));
    }
    if (m_GetAlternativeWallLength() > 0.0)
        return "** Please check room heights **";
    return "(No alternative walls)";
}

FloorHeatLossQueries::BayLengthsByType FloorHeatLossInfo::m_GetBayLengthsByHeatLossType() const
{
    BayLengthsByType sums{};
    std::set<const CRoomItem*> counted;
    for (const auto& run : m_infos) {
        if (!run || run->m_points.size() < 2)
            continue;
        const CRealLine line(run->m_points[0], run->m_points[1] - run->m_points[0]);
        const double length = line.m_Length();
        const auto room = run->m_GetRoom();
        if (!room)
            continue;
        for (const auto& item : room->m_items) {
            auto wall = item ? item->m_wall.lock() : nullptr;
            if (!wall || counted.count(item.get()) != 0)
                continue;
            const CRealPoint point = CRealPoint::m_FromIntPoint(wall->m_GetPointAt(item->m_onSide));
            if (!mesh::IsOnRunLine(line, length, point, 0.01))
                continue;
            counted.insert(item.get());
            if (run->m_heatLossType >= 0 && run->m_heatLossType < s_heatLossTypeCount) {
                int32_t& sum = sums[static_cast<std::size_t>(run->m_heatLossType)];
                const int64_t added = static_cast<int64_t>(sum) + item->m_GetBayExtraLength(run->m_heatLossType);
                sum = static_cast<int32_t>(std::clamp<int64_t>(added, std::numeric_limits<int32_t>::min(),
                                                               std::numeric_limits<int32_t>::max()));
            }
        }
    }
    return sums;
}

double FloorHeatLossInfo::m_CountOpeningsByHeatLossType(int32_t heatLossType) const
{
    if (heatLossType < 0 || heatLossType >= s_heatLossTypeCount)
        return 0.0;
    return static_cast<double>(m_GetBayLengthsByHeatLossType()[static_cast<std::size_t>(heatLossType)]);
}

HeatLossRunAt FloorHeatLossInfo::m_FindHeatLossRunAt(const CWall& wall, int32_t position) const
{
    const mesh::MeshHeatLossInfo run = mesh::FindHeatLossRunAt(m_infos, wall, position);
    HeatLossRunAt answer;
    answer.found = !run.m_points.empty();
    answer.reachesRoom = answer.found && run.m_GetRoom() != nullptr;
    answer.heatLossType = answer.found ? run.m_heatLossType : -1;
    return answer;
}

std::vector<std::shared_ptr<CWall>> FloorHeatLossInfo::m_GetWalls() const
{
    std::vector<std::shared_ptr<CWall>> walls;
    for (const auto& run : m_infos) {
        auto edge = run ? run->m_edge.lock() : nullptr;
        auto wall = edge ? edge->m_wall.lock() : nullptr;
        if (wall && std::find(walls.begin(), walls.end(), wall) == walls.end())
            walls.push_back(wall);
    }
    return walls;
}

mesh::HeatLossRuns FloorHeatLossInfo::m_GetInfosForWall(const CWall& wall) const
{
    mesh::HeatLossRuns runs;
    for (const auto& run : m_infos) {
        auto edge = run ? run->m_edge.lock() : nullptr;
        if (edge && edge->m_wall.lock().get() == &wall)
            runs.push_back(run);
    }
    return runs;
}

} // namespace Tarvex
