/*
 * Shows a form for the plan's address, town, postcode and reference, and writes the boxes back to
 * the plan when OK runs. OpenAddressDialog has m_Make build the form from the plan and puts it in
 * place of the open dialogs. AddressOk stores the boxes first and validates afterwards; if the
 * check passes, it queues the close and then the follow-up action. The flag m_check links the
 * steps: OK sets it, typing clears it, and a validation message is produced only while it is set.
 */
#include "ui/dialogs/UIDlgAddress2.h"

#include "core/CAddressChecker.h"
#include "core/TextHelpers.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "model/CQVRData.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"

namespace Tarvex::editor::ui {

namespace address_dialog {

constexpr int32_t kButtonFill = 0xA0D752;
constexpr int32_t kButtonCaptionExtra = 0xC8C8C8;
// Used both to split the stored address into boxes and to join the boxes on OK, so the two
// directions must keep the same separator.
constexpr const char* kLineBreak = "\r\n";
// The panel each box lies on.
constexpr int32_t kPanelColour = 0xFFFFFF;

// Returns the style by value so that the constructor can pass it straight to the base class;
// GetDialogStyle only fills an existing object.
CppUIStyle AddressStyle()
{
    CppUIStyle style;
    GetDialogStyle(style);
    return style;
}

std::string Text(CQVRBaseApp_Edit& editor, std::string (Strings::*text)() const, const char* fallback)
{
    const Strings* strings = editor.m_GetStrings();
    return strings ? (strings->*text)() : std::string(fallback);
}

// A flexible row of a box column: the label column (its text right-aligned
// when there is one), then the box column on a white panel.
std::shared_ptr<CppUIColumn> AddBoxRow(CppUIRowSet& rows, int32_t labelWidth, const std::string& label,
                                       const TextStyle& style)
{
    // The label column is added even when the label is empty, so address lines two to four, which
    // have none, still line up with the first.
    auto row = rows.m_AddRowWithPadding(0, 0, 4, 0, 4);
    auto columns = row->m_AddColumnSet();
    auto labelColumn = columns->m_AddColumn(labelWidth);
    if (!label.empty())
        labelColumn->m_AddText(label, style, 2, 0);
    auto box = columns->m_AddColumnWithPadding(0, 4, 0, 8, 0);
    box->m_AddFilledRectangle(kPanelColour, 1.0, 0, 0, false, CMRect(), 0);
    return box;
}

} // namespace address_dialog

UIDlgAddress2::UIDlgAddress2(CQVRBaseApp_Edit& editor, std::shared_ptr<CAction> followUp)
    : CppUIDialog2(editor, "UIDlgAddress2", 650, 200, address_dialog::AddressStyle()), m_followUp(std::move(followUp))
{
}

std::vector<std::string> UIDlgAddress2::m_AddressLines(const std::string& address)
{
    std::vector<std::string> lines = SplitString(TrimLineBreaks(address), address_dialog::kLineBreak);
    // The form has four address boxes, so further lines are folded into the fourth: a, b, c, d, e,
    // f becomes a, b, c and "d, e, f". OK then stores the folded form, not the original six lines.
    if (lines.size() > 4) {
        for (size_t i = 4; i < lines.size(); ++i) {
            lines[3] += ", ";
            lines[3] += lines[i];
        }
        lines.resize(4);
    }
    while (lines.size() < 4)
        lines.emplace_back();
    return lines;
}

std::shared_ptr<UIDlgAddress2> UIDlgAddress2::m_Make(CQVRBaseApp_Edit& editor, std::shared_ptr<CAction> followUp)
{
    // The dialog must already be owned by a shared_ptr here, because the OK button's action is
    // built from it below. That action locks its reference when it runs, so it does not keep the
    // dialog alive.
    auto dialog = std::make_shared<UIDlgAddress2>(editor, std::move(followUp));
    const CQVRData* plan = editor.m_GetData();
    const std::vector<std::string> lines = m_AddressLines(plan ? plan->m_address : std::string());
    // A stored reference of "0" stands for none and is shown as an empty box; AddressOk turns an
    // empty box back into "0".
    const std::string reference = plan && plan->m_theirReference != "0" ? plan->m_theirReference : std::string();
    const TextStyle& normal = dialog->m_style.m_normalTextStyle;

    auto columns = dialog->m_root->m_AddColumnSet();
    auto left = columns->m_AddColumnWithPadding(0, 8, 8, 0, 8)->m_AddRowSet();
    auto middle = columns->m_AddColumnWithPadding(0, 8, 8, 0, 8)->m_AddRowSet();
    auto buttons = columns->m_AddColumnWithPadding(100, 8, 8, 0, 8)->m_AddRowSet();

    const auto addBox = [&](Box which, const std::shared_ptr<CppUIColumn>& column, const char* name,
                            const std::string& text, const char* format) {
        dialog->m_boxes[which] = column->m_AddTextBox(editor, name, text, std::string(), false);
        UIEltTextBoxBase* control = dialog->m_boxes[which]->m_control.get();
        if (!control)
            return;
        if (format)
            control->m_SetFormat(format);
        // The box is a line of text on its white panel, not a dark bar
        // between white rules: black text on the panel's white.
        control->m_backgroundColour = address_dialog::kPanelColour;
        control->m_textColour = 0x000000;
    };
    const char* const addressNames[] = {"Address0", "Address1", "Address2", "Address3"};
    // Relies on Address0 to Address3 being consecutive values of Box, as does the loop in
    // AddressOk that joins the lines.
    for (int i = 0; i < 4; ++i)
        addBox(static_cast<Box>(Address0 + i),
               address_dialog::AddBoxRow(
                   *left, 50, i == 0 ? address_dialog::Text(editor, &Strings::m_Address, "Address") : std::string(),
                   normal),
               addressNames[i], lines[static_cast<size_t>(i)], "FirstUpper");

    addBox(Town, address_dialog::AddBoxRow(*middle, 75, address_dialog::Text(editor, &Strings::m_Town, "Town"), normal),
           "Town", plan ? plan->m_town : std::string(), "FirstUpper");
    addBox(Postcode,
           address_dialog::AddBoxRow(*middle, 75, address_dialog::Text(editor, &Strings::m_ZipPostcode, "Zip/Postcode"),
                                     normal),
           "Postcode", plan ? plan->m_postCode : std::string(), "Upper");
    addBox(Reference,
           address_dialog::AddBoxRow(*middle, 75, address_dialog::Text(editor, &Strings::m_Ref, "Your ref"), normal),
           "Reference", reference, nullptr);
    // Starts empty; m_BuildUI and m_UpdateValidationMessage fill it in later.
    dialog->m_message = middle->m_AddRowWithPadding(0, 0, 4, 0, 4)
                            ->m_AddRowSet()
                            ->m_AddRow(0)
                            ->m_AddText(std::string(), normal, 0, 0);

    TextStyle caption;
    caption.m_fontId = 1;
    caption.m_size = 12;
    caption.m_weight = 1;
    caption.m_colour = 0xFFFFFF;
    const CppUIButtonStyle look(address_dialog::kButtonFill, 0, 0, 0);
    dialog->m_enterButton = buttons->m_AddRow(50)->m_AddTextButtonWithStyle(
        address_dialog::Text(editor, &Strings::m_OK, "OK"), caption, look, address_dialog::kButtonCaptionExtra, 70, 30,
        0, 0, std::make_shared<AddressOk>(dialog), "Enter");
    // Cancel only closes: nothing is written to the plan and the follow-up is not queued.
    dialog->m_cancelButton = buttons->m_AddRow(50)->m_AddTextButtonWithStyle(
        address_dialog::Text(editor, &Strings::m_Cancel, "Cancel"), caption, look, address_dialog::kButtonCaptionExtra,
        70, 30, 0, 0, std::make_shared<CppUIDialog2::CloseOneDialog>(), "Esc");
    buttons->m_AddRow(0);
    return dialog;
}

void UIDlgAddress2::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                              CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi)
{
    // Set before the base class builds, so that the layout uses the current message. After typing
    // has cleared m_check, this is also what empties an old message at the next build.
    if (m_message)
        m_message->m_text = m_GetValidationMessage(app);
    CppUIDialog2::m_BuildUI(app, prepare, clientRect, measurer, first, second, third, dpi);
}

void UIDlgAddress2::m_FocusFirstControl()
{
    // Focus is placed once per dialog, so later calls do not pull it away from the box the user is
    // in. If the first line is filled and the second empty, typing continues in the second;
    // otherwise it starts in the first.
    if (m_focusDone)
        return;
    m_focusDone = true;
    UIEltTextBoxBase* first = m_boxes[Address0] ? m_boxes[Address0]->m_control.get() : nullptr;
    UIEltTextBoxBase* second = m_boxes[Address1] ? m_boxes[Address1]->m_control.get() : nullptr;
    if (first && second && !first->m_GetText().empty() && second->m_GetText().empty())
        second->m_SetNativeFocus();
    else if (first)
        first->m_SetNativeFocus();
}

// Hides no text by itself: it only makes m_GetValidationMessage return an empty string until OK is
// pressed again.
void UIDlgAddress2::m_OnTextBoxChanged(CurrentCycle& /*cycle*/, UIEltPlatformControl& /*control*/) { m_check = false; }

std::string UIDlgAddress2::m_GetBoxText(Box box) const
{
    const auto& holder = m_boxes[box];
    return holder && holder->m_control ? holder->m_control->m_GetText() : std::string();
}

std::string UIDlgAddress2::m_GetMessage() const { return m_message ? m_message->m_text : std::string(); }

std::string UIDlgAddress2::m_GetValidationMessage(CQVRBaseApp_Edit& editor)
{
    if (!m_check)
        return std::string();
    // Checks what is in the boxes, not what the plan holds. The country decides the wording only
    // after a check has failed, so in GB a missing first line and a bad postcode give the same
    // message. Countries not listed below get the text about the first line, whichever check
    // failed.
    const std::string country = editor.m_settings.m_Get("CountryCode");
    if (CAddressChecker::m_IsAddressOK(m_GetBoxText(Address0))
        && CAddressChecker::m_IsPostcodeOK(m_GetBoxText(Postcode), country))
        return std::string();
    if (country == "GB" || country == "AU" || country == "NZ")
        return address_dialog::Text(editor, &Strings::m_FullPostcodeFirstLineAddress,
                                    "Full postcode and first line of address are required.");
    if (country == "US")
        return address_dialog::Text(editor, &Strings::m_ZipCodeFirstLineAddress,
                                    "Zip code and first line of address are required.");
    if (country == "CA")
        return address_dialog::Text(editor, &Strings::m_PostalCodeFirstLineAddress,
                                    "Postal code and first line of address are required.");
    return address_dialog::Text(editor, &Strings::m_FirstLineAddressRequired, "First line of address is required.");
}

void UIDlgAddress2::m_UpdateValidationMessage(CurrentCycle& cycle)
{
    if (m_check && m_message)
        m_UpdateText(cycle, *m_message, m_GetValidationMessage(cycle.m_GetApp()));
}

bool UIDlgAddress2::AddressOk::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<UIDlgAddress2> dialog = m_dialog.lock();
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    CQVRData* plan = editor.m_GetData();
    if (!dialog || !plan)
        return true;
    std::string address;
    for (int i = Address0; i <= Address3; ++i) {
        if (i != Address0)
            address += address_dialog::kLineBreak;
        address += dialog->m_GetBoxText(static_cast<Box>(i));
    }
    std::string postcode = dialog->m_GetBoxText(Postcode);
    // Only the stored postcode is formatted; the box keeps what was typed, and the validation
    // below reads the box.
    if (editor.m_settings.m_Get("CountryCode") == "GB")
        postcode = FormatUKPostcode(postcode);
    std::string reference = dialog->m_GetBoxText(Reference);
    if (reference.empty())
        reference = std::string("0");

    // The old values are compared with what the plan holds after the writes, so the comparison
    // sees the address as m_SetAddress left it. All four fields share one "Change address" step,
    // and pressing OK again without edits adds no other.
    const std::string addressBefore = plan->m_address;
    const std::string townBefore = plan->m_town;
    const std::string postcodeBefore = plan->m_postCode;
    const std::string referenceBefore = plan->m_theirReference;
    plan->m_SetAddress(address);
    plan->m_town = dialog->m_GetBoxText(Town);
    plan->m_postCode = postcode;
    plan->m_theirReference = reference;
    if (plan->m_address != addressBefore || plan->m_town != townBefore || plan->m_postCode != postcodeBefore
        || plan->m_theirReference != referenceBefore)
        editor.m_SetChanged("Change address");

    // Must be set before the check, which otherwise returns an empty message and would let the
    // form close. When the check fails the dialog stays open and the follow-up is kept for a later
    // OK, but the values are already in the plan.
    dialog->m_check = true;
    if (!dialog->m_GetValidationMessage(editor).empty()) {
        dialog->m_UpdateValidationMessage(cycle);
        return true;
    }
    editor.m_QueueActionWithSource(std::make_shared<CppUIDialog2::CloseOneDialog>(), "UIDlgAddress2::AddressOk");
    editor.m_WakeUp();
    if (dialog->m_followUp) {
        // Handed on once: a second OK (the form is still on screen until the
        // close runs) does not run it again.
        editor.m_QueueActionWithSource(std::move(dialog->m_followUp), "UIDlgAddress2::AddressOk-FollowUp");
        // Makes the pointer null even if the call above did not take over the moved pointer.
        dialog->m_followUp.reset();
        editor.m_WakeUp();
    }
    return true;
}

// Returns null when there is no editor UI or no plan; the follow-up is then dropped without being
// run. The other dialogs are closed before the new one opens, since closing them all afterwards
// would take it away too.
std::shared_ptr<UIDlgAddress2> OpenAddressDialog(CQVRBaseApp_Edit& editor, std::shared_ptr<CAction> followUp)
{
    CQVRIfcUI* shell = GetEditorUi(editor);
    if (!shell || !editor.m_GetData())
        return nullptr;
    auto dialog = UIDlgAddress2::m_Make(editor, std::move(followUp));
    editor.m_ClearClickList();
    shell->m_GetDialogGroup().m_CloseAllDialogs();
    shell->m_GetDialogGroup().m_OpenDialog(editor, dialog);
    return dialog;
}

} // namespace Tarvex::editor::ui
