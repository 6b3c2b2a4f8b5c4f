/*
 * Edits the text of one note in a dialog and writes it back to the plan. OpenNoteTextDialog closes
 * the open dialogs and pushes one built by m_Make, which fills the text box from the note and
 * hands the OK button an OnOK action. OnOK reads the box through m_GetTypedText, stores the text
 * if the note still belongs to the plan, and queues the close. Dialog and note are both reached
 * through weak pointers, so either may be gone by the time OK is pressed.
 */
#include "ui/dialogs/UIDlgEditNoteText.h"

#include <algorithm>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/RoomItemNote.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"

namespace Tarvex::editor::ui {

namespace note_text_dialog {

CppUIStyle NoteStyle()
{
    CppUIStyle style;
    GetDialogStyle(style);
    return style;
}

// The note while it still belongs to a room of the editor's plan (an undo
// builds the plan's rooms and items anew).
bool IsInPlan(CQVRBaseApp_Edit& editor, const RoomItemNote& note)
{
    // A removed room can stay alive through other pointers, so having a room is not enough: that
    // room must be found on a floor of the plan, and the note among its items. Pointers are
    // compared, so a rebuilt note with the same text does not count.
    const std::shared_ptr<CRoom> room = note.m_GetRoom();
    const CQVRData* plan = editor.m_GetData();
    if (!room || !plan)
        return false;
    bool roomInPlan = false;
    for (const auto& floor : plan->m_floors)
        if (floor && std::find(floor->m_rooms.begin(), floor->m_rooms.end(), room) != floor->m_rooms.end())
            roomInPlan = true;
    return roomInPlan
        && std::any_of(room->m_items.begin(), room->m_items.end(),
                       [&note](const std::shared_ptr<CRoomItem>& item) { return item.get() == &note; });
}

} // namespace note_text_dialog

UIDlgEditNoteText::UIDlgEditNoteText(CQVRBaseApp_Edit& editor, const std::shared_ptr<RoomItemNote>& note)
    : CppUIDialog2(editor, "UIDlgEditNoteText", 500, 200, note_text_dialog::NoteStyle()), m_note(note)
{
}

std::shared_ptr<UIDlgEditNoteText> UIDlgEditNoteText::m_Make(CQVRBaseApp_Edit& editor,
                                                             const std::shared_ptr<RoomItemNote>& note)
{
    // The widgets are added here and not in the constructor because OnOK needs a shared pointer to
    // the finished dialog.
    auto dialog = std::make_shared<UIDlgEditNoteText>(editor, note);
    const Strings* strings = editor.m_GetStrings();
    const std::string text = note ? note->m_text : std::string();
    auto rows = dialog->m_root->m_AddRowSet();
    dialog->m_AddTitleRow(*rows, strings ? strings->m_EditNote() : std::string("Edit note"));
    dialog->m_textBox
        = rows->m_AddRowWithPadding(0, 25, 2, 25, 2)->m_AddTextBox(editor, "EditNote", text, std::string(), true);
    if (dialog->m_textBox->m_control)
        dialog->m_textBox->m_control->m_SetTextIfChanged(text);
    dialog->m_AddEnterCancelButtons(*rows, strings ? strings->m_OK() : std::string("OK"),
                                    std::make_shared<OnOK>(dialog), dialog->m_style.m_normalButtons);
    return dialog;
}

std::string UIDlgEditNoteText::m_GetTypedText() const
{
    // A missing box or control reads as empty text, the same as a box the user cleared.
    return m_textBox && m_textBox->m_control ? m_textBox->m_control->m_GetText() : std::string();
}

bool UIDlgEditNoteText::OnOK::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<UIDlgEditNoteText> dialog = m_dialog.lock();
    if (!dialog)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const std::shared_ptr<RoomItemNote> note = dialog->m_note.lock();
    if (note && note_text_dialog::IsInPlan(editor, *note)) {
        const std::string text = dialog->m_GetTypedText();
        // Pressing OK on unchanged text adds no undo step.
        if (text != note->m_text) {
            note->m_text = text;
            // The cached drawing still shows the old text, so it is dropped along with the change.
            note->m_ClearCachedDrawing();
            editor.m_SetChanged("Edit note");
        }
    }
    // The close is queued, so the dialog is not taken down while its own button's action is
    // running. It is queued even when the note has gone.
    editor.m_QueueActionWithSource(std::make_shared<CppUIDialog2::CloseOneDialog>(), "UIDlgEditNoteText::OnOK");
    editor.m_WakeUp();
    return true;
}

std::shared_ptr<UIDlgEditNoteText> OpenNoteTextDialog(CQVRBaseApp_Edit& editor,
                                                      const std::shared_ptr<RoomItemNote>& note)
{
    CQVRIfcUI* shell = GetEditorUi(editor);
    if (!shell || !note)
        return nullptr;
    auto dialog = UIDlgEditNoteText::m_Make(editor, note);
    editor.m_ClearClickList();
    shell->m_GetDialogGroup().m_CloseAllDialogs();
    shell->m_GetDialogGroup().m_OpenDialog(editor, dialog);
    return dialog;
}

} // namespace Tarvex::editor::ui
