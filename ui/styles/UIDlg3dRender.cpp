// The 3D render dialog's requests: the render, the status checks with their
// polling, and the download of the finished images.

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "core/ApiKeys.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/ExportServices.h"
#include "editor/SaveFormat.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/export/ImageFileNames.h"
#include "ui/styles/Render3dReplies.h"
#include "ui/styles/StylePage.h"
#include "ui/styles/UIDlg3dOptions.h"

namespace Tarvex::editor::ui {

namespace render_requests {

// Hands out the live settings and not a copy: what a reply writes through this reference is what
// the dialog's next rebuild check reads.
PlanImageSettings& Images(CQVRBaseApp_Edit& app) { return *app.m_state->m_imageSettings; }

// Posts to the API host (ordinary mode, the service's refusals checked and
// the result still run); false without a request layer.
bool PostRenderRequest(CurrentCycle& cycle, const std::string& path, const nlohmann::json& body,
                       std::shared_ptr<api::ApiCallAction> result, api::ApiHeaders headers = {})
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    api::ApiClient* client = api::FindApiClient(app);
    // Without a client the result action is dropped without being run, so whatever hangs on it,
    // such as the next poll, does not follow. The log line is the one trace of this.
    if (!client) {
        std::string text = "UIDlg3dOptions - no request layer; ";
        text += path;
        text += " was not sent";
        app.m_AddToErrorLog(text);
        return false;
    }
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + path, body, std::move(result), 1,
                                                        5000, api::kCheckServerIssueAndResult, std::move(headers));
    return true;
}

// Whether the reply can be read at all: no error text, status 200 and no
// "strFailed" text.
bool Answered(const api::ApiCallAction& result)
{
    if (!result.m_errorText.empty() || result.m_statusCode != 200)
        return false;
    const nlohmann::json& reply = result.m_jsonReply;
    if (!reply.is_object())
        return false;
    const auto failed = reply.find("strFailed");
    // A missing or empty "strFailed" counts as success. Any value that is not a string, null
    // included, counts as failure; the type is tested first because reading another type as a
    // string would throw.
    return failed == reply.end() || (failed->is_string() && failed->get<std::string>().empty());
}

void LogUnread(CQVRBaseApp_Edit& app, const char* where, const api::ApiCallAction& result)
{
    app.m_AddToLog(std::string(where) + " - the reply could not be read (status " + std::to_string(result.m_statusCode)
                   + "); the render state is kept\r\n");
}

std::vector<std::shared_ptr<CFloor>> Floors(CQVRBaseApp_Edit& app)
{
    // Returns a copy of the list, empty without a plan. The copied shared pointers keep the floors
    // alive for as long as the caller holds the list.
    return app.m_GetData() ? app.m_GetData()->m_floors : std::vector<std::shared_ptr<CFloor>>();
}

} // namespace render_requests

using namespace render_requests;

// ---- the request ---------------------------------------------------------------------------

bool UIDlg3dOptions::Prepare3dApiCall::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const AppState& state = *app.m_state;
    const SaveFormat& format = Images(app).m_save3D;
    // Width and height are worked out from the same dpi that is sent beside them, so all three
    // must come from one SaveFormat to agree.
    const nlohmann::json body = {{"planId", state.m_currentPlanId},
                                 {"sendToCustomerId", 0},
                                 {"format", ImageFormatName(format.m_format, false)},
                                 {"dpi", static_cast<uint32_t>(format.m_dpi)},
                                 {"width", FormatImageSize(format.m_dpi, format.m_width)},
                                 {"height", FormatImageSize(format.m_dpi, format.m_height)}};
    // Made afresh for each request from the account, the plan and a third id, and sent in the
    // authorization header, not in the body.
    const std::string token = CreateQIRT(state.m_accountId, state.m_currentPlanId, state.m_tokenThirdId);
    PostRenderRequest(cycle, "/3d/RequestRender", body, std::make_shared<Prepare3dResult>(m_dialog),
                      {api::AuthorizationHeader(token)});
    return true;
}

bool UIDlg3dOptions::Prepare3dApiCall::Prepare3dResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The reply is parsed only after Answered has accepted it, so a refused reply and one without
    // a usable id end in the same branch and leave the state alone.
    const std::optional<uint64_t> id = Answered(*this) ? ReadRenderRequestId(m_jsonReply) : std::nullopt;
    if (!id) {
        LogUnread(app, "UIDlg3dOptions::Prepare3dResult", *this);
        return true;
    }
    PendingRender3d& render = Render3dState(Images(app));
    // The two fields are written as a pair wherever a reply changes them: an id with finished
    // false, or id 0 with finished true. Changing one alone would let the state claim both or
    // neither.
    render.m_activeRequestId = *id;
    render.m_renderFinished = false;
    InvalidateWholeView(app);
    // The dialog is looked up after the state is written, so a request whose dialog was closed
    // meanwhile is still remembered, and m_Open can take up its polling later.
    const auto dialog = m_dialog.lock();
    if (!dialog)
        return true;
    dialog->m_StartPulse(app);
    // The tick taken here, when the reply arrives, is the start of the polling limit and is handed
    // on unchanged from check to check.
    app.m_timers.m_AddPendingTimer(std::make_shared<PollRenderStatus>(dialog, app.m_GetTickCount()), 45000,
                                   "UIDlg3dOptions::Prepare3dApiCall::Prepare3dResult::RunAction");
    return true;
}

// ---- the status of a render in progress ---------------------------------------------------

bool UIDlg3dOptions::CheckActiveRenderStatus::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const PlanImageSettings& images = Images(app);
    // This guard has to come before the body is built, which reads the id through the pending
    // record's pointer.
    if (!Is3dRenderRequested(images))
        return true;
    const nlohmann::json body = {{"apiKey", GetThreeDStatusKey(app.m_GetConfiguration())},
                                 {"threeDRequestId", images.m_render3dPending->m_activeRequestId}};
    PostRenderRequest(cycle, "/3d/CheckStatusForRequestId", body, std::make_shared<Check3dStatusResult>(m_followUp));
    return true;
}

bool UIDlg3dOptions::CheckActiveRenderStatus::Check3dStatusResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // There are three outcomes: no value for an unreadable reply, false for a render still in
    // progress, and true for a finished one. Testing the optional itself separates the first from
    // the second.
    const std::optional<bool> finished = Answered(*this) ? ReadRenderFinished(m_jsonReply) : std::nullopt;
    if (!finished) {
        LogUnread(app, "UIDlg3dOptions::Check3dStatusResult", *this);
        return true;
    }
    if (*finished) {
        PendingRender3d& render = Render3dState(Images(app));
        render.m_activeRequestId = 0;
        render.m_renderFinished = true;
        InvalidateWholeView(app);
    }
    // Runs for a finished render and for one still in progress alike, and after the state is
    // written, so the follow-up can decide by looking at the settings. The polling step relies on
    // this.
    if (m_followUp)
        StyleQueue(app, m_followUp, "UIDlg3dOptions::Check3dStatusResult::RunAction");
    return true;
}

bool UIDlg3dOptions::PollRenderStatus::RunAction(CurrentCycle& cycle)
{
    if (m_dialog.expired())
        return true;
    // The check lives on the stack just for this call. That is enough, because the result action
    // it creates holds its own shared pointer to the follow-up.
    CheckActiveRenderStatus check(std::make_shared<Check3dStatusResultDuringRender>(m_dialog, m_startTick));
    return check.RunAction(cycle);
}

bool UIDlg3dOptions::Check3dStatusResultDuringRender::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const auto dialog = m_dialog.lock();
    if (!dialog)
        return true;
    const PlanImageSettings& images = Images(app);
    if (Is3dRenderRequested(images)) {
        // The limit is 3,600,000 ms from the first tick. A step at 3,595,000 ms still sets another
        // timer of 10,000 ms, and the step after that, at about 3,605,000 ms, finds the limit
        // passed and ends the polling.
        if (app.m_GetTickCount() - m_startTick < s_render3dPollLimitMs) {
            app.m_timers.m_AddPendingTimer(std::make_shared<PollRenderStatus>(dialog, m_startTick), 10000,
                                           "UIDlg3dOptions::Check3dStatusResultDuringRender::RunAction");
            return true;
        }
        app.m_AddToLog("UIDlg3dOptions - the render was polled for an hour; polling ends\r\n");
    }
    // Reached when the render is no longer in progress and also when the limit has passed. In the
    // second case the render state is left as it is, so the page goes on showing the waiting block
    // and just the pulse ends.
    dialog->m_DropPulse();
    InvalidateWholeView(app);
    if (Has3dRender(images) && images.m_save3D.m_previewImage.empty())
        app.m_GetExportServices().m_Request3dPreview(cycle, false);
    return true;
}

// ---- the status of the plan ----------------------------------------------------------------

bool UIDlg3dOptions::CheckPlan3dRenderStatus::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Asks by plan id and not by request id, so this check also works when the settings know of no
    // render.
    const nlohmann::json body = {{"apiKey", GetThreeDStatusKey(app.m_GetConfiguration())},
                                 {"planId", app.m_state->m_currentPlanId}};
    PostRenderRequest(cycle, "/3d/CheckStatusForPlan", body, std::make_shared<CheckPlan3dStatusResult>(m_followUp));
    return true;
}

bool UIDlg3dOptions::CheckPlan3dRenderStatus::CheckPlan3dStatusResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::optional<PlanRenderStatus> status = Answered(*this) ? ReadPlanRenderStatus(m_jsonReply) : std::nullopt;
    if (!status) {
        LogUnread(app, "UIDlg3dOptions::CheckPlan3dStatusResult", *this);
        return true;
    }
    // A finished render takes precedence over an active id in the same reply. When the reply has
    // neither, the stored state stays as it was, and the follow-up still runs.
    if (status->hasRendered) {
        PendingRender3d& render = Render3dState(Images(app));
        render.m_activeRequestId = 0;
        render.m_renderFinished = true;
    } else if (status->activeRequestId != 0) {
        PendingRender3d& render = Render3dState(Images(app));
        render.m_activeRequestId = status->activeRequestId;
        render.m_renderFinished = false;
    }
    if (m_followUp)
        StyleQueue(app, m_followUp, "UIDlg3dOptions::CheckPlan3dStatusResult::RunAction");
    return true;
}

// ---- the download --------------------------------------------------------------------------

std::string UIDlg3dOptions::DownloadImage::m_BuildDetails(CQVRBaseApp_Edit& app, int32_t floorIndex)
{
    const SaveFormat& format = Images(app).m_save3D;
    const std::vector<std::shared_ptr<CFloor>> floors = Floors(app);
    // Stays null when one image covers all floors or the index lies outside the list, and the name
    // is then made without a floor. The raw pointer is good for the call below because the local
    // list holds the floor.
    const CFloor* floor = nullptr;
    if (!format.m_allFloors && floorIndex >= 0 && static_cast<std::size_t>(floorIndex) < floors.size())
        floor = floors[static_cast<std::size_t>(floorIndex)].get();
    return MakeImageFileName(app, format, floor, false);
}

std::string UIDlg3dOptions::DownloadImage::m_Message(const CQVRBaseApp_Edit& app, int32_t floorIndex)
{
    std::string text = StyleText(app, &Strings::m_Downloading, "Downloading...");
    if (!app.m_state->m_imageSettings->m_save3D.m_allFloors) {
        const CQVRData* plan = app.m_GetData();
        text += ' ';
        // The index counts from 0 and the text from 1: index 1 of three floors reads
        // "Downloading... 2/3". Without a plan the total is 0.
        text += std::to_string(floorIndex + 1);
        text += '/';
        text += std::to_string(plan ? plan->m_floors.size() : 0);
    }
    return text;
}

bool UIDlg3dOptions::DownloadImage::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const auto dialog = m_dialog.lock();
    // The counter lives in the dialog, so a download that runs after the dialog has closed takes
    // the first floor.
    const int32_t floorIndex = dialog ? dialog->m_downloadFloor : 0;
    const SaveFormat& format = Images(app).m_save3D;
    const std::string target
        = format.m_allFloors ? m_GetUnusedFilePath() : m_GetUnusedFilePathForFloor(Floors(app), floorIndex);
    // An empty path means that no file could be made; the user is told and no request is sent.
    if (target.empty()) {
        app.m_AddToLog("UIDlg3dOptions::DownloadImage - no file could be made for the download\r\n");
        if (CQVRIfcUI* ui = GetEditorUi(app))
            ui->m_GetDialogGroup().m_ShowCentredMessageForTwoSecondsAndClose(
                app, StyleText(app, &Strings::m_DownloadFailedPleaseContactSupport,
                               "Download failed. Please contact support."));
        return true;
    }
    UIDlg2dDownload::m_RequestImage(
        cycle, m_BuildDetails(app, floorIndex), format.m_currentCustomerAndStyleId, m_Message(app, floorIndex),
        std::make_shared<DownloadResult>(m_dialog, m_chosenPath, m_defaultExtension, target));
    return true;
}

void UIDlg3dOptions::DownloadImage::DownloadResult::m_AfterDownload(CurrentCycle& cycle, bool whole)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRIfcUI* ui = GetEditorUi(app);
    if (!whole) {
        if (ui)
            ui->m_GetDialogGroup().m_ShowCentredMessageForTwoSecondsAndClose(
                app, StyleText(app, &Strings::m_DownloadFailedPleaseContactSupport,
                               "Download failed. Please contact support."));
        return;
    }
    const auto dialog = m_dialog.lock();
    if (dialog) {
        // Counted up before the test. With three floors the counter goes to 1 and 2, each of which
        // starts another download, and then to 3, which is not below 3 and ends the series. With
        // one image for all floors the series ends after the first.
        ++dialog->m_downloadFloor;
        const CQVRData* plan = app.m_GetData();
        const std::size_t floors = plan ? plan->m_floors.size() : 0;
        if (!Images(app).m_save3D.m_allFloors && static_cast<std::size_t>(dialog->m_downloadFloor) < floors) {
            auto next = std::make_shared<DownloadImage>(m_extension, dialog);
            // Set by hand because no save dialog runs for the later floors. Passing on the user's
            // path, and not the last target, means each floor's name is derived from the same
            // starting point.
            next->m_chosenPath = m_chosenPath;
            StyleQueue(app, std::move(next), "UIDlg3dOptions::DownloadImage::DownloadResult");
            return;
        }
        // Back to the first floor, so that the next press of the button fetches the whole series
        // again.
        dialog->m_downloadFloor = 0;
    }
    if (ui)
        ui->m_GetDialogGroup().m_ShowCentredMessageForTwoSecondsAndClose(
            app, StyleText(app, &Strings::m_DownloadSucceeded, "Download succeeded"));
}

} // namespace Tarvex::editor::ui
