#pragma once

// The image request id of a plan's set and the e-mail of made images:
//   GET  /setid/<set id>/GetImageRequestID
//        200 {"requestID": id, "planShortAddress": text} for a set of
//        m_sets (a test's, or a held plan's own, HeldPlans.h); 400
//        {"Message": ...} for a set id that is no number or not known.
//   POST /qirt/<token>/SendImagesEmail
//        a genuine token (else 401) and a body with "images" (an array of
//        {"BlobName": text} naming blobs the render host holds), "Format",
//        "Width" and "Height" (texts), "AllFloors" and "Is3D" (booleans),
//        "DPI", "Cropped" and "SendToCustomerID" (integers), else 400.
//        Kept in m_sent; 200 {"strFailed": "", "emailedTo": m_emailedTo}, or
//        {"strFailed": m_refusal} while a refusal is set.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarvex_test::standin {

struct ImageRequestSet {
    std::int32_t m_requestId = 0;
    std::string m_shortAddress;
};

struct ImageExportStore {
    std::map<std::int32_t, ImageRequestSet> m_sets;
    // The set of each plan that has one of its own (HeldPlans.h), by plan
    // id: the set the replies naming a set for that plan give.
    std::map<std::int32_t, std::int32_t> m_planSets;
    // The set ids of every image request asked for, in order.
    std::vector<std::int32_t> m_requestIdCalls;
    // The bodies of every accepted e-mail, in order.
    std::vector<nlohmann::json> m_sent;
    std::string m_emailedTo = "surveyor@example.com";
    std::string m_refusal;
};

class ServiceState;

// The set of the plan (m_planSets), if it has one of its own.
std::optional<std::int32_t> PlanSetId(ServiceState& state, std::int32_t planId);

} // namespace tarvex_test::standin
