/*
 * Hands out marked plans one at a time and recognises the tokens that may then be used for them.
 * Mark stores a plan and queues it, the search route moves it from m_waiting to m_handedOut, and
 * RepairJobToken accepts a token only for a pair in that second list. A plan must therefore be
 * marked and fetched by a search before its token counts.
 */
#include "tests/support/standin/Find9462Routes.h"

#include <algorithm>

#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/ServiceRoutes.h"

namespace tarvex_test::standin {

void Plans9462::Mark(ServiceState& state, std::int32_t planId, std::int32_t accountId, std::string planText) {
    // An existing plan of this id is reused: its account and text are replaced, its other fields
    // stay. Marking it twice queues it twice.
    StoredPlan& plan = state.m_Extension<PlanStore>().m_plans[planId];
    plan.m_accountId = accountId;
    plan.m_text = std::move(planText);
    state.m_Extension<Plans9462>().m_waiting.emplace_back(planId, accountId);
}

std::optional<TokenIds> RepairJobToken(const RouteCall& call, ServiceState& state) {
    if (!state.m_tokens.m_check) {
        return std::nullopt;
    }
    const std::string token = RequestToken(call);
    if (token.empty()) {
        return std::nullopt;
    }
    const TokenIds ids = state.m_tokens.m_check(token);
    const Account* account = ids.m_accountId > 0 ? state.m_FindAccount(ids.m_accountId) : nullptr;
    if (account == nullptr || account->m_locked) {
        return std::nullopt;
    }
    const auto& handed = state.m_Extension<Plans9462>().m_handedOut;
    // The plan and account ids must match as a pair, in the order Mark queued them. Entries are
    // not removed here, so a token can be used repeatedly.
    const bool known = std::find(handed.begin(), handed.end(), std::make_pair(ids.m_planId, ids.m_accountId)) !=
                       handed.end();
    if (!known) {
        return std::nullopt;
    }
    return ids;
}

void AddFind9462Routes(RouteTable& routes) {
    routes.m_Add(Host::Api, "POST", PathPattern::Exact("/Find9462Plan"), [](const RouteCall& call, ServiceState& state) {
        if (!call.m_request.m_JsonBody().is_null()) {
            return MessageReply(400, "the search takes a null body");
        }
        Plans9462& plans = state.m_Extension<Plans9462>();
        ++plans.m_searches;
        if (plans.m_waiting.empty()) {
            return HttpReply::Json(200, {{"planId", 0}, {"accountId", 0}});
        }
        // Copied by value, because pop_front() destroys the element.
        const auto next = plans.m_waiting.front();
        plans.m_waiting.pop_front();
        plans.m_handedOut.push_back(next);
        return HttpReply::Json(200, {{"planId", next.first}, {"accountId", next.second}});
    });
}

} // namespace tarvex_test::standin
