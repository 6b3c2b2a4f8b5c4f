#pragma once

// The dialog in which a room's square-area group is named: the typed name
// becomes one of the plan's own groups unless a group of that name exists,
// and the room is put into the group of that name.

#include <memory>
#include <string>

#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

class CRoom;

namespace Tarvex::editor::ui {

class CppUITextBox2;

class UIDlgSquareAreaGroupNames : public CppUIDialog2 {
public:
    UIDlgSquareAreaGroupNames(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoom>& room);
    // The rows: the title, the text box and OK / Cancel; the dialog must be
    // held shared first.
    static std::shared_ptr<UIDlgSquareAreaGroupNames> m_Make(CQVRBaseApp_Edit& app,
                                                             const std::shared_ptr<CRoom>& room);

    // OK is redrawn at once (enabled while there is text), the view 20 ms
    // later.
    void m_OnTextBoxChanged(CurrentCycle& cycle, UIEltPlatformControl& control) override;
    void m_RedrawEnterButton(CQVRBaseApp_Edit& app);
    // The typed name (as typed) becomes the room's group; the dialog closes.
    void m_ApplyGroupName(CQVRBaseApp_Edit& app);
    std::string m_GetTypedText() const;

    class OnOK : public ClickableAction {
    public:
        explicit OnOK(const std::shared_ptr<UIDlgSquareAreaGroupNames>& dialog) : m_dialog(dialog) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgSquareAreaGroupNames> m_dialog;
    };

    std::weak_ptr<CRoom> m_room;
    std::shared_ptr<CppUITextBox2> m_textBox;
};

} // namespace Tarvex::editor::ui
