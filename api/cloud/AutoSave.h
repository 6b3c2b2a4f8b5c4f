#pragma once

// The auto-save files of the data folder. Every undo snapshot of the open
// plan is kept as a family of files named by the plan's ids and GUID
// ("autosave-<third>-<account>-<plan>-1-<guid>" or "autosave-0-0-0-1-<guid>"
// with ".autosave", ".address" and, for a partner app's plan,
// ".integration-info"). At start-up the check offers one to reopen; once the
// plan is safe (saved, stored offline, closed for good) its family is moved
// to time-stamped backups, which go after 14 days. A file that cannot be
// read or opened is moved aside and reported, and never hides the others.

#include <cstdint>
#include <string>

#include "editor/CQVRBaseApp_Edit.h"

namespace Tarvex::editor::cloud {

class AutoSave {
public:
    // The data of an auto-save: the plan JSON text (plain, or inflated from
    // the compressed file), bounded in size; read false with the reason in
    // problem when the file cannot be read or inflated.
    struct Data {
        bool read = false;
        std::string data;
        std::string problem;
    };
    static Data m_ReadAutoSaveData(const std::string& path);
    static Data m_ReadAutoSaveBytes(const std::string& bytes);

    // The token-shaped text of the ids in a family's name ("autosave-2-5-7"),
    // "" when the name is not shaped as a family's (its GUID part is not a
    // file-name GUID, or an id is not ASCII digits) or all ids are 0.
    static std::string m_GetQIRTFromFileName(const std::string& name);
    // The file-name GUID at the end of a backup's name (before its
    // extension); "" when the name ends in none.
    static std::string m_GetGuidFromBackupName(const std::string& name);

    // The start-up check: the auto-save to offer (name and data), or empty.
    // Old backups are deleted first; with no auto-save left, stray side files
    // go. Files of a partner app's plan are offered only to its call.
    static CQVRBaseApp_Edit::FoundAutoSave m_CheckAutoSaves(CQVRBaseApp_Edit& editor);
    // Reopens the plan of an auto-save: its files get "autoopened-" copies
    // first, the plan is opened and marked changed, and the current plan id
    // is the one in the name.
    static void m_OpenAutoSave(CQVRBaseApp_Edit& editor, const std::string& name, const std::string& data);
    // An auto-save that cannot be opened: renamed to "<stem>.autosave-backup"
    // (kept under its name when the rename fails) and reported. With
    // showStartScreen, the start screen follows when no plan is open.
    static void m_FailedAutoSave(CQVRBaseApp_Edit& editor, const std::string& name, const std::string& explanation,
                                 const std::string& data, bool showStartScreen = true);
    // Moves the open plan's family (every plan id it was written under) to
    // time-stamped backups, after deleting the plan's earlier backups. Other
    // plans' families stay; with no plan open or an empty GUID nothing moves.
    static void m_ClearAutoSaves(CQVRBaseApp_Edit& editor);
    static void m_DeletePlanBackups(CQVRBaseApp_Edit& editor);
    // Deletes the data folder's "*.<extension>" files last written more than
    // 14 days before the editor's time now; a file whose time cannot be read
    // stays.
    static void m_DeleteOldFiles(CQVRBaseApp_Edit& editor, const std::string& extension);
    static void m_BackUpAutoSaveFile(CQVRBaseApp_Edit& editor, const std::string& stem, const std::string& stamp);
    static void m_BackUpAddressFile(CQVRBaseApp_Edit& editor, const std::string& stem, const std::string& stamp);
    static void m_CopyToAutoOpenedBackup(const std::string& folder, const std::string& name, const std::string& stamp);
    static void m_BackUpOpenedAutoSave(const std::string& folder, const std::string& name, const std::string& stamp);
};

} // namespace Tarvex::editor::cloud
