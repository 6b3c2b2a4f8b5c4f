#include "tests/support/standin/PartnerRoutes.h"

#include <algorithm>

#include "tests/support/standin/FennlockRoutes.h"
#include "tests/support/standin/ServiceRoutes.h"
#include "tests/support/standin/ServiceState.h"

namespace tarvex_test::standin {

void AddPartnerRoutes(RouteTable& routes) {
    routes.m_Add(Host::Api, "POST", PathPattern::Exact("/integration/checkifplanexists"),
                 [](const RouteCall& call, ServiceState& state) {
                     const nlohmann::json body = call.m_request.m_JsonBody();
                     state.m_Extension<PartnerStore>().m_lookUps.push_back(body);
                     for (const char* key : {"AppName", "Email", "SurveyId"}) {
                         if (!body.is_object() || !body.contains(key) || !body[key].is_string()) {
                             return MessageReply(400, std::string("the look-up lacks the text ") + key);
                         }
                     }
                     const Account* account = state.m_FindAccountByEmail(body["Email"].get<std::string>());
                     if (account == nullptr) {
                         return HttpReply::Json(200, {{"strFailed", "No such account"}});
                     }
                     const std::string survey = body["SurveyId"].get<std::string>();
                     std::int32_t planId = 0;
                     bool elsewhere = false;
                     for (const FennlockPlan& plan : state.m_Extension<FennlockStore>().m_plans) {
                         if (survey.empty() || plan.m_theirRef != survey) {
                             continue;
                         }
                         if (plan.m_accountId == account->m_accountId) {
                             planId = std::max(planId, plan.m_planId);
                         } else {
                             elsewhere = true;
                         }
                     }
                     if (planId == 0 && elsewhere) {
                         return HttpReply::Json(200, {{"strFailed", "WrongAccountForThisPlan"}});
                     }
                     return HttpReply::Json(200, {{"strFailed", ""}, {"planId", planId}});
                 });
    routes.m_Add(Host::Api, "POST", PathPattern::Exact("/extapp/saved/"), [](const RouteCall& call, ServiceState& state) {
        nlohmann::json body = call.m_request.m_JsonBody();
        if (!body.is_object() || !body.contains("PlanId") || !body["PlanId"].is_number_integer()) {
            return MessageReply(400, "the notice lacks the plan id");
        }
        state.m_Extension<PartnerStore>().m_savedNotices.push_back(std::move(body));
        return HttpReply::Json(200, {{"strFailed", ""}});
    });
}

} // namespace tarvex_test::standin
