#pragma once

// The dialogs role's object: the dialogs a surveyor meets around a plan's
// life (finding, starting and finishing one, and typing its own texts),
// opened for the layers below through the editor's dialogs role.
// InstallDialogs gives the editor this role; the program calls it after the
// toolbars are installed.

#include <functional>
#include <memory>

#include "editor/DialogServices.h"

class CAction;

namespace Tarvex::editor::ui {

class LifeCycleDialogs : public DialogServices {
public:
    LifeCycleDialogs();
    ~LifeCycleDialogs() override;

    // ---- the texts dialogs: address, note text and room names -------------------
    void m_OpenAddressDialog(CQVRBaseApp_Edit& editor, std::shared_ptr<CAction> followUp) override;
    void m_OpenNoteTextDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<RoomItemNote>& note) override;
    void m_OpenRoomNamesDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNamedArea>& area) override;

    // ---- the start screen ---------------------------------------------------------------
    // Empties the dialog stack, opens the start screen and puts the log-in
    // bar along the bottom.
    void m_ShowStartScreen(CQVRBaseApp_Edit& editor) override;
    void m_DrawStartBackground(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing, const CMRect& rect) override;
    bool m_HasShownStartScreen() const override { return m_startScreenShown; }
    // The start screen's "Open a plan".
    std::shared_ptr<CAction> m_MakeOpenAPlan(CQVRBaseApp_Edit& editor) override;

    bool m_startScreenShown = false;
    // For test runs that produce images: the start screen leaves out its
    // background and logo. Clear unless a test sets it.
    bool m_testImages = false;

    // ---- the finished-plan dialog ---------------------------------------------------------
    // Pushes the finished-plan dialog, then the edit-this-plan panel that
    // keeps the plan list (a dialog, or null).
    void m_OpenFinishedDialog(CQVRBaseApp_Edit& editor, std::shared_ptr<FramePanel> planList) override;
    std::shared_ptr<CAction> m_MakeCloseFinishedDialog(CQVRBaseApp_Edit& editor) override;
    std::shared_ptr<CAction> m_MakeCopyPlanOpenAddress(CQVRBaseApp_Edit& editor) override;
    // "Get 3D" reaches the 3D renders through these three slots, which the
    // 3D renders' feature fills; while one is empty "Get 3D" is disabled.
    // The two status checks ask the service about the plan's renders (one
    // for a render in progress, one for the plan) and queue the follow-up
    // once the reply is handled.
    std::function<std::shared_ptr<CAction>(std::shared_ptr<CAction> followUp)> m_makePlanRenderStatusCheck;
    std::function<std::shared_ptr<CAction>(std::shared_ptr<CAction> followUp)> m_makeActiveRenderStatusCheck;
    std::function<void(CQVRBaseApp_Edit& editor)> m_open3dOptions;
    bool m_Has3dDialog() const
    {
        return m_makePlanRenderStatusCheck && m_makeActiveRenderStatusCheck && m_open3dOptions;
    }
};

// Installs the dialogs role; returns its object.
std::shared_ptr<LifeCycleDialogs> InstallDialogs(CQVRBaseApp_Edit& editor);

// ---- the start screen's view of the editor ------------------------------------------------
// The test-images flag of the installed dialogs role (clear without one).
bool TestImagesFlag(CQVRBaseApp_Edit& editor);
// The command line gave the switch "allowLidar".
bool HasLidarSwitch(const CQVRBaseApp_Edit& editor);

} // namespace Tarvex::editor::ui
