#include "api/AccessToken.h"
#include "tests/support/standin/ServiceState.h"

namespace tarvex_test::standin {

// The program's own token code: the stand-in issues and accepts exactly
// the tokens the program makes and checks.
TokenCodec DefaultTokenCodec() {
    TokenCodec codec;
    codec.m_make = [](std::int32_t accountId, std::int32_t planId, std::int32_t thirdId) {
        return CreateQIRT(accountId, planId, thirdId);
    };
    codec.m_check = [](std::string_view token) {
        QIRTIds ids = CheckQIRT(token);
        return TokenIds{ids.accountId, ids.planId, ids.thirdId};
    };
    return codec;
}

} // namespace tarvex_test::standin
