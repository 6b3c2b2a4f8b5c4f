/*
 * Pins down how texts become numbers and numbers become texts: strict and lenient parsing,
 * formatting with a checked printf-like format, and lengths, areas and room sizes given in
 * millimetres. The table-driven tests stream the input into the failure message, so a bad row is
 * named and the rows after it still run. The last test repeats a selection of the same calls under
 * a German locale. Its fixture has to put the old locales back, because they are process-wide
 * state that later tests in the same binary would inherit.
 */
#include "core/NumberFormat.h"

#include "core/CoreLog.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <clocale>
#include <cstdlib>
#include <locale>

namespace {

// The whole text must be an optional single sign followed by digits; a leading blank, a trailing
// letter or a decimal point gives 0 and not a partial number. Overflow gives 0 too and is not
// clamped: 2147483647 is read, 2147483648 is not. A result of 0 therefore cannot tell a failed
// read from a zero.
TEST(StringToInt, SignAndDigitsOnlyWithinRange)
{
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // The smallest value is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // a 32-bit int, so negating it would work in another type.
    const Case cases[] = {
        {"", 0},
        {"Auto", 0},
        {"+12", 12},
        {"-12", -12},
        {"12a", 0},
        {"99999999999", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 0},
        {" 5", 0},
        {"+-5", 0},
        {"-", 0},
        {"+", 0},
        {"1.5", 0},
        {"007", 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringToInt(c.text), c.value) << '"' << c.text << '"';
}

// The 0x prefix alone selects base 16: "0x1F" gives 31, while "1F" is a malformed decimal and
// gives 0. A minus sign is refused, where strtoul would wrap the value round.
TEST(StringToUInt, HexWithPrefixElseDecimal)
{
    struct Case {
        const char* text;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"0x1F", 31},      {"31", 31}, {"0xZZ", 0},
        {"", 0},           {"-1", 0},  {"4294967295", 4294967295u},
        {"4294967296", 0}, {"0x", 0},  {"0xffffffff", 0xFFFFFFFFu},
        {"1F", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringToUInt(c.text), c.value) << '"' << c.text << '"';
}

// Blanks around the number are accepted, but the rest must be a number to its end, so "2,5" gives
// 0 and not 2. The words inf and nan, which strtod would take, count as bad text.
TEST(StringToDouble, PointDecimalOnly)
{
    EXPECT_DOUBLE_EQ(StringToDouble("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(StringToDouble(" -0.125 "), -0.125);
    EXPECT_DOUBLE_EQ(StringToDouble("+3"), 3.0);
    EXPECT_DOUBLE_EQ(StringToDouble("1e3"), 1000.0);
    EXPECT_DOUBLE_EQ(StringToDouble("2,5"), 0.0);
    EXPECT_DOUBLE_EQ(StringToDouble("abc"), 0.0);
    EXPECT_DOUBLE_EQ(StringToDouble("inf"), 0.0);
    EXPECT_DOUBLE_EQ(StringToDouble("nan"), 0.0);
    EXPECT_DOUBLE_EQ(StringToDouble(""), 0.0);
}

// Unlike StringToDouble, this stops at the first character that cannot continue the number and
// keeps what it has: "1.2.3" gives 1.2, and "1e" gives 1 because an exponent without digits does
// not belong to the number. It parts from strtod on inf and nan, which give 0.
TEST(LeadingStringToDouble, ReadsTheLeadingNumberAsStrtodDoes)
{
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"2.5", 2.5},
        {"2.5m", 2.5},
        {"  \t12'6", 12.0},
        {"-1.5", -1.5},
        {"+3", 3.0},
        {".5", 0.5},
        {"2.", 2.0},
        {"1.2.3", 1.2},
        {"1e3x", 1000.0},
        {"1e", 1.0},
        {"2,5", 2.0},
        {".", 0.0},
        {"..", 0.0},
        {"", 0.0},
        {"-", 0.0},
        {"x1", 0.0},
        {"inf", 0.0},
        {"nan", 0.0},
        {"+-1", 0.0},
        {"1e-999", 0.0},
        {"12345678901234567890", 12345678901234567890.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(LeadingStringToDouble(c.text), c.value) << c.text;
    // Beyond the double range: an infinity of the sign, for callers to clamp.
    EXPECT_EQ(LeadingStringToDouble("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(LeadingStringToDouble("-1e999"), -std::numeric_limits<double>::infinity());
}

// The shortest text of a double reads back as the same bits, at the ends of
// the range as well: subnormal values (which a strtod-based conversion
// reports as out of range), the smallest normal value, a negative zero and
// the largest value. Mesh vertices are stored as such texts.
TEST(StringToDouble, ShortestTextsReadBackExactlyAtTheEndsOfTheRange)
{
    // nextafter from the smallest normal value towards 0 gives the largest subnormal one, so the
    // list holds both sides of that border.
    const double values[] = {std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             7.46014145e-316,
                             1.0267064435006374e-309,
                             std::nextafter(std::numeric_limits<double>::min(), 0.0),
                             std::numeric_limits<double>::min(),
                             -0.0,
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max()};
    for (const double value : values) {
        // The shortest form of a double takes at most 24 characters, so 64 leave room. to_chars
        // writes no terminating null, hence the string built from two pointers.
        char buffer[64];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
        const std::string text(buffer, written.ptr);
        // Starts at a value that is not in the list, so a call that returned true without storing
        // a result would fail the comparison.
        double read = 1.0;
        ASSERT_TRUE(TryStringToDouble(text, read)) << text;
        // Compares bits, since == takes -0.0 and 0.0 as equal and would hide a lost sign.
        EXPECT_EQ(std::memcmp(&read, &value, sizeof value), 0) << text;
        const double leading = LeadingStringToDouble(text);
        EXPECT_EQ(std::memcmp(&leading, &value, sizeof value), 0) << text;
    }
}

// An inch is 25.4 mm and the fraction is cut off, not rounded: 12' is 144 inches, 3657.6 mm, and
// gives 3657. Inches stop at 11, so 5'13 counts as 71 inches, 1803 mm. In 3'045 the inches come
// out as 4, from the digits 04, which makes 40 inches or 1016 mm. A part that is not a number
// counts as 0.
TEST(FeetInchesToMillimetres, ExactIntegerArithmetic)
{
    struct Case {
        const char* text;
        std::int32_t mm;
    };
    const Case cases[] = {
        {"10'6", 3200},   {"10.6", 3200},   {"10", 3048},  {"5'13", 1803},  {"53'9", 16383},
        {"107'1", 32639}, {"107'6", 32766}, {"0'1", 25},   {"x'6", 152},    {"10'x", 3048},
        {"10'6\"", 3200}, {"", 0},          {"12'", 3657}, {"3'045", 1016},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FeetInchesToMillimetres(c.text), c.mm) << c.text;
}

// Flags and widths act as in printf, but the result is cut to a maximum: "%30d" asks for 30
// characters and gets 4 + 9 = 13.
TEST(FormatInt, CheckedFormats)
{
    EXPECT_EQ(FormatInt("", 5), "");
    EXPECT_EQ(FormatInt("%1d", 42), "42");
    EXPECT_EQ(FormatInt("Floor %d", -3), "Floor -3");
    EXPECT_EQ(FormatInt("%03d%%", 7), "007%");
    EXPECT_EQ(FormatInt("%x", 255), "ff");
    EXPECT_EQ(FormatInt("%d", -2147483647 - 1), "-2147483648");
    // At most the format's length plus nine characters.
    EXPECT_EQ(FormatInt("%30d", 1).size(), 4u + 9u);
    // A format that does not hold exactly one integer conversion reads no
    // argument that is not there.
    EXPECT_EQ(FormatInt("%s", 1), "");
    EXPECT_EQ(FormatInt("%d %d", 1), "");
    // %n would make printf store through a pointer and %f would fetch a double; neither matches
    // the int that is passed.
    EXPECT_EQ(FormatInt("%n", 1), "");
    EXPECT_EQ(FormatInt("%f", 1), "");
    EXPECT_EQ(FormatInt("%", 1), "");
    // Here the format has to use both numbers, so a single %d is refused.
    EXPECT_EQ(FormatWithTwoNumbers("%d of %d", 2, 5), "2 of 5");
    EXPECT_EQ(FormatWithTwoNumbers("%d", 2, 5), "");
}

// Ties follow printf: 2.5 is an exact half and "%.0f" takes it to the even 2. An integer
// conversion such as %d gives an empty text, because the value passed is a double.
TEST(FormatDouble, PrintfSemantics)
{
    struct Case {
        const char* format;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"%.2f", 2.5, "2.50"},
        {"%2.2f", 4.5, "4.50"},
        {"%8.3f", -1.5, "  -1.500"},
        {"%-6.1f|", 1.25, "1.2   |"},
        {"%+.1f", 3.0, "+3.0"},
        {"%06.2f", 3.14159, "003.14"},
        {"%e", 12345.678, "1.234568e+04"},
        {"%g", 0.0001, "0.0001"},
        {"%G", 1e-10, "1E-10"},
        {"%.0f", 2.5, "2"},
        {"%f", 1.0 / 3.0, "0.333333"},
        {"%d", 1.0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDouble(c.format, c.value), c.expected) << c.format;
    // The double nearest to 1.005 lies slightly below it, so this is no tie and rounds down.
    EXPECT_EQ(FormatTwoDecimals(1.005), "1.00");
    // The largest doubles still fit, with the longest precision a format may ask.
    EXPECT_EQ(FormatDouble("%.2f", 1e308).size(), 312u);
    // A sign, 309 digits before the point, the point itself and 100 decimals.
    EXPECT_EQ(FormatDouble("%.100f", -1e308).size(), 1u + 309u + 1u + 100u);
    // One decimal beyond the limit rejects the whole format; the precision is not reduced to 100.
    EXPECT_EQ(FormatDouble("%.101f", 1.0), "");
    EXPECT_EQ(FormatTwoDecimals(-0.5), "-0.50");
}

TEST(FormatDecimalPlaces, HalfAwayFromZero)
{
    EXPECT_EQ(FormatDecimalPlaces(2.5, 0), "3");
    EXPECT_EQ(FormatDecimalPlaces(-2.5, 0), "-3");
    EXPECT_EQ(FormatDecimalPlaces(1.005, 2), "1.00");
    EXPECT_EQ(FormatDecimalPlaces(-0.125, 2), "-0.13");
    EXPECT_EQ(FormatDecimalPlaces(12.0, 3), "12.000");
    // A negative number of places counts as 0.
    EXPECT_EQ(FormatDecimalPlaces(1.5, -1), "2");
}

// Areas are in square millimetres: 12345678 / 1000000 = 12.345678, shown as 12.35.
TEST(FormatMetresAndArea, TwoDecimals)
{
    EXPECT_EQ(FormatMetresTwoDecimals(4500, true), "4.50m");
    EXPECT_EQ(FormatMetresTwoDecimals(4500, false), "4.50");
    EXPECT_EQ(FormatMetresTwoDecimals(-250, true), "-0.25m");
    EXPECT_EQ(FormatSquareMetres(12345678), "12.35");
    EXPECT_EQ(FormatSquareMetres(-1500000), "-1.50");
    // This area is beyond 32 bits, so it has to be passed as a 64-bit value.
    EXPECT_EQ(FormatSquareMetres(INT64_C(5000000000000)), "5000000.00");
}

// The short form has one decimal in place of two for metres, litres and plain numbers. For feet it
// rounds more coarsely: 3150 mm is 124.02 inches, 10'4" in full but 10'3" when short.
TEST(FormatMeasurement, EveryUnitKind)
{
    struct Case {
        std::int32_t value;
        int kind;
        bool shortForm;
        const char* expected;
    };
    // Halves go away from zero on both sides, 1235 to 1.24 and -1235 to -1.24, and -4 rounds to
    // zero without keeping its sign. The smallest int has no positive counterpart in 32 bits, so
    // taking its absolute value there would overflow. The four-digit kind gives up decimals as the
    // number grows, 12.35, 123.5, 1235, and drops trailing zeros. Kind 0 gives feet and inches as
    // well, and zero inches are left out.
    const Case cases[] = {
        {1234, kMeasurementMetres, false, "1.23m"},
        {1234, kMeasurementMetres, true, "1.2m"},
        {1235, kMeasurementMetres, false, "1.24m"},
        {-1235, kMeasurementMetres, false, "-1.24m"},
        {1250, kMeasurementMetres, true, "1.3m"},
        {0, kMeasurementMetres, false, "0.00m"},
        {-4, kMeasurementMetres, false, "0.00m"},
        {-2147483647 - 1, kMeasurementMetres, false, "-2147483.65m"},
        {826, kMeasurementMetresFourDigits, false, "0.826m"},
        {838, kMeasurementMetresFourDigits, false, "0.838m"},
        {1500, kMeasurementMetresFourDigits, false, "1.5m"},
        {12345, kMeasurementMetresFourDigits, false, "12.35m"},
        {123456, kMeasurementMetresFourDigits, false, "123.5m"},
        {1234567, kMeasurementMetresFourDigits, false, "1235m"},
        {0, kMeasurementMetresFourDigits, false, "0m"},
        {120000, kMeasurementLitres, false, "120.00l"},
        {120000, kMeasurementLitres, true, "120.0l"},
        {1500, kMeasurementPlain, false, "1.50"},
        {1500, kMeasurementPlain, true, "1.5"},
        {3048, kMeasurementFeetInches, false, "10'"},
        {3200, kMeasurementFeetInches, false, "10'6\""},
        {3200, 0, false, "10'6\""},
        {3150, kMeasurementFeetInches, false, "10'4\""},
        {3150, kMeasurementFeetInches, true, "10'3\""},
        {3580, kMeasurementFeetInches, true, "11'9\""},
        {-3200, kMeasurementFeetInches, false, "-10'6\""},
        {10, kMeasurementFeetInches, false, "0'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMeasurement(c.value, c.kind, c.shortForm), c.expected) << c.value << " kind " << c.kind;
}

// The text holds whole inches, so up to half an inch, 12.7 mm, is lost, hence the tolerance of 13.
// 1000 mm is 39.37 inches, is written as 3'3" and reads back as 990.
TEST(FormatMeasurement, FeetTextReadsBackToWholeInches)
{
    for (std::int32_t mm : {0, 25, 1000, 3200, 4572, 16383, 30000})
        EXPECT_NEAR(FeetInchesToMillimetres(FormatMeasurement(mm, kMeasurementFeetInches, false)), mm, 13) << mm;
}

// By default there is one line in metres. With both systems on, the second one follows in
// brackets, and unitSetting 1 puts feet first.
TEST(FormatRoomSizeLines, OneOrTwoSystems)
{
    RoomSizeUnits metric;
    EXPECT_EQ(FormatRoomSizeLines(4500, 3200, metric), std::vector<std::string>{"4.50m x 3.20m"});

    RoomSizeUnits both;
    both.showsFeet = true;
    EXPECT_EQ(FormatRoomSizeLines(4500, 3200, both), (std::vector<std::string>{"4.50m x 3.20m", "(14'9\" x 10'6\")"}));
    both.unitSetting = 1;
    EXPECT_EQ(FormatRoomSizeLines(4500, 3200, both), (std::vector<std::string>{"14'9\" x 10'6\"", "(4.50m x 3.20m)"}));

    RoomSizeUnits largest;
    largest.largestSizeFirst = true;
    EXPECT_EQ(FormatRoomSizeLines(3200, 4500, largest), std::vector<std::string>{"4.50m x 3.20m"});

    // Feet are off by default, so without metres no system is left and the list is empty; it does
    // not hold a blank line.
    RoomSizeUnits none;
    none.showsMetres = false;
    EXPECT_TRUE(FormatRoomSizeLines(3200, 4500, none).empty());

    // A non-empty text stands in for the size at its position, while an empty one leaves the
    // measurement.
    EXPECT_EQ(FormatRoomSizeLinesWithTexts(4500, 3200, "max", "", metric), std::vector<std::string>{"max x 3.20m"});
    EXPECT_EQ(FormatRoomSizeLinesWithTexts(4500, 3200, "", "", metric), FormatRoomSizeLines(4500, 3200, metric));
}

TEST(SmallFormats, LastFourDigitsVersionsAndNumbers)
{
    // Short numbers are padded with zeros and long ones lose their leading digits, so 12345 and
    // 2345 give the same text.
    EXPECT_EQ(FormatLastFourDigits(7), "0007");
    EXPECT_EQ(FormatLastFourDigits(12345), "2345");
    EXPECT_EQ(FormatLastFourDigits(0), "0000");
    // The parts are weighted 1000000, 10000, 100 and 1: 2025000000 + 50000 + 2600 + 0. Absent
    // parts count as 0, so "1.2" gives 1000000 + 20000.
    EXPECT_EQ(VersionStringToNumber("2025.05.26.0"), 2025052600);
    EXPECT_EQ(VersionStringToNumber("1.2"), 1020000);
    EXPECT_EQ(VersionStringToNumber(""), 0);
    EXPECT_EQ(UInt64ToString(18446744073709551615ull), "18446744073709551615");
}

// A count of 0 also gives 0, which is no valid index into an empty list, so a caller has to check
// for emptiness first.
TEST(RandomIndex, InRangeAndZeroInTestRun)
{
    EXPECT_EQ(RandomIndex(true, 10), 0);
    EXPECT_EQ(RandomIndex(false, 1), 0);
    EXPECT_EQ(RandomIndex(false, 0), 0);
    bool seen[5] = {};
    // With an even spread, the chance that a given index is missed in 500 draws is 0.8 to the
    // power of 500, about 1e-49.
    for (int i = 0; i < 500; ++i) {
        int index = RandomIndex(false, 5);
        // ASSERT ends the test here, before a bad index could write outside seen.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 5);
        seen[index] = true;
    }
    for (bool s : seen)
        EXPECT_TRUE(s);
}

// A German session writes decimal commas; none of the parsing or formatting
// may follow it.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Group sizes are character values, not digits: the byte 3 means groups of three, so a stream
    // would write 1234567 as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

// Switches both the C++ global locale and the C locale, since streams follow the first and printf
// and strtod the second. GoogleTest calls TearDown even when SetUp fails or skips, so the comma
// locale does not outlive a test that stopped early.
class GermanLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A locale with a facet of its own has no name, so installing it cannot be relied on to
        // change the C locale, which is set separately below. The locale owns the facet and
        // deletes it.
        m_previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
        // A null name only queries. The returned string may be overwritten by the next setlocale
        // call, so it is copied.
        if (const char* current = std::setlocale(LC_ALL, nullptr))
            m_previousC = current;
        // The real German C locale too: scripts/install-deps.sh generates it,
        // so it is missing only where TARVEX_NO_GERMAN_LOCALE says so.
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
            // Skipping needs this explicit opt-out; otherwise a machine without the locale fails
            // and does not pass unnoticed.
            if (std::getenv("TARVEX_NO_GERMAN_LOCALE") != nullptr)
                GTEST_SKIP() << "no de_DE.UTF-8 locale (TARVEX_NO_GERMAN_LOCALE is set)";
            FAIL() << "no de_DE.UTF-8 locale: run scripts/install-deps.sh, or set TARVEX_NO_GERMAN_LOCALE=1 "
                      "where it cannot be installed";
        }
    }
    void TearDown() override
    {
        // The C++ locale goes first: if the saved one has a name, this call sets the C locale too,
        // and the saved C name must have the last word.
        std::locale::global(m_previous);
        std::setlocale(LC_ALL, m_previousC.c_str());
    }
    std::locale m_previous;
    std::string m_previousC = "C";
};

// Code that followed the session would read "2,5" as 2.5 and write 1234,50. The comma must still
// end the number, and 1234567 must stay without group separators.
TEST_F(GermanLocale, NumbersStayWithDecimalPoint)
{
    EXPECT_DOUBLE_EQ(StringToDouble("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(StringToDouble("2,5"), 0.0);
    EXPECT_DOUBLE_EQ(LeadingStringToDouble("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(LeadingStringToDouble("2,5"), 2.0);
    EXPECT_EQ(StringToInt("1234"), 1234);
    EXPECT_EQ(FormatDecimalPlaces(2.5, 1), "2.5");
    EXPECT_EQ(FormatDouble("%.2f", 1234.5), "1234.50");
    EXPECT_EQ(FormatMeasurement(1234, kMeasurementMetres, false), "1.23m");
    EXPECT_EQ(FormatMetresTwoDecimals(4500, true), "4.50m");
    EXPECT_EQ(FormatSquareMetres(12345678), "12.35");
    EXPECT_EQ(FormatInt("%d", 1234567), "1234567");
}

} // namespace
