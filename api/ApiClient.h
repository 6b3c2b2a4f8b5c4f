#pragma once

// The server role as the request layer fills it: it owns the editor's
// request bookkeeping (ApiRequests), makes the request front end of each
// cycle through the transport it was given, and knows where the services
// answer (config.txt). Code above api/ finds it with FindApiClient.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "api/AccountInfo.h"
#include "editor/ServerServices.h"

namespace Tarvex::editor {
class CurrentCycle;
}

namespace Tarvex::editor::api {

class ApiRequests;
class ApiRequestsAsync;
class LogInDialogHost;

class ApiClient : public ServerServices {
public:
    // Makes the front end (with its transport) of one cycle.
    using TransportMaker = std::function<std::unique_ptr<ApiRequestsAsync>(CurrentCycle&, ApiClient&)>;

    ApiClient(CQVRBaseApp_Edit& editor, TransportMaker makeTransport);
    ~ApiClient() override;

    CQVRBaseApp_Edit::TokenIds m_CheckQIRT(CQVRBaseApp_Edit& editor, const std::string& token) override;
    std::shared_ptr<CAction> m_MakeSupportReportAction(CQVRBaseApp_Edit& editor, const std::string& file,
                                                       const std::string& method, const std::string& line,
                                                       const std::string& explanation,
                                                       const std::string& detailsJson) override;
    // Asks for the account information from the next pass (AccountInfo.h).
    void m_RefreshAccountInfo(CQVRBaseApp_Edit& editor, std::shared_ptr<CAction> followUp) override;
    // Queues the opening of a log-in dialog with "lastemail" through the
    // log-in dialog host; the start screen shows again after the log-in.
    void m_QueueLogIn(CQVRBaseApp_Edit& editor) override;

    // The request front end of the cycle.
    std::unique_ptr<ApiRequestsAsync> m_GetRequestsAsync(CurrentCycle& cycle);
    const std::shared_ptr<ApiRequests>& m_GetApiRequests() const { return m_requests; }
    CQVRBaseApp_Edit& m_GetEditor() const { return *m_editor; }

    // "ApiBaseUrl" and "RenderBaseUrl" without a trailing "/"; "" when not
    // configured (requests then fail at once as 404).
    std::string m_GetApiBaseUrl() const;
    std::string m_GetRenderBaseUrl() const;
    // "ServiceCaFile": a PEM file trusted beside the system's store.
    std::string m_GetServiceCaFile() const;
    // The time-out of a request to the uri: "RequestTimeoutCapMs" caps it for
    // a loopback address.
    int32_t m_GetTimeoutFor(const std::string& uri, int32_t timeoutMs) const;
    // Logs "no service address" once per run of the editor.
    void m_LogMissingServiceAddress();

    // Where a log-in shows its failures and opens the log-in dialog; the
    // default one until the account dialogs hand theirs over.
    LogInDialogHost& m_GetLogInDialogHost() const { return *m_logInDialogHost; }
    void m_SetLogInDialogHost(std::shared_ptr<LogInDialogHost> host);

    // Retry files being posted again (UI thread), so a second replay does not
    // post one twice.
    std::set<std::string> m_retryFilesInFlight;

    // The account information of the last readable online reply.
    AccountInfo m_accountInfo;
    // Set when the last account-information request failed; cleared as one
    // is sent.
    bool m_accountInfoFailed = false;
    // The user chose to work offline; the user asked to go online. The
    // start screen's log-in bar sets them; every processed reply clears the
    // second.
    bool m_offlineByChoice = false;
    bool m_goingOnline = false;
    // 5 from the start; "go offline" makes it 4 with an account e-mail
    // known and 2 without. Partner-app calls compare it with 5.
    int32_t m_offlineKind = 5;

    // What the transport keeps from one cycle to the next (its connections to
    // the services); only the transport knows its type.
    std::shared_ptr<void> m_transportState;

private:
    CQVRBaseApp_Edit* m_editor;
    TransportMaker m_makeTransport;
    std::shared_ptr<ApiRequests> m_requests;
    std::once_flag m_missingAddressLogged;
    std::shared_ptr<LogInDialogHost> m_logInDialogHost;
};

// The editor's request layer; null while the server role is not the request
// layer's.
ApiClient* FindApiClient(CQVRBaseApp_Edit& editor);

// Makes the request layer with the transport and sets it as the editor's
// server role.
std::shared_ptr<ApiClient> InstallApiClient(CQVRBaseApp_Edit& editor, ApiClient::TransportMaker makeTransport);

// Starts the oldest waiting request of the editor (UI thread).
void StartWaitingApiRequest(CurrentCycle& cycle);

} // namespace Tarvex::editor::api
