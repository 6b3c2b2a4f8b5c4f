#include "tests/support/standin/Render3dRoutes.h"

#include "tests/support/standin/ImageExportRoutes.h"
#include "tests/support/standin/ServiceRoutes.h"
#include "tests/support/standin/ServiceState.h"

namespace tarvex_test::standin {

namespace Render3dRoutesDetail {

bool HasStatusKey(const nlohmann::json& body, const Render3dStore& store) {
    return body.is_object() && body.contains("apiKey") && body["apiKey"].is_string() &&
           body["apiKey"].get<std::string>() == store.m_statusKey;
}

bool IsRenderBody(const nlohmann::json& body) {
    if (!body.is_object()) {
        return false;
    }
    for (const char* key : {"planId", "sendToCustomerId", "dpi"}) {
        if (!body.contains(key) || !body[key].is_number_integer()) {
            return false;
        }
    }
    for (const char* key : {"format", "width", "height"}) {
        if (!body.contains(key) || !body[key].is_string()) {
            return false;
        }
    }
    return true;
}

HttpReply RequestRender(const RouteCall& call, ServiceState& state) {
    Render3dStore& store = state.m_Extension<Render3dStore>();
    const nlohmann::json body = call.m_request.m_JsonBody();
    store.m_bodies["RequestRender"].push_back(body);
    const std::optional<TokenIds> ids = CheckRequestToken(call, state);
    if (!ids || !body.is_object() || !body.contains("planId") || !body["planId"].is_number_integer() ||
        body["planId"].get<std::int64_t>() != ids->m_planId) {
        return UnauthorizedReply();
    }
    if (!IsRenderBody(body)) {
        return MessageReply(400, "the render request is not whole");
    }
    return HttpReply::Json(200, {{"strFailed", ""}, {"threeDRequestId", store.m_nextRequestId++}});
}

HttpReply CheckStatusForRequestId(const RouteCall& call, ServiceState& state) {
    Render3dStore& store = state.m_Extension<Render3dStore>();
    const nlohmann::json body = call.m_request.m_JsonBody();
    store.m_bodies["CheckStatusForRequestId"].push_back(body);
    if (!HasStatusKey(body, store)) {
        return UnauthorizedReply();
    }
    if (!body.contains("threeDRequestId") || !body["threeDRequestId"].is_number_unsigned()) {
        return MessageReply(400, "no request id");
    }
    const int checks = ++store.m_checks[body["threeDRequestId"].get<std::uint64_t>()];
    if (store.m_statusFailure) {
        return MessageReply(*store.m_statusFailure, "the status is not known");
    }
    if (store.m_statusReply) {
        return HttpReply::Json(200, *store.m_statusReply);
    }
    const bool finished = store.m_finishedAfterChecks > 0 && checks >= store.m_finishedAfterChecks;
    return HttpReply::Json(200, {{"strFailed", ""}, {"finished", finished}});
}

HttpReply CheckStatusForPlan(const RouteCall& call, ServiceState& state) {
    Render3dStore& store = state.m_Extension<Render3dStore>();
    const nlohmann::json body = call.m_request.m_JsonBody();
    store.m_bodies["CheckStatusForPlan"].push_back(body);
    if (!HasStatusKey(body, store)) {
        return UnauthorizedReply();
    }
    if (store.m_statusFailure) {
        return MessageReply(*store.m_statusFailure, "the status is not known");
    }
    return HttpReply::Json(200, store.m_planStatus);
}

HttpReply SetCustomerOrStyleFor3d(const RouteCall& call, ServiceState& state) {
    Render3dStore& store = state.m_Extension<Render3dStore>();
    const std::optional<TokenIds> ids = CheckRequestToken(call, state);
    if (!ids) {
        return UnauthorizedReply();
    }
    store.m_bodies["SetCustomerOrStyleFor3d"].push_back(call.m_request.m_JsonBody());
    if (!store.m_refusal.empty()) {
        return HttpReply::Json(200, {{"strFailed", store.m_refusal}});
    }
    return HttpReply::Json(200, {{"strFailed", ""},
                                 {"disclaimer", "3D disclaimer"},
                                 {"setId", PlanSetId(state, ids->m_planId).value_or(77)},
                                 {"setRequestId2d", 78},
                                 {"setRequestId3d", 79},
                                 {"save3D", store.m_save3D}});
}

} // namespace Render3dRoutesDetail

void AddRender3dRoutes(RouteTable& routes) {
    routes.m_Add(Host::Api, "POST", PathPattern::Exact("/3d/RequestRender"), Render3dRoutesDetail::RequestRender);
    routes.m_Add(Host::Api, "POST", PathPattern::Exact("/3d/CheckStatusForRequestId"),
                 Render3dRoutesDetail::CheckStatusForRequestId);
    routes.m_Add(Host::Api, "POST", PathPattern::Exact("/3d/CheckStatusForPlan"),
                 Render3dRoutesDetail::CheckStatusForPlan);
    routes.m_Add(Host::Api, "POST", PathPattern::Qirt("/SetCustomerOrStyleFor3d"),
                 Render3dRoutesDetail::SetCustomerOrStyleFor3d);
}

} // namespace tarvex_test::standin
