/*
 * Picks the handler for a request by host, path and method, and turns failures into JSON replies.
 * RouteTable keeps its routes in the order added; m_Answer scans them all, asks each pattern of
 * the right host whether it matches, and keeps the highest ranked. BestMatch ranks with the same
 * RanksAtLeast, so both choose alike. The winning pattern is matched once more to fill the
 * RouteCall its handler gets.
 */
#include "tests/support/standin/Routes.h"

#include <exception>

namespace tarvex_test::standin {

namespace {

constexpr std::string_view kQirtStart = "/qirt/";

// Whether a (the later of the two) ranks at least as high as b.
bool RanksAtLeast(const PathPattern& a, const PathPattern& b) {
    // Exactness has to count before length, since the token placeholder can make a Qirt text the
    // longer one. For the path /qirt/a/X, Exact("/qirt/a/X") has 9 characters and Qirt("/X") has 6
    // + 7 + 2 = 15, yet the exact one wins.
    if (a.m_IsExact() != b.m_IsExact()) {
        return a.m_IsExact();
    }
    // Equal length gives true, which lets the route scanned later replace the earlier one.
    return a.m_Text().size() >= b.m_Text().size();
}

} // namespace

PathPattern PathPattern::Exact(std::string path) {
    return PathPattern(Kind::Exact, std::move(path));
}

PathPattern PathPattern::Prefix(std::string prefix) {
    return PathPattern(Kind::Prefix, std::move(prefix));
}

PathPattern PathPattern::Qirt(std::string suffix, bool suffixIsPrefix) {
    return PathPattern(suffixIsPrefix ? Kind::QirtPrefix : Kind::Qirt, std::move(suffix));
}

std::string PathPattern::m_Text() const {
    if (m_kind == Kind::Qirt || m_kind == Kind::QirtPrefix) {
        return std::string(kQirtStart) + "{token}" + m_text;
    }
    return m_text;
}

// Exact writes neither output and Prefix only the rest; a failed match leaves both as they were.
bool PathPattern::m_Matches(std::string_view path, std::string& token, std::string& rest) const {
    switch (m_kind) {
    case Kind::Exact:
        return path == m_text;
    case Kind::Prefix:
        if (path.substr(0, m_text.size()) != m_text) {
            return false;
        }
        rest = path.substr(m_text.size());
        return true;
    case Kind::Qirt:
    case Kind::QirtPrefix: {
        if (path.substr(0, kQirtStart.size()) != kQirtStart) {
            return false;
        }
        std::string_view afterStart = path.substr(kQirtStart.size());
        std::size_t slash = afterStart.find('/');
        if (slash == std::string_view::npos) {
            return false;
        }
        // With Qirt("/SearchFennlock/", true) and the path /qirt/abc/SearchFennlock/x the slash is
        // at 3, the tail is /SearchFennlock/x, the token abc and the rest x.
        std::string_view tail = afterStart.substr(slash);
        bool matches = m_kind == Kind::Qirt ? tail == m_text : tail.substr(0, m_text.size()) == m_text;
        if (!matches) {
            return false;
        }
        token = afterStart.substr(0, slash);
        rest = m_kind == Kind::QirtPrefix ? tail.substr(m_text.size()) : std::string_view();
        return true;
    }
    }
    return false;
}

void RouteTable::m_Add(Host host, std::string method, PathPattern pattern, RouteHandler handler) {
    m_routes.push_back(Route{host, std::move(method), std::move(pattern), std::move(handler)});
}

const PathPattern* RouteTable::BestMatch(const std::vector<const PathPattern*>& patterns, std::string_view path) {
    const PathPattern* best = nullptr;
    std::string token;
    std::string rest;
    for (const PathPattern* pattern : patterns) {
        if (pattern->m_Matches(path, token, rest) && (best == nullptr || RanksAtLeast(*pattern, *best))) {
            best = pattern;
        }
    }
    return best;
}

HttpReply RouteTable::m_Answer(const HttpRequest& request, Host host, bool tls, ServiceState& state) const {
    const Route* best = nullptr;
    bool pathKnown = false;
    std::string token;
    std::string rest;
    for (const Route& route : m_routes) {
        if (route.m_host != host || !route.m_pattern.m_Matches(request.m_path, token, rest)) {
            continue;
        }
        // Set before the method is compared, so that a known path with a wrong method gives 405
        // and not 404.
        pathKnown = true;
        if (route.m_method != "*" && route.m_method != request.m_method) {
            continue;
        }
        if (best == nullptr || RanksAtLeast(route.m_pattern, best->m_pattern)) {
            best = &route;
        }
    }
    if (best == nullptr) {
        return pathKnown ? MessageReply(405, "method not allowed") : MessageReply(404, "no such resource");
    }
    RouteCall call{request, host, tls, {}, {}};
    // The scan's token and rest may stem from a later route that matched but lost, so the winner
    // fills fresh strings.
    best->m_pattern.m_Matches(request.m_path, call.m_token, call.m_rest);
    try {
        return best->m_handler(call, state);
    } catch (const std::exception& error) {
        return MessageReply(500, std::string("route failed: ") + error.what());
    }
}

HttpReply MessageReply(int status, std::string_view message) {
    return HttpReply::Json(status, nlohmann::json{{"Message", std::string(message)}});
}

} // namespace tarvex_test::standin
