#pragma once

// The action base of every click of the toolkit's own UI: it knows the
// container of the clicked widget and the widget itself, both weakly, so a
// queued action never keeps a closed dialog's widgets alive.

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

} // namespace Tarvex::editor::ui
