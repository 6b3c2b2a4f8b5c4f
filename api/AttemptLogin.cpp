/*
 * Carries one log-in from request to outcome. m_AttemptLogin stores the credential code and e-mail
 * address, then posts them with an AttemptLoginResult that holds what the reply will need.
 * RunAction sorts the reply three ways: an unreadable one switches the editor to working offline,
 * a "failed" of zero goes on to LoginSucceeded, and another value goes through m_FailureText to
 * m_ShowLoginFailure. These steps share the token and ids in m_state and the settings
 * "lastloginhash" and "lastemail". Dialogs are reached through HostOf, so the same flow runs with
 * or without a client.
 */
#include "api/AttemptLogin.h"

#include <algorithm>
#include <cstdint>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequestsAsync.h"
#include "core/SettingsSource.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CloudServices.h"
#include "editor/CurrentCycle.h"
#include "model/CQVRData.h"
#include "strings/Strings.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::api {

namespace {

const char* const kLoginSource = "AttemptLogin";

// The host the request layer was given, or the default one.
LogInDialogHost& HostOf(CQVRBaseApp_Edit& app)
{
    // The function returns a reference, so the default host has to outlive the call. A static one
    // does, and it can be shared because LogInDialogHost has no data members.
    static LogInDialogHost fallback;
    ApiClient* client = FindApiClient(app);
    return client ? client->m_GetLogInDialogHost() : fallback;
}

// Closes the plan for good and puts the view back to its start.
void CloseThePlan(CQVRBaseApp_Edit& app)
{
    app.m_ClosePlanForGood();
    // The data is fetched after the close and may be null, in which case there is no mapping to
    // reset. The six fields are set together so that none of them keeps a value from the closed
    // plan.
    if (CQVRData* plan = app.m_GetData()) {
        CQVRMapping& mapping = plan->m_mapping;
        mapping.m_deviceOrigin = CMPoint(0, 0);
        mapping.m_planCentre = CMPoint(0, 0);
        mapping.m_fitScale = 1.0;
        mapping.m_zoomFactor = 0.1;
        mapping.m_effectiveScale = 0.1;
        mapping.m_scale = 10000;
    }
}

// Closes the log-in dialog, adopts the token and asks for the account
// information.
void Adopt(CurrentCycle& cycle, const std::string& newToken, const QIRTIds& ids, const std::string& credentialCode,
           std::shared_ptr<CAction> followUp)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    app.m_QueueActionWithSource(std::make_shared<ui::CppUIDialog2::CloseOneDialog>(), "AttemptLogin::LoginSucceeded");
    app.m_WakeUp();
    // The token and the ids read from it must change together: m_AttemptLogin builds its request
    // token from the two ids, while LoginSucceeded reads the current account out of m_qirt.
    app.m_state->m_qirt = newToken;
    app.m_state->m_accountId = ids.accountId;
    app.m_state->m_tokenThirdId = ids.thirdId;
    // m_AttemptLogin stored a code when it sent the request, but a later attempt may have
    // overwritten it. Storing the accepted code again covers that: if A and then B were sent and A
    // is accepted, A is kept.
    app.m_settings.m_Set("lastloginhash", credentialCode);
    // Comes last so that the new token and ids are in place when the account information is asked
    // for.
    app.m_RefreshAccountInfo(std::move(followUp));
}

} // namespace

LogInDialogHost::~LogInDialogHost() = default;

void LogInDialogHost::m_ShowFailureInDialog(CurrentCycle& cycle, CppUIDialog2& /*dialog*/, const std::string& text)
{
    cycle.m_GetApp().m_ShowProblemMessage(text);
}

// No dialog opens here to take over the follow-up, so it is dropped and does not run.
void LogInDialogHost::m_OpenLogInDialog(CurrentCycle& cycle, const std::string& /*email*/,
                                        std::shared_ptr<CAction> /*followUp*/, const std::string& /*source*/,
                                        const std::string& text)
{
    if (!text.empty())
        cycle.m_GetApp().m_ShowProblemMessage(text);
}

void LogInDialogHost::m_LogInFoundNoService(CurrentCycle& /*cycle*/, const std::shared_ptr<CppUIDialog2>& /*dialog*/)
{
}

void LogInDialogHost::m_AskToSwitchAccount(CurrentCycle& cycle, std::function<void(CurrentCycle&, bool)> answer)
{
    // Answers inside the call, before m_AskToSwitchAccount returns, whereas an override may keep
    // the function and answer later. On false the handler from LoginSucceeded returns at once, so
    // the account and the open plan stay.
    answer(cycle, false);
}

AttemptLogin::AttemptLoginResult::AttemptLoginResult(std::string credentialCode, std::weak_ptr<CppUIDialog2> dialog,
                                                     std::shared_ptr<CAction> followUp)
    : m_credentialCode(std::move(credentialCode)), m_dialog(std::move(dialog)), m_followUp(std::move(followUp))
{
}

void AttemptLogin::m_AttemptLogin(CurrentCycle& cycle, const std::string& email, const std::string& credentialCode,
                                  std::weak_ptr<CppUIDialog2> dialog, std::shared_ptr<CAction> followUp)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    app.m_settings.m_Set("lastloginhash", credentialCode);
    const std::string token = CreateQIRT(app.m_state->m_accountId, 0, app.m_state->m_tokenThirdId);
    app.m_settings.m_Set("lastemail", email);
    ApiClient* client = FindApiClient(app);
    if (!client)
        return;
    const nlohmann::json body
        = {{"MachineID", app.m_installationId}, {"Email", email}, {"PasswordHash", credentialCode}, {"iOS", false}};
    // The reply is handled after this call has returned, so the result owns the code and the
    // follow-up. The dialog is held weakly, so a pending request does not keep a closed dialog
    // alive.
    auto result = std::make_shared<AttemptLoginResult>(credentialCode, std::move(dialog), std::move(followUp));
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/qirt/" + token + "/AttemptLogin",
                                                        body, std::move(result), 1, 5000, kCheckServerIssue, {},
                                                        RequestTurn::kPastDownloads);
}

std::string AttemptLogin::m_FailureText(CQVRBaseApp_Edit& app, int64_t failed)
{
    const Strings* strings = app.m_GetStrings();
    if (!strings)
        return {};
    switch (failed) {
    case 2:
    case 4:
        return strings->m_IncorrectPassword();
    case 3:
        return strings->m_ThereNoAccountEmailAddress();
    case 5:
        return strings->m_PersonalAccountsNotAllowed();
    case 6:
        return strings->m_V6AccountsNotAllowed();
    case 7:
        return strings->m_PleaseCheckVerificationEmail();
    case 8: {
        // The number is optional: without a configured "SupportTelephone" the text ends after
        // "Account is locked."
        const std::string telephone = app.m_GetConfiguration().m_GetString("SupportTelephone");
        std::string text = "Account is locked.";
        if (!telephone.empty())
            text += " Please call " + telephone + " to discuss.";
        return text;
    }
    default:
        return {};
    }
}

bool AttemptLogin::m_ReadReply(const nlohmann::json& reply, std::string& token, int64_t& failed)
{
    if (!reply.is_object())
        return false;
    const auto tokenValue = reply.find("strNewQIRT");
    const auto failedValue = reply.find("failed");
    // Both fields are checked before either output is written, so on false the caller's token and
    // failed keep their values.
    if (tokenValue == reply.end() || !tokenValue->is_string() || failedValue == reply.end()
        || !failedValue->is_number_integer())
        return false;
    token = tokenValue->get<std::string>();
    // is_number_integer is true for signed and unsigned values alike, so the two are told apart
    // here. The clamp stops an unsigned value above INT64_MAX from wrapping to a negative one:
    // 9223372036854775808 becomes 9223372036854775807, which m_FailureText treats as unknown.
    failed = failedValue->is_number_unsigned()
        ? static_cast<int64_t>(std::min<uint64_t>(failedValue->get<uint64_t>(), uint64_t(INT64_MAX)))
        : failedValue->get<int64_t>();
    return true;
}

bool AttemptLogin::AttemptLoginResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    std::string token;
    int64_t failedValue = 0;
    if (!m_ReadReply(m_jsonReply, token, failedValue)) {
        // Only an object that names the token gets a log entry. Other unreadable replies switch to
        // working offline without one.
        if (m_jsonReply.is_object() && m_jsonReply.contains("strNewQIRT"))
            app.m_AddToErrorLog("AttemptLogin::AttemptLoginResult - the reply's token or \"failed\" does not read");
        app.m_workOffline = true;
        if (const std::shared_ptr<CppUIDialog2> dialog = m_dialog.lock())
            HostOf(app).m_LogInFoundNoService(cycle, dialog);
        return true;
    }
    if (failedValue == 0) {
        LoginSucceeded(*this, cycle, token, m_credentialCode);
        return true;
    }
    const std::string text = m_FailureText(app, failedValue);
    // A value without a text, such as 1, ends here with no message.
    if (!text.empty())
        m_ShowLoginFailure(cycle, text, m_dialog, m_followUp);
    return true;
}

void AttemptLogin::LoginSucceeded(AttemptLoginResult& result, CurrentCycle& cycle, const std::string& newToken,
                                  const std::string& credentialCode)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const QIRTIds ids = CheckQIRT(newToken);
    if (ids.accountId <= 0 || !IsPathSafeQIRT(newToken)) {
        // Not a genuine token: nothing is adopted and nothing closes.
        app.m_AddToErrorLog("AttemptLogin::LoginSucceeded - the service's token is not genuine; not adopted");
        app.m_workOffline = true;
        return;
    }
    // The current account is read from the token in use, and 0 counts as none. With 0 or 12 in
    // use, a token for account 12 is adopted at once; with 15 in use, it goes on to the check for
    // an open plan.
    const int32_t currentAccount = CheckQIRT(app.m_state->m_qirt).accountId;
    std::shared_ptr<CAction> followUp = result.m_followUp;
    if (currentAccount == 0 || currentAccount == ids.accountId) {
        Adopt(cycle, newToken, ids, credentialCode, std::move(followUp));
        return;
    }
    if (!app.m_IsPlanOpen()) {
        // Nothing to close: closing would clear auto-saves that no open plan
        // owns, such as one waiting to be recovered.
        Adopt(cycle, newToken, ids, credentialCode, std::move(followUp));
        return;
    }
    // The answer may come after this method has returned, so the handler captures copies and works
    // with the cycle it is handed, not with the references cycle and result. It is mutable because
    // it moves its copy of the follow-up into Adopt.
    HostOf(app).m_AskToSwitchAccount(
        cycle, [newToken, ids, credentialCode, followUp](CurrentCycle& answered, bool yes) mutable {
            if (!yes)
                return;
            CQVRBaseApp_Edit& editor = answered.m_GetApp();
            // The open plan is kept under the old account before it closes.
            const std::string failure = editor.m_GetCloudServices().m_SaveOffline(editor, 0);
            if (!failure.empty()) {
                editor.m_AddToErrorLog("AttemptLogin::LoginSucceeded - the open plan could not be kept offline ("
                                       + failure + "); the account stays");
                return;
            }
            // Reached only after a successful save. Adopt must stay last, because it replaces the
            // account id in m_state that the plan has belonged to until now.
            CloseThePlan(editor);
            Adopt(answered, newToken, ids, credentialCode, std::move(followUp));
        });
}

void AttemptLogin::m_ShowLoginFailure(CurrentCycle& cycle, const std::string& text, std::weak_ptr<CppUIDialog2> dialog,
                                      std::shared_ptr<CAction> followUp)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Locking keeps the dialog alive for the length of the call.
    if (auto shown = dialog.lock()) {
        HostOf(app).m_ShowFailureInDialog(cycle, *shown, text);
        return;
    }
    // The result does not carry the e-mail address, so it comes from the setting that
    // m_AttemptLogin wrote before posting.
    HostOf(app).m_OpenLogInDialog(cycle, app.m_settings.m_Get("lastemail"), std::move(followUp), kLoginSource, text);
}

} // namespace Tarvex::editor::api
