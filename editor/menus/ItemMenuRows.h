#pragma once

// The item menu as a list of rows: the menu base with the operations that
// append rows, the row kinds (text, command, separator) and the drawers that
// paint each kind and give its text margins.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CMRect.h"
#include "core/CQVRObject.h"
#include "editor/HandleClickItems.h"
#include "editor/KeyboardState.h"

class CQVRMapping;

namespace Tarvex::editor {

class ClickItem;

// The menu base: every concrete item menu derives from it and builds its
// rows in BuildMenu.
class CItemMenu : public CQVRObject {
public:
    // A press on the target keeps the menu open (the menu's own item).
    virtual bool IsClickOnTarget(const ClickItem& target) const = 0;
    virtual bool IsWallMenu() const { return false; }
    // Appends the rows for the current state.
    virtual void BuildMenu(CQVRBaseApp_Edit& /*editor*/) { }
    // The screen rectangle of what the menu is for.
    virtual CMRect GetItemRect(CQVRBaseApp_Edit& editor) = 0;
    // Extra drawing for the target under the menu.
    virtual void DrawHighlight(Tarvex::Drawing& /*drawing*/, const CQVRMapping& /*mapping*/) { }
    // Click items of the target, added after the rows'.
    virtual void AddClickItems(CQVRBaseApp_Edit& /*editor*/, CClickList& /*list*/) { }
    // Left or Right while the menu is open.
    virtual void OnArrowKey(CQVRBaseApp_Edit& /*editor*/, KeyboardState::Kind /*key*/) { }
    // Whether the target still exists.
    virtual bool IsValid() const { return true; }
    // Rows that a family of menus adds for one kind of target.
    virtual void BuildTypeRows(CQVRBaseApp_Edit& /*editor*/) { }

    void m_AddTitle(const std::string& text);
    void m_AddTitleRow(const std::string& text) { m_AddTitle(text); }
    void m_AddText(const std::string& text);
    void m_AddCommand(const std::string& text, const std::shared_ptr<CAction>& action);
    void m_AddCheckbox(const std::string& text, bool ticked, const std::shared_ptr<CAction>& action);
    void m_AddRadioButton(const std::string& text, bool selected, const std::shared_ptr<CAction>& action);
    void m_AddCommandWithDrawer(const std::string& text, const std::shared_ptr<CAction>& action,
                                const std::shared_ptr<Tarvex::IMenuBarDraw>& drawer);
    void m_AddDrawnCommand(const std::string& text, const std::shared_ptr<CAction>& action,
                           const std::shared_ptr<Tarvex::IMenuBarDraw>& drawer)
    {
        m_AddCommandWithDrawer(text, action, drawer);
    }
    // Nothing on an empty menu or after a separator.
    void m_AddSeparator();
    // Empties the rows and the menu rectangle before the menu is built again.
    void m_ClearRows();

    // Every row in order, inside the menu rectangle.
    void m_DrawRows(Tarvex::Drawing& drawing, const CQVRObject* hovered, int textOffset, int fontSize,
                    int rowTextHeight, const CMRect& menuRect) const;

    std::vector<std::shared_ptr<CItemMenuBar>> m_rows;
    // Set by the rows with an icon (tick boxes, radio buttons, drawn
    // commands), never cleared: the menu keeps an icon column at its left.
    bool m_hasIconColumn = false;
    // The menu's screen rectangle, written by the layout.
    CMRect m_menuRect;

private:
    void m_Append(std::shared_ptr<CItemMenuBar> row, std::shared_ptr<Tarvex::IMenuBarDraw> drawer);
};

// A row with a text; clicking it does nothing.
class CItemMenuText : public CItemMenuBar {
public:
    explicit CItemMenuText(std::string text) : m_text(std::move(text)) { }

    int GetTextInset() const override;
    int GetWidth(CQVRDrawTextMeasurer& measurer, int fontSize) const override;
    void AddClickItem(CClickList& list, const std::shared_ptr<CItemMenuBar>& row, const CMRect& menuRect) override;
    bool HitTest(CQVRBaseApp_Edit& editor, const CMPoint& pixel) override;
    bool IsDeleteRow() const override { return m_text == "Delete"; }
    std::string GetText() const override { return m_text; }
    virtual bool IsHighlighted(bool /*hovered*/) const { return false; }
    virtual uint32_t GetHighlightColour() const { return GetTextColour(); }

    std::string m_text;
};

// A text row whose click queues its action.
class CItemMenuCommand : public CItemMenuText {
public:
    using CItemMenuText::CItemMenuText;

    bool m_OnClick(CQVRBaseApp_Edit& editor) override;
    uint32_t GetTextColour() const override { return 0x802020; }
    bool IsHighlighted(bool hovered) const override { return hovered; }
    uint32_t GetHighlightColour() const override { return 0x800000; }
};

// A thin rule between groups of rows.
class CItemMenuSeparator : public CItemMenuBar {
public:
    int GetHeight(int /*standardHeight*/) const override { return 8; }
    bool HitTest(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*pixel*/) override { return false; }
    bool IsSeparator() const override { return true; }
};

// ---- drawing ---------------------------------------------------------------------

// The row's text in Tahoma at the font size, left at the text offset (8 more
// when it began with a blank), centred vertically in the row; grey when
// disabled.
bool DrawMenuRowText(Tarvex::Drawing& drawing, int textOffset, int fontSize, const CMRect& rowRect,
                     const std::string& text, uint32_t colour, bool disabled, bool bold, bool underline);
// The named image centred in the icon column (half the text offset from the
// menu's left edge) and vertically in the row.
void DrawMenuRowIcon(Tarvex::Drawing& drawing, int textOffset, const CMRect& menuRect, const CMRect& rowRect,
                     const std::string& imageName);
// The margins of a row that shows an icon.
std::pair<int, int> GetIconRowTextMargins(int menuWidth, bool iconColumn, const std::string& text);

class MenuBarDrawCommand final : public Tarvex::IMenuBarDraw {
public:
    explicit MenuBarDrawCommand(std::string text) : m_text(std::move(text)) { }
    bool Draw(Tarvex::Drawing& drawing, bool highlighted, int lineHeight, int indent, const CMRect& menuRect,
              int fontSize, const CMRect& rowRect, uint32_t textColour, bool disabled) override;
    std::pair<int, int> GetTextMargins(int menuWidth, bool iconColumn) override;
    std::string m_text;
};

class MenuBarDrawCheckbox final : public Tarvex::IMenuBarDraw {
public:
    MenuBarDrawCheckbox(std::string text, bool ticked) : m_text(std::move(text)), m_ticked(ticked) { }
    bool Draw(Tarvex::Drawing& drawing, bool highlighted, int lineHeight, int indent, const CMRect& menuRect,
              int fontSize, const CMRect& rowRect, uint32_t textColour, bool disabled) override;
    std::pair<int, int> GetTextMargins(int menuWidth, bool iconColumn) override;
    std::string m_text;
    bool m_ticked = false;
};

class MenuRadioButtonBarDraw final : public Tarvex::IMenuBarDraw {
public:
    MenuRadioButtonBarDraw(std::string text, bool selected) : m_text(std::move(text)), m_selected(selected) { }
    bool Draw(Tarvex::Drawing& drawing, bool highlighted, int lineHeight, int indent, const CMRect& menuRect,
              int fontSize, const CMRect& rowRect, uint32_t textColour, bool disabled) override;
    std::pair<int, int> GetTextMargins(int menuWidth, bool iconColumn) override;
    std::string m_text;
    bool m_selected = false;
};

class MenuBarDrawText final : public Tarvex::IMenuBarDraw {
public:
    explicit MenuBarDrawText(std::string text) : m_text(std::move(text)) { }
    bool Draw(Tarvex::Drawing& drawing, bool highlighted, int lineHeight, int indent, const CMRect& menuRect,
              int fontSize, const CMRect& rowRect, uint32_t textColour, bool disabled) override;
    std::pair<int, int> GetTextMargins(int menuWidth, bool iconColumn) override;
    std::string m_text;
};

class MenuTitleBarDraw final : public Tarvex::IMenuBarDraw {
public:
    explicit MenuTitleBarDraw(std::string text) : m_text(std::move(text)) { }
    bool Draw(Tarvex::Drawing& drawing, bool highlighted, int lineHeight, int indent, const CMRect& menuRect,
              int fontSize, const CMRect& rowRect, uint32_t textColour, bool disabled) override;
    std::pair<int, int> GetTextMargins(int menuWidth, bool iconColumn) override;
    std::string m_text;
};

class MenuBarDrawSeparator final : public Tarvex::IMenuBarDraw {
public:
    bool Draw(Tarvex::Drawing& drawing, bool highlighted, int lineHeight, int indent, const CMRect& menuRect,
              int fontSize, const CMRect& rowRect, uint32_t textColour, bool disabled) override;
    std::pair<int, int> GetTextMargins(int menuWidth, bool iconColumn) override;
};

} // namespace Tarvex::editor
