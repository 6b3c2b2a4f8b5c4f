#pragma once

// The plans saved by app version 9.4.6.2 that the plan repair job mends:
//   POST /Find9462Plan               a null body (else 400); 200 {"planId",
//                                    "accountId"} of the next plan a test
//                                    marked (Mark), one by one, then ids of
//                                    0. Each plan handed out is noted.
// A plan handed out may then be downloaded ("/PlanData") and received
// ("/qirt/<token>/ReceivePlan") with a token of the repair job: a token
// whose check part is genuine, naming that plan and its account (an
// unlocked one), whatever its third id; the job speaks for accounts it
// holds no log-in of.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/standin/ServiceState.h"

namespace tarvex_test::standin {

struct Plans9462 {
    // Plans still to be handed out, in order: plan id and account id.
    std::deque<std::pair<std::int32_t, std::int32_t>> m_waiting;
    // Plans handed out, in order.
    std::vector<std::pair<std::int32_t, std::int32_t>> m_handedOut;
    // How many searches were answered.
    std::size_t m_searches = 0;

    // Stores the plan for the account (PlanStore) and marks it as saved by
    // 9.4.6.2.
    static void Mark(ServiceState& state, std::int32_t planId, std::int32_t accountId, std::string planText);
};

// The ids of the request's token when it is the repair job's token for a
// plan handed out (see above); nullopt otherwise.
std::optional<TokenIds> RepairJobToken(const RouteCall& call, ServiceState& state);

} // namespace tarvex_test::standin
