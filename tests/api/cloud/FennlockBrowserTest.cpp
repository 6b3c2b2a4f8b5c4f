// The Fennlock browser against the stand-in service: the batch requests and
// their paths, paging, the rows of a page, replies that are not what they
// should be, replies after the browser has gone; picking a plan, its
// preview, "Use this plan" and "<< Back to list". Also the plan-list record's
// reader and the age texts.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "api/cloud/PlanList.h"
#include "api/cloud/UIDlgFennlock.h"
#include "api/cloud/UIDlgFennlockPreview.h"
#include "core/DateTime.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/DialogServices.h"
#include "editor/ExportServices.h"
#include "editor/FramePreparation.h"
#include "editor/IntegrationCall.h"
#include "model/CQVRData.h"
#include "tests/support/StandInEditor.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/RecordingDrawing.h"
#include "tests/support/standin/FennlockRoutes.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/ServiceState.h"
#include "tests/support/standin/StandIn.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIDlgCenteredMessage.h"

namespace FennlockBrowserTest {

using nlohmann::json;
using namespace Tarvex::editor;
using namespace Tarvex::editor::api;
using Tarvex::editor::ui::UIDlgFennlock;
using Tarvex::editor::ui::UIDlgFennlockPreview;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;
using namespace tarvex_test::standin;

// Ticks of 100 ns in a second, the unit of the times passed to FormatTimestamp and
// FormatPlanAgeAt.
constexpr int64_t kSecond = 10000000;

// ---- the record, its reader and the age texts ------------------------------------------------------

TEST(PlanAge, TextsAtTheirBoundaries)
{
    // Noon on 2026-03-01 plus 12345 seconds is 15:25:45 UTC, off the full minute and hour, so an
    // age counted from clock fields instead of elapsed seconds would show.
    const int64_t now = (int64_t(1772366400) + 12345) * kSecond;
    const auto ago = [&](int64_t seconds) { return FormatTimestamp(now - seconds * kSecond); };
    struct Case {
        int64_t secondsAgo;
        std::string text;
    };
    // Ages round down to whole units: 119 seconds is still "1 min ago", 3599 seconds is "59 mins
    // ago" and 119 minutes is "1 hour ago". The pairs on either side of a limit pin where one text
    // gives way to the next, and the singular to the plural.
    const Case cases[] = {
        {0, "Just now"},
        {59, "Just now"},
        {60, "1 min ago"},
        {119, "1 min ago"},
        {120, "2 mins ago"},
        {59 * 60 + 59, "59 mins ago"},
        {60 * 60, "1 hour ago"},
        {119 * 60, "1 hour ago"},
        {120 * 60, "2 hours ago"},
        {23 * 3600 + 59 * 60, "23 hours ago"},
        // In the future.
        {-3600, "Just now"},
        {-400 * 86400, "Just now"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsAgo);
        EXPECT_EQ(FormatPlanAgeAt(ago(c.secondsAgo), now), c.text);
    }
    // From 24 hours on, the stamp's date, the day padded with a blank.
    const std::string dayAgo = ago(24 * 3600);
    EXPECT_EQ(FormatPlanAgeAt(dayAgo, now), FormatTime(now - 24 * 3600 * kSecond, "%e %b %Y"));
    // Literal texts here, so the format is also checked without FormatTime producing the expected
    // value.
    EXPECT_EQ(FormatPlanAgeAt("20240305120000", now), " 5 Mar 2024");
    EXPECT_EQ(FormatPlanAgeAt("20241231235959", now), "31 Dec 2024");
}

TEST(PlanAge, UnreadableStampsGiveNothing)
{
    const int64_t now = int64_t(1772366400) * kSecond;
    // In order: no text, too short, 13 digits, 15 digits, a letter in the last place, separators,
    // month 13, month 0, day 0, hour 25, minute 60, a date before 1970 and all zeros. A stamp has
    // to be 14 digits and a real date to give a text.
    for (const char* stamp : {"", "2024", "2024030512000", "202403051200001", "2024030512000x", "2024-03-05 12:00",
                              "20241305120000", "20240005120000", "20240300120000", "20240305250000",
                              "20240305126000", "19691230120000", "00000000000000"}) {
        SCOPED_TRACE(stamp);
        EXPECT_EQ(FormatPlanAgeAt(stamp, now), "");
    }
}

// A well-formed row as the service sends it. Tests replace or remove one key at a time, so a
// refused row has a single cause. The id is repeated at the end of qirt, which ties a token to its
// row.
json Element(int32_t id, const std::string& address = "1 High Street")
{
    return {{"planID", id},         {"qirt", "1-2-3-" + std::to_string(id)}, {"address", address},
            {"postcode", "AB1 2CD"}, {"created", "20240305120000"},          {"modified", "20240306120000"},
            {"theirRef", "R-7"},     {"source", 8}};
}

// The values differ from key to key, created and modified by one day, so a reader that mixed up
// two fields would fail.
TEST(PlanListEntryReader, ReadsEveryKey)
{
    PlanListEntry entry;
    ASSERT_TRUE(ReadPlanListEntry(entry, Element(1234)));
    EXPECT_EQ(entry.planID, 1234);
    EXPECT_EQ(entry.qirt, "1-2-3-1234");
    EXPECT_EQ(entry.address, "1 High Street");
    EXPECT_EQ(entry.postcode, "AB1 2CD");
    EXPECT_EQ(entry.created, "20240305120000");
    EXPECT_EQ(entry.modified, "20240306120000");
    EXPECT_EQ(entry.theirRef, "R-7");
    EXPECT_EQ(entry.source, 8);
}

TEST(PlanListEntryReader, EmptyAddressesZeroReferencesAndBadKeys)
{
    struct Case {
        const char* name;
        json element;
        bool reads;
        int32_t planID;
        std::string address;
        std::string theirRef;
    };
    // Starts from a fresh good element for each case, so a change made for one case does not reach
    // the next.
    const auto with = [](const char* key, json value) {
        json element = Element(1234);
        element[key] = std::move(value);
        return element;
    };
    const auto without = [](const char* key) {
        json element = Element(1234);
        element.erase(key);
        return element;
    };
    // A false return does not mean an untouched entry: what was read before the bad key remains.
    // With a bad or absent source the address is set but the reference is still empty, though
    // "R-7" is valid, so the reference is not yet stored when the source is checked. A floating id
    // is cut to 77, while 4294967296 (2 to the 32nd) is refused, where plain narrowing to 32 bits
    // would give 0.
    const Case cases[] = {
        {"an empty address", with("address", ""), true, 1234, "(No address. ID 1234)", "R-7"},
        {"a reference of \"0\"", with("theirRef", "0"), true, 1234, "1 High Street", ""},
        {"a reference of \"00\"", with("theirRef", "00"), true, 1234, "1 High Street", "00"},
        {"a floating plan id", with("planID", 77.9), true, 77, "1 High Street", "R-7"},
        {"a plan id as text", with("planID", "1234"), false, 0, "", ""},
        {"a plan id out of range", with("planID", 4294967296LL), false, 0, "", ""},
        {"a huge floating plan id", with("planID", 1e300), false, 0, "", ""},
        {"no plan id", without("planID"), false, 0, "", ""},
        // The keys before the bad one stay read.
        {"a postcode that is a number", with("postcode", 12), false, 1234, "1 High Street", ""},
        {"a null reference", with("theirRef", nullptr), false, 1234, "1 High Street", ""},
        {"a source as text", with("source", "8"), false, 1234, "1 High Street", ""},
        {"no source", without("source"), false, 1234, "1 High Street", ""},
        {"a list", json::array({1}), false, 0, "", ""},
        {"null", nullptr, false, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new entry per case, so the expected 0 and "" are the defaults and not leftovers of the
        // case before.
        PlanListEntry entry;
        EXPECT_EQ(ReadPlanListEntry(entry, c.element), c.reads);
        EXPECT_EQ(entry.planID, c.planID);
        EXPECT_EQ(entry.address, c.address);
        EXPECT_EQ(entry.theirRef, c.theirRef);
    }
}

// ---- the browser against the stand-in ----------------------------------------------------------------

struct Calls {
    // Shared by the recording dialogs and the recording export, so the order of calls across the
    // two can be checked as well.
    std::vector<std::string> log;
};

class RecordingDialogs : public DialogServices {
public:
    explicit RecordingDialogs(Calls& calls) : m_calls(&calls) { }
    std::shared_ptr<CAction> m_MakeOpenAPlan(CQVRBaseApp_Edit& /*editor*/) override
    {
        // The action captures the log's pointer and not this object, so it does not depend on the
        // dialogs object staying alive. The entry is written when the action runs, not when it is
        // made, so the log shows what was carried out.
        Calls* calls = m_calls;
        return std::make_shared<CAction>([calls] { calls->log.push_back("open a plan"); });
    }
    std::shared_ptr<CAction> m_MakeCopyPlanOpenAddress(CQVRBaseApp_Edit& /*editor*/) override
    {
        Calls* calls = m_calls;
        return std::make_shared<CAction>([calls] { calls->log.push_back("address of the copy"); });
    }

private:
    Calls* m_calls;
};

class RecordingExport : public ExportServices {
public:
    explicit RecordingExport(Calls& calls) : m_calls(&calls) { }
    // Logs the request and produces no preview, so tests can tell that one was asked for.
    void m_RequestPlainPreview(CurrentCycle& /*cycle*/) override { m_calls->log.push_back("plain preview"); }

private:
    Calls* m_calls;
};

// An integration call whose two answers a test sets before handing it to the editor. Its details
// are always active, so installing it is enough: appType decides the row labels, and scheme
// decides whether a picked plan is previewed or taken at once.
class PartnerCall : public IntegrationCall {
public:
    bool m_HasActiveDetails() const override { return true; }
    int32_t m_GetCallingAppType() const override { return appType; }
    int32_t m_GetCallingScheme() const override { return scheme; }
    int32_t appType = 0;
    int32_t scheme = 0;
};

class BrowserFixture : public ::testing::Test {
protected:
    BrowserFixture()
    {
        HeadlessOptions options = tarvex_test::StandInEditorOptions(service, 3000);
        editor = std::make_unique<HeadlessEditor>(options);
        client = InstallApiClient(*editor, &ApiRequestsAsyncCpprest::m_Make);
        ui = std::make_shared<ui::CQVRIfcUI>(std::make_unique<tarvex_test::StandInFactory>());
        editor->m_SetUiServices(ui);
        editor->m_SetDialogServices(std::make_shared<RecordingDialogs>(calls));
        editor->m_SetExportServices(std::make_shared<RecordingExport>(calls));
        {
            // The state stays locked for as long as this object lives, and the service's routes
            // need that lock. The block releases it before the editor sends anything, and the ids
            // are copied out because the account reference should not be used after it.
            auto state = service.m_State();
            Account& account = state->m_AddAccount("surveyor@example.com", "secret");
            accountId = account.m_accountId;
            thirdId = account.m_thirdId;
        }
        editor->m_state->m_accountId = accountId;
        editor->m_state->m_tokenThirdId = thirdId;
        // A token for the account with plan id 0, as it names no plan.
        editor->m_state->m_qirt = CreateQIRT(accountId, 0, thirdId);
        // An address here is what makes the user logged in; BackToFennlock treats an empty one as
        // logged out.
        editor->m_email = "surveyor@example.com";
    }

    // Plans 101 to 100 + count in the account's Fennlock.
    void StorePlans(int32_t count)
    {
        auto state = service.m_State();
        // A count of 45 gives ids 101 to 145, and 0 stores nothing. The address starts with the
        // id, so a row's text tells which plan it shows. The browser lists the highest id first,
        // so 145 comes at the top although it is stored last.
        for (int32_t id = 101; id <= 100 + count; ++id)
            state->m_Extension<FennlockStore>().m_plans.push_back(
                {accountId, id, std::to_string(id) + " High Street", "AB1 2CD", "20240305120000", "20240306120000",
                 "0", 0});
    }
    // A copy made under the lock, oldest request first. An entry such as "126/20/-" reads: plans
    // with ids below 126, at most 20 of them, no search text.
    std::vector<std::string> Searches() { return service.m_State()->m_Extension<FennlockStore>().m_searches; }
    // From here on the service answers searches with this reply instead of its stored plans, until
    // m_reply is reset or the store is replaced.
    void ReplyWith(json reply) { service.m_State()->m_Extension<FennlockStore>().m_reply = std::move(reply); }

    void WaitForRequests()
    {
        tarvex_test::WaitForRequests(*editor, *client);
    }
    // Runs the action inside an editor event, as a click would, and returns once the requests it
    // started are done. The action is taken by reference and has to live until then.
    void Run(CAction& action)
    {
        editor->m_RunEvent([&](CurrentCycle& cycle) { action.RunAction(cycle); });
        WaitForRequests();
    }
    // The returned pointer keeps the browser alive after its dialog is closed. A test that needs
    // it destroyed must let go of this pointer or hold only a weak one.
    std::shared_ptr<UIDlgFennlock> Open(const std::string& search = {})
    {
        std::shared_ptr<UIDlgFennlock> browser;
        editor->m_RunEvent([&](CurrentCycle&) { browser = ui::OpenFennlockBrowser(*editor, search); });
        WaitForRequests();
        return browser;
    }
    // Lays the dialog out, which fills the layout list that the row helpers and the colour counts
    // read.
    void Build(ui::CppUIDialog2& dialog)
    {
        FramePreparer prepare;
        dialog.m_BuildUI(*editor, prepare, editor->m_GetClientRect(), editor->m_GetTextMeasurer(), 0, 0, 0, 96);
    }
    // The links of the page's rows (not the footer's), top to bottom.
    std::vector<ui::CppUIHyperlink2*> RowLinks(UIDlgFennlock& browser)
    {
        Build(browser);
        std::vector<ui::CppUIHyperlink2*> links;
        // Entries refer to their elements weakly; one that has gone gives null, which the cast
        // then skips. A row's link is known by the type of its action. The collected pointers own
        // nothing, so they are good only while the dialog keeps its elements.
        for (const auto& entry : *browser.m_GetLayoutList())
            if (auto* link = dynamic_cast<ui::CppUIHyperlink2*>(entry.element.lock().get()))
                if (dynamic_cast<UIDlgFennlock::OpenPlanFromList*>(link->m_action.get()))
                    links.push_back(link);
        return links;
    }
    std::vector<std::string> RowAddresses(UIDlgFennlock& browser)
    {
        std::vector<std::string> texts;
        for (ui::CppUIHyperlink2* link : RowLinks(browser))
            texts.push_back(link->m_caption->m_text);
        return texts;
    }
    void Next(UIDlgFennlock& browser)
    {
        // Runs the page action directly, without looking for its button, so a test should check
        // NextEnabled itself where that matters.
        UIDlgFennlock::NextPage next(browser.m_self);
        Run(next);
    }
    void Prev(UIDlgFennlock& browser)
    {
        UIDlgFennlock::PrevPage prev(browser.m_self);
        Run(prev);
    }
    bool NextEnabled(UIDlgFennlock& browser)
    {
        // Callers rely on this build too: the layout list can be read straight after.
        Build(browser);
        return UIDlgFennlock::NextPage(browser.m_self).IsEnabled();
    }
    bool PrevEnabled(UIDlgFennlock& browser) { return UIDlgFennlock::PrevPage(browser.m_self).IsEnabled(); }
    // Returns "" when no dialog is open and also when the top one is of another kind, so an empty
    // result means that no message is showing on top.
    std::string TopMessage()
    {
        auto* message = dynamic_cast<ui::UIDlgCenteredMessage*>(ui->m_GetDialogGroup().m_GetTop());
        return message ? message->m_text : std::string();
    }
    void AnswerAlerts()
    {
        // Answering one alert may leave another showing, so this goes on until none is left.
        while (editor->m_ShownAlert())
            editor->m_AnswerAlert();
    }

    // Declared first and so destroyed last: the fixture has let go of the client and the editor,
    // which talk to the service, by then.
    StandIn service;
    std::unique_ptr<HeadlessEditor> editor;
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<ui::CQVRIfcUI> ui;
    Calls calls;
    int32_t accountId = 0;
    int32_t thirdId = 0;
};

TEST_F(BrowserFixture, TheFirstBatchCarriesTheSearchSegment)
{
    StorePlans(3);
    struct Case {
        const char* search;
        const char* segment;
    };
    // An empty search, or one that ends in a blank, gets a "-" at its end, so the path never
    // finishes with an empty or blank segment; other searches go without it. The text is escaped
    // as UTF-8 bytes, "ü" becoming %C3%BC. Escaping "/" and "?" keeps them from splitting the path
    // or starting a query.
    const Case cases[] = {
        {"", "-"},
        {"12 ", "12%20-"},
        {"  ", "%20%20-"},
        {"Flat 3", "Flat%203"},
        {"Müller", "M%C3%BCller"},
        {"a/b?c", "a%2Fb%3Fc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        const auto browser = Open(c.search);
        ASSERT_FALSE(Searches().empty());
        // The first batch has no plan to continue below, so it uses 999999999 as the upper limit.
        EXPECT_EQ(Searches().back(), std::string("999999999/20/") + c.segment);
        // The token names the account; it is made afresh each time (its
        // time may differ by a second), so its ids are compared.
        const std::string path = browser->m_BatchPath(*editor, 999999999);
        const std::string tail = std::string("/SearchFennlock/999999999/20/") + c.segment;
        ASSERT_TRUE(path.starts_with("/qirt/")) << path;
        ASSERT_TRUE(path.ends_with(tail)) << path;
        // What lies between "/qirt/" (6 characters) and the tail is the token. The two asserts
        // above make sure that both ends are there before the lengths are subtracted.
        const QIRTIds ids = GetIdsFromQIRT(path.substr(6, path.size() - 6 - tail.size()));
        EXPECT_EQ(ids.accountId, accountId);
        EXPECT_EQ(ids.planId, 0);
        EXPECT_EQ(ids.thirdId, thirdId);
        // Closes this case's browser, so the next one opens with no other dialog about.
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    }
    // The stand-in's search: "102 " finds plan 102 by its address.
    const auto browser = Open("102 ");
    EXPECT_EQ(RowAddresses(*browser), std::vector<std::string>{"102 High Street"});
}

TEST_F(BrowserFixture, PagingLoadsOnePageAheadAndNeverAsksGoingBack)
{
    // In batches of 20, highest id first, 45 plans arrive as 145 to 126, 125 to 106 and 105 to
    // 101; a page shows 10 of them.
    StorePlans(45);
    const auto browser = Open();
    EXPECT_EQ(browser->m_plans.size(), 20U);
    // The total is the service's count and not the number loaded, so it is 45 with only 20 plans
    // here.
    EXPECT_EQ(browser->m_totalCount, 45);
    EXPECT_TRUE(browser->m_moreOnServer);
    EXPECT_FALSE(browser->m_loading);
    const std::vector<std::string> firstPage = RowAddresses(*browser);
    ASSERT_EQ(firstPage.size(), 10U);
    EXPECT_EQ(firstPage.front(), "145 High Street");
    EXPECT_FALSE(PrevEnabled(*browser));
    EXPECT_TRUE(NextEnabled(*browser));

    // To index 10: the next twenty, below the last plan loaded.
    Next(*browser);
    // A batch is fetched when the page after the new one is not fully loaded. At index 10 that
    // page is plans 20 to 29 with 20 loaded, so the browser asks. At index 20 it is 30 to 39 with
    // 40 loaded, so it does not. At index 30 it starts at 40, beyond what is loaded, so it asks
    // again.
    EXPECT_EQ(browser->m_firstIndex, 10U);
    EXPECT_EQ(Searches(), (std::vector<std::string>{"999999999/20/-", "126/20/-"}));
    EXPECT_EQ(browser->m_plans.size(), 40U);
    EXPECT_EQ(RowAddresses(*browser).front(), "135 High Street");
    // To index 20: loaded already.
    Next(*browser);
    EXPECT_EQ(Searches().size(), 2U);
    // To index 30: the last five.
    Next(*browser);
    EXPECT_EQ(Searches().back(), "106/20/-");
    EXPECT_EQ(browser->m_plans.size(), 45U);
    // Five plans are fewer than the twenty asked for, which tells the browser that the service has
    // no more.
    EXPECT_FALSE(browser->m_moreOnServer);
    // Index 30 shows plans 30 to 39, and the five from index 40 are still to come.
    EXPECT_TRUE(NextEnabled(*browser));
    Next(*browser);
    EXPECT_EQ(RowAddresses(*browser).size(), 5U);
    EXPECT_FALSE(NextEnabled(*browser));
    // Back to the start: no request.
    for (uint32_t index : {30U, 20U, 10U, 0U}) {
        EXPECT_TRUE(PrevEnabled(*browser));
        Prev(*browser);
        EXPECT_EQ(browser->m_firstIndex, index);
    }
    EXPECT_FALSE(PrevEnabled(*browser));
    EXPECT_EQ(RowAddresses(*browser), firstPage);
    // The opening request and two from Next; the last step forward and the four steps back added
    // none.
    EXPECT_EQ(Searches().size(), 3U);
}

TEST_F(BrowserFixture, NextTwiceBeforeTheBatchArrivesAsksOnce)
{
    StorePlans(45);
    const auto browser = Open();
    // Both clicks in one event: the second finds the batch still on its way.
    editor->m_RunEvent([&](CurrentCycle& cycle) {
        // Run is not used here, since it would wait for the batch between the two clicks and the
        // second would no longer meet a pending request.
        UIDlgFennlock::NextPage(browser->m_self).RunAction(cycle);
        UIDlgFennlock::NextPage(browser->m_self).RunAction(cycle);
    });
    WaitForRequests();
    EXPECT_EQ(Searches(), (std::vector<std::string>{"999999999/20/-", "126/20/-"}));
    // The second click still turns the page, though the plans for it had not arrived; it is only
    // the second request that is held back.
    EXPECT_EQ(browser->m_firstIndex, 20U);
    // Every plan once.
    ASSERT_EQ(browser->m_plans.size(), 40U);
    // The 40th plan counting down from 145 is 145 - 39 = 106. A batch added twice would give 60
    // plans instead of 40.
    EXPECT_EQ(browser->m_plans.back().planID, 106);
}

TEST_F(BrowserFixture, RepliesOf20And19And0Plans)
{
    struct Case {
        int32_t stored;
        size_t firstLoaded;
        bool moreAfterFirst;
        bool nextOnFirstPage;
        size_t requestsAfterNext;
        size_t rowsOnSecondPage;
    };
    // Twenty plans fill the batch, so the browser cannot yet know that they are all: Next asks
    // again, gets nothing, and shows rows 10 to 19. Nineteen already show the end, so Next turns
    // to the last nine without a request. With no plans Next is disabled, and the last two values
    // are not used.
    const Case cases[] = {
        {20, 20, true, true, 2, 10},
        {19, 19, false, true, 1, 9},
        {0, 0, false, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Replaces the whole store, which also empties the list of searches, so the request counts
        // start from zero in each case.
        service.m_State()->m_Extension<FennlockStore>() = FennlockStore();
        StorePlans(c.stored);
        const auto browser = Open();
        EXPECT_EQ(browser->m_plans.size(), c.firstLoaded);
        EXPECT_EQ(browser->m_moreOnServer, c.moreAfterFirst);
        // This call also builds the dialog, and the stripe count below depends on that layout.
        EXPECT_EQ(NextEnabled(*browser), c.nextOnFirstPage);
        // A striped page of ten rows, with as many links as plans.
        size_t stripes = 0;
        for (const auto& entry : *browser->m_GetLayoutList())
            if (auto* rect = dynamic_cast<ui::CppUIRectangle*>(entry.element.lock().get()))
                if (rect->m_fillColour == 0x141414 || rect->m_fillColour == 0x0A0A0A)
                    ++stripes;
        // The stripes belong to the page and not to the plans, so there are ten even when the list
        // is empty.
        EXPECT_EQ(stripes, 10U);
        if (c.nextOnFirstPage) {
            Next(*browser);
            EXPECT_EQ(Searches().size(), c.requestsAfterNext);
            EXPECT_EQ(RowAddresses(*browser).size(), c.rowsOnSecondPage);
            // For 20 plans this holds only after the empty second batch has shown that nothing
            // more is to come.
            EXPECT_FALSE(NextEnabled(*browser));
        }
        // No status text is left standing once the replies are in, for an empty list either.
        EXPECT_EQ(browser->m_statusText->m_text, "");
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    }
}

TEST_F(BrowserFixture, RowsShowLabelsAndUsedPlans)
{
    {
        auto state = service.m_State();
        auto& plans = state->m_Extension<FennlockStore>().m_plans;
        // Wider than 320 pixels at 14 points with the tests' measurer.
        std::string longAddress;
        for (int i = 0; i < 30; ++i)
            longAddress += "Old Granary " + std::to_string(i) + ", ";
        // Stored from the highest id down, the order in which the browser lists them, so index i
        // below means the same plan among the browser's plans, the labels and the links. The plans
        // differ in what decides a label: no reference ("0"), one of 10 characters, one of 11, and
        // a source of 7 instead of 8.
        plans.push_back({accountId, 1234, "", "NR21 0AA", "", "", "0", 8});
        plans.push_back({accountId, 1233, "2 Mill Lane", "", "", "", "REF-10CHAR", 8});
        plans.push_back({accountId, 1232, "3 Mill Lane", "", "", "", "REF-11CHARS", 8});
        plans.push_back({accountId, 1231, longAddress, "", "", "", "R1", 7});
    }
    // Plans are marked as used by id; 1233 is the second row.
    editor->m_state->m_visitedPlanIds.insert(1233);
    struct Case {
        const char* name;
        int32_t appType;
        std::vector<std::string> labels;
    };
    // Labels appear only for a call of app type 5, and there only on plans of source 8. A
    // reference of up to 10 characters is shown itself; the one of 11, or none, gives way to the
    // fixed name. The last plan has a short reference but source 7, so it stays without a label.
    const Case cases[] = {
        {"no call", -1, {"", "", "", ""}},
        {"a call of another app", 4, {"", "", "", ""}},
        {"a call of the field-service app", 5, {"VESKA", "REF-10CHAR", "VESKA", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // -1 means that no call is installed at all, which is a different state from a call of
        // some other app type.
        if (c.appType >= 0) {
            auto call = std::make_unique<PartnerCall>();
            call->appType = c.appType;
            editor->m_integrationCall = std::move(call);
        } else {
            editor->m_integrationCall.reset();
        }
        const auto browser = Open();
        ASSERT_EQ(browser->m_plans.size(), 4U);
        // Asks for the label apart from the layout; the count of green rectangles further down
        // checks that the page shows as many.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(UIDlgFennlock::SourceLabel(*editor, browser->m_plans[i]), c.labels[i]) << i;
        const std::vector<ui::CppUIHyperlink2*> links = RowLinks(*browser);
        ASSERT_EQ(links.size(), 4U);
        EXPECT_EQ(links[0]->m_caption->m_text, "(No address. ID 1234)");
        EXPECT_EQ(links[0]->m_caption->m_style.m_colour, 0xFFFFFFU);
        // Light green marks the plan used before, against white for the others.
        EXPECT_EQ(links[1]->m_caption->m_style.m_colour, 0x96FF96U);
        // The long address is cut to 320 pixels with "...".
        const std::string cut = links[3]->m_caption->m_text;
        // The plan keeps its full address, as only the caption is shortened.
        EXPECT_LT(cut.size(), browser->m_plans[3].address.size());
        EXPECT_EQ(cut.substr(cut.size() - 3), "...");
        // Measured with the dots included, so the 320 pixels hold for the whole caption.
        EXPECT_LE(editor->m_GetTextMeasurer()->m_MeasureText(cut, editor->m_GetFontName(1), 14.0, false, false, false)
                      .width,
                  320);
        // Each label is a text on a green rectangle.
        size_t greens = 0;
        for (const auto& entry : *browser->m_GetLayoutList())
            if (auto* rect = dynamic_cast<ui::CppUIRectangle*>(entry.element.lock().get()))
                greens += rect->m_fillColour == 0x006000 ? 1 : 0;
        EXPECT_EQ(greens, c.appType == 5 ? 3U : 0U);
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    }
}

TEST_F(BrowserFixture, MalformedRepliesNeverThrowAndEndTheWait)
{
    json twenty = json::array();
    // Ids 120 down to 101 make exactly one full batch, so the browser has to assume that more
    // plans follow.
    for (int32_t id = 120; id > 100; --id)
        twenty.push_back(Element(id));
    // Good, bad, good: reading stops at the bad row, so 140 is kept, 139 is refused and 138 is not
    // reached although it is well formed.
    json badSecond = json::array({Element(140), Element(139)});
    badSecond[1]["address"] = 5;
    badSecond.push_back(Element(138));
    struct Case {
        const char* name;
        json reply;
        size_t plans;
        bool more;
        int32_t total;
    };
    // The plans and the count are read independently: null plans still leave a total of 3, and a
    // count of the wrong type leaves the plans. A total of -1 stands for a count that is absent or
    // not a whole number. Whether more plans follow depends on how many were read, 20 or fewer,
    // and not on the count.
    const Case cases[] = {
        {"null plans", {{"plans", nullptr}, {"FennlockCount", 3}}, 0, false, 3},
        {"no plans", {{"FennlockCount", 3}}, 0, false, 3},
        {"an empty object", json::object(), 0, false, -1},
        {"a list", json::array({Element(1)}), 0, false, -1},
        {"a text", "plans", 0, false, -1},
        {"plans that are a text", {{"plans", "none"}, {"FennlockCount", 2}}, 0, false, 2},
        {"plans that are an object", {{"plans", Element(4)}}, 0, false, -1},
        {"a plan with a wrong-typed key", {{"plans", badSecond}, {"FennlockCount", 9}}, 1, false, 9},
        {"a plan that is not an object", {{"plans", json::array({Element(9), 7})}}, 1, false, -1},
        {"a count that is text", {{"plans", twenty}, {"FennlockCount", "45"}}, 20, true, -1},
        {"a count that is fractional", {{"plans", twenty}, {"FennlockCount", 45.5}}, 20, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before Open, which sends the request that gets this reply.
        ReplyWith(c.reply);
        const auto browser = Open();
        EXPECT_EQ(browser->m_plans.size(), c.plans);
        EXPECT_EQ(browser->m_moreOnServer, c.more);
        EXPECT_EQ(browser->m_totalCount, c.total);
        EXPECT_FALSE(browser->m_loading);
        // The page must also lay out with no plans and with an unknown total.
        Build(*browser);
        EXPECT_EQ(browser->m_statusText->m_text, "");
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    }
    // A failed request (a token the service refuses) ends the wait too.
    service.m_State()->m_Extension<FennlockStore>().m_reply.reset();
    // The token for a request is made from the state's ids when it is sent, so this one names an
    // account that the service refuses.
    editor->m_state->m_accountId = accountId + 1;
    const auto browser = Open();
    // A failed request may put up alerts, which are cleared before the browser is looked at.
    AnswerAlerts();
    EXPECT_TRUE(browser->m_plans.empty());
    EXPECT_FALSE(browser->m_moreOnServer);
    EXPECT_FALSE(browser->m_loading);
}

TEST_F(BrowserFixture, ARepliesAfterTheBrowserClosedDoNothing)
{
    StorePlans(5);
    // Closed and gone before the reply.
    {
        // Held weakly, so the dialog group is the browser's last owner and closing the dialogs
        // destroys it. Were a pending request to own the browser, the expiry check below would
        // fail.
        std::weak_ptr<UIDlgFennlock> gone;
        editor->m_RunEvent([&](CurrentCycle&) { gone = ui::OpenFennlockBrowser(*editor, ""); });
        ui->m_GetDialogGroup().m_CloseAllDialogs();
        EXPECT_TRUE(gone.expired());
        WaitForRequests();
    }
    // Closed but still held (by a preview, say): the reply is dropped. The
    // stand-in's state stays locked until the browser is closed, so that its
    // reply cannot arrive and be taken up before (its routes run under that
    // lock).
    std::shared_ptr<UIDlgFennlock> held;
    {
        auto heldReply = service.m_State();
        editor->m_RunEvent([&](CurrentCycle& cycle) {
            held = ui::OpenFennlockBrowser(*editor, "");
            // Its first batch asked for before it is closed.
            editor->m_RunScheduledPasses();
            (void)cycle;
        });
        editor->m_RunScheduledPasses();
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    }
    // Comes after the block, because the routes need the lock held there; waiting inside it would
    // leave the request unanswered.
    WaitForRequests();
    EXPECT_TRUE(held->m_plans.empty());
    // A reply that is taken up ends the wait, even a malformed one, so a wait that is still on
    // shows that this reply was dropped.
    EXPECT_TRUE(held->m_loading);
}

// ---- picking a plan, its preview and what follows ------------------------------------------------------

class PreviewFixture : public BrowserFixture {
protected:
    PreviewFixture()
    {
        // Ids 125 down to 101, so plan 112 is at index 125 - 112 = 13, the fourth row of the
        // second page.
        StorePlans(25);
        json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
        plan["planGUID"] = "0a1b2c3d-0000-4000-8000-000000000002";
        // Plan 112 is the one listed plan whose data the service can deliver; picking another one
        // from the list makes the download fail.
        service.m_State()->m_Extension<PlanStore>().m_plans[112] = StoredPlan{accountId, plan.dump(), true, nullptr};
        json open = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
        open["planGUID"] = kOpenGuid;
        // EXPECT and not ASSERT, because a constructor cannot use the fatal form, which returns
        // from the function.
        EXPECT_TRUE(editor->m_OpenFromString(open.dump()));
    }
    // Picks the row of plan 112 and waits for its preview.
    std::shared_ptr<UIDlgFennlock> PickPlan112()
    {
        auto browser = Open();
        // Goes to index 10, the page with plan 112. Later tests count on the browser being left
        // there.
        Next(*browser);
        for (ui::CppUIHyperlink2* link : RowLinks(*browser))
            if (link->m_caption->m_text == "112 High Street") {
                // The loop ends right after this, as the links were collected before the action
                // ran and may not outlast it.
                Run(*link->m_action);
                break;
            }
        return browser;
    }
    // Null when no dialog is open or when the top one is not a preview.
    UIDlgFennlockPreview* Preview()
    {
        return dynamic_cast<UIDlgFennlockPreview*>(ui->m_GetDialogGroup().m_GetTop());
    }
    static constexpr const char* kOpenGuid = "0a1b2c3d-0000-4000-8000-000000000001";
};

TEST_F(PreviewFixture, PickingAPlanShowsItsPreviewThenUseThisPlanOpensTheCopy)
{
    const auto browser = PickPlan112();
    EXPECT_EQ(editor->m_state->m_currentPlanId, 112);
    EXPECT_NE(editor->m_GetLogText().find(
                  "UIDlgFennlock::OpenPlanFromList::RunAction - app.m_state->m_currentPlanId set to 112\r\n"),
              std::string::npos);
    EXPECT_EQ(service.m_State()->m_Extension<PlanStore>().m_planInfoRequests, std::vector<int32_t>{112});
    EXPECT_EQ(calls.log, std::vector<std::string>{"plain preview"});
    UIDlgFennlockPreview* preview = Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->m_address, "112 High Street");
    // Index 13 is plan 112, so the token comes from the row that was picked.
    EXPECT_EQ(preview->m_planToken, browser->m_plans[13].qirt);
    EXPECT_EQ(preview->m_browser, browser);
    // The browser stays beneath it.
    EXPECT_TRUE(ui->m_GetDialogGroup().m_Contains(browser.get()));

    // The two buttons, equal, as wide as the wider caption and 20 more.
    Build(*preview);
    std::vector<ui::CppUIButton*> buttons;
    for (const auto& entry : *preview->m_GetLayoutList())
        if (auto* button = dynamic_cast<ui::CppUIButton*>(entry.element.lock().get()))
            buttons.push_back(button);
    ASSERT_EQ(buttons.size(), 2U);
    // The first button in the layout is the one that takes the plan.
    const auto use = std::dynamic_pointer_cast<UIDlgFennlockPreview::UseThisPlan>(buttons[0]->m_action);
    ASSERT_NE(use, nullptr);

    // Not run through Run, so that the state can be checked before the download has been waited
    // for.
    editor->m_RunEvent([&](CurrentCycle& cycle) { use->RunAction(cycle); });
    editor->m_RunScheduledPasses();
    // The plan is marked as used when it is asked for, without waiting for the download to
    // succeed.
    EXPECT_EQ(editor->m_state->m_visitedPlanIds.count(112), 1U);
    WaitForRequests();
    EXPECT_EQ(TopMessage(), "");
    EXPECT_EQ(editor->m_GetData()->m_fennlockOriginalID, 112);
    // Neither the GUID of the plan that was open nor that of the stored plan: the copy gets one of
    // its own, so it is not mistaken for the original. Where it came from is kept in
    // m_fennlockOriginalID.
    EXPECT_NE(editor->m_GetData()->m_planGUID, kOpenGuid);
    EXPECT_NE(editor->m_GetData()->m_planGUID, "0a1b2c3d-0000-4000-8000-000000000002");
    // The preview and the browser beneath it are both closed. The local pointer still holds the
    // browser, which lets its rows be built again below.
    EXPECT_EQ(ui->m_GetDialogGroup().m_GetTop(), nullptr);
    // The address of the copy is asked for once the copy is open, after the earlier request for
    // the preview.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"plain preview", "address of the copy"}));
    // The download carried the user's token and the plan's id.
    const auto& request = service.m_State()->m_Extension<PlanStore>().m_planDataRequests.at(0);
    // The first half of a recorded request is its body and the second the token it was sent with.
    EXPECT_EQ(request.first["PlanId"], 112);
    EXPECT_EQ(request.second, editor->m_state->m_qirt);
    // The plan's row now shows it used.
    const std::vector<ui::CppUIHyperlink2*> links = RowLinks(*browser);
    for (ui::CppUIHyperlink2* link : links)
        EXPECT_EQ(link->m_caption->m_style.m_colour, link->m_caption->m_text == "112 High Street" ? 0x96FF96U : 0xFFFFFFU);
}

TEST_F(PreviewFixture, UsingAPlanThatDoesNotDownloadStillMarksItUsed)
{
    const auto browser = PickPlan112();
    // Plan 113 is not in the plan store: the download fails (404).
    UIDlgFennlockPreview::UseThisPlan use(browser->m_plans[12].qirt);
    // The action is made from the token alone, with no preview for plan 113; the download uses the
    // plan that the token names.
    Run(use);
    AnswerAlerts();
    EXPECT_EQ(editor->m_state->m_visitedPlanIds.count(113), 1U);
    EXPECT_EQ(TopMessage(), "");
    // A failed download leaves the plan that was open in place.
    EXPECT_EQ(editor->m_GetData()->m_planGUID, kOpenGuid);
}

TEST_F(PreviewFixture, BackToListOnlineBringsTheSameBrowserOnTheSamePage)
{
    const auto browser = PickPlan112();
    ASSERT_NE(Preview(), nullptr);
    // Counted before going back, so that a reload of the list would show as one more search.
    const size_t searches = Searches().size();
    UIDlgFennlockPreview::BackToFennlock back(browser);
    Run(back);
    EXPECT_EQ(editor->m_GetData()->m_documentOpen, 0);
    EXPECT_EQ(ui->m_GetDialogGroup().m_GetTop(), browser.get());
    // Still on the second page, where plan 112 was picked, and not back at the start of the list.
    EXPECT_EQ(browser->m_firstIndex, 10U);
    EXPECT_EQ(Searches().size(), searches);
    EXPECT_TRUE(calls.log.empty() || calls.log.back() != "open a plan");
}

TEST_F(PreviewFixture, BackToListOfflineLoggedOutOrWithoutABrowserGoesToTheStartScreensWay)
{
    struct Case {
        const char* name;
        bool offline;
        bool loggedOut;
        bool withBrowser;
    };
    const Case cases[] = {
        {"offline", true, false, true},
        {"logged out", false, true, true},
        {"the browser gone", false, false, false},
    };
    // One browser serves all the cases and stays alive throughout, so in the first two it is the
    // offline or logged-out state, and not a lost browser, that sends the user to "open a plan".
    const auto browser = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.log.clear();
        // Both settings are written in every case, so offline mode from the first does not carry
        // over to the next.
        editor->m_workOffline = c.offline;
        editor->m_email = c.loggedOut ? "" : "surveyor@example.com";
        UIDlgFennlockPreview::BackToFennlock back(c.withBrowser ? browser : nullptr);
        Run(back);
        EXPECT_EQ(calls.log, std::vector<std::string>{"open a plan"});
        // The plan is closed; the browser is not brought back.
        EXPECT_EQ(editor->m_GetData()->m_documentOpen, 0);
    }
}

TEST_F(PreviewFixture, APreviewMadeAfterTheBrowserWentHasNoAddressNorToken)
{
    // Set by hand, as the pick that would normally set it is left out here.
    editor->m_state->m_currentPlanId = 112;
    std::weak_ptr<UIDlgFennlock> gone;
    {
        const auto browser = Open();
        gone = browser;
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    }
    ASSERT_TRUE(gone.expired());
    // The step that follows the plan info reply, run with a browser that no longer exists. The
    // address and the token come from the browser's rows, so without it the preview still opens
    // but has neither.
    UIDlgFennlock::OpenPlanFromList::AfterGetPlanInfo after(gone);
    Run(after);
    UIDlgFennlockPreview* preview = Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->m_address, "");
    EXPECT_EQ(preview->m_planToken, "");
    EXPECT_EQ(preview->m_browser, nullptr);
}

TEST_F(PreviewFixture, ThePartnerSchemeOf2025TakesThePlanWithoutAPreview)
{
    auto call = std::make_unique<PartnerCall>();
    // Scheme 3 makes picking a row take the plan straight away.
    call->scheme = 3;
    editor->m_integrationCall = std::move(call);
    const auto browser = PickPlan112();
    // No plan info is requested, which is what a preview would need; the one request that follows
    // is for the plan's data.
    EXPECT_TRUE(service.m_State()->m_Extension<PlanStore>().m_planInfoRequests.empty());
    EXPECT_EQ(service.m_State()->m_Extension<PlanStore>().m_planDataRequests.size(), 1U);
    EXPECT_EQ(editor->m_GetData()->m_fennlockOriginalID, 112);
    // Back to 0, unlike after a pick with a preview, where it stays at the plan's id.
    EXPECT_EQ(editor->m_state->m_currentPlanId, 0);
    EXPECT_EQ(Preview(), nullptr);
}

TEST(FennlockPreviewDrawing, TheAddressBarOnlyInAWindowTallerThanTheButtons)
{
    struct Case {
        int32_t height;
        bool bar;
    };
    for (const Case& c : {Case{768, true}, Case{60, false}}) {
        SCOPED_TRACE(c.height);
        HeadlessOptions options;
        options.clientRect = CMRect(0, 0, 1024, c.height);
        HeadlessEditor editor(options);
        editor.m_SetUiServices(std::make_shared<ui::CQVRIfcUI>(std::make_unique<tarvex_test::StandInFactory>()));
        // Created without being opened as a dialog, so no service is needed; the plan it should
        // list is put in by hand.
        const auto browser = UIDlgFennlock::Create(editor, "");
        PlanListEntry plan;
        plan.planID = 77;
        plan.qirt = "1-2-3-77";
        plan.address = "7 Mill Lane";
        browser->m_plans.push_back(plan);
        // Has to be set before the preview is made: its constructor finds the address and token by
        // looking for this id among the browser's plans.
        editor.m_state->m_currentPlanId = 77;
        UIDlgFennlockPreview preview(editor, browser);
        EXPECT_EQ(preview.m_address, "7 Mill Lane");
        EXPECT_EQ(preview.m_planToken, "1-2-3-77");
        FramePreparer prepare;
        preview.m_BuildUI(editor, prepare, editor.m_GetClientRect(), editor.m_GetTextMeasurer(), 0, 0, 0, 96);
        tarvex_test::RecordingDrawing drawing;
        preview.m_Draw(editor, drawing, 0, 0, 0);
        // The check on the first call below needs at least one; comparing with rfind at position 0
        // tests how that call begins.
        ASSERT_FALSE(drawing.calls.empty());
        // No preview image yet: the preview is white.
        EXPECT_EQ(drawing.calls[0].rfind("fillRectangle colour 16777215 ", 0), 0U) << drawing.calls[0];
        // 3157293 is 0x302D2D, the bar's colour. The bar and its text come together: one of each
        // at a height of 768, and none at 60, where the buttons leave no room.
        EXPECT_EQ(drawing.m_Count("fillRectangle colour 3157293 "), c.bar ? 1 : 0);
        EXPECT_EQ(drawing.m_Count("text 7 Mill Lane at "), c.bar ? 1 : 0);
    }
}

} // namespace FennlockBrowserTest
