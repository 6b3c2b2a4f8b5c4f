#pragma once

// The Fennlock the stand-in service keeps (every plan of an account), for
// the browser's batches:
//   GET /qirt/<token>/SearchFennlock/<below>/<count>/<search>
//       the account's plans whose id is below <below>, highest id first, at
//       most <count> of them, whose address or postcode holds the search
//       text (percent-decoded, any case; "-" and a trailing "-" after a
//       blank stand for nothing): 200 {"plans": [...], "FennlockCount":
//       the number of the account's plans that match}; each plan {"planID",
//       "qirt" (a genuine token of the plan), "address", "postcode",
//       "created", "modified", "theirRef", "source"}. 401 for a token that
//       is not genuine, 400 for a path without the three segments.
//   A test may replace every reply with its own (m_reply).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarvex_test::standin {

struct FennlockPlan {
    std::int32_t m_accountId = 0;
    std::int32_t m_planId = 0;
    std::string m_address;
    std::string m_postcode;
    std::string m_created;
    std::string m_modified;
    std::string m_theirRef;
    std::int32_t m_source = 0;
};

struct FennlockStore {
    std::vector<FennlockPlan> m_plans;
    // The path after "/SearchFennlock/" of every batch asked for, in order.
    std::vector<std::string> m_searches;
    // When set, every batch is answered 200 with this body.
    std::optional<nlohmann::json> m_reply;
};

} // namespace tarvex_test::standin
