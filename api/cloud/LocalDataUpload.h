#pragma once

// The upload of local data files: on the user's Yes, the data folder's
// auto-save files and their backups, the error log and the support reports,
// and the offline folder's files are sent to the user's account, one file per
// request, while a centred message shows the progress. Settings, partner-app
// keys (".integration-info" files and their copies) and anything else are
// never sent, nor are files in sub-folders.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "api/ApiCallAction.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor {
class CurrentCycle;
}

namespace Tarvex::editor::cloud {

struct LocalDataFile {
    std::string m_name;     // without folder
    bool m_offline = false; // in the offline folder, else in the data folder
};

// The state of one upload: kept by the cloud plans for the editor's life.
class LocalDataUpload : public std::enable_shared_from_this<LocalDataUpload> {
public:
    // What a file gives to send.
    struct FileData {
        enum class Status { read, empty, unreadable };
        Status status = Status::unreadable;
        std::string data;
        bool binary = false;
    };

    // The question asked before anything is sent.
    static const char* const s_question;

    // Whether a file of the folder may be sent at all.
    static bool m_MaySend(const std::string& name, bool offline);
    // Reads a file: auto-saves, their backups and pictures as base64 bytes,
    // anything else as text; bounded, never throws.
    static FileData m_ReadLocalDataFile(const std::string& path);

    // Lists the files and sends the first; with none, says so. Ignored while
    // an upload runs.
    void m_UploadLocalDataFiles(CurrentCycle& cycle);
    // Shows the progress and sends the file at the front of the queue.
    void m_UploadNextLocalDataFile(CurrentCycle& cycle);
    bool m_IsRunning() const { return !m_queue.empty(); }

    class UploadOneLocalDataFileResult : public api::ApiCallAction {
    public:
        explicit UploadOneLocalDataFileResult(std::weak_ptr<LocalDataUpload> upload) : m_upload(std::move(upload)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<LocalDataUpload> m_upload;
    };

    std::string m_uploadId;
    std::deque<LocalDataFile> m_queue;
    int32_t m_total = 0;
};

} // namespace Tarvex::editor::cloud
