// "3D Images": the render request and the status polling against the
// stand-in over real HTTP with the headless editor's manual clock, the
// status checks before the dialog opens, the reply readers, the pulse, the
// render blocks and the flooring page's rules.

#include "tests/ui/styles/StyleFixture.h"

#include <algorithm>
#include <filesystem>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "editor/FramePreparation.h"
#include "editor/UndoData.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "ui/CppUIElement2.h"
#include "ui/UIDlgCenteredMessage.h"
#include "ui/styles/Render3dReplies.h"
#include "ui/export/UIDlgTypeAndSize.h"
#include "ui/styles/UIDlg3dFlooring.h"
#include "ui/styles/UIDlg3dOptions.h"
#include "ui/styles/UIDlg3dStyle.h"

namespace three_d_render_test {

using namespace style_fixture;
using Tarvex::editor::ui::UIDlg3dFlooring;
using Tarvex::editor::ui::UIDlg3dOptions;

// Both preparation hooks do nothing, so Build can lay out a dialog without preparing floors or
// elements for drawing.
class NoPreparation : public PrepareToDraw {
public:
    void m_Prepare(CQVRBaseApp_Edit&, Tracker&, const std::shared_ptr<DrawDataForFloorInEditor>&) override { }
    void m_PrepareElement(CQVRBaseApp_Edit&, Tracker&) override { }
};

// ---- readers and pulse ---------------------------------------------------------------------

TEST(RenderReplies, ReadersAreTolerant)
{
    using nlohmann::json;
    // One reply goes to all three readers, so a row also shows that a reader is not misled by the
    // others' fields. Nullopt means the reader found no usable value.
    struct Case {
        const char* reply;
        std::optional<uint64_t> requestId;
        std::optional<bool> finished;
        bool planReadable;
    };
    // Zero, a negative number and digits in quotes give no id, while the largest 64-bit value must
    // come through whole. The plan reader accepts either of its fields alone, but one badly typed
    // field spoils the reply: hasRendered 1 beside a usable id of 5 is unreadable.
    const Case cases[] = {
        {R"({"threeDRequestId": 17, "finished": true})", 17, true, false},
        {R"({"threeDRequestId": 0, "finished": false})", std::nullopt, false, false},
        {R"({"threeDRequestId": -3, "finished": "yes"})", std::nullopt, std::nullopt, false},
        {R"({"threeDRequestId": "17"})", std::nullopt, std::nullopt, false},
        {R"({"threeDRequestId": 18446744073709551615})", 18446744073709551615ull, std::nullopt, false},
        {R"([1, 2])", std::nullopt, std::nullopt, false},
        {R"({"hasRendered": true})", std::nullopt, std::nullopt, true},
        {R"({"activeRequestId": 5})", std::nullopt, std::nullopt, true},
        {R"({"hasRendered": 1, "activeRequestId": 5})", std::nullopt, std::nullopt, false},
        {R"({"hasRendered": false, "activeRequestId": -1})", std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        const json reply = json::parse(c.reply);
        EXPECT_EQ(ui::ReadRenderRequestId(reply), c.requestId) << c.reply;
        EXPECT_EQ(ui::ReadRenderFinished(reply), c.finished) << c.reply;
        // Only readability is compared here; PlanStatusCheckSetsTheRenderState checks what a
        // readable plan reply leads to.
        EXPECT_EQ(ui::ReadPlanRenderStatus(reply).has_value(), c.planReadable) << c.reply;
    }
}

// Half-way from 0xC0 to 0x00 is 0x60; half-way from 0xC0 to 0xFF is 223.5, expected as 0xDF (223),
// so the channel value is cut and not rounded up.
TEST(RenderReplies, PulseFoldsEveryTwoSeconds)
{
    struct Case {
        uint32_t elapsed;
        uint32_t colour;
    };
    // Grey 0xC0C0C0: k = 0 grey, k = 0.5 half-way, k = 1 pure green; the
    // mod-2000 fold brings 2500 back to 500 and 3500 to 1500 (k = 0.5).
    const Case cases[] = {
        {0, 0xC0C0C0},     {500, 0x60DF60},  {1000, 0x00FF00},  {1500, 0x60DF60},
        {2000, 0xC0C0C0},  {2500, 0x60DF60}, {3500, 0x60DF60},  {4000, 0xC0C0C0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::RenderingPulseColour(0xC0C0C0, c.elapsed), c.colour) << c.elapsed;
}

// ---- the dialog against the stand-in -------------------------------------------------------

class ThreeDRenderTest : public StyleFixture {
protected:
    Render3dStore& Store() { return service.m_State()->m_Extension<Render3dStore>(); }
    // A route with no requests yet counts as 0, which tests use to show that nothing was sent.
    std::size_t Calls(const char* route) { return Store().m_bodies[route].size(); }

    // The dialog is opened inside an event, and the scheduled passes run before the top of the
    // stack is read. Its UI is then built by hand, so that tests can find its buttons. Returns
    // null when something else is on top, so callers assert on the result before using it.
    UIDlg3dOptions* Open()
    {
        editor->m_RunEvent([&](CurrentCycle& cycle) { editor->m_GetStyleServices().m_Open3dOptions(cycle.m_GetApp()); });
        editor->m_RunScheduledPasses();
        auto* dialog = TopAs<UIDlg3dOptions>();
        if (dialog)
            Build(*dialog);
        return dialog;
    }
    void Build(ui::CppUIDialog2& dialog)
    {
        NoPreparation prepare;
        dialog.m_BuildUI(*editor, prepare, editor->m_GetClientRect(), nullptr, 0, 0, 0, 96);
    }
    // Moves the clock on (timers fire) and lets the requests finish.
    void Advance(uint32_t ms)
    {
        // The order matters: moving the clock fires the timers that send checks, and the wait then
        // lets the replies be handled, so counts and render state are settled on return.
        editor->m_AdvanceClock(ms);
        WaitForRequests();
    }
    void Render()
    {
        ASSERT_NE(TopAs<UIDlg3dOptions>(), nullptr);
        Press(ActionOf("Prepare3D"));
    }
    // Gives 0 both when there is no pending record and when the record holds no running request.
    uint64_t ActiveId() { return Images().m_render3dPending ? Images().m_render3dPending->m_activeRequestId : 0; }
};

TEST_F(ThreeDRenderTest, RenderIsPolledFirstAfter45SecondsThenEvery10UntilFinished)
{
    Store().m_finishedAfterChecks = 3;
    UIDlg3dOptions* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(UIDlg3dOptions::m_RenderBlock(*editor), 0);
    Render();
    ASSERT_EQ(Calls("RequestRender"), 1u);
    EXPECT_EQ(ActiveId(), 900001u);
    EXPECT_TRUE(dialog->m_animation);
    // Holds both when the button is gone and when it is there but disabled; either way it can't
    // start a second request.
    EXPECT_FALSE(ActionOf("Prepare3D") && ActionOf("Prepare3D")->IsEnabled());
    // Stopping one millisecond short and then stepping over pins the first check at exactly 45000;
    // the 9999 and 1 below do the same for the 10-second interval.
    Advance(44999);
    EXPECT_EQ(Calls("CheckStatusForRequestId"), 0u);
    Advance(1);
    EXPECT_EQ(Calls("CheckStatusForRequestId"), 1u);
    Advance(9999);
    EXPECT_EQ(Calls("CheckStatusForRequestId"), 1u);
    Advance(1);
    EXPECT_EQ(Calls("CheckStatusForRequestId"), 2u);
    Advance(10000);
    EXPECT_EQ(Calls("CheckStatusForRequestId"), 3u);
    EXPECT_TRUE(Has3dRender(Images()));
    EXPECT_EQ(UIDlg3dOptions::m_RenderBlock(*editor), 2);
    EXPECT_FALSE(dialog->m_animation);
    // Six more intervals pass without a check, so the finished reply must not have set another
    // timer.
    Advance(60000);
    EXPECT_EQ(Calls("CheckStatusForRequestId"), 3u);
    EXPECT_EQ(Store().m_bodies["CheckStatusForRequestId"][0]["apiKey"], Store().m_statusKey);
}

TEST_F(ThreeDRenderTest, PollingGoesOnUnderTheFlooringPageAndEndsAtTheBound)
{
    Store().m_finishedAfterChecks = 0;
    UIDlg3dOptions* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Render();
    // The options dialog stays open but is no longer on top; its polling must not depend on being
    // the top dialog.
    editor->m_RunEvent([&](CurrentCycle& cycle) {
        ui::OpenStyleDialog(cycle.m_GetApp(), std::make_shared<UIDlg3dFlooring>(cycle.m_GetApp()));
    });
    ASSERT_NE(TopAs<UIDlg3dFlooring>(), nullptr);
    EXPECT_TRUE(editor->m_state->m_3dFlooringOpen);
    Advance(45000);
    Advance(10000);
    EXPECT_EQ(Calls("CheckStatusForRequestId"), 2u);
    // An hour on: the next check is the last.
    editor->m_SetClock(editor->m_GetTickCount() + ui::s_render3dPollLimitMs);
    // The timer already waiting still sends its check after the jump. The bound only stops a
    // further one from being set, so the count goes from 2 to 3 and stays there.
    Advance(10000);
    EXPECT_EQ(Calls("CheckStatusForRequestId"), 3u);
    EXPECT_FALSE(dialog->m_animation);
    Advance(60000);
    EXPECT_EQ(Calls("CheckStatusForRequestId"), 3u);
    // Giving up on the polling leaves the request standing, so a dialog opened later can take it
    // up again, as ADialogOpenedDuringARenderPollsAfter10Seconds shows.
    EXPECT_TRUE(Is3dRenderRequested(Images()));
}

TEST_F(ThreeDRenderTest, ClosingMidRenderEndsThePolling)
{
    Open();
    Render();
    // Closing stops the checks, including the first one due at 45 seconds, but must keep the
    // record of the request.
    editor->m_RunEvent([&](CurrentCycle&) { Dialogs().m_CloseAllDialogs(); });
    Advance(45000);
    Advance(60000);
    EXPECT_EQ(Calls("CheckStatusForRequestId"), 0u);
    EXPECT_TRUE(Is3dRenderRequested(Images()));
}

TEST_F(ThreeDRenderTest, AFailedOrUnreadableStatusEndsTheChainAndKeepsTheState)
{
    struct Case {
        const char* name;
        std::optional<int> failure;
        std::optional<nlohmann::json> reply;
    };
    // A finished field that is missing or holds text counts as unreadable, not as false: the
    // polling ends instead of trying again 10 seconds later.
    const Case cases[] = {
        {"500", 500, std::nullopt},
        {"no finished", std::nullopt, nlohmann::json{{"strFailed", ""}}},
        {"finished as text", std::nullopt, nlohmann::json{{"strFailed", ""}, {"finished", "true"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs().m_CloseAllDialogs();
        // The row before leaves its request standing. Without this reset the dialog would open in
        // block 1, with no Prepare3D button for Render to press.
        Images().m_render3dPending.reset();
        // A new store also drops the recorded bodies, so the counts below belong to this row
        // alone.
        Store() = Render3dStore();
        Store().m_statusFailure = c.failure;
        Store().m_statusReply = c.reply;
        UIDlg3dOptions* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        Render();
        Advance(45000);
        EXPECT_EQ(Calls("CheckStatusForRequestId"), 1u);
        Advance(30000);
        EXPECT_EQ(Calls("CheckStatusForRequestId"), 1u);
        EXPECT_TRUE(Is3dRenderRequested(Images()));
        EXPECT_FALSE(Has3dRender(Images()));
        editor->alerts.clear();
    }
}

TEST_F(ThreeDRenderTest, ADialogOpenedDuringARenderPollsAfter10Seconds)
{
    // The id is set before the dialog opens, as if the render had been requested earlier. The
    // dialog then sends no request of its own, and the 45-second first wait does not apply.
    Render3dState(Images()).m_activeRequestId = 4242;
    UIDlg3dOptions* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(UIDlg3dOptions::m_RenderBlock(*editor), 1);
    Advance(10000);
    ASSERT_EQ(Calls("CheckStatusForRequestId"), 1u);
    EXPECT_EQ(Store().m_bodies["CheckStatusForRequestId"][0]["threeDRequestId"], 4242);
    EXPECT_TRUE(Has3dRender(Images()));
}

TEST_F(ThreeDRenderTest, PlanStatusCheckSetsTheRenderState)
{
    struct Case {
        nlohmann::json reply;
        uint64_t activeId;
        bool finished;
        bool followUpRan;
    };
    // A readable reply runs the follow-up even when nothing is rendered or running, as in the
    // third row. Only the unreadable reply holds it back, and it leaves the render state empty.
    const Case cases[] = {
        {{{"hasRendered", true}, {"activeRequestId", 0}}, 0, true, true},
        {{{"hasRendered", false}, {"activeRequestId", 31}}, 31, false, true},
        {{{"hasRendered", false}, {"activeRequestId", 0}}, 0, false, true},
        {{{"strFailed", ""}}, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        // Cleared so that the state read below comes from this row's reply; the last row must
        // leave nothing behind.
        Images().m_render3dPending.reset();
        Store().m_planStatus = c.reply;
        // The flag is shared with the follow-up action, so the test can still read it whatever
        // becomes of the action after the check.
        auto ran = std::make_shared<bool>(false);
        class Mark : public CAction {
        public:
            explicit Mark(std::shared_ptr<bool> flag) : m_flag(std::move(flag)) { }
            bool RunAction(CurrentCycle&) override { return *m_flag = true; }
            std::shared_ptr<bool> m_flag;
        };
        std::shared_ptr<CAction> check
            = editor->m_GetStyleServices().m_MakePlanRenderStatusCheck(*editor, std::make_shared<Mark>(ran));
        ASSERT_TRUE(check);
        editor->m_RunEvent([&](CurrentCycle& cycle) { check->RunAction(cycle); });
        WaitForRequests();
        EXPECT_EQ(ActiveId(), c.activeId);
        EXPECT_EQ(Has3dRender(Images()), c.finished);
        EXPECT_EQ(*ran, c.followUpRan);
    }
    // This check asks by plan id, since it is the one that finds out the request id.
    EXPECT_EQ(Store().m_bodies["CheckStatusForPlan"][0]["planId"], 321);
}

TEST_F(ThreeDRenderTest, RequestRenderWithoutAGenuineTokenIsRefused)
{
    // The token's id is now one off the account's, and this mismatch is what gets the render
    // refused.
    editor->m_state->m_tokenThirdId = account.m_thirdId + 1;
    Open();
    Render();
    // The request does go out; it is the refusal that must leave no request recorded and no timer
    // set.
    EXPECT_EQ(Calls("RequestRender"), 1u);
    EXPECT_FALSE(Is3dRenderRequested(Images()));
    Advance(60000);
    EXPECT_EQ(Calls("CheckStatusForRequestId"), 0u);
    editor->alerts.clear();
}

// ---- blocks and flooring -------------------------------------------------------------------

TEST_F(ThreeDRenderTest, BlockPerRenderState)
{
    struct Case {
        uint64_t active;
        bool finished;
        int32_t block;
        const char* button;
    };
    // A running request wins over the finished flag: id 7 with finished true is still block 1.
    const Case cases[] = {{0, false, 0, "Prepare3D"}, {7, false, 1, nullptr}, {7, true, 1, nullptr},
                          {0, true, 2, "Download"}};
    for (const Case& c : cases) {
        // Both values are set before Open, because the buttons checked below are built from them.
        PendingRender3d& render = Render3dState(Images());
        render.m_activeRequestId = c.active;
        render.m_renderFinished = c.finished;
        Dialogs().m_CloseAllDialogs();
        UIDlg3dOptions* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(UIDlg3dOptions::m_RenderBlock(*editor), c.block);
        // Each comparison tests presence and absence at once: block 0 has only Prepare3D of these
        // three, block 1 has none of them, and block 2 has Download and Send.
        EXPECT_EQ(dialog->m_FindByName("Prepare3D") != nullptr, c.block == 0);
        EXPECT_EQ(dialog->m_FindByName("Download") != nullptr, c.block == 2);
        EXPECT_EQ(dialog->m_FindByName("Send") != nullptr, c.block == 2);
    }
}

TEST_F(ThreeDRenderTest, FlooringRules)
{
    CQVRData& plan = *editor->m_GetData();
    ASSERT_GE(plan.m_floors.size(), 1u);
    // A second floor that is not the current one, so that "this floor" and "all floors" give
    // different results.
    auto second = std::make_shared<CFloor>(plan);
    plan.m_floors.push_back(second);
    // -1 means that no type has been set, for a floor as well as for the plan's default.
    const auto reset = [&] {
        plan.m_defaultFlooringTypeFor3d = -1;
        plan.m_apply3dFlooringToAllFloors = false;
        for (const auto& floor : plan.m_floors)
            floor->m_defaultFlooringTypeFor3d = -1;
    };
    struct Case {
        const char* name;
        bool applyToAll;
        int32_t choose;  // 0: tick the box instead
        int32_t current;
        int32_t other;
        int32_t planDefault;
    };
    // Without the box, a choice reaches the current floor only and the plan's default stays -1.
    // With it, the choice reaches both floors and the default. In the third row the box starts
    // off, and ticking it spreads the type the page shows, 0, so each -1 becomes 0.
    const Case cases[] = {
        {"carpeted, current floor only", false, 1, 1, -1, -1},
        {"wooden to all", true, 2, 2, 2, 2},
        {"ticking with nothing selected", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs().m_CloseAllDialogs();
        reset();
        plan.m_apply3dFlooringToAllFloors = c.applyToAll;
        editor->m_RunEvent([&](CurrentCycle& cycle) {
            ui::OpenStyleDialog(cycle.m_GetApp(), std::make_shared<UIDlg3dFlooring>(cycle.m_GetApp()));
        });
        auto* page = TopAs<UIDlg3dFlooring>();
        ASSERT_NE(page, nullptr);
        Build(*page);
        // Floors with no type set are shown as type 0.
        EXPECT_EQ(page->m_SelectedType(), 0);
        if (c.choose != 0) {
            // The pick has to be made before the action runs: ChangeFlooring is given only the
            // page, not a value.
            page->m_flooringSet->m_SetValue(c.choose);
            auto change = std::make_shared<UIDlg3dFlooring::ChangeFlooring>(ui::FindOnDialogStack<UIDlg3dFlooring>(*editor, page));
            editor->m_RunEvent([&](CurrentCycle& cycle) { change->RunAction(cycle); });
        } else {
            auto tick = std::make_shared<UIDlg3dFlooring::ApplyToAllFloors>(ui::FindOnDialogStack<UIDlg3dFlooring>(*editor, page));
            editor->m_RunEvent([&](CurrentCycle& cycle) { tick->RunAction(cycle); });
        }
        EXPECT_EQ(plan.m_GetCurrentFloor()->m_defaultFlooringTypeFor3d, c.current);
        EXPECT_EQ(second->m_defaultFlooringTypeFor3d, c.other);
        EXPECT_EQ(plan.m_defaultFlooringTypeFor3d, c.planDefault);
        ASSERT_TRUE(editor->m_undo && editor->m_undo->m_Count() > 0);
        EXPECT_EQ(editor->m_undo->m_GetEntries().back().m_label, "Change 3D flooring");
        // A flooring change must mark the plan as changed; ClosingUploadsAChangedPlanOnly relies
        // on the same tick for the upload.
        EXPECT_NE(plan.m_firstChangeTick, 0);
    }
    Dialogs().m_CloseAllDialogs();
    EXPECT_FALSE(editor->m_state->m_3dFlooringOpen);
}

TEST_F(ThreeDRenderTest, WhoForAndSendToFollowThe3dCustomerAndTheDownloadIsNamedFromTheAddress)
{
    struct Case {
        int32_t id3d;
        bool forCustomer;
        const char* sendTo;
    };
    // 11 is the customer Zed; 10 the account's own style.
    const Case cases[] = {{11, true, "zed@example.com"}, {kOwnId, false, "last@example.com"}};
    // Expected in the second row: with the account's own style there is no customer address, so
    // the last address used is offered.
    editor->m_settings.m_Set("lastemail", "last@example.com");
    for (const Case& c : cases) {
        Dialogs().m_CloseAllDialogs();
        Images().m_save3D.m_currentCustomerAndStyleId = c.id3d;
        UIDlg3dOptions* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(UIDlg3dOptions::m_IsForCustomer(*editor), c.forCustomer);
        EXPECT_EQ(UIDlg3dOptions::m_GetSendToAddress(*editor), c.sendTo);
        ASSERT_TRUE(dialog->m_planIsForSet);
        EXPECT_EQ(dialog->m_planIsForSet->m_GetValue(), c.forCustomer ? 1 : 0);
    }
    // The default download name: the address without its line breaks.
    Dialogs().m_CloseAllDialogs();
    editor->m_GetData()->m_SetAddress("1 High St\r\n");
    // The finished flag gives the dialog its Download button, and format 1 leads to the .PNG
    // ending expected below.
    Render3dState(Images()).m_renderFinished = true;
    Images().m_save3D.m_format = 1;
    Open();
    Press(ActionOf("Download"));
    ASSERT_EQ(editor->m_saveFileQuestions.size(), 1u);
    EXPECT_EQ(editor->m_saveFileQuestions[0][1], "1 High St.PNG");
}

// ---- downloads -----------------------------------------------------------------------------

class ThreeDDownloadTest : public ThreeDRenderTest {
protected:
    // Download tests start from a finished render, format 1 and a plan of three floors, all set
    // before a dialog is opened.
    ThreeDDownloadTest()
    {
        // The process id keeps test processes that run side by side out of each other's folder.
        folder = ::testing::TempDir() + "tarvex-3d-download-" + std::to_string(::getpid()) + "/";
        // Files left by an earlier process with the same id would otherwise show up in Files.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Render3dState(Images()).m_renderFinished = true;
        Images().m_save3D.m_format = 1;
        CQVRData& plan = *editor->m_GetData();
        while (plan.m_floors.size() < 3)
            plan.m_floors.push_back(std::make_shared<CFloor>(plan));
    }
    ~ThreeDDownloadTest() override { std::filesystem::remove_all(folder); }
    // Presses Download, answers the save dialog with folder + "plan.png"
    // and waits for the chain of downloads.
    UIDlg3dOptions* Download()
    {
        UIDlg3dOptions* dialog = Open();
        // ASSERT_NE can't be used in a function that returns a value, so callers that use the
        // pointer assert on it themselves.
        EXPECT_NE(dialog, nullptr);
        // The answer is queued before the press, because the press brings up the save dialog.
        editor->m_saveFileAnswers.push_back(folder + "plan.png");
        Press(ActionOf("Download"));
        // With one image per floor, a finished download starts the next, so a single wait may not
        // reach the end; five rounds are enough for the three floors.
        for (int i = 0; i < 5; ++i)
            WaitForRequests();
        return dialog;
    }
    std::vector<std::string> Files()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
            EXPECT_GT(std::filesystem::file_size(entry.path()), 0u) << names.back();
        }
        // Directory iteration has no fixed order, so the names are sorted to make comparisons
        // repeatable.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string TopMessage()
    {
        // Gives an empty string when the top dialog is not a message, so the caller's comparison
        // fails instead of following a null pointer.
        auto* message = dynamic_cast<ui::UIDlgCenteredMessage*>(Top());
        return message ? message->m_text : std::string();
    }
    std::string folder;
};

TEST_F(ThreeDDownloadTest, AllFloorsGoIntoOneFile)
{
    Images().m_save3D.m_allFloors = true;
    Download();
    EXPECT_EQ(Files(), std::vector<std::string>{"plan.png"});
    EXPECT_EQ(editor->m_saveFileQuestions.size(), 1u);
    EXPECT_EQ(TopMessage(), "Download succeeded");
}

TEST_F(ThreeDDownloadTest, EachFloorGetsItsImageAfterOneSaveDialog)
{
    Images().m_save3D.m_allFloors = false;
    UIDlg3dOptions* dialog = Download();
    ASSERT_NE(dialog, nullptr);
    const std::vector<std::string> files = Files();
    ASSERT_EQ(files.size(), 3u);
    // rfind from position 0 can match only at the start, so this is a "begins with" test.
    for (const std::string& name : files)
        EXPECT_EQ(name.rfind("plan - ", 0), 0u) << name;
    EXPECT_EQ(editor->m_saveFileQuestions.size(), 1u);
    EXPECT_EQ(editor->m_saveFileQuestions[0][2], "PNG files (*.png)");
    EXPECT_EQ(service.m_State()->m_renderJobs.size(), 3u);
    // The counter returns to 0 after the last floor, so a further download would begin with the
    // first floor again.
    EXPECT_EQ(dialog->m_downloadFloor, 0);
    EXPECT_EQ(TopMessage(), "Download succeeded");
}

TEST_F(ThreeDDownloadTest, AFailureAtTheSecondFloorKeepsTheCounterAndRemovesTheEmptyFile)
{
    Images().m_save3D.m_allFloors = false;
    service.m_State()->m_blobs["render-fixed.png"] = SmallPng();
    // The replies are used in order: the first create names the blob stored above, so the first
    // floor's image arrives, and the second create gets a 500.
    service.m_Script(Host::Render, PathPattern::Exact("/create"),
                               {ScriptedReply::Json(200, {{"BlobName", "render-fixed.png"}}), ScriptedReply::Status(500)});
    UIDlg3dOptions* dialog = Download();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Files().size(), 1u);
    // The counter is zero-based, so 1 is the second floor, the one that failed.
    EXPECT_EQ(dialog->m_downloadFloor, 1);
    EXPECT_EQ(TopMessage(), "Download failed. Please contact support.");
    editor->alerts.clear();
}

TEST(ThreeDDownloadMessages, CountedPerFloorOnlyWithOneImagePerFloor)
{
    tarvex_test::HeadlessOptions options;
    tarvex_test::HeadlessEditor editor(options);
    ASSERT_TRUE(editor.m_OpenFromString(tarvex_test::TwoRoomPlanJsonWithoutMeshes().dump()));
    // The opened plan has one floor; the two added here make the 3 in the expected texts.
    CQVRData& plan = *editor.m_GetData();
    plan.m_floors.push_back(std::make_shared<CFloor>(plan));
    plan.m_floors.push_back(std::make_shared<CFloor>(plan));
    struct Case {
        bool allFloors;
        int32_t floor;
        const char* message;
    };
    // The number shown is the floor index plus one, so index 1 of three floors gives 2/3. With all
    // floors in one image there is nothing to count.
    const Case cases[] = {{true, 0, "Downloading..."}, {false, 0, "Downloading... 1/3"},
                          {false, 1, "Downloading... 2/3"}, {false, 2, "Downloading... 3/3"}};
    for (const Case& c : cases) {
        editor.m_state->m_imageSettings->m_save3D.m_allFloors = c.allFloors;
        EXPECT_EQ(UIDlg3dOptions::DownloadImage::m_Message(editor, c.floor), c.message);
    }
}

// ---- closing ---------------------------------------------------------------------------------

TEST_F(ThreeDRenderTest, ClosingUploadsAChangedPlanOnly)
{
    struct Case {
        const char* name;
        bool changed;
        bool floors;
        bool uploaded;
    };
    const Case cases[] = {{"changed", true, true, true}, {"unchanged", false, true, false},
                          {"no floors", true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The plan is opened anew for each row, because rows change its tick and its floors.
        ASSERT_TRUE(editor->m_OpenFromString(tarvex_test::TwoRoomPlanJsonWithoutMeshes().dump()));
        CQVRData& plan = *editor->m_GetData();
        // A tick other than 0 marks the plan as changed. It is set after opening, so it does not
        // depend on what loading leaves there.
        plan.m_firstChangeTick = c.changed ? 5 : 0;
        if (!c.floors)
            plan.m_floors.clear();
        // Drops what opening the plan and earlier rows sent, so that uploads counts this row only.
        service.m_ClearRecorded();
        Open();
        Press(std::make_shared<UIDlg3dOptions::Close3dOptions>());
        std::size_t uploads = 0;
        for (const auto& request : service.m_Recorded()) {
            if (request.m_request.m_path.find("/ReceivePlan") == std::string::npos)
                continue;
            ++uploads;
            EXPECT_NE(request.m_request.m_body.find("<qvrfile>"), std::string::npos);
        }
        EXPECT_EQ(uploads, c.uploaded ? 1u : 0u);
        // The dialog closes whether or not there was a plan to upload.
        EXPECT_EQ(TopAs<UIDlg3dOptions>(), nullptr);
        Dialogs().m_CloseAllDialogs();
    }
}

// ---- the 3D style page -----------------------------------------------------------------------

TEST_F(ThreeDRenderTest, StylePageWorksOnThe3dImages)
{
    // 0 means that no 3D style has been chosen yet, which is when the page takes over the 2D id.
    Images().m_save3D.m_currentCustomerAndStyleId = 0;
    Images().m_save2D.m_currentCustomerAndStyleId = 12;
    Store().m_save3D = {{"Format", "PNG"}};
    editor->m_RunEvent([&](CurrentCycle& cycle) {
        ui::OpenStyleDialog(cycle.m_GetApp(), ui::UIDlg3dStyle::m_Make(cycle.m_GetApp()));
    });
    auto* page = TopAs<ui::UIDlg3dStyle>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_GetName(), "UIDlg3dStyle");
    // The 3D images start from the 2D style.
    EXPECT_EQ(Images().m_save3D.m_currentCustomerAndStyleId, 12);
    EXPECT_EQ(page->m_GetDropDownText(), "Blue");
    Pick("Red");
    ASSERT_EQ(Store().m_bodies["SetCustomerOrStyleFor3d"].size(), 1u);
    EXPECT_EQ(Store().m_bodies["SetCustomerOrStyleFor3d"][0]["customerId"], 13);
    // A 3D choice must leave the 2D side alone: the plan route is not called and the 2D id stays
    // 12.
    EXPECT_TRUE(CustomerBodies("SetCustomerOrStyleForPlan").empty());
    EXPECT_EQ(Images().m_save3D.m_currentCustomerAndStyleId, 13);
    EXPECT_EQ(Images().m_save3D.m_format, 1);
    EXPECT_EQ(Images().m_save2D.m_currentCustomerAndStyleId, 12);
    EXPECT_EQ(Images().m_setRequestId3d, 79u);
    // A refused choice puts the previous id back.
    Store().m_refusal = "No";
    // Blue is id 12 and is refused, so the id must end at 13, from the accepted pick of Red.
    Pick("Blue");
    EXPECT_EQ(Images().m_save3D.m_currentCustomerAndStyleId, 13);
    editor->alerts.clear();
}

} // namespace three_d_render_test
