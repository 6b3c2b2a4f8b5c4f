/*
 * Checks the exact drawing calls made for two kinds of scale: a ruler along a line, and a length
 * scale centred on a current value. A recording surface turns each call into a line of text, and
 * the tests compare those strings, their number and in places their order. The surface also
 * supplies the unit setting, where 0 selects feet.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "drawing/CQVRMapping.h"
#include "drawing/MeasuringRuler.h"
#include "tests/support/RecordingDrawing.h"

using namespace Tarvex;
using tarvex_test::RecordingDrawing;

namespace {

// Colours hold red in the lowest byte, so 0x0000AA is a dark red.
constexpr int kGrey = 0x666666;
constexpr int kRed = 0x0000AA;
constexpr int kGreen = 0x00C000;

// Rebuilds the recording surface's wording for a line, so the two must change together. Colours
// are compared as decimal numbers.
std::string Line(int x1, int y1, int x2, int y2, int colour, int width)
{
    return "line (" + std::to_string(x1) + "," + std::to_string(y1) + ")-(" + std::to_string(x2) + ","
        + std::to_string(y2) + ") colour " + std::to_string(colour) + " dash 0 width " + std::to_string(width);
}

// The texts drawn, in order.
std::vector<std::string> Texts(const RecordingDrawing& surface)
{
    // Takes what lies between the leading "text ", five characters, and the first " at ". A label
    // containing " at " itself would be cut short.
    std::vector<std::string> texts;
    for (const auto& call : surface.calls)
        if (call.rfind("text ", 0) == 0)
            texts.push_back(call.substr(5, call.find(" at ") - 5));
    return texts;
}

TEST(MeasuringRuler, MetricTicksAndLabels)
{
    CQVRMapping mapping; // one pixel per plan unit
    RecordingDrawing shorter;
    DrawMeasuringRuler(shorter, mapping, CMLine(0, 0, 999, 0), "", std::nullopt);
    // The line stops one unit short of a metre, so there is no whole tick and no label. The only
    // mark is at 750; 250 and 500 get none.
    EXPECT_EQ(shorter.calls, (std::vector<std::string>{Line(0, 0, 999, 0, kGrey, 1), Line(750, 0, 750, -4, kGrey, 1)}));

    RecordingDrawing metre;
    DrawMeasuringRuler(metre, mapping, CMLine(0, 0, 1000, 0), "", std::nullopt);
    // The baseline, the metre tick, its label, then the quarter tick before it. The label's place
    // is 1000 - 5 / 2 = 998 across and -12 - 4 - 10 = -26 up.
    ASSERT_EQ(metre.calls.size(), 4u);
    EXPECT_EQ(metre.calls[1], Line(1000, 0, 1000, -12, kGrey, 1));
    // The label stands 4 pixels beyond the tick, centred across it (halves
    // truncated); the recording measurer makes "1.00m" 5 wide and 10 high.
    EXPECT_EQ(metre.calls[2], "text 1.00m at (998,-26) size 10 font 0 bold 0 centred 0 colour 8421504");
    EXPECT_EQ(metre.calls[3], Line(750, 0, 750, -4, kGrey, 1));
}

TEST(MeasuringRuler, FeetTicksAndLabels)
{
    CQVRMapping mapping;
    RecordingDrawing surface;
    surface.m_units = 0;
    DrawMeasuringRuler(surface, mapping, CMLine(0, 0, 914, 0), "", std::nullopt);
    std::vector<std::string> expected{Line(0, 0, 914, 0, kGrey, 1)};
    std::vector<std::string> lines;
    for (const auto& call : surface.calls)
        if (call.rfind("line ", 0) == 0)
            lines.push_back(call);
    // Lines come as whole feet, then halves, then quarters, with tick lengths 12, 8 and 4.
    // Positions are cut to whole pixels, not rounded: 304.8 becomes 304, and 914.4 becomes 914,
    // still on the ruler. The first foot has no half tick and no quarter tick at 76.
    for (int x : {304, 609, 914})
        expected.push_back(Line(x, 0, x, -12, kGrey, 1));
    for (int x : {457, 762})
        expected.push_back(Line(x, 0, x, -8, kGrey, 1));
    for (int x : {228, 381, 533, 685, 838})
        expected.push_back(Line(x, 0, x, -4, kGrey, 1));
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(Texts(surface), (std::vector<std::string>{"1'", "2'", "3'"}));
}

TEST(MeasuringRuler, AMatchingHalfTickIsEmphasisedAndSoIsThePointLine)
{
    CQVRMapping mapping;
    RecordingDrawing surface;
    DrawMeasuringRuler(surface, mapping, CMLine(0, 0, 2000, 0), "1.50m", CMPoint(1200, 300));
    // The given text equals the value of the half tick at 1500, so that tick turns red and 2 wide,
    // although half ticks carry no label. The line from the point to the ruler takes the same
    // emphasis and is drawn last.
    EXPECT_EQ(surface.m_Count(Line(1500, 0, 1500, -8, kRed, 2)), 1);
    EXPECT_EQ(surface.calls.back(), Line(1200, 300, 1200, 0, kRed, 2));
    EXPECT_EQ(Texts(surface), (std::vector<std::string>{"1.00m", "2.00m"}));

    RecordingDrawing plain;
    DrawMeasuringRuler(plain, mapping, CMLine(0, 0, 2000, 0), "1.60m", CMPoint(1200, 300));
    // No tick stands for 1.60m, so the point line keeps its ordinary colour and width.
    EXPECT_EQ(plain.calls.back(), Line(1200, 300, 1200, 0, 0x666600, 1));
}

TEST(MeasuringRuler, AReversedRulerHasItsTicksOnTheOtherSide)
{
    CQVRMapping mapping;
    RecordingDrawing surface;
    DrawMeasuringRuler(surface, mapping, CMLine(1000, 0, -1000, 0), "", std::nullopt);
    // The ruler starts at x = 1000 and runs left, so one metre along is x = 0 and the ticks point
    // to +y.
    EXPECT_EQ(surface.calls[1], Line(0, 0, 0, 12, kGrey, 1));
    EXPECT_EQ(surface.calls[3], Line(250, 0, 250, 4, kGrey, 1));
}

TEST(LengthScale, MetricScaleWithTheCurrentValueInTheMiddle)
{
    RecordingDrawing surface;
    DrawLengthScale(surface, CRealPoint(0, 0), CRealPoint(1, 0), 10, 20, 4750, CRealPoint(0, 12), 5000);
    EXPECT_EQ(surface.calls[0], Line(0, 0, 1000, 0, kGrey, 1));
    // One baseline, 11 long ticks and 50 short ones. The scale spans 50 steps of 20 pixels, with a
    // long tick and label every five steps, that is every 50 units or 100 pixels.
    EXPECT_EQ(surface.m_Count("line "), 1 + 11 + 50);
    EXPECT_EQ(Texts(surface),
              (std::vector<std::string>{"4.75m", "4.80m", "4.85m", "4.90m", "4.95m", "5.00m", "5.05m", "5.10m", "5.15m",
                                        "5.20m", "5.25m"}));
    // The current value lies (5000 - 4750) / 10 = 25 steps along, at 25 * 20 = 500 pixels. Both
    // the long and the short tick there are green.
    EXPECT_EQ(surface.m_Count(Line(500, 0, 500, 12, kGreen, 2)), 1);
    EXPECT_EQ(surface.m_Count(Line(500, 0, 500, 4, kGreen, 2)), 1);
    EXPECT_EQ(surface.m_Count(Line(100, 0, 100, 12, kGrey, 1)), 1);
    EXPECT_EQ(surface.m_Count(Line(20, 0, 20, 4, kGrey, 1)), 1);
    EXPECT_EQ(surface.m_Count(Line(1000, 0, 1000, 4, kGrey, 1)), 1);
    // Labels are centred beyond the tick: 12 + half the text height + 4.
    EXPECT_EQ(surface.m_Count("text 5.00m at (500,21) "), 1);
}

TEST(LengthScale, FeetKeepTheMetricTicksAndWriteFeetAndInches)
{
    RecordingDrawing surface;
    surface.m_units = 0;
    // The direction has length 2, yet the baseline is still 1000 pixels long, so only its angle
    // matters.
    DrawLengthScale(surface, CRealPoint(0, 0), CRealPoint(0, -2), 10, 20, 4750, CRealPoint(12, 0), 5000);
    EXPECT_EQ(surface.calls[0], Line(0, 0, 0, -1000, kGrey, 1));
    EXPECT_EQ(surface.m_Count("line "), 1 + 11 + 50);
    const auto texts = Texts(surface);
    ASSERT_EQ(texts.size(), 11u);
    // 4750 / 25.4 is about 187 inches, or 15 feet 7; 5000 gives about 196.9, rounded to 197, or 16
    // feet 5.
    EXPECT_EQ(texts.front(), "15'7\"");
    EXPECT_EQ(texts[5], "16'5\"");
    EXPECT_EQ(surface.m_Count(Line(0, -500, 12, -500, kGreen, 2)), 1);
}

TEST(LengthScale, AStepOfNoLengthDrawsNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double step, pixelsPerStep, firstValue;
    };
    // 1e307 is finite, but 50 steps of it exceed the range of a double, so the total length has to
    // be checked as well as the single step.
    for (const auto& c : {Case{10, 0, 0}, Case{10, -20, 0}, Case{10, nan, 0}, Case{10, inf, 0}, Case{10, 1e307, 0},
                          Case{nan, 20, 0}, Case{10, 20, inf}}) {
        RecordingDrawing surface;
        DrawLengthScale(surface, CRealPoint(0, 0), CRealPoint(1, 0), c.step, c.pixelsPerStep, c.firstValue,
                        CRealPoint(0, 12), 0);
        EXPECT_TRUE(surface.calls.empty()) << c.step << " " << c.pixelsPerStep << " " << c.firstValue;
    }
    // Values beyond the int range are shown, not converted blindly.
    RecordingDrawing huge;
    // Only the step value is huge here; the pixel length is still 50 * 20 = 1000, so the full set
    // of lines is expected.
    DrawLengthScale(huge, CRealPoint(0, 0), CRealPoint(1, 0), 1e300, 20, 0, CRealPoint(0, 12), 0);
    EXPECT_EQ(huge.m_Count("line "), 1 + 11 + 50);
}

} // namespace
