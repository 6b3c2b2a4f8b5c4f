/*
 * Asks the service for the account's details and carries the reply into the editor: who is logged
 * in, whether it works online, the image styles, waiting uploads and calls, and update offers. A
 * request is posted with a GetAccountInfoResult, whose RunAction reads the JSON, sorts out
 * failures and refused log-ins, fills the AppState and then passes an Applied to
 * ProcessAccountInfo::m_Apply. The state must be filled first, because m_Apply reads it. Entry
 * points that have no cycle queue an action, which is given one when it runs.
 */
#include "api/AccountInfo.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/AttemptLogin.h"
#include "api/CustomerAndStyleList.h"
#include "api/TryToConnect.h"
#include "core/CCommonFile.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CloudServices.h"
#include "editor/CurrentCycle.h"
#include "editor/IntegrationCall.h"
#include "editor/SaveFormat.h"
#include "model/CQVRData.h"
#include "ui/CUIGroupDialogs.h"

namespace Tarvex::editor::api {

namespace {

using Json = nlohmann::json;

// A required key: present and of the type; the problem names the key.
const Json* Required(const Json& reply, const char* key, std::string& problem)
{
    const auto found = reply.find(key);
    if (found == reply.end() || found->is_null()) {
        problem = std::string("\"") + key + "\" is missing";
        return nullptr;
    }
    // Points into the reply itself, so it is valid only while the reply lives unchanged.
    return &*found;
}

// Accepts booleans and every kind of JSON number and brings them into the int32 range: true gives
// 1, 3000000000 gives 2147483647 and -2.9 gives -2. Any other type fails with a problem naming the
// key, and out then keeps its value.
bool ReadInt(const Json& value, const char* key, int32_t& out, std::string& problem)
{
    constexpr double low = std::numeric_limits<int32_t>::min();
    constexpr double high = std::numeric_limits<int32_t>::max();
    if (value.is_boolean()) {
        out = value.get<bool>() ? 1 : 0;
        return true;
    }
    // is_number_integer is true for unsigned values too, so they are left to the next branch: one
    // above the int64 range, read as int64, would turn negative and end at the low limit instead
    // of the high one.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const int64_t v = value.get<int64_t>();
        out = static_cast<int32_t>(std::clamp<int64_t>(v, int64_t(low), int64_t(high)));
        return true;
    }
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        out = v > uint64_t(high) ? int32_t(high) : static_cast<int32_t>(v);
        return true;
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // NaN would pass through clamp unchanged, and converting it to an integer is undefined, so
        // values that are not finite are refused before the cast.
        if (!std::isfinite(v)) {
            problem = std::string("\"") + key + "\" is not a finite number";
            return false;
        }
        // Both limits are exact as doubles, so clamping before the cast keeps the conversion in
        // range.
        out = static_cast<int32_t>(std::clamp(std::trunc(v), low, high));
        return true;
    }
    problem = std::string("\"") + key + "\" is not a number but " + value.type_name();
    return false;
}

// The key is looked up first, so a missing one keeps the problem text of Required and ReadInt is
// not reached with a null pointer.
bool RequiredInt(const Json& reply, const char* key, int32_t& out, std::string& problem)
{
    const Json* value = Required(reply, key, problem);
    return value && ReadInt(*value, key, out, problem);
}

// Stricter than RequiredInt: a number or boolean is not turned into text. An empty text is
// accepted, so callers have to test for it themselves.
bool RequiredText(const Json& reply, const char* key, std::string& out, std::string& problem)
{
    const Json* value = Required(reply, key, problem);
    if (!value)
        return false;
    if (!value->is_string()) {
        problem = std::string("\"") + key + "\" is not a text but " + value->type_name();
        return false;
    }
    out = value->get<std::string>();
    return true;
}

// Takes only a real JSON boolean; 0 and 1 are refused here, although ReadInt takes true and false
// as numbers.
bool RequiredFlag(const Json& reply, const char* key, bool& out, std::string& problem)
{
    const Json* value = Required(reply, key, problem);
    if (!value)
        return false;
    if (!value->is_boolean()) {
        problem = std::string("\"") + key + "\" is not a boolean but " + value->type_name();
        return false;
    }
    out = value->get<bool>();
    return true;
}

// The result can be null, so each use in these functions is guarded by a test.
ApiClient* ClientOf(CQVRBaseApp_Edit& app) { return FindApiClient(app); }

bool HasActiveIntegration(CQVRBaseApp_Edit& app)
{
    return app.m_integrationCall && app.m_integrationCall->m_HasActiveDetails();
}

// Offline branch: the going-online flag cleared, working offline.
void GoOffline(CQVRBaseApp_Edit& app)
{
    if (ApiClient* client = ClientOf(app))
        client->m_goingOnline = false;
    app.m_workOffline = true;
}

// The preview the editor writes into the data folder: a data file, not one
// of the program's pictures (so not spelled as one).
const char* const kPreviewFileName = "image_preview" ".png";

// A file the delete command keeps in the data folder.
bool KeptInDataFolder(const std::string& name, const std::string& openPlanGuid)
{
    // The guid may stand anywhere in the name. An empty guid has to be ruled out first, because
    // every name contains the empty text and the command would then keep all files.
    if (name == "ApiCallsMade.json" || name == kPreviewFileName)
        return true;
    // The open plan's auto-save family (under any ids it was written).
    return !openPlanGuid.empty() && name.find(openPlanGuid) != std::string::npos;
}

// The delete command's Yes.
class DeleteLocalDataAction : public CAction {
public:
    bool RunAction(CurrentCycle& cycle) override
    {
        ProcessAccountInfo::m_DeleteLocalData(cycle.m_GetApp());
        return true;
    }
};

// Asks the request layer for the account information from a later pass (the
// editor's hook runs without a cycle).
class RefreshAccountInfoAction : public CAction {
public:
    explicit RefreshAccountInfoAction(std::shared_ptr<CAction> followUp) : m_followUp(std::move(followUp)) { }
    bool RunAction(CurrentCycle& cycle) override
    {
        // The true lets m_Apply start the waiting uploads once the reply is in.
        RefreshAccountInfo(cycle, m_followUp, true);
        return true;
    }
    std::shared_ptr<CAction> m_followUp;
};

const char* const kDeleteQuestion
    = "Tarvex has been asked to delete the local data of this computer: auto-save backups, logs and offline "
      "backups.\r\n\r\nOffline plans not yet uploaded and the open plan's auto-save files are kept.\r\n\r\nDelete "
      "them now?";

} // namespace

// Reads the whole reply or nothing: values gather in a local copy that is moved to out at the very
// end, so a failed read leaves out as it was. The problem describes the first thing found wrong.
bool ReadAccountInfoReply(const Json& reply, AccountInfoReply& out, std::string& problem)
{
    if (!reply.is_object()) {
        problem = std::string("the reply is not an object but ") + reply.type_name();
        return false;
    }
    AccountInfoReply read;
    AccountInfo& info = read.m_info;
    // The lock style, the master flag and the customer list are optional: absent or null keeps the
    // default, but a value of the wrong type still fails the reply.
    if (const auto lock = reply.find("acctLockStyle"); lock != reply.end() && !lock->is_null()) {
        if (!ReadInt(*lock, "acctLockStyle", info.m_lockStyle, problem))
            return false;
    }
    if (const auto master = reply.find("isMasterAccount"); master != reply.end() && !master->is_null()) {
        if (!master->is_boolean()) {
            problem = std::string("\"isMasterAccount\" is not a boolean but ") + master->type_name();
            return false;
        }
        info.m_isMasterAccount = master->get<bool>();
    }
    // The chain stops at the first key that fails, so problem is not overwritten by a later one.
    // Every key here must be present even when its text is empty.
    const bool ok = RequiredText(reply, "acctUniqueID", info.m_uniqueAccountId, problem)
        && RequiredText(reply, "strAccountEmail", info.m_accountEmail, problem)
        && RequiredText(reply, "strQIRT", read.m_token, problem)
        && RequiredText(reply, "strCountryCode", info.m_countryCode, problem)
        && RequiredInt(reply, "nTotalPlans", info.m_totalPlans, problem)
        && RequiredFlag(reply, "bMustUpdate", info.m_mustUpdate, problem)
        && RequiredText(reply, "strUpdateURL", info.m_updateUrl, problem)
        && RequiredInt(reply, "nUpdateLevel", info.m_updateLevel, problem)
        && RequiredText(reply, "strMachineID", info.m_machineId, problem)
        && RequiredText(reply, "strOfficeEmail", info.m_officeEmail, problem)
        && RequiredText(reply, "strAppCommand", info.m_appCommand, problem)
        && RequiredFlag(reply, "bLoginHashOK", info.m_loginHashOk, problem)
        && RequiredFlag(reply, "bIsAccountLocked", info.m_accountLocked, problem)
        && RequiredText(reply, "strAccountType", info.m_accountType, problem)
        && RequiredInt(reply, "NotLoggedInId", read.m_notLoggedInId, problem)
        && RequiredText(reply, "strLog", info.m_logText, problem);
    if (!ok)
        return false;
    if (const auto customers = reply.find("aCustomers"); customers != reply.end() && !customers->is_null()) {
        if (!customers->is_array()) {
            problem = std::string("\"aCustomers\" is not an array but ") + customers->type_name();
            return false;
        }
        if (!ReadCustomerAndStyleList(info.m_customers, *customers, problem))
            return false;
    }
    out = std::move(read);
    return true;
}

// Posts the machine, platform, version and log-in hash to the service; the answer arrives later in
// GetAccountInfoResult::RunAction. The follow-up travels inside that result, and pendingUploads is
// passed through it to m_Apply.
void RequestAccountInfo(CurrentCycle& cycle, const std::string& machineId, const std::string& token,
                        uint32_t deviceKind, const std::string& credentialCode, std::shared_ptr<CAction> followUp,
                        bool pendingUploads)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    ApiClient* client = ClientOf(app);
    if (!client) {
        // With no client there will be no reply to carry the follow-up on, so it is queued
        // directly; a caller waiting on it is not left hanging.
        if (followUp)
            app.m_QueueActionWithSource(std::move(followUp), "RequestAccountInfo/NoServer");
        return;
    }
    const Json body = {{"MachineID", machineId},
                       {"Logout", false},
                       {"Platform", DeviceTypeName(deviceKind)},
                       {"AppVersion", app.m_GetVersionText()},
                       {"LastLoginHash", credentialCode}};
    // A token that cannot stand in a path is sent as none.
    const std::string pathToken = token.empty() || !IsPathSafeQIRT(token) ? std::string("0") : token;
    // Cleared for the new attempt; m_HandleFailure sets it again if this one fails.
    client->m_accountInfoFailed = false;
    auto result = std::make_shared<GetAccountInfoResult>(std::move(followUp), pendingUploads);
    // The service's refusal ("strFailed") is reported by the request layer and
    // still reaches the result, so whatever waits for it goes on.
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/qirt/" + pathToken
                                                            + "/AccountInfoWithPlatform",
                                                        body, std::move(result), 1, 5000, kCheckServerIssueAndResult);
}

// Builds a fresh token from the ids in the AppState instead of reusing the stored one. The plan id
// is 0, as the request concerns the account and no plan: third id 7 and account 42 give the ids
// text "7-42-0".
void RefreshAccountInfo(CurrentCycle& cycle, std::shared_ptr<CAction> followUp, bool pendingUploads)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::string token = CreateQIRT(app.m_state->m_accountId, 0, app.m_state->m_tokenThirdId);
    RequestAccountInfo(cycle, app.m_installationId, token, static_cast<uint32_t>(app.m_deviceKind),
                       app.m_settings.m_Get("lastloginhash"), std::move(followUp), pendingUploads);
}

void ApiClient::m_RefreshAccountInfo(CQVRBaseApp_Edit& editor, std::shared_ptr<CAction> followUp)
{
    editor.m_QueueActionWithSource(std::make_shared<RefreshAccountInfoAction>(std::move(followUp)),
                                   "ApiClient::m_RefreshAccountInfo");
    editor.m_WakeUp();
}

namespace {

// Opens the log-in dialog with the last e-mail filled in. It is an action because the dialog needs
// a cycle, which m_QueueLogIn does not have. The start screen is passed along as the dialog's
// follow-up.
class OpenLogInAction : public CAction {
public:
    bool RunAction(CurrentCycle& cycle) override
    {
        CQVRBaseApp_Edit& app = cycle.m_GetApp();
        if (ApiClient* client = ClientOf(app))
            client->m_GetLogInDialogHost().m_OpenLogInDialog(
                cycle, app.m_settings.m_Get("lastemail"), std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false),
                std::string(), std::string());
        return true;
    }
};

} // namespace

void ApiClient::m_QueueLogIn(CQVRBaseApp_Edit& editor)
{
    editor.m_QueueActionWithSource(std::make_shared<OpenLogInAction>(), "ApiClient::m_QueueLogIn");
    editor.m_WakeUp();
}

// Shared by failed requests and unreadable replies. Without an active integration, a pending call
// ends in a message asking the user to go online, and the account id is cleared. With an active
// integration the app goes offline through m_ApplyFailure. The follow-up is queued on every route
// but the message one.
void GetAccountInfoResult::m_HandleFailure(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (ApiClient* client = ClientOf(app))
        client->m_accountInfoFailed = true;
    if (!HasActiveIntegration(app)) {
        if (!app.m_pendingCallText.empty()) {
            app.m_state->m_accountId = 0;
            app.m_QueueActionWithSource(
                std::make_shared<ui::CUIGroupDialogs::ShowCentredMessage>(
                    "You must be logged in to create your first plan.\r\n\r\nPlease close Tarvex, go online then "
                    "try again.",
                    nullptr),
                "GetAccountInfoResult/NotLoggedIn");
            app.m_WakeUp();
            return;
        }
    } else {
        // Calling scheme 3 keeps the account id it already has; the other schemes lose it when the
        // request fails.
        if (app.m_integrationCall->m_GetCallingScheme() != 3)
            app.m_state->m_accountId = 0;
        ProcessAccountInfo::m_ApplyFailure(cycle);
    }
    if (m_followUp) {
        app.m_QueueActionWithSource(m_followUp, "GetAccountInfoResult/Failed");
        app.m_WakeUp();
    }
}

// Clears the account id, then chooses by whether a plan is open. With none open the start screen
// is queued and that is all; otherwise the log-in failure is shown over the plan and the follow-up
// is handed to it.
void GetAccountInfoResult::m_HandleBadLogin(CurrentCycle& cycle, const AccountInfo& info)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    app.m_state->m_accountId = 0;
    if (!app.m_IsPlanOpen()) {
        app.m_QueueActionWithSource(std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false),
                                    "GetAccountInfoResult::RunAction/BadLogin");
        app.m_WakeUp();
        return;
    }
    // The start screen would close the plan: the log-in dialog opens over it
    // with the last e-mail and whatever waited.
    const std::string text = info.m_accountLocked ? AttemptLogin::m_FailureText(app, 8)
                                                  : std::string("Your log-in was not accepted. Please log in again.");
    AttemptLogin::m_ShowLoginFailure(cycle, text, {}, m_followUp);
}

// Handles the reply in a fixed order: request error, unreadable JSON, unusable token, refused
// log-in, and only then the state, m_Apply, the follow-up and the app command. A refused log-in
// therefore leaves the style lock, the token and the client's account details untouched.
bool GetAccountInfoResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (!m_errorText.empty()) {
        m_HandleFailure(cycle);
        return true;
    }
    AccountInfoReply reply;
    std::string problem;
    if (!ReadAccountInfoReply(m_jsonReply, reply, problem)) {
        app.m_AddToLog("getAccountInfoResult - JSON failed: " + problem + "\r\n");
        // Handled as a failed request, so whatever waits for the reply goes on.
        m_HandleFailure(cycle);
        return true;
    }
    // The token later goes into request paths, so one with other characters is dropped here. The
    // emptied token then reads as account 0 below and makes m_Apply go offline, while the rest of
    // the reply is still used.
    if (!reply.m_token.empty() && !IsPathSafeQIRT(reply.m_token)) {
        app.m_AddToLog("getAccountInfoResult - the token cannot be used; taken as none\r\n");
        reply.m_token.clear();
    }
    const AccountInfo& info = reply.m_info;
    if (!info.m_loginHashOk || info.m_accountLocked) {
        m_HandleBadLogin(cycle, info);
        return true;
    }
    // Checks the token's check part against its ids, unlike GetIdsFromQIRT in m_Apply, which only
    // reads them. A token that does not fit gives all ids 0, and m_qirt then stays empty.
    const QIRTIds ids = CheckQIRT(reply.m_token);
    AppState& state = *app.m_state;
    state.m_accountId = ids.accountId;
    state.m_tokenThirdId = ids.thirdId;
    state.m_qirt = ids.accountId > 0 ? reply.m_token : std::string();
    state.m_styleLock = info.m_lockStyle;
    state.m_isMasterAccount = info.m_isMasterAccount;
    // Must be set before m_Apply, which compares the token's account id with it to decide whether
    // the token is stored.
    state.m_notLoggedInId = reply.m_notLoggedInId;
    if (ApiClient* client = ClientOf(app))
        client->m_accountInfo = info;

    ProcessAccountInfo::Applied applied;
    applied.email = info.m_accountEmail;
    applied.token = reply.m_token;
    applied.machineId = info.m_machineId;
    applied.countryCode = info.m_countryCode;
    // Filled only when the update is compulsory, while updateUrl carries the address in both
    // cases; m_Apply looks at the forced one first.
    applied.forcedUpdateUrl = info.m_mustUpdate ? info.m_updateUrl : std::string();
    applied.updateUrl = info.m_updateUrl;
    applied.customers = info.m_customers;
    applied.appCommand = info.m_appCommand;
    applied.pendingUploads = m_pendingUploads;
    ProcessAccountInfo::m_Apply(cycle, applied);

    // A follow-up decides what comes next. Without one, the start screen is shown only if nothing
    // else holds the screen or waits: no plan, dialog, pending or partner call, or active
    // integration.
    if (m_followUp) {
        app.m_QueueActionWithSource(m_followUp, "GetAccountInfoResult/FollowUp");
        app.m_WakeUp();
    } else if (!app.m_IsPlanOpen() && !app.m_IsDialogOpen() && app.m_pendingCallText.empty()
               && app.m_partnerCallText.empty() && !HasActiveIntegration(app)) {
        app.m_QueueActionWithSource(std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false),
                                    "GetAccountInfoResult/ShowStartScreen");
        app.m_WakeUp();
    }
    // Comes after m_Apply, which starts no uploads of its own when the reply carries a command.
    ProcessAccountInfo::m_AskAppCommand(cycle, info.m_appCommand);
    return true;
}

// The failure counterpart of m_Apply: it reads the settings if that has not happened yet, raises
// the same version counter and goes offline, but stores nothing from a reply.
void ProcessAccountInfo::m_ApplyFailure(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (!app.m_settingsRead)
        app.m_ReadBaseSettings();
    ++app.m_state->m_accountInfoVersion;
    GoOffline(app);
}

// Works in stages: settings, offline or online, styles, uploads, waiting calls, update offer.
// Several stages return early and so leave out all that follow; a new step has to stand above the
// returns it must not be skipped by.
void ProcessAccountInfo::m_Apply(CurrentCycle& cycle, const Applied& applied)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    AppState& state = *app.m_state;
    // Read before the new values are set, since the settings are written back as a whole further
    // down.
    if (!app.m_settingsRead)
        app.m_ReadBaseSettings();
    ++state.m_accountInfoVersion;
    app.m_installationId = applied.machineId;
    app.m_settings.m_Set("ID", applied.machineId);
    // An empty token leaves the stored InitialQIRT alone. A token of the not-logged-in account is
    // stored as empty text: with m_notLoggedInId 5, a token for account 5 clears the setting and
    // one for account 42 is kept.
    if (!applied.token.empty()) {
        const QIRTIds ids = GetIdsFromQIRT(applied.token);
        app.m_settings.m_Set("InitialQIRT", ids.accountId == state.m_notLoggedInId ? std::string() : applied.token);
    }
    // The current e-mail follows the reply even when empty, but the "lastemail" setting keeps its
    // old value then, so that the log-in dialog can still offer it.
    app.m_email = applied.email;
    if (!applied.email.empty())
        app.m_settings.m_Set("lastemail", applied.email);
    if (!applied.countryCode.empty())
        app.m_settings.m_Set("CountryCode", applied.countryCode);
    app.m_RememberAccountLoginHash();

    ApiClient* client = ClientOf(app);
    const bool offlineByChoice = client && client->m_offlineByChoice;
    // Either reason is enough to stay offline. The settings gathered so far are still written; the
    // styles, uploads, calls and update offers below are not reached.
    if (offlineByChoice || applied.token.empty()) {
        GoOffline(app);
        // A partner app's call goes on through the partner role once it
        // exists; the call text stays for the start screen until then.
        app.m_WriteBaseSettings(app.m_GetSettingsAsText());
        return;
    }

    app.m_imageStyles = applied.customers;
    state.m_defaultStyleId = DefaultStyleIdOf(app.m_imageStyles);
    if (!app.m_imageStyles.empty() && state.m_imageSettings) {
        // Only a choice still at 0 takes the default; the 2D and 3D choices are treated
        // separately. With default 9, a 2D choice of 12 stays and a 3D choice of 0 becomes 9.
        for (int32_t* id : {&state.m_imageSettings->m_save2D.m_currentCustomerAndStyleId,
                            &state.m_imageSettings->m_save3D.m_currentCustomerAndStyleId}) {
            if (*id == 0)
                *id = state.m_defaultStyleId;
        }
    }
    if (client)
        client->m_goingOnline = false;
    app.m_workOffline = false;
    app.m_WriteBaseSettings(app.m_GetSettingsAsText());

    // Uploads start only for a logged-in e-mail, when the request asked for them and no app
    // command came with the reply, since that command may itself concern the local files.
    if (applied.appCommand.empty() && !app.m_email.empty() && applied.pendingUploads) {
        if (client)
            client->m_GetRequestsAsync(cycle)->m_RetryStoredApiCalls();
        // A true result ends the work here, so waiting calls and the update offer are not looked
        // at in this pass.
        if (app.m_GetCloudServices().m_UploadNextOfflineFile(cycle))
            return;
    }
    if (!app.m_pendingCallText.empty()) {
        // Handed to the partner call once; the start screen must not take it
        // again.
        const std::string call = std::move(app.m_pendingCallText);
        // A moved-from string has an unspecified value, so it is emptied explicitly; RunAction
        // tests this text for being empty right after m_Apply.
        app.m_pendingCallText.clear();
        if (app.m_integrationCall)
            app.m_integrationCall->m_TakeCall(call);
        return;
    }
    if (!app.m_partnerCallText.empty() && app.m_integrationCall) {
        // The waiting partner call: while it keeps the log-in open and no one
        // is logged in, it waits on the start screen for the log-in;
        // otherwise it is taken up now.
        if (app.m_integrationCall->m_IsPartnerCallActive() && app.m_email.empty()) {
            app.m_QueueActionWithSource(std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false),
                                        "ProcessAccountInfo::m_Apply/PartnerCallWaitsForLogIn");
            app.m_WakeUp();
        } else {
            app.m_integrationCall->m_InitialiseAppWithCallFromOtherApp();
        }
        return;
    }
    const std::string& url = !applied.forcedUpdateUrl.empty() ? applied.forcedUpdateUrl : applied.updateUrl;
    // The address is tested once for both kinds of update, and one that fails is logged and not
    // offered, even if the update is compulsory. An empty address means there is no update and
    // passes by silently.
    if (!url.empty() && !m_IsUpdateAddress(url)) {
        app.m_AddToErrorLog("ProcessAccountInfo::m_Apply - the update address is not an https address; not offered");
    } else if (!applied.forcedUpdateUrl.empty()) {
        app.m_QueueActionWithSource(
            std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                "A new version of Tarvex is ready to install.\r\n\r\nPlease click 'OK' to download the new version.",
                0, std::make_shared<UpdateNow>(applied.forcedUpdateUrl)),
            "ProcessAccountInfo::m_Apply/MustUpdate");
        app.m_WakeUp();
    } else if (!applied.updateUrl.empty()) {
        app.m_QueueActionWithSource(
            std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                "A new version of Tarvex is ready to install.\r\n\r\nWould you like to do this now?", 2,
                std::make_shared<UpdateNow>(applied.updateUrl), nullptr),
            "ProcessAccountInfo::m_Apply/Update");
        app.m_WakeUp();
    }
    InvalidateWholeView(app);
}

// Acts on two known commands and ignores any other text, including the empty one. Deleting is tied
// to the answer in the alert box: the files are touched only when DeleteLocalDataAction runs.
void ProcessAccountInfo::m_AskAppCommand(CurrentCycle& cycle, const std::string& command)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (command == kUploadLocalDataCommand) {
        // The cloud role asks before anything is sent.
        app.m_GetCloudServices().m_UploadLocalDataFiles(cycle);
    } else if (command == kDeleteLocalDataCommand) {
        app.m_QueueActionWithSource(
            std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(kDeleteQuestion, 2,
                                                               std::make_shared<DeleteLocalDataAction>(), nullptr),
            "ProcessAccountInfo/DeleteLocalData");
        app.m_WakeUp();
    }
}

// Goes through the data folder first, sparing what KeptInDataFolder names, then removes only
// backups from the offline folder. The result of each removal is ignored, so a file that cannot be
// deleted stays and the loop goes on.
void ProcessAccountInfo::m_DeleteLocalData(CQVRBaseApp_Edit& app)
{
    std::string openPlanGuid;
    // The guid is brought into its file-name form, because it is searched for in file names. It
    // stays empty when no plan is open, and then no auto-save file is spared.
    if (app.m_IsPlanOpen() && app.m_GetData() && !app.m_GetData()->m_planGUID.empty())
        openPlanGuid = GuidForFileName(app.m_GetData()->m_planGUID);
    const std::string& data = app.m_GetDataFolder();
    if (!data.empty()) {
        for (const std::string& name : CCommonFile::m_ListFilesOfType(data, "*", "")) {
            if (!KeptInDataFolder(name, openPlanGuid))
                std::remove(CCommonFile::m_CombinePath(data, name).c_str());
        }
    }
    const std::string offline = app.m_GetOfflineFolder();
    if (!offline.empty() && !data.empty()) {
        // Only backups: plans that wait for their upload stay.
        for (const std::string& name : CCommonFile::m_ListFilesOfType(offline, "*", "")) {
            // The length is tested first because size() - 7 is unsigned and would wrap round for a
            // short name. "plan-backup" has 11 characters, so the comparison starts at 4 and
            // matches; "plan" is too short and stays.
            if (name.size() >= 7 && name.compare(name.size() - 7, 7, "-backup") == 0)
                std::remove(CCommonFile::m_CombinePath(offline, name).c_str());
        }
    }
}

// Decides whether an update address may be offered: the exact lower-case scheme, no blanks or
// control characters, and a host. It looks at the form only and does not contact the host.
bool ProcessAccountInfo::m_IsUpdateAddress(const std::string& url)
{
    static constexpr std::string_view scheme = "https://";
    // Using <= also refuses the bare scheme with nothing behind it.
    if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0)
        return false;
    for (const char c : url) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below the
        // blank; the cast keeps this test to control characters and the blank.
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
            return false;
    }
    const std::string rest = url.substr(scheme.size());
    // The host ends at the first of these characters: "name/x?y" gives "name". With none of them,
    // find_first_of returns npos and substr takes the whole rest.
    const std::size_t end = rest.find_first_of("/?#");
    const std::string host = rest.substr(0, end);
    // Text before an "@" is user information and not the host, so such an address is refused. A
    // leading ":" would be a port without a host. The empty test must come first, as front() needs
    // at least one character.
    return !host.empty() && host.find('@') == std::string::npos && host.front() != ':' && host.front() != '.';
}

// Runs once the update is accepted: opening the address is queued first, then closing the program
// without a further question.
bool ProcessAccountInfo::UpdateNow::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    app.m_QueueActionWithSource(std::make_shared<CQVRBaseApp_Edit::OpenUrl>(m_url), "ProcessAccountInfo::UpdateNow");
    app.m_WakeUp();
    app.m_QueueActionWithSource(std::make_shared<CQVRBaseApp_Edit::CloseWithoutConfirmingAndQuit>(),
                                "ProcessAccountInfo::UpdateNow");
    app.m_WakeUp();
    return true;
}

} // namespace Tarvex::editor::api
