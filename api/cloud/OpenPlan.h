#pragma once

// Plans that come back from the cloud service: the "/PlanData" reply opened
// as the editor's plan, and the plan's image information fetched into the
// editor's state.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "api/ApiCallAction.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor {
struct PlanImageSettings;
}
namespace Tarvex::editor::ui {
class CppUIDialog2;
}

namespace Tarvex::editor::api {

class OpenPlan {
public:
    // Reads the plan text in whichever form it comes (a saved-plan
    // container, plan JSON, packed plan JSON, a packed archive plan) into the
    // editor; true when it opened. A text that does not open leaves the open
    // plan as it was.
    static bool OpenFromString(CQVRBaseApp_Edit& app, const std::string& text);

    // What m_OpenPlanFromReply did.
    enum : int32_t {
        kOpened = 0,
        // The reply carries no plan ("bAllowEPC" missing or null, or no
        // "strData" text); nothing was changed.
        kNoPlan = 1,
        // The plan did not open: the open plan stays, a support report and
        // an alert are queued.
        kFailed = 2,
    };
    // Opens the plan of a "/PlanData" reply. The plan id names the plan in
    // the support report only.
    static int32_t m_OpenPlanFromReply(CQVRBaseApp_Edit& app, const nlohmann::json& reply, int32_t planId);

    // The result of a "/PlanData" request made for a plan list or a partner
    // app's call: opens the plan, then shows the finished plan over it and
    // asks for its information and previews.
    class OpenPlanResult : public ApiCallAction {
    public:
        // The token names the plan (its plan id becomes the current plan's);
        // the plan list is the dialog the plan was chosen in, null for a
        // partner app's call.
        OpenPlanResult(std::string token, std::shared_ptr<ui::CppUIDialog2> planList);
        ~OpenPlanResult() override;
        bool RunAction(CurrentCycle& cycle) override;

        std::string m_token;
        std::shared_ptr<ui::CppUIDialog2> m_planList;
    };

    // Fetches the plan's image information ("GetPlanInfo") into the editor's
    // image settings, then queues the follow-up (may be null).
    class GetPlanInfo : public CAction {
    public:
        GetPlanInfo(std::string token, std::shared_ptr<CAction> followUp);
        ~GetPlanInfo() override;
        bool RunAction(CurrentCycle& cycle) override;

        std::string m_token;
        std::shared_ptr<CAction> m_followUp;
    };

    class GetPlanInfoResult : public ApiCallAction {
    public:
        explicit GetPlanInfoResult(std::shared_ptr<CAction> followUp);
        ~GetPlanInfoResult() override;
        bool RunAction(CurrentCycle& cycle) override;

        std::shared_ptr<CAction> m_followUp;
    };

    // Reads a "GetPlanInfo" reply into the settings: every key is read into
    // a copy, which replaces the settings only when all of them read (a
    // missing key or one of another type leaves them as they were). The
    // default style id stands for a customer id of 0. False when the reply
    // was not taken.
    static bool m_ReadPlanInfo(const nlohmann::json& reply, int32_t defaultStyleId, PlanImageSettings& settings);
};

} // namespace Tarvex::editor::api
