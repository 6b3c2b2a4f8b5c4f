/*
 * Lays out the equal-sized buttons of a preview panel and leads the user from an open plan back to
 * the list it came from. Going back closes the plan first and then only queues actions, so the
 * start screen and the list appear when the queue runs. Reopening the list is disabled as long as
 * a 3D dialog is open.
 */
#include "api/cloud/PreviewPanelButtons.h"

#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/DialogServices.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"

namespace Tarvex::editor::ui {

CppUIStyle PreviewPanelStyle()
{
    CppUIStyle style;
    GetMessageDialogStyle(style);
    return style;
}

void AddPreviewPanelButtons(CQVRBaseApp_Edit& app, CppUIRootContainer& root,
                            const std::vector<PreviewPanelButton>& buttons, CQVRDrawTextMeasurer* measurer)
{
    TextStyle caption;
    caption.m_fontId = 1;
    caption.m_size = 20.0;
    caption.m_weight = 1;
    caption.m_colour = 0xFFFFFF;
    int32_t widest = 0;
    int32_t widestHeight = 0;
    if (measurer) {
        const std::string font = app.m_GetFontName(1);
        for (const PreviewPanelButton& button : buttons) {
            const auto size = measurer->m_MeasureText(button.caption, font, caption.m_size, true, false, false);
            if (static_cast<int32_t>(size.width) > widest) {
                widest = static_cast<int32_t>(size.width);
                // The height belongs to the widest caption, not to the tallest one.
                widestHeight = static_cast<int32_t>(size.height);
            }
        }
    }
    // A widest caption of 183 by 24 gives buttons of 203 by 44; without a measurer they are 20 by
    // 20.
    const int32_t w = widest + 20;
    const int32_t h = widestHeight + 20;
    root.m_fixedWidth = w;
    const std::shared_ptr<CppUIRowSet> set = root.m_AddRowSet();
    for (const PreviewPanelButton& button : buttons) {
        // The row is 10 pixels higher than its button, which keeps the buttons apart.
        const std::shared_ptr<CppUIRow> line = set->m_AddRowWithPadding(h + 10, 0, 0, 0, 0);
        CppUIButtonStyle look(button.fill, 0xFFFFFF, 1, 0);
        look.m_disabledFillColour = button.disabledFill;
        look.m_opacity = 230;
        // The button's own caption stays empty; the text tied to it below draws the caption in the
        // style that was measured.
        const std::shared_ptr<CppUIButton> widget = line->m_AddButton(look, "", w, h, 0, 0, button.action, "");
        line->m_AddTextWithinClickable(widget.get(), button.caption, 0, 0, caption, 0xC0C0C0);
    }
}

bool IsThreeDDialogOpen(CQVRBaseApp_Edit& app)
{
    // Flooring is tracked by a flag in the state, the options dialog by its name in the dialog
    // group. Without a UI no options dialog counts as open.
    if (app.m_state->m_3dFlooringOpen)
        return true;
    CQVRIfcUI* ui = GetEditorUi(app);
    return ui && ui->m_GetDialogGroup().m_Contains("UIDlg3dOptions");
}

// No cycle is passed here, so the stored pointer is used; the app must outlive the action.
bool ReopenPlanList::IsEnabled() { return !IsThreeDDialogOpen(*m_app); }

bool ReopenPlanList::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (m_planList)
        if (CQVRIfcUI* ui = GetEditorUi(app))
            ui->m_GetDialogGroup().m_OpenDialog(app, m_planList);
    return true;
}

void ReturnToPlanList(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIDialog2> planList, const char* source)
{
    const auto queue = [&](std::shared_ptr<CAction> action) {
        app.m_QueueActionWithSource(std::move(action), source);
        app.m_WakeUp();
    };
    // Runs before either way back is chosen. The planList parameter is a shared pointer held by
    // value, so the list stays alive while the plan closes.
    app.m_ClosePlan();
    if (app.m_workOffline || app.m_email.empty() || !planList) {
        std::shared_ptr<CAction> openAPlan = app.m_GetDialogServices().m_MakeOpenAPlan(app);
        // The start screen stands in when the dialog services give no action.
        queue(openAPlan ? std::move(openAPlan) : std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false));
        return;
    }
    // Queued ahead of the list, so that the list ends up above the start screen.
    queue(std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false));
    queue(std::make_shared<ReopenPlanList>(app, std::move(planList)));
}

} // namespace Tarvex::editor::ui
