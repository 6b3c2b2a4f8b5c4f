#pragma once

// Waits of the tests whose headless editor talks to a real (stand-in)
// service: replies arrive on the request layer's threads and reach the
// editor through its scheduled passes, so a wait runs the passes now and
// then, sleeping between rounds, until what it waits for holds.

#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "tests/headless/HeadlessEditor.h"

namespace tarvex_test {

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
