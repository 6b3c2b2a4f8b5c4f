/*
 * Answers the image request id of a plan's set and takes in e-mails of made images, both against
 * ImageExportStore. Tests and HoldPlan fill the sets, and the handlers record what was asked and
 * sent so that it can be inspected afterwards. PlanSetId gives other code the set belonging to a
 * plan.
 */
#include "tests/support/standin/ImageExportRoutes.h"

#include "tests/support/standin/ServiceRoutes.h"
#include "tests/support/standin/ServiceState.h"

namespace tarvex_test::standin {

namespace ImageExportRoutesDetail {

constexpr const char* kRequestIdSuffix = "/GetImageRequestID";

HttpReply GetImageRequestId(const RouteCall& call, ServiceState& state) {
    // call.m_rest is "<set id>/GetImageRequestID".
    const std::string& rest = call.m_rest;
    const std::string suffix = kRequestIdSuffix;
    // The length test comes first because the subtraction would wrap for a shorter text.
    // "12/GetImageRequestID" has 20 characters, 18 of them the suffix, which leaves "12".
    if (rest.size() < suffix.size() || rest.compare(rest.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return MessageReply(404, "no such request");
    }
    const std::string id = rest.substr(0, rest.size() - suffix.size());
    // Nine digits at most keep the number within 32 bits (999999999 is below 2147483647), so stoi
    // cannot throw.
    if (id.empty() || id.size() > 9 || id.find_first_not_of("0123456789") != std::string::npos) {
        return MessageReply(400, "the set id is no number");
    }
    ImageExportStore& store = state.m_Extension<ImageExportStore>();
    // Recorded before the lookup, so a request for an unknown set is listed too, but a malformed
    // id is not.
    store.m_requestIdCalls.push_back(std::stoi(id));
    const auto set = store.m_sets.find(std::stoi(id));
    if (set == store.m_sets.end()) {
        return MessageReply(400, "no such set");
    }
    return HttpReply::Json(200, {{"requestID", set->second.m_requestId},
                                 {"planShortAddress", set->second.m_shortAddress}});
}

// Each key is tested with contains before it is read, because operator[] on a const JSON object
// requires the key to exist. An empty "images" array passes.
bool IsEmailBody(const nlohmann::json& body, const ServiceState& state) {
    if (!body.is_object() || !body.contains("images") || !body["images"].is_array()) {
        return false;
    }
    for (const auto& image : body["images"]) {
        if (!image.is_object() || !image.contains("BlobName") || !image["BlobName"].is_string() ||
            state.m_blobs.count(image["BlobName"].get<std::string>()) == 0) {
            return false;
        }
    }
    for (const char* key : {"Format", "Width", "Height"}) {
        if (!body.contains(key) || !body[key].is_string()) {
            return false;
        }
    }
    for (const char* key : {"AllFloors", "Is3D"}) {
        if (!body.contains(key) || !body[key].is_boolean()) {
            return false;
        }
    }
    for (const char* key : {"DPI", "Cropped", "SendToCustomerID"}) {
        if (!body.contains(key) || !body[key].is_number_integer()) {
            return false;
        }
    }
    return true;
}

HttpReply SendImagesEmail(const RouteCall& call, ServiceState& state) {
    if (!CheckRequestToken(call, state)) {
        return UnauthorizedReply();
    }
    nlohmann::json body = call.m_request.m_JsonBody();
    if (!IsEmailBody(body, state)) {
        return MessageReply(400, "the e-mail of images is not whole");
    }
    ImageExportStore& store = state.m_Extension<ImageExportStore>();
    // Checked after the body, so a malformed e-mail still gets 400 while a refusal is set. A
    // refused one is answered with 200 and not kept.
    if (!store.m_refusal.empty()) {
        return HttpReply::Json(200, {{"strFailed", store.m_refusal}});
    }
    store.m_sent.push_back(std::move(body));
    return HttpReply::Json(200, {{"strFailed", ""}, {"emailedTo", store.m_emailedTo}});
}

} // namespace ImageExportRoutesDetail

// Uses find, so asking about a plan without a set adds no entry.
std::optional<std::int32_t> PlanSetId(ServiceState& state, std::int32_t planId) {
    const ImageExportStore& store = state.m_Extension<ImageExportStore>();
    const auto set = store.m_planSets.find(planId);
    return set == store.m_planSets.end() ? std::nullopt : std::optional<std::int32_t>(set->second);
}

void AddImageExportRoutes(RouteTable& routes) {
    routes.m_Add(Host::Api, "GET", PathPattern::Prefix("/setid/"), ImageExportRoutesDetail::GetImageRequestId);
    routes.m_Add(Host::Api, "POST", PathPattern::Qirt("/SendImagesEmail"), ImageExportRoutesDetail::SendImagesEmail);
}

} // namespace tarvex_test::standin
