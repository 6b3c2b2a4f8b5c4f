#pragma once

// The action base of every click of the toolkit's own UI: it knows the
// container of the clicked widget and the widget itself, both weakly, so a
// queued action never keeps a closed dialog's widgets alive. The actions of
// toolbar buttons also know the button that runs them (actions that open
// sub-toolbars find the button's toolbar through it).

#include <memory>

#include "editor/CAction.h"

namespace Tarvex::editor::ui {

class CppUIElement2;

class ClickableAction : public CAction {
public:
    ClickableAction() = default;
    explicit ClickableAction(std::function<void()> callback) : CAction(std::move(callback)) { }

    // The container that holds the clicked widget.
    std::weak_ptr<CppUIElement2> m_container;
    // The clicked widget.
    std::weak_ptr<CppUIElement2> m_element;
};

class ActionForToolbarButton : public ClickableAction {
public:
    using ClickableAction::ClickableAction;

    // The toolbar button (push button, image button or add-item button)
    // that runs the action.
    std::weak_ptr<CppUIElement2> m_toolbarButton;
};

} // namespace Tarvex::editor::ui
