// Text measuring, line splitting, text drawing and the typeface cache on Linux.
// Widths depend on the installed fonts, so positions are pinned only through
// the fixed-width measurer or against the measurer's own results.

#include <gtest/gtest.h>

#include <map>
#include <numbers>
#include <string>

#include "GtkTestSupport.h"
#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "Platforms/Gtk/TypefaceCache.h"

#include <pango/pango.h>

using namespace GtkTest;

namespace {

// Drops the widths, which depend on the fonts, so that a whole split can be compared with a list
// of expected strings.
std::vector<std::string> Texts(const std::vector<CQVRDrawTextMeasurer::Line>& lines)
{
    std::vector<std::string> texts;
    for (const auto& line : lines)
        texts.push_back(line.text);
    return texts;
}

// Font id 1 is the one the surface names "Arial", so drawings in this style can be compared with
// measurements made for "Arial" at the same size. Fields not set here keep the defaults of
// TextStyle.
TextStyle Style(double size, int colour = Black, int fontId = 1)
{
    TextStyle style;
    style.m_fontId = fontId;
    style.m_size = size;
    style.m_colour = static_cast<uint32_t>(colour);
    return style;
}

// Bounding box of the pixels that are not white.
struct Ink {
    // The box starts inside out: left and top far beyond any pixel, right and bottom before the
    // first. The first pixel found therefore sets all four edges through min and max. The edges
    // are inclusive.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
    // The right edge is inclusive, so 1 is added to reach its far side: pixels 10 to 19 give (10 +
    // 19 + 1) / 2 = 15. For an empty box the result is a huge number without meaning, so check
    // empty() first where that can happen.
    double centreX() const { return (left + right + 1) / 2.0; }
    double centreY() const { return (top + bottom + 1) / 2.0; }
};

// Compares exactly, so a faint antialiased edge pixel counts as ink too. The surface must have
// been cleared to the background colour before drawing.
Ink FindInk(const DrawingEditorGtk& s, uint32_t background = 0xFFFFFF)
{
    Ink ink;
    for (int y = 0; y < s.m_GetHeight(); ++y)
        for (int x = 0; x < s.m_GetWidth(); ++x)
            if (s.m_GetPixelColour(x, y) != background) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

} // namespace

// --- measuring ------------------------------------------------------------------

TEST(TextMeasurerGtk, MeasuresWholePixelsThatGrowWithTextAndSize)
{
    CQVRDrawTextMeasurerGtk measurer;
    const auto small = measurer.m_MeasureText("Kitchen", "Arial", 10, false, false, false);
    const auto large = measurer.m_MeasureText("Kitchen", "Arial", 20, false, false, false);
    const auto longer = measurer.m_MeasureText("Kitchen and dining", "Arial", 10, false, false, false);
    // The limits are loose because the installed fonts decide the exact widths and heights.
    EXPECT_GT(small.width, 20);
    EXPECT_GT(small.height, 8);
    // Twice the size should give about twice the extent; asking for more than one and a half times
    // leaves room for hinting and rounding to whole pixels.
    EXPECT_GT(large.width, small.width * 3 / 2);
    EXPECT_GT(large.height, small.height * 3 / 2);
    EXPECT_GT(longer.width, small.width);
    EXPECT_EQ(measurer.m_MeasureText("", "Arial", 10, false, false, false).width, 0);
    EXPECT_EQ(measurer.m_dpiY, 96);
}

TEST(TextMeasurerGtk, SquareMetresAndUmlautsAreMeasuredAsCharacters)
{
    CQVRDrawTextMeasurerGtk measurer;
    // The bytes C2 B2 are the UTF-8 form of one character, the superscript two, which must add to
    // the width.
    const auto area = measurer.m_MeasureText("12.5 m\xC2\xB2", "Arial", 12, false, false, false);
    const auto plain = measurer.m_MeasureText("12.5 m", "Arial", 12, false, false, false);
    EXPECT_GT(area.width, plain.width);
    // Bytes that are not UTF-8 are shown, not refused.
    const auto broken = measurer.m_MeasureText("K\xFF\xFE"
                                               "che",
                                               "Arial", 12, false, false, false);
    // The literal above is in two pieces because a hex escape takes in every hex digit that
    // follows: written in one, the c of "che" would become part of \xFE.
    EXPECT_GT(broken.width, 0);
}

TEST(TextMeasurerGtk, WrappedTextIsTallerAndNoWiderThanTheWidth)
{
    CQVRDrawTextMeasurerGtk measurer;
    const std::string text = "The quick brown fox jumps over the lazy dog";
    const auto line = measurer.m_MeasureText(text, "Arial", 12, false, false, false);
    const auto wrapped = measurer.m_MeasureTextInWidth(text, "Arial", 12, false, false, false, 100.0f);
    EXPECT_LE(wrapped.width, 100);
    // More than twice the height of one line means that the text was broken more than once, not
    // just into two lines.
    EXPECT_GT(wrapped.height, line.height * 2);
}

TEST(TextMeasurerGtk, SplitsAtLineEndsKeepingBlankLines)
{
    CQVRDrawTextMeasurerGtk measurer;
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // The width of 1000 is far more than these texts need, so only line ends split them. A
    // carriage return with its line feed counts as one end, an end after the last line adds no
    // blank line, and an empty text gives no lines at all.
    const Case cases[] = {
        {"one\r\ntwo", {"one", "two"}},
        {"one\n\ntwo", {"one", "", "two"}},
        {"one\r\n\r\ntwo", {"one", "", "two"}},
        {"one\n", {"one"}},
        {"", {}},
        {"single", {"single"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(measurer.m_SplitTextToLines(c.text, "Arial", 12, false, false, false, 1000.0f)), c.lines)
            << c.text;
}

TEST(TextMeasurerGtk, BreaksBetweenWordsAndGivesEachLineItsWidth)
{
    CQVRDrawTextMeasurerGtk measurer;
    const float twoWords
        = static_cast<float>(measurer.m_MeasureText("alpha beta", "Arial", 12, false, false, false).width);
    const float threeWords
        = static_cast<float>(measurer.m_MeasureText("alpha beta gamma", "Arial", 12, false, false, false).width);
    // Halfway between the two widths, two words fit and three do not, whatever the font. With
    // widths of 60 and 100, for example, the maximum would be 80.
    const float maximum = (twoWords + threeWords) / 2;
    const auto lines = measurer.m_SplitTextToLines("alpha beta gamma", "Arial", 12, false, false, false, maximum);
    ASSERT_EQ(Texts(lines), (std::vector<std::string>{"alpha beta", "gamma"}));
    // Compared with the text measured without the space at the break, so that space must not be
    // counted in the width of the line.
    EXPECT_NEAR(lines[0].width, twoWords, 1.0);
    EXPECT_NEAR(lines[1].width, measurer.m_MeasureText("gamma", "Arial", 12, false, false, false).width, 1.0);
}

TEST(TextMeasurerGtk, WordWiderThanTheLineGetsALineOfItsOwn)
{
    CQVRDrawTextMeasurerGtk measurer;
    // The first word alone is too wide: it is not lost and the rest goes on.
    auto lines
        = measurer.m_SplitTextToLines("Extraordinarily long words here", "Arial", 12, false, false, false, 30.0f);
    // A word too wide for the line is neither split nor preceded by an empty line, and at 30
    // pixels no two of these words share a line.
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"Extraordinarily", "long", "words", "here"}));
    const float wide
        = static_cast<float>(measurer.m_MeasureText("Extraordinarily", "Arial", 12, false, false, false).width);
    EXPECT_GT(lines[0].width, 30.0f);
    EXPECT_NEAR(lines[0].width, wide, 1.0);
    // The last word alone wider than the maximum keeps its own width.
    lines = measurer.m_SplitTextToLines("a Extraordinarily", "Arial", 12, false, false, false, 30.0f);
    // Here the wide word comes last, so no later word follows to close its line; it must still be
    // given out, with its full width.
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"a", "Extraordinarily"}));
    EXPECT_NEAR(lines[1].width, wide, 1.0);
    // A single word wider than the line.
    lines = measurer.m_SplitTextToLines("Extraordinarily", "Arial", 12, false, false, false, 5.0f);
    // Even at 5 pixels the result is one line, without an empty one before it.
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"Extraordinarily"}));
}

// --- drawing ---------------------------------------------------------------------

class TextDrawingTest : public ::testing::Test {
protected:
    // White is what FindInk takes as background. Each test gets a surface of its own, but a second
    // drawing within a test needs another clear, or the ink of both would be measured together.
    TextDrawingTest() : m_surface(NeutralMapping(), 300, 200) { m_surface.m_Clear(White); }
    DrawingEditorGtk m_surface;
};

TEST_F(TextDrawingTest, SingleLineTopLeftStartsAtThePoint)
{
    m_surface.m_DrawTextAtPoint(CRealPoint(50, 40), "Hall", Style(20), 0);
    const Ink ink = FindInk(m_surface);
    ASSERT_FALSE(ink.empty());
    // The ink may start a few pixels in from the point: glyphs have a side bearing, and capitals
    // begin below the top of the line's ascent.
    EXPECT_GE(ink.left, 50);
    EXPECT_LE(ink.left, 54);
    EXPECT_GE(ink.top, 40);
    EXPECT_LE(ink.top, 48);
    EXPECT_LE(ink.bottom, 40 + 24);
    KeepArtefact(m_surface, "text-top-left");
}

TEST_F(TextDrawingTest, CentredSingleLineIsCentredOnItsInk)
{
    // Alignment 1 centres the text on the point in both directions. A row of equal, symmetrical
    // letters makes the middle of the ink a fair measure of the middle of the text.
    m_surface.m_DrawTextAtPoint(CRealPoint(150, 100), "HHHH", Style(30), 1);
    const Ink ink = FindInk(m_surface);
    ASSERT_FALSE(ink.empty());
    EXPECT_NEAR(ink.centreX(), 150, 1.5);
    // Capitals sit above the middle of ascent and descent.
    EXPECT_LT(ink.top, 100);
    EXPECT_GT(ink.bottom, 95);
    // The vertical tolerance is wide because the line with its ascent and descent is centred, not
    // the ink of the capitals.
    EXPECT_NEAR(ink.centreY(), 100, 8);
}

TEST_F(TextDrawingTest, TextKeepsItsColourAndUnderline)
{
    TextStyle style = Style(30, Red);
    m_surface.m_DrawTextAtPoint(CRealPoint(20, 20), "TI", style, 0);
    const Ink plain = FindInk(m_surface);
    // One pixel in exactly the text colour is enough. Antialiased edges are mixed with white, but
    // the thick strokes at size 30 have fully covered pixels inside.
    bool red = false;
    for (int y = plain.top; y <= plain.bottom; ++y)
        for (int x = plain.left; x <= plain.right; ++x)
            red = red || m_surface.m_GetPixelColour(x, y) == static_cast<uint32_t>(Red);
    EXPECT_TRUE(red);

    // The first text must go, or its ink would be measured too. "TI" has no descenders, so only
    // the underline can move the bottom edge down.
    m_surface.m_Clear(White);
    style.m_underline = 1;
    m_surface.m_DrawTextAtPoint(CRealPoint(20, 20), "TI", style, 0);
    const Ink underlined = FindInk(m_surface);
    EXPECT_GT(underlined.bottom, plain.bottom);
}

TEST_F(TextDrawingTest, LabelIsCentredAndItsBoxDrawnOnlyWithOpacity)
{
    const TextStyle style = Style(24);
    // The 0.0f is the opacity of the box: a box colour is given, yet no box may appear. The pixel
    // just above the corner of the ink would be blue if one did.
    m_surface.m_DrawTextSkia(nullptr, CRealPoint(150, 100), "Bed 1", style, 0.0, 0.0f, Blue);
    const Ink noBox = FindInk(m_surface);
    ASSERT_FALSE(noBox.empty());
    EXPECT_NEAR(noBox.centreX(), 150, 1.5);
    EXPECT_NE(m_surface.m_GetPixelColour(noBox.left, noBox.top - 1), static_cast<uint32_t>(Blue));

    m_surface.m_Clear(White);
    m_surface.m_DrawTextSkia(nullptr, CRealPoint(150, 100), "Bed 1", style, 0.0, 1.0f, Blue);
    const Ink withBox = FindInk(m_surface);
    // The box reaches 2 pixels beyond the ink on both sides.
    EXPECT_NEAR(withBox.left, noBox.left - 2, 1);
    EXPECT_NEAR(withBox.right, noBox.right + 2, 1);
    // One row below the top of the box lies in its margin above the letters, so the pixel is pure
    // box colour.
    EXPECT_EQ(m_surface.m_GetPixelColour(static_cast<int>(withBox.centreX()), withBox.top + 1),
              static_cast<uint32_t>(Blue));
    KeepArtefact(m_surface, "label-with-box");
}

TEST_F(TextDrawingTest, BlankLabelDrawsNeitherTextNorBox)
{
    // Full opacity makes a box certain to show if one were drawn. Both texts go onto the same
    // surface without a clear, since neither may leave a mark.
    for (const char* text : {"", "   "})
        m_surface.m_DrawTextSkia(nullptr, CRealPoint(150, 100), text, Style(24), 0.0, 1.0f, Blue);
    EXPECT_TRUE(FindInk(m_surface).empty());
}

TEST_F(TextDrawingTest, LabelTurnsWithTheAngle)
{
    // The angle is in radians. A quarter turn stands the long label upright, so its ink becomes
    // taller than wide while its middle stays on the point.
    m_surface.m_DrawTextSkia(nullptr, CRealPoint(150, 100), "Landing area", Style(24), std::numbers::pi / 2, 0.0f, 0);
    const Ink ink = FindInk(m_surface);
    ASSERT_FALSE(ink.empty());
    EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);
    EXPECT_NEAR(ink.centreY(), 100, 2);
}

TEST_F(TextDrawingTest, RotatedTextRestoresTheTransformItFound)
{
    // This test needs a scaled mapping, so it uses a surface of its own rather than the one of the
    // fixture.
    DrawingEditorGtk s(MakeMapping(0, 0, 0, 0, 0.5), 300, 200);
    s.m_Clear(White);
    s.m_SetScaleTransform();
    s.m_DrawRotatedText(nullptr, CRealPoint(300, 200), "Stairs", Style(30), std::numbers::pi / 2);
    const Ink turned = FindInk(s);
    ASSERT_FALSE(turned.empty());
    EXPECT_GT(turned.bottom - turned.top, turned.right - turned.left);
    // Centred near plan (300, 200), device (150, 100).
    EXPECT_NEAR(turned.centreY(), 100, 6);
    // The plan transform is still in force: plan (0, 0) - (40, 40) is
    // device (0, 0) - (20, 20).
    s.m_FillRectangle(CRealRect(0, 0, 40, 40), Black, 1.0f);
    EXPECT_EQ(s.m_GetPixelColour(15, 15), 0u);
    // Without the plan transform the square would reach to 40 pixels and this one would be black.
    EXPECT_EQ(s.m_GetPixelColour(25, 25), 0xFFFFFFu);
    KeepArtefact(s, "rotated-text");
}

TEST_F(TextDrawingTest, TextBackgroundFillsTheMeasuredBoxGrownByOne)
{
    const TextStyle style = Style(20);
    CQVRDrawTextMeasurerGtk measurer;
    // Measured with the family and size of the style, so this is the box that the fill should
    // cover.
    const auto size = measurer.m_MeasureText("Utility", "Arial", 20, false, false, false);
    m_surface.m_FillTextBackground(CRealPoint(50, 50), "Utility", style, 0, Green);
    // The box starts at 50 and grows by one on each side. Column 49 is therefore filled and 48 is
    // not, and on the right the first column sure to be clear is 50 + width + 1.
    EXPECT_EQ(m_surface.m_GetPixelColour(49, 49), static_cast<uint32_t>(Green));
    EXPECT_EQ(m_surface.m_GetPixelColour(50 + size.width - 1, 50 + size.height - 1), static_cast<uint32_t>(Green));
    EXPECT_EQ(m_surface.m_GetPixelColour(50 + size.width + 1, 50), 0xFFFFFFu);
    EXPECT_EQ(m_surface.m_GetPixelColour(48, 50), 0xFFFFFFu);

    m_surface.m_Clear(White);
    m_surface.m_FillTextBackground(CRealPoint(150, 100), "Utility", style, 1, Green);
    const Ink ink = FindInk(m_surface);
    EXPECT_NEAR(ink.centreX(), 150, 1.5);
    EXPECT_NEAR(ink.centreY(), 100, 1.5);
}

TEST_F(TextDrawingTest, ParagraphWrapsToTheRectangleAndRunsPastItsBottom)
{
    const std::string text = "Reception room with bay window to front and fireplace with hearth";
    // The rectangle is only 10 pixels high, less than one line of this size. Ink below 60 shows
    // that the height limits nothing, while the width of 100 still wraps the text.
    m_surface.m_DrawTextInRect(CRealRect(20, 20, 120, 30), text, Style(14), 0);
    const Ink ink = FindInk(m_surface);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 121);
    EXPECT_GT(ink.bottom, 60);

    m_surface.m_Clear(White);
    // With alignment 1 the text is centred across the rectangle, from 0 to 300, so about 150.
    m_surface.m_DrawTextInRect(CRealRect(0, 20, 300, 60), "Hall", Style(14), 1);
    EXPECT_NEAR(FindInk(m_surface).centreX(), 150, 2);
    KeepArtefact(m_surface, "paragraph");
}

TEST_F(TextDrawingTest, TextIsNotClipped)
{
    // The returned object is held until the end of the test, so it outlives both drawings. The
    // clip is a corner of 10 x 10 that neither text touches.
    auto clip = m_surface.m_ClipToRect(CMRect(0, 0, 10, 10));
    m_surface.m_DrawTextAtPoint(CRealPoint(100, 100), "Porch", Style(20), 1);
    m_surface.m_DrawRotatedText(nullptr, CRealPoint(100, 160), "Porch", Style(20), 0.0);
    // The two texts are centred at heights 100 and 160, so a bottom edge above 140 tells which of
    // them was drawn.
    const Ink ink = FindInk(m_surface);
    ASSERT_FALSE(ink.empty());
    // The single line shows; the rotated text, which is clipped, does not.
    EXPECT_LT(ink.bottom, 140);
}

// --- typeface cache ---------------------------------------------------------------

TEST(TypefaceCacheGtk, KeysAreFamilyThenWeightWidthAndSlant)
{
    EXPECT_EQ(MakeTypefaceKey("Tahoma", FontStyle{400, 5, 0}), "Tahoma|400,5,0");
    EXPECT_EQ(MakeTypefaceKey("Arial", FontStyle{700, 5, 1}), "Arial|700,5,1");
}

TEST(TypefaceCacheGtk, SameFamilyAndStyleGiveTheSameTypeface)
{
    // The cache gives out plain pointers and keeps the descriptions itself: the test frees none of
    // them, and equal pointers mean that an entry was reused.
    TypefaceCache cache;
    const PangoFontDescription* regular = cache.m_GetTypeface("Tahoma", FontStyle{400, 5, 0});
    const PangoFontDescription* again = cache.m_GetTypeface("Tahoma", FontStyle{400, 5, 0});
    const PangoFontDescription* bold = cache.m_GetTypeface("Tahoma", FontStyle{700, 5, 0});
    ASSERT_NE(regular, nullptr);
    EXPECT_EQ(regular, again);
    EXPECT_NE(regular, bold);
    // Three requests, two entries: the repeated regular style added none.
    EXPECT_EQ(cache.m_GetCount(), 2u);
    EXPECT_EQ(pango_font_description_get_weight(bold), PANGO_WEIGHT_BOLD);
    EXPECT_STREQ(pango_font_description_get_family(regular), "Tahoma");
    EXPECT_TRUE(cache.m_UseSubpixelText);
    // An empty family gives null and leaves no entry behind, as the unchanged count shows.
    EXPECT_EQ(cache.m_GetTypeface("", FontStyle{}), nullptr);
    EXPECT_EQ(cache.m_GetCount(), 2u);
}

// The cache remembers its last answer for runs of texts in one font; each
// request must still get the description of its own family and style,
// whichever field changed from the request before.
TEST(TypefaceCacheGtk, EachRequestGetsItsOwnFamilyAndStyleWhateverCameBefore)
{
    struct Request {
        const char* family;
        FontStyle style;
    };
    // Neighbouring requests differ at first in one field at a time: weight, then width, slant and
    // family. The empty family stands between two equal Arial requests, and the last two go back
    // to the regular style in each family.
    const Request requests[] = {
        {"Tahoma", {400, 5, 0}}, {"Tahoma", {400, 5, 0}}, {"Tahoma", {700, 5, 0}}, {"Tahoma", {700, 6, 0}},
        {"Tahoma", {700, 6, 1}}, {"Arial", {700, 6, 1}},  {"", {700, 6, 1}},      {"Arial", {700, 6, 1}},
        {"Tahoma", {400, 5, 0}}, {"Arial", {400, 5, 0}},
    };
    TypefaceCache cache;
    // Holds the first answer for each key, against which later answers for the same key are
    // compared.
    std::map<std::string, const PangoFontDescription*> first;
    for (const Request& request : requests) {
        const std::string key = MakeTypefaceKey(request.family, request.style);
        SCOPED_TRACE(key);
        const PangoFontDescription* description = cache.m_GetTypeface(request.family, request.style);
        if (std::string(request.family).empty()) {
            EXPECT_EQ(description, nullptr);
            continue;
        }
        ASSERT_NE(description, nullptr);
        EXPECT_STREQ(pango_font_description_get_family(description), request.family);
        EXPECT_EQ(pango_font_description_get_weight(description), request.style.weight);
        // Widths here count from 1 with 5 as normal, while Pango's stretch values count from 0
        // with 4 as normal. Width 5 thus becomes 4, and 6 becomes 5.
        EXPECT_EQ(pango_font_description_get_stretch(description), request.style.width - 1);
        EXPECT_EQ(pango_font_description_get_style(description),
                  request.style.slant != 0 ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        // emplace leaves an existing entry as it is and returns it, so a repeated request is
        // checked against the first pointer and not against itself.
        const auto known = first.emplace(key, description).first;
        EXPECT_EQ(description, known->second);
    }
    // Empty families never reach the map, so it holds the six distinct keys, and the cache must
    // have as many entries.
    EXPECT_EQ(cache.m_GetCount(), first.size());
}

TEST(TypefaceCacheGtk, SurfaceUsesTheCacheItIsGivenForTheStyleFonts)
{
    TypefaceCache cache;
    // The surface receives the address of the cache, which is declared first and so is destroyed
    // after the surface.
    DrawingEditorGtk surface(NeutralMapping(), 100, 50, nullptr, &cache);
    TextStyle style = Style(12, Black, 0);
    style.m_weight = 1;
    surface.m_DrawTextAtPoint(CRealPoint(0, 0), "W.C.", style, 0);
    style.m_weight = 0;
    style.m_italic = 1;
    surface.m_DrawTextSkia(nullptr, CRealPoint(50, 25), "W.C.", style, 0.0, 0.0f, 0);
    // One bold and one italic text, through two different drawing methods, add one entry each. The
    // count is taken before the lookup below, because a lookup can itself add an entry.
    EXPECT_EQ(cache.m_GetCount(), 2u);
    EXPECT_NE(cache.m_GetTypeface("Tahoma", FontStyle{700, 5, 0}), nullptr);
    EXPECT_EQ(surface.m_GetFontName(1), "Arial");
    EXPECT_EQ(surface.m_GetFontName(3), "Courier New");
}

TEST(TextUnderTransform, LinesAndLabelsLandInTheSamePlaceAtEveryScale)
{
    // The same text, as high on the screen at every scale, at the same
    // device point: the ink must not move with the scale.
    struct Box {
        int left, top, right, bottom;
        bool operator==(const Box&) const = default;
    };
    auto draw = [](double scale, bool label) {
        DrawingEditorGtk s(MakeMapping(0, 0, 0, 0, scale), 200, 120);
        s.m_Clear(White);
        s.m_SetScaleTransform();
        // Size and position are divided by the scale so that the transform cancels out: at 0.5 a
        // size of 48 at (200, 120) lands on the device as 24 at (100, 60).
        const TextStyle style = Style(24 / scale);
        if (label)
            s.m_DrawTextSkia(nullptr, CRealPoint(100 / scale, 60 / scale), "HALL", style, 0.0, 0.0f, 0);
        else
            s.m_DrawTextAtPoint(CRealPoint(100 / scale, 60 / scale), "HALL", style, 1);
        const Ink ink = FindInk(s);
        return Box{ink.left, ink.top, ink.right, ink.bottom};
    };
    // Labels and lines go through different drawing methods, so each is compared with its own
    // reference at scale 1.
    for (bool label : {false, true}) {
        const Box reference = draw(1.0, label);
        // With no ink at all, right would be -1 and left huge, so this also makes sure that
        // something was drawn.
        ASSERT_GT(reference.right, reference.left);
        // The scales lie on both sides of 1. At 0.06 the style asks for a size of 400, which must
        // still come out like 24 on the device.
        for (double scale : {0.5, 0.06, 2.0}) {
            const Box box = draw(scale, label);
            EXPECT_NEAR(box.top, reference.top, 1) << scale << " " << label;
            EXPECT_NEAR(box.bottom, reference.bottom, 1) << scale << " " << label;
            EXPECT_NEAR(box.left, reference.left, 1) << scale << " " << label;
            EXPECT_NEAR(box.right, reference.right, 1) << scale << " " << label;
        }
    }
}

// The surface keeps the layouts of texts it drew and reuses them for the
// next text alike: whatever came before, a text draws the pixels a fresh
// surface draws for it alone, also after the transform changed and back.
TEST(TextDrawingKept, EachTextDrawsAsAFreshSurfaceDrawsIt)
{
    struct Step {
        const char* text;
        CRealRect rect;
        int alignment;
        bool scaled;
        int weight;
        double size = 16;
        int fontId = 1;
        bool italic = false;
    };
    // Rectangles without width, as the wall size labels give, and one text
    // centred in a width; then texts alike but for one thing each (the
    // size, the font, the slant, a character, the length), and texts longer
    // than a string keeps in itself.
    const Step steps[] = {
        {"3.00m", CRealRect(20, 20, 20, 20), 0, false, 0},
        {"4.25m", CRealRect(20, 20, 20, 20), 0, false, 0},
        {"3.00m", CRealRect(20, 20, 20, 20), 0, false, 0},
        {"3.00m", CRealRect(40, 60, 40, 60), 0, false, 0},
        {"3.00m", CRealRect(20, 20, 20, 20), 0, true, 0},
        {"3.00m", CRealRect(20, 20, 20, 20), 0, false, 0},
        {"3.00m", CRealRect(20, 20, 20, 20), 0, false, 1},
        {"3.00m", CRealRect(20, 20, 220, 20), 1, false, 0},
        {"3.00m", CRealRect(20, 20, 20, 20), 0, true, 0},
        {"3.00m", CRealRect(20, 20, 20, 20), 0, false, 0, 22},
        {"3.00m", CRealRect(20, 20, 20, 20), 0, false, 0, 16, 3},
        {"3.00m", CRealRect(20, 20, 20, 20), 0, false, 0, 16, 1, true},
        {"3.00m", CRealRect(20, 20, 20, 20), 0, false, 0},
        {"3.08m", CRealRect(20, 20, 20, 20), 0, false, 0},
        {"3.00", CRealRect(20, 20, 20, 20), 0, false, 0},
        {"Wall 3.00m x 2.40m high", CRealRect(10, 20, 10, 20), 0, false, 0},
        {"Wall 3.00m x 2.40m wide", CRealRect(10, 20, 10, 20), 0, false, 0},
        {"Wall 3.00m x 2.40m high", CRealRect(10, 20, 10, 20), 0, false, 0},
    };
    // In scaled steps the plan point (20, 20) lands at 10 + 20 * 2.5 = 60 each way; in the others
    // it stays at 20.
    const CQVRMapping mapping = MakeMapping(10, 10, 0, 0, 2.5);
    const auto draw = [&mapping](DrawingEditorGtk& surface, const Step& step) {
        surface.m_Clear(White);
        // Both surfaces are built with the neutral mapping, so this one has to be set before the
        // scale transform is taken from it.
        surface.m_SetMapping(mapping);
        if (step.scaled)
            surface.m_SetScaleTransform();
        else
            surface.m_ResetTransform();
        TextStyle style = Style(step.size, Black, step.fontId);
        style.m_weight = step.weight;
        style.m_italic = step.italic ? 1 : 0;
        surface.m_DrawTextInRect(step.rect, step.text, style, step.alignment);
        // Leaves the surface without a transform, so that each step starts its clear from the same
        // state.
        surface.m_ResetTransform();
    };
    // This surface lives through all the steps and gathers whatever it keeps of earlier texts; the
    // fresh one is made anew for each step.
    DrawingEditorGtk kept(NeutralMapping(), 300, 120);
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        draw(kept, step);
        DrawingEditorGtk fresh(NeutralMapping(), 300, 120);
        draw(fresh, step);
        // Two blank surfaces would also match, so the reference must have ink.
        ASSERT_FALSE(FindInk(fresh).empty());
        // Differences are counted rather than expected pixel by pixel, so a failing step gives one
        // message instead of up to 36000.
        int differing = 0;
        for (int y = 0; y < fresh.m_GetHeight(); ++y)
            for (int x = 0; x < fresh.m_GetWidth(); ++x)
                if (kept.m_GetPixelColour(x, y) != fresh.m_GetPixelColour(x, y))
                    ++differing;
        EXPECT_EQ(differing, 0);
    }
}
