#pragma once

// A headless editor that talks to the stand-in service: its options, and
// the waits of its tests. Replies arrive on the request layer's threads and
// reach the editor through its scheduled passes, so a wait runs the passes
// now and then, sleeping between rounds, until what it waits for holds.

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/standin/StandIn.h"

namespace tarvex_test {

// Options of an editor that reaches the stand-in over plain HTTP: the
// service and render addresses, the application key the stand-in expects,
// and a cap on every request's time limit (ms), so that a failure ends soon.
inline HeadlessOptions StandInEditorOptions(const standin::StandIn& service, int capMs)
{
    HeadlessOptions options;
    options.settings.m_SetValue("ApiBaseUrl", service.m_BaseUrl(standin::Host::Api, false));
    options.settings.m_SetValue("RenderBaseUrl", service.m_BaseUrl(standin::Host::Render, false));
    options.settings.m_SetValue("AppApiKey", "standin-app-key-7d1f");
    options.settings.m_SetValue("RequestTimeoutCapMs", std::to_string(capMs));
    return options;
}

// Runs the scheduled passes until done() holds (and once more after);
// false when the limit passes first.
inline bool RunPassesUntil(HeadlessEditor& editor, const std::function<bool()>& done,
                           std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        editor.m_RunScheduledPasses();
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    editor.m_RunScheduledPasses();
    return true;
}

// Runs the scheduled passes until no request of the client is in flight or
// waiting to be sent; a test failure after 20 s. The passes run first, so a
// request an earlier pass is about to send is waited for too.
inline void WaitForRequests(HeadlessEditor& editor, Tarvex::editor::api::ApiClient& client)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        editor.m_RunScheduledPasses();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        editor.m_RunScheduledPasses();
        const auto& requests = client.m_GetApiRequests();
        if (requests->m_GetRequestIds().empty() && requests->m_GetWaitingIds().empty()) {
            editor.m_RunScheduledPasses();
            return;
        }
    }
    ADD_FAILURE() << "requests still running";
}

} // namespace tarvex_test
