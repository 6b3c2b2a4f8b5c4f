/*
 * Builds the rows of an item menu, paints them and turns a click on one into queued work. Each add
 * method makes two objects: a row, which holds the text, measures it, tests hits and answers
 * clicks, and a drawer, which paints the row and gives its text margins. m_Append joins the two
 * and ties the row to its menu. Row positions are worked out from the menu rectangle, so the
 * layout has to write m_menuRect before rows are hit-tested, and drawing must be given the same
 * rectangle for clicks to land on what is seen.
 */
#include "editor/menus/ItemMenuRows.h"

#include "core/TextHelpers.h"
#include "core/TextStyle.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/Drawing.h"
#include "editor/ActionQueue.h"
#include "editor/CAction.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"

namespace Tarvex::editor {

namespace {

constexpr const char* s_fontName = "Tahoma";
// Equal to the values CItemMenuCommand returns from GetTextColour and GetHighlightColour. The
// command drawers ignore the colour they are passed and use these, so a change belongs in both
// places.
constexpr uint32_t s_commandColour = 0x802020;
constexpr uint32_t s_highlightColour = 0x800000;
constexpr uint32_t s_greyColour = 0x808080;
constexpr uint32_t s_separatorColour = 0xC0C0C0;

// Command, tick-box and radio rows share their text's look.
bool DrawCommandText(Tarvex::Drawing& drawing, bool highlighted, int indent, int fontSize, const CMRect& rowRect,
                     const std::string& text, bool disabled)
{
    // Hovering changes the colour and adds an underline. On a disabled row grey replaces either
    // colour, but the underline still follows the hover.
    return DrawMenuRowText(drawing, indent, fontSize, rowRect, text,
                           highlighted ? s_highlightColour : s_commandColour, disabled, false, highlighted);
}

// Text and title rows: inside the icon column's edge, or 4 px in.
std::pair<int, int> TextRowMargins(int menuWidth, bool iconColumn)
{
    // A menu 200 wide gives {0, 196} with the icon column and {4, 192} without it.
    return iconColumn ? std::pair<int, int>{0, menuWidth - 4} : std::pair<int, int>{4, menuWidth - 8};
}

} // namespace

// ---- the menu ---------------------------------------------------------------------

void CItemMenu::m_Append(std::shared_ptr<CItemMenuBar> row, std::shared_ptr<Tarvex::IMenuBarDraw> drawer)
{
    // The row must not be null, but the drawer may be: m_DrawRows skips such a row, which still
    // takes its place in the list. The owner is a plain pointer back to this menu, through which
    // HitTest reads the menu rectangle, so the menu has to be alive whenever a row is hit-tested.
    row->m_drawer = std::move(drawer);
    row->m_owner = this;
    m_rows.push_back(std::move(row));
}

void CItemMenu::m_AddTitle(const std::string& text)
{
    // A title is the same kind of row as plain text; only the drawer, which paints in bold, tells
    // them apart.
    m_Append(std::make_shared<CItemMenuText>(text), std::make_shared<MenuTitleBarDraw>(text));
}

void CItemMenu::m_AddText(const std::string& text)
{
    m_Append(std::make_shared<CItemMenuText>(text), std::make_shared<MenuBarDrawText>(text));
}

void CItemMenu::m_AddCommand(const std::string& text, const std::shared_ptr<CAction>& action)
{
    // The text goes to both objects: the row measures its copy and the drawer paints its own, so
    // changing one later does not change the other.
    auto row = std::make_shared<CItemMenuCommand>(text);
    row->m_action = action;
    m_Append(std::move(row), std::make_shared<MenuBarDrawCommand>(text));
}

void CItemMenu::m_AddCheckbox(const std::string& text, bool ticked, const std::shared_ptr<CAction>& action)
{
    // The row is an ordinary command row and the tick is held by the drawer alone. A click queues
    // the action and does not flip the tick, so a new state shows once the rows are built again
    // with it.
    auto row = std::make_shared<CItemMenuCommand>(text);
    row->m_action = action;
    m_Append(std::move(row), std::make_shared<MenuBarDrawCheckbox>(text, ticked));
    m_hasIconColumn = true;
}

void CItemMenu::m_AddRadioButton(const std::string& text, bool selected, const std::shared_ptr<CAction>& action)
{
    // Nothing here ties radio rows into a group: the caller decides for each row whether it is
    // selected.
    auto row = std::make_shared<CItemMenuCommand>(text);
    row->m_action = action;
    m_Append(std::move(row), std::make_shared<MenuRadioButtonBarDraw>(text, selected));
    m_hasIconColumn = true;
}

void CItemMenu::m_AddCommandWithDrawer(const std::string& text, const std::shared_ptr<CAction>& action,
                                       const std::shared_ptr<Tarvex::IMenuBarDraw>& drawer)
{
    auto row = std::make_shared<CItemMenuCommand>(text);
    row->m_action = action;
    // The icon column is reserved whatever the drawer paints, so the texts of all rows stay
    // aligned.
    m_Append(std::move(row), drawer);
    m_hasIconColumn = true;
}

void CItemMenu::m_AddSeparator()
{
    // Lets callers put a separator around optional groups without checking whether the group
    // before it added anything. Separator, text, separator, separator leaves just text and
    // separator; one added last stays.
    if (m_rows.empty() || m_rows.back()->IsSeparator())
        return;
    m_Append(std::make_shared<CItemMenuSeparator>(), std::make_shared<MenuBarDrawSeparator>());
}

void CItemMenu::m_ClearRows()
{
    m_rows.clear();
    m_menuRect = CMRect();
}

void CItemMenu::m_DrawRows(Tarvex::Drawing& drawing, const CQVRObject* hovered, int textOffset, int fontSize,
                           int rowTextHeight, const CMRect& menuRect) const
{
    for (const std::shared_ptr<CItemMenuBar>& row : m_rows) {
        if (!row->m_drawer)
            continue;
        // The hovered object is only compared by address, so null simply highlights no row.
        // Positions come from the rectangle passed in, not from m_menuRect.
        row->m_drawer->Draw(drawing, hovered == row.get(), rowTextHeight, textOffset, menuRect, fontSize,
                            row->m_GetScreenRect(menuRect), row->GetTextColour(), row->m_IsDisabled());
    }
}

// ---- the rows ---------------------------------------------------------------------

int CItemMenuText::GetTextInset() const { return m_text == " " ? 4 : 12; }

int CItemMenuText::GetWidth(CQVRDrawTextMeasurer& measurer, int fontSize) const
{
    // Measured in bold although only titles are drawn bold, so that one width serves both kinds of
    // row and regular text has some room to spare.
    return measurer.m_MeasureText(m_text, s_fontName, fontSize, true, false, false).width;
}

void CItemMenuText::AddClickItem(CClickList& list, const std::shared_ptr<CItemMenuBar>& row, const CMRect& menuRect)
{
    // The rectangle is worked out now, from this object, so the row passed in should be this same
    // row and the menu must already be placed.
    list.m_AddItem(std::make_unique<MenuTextClickItem>(row, m_GetScreenRect(menuRect)));
}

bool CItemMenuText::HitTest(CQVRBaseApp_Edit& /*editor*/, const CMPoint& pixel)
{
    // A row whose owner is not an item menu has no rectangle to test against and is never hit.
    const auto* menu = dynamic_cast<const CItemMenu*>(m_owner);
    if (!menu)
        return false;
    // The right and bottom edges are excluded: a row from y 40 to 58 takes 40 through 57, and a
    // row starting at 58 takes 58, so no pixel belongs to both.
    const CMRect rect = m_GetScreenRect(menu->m_menuRect);
    return pixel.m_x >= rect.m_left && pixel.m_x < rect.m_right && pixel.m_y >= rect.m_top
        && pixel.m_y < rect.m_bottom;
}

bool CItemMenuCommand::m_OnClick(CQVRBaseApp_Edit& editor)
{
    // A row without an action still reports the click as handled, but queues nothing and does not
    // wake the editor.
    if (!m_action)
        return true;
    if (m_action->m_callback) {
        // The callback runs from a plain action of its own, so that the row's
        // action is never in the queue twice.
        editor.m_actionQueue->m_PushWithSource(std::make_shared<CAction>(m_action->m_callback),
                                               "CAction::m_SendToQueue");
    } else {
        // An action without a callback does its work in its own RunAction, so the object itself
        // must be queued. A subclass that also sets a callback takes the branch above, where its
        // RunAction override is not used.
        editor.m_actionQueue->m_PushWithSource(m_action, "CItemMenuCommand::m_OnClick-action");
    }
    // Comes after the push, so that the action is already waiting when the editor wakes.
    editor.m_WakeUp();
    return true;
}

// ---- drawing ----------------------------------------------------------------------

bool DrawMenuRowText(Tarvex::Drawing& drawing, int textOffset, int fontSize, const CMRect& rowRect,
                     const std::string& text, uint32_t colour, bool disabled, bool bold, bool underline)
{
    const std::string trimmed = TrimLeft(text);
    // A leading blank is an indent mark: it is trimmed off and replaced by a fixed 8 px, however
    // many blanks there are.
    const int shift = !text.empty() && text.front() == ' ' ? 8 : 0;
    const std::unique_ptr<CQVRDrawTextMeasurer> measurer = drawing.m_CreateTextMeasurer();
    // Measured with the weight and underline used for drawing. Without a measurer the height is 0
    // and the text's top lies on the row's middle.
    const int height = measurer ? measurer->m_MeasureText(trimmed, s_fontName, fontSize, bold, false, underline).height
                                : 0;
    TextStyle style;
    style.m_fontId = 0;
    style.m_size = fontSize;
    style.m_weight = bold ? 1 : 0;
    style.m_colour = disabled ? s_greyColour : colour;
    style.m_underline = underline ? 1 : 0;
    // A row from 40 to 58 with text 14 high gives 49 - 7 = 42.
    const int top = (rowRect.m_top + rowRect.m_bottom) / 2 - height / 2;
    drawing.m_DrawTextAtPoint(CRealPoint(rowRect.m_left + textOffset + shift, top), trimmed, style, 0);
    return true;
}

void DrawMenuRowIcon(Tarvex::Drawing& drawing, int textOffset, const CMRect& menuRect, const CMRect& rowRect,
                     const std::string& imageName)
{
    // The cell: the icon column's width at the menu's left edge, the row's
    // height. An image that fits it is centred there at its natural size;
    // a larger one is scaled down into it, its aspect kept and a small gap
    // left on each side, so that the row's text, which starts at the
    // cell's right edge, always begins after the image.
    const CMRect cell(menuRect.m_left, rowRect.m_top, menuRect.m_left + textOffset, rowRect.m_bottom);
    const CMPoint size = drawing.m_GetImageSizeByName(imageName);
    // Both sides must fit: in a cell 28 by 18, a 20 by 20 image is too high and goes on to be
    // scaled.
    if (size.m_x <= cell.m_Width() && size.m_y <= cell.m_Height()) {
        (void)drawing.m_DrawImageByNameInRect(imageName, cell, false, false);
        return;
    }
    constexpr int32_t gap = 2;
    // That 28 by 18 cell leaves 24 by 16 for the image, so a square one ends up 16 by 16.
    const CMRect inside(cell.m_left + gap, cell.m_top + 1, cell.m_right - gap, cell.m_bottom - 1);
    (void)drawing.m_DrawImageByNameInRect(imageName, inside, true, false);
}

std::pair<int, int> GetIconRowTextMargins(int menuWidth, bool iconColumn, const std::string& text)
{
    // The usual case, as adding a tick box or radio button sets m_hasIconColumn. Otherwise a width
    // of 200 gives {0, 184}, or {0, 192} for a single blank.
    if (iconColumn)
        return {0, menuWidth - 4};
    return {0, text == " " ? menuWidth - 8 : menuWidth - 16};
}

bool MenuBarDrawCommand::Draw(Tarvex::Drawing& drawing, bool highlighted, int /*lineHeight*/, int indent,
                              const CMRect& /*menuRect*/, int fontSize, const CMRect& rowRect,
                              uint32_t /*textColour*/, bool disabled)
{
    return DrawCommandText(drawing, highlighted, indent, fontSize, rowRect, m_text, disabled);
}

std::pair<int, int> MenuBarDrawCommand::GetTextMargins(int menuWidth, bool iconColumn)
{
    // Without the column the left margins, 4 for a single blank and 12 for other text, match
    // CItemMenuText::GetTextInset and should change with it. A width of 200 gives {4, 192} or {12,
    // 184}.
    if (iconColumn)
        return {0, menuWidth - 4};
    if (m_text == " ")
        return {4, menuWidth - 8};
    return {12, menuWidth - 16};
}

bool MenuBarDrawCheckbox::Draw(Tarvex::Drawing& drawing, bool highlighted, int /*lineHeight*/, int indent,
                               const CMRect& menuRect, int fontSize, const CMRect& rowRect, uint32_t /*textColour*/,
                               bool disabled)
{
    if (!DrawCommandText(drawing, highlighted, indent, fontSize, rowRect, m_text, disabled))
        return false;
    // The image depends on the tick alone; hovering and disabling show in the text only.
    DrawMenuRowIcon(drawing, indent, menuRect, rowRect, m_ticked ? "tickboxticked.png" : "tickboxunticked.png");
    return true;
}

std::pair<int, int> MenuBarDrawCheckbox::GetTextMargins(int menuWidth, bool iconColumn)
{
    return GetIconRowTextMargins(menuWidth, iconColumn, m_text);
}

bool MenuRadioButtonBarDraw::Draw(Tarvex::Drawing& drawing, bool highlighted, int /*lineHeight*/, int indent,
                                  const CMRect& menuRect, int fontSize, const CMRect& rowRect,
                                  uint32_t /*textColour*/, bool disabled)
{
    if (!DrawCommandText(drawing, highlighted, indent, fontSize, rowRect, m_text, disabled))
        return false;
    DrawMenuRowIcon(drawing, indent, menuRect, rowRect, m_selected ? "radioselected.png" : "radiounselected.png");
    return true;
}

std::pair<int, int> MenuRadioButtonBarDraw::GetTextMargins(int menuWidth, bool iconColumn)
{
    return GetIconRowTextMargins(menuWidth, iconColumn, m_text);
}

bool MenuBarDrawText::Draw(Tarvex::Drawing& drawing, bool /*highlighted*/, int /*lineHeight*/, int indent,
                           const CMRect& /*menuRect*/, int fontSize, const CMRect& rowRect, uint32_t textColour,
                           bool /*disabled*/)
{
    // Unlike the command drawers, this one uses the row's own colour, and it passes false for
    // disabled, so plain text is never greyed.
    return DrawMenuRowText(drawing, indent, fontSize, rowRect, m_text, textColour, false, false, false);
}

std::pair<int, int> MenuBarDrawText::GetTextMargins(int menuWidth, bool iconColumn)
{
    return TextRowMargins(menuWidth, iconColumn);
}

bool MenuTitleBarDraw::Draw(Tarvex::Drawing& drawing, bool /*highlighted*/, int /*lineHeight*/, int indent,
                            const CMRect& /*menuRect*/, int fontSize, const CMRect& rowRect, uint32_t textColour,
                            bool /*disabled*/)
{
    return DrawMenuRowText(drawing, indent, fontSize, rowRect, m_text, textColour, false, true, false);
}

std::pair<int, int> MenuTitleBarDraw::GetTextMargins(int menuWidth, bool iconColumn)
{
    return TextRowMargins(menuWidth, iconColumn);
}

bool MenuBarDrawSeparator::Draw(Tarvex::Drawing& drawing, bool /*highlighted*/, int /*lineHeight*/, int /*indent*/,
                                const CMRect& /*menuRect*/, int /*fontSize*/, const CMRect& rowRect,
                                uint32_t /*textColour*/, bool /*disabled*/)
{
    // A separator row is 8 high, so one from 100 to 108 gets its line at 104, stopping 1 px short
    // of each side.
    const int y = (rowRect.m_top + rowRect.m_bottom) / 2;
    drawing.m_DrawLine(CRealPoint(rowRect.m_left + 1, y), CRealPoint(rowRect.m_right - 1, y), s_separatorColour, 1.0f,
                       Tarvex::DashSolid, 1.0f);
    return true;
}

// Takes the full width even beside an icon column, so the line is not indented like the texts.
std::pair<int, int> MenuBarDrawSeparator::GetTextMargins(int menuWidth, bool /*iconColumn*/) { return {0, menuWidth}; }

} // namespace Tarvex::editor
