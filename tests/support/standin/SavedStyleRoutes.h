#pragma once

// The account's saved image styles and its logo on the stand-in service.
// Saved styles share the account's customer list
// (AccountInfoStore::m_customers[account id]) as entries without an e-mail.
//   POST /qirt/<token>/NewStyle  body {"styleName"}; a genuine token (else
//        401); a name an entry without e-mail has already: 200
//        {"strFailed": "", "customerId": 0}; else the style is added with a
//        new id, 200 {"strFailed": "", "customerId", "customers"}
//   POST /qirt/<token>/UploadLogo  body {"accountCustomerId", "logo"}; a
//        genuine token (else 401); the body is kept (its logo as its size
//        and first bytes decoded); 200 {"strFailed": "", "logoUrl"} with the
//        scripted reply used once when set, or the status scripted
// Every body is kept, by route, in the order received.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarvex_test::standin {

struct SavedStyleStore {
    std::map<std::string, std::vector<nlohmann::json>> m_bodies;
    // The logo texts received (base64), in order.
    std::vector<std::string> m_logos;
    std::int32_t m_nextStyleId = 8001;
    // The next upload's reply, used once; and a status other than 200 for
    // every upload while set.
    std::optional<nlohmann::json> m_nextLogoReply;
    std::int32_t m_logoStatus = 200;
};

} // namespace tarvex_test::standin
