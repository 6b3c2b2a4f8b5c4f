#pragma once

// The note's text editor: a title, one box of several lines (Enter starts a
// new line, Ctrl+Enter presses OK) and OK and Cancel. OK stores the text as
// typed, line breaks and all, as one undo step "Edit note" when it changed,
// and closes the dialog. The note is held weakly: a note an undo or a delete
// took away while the dialog was open is left alone and the dialog closes.

#include <memory>
#include <string>

#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

class RoomItemNote;

namespace Tarvex::editor::ui {

class CppUITextBox2;

class UIDlgEditNoteText : public CppUIDialog2 {
public:
    UIDlgEditNoteText(CQVRBaseApp_Edit& editor, const std::shared_ptr<RoomItemNote>& note);
    static std::shared_ptr<UIDlgEditNoteText> m_Make(CQVRBaseApp_Edit& editor,
                                                     const std::shared_ptr<RoomItemNote>& note);

    bool m_ClosesOnResize() const override { return true; }
    std::string m_GetTypedText() const;

    class OnOK : public ClickableAction {
    public:
        explicit OnOK(const std::shared_ptr<UIDlgEditNoteText>& dialog) : m_dialog(dialog) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgEditNoteText> m_dialog;
    };

    std::weak_ptr<RoomItemNote> m_note;
    std::shared_ptr<CppUITextBox2> m_textBox;
};

// Opens the dialog for the note in place of every dialog.
std::shared_ptr<UIDlgEditNoteText> OpenNoteTextDialog(CQVRBaseApp_Edit& editor,
                                                      const std::shared_ptr<RoomItemNote>& note);

} // namespace Tarvex::editor::ui
