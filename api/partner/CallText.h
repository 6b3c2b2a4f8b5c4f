#pragma once

// A partner app's call text and the table of calling apps.
//
// A call comes in three forms: the 2025 form (an XML part between "<tarvex>"
// and "</tarvex>" holding "<command>"), the 2024 query form (a command word,
// "?" and an XML part) and the raw form (the text begins with "<qvropen>").
// The XML part is read with an XML parser, never by searching for tags:
// entities and CDATA are decoded, and an element that stands inside another
// cannot pose as one of the call's own. A text that is not well-formed gives
// the elements read before the fault; nothing here throws.
//
// Every caller's key is checked against the key configured for the type its
// app name claims (IsCallingAppKeyAllowed); the key is compared in constant
// time and never logged.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

class CQVRData;

namespace Tarvex {
class SettingsSource;
}

namespace Tarvex::partner {

// What a call asks for.
enum CallCommand : int32_t {
    s_commandNone = 0,
    s_commandNew = 1,
    s_commandEdit = 2,
    s_commandUpload = 3,
    s_commandNewOrEdit = 4,
};

// How answers go back: 0 not given, 1 XML, 2 JSON.
enum ReturnFormat : int32_t {
    s_returnNone = 0,
    s_returnXml = 1,
    s_returnJson = 2,
};

// The two parts of a call text: the command word and the XML part.
struct SplitCall {
    std::string command;
    std::string xml;
};

// The text contains "<command>" anywhere (the 2025 form).
bool HasCommandTag(std::string_view text);

// The text with every "apikey" element taken out (its tags, whatever they
// hold and, for an element left open, the rest of the text), tag names
// compared without regard to ASCII case: the form of a call that may be
// written to disk. The key is wanted only while a call is checked.
std::string WithoutApiKey(std::string_view text);

// The command word ("new", "edit", "upload", "new-or-edit", "unspecified"
// for the raw form, "" for a 2025 call without a known command) and the XML
// part with the first wrapper tags removed.
SplitCall SplitIntegrationCall(std::string_view text);

// One parsed call. Built from any text; what cannot be read is empty.
struct IntegrationCallDetails {
    IntegrationCallDetails() = default;
    explicit IntegrationCallDetails(std::string_view callText);

    std::string address;
    std::string apiKey;
    int32_t command = s_commandNone;
    std::string appName;
    std::string displayName;
    int32_t appType = 0;
    int32_t returnFormat = s_returnXml;
    std::string returnVersion;
    nlohmann::json json;
    std::string postcode;
    std::string surveyId;
    std::string town;
    std::string xml;
    // The text of the XML part's first "callingscheme" element.
    std::string callingScheme;

    // appName, or appName + "-" + the calling scheme when one is given.
    std::string m_GetCallingSchemeKey() const;
    // Copies post code, town and address (and its file-name form) into the
    // plan.
    void m_ApplyAddressToPlan(CQVRData& plan) const;
};

// The calling-app table: the identifier the program writes for a type, the
// type an identifier is recognised as (0: not allowed), the type's display
// name.
std::string GetCallingAppIdentifier(int32_t type);
int32_t GetCallingAppType(std::string_view identifier);
std::string GetCallingAppDisplayName(int32_t type);
// The key configured for an allowed type ("CallingAppApiKey<type>"; plain or
// masked); "" for a type outside the table or one not configured.
std::string GetCallingAppApiKey(const Tarvex::SettingsSource& configuration, int32_t type);

// Whether the call's key is the one configured for the type its app name
// claims: compared in constant time with letter case ignored. An empty key,
// a type without a configured key and the configured "ThreeDStatusKey" are
// never allowed.
bool IsCallingAppKeyAllowed(const Tarvex::SettingsSource& configuration, const IntegrationCallDetails& details);

// Equal texts with ASCII letter case ignored, in time that depends only on
// the lengths.
bool EqualIgnoringCaseConstantTime(std::string_view left, std::string_view right);

// An old-form call of the field-service app: the raw form, or a "new" call
// whose parsed app name is that app's identifier.
bool IsOldVarnoltCall(std::string_view callText);

// The reply document version for a request: an accepted version as it is,
// "latest"/"preview" as the newest, anything else the type's default.
std::string GetAcceptedReturnVersion(int32_t type, std::string_view requested);

// The text handed back to the calling app: key=<tarvex>value</tarvex> in XML
// format, the value alone otherwise; led by scheme + "://tarvex?" unless
// only the body is asked for.
std::string BuildCallBackText(std::string_view scheme, std::string_view key, std::string_view value,
                              int32_t returnFormat, bool bodyOnly);

// Every short answer: "<yourid>" + survey id + "</yourid>" followed by one
// element per pair (name, value), the id and every value escaped.
std::string BuildShortAnswer(std::string_view surveyId,
                             std::initializer_list<std::pair<std::string_view, std::string_view>> elements);

// A survey id that may reach a file name or a name match: 1 to 64 bytes, no
// "/", "\", NUL or other control character, not only dots.
bool IsUsableSurveyId(std::string_view surveyId);

} // namespace Tarvex::partner
