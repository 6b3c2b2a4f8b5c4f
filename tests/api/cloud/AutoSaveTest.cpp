/*
 * Tests the recovery of plans from autosave files, from the parsing of names to the offer made at
 * start-up. An autosave is a family of files sharing one stem, which carries three ids and a GUID:
 * the compressed plan, its address and sometimes an integration file. The fixture writes such
 * families into the data folder, m_CheckAutoSaves picks one and returns its name and unpacked
 * text, and m_OpenAutoSave takes both to reopen the plan. Later tests cover clearing, the ageing
 * of backups and the undo writer, whose names must match those the check reads. State passes
 * between these steps mainly through the folder, so many assertions look at which files remain.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api/ApiClient.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "api/cloud/AutoSave.h"
#include "core/CCommonFile.h"
#include "core/Compression.h"
#include "core/DateTime.h"
#include "editor/ActionQueue.h"
#include "editor/CloudServices.h"
#include "editor/UndoData.h"
#include "tests/api/cloud/CloudFixture.h"

using Tarvex::editor::GuidForFileName;
using Tarvex::editor::cloud::AutoSave;

namespace AutoSaveTest {

using namespace tarvex_cloud_test;

// Written in lower case because GuidForFileName returns lower case. It is also the default GUID of
// Stem, so families made without a GUID argument belong to the same plan.
constexpr const char* kGuid = "0f8e2c4a-1b3d-4e5f-9a7b-6c5d4e3f2a1b";
constexpr const char* kOtherGuid = "11111111-2222-3333-4444-555555555555";

// A well-formed GUID keeps its value and only loses its upper case. Other text is turned into a
// well-formed GUID that is the same on every call, so the writer and a later reader reach the same
// file name.
TEST(AutoSaveNames, GuidForFileName)
{
    EXPECT_EQ(GuidForFileName("0F8E2C4A-1B3D-4E5F-9A7B-6C5D4E3F2A1B"), kGuid);
    EXPECT_EQ(GuidForFileName(kGuid), kGuid);
    // These inputs fail the GUID shape in different ways: no text, too few or too many groups,
    // path characters, braces, a last digit outside hexadecimal, and 500 dashes.
    for (const std::string& hostile : std::vector<std::string>{"", "a-b", "../../x", "1-2-3-4-5-6-7", "{0f8e2c4a-1b3d-4e5f-9a7b-6c5d4e3f2a1b}",
                                      "0f8e2c4a-1b3d-4e5f-9a7b-6c5d4e3f2a1g", std::string(500, '-')}) {
        const std::string made = GuidForFileName(hostile);
        EXPECT_TRUE(Tarvex::editor::IsFileNameGuid(made)) << hostile;
        EXPECT_EQ(made, GuidForFileName(hostile));
    }
    EXPECT_NE(GuidForFileName("a"), GuidForFileName("b"));
    // The second string has length one and holds a NUL, so the mapping has to use the string's
    // length. Stopping at the terminator would give both inputs the same name.
    EXPECT_NE(GuidForFileName(""), GuidForFileName(std::string(1, '\0')));
}

// The token is the first part of the name plus the three numeric ids after it; the part that
// follows and the GUID are dropped. A name that does not fit gives an empty token, not a partial
// one.
TEST(AutoSaveNames, TokenFromFileName)
{
    const std::string g = kGuid;
    // Position decides which numbers are ids. In x-1234-2-5-7 the ids are 1234, 2 and 5, and 7 is
    // the extra part after them. In 1234-2-5-7 the leading 1234 takes the place of the prefix, so
    // no part is left after the ids and the token is empty. Text after the GUID is accepted when
    // set off by a space, but not as a further dashed group.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"autosave-0-0-0-1-" + g + ".autosave", "autosave-0-0-0"},
        {"autosave-2-5-7-1-" + g + ".autosave", "autosave-2-5-7"},
        {"autosave-2-5-7-1-" + g + " -- x.autosave", "autosave-2-5-7"},
        {"1234-2-5-7.qvrxml", ""},
        {"x-1234-2-5-7.qvrxml", "x-1234-2-5"},
        {"0-0-0-0.x", ""},
        // A GUID of another shape would shift the ids: nothing is read.
        {"autosave-2-5-7-1-a-b-c-d-e-f.autosave", ""},
        {"autosave-2-5-7-1-" + g + "-9.autosave", ""},
        {"autosave-2-5-7-1-a-b.autosave", ""},
        {"autosave-2-x5-7-1.autosave", ""},
        {"autosave-2-\xd9\xa5-7-1.autosave", ""},
        {"autosave-2--7-1.autosave", ""},
        {"", ""},
        {"a-b-c", ""},
    };
    for (const auto& [name, token] : cases)
        EXPECT_EQ(AutoSave::m_GetQIRTFromFileName(name), token) << name;
}

// The GUID must be the last five dashed groups before the extension, because the parts ahead of it
// vary: none, a time stamp, or autoopened and a time stamp. With -1 appended to kOtherGuid, the
// last five groups start at 2222 and end at 1, which is no GUID, so the result is empty.
TEST(AutoSaveNames, GuidFromBackupName)
{
    const std::string g = kGuid;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"20260301120000-autosave-2-5-7-1-" + g + ".autosave-backup", g},
        {"autosave-0-0-0-1-" + g + ".address-backup", g},
        {"autoopened-20260301120000-autosave-0-0-0-1-" + g + ".autosave-backup", g},
        {"a-b-c-d-e.autosave-backup", ""},
        {"x-a-b-c-d-e.autosave-backup", ""},
        {"x-" + std::string(kOtherGuid) + "-1.autosave-backup", ""},
        {"", ""},
    };
    for (const auto& [name, guid] : cases)
        EXPECT_EQ(AutoSave::m_GetGuidFromBackupName(name), guid) << name;
}

struct AutoSaves : CloudFixture {
    // Stem("2-5-7") gives autosave-2-5-7-1- followed by kGuid. Short texts such as "a" can serve
    // as GUIDs because they pass through GuidForFileName, as they do in the undo writer's names.
    std::string Stem(const std::string& ids, const std::string& guid = kGuid)
    {
        return "autosave-" + ids + "-1-" + GuidForFileName(guid);
    }
    // A family as the undo writer leaves it.
    void Family(const std::string& stem, const std::string& json, bool info = false)
    {
        // Only the plan is compressed; the address and integration files are plain text. A test
        // that writes a plan uncompressed therefore gets a bad autosave.
        Write(Data() + "/" + stem + ".autosave", CompressString(json));
        Write(Data() + "/" + stem + ".address", "1 Mill Lane");
        if (info)
            Write(Data() + "/" + stem + ".integration-info", R"({"integrationDetails":{"theirRef":"S1"}})");
    }
    std::string PlanText() { return tarvex_test::TwoRoomPlanJson().dump(); }
};

// Side files have no use without their .autosave file, so the check deletes them even when it has
// nothing to offer. Files with other names must stay.
TEST_F(AutoSaves, NothingToOfferRemovesStraySideFiles)
{
    Write(Data() + "/" + Stem("0-0-0") + ".address", "x");
    Write(Data() + "/" + Stem("0-0-0") + ".integration-info", "{}");
    Write(Data() + "/keep.txt", "x");
    const auto found = editor.m_CheckAutoSaves();
    EXPECT_TRUE(found.m_name.empty());
    EXPECT_EQ(Names(Data()), std::vector<std::string>{"keep.txt"});
}

// The .integration-info file alone holds the family back: other tests offer the same stem without
// it. The second family has its own GUID and no such file, and is offered while the first is still
// in the folder.
TEST_F(AutoSaves, APartnerPlansFamilyIsNotOfferedWithoutItsCall)
{
    Family(Stem("2-5-7"), PlanText(), true);
    EXPECT_TRUE(editor.m_CheckAutoSaves().m_name.empty());
    Family(Stem("0-0-0", kOtherGuid), PlanText());
    EXPECT_EQ(editor.m_CheckAutoSaves().m_name, Stem("0-0-0", kOtherGuid) + ".autosave");
}

TEST_F(AutoSaves, ABadAutoSaveIsMovedAsideAndTheGoodOneOffered)
{
    // Sorted first: a truncated stream, an empty file and one that is not
    // zlib at all; then a folder with the name, then the good one.
    const std::string good = CompressString(PlanText());
    // Half of a valid stream begins correctly and fails only while being unpacked, unlike the next
    // two files, which hold no valid data from the start.
    Write(Data() + "/" + Stem("1-1-1", "a") + ".autosave", good.substr(0, good.size() / 2));
    Write(Data() + "/" + Stem("1-1-2", "b") + ".autosave", "");
    Write(Data() + "/" + Stem("1-1-3", "c") + ".autosave", "not zlib");
    // The folder matches by name but is no file. It is left out of the loop below, so the test
    // asks only that it does not keep the check from reaching the good autosave.
    std::filesystem::create_directories(Data() + "/" + Stem("1-1-4", "d") + ".autosave");
    Family(Stem("2-5-7"), PlanText());

    const auto found = editor.m_CheckAutoSaves();
    EXPECT_EQ(found.m_name, Stem("2-5-7") + ".autosave");
    // Compared as parsed JSON, so the order of keys and the spacing do not matter.
    EXPECT_EQ(nlohmann::json::parse(found.m_data), tarvex_test::TwoRoomPlanJson());
    for (const char* bad : {"1-1-1", "1-1-2", "1-1-3"}) {
        // Rebuilds the letter used when the file was written. For "1-1-2", bad[4] is '2', its
        // distance from '1' is 1, and 'a' plus 1 is "b".
        const std::string guid = std::string(1, char('a' + (bad[4] - '1')));
        EXPECT_FALSE(Exists(Data() + "/" + Stem(bad, guid) + ".autosave")) << bad;
        EXPECT_TRUE(Exists(Data() + "/" + Stem(bad, guid) + ".autosave-backup")) << bad;
    }
    // Each was reported; nothing opened.
    int reports = 0;
    editor.m_RunScheduledPasses();
    // The limit of ten ends the loop if answering an alert keeps bringing up another one.
    while (editor.m_ShownAlert() && reports < 10) {
        EXPECT_NE(editor.m_ShownAlert()->m_text.find("We encountered an issue opening your autosave."),
                  std::string::npos);
        editor.m_AnswerAlert();
        ++reports;
    }
    EXPECT_GE(reports, 1);
}

// Files the check cannot read: one larger than any plan (sparse, so it
// costs no disk) and, unless the tests run as the superuser, one without
// read permission. Both are moved aside; the good one is offered.
TEST_F(AutoSaves, AnUnreadableAutoSaveDoesNotEndTheCheck)
{
    const std::string huge = Data() + "/" + Stem("1-1-1", "a") + ".autosave";
    Write(huge, "x");
    // Grows the one-byte file to 1,073,741,824 bytes without writing them.
    std::filesystem::resize_file(huge, std::uintmax_t(1) << 30);
    const std::string closed = Data() + "/" + Stem("1-1-2", "b") + ".autosave";
    if (geteuid() != 0) {
        Write(closed, CompressString(PlanText()));
        std::filesystem::permissions(closed, std::filesystem::perms::none);
    }
    Family(Stem("2-5-7"), PlanText());
    EXPECT_EQ(editor.m_CheckAutoSaves().m_name, Stem("2-5-7") + ".autosave");
    EXPECT_TRUE(Exists(Data() + "/" + Stem("1-1-1", "a") + ".autosave-backup"));
    if (geteuid() != 0) {
        // The file can be moved although it cannot be read, since a rename needs rights on the
        // folder and not on the file's content.
        EXPECT_TRUE(Exists(Data() + "/" + Stem("1-1-2", "b") + ".autosave-backup"));
    }
}

TEST_F(AutoSaves, YesReopensThePlanChangedWithItsCopies)
{
    Family(Stem("2-5-7"), PlanText());
    // A value that differs from the file's id, so the 7 expected below can only come from opening
    // the autosave. The plan id is the last of the three ids in the name.
    editor.m_state->m_currentPlanId = 99;
    const auto found = editor.m_CheckAutoSaves();
    ASSERT_FALSE(found.m_name.empty());
    editor.m_OpenAutoSave(found.m_name, found.m_data);
    EXPECT_EQ(editor.m_state->m_currentPlanId, 7);
    EXPECT_EQ(Plan().m_floors.front()->m_rooms.size(), 2u);
    // A recovered plan counts as changed, so it must be unsaved and have a change time other than
    // zero.
    EXPECT_FALSE(Plan().m_saved);
    EXPECT_NE(Plan().m_firstChangeTick, 0);
    // The stamp can be worked out after the event because the editor's time is a field that the
    // tests move themselves.
    const std::string stamp = FormatTimestamp(editor.timeNow);
    // Opening copies the family under an autoopened- name and leaves the originals in place, which
    // is why the second check still finds it.
    for (const char* extension : {".autosave", ".address"}) {
        EXPECT_TRUE(Exists(Data() + "/autoopened-" + stamp + "-" + Stem("2-5-7") + extension + "-backup"));
        EXPECT_TRUE(Exists(Data() + "/" + Stem("2-5-7") + extension));
    }
    // Offered again until the plan is safe.
    EXPECT_EQ(editor.m_CheckAutoSaves().m_name, found.m_name);
}

TEST_F(AutoSaves, TheRecoveredPlanIsTheFirstStepOfItsUndoStore)
{
    nlohmann::json plan = tarvex_test::TwoRoomPlanJson();
    // Puts a known GUID in the plan, so the undo snapshot can be recognised as this plan.
    plan["planGUID"] = kGuid;
    Family(Stem("2-5-7"), plan.dump());
    const auto found = editor.m_CheckAutoSaves();
    ASSERT_FALSE(found.m_name.empty());
    editor.m_OpenAutoSave(found.m_name, found.m_data);
    // The first edit after the recovery can be taken back to the plan as
    // recovered.
    ASSERT_TRUE(editor.m_undo);
    // Exactly one entry: the recovered state itself. With none, the first edit would have nothing
    // to go back to.
    ASSERT_EQ(editor.m_undo->m_Count(), 1u);
    const nlohmann::json snapshot = nlohmann::json::parse(*editor.m_undo->m_GetEntries().front().m_snapshot);
    EXPECT_EQ(snapshot.at("planGUID"), kGuid);
    EXPECT_EQ(snapshot.at("floors").size(), plan.at("floors").size());
    EXPECT_FALSE(Plan().m_saved) << "still unsaved, so its family stays until it is saved";
}

// A plan recovered while the editor works offline without the user's
// choice asks for the account again; online, or offline by choice, it
// does not.
TEST_F(AutoSaves, ARecoveredPlanAsksForTheAccountWhenOfflineNotByChoice)
{
    struct Case {
        const char* name;
        bool offline;
        bool byChoice;
        bool asks;
    };
    const std::vector<Case> cases = {
        {"online", false, false, false},
        {"offline, not chosen", true, false, true},
        {"offline by choice", true, true, false},
    };
    const std::shared_ptr<Tarvex::editor::api::ApiClient> client
        = Tarvex::editor::api::InstallApiClient(editor, &Tarvex::editor::api::ApiRequestsAsyncCpprest::m_Make);
    Family(Stem("2-5-7"), PlanText());
    for (const Case& c : cases) {
        // Both flags are set before opening, because the request for the account is queued while
        // the autosave opens.
        editor.m_workOffline = c.offline;
        client->m_offlineByChoice = c.byChoice;
        // The one family serves all three cases, since opening an autosave does not remove it.
        const auto found = editor.m_CheckAutoSaves();
        ASSERT_FALSE(found.m_name.empty()) << c.name;
        editor.m_OpenAutoSave(found.m_name, found.m_data);
        int asked = 0;
        std::shared_ptr<CAction> action;
        // Counts by emptying the queue, which also keeps one case's actions out of the next count.
        // Actions of other types fail the cast and add nothing.
        while (editor.m_actionQueue->m_TryPopFront(action))
            asked += dynamic_cast<CQVRBaseApp_Edit::GetAccountInfoAction*>(action.get()) != nullptr;
        EXPECT_EQ(asked, c.asks ? 1 : 0) << c.name;
    }
}

// Zero is a real value here and must replace the 99 set beforehand; treating it as "no id" would
// leave the recovered plan under another plan's id.
TEST_F(AutoSaves, PlanIdZeroReopensWithPlanIdZero)
{
    Family(Stem("0-0-0"), PlanText());
    editor.m_state->m_currentPlanId = 99;
    const auto found = editor.m_CheckAutoSaves();
    editor.m_OpenAutoSave(found.m_name, found.m_data);
    EXPECT_EQ(editor.m_state->m_currentPlanId, 0);
}

TEST_F(AutoSaves, APlanThatCannotBeLoadedIsMovedAsideAndReported)
{
    // This text unpacks and parses as JSON, so the check still offers it. The wrong type of floors
    // shows only when the plan is loaded, and m_OpenAutoSave then has to move the file aside, or
    // the next check would offer it again.
    Family(Stem("2-5-7"), R"({"floors":"not a floor list"})");
    const auto found = editor.m_CheckAutoSaves();
    ASSERT_FALSE(found.m_name.empty());
    editor.m_OpenAutoSave(found.m_name, found.m_data);
    EXPECT_FALSE(Exists(Data() + "/" + found.m_name));
    EXPECT_TRUE(Exists(Data() + "/" + Stem("2-5-7") + ".autosave-backup"));
    EXPECT_TRUE(editor.m_CheckAutoSaves().m_name.empty());
}

TEST_F(AutoSaves, StartUpAskedYesAndNo)
{
    Family(Stem("2-5-7"), PlanText());
    // Start-up has no open document, so the fixture's plan is marked closed before the offer.
    Plan().m_documentOpen = 0;
    ASSERT_TRUE(editor.m_OfferAutoRecover());
    // The offer only schedules the question; the alert appears once the passes have run.
    editor.m_RunScheduledPasses();
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
    EXPECT_EQ(editor.m_ShownAlert()->m_text, "Tarvex closed unexpectedly. Would you like to recover your last plan?");
    const std::vector<std::string> before = Names(Data());
    editor.m_AnswerAlert(false);
    // No: every file stays.
    EXPECT_EQ(Names(Data()), before);

    // The next start asks again; Yes opens the plan.
    editor.m_autoRecoverState = 0;
    ASSERT_TRUE(editor.m_OfferAutoRecover());
    editor.m_RunScheduledPasses();
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
    editor.m_AnswerAlert(true);
    EXPECT_EQ(editor.m_state->m_currentPlanId, 7);
    EXPECT_EQ(Plan().m_floors.front()->m_rooms.size(), 2u);
    EXPECT_FALSE(Plan().m_saved);
    EXPECT_TRUE(Exists(Data() + "/" + Stem("2-5-7") + ".autosave"));
}

// Families are matched by GUID and not by ids: 0-0-0 and 2-5-7 share the open plan's GUID and both
// move, while 2-5-8 belongs to another plan and stays.
TEST_F(AutoSaves, ClearingMovesOnlyTheOpenPlansFamily)
{
    OpenTwoRooms();
    Family(Stem("0-0-0"), PlanText());
    Family(Stem("2-5-7"), PlanText(), true);
    Family(Stem("2-5-8", kOtherGuid), PlanText());
    // An earlier backup of the same plan is deleted when new ones are made. The one with the other
    // GUID must survive.
    const std::string older = "20200101000000-" + Stem("0-0-0") + ".autosave-backup";
    const std::string otherOlder = "20200101000000-" + Stem("2-5-8", kOtherGuid) + ".autosave-backup";
    Write(Data() + "/" + older, "x");
    Write(Data() + "/" + otherOlder, "x");

    editor.m_ClearAutoSaves();
    const std::string stamp = FormatTimestamp(editor.timeNow);
    EXPECT_FALSE(Exists(Data() + "/" + older));
    EXPECT_TRUE(Exists(Data() + "/" + otherOlder));
    for (const char* ids : {"0-0-0", "2-5-7"}) {
        EXPECT_FALSE(Exists(Data() + "/" + Stem(ids) + ".autosave"));
        EXPECT_FALSE(Exists(Data() + "/" + Stem(ids) + ".address"));
        EXPECT_FALSE(Exists(Data() + "/" + Stem(ids) + ".integration-info"));
        // The backup name is the stamp, the old name and -backup, so it still ends in the GUID by
        // which a later clearing finds it.
        EXPECT_TRUE(Exists(Data() + "/" + stamp + "-" + Stem(ids) + ".autosave-backup"));
        EXPECT_TRUE(Exists(Data() + "/" + stamp + "-" + Stem(ids) + ".address-backup"));
    }
    EXPECT_TRUE(Exists(Data() + "/" + Stem("2-5-8", kOtherGuid) + ".autosave"));
    EXPECT_TRUE(Exists(Data() + "/" + Stem("2-5-8", kOtherGuid) + ".address"));

    // An empty GUID, or no plan: nothing is cleared.
    Family(Stem("0-0-0", ""), PlanText());
    // GuidForFileName turns even an empty GUID into a usable name, and the family just written has
    // that name. Clearing must therefore stop on the empty GUID itself, before any name is built.
    Plan().m_planGUID.clear();
    const std::vector<std::string> before = Names(Data());
    editor.m_ClearAutoSaves();
    Plan().m_documentOpen = 0;
    // This GUID has a family on disk, so only the closed document keeps it from being moved.
    Plan().m_planGUID = kOtherGuid;
    editor.m_ClearAutoSaves();
    EXPECT_EQ(Names(Data()), before);
}

// The limit applies to .autosave-backup and .address-backup files. Backups with other extensions
// stay however old they are.
TEST_F(AutoSaves, OldBackupsGoAfterFourteenDays)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"a.autosave-backup", true}, {"b.address-backup", true}, {"c.offline-json-backup", false},
        {"autoopened-1-x.integration-info-backup", false}};
    for (const auto& [name, _] : cases) {
        Write(Data() + "/" + name, "x");
        // 14 x 24 x 60 x 60 = 1209600 seconds, exactly the limit. A backup of that age is still
        // kept, and goes only once the clock has moved past it.
        Age(Data() + "/" + name, 1209600);
    }
    Write(Data() + "/new.autosave-backup", "x");
    editor.m_CheckAutoSaves();
    for (const auto& [name, _] : cases)
        EXPECT_TRUE(Exists(Data() + "/" + name)) << name;
    editor.timeNow += 2 * 10000000;
    editor.m_CheckAutoSaves();
    for (const auto& [name, goes] : cases)
        EXPECT_EQ(Exists(Data() + "/" + name), !goes) << name;
    EXPECT_TRUE(Exists(Data() + "/new.autosave-backup"));
}

// The family is written file by file; a kill after the plan's file and
// before its address leaves the address of the snapshot before.
TEST_F(AutoSaves, ARecoveredPlanIsNeverPairedWithAnOlderAddress)
{
    struct Case {
        const char* name;
        const char* addressOnDisk; // nullptr: none, "": the plan's own
        bool stays;
    };
    const Case cases[] = {
        {"killed between the plan and its address", "1 Mill Lane", false},
        {"killed before the first address", nullptr, false},
        {"the address file cut short", "2 Mill", false},
        {"the family whole", "", true},
    };
    // The expected text is made by the same function the writer uses, so the test does not repeat
    // the file's format.
    const std::string planAddress = CUndoData::m_AddressFileText("2 Mill Lane\r\nLeeds");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the folder, so that a family or copy from the previous case cannot be found in
        // this one.
        for (const auto& entry : std::filesystem::directory_iterator(Data()))
            std::filesystem::remove_all(entry.path());
        OpenTwoRooms();
        const std::string path = editor.m_GetAutoSaveFilePath(0, 0, 0);
        const std::string addressPath = CUndoData::m_AddressPathFor(path);
        // Two snapshots go to the same path, first with the old address and then with the new one.
        // The address file is then altered to look as it would if the second write had been cut
        // short.
        Plan().m_SetAddress("1 Mill Lane");
        CUndoData::m_CopyJsonUndoToAutoSave(editor, path, Plan().m_SaveDataToText(),
                                            CUndoData::m_AddressFileText(Plan().m_GetAddressText()));
        ASSERT_EQ(Read(addressPath), "1 Mill Lane");
        Plan().m_SetAddress("2 Mill Lane");
        Plan().m_town = "Leeds";
        CUndoData::m_CopyJsonUndoToAutoSave(editor, path, Plan().m_SaveDataToText(),
                                            CUndoData::m_AddressFileText(Plan().m_GetAddressText()));
        // What the kill left.
        if (c.addressOnDisk)
            Write(addressPath, *c.addressOnDisk ? std::string(c.addressOnDisk) : planAddress);
        else
            std::filesystem::remove(addressPath);
        // The empty time is a placeholder for the case without a file; the value is compared only
        // where the address should stay.
        const auto before = std::filesystem::exists(addressPath) ? std::filesystem::last_write_time(addressPath)
                                                                 : std::filesystem::file_time_type();

        editor.m_CloseDocument();
        const auto found = editor.m_CheckAutoSaves();
        ASSERT_EQ(Data() + "/" + found.m_name, path);
        editor.m_OpenAutoSave(found.m_name, found.m_data);
        // The address comes from the autosaved plan itself, so it is right even when the address
        // file is old, cut short or absent.
        EXPECT_EQ(Plan().m_GetAddressText(), "2 Mill Lane\r\nLeeds");
        // The address beside the plan, and its copy, are the plan's.
        EXPECT_EQ(Read(addressPath), planAddress);
        const std::string stamp = FormatTimestamp(editor.timeNow);
        EXPECT_EQ(Read(Data() + "/autoopened-" + stamp + "-" + CCommonFile::m_GetFileName(addressPath) + "-backup"),
                  planAddress);
        // An address file that already matches must not be written again, which its unchanged
        // write time shows.
        if (c.stays) {
            EXPECT_EQ(std::filesystem::last_write_time(addressPath), before);
        }
    }
}

TEST_F(AutoSaves, TheUndoWriterAndTheCheckAgreeOnNames)
{
    // This GUID contains a slash and dots, so used as it is it would change the folder. The writer
    // must map it as Stem does.
    OpenTwoRooms("Not-A-Guid/../x");
    editor.m_state->m_currentPlanId = 7;
    editor.m_state->m_accountId = 5;
    editor.m_state->m_tokenThirdId = 2;
    // The arguments run plan, account, third id, while the name holds them in reverse: 7, 5, 2
    // becomes 2-5-7.
    const std::string path = editor.m_GetAutoSaveFilePath(7, 5, 2);
    EXPECT_EQ(path, Data() + "/" + Stem("2-5-7", "Not-A-Guid/../x") + ".autosave");
    CUndoData::m_CopyJsonUndoToAutoSave(editor, path, tarvex_test::TwoRoomPlanJson().dump(), "1 Mill Lane");
    const auto found = editor.m_CheckAutoSaves();
    EXPECT_EQ(Data() + "/" + found.m_name, path);
    EXPECT_EQ(AutoSave::m_GetQIRTFromFileName(found.m_name), "autosave-2-5-7");
}

} // namespace AutoSaveTest
