/*
 * Checks how the handles for shaping a curved wall are drawn, and above all their colours. Each
 * handle is recorded by RecordingDrawing as two text calls, a line followed by a disc, and the
 * tests read colours and coordinates back out of that text. Green means the handle agrees with its
 * reference and red that it is off, judged in pixels and therefore dependent on the mapping's
 * scale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/CurveHandles.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/RecordingDrawing.h"

using tarvex_test::PlanFixture;
using tarvex_test::RecordingDrawing;

namespace {

constexpr int kHandleGreen = 0x00FF00;
// Colours hold red in the lowest byte, so this value is red and not blue.
constexpr int kHandleRed = 0x0000FF;

// Scale 100000 draws one unit as one pixel, and 10000 draws ten units as one.
CQVRMapping HandleMapping(int64_t scale)
{
    CQVRMapping mapping;
    mapping.m_scale = scale;
    return mapping;
}

// The colours of the line and the disc of each handle drawn, in order.
std::vector<std::pair<int, int>> HandleColours(const RecordingDrawing& drawing)
{
    std::vector<std::pair<int, int>> colours;
    // Skips the seven characters of "colour " and lets stoi stop at the first character that is
    // not a digit, so whatever follows the number does not matter.
    auto colourOf = [](const std::string& call) { return std::stoi(call.substr(call.find("colour ") + 7)); };
    // Steps by two because a handle is a line call and a disc call. Writing the bound as i + 1
    // also copes with an empty list, where size() - 1 would wrap round.
    for (std::size_t i = 0; i + 1 < drawing.calls.size(); i += 2)
        colours.emplace_back(colourOf(drawing.calls[i]), colourOf(drawing.calls[i + 1]));
    return colours;
}

} // namespace

// The line turns red when the direction is off, the disc when the tip is off for either reason. A
// handle that is only too long therefore has a green line and a red disc, while a turned one is
// red in both. The limit lies between 11 and 20 pixels: a tip 70 units to the side is off at full
// scale, but only 7 pixels away at a tenth.
TEST(CurveHandles, ColourShowsDirectionAndLengthOffTheReference)
{
    struct Case {
        const char* name;
        int64_t scale;
        CMPoint handle;
        int line;
        int disc;
    };
    const Case cases[] = {
        {"along the reference", 100000, CMPoint(1000, 0), kHandleGreen, kHandleGreen},
        {"zero: drawn along the reference", 100000, CMPoint(0, 0), kHandleGreen, kHandleGreen},
        {"turned 10 degrees", 10000, CMPoint(985, 174), kHandleRed, kHandleRed},
        // Turned 4 degrees: 70 pixels off at full scale, 7 at a tenth.
        {"turned 4 degrees, full scale", 100000, CMPoint(998, 70), kHandleRed, kHandleRed},
        {"turned 4 degrees, a tenth", 10000, CMPoint(998, 70), kHandleGreen, kHandleGreen},
        {"20 pixels longer", 100000, CMPoint(1020, 0), kHandleGreen, kHandleRed},
        {"11 pixels longer", 100000, CMPoint(1011, 0), kHandleGreen, kHandleGreen},
        {"20 units longer at a tenth", 10000, CMPoint(1020, 0), kHandleGreen, kHandleGreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDrawing drawing;
        DrawCurveHandle(drawing, HandleMapping(c.scale), CMPoint(0, 0), c.handle, CMPoint(1000, 0));
        ASSERT_EQ(drawing.calls.size(), 2u);
        EXPECT_EQ(HandleColours(drawing), (std::vector<std::pair<int, int>>{{c.line, c.disc}}));
    }
}

TEST(CurveHandles, DiscRectangleIsAroundTheTipInPixels)
{
    RecordingDrawing drawing;
    CQVRMapping mapping = HandleMapping(10000);
    // A shifted origin shows that the offset is applied after scaling: 1000 / 10 + 100 = 200 and
    // 505 / 10 + 100 = 150.5.
    mapping.m_deviceOrigin = CMPoint(100, 100);
    const CMRect disc = DrawCurveHandle(drawing, mapping, CMPoint(1000, 0), CMPoint(0, 0), CMPoint(0, 505));
    // A zero handle: along the reference, tip at (1000, 505) -> (200, 150.5).
    EXPECT_EQ(drawing.calls[0], "line (200,100)-(200,150.5) colour 65280 dash 0 width 1");
    EXPECT_EQ(drawing.calls[1], "fillEllipse (188,138.5)(212,162.5) colour 65280");
    // The disc is drawn with fractions, 12 pixels to each side of the tip, but the returned
    // rectangle is whole: 138.5 becomes 139 and 162.5 becomes 163, so halves round up and the size
    // stays 24.
    EXPECT_EQ(disc, CMRect(188, 139, 212, 163));
}

TEST(CurveHandles, CurvedWallShowsEndHandlesAndAMiddleOneWhenTheEndsAreAlike)
{
    PlanFixture f;
    auto room = f.addRectangle(0, 0, 4000, 3000);
    auto wall = room->m_walls[0];
    const CQVRMapping mapping = HandleMapping(10000);

    RecordingDrawing straight;
    wall->m_DrawCurveHandles(mapping, straight);
    EXPECT_TRUE(straight.calls.empty());

    wall->m_MakeCurved(f.plan->m_mapping, f.plan.get());
    ASSERT_TRUE(wall->m_IsCurved());
    RecordingDrawing neutral;
    wall->m_DrawCurveHandles(mapping, neutral);
    const auto handles = HandleColours(neutral);
    // The order is start, end, middle, and the indexes below rely on it.
    ASSERT_EQ(handles.size(), 3u);
    EXPECT_EQ(handles[0], (std::pair<int, int>{kHandleGreen, kHandleGreen}));
    EXPECT_EQ(handles[1], (std::pair<int, int>{kHandleGreen, kHandleGreen}));
    // The middle handle points across the chord, along its reference.
    EXPECT_EQ(handles[2].first, kHandleGreen);

    // A start control half as long again: the ends differ, no middle handle,
    // and the start's disc shows its length is off.
    wall->m_curve->m_control1 = CurveControl(0.0, 1.5);
    RecordingDrawing longer;
    wall->m_DrawCurveHandles(mapping, longer);
    const auto colours = HandleColours(longer);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0], (std::pair<int, int>{kHandleGreen, kHandleRed}));
    EXPECT_EQ(colours[1], (std::pair<int, int>{kHandleGreen, kHandleGreen}));
}
