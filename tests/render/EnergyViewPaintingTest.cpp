/*
 * Checks how a floor's energy view is painted by running the painting code against a recording
 * drawing and comparing the calls it noted as text. Two tests call the room tint and run colour
 * functions directly with tables of values. The others share a fixture holding a small floor,
 * painters that note the items and walls they are given, and a drawing at a fixed scale. A test
 * changes rooms, walls or runs first and paints afterwards, then counts matching calls. Colours
 * appear in those texts as decimal numbers, so 0x0000C0 reads as 192.
 */
#include <gtest/gtest.h>

#include "mesh/HeatLossRuns.h"
#include "model/FloorHeatLossQueries.h"
#include "render/EnergyViewPainting.h"
#include "tests/render/PaintingFixture.h"

using namespace Tarvex;
using painting_test::NotingItemPainter;
using painting_test::NotingWallPainter;
using painting_test::PaintedFloor;
using painting_test::SetPaintScale;
using tarvex_test::RecordingDrawing;

namespace {

TEST(EnergyViewTint, ByExtensionGreyForRoomType0AndWhiteOutsideTheSelection)
{
    struct Case {
        int roomType;
        int extension;
        bool selectionOn;
        int selected;
        int expected;
    };
    // The rows fix an order of precedence. Room type 0 gives grey before the selection is looked
    // at, so {0, 0, true, 1} is grey although extension 0 is not selected. Next, a selection turns
    // other extensions white, even extension 3, which is grey without one. Only then does the
    // extension pick the colour.
    const Case cases[] = {
        {1, 0, false, 0, 0xD5EDFD}, {1, 1, false, 0, 0xFDEDD5}, {1, 2, false, 0, 0x9BFBD5}, {1, 5, false, 0, 0xFCC7E7},
        {1, 6, false, 0, 0xEDFDD5}, {1, 8, false, 0, 0xD5E0FD}, {1, 9, false, 0, 0xC8F5FA}, {1, 3, false, 0, 0x808080},
        {1, 4, false, 0, 0x808080}, {1, 7, false, 0, 0x808080}, {0, 1, false, 0, 0x808080}, // room type 0 is grey
        {1, 1, true, 1, 0xFDEDD5},  {1, 0, true, 1, 0xFFFFFF},  {1, 3, true, 1, 0xFFFFFF},  {0, 1, true, 1, 0x808080},
        {0, 0, true, 1, 0x808080}, // grey either way
    };
    tarvex_test::PlanFixture f;
    auto room = f.addRectangle(0, 0, 4000, 3000);
    // The loop writes through front(), which needs at least one named area.
    ASSERT_FALSE(room->m_namedAreas.empty());
    for (const Case& c : cases) {
        room->m_namedAreas.front()->m_roomType = c.roomType;
        room->m_extension = c.extension;
        EXPECT_EQ(GetEnergyViewRoomTint(*room, c.selectionOn, c.selected), c.expected)
            << "type " << c.roomType << " extension " << c.extension << " selection " << c.selectionOn;
    }
}

TEST(HeatLossRunColour, ByTypeWithExcludedAndUnknownTypesLightGrey)
{
    // Type 5 has the same light grey as the values outside the table, here 7 and -1, so a colour
    // lookup must also accept a negative type.
    const std::pair<int, int> cases[] = {{0, 0x0000C0}, {1, 0xC00000}, {2, 0x00C000}, {3, 0x0000FF}, {4, 0xFF0000},
                                         {5, 0xD7D7D7}, {6, 0x00FFFF}, {7, 0xD7D7D7}, {-1, 0xD7D7D7}};
    for (const auto& [type, colour] : cases)
        EXPECT_EQ(GetHeatLossRunColour(type), colour) << type;
}

// Runs handed over as they are.
struct EnergyRuns : FloorHeatLossQueries {
    // May hold null entries; the painting has to skip them.
    std::vector<std::shared_ptr<mesh::MeshHeatLossInfo>> runs;
    const std::vector<std::shared_ptr<mesh::MeshHeatLossInfo>>& m_GetRuns() const override { return runs; }
    // This and the remaining queries answer empty or zero, so what the painting draws from this
    // object comes from the run list.
    LengthsByType m_GetRunLengthsByHeatLossType() const override { return {}; }
    double m_GetAlternativeWallLength() const override { return 0.0; }
    BayLengthsByType m_GetBayLengthsByHeatLossType() const override { return {}; }
    HeatLossRunAt m_FindHeatLossRunAt(const CWall&, int32_t) const override { return {}; }
};

class EnergyViewTest : public ::testing::Test {
protected:
    PaintedFloor f;
    NotingItemPainter items;
    NotingWallPainter walls;
    // Keeps plain pointers to the two painters above, which live as long as the fixture.
    EnergyViewContext context;
    RecordingDrawing drawing;

    void SetUp() override
    {
        context.rooms.items = &items;
        context.rooms.walls = &walls;
        SetPaintScale(drawing, 10000);
        // Puts each room inside the client area, so a test that wants one unseen has to move its
        // rectangle away.
        for (const auto& room : f.floor->m_rooms)
            room->m_viewRect = CMRect(10, 10, 100, 100);
    }
    // Builds fresh draw data on each call, so changes made to the floor between two calls are
    // seen. A test that fills the root's own labels or leaders can't use it and has to call the
    // drawing function itself.
    void Paint()
    {
        editor::DrawDataInEditor root(*f.plan);
        auto floorData
            = std::dynamic_pointer_cast<editor::DrawDataForFloorInEditor>(root.m_GetDrawDataForFloor(f.floor));
        ASSERT_TRUE(floorData);
        floorData->m_heatLossInfo = heatLoss;
        DrawFloorEnergyView(drawing, context, root, *floorData, *f.floor);
    }
    // Null unless a test sets it before painting, so most tests also cover a floor without heat
    // loss data.
    std::shared_ptr<EnergyRuns> heatLoss;
};

TEST_F(EnergyViewTest, ItemsOfExcludedRoomsAreDrawnWithoutTheEnergyFlag)
{
    struct Case {
        const char* what;
        void (*change)(CRoom&);
    };
    const Case cases[] = {
        {"ordinary", [](CRoom&) {}},
        {"external", [](CRoom& room) { room.m_isExternal = 1; }},
        {"outside", [](CRoom& room) { room.m_outside = 1; }},
        {"not applicable", [](CRoom& room) { room.m_extension = 4; }},
        {"in the roof", [](CRoom& room) { room.m_isRoomInRoof = 1; }},
    };
    auto item = f.addItem(*f.apart, 0, 100);
    item->m_id = 77;
    for (const Case& c : cases) {
        // The cases share one room, so the flags of the case before are cleared first; otherwise
        // "in the roof" would still count as outside.
        f.apart->m_isExternal = 0;
        f.apart->m_outside = 0;
        f.apart->m_extension = 0;
        f.apart->m_isRoomInRoof = 0;
        c.change(*f.apart);
        items.painted.clear();
        Paint();
        // A room in the roof keeps the energy flag for its items, although its walls are left out
        // of the grey ones.
        const bool energy = std::string(c.what) == "ordinary" || std::string(c.what) == "in the roof";
        EXPECT_EQ(std::count(items.painted.begin(), items.painted.end(), energy ? "77 energy" : "77 plain"), 1)
            << c.what;
    }
}

TEST_F(EnergyViewTest, TintsOnlyVisibleRoomsAndLeavesExcludedRoomsOutOfTheGreyWalls)
{
    f.right->m_viewRect = CMRect(700, 10, 800, 100); // off the 640 x 480 client
    f.apart->m_isRoomInRoof = 1;
    f.left->m_extension = 1;
    // With room type 0 the tint would be grey whatever the extension.
    f.left->m_namedAreas.front()->m_roomType = 1;
    Paint();
    // Left tinted, apart tinted by its extension 0, right not at all.
    EXPECT_EQ(drawing.m_Count("fillPolygon 4 colour " + std::to_string(0xFDEDD5)), 1);
    // The outline takes the same colour as the fill.
    EXPECT_EQ(drawing.m_Count("drawPolygon 4 colour " + std::to_string(0xFDEDD5)), 1);
    // The curved room's tint follows the curve's samples.
    EXPECT_EQ(drawing.m_Count("fillPolygon 18 colour"), 1);
    // Only the left room's walls in light grey: the right one is off screen,
    // the other is in the roof.
    ASSERT_EQ(walls.painted.size(), 4u);
    // 14803425 is 0xE1E1E1, used for both outline and fill.
    for (const auto& call : walls.painted)
        EXPECT_NE(call.find("outline 14803425 fill 1 14803425"), std::string::npos) << call;
}

TEST_F(EnergyViewTest, HeatLossRunsFilledAndStrokedInTheirTypesColourAndTheCurrentRoomInGreen)
{
    heatLoss = std::make_shared<EnergyRuns>();
    // Type 0 has a strong colour and type 5 the light grey, so an excluded run is shown to be
    // drawn too, not dropped.
    for (int type : {0, 5}) {
        auto run = std::make_shared<mesh::MeshHeatLossInfo>();
        run->m_heatLossType = type;
        run->m_points = {CRealPoint(0, 0), CRealPoint(4000, 0), CRealPoint(4000, -100), CRealPoint(0, -100)};
        heatLoss->runs.push_back(run);
    }
    // A missing run must not stop the painting or add a polygon.
    heatLoss->runs.push_back(nullptr);
    context.currentRoom = f.left.get();
    Paint();
    // 12582912 is 0xC00000, the colour of type 1, which no run here has.
    EXPECT_EQ(drawing.m_Count("fillPolygon 4 colour 12582912"), 0);
    EXPECT_EQ(drawing.m_Count("fillPolygon 4 colour 192"), 1);
    EXPECT_EQ(drawing.m_Count("drawPolygon 4 colour 192 dash 0 width 1"), 1);
    EXPECT_EQ(drawing.m_Count("fillPolygon 4 colour 14145495"), 1);
    // 65280 is 0x00FF00; the current room's outline is 2 wide where a run's is 1.
    EXPECT_EQ(drawing.m_Count("drawPolygon 4 colour 65280 dash 0 width 2"), 1);
}

TEST_F(EnergyViewTest, WallsMovedTooFarGetAMarkAtTheirIntegerMidpointUnlessSizedByType2)
{
    auto& wall = f.left->m_walls[0];
    wall->m_start = CMPoint(1, 1);
    // Odd values show the rounding: 4001 / 2 gives 2000 and -3 / 2 gives -1, so the middle is (1 +
    // 2000, 1 - 1) = (2001, 0). The mark reaches 80 to each side, from (1921,-80) to (2081,80).
    wall->m_vector = CMPoint(4001, -3);
    wall->m_movedTooFar = 1;
    auto& typed = f.left->m_walls[1];
    typed->m_movedTooFar = 1;
    // This wall has moved too far as well, but size type 2 suppresses its mark, hence the single
    // ellipse expected below.
    typed->m_wallSizeType = 2;
    Paint();
    EXPECT_EQ(drawing.m_Count("fillEllipse"), 1);
    EXPECT_EQ(drawing.m_Count("fillEllipse (1921,-80)(2081,80) colour 255"), 1);
    EXPECT_EQ(drawing.m_Count("drawEllipse (1921,-80)(2081,80) colour 0"), 1);
    EXPECT_EQ(drawing.m_Count("textInRect !"), 1);
}

TEST_F(EnergyViewTest, LabelsAndLeadersOfTheRoot)
{
    // Made here instead of through Paint() because the labels and leaders have to be in the root
    // before it is drawn.
    editor::DrawDataInEditor root(*f.plan);
    auto floorData = std::dynamic_pointer_cast<editor::DrawDataForFloorInEditor>(root.m_GetDrawDataForFloor(f.floor));
    root.m_leaders.push_back(editor::LeaderRecord{CRealPoint(10, 20), 100.0, 0.0});
    WindowLabel window;
    window.text = "+0.85m for window";
    root.m_windowLabels.push_back(window);
    ItemLabel label;
    label.text = "0.90m x 2.10m";
    label.leaderStart = CRealPoint(0, 0);
    label.leaderVector = CRealPoint(0, 300);
    root.m_itemLabels.push_back(label);
    DrawFloorEnergyView(drawing, context, root, *floorData, *f.floor);
    EXPECT_EQ(drawing.m_Count("line (10,20)-(110,20) colour 12632256 dash 1 width 2"), 1);
    EXPECT_EQ(drawing.m_Count("textSkia +0.85m for window"), 1);
    EXPECT_EQ(drawing.m_Count("textSkia 0.90m x 2.10m"), 1);
    // White under black dashes, so the leader shows on any background.
    const auto white
        = std::find(drawing.calls.begin(), drawing.calls.end(), "line (0,0)-(0,300) colour 16777215 dash 0 width 1");
    // Stops here when the white line is missing, since the next check reads the call after it.
    ASSERT_NE(white, drawing.calls.end());
    // The black dashes must come directly after the white line; in the reverse order the white
    // would cover them.
    EXPECT_EQ(*(white + 1), "line (0,0)-(0,300) colour 0 dash 1 width 1");
}

TEST_F(EnergyViewTest, TheWholeViewPaintsAtScaleZeroAndWithoutUi)
{
    // At scale 0 a conversion that divides by the scale has no valid result, so the painting must
    // manage without one. The test asks only that it finishes and draws something, with ids and
    // debug points switched on and the last three arguments null.
    SetPaintScale(drawing, 0);
    context.showItemIds = true;
    context.showWallIds = true;
    context.debugPointKind = 2;
    editor::DrawDataInEditor root(*f.plan);
    DrawEnergyView(drawing, root, f.floor, context, nullptr, nullptr, nullptr);
    EXPECT_FALSE(drawing.calls.empty());
}

} // namespace
