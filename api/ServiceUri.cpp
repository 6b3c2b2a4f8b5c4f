/*
 * Splits service addresses and decides whether a request may go to them. CheckServiceUri and
 * ServiceOrigin both start from ParseServiceUri, which lower-cases the scheme and host so that
 * they can be compared as plain strings. No host name is resolved here; the decision rests on the
 * text alone.
 */
#include "api/ServiceUri.h"

#include <arpa/inet.h>

#include <cstring>

namespace Tarvex::editor::api {

namespace {

std::string Lower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

} // namespace

bool ParseServiceUri(std::string_view uri, ServiceUri& parts)
{
    // Clears what an earlier use left behind. On false the parts may be half filled and must not
    // be used.
    parts = ServiceUri();
    const std::size_t colon = uri.find("://");
    if (colon == std::string_view::npos || colon == 0)
        return false;
    parts.scheme = Lower(uri.substr(0, colon));
    std::string_view rest = uri.substr(colon + 3);
    const std::size_t pathStart = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, pathStart);
    parts.pathAndQuery = pathStart == std::string_view::npos ? std::string("/") : std::string(rest.substr(pathStart));
    if (authority.find('@') != std::string_view::npos)
        return false; // no user information in service addresses
    std::string_view portText;
    // An IPv6 literal contains colons itself, so the brackets mark its end: "[::1]:8080" gives the
    // host "::1" and the port text "8080".
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return false;
        parts.host = std::string(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return false;
            portText = after.substr(1);
        }
    } else {
        const std::size_t portColon = authority.rfind(':');
        parts.host = std::string(authority.substr(0, portColon));
        if (portColon != std::string_view::npos)
            portText = authority.substr(portColon + 1);
    }
    if (parts.host.empty())
        return false;
    parts.host = Lower(parts.host);
    if (!portText.empty()) {
        uint32_t port = 0;
        // Testing the port before each further digit keeps long input from overflowing: the value
        // cannot pass 655359.
        for (char c : portText) {
            if (c < '0' || c > '9' || port > 65535)
                return false;
            port = port * 10 + static_cast<uint32_t>(c - '0');
        }
        // The loop does not test the value after the last digit, so 65536 is caught here. 0 is
        // refused because it stands for no port given.
        if (port == 0 || port > 65535)
            return false;
        parts.port = static_cast<uint16_t>(port);
    }
    return true;
}

bool IsLoopbackLiteral(std::string_view host)
{
    // inet_pton needs a terminated string, which a string_view does not promise.
    const std::string text(host);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        static const unsigned char loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        return std::memcmp(&v6, loopback, 16) == 0;
    }
    return false;
}

int32_t CheckServiceUri(std::string_view uri)
{
    ServiceUri parts;
    if (!ParseServiceUri(uri, parts))
        return 404;
    if (parts.scheme == "https")
        return 0;
    if (parts.scheme == "http" && IsLoopbackLiteral(parts.host))
        return 0;
    return 303;
}

std::string ServiceOrigin(std::string_view uri)
{
    ServiceUri parts;
    if (!ParseServiceUri(uri, parts))
        return {};
    uint16_t port = parts.port;
    // Filling in the scheme's port makes an https address without a port equal to the same one
    // with ":443".
    if (port == 0)
        port = parts.scheme == "https" ? 443 : 80;
    // A colon in the host marks an IPv6 literal, whose brackets must come back before the port is
    // added.
    const bool v6 = parts.host.find(':') != std::string::npos;
    return parts.scheme + "://" + (v6 ? "[" + parts.host + "]" : parts.host) + ":" + std::to_string(port);
}

} // namespace Tarvex::editor::api
