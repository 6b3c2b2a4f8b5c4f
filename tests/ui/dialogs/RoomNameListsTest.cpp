// The room-name lists: byte-order sorting, letter headings, the five-column
// spreads of the large list and of the small dialog's pages, the built-in
// English and German lists as the dialogs show them, and the column widths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TextStyle.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/FixedWidthMeasurer.h"
#include "ui/dialogs/RoomNameLists.h"

namespace RoomNameListsTest {

using namespace Tarvex::editor::ui;

// Builds a list by hand for the column tests. A one-byte name becomes a heading, and the other
// names take the types 0, 1, 2 and so on. A heading does not use up a number: {"Aa", "B", "Bb"}
// gets type 0, the heading type and type 1.
RoomNameList Names(const std::vector<std::string>& names)
{
    RoomNameList list;
    int32_t type = 0;
    for (const std::string& name : names)
        list.push_back({name.size() == 1 ? kHeadingRoomType : type++, name});
    return list;
}

std::vector<std::string> Texts(const RoomNameList& list)
{
    std::vector<std::string> texts;
    for (const RoomNameEntry& entry : list)
        texts.push_back(entry.name);
    return texts;
}

// Reduces a spread to its column lengths. A failed fill gives an empty vector here, while a fill
// that succeeds with nothing to place gives five zeros, so the two outcomes stay apart in the
// expectations.
std::vector<size_t> Sizes(const RoomNameColumns& columns)
{
    std::vector<size_t> sizes;
    for (const RoomNameList& column : columns)
        sizes.push_back(column.size());
    return sizes;
}

// A missing name is recorded as a non-fatal failure and gives list.size(), one past the last
// index. The caller's comparison then still runs without reading outside the list.
size_t IndexOf(const RoomNameList& list, const std::string& name)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name)
            return i;
    ADD_FAILURE() << name << " is not listed";
    return list.size();
}

TEST(RoomNameLists, TypesListedAndEmphasised)
{
    for (const int32_t language : {0, 1, 7}) {
        const std::vector<int32_t> all = GetAllRoomTypes(language);
        // Fatal on purpose: front() and back() below must not be called on an empty vector.
        ASSERT_EQ(all.size(), 93u) << language;
        EXPECT_EQ(all.front(), 0);
        EXPECT_EQ(all.back(), 92);
    }
    const std::vector<int32_t> common = GetCommonRoomTypes();
    ASSERT_EQ(common.size(), 17u);
    // The names come back sorted, whatever order the types were passed in, so "Bathroom" is
    // expected first without saying which of the two types it belongs to.
    const RoomNameList named = MakeSortedRoomNames({common.front(), common.back()}, 0);
    EXPECT_EQ(Texts(named), (std::vector<std::string>{"Bathroom", "Utility"}));
}

TEST(RoomNameLists, NamesSortByTheirBytes)
{
    // Upper case before lower case; a blank, a hyphen or a digit before any
    // letter; a prefix before the longer name.
    struct Case {
        const char* earlier;
        const char* later;
    };
    const RoomNameList english = MakeSortedRoomNames(GetAllRoomTypes(0), 0);
    ASSERT_EQ(english.size(), 93u);
    // Each pair turns on one byte. "Bedroom 6" and "Bedroom Area" differ at '6' (0x36) against 'A'
    // (0x41), "En-suite" and "Entrance Hall" at '-' (0x2D) against 't' (0x74), and "WC" and
    // "Walk-in Wardrobe" at 'C' (0x43) against 'a' (0x61). A sort that ignored case would put
    // "Walk-in Wardrobe" before "WC".
    for (const Case& c : {Case{"Bedroom", "Bedroom 1"}, Case{"Bedroom 6", "Bedroom Area"},
                          Case{"En-suite", "Entrance Hall"}, Case{"WC", "Walk-in Wardrobe"}}) {
        EXPECT_LT(IndexOf(english, c.earlier), IndexOf(english, c.later)) << c.earlier << " / " << c.later;
    }
    EXPECT_EQ(english.front().name, "Balcony");
    EXPECT_EQ(english.front().roomType, 0) << "the type travels with its name";
    EXPECT_EQ(english.back().name, "Workshop");
    EXPECT_EQ(english.back().roomType, 92);
    // Every other language value is English.
    EXPECT_EQ(MakeSortedRoomNames({0, 92}, 5), MakeSortedRoomNames({0, 92}, 0));
    // A type the table lacks comes first with an empty name.
    EXPECT_EQ(Texts(MakeSortedRoomNames({92, 500}, 0)), (std::vector<std::string>{"", "Workshop"}));
}

TEST(RoomNameLists, LetterHeadings)
{
    struct Case {
        std::vector<std::string> sorted;
        std::vector<std::string> withHeadings;
    };
    const Case cases[] = {
        {{}, {}},
        {{"Attic", "Attic Room", "Bay"}, {"A", "Attic", "Attic Room", "B", "Bay"}},
        // First letters differing only in case get headings of their own.
        {{"Attic", "attic"}, {"A", "Attic", "a", "attic"}},
        // A name beginning with the starting initial gets none.
        {{"*Star", "Bay"}, {"*Star", "B", "Bay"}},
    };
    for (const Case& c : cases) {
        const RoomNameList out = InsertLetterHeadings(Names(c.sorted));
        EXPECT_EQ(Texts(out), c.withHeadings);
        // Every one-byte name in the result must carry the heading type, because the dialogs'
        // lists hold headings and rooms side by side and only the type tells them apart.
        for (const RoomNameEntry& entry : out) {
            if (entry.name.size() == 1) {
                EXPECT_EQ(entry.roomType, kHeadingRoomType) << entry.name;
            }
        }
    }
}

TEST(RoomNameLists, FillingFiveColumns)
{
    struct Case {
        const char* what;
        std::vector<std::string> names;
        int32_t rows;
        std::vector<size_t> sizes; // empty: fails
    };
    const std::vector<std::string> nine = {"Aa", "Ab", "Ac", "Ad", "Ae", "Af", "Ag", "Ah", "Ai"};
    // Ten names are exactly five columns of two, the smallest list that fills the fifth column
    // completely at two rows. With nine names, one row there stays free and the fill succeeds.
    const std::vector<std::string> ten = {"Aa", "Ab", "Ac", "Ad", "Ae", "Af", "Ag", "Ah", "Ai", "Aj"};
    const Case cases[] = {
        {"fits with a free row", nine, 2, {2, 2, 2, 2, 1}},
        {"the fifth column must keep a free row", ten, 2, {}},
        {"past the fifth column", ten, 1, {}},
        {"a heading never takes a column's last row", {"Aa", "B", "Bb", "Bc"}, 2, {1, 2, 1, 0, 0}},
        {"a heading on the last row of the fifth column fails", {"Aa", "Ab", "Ac", "Ad", "B", "Ba"}, 1, {}},
        {"no rows for entries", {"Aa"}, 0, {}},
        {"no entries", {}, 0, {0, 0, 0, 0, 0}},
    };
    // In the heading case with two rows, "Aa" takes the first row of column one. "B" would land on
    // that column's last row, so it moves on and stands above "Bb" in column two, which leaves
    // "Bc" for column three: 1, 2, 1, 0, 0.
    for (const Case& c : cases) {
        EXPECT_EQ(Sizes(FillNameColumns(Names(c.names), c.rows)), c.sizes) << c.what;
    }
    // Exactly filling five columns of the starting row count takes one row
    // more.
    EXPECT_EQ(Sizes(SplitIntoNameColumns(Names(ten))), (std::vector<size_t>{3, 3, 3, 1, 0}));
    // Sizes alone would not show which entries moved, so this checks that the heading went to the
    // second column together with the first name under it.
    EXPECT_EQ(Texts(FillNameColumns(Names({"Aa", "B", "Bb", "Bc"}), 2)[1]), (std::vector<std::string>{"B", "Bb"}));
}

TEST(RoomNameLists, SmallDialogPagesHoldAtMost49)
{
    std::vector<std::string> names;
    // Makes 50 different names already in byte order: "Room Aa" to "Room Az" for 0 to 25, then
    // "Room Ba" to "Room Bx" for 26 to 49. All are longer than one byte, so Names() turns none of
    // them into a heading.
    for (int i = 0; i < 50; ++i)
        names.push_back("Room " + std::string(1, static_cast<char>('A' + i / 26))
                        + std::string(1, static_cast<char>('a' + i % 26)));
    const RoomNameList fifty = Names(names);
    const RoomNameList fortyNine(fifty.begin(), fifty.end() - 1);
    // Five columns of ten rows would hold 50, but the fifth must keep a free row, which makes 49
    // the limit. One name more gives an empty result, not a taller page.
    EXPECT_EQ(Sizes(SplitPageIntoColumns(fortyNine)), (std::vector<size_t>{10, 10, 10, 10, 9}));
    EXPECT_TRUE(SplitPageIntoColumns(fifty).empty());
}

TEST(RoomNameLists, BuiltInLargeListsInBothLanguages)
{
    struct Case {
        int32_t language;
        size_t entries;
        std::vector<size_t> sizes;
        std::vector<std::string> firstColumnBegins;
    };
    // The entry counts are the 93 names plus one heading per first letter: 19 headings in English
    // and 20 in German. Each row of sizes adds up to its entry count. A column of 22 between
    // columns of 23 is one whose last row would have been a heading, which moved to the next
    // column.
    const Case cases[] = {
        {0, 112, {23, 22, 23, 23, 21}, {"B", "Balcony", "Basement", "Bathroom", "Bedroom", "Bedroom 1"}},
        // The German names are the strings table's (113 with their headings).
        {1, 113, {23, 23, 22, 23, 22}, {"A", "Abstellraum", "Anbau", "Ankleidebereich"}},
    };
    for (const Case& c : cases) {
        // Sorting has to come before the headings, since a heading is put in where the first
        // letter changes. On an unsorted list the same letter could get several.
        const RoomNameList withHeadings
            = InsertLetterHeadings(MakeSortedRoomNames(GetAllRoomTypes(c.language), c.language));
        EXPECT_EQ(withHeadings.size(), c.entries) << c.language;
        const RoomNameColumns columns = SplitIntoNameColumns(withHeadings);
        EXPECT_EQ(Sizes(columns), c.sizes) << c.language;
        // Fatal because a failed split returns no columns, and columns[0] is read next.
        ASSERT_EQ(columns.size(), 5u);
        const std::vector<std::string> first = Texts(columns[0]);
        EXPECT_EQ(
            std::vector<std::string>(first.begin(), first.begin() + static_cast<long>(c.firstColumnBegins.size())),
            c.firstColumnBegins)
            << c.language;
    }
    const RoomNameColumns english
        = SplitIntoNameColumns(InsertLetterHeadings(MakeSortedRoomNames(GetAllRoomTypes(0), 0)));
    const std::vector<std::string> last = Texts(english[4]);
    // The end of the fifth column shows that no name was lost while the columns were filled:
    // "Workshop" is also the last name of the sorted list.
    EXPECT_EQ(std::vector<std::string>(last.end() - 3, last.end()),
              (std::vector<std::string>{"Walk-in Wardrobe", "Wet Room", "Workshop"}));
}

TEST(RoomNameLists, BuiltInSmallPages)
{
    struct Case {
        int32_t language;
        const char* pageOneEnds;
        const char* pageTwoBegins;
    };
    // The German literals are split after \xBC because a hex escape takes in every hex digit that
    // follows it, and the 'c' of "che" is one. The two bytes C3 BC are the letter ü in UTF-8.
    for (const Case& c : {Case{0, "Kitchen/Diner", "Kitchen/Dining Room"},
                          Case{1,
                               "K\xC3\xBC"
                               "che",
                               "K\xC3\xBC"
                               "che/Essbereich"}}) {
        const RoomNameList sorted = MakeSortedRoomNames(GetAllRoomTypes(c.language), c.language);
        ASSERT_EQ(sorted.size(), 93u);
        // Index 48 is the 49th name, the last that fits on the first page, and index 49 opens the
        // second. The small pages are cut from the plain sorted list, without letter headings.
        EXPECT_EQ(sorted[48].name, c.pageOneEnds) << c.language;
        EXPECT_EQ(sorted[49].name, c.pageTwoBegins) << c.language;
        EXPECT_EQ(Sizes(SplitPageIntoColumns(RoomNameList(sorted.begin(), sorted.begin() + 49))),
                  (std::vector<size_t>{10, 10, 10, 10, 9}));
        // The second page takes the remaining 93 - 49 = 44 names: four full columns of ten and
        // four names in the fifth.
        EXPECT_EQ(Sizes(SplitPageIntoColumns(RoomNameList(sorted.begin() + 49, sorted.end()))),
                  (std::vector<size_t>{10, 10, 10, 10, 4}));
    }
}

TEST(RoomNameLists, ColumnWidthsShareTheAvailableWidth)
{
    tarvex_test::HeadlessEditor editor;
    tarvex_test::FixedWidthMeasurer measurer;
    TextStyle style;
    style.m_fontId = 1;
    style.m_size = 10.0; // one pixel a byte
    struct Case {
        RoomNameColumns columns;
        int32_t available;
        std::vector<int32_t> widths;
    };
    const Case cases[] = {
        // 30 and 10 pixels of text share 880: 660 and 220.
        {{Names({"Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "Bb"}), Names({"Cccccccccc"}), {}, {}, {}},
         880,
         {660, 220, 0, 0, 0}},
        // Rounded up: 10 x 100/30 = 33.3.
        {{Names({"Aaaaaaaaaa"}), Names({"Bbbbbbbbbb"}), Names({"Cccccccccc"}), {}, {}}, 100, {34, 34, 34, 0, 0}},
        // Nothing to measure: no division by zero.
        {{{}, {}, {}, {}, {}}, 880, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Each column is weighed by its widest name, so "Bb" next to the 30-byte name has no
        // effect. As each share is rounded up on its own, the widths can add up to more than is
        // available: three times 34 is 102 for 100 pixels.
        EXPECT_EQ(CalculateNameColumnWidths(editor, &measurer, style, c.columns, c.available), c.widths);
    }
    // Shows that the style reached the measurer: font id 1 as "Arial", and the size unscaled.
    EXPECT_EQ(measurer.lastFont, "Arial");
    EXPECT_DOUBLE_EQ(measurer.lastSize, 10.0);
}

} // namespace RoomNameListsTest
