#pragma once

// The stand-in's route table: method and path pattern to a handler that
// gets the parsed request and the service state and returns the reply.
//
// A pattern is one of
//   Exact("/check-connection")        the path and nothing else;
//   Prefix("/download-blob-with-name/") the path starts with it; the rest of
//                                       the path is handed to the handler;
//   Qirt("/AttemptLogin")             "/qirt/" + one path segment (the access
//                                       token, handed to the handler) + this;
//   Qirt("/SearchFennlock/", true)    the same with the suffix as a prefix.
// The query ("?...") is never part of the matched path.
//
// Lookup: an exact pattern beats every other; then the longest pattern
// text; of equal ones the one added last, so a test can replace a route.
// A path that a pattern of another method matches is answered 405; a path
// that nothing matches 404.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/standin/Http.h"

namespace tarvex_test::standin {

class ServiceState;

// What a handler is called with.
struct RouteCall {
    const HttpRequest& m_request;
    Host m_host;
    bool m_tls;
    std::string m_token; // Qirt patterns: the token segment as it stands in the path
    std::string m_rest;  // Prefix patterns (and prefix Qirt ones): the path after the pattern
};

// Runs on the stand-in's thread with the service state locked: it may read
// and change the state freely, and must not wait for anything.
using RouteHandler = std::function<HttpReply(const RouteCall&, ServiceState&)>;

class PathPattern {
public:
    static PathPattern Exact(std::string path);
    static PathPattern Prefix(std::string prefix);
    static PathPattern Qirt(std::string suffix, bool suffixIsPrefix = false);

    // Whether the path matches; fills the token and the rest when it does.
    bool m_Matches(std::string_view path, std::string& token, std::string& rest) const;
    bool m_IsExact() const { return m_kind == Kind::Exact; }
    // The pattern's text, for ranking and for telling patterns apart.
    std::string m_Text() const;

    bool operator==(const PathPattern&) const = default;

private:
    enum class Kind { Exact, Prefix, Qirt, QirtPrefix };
    PathPattern(Kind kind, std::string text) : m_kind(kind), m_text(std::move(text)) {}

    Kind m_kind;
    std::string m_text;
};

class RouteTable {
public:
    // method: "GET", "POST", ... or "*" for any.
    void m_Add(Host host, std::string method, PathPattern pattern, RouteHandler handler);

    // The reply of the route that takes the request; 404 or 405 when none
    // does. A handler that throws gives 500 with the exception's text.
    HttpReply m_Answer(const HttpRequest& request, Host host, bool tls, ServiceState& state) const;

    // The pattern that takes a path on a host (any method), if any: the
    // same ranking as m_Answer, for scripts.
    static const PathPattern* BestMatch(const std::vector<const PathPattern*>& patterns, std::string_view path);

private:
    struct Route {
        Host m_host;
        std::string m_method;
        PathPattern m_pattern;
        RouteHandler m_handler;
    };
    std::vector<Route> m_routes;
};

// {"Message": message} with the status: the error body the service gives.
HttpReply MessageReply(int status, std::string_view message);

} // namespace tarvex_test::standin
