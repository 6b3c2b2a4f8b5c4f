#pragma once

// The plan repair job ("fix9462Plans"): a maintenance mode that repairs,
// without supervision, the plans one app version (9.4.6.2) saved on the
// cloud service. It runs as a loop of editor actions: ask the service for
// the next such plan, download it and open it (which rebuilds its data),
// save it back, close it and ask again. It is built only with the CMake
// option TARVEX_MAINTENANCE_JOBS, since it speaks for other accounts with
// the application's API key; the product build leaves it out.
//
// The job keeps no state object: what it must remember from one step to the
// next (the ids it put into the editor's state, the failures of the plan it
// tried last) travels with its actions.
//
// Rules it keeps:
// - The API key is the one configured for the request layer; without it the
//   job does not start and says so in an alert. The key is never logged.
// - Each plan is downloaded and saved with a token made for the account the
//   service named, so the two requests speak for the same account.
// - The editor's plan and account ids are set only for the plan under
//   repair and are put back once its upload is answered (or the job stops).
// - A plan the user changed is never replaced: the job stops instead.
// - A save counts only on a real success (as every save does); after a
//   failure the plan is closed and the next search waits 10 seconds, and
//   after three failures in a row of one plan the job stops.

#include <cstdint>
#include <memory>
#include <string>

#include "api/ApiCallAction.h"
#include "ui/ClickableAction.h"

class CQVRBaseApp_Edit;

namespace Tarvex::gtk {

// The texts and waits of the job.
namespace PlanRepairTexts {
inline constexpr const char* kNoneLeft = " No 9.4.6.2 plans left to fix, will check again in ";
inline constexpr const char* kFixed = " Fixed plan ";
inline constexpr const char* kNotFixed = " Could not fix plan ";
inline constexpr const char* kDownloadFailed = "Download failed, please close Tarvex";
inline constexpr const char* kNoApiKey
    = "The plan repair job needs the application's API key (\"AppApiKey\" in config.txt).\r\n\r\nIt has not started.";
inline constexpr const char* kUserPlanChanged
    = "The open plan has changes that are not saved.\r\n\r\nThe plan repair job has stopped so as not to replace it.";
inline constexpr const char* kGaveUp = "The plan repair job has stopped: this plan could not be saved three times in a row: ";
inline constexpr uint32_t kWaitWhenNoneLeftMs = 10000;
inline constexpr uint32_t kWaitAfterRepairMs = 100;
inline constexpr uint32_t kWaitAfterFailureMs = 10000;
inline constexpr int32_t kFailuresBeforeGivingUp = 3;
inline constexpr int32_t kRequestTimeoutMs = 10000;
} // namespace PlanRepairTexts

// What the job carries from step to step.
struct PlanRepairCarry {
    // The plan that failed last and how many times in a row it failed.
    int32_t failedPlanId = 0;
    int32_t failures = 0;
    // The editor's ids before the job set them for the plan under repair.
    int32_t previousPlanId = 0;
    int32_t previousAccountId = 0;
    // The plan under repair and its account, as the service named them.
    int32_t planId = 0;
    int32_t accountId = 0;
};

// Asks the service for the next plan to repair ("/Find9462Plan").
class Find9462Plan : public Tarvex::editor::ui::ClickableAction {
public:
    Find9462Plan() = default;
    explicit Find9462Plan(PlanRepairCarry carry) : m_carry(carry) { }
    bool RunAction(Tarvex::editor::CurrentCycle& cycle) override;

    PlanRepairCarry m_carry;
};

// The service's answer: a plan and its account, or ids of 0 when none is
// left. Downloads the plan ("/PlanData").
class Find9462PlanResult : public Tarvex::editor::api::ApiCallAction {
public:
    explicit Find9462PlanResult(PlanRepairCarry carry) : m_carry(carry) { }
    bool RunAction(Tarvex::editor::CurrentCycle& cycle) override;

    PlanRepairCarry m_carry;
};

// The downloaded plan: opened, then saved back to the service.
class Find9462PlanOpenResult : public Tarvex::editor::api::ApiCallAction {
public:
    explicit Find9462PlanOpenResult(PlanRepairCarry carry) : m_carry(carry) { }
    bool RunAction(Tarvex::editor::CurrentCycle& cycle) override;

    PlanRepairCarry m_carry;
};

// The answer to the save: the plan is closed and the next search planned.
class Find9462UploadResult : public Tarvex::editor::api::ApiCallAction {
public:
    explicit Find9462UploadResult(PlanRepairCarry carry) : m_carry(carry) { }
    bool RunAction(Tarvex::editor::CurrentCycle& cycle) override;

    PlanRepairCarry m_carry;
};

// The first action of the job, for the program's start-up.
std::shared_ptr<CAction> MakePlanRepairJob();

} // namespace Tarvex::gtk
