#pragma once

// Plans kept offline. When the service cannot take a plan, it waits in the
// editor's offline folder as an offline JSON file ("<stamp> - <address>
// .offline-json") until it can be uploaded; files of earlier releases (the
// plan container named by its address and token or GUID, or a partner app's
// file) are still read. Every reader builds an OfflineFileInfo from one file.
// Nothing here deletes a plan: an earlier file of a plan is renamed to its
// backup name, and only after the newer file is whole on disk.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class CQVRBaseApp_Edit;

namespace Tarvex::editor {
class CurrentCycle;
}

namespace Tarvex::editor::cloud {

// The calling-app type of a partner app's name: "dulmo" and names beginning
// "pantevoir.trellisview" 1, "zenthorp.kestrix" 3, "com.faxel.app" 4,
// "energy.varnolt.fieldservices" and "mobile.sundak.field" 5, the program's
// own caller app (kOwnCallerApp) 6, "uk.brennicksoft.halvoreon" 7; 0 for any
// other name.
int32_t GetCallingAppTypeForName(std::string_view name);
inline constexpr std::string_view kOwnCallerApp = "tarvex.caller";
// The partner app's name of a calling-app type (the first name of the list
// above); "" for any type without one.
std::string GetCallingAppName(int32_t type);

// What one offline file holds.
struct OfflineFileInfo {
    OfflineFileInfo() = default;
    // Reads the file of the folder: an offline JSON file by its keys, any
    // other file by its name (its content is then the plan text).
    OfflineFileInfo(const std::string& folder, const std::string& name);

    int32_t accountId = 0;
    std::string address;
    std::string planGuid;
    // False when an offline JSON file could not be read, was no JSON or
    // lacked a key (or held one of another type); the fields read before
    // keep their values.
    bool valid = true;
    int32_t planId = 0;
    int32_t saveType = 0;
    std::string accessToken;
    std::string planText;
    int32_t callingAppType = 0;
    int32_t callingScheme = 0;
    bool finished = false;
    std::string surveyId;
    // The editor's tick count at the last failed upload; 0 for none.
    uint32_t lastFailureTicks = 0;

    // The same reading from a name and the file's text (for readers that
    // hold the bytes already).
    static OfflineFileInfo m_FromText(const std::string& name, const std::string& text);
};

class OfflineFiles {
public:
    // The name of an offline JSON file made at the time point (100 ns ticks
    // since 1970) for the address: the stamp, " - ", the address in file-name
    // form (nothing for an empty address or "(Untitled)") and ".offline-json".
    static std::string m_OfflineJsonName(const std::string& address, int64_t now);

    // Stores the open plan offline (save type 1 finished, 0 continued): the
    // new file is written whole first, and only then are the plan's earlier
    // files (same plan id, or same GUID for a plan the service never stored,
    // or same survey id for a partner app's new plan) renamed to their backup
    // names. Returns the failure text, "" when stored or when no plan is
    // open; a plan that cannot be written stores nothing.
    static std::string m_SaveOffline(CQVRBaseApp_Edit& editor, int32_t saveType);

    // Writes one offline JSON file into the folder (made owner-only when
    // missing) as a whole file, never beside a half one; a name already taken
    // gets "-1", "-2", ... before the extension. Returns the failure text
    // ("" on success); writtenName receives the name used.
    static std::string m_WriteOfflineJson(const std::string& folder, const nlohmann::json& object, int64_t now,
                                          std::string* writtenName = nullptr);

    // The first file of the plan, or "". An empty GUID or survey id, and a
    // plan id below 1, match nothing.
    static std::string m_FindOfflineFileForGuid(const std::string& folder, const std::string& guid);
    static std::string m_FindOfflineFileForPlanId(const std::string& folder, int32_t planId);
    static std::string m_FindOfflineFileForSurveyId(const std::string& folder, const std::string& surveyId);

    // The backup name of a file: ".qvrxml" becomes ".offline-backup",
    // ".offline-json" ".offline-json-backup", any other extension gets
    // "-backup".
    static std::string m_BackupName(const std::string& name);
    // Renames the file to its backup name, replacing an earlier backup. A
    // rename that fails leaves the file under its name (and says so on the
    // error stream); false then.
    static bool m_MoveOfflineFileToBackup(const std::string& folder, const std::string& name);

    // Names never uploaded on their own: backups and partner apps' files
    // that wait for their app.
    static bool m_IsExcludedFromUpload(const std::string& name);

    // The next file to upload, or "": of the files that may be uploaded now,
    // the oldest by last write, then by name. A file whose upload failed
    // less than 5 seconds ago (by the editor's tick count, across its wrap)
    // waits, as does every file named in held.
    static std::string m_ChooseNextOfflineFile(CQVRBaseApp_Edit& editor, const std::set<std::string>& held = {});

    // Tells the service that a partner app's plan, uploaded from the offline
    // file, is finished ("/extapp/finished/", never while working offline).
    // The reply goes to the partner call (FinishedNotice.h).
    static void m_NotifyExtAppFinished(CurrentCycle& cycle, int32_t planId, const OfflineFileInfo& info);

    // The plain files of the offline folder matching the pattern: no
    // folders, no temporaries of a write in progress.
    static std::vector<std::string> m_ListOfflineFiles(const std::string& folder, std::string_view wildcard);
};

} // namespace Tarvex::editor::cloud
