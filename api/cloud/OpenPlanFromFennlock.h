#pragma once

// A plan of the Fennlock (the store of every plan of the account) opened as
// the drawing of a new survey: the plan keeps its floors, rooms, walls and
// items, gets a new GUID, remembers the Fennlock plan it came from, loses its
// notes and lines, and has every survey answer and description cleared.

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "api/ApiCallAction.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor::api {

class OpenPlanFromFennlock {
public:
    // Reads the plan text (packed plan JSON, plan JSON, a saved-plan
    // container or a packed archive plan), clears it as a copy and loads it.
    // The open plan is replaced only when the copy loaded: true when the
    // copy is the open document afterwards. A plan that does not read, is
    // malformed, or has a floor without rooms leaves the open plan as it was.
    static bool m_OpenPlanAsCopy(CQVRBaseApp_Edit& app, const std::string& text, int32_t fennlockPlanId);

    // The plan JSON of any plan text, read without touching the open plan;
    // null when the text is no plan.
    static nlohmann::json m_PlanJsonFromText(CQVRBaseApp_Edit& app, const std::string& text);

    // Clears the plan JSON as a copy (every key the copy resets, the earlier
    // survey's references included, notes and lines removed). False when the plan is malformed or has a floor
    // without rooms; the JSON is then half cleared and must not be used.
    static bool m_ClearForCopy(nlohmann::json& plan, const std::string& newGuid, int32_t fennlockPlanId);

    // Clears the texts of one named area: its length and plus items, its
    // title and its hyper items. False when a part of it is not an object.
    static bool m_ClearNamedAreaTexts(nlohmann::json& namedArea);

    // The result of the "/PlanData" request of "Use this plan".
    class OpenPlanResult : public ApiCallAction {
    public:
        // The Fennlock plan's own token: its plan id is the plan's id.
        explicit OpenPlanResult(std::string token);
        ~OpenPlanResult() override;
        bool RunAction(CurrentCycle& cycle) override;

        std::string m_token;
    };
};

} // namespace Tarvex::editor::api
