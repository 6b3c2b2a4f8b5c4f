/*
 * Exercises text conversion in three areas: XML escaping, colour text, and UTF-8 to UTF-16. Most
 * tests run a table of inputs against exact outputs. Failures show up in two ways, as a return
 * value or exception and as a line in the core log, so the tests that expect logging install a
 * temporary log sink and count what reached it.
 */
#include "core/Text.h"

#include "core/CoreLog.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Collects core log lines for the duration of a test.
class LogCapture {
public:
    // The sink holds this object's address, so a capture must stay where it was built. Each line
    // is copied into a string because the view may not outlive the call.
    LogCapture()
    {
        m_previous = Tarvex::SetCoreLogSink([this](std::string_view line) { m_lines.emplace_back(line); });
    }
    // Puts back the sink found at construction, so nested captures must end in reverse order.
    ~LogCapture() { Tarvex::SetCoreLogSink(m_previous); }
    std::vector<std::string> m_lines;

private:
    Tarvex::CoreLogSink m_previous;
};

TEST(EscapeXml, EntityFormEscapesMarkupQuotesAndFractions)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // An ampersand that already begins an entity is left alone; in "a & b;" the semicolon alone
    // does not make one, so it is escaped.
    const Case cases[] = {
        {"Tom & Jerry's \"den\"", "Tom &amp; Jerry&apos;s &quot;den&quot;"},
        {"<b>", "&lt;b&gt;"},
        {"\xC2\xBC \xC2\xBD \xC2\xBE \xC2\xA3", "&#188; &#189; &#190; &#163;"},
        {"already &amp; &#163; &quot;", "already &amp; &#163; &quot;"},
        {"a & b;", "a &amp; b;"},
        {"&", "&amp;"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text::m_EscapeXml(c.text), c.expected) << c.text;
}

TEST(EscapeXml, EscapingTwiceChangesNothing)
{
    std::string once = Text::m_EscapeXml("R&D <lab> \"x\" \xC2\xBD");
    EXPECT_EQ(Text::m_EscapeXml(once), once);
    std::string tagOnce = Text::m_EscapeXmlTagText("R&D <lab>");
    EXPECT_EQ(Text::m_EscapeXmlTagText(tagOnce), tagOnce);
    // The bullets are escaped with the entity form and then written through
    // the tag buffer: the entities must arrive intact.
    EXPECT_EQ(Text::m_EscapeXmlTagText(Text::m_EscapeXml("\xC2\xBD & \"")), "&#189; &amp; &quot;");
}

TEST(EscapeXmlTagText, KeepsUtf8DropsControlBytes)
{
    struct Case {
        const char* text;
        bool attribute;
        const char* expected;
    };
    // Literals are split after a hex escape because a following letter such as d or e would be
    // read as another hex digit.
    const Case cases[] = {
        {"a<b>c & d", false, "a&lt;b&gt;c &amp; d"},
        {"say \"hi\" 'x'", false, "say \"hi\" 'x'"},
        {"say \"hi\" 'x'", true, "say &quot;hi&quot; &apos;x&apos;"},
        {"tab\tlf\ncr\r", false, "tab\tlf\ncr\r"},
        {"bell\x07"
         "del\x7F",
         false, "belldel"},
        {"12.5m\xC2\xB2 \xC2\xA3"
         "5 Stra\xC3\x9F"
         "e",
         false,
         "12.5m\xC2\xB2 \xC2\xA3"
         "5 Stra\xC3\x9F"
         "e"},
        {"bad \xFF\xC3 end", false, "bad  end"},
        {"&amp; &apos; &quot;", false, "&amp; &apos; &quot;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text::m_EscapeXmlTagText(c.text, c.attribute), c.expected) << c.text;
}

TEST(ColourText, RoundTripAndInvalidTextsLogged)
{
    // The lowest byte is written first: 0x00332211 gives 11, 22, 33.
    EXPECT_EQ(Text::m_RGB2String(0x00332211), "112233");
    EXPECT_EQ(Text::m_RGB2String(0x00FFAA0B), "0baaff");
    struct Case {
        const char* text;
        unsigned int colour;
        bool logged;
    };
    // Hex digits may have either case, but the names are case-sensitive. Black and a failure both
    // give 0, and only the log tells them apart.
    const Case cases[] = {
        {"112233", 0x00332211u, false},
        {"0BaaFF", 0x00FFAA0Bu, false},
        {"White", 0xFFFFFFu, false},
        {"Black", 0u, false},
        {"11223G", 0u, true},
        {"white", 0u, true},
        {"", 0u, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(Text::m_String2RGB(c.text), c.colour) << c.text;
        if (c.logged) {
            ASSERT_EQ(log.m_lines.size(), 1u) << c.text;
            EXPECT_EQ(log.m_lines[0], "Text::m_String2RGB - invalid string (" + std::string(c.text) + ")");
        } else {
            EXPECT_TRUE(log.m_lines.empty()) << c.text;
        }
    }
}

TEST(StringToWide, Utf16WithSurrogatesAndFailure)
{
    EXPECT_EQ(Text::StringToWide(""), u"");
    EXPECT_EQ(Text::StringToWide("a\xC3\xA9"), u"a\u00E9");
    // A code point above U+FFFF becomes two units, here D83C DFE0.
    EXPECT_EQ(Text::StringToWide("\xF0\x9F\x8F\xA0"), u"\U0001F3E0");
    LogCapture log;
    try {
        Text::StringToWide("bad\xC3");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to convert UTF-8 to wide string.");
    }
    ASSERT_EQ(log.m_lines.size(), 1u);
    EXPECT_EQ(log.m_lines[0], "**** Text::StringToWide");
}

TEST(Utf8ToUtf16, SkipsInvalidSequences)
{
    std::u16string out;
    // FF never occurs in UTF-8, E0 80 80 is an overlong form, and ED A0 80 encodes a surrogate.
    // The result is false, yet the valid letters are still written.
    EXPECT_FALSE(Text::m_Utf8ToUtf16("a\xFF"
                                     "b\xE0\x80\x80"
                                     "c\xED\xA0\x80",
                                     out));
    EXPECT_EQ(out, u"abc");
}

} // namespace
