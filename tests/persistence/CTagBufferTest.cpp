/*
 * Pins the exact text that CTagBuffer writes, the values it reads back, and the packed payload
 * format shared by PackBytes, PackFile and m_Tag2Buffer. Writer tests build a buffer call by call
 * and compare the whole text, CRLF line ends included. Reader and payload tests start from literal
 * text instead, so they don't depend on the writer. Most tests walk a table of cases and stream
 * the case's text into the failure message. Payloads go both ways: fixed strings hold the format
 * in place, and a round trip covers larger data.
 */
#include "persistence/CTagBuffer.h"

#include "core/CoreLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Copies by iterator range, so zero bytes in the unpacked data are kept and count in comparisons.
std::string Bytes(const CTagBuffer& buffer)
{
    const auto& bytes = buffer.m_GetUnpackedBytes();
    return std::string(bytes.begin(), bytes.end());
}

// Collects core log lines while alive.
struct LogCapture {
    // Each line is copied out of the string_view, so it stays readable after the logging call has
    // returned.
    std::vector<std::string> lines;
    Tarvex::CoreLogSink previous;
    LogCapture()
    {
        // The sink holds this object's address, so a capture must stay where it was built while it
        // is installed.
        previous = Tarvex::SetCoreLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    // Puts back the sink that was active before, so nested captures must end in reverse order of
    // their creation.
    ~LogCapture() { Tarvex::SetCoreLogSink(previous); }
};

TEST(CTagBufferWriter, LineShapes)
{
    CTagBuffer buffer;
    buffer.m_AddTag("EMPTY", "");
    buffer.m_AddTag("ZERO", 0);
    buffer.m_AddTag("NEGATIVE", -5);
    buffer.m_AddTag("MIN", INT32_MIN);
    // A bare ampersand is escaped, but one that already starts an entity is left alone, so
    // "c&amp;d" does not become "c&amp;amp;d". Tabs and line breaks pass through unchanged.
    buffer.m_AddTag("TEXT", "a<b & c&amp;d\t\r\ne");
    buffer.m_AddTag("QUOTES", "say \"hi\" it's");
    // The literal is split because "5" is a hex digit and would otherwise be read as part of the
    // \xA3 escape.
    buffer.m_AddTag("UTF8", "\xC2\xA3" "5 m\xC2\xB2");
    // The explicit length 7 takes in the six visible bytes plus the literal's terminating zero.
    // 0x01, 0x7F, the lone 0xFF and that zero are all dropped, leaving "abc", while the
    // well-formed two-byte UTF-8 sequences above survive.
    buffer.m_AddTag("CONTROL", std::string("a\x01\x7F" "b\xFF" "c", 7));
    EXPECT_EQ(buffer.m_GetText(),
              "<EMPTY />\r\n"
              "<ZERO>0</ZERO>\r\n"
              "<NEGATIVE>-5</NEGATIVE>\r\n"
              "<MIN>-2147483648</MIN>\r\n"
              "<TEXT>a&lt;b &amp; c&amp;d\t\r\ne</TEXT>\r\n"
              "<QUOTES>say \"hi\" it's</QUOTES>\r\n"
              "<UTF8>\xC2\xA3" "5 m\xC2\xB2</UTF8>\r\n"
              "<CONTROL>abc</CONTROL>\r\n");
}

TEST(CTagBufferWriter, OpeningAndClosing)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table can't capture anything and work on
        // the buffer passed in.
        void (*write)(CTagBuffer&);
        const char* expected;
    };
    const Case cases[] = {
        {"attributes, closed at once: one self-closing line",
         [](CTagBuffer& b) {
             // The opening text carries the attributes, while the closing call gives just the
             // name. Closing must therefore match the name against the start of the last opened
             // tag.
             b.m_OpenTag("WALL id=\"1\" index=\"0\"");
             b.m_CloseTag("WALL");
         },
         "<WALL id=\"1\" index=\"0\" />\r\n"},
        {"no attributes, closed at once: two lines",
         [](CTagBuffer& b) {
             // Without attributes the pair stays on two lines even when nothing lies between,
             // unlike the case above.
             b.m_OpenTag("WALLS");
             b.m_CloseTag("WALLS");
         },
         "<WALLS>\r\n</WALLS>\r\n"},
        {"attributes and one element: three lines",
         [](CTagBuffer& b) {
             b.m_OpenTag("FLOOR id=\"2\"");
             b.m_AddTag("A", 1);
             b.m_CloseTag("FLOOR");
         },
         "<FLOOR id=\"2\">\r\n<A>1</A>\r\n</FLOOR>\r\n"},
        {"a self-closing child does not collapse its parent",
         [](CTagBuffer& b) {
             b.m_OpenTag("WALL id=\"1\"");
             // The text now ends in a self-closing line, which belongs to the child; closing WALL
             // must still write its own end tag.
             b.m_AddTag("HEATLOSS type=\"party\"", "");
             b.m_CloseTag("WALL");
         },
         "<WALL id=\"1\">\r\n<HEATLOSS type=\"party\" />\r\n</WALL>\r\n"},
        {"a longer name beginning with the closed one does not collapse",
         [](CTagBuffer& b) {
             b.m_OpenTag("ROOM id=\"1\"");
             b.m_OpenTag("ROOMBELOW id=\"2\"");
             // After this call the last line begins with "<ROOMBELOW", which also begins with
             // "<ROOM". A bare prefix comparison when closing ROOM would wrongly take that line
             // for its own.
             b.m_CloseTag("ROOMBELOW");
             b.m_CloseTag("ROOM");
         },
         "<ROOM id=\"1\">\r\n<ROOMBELOW id=\"2\" />\r\n</ROOM>\r\n"},
        {"trailing blanks of the opening text are dropped",
         [](CTagBuffer& b) {
             b.m_OpenTag("ITEM id=\"1\"  ");
             b.m_CloseTag("ITEM");
         },
         "<ITEM id=\"1\" />\r\n"},
    };
    for (const Case& c : cases) {
        CTagBuffer buffer;
        c.write(buffer);
        EXPECT_EQ(buffer.m_GetText(), c.expected) << c.what;
    }
}

TEST(CTagBufferWriter, BraceList)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // Empty text writes nothing, not even the outer tag, whereas "{}" writes one empty element.
    // Text without a complete brace pair, such as "{", "x" or "}}", also gives a single empty
    // element.
    const Case cases[] = {
        {"", ""},
        {"{one}{two}", "<B>\r\n<E>one</E>\r\n<E>two</E>\r\n</B>\r\n"},
        {"{}", "<B>\r\n<E />\r\n</B>\r\n"},
        {"{a!b}{c<d", "<B>\r\n<E>a!b</E>\r\n<E>c&lt;d</E>\r\n</B>\r\n"},
        {"{", "<B>\r\n<E />\r\n</B>\r\n"},
        {"x", "<B>\r\n<E />\r\n</B>\r\n"},
        {"}}", "<B>\r\n<E />\r\n</B>\r\n"},
    };
    for (const Case& c : cases) {
        CTagBuffer buffer;
        buffer.m_AddBraceList("B", c.text, "E");
        EXPECT_EQ(buffer.m_GetText(), c.expected) << c.text;
    }
}

TEST(CTagBufferReader, ElementSearch)
{
    struct Case {
        const char* text;
        const char* name;
        const char* expected;
    };
    // The first element with the exact, case-sensitive name wins, with or without attributes. Its
    // value ends at the first closing tag, so the nested case gives "<A>inner", and at the end of
    // the text if there is none. Entities come back undecoded.
    const Case cases[] = {
        {"", "A", ""},
        {"<A>1</A><A>2</A>", "A", "1"},
        {"<AB>1</AB>", "A", ""},
        {"<A x=\"1\" />", "A", ""},
        {"<A x=\"1\">content</A>", "A", "content"},
        {"<A>runs to the end", "A", "runs to the end"},
        {"<A x=\"1\"", "A", ""},
        {"<a>lower</a>", "A", ""},
        {"<A>&lt;\r\nkept</A>", "A", "&lt;\r\nkept"},
        {"<A><A>inner</A></A>", "A", "<A>inner"},
        {"<A y>first</A><A>second</A>", "A", "first"},
        {"<A>plain</A><A y>later</A>", "A", "plain"},
        {"<A>x</A>", "", ""},
    };
    for (const Case& c : cases) {
        // The free function and the member must give the same answer for every case.
        EXPECT_EQ(GetTagValue(c.text, c.name), c.expected) << c.text;
        CTagBuffer buffer(std::string(c.text));
        EXPECT_EQ(buffer.m_GetTagValue(c.name), c.expected) << c.text;
    }
}

TEST(CTagBufferReader, TakesTheTextOver)
{
    std::string text = "<A>1</A>";
    CTagBuffer buffer(std::move(text));
    // Shows that the constructor takes over the caller's string instead of copying it.
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(buffer.m_GetTagValue("A"), "1");
    // Taking the text empties the buffer, so the lookup has to come first.
    EXPECT_EQ(buffer.m_TakeText(), "<A>1</A>");
    EXPECT_TRUE(buffer.m_GetText().empty());
}

TEST(PackedPayload, AbcPacksByteForByte)
{
    // The result is the unpacked length as eight decimal digits, followed by the encoded data.
    // Comparing the exact string means a change in compression settings can fail here even when
    // round trips still work.
    EXPECT_EQ(PackBytes("abc", 3), "00000003eJxLTEoGAAJNASc=");
    // Zero bytes still give a full payload, which keeps this result distinct from the empty string
    // returned on failure.
    EXPECT_EQ(PackBytes("", 0), "00000000eJwDAAAAAAE=");
}

TEST(PackedPayload, Tag2BufferResults)
{
    struct Case {
        std::string text;
        const char* name;
        std::uint32_t count;
        const char* error;
        const char* bytes;
    };
    // An empty name means the whole text is the payload. The length starts at the first "0", so
    // leading line breaks are skipped, and breaks within the data are ignored. A stated length of
    // 9 still reports the 3 bytes obtained, but 2 is too small for them and fails. The prefix
    // 09999999 is not treated as a length: its data yields "abc" with a count of 3. A zero length
    // is an error even with the data PackBytes writes for empty input.
    const Case cases[] = {
        {"00000003eJxLTEoGAAJNASc=", "", 3, "", "abc"},
        {"\r\n00000003eJxLTEoGAAJNASc=", "", 3, "", "abc"},
        {"<qvrfile>\r\n00000003eJxL\r\nTEoGAAJNASc=</qvrfile>", "qvrfile", 3, "", "abc"},
        {"<qvrfile x=\"1\">00000003eJxLTEoGAAJNASc=</qvrfile>", "qvrfile", 3, "", "abc"},
        // A larger stated length is room to spare, as for zlib's uncompress.
        {"00000009eJxLTEoGAAJNASc=", "", 3, "", "abc"},
        {"09999999YWJj", "", 3, "", "abc"},
        {"09999999YWJj\0garbage", "", 3, "", "abc"},
        {"", "", 0, "m_Tag2Buffer-XmlIsEmpty", ""},
        {"", "qvrfile", 0, "m_Tag2Buffer-XmlIsEmpty", ""},
        {"<main>x</main>", "qvrfile", 0, "m_Tag2Buffer-DataIsEmpty", ""},
        {"<qvrfile />", "qvrfile", 0, "m_Tag2Buffer-DataIsEmpty", ""},
        {"<qvrfile></qvrfile>", "qvrfile", 0, "m_Tag2Buffer-DataIsEmpty", ""},
        {"0000000", "", 0, "m_Tag2Buffer-DataIsNotValid", ""},
        {"abcdefghijk", "", 0, "m_Tag2Buffer-DataIsNotValid", ""},
        {"abcdefghij0123", "", 0, "m_Tag2Buffer-DataIsNotValid", ""},
        {"00000003", "", 0, "m_Tag2Buffer-DataIsEmpty2", ""},
        {"00000002eJxLTEoGAAJNASc=", "", 0, "m_Tag2Buffer-nUncompressResultIs0", ""},
        {"00000003eJxLTEoGAAJNBSc=", "", 0, "m_Tag2Buffer-nUncompressResultIs0", ""},
        {"00000003!!!!", "", 0, "m_Tag2Buffer-nUncompressResultIs0", ""},
        {"00000000eJwDAAAAAAE=", "", 0, "m_Tag2Buffer-lngDestLenIs0", ""},
        {"09999999", "", 0, "m_Tag2Buffer-DataIsEmpty2", ""},
    };
    for (const Case& c : cases) {
        CTagBuffer buffer{std::string(c.text)};
        // The count alone can't tell why unpacking failed, so the error text is checked with it;
        // success leaves that text empty.
        EXPECT_EQ(buffer.m_Tag2Buffer(c.name), c.count) << c.text;
        EXPECT_EQ(buffer.m_GetError(), c.error) << c.text;
        EXPECT_EQ(Bytes(buffer), c.bytes) << c.text;
    }
}

TEST(PackedPayload, HostileLengthPrefixes)
{
    // Only eight digits from the first "0" are a length.
    const char* prefixes[] = {"0000003 ", "000000+3", "0000-003", "00000x03", "0000 003", "0000003e",
                              "00003e+0", "0x000003", "0\t000003", "000003.0"};
    // Each prefix is eight characters long with at least one that is not a digit. Lenient number
    // parsing would accept several of them, for example "0000003 " as 3, so every character has to
    // be checked.
    for (const char* prefix : prefixes) {
        CTagBuffer buffer{std::string(prefix) + "eJxLTEoGAAJNASc="};
        EXPECT_EQ(buffer.m_Tag2Buffer(""), 0u) << prefix;
        EXPECT_EQ(buffer.m_GetError(), "m_Tag2Buffer-DataIsNotValid") << prefix;
    }
    // "99999999" has no "0", so its first "0" is somewhere in the data.
    CTagBuffer large{std::string("99999999eJxLTEoGAAJNASc=")};
    // This data contains no "0" either, so no length is found and the large number is never
    // considered.
    EXPECT_EQ(large.m_Tag2Buffer(""), 0u);
    EXPECT_EQ(large.m_GetError(), "m_Tag2Buffer-DataIsNotValid");
}

TEST(PackedPayload, FailureDropsTheLastBytes)
{
    CTagBuffer buffer{std::string("<a>00000003eJxLTEoGAAJNASc=</a><b>00000002eJxLTEoGAAJNASc=</b>")};
    EXPECT_EQ(buffer.m_Tag2Buffer("a"), 3u);
    // The stated length 2 is too small for three bytes. The failure must also clear the bytes left
    // by the call before it.
    EXPECT_EQ(buffer.m_Tag2Buffer("b"), 0u);
    EXPECT_TRUE(buffer.m_GetUnpackedBytes().empty());
    // Unpacking leaves the text in place, so the same element can be read again, and success
    // clears the earlier error.
    EXPECT_EQ(buffer.m_Tag2Buffer("a"), 3u);
    EXPECT_EQ(buffer.m_GetError(), "");
}

TEST(PackedPayload, RoundTripsAndSizeLimit)
{
    std::string bytes;
    // The product stays below 792 million, so it fits an int. The pattern runs through all values
    // from 0 to 250, zero bytes included.
    for (int i = 0; i < 100000; ++i)
        bytes += static_cast<char>((i * 7919) % 251);
    std::string packed = PackBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    EXPECT_EQ(packed.substr(0, 8), "00100000");
    CTagBuffer buffer{"<qvrfile>" + packed + "</qvrfile>"};
    // Stops the test on a wrong count, before the byte comparison.
    ASSERT_EQ(buffer.m_Tag2Buffer("qvrfile"), bytes.size());
    EXPECT_EQ(Bytes(buffer), bytes);

    // The largest length a prefix can state packs; one more byte is refused.
    std::string largest(CTagBuffer::s_maxPackedLength, 'x');
    std::string largestPacked = PackBytes(largest.data(), CTagBuffer::s_maxPackedLength);
    // One below 09999999, which the reader treats as a marker and not as a length.
    EXPECT_EQ(largestPacked.substr(0, 8), "09999998");
    CTagBuffer back{std::move(largestPacked)};
    EXPECT_EQ(back.m_Tag2Buffer(""), CTagBuffer::s_maxPackedLength);

    // Installed just before the refused call, so the single line expected below comes from that
    // call.
    LogCapture log;
    // Really allocates the extra byte, so the pointer is valid for the full length passed.
    std::string tooLarge(CTagBuffer::s_maxPackedLength + 1, 'x');
    EXPECT_EQ(PackBytes(tooLarge.data(), CTagBuffer::s_maxPackedLength + 1), "");
    ASSERT_EQ(log.lines.size(), 1u);
}

TEST(PackedPayload, PackFile)
{
    // A file that can't be opened gives an empty string, unlike the existing empty file further
    // down.
    EXPECT_EQ(PackFile(std::string(TARVEX_TEST_OUTPUT_DIR) + "/no-such-folder/missing.bin"), "");
    std::string path = std::string(TARVEX_TEST_OUTPUT_DIR) + "/pack-file-abc.bin";
    {
        // Binary mode keeps the bytes as written, and the enclosing block closes the stream so
        // that the data is on disk before PackFile reads it.
        std::ofstream out(path, std::ios::binary);
        out << "abc";
    }
    EXPECT_EQ(PackFile(path), "00000003eJxLTEoGAAJNASc=");
    std::string emptyPath = std::string(TARVEX_TEST_OUTPUT_DIR) + "/pack-file-empty.bin";
    { std::ofstream out(emptyPath, std::ios::binary); }
    EXPECT_EQ(PackFile(emptyPath), "00000000eJwDAAAAAAE=");
    std::remove(path.c_str());
    std::remove(emptyPath.c_str());
}

} // namespace
