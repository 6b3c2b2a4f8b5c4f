// The language choice and the per-installation values (support number, maker's
// name) that some messages carry.

#include "strings/CreateStringsForLanguage.h"
#include "strings/Strings.h"
#include "strings/Strings_de_de.h"
#include "strings/Strings_en_gb.h"

#include "core/SettingsSource.h"

#include <gtest/gtest.h>

#include <memory>

namespace Tarvex::editor {
namespace {

// The tests pass a language number and a settings source to CreateStringsForLanguage and inspect
// the text table it leaves in the caller's unique_ptr. The German table is recognised by its
// Cancel text, and in one test by its dynamic type as well. Lifetime checks compare a static count
// of live tables with the count taken at the start of the test. The support message tests follow
// the telephone number and maker's name from the settings into the finished sentences, or read
// them directly through ReadStringsSettings.
bool IsGerman(const Strings& table) { return table.m_Cancel() == "Abbrechen"; }

TEST(LanguageChoiceTest, OnlyOneSelectsGerman)
{
    struct Case {
        std::int32_t m_language;
        bool m_german;
    };
    // The neighbours 0 and 2, a negative number and the largest int32 pin the choice to equality
    // with 1, not to a range or a nonzero test.
    const Case cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {INT32_MAX, false}};
    MapSettingsSource settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_language);
        // A fresh pointer for each case means a table left from the previous language cannot
        // satisfy the checks.
        std::unique_ptr<Strings> table;
        CreateStringsForLanguage(c.m_language, table, settings);
        // The checks below dereference the pointer, so a null one has to end the test here.
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(IsGerman(*table), c.m_german);
        EXPECT_EQ(dynamic_cast<Strings_de_de*>(table.get()) != nullptr, c.m_german);
    }
}

TEST(LanguageChoiceTest, SwitchingTwiceLeavesOneTableMatchingTheLastSetting)
{
    MapSettingsSource settings;
    // The counter is shared by the whole process, so the test compares with this starting value
    // and does not assume zero.
    const int before = Strings::m_CountLiveTables();
    {
        // The inner scope destroys the pointer before the final count is taken.
        std::unique_ptr<Strings> table;
        std::int32_t language = kLanguageEnglish;
        CreateStringsForLanguage(language, table, settings);
        EXPECT_EQ(Strings::m_CountLiveTables(), before + 1);

        language = kLanguageGerman;
        CreateStringsForLanguage(language, table, settings);
        // The pointer already held the English table, so a count of before + 2 here would mean
        // that the replaced table is still alive.
        EXPECT_EQ(Strings::m_CountLiveTables(), before + 1);
        EXPECT_TRUE(IsGerman(*table));

        language = kLanguageEnglish;
        CreateStringsForLanguage(language, table, settings);
        EXPECT_EQ(Strings::m_CountLiveTables(), before + 1);
        EXPECT_FALSE(IsGerman(*table));
    }
    // The owner releasing its pointer destroys the last table whole.
    EXPECT_EQ(Strings::m_CountLiveTables(), before);
}

// Deleting a derived object through a Strings pointer is defined only with a virtual destructor,
// which this test exercises without a unique_ptr.
TEST(LanguageChoiceTest, DeletingThroughTheInterfaceDestroysTheTable)
{
    const int before = Strings::m_CountLiveTables();
    Strings* table = new Strings_de_de();
    EXPECT_EQ(Strings::m_CountLiveTables(), before + 1);
    delete table;
    EXPECT_EQ(Strings::m_CountLiveTables(), before);
}

TEST(LanguageChoiceTest, OnlyTheExactLocaleNameDeDeGivesGerman)
{
    EXPECT_EQ(LanguageForLocaleName("de-DE"), kLanguageGerman);
    // Near misses: another region, other letter case, a missing region, an underscore and a
    // trailing blank. The match is exact, with no folding or trimming.
    for (const char* name : {"de-AT", "de-CH", "de-de", "DE-DE", "de", "de_DE", "en-GB", "", "de-DE "})
        EXPECT_EQ(LanguageForLocaleName(name), kLanguageEnglish) << name;
}

// Tables built without settings close the contact sentence straight after the name, with no
// dangling "on" or "unter".
TEST(SupportMessagesTest, WithoutAConfiguredNumberTheMessagesNameNone)
{
    Strings_en_gb english;
    EXPECT_EQ(english.m_CouldnTSaveAutoRecover(), "Couldn't save auto-recover file.\r\nPlease contact Tarvex.");
    EXPECT_EQ(english.m_ThereProblemRoomPleaseContact(),
              "There is a problem with this room.\r\nPlease contact technical support.");
    EXPECT_EQ(
        english.m_ThereWasProblemSavingPlan(),
        "There was a problem saving your plan.\r\nPlease contact Quenmark.\r\nDo NOT hit Back, as your plan will be "
        "lost.");

    Strings_de_de german;
    EXPECT_EQ(german.m_CouldnTSaveAutoRecover(),
              "Konnte nicht automatisch speichern.\r\nBitte kontaktieren Sie Tarvex.");
    EXPECT_EQ(german.m_ThereProblemRoomPleaseContact(),
              "Es gibt ein Problem mit diesem Zimmer.\r\nBitte kontaktieren Sie den technischen Support.");
    EXPECT_EQ(german.m_ThereWasProblemSavingPlan(),
              "Es gab ein Problem beim Speichern Ihres Plans.\r\nBitte kontaktieren Sie Quenmark.\r\nDrücken Sie NICHT "
              "auf Zurück, da Ihr Plan sonst verloren geht.");
}

TEST(SupportMessagesTest, NumberAndMakerComeFromTheSettings)
{
    MapSettingsSource settings;
    // The outer blanks must not reach the messages, while the blank inside the number stays.
    settings.m_SetValue(std::string(kSupportTelephoneSetting), " 01632 960123 ");
    settings.m_SetValue(std::string(kMakerNameSetting), "Brannock Ltd");

    std::unique_ptr<Strings> table;
    CreateStringsForLanguage(kLanguageEnglish, table, settings);
    // The maker setting leaves this text alone; of the three messages, only the one about saving
    // the plan names the maker.
    EXPECT_EQ(table->m_CouldnTSaveAutoRecover(),
              "Couldn't save auto-recover file.\r\nPlease contact Tarvex on 01632 960123.");
    EXPECT_EQ(table->m_ThereProblemRoomPleaseContact(),
              "There is a problem with this room.\r\nPlease contact technical support on 01632 960123.");
    const std::string saving = table->m_ThereWasProblemSavingPlan();
    EXPECT_EQ(
        saving,
        "There was a problem saving your plan.\r\nPlease contact Brannock Ltd on 01632 960123.\r\nDo NOT hit Back, as "
        "your plan will be lost.");

    // The same pointer and settings are reused, so the German table has to pick up both values
    // again when it replaces the English one.
    CreateStringsForLanguage(kLanguageGerman, table, settings);
    EXPECT_EQ(table->m_ThereWasProblemSavingPlan(),
              "Es gab ein Problem beim Speichern Ihres Plans.\r\nBitte kontaktieren Sie Brannock Ltd unter 01632 "
              "960123.\r\nDrücken Sie NICHT auf Zurück, da Ihr Plan sonst verloren geht.");
    EXPECT_EQ(table->m_CouldnTSaveAutoRecover(),
              "Konnte nicht automatisch speichern.\r\nBitte kontaktieren Sie Tarvex unter 01632 960123.");
}

TEST(SupportMessagesTest, BlankSettingsFallBackToNoNumberAndTheDefaultMaker)
{
    MapSettingsSource settings;
    // Three blanks count as no number: the value is trimmed to an empty string.
    settings.m_SetValue(std::string(kSupportTelephoneSetting), "   ");
    settings.m_SetValue(std::string(kMakerNameSetting), "");
    const StringsSettings values = ReadStringsSettings(settings);
    EXPECT_EQ(values.m_supportTelephone, "");
    EXPECT_EQ(values.m_makerName, "Quenmark");
}

} // namespace
} // namespace Tarvex::editor
