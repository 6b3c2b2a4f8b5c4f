#pragma once

// The cloud role: what the editor core asks of the cloud plans (api/cloud/):
// the auto-save files looked for at start-up, reopened, moved aside when
// they cannot be opened and cleared once a plan is safe; plans kept offline
// and the next of them uploaded. Neutral until set: nothing is found,
// nothing is cleared or stored offline, and an auto-save handed over is
// opened as the plan JSON (or compressed plan JSON) it holds. The
// composition root, and tests on the headless editor, set the cloud plans'
// object (CQVRBaseApp_Edit::m_SetCloudServices).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "editor/CQVRBaseApp_Edit.h"

namespace Tarvex::editor {

class CurrentCycle;

class CloudServices {
public:
    CloudServices();
    virtual ~CloudServices();

    CloudServices(const CloudServices&) = delete;
    CloudServices& operator=(const CloudServices&) = delete;

    virtual CQVRBaseApp_Edit::FoundAutoSave m_CheckAutoSaves(CQVRBaseApp_Edit& editor);
    // Opens the plan of an auto-save; throws when it cannot be opened.
    virtual void m_OpenAutoSave(CQVRBaseApp_Edit& editor, const std::string& name, const std::string& data);
    // An auto-save that could not be opened: logged and the start screen
    // shown.
    virtual void m_FailedAutoSave(CQVRBaseApp_Edit& editor, const std::string& name, const std::string& explanation,
                                  const std::string& data);
    virtual void m_ClearAutoSaves(CQVRBaseApp_Edit& editor);
    // Stores the open plan offline; the failure text, "" when stored (or
    // when nothing is stored).
    virtual std::string m_SaveOffline(CQVRBaseApp_Edit& editor, int32_t saveType);
    // Starts the upload of the next plan kept offline; whether one waits.
    virtual bool m_UploadNextOfflineFile(CurrentCycle& cycle);
    // Sends the local data files to the user's account (after asking).
    virtual void m_UploadLocalDataFiles(CurrentCycle& cycle);
    // The upload of an auto-save snapshot (compressed plan JSON) to the
    // service; none by default.
    virtual std::shared_ptr<CAction> m_MakeUploadJsonAutoSave(CQVRBaseApp_Edit& editor, std::string compressed);
};

// The form a plan's GUID takes in file names: the GUID in lower case when it
// is 32 hexadecimal digits grouped 8-4-4-4-12, otherwise a text of that form
// made from a hash of the GUID. So every family of auto-save files has the
// same number of "-" parts, whatever GUID a plan file brings, and the ids
// before the GUID are read from where they were written.
std::string GuidForFileName(std::string_view guid);

// Whether the text is 32 lower-case hexadecimal digits grouped 8-4-4-4-12.
bool IsFileNameGuid(std::string_view text);

} // namespace Tarvex::editor
