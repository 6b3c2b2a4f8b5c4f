/*
 * Escapes text for XML, turns colours into six hex digits and back, and converts UTF-8 to UTF-16.
 * Both escapers ask EntityLengthAt whether an ampersand already begins an entity, so text that was
 * escaped before is not escaped twice. The tag-text escaper and the UTF-16 conversion share one
 * UTF-8 decoder but treat bad bytes differently: the first drops them silently, the second skips
 * them and returns false, which StringToWide turns into an exception.
 */
#include "core/Text.h"

#include "core/TextHelpers.h"
#include "core/CoreLog.h"

#include <stdexcept>

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Whether XML 1.0 allows the character in a document.
bool IsXmlCharacter(unsigned long c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Length of the entity ("&amp;", "&#163;", "&#xA3;") that starts at pos, or 0
// when the "&" there does not begin one. Only the five entities XML itself
// defines and references to characters XML allows count: anything else
// ("&nbsp;", "&Co;", "&#0;") would leave the document ill-formed, so its "&"
// is escaped like any other.
std::size_t EntityLengthAt(std::string_view text, std::size_t pos)
{
    std::size_t i = pos + 1;
    if (i < text.size() && text[i] == '#') {
        ++i;
        bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        if (hex)
            ++i;
        std::size_t digitsStart = i;
        unsigned long value = 0;
        // Eight digits keep the value within 32 bits, so a long number cannot wrap round to an
        // allowed character. A ninth digit is left where the ";" should be, and the reference is
        // rejected.
        while (i < text.size() && i - digitsStart < 8 && (hex ? IsHexDigit(text[i]) : IsDigit(text[i]))) {
            value = value * (hex ? 16 : 10) + static_cast<unsigned long>(HexDigitValue(text[i]));
            ++i;
        }
        if (i == digitsStart || !IsXmlCharacter(value))
            return 0;
    } else {
        std::size_t nameStart = i;
        // The accepted names have at most four letters, so five are enough to tell a longer word
        // apart without scanning it all.
        while (i < text.size() && i - nameStart < 5 && IsAsciiLetter(text[i]))
            ++i;
        std::string_view name = text.substr(nameStart, i - nameStart);
        if (name != "amp" && name != "lt" && name != "gt" && name != "quot" && name != "apos")
            return 0;
    }
    // The length runs from the "&" through the ";": for "&amp;" at position 0, i is 4 here and the
    // result is 5.
    if (i < text.size() && text[i] == ';')
        return i + 1 - pos;
    return 0;
}

// Length of the valid UTF-8 sequence starting at pos, 0 when invalid;
// codePoint receives its value.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t pos, char32_t& codePoint)
{
    // Needs pos to lie inside the text. codePoint is written only on success, so callers must test
    // the length before using it.
    unsigned char lead = static_cast<unsigned char>(text[pos]);
    std::size_t length;
    char32_t value;
    char32_t minimum;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        // Continuation bytes cannot start a sequence; C0 and C1 could only begin overlong forms,
        // and F5 upwards only values beyond 10FFFF.
        return 0;
    }
    if (pos + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        unsigned char c = static_cast<unsigned char>(text[pos + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 82 and ends as 20AC,
        // all in hex.
        value = (value << 6) | (c & 0x3F);
    }
    // The minimum rejects overlong forms: E0 80 80 decodes to 0, below the 800 hex that three
    // bytes must reach. Surrogate halves are not characters of their own and are refused too.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return length;
}

} // namespace

std::string Text::m_EscapeXml(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        switch (c) {
        case '&': {
            std::size_t entity = EntityLengthAt(text, i);
            if (entity > 0) {
                result.append(text.substr(i, entity));
                // The loop's own increment steps over the last character of the entity, hence the
                // minus one.
                i += entity - 1;
            } else {
                result += "&amp;";
            }
            break;
        }
        case '\'':
            result += "&apos;";
            break;
        case '"':
            result += "&quot;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        // C2 is the first of the two UTF-8 bytes of the quarter, half and three-quarter signs and
        // the pound sign, which are written as numeric references. After a different second byte,
        // or at the end of the text, C2 is copied as it is.
        case '\xC2':
            if (i + 1 < text.size()) {
                const char* entity = nullptr;
                switch (text[i + 1]) {
                case '\xBC':
                    entity = "&#188;";
                    break;
                case '\xBD':
                    entity = "&#189;";
                    break;
                case '\xBE':
                    entity = "&#190;";
                    break;
                case '\xA3':
                    entity = "&#163;";
                    break;
                default:
                    break;
                }
                if (entity) {
                    result += entity;
                    ++i;
                    // Leaves the outer switch, so the C2 byte is not appended again after its
                    // reference.
                    break;
                }
            }
            result += c;
            break;
        default:
            result += c;
            break;
        }
    }
    return result;
}

std::string Text::m_EscapeXmlTagText(std::string_view text, bool forAttribute)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        unsigned char u = static_cast<unsigned char>(c);
        // A valid sequence is copied whole. An invalid byte is dropped alone, and decoding resumes
        // at the very next byte, so the characters after it survive.
        if (u >= 0x80) {
            char32_t codePoint;
            std::size_t length = Utf8SequenceAt(text, i, codePoint);
            if (length > 0) {
                result.append(text.substr(i, length));
                i += length - 1;
            }
            continue;
        }
        if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7F)
            continue;
        switch (c) {
        case '&': {
            std::size_t entity = EntityLengthAt(text, i);
            if (entity > 0) {
                result.append(text.substr(i, entity));
                i += entity - 1;
            } else {
                result += "&amp;";
            }
            break;
        }
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            // Quotes could end an attribute value but mean nothing special between tags, so they
            // are escaped only for attributes.
            result += forAttribute ? "&quot;" : "\"";
            break;
        case '\'':
            result += forAttribute ? "&apos;" : "'";
            break;
        default:
            result += c;
            break;
        }
    }
    return result;
}

std::string Text::m_RGB2String(unsigned int colour)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string result(6, '0');
    for (int channel = 0; channel < 3; ++channel) {
        // The lowest byte is written first: 0x0000FF becomes "ff0000".
        unsigned int value = (colour >> (8 * channel)) & 0xFF;
        result[2 * channel] = digits[value >> 4];
        result[2 * channel + 1] = digits[value & 0xF];
    }
    return result;
}

unsigned int Text::m_String2RGB(std::string_view text)
{
    if (text == "White")
        return 0xFFFFFFu;
    if (text == "Black")
        return 0;
    if (text.size() == 6) {
        unsigned int colour = 0;
        bool valid = true;
        for (int channel = 0; channel < 3 && valid; ++channel) {
            int high = HexDigitValue(text[2 * channel]);
            int low = HexDigitValue(text[2 * channel + 1]);
            valid = high >= 0 && low >= 0;
            // Mirrors m_RGB2String, the first pair going to the lowest byte: "ff8000" gives
            // 0x0080FF. After a bad digit the partial colour is discarded.
            colour |= static_cast<unsigned int>(high * 16 + low) << (8 * channel);
        }
        if (valid)
            return colour;
    }
    Tarvex::CoreLog("Text::m_String2RGB - invalid string (" + std::string(text) + ")");
    // The same value as "Black", so a caller cannot tell a failure from black; only the log line
    // shows it.
    return 0;
}

bool Text::m_Utf8ToUtf16(std::string_view text, std::u16string& out)
{
    out.clear();
    // Enough for the whole result, since one to three UTF-8 bytes make one UTF-16 unit and four
    // bytes make two.
    out.reserve(text.size());
    bool valid = true;
    for (std::size_t i = 0; i < text.size();) {
        char32_t codePoint;
        std::size_t length = Utf8SequenceAt(text, i, codePoint);
        if (length == 0) {
            // Conversion goes on one byte later, so out still receives the readable rest even
            // though the result is false.
            valid = false;
            ++i;
            continue;
        }
        i += length;
        if (codePoint >= 0x10000) {
            // Values beyond 16 bits become a surrogate pair of ten bits each: 1F600 less 10000 is
            // F600, which splits into D83D and DE00, all in hex.
            codePoint -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
            out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
        } else {
            out += static_cast<char16_t>(codePoint);
        }
    }
    return valid;
}

std::u16string Text::StringToWide(std::string_view text)
{
    std::u16string wide;
    // Unlike m_Utf8ToUtf16, a single bad byte loses the whole text here: the partial result is not
    // handed out.
    if (!m_Utf8ToUtf16(text, wide)) {
        Tarvex::CoreLog("**** Text::StringToWide");
        throw std::runtime_error("Failed to convert UTF-8 to wide string.");
    }
    return wide;
}
