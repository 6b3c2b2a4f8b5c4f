/*
 * Builds tag text line by line, finds elements in it again by plain text search, and carries
 * binary data inside such text. The writing methods append to m_text and keep no record of open
 * elements, so the caller has to close them in the right order. m_Tag2Buffer undoes what PackBytes
 * makes: it finds the payload through ElementContent, decodes the base64, inflates the result and
 * leaves the bytes in m_unpacked, or an error text in m_error. PackFile reads a file whole and
 * hands it to PackBytes.
 */
#include "persistence/CTagBuffer.h"

#include "core/CBase64.h"
#include "core/CXFile.h"
#include "core/Compression.h"
#include "core/CoreLog.h"
#include "core/NumberFormat.h"
#include "core/Text.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace {

// m_CloseTag tests for this line end as a literal and cuts off three characters for it and the ">"
// before it, so a change here has to be made there too.
constexpr std::string_view kLineEnd = "\r\n";

// prefix + name + suffix, built by appending (GCC's -Wrestrict misreads
// "literal" + std::string at -O2).
std::string Joined(std::string_view prefix, std::string_view name, std::string_view suffix)
{
    std::string text;
    text.reserve(prefix.size() + name.size() + suffix.size());
    text += prefix;
    text += name;
    text += suffix;
    return text;
}

// The result is a view into text and stays valid only while that text lives unchanged. It ends at
// the first closing tag after the start, so elements of one name must not be nested.
std::string_view ElementContent(std::string_view text, std::string_view name)
{
    if (text.empty() || name.empty())
        return {};
    // The name must be followed by ">" or a blank, so a search for ROOM does not stop at ROOMS.
    std::string plain = Joined("<", name, ">");
    std::string withAttributes = Joined("<", name, " ");
    std::size_t first = text.find(plain);
    std::size_t second = text.find(withAttributes);
    std::size_t start = 0;
    if (first != std::string_view::npos && (second == std::string_view::npos || first < second)) {
        start = first + plain.size();
    } else if (second != std::string_view::npos) {
        std::size_t end = text.find('>', second);
        if (end == std::string_view::npos)
            return {};
        // m_AddTag writes an empty value in this self-closing form. Going on would return the text
        // that follows the element as its content.
        if (text[end - 1] == '/')
            return {};
        start = end + 1;
    } else {
        return {};
    }
    std::string closing = Joined("</", name, ">");
    std::size_t stop = text.find(closing, start);
    if (stop == std::string_view::npos)
        return text.substr(start);
    return text.substr(start, stop - start);
}

// True for an empty text as well; the caller passes exactly eight characters.
bool IsDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

CTagBuffer::CTagBuffer(std::string&& text) : m_text(std::move(text))
{
    // A moved-from string holds an unspecified value, so the clear is what makes the caller's text
    // empty.
    text.clear();
}

void CTagBuffer::m_OpenTag(std::string_view openingText)
{
    m_text += '<';
    m_text += openingText;
    m_text += '>';
    m_text += kLineEnd;
}

void CTagBuffer::m_AddTag(std::string_view name, std::string_view value)
{
    m_text += '<';
    m_text += name;
    if (value.empty()) {
        m_text += " />";
    } else {
        m_text += '>';
        m_text += Text::m_EscapeXmlTagText(value);
        m_text += "</";
        m_text += name;
        m_text += '>';
    }
    m_text += kLineEnd;
}

void CTagBuffer::m_AddTag(std::string_view name, std::int32_t value)
{
    m_text += '<';
    m_text += name;
    m_text += '>';
    m_text += FormatInt("%d", value);
    m_text += "</";
    m_text += name;
    m_text += '>';
    m_text += kLineEnd;
}

void CTagBuffer::m_CloseTag(std::string_view name)
{
    std::string_view text = m_text;
    std::size_t last = text.rfind('<');
    std::string opening = Joined("<", name, " ");
    // An opening line without attributes has ">" right after the name, fails the test for the
    // blank and gets a closing line of its own. text is a view of m_text and must not be used once
    // the resize below has run.
    if (text.ends_with(">\r\n") && last != std::string_view::npos && text.substr(last).starts_with(opening)) {
        m_text.resize(m_text.size() - 3);
        while (!m_text.empty() && (m_text.back() == ' ' || m_text.back() == '\t' || m_text.back() == '\r' ||
                                   m_text.back() == '\n'))
            m_text.pop_back();
        m_text += " />";
        m_text += kLineEnd;
        return;
    }
    m_text += "</";
    m_text += name;
    m_text += '>';
    m_text += kLineEnd;
}

void CTagBuffer::m_AddBraceList(std::string_view block, std::string_view text, std::string_view entry)
{
    if (text.empty())
        return;
    m_OpenTag(block);
    // "{a}{b}" gives the entries a and b: the first character is dropped unseen, the entry runs to
    // the next "}", and the rest starts at the next group. "{}" gives an entry with an empty
    // value.
    while (!text.empty()) {
        // Every group gives up at least its first character, so the loop ends.
        std::string_view group = text.substr(1);
        std::size_t close = group.find('}');
        if (close == std::string_view::npos) {
            m_AddTag(entry, group);
            break;
        }
        m_AddTag(entry, group.substr(0, close));
        text = group.substr(close + 1);
    }
    m_CloseTag(block);
}

std::string CTagBuffer::m_GetTagValue(std::string_view name) const
{
    return GetTagValue(m_text, name);
}

std::string CTagBuffer::m_TakeText()
{
    std::string text = std::move(m_text);
    m_text.clear();
    return text;
}

std::uint32_t CTagBuffer::m_Fail(const char* error)
{
    // Bytes from an earlier call are dropped too, so a failed call cannot leave old data to be
    // read as its result.
    m_error = error;
    m_unpacked.clear();
    return 0;
}

std::uint32_t CTagBuffer::m_Tag2Buffer(std::string_view name)
{
    if (m_text.empty())
        return m_Fail("m_Tag2Buffer-XmlIsEmpty");
    std::string_view payload = name.empty() ? std::string_view(m_text) : ElementContent(m_text, name);
    if (payload.empty())
        return m_Fail("m_Tag2Buffer-DataIsEmpty");
    // The length is exactly eight digits from the first "0": a length that
    // needs all eight digits has no leading "0" and cannot be found, so every
    // length but the raw marker stays below it.
    std::size_t zero = payload.find('0');
    if (payload.size() < 8 || zero == std::string_view::npos || payload.size() - zero < 8)
        return m_Fail("m_Tag2Buffer-DataIsNotValid");
    std::string_view lengthText = payload.substr(zero, 8);
    if (!IsDigits(lengthText))
        return m_Fail("m_Tag2Buffer-DataIsNotValid");
    std::string_view data = payload.substr(zero + 8);
    if (data.empty())
        return m_Fail("m_Tag2Buffer-DataIsEmpty2");
    std::size_t nul = data.find('\0');
    if (nul != std::string_view::npos)
        data = data.substr(0, nul);
    // Decoding stops at the first character outside the alphabet; what came
    // before it is the data.
    std::string decoded = CBase64::m_Decode(data).m_data;

    // The marker states no length, so the decoded bytes are taken as they are, with nothing to
    // check their count against.
    if (lengthText == s_rawMarker) {
        m_unpacked.assign(decoded.begin(), decoded.end());
        m_error.clear();
        return static_cast<std::uint32_t>(m_unpacked.size());
    }
    // Eight digits starting with 0 stay below 10,000,000, so the number fits: "00000005" gives 5.
    std::uint32_t length = static_cast<std::uint32_t>(StringToInt(lengthText));
    if (decoded.empty())
        return m_Fail("m_Tag2Buffer-nUncompressResultIs0");
    std::string inflated;
    try {
        // Capped at the stated length: a stream that holds more is damaged
        // or misstated, as zlib's uncompress into a block of that size says.
        inflated = InflateString(decoded, length);
    } catch (const std::runtime_error&) {
        return m_Fail("m_Tag2Buffer-nUncompressResultIs0");
    }
    // An empty result counts as a failure, so a block of length 0 from PackBytes does not unpack
    // as a success.
    if (inflated.empty())
        return m_Fail("m_Tag2Buffer-lngDestLenIs0");
    m_unpacked.assign(inflated.begin(), inflated.end());
    m_error.clear();
    return static_cast<std::uint32_t>(m_unpacked.size());
}

std::string GetTagValue(std::string_view text, std::string_view name)
{
    return std::string(ElementContent(text, name));
}

std::string_view GetTagValueView(std::string_view text, std::string_view name) { return ElementContent(text, name); }

std::string PackBytes(const void* bytes, std::uint32_t length)
{
    if (length > CTagBuffer::s_maxPackedLength) {
        Tarvex::CoreLog("PackBytes: " + UInt64ToString(length) +
                        " bytes are more than a packed payload can state; nothing packed");
        return std::string();
    }
    std::string compressed;
    if (length == 0) {
        // An empty zlib stream, as compress writes it at the default level.
        unsigned char stream[16] = {};
        // zlib's empty stream takes 8 bytes, so 16 are enough. bytes is not touched for length 0;
        // stream is also passed as the source, of which nothing is read.
        uLongf streamLength = sizeof stream;
        ::compress(stream, &streamLength, stream, 0);
        compressed.assign(reinterpret_cast<const char*>(stream), streamLength);
    } else {
        compressed = CompressString(std::string_view(static_cast<const char*>(bytes), length), Z_DEFAULT_COMPRESSION);
    }
    // The limit above keeps the first digit 0, by which m_Tag2Buffer finds the length: 5 becomes
    // "00000005", the largest length "09999998".
    return FormatInt("%08d", static_cast<std::int32_t>(length)) +
           CBase64::m_Encode(compressed.data(), compressed.size());
}

std::string PackFile(const std::string& path)
{
    CXFile file;
    if (!file.Open(path, 0))
        return std::string();
    std::uint64_t length = file.GetLength();
    // Checked before the buffer is made, so an oversized file costs no memory.
    if (length > CTagBuffer::s_maxPackedLength) {
        Tarvex::CoreLog("PackFile: " + path + " holds " + UInt64ToString(length) +
                        " bytes, more than a packed payload can state; nothing packed");
        return std::string();
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    std::size_t read = file.Read(bytes.data(), bytes.size());
    file.Close();
    if (read != bytes.size()) {
        Tarvex::CoreLog("PackFile: " + path + " could not be read whole; nothing packed");
        return std::string();
    }
    return PackBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}
