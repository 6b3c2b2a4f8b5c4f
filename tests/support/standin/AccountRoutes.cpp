#include "tests/support/standin/AccountRoutes.h"

#include "tests/support/standin/ServiceRoutes.h"
#include "tests/support/standin/ServiceState.h"

namespace tarvex_test::standin {

void AddAccountRoutes(RouteTable& routes)
{
    routes.m_Add(Host::Api, "POST", PathPattern::Qirt("/AttemptLogin"), [](const RouteCall& call, ServiceState& state) {
        const nlohmann::json body = call.m_request.m_JsonBody();
        LoginStore& store = state.m_Extension<LoginStore>();
        store.m_logins.push_back(body);
        if (store.m_nextReply) {
            nlohmann::json reply = std::move(*store.m_nextReply);
            store.m_nextReply.reset();
            return HttpReply::Json(200, reply);
        }
        const auto email = body.find("Email");
        const auto code = body.find("PasswordHash");
        if (!body.is_object() || email == body.end() || !email->is_string() || code == body.end()
            || !code->is_string()) {
            return MessageReply(400, "the request lacks the e-mail or the code");
        }
        const Account* account = state.m_FindAccountByEmail(email->get<std::string>());
        if (!account) {
            return HttpReply::Json(200, {{"failed", 3}, {"strNewQIRT", ""}});
        }
        if (account->m_locked) {
            return HttpReply::Json(200, {{"failed", 8}, {"strNewQIRT", ""}});
        }
        if (!state.m_CredentialMatches(email->get<std::string>(), code->get<std::string>())) {
            return HttpReply::Json(200, {{"failed", 2}, {"strNewQIRT", ""}});
        }
        return HttpReply::Json(200, {{"failed", 0}, {"strNewQIRT", state.m_IssueToken(*account)}});
    });
}

} // namespace tarvex_test::standin
