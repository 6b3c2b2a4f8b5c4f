/*
 * Splits, trims, searches and rewrites byte strings, keeping no state between calls. Blank tests
 * and case changes touch ASCII bytes only, so the bytes of multi-byte UTF-8 characters pass
 * through unchanged. The address functions build on the simpler ones: a tag value is cut out, its
 * "//" marks become line breaks and the outer breaks are trimmed, while the file-name form is left
 * to CCommonFile. Colour parsing rests on the single-digit converter, whose -1 marks a bad digit.
 */
#include "core/TextHelpers.h"

#include "core/CCommonFile.h"

#include <array>

namespace {

bool IsBlankOrBreak(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    // An empty from would match at every position, and the loop below would never end.
    if (from.empty())
        return text;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Stepping over the inserted text keeps the loop finite when to contains from: replacing
        // "a" by "aa" turns "aa" into "aaaa" and stops.
        pos += to.size();
    }
    return text;
}

} // namespace

std::vector<std::string> SplitString(std::string_view text, std::string_view separator)
{
    std::vector<std::string> pieces;
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t pos = text.find(separator, start);
        if (pos == std::string_view::npos) {
            // start may equal text.size() here; substr accepts that and gives the empty last
            // piece, so "a," yields "a" and "".
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, pos - start));
        start = pos + separator.size();
    }
}

std::pair<std::string, std::string> SplitAtFirst(std::string_view text, std::string_view separator)
{
    // find would match an empty separator at 0 and put the whole text in the second half, so it
    // counts as not found.
    std::size_t pos = separator.empty() ? std::string_view::npos : text.find(separator);
    if (pos == std::string_view::npos)
        return {std::string(text), std::string()};
    return {std::string(text.substr(0, pos)), std::string(text.substr(pos + separator.size()))};
}

// substr cuts the count to what is there, so a text shorter than prefix compares unequal instead
// of failing.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool EndsWith(std::string_view text, std::string_view suffix)
{
    // The size test has to come first: the unsigned subtraction would wrap for a longer suffix and
    // substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string TrimLeft(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlankOrBreak(text[i]))
        ++i;
    return std::string(text.substr(i));
}

std::string TrimRight(std::string_view text)
{
    std::size_t n = text.size();
    while (n > 0 && IsBlankOrBreak(text[n - 1]))
        --n;
    return std::string(text.substr(0, n));
}

// The temporary from TrimLeft lives until the full expression ends, so the view TrimRight reads
// stays valid while it copies.
std::string Trim(std::string_view text) { return TrimRight(TrimLeft(text)); }

std::string TrimLineBreaks(std::string_view text)
{
    // Only whole pairs are taken off; a lone CR or LF stays, so "\r\n\nA" becomes "\nA".
    while (StartsWith(text, "\r\n"))
        text.remove_prefix(2);
    while (EndsWith(text, "\r\n"))
        text.remove_suffix(2);
    return std::string(text);
}

std::string PopFirstLine(std::string& source)
{
    // The CR search covers the whole source before LF is tried, so an LF ahead of the first CR
    // stays inside the line: "a\nb\rc" returns "a\nb" and leaves "c".
    std::size_t pos = source.find('\r');
    if (pos == std::string::npos)
        pos = source.find('\n');
    if (pos == std::string::npos) {
        std::string line = std::move(source);
        // A moved-from string has unspecified content; clear() guarantees the empty source that
        // callers are promised.
        source.clear();
        return line;
    }
    std::string line = source.substr(0, pos);
    std::size_t breakLength = (source[pos] == '\r' && pos + 1 < source.size() && source[pos + 1] == '\n') ? 2 : 1;
    source.erase(0, pos + breakLength);
    return line;
}

int CompareNoCase(std::string_view a, std::string_view b)
{
    // Unequal lengths give -1 whichever text comes first, so swapping the arguments does not swap
    // the sign.
    if (a.size() != b.size())
        return -1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Compared as unsigned so that bytes from 0x80 up rank above ASCII even where char is
        // signed.
        unsigned char ca = static_cast<unsigned char>(LowerAscii(a[i]));
        unsigned char cb = static_cast<unsigned char>(LowerAscii(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return 0;
}

std::string CapitaliseFirstLetter(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::string result(text.substr(i));
    // The size counts bytes after the blanks are gone: " ab" gives "ab", " abc" gives "Abc". A
    // first byte outside a-z is left alone.
    if (result.size() >= 3)
        result[0] = UpperAscii(result[0]);
    return result;
}

std::string ReplaceAllOf(std::string_view text, std::string_view from, std::string_view to)
{
    if (from.empty())
        return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    // Searches the source and not the result, so inserted text is never matched again.
    for (std::size_t found = text.find(from); found != std::string_view::npos; found = text.find(from, start)) {
        result.append(text.substr(start, found - start));
        result.append(to);
        start = found + from.size();
    }
    result.append(text.substr(start));
    return result;
}

std::string ReplaceCountPlaceholders(std::string_view text)
{
    static constexpr std::array<const char*, 8> words
        = {"two", "three", "four", "five", "six", "seven", "eight", "nine"};
    std::string result = ReplaceAll(std::string(text), "*1*", "");
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string placeholder(1, '*');
        // words[i] belongs to the count i + 2: i = 0 handles "*2*" as "two" and i = 7 handles
        // "*9*" as "nine".
        placeholder += std::to_string(i + 2);
        placeholder += '*';
        result = ReplaceAll(std::move(result), placeholder, words[i]);
    }
    return result;
}

std::string AppendSquareMetreUnit(std::string_view numberText)
{
    if (numberText.empty())
        return std::string();
    return std::string(numberText) + "m\xC2\xB2";
}

std::string ExtractTagValue(std::string_view text, std::string_view tagName)
{
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal + string + literal chain.
    std::string open = "<";
    open.append(tagName).append(">");
    std::string close = "</";
    close.append(tagName).append(">");
    // The opening tag must match exactly, so one carrying attributes is not found; the closing tag
    // is sought only after it.
    std::size_t start = text.find(open);
    if (start == std::string_view::npos)
        return std::string();
    start += open.size();
    std::size_t end = text.find(close, start);
    if (end == std::string_view::npos)
        return std::string();
    return std::string(text.substr(start, end - start));
}

std::string GetAddressFromTags(std::string_view text)
{
    std::string address = ExtractTagValue(text, "address");
    // Replacing before trimming lets outer "//" marks vanish too: "//1 High St//Town//" gives "1
    // High St\r\nTown".
    return TrimLineBreaks(ReplaceAll(std::move(address), "//", "\r\n"));
}

std::string AddressToFileName(std::string_view address)
{
    std::string trimmed = TrimLineBreaks(address);
    if (trimmed.empty() || trimmed == "(Untitled)")
        return std::string();
    // Nothing usable left: the caller's own default name applies, as for an
    // empty address.
    if (CCommonFile::m_MakeValidFileName(trimmed).empty())
        return std::string();
    return CCommonFile::m_MakeSafeFileName(trimmed);
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

unsigned int ParseColourHex(std::string_view text)
{
    // Tested ahead of the length check, which would reject its five characters. The match is
    // case-sensitive: "white" gives 0.
    if (text == "White")
        return 0xFFFFFFu;
    if (text.size() != 6)
        return 0;
    unsigned int channels[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c) {
        int high = HexDigitValue(text[2 * c]);
        int low = HexDigitValue(text[2 * c + 1]);
        // Checked before the digits are combined, since a -1 would corrupt the channel value.
        if (high < 0 || low < 0)
            return 0;
        channels[c] = static_cast<unsigned int>(high * 16 + low);
    }
    // Red lands in the lowest byte: "FF8000" gives channels 255, 128 and 0, and so 0x0080FF.
    return channels[0] | (channels[1] << 8) | (channels[2] << 16);
}
