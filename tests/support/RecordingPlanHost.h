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
};

} // namespace tarvex_test
