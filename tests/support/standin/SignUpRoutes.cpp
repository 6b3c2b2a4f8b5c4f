/*
 * Registers the handlers that create, delete and recover accounts in the test service. They parse
 * the JSON body and keep it in SignUpStore, an extension of ServiceState; sign-up and deletion
 * then work on the account table in that same state. Deletion checks the API key before it keeps
 * anything, so a refused body does not reach the store.
 */
#include "tests/support/standin/SignUpRoutes.h"

#include "tests/support/standin/ServiceRoutes.h"
#include "tests/support/standin/ServiceState.h"

namespace tarvex_test::standin {

namespace sign_up_routes {

// Gives an empty string for a body that is no object, an absent key or a value of another type:
// {"Email": 5} reads as no e-mail.
std::string BodyText(const nlohmann::json& body, const char* key)
{
    if (!body.is_object())
        return {};
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace sign_up_routes

void AddSignUpRoutes(RouteTable& routes)
{
    using sign_up_routes::BodyText;
    routes.m_Add(Host::Api, "POST", PathPattern::Exact("/NewAccount/"), [](const RouteCall& call, ServiceState& state) {
        const nlohmann::json body = call.m_request.m_JsonBody();
        SignUpStore& store = state.m_Extension<SignUpStore>();
        store.m_bodies["NewAccount"].push_back(body);
        // A queued reply wins over the field checks and adds no account, though the body is
        // already kept.
        if (store.m_nextReply) {
            nlohmann::json reply = std::move(*store.m_nextReply);
            // Moving the value out leaves the optional engaged; without the reset the next sign-up
            // would send a moved-from reply.
            store.m_nextReply.reset();
            return HttpReply::Json(200, reply);
        }
        const std::string email = BodyText(body, "Email");
        const std::string code = BodyText(body, "PasswordHash");
        if (email.empty() || code.empty())
            return MessageReply(400, "the request lacks the e-mail or the code");
        if (state.m_FindAccountByEmail(email))
            return HttpReply::Json(200, {{"strFailed", ""}, {"isExistingAccount", true}});
        state.m_AddAccount(email, "").m_credentialCode = code;
        return HttpReply::Json(200, {{"strFailed", ""}, {"isExistingAccount", false}});
    });
    routes.m_Add(Host::Api, "POST", PathPattern::Exact("/DeleteAccount"),
                 [](const RouteCall& call, ServiceState& state) {
                     const nlohmann::json body = call.m_request.m_JsonBody();
                     if (!BodyHasApiKey(body, state))
                         return UnauthorizedReply();
                     state.m_Extension<SignUpStore>().m_bodies["DeleteAccount"].push_back(body);
                     const auto id = body.find("AccountId");
                     // An absent or non-integer id deletes nothing and still gets the 200 below.
                     if (id != body.end() && id->is_number_integer())
                         state.m_accounts.erase(id->get<std::int32_t>());
                     return HttpReply::Json(200, {{"strFailed", ""}});
                 });
    routes.m_Add(Host::Api, "POST", PathPattern::Exact("/ForgotPassword/"),
                 [](const RouteCall& call, ServiceState& state) {
                     state.m_Extension<SignUpStore>().m_bodies["ForgotPassword"].push_back(
                         call.m_request.m_JsonBody());
                     return HttpReply::Json(200, {{"strFailed", ""}});
                 });
}

} // namespace tarvex_test::standin
