#include "tests/support/standin/PlanRoutes.h"

#include "tests/support/standin/Find9462Routes.h"
#include "tests/support/standin/ServiceRoutes.h"
#include "tests/support/standin/ServiceState.h"

namespace tarvex_test::standin {

nlohmann::json DefaultPlanInfo() {
    const nlohmann::json format = {{"AllFloors", true}, {"DPI", 300}, {"Width", 11.0}, {"Height", 8.0},
                                   {"Format", "JPG"},   {"Cropped", 0}, {"StyleSettings", ""}};
    return {{"setId", 1},       {"setRequestId2d", 0}, {"setRequestId3d", 0}, {"acctCustomerID", 0},
            {"disclaimer", ""}, {"hasLogo", false},    {"save2D", format},    {"save3D", format}};
}

void AddPlanRoutes(RouteTable& routes) {
    routes.m_Add(Host::Api, "POST", PathPattern::Exact("/PlanData"), [](const RouteCall& call, ServiceState& state) {
        const nlohmann::json body = call.m_request.m_JsonBody();
        PlanStore& store = state.m_Extension<PlanStore>();
        store.m_planDataRequests.emplace_back(body, RequestToken(call));
        std::optional<TokenIds> ids = CheckRequestToken(call, state);
        // A token of one plan opens no other (an account's token, of plan 0,
        // opens the account's plans).
        if (ids && ids->m_planId != 0 && body.is_object() && body.contains("PlanId")
            && body["PlanId"] != nlohmann::json(ids->m_planId)) {
            return UnauthorizedReply();
        }
        if (!ids) {
            ids = RepairJobToken(call, state);
        }
        if (!BodyHasApiKey(body, state) || !ids) {
            return UnauthorizedReply();
        }
        const auto planId = body.find("PlanId");
        if (planId == body.end() || !planId->is_number_integer()) {
            return MessageReply(400, "the request lacks the plan id");
        }
        const auto plan = store.m_plans.find(planId->get<std::int32_t>());
        if (plan == store.m_plans.end() || plan->second.m_accountId != ids->m_accountId) {
            return MessageReply(404, "no such plan");
        }
        return HttpReply::Json(200, {{"bAllowEPC", plan->second.m_allowEpc}, {"strData", plan->second.m_text}});
    });
    routes.m_Add(Host::Api, "POST", PathPattern::Qirt("/GetPlanInfo"), [](const RouteCall& call, ServiceState& state) {
        const std::optional<TokenIds> ids = CheckRequestToken(call, state);
        if (!ids) {
            return UnauthorizedReply();
        }
        PlanStore& store = state.m_Extension<PlanStore>();
        store.m_planInfoRequests.push_back(ids->m_planId);
        const auto plan = store.m_plans.find(ids->m_planId);
        if (plan == store.m_plans.end()) {
            return HttpReply::Json(200, DefaultPlanInfo());
        }
        if (plan->second.m_accountId != ids->m_accountId) {
            return MessageReply(404, "no such plan");
        }
        return HttpReply::Json(200, plan->second.m_info.is_null() ? DefaultPlanInfo() : plan->second.m_info);
    });
}

} // namespace tarvex_test::standin
