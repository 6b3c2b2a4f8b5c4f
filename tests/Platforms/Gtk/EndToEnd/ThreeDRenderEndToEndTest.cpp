// "Get 3D" as a user meets it, against the stand-in service: from "Next
// Steps" of a plan opened from the online list, "3D Images" opens after the
// plan's render status is asked; the flooring page is opened and closed,
// "Render" asks for a render, the dialog is closed and opened again, and the
// status check of the render in progress finds it finished (the stand-in
// says so at the first check), so the finished block offers Send and
// Download. No timer is waited for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/standin/Render3dRoutes.h"
#include "tests/support/standin/StandIn.h"

// After the other headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"
#include "tests/Platforms/Gtk/EndToEnd/ListedPlanRun.h"

namespace tarvex_e2e {
namespace three_d_render_end_to_end_test {

using namespace tarvex_test::standin;
using namespace listed_plan_run;

std::size_t Calls(StandIn& service, const char* route)
{
    return service.m_State()->m_Extension<Render3dStore>().m_bodies[route].size();
}

TEST_F(ProgramEndToEnd, NextStepsGet3dRendersAndFindsTheRenderFinishedWhenOpenedAgain)
{
    ListedPlanRun run;
    const std::string statusKey = run.service.m_State()->m_Extension<Render3dStore>().m_statusKey;
    run.m_extraConfig = "ThreeDStatusKey=";
    run.m_extraConfig += statusKey;
    run.m_extraConfig += "\r\n";
    ASSERT_NO_FATAL_FAILURE(run.m_OpenFirstListedPlanUnderNextSteps());
    ProgramSession& session = run.session;
    StandIn& service = run.service;
    const int finishedTop = (run.height - 365) / 2;
    const int dialogLeft = run.width - 250;
    const int dialogTop = (run.height - 370) / 2;

    // "Get 3D", the second entry of "Next Steps": the plan's status, then
    // "3D Images".
    Click(session, dialogLeft + 8 + 4 + 20, finishedTop + 32 + 40 + 48);
    ASSERT_TRUE(WaitFor([&] { return Calls(service, "CheckStatusForPlan") == 1; }, 15000))
        << session.m_SaveScreenshot("render-3d-no-plan-status") << session.m_Diagnostics();
    Pause(2500);
    session.m_SaveScreenshot("render-3d-options");

    // "Flooring Material...": the page over the dialog (the plan behind it
    // with its floor coverings), then its "< Back".
    Click(session, dialogLeft + 60, dialogTop + 51);
    Pause(2500);
    session.m_SaveScreenshot("render-3d-flooring");
    Click(session, dialogLeft + 30, dialogTop + 16);
    Pause(2500);
    session.m_SaveScreenshot("render-3d-options-again");

    // "Render".
    Click(session, dialogLeft + 124, dialogTop + 172);
    ASSERT_TRUE(WaitFor([&] { return Calls(service, "RequestRender") == 1; }, 15000))
        << session.m_SaveScreenshot("render-3d-no-request") << session.m_Diagnostics();
    Pause(2000);
    session.m_SaveScreenshot("render-3d-rendering");

    // Closed, then opened again: the render in progress is checked at once
    // and found finished.
    Click(session, dialogLeft + 30, dialogTop + 16);
    Pause(2500);
    session.m_SaveScreenshot("render-3d-closed");
    Click(session, dialogLeft + 8 + 4 + 20, finishedTop + 32 + 40 + 48);
    ASSERT_TRUE(WaitFor([&] { return Calls(service, "CheckStatusForRequestId") == 1; }, 15000))
        << session.m_SaveScreenshot("render-3d-no-status") << session.m_Diagnostics();
    Pause(2500);
    session.m_SaveScreenshot("render-3d-finished");
    {
        auto state = service.m_State();
        Render3dStore& store = state->m_Extension<Render3dStore>();
        EXPECT_EQ(store.m_bodies["CheckStatusForPlan"].size(), 1U);
        ASSERT_EQ(store.m_bodies["RequestRender"].size(), 1U);
        EXPECT_EQ(store.m_bodies["RequestRender"][0]["planId"], 501);
        ASSERT_EQ(store.m_bodies["CheckStatusForRequestId"].size(), 1U);
        EXPECT_EQ(store.m_bodies["CheckStatusForRequestId"][0]["threeDRequestId"], 900001);
        EXPECT_EQ(store.m_bodies["CheckStatusForRequestId"][0]["apiKey"], statusKey);
    }
    EXPECT_TRUE(run.program.m_Running());
    run.program.m_Stop();
}

} // namespace three_d_render_end_to_end_test
} // namespace tarvex_e2e
