/*
 * Takes apart the text another app calls this one with, works out which app it is and whether its
 * key is accepted, and builds the texts sent back. SplitIntegrationCall tells three forms of call
 * apart and gives a command and an XML part; IntegrationCallDetails fills its fields from these,
 * and the key check works on the filled details. The forms keep the key, survey id and return
 * format in different places, so the form found first steers all later reading. An element that is
 * absent reads as an empty string, which later steps turn into a default or a refusal.
 */
#include "api/partner/CallText.h"

#include <array>
#include <cstddef>

#include <pugixml.hpp>

#include "core/ApiKeys.h"
#include "core/Text.h"
#include "core/TextHelpers.h"

namespace Tarvex::partner {

namespace call_text {

constexpr std::string_view s_varnoltIdentifier = "energy.varnolt.fieldservices";

// One row of the calling-app table.
struct CallingApp {
    int32_t type;
    std::string_view identifier;
    std::string_view displayName;
};

// Maps a type to its one main identifier and its display name. Type 2 has no row and looks up as
// empty. GetCallingAppType has its own tests for incoming identifiers, so a new app needs an entry
// in both places.
constexpr std::array<CallingApp, 6> s_callingApps = {{
    {1, "dulmo", "Dulmo"},
    {3, "zenthorp.kestrix", "Zenthorp Kestrix"},
    {4, "com.faxel.app", "Faxel"},
    {5, "energy.varnolt.fieldservices", "Varnolt"},
    {6, "com.tarvex.tarvexcaller", "Tarvex Caller"},
    {7, "uk.brennicksoft.halvoreon", "Halvoreon"},
}};

void EraseFirst(std::string& text, std::string_view what)
{
    if (const std::size_t at = text.find(what); at != std::string::npos)
        text.erase(at, what.size());
}

// The XML part as a document of any number of top-level elements. A text
// that is not well-formed keeps what was read before the fault.
class CallDocument {
public:
    explicit CallDocument(const std::string& xml)
    {
        // Without parse_fragment, pugixml reports an error for text that has no root element. The
        // buffer is copied, so the string need not outlive the document.
        m_document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_fragment,
                               pugi::encoding_utf8);
    }

    // The text of the first top-level element of that name.
    std::string m_TopLevel(const char* name) const { return m_document.child(name).child_value(); }

    // The text of the first element of that name in document order, at any
    // depth.
    std::string m_First(const char* name) const
    {
        const pugi::xml_node found
            = m_document.find_node([name](const pugi::xml_node& node) {
                  return node.type() == pugi::node_element && std::string_view(node.name()) == name;
              });
        // When nothing matched, found is a null node, and pugixml gives an empty string for it.
        return found.child_value();
    }

    // The text of the first element of that name inside the first top-level
    // element of the given name.
    std::string m_Inside(const char* outer, const char* name) const
    {
        return m_document.child(outer).child(name).child_value();
    }

private:
    pugi::xml_document m_document;
};

// The address as the plan takes it: "//" starts a new line; line breaks at
// either end are dropped.
std::string AddressLines(std::string text)
{
    // Both texts are two characters long, so at + 2 is just past the new break. "1 High
    // St//Leeds//" becomes two lines with a break at the end, which the last loop removes.
    for (std::size_t at = text.find("//"); at != std::string::npos; at = text.find("//", at + 2))
        text.replace(at, 2, "\r\n");
    while (StartsWith(text, "\r\n"))
        text.erase(0, 2);
    // The size test comes first because size() - 2 would wrap round for a shorter text.
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        text.erase(text.size() - 2);
    return text;
}

// Changes only a to z, whatever the locale; bytes of UTF-8 sequences pass unchanged.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace call_text

// An exact, case-sensitive match: a command tag with attributes or capitals does not make a call
// the 2025 form.
bool HasCommandTag(std::string_view text) { return text.find("<command>") != std::string_view::npos; }

namespace call_text {

// Where the tag of that name ("<apikey" or "</apikey") starts at or after
// from: followed by ">", "/" or white space; npos when there is none.
std::size_t FindTag(std::string_view text, std::string_view tag, std::size_t from)
{
    // The bound keeps text[at + i] inside the text, and a from beyond the end gives npos straight
    // away.
    for (std::size_t at = from; at + tag.size() <= text.size(); ++at) {
        bool same = true;
        for (std::size_t i = 0; i < tag.size() && same; ++i)
            same = AsciiUpper(text[at + i]) == AsciiUpper(tag[i]);
        if (!same)
            continue;
        // The character after the name decides, so that a longer name such as "apikeys" is not
        // taken for the tag. A text that stops right after the name still counts, so a cut-off key
        // tag is found too.
        const std::size_t next = at + tag.size();
        if (next == text.size())
            return at;
        const char c = text[next];
        if (c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n')
            return at;
    }
    return std::string_view::npos;
}

} // namespace call_text

// Copies the text between key elements and skips each element with its content, in any letter
// case. With "a", a key element and "b", the first pass keeps "a" and moves from past the closing
// tag, and the end of the function adds "b".
std::string WithoutApiKey(std::string_view text)
{
    std::string kept;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t open = call_text::FindTag(text, "<apikey", from);
        if (open == std::string_view::npos)
            break;
        kept.append(text.substr(from, open - from));
        const std::size_t openEnd = text.find('>', open);
        // The opening tag never ends, so there is no telling where the key stops: the rest of the
        // text is dropped. The same happens below when the closing tag is missing or cut off.
        if (openEnd == std::string_view::npos)
            return kept;
        // A self-closing tag has no content, so only the tag itself is skipped. Searching for a
        // closing tag here would swallow text up to the next key.
        if (text[openEnd - 1] == '/') {
            from = openEnd + 1;
            continue;
        }
        const std::size_t close = call_text::FindTag(text, "</apikey", openEnd + 1);
        const std::size_t closeEnd = close == std::string_view::npos ? close : text.find('>', close);
        if (closeEnd == std::string_view::npos)
            return kept;
        from = closeEnd + 1;
    }
    if (from < text.size())
        kept.append(text.substr(from));
    return kept;
}

// The order of the tests matters: a command tag anywhere wins, then the raw wrapper at the very
// start, and what is left is read as a command, a question mark and XML.
SplitCall SplitIntegrationCall(std::string_view text)
{
    SplitCall split;
    if (HasCommandTag(text)) {
        const std::size_t open = text.find("<tarvex>");
        if (open == std::string_view::npos)
            return split;
        // The 8 is the length of the opening wrapper tag. Anything before the wrapper is dropped.
        split.xml = std::string(text.substr(open + 8));
        call_text::EraseFirst(split.xml, "</tarvex>");
        const std::string command = call_text::CallDocument(split.xml).m_TopLevel("command");
        // An unknown command leaves split.command unset here, whereas the question-mark form falls
        // back to "new". "new-or-edit" is not accepted in this form.
        if (command == "new" || command == "upload" || command == "edit")
            split.command = command;
        return split;
    }
    // The wrapper stays in the XML, because IntegrationCallDetails looks for the key inside it.
    if (StartsWith(text, "<qvropen>")) {
        split.command = "unspecified";
        split.xml = std::string(text);
        return split;
    }
    // "edit?" followed by XML gives "edit" and that XML. Without a question mark the whole text is
    // taken as the command and the XML stays empty.
    const std::size_t question = text.find('?');
    split.command = std::string(text.substr(0, question));
    if (question != std::string_view::npos)
        split.xml = std::string(text.substr(question + 1));
    if (split.command != "new" && split.command != "upload" && split.command != "edit"
        && split.command != "new-or-edit")
        split.command = "new";
    // With the wrappers gone, their elements lie at the top level, the only place m_TopLevel
    // looks. Only the first of each is removed.
    for (std::string_view wrapper : {"<qvropen>", "</qvropen>", "<tarvex>", "</tarvex>"})
        call_text::EraseFirst(split.xml, wrapper);
    return split;
}

IntegrationCallDetails::IntegrationCallDetails(std::string_view callText)
{
    const SplitCall split = SplitIntegrationCall(callText);
    xml = split.xml;
    const call_text::CallDocument document(xml);
    const bool form2025 = HasCommandTag(callText);
    const bool rawForm = !form2025 && split.command == "unspecified";

    appName = document.m_TopLevel("appname");
    // Every form carries its key; the raw form inside its wrapper.
    apiKey = rawForm ? document.m_Inside("qvropen", "apikey") : document.m_TopLevel("apikey");
    // This must come before the type is looked up. An upload without a name gets no default, so
    // its type is 0 and IsCallingAppKeyAllowed refuses it.
    if (!form2025 && split.command != "upload" && appName.empty())
        appName = std::string(call_text::s_varnoltIdentifier);
    appType = GetCallingAppType(appName);
    displayName = GetCallingAppDisplayName(appType);

    if (form2025) {
        surveyId = document.m_TopLevel("surveyid");
        const std::string format = document.m_TopLevel("returnformat");
        // Only the exact lower-case words count; anything else, or no element, means that no
        // answer format was asked for.
        returnFormat = format == "json" ? s_returnJson : format == "xml" ? s_returnXml : s_returnNone;
        returnVersion = document.m_TopLevel("returnversion");
    } else {
        // "propertyid" takes precedence, and "id" is read only when that is absent or empty.
        surveyId = document.m_TopLevel("propertyid");
        if (surveyId.empty())
            surveyId = document.m_TopLevel("id");
        returnFormat = s_returnXml;
    }

    // A command that fits none of these, such as the raw form's "unspecified", leaves the field at
    // its initial value.
    if (split.command == "new")
        command = s_commandNew;
    else if (split.command == "edit")
        command = s_commandEdit;
    else if (!form2025 && split.command == "new-or-edit")
        command = s_commandNewOrEdit;
    else if (!form2025 && split.command == "upload")
        command = s_commandUpload;

    // These are searched for at any depth, so they are found inside the raw form's wrapper and in
    // nested elements alike.
    postcode = document.m_First("postcode");
    town = document.m_First("town");
    address = call_text::AddressLines(document.m_First("address"));
    callingScheme = document.m_First("callingscheme");
}

std::string IntegrationCallDetails::m_GetCallingSchemeKey() const
{
    return callingScheme.empty() ? appName : appName + "-" + callingScheme;
}

std::string GetCallingAppIdentifier(int32_t type)
{
    for (const call_text::CallingApp& app : call_text::s_callingApps)
        if (app.type == type)
            return std::string(app.identifier);
    return std::string();
}

// Types 3, 4 and 5 match by the start of the identifier, so a longer variant is still recognised,
// while 6 and 7 need the whole text. Types 1 and 5 each have two identifiers. 0 stands for an
// unknown app.
int32_t GetCallingAppType(std::string_view identifier)
{
    if (identifier == "dulmo" || StartsWith(identifier, "pantevoir.trellisview"))
        return 1;
    if (StartsWith(identifier, "zenthorp.kestrix"))
        return 3;
    if (StartsWith(identifier, "com.faxel.app"))
        return 4;
    if (StartsWith(identifier, "energy.varnolt.fieldservices") || StartsWith(identifier, "mobile.sundak.field"))
        return 5;
    if (identifier == "com.tarvex.tarvexcaller")
        return 6;
    if (identifier == "uk.brennicksoft.halvoreon")
        return 7;
    return 0;
}

std::string GetCallingAppDisplayName(int32_t type)
{
    for (const call_text::CallingApp& app : call_text::s_callingApps)
        if (app.type == type)
            return std::string(app.displayName);
    return std::string();
}

// Type 5 reads the setting "CallingAppApiKey5". Adding the type to '0' gives a digit only up to 9;
// the table test before it lets through just the types listed there.
std::string GetCallingAppApiKey(const Tarvex::SettingsSource& configuration, int32_t type)
{
    if (GetCallingAppIdentifier(type).empty())
        return std::string();
    std::string name = "CallingAppApiKey";
    name += static_cast<char>('0' + type);
    return GetConfiguredSecret(configuration, name);
}

bool EqualIgnoringCaseConstantTime(std::string_view left, std::string_view right)
{
    // Every byte of the longer text is looked at, whatever the first
    // difference: the time says nothing about where the texts part.
    const std::size_t length = left.size() > right.size() ? left.size() : right.size();
    // Starting at 1 for unequal lengths is needed because missing bytes are read as zero:
    // otherwise a text and the same text with a zero byte added would compare equal.
    unsigned difference = left.size() == right.size() ? 0u : 1u;
    for (std::size_t at = 0; at < length; ++at) {
        const char a = at < left.size() ? left[at] : '\0';
        const char b = at < right.size() ? right[at] : '\0';
        // Equal bytes give 0 and any difference leaves a bit set that later bytes cannot clear.
        // "k" and "K" both become "K" and give 0.
        difference |= static_cast<unsigned char>(call_text::AsciiUpper(a) ^ call_text::AsciiUpper(b));
    }
    return difference == 0;
}

bool IsCallingAppKeyAllowed(const Tarvex::SettingsSource& configuration, const IntegrationCallDetails& details)
{
    // A call without a key or from an unknown app is refused before any setting is read.
    if (details.apiKey.empty() || details.appType == 0)
        return false;
    const std::string configured = GetCallingAppApiKey(configuration, details.appType);
    // An app with no configured key cannot call at all; a missing setting does not open the door.
    if (configured.empty())
        return false;
    const std::string statusKey = GetThreeDStatusKey(configuration);
    // The 3D status key is refused even if the same value is configured for the app. An empty
    // status key rules nothing out.
    const bool isStatusKey = !statusKey.empty() && EqualIgnoringCaseConstantTime(details.apiKey, statusKey);
    const bool matches = EqualIgnoringCaseConstantTime(details.apiKey, configured);
    return matches && !isStatusKey;
}

// True for the raw form, and for a question-mark "new" call that states the identifier itself. The
// name is read from the XML because IntegrationCallDetails fills in that identifier when it is
// absent, and such calls would then match too.
bool IsOldVarnoltCall(std::string_view callText)
{
    const SplitCall split = SplitIntegrationCall(callText);
    if (split.command == "unspecified")
        return true;
    if (split.command != "new" || HasCommandTag(callText))
        return false;
    return call_text::CallDocument(split.xml).m_TopLevel("appname") == call_text::s_varnoltIdentifier;
}

std::string GetAcceptedReturnVersion(int32_t type, std::string_view requested)
{
    if (requested == "latest" || requested == "preview")
        return "2025.05.26.0";
    if (requested == "7.3.1.0" || requested == "2024.11.26.0" || requested == "2025.03.20.0"
        || requested == "2025.05.26.0")
        return std::string(requested);
    if (type == 5)
        return "2024.11.26.0";
    if (type == 1 || type == 3)
        return "7.3.1.0";
    return "2025.05.26.0";
}

std::string BuildCallBackText(std::string_view scheme, std::string_view key, std::string_view value,
                              int32_t returnFormat, bool bodyOnly)
{
    std::string body;
    if (returnFormat == s_returnXml) {
        body += key;
        body += "=<tarvex>";
        body += value;
        body += "</tarvex>";
    } else {
        body += value;
    }
    if (bodyOnly)
        return body;
    std::string text(scheme);
    text += "://tarvex?";
    text += body;
    return text;
}

// The survey id and the values are escaped, so "A&B" cannot break the XML. The element names are
// written unchanged and must be valid names already.
std::string BuildShortAnswer(std::string_view surveyId,
                             std::initializer_list<std::pair<std::string_view, std::string_view>> elements)
{
    std::string answer = "<yourid>";
    answer += Text::m_EscapeXml(surveyId);
    answer += "</yourid>";
    for (const auto& [name, value] : elements) {
        answer += "<";
        answer += name;
        answer += ">";
        answer += Text::m_EscapeXml(value);
        answer += "</";
        answer += name;
        answer += ">";
    }
    return answer;
}

bool IsUsableSurveyId(std::string_view surveyId)
{
    if (surveyId.empty() || surveyId.size() > 64)
        return false;
    bool onlyDots = true;
    for (const char c : surveyId) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the test against
        // 0x20; the cast lets UTF-8 text through.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '/' || c == '\\')
            return false;
        if (c != '.')
            onlyDots = false;
    }
    // "." and "..", which name directories in a path, are refused along with longer runs of dots,
    // while "1.2" passes. The limit of 64 counts bytes, not characters.
    return !onlyDots;
}

} // namespace Tarvex::partner
