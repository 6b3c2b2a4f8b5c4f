/*
 * Fills the editor's server role with the request layer: InstallApiClient sets an ApiClient as
 * that role, and FindApiClient later gets it back with a cast. One ApiRequests object lives as
 * long as the client and spans the cycles, while each request front end is made anew by the stored
 * transport maker. Service addresses and the time-out cap are read from the configuration at each
 * call, not kept here.
 */
#include "api/ApiClient.h"

#include "api/AccessToken.h"
#include "api/AttemptLogin.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/ServiceUri.h"
#include "api/TechnicalSupport.h"
#include "core/NumberFormat.h"
#include "core/SettingsSource.h"
#include "core/TextHelpers.h"
#include "editor/CurrentCycle.h"

#include <nlohmann/json.hpp>

namespace Tarvex::editor::api {

namespace {

// Strips every trailing slash, so "host/api//" gives "host/api". A missing key and a value of only
// slashes both give an empty string.
std::string BaseUrl(const CQVRBaseApp_Edit& editor, std::string_view key)
{
    std::string value = Trim(editor.m_GetConfiguration().m_GetValue(key).value_or(""));
    while (!value.empty() && value.back() == '/')
        value.pop_back();
    return value;
}

} // namespace

// Keeps a plain pointer to the editor, which must therefore outlive the client.
ApiClient::ApiClient(CQVRBaseApp_Edit& editor, TransportMaker makeTransport)
    : m_editor(&editor), m_makeTransport(std::move(makeTransport)),
      m_requests(std::make_shared<ApiRequests>(editor.m_GetQueueHandle())),
      m_logInDialogHost(std::make_shared<LogInDialogHost>())
{
}

void ApiClient::m_SetLogInDialogHost(std::shared_ptr<LogInDialogHost> host)
{
    // Null brings back a default host, because m_GetLogInDialogHost dereferences the pointer
    // unchecked. The old host may be destroyed here, so don't hold its reference across this call.
    m_logInDialogHost = host ? std::move(host) : std::make_shared<LogInDialogHost>();
}

ApiClient::~ApiClient() = default;

CQVRBaseApp_Edit::TokenIds ApiClient::m_CheckQIRT(CQVRBaseApp_Edit& /*editor*/, const std::string& token)
{
    const QIRTIds ids = CheckQIRT(token);
    CQVRBaseApp_Edit::TokenIds result;
    result.accountId = ids.accountId;
    result.planId = ids.planId;
    result.thirdId = ids.thirdId;
    return result;
}

std::shared_ptr<CAction> ApiClient::m_MakeSupportReportAction(CQVRBaseApp_Edit& /*editor*/, const std::string& file,
                                                              const std::string& method, const std::string& line,
                                                              const std::string& explanation,
                                                              const std::string& detailsJson)
{
    nlohmann::json details = nlohmann::json::object();
    // A JSON object passes through as it is; other text, such as "[1,2]" or broken JSON, is kept
    // whole under "Text".
    if (!detailsJson.empty()) {
        std::string error;
        nlohmann::json parsed;
        if (ParseJsonText(detailsJson, parsed, error) && parsed.is_object())
            details = std::move(parsed);
        else
            details["Text"] = detailsJson;
    }
    return std::make_shared<TechnicalSupport::SendIssueToTechnicalSupport>(file, method, line, explanation,
                                                                           std::move(details));
}

std::unique_ptr<ApiRequestsAsync> ApiClient::m_GetRequestsAsync(CurrentCycle& cycle)
{
    return m_makeTransport(cycle, *this);
}

std::string ApiClient::m_GetApiBaseUrl() const { return BaseUrl(*m_editor, "ApiBaseUrl"); }

std::string ApiClient::m_GetRenderBaseUrl() const { return BaseUrl(*m_editor, "RenderBaseUrl"); }

std::string ApiClient::m_GetServiceCaFile() const
{
    return Trim(m_editor->m_GetConfiguration().m_GetValue("ServiceCaFile").value_or(""));
}

int32_t ApiClient::m_GetTimeoutFor(const std::string& uri, int32_t timeoutMs) const
{
    const int32_t cap = StringToInt(Trim(m_editor->m_GetConfiguration().m_GetValue("RequestTimeoutCapMs").value_or("")));
    ServiceUri parts;
    // With a cap of 2000, a loopback request of 5000 ms gets 2000 and one of 1500 keeps 1500. An
    // address that does not parse keeps its own time-out.
    if (cap > 0 && timeoutMs > cap && ParseServiceUri(uri, parts) && IsLoopbackLiteral(parts.host))
        return cap;
    return timeoutMs;
}

void ApiClient::m_LogMissingServiceAddress()
{
    std::call_once(m_missingAddressLogged, [this] {
        m_editor->m_AddToLog("ApiClient - no service address configured: requests fail and the editor works offline");
    });
}

ApiClient* FindApiClient(CQVRBaseApp_Edit& editor)
{
    // The pointer form of the cast gives null for another kind of server role instead of throwing.
    return dynamic_cast<ApiClient*>(&editor.m_GetServerServices());
}

std::shared_ptr<ApiClient> InstallApiClient(CQVRBaseApp_Edit& editor, ApiClient::TransportMaker makeTransport)
{
    // A second call starts with new bookkeeping and flags; nothing carries over from the earlier
    // client.
    auto client = std::make_shared<ApiClient>(editor, std::move(makeTransport));
    editor.m_SetServerServices(client);
    return client;
}

void StartWaitingApiRequest(CurrentCycle& cycle)
{
    // The front end is a temporary destroyed at the end of this statement, so a request still
    // running cannot rely on it.
    if (ApiClient* client = FindApiClient(cycle.m_GetApp()))
        client->m_GetRequestsAsync(cycle)->m_StartWaitingRequest();
}

} // namespace Tarvex::editor::api
