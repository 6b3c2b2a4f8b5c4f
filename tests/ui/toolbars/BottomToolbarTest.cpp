// The bottom toolbar: its columns at several view widths, each button's
// enabled state across the editor's modes, the energy view switch and its
// picture, undo, and the cancel, save and finish roads against recording
// services.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/UndoData.h"
#include "model/CFloor.h"
#include "model/json/PlanJson.h"
#include "strings/Strings.h"
#include "tests/support/FakeMeshService.h"
#include "tests/ui/toolbars/BottomToolbarFixture.h"
#include "ui/CUIGroupDialogs.h"
#include "editor/PartnerServices.h"
#include "ui/toolbars/BottomToolbarServices.h"
#include "ui/toolbars/Toolbars.h"
#include "ui/toolbars/UILinks.h"
#include "model/CNamedArea.h"
#include "ui/CppUIWidgets.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::ui;

using BottomToolbarTest = tarvex_test::BottomToolbarFixture;

// The centre of each fixed column, from the left edge, for a share f of the
// width left to each of the eight flexible columns.
struct BottomColumn {
    // Picture by which the fixture finds the column's button.
    const char* image;
    // Centre in pixels when the flexible columns have no width. Undo, for instance, lies at 90 for
    // the cancel column, 1 for a separator and half of 40: 111.
    int32_t centreWithoutShare;
    // Number of flexible columns to the left of this one; each moves the centre right by one
    // share.
    int32_t shares;
};

TEST_F(BottomToolbarTest, FixedColumnsKeepTheirWidthsAndFlexibleOnesShareTheRest)
{
    // 90 + 4 x 40 + 3 x 40 + 26 + 26 + 36 + 26 + 90 + five separators.
    constexpr int32_t fixedWidth = 579;
    const std::vector<BottomColumn> columns = {
        {"button_cancel.png", 45, 0},     {"bt_undo.png", 111, 1},       {"help.png", 231, 1},
        {"rotate_clockwise.png", 272, 3}, {"flip_vertical.png", 352, 3}, {"switch_to_epc_view.png", 386, 5},
        {"bt_floordown.png", 413, 7},     {"bt_floorup.png", 475, 7},    {"button_finish.png", 534, 8},
    };
    // 1024 leaves 445 pixels, a share of 55; 800 leaves 221, a share of 27; 587 leaves 8, a share
    // of exactly 1. 300 is narrower than the fixed columns, so the share is 0 and the columns keep
    // their widths past the right edge of the view.
    for (const int32_t width : {1024, 800, 587, 300}) {
        editor.m_clientRect = CMRect(0, 0, width, 768);
        Lay();
        // The division drops the remainder: at 1024 the eight shares take 440 of the 445 pixels.
        // The finish button's centre is then expected at 534 + 8 x 55 = 974.
        const int32_t share = width > fixedWidth ? (width - fixedWidth) / 8 : 0;
        for (const BottomColumn& column : columns) {
            const CMRect rect = RectOf(column.image);
            const int32_t centre = (rect.m_left + rect.m_right) / 2;
            EXPECT_NEAR(centre, column.centreWithoutShare + column.shares * share, 1)
                << column.image << " at width " << width;
        }
        // The whole width, 44 pixels high against the bottom edge.
        const CMRect strip = Bottom()->m_GetRect();
        // The strip follows the view even at 300, where its columns need more room than that.
        EXPECT_EQ(strip.m_right - strip.m_left, width);
        EXPECT_EQ(strip.m_bottom - strip.m_top, s_bottomToolbarHeight);
        EXPECT_EQ(strip.m_bottom, 768);
    }
    EXPECT_EQ(editor.m_GetBottomToolbarRect(), Bottom()->m_GetRect());
}

TEST_F(BottomToolbarTest, EachButtonIsEnabledByItsOwnRule)
{
    // Apart from the plain plan, each case switches on one mode, so a button that goes off can be
    // put down to that mode.
    struct Mode {
        const char* name;
        bool flooring3d;
        bool roomCreator;
        bool quickDraw;
        bool energyView;
        bool partnerCall;
        bool emptyFloor;
    };
    // cancel, undo, save, address, help, rotate, switch, floor up, finish
    struct Expected {
        // The rotate value covers the rotate button and both flip buttons. There is no value for
        // floor down, which is derived from floor up in the loop.
        bool cancel, undo, save, address, help, rotate, energySwitch, floorUp, finish;
    };
    // The current floor is the lower of two: down has no floor to go to.
    const std::vector<std::pair<Mode, Expected>> cases = {
        {{"plan", false, false, false, false, false, false}, {true, true, true, true, true, true, true, true, true}},
        {{"3D flooring", true, false, false, false, false, false},
         {false, false, false, false, true, false, false, true, false}},
        {{"room creator", false, true, false, false, false, false},
         {true, true, false, true, true, false, false, false, false}},
        {{"QuickDraw", false, false, true, false, false, false},
         {true, false, false, true, true, false, false, false, false}},
        {{"energy view", false, false, false, true, false, false},
         {true, true, true, true, true, false, true, true, true}},
        {{"partner call", false, false, false, false, true, false},
         {true, true, true, false, true, true, true, true, true}},
        {{"empty floor", false, false, false, false, false, true},
         {true, true, false, true, true, true, true, false, false}},
    };
    // Two snapshots: one undo step.
    Undo::m_SaveUndo(editor.m_undo, editor, "Open");
    Undo::m_SaveUndo(editor.m_undo, editor, "Edit");
    const std::shared_ptr<CFloor> full = fixture.plan->m_GetCurrentFloor();
    const std::shared_ptr<CFloor> empty = CFloor::m_Create(*fixture.plan);
    // Appended above the full floor, so the full floor is the lowest and the empty one the
    // highest.
    fixture.plan->m_floors.push_back(empty);
    for (const auto& [mode, expected] : cases) {
        // Every mode is written again in each round, the false ones too, so nothing carries over
        // from the case before. No new layout is needed, because the enabled state is read from
        // the editor when asked.
        editor.m_state->m_3dFlooringOpen = mode.flooring3d;
        roomTools->roomCreator = mode.roomCreator;
        roomTools->quickDraw = mode.quickDraw;
        editor.m_energyView = mode.energyView;
        if (mode.partnerCall)
            editor.m_integrationCall = std::make_unique<tarvex_test::BottomPartnerCall>();
        else
            editor.m_integrationCall.reset();
        fixture.plan->m_currentFloor = mode.emptyFloor ? empty : full;
        SCOPED_TRACE(mode.name);
        EXPECT_EQ(Enabled("button_cancel.png"), expected.cancel);
        EXPECT_EQ(Enabled("bt_undo.png"), expected.undo);
        EXPECT_EQ(Enabled("bt_save.png"), expected.save);
        EXPECT_EQ(Enabled("button_address.png"), expected.address);
        EXPECT_EQ(Enabled("help.png"), expected.help);
        EXPECT_EQ(Enabled("rotate_clockwise.png"), expected.rotate);
        EXPECT_EQ(Enabled("flip_horizontal.png"), expected.rotate);
        EXPECT_EQ(Enabled("flip_vertical.png"), expected.rotate);
        EXPECT_EQ(Enabled("bt_floorup.png"), expected.floorUp);
        // Below the lowest floor the arrow can still offer a new floor, so it follows the up
        // arrow. In 3D flooring no floor is made, and with none below the arrow is off.
        EXPECT_EQ(Enabled("bt_floordown.png"), expected.floorUp && !mode.flooring3d);
        EXPECT_EQ(Enabled("button_finish.png"), expected.finish);
        // The switch is reached through its member, since its picture changes with the view and is
        // no fixed key to find it by.
        EXPECT_EQ(Bottom()->m_epcSwitch->m_IsEnabled(editor), expected.energySwitch);
    }
}

TEST_F(BottomToolbarTest, UndoWhileTheRoomCreatorRunsTakesBackItsLastCornerEvenWithoutSnapshots)
{
    // Without undo data, a button that is on can owe that only to the running room creator.
    editor.m_undo.reset();
    roomTools->roomCreator = true;
    EXPECT_TRUE(Enabled("bt_undo.png"));
    Run("bt_undo.png");
    EXPECT_EQ(roomTools->cornersTakenBack, 1);
    roomTools->roomCreator = false;
    // With the room creator closed, the button depends on the snapshots again, and there are none.
    EXPECT_FALSE(Enabled("bt_undo.png"));
}

TEST_F(BottomToolbarTest, UndoStepsBackOneSnapshot)
{
    Undo::m_SaveUndo(editor.m_undo, editor, "Open");
    // Changed between the two snapshots, so "Open" holds the corner at (0, 0) and "Move" holds it
    // at (-500, -500).
    room->m_walls.front()->m_start = CMPoint(-500, -500);
    Undo::m_SaveUndo(editor.m_undo, editor, "Move");
    Run("bt_undo.png");
    // The rooms are taken from the editor's plan after the undo; the fixture's room was fetched
    // before it and may not belong to the restored plan.
    ASSERT_TRUE(editor.m_GetData()->m_GetCurrentFloor());
    const auto& rooms = editor.m_GetData()->m_GetCurrentFloor()->m_rooms;
    ASSERT_EQ(rooms.size(), 1U);
    EXPECT_EQ(rooms.front()->m_walls.front()->m_start, CMPoint(0, 0));
    // The "Move" snapshot is used up and "Open" remains, with no earlier state to go back to.
    EXPECT_EQ(editor.m_undo->m_Count(), 1U);
}

TEST_F(BottomToolbarTest, TheEnergySwitchTurnsTheViewOnAndOffAndItsPictureFollowsAtTheNextRefresh)
{
    EXPECT_FALSE(editor.m_IsEnergyViewOn());
    Run("switch_to_epc_view.png");
    EXPECT_TRUE(editor.m_IsEnergyViewOn());
    // Not at the click: at the next build with the refresh flag.
    Lay(0);
    // The view is on, but the old picture is still shown, and Run finds buttons by picture. A test
    // that presses the switch again has to lay the toolbar out with the refresh flag first.
    EXPECT_TRUE(Bottom()->m_epcSwitch->m_image->m_shownImageName == "switch_to_epc_view.png");
    Lay(1);
    EXPECT_EQ(Bottom()->m_epcSwitch->m_image->m_shownImageName, "switch_to_std_view.png");
    // Rotate and flip are off in the energy view, also on hover.
    EXPECT_FALSE(Enabled("rotate_clockwise.png"));
    // Pressed under its new picture name, which exists only since the refresh above.
    Run("switch_to_std_view.png");
    EXPECT_FALSE(editor.m_IsEnergyViewOn());
    // A rebuild (a new view size) takes the picture from the flag too.
    editor.m_clientRect = CMRect(0, 0, 900, 700);
    Lay(0);
    EXPECT_EQ(Bottom()->m_epcSwitch->m_image->m_shownImageName, "switch_to_epc_view.png");
}

TEST_F(BottomToolbarTest, SwitchingTheEnergyViewOnDropsHeatLossMeshesAndSplits)
{
    // An empty mesh will do, as the test asks only whether the floor still holds one.
    fixture.floor->m_heatLossMesh = tarvex_test::FakeMeshService::emptyMesh();
    editor.m_RunEvent([&](CurrentCycle&) { editor.m_SetEnergyView(true); });
    EXPECT_TRUE(editor.m_IsEnergyViewOn());
    // The mesh is gone as soon as the view is on; switching it off again is not what drops it.
    EXPECT_FALSE(fixture.floor->m_heatLossMesh);
    editor.m_RunEvent([&](CurrentCycle&) { editor.m_SetEnergyView(false); });
    EXPECT_FALSE(editor.m_IsEnergyViewOn());
}

TEST_F(BottomToolbarTest, HelpOpensTheConfiguredSiteOrNothing)
{
    // No site address configured: nothing is opened, the log says so once.
    Run("help.png");
    Run("help.png");
    EXPECT_TRUE(editor.m_openedUrls.empty());
    int logged = 0;
    // The one-element list gives the returned log text a name for the loop. Occurrences are
    // counted, not merely looked for, so a message logged at each of the two clicks would give 2
    // and fail.
    for (const std::string& line : {editor.m_GetLogText()})
        for (std::size_t at = line.find("no help page address"); at != std::string::npos;
             at = line.find("no help page address", at + 1))
            ++logged;
    EXPECT_EQ(logged, 1);
}

// ---- cancel -------------------------------------------------------------------------------------------

TEST_F(BottomToolbarTest, CancelAsksOnlyAboutAChangedPlanWithTheQuestionOfItsSavedState)
{
    struct Case {
        const char* name;
        bool changed;
        int32_t planId;
        // Empty when no question is expected; the loop takes its branch from this.
        std::string question;
    };
    const Strings& strings = editor.m_GetStringsTable();
    const std::vector<Case> cases = {
        {"unchanged", false, 0, ""},
        {"never saved", true, 0, strings.m_CompletelyAbandonPlanPlanHas()},
        {"saved before", true, 42, strings.m_AbandonChanges()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A first-change tick of 0 marks the plan as unchanged, any other value as changed.
        fixture.plan->m_firstChangeTick = c.changed ? 1 : 0;
        // A plan id of 0 means the plan has not been saved yet, which selects the stronger
        // question; with an id such as 42 only the changes are at stake.
        editor.m_state->m_currentPlanId = c.planId;
        // A new follow-up for each case, so that its run count starts at 0.
        auto followUp = std::make_shared<tarvex_test::TestAction>();
        auto cancel = std::make_shared<UIBottomToolbarCpp::ConfirmAndCancelPlan>(editor, followUp);
        editor.m_RunEvent([&](CurrentCycle& cycle) { cancel->RunAction(cycle); });
        if (c.question.empty()) {
            // The source text shows that the follow-up was reached by the road for unchanged
            // plans, and the count below that it ran once.
            EXPECT_EQ(followUp->m_source, "UIBottomToolbarCpp::CancelPlan::RunAction-data-not-dirty");
            editor.m_RunScheduledPasses();
            EXPECT_EQ(followUp->runs, 1);
            continue;
        }
        editor.m_RunScheduledPasses();
        ASSERT_TRUE(editor.m_ShownAlert());
        EXPECT_EQ(editor.m_ShownAlert()->m_text, c.question);
        // "No" leaves the plan open.
        editor.m_AnswerAlert(false);
        // The follow-up is what would close the plan, so it must not have run after a "No".
        EXPECT_EQ(followUp->runs, 0);
        EXPECT_TRUE(editor.m_IsPlanOpen());
    }
}

class PartnerCancel : public Tarvex::editor::PartnerServices {
public:
    // Hands out the same action at each call, so the test can count its runs afterwards.
    std::shared_ptr<CAction> m_MakePartnerCancel(CQVRBaseApp_Edit& /*editor*/) override { return ending; }
    std::shared_ptr<tarvex_test::TestAction> ending = std::make_shared<tarvex_test::TestAction>();
};

TEST_F(BottomToolbarTest, CancelDuringAPartnerCallEndsTheCall)
{
    auto services = std::make_shared<PartnerCancel>();
    editor.m_SetPartnerServices(services);
    editor.m_integrationCall = std::make_unique<tarvex_test::BottomPartnerCall>();
    Run("button_cancel.png");
    EXPECT_EQ(services->ending->runs, 1);
    // The plan has no changes and would simply close, as in the next test; during the call the
    // partner's ending runs in place of that.
    EXPECT_TRUE(editor.m_IsPlanOpen());
}

TEST_F(BottomToolbarTest, CancelOfAnUnchangedPlanClosesItForTheStartScreen)
{
    // The fixture's plan has no recorded change, so no question comes between the click and the
    // closing.
    Run("button_cancel.png");
    EXPECT_FALSE(editor.m_IsPlanOpen());
}

// ---- save and finish ------------------------------------------------------------------------------------

// Records every call of the save road.
class RecordingSaveServices : public BottomToolbarServices {
public:
    // The follow-up is kept and not run, so a save that needs an address stops here and nothing
    // further is recorded.
    void m_OpenAddressDialog(CQVRBaseApp_Edit& /*editor*/, std::shared_ptr<CAction> followUp) override
    {
        calls.push_back("address");
        addressFollowUp = std::move(followUp);
    }
    // E-mail and source go into the recorded text, which lets a test check both with one
    // comparison. The action for closing without a log-in is kept for the test to run itself.
    void m_OpenLogInDialog(CQVRBaseApp_Edit& /*editor*/, const std::string& email,
                           std::shared_ptr<CAction> /*followUp*/, const std::string& source,
                           std::shared_ptr<CAction> withoutLogIn) override
    {
        calls.push_back("log-in " + email + " " + source);
        logInClosed = std::move(withoutLogIn);
    }
    // The name is recorded when the action runs, not when it is made, so an entry proves that the
    // offline road was really taken.
    std::shared_ptr<CAction> m_MakeSaveAndContinueOffline() override { return Recorder("save offline"); }
    std::shared_ptr<CAction> m_MakeSaveAndFinishOffline() override { return Recorder("finish offline"); }
    // Answers within the same cycle: with probeAnswers200 set the online action runs, otherwise
    // the offline one. The entry "probe" comes before whatever that action records.
    void m_TryToConnect(CurrentCycle& cycle, std::shared_ptr<CAction> online, std::shared_ptr<CAction> offline) override
    {
        calls.push_back("probe");
        // A reply of status 200 ends the offline work before the online run.
        if (probeAnswers200)
            cycle.m_GetApp().m_workOffline = false;
        (probeAnswers200 ? online : offline)->m_Run(cycle, cycle.m_GetApp());
    }
    // The two look-ups return different names, so the backup entry that follows shows which of
    // them supplied the path.
    std::string m_FindOfflineFileForGuid(const std::string& /*folder*/, const std::string& guid) override
    {
        calls.push_back("find guid " + guid);
        return "by-guid";
    }
    std::string m_FindOfflineFileForPlanId(const std::string& /*folder*/, int32_t planId) override
    {
        calls.push_back("find plan " + std::to_string(planId));
        return "by-plan";
    }
    void m_MoveOfflineFileToBackup(const std::string& path) override { calls.push_back("backup " + path); }
    // Records the upload and reports no result, so a test sees the plan as it stands while the
    // answer is still outstanding.
    void m_AttemptSave(CurrentCycle& /*cycle*/, const std::string& planText, int32_t fennlockId, bool finish,
                       const std::string& label) override
    {
        calls.push_back(std::string(finish ? "upload finish " : "upload save ") + std::to_string(fennlockId) + " "
                        + label);
        texts.push_back(planText);
    }

    // The action holds a plain pointer to this object, so the services have to exist for as long
    // as the action may run.
    std::shared_ptr<CAction> Recorder(const std::string& name)
    {
        return std::make_shared<CAction>([this, name] { calls.push_back(name); });
    }

    // The calls in the order they were made; the tests compare the whole list, so a missing, extra
    // or misplaced step fails.
    std::vector<std::string> calls;
    // The uploaded plan texts. Save() does not clear them, so they add up over a test.
    std::vector<std::string> texts;
    std::shared_ptr<CAction> addressFollowUp;
    // What closing the log-in dialog without a log-in runs.
    std::shared_ptr<CAction> logInClosed;
    bool probeAnswers200 = false;
    // Read by the partner services below, which keep no state of their own.
    bool logInPending = false;
    bool intercepts = false;
};

// The partner steps of the save road (the editor's partner role), recorded
// with the rest.
class RecordingPartnerServices : public Tarvex::editor::PartnerServices {
public:
    // Holds a reference, so that partner steps land in the same list as the save steps and their
    // order can be checked. The road has to outlive the calls made through it.
    explicit RecordingPartnerServices(RecordingSaveServices& road) : m_road(road) { }
    bool m_IsPartnerLogInPending(CQVRBaseApp_Edit& /*editor*/) override { return m_road.logInPending; }
    int32_t m_GetPartnerCallingScheme(CQVRBaseApp_Edit& /*editor*/) override { return 2; }
    // True means that the partner has taken the finish over and the usual steps are skipped; false
    // lets them go on.
    bool m_InterceptSaveAndFinish(CurrentCycle& /*cycle*/) override
    {
        m_road.calls.push_back("intercept");
        return m_road.intercepts;
    }
    void m_SaveAndFinishForExternalApp(const std::string& /*planText*/, CurrentCycle& /*cycle*/) override
    {
        m_road.calls.push_back("to partner");
    }

    RecordingSaveServices& m_road;
};

class SaveRoadTest : public tarvex_test::BottomToolbarFixture {
public:
    // Sets up a plan and a user that pass the checks of the save road: a valid address, an e-mail
    // and an account id. Each test then spoils only what it is about.
    SaveRoadTest()
    {
        services = std::make_shared<RecordingSaveServices>();
        // The base constructor has already made the toolbars, so the recording services take the
        // place of those set up with them.
        toolbars->m_SetBottomToolbarServices(services);
        editor.m_SetPartnerServices(std::make_shared<RecordingPartnerServices>(*services));
        editor.m_settingsRead = true;
        fixture.plan->m_address = "12 High Street";
        fixture.plan->m_postCode = "AB1 2CD";
        fixture.plan->m_planGUID = "guid-1";
        editor.m_email = "surveyor@example.com";
        editor.m_state->m_accountId = 7;
    }
    std::vector<std::string> Save(const std::string& image)
    {
        // Cleared first, so that the returned list covers this one click.
        services->calls.clear();
        Run(image);
        return services->calls;
    }
    std::shared_ptr<RecordingSaveServices> services;
};

using Calls = std::vector<std::string>;

TEST_F(SaveRoadTest, AnAddressThatFailsItsTestOpensTheAddressDialogFirst)
{
    struct Case {
        const char* address;
        const char* postcode;
        const char* country;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"12 High Street", "AB1 2CD", "GB", true},
        {"12", "AB1 2CD", "GB", false},
        {"12 High Street", "NOT A CODE", "GB", false},
        // Without a recognised country only the address line counts.
        {"12 High Street", "NOT A CODE", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " / " + c.postcode + " / " + c.country);
        fixture.plan->m_address = c.address;
        fixture.plan->m_postCode = c.postcode;
        editor.m_settings.m_Set("CountryCode", c.country);
        for (const char* image : {"bt_save.png", "button_finish.png"}) {
            const Calls calls = Save(image);
            // Needed before front(), which must not be called on an empty list.
            ASSERT_FALSE(calls.empty());
            // Both sides are truth values: the address dialog comes first exactly when the address
            // fails. A passing address has to show some other first call.
            EXPECT_EQ(calls.front() == "address", !c.passes) << image;
        }
    }
}

TEST_F(SaveRoadTest, SaveUploadsThePlanTextWithTheTakenFennlockIdAndThePlanKeepsIt)
{
    fixture.plan->m_fennlockOriginalID = 31;
    // The id 31 appears in the upload entry. Where a test sets none, as in the finish tests below,
    // the entry shows 0.
    EXPECT_EQ(Save("bt_save.png"), (Calls{"upload save 31 UIBottomToolbarCpp::SaveAndContinue"}));
    ASSERT_EQ(services->texts.size(), 1U);
    EXPECT_FALSE(services->texts.front().empty());
    // Cleared only by the upload's success result.
    EXPECT_EQ(fixture.plan->m_fennlockOriginalID, 31);
    EXPECT_TRUE(editor.m_state->m_autoSaveEnabled);
}

TEST_F(SaveRoadTest, APlanThatCannotBeWrittenWholeIsNeitherSavedNorFinished)
{
    // A plan left out of the container: uploading the summary alone would
    // report a save that lost the plan. One message says why, once.
    struct Case {
        // Each case fails in its own way: an item that cannot be written, or a reference one
        // character longer than the size limit for plan text, which alone makes the text too long.
        const char* name;
        bool failWrite;
        std::size_t referenceBytes;
        std::string message; // its start
    };
    const std::vector<Case> cases = {
        {"an item whose writer fails", true, 0, "Tarvex couldn't prepare your plan for uploading."},
        {"a plan too large to open again", false, Tarvex::plan_json::Limits::s_textBytes + 1,
         "Tarvex couldn't save your plan.\r\n\r\nThe plan would be "},
    };
    const std::shared_ptr<tarvex_test::FakeRoomItem> item = fixture.addItem(*room, 1, 0);
    fixture.plan->m_fennlockOriginalID = 31;
    for (const Case& c : cases) {
        item->failWrite = c.failWrite;
        // In the first case the count is 0 and the reference is empty, so the size cannot be the
        // cause there.
        fixture.plan->m_theirReference.assign(c.referenceBytes, 'r');
        for (const char* image : {"bt_save.png", "button_finish.png"}) {
            SCOPED_TRACE(std::string(c.name) + " " + image);
            const Calls calls = Save(image);
            // rfind from position 0 tests for a prefix, and "upload" covers both "upload save" and
            // "upload finish". Other entries are allowed.
            for (const std::string& call : calls)
                EXPECT_EQ(call.rfind("upload", 0), std::string::npos) << call;
            // Since the texts are not cleared between clicks, this covers the earlier rounds as
            // well.
            EXPECT_TRUE(services->texts.empty());
            EXPECT_EQ(fixture.plan->m_fennlockOriginalID, 31);
            EXPECT_TRUE(editor.m_state->m_autoSaveEnabled);
            editor.m_RunScheduledPasses();
            ASSERT_NE(editor.m_ShownAlert(), nullptr);
            // Again a prefix test, because the message about the size goes on after the part given
            // in the table.
            EXPECT_EQ(editor.m_ShownAlert()->m_text.rfind(c.message, 0), 0u) << editor.m_ShownAlert()->m_text;
            // Closes the message. If a second one were waiting, it would show up in the next
            // check, and an open one would spoil the next round.
            editor.m_AnswerAlert();
            // The text after << is evaluated only if the check fails, and then the pointer is not
            // null.
            EXPECT_EQ(editor.m_ShownAlert(), nullptr) << editor.m_ShownAlert()->m_text;
        }
    }
}

TEST_F(SaveRoadTest, SaveTakesALoggedOutUserToTheLogInWithTheLastEmail)
{
    // The log-in is offered this stored address, because the editor's own e-mail is cleared on the
    // next line.
    editor.m_settings.m_Set("lastemail", "last@example.com");
    editor.m_email.clear();
    EXPECT_EQ(Save("bt_save.png"), (Calls{"log-in last@example.com SaveAndContinue"}));
    // Closed without a log-in, the dialog keeps the plan offline.
    ASSERT_NE(services->logInClosed, nullptr);
    services->calls.clear();
    // Does by hand what closing the dialog would do; the recording services open no real dialog.
    editor.m_RunEvent([&](CurrentCycle& cycle) { services->logInClosed->m_Run(cycle, cycle.m_GetApp()); });
    EXPECT_EQ(services->calls, (Calls{"save offline"}));
    // A user id of 0 counts as logged out for a save too.
    editor.m_email = "surveyor@example.com";
    // The e-mail is back, so the id of 0 alone sends the save to the log-in.
    editor.m_state->m_accountId = 0;
    EXPECT_EQ(Save("bt_save.png"), (Calls{"log-in last@example.com SaveAndContinue"}));
}

TEST_F(SaveRoadTest, FinishMovesTheOfflineCopyByGuidOrByPlanIdNeverBoth)
{
    // Without a plan id the copy is looked up by GUID, with an id such as 88 by that id. In both
    // cases the copy is moved before the upload starts.
    editor.m_state->m_currentPlanId = 0;
    EXPECT_EQ(Save("button_finish.png"),
              (Calls{"find guid guid-1", "backup by-guid", "upload finish 0 UIBottomToolbarCpp::SaveAndFinish"}));
    editor.m_state->m_currentPlanId = 88;
    EXPECT_EQ(Save("button_finish.png"),
              (Calls{"find plan 88", "backup by-plan", "upload finish 0 UIBottomToolbarCpp::SaveAndFinish"}));
}

TEST_F(SaveRoadTest, OfflineWorkGoesToTheOfflineStoreAndFinishProbesOnlyAfterAFailedConnection)
{
    // With both flags set, save and finish go straight to the offline store and no connection is
    // tried.
    editor.m_workOffline = true;
    editor.m_state->m_offline = true;
    EXPECT_EQ(Save("bt_save.png"), (Calls{"save offline"}));
    EXPECT_EQ(Save("button_finish.png"), (Calls{"finish offline"}));
    // Still working offline, but with this flag off: finish tries the connection first and falls
    // back to the offline store when the probe gets no 200.
    editor.m_state->m_offline = false;
    EXPECT_EQ(Save("button_finish.png"), (Calls{"probe", "finish offline"}));
    // The probe now succeeds and clears m_workOffline, so the finish that follows takes the full
    // online road: look-up, backup, upload.
    services->probeAnswers200 = true;
    EXPECT_EQ(
        Save("button_finish.png"),
        (Calls{"probe", "find guid guid-1", "backup by-guid", "upload finish 0 UIBottomToolbarCpp::SaveAndFinish"}));
    EXPECT_FALSE(editor.m_workOffline);
}

TEST_F(SaveRoadTest, LogInOfFinishRefreshesTheAccountWhenAUserIsKnown)
{
    editor.m_email.clear();
    editor.m_settings.m_Set("lastemail", "last@example.com");
    editor.m_state->m_accountId = 0;
    const Calls loggedOut = Save("button_finish.png");
    ASSERT_FALSE(loggedOut.empty());
    // Only the last entry is checked, because the look-up and the backup may be recorded before
    // the log-in.
    EXPECT_EQ(loggedOut.back(), "log-in last@example.com SaveAndFinish");
    // Closed without a log-in, the dialog finishes offline.
    ASSERT_NE(services->logInClosed, nullptr);
    services->calls.clear();
    editor.m_RunEvent([&](CurrentCycle& cycle) { services->logInClosed->m_Run(cycle, cycle.m_GetApp()); });
    EXPECT_EQ(services->calls, (Calls{"finish offline"}));
    // A known user: the account is fetched again and the finish tried once
    // more; an account still without an e-mail then gets the log-in (never
    // a second fetch, which would go round for ever).
    editor.m_state->m_accountId = 7;
    editor.m_state->m_notLoggedInId = 99;
    // The look-up and the backup appear twice because the whole finish runs twice, once before and
    // once after the account is fetched. The e-mail is still empty the second time, so the log-in
    // ends it.
    EXPECT_EQ(Save("button_finish.png"),
              (Calls{"find guid guid-1", "backup by-guid", "find guid guid-1", "backup by-guid",
                     "log-in last@example.com SaveAndFinish"}));
}

TEST_F(SaveRoadTest, APartnerSchemeMayTakeTheFinishOverAndAPendingLogInRefusesTheSave)
{
    editor.m_integrationCall = std::make_unique<tarvex_test::BottomPartnerCall>();
    services->intercepts = true;
    // The partner takes the finish over before the offline copy is looked up, so that copy stays
    // where it is.
    EXPECT_EQ(Save("button_finish.png"), (Calls{"intercept"}));
    services->intercepts = false;
    // Not taken over, the finish goes through look-up and backup as usual, but the plan goes to
    // the partner and there is no upload.
    EXPECT_EQ(Save("button_finish.png"), (Calls{"intercept", "find guid guid-1", "backup by-guid", "to partner"}));
    services->logInPending = true;
    // While the partner's log-in is pending, a save leaves no entry at all: no dialog, no offline
    // copy and no upload.
    EXPECT_EQ(Save("bt_save.png"), Calls{});
}

} // namespace

// ---- the bottom-right links ----------------------------------------------------------------------------

namespace {

class BottomRightLinksTest : public tarvex_test::BottomToolbarFixture {
public:
    // Makes and lays out a new panel at each call, with the refresh flag set, so its texts reflect
    // the state at that moment. The result is null if the role returns another kind of panel,
    // which callers check.
    std::shared_ptr<UIBottomRightLinks> Make()
    {
        auto panel = std::dynamic_pointer_cast<UIBottomRightLinks>(
            toolbars->m_MakeLinksPanel(editor, "UIBottomRightLinks", 100, 44, 2, 5));
        if (panel) {
            tarvex_test::BottomToolbarFixture::PrepareToDrawStub prepare;
            panel->m_BuildUI(editor, prepare, editor.m_clientRect, nullptr, 0, 1, 0, 96);
        }
        return panel;
    }
    // The texts of the panel, in order.
    static std::vector<std::string> Texts(const UIBottomRightLinks& panel)
    {
        std::vector<std::string> texts;
        for (const auto& placed : tarvex_test::WidgetsOf<CppUIText2>(panel))
            texts.push_back(placed.widget->m_text);
        return texts;
    }
};

TEST_F(BottomRightLinksTest, TheCurrentRoomsNameWithItsDescriptionAndEpcLinks)
{
    ASSERT_FALSE(room->m_namedAreas.empty());
    const std::shared_ptr<CNamedArea> area = room->m_namedAreas.front();
    const Strings& strings = editor.m_GetStringsTable();
    ASSERT_TRUE(area->m_titleItem);
    // The name is the title's, as naming the room sets it; the text the area
    // was made with is not what the room is called.
    area->m_titleText = "";
    // The texts depend on three things. The default area type hides the title and the description
    // link, the energy view hides the description link, and an empty or default title is shown as
    // unnamed but keeps that link.
    struct Case {
        const char* name;
        int32_t type;
        const char* title;
        bool energyView;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"unnamed", CNamedArea::s_areaDefault, "Kitchen", false, {strings.m_Unnamed() + ":", strings.m_EPCSettings()}},
        {"named", 3, "Kitchen", false, {"Kitchen:", strings.m_Description(), strings.m_EPCSettings()}},
        {"energy view", 3, "Kitchen", true, {"Kitchen:", strings.m_EPCSettings()}},
        {"a typed name", 6, "Study", false, {"Study:", strings.m_Description(), strings.m_EPCSettings()}},
        {"a default title text", 3, "(New_Room)", false,
         {strings.m_Unnamed() + ":", strings.m_Description(), strings.m_EPCSettings()}},
        {"no title text", 3, "", false, {strings.m_Unnamed() + ":", strings.m_Description(), strings.m_EPCSettings()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Type, title and view are set before Make(), which reads them while building the panel.
        area->m_areaType = c.type;
        area->m_titleItem->m_description = c.title;
        editor.m_energyView = c.energyView;
        const auto panel = Make();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->m_GetLinksKind(), 3);
        EXPECT_EQ(Texts(*panel), c.texts);
        // Laid out above the bottom toolbar at the right.
        EXPECT_EQ(panel->m_GetRect().m_right, editor.m_clientRect.m_right);
        EXPECT_LE(panel->m_GetRect().m_bottom, Bottom()->m_GetRect().m_top);
    }
}

TEST_F(BottomRightLinksTest, TheEpcSettingsLinkOpensItsMenuAboveIt)
{
    const auto panel = Make();
    ASSERT_TRUE(panel);
    std::shared_ptr<CAction> open;
    // The loop keeps the action of the last link, which is the EPC settings link, as the expected
    // texts in the test above show.
    for (const auto& placed : tarvex_test::WidgetsOf<CppUIHyperlink2>(*panel))
        open = placed.widget->m_action;
    ASSERT_TRUE(open);
    RunAction(open);
    // RunAction has also carried out the scheduled passes, so the menu must be open by now.
    EXPECT_TRUE(editor.m_itemMenu);
}

} // namespace
