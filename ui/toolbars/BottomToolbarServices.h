#pragma once

// What saving, finishing and cancelling ask of the parts that lie above the
// toolbars: the address and log-in dialogs, the offline store and its files,
// the connection probe and the upload (the partner app's steps are the
// editor's partner role, PartnerServices). Those parts
// implement it; the composition root hands it to the toolbar role
// (Toolbars::m_SetBottomToolbarServices). The defaults upload nothing, open
// no dialog and find no file.

#include <cstdint>
#include <memory>
#include <string>

class CAction;
class CQVRBaseApp_Edit;

namespace Tarvex::editor {
class CurrentCycle;
}

namespace Tarvex::editor::ui {

class BottomToolbarServices {
public:
    BottomToolbarServices() = default;
    virtual ~BottomToolbarServices() = default;
    BottomToolbarServices(const BottomToolbarServices&) = delete;
    BottomToolbarServices& operator=(const BottomToolbarServices&) = delete;

    // ---- dialogs ------------------------------------------------------------------
    // Opens the address dialog on the (already emptied) dialog stack; its
    // confirmation runs the follow-up.
    virtual void m_OpenAddressDialog(CQVRBaseApp_Edit& /*editor*/, std::shared_ptr<CAction> /*followUp*/) { }
    // Opens the log-in dialog on top of any open dialog; a successful log-in
    // runs the follow-up, a dialog closed without a log-in runs
    // `withoutLogIn` (when given). The source names the action that asked.
    virtual void m_OpenLogInDialog(CQVRBaseApp_Edit& /*editor*/, const std::string& /*email*/,
                                   std::shared_ptr<CAction> /*followUp*/, const std::string& /*source*/,
                                   std::shared_ptr<CAction> /*withoutLogIn*/)
    {
    }
    // The name of the address dialog, as the top dialog shows it.
    virtual std::string m_GetAddressDialogName() const { return "UIDlgAddress2"; }

    // ---- the offline road -----------------------------------------------------------
    // The offline save and finish (none by default).
    virtual std::shared_ptr<CAction> m_MakeSaveAndContinueOffline() { return {}; }
    virtual std::shared_ptr<CAction> m_MakeSaveAndFinishOffline() { return {}; }
    // Probes the service: a reply of status 200 ends the offline work and
    // runs the online action, anything else runs the offline one. By default
    // no probe is made and the offline action runs.
    virtual void m_TryToConnect(CurrentCycle& cycle, std::shared_ptr<CAction> online, std::shared_ptr<CAction> offline);
    // The offline file recording the GUID, the plan id or the partner's
    // survey id in the folder; "" when none.
    virtual std::string m_FindOfflineFileForGuid(const std::string& /*folder*/, const std::string& /*guid*/)
    {
        return std::string();
    }
    virtual std::string m_FindOfflineFileForPlanId(const std::string& /*folder*/, int32_t /*planId*/)
    {
        return std::string();
    }
    virtual std::string m_FindOfflineFileForSurveyId(const std::string& /*folder*/, const std::string& /*surveyId*/)
    {
        return std::string();
    }
    virtual void m_MoveOfflineFileToBackup(const std::string& /*path*/) { }

    // ---- the upload -----------------------------------------------------------------
    // Posts the plan text with the Fennlock source id taken from the plan;
    // the result (a save or a finish) carries the road on. The success result
    // clears the plan's Fennlock id. Nothing is sent by default.
    virtual void m_AttemptSave(CurrentCycle& /*cycle*/, const std::string& /*planText*/, int32_t /*fennlockId*/,
                               bool /*finish*/, const std::string& /*label*/)
    {
    }

};

} // namespace Tarvex::editor::ui
