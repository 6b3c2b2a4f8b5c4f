#include "tests/support/standin/PlanListRoutes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "tests/support/standin/FennlockRoutes.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/ServiceRoutes.h"
#include "tests/support/standin/ServiceState.h"

namespace tarvex_test::standin {

namespace plan_list_routes {

std::string Decoded(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::string Lowered(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

bool ReadNumber(const std::string& text, std::int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The reply for the account's plans below the id matching the search.
nlohmann::json ListReply(ServiceState& state, std::int32_t accountId, std::int64_t below, std::int64_t count,
                         std::string search) {
    while (!search.empty() && search.back() == ' ') {
        search.pop_back();
    }
    search = Lowered(search);
    FennlockStore& store = state.m_Extension<FennlockStore>();
    std::vector<const FennlockPlan*> found;
    std::int32_t matching = 0;
    for (const FennlockPlan& plan : store.m_plans) {
        if (plan.m_accountId != accountId) {
            continue;
        }
        if (!search.empty() && Lowered(plan.m_address).find(search) == std::string::npos &&
            Lowered(plan.m_postcode).find(search) == std::string::npos) {
            continue;
        }
        ++matching;
        if (plan.m_planId < below) {
            found.push_back(&plan);
        }
    }
    std::sort(found.begin(), found.end(),
              [](const FennlockPlan* a, const FennlockPlan* b) { return a->m_planId > b->m_planId; });
    if (static_cast<std::int64_t>(found.size()) > count) {
        found.resize(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
    }
    nlohmann::json plans = nlohmann::json::array();
    const Account* account = state.m_FindAccount(accountId);
    for (const FennlockPlan* plan : found) {
        plans.push_back({{"planID", plan->m_planId},
                         {"planAccountID", plan->m_accountId},
                         {"qirt", account ? state.m_IssueToken(*account, plan->m_planId) : ""},
                         {"address", plan->m_address},
                         {"postcode", plan->m_postcode},
                         {"created", plan->m_created},
                         {"modified", plan->m_modified},
                         {"theirRef", plan->m_theirRef},
                         {"source", plan->m_source}});
    }
    return {{"plans", plans}, {"FennlockCount", matching}};
}

} // namespace plan_list_routes

void AddPlanListRoutes(RouteTable& routes) {
    using namespace plan_list_routes;
    routes.m_Add(Host::Api, "GET", PathPattern::Qirt("/ListPlans/LoggedIn/", true),
                 [](const RouteCall& call, ServiceState& state) {
                     state.m_Extension<PlanListStore>().m_listPaths.push_back(call.m_rest);
                     const std::optional<TokenIds> ids = CheckRequestToken(call, state);
                     if (!ids) {
                         return UnauthorizedReply();
                     }
                     const std::size_t first = call.m_rest.find('/');
                     const std::size_t second = first == std::string::npos ? first : call.m_rest.find('/', first + 1);
                     std::int64_t below = 0;
                     std::int64_t count = 0;
                     if (second == std::string::npos || !ReadNumber(call.m_rest.substr(0, first), below) ||
                         !ReadNumber(call.m_rest.substr(first + 1, second - first - 1), count)) {
                         return MessageReply(400, "the list path lacks its parts");
                     }
                     std::string search = Decoded(call.m_rest.substr(second + 1));
                     if (!search.empty() && search.back() == '-') {
                         search.pop_back();
                     }
                     return HttpReply::Json(200, ListReply(state, ids->m_accountId, below, count, search));
                 });
    routes.m_Add(Host::Api, "POST", PathPattern::Exact("/PlanList"), [](const RouteCall& call, ServiceState& state) {
        const nlohmann::json body = call.m_request.m_JsonBody();
        state.m_Extension<PlanListStore>().m_listBodies.push_back(body);
        const std::optional<TokenIds> ids = CheckRequestToken(call, state);
        if (!ids) {
            return UnauthorizedReply();
        }
        if (!body.is_object() || !body.contains("accountID") || !body["accountID"].is_number_integer() ||
            !body.contains("lowerThanPlanId") || !body["lowerThanPlanId"].is_number_integer() ||
            !body.contains("planCount") || !body["planCount"].is_number_integer() || !body.contains("search") ||
            !body["search"].is_string()) {
            return MessageReply(400, "the list request lacks its keys");
        }
        if (body["accountID"].get<std::int64_t>() != ids->m_accountId) {
            return UnauthorizedReply();
        }
        return HttpReply::Json(200, ListReply(state, ids->m_accountId, body["lowerThanPlanId"].get<std::int64_t>(),
                                              body["planCount"].get<std::int64_t>(),
                                              body["search"].get<std::string>()));
    });
    routes.m_Add(Host::Api, "POST", PathPattern::Qirt("/DeletePlan"), [](const RouteCall& call, ServiceState& state) {
        const std::optional<TokenIds> ids = CheckRequestToken(call, state);
        if (!ids) {
            return UnauthorizedReply();
        }
        PlanListStore& list = state.m_Extension<PlanListStore>();
        list.m_deleteRequests.push_back(ids->m_planId);
        if (!list.m_deleteRefusal.empty()) {
            return HttpReply::Json(200, {{"strFailed", list.m_deleteRefusal}});
        }
        std::vector<FennlockPlan>& plans = state.m_Extension<FennlockStore>().m_plans;
        const auto held = std::find_if(plans.begin(), plans.end(), [&](const FennlockPlan& plan) {
            return plan.m_planId == ids->m_planId && plan.m_accountId == ids->m_accountId;
        });
        if (ids->m_planId == 0 || held == plans.end()) {
            return MessageReply(404, "no such plan");
        }
        plans.erase(held);
        state.m_Extension<PlanStore>().m_plans.erase(ids->m_planId);
        return HttpReply::Json(200, {{"strFailed", ""}});
    });
}

} // namespace tarvex_test::standin
