#pragma once

// The connectivity check: asks the cloud service whether it answers, sets
// the editor working online or offline and runs one of the caller's two
// actions. And the names of the device kinds sent to the service.

#include <cstdint>
#include <memory>
#include <string>

#include "api/ApiCallAction.h"

namespace Tarvex::editor {

class TryToConnect {
public:
    class TryToConnectResult : public api::ApiCallAction {
    public:
        TryToConnectResult(std::shared_ptr<CAction> connected, std::shared_ptr<CAction> notConnected)
            : m_connectedAction(std::move(connected)), m_notConnectedAction(std::move(notConnected))
        {
        }
        // 200: working online and the connected action; anything else:
        // working offline and the other. The chosen action runs at once, in
        // this pass, ahead of what waits in the queue.
        bool RunAction(CurrentCycle& cycle) override;

        std::shared_ptr<CAction> m_connectedAction;
        std::shared_ptr<CAction> m_notConnectedAction;
    };

    // Asks "/check-connection" with a time-out of 2 s.
    static void m_TryToConnect(CurrentCycle& cycle, std::shared_ptr<CAction> connected,
                               std::shared_ptr<CAction> notConnected);
};

// "Win", "OSX", "iPad", "Android", "iPhone", "MacCatalyst" for kinds 1 to 6;
// "" for any other.
std::string DeviceTypeName(uint32_t deviceKind);

} // namespace Tarvex::editor
