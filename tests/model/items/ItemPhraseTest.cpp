// Item phrases: like items counted into one entry, new texts appended, texts
// with brackets, blanks and near-duplicates, doors without text.

#include "ItemTestSupport.h"

#include <regex>

#include <gtest/gtest.h>

#include "core/NumberFormat.h"
#include "model/items/ItemPhrase.h"
#include "model/items/ItemTypes.h"

using Tarvex::AddItemToPhrase;
using Tarvex::ItemPhraseResult;

namespace {

// An item whose description text the context reads from its description
// field; a door variant completes the text as doors do.
class PhraseItem : public itemtest::TestItem {
public:
    PhraseItem(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t typeCode, std::string text)
        : TestItem(room, document)
    {
        m_typeCode = typeCode;
        m_description = std::move(text);
    }
    void m_GetLeadsToText(std::string& text, const CRoom* room, bool flag) const override
    {
        if (m_typeCode != Tarvex::ToInt(Tarvex::ItemTypeCode::Door))
            return;
        seenRoom = room;
        seenFlag = flag;
        // A door that leads away from the described room drops its text.
        if (flag)
            text.clear();
        else if (!text.empty())
            text += " to hall";
    }
    mutable const CRoom* seenRoom = nullptr;
    mutable bool seenFlag = false;
};

// Descriptions for every item but those whose text is "(no object)".
class DescriptionContext : public itemtest::TestContext {
public:
    using TestContext::TestContext;
    std::optional<std::string> m_GetItemDescriptionText(const CRoomItem& item) const override
    {
        if (item.m_description == "(no object)")
            return std::nullopt;
        return item.m_description;
    }
};

// The entry format the description builder's finishing step reads: entries
// of ", *" count "*(" text ")" and nothing else.
bool IsWellFormedPhrase(const std::string& phrase)
{
    static const std::regex entries(R"((, \*[1-9][0-9]*\*\([\s\S]*?\))*)");
    return std::regex_match(phrase, entries);
}

class ItemPhraseTest : public ::testing::Test {
protected:
    itemtest::RoomFixture fixture;
    DescriptionContext context{fixture.plan.get()};

    std::shared_ptr<PhraseItem> Item(const std::string& text, int32_t typeCode = 0)
    {
        return std::make_shared<PhraseItem>(fixture.room, fixture.plan.get(), typeCode, text);
    }

    // Adds items with the texts in turn, starting from the empty phrase.
    std::string Phrase(const std::vector<std::string>& texts)
    {
        std::string phrase;
        for (const std::string& text : texts) {
            phrase = AddItemToPhrase(context, *Item(text), phrase, nullptr, false).phrase;
            EXPECT_TRUE(IsWellFormedPhrase(phrase)) << phrase;
        }
        return phrase;
    }
};

} // namespace

TEST_F(ItemPhraseTest, LikeTextsShareOneEntryInFirstAddedOrder)
{
    const struct {
        std::vector<std::string> texts;
        std::string phrase;
    } cases[] = {
        {{"window*p*"}, ", *1*(window*p*)"},
        {{"window*p*", "window*p*", "window*p*"}, ", *3*(window*p*)"},
        {{"window*p*", "window*p*", "bay window*p*"}, ", *2*(window*p*), *1*(bay window*p*)"},
        {{"window*p*", "window*p*", "bay window*p*", "window*p*"}, ", *3*(window*p*), *1*(bay window*p*)"},
        {{"bay window*p*", "window*p*"}, ", *1*(bay window*p*), *1*(window*p*)"},
        // Trailing blanks, tabs and line ends do not make a new text;
        // leading ones and case do.
        {{"window", "window ", "window\t\r\n"}, ", *3*(window)"},
        {{"window", " window"}, ", *1*(window), *1*( window)"},
        {{"Window", "window"}, ", *1*(Window), *1*(window)"},
        {{"   "}, ", *1*()"},
        {{"   ", " "}, ", *2*()"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Phrase(c.texts), c.phrase);
}

TEST_F(ItemPhraseTest, TwentyFiveLikeItemsCountThroughEveryNumberOfDigits)
{
    std::string phrase = Phrase({"radiator*p*", "towel rail"});
    for (int count = 2; count <= 25; ++count) {
        phrase = AddItemToPhrase(context, *Item("radiator*p*"), phrase, nullptr, false).phrase;
        EXPECT_EQ(phrase, ", *" + FormatInt("%1d", count) + "*(radiator*p*), *1*(towel rail)");
        ASSERT_TRUE(IsWellFormedPhrase(phrase));
    }
}

TEST_F(ItemPhraseTest, BracketsInTextsNeitherRaiseTheWrongCountNorDamageThePhrase)
{
    const struct {
        std::vector<std::string> texts;
        std::string phrase;
    } cases[] = {
        // "(b)" stands inside the first entry's text, not as an entry.
        {{"a (b)", "b"}, ", *1*(a (b)), *1*(b)"},
        {{"a (b)", "b", "b", "a (b)"}, ", *2*(a (b)), *2*(b)"},
        // A text that is the tail of another entry's text.
        {{"window (b), *1*(c)", "c"}, ", *1*(window (b), *1*(c)), *1*(c)"},
        {{"(x)", "x", "(x)"}, ", *2*((x)), *1*(x)"},
        {{"x)", "x"}, ", *1*(x)), *1*(x)"},
        {{"window", "window)"}, ", *1*(window), *1*(window))"},
        // Counts beyond one digit with a bracketed near-duplicate after them.
        {std::vector<std::string>(12, "door*p*"), ", *12*(door*p*)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Phrase(c.texts), c.phrase);
}

TEST_F(ItemPhraseTest, EmptyTextLeavesThePhraseAndFlagsOnlyDoors)
{
    const std::string phrase = ", *1*(window*p*)";
    const int32_t door = Tarvex::ToInt(Tarvex::ItemTypeCode::Door);
    const struct {
        const char* name;
        std::string text;
        int32_t typeCode;
        bool flag;
        std::string expected;
        bool doorWithoutText;
    } cases[] = {
        {"door whose text is dropped", "door", door, true, phrase, true},
        {"door without text", "", door, false, phrase, true},
        {"window without text", "", 0, false, phrase, false},
        {"door with text", "door", door, false, phrase + ", *1*(door to hall)", false},
        {"kind without a description object", "(no object)", 2, false, phrase, false},
        {"door kind without a description object", "(no object)", door, false, phrase, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ItemPhraseResult result = AddItemToPhrase(context, *Item(c.text, c.typeCode), phrase, nullptr, c.flag);
        EXPECT_EQ(result.phrase, c.expected);
        EXPECT_EQ(result.doorWithoutText, c.doorWithoutText);
    }
}

TEST_F(ItemPhraseTest, RoomAndFlagGoUnchangedToTheItem)
{
    auto door = Item("door", Tarvex::ToInt(Tarvex::ItemTypeCode::Door));
    AddItemToPhrase(context, *door, "", fixture.room.get(), true);
    EXPECT_EQ(door->seenRoom, fixture.room.get());
    EXPECT_TRUE(door->seenFlag);
}

TEST_F(ItemPhraseTest, APhraseNotMadeOfEntriesIsOnlyAppendedTo)
{
    const std::string odd = "window*p*) x";
    EXPECT_EQ(AddItemToPhrase(context, *Item("window*p*"), odd, nullptr, false).phrase,
              odd + ", *1*(window*p*)");
}
