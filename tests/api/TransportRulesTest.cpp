// The transport's rules that need no network: the substitute statuses from
// the library's error values, the JSON extraction and a failed post's text.

#include "api/ApiRequestsAsyncCpprest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace TransportRulesTest {

using namespace Tarvex::editor::api;

// Three of the transport's helpers are called directly with tables of cases: one turns an error
// value and message into a status, one extracts JSON from a reply, and one builds the text for a
// failed post. The rows share no state and need no editor, service or set order. A row that fails
// is reported with its input and the loop goes on, so one run shows every row that broke.
TEST(TransportRules, SubstituteStatusFromTheLibrarysErrors)
{
    struct Case {
        int value;
        std::string message;
        int32_t status;
    };
    // The value alone does not decide the status: 1 gives 404 with "Error resolving address" but
    // 303 with "Failed to read HTTP status line".
    const Case cases[] = {
        // Resolver failures (host not found, try again, no recovery, no data;
        // getaddrinfo's own values).
        {1, "Error resolving address", 404},
        {2, "Error resolving address", 404},
        {4, "Error resolving address", 404},
        {-2, "Error resolving address", 404},
        // A refused connection, reported as an unreachable host.
        {EHOSTUNREACH, "Failed to connect to any resolved endpoint", 503},
        {ECONNREFUSED, "Failed to connect to any resolved endpoint", 503},
        {ENETUNREACH, "Failed to connect to any resolved endpoint", 503},
        // Everything else.
        {ETIMEDOUT, "Failed to read HTTP status line", 303},
        {ECONNABORTED, "Failed to read HTTP status line", 303},
        {ECONNRESET, "Failed to read response body", 303},
        {0, "Error in SSL handshake", 303},
        {336134278, "Error in SSL handshake", 303},
        {1, "Failed to read HTTP status line", 303},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SubstituteStatusForError(c.value, c.message), c.status) << c.value << " " << c.message;
    }
}

TEST(TransportRules, JsonExtraction)
{
    struct Case {
        std::string contentType;
        std::string body;
        bool extracted;
        std::string text;
    };
    // An empty body counts as null under an empty or a JSON content type, while "{}" under an
    // empty type is refused. Keys come out sorted, so b, a is written as a, b. The 300 unclosed
    // brackets must end as a false return with an error text.
    const Case cases[] = {
        {"application/json", R"({ "b" : 1, "a" : [true, null] })", true, R"({"a":[true,null],"b":1})"},
        {"Application/JSON; charset=utf-8", "[1]", true, "[1]"},
        {"text/json", "\"x\"", true, "\"x\""},
        {"", "", true, "null"},
        {"application/json", "", true, "null"},
        {"text/html", "<html></html>", false, ""},
        {"text/plain", "{}", false, ""},
        {"", "{}", false, ""},
        {"application/json", "{oops", false, ""},
        {"application/json", std::string(300, '['), false, ""},
    };
    for (const Case& c : cases) {
        nlohmann::json value;
        std::string error;
        EXPECT_EQ(ExtractJsonReply(c.contentType, c.body, value, error), c.extracted) << c.contentType << c.body;
        if (c.extracted) {
            EXPECT_EQ(SerialisePostBody(value), c.text);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    nlohmann::json value;
    std::string error;
    ExtractJsonReply("text/html", "<p>", value, error);
    EXPECT_EQ(error, "Incorrect Content-Type: must be textual to extract_string, JSON to extract_json.");
}

TEST(TransportRules, AFailedPostsTextNamesMessageHeadersAndBodyMasked)
{
    const std::vector<PostHeaderLine> headers = {{"Authorization", "QIRT 123456789012345678-2-42-9"},
                                                 {"Content-Length", "40"},
                                                 {"Content-Type", "application/json"}};
    const std::string posted = R"({"ApiKey":"abcdefgh","PasswordHash":"12345678"})";
    // The shared ending keeps the headers in the order given and masks by field: the Authorization
    // scheme stays, ApiKey keeps its first four characters, and PasswordHash goes entirely.
    const std::string tail = "\r\n\r\nHeaders: \r\n{ 'Authorization': 'QIRT ****' }\r\n{ 'Content-Length': '40' }"
                             "\r\n{ 'Content-Type': 'application/json' }\r\n\r\nBody: "
                             R"({"ApiKey":"abcd****","PasswordHash":"REDACTED"})";
    struct Case {
        std::string body;
        bool made;
        std::string message;
    };
    // A string Message replaces the body in the text, and other bodies are used whole. The two
    // false rows are an object whose Message is a number and an object that breaks off.
    const Case cases[] = {
        {R"({"Message":"Plan is locked"})", true, "Plan is locked" + tail},
        {R"({"Other":"x"})", true, R"({"Other":"x"})" + tail},
        {"Gateway down", true, "Gateway down" + tail},
        {"", true, tail},
        {R"({"Message":5})", false, ""},
        {R"({"Message":)", false, ""},
        {"[1]", true, "[1]" + tail},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(MakePostErrorText(c.body, headers, posted, message), c.made) << c.body;
        // After a false return the message is left unchecked, so callers have no promise about its
        // content.
        if (c.made) {
            EXPECT_EQ(message, c.message);
        }
    }
}

} // namespace TransportRulesTest
