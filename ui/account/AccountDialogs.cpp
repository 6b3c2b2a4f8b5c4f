/*
 * Connects the log-in request layer to the editor's dialogs through the host interface that
 * AccountDialogs implements. InstallAccountDialogs registers the host with the API client, which
 * can then report failures, ask for a log-in or put the switch question. Log-in dialogs are made
 * in OpenLogInDialog, which the account menu and the log-in bar also use. Alerts and closings are
 * queued as actions and the app is woken, so their outcome arrives later and not in the calling
 * method.
 */
#include "ui/account/AccountDialogs.h"

#include "api/ApiClient.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/account/UIDlgLogin2.h"

namespace Tarvex::editor::ui {

namespace {

// One answer of the switch question.
class AnswerSwitch : public CAction {
public:
    AnswerSwitch(std::function<void(CurrentCycle&, bool)> answer, bool yes) : m_answer(std::move(answer)), m_yes(yes)
    {
    }
    bool RunAction(CurrentCycle& cycle) override
    {
        // An empty std::function throws when called, so a question without a callback just ends.
        if (m_answer)
            m_answer(cycle, m_yes);
        return true;
    }
    std::function<void(CurrentCycle&, bool)> m_answer;
    bool m_yes;
};

const char* const kSwitchQuestion = "Log in to another account?\r\n\r\nThe open plan is kept offline under the "
                                    "current account and closed.";

} // namespace

void AccountDialogs::m_ShowFailureInDialog(CurrentCycle& cycle, CppUIDialog2& dialog, const std::string& text)
{
    // Only UIDlgLogin2 has the message row; a failure in another kind of dialog goes to the base
    // host.
    if (auto* logIn = dynamic_cast<UIDlgLogin2*>(&dialog)) {
        logIn->m_ShowMessage(cycle, text);
        return;
    }
    LogInDialogHost::m_ShowFailureInDialog(cycle, dialog, text);
}

void AccountDialogs::m_OpenLogInDialog(CurrentCycle& cycle, const std::string& email,
                                       std::shared_ptr<CAction> followUp, const std::string& source,
                                       const std::string& text)
{
    const std::shared_ptr<UIDlgLogin2> dialog = OpenLogInDialog(cycle.m_GetApp(), email, std::move(followUp), source);
    // Null means that the editor has no UI object, so the base host takes the request over.
    if (!dialog) {
        LogInDialogHost::m_OpenLogInDialog(cycle, email, nullptr, source, text);
        return;
    }
    if (!text.empty())
        dialog->m_ShowMessage(cycle, text);
}

void AccountDialogs::m_LogInFoundNoService(CurrentCycle& cycle, const std::shared_ptr<CppUIDialog2>& dialog)
{
    const std::shared_ptr<UIDlgLogin2> logIn = std::dynamic_pointer_cast<UIDlgLogin2>(dialog);
    // Without m_withoutLogIn there is nothing to go on with, so the dialog stays open for another
    // try.
    if (!logIn || !logIn->m_withoutLogIn)
        return;
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    app.m_QueueActionWithSource(std::make_shared<UIDlgLogin2::CloseLogin>(logIn),
                                "AccountDialogs::m_LogInFoundNoService");
    app.m_WakeUp();
}

void AccountDialogs::m_AskToSwitchAccount(CurrentCycle& cycle, std::function<void(CurrentCycle&, bool)> answer)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Each button gets its own copy of the callback, paired with true for yes and false for no.
    // The callback runs after this method has returned, so whatever it refers to must still exist
    // then.
    app.m_QueueActionWithSource(std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                                    kSwitchQuestion, 2, std::make_shared<AnswerSwitch>(answer, true),
                                    std::make_shared<AnswerSwitch>(answer, false)),
                                "AccountDialogs::m_AskToSwitchAccount");
    app.m_WakeUp();
}

std::shared_ptr<UIDlgLogin2> OpenLogInDialog(CQVRBaseApp_Edit& app, std::string email,
                                             std::shared_ptr<CAction> followUp, std::string source,
                                             std::shared_ptr<CAction> withoutLogIn)
{
    CQVRIfcUI* ui = GetEditorUi(app);
    if (!ui)
        return nullptr;
    auto dialog = UIDlgLogin2::m_Make(app, std::move(email), std::move(followUp), std::move(source));
    // Set before the dialog opens, because m_LogInFoundNoService decides by this field whether to
    // close it.
    dialog->m_withoutLogIn = std::move(withoutLogIn);
    ui->m_GetDialogGroup().m_OpenDialog(app, dialog);
    return dialog;
}

void InstallAccountDialogs(CQVRBaseApp_Edit& editor)
{
    // Has an effect only once the client exists; a call before that registers nothing.
    if (api::ApiClient* client = api::FindApiClient(editor))
        client->m_SetLogInDialogHost(std::make_shared<AccountDialogs>());
}

} // namespace Tarvex::editor::ui
