#pragma once

// The image format of a plan, as the program sends it from its type-and-size
// page:
//   POST /2d/UpdateImageFormat, /3d/UpdateImageFormat
//        with "Authorization: QIRT <token>" of an account that holds the plan
//        (PlanStore) and a body of "PlanId", "AccountCustomerId" and
//        "Cropped" (integers), "AllFloors" (boolean), "DPI" (unsigned),
//        "Format", "Width" and "Height" (texts). Kept in m_updates; 200
//        {"strFailed": "", "invalidatedImages": m_invalidatesImages}, or
//        {"strFailed": m_refusal} while a refusal is set. 401 without a
//        genuine token or when the plan is not the account's, 400 for
//        another body.

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarvex_test::standin {

struct ImageFormatStore {
    // (path, body) of every accepted update, in order.
    std::vector<std::pair<std::string, nlohmann::json>> m_updates;
    bool m_invalidatesImages = true;
    std::string m_refusal;
};

} // namespace tarvex_test::standin
