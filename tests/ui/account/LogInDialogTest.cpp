// The log-in dialog against the stand-in service, with stand-in text boxes:
// its checks, the focus rule, a log-in that succeeds, one that fails (the
// reason in the dialog's message row), one without a dialog (a fresh one
// opens), one while the service cannot be reached, and the password-reset
// request. The password itself never reaches the service or the settings.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "api/AttemptLogin.h"
#include "core/Hashes.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "headless/HeadlessEditor.h"
#include "tests/support/StandInEditor.h"
#include "tests/support/standin/AccountRoutes.h"
#include "tests/support/standin/StandIn.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/account/AccountDialogs.h"
#include "ui/account/UIDlgLogin2.h"

namespace LogInDialogTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::api;
using namespace tarvex_test::standin;
using Tarvex::editor::ui::UIDlgLogin2;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;

// Drives the log-in dialog from opening to reply and reads the outcome in three places: the dialog
// itself, the editor's state and settings, and the requests the service recorded. The fixture
// wires service, editor, UI object and API client together. A test then opens the dialog, types
// into boxes found by name, runs the button's action and waits for the requests before checking.
// Problem messages of the editor go into a list, so a reason shown in the dialog can be told apart
// from one shown as an alert.
class AlertEditor : public HeadlessEditor {
public:
    using HeadlessEditor::HeadlessEditor;
    void m_ShowProblemMessage(const std::string& text) override { alerts.push_back(text); }
    std::vector<std::string> alerts;
};

class LogInFixture : public ::testing::Test {
protected:
    // The order matters: the base address has to be in the options before the editor is built from
    // them, and the UI object has to be handed to the editor before the account dialogs are
    // installed on it.
    LogInFixture()
    {
        HeadlessOptions options;
        options.settings.m_SetValue("ApiBaseUrl", service.m_BaseUrl(Host::Api, false));
        options.settings.m_SetValue("RequestTimeoutCapMs", "3000");
        editor = std::make_unique<AlertEditor>(options);
        auto made = std::make_unique<tarvex_test::StandInFactory>();
        // Ownership moves to the UI object two lines down, so the plain pointer is taken first. It
        // stays usable because the fixture holds the UI object for the whole test.
        factory = made.get();
        ui = std::make_shared<ui::CQVRIfcUI>(std::move(made));
        editor->m_SetUiServices(ui);
        client = InstallApiClient(*editor, &ApiRequestsAsyncCpprest::m_Make);
        ui::InstallAccountDialogs(*editor);
        account = service.m_State()->m_AddAccount("first@example.com", "one-secret");
    }
    // Runs before the members are destroyed, so the dialogs close while the editor, the client and
    // the service still exist.
    ~LogInFixture() override { ui->m_GetDialogGroup().m_CloseAllDialogs(); }

    // Null when no dialog is open and also when the top one is of another class. The tests read
    // null as "the log-in dialog has closed".
    UIDlgLogin2* Dialog() const { return dynamic_cast<UIDlgLogin2*>(ui->m_GetTopDialog()); }

    // The source ends up in the dialog's name. The shared pointer is returned so that a test can
    // build an action on this very dialog, as the recovery test does.
    std::shared_ptr<UIDlgLogin2> Open(const std::string& email, const std::string& source = {})
    {
        std::shared_ptr<UIDlgLogin2> dialog;
        editor->m_RunEvent([&](CurrentCycle& cycle) {
            dialog = ui::OpenLogInDialog(cycle.m_GetApp(), email, nullptr, source);
        });
        // Laid out as the frame's preparation does.
        if (dialog)
            dialog->m_Layout(*editor);
        return dialog;
    }

    // The stand-in box of the dialog with this name.
    tarvex_test::StandInTextBox* Box(const std::string& name) const
    {
        // Both lists are filled by the factory and matched by index, the shorter one setting the
        // limit. The first match wins, so a test that opens the dialog repeatedly clears both
        // lists first; otherwise it would get the box of a dialog already closed.
        for (size_t i = 0; i < factory->names.size() && i < factory->textBoxes.size(); ++i)
            if (factory->names[i] == name)
                return factory->textBoxes[i];
        return nullptr;
    }

    void Type(const std::string& name, const std::string& text)
    {
        tarvex_test::StandInTextBox* box = Box(name);
        // ASSERT_NE leaves this helper but not the test that called it, which goes on with its
        // next line.
        ASSERT_NE(box, nullptr) << name;
        editor->m_RunEvent([&](CurrentCycle& cycle) { box->m_Type(cycle, text); });
    }

    // LOGIN as the user presses it: only while its action is enabled.
    void PressLogIn()
    {
        UIDlgLogin2* dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->m_enterButton && dialog->m_enterButton->m_action);
        // Holds a share of the action, because a successful log-in closes the dialog, and with it
        // the button, while the action is still running.
        std::shared_ptr<CAction> action = dialog->m_enterButton->m_action;
        ASSERT_TRUE(action->IsEnabled());
        editor->m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
        // The reply arrives after the action returns, so the checks that follow a press depend on
        // this wait.
        WaitForRequests();
    }

    void WaitForRequests()
    {
        tarvex_test::WaitForRequests(*editor, *client);
    }

    size_t LogInsSent() { return service.m_State()->m_Extension<LoginStore>().m_logins.size(); }

    // Declared first, hence built before the editor that needs its address and destroyed after
    // everything that may still talk to it.
    StandIn service;
    std::unique_ptr<AlertEditor> editor;
    tarvex_test::StandInFactory* factory = nullptr;
    std::shared_ptr<ui::CQVRIfcUI> ui;
    std::shared_ptr<ApiClient> client;
    Account account;
};

TEST(LogInDialogChecks, EmailChecksOfLogInAndOfRecovery)
{
    struct Case {
        const char* email;
        bool logIn;
        bool recovery;
    };
    // Log-in asks for something before the @ and a dot after it: "first.name@examplecom" fails
    // because its dot comes too early, while "first@." passes. Recovery is stricter and wants at
    // least two letters after the last dot, so ".c" and ".c0m" fail and ".co" passes. It also
    // refuses surrounding spaces, which log-in accepts.
    const Case cases[] = {
        {"first@example.com", true, true},
        {"@example.com", false, false},
        {"first@examplecom", false, false},
        {"first.name@examplecom", false, false},
        {"first@.", true, false},
        {"first@example.", true, false},
        {"first@example.c", true, false},
        {"first@example.co", true, true},
        {"first@example.c0m", true, false},
        {" first@example.com ", true, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIDlgLogin2::m_IsLogInEmail(c.email), c.logIn) << c.email;
        EXPECT_EQ(UIDlgLogin2::m_IsRecoveryEmail(c.email), c.recovery) << c.email;
    }
    // The upper limit of the last part: 63 letters pass, 64 do not.
    const std::string label63(63, 'a');
    EXPECT_TRUE(UIDlgLogin2::m_IsRecoveryEmail("a@b." + label63));
    EXPECT_FALSE(UIDlgLogin2::m_IsRecoveryEmail("a@b." + label63 + "a"));
}

TEST(LogInDialogChecks, TheNameCarriesTheSource)
{
    EXPECT_EQ(UIDlgLogin2::m_NameFor(""), "UIDlgLogin2");
    EXPECT_EQ(UIDlgLogin2::m_NameFor("AttemptLogin"), "UIDlgLogin2(AttemptLogin)");
}

TEST_F(LogInFixture, TheFocusGoesToThePasswordOnlyWhenTheEmailIsFilledIn)
{
    for (const std::string email : {"first@example.com", ""}) {
        // Without this the second round would find the boxes of the first and check their focus
        // counts.
        factory->textBoxes.clear();
        factory->names.clear();
        Open(email);
        ASSERT_NE(Dialog(), nullptr);
        ASSERT_NE(Box("Email"), nullptr);
        ASSERT_NE(Box("Password"), nullptr);
        // Exactly one focus call is expected, in one box, and none in the other. With an e-mail
        // given it goes to the password, with an empty one to the e-mail.
        EXPECT_EQ(Box("Password")->record.m_Count("focus"), email.empty() ? 0 : 1) << email;
        EXPECT_EQ(Box("Email")->record.m_Count("focus"), email.empty() ? 1 : 0) << email;
        EXPECT_TRUE(Box("Password")->m_password);
        EXPECT_FALSE(Box("Email")->m_password);
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    }
}

TEST_F(LogInFixture, LogInIsEnabledOnlyWithBothBoxesFilled)
{
    Open("");
    ASSERT_NE(Dialog(), nullptr);
    // Fetched once and asked again after each typing, so the same action object has to follow the
    // boxes' current text.
    std::shared_ptr<CAction> action = Dialog()->m_enterButton->m_action;
    EXPECT_FALSE(action->IsEnabled());
    Type("Email", "first@example.com");
    EXPECT_FALSE(action->IsEnabled());
    // A single space is enough to enable the button. Whether the password is blank is checked at
    // the press, which gives the user a message instead of a dead button.
    Type("Password", " ");
    EXPECT_TRUE(action->IsEnabled());
}

TEST_F(LogInFixture, ASuccessfulLogInSendsTheCodeAndClosesTheDialog)
{
    Open("");
    // Both entries are typed with white space around them. The expected e-mail and code below are
    // made from the trimmed texts, so trimming has to happen before the code is calculated.
    Type("Email", "  first@example.com\t");
    Type("Password", " one-secret ");
    PressLogIn();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(editor->m_state->m_accountId, account.m_accountId);
    const auto logins = service.m_State()->m_Extension<LoginStore>().m_logins;
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["Email"], "first@example.com");
    EXPECT_EQ(logins[0]["PasswordHash"], MakeCredentialCode("first@example.com", "one-secret"));
    EXPECT_EQ(editor->m_settings.m_Get("lastemail"), "first@example.com");
    // What is kept for a later log-in is the code the service holds for the account, not the
    // password.
    EXPECT_EQ(editor->m_settings.m_Get("lastloginhash"), account.m_credentialCode);
    // The password itself went nowhere.
    for (const auto& recorded : service.m_Recorded())
        EXPECT_EQ(recorded.m_request.m_body.find("one-secret"), std::string::npos) << recorded.m_request.m_path;
    EXPECT_TRUE(editor->alerts.empty());
}

TEST_F(LogInFixture, AFailedLogInShowsTheReasonInTheDialog)
{
    Open("first@example.com", "SaveAndContinue");
    Type("Password", "wrong");
    PressLogIn();
    ASSERT_NE(Dialog(), nullptr);
    // The name still carries the source given to Open. A newly opened dialog would be called
    // "UIDlgLogin2(AttemptLogin)", so this shows that the failure was reported in the dialog
    // already there.
    EXPECT_EQ(Dialog()->m_GetName(), "UIDlgLogin2(SaveAndContinue)");
    EXPECT_EQ(Dialog()->m_GetMessage(), "Incorrect password.");
    EXPECT_EQ(editor->m_state->m_accountId, 0);
    EXPECT_TRUE(editor->alerts.empty());
}

TEST_F(LogInFixture, TypedTextThatFailsACheckIsShownAndNothingIsSent)
{
    struct Case {
        const char* email;
        const char* password;
        const char* message;
    };
    // The last case is not empty, so the button is enabled, but nothing is left of " \t " after
    // trimming and the press stops at the password check.
    const Case cases[] = {
        {"first.example.com", "one-secret", "Please enter a valid email address."},
        {"@example.com", "one-secret", "Please enter a valid email address."},
        {"first@example.com", " \t ", "Please enter a password"},
    };
    for (const Case& c : cases) {
        factory->textBoxes.clear();
        factory->names.clear();
        Open("");
        Type("Email", c.email);
        Type("Password", c.password);
        PressLogIn();
        ASSERT_NE(Dialog(), nullptr) << c.email;
        EXPECT_EQ(Dialog()->m_GetMessage(), c.message) << c.email;
        EXPECT_EQ(LogInsSent(), 0u) << c.email;
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    }
}

TEST_F(LogInFixture, AFailureWithoutADialogOpensOneWithTheReason)
{
    editor->m_RunEvent([&](CurrentCycle& cycle) {
        // Starts the log-in directly, with no dialog open and a code that does not match the
        // account's, so the service refuses it.
        AttemptLogin::m_AttemptLogin(cycle, "first@example.com", "00000000", {}, nullptr);
    });
    WaitForRequests();
    // This dialog did not come through Open, which lays dialogs out, so a frame is painted before
    // its boxes are looked up.
    editor->m_Paint();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->m_GetName(), "UIDlgLogin2(AttemptLogin)");
    EXPECT_EQ(Dialog()->m_GetMessage(), "Incorrect password.");
    ASSERT_NE(Box("Email"), nullptr);
    EXPECT_EQ(Box("Email")->m_text, "first@example.com");
}

TEST_F(LogInFixture, WithTheServiceOutOfReachTheDialogStaysOpen)
{
    Open("first@example.com");
    Type("Password", "one-secret");
    // Stopped after the dialog is open and filled in, so that the log-in request is what meets the
    // missing service.
    service.m_Stop();
    PressLogIn();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(editor->m_state->m_accountId, 0);
    // An empty token is accepted as it is and kept away from CheckQIRT. One that is present must
    // read as account 0.
    EXPECT_TRUE(editor->m_state->m_qirt.empty() || CheckQIRT(editor->m_state->m_qirt).accountId == 0);
}

TEST_F(LogInFixture, RecoverySendsTheTypedAddressOnlyWhenItReads)
{
    service.m_Script(Host::Api, PathPattern::Exact("/ForgotPassword/"), {ScriptedReply::Json(200, nlohmann::json::object())});
    // The leading space is the point: log-in would trim it, but recovery checks the text as typed
    // and refuses it.
    const std::shared_ptr<UIDlgLogin2> dialog = Open(" first@example.com");
    // Makes a new action per call on the same dialog, so the second call sees the corrected box
    // text.
    const auto recover = [&] {
        auto action = std::make_shared<UIDlgLogin2::ForgotPassword>(dialog);
        editor->m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
        WaitForRequests();
    };
    recover();
    EXPECT_EQ(Dialog()->m_GetMessage(), "Invalid email address");
    EXPECT_TRUE(service.m_RecordedTo(Host::Api, "/ForgotPassword/").empty());

    Type("Email", "first@example.com");
    recover();
    const auto sent = service.m_RecordedTo(Host::Api, "/ForgotPassword/");
    // The refused first attempt sent nothing, so this single request belongs to the second.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(sent[0].m_request.m_body), (nlohmann::json{{"Email", "first@example.com"}}));
}

} // namespace LogInDialogTest
