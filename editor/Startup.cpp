// Start-up and recovery: what the user sees first, the recovery question
// after an unexpected close, the command-line plan, the start screen, and
// the hooks that the plan readers call after a load.

#include <exception>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/CCommonFile.h"
#include "core/SettingsSource.h"
#include "core/TextHelpers.h"
#include "editor/RoomToolServices.h"
#include "editor/ServerServices.h"
#include "editor/AppState.h"
#include "editor/CloudServices.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/DialogServices.h"
#include "editor/IntegrationCall.h"
#include "editor/PartnerServices.h"
#include "editor/UndoData.h"
#include "model/CQVRData.h"
#include "model/json/PlanJson.h"
#include "persistence/CTagBuffer.h"
#include "strings/CreateStringsForLanguage.h"
#include "strings/StringsSettings.h"

using Tarvex::editor::CurrentCycle;

namespace {

void QueueStartScreen(CQVRBaseApp_Edit& app, const std::string& source)
{
    app.m_QueueActionWithSource(std::make_shared<CQVRBaseApp_Edit::GetAccountInfoAction>(
                                    std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false)),
                                source);
}

} // namespace

// ---- the initialisation ------------------------------------------------------------

void CQVRBaseApp_Edit::m_InitialiseApp(CurrentCycle& cycle)
{
    try {
        Tarvex::editor::CreateStringsForLanguage(m_language, m_strings, m_GetConfiguration());
        if (!m_initialised)
            m_Initialise();
        if (!m_GetDataFolder().empty()) {
            const std::string previews = m_GetImagePreviewsFolder();
            CCommonFile::m_CreateFolder(previews, CCommonFile::NewFileMode::ownerOnly);
            CCommonFile::m_DeleteFilesInFolder(previews);
            if (const std::string offline = m_GetOfflineFolder(); !offline.empty())
                CCommonFile::m_CreateFolder(offline, CCommonFile::NewFileMode::ownerOnly);
        }
        m_ApplyBaseSettings();
        if (m_OfferAutoRecover())
            return;
        if (!m_pendingFilePath.empty()) {
            // A file that opens in neither form is said, with the reader's
            // reason, and the start screen follows: the user is never left
            // with an empty editor.
            if (!m_OpenStartupFile()) {
                m_ShowProblemMessage(m_openRefusal.empty() ? std::string("Couldn't open that file")
                                                           : "Couldn't open that file\r\n\r\n" + m_openRefusal);
                QueueStartScreen(*this, "CQVRBaseApp_Edit::m_InitialiseApp-OpenStartupFile");
            }
            return;
        }
        if (!m_partnerCallText.empty()) {
            if (!m_GetDataFolder().empty() && m_integrationCall)
                m_integrationCall->m_OnInitialiseApp(cycle);
            return;
        }
        QueueStartScreen(*this, "CQVRBaseApp_Edit::m_InitialiseApp");
    } catch (const std::exception& error) {
        m_ReportIssueToTechnicalSupport("CQVRBaseApp_Edit", "m_InitialiseApp", "", error.what(), "null", "");
        QueueStartScreen(*this, "CQVRBaseApp_Edit::m_InitialiseApp-Exception");
    }
}

bool CQVRBaseApp_Edit::m_OfferAutoRecover()
{
    if (m_GetDataFolder().empty() || m_autoRecoverState == 2)
        return false;
    const FoundAutoSave found = m_CheckAutoSaves();
    if (found.m_name.empty())
        return false;
    if (m_autoRecoverState == 0) {
        // Asked once per run: the state never returns to 0.
        m_autoRecoverState = 2;
        m_QueueActionWithSource(
            std::make_shared<CreateAlertBox>("Tarvex closed unexpectedly. Would you like to recover your last plan?", 2,
                                             std::make_shared<AutoRecoverUserAnswer>(1),
                                             std::make_shared<AutoRecoverUserAnswer>(2)),
            "CQVRBaseApp_Edit::m_OfferAutoRecover");
        return true;
    }
    try {
        m_OpenAutoSave(found.m_name, found.m_data);
        if (!m_partnerCallText.empty())
            m_GetPartnerServices().m_OnPlanRecoveredDuringCall(*this);
    } catch (const std::exception& error) {
        m_FailedAutoSave(found.m_name, "CQVRBaseApp_Edit::m_InitialiseApp - " + std::string(error.what()),
                         found.m_data);
    }
    return true;
}

bool CQVRBaseApp_Edit::m_OpenStartupFile()
{
    const std::string path = std::move(m_pendingFilePath);
    m_pendingFilePath.clear();
    m_openRefusal.clear();
    if (m_OpenPlanFile(path))
        return true;
    // The reason given is that of the reader the text's form calls for: the
    // second reader's when it read the text, else the plan file's.
    const std::string fileRefusal = std::exchange(m_openRefusal, std::string());
    const std::string text = CCommonFile::m_ReadTextFile(path, Tarvex::plan_json::Limits::s_textBytes);
    if (!text.empty() && m_OpenFromString(text))
        return true;
    if (m_openRefusal.empty())
        m_openRefusal = fileRefusal;
    return false;
}

std::string CQVRBaseApp_Edit::m_GetImagePreviewsFolder() const
{
    return CCommonFile::m_CombinePath(m_GetDataFolder(), "ImagePreviews");
}

void CQVRBaseApp_Edit::m_ResetForStartScreen()
{
    if (m_HasWindow() && m_initialised) {
        m_CloseDocument();
        m_Initialise();
    }
    m_integrationCall = m_MakeIntegrationCall();
    m_partnerCallText.clear();
}

void CQVRBaseApp_Edit::m_ReturnToStartScreen()
{
    m_ResetForStartScreen();
    m_noConnection = true;
    if (!m_GetData())
        m_Initialise();
    QueueStartScreen(*this, "CQVRBaseApp_Edit::m_ReturnToStartScreen");
}

std::unique_ptr<Tarvex::editor::IntegrationCall> CQVRBaseApp_Edit::m_MakeIntegrationCall()
{
    return m_GetPartnerServices().m_MakeIntegrationCall(*this);
}

void CQVRBaseApp_Edit::m_RefreshAccountInfo(std::shared_ptr<CAction> followUp)
{
    m_GetServerServices().m_RefreshAccountInfo(*this, std::move(followUp));
}

// ---- auto-saves and saved-plan texts --------------------------------------------------------

std::string CQVRBaseApp_Edit::m_GetAutoSaveFilePath(int32_t planId, int32_t accountId, int32_t thirdId)
{
    std::string stem = planId < 1
        ? std::string("autosave-0-0-0")
        : "autosave-" + std::to_string(thirdId) + "-" + std::to_string(accountId) + "-" + std::to_string(planId);
    stem += "-1-";
    // The GUID comes from the plan file: in its file-name form it has the
    // same five parts whatever the file holds, so the ids before it are read
    // back from where they were written, and it never leads the name out of
    // the data folder.
    stem += Tarvex::editor::GuidForFileName(m_data->m_planGUID);
    return CCommonFile::m_CombinePath(m_GetDataFolder(), CCommonFile::m_MakeSafeFileName(stem) + ".autosave");
}

namespace {

// The text without leading and trailing blanks, tabs and line breaks, in
// place.
std::string_view TrimmedView(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The text's plan in the first form that reads it; true when a plan was
// opened.
bool ReadPlanText(CQVRBaseApp_Edit& app, const std::string& text)
{
    // The forms are tried in a fixed order: a saved-plan container, plan
    // JSON, packed plan JSON, a packed archive plan. Each reader loads into a
    // document of its own, so the open plan stays open when none of them
    // reads the text.
    // The text is looked at in place: a plan text can be megabytes long.
    std::string_view plan = TrimmedView(text);
    // A saved-plan container: the plan inside it, in any of the forms below
    // (older containers hold a packed archive plan). A text shorter than the
    // element's opening tag cannot hold one.
    static constexpr std::string_view s_containerTag = "<qvrfile>";
    if (plan.size() >= s_containerTag.size() && plan.find(s_containerTag) != std::string_view::npos)
        plan = TrimmedView(GetTagValueView(plan, "qvrfile"));
    if (plan.empty()) {
        app.m_openRefusal = "The text holds no plan.";
        return false;
    }
    std::string jsonRefusal;
    if (plan.front() == '{') {
        // Read a room at a time: the whole text's tree would take several
        // times the text.
        bool notJson = false;
        if (app.m_LoadDataFromText(*app.m_data, plan, &notJson))
            return true;
        // Too large, too deeply nested or not a plan: refused as it stands.
        if (!notJson)
            return false;
        // Not JSON after all: it may still be one of the packed forms.
        jsonRefusal = app.m_openRefusal;
        app.m_openRefusal.clear();
    }
    const std::string packed(plan);
    // Packed JSON, else a packed archive plan.
    // (A packed "null" holds no plan: it is left to the archive reader's
    // refusal, as an empty unpacking is.)
    if (const std::string unpacked = CQVRData::getTextFromBase64(packed);
        !unpacked.empty() && TrimmedView(unpacked) != "null") {
        bool notJson = false;
        if (app.m_LoadDataFromText(*app.m_data, unpacked, &notJson))
            return true;
        if (!notJson)
            return false;
        app.m_openRefusal.clear();
    }
    if (app.m_BeginLoadFromXml("file", packed))
        return true;
    // The reason of the form the text looked most like.
    if (!jsonRefusal.empty())
        app.m_openRefusal = jsonRefusal;
    return false;
}

} // namespace

bool CQVRBaseApp_Edit::m_OpenFromString(const std::string& text)
{
    if (!ReadPlanText(*this, text))
        return false;
    // The undo store of the plan just read starts with the plan as loaded,
    // as it does for a plan file: without that step the first edit after
    // the open could not be taken back. An archive plan that named its path
    // has saved that step already.
    if (!m_undo || m_undo->m_Count() == 0)
        m_AfterInitialLoad();
    return true;
}

// ---- the readers' hooks ---------------------------------------------------------------------------

void CQVRBaseApp_Edit::m_OnStartup(CQVRData& /*plan*/) { m_SetChanged("Startup"); }

void CQVRBaseApp_Edit::m_CheckPlanGUID()
{
    if (m_data && m_data->m_planGUID.empty())
        m_data->setPlanGUID(m_NewGuidText(), "CQVRBaseApp_Edit::m_CheckPlanGUID");
}

void CQVRBaseApp_Edit::m_AfterInitialLoad()
{
    const int32_t loading = m_data->m_loading;
    m_data->m_loading = 0;
    Tarvex::editor::Undo::m_SaveUndo(m_undo, *this, "Initial load");
    m_data->m_loading = loading;
}

void CQVRBaseApp_Edit::m_ShowLoadProblem()
{
    const std::string telephone = Tarvex::editor::ReadStringsSettings(m_GetConfiguration()).m_supportTelephone;
    const std::string email = Trim(m_GetConfiguration().m_GetValue("SupportEmail").value_or(std::string()));
    std::string text = "Tarvex encountered a problem while loading.";
    // The sentence naming the support contacts is left out when the
    // installation has none.
    if (!telephone.empty() || !email.empty()) {
        text += "\r\n\r\nIf you get this message again next time you load this\r\nproperty, please ";
        if (!telephone.empty())
            text += "call us on " + telephone + (email.empty() ? std::string() : ", \r\nor ");
        if (!email.empty())
            text += "email " + email;
        text += " for assistance.";
    }
    m_ShowProblemMessage(text);
}

void CQVRBaseApp_Edit::m_StartNewPlanUsing(int32_t method)
{
    switch (method) {
    case 0:
        m_GetRoomToolServices().m_StartQuickDraw(*this);
        break;
    case 1:
        m_GetRoomToolServices().m_StartRoomCreatorFromScratch(*this);
        break;
    case 2:
        m_GetRoomToolServices().m_StartLidarAfterMessage(*this);
        break;
    default:
        break;
    }
}

// ---- the actions -----------------------------------------------------------------------------------

bool CQVRBaseApp_Edit::AutoRecoverUserAnswer::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    app.m_autoRecoverState = m_answer;
    if (m_answer == 1) {
        // The auto-save is looked for again. When it is gone by now, or the
        // folder cannot be read, the start goes on as after No (the
        // initialisation reports a failure that recurs there), so the user
        // is never left with an empty editor.
        try {
            if (app.m_OfferAutoRecover())
                return true;
        } catch (const std::exception& error) {
            app.m_AddToErrorLog("CQVRBaseApp_Edit::AutoRecoverUserAnswer - " + std::string(error.what()));
        }
    }
    app.m_InitialiseApp(cycle);
    return true;
}

bool CQVRBaseApp_Edit::CloseWithoutConfirmingAndQuit::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    app.m_stopCycle = true;
    app.m_ResetForStartScreen();
    cycle.m_RequestQuit();
    return true;
}

void CQVRBaseApp_Edit::m_ClosePlanForGood()
{
    if (m_IsAutoSaveEnabled())
        m_ClearAutoSaves();
    m_ClosePlan();
    if (m_integrationCall)
        m_integrationCall->m_DropActiveDetails();
}

void CQVRBaseApp_Edit::m_CloseAndShowStartScreen()
{
    m_ClosePlanForGood();
    m_QueueActionWithSource(std::make_shared<GetAccountInfoAndShowStartScreen>(),
                            "CQVRBaseApp_Edit::m_CloseAndShowStartScreen");
    m_WakeUp();
}

bool CQVRBaseApp_Edit::CloseAndQuit::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    app.m_ClosePlanForGood();
    app.m_ResetForStartScreen();
    cycle.m_RequestQuit();
    return true;
}

bool CQVRBaseApp_Edit::GetAccountInfoAction::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    app.m_noOfflineFilesLeft = false;
    if (app.m_workOffline) {
        if (m_followUp)
            app.m_QueueActionWithSource(m_followUp, "CQVRBaseApp_Edit::GetAccountInfoAction-Offline");
        return true;
    }
    app.m_RefreshAccountInfo(m_followUp);
    return true;
}

void CQVRBaseApp_Edit::m_QueueLogIn() { m_GetServerServices().m_QueueLogIn(*this); }

void CQVRBaseApp_Edit::m_ShowStartScreenDialog() { m_GetDialogServices().m_ShowStartScreen(*this); }

bool CQVRBaseApp_Edit::ShowStartScreen::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (app.m_GetData() && app.m_GetData()->m_documentOpen != 0)
        app.m_CloseDocument();
    app.m_ShowStartScreenDialog();
    app.m_ClearClickList();
    Tarvex::editor::InvalidateWholeView(app);
    app.m_SetPlanLayerChanged();
    if (!app.m_pendingCallText.empty()) {
        // Handed over once: the start screen that follows must not take it again.
        const std::string call = std::move(app.m_pendingCallText);
        app.m_pendingCallText.clear();
        if (app.m_integrationCall)
            app.m_integrationCall->m_TakeCall(call);
        app.m_InitialiseApp(cycle);
    }
    if (m_logIn)
        app.m_QueueLogIn();
    if (app.m_state->m_refreshAccountOnStart) {
        app.m_state->m_refreshAccountOnStart = false;
        app.m_QueueActionWithSource(std::make_shared<GetAccountInfoAction>(), "CQVRBaseApp_Edit::ShowStartScreen");
    }
    return true;
}

bool CQVRBaseApp_Edit::GetAccountInfoAndShowStartScreen::RunAction(CurrentCycle& cycle)
{
    QueueStartScreen(cycle.m_GetApp(), "CQVRBaseApp_Edit::GetAccountInfoAndShowStartScreen");
    return true;
}
