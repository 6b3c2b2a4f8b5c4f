#include "api/cloud/AutoSave.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/cloud/OfflineFiles.h"
#include "core/CCommonFile.h"
#include "core/Compression.h"
#include "core/DateTime.h"
#include "core/TextHelpers.h"
#include "editor/AppState.h"
#include "editor/CloudServices.h"
#include "editor/CurrentCycle.h"
#include "editor/PartnerServices.h"
#include "editor/UndoData.h"
#include "model/CQVRData.h"
#include "model/json/PlanJson.h"

namespace Tarvex::editor::cloud {

namespace {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kBackupLifeSeconds = 1209600; // 14 days
// The part of a bad file's bytes that goes with its report.
constexpr std::size_t kReportedBytes = 64 * 1024;

void SayOnErrorStream(const std::string& text)
{
    std::fputs(text.c_str(), stderr);
    std::fputc('\n', stderr);
}

// Renames within the folder, replacing the target; a failure keeps the file
// under its name and is told on the error stream.
bool RenameReplacing(const std::string& from, const std::string& to)
{
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    const int error = errno;
    SayOnErrorStream("Rename to backup failed with error " + std::to_string(error) + ": " + std::strerror(error)
                     + " (" + from + ")");
    return false;
}

std::vector<std::string> SplitDashes(const std::string& text) { return SplitString(text, "-"); }

std::string JoinDashes(const std::vector<std::string>& parts, std::size_t from, std::size_t to)
{
    std::string joined;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from)
            joined += '-';
        joined += parts[i];
    }
    return joined;
}

bool IsAsciiDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The file-name GUID that ends a name without its extension, or "".
std::string GuidAtEnd(const std::string& stem)
{
    const std::vector<std::string> parts = SplitDashes(stem);
    if (parts.size() < 6)
        return {};
    std::string guid = JoinDashes(parts, parts.size() - 5, parts.size());
    return IsFileNameGuid(guid) ? guid : std::string();
}

std::string Stamp(CQVRBaseApp_Edit& editor) { return FormatTimestamp(editor.m_GetTimeNow()); }

// Auto-save family files of the data folder with the extension, by name.
std::vector<std::string> FilesOfType(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> names = OfflineFiles::m_ListOfflineFiles(folder, "*." + extension);
    std::sort(names.begin(), names.end());
    return names;
}

std::string OpenPlanGuid(CQVRBaseApp_Edit& editor)
{
    const CQVRData* plan = editor.m_GetData();
    if (!plan || plan->m_documentOpen == 0 || plan->m_planGUID.empty())
        return {};
    return GuidForFileName(plan->m_planGUID);
}

// A kill between the whole-file writes of an auto-save family can leave the
// address of an earlier snapshot beside the plan. The plan's own address
// fields are its stamp: the address file is kept only when it holds what the
// writer writes for them, and is otherwise written again from the plan, so
// that a recovered plan is never paired with an older address. A plan text
// that cannot be read leaves the file as it is (the plan is not opened).
void MatchAddressFile(const std::string& folder, const std::string& name, const nlohmann::json& plan)
{
    if (!plan.is_object())
        return;
    const auto part = [&plan](const char* key) {
        const auto found = plan.find(key);
        return found != plan.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    const std::string expected
        = CUndoData::m_AddressFileText(CQVRData::m_JoinAddressText(part("address"), part("town"), part("postCode")));
    const std::string path
        = CUndoData::m_AddressPathFor(CCommonFile::m_CombinePath(folder, CCommonFile::m_GetFileName(name)));
    const CCommonFile::FileRead found = CCommonFile::m_ReadFile(path, expected.size());
    if (found.m_Read() && found.bytes == expected)
        return;
    SayOnErrorStream("The address beside the auto-save is not the plan's; written again from the plan (" + path
                     + ")");
    if (const std::string error
        = CCommonFile::m_AddToTextFile(path, expected, true, CCommonFile::NewFileMode::ownerOnly);
        !error.empty())
        SayOnErrorStream(error);
}

} // namespace

AutoSave::Data AutoSave::m_ReadAutoSaveBytes(const std::string& bytes)
{
    Data result;
    if (!bytes.empty() && bytes.front() == '{') {
        result.read = true;
        result.data = bytes;
        return result;
    }
    if (bytes.empty()) {
        result.problem = "the auto-save is empty";
        return result;
    }
    try {
        result.data = InflateString(bytes, Tarvex::plan_json::Limits::s_textBytes);
    } catch (const std::exception& error) {
        result.problem = std::string("the auto-save cannot be inflated: ") + error.what();
        return result;
    }
    if (result.data.empty()) {
        result.problem = "the auto-save holds no data";
        return result;
    }
    result.read = true;
    return result;
}

AutoSave::Data AutoSave::m_ReadAutoSaveData(const std::string& path)
{
    const CCommonFile::FileRead file = CCommonFile::m_ReadFile(path, Tarvex::plan_json::Limits::s_textBytes);
    if (!file.m_Read()) {
        Data result;
        result.problem = file.status == CCommonFile::FileRead::Status::tooLarge
            ? std::string("the auto-save is too large")
            : "the auto-save cannot be read (error " + std::to_string(file.error) + ")";
        return result;
    }
    return m_ReadAutoSaveBytes(file.bytes);
}

std::string AutoSave::m_GetQIRTFromFileName(const std::string& name)
{
    std::string text = name;
    if (text.size() > 3)
        if (const std::size_t cut = text.find(" -- "); cut != std::string::npos)
            text.erase(cut);
    text = CCommonFile::m_RemoveExtension(text);
    std::vector<std::string> parts = SplitDashes(text);
    if (parts.size() >= 9) {
        // The last five parts are the GUID, in its file-name form: any other
        // shape would move the ids read below.
        if (!IsFileNameGuid(JoinDashes(parts, parts.size() - 5, parts.size())))
            return {};
        parts.resize(parts.size() - 5);
    }
    if (parts.size() >= 6)
        parts.erase(parts.begin(), parts.end() - 5);
    if (parts.size() != 5)
        return {};
    if (!IsAsciiDigits(parts[1]) || !IsAsciiDigits(parts[2]) || !IsAsciiDigits(parts[3]))
        return {};
    std::string token = JoinDashes(parts, 0, 4);
    return token == "0-0-0-0" ? std::string() : token;
}

std::string AutoSave::m_GetGuidFromBackupName(const std::string& name)
{
    return GuidAtEnd(CCommonFile::m_RemoveExtension(name));
}

void AutoSave::m_DeleteOldFiles(CQVRBaseApp_Edit& editor, const std::string& extension)
{
    const std::string& folder = editor.m_GetDataFolder();
    const int64_t now = editor.m_GetTimeNow() / kTicksPerSecond;
    for (const std::string& name : FilesOfType(folder, extension)) {
        struct stat status { };
        const std::string path = CCommonFile::m_CombinePath(folder, name);
        if (stat(path.c_str(), &status) != 0)
            continue;
        if (now - int64_t(status.st_mtim.tv_sec) > kBackupLifeSeconds)
            std::remove(path.c_str());
    }
}

void AutoSave::m_DeletePlanBackups(CQVRBaseApp_Edit& editor)
{
    const std::string guid = OpenPlanGuid(editor);
    if (guid.empty())
        return;
    const std::string& folder = editor.m_GetDataFolder();
    for (const char* extension : {"autosave-backup", "address-backup"})
        for (const std::string& name : FilesOfType(folder, extension))
            if (const std::string found = m_GetGuidFromBackupName(name); !found.empty() && found == guid)
                std::remove(CCommonFile::m_CombinePath(folder, name).c_str());
}

void AutoSave::m_BackUpAutoSaveFile(CQVRBaseApp_Edit& editor, const std::string& stem, const std::string& stamp)
{
    const std::string& folder = editor.m_GetDataFolder();
    const std::string from = CCommonFile::m_CombinePath(folder, stem + ".autosave");
    if (CCommonFile::m_FileExists(from))
        RenameReplacing(from, CCommonFile::m_CombinePath(folder, stamp + "-" + stem + ".autosave-backup"));
}

void AutoSave::m_BackUpAddressFile(CQVRBaseApp_Edit& editor, const std::string& stem, const std::string& stamp)
{
    const std::string& folder = editor.m_GetDataFolder();
    const std::string from = CCommonFile::m_CombinePath(folder, stem + ".address");
    if (CCommonFile::m_FileExists(from))
        RenameReplacing(from, CCommonFile::m_CombinePath(folder, stamp + "-" + stem + ".address-backup"));
}

void AutoSave::m_CopyToAutoOpenedBackup(const std::string& folder, const std::string& name, const std::string& stamp)
{
    std::error_code error;
    std::filesystem::copy_file(CCommonFile::m_CombinePath(folder, name),
                               CCommonFile::m_CombinePath(folder, "autoopened-" + stamp + "-" + name + "-backup"),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        SayOnErrorStream("CopyFile failed with error " + std::to_string(error.value()) + ": " + error.message());
}

void AutoSave::m_BackUpOpenedAutoSave(const std::string& folder, const std::string& name, const std::string& stamp)
{
    // The family: every file named by the stem and one more extension. The
    // names are compared, never used as a pattern.
    const std::string stem = CCommonFile::m_RemoveExtension(CCommonFile::m_GetFileName(name)) + ".";
    for (const std::string& file : OfflineFiles::m_ListOfflineFiles(folder, "*"))
        if (StartsWith(file, stem) && file.find('.', stem.size()) == std::string::npos)
            m_CopyToAutoOpenedBackup(folder, file, stamp);
}

CQVRBaseApp_Edit::FoundAutoSave AutoSave::m_CheckAutoSaves(CQVRBaseApp_Edit& editor)
{
    const std::string& folder = editor.m_GetDataFolder();
    try {
        m_DeleteOldFiles(editor, "autosave-backup");
        m_DeleteOldFiles(editor, "address-backup");
        // While a partner app's call waits, only an auto-save kept for the
        // call's survey is offered; otherwise only one kept for no call.
        const std::string surveyId = editor.m_GetPartnerServices().m_GetPendingCallSurveyId(editor);
        const std::vector<std::string> autoSaves = FilesOfType(folder, "autosave");
        if (autoSaves.empty()) {
            CCommonFile::m_DeleteMatchingFiles(folder, "*.integration-info");
            CCommonFile::m_DeleteMatchingFiles(folder, "*.address");
            return {};
        }
        for (const std::string& name : autoSaves) {
            const std::string infoPath
                = CCommonFile::m_CombinePath(folder, CCommonFile::m_RemoveExtension(name) + ".integration-info");
            const bool hasInfo = CCommonFile::m_FileExists(infoPath);
            if (surveyId.empty()) {
                if (hasInfo)
                    continue;
            } else {
                if (!hasInfo)
                    continue;
                const CCommonFile::FileRead info = CCommonFile::m_ReadFile(infoPath, CCommonFile::s_textFileBytes);
                const nlohmann::json parsed = nlohmann::json::parse(info.bytes, nullptr, false);
                if (!parsed.is_object() || !parsed.contains("integrationDetails")
                    || !parsed["integrationDetails"].is_object()
                    || parsed["integrationDetails"].value("theirRef", nlohmann::json()) != nlohmann::json(surveyId))
                    continue;
            }
            // Each file on its own: one that cannot be read is moved aside
            // and reported, and the check goes on.
            const CCommonFile::FileRead file
                = CCommonFile::m_ReadFile(CCommonFile::m_CombinePath(folder, name), Tarvex::plan_json::Limits::s_textBytes);
            const Data data = file.m_Read()
                ? m_ReadAutoSaveBytes(file.bytes)
                : Data{false, std::string(), "the auto-save cannot be read (error " + std::to_string(file.error) + ")"};
            if (!data.read) {
                m_FailedAutoSave(editor, name, "AutoSave::m_CheckAutoSaves - " + data.problem,
                                 file.bytes.substr(0, kReportedBytes), false);
                continue;
            }
            return {name, data.data};
        }
    } catch (const std::exception& error) {
        editor.m_AddToLog("AutoSave::m_CheckAutoSaves - " + std::string(error.what()) + "\r\n");
    }
    return {};
}

void AutoSave::m_OpenAutoSave(CQVRBaseApp_Edit& editor, const std::string& name, const std::string& data)
{
    editor.m_AddToLog("AutoSave::m_OpenAutoSave\r\n");
    const std::string token = m_GetQIRTFromFileName(name);
    if (data.empty()) {
        editor.m_AddToLog("  (no autosave data)\r\n");
        editor.m_AddToLog("  /AutoSave::m_OpenAutoSave\r\n");
        return;
    }
    editor.m_AddToLog("  got autosave data\r\n  autosaved qirt: '" + token + "'\r\n");
    // Data handed over as the file's bytes is read as the check reads it.
    std::string text = data;
    if (text.front() != '{')
        if (const Data inflated = m_ReadAutoSaveBytes(data); inflated.read)
            text = inflated.data;
    nlohmann::json planJson;
    std::string parseProblem;
    if (text.front() == '{') {
        try {
            planJson = Tarvex::plan_json::ParsePlanText(text);
        } catch (const std::exception& error) {
            parseProblem = error.what();
        }
        MatchAddressFile(editor.m_GetDataFolder(), name, planJson);
    }
    // The family is copied before the plan opens: whatever the opening does
    // to the files, the crashed plan stays.
    m_BackUpOpenedAutoSave(editor.m_GetDataFolder(), name, Stamp(editor));

    const int32_t planId = token.empty() ? 0 : GetIdsFromQIRT(token).planId;
    editor.m_state->m_currentPlanId = planId;
    editor.m_AddToLog("AutoSave::m_OpenAutoSave - app.m_state->m_currentPlanId set to " + std::to_string(planId)
                      + "\r\n");

    if (text.front() == '{') {
        std::string problem = parseProblem;
        try {
            if (problem.empty() && !editor.m_LoadDataFromJson(*editor.m_GetData(), planJson))
                problem = editor.m_openRefusal.empty() ? std::string("the plan was refused") : editor.m_openRefusal;
        } catch (const std::exception& error) {
            problem = error.what();
        }
        if (!problem.empty()) {
            m_FailedAutoSave(editor, name, "AutoSave::m_OpenAutoSave/m_app.m_LoadDataFromJson - " + problem, data);
            return;
        }
    } else if (!editor.m_BeginLoadFromXml("auto", text)) {
        m_FailedAutoSave(editor, name,
                         "AutoSave::m_OpenAutoSave/!CQVRBaseApp_Edit::m_BeginLoadFromXml() - " + editor.m_openRefusal,
                         data.substr(0, kReportedBytes));
        return;
    }
    // The recovered plan starts its undo store as recovered, as a plan
    // opened from a file or a text does: without that step the first edit
    // after the recovery could not be taken back.
    if (!editor.m_undo || editor.m_undo->m_Count() == 0)
        editor.m_AfterInitialLoad();
    editor.m_OnSetExtent();
    editor.m_PrepareCycle();
    // The reopened plan is unsaved: marked changed (without an undo label),
    // so it is saved, and its family stays until it is.
    CQVRData& plan = *editor.m_GetData();
    plan.m_untouched = 0;
    editor.m_ClearImagePreviews();
    plan.m_saved = false;
    if (plan.m_firstChangeTick == 0)
        plan.m_firstChangeTick = static_cast<int64_t>(editor.m_GetTickCount());
    // Offline without the user's choice: the account is asked for again, so
    // the recovered plan can be saved to the service once it is reached.
    const api::ApiClient* client = api::FindApiClient(editor);
    if (editor.m_workOffline && !(client && client->m_offlineByChoice)) {
        editor.m_QueueActionWithSource(std::make_shared<CQVRBaseApp_Edit::GetAccountInfoAction>(),
                                       "AutoSave::m_OpenAutoSave");
        editor.m_WakeUp();
    }
    InvalidateWholeView(editor);
    editor.m_AddToLog("  /AutoSave::m_OpenAutoSave\r\n");
}

void AutoSave::m_FailedAutoSave(CQVRBaseApp_Edit& editor, const std::string& name, const std::string& explanation,
                                const std::string& data, bool showStartScreen)
{
    const std::string file = CCommonFile::m_GetFileName(name);
    const std::string path = CCommonFile::m_CombinePath(editor.m_GetDataFolder(), file);
    if (!file.empty() && CCommonFile::m_FileExists(path))
        RenameReplacing(path, CCommonFile::m_CombinePath(editor.m_GetDataFolder(),
                                                         CCommonFile::m_RemoveExtension(file) + ".autosave-backup"));
    const nlohmann::json details = {{"fileData", data}};
    editor.m_ReportIssueToTechnicalSupport("AutoSave", "AutoSave::m_FailedAutoSave", "", explanation,
                                           details.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                                           "We encountered an issue opening your autosave.");
    const CQVRData* plan = editor.m_GetData();
    if (showStartScreen && (!plan || plan->m_documentOpen == 0))
        editor.m_QueueActionWithSource(std::make_shared<CQVRBaseApp_Edit::GetAccountInfoAction>(
                                           std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false)),
                                       "AutoSave::m_FailedAutoSave");
}

void AutoSave::m_ClearAutoSaves(CQVRBaseApp_Edit& editor)
{
    const std::string guid = OpenPlanGuid(editor);
    if (guid.empty())
        return;
    const std::string& folder = editor.m_GetDataFolder();
    std::vector<std::string> family;
    for (const std::string& name : FilesOfType(folder, "autosave"))
        if (GuidAtEnd(CCommonFile::m_RemoveExtension(name)) == guid)
            family.push_back(name);
    if (family.empty())
        return;
    m_DeletePlanBackups(editor);
    const std::string stamp = Stamp(editor);
    for (const std::string& name : family) {
        const std::string stem = CCommonFile::m_RemoveExtension(name);
        m_BackUpAutoSaveFile(editor, stem, stamp);
        std::remove(CCommonFile::m_CombinePath(folder, stem + ".integration-info").c_str());
        m_BackUpAddressFile(editor, stem, stamp);
    }
}

} // namespace Tarvex::editor::cloud
