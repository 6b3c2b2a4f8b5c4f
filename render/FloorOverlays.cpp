/*
 * Works out and draws the annotations laid over a floor plan: size labels of walls and sides,
 * split marks, angle labels and the grid. The sides of a mesh face pass through a chain whose
 * order matters: they are collected and ranked, emptied where an equal side lies opposite, turned
 * into labels in the floor's draw data, moved apart where they overlap, and at last copied to
 * their walls. The size labels of single walls are a second path, which can take over the labels
 * of unchanged rooms from the frame before. Boxes are held in plan units, but their sizes and gaps
 * often start as pixels, so most of the code depends on a mapping with a positive scale.
 */
#include "render/FloorOverlays.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "core/Angles.h"
#include "core/CRealRect.h"
#include "core/NumberFormat.h"
#include "core/RealGeometry.h"
#include "drawing/Drawing.h"
#include "drawing/ScopedDrawingTransform.h"
#include "mesh/Mesh.h"
#include "mesh/MeshPrefetch.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"
#include "model/RoomPrefetch.h"

namespace Tarvex::editor {

namespace {

// Pi / 180. Directions that differ by less than this count as the same.
constexpr double kOverlayOneDegree = 0.017453292519943295;
const std::string kOverlayLabelFont = "Tahoma";

// The result lies between -pi and pi, so a difference of two has to be normalised before it is
// compared: 179 and -179 degrees are 2 degrees apart, not 358.
double OverlayDirectionAngle(const CRealPoint& vector) { return std::atan2(vector.m_y, vector.m_x); }

// An edge with a live opposite (asked without taking a share of it).
bool OverlayEdgeIsShared(const mesh::MeshEdge& edge) { return !edge.m_opposite.expired(); }

// Looks at the first edge alone: the result is null for an empty run and also when that edge is
// gone while later ones still live. The returned share keeps the edge alive as long as the caller
// holds it.
std::shared_ptr<mesh::MeshEdge> FirstLiveEdgeOfRun(const std::vector<std::weak_ptr<mesh::MeshEdge>>& edges)
{
    return edges.empty() ? nullptr : edges.front().lock();
}

// The typed size of an outline wall when it is at least 1, else the drawn
// length.
int32_t RunLabelWallLength(const CWall& wall)
{
    if (const auto* normal = dynamic_cast<const CNormalWall*>(&wall); normal && normal->m_userSize >= 1)
        return normal->m_userSize;
    return wall.m_GetLength();
}

// A box is held as left, top, right, bottom.
CRealPoint PlanBoxCentre(const PlanBox& box) { return CRealPoint((box[0] + box[2]) / 2.0, (box[1] + box[3]) / 2.0); }

// The coordinates are cut to whole units first, and boxes that merely touch do not overlap. With a
// right side at 100.9 and the other's left side at 100.2, both become 100 and there is no overlap.
bool RunLabelBoxesOverlap(const PlanBox& a, const PlanBox& b)
{
    auto t = [](double v) { return static_cast<int64_t>(v); };
    const int64_t left = std::max(t(a[0]), t(b[0]));
    const int64_t right = std::min(t(a[2]), t(b[2]));
    const int64_t top = std::max(t(a[1]), t(b[1]));
    const int64_t bottom = std::min(t(a[3]), t(b[3]));
    return right > left && bottom > top;
}

// The foot of the point on the line.
CRealPoint FootOnOverlayLine(const CRealLine& line, const CRealPoint& point)
{
    // The distance along the line over its length gives the share of the direction vector to add.
    // A line without length would divide by zero, so its origin stands in as the foot.
    const double length = line.m_Length();
    if (length <= 0.0)
        return line.m_origin;
    return line.m_origin + line.m_direction * (line.m_DistanceAlong(point) / length);
}

// The direction is the whole edge vector, not a unit vector; callers divide by the line's length
// where they need one.
CRealLine OverlayEdgeLine(const mesh::MeshEdge& edge) { return CRealLine(edge.m_GetStartPoint(), edge.m_GetVector()); }

// The vector from the corner to the crossing of the perpendiculars erected
// on both arms 1000 units from the corner: it lies along the bisector, on the
// far side for angles over 180 degrees. Arms in one line have no crossing;
// their bisector is the first arm's normal.
CRealPoint AngleLabelBisector(const CRealPoint& a, const CRealPoint& corner, const CRealPoint& b)
{
    // For arms along +x and +y from a corner at 0,0 the perpendiculars start at (1000, 0) and (0,
    // 1000) and cross at (1000, 1000), which is the diagonal between the arms. Giving both arms
    // the same length is what puts the crossing on the bisector.
    const CRealPoint armA = ScaledRealVector(a - corner, 1000.0);
    const CRealPoint armB = ScaledRealVector(b - corner, 1000.0);
    const CRealLine perpendicularA(corner + armA, CRealPoint(-armA.m_y, armA.m_x));
    const CRealLine perpendicularB(corner + armB, CRealPoint(-armB.m_y, armB.m_x));
    CRealPoint crossing;
    if (perpendicularA.m_Intersect(perpendicularB, crossing))
        return crossing - corner;
    return CRealPoint(-armA.m_y, armA.m_x);
}

std::string AngleLabelText(double degrees)
{
    const double tenths = std::round(degrees * 10.0) / 10.0;
    return FormatDecimalPlaces(tenths, 1) + "\xC2\xB0";
}

// Plan coordinate of a device coordinate, in integers; the device value
// itself at scale 0.
int64_t GridDeviceToPlan(int64_t device, int64_t origin, int64_t centre, int64_t scale)
{
    if (scale == 0)
        return device;
    // Multiplying before dividing keeps the precision that integer division would lose. When the
    // scale equals the unit scale, device 300 with origin 100 and centre 50 gives 250.
    return (device - origin) * CQVRMapping::s_unitScale / scale + centre;
}

// Division cuts towards zero, which already rounds a negative value up, so just positive values
// need the extra step. With step 500, 1200 becomes 1500 and -1200 becomes -1000.
int64_t GridCeilToStep(int64_t value, int64_t step)
{
    int64_t q = value / step;
    if (value % step != 0 && value > 0)
        ++q;
    return q * step;
}

// The number of edges at each vertex of a mesh: an open-addressed table
// keyed on the vertex's address, grown to stay at most half full.
class SplitMarkVertexCounts {
public:
    // The size has to be a power of two, since m_Find wraps with a mask. For 100 vertices it
    // doubles from 16 to 256, the first size that is at least 200.
    explicit SplitMarkVertexCounts(std::size_t vertices)
    {
        std::size_t size = 16;
        while (size < vertices * 2)
            size *= 2;
        m_slots.assign(size, Slot{});
    }

    // Growing comes before the look-up because it replaces the slots: a reference taken earlier
    // would dangle. It also makes sure that there is an empty slot for m_Find to stop at.
    void m_Add(const mesh::MeshVertex* vertex)
    {
        if ((m_used + 1) * 2 > m_slots.size())
            m_Grow();
        Slot& slot = m_slots[m_Find(vertex)];
        if (slot.count == 0) {
            slot.vertex = vertex;
            ++m_used;
        }
        ++slot.count;
    }

    // A vertex that was never added leads to an empty slot, whose count is 0.
    std::size_t m_Count(const mesh::MeshVertex* vertex) const { return m_slots[m_Find(vertex)].count; }

private:
    // A count of 0 marks a slot as empty, not a null vertex. Null is therefore a key like the
    // others, and the ends of edges that have no next edge are counted under it.
    struct Slot {
        const mesh::MeshVertex* vertex = nullptr;
        std::size_t count = 0;
    };

    // The vertex's slot, or the empty slot where it would go.
    std::size_t m_Find(const mesh::MeshVertex* vertex) const
    {
        const std::size_t mask = m_slots.size() - 1;
        // The multiplication is done first, then the shift by 20, then the mask. The low four
        // address bits are dropped because they differ little between allocated objects, and the
        // product spreads the rest over the table.
        std::size_t at = (reinterpret_cast<std::uintptr_t>(vertex) >> 4) * 0x9E3779B97F4A7C15ull >> 20 & mask;
        // Steps to the next slot on a collision and wraps at the end. The loop ends because at
        // least half of the slots are empty.
        while (m_slots[at].count != 0 && m_slots[at].vertex != vertex)
            at = (at + 1) & mask;
        return at;
    }

    void m_Grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        // After the swap the old entries are in the local list and the member is the empty table
        // of double size. A slot's place depends on the mask, so each entry has to be looked up
        // anew rather than copied to its old index. The number of used slots stays the same.
        old.swap(m_slots);
        for (const Slot& slot : old)
            if (slot.count != 0)
                m_slots[m_Find(slot.vertex)] = slot;
    }

    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
};

} // namespace

// Ranks a run by its number of edges and by whether one of them has a live opposite: 1 for a
// single edge without, 2 for a single edge with, 4 for several edges with, 5 for the rest.
// CompareSideRuns puts low ranks first, so single edges come before longer runs.
std::vector<SideRun> CollectSideRuns(const mesh::MeshFace& face)
{
    std::vector<SideRun> runs;
    for (auto& edges : face.m_GetEdgeRuns()) {
        SideRun run;
        bool anyShared = false;
        for (const auto& weak : edges)
            if (auto edge = weak.lock(); edge && OverlayEdgeIsShared(*edge))
                anyShared = true;
        if (edges.size() == 1)
            run.rank = anyShared ? 2 : 1;
        else
            run.rank = anyShared ? 4 : 5;
        // The edges are moved out here, so the tests on them above have to come first.
        run.edges = std::move(edges);
        runs.push_back(std::move(run));
    }
    return runs;
}

// Puts the lower rank first, then the smaller y of the first edge's mid-point. Mid-points less
// than 0.001 apart in y count as level, and then the larger x goes first: of (0, 100) and (200,
// 100.0005) the second leads.
bool CompareSideRuns(const SideRun& a, const SideRun& b)
{
    if (a.rank != b.rank)
        return a.rank < b.rank;
    const auto firstA = FirstLiveEdgeOfRun(a.edges);
    const auto firstB = FirstLiveEdgeOfRun(b.edges);
    if (!firstA || !firstB)
        return false;
    const CRealPoint midA = firstA->m_GetMidPoint();
    const CRealPoint midB = firstB->m_GetMidPoint();
    if (std::fabs(midA.m_y - midB.m_y) >= 0.001)
        return midA.m_y < midB.m_y;
    return midA.m_x > midB.m_x;
}

// Keeps one of two sides that face each other with the same length, so that a rectangle is left
// with two of its four. The earlier run of a pair stays, which makes the order of the list decide
// which side gets the label.
void DropOppositeEqualSides(std::vector<SideRun>& runs)
{
    // A side from its first edge's start to the end of its last edge.
    auto sideOf = [](const SideRun& run, CRealPoint& start, CRealPoint& end) {
        auto first = FirstLiveEdgeOfRun(run.edges);
        auto last = run.edges.empty() ? nullptr : run.edges.back().lock();
        // The end point of an edge is the start of its next one, so a last edge without a next has
        // no end to compare.
        if (!first || !last || !last->m_GetNext())
            return false;
        start = first->m_GetStartPoint();
        end = last->m_GetEndPoint();
        return true;
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        CRealPoint startA, endA;
        if (runs[i].edges.empty() || !sideOf(runs[i], startA, endA))
            continue;
        const CRealPoint a = endA - startA;
        for (std::size_t j = i + 1; j < runs.size(); ++j) {
            CRealPoint startB, endB;
            if (runs[j].edges.empty() || !sideOf(runs[j], startB, endB))
                continue;
            const CRealPoint b = endB - startB;
            if (!AreVectorsParallel(a, b))
                continue;
            // Sides facing each other run in opposite directions round the face. Parallel sides
            // with the same direction, such as two parts of one stepped side, are both kept.
            if (std::fabs(NormaliseAngle(OverlayDirectionAngle(a) - OverlayDirectionAngle(b))) < kOverlayOneDegree)
                continue;
            if (std::fabs(a.m_Length() - b.m_Length()) >= 5.0)
                continue;
            // The end of the second side has to lie square across from the start of the first. For
            // a first side from (0, 0) to (4000, 0), one from (4000, 3000) to (0, 3000) ends at
            // distance 0 and is dropped; one from (4500, 3000) to (500, 3000) ends at 500 and
            // stays.
            if (std::fabs(CRealLine(startA, a).m_DistanceAlong(endB)) >= 5.0)
                continue;
            // The run is emptied, not erased, so the indexes of both loops stay valid. Later turns
            // of the loops and BuildWallRunLabels pass over runs without edges.
            runs[j].edges.clear();
        }
    }
}

// Adds one label for each run that still has live edges, with its box beside the line between the
// inner corners. It adds to the labels already in the floor data and does not clear them.
void BuildWallRunLabels(DrawDataForFloorInEditor& floorData, const SizeLabelMetrics& metrics, int units,
                        StandardThicknesses thicknesses, const std::vector<SideRun>& runs)
{
    if (metrics.mapping.m_scale <= 0 || !metrics.measurer)
        return;
    for (const auto& run : runs) {
        auto first = FirstLiveEdgeOfRun(run.edges);
        auto last = run.edges.empty() ? nullptr : run.edges.back().lock();
        // The inner end corner of the run is the inner start corner of the edge that follows it,
        // so a run whose last edge has no next is skipped.
        auto after = last ? last->m_GetNext() : nullptr;
        if (!first || !after)
            continue;
        const CRealPoint start = first->m_GetInnerStartCorner(thicknesses);
        const CRealPoint end = after->m_GetInnerStartCorner(thicknesses);
        CRealPoint direction = end - start;
        // A deviation under one unit is flattened so that the placement sees a level or upright
        // line. A direction of (3200, 0.4) would otherwise fail the 0.001 test there, and the
        // label would be set off by the width of its text instead of its height.
        if (std::fabs(direction.m_x) < 1.0)
            direction.m_x = 0.0;
        if (std::fabs(direction.m_y) < 1.0)
            direction.m_y = 0.0;
        // The number shown comes from the first edge's wall when there is one, else from the
        // rounded distance between the inner corners. The box is placed by the corners in both
        // cases.
        auto wall = first->m_wall.lock();
        const int32_t length
            = wall ? RunLabelWallLength(*wall) : static_cast<int32_t>(std::round(direction.m_Length()));
        WallRunLabel label;
        label.edges = run.edges;
        label.rect = GetSizeLabelRect(metrics, CRealLine(start, direction), length, units);
        label.length = length;
        floorData.m_runLabels.push_back(std::move(label));
        // WallSizeLabelMaker leaves out the current room's walls that are in the set it is given,
        // so a wall noted here need not be labelled twice.
        if (wall)
            floorData.m_labelledWalls.insert(wall.get());
    }
}

// The line from the point towards the centre of the box, cut off at the first side in the list
// that it reaches on the way. The line is empty when the point is the centre, or lies inside the
// box, where no side is reached before the centre.
CRealLine LeaderToRectBorder(const PlanBox& rect, const CRealPoint& point)
{
    const CRealPoint centre = PlanBoxCentre(rect);
    const CRealPoint toCentre = centre - point;
    if (toCentre.m_Length() <= 0.0)
        return CRealLine();
    // The sides in the order top, right, bottom, left: a horizontal side
    // meets the line at y, a vertical one at x.
    struct Side {
        bool horizontal;
        double value;
    };
    const Side sides[] = {{true, rect[1]}, {false, rect[2]}, {true, rect[3]}, {false, rect[0]}};
    for (const Side& side : sides) {
        const double along = side.horizontal ? toCentre.m_y : toCentre.m_x;
        if (along == 0.0)
            continue;
        // The share of the way to the centre at which the side is met; below 0 it lies behind the
        // point, above 1 beyond the centre. For the box 0, 0, 40, 20 and the point (20, 60) the
        // top gives 1.2 and is passed over, the upright sides are skipped, and the bottom gives
        // 0.8, so the leader ends at (20, 20).
        const double t = (side.value - (side.horizontal ? point.m_y : point.m_x)) / along;
        if (t < 0.0 || t > 1.0)
            continue;
        return CRealLine(point, toCentre * t);
    }
    return CRealLine();
}

// Goes once through the pairs of labels. In an overlapping pair the first box is moved off its
// edge and gets a leader, while the second stays and just gets a leader. A moved box is compared
// with the labels after it at its new place.
void SeparateOverlappingRunLabels(DrawDataForFloorInEditor& floorData, StandardThicknesses thicknesses)
{
    auto& labels = floorData.m_runLabels;
    if (labels.size() < 2)
        return;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            if (!RunLabelBoxesOverlap(labels[i].rect, labels[j].rect))
                continue;
            // The edge's length is a divisor below, so an edge without length leaves its label
            // where it is.
            if (auto edge = FirstLiveEdgeOfRun(labels[i].edges); edge && edge->m_GetLength() > 0.0) {
                const CRealLine line = OverlayEdgeLine(*edge);
                const CRealPoint centre = PlanBoxCentre(labels[i].rect);
                const CRealPoint foot = FootOnOverlayLine(line, centre);
                const double distance = (centre - foot).m_Length();
                const double edgeLength = line.m_Length();
                const CRealPoint normal(line.m_direction.m_y / edgeLength, -line.m_direction.m_x / edgeLength);
                // The centre goes to the side the normal points to, whichever side it was on, and
                // further out by the edge's offsets. For an edge from (0, 0) to (4000, 0), a
                // centre at (2000, 100) and offsets of 300, the normal is (0, -1) and the new
                // centre (2000, -400).
                const CRealPoint moved = foot + normal * (distance + edge->m_GetOffsets(thicknesses));
                const CRealPoint shift = moved - centre;
                PlanBox& box = labels[i].rect;
                box = {box[0] + shift.m_x, box[1] + shift.m_y, box[2] + shift.m_x, box[3] + shift.m_y};
                // The leader starts beside the foot, a quarter of the edge further along but at
                // most 50 units: 30 for an edge of 120, 50 for one of 4000.
                const CRealPoint along = line.m_direction * (std::min(edgeLength / 4.0, 50.0) / edgeLength);
                labels[i].leader = LeaderToRectBorder(box, foot + along);
            }
            if (auto edge = FirstLiveEdgeOfRun(labels[j].edges)) {
                const CRealPoint foot = FootOnOverlayLine(OverlayEdgeLine(*edge), PlanBoxCentre(labels[j].rect));
                labels[j].leader = LeaderToRectBorder(labels[j].rect, foot);
            }
        }
    }
}

// Copies the boxes to the walls of the runs' first edges. It has to come after
// SeparateOverlappingRunLabels, or the walls would keep the boxes from before the move. Of two
// labels for the same wall the later one stays.
void StoreRunLabelRects(DrawDataForFloorInEditor& floorData)
{
    for (const auto& label : floorData.m_runLabels) {
        auto edge = FirstLiveEdgeOfRun(label.edges);
        auto wall = edge ? edge->m_wall.lock() : nullptr;
        if (!wall)
            continue;
        // Converting a double outside the range of int32_t is undefined, so the value is clamped
        // first; the fraction is then cut off.
        auto t = [](double v) { return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0)); };
        wall->m_sizeLabelRect = CMRect(t(label.rect[0]), t(label.rect[1]), t(label.rect[2]), t(label.rect[3]));
    }
}

// Finds the points where a straight wall goes on as a second edge of the same thickness, with no
// other wall joining there, and makes a line across the wall at each.
std::vector<WallSplitMark> CollectWallSplitMarks(const mesh::Mesh& mesh)
{
    // Doubles of 1 or more that differ at all differ by at least this much, so offsets of that
    // size have to be exactly equal.
    constexpr double kEqualOffsets = 2.220446049250313e-16; // 2^-52
    // One walk over the edges: every edge is counted at its vertices, and
    // the edges that pass every test but the count at their split vertex
    // are kept (in the mesh's order) for that test once all are counted.
    // An edge that starts and ends at the same vertex counts once there, as
    // the mesh's own look-up counts it.
    SplitMarkVertexCounts edgesAtVertex(mesh.m_vertices.size());
    // The plain pointers hold because the mesh keeps its edges during the call.
    struct Candidate {
        const mesh::MeshEdge* edge;
        const mesh::MeshEdge* next;
        CRealPoint vector;
        bool shared;
    };
    std::vector<Candidate> candidates;
    const auto& edges = mesh.m_edges;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        mesh::PrefetchMeshEdgesAhead(edges, i);
        const auto& edge = edges[i];
        if (!edge)
            continue;
        // The next edge is looked at in place: the mesh holds it for as long
        // as this walk lasts.
        const mesh::MeshEdge* next = edge->m_next.m_Peek();
        const mesh::MeshVertex* start = edge->m_start;
        const mesh::MeshVertex* end = next ? next->m_start : nullptr;
        // The counting stands before the tests below because edges that fail them still meet at
        // the vertex and have to be part of its count.
        edgesAtVertex.m_Add(start);
        if (end != start)
            edgesAtVertex.m_Add(end);
        // The mark is cut from the two lines between outline points 0 and 1 and points 2 and 3, so
        // an outline with another number of points cannot be used.
        if (edge->m_outlinePoints.size() != 4 || !next || !next->m_start)
            continue;
        if (std::fabs(edge->m_innerOffset - next->m_innerOffset) >= kEqualOffsets
            || std::fabs(edge->m_outerOffset - next->m_outerOffset) >= kEqualOffsets)
            continue;
        // The next edge has to go on within one degree of this one's direction, otherwise the
        // vertex is a corner and not a split.
        const CRealPoint vector = next->m_start->m_point - edge->m_GetStartPoint();
        if (std::fabs(NormaliseAngle(OverlayDirectionAngle(next->m_GetVector()) - OverlayDirectionAngle(vector)))
            >= kOverlayOneDegree)
            continue;
        const bool shared = OverlayEdgeIsShared(*edge);
        if (shared != OverlayEdgeIsShared(*next))
            continue;
        candidates.push_back(Candidate{edge.get(), next, vector, shared});
    }
    std::vector<WallSplitMark> marks;
    for (const Candidate& candidate : candidates) {
        // Two edges without opposites make a count of 2 at the vertex; with opposites each piece
        // is there twice, which makes 4. A further wall raises the count and the mark is left out.
        // The test needs the finished counts and so cannot be part of the walk above.
        if (edgesAtVertex.m_Count(candidate.next->m_start) != (candidate.shared ? 4u : 2u))
            continue;
        const CRealPoint& vector = candidate.vector;
        const auto& outline = candidate.edge->m_outlinePoints;
        // A line square to the wall through the split vertex; its length of 1000 just gives it a
        // direction. If the two sides of a wall along x lie at y = -50 and y = 150, the mark runs
        // between those two at the vertex's x.
        const CRealLine across(candidate.next->m_start->m_point,
                               ScaledRealVector(CRealPoint(vector.m_y, -vector.m_x), 1000.0));
        CRealPoint first, second;
        if (!across.m_Intersect(CRealLine(outline[0], outline[1] - outline[0]), first)
            || !across.m_Intersect(CRealLine(outline[2], outline[3] - outline[2]), second))
            continue;
        marks.push_back(WallSplitMark{CRealLine(first, second - first), candidate.next});
    }
    return marks;
}

namespace {

// A wall size label of the measured text size beside the line.
SizeLabelPlacement PlaceMeasuredWallSizeLabel(const CRealLine& line, const CQVRDrawTextMeasurer::Size& measured)
{
    SizeLabelPlacement placement;
    placement.size = measured;
    const CRealPoint& v = line.m_direction;
    // Beside a level line the text reaches towards the line by half its height, beside others by
    // half its width at most. The gap of 6 comes on top: for a line from (0, 0) to (4000, 0) and a
    // text 200 high the centre is (2000, 106). Turning the line round puts the label on its other
    // side.
    const double across = std::fabs(v.m_y) < 0.001 ? placement.size.height : placement.size.width;
    placement.centre = line.m_origin + v * 0.5 + ScaledRealVector(CRealPoint(-v.m_y, v.m_x), across / 2.0 + 6.0);
    return placement;
}

} // namespace

// The text size, the 6 unit gap and the resulting centre are all in the units of the line, unlike
// in PlaceSizeLabelOnScreen, where they are pixels.
SizeLabelPlacement PlaceWallSizeLabel(const CRealLine& line, const std::string& text, CQVRDrawTextMeasurer& measurer,
                                      double size)
{
    return PlaceMeasuredWallSizeLabel(line, measurer.m_MeasureText(text, kOverlayLabelFont, size, false, false, false));
}

// Just the middle of the line is mapped to the screen. The side for the label is taken from the
// plan direction, which holds because the mapping scales and shifts but does not turn.
SizeLabelPlacement PlaceSizeLabelOnScreen(const CRealLine& line, const std::string& text, const CQVRMapping& mapping,
                                          CQVRDrawTextMeasurer& measurer, double size)
{
    SizeLabelPlacement placement;
    const CRealPoint middle = mapping.m_PlanToScreenReal(line.m_origin + line.m_direction * 0.5);
    placement.size = measurer.m_MeasureText(text, kOverlayLabelFont, size, false, false, false);
    const CRealPoint& v = line.m_direction;
    const double across = std::fabs(v.m_y) < 0.001 ? placement.size.height : placement.size.width;
    placement.centre = middle + ScaledRealVector(CRealPoint(-v.m_y, v.m_x), across / 2.0 + 6.0);
    return placement;
}

// Places the label on the screen, where the font size and the gap are pixels, and takes the centre
// back to the plan. The text has an effect on the distance from the line but not on the size of
// the box. Without a measurer the box is all zeros.
PlanBox GetSizeLabelRect(const SizeLabelMetrics& metrics, const CRealLine& line, int32_t length, int units)
{
    // A negative scale would turn the box inside out.
    if (!metrics.measurer || metrics.mapping.m_scale < 0)
        return PlanBox{};
    const std::string text = FormatMeasurement(length, units, false);
    const CRealPoint screen
        = PlaceSizeLabelOnScreen(line, text, metrics.mapping, *metrics.measurer, metrics.fontSize).centre;
    const CQVRMapping& m = metrics.mapping;
    CRealPoint centre = screen;
    // Undoes the mapping to the screen. At scale 0 there is no way back, and the centre stays in
    // screen units.
    if (m.m_scale != 0) {
        const double factor = static_cast<double>(CQVRMapping::s_unitScale) / static_cast<double>(m.m_scale);
        centre = CRealPoint((screen.m_x - m.m_deviceOrigin.m_x) * factor + m.m_planCentre.m_x,
                            (screen.m_y - m.m_deviceOrigin.m_y) * factor + m.m_planCentre.m_y);
    }
    // Half of a box of 45 by 18 pixels, turned into plan units so that it covers the same area of
    // the screen at each zoom.
    const double halfWidth = m.m_PixelsToPlanReal(22.5);
    const double halfHeight = m.m_PixelsToPlanReal(9.0);
    return PlanBox{centre.m_x - halfWidth, centre.m_y - halfHeight, centre.m_x + halfWidth, centre.m_y + halfHeight};
}

// The label lies beside the wall as drawn, even when the number in it is a typed size.
PlanBox GetWallSizeLabelRect(const SizeLabelMetrics& metrics, const CWall& wall, int units)
{
    const CRealLine line(wall.m_start.m_x, wall.m_start.m_y, wall.m_vector.m_x, wall.m_vector.m_y);
    return GetSizeLabelRect(metrics, line, RunLabelWallLength(wall), units);
}

namespace {

// Makes the wall size labels room by room. Each size's text and its measure
// are made once for all the walls of that size: the text depends on the
// size alone and the measure on the text (font and size are the same for
// every label).
class WallSizeLabelMaker {
public:
    // The measurer and the set of labelled walls are held by reference and have to outlive the
    // maker. The font size, 11 pixels in plan units, is fixed here, so a maker and its stored
    // measures serve one mapping.
    WallSizeLabelMaker(CQVRDrawTextMeasurer& measurer, const CQVRMapping& mapping, const CRoom* currentRoom,
                       int units, const std::set<const CWall*>& labelledWalls)
        : m_measurer(measurer), m_currentRoom(currentRoom), m_units(units), m_labelledWalls(labelledWalls),
          m_size(mapping.m_PixelsToPlanReal(11.0))
    {
    }

    // Whether the room's wall gets a label: a straight wall, not one of the
    // current room's walls that has a run label.
    bool m_Labels(const CRoom& room, const CWall* wall) const
    {
        if (!wall || wall->m_IsCurved())
            return false;
        // A run label replaces the wall's own label in the current room alone; in another room the
        // same wall is still labelled.
        return &room != m_currentRoom || m_labelledWalls.count(wall) == 0;
    }

    void m_AddRoom(std::vector<WallSizeLabel>& labels, const CRoom& room)
    {
        for (const auto& wall : room.m_walls)
            if (m_Labels(room, wall.get()))
                labels.push_back(m_Make(wall));
    }

    // Whether the labels (a room's share made before) label the room's
    // walls, the same walls in the same order. The labels hold their walls,
    // so a wall's address is not another wall's while they live.
    bool m_LabelsRoomWalls(const CRoom& room, const WallSizeLabel* labels, std::size_t count) const
    {
        // Compares the addresses of the walls, not their sizes or places. A room whose walls were
        // changed passes this test, so the caller has to leave it out of the kept rooms.
        std::size_t k = 0;
        for (const auto& wall : room.m_walls) {
            if (!m_Labels(room, wall.get()))
                continue;
            // The check against the count comes first and keeps the index inside the share. The
            // comparison at the end then catches a share with more labels than the room now needs.
            if (k == count || labels[k].wall.get() != wall.get())
                return false;
            ++k;
        }
        return k == count;
    }

private:
    struct SizeText {
        std::string text;
        CQVRDrawTextMeasurer::Size measured;
    };

    WallSizeLabel m_Make(const std::shared_ptr<CNormalWall>& wall)
    {
        const int32_t typed = wall->m_userSize > 0 ? wall->m_userSize : wall->m_GetLength();
        // One look-up both finds the size and adds an empty entry when it is new; the text is
        // formatted and measured in the second case alone.
        auto [known, made] = m_texts.try_emplace(typed);
        if (made) {
            known->second.text = FormatMeasurement(typed, m_units, false);
            known->second.measured
                = m_measurer.m_MeasureText(known->second.text, kOverlayLabelFont, m_size, false, false, false);
        }
        WallSizeLabel label;
        label.text = known->second.text;
        const CRealLine line(wall->m_start.m_x, wall->m_start.m_y, wall->m_vector.m_x, wall->m_vector.m_y);
        const SizeLabelPlacement placement = PlaceMeasuredWallSizeLabel(line, known->second.measured);
        label.centre = placement.centre;

        // A label is normal when the drawn length is less than 400 from the typed size and within
        // about a fifth of it. Typed 3000 and drawn 3300 is normal; 1000 and 1250 fails by its
        // ratio of 1.25, 5000 and 5450 by its difference of 450. Without a typed size both values
        // are the same and the label is normal.
        const double drawn = wall->m_GetLength();
        const double g = typed;
        bool normal = std::fabs(g - drawn) < 400.0;
        if (normal && g > 0.0) {
            const double ratio = drawn / g;
            // The limits lie a hair outside 0.8 and 1.2, so a wall at exactly a fifth off still
            // counts as normal.
            normal = !(ratio < 0.7999999970197678) && !(ratio > 1.2000000029802322);
        }
        label.style.m_fontId = 0;
        label.style.m_size = m_size;
        label.style.m_weight = 0;
        label.style.m_colour = 0xB0B0B0;
        if (!normal) {
            label.style.m_colour = 0x0000FF;
            label.style.m_weight = 1;
            label.style.m_underline = 1;
            label.mismatch = true;
            const double halfW = placement.size.width / 2.0;
            const double halfH = placement.size.height / 2.0;
            label.highlight = RealRectToPolygon(CRealRect(label.centre.m_x - halfW, label.centre.m_y - halfH,
                                                          label.centre.m_x + halfW, label.centre.m_y + halfH));
        }
        label.wall = wall;
        return label;
    }

    CQVRDrawTextMeasurer& m_measurer;
    const CRoom* m_currentRoom;
    int m_units;
    const std::set<const CWall*>& m_labelledWalls;
    double m_size;
    std::unordered_map<int32_t, SizeText> m_texts;
};

// The number of walls of the floor's rooms: at most one label a wall.
std::size_t CountFloorWalls(const CFloor& floor)
{
    std::size_t walls = 0;
    for (const auto& room : floor.m_rooms)
        if (room)
            walls += room->m_walls.size();
    return walls;
}

// Whether the shares are one for each room of the floor, in its order, and
// cover the labels from first to last.
bool SharesFitFloor(const std::vector<RoomLabelShare>& shares, std::size_t labels, const CFloor& floor)
{
    // Rooms with 4 and 6 labels need the shares 0 to 4 and 4 to 10 and a list of 10. Null rooms
    // have no share. A fit lets the caller step through rooms and shares together without checking
    // the index.
    std::size_t s = 0;
    std::size_t next = 0;
    for (const auto& room : floor.m_rooms) {
        if (!room)
            continue;
        if (s == shares.size() || shares[s].room != room.get() || shares[s].first != next)
            return false;
        next += shares[s].count;
        ++s;
    }
    return s == shares.size() && next == labels;
}

} // namespace

// Makes each label anew and leaves the floor data as it is; BuildFloorWallSizeLabels is the
// variant that stores the labels and can reuse old ones. The list is empty when the floor is gone
// or the scale is not positive.
std::vector<WallSizeLabel> BuildWallSizeLabels(CQVRDrawTextMeasurer& measurer, const CQVRMapping& mapping,
                                               const DrawDataForFloorInEditor& floorData, const CRoom* currentRoom,
                                               int units, const std::set<const CWall*>& labelledWalls)
{
    std::vector<WallSizeLabel> labels;
    auto floor = floorData.m_floor.lock();
    if (!floor || mapping.m_scale <= 0)
        return labels;
    labels.reserve(CountFloorWalls(*floor));
    WallSizeLabelMaker maker(measurer, mapping, currentRoom, units, labelledWalls);
    const auto& rooms = floor->m_rooms;
    for (std::size_t r = 0; r < rooms.size(); ++r) {
        PrefetchRoomWallsAhead(rooms, r, false);
        if (const auto& room = rooms[r])
            maker.m_AddRoom(labels, *room);
    }
    return labels;
}

// Fills the floor's labels together with one share a room, which the next frame needs for reuse.
// Labels are moved out of the frame before, which loses its own once its shares fit the floor. The
// kept rooms have to be those whose labels would come out the same, mapping and units included.
void BuildFloorWallSizeLabels(CQVRDrawTextMeasurer& measurer, const CQVRMapping& mapping,
                              DrawDataForFloorInEditor& floorData, const CRoom* currentRoom, int units,
                              const std::set<const CWall*>& labelledWalls, DrawDataForFloorInEditor* before,
                              const std::unordered_set<const CRoom*>& kept)
{
    std::vector<WallSizeLabel>& labels = floorData.m_wallSizeLabels;
    std::vector<RoomLabelShare>& shares = floorData.m_wallSizeLabelShares;
    labels.clear();
    shares.clear();
    auto floor = floorData.m_floor.lock();
    if (!floor || mapping.m_scale <= 0)
        return;
    WallSizeLabelMaker maker(measurer, mapping, currentRoom, units, labelledWalls);
    const auto& rooms = floor->m_rooms;
    // The current room is made again each time because its labels depend on the set of labelled
    // walls. A room that was current before and had walls left out no longer matches its share and
    // is made again too.
    const auto keeps = [&](const CRoom& room, const std::vector<WallSizeLabel>& from, const RoomLabelShare& share) {
        return &room != currentRoom && kept.count(&room) != 0
            && maker.m_LabelsRoomWalls(room, from.data() + share.first, share.count);
    };

    // The frame before's labels are taken over whole and the shares of the
    // rooms made again are put in their place, as long as each keeps its
    // number of labels (an edit that moves, sizes or types walls does).
    std::vector<WallSizeLabel> from;
    std::vector<RoomLabelShare> fromShares;
    std::size_t patched = 0;
    if (before && !kept.empty()
        && SharesFitFloor(before->m_wallSizeLabelShares, before->m_wallSizeLabels.size(), *floor)) {
        from = std::move(before->m_wallSizeLabels);
        fromShares = std::move(before->m_wallSizeLabelShares);
        // A list that was moved from is in an unspecified state; clearing makes both plainly
        // empty, so that labels and shares still agree.
        before->m_wallSizeLabels.clear();
        before->m_wallSizeLabelShares.clear();
        std::vector<WallSizeLabel> made;
        std::size_t s = 0;
        for (const auto& room : rooms) {
            if (!room)
                continue;
            const RoomLabelShare& share = fromShares[s];
            if (!keeps(*room, from, share)) {
                made.clear();
                maker.m_AddRoom(made, *room);
                // A share of another length would shift all the labels after it, so the walk stops
                // and the new labels are dropped. With shares of 4, 6 and 5 and a second room that
                // now makes 5, one share is up to date and the list below is built from there.
                if (made.size() != share.count)
                    break;
                std::move(made.begin(), made.end(), from.begin() + share.first);
            }
            ++s;
        }
        patched = s;
        // Each share is up to date in its old place, so list and shares are taken over without
        // moving a single label.
        if (patched == fromShares.size()) {
            labels = std::move(from);
            shares = std::move(fromShares);
            return;
        }
    }

    // Otherwise the list is made room by room: the shares the walk above
    // brought up to date and those of kept rooms are moved over, the others
    // made again.
    labels.reserve(CountFloorWalls(*floor));
    // Counts the rooms that are not null, in step with the shares of the frame before.
    std::size_t s = 0;
    for (std::size_t r = 0; r < rooms.size(); ++r) {
        PrefetchRoomWallsAhead(rooms, r, false);
        const auto& room = rooms[r];
        if (!room)
            continue;
        RoomLabelShare share{room.get(), static_cast<std::uint32_t>(labels.size()), 0};
        // Shares below the patched number are taken without asking again: some were just made anew
        // for rooms that are not kept, and the test would throw that work away. With nothing taken
        // over, the share list is empty and each room is made again.
        if (s < fromShares.size() && (s < patched || keeps(*room, from, fromShares[s]))) {
            const auto first = from.begin() + fromShares[s].first;
            // The labels are moved out, which leaves the old ones hollow; each share is passed
            // once, so they are not read again.
            labels.insert(labels.end(), std::make_move_iterator(first),
                          std::make_move_iterator(first + fromShares[s].count));
        } else {
            maker.m_AddRoom(labels, *room);
        }
        // Taken from the growth of the list, so it holds for both moved and newly made labels.
        share.count = static_cast<std::uint32_t>(labels.size() - share.first);
        shares.push_back(share);
        ++s;
    }
}

// Draws the angle at the corner as a filled box with white text, on the bisector of the two arms.
// Nothing is drawn without a positive scale or a measurer, or when the place cannot be worked out.
void DrawAngleLabel(Drawing& drawing, const CQVRMapping& mapping, const CRealPoint& a, const CRealPoint& corner,
                    const CRealPoint& b, double margin, int colour)
{
    if (mapping.m_scale <= 0)
        return;
    // The angle is measured from the arm to b round to the arm to a, so exchanging the two gives
    // the rest of the full turn: 270 instead of 90 degrees.
    const double angle = NormaliseAnglePositive(OverlayDirectionAngle(a - corner) - OverlayDirectionAngle(b - corner));
    const double degrees = std::round(angle * 360.0 / kTwoPi * 10.0) / 10.0;
    const std::string text = AngleLabelText(degrees);
    const double size = mapping.m_PixelsToPlanReal(10.0);
    auto measurer = drawing.m_CreateTextMeasurer();
    if (!measurer)
        return;
    const CQVRDrawTextMeasurer::Size measured
        = measurer->m_MeasureText(text, kOverlayLabelFont, size, false, false, false);
    // A spike (0 or 360 degrees) has no inside to put the label in.
    const double tangent = std::tan(angle / 2.0);
    if (tangent == 0.0)
        return;
    // The narrower the angle, the further out the label has to go to fit between the arms. At 90
    // degrees the tangent is 1 and the distance is half the width plus the margin; at 60 degrees
    // it is about 1.73 times that. At 180 degrees the tangent is huge and the label sits at the
    // corner; above that, tangent and distance are negative.
    const double distance = (measured.width / 2.0 + margin) / tangent;
    if (!std::isfinite(distance))
        return;
    const CRealPoint centre = corner + ScaledRealVector(AngleLabelBisector(a, corner, b), distance);
    if (!std::isfinite(centre.m_x) || !std::isfinite(centre.m_y))
        return;
    const double halfW = measured.width / 2.0;
    const double halfH = measured.height / 2.0;
    const CRealRect box(centre.m_x - halfW, centre.m_y - halfH, centre.m_x + halfW, centre.m_y + halfH);
    // The box has to be filled before the text is drawn, or it would cover it.
    drawing.m_FillRectangle(box, colour, 1.0f);
    TextStyle style;
    style.m_fontId = 0;
    style.m_size = size;
    style.m_colour = 0xFFFFFF;
    drawing.m_DrawTextInRect(box, text, style, 1);
}

// Draws the grid lines that fall in the client area, in plan coordinates, with a spacing that
// follows the zoom.
void DrawPlanGrid(Drawing& drawing, const CQVRMapping& mapping)
{
    const int64_t scale = mapping.m_scale;
    if (scale <= 0)
        return;
    const CMRect client = drawing.m_GetClientRect();
    const int64_t left = GridDeviceToPlan(client.m_left, mapping.m_deviceOrigin.m_x, mapping.m_planCentre.m_x, scale);
    const int64_t right = GridDeviceToPlan(client.m_right, mapping.m_deviceOrigin.m_x, mapping.m_planCentre.m_x, scale);
    const int64_t top = GridDeviceToPlan(client.m_top, mapping.m_deviceOrigin.m_y, mapping.m_planCentre.m_y, scale);
    const int64_t bottom
        = GridDeviceToPlan(client.m_bottom, mapping.m_deviceOrigin.m_y, mapping.m_planCentre.m_y, scale);
    // The spacing doubles until lines are at least 10 device units apart, but ends at 8000. Where
    // 500 plan units take 3 device units it goes through 6 to 12, which is a step of 2000.
    int64_t step = 500;
    while (step * scale / CQVRMapping::s_unitScale < 10 && step < 8000)
        step *= 2;
    const float width = static_cast<float>(mapping.m_PixelsToPlanReal(1.0));
    ScopedDrawingTransform transform(drawing);
    // The shade depends on the distance from the first line drawn, not on the plan coordinate.
    // With step 500 and a first line at 1500, the lines at 1500 and 2500 get the first colour and
    // 2000 the second; from step 1000 on, each line gets the first.
    auto colourAt = [](int64_t fromFirst) { return fromFirst % 1000 == 0 ? 0xB0B0B0 : 0xC0C0C0; };
    const int64_t firstX = GridCeilToStep(left, step);
    for (int64_t x = firstX; x < right; x += step)
        drawing.m_DrawLine(CRealPoint(double(x), double(top)), CRealPoint(double(x), double(bottom)),
                           colourAt(x - firstX), 1.0f, DashSolid, width);
    const int64_t firstY = GridCeilToStep(top, step);
    for (int64_t y = firstY; y < bottom; y += step)
        drawing.m_DrawLine(CRealPoint(double(left), double(y)), CRealPoint(double(right), double(y)),
                           colourAt(y - firstY), 1.0f, DashSolid, width);
}

} // namespace Tarvex::editor
