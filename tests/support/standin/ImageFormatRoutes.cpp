/*
 * Takes in changes to a plan's image format for the 2d and 3d paths through one shared handler. A
 * request passes the token, body and plan ownership checks in that order, and then is either
 * refused by the store's setting or recorded with its path.
 */
#include "tests/support/standin/ImageFormatRoutes.h"

#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/ServiceRoutes.h"
#include "tests/support/standin/ServiceState.h"

namespace tarvex_test::standin {

namespace ImageFormatRoutesDetail {

bool IsFormatBody(const nlohmann::json& body) {
    if (!body.is_object()) {
        return false;
    }
    for (const char* key : {"PlanId", "AccountCustomerId", "Cropped"}) {
        if (!body.contains(key) || !body[key].is_number_integer()) {
            return false;
        }
    }
    for (const char* key : {"Format", "Width", "Height"}) {
        if (!body.contains(key) || !body[key].is_string()) {
            return false;
        }
    }
    // JSON parsing stores a whole number without a minus sign as unsigned, so a DPI of 96 passes
    // while -96 and 96.0 do not.
    return body.contains("AllFloors") && body["AllFloors"].is_boolean() && body.contains("DPI") &&
           body["DPI"].is_number_unsigned();
}

HttpReply UpdateImageFormat(const std::string& path, const RouteCall& call, ServiceState& state) {
    const std::optional<TokenIds> ids = CheckRequestToken(call, state);
    if (!ids) {
        return UnauthorizedReply();
    }
    nlohmann::json body = call.m_request.m_JsonBody();
    if (!IsFormatBody(body)) {
        return MessageReply(400, "the image format is not whole");
    }
    const PlanStore& plans = state.m_Extension<PlanStore>();
    const auto plan = plans.m_plans.find(body["PlanId"].get<std::int32_t>());
    // An unknown plan and another account's plan get the same answer as a bad token.
    if (plan == plans.m_plans.end() || plan->second.m_accountId != ids->m_accountId) {
        return UnauthorizedReply();
    }
    ImageFormatStore& store = state.m_Extension<ImageFormatStore>();
    if (!store.m_refusal.empty()) {
        return HttpReply::Json(200, {{"strFailed", store.m_refusal}});
    }
    // The path is kept with the body because it alone tells a 2d update from a 3d one here.
    store.m_updates.emplace_back(path, std::move(body));
    return HttpReply::Json(200, {{"strFailed", ""}, {"invalidatedImages", store.m_invalidatesImages}});
}

} // namespace ImageFormatRoutesDetail

void AddImageFormatRoutes(RouteTable& routes) {
    for (const char* path : {"/2d/UpdateImageFormat", "/3d/UpdateImageFormat"}) {
        // Capturing the pointer by value is enough, since it points to a string literal that
        // outlives the loop.
        routes.m_Add(Host::Api, "POST", PathPattern::Exact(path), [path](const RouteCall& call, ServiceState& state) {
            return ImageFormatRoutesDetail::UpdateImageFormat(path, call, state);
        });
    }
}

} // namespace tarvex_test::standin
