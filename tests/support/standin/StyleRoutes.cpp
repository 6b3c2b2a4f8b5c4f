/*
 * Takes a new image style for a plan and remembers what was asked. The single handler checks the
 * token first, records the body in the StyleStore, then refuses it or keeps the text. The plan id
 * comes from the token, not from the body.
 */
#include "tests/support/standin/StyleRoutes.h"

#include "tests/support/standin/ImageExportRoutes.h"
#include "tests/support/standin/ServiceRoutes.h"
#include "tests/support/standin/ServiceState.h"

namespace tarvex_test::standin {

void AddStyleRoutes(RouteTable& routes) {
    routes.m_Add(Host::Api, "POST", PathPattern::Qirt("/SetStyle"), [](const RouteCall& call, ServiceState& state) {
        const std::optional<TokenIds> ids = CheckRequestToken(call, state);
        if (!ids) {
            return UnauthorizedReply();
        }
        const nlohmann::json body = call.m_request.m_JsonBody();
        StyleStore& store = state.m_Extension<StyleStore>();
        // Recorded before the body is checked, so malformed and refused requests are listed too;
        // only those with a bad token are missing.
        store.m_setStyleRequests.emplace_back(body, ids->m_planId);
        const auto style = body.is_object() ? body.find("Style") : body.end();
        if (!body.is_object() || style == body.end() || !style->is_string()) {
            return MessageReply(400, "the request lacks the style text");
        }
        if (!store.m_refusal.empty()) {
            return HttpReply::Json(200, {{"strFailed", store.m_refusal}});
        }
        const bool is3d = body.value("Is3d", false);
        (is3d ? store.m_styles3d : store.m_styles2d)[ids->m_planId] = style->get<std::string>();
        // 2D and 3D share one counter, and the reply's other id is 0: a first 3D request answers
        // nRequestID 0 and n3DRequestID 100.
        const std::int32_t request = store.m_nextRequestId++;
        return HttpReply::Json(200, {{"strFailed", ""},
                                     {"strStyle", style->get<std::string>()},
                                     {"nRequestID", is3d ? 0 : request},
                                     {"n3DRequestID", is3d ? request : 0},
                                     {"nSetID", PlanSetId(state, ids->m_planId).value_or(store.m_setId)}});
    });
}

} // namespace tarvex_test::standin
