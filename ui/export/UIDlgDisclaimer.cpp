/*
 * Shows the plan's disclaimer in a text box of several lines and, on OK, stores and sends it if it
 * differs from the stored one. s_Make creates the dialog and then builds its widgets; OnOK reads
 * the box, updates the image settings, starts the sending and queues the closing.
 */
#include "ui/export/UIDlgDisclaimer.h"

#include <string>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/ExportServices.h"
#include "editor/SaveFormat.h"
#include "strings/Strings.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"
#include "ui/export/ImagePreview.h"

namespace Tarvex::editor::ui {

namespace DisclaimerDetail {

CppUIStyle DisclaimerStyle()
{
    CppUIStyle style;
    GetDialogStyle(style);
    return style;
}

// A box without a control reads as empty text, the same as a box the user has cleared.
std::string TextOf(const std::shared_ptr<CppUITextBox2>& box)
{
    return box && box->m_control ? box->m_control->m_GetText() : std::string();
}

} // namespace DisclaimerDetail

UIDlgDisclaimer::UIDlgDisclaimer(CQVRBaseApp_Edit& app, bool is3d)
    : CppUIDialog2(app, "UIDlgDisclaimer", 500, 200, DisclaimerDetail::DisclaimerStyle()), m_is3d(is3d)
{
}

std::shared_ptr<UIDlgDisclaimer> UIDlgDisclaimer::s_Make(CQVRBaseApp_Edit& app, bool is3d)
{
    // The shared pointer has to exist before m_Build runs, because the OK action keeps a weak
    // pointer to the dialog.
    auto dialog = std::make_shared<UIDlgDisclaimer>(app, is3d);
    dialog->m_Build(app, dialog);
    return dialog;
}

void UIDlgDisclaimer::m_Build(CQVRBaseApp_Edit& app, const std::shared_ptr<UIDlgDisclaimer>& self)
{
    const std::string& disclaimer = app.m_state->m_imageSettings->m_disclaimer;
    const Strings* strings = app.m_GetStrings();
    auto rows = m_root->m_AddRowSet();
    m_AddTitleRow(*rows, strings ? strings->m_Disclaimer2() : "Disclaimer");
    // A box of several lines: Enter stays in the box.
    m_textBox = rows->m_AddRowWithPadding(0, 25, 2, 25, 2)->m_AddTextBox(app, "disclaimer", disclaimer, std::string(),
                                                                         true);
    if (m_textBox->m_control)
        m_textBox->m_control->m_SetTextIfChanged(disclaimer);
    m_AddEnterCancelButtons(*rows, strings ? strings->m_OK() : "OK", std::make_shared<OnOK>(self),
                            m_style.m_normalButtons);
}

UIDlgDisclaimer::~UIDlgDisclaimer() = default;

bool UIDlgDisclaimer::OnOK::m_RunOn(CurrentCycle& cycle, UIDlgDisclaimer& dialog)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // A reference into the plan's settings, so the assignment below changes the plan itself.
    std::string& stored = app.m_state->m_imageSettings->m_disclaimer;
    const std::string text = DisclaimerDetail::TextOf(dialog.m_textBox);
    if (text != stored) {
        // The sending call is given no text, so the new one must be in the settings before it
        // starts. The preview request is passed along as the follow-up and not queued here.
        stored = text;
        app.m_GetExportServices().m_SendSettingsToApiThenGetPreview(
            cycle, dialog.m_is3d, std::make_shared<ImagePreview::RequestPreviews>(false));
    }
    // Reached with or without a change, so OK closes the dialog either way.
    app.m_QueueAction(std::make_shared<CppUIDialog2::CloseOneDialog>());
    app.m_WakeUp();
    return true;
}

} // namespace Tarvex::editor::ui
