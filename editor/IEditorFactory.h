#pragma once

// What the platform makes for the editor: the concrete services of layers
// above the editor core, handed over by the composition root
// (Platforms/Gtk/) or by a test.

#include <memory>

#include "editor/KeyboardState.h"

class CQVRBaseApp_Edit;

namespace Tarvex {
class ItemFactory;
}

namespace Tarvex::editor {

class IEditorFactory {
public:
    virtual ~IEditorFactory() = default;

    // The factory of room items, walls and rooms for the editor's plans.
    virtual std::unique_ptr<Tarvex::ItemFactory> m_CreateItemFactory(CQVRBaseApp_Edit& app) = 0;
    // The interpreter of one key event; none means every key is kind 0.
    virtual std::unique_ptr<KeyboardInterpreter> m_CreateKeyboardInterpreter() { return nullptr; }
};

} // namespace Tarvex::editor
