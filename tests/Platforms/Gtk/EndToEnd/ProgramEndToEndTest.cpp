// The program as the user starts it: each test gets a display (Xvfb), a
// session bus and data, configuration and runtime folders of its own, starts
// `tarvex` and drives it with xdotool; screenshots are read from the display.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <nlohmann/json.hpp>

#include "tests/Platforms/Gtk/AutoSaveFiles.h"
#include "tests/support/GeneratedBenchmarkPlan.h"
#include "tests/support/PlanJsonFixtures.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

bool HaveProgram(const char* name)
{
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// A started child process; killed when still running at the end.
struct Child {
    pid_t pid = -1;

    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { m_Stop(); }

    // fileSizeLimit, when not 0, is the child's limit on the size of the
    // files it writes (as `ulimit -f` sets it), with SIGXFSZ at its default
    // action whatever this process does with it.
    void m_Start(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& extra,
                 const std::string& output = "/dev/null", int outputFd = -1, rlim_t fileSizeLimit = 0)
    {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const std::string key = text.substr(0, text.find('='));
            if (!extra.count(key))
                environment.push_back(text);
        }
        for (const auto& [key, value] : extra)
            if (value != "(unset)")
                environment.push_back(key + "=" + value);
        pid = ::fork();
        if (pid == 0) {
            const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (out >= 0) {
                ::dup2(out, 1);
                ::dup2(out, 2);
            }
            if (outputFd >= 0)
                ::dup2(outputFd, 3);
            if (fileSizeLimit != 0) {
                ::signal(SIGXFSZ, SIG_DFL);
                rlimit limit{};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = fileSizeLimit;
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            std::vector<char*> argv;
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            std::vector<char*> envp;
            for (const std::string& entry : environment)
                envp.push_back(const_cast<char*>(entry.c_str()));
            envp.push_back(nullptr);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
    }

    // The exit status once it ended within the time; none while it runs.
    std::optional<int> m_Wait(int timeoutMs)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (pid > 0) {
            int status = 0;
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (Clock::now() > end)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }

    bool m_Running()
    {
        if (pid <= 0)
            return false;
        int status = 0;
        return ::waitpid(pid, &status, WNOHANG) == 0;
    }

    void m_Stop()
    {
        if (pid <= 0)
            return;
        ::kill(pid, SIGTERM);
        if (!m_Wait(3000)) {
            ::kill(pid, SIGKILL);
            m_Wait(3000);
        }
    }
};

// One test's world: a display, a bus (unless left out) and folders.
class ProgramSession {
public:
    // The screen is width x height pixels of 24 bits.
    explicit ProgramSession(bool withBus = true, const std::string& screen = "1280x1024")
    {
        char folder[] = "/tmp/tarvex-e2e-XXXXXX";
        if (!::mkdtemp(folder))
            return;
        m_work = folder;
        for (const char* name : {"data", "config", "runtime"})
            std::filesystem::create_directories(m_work + "/" + name);
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return;
        m_xvfb.m_Start({"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", screen + "x24", "-nolisten", "tcp"}, {},
                       m_work + "/xvfb.log", pipeFds[1]);
        ::close(pipeFds[1]);
        std::string number;
        char c = 0;
        while (::read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipeFds[0]);
        if (number.empty())
            return;
        m_display = ":" + number;
        if (withBus) {
            const std::string socket = m_work + "/bus";
            m_bus.m_Start({"/usr/bin/dbus-daemon", "--session", "--nofork", "--address=unix:path=" + socket}, {},
                          m_work + "/bus.log");
            for (int i = 0; i < 200 && !std::filesystem::exists(socket); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            m_busAddress = "unix:path=" + socket;
        } else {
            // No bus can be reached (and none is started on the display's behalf).
            m_busAddress = "unix:path=" + m_work + "/no-bus";
        }
        m_x = XOpenDisplay(m_display.c_str());
    }

    ~ProgramSession()
    {
        if (m_x)
            XCloseDisplay(m_x);
        m_bus.m_Stop();
        m_xvfb.m_Stop();
        std::error_code ec;
        if (!m_work.empty())
            std::filesystem::remove_all(m_work, ec);
    }

    bool m_Ready() const { return m_x != nullptr; }
    const std::string& m_Work() const { return m_work; }

    std::map<std::string, std::string> m_Environment(const std::string& locale = "C.UTF-8") const
    {
        return {{"DISPLAY", m_display},
                {"DBUS_SESSION_BUS_ADDRESS", m_busAddress},
                {"TARVEX_DATA_DIR", m_work + "/data"},
                {"TARVEX_CONFIG_DIR", m_work + "/config"},
                {"XDG_RUNTIME_DIR", m_work + "/runtime"},
                {"HOME", m_work},
                {"NO_AT_BRIDGE", "1"},
                {"LC_ALL", locale},
                {"LANGUAGE", "(unset)"},
                {"LANG", locale}};
    }

    // Starts the program with the arguments (and more variables, if any),
    // under a file-size limit when one is given.
    void m_Start(Child& child, const std::vector<std::string>& arguments, const std::string& locale = "C.UTF-8",
                 const std::map<std::string, std::string>& more = {}, rlim_t fileSizeLimit = 0)
    {
        std::vector<std::string> argv{TARVEX_PROGRAM_PATH};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::map<std::string, std::string> environment = m_Environment(locale);
        for (const auto& [key, value] : more)
            environment[key] = value;
        child.m_Start(argv, environment, m_work + "/program.log", -1, fileSizeLimit);
    }

    // Runs a command on this display; its standard output.
    std::string m_Run(const std::vector<std::string>& arguments)
    {
        const std::string out = m_work + "/command.out";
        std::filesystem::remove(out);
        Child child;
        child.m_Start(arguments, m_Environment(), out);
        child.m_Wait(10000);
        std::ifstream file(out);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The visible top-level windows named "Tarvex".
    std::vector<Window> m_ProgramWindows()
    {
        std::vector<Window> windows;
        std::istringstream ids(m_Run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^Tarvex$"}));
        for (unsigned long id = 0; ids >> id;)
            windows.push_back(Window(id));
        return windows;
    }

    bool m_WaitForWindows(std::size_t count, int timeoutMs = 20000)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < end) {
            if (m_ProgramWindows().size() == count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // The window manager's close request, as the title bar's close button sends it.
    void m_RequestClose(Window window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_x, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(m_x, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_x, window, False, NoEventMask, &event);
        XFlush(m_x);
    }

    // A pixel of the screen as 0xRRGGBB.
    uint32_t m_Pixel(int x, int y)
    {
        XImage* image = XGetImage(m_x, DefaultRootWindow(m_x), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        const uint32_t pixel = uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    // A run of pixels of the screen as 0xRRGGBB: `length` pixels of row y
    // from x on (none when they cannot be read).
    std::vector<uint32_t> m_Row(int x, int y, int length)
    {
        std::vector<uint32_t> pixels;
        XImage* image = XGetImage(m_x, DefaultRootWindow(m_x), x, y, unsigned(length), 1, AllPlanes, ZPixmap);
        if (!image)
            return pixels;
        for (int i = 0; i < length; ++i)
            pixels.push_back(uint32_t(XGetPixel(image, i, 0)) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }

    std::string m_ReadData(const std::string& name) const
    {
        std::ifstream file(m_work + "/data/" + name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // What the program wrote: its output and its error log.
    std::string m_Diagnostics() const
    {
        std::ifstream file(m_work + "/program.log");
        std::stringstream text;
        text << file.rdbuf();
        return "program output:\n" + text.str() + "\nerror log:\n" + m_ReadData("errorlog.txt");
    }

    std::string m_WritePlan() const
    {
        const std::string path = m_work + "/Two rooms.json";
        std::ofstream(path) << tarvex_test::TwoRoomPlanJsonWithoutMeshes().dump();
        return path;
    }

private:
    std::string m_work;
    std::string m_display;
    std::string m_busAddress;
    Child m_xvfb;
    Child m_bus;
    Display* m_x = nullptr;
};

class ProgramEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* program : {"Xvfb", "xdotool", "dbus-daemon"})
            if (!HaveProgram(program))
                GTEST_SKIP() << program << " is not installed";
    }
};

// ---- one copy per user ---------------------------------------------------------------------

TEST_F(ProgramEndToEnd, ASecondStartExitsAtOnceWithAndWithoutABus)
{
    for (const bool withBus : {true, false}) {
        SCOPED_TRACE(withBus ? "with a session bus" : "without a session bus");
        ProgramSession session(withBus);
        ASSERT_TRUE(session.m_Ready());
        Child first;
        session.m_Start(first, {});
        ASSERT_TRUE(session.m_WaitForWindows(1));

        Child second;
        session.m_Start(second, {});
        EXPECT_EQ(second.m_Wait(15000), std::optional<int>(0));
        EXPECT_TRUE(first.m_Running());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(session.m_ProgramWindows().size(), 1u);
    }
}

// ---- closing -------------------------------------------------------------------------------

TEST_F(ProgramEndToEnd, ClosingOverAnUnchangedPlanClosesAndKeepsThePlacement)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {session.m_WritePlan()});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    session.m_RequestClose(session.m_ProgramWindows().front());
    EXPECT_EQ(program.m_Wait(15000), std::optional<int>(0)) << session.m_Diagnostics();
    EXPECT_NE(session.m_ReadData("settings.txt").find("window"), std::string::npos);
}

TEST_F(ProgramEndToEnd, UnderAFileSizeLimitWritesFailAndTheProgramLives)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    const std::string plan = session.m_WritePlan();
    Child program;
    // Too small for the settings, the logs and the program's own output:
    // each write past it fails instead of ending the program.
    session.m_Start(program, {plan}, "C.UTF-8", {}, 16);
    ASSERT_TRUE(session.m_WaitForWindows(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(program.m_Running());
    session.m_RequestClose(session.m_ProgramWindows().front());
    EXPECT_EQ(program.m_Wait(15000), std::optional<int>(0)) << session.m_Diagnostics();
    // The placement did not fit: the settings were not written.
    EXPECT_EQ(session.m_ReadData("settings.txt").find("window"), std::string::npos);
}

// No input of the window changes a plan yet: a room moved by a held press is
// made again at its new place by the room editor, and the item editors,
// toolbars and room tools are still to come. The window test
// ClosingOverAChangedPlanAsksNoKeepsItYesQuits covers the question through
// the window's own close request meanwhile.
constexpr const char* kWaitsForAnEdit = "no input of the window changes a plan until the room editor lands";

TEST_F(ProgramEndToEnd, ClosingOverAChangedPlanAsksNoKeepsItYesQuits)
{
    GTEST_SKIP() << kWaitsForAnEdit;
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {"/allowRoomDragging", session.m_WritePlan()});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    const Window window = session.m_ProgramWindows().front();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // A room held for more than a second, then dragged a little way: a change.
    session.m_Run({"/usr/bin/xdotool", "mousemove", "260", "365", "mousedown", "1", "sleep", "1.5", "mousemove", "280",
                   "375", "mousemove", "300", "385", "mouseup", "1"});
    session.m_RequestClose(window);
    // The question is a second window of the program.
    ASSERT_TRUE(session.m_WaitForWindows(2)) << session.m_Diagnostics();
    const auto windows = session.m_ProgramWindows();
    const Window question = windows.front() == window ? windows.back() : windows.front();
    session.m_Run({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(question)});
    session.m_Run({"/usr/bin/xdotool", "key", "--clearmodifiers", "alt+n"});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    EXPECT_TRUE(program.m_Running());

    session.m_RequestClose(window);
    ASSERT_TRUE(session.m_WaitForWindows(2));
    const auto again = session.m_ProgramWindows();
    const Window second = again.front() == window ? again.back() : again.front();
    session.m_Run({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(second)});
    session.m_Run({"/usr/bin/xdotool", "key", "--clearmodifiers", "alt+y"});
    EXPECT_EQ(program.m_Wait(15000), std::optional<int>(0));
    EXPECT_NE(session.m_ReadData("settings.txt").find("window"), std::string::npos);
}

TEST_F(ProgramEndToEnd, StartsAndClosesUnderAGermanLocale)
{
    if (!HaveProgram("locale") || std::system("locale -a 2>/dev/null | grep -qix 'de_DE\\.utf-\\?8'") != 0)
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {}, "de_DE.UTF-8");
    ASSERT_TRUE(session.m_WaitForWindows(1));
    session.m_RequestClose(session.m_ProgramWindows().front());
    EXPECT_EQ(program.m_Wait(15000), std::optional<int>(0));
    // The placement is written with plain digits whatever the locale.
    const std::string settings = session.m_ReadData("settings.txt");
    const std::size_t at = settings.find("window");
    ASSERT_NE(at, std::string::npos);
    const std::string line = settings.substr(at, settings.find('\n', at) - at);
    EXPECT_EQ(line.find_first_not_of("window=:\" 0123456789,\r"), std::string::npos) << line;
}

// ---- painting --------------------------------------------------------------------------------

TEST_F(ProgramEndToEnd, APlanOnTheCommandLineShowsItsRoomFills)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {session.m_WritePlan()});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The window sits at the top-left corner of the bare display; the two
    // rooms fill the middle of its width, the corner shows the background.
    const uint32_t background = session.m_Pixel(5, 5);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{260, 365}, {520, 365}})
        EXPECT_NE(session.m_Pixel(x, y), background) << x << "," << y;
}

TEST_F(ProgramEndToEnd, TheWheelZoomsAboutThePointer)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {session.m_WritePlan()});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // From a point inside a room, the distance to the room's edge along the
    // row grows by the zoom step (1.2) when the wheel turns there.
    const int x = 260;
    const int y = 365;
    const uint32_t fill = session.m_Pixel(x, y);
    const auto edgeDistance = [&] {
        int d = 0;
        while (d < 600 && session.m_Pixel(x + d, y) == fill)
            ++d;
        return d;
    };
    const int before = edgeDistance();
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "4"});
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(session.m_Pixel(x, y), fill);
    EXPECT_NEAR(edgeDistance(), before * 1.2, 3);
}

// ---- the frame -------------------------------------------------------------------------------

bool IsWallPixel(uint32_t pixel)
{
    return (pixel & 0xFF) < 0x20 && ((pixel >> 8) & 0xFF) < 0x20 && (pixel >> 16) < 0x20;
}

// The first pixel of the row, from the left, as dark as a wall; -1 when none.
int FirstWallPixel(const std::vector<uint32_t>& row)
{
    for (std::size_t x = 0; x < row.size(); ++x)
        if (IsWallPixel(row[x]))
            return int(x);
    return -1;
}

// The row's first wall pixel once the plan is painted fitted to the window
// (`length` pixels wide from the screen's left edge): its walls are then
// centred on the window, with the background on either side. -1 when that
// does not happen within 20 seconds.
int FittedWallPixel(ProgramSession& session, int y, int length)
{
    const auto end = Clock::now() + std::chrono::seconds(20);
    int fitted = -1;
    while (Clock::now() < end) {
        const std::vector<uint32_t> row = session.m_Row(0, y, length);
        const int first = FirstWallPixel(row);
        int last = length - 1;
        while (last > first && !IsWallPixel(row[std::size_t(last)]))
            --last;
        // (The bare screen is black, as dark as a wall.)
        const bool centred = first > 10 && last < length - 10 && std::abs(first + last - length) <= 6;
        // Fitted the same on two looks 300 ms apart (a late size fits again).
        if (centred && first == fitted)
            return first;
        fitted = centred ? first : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return -1;
}

// A pan of 50 steps of 4 pixels on a full-HD window, the steps sent as fast
// as they go: the time from the last step until the window shows the plan
// where the pointer left it (printed, and recorded as "pan_lag"). Every
// frame the display server spends on adds to it; the bound leaves room for
// a loaded machine and a sanitizer build.
TEST_F(ProgramEndToEnd, APanOnAFullHdWindowCatchesUpWithThePointer)
{
    ProgramSession session(true, "1920x1080");
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {session.m_WritePlan()});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    const std::string window = std::to_string(session.m_ProgramWindows().front());
    session.m_Run({"/usr/bin/xdotool", "windowmove", window, "0", "0", "windowsize", window, "1920", "1080"});
    // The plan fills the middle of the window; its left wall crosses row 550
    // and the grey beside it at (300, 900) is free of rooms: a press there
    // pans the plan.
    const int row = 550;
    const int start = FittedWallPixel(session, row, 1920);
    ASSERT_GT(start, 300) << session.m_Diagnostics();
    ASSERT_LT(start, 1400);
    constexpr int kSteps = 50;
    constexpr int kStep = 4;
    std::vector<std::string> pan{"/usr/bin/xdotool", "mousemove", "300", "900", "mousedown", "1"};
    for (int step = 1; step <= kSteps; ++step)
        pan.insert(pan.end(), {"mousemove", std::to_string(300 + kStep * step), "900"});
    session.m_Run(pan);
    const auto lastStep = Clock::now();
    int edge = FirstWallPixel(session.m_Row(0, row, 1920));
    while (edge != start + kSteps * kStep && Clock::now() - lastStep < std::chrono::seconds(30)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        edge = FirstWallPixel(session.m_Row(0, row, 1920));
    }
    const double lag = std::chrono::duration<double>(Clock::now() - lastStep).count();
    session.m_Run({"/usr/bin/xdotool", "mouseup", "1"});
    EXPECT_EQ(edge, start + kSteps * kStep) << session.m_Diagnostics();
    const std::string shown = std::to_string(int(lag * 1000)) + " ms";
    RecordProperty("pan_lag", shown);
    std::cout << "[ pan lag  ] " << shown << std::endl;
    EXPECT_LT(lag, 5.0);
}

// How many times the colour changes along the row.
int ColourChanges(const std::vector<uint32_t>& row)
{
    int changes = 0;
    for (std::size_t x = 1; x < row.size(); ++x)
        if (row[x] != row[x - 1])
            ++changes;
    return changes;
}

// Opening a large plan, as a surveyor opens one: a floor of 160 rooms in
// rows of 8 (eight walls and three items each, shared walls, no stored mesh,
// so the floor's mesh is built on opening), from the program's start until
// the full-HD window shows the rooms (a row across the upper part of the
// window crosses the walls of a row of rooms, the same on two looks 300 ms
// apart), its first paint included. The time is printed and recorded as
// "open_160_rooms". It runs only when TARVEX_E2E_OPEN_TIMING is set (to
// anything): while building a floor's mesh grows faster than the floor, it
// takes minutes in the sanitizer build.
TEST_F(ProgramEndToEnd, APlanOf160RoomsOpensAndShowsItsRooms)
{
    if (!std::getenv("TARVEX_E2E_OPEN_TIMING"))
        GTEST_SKIP() << "set TARVEX_E2E_OPEN_TIMING to time opening a plan of 160 rooms";
    ProgramSession session(true, "1920x1080");
    ASSERT_TRUE(session.m_Ready());
    const std::string path = session.m_Work() + "/160 rooms.json";
    {
        tarvex_test::GeneratedPlan generated;
        generated.m_Generate(1, 160);
        nlohmann::json plan = generated.plan->m_SaveDataToJson();
        for (auto& floor : plan["floors"])
            floor.erase("mesh");
        std::ofstream(path) << plan.dump();
    }
    Child program;
    const auto start = Clock::now();
    session.m_Start(program, {path});
    const auto shown = [&session] {
        for (const int y : {250, 290, 330, 370})
            if (ColourChanges(session.m_Row(0, y, 1920)) >= 12)
                return true;
        return false;
    };
    bool sized = false;
    bool seen = false;
    std::optional<Clock::time_point> firstSeen;
    while (Clock::now() - start < std::chrono::minutes(15) && program.m_Running()) {
        if (!sized) {
            const auto windows = session.m_ProgramWindows();
            if (!windows.empty()) {
                const std::string window = std::to_string(windows.front());
                session.m_Run(
                    {"/usr/bin/xdotool", "windowmove", window, "0", "0", "windowsize", window, "1920", "1080"});
                sized = true;
            }
        } else if (shown()) {
            if (seen)
                break;
            seen = true;
            firstSeen = Clock::now();
        } else {
            seen = false;
            firstSeen.reset();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ASSERT_TRUE(firstSeen && seen) << session.m_Diagnostics();
    const double seconds = std::chrono::duration<double>(*firstSeen - start).count();
    const std::string text = std::to_string(int(seconds * 1000)) + " ms";
    RecordProperty("open_160_rooms", text);
    std::cout << "[ open 160 ] " << text << std::endl;
}

// At double scale (GDK_SCALE=2) the frame is drawn at the screen's
// resolution, not drawn at half and scaled up: the background's top line,
// one unit wide on the window's top edge, is one exact screen row of its
// grey (an upscaled frame smears it over three rows of mixed greys), and
// the left wall's edge goes from the background to black in at most one
// mixed pixel (an upscaled frame takes several).
TEST_F(ProgramEndToEnd, AtDoubleScaleTheFrameIsDrawnAtTheScreensResolution)
{
    ProgramSession session(true, "2560x1600");
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {session.m_WritePlan()}, "C.UTF-8", {{"GDK_SCALE", "2"}});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    // The window's middle row (the window is 730 units high).
    const int wall = FittedWallPixel(session, 730, 1560);
    ASSERT_GT(wall, 10) << session.m_Diagnostics();

    const std::vector<uint32_t> column{session.m_Pixel(500, 0), session.m_Pixel(500, 1), session.m_Pixel(500, 2)};
    EXPECT_EQ(column, (std::vector<uint32_t>{0x808080, 0xC8C8C8, 0xC8C8C8}));

    const std::vector<uint32_t> row = session.m_Row(0, 730, 1560);
    int mixed = 0;
    for (int x = wall - 10; x < wall; ++x)
        if (row[std::size_t(x)] < 0xA0A0A0)
            ++mixed;
    EXPECT_LE(mixed, 1) << "the wall's edge is blurred";
}

// ---- the item editors ------------------------------------------------------------------------

// Every item object of the plan's JSON whose saved type code is the code.
void FindItems(nlohmann::json& json, int typeCode, std::vector<nlohmann::json*>& found)
{
    if (json.is_object()) {
        if (auto type = json.find("itemType"); type != json.end() && type->is_number_integer() && *type == typeCode
            && json.contains("onSide"))
            found.push_back(&json);
        for (auto& [key, value] : json.items())
            FindItems(value, typeCode, found);
    } else if (json.is_array()) {
        for (auto& value : json)
            FindItems(value, typeCode, found);
    }
}

// Translucent red over a light background: a handle's square.
bool IsHandlePixel(uint32_t pixel)
{
    const int r = int(pixel >> 16);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return r > 200 && g > 80 && g < 230 && std::abs(g - b) < 20;
}

// Pixels of a handle's square in the column x between the rows.
int HandlePixelsInColumn(ProgramSession& session, int x, int top, int bottom)
{
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        if (IsHandlePixel(session.m_Pixel(x, y)))
            ++count;
    return count;
}

// Sets the plan's single door as the door tests use it: 900 wide and deep,
// a single door at 2000 along the first room's top wall.
void SetTheDoor(nlohmann::json& plan, std::vector<nlohmann::json*>& doors)
{
    FindItems(plan, 6, doors);
    for (nlohmann::json* door : doors) {
        (*door)["onSide"] = 2000;
        (*door)["size"] = 900;
        (*door)["depth"] = 900;
        (*door)["subType"] = 0;
    }
}

// The plan as the program's window shows it fitted: the window's width, the
// first and last wall pixels along the row, and the pixels per plan unit
// for a plan that wide between those walls (first -1 when not fitted).
struct FittedPlan {
    int width = 0;
    int first = -1;
    int last = -1;
    double scale = 0.0;
};

FittedPlan FindFittedPlan(ProgramSession& session, int row, double planWidth)
{
    FittedPlan fitted;
    const std::string geometry = session.m_Run(
        {"/usr/bin/xdotool", "getwindowgeometry", "--shell", std::to_string(session.m_ProgramWindows().front())});
    const std::size_t widthAt = geometry.find("WIDTH=");
    if (widthAt == std::string::npos)
        return fitted;
    fitted.width = std::atoi(geometry.c_str() + widthAt + 6);
    fitted.first = FittedWallPixel(session, row, fitted.width);
    if (fitted.first < 0)
        return fitted;
    const std::vector<uint32_t> pixels = session.m_Row(0, row, fitted.width);
    fitted.last = fitted.width - 1;
    while (fitted.last > fitted.first && !IsWallPixel(pixels[std::size_t(fitted.last)]))
        --fitted.last;
    fitted.scale = double(fitted.last - fitted.first) / planWidth;
    return fitted;
}

// The first dark band of a wall in the column at or below the row `from`
// and above `to`: its first row and the row after it ((to, to) when none).
std::pair<int, int> WallBandInColumn(ProgramSession& session, int column, int from, int to)
{
    int top = from;
    while (top < to && !IsWallPixel(session.m_Pixel(column, top)))
        ++top;
    int bottom = top;
    while (bottom < to && IsWallPixel(session.m_Pixel(column, bottom)))
        ++bottom;
    return {top, bottom};
}

// The id of the wall of the room's JSON whose corner is the point; -1 when
// none.
int WallIdAtCorner(const nlohmann::json& room, int x, int y)
{
    for (const auto& wall : room["walls"])
        if (wall["corner"]["x"] == x && wall["corner"]["y"] == y)
            return wall["id"].get<int>();
    return -1;
}

// Writes the plan under the name, starts the program on it and finds the
// plan fitted in its window along row 365, the plan being that wide there
// (first -1 when the window did not show).
FittedPlan StartOnPlan(ProgramSession& session, Child& program, const nlohmann::json& plan, const std::string& name,
                       double planWidth)
{
    const std::string path = session.m_Work() + "/" + name;
    std::ofstream(path) << plan.dump();
    session.m_Start(program, {path});
    if (!session.m_WaitForWindows(1))
        return {};
    return FindFittedPlan(session, 365, planWidth);
}

// A plan with a single door 900 wide in the middle of the first room's first
// wall: a click on it draws it selected with its end handles, and a drag of
// 60 pixels along the wall moves it, as the newest auto-save shows.
TEST_F(ProgramEndToEnd, ADoorIsSelectedByAClickAndMovedByADragAlongItsWall)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    std::vector<nlohmann::json*> doors;
    SetTheDoor(plan, doors);
    ASSERT_EQ(doors.size(), 1u);
    const std::string path = session.m_Work() + "/Door.json";
    std::ofstream(path) << plan.dump();
    Child program;
    session.m_Start(program, {path});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    // The plan's walls along a row through both rooms: room one's left wall
    // (plan x 0) to room two's right wall (plan x 7100).
    const int row = 365;
    const FittedPlan fitted = FindFittedPlan(session, row, 7100.0);
    ASSERT_GT(fitted.first, 10) << fitted.width << "\n" << session.m_Diagnostics();
    const int first = fitted.first;
    const double scale = fitted.scale;
    ASSERT_GT(scale, 0.02);
    // The first wall runs along the room's top: its dark band in a column
    // away from the door.
    const auto [top, bottom] = WallBandInColumn(session, first + int(500 * scale), 0, row);
    ASSERT_LT(top, row);
    const int wallY = (top + bottom) / 2;
    const int doorX = first + int(2000 * scale);
    const int span = int(900 * scale);
    const int leftEnd = doorX - span / 2;
    const int rightEnd = doorX + span / 2;
    const int bandTop = std::max(0, top - span);
    const int bandBottom = bottom + span;
    EXPECT_EQ(HandlePixelsInColumn(session, leftEnd, bandTop, bandBottom), 0) << "no handles before the click";

    // A click on the door: it is drawn selected (red) with its end handles.
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(doorX), std::to_string(wallY), "click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int red = 0;
    for (const uint32_t pixel : session.m_Row(leftEnd, wallY, span))
        if ((pixel >> 16) > 0xC0 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel & 0xFF) < 0x60)
            ++red;
    int redAround = red;
    for (int y = bandTop; y <= bandBottom && redAround == 0; y += 2)
        for (const uint32_t pixel : session.m_Row(leftEnd, y, span))
            if ((pixel >> 16) > 0xC0 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel & 0xFF) < 0x60)
                ++redAround;
    EXPECT_GT(redAround, 0) << "the door is drawn selected\n" << session.m_Diagnostics();
    int leftHandle = 0;
    int rightHandle = 0;
    for (int dx = -3; dx <= 3; ++dx) {
        leftHandle += HandlePixelsInColumn(session, leftEnd + dx, bandTop, bandBottom);
        rightHandle += HandlePixelsInColumn(session, rightEnd + dx, bandTop, bandBottom);
    }
    EXPECT_GT(leftHandle, 0) << "the start end's handle";
    EXPECT_GT(rightHandle, 0) << "the far end's handle";

    // A press on the door and a move of 60 pixels along its wall.
    std::vector<std::string> drag{"/usr/bin/xdotool", "mousemove", std::to_string(doorX), std::to_string(wallY),
                                  "mousedown", "1"};
    for (int step = 1; step <= 6; ++step)
        drag.insert(drag.end(), {"sleep", "0.05", "mousemove", std::to_string(doorX + 10 * step), std::to_string(wallY)});
    drag.insert(drag.end(), {"sleep", "0.2", "mouseup", "1"});
    session.m_Run(drag);
    const auto end = Clock::now() + std::chrono::seconds(20);
    int moved = 2000;
    while (Clock::now() < end) {
        nlohmann::json saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        std::vector<nlohmann::json*> found;
        FindItems(saved, 6, found);
        if (found.size() == 1 && (*found[0])["onSide"].is_number_integer())
            moved = (*found[0])["onSide"].get<int>();
        if (moved != 2000)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_NEAR(moved, 2000 + 60.0 / scale, 10.0 / scale) << session.m_Diagnostics();
}

// A plan of one 4000 x 3000 room with a door 900 wide in the middle of its
// top wall: the door pressed and dragged across the room onto the bottom
// wall stands on that wall where it was dropped, as the newest auto-save
// shows, with its width and on the room's side of the wall.
TEST_F(ProgramEndToEnd, ADoorDraggedAcrossTheRoomGoesOntoTheOppositeWall)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    auto& rooms = plan["floors"][0]["rooms"];
    ASSERT_EQ(rooms.size(), 2u);
    rooms.erase(1);
    // Only the door stays on the room's walls.
    auto& items = rooms[0]["items"];
    for (std::size_t i = items.size(); i-- > 0;)
        if (items[i].is_object() && items[i].value("itemType", -1) != 6)
            items.erase(i);
    std::vector<nlohmann::json*> doors;
    SetTheDoor(plan, doors);
    ASSERT_EQ(doors.size(), 1u);
    const int bottomWallId = WallIdAtCorner(rooms[0], 4000, 3000);
    ASSERT_NE(bottomWallId, -1) << rooms[0]["walls"].dump();
    Child program;
    // The room's left and right walls along a row through it.
    const int row = 365;
    const FittedPlan fitted = StartOnPlan(session, program, plan, "Door in one room.json", 4000.0);
    ASSERT_GT(fitted.first, 10) << fitted.width << "\n" << session.m_Diagnostics();
    const int first = fitted.first;
    const double scale = fitted.scale;
    ASSERT_GT(scale, 0.02);
    // The top and bottom walls' dark bands in a column away from the door.
    const int column = first + int(500 * scale);
    const auto [top, topEnd] = WallBandInColumn(session, column, 0, row);
    ASSERT_LT(top, row);
    constexpr int kScreenBottom = 1000;
    const auto [bottom, bottomEnd] = WallBandInColumn(session, column, topEnd + 5, kScreenBottom);
    ASSERT_LT(bottom, kScreenBottom) << session.m_Diagnostics();
    const int wallY = (top + topEnd) / 2;
    const int dropY = (bottom + bottomEnd) / 2;
    const int doorX = first + int(2000 * scale);
    const int dropX = first + int(1500 * scale);

    std::vector<std::string> drag{"/usr/bin/xdotool", "mousemove", std::to_string(doorX), std::to_string(wallY),
                                  "mousedown", "1"};
    constexpr int kSteps = 12;
    for (int step = 1; step <= kSteps; ++step)
        drag.insert(drag.end(), {"sleep", "0.05", "mousemove",
                                 std::to_string(doorX + (dropX - doorX) * step / kSteps),
                                 std::to_string(wallY + (dropY - wallY) * step / kSteps)});
    drag.insert(drag.end(), {"sleep", "0.2", "mouseup", "1"});
    session.m_Run(drag);

    const auto end = Clock::now() + std::chrono::seconds(20);
    nlohmann::json door;
    while (Clock::now() < end) {
        nlohmann::json saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        std::vector<nlohmann::json*> found;
        FindItems(saved, 6, found);
        if (found.size() == 1 && (*found[0]).value("wallId", -1) == bottomWallId) {
            door = *found[0];
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(door.is_object()) << "the door is on the bottom wall\n" << session.m_Diagnostics();
    // The bottom wall runs from (4000, 3000) to (0, 3000): the drop at plan
    // x 1500 is 2500 along it.
    EXPECT_NEAR(door["onSide"].get<int>(), 2500, 10.0 / scale);
    EXPECT_EQ(door["size"].get<int>(), 900);
    EXPECT_EQ(door["isOuter"].get<int>(), 0);
}

// ---- the item catalogue ----------------------------------------------------------------------

// Pixels that differ between two runs of the same screen rows.
int ChangedPixels(const std::vector<std::vector<uint32_t>>& before, const std::vector<std::vector<uint32_t>>& after)
{
    int changed = 0;
    for (std::size_t row = 0; row < before.size() && row < after.size(); ++row)
        for (std::size_t i = 0; i < before[row].size() && i < after[row].size(); ++i)
            if (before[row][i] != after[row][i])
                ++changed;
    return changed;
}

// A plan of one 4000 x 3000 room without items: with the pointer over the
// room, the key D starts a single door; moved onto the top wall it shows
// there, and a click puts it on that wall at the click, as wide as the
// single-door default, as the newest auto-save shows; it is drawn there.
TEST_F(ProgramEndToEnd, TheKeyDAddsASingleDoorWhereTheWallIsClicked)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    auto& rooms = plan["floors"][0]["rooms"];
    ASSERT_EQ(rooms.size(), 2u);
    rooms.erase(1);
    rooms[0]["items"] = nlohmann::json::array();
    const int topWallId = WallIdAtCorner(rooms[0], 0, 0);
    ASSERT_NE(topWallId, -1) << rooms[0]["walls"].dump();
    Child program;
    const int row = 365;
    const FittedPlan fitted = StartOnPlan(session, program, plan, "One room.json", 4000.0);
    ASSERT_GT(fitted.first, 10) << fitted.width << "\n" << session.m_Diagnostics();
    const int first = fitted.first;
    const double scale = fitted.scale;
    ASSERT_GT(scale, 0.02);
    const int column = first + int(500 * scale);
    const std::pair<int, int> band = WallBandInColumn(session, column, 0, row);
    ASSERT_LT(band.first, row);
    const int topEnd = band.second;
    const int wallY = (band.first + topEnd) / 2;
    const int doorX = first + int(2000 * scale);
    const int span = int(762 * scale);
    // The rows under the wall where the door swings into the room.
    const auto sample = [&] {
        std::vector<std::vector<uint32_t>> rows;
        for (int y = topEnd + 2; y < topEnd + span; y += 3)
            rows.push_back(session.m_Row(doorX - span / 2, y, span));
        return rows;
    };
    const auto before = sample();

    // The pointer over the middle of the room, the key D, then a move onto
    // the top wall (the ghost shows the door there) and a click.
    const int middleY = wallY + int(1500 * scale);
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(doorX), std::to_string(middleY), "sleep", "0.3",
                   "key", "d", "sleep", "0.5"});
    std::vector<std::string> move{"/usr/bin/xdotool"};
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step)
        move.insert(move.end(), {"mousemove", std::to_string(doorX),
                                 std::to_string(middleY + (wallY + 2 - middleY) * step / kSteps), "sleep", "0.05"});
    move.insert(move.end(), {"sleep", "0.5", "click", "1"});
    session.m_Run(move);

    const auto end = Clock::now() + std::chrono::seconds(20);
    nlohmann::json door;
    while (Clock::now() < end) {
        nlohmann::json saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        std::vector<nlohmann::json*> found;
        FindItems(saved, 6, found);
        if (found.size() == 1) {
            door = *found[0];
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(door.is_object()) << "a door was added\n" << session.m_Diagnostics();
    EXPECT_EQ(door.value("subType", -1), 0) << door.dump();
    EXPECT_EQ(door.value("wallId", -1), topWallId) << door.dump();
    EXPECT_NEAR(door["onSide"].get<int>(), 2000, 10.0 / scale) << door.dump();
    EXPECT_EQ(door["size"].get<int>(), 762) << door.dump();
    // Its drawing: the door's pixels under the wall have changed.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_GT(ChangedPixels(before, sample()), span / 2) << session.m_Diagnostics();
}

// ---- windows and the water cylinder -----------------------------------------------------------

// A plan of one 4000 x 3000 room without items: the key W starts the
// ordinary window; moved onto the room's top wall (an outer wall) and
// clicked, the window stands there with the window editor's width for the
// free stretch (3800 between the end clearances, longer than 2500: the
// window's own 1000, centred at the click), as the newest auto-save shows;
// the screenshot shows it drawn.
TEST_F(ProgramEndToEnd, TheKeyWPlacesAWindowAsWideAsItsEditorGivesTheFreeStretch)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    auto& rooms = plan["floors"][0]["rooms"];
    ASSERT_EQ(rooms.size(), 2u);
    rooms.erase(1);
    rooms[0]["items"] = nlohmann::json::array();
    const int topWallId = WallIdAtCorner(rooms[0], 0, 0);
    ASSERT_NE(topWallId, -1) << rooms[0]["walls"].dump();
    Child program;
    const int row = 365;
    const FittedPlan fitted = StartOnPlan(session, program, plan, "Window room.json", 4000.0);
    ASSERT_GT(fitted.first, 10) << fitted.width << "\n" << session.m_Diagnostics();
    const double scale = fitted.scale;
    ASSERT_GT(scale, 0.02);
    const std::pair<int, int> band = WallBandInColumn(session, fitted.first + int(500 * scale), 0, row);
    ASSERT_LT(band.first, row);
    const int wallY = (band.first + band.second) / 2;
    const int windowX = fitted.first + int(1800 * scale);
    const int span = int(1000 * scale);
    // The wall band where the window is drawn.
    const auto sample = [&] {
        std::vector<std::vector<uint32_t>> rows;
        for (int y = band.first; y < band.second; ++y)
            rows.push_back(session.m_Row(windowX - span / 2, y, span));
        return rows;
    };
    const auto before = sample();

    const int middleY = wallY + int(1500 * scale);
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(windowX), std::to_string(middleY), "sleep", "0.3",
                   "key", "w", "sleep", "0.5"});
    std::vector<std::string> move{"/usr/bin/xdotool"};
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step)
        move.insert(move.end(), {"mousemove", std::to_string(windowX),
                                 std::to_string(middleY + (wallY - middleY) * step / kSteps), "sleep", "0.05"});
    move.insert(move.end(), {"sleep", "0.5", "click", "1"});
    session.m_Run(move);

    const auto end = Clock::now() + std::chrono::seconds(20);
    nlohmann::json window;
    while (Clock::now() < end) {
        nlohmann::json saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        std::vector<nlohmann::json*> found;
        FindItems(saved, 0, found);
        if (found.size() == 1) {
            window = *found[0];
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(window.is_object()) << "a window was added\n" << session.m_Diagnostics();
    EXPECT_EQ(window.value("subType", -1), 0) << window.dump();
    EXPECT_EQ(window.value("wallId", -1), topWallId) << window.dump();
    EXPECT_EQ(window["size"].get<int>(), 1000) << window.dump();
    EXPECT_NEAR(window["onSide"].get<int>(), 1800, 10.0 / scale) << window.dump();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_GT(ChangedPixels(before, sample()), span / 2) << session.m_Diagnostics();
}

namespace {

// The menu's fill colour on screen (red 240, green 240, blue 255).
constexpr uint32_t s_menuFillOnScreen = 0xF0F0FF;

int MenuFillPixels(ProgramSession& session, int left, int top, int width, int height)
{
    int count = 0;
    for (int y = top; y < top + height; y += 2)
        for (const uint32_t pixel : session.m_Row(left, y, width))
            if ((pixel & 0xFFFFFF) == s_menuFillOnScreen)
                ++count;
    return count;
}

} // namespace

// A water cylinder standing in the room against its top wall: a click on it
// opens its menu, Enter runs the menu's first command ("Capacity..."), the
// capacity pad opens and xdotool types 1, 2, 0 and Enter: the newest
// auto-save holds 120 litres in thousandths, and the menu opens again (its
// fill on the screenshot).
TEST_F(ProgramEndToEnd, TheCylindersCapacityIsTypedOnItsPadAndTheMenuReopens)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    std::vector<nlohmann::json*> doors;
    FindItems(plan, 6, doors);
    ASSERT_FALSE(doors.empty());
    // The first door becomes the cylinder: same wall and id, its own kind.
    nlohmann::json& cylinder = *doors.front();
    cylinder.erase("roomItemDoor");
    cylinder["itemType"] = 48;
    cylinder["subType"] = -1;
    cylinder["onSide"] = 2000;
    cylinder["size"] = 800;
    cylinder["depth"] = 800;
    cylinder["fromWall"] = 0;
    cylinder["showOnPlanType"] = 0;
    cylinder["scriptName"] = "energy_watercyl";
    cylinder["capacity"] = 0;
    cylinder["specificHeatLoss"] = 0;
    const int id = cylinder["id"].get<int>();
    Child program;
    const int row = 365;
    const FittedPlan fitted = StartOnPlan(session, program, plan, "Cylinder.json", 7100.0);
    ASSERT_GT(fitted.first, 10) << fitted.width << "\n" << session.m_Diagnostics();
    const double scale = fitted.scale;
    ASSERT_GT(scale, 0.02);
    const std::pair<int, int> band = WallBandInColumn(session, fitted.first + int(500 * scale), 0, row);
    ASSERT_LT(band.first, row);
    const int x = fitted.first + int(2000 * scale);
    const int y = band.second + int(400 * scale);
    const int areaLeft = std::min(fitted.width - 1, x + int(450 * scale));
    const int areaWidth = std::max(1, std::min(fitted.width - areaLeft, 300));
    EXPECT_LT(MenuFillPixels(session, areaLeft, band.first, areaWidth, 200), 20) << "no menu yet";

    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.3", "click",
                   "1", "sleep", "1.0", "key", "Return", "sleep", "1.0", "key", "1", "key", "2", "key", "0", "sleep",
                   "0.3", "key", "Return"});

    const auto end = Clock::now() + std::chrono::seconds(20);
    int capacity = -1;
    while (Clock::now() < end) {
        nlohmann::json saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        std::vector<nlohmann::json*> found;
        FindItems(saved, 48, found);
        for (nlohmann::json* item : found)
            if (item->value("id", -1) == id)
                capacity = item->value("capacity", -1);
        if (capacity == 120000)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    std::string items;
    {
        nlohmann::json saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        std::vector<nlohmann::json*> found;
        FindItems(saved, 48, found);
        for (nlohmann::json* item : found)
            items += item->dump() + "\n";
        if (found.empty())
            items = saved.is_null() ? "no auto-save" : "no cylinder in the auto-save";
    }
    EXPECT_EQ(capacity, 120000) << items << "\n" << session.m_Diagnostics();
    // The menu opened again beside the cylinder.
    const auto menuEnd = Clock::now() + std::chrono::seconds(5);
    int fill = 0;
    while (Clock::now() < menuEnd && fill < 500) {
        fill = MenuFillPixels(session, areaLeft, band.first, areaWidth, 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_GE(fill, 500) << session.m_Diagnostics();
}

// ---- scripts/run.sh --------------------------------------------------------------------------

// The script changes to the checkout's folder before it starts the editor,
// so a plan named relative to the caller's folder is made absolute first.
// It runs here from a copy in a checkout of stand-ins (install, compiler
// cache, cmake and the editor, which writes down its arguments).
TEST(RunScript, PathsRelativeToTheCallersFolderReachTheEditorWhole)
{
    std::filesystem::path source = TARVEX_TEST_DATA_DIR;
    while (!source.empty() && !std::filesystem::exists(source / "scripts" / "run.sh") && source != source.parent_path())
        source = source.parent_path();
    ASSERT_TRUE(std::filesystem::exists(source / "scripts" / "run.sh"));

    char folder[] = "/tmp/tarvex-run-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::filesystem::path work = folder;
    const std::filesystem::path checkout = work / "checkout";
    const std::filesystem::path caller = work / "caller";
    const std::filesystem::path standIns = work / "bin";
    for (const auto& made : {checkout / "scripts", checkout / "build/release/Platforms/Gtk", caller / "sub", standIns})
        std::filesystem::create_directories(made);
    std::filesystem::copy_file(source / "scripts" / "run.sh", checkout / "scripts" / "run.sh");
    std::ofstream(checkout / "scripts" / "install-deps.sh") << "true\n";
    std::ofstream(checkout / "scripts" / "ccache-env.sh") << "true\n";
    const auto writeProgram = [](const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path) << "#!/bin/sh\n" << text;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    };
    writeProgram(standIns / "cmake", "true\n");
    const std::filesystem::path received = work / "arguments";
    writeProgram(checkout / "build/release/Platforms/Gtk/tarvex",
                 "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + received.string() + "'; done\n");

    const std::string run = "cd '" + caller.string() + "' && PATH='" + standIns.string()
        + "':\"$PATH\" DISPLAY=:99 bash ../checkout/scripts/run.sh";
    // Without arguments the editor gets none.
    ASSERT_EQ(std::system((run + " >/dev/null 2>&1").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(received));
    const std::string command
        = run + " plan.json 'sub/a plan.qvr' ../up.json /full/b.json german /german -x >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream file(received);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    const std::string from = caller.string() + "/";
    EXPECT_EQ(lines,
              (std::vector<std::string>{from + "plan.json", from + "sub/a plan.qvr", from + "../up.json",
                                        "/full/b.json", "german", "/german", "-x"}));
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
}

} // namespace
