#pragma once

// The plan images' disclaimer: one text for the plan, edited in a box that
// keeps the Enter key for itself (only OK confirms). OK with a changed text
// stores it and sends it with the 2D or 3D style the page was opened from,
// after which fresh previews are asked for; an unchanged text sends
// nothing. Cancel or Esc changes nothing.

#include <memory>

#include "editor/WeakDialogAction.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::ui {

class CppUITextBox2;

class UIDlgDisclaimer : public CppUIDialog2 {
public:
    // Confirms the dialog. It holds the dialog weakly: queued in the pass
    // that closes the dialog, it finds the dialog gone.
    class OnOK : public WeakDialogAction<UIDlgDisclaimer, ClickableAction> {
    public:
        using WeakDialogAction::WeakDialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgDisclaimer& dialog) override;
    };

    // The dialog, built, its actions knowing it.
    static std::shared_ptr<UIDlgDisclaimer> s_Make(CQVRBaseApp_Edit& app, bool is3d);
    // Builds nothing: s_Make builds the dialog.
    UIDlgDisclaimer(CQVRBaseApp_Edit& app, bool is3d);
    ~UIDlgDisclaimer() override;

    // The box is a platform control placed for the view's size.
    bool m_ClosesOnResize() const override { return true; }

    std::shared_ptr<CppUITextBox2> m_textBox;
    bool m_is3d = false;

private:
    void m_Build(CQVRBaseApp_Edit& app, const std::shared_ptr<UIDlgDisclaimer>& self);
};

} // namespace Tarvex::editor::ui
