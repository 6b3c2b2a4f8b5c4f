/*
 * Fixes the results of small, independent text helpers: splitting, trimming, comparing, filling
 * placeholders, finding tags and making file names, along with colour parsing and a search in a
 * list of shared pointers. Much of the weight is on empty input, absent separators and the ends of
 * a text.
 */
#include "core/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

using Pieces = std::vector<std::string>;

// There is one piece more than there are separators, so "a,,b," gives four. An empty separator
// leaves the text whole; a plain search would find it at position 0 again and again.
TEST(SplitString, KeepsEmptyPiecesAndAlwaysGivesOne)
{
    struct Case {
        const char* text;
        const char* separator;
        Pieces expected;
    };
    const Case cases[] = {
        {"a,,b,", ",", {"a", "", "b", ""}}, {"abc", ",", {"abc"}}, {"", ",", {""}}, {",", ",", {"", ""}},
        {"a--b--c", "--", {"a", "b", "c"}}, {"a-b", "", {"a-b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitString(c.text, c.separator), c.expected) << c.text << " by " << c.separator;
}

TEST(SplitAtFirst, SplitsAtFirstOccurrenceOnly)
{
    EXPECT_EQ(SplitAtFirst("a=b=c", "="), std::make_pair(std::string("a"), std::string("b=c")));
    EXPECT_EQ(SplitAtFirst("abc", "="), std::make_pair(std::string("abc"), std::string()));
    EXPECT_EQ(SplitAtFirst("key::value", "::"), std::make_pair(std::string("key"), std::string("value")));
}

TEST(StartsEndsWith, EmptyPartIsTrue)
{
    EXPECT_TRUE(StartsWith("abc", ""));
    EXPECT_TRUE(EndsWith("abc", ""));
    EXPECT_TRUE(StartsWith("abc", "ab"));
    EXPECT_FALSE(StartsWith("ab", "abc"));
    EXPECT_TRUE(EndsWith("abc", "bc"));
    EXPECT_FALSE(EndsWith("bc", "abc"));
}

TEST(Trim, RemovesBlanksTabsAndBreaks)
{
    EXPECT_EQ(TrimLeft(" \t\r\n"), "");
    EXPECT_EQ(TrimRight(" \t\r\n"), "");
    EXPECT_EQ(TrimLeft("\t a b "), "a b ");
    EXPECT_EQ(TrimRight(" a b\r\n"), " a b");
    EXPECT_EQ(Trim(" \t\r\n"), "");
    EXPECT_EQ(Trim("\r\n a b\t "), "a b");
    // Whole CR LF pairs are removed at the ends and kept in the middle; a lone line feed stays, as
    // the next line shows.
    EXPECT_EQ(TrimLineBreaks("\r\n\r\nAddress\r\nTown\r\n"), "Address\r\nTown");
    EXPECT_EQ(TrimLineBreaks("\nA\n"), "\nA\n");
}

// A CR wins even over an earlier LF, so "a\nb\r" gives the line "a\nb", and an LF right after the
// CR goes with it. The source is cut down to the rest, so repeated calls walk through a text. An
// empty line and an empty source both return "", so a loop has to test the source.
TEST(PopFirstLine, TakesUpToFirstCrElseFirstLf)
{
    struct Case {
        const char* source;
        const char* line;
        const char* rest;
    };
    const Case cases[] = {
        {"a\r\nb", "a", "b"}, {"a\nb\r", "a\nb", ""}, {"abc", "abc", ""}, {"a\nb", "a", "b"},
        {"\r\n", "", ""},     {"a\rb", "a", "b"},     {"", "", ""},
    };
    for (const Case& c : cases) {
        std::string source = c.source;
        EXPECT_EQ(PopFirstLine(source), c.line) << c.source;
        EXPECT_EQ(source, c.rest) << c.source;
    }
}

// The sign is no sort order: "ab" and "abc" give -1 whichever comes first.
TEST(CompareNoCase, IsAnEqualityTest)
{
    EXPECT_EQ(CompareNoCase("ABC", "abc"), 0);
    EXPECT_EQ(CompareNoCase("ab", "abc"), -1);
    EXPECT_EQ(CompareNoCase("abc", "ab"), -1);
    EXPECT_EQ(CompareNoCase("abd", "ABC"), 1);
    EXPECT_EQ(CompareNoCase("abc", "ABD"), -1);
    EXPECT_EQ(CompareNoCase("", ""), 0);
}

// Leading blanks go first and the length is counted afterwards, so "  ab" comes back trimmed but
// in lower case.
TEST(CapitaliseFirstLetter, OnlyForThreeOrMoreCharacters)
{
    EXPECT_EQ(CapitaliseFirstLetter("ab"), "ab");
    EXPECT_EQ(CapitaliseFirstLetter("abc"), "Abc");
    EXPECT_EQ(CapitaliseFirstLetter("  abc"), "Abc");
    EXPECT_EQ(CapitaliseFirstLetter("  ab"), "ab");
    EXPECT_EQ(CapitaliseFirstLetter(""), "");
}

// *1* is removed without a word in its place, and no blank is added after a word, hence
// "tworooms".
TEST(ReplaceCountPlaceholders, WordsForTwoToNine)
{
    EXPECT_EQ(ReplaceCountPlaceholders("*1*bed *2*rooms"), "bed tworooms");
    EXPECT_EQ(ReplaceCountPlaceholders("*9* and *3*"), "nine and three");
    EXPECT_EQ(ReplaceCountPlaceholders(""), "");
}

TEST(AppendSquareMetreUnit, AddsUtf8SuperscriptTwo)
{
    EXPECT_EQ(AppendSquareMetreUnit("12.50"), "12.50m\xC2\xB2");
    EXPECT_EQ(AppendSquareMetreUnit(""), "");
}

// The closing tag is looked for after the opening one, so a stray "</b>" in front does no harm.
// Without a closing tag the result is empty.
TEST(ExtractTagValue, PlainTextSearch)
{
    EXPECT_EQ(ExtractTagValue("<a><b>x</b></a>", "b"), "x");
    EXPECT_EQ(ExtractTagValue("<b>one</b><b>two</b>", "b"), "one");
    EXPECT_EQ(ExtractTagValue("<b>open only", "b"), "");
    EXPECT_EQ(ExtractTagValue("no tags", "b"), "");
    EXPECT_EQ(ExtractTagValue("</b>x<b>y</b>", "b"), "y");
}

// Double slashes at the ends are dropped and leave no blank lines.
TEST(GetAddressFromTags, TurnsDoubleSlashIntoLineBreaks)
{
    EXPECT_EQ(GetAddressFromTags("<x/><address>//1 High St//Town//</address>"), "1 High St\r\nTown");
    EXPECT_EQ(GetAddressFromTags("<name>a</name>"), "");
}

// Line breaks and slashes end up as single blanks. An empty result means there is no usable name,
// so the caller needs one of its own; ".." gives "_" instead.
TEST(AddressToFileName, OneSafeLine)
{
    EXPECT_EQ(AddressToFileName(""), "");
    EXPECT_EQ(AddressToFileName("(Untitled)"), "");
    EXPECT_EQ(AddressToFileName("1 High St\r\nTown*"), "1 High St Town");
    EXPECT_EQ(AddressToFileName("../../etc/passwd"), "etc passwd");
    EXPECT_EQ(AddressToFileName("\r\n(Untitled)\r\n"), "");
    EXPECT_EQ(AddressToFileName("***"), "");
    EXPECT_EQ(AddressToFileName(".."), "_");
}

// Red ends up in the lowest byte, as in a Windows COLORREF: 112233 becomes 0x00332211. Malformed
// text gives 0, the same as black.
TEST(ParseColourHex, RedFirstAnyCase)
{
    EXPECT_EQ(ParseColourHex("112233"), 0x00332211u);
    EXPECT_EQ(ParseColourHex("aAbBcC"), 0x00CCBBAAu);
    EXPECT_EQ(ParseColourHex("White"), 0xFFFFFFu);
    EXPECT_EQ(ParseColourHex("Black"), 0u);
    EXPECT_EQ(ParseColourHex(""), 0u);
    EXPECT_EQ(ParseColourHex("12345"), 0u);
    EXPECT_EQ(ParseColourHex("11223G"), 0u);
}

// A raw pointer finds the same entry as the shared pointer that owns it.
TEST(IndexOfSharedPtr, MinusOneWhenAbsent)
{
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(2);
    auto c = std::make_shared<int>(3);
    std::vector<std::shared_ptr<int>> list = {a, b};
    EXPECT_EQ(IndexOfSharedPtr(list, a), 0);
    EXPECT_EQ(IndexOfSharedPtr(list, b), 1);
    EXPECT_EQ(IndexOfSharedPtr(list, c), -1);
    EXPECT_EQ(IndexOfSharedPtr(list, b.get()), 1);
    EXPECT_EQ(IndexOfSharedPtr(std::vector<std::shared_ptr<int>>{}, a), -1);
}

} // namespace
