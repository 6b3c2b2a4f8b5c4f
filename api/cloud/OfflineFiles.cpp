/*
 * Stores plans as files in the offline folder, reads them back and picks the one to upload next. A
 * save writes the plan as a JSON object under a new name and then renames the plan's earlier files
 * to backup names, which the upload choice leaves out. Reading takes the details from the JSON
 * keys, or from the file name for the older kinds, whose whole text is the plan. The searches and
 * the upload choice rest on that reading, so the keys written and the keys read must stay in step.
 */
#include "api/cloud/OfflineFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <tuple>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "core/CCommonFile.h"
#include "core/DateTime.h"
#include "core/TextHelpers.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/IntegrationCall.h"
#include "model/CQVRData.h"

namespace Tarvex::editor::cloud {

namespace {

constexpr std::string_view kJsonExtension = ".offline-json";

// Unsigned values are checked on their own, because a huge one read as int64_t would wrap:
// 18446744073709551615 would turn into -1 and pass the range check. Floating-point numbers, even
// 5.0, are refused, and out stays unchanged on false.
bool ReadInt32(const nlohmann::json& value, int32_t& out)
{
    if (!value.is_number_integer())
        return false;
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(INT32_MAX))
            return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    const int64_t v = value.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

// Reads the keys of an offline JSON object in their order; false at the
// first that is missing or of another type.
bool ReadJsonKeys(const nlohmann::json& object, OfflineFileInfo& info)
{
    if (!object.is_object())
        return false;
    const auto text = [&](const char* key, std::string& out) {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_string())
            return false;
        out = it->get<std::string>();
        return true;
    };
    const auto number = [&](const char* key, int32_t& out) {
        const auto it = object.find(key);
        return it != object.end() && ReadInt32(*it, out);
    };
    // These keys are required. Reading stops at the first that fails but keeps the fields before
    // it, so an object without "xml" still gives its address, plan id, GUID and account id.
    if (!text("address", info.address) || !number("planId", info.planId) || !text("planGuid", info.planGuid)
        || !number("accountId", info.accountId) || !text("xml", info.planText) || !number("saveType", info.saveType))
        return false;
    // A stored token wins. Otherwise one is made from the account and plan ids, except for account
    // 0, which m_SaveOffline writes when nobody is logged in.
    if (object.contains("qirt")) {
        if (!text("qirt", info.accessToken))
            return false;
    } else if (info.accountId != 0) {
        info.accessToken = CreateQIRT(info.accountId, info.planId, 2);
    }
    // The whole object may be absent, but once present it needs a whole-number type, a survey id
    // and an app name; only "finished" may be left out. An unknown app name is no error and gives
    // calling-app type 0.
    if (const auto it = object.find("integration"); it != object.end()) {
        const nlohmann::json& integration = *it;
        if (!integration.is_object())
            return false;
        const auto type = integration.find("type");
        if (type == integration.end() || !ReadInt32(*type, info.callingScheme))
            return false;
        const auto survey = integration.find("surveyId");
        if (survey == integration.end() || !survey->is_string())
            return false;
        info.surveyId = survey->get<std::string>();
        const auto app = integration.find("appName");
        if (app == integration.end() || !app->is_string())
            return false;
        info.callingAppType = GetCallingAppTypeForName(app->get<std::string>());
        if (const auto finished = integration.find("finished"); finished != integration.end()) {
            if (!finished->is_boolean())
                return false;
            info.finished = finished->get<bool>();
        }
    }
    if (const auto it = object.find("failures"); it != object.end()) {
        if (!it->is_array())
            return false;
        // Only the last failure counts, as it sets the waiting time in m_ChooseNextOfflineFile.
        // Its ticks are cut to 32 bits to compare with the tick count there: 4294967301 becomes 5.
        if (!it->empty() && it->back().is_object()) {
            const auto ticks = it->back().find("ticks");
            if (ticks != it->back().end()) {
                if (!ticks->is_number_integer())
                    return false;
                info.lastFailureTicks = ticks->is_number_unsigned()
                    ? static_cast<uint32_t>(ticks->get<uint64_t>())
                    : static_cast<uint32_t>(static_cast<uint64_t>(ticks->get<int64_t>()));
            }
        }
    }
    return true;
}

// Takes an older name apart: the extension names the app, the text before " -- " is the survey id,
// the text after the last "$" is a GUID or a token, and what is left is the address. For example,
// "R1 -- v2024-finished-12 High St $-abc.dulmo" gives type 1, survey id "R1", GUID "abc",
// finished, and the address "12 High St". The order matters: the finished prefix is looked for at
// the start of the stem, so the survey id has to be gone by then.
void ReadOlderName(const std::string& name, OfflineFileInfo& info)
{
    std::string appName;
    std::string stem;
    // The dotted app name holds a dot of its own, so the extension alone would be just "kestrix",
    // and two removals are needed to reach the stem.
    if (EndsWith(name, "zenthorp-kestrix") || EndsWith(name, "zenthorp.kestrix")) {
        appName = "zenthorp.kestrix";
        stem = CCommonFile::m_RemoveExtension(CCommonFile::m_RemoveExtension(name));
    } else {
        appName = CCommonFile::m_GetExtension(name);
        // Dashes stand for the dots of the app name: "com-faxel-app" becomes "com.faxel.app", the
        // form GetCallingAppTypeForName knows.
        std::replace(appName.begin(), appName.end(), '-', '.');
        stem = CCommonFile::m_RemoveExtension(name);
    }
    info.callingAppType = GetCallingAppTypeForName(appName);
    if (stem.size() >= 4 && stem.find(" -- ") != std::string::npos) {
        auto [survey, rest] = SplitAtFirst(stem, " -- ");
        if (!rest.empty()) {
            info.surveyId = std::move(survey);
            stem = std::move(rest);
        }
    }
    if (const std::size_t dollar = stem.rfind('$'); dollar != std::string::npos) {
        const std::string tail = Trim(std::string_view(stem).substr(dollar + 1));
        // A leading dash marks a plan GUID; any other tail is taken as an access token, which
        // yields the account and plan ids.
        if (!tail.empty() && tail.front() == '-') {
            info.planGuid = tail.substr(1);
        } else {
            info.accessToken = tail;
            const QIRTIds ids = CheckQIRT(tail);
            info.accountId = ids.accountId;
            info.planId = ids.planId;
        }
        stem = Trim(std::string_view(stem).substr(0, dollar));
    }
    for (const std::string_view prefix : {std::string_view("v2024-finished-"), std::string_view("integration2025-finished-")})
        if (StartsWith(stem, prefix)) {
            stem.erase(0, prefix.size());
            info.finished = true;
            break;
        }
    info.address = stem;
}

bool IsOfflineJson(std::string_view name) { return CCommonFile::m_GetExtension(name) == "offline-json"; }

// What the editor holds of a partner app's call: whether one is active, the
// app's name, its survey reference (from the details kept beside the
// auto-save) and its calling scheme. A file stored with a scheme waits in
// the upload chain until a call of its survey is active again.
struct CallDetails {
    bool active = false;
    std::string appName;
    std::string surveyId;
    int32_t scheme = 0;
};

// A call whose details cannot be parsed still counts as active, with an empty survey id;
// m_ChooseNextOfflineFile then holds back every offline JSON file.
CallDetails ActiveCall(CQVRBaseApp_Edit& editor)
{
    CallDetails details;
    if (!editor.m_integrationCall || !editor.m_integrationCall->m_HasActiveDetails())
        return details;
    details.active = true;
    details.appName = editor.m_integrationCall->m_GetCallingAppName();
    details.scheme = editor.m_integrationCall->m_GetCallingScheme();
    const nlohmann::json info = nlohmann::json::parse(editor.m_integrationCall->m_GetIntegrationInfoJson(), nullptr, false);
    if (info.is_object()) {
        const auto& inner = info.contains("integrationDetails") ? info["integrationDetails"] : info;
        if (inner.is_object())
            if (const auto ref = inner.find("theirRef"); ref != inner.end() && ref->is_string())
                details.surveyId = ref->get<std::string>();
    }
    return details;
}

void TellOnErrorStream(const std::string& text)
{
    std::fputs(text.c_str(), stderr);
    std::fputc('\n', stderr);
}

std::vector<std::string> FindAll(const std::string& folder, std::string_view wildcard,
                                 const std::function<bool(const std::string&)>& match)
{
    std::vector<std::string> found;
    for (const std::string& name : OfflineFiles::m_ListOfflineFiles(folder, wildcard))
        if (match(name))
            found.push_back(name);
    return found;
}

std::vector<std::string> FilesForGuid(const std::string& folder, const std::string& guid)
{
    // An empty GUID would match each file that has none.
    if (guid.empty())
        return {};
    return FindAll(folder, "*.offline-json", [&](const std::string& name) {
        return OfflineFileInfo(folder, name).planGuid == guid;
    });
}

// Ids below 1 match nothing, so plans without an id are not lumped together. Older files are
// matched by name, "*-42.qvrxml" for plan 42, and come first in the result; JSON files have to be
// opened and read.
std::vector<std::string> FilesForPlanId(const std::string& folder, int32_t planId)
{
    if (planId < 1)
        return {};
    std::vector<std::string> found = FindAll(folder, "*-" + std::to_string(planId) + ".qvrxml", [](const std::string&) { return true; });
    for (std::string& name : FindAll(folder, "*.offline-json", [&](const std::string& candidate) {
             return OfflineFileInfo(folder, candidate).planId == planId;
         }))
        found.push_back(std::move(name));
    return found;
}

std::vector<std::string> FilesForSurveyId(const std::string& folder, const std::string& surveyId)
{
    if (surveyId.empty())
        return {};
    // Backups are left out, or a file already replaced would be found and renamed again. The
    // ending covers both forms m_BackupName gives.
    return FindAll(folder, "*.*", [&](const std::string& name) {
        return !EndsWith(name, "-backup") && OfflineFileInfo(folder, name).surveyId == surveyId;
    });
}

std::string FirstOf(const std::vector<std::string>& names) { return names.empty() ? std::string() : names.front(); }

} // namespace

// Several names share a type, and the prefix matches let longer names through:
// "com.faxel.app.beta" gives 4. "dulmo", the own caller and "uk.brennicksoft.halvoreon" must match
// exactly.
int32_t GetCallingAppTypeForName(std::string_view name)
{
    if (name == "dulmo" || StartsWith(name, "pantevoir.trellisview"))
        return 1;
    if (StartsWith(name, "zenthorp.kestrix"))
        return 3;
    if (StartsWith(name, "com.faxel.app"))
        return 4;
    if (StartsWith(name, "energy.varnolt.fieldservices") || StartsWith(name, "mobile.sundak.field"))
        return 5;
    if (name == kOwnCallerApp)
        return 6;
    if (name == "uk.brennicksoft.halvoreon")
        return 7;
    return 0;
}

OfflineFileInfo::OfflineFileInfo(const std::string& folder, const std::string& name)
{
    const std::string text = CCommonFile::m_ReadTextFile(CCommonFile::m_CombinePath(folder, name));
    *this = m_FromText(name, text);
}

OfflineFileInfo OfflineFileInfo::m_FromText(const std::string& name, const std::string& text)
{
    OfflineFileInfo info;
    if (IsOfflineJson(name)) {
        const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
        info.valid = !object.is_discarded() && ReadJsonKeys(object, info);
        return info;
    }
    ReadOlderName(name, info);
    info.planText = text;
    return info;
}

std::vector<std::string> OfflineFiles::m_ListOfflineFiles(const std::string& folder, std::string_view wildcard)
{
    std::vector<std::string> names;
    for (std::string& name : CCommonFile::m_ListFolder(folder, wildcard)) {
        // Temporaries of a write in progress (and other hidden names) are
        // never plans of their own.
        if (name.empty() || name.front() == '.')
            continue;
        // Folders and special files are left out; stat follows links, so a link to a regular file
        // counts as one.
        struct stat info { };
        if (stat(CCommonFile::m_CombinePath(folder, name).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        names.push_back(std::move(name));
    }
    return names;
}

// An empty or "(Untitled)" address leaves nothing between the " - " and the extension. Two saves
// with the same stamp and address ask for the same name, which m_WriteOfflineJson sorts out.
std::string OfflineFiles::m_OfflineJsonName(const std::string& address, int64_t now)
{
    std::string stamp = FormatTimestamp(now);
    const std::string trimmed = TrimLineBreaks(address);
    std::string addressName;
    if (!trimmed.empty() && trimmed != "(Untitled)")
        addressName = CCommonFile::m_MakeSafeFileName(trimmed);
    return stamp + " - " + addressName + std::string(kJsonExtension);
}

std::string OfflineFiles::m_WriteOfflineJson(const std::string& folder, const nlohmann::json& object, int64_t now,
                                             std::string* writtenName)
{
    CCommonFile::m_CreateFolder(folder, CCommonFile::NewFileMode::ownerOnly);
    const auto address = object.find("address");
    const std::string name
        = m_OfflineJsonName(address != object.end() && address->is_string() ? address->get<std::string>() : "", now);
    const std::string stem = name.substr(0, name.size() - kJsonExtension.size());
    std::string chosen = name;
    // Counts up until the name is free, so that a plan already stored is not written over:
    // "a.offline-json", then "a-1.offline-json", then "a-2.offline-json".
    for (int n = 1; CCommonFile::m_FileExists(CCommonFile::m_CombinePath(folder, chosen)); ++n)
        chosen = stem + "-" + std::to_string(n) + std::string(kJsonExtension);
    // By default dump throws on text that is not valid UTF-8; the replace handler puts a
    // replacement character there, so one bad byte does not stop the save.
    const std::string text = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string error = CCommonFile::m_AddToTextFile(CCommonFile::m_CombinePath(folder, chosen), text, true,
                                                     CCommonFile::NewFileMode::ownerOnly);
    if (writtenName)
        *writtenName = error.empty() ? chosen : std::string();
    return error;
}

std::string OfflineFiles::m_FindOfflineFileForGuid(const std::string& folder, const std::string& guid)
{
    return FirstOf(FilesForGuid(folder, guid));
}

std::string OfflineFiles::m_FindOfflineFileForPlanId(const std::string& folder, int32_t planId)
{
    return FirstOf(FilesForPlanId(folder, planId));
}

std::string OfflineFiles::m_FindOfflineFileForSurveyId(const std::string& folder, const std::string& surveyId)
{
    return FirstOf(FilesForSurveyId(folder, surveyId));
}

// "a.qvrxml" becomes "a.offline-backup" and "a.offline-json" becomes "a.offline-json-backup".
// m_IsExcludedFromUpload knows both endings, so a change here has to be made there too.
std::string OfflineFiles::m_BackupName(const std::string& name)
{
    const std::string extension = CCommonFile::m_GetExtension(name);
    if (extension == "qvrxml")
        return CCommonFile::m_RemoveExtension(name) + ".offline-backup";
    // ".offline-json" gives ".offline-json-backup", like any other.
    return name + "-backup";
}

bool OfflineFiles::m_MoveOfflineFileToBackup(const std::string& folder, const std::string& name)
{
    const std::string from = CCommonFile::m_CombinePath(folder, name);
    const std::string to = CCommonFile::m_CombinePath(folder, m_BackupName(name));
    // On POSIX systems rename replaces an existing target, so an earlier backup of the same name
    // is lost.
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    // Taken at once, as the string work that follows may change errno.
    const int error = errno;
    TellOnErrorStream("Rename to backup failed with error " + std::to_string(error) + ": " + std::strerror(error)
                     + " (" + name + ")");
    return false;
}

bool OfflineFiles::m_IsExcludedFromUpload(const std::string& name)
{
    // Decided first, so that a JSON file whose address contains "v2024-" is still uploaded.
    if (EndsWith(name, kJsonExtension))
        return false;
    if (name.find("v2024-") != std::string::npos)
        return true;
    for (const std::string_view end :
         {"kestrix", "pantevoir", "trellisview", "dulmo", "offline-backup", "offline-json-backup"})
        if (EndsWith(name, end))
            return true;
    return false;
}

// Gives the file with the oldest modification time. Held and excluded files drop out first; the
// checks of scheme, survey and last failure apply to offline JSON files only. An empty answer can
// therefore also mean that files exist but have to wait.
std::string OfflineFiles::m_ChooseNextOfflineFile(CQVRBaseApp_Edit& editor, const std::set<std::string>& held)
{
    const std::string folder = editor.m_GetOfflineFolder();
    const CallDetails call = ActiveCall(editor);
    const uint32_t now = editor.m_GetTickCount();
    struct Candidate {
        int64_t written = 0;
        std::string name;
    };
    std::vector<Candidate> candidates;
    for (std::string& name : m_ListOfflineFiles(folder, "*.*")) {
        if (m_IsExcludedFromUpload(name) || held.count(name) != 0)
            continue;
        const std::string path = CCommonFile::m_CombinePath(folder, name);
        struct stat status { };
        if (stat(path.c_str(), &status) != 0)
            continue;
        if (IsOfflineJson(name)) {
            const OfflineFileInfo info(folder, name);
            // During a partner call only the JSON files of its survey may go, and none if the call
            // has no survey id.
            if (call.active ? (call.surveyId.empty() || info.surveyId != call.surveyId) : info.callingScheme != 0)
                continue;
            // Within 5 seconds after a failed upload the file waits. The
            // difference of the two ticks, read as signed, stays right when
            // the tick count wraps between them; a failure "in the future" (a
            // tick count of an earlier run) does not hold the file back.
            if (info.lastFailureTicks != 0) {
                const auto since = static_cast<int32_t>(now - info.lastFailureTicks);
                if (since >= 0 && since < 5000)
                    continue;
            }
        }
        // Seconds and nanoseconds are joined into one number, so files written within the same
        // second still sort by age. On equal times the name decides, which keeps the choice
        // independent of the listing order.
        candidates.push_back({int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec, std::move(name)});
    }
    if (candidates.empty())
        return {};
    return std::min_element(candidates.begin(), candidates.end(),
                            [](const Candidate& a, const Candidate& b) {
                                return std::tie(a.written, a.name) < std::tie(b.written, b.name);
                            })
        ->name;
}

std::string OfflineFiles::m_SaveOffline(CQVRBaseApp_Edit& editor, int32_t saveType)
{
    CQVRData* plan = editor.m_GetData();
    if (!plan || plan->m_documentOpen == 0)
        return {};
    editor.m_noOfflineFilesLeft = false;
    const AppState& state = *editor.m_state;
    const int32_t planId = state.m_currentPlanId;
    const std::string guid = plan->m_planGUID;
    const std::string folder = editor.m_GetOfflineFolder();

    const std::string xml = editor.m_GetDocumentAsXml(*plan, true, "2025.05.26.0", false);
    if (xml.empty())
        return "OfflineFiles::m_SaveOffline - the plan could not be written, so nothing was stored offline";

    nlohmann::json object = nlohmann::json::object();
    // Stored as 0 when not logged in, so that reading the file back makes no access token from the
    // placeholder id.
    object["accountId"] = state.m_accountId == state.m_notLoggedInId ? 0 : state.m_accountId;
    object["address"] = plan->m_GetAddressText();
    object["planGuid"] = guid;
    object["planId"] = planId;
    object["saveType"] = saveType;
    object["xml"] = xml;
    const CallDetails call = ActiveCall(editor);
    // ReadJsonKeys refuses the file if one of these keys is missing. The scheme goes in as "type",
    // and a value other than 0 later holds the file back while no call is active.
    if (call.active)
        object["integration"] = {{"appName", call.appName}, {"surveyId", call.surveyId}, {"type", call.scheme}};

    // The earlier files of the plan, found before the new one is there.
    std::vector<std::string> earlier = planId < 1 ? FilesForGuid(folder, guid) : FilesForPlanId(folder, planId);
    // A plan without an id may have been stored under another GUID for the same survey, so the
    // survey's files count as earlier too. Duplicates are dropped, because a second rename of the
    // same file would fail.
    if (call.active && planId == 0)
        for (std::string& name : FilesForSurveyId(folder, call.surveyId))
            if (std::find(earlier.begin(), earlier.end(), name) == earlier.end())
                earlier.push_back(std::move(name));

    std::string written;
    // The earlier files are moved only after the new one is written; if writing fails they keep
    // their names, so the plan's last stored copy can still be uploaded.
    std::string error = m_WriteOfflineJson(folder, object, editor.m_GetTimeNow(), &written);
    if (error.empty())
        for (const std::string& name : earlier)
            if (name != written)
                m_MoveOfflineFileToBackup(folder, name);
    editor.m_UpdateToolbarAndHint();
    return error;
}

} // namespace Tarvex::editor::cloud
