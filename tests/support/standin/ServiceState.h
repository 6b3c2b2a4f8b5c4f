#pragma once

// What the stand-in service knows: accounts with their credential codes,
// the access tokens it issues and accepts, the program's API key, and the
// data each group of routes keeps (support reports, render blobs).
//
// The state is reached only under the stand-in's lock: route handlers get it
// locked, tests through StandIn::m_State(). A later group of routes that
// needs data of its own either adds members here or keeps a struct of its
// own through m_Extension<T>(), made on first use.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tarvex::editor {
class PlanImageRenderer;
}

namespace tarvex_test::standin {

struct RouteCall;

// The ids an access token names.
struct TokenIds {
    std::int32_t m_accountId = 0;
    std::int32_t m_planId = 0;
    std::int32_t m_thirdId = 0;
    bool operator==(const TokenIds&) const = default;
};

// How tokens are made and read: by default the program's own token code, so
// the stand-in issues and accepts exactly the tokens the program does. A
// test may put another in (a fixed token, one that rejects everything).
struct TokenCodec {
    std::function<std::string(std::int32_t accountId, std::int32_t planId, std::int32_t thirdId)> m_make;
    // All 0 when the token is malformed or not genuine.
    std::function<TokenIds(std::string_view token)> m_check;
};

TokenCodec DefaultTokenCodec();

struct Account {
    std::int32_t m_accountId = 0;
    // The id the service issues with the account's tokens.
    std::int32_t m_thirdId = 0;
    std::string m_email;
    // The code the program sends in place of the password (core's
    // MakeCredentialCode of e-mail and password).
    std::string m_credentialCode;
    bool m_locked = false;
};

// A render the render host was asked for, and the blob it made.
struct RenderJob {
    nlohmann::json m_request;
    std::string m_blobName;
};

class ServiceState {
public:
    ServiceState();

    // The application API key the service accepts ("ApiKey" of bodies, the
    // key segment of render downloads).
    std::string m_appApiKey = "standin-app-key-7d1f";
    TokenCodec m_tokens;

    // Accounts by id; ids are given from 1001 on, third ids from 501 on.
    std::map<std::int32_t, Account> m_accounts;
    Account& m_AddAccount(std::string email, std::string_view password);
    const Account* m_FindAccount(std::int32_t accountId) const;
    const Account* m_FindAccountByEmail(std::string_view email) const;
    // Whether the e-mail names an account whose credential code is this one.
    bool m_CredentialMatches(std::string_view email, std::string_view credentialCode) const;

    // A token for the account and plan, as the service would issue it.
    std::string m_IssueToken(const Account& account, std::int32_t planId = 0) const;
    // The ids of a genuine token of a known, unlocked account whose third
    // id is the account's; nullopt otherwise.
    std::optional<TokenIds> m_GenuineToken(std::string_view token) const;

    // Support reports received, as their JSON bodies, in order.
    std::vector<nlohmann::json> m_supportReports;

    // Render host: the bytes every new render holds (a small PNG unless a
    // test sets others), the renders asked for and the stored blobs.
    std::string m_renderImage;
    std::vector<RenderJob> m_renderJobs;
    std::map<std::string, std::string> m_blobs;
    // With a plan image renderer, a render draws the plan held under the
    // request's "PlanId" (plan text of any saved form, by plan id) as its
    // "Details" name asks, in place of m_renderImage.
    std::shared_ptr<Tarvex::editor::PlanImageRenderer> m_planImages;
    std::map<std::int64_t, std::string> m_planTexts;

    // Data of a later group of routes, made on first use.
    template <class T>
    T& m_Extension() {
        auto& slot = m_extensions[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_shared<T>();
        }
        return *static_cast<T*>(slot.get());
    }

private:
    std::int32_t m_nextAccountId = 1001;
    std::int32_t m_nextThirdId = 501;
    std::map<std::type_index, std::shared_ptr<void>> m_extensions;
};

// The 1 × 1 PNG the render host serves unless told otherwise.
std::string SmallPng();

// The checks of the service, for route handlers.
//
// The token a request carries: the "/qirt/" segment of the path when its
// route captured one, else the value of an "Authorization: QIRT <token>"
// header; empty when neither.
std::string RequestToken(const RouteCall& call);
// The ids of the request's token when it is genuine (ServiceState::
// m_GenuineToken); nullopt otherwise, which the route answers 401.
std::optional<TokenIds> CheckRequestToken(const RouteCall& call, const ServiceState& state);
// Whether a JSON body carries the service's API key under "ApiKey".
bool BodyHasApiKey(const nlohmann::json& body, const ServiceState& state);

} // namespace tarvex_test::standin
