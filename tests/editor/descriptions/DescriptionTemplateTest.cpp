// The template parser: line kinds, markers and closers, optional parts and
// attribute blocks, section, group and item attributes, item names, title and
// footer prefixes, and the lenient reading of malformed lines.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CoreLog.h"
#include "editor/descriptions/DescriptionContents.h"
#include "editor/descriptions/DescriptionTemplate.h"
#include "tests/editor/descriptions/QuotedTemplates.h"

namespace DescriptionTemplateTest {

using Tarvex::editor::CContents;
using Tarvex::editor::CContentsGroup;
using Tarvex::editor::CContentsItemBase;
using Tarvex::editor::CContentsSection;
using Tarvex::editor::ParseSectionTemplate;
using Tarvex::editor::PhraseStyle;

// One parse into a section first named "initial".
struct Parsed {
    // Owns the section that the pointer below refers to, and through it the groups and items, so
    // nothing taken from a Parsed may be used once it is gone.
    CContents contents;
    CContentsSection* section = nullptr;
    std::vector<std::string> log;

    explicit Parsed(const std::string& text)
    {
        contents.m_Sections.push_back(contents.NewSection());
        section = contents.m_Sections.back().get();
        // A name that stays "initial" after the parse shows that the text had no SECTION line.
        section->m_Name = "initial";
        // The sink is handed a view, so each line is copied into a string that outlasts the call.
        auto previous = Tarvex::SetCoreLogSink([this](std::string_view line) { log.emplace_back(line); });
        ParseSectionTemplate(text, *section, contents);
        // The lambda holds this object's address. Putting the earlier sink back keeps later log
        // lines from reaching a log that has been destroyed.
        Tarvex::SetCoreLogSink(previous);
    }

    // Flattens the groups in order, so an index here runs through the whole section and not
    // through one group. The tests rely on this when they look for a phrase by its place in the
    // template.
    std::vector<const CContentsItemBase*> items() const
    {
        std::vector<const CContentsItemBase*> all;
        for (const auto& group : section->m_Groups) {
            for (const auto& item : group->m_Items)
                all.push_back(item.get());
        }
        return all;
    }
};

// What one parsed phrase should hold. The markers are compared as exact text, with a run of
// several joined without blanks, as in "<<AND".
struct Phrase {
    std::string text;
    PhraseStyle style;
    std::string open;
    std::string close;
};

void ExpectPhrases(const Parsed& parsed, const std::vector<Phrase>& expected, const std::string& label)
{
    const auto items = parsed.items();
    // A wrong count ends this helper before the loop can index past the shorter list. Only the
    // helper returns, so a caller's loop still goes on to its next case.
    ASSERT_EQ(items.size(), expected.size()) << label;
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(label + " phrase " + std::to_string(i));
        EXPECT_EQ(items[i]->m_Text, expected[i].text);
        EXPECT_EQ(items[i]->m_Style, expected[i].style);
        EXPECT_EQ(items[i]->m_OpenMarkers, expected[i].open);
        EXPECT_EQ(items[i]->m_CloseMarkers, expected[i].close);
    }
}

// Only a GROUP line followed by something to hold may leave a group behind. Comment lines, lines
// starting with two backslashes, TITLE lines, blank lines and a lone SECTION line must not create
// one as a side effect.
TEST(DescriptionTemplate, TextsWithoutItemLinesAddNoGroup)
{
    for (const std::string& text : { std::string(), std::string("// note\n\\\\ Order is:\nTITLE: Loft\n\n   \n\t\n"),
                                    std::string("SECTION: Empty\r\n") }) {
        const Parsed parsed(text);
        EXPECT_TRUE(parsed.section->m_Groups.empty()) << text;
    }
}

// Checks whole templates by their outline: the section name, the group names in order and the
// number of phrases over all groups. An optional part counts as a phrase of its own, so a change
// in how lines are split shows up in these totals.
TEST(DescriptionTemplate, QuotedTemplatesGiveTheBooksGroupsAndPhraseCounts)
{
    using namespace tarvex_test::descriptions;
    struct Case {
        std::string text;
        std::string section;
        std::vector<std::string> groups;
        std::size_t phrases;
    };
    const std::vector<Case> cases {
        { kServingHatch, "ServingHatch", { "Main" }, 8 },
        { kAccessToLoft, "AccessToLoft", { "Loft", "With" }, 31 },
        { kFrontOfHouse, "FrontOfHouse", { "Intro", "Main" }, 13 },
        { kWardrobe, "Wardrobe", { "RangeOfWardrobes", "Main", "WardrobeDoor", "InWardrobe" }, 33 },
    };
    for (const Case& c : cases) {
        const Parsed parsed(c.text);
        EXPECT_EQ(parsed.section->m_Name, c.section);
        std::vector<std::string> groups;
        for (const auto& group : parsed.section->m_Groups) {
            groups.push_back(group->m_Name);
            // Each group line in these four templates asks for a box.
            EXPECT_EQ(group->m_Box, 1) << group->m_Name;
        }
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(parsed.items().size(), c.phrases) << c.section;
    }
}

TEST(DescriptionTemplate, WorkedExampleLineGivesFivePhrasesWithMarkersAndCloser)
{
    const Parsed parsed(tarvex_test::descriptions::kAccessToLoft);
    const auto items = parsed.items();
    ASSERT_EQ(items.size(), 31u);
    // The last item line of the template (its twelfth, number 11).
    const std::vector<Phrase> expected {
        { "Power", PhraseStyle::Plain, "<<AND", "" },
        { "Fitted", PhraseStyle::OptionalBefore, "<", "" },
        { "Light", PhraseStyle::Plain, "", "" },
        { "point", PhraseStyle::OptionalAfter, "", ">>" },
        { "Connected", PhraseStyle::OptionalBefore, "", ">" },
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The template has 31 phrases, so its last five are at 26 to 30. The count asserted above
        // keeps this index in range.
        const CContentsItemBase& item = *items[26 + i];
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(item.m_Text, expected[i].text);
        EXPECT_EQ(item.m_Style, expected[i].style);
        EXPECT_EQ(item.m_OpenMarkers, expected[i].open);
        EXPECT_EQ(item.m_CloseMarkers, expected[i].close);
        // Item lines are numbered from 0 through the whole section, so the twelfth is 11.
        EXPECT_EQ(item.m_Line(), 11);
    }
    // "<WITH" and a tab, then "<": both reach the first phrase after them.
    EXPECT_EQ(items[15]->m_Text, "Pull down");
    // The white space between the two markers is dropped and they are joined in the order written.
    EXPECT_EQ(items[15]->m_OpenMarkers, "<WITH<");
    EXPECT_EQ(items[22]->m_Text, "Stairs");
    EXPECT_EQ(items[22]->m_CloseMarkers, ">");
}

// A semicolon separates alternatives, and each bracketed part becomes a phrase of its own. Its
// style depends on its place: "[Foot]Path [s]" gives Foot as OptionalBefore, since no plain word
// has come yet, and s as OptionalAfter. An attribute block styles the word it follows and not the
// optional parts around it, so only Path turns bold.
TEST(DescriptionTemplate, ItemLinesSplitIntoWordsOptionalPartsAndMarkers)
{
    struct Case {
        std::string line;
        std::vector<Phrase> phrases;
    };
    using S = PhraseStyle;
    // Several rows fix the edges of the reading. A closer counts only at the very end of an
    // alternative: "Area>" gives up its marker, while "Cubicle> " with a blank after it and
    // "Mid>dle" keep theirs as text. Empty alternatives and a trailing semicolon add no phrase.
    // Only the first attribute block after a word is read as attributes, so in "Insulated {Bold}
    // {Plural}" the second block becomes a plain phrase, braces included.
    const std::vector<Case> cases {
        { "[Foot]Path {Bold, AutoSelect} [s]",
          { { "Foot", S::OptionalBefore, "", "" }, { "Path", S::Bold, "", "" }, { "s", S::OptionalAfter, "", "" } } },
        { "Bench[es]", { { "Bench", S::Plain, "", "" }, { "es", S::OptionalAfter, "", "" } } },
        { "[Part] [Full-length] Mirrored; Louvre fronted",
          { { "Part", S::OptionalBefore, "", "" },
            { "Full-length", S::OptionalBefore, "", "" },
            { "Mirrored", S::Plain, "", "" },
            { "Louvre fronted", S::Plain, "", "" } } },
        { "Telephone point(s) {Bold, AutoSelect};", { { "Telephone point(s)", S::Bold, "", "" } } },
        { "Cubicle ; Area", { { "Cubicle", S::Plain, "", "" }, { "Area", S::Plain, "", "" } } },
        { "Cubicle> ; Area>", { { "Cubicle>", S::Plain, "", "" }, { "Area", S::Plain, "", ">" } } },
        { "Mid>dle", { { "Mid>dle", S::Plain, "", "" } } },
        { "<AND One; <LIST Two>>; ; <WITH Three", { { "One", S::Plain, "<AND", "" },
                                                   { "Two", S::Plain, "<LIST", ">>" },
                                                   { "Three", S::Plain, "<WITH", "" } } },
        // Markers alone in an alternative open the next phrase.
        { "One; >>; Two", { { "One", S::Plain, "", "" }, { "Two", S::Plain, ">>", "" } } },
        { "[Double] Insulated {Bold} {Plural}",
          { { "Double", S::OptionalBefore, "", "" },
            { "Insulated", S::Bold, "", "" },
            { "{Plural}", S::Plain, "", "" } } },
        // An optional part left open takes the rest of the alternative.
        { "Light [point fitted; Next", { { "Light", S::Plain, "", "" },
                                         { "point fitted", S::OptionalAfter, "", "" },
                                         { "Next", S::Plain, "", "" } } },
    };
    for (const Case& c : cases) {
        // Each line gets its own section and group, because item lines before the first group are
        // skipped.
        const Parsed parsed("SECTION: S\nGROUP: G\n" + c.line);
        ExpectPhrases(parsed, c.phrases, c.line);
    }
}

TEST(DescriptionTemplate, MarkerLinesReachTheNextPhraseTogether)
{
    // A closer on a line of its own does not go back to the phrase before it. Here ">" waits after
    // One, "<AND" is added to it, and Two opens with "><AND". The tabs in front of the lines have
    // no effect.
    const Parsed parsed("SECTION: S\nGROUP: G\n<\n\tOne\n\t>\n\t<AND\nTwo\n>");
    ExpectPhrases(parsed, { { "One", PhraseStyle::Plain, "<", "" }, { "Two", PhraseStyle::Plain, "><AND", "" } },
                  "marker lines");
    // The last ">" belongs to no phrase and is dropped.
    EXPECT_EQ(parsed.items().back()->m_CloseMarkers, "");
}

// Attributes are applied from left to right, so the last one to set a style wins, but side effects
// stay: "{IsTitle, Bold}" ends up Bold and still has NoSelect from IsTitle. In the same way a Link
// after a SubLink replaces both the target and the sub-link flag. Keys match in any case, and
// values lose the blanks around them but keep those inside.
TEST(DescriptionTemplate, ItemAttributesSetFieldsInTheOrderWritten)
{
    struct Case {
        std::string attributes;
        std::function<void(const CContentsItemBase&)> check;
    };
    // Italic leaves the style as it was: after SubLink the phrase stays a SubLink, and after an
    // unknown key it stays Plain. Unknown keys are passed over without harming the phrase or its
    // numbered name.
    const std::vector<Case> cases {
        { "{Bold, IsTitle}", [](const auto& i) { EXPECT_EQ(i.m_Style, PhraseStyle::Title); EXPECT_EQ(i.m_NoSelect, 1); } },
        { "{IsTitle, Bold}", [](const auto& i) { EXPECT_EQ(i.m_Style, PhraseStyle::Bold); EXPECT_EQ(i.m_NoSelect, 1); } },
        { "{SubTitle}", [](const auto& i) { EXPECT_EQ(i.m_Style, PhraseStyle::SubTitle); EXPECT_EQ(i.m_NoSelect, 1); } },
        { "{Italic, SubLink=Effect}",
          [](const auto& i) {
              EXPECT_EQ(i.m_Style, PhraseStyle::SubLink);
              EXPECT_EQ(i.m_Link, "Effect");
              EXPECT_EQ(i.m_IsSubLink, 1);
          } },
        { "{SubLink=Effect, Italic}", [](const auto& i) { EXPECT_EQ(i.m_Style, PhraseStyle::SubLink); } },
        { "{SubLink=Effect, Link: Door}",
          [](const auto& i) {
              EXPECT_EQ(i.m_Style, PhraseStyle::Link);
              EXPECT_EQ(i.m_Link, "Door");
              EXPECT_EQ(i.m_IsSubLink, 0);
          } },
        { "{KEEPCAPS, ListHead, plural, NoAuto, AutoSelect, NoSelect}",
          [](const auto& i) {
              EXPECT_EQ(i.m_KeepCaps, 1);
              EXPECT_EQ(i.m_ListHead, 1);
              EXPECT_EQ(i.m_Plural, 1);
              EXPECT_EQ(i.m_NoAuto, 1);
              EXPECT_EQ(i.m_AutoSelect, 1);
              EXPECT_EQ(i.m_NoSelect, 1);
              EXPECT_EQ(i.m_Style, PhraseStyle::Plain);
          } },
        { "{RoomType=  Lounge Diner, Tag=T1}",
          [](const auto& i) {
              EXPECT_EQ(i.m_RoomType, "Lounge Diner");
              EXPECT_EQ(i.m_Tag, "T1");
          } },
        { "{Name=Detached  , Colour}", [](const auto& i) { EXPECT_EQ(i.m_Name, "S!G!Detached"); } },
        { "{Unknown=1, Italic}",
          [](const auto& i) {
              EXPECT_EQ(i.m_Style, PhraseStyle::Plain);
              EXPECT_EQ(i.m_Name, "S!G! 1");
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const Parsed parsed("SECTION: S\nGROUP: G\nWord " + c.attributes);
        ASSERT_EQ(parsed.items().size(), 1u);
        EXPECT_EQ(parsed.items()[0]->m_Text, "Word");
        c.check(*parsed.items()[0]);
    }
}

// Attributes may follow the name in braces or after a comma, with the same effect. Whatever
// attribute follows a section name makes the section exclusive, even "Anything" or "{A} {B}".
// Group flags depend on the word: ClickOrder alone leaves the box at 0, while Frame sets it just
// as Box does.
TEST(DescriptionTemplate, SectionAndGroupLinesSetNamesAndFlags)
{
    struct Case {
        std::string text;
        std::string section;
        int32_t exclusive;
        std::string group;
        int32_t clickOrder;
        int32_t box;
    };
    const std::vector<Case> cases {
        { "SECTION:\tUtilities\nGROUP: Main {Box, ClickOrder}\nA", "Utilities", 0, "Main", 1, 1 },
        { "SECTION: Bedroom {Exclusive}\nGROUP: Main {ClickOrder}\nA", "Bedroom", 1, "Main", 1, 0 },
        { "SECTION: Bedroom, Anything\nGROUP: Main, Frame\nA", "Bedroom", 1, "Main", 0, 1 },
        { "SECTION: S {A} {B}\nGROUP: G {Box}{ClickOrder}\nA", "S", 1, "G", 1, 1 },
        { "SECTION: S\nGROUP: G\nA", "S", 0, "G", 0, 0 },
        // Without a SECTION line the section keeps its name.
        { "GROUP: G\nA", "initial", 0, "G", 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Parsed parsed(c.text);
        EXPECT_EQ(parsed.section->m_Name, c.section);
        EXPECT_EQ(parsed.section->m_Exclusive, c.exclusive);
        ASSERT_EQ(parsed.section->m_Groups.size(), 1u);
        const CContentsGroup& group = *parsed.section->m_Groups[0];
        EXPECT_EQ(group.m_Name, c.group);
        EXPECT_EQ(group.m_ClickOrder, c.clickOrder);
        EXPECT_EQ(group.m_Box, c.box);
        // A group points back to the section that owns it.
        EXPECT_EQ(group.m_Section, parsed.section);
        ASSERT_EQ(group.m_Items.size(), 1u);
        // An item without a Name attribute is named by its position, padded with a blank to two
        // characters, hence the gap before the 1.
        EXPECT_EQ(group.m_Items[0]->m_Name, c.section + "!" + c.group + "! 1");
    }
}

TEST(DescriptionTemplate, PrefixesAreCaseSensitiveAndLineBreaksOfEveryKindSplitLines)
{
    // "section:" is not a section line: it is a phrase of the group.
    const Parsed lower("SECTION: S\r\nGROUP: G\r\nsection: T\r\ntitle: x");
    // Both lower-case lines count, "title: x" as well as "section: T".
    ASSERT_EQ(lower.items().size(), 2u);
    EXPECT_EQ(lower.section->m_Name, "S");
    EXPECT_EQ(lower.items()[0]->m_Text, "section: T");

    // A carriage return alone also ends a line. If it did not, the whole text would be read as one
    // SECTION line.
    const Parsed cr("SECTION: S\rGROUP: G\rA\rB");
    ASSERT_EQ(cr.items().size(), 2u);
    EXPECT_EQ(cr.items()[1]->m_Line(), 1);
}

// Positions start at 1, run on over the lines of a group and start again in the next group. A Name
// attribute replaces the number in the name but still uses up a position: Double and Triple take 1
// and 2, so Last is number 3.
TEST(DescriptionTemplate, NamesCountPositionsAndTakeTheSectionNameOfTheirLine)
{
    const Parsed parsed("SECTION: AccessToLoft\nGROUP: Loft\nA; B; C; D; E; F; G; H; I\nJ {Bold}; K\n"
                        "GROUP: Size\nDouble {Name=Double}; Triple {Name=Triple}\nSECTION: Later\nLast");
    const auto items = parsed.items();
    ASSERT_EQ(items.size(), 14u);
    EXPECT_EQ(items[0]->m_Name, "AccessToLoft!Loft! 1");
    EXPECT_EQ(items[8]->m_Name, "AccessToLoft!Loft! 9");
    EXPECT_EQ(items[9]->m_Name, "AccessToLoft!Loft!10");
    EXPECT_EQ(items[9]->m_Index, 10);
    EXPECT_EQ(items[10]->m_Name, "AccessToLoft!Loft!11");
    EXPECT_EQ(items[11]->m_Name, "AccessToLoft!Size!Double");
    EXPECT_EQ(items[12]->m_Name, "AccessToLoft!Size!Triple");
    // The second SECTION line renames the one section and leaves the current group open. Last
    // therefore joins Size under the new name, while earlier items keep the name they were given.
    EXPECT_EQ(items[13]->m_Name, "Later!Size! 3");
    // Unlike positions, line numbers do not start again with a group: the four item lines are 0 to
    // 3.
    EXPECT_EQ(items[13]->m_Line(), 3);
    EXPECT_EQ(parsed.section->m_Name, "Later");
}

// The prefix sets a flag on the group, not on the phrase, and is cut from the phrase's text. It
// matches in any case, as "{FOOTER}" shows, and a later attribute block on the same line is still
// read.
TEST(DescriptionTemplate, TitleAndFooterPrefixesMarkTheGroup)
{
    const Parsed parsed("SECTION: S\nGROUP: G\n{Title} With {NoSelect}\nGROUP: H\n{FOOTER} Wardrobe(s) {Bold}\n"
                        "GROUP: I\nPlain");
    ASSERT_EQ(parsed.section->m_Groups.size(), 3u);
    const auto& groups = parsed.section->m_Groups;
    EXPECT_EQ(groups[0]->m_HasTitle, 1);
    EXPECT_EQ(groups[0]->m_HasFooter, 0);
    EXPECT_EQ(groups[1]->m_HasTitle, 0);
    EXPECT_EQ(groups[1]->m_HasFooter, 1);
    EXPECT_EQ(groups[2]->m_HasTitle + groups[2]->m_HasFooter, 0);
    EXPECT_EQ(groups[0]->m_Items[0]->m_Text, "With");
    EXPECT_EQ(groups[0]->m_Items[0]->m_NoSelect, 1);
    EXPECT_EQ(groups[1]->m_Items[0]->m_Text, "Wardrobe(s)");
}

TEST(DescriptionTemplate, ItemLinesBeforeAnyGroupAreSkippedAndLoggedOnce)
{
    // Two lines with three phrases are skipped here, yet one log line is expected, so the notice
    // is given neither per line nor per phrase.
    const Parsed parsed("SECTION: S\nStray; Words\nMore\nGROUP: G\nKept");
    ASSERT_EQ(parsed.items().size(), 1u);
    EXPECT_EQ(parsed.items()[0]->m_Text, "Kept");
    // The skipped lines still count as item lines.
    EXPECT_EQ(parsed.items()[0]->m_Line(), 2);
    EXPECT_EQ(parsed.log.size(), 1u);
}

TEST(DescriptionTemplate, AccessToLoftExampleLineGivesBoldFirstPhraseAndNumberedNames)
{
    const Parsed parsed(tarvex_test::descriptions::kAccessToLoft);
    const auto items = parsed.items();
    ASSERT_GE(items.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[static_cast<std::size_t>(i)]->m_Line(), 0);
        EXPECT_EQ(items[static_cast<std::size_t>(i)]->m_Name, "AccessToLoft!Loft! " + std::to_string(i + 1));
    }
    EXPECT_EQ(items[0]->m_OpenMarkers, "<");
    EXPECT_EQ(items[0]->m_Style, PhraseStyle::Bold);
    EXPECT_EQ(items[0]->m_Text, "Access to");
}

// SplitKeyValue lower-cases the key, accepts a colon or an equals sign, and ends the value at a
// comma or an opening brace. The comma is dropped from the rest but braces stay, which leaves a
// block that NormaliseAttributeList can turn into a plain comma list.
TEST(DescriptionTemplate, SplitKeyValueAndNormaliseAttributeList)
{
    using Tarvex::editor::NormaliseAttributeList;
    using Tarvex::editor::SplitKeyValue;
    const auto group = SplitKeyValue("GROUP: Main {Box, ClickOrder}");
    EXPECT_EQ(group.key, "group");
    EXPECT_EQ(group.value, "Main");
    EXPECT_EQ(group.rest, "{Box, ClickOrder}");
    const auto name = SplitKeyValue("Name=Detached, Bold");
    EXPECT_EQ(name.key, "name");
    EXPECT_EQ(name.value, "Detached");
    EXPECT_EQ(name.rest, "Bold");
    // A separator at the very start is no separator.
    EXPECT_EQ(SplitKeyValue("=x").key, "=x");
    EXPECT_EQ(NormaliseAttributeList(" {A}{B} {C} "), "A, B, C");
    EXPECT_EQ(NormaliseAttributeList("[Part] [Full][Half]"), "Part, Full, Half");
    // A brace that is never closed gives an empty list.
    EXPECT_EQ(NormaliseAttributeList("{"), "");
}

} // namespace DescriptionTemplateTest
