// The description section layout over a measurer that makes every byte 7
// pixels wide and every phrase 20 high: rows by template line, optional
// words sticking to their word, the row placement at its gap clamps, a row
// too wide going on below in even parts, group rows and frames, tall and
// wide sections, groups moved to a second column, a single group split and
// the vertical centring.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/descriptions/DescriptionContents.h"
#include "editor/descriptions/DescriptionLayout.h"
#include "tests/headless/HeadlessEditor.h"

namespace DescriptionLayoutTest {

using Tarvex::editor::CContents;
using Tarvex::editor::CContentsGroup;
using Tarvex::editor::CContentsItemBase;
using Tarvex::editor::CContentsSection;
using Tarvex::editor::PhraseStyle;

class SevenWide : public CQVRDrawTextMeasurer {
public:
    Size m_MeasureText(const std::string& text, const std::string&, double, bool, bool, bool) override
    {
        return {static_cast<int32_t>(text.size()) * 7, 20};
    }
    Size m_MeasureTextInWidth(const std::string& text, const std::string& font, double size, bool bold, bool italic,
                              bool underline, float) override
    {
        return m_MeasureText(text, font, size, bold, italic, underline);
    }
    std::vector<Line> m_SplitTextToLines(const std::string& text, const std::string&, double, bool, bool, bool,
                                         float) override
    {
        return {Line{text, 0.0f}};
    }
};

tarvex_test::HeadlessOptions WithSevenWide()
{
    tarvex_test::HeadlessOptions options;
    options.makeMeasurer = [] { return std::make_unique<SevenWide>(); };
    return options;
}

struct Phrase {
    std::string text;
    int32_t line = 0;
    PhraseStyle style = PhraseStyle::Plain;
};

class DescriptionLayout : public ::testing::Test {
protected:
    tarvex_test::HeadlessEditor editor{WithSevenWide()};
    CContents contents;
    CContentsSection section{contents};

    CContentsGroup& Group(const std::vector<Phrase>& phrases)
    {
        section.m_Groups.push_back(std::make_unique<CContentsGroup>(section));
        CContentsGroup& group = *section.m_Groups.back();
        for (const Phrase& phrase : phrases) {
            group.m_Items.push_back(std::make_unique<CContentsItemBase>(group));
            CContentsItemBase& item = *group.m_Items.back();
            item.m_Text = phrase.text;
            item.m_Style = phrase.style;
            item.m_TemplateLine = phrase.line;
            item.m_Rect.m_top = phrase.line;
        }
        return group;
    }
    // A group of one-phrase rows ("Oak", 21 wide), one per template line.
    CContentsGroup& Rows(int count)
    {
        std::vector<Phrase> phrases;
        for (int i = 0; i < count; ++i)
            phrases.push_back({"Oak", i});
        return Group(phrases);
    }
    static std::vector<int32_t> Tops(const CContentsGroup& group)
    {
        std::vector<int32_t> tops;
        for (const auto& item : group.m_Items)
            tops.push_back(item->m_Rect.m_top);
        return tops;
    }
};

TEST_F(DescriptionLayout, RowsFollowTemplateLinesAndOptionalWordsStickToTheirWord)
{
    CContentsGroup& group = Group({{"Half", 1},
                                   {"old", 1, PhraseStyle::OptionalBefore},
                                   {"door", 1},
                                   {"s", 1, PhraseStyle::OptionalAfter},
                                   {"", 1},
                                   {"window", 1},
                                   {"Oak", 2},
                                   {"Pine", 3}});
    const auto rows = Tarvex::editor::BuildDescriptionRows(group);
    ASSERT_EQ(rows.size(), 3U);
    std::vector<std::vector<std::string>> lines;
    for (const auto& line : rows[0].lines) {
        lines.emplace_back();
        for (const CContentsItemBase* phrase : line.phrases)
            lines.back().push_back(phrase->m_Text);
    }
    EXPECT_EQ(lines, (std::vector<std::vector<std::string>>{{"Half"}, {"old", "door", "s"}, {"window"}}));

    // A layout keeps the rows: the phrases of one line stay one row.
    group.m_Layout(editor, 0, 0, 400);
    EXPECT_EQ(Tarvex::editor::BuildDescriptionRows(group).size(), 3U);
    group.m_Layout(editor, 0, 0, 400);
    EXPECT_EQ(Tarvex::editor::BuildDescriptionRows(group).size(), 3U);
}

TEST_F(DescriptionLayout, ARowIsCentredOrSpreadWithItsGapClamped)
{
    // Each phrase is measured with a blank after it: "Oak " is 28 wide.
    const struct {
        int32_t width;
        std::vector<std::string> lines;
        std::vector<int32_t> lefts;
    } cases[] = {
        // One line: centred.
        {300, {"Oak"}, {136}},
        // The gap (300 - 70) / 2 is held to 300 / 6.
        {300, {"Oak", "Beech"}, {90, 168}},
        // The gap (73 - 70) / 2 is at least 2.
        {73, {"Oak1", "Oak2"}, {0, 37}},
    };
    for (const auto& c : cases) {
        std::vector<Phrase> phrases;
        for (const std::string& text : c.lines)
            phrases.push_back({text, 0});
        CContentsGroup& group = Group(phrases);
        auto rows = Tarvex::editor::BuildDescriptionRows(group);
        ASSERT_EQ(rows.size(), 1U);
        EXPECT_EQ(Tarvex::editor::LayoutDescriptionRow(editor, rows[0], 12, c.width), 12 + 25) << c.width;
        std::vector<int32_t> lefts;
        for (const auto& item : group.m_Items) {
            lefts.push_back(item->m_Rect.m_left);
            EXPECT_EQ(item->m_Rect.m_top, 12);
            EXPECT_EQ(item->m_Rect.m_bottom, 32);
        }
        EXPECT_EQ(lefts, c.lefts) << c.width;
    }
    // Phrases of one line follow each other a pixel apart.
    CContentsGroup& group = Group({{"old", 0, PhraseStyle::OptionalBefore}, {"door", 0}});
    auto rows = Tarvex::editor::BuildDescriptionRows(group);
    Tarvex::editor::LayoutDescriptionRow(editor, rows[0], 0, 100);
    EXPECT_EQ(group.m_Items[0]->m_Rect, CMRect(19, 0, 47, 20));
    EXPECT_EQ(group.m_Items[1]->m_Rect, CMRect(48, 0, 83, 20));
}

TEST_F(DescriptionLayout, ARowTooWideGoesOnBelowInEvenPartsThatFitTheWidth)
{
    // Widths with the blank: "Oak " 28, "Elm " 28, "Ash " 28, "Pine " 35,
    // "Walnut " 49, "Oak1 " 35; "old door" stays one line, 63 wide.
    struct Placed {
        int32_t left;
        int32_t top;
    };
    const struct {
        int32_t width;
        std::vector<Phrase> phrases;
        std::vector<Placed> placed;
        int32_t next;
    } cases[] = {
        // Two lines side by side need 35 + 2 + 35: they fit 72, not 71.
        {72, {{"Oak1", 0}, {"Oak2", 0}}, {{0, 12}, {37, 12}}, 37},
        {71, {{"Oak1", 0}, {"Oak2", 0}}, {{18, 12}, {18, 37}}, 62},
        // Four lines reaching 125 in 110: two parts as even as they can be,
        // two lines and two rather than three and one, each part spread and
        // centred.
        {110, {{"Oak", 0}, {"Elm", 0}, {"Ash", 0}, {"Pine", 0}}, {{18, 12}, {64, 12}, {14, 37}, {60, 37}}, 62},
        // A line wider than the width stands alone, centred over both edges;
        // an optional word stays on the line of its word.
        {40,
         {{"Oak", 0}, {"Walnut", 0}, {"old", 0, PhraseStyle::OptionalBefore}, {"door", 0}},
         {{6, 12}, {-4, 37}, {-11, 62}, {18, 62}},
         87},
    };
    for (const auto& c : cases) {
        CContentsGroup& group = Group(c.phrases);
        auto rows = Tarvex::editor::BuildDescriptionRows(group);
        ASSERT_EQ(rows.size(), 1U);
        EXPECT_EQ(Tarvex::editor::LayoutDescriptionRow(editor, rows[0], 12, c.width), c.next) << c.width;
        ASSERT_EQ(group.m_Items.size(), c.placed.size());
        for (std::size_t i = 0; i < c.placed.size(); ++i) {
            const CMRect& rect = group.m_Items[i]->m_Rect;
            EXPECT_EQ(rect.m_left, c.placed[i].left) << c.width << " " << group.m_Items[i]->m_Text;
            EXPECT_EQ(rect.m_top, c.placed[i].top) << c.width << " " << group.m_Items[i]->m_Text;
            EXPECT_EQ(rect.m_bottom, c.placed[i].top + 20);
        }
    }

    // In a group the next row starts below the row's last part, and the
    // group ends below it.
    CContentsGroup& group = Group({{"Oak1", 0}, {"Oak2", 0}, {"Pine", 1}});
    EXPECT_EQ(group.m_Layout(editor, 0, 0, 71), CMRect(0, 0, 71, 1 + 8 + 3 * 25));
    EXPECT_EQ(Tops(group), (std::vector<int32_t>{8, 33, 58}));
}

TEST_F(DescriptionLayout, GroupRowsStepByFiveQuartersOfTheirHeightWithTheirFrame)
{
    CContentsGroup& group = Rows(3);
    EXPECT_EQ(group.m_Layout(editor, 5, 10, 300), CMRect(5, 10, 305, 10 + 1 + 8 + 3 * 25));
    EXPECT_EQ(Tops(group), (std::vector<int32_t>{8, 33, 58}));
    EXPECT_EQ(group.m_BoxRect, CMRect());

    group.m_Box = 1;
    group.m_Layout(editor, 5, 10, 300);
    EXPECT_EQ(group.m_BoxRect, CMRect(5, 9, 305, 94));
    group.m_HasTitle = 1;
    group.m_HasFooter = 1;
    group.m_Layout(editor, 5, 10, 300);
    EXPECT_EQ(group.m_BoxRect, CMRect(5, 10 + 18, 305, 10 + 68));
}

TEST_F(DescriptionLayout, ATallSectionKeepsOneColumnCentredVertically)
{
    CContentsGroup& first = Rows(1);
    CContentsGroup& second = Rows(1);
    section.m_Layout(editor, 300, 500);
    // First pass: 0..34, then 34 + 10 = 44..78; moved down by (500 - 78) / 2.
    EXPECT_EQ(first.m_Rect, CMRect(0, 211, 300, 245));
    EXPECT_EQ(second.m_Rect, CMRect(0, 255, 300, 289));
}

TEST_F(DescriptionLayout, AWideSectionThatFitsIsCentredByItsWidestGroup)
{
    CContentsGroup& first = Rows(1);
    CContentsGroup& second = Rows(1);
    section.m_Layout(editor, 600, 300);
    EXPECT_EQ(first.m_Rect, CMRect(152, 111, 448, 145));
    EXPECT_EQ(second.m_Rect, CMRect(152, 155, 448, 189));
}

TEST_F(DescriptionLayout, AWideSectionTooTallMovesItsLowerGroupsToTheSecondColumn)
{
    std::vector<CContentsGroup*> groups;
    for (int i = 0; i < 4; ++i)
        groups.push_back(&Rows(1));
    // First pass ends at 176 > 100; the half is 88: the fourth group (at 132)
    // moves to the top of the second column at (600 + 8) / 2.
    section.m_Layout(editor, 600, 100);
    const int32_t dy = (100 - 122) / 2;
    EXPECT_EQ(groups[2]->m_Rect, CMRect(0, 88 + dy, 296, 122 + dy));
    EXPECT_EQ(groups[3]->m_Rect, CMRect(304, dy, 600, 34 + dy));
}

TEST_F(DescriptionLayout, ASingleGroupOnAWideSectionIsSplitAtHalfItsHeight)
{
    CContentsGroup& group = Rows(4);
    group.m_Box = 1;
    section.m_Layout(editor, 600, 300);
    // Phrases at 8, 33, 58, 83; the half of 103 is 51: the last two move up
    // by 50 and right by 304; the group ends 8 below the lowest phrase.
    EXPECT_EQ(Tops(group), (std::vector<int32_t>{8, 33, 8, 33}));
    EXPECT_EQ(group.m_Items[0]->m_Rect.m_left, 134);
    EXPECT_EQ(group.m_Items[2]->m_Rect.m_left, 134 + 304);
    const int32_t dy = (300 - 61) / 2;
    EXPECT_EQ(group.m_Rect, CMRect(0, dy, 600, 61 + dy));
    EXPECT_EQ(group.m_BoxRect, CMRect(0, 1 + dy, 600, 61 + dy));
}

TEST_F(DescriptionLayout, SectionsAndGroupsWithoutPhrasesLayOutNothing)
{
    section.m_Layout(editor, 600, 300);
    section.m_SplitSingleGroup(304);
    CContentsGroup& empty = Group({});
    section.m_Layout(editor, 600, 300);
    EXPECT_EQ(empty.m_Rect.m_bottom - empty.m_Rect.m_top, 9);
    CContentsGroup& blank = Group({{"", 0}});
    blank.m_Layout(editor, 0, 0, 100);
    EXPECT_EQ(blank.m_Items[0]->m_Rect, CMRect());
}

} // namespace DescriptionLayoutTest
