/*
 * Shows a dialog that lists plans found on the service page by page and opens the one the user
 * picks. Plans arrive in batches of two pages: GetPlansFromApi asks for ids below the last one
 * loaded, ListPlansResult adds the reply to m_plans, and m_BuildUI makes rows from m_firstIndex
 * on. The batch and paging actions hold a weak pointer to the dialog and do nothing once it is
 * gone. m_loading keeps a further batch from being asked for while one is under way.
 */
#include "api/cloud/UIDlgFennlock.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/cloud/OpenPlan.h"
#include "api/cloud/PlanListRows.h"
#include "api/cloud/UIDlgFennlockPreview.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/ExportServices.h"
#include "editor/IntegrationCall.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"

namespace Tarvex::editor::ui {

// Named, not anonymous: the library's files are compiled together in batches.
namespace fennlock_browser {

// A function, because the base class takes the finished style as a constructor argument, before
// the constructor body could fill one in.
CppUIStyle BrowserStyle()
{
    CppUIStyle style;
    GetDialogStyle(style);
    return style;
}

// Gives null both without a partner call and with one that has no active details. The app owns the
// object, so use the pointer within the current action and do not store it.
const IntegrationCall* BrowserActiveCall(const CQVRBaseApp_Edit& app)
{
    return app.m_integrationCall && app.m_integrationCall->m_HasActiveDetails() ? app.m_integrationCall.get()
                                                                                : nullptr;
}

void QueueBrowserAction(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action)
{
    app.m_QueueActionWithSource(std::move(action), "(unknown)");
    app.m_WakeUp();
}

// The first batch has no loaded plan to go on from, so it asks for ids below this high number;
// later batches pass the id of the last plan loaded.
constexpr int32_t kFirstBatchBelow = 999999999;

} // namespace fennlock_browser

using namespace fennlock_browser;

UIDlgFennlock::UIDlgFennlock(CQVRBaseApp_Edit& app, std::string searchText)
    : CppUIDialog2(app, "UIDlgFennlock", 640, 350, BrowserStyle()), m_searchText(std::move(searchText))
{
}

UIDlgFennlock::~UIDlgFennlock() = default;

std::shared_ptr<UIDlgFennlock> UIDlgFennlock::Create(CQVRBaseApp_Edit& app, std::string searchText)
{
    auto browser = std::make_shared<UIDlgFennlock>(app, std::move(searchText));
    // Set here because the constructor runs before the shared pointer exists. m_BuildUI hands
    // m_self to the row actions, so make the dialog through Create and not with the constructor
    // alone.
    browser->m_self = browser;
    const std::weak_ptr<UIDlgFennlock> self = browser;
    const Strings& strings = app.m_GetStringsTable();
    const std::shared_ptr<CppUIRowSet> rows = browser->m_root->m_AddRowSet();

    const std::shared_ptr<CppUIColumnSet> title = rows->m_AddRowWithPadding(40, 0, 0, 0, 0)->m_AddColumnSet();
    title->m_AddColumnWithPadding(200, 24, 0, 0, 0)
        ->m_AddText("Fennlock", PlanListTextStyle(20.0, true, 0xFFFFFF), 1, 0);
    title->m_AddColumn(0);
    title->m_AddColumnWithPadding(100, 0, 0, 16, 0)
        ->m_AddImageButton("close_light.png", 16, 16, 2, 0, std::make_shared<CloseOneDialog>(), "Esc",
                           CloseButtonMargin(app));

    // Kept because m_BuildUI empties and refills these rows, while the title and footer are made
    // once here.
    browser->m_listRows = AddPlanListTable(*rows, strings, browser->m_Widths());

    const std::shared_ptr<CppUIColumnSet> footer = rows->m_AddRowWithPadding(40, 10, 0, 10, 0)->m_AddColumnSet();
    footer->m_AddColumn(100);
    browser->m_statusText
        = AddPlanListPaging(*footer, strings, std::make_shared<PrevPage>(self), std::make_shared<NextPage>(self));

    // Queued, so it runs on a later pass, when OpenFennlockBrowser has put the dialog into the
    // group where ListPlansResult looks for it.
    QueueBrowserAction(app, std::make_shared<GetPlansFromApi>(self, kFirstBatchBelow));
    return browser;
}

std::shared_ptr<UIDlgFennlock> OpenFennlockBrowser(CQVRBaseApp_Edit& app, std::string searchText)
{
    std::shared_ptr<UIDlgFennlock> browser = UIDlgFennlock::Create(app, std::move(searchText));
    // Without a UI the dialog is made but not shown, and the returned pointer is what keeps it
    // alive.
    if (CQVRIfcUI* ui = GetEditorUi(app))
        ui->m_GetDialogGroup().m_OpenDialog(app, browser);
    return browser;
}

std::string UIDlgFennlock::SourceLabel(CQVRBaseApp_Edit& app, const api::PlanListEntry& plan)
{
    const IntegrationCall* call = BrowserActiveCall(app);
    if (!call || call->m_GetCallingAppType() != 5 || plan.source != 8)
        return {};
    // A reference of up to 10 characters is shown as it is: "AB-1234567" fits, while "AB-12345678"
    // with 11, or an empty one, gets the fixed label below.
    if (!plan.theirRef.empty() && plan.theirRef.size() <= 10)
        return plan.theirRef;
    return "VESKA";
}

std::string UIDlgFennlock::m_BatchPath(CQVRBaseApp_Edit& app, int32_t lowerThanPlanId) const
{
    // The search is the last part of the path and must not be empty or end in an encoded blank. An
    // empty search becomes "-", and "oak " becomes "oak%20" and then "oak%20-".
    std::string search = api::UrlEncode(m_searchText);
    if (search.empty())
        search = std::string(1, '-');
    else if (search.size() >= 3 && search.compare(search.size() - 3, 3, "%20") == 0)
        search += "-";
    // The token carries plan id 0, since the list belongs to the account and not to one plan. With
    // a page size of 10, the first batch of an empty search ends in "/999999999/20/-".
    return "/qirt/" + CreateQIRT(app.m_state->m_accountId, 0, app.m_state->m_tokenThirdId) + "/SearchFennlock/"
           + std::to_string(lowerThanPlanId) + "/" + std::to_string(2 * m_pageSize) + "/" + search;
}

void UIDlgFennlock::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                              CQVRDrawTextMeasurer* measurer, int /*first*/, int /*second*/, int /*third*/,
                              int /*dpi*/)
{
    // A fresh layout for the rows made below.
    m_layout.reset();
    ++m_layoutGeneration;
    // The rows of the last build go first, or the new page would be added below them.
    m_listRows->m_rows.clear();
    // The number of rows that were placed is kept for NextPage::IsEnabled, which needs it to tell
    // whether more plans follow.
    m_rowsShown = AddPlanListPage(
        app, *m_listRows, m_plans, m_firstIndex, m_pageSize, measurer, m_Widths(),
        [&app](const api::PlanListEntry& plan) { return SourceLabel(app, plan); },
        [this](const api::PlanListEntry& plan) -> std::shared_ptr<CAction> {
            return std::make_shared<OpenPlanFromList>(m_self, plan.qirt);
        });
    // Set before m_Layout, so that the layout works with the current text.
    m_statusText->m_text = m_loading ? app.m_GetStringsTable().m_RetrievingPlans() : std::string();
    m_Layout(app);
}

// ---- the batches ----------------------------------------------------------------------------------

bool UIDlgFennlock::GetPlansFromApi::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::shared_ptr<UIDlgFennlock> browser = m_browser.lock();
    if (!browser)
        return true;
    api::ApiClient* client = api::FindApiClient(app);
    if (!client) {
        // Nothing can be asked: the wait ends with what is loaded.
        app.m_AddToErrorLog("UIDlgFennlock::GetPlansFromApi - no request layer; no plans asked for");
        browser->m_loading = false;
        // Cleared as well, or the next page would ask again for a batch that cannot come.
        browser->m_moreOnServer = false;
        InvalidateWholeView(app);
        return true;
    }
    client->m_GetRequestsAsync(cycle)->m_GetJsonFromApiAsync(
        client->m_GetApiBaseUrl() + browser->m_BatchPath(app, m_lowerThanPlanId),
        std::make_shared<ListPlansResult>(m_browser), 10000);
    return true;
}

bool UIDlgFennlock::ListPlansResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::shared_ptr<UIDlgFennlock> browser = m_browser.lock();
    CQVRIfcUI* ui = GetEditorUi(app);
    // A living pointer is not enough: a closed dialog may still be held elsewhere, so the reply is
    // used only while the group contains it.
    if (!browser || !ui || !ui->m_GetDialogGroup().m_Contains(browser.get()))
        return true;
    // The batch size must match the one m_BatchPath asked for.
    if (!ReadPlanListBatch(app, m_jsonReply, 2 * browser->m_pageSize, browser->m_plans, browser->m_moreOnServer,
                           "UIDlgFennlock")) {
        // A failed request, or a reply without plans: nothing more to ask.
        app.m_AddToErrorLog("UIDlgFennlock::ListPlansResult - no plans in the reply");
    }
    browser->m_loading = false;
    InvalidateWholeView(app);
    // Only a whole number is taken; a count sent as the text "120" leaves m_totalCount as it was.
    const auto count = m_jsonReply.is_object() ? m_jsonReply.find("FennlockCount") : m_jsonReply.end();
    if (m_jsonReply.is_object() && count != m_jsonReply.end() && count->is_number_integer())
        browser->m_totalCount = count->get<int32_t>();
    else
        app.m_AddToErrorLog("UIDlgFennlock::ListPlansResult - no plan count in the reply; the count is kept");
    return true;
}

// ---- paging ---------------------------------------------------------------------------------------

bool UIDlgFennlock::NextPage::IsEnabled()
{
    const std::shared_ptr<UIDlgFennlock> browser = m_browser.lock();
    return browser
        && PlanListHasNextPage(browser->m_firstIndex, browser->m_rowsShown, browser->m_plans.size(),
                               browser->m_moreOnServer);
}

bool UIDlgFennlock::NextPage::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::shared_ptr<UIDlgFennlock> browser = m_browser.lock();
    if (!browser)
        return true;
    // The page start moves on before its plans are there. When a batch is wanted, nothing is
    // redrawn here, because ListPlansResult redraws once the reply is in.
    browser->m_firstIndex += browser->m_pageSize;
    // One batch at a time: a batch still on its way brings the next page.
    if (PlanListWantsBatch(browser->m_firstIndex, browser->m_pageSize, browser->m_plans.size(),
                           browser->m_moreOnServer)) {
        if (!browser->m_loading) {
            // Set before the request is queued, so a second press in the meantime does not ask for
            // the same batch again.
            browser->m_loading = true;
            // Goes on from the last plan loaded: with id 4100 there, the batch asks for ids below
            // 4100. back() needs at least one loaded plan.
            QueueBrowserAction(app, std::make_shared<GetPlansFromApi>(m_browser, browser->m_plans.back().planID));
        }
        return true;
    }
    InvalidateWholeView(app);
    return true;
}

bool UIDlgFennlock::PrevPage::IsEnabled()
{
    const std::shared_ptr<UIDlgFennlock> browser = m_browser.lock();
    return browser && browser->m_firstIndex != 0 && !browser->m_plans.empty();
}

bool UIDlgFennlock::PrevPage::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<UIDlgFennlock> browser = m_browser.lock();
    if (!browser)
        return true;
    // Earlier plans stay in m_plans, so going back needs no request.
    browser->m_firstIndex = PlanListPreviousFirst(browser->m_firstIndex, browser->m_pageSize);
    InvalidateWholeView(cycle.m_GetApp());
    return true;
}

// ---- picking a plan -------------------------------------------------------------------------------

bool UIDlgFennlock::OpenPlanFromList::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // A partner call of the 2025 scheme takes the plan at once, without a
    // preview.
    if (const IntegrationCall* call = BrowserActiveCall(app); call && call->m_GetCallingScheme() == 3) {
        QueueBrowserAction(app, std::make_shared<UIDlgFennlockPreview::UseThisPlan>(m_planToken));
        return true;
    }
    const int32_t planId = CheckQIRT(m_planToken).planId;
    // The state names the picked plan before its information is asked for; the partner branch
    // above leaves the id unchanged here.
    app.m_state->m_currentPlanId = planId;
    app.m_AddToLog("UIDlgFennlock::OpenPlanFromList::RunAction - app.m_state->m_currentPlanId set to "
                   + std::to_string(planId) + "\r\n");
    QueueBrowserAction(app, std::make_shared<api::OpenPlan::GetPlanInfo>(m_planToken,
                                                                  std::make_shared<AfterGetPlanInfo>(m_browser)));
    return true;
}

bool UIDlgFennlock::OpenPlanFromList::AfterGetPlanInfo::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    app.m_GetExportServices().m_RequestPlainPreview(cycle);
    // The list may have closed while the plan information was on its way; the lock then gives null
    // and the preview opens without it.
    auto preview = std::make_shared<UIDlgFennlockPreview>(app, m_browser.lock());
    if (CQVRIfcUI* ui = GetEditorUi(app))
        ui->m_GetDialogGroup().m_OpenDialog(app, std::move(preview));
    return true;
}

} // namespace Tarvex::editor::ui
