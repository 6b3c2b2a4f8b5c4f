// Both text tables held against each other and checked for the properties
// every caller relies on: no text missing, the same placeholders in the same
// order, CR LF line breaks only, valid UTF-8, and the same blanks and line
// breaks at the ends (callers join these pieces with names and numbers).

#include "StringOperationList.h"

#include "strings/Strings_de_de.h"
#include "strings/Strings_en_gb.h"

#include <gtest/gtest.h>

#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace Tarvex::editor {
namespace {

using test::kPlainStringOperations;

std::vector<std::string> Placeholders(const std::string& text)
{
    static const std::regex placeholder("%[sdifu]");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

bool IsValidUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        if (lead < 0x80)
            extra = 0;
        else if (lead >= 0xC2 && lead <= 0xDF)
            extra = 1;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            extra = 3;
        else
            return false;
        if (text.size() - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

// Every CR is followed by LF and every LF follows a CR.
bool HasOnlyCrLfBreaks(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    }
    return true;
}

std::string LeadingBlanks(const std::string& text) { return text.substr(0, text.find_first_not_of(" \r\n")); }

std::string TrailingBlanks(const std::string& text)
{
    auto last = text.find_last_not_of(" \r\n");
    return last == std::string::npos ? text : text.substr(last + 1);
}

class StringTablesTest : public ::testing::Test {
protected:
    Strings_en_gb m_english;
    Strings_de_de m_german;
};

TEST_F(StringTablesTest, InterfaceHas655TextOperations)
{
    // The plain operations plus the area formats, the two texts that take an
    // app name and the floor-name list.
    EXPECT_EQ(std::size(kPlainStringOperations) + 4u, 655u);
}

TEST_F(StringTablesTest, EveryOperationGivesTextInBothLanguages)
{
    for (const auto& op : kPlainStringOperations) {
        SCOPED_TRACE(op.m_name);
        EXPECT_FALSE((m_english.*op.m_operation)().empty());
        EXPECT_FALSE((m_german.*op.m_operation)().empty());
    }
}

TEST_F(StringTablesTest, PlaceholdersMatchInNumberAndOrder)
{
    for (const auto& op : kPlainStringOperations) {
        SCOPED_TRACE(op.m_name);
        EXPECT_EQ(Placeholders((m_english.*op.m_operation)()), Placeholders((m_german.*op.m_operation)()));
    }
    const AreaFormatStrings en = m_english.m_ApproxSqMetresSqFeet();
    const AreaFormatStrings de = m_german.m_ApproxSqMetresSqFeet();
    EXPECT_EQ(Placeholders(en.m_sqMetres), Placeholders(de.m_sqMetres));
    EXPECT_EQ(Placeholders(en.m_sqFeet), Placeholders(de.m_sqFeet));
    EXPECT_EQ(Placeholders(en.m_sqMetresAndFeet), Placeholders(de.m_sqMetresAndFeet));
}

TEST_F(StringTablesTest, PiecesKeepTheSameBlanksAndBreaksAtTheirEnds)
{
    for (const auto& op : kPlainStringOperations) {
        SCOPED_TRACE(op.m_name);
        const std::string en = (m_english.*op.m_operation)();
        const std::string de = (m_german.*op.m_operation)();
        EXPECT_EQ(LeadingBlanks(en), LeadingBlanks(de));
        EXPECT_EQ(TrailingBlanks(en), TrailingBlanks(de));
    }
}

TEST_F(StringTablesTest, LineBreaksAreCrLfAndTextsAreUtf8)
{
    for (const auto& op : kPlainStringOperations) {
        SCOPED_TRACE(op.m_name);
        const std::string en = (m_english.*op.m_operation)();
        const std::string de = (m_german.*op.m_operation)();
        EXPECT_TRUE(HasOnlyCrLfBreaks(en));
        EXPECT_TRUE(HasOnlyCrLfBreaks(de));
        EXPECT_TRUE(IsValidUtf8(de));
        for (char c : en)
            EXPECT_LT(static_cast<unsigned char>(c), 0x80u) << "English texts are plain ASCII";
    }
}

TEST_F(StringTablesTest, NoGermanTextIsAnUnfinishedPlaceholder)
{
    for (const auto& op : kPlainStringOperations) {
        SCOPED_TRACE(op.m_name);
        EXPECT_EQ((m_german.*op.m_operation)().find("***"), std::string::npos);
    }
}

} // namespace
} // namespace Tarvex::editor
