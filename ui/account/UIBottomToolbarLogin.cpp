/*
 * Draws the bottom bar with the version text and the account links, and runs what the links do.
 * m_BuildUI compares a key of the shown state with the key of the last build and makes new widgets
 * only when it differs. The link actions don't touch the widgets: they change the app's or the
 * client's flags and ask for a redraw, or open a dialog or menu. A new input to the bar's look
 * must therefore also go into m_StateKey, or the bar keeps its old content.
 */
#include "ui/account/UIBottomToolbarLogin.h"

#include "api/AccountInfo.h"
#include "api/ApiClient.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/IntegrationCall.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIDialog2.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"
#include "ui/account/AccountDialogs.h"
#include "ui/account/EmailMenu.h"

namespace Tarvex::editor::ui {

namespace {

CppUIStyle LogInBarStyle()
{
    CppUIStyle style;
    // Fills the style first, so the lines below override its values. The link size is scaled from
    // the toolbar's own, for example from 10 to 12.
    GetToolbarStyle(style);
    style.m_backgroundColour1 = 0x302D2D;
    style.m_backgroundColour2 = 0x302D2D;
    style.m_frameColour = 0x909090;
    style.m_linkTextStyle.m_colour = 0xFFFFFF;
    style.m_linkTextStyle.m_size *= 1.2;
    return style;
}

} // namespace

// Only the height is fixed here; the width comes from the client rectangle at each m_BuildUI.
UIBottomToolbarLogin::UIBottomToolbarLogin(CQVRBaseApp_Edit& app)
    : CppUIToolbar(app, "UIBottomToolbarLogin", 0, s_height, 0, 2, LogInBarStyle(), 0)
{
}

UIBottomToolbarLogin::~UIBottomToolbarLogin() = default;

std::shared_ptr<UIBottomToolbarLogin> MakeLogInBar(CQVRBaseApp_Edit& app)
{
    return std::make_shared<UIBottomToolbarLogin>(app);
}

void UIBottomToolbarLogin::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& clientRect,
                                     CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/,
                                     int /*third*/, int /*dpi*/)
{
    const std::string state = m_StateKey(app, clientRect.m_right - clientRect.m_left);
    // The base class can also demand a rebuild for the available rectangle. The layout below runs
    // in any case, even when the widgets are kept.
    if (!m_layout || state != m_builtState || m_NeedsRebuild(app, m_GetAvailableRect(app)))
        m_BuildBar(app, clientRect.m_right - clientRect.m_left);
    m_Layout(app);
}

std::string UIBottomToolbarLogin::m_StateKey(CQVRBaseApp_Edit& app, int32_t width)
{
    const api::ApiClient* client = api::FindApiClient(app);
    const bool failedOrChosen = client && (client->m_offlineByChoice || client->m_accountInfoFailed);
    // The two flags take one character each and "|" ends the width, so different states can't give
    // the same key. Working offline by choice at width 800 without an e-mail gives "11800|".
    return std::string(app.m_workOffline ? "1" : "0") + (failedOrChosen ? "1" : "0") + std::to_string(width) + "|"
           + app.m_email;
}

void UIBottomToolbarLogin::m_BuildBar(CQVRBaseApp_Edit& app, int32_t width)
{
    // Stored with the same width that m_BuildUI used for its key; another width here would cause a
    // rebuild at every call.
    m_builtState = m_StateKey(app, width);
    m_ClearLayout();
    ++m_layoutGeneration;
    m_root->m_fixedWidth = width;
    m_root->m_fixedHeight = s_height;
    const Strings& strings = app.m_GetStringsTable();
    const api::ApiClient* client = api::FindApiClient(app);
    const TextStyle link = m_style.m_linkTextStyle;

    auto columns = m_root->m_AddColumnSet();
    TextStyle version = m_style.m_normalTextStyle;
    version.m_colour = 0x707070;
    columns->m_AddColumn(110)->m_AddText(app.m_GetVersionText(), version, 0, 0);
    if (app.m_workOffline) {
        // The same test as in m_StateKey, and the two must stay alike. Offline by choice or after
        // a failure, the link offers to go online; otherwise it says that the server is being
        // contacted. Both texts run GoOnline.
        const bool failedOrChosen = client && (client->m_offlineByChoice || client->m_accountInfoFailed);
        columns->m_AddColumn(0);
        columns->m_AddColumn(200)->m_AddHyperlink(failedOrChosen ? strings.m_GoOnline() : strings.m_ContactingServer(),
                                                  link, 2, 0, std::make_shared<GoOnline>(app), std::string());
        columns->m_AddColumn(16);
    } else {
        auto right = columns->m_AddColumn(0);
        // The link's text is the bare e-mail because EmailMenu::GetItemRect searches the bar for
        // exactly that text to place the menu.
        if (!app.m_email.empty()) {
            right->m_AddHyperlink(app.m_email, link, 2, 0, std::make_shared<Email>(app), std::string());
        } else {
            right->m_AddHyperlink(strings.m_Login(), link, 2, 0, std::make_shared<Login>(app), std::string());
        }
        columns->m_AddColumn(120)->m_AddHyperlink(strings.m_GoOffline(), link, 0, 0, std::make_shared<GoOffline>(app),
                                                  std::string());
    }
}

bool UIBottomToolbarLogin::BarAction::IsEnabled()
{
    CQVRIfcUI* ui = GetEditorUi(*m_app);
    if (!ui)
        return true;
    const CppUIDialog2* top = ui->m_GetDialogGroup().m_GetTop();
    // A dialog on top disables the action, so that the bar can't start a log-in or change the mode
    // underneath it. The start screen is the exception, and with no dialog open the action is
    // enabled.
    return !top || top->m_GetName() == "UIDlgStart2";
}

bool UIBottomToolbarLogin::Login::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // A partner app's call that keeps the log-in open goes on once the user
    // is logged in; otherwise the start screen shows again.
    const bool callWaits = app.m_integrationCall && app.m_integrationCall->m_IsPartnerCallActive();
    std::shared_ptr<CAction> followUp;
    // A null follow-up leaves the waiting call to go on without the start screen opening over it.
    if (!callWaits)
        followUp = std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false);
    // Offers the last used e-mail, which is still there after a log-out but emptied by an account
    // deletion.
    OpenLogInDialog(app, app.m_settings.m_Get("lastemail"), std::move(followUp), std::string());
    return true;
}

bool UIBottomToolbarLogin::Email::RunAction(CurrentCycle& cycle)
{
    OpenEmailMenu(cycle.m_GetApp());
    return true;
}

bool UIBottomToolbarLogin::GoOffline::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (api::ApiClient* client = api::FindApiClient(app)) {
        client->m_offlineByChoice = true;
        // Records whether an e-mail was set when the user went offline: 4 with one, 2 without.
        client->m_offlineKind = app.m_email.empty() ? 2 : 4;
    }
    app.m_workOffline = true;
    InvalidateWholeView(app);
    return true;
}

bool UIBottomToolbarLogin::GoOnline::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The app still counts as offline while the server is asked. With the choice cleared below and
    // no earlier failure, the key's flags go from "11" to "10", so the bar is rebuilt with the
    // contacting text.
    app.m_workOffline = true;
    if (api::ApiClient* client = api::FindApiClient(app)) {
        client->m_offlineByChoice = false;
        client->m_goingOnline = true;
    }
    // The client's flags are set before this call, so the refresh already finds the choice cleared
    // and m_goingOnline set.
    api::RefreshAccountInfo(cycle, nullptr, true);
    InvalidateWholeView(app);
    return true;
}

} // namespace Tarvex::editor::ui
