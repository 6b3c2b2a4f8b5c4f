/*
 * Shows the account's online plans with a search box and paging, and opens the one that is
 * clicked. Create builds the widgets and queues the first request; replies come back as
 * ListPlansResult, which reads them into m_plans and asks for a redraw, where m_BuildUI makes the
 * visible page. The actions refer to the list weakly, and those that touch it after a wait also
 * check that it is still on the dialog stack. m_searchNumber ties a reply to its search. Each
 * change of the search text adds a timer, and the list is emptied and asked for again only once
 * the text has rested.
 */
#include "ui/dialogs/UIDlgOnlinePlanList.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/cloud/OpenPlan.h"
#include "api/cloud/PlanListRows.h"
#include "api/cloud/UIDlgFennlock.h"
#include "core/ApiKeys.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/IntegrationCall.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"

namespace Tarvex::editor::ui {

// Named, not anonymous: the library's files are compiled together in batches.
namespace online_plan_list {

CppUIStyle ListStyle()
{
    CppUIStyle style;
    GetDialogStyle(style);
    return style;
}

// The pointer is borrowed from the app, so fetch it again in each action instead of keeping it
// across the queue. Null stands both for no call and for a call without active details.
IntegrationCall* ListActiveCall(CQVRBaseApp_Edit& app)
{
    return app.m_integrationCall && app.m_integrationCall->m_HasActiveDetails() ? app.m_integrationCall.get()
                                                                                : nullptr;
}

void QueueListAction(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const std::string& source)
{
    // Queued work runs after the current action has returned; the wake-up keeps it from waiting
    // for the next input.
    app.m_QueueActionWithSource(std::move(action), source);
    app.m_WakeUp();
}

// The list, when it is still on the dialog stack.
std::shared_ptr<UIDlgOnlinePlanList> ListOnStack(CQVRBaseApp_Edit& app, const std::weak_ptr<UIDlgOnlinePlanList>& held)
{
    std::shared_ptr<UIDlgOnlinePlanList> list = held.lock();
    CQVRIfcUI* ui = GetEditorUi(app);
    // A live pointer is not enough: something else may still hold a list that the user has closed.
    // An empty result tells the caller to do nothing.
    if (!list || !ui || !ui->m_GetDialogGroup().m_Contains(list.get()))
        return {};
    return list;
}

// The number of characters of a UTF-8 text.
std::size_t CharacterCount(const std::string& text)
{
    std::size_t count = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted. The two bytes 0xC3 0xA9
    // of "é" thus count as one.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace online_plan_list

using namespace online_plan_list;

bool ReadListedPlan(ListedPlan& plan, const nlohmann::json& element)
{
    return api::ReadPlanListEntry(plan, element);
}

std::string GetSourceLabel(const ListedPlan& plan)
{
    // Sources 1, 3, 4, 5 and 7 get no label even when the plan carries a reference, so this test
    // must come before the one for theirRef.
    switch (plan.source) {
    case 1:
    case 3:
    case 4:
    case 5:
    case 7:
        return {};
    default:
        break;
    }
    // A reference wins over the fixed source names below. Ten bytes are shown whole; eleven, such
    // as "ABCDEFGHIJK", become "ABCDEFG...", which is ten long again.
    if (!plan.theirRef.empty())
        return plan.theirRef.size() > 10 ? plan.theirRef.substr(0, 7) + "..." : plan.theirRef;
    switch (plan.source) {
    case 2:
        return "PANV";
    case 6:
        return "ZENT";
    case 8:
        return "VARN";
    default:
        return {};
    }
}

std::string ListSearchSegment(const std::string& search)
{
    // Dots, pluses and slashes are dropped before encoding, so they do not appear in the path in
    // any form, not even as escapes.
    std::string kept;
    for (const char c : search)
        if (c != '.' && c != '+' && c != '/')
            kept += c;
    std::string segment = api::UrlEncode(kept);
    // An empty search would leave the path without its last segment, so "-" fills the place.
    if (segment.empty())
        return "-";
    // A segment must not end in an encoded blank: "a/b. " is first reduced to "ab ", then encoded
    // as "ab%20" and sent as "ab%20-".
    if (segment.ends_with("%20"))
        segment += "-";
    return segment;
}

// ---- the dialog ------------------------------------------------------------------------------

UIDlgOnlinePlanList::UIDlgOnlinePlanList(CQVRBaseApp_Edit& app) : CppUIDialog2(app, s_name, 640, 350, ListStyle()) { }

UIDlgOnlinePlanList::~UIDlgOnlinePlanList() = default;

std::shared_ptr<UIDlgOnlinePlanList> UIDlgOnlinePlanList::Create(CQVRBaseApp_Edit& app)
{
    auto list = std::make_shared<UIDlgOnlinePlanList>(app);
    // Set before any widget or request is made, as m_RequestBatch and m_BuildUI hand m_self to the
    // actions they create. The constructor cannot do it, since no shared pointer exists yet.
    list->m_self = list;
    // The links below sit inside the list's own widgets. Holding the list strongly there would
    // form a ring and keep it alive after it is closed.
    const std::weak_ptr<UIDlgOnlinePlanList> self = list;
    const Strings& strings = app.m_GetStringsTable();
    const std::shared_ptr<CppUIRowSet> rows = list->m_root->m_AddRowSet();

    const std::shared_ptr<CppUIColumnSet> title = rows->m_AddRowWithPadding(40, 0, 0, 0, 0)->m_AddColumnSet();
    title->m_AddColumnWithPadding(200, 24, 0, 0, 0)
        ->m_AddText(strings.m_Plans(), PlanListTextStyle(20.0, true, 0xFFFFFF), 1, 0);
    const std::shared_ptr<CppUIColumnSet> search = title->m_AddColumn(0)->m_AddColumnSet();
    search->m_AddColumn(30)->m_AddImage("search_light.png", 16, 16, 0, 0);
    search->m_AddColumn(0)->m_AddOrUpdateTextBox(app, list->m_searchBox, "search", "");
    title->m_AddColumnWithPadding(100, 0, 0, 16, 0)
        ->m_AddImageButton("close_light.png", 16, 16, 2, 0, std::make_shared<CloseOneDialog>(), "Esc",
                           CloseButtonMargin(app));

    // The table takes its widths from m_Widths, and so does each page in m_BuildUI. Both need the
    // same source for the headings to stand above their columns.
    list->m_listRows = AddPlanListTable(*rows, strings, list->m_Widths());

    const std::shared_ptr<CppUIColumnSet> footer = rows->m_AddRowWithPadding(40, 10, 0, 10, 0)->m_AddColumnSet();
    // Kept in a member because m_BuildUI rewrites the caption at every pass, from the search text
    // and the last count.
    list->m_fennlockLink = footer->m_AddColumn(100)->m_AddHyperlink(
        list->m_GetFennlockLinkText(), list->m_GetLinkTextStyle(), 1, 0, std::make_shared<Fennlock>(self), "");
    list->m_fennlockLink->m_name = "fennlock";
    list->m_retrievingText
        = AddPlanListPaging(*footer, strings, std::make_shared<PrevPage>(self), std::make_shared<NextPage>(self));

    // Queued, not run here: GetPlansFromApi works only for a list on the dialog stack, and the
    // caller puts it there after this function returns.
    QueueListAction(app, std::make_shared<GetPlansFromApi>(self), "UIDlgOnlinePlanList::UIDlgOnlinePlanList");
    return list;
}

std::shared_ptr<UIDlgOnlinePlanList> OpenOnlinePlanList(CQVRBaseApp_Edit& app)
{
    std::shared_ptr<UIDlgOnlinePlanList> list = UIDlgOnlinePlanList::Create(app);
    // Without an editor UI the list is returned but not opened. The request queued by Create then
    // finds it off the stack and asks for nothing.
    if (CQVRIfcUI* ui = GetEditorUi(app))
        ui->m_GetDialogGroup().m_OpenDialog(app, list);
    return list;
}

std::string UIDlgOnlinePlanList::m_GetSearchText() const
{
    // Before the box or its control exists the search counts as empty.
    return m_searchBox && m_searchBox->m_control ? m_searchBox->m_control->m_GetText() : std::string();
}

std::string UIDlgOnlinePlanList::m_GetFennlockLinkText() const
{
    // The order of the tests matters. A search of two characters or fewer gives the hint whatever
    // an earlier reply said, and a refusal hides any count. A negative count means that none is
    // known yet.
    std::string caption = "Fennlock: ";
    if (CharacterCount(m_GetSearchText()) <= 2)
        return caption + "Search for a postcode";
    if (m_fennlockDenied)
        return caption + "Unavailable";
    // No reply has given a count for this search yet.
    if (m_fennlockCount < 0)
        return caption + "...";
    if (m_fennlockCount == 0)
        return caption + "No matches";
    if (m_fennlockCount == 1)
        return caption + "1 match";
    return caption + std::to_string(m_fennlockCount) + " matches";
}

std::string UIDlgOnlinePlanList::m_ListPath(CQVRBaseApp_Edit& app, int32_t lowerThanPlanId,
                                            const std::string& search) const
{
    // The path asks for two pages at a time, so a page size of 10 requests 20 plans. m_ListBody
    // and the reading of the reply use the same product; change all three together.
    return "/qirt/" + CreateQIRT(app.m_state->m_accountId, 0, app.m_state->m_tokenThirdId)
           + "/ListPlans/LoggedIn/" + std::to_string(lowerThanPlanId) + "/" + std::to_string(2 * m_pageSize) + "/"
           + ListSearchSegment(search);
}

nlohmann::json UIDlgOnlinePlanList::m_ListBody(CQVRBaseApp_Edit& app, int32_t lowerThanPlanId,
                                               const std::string& search) const
{
    // The search goes into the body as typed; only the path form needs the filtering of
    // ListSearchSegment.
    return {{"accountID", app.m_state->m_accountId},
            {"isMasterAccount", app.m_state->m_isMasterAccount},
            {"lowerThanPlanId", lowerThanPlanId},
            {"planCount", 2 * m_pageSize},
            {"search", search}};
}

void UIDlgOnlinePlanList::m_RequestBatch(CurrentCycle& cycle, int32_t lowerThanPlanId)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    api::ApiClient* client = api::FindApiClient(app);
    if (!client) {
        // Nothing can be asked: the wait ends with what is listed.
        app.m_AddToErrorLog("UIDlgOnlinePlanList - no request layer; no plans asked for");
        // No reply will come to clear these two, so they are cleared here. Otherwise the
        // retrieving text would stay and the next page would still be offered.
        m_retrieving = false;
        m_moreOnServer = false;
        InvalidateWholeView(app);
        return;
    }
    const std::string search = m_GetSearchText();
    // The reply carries the search number of this moment, so it can be told apart from replies to
    // later searches.
    auto result = std::make_shared<ListPlansResult>(m_self, m_searchNumber);
    // The feature word picks the form of the request; both forms deliver to the same
    // ListPlansResult.
    if (app.m_HasFeatureWord("useNewListPlansApi")) {
        // The body names the account: the user's token proves it.
        api::ApiHeaders headers;
        // Without a token the request still goes out, just without the authorization header.
        if (!app.m_state->m_qirt.empty())
            headers.push_back(api::AuthorizationHeader(app.m_state->m_qirt));
        client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/PlanList",
                                                            m_ListBody(app, lowerThanPlanId, search), std::move(result),
                                                            1, 5000, api::kCheckServerIssue, std::move(headers));
        return;
    }
    client->m_GetRequestsAsync(cycle)->m_GetJsonFromApiAsync(
        client->m_GetApiBaseUrl() + m_ListPath(app, lowerThanPlanId, search), std::move(result), 5000);
}

void UIDlgOnlinePlanList::m_OnTextBoxChanged(CurrentCycle& cycle, UIEltPlatformControl& /*control*/)
{
    // The action is run on the spot, so the time of the change is noted at once and not when a
    // queue gets to it.
    OnChangeSearch(m_self).RunAction(cycle);
}

void UIDlgOnlinePlanList::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                                    CQVRDrawTextMeasurer* measurer, int /*first*/, int /*second*/, int /*third*/,
                                    int /*dpi*/)
{
    // The page is rebuilt at every call, without a changed flag. Code that alters m_plans,
    // m_firstIndex or m_retrieving therefore has only to invalidate the view.
    m_layout.reset();
    ++m_layoutGeneration;
    m_listRows->m_rows.clear();
    // The number of rows placed is kept for NextPage::IsEnabled, which has to know where the
    // visible page ends.
    m_rowsShown = AddPlanListPage(app, *m_listRows, m_plans, m_firstIndex, m_pageSize, measurer, m_Widths(),
                                  GetSourceLabel, [this](const ListedPlan& plan) -> std::shared_ptr<CAction> {
                                      return std::make_shared<OpenPlanFromList>(plan, m_self);
                                  });
    m_retrievingText->m_text = m_retrieving ? app.m_GetStringsTable().m_RetrievingPlans() : std::string();
    if (m_fennlockLink && m_fennlockLink->m_caption)
        m_fennlockLink->m_caption->m_text = m_GetFennlockLinkText();
    app.m_layers->m_main.m_SetChanged(7);
    m_Layout(app);
}

// ---- the batches -----------------------------------------------------------------------------

bool UIDlgOnlinePlanList::GetPlansFromApi::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<UIDlgOnlinePlanList> list = ListOnStack(cycle.m_GetApp(), m_list);
    if (!list)
        return true;
    // Raised before the request is made, so the new request carries the new number and replies
    // still on their way for the old one no longer match.
    ++list->m_searchNumber;
    list->m_RequestBatch(cycle, s_firstBatchBelow);
    return true;
}

bool UIDlgOnlinePlanList::ListPlansResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::shared_ptr<UIDlgOnlinePlanList> list = ListOnStack(app, m_list);
    // Gone, or the reply of a search the user has typed over.
    if (!list || m_searchNumber != list->m_searchNumber)
        return true;
    // The expected size is the number of plans the request asked for. The call also updates
    // m_moreOnServer, on which paging depends.
    ReadPlanListBatch(app, m_jsonReply, 2 * list->m_pageSize, list->m_plans, list->m_moreOnServer,
                      "UIDlgOnlinePlanList");
    // The reply of an older search has already returned above, so it cannot end the wait of a
    // newer request.
    list->m_retrieving = false;
    InvalidateWholeView(app);
    if (m_jsonReply.is_object()) {
        const auto count = m_jsonReply.find("FennlockCount");
        // The JSON library calls an unsigned number an integer too, so the second test excludes
        // it. A count of 3000000000 is above 2147483647, fails the first test, is kept out of the
        // second and gets logged, instead of being narrowed to a wrong value. So does -1, which
        // would otherwise read as "not known yet".
        if (count != m_jsonReply.end() && !count->is_null()) {
            // A count that is not a whole number from 0 up leaves the link
            // as it was.
            if (count->is_number_unsigned() && count->get<uint64_t>() <= uint64_t(INT32_MAX))
                list->m_fennlockCount = static_cast<int32_t>(count->get<uint64_t>());
            else if (count->is_number_integer() && !count->is_number_unsigned() && count->get<int64_t>() >= 0
                     && count->get<int64_t>() <= INT32_MAX)
                list->m_fennlockCount = static_cast<int32_t>(count->get<int64_t>());
            else
                app.m_AddToErrorLog("UIDlgOnlinePlanList::ListPlansResult - the Fennlock count is not a count");
            const auto denied = m_jsonReply.find("FennlockDenied");
            // A missing field or one that is not a boolean counts as not denied. The type is
            // tested first because get<bool> throws on another type.
            list->m_fennlockDenied = denied != m_jsonReply.end() && denied->is_boolean() && denied->get<bool>();
        }
    }
    return true;
}

// ---- paging ----------------------------------------------------------------------------------

bool UIDlgOnlinePlanList::NextPage::IsEnabled()
{
    const std::shared_ptr<UIDlgOnlinePlanList> list = m_list.lock();
    // m_rowsShown is that of the last drawing, so the answer fits the page on screen. Reading
    // needs only a live list, not one on the stack.
    return list
        && PlanListHasNextPage(list->m_firstIndex, list->m_rowsShown, list->m_plans.size(), list->m_moreOnServer);
}

bool UIDlgOnlinePlanList::NextPage::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::shared_ptr<UIDlgOnlinePlanList> list = ListOnStack(app, m_list);
    if (!list)
        return true;
    // Moved first, so that the test below judges the page being turned to and not the one being
    // left.
    list->m_firstIndex += list->m_pageSize;
    if (PlanListWantsBatch(list->m_firstIndex, list->m_pageSize, list->m_plans.size(), list->m_moreOnServer)) {
        // One batch at a time: a batch still on its way brings the next page.
        if (!list->m_retrieving) {
            // Set before the request, because m_RequestBatch clears it again when there is no
            // client. The other order would leave the list waiting for good.
            list->m_retrieving = true;
            // The last plan's ID goes out as the upper bound, so the batch continues where the
            // list ends. This relies on m_plans keeping the server's order.
            list->m_RequestBatch(cycle, list->m_plans.back().planID);
        }
        // No redraw is asked for here; the arriving reply does that, and so does m_RequestBatch
        // when it has no client.
        return true;
    }
    InvalidateWholeView(app);
    return true;
}

bool UIDlgOnlinePlanList::PrevPage::IsEnabled()
{
    const std::shared_ptr<UIDlgOnlinePlanList> list = m_list.lock();
    return list && list->m_firstIndex != 0 && !list->m_plans.empty();
}

bool UIDlgOnlinePlanList::PrevPage::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<UIDlgOnlinePlanList> list = m_list.lock();
    if (!list)
        return true;
    // Going back needs no request, since the earlier pages are still in m_plans.
    list->m_firstIndex = PlanListPreviousFirst(list->m_firstIndex, list->m_pageSize);
    InvalidateWholeView(cycle.m_GetApp());
    return true;
}

// ---- the search and the Fennlock ----------------------------------------------------------------

bool UIDlgOnlinePlanList::OnChangeSearch::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::shared_ptr<UIDlgOnlinePlanList> list = m_list.lock();
    if (!list)
        return true;
    // Every change notes its time and adds a timer; older timers are not cancelled but find out
    // for themselves that they are outdated.
    list->m_lastChangeTick = app.m_GetTickCount();
    app.m_timers.m_AddPendingTimer(std::make_shared<AfterChangeSearchDelay>(m_list), list->m_searchDelay,
                                   "UIDlgOnlinePlanList::OnChangeSearch::RunAction");
    return true;
}

bool UIDlgOnlinePlanList::AfterChangeSearchDelay::RunAction(CurrentCycle& cycle)
{
    // With a delay of 500 and changes at 1000 and 1300, the first timer runs at 1500, sees that
    // only 200 have passed and stops. The second runs at 1800, sees 500 and starts the search.
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::shared_ptr<UIDlgOnlinePlanList> list = ListOnStack(app, m_list);
    if (!list)
        return true;
    // A later change has a timer of its own.
    if (app.m_GetTickCount() - list->m_lastChangeTick < list->m_searchDelay)
        return true;
    // Emptied before the new request, so that the new matches are not listed behind those of the
    // old search. Whether the server has more is unknown again, and the page goes back to the
    // first.
    list->m_plans.clear();
    list->m_moreOnServer = true;
    list->m_firstIndex = 0;
    QueueListAction(app, std::make_shared<GetPlansFromApi>(m_list), "UIDlgOnlinePlanList::AfterChangeSearchDelay");
    return true;
}

bool UIDlgOnlinePlanList::Fennlock::IsEnabled()
{
    const std::shared_ptr<UIDlgOnlinePlanList> list = m_list.lock();
    // Neither an unknown count, which is negative, nor a count of 0 enables the link.
    return list && list->m_fennlockCount > 0;
}

bool UIDlgOnlinePlanList::Fennlock::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<UIDlgOnlinePlanList> list = m_list.lock();
    if (!list)
        return true;
    // Passes the text in the box at the time of the click, which may be newer than the search the
    // count belongs to.
    OpenFennlockBrowser(cycle.m_GetApp(), list->m_GetSearchText());
    return true;
}

// ---- opening a listed plan ------------------------------------------------------------------------

bool UIDlgOnlinePlanList::OpenPlanFromList::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The IDs come from the plan's token, not from the listed fields. A plan ID of 0 means that
    // there is nothing to ask for, so it is reported and the action ends.
    const QIRTIds ids = GetIdsFromQIRT(m_plan.qirt);
    if (ids.planId == 0) {
        // The token itself stays out of the report: it opens the plan.
        const nlohmann::json details
            = {{"accountId", ids.accountId}, {"planId", ids.planId}, {"thirdId", ids.thirdId}};
        app.m_ReportIssueToTechnicalSupport(
            "UIDlgOnlinePlanList", "OpenPlanFromList::RunAction", "", "planInfo.planID == 0", details.dump(),
            "We encountered an issue downloading your plan.\r\nPlease close Tarvex and try again.");
        return true;
    }
    IntegrationCall* call = ListActiveCall(app);
    // A choice of 0 means not made yet. CopyOrUse sets it and queues this action again, which then
    // passes this test and goes on to the download.
    if (call && call->m_GetCallingScheme() == 3 && call->m_GetCopyOrUseChoice() == 0) {
        // A plan that already has a reference is copied without asking, as mode 1. Otherwise the
        // user decides: Yes queues mode 1, the copy, and No queues mode 2, the plan itself.
        if (!m_plan.theirRef.empty()) {
            QueueListAction(app, std::make_shared<CopyOrUse>(m_plan, m_list, 1),
                            "UIDlgOnlinePlanList::OpenPlanFromList::RunAction");
        } else {
            QueueListAction(app,
                            std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                                "Do you want to copy this plan?\r\n\r\nYes makes a copy and uses the copy for this "
                                "survey.\r\nNo uses this plan for this survey.",
                                2, std::make_shared<CopyOrUse>(m_plan, m_list, 1),
                                std::make_shared<CopyOrUse>(m_plan, m_list, 2)),
                            "UIDlgOnlinePlanList::OpenPlanFromList::RunAction");
        }
        return true;
    }
    QueueListAction(
        app, std::make_shared<CUIGroupDialogs::ShowCentredMessage>(app.m_GetStringsTable().m_RetrievingPlan(), nullptr),
        "UIDlgOnlinePlanList::OpenPlanFromList::RunAction");
    // Noted when the plan is asked for, so it stays in the set even if the download then fails.
    app.m_state->m_visitedPlanIds.insert(ids.planId);
    api::ApiClient* client = api::FindApiClient(app);
    if (!client) {
        app.m_AddToErrorLog("UIDlgOnlinePlanList::OpenPlanFromList - no request layer; the plan is not downloaded");
        return true;
    }
    const nlohmann::json body = {{"ApiKey", GetAppApiKey(app.m_GetConfiguration())}, {"PlanId", ids.planId}};
    // The listed token serves for an ordinary account. For a master account a new one is made from
    // the account that owns the plan. The header and the result below must both get the token
    // chosen here.
    std::string token = m_plan.qirt;
    if (app.m_state->m_isMasterAccount)
        token = CreateQIRT(m_plan.planAccountID, ids.planId, app.m_state->m_tokenThirdId);
    // The service hands the plan only to a holder of its token.
    api::ApiHeaders headers;
    headers.push_back(api::AuthorizationHeader(token));
    // The lock can give null, since this action also runs from the queue, after the list may have
    // gone.
    auto result = std::make_shared<api::OpenPlan::OpenPlanResult>(token, m_list.lock());
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/PlanData", body,
                                                        std::move(result), 1, 5000, api::kCheckServerIssueAndResult,
                                                        std::move(headers));
    return true;
}

bool UIDlgOnlinePlanList::CopyOrUse::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    IntegrationCall* call = ListActiveCall(app);
    // The call that asked has ended, or the choice was made already.
    if (!call || call->m_GetCallingScheme() != 3 || call->m_GetCopyOrUseChoice() != 0)
        return true;
    // The choice must be stored before the plan is opened again. With the choice still at 0,
    // OpenPlanFromList would queue this action or the question once more instead of downloading.
    call->m_SetCopyOrUseChoice(m_mode);
    QueueListAction(app, std::make_shared<OpenPlanFromList>(m_plan, m_list), "UIDlgOnlinePlanList::CopyOrUse");
    return true;
}

} // namespace Tarvex::editor::ui
