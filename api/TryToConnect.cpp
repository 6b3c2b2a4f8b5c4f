/*
 * Asks the service whether it can be reached and turns the reply's status into the editor's two
 * offline flags before one of the caller's actions runs. The result object carries both actions
 * through the request. With no client it is filled in and run by hand, so both ways end in the
 * same RunAction.
 */
#include "api/TryToConnect.h"

#include "api/ApiClient.h"
#include "api/ApiRequestsAsync.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"

namespace Tarvex::editor {

bool TryToConnect::TryToConnectResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const bool connected = m_statusCode == 200;
    editor.m_state->m_offline = !connected;
    // The editor stops (or starts) working offline: the connected action
    // (a finish taken again) must find it online, or it would ask again for
    // ever.
    editor.m_workOffline = !connected;
    // Either action may be null; the flags are set all the same.
    const std::shared_ptr<CAction>& next = connected ? m_connectedAction : m_notConnectedAction;
    if (next)
        next->m_Run(cycle, editor);
    return true;
}

void TryToConnect::m_TryToConnect(CurrentCycle& cycle, std::shared_ptr<CAction> connected,
                                  std::shared_ptr<CAction> notConnected)
{
    auto result = std::make_shared<TryToConnectResult>(std::move(connected), std::move(notConnected));
    api::ApiClient* client = api::FindApiClient(cycle.m_GetApp());
    if (!client) {
        // No request layer: nothing can answer.
        result->m_statusCode = 404;
        result->m_errorText = "404";
        // Run directly, not queued: 404 is not 200, so the editor is offline and notConnected, if
        // given, has been started before this function returns.
        result->RunAction(cycle);
        return;
    }
    client->m_GetRequestsAsync(cycle)->m_GetJsonFromApiAsync(client->m_GetApiBaseUrl() + "/check-connection", result,
                                                            2000, {}, api::RequestTurn::kPastDownloads);
}

std::string DeviceTypeName(uint32_t deviceKind)
{
    switch (deviceKind) {
    case 1:
        return "Win";
    case 2:
        return "OSX";
    case 3:
        return "iPad";
    case 4:
        return "Android";
    case 5:
        return "iPhone";
    case 6:
        return "MacCatalyst";
    default:
        return {};
    }
}

} // namespace Tarvex::editor
