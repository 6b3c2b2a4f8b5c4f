/*
 * Keeps the records of the requests in flight and the queue of those that wait, and turns an
 * outcome into actions for the editor. A request enters through m_RegisterOrWait, which records it
 * for the caller to start or puts it in the queue; m_TakeWaitingRequest later moves the oldest one
 * from the queue to the records. An outcome finds its record by id, fills the result action and
 * ends in m_FinishRequest, which drops the record and has the next request started. The free
 * functions write, check and encode the text that requests carry and build the masked support
 * report.
 */
#include "api/ApiRequests.h"

#include "api/ApiClient.h"
#include "api/SecretMasking.h"
#include "api/ServiceUri.h"
#include "api/TechnicalSupport.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"

#include <algorithm>
#include <cstdio>

namespace Tarvex::editor::api {

// Counting from 1 leaves 0 free as the value m_PostToApiAsync returns when it accepts no request.
std::atomic<uint32_t> s_nextRequestId{1};

namespace {

constexpr const char* kSource = "ApiRequests";

// Starts the oldest waiting request on the UI thread.
class StartWaitingRequest : public CAction {
public:
    bool RunAction(CurrentCycle& cycle) override
    {
        StartWaitingApiRequest(cycle);
        return true;
    }
};

} // namespace

std::pair<std::string, std::string> AuthorizationHeader(std::string_view token)
{
    return {"Authorization", "QIRT " + std::string(token)};
}

PendingApiRequest::~PendingApiRequest() = default;

// Copies what an outcome needs, since the request object is gone by then. The overrides start from
// this record and add their own fields, so a field added here reaches them too.
ApiRequestRecord PendingApiRequest::m_MakeRecord() const
{
    ApiRequestRecord record;
    record.m_uri = m_uri;
    record.m_resultAction = m_resultAction;
    record.m_checkFailed = m_checkFailed;
    record.m_accountId = m_accountId;
    record.m_planId = m_planId;
    return record;
}

ApiRequestRecord PendingBinaryRequest::m_MakeRecord() const
{
    ApiRequestRecord record = PendingApiRequest::m_MakeRecord();
    record.m_fileName = m_fileName;
    // m_RegisterOrWait reads this flag to tell whether nothing but downloads is in flight.
    record.m_download = true;
    return record;
}

ApiRequestRecord PendingPostRequest::m_MakeRecord() const
{
    ApiRequestRecord record = PendingApiRequest::m_MakeRecord();
    // Kept so that a support report on this request can quote the body.
    record.m_postText = m_postText;
    return record;
}

std::string SerialisePostBody(const nlohmann::json& body)
{
    // With the replace handler a string that is not valid UTF-8 gets replacement characters; the
    // default handler would throw out of the request call. The indent of -1 gives one line without
    // added spaces.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool ParseJsonText(std::string_view text, nlohmann::json& value, std::string& error)
{
    // The parser recurses once per level: a reply of nothing but brackets
    // must not exhaust the stack.
    constexpr int kMaxDepth = 256;
    // Counts open brackets: "[[1]]" reaches 2. A stray closing bracket can take the count below
    // zero, but the parser stops with an error at that same bracket, so no deep nesting after it
    // is ever parsed.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        // Brackets inside a string are text and must not count. A backslash hides the character
        // after it, so the quote in \" does not end the string and a "[" behind it is still
        // skipped.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) {
                error = "JSON nested deeper than 256 levels";
                value = nullptr;
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    // Empty text throws here as well and so returns false. On failure value is null, never a
    // partly read document.
    try {
        value = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        value = nullptr;
        return false;
    }
}

// uri and body are written only after the last check has passed, so on false the caller's
// variables are unchanged.
bool ReadStoredPost(std::string_view bytes, std::string_view serviceOrigin, std::string& uri, nlohmann::json& body)
{
    nlohmann::json stored;
    std::string error;
    // An empty origin is refused first, as it would otherwise match a stored uri for which
    // ServiceOrigin gives an empty text.
    if (serviceOrigin.empty() || !ParseJsonText(bytes, stored, error) || !stored.is_object())
        return false;
    auto storedUri = stored.find("uri");
    auto storedBody = stored.find("postData");
    if (storedUri == stored.end() || !storedUri->is_string() || storedBody == stored.end())
        return false;
    // Compares origins and not whole addresses, so the path may be any on the same service.
    if (ServiceOrigin(storedUri->get<std::string>()) != serviceOrigin)
        return false;
    uri = storedUri->get<std::string>();
    body = std::move(*storedBody);
    return true;
}

std::string UrlEncode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        // char may be signed: without the cast a byte such as 0xC3 would be negative and index
        // outside kHex. As it is, 0xC3 gives "%C3" and a space "%20".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
                                || (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_'
                                || byte == '~';
        if (unreserved) {
            result += c;
        } else {
            result += '%';
            result += kHex[byte >> 4];
            result += kHex[byte & 0x0F];
        }
    }
    return result;
}

ApiRequests::ApiRequests(ActionQueueHandle queue) : m_queue(std::move(queue)) { }

ApiRequests::~ApiRequests() = default;

// Takes the request out of the caller's pointer only when it returns false; on true the caller
// still owns it and must start it. Checking and registering happen under one lock, so two calls
// cannot both find the records empty.
bool ApiRequests::m_RegisterOrWait(std::unique_ptr<PendingApiRequest>& request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Behind requests that wait too, so results keep the order of the calls;
    // one that may pass downloads goes ahead of them when downloads are all
    // that is in flight.
    const bool downloadsOnly
        = !m_requests.empty()
          && std::all_of(m_requests.begin(), m_requests.end(), [](const auto& entry) { return entry.second.m_download; });
    // With download 5 in flight and 6 waiting, a kPastDownloads request 7 is registered at once.
    // Had 5 just finished and 6 not yet started, the map would be empty and 7 would queue behind
    // 6.
    const bool passes = request->m_turn == RequestTurn::kPastDownloads && downloadsOnly;
    if (!passes && (!m_requests.empty() || !m_pending.empty())) {
        m_pending.push_back(std::move(request));
        return false;
    }
    m_requests[request->m_requestId] = request->m_MakeRecord();
    return true;
}

// Neither looks at the waiting requests nor checks for an earlier record: one with the same id is
// replaced.
void ApiRequests::m_RegisterRequest(uint32_t requestId, ApiRequestRecord record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests[requestId] = std::move(record);
}

std::unique_ptr<PendingApiRequest> ApiRequests::m_TakeWaitingRequest()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The start action can arrive while another request is still out. With 5 and 7 in flight and 6
    // waiting, the end of 7 queues a start that finds 5 and gets null; the end of 5 queues
    // another, which takes 6.
    if (!m_requests.empty() || m_pending.empty())
        return {};
    std::unique_ptr<PendingApiRequest> request = std::move(m_pending.front());
    m_pending.pop_front();
    // Registered under the same lock that took it from the queue, so a new call cannot see both
    // empty and start ahead of it.
    m_requests[request->m_requestId] = request->m_MakeRecord();
    return request;
}

// The ids come in ascending order, the order of the map, while m_GetWaitingIds gives the order of
// waiting.
std::vector<uint32_t> ApiRequests::m_GetRequestIds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<uint32_t> ids;
    for (const auto& entry : m_requests)
        ids.push_back(entry.first);
    return ids;
}

std::vector<uint32_t> ApiRequests::m_GetWaitingIds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<uint32_t> ids;
    for (const auto& request : m_pending)
        ids.push_back(request->m_requestId);
    return ids;
}

ApiRequestRecord ApiRequests::m_GetRecord(uint32_t requestId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_requests.find(requestId);
    return it == m_requests.end() ? ApiRequestRecord() : it->second;
}

void ApiRequests::m_HandleJsonResponse(uint32_t requestId, int32_t status, const std::string& replyText,
                                       const std::string& errorMessage)
{
    m_Handle(requestId, status, replyText, errorMessage, false);
}

void ApiRequests::m_HandleTextResponse(uint32_t requestId, int32_t status, const std::string& replyText,
                                       const std::string& errorMessage)
{
    m_Handle(requestId, status, replyText, errorMessage, true);
}

void ApiRequests::m_HandleJsonValue(uint32_t requestId, nlohmann::json reply)
{
    // The pointer refers to the parameter, which outlives the call, so m_Handle can move the value
    // out. It also keeps the empty reply text from being taken for a missing reply.
    m_Handle(requestId, 200, "", "", false, &reply);
}

// Bypasses m_Handle but keeps its order: find the record, fill the result, queue it, finish. A
// request without a result action is finished with no report.
void ApiRequests::m_HandleReplyTooLarge(uint32_t requestId, const std::string& errorMessage)
{
    ApiRequestRecord record;
    if (!m_FindRecord(requestId, record))
        return;
    if (const std::shared_ptr<ApiCallAction>& result = record.m_resultAction) {
        result->m_statusCode = 303;
        result->m_uri = record.m_uri;
        result->m_errorText = "303";
        m_ReportServerIssue(record, "Reply too large", "", errorMessage);
        m_queue.m_QueueActionWithSource(result, kSource);
    }
    m_FinishRequest(requestId);
}

// Hands out a copy, so the caller works on without the lock and a later erase does not touch what
// it holds.
bool ApiRequests::m_FindRecord(uint32_t requestId, ApiRequestRecord& record) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_requests.find(requestId);
    if (it == m_requests.end())
        return false;
    record = it->second;
    return true;
}

void ApiRequests::m_ReportServerIssue(const ApiRequestRecord& record, const std::string& label,
                                      const std::string& replyText, const std::string& message) const
{
    ReportServerIssue(m_queue, label, record.m_uri, replyText, message, record.m_postText, record.m_accountId,
                      record.m_planId);
    m_queue.m_QueueActionWithSource(std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(ServerIssueAlertText(), 0),
                                    kSource);
}

// Fills the result according to status and reply, queues it unless a refused reply forbids that,
// and finishes the request in every case where a record was found.
void ApiRequests::m_Handle(uint32_t requestId, int32_t status, const std::string& replyText,
                           const std::string& errorMessage, bool textReply, nlohmann::json* parsed)
{
    ApiRequestRecord record;
    if (!m_FindRecord(requestId, record))
        return; // answered already, or never made: nothing to deliver
    const std::shared_ptr<ApiCallAction>& result = record.m_resultAction;
    // A request made without a result action has its outcome dropped unread: no report, no alert,
    // just the finish.
    if (result) {
        result->m_statusCode = status;
        result->m_uri = record.m_uri;
        bool deliver = true;
        // Reported to support, and the result is still queued with 401 as its status.
        if (status == 401) {
            m_ReportServerIssue(record, "Unauthorized", replyText, errorMessage);
        } else if (status == 400 && (textReply || errorMessage.empty())) {
            m_ReportServerIssue(record, "Bad Request", replyText, errorMessage);
        } else if (status == 400) {
            result->m_errorText = errorMessage;
        } else if (status != 200) {
            result->m_errorText = std::to_string(status);
        } else if (textReply) {
            result->m_textReply = replyText;
        } else if (!parsed && replyText.empty()) {
            result->m_errorText = errorMessage;
        } else {
            std::string parseError;
            bool read = true;
            if (parsed)
                result->m_jsonReply = std::move(*parsed);
            else
                read = ParseJsonText(replyText, result->m_jsonReply, parseError);
            if (!read) {
                result->m_errorText = parseError;
            } else {
                // Cleared because the code below sets it only on failure; text left in the action
                // would make a good reply look failed.
                result->m_errorText.clear();
                const nlohmann::json& reply = result->m_jsonReply;
                // An array or a plain value has no "strFailed" and passes as a good reply.
                auto failed = reply.is_object() ? reply.find("strFailed") : reply.end();
                if (reply.is_object() && failed != reply.end()) {
                    // A wrong type is an error whatever m_checkFailed says, and is not reported:
                    // "strFailed": null gives a text ending in "but is null".
                    if (!failed->is_string()) {
                        result->m_errorText = "[json.exception.type_error.302] type must be string, but is "
                                              + std::string(failed->type_name());
                    } else if (!failed->get<std::string>().empty() && record.m_checkFailed != kCheckNone) {
                        // The report quotes the reply as it came, compact.
                        m_ReportServerIssue(record, "General failure", parsed ? SerialisePostBody(reply) : replyText,
                                            failed->get<std::string>());
                        if (record.m_checkFailed == kCheckServerIssue)
                            deliver = false;
                        else
                            result->m_errorText = failed->get<std::string>();
                    }
                }
            }
        }
        // Queued after the fields are filled, because the UI thread may run the action as soon as
        // it is in the queue.
        if (deliver)
            m_queue.m_QueueActionWithSource(result, kSource);
    }
    // Comes last so that the result is queued ahead of the action that starts the next request.
    m_FinishRequest(requestId);
}

void ApiRequests::m_FinishRequest(uint32_t requestId)
{
    bool waiting = false;
    {
        // The erase and the look at m_pending share one lock; the actions are queued after it is
        // released. An id without a record erases nothing.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.erase(requestId);
        waiting = !m_pending.empty();
    }
    m_queue.m_QueueActionWithSource(std::make_shared<CQVRBaseApp_Edit::InvalidateAction>(), kSource);
    if (waiting)
        m_queue.m_QueueActionWithSource(std::make_shared<StartWaitingRequest>(), kSource);
}

std::string ServerIssueAlertText()
{
    return "We encountered a server issue.\r\n\r\nOur technical support team has been notified,\r\nplease bear with us.";
}

void ReportServerIssue(const ActionQueueHandle& queue, const std::string& label, const std::string& uri,
                       const std::string& replyText, const std::string& errorMessage, const std::string& postText,
                       int32_t accountId, int32_t planId)
{
    // Stays empty for a request without a body. A body that parses is masked as JSON and indented
    // by two; one that does not is masked as plain text behind the parser's message.
    std::string postData;
    if (!postText.empty()) {
        try {
            nlohmann::json document = nlohmann::json::parse(postText);
            MaskSecretsInJson(document);
            postData = document.dump(2);
        } catch (const std::exception& e) {
            postData = "Error parsing postData: " + std::string(e.what()) + ". Raw data: " + MaskSecretsInText(postText);
        }
    }
    nlohmann::json details = nlohmann::json::object();
    // The account id is shown unsigned, so -1 would appear as 4294967295, while the plan id keeps
    // its sign.
    details["accountId"] = static_cast<uint32_t>(accountId);
    details["planId"] = planId;
    details["postData"] = postData;
    const std::string explanation = "API replied with:\r\nstatus = " + label + "\r\nerrorMessage = '"
                                    + MaskSecretsInText(errorMessage) + "'\r\nresponse = '"
                                    + MaskSecretsInText(replyText) + "'";
    queue.m_QueueActionWithSource(std::make_shared<TechnicalSupport::SendIssueToTechnicalSupport>(
                                      "ApiRequests", MaskSecretsInUri(uri), "", explanation, std::move(details)),
                                  kSource);
}

} // namespace Tarvex::editor::api
