/*
 * Hosts the open item menu: it sizes and places the rows, draws them with an arrow towards the
 * item, and routes clicks and keys to them. OpenItemMenu has the menu build its rows, wraps it
 * with a layout in an ItemMenu and puts that in place of the menu open before. m_Layout then
 * measures the rows, lets the layout choose the rectangle and stores it in the menu. Drawing and
 * click items both read that stored rectangle, so m_Layout has to run before them and again after
 * the rows change.
 */
#include "editor/menus/ItemMenuHost.h"

#include <algorithm>

#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/CQVRMapping.h"
#include "drawing/Drawing.h"
#include "editor/ActionQueue.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/ClickItem.h"
#include "editor/CurrentCycle.h"
#include "editor/KeyboardState.h"

namespace Tarvex {

namespace {

// The menu rectangle with an arrow 16 px deep on a base 16 px wide below its
// bottom edge at x.
std::vector<CRealPoint> ArrowBelow(const CMRect& r, int32_t x)
{
    // The outline runs clockwise from the top left corner, so the arrow's points on the bottom
    // edge go from right to left.
    return {CRealPoint(r.m_left, r.m_top),     CRealPoint(r.m_right, r.m_top),     CRealPoint(r.m_right, r.m_bottom),
            CRealPoint(x + 8, r.m_bottom),     CRealPoint(x, r.m_bottom + 16),     CRealPoint(x - 8, r.m_bottom),
            CRealPoint(r.m_left, r.m_bottom)};
}

// The middle of the range, or the value kept 32 px from both ends of it.
int32_t KeepFromCorners(int32_t value, int32_t low, int32_t high)
{
    // Under 64 px the two margins would cross, and std::clamp is undefined when its low bound
    // exceeds its high one. Example: 0..50 gives 25, while in 0..200 a value of 10 becomes 32.
    if (high - 32 < low + 32)
        return (low + high) / 2;
    return std::clamp(value, low + 32, high - 32);
}

} // namespace

// Mode 0 puts the menu right of the target, mode 1 above it and mode 2 left of it. The first
// placement is remembered, and later calls start from that corner, so the menu stays put when its
// target moves; only mode 0 checks a remembered place against the view again.
CMRect MenuLayoutFloating::PlaceMenu(const editor::CItemMenu& menu, CQVRDrawTextMeasurer* /*measurer*/,
                                     const CMRect& view, const CMRect& target, bool iconColumn)
{
    if (menu.m_rows.empty())
        return CMRect();
    const editor::CItemMenuBar* widest = menu.m_rows.front().get();
    for (const auto& row : menu.m_rows)
        if (row->m_width > widest->m_width)
            widest = row.get();
    // Needs the measured text widths that m_Layout sets before each call, because m_Layout
    // overwrites them with the drawers' margins afterwards.
    const int32_t width = widest->m_width + widest->GetTextInset() + 8 + (iconColumn ? GetIconColumnWidth() : 0);
    const editor::CItemMenuBar& first = *menu.m_rows.front();
    const editor::CItemMenuBar& last = *menu.m_rows.back();
    // Row tops already include the top margin, so the first one is subtracted. Example: margin 8
    // and three rows of 30 give 8 + 68 + 30 - 8 = 98.
    const int32_t height = GetTopMargin() + last.m_top + last.m_height - first.m_top;
    const int32_t targetMiddle = (target.m_top + target.m_bottom) / 2;

    CMRect rect;
    switch (m_mode) {
    case 0: {
        const int32_t left = m_placed ? m_left : target.m_right + 20;
        const int32_t top = m_placed ? m_top : targetMiddle - height / 2;
        rect = CMRect(left, top, left + width, top + height);
        // The top is tested first, so a menu taller than the view keeps its upper rows visible and
        // runs over at the bottom.
        if (rect.m_top < view.m_top + 8)
            rect = CMRect(left, view.m_top + 8, left + width, view.m_top + 8 + height);
        else if (rect.m_bottom > view.m_bottom - 8)
            rect = CMRect(left, view.m_bottom - 8 - height, left + width, view.m_bottom - 8);
        // No room on the right: flip to the other side of the target. Example: view right 800,
        // target 700..740, width 150; the right edge would be 910, past 792, so the menu takes
        // 530..680.
        if (rect.m_right > view.m_right - 8)
            rect = CMRect(target.m_left - 20 - width, rect.m_top, target.m_left - 20, rect.m_bottom);
        break;
    }
    case 1: {
        if (m_placed) {
            rect = CMRect(m_left, m_top, m_left + width, m_top + height);
            break;
        }
        int32_t left = std::max((target.m_left + target.m_right) / 2 - width / 2, 0);
        if (left + width > view.m_right - 8)
            left = view.m_right - width - 8;
        // The 36 px are the arrow's 16 and a gap of 20 between its tip and the target.
        const int32_t top = target.m_top - height - 36;
        rect = CMRect(left, top, left + width, top + height);
        break;
    }
    case 2: {
        if (m_placed) {
            rect = CMRect(m_left, m_top, m_left + width, m_top + height);
            break;
        }
        int32_t left = target.m_left - width - 20;
        int32_t top = targetMiddle - height / 2;
        const bool aboveView = top < view.m_top + 8;
        if (aboveView || top + height > view.m_bottom - 8) {
            // With less than 8 px to spare at both ends the menu is centred on the view; otherwise
            // it moves just far enough to keep that margin on the side it crossed.
            if (height + 16 > view.m_Height())
                top = (view.m_top + view.m_bottom) / 2 - height / 2;
            else
                top = aboveView ? view.m_top + 8 : view.m_bottom - 8 - height;
        }
        if (left < view.m_left + 8)
            left = 8;
        rect = CMRect(left, top, left + width, top + height);
        break;
    }
    default:
        break;
    }
    // What is remembered is the corner after all shifts and flips, not the one first tried.
    m_placed = true;
    m_left = rect.m_left;
    m_top = rect.m_top;
    return rect;
}

std::vector<CRealPoint> MenuLayoutFloating::GetPointerShape(const CMRect& r, const CMRect& target) const
{
    const int32_t targetX = (target.m_left + target.m_right) / 2;
    if (m_mode == 1)
        return ArrowBelow(r, KeepFromCorners(targetX, r.m_left, r.m_right));
    // The side is chosen from where the target lies now rather than from the mode, so the arrow is
    // also right after mode 0 has flipped the menu. Example: for a menu from 100 to 300 and a
    // target middle at 90, the arrow sits at 132.
    const int32_t y = KeepFromCorners((target.m_top + target.m_bottom) / 2, r.m_top, r.m_bottom);
    if (targetX < (r.m_left + r.m_right) / 2)
        return {CRealPoint(r.m_left, r.m_top),  CRealPoint(r.m_right, r.m_top), CRealPoint(r.m_right, r.m_bottom),
                CRealPoint(r.m_left, r.m_bottom), CRealPoint(r.m_left, y + 8),   CRealPoint(r.m_left - 16, y),
                CRealPoint(r.m_left, y - 8)};
    return {CRealPoint(r.m_left, r.m_top),  CRealPoint(r.m_right, r.m_top),     CRealPoint(r.m_right, y - 8),
            CRealPoint(r.m_right + 16, y),  CRealPoint(r.m_right, y + 8),       CRealPoint(r.m_right, r.m_bottom),
            CRealPoint(r.m_left, r.m_bottom)};
}

std::vector<CRealPoint> MenuLayoutBottomRight::GetPointerShape(const CMRect& r, const CMRect& target) const
{
    return ArrowBelow(r, (target.m_left + target.m_right) / 2);
}

} // namespace Tarvex

namespace Tarvex::editor {

namespace {

constexpr uint32_t s_menuFill = 0xFFF0F0;
constexpr int s_plainTextOffset = 6;
constexpr int s_minimumTextHeight = 18;

} // namespace

// The layout remembers its placement, so each host owns its own; sharing one would open the next
// menu at the old place.
ItemMenu::ItemMenu(std::shared_ptr<CItemMenu> menu, std::unique_ptr<Tarvex::MenuLayout> layout)
    : m_menu(std::move(menu)), m_layout(std::move(layout))
{
}

bool ItemMenu::DeselectItemAndDeleteItemMenu::RunAction(CurrentCycle& cycle)
{
    cycle.m_GetApp().m_CloseItemMenu();
    return true;
}

// True for a click on the menu, on one of its rows, or on whatever the menu itself counts as its
// target.
bool ItemMenu::m_KeepsMenuOpen(const ClickItem& target) const
{
    if (target.m_IsInMenu(m_menu.get()) || target.m_GetObject() == m_menu.get())
        return true;
    for (const auto& row : m_menu->m_rows)
        if (target.m_IsForMenuRow(row.get()))
            return true;
    return m_menu->IsClickOnTarget(target);
}

bool ItemMenu::m_OnKey(CurrentCycle& cycle, const KeyboardState& key)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The menu may close while a row runs: keep it for the loop.
    const std::shared_ptr<CItemMenu> menu = m_menu;
    switch (key.m_kind) {
    // Rows are tried from the top until one reports the click handled. The key counts as used even
    // when none does.
    case KeyboardState::Enter:
        // A disabled row runs by key no more than by click.
        for (const auto& row : menu->m_rows)
            if (!row->m_IsDisabled() && row->m_OnClick(editor))
                break;
        return true;
    case KeyboardState::Escape:
        m_OnKeyEsc(editor);
        return true;
    // Runs the first enabled delete row. Without one the key is reported as unused, so the caller
    // can still act on it.
    case KeyboardState::Delete:
    case KeyboardState::Backspace:
        for (const auto& row : menu->m_rows)
            if (row->IsDeleteRow() && !row->m_IsDisabled()) {
                (void)row->m_OnClick(editor);
                return true;
            }
        return false;
    case KeyboardState::Left:
    case KeyboardState::Right:
        menu->OnArrowKey(editor, static_cast<KeyboardState::Kind>(key.m_kind));
        return true;
    default:
        return false;
    }
}

void ItemMenu::m_AddClickItems(CQVRBaseApp_Edit& editor, CClickList& list)
{
    const std::shared_ptr<CItemMenu> menu = m_menu;
    list.m_AddItem(std::make_unique<ItemMenuClickItem>(menu, menu->m_menuRect));
    // A disabled row gets no click item of its own, but the item for the whole menu still covers
    // its area.
    for (const auto& row : menu->m_rows)
        if (!row->m_IsDisabled())
            row->AddClickItem(list, row, menu->m_menuRect);
    menu->AddClickItems(editor, list);
}

void ItemMenu::m_Layout(CQVRBaseApp_Edit& editor)
{
    CItemMenu& menu = *m_menu;
    // Menus may end with a separator when no row followed it; it would only add empty height.
    if (!menu.m_rows.empty() && menu.m_rows.back()->IsSeparator())
        menu.m_rows.pop_back();
    if (menu.m_rows.empty())
        return;
    // An empty rectangle does not replace the last good one, so the arrow keeps pointing to where
    // the item was.
    const CMRect target = GetItemRect(editor);
    if (!target.m_IsEmpty())
        m_targetRect = target;
    const CMRect client = editor.m_GetClientRect();
    const bool largeScreen = editor.m_IsLargeScreen();
    CQVRDrawTextMeasurer* measurer = editor.m_GetTextMeasurer();
    const int fontSize = m_layout->GetFontSize();

    const int normal = m_layout->GetRowHeight();
    const int touch = m_layout->GetTouchRowHeight(largeScreen);
    int rowHeight = normal;
    // Touch rows shrink to fit the view but never below the normal height. Example: client height
    // 600, 16 px of separators, 15 rows, touch 48, normal 30: 568 / 15 = 37 is used; with 30 rows
    // it would be 18, so 30 is used.
    if (touch != normal) {
        const int standard = MeasureMenuTextHeight(measurer, fontSize, s_minimumTextHeight);
        int separators = 0;
        uint32_t rows = 0;
        for (const auto& row : menu.m_rows) {
            if (row->IsSeparator())
                separators += row->GetHeight(standard);
            else
                ++rows;
        }
        // Unsigned, so that a view too low for the separators leaves the
        // touch height.
        const uint32_t available = rows == 0 ? static_cast<uint32_t>(touch)
                                              : static_cast<uint32_t>(client.m_Height() - 16 - separators) / rows;
        rowHeight = std::max(normal, static_cast<int>(std::min(static_cast<uint32_t>(touch), available)));
    }

    int32_t y = m_layout->GetTopMargin();
    for (const auto& row : menu.m_rows) {
        row->m_top = y;
        row->m_height = row->GetHeight(rowHeight);
        row->m_left = row->GetTextInset();
        row->m_width = measurer ? row->GetWidth(*measurer, fontSize) : 0;
        y += row->m_height;
    }

    // The order matters: placing needs the rows' measured widths, and the drawers' margins need
    // the final menu width.
    const CMRect rect = m_layout->PlaceMenu(menu, measurer, client, target, menu.m_hasIconColumn);
    for (const auto& row : menu.m_rows) {
        if (!row->m_drawer)
            continue;
        const auto [left, width] = row->m_drawer->GetTextMargins(static_cast<int>(rect.m_Width()), menu.m_hasIconColumn);
        row->m_left = left;
        row->m_width = width;
    }
    menu.m_menuRect = rect;
}

void ItemMenu::m_Draw(Tarvex::Drawing& drawing, const CQVRObject* hovered)
{
    CItemMenu& menu = *m_menu;
    const int textOffset = menu.m_hasIconColumn ? m_layout->GetIconColumnWidth() : s_plainTextOffset;
    const std::unique_ptr<CQVRDrawTextMeasurer> measurer = drawing.m_CreateTextMeasurer();
    const int fontSize = m_layout->GetFontSize();
    const int rowTextHeight = MeasureMenuTextHeight(measurer.get(), fontSize, s_minimumTextHeight);
    // The body and its arrow are one polygon, filled first so that the highlight and the rows lie
    // on top.
    drawing.m_FillAndDrawPolygonSkia(m_layout->GetPointerShape(menu.m_menuRect, m_targetRect), true, s_menuFill, 1.0f,
                                     0, Tarvex::DashSolid, 1.0f, 1.0f);
    const CQVRMapping mapping = drawing.m_mapping;
    menu.DrawHighlight(drawing, mapping);
    menu.m_DrawRows(drawing, hovered, textOffset, fontSize, rowTextHeight, menu.m_menuRect);
}

// Closing goes through the action queue, so the host is not torn down directly from within its own
// key handling.
void ItemMenu::m_OnKeyEsc(CQVRBaseApp_Edit& editor)
{
    editor.m_actionQueue->m_PushWithSource(std::make_shared<DeselectItemAndDeleteItemMenu>(), "Menu::m_OnKeyEsc");
    editor.m_WakeUp();
}

// Also works without a measurer, giving the minimum. Example with minimum 18: a measured 15 gives
// 18, and 22 stays 22.
int MeasureMenuTextHeight(CQVRDrawTextMeasurer* measurer, int fontSize, int minimum)
{
    const int height = measurer ? measurer->m_MeasureText("A", "Tahoma", fontSize, true, false, false).height : 0;
    return std::max(height, minimum);
}

void OpenItemMenu(CQVRBaseApp_Edit& editor, std::shared_ptr<CItemMenu> menu, std::unique_ptr<Tarvex::MenuLayout> layout,
                  const std::shared_ptr<CRoomItem>& item)
{
    if (!menu || !layout)
        return;
    // Clearing first keeps a menu object that is opened again from showing its rows twice.
    menu->m_ClearRows();
    menu->BuildMenu(editor);
    auto host = std::make_shared<ItemMenu>(std::move(menu), std::move(layout));
    // The old menu is closed before the new host is stored; the other way round, the close would
    // hit the new one.
    CloseMenu(editor.m_itemMenu, editor);
    editor.m_itemMenu = std::move(host);
    if (item)
        editor.m_state->m_menuItem = item;
    InvalidateWholeView(editor);
}

} // namespace Tarvex::editor
