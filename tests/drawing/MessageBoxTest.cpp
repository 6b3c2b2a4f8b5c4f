#include <gtest/gtest.h>

#include "drawing/MessageBox.h"
#include "tests/support/RecordingDrawing.h"

using namespace Tarvex;
using tarvex_test::RecordingDrawing;

namespace {

// The recording surface measures each byte a tenth of the size wide and a
// line the size high; at size 10 a byte is 1 wide and a line 10 high.

TEST(MessageBox, LinesAreSplitAtLineFeeds)
{
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Drag\r\ncorner\n", {"Drag", "corner"}},
        {"Drag\n\ncorner", {"Drag", "", "corner"}},
        {"a\rb", {"a\rb"}},
        {"", {}},
        {"\n", {""}},
    };
    RecordingDrawing surface;
    for (const auto& c : cases) {
        const auto lines = SplitAndMeasureLines(surface, c.text, 10);
        std::vector<std::string> texts;
        for (const auto& line : lines) {
            texts.push_back(line.text);
            EXPECT_EQ(line.width, static_cast<int>(line.text.size()));
            EXPECT_EQ(line.height, 10);
        }
        EXPECT_EQ(texts, c.lines) << c.text;
    }
}

TEST(MessageBox, LayoutIsCentredAndKeptInsideTheView)
{
    struct Case {
        CMPoint point;
        CMRect textRect;
    };
    // "0123456789" at size 100: 100 wide, 100 high per line, two lines.
    const Case cases[] = {
        // The origin starts at (4, 4) and is pushed to 6 from the edges.
        {CMPoint(0, 0), CMRect(6, 6, 106, 206)},
        {CMPoint(320, 240), CMRect(270, 140, 370, 340)},
        // Near the bottom right corner: right at R - 6, bottom at B - 6.
        {CMPoint(639, 479), CMRect(534, 274, 634, 474)},
        {CMPoint(-500, 5000), CMRect(6, 274, 106, 474)},
    };
    RecordingDrawing surface;
    for (const auto& c : cases) {
        const auto layout = LayoutMessageBox(surface, "0123456789\n0123456789", c.point, 100);
        EXPECT_EQ(layout.textRect, c.textRect) << c.point.m_x << "," << c.point.m_y;
        const CMRect& t = layout.textRect;
        EXPECT_EQ(layout.boxRect, CMRect(t.m_left - 4, t.m_top - 4, t.m_right + 4, t.m_bottom + 4));
    }

    // Taller than the view: the top edge wins.
    surface.clientRect = CMRect(0, 0, 640, 150);
    EXPECT_EQ(LayoutMessageBox(surface, "0123456789\n0123456789", CMPoint(320, 75), 100).textRect.m_top, 6);
}

TEST(MessageBox, BoxShadowAndLinesAreDrawnInOrder)
{
    RecordingDrawing surface;
    const auto layout = LayoutMessageBox(surface, "Ab\nC", CMPoint(100, 100), 10);
    surface.calls.clear();
    DrawMessageBox(surface, 255, layout, 10);
    EXPECT_EQ(surface.calls,
              (std::vector<std::string>{
                  "fillRectangle colour 16777215 (95,86)(105,114) opacity 1",
                  "drawRectangle colour 255 (95,86)(105,114) dash 0 width 2",
                  "fillRectangle colour 8421504 (97,114)(107,116) opacity 1",
                  "fillRectangle colour 8421504 (105,88)(107,116) opacity 1",
                  "textBackground Ab at (99,90) centred 0 colour 16777215",
                  "text Ab at (99,90) size 10 font 0 bold 0 centred 0 colour 0",
                  "textBackground C at (99,100) centred 0 colour 16777215",
                  "text C at (99,100) size 10 font 0 bold 0 centred 0 colour 0",
              }));
}

TEST(MessageBox, PointersLeaveFromTheSideFacingTheTarget)
{
    const CMRect box(100, 100, 200, 150);
    struct Case {
        CMPoint target;
        int radius;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        // Level with the box, to its right: from the middle of the right side.
        {CMPoint(300, 125),
         -1,
         {"line (200,125)-(300,125) colour 255 dash 0 width 3", "fillEllipse (296,121)(304,129) colour 255"}},
        // 110 below the middle of the bottom side, radius 10: 100 long.
        {CMPoint(150, 260),
         10,
         {"line (150,150)-(150,250) colour 255 dash 0 width 3", "drawEllipse (140,250)(160,270) colour 255"}},
        {CMPoint(150, 0),
         0,
         {"line (150,100)-(150,0) colour 255 dash 0 width 3", "drawEllipse (150,0)(150,0) colour 255"}},
        // Diagonal: more across than up, so from the left side.
        {CMPoint(0, 75),
         5,
         {"line (100,125)-(5,77) colour 255 dash 0 width 3", "drawEllipse (-5,70)(5,80) colour 255"}},
        // Inside the box: no pointer.
        {CMPoint(150, 125), -1, {}},
    };
    for (const auto& c : cases) {
        RecordingDrawing surface;
        DrawMessagePointer(surface, box, c.target, c.radius, 255);
        EXPECT_EQ(surface.calls, c.calls) << c.target.m_x << "," << c.target.m_y;
    }

    RecordingDrawing farLeft;
    DrawMessagePointer(farLeft, CMRect(-20000, 0, -10000, 10), CMPoint(-30000, 5), -1, 255);
    EXPECT_TRUE(farLeft.calls.empty());
}

} // namespace
