#pragma once

// The UI role: what the editor core asks of the widget toolkit (dialogs,
// panels, toolbars as panels, the number pad, the add-room hint and the
// centred message). The toolkit's UI object fills it (ui/); every operation
// has a neutral default (nothing open, nothing shown), so the editor core
// works on its own. The composition root, and tests on the headless editor,
// hand the editor the toolkit's object (CQVRBaseApp_Edit::m_SetUiServices).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"

class CQVRBaseApp_Edit;
class CQVRObject;

namespace Tarvex::editor {

class ClickTargetSource;
class CurrentCycle;
class InputDialog;
struct FrameUi;
struct KeyboardState;

class UiServices {
public:
    UiServices();
    virtual ~UiServices();
    UiServices(const UiServices&) = delete;
    UiServices& operator=(const UiServices&) = delete;

    // ---- input: dialogs, panels and toolbars --------------------------------
    // The open dialogs, the lowest first.
    virtual std::vector<InputDialog*> m_GetDialogs(CQVRBaseApp_Edit& /*editor*/) { return {}; }
    // The panels that are shown, in the order they add targets: the
    // bottom-right links, the EPC links, the bottom toolbar, the add-room
    // hint, the top toolbar, the open number pad.
    virtual std::vector<ClickTargetSource*> m_GetPanels(CQVRBaseApp_Edit& /*editor*/) { return {}; }
    // The UI element's action reports itself enabled.
    virtual bool m_IsElementEnabled(CQVRBaseApp_Edit& /*editor*/, const CQVRObject& /*element*/) { return true; }
    // The UI element's shortcut text (a tooltip starts when it is not empty).
    virtual std::string m_GetShortcutText(const CQVRObject& /*element*/) { return std::string(); }
    virtual void m_CloseSubToolbars(CQVRBaseApp_Edit& /*editor*/) { }
    // Closes the sub-toolbars the pointer has left; true when the view must
    // be redrawn.
    virtual bool m_CheckSubToolbarHover(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*pixel*/) { return false; }
    // The open number pad's key input; true when used.
    virtual bool m_NumberPadOnKey(CurrentCycle& /*cycle*/, const KeyboardState& /*key*/) { return false; }
    // The number pad's model is told it closes (before it is deleted).
    virtual void m_OnNumberPadClosed(CQVRBaseApp_Edit& /*editor*/) { }
    // A message in the middle of the view, closed after the time given.
    virtual void m_ShowCentredMessage(CQVRBaseApp_Edit& /*editor*/, const std::string& /*text*/,
                                      uint32_t /*durationMs*/)
    {
    }

    // ---- the frame: the toolkit's panels --------------------------------------
    // The panels on show; null when there is no toolkit.
    virtual FrameUi* m_GetUi(CQVRBaseApp_Edit& /*app*/) { return nullptr; }
    // Whether the bottom-right links are shown with the bottom toolbar.
    virtual bool m_ShowBottomRightLinks(CQVRBaseApp_Edit& /*app*/) { return false; }
    // 0 no energy links, 1 normal, 2 while the wall-height number pad is open.
    virtual int32_t m_GetEpcLinksMode(CQVRBaseApp_Edit& /*app*/) { return 0; }
    // Keeps the open number pad placed while its model is valid and closes
    // it (its UI and its model) otherwise.
    virtual void m_CheckNumberPad(CQVRBaseApp_Edit& /*app*/) { }
    virtual int m_GetScreenDpi(CQVRBaseApp_Edit& /*app*/) { return 96; }
    // The top toolbar's colour and opacity (the strip above it on tablets
    // and phones).
    virtual int m_GetTopToolbarColour(CQVRBaseApp_Edit& /*app*/) { return 0xFFFFFF; }
    virtual float m_GetTopToolbarOpacity(CQVRBaseApp_Edit& /*app*/) { return 1.0F; }

    // ---- the editor's hooks the toolkit answers ---------------------------------
    virtual bool m_IsNumberPadOpen(CQVRBaseApp_Edit& /*app*/) { return false; }
    virtual void m_DeleteNumberPad(CQVRBaseApp_Edit& /*app*/) { }
    // The bottom toolbar's rectangle; empty without one.
    virtual CMRect m_GetBottomToolbarRect(CQVRBaseApp_Edit& /*app*/) { return CMRect(); }
    // The top toolbar's rectangle; empty without one.
    virtual CMRect m_GetTopToolbarRect(CQVRBaseApp_Edit& /*app*/) { return CMRect(); }
    // Shows the add-room hint when the top toolbar allows it, else drops it.
    virtual void m_UpdateAddRoomHint(CQVRBaseApp_Edit& /*app*/) { }
    virtual void m_ReleaseAddRoomHint(CQVRBaseApp_Edit& /*app*/) { }
    virtual void m_RelayoutBottomRightLinks(CQVRBaseApp_Edit& /*app*/) { }
    virtual void m_ReleaseToolbars(CQVRBaseApp_Edit& /*app*/) { }
    virtual void m_CloseDialogsOnResize(CQVRBaseApp_Edit& /*app*/) { }

    // The UI element under the pointer, which elements set for themselves
    // when asked for their rectangle at a point.
    std::weak_ptr<CQVRObject> m_hoveredElement;
};

} // namespace Tarvex::editor
