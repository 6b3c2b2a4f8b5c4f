#pragma once

// The addresses requests may go to: "https://" and a host, or plain
// "http://" for a loopback IP address only (a service on this machine).

#include <cstdint>
#include <string>
#include <string_view>

namespace Tarvex::editor::api {

struct ServiceUri {
    std::string scheme; // "https" or "http", lower case
    std::string host;   // without brackets for an IPv6 literal
    uint16_t port = 0;  // 0: the scheme's own
    std::string pathAndQuery;
};

// Splits an absolute uri; false when it has no scheme or host, or its port is
// not a number from 1 to 65535.
bool ParseServiceUri(std::string_view uri, ServiceUri& parts);

// Whether the host is an IP literal of the loopback network (127.0.0.0/8 or
// ::1); names such as "localhost" are not.
bool IsLoopbackLiteral(std::string_view host);

// Whether a request may go to the uri, as a substitute status: 0 it may, 404
// when there is no service address (nothing configured), 303 when the address
// is refused (another scheme, or plain http to anything but loopback).
int32_t CheckServiceUri(std::string_view uri);

// The scheme, host and port of a uri in a form to compare ("https://host:port").
std::string ServiceOrigin(std::string_view uri);

} // namespace Tarvex::editor::api
