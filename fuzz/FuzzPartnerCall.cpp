// Feeds arbitrary bytes to the readers of a partner app's call: as a call
// text, and as a call file turned into its payload as the program reads it at
// start. Each text is split and parsed, its answers built; the results must
// keep their promises (known commands and types, answers that carry the
// survey id escaped, a body that ends the full answer). The same bytes read
// as a service's reply give a plan id only when it is a number or a text of
// digits, never a negative one. Any failure aborts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Platforms/Gtk/App/ProgramOptions.h"
#include "api/partner/CallText.h"
#include "api/partner/IntegrationDetails.h"
#include "core/SettingsSource.h"

namespace fuzz_partner_call {

[[noreturn]] void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

void Check(const std::string& text, const Tarvex::SettingsSource& configuration)
{
    using namespace Tarvex::partner;
    const SplitCall split = SplitIntegrationCall(text);
    if (!HasCommandTag(text)) {
        const bool raw = text.rfind("<qvropen>", 0) == 0;
        if (raw ? split.command != "unspecified"
                : split.command != "new" && split.command != "edit" && split.command != "upload"
                      && split.command != "new-or-edit")
            Fail("a 2024 or raw call split into an unknown command word", text);
    } else if (!split.command.empty() && split.command != "new" && split.command != "edit"
               && split.command != "upload") {
        Fail("a 2025 call split into an unknown command word", text);
    }

    const IntegrationCallDetails details(text);
    if (details.command < 0 || details.command > 4)
        Fail("a command code outside the table", text);
    if (GetCallingAppType(details.appName) != details.appType)
        Fail("the type is not the one of the app name", text);
    if (details.displayName.empty() != (details.appType == 0))
        Fail("a display name without a type, or a type without one", text);
    if (details.returnFormat < 0 || details.returnFormat > 2)
        Fail("a return format outside the table", text);
    // No key is configured here: nothing may pass.
    if (IsCallingAppKeyAllowed(configuration, details))
        Fail("a key passed without a configured key", text);
    (void)IsOldVarnoltCall(text);
    (void)details.m_GetCallingSchemeKey();

    const std::string version = GetAcceptedReturnVersion(details.appType, details.returnVersion);
    if (version != "7.3.1.0" && version != "2024.11.26.0" && version != "2025.03.20.0" && version != "2025.05.26.0")
        Fail("a return version outside the accepted ones", text);

    const std::string answer = BuildShortAnswer(details.surveyId, {{"result", details.town}});
    const std::string id = answer.substr(8, answer.find("</yourid>") - 8);
    if (id.find('<') != std::string::npos || answer.rfind("<yourid>", 0) != 0)
        Fail("a survey id reached an answer unescaped", text);
    if (IsUsableSurveyId(details.surveyId)
        && (details.surveyId.find('/') != std::string::npos || details.surveyId.find('\\') != std::string::npos))
        Fail("a survey id with a separator passed the check", text);

    const std::string scheme = details.m_GetCallingSchemeKey();
    for (int32_t format : {0, 1, 2}) {
        const std::string full = BuildCallBackText(scheme, "new-result", answer, format, false);
        const std::string body = BuildCallBackText(scheme, "new-result", answer, format, true);
        if (full != scheme + "://tarvex?" + body)
            Fail("the full answer is not the scheme and the body", text);
    }
}

void CheckReply(const std::string& bytes)
{
    const nlohmann::json reply = nlohmann::json::parse(bytes, nullptr, false);
    for (const char* key : {"planId", "TarvexId"}) {
        const std::optional<int64_t> id = Tarvex::editor::ReadPlanIdReply(reply, key);
        if (!id)
            continue;
        if (*id < 0)
            Fail("a negative plan id was read", bytes);
        const nlohmann::json& value = reply[key];
        if (value.is_string()) {
            const std::string& text = value.get_ref<const std::string&>();
            if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
                Fail("a plan id was read from a text that is not all digits", bytes);
        } else if (!value.is_number_integer()) {
            Fail("a plan id was read from a value that is no number", bytes);
        }
    }
}

} // namespace fuzz_partner_call

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Tarvex::MapSettingsSource configuration;
    fuzz_partner_call::Check(bytes, configuration);
    fuzz_partner_call::CheckReply(bytes);
    const std::string payload = Tarvex::gtk::ExtractAppCallPayload(
        bytes, [] { return std::string("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"); }, "20261214081234");
    fuzz_partner_call::Check(payload, configuration);
    return 0;
}
