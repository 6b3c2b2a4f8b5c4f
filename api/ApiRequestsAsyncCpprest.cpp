#include "api/ApiRequestsAsyncCpprest.h"

#include "api/ApiClient.h"
#include "api/SecretMasking.h"
#include "core/CCommonFile.h"

#include <boost/asio/ssl.hpp>
#include <cpprest/http_client.h>
#include <openssl/ssl.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <cerrno>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarvex::editor::api {

namespace {

using web::http::http_request;
using web::http::http_response;
using web::http::client::http_client;
using web::http::client::http_client_config;

constexpr std::size_t kChunkBytes = 64 * 1024;

// What the continuations of one request share.
struct Exchange {
    std::weak_ptr<ApiRequests> requests;
    uint32_t requestId = 0;
    bool textReply = false;
    pplx::cancellation_token_source cancel;
    // Kept while the request runs.
    std::shared_ptr<http_client> client;
    std::atomic<bool> delivered{false};

    // Hands the outcome to the handler once; dropped when the editor's
    // request layer is gone.
    template <typename Handle>
    void m_Once(Handle&& handle)
    {
        if (delivered.exchange(true))
            return;
        if (std::shared_ptr<ApiRequests> layer = requests.lock())
            handle(*layer);
    }
    void m_Deliver(int32_t status, const std::string& reply, const std::string& error)
    {
        m_Once([&](ApiRequests& layer) {
            if (textReply)
                layer.m_HandleTextResponse(requestId, status, reply, error);
            else
                layer.m_HandleJsonResponse(requestId, status, reply, error);
        });
    }
    // A JSON reply of 200, parsed here once: the handler takes the value.
    void m_DeliverJson(nlohmann::json reply)
    {
        m_Once([&](ApiRequests& layer) { layer.m_HandleJsonValue(requestId, std::move(reply)); });
    }
    void m_DeliverTooLarge(std::size_t limit)
    {
        m_Once([&](ApiRequests& layer) {
            layer.m_HandleReplyTooLarge(requestId, "Reply larger than " + std::to_string(limit) + " bytes");
        });
    }
};

void WriteLine(const std::string& text)
{
    const std::string line = MaskSecretsInText(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

http_client_config MakeConfig(int32_t timeoutMs, const std::string& caFile)
{
    http_client_config config;
    config.set_timeout(std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 1));
    config.set_validate_certificates(true);
    if (!caFile.empty()) {
        // Trusted beside the system's certificates; a file that cannot be
        // read adds nothing, so the check fails as without it.
        config.set_ssl_context_callback([caFile](boost::asio::ssl::context& context) {
            boost::system::error_code ignored;
            context.load_verify_file(caFile, ignored);
        });
    }
    return config;
}

// The clients of one editor: one for each origin, time limit and trusted
// file, made on a worker the first time one is needed and kept, so a request
// costs the calling thread neither a client nor its TLS set-up, and later
// requests to a host reuse its connections.
class ClientPool {
public:
    std::shared_ptr<http_client> m_Get(const web::uri& origin, int32_t timeoutMs, const std::string& caFile)
    {
        const std::string key = origin.to_string() + "\n" + std::to_string(timeoutMs) + "\n" + caFile;
        std::lock_guard<std::mutex> lock(m_mutex);
        std::shared_ptr<http_client>& client = m_clients[key];
        if (!client)
            client = std::make_shared<http_client>(origin, MakeConfig(timeoutMs, caFile));
        return client;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<http_client>> m_clients;
};

std::string ToLower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

// Reads the whole body, at most limit bytes: false (the connection dropped)
// when the reply is longer. A transfer failure throws.
bool ReadBody(http_response& response, std::size_t limit, Exchange& exchange, const std::function<void(const char*, std::size_t)>& sink)
{
    const auto declared = response.headers().content_length();
    if (declared > limit) {
        exchange.cancel.cancel();
        return false;
    }
    auto buffer = response.body().streambuf();
    std::vector<uint8_t> chunk(kChunkBytes);
    std::size_t total = 0;
    for (;;) {
        const std::size_t got = buffer.getn(chunk.data(), chunk.size()).get();
        if (got == 0)
            return true;
        total += got;
        if (total > limit) {
            exchange.cancel.cancel();
            return false;
        }
        sink(reinterpret_cast<const char*>(chunk.data()), got);
    }
}

// The end of every chain: an exchange that failed without a handled reply.
void FinishChain(const std::shared_ptr<Exchange>& exchange, pplx::task<void> previous)
{
    try {
        previous.get();
    } catch (const web::http::http_exception& e) {
        WriteLine(e.what());
        exchange->m_Deliver(SubstituteStatusForError(e.error_code().value(), e.what()), "", MaskSecretsInText(e.what()));
    } catch (const std::exception& e) {
        exchange->m_Deliver(303, "", MaskSecretsInText(e.what()));
    } catch (...) {
        exchange->m_Deliver(303, "", "Unknown failure");
    }
    // A chain that ended without an outcome still ends its request.
    exchange->m_Deliver(303, "", "No reply");
}

http_request MakeRequest(const web::http::method& method, const ApiHeaders& headers)
{
    http_request request(method);
    for (const auto& [name, value] : headers)
        request.headers().add(name, value);
    // Every request on a connection of its own: the library sends a request
    // again when a connection it kept is closed without an answer, and a
    // request (a post above all) must go once.
    request.headers().add(web::http::header_names::connection, "close");
    return request;
}

std::shared_ptr<ClientPool> PoolOf(ApiClient& client)
{
    if (!client.m_transportState)
        client.m_transportState = std::make_shared<ClientPool>();
    return std::static_pointer_cast<ClientPool>(client.m_transportState);
}

// Starts an exchange: everything from taking the client of the uri's origin
// to reading the reply runs on the library's workers. What fails on the way
// (an address the library cannot read included) ends the request as well.
void Send(ApiClient& client, const std::shared_ptr<Exchange>& exchange, const std::string& uri, int32_t timeoutMs,
          http_request request, std::function<void(http_response)> onReply)
{
    std::shared_ptr<ClientPool> pool = PoolOf(client);
    pplx::create_task([pool, exchange, uri, timeoutMs, caFile = client.m_GetServiceCaFile(), request] {
        const web::uri address(uri);
        exchange->client = pool->m_Get(address.authority(), timeoutMs, caFile);
        http_request sent = request;
        sent.set_request_uri(address.resource());
        return exchange->client->request(sent, exchange->cancel.get_token());
    })
        .then(std::move(onReply))
        .then([exchange](pplx::task<void> previous) { FinishChain(exchange, std::move(previous)); });
}

std::shared_ptr<Exchange> MakeExchange(std::weak_ptr<ApiRequests> requests, uint32_t requestId, bool textReply)
{
    auto exchange = std::make_shared<Exchange>();
    exchange->requests = std::move(requests);
    exchange->requestId = requestId;
    exchange->textReply = textReply;
    return exchange;
}

// The file a download writes: made new (an entry of that name, a link
// included, is removed first and never written through), owner and group as
// the umask says; removed again unless kept, so a failed or cut download
// leaves nothing under the name.
class DownloadFile {
public:
    explicit DownloadFile(std::string path) : m_path(std::move(path)) { }
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;
    ~DownloadFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_made && !m_kept)
            ::unlink(m_path.c_str());
    }

    bool m_Open()
    {
        struct stat existing { };
        if (::lstat(m_path.c_str(), &existing) == 0 && !S_ISDIR(existing.st_mode))
            ::unlink(m_path.c_str());
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        m_made = m_fd >= 0;
        return m_made;
    }
    bool m_Write(const char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t written = ::write(m_fd, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            data += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }
    bool m_Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }
    void m_Keep() { m_kept = true; }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_made = false;
    bool m_kept = false;
};

} // namespace

namespace {

// A 200 reply that should be JSON: parsed once, the body given up before the
// handler takes the value.
void DeliverJsonReply(Exchange& exchange, http_response& response, std::string body)
{
    nlohmann::json reply;
    std::string error;
    const bool extracted = ExtractJsonReply(response.headers().content_type(), body, reply, error);
    std::string().swap(body);
    if (extracted)
        exchange.m_DeliverJson(std::move(reply));
    else
        exchange.m_Deliver(200, "", error);
}

} // namespace

int32_t SubstituteStatusForError(int errorValue, std::string_view message)
{
    if (message.rfind("Error resolving address", 0) == 0)
        return 404;
    // The library reports a refused connection as an unreachable host.
    if (errorValue == EHOSTUNREACH || errorValue == ECONNREFUSED || errorValue == ENETUNREACH)
        return 503;
    return 303;
}

bool ExtractJsonReply(std::string_view contentType, std::string_view body, nlohmann::json& value, std::string& error)
{
    std::string type = ToLower(contentType.substr(0, contentType.find(';')));
    while (!type.empty() && (type.back() == ' ' || type.back() == '\t'))
        type.pop_back();
    while (!type.empty() && (type.front() == ' ' || type.front() == '\t'))
        type.erase(type.begin());
    if (body.empty() && (type.empty() || type.find("json") != std::string::npos)) {
        value = nullptr;
        return true;
    }
    static const char* const jsonTypes[] = {"application/json",       "application/x-json",     "text/json",
                                            "text/x-json",            "text/javascript",        "text/x-javascript",
                                            "application/javascript", "application/x-javascript"};
    bool json = false;
    for (const char* known : jsonTypes)
        json = json || type == known;
    if (!json) {
        error = "Incorrect Content-Type: must be textual to extract_string, JSON to extract_json.";
        return false;
    }
    return ParseJsonText(body, value, error);
}

bool MakePostErrorText(std::string_view body, const std::vector<PostHeaderLine>& headers, std::string_view postText,
                       std::string& message)
{
    message = std::string(body);
    if (!body.empty() && body.front() == '{') {
        nlohmann::json value;
        std::string error;
        if (!ParseJsonText(body, value, error) || !value.is_object()) {
            message = error.empty() ? "Reply is not a JSON object" : error;
            return false;
        }
        auto found = value.find("Message");
        if (found != value.end()) {
            if (!found->is_string()) {
                message = "\"Message\" is not a text";
                return false;
            }
            message = found->get<std::string>();
        }
    }
    message = MaskSecretsInText(message);
    message += "\r\n\r\nHeaders: ";
    for (const PostHeaderLine& header : headers) {
        const std::string value = ToLower(header.name) == "authorization" ? MaskAuthorizationValue(header.value)
                                                                          : MaskSecretsInText(header.value);
        message += "\r\n{ '" + header.name + "': '" + value + "' }";
    }
    message += "\r\n\r\nBody: " + MaskSecretsInText(postText);
    return true;
}

ApiRequestsAsyncCpprest::ApiRequestsAsyncCpprest(CurrentCycle& cycle, ApiClient& client)
    : ApiRequestsAsync(cycle, client)
{
    // The TLS library is set up before the first request starts the HTTP
    // library's worker threads. Its clean-up at exit then comes after those
    // workers have stopped and released what each kept for its TLS errors;
    // set up later (by the first TLS connection, on a worker), it would run
    // first and leave that state unreleased.
    static const bool tlsReady = OPENSSL_init_ssl(0, nullptr) == 1;
    (void)tlsReady;
}

ApiRequestsAsyncCpprest::~ApiRequestsAsyncCpprest() = default;

std::unique_ptr<ApiRequestsAsync> ApiRequestsAsyncCpprest::m_Make(CurrentCycle& cycle, ApiClient& client)
{
    return std::make_unique<ApiRequestsAsyncCpprest>(cycle, client);
}

void ApiRequestsAsyncCpprest::PlatformGetJsonFromApiAsync(const std::string& uri, const ApiHeaders& headers,
                                                          uint32_t requestId, int32_t timeoutMs)
{
    m_Get(uri, headers, requestId, timeoutMs, false);
}

void ApiRequestsAsyncCpprest::PlatformGetTextFromApiAsync(const std::string& uri, const ApiHeaders& headers,
                                                          uint32_t requestId, int32_t timeoutMs)
{
    m_Get(uri, headers, requestId, timeoutMs, true);
}

void ApiRequestsAsyncCpprest::m_Get(const std::string& uri, const ApiHeaders& headers, uint32_t requestId,
                                    int32_t timeoutMs, bool text)
{
    auto exchange = MakeExchange(m_GetRequestsWeak(), requestId, text);
    Send(m_GetClient(), exchange, uri, timeoutMs, MakeRequest(web::http::methods::GET, headers),
         [exchange, text](http_response response) {
             const int32_t status = response.status_code();
             if (status != 200) {
                 exchange->m_Deliver(status, "", "");
                 return;
             }
             std::string body;
             if (!ReadBody(response, kMaxGetReplyBytes, *exchange,
                           [&body](const char* data, std::size_t size) { body.append(data, size); })) {
                 exchange->m_DeliverTooLarge(kMaxGetReplyBytes);
                 return;
             }
             if (text)
                 exchange->m_Deliver(200, body, "");
             else
                 DeliverJsonReply(*exchange, response, std::move(body));
         });
}

void ApiRequestsAsyncCpprest::PlatformPostToApiAsync(const std::string& uri, const std::string& postText,
                                                     const ApiHeaders& headers, uint32_t requestId, int32_t timeoutMs)
{
    auto exchange = MakeExchange(m_GetRequestsWeak(), requestId, false);
    http_request request = MakeRequest(web::http::methods::POST, headers);
    // As bytes: the library's text body reads its string through a stream
    // buffer of another type. The type is JSON all the same.
    request.set_body(std::vector<unsigned char>(postText.begin(), postText.end()));
    request.headers().set_content_type("application/json");
    std::vector<PostHeaderLine> headerLines;
    for (const auto& [name, value] : request.headers())
        headerLines.push_back({name, value});
    Send(m_GetClient(), exchange, uri, timeoutMs, request, [exchange, headerLines, postText](http_response response) {
        const int32_t status = response.status_code();
        std::string body;
        if (!ReadBody(response, kMaxPostReplyBytes, *exchange,
                      [&body](const char* data, std::size_t size) { body.append(data, size); })) {
            exchange->m_DeliverTooLarge(kMaxPostReplyBytes);
            return;
        }
        if (status == 200) {
            DeliverJsonReply(*exchange, response, std::move(body));
            return;
        }
        std::string message;
        if (MakePostErrorText(body, headerLines, postText, message))
            exchange->m_Deliver(status, "", message);
        else
            exchange->m_Deliver(303, "", message);
    });
}

void ApiRequestsAsyncCpprest::PlatformDownloadFileFromApiAsync(const std::string& uri, const std::string& fileName,
                                                               const ApiHeaders& headers, uint32_t requestId,
                                                               int32_t timeoutMs)
{
    auto exchange = MakeExchange(m_GetRequestsWeak(), requestId, false);
    // As the other requests: the reply is read and the file written on the
    // library's worker, never on the calling (UI) thread.
    Send(m_GetClient(), exchange, uri, timeoutMs, MakeRequest(web::http::methods::GET, headers),
         [exchange, fileName](http_response response) {
             const int32_t status = response.status_code();
             if (status != 200) {
                 exchange->m_Deliver(status, "", "The download failed with status " + std::to_string(status));
                 return;
             }
             DownloadFile file(fileName);
             if (!file.m_Open()) {
                 WriteLine("Task error in finalContinuation: cannot open the file to download into");
                 exchange->m_Deliver(303, "", "The file to download into cannot be made");
                 return;
             }
             bool writeFailed = false;
             const bool whole = ReadBody(response, CCommonFile::s_imageFileBytes, *exchange,
                                         [&](const char* data, std::size_t size) {
                                             writeFailed = writeFailed || !file.m_Write(data, size);
                                         });
             if (!whole) {
                 exchange->m_DeliverTooLarge(CCommonFile::s_imageFileBytes);
                 return;
             }
             if (writeFailed || !file.m_Close()) {
                 WriteLine("Task error in finalContinuation: the file could not be written");
                 exchange->m_Deliver(303, "", "The downloaded file could not be written");
                 return;
             }
             file.m_Keep();
             nlohmann::json reply = nlohmann::json::object();
             reply["filename"] = fileName;
             exchange->m_DeliverJson(std::move(reply));
         });
}

} // namespace Tarvex::editor::api
