#pragma once

// The bottom toolbar's road to the service: its save and finish post the
// plan (SaveToServer::AttemptSave) with the result that carries the road on,
// its offline saves write offline plan files, its probe is the connectivity
// check, and its older offline files of the plan are held back from upload
// while the save is in flight (moved to their backups once the newer plan is
// safe). The dialogs and the partner app's call keep the neutral answers of
// BottomToolbarServices.

#include <memory>

#include "ui/toolbars/BottomToolbarServices.h"

namespace Tarvex::editor::ui {

class CloudToolbarServices : public BottomToolbarServices {
public:
    explicit CloudToolbarServices(CQVRBaseApp_Edit& editor) : m_editor(editor) { }

    std::shared_ptr<CAction> m_MakeSaveAndContinueOffline() override;
    std::shared_ptr<CAction> m_MakeSaveAndFinishOffline() override;
    void m_TryToConnect(CurrentCycle& cycle, std::shared_ptr<CAction> online, std::shared_ptr<CAction> offline) override;
    std::string m_FindOfflineFileForGuid(const std::string& folder, const std::string& guid) override;
    std::string m_FindOfflineFileForPlanId(const std::string& folder, int32_t planId) override;
    std::string m_FindOfflineFileForSurveyId(const std::string& folder, const std::string& surveyId) override;
    // The file is not moved now: it is held for the save in flight (see
    // CloudPlans::m_HoldForSave), so that a save that fails and whose
    // offline write fails too still leaves the older copy waiting.
    void m_MoveOfflineFileToBackup(const std::string& name) override;
    void m_AttemptSave(CurrentCycle& cycle, const std::string& planText, int32_t fennlockId, bool finish,
                       const std::string& label) override;

private:
    CQVRBaseApp_Edit& m_editor;
};

// Sets the cloud road as the bottom toolbar's services of the editor's
// toolbar role (installed by InstallToolbars); false when the role is not
// the toolbars'.
bool InstallCloudToolbarServices(CQVRBaseApp_Edit& editor);

} // namespace Tarvex::editor::ui
