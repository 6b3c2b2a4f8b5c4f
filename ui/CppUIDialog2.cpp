/*
 * Runs a dialog's life on the editor's dialog stack: its queued actions, its input view, the
 * dimming behind it, its platform controls and the title and button rows dialogs share. Clicks
 * reach it as targets put into a click list; a target's action later runs with the current cycle
 * and looks up the stack through the editor UI. Closing therefore works on the stack as it stands
 * when the action runs, not as it stood at the click. Saving comes before removal from the stack,
 * and a dialog no longer on the stack is not saved.
 */
#include "ui/CppUIDialog2.h"

#include "core/CRealRect.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/Drawing.h"
#include "editor/StyledTextWidth.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/UiServices.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"

namespace Tarvex::editor::ui {

namespace {

// Null while the editor has no UI, so each caller tests the result before using the stack.
CUIGroupDialogs* DialogGroupOf(CQVRBaseApp_Edit& app)
{
    CQVRIfcUI* ui = GetEditorUi(app);
    return ui ? &ui->m_GetDialogGroup() : nullptr;
}

// Gives null for an expired widget as well as for one that hosts no platform control, because the
// cast of a null pointer is null too. The result does not own anything: the lock ends on return,
// so use the pointer at once and do not store it.
UIEltPlatformControl* ControlOfWidget(const std::weak_ptr<CppUIElement2>& widget)
{
    const std::shared_ptr<CppUIElement2> host = widget.lock();
    const auto* hosting = dynamic_cast<const CppUIPlatformControlHost*>(host.get());
    return hosting ? hosting->m_GetControl() : nullptr;
}

// A style whose panel is filled in a light colour (each channel's weighted
// sum above the middle grey): a white image drawn straight on it does not show.
bool HasLightBackground(const CppUIStyle& style)
{
    // Kinds outside 0 to 2 count as not light, whatever the first background colour holds.
    if (style.m_backgroundKind < 0 || style.m_backgroundKind > 2)
        return false;
    const int32_t colour = style.m_backgroundColour1;
    const int32_t red = colour & 0xFF;
    const int32_t green = (colour >> 8) & 0xFF;
    const int32_t blue = (colour >> 16) & 0xFF;
    // Red sits in the lowest byte. The weights add up to 1000, which keeps the sum in integers:
    // 0x808080 gives exactly 128000 and is not light, while 0x818181 gives 129000 and is.
    return 299 * red + 587 * green + 114 * blue > 128 * 1000;
}

} // namespace

// The margin is added on every side of the 12-pixel close image, so its click target is 20 pixels
// square with a margin of 4 and 28 with a margin of 8.
int32_t CloseButtonMargin(CQVRBaseApp_Edit& app) { return app.m_HasModeFlag() ? 8 : 4; }

// ---- the actions ------------------------------------------------------------------------------

bool CppUIDialog2::CloseOneDialog::RunAction(CurrentCycle& cycle)
{
    // Closes whichever dialog is on top when the action runs, which need not be the one whose
    // button was clicked. Nothing is saved on this path, and the action counts as handled even
    // without an editor UI.
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (CUIGroupDialogs* group = DialogGroupOf(app))
        group->m_CloseOneDialog(app);
    return true;
}

bool CppUIDialog2::OpenNewDialog::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The action shares ownership of its dialog, so running it again opens the same object with
    // the state it has kept, not a fresh one.
    if (CUIGroupDialogs* group = DialogGroupOf(app))
        group->m_OpenDialog(app, m_dialog);
    return true;
}

bool CppUIDialog2::SaveAndClose::RunAction(CurrentCycle& cycle)
{
    // The lock also keeps the dialog alive for the whole call, since m_SaveAndClose may take it
    // off the stack while its own method is still running.
    if (const std::shared_ptr<CppUIDialog2> dialog = m_dialog.lock())
        dialog->m_SaveAndClose(cycle);
    return true;
}

bool CppUIDialog2::ClearFocus::RunAction(CurrentCycle& cycle)
{
    CQVRIfcUI* ui = GetEditorUi(cycle.m_GetApp());
    CppUIDialog2* top = ui ? ui->m_GetDialogGroup().m_GetTop() : nullptr;
    // Only the first text box is tested: with no boxes, or with the first one gone, the focus
    // stays where it is. The dialog asked is the top one, not necessarily the one that made this
    // action.
    if (top && !top->m_textBoxes.empty() && !top->m_textBoxes.front().expired())
        cycle.m_ClearPlatformFocus();
    return true;
}

// ---- input's view ------------------------------------------------------------------------------

bool CppUIDialog2::Input::m_HidesDialogsBeneath() const { return m_dialog.m_dim != 0 || m_dialog.m_drawAlone; }

void CppUIDialog2::Input::m_AddClickItems(CQVRBaseApp_Edit& editor, CClickList& list)
{
    m_dialog.m_AddClickItems(editor, list);
}

void CppUIDialog2::Input::m_OnPointerDown(CQVRBaseApp_Edit& editor, const CMPoint& pixel)
{
    m_dialog.m_OnPointerDown(editor, pixel);
}

void CppUIDialog2::Input::m_OnPointerDrag(CQVRBaseApp_Edit& editor, const CMPoint& pixel)
{
    // The drag event brings only the position, so the button state is read from the editor's
    // pointer events at this moment.
    m_dialog.m_OnPointerDrag(editor, editor.m_pointerEvents.m_buttonDown, pixel);
}

void CppUIDialog2::Input::m_OnHoverChanged(CQVRBaseApp_Edit& editor) { m_dialog.m_OnHoverChanged(editor); }

void CppUIDialog2::Input::m_OnKey(CurrentCycle& cycle, const KeyboardState& key)
{
    // The qualified name calls the root's key handling directly, so an m_OnKey declared in a class
    // derived from the dialog is not reached from here.
    m_dialog.CppUIMain2::m_OnKey(cycle.m_GetApp(), key);
}

// ---- the dialog --------------------------------------------------------------------------------

CppUIDialog2::CppUIDialog2(CQVRBaseApp_Edit& app, std::string name, int32_t width, int32_t height,
                           const CppUIStyle& style, std::shared_ptr<CAction> backgroundAction)
    : CppUIMain2(app, std::move(name), width, height, 0, 0, style),
      m_ownStyle(style),
      m_layoutModeAtStart(app.m_layoutMode),
      m_backgroundAction(std::move(backgroundAction))
{
}

// Each dialog built this way gets its own ClearFocus, so a click on the dimmed area drops the
// keyboard focus and leaves the dialog open.
CppUIDialog2::CppUIDialog2(CQVRBaseApp_Edit& app, std::string name, int32_t width, int32_t height,
                           const CppUIStyle& style)
    : CppUIDialog2(app, std::move(name), width, height, style, std::make_shared<ClearFocus>())
{
}

CppUIDialog2::~CppUIDialog2() = default;

void CppUIDialog2::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                             CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                             int /*dpi*/)
{
    // The layout works from the app alone; the client rectangle, measurer and dpi passed in are
    // not used.
    m_Layout(app);
}

CMRect CppUIDialog2::m_GetDimRect(CQVRBaseApp_Edit& app)
{
    CMRect rect = app.m_GetClientRect();
    // With the flag clear, a client area ending at 600 and a toolbar starting at 560 give a dimmed
    // area ending at 560, which leaves the toolbar undimmed and outside the background target.
    if (m_dimEverything == 0) {
        const CMRect toolbar = app.m_GetUiServices().m_GetBottomToolbarRect(app);
        if (!toolbar.m_IsEmpty())
            rect.m_bottom = toolbar.m_top;
    }
    return rect;
}

void CppUIDialog2::m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third)
{
    // The black fill must come before the root's drawing, or it would darken the panel as well.
    // The default opacity of 50/255 is about 0.2.
    if (m_dim != 0 && m_dimOpacity > 0) {
        const CMRect dim = m_GetDimRect(app);
        drawing.m_FillRectangle(CRealRect(dim.m_left, dim.m_top, dim.m_right, dim.m_bottom), 0x000000,
                                static_cast<float>(m_dimOpacity));
    }
    CppUIMain2::m_Draw(app, drawing, first, second, third);
}

void CppUIDialog2::m_AddBackgroundClickItems(CQVRBaseApp_Edit& app, CClickList& list)
{
    // This depends on the dim flag alone, so a dialog with an opacity of 0 draws no dimming but
    // still catches clicks around its panel.
    if (m_dim != 0)
        list.m_AddItem(std::make_unique<CppUIElementClickItem2>(m_backgroundAction, m_GetDimRect(app), std::string()));
    // The dimmed rectangle is not cut out around the panel, so the panel needs a target of its
    // own, added after it. Otherwise a click on an empty part of the panel could run the
    // background action, which a dialog may have set to something other than clearing the focus.
    if (m_panelTarget == 0) {
        CppUIMain2::m_AddBackgroundClickItems(app, list);
        return;
    }
    // Made on first use and then reused, as the click items can be collected many times during the
    // dialog's life.
    if (!m_panelAction)
        m_panelAction = std::make_shared<ClearFocus>();
    list.m_AddItem(std::make_unique<CppUIElementClickItem2>(m_panelAction, m_GetRect(), std::string()));
}

// Both lists hold widgets weakly, so entries whose widget has gone are passed over and need not be
// removed first.
void CppUIDialog2::m_SetPlatformControlsHidden(bool hidden)
{
    for (const auto& box : m_textBoxes)
        if (UIEltPlatformControl* control = ControlOfWidget(box))
            control->m_SetHidden(hidden);
    for (const auto& list : m_dropDowns)
        if (UIEltPlatformControl* control = ControlOfWidget(list))
            control->m_SetHidden(hidden);
}

void CppUIDialog2::m_HidePlatformControls(CQVRBaseApp_Edit& /*app*/) { m_SetPlatformControlsHidden(true); }

void CppUIDialog2::m_ShowPlatformControls(CQVRBaseApp_Edit& /*app*/) { m_SetPlatformControlsHidden(false); }

void CppUIDialog2::m_SaveAndClose(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CUIGroupDialogs* group = DialogGroupOf(app);
    // A dialog closed meanwhile (Cancel) is not saved.
    if (group && !group->m_Contains(this))
        return;
    // Reached for a dialog still on the stack, or when there is no stack at all; in the second
    // case the values are saved and nothing is closed. The save must precede the removal below.
    m_Save(app);
    if (!group)
        return;
    // This dialog, not whatever stands on top: a dialog opened over it
    // after its close was asked for stays open.
    if (group->m_GetTop() == this) {
        group->m_CloseOneDialog(app);
    } else {
        // Taking a dialog out from under another one is followed by an explicit redraw of the
        // whole view, since its panel and dimming may still be visible around the upper dialog.
        group->m_RemoveDialog(app, this);
        InvalidateWholeView(app);
    }
}

// ---- shared rows ---------------------------------------------------------------------------------

CppUIDialog2::EnterCancelButtons CppUIDialog2::m_AddEnterCancelButtons(CppUIRowSet& rows,
                                                                       const std::string& enterCaption,
                                                                       const std::shared_ptr<CAction>& enterAction,
                                                                       const CppUIButtonSet& buttons)
{
    // Enter is aligned right in its column and Cancel left in the next, so they meet in the middle
    // with 10 + 10 = 20 pixels of padding between them. Both buttons are also kept in members,
    // which a second call would overwrite.
    auto row = rows.m_AddRow(60);
    auto columns = row->m_AddColumnSet();

    auto enterColumn = columns->m_AddColumnWithPadding(0, 10, 2, 10, 2);
    m_enterButton = enterColumn->m_AddTextButtonWithStyle(enterCaption, buttons.m_captionStyle, buttons.m_look,
                                                          buttons.m_disabledCaptionColour, buttons.m_width,
                                                          buttons.m_height, 2, 0, enterAction, "Enter");

    auto cancelColumn = columns->m_AddColumnWithPadding(0, 10, 2, 10, 2);
    // Cancel closes without saving, whatever action the Enter button was given.
    auto cancel = std::make_shared<CloseOneDialog>();
    m_cancelButton = cancelColumn->m_AddButton(buttons.m_look, std::string(), buttons.m_width, buttons.m_height, 1, 0,
                                               cancel, "Esc");
    // "Cancel" in every language.
    m_cancelButton->m_AddCaption("Cancel", 0, 0, buttons.m_captionStyle, buttons.m_disabledCaptionColour);
    return {m_enterButton, m_cancelButton};
}

void CppUIDialog2::m_AddTitleBar(CQVRBaseApp_Edit& app, CppUIRowSet& rows, const std::string& title,
                                 const std::shared_ptr<CAction>& closeAction)
{
    // The bar takes the dark dialog style whatever the dialog's own style is, so the white close
    // image shows on it without a backing.
    CppUIStyle dark;
    GetDialogStyle(dark);
    auto row = rows.m_AddRow(32);
    row->m_AddFilledRectangle(dark.m_backgroundColour1, 1.0, 0, 0, false, CMRect(), 2);
    auto columns = row->m_AddColumnSet();
    columns->m_AddColumn(10);
    columns->m_AddColumn(0)->m_AddText(title, dark.m_titleTextStyle, 0, 0);
    auto closeColumn = columns->m_AddColumnWithPadding(10, 0, 0, 16, 4);
    closeColumn->m_AddImageButton("close_light.png", 12, 12, 2, 0, closeAction, "Esc", CloseButtonMargin(app));
}

void CppUIDialog2::m_AddTitleBarSaveAndClose(const std::shared_ptr<CppUIDialog2>& dialog, CQVRBaseApp_Edit& app,
                                             CppUIRowSet& rows, const std::string& title)
{
    // The action gets only a weak reference. A strong one, held by a button inside the dialog,
    // would make the dialog own itself and never be freed. With this bar the close button and Esc
    // both save.
    dialog->m_AddTitleBar(app, rows, title, std::make_shared<SaveAndClose>(dialog));
}

void CppUIDialog2::m_AddTitleBarWithBack(CQVRBaseApp_Edit& app, CppUIRowSet& rows, const std::string& title,
                                         int32_t height, const std::shared_ptr<CAction>& closeAction)
{
    auto row = rows.m_AddRow(height);
    auto columns = row->m_AddColumnSet();
    // Mode 0 is a centred dialog, which gets a close button at the right; other modes are treated
    // as docked.
    if (m_root->m_horizontalMode == 0) {
        columns->m_AddColumn(20);
        columns->m_AddColumn(0)->m_AddText(title, m_ownStyle.m_titleTextStyle, 0, 0);
        auto closeColumn = columns->m_AddColumnWithPadding(20, 0, 0, 12, 4);
        // The close image is white: on a light dialog it stands on a dark
        // round backing of the dark dialogs' colour, 4 pixels wider than the
        // image on every side (the image ends at the column's content's right
        // edge, 8 pixels below the bar's top).
        if (HasLightBackground(m_ownStyle)) {
            CppUIStyle dark;
            GetDialogStyle(dark);
            // In a bar 32 high, the column's content is 20 - 12 = 8 wide and 32 - 4 = 28 high. The
            // image then spans -4 to 8 across and 8 to 20 down, and the backing -8 to 12 and 4 to
            // 24. It is added before the image so that it lies beneath it.
            closeColumn->m_AddRectangle(-8, 4, 20, 20, dark.m_backgroundColour1, 1.0, 0, 0, false, CMRect(), 1);
        }
        closeColumn->m_AddImageButton("close_light.png", 12, 12, 2, 0, closeAction, "Esc", CloseButtonMargin(app));
        return;
    }
    // A docked dialog: a back link in place of the close button.
    const CppUIButtonSet& normal = m_ownStyle.m_normalButtons;
    // A copy, so the changes below do not touch the dialog's normal buttons.
    TextStyle link = normal.m_captionStyle;
    link.m_size = 11.0;
    link.m_weight = 0;
    link.m_colour = 0xEFB66D;
    const int32_t width = MeasureStyledTextWidth(app, "< Back", link);
    auto back = columns->m_AddColumnWithPadding(width + 16, 4, 4, 0, 0);
    back->m_AddTextButtonWithStyle("< Back", link, normal.m_look, normal.m_disabledCaptionColour, 0, 0, 0, 0,
                                   closeAction, "Esc");
    columns->m_AddColumn(0)->m_AddText(title, m_ownStyle.m_titleTextStyle, 0, 0);
    // An empty column as wide as the back link's keeps the title centred on the whole bar: a link
    // text of 40 pixels puts 56 on either side.
    columns->m_AddColumn(width + 16);
}

void CppUIDialog2::m_AddTitleBarWithBackSaveAndClose(const std::shared_ptr<CppUIDialog2>& dialog, CQVRBaseApp_Edit& app,
                                                     CppUIRowSet& rows, const std::string& title)
{
    dialog->m_AddTitleBarWithBack(app, rows, title, 32, std::make_shared<SaveAndClose>(dialog));
}

std::shared_ptr<CppUIRow> CppUIDialog2::m_AddTitleRow(CppUIRowSet& rows, const std::string& text)
{
    auto row = rows.m_AddRow(32);
    row->m_AddText(text, m_style.m_titleTextStyle, 0, 0);
    return row;
}

std::shared_ptr<CppUIColumn> CppUIDialog2::m_AddLabelledRow(CppUIRowSet& rows, const std::string& label)
{
    auto row = rows.m_AddRowWithPadding(35, 20, 0, 20, 0);
    auto columns = row->m_AddColumnSet();
    // The label is right-aligned and has 60 - 8 = 52 pixels, so labels of different lengths all
    // end 8 pixels before their controls.
    columns->m_AddColumnWithPadding(60, 0, 0, 8, 0)->m_AddText(label, m_style.m_normalTextStyle, 2, 0);
    return columns->m_AddColumn(0);
}

// ---- the UI root's column of a text button ------------------------------------------------------

std::shared_ptr<CppUIColumn> CppUIMain2::m_AddTextButtonColumn(CppUIColumnSet& columns, const std::string& caption)
{
    // Measuring the caption lets the column follow its length: 50 pixels of text give a column of
    // 66. The width is right only for a button drawn in the normal caption style, the one measured
    // here.
    const int32_t width = MeasureStyledTextWidth(*m_app, caption, m_style.m_normalButtons.m_captionStyle);
    return columns.m_AddColumn(width + 16);
}

} // namespace Tarvex::editor::ui
