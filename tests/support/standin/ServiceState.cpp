#include "tests/support/standin/ServiceState.h"

#include "core/Hashes.h"
#include "tests/support/standin/Routes.h"

namespace tarvex_test::standin {

ServiceState::ServiceState() : m_tokens(DefaultTokenCodec()), m_renderImage(SmallPng()) {}

Account& ServiceState::m_AddAccount(std::string email, std::string_view password) {
    Account account;
    account.m_accountId = m_nextAccountId++;
    account.m_thirdId = m_nextThirdId++;
    // Needs the e-mail, so it must come before the e-mail is moved into the account.
    account.m_credentialCode = MakeCredentialCode(email, password);
    account.m_email = std::move(email);
    // The reference stays valid while further accounts are added, since a std::map does not move
    // its elements.
    return m_accounts[account.m_accountId] = std::move(account);
}

const Account* ServiceState::m_FindAccount(std::int32_t accountId) const {
    auto found = m_accounts.find(accountId);
    return found == m_accounts.end() ? nullptr : &found->second;
}

const Account* ServiceState::m_FindAccountByEmail(std::string_view email) const {
    // The map is ordered by id, so of two accounts with the same e-mail the one with the lower id
    // is found.
    for (const auto& [id, account] : m_accounts) {
        if (account.m_email == email) {
            return &account;
        }
    }
    return nullptr;
}

bool ServiceState::m_CredentialMatches(std::string_view email, std::string_view credentialCode) const {
    const Account* account = m_FindAccountByEmail(email);
    return account != nullptr && !credentialCode.empty() && account->m_credentialCode == credentialCode;
}

std::string ServiceState::m_IssueToken(const Account& account, std::int32_t planId) const {
    return m_tokens.m_make(account.m_accountId, planId, account.m_thirdId);
}

std::optional<TokenIds> ServiceState::m_GenuineToken(std::string_view token) const {
    // With no check function in the codec, no token is genuine.
    if (token.empty() || !m_tokens.m_check) {
        return std::nullopt;
    }
    TokenIds ids = m_tokens.m_check(token);
    const Account* account = ids.m_accountId > 0 ? m_FindAccount(ids.m_accountId) : nullptr;
    // The third id ties a token to the account's present state: after m_thirdId changes from 501
    // to 502, tokens made with 501 are refused. The plan id is not compared here; it is only
    // handed on.
    if (account == nullptr || account->m_locked || account->m_thirdId != ids.m_thirdId) {
        return std::nullopt;
    }
    return ids;
}

std::string SmallPng() {
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00,
        0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x30, 0x48, 0x98, 0x00, 0x00, 0x01, 0xe4, 0x01, 0x21, 0xca,
        0x6c, 0xd2, 0x32, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // The size is passed because the bytes contain zeros, at the first of which a plain C string
    // would end.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::string RequestToken(const RouteCall& call) {
    // A token in the path takes precedence, and the header is then not looked at.
    if (!call.m_token.empty()) {
        return call.m_token;
    }
    auto header = call.m_request.m_Header("Authorization");
    constexpr std::string_view scheme = "QIRT ";
    // The scheme must match in case and with its one space: "QIRT abc" gives abc, "qirt abc" gives
    // an empty token.
    if (!header || header->compare(0, scheme.size(), scheme) != 0) {
        return {};
    }
    return header->substr(scheme.size());
}

std::optional<TokenIds> CheckRequestToken(const RouteCall& call, const ServiceState& state) {
    return state.m_GenuineToken(RequestToken(call));
}

bool BodyHasApiKey(const nlohmann::json& body, const ServiceState& state) {
    if (!body.is_object()) {
        return false;
    }
    auto key = body.find("ApiKey");
    // The type is tested before the value is read, as reading a number as text would throw and end
    // in a 500.
    return key != body.end() && key->is_string() && !state.m_appApiKey.empty() &&
           key->get<std::string>() == state.m_appApiKey;
}

} // namespace tarvex_test::standin
