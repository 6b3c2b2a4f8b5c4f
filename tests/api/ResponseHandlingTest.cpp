// The request layer's bookkeeping and handlers on a queue of their own: what
// each outcome gives the result action and which actions are queued, in
// which order; the masking of secrets; UrlEncode; service addresses.

#include "api/ApiRequests.h"
#include "api/SecretMasking.h"
#include "api/ServiceUri.h"
#include "api/TechnicalSupport.h"
#include "editor/CQVRBaseApp_Edit.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace ResponseHandlingTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::api;

// What a queued action is, by kind.
std::string KindOf(const std::shared_ptr<CAction>& action, const std::shared_ptr<ApiCallAction>& result)
{
    // Compared by identity and first of all, because the result is a plain ApiCallAction that none
    // of the casts below would recognise.
    if (action == result)
        return "result";
    if (dynamic_cast<TechnicalSupport::SendIssueToTechnicalSupport*>(action.get()))
        return "report";
    if (dynamic_cast<CQVRBaseApp_Edit::CreateAlertBox*>(action.get()))
        return "alert";
    if (dynamic_cast<CQVRBaseApp_Edit::InvalidateAction*>(action.get()))
        return "invalidate";
    // Anything unexpected still gets a name, so an extra action in the queue makes the list
    // comparison fail instead of going unnoticed.
    return "other";
}

// The bookkeeping alone, without editor or transport. The test registers a request by hand, calls
// a handler and then empties the queue itself. Nothing runs the queued actions, so their kinds and
// order can be looked at in peace.
struct Fixture {
    std::shared_ptr<ActionQueue> queue = std::make_shared<ActionQueue>([] {});
    // Built from the queue, so it has to be declared after it: members are initialised in the
    // order of their declaration.
    ApiRequests requests{ActionQueueHandle(queue)};
    // Keeps the popped actions alive. The plain pointer that m_Report returns points into one of
    // them and is good only as long as the fixture exists.
    std::vector<std::shared_ptr<CAction>> taken;

    // Registers request 7 with the result action and the check flag.
    void m_Register(std::shared_ptr<ApiCallAction> result, int32_t checkFailed, std::string postText = {})
    {
        ApiRequestRecord record;
        record.m_uri = "https://api.test/qirt/123456789012345678-2-42-9/Thing";
        record.m_resultAction = std::move(result);
        record.m_checkFailed = checkFailed;
        record.m_postText = std::move(postText);
        // The account and plan are the same as the last two numbers of the token in the address,
        // so the reports can be checked against both.
        record.m_accountId = 42;
        record.m_planId = 9;
        requests.m_RegisterRequest(7, std::move(record));
    }
    std::vector<std::string> m_TakeKinds(const std::shared_ptr<ApiCallAction>& result)
    {
        std::vector<std::string> kinds;
        std::shared_ptr<CAction> action;
        // Empties the queue from the front, so the kinds come back in the order in which they
        // would run. m_Report searches only what was taken here, so this has to be called first.
        while (queue->m_TryPopFront(action)) {
            kinds.push_back(KindOf(action, result));
            taken.push_back(action);
        }
        return kinds;
    }
    TechnicalSupport::SendIssueToTechnicalSupport* m_Report() const
    {
        for (const auto& action : taken)
            if (auto* report = dynamic_cast<TechnicalSupport::SendIssueToTechnicalSupport*>(action.get()))
                return report;
        return nullptr;
    }
};

// One answer and all that should follow from it. The same result action is checked for its error
// text and reply even in the case where it is not queued.
struct OutcomeCase {
    const char* name;
    bool text;                 // the text handler, else the JSON handler
    // Decides what a non-empty strFailed in a 200 does. With 0 the result gets the reply as if
    // nothing had happened, with 1 a report and an alert take its place, and with 2 all three are
    // queued and the result carries the message.
    int32_t checkFailed;
    int32_t status;
    std::string reply;
    std::string error;
    std::vector<std::string> queued;
    std::string errorText;     // "*" any non-empty text
    // Whether the result's JSON reply stays null. This holds after a failure or an unreadable
    // body, and for the text handler, which fills m_textReply instead.
    bool jsonNull;
    std::string label;         // the report's label, "" none
};

TEST(ResponseHandling, EveryOutcomeGivesItsResultAndQueue)
{
    // The two usual endings. Where there is an issue, the report and the alert come before the
    // result, and the repaint is last in both.
    const std::vector<std::string> issue = {"report", "alert", "result", "invalidate"};
    const std::vector<std::string> plain = {"result", "invalidate"};
    // A 401 is always reported. A 400 is reported too, except when the JSON handler gets a message
    // with it, which then goes to the result. For 303, 404, 500 and 503 the error text is the code
    // itself, and the transport's message such as "timed out" is not passed on.
    const OutcomeCase cases[] = {
        {"json 200", false, 1, 200, R"({"a":1})", "", plain, "", false, ""},
        {"json 200 empty strFailed", false, 1, 200, R"({"strFailed":""})", "", plain, "", false, ""},
        {"json 200 strFailed flag 1", false, 1, 200, R"({"strFailed":"No"})", "", {"report", "alert", "invalidate"},
         "", false, "General failure"},
        {"json 200 strFailed flag 0", false, 0, 200, R"({"strFailed":"No"})", "", plain, "", false, ""},
        {"json 200 strFailed flag 2", false, 2, 200, R"({"strFailed":"No"})", "", issue, "No", false,
         "General failure"},
        {"json 200 strFailed not text", false, 1, 200, R"({"strFailed":5})", "", plain, "*", false, ""},
        {"json 200 unreadable", false, 1, 200, "{oops", "", plain, "*", true, ""},
        {"json 200 nothing", false, 1, 200, "", "content type", plain, "content type", true, ""},
        {"json 401", false, 1, 401, "", "denied", issue, "", true, "Unauthorized"},
        {"json 400 no message", false, 1, 400, "", "", issue, "", true, "Bad Request"},
        {"json 400 message", false, 1, 400, "", "Bad plan", plain, "Bad plan", true, ""},
        {"json 500", false, 1, 500, "", "", plain, "500", true, ""},
        {"json 303", false, 1, 303, "", "timed out", plain, "303", true, ""},
        {"json 404", false, 1, 404, "", "no host", plain, "404", true, ""},
        {"json 503", false, 1, 503, "", "refused", plain, "503", true, ""},
        {"text 200", true, 1, 200, "hello {", "", plain, "", true, ""},
        {"text 401", true, 1, 401, "", "", issue, "", true, "Unauthorized"},
        {"text 400 message", true, 1, 400, "", "Bad plan", issue, "", true, "Bad Request"},
        {"text 503", true, 1, 503, "", "", plain, "503", true, ""},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case, so that id 7 is free again and no action of an earlier
        // case is left in the queue.
        Fixture f;
        auto result = std::make_shared<ApiCallAction>();
        f.m_Register(result, c.checkFailed);
        if (c.text)
            f.requests.m_HandleTextResponse(7, c.status, c.reply, c.error);
        else
            f.requests.m_HandleJsonResponse(7, c.status, c.reply, c.error);
        EXPECT_EQ(f.m_TakeKinds(result), c.queued);
        // The record is gone after any outcome. One left behind would count as a request still in
        // flight.
        EXPECT_TRUE(f.requests.m_GetRequestIds().empty());
        EXPECT_EQ(result->m_statusCode, c.status);
        EXPECT_EQ(result->m_uri, "https://api.test/qirt/123456789012345678-2-42-9/Thing");
        if (c.errorText == "*") {
            EXPECT_FALSE(result->m_errorText.empty());
        } else {
            EXPECT_EQ(result->m_errorText, c.errorText);
        }
        EXPECT_EQ(result->m_jsonReply.is_null(), c.jsonNull);
        if (c.text && c.status == 200) {
            EXPECT_EQ(result->m_textReply, c.reply);
        }
        auto* report = f.m_Report();
        ASSERT_EQ(report != nullptr, !c.label.empty());
        if (report) {
            EXPECT_NE(report->m_explanation.find("status = " + c.label), std::string::npos);
            EXPECT_EQ(report->m_details["accountId"], 42u);
            EXPECT_EQ(report->m_details["planId"], 9);
            EXPECT_EQ(report->m_details["postData"], "");
            // The token's check part stays out of the report.
            EXPECT_EQ(report->m_method, "https://api.test/qirt/****-2-42-9/Thing");
        }
    }
}

TEST(ResponseHandling, WithoutAResultOnlyTheRepaint)
{
    // Even the refusal, the 401 and the 400 bring no report or alert when nobody waits for the
    // result. The repaint is the one action that does not depend on it.
    for (int32_t status : {200, 401, 400, 500}) {
        Fixture f;
        f.m_Register(nullptr, 1);
        f.requests.m_HandleJsonResponse(7, status, R"({"strFailed":"No"})", "");
        EXPECT_EQ(f.m_TakeKinds(nullptr), std::vector<std::string>{"invalidate"}) << status;
    }
}

TEST(ResponseHandling, AnAnswerToNoRequestIsDropped)
{
    Fixture f;
    auto result = std::make_shared<ApiCallAction>();
    f.m_Register(result, 1);
    // Id 8 was never registered, so nothing is queued, not even a repaint, and request 7 stays
    // open.
    f.requests.m_HandleJsonResponse(8, 200, "{}", "");
    EXPECT_TRUE(f.m_TakeKinds(result).empty());
    f.requests.m_HandleJsonResponse(7, 200, "{}", "");
    // The first answer removed the record, so the second finds nothing. The list below holds one
    // result and one repaint, where two of each would mean the caller had been told twice.
    f.requests.m_HandleJsonResponse(7, 200, "{}", "");
    EXPECT_EQ(f.m_TakeKinds(result), (std::vector<std::string>{"result", "invalidate"}));
}

TEST(ResponseHandling, DeeplyNestedRepliesAreRefusedUnparsed)
{
    Fixture f;
    auto result = std::make_shared<ApiCallAction>();
    f.m_Register(result, 1);
    // The brackets are never closed, so a parser would also fail on this text, but with a message
    // of its own. The expected message names the depth, which shows that the depth is checked
    // before any parsing.
    f.requests.m_HandleJsonResponse(7, 200, std::string(100000, '['), "");
    EXPECT_EQ(f.m_TakeKinds(result), (std::vector<std::string>{"result", "invalidate"}));
    EXPECT_EQ(result->m_errorText, "JSON nested deeper than 256 levels");
}

TEST(ResponseHandling, ReportsMaskThePostedSecrets)
{
    struct Case {
        std::string postText;
        std::string postData; // what the report's "postData" holds (a prefix for parse errors)
    };
    // A key of four characters is replaced whole, since showing its first four would show all of
    // it. With eight characters the first four stay. Hashes go completely, also inside nested
    // objects.
    const Case cases[] = {
        {R"({"ApiKey":"abcd","X":1})", "{\n  \"ApiKey\": \"REDACTED\",\n  \"X\": 1\n}"},
        {R"({"ApiKey":"abcdefgh"})", "{\n  \"ApiKey\": \"abcd****\"\n}"},
        {R"({"ApiKey":"abcdefgh","PasswordHash":"12345678","Nested":{"LastLoginHash":"87654321"}})",
         "{\n  \"ApiKey\": \"abcd****\",\n  \"Nested\": {\n    \"LastLoginHash\": \"REDACTED\"\n  },\n"
         "  \"PasswordHash\": \"REDACTED\"\n}"},
        {"not json ApiKey", "Error parsing postData: "},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.m_Register(std::make_shared<ApiCallAction>(), 1, c.postText);
        // The error text imitates a message that repeats the request's headers and body. It
        // reaches the report's explanation, so a key left in it would show up there even with the
        // post data masked.
        f.requests.m_HandleJsonResponse(
            7, 401, "",
            "Denied\r\n\r\nHeaders: \r\n{ 'Authorization': 'QIRT ****' }\r\n\r\nBody: " + MaskSecretsInText(c.postText));
        f.m_TakeKinds(nullptr);
        auto* report = f.m_Report();
        ASSERT_NE(report, nullptr);
        const std::string postData = report->m_details["postData"];
        // Only the beginning is compared, because the parser's own message follows the fixed words
        // when the post text is not JSON.
        EXPECT_EQ(postData.substr(0, c.postData.size()), c.postData) << postData;
        EXPECT_EQ(postData.find("12345678"), std::string::npos);
        EXPECT_EQ(postData.find("abcdefgh"), std::string::npos);
        EXPECT_EQ(report->m_explanation.find("abcdefgh"), std::string::npos);
    }
    // A post text that is not JSON keeps its raw text after the parser's
    // message.
    Fixture f;
    f.m_Register(std::make_shared<ApiCallAction>(), 1, "plain words");
    f.requests.m_HandleJsonResponse(7, 401, "", "");
    f.m_TakeKinds(nullptr);
    const std::string postData = f.m_Report()->m_details["postData"];
    EXPECT_NE(postData.find(". Raw data: plain words"), std::string::npos) << postData;
}

TEST(SecretMasking, Texts)
{
    struct Case {
        std::string text;
        std::string masked;
    };
    // Names are matched in any letter case and with spaces around the colon. One hash holds an
    // escaped quote: a search that stopped at it would leave "4321" readable. A token in an
    // address loses its first part and keeps the rest, while a text without the token's shape is
    // replaced entirely.
    const Case cases[] = {
        {R"({"ApiKey":"abcdefgh"})", R"({"ApiKey":"abcd****"})"},
        {R"({"ApiKey" : "abc"})", R"({"ApiKey" : "REDACTED"})"},
        {R"({"ApiKey":""})", R"({"ApiKey":"REDACTED"})"},
        // The 3D status bodies spell the name "apiKey".
        {R"({"apiKey":"abcdefgh","threeDRequestId":7})", R"({"apiKey":"abcd****","threeDRequestId":7})"},
        {R"({"APIKEY" : "abc"})", R"({"APIKEY" : "REDACTED"})"},
        {R"({"PasswordHash":"12345678","LastLoginHash":"8765\"4321"})",
         R"({"PasswordHash":"REDACTED","LastLoginHash":"REDACTED"})"},
        {"{ 'Authorization': 'QIRT 1234567890123456789012-2-42-9' }", "{ 'Authorization': 'QIRT ****' }"},
        {R"({"Authorization":"QIRT 1-2-3-4"})", R"({"Authorization":"QIRT ****"})"},
        {"https://api.test/qirt/1234567890123456789012-2-42-9/AttemptLogin",
         "https://api.test/qirt/****-2-42-9/AttemptLogin"},
        {"https://api.test/qirt/garbage/AttemptLogin", "https://api.test/qirt/****/AttemptLogin"},
        {"https://render.test/download-blob-with-name/key-0123456789/blob.png",
         "https://render.test/download-blob-with-name/key-****/blob.png"},
        {"nothing secret here", "nothing secret here"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MaskSecretsInText(c.text), c.masked) << c.text;
    }

    nlohmann::json document = nlohmann::json::parse(
        R"({"ApiKey":"abcdefgh","List":[{"PasswordHash":"1"}],"Authorization":"QIRT 1-2-3-4","Other":"x"})");
    // Works on the document in place and goes down into arrays and objects. The expected texts
    // list the keys alphabetically because nlohmann::json sorts them, not because of the masking.
    MaskSecretsInJson(document);
    EXPECT_EQ(document.dump(),
              R"({"ApiKey":"abcd****","Authorization":"QIRT ****","List":[{"PasswordHash":"REDACTED"}],"Other":"x"})");
    // The name has to match as a whole: "apiKeys" begins with a secret's name but keeps its value.
    nlohmann::json status = nlohmann::json::parse(R"({"apiKey":"abcdefgh","planId":5,"apiKeys":"x"})");
    MaskSecretsInJson(status);
    EXPECT_EQ(status.dump(), R"({"apiKey":"abcd****","apiKeys":"x","planId":5})");
    // Three parts are too few for a token, so nothing of the text is kept, where "1-2-3-4" in a
    // path would keep its last three numbers.
    EXPECT_EQ(MaskToken("1-2-3"), "****");
}

TEST(UrlEncode, KeepsUnreservedAndEncodesEveryOtherByte)
{
    struct Case {
        std::string text;
        std::string encoded;
    };
    // Encoding goes byte by byte with capital hex digits, so one two-byte character gives two
    // escapes. The text with a zero byte is built with its length, as the literal alone would end
    // at the zero.
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"&", "%26"},
        {"/", "%2F"},
        {"+", "%2B"},
        {"\xC3\xA9", "%C3%A9"},
        {std::string("a\0b", 3), "a%00b"},
        {"%", "%25"},
        {"\x7F\xFF", "%7F%FF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UrlEncode(c.text), c.encoded) << c.text;
    }
}

TEST(ServiceUri, OnlyHttpsOrLoopbackHttp)
{
    struct Case {
        std::string uri;
        int32_t status;
    };
    // 0 accepts the address, 303 refuses one that is readable but not allowed, and 404 means no
    // usable host or port. The whole 127 range and ::1 count as loopback, but "localhost" does
    // not, being a name and not an address. A user name before the host makes the address
    // unusable.
    const Case cases[] = {
        {"https://api.example.com/check-connection", 0},
        {"HTTPS://api.example.com:8443/x?y=1", 0},
        {"http://127.0.0.1:8080/x", 0},
        {"http://127.4.5.6/x", 0},
        {"http://[::1]:9000/x", 0},
        {"http://localhost:8080/x", 303},
        {"http://api.example.com/x", 303},
        {"http://128.0.0.1/x", 303},
        {"http://[::2]/x", 303},
        {"ftp://api.example.com/x", 303},
        {"/check-connection", 404},
        {"", 404},
        {"https:///x", 404},
        {"https://api.example.com:0/x", 404},
        {"https://api.example.com:70000/x", 404},
        {"https://user@api.example.com/x", 404},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckServiceUri(c.uri), c.status) << c.uri;
    }
    // The origin has the host in small letters and the port written out, 443 for https when none
    // is given. Two spellings of the same service then compare equal as plain text.
    EXPECT_EQ(ServiceOrigin("https://API.example.com/a"), "https://api.example.com:443");
    EXPECT_EQ(ServiceOrigin("http://127.0.0.1:80/a"), "http://127.0.0.1:80");
    EXPECT_EQ(ServiceOrigin("https://api.example.com:8443"), "https://api.example.com:8443");
    // A text that is no address gives an empty origin, so two unreadable addresses would compare
    // equal; a caller has to check for the empty text first.
    EXPECT_EQ(ServiceOrigin("nothing"), "");
}

} // namespace ResponseHandlingTest
