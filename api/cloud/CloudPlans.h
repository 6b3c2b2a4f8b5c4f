#pragma once

// The cloud role as the cloud plans fill it: the auto-save files
// (AutoSave), the plans kept offline (OfflineFiles) and the upload of the
// local data files (LocalDataUpload). The upload of an
// offline file is handed to the uploader the server saves set; without one,
// starting the next upload only says whether a file waits.

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "editor/CloudServices.h"

namespace Tarvex::editor::cloud {

class LocalDataUpload;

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
    // Asks Yes/No; Yes starts the upload of the local data files.
    void m_UploadLocalDataFiles(CurrentCycle& cycle) override;

    // The snapshot's plan JSON posted to "/AutoSave"; none when the
    // snapshot cannot be read.
    std::shared_ptr<CAction> m_MakeUploadJsonAutoSave(CQVRBaseApp_Edit& editor, std::string compressed) override;

    // An older offline file of the plan whose save is in flight: held back
    // from upload (uploaded after the save, it would put the older plan over
    // the newer one on the service) until the save ends. The files noted are
    // moved to their backup names once the newer plan is safe: on the
    // service, or in a new offline file. A save that ends with neither lets
    // them go back to the upload, untouched.
    void m_HoldForSave(const std::string& name) { m_heldForSave.insert(name); }
    void m_ReleaseHeldFiles(CQVRBaseApp_Edit& editor, bool planSafe);
    const std::set<std::string>& m_GetHeldFiles() const { return m_heldForSave; }

    Uploader m_uploader;
    // The upload of the local data files (LocalDataUpload.h).
    std::shared_ptr<LocalDataUpload> m_localDataUpload;

private:
    std::set<std::string> m_heldForSave;
};

// The editor's cloud plans; null while the cloud role is not theirs.
CloudPlans* FindCloudPlans(CQVRBaseApp_Edit& editor);

// Makes the cloud plans, uploading offline files to the service, and sets
// them as the editor's cloud role.
std::shared_ptr<CloudPlans> InstallCloudPlans(CQVRBaseApp_Edit& editor);

} // namespace Tarvex::editor::cloud
