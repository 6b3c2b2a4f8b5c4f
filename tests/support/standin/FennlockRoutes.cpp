/*
 * Answers plan searches in batches, paging downwards by plan id. The rest of the path is split
 * into an upper bound, a batch size and a search text; the text is decoded and normalised, then
 * matched against the plans of the token's account. Matches are counted before the bound applies,
 * and those under it are sorted and cut to the batch size. A caller gets the next batch by passing
 * the lowest id it has received as the new bound.
 */
#include "tests/support/standin/FennlockRoutes.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "tests/support/standin/ServiceRoutes.h"
#include "tests/support/standin/ServiceState.h"

namespace tarvex_test::standin {

namespace {

// Turns "%41" into "A" and "+" into a blank. A "%" without two hex digits after it is kept as it
// stands, so "5%" stays "5%". Decoded characters are not examined again: "%2B" yields a plus sign,
// not a blank.
std::string PercentDecoded(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i] == '+' ? ' ' : text[i];
        }
    }
    return decoded;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Succeeds only when the whole text is a number: "20" passes, while "", "20x" and "+20" fail. A
// minus sign is accepted, so callers have to cope with negative values.
bool ReadInt(const std::string& text, std::int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

void AddFennlockRoutes(RouteTable& routes) {
    routes.m_Add(Host::Api, "GET", PathPattern::Qirt("/SearchFennlock/", true),
                 [](const RouteCall& call, ServiceState& state) {
                     FennlockStore& store = state.m_Extension<FennlockStore>();
                     // Noted ahead of the token check, so searches answered with 401 are listed as
                     // well.
                     store.m_searches.push_back(call.m_rest);
                     const std::optional<TokenIds> ids = CheckRequestToken(call, state);
                     if (!ids) {
                         return UnauthorizedReply();
                     }
                     if (store.m_reply) {
                         return HttpReply::Json(200, *store.m_reply);
                     }
                     const std::size_t first = call.m_rest.find('/');
                     // The npos case is handled apart because npos + 1 wraps to 0 and would
                     // restart the search at the beginning. Slashes after the second belong to the
                     // search text.
                     const std::size_t second = first == std::string::npos ? first : call.m_rest.find('/', first + 1);
                     std::int64_t below = 0;
                     std::int64_t count = 0;
                     if (second == std::string::npos || !ReadInt(call.m_rest.substr(0, first), below)
                         || !ReadInt(call.m_rest.substr(first + 1, second - first - 1), count)) {
                         return MessageReply(400, "the search path lacks its parts");
                     }
                     std::string search = PercentDecoded(call.m_rest.substr(second + 1));
                     // For "100/20/Oak+-" the text decodes to "Oak -", loses the dash, then the
                     // blank, and is matched as "oak". A lone "-" ends up empty and matches each
                     // plan of the account.
                     if (!search.empty() && search.back() == '-') {
                         search.pop_back();
                     }
                     while (!search.empty() && search.back() == ' ') {
                         search.pop_back();
                     }
                     search = Lower(search);
                     std::vector<const FennlockPlan*> found;
                     int32_t matching = 0;
                     for (const FennlockPlan& plan : store.m_plans) {
                         if (plan.m_accountId != ids->m_accountId) {
                             continue;
                         }
                         if (!search.empty() && Lower(plan.m_address).find(search) == std::string::npos
                             && Lower(plan.m_postcode).find(search) == std::string::npos) {
                             continue;
                         }
                         // Counted before the bound is applied, so the total stays the same from
                         // batch to batch. With plans 5, 9 and 12 all matching, bound 12 and size
                         // 1, the reply holds plan 9 and a count of 3.
                         ++matching;
                         if (plan.m_planId < below) {
                             found.push_back(&plan);
                         }
                     }
                     // Sorting has to precede the cut below, or the batch would hold whichever
                     // plans were stored first instead of the highest ids.
                     std::sort(found.begin(), found.end(),
                               [](const FennlockPlan* a, const FennlockPlan* b) { return a->m_planId > b->m_planId; });
                     if (static_cast<std::int64_t>(found.size()) > count) {
                         // A negative count is raised to 0 before the cast, which would otherwise
                         // turn it into a huge size; the batch is then empty.
                         found.resize(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
                     }
                     nlohmann::json plans = nlohmann::json::array();
                     const Account* account = state.m_FindAccount(ids->m_accountId);
                     for (const FennlockPlan* plan : found) {
                         plans.push_back({{"planID", plan->m_planId},
                                          {"qirt", account ? state.m_IssueToken(*account, plan->m_planId) : ""},
                                          {"address", plan->m_address},
                                          {"postcode", plan->m_postcode},
                                          {"created", plan->m_created},
                                          {"modified", plan->m_modified},
                                          {"theirRef", plan->m_theirRef},
                                          {"source", plan->m_source}});
                     }
                     return HttpReply::Json(200, {{"plans", plans}, {"FennlockCount", matching}});
                 });
}

} // namespace tarvex_test::standin
