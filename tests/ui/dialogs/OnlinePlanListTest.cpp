// The online plan list against the stand-in service over HTTP (manual
// clock): the first batch and its request forms, paging with the search
// kept, the search delay, replies and delayed searches after the list has
// gone, the rows' labels and colours, the Fennlock link; opening a listed
// plan (the report without the token, the copy-or-use question of a
// 2025-scheme partner call, a master account's token, the download opening
// the finished-plan dialog).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "api/cloud/UIEditThisPlan.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp.h"
#include "editor/CurrentCycle.h"
#include "editor/FramePreparation.h"
#include "editor/IntegrationCall.h"
#include "model/CQVRData.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/StandInEditor.h"
#include "tests/support/standin/FennlockRoutes.h"
#include "tests/support/standin/PlanListRoutes.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/ServiceState.h"
#include "tests/support/standin/StandIn.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIDlgCenteredMessage.h"
#include "ui/dialogs/LifeCycleDialogs.h"
#include "ui/dialogs/UIDlgFinished.h"
#include "ui/dialogs/UIDlgOnlinePlanList.h"

namespace OnlinePlanListTest {

using nlohmann::json;
using namespace Tarvex::editor;
using namespace Tarvex::editor::api;
using Tarvex::editor::ui::ListedPlan;
using Tarvex::editor::ui::UIDlgOnlinePlanList;
using tarvex_test::HeadlessEditor;
using namespace tarvex_test::standin;

// ---- the pure parts ---------------------------------------------------------------------------------

TEST(OnlinePlanListLabels, SourceLabelsByReferenceAndSource)
{
    struct Case {
        int32_t source;
        std::string theirRef;
        std::string label;
    };
    // A reference is shown for sources 0, 2 and -4, while 1, 3, 4 and 7 stay without a label even
    // when they have one. Sources 2, 6 and 8 bring a name of their own when the reference is
    // empty. A cut reference is ten characters long again: seven and three dots.
    const Case cases[] = {
        {0, "", ""},
        {0, "REF-1", "REF-1"},
        {0, "0123456789", "0123456789"},   // ten characters: whole
        {0, "0123456789A", "0123456..."},  // eleven: seven and "..."
        {2, "", "PANV"},
        {2, "R2", "R2"},
        {6, "", "ZENT"},
        {8, "", "VARN"},
        {9, "", ""},
        {-4, "X", "X"},
        {1, "REF", ""},
        {3, "REF", ""},
        {4, "REF", ""},
        {5, "", ""},
        {7, "0123456789A", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " " + c.theirRef);
        ListedPlan plan;
        plan.source = c.source;
        plan.theirRef = c.theirRef;
        EXPECT_EQ(Tarvex::editor::ui::GetSourceLabel(plan), c.label);
    }
    // The reader keeps "0" as no reference: no label.
    ListedPlan read;
    ASSERT_TRUE(Tarvex::editor::ui::ReadListedPlan(
        read, {{"planID", 5}, {"qirt", "a-1-2-5"}, {"address", "x"}, {"postcode", ""}, {"created", ""},
               {"modified", ""}, {"source", 0}, {"theirRef", "0"}}));
    EXPECT_EQ(Tarvex::editor::ui::GetSourceLabel(read), "");
}

TEST(OnlinePlanListLabels, OldFormSearchSegments)
{
    struct Case {
        std::string search;
        std::string segment;
    };
    // The search becomes one segment of the request's path, so it may not be empty: "-" stands for
    // no search, also when dropping dots, plus signs and slashes leaves nothing. A blank at the
    // end gets a "-" behind it. What remains is percent-encoded as UTF-8, so "ü" becomes the two
    // bytes C3 BC.
    const Case cases[] = {
        {"", "-"},
        {"AB1", "AB1"},
        {"AB1 ", "AB1%20-"},
        {"High St", "High%20St"},
        {"1.2+3/4", "1234"},
        {"./+", "-"},
        {"Müller", "M%C3%BCller"},
        {"a?b&c", "a%3Fb%26c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        EXPECT_EQ(Tarvex::editor::ui::ListSearchSegment(c.search), c.segment);
    }
}

TEST(OnlinePlanListLabels, TheHoldingAccountIsReadWhenNamed)
{
    const json element = {{"planID", 5},      {"qirt", "a-1-2-5"},   {"address", "x"}, {"postcode", ""},
                          {"created", ""},    {"modified", ""},      {"source", 0},    {"theirRef", ""}};
    struct Case {
        const char* name;
        json value;  // null: the key is left out
        bool reads;
        int32_t account;
    };
    // 4294967296 is 2 to the power of 32 and would turn into 0 if it were cut to 32 bits; it must
    // be refused, not read as no account. A number written as text is refused as well.
    const Case cases[] = {
        {"missing", nullptr, true, 0},
        {"a number", 1234, true, 1234},
        {"text", "1234", false, 0},
        {"out of range", 4294967296LL, false, 0},
        {"a list", json::array({1}), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json e = element;
        if (!c.value.is_null())
            e["planAccountID"] = c.value;
        ListedPlan plan;
        EXPECT_EQ(Tarvex::editor::ui::ReadListedPlan(plan, e), c.reads);
        // Holds for the refused elements too: the account stays 0.
        EXPECT_EQ(plan.planAccountID, c.account);
    }
}

// ---- the list against the stand-in --------------------------------------------------------------

class PartnerCall : public IntegrationCall {
public:
    bool m_HasActiveDetails() const override { return *active; }
    int32_t m_GetCallingScheme() const override { return scheme; }
    int32_t m_GetCopyOrUseChoice() const override { return *choice; }
    void m_SetCopyOrUseChoice(int32_t value) override
    {
        // An answer arriving after the call has ended is dropped here, so the choice keeps its
        // value.
        if (*active)
            *choice = value;
    }
    int32_t scheme = 3;
    // 0 until a choice is made, then 1 to copy the plan or 2 to use it.
    std::shared_ptr<int32_t> choice = std::make_shared<int32_t>(0);
    std::shared_ptr<bool> active = std::make_shared<bool>(true);
};

// Runs the real request client against a service inside the test. Tests put accounts, plans and
// downloads into the service's state, drive the list through editor events, and then read back the
// requests the service recorded. Replies reach the list only while the editor runs its passes, so
// the helpers wait for requests before anything is checked.
class ListFixture : public ::testing::Test {
protected:
    ListFixture()
    {
        editor = std::make_unique<HeadlessEditor>(tarvex_test::StandInEditorOptions(service, 3000));
        client = InstallApiClient(*editor, &ApiRequestsAsyncCpprest::m_Make);
        ui = std::make_shared<Tarvex::editor::ui::CQVRIfcUI>(std::make_unique<tarvex_test::StandInFactory>());
        editor->m_SetUiServices(ui);
        Tarvex::editor::ui::InstallDialogs(*editor);
        {
            // The state is locked for as long as this object lives, so the block ends before any
            // request needs an answer. The ids are copied out because the account belongs to the
            // service.
            auto state = service.m_State();
            Account& account = state->m_AddAccount("surveyor@example.com", "secret");
            accountId = account.m_accountId;
            thirdId = account.m_thirdId;
        }
        editor->m_state->m_accountId = accountId;
        editor->m_state->m_tokenThirdId = thirdId;
        // Plan id 0: this token stands for the account as a whole, not for one plan.
        editor->m_state->m_qirt = CreateQIRT(accountId, 0, thirdId);
        editor->m_email = "surveyor@example.com";
        // The old request form unless a test says otherwise (the program
        // starts with the new one).
        SetSwitch("useNewListPlansApi", false);
    }
    // Closes the dialogs while the editor and the client still exist.
    ~ListFixture() override { ui->m_GetDialogGroup().m_CloseAllDialogs(); }

    // Plans 101 to 100 + count; address "<id> High Street", postcode "AB<id>".
    void StorePlans(int32_t count, int32_t account = 0)
    {
        auto state = service.m_State();
        // Ids rise from 101 and the list shows the highest first, so with 35 plans the first row
        // is 135 and the last 101.
        for (int32_t id = 101; id <= 100 + count; ++id)
            state->m_Extension<FennlockStore>().m_plans.push_back(
                {account ? account : accountId, id, std::to_string(id) + " High Street", "AB" + std::to_string(id),
                 "20240305120000", "20240306120000", "0", 0});
    }
    // Requests of the old form, each recorded as the id to stay below, the batch size and the
    // search: "999999999/20/-" is a first batch of twenty without a search.
    std::vector<std::string> Paths() { return service.m_State()->m_Extension<PlanListStore>().m_listPaths; }
    // Requests of the new form, which carry the same values in a JSON body.
    std::vector<json> Bodies() { return service.m_State()->m_Extension<PlanListStore>().m_listBodies; }
    void WaitForRequests() { tarvex_test::WaitForRequests(*editor, *client); }
    // Returns only when the requests the action caused are answered, so callers can check the
    // result at once. A test that needs the state before the reply runs its own event instead.
    void Run(const std::shared_ptr<CAction>& action)
    {
        editor->m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
        WaitForRequests();
    }
    std::shared_ptr<UIDlgOnlinePlanList> Open()
    {
        std::shared_ptr<UIDlgOnlinePlanList> list;
        editor->m_RunEvent([&](CurrentCycle&) { list = Tarvex::editor::ui::OpenOnlinePlanList(*editor); });
        WaitForRequests();
        return list;
    }
    void Build(Tarvex::editor::ui::CppUIDialog2& dialog)
    {
        // Lays the dialog out as a frame would. The rows and their links come from this step, so
        // it has to be repeated after the list changes.
        FramePreparer prepare;
        dialog.m_BuildUI(*editor, prepare, editor->m_GetClientRect(), editor->m_GetTextMeasurer(), 0, 0, 0, 96);
    }
    std::vector<Tarvex::editor::ui::CppUIHyperlink2*> RowLinks(UIDlgOnlinePlanList& list)
    {
        // Builds first, then picks the links by the type of their action, which leaves out the
        // paging and Fennlock links. The layout holds its elements weakly and plain pointers are
        // returned, so use them before the next build.
        Build(list);
        std::vector<Tarvex::editor::ui::CppUIHyperlink2*> links;
        for (const auto& entry : *list.m_GetLayoutList())
            if (auto* link = dynamic_cast<Tarvex::editor::ui::CppUIHyperlink2*>(entry.element.lock().get()))
                if (dynamic_cast<UIDlgOnlinePlanList::OpenPlanFromList*>(link->m_action.get()))
                    links.push_back(link);
        return links;
    }
    std::vector<std::string> RowAddresses(UIDlgOnlinePlanList& list)
    {
        std::vector<std::string> texts;
        for (auto* link : RowLinks(list))
            texts.push_back(link->m_caption->m_text);
        return texts;
    }
    bool NextEnabled(UIDlgOnlinePlanList& list)
    {
        // Built first, so that the answer belongs to the page as it now stands.
        Build(list);
        return UIDlgOnlinePlanList::NextPage(list.m_self).IsEnabled();
    }
    void Type(UIDlgOnlinePlanList& list, const std::string& text)
    {
        auto* box = dynamic_cast<tarvex_test::StandInTextBox*>(list.m_searchBox->m_control.get());
        ASSERT_NE(box, nullptr);
        // The text replaces what the box held: typing "AB" and then "AB1" searches for "AB1". It
        // goes through an editor event, as a key would, and so starts the search delay.
        editor->m_RunEvent([&](CurrentCycle& cycle) { box->m_Type(cycle, text); });
    }
    void SetSwitch(const std::string& word, bool on)
    {
        for (std::size_t index = 0; index < CQVRBaseApp::s_featureSwitchCount; ++index) {
            // Only a switch with exactly this one word is set. An unknown word changes nothing and
            // raises no error.
            const auto words = CQVRBaseApp::m_GetSwitchWords(index);
            if (words.size() == 1 && words.front() == word)
                editor->m_featureSwitches[index] = on;
        }
    }
    // For results that arrive some passes after the requests themselves are done, such as a dialog
    // opened by a download.
    bool WaitFor(const std::function<bool()>& done) { return tarvex_test::RunPassesUntil(*editor, done); }
    std::vector<std::string> StackNames()
    {
        std::vector<std::string> names;
        for (const auto& dialog : ui->m_GetDialogGroup().m_Dialogs)
            names.push_back(dialog->m_GetName());
        return names;
    }
    void StoreDownload(int32_t planId, int32_t account = 0)
    {
        json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
        // The plan's id ends the GUID, so a test can tell from the open document which plan was
        // loaded.
        plan["planGUID"] = "0a1b2c3d-0000-4000-8000-00000000" + std::to_string(planId);
        service.m_State()->m_Extension<PlanStore>().m_plans[planId]
            = StoredPlan{account ? account : accountId, plan.dump(), true, nullptr};
    }
    // Each pair is the body of a download request and the token sent with it.
    std::vector<std::pair<json, std::string>> Downloads()
    {
        return service.m_State()->m_Extension<PlanStore>().m_planDataRequests;
    }

    // Declared first and so destroyed last: the service is still there while the client and the
    // editor are taken down.
    StandIn service;
    std::unique_ptr<HeadlessEditor> editor;
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<Tarvex::editor::ui::CQVRIfcUI> ui;
    int32_t accountId = 0;
    int32_t thirdId = 0;
};

TEST_F(ListFixture, BeforeAnyReplyTenEmptyStripedRowsAndRetrieving)
{
    std::shared_ptr<UIDlgOnlinePlanList> list;
    // Opens the list without the fixture's Open, which would wait for the reply and miss the state
    // checked here.
    editor->m_RunEvent([&](CurrentCycle&) { list = Tarvex::editor::ui::OpenOnlinePlanList(*editor); });
    Build(*list);
    EXPECT_EQ(list->m_listRows->m_rows.size(), 10U);
    EXPECT_EQ(list->m_rowsShown, 0);
    EXPECT_EQ(list->m_retrievingText->m_text, "Retrieving plans...");
    EXPECT_EQ(list->m_fennlockLink->m_caption->m_text, "Fennlock: Search for a postcode");
    EXPECT_FALSE(UIDlgOnlinePlanList::NextPage(list->m_self).IsEnabled());
    EXPECT_FALSE(UIDlgOnlinePlanList::PrevPage(list->m_self).IsEnabled());
    // Lets the request finish before the fixture is taken down.
    WaitForRequests();
}

TEST_F(ListFixture, FirstBatchOfTwentyThenNextPageKeepsTheSearchAndAShortReplyEndsPaging)
{
    // 35 plans make one full batch of 20 and a short one of 15.
    StorePlans(35);
    const auto list = Open();
    ASSERT_EQ(list->m_plans.size(), 20U);
    EXPECT_TRUE(list->m_moreOnServer);
    EXPECT_FALSE(list->m_retrieving);
    EXPECT_EQ(RowAddresses(*list).front(), "135 High Street");
    EXPECT_EQ(list->m_retrievingText->m_text, "");
    EXPECT_EQ(Paths(), std::vector<std::string>{"999999999/20/-"});

    // Search "High" (all 35 plans match): after the delay a new first batch.
    Type(*list, "High");
    // Exactly the length of the search delay, so the request is due now.
    editor->m_AdvanceClock(500);
    WaitForRequests();
    EXPECT_EQ(Paths().back(), "999999999/20/High");
    // Next page: within the cache, yet fewer than 30 cached: the next batch
    // below the 20th plan, with the search kept.
    Run(std::make_shared<UIDlgOnlinePlanList::NextPage>(list->m_self));
    EXPECT_EQ(list->m_firstIndex, 10U);
    // The first batch holds 135 down to 116, so the next asks for plans below 116 and gets the
    // fifteen from 115 to 101.
    EXPECT_EQ(Paths().back(), "116/20/High");
    // The short reply (15) ends paging.
    EXPECT_EQ(list->m_plans.size(), 35U);
    EXPECT_FALSE(list->m_moreOnServer);
    EXPECT_TRUE(NextEnabled(*list));
    Run(std::make_shared<UIDlgOnlinePlanList::NextPage>(list->m_self));
    Run(std::make_shared<UIDlgOnlinePlanList::NextPage>(list->m_self));
    EXPECT_EQ(list->m_firstIndex, 30U);
    // The last page holds the 31st to the 35th plan.
    EXPECT_EQ(RowAddresses(*list).size(), 5U);
    EXPECT_FALSE(NextEnabled(*list));
    // The first batch, the search and its second batch. The two later pages came from the plans
    // already held.
    EXPECT_EQ(Paths().size(), 3U);
    // Back to the first page asks nothing.
    for (uint32_t index : {20U, 10U, 0U}) {
        Run(std::make_shared<UIDlgOnlinePlanList::PrevPage>(list->m_self));
        EXPECT_EQ(list->m_firstIndex, index);
    }
    EXPECT_FALSE(UIDlgOnlinePlanList::PrevPage(list->m_self).IsEnabled());
    EXPECT_EQ(Paths().size(), 3U);
}

TEST_F(ListFixture, TheNewRequestFormCarriesTheSearchInEveryBatch)
{
    SetSwitch("useNewListPlansApi", true);
    // 25 plans give a full batch and five more.
    StorePlans(25);
    const auto list = Open();
    ASSERT_EQ(Bodies().size(), 1U);
    EXPECT_EQ(Bodies()[0], (json{{"accountID", accountId},
                                 {"isMasterAccount", false},
                                 {"lowerThanPlanId", 999999999},
                                 {"planCount", 20},
                                 {"search", ""}}));
    EXPECT_EQ(list->m_plans.size(), 20U);
    Type(*list, "1.2+ ");
    editor->m_AdvanceClock(500);
    WaitForRequests();
    // The body carries the search as typed: the dot and the plus sign, which the old form drops,
    // and the blank at the end.
    EXPECT_EQ(Bodies().back()["search"], "1.2+ ");
    Type(*list, "High ");
    editor->m_AdvanceClock(500);
    WaitForRequests();
    ASSERT_EQ(list->m_plans.size(), 20U);
    Run(std::make_shared<UIDlgOnlinePlanList::NextPage>(list->m_self));
    // The first twenty are 125 down to 106, which leaves 105 to 101 for this batch.
    EXPECT_EQ(Bodies().back()["lowerThanPlanId"], 106);
    EXPECT_EQ(Bodies().back()["search"], "High ");
    EXPECT_EQ(list->m_plans.size(), 25U);
    // Nothing went out in the old form.
    EXPECT_TRUE(Paths().empty());
}

TEST_F(ListFixture, ABurstOfTypingSendsOneRequestHalfASecondAfterTheLastKey)
{
    StorePlans(3);
    const auto list = Open();
    ASSERT_EQ(Paths().size(), 1U);
    Type(*list, "AB");
    editor->m_AdvanceClock(300);
    Type(*list, "AB1");
    // "AB" was typed at 0 ms and "AB1" at 300, so this is 799 ms. The first key's half second
    // ended at 500 without a request, because the second key started the delay again; it now ends
    // at 800.
    editor->m_AdvanceClock(499);
    WaitForRequests();
    EXPECT_EQ(Paths().size(), 1U);
    editor->m_AdvanceClock(1);
    WaitForRequests();
    EXPECT_EQ(Paths(), (std::vector<std::string>{"999999999/20/-", "999999999/20/AB1"}));
    // The new search starts on its first row.
    EXPECT_EQ(list->m_firstIndex, 0U);
    EXPECT_EQ(RowAddresses(*list).size(), 3U);
    // Three characters: the Fennlock count of the reply.
    EXPECT_EQ(list->m_fennlockLink->m_caption->m_text, "Fennlock: 3 matches");
}

TEST_F(ListFixture, FennlockCaptions)
{
    const auto list = Open();
    struct Case {
        std::string search;
        int32_t count;
        bool denied;
        std::string caption;
    };
    // "Äß" is four bytes but two characters, so the limit of three counts characters. With enough
    // typed, a refusal outweighs the count of 5, and -1 stands for a count not yet known.
    const Case cases[] = {
        {"AB", 5, false, "Fennlock: Search for a postcode"},
        {"Äß", 5, false, "Fennlock: Search for a postcode"},
        {"AB1", 5, true, "Fennlock: Unavailable"},
        {"AB1", 0, false, "Fennlock: No matches"},
        {"AB1", 1, false, "Fennlock: 1 match"},
        {"AB1", 12, false, "Fennlock: 12 matches"},
        {"AB1", -1, false, "Fennlock: ..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search + " " + std::to_string(c.count));
        // The three values the caption depends on are set by hand, so no reply is needed.
        list->m_searchBox->m_control->m_SetText(c.search);
        list->m_fennlockCount = c.count;
        list->m_fennlockDenied = c.denied;
        EXPECT_EQ(list->m_GetFennlockLinkText(), c.caption);
    }
}

TEST_F(ListFixture, RepliesAndDelayedSearchesAfterTheListClosedChangeNothing)
{
    StorePlans(3);
    // A reply on its way when the list closes: the service answers only
    // once it is closed (its replies are made under its state's lock).
    std::shared_ptr<UIDlgOnlinePlanList> list;
    {
        // While this lock is held the service cannot answer. The wait for requests must stay
        // outside the block, or it would wait for a reply that cannot be made.
        auto held = service.m_State();
        editor->m_RunEvent([&](CurrentCycle&) { list = Tarvex::editor::ui::OpenOnlinePlanList(*editor); });
        editor->m_RunScheduledPasses();
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    }
    WaitForRequests();
    EXPECT_TRUE(list->m_plans.empty());
    // Still set, because the late reply left the list untouched. The test's own pointer is what
    // keeps the closed list readable.
    EXPECT_TRUE(list->m_retrieving);

    // A search typed just before the list closed sends nothing.
    const auto second = Open();
    // One request from the closed list and one from this.
    ASSERT_EQ(Paths().size(), 2U);
    Type(*second, "AB1");
    ui->m_GetDialogGroup().m_CloseAllDialogs();
    // Past the half second, so the delayed search would have been sent by now if the list were
    // open.
    editor->m_AdvanceClock(600);
    WaitForRequests();
    EXPECT_EQ(Paths().size(), 2U);
    // The plans from its first reply, received before it closed.
    EXPECT_EQ(second->m_plans.size(), 3U);
}

TEST_F(ListFixture, OpenedPlansAreListedInLightGreen)
{
    StorePlans(2);
    // Marked before the list opens, so the colour is there on the first build.
    editor->m_state->m_visitedPlanIds.insert(101);
    const auto list = Open();
    const auto links = RowLinks(*list);
    ASSERT_EQ(links.size(), 2U);
    // The higher id comes first, so the visited plan 101 is the second row.
    EXPECT_EQ(links[0]->m_caption->m_text, "102 High Street");
    EXPECT_EQ(links[0]->m_caption->m_style.m_colour, 0xFFFFFFU);
    EXPECT_EQ(links[1]->m_caption->m_style.m_colour, 0x96FF96U);
}

// ---- opening a listed plan ----------------------------------------------------------------------

TEST_F(ListFixture, AnEmptyPlanIsReportedWithoutItsTokenAndNothingIsDownloaded)
{
    const auto list = Open();
    ListedPlan plan;
    // Neither the plan id nor the token names a plan. The token's text is easy to recognise, so
    // the report can be searched for it.
    plan.qirt = "not-a-token-0";
    Run(std::make_shared<UIDlgOnlinePlanList::OpenPlanFromList>(plan, list->m_self));
    // The report is sent separately from the list's requests, so the test runs passes until the
    // service has it.
    ASSERT_TRUE(WaitFor([&] { return !service.m_State()->m_supportReports.empty(); }));
    // Copied, so the state's lock is released at the end of the statement.
    const json report = service.m_State()->m_supportReports.at(0);
    EXPECT_EQ(report["Explanation"], "planInfo.planID == 0");
    EXPECT_EQ(report["File"], "UIDlgOnlinePlanList");
    // Searches the whole report and not just one field, so the token cannot slip in elsewhere.
    EXPECT_EQ(report.dump().find("not-a-token"), std::string::npos) << report.dump();
    ASSERT_NE(editor->m_ShownAlert(), nullptr);
    EXPECT_NE(editor->m_ShownAlert()->m_text.find("We encountered an issue downloading your plan."),
              std::string::npos);
    EXPECT_TRUE(Downloads().empty());
    EXPECT_EQ(StackNames(), std::vector<std::string>{"UIDlgOnlinePlanList"});
}

TEST_F(ListFixture, ADownloadOpensThePlanUnderTheFinishedDialogAndItsPanel)
{
    StorePlans(2);
    // Only plan 102 can be downloaded; it is the first row.
    StoreDownload(102);
    const auto list = Open();
    const auto links = RowLinks(*list);
    ASSERT_EQ(links.size(), 2U);
    Run(links[0]->m_action);
    // Waits for both dialogs, since the plan is opened after its download has arrived.
    ASSERT_TRUE(WaitFor([&] { return StackNames().size() == 2 && StackNames()[0] == "UIDlgFinished"; }));
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"UIDlgFinished", "UIEditThisPlan"}));
    auto* panel = dynamic_cast<Tarvex::editor::ui::UIEditThisPlan*>(ui->m_GetDialogGroup().m_GetTop());
    ASSERT_NE(panel, nullptr);
    // The list is no longer on the stack, but the panel holds on to it.
    EXPECT_EQ(panel->m_planList, list);
    // The list's search box no longer shows over the plan.
    auto* box = dynamic_cast<tarvex_test::StandInTextBox*>(list->m_searchBox->m_control.get());
    ASSERT_NE(box, nullptr);
    // Taking the last event of an empty record would be undefined.
    ASSERT_FALSE(box->record.events.empty());
    EXPECT_EQ(box->record.events.back(), "hide");
    EXPECT_EQ(editor->m_state->m_currentPlanId, 102);
    EXPECT_EQ(editor->m_GetData()->m_planGUID, "0a1b2c3d-0000-4000-8000-00000000102");
    EXPECT_EQ(editor->m_state->m_visitedPlanIds.count(102), 1U);
    ASSERT_EQ(Downloads().size(), 1U);
    EXPECT_EQ(Downloads()[0].first["PlanId"], 102);
    // The request names the plan twice, in its body and in its token, and the two must agree.
    EXPECT_EQ(GetIdsFromQIRT(Downloads()[0].second).planId, 102);
}

TEST_F(ListFixture, AMasterAccountDownloadsWithATokenOfTheHoldingAccount)
{
    int32_t otherAccount = 0;
    {
        auto state = service.m_State();
        Account& other = state->m_AddAccount("office@example.com", "secret");
        otherAccount = other.m_accountId;
    }
    // The plan belongs to the other account, not to the one signed in.
    StoreDownload(101, otherAccount);
    editor->m_state->m_isMasterAccount = true;
    const auto list = Open();
    ListedPlan plan;
    plan.planID = 101;
    plan.planAccountID = otherAccount;
    // The listed token names the signed-in account, so it differs from the one the download has to
    // send.
    plan.qirt = CreateQIRT(accountId, 101, thirdId);
    Run(std::make_shared<UIDlgOnlinePlanList::OpenPlanFromList>(plan, list->m_self));
    ASSERT_EQ(Downloads().size(), 1U);
    const QIRTIds ids = GetIdsFromQIRT(Downloads()[0].second);
    // A new token was made: the account comes from the listed plan, the plan id is kept, and the
    // third id is still that of the signed-in user.
    EXPECT_EQ(ids.accountId, otherAccount);
    EXPECT_EQ(ids.planId, 101);
    EXPECT_EQ(ids.thirdId, thirdId);
    // Without "planAccountID" the account is 0.
    plan.planAccountID = 0;
    Run(std::make_shared<UIDlgOnlinePlanList::OpenPlanFromList>(plan, list->m_self));
    ASSERT_EQ(Downloads().size(), 2U);
    // The 0 goes into the token as it is; the signed-in account does not take its place.
    EXPECT_EQ(GetIdsFromQIRT(Downloads()[1].second).accountId, 0);
}

TEST_F(ListFixture, APartnerCallOfThe2025SchemeAsksOnceWhetherToCopyOrUse)
{
    auto call = std::make_unique<PartnerCall>();
    // The editor takes the call over in the next line. This reference lets the test go on changing
    // it and stays good while the editor keeps that call.
    PartnerCall& held = *call;
    editor->m_integrationCall = std::move(call);
    const auto list = Open();
    ListedPlan withRef;
    // The plan's own id is left at 0: the id inside the token is enough for it not to count as
    // empty.
    withRef.qirt = CreateQIRT(accountId, 101, thirdId);
    withRef.theirRef = "SURVEY-9";
    ListedPlan withoutRef;
    withoutRef.qirt = CreateQIRT(accountId, 102, thirdId);

    // A plan with a client reference: copied without a question.
    Run(std::make_shared<UIDlgOnlinePlanList::OpenPlanFromList>(withRef, list->m_self));
    EXPECT_EQ(editor->m_ShownAlert(), nullptr);
    // 1 is the choice to copy, made here without asking.
    EXPECT_EQ(*held.choice, 1);
    EXPECT_EQ(Downloads().size(), 1U);

    // A new call: a plan without one asks, once.
    *held.choice = 0;
    Run(std::make_shared<UIDlgOnlinePlanList::OpenPlanFromList>(withoutRef, list->m_self));
    ASSERT_NE(editor->m_ShownAlert(), nullptr);
    EXPECT_EQ(editor->m_ShownAlert()->m_kind, 2);
    // Nothing is downloaded while the question is open.
    EXPECT_EQ(Downloads().size(), 1U);
    editor->m_AnswerAlert(false);
    // Answering the alert does not go through Run, so the download it starts has to be waited for
    // here.
    WaitForRequests();
    // Answering false means using the plan itself. The download then goes on without another
    // click.
    EXPECT_EQ(*held.choice, 2);
    EXPECT_EQ(Downloads().size(), 2U);
    // Later plans of the same call ask nothing.
    Run(std::make_shared<UIDlgOnlinePlanList::OpenPlanFromList>(withoutRef, list->m_self));
    // A choice other than 0 is already stored with the call, so it is not asked for again.
    EXPECT_EQ(editor->m_ShownAlert(), nullptr);
    EXPECT_EQ(Downloads().size(), 3U);

    // An answer that comes after its call ended writes nothing, opens nothing.
    *held.choice = 0;
    Run(std::make_shared<UIDlgOnlinePlanList::OpenPlanFromList>(withoutRef, list->m_self));
    ASSERT_NE(editor->m_ShownAlert(), nullptr);
    *held.active = false;
    editor->m_AnswerAlert(true);
    WaitForRequests();
    // The call itself refuses the late choice. The unchanged number of downloads below shows that
    // the opening stops as well.
    EXPECT_EQ(*held.choice, 0);
    EXPECT_EQ(Downloads().size(), 3U);

    // Schemes 1 and 2 download at once.
    *held.active = true;
    // The choice is still 0 here, so the missing question is due to the scheme and not to an
    // earlier answer.
    held.scheme = 2;
    Run(std::make_shared<UIDlgOnlinePlanList::OpenPlanFromList>(withoutRef, list->m_self));
    EXPECT_EQ(editor->m_ShownAlert(), nullptr);
    EXPECT_EQ(Downloads().size(), 4U);
}

} // namespace OnlinePlanListTest
