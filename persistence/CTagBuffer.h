#pragma once

// Tag text: elements one per line, each line ending in CR LF, written by
// appending and read back by searching for a named element. No XML parser is
// involved on either side.
//
// A packed payload carries binary data inside tag text: the unpacked length
// as eight decimal digits ("%08d"), then base64 of the zlib stream of the
// bytes. The length "09999999" marks base64 of the bytes themselves. Lengths
// stay below 9,999,999 bytes: PackBytes refuses larger blocks, and the reader
// accepts no other length text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CTagBuffer {
public:
    // The length text of a payload whose data is not compressed.
    static constexpr std::string_view s_rawMarker = "09999999";
    // The largest unpacked length a payload can state (the raw marker less one).
    static constexpr std::uint32_t s_maxPackedLength = 9999998;

    // An empty buffer for writing.
    CTagBuffer() = default;
    // A buffer for reading that takes the text over; the caller's text is
    // left empty.
    explicit CTagBuffer(std::string&& text);
    CTagBuffer(const CTagBuffer&) = delete;
    CTagBuffer& operator=(const CTagBuffer&) = delete;

    // ---- writing ---------------------------------------------------------
    // "<" + opening text + ">" on a line; the opening text is a name, maybe
    // followed by a blank and attributes the caller has formatted (and
    // escaped). Nothing is escaped here.
    void m_OpenTag(std::string_view openingText);
    // One element with the value escaped (Text::m_EscapeXmlTagText); an empty
    // value gives "<name />". The name may carry attributes like an opening
    // text.
    void m_AddTag(std::string_view name, std::string_view value);
    void m_AddTag(std::string_view name, const char* value) { m_AddTag(name, std::string_view(value)); }
    void m_AddTag(std::string_view name, const std::string& value) { m_AddTag(name, std::string_view(value)); }
    // One element with a decimal value, also for 0.
    void m_AddTag(std::string_view name, std::int32_t value);
    // Closes the innermost open element, which must be the one named. When
    // the last line written is that element's opening line with attributes,
    // the two collapse into one self-closing line.
    void m_CloseTag(std::string_view name);
    // For a text made of groups "{...}{...}": the block element holding one
    // entry element per group, each the group's text without its braces.
    // Nothing for an empty text. An unclosed last group gives the rest of the
    // text after its "{" as the last entry.
    void m_AddBraceList(std::string_view block, std::string_view text, std::string_view entry);

    // Appends tag text written elsewhere (by another buffer) as it stands.
    void m_AppendText(std::string_view text) { m_text += text; }

    // ---- reading ---------------------------------------------------------
    // The content of the first element of that name (see GetTagValue).
    std::string m_GetTagValue(std::string_view name) const;
    // Unpacks the packed payload held in the element of that name (the whole
    // text for an empty name) into the unpacked bytes and returns their
    // count; 0 on failure, with the error text set to one of
    // "m_Tag2Buffer-XmlIsEmpty", "m_Tag2Buffer-DataIsEmpty",
    // "m_Tag2Buffer-DataIsNotValid", "m_Tag2Buffer-DataIsEmpty2",
    // "m_Tag2Buffer-nUncompressResultIs0", "m_Tag2Buffer-lngDestLenIs0" and
    // the unpacked bytes empty.
    std::uint32_t m_Tag2Buffer(std::string_view name);

    // ---- results ---------------------------------------------------------
    const std::string& m_GetText() const { return m_text; }
    // Moves the text out; the buffer is empty afterwards.
    std::string m_TakeText();
    const std::string& m_GetError() const { return m_error; }
    const std::vector<unsigned char>& m_GetUnpackedBytes() const { return m_unpacked; }

private:
    std::uint32_t m_Fail(const char* error);

    std::string m_error;
    std::string m_text;
    std::vector<unsigned char> m_unpacked;
};

// The content of the first element of that name in the text: from just after
// "<name>" or after the ">" of "<name ...>", whichever comes first, to just
// before the next "</name>" (the end of the text when there is none). Names
// match exactly; entities are not decoded. Empty when there is no such element
// or it is self-closing ("<name ... />").
std::string GetTagValue(std::string_view text, std::string_view name);
// The same content as a part of the text, without copying it.
std::string_view GetTagValueView(std::string_view text, std::string_view name);

// The packed payload of length bytes; empty text (and a core log line) for
// more than CTagBuffer::s_maxPackedLength bytes, which the reader could not
// take back.
std::string PackBytes(const void* bytes, std::uint32_t length);
// The packed payload of the whole file; empty text when the file cannot be
// read or is too large.
std::string PackFile(const std::string& path);
