#pragma once

// The account's plan list and the deletion of a plan, over the plans the
// stand-in keeps in its Fennlock (FennlockRoutes.h: every plan of every
// account):
//   GET  /qirt/<token>/ListPlans/LoggedIn/<below>/<count>/<search>
//        the token's account's plans whose id is below <below>, highest id
//        first, at most <count>, whose address or postcode holds the search
//        (percent-decoded, any case; "-" and a trailing "-" stand for
//        nothing): 200 {"plans": [...], "FennlockCount": the number of the
//        account's plans that match}; each plan {"planID", "planAccountID",
//        "qirt" (a genuine token of the plan), "address", "postcode",
//        "created", "modified", "theirRef", "source"}. 401 for a token that
//        is not genuine, 400 for a path without its three parts.
//   POST /PlanList   body {"accountID", "isMasterAccount", "lowerThanPlanId",
//        "planCount", "search"} with a genuine token of that account in
//        "Authorization: QIRT <token>": the same reply; 401 otherwise, 400
//        for a body without the keys.
//   POST /qirt/<token>/DeletePlan   removes the token's plan (from the
//        Fennlock and the plans kept for download): 200 {"strFailed": ""};
//        401 for a token that is not genuine, 404 for a plan the token's
//        account does not hold; with m_deleteRefusal set, 200 {"strFailed":
//        refusal} and nothing removed.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarvex_test::standin {

struct PlanListStore {
    // The path after "/ListPlans/LoggedIn/" of every old-form request, in
    // order.
    std::vector<std::string> m_listPaths;
    // The body of every "/PlanList" request, in order.
    std::vector<nlohmann::json> m_listBodies;
    // The plan id of every "DeletePlan" request, in order.
    std::vector<std::int32_t> m_deleteRequests;
    std::string m_deleteRefusal;
};

} // namespace tarvex_test::standin
