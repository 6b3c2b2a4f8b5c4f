/*
 * Posts the style pages' JSON to the cloud service and judges the replies. Both public posts go
 * through one helper, which puts a token made from the current account and plan into the address,
 * and they differ only in the mode they pass on. When the reply arrives, a caller first asks
 * StyleReplyRefused and, on a refusal, takes the reason from StyleRefusalText.
 */
#include "ui/styles/StyleRequests.h"

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "core/NumberFormat.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"

namespace Tarvex::editor::ui {

namespace style_requests {

bool Post(CurrentCycle& cycle, const std::string& path, const nlohmann::json& body, int32_t mode, int32_t timeoutMs,
          std::shared_ptr<api::ApiCallAction> result)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    api::ApiClient* client = api::FindApiClient(app);
    // On false the result action has not been passed on and will not run, so the caller has to
    // deal with that case itself.
    if (!client)
        return false;
    const std::string token
        = CreateQIRT(app.m_state->m_accountId, app.m_state->m_currentPlanId, app.m_state->m_tokenThirdId);
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/qirt/" + token + path, body,
                                                        std::move(result), mode, timeoutMs,
                                                        api::kCheckServerIssueAndResult);
    return true;
}

std::string FailedText(const nlohmann::json& reply)
{
    if (!reply.is_object())
        return {};
    const auto failed = reply.find("strFailed");
    // The kind is checked before get, which would throw on a number or null. Such a "strFailed"
    // reads as no failure text.
    return failed != reply.end() && failed->is_string() ? failed->get<std::string>() : std::string();
}

} // namespace style_requests

bool PostStyleRequest(CurrentCycle& cycle, const std::string& path, const nlohmann::json& body, int32_t timeoutMs,
                      std::shared_ptr<api::ApiCallAction> result)
{
    return style_requests::Post(cycle, path, body, 1, timeoutMs, std::move(result));
}

bool PostStyleRequestNoRetry(CurrentCycle& cycle, const std::string& path, const nlohmann::json& body,
                             int32_t timeoutMs, std::shared_ptr<api::ApiCallAction> result)
{
    return style_requests::Post(cycle, path, body, 0, timeoutMs, std::move(result));
}

bool StyleReplyRefused(const api::ApiCallAction& result)
{
    return !result.m_errorText.empty() || result.m_statusCode != 200 || !result.m_jsonReply.is_object()
        || !style_requests::FailedText(result.m_jsonReply).empty();
}

// Runs the tests in the same order as StyleReplyRefused, so the first cause found is the one
// named: status 500 without an error text gives "status 500" even if the reply has a "strFailed".
// For a result that was not refused the text is empty.
std::string StyleRefusalText(const api::ApiCallAction& result)
{
    if (!result.m_errorText.empty())
        return result.m_errorText;
    if (result.m_statusCode != 200)
        return "status " + std::to_string(result.m_statusCode);
    if (!result.m_jsonReply.is_object())
        return "no reply";
    return style_requests::FailedText(result.m_jsonReply);
}

} // namespace Tarvex::editor::ui
