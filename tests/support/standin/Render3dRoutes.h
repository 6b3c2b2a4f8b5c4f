#pragma once

// The 3D renders on the stand-in service.
//   POST /qirt/<token>/SetCustomerOrStyleFor3d  body {"customerId"}; a
//        genuine token (else 401); kept; 200 {"strFailed": "", "disclaimer",
//        "setId" (the plan's own set when it has one, HeldPlans.h, else
//        77), "setRequestId2d", "setRequestId3d", "save3D"} with the
//        scripted 3D format, or {"strFailed": m_refusal} while one is set
//   POST /3d/RequestRender  an "Authorization: QIRT <token>" header whose
//        token is genuine and names the body's "planId" (else 401); a body
//        with "planId", "sendToCustomerId" and "dpi" (integers) and
//        "format", "width" and "height" (texts), else 400; kept; 200
//        {"threeDRequestId": a new id}
//   POST /3d/CheckStatusForRequestId  body {"apiKey", "threeDRequestId"};
//        the status key (else 401); counted per id; answers as scripted
//   POST /3d/CheckStatusForPlan  body {"apiKey", "planId"}; the status key
//        (else 401); answers the scripted reply
// Every body is kept by route, in the order received. The render host's
// "/create" makes a small fixed image for 3D details (see ServiceRoutes).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarvex_test::standin {

struct Render3dStore {
    std::map<std::string, std::vector<nlohmann::json>> m_bodies;
    // The key the status calls must carry.
    std::string m_statusKey = "0F3C2A9E-7B41-4D8C-9E25-6A1B3C4D5E6F";
    std::uint64_t m_nextRequestId = 900001;
    // A render is finished at its n-th status check (0 never).
    int m_finishedAfterChecks = 1;
    // Status calls are answered with this status and body while set.
    std::optional<int> m_statusFailure;
    std::optional<nlohmann::json> m_statusReply;
    // The status checks each render id had.
    std::map<std::uint64_t, int> m_checks;
    // The reply to CheckStatusForPlan.
    nlohmann::json m_planStatus = {{"hasRendered", false}, {"activeRequestId", 0}};
    // SetCustomerOrStyleFor3d.
    nlohmann::json m_save3D = nlohmann::json::object();
    std::string m_refusal;
};

} // namespace tarvex_test::standin
