/*
 * Lays out the log-in dialog and turns its clicks into requests. m_Make builds the widget tree and
 * hands the dialog weakly to the actions that read it back. SignIn checks the typed text and
 * passes the e-mail, a credential code and the follow-up to AttemptLogin, while ForgotPassword
 * posts the address to the service and answers with a fixed notice. Typing only repaints the LOGIN
 * button, whose enabled state SignIn works out from the boxes. Changes of dialog go through the
 * app's action queue, where a close has to come before the open that follows it.
 */
#include "ui/account/UIDlgLogin2.h"

#include <regex>

#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/AttemptLogin.h"
#include "core/Hashes.h"
#include "core/TextHelpers.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/IntegrationCall.h"
#include "strings/Strings.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"
#include "ui/account/UIDlgSignUp.h"

namespace Tarvex::editor::ui {

namespace {

CppUIStyle LogInStyle()
{
    CppUIStyle style;
    GetDialogStyle(style);
    return style;
}

// Both the box and its platform control may be absent; either case reads as empty text, so callers
// need no null checks of their own.
std::string TextOf(const std::shared_ptr<CppUITextBox2>& box)
{
    return box && box->m_control ? box->m_control->m_GetText() : std::string();
}

// The LOGIN button's looks.
constexpr int32_t kLogInFill = 0xA0D752;
// Half of each byte of kLogInFill: A0 becomes 50, D7 becomes 6B and 52 becomes 29. Change the two
// together to keep the dimmed look in step.
constexpr int32_t kLogInDisabledFill = 0x506B29;
constexpr int32_t kLogInDisabledCaption = 0xC8C8C8;

} // namespace

// The source "SignUp" gives "UIDlgLogin2(SignUp)".
std::string UIDlgLogin2::m_NameFor(const std::string& source)
{
    return source.empty() ? std::string("UIDlgLogin2") : "UIDlgLogin2(" + source + ")";
}

// The base class is initialised before the members, so m_NameFor still sees the whole source; it
// is moved into m_source only afterwards.
UIDlgLogin2::UIDlgLogin2(CQVRBaseApp_Edit& app, std::string email, std::shared_ptr<CAction> followUp,
                         std::string source)
    : CppUIDialog2(app, m_NameFor(source), 400, 200, LogInStyle()), m_followUp(std::move(followUp)),
      m_emailText(std::move(email)), m_source(std::move(source))
{
}

// The dialog has to be made by make_shared first, because the actions created along the way take
// weak pointers to it. Strong ones would let the dialog's own widgets keep it alive.
std::shared_ptr<UIDlgLogin2> UIDlgLogin2::m_Make(CQVRBaseApp_Edit& app, std::string email,
                                                 std::shared_ptr<CAction> followUp, std::string source)
{
    auto dialog = std::make_shared<UIDlgLogin2>(app, std::move(email), std::move(followUp), std::move(source));
    const Strings* strings = app.m_GetStrings();
    // Picks the translated text, or the English fallback when the app has no string table.
    const auto text = [strings](std::string (Strings::*get)() const, const char* fallback) {
        return strings ? (strings->*get)() : std::string(fallback);
    };
    const CppUIStyle& style = dialog->m_style;

    auto columns = dialog->m_root->m_AddColumnSet();
    columns->m_AddColumn(40);
    auto middle = columns->m_AddColumnWithPadding(0, 0, 8, 0, 4);
    auto rows = middle->m_AddRowSet();

    // The two boxes, each on an input panel behind an icon.
    const auto addBoxRow = [&](const char* image) {
        // Returns the column to the right of the icon, where the caller puts the text box. The
        // lambda captures the locals by reference, so it must not outlive m_Make.
        auto row = rows->m_AddRowWithPadding(35, 0, 4, 0, 4);
        row->m_AddFilledRectangle(style.m_controlBackgroundColour, 1.0, 0, 0, false, CMRect(), 0);
        auto boxColumns = row->m_AddColumnSet();
        boxColumns->m_AddColumn(24)->m_AddImageCentred(image, 16, 16);
        return boxColumns->m_AddColumnWithPadding(0, 4, 0, 8, 0);
    };
    addBoxRow("email_16x16.png")->m_AddOrUpdateTextBox(app, dialog->m_emailBox, "Email", dialog->m_emailText);
    addBoxRow("password_16x16.png")->m_SetOrAddTextBox(app, dialog->m_passwordBox, "Password", std::string());

    // The row exists from the start with empty text; m_ShowMessage later replaces the text without
    // adding a row.
    dialog->m_message = rows->m_AddRow(20)->m_AddTextSized(std::string(), 11.0f, 0x0000FF, 0, 0);

    // A copy, so the white 12-point caption does not alter the dialog's normal text style.
    TextStyle caption = style.m_normalTextStyle;
    caption.m_size = 12;
    caption.m_colour = 0xFFFFFF;
    CppUIButtonStyle look(kLogInFill, 0, 0, 0);
    look.m_disabledFillColour = kLogInDisabledFill;
    dialog->m_enterButton = rows->m_AddRow(30)->m_AddTextButtonWithStyle(
        text(&Strings::m_LOGIN, "LOGIN"), caption, look, kLogInDisabledCaption, 200, 30, 0, 0,
        std::make_shared<SignIn>(dialog), "Enter");

    auto recovery = rows->m_AddRow(30)->m_AddColumnSet();
    recovery->m_AddColumn(180)->m_AddTextDefaultStyle(text(&Strings::m_ForgotPassword, "Forgot your password? "), 2,
                                                      0);
    recovery->m_AddColumn(0)->m_AddHyperlinkDefaultStyle(text(&Strings::m_RecoverHere, "Recover it here"), 1, 0,
                                                         std::make_shared<ForgotPassword>(dialog));
    rows->m_AddRow(0);
    auto signUp = rows->m_AddRow(16)->m_AddColumnSet();
    signUp->m_AddColumn(180)->m_AddTextDefaultStyle(text(&Strings::m_DonTHaveAccount, "Don't have an account? "), 2, 0);
    // Needs no pointer to the dialog: the action closes whichever dialog is on top.
    signUp->m_AddColumn(0)->m_AddHyperlinkDefaultStyle(text(&Strings::m_SignUpFree, "Sign up for free"), 1, 0,
                                                       std::make_shared<SignUp>());

    auto right = columns->m_AddColumnWithPadding(40, 0, 8, 10, 0);
    right->m_AddImageButton("close_light.png", 10, 10, 2, 1, std::make_shared<CloseLogin>(dialog), "Esc",
                            CloseButtonMargin(app));
    return dialog;
}

std::string UIDlgLogin2::m_GetEmailText() const { return TextOf(m_emailBox); }

std::string UIDlgLogin2::m_GetPasswordText() const { return TextOf(m_passwordBox); }

std::string UIDlgLogin2::m_GetMessage() const { return m_message ? m_message->m_text : std::string(); }

// An e-mail passed to m_Make with no password yet puts the focus on the password box. With both
// filled, or both empty, it goes to the e-mail box; without an e-mail control nothing is focused.
void UIDlgLogin2::m_FocusFirstControl()
{
    UIEltTextBoxBase* email = m_emailBox ? m_emailBox->m_control.get() : nullptr;
    UIEltTextBoxBase* password = m_passwordBox ? m_passwordBox->m_control.get() : nullptr;
    if (email && password && !email->m_GetText().empty() && password->m_GetText().empty())
        password->m_SetNativeFocus();
    else if (email)
        email->m_SetNativeFocus();
}

// Whichever box changed, the button may have to switch look, since SignIn::IsEnabled depends on
// both texts.
void UIDlgLogin2::m_OnTextBoxChanged(CurrentCycle& cycle, UIEltPlatformControl& /*control*/)
{
    m_RepaintEnterButton(cycle.m_GetApp());
}

void UIDlgLogin2::m_RepaintEnterButton(CQVRBaseApp_Edit& app)
{
    // m_Make adds the boxes before the button, so there is a time when the boxes exist and the
    // button does not.
    if (!m_enterButton)
        return;
    const CMRect rect = m_GetElementRect(m_enterButton.get());
    InvalidateViewRect(app, &rect);
}

void UIDlgLogin2::m_ShowMessage(CurrentCycle& cycle, const std::string& text)
{
    if (m_message)
        m_UpdateText(cycle, *m_message, text);
}

bool UIDlgLogin2::m_IsLogInEmail(const std::string& email)
{
    const size_t at = email.find('@');
    return at != std::string::npos && at != 0 && email.find('.', at + 1) != std::string::npos;
}

bool UIDlgLogin2::m_IsRecoveryEmail(const std::string& email)
{
    static const std::regex pattern(R"(([\w.-]+)@((?:[\w-]+\.)+[a-zA-Z]{2,63}))", std::regex::ECMAScript);
    return !email.empty() && std::regex_match(email, pattern);
}

// Looks at the untrimmed text, so a password of blanks enables the button; RunAction trims and
// turns it down.
bool UIDlgLogin2::SignIn::IsEnabled()
{
    const std::shared_ptr<UIDlgLogin2> dialog = m_dialog.lock();
    return dialog && !dialog->m_GetEmailText().empty() && !dialog->m_GetPasswordText().empty();
}

bool UIDlgLogin2::SignIn::RunAction(CurrentCycle& cycle)
{
    // The locked pointer keeps the dialog alive for the rest of the run.
    const std::shared_ptr<UIDlgLogin2> dialog = m_dialog.lock();
    if (!dialog)
        return true;
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const Strings* strings = app.m_GetStrings();
    const std::string email = TrimRight(TrimLeft(dialog->m_GetEmailText()));
    // A malformed address is reported through AttemptLogin's own failure path, with the follow-up
    // passed along, whereas the missing password below is written straight into the message row.
    if (!m_IsLogInEmail(email)) {
        api::AttemptLogin::m_ShowLoginFailure(
            cycle, strings ? strings->m_PleaseEnterValidEmailAddress() : "Please enter a valid email address.", dialog,
            dialog->m_followUp);
        return true;
    }
    // Trimmed as at sign-up, so both make the same code; blanks alone are no
    // password.
    const std::string password = TrimRight(TrimLeft(dialog->m_GetPasswordText()));
    if (password.empty()) {
        dialog->m_ShowMessage(cycle, strings ? strings->m_PleaseEnterPassword() : "Please enter a password");
        return true;
    }
    // The code is made from the same trimmed e-mail that is sent beside it; the two must not drift
    // apart.
    api::AttemptLogin::m_AttemptLogin(cycle, email, MakeCredentialCode(email, password), dialog, dialog->m_followUp);
    return true;
}

// Without a dialog, or without an integration call object, there is nothing to hold the log-in
// open, so closing is allowed.
bool UIDlgLogin2::CloseLogin::IsEnabled()
{
    const std::shared_ptr<UIDlgLogin2> dialog = m_dialog.lock();
    if (!dialog)
        return true;
    const CQVRBaseApp_Edit& app = dialog->m_GetApp();
    return !(app.m_integrationCall && app.m_integrationCall->m_IsPartnerCallActive());
}

bool UIDlgLogin2::CloseLogin::RunAction(CurrentCycle& cycle)
{
    // Taken before the close releases the dialog.
    const std::shared_ptr<UIDlgLogin2> dialog = m_dialog.lock();
    // Moving the action out empties the member, so a second close of the same dialog finds nothing
    // more to queue.
    std::shared_ptr<CAction> withoutLogIn = dialog ? std::move(dialog->m_withoutLogIn) : nullptr;
    CloseOneDialog::RunAction(cycle);
    if (withoutLogIn) {
        CQVRBaseApp_Edit& app = cycle.m_GetApp();
        app.m_QueueActionWithSource(std::move(withoutLogIn), "UIDlgLogin2::CloseLogin::RunAction");
        app.m_WakeUp();
    }
    return true;
}

bool UIDlgLogin2::ForgotPassword::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<UIDlgLogin2> dialog = m_dialog.lock();
    if (!dialog)
        return true;
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Neither checked nor sent in trimmed form, so the service gets exactly what the box shows.
    const std::string email = dialog->m_GetEmailText();
    if (!m_IsRecoveryEmail(email)) {
        const Strings* strings = app.m_GetStrings();
        dialog->m_ShowMessage(cycle, strings ? strings->m_InvalidEmailAddress() : "Invalid email address");
        return true;
    }
    api::ApiClient* client = api::FindApiClient(app);
    if (!client)
        return true;
    // The result action holds no dialog, so its notice appears even if the log-in has been closed
    // meanwhile.
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/ForgotPassword/",
                                                        nlohmann::json{{"Email", email}},
                                                        std::make_shared<ForgotPasswordApiResult>(), 1, 5000,
                                                        api::kCheckServerIssue);
    return true;
}

// The close is queued before the open. The other way round, the close would hit the new sign-up
// dialog, which would then be on top. The sign-up dialog itself is already built here, while the
// open action is being made.
bool UIDlgLogin2::SignUp::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    app.m_QueueActionWithSource(std::make_shared<CppUIDialog2::CloseOneDialog>(), "UIDlgLogin2::SignUp::RunAction");
    app.m_WakeUp();
    app.m_QueueActionWithSource(std::make_shared<CppUIDialog2::OpenNewDialog>(UIDlgSignUp::m_Make(app)),
                                "UIDlgLogin2::SignUp::RunAction");
    app.m_WakeUp();
    return true;
}

// Neither the reply nor an error text is looked at, so a failed request shows this notice too.
bool UIDlgLogin2::ForgotPasswordApiResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The same notice whatever the service answers: it does not tell whether
    // the address has an account.
    app.m_QueueActionWithSource(
        std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
            "If we have your email address on file, then\r\na password reset email is on its way.", 0),
        "UIDlgLogin2::ForgotPasswordApiResult::RunAction");
    app.m_WakeUp();
    return true;
}

} // namespace Tarvex::editor::ui
