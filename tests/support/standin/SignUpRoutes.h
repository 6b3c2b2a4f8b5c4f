#pragma once

// Accounts made, deleted and recovered at the stand-in service:
//   POST /NewAccount/        body {"Email", "PasswordHash", "CountryCode",
//                            "AccountType", "AllowEPC", "IOS"}; an e-mail
//                            with an account: 200 {"strFailed": "",
//                            "isExistingAccount": true}; else the account
//                            is made with that code, 200 {"strFailed": "",
//                            "isExistingAccount": false}; a scripted reply
//                            answers once in place of that
//   POST /DeleteAccount      body {"ApiKey", "AccountId"}; without the key
//                            401; the account goes, 200 {"strFailed": ""}
//   POST /ForgotPassword/    body {"Email"}; 200 {"strFailed": ""}
// Every body is kept, by route, in the order received.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarvex_test::standin {

struct SignUpStore {
    // Bodies by route name ("NewAccount", "DeleteAccount", "ForgotPassword").
    std::map<std::string, std::vector<nlohmann::json>> m_bodies;
    // The next sign-up's whole reply, used once.
    std::optional<nlohmann::json> m_nextReply;
};

} // namespace tarvex_test::standin
