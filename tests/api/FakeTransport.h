#pragma once

// A transport that sends nothing: it records every request the layer starts,
// and the test answers them through the layer's handlers (from any thread).
// A download completes at once unless told to hang as a stuck host does.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "core/CCommonFile.h"

namespace tarvex_api_test {

struct FakeCall {
    std::string kind; // "json", "download", "text", "post"
    std::string uri;
    std::string postText;
    std::string fileName;
    Tarvex::editor::api::ApiHeaders headers;
    uint32_t id = 0;
    int32_t timeoutMs = 0;
};

struct FakeNetwork {
    std::mutex mutex;
    std::vector<FakeCall> calls;
    // What a download writes into its file (nothing when empty).
    std::string downloadBytes = "image bytes";
    // Downloads are never answered (the test may answer them).
    bool downloadsHang = false;

    std::vector<FakeCall> m_Calls()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
};

class FakeTransport : public Tarvex::editor::api::ApiRequestsAsync {
public:
    FakeTransport(Tarvex::editor::CurrentCycle& cycle, Tarvex::editor::api::ApiClient& client, FakeNetwork& network)
        : ApiRequestsAsync(cycle, client), m_network(network)
    {
    }

protected:
    void PlatformGetJsonFromApiAsync(const std::string& uri, const Tarvex::editor::api::ApiHeaders& headers,
                                     uint32_t requestId, int32_t timeoutMs) override
    {
        m_Record({"json", uri, "", "", headers, requestId, timeoutMs});
    }
    void PlatformDownloadFileFromApiAsync(const std::string& uri, const std::string& fileName,
                                          const Tarvex::editor::api::ApiHeaders& headers, uint32_t requestId,
                                          int32_t timeoutMs) override
    {
        m_Record({"download", uri, "", fileName, headers, requestId, timeoutMs});
        if (m_network.downloadsHang)
            return;
        if (!m_network.downloadBytes.empty())
            CCommonFile::m_AddToTextFile(fileName, m_network.downloadBytes, true);
        if (auto requests = m_GetRequestsWeak().lock())
            requests->m_HandleJsonResponse(requestId, 200, R"({"filename":")" + fileName + "\"}", "");
    }
    void PlatformGetTextFromApiAsync(const std::string& uri, const Tarvex::editor::api::ApiHeaders& headers,
                                     uint32_t requestId, int32_t timeoutMs) override
    {
        m_Record({"text", uri, "", "", headers, requestId, timeoutMs});
    }
    void PlatformPostToApiAsync(const std::string& uri, const std::string& postText,
                                const Tarvex::editor::api::ApiHeaders& headers, uint32_t requestId,
                                int32_t timeoutMs) override
    {
        m_Record({"post", uri, postText, "", headers, requestId, timeoutMs});
    }

private:
    void m_Record(FakeCall call)
    {
        std::lock_guard<std::mutex> lock(m_network.mutex);
        m_network.calls.push_back(std::move(call));
    }

    FakeNetwork& m_network;
};

} // namespace tarvex_api_test
