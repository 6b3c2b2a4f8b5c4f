/*
 * Tests and serves the pixel targets of handles, the item menu and its rows. Each constructor
 * gives the base class a rectangle and keeps a weak pointer to the object. The tests need both a
 * living object and a pixel inside the rectangle. A press on a handle installs a drag tracker,
 * while a click on a row is passed to the row itself.
 */
#include "editor/HandleClickItems.h"

#include "drawing/CQVRMapping.h"
#include "editor/CAction.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/ItemHandles.h"

namespace Tarvex::editor {

CMRect CItemMenuBar::m_GetScreenRect(const CMRect& menuRect) const
{
    // The row's place is relative to the menu: with the menu's left at 200, m_left 5 and m_width
    // 90, the row runs from 205 to 295.
    return CMRect(menuRect.m_left + m_left, menuRect.m_top + m_top, menuRect.m_left + m_left + m_width,
                  menuRect.m_top + m_top + m_height);
}

// An action, when there is one, decides alone and m_disabled is ignored.
bool CItemMenuBar::m_IsDisabled() const { return m_action ? !m_action->IsEnabled() : m_disabled; }

// A handle at pixel (100, 50) gets the square from (84, 34) to (116, 66). The sums are made in 64
// bits so that a pixel near the integer limits is clamped and does not wrap.
ItemHandleClickItem::ItemHandleClickItem(const std::shared_ptr<ItemHandle>& handle, const CMPoint& pixel)
    : ClickItemPixels(handle, -1,
                      CMRect(CMPoint::m_ClampCoordinate(int64_t(pixel.m_x) - s_halfSize),
                             CMPoint::m_ClampCoordinate(int64_t(pixel.m_y) - s_halfSize),
                             CMPoint::m_ClampCoordinate(int64_t(pixel.m_x) + s_halfSize),
                             CMPoint::m_ClampCoordinate(int64_t(pixel.m_y) + s_halfSize))),
      m_handle(handle)
{
}

bool ItemHandleClickItem::m_HitTestExact(CQVRBaseApp_Edit& /*editor*/, CQVRDrawTextMeasurer* /*measurer*/,
                                         const CQVRMapping& mapping, const CMPoint& pixel) const
{
    return !m_handle.expired() && m_HitTest(mapping, pixel, pixel);
}

void ItemHandleClickItem::m_OnMouseDown(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel)
{
    // The locked pointer keeps the handle alive until the tracker has been given it.
    const std::shared_ptr<ItemHandle> handle = m_handle.lock();
    if (!handle)
        return;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    editor.m_SetTracker(std::make_shared<ItemHandleTracker>(handle, mapping.m_ScreenToPlan(pixel)));
    // The plan and the selection are drawn again without the dragged item.
    for (const int subLayer : {0, 2, 5})
        editor.m_layers->m_main.m_SetChanged(subLayer);
}

ItemMenuClickItem::ItemMenuClickItem(const std::shared_ptr<CQVRObject>& menu, const CMRect& rect)
    : ClickItemPixels(menu, -1, rect), m_menu(menu)
{
}

bool ItemMenuClickItem::m_HitTestExact(CQVRBaseApp_Edit& /*editor*/, CQVRDrawTextMeasurer* /*measurer*/,
                                       const CQVRMapping& mapping, const CMPoint& pixel) const
{
    return !m_menu.expired() && m_HitTest(mapping, pixel, pixel);
}

bool ItemMenuClickItem::m_IsInMenu(const CQVRObject* menu) const
{
    const std::shared_ptr<CQVRObject> own = m_menu.lock();
    // The test of own matters: without it a menu that has gone would match a null argument.
    return own && own.get() == menu;
}

MenuTextClickItem::MenuTextClickItem(const std::shared_ptr<CItemMenuBar>& row, const CMRect& rect)
    : ClickItemPixels(row, -1, rect), m_row(row)
{
}

bool MenuTextClickItem::m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* /*measurer*/,
                                       const CQVRMapping& mapping, const CMPoint& pixel) const
{
    const std::shared_ptr<CItemMenuBar> row = m_row.lock();
    // The cheap rectangle test comes first, so the row is asked only about pixels inside its
    // target.
    if (!row || !m_HitTest(mapping, pixel, pixel))
        return false;
    // The row tests the pixel after a round trip through plan units, which
    // may move it by a truncated pixel.
    return row->HitTest(editor, mapping.m_PlanToScreen(mapping.m_ScreenToPlan(pixel)));
}

void MenuTextClickItem::m_OnClick(CurrentCycle& cycle, const CQVRMapping& /*mapping*/, const CMPoint& /*pixel*/)
{
    // The row's answer is dropped, and a row that went away before the click is passed over.
    if (const std::shared_ptr<CItemMenuBar> row = m_row.lock())
        (void)row->m_OnClick(cycle.m_GetApp());
}

bool MenuTextClickItem::m_IsForMenuRow(const CQVRObject* row) const
{
    const std::shared_ptr<CItemMenuBar> own = m_row.lock();
    return own && own.get() == row;
}

} // namespace Tarvex::editor
