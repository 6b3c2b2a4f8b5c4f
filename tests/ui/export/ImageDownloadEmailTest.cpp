// The download and e-mail buttons of the 2D options dialog against the
// stand-in service over HTTP: the image request id opens the download
// dialog, a refusal keeps the plan, no reply at all sends the editor offline;
// the e-mail chain makes the images one after another, sends their stored
// names, and reports a failed image or a failed e-mail as a failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/ApiClient.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/FramePreparation.h"
#include "editor/SaveFormat.h"
#include "headless/HeadlessEditor.h"
#include "model/CQVRData.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/StandInEditor.h"
#include "tests/support/standin/ImageExportRoutes.h"
#include "tests/support/standin/ServiceState.h"
#include "tests/support/standin/StandIn.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/UIDlgCenteredMessage.h"
#include "ui/export/ExportDialogs.h"
#include "ui/export/UIDlg2dDownload.h"
#include "ui/export/UIDlg2dOptions.h"

namespace ImageDownloadEmailTest {

using namespace Tarvex::editor;
using namespace tarvex_test::standin;
using Tarvex::editor::ui::UIDlg2dDownload;
using Tarvex::editor::ui::UIDlg2dOptions;
using tarvex_test::HeadlessEditor;

// The tests compare these texts whole, so the line breaks inside them are part of what is
// expected.
constexpr const char* kOffline = "You appear to be offline.\r\nPlease go online, then try again.";
constexpr const char* kDownloadFailed = "Download failed. Please contact support.";
constexpr const char* kImagesFailed = "Failed to create one or more images.\r\nPlease try again.";
constexpr const char* kEmailFailed = "Email timed out. Please try again.";

// Does nothing for either call, so Open can build a dialog's elements without preparing a drawing
// of the plan.
class NoPreparation : public PrepareToDraw {
public:
    void m_Prepare(CQVRBaseApp_Edit&, Tracker&, const std::shared_ptr<DrawDataForFloorInEditor>&) override { }
    void m_PrepareElement(CQVRBaseApp_Edit&, Tracker&) override { }
};

class ImageExportOverHttp : public ::testing::Test {
protected:
    ImageExportOverHttp() { Start(tarvex_test::StandInEditorOptions(service, 1500)); }
    // Closes the dialogs while the editor and the UI object still exist; the members are destroyed
    // only after this body.
    ~ImageExportOverHttp() override
    {
        if (uiRoot)
            Dialogs().m_CloseAllDialogs();
    }
    // Builds a fresh editor with a plan, client, UI and export settings. It may be called again
    // within a test; the service is kept, and with it its scripts and its recorded requests.
    void Start(tarvex_test::HeadlessOptions options)
    {
        // On a second call the old dialogs are closed before the editor they were opened in is
        // replaced. On the first call there is no UI object yet.
        if (uiRoot)
            Dialogs().m_CloseAllDialogs();
        editor = std::make_unique<HeadlessEditor>(options);
        EXPECT_TRUE(editor->m_OpenFromString(tarvex_test::TwoRoomPlanJsonWithoutMeshes().dump()));
        client = api::InstallApiClient(*editor, &api::ApiRequestsAsyncCpprest::m_Make);
        uiRoot = std::make_shared<ui::CQVRIfcUI>(std::make_unique<tarvex_test::StandInFactory>());
        editor->m_SetUiServices(uiRoot);
        ui::InstallExport(*editor, nullptr, nullptr);
        editor->m_deviceKind = 1;
        {
            auto state = service.m_State();
            // The counter gives each editor its own account, owner1, owner2 and so on, since
            // several may be started against the same service.
            const Account& owner = state->m_AddAccount("owner" + std::to_string(++accounts) + "@example.com", "pw");
            editor->m_state->m_accountId = owner.m_accountId;
            editor->m_state->m_tokenThirdId = owner.m_thirdId;
            // Set 55 answers with request id 9876 and an address holding a slash and a question
            // mark, which the download name must not keep. Set 56 is not registered here, and one
            // case relies on that.
            state->m_Extension<ImageExportStore>().m_sets[55] = {9876, "12 High St/Flat ?"};
        }
        editor->m_state->m_currentPlanId = 77;
        editor->m_state->m_imageSettings->m_setId = 55;
        // These values come back in the expectations: the image details read
        // "1024x768-f0-crop.PNG", and the style id 5 is sent as AccountCustomerId.
        SaveFormat& format = Format();
        format.m_format = 1;
        format.m_dpi = 96;
        format.m_width = 1024;
        format.m_height = 768;
        format.m_cropped = 1;
        format.m_allFloors = false;
        format.m_currentCustomerAndStyleId = 5;
    }
    ui::CUIGroupDialogs& Dialogs() { return uiRoot->m_GetDialogGroup(); }
    SaveFormat& Format() { return editor->m_state->m_imageSettings->m_save2D; }
    // Only adds floors, so a plan that already has enough is left alone. The size is read again
    // for each step: from one floor, Floors(3) adds with 1 and then with 2.
    void Floors(size_t count)
    {
        while (editor->m_GetData()->m_floors.size() < count)
            editor->m_GetData()->m_AddFloor(editor->m_GetData()->m_floors.size());
    }
    // Opens the dialog as an event and builds its elements by hand, as no frame is drawn here.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    UIDlg2dOptions& Open()
    {
        editor->m_RunEvent(
            [&](CurrentCycle& cycle) { editor->m_GetExportServices().m_Open2dOptions(cycle.m_GetApp()); });
        auto* dialog = dynamic_cast<UIDlg2dOptions*>(Dialogs().m_GetTop());
        EXPECT_NE(dialog, nullptr);
        NoPreparation prepare;
        dialog->m_BuildUI(*editor, prepare, editor->m_GetClientRect(), nullptr, 0, 0, 0, 96);
        return *dialog;
    }
    // Gives null when no element has the name or when the element is not clickable; Click turns
    // that into a failure carrying the name.
    std::shared_ptr<CAction> ButtonAction(UIDlg2dOptions& dialog, const char* name)
    {
        auto* button = dynamic_cast<ui::CppUIClickableElement2*>(dialog.m_root->m_FindByName(name));
        return button ? button->m_action : nullptr;
    }
    // Clicks the dialog's button and runs the passes until every request
    // has ended, recording each centred message shown on the way.
    void Click(UIDlg2dOptions& dialog, const char* name)
    {
        // This shared pointer keeps the action alive while it runs, even if the dialog that held
        // it closes meanwhile.
        const auto action = ButtonAction(dialog, name);
        ASSERT_TRUE(action) << name;
        // Messages are noted after each pass. A reply can be taken up by the
        // same passes that show a message and cover it: a test that must see
        // such a message holds the reply until then (HoldRepliesUntilShown).
        editor->m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
        // Catches a message the event itself put up, before a pass can replace it.
        Note();
        // A limit for a request that never ends, so that the test fails on its checks and does not
        // hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int quiet = 0;
        while (quiet < 20 && std::chrono::steady_clock::now() < deadline) {
            editor->m_RunScheduledPasses(1);
            Note();
            const auto& requests = client->m_GetApiRequests();
            // Idle means that no request is running, none is waiting and no pass is scheduled.
            // Each part is needed, as a finished request can still leave a pass to run.
            const bool idle = requests->m_GetRequestIds().empty() && requests->m_GetWaitingIds().empty()
                              && !editor->m_IsPassScheduled();
            // A single busy round starts the count again, so the loop ends only after 20 idle
            // rounds in a row, about 40 milliseconds with the sleep below.
            quiet = idle ? quiet + 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        editor->m_RunScheduledPasses();
        Note();
    }
    // Adds the top message unless it is empty or the same as the last one noted. A message that
    // stays up over many passes is thus listed once, while one that returns after another is
    // listed again.
    void Note()
    {
        const std::string text = TopMessage();
        if (!text.empty() && (shown.empty() || shown.back() != text)) {
            // Only the test's thread changes the list, so the comparison above needs no lock;
            // adding to it does, because HoldReply reads it on the service's thread.
            std::lock_guard<std::mutex> lock(seenMutex);
            shown.push_back(text);
            // Wakes a held reply so that it can look for its message again.
            seenChanged.notify_all();
        }
    }
    // The service's replies to requests to these paths (in this order) wait,
    // each until the test has noted the message paired with it, at most a
    // second (inside the editor's time-out): a reply taken up in the same
    // pass that shows the message would cover it before it could be seen.
    void HoldRepliesUntilShown(std::vector<std::pair<std::string, std::string>> pathsAndMessages)
    {
        // Replaces any pairs left from before. The list must be set before the click, as a request
        // that arrives earlier is not held.
        std::lock_guard<std::mutex> lock(seenMutex);
        holds.assign(pathsAndMessages.begin(), pathsAndMessages.end());
    }
    // Called while the service member is being initialised. The callback keeps a pointer to the
    // fixture, so what it uses must be declared before the service.
    StandInOptions HoldingOptions()
    {
        StandInOptions options;
        options.m_onRecord = [this](const RecordedRequest& request) { HoldReply(request); };
        return options;
    }
    // Called on the stand-in's thread as each request is recorded, before
    // its reply is sent.
    void HoldReply(const RecordedRequest& request)
    {
        std::unique_lock<std::mutex> lock(seenMutex);
        // Only the first pair is looked at, so a request to another path passes without delay and
        // leaves the list as it is. Paths are compared by their ending.
        if (holds.empty() || !request.m_request.m_path.ends_with(holds.front().first))
            return;
        // Copied, because the next line destroys the pair it came from.
        const std::string message = holds.front().second;
        // Removed before the wait, so the next request meets the next pair even if this one runs
        // out of time. That is how three pairs with the same "/create" path serve three images in
        // turn.
        holds.pop_front();
        // The wait gives up the lock, which lets Note add messages meanwhile. The whole list is
        // searched, so a message noted before the request came in releases the reply at once.
        seenChanged.wait_for(lock, std::chrono::seconds(1),
                             [&] { return std::find(shown.begin(), shown.end(), message) != shown.end(); });
    }
    // Empty when no dialog is open or when the top one is of another kind.
    std::string TopMessage()
    {
        auto* message = dynamic_cast<ui::UIDlgCenteredMessage*>(Dialogs().m_GetTop());
        return message ? message->m_text : std::string();
    }
    std::vector<std::string> CreatedDetails()
    {
        std::vector<std::string> details;
        // A body without "Details" adds an empty string, so the length of the list still equals
        // the number of image requests.
        for (const auto& request : service.m_RecordedTo(Host::Render, "/create"))
            details.push_back(request.m_request.m_JsonBody().value("Details", std::string()));
        return details;
    }
    std::vector<nlohmann::json> Sent() { return service.m_State()->m_Extension<ImageExportStore>().m_sent; }

    // Before the stand-in, which calls HoldReply until it is stopped.
    std::mutex seenMutex;
    std::condition_variable seenChanged;
    // The messages in the order they were seen, without repeats next to each other; shared with
    // the service's thread under seenMutex.
    std::vector<std::string> shown;
    std::deque<std::pair<std::string, std::string>> holds;
    // Declared before the editor, the client and the UI, so these are destroyed first and the
    // service is still there while they shut down.
    StandIn service{HoldingOptions()};
    int accounts = 0;
    std::unique_ptr<HeadlessEditor> editor;
    std::shared_ptr<api::ApiClient> client;
    std::shared_ptr<ui::CQVRIfcUI> uiRoot;
};

TEST_F(ImageExportOverHttp, TheRequestIdOpensTheDownloadDialogWithASafeName)
{
    UIDlg2dOptions& dialog = Open();
    Click(dialog, "download");
    auto* download = dynamic_cast<UIDlg2dDownload*>(Dialogs().m_GetTop());
    ASSERT_NE(download, nullptr) << (shown.empty() ? std::string() : shown.back());
    // The id that Start stored for set 55, so the number has travelled through the reply into the
    // dialog.
    EXPECT_EQ(download->m_requestId, 9876);
    EXPECT_EQ(download->m_shortAddress.find_first_of("/?"), std::string::npos) << download->m_shortAddress;
    // Finding the text at position 0 makes this a check of the beginning: the readable part of the
    // address survives while the two awkward characters are gone.
    EXPECT_EQ(download->m_shortAddress.rfind("12 High St", 0), 0u) << download->m_shortAddress;
    const auto asked = service.m_RecordedTo(Host::Api, "/setid/55/GetImageRequestID");
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(editor->m_workOffline);
}

// An error status or an unusable reply is still an answer and leaves the editor online; only the
// closed connection and the reply that comes too late turn it offline.
TEST_F(ImageExportOverHttp, OnlyNoReplyAtAllSendsTheEditorOffline)
{
    struct Case {
        const char* what;
        std::vector<ScriptedReply> replies; // none: the routes answer
        int32_t setId;
        bool offline;
    };
    const std::vector<Case> cases = {
        {"a server error", {ScriptedReply::Json(500, {{"Message", "boom"}})}, 55, false},
        {"refused", {ScriptedReply::Json(401, {{"requestID", 1}, {"planShortAddress", "x"}})}, 55, false},
        {"an unknown set", {}, 56, false},
        {"a reply without the id", {ScriptedReply::Json(200, {{"planShortAddress", "x"}})}, 55, false},
        {"a closed connection", {ScriptedReply::CloseBeforeReply()}, 55, true},
        {"a time-out", {ScriptedReply::Json(200, {{"requestID", 1}, {"planShortAddress", "x"}})
                            .m_After(std::chrono::milliseconds(2500))},
         55, true},
    };
    for (const Case& c : cases) {
        // Each case gets a new editor, because one that has gone offline would carry that state
        // into the next case.
        Start(tarvex_test::StandInEditorOptions(service, 1500));
        shown.clear();
        // Start keeps the service's scripts, so the last case's are dropped here. The unknown set
        // then really reaches the route.
        service.m_ClearScripts();
        if (!c.replies.empty())
            service.m_Script(Host::Api, PathPattern::Prefix("/setid/"), c.replies);
        editor->m_state->m_imageSettings->m_setId = c.setId;
        UIDlg2dOptions& dialog = Open();
        Click(dialog, "download");
        // Alerts are separate from the dialogs; they are answered until none is left, and only
        // then is the centred message compared.
        while (editor->m_ShownAlert())
            editor->m_AnswerAlert();
        EXPECT_EQ(TopMessage(), c.offline ? kOffline : kDownloadFailed) << c.what;
        EXPECT_EQ(editor->m_workOffline, c.offline) << c.what;
        EXPECT_EQ(editor->m_state->m_offline, c.offline) << c.what;
        // The options dialog must still be open beneath the message, so the user can try again.
        EXPECT_TRUE(Dialogs().m_Contains(UIDlg2dOptions::kName)) << c.what;
        EXPECT_FALSE(Dialogs().m_Contains(UIDlg2dDownload::kName)) << c.what;
        EXPECT_NE(editor->m_GetData(), nullptr) << c.what;
    }
}

TEST_F(ImageExportOverHttp, NoConnectionGoesOfflineAndBackToTheStart)
{
    // Nothing listens on port 1: the connection is refused.
    tarvex_test::HeadlessOptions options = tarvex_test::StandInEditorOptions(service, 1500);
    options.settings.m_SetValue("ApiBaseUrl", "http://127.0.0.1:1");
    Start(options);
    UIDlg2dOptions& dialog = Open();
    Click(dialog, "download");
    EXPECT_EQ(TopMessage(), kOffline);
    EXPECT_TRUE(editor->m_workOffline);
    ASSERT_NE(editor->m_GetData(), nullptr);
    // The plan is still open just after the failure, which shows that the closing below comes from
    // the delay.
    EXPECT_NE(editor->m_GetData()->m_documentOpen, 0);
    // Two seconds on, the start screen closes the plan.
    editor->m_AdvanceClock(2100);
    editor->m_RunScheduledPasses();
    EXPECT_TRUE(!editor->m_GetData() || editor->m_GetData()->m_documentOpen == 0);
}

TEST_F(ImageExportOverHttp, EachFloorIsMadeInTurnThenTheStoredNamesAreSent)
{
    Floors(3);
    {
        auto state = service.m_State();
        // The scripted replies below only name these images, so the images themselves are put into
        // the store by hand.
        for (const char* blob : {"b-1.png", "b-2.png", "b-3.png"})
            state->m_blobs[blob] = SmallPng();
    }
    service.m_Script(Host::Render, PathPattern::Exact("/create"),
                     {ScriptedReply::Json(200, {{"BlobName", "b-1.png"}}),
                      ScriptedReply::Json(200, {{"BlobName", "b-2.png"}}),
                      ScriptedReply::Json(200, {{"BlobName", "b-3.png"}})});
    // The spaces and the empty entry are deliberate: the final message must list two trimmed
    // addresses and no blank line.
    service.m_State()->m_Extension<ImageExportStore>().m_emailedTo = " one@example.com, ,two@example.com ";
    // Without these holds a quick reply could replace a progress message before Note sees it, and
    // the full list compared below would have gaps.
    HoldRepliesUntilShown({{"/create", "Preparing image 1 of 3..."},
                           {"/create", "Preparing image 2 of 3..."},
                           {"/create", "Preparing image 3 of 3..."},
                           {"/SendImagesEmail", "Sending your email..."}});
    UIDlg2dOptions& dialog = Open();
    Click(dialog, "email");
    // The floors in the details count from 0 while the messages count from 1, so "Preparing image
    // 1 of 3..." belongs to f0.
    EXPECT_EQ(CreatedDetails(),
              (std::vector<std::string>{"1024x768-f0-crop.PNG", "1024x768-f1-crop.PNG", "1024x768-f2-crop.PNG"}));
    const std::vector<std::string> expected = {"Preparing image 1 of 3...", "Preparing image 2 of 3...",
                                               "Preparing image 3 of 3...", "Sending your email...",
                                               "Your images have been sent to:\r\none@example.com\r\ntwo@example.com"};
    EXPECT_EQ(shown, expected);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // The order matters here: the names must be sent in the order of the floors.
    EXPECT_EQ(sent[0]["images"], nlohmann::json::parse(R"([{"BlobName":"b-1.png"},{"BlobName":"b-2.png"},
                                                            {"BlobName":"b-3.png"}])"));
    EXPECT_EQ(sent[0]["Format"], "PNG");
    EXPECT_EQ(sent[0]["Width"], "1024px");
    // False although every floor is included, because the floors went out as three separate
    // images.
    EXPECT_EQ(sent[0]["AllFloors"], false);
    EXPECT_EQ(sent[0]["Is3D"], false);
    EXPECT_EQ(sent[0]["Cropped"], 1);
    EXPECT_EQ(sent[0]["SendToCustomerID"], 0);
    for (const auto& request : service.m_RecordedTo(Host::Render, "/create")) {
        EXPECT_EQ(request.m_request.m_JsonBody()["PlanId"], 77);
        EXPECT_EQ(request.m_request.m_JsonBody()["AccountCustomerId"], 5);
    }
}

TEST_F(ImageExportOverHttp, OneImageOfAllFloorsIsMadeByTheRenderHost)
{
    // One picture now holds the whole plan, so there is a single request, marked "all" in its
    // details, and the progress message has no count.
    Format().m_allFloors = true;
    HoldRepliesUntilShown({{"/create", "Preparing your image..."}, {"/SendImagesEmail", "Sending your email..."}});
    UIDlg2dOptions& dialog = Open();
    Click(dialog, "email");
    EXPECT_EQ(CreatedDetails(), (std::vector<std::string>{"1024x768-all-crop.PNG"}));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "Preparing your image...");
    EXPECT_EQ(shown.back(), "Your images have been sent to:\r\nsurveyor@example.com");
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0]["images"][0]["BlobName"], "render-1.png");
}

TEST_F(ImageExportOverHttp, AFailedImageEndsTheChainWithNothingSent)
{
    // With three floors, a chain that carried on after the failed second image would show up as a
    // third request.
    Floors(3);
    service.m_State()->m_blobs["b-1.png"] = SmallPng();
    struct Case {
        const char* what;
        ScriptedReply second;
    };
    // The refused row carries a usable blob name, so the status alone must fail it; the row with
    // an empty strFailed must fail for its missing name although the status is 200.
    const Case cases[] = {
        {"strFailed", ScriptedReply::Json(200, {{"strFailed", "no room"}})},
        {"a server error", ScriptedReply::Json(500, {{"Message", "boom"}})},
        {"refused", ScriptedReply::Json(401, {{"BlobName", "b-2.png"}})},
        {"no blob name", ScriptedReply::Json(200, {{"strFailed", ""}})},
        {"a closed connection", ScriptedReply::CloseBeforeReply()},
    };
    for (const Case& c : cases) {
        // The same editor serves all the rows, so the dialogs, the noted messages and the recorded
        // requests of the last row are cleared first.
        Dialogs().m_CloseAllDialogs();
        shown.clear();
        service.m_ClearRecorded();
        service.m_Script(Host::Render, PathPattern::Exact("/create"),
                         {ScriptedReply::Json(200, {{"BlobName", "b-1.png"}}), c.second});
        UIDlg2dOptions& dialog = Open();
        Click(dialog, "email");
        // Exactly two: the first image succeeded, the second failed, and the third was not asked
        // for.
        EXPECT_EQ(CreatedDetails().size(), 2u) << c.what;
        // A refusal also brings the server-issue alert.
        std::vector<std::string> alerts;
        // Gathers every alert before looking for the expected one, because its place among them is
        // not fixed.
        while (editor->m_ShownAlert()) {
            alerts.push_back(editor->m_ShownAlert()->m_text);
            editor->m_AnswerAlert();
        }
        EXPECT_NE(std::find(alerts.begin(), alerts.end(), kImagesFailed), alerts.end()) << c.what;
        // No progress message may stay on the screen once the chain has ended.
        EXPECT_EQ(TopMessage(), "") << c.what;
        EXPECT_TRUE(Sent().empty()) << c.what;
        EXPECT_TRUE(service.m_RecordedTo(Host::Api, "/SendImagesEmail").empty()) << c.what;
    }
}

TEST_F(ImageExportOverHttp, AFailedEmailIsNeverReportedAsSent)
{
    // A single image keeps the first step short and successful, so the rows differ only in how the
    // e-mail request ends.
    Format().m_allFloors = true;
    struct Case {
        const char* what;
        std::vector<ScriptedReply> replies; // none: the route answers
        const char* refusal;
    };
    // The late reply and the refused one both name an address, so reading the body without regard
    // to time or status would wrongly report success. The last row has no script and is refused by
    // the route itself.
    const std::vector<Case> cases = {
        {"a server error", {ScriptedReply::Json(500, {{"Message", "boom"}})}, ""},
        {"a time-out", {ScriptedReply::Json(200, {{"strFailed", ""}, {"emailedTo", "x@example.com"}})
                            .m_After(std::chrono::milliseconds(2500))},
         ""},
        {"refused with no message", {ScriptedReply::Json(401, {{"emailedTo", "x@example.com"}})}, ""},
        {"no JSON", {ScriptedReply::Status(200, "sent", "text/plain")}, ""},
        {"strFailed", {}, "Mail server down"},
    };
    for (const Case& c : cases) {
        Dialogs().m_CloseAllDialogs();
        shown.clear();
        service.m_ClearScripts();
        service.m_State()->m_Extension<ImageExportStore>().m_refusal = c.refusal;
        if (!c.replies.empty())
            service.m_Script(Host::Api, PathPattern::Qirt("/SendImagesEmail"), c.replies);
        UIDlg2dOptions& dialog = Open();
        Click(dialog, "email");
        while (editor->m_ShownAlert())
            editor->m_AnswerAlert();
        ASSERT_FALSE(shown.empty()) << c.what;
        EXPECT_EQ(shown.back(), kEmailFailed) << c.what;
        // Looks through all the messages, since a false success that was covered by a later
        // message would escape a check of the last one.
        for (const std::string& text : shown) {
            EXPECT_EQ(text.find("have been sent"), std::string::npos) << c.what;
        }
        EXPECT_TRUE(Sent().empty()) << c.what;
    }
}

TEST_F(ImageExportOverHttp, SeparateFloorsOfAPlanWithoutFloorsAskForNothing)
{
    // Start leaves the all-floors option off, so one image per floor means no image at all here.
    // That must end in the failure alert and not in an e-mail without pictures.
    editor->m_GetData()->m_floors.clear();
    UIDlg2dOptions& dialog = Open();
    Click(dialog, "email");
    ASSERT_NE(editor->m_ShownAlert(), nullptr);
    EXPECT_EQ(editor->m_ShownAlert()->m_text, kImagesFailed);
    EXPECT_TRUE(CreatedDetails().empty());
}

TEST(EmailedToMessage, EachAddressGoesOnALineOfItsOwn)
{
    struct Case {
        nlohmann::json reply;
        const char* message;
    };
    // The list is split at commas, its parts are trimmed and empty ones dropped. A number, a
    // missing field or an array in place of the object leaves the heading alone, with no line
    // break after it.
    const Case cases[] = {
        {{{"emailedTo", " a@example.com, ,b@example.com "}}, "Sent:\r\na@example.com\r\nb@example.com"},
        {{{"emailedTo", "a@example.com"}}, "Sent:\r\na@example.com"},
        {{{"emailedTo", ""}}, "Sent:"},
        {{{"emailedTo", 5}}, "Sent:"},
        {nlohmann::json::object(), "Sent:"},
        {nlohmann::json::array(), "Sent:"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::MakeEmailedToMessage("Sent:", c.reply), c.message) << c.reply.dump();
    }
}

} // namespace ImageDownloadEmailTest
