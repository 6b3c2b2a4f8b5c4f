#include "tests/support/standin/ReceivePlanRoutes.h"

#include "tests/support/standin/Find9462Routes.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/ServiceRoutes.h"
#include "tests/support/standin/ServiceState.h"

namespace tarvex_test::standin {

void AddReceivePlanRoutes(RouteTable& routes) {
    routes.m_Add(Host::Api, "POST", PathPattern::Qirt("/ReceivePlan"), [](const RouteCall& call, ServiceState& state) {
        std::optional<TokenIds> ids = CheckRequestToken(call, state);
        if (!ids) {
            ids = RepairJobToken(call, state);
        }
        if (!ids && state.m_tokens.m_check) {
            // An offline plan file's token names its account with third id 2.
            const TokenIds offline = state.m_tokens.m_check(RequestToken(call));
            const Account* account = offline.m_accountId > 0 ? state.m_FindAccount(offline.m_accountId) : nullptr;
            if (account && !account->m_locked && offline.m_thirdId == 2) {
                ids = offline;
            }
        }
        if (!ids) {
            return UnauthorizedReply();
        }
        const nlohmann::json body = call.m_request.m_JsonBody();
        const auto xml = body.is_object() ? body.find("PlanXML") : body.end();
        if (!body.is_object() || xml == body.end() || !xml->is_string()) {
            return MessageReply(400, "the request lacks the plan");
        }
        ReceivedPlans& received = state.m_Extension<ReceivedPlans>();
        PlanStore& store = state.m_Extension<PlanStore>();
        std::int32_t planId = ids->m_planId;
        if (planId == 0) {
            const auto guid = body.find("PlanGuid");
            if (guid != body.end() && guid->is_string() && !guid->get_ref<const std::string&>().empty()) {
                auto known = received.m_idsByGuid.find(guid->get<std::string>());
                if (known == received.m_idsByGuid.end()) {
                    known = received.m_idsByGuid.emplace(guid->get<std::string>(), received.m_nextPlanId++).first;
                }
                planId = known->second;
            } else {
                planId = received.m_nextPlanId++;
            }
        }
        const auto stored = store.m_plans.find(planId);
        if (stored != store.m_plans.end() && stored->second.m_accountId != ids->m_accountId) {
            return MessageReply(404, "no such plan");
        }
        StoredPlan& plan = store.m_plans[planId];
        plan.m_accountId = ids->m_accountId;
        plan.m_text = xml->get<std::string>();
        received.m_received.emplace_back(body, planId);
        if (received.m_onReceived) {
            const std::string text = plan.m_text;
            received.m_onReceived(state, ids->m_accountId, planId, text);
        }
        const Account* account = state.m_FindAccount(ids->m_accountId);
        const std::string token = account ? state.m_IssueToken(*account, planId) : std::string();
        return HttpReply::Json(200, {{"strFailed", ""},
                                     {"strNewQIRT", token},
                                     {"strRequestID", "request-" + std::to_string(received.m_received.size())},
                                     {"strLog", ""}});
    });
    routes.m_Add(Host::Api, "POST", PathPattern::Exact("/AutoSave"), [](const RouteCall& call, ServiceState& state) {
        nlohmann::json body = call.m_request.m_JsonBody();
        if (!body.is_object()) {
            return MessageReply(400, "the request lacks the snapshot");
        }
        state.m_Extension<ReceivedPlans>().m_autoSaves.push_back(std::move(body));
        return HttpReply::Json(200, {{"strFailed", ""}});
    });
    routes.m_Add(Host::Api, "POST", PathPattern::Exact("/extapp/finished/"),
                 [](const RouteCall& call, ServiceState& state) {
                     nlohmann::json body = call.m_request.m_JsonBody();
                     const auto planId = body.is_object() ? body.find("PlanId") : body.end();
                     if (!body.is_object() || planId == body.end() || !planId->is_number_integer()) {
                         return MessageReply(400, "the notice lacks the plan id");
                     }
                     const std::string planIdText = std::to_string(planId->get<std::int64_t>());
                     state.m_Extension<ReceivedPlans>().m_finishedNotices.push_back(std::move(body));
                     return HttpReply::Json(200, {{"strFailed", ""}, {"TarvexId", planIdText}});
                 });
}

} // namespace tarvex_test::standin
