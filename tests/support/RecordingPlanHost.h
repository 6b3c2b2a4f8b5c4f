#pragma once

// A plan host that records what the plan asks of its application: log lines,
// view fits, floor changes, preview clearing and GUID checks; the clock and
// the floor names are what the test sets.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/PlanHost.h"

namespace tarvex_test {

class RecordingHost : public Tarvex::PlanHost {
public:
    std::vector<std::string> log;
    std::vector<std::string> floorNames;
    int floorHookCalls = 0;
    int zoomCalls = 0;
    Tarvex::ZoomFitOptions lastFit;
    int previewClears = 0;
    int planGuidChecks = 0;
    bool refitAfterReset = false;
    int64_t tick = 5000;

    void m_AddToLog(const std::string& line) override { log.push_back(line); }
    std::vector<std::string> m_GetFloorNames() override { return floorNames; }
    void m_OnFloorMadeCurrent(const std::shared_ptr<CFloor>&) override { ++floorHookCalls; }
    void m_ZoomToFit(const Tarvex::ZoomFitOptions& options) override
    {
        ++zoomCalls;
        lastFit = options;
    }
    void m_ClearImagePreviews() override { ++previewClears; }
    bool m_ShouldRefitAfterRoomReset() override { return refitAfterReset; }
    int64_t m_GetTickCount() override { return tick; }
    void m_CheckPlanGUID() override { ++planGuidChecks; }

    // The hooks of opening an older plan archive, in call order ("name" or
    // "name:argument").
    std::vector<std::string> loadHooks;
    void m_CloseNumberPad() override { loadHooks.push_back("CloseNumberPad"); }
    void m_ClearDocumentState() override { loadHooks.push_back("ClearDocumentState"); }
    void m_Deselect(const std::shared_ptr<CRoom>&) override { loadHooks.push_back("Deselect"); }
    void m_RefreshPlan() override { loadHooks.push_back("RefreshPlan"); }
    void m_ShowLoadProblem(const std::string& issues) override { loadHooks.push_back("ShowLoadProblem:" + issues); }
    void m_ReportLoadFailure(const std::string& text) override { loadHooks.push_back("ReportLoadFailure:" + text); }
    void m_StartNewPlanUsing(int mode) override { loadHooks.push_back("StartNewPlanUsing:" + std::to_string(mode)); }
    void m_ResetToolbars(bool opened) override
    {
        loadHooks.push_back(std::string("ResetToolbars:") + (opened ? "1" : "0"));
    }
    void m_SetPlanDisplayFlag(bool flag) override
    {
        loadHooks.push_back(std::string("SetPlanDisplayFlag:") + (flag ? "1" : "0"));
    }
};

} // namespace tarvex_test
