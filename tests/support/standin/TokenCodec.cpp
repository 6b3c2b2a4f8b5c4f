#include "tests/support/standin/ServiceState.h"

#include <charconv>

namespace tarvex_test::standin {

namespace {

// "sti-<third>-<account>-<plan>"; used until the program's token code is
// linked in.
std::int32_t ReadId(std::string_view text) {
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

} // namespace

TokenCodec DefaultTokenCodec() {
    TokenCodec codec;
    codec.m_make = [](std::int32_t accountId, std::int32_t planId, std::int32_t thirdId) {
        return "sti-" + std::to_string(thirdId) + "-" + std::to_string(accountId) + "-" + std::to_string(planId);
    };
    codec.m_check = [](std::string_view token) {
        TokenIds ids;
        std::string_view parts[4];
        for (int i = 0; i < 4; ++i) {
            std::size_t dash = token.find('-');
            if ((dash == std::string_view::npos) != (i == 3)) {
                return TokenIds{};
            }
            parts[i] = token.substr(0, dash);
            token = dash == std::string_view::npos ? std::string_view() : token.substr(dash + 1);
        }
        if (parts[0] != "sti") {
            return TokenIds{};
        }
        ids.m_thirdId = ReadId(parts[1]);
        ids.m_accountId = ReadId(parts[2]);
        ids.m_planId = ReadId(parts[3]);
        return ids;
    };
    return codec;
}

} // namespace tarvex_test::standin
