// Arbitrary bytes as the service's replies that the 2D image export reads,
// run through their result actions in a headless editor with a dialog stack:
// - the image request id: the download dialog opens exactly when the reply
//   holds a 32-bit "requestID" and a text "planShortAddress", and the short
//   address it takes is a file name (no "/" and no NUL);
// - a made image: its "BlobName" is kept (and the chain moves on) exactly
//   when it is a non-empty text and no "strFailed" text stands beside it;
// - the e-mail of images: "Your images have been sent to:" only for an
//   object without a "strFailed" text, each address on a line of its own,
//   trimmed and not empty;
// - the image format update: a reply with a "strFailed" text restores the
//   format from before, any other keeps the one sent.
// Any other outcome aborts.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EditorHarness.h"

#include "core/TextHelpers.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/SaveFormat.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/UIDlgCenteredMessage.h"
#include "ui/export/UIDlg2dDownload.h"
#include "ui/export/UIDlg2dOptions.h"
#include "ui/export/UIDlgTypeAndSize.h"

namespace {

using fuzz_harness::Fail;
using namespace Tarvex::editor;

struct Harness {
    std::unique_ptr<tarvex_test::HeadlessEditor> editor = std::make_unique<tarvex_test::HeadlessEditor>();
    std::shared_ptr<ui::CQVRIfcUI> uiRoot;

    Harness()
    {
        uiRoot = std::make_shared<ui::CQVRIfcUI>(std::make_unique<tarvex_test::StandInFactory>());
        editor->m_SetUiServices(uiRoot);
    }

    ui::CUIGroupDialogs& Dialogs() { return uiRoot->m_GetDialogGroup(); }

    void DropQueuedActions()
    {
        std::shared_ptr<CAction> action;
        while (editor->m_actionQueue->m_TryPopFront(action)) {
        }
    }

    void Run(const std::shared_ptr<api::ApiCallAction>& result, const nlohmann::json& reply)
    {
        Dialogs().m_CloseAllDialogs();
        result->m_statusCode = 200;
        result->m_jsonReply = reply;
        editor->m_RunEvent([&](CurrentCycle& cycle) { result->RunAction(cycle); });
        DropQueuedActions();
    }

    // After the checks: the messages' timed closes fire, so no timer piles up.
    void Settle()
    {
        editor->m_AdvanceClock(2500);
        editor->m_RunScheduledPasses();
        DropQueuedActions();
    }

    static bool HasFailedText(const nlohmann::json& reply)
    {
        if (!reply.is_object() || !reply.contains("strFailed"))
            return false;
        const nlohmann::json& failed = reply["strFailed"];
        return !failed.is_string() || !failed.get<std::string>().empty();
    }

    void CheckRequestId(const nlohmann::json& reply, const std::string& input)
    {
        Run(std::make_shared<ui::UIDlg2dOptions::Download::DownloadGetRequestIdResult>(), reply);
        auto* download = dynamic_cast<ui::UIDlg2dDownload*>(Dialogs().m_GetTop());
        const bool readable = reply.is_object() && reply.contains("requestID") && reply["requestID"].is_number_integer()
                              && reply.contains("planShortAddress") && reply["planShortAddress"].is_string();
        if (!download) {
            if (readable && reply["requestID"].get<int64_t>() >= INT32_MIN
                && reply["requestID"].get<int64_t>() <= INT32_MAX)
                Fail("a readable request id did not open the download dialog", input);
            return;
        }
        if (!readable)
            Fail("the download dialog opened on an unreadable reply", input);
        if (download->m_shortAddress.find_first_of(std::string("/\0", 2)) != std::string::npos)
            Fail("the short address is no file name", input);
    }

    void CheckCreatedImage(const nlohmann::json& reply, const std::string& input)
    {
        auto info = std::make_shared<ui::CreateImagesInfo>();
        info->m_imageNames = {"1024x768-f0.PNG", "1024x768-f1.PNG"};
        Run(std::make_shared<ui::UIDlg2dOptions::CreateNextImageResult>(false, info), reply);
        const bool kept = reply.is_object() && !HasFailedText(reply) && reply.contains("BlobName")
                          && reply["BlobName"].is_string() && !reply["BlobName"].get<std::string>().empty();
        if (kept != (info->m_blobNames.size() == 1) || kept != (info->m_currentIndex == 1))
            Fail("a made image was judged wrongly", input);
        if (kept && info->m_blobNames[0] != reply["BlobName"].get<std::string>())
            Fail("another stored name was kept", input);
    }

    void CheckEmailed(const nlohmann::json& reply, const std::string& input)
    {
        Run(std::make_shared<ui::UIDlg2dOptions::SendImagesEmailResult>(), reply);
        auto* message = dynamic_cast<ui::UIDlgCenteredMessage*>(Dialogs().m_GetTop());
        if (!message)
            Fail("the e-mail's outcome was not shown", input);
        const std::string heading = "Your images have been sent to:";
        const bool sent = message->m_text.rfind(heading, 0) == 0;
        if (sent != (reply.is_object() && !HasFailedText(reply)))
            Fail("the e-mail was judged wrongly", input);
        if (!sent)
            return;
        const std::vector<std::string> lines = SplitString(message->m_text.substr(heading.size()), "\r\n");
        for (size_t index = 1; index < lines.size(); ++index)
            if (lines[index].empty() || Trim(lines[index]) != lines[index] || lines[index].find(',') != std::string::npos)
                Fail("an address line is empty, untrimmed or holds a comma", input);
        if (!lines.empty() && !lines[0].empty())
            Fail("text after the heading on its line", input);
    }

    void CheckFormatUpdate(const nlohmann::json& reply, const std::string& input)
    {
        SaveFormat& format = editor->m_state->m_imageSettings->m_save2D;
        ui::ImageFormatValues before;
        before.m_format = 1;
        before.m_dpi = 96;
        before.m_width = 1024;
        before.m_height = 768;
        ui::ImageFormatValues sent = before;
        sent.m_width = 768;
        sent.m_height = 1024;
        sent.m_ApplyTo(format);
        auto result = std::make_shared<ui::UIDlgTypeAndSize::UpdateImageFormatApiResult>(
            std::weak_ptr<ui::UIDlgTypeAndSize>(), false, before);
        result->m_sent = sent;
        Run(result, reply);
        const bool refused = reply.is_object() && reply.contains("strFailed") && reply["strFailed"].is_string()
                             && !reply["strFailed"].get<std::string>().empty();
        if (ui::ImageFormatValues::m_Of(format) != (refused ? before : sent))
            Fail("the image format update was judged wrongly", input);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_harness::StartQuietly<Harness>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Harness& harness = fuzz_harness::The<Harness>();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const nlohmann::json reply = nlohmann::json::parse(input, nullptr, false);
    if (reply.is_discarded())
        return 0;
    harness.CheckRequestId(reply, input);
    harness.Settle();
    harness.CheckCreatedImage(reply, input);
    harness.Settle();
    harness.CheckEmailed(reply, input);
    harness.Settle();
    harness.CheckFormatUpdate(reply, input);
    harness.Settle();
    return 0;
}
