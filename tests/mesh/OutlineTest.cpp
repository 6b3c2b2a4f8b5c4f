#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "core/CWallCurve.h"
#include "core/RealGeometry.h"
#include "core/ClipperBridge.h"
#include "mesh/EdgeRuns.h"
#include "mesh/FloorEditApply.h"
#include "mesh/Mesh.h"
#include "mesh/MeshCopy.h"
#include "mesh/MeshGeometry.h"
#include "tests/mesh/MeshTestFloor.h"
#include "tests/support/MeshInvariants.h"

using namespace Tarvex::mesh;
using namespace tarvex_test;

namespace {

void Calculate(Mesh& mesh)
{
    mesh.m_CalculateGeometry(Standard());
    mesh.m_CalculateOutlines();
}

bool Near(const CRealPoint& a, const CRealPoint& b, double tolerance = 1e-6)
{
    return std::fabs(a.m_x - b.m_x) < tolerance && std::fabs(a.m_y - b.m_y) < tolerance;
}

// Eight rooms of 3000 round a courtyard of the same size.
std::unique_ptr<Mesh> CourtyardMesh()
{
    TestMeshBuilder builder;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (row != 1 || column != 1)
                builder.addFace(RectangleCorners(column * 3000.0, row * 3000.0, 3000, 3000));
    return builder.finish();
}

} // namespace

TEST(Outlines, TwoRoomsSharingAWallMakeOneOutline)
{
    TestMeshBuilder builder;
    builder.addFace(RectangleCorners(0, 0, 4000, 3000));
    builder.addFace(RectangleCorners(4000, 0, 3000, 3000));
    auto mesh = builder.finish();
    Calculate(*mesh);
    ASSERT_EQ(mesh->m_outlines.size(), 1u);
    const MeshOutline& outline = mesh->m_outlines[0];
    EXPECT_EQ(outline.m_faces.size(), 2u);
    EXPECT_EQ(outline.m_polygons.size(), 2u);
    EXPECT_TRUE(outline.m_holeEdgeLoops.empty());
    // Corners and the two joints where the shared wall meets the outside.
    EXPECT_EQ(outline.m_innerPoints.size(), 6u);
    for (const auto& point : outline.m_innerPoints)
        EXPECT_TRUE(std::fabs(point.m_x - 50) < 1e-6 || std::fabs(point.m_x - 6950) < 1e-6
                    || std::fabs(point.m_x - 4000) < 1e-6);
    const CRealRect bounds = mesh->m_GetOuterCornersBounds();
    EXPECT_DOUBLE_EQ(bounds.m_left, -150);
    EXPECT_DOUBLE_EQ(bounds.m_top, -150);
    EXPECT_DOUBLE_EQ(bounds.m_right, 7150);
    EXPECT_DOUBLE_EQ(bounds.m_bottom, 3150);
    const auto outer = mesh->m_GetOuterOutlines();
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0].size(), 6u);
}

TEST(Outlines, BlocksAndExternalAreasMakeSeparateOutlines)
{
    MeshTestFloor plan;
    struct Case {
        const char* name;
        bool gardenBeside;
    };
    for (const Case c : {Case{"detached garage", false}, Case{"external area beside", true}}) {
        auto room = plan.room();
        auto other = plan.room();
        if (c.gardenBeside)
            other->m_isExternal = 1;
        TestMeshBuilder builder(plan.floor.get());
        builder.addFace(RectangleCorners(0, 0, 4000, 3000), room);
        builder.addFace(RectangleCorners(c.gardenBeside ? 4000 : 6000, 0, 3000, 3000), other);
        auto mesh = builder.finish();
        Calculate(*mesh);
        ASSERT_EQ(mesh->m_outlines.size(), 2u) << c.name;
        const auto loops = mesh->m_GetOuterOutlines();
        ASSERT_EQ(loops[0].size(), 4u) << c.name;
        if (c.gardenBeside) {
            // The wall beside the garden is on the room's outline.
            auto beside = FindEdge(*mesh, {4000, 0}, {4000, 3000});
            EXPECT_NE(std::find(loops[0].begin(), loops[0].end(), beside), loops[0].end());
        }
    }
}

TEST(Outlines, RoomsRoundACourtyardHaveOneInnerLoop)
{
    auto mesh = CourtyardMesh();
    Calculate(*mesh);
    ASSERT_EQ(mesh->m_outlines.size(), 1u);
    const MeshOutline& outline = mesh->m_outlines[0];
    EXPECT_EQ(outline.m_faces.size(), 8u);
    ASSERT_EQ(outline.m_holeEdgeLoops.size(), 1u);
    EXPECT_EQ(outline.m_holeEdgeLoops[0].size(), 4u);
    ASSERT_EQ(outline.m_polygons.size(), 9u);
    // The courtyard's outline runs along the outside faces of its walls.
    const auto& courtyard = outline.m_polygons.back();
    ASSERT_EQ(courtyard.size(), 4u);
    EXPECT_NEAR(std::fabs(GetRealPolygonSignedArea(courtyard)), 2700.0 * 2700.0, 1e-3);
    EXPECT_EQ(outline.m_outerCorners.size(), 12u);
    // The outer loop does not take the courtyard's edges.
    EXPECT_EQ(outline.m_GetOuterLoopEdges().size(), 12u);
}

TEST(Outlines, OuterDistancesStepAtJointsAndCorners)
{
    // Bottom side: two collinear edges of outer distance 250 and 150; the
    // corner at the right: 150 followed by 250.
    TestMeshBuilder builder;
    builder.addFace({{0, 0}, {2000, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
    auto mesh = builder.finish();
    FindEdge(*mesh, {0, 0}, {2000, 0})->m_outerOffset = 250;
    FindEdge(*mesh, {4000, 0}, {4000, 3000})->m_outerOffset = 250;
    Calculate(*mesh);
    const auto& outer = mesh->m_outlines[0].m_outerCorners;
    // At the joint: the end of the first outer line, then the start of the
    // second.
    auto joint = std::find_if(outer.begin(), outer.end(), [](const auto& p) { return Near(p, {2000, -250}); });
    ASSERT_NE(joint, outer.end());
    ASSERT_NE(joint + 1, outer.end());
    EXPECT_TRUE(Near(*(joint + 1), {2000, -150}));
    // At the right corner: along the thinner wall's outer line to beside
    // the thicker wall, then across to the thicker wall's outer face.
    auto corner = std::find_if(outer.begin(), outer.end(), [](const auto& p) { return Near(p, {4150, -150}); });
    ASSERT_NE(corner, outer.end());
    ASSERT_NE(corner + 1, outer.end());
    EXPECT_TRUE(Near(*(corner + 1), {4250, -150}));
}

TEST(Outlines, CurvedOutsideWallIsSampledOnBothFaces)
{
    MeshTestFloor plan;
    auto room = plan.room();
    room->m_walls[1]->m_curve = std::make_shared<CWallCurve>();
    TestMeshBuilder builder(plan.floor.get());
    builder.addFace(RectangleCorners(0, 0, 4000, 3000), room, MeshTestFloor::walls(*room));
    auto mesh = builder.finish();
    Calculate(*mesh);
    const MeshOutline& outline = mesh->m_outlines[0];
    EXPECT_EQ(outline.m_innerPoints.size(), 4u + 13u);
    EXPECT_EQ(outline.m_innerPointEdges.size(), 4u + 13u);
    ASSERT_EQ(outline.m_outerCorners.size(), 4u + 13u);
    // Corner at the curved wall's start, its 13 outer samples, its end.
    EXPECT_TRUE(Near(outline.m_outerCorners[0], {4150, -150}));
    EXPECT_TRUE(Near(outline.m_outerCorners[14], {4150, 3150}));
    for (int i = 1; i <= 13; ++i)
        EXPECT_GT(outline.m_outerCorners[i].m_x, 4150.0) << i;
}

// The samples of a curved wall stay between its two outer corners after a
// step between thicknesses added a point earlier in the outline.
TEST(Outlines, CurveSamplesFollowTheirCornersAfterAStep)
{
    MeshTestFloor plan;
    auto room = plan.room();
    auto curved = plan.room();
    curved->m_walls[0]->m_curve = std::make_shared<CWallCurve>();
    std::vector<std::shared_ptr<CWall>> walls{room->m_walls[0], room->m_walls[1], curved->m_walls[0], room->m_walls[2],
                                              room->m_walls[3]};
    TestMeshBuilder builder(plan.floor.get());
    builder.addFace({{0, 0}, {2000, 0}, {4000, 0}, {4000, 3000}, {0, 3000}}, room, walls);
    auto mesh = builder.finish();
    FindEdge(*mesh, {0, 0}, {2000, 0})->m_outerOffset = 250;
    Calculate(*mesh);
    const auto& outer = mesh->m_outlines[0].m_outerCorners;
    // Five corners, one more at the joint and at the corner where 150 meets 250.
    ASSERT_EQ(outer.size(), 5u + 2u + 13u);
    auto start = std::find_if(outer.begin(), outer.end(), [](const auto& p) { return Near(p, {4150, -150}); });
    ASSERT_NE(start, outer.end());
    ASSERT_LT(start + 14, outer.end());
    for (int i = 1; i <= 13; ++i)
        EXPECT_GT((start + i)->m_x, 4150.0) << i;
    EXPECT_TRUE(Near(*(start + 14), {4150, 3150}));
}

// The shared curved wall's outline holds this edge's samples, then the other
// room's samples from this edge's start to its end, whichever edge is
// completed first.
TEST(Outlines, CurvedSharedWallJoinsBothFacesInEitherOrder)
{
    for (bool leftFirst : {true, false}) {
        MeshTestFloor plan;
        auto left = plan.room();
        auto right = plan.room();
        left->m_walls[1]->m_curve = std::make_shared<CWallCurve>();
        right->m_walls[3]->m_curve = std::make_shared<CWallCurve>();
        TestMeshBuilder builder(plan.floor.get());
        auto addLeft = [&] { builder.addFace(RectangleCorners(0, 0, 4000, 3000), left, MeshTestFloor::walls(*left)); };
        auto addRight
            = [&] { builder.addFace(RectangleCorners(4000, 0, 3000, 3000), right, MeshTestFloor::walls(*right)); };
        if (leftFirst) {
            addLeft();
            addRight();
        } else {
            addRight();
            addLeft();
        }
        auto mesh = builder.finish();
        mesh->m_CalculateGeometry(Standard());
        auto a = FindEdge(*mesh, {4000, 0}, {4000, 3000});
        auto b = FindEdge(*mesh, {4000, 3000}, {4000, 0});
        for (const auto& [edge, other] : {std::pair{a, b}, std::pair{b, a}}) {
            ASSERT_EQ(edge->m_curvePoints.size(), 30u) << leftFirst;
            const CRealPoint start = edge->m_GetStartPoint();
            const CRealPoint end = edge->m_GetEndPoint();
            // Far face from index 16 to 28: the other side's own samples,
            // running from this edge's start towards its end.
            for (int i = 16; i <= 28; ++i)
                EXPECT_TRUE(Near(edge->m_curvePoints[i], other->m_curvePoints[i - 15])) << leftFirst << " " << i;
            const CRealPoint first = edge->m_curvePoints[16];
            const CRealPoint last = edge->m_curvePoints[28];
            EXPECT_LT((first - start).m_Length(), (first - end).m_Length()) << leftFirst;
            EXPECT_LT((last - end).m_Length(), (last - start).m_Length()) << leftFirst;
        }
    }
}

TEST(Outlines, SquareAreaGroupsOfTwoGroups)
{
    MeshTestFloor plan;
    auto first = plan.room();
    auto second = plan.room();
    second->m_squareAreaGroup = 2;
    TestMeshBuilder builder(plan.floor.get());
    builder.addFace(RectangleCorners(0, 0, 4000, 3000), first);
    builder.addFace(RectangleCorners(4000, 0, 3000, 3000), second);
    auto mesh = builder.finish();
    Calculate(*mesh);
    mesh->m_RebuildSquareAreaGroupOutlines();
    ASSERT_EQ(mesh->m_squareAreaGroups.size(), 2u);
    // Each group alone: its room's outer outline.
    EXPECT_NEAR(mesh->m_squareAreaGroups[1].m_area, 4300.0 * 3300.0, 1e-3);
    EXPECT_NEAR(mesh->m_squareAreaGroups[2].m_area, 3300.0 * 3300.0, 1e-3);
    EXPECT_EQ(mesh->m_squareAreaGroups[2].m_polygons.size(), 1u);
    EXPECT_NEAR(mesh->m_GetSquareAreaGroupArea(2, *plan.plan), 3300.0 * 3300.0, 1e-3);
}

TEST(Outlines, CourtyardAreaIsTakenOffTheGroup)
{
    MeshTestFloor plan;
    TestMeshBuilder builder(plan.floor.get());
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (row != 1 || column != 1)
                builder.addFace(RectangleCorners(column * 3000.0, row * 3000.0, 3000, 3000), plan.room());
    auto mesh = builder.finish();
    Calculate(*mesh);
    const SquareAreaGroupOutline group = mesh->m_CalculateSquareAreaGroup(1);
    // Outer outline less the courtyard loop taken at the rooms' side of its
    // walls (the edges' offset lines).
    EXPECT_NEAR(group.m_area, 9300.0 * 9300.0 - 3100.0 * 3100.0, 1e-3);
    EXPECT_EQ(group.m_polygons.size(), 2u);
}

TEST(Outlines, TypedWallSizesReplaceTheDrawnArea)
{
    MeshTestFloor plan;
    auto room = plan.room();
    // Drawn 3900 by 2900 inside; the walls carry typed sizes.
    for (const auto& wall : room->m_walls) {
        wall->m_userSize = 1;
        wall->m_deducedSize = 0;
    }
    const double typed = static_cast<double>(room->m_GetTypedSizeArea());
    TestMeshBuilder builder(plan.floor.get());
    builder.addFace(RectangleCorners(0, 0, 4000, 3000), room);
    auto mesh = builder.finish();
    Calculate(*mesh);
    const SquareAreaGroupOutline group = mesh->m_CalculateSquareAreaGroup(1);
    EXPECT_NEAR(group.m_area, 4300.0 * 3300.0 + typed - 3900.0 * 2900.0, 1e-3);
}

// The group copy takes its faces out and recalculates once; it ends as a
// recalculation after each removal would.
TEST(Outlines, GroupCopyMatchesRemovingFacesOneByOne)
{
    MeshTestFloor plan;
    TestMeshBuilder builder(plan.floor.get());
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1)
                continue;
            auto room = plan.room();
            room->m_squareAreaGroup = column == 2 ? 2 : 1;
            if (row == 0)
                room->m_walls[0]->m_curve = std::make_shared<CWallCurve>();
            builder.addFace(RectangleCorners(column * 3000.0, row * 3000.0, 3000, 3000), room,
                            MeshTestFloor::walls(*room));
        }
    auto mesh = builder.finish();
    Calculate(*mesh);
    for (int32_t group : {1, 2}) {
        auto batched = CopyMeshForSquareAreaGroup(*mesh, group);
        MeshCopy single = CopyMesh(*mesh);
        std::vector<std::weak_ptr<MeshFace>> outside;
        for (const auto& face : single.m_mesh->m_faces)
            if (face->m_room.lock()->m_squareAreaGroup != group)
                outside.push_back(face);
        for (const auto& face : outside)
            single.m_mesh->m_RemoveFace(face.lock().get());
        single.m_mesh->m_CalculateOutlines();
        ASSERT_EQ(batched->m_outlines.size(), single.m_mesh->m_outlines.size()) << group;
        for (std::size_t i = 0; i < batched->m_outlines.size(); ++i) {
            EXPECT_EQ(batched->m_outlines[i].m_outerCorners, single.m_mesh->m_outlines[i].m_outerCorners) << group;
            EXPECT_EQ(batched->m_outlines[i].m_innerPoints, single.m_mesh->m_outlines[i].m_innerPoints) << group;
            EXPECT_EQ(batched->m_outlines[i].m_polygons, single.m_mesh->m_outlines[i].m_polygons) << group;
        }
    }
}

// The floor's enclosed holes cut out of integer paths: a courtyard comes out
// as a hole of the result; without one the paths stay as they were, their
// order and orientation included.
TEST(Outlines, SubtractMeshHolesCutsOutTheCourtyardOnly)
{
    const ClipperUnitsPath square = RealPolygonToClipperUnits(RectangleCorners(-1000, -1000, 11000, 11000));
    const ClipperUnitsPath other = RealPolygonToClipperUnits({{20000, 0}, {20000, 1000}, {21000, 0}});
    {
        auto mesh = CourtyardMesh();
        Calculate(*mesh);
        std::vector<ClipperUnitsPath> paths{square};
        SubtractMeshHoles(paths, *mesh);
        ASSERT_EQ(paths.size(), 2u);
        double area = 0.0;
        for (const auto& path : paths)
            area += GetRealPolygonSignedArea(ClipperUnitsToRealPolygon(path));
        EXPECT_NEAR(std::fabs(area), 11000.0 * 11000.0 - 3000.0 * 3000.0, 1.0);
    }
    {
        TestMeshBuilder builder;
        builder.addFace(RectangleCorners(0, 0, 3000, 3000));
        auto mesh = builder.finish();
        Calculate(*mesh);
        std::vector<ClipperUnitsPath> paths{other, square};
        SubtractMeshHoles(paths, *mesh);
        EXPECT_EQ(paths, (std::vector<ClipperUnitsPath>{other, square}));
    }
}

namespace {

// The outlines put together from their parts one by one: the blocks by a
// walk over each face's neighbours, the face polygons, the outer corners over
// every edge of the block, then the inner and outer corner points.
std::vector<MeshOutline> OutlinesPartByPart(const Mesh& mesh)
{
    const StandardThicknesses thicknesses = mesh.m_GetThicknesses();
    std::vector<MeshOutline> outlines;
    std::vector<MeshFace*> remaining;
    for (const auto& face : mesh.m_faces)
        remaining.push_back(face.get());
    while (!remaining.empty()) {
        MeshOutline outline;
        outline.m_faces.push_back(remaining.front());
        for (std::size_t i = 0; i < outline.m_faces.size(); ++i)
            for (MeshFace* neighbour : outline.m_faces[i]->m_GetNeighbourFaces())
                if (std::find(outline.m_faces.begin(), outline.m_faces.end(), neighbour) == outline.m_faces.end())
                    outline.m_faces.push_back(neighbour);
        std::erase_if(remaining, [&](MeshFace* face) {
            return std::find(outline.m_faces.begin(), outline.m_faces.end(), face) != outline.m_faces.end();
        });
        outline.m_CopyFacePolygons();
        const auto edges = outline.CalculateOuterCorners(thicknesses);
        outline.m_CalculateInnerPoints(edges, thicknesses);
        outline.m_CalculateOuterCornerPoints(edges, thicknesses);
        outlines.push_back(std::move(outline));
    }
    return outlines;
}

} // namespace

// The mesh's outlines leave the faces without an outside edge out of the
// walks round a block; they come out as the parts give them, for blocks with
// courtyards, external areas in and beside them (one with rooms whose only
// outline edges are the garden's), blocks meeting at a corner and rooms
// meeting a longer side.
TEST(Outlines, TheBlockWalkGivesWhatThePartsGive)
{
    struct Face {
        std::vector<CRealPoint> corners;
        bool external;
    };
    struct Case {
        const char* name;
        std::vector<Face> faces;
    };
    std::vector<Face> courtyard;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (row != 1 || column != 1)
                courtyard.push_back({RectangleCorners(column * 3000.0, row * 3000.0, 3000, 3000), false});
    std::vector<Face> gardenInCourtyard = courtyard;
    gardenInCourtyard.push_back({RectangleCorners(3000, 3000, 3000, 3000), true});
    // Rooms five by five with a garden in the middle: the eight round it have
    // no outside wall but the garden's.
    std::vector<Face> gardenAmidRooms;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            gardenAmidRooms.push_back(
                {RectangleCorners(column * 3000.0, row * 3000.0, 3000, 3000), row == 2 && column == 2});
    std::vector<Face> gardenFirst = gardenInCourtyard;
    std::rotate(gardenFirst.begin(), gardenFirst.end() - 1, gardenFirst.end());
    const std::vector<Case> cases = {
        {"a courtyard", courtyard},
        {"a garden in the courtyard", gardenInCourtyard},
        {"the garden listed first", gardenFirst},
        {"a garden amid rooms", gardenAmidRooms},
        {"two blocks apart",
         {{RectangleCorners(0, 0, 4000, 3000), false},
          {RectangleCorners(4000, 0, 3000, 3000), false},
          {RectangleCorners(9000, 0, 3000, 3000), false}}},
        {"blocks meeting at a corner",
         {{RectangleCorners(0, 0, 3000, 3000), false},
          {RectangleCorners(3000, 3000, 3000, 3000), false},
          {RectangleCorners(3000, 0, 3000, 3000), true}}},
        {"rooms meeting a longer side",
         {{{{0, 0}, {6000, 0}, {6000, 3000}, {3000, 3000}, {0, 3000}}, false},
          {RectangleCorners(0, 3000, 3000, 3000), false},
          {RectangleCorners(3000, 3000, 3000, 3000), false},
          {RectangleCorners(6000, 0, 2000, 3000), true}}},
    };
    for (const Case& c : cases) {
        MeshTestFloor plan;
        TestMeshBuilder builder(plan.floor.get());
        for (const Face& face : c.faces) {
            auto room = plan.room();
            room->m_isExternal = face.external ? 1 : 0;
            builder.addFace(face.corners, room);
        }
        auto mesh = builder.finish();
        Calculate(*mesh);
        ASSERT_FALSE(mesh->m_outlines.empty()) << c.name;
        EXPECT_EQ(CompareOutlines(*mesh, mesh->m_outlines, *mesh, OutlinesPartByPart(*mesh)), "") << c.name;
    }
}
