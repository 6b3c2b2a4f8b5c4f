// The settings text, settings.txt, the configuration file and the start-up's
// use of the settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

#include "core/ApiKeys.h"
#include "core/CCommonFile.h"
#include "core/CoreLog.h"
#include "editor/AppState.h"
#include "editor/SettingsFile.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using Tarvex::editor::ParseSettingsText;
using Tarvex::editor::SettingsEntries;
using Tarvex::editor::SettingsToText;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;

// The tests climb from plain text to a running editor. ParseSettingsText and SettingsToText are
// checked on strings alone, then the SettingsFile fixture reads and writes a real file through an
// editor's m_settings map, and the start-up tests look at what m_ApplyBaseSettings makes of the
// entries. The configuration file is tested apart, through ConfigFile and the functions that fetch
// keys from it. In the writing tests the map is changed first and its text then handed to
// m_WriteBaseSettings, so what lands on disk is the map as it stood at that call.
struct ParseCase {
    const char* name;
    std::string text;
    SettingsEntries expected;
};

TEST(SettingsText, ReadsLinesAsTheFileFormatSays)
{
    // A line is split at its first equals sign, so "k=a=b=" gives the key "k" and the value
    // "a=b=". A missing value drops the line, while a missing key does not: "=v" is kept under the
    // empty key.
    const ParseCase cases[] = {
        {"crlf", "A=1\r\nb=2\r\n", {{"A", "1"}, {"b", "2"}}},
        {"line feeds only", "A=1\nb=2\n", {{"A", "1"}, {"b", "2"}}},
        {"no final line end", "A=1\r\nb=2", {{"A", "1"}, {"b", "2"}}},
        {"equals in the value", "k=a=b=", {{"k", "a=b="}}},
        {"later line wins", "k=1\r\nk=2\r\n", {{"k", "2"}}},
        {"no equals or no value ignored", "plain\r\nk=\r\n=v\r\n", {{"", "v"}}},
        {"blanks kept", " k = v \r\n", {{" k ", " v "}}},
        {"a lone carriage return ends a line in a crlf file", "a=1\rb=2\r\n", {{"a", "1"}, {"b", "2"}}},
        {"carriage returns stay in an lf-only file", "a=1\r\r\nb=2", {{"a", "1"}, {"b", "2"}}},
        {"empty", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSettingsText(c.text), c.expected) << c.name;
}

TEST(SettingsText, WritesNonEmptyValuesInByteOrderOfTheKeys)
{
    // Byte order puts capitals before small letters, hence A before b. The entry c has an empty
    // value and leaves no line behind.
    EXPECT_EQ(SettingsToText({{"b", "2"}, {"A", "1"}, {"c", ""}}), "A=1\r\nb=2\r\n");
    EXPECT_EQ(SettingsToText({{"k", "a=b"}}), "k=a=b\r\n");
    // What is written reads back the same.
    const SettingsEntries entries{{"ID", "abc"}, {"accounts", "a@x/1, b@x/2"}, {"lastemail", "a@x"}};
    // None of these entries is empty. An empty value would not be written, so the map read back
    // would lack it and the two would differ.
    EXPECT_EQ(ParseSettingsText(SettingsToText(entries)), entries);
}

TEST(SettingsMap, AnEmptyValueCountsAsAbsent)
{
    Tarvex::editor::SettingsMap map;
    map["a"] = "";
    map["b"] = "0";
    EXPECT_FALSE(map.m_GetValue("a").has_value());
    EXPECT_FALSE(map.m_GetValue("missing").has_value());
    // "0" is a value like any other, so the default of 7 is not used.
    EXPECT_EQ(map.m_GetInt("b", 7), 0);
    EXPECT_EQ(map.m_Get("a"), "");
}

// The test framework builds a new fixture object for each test, so the editor and its settings map
// start afresh every time.
class SettingsFile : public ::testing::Test {
protected:
    void writeSettingsFile(const std::string& text)
    {
        // The write reports failure as a non-empty text. A failed assertion here leaves this
        // helper but not the calling test, which runs on with the failure recorded.
        ASSERT_EQ(CCommonFile::m_AddToTextFile(editor.m_GetSettingsPath(), text, true), "");
    }
    std::string readSettingsFile() { return CCommonFile::m_ReadTextFile(editor.m_GetSettingsPath()); }

    HeadlessEditor editor;
};

TEST_F(SettingsFile, ReadsTheFileIntoTheMap)
{
    // The file has bare line feeds, and its last value contains an equals sign, so the parser's
    // rules are seen to hold for a file on disk too.
    writeSettingsFile("lastemail=a@example.com\nDoorFrames=0\nkey=x=y\n");
    editor.m_ReadBaseSettings();
    EXPECT_TRUE(editor.m_settingsRead);
    EXPECT_EQ(editor.m_settings.m_Get("lastemail"), "a@example.com");
    EXPECT_EQ(editor.m_settings.m_Get("key"), "x=y");
    EXPECT_FALSE(editor.m_GetDoorFramesSetting());
}

TEST_F(SettingsFile, AMissingFileChangesNothing)
{
    editor.m_settings["kept"] = "1";
    editor.m_ReadBaseSettings();
    // The flag is set although there was no file: it tells that reading was attempted, not that
    // entries were found.
    EXPECT_TRUE(editor.m_settingsRead);
    EXPECT_EQ(editor.m_settings.m_values.size(), 1u);
}

TEST_F(SettingsFile, WritesOnlyWhenTheTextChangedAndForTheOwnerAlone)
{
    editor.m_settings["b"] = "2";
    editor.m_settings["A"] = "1";
    editor.m_WriteBaseSettings(editor.m_GetSettingsAsText());
    EXPECT_EQ(readSettingsFile(), "A=1\r\nb=2\r\n");
    struct stat first { };
    ASSERT_EQ(::stat(editor.m_GetSettingsPath().c_str(), &first), 0);
    // The mask drops the file type bits and leaves the permissions; 0600 is reading and writing
    // for the owner.
    EXPECT_EQ(first.st_mode & 0777, 0600u);

    // The same text again: the file is not replaced.
    editor.m_WriteBaseSettings(editor.m_GetSettingsAsText());
    struct stat second { };
    ASSERT_EQ(::stat(editor.m_GetSettingsPath().c_str(), &second), 0);
    // Putting a new file in place of the old one would give a different inode number, so an equal
    // number shows that the same file is still there.
    EXPECT_EQ(second.st_ino, first.st_ino);

    // A removed entry drops out of the file.
    editor.m_settings["b"] = "";
    editor.m_WriteBaseSettings(editor.m_GetSettingsAsText());
    EXPECT_EQ(readSettingsFile(), "A=1\r\n");
}

TEST_F(SettingsFile, AFileLeftReadableByOthersBecomesTheOwnersAloneWhenWritten)
{
    // An older program, a copy or a restore left it open to everyone.
    writeSettingsFile("lastloginhash=12345678\r\n");
    ::chmod(editor.m_GetSettingsPath().c_str(), 0644);
    editor.m_ReadBaseSettings();
    // The new entry makes the text differ from what was read. Without a change there would be no
    // write, and the permissions would stay as they were.
    editor.m_settings["InitialQIRT"] = "token";
    editor.m_WriteBaseSettings(editor.m_GetSettingsAsText());
    struct stat info { };
    ASSERT_EQ(::stat(editor.m_GetSettingsPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SettingsFile, AFailedWriteIsLoggedWithoutTheSettings)
{
    // A folder where the file should be cannot be replaced by a file.
    std::filesystem::create_directories(editor.m_GetSettingsPath() + "/inner");
    // The value is a marker: it is part of the text that could not be written, so finding it in
    // the log would mean the log quoted the settings.
    editor.m_settings["lastloginhash"] = "secret-hash";
    editor.m_WriteBaseSettings(editor.m_GetSettingsAsText());
    const std::string log = CCommonFile::m_ReadTextFile(editor.m_GetErrorLogPath());
    EXPECT_NE(log.find("m_WriteBaseSettings"), std::string::npos);
    EXPECT_EQ(log.find("secret-hash"), std::string::npos);
}

TEST_F(SettingsFile, AnUnreadableFileIsReportedAndDeleted)
{
    // An empty folder at the path exists but cannot be read as text, and it can still be deleted
    // like a file.
    std::filesystem::create_directory(editor.m_GetSettingsPath());
    editor.m_ReadBaseSettings();
    EXPECT_TRUE(editor.m_settingsRead);
    EXPECT_FALSE(std::filesystem::exists(editor.m_GetSettingsPath()));
    // The alert is looked for after the scheduled passes have run, as with the other alerts in
    // these tests.
    editor.m_RunScheduledPasses();
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
    EXPECT_EQ(editor.m_ShownAlert()->m_text,
              "Tarvex couldn't read your settings file.\r\n\r\nPlease close and reopen Tarvex."
              "\r\n\r\nOur technical support team has been notified,\r\nplease bear with us.");
}

// An editor whose token check answers fixed ids for one token.
class TokenCheckingEditor : public HeadlessEditor {
public:
    TokenIds m_CheckQIRT(const std::string& token) override
    {
        // Each of the three ids is different, so a test can tell which one ended up in which
        // field. Any other token gets an empty result.
        if (token == "valid-token")
            return {12345, 7, 99};
        return {};
    }
};

TEST(SettingsStartUp, AppliesTheInstallationIdTokenAndDoorWidth)
{
    TokenCheckingEditor editor;
    // The file has to be there before m_ApplyBaseSettings, which reads the settings itself before
    // using them.
    ASSERT_EQ(CCommonFile::m_AddToTextFile(editor.m_GetSettingsPath(),
                                           "ID=install-1\r\nInitialQIRT=valid-token\r\nSingleDoorDefaultWidth=838\r\n",
                                           true),
              "");
    editor.m_ApplyBaseSettings();
    EXPECT_EQ(editor.m_installationId, "install-1");
    // The first id becomes the account and the third goes to m_tokenThirdId. The middle one, 7,
    // does not turn up as the current plan, which stays 0.
    EXPECT_EQ(editor.m_state->m_accountId, 12345);
    EXPECT_EQ(editor.m_state->m_tokenThirdId, 99);
    EXPECT_EQ(editor.m_state->m_currentPlanId, 0);
    EXPECT_EQ(editor.m_state->m_singleDoorDefaultWidth, 838);
}

TEST(SettingsStartUp, WithoutSettingsTheDoorWidthIsTheDoorEditorsOwnDefault)
{
    HeadlessEditor editor;
    // 762 holds until the settings are applied. With no SingleDoorDefaultWidth entry, applying
    // them puts 0 in its place.
    EXPECT_EQ(editor.m_state->m_singleDoorDefaultWidth, 762);
    editor.m_ApplyBaseSettings();
    EXPECT_TRUE(editor.m_settingsRead);
    EXPECT_EQ(editor.m_state->m_singleDoorDefaultWidth, 0);
    EXPECT_EQ(editor.m_state->m_accountId, 0);
    EXPECT_EQ(editor.m_installationId, "");
}

TEST(SettingsProfile, TheProfilesSettingsSectionIsASettingsSource)
{
    HeadlessEditor editor;
    // The profile's keys carry their section in front. The source looks in "Settings/" alone, so
    // MetresOrFeet is found as 2, while ShowRads under "Other/" counts as missing.
    editor.m_profile["Settings/MetresOrFeet"] = "2";
    editor.m_profile["Other/ShowRads"] = "1";
    const Tarvex::SettingsSource& profile = editor.m_GetProfileSettings();
    EXPECT_EQ(profile.m_GetInt("MetresOrFeet", 1), 2);
    EXPECT_FALSE(profile.m_GetValue("ShowRads").has_value());
}

// ---- the configuration file ----------------------------------------------------------

HeadlessOptions WithConfig(std::string text)
{
    // The configuration text travels in the options because the editor takes them in its
    // constructor.
    HeadlessOptions options;
    options.configText = std::move(text);
    return options;
}

TEST(Configuration, SecretsStandPlainOrMasked)
{
    // One key is masked by MaskString here and must come back as it was, one stands plain and is
    // returned unchanged, and one has text after "tvx1:" that does not unmask.
    HeadlessEditor editor(WithConfig("SupportEmail=support@example.com\r\n"
                                     "CacnclwSjrGjfOfu4="
                                     + MaskString("87654321") + "\r\nAppApiKey=plain-key\r\n"
                                     + "RenderServiceKey=tvx1:zz\r\n"));
    const auto& config = editor.m_GetConfiguration();
    EXPECT_EQ(config.m_GetString("SupportEmail"), "support@example.com");
    EXPECT_EQ(GetConfiguredSecret(config, "CallingAppApiKey3"), "87654321");
    EXPECT_EQ(GetAppApiKey(config), "plain-key");
    // Badly masked: no key rather than the masked text.
    EXPECT_EQ(GetRenderServiceKey(config), "");
}

TEST(Configuration, AnEmptyOrMissingFileGivesNoValues)
{
    HeadlessEditor editor;
    // ConfigFile is given a folder and looks for config.txt inside it. A missing folder is treated
    // like a missing file: no value and no exception.
    auto config = std::make_shared<Tarvex::editor::ConfigFile>(editor.m_GetDataFolder() + "/no-such-folder");
    EXPECT_FALSE(config->m_GetValue("AppApiKey").has_value());
    EXPECT_FALSE(config->m_GetValue("SupportEmail").has_value());

    HeadlessEditor unconfigured(WithConfig(""));
    EXPECT_EQ(unconfigured.m_GetConfiguration().m_GetString("SupportEmail"), "");
    EXPECT_EQ(GetConfiguredSecret(unconfigured.m_GetConfiguration(), "CallingAppApiKey3"), "");
    EXPECT_EQ(GetAppApiKey(unconfigured.m_GetConfiguration()), "");
}

TEST(Configuration, AConfigurationThatIsNoFileGivesNoValues)
{
    HeadlessEditor editor;
    const std::string folder = editor.m_GetDataFolder() + "/odd-config";
    // The folder itself is named config.txt, so a check that merely asks whether the path exists
    // would be satisfied.
    std::filesystem::create_directories(folder + "/config.txt");
    Tarvex::editor::ConfigFile asFolder(folder);
    EXPECT_FALSE(asFolder.m_GetValue("AppApiKey").has_value());

    const std::string piped = editor.m_GetDataFolder() + "/piped-config";
    std::filesystem::create_directories(piped);
    // Opening a pipe for reading normally waits until something opens it for writing. Nothing does
    // here, so a reader that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo((piped + "/config.txt").c_str(), 0600), 0);
    Tarvex::editor::ConfigFile asPipe(piped);
    EXPECT_FALSE(asPipe.m_GetValue("AppApiKey").has_value());
}

TEST(Configuration, AMissingFileIsLoggedOnce)
{
    HeadlessEditor editor;
    std::string lines;
    // The sink adds one line end per message, which lets the test count messages by counting line
    // ends.
    auto previous = Tarvex::SetCoreLogSink([&](std::string_view line) { lines += std::string(line) + "\n"; });
    Tarvex::editor::ConfigFile config(editor.m_GetDataFolder() + "/no-such-folder");
    config.m_GetValue("a");
    config.m_GetValue("b");
    // The earlier sink goes back before the checks, since the test's own one refers to a local
    // variable that ends with the test.
    Tarvex::SetCoreLogSink(std::move(previous));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1);
    EXPECT_NE(lines.find("config.txt"), std::string::npos);
}

} // namespace
