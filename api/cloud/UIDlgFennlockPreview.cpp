/*
 * Draws the picked plan's preview image with a panel of two buttons on it and turns a click on
 * either button into later work. The constructor copies the plan's address and token out of the
 * browser's list, so drawing and the buttons need no further search. Layout and drawing take the
 * image's place from the same helper, which keeps the buttons on the image. One button posts a
 * request whose reply goes to OpenPlanFromFennlock::OpenPlanResult; the other hands the browser,
 * with the plans it has already received, to ReturnToPlanList.
 */
#include "api/cloud/UIDlgFennlockPreview.h"

#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/cloud/OpenPlanFromFennlock.h"
#include "api/cloud/PreviewPanelButtons.h"
#include "api/cloud/UIDlgFennlock.h"
#include "core/ApiKeys.h"
#include "core/CCommonFile.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/Drawing.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/DialogServices.h"
#include "editor/ExportServices.h"
#include "editor/ImagePreviewLayout.h"
#include "editor/SaveFormat.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"

namespace Tarvex::editor::ui {

// Named, not anonymous: the library's files are compiled together in batches.
namespace fennlock_preview {

// Worked out anew at each call from the client area and the 2D save settings, so a resized window
// moves the image and the panel together.
CRealRect FennlockPreviewRect(CQVRBaseApp_Edit& app)
{
    return GetImagePreviewRect(app.m_GetClientRect(), app.m_state->m_imageSettings->m_save2D);
}

// The wake-up comes after the queueing, so that the woken app finds the action waiting.
void QueuePreviewAction(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action)
{
    app.m_QueueActionWithSource(std::move(action), "(unknown)");
    app.m_WakeUp();
}

} // namespace fennlock_preview

using namespace fennlock_preview;

UIDlgFennlockPreview::UIDlgFennlockPreview(CQVRBaseApp_Edit& app, std::shared_ptr<UIDlgFennlock> browser)
    : CppUIDialog2(app, "UIDlgFennlockPreview", 100, 100, PreviewPanelStyle()), m_browser(std::move(browser))
{
    // The preview stays in full view, and an open item menu usable.
    m_dim = 0;
    m_hideMenuTargets = 0;
    const CMRect preview = FennlockPreviewRect(app).m_Round();
    m_root->m_fixedWidth = preview.m_right - preview.m_left;
    m_root->m_fixedHeight = 100;
    m_root->m_horizontalMode = 0;
    m_root->m_verticalMode = 0;
    if (!m_browser)
        return;
    // The browser holds no mark of the picked plan, so it is found by the app's current plan id.
    // If no entry has that id, address and token stay empty.
    for (const api::PlanListEntry& plan : m_browser->m_plans) {
        if (plan.planID == app.m_state->m_currentPlanId) {
            m_address = plan.address;
            m_planToken = plan.qirt;
            break;
        }
    }
}

UIDlgFennlockPreview::~UIDlgFennlockPreview() = default;

CMRect UIDlgFennlockPreview::m_GetAvailableRect(CQVRBaseApp_Edit& app) { return FennlockPreviewRect(app).m_Round(); }

void UIDlgFennlockPreview::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                                     CQVRDrawTextMeasurer* measurer, int /*first*/, int /*second*/, int /*third*/,
                                     int /*dpi*/)
{
    // The children serve as the "already built" mark: later frames only lay out, and the buttons
    // keep the token and browser they were given first.
    if (m_root->m_children.empty()) {
        // Fixed English captions in every UI language.
        const std::vector<PreviewPanelButton> buttons = {
            {"Use this plan", std::make_shared<UseThisPlan>(m_planToken), 0x004000, 0x002000},
            {"<< Back to list", std::make_shared<BackToFennlock>(m_browser), 0x323C96, 0x191E4B},
        };
        AddPreviewPanelButtons(app, *m_root, buttons, measurer);
    }
    m_Layout(app);
}

void UIDlgFennlockPreview::m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third)
{
    const CRealRect preview = FennlockPreviewRect(app);
    const std::string image = app.m_GetExportServices().m_GetPreviewImagePath(app);
    // The tests run from left to right, so the file is only looked for when there is a path and
    // only drawn when it exists. An image that fails to draw also ends in the white fill.
    if (image.empty() || !CCommonFile::m_FileExists(image)
        || !drawing.m_DrawImageByNameInRect(image, preview.m_Round(), true, false))
        drawing.m_FillRectangle(preview, 0xFFFFFF, 1.0f);
    const CMRect client = app.m_GetClientRect();
    const CMRect root = m_GetScreenRect();
    // Until the root has a screen rectangle of some height, its fixed height of 100 stands in. A
    // client area 90 high then gets no address bar, one 100 high does.
    const int32_t rootHeight = root.m_bottom > root.m_top ? root.m_bottom - root.m_top : m_root->m_fixedHeight;
    if (client.m_bottom - client.m_top >= rootHeight) {
        drawing.m_FillRectangle(CRealRect(0, 0, client.m_right, 40), 0x302D2D, 1.0f);
        TextStyle bar;
        bar.m_fontId = 0;
        bar.m_size = 15.0;
        bar.m_weight = 1;
        bar.m_colour = 0xFFFFFF;
        // The text point is half the client width across and 20 down, the middle of the 40 high
        // bar.
        drawing.m_DrawTextAtPoint(CRealPoint(client.m_right / 2.0, 20.0), m_address, bar, 1);
    }
    // The base class draws last, so that the buttons lie over the image and not under it.
    CppUIDialog2::m_Draw(app, drawing, first, second, third);
}

// ---- the actions --------------------------------------------------------------------------------

bool UIDlgFennlockPreview::UseThisPlan::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The waiting message is queued before the request is made. If there is no client, no reply
    // will come to take it down, so that branch queues the clearing itself.
    QueuePreviewAction(app, std::make_shared<CUIGroupDialogs::ShowCentredMessage>(
                         app.m_GetStringsTable().m_RetrievingPlan(), nullptr));
    const int32_t planId = GetIdsFromQIRT(m_planToken).planId;
    // Marked before the request goes out, so the plan counts as visited even when the download
    // fails.
    app.m_state->m_visitedPlanIds.insert(planId);
    api::ApiClient* client = api::FindApiClient(app);
    if (!client) {
        app.m_AddToErrorLog("UIDlgFennlockPreview::UseThisPlan - no request layer; the plan was not asked for");
        QueuePreviewAction(app, std::make_shared<CUIGroupDialogs::ClearCentredMessage>());
        return true;
    }
    const nlohmann::json body = {{"ApiKey", GetAppApiKey(app.m_GetConfiguration())}, {"PlanId", planId}};
    // The plan is the signed-in user's: the request carries the user's token.
    api::ApiHeaders headers;
    if (!app.m_state->m_qirt.empty())
        headers.push_back(api::AuthorizationHeader(app.m_state->m_qirt));
    // The result action gets its own copy of the token, so handling the reply does not depend on
    // this button still existing.
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(
        client->m_GetApiBaseUrl() + "/PlanData", body,
        std::make_shared<api::OpenPlanFromFennlock::OpenPlanResult>(m_planToken), 1, 5000,
        api::kCheckServerIssueAndResult, std::move(headers));
    return true;
}

bool UIDlgFennlockPreview::BackToFennlock::RunAction(CurrentCycle& cycle)
{
    // The button shares ownership of the browser, which keeps its plans and page alive while the
    // preview is up.
    ReturnToPlanList(cycle.m_GetApp(), m_browser, "(unknown)");
    return true;
}

} // namespace Tarvex::editor::ui
