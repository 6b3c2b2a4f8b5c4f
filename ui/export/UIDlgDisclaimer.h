#pragma once

// The plan images' disclaimer: one text for the plan, edited in a box that
// keeps the Enter key for itself (only OK confirms). OK with a changed text
// stores it and sends it with the 2D or 3D style the page was opened from,
// after which fresh previews are asked for; an unchanged text sends
// nothing. Cancel or Esc changes nothing.

#include <memory>

#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::ui {

class CppUITextBox2;

class UIDlgDisclaimer : public CppUIDialog2 {
public:
    // Confirms the dialog it points at (owned by the dialog's OK button).
    class OnOK : public ClickableAction {
    public:
        explicit OnOK(UIDlgDisclaimer* dialog) : m_dialog(dialog) { }
        bool RunAction(CurrentCycle& cycle) override;

        UIDlgDisclaimer* m_dialog = nullptr;
    };

    UIDlgDisclaimer(CQVRBaseApp_Edit& app, bool is3d);
    ~UIDlgDisclaimer() override;

    // The box is a platform control placed for the view's size.
    bool m_ClosesOnResize() const override { return true; }

    std::shared_ptr<CppUITextBox2> m_textBox;
    bool m_is3d = false;
};

} // namespace Tarvex::editor::ui
