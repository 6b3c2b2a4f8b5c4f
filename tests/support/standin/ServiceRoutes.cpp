#include "tests/support/standin/ServiceRoutes.h"

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include <unistd.h>

#include "editor/PlanImageRenderer.h"

#include "core/CBase64.h"
#include "tests/support/standin/SavedStyleRoutes.h"
#include "tests/support/standin/ServiceState.h"
#include "tests/support/standin/StyleRoutes.h"

namespace tarvex_test::standin {

void InstallServiceRoutes(RouteTable& routes) {
    // The order of the groups matters only where two patterns on one host rank equal: the one
    // added later then wins.
    AddConnectivityRoutes(routes);
    AddSupportRoutes(routes);
    AddRenderRoutes(routes);
    AddPlanRoutes(routes);
    AddFennlockRoutes(routes);
    AddPlanListRoutes(routes);
    AddAccountRoutes(routes);
    AddReceivePlanRoutes(routes);
    AddCustomerRoutes(routes);
    AddSignUpRoutes(routes);
    AddStyleRoutes(routes);
    AddSavedStyleRoutes(routes);
    AddImageFormatRoutes(routes);
    AddImageExportRoutes(routes);
    AddRender3dRoutes(routes);
    AddFind9462Routes(routes);
    AddPartnerRoutes(routes);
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
                     // The reply names the first key in this order that is missing or not text.
                     for (const char* key : keys) {
                         auto value = body.find(key);
                         if (value == body.end() || !value->is_string()) {
                             return MessageReply(400, std::string("the report lacks the text ") + key);
                         }
                     }
                     // Parsing with exceptions off gives a discarded value for bad text. A throw
                     // would end as a 500 in RouteTable::m_Answer instead of this 400.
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
    // A slash is not among the accepted characters, so a name with a further path segment, such as
    // a/b, is refused.
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '_' || c == '-';
        if (!plain) {
            return false;
        }
    }
    return true;
}

std::string BlobContentType(std::string_view name) {
    // The comparison is case-sensitive, and every name without one of these two endings counts as
    // a PNG.
    if (name.ends_with(".jpg")) {
        return "image/jpeg";
    }
    if (name.ends_with(".pdf")) {
        return "application/pdf";
    }
    return "image/png";
}

// Draws the plan the body's "PlanId" names as its "Details" ask, through the
// state's renderer: the file's bytes and extension, or why not (the text the
// reply carries under "strFailed"). Details and plan id come from outside:
// only names ParseImageDetails accepts are drawn, and no 3D image.
std::string RenderPlanImage(const nlohmann::json& body, ServiceState& state, std::string& bytes,
                            std::string& extension) {
    // The body is const, so [] cannot add a missing key and must not be used on one. The caller
    // has to check first that "Details" and "PlanId" are there, as /create does.
    const nlohmann::json& details = body["Details"];
    std::optional<Tarvex::editor::PlanImageRequest> request;
    if (details.is_string()) {
        request = Tarvex::editor::ParseImageDetails(details.get<std::string>());
    }
    if (!request) {
        return "Unknown image details";
    }
    // Indexed by the request's m_format, so the order must follow the numbers of that enum. The
    // fixed 3D files below keep the same order.
    static constexpr std::array<const char*, 3> extensions = {"jpg", "png", "pdf"};
    // This comes before the plan lookup, so a 3D image is given even for a plan id that is not
    // held.
    if (request->m_is3d) {
        // No 3D renderer exists here: a small fixed file of the format.
        extension = extensions[static_cast<std::size_t>(request->m_format)];
        // The length 16 is 4 + 10 + 2 bytes and must be changed along with the literal. The space
        // after \xE0 also ends that escape; without it the 3D would be read as more hex digits.
        static const std::array<std::string, 3> fixed = {std::string("\xFF\xD8\xFF\xE0 3D render\xFF\xD9", 16),
                                                         SmallPng(), std::string("%PDF-1.4\n% 3D render\n%%EOF\n")};
        bytes = fixed[static_cast<std::size_t>(request->m_format)];
        return "";
    }
    const nlohmann::json& planId = body["PlanId"];
    // An id that is not an integer takes the same way as an unknown one, since reading a text as a
    // number would throw.
    auto plan = planId.is_number_integer() ? state.m_planTexts.find(planId.get<std::int64_t>())
                                           : state.m_planTexts.end();
    if (plan == state.m_planTexts.end()) {
        return "Unknown plan";
    }
    extension = extensions[static_cast<std::size_t>(request->m_format)];
    // Drawn in the plan's 2D style, with the last logo uploaded.
    const auto& styles = state.m_Extension<StyleStore>().m_styles2d;
    // A plan without a stored style keeps the m_style that ParseImageDetails left in the request.
    if (const auto style = styles.find(static_cast<std::int32_t>(planId.get<std::int64_t>())); style != styles.end())
        request->m_style = style->second;
    if (const auto& logos = state.m_Extension<SavedStyleStore>().m_logos; !logos.empty())
        request->m_logo = CBase64::m_Decode(logos.back()).m_data;
    // The renderer writes a file; it is read back and removed.
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ignored);
    static std::atomic<std::uint64_t> counter{0};
    // The process id keeps apart test processes that share the temporary folder, and the counter
    // keeps apart the renders of one process, as in tarvex-standin-4321-1.png and
    // tarvex-standin-4321-2.png.
    const std::filesystem::path path =
        folder / ("tarvex-standin-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "." + extension);
    const std::string error = state.m_planImages->m_Render(plan->second, *request, path.string());
    if (!error.empty()) {
        // A failed drawing may have left part of a file. With the error code given, a file that
        // does not exist raises no exception.
        std::filesystem::remove(path, ignored);
        return "The image could not be made: " + error;
    }
    std::ifstream file(path, std::ios::binary);
    // Replaces what the caller had put into bytes, and has to happen before the file is removed.
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    file.close();
    std::filesystem::remove(path, ignored);
    return "";
}

} // namespace

void AddRenderRoutes(RouteTable& routes) {
    routes.m_Add(Host::Render, "POST", PathPattern::Exact("/create"), [](const RouteCall& call, ServiceState& state) {
        nlohmann::json body = call.m_request.m_JsonBody();
        // This check also refuses a body that is not an object, so the code below can rely on
        // having one.
        if (!BodyHasApiKey(body, state)) {
            return UnauthorizedReply();
        }
        for (const char* key : {"Details", "PlanId", "AccountCustomerId"}) {
            if (!body.contains(key)) {
                return MessageReply(400, std::string("the render request lacks ") + key);
            }
        }
        std::string bytes = state.m_renderImage;
        std::string extension = "png";
        if (state.m_planImages) {
            std::string failure = RenderPlanImage(body, state, bytes, extension);
            if (!failure.empty()) {
                // A failed drawing is still recorded as a job, with no blob name, and so takes up
                // a number: if the first render fails, the next one is render-2.
                state.m_renderJobs.push_back(RenderJob{std::move(body), ""});
                return HttpReply::Json(200, {{"strFailed", failure}});
            }
        }
        // The number comes from the jobs recorded so far, so the name must be built before this
        // job is added. Clearing m_renderJobs starts the numbers again at 1, and new blobs then
        // replace old ones of the same name.
        std::string name = "render-" + std::to_string(state.m_renderJobs.size() + 1) + "." + extension;
        state.m_blobs[name] = std::move(bytes);
        state.m_renderJobs.push_back(RenderJob{std::move(body), name});
        return HttpReply::Json(200, {{"BlobName", name}});
    });
    routes.m_Add(Host::Render, "GET", PathPattern::Prefix("/download-blob-with-name/"),
                 [](const RouteCall& call, ServiceState& state) {
                     std::string_view rest = call.m_rest;
                     std::size_t slash = rest.find('/');
                     // The rest is the key, a slash and the blob name. While no key is set in the
                     // state, every download is refused.
                     if (slash == std::string_view::npos || rest.substr(0, slash) != state.m_appApiKey ||
                         state.m_appApiKey.empty()) {
                         return UnauthorizedReply();
                     }
                     std::string_view name = rest.substr(slash + 1);
                     // A malformed name is treated like an unknown one and gives 404.
                     auto blob = IsBlobName(name) ? state.m_blobs.find(std::string(name)) : state.m_blobs.end();
                     if (blob == state.m_blobs.end()) {
                         return MessageReply(404, "no such blob");
                     }
                     return HttpReply::Text(200, blob->second, BlobContentType(name));
                 });
}

} // namespace tarvex_test::standin
