#include <gtest/gtest.h>

#include "core/CQVRObject.h"
#include "core/NumberFormat.h"
#include "drawing/CQVRMapping.h"
#include "render/PlanLabels.h"
#include "tests/render/PaintingFixture.h"
#include "tests/support/FixedWidthMeasurer.h"

using namespace Tarvex;
using painting_test::NotingWallPainter;
using painting_test::PaintedFloor;
using painting_test::SetPaintScale;
using tarvex_test::FixedWidthMeasurer;
using tarvex_test::RecordingDrawing;

namespace {

// Gives the edges in the order left, top, right, bottom, so that a failed comparison prints
// readable numbers for both rectangles.
std::string LabelRectText(const CMRect& rect)
{
    return std::to_string(rect.m_left) + "," + std::to_string(rect.m_top) + "," + std::to_string(rect.m_right) + ","
        + std::to_string(rect.m_bottom);
}

// The box is centred on the point and sized in pixels from the text height: 12 * 4 = 48 wide and
// 12 * 5 / 3 = 20 high. At a scale of 20000 a pixel is 100000 / 20000 = 5 plan units, which makes
// 240 by 100 units, or (880,450) to (1120,550) about (1000,500).
TEST(SizeLabelAtPoint, TwelvePixelsHighInABoxFourByFiveThirdsOfThat)
{
    FixedWidthMeasurer measurer;
    RecordingDrawing drawing;
    SetPaintScale(drawing, 20000);
    // The first colour goes to the border (0x0000FF is 255) and the second to the fill (0xFFFFFF
    // is 16777215).
    DrawSizeLabelAtPoint(measurer, 12.0, drawing, kMeasurementMetres, CRealPoint(1000, 500), 0x0000FF, 2500, 0xFFFFFF,
                         0x000000);
    // An assertion rather than an expectation, because the lines after it index the first three
    // calls and must not run on a shorter list.
    ASSERT_GE(drawing.calls.size(), 3u);
    EXPECT_EQ(drawing.calls[0], "fillRectangle colour 16777215 (880,450)(1120,550) opacity 1");
    EXPECT_EQ(drawing.calls[1], "drawRectangle colour 255 (880,450)(1120,550) dash 0 width 1");
    EXPECT_EQ(drawing.calls[2], "textInRect " + FormatMeasurement(2500, kMeasurementMetres, false));
    // The text label over them, in the same colours.
    EXPECT_EQ(drawing.m_Count("fillRectangle colour 16777215 (880,450)(1120,550)"), 2);

    // With a scale of 0 a pixel has no size in plan units, so the label must be left out
    // altogether.
    RecordingDrawing none;
    SetPaintScale(none, 0);
    DrawSizeLabelAtPoint(measurer, 12.0, none, kMeasurementMetres, CRealPoint(0, 0), 0, 1000, 0, 0);
    EXPECT_TRUE(none.calls.empty());
}

// The box for this text is 44 by 18 pixels about the point, and is moved, not cut, when it crosses
// the bounds. At x = 630 it would span 608 to 652, so it moves left by 12 to 596 to 640. At y = 45
// it would start at 36, so it moves down by 4 to the bounds' top of 40.
TEST(ClampedLabelRect, KeptInsideTheBounds)
{
    struct Case {
        CRealPoint point;
        std::string expected;
    };
    // One pixel per plan unit, the plan centre at the device origin.
    const Case cases[] = {
        {CRealPoint(300, 200), "278,191,322,209"}, {CRealPoint(10, 200), "0,191,44,209"}, // moved right by 12
        {CRealPoint(9.5, 200), "0,191,44,209"},                                           // rounded half away first
        {CRealPoint(630, 200), "596,191,640,209"},                                        // ends at the bounds' right
        {CRealPoint(300, 45), "278,40,322,58"},                                           // starts at the bounds' top
        {CRealPoint(300, 475), "278,462,322,480"},                                        // ends at the bounds' bottom
    };
    FixedWidthMeasurer measurer;
    const CQVRMapping mapping;
    for (const Case& c : cases)
        EXPECT_EQ(
            LabelRectText(MakeClampedLabelRect(measurer, 12.0, "2.50m", c.point, mapping, CMRect(0, 40, 640, 480))),
            c.expected)
            << c.point.m_x << "," << c.point.m_y;
}

// Each arm is 0.4 * 100 = 40 long, so about (10,20) the lines run from -30 to 50 across and from
// 60 to -20 down. The order of the ends matters here, as the recorded text is compared whole.
TEST(Cross, TwoLinesOfArmsPointFourOfTheSize)
{
    RecordingDrawing drawing;
    DrawCross(drawing, 100.0, 0x00FF00, 3.0f, CRealPoint(10, 20));
    EXPECT_EQ(drawing.calls,
              (std::vector<std::string>{"line (-30,20)-(50,20) colour 65280 dash 0 width 3",
                                        "line (10,60)-(10,-20) colour 65280 dash 0 width 3"}));
}

// The measure's lines hold a start point and a vector, not two points: a tick of (0, -400, 0, 200)
// ends at (0, -200). The recorded calls show the resulting end points.
TEST(FineTuneMeasure, ItsLineAndTwoTicksOnePixelWideThenTheLengthLabel)
{
    editor::FineTuneLine measure;
    measure.line = CRealLine(0, -300, 4000, 0);
    measure.startTick = CRealLine(0, -400, 0, 200);
    measure.endTick = CRealLine(4000, -400, 0, 200);
    FixedWidthMeasurer measurer;
    // One pixel is 100000 / scale plan units, so the pen is 1 unit wide at 100000 and 2 at 50000
    // to look the same on screen.
    for (const auto& [scale, width] : std::vector<std::pair<int64_t, std::string>>{{100000, "1"}, {50000, "2"}}) {
        RecordingDrawing drawing;
        SetPaintScale(drawing, scale);
        DrawFineTuneMeasure(drawing, measurer, 12.0, kMeasurementMetres, measure);
        ASSERT_GE(drawing.calls.size(), 4u);
        EXPECT_EQ(drawing.calls[0], "line (0,-300)-(4000,-300) colour 8421504 dash 0 width " + width);
        EXPECT_EQ(drawing.calls[1], "line (0,-400)-(0,-200) colour 8421504 dash 0 width " + width);
        EXPECT_EQ(drawing.calls[2], "line (4000,-400)-(4000,-200) colour 8421504 dash 0 width " + width);
        // The label shows the length of the measured line, 4000, and not its offset from the wall
        // or the length of a tick.
        EXPECT_EQ(drawing.m_Count("text " + FormatMeasurement(4000, kMeasurementMetres, false)), 1) << scale;
    }
    // The lines are sized by the scale too, so a scale of 0 must leave out the lines as well as
    // the label.
    RecordingDrawing none;
    SetPaintScale(none, 0);
    DrawFineTuneMeasure(none, measurer, 12.0, kMeasurementMetres, measure);
    EXPECT_TRUE(none.calls.empty());
}

// The text starts at the pointer's x and 40 below its y, is as wide as its longest line, and is 16
// high for each line. Blank lines are kept as a single space, so they still take up their height:
// three lines from y = 140 end at 188.
TEST(TooltipLayout, LinesPlacedBelowThePointerAndKeptInsideTheClient)
{
    struct Case {
        std::string text;
        CMPoint pointer;
        std::vector<std::string> lines;
        std::string textRect;
    };
    // Every character 8 wide, every line 16 high; the client is 640 x 480.
    const Case cases[] = {
        {"Wall", CMPoint(100, 100), {"Wall"}, "100,140,132,156"},
        {"a\r\n\r\nbc", CMPoint(100, 100), {"a", " ", "bc"}, "100,140,116,188"},
        // Near the right edge: ends 5 inside the client's width.
        {"abcdefghij", CMPoint(600, 100), {"abcdefghij"}, "555,140,635,156"},
        // The bottom 396 + 40 + 32 = 468 passes 480 - 32 = 448: lifted by the
        // excess of 20 and 32 more.
        {"a\r\nb", CMPoint(10, 396), {"a", "b"}, "10,384,18,416"},
        // A bottom at exactly the client height less its height stays.
        {"a\r\nb", CMPoint(10, 376), {"a", "b"}, "10,416,18,448"},
    };
    FixedWidthMeasurer measurer(8, 16);
    for (const Case& c : cases) {
        // The client is passed in as a rectangle, so the limits in the cases come from it: 640 - 5
        // = 635 for the right edge and 480 - 32 = 448 for the bottom of a two-line text.
        const TooltipLayout layout = LayoutTooltip(measurer, 11.0, c.text, c.pointer, CMRect(0, 0, 640, 480));
        EXPECT_EQ(layout.lines, c.lines) << c.text;
        EXPECT_EQ(layout.lineHeight, 16) << c.text;
        EXPECT_EQ(LabelRectText(layout.textRect), c.textRect) << c.text;
        // The frame lies 3 outside the text; its left and bottom edges are enough to show the
        // margin on both axes.
        EXPECT_EQ(layout.frameRect.m_left, layout.textRect.m_left - 3);
        EXPECT_EQ(layout.frameRect.m_bottom, layout.textRect.m_bottom + 3);
    }
    EXPECT_EQ(measurer.lastFont, "Arial");
}

// Answers with a two-line text for hint 2 and "?" for other hints, so a wrong index passed on by
// the tooltip code shows up in the drawn text.
struct TooltipSource : CQVRObject {
    std::string GetHintText(int hintIndex) override { return hintIndex == 2 ? "Move\r\nthe wall" : "?"; }
};

// From the pointer (10,10) the text starts at (10,50). Its longer line has 8 characters of 8, so
// the text ends at x = 74, and two lines of 16 end at y = 82. The frame 3 outside that is (7,47)
// to (77,85), and the second line is drawn 16 below the first.
TEST(Tooltip, AFramedWhiteBoxWithEachLineAtItsTopLeft)
{
    FixedWidthMeasurer measurer(8, 16);
    RecordingDrawing drawing;
    // Without an object under the pointer there is no hint to ask for, so not even the empty frame
    // may be drawn.
    DrawTooltip(drawing, measurer, 11.0, nullptr, 2, CMPoint(10, 10));
    EXPECT_TRUE(drawing.calls.empty());
    TooltipSource source;
    DrawTooltip(drawing, measurer, 11.0, &source, 2, CMPoint(10, 10));
    EXPECT_EQ(drawing.calls,
              (std::vector<std::string>{
                  "fillRectangle colour 16777215 (7,47)(77,85) opacity 1",
                  "drawRectangle colour 0 (7,47)(77,85) dash 0 width 1",
                  "text Move at (10,50) size 11 font 0 bold 0 centred 0 colour 0",
                  "text the wall at (10,66) size 11 font 0 bold 0 centred 0 colour 0",
              }));
}

// The wall is painted when four conditions hold together: no tool is active, walls are being
// followed, the item is alive and it is a wall item. The first case meets them all and the other
// four break one each, so a failure points at the condition that was lost.
TEST(DraggedItemWall, TheWallOfATrackedWallItemInNavyOnlyWhenFollowingWalls)
{
    PaintedFloor f;
    auto item = f.addItem(*f.left, 0, 500);
    // The expected call is built from this wall's id, so the test shows that the item's own
    // current wall is painted. 0x800000 is 8388608, used for both outline and fill.
    item->m_wall = f.left->m_walls[2];
    const std::string drawn
        = "wall " + std::to_string(f.left->m_walls[2]->m_GetId()) + " outline 8388608 width 1 fill 1 8388608";
    struct Case {
        bool tool;
        bool follow;
        bool alive;
        bool wallItem;
        bool expected;
    };
    const Case cases[] = {{false, true, true, true, true},
                          {true, true, true, true, false},
                          {false, false, true, true, false},
                          {false, true, false, true, false},
                          {false, true, true, false, false}};
    // The painter and surface are new for each case, but the item is shared, so its wallItem flag
    // is set again each time.
    for (const Case& c : cases) {
        NotingWallPainter walls;
        RecordingDrawing drawing;
        item->wallItem = c.wallItem;
        DrawDraggedItemWall(drawing, DraggedItemWall{c.tool, c.follow, c.alive, item}, walls);
        EXPECT_EQ(walls.painted, c.expected ? std::vector<std::string>{drawn} : std::vector<std::string>{});
    }
}

// Ids are centred on the item's bounds, and the discs grow between the two ids tried: a radius of
// 100 for 999 and of 120 for 1000. Debug points are then drawn by kind, with the kinds 0, 5 and -1
// drawing nothing.
TEST(DeveloperOverlays, IdsOnDiscsSizedByTheIdAndDebugPointsByKind)
{
    PaintedFloor f;
    f.addItem(*f.left, 0, 500)->m_id = 999;
    auto big = f.addItem(*f.left, 0, 900);
    big->m_id = 1000;
    // The odd sizes show the rounding of the centre: 1001 / 2 and 2001 / 2 in whole numbers give
    // (500,1000), so the smaller disc spans (400,900) to (600,1100).
    for (const auto& item : f.left->m_items)
        item->m_bounds = CMRect(0, 0, 1001, 2001);
    DrawData root(*f.plan);
    auto floorData = root.m_GetDrawDataForFloor(f.floor);
    // Just the left room is handed over, so the counts below come from one room's items and its
    // four walls.
    const std::vector<std::shared_ptr<DrawDataForRoom>> rooms{floorData->m_GetDrawDataForRoom(f.left)};
    RecordingDrawing drawing;
    DrawItemIds(drawing, rooms);
    EXPECT_EQ(drawing.calls,
              (std::vector<std::string>{"fillEllipse (400,900)(600,1100) colour 16384", "textInRect 999",
                                        "fillEllipse (380,880)(620,1120) colour 16384", "textInRect 1000"}));
    drawing.calls.clear();
    DrawWallIds(drawing, rooms);
    EXPECT_EQ(drawing.m_Count("fillEllipse"), 4);
    EXPECT_EQ(drawing.m_Count("textInRect " + std::to_string(f.left->m_walls[0]->m_GetId())), 1);

    // The pixel scale is set before the debug points, so that what is counted doesn't hang on the
    // surface's starting scale.
    SetPaintScale(drawing, 100000);
    for (int kind : {0, 5, -1}) {
        drawing.calls.clear();
        DrawDebugPoints(drawing, kind, *floorData, rooms, nullptr);
        EXPECT_TRUE(drawing.calls.empty()) << kind;
    }
    // The last pass of the loop cleared the calls and found them empty, so the list starts fresh
    // here. The labels looked for are the coordinates of two corners of the left room, which is
    // 4000 wide from the origin.
    DrawDebugPoints(drawing, 4, *floorData, rooms, nullptr);
    EXPECT_EQ(drawing.m_Count("textInRect 0, 0"), 1);
    EXPECT_EQ(drawing.m_Count("textInRect 4000, 0"), 1);
    drawing.calls.clear();
    DrawDebugPoints(drawing, 1, *floorData, rooms, nullptr);
    EXPECT_EQ(drawing.m_Count("textInRect"), 4);
    drawing.calls.clear();
    // Unlike the kinds in the loop above, 3 is tried on its own; it has nothing to draw for this
    // floor.
    DrawDebugPoints(drawing, 3, *floorData, rooms, nullptr);
    EXPECT_TRUE(drawing.calls.empty());
}

// Notes what the UI layers draw.
struct NotingUiLayers : UiLayerSource, UiSubLayer {
    // Dialogs, toolbars, the number pad and the clearing of the second flag all go into this one
    // list, which is what lets a test check their order against each other.
    std::vector<std::string> drawn;
    int dialogs = 0;
    bool hidesLower = false;
    bool dims = true;
    bool numberPad = false;
    int deviceKind = 1;
    int m_GetDialogCount() override { return dialogs; }
    void m_DrawDialog(int index, Drawing&, bool energy) override
    {
        drawn.push_back("dialog " + std::to_string(index) + (energy ? " energy" : ""));
    }
    bool m_HidesLowerDialogs(int) override { return hidesLower; }
    bool m_DimsToolbars(int) override { return dims; }
    bool m_ShowBottomRightLinks() override { return false; }
    int m_GetEpcLinksMode() override { return 1; }
    void m_DrawToolbar(Toolbar element, Drawing&, bool flag) override
    {
        // The toolbar's enum value is the index into these names, so the list must stay in the
        // order of the enum and grow with it.
        static const char* const names[] = {"links", "epcLinks", "bottom", "hint", "top"};
        drawn.push_back(std::string(names[static_cast<int>(element)]) + (flag ? " 1" : " 0"));
    }
    bool m_IsNumberPadOpen() override { return numberPad; }
    void m_DrawNumberPad(Drawing&, bool flag) override { drawn.push_back(flag ? "pad 1" : "pad 0"); }
    int m_GetDeviceKind() override { return deviceKind; }
    int m_GetTopToolbarColour() override { return 0x123456; }
    float m_GetTopToolbarOpacity() override { return 0.5f; }
    bool m_GetEnergyView() override { return true; }
    void m_ClearSecondFlag() override { drawn.push_back("cleared"); }
};

// With no dialog open, the hint and number pad are drawn with the toolbars. An open dialog drops
// both, even if the pad is open, and the top dialog decides the rest: whether the dialogs below it
// are drawn, and whether the toolbars go before or after the dialogs.
TEST(UiLayers, DialogsAndToolbarsInTheOrderTheTopDialogAsksFor)
{
    struct Case {
        int dialogs;
        bool hidesLower;
        bool dims;
        bool numberPad;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, false, true, true, {"epcLinks 0", "bottom 0", "hint 0", "top 0", "cleared", "pad 0", "cleared"}},
        {2,
         false,
         true,
         true,
         {"epcLinks 0", "bottom 0", "top 0", "cleared", "cleared", "dialog 0 energy", "dialog 1 energy"}},
        {2, true, true, false, {"epcLinks 0", "bottom 0", "top 0", "cleared", "cleared", "dialog 1 energy"}},
        // A dialog that does not dim the toolbars has them drawn over it.
        {1, false, false, true, {"dialog 0 energy", "epcLinks 0", "bottom 0", "top 0", "cleared", "cleared"}},
    };
    for (const Case& c : cases) {
        NotingUiLayers ui;
        ui.dialogs = c.dialogs;
        ui.hidesLower = c.hidesLower;
        ui.dims = c.dims;
        ui.numberPad = c.numberPad;
        RecordingDrawing drawing;
        // The same object serves as the source and as both sub-layers, so all of their calls end
        // up in one list.
        DrawUiLayers(drawing, ui, &ui, &ui);
        EXPECT_EQ(ui.drawn, c.expected) << c.dialogs << c.hidesLower << c.dims;
    }
}

// Kinds 3 and 5 get one fill 20 high that ends at y = 0, just above the client, in the toolbar's
// own colour (0x123456 is 1193046) and opacity. Kind 1 gets none.
TEST(UiLayers, TabletsAndPhonesFillAStripAboveTheTopToolbar)
{
    for (int kind : {1, 3, 5}) {
        NotingUiLayers ui;
        ui.deviceKind = kind;
        RecordingDrawing drawing;
        DrawToolbars(drawing, ui, nullptr, true);
        EXPECT_EQ(drawing.calls.size(), kind == 1 ? 0u : 1u);
        if (kind != 1) {
            EXPECT_EQ(drawing.calls[0], "fillRectangle colour 1193046 (0,-20)(640,0) opacity 0.5");
        }
        // The flag passed to DrawToolbars reaches the top toolbar unchanged, and that toolbar is
        // drawn last.
        EXPECT_EQ(ui.drawn.back(), "top 1");
    }
}

} // namespace
