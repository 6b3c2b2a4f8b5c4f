// The room-type vocabulary and the room-title classifier.

#include "strings/RoomTitleClassifier.h"
#include "strings/RoomTypeVocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Tarvex::editor {
namespace {

// The tests check the three room-type maps (keys, English names, German names) against each other
// and against sampled entries, then exercise the classifier that turns a free-text room title into
// a class name. NormaliseRoomTitle is tested by itself, and ClassifyRoomTitle by its result, where
// an empty string means that no class was found. The last test joins both halves by classifying
// the English names of the vocabulary.
TEST(RoomTypeVocabularyTest, ThreeMapsCoverTheSame93Ids)
{
    const auto keys = GetRoomTypeKeys();
    const auto english = GetRoomTypeNamesEnglish();
    const auto german = GetRoomTypeNamesGerman();
    ASSERT_EQ(keys.size(), 93u);
    ASSERT_EQ(english.size(), 93u);
    ASSERT_EQ(german.size(), 93u);
    // The counter demands ids 0 to 92 in ascending order without a gap. Since all three maps hold
    // 93 entries, finding each id in the other two proves that the id sets are equal.
    std::int32_t expected = 0;
    for (const auto& [id, key] : keys) {
        EXPECT_EQ(id, expected++);
        EXPECT_TRUE(english.count(id));
        EXPECT_TRUE(german.count(id));
    }
}

TEST(RoomTypeVocabularyTest, KeysAreUniqueLowerCaseIdentifiers)
{
    std::set<std::string> seen;
    for (const auto& [id, key] : GetRoomTypeKeys()) {
        SCOPED_TRACE(id);
        // The second member of insert's result is false when the key is already in the set, so a
        // duplicate fails here.
        EXPECT_TRUE(seen.insert(key).second) << key;
        for (char c : key)
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') << key;
    }
}

TEST(RoomTypeVocabularyTest, SelectedEntries)
{
    struct Case {
        std::int32_t m_id;
        const char* m_key;
        const char* m_english;
        const char* m_german;
    };
    // The samples include the first and last ids, 0 and 92, a key with a digit, names with a slash
    // or hyphen, and German names with umlauts.
    const Case cases[] = {
        {0, "balcony", "Balcony", "Balkon"},
        {6, "bedroom_2", "Bedroom 2", "Schlafzimmer 2"},
        {15, "cloakroom", "Cloakroom", "Garderobe"},
        {29, "en_suite", "En-suite", "Mit Bad"},
        {36, "garage", "Garage", "Garage"},
        {45, "kitchen", "Kitchen", "Küche"},
        {48, "kitchen_diner", "Kitchen/Diner", "Küche/Essbereich"},
        // The German name of type 56 has always ended in a blank.
        {56, "lounge", "Lounge", "Wohnzimmer "},
        {74, "separate_wc", "Separate WC", "Getrenntes WC"},
        {89, "walk_in_wardrobe", "Walk-in Wardrobe", "Begehbarer Schrank"},
        {92, "workshop", "Workshop", "Werkstätte"},
    };
    const auto keys = GetRoomTypeKeys();
    const auto english = GetRoomTypeNamesEnglish();
    const auto german = GetRoomTypeNamesGerman();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_id);
        EXPECT_EQ(keys.at(c.m_id), c.m_key);
        EXPECT_EQ(english.at(c.m_id), c.m_english);
        EXPECT_EQ(german.at(c.m_id), c.m_german);
    }
}

TEST(RoomTypeVocabularyTest, GermanNamesCarryNoDutchWords)
{
    // The search is for case-sensitive substrings, so a Dutch word inside a longer name is found
    // too.
    for (const auto& [id, name] : GetRoomTypeNamesGerman()) {
        for (const char* dutch : {"Keuken", "Woonkamer", "Zitkamer", "Eetkamer", "Badkamer", "Ontbijt"})
            EXPECT_EQ(name.find(dutch), std::string::npos) << id << ": " << name;
    }
}

TEST(RoomTitleClassifierTest, Normalise)
{
    struct Case {
        const char* m_title;
        const char* m_normalised;
    };
    // Punctuation becomes a blank, double blanks are reduced once, and one blank frames each end.
    // "a / b" first becomes "a", three blanks, "b"; the single pass leaves two. The empty title
    // keeps both framing blanks, so the frame itself is not reduced.
    const Case cases[] = {
        {"", "  "},
        {"Kitchen/Diner", " kitchen diner "},
        {"En-Suite", " en suite "},
        {"Cloakroom/WC", " cloakroom wc "},
        {"Bed. 2", " bed 2 "},
        // One pass of "  " to " ": three blanks become two.
        {"a   b", " a  b "},
        {"a / b", " a  b "},
        // Only ASCII letters are lowered; UTF-8 bytes stay as they are.
        {"KÜCHE", " kÜche "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_title);
        EXPECT_EQ(NormaliseRoomTitle(c.m_title), c.m_normalised);
    }
}

TEST(RoomTitleClassifierTest, Classify)
{
    struct Case {
        const char* m_title;
        const char* m_class;
    };
    // Word boundaries matter: "Bedroom 2" has a class but "bedroom2" has none, and "Sun Room"
    // matches while "Sunroom" does not. Order matters as well: "Kitchen/Diner" must give the
    // combined class before plain "Kitchen" can claim it.
    const Case cases[] = {
        {"", ""},
        {"Bedroom 2", "Bedroom"},
        {"bedroom2", ""},
        {"Master Bedroom", "Bedroom"},
        {"Kitchen/Diner", "Kitchen/Habitable"},
        {"kitchen-dining room", "Kitchen/Habitable"},
        {"Kitchen", "Kitchen"},
        {"Breakfast Room", "Kitchen/Habitable"},
        {"Washroom", "Kitchen"},
        {"Utility/Boot Room", "Kitchen"},
        {"Open plan living", "Reception"},
        {"Drawingroom", "Reception"},
        {"Entrance Hall", "Hall"},
        {"Cloakroom/WC", "WC"},
        {"WC", "WC"},
        {"Shower Room", "ShowerRoom"},
        {"Wet Room", "ShowerRoom"},
        {"Bathroom", "Bathroom"},
        {"En-Suite", "Bathroom"},
        {"Garage", "Garage"},
        {"Potting Shed", "Garage"},
        {"Summerhouse", "Garage"},
        {"Garden Room", "Conservatory"},
        {"Sun Room", "Conservatory"},
        {"Sunroom", ""},
        {"Boiler Cupboard", "OtherRoom"},
        {"Basement", "OtherRoom"},
        {"Schlafzimmer", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_title);
        EXPECT_EQ(ClassifyRoomTitle(c.m_title), c.m_class);
    }
}

TEST(RoomTitleClassifierTest, EveryEnglishRoomTypeNameClassifiesWithoutCrashing)
{
    // A smoke run over the whole vocabulary; most names find a class.
    int classified = 0;
    for (const auto& [id, name] : GetRoomTypeNamesEnglish()) {
        if (!ClassifyRoomTitle(name).empty())
            ++classified;
    }
    // At least 81 of the 93 names must find a class, so a few may stay unclassified without
    // failing the test.
    EXPECT_GT(classified, 80);
}

} // namespace
} // namespace Tarvex::editor
