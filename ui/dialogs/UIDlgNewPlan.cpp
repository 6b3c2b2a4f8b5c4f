/*
 * Builds the dialog that asks how the first room is to be drawn, and runs the two actions around
 * it. The constructor measures the captions, gives the three buttons one common width and hangs an
 * action on each of them. A chosen method travels as a number inside NewPlanConfirmed, which
 * closes the dialogs, starts a new document, settles whom and where the plan is for, and then
 * starts drawing with that method. On a device without lidar the first button gets an action for a
 * web page in place of a method.
 */
#include "ui/dialogs/UIDlgNewPlan.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/SettingsSource.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/IntegrationCall.h"
#include "model/CQVRData.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"
#include "ui/toolbars/TopPanelFrame.h"
#include "ui/toolbars/UIBottomToolbarCpp.h"

namespace Tarvex::editor::ui {

namespace new_plan {

// A function, so that the filled style can be handed to the base class in the initialiser list,
// before the constructor's body runs.
CppUIStyle NewPlanStyle()
{
    CppUIStyle style;
    GetDialogStyle(style);
    return style;
}

struct Measured {
    int32_t width = 0;
    int32_t height = 0;
};

Measured Measure(CQVRBaseApp_Edit& app, const std::string& text, const TextStyle& style)
{
    // Without a measurer the size is 0 by 0, and the buttons end up with their padding alone as
    // width. Fractions are cut off: a width of 101.9 counts as 101.
    CQVRDrawTextMeasurer* measurer = app.m_GetTextMeasurer();
    if (!measurer)
        return {};
    const auto size = measurer->m_MeasureText(text, app.m_GetFontName(style.m_fontId), style.m_size,
                                              style.m_IsBold(), style.m_italic != 0, style.m_underline != 0);
    return {static_cast<int32_t>(size.width), static_cast<int32_t>(size.height)};
}

// The lidar button's action while no web site is configured: nothing to
// open, said once in the log.
class NoLidarPage : public ClickableAction {
public:
    bool RunAction(CurrentCycle& cycle) override
    {
        // The flag lives in the action, so the message comes once for each dialog built, not once
        // for the whole run.
        if (!m_logged) {
            m_logged = true;
            cycle.m_GetApp().m_AddToLog("UIDlgNewPlan - no \"WebSiteAddress\" configured for the lidar page\r\n");
        }
        return true;
    }
    bool m_logged = false;
};

constexpr int32_t kLidarColour = 0x99AA66;
constexpr int32_t kWallByWallColour = 0x8085FF;
constexpr int32_t kQuickDrawColour = 0xFF6089;
constexpr int32_t kTitleDisabledColour = 0xC0C0C0;
constexpr int32_t kLineDisabledColour = 0xFFFFFF;

} // namespace new_plan

std::shared_ptr<CAction> MakeLidarPageAction(CQVRBaseApp_Edit& app)
{
    std::string site = app.m_GetConfiguration().m_GetValue("WebSiteAddress").value_or(std::string());
    // Slashes and blanks go in any mix, so that adding "/lidar" gives exactly one slash: "site/ /"
    // becomes "site" and then "site/lidar". A value of nothing but slashes ends up empty and
    // counts as not configured.
    while (!site.empty() && (site.back() == '/' || site.back() == ' '))
        site.pop_back();
    while (!site.empty() && site.front() == ' ')
        site.erase(site.begin());
    if (site.empty())
        return std::make_shared<new_plan::NoLidarPage>();
    return std::make_shared<CQVRBaseApp_Edit::OpenUrl>(site + "/lidar");
}

UIDlgNewPlan::UIDlgNewPlan(CQVRBaseApp_Edit& app) : CppUIDialog2(app, s_name, 500, 300, new_plan::NewPlanStyle())
{
    using namespace new_plan;
    auto rows = m_root->m_AddRowSet();
    m_AddTitleBar(app, *rows, "How do you want to create the first room?", std::make_shared<CloseOneDialog>());
    rows->m_AddRow(0);

    // Both caption styles start from the dialog's normal button caption, so a change there reaches
    // titles and lines alike except for the values set here.
    TextStyle title = m_style.m_normalButtons.m_captionStyle;
    title.m_size = 20;
    TextStyle line = m_style.m_normalButtons.m_captionStyle;
    line.m_size = 11;
    line.m_weight = 0;

    const std::array<std::string, 3> titles = {"LiDAR Lumivane", "Wall-by-Wall", "QuickDraw"};
    Measured widestTitle;
    for (const std::string& text : titles) {
        const Measured size = Measure(app, text, title);
        if (size.width > widestTitle.width)
            widestTitle = size;
        widestTitle.height = std::max(widestTitle.height, size.height);
    }
    // Asked once: the answer picks both the lidar button's texts and its action further down, and
    // the two must agree.
    const bool lidar = DeviceSupportsLidar(app);
    const std::array<std::string, 4> lines = {
        lidar ? "Up to five times faster than" : "Your device doesn't support LiDAR.",
        lidar ? "creating the plan manually" : "Tap for more information",
        "Best alternative for touch devices",
        "Best for desktop",
    };
    int32_t widestLine = 0;
    for (const std::string& text : lines)
        widestLine = std::max(widestLine, Measure(app, text, line).width);
    // One width for all three buttons, from the widest text of either kind: a widest title of 150
    // and a widest line of 190 give 206.
    m_buttonWidth = std::max(widestTitle.width, widestLine) + 16;
    const int32_t titleRow = widestTitle.height + 12;

    const CppUIButtonStyle& base = m_style.m_normalButtons.m_look;
    // One button: its rows (height, text, title or line) inside it.
    struct Inner {
        int32_t height;
        std::string text;
        bool isTitle;
    };
    const auto addButton = [&](int32_t rowHeight, const char* name, int32_t colour,
                               const std::shared_ptr<CAction>& action, const std::vector<Inner>& inner) {
        // The buttons differ in their fill colour only; frame colour and corners come from the
        // dialog's style.
        CppUIButtonStyle look(colour, base.m_frameColour, 0, base.m_cornerKind);
        auto button = rows->m_AddRow(rowHeight)->m_AddButton(look, name, m_buttonWidth, 60, 0, 0, action, "");
        auto captions = button->m_AddRowSet();
        for (const Inner& row : inner) {
            auto added = captions->m_AddRow(row.height);
            // A row without text is kept as a plain spacer, such as the rows of height 4 and 8
            // below.
            if (!row.text.empty())
                added->m_AddTextWithinClickable(button.get(), row.text, 0, 0, row.isTitle ? title : line,
                                                row.isTitle ? kTitleDisabledColour : kLineDisabledColour);
        }
    };
    const std::shared_ptr<CAction> lidarAction = lidar ? std::shared_ptr<CAction>(
                                                             std::make_shared<UIDlgFinished::NewPlanConfirmed>(
                                                                 kNewPlanLidar))
                                                       : MakeLidarPageAction(app);
    // The lidar button has two lines under its title and is therefore 84 high instead of 78. It
    // takes the first two entries of lines, so the other buttons' lines sit one index further on
    // than their titles.
    addButton(84, s_lidarButton, kLidarColour, lidarAction,
              {{titleRow, titles[0], true}, {0, lines[0], false}, {4, "", false}, {0, lines[1], false},
               {8, "", false}});
    addButton(78, s_wallByWallButton, kWallByWallColour,
              std::make_shared<UIDlgFinished::NewPlanConfirmed>(kNewPlanWallByWall),
              {{titleRow, titles[1], true}, {0, lines[2], false}, {4, "", false}});
    addButton(78, s_quickDrawButton, kQuickDrawColour,
              std::make_shared<UIDlgFinished::NewPlanConfirmed>(kNewPlanQuickDraw),
              {{titleRow, titles[2], true}, {0, lines[3], false}, {4, "", false}});
    rows->m_AddRow(0);
}

UIDlgNewPlan::~UIDlgNewPlan() = default;

// ---- the actions -----------------------------------------------------------------------------

bool UIDlgFinished::OpenUIDlgNewPlan::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Without an editor UI nothing opens, and the action still reports itself done.
    if (CQVRIfcUI* ui = GetEditorUi(app))
        ui->m_GetDialogGroup().m_OpenDialog(app, std::make_shared<UIDlgNewPlan>(app));
    return true;
}

bool UIDlgFinished::NewPlanConfirmed::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // This test comes before anything is changed: with no document the dialogs stay open and the
    // editor is left as it was.
    CQVRData* plan = app.m_GetData();
    if (!plan)
        return true;
    app.m_ClearClickList();
    CQVRIfcUI* ui = GetEditorUi(app);
    if (ui) {
        ui->m_GetDialogGroup().m_CloseAllDialogs();
        ui->m_SetBottomToolbar(app, std::make_shared<UIBottomToolbarCpp>(app));
    }
    app.m_NewDocument(*plan);
    IntegrationCall* call = app.m_integrationCall.get();
    // Only a call with active details and scheme 3 fills in the plan's details itself. Any other
    // call, or none, takes the branch that empties them.
    if (call && call->m_HasActiveDetails() && call->m_GetCallingScheme() == 3) {
        call->m_ApplyToAppState(*app.m_state);
    } else {
        // The new plan must not inherit who and where the last one was for.
        plan->m_address.clear();
        plan->m_postCode.clear();
        plan->m_town.clear();
        plan->m_theirReference.clear();
        plan->m_extappTheirId.clear();
        plan->m_title.clear();
        plan->m_callingApp = 0;
    }
    // Comes after the details are settled, so the method starts on a plan that already has its
    // final address and references. m_method is the number the button was built with.
    app.m_StartNewPlanUsing(m_method);
    app.m_OnSetExtent();
    // The zoom goes back to 1 after the extent is set, and the mapping is given the fit scale as
    // it stands by then. Changing m_zoomLevel without m_SetScales would leave the mapping on the
    // old zoom.
    plan->m_zoomLevel = 1.0;
    plan->m_mapping.m_SetScales(plan->m_mapping.m_fitScale, plan->m_zoomLevel);
    InvalidateWholeView(app);
    return true;
}

} // namespace Tarvex::editor::ui
