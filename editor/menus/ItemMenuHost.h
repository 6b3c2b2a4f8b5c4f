#pragma once

// The host of the one open item menu: it owns the menu and a placement
// policy, lays the rows out, places the menu beside its target (or above a
// link at the bottom right of the view), draws it with an arrow toward the
// target, turns it into click targets and answers its keys.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CMRect.h"
#include "core/CRealPoint.h"
#include "editor/CAction.h"
#include "editor/InputServices.h"
#include "editor/menus/ItemMenuRows.h"

class CQVRDrawTextMeasurer;

namespace Tarvex {

// How a menu is measured and placed.
class MenuLayout {
public:
    MenuLayout() = default;
    MenuLayout(const MenuLayout&) = delete;
    MenuLayout& operator=(const MenuLayout&) = delete;
    virtual ~MenuLayout() = default;

    virtual int GetFontSize() const = 0;
    virtual int GetRowHeight() const = 0;
    virtual int GetTouchRowHeight(bool largeScreen) const = 0;
    virtual int GetIconColumnWidth() const = 0;
    virtual int GetTopMargin() const = 0;
    // The menu's screen rectangle beside the target inside the view.
    virtual CMRect PlaceMenu(const editor::CItemMenu& menu, CQVRDrawTextMeasurer* measurer, const CMRect& view,
                             const CMRect& target, bool iconColumn)
        = 0;
    // The menu's outline with an arrow toward the target.
    virtual std::vector<CRealPoint> GetPointerShape(const CMRect& menuRect, const CMRect& target) const = 0;
    // The next layout places the menu afresh.
    virtual void ResetPlacement() = 0;
};

// Beside its target: mode 0 to its right, 1 above it, 2 to its left. The
// first placement is kept until the placement is reset.
class MenuLayoutFloating : public MenuLayout {
public:
    explicit MenuLayoutFloating(int32_t mode) : m_mode(mode) { }

    int GetFontSize() const override { return 12; }
    int GetRowHeight() const override { return 18; }
    int GetTouchRowHeight(bool largeScreen) const override { return largeScreen ? 36 : 28; }
    int GetIconColumnWidth() const override { return 28; }
    int GetTopMargin() const override { return 4; }
    CMRect PlaceMenu(const editor::CItemMenu& menu, CQVRDrawTextMeasurer* measurer, const CMRect& view,
                     const CMRect& target, bool iconColumn) override;
    std::vector<CRealPoint> GetPointerShape(const CMRect& menuRect, const CMRect& target) const override;
    void ResetPlacement() override { m_placed = false; }

    int32_t m_mode = 0;
    int32_t m_left = 0;
    int32_t m_top = 0;
    bool m_placed = false;
};

// Above a link at the bottom right of the view; its arrow always points at
// the link's centre.
class MenuLayoutBottomRight : public MenuLayoutFloating {
public:
    MenuLayoutBottomRight() : MenuLayoutFloating(1) { }
    std::vector<CRealPoint> GetPointerShape(const CMRect& menuRect, const CMRect& target) const override;
};

} // namespace Tarvex

namespace Tarvex::editor {

// The editor's open item menu (the slot CQVRBaseApp_Edit::m_itemMenu).
class ItemMenu : public InputItemMenu {
public:
    ItemMenu(std::shared_ptr<CItemMenu> menu, std::unique_ptr<Tarvex::MenuLayout> layout);

    // Closes the menu and drops the editor's current item; queued by Esc.
    class DeselectItemAndDeleteItemMenu : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

    bool IsWallMenu() const { return m_menu->IsWallMenu(); }
    CMRect GetItemRect(CQVRBaseApp_Edit& editor) { return m_menu->GetItemRect(editor); }

    bool m_HasRows() const override { return !m_menu->m_rows.empty(); }
    bool m_KeepsMenuOpen(const ClickItem& target) const override;
    bool m_OnKey(CurrentCycle& cycle, const KeyboardState& key) override;
    void m_AddClickItems(CQVRBaseApp_Edit& editor, CClickList& list) override;

    // Lays the rows out and places the menu.
    void m_Layout(CQVRBaseApp_Edit& editor);
    void m_Draw(Tarvex::Drawing& drawing, const CQVRObject* hovered);
    void m_OnKeyEsc(CQVRBaseApp_Edit& editor);

    std::shared_ptr<CItemMenu> m_menu;
    // The last non-empty rectangle the menu gave for its target.
    CMRect m_targetRect;
    std::unique_ptr<Tarvex::MenuLayout> m_layout;
};

// Height of "A" in Tahoma bold at the font size, at least the minimum.
int MeasureMenuTextHeight(CQVRDrawTextMeasurer* measurer, int fontSize, int minimum);

// Builds the menu and puts it, with its layout, in the editor's slot in place
// of the menu there; the item, when given, becomes the editor's current item.
void OpenItemMenu(CQVRBaseApp_Edit& editor, std::shared_ptr<CItemMenu> menu, std::unique_ptr<Tarvex::MenuLayout> layout,
                  const std::shared_ptr<CRoomItem>& item);

} // namespace Tarvex::editor
