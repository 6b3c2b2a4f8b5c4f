// Arbitrary bytes as the replies of the cloud service and as retry files:
// a reply goes through the JSON and text handlers of the request layer (on a
// queue of its own), the transport's JSON extraction and a failed post's
// text; a retry file through its reader. Every request gets exactly its
// result (or none, for a refusal under the check) and its repaint; a stored
// post that is taken names the service.

#include "api/ApiRequests.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "api/ServiceUri.h"
#include "editor/CQVRBaseApp_Edit.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

int Count(Tarvex::editor::ActionQueue& queue)
{
    int count = 0;
    std::shared_ptr<CAction> action;
    while (queue.m_TryPopFront(action))
        ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tarvex::editor;
    using namespace Tarvex::editor::api;
    const std::string text(reinterpret_cast<const char*>(data), size);

    auto queue = std::make_shared<ActionQueue>([] {});
    ApiRequests requests{ActionQueueHandle(queue)};
    for (int32_t check : {kCheckNone, kCheckServerIssue, kCheckServerIssueAndResult}) {
        for (bool textReply : {false, true}) {
            ApiRequestRecord record;
            record.m_uri = "https://api.test/x";
            record.m_resultAction = std::make_shared<ApiCallAction>();
            record.m_checkFailed = check;
            record.m_postText = text;
            requests.m_RegisterRequest(1, record);
            if (textReply)
                requests.m_HandleTextResponse(1, 200, text, "");
            else
                requests.m_HandleJsonResponse(1, 200, text, "");
            // The result and the repaint, or for a refusal the report, the
            // alert and the repaint with or without the result.
            const int queued = Count(*queue);
            if (queued < 2 || queued > 4 || !requests.m_GetRequestIds().empty())
                __builtin_trap();
        }
    }

    nlohmann::json reply;
    std::string error, message;
    ExtractJsonReply("application/json", text, reply, error);
    MakePostErrorText(text, {{"Authorization", "QIRT 1-2-3-4"}}, text, message);

    std::string uri;
    nlohmann::json body;
    if (ReadStoredPost(text, "https://api.test:443", uri, body) && ServiceOrigin(uri) != "https://api.test:443")
        __builtin_trap();
    return 0;
}
