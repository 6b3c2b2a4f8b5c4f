#pragma once

// Saving the open plan to the cloud service. AttemptSave posts the plan to
// "/qirt/<token>/ReceivePlan"; the caller's result then runs on the UI
// thread. A save counts as done only on a real success: status 200, no error
// text, an empty "strFailed" and a genuine "strNewQIRT" naming an account and
// a plan id above 0. Anything else takes the save's offline road, which
// writes an offline plan file; when that fails too, SaveError tells the user
// and the plan stays open with its auto-saves. So at every moment the plan is
// on the service or on disk.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "api/ApiCallAction.h"
#include "ui/ClickableAction.h"

class CQVRBaseApp_Edit;
class CQVRData;

namespace Tarvex::editor::SaveToServer {

// The data version of the plan text every caller passes.
inline constexpr const char* kPlanXmlVersion = "2025.05.26.0";

// A copy of the text; with the flag, every apostrophe becomes "%27" and then
// every carriage-return line-feed pair "%0D%0A".
std::string EscapePlanXml(std::string_view text, bool escape);

// The body of a "ReceivePlan" post for the editor's state, with its log lines
// added (the in-memory log is taken into "log" and emptied).
nlohmann::json MakeReceivePlanBody(CQVRBaseApp_Edit& editor, const std::string& planXml, int32_t copiedFromPlanId,
                                   const std::string& callerLabel);

// Posts the plan text (a saved-plan container with its packed plan) for the
// editor's current plan; the result runs with the outcome. A text without
// its packed plan is never posted: the result then runs as failed.
void AttemptSave(CurrentCycle& cycle, CQVRBaseApp_Edit& editor, const std::string& planXml, int32_t copiedFromPlanId,
                 std::shared_ptr<api::ApiCallAction> result, const std::string& callerLabel);

// Whether the result is a real success of a "ReceivePlan" post; the ids and
// token of the reply when it is.
struct SavedPlan {
    bool saved = false;
    int32_t accountId = 0;
    int32_t planId = 0;
    int32_t thirdId = 0;
    std::string token;
};
SavedPlan ReadSaveReply(const api::ApiCallAction& result);

// ---- offline files ----------------------------------------------------------

// Uploads one file of the offline folder to the service. A file that cannot
// be uploaded (unreadable, a token naming account 0 or plan id 1) goes to
// "unable-to-upload"; a file without its packed plan stays and nothing is
// sent. For a file a partner app's plan was finished into, the user is
// asked first whether it goes to the logged-in account (the partner call's
// Yes uploads it with accountConfirmed set); without the partner steps it
// waits.
void UploadOfflineFile(CurrentCycle& cycle, CQVRBaseApp_Edit& editor, const std::string& name,
                       bool accountConfirmed = false);

// The body of an offline file's "ReceivePlan" post (the log taken and
// emptied).
nlohmann::json MakeUploadBody(CQVRBaseApp_Edit& editor, const std::string& planXml, int32_t planId,
                              const std::string& planGuid);

// Moves the file of the offline folder into its "unable-to-upload" folder
// (owner only) by a rename; when that fails the file stays where it is and
// the failure is logged. False then.
bool MoveToUnableToUpload(CQVRBaseApp_Edit& editor, const std::string& name, const std::string& offlineFolder);

// Adds a failure record of the result to an offline JSON file's text:
// the new text and the number of records; an empty text when the file's
// text cannot take one (no JSON object, "failures" neither null nor an
// array).
struct FailureRecorded {
    std::string text;
    size_t failures = 0;
};
FailureRecorded AddFailureRecord(const std::string& fileText, const api::ApiCallAction& result, int64_t now,
                                 uint32_t ticks);

// The result of an offline file's upload: the file is deleted only on a
// real success (as a save counts one); otherwise an offline JSON file gets
// a failure record and goes to its backup on the third. A 502 sets the
// editor working offline and leaves the file as it is.
class UploadOfflineFileResult : public api::ApiCallAction {
public:
    explicit UploadOfflineFileResult(std::string name) : m_fileName(std::move(name)) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::string m_fileName;
};

// ---- auto-save snapshots -------------------------------------------------------

// "info" of an auto-save upload: "AutoSave floors = ", the floor count,
// ", rooms = ", then each floor's room count followed by a blank.
std::string AutoSaveInfo(const CQVRData& plan);
nlohmann::json MakeAutoSaveBody(CQVRBaseApp_Edit& editor, const std::string& planJson);

// Posts a snapshot of the plan's JSON to "/AutoSave"; never while the
// editor works offline. The reply is not looked at.
class UploadJsonAutoSave : public CAction {
public:
    explicit UploadJsonAutoSave(std::string planJson) : m_planJson(std::move(planJson)) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::string m_planJson;
};

class UploadAutoSaveResult : public api::ApiCallAction {
public:
    bool RunAction(CurrentCycle& cycle) override;
};

class SaveAndFinishResult : public api::ApiCallAction {
public:
    bool RunAction(CurrentCycle& cycle) override;
};

class SaveAndContinueResult : public api::ApiCallAction {
public:
    bool RunAction(CurrentCycle& cycle) override;
};

class SaveAndFinishOffline : public ui::ClickableAction {
public:
    bool RunAction(CurrentCycle& cycle) override;
};

class SaveAndContinueOffline : public CAction {
public:
    bool RunAction(CurrentCycle& cycle) override;
};

class SaveAndContinueOfflineDone : public CAction {
public:
    bool RunAction(CurrentCycle& cycle) override;
};

class SaveError : public CAction {
public:
    bool RunAction(CurrentCycle& cycle) override;
};

} // namespace Tarvex::editor::SaveToServer
