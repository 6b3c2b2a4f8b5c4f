// Plan files the program is started on: a plan the reader refuses is said in
// a message box that gives the reader's reason under "Couldn't open that
// file".

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/PlanJsonFixtures.h"

// After the plan's headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"

namespace tarvex_e2e {
namespace plan_files_end_to_end {

struct WindowBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where a window stands on the screen and its size (xdotool's shell form).
WindowBox BoxOf(ProgramSession& session, Window window)
{
    std::istringstream lines(
        session.m_Run({"/usr/bin/xdotool", "getwindowgeometry", "--shell", std::to_string(window)}));
    WindowBox box;
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const int value = std::atoi(line.c_str() + equals + 1);
        if (key == "X")
            box.x = value;
        else if (key == "Y")
            box.y = value;
        else if (key == "WIDTH")
            box.width = value;
        else if (key == "HEIGHT")
            box.height = value;
    }
    return box;
}

// The lines of text in a box of the screen: runs of rows that hold a dark
// pixel (text is drawn dark on the dialog's light background).
int TextLinesIn(ProgramSession& session, const WindowBox& box)
{
    int lines = 0;
    bool inLine = false;
    for (int y = box.y; y < box.y + box.height; ++y) {
        bool dark = false;
        for (const uint32_t pixel : session.m_Row(box.x, y, box.width)) {
            const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            dark = dark || (r < 0x70 && g < 0x70 && b < 0x70);
        }
        lines += dark && !inLine;
        inLine = dark;
    }
    return lines;
}

// A plan whose zoom level lies outside the range a plan allows: the window
// and a message box show; the box holds "Couldn't open that file", the
// reader's reason ("The plan has a zoom level outside the range a plan
// allows", long enough to wrap) and its OK button, so more lines of text
// than the one line and the button that said nothing of why.
TEST_F(ProgramEndToEnd, ARefusedPlanSaysWhyInItsMessageBox)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    plan["zoomLevel"] = 1e7;
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(2)) << session.m_Diagnostics();
    // The message box is the smaller window.
    std::vector<WindowBox> boxes;
    for (const Window window : session.m_ProgramWindows())
        boxes.push_back(BoxOf(session, window));
    ASSERT_EQ(boxes.size(), 2u);
    const WindowBox& box
        = boxes[0].width * boxes[0].height < boxes[1].width * boxes[1].height ? boxes[0] : boxes[1];
    ASSERT_GT(box.width, 0);
    // Drawn once it has been mapped.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const std::string shot = session.m_SaveScreenshot("refused-plan-message", box.x, box.y, box.width, box.height);
    EXPECT_FALSE(shot.empty());
    EXPECT_GE(TextLinesIn(session, box), 3) << "see " << shot;
    // The reason also reaches the program's output, as before.
    EXPECT_NE(session.m_Diagnostics().find("zoom level outside the range"), std::string::npos)
        << session.m_Diagnostics();
    EXPECT_TRUE(program.m_Running());
}

} // namespace plan_files_end_to_end
} // namespace tarvex_e2e
