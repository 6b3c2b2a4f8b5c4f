// The call text of a partner app: splitting the three forms, parsing with an
// XML parser (nested elements, entities, CDATA, broken XML), the calling-app
// table, the key check per form, return versions and the answer texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/partner/CallText.h"
#include "core/ApiKeys.h"
#include "core/SettingsSource.h"

using namespace Tarvex::partner;

namespace call_text_test {

// The keys differ from one another so that a call can carry a real, configured key that belongs to
// another type and still be refused.
const std::string kFaxelKey = "1B4E28BA-2FA1-11D2-883F-0016D3CCA427";
const std::string kDulmoKey = "6FA459EA-EE8A-3CA4-894E-DB77E160355E";
const std::string kVarnoltKey = "0E5F2A8C-4D3B-4F6A-9E1D-7C2B8A9F0D13";
const std::string kStatusKey = "C0FFEE00-1111-2222-3333-444455556666";

// The digit ending each CallingAppApiKey name is the type number GetCallingAppType returns: 1 for
// dulmo, 4 for com.faxel.app, 5 for energy.varnolt.fieldservices. Types 3, 6 and 7 are left
// without a key on purpose: the "2025 unconfigured type" case claims type 6 and must fail even
// though it sends a key that is valid for type 4.
Tarvex::MapSettingsSource Configuration()
{
    Tarvex::MapSettingsSource settings;
    settings.m_SetValue("CallingAppApiKey4", kFaxelKey);
    // A masked key reads as the plain one.
    settings.m_SetValue("CallingAppApiKey1", MaskString(kDulmoKey));
    settings.m_SetValue("CallingAppApiKey5", kVarnoltKey);
    // This key is configured, but under a name that carries no type number. The status-key cases
    // send it in all three forms to show that a key known to the settings does not open a call
    // unless it is the one for the claimed type.
    settings.m_SetValue("ThreeDStatusKey", kStatusKey);
    return settings;
}

// Builds a 2025-form call. A key of "-" leaves the apikey element out, while an empty key writes
// an empty element, so a missing key and an empty key can be tested apart. Values go in unescaped:
// a caller that wants "&" in an address has to pass "&amp;" itself.
std::string Call2025(const std::string& command, const std::string& app, const std::string& key,
                     const std::string& more = "")
{
    std::string text = "<tarvex><command>" + command + "</command><appname>" + app + "</appname>";
    if (key != "-")
        text += "<apikey>" + key + "</apikey>";
    // The extra elements go just before the closing tag, which makes them top-level children next
    // to command and appname.
    text += "<surveyid>S-1</surveyid><returnformat>json</returnformat>" + more + "</tarvex>";
    return text;
}

} // namespace call_text_test

using namespace call_text_test;

// The two forms treat a word they do not know differently, and later steps depend on it. In the
// query form an unknown or missing word falls back to "new"; in the 2025 form a command that is
// unknown, nested or in another letter case gives an empty command.
TEST(PartnerCallSplit, TheThreeFormsSplitIntoCommandWordAndXml)
{
    struct Case {
        const char* text;
        const char* command;
        const char* xml;
    };
    // A text with a word and "?" counts as the query form even when it holds a <tarvex> wrapper,
    // as the "upload?<tarvex>" row shows: its command is the word before "?". The word
    // "new-or-edit" is accepted there but not as a 2025 command. When adding a form, keep these
    // rows passing, since they fix which form wins.
    const std::vector<Case> cases = {
        // Query form, wrapped in <qvropen>: the inner elements alone.
        {"edit?<qvropen><id>7</id></qvropen>", "edit", "<id>7</id>"},
        {"upload?<tarvex><id>7</id></tarvex>", "upload", "<id>7</id>"},
        {"new-or-edit?<id>7</id>", "new-or-edit", "<id>7</id>"},
        // An unknown word becomes "new"; no "?" leaves an empty XML part.
        {"open?<id>7</id>", "new", "<id>7</id>"},
        {"justtext", "new", ""},
        {"", "new", ""},
        // Raw form: the whole text.
        {"<qvropen><id>7</id></qvropen>", "unspecified", "<qvropen><id>7</id></qvropen>"},
        // 2025 form: after the first <tarvex>, its first closing tag gone.
        {"x<tarvex><command>new</command></tarvex>y", "new", "<command>new</command>y"},
        {"<tarvex><command>upload</command></tarvex>", "upload", "<command>upload</command>"},
        {"<tarvex><command>new-or-edit</command></tarvex>", "", "<command>new-or-edit</command>"},
        {"<tarvex><command>NEW</command></tarvex>", "", "<command>NEW</command>"},
        // The command must be top-level.
        {"<tarvex><a><command>new</command></a></tarvex>", "", "<a><command>new</command></a>"},
        // No <tarvex> at all: nothing.
        {"<command>new</command>", "", ""},
    };
    for (const Case& c : cases) {
        const SplitCall split = SplitIntegrationCall(c.text);
        EXPECT_EQ(split.command, c.command) << c.text;
        EXPECT_EQ(split.xml, c.xml) << c.text;
    }
}

TEST(PartnerCallParse, ElementsAreReadByTheParserNotByTagSearch)
{
    struct Case {
        const char* name;
        std::string text;
        std::string appName;
        std::string surveyId;
        std::string address;
        std::string postcode;
        std::string town;
        // The expected code is 1 for new, 2 for edit, 3 for upload and 4 for new-or-edit. It is 0
        // where the form has no code for the command, which covers a 2025 upload and the raw form.
        int32_t command;
    };
    // A query or raw call without a top-level appname gets energy.varnolt.fieldservices, while a
    // 2025 call without one keeps an empty name. In the "//" case, "//1 High St//Leeds//" turns
    // into breaks at the start, middle and end; the outer two are dropped and "1 High St\r\nLeeds"
    // remains. In the broken XML case the town before "<bad<<" survives, and the postcode and
    // address after it stay empty.
    const std::vector<Case> cases = {
        {"entities decoded", Call2025("new", "com.faxel.app", "k", "<address>1 A &amp; B Road</address>"),
         "com.faxel.app", "S-1", "1 A & B Road", "", "", 1},
        {"CDATA decoded",
         "<tarvex><command>edit</command><appname><![CDATA[com.faxel.app]]></appname>"
         "<surveyid><![CDATA[a<b]]></surveyid><postcode><![CDATA[AB1 2CD]]></postcode></tarvex>",
         "com.faxel.app", "a<b", "", "AB1 2CD", "", 2},
        {"// starts new lines, outer breaks dropped",
         Call2025("new", "com.faxel.app", "k", "<address>//1 High St//Leeds//</address>"), "com.faxel.app", "S-1",
         "1 High St\r\nLeeds", "", "", 1},
        {"an app name nested in another element is not the call's",
         "<tarvex><command>new</command><note><appname>com.faxel.app</appname></note>"
         "<appname>zenthorp.kestrix</appname></tarvex>",
         "zenthorp.kestrix", "", "", "", "", 1},
        {"address, postcode and town: the first in document order, at any depth",
         "<tarvex><command>new</command><p><address>Inner Rd</address><town>T1</town></p>"
         "<address>Outer Rd</address><postcode>P1</postcode><town>T2</town></tarvex>",
         "", "", "Inner Rd", "P1", "T1", 1},
        {"a tag text inside a comment is not an element",
         "<tarvex><command>new</command><!-- <address>Fake</address> --><address>Real Rd</address></tarvex>", "",
         "", "Real Rd", "", "", 1},
        {"broken XML keeps what came before the fault",
         "<tarvex><command>new</command><appname>com.faxel.app</appname><surveyid>S9</surveyid><town>X</town>"
         "<bad<<postcode>P</postcode><address>Late Rd</address></tarvex>",
         "com.faxel.app", "S9", "", "", "X", 1},
        {"query form: propertyid, else id", "edit?<qvropen><appname>dulmo</appname><id>77</id></qvropen>", "dulmo",
         "77", "", "", "", 2},
        {"query upload", "upload?<propertyid>P</propertyid><id>77</id>", "", "P", "", "", "", 3},
        {"query new-or-edit", "new-or-edit?<id>1</id>", "energy.varnolt.fieldservices", "1", "", "", "", 4},
        {"2025 upload has no command code", Call2025("upload", "com.faxel.app", "k"), "com.faxel.app", "S-1", "", "",
         "", 0},
        {"raw form: its elements are not top-level",
         "<qvropen><appname>dulmo</appname><id>5</id></qvropen>", "energy.varnolt.fieldservices", "", "", "", "", 0},
    };
    for (const Case& c : cases) {
        // Parsing happens in the constructor, and a thrown exception would fail the test, so the
        // broken XML row also shows that a fault in the text is not reported by throwing.
        const IntegrationCallDetails details(c.text);
        EXPECT_EQ(details.appName, c.appName) << c.name;
        EXPECT_EQ(details.surveyId, c.surveyId) << c.name;
        EXPECT_EQ(details.address, c.address) << c.name;
        EXPECT_EQ(details.postcode, c.postcode) << c.name;
        EXPECT_EQ(details.town, c.town) << c.name;
        EXPECT_EQ(details.command, c.command) << c.name;
        EXPECT_TRUE(details.json.is_null()) << c.name;
    }
}

TEST(PartnerCallParse, ReturnFormatVersionAndSchemeKey)
{
    struct Case {
        std::string more;
        int32_t format;
        std::string version;
        std::string schemeKey;
    };
    // The format is 1 for "xml", 2 for "json" in small letters and 0 for a missing or differently
    // spelled value, so "JSON" gives 0. The scheme key is the app name, followed by "-" and the
    // calling scheme if there is one. The scheme is decoded first: "a&amp;b" gives "dulmo-a&b".
    const std::vector<Case> cases = {
        {"<returnformat>xml</returnformat>", 1, "", "dulmo"},
        {"<returnformat>JSON</returnformat>", 0, "", "dulmo"},
        {"<returnformat>json</returnformat><returnversion>latest</returnversion>", 2, "latest", "dulmo"},
        {"<callingscheme>pantevoir</callingscheme>", 0, "", "dulmo-pantevoir"},
        {"<callingscheme>a&amp;b</callingscheme>", 0, "", "dulmo-a&b"},
    };
    for (const Case& c : cases) {
        // No apikey is sent, because reading a call and admitting it are separate steps: the
        // details are filled in either way, and only IsCallingAppKeyAllowed judges the key.
        const IntegrationCallDetails details("<tarvex><command>new</command><appname>dulmo</appname>" + c.more
                                             + "</tarvex>");
        EXPECT_EQ(details.returnFormat, c.format) << c.more;
        EXPECT_EQ(details.returnVersion, c.version) << c.more;
        EXPECT_EQ(details.m_GetCallingSchemeKey(), c.schemeKey) << c.more;
    }
    // The 2024 forms always answer in XML, without a version.
    const IntegrationCallDetails old("new?<appname>dulmo</appname><returnformat>json</returnformat>");
    EXPECT_EQ(old.returnFormat, 1);
    EXPECT_EQ(old.returnVersion, "");
}

TEST(PartnerCallingApps, IdentifiersAreMatchedExactlyOrByTheirPrefix)
{
    struct Case {
        const char* identifier;
        int32_t type;
    };
    // Some identifiers also match with a further dotted part, such as pantevoir.trellisview.ios
    // for type 1 or mobile.sundak.field.more for type 5. Others must match whole: dulmo2 and
    // uk.brennicksoft.halvoreon.x give 0. Letter case counts, so "Dulmo" is unknown.
    const std::vector<Case> cases = {
        {"dulmo", 1},
        {"dulmo2", 0},
        {"Dulmo", 0},
        {"pantevoir.trellisview", 1},
        {"pantevoir.trellisview.ios", 1},
        {"zenthorp.kestrix.x", 3},
        {"com.faxel.app", 4},
        {"com.faxel.ap", 0},
        {"energy.varnolt.fieldservices", 5},
        {"mobile.sundak.field.more", 5},
        {"com.tarvex.tarvexcaller", 6},
        {"com.tarvex.tarvexcaller2", 0},
        {"uk.brennicksoft.halvoreon", 7},
        {"uk.brennicksoft.halvoreon.x", 0},
        {"qvrxml", 0},
        {"offline.backup", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCallingAppType(c.identifier), c.type) << c.identifier;
    // The round trip runs from type to identifier and back. It would not hold the other way round,
    // since two identifiers can share a type: dulmo and pantevoir.trellisview are both type 1.
    for (int32_t type : {1, 3, 4, 5, 6, 7}) {
        EXPECT_EQ(GetCallingAppType(GetCallingAppIdentifier(type)), type);
        EXPECT_FALSE(GetCallingAppDisplayName(type).empty());
    }
    // Type 2 lies between used numbers but has no app, so code that loops over types must expect
    // an empty identifier and name there, just as for numbers outside the range.
    for (int32_t type : {0, 2, 8, -1}) {
        EXPECT_EQ(GetCallingAppIdentifier(type), "");
        EXPECT_EQ(GetCallingAppDisplayName(type), "");
    }
}

TEST(PartnerCallKey, EveryFormIsCheckedAgainstTheKeyOfTheTypeItClaims)
{
    const Tarvex::MapSettingsSource configuration = Configuration();
    struct Case {
        const char* name;
        std::string text;
        bool allowed;
    };
    // The same key with its letters A to F made small. The fold is written out for ASCII, so the
    // test does not depend on the locale.
    std::string lower = kFaxelKey;
    for (char& c : lower)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // The key is looked up by the type of the app name the call claims. A query call without a
    // name, and a raw call, claim the default field app of type 5, so only kVarnoltKey admits
    // them. The raw form finds its key inside <qvropen>, whereas a 2025 key nested in another
    // element is not accepted.
    const std::vector<Case> cases = {
        {"2025 right key", Call2025("new", "com.faxel.app", kFaxelKey), true},
        {"2025 other letter case", Call2025("new", "com.faxel.app", lower), true},
        {"2025 masked key configured", Call2025("new", "dulmo", kDulmoKey), true},
        {"2025 another type's key", Call2025("new", "com.faxel.app", kDulmoKey), false},
        {"2025 the status key", Call2025("new", "com.faxel.app", kStatusKey), false},
        {"2025 empty key", Call2025("new", "com.faxel.app", ""), false},
        {"2025 missing key", Call2025("new", "com.faxel.app", "-"), false},
        {"2025 key with a tail", Call2025("new", "com.faxel.app", kFaxelKey + "0"), false},
        {"2025 unconfigured type", Call2025("new", "com.tarvex.tarvexcaller", kFaxelKey), false},
        {"2025 unknown app", Call2025("new", "qvrxml", kFaxelKey), false},
        {"2025 key nested elsewhere",
         "<tarvex><command>new</command><appname>com.faxel.app</appname><x><apikey>" + kFaxelKey
             + "</apikey></x></tarvex>",
         false},
        {"query right key", "new?<qvropen><appname>com.faxel.app</appname><apikey>" + kFaxelKey
                                + "</apikey></qvropen>",
         true},
        {"query another type's key", "edit?<appname>com.faxel.app</appname><apikey>" + kVarnoltKey + "</apikey>",
         false},
        {"query status key", "edit?<appname>com.faxel.app</appname><apikey>" + kStatusKey + "</apikey>", false},
        {"query missing key (never filled from the table)", "new?<appname>com.faxel.app</appname>", false},
        {"query without app name claims the field app", "new?<apikey>" + kVarnoltKey + "</apikey>", true},
        {"query upload right key", "upload?<appname>com.faxel.app</appname><apikey>" + kFaxelKey + "</apikey>",
         true},
        {"raw right key", "<qvropen><apikey>" + kVarnoltKey + "</apikey><id>1</id></qvropen>", true},
        {"raw missing key", "<qvropen><id>1</id></qvropen>", false},
        {"raw another type's key", "<qvropen><apikey>" + kFaxelKey + "</apikey></qvropen>", false},
        {"raw status key", "<qvropen><apikey>" + kStatusKey + "</apikey></qvropen>", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCallingAppKeyAllowed(configuration, IntegrationCallDetails(c.text)), c.allowed) << c.name;

    // Nothing configured: nothing is allowed.
    const Tarvex::MapSettingsSource empty;
    // An empty key meets a missing setting here. Equality alone would admit the call, because two
    // empty strings compare equal, so emptiness has to be refused in its own right.
    EXPECT_FALSE(IsCallingAppKeyAllowed(empty, IntegrationCallDetails(Call2025("new", "com.faxel.app", ""))));
}

TEST(PartnerCallKey, TheKeyElementIsTakenOutOfTextsForDisk)
{
    // Each pair is the input and what may remain of it. Element names match in any letter case,
    // with attributes or a blank before ">", and child elements go together with the key. The name
    // has to match as a whole, which is why apikeys and myapikey stay.
    const std::pair<std::string, std::string> cases[] = {
        {"new?<qvropen><apikey>K1</apikey><id>7</id></qvropen>", "new?<qvropen><id>7</id></qvropen>"},
        {"<tarvex><command>new</command><APIKEY a=\"1\">K<b/></ApiKey ><x/></tarvex>",
         "<tarvex><command>new</command><x/></tarvex>"},
        {"<apikey>K1</apikey><id>7</id><apikey>K2</apikey>", "<id>7</id>"},
        {"<apikey/><apikey /><id>7</id>", "<id>7</id>"},
        {"<apikeys>kept</apikeys><myapikey>kept</myapikey>", "<apikeys>kept</apikeys><myapikey>kept</myapikey>"},
        // Left open: nothing after it can be told from the key.
        {"<id>7</id><apikey>K1<id>8</id>", "<id>7</id>"},
        {"<id>7</id><apikey", "<id>7</id>"},
        {"", ""},
    };
    for (const auto& [text, kept] : cases)
        EXPECT_EQ(WithoutApiKey(text), kept) << text;
}

TEST(PartnerCallKey, ConstantTimeComparisonIgnoresCaseOnly)
{
    // Only the results are checked; nothing here measures the time a comparison takes.
    EXPECT_TRUE(EqualIgnoringCaseConstantTime("abc-DEF", "ABC-def"));
    EXPECT_TRUE(EqualIgnoringCaseConstantTime("", ""));
    EXPECT_FALSE(EqualIgnoringCaseConstantTime("abc", "abd"));
    // The explicit length of 4 keeps the zero byte in the string. A comparison that stopped at the
    // first zero would see "abc" on both sides and call them equal.
    EXPECT_FALSE(EqualIgnoringCaseConstantTime(std::string("abc\0", 4), "abc"));
    EXPECT_FALSE(EqualIgnoringCaseConstantTime("", "a"));
    // Only ASCII letters fold: "[" and "{" differ by the same bit as "A" and "a".
    EXPECT_FALSE(EqualIgnoringCaseConstantTime("[", "{"));
}

TEST(PartnerCallOldForm, TheParsedAppNameDecides)
{
    struct Case {
        std::string text;
        bool old;
    };
    // Form, word and app name count together. The raw form is old even without a name, and "new"
    // is old only with the field app as its parsed name. The same name with "edit", or in a 2025
    // call, is not old.
    const std::vector<Case> cases = {
        {"<qvropen><id>1</id></qvropen>", true},
        {"new?<appname>energy.varnolt.fieldservices</appname>", true},
        {"new?<qvropen><appname>energy.varnolt.fieldservices</appname></qvropen>", true},
        // Named only inside another element, or in a comment: not the app's.
        {"new?<note>energy.varnolt.fieldservices</note><appname>dulmo</appname>", false},
        {"new?<!-- energy.varnolt.fieldservices --><appname>dulmo</appname>", false},
        {"edit?<appname>energy.varnolt.fieldservices</appname>", false},
        {"<tarvex><command>new</command><appname>energy.varnolt.fieldservices</appname></tarvex>", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOldVarnoltCall(c.text), c.old) << c.text;
}

TEST(PartnerCallReturnVersion, AcceptedVersionsAndEachTypesDefault)
{
    struct Case {
        int32_t type;
        const char* requested;
        const char* version;
    };
    const std::vector<Case> cases = {
        {4, "latest", "2025.05.26.0"},    {4, "preview", "2025.05.26.0"},   {5, "7.3.1.0", "7.3.1.0"},
        {1, "2025.03.20.0", "2025.03.20.0"}, {3, "2024.11.26.0", "2024.11.26.0"}, {5, "9.9", "2024.11.26.0"},
        {4, "9.9", "2025.05.26.0"},       {3, "", "7.3.1.0"},               {1, "LATEST", "7.3.1.0"},
        {0, "", "2025.05.26.0"},          {6, " 7.3.1.0", "2025.05.26.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetAcceptedReturnVersion(c.type, c.requested), c.version) << c.type << " " << c.requested;
}

TEST(PartnerCallBackText, PerFormatAndBodyOnly)
{
    struct Case {
        int32_t format;
        bool bodyOnly;
        const char* text;
    };
    const std::vector<Case> cases = {
        {1, false, "com.faxel.app://tarvex?upload-result=<tarvex>IDNotFound</tarvex>"},
        {2, false, "com.faxel.app://tarvex?IDNotFound"},
        {0, false, "com.faxel.app://tarvex?IDNotFound"},
        {1, true, "upload-result=<tarvex>IDNotFound</tarvex>"},
        {2, true, "IDNotFound"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildCallBackText("com.faxel.app", "upload-result", "IDNotFound", c.format, c.bodyOnly), c.text);
}

TEST(PartnerShortAnswer, TheSurveyIdAndEveryValueAreEscaped)
{
    // The ">" is escaped as well, so "]]>" cannot appear in the answer. The yourid element comes
    // first and is written even for an empty id.
    EXPECT_EQ(BuildShortAnswer("a<b&c]]>", {{"result", "Uploaded"}, {"requestid", "1<2"}}),
              "<yourid>a&lt;b&amp;c]]&gt;</yourid><result>Uploaded</result><requestid>1&lt;2</requestid>");
    EXPECT_EQ(BuildShortAnswer("", {}), "<yourid></yourid>");
}

TEST(PartnerSurveyId, OnlyIdsFitForAFileNameArePassed)
{
    struct Case {
        std::string id;
        bool usable;
    };
    // Length counts in bytes, from 1 to 64. Names made of dots alone are refused, yet "..a"
    // passes. Slashes of both kinds, a zero byte, a line break and 0x7f are refused, while bytes
    // above 0x7f pass, which lets UTF-8 names through. The zero-byte row needs its explicit
    // length, or the string would end after "a".
    const std::vector<Case> cases = {
        {"S-1", true},
        {"a b.c", true},
        {std::string(64, 'x'), true},
        {std::string(65, 'x'), false},
        {"", false},
        {".", false},
        {"...", false},
        {"..a", true},
        {"a/b", false},
        {"a\\b", false},
        {std::string("a\0b", 3), false},
        {"a\nb", false},
        {"a\x7f", false},
        {"caf\xc3\xa9", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUsableSurveyId(c.id), c.usable) << c.id;
}
