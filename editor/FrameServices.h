#pragma once

// What the frame preparation and the plan painter ask of the parts of the
// editor above its core: the toolkit's panels (toolbars, link panels, the
// number pad, the add-room hint and the dialogs), the item editors, the item
// menu, QuickDraw, the room creator and the start screen's picture. Every
// operation has a neutral default (no panel, no tool, items laid out and
// replayed from their own display lists), so the editor paints real frames
// on its own; the composition root hands over the real services
// (CQVRBaseApp_Edit::m_SetFrameServices).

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

    // ---- the toolkit --------------------------------------------------------
    // The panels on show; null when there is no toolkit.
    virtual FrameUi* m_GetUi(CQVRBaseApp_Edit& /*app*/) { return nullptr; }
    // Whether the bottom-right links are shown with the bottom toolbar.
    virtual bool m_ShowBottomRightLinks(CQVRBaseApp_Edit& /*app*/) { return false; }
    // 0 no energy links, 1 normal, 2 while the wall-height number pad is open.
    virtual int32_t m_GetEpcLinksMode(CQVRBaseApp_Edit& /*app*/) { return 0; }
    // Makes a link panel ("UIBottomRightLinks" or "UIEpcLinks") with its root
    // container's two sizes and two values and the toolbars' style; none by
    // default.
    virtual std::shared_ptr<FramePanel> m_MakeLinksPanel(CQVRBaseApp_Edit& /*app*/, const std::string& /*name*/,
                                                         int32_t /*width*/, int32_t /*height*/, int32_t /*first*/,
                                                         int32_t /*second*/)
    {
        return {};
    }
    // Keeps the open number pad placed while its model is valid and closes
    // it (its UI and its model) otherwise.
    virtual void m_CheckNumberPad(CQVRBaseApp_Edit& /*app*/) { }
    virtual int m_GetScreenDpi(CQVRBaseApp_Edit& /*app*/) { return 96; }
    // The top toolbar's colour and opacity (the strip above it on tablets
    // and phones).
    virtual int m_GetTopToolbarColour(CQVRBaseApp_Edit& /*app*/) { return 0xFFFFFF; }
    virtual float m_GetTopToolbarOpacity(CQVRBaseApp_Edit& /*app*/) { return 1.0F; }
    // The extension the energy view shows, as chosen in the energy links
    // panel; none for every extension.
    virtual std::optional<int32_t> m_GetEnergyViewExtension(CQVRBaseApp_Edit& /*app*/) { return std::nullopt; }

    // ---- the item editors --------------------------------------------------------
    // Lays the item out for the frame into its draw data. By default the item
    // makes its display lists (rebuilt through the plan symbols) and bounds.
    virtual void m_PrepareItem(CQVRBaseApp_Edit& app, const std::shared_ptr<DrawDataForItem>& drawData,
                               const std::shared_ptr<CRoomItem>& item, bool energyView, int highlight);
    // Stairs that reach the current floor lay themselves out again; by
    // default they rebuild their parts.
    virtual void m_RefreshStairs(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoomItem>& stairs);

    // ---- the item menu -------------------------------------------------------------
    virtual bool m_IsItemMenuValid(CQVRBaseApp_Edit& /*app*/) { return false; }
    virtual std::size_t m_GetItemMenuRowCount(CQVRBaseApp_Edit& /*app*/) { return 0; }
    virtual void m_LayoutItemMenu(CQVRBaseApp_Edit& /*app*/) { }
    // The menu's rectangle once laid out (pixels).
    virtual CMRect m_GetItemMenuRect(CQVRBaseApp_Edit& /*app*/) { return CMRect(); }
    virtual void m_DrawItemMenu(CQVRBaseApp_Edit& /*app*/, Tarvex::Drawing& /*drawing*/,
                                const std::shared_ptr<CQVRObject>& /*hovered*/)
    {
    }
    // The selected item drawn last, from its cached drawing.
    virtual void m_DrawSelectedItem(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing,
                                    const std::shared_ptr<CRoomItem>& item, const std::shared_ptr<CQVRObject>& hovered);

    // ---- QuickDraw and the room creator ----------------------------------------
    virtual void m_PrepareQuickDraw(CQVRBaseApp_Edit& /*app*/) { }
    virtual void m_DrawQuickDraw(CQVRBaseApp_Edit& /*app*/, Tarvex::Drawing& /*drawing*/, bool /*noDialog*/) { }
    // The room creator's step value (-1 in its initial state).
    virtual int32_t m_GetRoomCreatorStep(CQVRBaseApp_Edit& /*app*/) { return -1; }
    virtual void m_PrepareRoomCreatorDraw(CQVRBaseApp_Edit& /*app*/, DrawDataForFloorInEditor* /*floorData*/,
                                          const CQVRMapping& /*mapping*/, bool /*noDialog*/)
    {
    }
    virtual void m_DrawRoomCreator(CQVRBaseApp_Edit& /*app*/, Tarvex::Drawing& /*drawing*/,
                                   CQVRDrawTextMeasurer* /*measurer*/)
    {
    }
    // A custom painter of the floor's sub-layer (the room creator's wall
    // chooser); true when it painted and nothing else of the floor is.
    virtual bool m_DrawCustomLayer(CQVRBaseApp_Edit& /*app*/, Tarvex::Drawing& /*drawing*/) { return false; }

    // ---- pointer state the painter reads -----------------------------------------
    // The wall the pointer drags (the wall-drag view is painted while there
    // is one); none by default.
    virtual std::shared_ptr<CWall> m_GetDraggedWall(CQVRBaseApp_Edit& /*app*/) { return {}; }
    // The wall under the pointer; none by default.
    virtual std::shared_ptr<CWall> m_GetHoveredWall(CQVRBaseApp_Edit& /*app*/) { return {}; }
    // The selected item, drawn last; none by default.
    virtual std::shared_ptr<CRoomItem> m_GetSelectedItem(CQVRBaseApp_Edit& /*app*/) { return {}; }

    // ---- the start screen ------------------------------------------------------------
    // The start screen's picture scaled to cover the rectangle.
    virtual void m_DrawStartBackground(CQVRBaseApp_Edit& /*app*/, Tarvex::Drawing& /*drawing*/, const CMRect& /*rect*/)
    {
    }
};

} // namespace Tarvex::editor
