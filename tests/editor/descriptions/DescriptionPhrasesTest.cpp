// The phrase items of the description dialog over a fake measurer: the
// shown text, each style's font, measuring, centring with odd widths, the
// lone plural " s " placed after the phrase before it, the four box colours,
// and the toggle with its auto-select values and the redraw after a reorder.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/TextStyle.h"
#include "editor/descriptions/DescriptionContents.h"
#include "editor/descriptions/DescriptionPhrases.h"
#include "tests/editor/descriptions/QuotedTemplates.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/DisplayListText.h"
#include "tests/support/RecordingDrawing.h"

namespace DescriptionPhrasesTest {

using Tarvex::editor::CContents;
using Tarvex::editor::CContentsGroup;
using Tarvex::editor::CContentsItemBase;
using Tarvex::editor::CContentsSection;
using Tarvex::editor::PhraseStyle;

// Every byte 7 pixels wide, one pixel more when bold; 20 high. Records the
// last call.
class FakeMeasurer : public CQVRDrawTextMeasurer {
public:
    // The arguments of one measuring call, in the order m_MeasureText receives them, so that a
    // call can be stored with a plain brace list.
    struct Call {
        std::string text;
        std::string font;
        double size = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
    };
    // Not owned, and null means that nothing is recorded. The vector has to outlive the measurer,
    // which may write to it on each call.
    std::vector<Call>* calls = nullptr;

    Size m_MeasureText(const std::string& text, const std::string& fontName, double size, bool bold, bool italic,
                       bool underline) override
    {
        if (calls)
            calls->push_back({ text, fontName, size, bold, italic, underline });
        // The extra pixel for bold lets a width reveal which font was used: "Word" is 28 wide when
        // plain and 32 when bold.
        return { static_cast<int32_t>(text.size()) * (bold ? 8 : 7), 20 };
    }
    Size m_MeasureTextInWidth(const std::string& text, const std::string& fontName, double size, bool bold,
                              bool italic, bool underline, float) override
    {
        // The width limit is ignored, so text never wraps, and the forwarded call is recorded just
        // like a direct one.
        return m_MeasureText(text, fontName, size, bold, italic, underline);
    }
    std::vector<Line> m_SplitTextToLines(const std::string& text, const std::string&, double, bool, bool, bool,
                                         float) override
    {
        return { Line { text, 0.0f } };
    }
};

// The recording surface, keeping the style of each text drawn.
class StyleRecordingDrawing : public tarvex_test::RecordingDrawing {
public:
    std::vector<TextStyle> styles;
    void m_DrawTextAtPoint(const CRealPoint& point, const std::string& text, const TextStyle& style,
                           int centred) override
    {
        // One style is kept for each text drawn, while the base class's calls list also holds the
        // box fills. After a phrase is drawn, styles[0] therefore belongs to calls[1].
        styles.push_back(style);
        RecordingDrawing::m_DrawTextAtPoint(point, text, style, centred);
    }
};

// The options keep a reference to the caller's vector, which must therefore be declared before the
// editor that uses them. The client rectangle matters as well, because the font size follows from
// it.
tarvex_test::HeadlessOptions WithFakeMeasurer(std::vector<FakeMeasurer::Call>& calls, CMRect client)
{
    tarvex_test::HeadlessOptions options;
    options.clientRect = client;
    options.makeMeasurer = [&calls]() {
        auto measurer = std::make_unique<FakeMeasurer>();
        measurer->calls = &calls;
        return measurer;
    };
    return options;
}

// The order of the members matters: calls must exist before the editor whose measurer writes to
// it, and contents, section, group and item each take the one before by reference. The item is not
// added to the group's list, so the functions under test work on a phrase passed in directly.
class DescriptionPhrases : public ::testing::Test {
protected:
    std::vector<FakeMeasurer::Call> calls;
    tarvex_test::HeadlessEditor editor { WithFakeMeasurer(calls, CMRect(0, 0, 1024, 768)) };
    CContents contents;
    CContentsSection section { contents };
    CContentsGroup group { section };
    CContentsItemBase item { group };
};

TEST_F(DescriptionPhrases, ShownTextDropsStarsShowsPluralsAndPadsOneCharacter)
{
    struct Case {
        std::string text;
        std::string subText;
        std::string shown;
    };
    // A sub-text, when there is one, replaces the phrase's own text. Stars are dropped before the
    // length is judged, so "a*" becomes a single character and is padded to " a ", while "**"
    // becomes empty and stays empty.
    const std::vector<Case> cases {
        { "Wardrobe*", "", "Wardrobe" },
        { "Window~s~ *2*", "", "Window(s) 2" },
        { "s", "", " s " },
        { "a*", "", " a " },
        { "**", "", "" },
        { "", "", "" },
        { "Style...", "ornate oak", "ornate oak" },
        { "Style...", "x", " x " },
        { "ab", "", "ab" },
    };
    for (const Case& c : cases) {
        item.m_Text = c.text;
        item.m_SubText = c.subText;
        EXPECT_EQ(Tarvex::editor::ShownPhraseText(item), c.shown) << c.text << " / " << c.subText;
    }
}

TEST_F(DescriptionPhrases, EachStyleHasItsFontFlags)
{
    struct Case {
        int32_t style;
        bool bold, italic, underline;
    };
    // 9 and -1 stand for values outside the known styles and must fall back to the plain font
    // instead of failing.
    const std::vector<Case> cases {
        { 0, false, false, false }, { 1, true, false, false },  { 2, true, false, false },
        { 3, false, true, false },  { 4, false, true, true },   { 5, false, false, true },
        { 6, false, false, false }, { 7, false, true, false },  { 8, false, true, false },
        { 9, false, false, false }, { -1, false, false, false },
    };
    item.m_Text = "Word";
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style));
        item.m_Style = static_cast<PhraseStyle>(c.style);
        // Cleared for each style so that calls[0] belongs to the measuring just below and the
        // count of one holds.
        calls.clear();
        Tarvex::editor::MeasureDescriptionPhrase(editor, item);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].bold, c.bold);
        EXPECT_EQ(calls[0].italic, c.italic);
        EXPECT_EQ(calls[0].underline, c.underline);
        EXPECT_EQ(calls[0].font, "Tahoma");

        // The same flags are checked for drawing as for measuring. If the two used different
        // fonts, the text would no longer match the rectangle measured for it.
        StyleRecordingDrawing drawing;
        Tarvex::editor::DrawDescriptionPhrase(editor, drawing, item, CMPoint());
        ASSERT_EQ(drawing.styles.size(), 1u);
        EXPECT_EQ(drawing.styles[0].m_weight, c.bold ? 1 : 0);
        EXPECT_EQ(drawing.styles[0].m_italic, c.italic ? 1 : 0);
        EXPECT_EQ(drawing.styles[0].m_underline, c.underline ? 1 : 0);
        EXPECT_EQ(drawing.styles[0].m_fontId, 0);
    }
}

TEST_F(DescriptionPhrases, MeasuringSizesTheRectangleFromItsTopLeftInTheFontOfTextRole4)
{
    item.m_Text = "s";
    item.m_Style = PhraseStyle::Bold;
    // Right and bottom start far too large to show that they are overwritten, while left and top
    // are kept.
    item.m_Rect = CMRect(10, 3, 500, 500);
    // The shown text with a blank after it, which keeps the next phrase a
    // word space away.
    const auto size = Tarvex::editor::MeasureDescriptionPhrase(editor, item);
    // The lone "s" is padded to " s " and given one more blank, making 4 bytes of 8 bold pixels,
    // or 32. The rectangle then runs from 10 to 42 and, with a height of 20, from 3 to 23.
    EXPECT_EQ(size.width, 32);
    EXPECT_EQ(size.height, 20);
    EXPECT_EQ(item.m_Rect, CMRect(10, 3, 42, 23));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, " s  ");
    item.m_Text = "Fitted carpet*";
    calls.clear();
    Tarvex::editor::MeasureDescriptionPhrase(editor, item);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "Fitted carpet ");
    item.m_Text = "s";
    // The size depends on the client area: 18 for the 1024 by 768 editor here, and 12 for the 600
    // by 419 one below.
    EXPECT_EQ(calls[0].size, 18.0);

    // A vector of its own keeps the second editor's calls apart from the fixture's. It is declared
    // before that editor so that it outlives it.
    std::vector<FakeMeasurer::Call> smallCalls;
    tarvex_test::HeadlessEditor small(WithFakeMeasurer(smallCalls, CMRect(0, 0, 600, 419)));
    Tarvex::editor::MeasureDescriptionPhrase(small, item);
    ASSERT_EQ(smallCalls.size(), 1u);
    EXPECT_EQ(smallCalls[0].size, 12.0);
}

TEST_F(DescriptionPhrases, LayoutCentresOnTheOldCentreAndPlacesALonePluralAfterThePhraseBefore)
{
    using Tarvex::editor::kNoPhrasePlaced;
    using Tarvex::editor::LayoutDescriptionPhrase;
    using Tarvex::editor::PhrasePlacement;
    // A placement is the top and the right edge of the phrase laid out before. The top tells
    // whether both are on one row, and the right edge whether they overlap.
    struct Case {
        std::string text;
        CMRect rect;
        PhrasePlacement previous;
        CMRect placed;
    };
    // "ab" is 14 wide, " s " 21, "abc" 21; centres drop their fractions.
    const std::vector<Case> cases {
        { "ab", CMRect(10, 5, 31, 25), kNoPhrasePlaced, CMRect(13, 5, 27, 25) },
        { "abc", CMRect(10, 5, 31, 25), kNoPhrasePlaced, CMRect(10, 5, 31, 25) },
        { "abc", CMRect(-31, 0, -10, 20), kNoPhrasePlaced, CMRect(-30, 0, -9, 20) },
        // A lone " s " overlapping the phrase before it on its row starts one
        // pixel right of it.
        { "s", CMRect(10, 5, 31, 25), PhrasePlacement { 5, 40 }, CMRect(41, 5, 62, 25) },
        { "s", CMRect(10, 5, 31, 25), PhrasePlacement { 5, 9 }, CMRect(10, 5, 31, 25) },
        { "s", CMRect(10, 5, 31, 25), PhrasePlacement { 5, 8 }, CMRect(10, 5, 31, 25) },
        { "s", CMRect(10, 5, 31, 25), PhrasePlacement { 6, 40 }, CMRect(10, 5, 31, 25) },
        { "s", CMRect(10, 5, 31, 25), kNoPhrasePlaced, CMRect(10, 5, 31, 25) },
        { "abc", CMRect(10, 5, 31, 25), PhrasePlacement { 5, 40 }, CMRect(10, 5, 31, 25) },
        { "es", CMRect(10, 5, 31, 25), PhrasePlacement { 5, 40 }, CMRect(13, 5, 27, 25) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " after (" + std::to_string(c.previous.first) + ", "
                     + std::to_string(c.previous.second) + ")");
        item.m_Text = c.text;
        item.m_Rect = c.rect;
        // For "ab" in 10 to 31, the centre 20.5 drops to 20 and half of 14 is 7, giving 13 to 27.
        // Fractions drop towards zero, so "abc" in -31 to -10 has its centre at -20 and moves to
        // -30. A lone "s" after { 5, 40 } starts at 41; after { 5, 8 } it keeps its place, as
        // there is no overlap.
        const PhrasePlacement placed = LayoutDescriptionPhrase(editor, item, c.previous);
        EXPECT_EQ(item.m_Rect, c.placed);
        EXPECT_EQ(placed, (PhrasePlacement { c.placed.m_top, c.placed.m_right }));
    }

    // Handed from phrase to phrase, the placement of one reaches the next.
    CContentsItemBase door(group);
    door.m_Text = "Door";
    door.m_Rect = CMRect(0, 40, 28, 60);
    CContentsItemBase plural(group);
    plural.m_Text = "s";
    plural.m_Rect = CMRect(20, 40, 41, 60);
    PhrasePlacement previous = LayoutDescriptionPhrase(editor, door, kNoPhrasePlaced);
    LayoutDescriptionPhrase(editor, plural, previous);
    // The door keeps 0 to 28 and the plural would start at 20 on the same row, so it is moved to
    // 29.
    EXPECT_EQ(plural.m_Rect.m_left, door.m_Rect.m_right + 1);
}

TEST_F(DescriptionPhrases, DrawingFillsTheBoxThenWritesTheTextInTheColoursOfTheState)
{
    struct Case {
        int32_t marked;
        int32_t subLink;
        int box;
        unsigned text;
    };
    // The sub-link flag changes the box colour just for marked phrases; an unmarked sub-link looks
    // like any other unmarked phrase.
    const std::vector<Case> cases {
        { 0, 0, 0xFFFFFF, 0x222222u },
        { 0, 1, 0xFFFFFF, 0x222222u },
        { 1, 0, 0x800000, 0xFFFFFFu },
        { 1, 1, 0x008000, 0xFFFFFFu },
    };
    item.m_Text = "Ladder~s~*";
    item.m_Rect = CMRect(7, 9, 70, 29);
    for (const Case& c : cases) {
        SCOPED_TRACE("marked " + std::to_string(c.marked) + " sub-link " + std::to_string(c.subLink));
        item.m_Marked = c.marked;
        item.m_IsSubLink = c.subLink;
        StyleRecordingDrawing drawing;
        Tarvex::editor::DrawDescriptionPhrase(editor, drawing, item, CMPoint(100, 200));
        // The origin passed in is added to the phrase's top left: 100 + 7 and 200 + 9.
        const std::string at = " at " + tarvex_test::PointText(107, 209);
        ASSERT_EQ(drawing.calls.size(), 2u);
        // The fill has to come first, since a box drawn after the text would cover it. The
        // recorder writes the colour in decimal, hence the conversion of the box value.
        EXPECT_EQ(drawing.calls[0], "textBackground Ladder(s)" + at + " centred 0 colour " + std::to_string(c.box));
        EXPECT_EQ(drawing.calls[1].rfind("text Ladder(s)" + at + " size 18 ", 0), 0u) << drawing.calls[1];
        EXPECT_EQ(drawing.styles[0].m_colour, c.text);
    }
}

TEST(DescriptionPhraseToggle, ToggleRecordsAutoSelectChoicesAndRedrawsAfterAReorder)
{
    tarvex_test::HeadlessEditor editor;
    CContents contents(std::make_shared<tarvex_test::descriptions::TestBook>(
        std::vector<std::string> { "plain", "order" },
        std::map<std::string, std::string> {
            { "plain", "SECTION: Plain\nGROUP: G\nAuto {AutoSelect}; Chosen" },
            { "order", "SECTION: Order\nGROUP: G {ClickOrder}\np1; p2 {AutoSelect}" } }));
    // The sections must be created from the book before m_FindSection is asked for them.
    contents.m_CreateSections();
    CContentsSection& plain = *contents.m_FindSection("plain");
    CContentsItemBase& automatic = *plain.m_Groups[0]->m_Items[0];
    CContentsItemBase& chosen = *plain.m_Groups[0]->m_Items[1];
    // Cleared so that the flag, checked after three toggles, tells whether one of them asked for a
    // full repaint.
    editor.m_pendingRepaint.m_full = false;

    Tarvex::editor::ToggleDescriptionPhrase(editor, contents, automatic);
    EXPECT_EQ(automatic.m_Marked, 1);
    // An auto-select phrase records the user's decision in both directions, 999 when marked and
    // -999 when unmarked. An ordinary phrase such as "Chosen" stays at 0.
    EXPECT_EQ(automatic.m_UserChoice, 999);
    // The marker names the section and the group, then the position of the marked phrase counted
    // from 1. "Auto" gives 1 here, and "Chosen" gives 2 further down.
    EXPECT_EQ(contents.m_CurrentText(), "{Plain!G! 1}");
    Tarvex::editor::ToggleDescriptionPhrase(editor, contents, automatic);
    EXPECT_EQ(automatic.m_Marked, 0);
    EXPECT_EQ(automatic.m_UserChoice, -999);
    Tarvex::editor::ToggleDescriptionPhrase(editor, contents, chosen);
    EXPECT_EQ(chosen.m_UserChoice, 0);
    EXPECT_EQ(contents.m_CurrentText(), "{Plain!G! 2}");
    EXPECT_FALSE(editor.m_pendingRepaint.m_full) << "no reorder, no redraw";

    // In a click-order group the choice moves p2 to the front: a redraw.
    CContentsGroup& order = *contents.m_FindSection("order")->m_Groups[0];
    // p2 is passed as index 1 but ends up at index 0, with p1 behind it. Code that toggles in a
    // click-order group must not rely on an index taken before the toggle.
    Tarvex::editor::ToggleDescriptionPhrase(editor, contents, *order.m_Items[1]);
    EXPECT_TRUE(editor.m_pendingRepaint.m_full);
    EXPECT_EQ(order.m_Items[0]->m_Text, "p2");
    EXPECT_EQ(order.m_Items[0]->m_UserChoice, 999);
    EXPECT_EQ(order.m_Items[1]->m_UserChoice, 0);
}

} // namespace DescriptionPhrasesTest
