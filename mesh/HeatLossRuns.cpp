/*
 * Cuts the sides of the outline into four-cornered wall pieces and answers questions about them.
 * The build flattens all sections into one list treated as a ring, where a piece ends at the next
 * record's near point, so the order of the straights and their sections fixes the geometry. Far
 * corners come from crossing neighbouring far lines, and curves become several pieces sharing one
 * number. Runs hold their straight and edge by weak links, so the length, room and position
 * queries give full answers only while the owners of both are alive.
 */
#include "mesh/HeatLossRuns.h"

#include <algorithm>
#include <cmath>

#include "core/CWallCurve.h"
#include "core/RealGeometry.h"
#include "mesh/EdgeRuns.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"

namespace Tarvex::mesh {

namespace {

// One section of a straight as the pieces are cut from it.
struct SectionRecord {
    int32_t start = 0;
    int32_t type = 0;
    int32_t wallHeight = 0;
    // 0 marks a straight piece; curves are numbered from 1.
    int32_t curveNumber = 0;
    // Where the section begins on the near side. Its end is not stored, because the next record's
    // near point supplies it.
    CRealPoint near;
    // The line of the wall's opposite side, used only for its crossings with other lines.
    CRealLine far;
    std::shared_ptr<HeatLossStraight> straight;
};

// A section whose end is known: vector leads from its near point to the next record's. Length
// stays 0 on all pieces of a curve but one, which carries the total.
struct PieceRecord {
    SectionRecord section;
    CRealPoint vector;
    CRealPoint farStart;
    CRealPoint farEnd;
    CRealPoint label;
    double length = 0.0;
};

// A quarter turn that keeps the length: (3, 0) becomes (0, 3).
CRealPoint Normal(const CRealPoint& d) { return CRealPoint(-d.m_y, d.m_x); }

// The cast relies on wall kind 1 being used by CNormalWall objects alone.
const CNormalWall* AsNormalWall(const CWall* wall)
{
    return wall && wall->m_GetWallKind() == 1 ? static_cast<const CNormalWall*>(wall) : nullptr;
}

// Typed size over drawn size of the edge's wall; 1 when either is not set.
double UserSizeFactor(const CWall* wall)
{
    const CNormalWall* normal = AsNormalWall(wall);
    if (!normal || normal->m_userSize <= 0 || normal->m_GetRealSize() <= 0)
        return 1.0;
    // 4400 typed over 4000 drawn gives 1.1; the test above keeps the divisor above 0.
    return static_cast<double>(normal->m_userSize) / static_cast<double>(normal->m_GetRealSize());
}

// Signed distance of the point from the origin, negative behind it. This is a plain dot product,
// so unit must have length 1.
double Along(const CRealPoint& origin, const CRealPoint& unit, const CRealPoint& point)
{
    const CRealPoint d = point - origin;
    return d.m_x * unit.m_x + d.m_y * unit.m_y;
}

} // namespace

HeatLossRuns BuildHeatLossInfos(const std::vector<std::shared_ptr<HeatLossStraight>>& straights,
                                const HeatLossEdgeMap& edgeMap)
{
    // 1. Section records.
    std::vector<SectionRecord> records;
    int32_t curveCount = 0;
    for (const auto& straight : straights) {
        if (!straight)
            continue;
        // The first edge alone decides, for all sections of the straight, whether it is curved and
        // where its far line runs.
        auto edge = straight->m_edges.empty() ? nullptr : straight->m_edges.front().lock();
        auto wall = edge ? edge->m_wall.lock() : nullptr;
        const CNormalWall* normal = AsNormalWall(wall.get());
        // The order of the tests matters, since each pointer is followed only after the check
        // before it. Four outline points are the least that give two per side, and so one piece;
        // with fewer the wall is handled as straight.
        const bool curved = normal && normal->m_IsCurved() && normal->m_curve->m_HasSampler()
            && normal->m_curve->m_curves->m_outline.m_GetCount() >= 4;
        for (const auto& section : straight->m_sections) {
            SectionRecord record;
            record.start = section.m_start;
            record.type = section.m_heatLossType;
            record.wallHeight = section.m_wallHeight;
            record.straight = straight;
            if (!curved) {
                record.near = section.m_point;
                if (edge && !edge->m_curvePoints.empty()) {
                    const auto& points = edge->m_curvePoints;
                    // From the last curve point towards the first one of the second half: with 4
                    // points, from point 3 to point 2.
                    record.far = CRealLine(points.back(), points[points.size() / 2] - points.back());
                }
                records.push_back(record);
                continue;
            }
            // All pieces cut from this section share the number, by which step 4 finds them again
            // as one group.
            record.curveNumber = ++curveCount;
            const auto& polygon = normal->m_curve->m_curves->m_outline.m_GetPoints();
            const std::size_t n = polygon.size();
            for (std::size_t k = 0; k + 2 <= n / 2; ++k) {
                SectionRecord piece = record;
                piece.near = CRealPoint(polygon[k].m_x, polygon[k].m_y);
                const CRealPoint a(polygon[n - 1 - k].m_x, polygon[n - 1 - k].m_y);
                const CRealPoint b(polygon[n - 2 - k].m_x, polygon[n - 2 - k].m_y);
                piece.far = CRealLine(a, b - a);
                records.push_back(piece);
            }
        }
    }
    const std::size_t m = records.size();
    if (m == 0)
        return {};

    // 2 and 3. Pieces with their far segments.
    std::vector<PieceRecord> pieces;
    for (std::size_t i = 0; i < m; ++i) {
        PieceRecord piece;
        piece.section = records[i];
        // The last record ends at the first one's near point, closing the ring. A single record
        // therefore gets a zero vector, and step 5 drops it unless it belongs to a curve.
        piece.vector = records[(i + 1) % m].near - records[i].near;
        const CRealLine& far = records[i].far;
        CRealPoint x1, x2, f1, f2;
        // A far corner is where this far line crosses the neighbour's, which mitres the corner of
        // two walls. Sections of one straight share the same far line and have no such crossing,
        // so there the corner is taken square across from the near point (f1 at the start, f2 at
        // the end).
        const bool hasX1 = far.m_Intersect(records[(i + m - 1) % m].far, x1);
        const bool hasX2 = far.m_Intersect(records[(i + 1) % m].far, x2);
        const bool hasF1 = far.m_Intersect(CRealLine(records[i].near, Normal(piece.vector)), f1);
        far.m_Intersect(CRealLine(records[i].near + piece.vector, Normal(piece.vector)), f2);
        if (hasX1 && hasX2) {
            piece.farStart = x1;
            piece.farEnd = x2;
        } else if (hasX1) {
            piece.farStart = x1;
            piece.farEnd = f2;
        } else if (hasX2) {
            if (!hasF1)
                continue;
            piece.farStart = f1;
            piece.farEnd = x2;
        } else {
            piece.farStart = f1;
            piece.farEnd = f2;
        }
        pieces.push_back(piece);
    }

    // 4. Labels and lengths.
    for (std::size_t i = 0; i < pieces.size();) {
        PieceRecord& piece = pieces[i];
        const int32_t curve = piece.section.curveNumber;
        if (curve == 0) {
            piece.label = piece.section.near + piece.vector * 0.5;
            piece.length = piece.vector.m_Length();
            ++i;
            continue;
        }
        // The pieces of a curve lie next to each other, so the group ends at the first piece with
        // another number.
        std::size_t end = i;
        double total = 0.0;
        while (end < pieces.size() && pieces[end].section.curveNumber == curve) {
            total += pieces[end].vector.m_Length();
            ++end;
        }
        const std::size_t n = end - i;
        // The total length goes to one piece and the label to the middle of the curve. With n = 4
        // the holder is the second piece, and its label is the midpoint of the third; with n = 1
        // both are the same piece.
        const std::size_t holder = i + (n / 2 >= 1 ? n / 2 - 1 : 0);
        const PieceRecord& middle = pieces[i + std::min(n / 2, n - 1)];
        pieces[holder].label = middle.section.near + middle.vector * 0.5;
        pieces[holder].length = total;
        i = end;
    }

    // 5. Runs.
    HeatLossRuns runs;
    for (const auto& piece : pieces) {
        // Curve pieces are kept even at length 0, since all but the holder have that length and
        // are still needed for their corners.
        if (!(piece.length > 0.0) && piece.section.curveNumber == 0)
            continue;
        auto run = std::make_shared<MeshHeatLossInfo>();
        const CRealPoint nearEnd = piece.section.near + piece.vector;
        run->m_points = {piece.section.near, nearEnd, piece.farEnd, piece.farStart};
        run->m_heatLossType = piece.section.type;
        run->m_curveNumber = piece.section.curveNumber;
        run->m_labelPoint = piece.label;
        run->m_length = piece.length;
        // A weak link: the run does not keep the straight alive once the caller lets go of it.
        run->m_straight = piece.section.straight;
        run->m_sectionStart = piece.section.start;
        run->m_wallHeight = piece.section.wallHeight;
        const auto& edges = piece.section.straight->m_edges;
        if (!edges.empty()) {
            auto first = edges.front().lock();
            auto mapped = first ? edgeMap.find(HeatLossEdgeKey(first.get())) : edgeMap.end();
            // The edge map's counterpart of the first edge is preferred; without an entry the run
            // links to that edge itself.
            run->m_edge = mapped != edgeMap.end() ? mapped->second : edges.front();
        }
        runs.push_back(run);
    }
    return runs;
}

double MeshHeatLossInfo::m_GetLength() const
{
    if (m_points.size() < 2)
        return 0.0;
    const CRealPoint nearStart = m_points[0];
    const CRealPoint vector = m_points[1] - nearStart;
    const double length = vector.m_Length();
    auto straight = m_straight.lock();
    // A straight over several edges may cross walls with different typed sizes, so one factor for
    // the whole length would not do.
    if (straight && straight->m_edges.size() >= 2) {
        // Each part of the near side that lies along an edge of the straight
        // is scaled by the typed size of that edge's wall over its drawn
        // size; the corners beyond the edges' inner faces are not scaled.
        if (length <= 0.0)
            return 0.0;
        const CRealPoint unit = vector * (1.0 / length);
        double result = length;
        for (const auto& link : straight->m_edges) {
            auto edge = link.lock();
            auto wall = edge ? edge->m_wall.lock() : nullptr;
            if (!wall)
                continue;
            const double factor = UserSizeFactor(wall.get());
            const auto& points = edge->m_curvePoints;
            if (factor == 1.0 || points.size() < 2)
                continue;
            // The edge's near side goes from point 0 to the last point of the first half: index 1
            // of 4.
            const std::size_t other = std::max<std::size_t>(points.size() / 2, 1) - 1;
            const double a = Along(nearStart, unit, points[0]);
            const double b = Along(nearStart, unit, points[other]);
            // The edge's stretch is clipped to this run, whichever way the edge points. On a run
            // of 1000, an edge from -50 to 400 with factor 1.1 overlaps by 400 and adds 40, giving
            // 1040.
            const double overlap = std::min(length, std::max(a, b)) - std::max(0.0, std::min(a, b));
            if (overlap > 0.0)
                result += overlap * (factor - 1.0);
        }
        return std::max(0.0, result);
    }
    auto edge = m_edge.lock();
    auto wall = edge ? edge->m_wall.lock() : nullptr;
    if (!wall)
        return length;
    double value = length;
    if (wall->m_IsCurved()) {
        // The curve's total sits on its holder piece and the others give 0, so adding up the
        // pieces counts the curve once.
        value = m_length;
        if (std::fabs(value) < 0.01)
            value = 0.0;
    }
    return value * UserSizeFactor(wall.get());
}

std::shared_ptr<CRoom> MeshHeatLossInfo::m_GetRoom() const
{
    // Goes through the run's own edge, which may be the one from the edge map, while m_GetRooms
    // goes through the edges of the straight.
    auto edge = m_edge.lock();
    auto face = edge ? edge->m_GetFace() : nullptr;
    return face ? face->m_room.lock() : nullptr;
}

std::vector<std::shared_ptr<CRoom>> MeshHeatLossInfo::m_GetRooms() const
{
    std::vector<std::shared_ptr<CRoom>> rooms;
    auto straight = m_straight.lock();
    if (!straight)
        return rooms;
    for (const auto& link : straight->m_edges) {
        auto edge = link.lock();
        auto face = edge ? edge->m_GetFace() : nullptr;
        auto room = face ? face->m_room.lock() : nullptr;
        // A room with several edges on the straight is listed once, at the place of its first
        // edge.
        if (room && std::find(rooms.begin(), rooms.end(), room) == rooms.end())
            rooms.push_back(room);
    }
    return rooms;
}

HeatLossRuns FilterHeatLossInfosByExtension(const HeatLossRuns& runs, std::optional<int32_t> extension)
{
    if (!extension)
        return runs;
    HeatLossRuns kept;
    for (const auto& run : runs) {
        // Entries must not be null here; BuildHeatLossInfos adds none that are.
        auto room = run->m_GetRoom();
        const int32_t number = room ? RunExtensionOfRoom(*room) : 4;
        if (number == *extension)
            kept.push_back(run);
    }
    return kept;
}

MeshHeatLossInfo FindHeatLossRunAt(const HeatLossRuns& runs, const CWall& wall, int32_t position)
{
    const CRealPoint point = CRealPoint::m_FromIntPoint(wall.m_GetPointAt(position));
    for (const auto& run : runs) {
        if (!run || run->m_points.size() < 2)
            continue;
        auto straight = run->m_straight.lock();
        if (!straight)
            continue;
        const bool linked = std::any_of(straight->m_edges.begin(), straight->m_edges.end(), [&](const auto& link) {
            auto edge = link.lock();
            return edge && edge->m_wall.lock().get() == &wall;
        });
        if (!linked)
            continue;
        const CRealLine near(run->m_points[0], run->m_points[1] - run->m_points[0]);
        const double length = near.m_Length();
        // A run without length has no direction, and the division below would be by 0.
        if (length <= 0.0)
            continue;
        const double across = near.m_OffsetFromLine(point).m_Length();
        const double along = Along(near.m_origin, near.m_direction * (1.0 / length), point);
        if (across < 0.01 && along > -0.01 && along < length + 0.01)
            return *run;
    }
    return MeshHeatLossInfo{};
}

} // namespace Tarvex::mesh
