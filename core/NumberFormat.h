#pragma once

// Parsing numbers from text and formatting numbers and measurements.
//
// None of these depends on the process locale: "2.5" is two and a half in a
// German session too, and formatted numbers always use "." as decimal point.
// The printf-style formats taken by FormatInt, FormatWithTwoNumbers and
// FormatDouble are fixed texts of the program, never outside input; they are
// still checked, and a format that does not hold exactly the conversions the
// function fills gives an empty text (and a core log line) instead of
// reading arguments that are not there.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Optional "+" or "-" and decimal digits only, within the 32-bit range;
// anything else ("", "Auto", "12a", "99999999999") gives 0.
std::int32_t StringToInt(std::string_view text);

// "0x" followed by hex digits, else decimal digits, within 32 bits; anything
// else gives 0.
std::uint32_t StringToUInt(std::string_view text);

// A decimal number with "." as decimal point (optional sign and exponent,
// blanks around it allowed); anything else, and infinities, give 0.
double StringToDouble(std::string_view text);
// As StringToDouble, telling a text that does not convert (or converts to no
// finite number) from one that reads 0: false, with value left alone.
bool TryStringToDouble(std::string_view text, double& value);

// The decimal number the text starts with, read as strtod reads one but
// with "." as decimal point whatever the locale: leading white space
// skipped, an optional sign, digits with an optional "." and exponent; the
// reading stops at the first character that does not belong ("2.5m" is 2.5,
// "12'6" is 12). No leading number gives 0; a magnitude beyond the double
// range gives an infinity of its sign (so callers can saturate), one below
// it 0. Infinity and NaN words are not read.
double LeadingStringToDouble(std::string_view text);

std::string UInt64ToString(std::uint64_t value);

// Feet and inches to millimetres: the part before "'" (else before ".", else
// the whole text) is whole feet, up to two digits after it are inches (capped
// at 11). Exact: (feet * 12 + inches) * 254 / 10, truncated. A part that does
// not convert counts as 0.
std::int32_t FeetInchesToMillimetres(std::string_view text);

// An int32 through a format holding one integer conversion ("%1d"). The
// result holds at most the format's length plus 9 characters; an empty format
// gives an empty text.
std::string FormatInt(std::string_view format, std::int32_t value);

// A format holding two integer conversions, filled with first and second.
std::string FormatWithTwoNumbers(std::string_view format, std::int64_t first, std::int64_t second);

// A double through a format holding one floating conversion (f, e or g).
std::string FormatDouble(std::string_view format, double value);

// "%.2f".
std::string FormatTwoDecimals(double value);

// value rounded half away from zero to n decimals, written with exactly n
// decimals (no point for n = 0).
std::string FormatDecimalPlaces(double value, int n);

// millimetres / 1000 as "%2.2f", followed by "m" when withUnit is set.
std::string FormatMetresTwoDecimals(std::int32_t millimetres, bool withUnit);

// square millimetres / 1000000 as "%2.2f", no unit.
std::string FormatSquareMetres(std::int64_t squareMillimetres);

// Unit kinds of FormatMeasurement.
enum MeasurementKind : int {
    kMeasurementMetres = 1,           // "4.50m", short "4.5m"
    kMeasurementMetresFourDigits = 2, // at most four significant digits: "0.826m", "12.35m"
    kMeasurementLitres = 3,           // "120.00l", short "120.0l"
    kMeasurementPlain = 4,            // "1.50", short "1.5"
    kMeasurementFeetInches = 5,       // any other kind: "10'6\"", "10'"
};

// A value in thousandths (millimetres for lengths) as text for a unit kind.
// The value is rounded (half away from zero) to what the text shows. Feet and
// inches: value * 0.03937 rounded to whole inches, then feet, "'" and, when
// the inches are not 0, the inches and '"'; the short form rounds the inches
// to steps of 3. Never fails.
std::string FormatMeasurement(std::int32_t value, int unitKind, bool shortForm);

// How a plan shows room sizes.
struct RoomSizeUnits {
    bool showsMetres = true;       // metric sizes shown
    bool showsFeet = false;        // imperial sizes shown
    bool largestSizeFirst = false; // the larger of length and width first
    bool shortForm = false;        // one decimal / inches in steps of 3
    int unitSetting = 0;           // 0: metric line first, 1: imperial line first
};

// The room-size lines "4.50m x 3.20m": one line in one unit system, or, when
// both systems are shown, two lines, the second in parentheses. No lines when
// neither is shown.
std::vector<std::string> FormatRoomSizeLines(std::int32_t length, std::int32_t width, const RoomSizeUnits& units);

// As FormatRoomSizeLines, with a measure's text ("max" or a typed size) in
// place of the formatted value where that text is not empty.
std::vector<std::string> FormatRoomSizeLinesWithTexts(std::int32_t length, std::int32_t width,
                                                      std::string_view lengthText, std::string_view widthText,
                                                      const RoomSizeUnits& units);

// Last four characters of "0000" followed by the decimal text: 7 -> "0007",
// 12345 -> "2345".
std::string FormatLastFourDigits(std::int32_t value);

// "a.b.c.d" -> a * 1000000 + b * 10000 + c * 100 + d; parts that are missing
// or do not convert count as 0.
std::int64_t VersionStringToNumber(std::string_view text);

// A uniform random whole number 0 ... count - 1 (Mersenne twister seeded from
// the system's random device); 0 in a test run and when count is below 2.
int RandomIndex(bool testRun, int count);
