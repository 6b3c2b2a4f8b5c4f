#include "ui/dialogs/LifeCycleDialogs.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "ui/dialogs/RoomNameDialogs.h"
#include "ui/dialogs/UIDlgAddress2.h"
#include "ui/dialogs/UIDlgEditNoteText.h"

namespace Tarvex::editor::ui {

LifeCycleDialogs::LifeCycleDialogs() = default;

LifeCycleDialogs::~LifeCycleDialogs() = default;

// ---- the texts dialogs --------------------------------------------------------------

void LifeCycleDialogs::m_OpenAddressDialog(CQVRBaseApp_Edit& editor, std::shared_ptr<CAction> followUp)
{
    OpenAddressDialog(editor, std::move(followUp));
}

void LifeCycleDialogs::m_OpenNoteTextDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<RoomItemNote>& note)
{
    OpenNoteTextDialog(editor, note);
}

void LifeCycleDialogs::m_OpenRoomNamesDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNamedArea>& area)
{
    OpenRoomNamesDialog(editor, area);
}

std::shared_ptr<LifeCycleDialogs> InstallDialogs(CQVRBaseApp_Edit& editor)
{
    auto dialogs = std::make_shared<LifeCycleDialogs>();
    editor.m_SetDialogServices(dialogs);
    return dialogs;
}

} // namespace Tarvex::editor::ui
