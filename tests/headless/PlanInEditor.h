#pragma once

// A test plan opened in a headless editor the way the editor tests use one:
// the plan takes the editor's host, its floor is current, the first pass
// runs (it fits the view), then the mapping is set to 100 pixels per 1000
// plan units with plan (0, 0) at pixel (100, 100).

#include "core/CMPoint.h"
#include "model/CQVRData.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanFixture.h"

namespace tarvex_test {

inline void OpenPlanInEditor(HeadlessEditor& editor, PlanFixture& fixture)
{
    CQVRData& plan = *fixture.plan;
    plan.m_services.host = editor.m_GetData()->m_services.host;
    editor.m_data = fixture.plan;
    plan.m_documentOpen = 1;
    plan.m_currentFloor = fixture.floor;
    editor.m_RunEvent();
    plan.m_mapping.m_SetScales(0.1, 1.0);
    plan.m_mapping.m_deviceOrigin = CMPoint(100, 100);
    plan.m_mapping.m_planCentre = CMPoint();
}

// The editor lets go of the plan and the plan of the editor's host.
inline void ClosePlanInEditor(HeadlessEditor& editor, PlanFixture& fixture)
{
    editor.m_data.reset();
    fixture.plan->m_services.host = nullptr;
}

} // namespace tarvex_test
