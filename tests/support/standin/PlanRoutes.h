#pragma once

// The plans the stand-in service keeps, for the routes that hand them out:
//   POST /PlanData                   body {"ApiKey", "PlanId"} with the
//                                    owner's token in "Authorization: QIRT
//                                    <token>"; 200 {"bAllowEPC", "strData"}
//                                    (each as stored), 401 for another key or
//                                    token (or a plan's token naming another
//                                    plan), 404 for a plan of nobody's or of
//                                    another account
//   POST /qirt/<token>/GetPlanInfo   the stored information of the token's
//                                    plan (a full default reply when none was
//                                    stored), 401 for a token that is not
//                                    genuine, 404 for another account's plan

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace tarvex_test::standin {

struct StoredPlan {
    std::int32_t m_accountId = 0;
    // The plan text in whichever form the test chose.
    std::string m_text;
    // "bAllowEPC" as the reply gives it.
    nlohmann::json m_allowEpc = true;
    // The whole "GetPlanInfo" reply; null: the default one.
    nlohmann::json m_info;
};

struct PlanStore {
    std::map<std::int32_t, StoredPlan> m_plans;
    // "/PlanData" bodies received, in order, with the token they carried.
    std::vector<std::pair<nlohmann::json, std::string>> m_planDataRequests;
    // Plan ids whose information was asked for, in order.
    std::vector<std::int32_t> m_planInfoRequests;
};

// The "GetPlanInfo" reply of a plan without stored information.
nlohmann::json DefaultPlanInfo();

} // namespace tarvex_test::standin
