// Decoding and escaping texts at their edges: base64 with control
// characters, archive strings of both widths and XML references.

#include "core/CBase64.h"
#include "core/CXArchive.h"
#include "core/CXMemFile.h"
#include "core/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

// --- CBase64::m_Decode ------------------------------------------------------

TEST(Base64EdgeCases, SkipsEveryControlCharacterFromSevenToThirteen)
{
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"bell and backspace", "QU\x07JD\x08"},
        {"vertical tab and form feed", "\x0bQUJD\x0c"},
        {"all of them",
         "Q\x07U\x08J\x09\x0a\x0b\x0c\x0d"
         "D"},
    };
    for (const auto& c : cases) {
        const CBase64::Decoded decoded = CBase64::m_Decode(c.text);
        EXPECT_TRUE(decoded.m_valid) << c.name;
        EXPECT_EQ(decoded.m_data, "ABC") << c.name;
    }
    // Control characters outside that range are not skipped.
    EXPECT_FALSE(CBase64::m_Decode("QU\x0eJD").m_valid);
    EXPECT_FALSE(CBase64::m_Decode("QU\x06JD").m_valid);
}

// --- CXArchive::m_ReadString ------------------------------------------------

TEST(ArchiveStringEdgeCases, NarrowTextComesAsStoredWideTextLosesHighCharacters)
{
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"narrow high bytes kept", std::string("\x03\xA3\xE9\x41", 4), std::string("\xA3\xE9\x41", 3)},
        {"wide e acute becomes a blank", std::string("\xFF\xFE\xFF\x01\xE9\x00", 6), " "},
        {"wide character with a high low byte", std::string("\xFF\xFE\xFF\x01\x80\x30", 6), " "},
        {"wide character narrowed to its low byte", std::string("\xFF\xFE\xFF\x01\x7A\x30", 6), "z"},
    };
    for (const auto& c : cases) {
        CXMemFile file(c.bytes);
        CXArchive archive(&file);
        EXPECT_EQ(archive.m_ReadString(), c.text) << c.name;
        EXPECT_TRUE(archive.m_IsAtEnd()) << c.name;
    }
}

// --- XML escapers: which references count as already escaped --------------

TEST(XmlEscapeEdgeCases, OnlyReferencesXmlDefinesAreLeftAlone)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"&amp;&lt;&gt;&quot;&apos;", "&amp;&lt;&gt;&quot;&apos;"},
        {"&#163;&#xA3;&#x1F3E0;", "&#163;&#xA3;&#x1F3E0;"},
        // Names XML does not define would make the document ill-formed.
        {"Smith&Co; Ltd", "Smith&amp;Co; Ltd"},
        {"a&nbsp;b", "a&amp;nbsp;b"},
        {"&AMP;", "&amp;AMP;"},
        {"&ampx;", "&amp;ampx;"},
        // References to characters XML does not allow.
        {"&#0;", "&amp;#0;"},
        {"&#x1;", "&amp;#x1;"},
        {"&#xFFFE;", "&amp;#xFFFE;"},
        {"&#x110000;", "&amp;#x110000;"},
        {"&#xD800;", "&amp;#xD800;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::m_EscapeXml(c.text), c.expected) << c.text;
        EXPECT_EQ(Text::m_EscapeXmlTagText(c.text, true), c.expected) << c.text;
    }
}

} // namespace
