/*
 * Turns numbers, lengths and areas into display text and reads numbers back from text. Parsing
 * rests on std::from_chars and floating-point output on std::to_chars, so the decimal point is "."
 * whatever locale is set. The printf-style formatters pack their values into a list and pass
 * through FillFormatOrLog, which fills the format or logs it and gives an empty text. Measurements
 * in metres and litres go another way, through integer rounding and FixedFromScaled, so no binary
 * fraction can disturb a half. The strict readers answer a malformed text with 0 or false instead
 * of throwing. Apart from each thread's random generator no state is kept between calls.
 */
#include "core/NumberFormat.h"

#include "core/CoreLog.h"
#include "core/TextHelpers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <variant>

namespace {

// The result is a view into the caller's text, so it lives no longer than that text. Only blanks
// and tabs go; a line break stays and makes the strict readers refuse the text.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Integer division rounding halves away from zero (divisor > 0).
std::int64_t RoundDiv(std::int64_t value, std::int64_t divisor)
{
    // Integer division cuts towards zero, so half the divisor is added to the magnitude and the
    // sign put back afterwards: with divisor 10, 15 gives 20 / 10 = 2 and -15 gives -2.
    if (value >= 0)
        return (value + divisor / 2) / divisor;
    return -((-value + divisor / 2) / divisor);
}

// units / 10^decimals written with exactly `decimals` decimals.
std::string FixedFromScaled(std::int64_t units, int decimals)
{
    bool negative = units < 0;
    // Adding 1 before negating keeps the lowest int64 in range, as its plain negation would
    // overflow; the 1 is put back once the value is unsigned.
    std::uint64_t magnitude
        = negative ? static_cast<std::uint64_t>(-(units + 1)) + 1 : static_cast<std::uint64_t>(units);
    std::string digits = std::to_string(magnitude);
    if (decimals > 0) {
        // Zeros are added until one digit stands before the point: 5 units with 2 decimals become
        // "005", then "0.05".
        if (digits.size() <= static_cast<std::size_t>(decimals))
            digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
    }
    return negative ? "-" + digits : digits;
}

// ---- printf-style formats filled without the C library's locale ----------

struct Conversion {
    bool leftAlign = false;
    bool plusSign = false;
    bool spaceSign = false;
    bool zeroPad = false;
    bool alternate = false;
    int width = 0;
    // -1 means that the format gave no precision, which differs from an explicit 0: a float then
    // gets 6 decimals, and an integer keeps its zero padding.
    int precision = -1;
    char type = 0;
};

using FormatArg = std::variant<std::int64_t, double>;

bool IsIntegerType(char type)
{
    return type == 'd' || type == 'i' || type == 'u' || type == 'x' || type == 'X' || type == 'o';
}

bool IsFloatType(char type)
{
    return type == 'f' || type == 'F' || type == 'e' || type == 'E' || type == 'g' || type == 'G';
}

// The sign comes separately so that zero padding can go between it and the digits: "%05d" with -42
// has sign "-", body "42" and a fill of 2, giving "-0042". Left alignment wins over zero padding,
// and a text already as wide as asked is never cut.
std::string Pad(std::string sign, std::string body, const Conversion& conv, bool numeric)
{
    std::size_t length = sign.size() + body.size();
    std::size_t width = static_cast<std::size_t>(conv.width);
    if (length >= width)
        return sign + body;
    std::size_t fill = width - length;
    if (conv.leftAlign)
        return sign + body + std::string(fill, ' ');
    if (conv.zeroPad && numeric)
        return sign + std::string(fill, '0') + body;
    return std::string(fill, ' ') + sign + body;
}

// Works on an unsigned magnitude and keeps the sign apart for Pad. The plus and blank flags matter
// only for d and i; the other types carry no sign.
std::string FormatIntegerConversion(const Conversion& conv, std::int64_t value)
{
    std::string sign;
    std::uint64_t magnitude;
    bool isSigned = conv.type == 'd' || conv.type == 'i';
    if (isSigned) {
        bool negative = value < 0;
        magnitude = negative ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
        if (negative)
            sign = "-";
        else if (conv.plusSign)
            sign = "+";
        else if (conv.spaceSign)
            sign = " ";
    } else {
        // As printf does, an unsigned conversion of an int shows its bits.
        magnitude = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
    }
    int base = (conv.type == 'x' || conv.type == 'X') ? 16 : conv.type == 'o' ? 8 : 10;
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, base);
    std::string body(buffer, result.ptr);
    if (conv.type == 'X')
        for (char& c : body)
            if (c >= 'a' && c <= 'f')
                c = static_cast<char>(c - 'a' + 'A');
    if (conv.precision >= 0) {
        // As in printf, zero with an explicit precision of 0 prints no digits at all. Otherwise
        // the precision is a minimum number of digits: "%.3d" with 7 gives "007".
        if (conv.precision == 0 && magnitude == 0)
            body.clear();
        else if (body.size() < static_cast<std::size_t>(conv.precision))
            body.insert(0, static_cast<std::size_t>(conv.precision) - body.size(), '0');
    }
    // The prefix joins the sign, not the digits, so that zero padding falls behind it: "%#06x"
    // with 255 gives "0x00ff". Zero gets no prefix.
    if (conv.alternate && magnitude != 0 && base == 16)
        sign += conv.type == 'X' ? "0X" : "0x";
    // An explicit precision switches the 0 flag off for integers, so "%05.3d" with 7 is padded
    // with blanks to "  007".
    Conversion padding = conv;
    if (conv.precision >= 0)
        padding.zeroPad = false;
    return Pad(sign, body, padding, true);
}

std::string FormatFloatConversion(const Conversion& conv, double value)
{
    std::string sign;
    // The sign bit is tested instead of value < 0 so that negative zero keeps its minus, and so
    // does a small negative that rounds to zero: -0.001 with "%.2f" gives "-0.00".
    if (std::signbit(value))
        sign = "-";
    else if (conv.plusSign)
        sign = "+";
    else if (conv.spaceSign)
        sign = " ";
    double magnitude = std::fabs(value);
    bool upper = conv.type == 'F' || conv.type == 'E' || conv.type == 'G';
    std::string body;
    if (std::isnan(magnitude) || std::isinf(magnitude)) {
        body = std::isnan(magnitude) ? "nan" : "inf";
        // Infinity and NaN are filled with blanks even under the 0 flag, since zeros in front of a
        // word would make no number.
        Conversion padding = conv;
        padding.zeroPad = false;
        if (upper)
            for (char& c : body)
                c = static_cast<char>(c - 'a' + 'A');
        return Pad(sign, body, padding, false);
    }
    int precision = conv.precision < 0 ? 6 : conv.precision;
    std::chars_format format = std::chars_format::fixed;
    char lower = static_cast<char>(upper ? conv.type - 'A' + 'a' : conv.type);
    if (lower == 'e')
        format = std::chars_format::scientific;
    else if (lower == 'g')
        format = std::chars_format::general;
    // The general style counts significant digits and needs at least one, so a precision of 0 is
    // read as 1.
    if (lower == 'g' && precision == 0)
        precision = 1;
    // Large enough for the longest fixed text: 309 digits before the point, the point itself and
    // the 100 decimals that FillFormat allows come to 410 characters.
    char buffer[512];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, format, precision);
    if (result.ec != std::errc())
        return std::string();
    body.assign(buffer, result.ptr);
    if (upper)
        for (char& c : body)
            if (c == 'e')
                c = 'E';
    return Pad(sign, body, conv, true);
}

// Fills format with args. Each conversion must take the kind of argument at
// its position and the counts must agree; otherwise the result is empty.
bool FillFormat(std::string_view format, const std::vector<FormatArg>& args, std::string& out)
{
    // The text is built up as the format is read, so after a false return out may hold the part
    // filled so far; callers must not use it then.
    out.clear();
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // A lone "%" at the end is refused. "%%" writes one percent sign and takes no argument.
        if (++i >= format.size())
            return false;
        if (format[i] == '%') {
            out += '%';
            continue;
        }
        // The parts are read in printf's order: flags, width, precision, length letters, type. The
        // index ends on the type letter and the outer loop steps past it.
        Conversion conv;
        for (; i < format.size(); ++i) {
            char flag = format[i];
            if (flag == '-')
                conv.leftAlign = true;
            else if (flag == '+')
                conv.plusSign = true;
            else if (flag == ' ')
                conv.spaceSign = true;
            else if (flag == '0')
                conv.zeroPad = true;
            else if (flag == '#')
                conv.alternate = true;
            else
                break;
        }
        // Widths and precisions are bounded so that a slip in a format cannot
        // ask for a huge text.
        for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i) {
            conv.width = conv.width * 10 + (format[i] - '0');
            if (conv.width > 100)
                return false;
        }
        if (i < format.size() && format[i] == '.') {
            // A point with no digits after it means precision 0, so "%.f" prints no decimals.
            conv.precision = 0;
            for (++i; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i) {
                conv.precision = conv.precision * 10 + (format[i] - '0');
                if (conv.precision > 100)
                    return false;
            }
        }
        // Length letters are skipped because the arguments are already held as 64-bit integers or
        // doubles; "%ld" and "%d" give the same text.
        while (i < format.size() && (format[i] == 'h' || format[i] == 'l' || format[i] == 'L'))
            ++i;
        // Stops a format that breaks off inside a conversion, and one with more conversions than
        // arguments, before either is indexed.
        if (i >= format.size() || next >= args.size())
            return false;
        conv.type = format[i];
        const FormatArg& arg = args[next++];
        if (IsIntegerType(conv.type) && std::holds_alternative<std::int64_t>(arg))
            out += FormatIntegerConversion(conv, std::get<std::int64_t>(arg));
        else if (IsFloatType(conv.type) && std::holds_alternative<double>(arg))
            out += FormatFloatConversion(conv, std::get<double>(arg));
        else
            return false;
    }
    // Arguments left over are an error as well, so a format without a conversion fails when a
    // value was passed.
    return next == args.size();
}

// The caller's name serves only the log line. An empty result can therefore mean a refused format
// as well as a format that yields no text.
std::string FillFormatOrLog(const char* caller, std::string_view format, const std::vector<FormatArg>& args)
{
    std::string out;
    if (FillFormat(format, args, out))
        return out;
    Tarvex::CoreLog(std::string(caller) + " - unsupported format (" + std::string(format) + ")");
    return std::string();
}

// Whole inches of a length in millimetres, as the program has always rounded
// them (0.03937 inches to the millimetre).
std::int64_t MillimetresToInches(std::int32_t value)
{
    return static_cast<std::int64_t>(std::llround(static_cast<double>(value) * 0.03937));
}

// Rounds to whole inches first and splits afterwards, so the inches part stays below 12. For
// example 1800 mm is 70.87 inches, rounded to 71, which gives 5'11".
std::string FormatFeetInches(std::int32_t value, bool shortForm)
{
    std::int64_t inches = MillimetresToInches(value);
    bool negative = inches < 0;
    if (negative)
        inches = -inches;
    // Short form rounds to the nearest 3 inches: 71 becomes 72 / 3 * 3 = 72 and prints as 6',
    // while 70 becomes 71 / 3 * 3 = 69. It must come before the split so that a carry reaches the
    // feet.
    if (shortForm)
        inches = (inches + 1) / 3 * 3;
    std::int64_t feet = inches / 12;
    std::int64_t rest = inches % 12;
    std::string text = negative ? "-" : "";
    text += std::to_string(feet);
    text += '\'';
    if (rest != 0)
        text += std::to_string(rest) + "\"";
    return text;
}

// Spends four digits on the value in metres: those before the point come first and the rest become
// decimals. 12345 mm has two whole digits, so two decimals remain; it is divided by 10 to 1235 and
// printed as "12.35m".
std::string FormatFourSignificant(std::int32_t value)
{
    std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
    // Digits before the point of the value in metres (at least one).
    int whole = 1;
    for (std::int64_t metres = magnitude / 1000; metres >= 10; metres /= 10)
        ++whole;
    // From 1000 m upwards no decimals are left, but the whole digits are all kept: 1234567 mm
    // gives "1235m" and longer values simply grow.
    int decimals = whole >= 4 ? 0 : 4 - whole;
    std::int64_t divisor = 1;
    for (int k = 0; k < 3 - decimals; ++k)
        divisor *= 10;
    std::int64_t scaled = RoundDiv(value, divisor);
    std::string text = FixedFromScaled(scaled, decimals);
    // Trailing zeros go only when there is a point, so 2500 mm gives "2.5m" while the zeros of a
    // whole number such as 1200 survive.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    if (text == "-0")
        text = "0";
    return text + "m";
}

} // namespace

// Reads the whole text or nothing: blanks, a stray letter, a sign alone or a value outside int32
// all give 0, which a caller cannot tell from a real zero.
std::int32_t StringToInt(std::string_view text)
{
    // An optional sign, then digits only.
    std::size_t digits = (!text.empty() && (text.front() == '+' || text.front() == '-')) ? 1 : 0;
    if (digits == text.size())
        return 0;
    for (std::size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return 0;
    // from_chars accepts a leading minus but not a plus, so the plus is dropped first. The text is
    // known not to be empty here, as the check for digits has returned already.
    if (text.front() == '+')
        text.remove_prefix(1);
    std::int32_t value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return 0;
    return value;
}

std::uint32_t StringToUInt(std::string_view text)
{
    int base = 10;
    // More than two characters are required, so a bare "0x" keeps its prefix, fails as a decimal
    // and gives 0. A leading zero alone does not mean octal: "010" is 10.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return 0;
    std::uint32_t value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return 0;
    return value;
}

// Surrounding blanks and one leading plus are allowed; everything else must belong to the number.
// The caller's value is written only on success, so a default set beforehand survives a failure.
bool TryStringToDouble(std::string_view text, double& value)
{
    text = TrimBlanks(text);
    bool hadPlus = !text.empty() && text.front() == '+';
    if (hadPlus)
        text.remove_prefix(1);
    // With the plus removed a second sign could slip through, as from_chars would read the rest of
    // "+-1" as -1; both "++1" and "+-1" are refused.
    if (text.empty() || text.front() == '+' || (hadPlus && text.front() == '-'))
        return false;
    double parsed = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
    // from_chars also understands "inf" and "nan", so the finite test is what keeps them out.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

double StringToDouble(std::string_view text)
{
    double value = 0;
    return TryStringToDouble(text, value) ? value : 0;
}

// The lenient counterpart of StringToDouble: it reads the number at the start and ignores what
// follows, so "12.5 mm" gives 12.5 here and 0 there.
double LeadingStringToDouble(std::string_view text)
{
    std::size_t at = 0;
    // strtod's white space: blank, tab, line feed, vertical tab, form feed,
    // carriage return.
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::string_view rest = text.substr(at);
    // from_chars would also read "inf" and "nan"; only digits or "." start
    // a number here.
    if (rest.empty() || !((rest.front() >= '0' && rest.front() <= '9') || rest.front() == '.'))
        return 0;
    double parsed = 0;
    const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), parsed, std::chars_format::general);
    // On a range error from_chars leaves parsed untouched but sets ptr behind the number, so the
    // exponent can be looked up in just the part that was read: "1e-999" gives 0 and "1e999"
    // infinity.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the exponent's sign tells.
        const std::string_view read(rest.data(), static_cast<std::size_t>(result.ptr - rest.data()));
        const std::size_t exponent = read.find_first_of("eE");
        const bool tiny = exponent != std::string_view::npos && exponent + 1 < read.size() && read[exponent + 1] == '-';
        parsed = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        return 0;
    }
    return negative ? -parsed : parsed;
}

std::string UInt64ToString(std::uint64_t value) { return std::to_string(value); }

std::int32_t FeetInchesToMillimetres(std::string_view text)
{
    // A foot mark takes precedence over a point. The point is a separator too, not a decimal sign:
    // "5.6" means 5 feet 6 inches. With neither, the whole text is taken as feet.
    std::size_t separator = text.find('\'');
    if (separator == std::string_view::npos)
        separator = text.find('.');
    std::string_view feetText = TrimBlanks(text.substr(0, separator));
    std::int64_t feet = StringToInt(feetText);
    std::int64_t inches = 0;
    if (separator != std::string_view::npos) {
        std::string_view rest = TrimBlanks(text.substr(separator + 1));
        std::size_t digits = 0;
        // At most two digits are taken, so a closing inch mark or other trailing text does no
        // harm; no digits count as 0 inches and more than 11 are cut to 11.
        while (digits < rest.size() && digits < 2 && rest[digits] >= '0' && rest[digits] <= '9')
            ++digits;
        inches = StringToInt(rest.substr(0, digits));
        if (inches > 11)
            inches = 11;
    }
    // An inch is 25.4 mm, written as 254 / 10 to stay in integers; the fraction is cut off: 5'11"
    // is 71 inches, 18034 / 10 = 1803 mm. The 64-bit product cannot overflow for any int32 number
    // of feet.
    std::int64_t millimetres = (feet * 12 + inches) * 254 / 10;
    if (millimetres > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (millimetres < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(millimetres);
}

std::string FormatInt(std::string_view format, std::int32_t value)
{
    if (format.empty())
        return std::string();
    std::string text = FillFormatOrLog("FormatInt", format, {FormatArg(std::int64_t(value))});
    // Caps the text at 9 characters more than the format. A plain "%d" always fits, as the longest
    // int32 has 11 characters, but a wide field is cut at its end: "%20d" keeps 13 characters.
    if (text.size() > format.size() + 9)
        text.resize(format.size() + 9);
    return text;
}

std::string FormatWithTwoNumbers(std::string_view format, std::int64_t first, std::int64_t second)
{
    return FillFormatOrLog("FormatWithTwoNumbers", format, {FormatArg(first), FormatArg(second)});
}

std::string FormatDouble(std::string_view format, double value)
{
    return FillFormatOrLog("FormatDouble", format, {FormatArg(value)});
}

std::string FormatTwoDecimals(double value) { return FormatDouble("%.2f", value); }

// Rounds before formatting so that halves go away from zero: 0.125 with n = 2 is scaled to 12.5,
// rounded to 13 and printed as "0.13", where formatting it directly would give "0.12".
std::string FormatDecimalPlaces(double value, int n)
{
    if (n < 0)
        n = 0;
    if (n > 15)
        n = 15;
    double scale = std::pow(10.0, n);
    double rounded = std::round(value * scale) / scale;
    // Scaling a very large value can overflow to infinity; the unrounded value is used then.
    if (!std::isfinite(rounded))
        rounded = value;
    return FormatDouble("%." + std::to_string(n) + "f", rounded);
}

std::string FormatMetresTwoDecimals(std::int32_t millimetres, bool withUnit)
{
    std::string text = FormatDouble("%2.2f", static_cast<double>(millimetres) / 1000.0);
    return withUnit ? text + "m" : text;
}

std::string FormatSquareMetres(std::int64_t squareMillimetres)
{
    return FormatDouble("%2.2f", static_cast<double>(squareMillimetres) / 1000000.0);
}

// The value is in thousandths of the unit shown. Long form keeps two decimals and short form one:
// 2345 gives 235 hundredths, "2.35m", or 23 tenths, "2.3m". A unitKind without a case of its own
// falls to feet and inches.
std::string FormatMeasurement(std::int32_t value, int unitKind, bool shortForm)
{
    switch (unitKind) {
    case kMeasurementMetres:
    case kMeasurementLitres:
    case kMeasurementPlain: {
        int decimals = shortForm ? 1 : 2;
        std::int64_t scaled = RoundDiv(value, shortForm ? 100 : 10);
        std::string text = FixedFromScaled(scaled, decimals);
        if (unitKind == kMeasurementMetres)
            return text + "m";
        if (unitKind == kMeasurementLitres)
            return text + "l";
        return text;
    }
    case kMeasurementMetresFourDigits:
        return FormatFourSignificant(value);
    default:
        return FormatFeetInches(value, shortForm);
    }
}

namespace {

std::string SizeLine(std::string first, std::string second) { return first + " x " + second; }

// A text that is not empty replaces its formatted size, and does so in both the metric and the
// imperial line.
std::vector<std::string> RoomSizeLines(std::int32_t length, std::int32_t width, std::string_view lengthText,
                                       std::string_view widthText, const RoomSizeUnits& units)
{
    std::int32_t first = length;
    std::int32_t second = width;
    std::string_view firstText = lengthText;
    std::string_view secondText = widthText;
    // Sizes and texts are swapped together so that each text stays with its own measurement.
    if (units.largestSizeFirst && second > first) {
        std::swap(first, second);
        std::swap(firstText, secondText);
    }
    auto line = [&](int kind) {
        std::string a = firstText.empty() ? FormatMeasurement(first, kind, units.shortForm) : std::string(firstText);
        std::string b = secondText.empty() ? FormatMeasurement(second, kind, units.shortForm) : std::string(secondText);
        return SizeLine(a, b);
    };
    std::vector<std::string> lines;
    // A unitSetting of 1 only decides which line comes first when both units are shown; the second
    // then stands in brackets. With neither unit shown the list is empty.
    bool feetFirst = units.unitSetting == 1;
    if (units.showsMetres && units.showsFeet) {
        std::string metric = line(kMeasurementMetres);
        std::string imperial = line(kMeasurementFeetInches);
        lines.push_back(feetFirst ? imperial : metric);
        lines.push_back("(" + (feetFirst ? metric : imperial) + ")");
    } else if (units.showsMetres) {
        lines.push_back(line(kMeasurementMetres));
    } else if (units.showsFeet) {
        lines.push_back(line(kMeasurementFeetInches));
    }
    return lines;
}

} // namespace

std::vector<std::string> FormatRoomSizeLines(std::int32_t length, std::int32_t width, const RoomSizeUnits& units)
{
    return RoomSizeLines(length, width, {}, {}, units);
}

std::vector<std::string> FormatRoomSizeLinesWithTexts(std::int32_t length, std::int32_t width,
                                                      std::string_view lengthText, std::string_view widthText,
                                                      const RoomSizeUnits& units)
{
    return RoomSizeLines(length, width, lengthText, widthText, units);
}

std::string FormatLastFourDigits(std::int32_t value)
{
    // Four zeros in front guarantee that substr has enough characters: 7 becomes "00007" and gives
    // "0007", 12345 gives "2345".
    std::string text = "0000" + std::to_string(value);
    return text.substr(text.size() - 4);
}

std::int64_t VersionStringToNumber(std::string_view text)
{
    std::vector<std::string> parts = SplitString(text, ".");
    static constexpr std::int64_t weights[4] = {1000000, 10000, 100, 1};
    std::int64_t number = 0;
    for (std::size_t i = 0; i < parts.size() && i < 4; ++i)
        number += StringToInt(parts[i]) * weights[i];
    return number;
}

int RandomIndex(bool testRun, int count)
{
    // A test run gets index 0 so that results repeat. Counts below 2 must return here too, as a
    // count of 0 would give the distribution an upper bound below its lower one.
    if (testRun || count < 2)
        return 0;
    // Each thread seeds its own generator on first use, so calls from several threads need no
    // lock.
    static thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> distribution(0, count - 1);
    return distribution(generator);
}
