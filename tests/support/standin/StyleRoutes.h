#pragma once

// The image styles the stand-in service keeps per plan, for the route that
// changes them:
//   POST /qirt/<token>/SetStyle   body {"Style", "AccountCustomerId",
//                                 "Disclaimer", "Is3d"}; keeps the style
//                                 text for the token's plan (2D or 3D) and
//                                 answers 200 {"strFailed": "", "strStyle":
//                                 the text kept, "nRequestID", "n3DRequestID",
//                                 "nSetID": the plan's own set when it
//                                 has one (HeldPlans.h), else m_setId};
//                                 with m_refusal set, 200
//                                 {"strFailed": m_refusal} and nothing kept;
//                                 401 for a token that is not genuine, 400 for
//                                 a body without a text "Style"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarvex_test::standin {

struct StyleStore {
    // The style texts by plan id.
    std::map<std::int32_t, std::string> m_styles2d;
    std::map<std::int32_t, std::string> m_styles3d;
    // "SetStyle" bodies received, in order, with their token's plan id.
    std::vector<std::pair<nlohmann::json, std::int32_t>> m_setStyleRequests;
    // When not empty, every SetStyle is refused with this text.
    std::string m_refusal;
    // The set id of every reply; request ids count from here.
    std::int32_t m_setId = 1;
    std::int32_t m_nextRequestId = 100;
};

} // namespace tarvex_test::standin
