// The floor names dialog.

#include "editor/descriptions/FloorNamesDialog.h"

#include <algorithm>
#include <cmath>

#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/descriptions/Descriptions.h"
#include "editor/items/ItemEditor.h"
#include "model/items/CRoomItemTitleFloor.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"

namespace Tarvex::editor::ui {

namespace {

// Builds the dialog that names a floor and carries out the choice made in it. OpenFloorNamesDialog
// closes the open dialogs and shows a new one, which m_Make fills row by row, giving its buttons
// and links action objects. The OK button and the name links end in SetFloorName, while the
// unnamed link clears the title itself. Both ways record a change only when there was something to
// change, and both finish in CloseEverything. The actions hold the title or the dialog weakly, so
// each has to lock its pointer before use.
constexpr int32_t kNamesBarColour = 0x141414;

CppUIStyle FloorNamesStyle()
{
    CppUIStyle style;
    GetLightDialogStyle(style);
    // Set after the dialog style, so that nothing the light style puts into the buttons can
    // replace the dark one.
    GetDarkButtonStyle(style.m_normalButtons);
    return style;
}

// Taking the Strings method as a pointer keeps each label and its English fallback together in one
// call. The fallback serves when the editor has no strings.
std::string NamesText(const Strings* strings, std::string (Strings::*text)() const, const char* fallback)
{
    return strings ? (strings->*text)() : std::string(fallback);
}

void CloseEverything(CQVRBaseApp_Edit& app)
{
    app.m_ClearClickList();
    // Without a shell only the dialogs are skipped; the click list, the toolbar and the view are
    // still brought up to date.
    if (CQVRIfcUI* shell = GetEditorUi(app))
        shell->m_GetDialogGroup().m_CloseAllDialogs();
    app.m_UpdateToolbarAndHint();
    InvalidateWholeView(app);
}

void SetFloorName(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoomItem>& title, const std::string& name)
{
    if (title) {
        const Descriptions* descriptions = FindDescriptions(app);
        const std::string defaultName = descriptions ? descriptions->m_GetDefaultDescription(*title) : std::string();
        // Compared here: a name equal to the default is stored empty, and the
        // store reports no change then even when it cleared a name.
        const std::string before = title->m_description;
        RoomEditor::m_SetRoomName(*title, name, defaultName);
        const bool changed = title->m_description != before;
        // Read before the tags are cleared. Choosing the name the floor already has still counts
        // as a change if tags were dropped by it.
        const bool hadTags = !title->m_tags.empty();
        title->m_tags.clear();
        title->m_ClearCachedDrawing();
        app.m_CloseItemMenu();
        app.m_UpdateToolbarAndHint();
        if (changed || hadTags)
            app.m_SetChanged("Change floor name");
    }
    CloseEverything(app);
}

// The text shown is also the name stored, so rewording a link changes what is written to the
// title.
void AddNameLink(CppUIContainer& where, const TextStyle& style, const std::shared_ptr<CRoomItem>& title,
                 const std::string& name)
{
    where.m_AddHyperlink(name, style, 0, 0, std::make_shared<UIDlgFloorNames::FloorNameSetter>(title, name),
                         std::string());
}

} // namespace

std::vector<std::string> GetCommonFloorNames(int32_t language)
{
    if (language == 1)
        return {"Erdgeschoss", "Erster Stock", "Zweite Etage", "Dritter Stock"};
    return {"Ground Floor", "First Floor", "Second Floor", "Third Floor"};
}

std::vector<std::string> GetMoreFloorNames(int32_t language)
{
    // The umlauts are spelled as their UTF-8 bytes. A hex escape takes in every hex digit that
    // follows it, so these work because the next letters, n and u, are not hex digits; before a
    // letter from a to f the literal would have to be split.
    if (language == 1)
        return {"Wohnung",
                "Dachboden",
                "Untergeschoss",
                "Keller",
                "Flaches Entree",
                "Vierte Etage",
                "F\xC3\xBCnfte Etage",
                "Grundriss",
                "Gartenboden",
                "Loft",
                "Unteres Erdgeschoss",
                "Unterstes Erdgeschoss",
                "Mezzanin",
                "Nebengeb\xC3\xA4ude",
                "Raum im Dach",
                "Geteilte Ebene-Keller",
                "Geteilte Ebene Erster Stock",
                "Geteilte Ebene Erdgeschoss",
                "Geteilte Ebene Unteres Erdgeschoss",
                "Geteilte Ebene Zweiter Stock",
                "Geteilte Ebene Dritter Stock",
                "Unterkellerung",
                "Obergeschoss",
                "Oberes Erdgeschoss"};
    // Like the German list this has 24 names, which gives four full columns of six. Keep the
    // length of both a multiple of four, because SplitFloorNamesIntoColumns shares out whole
    // columns only.
    return {"Apartment",
            "Attic",
            "Basement",
            "Cellar",
            "Flat Entrance",
            "Fourth Floor",
            "Fifth Floor",
            "Floor Plan",
            "Garden Floor",
            "Loft",
            "Lower Ground Floor",
            "Lowest Ground Floor",
            "Mezzanine",
            "Outbuilding",
            "Room in Roof",
            "Split Level Basement",
            "Split Level First Floor",
            "Split Level Ground Floor",
            "Split Level Lower Ground Floor",
            "Split Level Second Floor",
            "Split Level Third Floor",
            "Sub Basement",
            "Top Floor",
            "Upper Ground Floor"};
}

std::vector<std::vector<std::string>> SplitFloorNamesIntoColumns(std::vector<std::string> names)
{
    // Sorts its own copy, taken by value. The English names then fill the first column from
    // "Apartment" to "Flat Entrance", and the second starts at "Floor Plan".
    std::sort(names.begin(), names.end());
    // Integer division: 24 names give 6 a column, and 26 would also give 6, with the last two in
    // the sorted order not placed.
    const std::size_t each = names.size() / 4;
    std::vector<std::vector<std::string>> columns(4);
    for (std::size_t column = 0; column < 4; ++column)
        for (std::size_t i = 0; i < each; ++i)
            columns[column].push_back(names[column * each + i]);
    return columns;
}

// Shares the total among the columns in proportion to their widest names. With widest names of 90,
// 110, 150 and 130 the sum is 480, and a total of 645 gives 121, 148, 202 and 175. These add up to
// 646: each width is rounded up, so together they can pass the total by a few units.
std::vector<int32_t> GetFloorNameColumnWidths(CQVRBaseApp_Edit& app, CQVRDrawTextMeasurer* measurer,
                                              const TextStyle& style,
                                              const std::vector<std::vector<std::string>>& columns, int32_t total)
{
    std::vector<double> weights;
    double sum = 0.0;
    for (const auto& column : columns) {
        // Without a measurer, or for a column without names, the weight stays 0.
        double widest = 0.0;
        if (measurer)
            for (const std::string& name : column)
                widest = std::max(widest, static_cast<double>(measurer
                                                                  ->m_MeasureText(name, app.m_GetFontName(style.m_fontId),
                                                                                  style.m_size, style.m_IsBold(),
                                                                                  style.m_italic != 0,
                                                                                  style.m_underline != 0)
                                                                  .width));
        weights.push_back(widest);
        sum += widest;
    }
    std::vector<int32_t> widths;
    // The test on the sum prevents a division by zero when nothing was measured; all the widths
    // are then 0.
    for (const double weight : weights)
        widths.push_back(sum > 0.0 ? static_cast<int32_t>(std::ceil(total / sum * weight)) : 0);
    return widths;
}

// Sets up only the frame, the style and the title. The rows are added by m_Make, because the OK
// action needs a shared pointer to the dialog and a constructor cannot hand one out for the object
// it is still making.
UIDlgFloorNames::UIDlgFloorNames(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoomItem>& title)
    : CppUIDialog2(app, "UIDlgFloorNamesLarge", 665, 350, FloorNamesStyle()), m_title(title)
{
}

std::shared_ptr<UIDlgFloorNames> UIDlgFloorNames::m_Make(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoomItem>& title)
{
    auto dialog = std::make_shared<UIDlgFloorNames>(app, title);
    const Strings* strings = app.m_GetStrings();
    // The texts inside the dark bar take their styles from here; the name links further down use
    // the dialog's own light style.
    CppUIStyle dark;
    GetDialogStyle(dark);
    auto rows = dialog->m_root->m_AddRowSet();

    auto bar = rows->m_AddRow(60);
    bar->m_AddFilledRectangle(kNamesBarColour, 1.0, kNamesBarColour, 0, false, CMRect(), 0);
    auto columns = bar->m_AddColumnSet();
    columns->m_AddColumnWithPadding(140, 0, 0, 8, 0)
        ->m_AddText(NamesText(strings, &Strings::m_EnterOwn, "Enter your own:"), dark.m_normalTextStyle, 2, 0);
    std::string name;
    // A title that is null or of another class leaves the name empty, and the box opens blank.
    if (const auto* floorTitle = dynamic_cast<const CRoomItemTitleFloor*>(title.get()))
        name = floorTitle->m_GetFloorName();
    // A name that starts with a parenthesis is not offered for editing. The test for empty comes
    // first because front() on an empty string is undefined.
    if (!name.empty() && name.front() == '(')
        name.clear();
    dialog->m_textBox = columns->m_AddColumn(180)->m_AddTextBox(app, "FloorTitle", name, std::string(), false);
    // The dialog owns the button and the button its action, so the action's weak pointer back to
    // the dialog keeps the three from holding each other alive.
    dialog->m_enterButton = columns->m_AddColumnWithPadding(120, 0, 0, 8, 0)
                                ->m_AddTextButton(app, NamesText(strings, &Strings::m_OK, "OK"), 0, 0,
                                                  std::make_shared<OnOK>(dialog), "Enter");
    columns->m_AddColumn(140)->m_AddHyperlink(NamesText(strings, &Strings::m_LeaveUnnamed, "Leave unnamed"),
                                              dark.m_linkTextStyle, 0, 0, std::make_shared<LeaveUnnamed>(title),
                                              std::string());
    columns->m_AddColumnWithPadding(20, 10, 2, 10, 0)->m_AddImage("bullet_white.png", 5, 5, 0, 0);
    columns->m_AddColumn(100)->m_AddHyperlink(NamesText(strings, &Strings::m_Cancel, "Cancel"), dark.m_linkTextStyle, 0,
                                              0, std::make_shared<CppUIDialog2::CloseOneDialog>(), "Esc");

    // A copy, so the heavier weight reaches the common names only; the further names fetch the
    // link style afresh below.
    TextStyle bold = dialog->m_GetLinkTextStyle();
    bold.m_weight = 1;
    auto common = rows->m_AddRowWithPadding(40, 10, 0, 0, 0)->m_AddColumnSet();
    for (const std::string& each : GetCommonFloorNames(app.m_language))
        AddNameLink(*common->m_AddColumn(0), bold, title, each);

    rows->m_AddRow(1)->m_AddFilledRectangle(0xC0C0C0, 1.0, 0xC0C0C0, 0, false, CMRect(), 0);

    const TextStyle link = dialog->m_GetLinkTextStyle();
    const auto split = SplitFloorNamesIntoColumns(GetMoreFloorNames(app.m_language));
    const auto widths = GetFloorNameColumnWidths(app, app.m_GetTextMeasurer(), link, split, 645);
    auto more = rows->m_AddRowWithPadding(0, 20, 0, 0, 0)->m_AddColumnSet();
    for (std::size_t i = 0; i < split.size(); ++i) {
        auto outer = more->m_AddColumn(widths[i])->m_AddRowSet();
        const auto count = static_cast<int32_t>(split[i].size());
        // Each name has a row of 36, and 8 more make room for the padding: six names need 224.
        auto inner = outer->m_AddRow(36 * count + 8)->m_AddRowSetWithPadding(0, 8, 0, 0);
        for (const std::string& each : split[i])
            AddNameLink(*inner->m_AddRow(36), link, title, each);
    }
    return dialog;
}

std::string UIDlgFloorNames::m_GetTypedText() const
{
    // Gives empty text while the box has no platform control, which OnOK treats like a box with
    // nothing typed.
    return m_textBox && m_textBox->m_control ? m_textBox->m_control->m_GetText() : std::string();
}

void UIDlgFloorNames::m_OnTextBoxChanged(CurrentCycle& cycle, UIEltPlatformControl& /*control*/)
{
    cycle.m_GetApp().m_timers.m_AddPendingTimer(std::make_shared<CQVRBaseApp_Edit::InvalidateAction>(), 20,
                                                "UIDlgFloorNamesLarge::m_OnChangeTextBox");
}

bool UIDlgFloorNames::OnOK::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<UIDlgFloorNames> dialog = m_dialog.lock();
    if (!dialog)
        return true;
    std::string name = dialog->m_GetTypedText();
    // The dialog stays open here, since only SetFloorName leads on to CloseEverything.
    if (name.empty())
        return true;
    // "(Loft)" and "(Loft" both become "Loft", while "Loft)" stays as typed because only a leading
    // parenthesis starts the stripping. A lone "(" is empty after the erase, hence the second test
    // before back(); it goes on as an empty name.
    if (name.front() == '(') {
        name.erase(0, 1);
        if (!name.empty() && name.back() == ')')
            name.pop_back();
    }
    SetFloorName(cycle.m_GetApp(), dialog->m_title.lock(), name);
    return true;
}

bool UIDlgFloorNames::FloorNameSetter::RunAction(CurrentCycle& cycle)
{
    // The lock gives null once the title has gone, and SetFloorName then goes straight to closing.
    SetFloorName(cycle.m_GetApp(), m_title.lock(), m_name);
    return true;
}

bool UIDlgFloorNames::LeaveUnnamed::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (const std::shared_ptr<CRoomItem> title = m_title.lock()) {
        // Taken before the two setters run, so a title that had neither a name nor marked contents
        // records no change.
        const bool named = !title->m_description.empty() || !title->m_contentsMarked.empty();
        RoomEditor::m_SetRoomName(*title, std::string(), std::string());
        RoomEditor::m_SetRoomNameTemplate(*title, std::string(), std::string());
        title->m_ClearCachedDrawing();
        app.m_CloseItemMenu();
        if (named)
            app.m_SetChanged("Change floor name");
    }
    CloseEverything(app);
    return true;
}

void OpenFloorNamesDialog(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoomItem>& title)
{
    CQVRIfcUI* shell = GetEditorUi(app);
    // Tested before anything is closed, so a call without a title leaves the open dialogs alone.
    if (!shell || !title)
        return;
    app.m_ClearClickList();
    // Has to come before m_OpenDialog, or it would close the new dialog too.
    shell->m_GetDialogGroup().m_CloseAllDialogs();
    shell->m_GetDialogGroup().m_OpenDialog(app, UIDlgFloorNames::m_Make(app, title));
    InvalidateWholeView(app);
}

} // namespace Tarvex::editor::ui
