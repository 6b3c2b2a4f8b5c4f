#pragma once

// Targets of what is drawn on top of the plan: the drag handles of the
// selected item, the open item menu as a whole and one row of it. All are
// pixel targets; each holds its object weakly and answers false, or does
// nothing, once the object has gone.

#include <memory>

#include "core/CQVRObject.h"
#include "editor/ClickItem.h"

namespace Tarvex::editor {

class ItemHandle;

// A row of the item menu as its target sees it; the item menus implement it.
class CItemMenuBar : public CQVRObject {
public:
    // The row's own test of the pixel point.
    virtual bool HitTest(CQVRBaseApp_Edit& editor, const CMPoint& pixel) = 0;
    // The row was clicked; command rows queue their action.
    virtual bool m_OnClick(CQVRBaseApp_Edit& editor) = 0;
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
