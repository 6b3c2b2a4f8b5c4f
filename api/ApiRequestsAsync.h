#pragma once

// The request front end of one cycle: actions on the UI thread make requests
// through it and hand over a result action; the transport beneath it (the
// platform operations) carries out the exchange and ends every request with
// one call of a response handler of ApiRequests. It keeps no state: all of
// it lives in the editor's ApiRequests, so a request outlives the front end
// that started it.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "api/ApiCallAction.h"
#include "api/ApiRequests.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor {
class CurrentCycle;
}

namespace Tarvex::editor::api {

class ApiClient;

// Where this run starts looking for a free retry file name: one past the
// counter of the last retry file it wrote.
extern std::atomic<uint32_t> s_apiCallFileCounter;

class ApiRequestsAsync {
public:
    // The result action of a render service's creation post: downloads the
    // image it names into the file and hands that to the caller's result.
    class OnCreateImageResult : public ApiCallAction {
    public:
        OnCreateImageResult(std::string fileName, std::shared_ptr<ApiCallAction> callerResult)
            : m_fileName(std::move(fileName)), m_callerResult(std::move(callerResult))
        {
        }
        ~OnCreateImageResult() override;
        bool RunAction(CurrentCycle& cycle) override;

        std::string m_fileName;
        std::shared_ptr<ApiCallAction> m_callerResult;
        // A failed creation runs the caller's result with an error text (it
        // tells the user and tidies up) instead of the failure message.
        bool m_callerTakesFailure = false;
    };

    ApiRequestsAsync(CurrentCycle& cycle, ApiClient& client);
    virtual ~ApiRequestsAsync();

    ApiRequestsAsync(const ApiRequestsAsync&) = delete;
    ApiRequestsAsync& operator=(const ApiRequestsAsync&) = delete;

    // ---- front operations (UI thread); each returns the request's id -------
    // A GET whose reply is JSON.
    uint32_t m_GetJsonFromApiAsync(const std::string& uri, std::shared_ptr<ApiCallAction> result, int32_t timeoutMs,
                                   ApiHeaders headers = {}, RequestTurn turn = RequestTurn::kInOrder);
    // A GET whose body goes into the file; 20 s.
    uint32_t m_DownloadFileFromApiAsync(const std::string& uri, const std::string& fileName,
                                        std::shared_ptr<ApiCallAction> result, ApiHeaders headers = {});
    // A POST of a JSON document. Mode 2: while the editor works offline, a
    // post without a result action is kept as a retry file and one with a
    // result action gets a failed result (503); both return 0. checkFailed:
    // kCheckNone, kCheckServerIssue or kCheckServerIssueAndResult.
    uint32_t m_PostToApiAsync(const std::string& uri, const nlohmann::json& body, std::shared_ptr<ApiCallAction> result,
                              int32_t mode, int32_t timeoutMs, int32_t checkFailed, ApiHeaders headers = {},
                              RequestTurn turn = RequestTurn::kInOrder);
    uint32_t m_PostToApiAsyncChecked(const std::string& uri, const nlohmann::json& body,
                                     std::shared_ptr<ApiCallAction> result, int32_t mode, int32_t timeoutMs,
                                     ApiHeaders headers = {});

    // The render service's two steps: the creation post, then the download
    // of the image it names into fileName; the caller's result runs after the
    // download. Returns the creation post's id.
    uint32_t m_CreateImageAsync(const nlohmann::json& body, const std::string& fileName,
                                std::shared_ptr<ApiCallAction> callerResult, bool callerTakesFailure = false);

    // The retry folder ("apicalls" in the data folder, owner only), made when
    // missing; "" without a data folder.
    static std::string m_GetApiCallsFolder(CQVRBaseApp_Edit& editor);
    // Posts every retry file again, in name order. A file is deleted once its
    // post was answered with 200; one that cannot be read as a stored post
    // for the service is renamed with ".invalid" and never posted.
    void m_RetryStoredApiCalls();

    // Starts the oldest waiting request when nothing is in flight.
    void m_StartWaitingRequest();

    CurrentCycle& m_GetCycle() const { return *m_cycle; }
    ApiClient& m_GetClient() const { return *m_client; }

protected:
    // ---- platform operations: start the exchange and end it with one call of
    // the matching handler of the ApiRequests given (held weakly by
    // completions). None waits for the reply: each returns once the
    // exchange has started.
    virtual void PlatformGetJsonFromApiAsync(const std::string& uri, const ApiHeaders& headers, uint32_t requestId,
                                             int32_t timeoutMs)
        = 0;
    virtual void PlatformDownloadFileFromApiAsync(const std::string& uri, const std::string& fileName,
                                                  const ApiHeaders& headers, uint32_t requestId, int32_t timeoutMs)
        = 0;
    virtual void PlatformGetTextFromApiAsync(const std::string& uri, const ApiHeaders& headers, uint32_t requestId,
                                             int32_t timeoutMs)
        = 0;
    virtual void PlatformPostToApiAsync(const std::string& uri, const std::string& postText, const ApiHeaders& headers,
                                        uint32_t requestId, int32_t timeoutMs)
        = 0;

    std::weak_ptr<ApiRequests> m_GetRequestsWeak() const;

private:
    uint32_t m_Accept(std::unique_ptr<PendingApiRequest> request);
    void m_Start(const PendingApiRequest& request);
    void m_StorePost(const std::string& uri, const nlohmann::json& body);

    CurrentCycle* m_cycle;
    ApiClient* m_client;
};

} // namespace Tarvex::editor::api
