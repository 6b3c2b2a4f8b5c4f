#pragma once

// The plans the stand-in service receives:
//   POST /qirt/<token>/ReceivePlan   body {"NotLoggedInID", "PlanXML",
//                                    "DeviceType", "log", and optionally
//                                    "PlanGuid", "WasCopiedFromFennlockPlanID"}
//                                    with a genuine token (or one of an
//                                    offline file: third id 2); 401
//                                    otherwise, 400
//                                    without a "PlanXML" text. The token's
//                                    plan id names the plan; plan id 0 with a
//                                    "PlanGuid" the service knows is that
//                                    plan, else a new plan id is given (a
//                                    plan gets its id once). The text is
//                                    kept in PlanStore (PlanRoutes.h) for the
//                                    account; 200 {"strFailed": "",
//                                    "strNewQIRT": a token naming the plan,
//                                    "strRequestID", "strLog"}. 404 for a
//                                    plan of another account. A kept plan
//                                    is handed to m_onReceived when set.
//   POST /AutoSave                   a JSON object (else 400), kept in
//                                    m_autoSaves; 200 {"strFailed": ""}
//   POST /extapp/finished/           a partner app's plan is finished: a
//                                    JSON object with an integer "PlanId"
//                                    (else 400), kept in
//                                    m_finishedNotices; 200 {"strFailed": "",
//                                    "TarvexId": the plan id as text}

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarvex_test::standin {

class ServiceState;

struct ReceivedPlans {
    // Every "ReceivePlan" body taken, in order, with the plan id it went to.
    std::vector<std::pair<nlohmann::json, std::int32_t>> m_received;
    // The plan id given to each plan GUID.
    std::map<std::string, std::int32_t> m_idsByGuid;
    std::int32_t m_nextPlanId = 7001;
    // Every "/AutoSave" body taken, in order.
    std::vector<nlohmann::json> m_autoSaves;
    // Every "/extapp/finished/" body taken, in order.
    std::vector<nlohmann::json> m_finishedNotices;
    // Called with each plan kept (its account, id and text), on the
    // stand-in's thread with the state locked (HeldPlans.h).
    std::function<void(ServiceState&, std::int32_t accountId, std::int32_t planId, const std::string& text)>
        m_onReceived;
};

} // namespace tarvex_test::standin
