#pragma once

// The dialogs role's object: the dialogs a surveyor meets around a plan's
// life (finding, starting and finishing one, and typing its own texts),
// opened for the layers below through the editor's dialogs role.
// InstallDialogs gives the editor this role; the program calls it after the
// toolbars are installed.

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
    // "Open a plan" for a logged-in account has said once that there is no
    // online list to open.
    bool m_noOnlineListLogged = false;
};

// Installs the dialogs role; returns its object.
std::shared_ptr<LifeCycleDialogs> InstallDialogs(CQVRBaseApp_Edit& editor);

// ---- the start screen's view of the editor ------------------------------------------------
// The test-images flag of the installed dialogs role (clear without one).
bool TestImagesFlag(CQVRBaseApp_Edit& editor);
// The command line gave the switch "allowLidar".
bool HasLidarSwitch(const CQVRBaseApp_Edit& editor);
// Logs, once per dialogs role, that "Open a plan" has no online list to open.
void LogOnceOnlineListMissing(CQVRBaseApp_Edit& editor);

} // namespace Tarvex::editor::ui
