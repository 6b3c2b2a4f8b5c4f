#pragma once

// Secrets are kept out of what the request layer writes where others read
// it: support reports, error texts, logs. Credential codes become
// "REDACTED"; keys keep their first four characters; access tokens lose
// their check part, so a masked token names its ids but opens nothing.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Tarvex::editor::api {

// An API key: "REDACTED" when four characters or fewer, else its first four
// characters and "****".
std::string MaskApiKey(std::string_view key);

// An access token with its check part replaced by "****" ("****" alone for a
// text that is not four parts).
std::string MaskToken(std::string_view token);

// The value of an "Authorization" header: its scheme word kept, the rest
// masked ("QIRT ****").
std::string MaskAuthorizationValue(std::string_view value);

// Every "PasswordHash" and "LastLoginHash" value (at any depth) becomes
// "REDACTED", every "ApiKey" value is masked with MaskApiKey, every
// "Authorization" value with MaskAuthorizationValue.
void MaskSecretsInJson(nlohmann::json& document);

// A uri with the token after "/qirt/" and the key after
// "/download-blob-with-name/" masked.
std::string MaskSecretsInUri(std::string_view uri);

// Free text (an error message, a reply, a raw body): the keys above written
// as JSON pairs, "QIRT " tokens, tokens and keys in uris.
std::string MaskSecretsInText(std::string_view text);

} // namespace Tarvex::editor::api
