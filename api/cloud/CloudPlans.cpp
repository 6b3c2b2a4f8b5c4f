/*
 * Connects the editor's cloud service calls to the auto-save, offline file and upload code. The
 * auto-save calls pass straight through; the object itself keeps what must outlast one call: the
 * names of offline files held for a save, the uploader callback and the local data upload.
 * InstallCloudPlans sets the uploader, and until then m_UploadNextOfflineFile sends nothing.
 */
#include "api/cloud/CloudPlans.h"

#include "api/cloud/AutoSave.h"
#include "api/cloud/LocalDataUpload.h"
#include "api/cloud/OfflineFiles.h"
#include "api/cloud/SaveToServer.h"
#include "core/CCommonFile.h"
#include "core/Compression.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"

namespace Tarvex::editor::cloud {

CQVRBaseApp_Edit::FoundAutoSave CloudPlans::m_CheckAutoSaves(CQVRBaseApp_Edit& editor)
{
    return AutoSave::m_CheckAutoSaves(editor);
}

void CloudPlans::m_OpenAutoSave(CQVRBaseApp_Edit& editor, const std::string& name, const std::string& data)
{
    AutoSave::m_OpenAutoSave(editor, name, data);
}

void CloudPlans::m_FailedAutoSave(CQVRBaseApp_Edit& editor, const std::string& name, const std::string& explanation,
                                  const std::string& data)
{
    // The start screen argument keeps its default of true, so a failure with no plan open leads to
    // the start screen.
    AutoSave::m_FailedAutoSave(editor, name, explanation, data);
}

void CloudPlans::m_ClearAutoSaves(CQVRBaseApp_Edit& editor) { AutoSave::m_ClearAutoSaves(editor); }

std::string CloudPlans::m_SaveOffline(CQVRBaseApp_Edit& editor, int32_t saveType)
{
    // A failed save leaves the held names as they are, so no older file is moved away before a
    // newer one is on disk.
    std::string error = OfflineFiles::m_SaveOffline(editor, saveType);
    // The new offline file is whole on disk: the older ones held for the
    // save have had their turn.
    if (error.empty() && editor.m_GetData())
        m_ReleaseHeldFiles(editor, true);
    return error;
}

void CloudPlans::m_ReleaseHeldFiles(CQVRBaseApp_Edit& editor, bool planSafe)
{
    const std::set<std::string> held = std::move(m_heldForSave);
    // A moved-from set has unspecified content, so it is cleared explicitly. This comes before the
    // planSafe test: with false the files stay in the folder and are just no longer held.
    m_heldForSave.clear();
    if (!planSafe)
        return;
    const std::string folder = editor.m_GetOfflineFolder();
    for (const std::string& name : held)
        if (CCommonFile::m_FileExists(CCommonFile::m_CombinePath(folder, name)))
            OfflineFiles::m_MoveOfflineFileToBackup(folder, name);
}

bool CloudPlans::m_UploadNextOfflineFile(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const std::string name = OfflineFiles::m_ChooseNextOfflineFile(editor, m_heldForSave);
    // The return value tells whether a file waits, not whether one was sent: offline with one file
    // left gives true and m_noOfflineFilesLeft false; with none left, false and true.
    if (editor.m_workOffline || editor.m_state->m_offline || !m_uploader || name.empty()) {
        editor.m_noOfflineFilesLeft = name.empty();
        cycle.m_Invalidate(editor.m_GetClientRect());
        return !name.empty();
    }
    m_uploader(cycle, editor, name);
    return true;
}

namespace {

// The Yes of the upload question.
class StartLocalDataUpload : public CAction {
public:
    explicit StartLocalDataUpload(std::weak_ptr<LocalDataUpload> upload) : m_upload(std::move(upload)) { }
    bool RunAction(CurrentCycle& cycle) override
    {
        // The question holds the upload only weakly; if the upload is gone by the time of the
        // answer, Yes does nothing.
        if (auto upload = m_upload.lock())
            upload->m_UploadLocalDataFiles(cycle);
        return true;
    }
    std::weak_ptr<LocalDataUpload> m_upload;
};

} // namespace

void CloudPlans::m_UploadLocalDataFiles(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // Made once and kept, so the test below sees an upload started through an earlier call.
    if (!m_localDataUpload)
        m_localDataUpload = std::make_shared<LocalDataUpload>();
    if (m_localDataUpload->m_IsRunning()) {
        editor.m_AddToLog("CloudPlans::m_UploadLocalDataFiles - an upload runs already\r\n");
        return;
    }
    editor.m_QueueActionWithSource(
        std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
            LocalDataUpload::s_question, 2, std::make_shared<StartLocalDataUpload>(m_localDataUpload), nullptr),
        "CloudPlans::m_UploadLocalDataFiles");
    editor.m_WakeUp();
}

std::shared_ptr<CAction> CloudPlans::m_MakeUploadJsonAutoSave(CQVRBaseApp_Edit& editor, std::string compressed)
{
    try {
        return std::make_shared<SaveToServer::UploadJsonAutoSave>(InflateString(compressed));
    } catch (const std::exception& error) {
        // Text that cannot be inflated is logged and gives a null action, which the caller must
        // allow for.
        editor.m_AddToErrorLog(std::string("CloudPlans::m_MakeUploadJsonAutoSave - ") + error.what());
        return {};
    }
}

// Null when the editor's services are of another type.
CloudPlans* FindCloudPlans(CQVRBaseApp_Edit& editor) { return dynamic_cast<CloudPlans*>(&editor.m_GetCloudServices()); }

std::shared_ptr<CloudPlans> InstallCloudPlans(CQVRBaseApp_Edit& editor)
{
    auto plans = std::make_shared<CloudPlans>();
    plans->m_uploader = [](CurrentCycle& cycle, CQVRBaseApp_Edit& app, const std::string& name) {
        SaveToServer::UploadOfflineFile(cycle, app, name);
    };
    editor.m_SetCloudServices(plans);
    return plans;
}

} // namespace Tarvex::editor::cloud
