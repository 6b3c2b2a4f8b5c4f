#include <gtest/gtest.h>

#include "mesh/Mesh.h"
#include "mesh/MeshGeometry.h"
#include "tests/mesh/MeshTestFloor.h"
#include "tests/support/MeshInvariants.h"

using namespace Tarvex::mesh;
using namespace tarvex_test;

namespace {

MeshEdgeHeatLossSection Section(int32_t start, int32_t type, int32_t height = 0)
{
    MeshEdgeHeatLossSection section;
    section.m_start = start;
    section.m_heatLossType = type;
    section.m_wallHeight = height;
    return section;
}

using Sections = std::vector<MeshEdgeHeatLossSection>;

} // namespace

// The bottom edge of a 3000-wide room carries sections of types 0, 1 and 2
// starting at 0, 1000 and 2000; it is split at x.
TEST(HeatLossThroughEdits, ASplitHandsTheSectionsBeyondItToTheNewPiece)
{
    struct Case {
        double x;
        Sections first;
        Sections piece;
    } cases[] = {
        {1500, {Section(0, 0), Section(1000, 1)}, {Section(0, 1), Section(500, 2)}},
        {1000, {Section(0, 0)}, {Section(0, 1), Section(1000, 2)}},
        {2000, {Section(0, 0), Section(1000, 1)}, {Section(0, 2)}},
        {2500, {Section(0, 0), Section(1000, 1), Section(2000, 2)}, {Section(0, 2)}},
        {500, {Section(0, 0)}, {Section(0, 0), Section(500, 1), Section(1500, 2)}},
    };
    for (const Case& c : cases) {
        TestMeshBuilder builder;
        builder.addFace(RectangleCorners(0, 0, 3000, 2000));
        auto mesh = builder.finish();
        auto bottom = FindEdge(*mesh, {0, 0}, {3000, 0});
        bottom->m_heatLossSections = {Section(0, 0), Section(1000, 1), Section(2000, 2)};
        auto piece = mesh->m_SplitEdgeAtPoint(*bottom, {c.x, 0});
        EXPECT_EQ(bottom->m_heatLossSections, c.first) << c.x;
        EXPECT_EQ(piece->m_heatLossSections, c.piece) << c.x;
        EXPECT_EQ(CheckMeshInvariants(*mesh), "") << c.x;
    }
}

TEST(HeatLossThroughEdits, AnEdgeWithoutSectionsSplitsIntoPiecesWithoutSections)
{
    TestMeshBuilder builder;
    builder.addFace(RectangleCorners(0, 0, 3000, 2000));
    auto mesh = builder.finish();
    auto bottom = FindEdge(*mesh, {0, 0}, {3000, 0});
    auto piece = mesh->m_SplitEdgeAtPoint(*bottom, {1200, 0});
    EXPECT_TRUE(bottom->m_heatLossSections.empty());
    EXPECT_TRUE(piece->m_heatLossSections.empty());
}

// A joint inside a straight side: the edge before it keeps its sections and
// takes the removed edge's, moved on by its own length.
TEST(HeatLossThroughEdits, AJointRemovedInsideAStraightRunAppendsTheSections)
{
    TestMeshBuilder builder;
    builder.addFace({{0, 0}, {1200, 0}, {3000, 0}, {3000, 2000}, {0, 2000}});
    auto mesh = builder.finish();
    auto first = FindEdge(*mesh, {0, 0}, {1200, 0});
    auto second = FindEdge(*mesh, {1200, 0}, {3000, 0});
    first->m_heatLossSections = {Section(0, 0), Section(700, 1, 2400)};
    second->m_heatLossSections = {Section(0, 2), Section(300, 6)};
    MeshVertex* joint = mesh->m_FindVertexNear({1200, 0}, 0.01);
    std::vector<MeshVertex*> kept;
    mesh->m_RemoveRedundantVertices({joint}, kept);
    EXPECT_TRUE(kept.empty());
    ASSERT_EQ(mesh->m_edges.size(), 4u);
    EXPECT_EQ(first->m_GetEndPoint(), CRealPoint(3000, 0));
    EXPECT_EQ(first->m_heatLossSections,
              (Sections{Section(0, 0), Section(700, 1, 2400), Section(1200, 2), Section(1500, 6)}));
    EXPECT_EQ(CheckMeshInvariants(*mesh), "");
}

// Two rooms whose shared wall has a joint on both sides: both joints go
// together, each side keeping its sections in order, and the two remaining
// edges are each other's opposites.
TEST(HeatLossThroughEdits, AJointOnASharedWallGoesOnBothSides)
{
    TestMeshBuilder builder;
    builder.addFace({{0, 0}, {3000, 0}, {3000, 1000}, {3000, 2000}, {0, 2000}});
    builder.addFace({{3000, 0}, {5000, 0}, {5000, 2000}, {3000, 2000}, {3000, 1000}});
    auto mesh = builder.finish();
    auto leftLow = FindEdge(*mesh, {3000, 0}, {3000, 1000});
    auto leftHigh = FindEdge(*mesh, {3000, 1000}, {3000, 2000});
    auto rightHigh = FindEdge(*mesh, {3000, 2000}, {3000, 1000});
    auto rightLow = FindEdge(*mesh, {3000, 1000}, {3000, 0});
    leftLow->m_heatLossSections = {Section(0, 1)};
    leftHigh->m_heatLossSections = {Section(0, 3)};
    rightHigh->m_heatLossSections = {Section(0, 4)};
    rightLow->m_heatLossSections = {Section(0, 1)};
    EXPECT_TRUE(mesh->m_MergeStraightJoins());
    EXPECT_EQ(mesh->m_edges.size(), 8u);
    EXPECT_EQ(leftLow->m_GetEndPoint(), CRealPoint(3000, 2000));
    EXPECT_EQ(rightHigh->m_GetEndPoint(), CRealPoint(3000, 0));
    EXPECT_EQ(leftLow->m_GetOpposite(), rightHigh);
    EXPECT_EQ(rightHigh->m_GetOpposite(), leftLow);
    EXPECT_EQ(leftLow->m_heatLossSections, (Sections{Section(0, 1), Section(1000, 3)}));
    EXPECT_EQ(rightHigh->m_heatLossSections, (Sections{Section(0, 4), Section(1000, 1)}));
    EXPECT_FALSE(mesh->m_FindVertexNear({3000, 1000}, 0.01));
    EXPECT_EQ(CheckMeshInvariants(*mesh), "");
}

// A joint where a third room meets the wall is a corner of that room: it
// stays.
TEST(HeatLossThroughEdits, AJointThatIsAnotherRoomsCornerStays)
{
    TestMeshBuilder builder;
    builder.addFace({{0, 0}, {3000, 0}, {3000, 1000}, {3000, 2000}, {0, 2000}});
    builder.addFace({{3000, 0}, {5000, 0}, {5000, 1000}, {3000, 1000}});
    builder.addFace({{3000, 1000}, {5000, 1000}, {5000, 2000}, {3000, 2000}});
    auto mesh = builder.finish();
    EXPECT_FALSE(mesh->m_MergeStraightJoins());
    EXPECT_TRUE(mesh->m_FindVertexNear({3000, 1000}, 0.01));
}

// The removal of invalid edges takes out the second edge of a straight
// continuation: the edge before it keeps the removed edge's sections.
TEST(HeatLossThroughEdits, AnInvalidStraightContinuationHandsOnItsSections)
{
    TestMeshBuilder builder;
    builder.addFace({{0, 0}, {1200, 0}, {3000, 0}, {3000, 2000}, {0, 2000}});
    auto mesh = builder.finish();
    auto first = FindEdge(*mesh, {0, 0}, {1200, 0});
    FindEdge(*mesh, {1200, 0}, {3000, 0})->m_heatLossSections = {Section(0, 2), Section(300, 6)};
    first->m_heatLossSections = {Section(0, 0)};
    std::vector<MeshVertex*> touched;
    std::vector<MeshVertex*> removed;
    std::vector<MeshFace*> faces;
    mesh->m_RemoveInvalidEdges(touched, removed, faces);
    ASSERT_EQ(mesh->m_edges.size(), 4u);
    EXPECT_EQ(first->m_GetEndPoint(), CRealPoint(3000, 0));
    EXPECT_EQ(first->m_heatLossSections, (Sections{Section(0, 0), Section(1200, 2), Section(1500, 6)}));
}
