#include "ui/toolbars/SubToolbarOpening.h"

#include "ui/CppUIElement2.h"
#include "ui/CppUIToolbar.h"

namespace Tarvex::editor::ui {

void OpenSubToolbarUnderButton(
    CQVRBaseApp_Edit& app, const ActionForToolbarButton& action,
    const std::function<std::shared_ptr<CppUIToolbar>(CQVRBaseApp_Edit&, const std::shared_ptr<CppUIElement2>&)>& make)
{
    // Held for the rest of the run: the toggle may drop the toolbar that
    // holds the button.
    const std::shared_ptr<CppUIElement2> button = action.m_toolbarButton.lock();
    auto* clickable = dynamic_cast<CppUIClickableElement2*>(button.get());
    if (!clickable)
        return;
    CppUIToolbar* toolbar = clickable->m_GetContainingToolbar();
    if (!toolbar)
        return;
    toolbar->m_ToggleSubToolbar(app, make(app, button));
}

} // namespace Tarvex::editor::ui
