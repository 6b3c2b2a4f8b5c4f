/*
 * Posts the notice that a partner app's plan is finished and acts on its reply. The body is built
 * from the offline file's details, with the calling-app type turned back into a name, and goes out
 * through the asynchronous requests. The reply first goes to the partner call, if there is one,
 * and unless that takes over, the upload of the next offline file starts.
 */
#include "api/cloud/FinishedNotice.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "core/DateTime.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CloudServices.h"
#include "editor/CurrentCycle.h"
#include "editor/IntegrationCall.h"

namespace Tarvex::editor::cloud {

// Goes the other way from GetCallingAppTypeForName, which folds several names into one type, so
// the name sent can differ from the one stored: "mobile.sundak.field" reads as type 5 and goes out
// as "energy.varnolt.fieldservices". Type 0 and other unlisted types give an empty name.
std::string GetCallingAppName(int32_t type)
{
    switch (type) {
    case 1:
        return "dulmo";
    case 3:
        return "zenthorp.kestrix";
    case 4:
        return "com.faxel.app";
    case 5:
        return "energy.varnolt.fieldservices";
    case 6:
        return std::string(kOwnCallerApp);
    case 7:
        return "uk.brennicksoft.halvoreon";
    default:
        return {};
    }
}

nlohmann::json MakeExtAppFinishedBody(CQVRBaseApp_Edit& editor, int32_t planId, const OfflineFileInfo& info)
{
    nlohmann::json body = nlohmann::json::object();
    body["ApiKey"] = "";
    body["AppName"] = GetCallingAppName(info.callingAppType);
    body["Log"] = "";
    body["PlanId"] = planId;
    body["TheirRef"] = info.surveyId;
    body["Timestamp"] = FormatTimestamp(editor.m_GetTimeNow());
    return body;
}

void OfflineFiles::m_NotifyExtAppFinished(CurrentCycle& cycle, int32_t planId, const OfflineFileInfo& info)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    api::ApiClient* client = api::FindApiClient(editor);
    if (!client)
        return;
    // Mode 2 with a result: while working offline nothing is sent or kept,
    // and the result runs as failed. Refusals reach the result too.
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/extapp/finished/",
                                                        MakeExtAppFinishedBody(editor, planId, info),
                                                        std::make_shared<ExtAppFinishResponse>(true), 2, 5000,
                                                        api::kCheckServerIssueAndResult);
}

bool ExtAppFinishResponse::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    bool chainTaken = false;
    if (app.m_integrationCall)
        chainTaken = app.m_integrationCall->m_OnExtAppFinishResponse(cycle, m_fromOfflineUpload, m_statusCode,
                                                                    m_errorText);
    if (!m_errorText.empty())
        app.m_AddToErrorLog("ExtAppFinishResponse - the finished notice was not taken: " + m_errorText);
    // A true answer from the partner call leaves the next upload to it; starting one here as well
    // could set two going.
    if (m_fromOfflineUpload && !chainTaken)
        app.m_GetCloudServices().m_UploadNextOfflineFile(cycle);
    return true;
}

} // namespace Tarvex::editor::cloud
