/*
 * Checks the colours, geometry, drawing and shortening of text labels against fixed numbers.
 * Labels are built with a FixedWidthMeasurer, so text sizes follow from the byte count and the
 * expected boxes can be worked out by hand. A finished label then goes with its colours to
 * DrawTextLabel, which paints on a RecordingDrawing that keeps the calls as strings, compared in
 * order. The shortening test calls the measurer directly and needs no label.
 */
#include <gtest/gtest.h>

#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/TextLabel.h"
#include "tests/support/FixedWidthMeasurer.h"
#include "tests/support/RecordingDrawing.h"

using namespace Tarvex;
using tarvex_test::FixedWidthMeasurer;
using tarvex_test::RecordingDrawing;

namespace {

TEST(LabelColours, EachStyleHasItsScheme)
{
    struct Case {
        int style;
        int fill, border, text, alpha;
    };
    // Styles 7 and -1 give the same colours as style 4. Only 5 and 6 have an alpha below 255,
    // which decides in DrawTextLabel whether a label gets an outline.
    const Case cases[] = {
        {0, 0x000080, 0x000000, 0xFFFFFF, 255},  {1, 0x800000, 0x000000, 0xFFFFFF, 255},
        {2, 0x008000, 0x000000, 0xFFFFFF, 255},  {3, 0x808080, 0x404040, 0xFFFFFF, 255},
        {4, 0xFFFFFF, 0x808080, 0x808080, 255},  {5, 0xAD5129, 0x010000, 0xFFFFFF, 100},
        {6, 0x0000FF, 0x010000, 0xFFFFFF, 150},  {7, 0xFFFFFF, 0x808080, 0x808080, 255},
        {-1, 0xFFFFFF, 0x808080, 0x808080, 255},
    };
    for (const auto& c : cases) {
        const LabelColours k = GetLabelColours(c.style);
        EXPECT_EQ(k.fill, c.fill) << c.style;
        EXPECT_EQ(k.border, c.border) << c.style;
        EXPECT_EQ(k.text, c.text) << c.style;
        EXPECT_EQ(k.alpha, c.alpha) << c.style;
    }
}

TEST(TextLabel, ASizeBelowTheSmallestFloatStepTakesTheDefault)
{
    FixedWidthMeasurer measurer(10, 15);
    for (double size : {0.0, 1e-9})
        EXPECT_EQ(MakeTextLabel(measurer, 14, "x", CMRect(0, 0, 10, 10), false, size).fontSize, 14.0);
    // A tiny but usable size is kept: the fallback to the default applies to 0 and 1e-9, not to
    // 0.001.
    EXPECT_EQ(MakeTextLabel(measurer, 14, "x", CMRect(0, 0, 10, 10), false, 0.001).fontSize, 0.001);
    EXPECT_EQ(MakeTwoLineLabel(measurer, 11, "1", "a", CMRect(0, 0, 10, 10), 0.0).fontSize, 11.0);
    EXPECT_EQ(measurer.lastFont, "Tahoma");
}

TEST(TextLabel, OneTextIsCentredInTheRectangle)
{
    FixedWidthMeasurer measurer(10, 15);
    // The centre of a width of 101 is 50, not 50.5. Half of 15 becomes 7, so the box runs from 25
    // - 7 = 18 to 25 + 7 = 32 and is 14 high, one less than the text.
    const TextLabel label = MakeTextLabel(measurer, 14, "abcd", CMRect(0, 0, 101, 50), true, 12);
    EXPECT_EQ(label.frame, CMRect(0, 0, 101, 50));
    // Centre (50, 25); 40 x 15 with its halves truncated.
    EXPECT_EQ(label.textBox, CMRect(30, 18, 70, 32));
    EXPECT_TRUE(label.secondText.empty());
    EXPECT_EQ(label.secondTextBox, CMRect());
}

TEST(TextLabel, AWideCaptionWidensTheFrameAndStandsUnderTheValue)
{
    FixedWidthMeasurer measurer(10, 15);
    // Caption 100 wide, rectangle 60 wide: 44 more on each side.
    const TextLabel label = MakeTwoLineLabel(measurer, 14, "3.20m", "0123456789", CMRect(100, 100, 160, 140), 14);
    EXPECT_EQ(label.frame, CMRect(56, 91, 204, 149));
    EXPECT_EQ(label.frame.m_Width(), 148);
    // Centre (130, 120); an odd value height of 15 puts its top at cy - 14
    // and the caption's top at cy + 1.
    EXPECT_EQ(label.textBox, CMRect(105, 106, 155, 127));
    EXPECT_EQ(label.secondTextBox, CMRect(80, 121, 180, 136));

    // The caption is 20 wide and fits into 60, so the frame keeps its width. The height still
    // grows by 9 at both ends: 0 becomes -9 and 20 becomes 29.
    const TextLabel narrow = MakeTwoLineLabel(measurer, 14, "1", "ab", CMRect(0, 0, 60, 20), 14);
    EXPECT_EQ(narrow.frame, CMRect(0, -9, 60, 29));
}

TEST(TextLabel, OpaqueLabelsAreOutlinedTranslucentOnesOnlyFilled)
{
    FixedWidthMeasurer measurer(10, 16);
    const TextLabel label = MakeTwoLineLabel(measurer, 14, "2.40m", "Wall", CMRect(0, 0, 100, 40), 12);
    for (int style : {4, 7}) {
        RecordingDrawing surface;
        EXPECT_EQ(DrawTextLabel(surface, 14, true, label, GetLabelColours(style)), label.frame);
        ASSERT_EQ(surface.calls.size(), 4u);
        EXPECT_EQ(surface.calls[0], "fillRectangle colour 16777215 (0,-10)(100,50) opacity 1");
        EXPECT_EQ(surface.calls[1], "drawRectangle colour 8421504 (0,-10)(100,50) dash 0 width 1");
        EXPECT_EQ(surface.calls[2], "text 2.40m at (50,16) size 12 font 0 bold 1 centred 1 colour 8421504");
        EXPECT_EQ(surface.calls[3], "text Wall at (50,28) size 14 font 0 bold 0 centred 1 colour 8421504 underlined");
    }
    // Alpha 150 gives the opacity 150 / 255 = 0.588235. Without a caption there is no second text,
    // so the fill and one text call are left.
    RecordingDrawing surface;
    DrawTextLabel(surface, 14, false, MakeTextLabel(measurer, 14, "x", CMRect(0, 0, 10, 10), false, 0),
                  GetLabelColours(6));
    ASSERT_EQ(surface.calls.size(), 2u);
    EXPECT_EQ(surface.calls[0], "fillRectangle colour 255 (0,0)(10,10) opacity 0.588235");
    EXPECT_EQ(surface.m_Count("drawRectangle"), 0);
}

// Each byte is 10 wide, the ellipsis too: the measurer makes the widths
// easy to follow.
TEST(FitTextToWidth, TextsOfThreeCharactersOrFewerAreNeverShortened)
{
    struct Case {
        const char* text;
        int width;
        const char* expected;
    };
    // "Flur" is 40 wide. At 35 even "Flu." needs 40, so one more character goes and "Fl." fits
    // with 30; at 40 the full text fits exactly.
    const Case cases[] = {
        {"Bad", 5, "Bad"},
        // Three characters in four or five bytes, where "B." or "\xC3\x96."
        // would fit.
        {"B\xC3\xA4r", 30, "B\xC3\xA4r"},
        {"\xC3\x96l\xC3\xB6", 30, "\xC3\x96l\xC3\xB6"},
        {"Flur", 35, "Fl."},
        {"Flur", 40, "Flur"},
        // Not even one character with the ellipsis fits: unchanged.
        {"K\xC3\xBC"
         "che",
         15,
         "K\xC3\xBC"
         "che"},
        {"K\xC3\xBC"
         "che",
         40, "K\xC3\xBC."},
    };
    FixedWidthMeasurer measurer(10, 10);
    for (const auto& c : cases)
        EXPECT_EQ(measurer.m_FitTextToWidth(c.text, "Arial", 14, false, ".", c.width), c.expected) << c.text;
}

} // namespace
