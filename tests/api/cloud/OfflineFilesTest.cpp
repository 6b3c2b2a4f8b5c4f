/*
 * Checks how offline plan files are read, named, found, backed up and chosen for upload. The first
 * tests are tables that feed a file name and text to the reader and compare the fields it fills.
 * The store tests work on a real offline folder from the cloud fixture: files are written through
 * the code under test or by hand, then looked up by name, age and content. Time comes from the
 * editor's own clock and from file ages set by the tests, so order and waiting times do not depend
 * on how fast a test runs.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/cloud/OfflineFiles.h"
#include "core/DateTime.h"
#include "editor/CurrentCycle.h"
#include "tests/api/cloud/CloudFixture.h"

using Tarvex::editor::cloud::GetCallingAppTypeForName;
using Tarvex::editor::cloud::OfflineFileInfo;
using Tarvex::editor::cloud::OfflineFiles;

namespace OfflineFilesTest {

using namespace tarvex_cloud_test;

// The smallest complete object: dropping "xml" alone makes it invalid. The line break in the
// address is there to show that reading keeps it.
nlohmann::json Object()
{
    return {{"accountId", 5}, {"address", "1 Mill Lane\r\nLeeds"}, {"planGuid", "g-1"}, {"planId", 7},
            {"saveType", 1},  {"xml", "<qvrfile>p</qvrfile>"}};
}

// An expected row for one JSON text. Rows that are not valid still state the fields that were
// filled before reading stopped.
struct JsonCase {
    const char* name;
    std::string text;
    bool valid;
    int32_t planId;
    std::string token;
    int32_t scheme;
    std::string survey;
    bool finished;
    uint32_t ticks;
    int32_t appType;
};

// Changes a fresh copy of the base object, so each row differs from a good file only in what its
// lambda does and rows cannot affect one another.
std::string With(const std::function<void(nlohmann::json&)>& change)
{
    nlohmann::json object = Object();
    change(object);
    return object.dump();
}

TEST(OfflineFileInfoReading, OfflineJsonKeys)
{
    // Made from the account id 5 and plan id 7 of the base object, it marks the rows where the
    // file stores no token and one is made from its ids. With account id 0 none is made, and a
    // stored "qirt" is taken unchanged.
    const std::string madeToken = CreateQIRT(5, 7, 2);
    const std::vector<JsonCase> cases = {
        {"Plain", Object().dump(), true, 7, madeToken, 0, "", false, 0, 0},
        {"StoredToken", With([](auto& o) { o["qirt"] = "1-2-3-4"; }), true, 7, "1-2-3-4", 0, "", false, 0, 0},
        {"NoAccountNoToken", With([](auto& o) { o["accountId"] = 0; }), true, 7, "", 0, "", false, 0, 0},
        {"Integration",
         With([](auto& o) {
             // The app name decides the calling app type, 5 here, while "type" becomes the calling
             // scheme, 2. The two numbers are independent.
             o["integration"] = {{"appName", "energy.varnolt.fieldservices"}, {"surveyId", "S9"}, {"type", 2}};
         }),
         true, 7, madeToken, 2, "S9", false, 0, 5},
        {"Finished",
         With([](auto& o) {
             o["integration"] = {{"appName", "dulmo"}, {"surveyId", "S1"}, {"type", 1}, {"finished", true}};
         }),
         true, 7, madeToken, 1, "S1", true, 0, 1},
        {"Failures", With([](auto& o) { o["failures"] = {{{"ticks", 100}}, {{"ticks", 4294967396LL}}}; }), true, 7,
         madeToken, 0, "", false, 100, 0},
        {"EmptyFailures", With([](auto& o) { o["failures"] = nlohmann::json::array(); }), true, 7, madeToken, 0, "",
         false, 0, 0},
        {"MissingXml", With([](auto& o) { o.erase("xml"); }), false, 7, "", 0, "", false, 0, 0},
        {"PlanIdText", With([](auto& o) { o["planId"] = "7"; }), false, 0, "", 0, "", false, 0, 0},
        {"PlanIdTooLarge", With([](auto& o) { o["planId"] = 4294967296LL; }), false, 0, "", 0, "", false, 0, 0},
        {"FinishedText",
         With([](auto& o) {
             // Text where a boolean belongs makes the file invalid, yet the survey id, scheme and
             // app type read before it stay filled in.
             o["integration"] = {{"appName", "dulmo"}, {"surveyId", "S1"}, {"type", 1}, {"finished", "yes"}};
         }),
         false, 7, madeToken, 1, "S1", false, 0, 1},
        {"NotJson", "{\"address\":", false, 0, "", 0, "", false, 0, 0},
        {"Array", "[1,2]", false, 0, "", 0, "", false, 0, 0},
    };
    for (const JsonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The ".offline-json" ending makes the reader treat the text as JSON. The names in the
        // next test lead it to take the text as the plan itself.
        const OfflineFileInfo info = OfflineFileInfo::m_FromText("20260301120000 - x.offline-json", c.text);
        // The plan id 4294967296 is 2^32, which cut to 32 bits would be a believable 0. Only this
        // flag shows that the value was refused.
        EXPECT_EQ(info.valid, c.valid);
        // A missing "xml" leaves the 7 that was already read, whereas a plan id of the wrong type
        // or size leaves 0.
        EXPECT_EQ(info.planId, c.planId);
        EXPECT_EQ(info.callingScheme, c.scheme);
        EXPECT_EQ(info.surveyId, c.survey);
        EXPECT_EQ(info.finished, c.finished);
        // In the row with two failures the second tick is 4294967396, that is 2^32 + 100, so in 32
        // bits it is the same 100 as the first.
        EXPECT_EQ(info.lastFailureTicks, c.ticks);
        EXPECT_EQ(info.callingAppType, c.appType);
        if (c.valid) {
            // A token made from the ids is genuine for them (made in another
            // second, its text differs).
            if (c.token == madeToken) {
                EXPECT_EQ(CheckQIRT(info.accessToken), (QIRTIds{5, 7, 2}));
            } else {
                EXPECT_EQ(info.accessToken, c.token);
            }
            EXPECT_EQ(info.address, "1 Mill Lane\r\nLeeds");
            EXPECT_EQ(info.planGuid, "g-1");
            EXPECT_EQ(info.saveType, 1);
        }
    }
}

// An expected row for a file whose details stand in its name: a survey id before " -- ", the
// address, a part after "$", and an ending that can tell the calling app.
struct NameCase {
    const char* name;
    std::string file;
    std::string address;
    std::string guid;
    std::string survey;
    std::string token;
    bool finished;
    int32_t appType;
    bool excluded;
};

TEST(OfflineFileInfoReading, OlderNames)
{
    // Carries account 5 and plan 42, which the check after the loop reads back out of the file
    // name.
    const std::string token = CreateQIRT(5, 42, 2);
    // After "$" a leading dash marks a plan guid, as in "$-abc-def"; otherwise the part is the
    // token, kept even when it is not genuine, as with "1-2-3-4". A " -- " with nothing before or
    // after it is no separator and stays in the address.
    const std::vector<NameCase> cases = {
        {"SurveyAddressGuid", "S7 -- 2 Hill Road$-abc-def.qvrxml", "2 Hill Road", "abc-def", "S7", "", false, 0, false},
        {"Token", "2 Hill Road$" + token + ".qvrxml", "2 Hill Road", "", "", token, false, 0, false},
        {"BadToken", "2 Hill Road$1-2-3-4.qvrxml", "2 Hill Road", "", "", "1-2-3-4", false, 0, false},
        {"FinishedPartner", "v2024-finished-3 Elm Close.energy-varnolt-fieldservices", "3 Elm Close", "", "", "", true,
         5, true},
        {"Finished2025", "integration2025-finished-4 Oak Way.qvrxml", "4 Oak Way", "", "", "", true, 0, false},
        {"Zenthorp", "5 Ash Row.zenthorp.kestrix", "5 Ash Row", "", "", "", false, 3, true},
        {"ZenthorpDashed", "5 Ash Row.zenthorp-kestrix", "5 Ash Row", "", "", "", false, 3, true},
        {"EmptySurveyPart", " -- .qvrxml", " -- ", "", "", "", false, 0, false},
        {"NothingAfterSurvey", "S1 -- .qvrxml", "S1 -- ", "", "", "", false, 0, false},
        {"Backup", "6 Yew Lane.offline-backup", "6 Yew Lane", "", "", "", false, 0, true},
        {"JsonBackup", "x.offline-json-backup", "x", "", "", "", false, 0, true},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const OfflineFileInfo info = OfflineFileInfo::m_FromText(c.file, "<qvrfile/>");
        // Every one of these names gives a valid file, because no name part is required and the
        // text is not parsed here.
        EXPECT_TRUE(info.valid);
        EXPECT_EQ(info.address, c.address);
        EXPECT_EQ(info.planGuid, c.guid);
        EXPECT_EQ(info.surveyId, c.survey);
        EXPECT_EQ(info.accessToken, c.token);
        EXPECT_EQ(info.finished, c.finished);
        EXPECT_EQ(info.callingAppType, c.appType);
        EXPECT_EQ(info.planText, "<qvrfile/>");
        // Partner endings and backups are kept from upload. The same table covers this since the
        // rule needs nothing but the name.
        EXPECT_EQ(OfflineFiles::m_IsExcludedFromUpload(c.file), c.excluded);
    }
    // The text is empty, so the ids can only have come from the token in the name.
    const OfflineFileInfo tokenFile = OfflineFileInfo::m_FromText("2 Hill Road$" + token + ".qvrxml", "");
    EXPECT_EQ(tokenFile.accountId, 5);
    EXPECT_EQ(tokenFile.planId, 42);
}

TEST(OfflineFileInfoReading, CallingAppTypes)
{
    // A name matches by whole dotted parts: "dulmo" gives 1 but "dulmo2" gives 0, while further
    // parts, as in "pantevoir.trellisview.x", do no harm. Unknown and empty names give 0.
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"dulmo", 1}, {"dulmo2", 0}, {"pantevoir.trellisview.x", 1}, {"zenthorp.kestrix", 3}, {"com.faxel.app", 4},
        {"energy.varnolt.fieldservices", 5}, {"mobile.sundak.field", 5}, {"tarvex.caller", 6},
        {"uk.brennicksoft.halvoreon", 7}, {"qvrxml", 0}, {"offline.backup", 0}, {"", 0}};
    for (const auto& [name, type] : cases)
        EXPECT_EQ(GetCallingAppTypeForName(name), type) << name;
}

// ---- the store --------------------------------------------------------------------

struct OfflineStore : CloudFixture {
    // Backups end in ".offline-json-backup" and so drop out, which leaves the files that still
    // wait for upload.
    std::vector<std::string> JsonFiles() const
    {
        std::vector<std::string> names;
        for (const std::string& name : Names(Offline()))
            if (name.ends_with(".offline-json"))
                names.push_back(name);
        return names;
    }
};

TEST_F(OfflineStore, SavingTwiceKeepsTheNewerFileAndRenamesTheOlder)
{
    OpenTwoRooms();
    Plan().m_SetAddress("12 High Street, Bath");
    editor.m_state->m_currentPlanId = 0;
    ASSERT_EQ(cloud->m_SaveOffline(editor, 0), "");
    const std::vector<std::string> first = JsonFiles();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.front(), FormatTimestamp(editor.timeNow) + " - 12 High Street, Bath.offline-json");
    // The mask drops the bits that are not permissions. The file may be read and written by its
    // owner and by nobody else.
    EXPECT_EQ(std::filesystem::status(Offline() + first.front()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // The same second and address: a new name, the first renamed only once
    // the second is whole.
    ASSERT_EQ(cloud->m_SaveOffline(editor, 1), "");
    const std::vector<std::string> second = JsonFiles();
    // Two saves of one plan leave one waiting file. Two would send the same plan twice.
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second.front(), FormatTimestamp(editor.timeNow) + " - 12 High Street, Bath-1.offline-json");
    EXPECT_TRUE(Exists(Offline() + first.front() + "-backup"));
    // Read back from disk: save type 1 belongs to the second call, so the surviving file is the
    // newer one.
    const OfflineFileInfo info(Offline(), second.front());
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(info.saveType, 1);
    EXPECT_EQ(info.planGuid, Plan().m_planGUID);
    // One compact object, never two in one file.
    EXPECT_EQ(nlohmann::json::parse(Read(Offline() + second.front())).size(), 6u);
    // A file is waiting, so the flag that an upload attempt sets on an empty folder must be off.
    EXPECT_FALSE(editor.m_noOfflineFilesLeft);
}

TEST_F(OfflineStore, NamesWithoutAddressAndHostileAddresses)
{
    OpenTwoRooms();
    const std::string stamp = FormatTimestamp(editor.timeNow);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", stamp + " - .offline-json"},
        {"(Untitled)", stamp + " - .offline-json"},
        {"\r\n(Untitled)\r\n", stamp + " - .offline-json"},
        {"../../etc/passwd", stamp + " - _ _etc_passwd.offline-json"},
        {"a/b\\c", stamp + " - a b c.offline-json"},
        {"..", stamp + " - _.offline-json"},
    };
    for (const auto& [address, expected] : cases) {
        const std::string name = OfflineFiles::m_OfflineJsonName(address, editor.timeNow);
        // A slash left in the name would make it a path and could put the file in another folder.
        EXPECT_EQ(name.find('/'), std::string::npos) << address;
        EXPECT_TRUE(name.starts_with(stamp + " - ")) << address;
        if (address.find('/') == std::string::npos && address != "..") {
            EXPECT_EQ(name, expected) << address;
        }
    }
    // Every file written lands in the offline folder.
    for (const auto& [address, expected] : cases) {
        nlohmann::json object = {{"address", address}};
        std::string written;
        ASSERT_EQ(OfflineFiles::m_WriteOfflineJson(Offline(), object, editor.timeNow, &written), "");
        EXPECT_TRUE(Exists(Offline() + written)) << address;
    }
    // All the writes share one time, and three of the addresses come down to the same empty one.
    // As many files as cases means that each clash got a name of its own and nothing was
    // overwritten.
    EXPECT_EQ(Names(Offline()).size(), cases.size());
}

TEST_F(OfflineStore, APlanThatCannotBeWrittenStoresNothing)
{
    OpenTwoRooms();
    // An earlier file for the open plan, with an older stamp. A save that went through would
    // rename it to a backup, so an unchanged folder listing proves that nothing happened.
    OfflineFiles::m_WriteOfflineJson(Offline(), {{"address", "a"}, {"planGuid", Plan().m_planGUID}, {"planId", 0},
                                                 {"accountId", 0}, {"xml", "x"}, {"saveType", 0}},
                                     editor.timeNow - 20000000);
    const std::vector<std::string> before = Names(Offline());
    // Without an open document the save returns no error and also writes nothing.
    Plan().m_documentOpen = 0;
    EXPECT_EQ(cloud->m_SaveOffline(editor, 0), "");
    EXPECT_EQ(Names(Offline()), before);
    // A read-only folder: the write fails and the earlier file stays.
    Plan().m_documentOpen = 1;
    // Read and execute still allow listing the folder and opening its files, but creating or
    // renaming an entry needs the write bit.
    std::filesystem::permissions(Offline(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::string error = cloud->m_SaveOffline(editor, 0);
    // The rights come back before any check, so that a failing one cannot leave a folder that
    // later steps are unable to change.
    std::filesystem::permissions(Offline(), std::filesystem::perms::owner_all);
    // Root is not held back by permission bits, so the write would succeed there and the checks
    // would not apply.
    if (geteuid() != 0) {
        EXPECT_NE(error, "");
        EXPECT_EQ(Names(Offline()), before);
    }
}

TEST_F(OfflineStore, FindersAndEmptyKeys)
{
    // A null survey leaves out the "integration" object, while an empty text writes it with an
    // empty survey id. The finders have to cope with both.
    const auto write = [&](const std::string& address, const std::string& guid, int32_t planId, const char* survey) {
        nlohmann::json object = {{"address", address}, {"planGuid", guid}, {"planId", planId},
                                 {"accountId", 0},     {"xml", "x"},       {"saveType", 0}};
        if (survey)
            object["integration"] = {{"appName", "dulmo"}, {"surveyId", survey}, {"type", 1}};
        std::string name;
        EXPECT_EQ(OfflineFiles::m_WriteOfflineJson(Offline(), object, editor.timeNow, &name), "");
        return name;
    };
    // This file has an empty guid, plan id 0 and an empty survey id. A finder that compared empty
    // keys would return it, but those searches must find nothing.
    const std::string noGuid = write("a", "", 0, "");
    const std::string withGuid = write("b", "G", 0, nullptr);
    const std::string withId = write("c", "H", 12, "S5");
    Write(Offline() + "Old Road$1234-2-5-12.qvrxml", "<qvrfile/>");
    std::filesystem::create_directories(Offline() + "unable-to-upload");
    // A copy with the guid "G" in a sub-folder: the search has to answer with the name in the
    // offline folder itself.
    Write(Offline() + "unable-to-upload/d.offline-json", Read(Offline() + withGuid));

    EXPECT_EQ(OfflineFiles::m_FindOfflineFileForGuid(Offline(), ""), "");
    EXPECT_EQ(OfflineFiles::m_FindOfflineFileForGuid(Offline(), "G"), withGuid);
    EXPECT_EQ(OfflineFiles::m_FindOfflineFileForPlanId(Offline(), 0), "");
    EXPECT_EQ(OfflineFiles::m_FindOfflineFileForPlanId(Offline(), -3), "");
    // Two files belong to plan 12, one through the token in its name and one through its JSON. The
    // one with the token wins, and the other is found once that is removed.
    EXPECT_EQ(OfflineFiles::m_FindOfflineFileForPlanId(Offline(), 12), "Old Road$1234-2-5-12.qvrxml");
    std::filesystem::remove(Offline() + "Old Road$1234-2-5-12.qvrxml");
    EXPECT_EQ(OfflineFiles::m_FindOfflineFileForPlanId(Offline(), 12), withId);
    EXPECT_EQ(OfflineFiles::m_FindOfflineFileForSurveyId(Offline(), ""), "");
    EXPECT_EQ(OfflineFiles::m_FindOfflineFileForSurveyId(Offline(), "S5"), withId);
    (void)noGuid;
}

TEST_F(OfflineStore, BackupNamesPerKind)
{
    // Only ".qvrxml" is replaced by the backup ending, and only the last one, so "d.qvrxml.qvrxml"
    // keeps its first. Other kinds keep their full name and gain "-backup".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a.qvrxml", "a.offline-backup"},
        {"b.offline-json", "b.offline-json-backup"},
        {"c.energy-varnolt-fieldservices", "c.energy-varnolt-fieldservices-backup"},
        {"d.qvrxml.qvrxml", "d.qvrxml.offline-backup"},
    };
    for (const auto& [name, backup] : cases) {
        Write(Offline() + name, name);
        // A backup of that name already exists, and the move must replace it. Each file holds its
        // own name as content, so reading the backup tells which of the two survived.
        Write(Offline() + backup, "earlier backup");
        EXPECT_TRUE(OfflineFiles::m_MoveOfflineFileToBackup(Offline(), name));
        EXPECT_FALSE(Exists(Offline() + name));
        EXPECT_EQ(Read(Offline() + backup), name);
    }
    // A rename that fails keeps the file where it was.
    Write(Offline() + "e.qvrxml", "e");
    // A folder with something in it stands where the backup should go, and a file cannot be
    // renamed onto a folder.
    std::filesystem::create_directories(Offline() + "e.offline-backup/full");
    EXPECT_FALSE(OfflineFiles::m_MoveOfflineFileToBackup(Offline(), "e.qvrxml"));
    EXPECT_EQ(Read(Offline() + "e.qvrxml"), "e");
}

TEST_F(OfflineStore, TheNextUploadIsTheOldestThatMayGo)
{
    // A failedAt or scheme of 0 leaves that part out of the object. The names all carry the same
    // stamp, so the age set on the file is what puts them in order.
    const auto write = [&](const std::string& address, int64_t age, uint32_t failedAt, int32_t scheme) {
        nlohmann::json object = {{"address", address}, {"planGuid", address}, {"planId", 0},
                                 {"accountId", 0},     {"xml", "x"},        {"saveType", 0}};
        if (failedAt != 0)
            object["failures"] = {{{"ticks", failedAt}}};
        if (scheme != 0)
            object["integration"] = {{"appName", "dulmo"}, {"surveyId", "S"}, {"type", scheme}};
        std::string name;
        EXPECT_EQ(OfflineFiles::m_WriteOfflineJson(Offline(), object, editor.timeNow, &name), "");
        Age(Offline() + name, age);
        return name;
    };
    editor.m_SetClock(4294966000u); // 1296 ms before the tick count wraps
    const std::string newest = write("newest", 10, 0, 0);
    const std::string middle = write("middle", 20, 0, 0);
    const std::string failed = write("failed", 30, 4294965000u, 0); // failed 1 s ago
    const std::string partner = write("partner", 40, 0, 1);
    Write(Offline() + "x.offline-json-backup", "{}");
    Age(Offline() + "x.offline-json-backup", 50);
    Write(Offline() + "v2024-y.energy-varnolt-fieldservices", "{}");
    Age(Offline() + "v2024-y.energy-varnolt-fieldservices", 50);

    // The two files aged 50 are ruled out by their endings, "partner" at 40 by its scheme, and
    // "failed" at 30 because its failure is only 1000 ms old. Of the rest, 20 is older than 10.
    EXPECT_EQ(OfflineFiles::m_ChooseNextOfflineFile(editor), middle);
    // 5 seconds after the failure, across the wrap of the tick count.
    editor.m_SetClock(4294965000u + 5000u);
    EXPECT_EQ(OfflineFiles::m_ChooseNextOfflineFile(editor), failed);
    // One millisecond less, 4999, and the file still has to wait, which fixes the limit at exactly
    // 5000.
    editor.m_SetClock(4294965000u + 4999u);
    EXPECT_EQ(OfflineFiles::m_ChooseNextOfflineFile(editor), middle);
    // The same time: by name.
    Age(Offline() + newest, 20);
    Age(Offline() + middle, 20);
    // The failed file is still waiting at this clock, so the tie is between these two, and the
    // lesser name goes first.
    EXPECT_EQ(OfflineFiles::m_ChooseNextOfflineFile(editor), std::min(newest, middle));
    (void)partner;
}

TEST_F(OfflineStore, UploadingTheNextFile)
{
    std::vector<std::string> started;
    // The recorder stands in for the real upload, so the test sees which file was handed over and
    // how often.
    cloud->m_uploader = [&](Tarvex::editor::CurrentCycle&, CQVRBaseApp_Edit&, const std::string& name) {
        started.push_back(name);
    };
    // Starts as true, so the false expected from the empty folder must come from the call.
    bool answer = true;
    const auto upload = [&] {
        // The call needs a cycle, which exists only while the editor runs an event, so the answer
        // is carried out through the captured variable.
        editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { answer = cloud->m_UploadNextOfflineFile(cycle); });
    };
    upload();
    EXPECT_FALSE(answer);
    EXPECT_TRUE(editor.m_noOfflineFilesLeft);

    std::string name;
    OfflineFiles::m_WriteOfflineJson(Offline(), {{"address", "a"}}, editor.timeNow, &name);
    editor.m_workOffline = true;
    upload();
    // Working offline holds the upload back, but the answer still says that a file waits and the
    // flag goes off again.
    EXPECT_TRUE(answer);
    EXPECT_FALSE(editor.m_noOfflineFilesLeft);
    EXPECT_TRUE(started.empty());

    editor.m_workOffline = false;
    upload();
    EXPECT_TRUE(answer);
    EXPECT_EQ(started, std::vector<std::string>{name});

    // Without an uploader: only whether a file waits.
    cloud->m_uploader = nullptr;
    upload();
    EXPECT_TRUE(answer);
    EXPECT_EQ(started.size(), 1u);
}

} // namespace OfflineFilesTest
