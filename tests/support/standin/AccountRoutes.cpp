/*
 * Answers log-in, account information and local file uploads for tests: each handler reads the
 * JSON body, consults the accounts in ServiceState and replies at once. What a test scripts and
 * what it later inspects sit in stores reached through m_Extension, so a handler both obeys and
 * feeds its route's store. Log-in and account information record the request before judging it,
 * while an upload must first pass the token check. A failed log-in is still HTTP 200 with the
 * outcome in the body; 400 is for malformed bodies and 401 for an upload without a valid token.
 */
#include "tests/support/standin/AccountRoutes.h"

#include "tests/support/standin/ServiceRoutes.h"
#include "tests/support/standin/ServiceState.h"

namespace tarvex_test::standin {

void AddAccountRoutes(RouteTable& routes)
{
    routes.m_Add(Host::Api, "POST", PathPattern::Qirt("/AttemptLogin"), [](const RouteCall& call, ServiceState& state) {
        const nlohmann::json body = call.m_request.m_JsonBody();
        LoginStore& store = state.m_Extension<LoginStore>();
        // Stored before any check, so a test also sees malformed and refused attempts.
        store.m_logins.push_back(body);
        // A scripted reply goes ahead of validation, so it answers even a body without an e-mail.
        // Moving the value out leaves the optional engaged; reset() is what makes the reply
        // one-time.
        if (store.m_nextReply) {
            nlohmann::json reply = std::move(*store.m_nextReply);
            store.m_nextReply.reset();
            return HttpReply::Json(200, reply);
        }
        const auto email = body.find("Email");
        const auto code = body.find("PasswordHash");
        // find() gives end() for a body that is not an object, and the conditions run left to
        // right, so neither iterator is dereferenced before it is known to point at a value.
        if (!body.is_object() || email == body.end() || !email->is_string() || code == body.end()
            || !code->is_string()) {
            return MessageReply(400, "the request lacks the e-mail or the code");
        }
        const Account* account = state.m_FindAccountByEmail(email->get<std::string>());
        if (!account) {
            return HttpReply::Json(200, {{"failed", 3}, {"strNewQIRT", ""}});
        }
        // The lock is tested before the code, so a locked account gets 8 even when the code is
        // wrong as well.
        if (account->m_locked) {
            return HttpReply::Json(200, {{"failed", 8}, {"strNewQIRT", ""}});
        }
        if (!state.m_CredentialMatches(email->get<std::string>(), code->get<std::string>())) {
            return HttpReply::Json(200, {{"failed", 2}, {"strNewQIRT", ""}});
        }
        return HttpReply::Json(200, {{"failed", 0}, {"strNewQIRT", state.m_IssueToken(*account)}});
    });

    routes.m_Add(Host::Api, "POST", PathPattern::Qirt("/AccountInfoWithPlatform"),
                 [](const RouteCall& call, ServiceState& state) {
                     const nlohmann::json body = call.m_request.m_JsonBody();
                     AccountInfoStore& store = state.m_Extension<AccountInfoStore>();
                     store.m_requests.push_back(body);
                     store.m_tokens.push_back(call.m_token);
                     if (store.m_nextReply) {
                         nlohmann::json reply = std::move(*store.m_nextReply);
                         store.m_nextReply.reset();
                         return HttpReply::Json(200, reply);
                     }
                     const auto code = body.is_object() ? body.find("LastLoginHash") : body.end();
                     const auto machine = body.is_object() ? body.find("MachineID") : body.end();
                     if (!body.is_object() || code == body.end() || !code->is_string() || machine == body.end()
                         || !machine->is_string()) {
                         return MessageReply(400, "the request lacks the machine id or the code");
                     }
                     // The reply starts out as the one for a caller who is not logged in, and the
                     // early returns below send it with at most one flag changed. The update level
                     // follows the address alone: 0 when it is empty, 1 otherwise, whatever
                     // m_mustUpdate holds. A machine id of "" or "undefined" becomes
                     // "standin-machine-1"; another, say "pc-7", comes back as sent.
                     nlohmann::json reply = {{"strFailed", ""},
                                             {"acctLockStyle", 0},
                                             {"acctUniqueID", ""},
                                             {"strAccountEmail", ""},
                                             {"strQIRT", state.m_tokens.m_make(store.m_notLoggedInId, 0, 0)},
                                             {"strCountryCode", "GB"},
                                             {"nTotalPlans", 0},
                                             {"bMustUpdate", store.m_mustUpdate},
                                             {"strUpdateURL", store.m_updateUrl},
                                             {"nUpdateLevel", store.m_updateUrl.empty() ? 0 : 1},
                                             {"strMachineID", machine->get<std::string>().empty()
                                                                  || machine->get<std::string>() == "undefined"
                                                                  ? std::string("standin-machine-1")
                                                                  : machine->get<std::string>()},
                                             {"strOfficeEmail", ""},
                                             {"strAppCommand", store.m_appCommand},
                                             {"bLoginHashOK", true},
                                             {"bIsAccountLocked", false},
                                             {"strAccountType", "standard"},
                                             {"NotLoggedInId", store.m_notLoggedInId},
                                             {"isMasterAccount", false},
                                             {"strLog", ""}};
                     const TokenIds ids = state.m_tokens.m_check ? state.m_tokens.m_check(call.m_token) : TokenIds{};
                     const Account* account = ids.m_accountId > 0 ? state.m_FindAccount(ids.m_accountId) : nullptr;
                     // The third id must equal the account's own. On a mismatch the default reply
                     // goes out, with bLoginHashOK still true.
                     if (account == nullptr || account->m_thirdId != ids.m_thirdId) {
                         return HttpReply::Json(200, reply);
                     }
                     // Returning here leaves the code unexamined, so a locked account reports
                     // bLoginHashOK true even for a wrong code.
                     if (account->m_locked) {
                         reply["bIsAccountLocked"] = true;
                         return HttpReply::Json(200, reply);
                     }
                     if (code->get<std::string>() != account->m_credentialCode) {
                         reply["bLoginHashOK"] = false;
                         return HttpReply::Json(200, reply);
                     }
                     // The account's token replaces the default one only after token, lock and
                     // code have passed. Account 12 gets "acct-12" as its unique id.
                     reply["strQIRT"] = state.m_IssueToken(*account);
                     reply["strAccountEmail"] = account->m_email;
                     reply["acctUniqueID"] = "acct-" + std::to_string(account->m_accountId);
                     // find() instead of operator[] keeps a query from creating an entry. An entry
                     // holding an empty array still sends the key, as [].
                     if (auto customers = store.m_customers.find(account->m_accountId);
                         customers != store.m_customers.end()) {
                         reply["aCustomers"] = customers->second;
                     }
                     return HttpReply::Json(200, reply);
                 });

    routes.m_Add(Host::Api, "POST", PathPattern::Qirt("/UploadOneLocalFile"),
                 [](const RouteCall& call, ServiceState& state) {
                     if (!CheckRequestToken(call, state)) {
                         return UnauthorizedReply();
                     }
                     LocalUploadStore& store = state.m_Extension<LocalUploadStore>();
                     store.m_uploads.push_back(call.m_request.m_JsonBody());
                     // The body is already kept at this point, so refused uploads appear in
                     // m_uploads too. A moved-from string has an unspecified value, so clear() is
                     // needed for the next upload to be accepted.
                     if (!store.m_refuseNext.empty()) {
                         const std::string refusal = std::move(store.m_refuseNext);
                         store.m_refuseNext.clear();
                         return HttpReply::Json(200, {{"strFailed", refusal}});
                     }
                     return HttpReply::Json(200, {{"strFailed", ""}});
                 });
}

} // namespace tarvex_test::standin
