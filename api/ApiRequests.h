#pragma once

// The request layer's bookkeeping: the request in flight and the requests
// waiting behind it, and the handling of every outcome.
//
// Threads: requests are made on the UI thread; outcomes arrive on the
// transport's threads (or on the UI thread for a download or a request that
// fails before it is sent). One mutex guards the records; it is never held
// while a transport runs or an action is queued. A handler only fills the
// result action and appends to the editor's action queue (which wakes the UI
// thread); a waiting request is started by an action on the UI thread.

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/ApiCallAction.h"
#include "editor/ActionQueue.h"

namespace Tarvex::editor::api {

// Extra headers of a request, in order: (name, value).
using ApiHeaders = std::vector<std::pair<std::string, std::string>>;

// The header that carries an access token: "Authorization", "QIRT " + token.
std::pair<std::string, std::string> AuthorizationHeader(std::string_view token);

// Process-wide request ids: 1 at start-up, one more for every request
// accepted (started or waiting).
extern std::atomic<uint32_t> s_nextRequestId;

// What a refused reply ("strFailed" not empty in a 200 reply) does:
// 0 the result action reads it itself; 1 it is a server issue (alert and
// report) and the result action does not run; 2 a server issue that still
// runs the result action, with m_errorText set to the "strFailed" text.
enum : int32_t { kCheckNone = 0, kCheckServerIssue = 1, kCheckServerIssueAndResult = 2 };

// When a request may start: in the order of the calls, or also while nothing
// but downloads is in flight (the connectivity check and the log-in, which a
// render host answering late must not hold up).
enum class RequestTurn { kInOrder, kPastDownloads };

struct ApiRequestRecord {
    std::string m_uri;
    // The posted body as sent (compact JSON); empty for a GET or a download.
    std::string m_postText;
    // The local file of a download.
    std::string m_fileName;
    bool m_download = false;
    std::shared_ptr<ApiCallAction> m_resultAction;
    int32_t m_checkFailed = kCheckServerIssue;
    // The account and plan of a report on this request, taken when it was
    // made (a completion never reads the editor's state).
    int32_t m_accountId = 0;
    int32_t m_planId = 0;
};

// A request waiting for the one in flight to be answered.
class PendingApiRequest {
public:
    virtual ~PendingApiRequest();

    std::string m_uri;
    std::shared_ptr<ApiCallAction> m_resultAction;
    int32_t m_checkFailed = kCheckServerIssue;
    int32_t m_timeoutMs = 0;
    uint32_t m_requestId = 0;
    ApiHeaders m_headers;
    RequestTurn m_turn = RequestTurn::kInOrder;
    int32_t m_accountId = 0;
    int32_t m_planId = 0;

    // The record it is registered with when it starts.
    virtual ApiRequestRecord m_MakeRecord() const;
};

class PendingJsonRequest : public PendingApiRequest {
};

class PendingBinaryRequest : public PendingApiRequest {
public:
    ApiRequestRecord m_MakeRecord() const override;

    std::string m_fileName;
};

class PendingPostRequest : public PendingApiRequest {
public:
    ApiRequestRecord m_MakeRecord() const override;

    nlohmann::json m_body;
    // The body as sent: compact, invalid UTF-8 replaced.
    std::string m_postText;
};

// The compact text of a body as it is sent and stored.
std::string SerialisePostBody(const nlohmann::json& body);

// Parses a reply or file text as JSON. Nesting deeper than 256 levels is
// refused before parsing (the parser recurses). False with the reason.
bool ParseJsonText(std::string_view text, nlohmann::json& value, std::string& error);

// A retry file's content: the stored post's uri and body when the bytes are
// a JSON object with a text "uri" on the service (scheme, host and port as
// serviceOrigin, see ServiceOrigin) and a "postData"; false otherwise.
bool ReadStoredPost(std::string_view bytes, std::string_view serviceOrigin, std::string& uri, nlohmann::json& body);

// A query value for a uri: letters, digits and "-._~" as they are, every other
// byte as "%" and two upper-case hex digits.
std::string UrlEncode(std::string_view text);

class ApiRequests {
public:
    explicit ApiRequests(ActionQueueHandle queue);
    ~ApiRequests();

    ApiRequests(const ApiRequests&) = delete;
    ApiRequests& operator=(const ApiRequests&) = delete;

    // Registers the request when nothing is in flight or waiting, or when it
    // may pass downloads and only downloads are in flight (true: the caller
    // starts it now); otherwise it joins the waiting requests (false).
    bool m_RegisterOrWait(std::unique_ptr<PendingApiRequest>& request);
    // Stores the record of a request in flight under its id.
    void m_RegisterRequest(uint32_t requestId, ApiRequestRecord record);
    // The oldest waiting request, registered, when nothing is in flight;
    // null otherwise. UI thread.
    std::unique_ptr<PendingApiRequest> m_TakeWaitingRequest();

    // The outcome of a JSON request, a download or a post; of a text request.
    // Any thread.
    void m_HandleJsonResponse(uint32_t requestId, int32_t status, const std::string& replyText,
                              const std::string& errorMessage);
    void m_HandleTextResponse(uint32_t requestId, int32_t status, const std::string& replyText,
                              const std::string& errorMessage);
    // A JSON reply of 200 the transport has parsed already. Any thread.
    void m_HandleJsonValue(uint32_t requestId, nlohmann::json reply);
    // A reply longer than its request's bound: a server issue, and the
    // result runs as a request that failed (303). Any thread.
    void m_HandleReplyTooLarge(uint32_t requestId, const std::string& errorMessage);
    // Removes the record, queues the repaint and, when requests wait, the
    // action that starts the next one on the UI thread.
    void m_FinishRequest(uint32_t requestId);

    // The ids in flight and waiting (tests and traces).
    std::vector<uint32_t> m_GetRequestIds() const;
    std::vector<uint32_t> m_GetWaitingIds() const;
    // The record of a request in flight (an empty one when unknown).
    ApiRequestRecord m_GetRecord(uint32_t requestId) const;

    const ActionQueueHandle& m_GetQueue() const { return m_queue; }

private:
    // parsed: the reply's value when the transport parsed it (replyText is
    // then empty).
    void m_Handle(uint32_t requestId, int32_t status, const std::string& replyText, const std::string& errorMessage,
                  bool textReply, nlohmann::json* parsed = nullptr);
    // The record of a request in flight; false when it was answered already
    // or never made.
    bool m_FindRecord(uint32_t requestId, ApiRequestRecord& record) const;
    // The report and the alert of a server issue.
    void m_ReportServerIssue(const ApiRequestRecord& record, const std::string& label, const std::string& replyText,
                             const std::string& message) const;

    mutable std::mutex m_mutex;
    std::map<uint32_t, ApiRequestRecord> m_requests;
    std::deque<std::unique_ptr<PendingApiRequest>> m_pending;
    ActionQueueHandle m_queue;
};

// The server-issue alert's text.
std::string ServerIssueAlertText();

// Queues the support report of a failed request (secrets masked).
void ReportServerIssue(const ActionQueueHandle& queue, const std::string& label, const std::string& uri,
                       const std::string& replyText, const std::string& errorMessage, const std::string& postText,
                       int32_t accountId, int32_t planId);

} // namespace Tarvex::editor::api
