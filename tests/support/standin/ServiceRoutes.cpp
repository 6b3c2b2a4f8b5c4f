#include "tests/support/standin/ServiceRoutes.h"

#include <array>

#include "tests/support/standin/ServiceState.h"

namespace tarvex_test::standin {

void InstallServiceRoutes(RouteTable& routes) {
    AddConnectivityRoutes(routes);
    AddSupportRoutes(routes);
    AddRenderRoutes(routes);
    AddPlanRoutes(routes);
}

HttpReply UnauthorizedReply() {
    return MessageReply(401, "Unauthorized");
}

void AddConnectivityRoutes(RouteTable& routes) {
    routes.m_Add(Host::Api, "GET", PathPattern::Exact("/check-connection"),
                 [](const RouteCall&, ServiceState&) { return HttpReply::Json(200, {{"connected", true}}); });
}

void AddSupportRoutes(RouteTable& routes) {
    routes.m_Add(Host::Api, "POST", PathPattern::Exact("/SendIssueToTechnicalSupport"),
                 [](const RouteCall& call, ServiceState& state) {
                     nlohmann::json body = call.m_request.m_JsonBody();
                     if (!body.is_object()) {
                         return MessageReply(400, "the report is not a JSON object");
                     }
                     static constexpr std::array<const char*, 6> keys = {"Customer", "File",        "Method",
                                                                         "Line",     "Explanation", "Details"};
                     for (const char* key : keys) {
                         auto value = body.find(key);
                         if (value == body.end() || !value->is_string()) {
                             return MessageReply(400, std::string("the report lacks the text ") + key);
                         }
                     }
                     if (nlohmann::json::parse(body["Details"].get<std::string>(), nullptr, false).is_discarded()) {
                         return MessageReply(400, "the report's Details are not JSON text");
                     }
                     state.m_supportReports.push_back(std::move(body));
                     return HttpReply::Json(200, {{"strFailed", ""}});
                 });
}

namespace {

// Blob names the render host gives and accepts: letters, digits, ".", "_",
// "-", not starting with ".".
bool IsBlobName(std::string_view name) {
    if (name.empty() || name.front() == '.') {
        return false;
    }
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '_' || c == '-';
        if (!plain) {
            return false;
        }
    }
    return true;
}

} // namespace

void AddRenderRoutes(RouteTable& routes) {
    routes.m_Add(Host::Render, "POST", PathPattern::Exact("/create"), [](const RouteCall& call, ServiceState& state) {
        nlohmann::json body = call.m_request.m_JsonBody();
        if (!BodyHasApiKey(body, state)) {
            return UnauthorizedReply();
        }
        for (const char* key : {"Details", "PlanId", "AccountCustomerId"}) {
            if (!body.contains(key)) {
                return MessageReply(400, std::string("the render request lacks ") + key);
            }
        }
        std::string name = "render-" + std::to_string(state.m_renderJobs.size() + 1) + ".png";
        state.m_blobs[name] = state.m_renderImage;
        state.m_renderJobs.push_back(RenderJob{std::move(body), name});
        return HttpReply::Json(200, {{"BlobName", name}});
    });
    routes.m_Add(Host::Render, "GET", PathPattern::Prefix("/download-blob-with-name/"),
                 [](const RouteCall& call, ServiceState& state) {
                     std::string_view rest = call.m_rest;
                     std::size_t slash = rest.find('/');
                     if (slash == std::string_view::npos || rest.substr(0, slash) != state.m_appApiKey ||
                         state.m_appApiKey.empty()) {
                         return UnauthorizedReply();
                     }
                     std::string_view name = rest.substr(slash + 1);
                     auto blob = IsBlobName(name) ? state.m_blobs.find(std::string(name)) : state.m_blobs.end();
                     if (blob == state.m_blobs.end()) {
                         return MessageReply(404, "no such blob");
                     }
                     return HttpReply::Text(200, blob->second, "image/png");
                 });
}

} // namespace tarvex_test::standin
