/*
 * Makes the editor's requests and keeps posts that could not be sent. The public calls fill a
 * pending request and pass it to m_Accept, which gives it an id and lets ApiRequests decide
 * whether m_Start sends it now or m_StartWaitingRequest does so later. Creating an image takes two
 * requests, the second made by the result action of the first. A post made offline in mode 2
 * without a result goes to a file, and m_RetryStoredApiCalls posts such files again, with the
 * client's m_retryFilesInFlight marking those not yet answered.
 */
#include "api/ApiRequestsAsync.h"

#include "api/ApiClient.h"
#include "api/SecretMasking.h"
#include "api/ServiceUri.h"
#include "core/ApiKeys.h"
#include "core/CCommonFile.h"
#include "core/DateTime.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "strings/Strings.h"
#include "ui/CUIGroupDialogs.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Tarvex::editor::api {

// Begins at 0 in each run; m_StorePost moves it past the number it was given.
std::atomic<uint32_t> s_apiCallFileCounter{0};

namespace {

// The result of a retry file's post: the file goes once the post was
// answered with 200.
class RetryFileResult : public ApiCallAction {
public:
    explicit RetryFileResult(std::string path) : m_path(std::move(path)) { }

    bool RunAction(CurrentCycle& cycle) override
    {
        // Unmarked whatever the outcome, so that after a failure the next m_RetryStoredApiCalls
        // can post the file again.
        if (ApiClient* client = FindApiClient(cycle.m_GetApp()))
            client->m_retryFilesInFlight.erase(m_path);
        // Only the status counts: a 200 with a filled "strFailed" removes the file too, while 503
        // leaves it.
        if (m_statusCode == 200)
            std::remove(m_path.c_str());
        return true;
    }

    std::string m_path;
};

// A render service's blob name: letters, digits, ".", "_" and "-", not
// starting with ".".
bool IsSafeBlobName(const std::string& name)
{
    if (name.empty() || name.front() == '.')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
               || c == '-';
    });
}

// Has an English text ready for when the editor has no strings.
void ShowDownloadFailed(CQVRBaseApp_Edit& editor)
{
    const Tarvex::editor::Strings* strings = editor.m_GetStrings();
    const std::string text = strings ? strings->m_DownloadFailedPleaseContactSupport()
                                     : std::string("Download failed. Please contact support.");
    editor.m_QueueActionWithSource(std::make_shared<ui::CUIGroupDialogs::ShowCentredMessageForTwoSeconds>(
                                       text.c_str(), std::make_shared<ui::CUIGroupDialogs::ClearCentredMessage>()),
                                   "ApiRequestsAsync::OnCreateImageResult");
}

} // namespace

ApiRequestsAsync::OnCreateImageResult::~OnCreateImageResult() = default;

bool ApiRequestsAsync::OnCreateImageResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // Runs the caller's result here and now, not through the queue, and prefers the error text of
    // the request over the given reason. The caller's result must not be null.
    const auto failCaller = [&](const std::string& why) {
        m_callerResult->m_errorText = m_errorText.empty() ? why : m_errorText;
        // The status is that of the creation, so a 200 reply without a usable name gives status
        // 200 with an error text. A caller has to look at m_errorText as well.
        m_callerResult->m_statusCode = m_statusCode;
        return m_callerResult->RunAction(cycle);
    };
    if (m_jsonReply.is_object()) {
        auto failed = m_jsonReply.find("strFailed");
        if (failed != m_jsonReply.end() && failed->is_string() && !failed->get<std::string>().empty())
            return m_callerTakesFailure && m_callerResult ? failCaller(failed->get<std::string>()) : true;
    }
    std::string blobName;
    // The name stays empty after an error or when "BlobName" is missing or not text;
    // IsSafeBlobName refuses an empty name, so these cases share the failure path below.
    if (m_errorText.empty() && m_jsonReply.is_object()) {
        auto blob = m_jsonReply.find("BlobName");
        if (blob != m_jsonReply.end() && blob->is_string())
            blobName = blob->get<std::string>();
    }
    ApiClient* client = FindApiClient(editor);
    // A failed creation, and a reply without a usable name, download nothing.
    if (!m_errorText.empty() || !IsSafeBlobName(blobName) || !client) {
        if (m_callerTakesFailure && m_callerResult)
            return failCaller("the image was not made");
        // Reached when the caller did not ask for failures: the user sees the message and the
        // caller's result does not run.
        ShowDownloadFailed(editor);
        return true;
    }
    // The key may hold any character and is encoded; the name has passed IsSafeBlobName and goes
    // in as it is.
    const std::string uri = client->m_GetRenderBaseUrl() + "/download-blob-with-name/"
                            + UrlEncode(GetAppApiKey(editor.m_GetConfiguration())) + "/" + blobName;
    // The download is a request of its own that takes its turn like others, and the caller's
    // result now belongs to it: it runs with the outcome of the download, not of the creation.
    client->m_GetRequestsAsync(cycle)->m_DownloadFileFromApiAsync(uri, m_fileName, m_callerResult);
    return true;
}

// Stores addresses only, so the cycle and the client must outlive this object.
ApiRequestsAsync::ApiRequestsAsync(CurrentCycle& cycle, ApiClient& client) : m_cycle(&cycle), m_client(&client) { }

ApiRequestsAsync::~ApiRequestsAsync() = default;

// A holder must lock the pointer before use and does not keep the ApiRequests alive.
std::weak_ptr<ApiRequests> ApiRequestsAsync::m_GetRequestsWeak() const { return m_client->m_GetApiRequests(); }

// The id, account and plan must be set before m_RegisterOrWait, which copies them into the record.
// A request that waits thus keeps the account it was made under, even if the editor changes
// account meanwhile.
uint32_t ApiRequestsAsync::m_Accept(std::unique_ptr<PendingApiRequest> request)
{
    CQVRBaseApp_Edit& editor = m_client->m_GetEditor();
    request->m_requestId = s_nextRequestId++;
    request->m_accountId = editor.m_state->m_accountId;
    request->m_planId = editor.m_state->m_currentPlanId;
    // Read beforehand, because m_RegisterOrWait may move the request away and leave the pointer
    // null.
    const uint32_t id = request->m_requestId;
    if (m_client->m_GetApiRequests()->m_RegisterOrWait(request))
        m_Start(*request);
    return id;
}

// The request must be registered already, as outcomes are matched by its id. Both callers destroy
// the object soon after this returns, so a transport that goes on working needs its own copies of
// the texts.
void ApiRequestsAsync::m_Start(const PendingApiRequest& request)
{
    const std::shared_ptr<ApiRequests>& requests = m_client->m_GetApiRequests();
    const auto* post = dynamic_cast<const PendingPostRequest*>(&request);
    // An address no request may go to fails at once, unsent.
    const int32_t refused = CheckServiceUri(request.m_uri);
    if (refused != 0) {
        std::string message;
        if (refused == 404) {
            m_client->m_LogMissingServiceAddress();
            message = "No service address for '" + MaskSecretsInUri(request.m_uri) + "'";
        } else {
            message = "Refused service address '" + MaskSecretsInUri(request.m_uri) + "'";
        }
        // Goes through the usual handler so that the record is removed and the next waiting
        // request gets started. For 404 the result reads "404" as its error text, not this
        // message.
        requests->m_HandleJsonResponse(request.m_requestId, refused, "", message);
        return;
    }
    const int32_t timeoutMs = m_client->m_GetTimeoutFor(request.m_uri, request.m_timeoutMs);
    if (post) {
        PlatformPostToApiAsync(request.m_uri, post->m_postText, request.m_headers, request.m_requestId, timeoutMs);
    } else if (const auto* download = dynamic_cast<const PendingBinaryRequest*>(&request)) {
        PlatformDownloadFileFromApiAsync(request.m_uri, download->m_fileName, request.m_headers, request.m_requestId,
                                         timeoutMs);
    } else {
        // Whatever is neither a post nor a download is sent as a GET, so a new kind of pending
        // request needs a branch before this one.
        PlatformGetJsonFromApiAsync(request.m_uri, request.m_headers, request.m_requestId, timeoutMs);
    }
}

void ApiRequestsAsync::m_StartWaitingRequest()
{
    std::unique_ptr<PendingApiRequest> request = m_client->m_GetApiRequests()->m_TakeWaitingRequest();
    // Null when another request is still in flight; its end queues a new attempt, so nothing is
    // lost by doing nothing.
    if (request)
        m_Start(*request);
}

uint32_t ApiRequestsAsync::m_GetJsonFromApiAsync(const std::string& uri, std::shared_ptr<ApiCallAction> result,
                                                 int32_t timeoutMs, ApiHeaders headers, RequestTurn turn)
{
    auto request = std::make_unique<PendingJsonRequest>();
    request->m_turn = turn;
    request->m_uri = uri;
    request->m_resultAction = std::move(result);
    // A reply with a filled "strFailed" is reported and does not reach the result.
    request->m_checkFailed = kCheckServerIssue;
    request->m_timeoutMs = timeoutMs;
    request->m_headers = std::move(headers);
    return m_Accept(std::move(request));
}

uint32_t ApiRequestsAsync::m_DownloadFileFromApiAsync(const std::string& uri, const std::string& fileName,
                                                      std::shared_ptr<ApiCallAction> result, ApiHeaders headers)
{
    auto request = std::make_unique<PendingBinaryRequest>();
    request->m_uri = uri;
    request->m_fileName = fileName;
    request->m_resultAction = std::move(result);
    request->m_checkFailed = kCheckServerIssue;
    // Fixed at 20 seconds. There is no turn parameter either: a download waits in order, though a
    // kPastDownloads request may overtake it.
    request->m_timeoutMs = 20000;
    request->m_headers = std::move(headers);
    return m_Accept(std::move(request));
}

uint32_t ApiRequestsAsync::m_PostToApiAsync(const std::string& uri, const nlohmann::json& body,
                                            std::shared_ptr<ApiCallAction> result, int32_t mode, int32_t timeoutMs,
                                            int32_t checkFailed, ApiHeaders headers, RequestTurn turn)
{
    CQVRBaseApp_Edit& editor = m_client->m_GetEditor();
    // Mode 2 alone looks at the offline state; a post in another mode is tried regardless.
    if (mode == 2 && editor.m_state->m_offline) {
        if (result) {
            // Nobody waits in vain: the result runs as a request that found
            // no connection.
            result->m_statusCode = 503;
            result->m_errorText = "503";
            result->m_uri = uri;
            // Queued and not run here, so the caller gets its return value before the result runs.
            // There is no record to finish, as no request was registered.
            editor.m_QueueActionWithSource(result, "ApiRequestsAsync::m_PostToApiAsync");
        } else {
            // Only a post without a result is stored; one with a result learns of the failure and
            // is left to its owner.
            m_StorePost(uri, body);
        }
        return 0;
    }
    auto request = std::make_unique<PendingPostRequest>();
    request->m_uri = uri;
    request->m_body = body;
    // Made once, so the text that is sent and the text quoted in a report are the same.
    request->m_postText = SerialisePostBody(body);
    request->m_resultAction = std::move(result);
    request->m_checkFailed = checkFailed;
    request->m_timeoutMs = timeoutMs;
    request->m_headers = std::move(headers);
    request->m_turn = turn;
    return m_Accept(std::move(request));
}

uint32_t ApiRequestsAsync::m_PostToApiAsyncChecked(const std::string& uri, const nlohmann::json& body,
                                                   std::shared_ptr<ApiCallAction> result, int32_t mode,
                                                   int32_t timeoutMs, ApiHeaders headers)
{
    return m_PostToApiAsync(uri, body, std::move(result), mode, timeoutMs, kCheckServerIssue, std::move(headers));
}

uint32_t ApiRequestsAsync::m_CreateImageAsync(const nlohmann::json& body, const std::string& fileName,
                                              std::shared_ptr<ApiCallAction> callerResult,
                                              bool callerTakesFailure)
{
    // The post carries this wrapper and not the caller's result, which would otherwise run before
    // there is a file. Mode 1 means the post is tried even offline, with 60 seconds to answer.
    auto result = std::make_shared<OnCreateImageResult>(fileName, std::move(callerResult));
    result->m_callerTakesFailure = callerTakesFailure;
    return m_PostToApiAsync(m_client->m_GetRenderBaseUrl() + "/create", body, result, 1, 60000, kCheckServerIssue);
}

// Empty without a data folder, and both callers then do nothing. Bodies are stored unmasked,
// unlike in reports, so the folder and its files must stay owner only.
std::string ApiRequestsAsync::m_GetApiCallsFolder(CQVRBaseApp_Edit& editor)
{
    if (editor.m_GetDataFolder().empty())
        return {};
    const std::string folder = CCommonFile::m_CombinePath(editor.m_GetDataFolder(), "apicalls");
    CCommonFile::m_CreateFolder(folder, CCommonFile::NewFileMode::ownerOnly);
    return folder;
}

void ApiRequestsAsync::m_StorePost(const std::string& uri, const nlohmann::json& body)
{
    CQVRBaseApp_Edit& editor = m_client->m_GetEditor();
    const std::string folder = m_GetApiCallsFolder(editor);
    if (folder.empty())
        return;
    // The keys must match those ReadStoredPost looks for. Only the body and uri are kept: a retry
    // has its own timeout and no extra headers.
    nlohmann::json stored = nlohmann::json::object();
    stored["postData"] = body;
    stored["uri"] = uri;
    // Each post gets a file of its own, written whole: the counter is only
    // where the search for a free name starts, since another copy of the
    // program, or an earlier run, may have stored a post in the same second.
    // A failed write loses the post; nothing is shown.
    const CCommonFile::NewFile written
        = CCommonFile::m_WriteNewFile(folder, FormatTimestamp(editor.m_GetTimeNow()), ".apicall",
                                      s_apiCallFileCounter.load(), true, SerialisePostBody(stored),
                                      CCommonFile::NewFileMode::ownerOnly);
    // If the counter is 3 and the file got number 5, the next search starts at 6. The comparison
    // keeps the counter from going back.
    if (written.error.empty() && written.number >= s_apiCallFileCounter.load())
        s_apiCallFileCounter = written.number + 1;
}

void ApiRequestsAsync::m_RetryStoredApiCalls()
{
    CQVRBaseApp_Edit& editor = m_client->m_GetEditor();
    const std::string folder = m_GetApiCallsFolder(editor);
    if (folder.empty())
        return;
    // Without a service address nothing can be posted, and no file can be
    // told to belong to the service: all stay as they are.
    const std::string service = ServiceOrigin(m_client->m_GetApiBaseUrl());
    if (service.empty())
        return;
    std::vector<std::string> names = CCommonFile::m_ListFilesOfType(folder, "apicall", "");
    // Sorted so that the posts are made in the order of the file names.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = CCommonFile::m_CombinePath(folder, name);
        // A file stays on disk until its post is answered, so a second call before that would post
        // it twice.
        if (m_client->m_retryFilesInFlight.count(path) != 0)
            continue;
        const CCommonFile::FileRead read = CCommonFile::m_ReadFile(path, CCommonFile::s_textFileBytes);
        if (read.status == CCommonFile::FileRead::Status::cannotOpen)
            continue; // gone meanwhile, or not ours to read: left alone
        std::string uri;
        nlohmann::json body;
        if (!read.m_Read() || !ReadStoredPost(read.bytes, service, uri, body)) {
            // Kept for a person to look at, never posted.
            std::rename(path.c_str(), (path + ".invalid").c_str());
            continue;
        }
        m_client->m_retryFilesInFlight.insert(path);
        // The check mode matters: with kCheckServerIssue a refused reply would not run
        // RetryFileResult, and the path would stay marked. Passing a result also means that,
        // offline, the post ends in 503 and is not stored a second time.
        m_PostToApiAsync(uri, body, std::make_shared<RetryFileResult>(path), 2, 5000, kCheckServerIssueAndResult);
    }
}

} // namespace Tarvex::editor::api
