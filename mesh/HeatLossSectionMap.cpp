/*
 * Works out which part of each mesh edge each heat-loss run covers, and numbers the resulting
 * sections across the floor. For each run, its chain of edges is laid out from the chain's start
 * to its end, the type changes are placed on each edge, and the pieces whose middle lies on the
 * run's near side are kept. Numbering must come last, because it needs the sections of all runs to
 * sort them. The lookups then find a section by a point and use the numbers to choose between
 * several matches.
 */
#include "mesh/HeatLossSectionMap.h"

#include <cmath>
#include <utility>
#include <vector>

#include "core/CRealLine.h"
#include "core/RealGeometry.h"
#include "mesh/EdgeRuns.h"
#include "model/CWall.h"
#include "model/items/CRoomItem.h"

namespace Tarvex::mesh {

namespace heat_loss_section_map {

// Shared by the on-segment test, the search for a chain's end and the numbering order.
constexpr double kOnLine = 0.01;

// The point lies on the segment from start along direction: less than 0.01
// from its line and between -0.01 and its length + 0.01 along it.
bool LiesOnSegment(const CRealPoint& start, const CRealPoint& direction, const CRealPoint& point)
{
    const CRealLine line(start, direction);
    if (line.m_OffsetFromLine(point).m_Length() >= kOnLine)
        return false;
    const double along = line.m_DistanceAlong(point);
    return along > -kOnLine && along < direction.m_Length() + kOnLine;
}

CRealPoint PointAlong(const CRealPoint& from, const CRealPoint& direction, double distance)
{
    return from + ScaledRealVector(direction, distance);
}

int32_t RoundedLength(double length)
{
    // Halves round away from zero, so 1234.5 gives 1235. Larger values are held at the int32_t
    // maximum, because casting a double outside the range is undefined.
    const double rounded = std::round(length);
    return rounded < 2147483647.0 ? static_cast<int32_t>(rounded) : 2147483647;
}

CRealPoint Midpoint(const CRealPoint& a, const CRealPoint& b) { return (a + b) * 0.5; }

// Where an edge's chain starts: the point of its first type change (the
// corner the chain begins at).
std::optional<CRealPoint> ChainStart(const HeatLossStraight& chain)
{
    if (chain.m_sections.empty())
        return std::nullopt;
    return chain.m_sections.front().m_point;
}

// The edge's side segment: from outline point n/2 - 1 to outline point 0; a
// zero segment at the origin without outline points.
std::pair<CRealPoint, CRealPoint> SideSegment(const MeshEdge& edge)
{
    const auto& points = edge.m_outlinePoints;
    if (points.empty())
        return {CRealPoint(), CRealPoint()};
    const std::size_t n = points.size();
    // The first half of the outline points is the side, walked backwards: with 4 points it goes
    // from point 1 to point 0. A single point gives a zero segment.
    const CRealPoint start = points[n / 2 >= 1 ? n / 2 - 1 : 0];
    return {start, points[0] - start};
}

// Where a type begins on an edge, measured from the start of the edge's side, with 0 for the start
// itself.
struct Piece {
    double distance = 0.0;
    int32_t type = 0;
};

// The end of a chain when the run list gives none that fits: the near end of
// the last run on the chain.
std::optional<CRealPoint> LastRunEnd(const HeatLossRuns& runs, const HeatLossStraight* chain)
{
    std::optional<CRealPoint> end;
    // No early exit: a later run on the same chain replaces the end found before.
    for (const auto& run : runs)
        if (run && run->m_straight.lock().get() == chain && run->m_points.size() >= 2)
            end = run->m_points[1];
    return end;
}

// Stable insertion sort that never leaves the range, whatever the order
// says: the section order compares within tolerances and is not a strict
// weak order, which the standard sorts need.
template <typename T, typename Less> void InsertionSort(std::vector<T>& items, Less less)
{
    for (std::size_t i = 1; i < items.size(); ++i) {
        std::size_t j = i;
        // The place is found before anything is moved, so the order compares intact items.
        // Stopping at the first item that is not greater keeps ties in their old order.
        while (j > 0 && less(items[i], items[j - 1]))
            --j;
        if (j != i) {
            T moved = std::move(items[i]);
            for (std::size_t k = i; k > j; --k)
                items[k] = std::move(items[k - 1]);
            items[j] = std::move(moved);
        }
    }
}

} // namespace heat_loss_section_map

std::shared_ptr<HeatLossStraight> FindNextRunWithOtherStart(const HeatLossRuns& runs, std::size_t position)
{
    using namespace heat_loss_section_map;
    if (position >= runs.size() || !runs[position])
        return nullptr;
    auto own = runs[position]->m_straight.lock();
    const auto ownStart = own ? ChainStart(*own) : std::nullopt;
    if (!ownStart)
        return nullptr;
    // Steps start at 1 and wrap round, so the run itself is not visited: with 5 runs and position
    // 3 the order is 4, 0, 1, 2. Other runs of the same chain share its start and are passed over.
    for (std::size_t step = 1; step < runs.size(); ++step) {
        const auto& run = runs[(position + step) % runs.size()];
        auto chain = run ? run->m_straight.lock() : nullptr;
        const auto start = chain ? ChainStart(*chain) : std::nullopt;
        if (start && (std::abs(start->m_x - ownStart->m_x) >= kMeshEpsilon
                      || std::abs(start->m_y - ownStart->m_y) >= kMeshEpsilon))
            return chain;
    }
    return nullptr;
}

bool ExportedHeatLossSectionLess(const EdgeHeatLossPiece& a, const MeshEdge* aEdge, const EdgeHeatLossPiece& b,
                                 const MeshEdge* bEdge)
{
    using heat_loss_section_map::kOnLine;
    // Equality within a tolerance does not carry over: 0 and 0.008 tie, 0.008 and 0.016 tie, yet 0
    // comes before 0.016. Sorting with this order needs InsertionSort, not std::sort.
    if (std::abs(a.start.m_x - b.start.m_x) > kOnLine)
        return a.start.m_x < b.start.m_x;
    if (std::abs(a.start.m_y - b.start.m_y) > kOnLine)
        return a.start.m_y < b.start.m_y;
    // Sections on the same edge, or on edges without a start vertex to compare, tie and keep the
    // order they had.
    if (!aEdge || !bEdge || aEdge == bEdge || !aEdge->m_start || !bEdge->m_start)
        return false;
    const CRealPoint& p = aEdge->m_start->m_point;
    const CRealPoint& q = bEdge->m_start->m_point;
    if (std::abs(p.m_x - q.m_x) > kOnLine)
        return p.m_x < q.m_x;
    if (std::abs(p.m_y - q.m_y) > kOnLine)
        return p.m_y < q.m_y;
    return false;
}

EdgeHeatLossPieces BuildHeatLossSectionMap(const HeatLossRuns& runs)
{
    using namespace heat_loss_section_map;
    EdgeHeatLossPieces map;
    for (std::size_t position = 0; position < runs.size(); ++position) {
        const auto& run = runs[position];
        auto chain = run ? run->m_straight.lock() : nullptr;
        if (!chain || run->m_points.size() < 2)
            continue;
        const auto start = ChainStart(*chain);
        if (!start)
            continue;
        const CRealPoint R = *start;
        const CRealPoint straightStart = run->m_points[0];
        const CRealPoint straightDirection = run->m_points[1] - straightStart;

        // The chain ends where the next run with another start begins, when
        // that point lies on the chain's line; otherwise (a floor of one
        // chain, or the next run on another outline loop) where the chain's
        // last run ends.
        const std::optional<CRealPoint> lastEnd = LastRunEnd(runs, chain.get());
        // A provisional end, which also gives the line that the next chain's start is tested
        // against.
        CRealPoint end = lastEnd ? *lastEnd : run->m_points[1];
        if (auto next = FindNextRunWithOtherStart(runs, position)) {
            const auto nextStart = ChainStart(*next);
            const CRealPoint along = end - R;
            // If the provisional end practically coincides with R there is no line to test
            // against, and the next start is taken as it is.
            if (nextStart
                && (along.m_Length() < kOnLine
                    || CRealLine(R, along).m_OffsetFromLine(*nextStart).m_Length() < kOnLine))
                end = *nextStart;
        }
        const CRealPoint V = end - R;

        const auto& changes = chain->m_sections;
        std::vector<std::shared_ptr<MeshEdge>> edges;
        edges.reserve(chain->m_edges.size());
        // Expired links stay in the list as nulls, so that j remains the edge's place in the chain
        // and the tests for first and last edge hold.
        for (const auto& link : chain->m_edges)
            edges.push_back(link.lock());
        const std::size_t k = edges.size();
        for (std::size_t j = 0; j < k; ++j) {
            const auto& edge = edges[j];
            if (!edge)
                continue;
            const EdgeRun side = CollectStraightRunContaining(edge);
            auto sideFirst = side.empty() ? nullptr : side.front().lock();
            if (!sideFirst || !sideFirst->m_wall.lock())
                continue;
            auto [U, W] = SideSegment(*edge);
            // The chain's start replaces the first side's own start, so that the corner is covered
            // too.
            if (j == 0)
                U = R;
            // The last side is stretched to the chain's end. This must follow the change of U: for
            // a chain of one edge it gives U = R and W = V, the whole chain.
            if (j + 1 == k)
                W = (R + V) - U;

            std::vector<Piece> pieces;
            if (changes.empty()) {
                pieces.push_back({0.0, 0});
            } else if (changes.size() == 1) {
                pieces.push_back({0.0, changes.front().m_heatLossType});
            } else {
                // A change on this edge starts a piece at its distance from U. A change before the
                // edge counts from 0 when the next change falls on the edge, since its type is
                // already running there. With changes at 0, 300 and 900 and an edge from 500 to
                // 1000, the second type starts at 0 and the third at 400.
                for (std::size_t c = 0; c < changes.size(); ++c) {
                    const CRealPoint P = PointAlong(R, V, changes[c].m_start);
                    if (LiesOnSegment(U, W, P)) {
                        pieces.push_back({std::round((P - U).m_Length()), changes[c].m_heatLossType});
                    } else if (c + 1 < changes.size()
                               && LiesOnSegment(U, W, PointAlong(R, V, changes[c + 1].m_start))) {
                        pieces.push_back({0.0, changes[c].m_heatLossType});
                    }
                }
            }

            const MeshEdge* previous = j > 0 ? edges[j - 1].get() : nullptr;
            const MeshEdge* next = j + 1 < k ? edges[j + 1].get() : nullptr;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                CRealPoint A = U;
                // The gap between neighbouring sides, such as the thickness of a wall between
                // rooms, is split in the middle: a previous side ending at 100 and this one
                // starting at 200 give 150. A type change further along the edge replaces this
                // start.
                if (j > 0 && previous && !previous->m_outlinePoints.empty())
                    A = Midpoint(U, previous->m_outlinePoints[0]);
                if (pieces[i].distance > 0.0)
                    A = PointAlong(U, W, pieces[i].distance);
                CRealPoint B = U + W;
                if (j + 1 < k && next && !next->m_outlinePoints.empty()) {
                    const std::size_t n = next->m_outlinePoints.size();
                    B = Midpoint(U + W, next->m_outlinePoints[n / 2 >= 1 ? n / 2 - 1 : 0]);
                }
                // A piece ends where the next one on the edge begins; only the last piece reaches
                // the edge's end.
                if (i + 1 < pieces.size())
                    B = PointAlong(U, W, pieces[i + 1].distance);
                // Each run of a chain works through all the chain's edges and finds the same
                // pieces. This test leaves a piece to the run it lies on; without it, a chain of
                // three runs would list its pieces three times.
                if (!LiesOnSegment(straightStart, straightDirection, Midpoint(A, B)))
                    continue;
                // The number stays -1 until the numbering below. The two points are the ends of
                // the run's whole near side, not of this piece, so sections of one run on
                // different edges share them.
                map[edge.get()].push_back({pieces[i].type, RoundedLength((B - A).m_Length()), -1, straightStart,
                                           straightStart + straightDirection});
            }
        }
    }

    // Numbering across the floor.
    struct Entry {
        const MeshEdge* edge;
        // Points into the map's own lists, so nothing may be added to the map until the numbers
        // are written.
        EdgeHeatLossPiece* section;
    };
    std::vector<Entry> entries;
    for (auto& [edge, sections] : map)
        for (auto& section : sections)
            entries.push_back({edge, &section});
    // Ties keep the order in which the entries were gathered: that of the map, then that of each
    // edge's list.
    InsertionSort(entries, [](const Entry& a, const Entry& b) {
        return ExportedHeatLossSectionLess(*a.section, a.edge, *b.section, b.edge);
    });
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].section->heatLossId = static_cast<int32_t>(i);
    return map;
}

std::optional<EdgeHeatLossPiece> FindHeatLossSectionAtPoint(const EdgeHeatLossPieces& sections,
                                                            const CRealPoint& point)
{
    std::optional<EdgeHeatLossPiece> found;
    for (const auto& [edge, list] : sections)
        for (const auto& section : list)
            if (heat_loss_section_map::LiesOnSegment(section.start, section.end - section.start, point)
                && (!found || section.heatLossId < found->heatLossId))
                found = section;
    return found;
}

std::optional<EdgeHeatLossPiece> FindItemHeatLossSection(const EdgeHeatLossPieces& sections, const CRoomItem& item)
{
    if (!item.m_HasWall())
        return std::nullopt;
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!wall)
        return std::nullopt;
    // The item is matched by its position alone, not by the edge under which a section is listed.
    return FindHeatLossSectionAtPoint(sections, CRealPoint::m_FromIntPoint(wall->m_GetPointAt(item.m_onSide)));
}

std::string GlazingGapText(int32_t code)
{
    switch (code) {
    case 1:
        return "6mm";
    case 2:
        return "12mm";
    case 3:
        return "16mm+";
    default:
        return "Unknown";
    }
}

} // namespace Tarvex::mesh
