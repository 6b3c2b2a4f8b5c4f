// The phrase expansion over small templates: joining words of the
// constructs, list heads, empty constructs, plurals and count words,
// sub-descriptions, template order, the kept failure cases, the size limit,
// and the markup stripped for the exports.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreLog.h"
#include "core/DescriptionMarkup.h"
#include "editor/descriptions/DescriptionContents.h"
#include "editor/descriptions/PhraseExpansion.h"
#include "tests/editor/descriptions/QuotedTemplates.h"

namespace PhraseExpansionTest {

using Tarvex::StripDescriptionMarkup;
using Tarvex::editor::CContents;
using Tarvex::editor::ExpandDescription;
using tarvex_test::descriptions::TestBook;

std::shared_ptr<TestBook> MakeBook()
{
    return std::make_shared<TestBook>(
        std::vector<std::string> { "and", "b", "bad", "count", "e", "list", "nest", "plain", "spacing", "with" },
        std::map<std::string, std::string> {
            { "and", "SECTION: And\nGROUP: G\n<AND Alpha; Beta; Gamma>" },
            { "list", "SECTION: List\nGROUP: G\n<LIST Alpha; Beta; Gamma>" },
            { "plain", "SECTION: Plain\nGROUP: G\n< Alpha; Beta; Gamma>" },
            { "with", "SECTION: With\nGROUP: G\nRoom {KeepCaps}\n<WITH tiles; Including {ListHead}; With; "
                      "WiTh {KeepCaps}; sink; bath>" },
            { "count", "SECTION: Count\nGROUP: G\n<*1*; *2*; Noun(s)>\nDoor [s]; Door (front); Tile {Plural}" },
            { "b", "SECTION: B\nGROUP: G\n<Bath; Style... {SubLink=E}; Panel>" },
            { "e", "SECTION: E\nGROUP: G\nOrnate; Plain" },
            { "nest", "SECTION: Nest\nGROUP: G\nRoom {KeepCaps}; <WITH <AND tiles; sink>; bath>; Extra" },
            { "bad", "SECTION: Bad\nGROUP: G\nOne; Two<Three; A>; B" },
            { "spacing", "SECTION: Spacing\nGROUP: G\nTwo  words; comma , here" },
        });
}

class PhraseExpansion : public ::testing::Test {
protected:
    CContents contents { MakeBook() };
    void SetUp() override { contents.m_CreateSections(); }
    std::string expand(const std::string& markers) { return ExpandDescription(contents, markers); }
};

TEST_F(PhraseExpansion, ConstructsJoinTheirPhrasesInTemplateOrder)
{
    struct Case {
        std::string markers;
        std::string expected;
    };
    const std::vector<Case> cases {
        { "", "" },
        { "{And!G! 3}{And!G! 1}{And!G! 2}", "alpha, beta and gamma" },
        { "{And!G! 1}{And!G! 3}", "alpha and gamma" },
        { "{And!G! 2}", "beta" },
        { "{List!G! 3}{List!G! 2}{List!G! 1}", "alpha, beta, gamma" },
        { "{Plain!G! 1}{Plain!G! 2}{Plain!G! 3}", "alpha beta gamma" },
        // Two sections in one run, one after the other.
        { "{List!G! 2}{And!G! 1}", "beta alpha" },
        // WITH: the joining word, a list head's words instead, "With" once.
        { "{With!G! 1}{With!G! 2}{With!G! 6}{With!G! 7}", "Room with tiles, sink and bath" },
        { "{With!G! 1}{With!G! 3}{With!G! 6}{With!G! 7}", "Room including sink and bath" },
        { "{With!G! 1}{With!G! 4}{With!G! 6}", "Room with sink" },
        { "{With!G! 1}{With!G! 5}{With!G! 6}", "Room with sink" },
        { "{With!G! 1}", "Room" },
        { "{With!G! 1}{With!G! 4}", "Room" },
        // Empty constructs vanish, also when nested.
        { "{Nest!G! 1}{Nest!G! 5}", "Room extra" },
        { "{Nest!G! 1}{Nest!G! 3}", "Room with sink" },
        // Plurals and count words.
        { "{Count!G! 2}{Count!G! 3}", "two nouns" },
        { "{Count!G! 1}{Count!G! 3}", "noun" },
        { "{Count!G! 3}", "noun~s~" },
        { "{Count!G! 4}{Count!G! 5}", "doors" },
        { "{Count!G! 6}", "door (front)" },
        { "{Count!G! 7}", "tile*p*" },
        // Sub-descriptions in place of their sub-links.
        { "{B!G! 1}{B!G! 2}[B!G! 2:{E!G! 1}:B!G! 2]", "bath ornate" },
        { "{B!G! 3}{B!G! 2}{B!G! 1}[B!G! 2:{E!G! 2}{E!G! 1}:B!G! 2]", "bath ornate plain panel" },
        { "{Spacing!G! 1}{Spacing!G! 2}", "two words comma, here" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(expand(c.markers), c.expected) << c.markers;
}

TEST_F(PhraseExpansion, FailuresLoseOnlyTheExpandedText)
{
    struct Case {
        std::string markers;
        std::string expected;
    };
    const std::vector<Case> cases {
        // An unknown first section empties everything; placed last it loses
        // only itself.
        { "{Nope!G! 1}{And!G! 1}{List!G! 2}", "" },
        { "{And!G! 1}{Nope!G! 1}", "alpha" },
        { "{And!G! 9}{And!G! 2}", "beta" },
        // Markers are matched exactly.
        { "{and!G! 1}", "" },
        // A stray "[" without ":" empties the result.
        { "{And!G! 1}[x", "" },
        // A "<" left open (here by a marker text from outside) gives
        // "*BadPhrase*" and what follows it; a ">" without "<" stays.
        { "{And!G! 1}:<", "*BadPhrase*alpha:" },
        { "{Bad!G! 3}{Bad!G! 4}", "ab>" },
        // A "<" inside a phrase is closed by the repair of its run.
        { "{Bad!G! 1}{Bad!G! 2}", "one twothree" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(expand(c.markers), c.expected) << c.markers;
}

TEST_F(PhraseExpansion, MarkerTextsBeyondTheLimitAreNotExpanded)
{
    std::vector<std::string> log;
    auto previous = Tarvex::SetCoreLogSink([&log](std::string_view line) { log.emplace_back(line); });
    const std::string marker = "{And!G! 1}";
    std::string atLimit = marker + std::string(Tarvex::editor::kMaxExpandedMarkerText - marker.size(), ' ');
    EXPECT_EQ(expand(atLimit), "alpha");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(expand(atLimit + " "), "");
    Tarvex::SetCoreLogSink(previous);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(PhraseExpansion, ASubDescriptionHoldingItsOwnPlaceholderEnds)
{
    // A block without its closing that names a placeholder standing in it.
    std::vector<std::string> log;
    auto previous = Tarvex::SetCoreLogSink([&log](std::string_view line) { log.emplace_back(line); });
    const std::string result = expand("{B!G! 2}{B!G! 2}[B!G! 2:{B!G! 2}{B!G! 2}");
    Tarvex::SetCoreLogSink(previous);
    EXPECT_EQ(result, "");
    EXPECT_EQ(log.size(), 1u);
}

TEST(PhraseText, PhraseTextMarksParenthesesPluralsAndListHeads)
{
    CContents contents;
    auto section = contents.NewSection();
    Tarvex::editor::CContentsGroup group(*section);
    Tarvex::editor::CContentsItemBase item(group);
    struct Case {
        std::string text;
        int32_t keepCaps, plural, listHead;
        std::string expected;
    };
    const std::vector<Case> cases {
        { "Wardrobe(s)", 0, 0, 0, "wardrobe*s*" },
        { "Door (Front)", 0, 0, 0, "door *o*front*c*" },
        { "Room", 1, 0, 0, "Room" },
        { "ÄB", 0, 0, 0, "\xC3\x84" "b" },
        { "Tile", 0, 1, 1, "*w*tile*p*" },
    };
    for (const Case& c : cases) {
        item.m_Text = c.text;
        item.m_KeepCaps = c.keepCaps;
        item.m_Plural = c.plural;
        item.m_ListHead = c.listHead;
        EXPECT_EQ(item.m_GetPhraseText(), c.expected) << c.text;
    }
}

TEST(StripDescriptionMarkup, TokensGoAndTheFirstLetterIsCapitalised)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases {
        { "", "" },
        { "*w*including sink*p*", "Including sink" },
        { "<+b>lounge<-b> with window~s~", "Lounge with window(s)" },
        { "  ab", "ab" },
        { "  abc", "Abc" },
        { "two nouns", "Two nouns" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripDescriptionMarkup(c.text), c.expected) << c.text;
}

} // namespace PhraseExpansionTest
