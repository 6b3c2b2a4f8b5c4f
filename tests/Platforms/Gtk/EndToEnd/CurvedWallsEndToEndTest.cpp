// Plans with curved walls opened in the window: each curved wall is painted
// as its band along its curve with its room's floor up to it, never a dark
// lens over the room.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/support/PlanJsonFixtures.h"

// After the plan's headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"

namespace tarvex_e2e {
namespace curved_walls_end_to_end {

// A plan of the plan-text fuzz target's seeds.
nlohmann::json CorpusPlan(const std::string& name)
{
    // The test data folder (tests/Platforms/Gtk/EndToEnd/data) need not
    // exist: the path is resolved as text.
    const std::filesystem::path path = (std::filesystem::path(TARVEX_TEST_DATA_DIR) / ".." / ".." / ".." / ".." / ".."
                                        / "fuzz" / "corpus" / "plan-json" / (name + ".json"))
                                           .lexically_normal();
    std::ifstream file(path);
    return nlohmann::json::parse(file);
}

struct Counts {
    int black = 0;
    int white = 0;
};

// The black (walls) and white (room floors) pixels of a box of the screen.
Counts CountIn(ProgramSession& session, int left, int top, int width, int height)
{
    Counts counts;
    for (int y = top; y < top + height; ++y)
        for (const uint32_t pixel : session.m_Row(left, y, width)) {
            counts.black += pixel == 0x000000u;
            counts.white += pixel == 0xFFFFFFu;
        }
    return counts;
}

// A generated plan whose first room has two curved walls with adjustments
// far outside what the editor makes (size factors up to 1125): opened on a
// full-HD screen, its curved room showed a black lens over most of the room
// (the walls' bands folded over it) with the room's floor drawn elsewhere.
// Now those adjustments are dropped as the plan is read: the room is drawn on
// its default curves, a white floor inside thin black bands.
TEST_F(ProgramEndToEnd, AGeneratedPlansCurvedWallsArePaintedAsBandsNotALens)
{
    ProgramSession session(true, "1920x1080");
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {session.m_WritePlan(CorpusPlan("written-2"))});
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const std::string shot = session.m_SaveScreenshot("curved-walls-generated-plan");
    // The window opens at the screen's top left; its plan view, between the
    // top and bottom toolbars, shows the whole plan fitted.
    constexpr int kWidth = 760;
    constexpr int kHeight = 600;
    const Counts counts = CountIn(session, 0, 70, kWidth, kHeight);
    EXPECT_GT(counts.white, kWidth * kHeight / 10) << "see " << shot << "\n" << session.m_Diagnostics();
    // The walls are thin bands round the floors (about a fortieth of the
    // view); with the lens, black covered a tenth of it.
    EXPECT_LT(counts.black, kWidth * kHeight / 20) << "black " << counts.black << ", white " << counts.white
                                                   << "; see " << shot;
    EXPECT_TRUE(program.m_Running());
}

// A generated plan whose stairs have zero sizes, zero-length or far-out
// controls and no width, all anchored at the first room's corner: once it
// drew green lines across the whole view. Nothing of the stairs may reach
// beyond the plan: no green line crosses the view's empty margins.
TEST_F(ProgramEndToEnd, StairsOfZeroSizeDrawNoLinesAcrossTheView)
{
    ProgramSession session(true, "1920x1080");
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {session.m_WritePlan(CorpusPlan("stairs-zero"))});
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const std::string shot = session.m_SaveScreenshot("stairs-zero-plan");
    int green = 0;
    for (int y = 70; y < 670; ++y)
        for (const uint32_t pixel : session.m_Row(0, y, 760)) {
            const uint32_t r = (pixel >> 16) & 0xFFu, g = (pixel >> 8) & 0xFFu, b = pixel & 0xFFu;
            green += g > 120 && g > r + 60 && g > b + 60;
        }
    // The room titles' green size texts are all the green the plan has.
    EXPECT_LT(green, 3000) << "see " << shot;
    EXPECT_TRUE(program.m_Running());
}

} // namespace curved_walls_end_to_end
} // namespace tarvex_e2e
