#pragma once

// The log-in of the stand-in service:
//   POST /qirt/<token>/AttemptLogin  body {"MachineID", "Email",
//                                    "PasswordHash", "iOS"}; 200 {"failed",
//                                    "strNewQIRT"}: 0 and a token of the
//                                    account when the code matches, 3 for an
//                                    unknown e-mail, 2 for a wrong code, 8 for
//                                    a locked account (the token then ""); a
//                                    scripted reply, when set, answers once
//                                    in place of all that
//   POST /qirt/<token>/AccountInfoWithPlatform
//                                    body {"MachineID", "Logout", "Platform",
//                                    "AppVersion", "LastLoginHash"}; 200 with
//                                    every key of the account information:
//                                    for a genuine token of an account whose
//                                    code is "LastLoginHash", a fresh token of
//                                    the account, its e-mail and customers;
//                                    for a locked account "bIsAccountLocked"
//                                    true; for a wrong code "bLoginHashOK"
//                                    false; for any other token a token of
//                                    the not-logged-in id. The scripted app
//                                    command and update address go out with
//                                    each reply; a scripted reply answers once
//                                    in place of all that
//   POST /qirt/<token>/UploadOneLocalFile
//                                    body {"uploadId", "sourceFolder",
//                                    "fileName", "fileData", "isBinary",
//                                    "isLastFile"}; a genuine token gives
//                                    200 {"strFailed": ""} and keeps the body
//                                    (a scripted refusal text gives it as
//                                    "strFailed" once); else 401

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarvex_test::standin {

struct LoginStore {
    // Log-in bodies received, in order.
    std::vector<nlohmann::json> m_logins;
    // The next log-in's whole reply, used once.
    std::optional<nlohmann::json> m_nextReply;
};

struct AccountInfoStore {
    // Request bodies and the tokens of their paths, in order.
    std::vector<nlohmann::json> m_requests;
    std::vector<std::string> m_tokens;
    // The next reply's whole body, used once.
    std::optional<nlohmann::json> m_nextReply;
    // Sent with every reply until changed.
    std::string m_appCommand;
    std::string m_updateUrl;
    bool m_mustUpdate = false;
    std::int32_t m_notLoggedInId = 900;
    // The "aCustomers" of each account id (none: no key).
    std::map<std::int32_t, nlohmann::json> m_customers;
};

struct LocalUploadStore {
    // Bodies received, in order.
    std::vector<nlohmann::json> m_uploads;
    // When not empty, the next upload is refused with this "strFailed".
    std::string m_refuseNext;
};

} // namespace tarvex_test::standin
