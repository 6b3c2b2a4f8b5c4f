#pragma once

// HTTP/1.1 messages of the stand-in service: the request as parsed from the
// bytes a client sent, the reply a route gives, and the parser that cuts
// requests out of a connection's byte stream.
//
// The parser is strict about framing and lenient about nothing else: a
// request line of three parts, header lines "Name: value", the body framed
// by Content-Length or chunked transfer coding. Anything else is a malformed
// request, which the server answers with 400 and a closed connection, so a
// client's framing fault shows in a test instead of being guessed around.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarvex_test::standin {

// The two services the stand-in plays.
enum class Host { Api, Render };

// "api" or "render".
std::string_view HostName(Host host);

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string m_method;  // "GET", "POST", ... as sent
    std::string m_target;  // the request target as sent ("/create?x=1")
    std::string m_path;    // the target before any "?"
    std::string m_query;   // what follows the "?", without it; not decoded
    std::string m_version; // "HTTP/1.1"
    HeaderList m_headers;   // in the order sent, names as sent
    std::string m_body;     // the body (chunked coding removed)

    // The first header of that name (compared without case), or nullopt.
    std::optional<std::string> m_Header(std::string_view name) const;
    // The body parsed as JSON; a discarded value when it is not JSON.
    nlohmann::json m_JsonBody() const;
};

struct HttpReply {
    int m_status = 200;
    std::string m_reason; // empty: the usual phrase of the status
    HeaderList m_headers; // Content-Length is added when the reply is sent
    std::string m_body;

    // A reply with a JSON body (Content-Type "application/json; charset=utf-8").
    static HttpReply Json(int status, const nlohmann::json& body);
    // A reply with a text body of the given Content-Type (none when empty).
    static HttpReply Text(int status, std::string body, std::string contentType = "text/plain; charset=utf-8");

    // The reply's head: status line and headers, with Content-Length when
    // withLength, ending in the empty line.
    std::string m_Head(bool withLength) const;
    // Head and body.
    std::string m_Serialise() const;
};

// The usual reason phrase of a status ("OK", "Not Found"); "Status" for
// statuses it does not know.
std::string_view ReasonPhrase(int status);

// Cuts requests out of a byte stream. Feed it the bytes as they arrive;
// m_Next gives each complete request with the exact bytes it was made of.
class RequestParser {
public:
    struct Limits {
        std::size_t m_headBytes = 64 * 1024;
        std::size_t m_bodyBytes = 64 * 1024 * 1024;
    };

    enum class State {
        NeedMore, // no complete request yet
        Ready,    // m_Take gives one
        Failed    // malformed; m_Error says why, the connection must close
    };

    explicit RequestParser(Limits limits);
    RequestParser() : RequestParser(Limits{}) {}

    void m_Feed(std::string_view bytes);
    // Parses as far as the buffered bytes allow.
    State m_Parse();
    // The request that m_Parse found Ready, and the bytes it was made of;
    // parsing goes on after it.
    std::pair<HttpRequest, std::string> m_Take();
    // Why parsing failed, and the bytes buffered when it did.
    const std::string& m_Error() const { return m_error; }
    const std::string& m_Buffered() const { return m_buffer; }
    // The status that answers the failure (400, 413, 431, 501).
    int m_ErrorStatus() const { return m_errorStatus; }
    // True when the head of the request being read asked for "100-continue"
    // and its body has not arrived yet (asked once per request).
    bool m_TakeContinueRequest();

private:
    State m_Fail(int status, std::string why);
    bool m_ParseHead(std::size_t headEnd);
    State m_ParseChunked();

    Limits m_limits;
    std::string m_buffer;
    std::string m_error;
    int m_errorStatus = 400;
    // The request whose head has been read, and where its body starts.
    std::optional<HttpRequest> m_current;
    std::size_t m_bodyStart = 0;
    std::size_t m_contentLength = 0;
    bool m_chunked = false;
    bool m_continueAsked = false;
    bool m_ready = false;
    std::size_t m_requestEnd = 0;
};

} // namespace tarvex_test::standin
