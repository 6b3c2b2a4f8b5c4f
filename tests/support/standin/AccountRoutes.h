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

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarvex_test::standin {

struct LoginStore {
    // Log-in bodies received, in order.
    std::vector<nlohmann::json> m_logins;
    // The next log-in's whole reply, used once.
    std::optional<nlohmann::json> m_nextReply;
};

} // namespace tarvex_test::standin
