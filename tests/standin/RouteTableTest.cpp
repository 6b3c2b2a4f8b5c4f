/*
 * Checks path matching and route choice directly on PathPattern and RouteTable, with no socket or
 * running service. The pattern test compares what m_Matches captures, and the table tests build an
 * HttpRequest, pass it to m_Answer and read the reply. Handlers made by Named put their own name
 * and the captures into the body, so one string shows both which route won and what it was given.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/support/standin/Routes.h"
#include "tests/support/standin/ServiceState.h"

using namespace tarvex_test::standin;

namespace RouteTableTest {

// The target is set equal to the path, so these requests carry no query.
HttpRequest Request(std::string method, std::string path) {
    HttpRequest request;
    request.m_method = std::move(method);
    request.m_path = std::move(path);
    request.m_target = request.m_path;
    request.m_version = "HTTP/1.1";
    return request;
}

// A handler that answers with its name and what the pattern captured.
RouteHandler Named(std::string name) {
    // The name is captured by value because the handler outlives this call. The bars keep empty
    // captures visible: "short prefix again||x" means no token and a rest of "x".
    return [name](const RouteCall& call, ServiceState&) {
        return HttpReply::Text(200, name + "|" + call.m_token + "|" + call.m_rest);
    };
}

} // namespace RouteTableTest

using RouteTableTest::Named;
using RouteTableTest::Request;

TEST(StandInRoutes, PatternsMatchTheirPathsOnly) {
    struct Case {
        PathPattern m_pattern;
        const char* m_path;
        bool m_matches;
        const char* m_token;
        const char* m_rest;
    };
    // A prefix needs its final slash and hands on everything after it, further slashes included,
    // as in "k/b.png". A Qirt token may be empty but may not span a slash, so /qirt//AttemptLogin
    // matches and /qirt/a/b/AttemptLogin does not. Text after the Qirt suffix is accepted in the
    // case that passes true, where it becomes the rest.
    const std::vector<Case> cases = {
        {PathPattern::Exact("/create"), "/create", true, "", ""},
        {PathPattern::Exact("/create"), "/create/", false, "", ""},
        {PathPattern::Exact("/create"), "/CREATE", false, "", ""},
        {PathPattern::Prefix("/download-blob-with-name/"), "/download-blob-with-name/k/b.png", true, "", "k/b.png"},
        {PathPattern::Prefix("/download-blob-with-name/"), "/download-blob-with-name/", true, "", ""},
        {PathPattern::Prefix("/download-blob-with-name/"), "/download-blob-with-name", false, "", ""},
        {PathPattern::Qirt("/AttemptLogin"), "/qirt/1-2-3-4/AttemptLogin", true, "1-2-3-4", ""},
        {PathPattern::Qirt("/AttemptLogin"), "/qirt//AttemptLogin", true, "", ""},
        {PathPattern::Qirt("/AttemptLogin"), "/qirt/1-2-3-4/AttemptLogin/x", false, "", ""},
        {PathPattern::Qirt("/AttemptLogin"), "/qirt/a/b/AttemptLogin", false, "", ""},
        {PathPattern::Qirt("/AttemptLogin"), "/AttemptLogin", false, "", ""},
        {PathPattern::Qirt("/SearchFennlock/", true), "/qirt/9-8-7-6/SearchFennlock/abc", true, "9-8-7-6", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pattern.m_Text() + " " + c.m_path);
        std::string token;
        std::string rest;
        ASSERT_EQ(c.m_pattern.m_Matches(c.m_path, token, rest), c.m_matches);
        // Captures are compared on a match alone, so what a failed match leaves in the two strings
        // is not fixed by this test.
        if (c.m_matches) {
            EXPECT_EQ(token, c.m_token);
            EXPECT_EQ(rest, c.m_rest);
        }
    }
}

TEST(StandInRoutes, ExactBeatsLongerPatternsAndTheLaterOfEqualOnesWins) {
    RouteTable routes;
    ServiceState state;
    // The exact route is added first, so it cannot win below merely by being the latest.
    routes.m_Add(Host::Api, "GET", PathPattern::Exact("/a/b"), Named("exact"));
    routes.m_Add(Host::Api, "GET", PathPattern::Prefix("/a/b"), Named("long prefix"));
    routes.m_Add(Host::Api, "GET", PathPattern::Prefix("/a/"), Named("short prefix"));
    routes.m_Add(Host::Api, "GET", PathPattern::Prefix("/a/"), Named("short prefix again"));
    routes.m_Add(Host::Render, "GET", PathPattern::Prefix("/"), Named("render"));

    EXPECT_EQ(routes.m_Answer(Request("GET", "/a/b"), Host::Api, false, state).m_body, "exact||");
    // All three prefixes on this host fit /a/bc. The longest, "/a/b", wins although it was added
    // before the others, and leaves "c" as the rest.
    EXPECT_EQ(routes.m_Answer(Request("GET", "/a/bc"), Host::Api, false, state).m_body, "long prefix||c");
    EXPECT_EQ(routes.m_Answer(Request("GET", "/a/x"), Host::Api, false, state).m_body, "short prefix again||x");
    // The same path on the other host sees that host's routes alone. Its prefix "/" takes one
    // character and leaves "a/x".
    EXPECT_EQ(routes.m_Answer(Request("GET", "/a/x"), Host::Render, false, state).m_body, "render||a/x");
}

TEST(StandInRoutes, WrongMethodIs405UnknownPathIs404AndAThrowingHandler500) {
    RouteTable routes;
    ServiceState state;
    routes.m_Add(Host::Api, "POST", PathPattern::Exact("/post-only"), Named("post"));
    routes.m_Add(Host::Api, "*", PathPattern::Exact("/any"), Named("any"));
    // The return type must be spelled out: a lambda that only throws would be deduced as void and
    // would not fit RouteHandler.
    routes.m_Add(Host::Api, "GET", PathPattern::Exact("/throws"),
                 [](const RouteCall&, ServiceState&) -> HttpReply { throw std::runtime_error("boom"); });

    EXPECT_EQ(routes.m_Answer(Request("GET", "/post-only"), Host::Api, false, state).m_status, 405);
    EXPECT_EQ(routes.m_Answer(Request("POST", "/post-only"), Host::Api, false, state).m_status, 200);
    EXPECT_EQ(routes.m_Answer(Request("DELETE", "/any"), Host::Api, false, state).m_status, 200);
    EXPECT_EQ(routes.m_Answer(Request("GET", "/nothing"), Host::Api, false, state).m_status, 404);
    // The path exists on the API host but not here, so the answer is 404 and not 405.
    EXPECT_EQ(routes.m_Answer(Request("POST", "/post-only"), Host::Render, false, state).m_status, 404);
    HttpReply failed = routes.m_Answer(Request("GET", "/throws"), Host::Api, false, state);
    EXPECT_EQ(failed.m_status, 500);
    // The exception's text is passed on in the body, which lets a failing handler be recognised
    // from the client side.
    EXPECT_NE(failed.m_body.find("boom"), std::string::npos);
}
