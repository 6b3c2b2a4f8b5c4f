/*
 * Checks how LayOutItemLabels sorts a list of item labels in place, ties each to a mesh edge and
 * pushes overlapping neighbours apart. A fixture supplies a room, a mesh whose edges carry the
 * room's walls, and one heat-loss run per edge; a test builds labels on those walls, lays them out
 * and reads back order, position, leader and edge. The edge comes from a heat-loss run or, without
 * one, from the mesh service. Labels hold their edge weakly, so the fixture or the test has to
 * keep the mesh alive.
 */
#include <gtest/gtest.h>

#include "mesh/HeatLossRuns.h"
#include "render/DrawData.h"
#include "tests/support/FixedHeatLoss.h"
#include "tests/support/FixedWidthMeasurer.h"
#include "tests/support/MeshBuilder.h"
#include "tests/support/PlanFixture.h"

using namespace Tarvex;
using tarvex_test::FixedHeatLoss;
using tarvex_test::FixedWidthMeasurer;
using tarvex_test::PlanFixture;

namespace {

// A 4000 x 3000 room whose first two walls stand on the bottom and right
// edges of a mesh face, each with a heat-loss run; labels of 30 characters
// are 300 wide.
struct LabelFixture : PlanFixture {
    std::shared_ptr<CRoom> room = addRectangle(0, 0, 4000, 3000);
    std::unique_ptr<mesh::Mesh> floorMesh;
    std::shared_ptr<mesh::MeshEdge> bottom;
    std::shared_ptr<mesh::MeshEdge> right;
    FixedHeatLoss heatLoss;
    FixedWidthMeasurer measurer{10, 10};

    // The mesh is built by hand and not attached to the floor. A label and its edge meet through
    // the wall they share: the run names the edge and the edge names the wall.
    LabelFixture()
    {
        tarvex_test::TestMeshBuilder builder;
        builder.addFace(tarvex_test::RectangleCorners(0, 0, 4000, 3000));
        floorMesh = builder.finish();
        bottom = tarvex_test::FindEdge(*floorMesh, CRealPoint(0, 0), CRealPoint(4000, 0));
        right = tarvex_test::FindEdge(*floorMesh, CRealPoint(4000, 0), CRealPoint(4000, 3000));
        bottom->m_wall = room->m_walls.at(0);
        right->m_wall = room->m_walls.at(1);
        for (const auto& edge : {bottom, right}) {
            auto run = std::make_shared<mesh::MeshHeatLossInfo>();
            run->m_edge = edge;
            heatLoss.runs.push_back(run);
        }
    }

    // A label at the distance along the bottom wall, with its anchor on the
    // wall and a leader 400 long away from the room.
    ItemLabel onBottom(double along, const std::string& name) const
    {
        ItemLabel label;
        // The dots bring each text to 30 characters, so all labels are equally wide and Names can
        // cut at the first dot. A name must hold no dot and at most 30 characters, or the unsigned
        // subtraction wraps.
        label.text = name + std::string(30 - name.size(), '.');
        label.position = CRealPoint(along, -466.75);
        label.leaderStart = CRealPoint(along, 0);
        label.leaderVector = CRealPoint(0, -400);
        label.wall = room->m_walls.at(0);
        return label;
    }

    ItemLabel onRight(double along, const std::string& name) const
    {
        // Only the text is kept from the bottom label; along now runs in y, and outwards is
        // positive x.
        ItemLabel label = onBottom(0, name);
        label.position = CRealPoint(4466.75, along);
        label.leaderStart = CRealPoint(4000, along);
        label.leaderVector = CRealPoint(400, 0);
        label.wall = room->m_walls.at(1);
        return label;
    }
};

std::vector<std::string> Names(const std::vector<ItemLabel>& labels)
{
    std::vector<std::string> names;
    for (const auto& label : labels)
        names.push_back(label.text.substr(0, label.text.find('.')));
    return names;
}

TEST(ItemLabelLayout, TheSecondOfTwoOverlappingLabelsMovesOutwards)
{
    LabelFixture f;
    // Centred on 1000 and 1100, the texts span 850 to 1150 and 950 to 1250, an overlap of 200.
    std::vector<ItemLabel> labels{f.onBottom(1000, "a"), f.onBottom(1100, "b")};
    LayOutItemLabels(f.measurer, &f.heatLoss, labels);
    EXPECT_EQ(labels[0].edge.lock(), f.bottom);
    EXPECT_EQ(labels[0].position, CRealPoint(1000, -466.75));
    EXPECT_EQ(labels[1].position.m_x, 1100);
    // The text goes out by 160.2 to -626.95 while the leader grows by 200.25 to -600.25, so the
    // two are checked separately. With anchors 100 apart, x is left alone.
    EXPECT_DOUBLE_EQ(labels[1].position.m_y, -466.75 - 160.2);
    EXPECT_DOUBLE_EQ(labels[1].leaderVector.m_y, -400 - 200.25);
    EXPECT_EQ(labels[1].leaderVector.m_x, 0);

    // 300 apart they just touch: v + 150 is not beyond w - 150.
    std::vector<ItemLabel> apart{f.onBottom(1000, "a"), f.onBottom(1300, "b")};
    LayOutItemLabels(f.measurer, &f.heatLoss, apart);
    EXPECT_EQ(apart[1].position, CRealPoint(1300, -466.75));
}

TEST(ItemLabelLayout, AMovedLabelIsNotComparedAgain)
{
    LabelFixture f;
    // Each label overlaps the next by 200. Once b has moved away from a, c starts a fresh pair
    // with d, so a and c stay on the inner row and b and d go outwards.
    std::vector<ItemLabel> labels{f.onBottom(1000, "a"), f.onBottom(1100, "b"), f.onBottom(1200, "c"),
                                  f.onBottom(1300, "d")};
    LayOutItemLabels(f.measurer, &f.heatLoss, labels);
    EXPECT_EQ(labels[0].position.m_y, -466.75);
    EXPECT_LT(labels[1].position.m_y, -466.75);
    // The third is compared with the fourth, not with the moved second.
    EXPECT_EQ(labels[2].position.m_y, -466.75);
    EXPECT_LT(labels[3].position.m_y, -466.75);
}

TEST(ItemLabelLayout, AnchorsCloseTogetherAlsoShiftAlongTheEdge)
{
    LabelFixture f;
    ItemLabel second = f.onBottom(1100, "b");
    // The anchors are now 30 apart instead of 100, while the texts still overlap by 200. The
    // second label therefore also moves 200 along the wall, from 1100 to 1300, and its leader
    // leans by the same 200.
    second.leaderStart = CRealPoint(1030, 0);
    std::vector<ItemLabel> labels{f.onBottom(1000, "a"), second};
    LayOutItemLabels(f.measurer, &f.heatLoss, labels);
    EXPECT_DOUBLE_EQ(labels[1].position.m_x, 1300);
    EXPECT_DOUBLE_EQ(labels[1].leaderVector.m_x, 200);
}

TEST(ItemLabelLayout, LabelsAreOrderedByEdgeThenAlongTheEdge)
{
    LabelFixture f;
    // Edges rank by their place in m_edges, so the names expected below hold only if the mesh
    // lists the bottom edge before the right one.
    const size_t bottomIndex
        = std::find(f.floorMesh->m_edges.begin(), f.floorMesh->m_edges.end(), f.bottom) - f.floorMesh->m_edges.begin();
    const size_t rightIndex
        = std::find(f.floorMesh->m_edges.begin(), f.floorMesh->m_edges.end(), f.right) - f.floorMesh->m_edges.begin();
    ASSERT_LT(bottomIndex, rightIndex);
    std::vector<ItemLabel> labels{f.onRight(2000, "r2"), f.onBottom(3000, "b3"), f.onRight(500, "r1"),
                                  f.onBottom(100, "b1")};
    LayOutItemLabels(f.measurer, &f.heatLoss, labels);
    EXPECT_EQ(Names(labels), (std::vector<std::string>{"b1", "b3", "r1", "r2"}));
}

// Labels on the floor's mesh come before labels on its heat-loss mesh
// whichever of the two meshes lies first in memory: the test runs with the
// two meshes in both roles.
TEST(ItemLabelLayout, TheFloorMeshComesBeforeTheHeatLossMeshWhereverTheyLie)
{
    for (const bool swapped : {false, true}) {
        LabelFixture f;
        std::shared_ptr<mesh::Mesh> meshes[2];
        std::shared_ptr<mesh::MeshEdge> bottoms[2];
        for (auto& mesh : meshes) {
            tarvex_test::TestMeshBuilder builder;
            builder.addFace(tarvex_test::RectangleCorners(0, 0, 4000, 3000));
            mesh = builder.finish();
        }
        // The label on the right wall stands on an edge of the first mesh,
        // the one on the bottom wall on an edge of the second; the bottom
        // edge is listed before the right one in either mesh.
        auto right = tarvex_test::FindEdge(*meshes[0], CRealPoint(4000, 0), CRealPoint(4000, 3000));
        auto bottom = tarvex_test::FindEdge(*meshes[1], CRealPoint(0, 0), CRealPoint(4000, 0));
        right->m_wall = f.room->m_walls.at(1);
        bottom->m_wall = f.room->m_walls.at(0);
        // The fixture's runs point to edges of its own mesh, which is neither of the floor's two
        // meshes here but carries the same walls. They have to go so that the labels find the new
        // edges.
        f.heatLoss.runs.clear();
        for (const auto& edge : {bottom, right}) {
            auto run = std::make_shared<mesh::MeshHeatLossInfo>();
            run->m_edge = edge;
            f.heatLoss.runs.push_back(run);
        }
        // Unswapped, the floor mesh holds the right edge, so r comes first although its edge is
        // listed later; swapped, it holds the bottom edge and b comes first. The mesh thus counts
        // before the place of the edge within it.
        f.floor->m_mesh = swapped ? meshes[1] : meshes[0];
        f.floor->m_heatLossMesh = swapped ? meshes[0] : meshes[1];

        std::vector<ItemLabel> labels{f.onBottom(1000, "b"), f.onRight(1000, "r")};
        LayOutItemLabels(f.measurer, &f.heatLoss, labels);
        const std::vector<std::string> expected
            = swapped ? std::vector<std::string>{"b", "r"} : std::vector<std::string>{"r", "b"};
        EXPECT_EQ(Names(labels), expected)
            << (swapped ? "bottom edge on the floor mesh" : "right edge on the floor mesh");
        EXPECT_TRUE(ItemLabelComesFirst(labels[0], labels[1]));
        EXPECT_FALSE(ItemLabelComesFirst(labels[1], labels[0]));
    }
}

TEST(ItemLabelLayout, LabelsWithoutAnEdgeGoLastInTheirOrderAndDoNotDisturbTheOthers)
{
    LabelFixture f;
    // At 1050 this text overlaps both a and b, so it would disturb their positions if it took part
    // in the comparison.
    ItemLabel noWall = f.onBottom(1050, "x");
    noWall.wall.reset();
    // A free wall has no edge.
    auto freeWall = std::make_shared<CExtraWall>(f.room);
    ItemLabel onFreeWall = f.onBottom(1050, "y");
    onFreeWall.wall = freeWall;
    std::vector<ItemLabel> labels{noWall, f.onBottom(1100, "b"), onFreeWall, f.onBottom(1000, "a")};
    LayOutItemLabels(f.measurer, &f.heatLoss, labels);
    EXPECT_EQ(Names(labels), (std::vector<std::string>{"a", "b", "x", "y"}));
    EXPECT_TRUE(labels[2].edge.expired());
    EXPECT_TRUE(labels[3].edge.expired());
    EXPECT_EQ(labels[2].position, CRealPoint(1050, -466.75));
    EXPECT_EQ(labels[3].position, CRealPoint(1050, -466.75));
    EXPECT_LT(labels[1].position.m_y, -466.75);

    EXPECT_TRUE(ItemLabelComesFirst(labels[0], labels[2]));
    EXPECT_FALSE(ItemLabelComesFirst(labels[2], labels[0]));
    // Two labels without an edge rank equal, false in both directions, as a sort needs. That x
    // still precedes y depends on equal labels keeping their input order.
    EXPECT_FALSE(ItemLabelComesFirst(labels[2], labels[3]));
    EXPECT_FALSE(ItemLabelComesFirst(labels[3], labels[2]));
}

TEST(ItemLabelLayout, WithoutRunsOrAMeshEdgeTheLabelsStay)
{
    LabelFixture f;
    std::vector<ItemLabel> labels{f.onBottom(1000, "a"), f.onBottom(1100, "b")};
    // A null heat-loss source is allowed. No edge is found, so b stays on the inner row even
    // though it overlaps a by 200.
    LayOutItemLabels(f.measurer, nullptr, labels);
    EXPECT_TRUE(labels[0].edge.expired());
    EXPECT_EQ(labels[1].position, CRealPoint(1100, -466.75));
}

// A mesh service that answers every wall section with one edge.
struct OneEdgeService : tarvex_test::FakeMeshService {
    std::shared_ptr<mesh::MeshEdge> edge;
    int asked = 0;
    std::shared_ptr<mesh::MeshEdge> m_FindEdgeForWallSection(const mesh::Mesh&, const CWallSection&) override
    {
        ++asked;
        return edge;
    }
};

TEST(ItemLabelLayout, WithoutARunTheEdgeCarryingTheWallIsTaken)
{
    OneEdgeService service;
    tarvex_test::FakePlan f(&service);
    auto floor = f.plan->m_AddFloor(0);
    auto room = f.addRectangle(*floor, 0, 0, 4000, 3000);
    ASSERT_TRUE(floor->m_mesh);
    tarvex_test::TestMeshBuilder builder;
    builder.addFace(tarvex_test::RectangleCorners(0, 0, 4000, 3000));
    auto floorMesh = builder.finish();
    service.edge = tarvex_test::FindEdge(*floorMesh, CRealPoint(0, 0), CRealPoint(4000, 0));

    LabelFixture shapes;
    std::vector<ItemLabel> labels{shapes.onBottom(1000, "a"), shapes.onBottom(1100, "b")};
    // The labels come from another fixture with its own room, so their wall is replaced by one
    // from the plan that has the service.
    for (auto& label : labels)
        label.wall = room->m_walls.at(0);
    // This source exists but holds no runs, unlike the null one above, so the lookup goes on to
    // the mesh service, once for each label.
    FixedHeatLoss noRuns;
    LayOutItemLabels(shapes.measurer, &noRuns, labels);
    EXPECT_EQ(service.asked, 2);
    EXPECT_EQ(labels[0].edge.lock(), service.edge);
    EXPECT_LT(labels[1].position.m_y, -466.75);
}

} // namespace
