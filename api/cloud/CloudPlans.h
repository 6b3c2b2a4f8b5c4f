#pragma once

// The cloud role as the cloud plans fill it: the auto-save files
// (AutoSave) and the plans kept offline (OfflineFiles). The upload of an
// offline file is handed to the uploader the server saves set; without one,
// starting the next upload only says whether a file waits.

#include <functional>
#include <memory>
#include <string>

#include "editor/CloudServices.h"

namespace Tarvex::editor::cloud {

class CloudPlans : public CloudServices {
public:
    // Starts the upload of the named file of the offline folder.
    using Uploader = std::function<void(CurrentCycle& cycle, CQVRBaseApp_Edit& editor, const std::string& name)>;

    CQVRBaseApp_Edit::FoundAutoSave m_CheckAutoSaves(CQVRBaseApp_Edit& editor) override;
    void m_OpenAutoSave(CQVRBaseApp_Edit& editor, const std::string& name, const std::string& data) override;
    void m_FailedAutoSave(CQVRBaseApp_Edit& editor, const std::string& name, const std::string& explanation,
                          const std::string& data) override;
    void m_ClearAutoSaves(CQVRBaseApp_Edit& editor) override;
    std::string m_SaveOffline(CQVRBaseApp_Edit& editor, int32_t saveType) override;
    // Chooses the next file. While the editor works offline, or without an
    // uploader, or when none waits: the no-offline-files flag tells whether
    // one waits, and the answer is whether one does. Otherwise its upload
    // starts and the answer is true.
    bool m_UploadNextOfflineFile(CurrentCycle& cycle) override;
    // The snapshot's plan JSON posted to "/AutoSave"; none when the
    // snapshot cannot be read.
    std::shared_ptr<CAction> m_MakeUploadJsonAutoSave(CQVRBaseApp_Edit& editor, std::string compressed) override;

    Uploader m_uploader;
};

// The editor's cloud plans; null while the cloud role is not theirs.
CloudPlans* FindCloudPlans(CQVRBaseApp_Edit& editor);

// Makes the cloud plans, uploading offline files to the service, and sets
// them as the editor's cloud role.
std::shared_ptr<CloudPlans> InstallCloudPlans(CQVRBaseApp_Edit& editor);

} // namespace Tarvex::editor::cloud
