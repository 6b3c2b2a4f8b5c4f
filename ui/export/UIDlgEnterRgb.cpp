/*
 * Reads a typed colour and passes it to the action that applies it. EnterRgb opens the dialog
 * through s_Make; OnOK parses the box's text and either shows the refusal line and stays open, or
 * fills in the colour action and queues the closing followed by that action. The action object is
 * shared between the link, the dialog and the queue.
 */
#include "ui/export/UIDlgEnterRgb.h"

#include <optional>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "strings/Strings.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"
#include "ui/export/RgbEntry.h"

namespace Tarvex::editor::ui {

namespace {

CppUIStyle EnterRgbStyle()
{
    CppUIStyle style;
    GetDialogStyle(style);
    return style;
}

} // namespace

UIDlgEnterRgb::UIDlgEnterRgb(CQVRBaseApp_Edit& app, std::shared_ptr<ColorPickerOnOk> colourAction)
    : CppUIDialog2(app, "UIDlgEnterRgb", 500, 170, EnterRgbStyle()), m_colourAction(std::move(colourAction))
{
}

std::shared_ptr<UIDlgEnterRgb> UIDlgEnterRgb::s_Make(CQVRBaseApp_Edit& app, const std::string& title,
                                                     const std::string& startingText,
                                                     std::shared_ptr<ColorPickerOnOk> colourAction)
{
    // Built after creation, because the OK action needs a weak pointer that a constructor could
    // not supply.
    auto dialog = std::make_shared<UIDlgEnterRgb>(app, std::move(colourAction));
    dialog->m_Build(app, title, startingText, dialog);
    return dialog;
}

void UIDlgEnterRgb::m_Build(CQVRBaseApp_Edit& app, const std::string& title, const std::string& startingText,
                            const std::shared_ptr<UIDlgEnterRgb>& self)
{
    auto rows = m_root->m_AddRowSet();
    m_AddTitleRow(*rows, title);
    auto entry = rows->m_AddRowWithPadding(0, 25, 2, 25, 2);
    entry->m_AddOrUpdateTextBox(app, m_textBox, "EditRgb", startingText);
    // The line for a refused text, empty until then; 20 pixels more than the
    // box and buttons need keep room for it.
    TextStyle red = m_style.m_normalTextStyle;
    // Colours are 0x00BBGGRR, so this is full red.
    red.m_colour = 0x0000FF;
    m_refusal = rows->m_AddRowWithPadding(20, 25, 0, 25, 0)->m_AddText(std::string(), red, 1, 0);
    const Strings* strings = app.m_GetStrings();
    m_AddEnterCancelButtons(*rows, strings ? strings->m_OK() : "OK", std::make_shared<OnOK>(self),
                            m_style.m_normalButtons);
}

UIDlgEnterRgb::~UIDlgEnterRgb() = default;

bool UIDlgEnterRgb::OnOK::m_RunOn(CurrentCycle& cycle, UIDlgEnterRgb& dialog)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::string text
        = dialog.m_textBox && dialog.m_textBox->m_control ? dialog.m_textBox->m_control->m_GetText() : std::string();
    // A missing box gives an empty text, which is judged here like a typed one.
    const std::optional<unsigned int> colour = ReadRgbEntry(text);
    if (!colour) {
        // The dialog stays open; nothing is queued.
        dialog.m_refusal->m_text = s_rgbEntryRefused;
        // The refusal was written straight into the widget, so the new layout and the repaint are
        // requested by hand.
        dialog.m_Layout(app);
        InvalidateWholeView(app);
        return true;
    }
    // Set before queueing, since the action takes no argument and reads its own field when it
    // runs. The text "#FF8000" has red FF, green 80 and blue 00, which makes 0x000080FF.
    dialog.m_colourAction->m_colour = *colour;
    app.m_QueueAction(std::make_shared<CppUIDialog2::CloseOneDialog>());
    app.m_WakeUp();
    // Queued after the closing, so the action runs with the colour page on top again.
    app.m_QueueAction(dialog.m_colourAction);
    app.m_WakeUp();
    return true;
}

bool EnterRgb::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    auto dialog = UIDlgEnterRgb::s_Make(app, m_title, m_startingText, m_colourAction);
    CppUIDialog2::OpenNewDialog(dialog).RunAction(cycle);
    return true;
}

} // namespace Tarvex::editor::ui
