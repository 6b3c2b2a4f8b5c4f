/*
 * Builds replies as wire text and cuts requests out of a connection's byte stream. A caller feeds
 * bytes to RequestParser, calls m_Parse until it is Ready, then takes the request, which also
 * removes its bytes from the buffer. The head is parsed once and kept in m_current, while the body
 * waits for enough bytes, by length or by chunks. A failure is final for that parser: the stored
 * error text makes later m_Parse calls return Failed at once.
 */
#include "tests/support/standin/Http.h"

#include <algorithm>
#include <charconv>

namespace tarvex_test::standin {

namespace {

// The four-iterator form of std::equal also compares lengths, so a prefix does not match. Folding
// covers ASCII letters only and does not depend on the locale.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The characters HTTP allows in a token, which methods and header names are made of. Space and
// colon are not among them.
bool IsTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Strips spaces and tabs but leaves CR and LF, so that m_ParseHead can still see and refuse a
// stray one in a header value.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// A decimal or hexadecimal count of only digits; nullopt otherwise or when
// it does not fit.
std::optional<std::size_t> ParseCount(std::string_view text, int base) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::size_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops at the first character that is no digit, so "12x" parses as 12 but ends
    // early and is refused. A sign is refused too, and in base 16 "1a" gives 26.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string_view HostName(Host host) {
    return host == Host::Api ? "api" : "render";
}

std::optional<std::string> HttpRequest::m_Header(std::string_view name) const {
    for (const auto& [key, value] : m_headers) {
        if (EqualNoCase(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

nlohmann::json HttpRequest::m_JsonBody() const {
    return nlohmann::json::parse(m_body, nullptr, false);
}

std::string_view ReasonPhrase(int status) {
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 204: return "No Content";
    case 303: return "See Other";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

HttpReply HttpReply::Json(int status, const nlohmann::json& body) {
    HttpReply reply;
    reply.m_status = status;
    reply.m_headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    // Replaces invalid UTF-8 in strings with the replacement character, where dump would throw by
    // default.
    reply.m_body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return reply;
}

HttpReply HttpReply::Text(int status, std::string body, std::string contentType) {
    HttpReply reply;
    reply.m_status = status;
    if (!contentType.empty()) {
        reply.m_headers.emplace_back("Content-Type", std::move(contentType));
    }
    reply.m_body = std::move(body);
    return reply;
}

std::string HttpReply::m_Head(bool withLength) const {
    std::string head = "HTTP/1.1 " + std::to_string(m_status) + " ";
    head += m_reason.empty() ? std::string(ReasonPhrase(m_status)) : m_reason;
    head += "\r\n";
    for (const auto& [name, value] : m_headers) {
        head += name + ": " + value + "\r\n";
    }
    // The length counts the body's bytes, not its characters. Without it the head still ends in
    // the empty line.
    if (withLength) {
        head += "Content-Length: " + std::to_string(m_body.size()) + "\r\n";
    }
    head += "\r\n";
    return head;
}

std::string HttpReply::m_Serialise() const {
    return m_Head(true) + m_body;
}

RequestParser::RequestParser(Limits limits) : m_limits(limits) {}

void RequestParser::m_Feed(std::string_view bytes) {
    m_buffer.append(bytes);
}

// The reason must not be empty, because m_Parse recognises an earlier failure by a non-empty
// m_error. Returning Failed lets callers fail and return in one statement.
RequestParser::State RequestParser::m_Fail(int status, std::string why) {
    m_errorStatus = status;
    m_error = std::move(why);
    return State::Failed;
}

// Reads the head into a local request and moves it to m_current only when all checks have passed.
// headEnd is the index of the "\r\n\r\n" that closes the head, so the last header line has no line
// end of its own in the view.
bool RequestParser::m_ParseHead(std::size_t headEnd) {
    std::string_view head(m_buffer.data(), headEnd);
    HttpRequest request;
    std::size_t lineEnd = head.find("\r\n");
    std::string_view requestLine = head.substr(0, lineEnd);
    std::size_t firstSpace = requestLine.find(' ');
    std::size_t lastSpace = requestLine.rfind(' ');
    // Equal positions mean a single space, so one of the three parts is missing. In "GET /a?x=1
    // HTTP/1.1" the spaces are at 3 and 10, which gives a target of 6 characters from index 4.
    // Extra spaces land in the target and are refused below.
    if (firstSpace == std::string_view::npos || firstSpace == lastSpace) {
        m_Fail(400, "request line without method, target and version");
        return false;
    }
    request.m_method = requestLine.substr(0, firstSpace);
    request.m_target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    request.m_version = requestLine.substr(lastSpace + 1);
    if (request.m_method.empty() || !std::all_of(request.m_method.begin(), request.m_method.end(), IsTokenChar)) {
        m_Fail(400, "bad method");
        return false;
    }
    if (request.m_target.empty() || request.m_target.front() != '/' ||
        request.m_target.find_first_of(" \t\r\n") != std::string::npos) {
        m_Fail(400, "bad request target");
        return false;
    }
    if (request.m_version != "HTTP/1.1" && request.m_version != "HTTP/1.0") {
        m_Fail(400, "bad version");
        return false;
    }
    std::size_t question = request.m_target.find('?');
    request.m_path = request.m_target.substr(0, question);
    if (question != std::string::npos) {
        request.m_query = request.m_target.substr(question + 1);
    }

    std::string_view rest = lineEnd == std::string_view::npos ? std::string_view() : head.substr(lineEnd + 2);
    while (!rest.empty()) {
        std::size_t end = rest.find("\r\n");
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
        std::size_t colon = line.find(':');
        // Requiring token characters before the colon also refuses a space ahead of it and folded
        // lines that begin with a space.
        if (colon == 0 || colon == std::string_view::npos ||
            !std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon), IsTokenChar)) {
            m_Fail(400, "bad header line");
            return false;
        }
        std::string_view value = Trim(line.substr(colon + 1));
        if (value.find_first_of("\r\n") != std::string_view::npos) {
            m_Fail(400, "bad header value");
            return false;
        }
        request.m_headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }

    // Framing: chunked or Content-Length, never both, lengths that agree.
    std::optional<std::size_t> length;
    m_chunked = false;
    for (const auto& [name, value] : request.m_headers) {
        if (EqualNoCase(name, "Content-Length")) {
            auto parsed = ParseCount(value, 10);
            // A repeated Content-Length is accepted as long as the values agree; two different
            // ones would leave the end of the body ambiguous.
            if (!parsed || (length && *length != *parsed)) {
                m_Fail(400, "bad Content-Length");
                return false;
            }
            length = parsed;
        } else if (EqualNoCase(name, "Transfer-Encoding")) {
            if (!EqualNoCase(value, "chunked") || m_chunked) {
                m_Fail(501, "transfer coding other than chunked");
                return false;
            }
            m_chunked = true;
        }
    }
    if (m_chunked && length) {
        m_Fail(400, "both Content-Length and chunked");
        return false;
    }
    if (length && *length > m_limits.m_bodyBytes) {
        m_Fail(413, "body above the limit");
        return false;
    }
    m_contentLength = length.value_or(0);
    // Skips the four bytes of "\r\n\r\n": a head ending at 30 has its body at 34.
    m_bodyStart = headEnd + 4;
    auto expect = request.m_Header("Expect");
    m_continueAsked = expect && EqualNoCase(*expect, "100-continue");
    m_current = std::move(request);
    return true;
}

// Starts again at the first chunk on each call and collects into a local body, so returning
// NeedMore leaves no half-read state behind.
RequestParser::State RequestParser::m_ParseChunked() {
    std::string body;
    std::size_t at = m_bodyStart;
    while (true) {
        std::size_t lineEnd = m_buffer.find("\r\n", at);
        if (lineEnd == std::string::npos) {
            return m_buffer.size() - at > 1024 ? m_Fail(400, "chunk size line too long") : State::NeedMore;
        }
        std::string_view sizeText(m_buffer.data() + at, lineEnd - at);
        // Drops a chunk extension, so "5;x=1" reads as size 5.
        sizeText = Trim(sizeText.substr(0, sizeText.find(';')));
        auto size = ParseCount(sizeText, 16);
        if (!size) {
            return m_Fail(400, "bad chunk size");
        }
        // The size is tested alone first, so that a huge value is refused before it is added to
        // the bytes collected so far.
        if (*size > m_limits.m_bodyBytes || body.size() + *size > m_limits.m_bodyBytes) {
            return m_Fail(413, "body above the limit");
        }
        at = lineEnd + 2;
        if (*size == 0) {
            // Trailer lines up to the empty line.
            while (true) {
                std::size_t end = m_buffer.find("\r\n", at);
                if (end == std::string::npos) {
                    return m_buffer.size() - at > m_limits.m_headBytes ? m_Fail(431, "trailers too long")
                                                                       : State::NeedMore;
                }
                // A line end right at the start of the line is the empty line that closes the
                // request; trailer lines before it are skipped and not kept.
                bool empty = end == at;
                at = end + 2;
                if (empty) {
                    break;
                }
            }
            m_current->m_body = std::move(body);
            m_requestEnd = at;
            return State::Ready;
        }
        // Waits for the chunk's data and the two bytes of its line end together, so the comparison
        // below has both to look at.
        if (m_buffer.size() < at + *size + 2) {
            return State::NeedMore;
        }
        body.append(m_buffer, at, *size);
        at += *size;
        if (m_buffer.compare(at, 2, "\r\n") != 0) {
            return m_Fail(400, "chunk without its line end");
        }
        at += 2;
    }
}

// Can be called again after each feed. Failed and Ready are repeated until the parser is replaced
// or the request is taken, so a finished body is not parsed twice.
RequestParser::State RequestParser::m_Parse() {
    if (!m_error.empty()) {
        return State::Failed;
    }
    if (m_ready) {
        return State::Ready;
    }
    if (!m_current) {
        std::size_t headEnd = m_buffer.find("\r\n\r\n");
        if (headEnd == std::string::npos) {
            return m_buffer.size() > m_limits.m_headBytes ? m_Fail(431, "head above the limit") : State::NeedMore;
        }
        // The end may be found in a buffer that already holds far more than the head, so the limit
        // is checked here as well as while waiting.
        if (headEnd > m_limits.m_headBytes) {
            return m_Fail(431, "head above the limit");
        }
        if (!m_ParseHead(headEnd)) {
            return State::Failed;
        }
    }
    State state;
    // The subtraction below cannot wrap, because the head's closing bytes, up to m_bodyStart, are
    // already in the buffer.
    if (m_chunked) {
        state = m_ParseChunked();
    } else if (m_buffer.size() - m_bodyStart >= m_contentLength) {
        m_current->m_body = m_buffer.substr(m_bodyStart, m_contentLength);
        m_requestEnd = m_bodyStart + m_contentLength;
        state = State::Ready;
    } else {
        state = State::NeedMore;
    }
    m_ready = state == State::Ready;
    return state;
}

// Meant to be called after m_Parse: if the body came along with the head, m_ready is set and no
// interim answer is needed.
bool RequestParser::m_TakeContinueRequest() {
    if (!m_current || m_ready || !m_continueAsked) {
        return false;
    }
    m_continueAsked = false;
    return true;
}

// Valid only after m_Parse returned Ready, since it dereferences m_current. The raw bytes are
// copied before the erase. With 120 bytes buffered and a request of 80, the remaining 40 start the
// next one, which needs a new m_Parse call. The framing fields are not reset here because
// m_ParseHead sets them anew.
std::pair<HttpRequest, std::string> RequestParser::m_Take() {
    std::pair<HttpRequest, std::string> result{std::move(*m_current), m_buffer.substr(0, m_requestEnd)};
    m_buffer.erase(0, m_requestEnd);
    m_current.reset();
    m_ready = false;
    m_continueAsked = false;
    m_requestEnd = 0;
    return result;
}

} // namespace tarvex_test::standin
