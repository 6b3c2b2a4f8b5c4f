/*
 * Builds small meshes from lists of corners and checks when a mesh counts as valid, how the search
 * for opposite edges links, splits and removes edges along a shared wall, and whether the overlap
 * test agrees with a plain reference loop. Corners go through the test builder into a finished
 * mesh whose edges start without opposites, so the tests of the search run it themselves and then
 * look up edges by their end points. Wherever edges may have been cut or merged, the invariant
 * check must return an empty string. The last test feeds fixed, random and generated meshes to
 * both overlap implementations and compares the answers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/ClipperBridge.h"
#include "mesh/Mesh.h"
#include "mesh/MeshGeometry.h"
#include "mesh/Snapping.h"
#include "tests/mesh/MeshTestFloor.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "tests/support/MeshInvariants.h"
#include "tests/support/PlanGenerator.h"
#include "tests/support/RealPlanServices.h"

using namespace Tarvex::mesh;
using namespace tarvex_test;

namespace {

// Faces keep the order in which they are added: a becomes m_faces[0] and b m_faces[1], which the
// edge counts in the tests below rely on.
std::unique_ptr<Mesh> TwoFaces(const std::vector<CRealPoint>& a, const std::vector<CRealPoint>& b)
{
    TestMeshBuilder builder;
    builder.addFace(a);
    builder.addFace(b);
    return builder.finish();
}

// Takes the points by value, so the caller's polygon stays at the origin for the near half of a
// comparison.
std::vector<CRealPoint> Shifted(std::vector<CRealPoint> points, const CRealPoint& by)
{
    for (CRealPoint& p : points)
        p = p + by;
    return points;
}

} // namespace

// A mesh with nothing in it is valid, but edges need vertices and faces, and faces need edges. The
// parts added here are bare, with no links between them, so the verdict has to come from the
// counts. A failure prints the three flags as digits: 110 is a vertex and an edge without a face.
TEST(MeshValidation, CountsDecideFirst)
{
    struct Case {
        bool vertex, edge, face, valid;
    } cases[] = {
        {false, false, false, true},
        {false, true, false, false},
        {true, true, false, false},
        {true, false, true, false},
    };
    for (const Case& c : cases) {
        Mesh mesh(nullptr);
        if (c.vertex)
            mesh.m_AddVertex({0, 0});
        if (c.edge)
            mesh.m_edges.push_back(std::make_shared<MeshEdge>(&mesh));
        if (c.face)
            mesh.m_faces.push_back(std::make_shared<MeshFace>());
        EXPECT_EQ(mesh.m_IsValid(), c.valid) << c.vertex << c.edge << c.face;
    }
}

// The top of the second face stays at 6000 while its bottom moves, so 3000 shares the wall
// exactly, 2999.99 leaves a strip 0.01 high inside both faces, and 3000.0001 leaves a tiny gap.
// The gap passes because this check looks for overlap, not for contact.
TEST(MeshValidation, FacesMeetingAlongAWallPassAndASliverOverlapFails)
{
    struct Case {
        double bottomOfSecond;
        bool valid;
    } cases[] = {{3000, true}, {2999, false}, {2999.99, false}, {3000.0001, true}};
    for (const Case& c : cases) {
        auto mesh = TwoFaces(RectangleCorners(0, 0, 4000, 3000),
                             RectangleCorners(0, c.bottomOfSecond, 4000, 6000 - c.bottomOfSecond));
        EXPECT_EQ(mesh->m_CheckFacesDoNotOverlap(), c.valid) << c.bottomOfSecond;
        EXPECT_EQ(mesh->m_IsValid(), c.valid) << c.bottomOfSecond;
    }
    // The clip paths accumulate: a third face overlapping the first is found
    // after a second that does not.
    TestMeshBuilder builder;
    builder.addFace(RectangleCorners(0, 0, 1000, 1000));
    builder.addFace(RectangleCorners(5000, 0, 1000, 1000));
    builder.addFace(RectangleCorners(500, 500, 1000, 1000));
    EXPECT_FALSE(builder.finish()->m_CheckFacesDoNotOverlap());
}

// The third corner slides sideways, which tilts the right side and keeps the top level. A sideways
// run of 0.0005 still counts as straight, 0.002 to 49.9 is refused as nearly but not quite
// aligned, and from 50 on the side is taken as a deliberate slant.
TEST(MeshValidation, RingCheckRefusesSkewedEdgesAndFoldBacks)
{
    struct Case {
        double skew;
        bool valid;
    } cases[] = {{0.0005, true}, {0.002, false}, {30, false}, {49.9, false}, {50, true}};
    for (const Case& c : cases) {
        TestMeshBuilder builder;
        builder.addFace({{0, 0}, {4000, 0}, {4000 + c.skew, 3000}, {0, 3000}});
        EXPECT_EQ(builder.finish()->m_IsValid(), c.valid) << c.skew;
    }
    // The second side runs from (4000, 0) to (1000, 100), about 1.9 degrees off the way back along
    // the bottom. Its rise of 100 is beyond the skew band tested above, so it is the sharp turn
    // that fails.
    TestMeshBuilder foldBack;
    foldBack.addFace({{0, 0}, {4000, 0}, {1000, 100}, {0, 3000}});
    EXPECT_FALSE(foldBack.finish()->CheckFaceEdgesAreValid());
}

// Outlines are calculated after the geometry. The mesh is shown to be valid first, so that
// clearing the outer corners is the one change that can turn the answer.
TEST(MeshValidation, AnOutlineWithoutOuterCornersIsInvalid)
{
    TestMeshBuilder builder;
    builder.addFace(RectangleCorners(0, 0, 1000, 1000));
    auto mesh = builder.finish();
    mesh->m_CalculateGeometry(Standard());
    mesh->m_CalculateOutlines();
    EXPECT_TRUE(mesh->m_IsValid());
    mesh->m_outlines.front().m_outerCorners.clear();
    EXPECT_FALSE(mesh->m_IsValid());
}

// Moves the same pair of faces 3000000 along both axes and expects the same verdict: touching at
// bottom 3000, overlapping by 1 at 2999. What counts is the extent of the floor, not its distance
// from the origin.
TEST(MeshValidation, AFloorFarFromTheOriginTestsLikeOneNearIt)
{
    const CRealPoint far(3000000, -3000000);
    for (double bottom : {3000.0, 2999.0}) {
        const auto a = RectangleCorners(0, 0, 4000, 3000);
        const auto b = RectangleCorners(0, bottom, 3000, 6000 - bottom);
        auto near = TwoFaces(a, b);
        auto away = TwoFaces(Shifted(a, far), Shifted(b, far));
        // Declared outside the macro because the assignment happens inside the statement that
        // EXPECT_NO_THROW wraps.
        bool farValid = false;
        EXPECT_NO_THROW(farValid = away->m_IsValid());
        EXPECT_EQ(farValid, near->m_IsValid()) << bottom;
    }
    // Snapping leaves polygons it cannot convert as they are, and snaps the
    // same polygon at the origin.
    std::vector<std::vector<CRealPoint>> polygons = {{{0, 0}, {4000, 0}, {4010, 3000}, {0, 3000}}};
    auto distant = polygons;
    distant[0] = Shifted(distant[0], far);
    // The copy is compared exactly afterwards, so even a rounding of the distant corners would
    // fail the test.
    const auto before = distant;
    EXPECT_NO_THROW(SnapRealPolygonCoordinates(distant));
    EXPECT_EQ(distant, before);
    SnapRealPolygonCoordinates(polygons);
    EXPECT_EQ(polygons[0][2], CRealPoint(4000, 3000));
}

// The faces are small but 2500000 apart, so no shift of the origin brings both into range. The
// check has to answer false without throwing, and write a single line to standard error.
TEST(MeshValidation, AFloorWiderThanTheIntegerRangeIsInvalidWithOneLine)
{
    auto mesh = TwoFaces(RectangleCorners(0, 0, 1000, 1000), RectangleCorners(2500000, 0, 1000, 1000));
    testing::internal::CaptureStderr();
    // Starts as true so that a call that throws before assigning also fails the check below.
    bool valid = true;
    EXPECT_NO_THROW(valid = mesh->m_IsValid());
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(valid);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1);
}

// The shared wall: room A (0,0)-(4000,3000) has its top edge E running from
// S (4000, 3000) to T (0, 3000); room B lies above it.
class OppositeSearch : public testing::Test {
protected:
    // Has to return void, because the ASSERT macros leave a function with a plain return. It can
    // be called again within one test, and then replaces both the mesh and the edge.
    void build(const std::vector<CRealPoint>& a, const std::vector<CRealPoint>& b)
    {
        mesh = TwoFaces(a, b);
        edge = FindEdge(*mesh, {4000, 3000}, {0, 3000});
        // When A has a corner at (3000, 3000) its top is two edges and S to T is not an edge, so
        // the search starts from the piece at S.
        if (!edge)
            edge = FindEdge(*mesh, {4000, 3000}, {3000, 3000});
        ASSERT_TRUE(edge);
        // The links must come from the call under test, so the edge may not have an opposite yet.
        ASSERT_FALSE(edge->m_GetOpposite());
    }
    // Returns the reverse edge when both edges exist and each names the other as its opposite. A
    // missing edge or a link in one direction gives nullptr, so the caller's check also proves
    // where the cuts were made.
    std::shared_ptr<MeshEdge> twinOf(const CRealPoint& from, const CRealPoint& to)
    {
        auto e = FindEdge(*mesh, from, to);
        auto o = FindEdge(*mesh, to, from);
        if (!e || !o)
            return nullptr;
        return e->m_GetOpposite() == o && o->m_GetOpposite() == e ? o : nullptr;
    }

    std::unique_ptr<Mesh> mesh;
    std::shared_ptr<MeshEdge> edge;
};

// B's bottom runs from (1000, 3000) to S, 3000 of E's 4000. Cutting E at x 1000 gives A a fifth
// edge, hence 4 + 4 + 1 = 9.
TEST_F(OppositeSearch, PhaseAEdgeEndingAtTheStart)
{
    // Shorter neighbour: E is split at the neighbour's start.
    build(RectangleCorners(0, 0, 4000, 3000), RectangleCorners(1000, 3000, 3000, 3000));
    EXPECT_TRUE(CalculateOppositesForEdge(*mesh, *edge));
    EXPECT_TRUE(twinOf({4000, 3000}, {1000, 3000}));
    EXPECT_EQ(mesh->m_edges.size(), 9u);
    EXPECT_EQ(CheckMeshInvariants(*mesh), "");
}

// The edge of B that ends at S is shorter than E, but the one before it starts at T. Dropping B's
// joint at x 1000 is enough, so E stays whole and the edges go from 4 + 5 = 9 to 8.
TEST_F(OppositeSearch, PhaseANeighbourAlreadyReachingAcross)
{
    // B reaches from T to S over two edges: the one ending at S goes.
    build(RectangleCorners(0, 0, 4000, 3000), {{0, 3000}, {1000, 3000}, {4000, 3000}, {4000, 6000}, {0, 6000}});
    EXPECT_TRUE(CalculateOppositesForEdge(*mesh, *edge));
    EXPECT_TRUE(twinOf({4000, 3000}, {0, 3000}));
    EXPECT_EQ(mesh->m_edges.size(), 8u);
    EXPECT_EQ(CheckMeshInvariants(*mesh), "");
}

// E covers 1000 of the wall and B's edge 4000. Removing A's joint at x 3000 changes the mesh
// without linking anything, so true here means that something was changed, not that an opposite
// was found.
TEST_F(OppositeSearch, PhaseALongerNeighbourAndOwnJoint)
{
    // A reaches from S to B's start over E and its next edge: that edge goes,
    // and the later updates link E and B's edge.
    build({{0, 0}, {4000, 0}, {4000, 3000}, {3000, 3000}, {0, 3000}}, RectangleCorners(0, 3000, 4000, 3000));
    EXPECT_TRUE(CalculateOppositesForEdge(*mesh, *edge));
    EXPECT_FALSE(edge->m_GetOpposite());
    EXPECT_EQ(mesh->m_faces[0]->m_GetEdges().size(), 4u);
    mesh->m_CalculateOpposites(mesh->m_faces[0].get());
    EXPECT_TRUE(twinOf({4000, 3000}, {0, 3000}));
    EXPECT_EQ(CheckMeshInvariants(*mesh), "");
}

// B's bottom ends at S but begins 1000 beyond T, so it is B's edge that is cut, at T, and E keeps
// its full length.
TEST_F(OppositeSearch, PhaseALongerNeighbourIsSplitAtTheEnd)
{
    build(RectangleCorners(0, 0, 4000, 3000), RectangleCorners(-1000, 3000, 5000, 3000));
    EXPECT_TRUE(CalculateOppositesForEdge(*mesh, *edge));
    EXPECT_TRUE(twinOf({4000, 3000}, {0, 3000}));
    EXPECT_EQ(CheckMeshInvariants(*mesh), "");
}

// B's bottom starts at T. With width 3000 it is the shorter one and E is cut at x 3000; with width
// 5000 it passes S and is itself cut at x 4000.
TEST_F(OppositeSearch, PhaseBEdgeStartingAtTheEnd)
{
    struct Case {
        double width;
        CRealPoint twinFrom;
    } cases[] = {{3000, {3000, 3000}}, {5000, {4000, 3000}}};
    for (const Case& c : cases) {
        build(RectangleCorners(0, 0, 4000, 3000), RectangleCorners(0, 3000, c.width, 3000));
        EXPECT_TRUE(CalculateOppositesForEdge(*mesh, *edge));
        EXPECT_TRUE(twinOf(c.twinFrom, {0, 3000})) << c.width;
        EXPECT_EQ(CheckMeshInvariants(*mesh), "");
    }
}

// B covers x 1000 to 3000 of E, touching neither end. Two cuts turn E into three pieces, so A goes
// from 4 to 6 edges and the middle piece gets the link.
TEST_F(OppositeSearch, PhaseCEdgeLyingInside)
{
    build(RectangleCorners(0, 0, 4000, 3000), RectangleCorners(1000, 3000, 2000, 3000));
    // Asked before the search, since the cuts would change the answer; it confirms that the layout
    // really is the contained case.
    const auto inside = mesh->m_FindEdgesContainedIn(*edge);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_TRUE(CalculateOppositesForEdge(*mesh, *edge));
    EXPECT_TRUE(twinOf({3000, 3000}, {1000, 3000}));
    EXPECT_EQ(mesh->m_faces[0]->m_GetEdges().size(), 6u);
    EXPECT_EQ(CheckMeshInvariants(*mesh), "");
}

// The mirror of the contained case: B's bottom runs from x -1000 to 5000 and is cut at both T and
// S, so B ends with 6 edges and E stays whole.
TEST_F(OppositeSearch, PhaseDEdgeLyingInsideAnother)
{
    build(RectangleCorners(0, 0, 4000, 3000), RectangleCorners(-1000, 3000, 6000, 3000));
    ASSERT_EQ(mesh->m_FindEdgesContaining(*edge).size(), 1u);
    EXPECT_TRUE(CalculateOppositesForEdge(*mesh, *edge));
    EXPECT_TRUE(twinOf({4000, 3000}, {0, 3000}));
    EXPECT_EQ(mesh->m_faces[1]->m_GetEdges().size(), 6u);
    EXPECT_EQ(CheckMeshInvariants(*mesh), "");
}

// B's bottom runs from x 2000 to 6000, so neither edge contains the other. Both are cut, E at x
// 2000 and B's at S, and the shared piece from 4000 to 2000 is linked.
TEST_F(OppositeSearch, PhaseEEdgePassingTheStart)
{
    build(RectangleCorners(0, 0, 4000, 3000), RectangleCorners(2000, 3000, 4000, 3000));
    EXPECT_TRUE(CalculateOppositesForEdge(*mesh, *edge));
    EXPECT_TRUE(twinOf({4000, 3000}, {2000, 3000}));
    EXPECT_EQ(CheckMeshInvariants(*mesh), "");
}

// B's bottom runs from x -2000 to 2000 and passes T, so the shared piece is the last 2000 of E.
TEST_F(OppositeSearch, PhaseFEdgePassingTheEnd)
{
    build(RectangleCorners(0, 0, 4000, 3000), RectangleCorners(-2000, 3000, 4000, 3000));
    EXPECT_TRUE(CalculateOppositesForEdge(*mesh, *edge));
    EXPECT_TRUE(twinOf({2000, 3000}, {0, 3000}));
    EXPECT_EQ(CheckMeshInvariants(*mesh), "");
}

// B lies 2000 above the wall, too far to share it, so the search reports false and leaves the edge
// without an opposite.
TEST_F(OppositeSearch, NothingAlongAnOutsideWall)
{
    build(RectangleCorners(0, 0, 4000, 3000), RectangleCorners(0, 5000, 4000, 3000));
    EXPECT_FALSE(CalculateOppositesForEdge(*mesh, *edge));
    EXPECT_FALSE(edge->m_GetOpposite());
}

TEST(MeshOpposites, CandidateAngleIsFiveDegreesForShortEdgesAndOneOtherwise)
{
    // B's wall ends at A's corner S (0, 0) turned 3 degrees from the reverse
    // of A's bottom edge; with both walls long the turn is too much.
    struct Case {
        double length;
        bool linked;
    } cases[] = {{400, true}, {3000, false}};
    for (const Case& c : cases) {
        const double turn = 3.0 * 3.14159265358979323846 / 180.0;
        // The turned wall has the same length as A's bottom edge. For length 400 its far end is
        // about (399.5, -20.9), for 3000 about (2995.9, -157.0).
        const CRealPoint far(c.length * std::cos(turn), -c.length * std::sin(turn));
        TestMeshBuilder builder;
        builder.addFace({{0, 0}, {c.length, 0}, {c.length, 1000}, {0, 1000}});
        // The closing edge runs from the far point back to S, where A's bottom edge begins, so it
        // arrives as a candidate ending at the start.
        builder.addFace({{0, 0}, {0, -1000}, {far.m_x, -1000}, far});
        auto mesh = builder.finish();
        auto bottom = FindEdge(*mesh, {0, 0}, {c.length, 0});
        EXPECT_EQ(CalculateOppositesForEdge(*mesh, *bottom), c.linked) << c.length;
    }
}

// A's top borders two rooms, so one pass has to cut it at x 2000 and link both halves. The second
// call returns false because nothing is left to change; a pass that kept reporting changes would
// be a fault.
TEST(MeshOpposites, WholeMeshPassLinksEveryFace)
{
    TestMeshBuilder builder;
    builder.addFace(RectangleCorners(0, 0, 4000, 3000));
    builder.addFace(RectangleCorners(0, 3000, 2000, 3000));
    builder.addFace(RectangleCorners(2000, 3000, 2000, 3000));
    auto mesh = builder.finish();
    EXPECT_TRUE(mesh->m_CalculateOpposites(mesh->m_faces[0].get()));
    EXPECT_TRUE(FindEdge(*mesh, {2000, 3000}, {0, 3000})->m_GetOpposite());
    EXPECT_TRUE(FindEdge(*mesh, {4000, 3000}, {2000, 3000})->m_GetOpposite());
    EXPECT_EQ(CheckMeshInvariants(*mesh), "");
    EXPECT_FALSE(mesh->m_CalculateOpposites(mesh->m_faces[0].get()));
}

namespace {

// The overlap test as it was before faces were paired by their boxes: each
// face against the non-zero fill of every later face, the oracle of the
// comparisons below.
bool NoFacesOverlapByEveryLaterFace(const Mesh& mesh)
{
    if (mesh.m_faces.size() < 2)
        return true;
    // Coordinates are handed over relative to the first vertex, so a floor far from zero still
    // fits the integer range as long as it is not too wide itself.
    const CRealPoint origin = mesh.m_vertices.empty() ? CRealPoint() : mesh.m_vertices.front()->m_point;
    std::vector<std::vector<CRealPoint>> polygons;
    for (const auto& face : mesh.m_faces)
        polygons.push_back(face->m_GetVertexPoints());
    try {
        for (std::size_t i = 0; i + 1 < polygons.size(); ++i) {
            // The clip side grows with each later face, and the intersection is tested after each
            // one is added. The fill is therefore that of the faces so far together, not of one
            // pair at a time.
            ClipperAccumulatingIntersection intersection(polygons[i], origin);
            for (std::size_t j = i + 1; j < polygons.size(); ++j)
                if (intersection.m_AddClipAndIntersect(polygons[j]))
                    return false;
        }
    } catch (const std::out_of_range&) {
        // A point out of range gives the same answer as an overlap, which matches the rule that a
        // floor too wide is invalid.
        return false;
    }
    return true;
}

// The answer of the test and of the oracle, the test's standard error output
// (the line on a floor too wide) set aside.
void ExpectOracleAnswer(const Mesh& mesh, const std::string& label, int* overlapping = nullptr)
{
    // Only one capture of standard error can be active at a time, so it is closed right after the
    // call, before the reference runs.
    testing::internal::CaptureStderr();
    const bool answer = mesh.m_CheckFacesDoNotOverlap();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, NoFacesOverlapByEveryLaterFace(mesh)) << label;
    // Counts each false answer, whether it came from an overlap or from a floor too wide.
    if (overlapping && !answer)
        ++*overlapping;
}

} // namespace

TEST(MeshValidation, OverlapTestGivesTheAnswerOfTheTestAgainstEveryLaterFace)
{
    // The fixtures above.
    for (double bottom : {3000.0, 2999.0, 2999.99, 3000.0001, 3000.0004, 2999.9996, 2999.9})
        ExpectOracleAnswer(
            *TwoFaces(RectangleCorners(0, 0, 4000, 3000), RectangleCorners(0, bottom, 4000, 6000 - bottom)),
            "two faces");
    ExpectOracleAnswer(*TwoFaces(RectangleCorners(0, 0, 1000, 1000), RectangleCorners(2500000, 0, 1000, 1000)),
                       "too wide");
    {
        TestMeshBuilder builder;
        builder.addFace(RectangleCorners(0, 0, 1000, 1000));
        builder.addFace(RectangleCorners(5000, 0, 1000, 1000));
        builder.addFace(RectangleCorners(500, 500, 1000, 1000));
        ExpectOracleAnswer(*builder.finish(), "three faces");
    }
    // A face beyond the integer range with no face near it, first, between
    // or last, before or after two faces that overlap or touch.
    for (int far = 0; far < 3; ++far)
        for (const double second : {1000.0, 500.0}) {
            // A second face at x 1000 touches the first, at x 500 it overlaps it by half.
            std::vector<std::vector<CRealPoint>> faces{RectangleCorners(0, 0, 1000, 1000),
                                                       RectangleCorners(second, 0, 1000, 1000)};
            // The index 0, 1 or 2 puts the far face before, between or after the other two. This
            // changes which vertex comes first and which pairs are met before the one out of
            // range.
            faces.insert(faces.begin() + far, RectangleCorners(2500000, 0, 1000, 1000));
            TestMeshBuilder builder;
            for (const auto& corners : faces)
                builder.addFace(corners);
            ExpectOracleAnswer(*builder.finish(), "far face at " + std::to_string(far));
        }
    // Random faces: rectangles, triangles and Ls, some turning clockwise (their
    // fill cancels another's), some without area, some far out, on grids of
    // several densities so that both answers come up.
    std::mt19937 random(65);
    // Both bounds are included, so pick(0, 7) == 0 is true once in eight draws on average. The
    // seed is fixed and a failing mesh can be repeated by its number, though the standard library
    // may map the draws differently elsewhere.
    auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int overlapping = 0;
    const int meshes = 300;
    for (int m = 0; m < meshes; ++m) {
        TestMeshBuilder builder;
        // Must stay at or below 64, the number of cells, because each face takes its own entry of
        // the shuffled list.
        const int faces = pick(2, 40);
        // Half the meshes hold each face in a cell of its own, touching its
        // neighbours at most unless shifted; the others place them anywhere.
        const bool tiled = pick(0, 1) == 0;
        std::vector<int> cells(64);
        for (int c = 0; c < 64; ++c)
            cells[static_cast<std::size_t>(c)] = c;
        std::shuffle(cells.begin(), cells.end(), random);
        // Sets the density of the untiled meshes: 1 leaves 2 x 2 starting points and many
        // overlaps, 12 leaves 13 x 13.
        const int spread = pick(1, 12);
        for (int f = 0; f < faces; ++f) {
            const int cell = cells[static_cast<std::size_t>(f)];
            // Rare in tiled meshes, one face in 31, because a single shift can push a face into
            // its neighbour; one in four otherwise.
            const bool shift = pick(0, tiled ? 30 : 3) == 0;
            // Cells form an 8 by 8 grid with a pitch of 2000, the largest width and height drawn
            // below. Cell 10 is column 2, row 1, so its face starts at (4000, 2000).
            const double left
                = (tiled ? (cell % 8) * 2000.0 : pick(0, spread) * 1000.0) + (shift ? pick(-500, 500) : 0);
            const double bottom
                = (tiled ? (cell / 8) * 2000.0 : pick(0, spread) * 1000.0) + (shift ? pick(-500, 500) : 0);
            // One face in six gets no width and so no area.
            const double width = pick(0, 5) == 0 ? 0.0 : pick(1, 4) * 500.0;
            const double height = pick(1, 4) * 500.0;
            std::vector<CRealPoint> corners;
            switch (pick(0, 2)) {
            case 0:
                corners = RectangleCorners(left, bottom, width, height);
                break;
            case 1:
                corners = {{left, bottom}, {left + width, bottom}, {left, bottom + height}};
                break;
            default:
                // An L: the upper right quarter of the rectangle is left out, so a box can overlap
                // another face where the shape does not.
                corners = {{left, bottom},
                           {left + width, bottom},
                           {left + width, bottom + height / 2},
                           {left + width / 2, bottom + height / 2},
                           {left + width / 2, bottom + height},
                           {left, bottom + height}};
            }
            // Under the non-zero rule a clockwise face counts -1 where a counterclockwise one
            // counts +1, so the two can cancel where they cover each other.
            if (pick(0, 7) == 0)
                std::reverse(corners.begin(), corners.end());
            if (pick(0, 150) == 0)
                for (CRealPoint& p : corners)
                    p = p + CRealPoint(3000000, 0);
            builder.addFace(corners);
        }
        ExpectOracleAnswer(*builder.finish(), "random mesh " + std::to_string(m), &overlapping);
    }
    // Guards the comparison itself: of the 300 meshes more than 60 must answer false and more than
    // 60 true, or the random shapes would exercise little more than one branch.
    EXPECT_GT(overlapping, meshes / 5);
    EXPECT_LT(overlapping, meshes - meshes / 5);
    // Meshes the build makes from generated plans.
    Tarvex::test_support::PlanShapes shapes;
    shapes.adjoiningRooms = true;
    shapes.smallTurns = true;
    for (uint32_t seed = 0; seed < 40; ++seed) {
        // Declared before the plan, so it is destroyed after the plan that was built on its
        // services.
        RealPlanServices real;
        auto plan = std::make_shared<CQVRData>(real.services);
        try {
            plan->m_LoadDataFromJson(Tarvex::test_support::GeneratePlanJson(seed, shapes));
        } catch (const std::exception&) {
            // A seed whose plan does not load is skipped, since this test is about the overlap
            // answers and not about loading.
            continue;
        }
        for (const auto& floor : plan->m_floors)
            if (floor->m_mesh)
                ExpectOracleAnswer(*floor->m_mesh, "generated plan " + std::to_string(seed));
    }
}
