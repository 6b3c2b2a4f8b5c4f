/*
 * Tests the stages of dragging a wall's edge: the press target, the rails and the edge across, the
 * snapped new line, the shrunk, grown or shared outlines, and their application to a mesh.
 * GeometryScene builds a mesh from corner lists, and its record() makes the drag record that the
 * snapping, shrinking, growing and shared-move tests work from. It also fills the working mesh, so
 * it has to run before a test uses scene.working. The apply tests need no record and write their
 * DraggedFaceShape by hand. Faces run counter-clockwise with y up, so a face lies to the left of
 * its edges.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CWallCurve.h"
#include "core/RealGeometry.h"
#include "drawing/CQVRMapping.h"
#include "editor/mesh/MeshDragEdge.h"
#include "editor/mesh/MeshDragEdgeApply.h"
#include "editor/mesh/MeshDragEdgeFace.h"
#include "mesh/MeshCopy.h"
#include "model/CNormalWall.h"
#include "tests/support/MeshBuilder.h"
#include "tests/support/PlanFixture.h"

namespace {

using namespace Tarvex::editor::mesh_editor::drag_edge;
using Tarvex::mesh::Mesh;
using Tarvex::mesh::MeshEdge;
using tarvex_test::FindEdge;
using tarvex_test::RectangleCorners;

// A mesh of faces through corner lists (counter-clockwise, y up) and the
// records of a drag of one of its edges, as the tracker makes them: the
// working mesh holds the other faces.
struct GeometryScene {
    // Owns the edges that edge() finds and the tests press; the copy and the working mesh have
    // edges of their own.
    std::unique_ptr<Mesh> mesh;
    Tarvex::mesh::MeshCopy copy;
    // Null until record() has run.
    std::unique_ptr<Mesh> working;

    explicit GeometryScene(const std::vector<std::vector<CRealPoint>>& faces)
    {
        tarvex_test::TestMeshBuilder builder;
        for (const auto& corners : faces)
            builder.addFace(corners);
        mesh = builder.finish();
        mesh->m_CalculateOutlines();
    }
    // The order of the points picks the side: upwards along a shared vertical side gives the edge
    // of the room on the left, whose opposite belongs to the room on the right.
    std::shared_ptr<MeshEdge> edge(const CRealPoint& from, const CRealPoint& to) const
    {
        return FindEdge(*mesh, from, to);
    }
    // The copy has to be made first, since the working mesh is built from it and its tables.
    // Another call replaces both and destroys the previous working mesh, so the tests take one
    // record per scene.
    std::unique_ptr<MeshDragEdgeFace> record(const std::shared_ptr<MeshEdge>& pressed, double distance = 20000)
    {
        copy = Tarvex::mesh::CopyMesh(*mesh);
        working = Tarvex::mesh::CopyMeshWithoutFacesAtEdge(*pressed, *copy.m_mesh, copy.m_tables);
        return std::make_unique<MeshDragEdgeFace>(pressed, *working, distance, pressed->m_GetStartPoint());
    }
};

// Compares each axis by itself and strictly: a difference of exactly the tolerance is not near.
bool Near(const CRealPoint& a, const CRealPoint& b, double tolerance = 0.01)
{
    return std::fabs(a.m_x - b.m_x) < tolerance && std::fabs(a.m_y - b.m_y) < tolerance;
}

// For failure messages only: coordinates are rounded to whole units, so two points that Near tells
// apart can print alike.
std::string Text(const CRealPoint& p)
{
    std::string text(1, '(');
    text.append(std::to_string(std::lround(p.m_x)));
    text.push_back(',');
    text.append(std::to_string(std::lround(p.m_y)));
    text.push_back(')');
    return text;
}

// ---- the press target ----------------------------------------------------------------

// The band of an edge's target: centred and 2t wide on a shared wall, from
// t inside to o outside on an outside wall, at least 40 pixels in touch mode.
TEST(MeshEdgeClickItem, HitBands)
{
    // The plan only supplies a real wall to hang on the edges; the mesh under test is built
    // separately from corner lists.
    tarvex_test::FakePlan plan;
    auto floor = plan.plan->m_AddFloor(0);
    auto room = plan.addRectangle(*floor, 0, 0, 3000, 3000);
    std::shared_ptr<CWall> wall = room->m_walls.front();
    GeometryScene scene({RectangleCorners(0, 0, 3000, 3000), RectangleCorners(3000, 0, 3000, 3000)});
    const StandardThicknesses thicknesses{100, 200};
    CQVRMapping mapping;
    // At 0.1 pixels to the plan unit, the 40 pixels of touch mode are 400 units, which gives the
    // 200 on either side in the touch case.
    mapping.m_SetScales(0.1, 1.0);
    const auto shared = scene.edge(CRealPoint(3000, 0), CRealPoint(3000, 3000));
    const auto outside = scene.edge(CRealPoint(0, 0), CRealPoint(3000, 0));
    ASSERT_TRUE(shared && outside);
    struct Case {
        const char* name;
        std::shared_ptr<MeshEdge> edge;
        bool touch;
        // The band's reach from the edge line towards the face side and
        // towards the other side.
        double inside;
        double outside;
    } cases[] = {
        {"shared", shared, false, 2 * shared->m_GetWallThickness(thicknesses) / 2,
         2 * shared->m_GetWallThickness(thicknesses) / 2},
        {"outside", outside, false, outside->m_GetWallThickness(thicknesses), outside->m_GetOffsets(thicknesses)},
        {"shared, touch", shared, true, 200, 200},
    };
    // The expected reaches were worked out above while the edges had no wall, so the cases rely on
    // the wall set here giving the same thicknesses.
    for (Case& c : cases) {
        c.edge->m_wall = wall;
        Tarvex::editor::clicklist::MeshEdgeClickItem item(c.edge, CMRect(), thicknesses, mapping, c.touch);
        ASSERT_EQ(item.m_hitPolygon.size(), 4u) << c.name;
        const CRealPoint s = c.edge->m_GetStartPoint();
        const CRealPoint d = c.edge->m_GetVector();
        // The edge's direction turned a quarter to the left and scaled to length 1, which points
        // into the face. The bottom edge (3000,0) gives (0,1), up into the room; the shared edge
        // (0,3000) gives (-1,0), into the left room.
        const CRealPoint n = ScaledRealVector(CRealPoint(-d.m_y, d.m_x), 1.0);
        // Corners 0 and 1 lie on the face side at the edge's start and end, and corner 3 on the
        // other side at the start; the order is part of what is checked.
        EXPECT_TRUE(Near(item.m_hitPolygon[0], s + n * c.inside)) << c.name << " " << Text(item.m_hitPolygon[0]);
        EXPECT_TRUE(Near(item.m_hitPolygon[3], s - n * c.outside)) << c.name << " " << Text(item.m_hitPolygon[3]);
        EXPECT_TRUE(Near(item.m_hitPolygon[1], s + n * c.inside + d)) << c.name;
        const CRealRect box = GetRealBoundingBox(item.m_hitPolygon);
        // The plan rectangle passed in was empty, so this one has to come from the hit polygon,
        // cut to whole units.
        EXPECT_EQ(item.m_planRect.m_left, static_cast<int32_t>(box.m_left)) << c.name;
    }
    // A curved wall: the wall's own outline is the target.
    auto curved = std::dynamic_pointer_cast<CNormalWall>(wall);
    ASSERT_TRUE(curved);
    curved->m_curve = std::make_shared<CWallCurve>();
    // Points no straight band could produce, so that equality below shows they were taken over
    // unchanged. The rectangle (1, 2, 3, 4) does not fit them either: for a curve the caller's
    // rectangle is kept instead of a bounding box.
    outside->m_curvePoints = {CRealPoint(0, 0), CRealPoint(1500, -400), CRealPoint(3000, 0), CRealPoint(1500, 100)};
    Tarvex::editor::clicklist::MeshEdgeClickItem item(outside, CMRect(1, 2, 3, 4), thicknesses, mapping, false);
    EXPECT_EQ(item.m_hitPolygon, outside->m_curvePoints);
    EXPECT_EQ(item.m_planRect, CMRect(1, 2, 3, 4));
    curved->m_curve.reset();
}

// ---- rails, the edge across, bands ---------------------------------------------------

TEST(MeshDragEdgeGeometry, RailsAndTheEdgeAcross)
{
    struct Case {
        const char* name;
        std::vector<CRealPoint> face;
        CRealPoint from, to;
        // A rail's direction counts as well as its position: at a corner it is the neighbouring
        // edge as the face runs through it, so the start rail ends at S while the end rail begins
        // at E.
        CRealLine startRail, endRail;
        CRealPoint oppositeFrom;
    } cases[] = {
        // The square's bottom edge: the far side is across; the rails are
        // its neighbours (the left side pointing down to S, the right side
        // up from E).
        {"square", RectangleCorners(0, 0, 3000, 3000), {0, 0}, {3000, 0}, CRealLine(0, 3000, 0, -3000),
         CRealLine(3000, 0, 0, 3000), {3000, 3000}},
        // Neighbours that run straight on: rails of 500 across through S and E.
        {"straight neighbours",
         {{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}, {3000, 3000}, {0, 3000}},
         {1000, 0},
         {2000, 0},
         CRealLine(1000, 0, 0, 500),
         CRealLine(2000, 0, 0, 500),
         {3000, 3000}},
    };
    for (const Case& c : cases) {
        GeometryScene scene({c.face});
        const auto edge = scene.edge(c.from, c.to);
        ASSERT_TRUE(edge) << c.name;
        const EdgeEndRails rails = GetEdgeEndRails(*edge);
        EXPECT_TRUE(rails.startRail.m_IsSameLine(c.startRail)) << c.name << Text(rails.startRail.m_origin);
        EXPECT_TRUE(rails.endRail.m_IsSameLine(c.endRail)) << c.name << Text(rails.endRail.m_origin);
        // The edge across runs against the pressed one, as the face goes round: the top side
        // starts at (3000,3000), above the pressed edge's end.
        const auto opposite = FindOppositeFaceEdge(*edge);
        ASSERT_TRUE(opposite) << c.name;
        EXPECT_TRUE(Near(opposite->m_GetStartPoint(), c.oppositeFrom)) << c.name << Text(opposite->m_GetStartPoint());
    }
}

// Parallel rails bound a four-cornered band. The leaning rails from (0,0) and (3000,0) meet at
// (1500,-1500), well within the reach of 10000, so the band closes there as a triangle.
TEST(MeshDragEdgeGeometry, RailBands)
{
    struct Case {
        const char* name;
        CRealLine rail1, rail2;
        std::size_t points;
    } cases[] = {
        {"parallel rails", CRealLine(0, 0, 0, -1), CRealLine(3000, 0, 0, -1), 4},
        {"rails crossing within the band", CRealLine(0, 0, 1, -1), CRealLine(3000, 0, -1, -1), 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeRailBand(10000, c.rail1, c.rail2).size(), c.points) << c.name;
}

// ---- the new line ------------------------------------------------------------------------

// The square's bottom edge (0,0)-(3000,0) with a room to its left whose
// corner lies at (0,-1000), and one to its right with a corner at (3000,-700).
TEST(MeshDragEdgeGeometry, NewLineSnapping)
{
    GeometryScene scene({RectangleCorners(0, 0, 3000, 3000), RectangleCorners(-2000, -1000, 2000, 4000),
                         RectangleCorners(3000, -700, 2000, 3700)});
    const auto edge = scene.edge(CRealPoint(0, 0), CRealPoint(3000, 0));
    ASSERT_TRUE(edge);
    // One record serves all the cases, so they also rely on a calculation leaving nothing behind
    // that changes the next one.
    auto record = scene.record(edge);
    const EdgeSnapTargets none;
    struct Case {
        const char* name;
        CRealPoint pointer;
        // The same distance holds the line at its old place and pulls its ends to vertices. With
        // 20, a pointer at -15 gives 0 again and one at -690 goes to -700; with 0.5, even a move
        // of 1 is kept.
        double snap;
        CRealPoint start;
        CRealPoint end;
        std::size_t marks;
        // 1 for a mark at the line's start, 2 for one at its end. The 0 of cases without marks is
        // never compared.
        int endKind;
    } cases[] = {
        {"within the snap distance of the line", {1500, -15}, 20, {0, 0}, {3000, 0}, 0, 0},
        {"start near a vertex, end near one too", {1500, -990}, 20, {0, -1000}, {3000, -1000}, 1, 1},
        {"start exactly on a vertex", {1500, -1000}, 20, {0, -1000}, {3000, -1000}, 0, 0},
        {"end near a vertex", {1500, -690}, 20, {0, -700}, {3000, -700}, 1, 2},
        {"fine-tune distance", {1500, -690}, 0.5, {0, -690}, {3000, -690}, 0, 0},
        {"fine-tune moves by one unit", {1500, -1}, 0.5, {0, -1}, {3000, -1}, 0, 0},
    };
    for (const Case& c : cases) {
        const SnappedEdgeLine line = record->m_CalculateNewLine(c.pointer, c.snap, none, *scene.working);
        EXPECT_TRUE(Near(line.line.m_origin, c.start)) << c.name << " " << Text(line.line.m_origin);
        EXPECT_TRUE(Near(line.line.m_GetEnd(), c.end)) << c.name << " " << Text(line.line.m_GetEnd());
        // Has to stop the test on a mismatch, because front() on an empty list is undefined.
        ASSERT_EQ(line.marks.size(), c.marks) << c.name;
        if (c.marks) {
            EXPECT_EQ(line.marks.front().endKind, c.endKind) << c.name;
        }
    }
}

// ---- outlines --------------------------------------------------------------------------------

TEST(MeshDragEdgeGeometry, AcceptableOutlines)
{
    // An isosceles triangle whose apex angle is the given one (radians).
    auto triangle = [](double apex) {
        // Half the base of a triangle 1000 high. Near 22.5 degrees the base is about 398, far
        // above the shortest side allowed, so the angle alone decides these cases.
        const double half = std::tan(apex / 2) * 1000;
        return std::vector<CRealPoint>{{-half, 0}, {half, 0}, {0, 1000}};
    };
    struct Case {
        const char* name;
        std::vector<CRealPoint> outline;
        bool accepted;
    } cases[] = {
        {"a side of 150", RectangleCorners(0, 0, 150, 1000), true},
        {"a side of 149.99", RectangleCorners(0, 0, 149.99, 1000), false},
        {"a corner just over 22.5 degrees", triangle(0.3927 + 1e-6), true},
        {"a corner under 22.5 degrees", triangle(0.39), false},
        {"crossing itself", {{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}}, false},
        {"empty", {}, false},
    };
    // The limit of 150 is itself accepted. The crossing outline has long sides and corners of 45
    // degrees, so only its sides meeting at (500,500) can rule it out.
    for (const Case& c : cases)
        EXPECT_EQ(IsAcceptableFaceOutline(c.outline), c.accepted) << c.name;
}

// The room inside the walls: each side moved in by its wall's thickness must
// still be an acceptable shape (walls here 100 thick, the default for edges
// without a wall).
TEST(MeshDragEdgeGeometry, RoomLeftForTheWalls)
{
    const StandardThicknesses thicknesses{100, 200};
    for (const auto& [width, accepted] : {std::pair{160.0, true}, std::pair{140.0, false}}) {
        GeometryScene scene({RectangleCorners(0, 0, 3000, 2000)});
        const auto edge = scene.edge(CRealPoint(0, 0), CRealPoint(3000, 0));
        const double t = edge->m_GetWallThickness(thicknesses);
        // The height that leaves the given width once both walls are taken off. With walls of 100,
        // 160 becomes 360 and 140 becomes 340.
        const double inside = width + 2 * t;
        const std::vector<CRealPoint> outline = RectangleCorners(0, 2000 - inside, 3000, inside);
        // The bare outline passes for both widths, so a refusal in the next check can only come
        // from the walls' thickness.
        EXPECT_TRUE(IsAcceptableFaceOutline(outline));
        EXPECT_EQ(IsInsetOutlineAcceptable(outline, *edge, CRealLine(0, 2000 - inside, 3000, 0), thicknesses),
                  accepted)
            << width;
    }
}

TEST(MeshDragEdgeGeometry, ShrinkingAndRejectedShrinks)
{
    const StandardThicknesses thicknesses{100, 200};
    GeometryScene scene({RectangleCorners(0, 0, 3000, 2000)});
    const auto edge = scene.edge(CRealPoint(0, 0), CRealPoint(3000, 0));
    auto record = scene.record(edge);
    // The line at y 500 leaves a room 1500 high. The two refused below would leave 50, less than
    // the shortest side allowed, and nothing at all, since 2500 is past the far side at 2000.
    const auto shrunk = ShrinkFaceOutline(*record, CRealLine(0, 500, 3000, 0), thicknesses);
    ASSERT_EQ(shrunk.size(), 4u);
    // With y up, m_top holds the smaller y here, which is the moved side.
    EXPECT_NEAR(GetRealBoundingBox(shrunk).m_top, 500, 0.01);
    EXPECT_TRUE(ShrinkFaceOutline(*record, CRealLine(0, 1950, 3000, 0), thicknesses).empty());
    EXPECT_TRUE(ShrinkFaceOutline(*record, CRealLine(0, 2500, 3000, 0), thicknesses).empty());
}

// A shrink that takes points off a face: accepted on a straight wall,
// refused on a curved one.
TEST(MeshDragEdgeGeometry, ACurvedWallLosingAPoint)
{
    const StandardThicknesses thicknesses{100, 200};
    tarvex_test::FakePlan plan;
    auto floor = plan.plan->m_AddFloor(0);
    auto room = plan.addRectangle(*floor, 0, 0, 3000, 3000);
    auto wall = std::dynamic_pointer_cast<CNormalWall>(room->m_walls.front());
    ASSERT_TRUE(wall);
    for (const bool curved : {false, true}) {
        // The line at y 3200 passes above the corners at y 3000 and cuts the slopes at x 300 and
        // 2700. What is left is a triangle with its tip at (1500,4000), large enough to be
        // accepted, so only the curve can cause the refusal.
        GeometryScene scene({{{0, 0}, {3000, 0}, {3000, 3000}, {1500, 4000}, {0, 3000}}});
        const auto edge = scene.edge(CRealPoint(0, 0), CRealPoint(3000, 0));
        edge->m_wall = wall;
        wall->m_curve = curved ? std::make_shared<CWallCurve>() : nullptr;
        auto record = scene.record(edge);
        const auto shrunk = ShrinkFaceOutline(*record, CRealLine(0, 3200, 3000, 0), thicknesses);
        EXPECT_EQ(shrunk.empty(), curved) << curved;
    }
    wall->m_curve.reset();
}

// Growing into free space stops at another room; a new corner near another
// room's wall must lie on it.
TEST(MeshDragEdgeGeometry, GrowingMeetsOtherRooms)
{
    struct Case {
        const char* name;
        std::vector<CRealPoint> other;
        double pointerY;
        bool grown;
        // Compared only when the face has grown; the 0 of the refused case is a filler.
        double bottom;
    } cases[] = {
        {"free space", RectangleCorners(-5000, -5000, 1000, 1000), -800, true, -800},
        {"stops at the room below", RectangleCorners(0, -2000, 3000, 1000), -2500, true, -1000},
        {"a corner 50 from a wall beside it", RectangleCorners(3050, -2000, 2000, 2000), -300, false, 0},
        {"a corner 2 from a wall beside it", RectangleCorners(3002, -2000, 2000, 2000), -300, true, -300},
    };
    for (const Case& c : cases) {
        GeometryScene scene({RectangleCorners(0, 0, 3000, 3000), c.other});
        const auto edge = scene.edge(CRealPoint(0, 0), CRealPoint(3000, 0));
        auto record = scene.record(edge);
        const EdgeSnapTargets none;
        // A snap distance of 1 keeps the line at the pointer's height, so where the face ends is
        // up to GrowFaceOutline. Asked for -2500, it stops at -1000, the top of the room below.
        const SnappedEdgeLine line = record->m_CalculateNewLine(CRealPoint(1500, c.pointerY), 1, none, *scene.working);
        const auto grown = GrowFaceOutline(*record, line.line.m_origin, *scene.working);
        EXPECT_EQ(!grown.empty(), c.grown) << c.name;
        if (!grown.empty()) {
            // Takes the smaller of the two as the lowest y, whichever way up the box names them.
            EXPECT_NEAR(GetRealBoundingBox(grown).m_bottom < GetRealBoundingBox(grown).m_top
                            ? GetRealBoundingBox(grown).m_bottom
                            : GetRealBoundingBox(grown).m_top,
                        c.bottom, 0.5)
                << c.name;
        }
    }
}

// A shared edge moved to either side; a move that fails leaves both records
// as they were.
TEST(MeshDragEdgeGeometry, SharedMoves)
{
    const StandardThicknesses thicknesses{100, 200};
    GeometryScene scene({RectangleCorners(0, 0, 3000, 3000), RectangleCorners(3000, 0, 3000, 3000)});
    const auto edge = scene.edge(CRealPoint(3000, 0), CRealPoint(3000, 3000));
    ASSERT_TRUE(edge && edge->m_GetOpposite());
    const CRealPoint origin = edge->m_GetStartPoint();
    auto left = scene.record(edge);
    // The other room's record shares the working mesh that record() has just filled, so it cannot
    // be made before the left one.
    auto right = std::make_unique<MeshDragEdgeFace>(edge->m_GetOpposite(), *scene.working, 20000, origin);
    // Both outlines are converted from the same origin; with different ones they would not line up
    // and join. The union is the 6000 x 3000 area of the two rooms together.
    auto joint = UnionOfClipperUnitsPaths(
        {RealPolygonToClipperUnitsFrom(left->faceOutline, origin), RealPolygonToClipperUnitsFrom(right->faceOutline, origin)},
        {});
    CleanClipperUnitsPaths(joint, kDragCleanDistance);
    // A single path shows that the two rooms joined along the shared edge without leaving a gap or
    // a hole.
    ASSERT_EQ(joint.size(), 1u);

    // The edge (3000,0)-(3000,3000) has the left room on its face side (-x).
    ASSERT_TRUE(left->m_MoveSharedEdge(CRealLine(2000, 0, 0, 3000), *right, joint.front(), thicknesses));
    EXPECT_NEAR(GetRealBoundingBox(left->newOutline).m_right, 2000, 0.01);
    EXPECT_NEAR(GetRealBoundingBox(right->newOutline).m_left, 2000, 0.01);
    // The right room runs along the shared edge the other way, so its new line starts at the top
    // and points down.
    EXPECT_TRUE(right->newLine.m_IsSameLine(CRealLine(2000, 3000, 0, -3000)));

    // Taken after the successful move, so the failed one must fall back to x 2000 and not to the
    // original 3000.
    const CRealLine lineBefore = left->newLine;
    const auto leftBefore = left->newOutline;
    const auto rightBefore = right->newOutline;
    // x -100 is beyond the left room's far side at 0, which would leave that room no area.
    EXPECT_FALSE(left->m_MoveSharedEdge(CRealLine(-100, 0, 0, 3000), *right, joint.front(), thicknesses));
    EXPECT_TRUE(left->newLine.m_IsSameLine(lineBefore));
    EXPECT_EQ(left->newOutline, leftBefore);
    EXPECT_EQ(right->newOutline, rightBefore);
}

// ---- applying ----------------------------------------------------------------------------------

TEST(MeshDragEdgeApply, RotatingAnOutlineToTheNewLine)
{
    const std::vector<CRealPoint> square = RectangleCorners(0, 0, 1000, 1000);
    struct Case {
        const char* name;
        CRealLine line;
        bool found;
        CRealPoint first;
    } cases[] = {
        {"starts at a point", CRealLine(1000, 1000, -1000, 0), true, {1000, 1000}},
        {"starts off the points, middle on a side", CRealLine(1000, -200, 0, 1400), true, {1000, 0}},
        {"no side", CRealLine(5000, 5000, 10, 0), false, {0, 0}},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, because the rotation changes the outline it is given.
        std::vector<CRealPoint> outline = square;
        // A line that starts at a corner brings that corner to the front. Otherwise its middle
        // decides: (1000,-200) to (1000,1200) has its middle at (1000,500), on the right side,
        // which starts at (1000,0). With no side found the order stays as it was.
        EXPECT_EQ(RotateOutlineToLine(outline, c.line), c.found) << c.name;
        EXPECT_TRUE(Near(outline.front(), c.first)) << c.name << Text(outline.front());
    }
}

// One of two collinear edges of a straight side dragged sideways: a short
// edge joins the moved part to the part that stays.
TEST(MeshDragEdgeApply, AStraightSideOfTwoEdgesGetsAStep)
{
    GeometryScene scene({{{0, 0}, {1500, 0}, {3000, 0}, {3000, 2000}, {0, 2000}}});
    const auto edge = scene.edge(CRealPoint(1500, 0), CRealPoint(3000, 0));
    ASSERT_TRUE(edge);
    DraggedFaceShape shape;
    shape.faceIndex = 0;
    // The shape names its edge by index and not by pointer, and the index is looked up in the very
    // mesh it is applied to.
    shape.edgeIndex = scene.mesh->m_IndexOfEdge(edge.get());
    shape.newLine = CRealLine(1500, -500, 1500, 0);
    shape.newOutline = {{0, 0}, {1500, 0}, {1500, -500}, {3000, -500}, {3000, 2000}, {0, 2000}};
    // The null stands for the second face of a shared edge; this edge has a room on one side only.
    ASSERT_TRUE(ApplyOutlinesToCopy(*scene.mesh, shape, nullptr));
    EXPECT_TRUE(scene.mesh->m_IsValid());
    EXPECT_TRUE(FindEdge(*scene.mesh, CRealPoint(1500, 0), CRealPoint(1500, -500)));
    EXPECT_TRUE(FindEdge(*scene.mesh, CRealPoint(1500, -500), CRealPoint(3000, -500)));
    // One more than the five before: the step at x 1500 is new, while the right side, square to
    // the move, simply grows down to -500.
    EXPECT_EQ(scene.mesh->m_faces.front()->m_GetEdges().size(), 6u);
}

// A neighbour made collinear with the moved edge leaves no joint between
// them.
TEST(MeshDragEdgeApply, ACollinearJointIsDissolved)
{
    GeometryScene scene({{{0, 0}, {1500, 0}, {1500, -500}, {3000, -500}, {3000, 2000}, {0, 2000}}});
    const auto edge = scene.edge(CRealPoint(1500, -500), CRealPoint(3000, -500));
    ASSERT_TRUE(edge);
    DraggedFaceShape shape;
    shape.faceIndex = 0;
    shape.edgeIndex = scene.mesh->m_IndexOfEdge(edge.get());
    // Starts at (1500,0), which is no corner of the new outline: the moved edge and its neighbour
    // have become one side from (0,0) to (3000,0).
    shape.newLine = CRealLine(1500, 0, 1500, 0);
    shape.newOutline = {{0, 0}, {3000, 0}, {3000, 2000}, {0, 2000}};
    ASSERT_TRUE(ApplyOutlinesToCopy(*scene.mesh, shape, nullptr));
    EXPECT_TRUE(scene.mesh->m_IsValid());
    // Two fewer than the six before: the step at x 1500 has shrunk to nothing, and the two bottom
    // edges are now one.
    EXPECT_EQ(scene.mesh->m_faces.front()->m_GetEdges().size(), 4u);
}

} // namespace
