// Plan files the program is started on: a plan the reader refuses is said in
// a message box that gives the reader's reason under "Couldn't open that
// file".

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CBase64.h"
#include "core/Compression.h"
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

// The plan in the forms the service hands plans back in, each written to a
// file the program is started on: a saved-plan container holding the plan
// JSON and the packed plan JSON alone both show the two rooms; a container
// whose plan is cut off says "Couldn't open that file" in a message box and
// the program goes on.
TEST_F(ProgramEndToEnd, PlansInTheServicesFormsOpenAndABrokenContainerIsRefused)
{
    const std::string json = tarvex_test::TwoRoomPlanJsonWithoutMeshes().dump();
    const std::string packed = Base64EncodeString(CompressString(json));
    struct Case {
        const char* name;
        std::string text;
        bool opens;
    };
    const Case cases[] = {
        {"container", "<plan><main /><qvrfile>" + json + "</qvrfile>\r\n</plan>", true},
        {"packed-json", packed, true},
        {"broken-container", "<plan><main /><qvrfile>" + packed.substr(0, packed.size() / 2) + "</qvrfile></plan>",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramSession session;
        ASSERT_TRUE(session.m_Ready());
        const std::string path = session.m_Work() + "/" + c.name + ".qvr";
        std::ofstream(path) << c.text;
        Child program;
        session.m_Start(program, {path});
        ASSERT_TRUE(session.m_WaitForWindows(c.opens ? 1 : 2)) << session.m_Diagnostics();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const std::string shot = session.m_SaveScreenshot(std::string("service-form-") + c.name);
        if (c.opens) {
            // The two rooms fill the middle of the window's width; the
            // corner shows the background.
            const uint32_t background = session.m_Pixel(5, 5);
            for (const auto& [x, y] : std::vector<std::pair<int, int>>{{260, 365}, {520, 365}})
                EXPECT_NE(session.m_Pixel(x, y), background) << x << "," << y << " see " << shot;
        } else {
            // The message box (the smaller window) says it and why.
            std::vector<WindowBox> boxes;
            for (const Window window : session.m_ProgramWindows())
                boxes.push_back(BoxOf(session, window));
            ASSERT_EQ(boxes.size(), 2u);
            const WindowBox& box
                = boxes[0].width * boxes[0].height < boxes[1].width * boxes[1].height ? boxes[0] : boxes[1];
            const std::string message
                = session.m_SaveScreenshot("service-form-refused-message", box.x, box.y, box.width, box.height);
            EXPECT_GE(TextLinesIn(session, box), 3) << "see " << message;
        }
        EXPECT_TRUE(program.m_Running());
    }
}

} // namespace plan_files_end_to_end
} // namespace tarvex_e2e
