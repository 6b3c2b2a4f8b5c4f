/*
 * Checks how mesh edges get their walls and wall sections, and how walls and sections then follow
 * edges that move. Each test builds a small plan and a mesh by hand, links some edges to walls,
 * runs one matching or updating step, and reads the links, spans, offsets or positions it left.
 * Edges refer to walls and sections through weak links, so the plan's rooms must stay alive while
 * a test reads them. The location tests depend on order: sections are matched, the geometry is
 * calculated, then the locations are updated, and moved vertices need the geometry calculated
 * again first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/CWallCurve.h"
#include "mesh/Mesh.h"
#include "mesh/MeshGeometry.h"
#include "mesh/WallMatching.h"
#include "tests/mesh/MeshTestFloor.h"

using namespace Tarvex::mesh;
using namespace tarvex_test;

namespace {

// A room and a face of the same rectangle whose edges carry the room's walls.
struct RoomWithFace {
    // The mesh builder takes a raw pointer to this plan's floor. Declared first, the plan is
    // destroyed last, after the mesh.
    MeshTestFloor plan;
    std::shared_ptr<CRoom> room;
    std::vector<std::shared_ptr<CWall>> walls;
    std::unique_ptr<Mesh> mesh;

    // The room is 3000 by 1000 whatever the face corners are. Without pick the four walls go to
    // the edges in order, which suits a face of four corners; a face with extra corners on a side
    // needs pick to repeat that side's wall.
    explicit RoomWithFace(const std::vector<CRealPoint>& faceCorners,
                          std::vector<std::shared_ptr<CWall>> (*pick)(const std::vector<std::shared_ptr<CWall>>&)
                          = nullptr)
    {
        room = plan.addRectangle(0, 0, 3000, 1000);
        walls = MeshTestFloor::walls(*room);
        TestMeshBuilder builder(plan.floor.get());
        builder.addFace(faceCorners, room, pick ? pick(walls) : walls);
        mesh = builder.finish();
    }
    std::shared_ptr<MeshEdge> edge(const CRealPoint& from, const CRealPoint& to) { return FindEdge(*mesh, from, to); }
};

// One wall for each edge, in the order of the corners the edges start from: the three edges along
// the bottom share wall 0.
std::vector<std::shared_ptr<CWall>> BottomThreeTimes(const std::vector<std::shared_ptr<CWall>>& walls)
{
    return {walls[0], walls[0], walls[0], walls[1], walls[2], walls[3]};
}

// The corners at x 1000 and 2000 lie on the straight bottom side, so the face has six edges for
// the room's four walls.
const std::vector<CRealPoint> kThreeOnTheBottom = {{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}, {3000, 1000}, {0, 1000}};

} // namespace

TEST(WallMatching, ARunOfThreeEdgesGivesItsWallThreeSections)
{
    RoomWithFace setup(kThreeOnTheBottom, BottomThreeTimes);
    auto wall = setup.walls[0];
    // Starting from exactly one section lets the test tell a section that is reused from the two
    // that must be added.
    wall->m_sections.resize(1);
    auto before = wall->m_sections.front();
    MatchWallSectionsToEdgeRuns(setup.mesh->m_edges);
    ASSERT_EQ(wall->m_sections.size(), 3u);
    // Compares pointers: the old section must survive as the same object, not as an equal
    // replacement.
    EXPECT_EQ(wall->m_sections[0], before);
    // Spans are distances along the wall. It starts at x 0, so the joints at x 1000 and 2000 are
    // also the section limits.
    const int32_t spans[3][2] = {{0, 1000}, {1000, 2000}, {2000, 3000}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(wall->m_sections[i]->m_start, spans[i][0]) << i;
        EXPECT_EQ(wall->m_sections[i]->m_end, spans[i][1]) << i;
    }
    EXPECT_EQ(setup.edge({1000, 0}, {2000, 0})->m_wallSection.lock(), wall->m_sections[1]);
    EXPECT_EQ(setup.edge({2000, 0}, {3000, 0})->m_wall.lock(), wall);
}

TEST(WallMatching, AWallWithMoreSectionsThanEdgesKeepsItsFirstOnes)
{
    RoomWithFace setup({{0, 0}, {1500, 0}, {3000, 0}, {3000, 1000}, {0, 1000}},
                       [](const std::vector<std::shared_ptr<CWall>>& w) {
                           return std::vector<std::shared_ptr<CWall>>{w[0], w[0], w[1], w[2], w[3]};
                       });
    auto wall = setup.walls[0];
    wall->m_sections.resize(1);
    // Four sections now stand against a run of two edges, so two have to go.
    for (int i = 0; i < 3; ++i)
        AppendWallSection(wall, nullptr, 0, 0);
    const auto first = wall->m_sections[0];
    const auto second = wall->m_sections[1];
    // Only one edge is passed, yet both sections are expected to fit: the whole run is found from
    // any one of its edges handed in.
    MatchWallSectionsToEdgeRuns({setup.mesh->m_edges.front()});
    ASSERT_EQ(wall->m_sections.size(), 2u);
    EXPECT_EQ(wall->m_sections[0], first);
    EXPECT_EQ(wall->m_sections[1], second);
    EXPECT_EQ(second->m_start, 1500);
    EXPECT_EQ(second->m_end, 3000);
}

TEST(WallMatching, OffsetsFollowTheSectionsThickness)
{
    struct Case {
        int32_t thickness;
        bool shared;
        double inner, outer;
    } cases[] = {{0, false, 0, 0}, {200, false, 0, 0}, {200, true, 0, 0}, {150, true, 75, 0}, {300, false, 0, 250}};
    for (const Case& c : cases) {
        TestMeshBuilder builder;
        builder.addFace(RectangleCorners(0, 0, 1000, 1000));
        builder.addFace(RectangleCorners(1000, 0, 1000, 1000));
        auto mesh = builder.finish();
        // The edge at x 1000 lies between the two squares and has an opposite; the bottom edge of
        // the first square has none.
        auto edge = FindEdge(*mesh, c.shared ? CRealPoint(1000, 0) : CRealPoint(0, 0),
                             c.shared ? CRealPoint(1000, 1000) : CRealPoint(1000, 0));
        // Starting values that no case expects, so a result of 0 proves that the offset was
        // written and not merely left alone.
        edge->m_innerOffset = 5;
        edge->m_outerOffset = 5;
        MeshTestFloor plan;
        // This room only lends a wall to hold the section; it is not tied to the mesh.
        auto room = plan.addRectangle(0, 0, 1000, 1000);
        auto section = AppendWallSection(room->m_walls[0], nullptr, 0, 1000);
        section->m_customThickness = c.thickness;
        edge->m_SetOffsetsFromWall(Standard(), section.get());
        EXPECT_EQ(edge->m_innerOffset, c.inner) << c.thickness;
        EXPECT_EQ(edge->m_outerOffset, c.outer) << c.thickness;
    }
}

TEST(WallMatching, TheLongerEdgeWinsASectionAndTheFirstKeepsItOnATie)
{
    // Both edges ask for the same section, the first edge before the second. At 1000 against 2000
    // the section changes hands; at 1500 against 1500 it stays, so only a strictly longer edge
    // takes it over.
    struct Case {
        double firstLength, secondLength;
        bool secondWins;
    } cases[] = {{1000, 2000, true}, {2000, 1000, false}, {1500, 1500, false}};
    for (const Case& c : cases) {
        MeshTestFloor plan;
        auto room = plan.addRectangle(0, 0, 3000, 1000);
        std::shared_ptr<CWall> wall = room->m_walls[0];
        TestMeshBuilder builder(plan.floor.get());
        builder.addFace({{0, 0}, {c.firstLength, 0}, {c.firstLength, 1000}, {0, 1000}});
        // Lies 1000 below the first face, so the two faces share no vertex or edge and compete
        // only through the wall.
        builder.addFace({{0, -2000}, {c.secondLength, -2000}, {c.secondLength, -1000}, {0, -1000}});
        auto mesh = builder.finish();
        auto first = FindEdge(*mesh, {0, 0}, {c.firstLength, 0});
        auto second = FindEdge(*mesh, {0, -2000}, {c.secondLength, -2000});
        first->m_LinkSectionAt(Standard(), CMPoint(100, 0), wall);
        second->m_LinkSectionAt(Standard(), CMPoint(100, 0), wall);
        ASSERT_TRUE(wall->m_sections.front());
        EXPECT_EQ(second->m_wallSection.lock() == wall->m_sections.front(), c.secondWins) << c.firstLength;
        // The loser must also give up its link, or two edges would claim one section.
        EXPECT_EQ(first->m_wallSection.lock() == wall->m_sections.front(), !c.secondWins) << c.firstLength;
    }
}

TEST(WallMatching, ProbesLieInsideALongEdgeAndBeyondTheEndsOfAShortOne)
{
    struct Case {
        double length;
        std::vector<CMPoint> roomCorners;
        bool attached;
    } cases[] = {
        // Probed at 200 from the start.
        {1000, {{100, 0}, {300, 0}, {300, 500}, {100, 500}}, true},
        // Then at 200 before the end.
        {1000, {{700, 0}, {900, 0}, {900, 500}, {700, 500}}, true},
        // A wall running the other way is never taken (the room's far wall,
        // running the edge's way, is).
        {1000, {{600, 0}, {400, 0}, {400, -500}, {600, -500}}, false},
        // A 100 long edge: beyond its end, then before its start.
        {100, {{150, 0}, {1000, 0}, {1000, 500}, {150, 500}}, true},
        {100, {{-1000, 0}, {-50, 0}, {-50, 500}, {-1000, 500}}, true},
    };
    for (const Case& c : cases) {
        MeshTestFloor plan;
        auto room = plan.addRoom(c.roomCorners);
        TestMeshBuilder builder(plan.floor.get());
        // The face knows its room but is given no walls, so a wall on the edge can only come from
        // the matching.
        builder.addFace({{0, 0}, {c.length, 0}, {c.length, 100}, {0, 100}}, room);
        auto mesh = builder.finish();
        auto edge = FindEdge(*mesh, {0, 0}, {c.length, 0});
        const auto unmatched = mesh->m_FindUnmatchedEdges({edge}, Standard());
        EXPECT_EQ(edge->m_wall.lock() == room->m_walls[0], c.attached) << c.roomCorners[0].m_x;
        // Cases that are not attached to wall 0 are left out here, because their edge may still
        // have found another wall of the room.
        EXPECT_TRUE(!c.attached || unmatched.empty()) << c.roomCorners[0].m_x;
    }
}

TEST(WallMatching, EliminationGivesTheLastWallToTheLastEdge)
{
    // With walls 0, 1 and 2 taken, only wall 3 is left for the last edge. With wall 0 held twice,
    // walls 1 and 3 are both free, the choice is no longer certain, and the edge must stay
    // unmatched.
    for (bool repeated : {false, true}) {
        MeshTestFloor plan;
        auto room = plan.addRectangle(0, 0, 1000, 1000);
        TestMeshBuilder builder(plan.floor.get());
        // Far from its room, so that probing finds nothing.
        builder.addFace(RectangleCorners(5000, 5000, 1000, 1000), room);
        auto mesh = builder.finish();
        const auto ring = mesh->m_faces[0]->m_GetEdges();
        ring[0]->m_wall = room->m_walls[0];
        ring[1]->m_wall = room->m_walls[repeated ? 0 : 1];
        ring[2]->m_wall = room->m_walls[2];
        const auto unmatched = mesh->m_FindUnmatchedEdges({ring[3]}, Standard());
        if (repeated) {
            EXPECT_EQ(unmatched.size(), 1u);
            EXPECT_FALSE(ring[3]->m_wall.lock());
        } else {
            EXPECT_TRUE(unmatched.empty());
            EXPECT_EQ(ring[3]->m_wall.lock(), room->m_walls[3]);
        }
    }
}

TEST(WallMatching, AnEdgeWithoutFaceStopsTheMatching)
{
    Mesh mesh(nullptr);
    auto edge = std::make_shared<MeshEdge>(&mesh);
    mesh.m_edges.push_back(edge);
    try {
        mesh.m_FindUnmatchedEdges({edge}, Standard());
        // Reached only when nothing was thrown; an exception of another type passes the handler
        // below and fails the test too.
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Edge has no face");
    }
}

TEST(WallMatching, WallForAnEdgeComparesDirectionsAcrossTheWestTurn)
{
    // The room's third wall runs due west. In the first case the edge drops 0.0002 over 3000, so
    // its angle is just above -pi while the wall's is pi: plain subtraction gives almost a full
    // turn for nearly equal directions. The other two raise the far end by about 26 (half a
    // degree, accepted) and about 79 (one and a half degrees, refused), so the limit lies between
    // them.
    struct Case {
        CRealPoint start, end;
        bool found;
    } cases[] = {
        // Due west with tiny opposite deviations: +pi against -pi.
        {{3000, 1000.0001}, {0, 999.9999}, true},
        {{3000, 1000}, {0, 1000 + 3000 * std::tan(0.5 * 3.14159265358979323846 / 180)}, true},
        {{3000, 1000}, {0, 1000 + 3000 * std::tan(1.5 * 3.14159265358979323846 / 180)}, false},
    };
    for (const Case& c : cases) {
        MeshTestFloor plan;
        auto room = plan.addRectangle(0, 0, 3000, 1000);
        TestMeshBuilder builder(plan.floor.get());
        builder.addFace({{0, 0}, {3000, 0}, c.start, c.end}, room);
        auto mesh = builder.finish();
        auto edge = FindEdge(*mesh, c.start, c.end);
        auto wall = FindWallForEdge(*room, *edge);
        EXPECT_EQ(wall == room->m_walls[2], c.found) << c.end.m_y;
    }
}

TEST(WallMatching, SectionsNameTheWallAcrossBothWays)
{
    MeshTestFloor plan;
    auto left = plan.addRectangle(0, 0, 1000, 1000);
    auto right = plan.addRectangle(1000, 0, 1000, 1000);
    TestMeshBuilder builder(plan.floor.get());
    builder.addFace(RectangleCorners(0, 0, 1000, 1000), left, MeshTestFloor::walls(*left));
    builder.addFace(RectangleCorners(1000, 0, 1000, 1000), right, MeshTestFloor::walls(*right));
    auto mesh = builder.finish();
    MatchWallSectionsToEdgeRuns(mesh->m_edges);
    auto a = FindEdge(*mesh, {1000, 0}, {1000, 1000});
    auto b = FindEdge(*mesh, {1000, 1000}, {1000, 0});
    auto outside = FindEdge(*mesh, {0, 0}, {1000, 0});
    // Clears what the matching may have set, so the links checked below can only come from the
    // call under test.
    for (const auto& edge : mesh->m_edges)
        edge->m_wallSection.lock()->m_otherWall.reset();
    // A false neighbour on an edge with nothing across it; linking has to remove it.
    outside->m_wallSection.lock()->m_otherWall = right->m_walls[0];
    // The edge b is not passed, but its section must still name the left room's wall: linking a
    // writes both sides.
    LinkEdgesToWallSections({a, outside});
    EXPECT_EQ(a->m_wallSection.lock()->m_otherWall.lock(), right->m_walls[3]);
    EXPECT_EQ(b->m_wallSection.lock()->m_otherWall.lock(), left->m_walls[1]);
    EXPECT_FALSE(outside->m_wallSection.lock()->m_otherWall.lock());
}

TEST(WallMatching, LinkingAnEdgeToAWallByItsCorners)
{
    MeshTestFloor plan;
    // Inset by 50 on each side of the face, so the room's corners stand where the inner corners of
    // the face's edges are expected.
    auto room = plan.addRectangle(50, 50, 900, 900);
    for (const auto& wall : room->m_walls)
        wall->m_sections.clear();
    TestMeshBuilder builder(plan.floor.get());
    builder.addFace(RectangleCorners(0, 0, 1000, 1000), room);
    auto mesh = builder.finish();
    // The first wall without sections takes the edge, with a section
    // spanning it.
    auto bottom = FindEdge(*mesh, {0, 0}, {1000, 0});
    EXPECT_TRUE(mesh->m_faces[0]->m_LinkEdgeToRoomWall(*bottom, Standard()));
    EXPECT_EQ(bottom->m_wall.lock(), room->m_walls[0]);
    ASSERT_EQ(room->m_walls[0]->m_sections.size(), 1u);
    // The span is the wall's own length of 900, not the edge's 1000.
    EXPECT_EQ(room->m_walls[0]->m_sections[0]->m_end, 900);
    // With sections on every wall, the wall starting at the inner corner.
    for (const auto& wall : room->m_walls)
        if (wall->m_sections.empty())
            AppendWallSection(wall, nullptr, 0, wall->m_GetRealSize());
    auto right = FindEdge(*mesh, {1000, 0}, {1000, 1000});
    EXPECT_TRUE(mesh->m_faces[0]->m_LinkEdgeToRoomWall(*right, Standard()));
    EXPECT_EQ(right->m_wall.lock(), room->m_walls[1]);
}

TEST(WallMatching, PartialThicknessesAreClearedUnlessTheWallIsASideOnBothFaces)
{
    // With separate squares the edge is a full side of both faces. Otherwise the first face runs
    // straight on through (1000, 1000) to y 2000, so the edge is only half of that side and its
    // own thickness cannot stand.
    for (bool separate : {true, false}) {
        MeshTestFloor plan;
        auto room = plan.addRectangle(0, 0, 1000, 1000);
        TestMeshBuilder builder(plan.floor.get());
        if (separate)
            builder.addFace(RectangleCorners(0, 0, 1000, 1000));
        else
            builder.addFace({{0, 0}, {1000, 0}, {1000, 1000}, {1000, 2000}, {0, 2000}});
        builder.addFace(RectangleCorners(1000, 0, 1000, 1000));
        auto mesh = builder.finish();
        auto edge = FindEdge(*mesh, {1000, 0}, {1000, 1000});
        auto section = AppendWallSection(room->m_walls[0], nullptr, 0, 1000);
        section->m_customThickness = 150;
        edge->m_wallSection = section;
        edge->m_innerOffset = 75;
        // The result tells whether a thickness was cleared, and the offset derived from it (75,
        // half of 150) must go back to 0 with it.
        EXPECT_EQ(mesh->m_ClearPartialWallThicknesses(), !separate);
        EXPECT_EQ(section->m_customThickness, separate ? 150 : 0);
        EXPECT_EQ(edge->m_innerOffset, separate ? 75 : 0);
    }
}

TEST(WallLocations, AnEdgeDraggedSidewaysMovesItsWallStart)
{
    RoomWithFace setup(RectangleCorners(0, 0, 3000, 1000));
    MatchWallSectionsToEdgeRuns(setup.mesh->m_edges);
    setup.mesh->m_CalculateGeometry(Standard());
    UpdateWallAndSectionLocations(setup.mesh->m_edges);
    auto wall = setup.walls[0];
    // Read after a first update, so the later difference comes from the drag alone.
    const CMPoint before = wall->m_start;
    auto bottom = setup.edge({0, 0}, {3000, 0});
    // Both ends move by the same 30, so the edge stays level and its wall shifts without turning.
    bottom->m_start->m_point.m_y -= 30;
    bottom->m_GetEndVertex()->m_point.m_y -= 30;
    // The update works from the edges' outline points, which still describe the old position until
    // this call.
    setup.mesh->m_CalculateGeometry(Standard());
    // The result lists curved walls that were affected; this room has none.
    EXPECT_TRUE(UpdateWallAndSectionLocations(setup.mesh->m_edges).empty());
    EXPECT_EQ(wall->m_start, CMPoint(before.m_x, before.m_y - 30));
    ASSERT_EQ(wall->m_sections.size(), 1u);
    EXPECT_EQ(wall->m_sections[0]->m_start, 0);
    EXPECT_EQ(wall->m_sections[0]->m_end,
              wall->m_GetLine().m_DistanceAlong(RoundToPlanPoint(bottom->m_outlinePoints[0])));
}

TEST(WallLocations, AJointMovedAlongTheWallMovesTheSectionEnds)
{
    RoomWithFace setup(kThreeOnTheBottom, BottomThreeTimes);
    MatchWallSectionsToEdgeRuns(setup.mesh->m_edges);
    setup.mesh->m_CalculateGeometry(Standard());
    UpdateWallAndSectionLocations(setup.mesh->m_edges);
    auto wall = setup.walls[0];
    // Only x changes, so the three bottom edges stay in one straight line and remain a single run.
    setup.mesh->m_FindVertexNear({1000, 0}, 1)->m_point.m_x = 1200;
    setup.mesh->m_CalculateGeometry(Standard());
    UpdateWallAndSectionLocations(setup.mesh->m_edges);
    // Measured from the wall's present start, which need not be at x 0.
    const int32_t joint = wall->m_GetLine().m_DistanceAlong(CMPoint(1200, 50));
    EXPECT_EQ(wall->m_sections[0]->m_start, 0);
    EXPECT_EQ(wall->m_sections[0]->m_end, joint);
    // The neighbouring sections must meet at the same value, without gap or overlap.
    EXPECT_EQ(wall->m_sections[1]->m_start, joint);
}

TEST(WallLocations, CurvedWallsWhoseStartMovedAreReturned)
{
    RoomWithFace setup(RectangleCorners(0, 0, 3000, 1000));
    MatchWallSectionsToEdgeRuns(setup.mesh->m_edges);
    setup.walls[0]->m_start = CMPoint(0, 0);
    // The cast is unchecked: it relies on the plan's rooms being made of CNormalWall objects.
    std::static_pointer_cast<CNormalWall>(setup.walls[0])->m_curve = std::make_shared<CWallCurve>();
    std::static_pointer_cast<CNormalWall>(setup.walls[3])->m_curve = std::make_shared<CWallCurve>();
    setup.mesh->m_CalculateGeometry(Standard());
    auto bottom = setup.edge({0, 0}, {3000, 0});
    // Wall 3 ends at the corner where wall 0 starts, so moving that start affects both curves, and
    // both must come back although only the bottom edge is passed.
    const auto curved = UpdateWallAndSectionLocations({bottom});
    ASSERT_EQ(curved.size(), 2u);
    // Looks each wall up, so the order of the returned list stays free.
    EXPECT_NE(std::find(curved.begin(), curved.end(), setup.walls[0]), curved.end());
    EXPECT_NE(std::find(curved.begin(), curved.end(), setup.walls[3]), curved.end());
}

TEST(WallLocations, EdgesWithoutGeometryOrWithoutAStartOnTheirWallChangeNothing)
{
    // Sections are not matched in this test, so the edges carry wall links only.
    RoomWithFace setup(RectangleCorners(0, 0, 3000, 1000));
    auto wall = setup.walls[0];
    const CMPoint before = wall->m_start;
    auto bottom = setup.edge({0, 0}, {3000, 0});
    // No outline points yet.
    UpdateWallAndSectionLocations({bottom});
    EXPECT_EQ(wall->m_start, before);
    // A wall link without section whose start is not where the inner corner
    // projects.
    setup.mesh->m_CalculateGeometry(Standard());
    wall->m_start = CMPoint(-500, 0);
    UpdateWallAndSectionLocations({bottom});
    EXPECT_EQ(wall->m_start, CMPoint(-500, 0));
}
