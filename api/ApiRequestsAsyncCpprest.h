#pragma once

// The transport of the program: the four platform operations over
// cpprestsdk's HTTP client. Each host gets one client, made on the library's
// workers and kept for the editor's later requests. Only
// "https://" addresses with the certificate and host name checked (the
// system's certificates and, when configured, "ServiceCaFile"), or plain
// "http://" to a loopback IP address; a reply is read no further than a
// bound for its kind. Completions run on the library's threads and reach the editor only
// through its ApiRequests, held weakly. The library's headers stay in the
// source file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/ApiRequestsAsync.h"

namespace Tarvex::editor::api {

class ApiRequestsAsyncCpprest : public ApiRequestsAsync {
public:
    ApiRequestsAsyncCpprest(CurrentCycle& cycle, ApiClient& client);
    ~ApiRequestsAsyncCpprest() override;

    // The transport maker InstallApiClient takes.
    static std::unique_ptr<ApiRequestsAsync> m_Make(CurrentCycle& cycle, ApiClient& client);

protected:
    void PlatformGetJsonFromApiAsync(const std::string& uri, const ApiHeaders& headers, uint32_t requestId,
                                     int32_t timeoutMs) override;
    void PlatformDownloadFileFromApiAsync(const std::string& uri, const std::string& fileName,
                                          const ApiHeaders& headers, uint32_t requestId, int32_t timeoutMs) override;
    void PlatformGetTextFromApiAsync(const std::string& uri, const ApiHeaders& headers, uint32_t requestId,
                                     int32_t timeoutMs) override;
    void PlatformPostToApiAsync(const std::string& uri, const std::string& postText, const ApiHeaders& headers,
                                uint32_t requestId, int32_t timeoutMs) override;

private:
    void m_Get(const std::string& uri, const ApiHeaders& headers, uint32_t requestId, int32_t timeoutMs, bool text);
};

// The largest reply read for a GET and for a post (a post's reply may carry a
// whole plan: as much as a plan file the program reads); a download takes an
// image file's bound. A longer reply is a server issue and the request fails
// as 303.
constexpr std::size_t kMaxGetReplyBytes = std::size_t(16) * 1024 * 1024;
constexpr std::size_t kMaxPostReplyBytes = std::size_t(64) * 1024 * 1024;

// The substitute status of an exchange that got no reply, from the library's
// error value and text: a name that could not be resolved 404, a connection
// that could not be made 503, anything else 303.
int32_t SubstituteStatusForError(int errorValue, std::string_view message);

// The value a JSON reply hands on: the body parsed, or null for an empty body;
// false with the reason when the Content-Type is not JSON or the body does not
// parse.
bool ExtractJsonReply(std::string_view contentType, std::string_view body, nlohmann::json& value, std::string& error);

// The failure text of a post answered with another status than 200: the
// server's "Message" (or the whole body), the request's headers and the
// posted text, secrets masked. False when the body starts with "{" but is
// not a JSON object with a text "Message" (the request then fails as 303).
struct PostHeaderLine {
    std::string name;
    std::string value;
};
bool MakePostErrorText(std::string_view body, const std::vector<PostHeaderLine>& headers, std::string_view postText,
                       std::string& message);

} // namespace Tarvex::editor::api
