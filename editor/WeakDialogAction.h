#pragma once

// The base of a dialog's own actions: the action holds its dialog weakly. It
// can outlive the dialog (queued by a click in the pass that closes the
// dialog, or reached through a click item made before the close), and then
// changes nothing. While it runs it holds the dialog, so that a step that
// closes the dialog finds it whole to the end. Base is the action class the
// dialog's widgets expect (CAction, or the toolkit's clickable action).

#include <memory>
#include <utility>

#include "editor/CAction.h"

namespace Tarvex::editor {

template <typename Dialog, typename Base = CAction> class WeakDialogAction : public Base {
public:
    explicit WeakDialogAction(std::weak_ptr<Dialog> dialog) : m_dialog(std::move(dialog)) { }
    bool RunAction(CurrentCycle& cycle) final
    {
        const std::shared_ptr<Dialog> dialog = m_dialog.lock();
        return dialog ? m_RunOn(cycle, *dialog) : true;
    }
    virtual bool m_RunOn(CurrentCycle& cycle, Dialog& dialog) = 0;
    std::weak_ptr<Dialog> m_dialog;
};

} // namespace Tarvex::editor
