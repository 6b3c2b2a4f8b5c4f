// Start-up and recovery: the recovery question, the command-line plan, a
// waiting partner call, the start screen, plans of each kind opened over
// another, the readers' hooks and the two ways of quitting.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "core/CBase64.h"
#include "core/CCommonFile.h"
#include "core/Compression.h"
#include "editor/AppState.h"
#include "editor/UndoData.h"
#include "model/json/PlanJson.h"
#include "persistence/CTagBuffer.h"
#include "tests/editor/DocumentFixture.h"

namespace {

using nlohmann::json;
using tarvex_test::DocumentEditor;
using tarvex_test::DocumentFixture;

// Each test sets up what the editor finds at its start, such as an auto-save, a pending file or a
// partner's call, then runs m_InitialiseApp inside an event and lets the scheduled passes carry
// out what follows. The outcome is read from the alert shown, the open plan and the fixture's
// counters. A recoverable auto-save is asked about first, and a pending file waits for the answer.
// The start screen is where the start ends when no plan or call takes over. Where a remembered
// answer would disturb a later round, a separate DocumentEditor is used.
const char* const kRecoveryQuestion = "Tarvex closed unexpectedly. Would you like to recover your last plan?";

// The editor's autoSave, m_pendingFilePath and m_partnerCallText are the inputs of a start, so
// tests fill them before calling Initialise().
class Startup : public DocumentFixture {
protected:
    void Initialise()
    {
        // Initialising needs the cycle of a running event, so it goes through m_RunEvent. Calling
        // this twice on one editor plays a later start in the same run, with the recovery answer
        // still remembered.
        editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { editor.m_InitialiseApp(cycle); });
        editor.m_RunScheduledPasses();
    }
    // An auto-save as the undo snapshots write it: the compressed plan.
    void LeaveAutoSave()
    {
        json plan = tarvex_test::TwoRoomPlanJson();
        // The same GUID stands in the plan and in the auto-save's name, and a test can recognise
        // the recovered plan by it.
        plan["planGUID"] = "5d6e7f80-0000-4000-8000-000000000001";
        editor.autoSave
            = {"autosave-0-0-0-1-5d6e7f80-0000-4000-8000-000000000001.autosave", CompressString(plan.dump())};
    }
    std::string WriteFile(const std::string& name, const std::string& text)
    {
        const std::string path = CCommonFile::m_CombinePath(editor.m_GetDataFolder(), name);
        // The stream is a temporary that is destroyed at the end of the statement. That flushes
        // and closes the file, so it is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(Startup, NothingToRecoverShowsTheStartScreen)
{
    Initialise();
    EXPECT_EQ(editor.m_ShownAlert(), nullptr);
    EXPECT_EQ(editor.startScreens, 1);
    // The previews folder is made by the start itself, even when there is nothing to open.
    EXPECT_TRUE(CCommonFile::m_FileExists(editor.m_GetImagePreviewsFolder()));
}

TEST_F(Startup, RecoveryAnsweredYes)
{
    LeaveAutoSave();
    Initialise();
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
    EXPECT_EQ(editor.m_ShownAlert()->m_text, kRecoveryQuestion);
    EXPECT_EQ(editor.m_ShownAlert()->m_kind, 2);
    // The start screen is held back while the question is open; otherwise it would compete with
    // the plan about to be recovered.
    EXPECT_EQ(editor.startScreens, 0);
    editor.m_AnswerAlert(true);
    // The answer is remembered as 1 for yes and 2 for no. A later start then reopens the auto-save
    // on 1 and passes it over on 2.
    EXPECT_EQ(editor.m_autoRecoverState, 1);
    EXPECT_EQ(Plan().m_documentOpen, 1);
    EXPECT_EQ(Plan().m_planGUID, "5d6e7f80-0000-4000-8000-000000000001");
    EXPECT_EQ(editor.startScreens, 0);

    // Later in the same run the auto-save is reopened without a question.
    Initialise();
    EXPECT_EQ(editor.m_ShownAlert(), nullptr);
    EXPECT_EQ(Plan().m_documentOpen, 1);
}

TEST_F(Startup, RecoveryAnsweredYesWhenTheAutoSaveCannotBeFoundAgain)
{
    // Gone by the time of the answer, or its folder no longer readable:
    // the start goes on to the start screen, no failure leaves the answer.
    for (const bool checkThrows : {false, true}) {
        // A new editor for each round, since the answer given in the first would otherwise be
        // remembered and the question not asked again.
        DocumentEditor fresh;
        fresh.autoSave = {"autosave-0-0-0-1-x.autosave", CompressString(tarvex_test::TwoRoomPlanJson().dump())};
        fresh.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { fresh.m_InitialiseApp(cycle); });
        fresh.m_RunScheduledPasses();
        ASSERT_NE(fresh.m_ShownAlert(), nullptr);
        // Emptied after the question has appeared and before it is answered: the answer has to
        // look for the auto-save again and cannot rely on what the start found.
        fresh.autoSave = {};
        fresh.autoSaveCheckThrows = checkThrows;
        EXPECT_NO_THROW(fresh.m_AnswerAlert(true)) << checkThrows;
        EXPECT_EQ(fresh.m_GetData()->m_documentOpen, 0);
        EXPECT_EQ(fresh.startScreens, 1) << checkThrows;
    }
}

TEST_F(Startup, RecoveryAnsweredNoIsNotAskedAgain)
{
    LeaveAutoSave();
    Initialise();
    editor.m_AnswerAlert(false);
    EXPECT_EQ(editor.m_autoRecoverState, 2);
    EXPECT_EQ(Plan().m_documentOpen, 0);
    EXPECT_EQ(editor.startScreens, 1);
    Initialise();
    EXPECT_EQ(editor.m_ShownAlert(), nullptr);
    // The second start goes straight to the start screen, which brings the count from 1 to 2.
    EXPECT_EQ(editor.startScreens, 2);

    // The state is the editor's own: another editor in the same process
    // asks again.
    tarvex_test::DocumentEditor other;
    other.autoSave = editor.autoSave;
    other.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { other.m_InitialiseApp(cycle); });
    other.m_RunScheduledPasses();
    ASSERT_NE(other.m_ShownAlert(), nullptr);
    EXPECT_EQ(other.m_ShownAlert()->m_text, kRecoveryQuestion);
}

TEST_F(Startup, TheQuestionComesBeforeTheCommandLineFile)
{
    LeaveAutoSave();
    json plan = tarvex_test::TwoRoomPlanJson();
    plan["planGUID"] = "aaaaaaaa-0000-4000-8000-000000000002";
    // The file has a GUID of its own, so the plan that opens in the end can be told from the
    // auto-saved one.
    editor.m_pendingFilePath = WriteFile("given.json", plan.dump());
    Initialise();
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
    // No plan is open yet: the pending file is left alone until the question is answered, and
    // declining the recovery is what lets it open.
    EXPECT_EQ(Plan().m_documentOpen, 0);
    editor.m_AnswerAlert(false);
    EXPECT_EQ(Plan().m_planGUID, "aaaaaaaa-0000-4000-8000-000000000002");
    EXPECT_TRUE(editor.m_pendingFilePath.empty());
    EXPECT_EQ(editor.startScreens, 0);
}

// A command-line file that opens in neither form: the message says why, in
// the words of the reader that refused it.
TEST_F(Startup, ACommandLineFileThatOpensInNeitherFormSaysWhy)
{
    const std::string folder = editor.m_GetDataFolder();
    std::filesystem::create_directory(folder + "/a folder");
    // A pipe without a writer would block a plain open for reading, so the reader has to refuse it
    // without waiting.
    ASSERT_EQ(::mkfifo((folder + "/a pipe").c_str(), 0600), 0);
    // Longer than a plan text may be, without taking the disk's room.
    WriteFile("too large.json", "");
    // Growing the file by its size alone writes no content. The limit in the message is 33554432
    // bytes, so this file of 33554433 is the smallest that must be refused.
    std::filesystem::resize_file(folder + "/too large.json", Tarvex::plan_json::Limits::s_textBytes + 1);
    json zoomed = tarvex_test::TwoRoomPlanJson();
    zoomed["zoomLevel"] = 1e7;
    json noFloors = tarvex_test::TwoRoomPlanJson();
    noFloors["floors"] = json::array();
    const std::string couldNot = "Couldn't open that file\r\n\r\n";
    // The files are written while this table is being built, so all of them are on disk before the
    // first round. The missing one is named but not made.
    const struct {
        std::string path;
        std::string shown;
    } cases[] = {
        {WriteFile("junk.txt", "neither a plan nor a packed one"),
         couldNot + "The text is not a plan in any form Tarvex reads."},
        {folder + "/a folder", couldNot + "The file could not be opened."},
        {folder + "/a pipe", couldNot + "The file could not be opened."},
        {folder + "/too large.json", couldNot + "The file is larger than a plan may be (at most 33554432 bytes)."},
        {folder + "/missing.json", couldNot + "The file does not exist."},
        {WriteFile("empty.json", ""), couldNot + "The file is empty."},
        {WriteFile("zoomed.json", zoomed.dump()),
         couldNot + "The plan has a zoom level outside the range a plan allows"},
        {WriteFile("no floors.json", noFloors.dump()), couldNot + "There are no floors in this property"},
        // A saved-plan container whose plan the JSON reader refuses.
        {WriteFile("zoomed.xml", "<tempcontainer><qvrfile>" + Base64EncodeString(CompressString(zoomed.dump()))
                                     + "</qvrfile></tempcontainer>"),
         couldNot + "The plan has a zoom level outside the range a plan allows"},
        {WriteFile("container.xml", "<tempcontainer><qvrfile></qvrfile></tempcontainer>"),
         couldNot + "The text holds no plan."},
    };
    for (const auto& c : cases) {
        tarvex_test::DocumentEditor fresh;
        // The fake items are set up for the new editor before its start, as the pending file is
        // read during it.
        UseFakeItems(fresh);
        fresh.m_pendingFilePath = c.path;
        fresh.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { fresh.m_InitialiseApp(cycle); });
        fresh.m_RunScheduledPasses();
        // The path is cleared although the file did not open; a path left standing would be tried
        // again at the next start.
        EXPECT_TRUE(fresh.m_pendingFilePath.empty()) << c.path;
        EXPECT_EQ(fresh.m_GetData()->m_documentOpen, 0) << c.path;
        // Said as for any file that cannot be opened: nothing was sent to
        // technical support.
        ASSERT_NE(fresh.m_ShownAlert(), nullptr) << c.path;
        EXPECT_EQ(fresh.m_ShownAlert()->m_text, c.shown) << c.path;
        // The start screen follows: the user is not left with an empty editor.
        EXPECT_EQ(fresh.startScreens, 1) << c.path;
    }
    // The editors of the loop are gone by now, so the shared factory is pointed back at the
    // fixture's plan.
    factory.plan = &Plan();
}

TEST_F(Startup, AWaitingPartnerCall)
{
    editor.m_partnerCallText = "call";
    Initialise();
    // The waiting call is initialised once, and it takes the place of the start screen.
    EXPECT_EQ(Call().initialised, 1);
    EXPECT_EQ(editor.startScreens, 0);
}

TEST_F(Startup, AFailedInitialisationStillReachesTheStartScreen)
{
    // The failure strikes while the start looks for an auto-save. It must be caught and logged
    // there, and the start must still finish.
    editor.autoSaveCheckThrows = true;
    Initialise();
    EXPECT_EQ(editor.startScreens, 1);
    EXPECT_NE(ReadFile(editor.m_GetErrorLogPath()).find("the data folder cannot be listed"), std::string::npos);
}

TEST_F(Startup, ThePreviewsFolderIsEmptiedAtEveryRun)
{
    ASSERT_TRUE(CCommonFile::m_CreateFolder(editor.m_GetImagePreviewsFolder()));
    const std::string preview = editor.m_GetImagePreviewsFolder() + "/old.png";
    std::ofstream(preview) << "png";
    // A folder next to the old preview: the clearing removes files lying directly in the previews
    // folder and leaves folders in place.
    ASSERT_TRUE(CCommonFile::m_CreateFolder(editor.m_GetImagePreviewsFolder() + "/kept"));
    Initialise();
    EXPECT_FALSE(CCommonFile::m_FileExists(preview));
    EXPECT_TRUE(CCommonFile::m_FileExists(editor.m_GetImagePreviewsFolder() + "/kept"));
}

TEST_F(Startup, TheStartScreenClosesThePlanAndTakesAWaitingCallOnce)
{
    OpenTwoRooms();
    // A call that arrived earlier and was put aside. It must be handed over once and then cleared,
    // or the next visit to the start screen would take it again.
    editor.m_pendingCallText = "kept call";
    editor.m_state->m_refreshAccountOnStart = true;
    editor.m_workOffline = true;
    editor.m_QueueAction(std::make_shared<CQVRBaseApp_Edit::GetAccountInfoAndShowStartScreen>());
    editor.m_RunScheduledPasses();
    EXPECT_EQ(Plan().m_documentOpen, 0);
    // Closing the plan also drops its undo steps, so undoing cannot bring back parts of a plan
    // that is no longer open.
    EXPECT_EQ(UndoCount(), 0u);
    EXPECT_EQ(Call().taken, std::vector<std::string>{"kept call"});
    EXPECT_TRUE(editor.m_pendingCallText.empty());
    EXPECT_FALSE(editor.m_state->m_refreshAccountOnStart);
    EXPECT_GE(editor.startScreens, 1);
}

TEST_F(Startup, ReturningToTheStartScreenDropsThePartnerCall)
{
    OpenTwoRooms();
    Call().active = true;
    editor.m_partnerCallText = "call";
    // The address is kept for comparison and is not followed later, as the call object is replaced
    // on the way back to the start screen.
    auto* previous = editor.m_integrationCall.get();
    editor.m_ReturnToStartScreen();
    EXPECT_NE(editor.m_integrationCall.get(), previous);
    // Call() now gives the new object, whose inactive state shows that nothing of the partner's
    // call was carried over.
    EXPECT_FALSE(Call().active);
    EXPECT_TRUE(editor.m_partnerCallText.empty());
    EXPECT_TRUE(editor.m_noConnection);
    EXPECT_EQ(Plan().m_documentOpen, 0);
    // The plan is closed at once, but the start screen is counted after the scheduled passes have
    // run.
    editor.m_RunScheduledPasses();
    EXPECT_EQ(editor.startScreens, 1);
}

// A file of each kind, opened from the command line while another plan is
// open, replaces it.
TEST_F(Startup, FilesOfEachKindReplaceTheOpenPlan)
{
    const auto planWithGuid = [](const std::string& guid) {
        json plan = tarvex_test::TwoRoomPlanJson();
        plan["planGUID"] = guid;
        return plan;
    };
    // The packed form of a plan: its JSON text compressed, then written as Base64. It serves both
    // as a file of its own and inside a qvrfile element.
    const auto packed = [](const json& plan) { return Base64EncodeString(CompressString(plan.dump())); };
    struct Case {
        std::string name;
        std::string text;
        std::string guid;
    };
    // Each case has its own GUID, so a plan left open from the round before cannot pass for the
    // newly opened one.
    std::vector<Case> cases = {
        {"plan.json", planWithGuid("11111111-0000-4000-8000-000000000001").dump(),
         "11111111-0000-4000-8000-000000000001"},
        {"plan.txt", packed(planWithGuid("22222222-0000-4000-8000-000000000002")),
         "22222222-0000-4000-8000-000000000002"},
        {"saved.xml",
         "\r\n<main>\r\n<PROPERTY />\r\n</main>\r\n<qvrfile>"
             + packed(planWithGuid("33333333-0000-4000-8000-000000000003")) + "</qvrfile>\r\n",
         "33333333-0000-4000-8000-000000000003"},
    };
    // An older container: a packed archive plan inside it.
    editor.archiveReader = true;
    const std::string archive = planWithGuid("44444444-0000-4000-8000-000000000004").dump();
    cases.push_back({"older.xml",
                     "\r\n<main>\r\n<PROPERTY />\r\n</main>\r\n<qvrfile>"
                         + PackBytes(archive.data(), uint32_t(archive.size())) + "</qvrfile>\r\n",
                     "44444444-0000-4000-8000-000000000004"});
    OpenTwoRooms();
    for (const Case& c : cases) {
        // A change to the open plan before each file is opened, so that there is editing to be
        // replaced. The undo limit checked at the end of the round would be passed if steps piled
        // up from file to file.
        MoveFirstWall(10);
        editor.m_pendingFilePath = WriteFile(c.name, c.text);
        // Called directly rather than through a start, so neither the recovery question nor the
        // start screen plays a part. Its result tells whether the file opened.
        EXPECT_TRUE(editor.m_OpenStartupFile()) << c.name;
        EXPECT_EQ(Plan().m_planGUID, c.guid);
        EXPECT_LE(UndoCount(), 1u);
    }
}

TEST_F(Startup, APlanWithoutAGuidGetsOneAndAnotherKeepsIts)
{
    json plan = tarvex_test::TwoRoomPlanJson();
    plan["planGUID"] = "";
    ASSERT_TRUE(editor.m_LoadDataFromJson(Plan(), plan));
    // A GUID in its usual form has 36 characters: 32 hexadecimal digits and four hyphens.
    EXPECT_EQ(Plan().m_planGUID.size(), 36u);
    // Any text that is not empty is kept, even one that is no proper GUID. Replacing it would
    // break the link to whatever knows the plan by that name.
    plan["planGUID"] = "not-a-standard-guid";
    ASSERT_TRUE(editor.m_LoadDataFromJson(Plan(), plan));
    EXPECT_EQ(Plan().m_planGUID, "not-a-standard-guid");
}

TEST_F(Startup, TheFirstRoomTool)
{
    // Tool 0 starts the quick drawing. Tool 3 does not, so the count stays at 1, and neither
    // leaves an action waiting in the queue.
    editor.m_StartNewPlanUsing(0);
    EXPECT_EQ(editor.quickDrawStarts, 1);
    editor.m_StartNewPlanUsing(3);
    EXPECT_EQ(editor.quickDrawStarts, 1);
    EXPECT_TRUE(editor.m_IsQueueEmpty());
}

TEST(StartupMessages, TheLoadProblemNamesTheSupportContactsConfigured)
{
    struct Case {
        std::map<std::string, std::string, std::less<>> config;
        std::string expected;
    };
    const std::string lead = "Tarvex encountered a problem while loading.";
    const std::string ask = "\r\n\r\nIf you get this message again next time you load this\r\nproperty, please ";
    // The four cases cover both contacts, one of each, and none. The request to get in touch is
    // added when there is at least one contact to name; without any, the message ends after its
    // first sentence.
    for (const Case& c :
         {Case{{}, lead},
          Case{{{"SupportTelephone", "01234 567890"}, {"SupportEmail", "help@example.com"}},
               lead + ask + "call us on 01234 567890, \r\nor email help@example.com for assistance."},
          Case{{{"SupportTelephone", "01234 567890"}}, lead + ask + "call us on 01234 567890 for assistance."},
          Case{{{"SupportEmail", "help@example.com"}}, lead + ask + "email help@example.com for assistance."}}) {
        tarvex_test::HeadlessOptions options;
        options.settings = Tarvex::MapSettingsSource(c.config);
        tarvex_test::HeadlessEditor editor(options);
        editor.m_ShowLoadProblem();
        editor.m_RunScheduledPasses();
        ASSERT_NE(editor.m_ShownAlert(), nullptr);
        EXPECT_EQ(editor.m_ShownAlert()->m_text, c.expected);
    }
}

TEST_F(Startup, QuittingWithoutConfirming)
{
    OpenTwoRooms();
    bool ranAfter = false;
    editor.m_QueueAction(std::make_shared<CQVRBaseApp_Edit::CloseWithoutConfirmingAndQuit>());
    // Queued behind the quit to show that quitting stops the queue: this action must not run on an
    // editor whose plan has been closed.
    editor.m_QueueAction(std::make_shared<CAction>([&] { ranAfter = true; }));
    editor.m_RunScheduledPasses();
    EXPECT_FALSE(ranAfter);
    // One request, although further work was still queued when the quit was carried out.
    EXPECT_EQ(editor.m_quitRequests, 1);
    EXPECT_EQ(Plan().m_documentOpen, 0);
}

TEST_F(Startup, QuittingClosesThePlanForGood)
{
    OpenTwoRooms();
    editor.m_QueueAction(std::make_shared<CQVRBaseApp_Edit::CloseAndQuit>());
    editor.m_RunScheduledPasses();
    // Leaving this way also clears the auto-saves. One left behind would make the next start ask
    // about recovering a plan that was closed on purpose.
    EXPECT_GE(editor.clearedAutoSaves, 1);
    EXPECT_EQ(Plan().m_documentOpen, 0);
    EXPECT_EQ(UndoCount(), 0u);
    EXPECT_EQ(editor.m_quitRequests, 1);
}

} // namespace
