/*
 * Sends the permitted files of the data folder and the offline folder to the service, one at a
 * time. A start fills a queue with the names that pass the check; the file at its front is read,
 * encoded and posted, and the reply takes it off and sends the next. The queue is thus both the
 * work left and the sign that an upload runs. A refusal, or having no client, empties it, and the
 * progress message is cleared at the end.
 */
#include "api/cloud/LocalDataUpload.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "core/CBase64.h"
#include "core/CCommonFile.h"
#include "core/DateTime.h"
#include "core/NumberFormat.h"
#include "core/TextHelpers.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "strings/Strings.h"
#include "ui/CUIGroupDialogs.h"

namespace Tarvex::editor::cloud {

namespace {

// Sent as bytes: auto-saves (compressed), their backups and pictures.
bool IsSentAsBytes(const std::string& name)
{
    return EndsWith(name, ".autosave") || EndsWith(name, ".autosave-backup") || EndsWith(name, ".png");
}

void ClearProgress(CQVRBaseApp_Edit& app)
{
    app.m_QueueActionWithSource(std::make_shared<ui::CUIGroupDialogs::ClearCentredMessage>(), "LocalDataUpload");
    app.m_WakeUp();
}

} // namespace

const char* const LocalDataUpload::s_question
    = "Send a copy of your auto-save files, offline plans and error log to your Tarvex account?\r\n\r\nYour "
      "settings and partner-app keys are never sent.";

// Decides by name alone. The partner-key check comes first because the offline folder otherwise
// lets every name through, and it looks anywhere in the name, so a copy such as
// "x.integration-info-backup" is caught too. From the data folder only the kinds listed below
// pass, so pictures go just from the offline folder.
bool LocalDataUpload::m_MaySend(const std::string& name, bool offline)
{
    // A partner's key travels in these files and their copies.
    if (name.find(".integration-info") != std::string::npos)
        return false;
    if (offline)
        return true;
    if (name == "errorlog.txt")
        return true;
    if (StartsWith(name, "tech-support-") && EndsWith(name, ".json"))
        return true;
    return EndsWith(name, ".autosave") || EndsWith(name, ".autosave-backup");
}

// The status starts as unreadable, so an early return reports a failed read. Text is sent with
// CRLF line ends: a file without a single CRLF gets a carriage return before each line feed, while
// one that has a CRLF goes unchanged, since converting it would double the carriage returns
// already there.
LocalDataUpload::FileData LocalDataUpload::m_ReadLocalDataFile(const std::string& path)
{
    FileData result;
    const bool bytes = IsSentAsBytes(CCommonFile::m_GetFileName(path));
    const CCommonFile::FileRead file
        = CCommonFile::m_ReadFile(path, bytes ? CCommonFile::s_imageFileBytes : CCommonFile::s_textFileBytes);
    if (!file.m_Read())
        return result;
    if (file.bytes.empty()) {
        result.status = FileData::Status::empty;
        return result;
    }
    result.status = FileData::Status::read;
    result.binary = bytes;
    if (bytes) {
        result.data = Base64EncodeString(file.bytes);
    } else if (file.bytes.find("\r\n") == std::string::npos) {
        result.data.reserve(file.bytes.size());
        for (const char c : file.bytes) {
            if (c == '\n')
                result.data += '\r';
            result.data += c;
        }
    } else {
        result.data = file.bytes;
    }
    return result;
}

void LocalDataUpload::m_UploadLocalDataFiles(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (m_IsRunning()) {
        app.m_AddToLog("LocalDataUpload - an upload runs already; the new start is ignored\r\n");
        return;
    }
    const std::string& data = app.m_GetDataFolder();
    const std::string offline = app.m_GetOfflineFolder();
    auto add = [&](const std::string& folder, bool inOffline) {
        if (folder.empty())
            return;
        std::vector<std::string> names = CCommonFile::m_ListFilesOfType(folder, "*", "");
        // Sorted, so an upload sends in the same order every time.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            if (m_MaySend(name, inOffline))
                m_queue.push_back({name, inOffline});
        }
    };
    add(data, false);
    if (!data.empty())
        add(offline, true);
    m_uploadId = FormatTimestamp(app.m_GetTimeNow()) + "-" + app.m_NewGuidText();
    // Kept apart from the queue, which shrinks, so that the progress counts against a fixed
    // number.
    m_total = static_cast<int32_t>(m_queue.size());
    if (!m_queue.empty()) {
        m_UploadNextLocalDataFile(cycle);
        return;
    }
    const Strings* strings = app.m_GetStrings();
    app.m_QueueActionWithSource(
        std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
            strings ? strings->m_ThereNoAutosaveFilesUpload() : std::string("There are no autosave files to upload."),
            0),
        "LocalDataUpload/Nothing");
    app.m_WakeUp();
}

void LocalDataUpload::m_UploadNextLocalDataFile(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const Strings* strings = app.m_GetStrings();
    // Only a skipped file makes the loop turn again; once a file is posted the method returns, and
    // its reply calls back here for the next.
    while (!m_queue.empty()) {
        // The front file still counts as left, hence the + 1 below: of 3 files, 3 left shows "(1
        // of 3)" and 1 left shows "(3 of 3)".
        const int32_t left = static_cast<int32_t>(m_queue.size());
        const std::string progress = (strings ? strings->m_UploadingData() : std::string("Uploading data "))
            + FormatWithTwoNumbers("(%d of %d)...", m_total - left + 1, m_total);
        app.m_QueueActionWithSource(std::make_shared<ui::CUIGroupDialogs::ShowCentredMessage>(progress, nullptr),
                                    "LocalDataUpload/Progress");
        app.m_WakeUp();
        // A copy, because the log line below still uses the name after the entry has been popped.
        const LocalDataFile file = m_queue.front();
        const std::string folder = file.m_offline ? app.m_GetOfflineFolder() : app.m_GetDataFolder();
        const std::string path = CCommonFile::m_CombinePath(folder, file.m_name);
        const FileData read = m_ReadLocalDataFile(path);
        if (read.status != FileData::Status::read) {
            m_queue.pop_front();
            if (read.status == FileData::Status::empty) {
                std::remove(path.c_str());
            } else {
                // Kept: it may be readable another time.
                app.m_AddToLog("LocalDataUpload - could not read " + file.m_name + "; kept and skipped\r\n");
            }
            continue;
        }
        api::ApiClient* client = api::FindApiClient(app);
        if (!client) {
            // Emptying the queue ends the run, so that m_IsRunning lets a later start through.
            m_queue.clear();
            break;
        }
        // The file stays in the queue until its reply, so a size of 1 means no other file waits
        // behind it. That also keeps m_IsRunning true while the request is under way.
        const nlohmann::json body = {{"uploadId", m_uploadId},     {"sourceFolder", file.m_offline ? 1 : 0},
                                     {"fileName", file.m_name},    {"fileData", read.data},
                                     {"isBinary", read.binary},    {"isLastFile", m_queue.size() == 1}};
        const std::string token
            = CreateQIRT(app.m_state->m_accountId, 0, app.m_state->m_tokenThirdId);
        // A refusal ("strFailed") is reported by the request layer and reaches
        // the result, which stops the upload.
        client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(
            client->m_GetApiBaseUrl() + "/qirt/" + token + "/UploadOneLocalFile", body,
            std::make_shared<UploadOneLocalDataFileResult>(weak_from_this()), 1, 10000,
            api::kCheckServerIssueAndResult);
        return;
    }
    ClearProgress(app);
}

bool LocalDataUpload::UploadOneLocalDataFileResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The reply holds the upload weakly and may outlive it. With an empty queue there is no entry
    // this reply could belong to, and pop_front on an empty deque is undefined.
    const std::shared_ptr<LocalDataUpload> upload = m_upload.lock();
    if (!upload || upload->m_queue.empty())
        return true;
    const auto failed = m_jsonReply.is_object() ? m_jsonReply.find("strFailed") : m_jsonReply.end();
    if (failed != m_jsonReply.end() && failed->is_string() && !failed->get<std::string>().empty()) {
        // Refused: the request layer said why; the upload stops and its
        // progress message goes.
        upload->m_queue.clear();
        ClearProgress(app);
        return true;
    }
    upload->m_queue.pop_front();
    if (!upload->m_queue.empty())
        upload->m_UploadNextLocalDataFile(cycle);
    else
        ClearProgress(app);
    return true;
}

} // namespace Tarvex::editor::cloud
