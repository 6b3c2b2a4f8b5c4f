#pragma once

// Targets of what is drawn on top of the plan: the drag handles of the
// selected item, the open item menu as a whole and one row of it. All are
// pixel targets; each holds its object weakly and answers false, or does
// nothing, once the object has gone.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/CMRect.h"
#include "core/CQVRObject.h"
#include "editor/ClickItem.h"

class CAction;
class CQVRDrawTextMeasurer;

namespace Tarvex {

class Drawing;

// The drawer of one menu row: paints the row and says where its text goes.
// Drawers are made with their own type inside a shared pointer and are
// never deleted through this interface.
class IMenuBarDraw {
public:
    // The row in the surface; lineHeight is the menu's text line height,
    // indent the x offset of the text column from the row's left edge.
    virtual bool Draw(Drawing& drawing, bool highlighted, int lineHeight, int indent, const CMRect& menuRect,
                      int fontSize, const CMRect& rowRect, uint32_t textColour, bool disabled)
        = 0;
    // (left, width) of the row inside a menu of the width.
    virtual std::pair<int, int> GetTextMargins(int menuWidth, bool iconColumn) = 0;

protected:
    IMenuBarDraw() = default;
    IMenuBarDraw(const IMenuBarDraw&) = default;
    IMenuBarDraw& operator=(const IMenuBarDraw&) = default;
    ~IMenuBarDraw() = default;
};

} // namespace Tarvex

namespace Tarvex::editor {

// One row of the item menu: its drawer, its place inside the menu (written by
// the menu's layout) and its action. The item menus derive the row kinds.
class ItemHandle;
class CClickList;

class CItemMenuBar : public CQVRObject {
public:
    // The standard height, or the row's own.
    virtual int GetHeight(int standardHeight) const { return standardHeight; }
    virtual int GetTextInset() const { return 0; }
    // Width of the row's text at the font size.
    virtual int GetWidth(CQVRDrawTextMeasurer& /*measurer*/, int /*fontSize*/) const { return 0; }
    // Adds the row's click item over its screen rectangle; nothing by default.
    virtual void AddClickItem(CClickList& /*list*/, const std::shared_ptr<CItemMenuBar>& /*row*/,
                              const CMRect& /*menuRect*/)
    {
    }
    // The row's own test of the pixel point.
    virtual bool HitTest(CQVRBaseApp_Edit& editor, const CMPoint& pixel) = 0;
    virtual bool IsSeparator() const { return false; }
    // The row that Delete and Backspace run.
    virtual bool IsDeleteRow() const { return false; }
    // The row was clicked; command rows queue their action.
    virtual bool m_OnClick(CQVRBaseApp_Edit& /*editor*/) { return false; }
    virtual std::string GetText() const { return {}; }
    // Colours hold red in the low byte.
    virtual uint32_t GetTextColour() const { return 0; }

    // The row's screen rectangle inside the menu's.
    CMRect m_GetScreenRect(const CMRect& menuRect) const;
    // Grey and not clickable: while its action is not enabled, or, for a row
    // without an action, while its own flag is set.
    bool m_IsDisabled() const;

    std::shared_ptr<Tarvex::IMenuBarDraw> m_drawer;
    int32_t m_top = 0;
    int32_t m_left = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::shared_ptr<CAction> m_action;
    bool m_disabled = false;
    // The menu that holds the row (not owned; it outlives its rows).
    CQVRObject* m_owner = nullptr;
};

// A press on a handle starts dragging it.
class ItemHandleClickItem : public ClickItemPixels {
public:
    static constexpr int32_t s_halfSize = 16;

    // The square of 32 x 32 pixels centred on the handle's pixel.
    ItemHandleClickItem(const std::shared_ptr<ItemHandle>& handle, const CMPoint& pixel);

    bool m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping,
                        const CMPoint& pixel) const override;
    void m_OnMouseDown(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override;

    std::weak_ptr<ItemHandle> m_handle;
};

// The open menu's background: a press on it keeps the menu open and does
// nothing else.
class ItemMenuClickItem : public ClickItemPixels {
public:
    ItemMenuClickItem(const std::shared_ptr<CQVRObject>& menu, const CMRect& rect);

    bool m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping,
                        const CMPoint& pixel) const override;
    bool m_IsInMenu(const CQVRObject* menu) const override;

    std::weak_ptr<CQVRObject> m_menu;
};

// One row of the open menu, clicked as the row decides.
class MenuTextClickItem : public ClickItemPixels {
public:
    // The row's rectangle already moved by the menu's screen position.
    MenuTextClickItem(const std::shared_ptr<CItemMenuBar>& row, const CMRect& rect);

    bool m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping,
                        const CMPoint& pixel) const override;
    void m_OnClick(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override;
    bool m_IsForMenuRow(const CQVRObject* row) const override;

    std::weak_ptr<CItemMenuBar> m_row;
};

} // namespace Tarvex::editor
