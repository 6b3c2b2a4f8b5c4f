#pragma once

// The result action of a request: the request layer fills it with the
// outcome and queues it; it runs on the UI thread in a later pass.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "editor/CAction.h"

namespace Tarvex::editor::api {

class ApiCallAction : public CAction {
public:
    ApiCallAction() = default;

    // Empty when the request succeeded, else the failure text: a status in
    // decimal, the server's message or the reason the reply was unreadable.
    std::string m_errorText;
    // The reply's HTTP status, or 303, 404 or 503 for a request that got no
    // reply; 0 until the outcome is known.
    int32_t m_statusCode = 0;
    // The parsed reply of a JSON request or post (null when there is none).
    nlohmann::json m_jsonReply;
    // The body of a text reply.
    std::string m_textReply;
    // The uri of the request this result answers.
    std::string m_uri;
};

} // namespace Tarvex::editor::api
