/*
 * Replaces secrets in JSON documents, uris and free text by masked forms. Small functions for a
 * key, a token and a header value decide what stays readable. MaskSecretsInJson walks the tree and
 * goes by key names, while MaskSecretsInText runs one pattern after another, each over the result
 * of the one before. MaskSecretsInJson changes its document in place, so a caller that still needs
 * the real values must pass a copy; the other masking functions return a new string.
 */
#include "api/SecretMasking.h"

#include "core/TextHelpers.h"

#include <nlohmann/json.hpp>

#include <regex>
#include <string_view>

namespace Tarvex::editor::api {

namespace {

bool IsCredentialKey(const std::string& key) { return key == "PasswordHash" || key == "LastLoginHash"; }

// Services spell the key's name in more than one case ("ApiKey" in plan and
// render bodies, "apiKey" in the 3D status bodies): every spelling is masked.
bool IsApiKeyName(const std::string& key)
{
    static constexpr std::string_view name = "apikey";
    if (key.size() != name.size())
        return false;
    // Setting bit 0x20 turns an ASCII capital into its small letter: 'K' is 0x4B and becomes 0x6B,
    // 'k'. The length test above keeps the index within both texts.
    for (std::size_t i = 0; i < key.size(); ++i)
        if (static_cast<char>(key[i] | 0x20) != name[i])
            return false;
    return true;
}

// Replaces each match of the pattern by what the function makes of it.
template <typename Make> std::string ReplaceMatches(const std::string& text, const std::regex& pattern, Make make)
{
    std::string result;
    // Marks the end of what has been copied so far. Each round adds the text before the match and
    // then its replacement, and the rest follows after the loop; without a match that rest is the
    // whole text.
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.cbegin(), text.cend(), pattern), end; it != end; ++it) {
        result.append(last, (*it)[0].first);
        result += make(*it);
        last = (*it)[0].second;
    }
    result.append(last, text.cend());
    return result;
}

} // namespace

std::string MaskApiKey(std::string_view key)
{
    if (key.size() <= 4)
        return "REDACTED";
    return std::string(key.substr(0, 4)) + "****";
}

std::string MaskToken(std::string_view token)
{
    const std::size_t dash = token.find('-');
    // Only the part before the first dash is hidden, so the text must have the four-part form:
    // a-b-c-d gives ****-b-c-d, while a-b gives just ****.
    if (dash == std::string_view::npos || SplitString(token, "-").size() != 4)
        return "****";
    return "****" + std::string(token.substr(dash));
}

std::string MaskAuthorizationValue(std::string_view value)
{
    const std::size_t blank = value.find(' ');
    // Without a blank the scheme word cannot be told from the secret, so nothing is kept.
    if (blank == std::string_view::npos)
        return "****";
    return std::string(value.substr(0, blank)) + " ****";
}

void MaskSecretsInJson(nlohmann::json& document)
{
    if (document.is_array()) {
        for (auto& element : document)
            MaskSecretsInJson(element);
        return;
    }
    if (!document.is_object())
        return;
    for (auto it = document.begin(); it != document.end(); ++it) {
        const std::string& key = it.key();
        // A credential is replaced whatever its type, even an object. Only values under keys that
        // none of these tests match are walked further.
        if (IsCredentialKey(key))
            it.value() = "REDACTED";
        else if (IsApiKeyName(key))
            it.value() = it.value().is_string() ? MaskApiKey(it.value().get<std::string>()) : "REDACTED";
        else if (key == "Authorization")
            it.value() = it.value().is_string() ? MaskAuthorizationValue(it.value().get<std::string>()) : "****";
        else
            MaskSecretsInJson(it.value());
    }
}

std::string MaskSecretsInUri(std::string_view uri) { return MaskSecretsInText(uri); }

std::string MaskSecretsInText(std::string_view text)
{
    // The patterns are static, so they are compiled once, on the first call. In the quoted values,
    // a backslash and the character after it are taken as a pair, so an escaped quote does not end
    // the match early.
    static const std::regex credentials(R"re("(PasswordHash|LastLoginHash)"(\s*:\s*)"(?:[^"\\]|\\.)*")re");
    static const std::regex apiKey(R"re("([Aa][Pp][Ii][Kk][Ee][Yy])"(\s*:\s*)"((?:[^"\\]|\\.)*)")re");
    static const std::regex authorization(R"re(("Authorization"\s*:\s*"|'Authorization': ')([A-Za-z]+) [^"']*)re");
    static const std::regex qirtScheme(R"re(\bQIRT [^\s"'}]+)re");
    static const std::regex tokenPath(R"re(/qirt/([^/?#\s"']*))re", std::regex::icase);
    static const std::regex blobKey(R"re(/download-blob-with-name/([^/?#\s"']*))re");
    std::string result(text);
    result = std::regex_replace(result, credentials, "\"$1\"$2\"REDACTED\"");
    // How much of the key stays depends on its length, which a regex_replace format cannot
    // express, so a function builds the replacement.
    result = ReplaceMatches(result, apiKey, [](const std::smatch& m) {
        std::string masked(1, '"');
        masked += m[1].str();
        masked += '"';
        masked += m[2].str();
        masked += '"';
        masked += MaskApiKey(m[3].str());
        masked += '"';
        return masked;
    });
    result = std::regex_replace(result, authorization, "$1$2 ****");
    // Also reaches tokens outside an "Authorization" pair. A value masked by the step before
    // matches again and stays "QIRT ****".
    result = std::regex_replace(result, qirtScheme, "QIRT ****");
    // The pattern ignores case, so "/QIRT/" is found too, but it is written back in lower case.
    result = ReplaceMatches(result, tokenPath, [](const std::smatch& m) { return "/qirt/" + MaskToken(m[1].str()); });
    result = ReplaceMatches(result, blobKey,
                            [](const std::smatch& m) { return "/download-blob-with-name/" + MaskApiKey(m[1].str()); });
    return result;
}

} // namespace Tarvex::editor::api
