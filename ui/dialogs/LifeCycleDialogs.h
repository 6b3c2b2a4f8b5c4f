#pragma once

// The dialogs role's object: the dialogs a surveyor meets around a plan's
// life (finding, starting and finishing one, and typing its own texts),
// opened for the layers below through the editor's dialogs role.
// InstallDialogs gives the editor this role; the program calls it after the
// toolbars are installed.

#include <memory>

#include "editor/DialogServices.h"

namespace Tarvex::editor::ui {

class LifeCycleDialogs : public DialogServices {
public:
    LifeCycleDialogs();
    ~LifeCycleDialogs() override;

    // ---- the texts dialogs: address, note text and room names -------------------
    void m_OpenAddressDialog(CQVRBaseApp_Edit& editor, std::shared_ptr<CAction> followUp) override;
    void m_OpenNoteTextDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<RoomItemNote>& note) override;
    void m_OpenRoomNamesDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNamedArea>& area) override;
};

// Installs the dialogs role; returns its object.
std::shared_ptr<LifeCycleDialogs> InstallDialogs(CQVRBaseApp_Edit& editor);

} // namespace Tarvex::editor::ui
