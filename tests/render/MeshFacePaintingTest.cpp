/*
 * Checks the functions that paint the plan's mesh: room floors, outlines, walls and the editing
 * marks drawn over them. A painting test builds a small mesh or floor, runs the function on a
 * recording drawing and compares the recorded call strings, whose order is the painting order.
 * Sizes meant in pixels depend on the paint scale: a pixel is 1 unit at 100000 and 2 at 50000.
 * Colours are numbers with red in the lowest byte, so 255 is red, 65280 green and 65535 yellow.
 * Calls pile up in the drawing until a test clears them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "drawing/CPNGCreator.h"
#include "drawing/CPNGStore.h"
#include "drawing/CQVRPNG.h"
#include "render/MeshFacePainting.h"
#include "tests/render/PaintingFixture.h"
#include "tests/support/MeshBuilder.h"

using namespace Tarvex;
using painting_test::PaintedFloor;
using painting_test::SetPaintScale;
using tarvex_test::RecordingDrawing;

namespace {

// Loads every image it is asked for, noting the names.
struct FloorImageLoader : CPNGCreator {
    std::vector<std::string> names;
    std::unique_ptr<CQVRPNG> m_CreatePNG(const std::string& name) override
    {
        names.push_back(name);
        return std::make_unique<CQVRPNG>(name);
    }
};

// Loads nothing by itself, so an image can only come from the loader passed in.
struct FloorImageStore : CPNGStore {
    CQVRPNG* m_LoadImage(const std::string&) override { return nullptr; }
};

TEST(FloorTextureIndex, EachFlooringTypeLoadsItsImageAndOthersNone)
{
    // Types 0 and 2 share one image, so the check goes by image name and does not expect a
    // separate index for each type.
    const std::map<int, std::string> expected = {
        {0, "floor_wood.png"},   {1, "floor_carpet.png"},  {2, "floor_wood.png"},         {3, "floor_bathroom.png"},
        {4, "floor_garage.png"}, {5, "floor_kitchen.png"}, {6, "floor_conservatory.png"},
    };
    FloorImageStore store;
    FloorImageLoader loader;
    for (const auto& [type, name] : expected) {
        const int index = store.m_GetFloorTextureIndex(&loader, type);
        ASSERT_GE(index, 0) << type;
        EXPECT_EQ(store.m_GetImage(index)->m_name, name) << type;
    }
    // Wood is loaded once for both of its types.
    EXPECT_EQ(std::count(loader.names.begin(), loader.names.end(), "floor_wood.png"), 1);
    for (int type : {-1, 7, 100})
        EXPECT_EQ(store.m_GetFloorTextureIndex(&loader, type), -1) << type;
    // Without a loader an image not held yet is not found.
    FloorImageStore empty;
    EXPECT_EQ(empty.m_GetFloorTextureIndex(nullptr, 1), -1);
}

TEST(FaceFlooringType, OwnTypeWinsElseTheFloorDefaultReplacedByAreaType)
{
    // With an own type of 0 the area type decides, and the floor default fills in where that has
    // no flooring. Area type 5 depends on the floor as well: with default 2 it gives 2 on the main
    // floor and 3 elsewhere.
    struct Case {
        int own;
        int areaType;
        int floorDefault;
        bool mainFloor;
        int expected;
    };
    const Case cases[] = {
        {1, 4, 0, false, 1},                      // own type whatever the area type
        {0, 4, 0, false, 4},                      // garage
        {0, 2, 1, false, 3}, {0, 3, 1, false, 3}, // bathrooms
        {0, 5, 2, true, 2},                       // on the main floor the default stays
        {0, 5, 2, false, 3},                      // elsewhere a bathroom
        {0, 7, 0, false, 5}, {0, 8, 0, false, 6}, // kitchen, conservatory
        {0, 1, 6, false, 6},                      // any other area type keeps the default
        {7, 4, 0, false, 7},                      // an own type outside the images is kept (no texture)
    };
    for (const Case& c : cases) {
        tarvex_test::PlanFixture f;
        f.floor->m_defaultFlooringType = c.floorDefault;
        f.floor->m_isMainFloor = c.mainFloor;
        auto room = f.addRectangle(0, 0, 4000, 3000);
        room->m_flooringType = c.own;
        ASSERT_FALSE(room->m_namedAreas.empty());
        room->m_namedAreas.front()->m_areaType = c.areaType;
        EXPECT_EQ(GetFaceFlooringType(*room), c.expected)
            << "own " << c.own << " area " << c.areaType << " main " << c.mainFloor;
    }
}

TEST(FaceFlooringType, OnlyTheFirstMainFloorKeepsTheDefaultForAreaType5)
{
    tarvex_test::PlanFixture f;
    f.floor->m_isMainFloor = true;
    f.floor->m_defaultFlooringType = 2;
    auto second = f.plan->m_AddFloor(1);
    second->m_isMainFloor = true;
    second->m_defaultFlooringType = 2;
    // The room stands on the second floor, which is flagged as main too. Its area type 5 still
    // gives 3 and not the default 2, so the flag alone does not decide: the earlier main floor
    // takes precedence.
    auto room = f.addRectangle(0, 0, 4000, 3000, second.get());
    room->m_namedAreas.front()->m_areaType = 5;
    EXPECT_EQ(GetFaceFlooringType(*room), 3);
}

class DrawFaceFloorsTest : public ::testing::Test {
protected:
    PaintedFloor f;
    RecordingDrawing drawing;
    FloorImageStore store;
    FloorImageLoader loader;

    void SetUp() override
    {
        ASSERT_TRUE(f.floor->m_mesh);
        ASSERT_EQ(f.Faces().size(), 3u);
        drawing.m_imageStore = &store;
        SetPaintScale(drawing, 100000);
    }
};

TEST_F(DrawFaceFloorsTest, WithoutTexturesOnlyTheCurrentRoomHasTheYellowBorderScaledToThreePixels)
{
    // Three pixels are 3 units at 100000 and 6 at 50000, while the grey outline of the other room
    // keeps width 1 at both scales.
    for (int64_t scale : {100000, 50000}) {
        drawing.calls.clear();
        SetPaintScale(drawing, scale);
        FaceFloorOptions options;
        options.currentRoom = f.left.get();
        DrawFaceFloors(drawing, {f.FaceOf(*f.left), f.FaceOf(*f.right)}, options);
        const std::string width = scale == 100000 ? "3" : "6";
        EXPECT_EQ(drawing.calls,
                  (std::vector<std::string>{
                      "fillPolygon 4 colour 16777215", "drawPolygon 4 colour 65535 dash 0 width " + width,
                      "fillPolygon 4 colour 16777215", "drawPolygon 4 colour 15527148 dash 0 width 1"}))
            << scale;
    }
    drawing.calls.clear();
    FaceFloorOptions quiet;
    quiet.currentRoom = f.left.get();
    quiet.noHighlight = true;
    DrawFaceFloors(drawing, {f.FaceOf(*f.left)}, quiet);
    EXPECT_EQ(drawing.m_Count("drawPolygon 4 colour 15527148"), 1);
}

TEST_F(DrawFaceFloorsTest, WithTexturesATypeWithoutImageIsFilledWhiteAndOutlined)
{
    // Type 1 has an image and is painted with that alone, without fill or outline. Type 7 has
    // none, so nothing is loaded for it and it falls back to white with the grey outline.
    f.left->m_flooringType = 1;
    f.right->m_flooringType = 7;
    FaceFloorOptions options;
    options.textures = true;
    options.loader = &loader;
    DrawFaceFloors(drawing, {f.FaceOf(*f.left), f.FaceOf(*f.right)}, options);
    EXPECT_EQ(drawing.calls,
              (std::vector<std::string>{"textured", "fillPolygon 4 colour 16777215",
                                        "drawPolygon 4 colour 15527148 dash 0 width 1"}));
    EXPECT_EQ(loader.names, std::vector<std::string>{"floor_carpet.png"});
}

TEST_F(DrawFaceFloorsTest, AScaleOfZeroOrLessPaintsNoFace)
{
    // A size in pixels is worked out from the scale and has no meaning at zero or below, so each
    // function has to give up before its first call. The calls are not cleared between the two
    // scales, so the single check at the end covers both.
    for (int64_t scale : {0, -5}) {
        SetPaintScale(drawing, scale);
        FaceFloorOptions options;
        options.currentRoom = f.left.get();
        DrawFaceFloors(drawing, f.Faces(), options);
        DrawWallSplitMarks(drawing, {editor::WallSplitMark{}});
        DrawMeshDetails(drawing, *f.floor->m_mesh);
        DrawPointCoordinates(drawing, {CRealPoint(0, 0), CRealPoint(10, 0)});
        DrawOutOfLineWarning(drawing, {f.floor->m_mesh->m_edges.front().get()});
        DrawAngleLabels(drawing, {AngleLabel{}});
    }
    EXPECT_TRUE(drawing.calls.empty());
}

TEST(OutlineGroupFills, ExternalGroupsWhiteAndOutlinedOthersBlack)
{
    PaintedFloor f;
    f.apart->m_isExternal = 1;
    // The outline groups belong to the mesh, so the changed external flag reaches them only
    // through a rebuild.
    f.rebuild();
    ASSERT_TRUE(f.floor->m_mesh);
    const auto& groups = f.floor->m_mesh->m_outlines;
    ASSERT_EQ(groups.size(), 2u);
    RecordingDrawing drawing;
    FillExternalFacesWhite(drawing, groups);
    DrawExternalFaceOutlines(drawing, groups);
    FillNonExternalFaces(drawing, groups);
    ASSERT_EQ(drawing.calls.size(), 3u);
    EXPECT_EQ(drawing.calls[0], "fillPolygonWithHoles colour 16777215");
    // The external room's outline follows its curved wall.
    EXPECT_EQ(drawing.calls[1], "drawPolygon 17 colour 0 dash 0 width 1");
    EXPECT_EQ(drawing.calls[2], "fillPolygonWithHoles colour 0");
}

TEST(NearlyAlignedSide, OnlyOffsetsBetweenAThousandthAndFiftyCount)
{
    // An offset of 49.9 counts and 50 does not. Each offset is tried on a vertical side and,
    // negated, on a horizontal one, so that both axes and both signs are covered.
    const std::pair<double, bool> cases[] = {{0.0, false}, {0.0005, false}, {0.5, true}, {49.9, true}, {50.0, false}};
    for (const auto& [offset, marked] : cases) {
        EXPECT_EQ(IsNearlyAlignedSide(CRealPoint(0, 0), CRealPoint(offset, 3000)), marked) << offset;
        EXPECT_EQ(IsNearlyAlignedSide(CRealPoint(0, 0), CRealPoint(3000, -offset)), marked) << offset;
    }
    RecordingDrawing drawing;
    // The points close into a triangle. Its first side is off by 0.5 and is marked; the second is
    // exactly vertical and the closing one slopes by 3000 over 4000, so neither is.
    MarkNearlyAlignedSides(drawing, {CRealPoint(0, 0), CRealPoint(4000, 0.5), CRealPoint(4000, 3000)});
    EXPECT_EQ(drawing.calls, std::vector<std::string>{"line (0,0)-(4000,0.5) colour 255 dash 0 width 60"});
}

TEST(WallSplitMarks, ASharedVertexShowsARingAnOutsideOneAPlainDotAndTheLineIsTwoPixels)
{
    tarvex_test::TestMeshBuilder builder;
    builder.addFace(tarvex_test::RectangleCorners(0, 0, 4000, 3000));
    builder.addFace(tarvex_test::RectangleCorners(4000, 0, 3000, 3000));
    auto mesh = builder.finish();
    const auto shared = tarvex_test::FindEdge(*mesh, CRealPoint(4000, 0), CRealPoint(4000, 3000));
    const auto outside = tarvex_test::FindEdge(*mesh, CRealPoint(0, 0), CRealPoint(4000, 0));
    ASSERT_TRUE(shared && shared->m_GetOpposite());
    ASSERT_TRUE(outside && !outside->m_GetOpposite());
    // The last two numbers of a CRealLine are its extent, not its end: 4000, 1500, 100, 0 runs to
    // (4100, 1500).
    const std::vector<editor::WallSplitMark> marks = {
        {CRealLine(4000, 1500, 100, 0), shared.get()},
        {CRealLine(2000, 0, 0, -100), outside.get()},
    };
    RecordingDrawing drawing;
    SetPaintScale(drawing, 50000);
    DrawWallSplitMarks(drawing, marks);
    // At the shared vertex a white disc of radius 24 lies on a black one of 30, leaving a ring 6
    // wide. At the outside vertex both have radius 30, so the white hides the black and a plain
    // dot remains. The line is 4 wide because a pixel is 2 units here.
    EXPECT_EQ(drawing.calls,
              (std::vector<std::string>{
                  "fillEllipse (3970,-30)(4030,30) colour 0",
                  "fillEllipse (3976,-24)(4024,24) colour 16777215",
                  "line (4000,1500)-(4100,1500) colour 16777215 dash 0 width 4",
                  "fillEllipse (-30,-30)(30,30) colour 0",
                  "fillEllipse (-30,-30)(30,30) colour 16777215",
                  "line (2000,0)-(2000,-100) colour 16777215 dash 0 width 4",
              }));
}

TEST(MeshDetails, AnEdgeWithoutWallIsMarkedFrom240AlongToItsEndWhenShort)
{
    tarvex_test::TestMeshBuilder builder;
    builder.addFace({CRealPoint(0, 0), CRealPoint(400, 0), CRealPoint(400, 3000), CRealPoint(0, 3000)});
    auto mesh = builder.finish();
    RecordingDrawing drawing;
    SetPaintScale(drawing, 100000);
    DrawMeshDetails(drawing, *mesh);
    // The 400 edge: the red mark from 240 along to its end, then its green line.
    ASSERT_GE(drawing.calls.size(), 2u);
    // Stopping 480 before the end would put the mark's end at -80, behind its start at 240, so on
    // this short edge it runs on to 400. The mark comes first so that the thin green line stays
    // visible on top of it.
    EXPECT_EQ(drawing.calls[0], "line (240,0)-(400,0) colour 255 dash 0 width 60");
    EXPECT_EQ(drawing.calls[1], "line (0,0)-(400,0) colour 65280 dash 0 width 1");
    EXPECT_EQ(drawing.m_Count("textInRect Face 0"), 1);
    EXPECT_EQ(drawing.m_Count("textInRect 3"), 1);
    // The 3000 edge: the mark stops 480 before the end.
    EXPECT_EQ(drawing.m_Count("line (400,240)-(400,2520) colour 255 dash 0 width 60"), 1);
}

TEST(OutOfLineWarning, EachEdgeRedWithABoxPointingAtItsEnds)
{
    tarvex_test::TestMeshBuilder builder;
    builder.addFace({CRealPoint(0, 0), CRealPoint(4000, 20), CRealPoint(4000, 3000), CRealPoint(0, 3000)});
    auto mesh = builder.finish();
    const auto edge = tarvex_test::FindEdge(*mesh, CRealPoint(0, 0), CRealPoint(4000, 20));
    ASSERT_TRUE(edge);
    RecordingDrawing drawing;
    SetPaintScale(drawing, 10000);
    // A null edge in the list is passed over.
    DrawOutOfLineWarning(drawing, {edge.get(), nullptr});
    ASSERT_FALSE(drawing.calls.empty());
    EXPECT_EQ(drawing.calls[0], "line (0,0)-(4000,20) colour 255 dash 0 width 1");
    EXPECT_EQ(drawing.m_Count("line (0,0)-(4000,20)"), 1);
    // The box's lines.
    EXPECT_EQ(drawing.m_Count("text These corners are slightly out of line."), 1);
    EXPECT_EQ(drawing.m_Count("text Please drag a corner to fix this."), 1);
}

TEST(AngleLabels, EachLabelIsDrawnAndSpikesAreNot)
{
    RecordingDrawing drawing;
    SetPaintScale(drawing, 20000);
    AngleLabel corner;
    corner.first = CRealPoint(1000, 0);
    corner.corner = CRealPoint(0, 0);
    corner.second = CRealPoint(-500, 866);
    corner.colour = 0x808080;
    DrawAngleLabels(drawing, {corner});
    EXPECT_FALSE(drawing.calls.empty());
    drawing.calls.clear();
    AngleLabel spike = corner;
    // Both arms now end at the same point, so the angle between them is zero and there is nothing
    // to label.
    spike.second = CRealPoint(1000, 0);
    DrawAngleLabels(drawing, {spike});
    EXPECT_TRUE(drawing.calls.empty());
}

TEST(GuideLines, AGreenLineFromEachVertexToThePointWithDots)
{
    RecordingDrawing drawing;
    DrawGuideLines(drawing, {CRealPoint(0, 0), CRealPoint(100, 0)}, CRealPoint(50, 50));
    EXPECT_EQ(drawing.m_Count("line (0,0)-(50,50) colour 51200 dash 0 width 40"), 1);
    EXPECT_EQ(drawing.m_Count("line (100,0)-(50,50) colour 51200 dash 0 width 40"), 1);
    // Both dots are centred on the target point (50, 50) with radius 30, one for each line.
    EXPECT_EQ(drawing.m_Count("fillEllipse (20,20)(80,80) colour 51200"), 2);
}

TEST(PointCoordinates, TruncatedCoordinatesOnALeaderFortyPixelsLong)
{
    RecordingDrawing drawing;
    SetPaintScale(drawing, 100000);
    // Truncation goes towards zero: 10.9 becomes 10 and -20.7 becomes -20, where rounding would
    // give 11 and -21.
    DrawPointCoordinates(drawing, {CRealPoint(10.9, -20.7), CRealPoint(1010.9, -20.7)});
    EXPECT_EQ(drawing.m_Count("textInRect 10, -20"), 1);
    EXPECT_EQ(drawing.m_Count("textInRect 1010, -20"), 1);
    EXPECT_EQ(drawing.m_Count("line"), 2);
}

TEST(PointCoordinates, RepeatedPointsGetNoLeaderDirectionInsteadOfNotANumber)
{
    RecordingDrawing drawing;
    SetPaintScale(drawing, 100000);
    // Equal points leave a direction of length zero, and dividing by that length would give
    // not-a-number coordinates. The leader collapses to the point itself instead.
    DrawPointCoordinates(drawing, {CRealPoint(5, 5), CRealPoint(5, 5)});
    EXPECT_EQ(drawing.m_Count("line (5,5)-(5,5) colour 65280"), 2);
    for (const auto& call : drawing.calls)
        EXPECT_EQ(call.find("nan"), std::string::npos) << call;
}

TEST(WallOutlinesByRoom, EachRoomsWallsInTheirOwnColour)
{
    PaintedFloor f;
    RecordingDrawing drawing;
    DrawWallOutlinesByRoom(drawing, *f.floor->m_mesh);
    // k = 1, 4, 7: red k x 1451, green (k + 1) x 2377, blue (k + 2) x 3253,
    // each mod 150 plus 100.
    const std::pair<int, int> colours[] = {{0, 0x6DCCC9}, {1, 0x7687CC}, {2, 0x7FD8CF}};
    // Position 0 has k = 1: red 1451 mod 150 is 101, plus 100 is 201 or C9; green 4754 mod 150 is
    // 104, giving 204 or CC; blue 9759 mod 150 is 9, giving 109 or 6D. With red lowest that is
    // 6DCCC9, and each part stays between 100 and 249.
    for (const auto& [position, colour] : colours)
        EXPECT_EQ(GetRoomOutlineColour(position), colour) << position;
    const int first = GetRoomOutlineColour(0);
    EXPECT_EQ(drawing.m_Count("drawPolygon"), 12);
    // The first colour must appear on exactly four of the twelve outlines, so no other room may
    // share it.
    EXPECT_EQ(drawing.m_Count("drawPolygon 4 colour " + std::to_string(first) + " dash 0 width 15"), 4);
}

} // namespace
