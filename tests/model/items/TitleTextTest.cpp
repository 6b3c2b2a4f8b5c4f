/*
 * Checks the text helpers for room titles, approximate areas and glazing labels by comparing what
 * they return with fixed expectations. Name splitting, room type keys and area figures are
 * parameterized suites: a small struct pairs one input with its expected result, the INSTANTIATE
 * list supplies the rows, and the TEST_P body runs once per row. A further case is therefore one
 * more row and no new test body. The tests share no objects, and the locale test is skipped where
 * no German locale can be activated.
 */
#include "model/items/AreaTexts.h"
#include "model/items/GlazingAbbreviation.h"
#include "model/items/RoomTitleText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/GermanLocale.h"

namespace {

using Lines = std::vector<std::string>;

struct NameCase {
    const char* name;
    // Expected lines from top to bottom. An empty list means that the name gives no line at all,
    // as the blank names do.
    Lines lines;
};

class TitleNameLines : public testing::TestWithParam<NameCase> { };

TEST_P(TitleNameLines, SplitsAsTheTitleShowsThem) { EXPECT_EQ(SplitTitleNameLines(GetParam().name), GetParam().lines); }

// Words break at spaces, and a one-letter word goes onto the line before it, so "Bed 2 Room 3"
// gives "Bed 2" and "Room 3". In the row with two such words in succession, the second, "2",
// starts a line of its own. An underscore becomes a space without causing a break. When adding
// bytes as \x escapes, note that an escape swallows every hex digit that follows, so a letter from
// a to f directly after one needs a separate string literal.
INSTANTIATE_TEST_SUITE_P(Names, TitleNameLines,
                         testing::Values(NameCase{"Living Room", {"Living", "Room"}},
                                         NameCase{"Bedroom 2", {"Bedroom 2"}},
                                         NameCase{"A Room", {"A", "Room"}}, // a first one-letter word is not joined
                                         NameCase{"Bed 2 Room 3", {"Bed 2", "Room 3"}},
                                         NameCase{"Utility_Room", {"Utility Room"}},
                                         NameCase{"Boot_Room_Store", {"Boot Room_Store"}}, // only the first underscore
                                         NameCase{"  Kitchen   Diner  ", {"Kitchen", "Diner"}}, NameCase{"", {}},
                                         NameCase{"   ", {}}, NameCase{"EXT1: Bedroom 2", {"EXT1:", "Bedroom 2"}},
                                         NameCase{"Study", {"Study"}}, NameCase{"X", {"X"}},
                                         // One letter is one character, however many bytes it takes.
                                         NameCase{"Salle \xC3\xA0 manger", {"Salle \xC3\xA0", "manger"}},
                                         NameCase{"Zimmer \xC3\xA4", {"Zimmer \xC3\xA4"}},
                                         NameCase{"Room \xE2\x82\xAC 2", {"Room \xE2\x82\xAC", "2"}},
                                         NameCase{"Room \xF0\x9F\x8F\xA0 Two", {"Room \xF0\x9F\x8F\xA0", "Two"}},
                                         // A letter followed by a combining accent is still one letter.
                                         NameCase{"Salle a\xCC\x80 manger", {"Salle a\xCC\x80", "manger"}},
                                         // Two letters are a word of their own.
                                         NameCase{"Room \xC3\xA9\xC3\xA9", {"Room", "\xC3\xA9\xC3\xA9"}},
                                         NameCase{"Room \xC3\xA9x", {"Room", "\xC3\xA9x"}}));

TEST(RoomTitleText, RemovesOnlyTheFirstCrLf)
{
    // Nothing takes the place of the removed break, so the words on either side run together.
    EXPECT_EQ(RemoveFirstCrLf("Two\r\nWords\r\nMore"), "TwoWords\r\nMore");
    EXPECT_EQ(RemoveFirstCrLf("Plain"), "Plain");
    EXPECT_EQ(RemoveFirstCrLf("\r\n"), "");
}

struct TypeCase {
    const char* key;
    int32_t areaType;
    // -1 means the key has no slash part, 1 and 0 come from that part, and nullopt means there is
    // a slash but the text after it is not recognised.
    std::optional<int32_t> habitable;
};

class RoomTypeKeys : public testing::TestWithParam<TypeCase> { };

TEST_P(RoomTypeKeys, GiveAreaTypeAndHabitability)
{
    RoomTypeChoice choice = ParseRoomTypeKey(GetParam().key);
    EXPECT_EQ(choice.areaType, GetParam().areaType);
    EXPECT_EQ(choice.habitable, GetParam().habitable);
}

// An unknown key falls back to 14, the same type as "Study", and so does the empty key. The part
// after the slash, unlike the key, matches in upper case as well.
INSTANTIATE_TEST_SUITE_P(Keys, RoomTypeKeys,
                         testing::Values(TypeCase{"Hall", 0, -1}, TypeCase{"Bedroom", 1, -1},
                                         TypeCase{"Bathroom", 2, -1}, TypeCase{"ShowerRoom", 3, -1},
                                         TypeCase{"Garage", 4, -1}, TypeCase{"WC", 5, -1}, TypeCase{"Reception", 6, -1},
                                         TypeCase{"Kitchen", 7, -1}, TypeCase{"Conservatory", 8, -1},
                                         TypeCase{"OtherRoom", 13, -1}, TypeCase{"Study", 14, -1},
                                         TypeCase{"bedroom", 14, -1}, // the key itself is compared exactly
                                         TypeCase{"Bedroom/habitable", 1, 1}, TypeCase{"Bedroom/HABITABLE", 1, 1},
                                         TypeCase{"Garage/NonHabitable", 4, 0},
                                         TypeCase{"Kitchen/maybe", 7, std::nullopt},
                                         TypeCase{"Kitchen/", 7, std::nullopt}, TypeCase{"", 14, -1}));

struct AreaCase {
    int64_t squareMillimetres;
    const char* metres;
    const char* feet;
};

class AreaFigures : public testing::TestWithParam<AreaCase> { };

TEST_P(AreaFigures, RoundHalfAwayFromZeroWithoutPadding)
{
    EXPECT_EQ(FormatAreaSqMetres(GetParam().squareMillimetres), GetParam().metres);
    EXPECT_EQ(FormatAreaSqFeet(GetParam().squareMillimetres), GetParam().feet);
}

// The feet come from the unrounded area: 1.25 square metres is about 13.455 square feet and gives
// 13.5, while starting from the rounded 1.3 would give 14.0.
INSTANTIATE_TEST_SUITE_P(Areas, AreaFigures,
                         testing::Values(AreaCase{0, "0.0", "0.0"}, AreaCase{1250000, "1.3", "13.5"}, // 1.25 rounds up
                                         AreaCase{1240000, "1.2", "13.3"}, AreaCase{12000000, "12.0", "129.2"},
                                         AreaCase{123456789000, "123456.8", "1328872.5"}));

TEST(AreaTexts, FormatsInBothUnitSystems)
{
    auto formats = MakeApproxAreaFormats();
    EXPECT_EQ(FormatAreaMetresOnly(formats, 12000000), "Approx. 12.0 sq. metres");
    EXPECT_EQ(FormatAreaFeetOnly(formats, 12000000), "Approx. 129.2 sq. feet");
    EXPECT_EQ(FormatAreaBoth(formats, 12000000), "Approx. 12.0 sq. metres (129.2 sq. feet)");
}

TEST(AreaTexts, IgnoreTheLocale)
{
    tarvex_test::GermanLocale german;
    // German writes a decimal comma, so a formatter that followed the locale would return "1,3"
    // below. Without the locale the checks would only repeat those of the default one.
    if (!german.m_active)
        GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    auto formats = MakeApproxAreaFormats();
    EXPECT_EQ(FormatAreaSqMetres(1250000), "1.3");
    EXPECT_EQ(FormatAreaMetresOnly(formats, 12000000), "Approx. 12.0 sq. metres");
    EXPECT_EQ(FormatAreaBoth(formats, 12000000), "Approx. 12.0 sq. metres (129.2 sq. feet)");
}

TEST(AreaTexts, AFormatWithoutFiguresIsNotReadAsPrintfFormat)
{
    // The strings serve metres, feet and both, in that order. %d and %n stay as they are, %%
    // becomes one percent sign, and the first %s takes the figure. Further %s places become empty
    // but keep the spaces between them, hence "0.0" with two trailing spaces.
    Tarvex::editor::AreaFormatStrings formats("%d %n 100%% %s", "%s %s %s", "none");
    EXPECT_EQ(FormatAreaMetresOnly(formats, 1000000), "%d %n 100% 1.0");
    EXPECT_EQ(FormatAreaFeetOnly(formats, 0), "0.0  ");
    EXPECT_EQ(FormatAreaBoth(formats, 0), "none");
}

TEST(GlazingAbbreviationTest, ShortTextPerCode)
{
    // 9 and -1 lie outside the run of codes 0 to 8 and still get "Sgl", so an unknown code has a
    // label too.
    const std::pair<int32_t, const char*> cases[]
        = {{0, "Sgl"},  {1, "None"}, {2, "Half"},  {3, "Part"}, {4, "Sgl"}, {5, "Dbl"},
           {6, "Trpl"}, {7, "Sec"},  {8, "SecLo"}, {9, "Sgl"},  {-1, "Sgl"}};
    for (const auto& [code, text] : cases)
        EXPECT_EQ(GlazingAbbreviation(code), text) << code;
}

} // namespace
