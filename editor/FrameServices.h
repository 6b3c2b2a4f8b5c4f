#pragma once

// The panel types the frame sees (toolkit panels and the toolkit's root),
// and what the painter asks of the parts of the editor that have no role of
// their own: the dragged and hovered wall and the start screen's picture.
// Every operation has a neutral default; the composition root hands over the
// real services (CQVRBaseApp_Edit::m_SetFrameServices). The toolkit, the
// toolbars, the room tools, the item editors and the item menu paint through
// their own roles.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CMRect.h"

class CQVRBaseApp_Edit;
class CQVRDrawTextMeasurer;
class CQVRMapping;
class CQVRObject;
class CRoomItem;
class CWall;

namespace Tarvex {
class Drawing;
class DrawDataForItem;
} // namespace Tarvex

namespace Tarvex::editor {

class DrawDataForFloorInEditor;
class PrepareToDraw;

// A panel of the toolkit as the frame sees it: a toolbar, a link panel, the
// number pad, a hint or a dialog.
class FramePanel {
public:
    virtual ~FramePanel() = default;

    virtual std::string m_GetName() const = 0;
    // Lays the panel out for the frame: the view's client rectangle, the
    // text measurer, three flags whose meaning is the panel's, the screen DPI.
    virtual void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                           CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi)
        = 0;
    virtual void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third) = 0;
    // Where the panel lies on screen once laid out (pixels).
    virtual CMRect m_GetScreenRect() const { return CMRect(); }
    // Dialogs: the dialog covers what lies beneath it (false only for the
    // centred message).
    virtual bool m_IsOpaque() const { return true; }
    // Dialogs: the item menu is not drawn while this dialog is on top.
    virtual bool m_HidesItemMenu() const { return true; }
    // Link panels: the links mode the panel was made for.
    virtual int32_t m_GetLinksMode() const { return 1; }
    // Dialogs: the dialogs beneath this one are not drawn.
    virtual bool m_HidesLowerDialogs() const { return false; }
    // Dialogs: the toolbars are drawn beneath the dialog (every dialog but
    // the start screen).
    virtual bool m_DimsToolbars() const { return true; }
};

// The toolkit's root as the frame sees it: the panels on show.
struct FrameUi {
    // Keys of the panel map.
    static constexpr int32_t s_bottomRightLinksKey = 3;
    static constexpr int32_t s_energyLinksKey = 4;

    std::shared_ptr<FramePanel> topToolbar;
    std::shared_ptr<FramePanel> bottomToolbar;
    std::shared_ptr<FramePanel> addRoomHint;
    std::shared_ptr<FramePanel> numberPad;
    // The open dialogs, the oldest first.
    std::vector<std::shared_ptr<FramePanel>> dialogs;
    std::map<int32_t, std::shared_ptr<FramePanel>> panels;
    // Second references to the link panels of the map.
    std::shared_ptr<FramePanel> bottomRightLinks;
    std::shared_ptr<FramePanel> energyLinks;
    // The compass shown while the compass is edited.
    std::shared_ptr<CRoomItem> editedCompass;
};

class FrameServices {
public:
    FrameServices();
    virtual ~FrameServices();
    FrameServices(const FrameServices&) = delete;
    FrameServices& operator=(const FrameServices&) = delete;

    // ---- pointer state the painter reads -----------------------------------------
    // The wall the pointer drags (the wall-drag view is painted while there
    // is one); none by default.
    virtual std::shared_ptr<CWall> m_GetDraggedWall(CQVRBaseApp_Edit& /*app*/) { return {}; }
    // The wall under the pointer; none by default.
    virtual std::shared_ptr<CWall> m_GetHoveredWall(CQVRBaseApp_Edit& /*app*/) { return {}; }
};

} // namespace Tarvex::editor
