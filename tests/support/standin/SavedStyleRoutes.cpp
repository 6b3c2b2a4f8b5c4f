/*
 * Adds the two routes that save a named style and take a logo. Both check the token first and then
 * record the body in SavedStyleStore before the outcome is decided, so a duplicate style or an
 * upload answered with a scripted status is recorded too. A new style also becomes an entry in the
 * customer list that AccountInfoStore holds for the token's account.
 */
#include "tests/support/standin/SavedStyleRoutes.h"

#include "tests/support/standin/AccountRoutes.h"
#include "tests/support/standin/ServiceRoutes.h"
#include "tests/support/standin/ServiceState.h"

namespace tarvex_test::standin {

void AddSavedStyleRoutes(RouteTable& routes)
{
    routes.m_Add(Host::Api, "POST", PathPattern::Qirt("/NewStyle"), [](const RouteCall& call, ServiceState& state) {
        const std::optional<TokenIds> ids = CheckRequestToken(call, state);
        if (!ids)
            return UnauthorizedReply();
        const nlohmann::json body = call.m_request.m_JsonBody();
        SavedStyleStore& store = state.m_Extension<SavedStyleStore>();
        store.m_bodies["NewStyle"].push_back(body);
        nlohmann::json& list = state.m_Extension<AccountInfoStore>().m_customers[ids->m_accountId];
        if (!list.is_array())
            list = nlohmann::json::array();
        // Gives an empty text for a value that is no object, a missing key or a value that is not
        // text, so an odd body or entry does not throw.
        const auto nameOf = [](const nlohmann::json& value, const char* key) {
            const auto found = value.is_object() ? value.find(key) : value.end();
            return value.is_object() && found != value.end() && found->is_string() ? found->get<std::string>()
                                                                                 : std::string();
        };
        const std::string name = nameOf(body, "styleName");
        // Only entries without an e-mail count as styles, so a customer with an e-mail may bear
        // the same name.
        for (const auto& entry : list)
            if (nameOf(entry, "strEmail").empty() && nameOf(entry, "strName") == name)
                return HttpReply::Json(200, {{"strFailed", ""}, {"customerId", 0}});
        // Taken after the duplicate check, so a repeated name uses up no id: A, A, B give 8001, 0
        // and 8002.
        const std::int32_t id = store.m_nextStyleId++;
        list.push_back({{"nID", id}, {"strEmail", ""}, {"strName", name}});
        return HttpReply::Json(200, {{"strFailed", ""}, {"customerId", id}, {"customers", list}});
    });
    routes.m_Add(Host::Api, "POST", PathPattern::Qirt("/UploadLogo"), [](const RouteCall& call, ServiceState& state) {
        if (!CheckRequestToken(call, state))
            return UnauthorizedReply();
        nlohmann::json body = call.m_request.m_JsonBody();
        SavedStyleStore& store = state.m_Extension<SavedStyleStore>();
        if (body.is_object() && body.contains("logo") && body["logo"].is_string()) {
            store.m_logos.push_back(body["logo"].get<std::string>());
            // The recorded body holds the length of the logo text; the text itself stays in
            // m_logos.
            body["logo"] = store.m_logos.back().size();
        }
        store.m_bodies["UploadLogo"].push_back(body);
        // The status goes first, so a scripted reply is not used up while a status other than 200
        // is set.
        if (store.m_logoStatus != 200)
            return MessageReply(store.m_logoStatus, "Upload failed");
        if (store.m_nextLogoReply) {
            nlohmann::json reply = *store.m_nextLogoReply;
            store.m_nextLogoReply.reset();
            return HttpReply::Json(200, reply);
        }
        return HttpReply::Json(200, {{"strFailed", ""}, {"logoUrl", "https://logos.example.com/logo.png"}});
    });
}

} // namespace tarvex_test::standin
