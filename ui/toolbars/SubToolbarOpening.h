#pragma once

// The action of a toolbar button that opens a sub-toolbar under itself: it
// makes the sub-toolbar for its button and hands it to the button's toolbar,
// which keeps one open sub-toolbar at a time.

#include <functional>
#include <memory>

#include "editor/CurrentCycle.h"
#include "ui/ClickableAction.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor::ui {

class CppUIElement2;
class CppUIToolbar;

// Makes the sub-toolbar with the action's button as its opener and toggles
// it on the button's toolbar. Nothing when the button has gone (the toolbar
// closed before the queued action ran) or has no toolbar.
void OpenSubToolbarUnderButton(
    CQVRBaseApp_Edit& app, const ActionForToolbarButton& action,
    const std::function<std::shared_ptr<CppUIToolbar>(CQVRBaseApp_Edit&, const std::shared_ptr<CppUIElement2>&)>& make);

// The opening action of one sub-toolbar class; always handled.
template <class SubToolbar> class OpenSubToolbarAction : public ActionForToolbarButton {
public:
    bool RunAction(CurrentCycle& cycle) override
    {
        OpenSubToolbarUnderButton(cycle.m_GetApp(), *this,
                                  [](CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& button) {
                                      return std::make_shared<SubToolbar>(app, button);
                                  });
        return true;
    }
};

} // namespace Tarvex::editor::ui
