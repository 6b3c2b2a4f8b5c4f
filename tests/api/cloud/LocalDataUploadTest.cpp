// The upload of local data files: the question first, which files go (never
// settings.txt, partner keys or files of sub-folders), in which order and
// form, the progress texts and "isLastFile", files that give nothing, a
// refusal that stops the upload, and the whole flow against the stand-in.

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "api/cloud/CloudPlans.h"
#include "api/cloud/LocalDataUpload.h"
#include "core/CBase64.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "headless/HeadlessEditor.h"
#include "tests/api/FakeTransport.h"
#include "tests/support/standin/AccountRoutes.h"
#include "tests/support/standin/StandIn.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/UIDlgCenteredMessage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace LocalDataUploadTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::api;
using namespace Tarvex::editor::cloud;
using tarvex_api_test::FakeCall;
using tarvex_api_test::FakeNetwork;
using tarvex_api_test::FakeTransport;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;

// Drives the upload of local data files through a headless editor and checks the requests,
// progress texts and end state. In the fixture tests a key press raises the question, the test
// answers it, and each request then waits in a recording transport until Answer hands a reply to
// the request layer and runs the scheduled passes, which brings out the next request. The recorded
// calls are the shared state that the checks read, so a test must start an upload before it
// answers. The last test swaps that transport for the real one and polls a local service instead.
void WriteFile(const std::string& folder, const std::string& name, const std::string& bytes)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

// A headless editor with the cloud plans, a dialog stack for the centred
// messages and a transport whose requests the test answers.
class FakeUploadFixture : public ::testing::Test {
protected:
    // The settings must hold the base address before the editor is built from them, and the dialog
    // services are set before the client and the cloud plans are installed. The transport is made
    // with a reference to the fixture's own network member, which is declared first and so is
    // destroyed after the editor and client that use it.
    FakeUploadFixture()
    {
        HeadlessOptions options;
        options.settings.m_SetValue("ApiBaseUrl", "https://api.example.test");
        editor = std::make_unique<HeadlessEditor>(options);
        ui = std::make_shared<ui::CQVRIfcUI>();
        editor->m_SetUiServices(ui);
        client = InstallApiClient(*editor, [this](CurrentCycle& cycle, ApiClient& owner) {
            return std::make_unique<FakeTransport>(cycle, owner, network);
        });
        plans = InstallCloudPlans(*editor);
        editor->m_RunScheduledPasses();
    }

    std::string Data() const { return editor->m_GetDataFolder(); }
    std::string Offline() const { return editor->m_GetOfflineFolder(); }

    // Ctrl+Shift+U and the answer to its question.
    void Start(bool yes = true)
    {
        // The key only schedules the work, so a pass has to run before the alert can be looked at,
        // and another after the answer before the first request exists. A failed ASSERT here
        // leaves only this helper, not the calling test.
        editor->m_KeyUp('U', 3);
        editor->m_RunScheduledPasses();
        ASSERT_NE(editor->m_ShownAlert(), nullptr);
        EXPECT_EQ(editor->m_ShownAlert()->m_kind, 2);
        EXPECT_EQ(editor->m_ShownAlert()->m_text, LocalDataUpload::s_question);
        editor->m_AnswerAlert(yes);
        editor->m_RunScheduledPasses();
    }

    // The text of the centred message on top, "" without one.
    std::string Message()
    {
        // The cast gives null both for an empty dialog stack and for another kind of dialog on
        // top, and both read as no message.
        auto* message = dynamic_cast<ui::UIDlgCenteredMessage*>(ui->m_GetDialogGroup().m_GetTop());
        return message ? message->m_text : std::string();
    }

    std::vector<nlohmann::json> Bodies()
    {
        // Other requests in the call list are passed over, so the size of the result counts
        // uploaded files and the last element is the newest one.
        std::vector<nlohmann::json> bodies;
        for (const FakeCall& call : network.m_Calls())
            if (call.uri.find("/UploadOneLocalFile") != std::string::npos)
                bodies.push_back(nlohmann::json::parse(call.postText));
        return bodies;
    }

    // Answers the latest request and runs what follows.
    void Answer(const std::string& reply = R"({"strFailed":""})")
    {
        // Works on a copy of the call list, so dropping the other requests leaves the record
        // untouched. The reply goes to the id of the newest upload request with status 200, which
        // means that a refusal in these tests lies in the body alone.
        auto calls = network.m_Calls();
        std::erase_if(calls, [](const FakeCall& call) { return call.uri.find("/UploadOneLocalFile") == std::string::npos; });
        ASSERT_FALSE(calls.empty());
        client->m_GetApiRequests()->m_HandleJsonResponse(calls.back().id, 200, reply, "");
        editor->m_RunScheduledPasses();
    }

    FakeNetwork network;
    std::unique_ptr<HeadlessEditor> editor;
    std::shared_ptr<ui::CQVRIfcUI> ui;
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<CloudPlans> plans;
};

TEST_F(FakeUploadFixture, NoSendsNothingAndNothingToSendSaysSo)
{
    WriteFile(Data(), "errorlog.txt", "a line\n");
    // The folder does hold a file that may go, so the empty call list is owed to the answer "no".
    Start(false);
    EXPECT_TRUE(network.m_Calls().empty());
    std::filesystem::remove(Data() + "/errorlog.txt");

    Start(true);
    EXPECT_TRUE(network.m_Calls().empty());
    ASSERT_NE(editor->m_ShownAlert(), nullptr);
    // Kind 0 here against kind 2 for the question: this alert is a plain notice that takes the
    // place of an upload.
    EXPECT_EQ(editor->m_ShownAlert()->m_kind, 0);
    EXPECT_EQ(editor->m_ShownAlert()->m_text, "There are no autosave files to upload.");
}

TEST_F(FakeUploadFixture, OnlyTheAllowedFilesGoOneAtATimeWithTheirProgress)
{
    // The length is given because the bytes contain a zero: built from the literal alone, the
    // string would end after 8 bytes instead of 10.
    const std::string png("\x89PNG\r\n\x1a\n\0\x01", 10);
    // Sent from the data folder.
    WriteFile(Data(), "autosave-0-0-0-1-11111111-2222-4333-8444-555555555555.autosave", png);
    WriteFile(Data(), "errorlog.txt", "one\ntwo\n");
    // Never sent.
    for (const char* name : {"settings.txt", "ApiCallsMade.json", "image_preview.png", "config.txt",
                             "autosave-0-0-0-1-11111111-2222-4333-8444-555555555555.integration-info",
                             "20260301-autosave-x.integration-info-backup", "notes.json"})
        WriteFile(Data(), name, "secret");
    WriteFile(Data() + "/apicalls", "1.apicall", "{}");
    // Sent from the offline folder, a same-named file included.
    WriteFile(Offline(), "20260301 - 1 High St.offline-json", "{\"plan\":1}");
    WriteFile(Offline(), "image_preview.png", png);
    Start();

    // Folder 0 is the data folder and 1 the offline folder, and the rows stand in the order of
    // sending. Binary files travel as Base64, text files as they are but with CRLF line ends, so
    // "one\ntwo\n" arrives as "one\r\ntwo\r\n".
    const struct {
        const char* name;
        int folder;
        bool binary;
        std::string data;
    } expected[] = {
        {"autosave-0-0-0-1-11111111-2222-4333-8444-555555555555.autosave", 0, true, Base64EncodeString(png)},
        {"errorlog.txt", 0, false, "one\r\ntwo\r\n"},
        {"20260301 - 1 High St.offline-json", 1, false, "{\"plan\":1}"},
        {"image_preview.png", 1, true, Base64EncodeString(png)},
    };
    const int total = int(std::size(expected));
    std::string uploadId;
    for (int i = 0; i < total; ++i) {
        const auto bodies = Bodies();
        // Exactly one more body per turn shows that a file is not sent until the one before it has
        // been answered.
        ASSERT_EQ(bodies.size(), size_t(i + 1));
        const nlohmann::json& body = bodies.back();
        EXPECT_EQ(body["fileName"], expected[i].name);
        EXPECT_EQ(body["sourceFolder"], expected[i].folder) << expected[i].name;
        EXPECT_EQ(body["isBinary"], expected[i].binary) << expected[i].name;
        EXPECT_EQ(body["fileData"], expected[i].data) << expected[i].name;
        EXPECT_EQ(body["isLastFile"], i == total - 1) << expected[i].name;
        // The first body sets the id, and the later ones must repeat it, since it ties the files
        // of one upload together.
        if (i == 0)
            uploadId = body["uploadId"];
        EXPECT_EQ(body["uploadId"], uploadId);
        EXPECT_EQ(Message(), "Uploading data (" + std::to_string(i + 1) + " of " + std::to_string(total) + ")...");
        EXPECT_NE(network.m_Calls().back().uri.find("/UploadOneLocalFile"), std::string::npos);
        // With i at 0 and 2 the reply has no "strFailed" at all, at 1 and 3 it is empty. Neither
        // counts as a refusal, so the upload goes on in both cases.
        Answer(i % 2 ? R"({"strFailed":""})" : R"({"Message":"busy"})");
    }
    EXPECT_EQ(Bodies().size(), size_t(total));
    EXPECT_EQ(Message(), "");
    // The upload id: the local time stamp, "-" and a GUID.
    ASSERT_GT(uploadId.size(), 15u);
    // The stamp takes the 14 characters at index 0 to 13, which puts the dash at index 14. The
    // size check before it makes sure that something follows the dash.
    EXPECT_EQ(uploadId[14], '-');
    // Sent files stay.
    EXPECT_TRUE(std::filesystem::exists(Data() + "/errorlog.txt"));
}

TEST_F(FakeUploadFixture, AnEmptyFileIsDeletedAndAnUnreadableOneKept)
{
    WriteFile(Data(), "a.autosave", "");
    // The link points to a file that does not exist, so the folder lists the name but opening it
    // fails.
    std::filesystem::create_symlink(Data() + "/gone", Data() + "/b.autosave");
    WriteFile(Data(), "c.autosave-backup", "bytes");
    Start();
    auto bodies = Bodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["fileName"], "c.autosave-backup");
    // The only request is already marked as last, although three names were listed.
    EXPECT_EQ(bodies[0]["isLastFile"], true);
    // The skipped files still count in the numbers shown.
    EXPECT_EQ(Message(), "Uploading data (3 of 3)...");
    EXPECT_FALSE(std::filesystem::exists(Data() + "/a.autosave"));
    // is_symlink looks at the link itself. exists would follow it to the missing target and answer
    // false even with the link still there.
    EXPECT_TRUE(std::filesystem::is_symlink(Data() + "/b.autosave"));
    Answer();
    EXPECT_EQ(Message(), "");
}

TEST_F(FakeUploadFixture, ARefusalStopsTheUploadAndClearsTheMessage)
{
    WriteFile(Data(), "a.autosave", "1");
    WriteFile(Data(), "b.autosave", "2");
    Start();
    ASSERT_EQ(Bodies().size(), 1u);
    Answer(R"({"strFailed":"Not allowed"})");
    // b.autosave was still waiting, so an unchanged count means that the refusal dropped the rest
    // of the list.
    EXPECT_EQ(Bodies().size(), 1u);
    EXPECT_EQ(Message(), "");
    // The request layer reports the refusal; the upload has ended, so a new
    // start is not taken for a second one.
    ASSERT_NE(plans->m_localDataUpload, nullptr);
    EXPECT_FALSE(plans->m_localDataUpload->m_IsRunning());
}

TEST_F(FakeUploadFixture, ASecondStartWhileOneRunsIsIgnored)
{
    WriteFile(Data(), "a.autosave", "1");
    WriteFile(Data(), "b.autosave", "2");
    Start();
    ASSERT_EQ(Bodies().size(), 1u);
    editor->m_KeyUp('U', 3);
    editor->m_RunScheduledPasses();
    // The second key press does not even raise the question while the first upload waits for its
    // reply.
    EXPECT_EQ(editor->m_ShownAlert(), nullptr);
    // One answer for each file: the first brings out b.autosave, the second ends the upload.
    Answer();
    Answer();
    const auto bodies = Bodies();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[1]["isLastFile"], true);
}

// Against the stand-in: the files arrive, settings.txt never does.
TEST(LocalDataUploadStandIn, TheFilesReachTheService)
{
    tarvex_test::standin::StandIn service;
    HeadlessOptions options;
    options.settings.m_SetValue("ApiBaseUrl", service.m_BaseUrl(tarvex_test::standin::Host::Api, false));
    options.settings.m_SetValue("RequestTimeoutCapMs", "3000");
    HeadlessEditor editor(options);
    auto client = InstallApiClient(editor, &ApiRequestsAsyncCpprest::m_Make);
    InstallCloudPlans(editor);
    const auto account = service.m_State()->m_AddAccount("first@example.com", "one-secret");
    // The ids and the credential code that the service made for the account are put in place
    // directly, so the test needs no sign-in step.
    editor.m_state->m_accountId = account.m_accountId;
    editor.m_state->m_tokenThirdId = account.m_thirdId;
    editor.m_settings.m_Set("lastloginhash", account.m_credentialCode);
    editor.m_WriteBaseSettings(editor.m_GetSettingsAsText());
    WriteFile(editor.m_GetDataFolder(), "errorlog.txt", "line\n");
    WriteFile(editor.m_GetDataFolder(), "x.autosave-backup", "zz");

    editor.m_KeyUp('U', 3);
    editor.m_RunScheduledPasses();
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
    editor.m_AnswerAlert(true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Replies arrive in their own time here, so the passes must be run again and again for the
    // next file to go out. The deadline keeps a broken upload from hanging the test.
    while (std::chrono::steady_clock::now() < deadline) {
        editor.m_RunScheduledPasses();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (service.m_State()->m_Extension<tarvex_test::standin::LocalUploadStore>().m_uploads.size() >= 2) {
            break;
        }
    }
    // The loop stops at the second stored upload. This pause and one more pass leave time for a
    // surplus one, which the exact list below would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    editor.m_RunScheduledPasses();
    const auto uploads = service.m_State()->m_Extension<tarvex_test::standin::LocalUploadStore>().m_uploads;
    std::vector<std::string> names;
    for (const auto& body : uploads)
        names.push_back(body["fileName"]);
    EXPECT_EQ(names, (std::vector<std::string>{"errorlog.txt", "x.autosave-backup"}));
}

} // namespace LocalDataUploadTest
