// The phrase chooser, the free-text editor and the outside chooser.

#include "editor/descriptions/DescriptionDialogs.h"

#include <utility>
#include <vector>

#include "core/CRealRect.h"
#include "drawing/Drawing.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/descriptions/DescriptionContents.h"
#include "editor/descriptions/DescriptionPhrases.h"
#include "editor/descriptions/Descriptions.h"
#include "editor/items/ItemEditor.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"

namespace Tarvex::editor::ui {

namespace {

// Drives the editing of one item's description through dialogs that hand over to each other by
// queued actions. The chooser draws and hit-tests a section owned by CContents, so layout must
// have run before drawing or pointer input means anything. From there the custom-text action
// stores the current choice, flattens the item's text and swaps in the text editor, whose buttons
// write to the item or lead back to the phrases. The outside dialog picks an item from a side of
// the main floor and opens its description by the same queued action. The item is locked from a
// weak pointer when a button runs, so it may have gone since the dialog was built.
constexpr int32_t kDarkBar = 0x141414;

// Takes the light dialog look but copies in the dark look's normal buttons, because the chooser's
// buttons stand on the dark bar made by AddButtonBar.
CppUIStyle LightStyleWithDarkButtons()
{
    CppUIStyle style;
    GetLightDialogStyle(style);
    CppUIStyle dark;
    GetDialogStyle(dark);
    style.m_normalButtons = dark.m_normalButtons;
    return style;
}

CppUIStyle DarkStyle()
{
    CppUIStyle style;
    GetDialogStyle(style);
    return style;
}

// Takes a pointer to the Strings getter rather than its result, so the getter is called only when
// a string table exists; with a null table the English fallback is used.
std::string Text(const Strings* strings, std::string (Strings::*text)() const, const char* fallback)
{
    return strings ? (strings->*text)() : std::string(fallback);
}

// The dark bar of three 100-wide buttons across the bottom of a dialog.
void AddButtonBar(CQVRBaseApp_Edit& app, CppUIRowSet& rows,
                  const std::vector<std::pair<std::string, std::shared_ptr<CAction>>>& buttons)
{
    auto bar = rows.m_AddRow(50);
    bar->m_AddFilledRectangle(kDarkBar, 1.0, kDarkBar, 0, false, CMRect(), 0);
    auto columns = bar->m_AddColumnSet();
    // One column is made per entry, left to right in the order given, so the caller's list decides
    // both the number and the order of the buttons.
    for (const auto& [caption, action] : buttons)
        columns->m_AddColumn(100)->m_AddTextButton(app, caption, 0, 0, action, std::string());
}

void QueueAndWake(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const char* source)
{
    app.m_QueueActionWithSource(std::move(action), source);
    app.m_WakeUp();
}

// The old dialogs must be closed before the new one is opened, or the new one would be closed with
// them. Without an editor shell nothing is opened, though the click list has been cleared by then.
void ReplaceDialogs(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIDialog2> dialog)
{
    app.m_ClearClickList();
    if (CQVRIfcUI* shell = GetEditorUi(app)) {
        shell->m_GetDialogGroup().m_CloseAllDialogs();
        shell->m_GetDialogGroup().m_OpenDialog(app, std::move(dialog));
    }
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: an empty one is found at every
// position, and with an empty replacement the loop would not advance.
std::string ReplaceEvery(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void MarkDescriptionChanged(CQVRBaseApp_Edit& app) { app.m_SetChanged("Change description"); }

std::string DefaultDescription(CQVRBaseApp_Edit& app, const CRoomItem& item)
{
    const Descriptions* descriptions = FindDescriptions(app);
    return descriptions ? descriptions->m_GetDefaultDescription(item) : std::string();
}

} // namespace

// ---- the phrase chooser ------------------------------------------------------------------

UIDlgDescription::UIDlgDescription(CQVRBaseApp_Edit& app, CContents& contents, std::string name, int32_t width,
                                   int32_t height)
    : CppUIDialog2(app, std::move(name), width, height, LightStyleWithDarkButtons()), m_contents(contents)
{
}

// Picks the layout by view height, then fills either one in the same way. A height of 720 gives
// the tall dialog of 690, while 719 gives the wide one of 360.
std::shared_ptr<UIDlgDescription> MakeDescriptionChooser(CQVRBaseApp_Edit& app, CContents& contents)
{
    const CMRect client = app.m_GetClientRect();
    std::shared_ptr<UIDlgDescription> dialog;
    if (client.m_bottom - client.m_top > 719)
        dialog = std::make_shared<UIDlgDescriptionPortrait>(app, contents);
    else
        dialog = std::make_shared<UIDlgDescriptionLandscape>(app, contents);
    const Strings* strings = app.m_GetStrings();
    auto rows = dialog->m_root->m_AddRowSet();
    // This row stays empty of widgets; the dialog keeps it only for its rectangle, into which the
    // section is laid out and drawn.
    dialog->m_contentsArea = rows->m_AddRowWithPadding(0, 8, 0, 8, 0);
    // OK holds a reference to the contents, as the dialog itself does, so the contents must
    // outlive both. Edit holds nothing and looks up the described item when it runs.
    AddButtonBar(app, *rows,
                 {{Text(strings, &Strings::m_OK, "OK"), std::make_shared<UIDlgDescription::OnOK>(contents)},
                  {Text(strings, &Strings::m_Cancel, "Cancel"), std::make_shared<CppUIDialog2::CloseOneDialog>()},
                  {Text(strings, &Strings::m_Edit, "Edit"), std::make_shared<UIDlgDescription::CustomDescription>()}});
    return dialog;
}

CMRect UIDlgDescription::m_GetContentsRect() const
{
    // Only the left and right edges are drawn in; top and bottom stay those of the row. A row from
    // x 100 to 600 gives contents from 108 to 592.
    CMRect rect = m_GetElementRect(m_contentsArea.get());
    rect.m_left += 8;
    rect.m_right -= 8;
    return rect;
}

void UIDlgDescription::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                                 CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi)
{
    // The base class goes first because the contents rectangle is read from the row it places.
    CppUIDialog2::m_BuildUI(app, prepare, clientRect, measurer, first, second, third, dpi);
    const CMRect rect = m_GetContentsRect();
    // Set ahead of the early returns, so the area is current even when there is no section to show
    // yet.
    m_contents.m_Area = rect;
    if (m_contents.m_SectionsCreated == 0)
        return;
    CContentsSection* section = m_contents.m_ShownSection();
    if (!section)
        return;
    // The flag keeps the costly part to one run per section. The layout receives only a width and
    // a height, so its results are relative to the area's corner, and m_LayoutArea remembers that
    // corner for drawing.
    if (section->m_LaidOut == 0) {
        m_contents.m_LayoutArea = rect;
        m_contents.m_LoadSection(*section);
        section->m_Layout(app, rect.m_right - rect.m_left, rect.m_bottom - rect.m_top);
        section->m_LaidOut = 1;
    }
    // Each phrase receives the placement returned by the one before it, and the chain runs on
    // across group borders instead of starting afresh in each group. This pass is repeated on
    // every build, also when the section's layout is kept.
    PhrasePlacement placed = kNoPhrasePlaced;
    for (const auto& group : section->m_Groups)
        for (const auto& item : group->m_Items)
            placed = LayoutDescriptionPhrase(app, *item, placed);
}

void UIDlgDescription::m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third)
{
    // Drawn first so that the frames and phrases come out on top of the dialog's background.
    CppUIDialog2::m_Draw(app, drawing, first, second, third);
    m_contents.m_Area = m_GetContentsRect();
    if (m_contents.m_SectionsCreated == 0)
        return;
    const CContentsSection* section = m_contents.m_ShownSection();
    if (!section)
        return;
    const CMPoint origin(m_contents.m_LayoutArea.m_left, m_contents.m_LayoutArea.m_top);
    for (const auto& group : section->m_Groups) {
        // A frame is already in section coordinates, so only the section's origin is added to it.
        if (group->m_Box != 0) {
            const CMRect& box = group->m_BoxRect;
            drawing.m_DrawRectangle(CRealRect(box.m_left + origin.m_x, box.m_top + origin.m_y,
                                              box.m_right + origin.m_x, box.m_bottom + origin.m_y),
                                    0x808080, 0, 1.0f, 1.0f);
        }
        // Phrases are placed relative to their group, so the group's corner is added as well. With
        // the section at (100, 40) and the group at (0, 60), a phrase at (30, 8) stands at (130,
        // 108).
        const CMPoint groupOrigin(origin.m_x + group->m_Rect.m_left, origin.m_y + group->m_Rect.m_top);
        for (const auto& item : group->m_Items)
            DrawDescriptionPhrase(app, drawing, *item, groupOrigin);
    }
}

int32_t UIDlgDescription::m_OnPointerDown(CQVRBaseApp_Edit& app, const CMPoint& pixel)
{
    m_contents.m_PressAt(app, pixel, false);
    return 0;
}

// Presses again only once the pointer has left the last pressed rectangle, so moving about inside
// it does not repeat the press. That rectangle is relative to the contents area, hence the
// subtraction: with the area at x 108, pixel 150 becomes 42. Left and top edges count as inside,
// right and bottom as outside. The true passed to m_PressAt tells a drag from a fresh press.
void UIDlgDescription::m_OnPointerDrag(CQVRBaseApp_Edit& app, bool pressed, const CMPoint& pixel)
{
    if (!pressed)
        return;
    const CMRect& last = m_contents.m_PressedRect;
    const CMPoint local(pixel.m_x - m_contents.m_Area.m_left, pixel.m_y - m_contents.m_Area.m_top);
    const bool inside = local.m_x >= last.m_left && local.m_x < last.m_right && local.m_y >= last.m_top
                        && local.m_y < last.m_bottom;
    if (!inside)
        m_contents.m_PressAt(app, pixel, true);
}

bool UIDlgDescription::OnOK::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // A negative level turns into a huge index here and fails the bounds test below, so it is
    // handled like a level without an open link.
    const auto level = static_cast<std::size_t>(m_contents.m_Level);
    if (level < m_contents.m_LevelLinks.size() && m_contents.m_LevelLinks[level]) {
        // Returning after one link means that each OK goes up a single level; the description is
        // stored only by a later OK that finds no link at the current level.
        m_contents.m_CloseSubLink(*m_contents.m_LevelLinks[level]);
        InvalidateWholeView(app);
        return true;
    }
    // With the item gone there is nothing to store into, so only the clearing action is queued.
    if (const std::shared_ptr<CRoomItem> item = app.m_state->m_describedItem.lock())
        m_contents.m_CloseContents(app, *item);
    else
        QueueAndWake(app, std::make_shared<CContents::ClearModalHypers>(), "UIDlgDescription::OnOK");
    return true;
}

// The marks go first and line breaks after them: "<+b>Hall<-b>\r\n*p*Door" becomes "Hall\r\nDoor"
// and then "Hall Door". A CR or LF on its own is kept. Only a result of exactly one blank is
// emptied; two blanks stay as they are.
std::string PlainDescriptionText(std::string text)
{
    for (const char* mark : {"*p*", "*w*", "<+b>", "<-b>"})
        text = ReplaceEvery(std::move(text), mark, "");
    text = ReplaceEvery(std::move(text), "\r\n", " ");
    return text == " " ? std::string() : text;
}

bool UIDlgDescription::CustomDescription::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::shared_ptr<CRoomItem> item = app.m_state->m_describedItem.lock();
    Descriptions* descriptions = FindDescriptions(app);
    // Without an item or descriptions the chooser simply stays open.
    if (!item || !descriptions)
        return true;
    // Storing has to come before the text is read below, so that the editor starts from the
    // phrases chosen just now rather than from the earlier description.
    if (CContents* contents = descriptions->m_GetContents())
        contents->m_StoreDescription(app, *item);
    const std::string text = PlainDescriptionText(descriptions->m_GetItemText(app, *item));
    ReplaceDialogs(app, UIDlgEditDescription::m_Make(app, text, item));
    return true;
}

// ---- the free-text editor ----------------------------------------------------------------

UIDlgEditDescription::UIDlgEditDescription(CQVRBaseApp_Edit& app, std::string text,
                                           const std::shared_ptr<CRoomItem>& item)
    : CppUIDialog2(app, "UIDlgEditDescription2", 500, 200, DarkStyle()), m_initialText(std::move(text)), m_item(item)
{
}

// The buttons need a shared pointer to the finished dialog, which a constructor cannot supply, so
// they are added here. Their actions keep it weakly; strong pointers would form a cycle, dialog to
// button to action to dialog, and it would never be freed.
std::shared_ptr<UIDlgEditDescription> UIDlgEditDescription::m_Make(CQVRBaseApp_Edit& app, const std::string& text,
                                                                   const std::shared_ptr<CRoomItem>& item)
{
    auto dialog = std::make_shared<UIDlgEditDescription>(app, text, item);
    const Strings* strings = app.m_GetStrings();
    auto rows = dialog->m_root->m_AddRowSet();
    dialog->m_AddTitleRow(*rows, Text(strings, &Strings::m_EditDescription, "Edit description"));
    auto row = rows->m_AddRowWithPadding(0, 25, 2, 25, 2);
    dialog->m_textBox = row->m_AddTextBox(app, "EditDescription", text, std::string(), true);
    if (dialog->m_textBox && dialog->m_textBox->m_control) {
        dialog->m_textBox->m_control->m_keepsEnter = true;
        dialog->m_textBox->m_control->m_SetTextIfChanged(text);
    }
    AddButtonBar(app, *rows,
                 {{Text(strings, &Strings::m_OK, "OK"), std::make_shared<OnOK>(dialog)},
                  {Text(strings, &Strings::m_Cancel, "Cancel"), std::make_shared<Cancel>(dialog)},
                  {Text(strings, &Strings::m_Reset2, "Reset"), std::make_shared<Reset>(dialog)}});
    return dialog;
}

// Without a platform control the initial text is returned, which OK and Cancel both read as
// nothing having been typed.
std::string UIDlgEditDescription::m_GetTypedText() const
{
    return m_textBox && m_textBox->m_control ? m_textBox->m_control->m_GetText() : m_initialText;
}

bool UIDlgEditDescription::OnOK::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::shared_ptr<UIDlgEditDescription> dialog = m_dialog.lock();
    const std::shared_ptr<CRoomItem> item = dialog ? dialog->m_item.lock() : nullptr;
    if (dialog && item) {
        const std::string text = dialog->m_GetTypedText();
        // Pressing OK on untouched text must not turn a description made of phrases into a typed
        // one, so the item is left alone.
        if (text != dialog->m_initialText) {
            // The old flag and text are saved before either is overwritten. The plan is marked
            // changed if the flag was newly set or the stored text differs after m_SetRoomName, so
            // the comparison is with what was really stored, not with what was typed.
            const bool flagChanged = item->m_hasTypedDescription == 0;
            const std::string before = item->m_description;
            item->m_hasTypedDescription = 1;
            RoomEditor::m_SetRoomName(*item, text, DefaultDescription(app, *item));
            if (flagChanged || item->m_description != before)
                MarkDescriptionChanged(app);
        }
    }
    QueueAndWake(app, std::make_shared<CppUIDialog2::CloseOneDialog>(), "UIDlgEditDescription::OnOK");
    return true;
}

bool UIDlgEditDescription::Cancel::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Queued before the checks, so the dialog closes on every path and the close stands ahead of a
    // reopened chooser in the queue.
    QueueAndWake(app, std::make_shared<CppUIDialog2::CloseOneDialog>(), "UIDlgEditDescription::Cancel");
    const std::shared_ptr<UIDlgEditDescription> dialog = m_dialog.lock();
    const std::shared_ptr<CRoomItem> item = dialog ? dialog->m_item.lock() : nullptr;
    // Typing is dropped; without typing the phrases open again.
    if (!dialog || !item || dialog->m_GetTypedText() != dialog->m_initialText)
        return true;
    // Only the flag is dropped here; unlike Reset, this leaves the item's description text in
    // place. An item that was not flagged causes no change mark.
    if (item->m_hasTypedDescription != 0) {
        item->m_hasTypedDescription = 0;
        MarkDescriptionChanged(app);
    }
    QueueAndWake(app, std::make_shared<ItemEditor::OpenDescription>(item, std::string()),
                 "UIDlgEditDescription::Cancel");
    return true;
}

bool UIDlgEditDescription::Reset::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::shared_ptr<UIDlgEditDescription> dialog = m_dialog.lock();
    const std::shared_ptr<CRoomItem> item = dialog ? dialog->m_item.lock() : nullptr;
    if (item) {
        // Must be worked out before the two lines below, which clear what it looks at. Resetting
        // an item with no flag and no text therefore leaves the plan unmarked.
        const bool changed = item->m_hasTypedDescription != 0 || !item->m_description.empty();
        item->m_hasTypedDescription = 0;
        RoomEditor::m_SetRoomName(*item, std::string(), DefaultDescription(app, *item));
        if (changed)
            MarkDescriptionChanged(app);
    }
    QueueAndWake(app, std::make_shared<CppUIDialog2::CloseOneDialog>(), "UIDlgEditDescription::Reset");
    // The chooser reopens only for an item that still exists; otherwise the editor just closes.
    if (item)
        QueueAndWake(app, std::make_shared<ItemEditor::OpenDescription>(item, std::string()),
                     "UIDlgEditDescription::Reset");
    return true;
}

// ---- the outside chooser -----------------------------------------------------------------

UIDlgDescribeOutside::UIDlgDescribeOutside(CQVRBaseApp_Edit& app)
    : CppUIDialog2(app, "UIDlgDescribeOutside", 260, 210, DarkStyle())
{
    m_drawAlone = true;
}

// The buttons are arranged like a plan seen from above: rear on top, left and right side by side,
// front at the bottom. The numbers given to the actions are indexes into the floor's m_sides, so
// they must be kept in step with the order of that list.
std::shared_ptr<UIDlgDescribeOutside> UIDlgDescribeOutside::m_Make(CQVRBaseApp_Edit& app)
{
    auto dialog = std::make_shared<UIDlgDescribeOutside>(app);
    const Strings* strings = app.m_GetStrings();
    auto rows = dialog->m_root->m_AddRowSet();
    CppUIDialog2::m_AddTitleBarSaveAndClose(dialog, app, *rows, Text(strings, &Strings::m_Outside, "Outside"));
    rows->m_AddRow(0)->m_AddTextButton(app, Text(strings, &Strings::m_Rear, "Rear"), 0, 0,
                                       std::make_shared<DescribeOutside>(3), std::string());
    auto sides = rows->m_AddRow(0)->m_AddColumnSet();
    sides->m_AddColumn(0)->m_AddTextButton(app, Text(strings, &Strings::m_Left, "Left"), 0, 0,
                                           std::make_shared<DescribeOutside>(1), std::string());
    sides->m_AddColumn(0)->m_AddTextButton(app, Text(strings, &Strings::m_Right2, "Right"), 0, 0,
                                           std::make_shared<DescribeOutside>(2), std::string());
    rows->m_AddRow(0)->m_AddTextButton(app, Text(strings, &Strings::m_Front, "Front"), 0, 0,
                                       std::make_shared<DescribeOutside>(0), std::string());
    return dialog;
}

bool UIDlgDescribeOutside::DescribeOutside::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRData* plan = app.m_GetData();
    const std::shared_ptr<CFloor> floor = plan ? plan->m_GetMainFloor() : nullptr;
    // The sign is tested before the cast, and the size check covers a floor with fewer sides than
    // buttons: with three sides, index 3 for the rear does nothing.
    if (!floor || m_side < 0 || static_cast<std::size_t>(m_side) >= floor->m_sides.size())
        return true;
    const std::shared_ptr<CRoom>& side = floor->m_sides[static_cast<std::size_t>(m_side)];
    if (!side || side->m_namedAreas.empty() || !side->m_namedAreas.front())
        return true;
    // The side's description belongs to the first item of its first named area. If that area has
    // no items, the action is still queued, with a null item.
    const auto& hypers = side->m_namedAreas.front()->m_hypers;
    const std::shared_ptr<CRoomItem> item = hypers.empty() ? nullptr : hypers.front();
    QueueAndWake(app, std::make_shared<ItemEditor::OpenDescription>(item, std::string()),
                 "UIDlgDescribeOutside::DescribeOutside");
    return true;
}

} // namespace Tarvex::editor::ui
