// The description contents: sections found case-blind and loaded once,
// marking from the marker part only, choosing and dropping phrases in the
// level text, click-order groups kept in choice order, presses and drags,
// links, nested sub-links and the splitting of sub-link blocks.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/descriptions/DescriptionContents.h"
#include "editor/descriptions/DescriptionPhrases.h"
#include "tests/editor/descriptions/QuotedTemplates.h"
#include "tests/headless/HeadlessEditor.h"

namespace DescriptionContentsTest {

using Tarvex::editor::CContents;
using Tarvex::editor::CContentsGroup;
using Tarvex::editor::CContentsItemBase;
using Tarvex::editor::CContentsSection;
using Tarvex::editor::SplitSubText;
using tarvex_test::descriptions::TestBook;

// The quoted templates and small ones: a bath with a sub-link, its effect
// section, a click-order list, a section linking to another, and a section
// whose sub-link opens itself again.
std::shared_ptr<TestBook> MakeBook()
{
    using namespace tarvex_test::descriptions;
    // Ten keys but nine templates: "outside" has none and serves the case of a missing template.
    // The key order is the order of m_Sections, which puts "bath" at position 1. Phrases are
    // numbered from 1 within their group with links counted too, so in Bath the phrase Panel is
    // written as {Bath!Main! 3}.
    return std::make_shared<TestBook>(
        std::vector<std::string> { "accesstoloft", "bath", "effect", "frontofhouse", "linked", "loop", "order",
                                   "outside", "servinghatch", "wardrobe" },
        std::map<std::string, std::string> {
            { "accesstoloft", kAccessToLoft },
            { "bath", "<\nSECTION: Bath\nGROUP: Main\nBath; Style... {SubLink=Effect}; Panel\n>" },
            { "effect", "SECTION: Effect\nGROUP: Main\nOrnate; Plain {RoomType=Lounge}\nGROUP: Other\nGilded" },
            { "frontofhouse", kFrontOfHouse },
            { "linked", "SECTION: Linked\nGROUP: Main\nWord; To bath... {Link=Bath}; Title {IsTitle}; Gone... "
                        "{Link=Nowhere}" },
            { "loop", "SECTION: Loop\nGROUP: G\nWord; Again... {SubLink=Loop}" },
            { "order", "SECTION: Order\nGROUP: G {ClickOrder}\np1; p2; p3; p4; p5" },
            { "servinghatch", kServingHatch },
            { "wardrobe", kWardrobe },
        });
}

class DescriptionContents : public ::testing::Test {
protected:
    tarvex_test::HeadlessEditor editor;
    CContents contents { MakeBook() };

    // Makes one empty section per key. Templates are parsed later, on the first m_FindSection, so
    // a test that wants groups has to go through section() or item() first.
    void SetUp() override { contents.m_CreateSections(); }

    // Looking a section up also loads it, so the groups are filled on return. The name must be one
    // of the book's keys, because the result is dereferenced whatever the check says.
    CContentsSection& section(const std::string& name)
    {
        CContentsSection* found = contents.m_FindSection(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    // Searches by text and returns the first match over the section's groups. In a click-order
    // group the reference names a slot, not a phrase: a later toggle may swap another phrase into
    // it, so look the phrase up again after each toggle.
    CContentsItemBase& item(const std::string& sectionName, const std::string& text)
    {
        for (const auto& group : section(sectionName).m_Groups) {
            for (const auto& each : group->m_Items) {
                if (each->m_Text == text)
                    return *each;
            }
        }
        throw std::runtime_error("no phrase " + text);
    }

    std::vector<std::string> texts(const CContentsGroup& group)
    {
        std::vector<std::string> all;
        for (const auto& each : group.m_Items)
            all.push_back(each->m_Text);
        return all;
    }

    // Chooses or drops a phrase without a press, so it needs no rectangles and leaves out the hit
    // test. The tests that use m_PressAt have to call layOut first.
    void toggle(const std::string& sectionName, const std::string& text)
    {
        Tarvex::editor::ToggleDescriptionPhrase(editor, contents, item(sectionName, text));
    }

    // Lays the shown section's phrases out on one row per group: phrase i of
    // group g at (100 i, 0)-(100 i + 90, 20) within its group at (0, 30 g).
    void layOut(CContentsSection& shown)
    {
        // The origin is off zero so that a press fails if the area offset is forgotten. For
        // example at(0, 2) is (245, 17); less (5, 7) that is (240, 10), inside phrase 2, which
        // spans 200 to 290.
        contents.m_Area = CMRect(5, 7, 1005, 707);
        int32_t top = 0;
        for (const auto& group : shown.m_Groups) {
            group->m_Rect = CMRect(0, top, 1000, top + 20);
            int32_t left = 0;
            for (const auto& each : group->m_Items) {
                each->m_Rect = CMRect(left, 0, left + 90, 20);
                left += 100;
            }
            top += 30;
        }
    }

    // The point (dialog coordinates) inside phrase i of group g.
    static CMPoint at(int g, int i) { return CMPoint(5 + 100 * i + 40, 7 + 30 * g + 10); }
};

TEST_F(DescriptionContents, SectionsAreCreatedPerKeyAndFoundIgnoringCaseOnceLoaded)
{
    ASSERT_EQ(contents.m_Sections.size(), 10u);
    EXPECT_EQ(contents.m_SectionsCreated, 1);
    EXPECT_EQ(contents.m_Sections[1]->m_Name, "bath");
    EXPECT_TRUE(contents.m_Sections[1]->m_Groups.empty()) << "no template is parsed before the first lookup";

    CContentsSection* lower = contents.m_FindSection("servinghatch");
    ASSERT_NE(lower, nullptr);
    // Before loading, the name is the key in lower case, as with "bath" above; after loading it is
    // the spelling in the template's SECTION line. Lookup has to ignore case to find the section
    // both ways.
    EXPECT_EQ(lower->m_Name, "ServingHatch");
    EXPECT_EQ(contents.m_FindSection("SERVINGHATCH"), lower);
    // The section has been looked up twice by now. Parsing again would append its group a second
    // time and give 2.
    EXPECT_EQ(lower->m_Groups.size(), 1u) << "a loaded section is not parsed again";
    EXPECT_EQ(contents.m_FindSection("kitchen"), nullptr);
    EXPECT_EQ(contents.m_FindSection(""), nullptr);

    // A key without a template stays empty and is asked again on every load.
    CContentsSection* outside = contents.m_FindSection("Outside");
    ASSERT_NE(outside, nullptr);
    EXPECT_TRUE(outside->m_Groups.empty());
}

TEST_F(DescriptionContents, OnlyTheMarkerPartMarksItems)
{
    // The marker part ends at the first "[". Of its two markers the first sets phrase 2, at
    // position 1 of the list below, and the second names no known section and is ignored. The
    // {ServingHatch!Main! 4} inside the block belongs to a deeper level and must not mark anything
    // here.
    contents.m_CurrentText() = "{ServingHatch!Main! 2}{Nowhere!X! 1}[ServingHatch!Main! 3:{ServingHatch!Main! 4}:"
                               "ServingHatch!Main! 3]";
    contents.m_ShowSection(&section("servinghatch"), false);
    std::vector<int32_t> marked;
    for (const auto& each : section("servinghatch").m_Groups[0]->m_Items)
        marked.push_back(each->m_Marked);
    EXPECT_EQ(marked, (std::vector<int32_t> { 0, 1, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(contents.m_CurrentSection, &section("servinghatch"));
}

TEST_F(DescriptionContents, ChoosingInsertsBeforeTheBlocksAndDroppingRemovesEveryCopyFromTheMarkersOnly)
{
    // Phrase 2 is the sub-link Style..., and the block carries a copy of phrase 1's marker. That
    // copy has to survive the changes below, which touch the text before the first "[".
    const std::string block = "[Bath!Main! 2:{Bath!Main! 1}:Bath!Main! 2]";
    contents.m_CurrentText() = "{Bath!Main! 2}" + block;
    contents.m_ShowSection(&section("bath"), false);
    toggle("bath", "Bath");
    EXPECT_EQ(contents.m_CurrentText(), "{Bath!Main! 2}{Bath!Main! 1}" + block);
    // Selecting again writes the marker again.
    item("bath", "Bath").m_Select(contents);
    EXPECT_EQ(contents.m_CurrentText(), "{Bath!Main! 2}{Bath!Main! 1}{Bath!Main! 1}" + block);
    // The phrase is marked, so this toggle drops it. Both copies before the block go in one step;
    // leaving one behind would mark the phrase again the next time the section is shown.
    toggle("bath", "Bath");
    EXPECT_EQ(item("bath", "Bath").m_Marked, 0);
    EXPECT_EQ(contents.m_CurrentText(), "{Bath!Main! 2}" + block);
}

TEST_F(DescriptionContents, ChoosingCarriesTheRoomTypeOfThePhraseElseOfItsGroup)
{
    contents.m_ShowSection(&section("effect"), false);
    // Neither Ornate nor its group has a room type, so the result is empty. Plain brings Lounge
    // from its own {RoomType=Lounge}.
    toggle("effect", "Ornate");
    EXPECT_EQ(contents.m_RoomType, "");
    toggle("effect", "Plain");
    EXPECT_EQ(contents.m_RoomType, "Lounge");
    // Gilded has no room type of its own, so the one set here on its group is taken instead.
    section("effect").m_Groups[1]->m_RoomType = "Hall";
    toggle("effect", "Gilded");
    EXPECT_EQ(contents.m_RoomType, "Hall");
    toggle("effect", "Gilded");
    EXPECT_EQ(contents.m_RoomType, "Hall") << "dropping keeps the room type";
}

TEST_F(DescriptionContents, ClickOrderGroupKeepsChosenPhrasesInFrontInChoiceOrder)
{
    CContentsSection& order = section("order");
    layOut(order);
    contents.m_ShowSection(&order, false);
    const CContentsGroup& group = *order.m_Groups[0];
    // Copied, not referenced, because toggling swaps contents between slots. The rectangle has to
    // travel with p4 from slot 3 to the front and on to slot 1, still starting at 300.
    const CMRect p4Rect = item("order", "p4").m_Rect;

    struct Step {
        std::string toggled;
        std::vector<std::string> order;
        std::string text;
    };
    // A chosen phrase moves to the end of the chosen run at the front, and a dropped one to the
    // first place behind that run, not back to its old place. Dropping p2 from p4, p2, p5 thus
    // gives p4, p5, p2. Markers keep the template's number, so p4 writes 4 even while it stands
    // first.
    const std::vector<Step> steps {
        { "p4", { "p4", "p1", "p2", "p3", "p5" }, "{Order!G! 4}" },
        { "p2", { "p4", "p2", "p1", "p3", "p5" }, "{Order!G! 4}{Order!G! 2}" },
        { "p5", { "p4", "p2", "p5", "p1", "p3" }, "{Order!G! 4}{Order!G! 2}{Order!G! 5}" },
        { "p2", { "p4", "p5", "p2", "p1", "p3" }, "{Order!G! 4}{Order!G! 5}" },
        { "p4", { "p5", "p4", "p2", "p1", "p3" }, "{Order!G! 5}" },
    };
    // The steps build on one another: text and order carry over, so a row cannot be moved or
    // removed by itself.
    for (const Step& step : steps) {
        SCOPED_TRACE("toggle " + step.toggled);
        toggle("order", step.toggled);
        EXPECT_EQ(texts(group), step.order);
        EXPECT_EQ(contents.m_CurrentText(), step.text);
    }
    EXPECT_EQ(item("order", "p4").m_Rect, p4Rect) << "a phrase keeps its place on the screen";
    EXPECT_EQ(item("order", "p5").m_Marked, 1);
    EXPECT_EQ(item("order", "p4").m_Marked, 0);
    // An item with its placement unchanged does not reorder.
    EXPECT_FALSE(item("order", "p5").m_ReorderGroup(*order.m_Groups[0]));
}

TEST_F(DescriptionContents, PressTogglesAndDragGivesEveryPhraseTheFirstPressesState)
{
    CContentsSection& bath = section("bath");
    layOut(bath);
    contents.m_ShowSection(&bath, false);
    CContentsItemBase& first = item("bath", "Bath");
    CContentsItemBase& panel = item("bath", "Panel");

    contents.m_PressAt(editor, at(0, 0), false);
    EXPECT_EQ(first.m_Marked, 1);
    // The last argument of m_PressAt tells a drag from a first press. The first press stores the
    // state it gave the phrase, here 1 for chosen, and later drags bring the phrases they meet to
    // that state instead of toggling them.
    EXPECT_EQ(contents.m_DragState, 1);
    // The stored rectangle is the phrase's own, without the area offset of (5, 7).
    EXPECT_EQ(contents.m_PressedRect, CMRect(0, 0, 90, 20));
    contents.m_PressAt(editor, at(0, 2), true);
    EXPECT_EQ(panel.m_Marked, 1);
    contents.m_PressAt(editor, at(0, 0), true);
    EXPECT_EQ(first.m_Marked, 1) << "a drag over a phrase already in the state leaves it";
    // The sub-link takes no drag.
    contents.m_PressAt(editor, at(0, 1), true);
    EXPECT_EQ(contents.m_Level, 0);
    // The numbers 1 and 3 show that the sub-link between them wrote no marker, though the drag
    // passed over it.
    EXPECT_EQ(contents.m_CurrentText(), "{Bath!Main! 1}{Bath!Main! 3}");

    // Pressing a chosen phrase and dragging drops every phrase dragged over.
    contents.m_PressAt(editor, at(0, 2), false);
    EXPECT_EQ(contents.m_DragState, 0);
    contents.m_PressAt(editor, at(0, 0), true);
    EXPECT_EQ(first.m_Marked + panel.m_Marked, 0);
    EXPECT_EQ(contents.m_CurrentText(), "");

    // Right and bottom edges are outside; the gap between phrases is no hit.
    const CMRect pressed = contents.m_PressedRect;
    contents.m_PressAt(editor, CMPoint(5 + 90, 7 + 10), false);
    contents.m_PressAt(editor, CMPoint(5 + 10, 7 + 20), false);
    EXPECT_EQ(first.m_Marked, 0);
    EXPECT_EQ(contents.m_PressedRect, pressed);
    contents.m_PressAt(editor, CMPoint(5, 7), false);
    EXPECT_EQ(first.m_Marked, 1) << "left and top edges are inside";
}

TEST_F(DescriptionContents, PressInAClickOrderGroupKeepsTheStateTheChoiceGaveForTheDrag)
{
    CContentsSection& order = section("order");
    layOut(order);
    contents.m_ShowSection(&order, false);
    // p3 moves to the front when chosen; the item pressed then holds p1.
    contents.m_PressAt(editor, at(0, 2), false);
    // The state is taken from the choice just made. Reading it back from the pressed slot would
    // give 0, since the reorder has put an unchosen phrase there, and the drag would then drop
    // phrases instead of choosing them.
    EXPECT_EQ(contents.m_DragState, 1);
    EXPECT_EQ(texts(*order.m_Groups[0])[0], "p3");
    // p5 was not moved by the first choice and keeps its rectangle, so this point still meets it.
    // It joins the chosen run behind p3, and its marker follows in the text.
    contents.m_PressAt(editor, at(0, 4), true);
    EXPECT_EQ(item("order", "p5").m_Marked, 1);
    EXPECT_EQ(contents.m_CurrentText(), "{Order!G! 3}{Order!G! 5}");
}

TEST_F(DescriptionContents, NoSelectPhrasesTakeNoPress)
{
    CContentsSection& linked = section("linked");
    layOut(linked);
    contents.m_ShowSection(&linked, false);
    // A value no phrase has, so that any write by the press would show. The press goes to Title,
    // the third phrase, which {IsTitle} makes unselectable.
    contents.m_PressedRect = CMRect(1, 2, 3, 4);
    contents.m_PressAt(editor, at(0, 2), false);
    EXPECT_EQ(contents.m_PressedRect, CMRect(1, 2, 3, 4));
    EXPECT_EQ(contents.m_CurrentText(), "");
    EXPECT_EQ(item("linked", "Title").m_Marked, 0);
}

TEST_F(DescriptionContents, LinkMovesToItsSectionAtTheSameLevelDroppingItsOwnMarker)
{
    CContentsSection& linked = section("linked");
    layOut(linked);
    // Set on a phrase in a section that is neither left nor entered, to show that following a link
    // empties the sub-texts beyond the two sections involved.
    item("effect", "Ornate").m_SubText = "kept until a link";
    // The first marker is that of the link To bath... itself and has to go when the link is
    // followed. The second belongs to the target and has to stay, so that Bath comes up marked.
    contents.m_CurrentText() = "{Linked!Main! 2}{Bath!Main! 1}";
    contents.m_ShowSection(&linked, false);
    ASSERT_EQ(item("linked", "To bath...").m_Marked, 1);

    contents.m_PressAt(editor, at(0, 1), true);
    EXPECT_EQ(contents.m_CurrentSection, &linked) << "a link takes no drag";

    contents.m_PressAt(editor, at(0, 1), false);
    EXPECT_EQ(contents.m_CurrentSection, &section("bath"));
    EXPECT_EQ(contents.m_Level, 0);
    EXPECT_EQ(contents.m_CurrentText(), "{Bath!Main! 1}");
    EXPECT_EQ(item("bath", "Bath").m_Marked, 1);
    EXPECT_EQ(item("effect", "Ornate").m_SubText, "");

    // A link to no section stays where it is.
    contents.m_ShowSection(&linked, false);
    contents.m_PressAt(editor, at(0, 3), false);
    EXPECT_EQ(contents.m_CurrentSection, &linked);
}

TEST_F(DescriptionContents, SubLinkOpensItsBlockOneLevelUpAndClosingStoresTheChoiceBack)
{
    CContentsSection& bath = section("bath");
    layOut(bath);
    const std::string block = "[Bath!Main! 2:{Effect!Main! 1}:Bath!Main! 2]";
    // Four parts with different fates: the sub-link's marker and block are taken out on opening,
    // while the marker of Bath and the block of Other must stay in level 0.
    contents.m_CurrentText() = "{Bath!Main! 2}{Bath!Main! 1}" + block + "[Other:{X}:Other]";
    contents.m_ShowSection(&bath, false);

    contents.m_PressAt(editor, at(0, 1), false);
    ASSERT_EQ(contents.m_Level, 1);
    // Opening splits the text: level 0 keeps what is left without the marker and the block, and
    // level 1 starts with the block's inside, from which Ornate is marked.
    EXPECT_EQ(contents.m_LevelTexts[0], "{Bath!Main! 1}[Other:{X}:Other]");
    EXPECT_EQ(contents.m_LevelTexts[1], "{Effect!Main! 1}");
    // The opened link is remembered under the new level, so that a caller can find which link to
    // close from the level alone, as the nesting test does.
    EXPECT_EQ(contents.m_LevelLinks[1], &item("bath", "Style..."));
    EXPECT_EQ(contents.m_CurrentSection, &section("effect"));
    EXPECT_EQ(item("effect", "Ornate").m_Marked, 1);

    // Closing puts the marker back before the first "[" and the block after
    // the existing blocks.
    CContentsItemBase& link = item("bath", "Style...");
    contents.m_CloseSubLink(link);
    EXPECT_EQ(contents.m_Level, 0);
    EXPECT_EQ(contents.m_LevelTexts[0], "{Bath!Main! 1}{Bath!Main! 2}[Other:{X}:Other]" + block);
    // The sub-text is the wording of the choice made below, Ornate, put in lower case.
    EXPECT_EQ(link.m_SubText, "ornate");
    EXPECT_EQ(contents.m_CurrentSection, &bath);
    EXPECT_EQ(link.m_Marked, 1);

    // A sub-section left without choice loses both marker and block.
    contents.m_OpenSubLink(link);
    // Ornate was marked again from the stored block on reopening, so this toggle drops it and
    // leaves level 1 empty.
    toggle("effect", "Ornate");
    EXPECT_EQ(contents.m_CurrentText(), "");
    contents.m_CloseSubLink(link);
    EXPECT_EQ(contents.m_LevelTexts[0], "{Bath!Main! 1}[Other:{X}:Other]");
    EXPECT_EQ(link.m_SubText, "");
    EXPECT_EQ(link.m_Marked, 0);
}

TEST_F(DescriptionContents, SubLinksNestNineLevelsAndTheTenthIsRefused)
{
    CContentsSection& loop = section("loop");
    contents.m_ShowSection(&loop, false);
    // Each level chooses its word and opens the next.
    for (int level = 1; level <= 9; ++level) {
        // The same section is shown on every level, so the marks must be set anew from the new
        // level's empty text. If Word stayed marked from the level below, this toggle would drop
        // it.
        toggle("loop", "Word");
        contents.m_OpenSubLink(item("loop", "Again..."));
        EXPECT_EQ(contents.m_Level, level);
    }
    toggle("loop", "Word");
    // Gives the refused link something to lose. If the limit were checked after the block had been
    // split off, the text would come back shorter than the copy kept here.
    contents.m_CurrentText() += "[Loop!G! 2:{Loop!G! 1}:Loop!G! 2]";
    const std::string kept = contents.m_CurrentText();
    contents.m_OpenSubLink(item("loop", "Again..."));
    EXPECT_EQ(contents.m_Level, 9);
    EXPECT_EQ(contents.m_CurrentText(), kept) << "the refused sub-link keeps its sub-text";

    // Closing all nine levels writes nested blocks into level 0.
    contents.m_CurrentText() = "{Loop!G! 1}";
    for (int level = 9; level >= 1; --level)
        contents.m_CloseSubLink(*contents.m_LevelLinks.at(static_cast<std::size_t>(level)));
    EXPECT_EQ(contents.m_Level, 0);
    const std::string& top = contents.m_LevelTexts[0];
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. It
    // shows two nested levels with their word, link marker and block in that order.
    EXPECT_EQ(top.rfind("{Loop!G! 1}{Loop!G! 2}[Loop!G! 2:{Loop!G! 1}{Loop!G! 2}[Loop!G! 2:", 0), 0u) << top;
    std::size_t blocks = 0;
    // Moving on by one character, not past the whole block, finds the openings nested inside as
    // well. A block's closing has no "[" in front of the name and is not counted.
    for (std::size_t at = top.find("[Loop!G! 2:"); at != std::string::npos; at = top.find("[Loop!G! 2:", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 9u);
    // Closing at level 0 changes nothing.
    contents.m_CloseSubLink(item("loop", "Again..."));
    EXPECT_EQ(contents.m_LevelTexts[0], top);
}

TEST_F(DescriptionContents, ShowingWithTheFlagEmptiesEverySubText)
{
    item("bath", "Style...").m_SubText = "ornate";
    // One sub-text lies in the section about to be shown and one in another, so the flag is seen
    // to work across sections.
    item("effect", "Gilded").m_SubText = "x";
    contents.m_ShowSection(&section("effect"), false);
    EXPECT_EQ(item("bath", "Style...").m_SubText, "ornate");
    contents.m_ShowSection(&section("effect"), true);
    EXPECT_EQ(item("bath", "Style...").m_SubText, "");
    EXPECT_EQ(item("effect", "Gilded").m_SubText, "");
}

TEST_F(DescriptionContents, FindingTheOwnerOfAForeignItemOrGroupRaises)
{
    CContentsSection& bath = section("bath");
    CContentsGroup& group = *bath.m_Groups[0];
    EXPECT_EQ(&contents.m_FindGroupContainingItem(*group.m_Items[2]), &group);
    EXPECT_EQ(&contents.m_FindSectionContainingGroup(group), &bath);

    // The stray group names bath as its section but is not in that section's m_Groups, and the
    // foreign item stands likewise to the group. Both searches go by what the lists contain, so
    // the back reference does not help and they throw.
    CContentsGroup stray(bath);
    CContentsItemBase foreign(stray);
    EXPECT_THROW(contents.m_FindGroupContainingItem(foreign), std::exception);
    // Caught by hand because the message is checked too, which EXPECT_THROW does not do.
    try {
        contents.m_FindSectionContainingGroup(stray);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "CContents::m_FindSectionContainingGroup");
    }
}

TEST_F(DescriptionContents, SwappingContentsKeepsGroupAndIdentity)
{
    CContentsGroup& group = *section("bath").m_Groups[0];
    CContentsItemBase& a = *group.m_Items[0];
    CContentsItemBase& b = *group.m_Items[1];
    a.m_Marked = 1;
    a.m_Rect = CMRect(1, 2, 3, 4);
    Tarvex::editor::SwapItemContents(a, b);
    EXPECT_EQ(a.m_Text, "Style...");
    EXPECT_EQ(a.m_IsSubLink, 1);
    // The index moves with the phrase. That is why a phrase in a click-order group still writes
    // its template number after a reorder.
    EXPECT_EQ(a.m_Index, 2);
    EXPECT_EQ(b.m_Text, "Bath");
    EXPECT_EQ(b.m_Marked, 1);
    EXPECT_EQ(b.m_Rect, CMRect(1, 2, 3, 4));
    // The group and the place in m_Items stay with the object; just the contents change hands.
    // Pointers to items therefore stay valid over a swap but may show another phrase.
    EXPECT_EQ(a.m_Group, &group);
    EXPECT_EQ(b.m_Group, &group);
    EXPECT_EQ(group.m_Items[0].get(), &a);
}

TEST(DescriptionSubText, SplitSubTextCutsTheBlockAndTheMarkerOfTheName)
{
    struct Case {
        std::string text;
        std::string name;
        std::string remainder;
        std::string subText;
    };
    // In the first row the block runs from "[L:" to ":L]": its inside, {x}{y}, is the sub-text,
    // and the text around it is joined. The marker {L} is then cut as well, leaving {a}[M:{z}:M].
    // An {L} inside another block stays, as the fourth row shows.
    const std::vector<Case> cases {
        { "{a}{L}[L:{x}{y}:L][M:{z}:M]", "L", "{a}[M:{z}:M]", "{x}{y}" },
        // Nested blocks come out whole.
        { "{L}[L:{x}{N}[N:{y}:N]:L]", "L", "", "{x}{N}[N:{y}:N]" },
        { "{a}{L}", "L", "{a}", "" },
        { "{a}[M:{L}:M]", "L", "{a}[M:{L}:M]", "" },
        { "{a}:L][L:{x}:L]", "L", "", "" },
        { "{L}[L:L:L:{x}:L]", "L", "", "{x}" },
        // Without its closing the rest of the text is the sub-text.
        { "{a}{L}[L:{x}[M:{y}:M]", "L", "{a}", "{x}[M:{y}:M]" },
        { "[L:", "L", "", "" },
        { "[L:L]", "L", "", "L]" },
        { "", "L", "", "" },
    };
    // In "[L:L]" the only ":L]" shares its colon with the opening and does not count as a closing,
    // so the rest, "L]", becomes the sub-text. In "[L:L:L:{x}:L]" the repeated "L:" behind the
    // opening is left out of the sub-text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The remainder comes first in the pair. Both parts are strings, so swapping the names
        // would still compile.
        const auto [remainder, subText] = SplitSubText(c.text, c.name);
        EXPECT_EQ(remainder, c.remainder);
        EXPECT_EQ(subText, c.subText);
    }
}

} // namespace DescriptionContentsTest
