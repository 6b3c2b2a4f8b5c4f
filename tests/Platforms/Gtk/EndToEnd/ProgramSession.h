// One end-to-end test's world, shared by the end-to-end test files: a started
// child process, a display (Xvfb) with a session bus and folders of its own,
// the program started on it, pixels and screenshots read back from it.

#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

#include <nlohmann/json.hpp>

#include "tests/support/PlanJsonFixtures.h"

// After the plan's headers: X11 defines None and other plain names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cairo.h>

extern char** environ;

namespace tarvex_e2e {

using Clock = std::chrono::steady_clock;

inline bool HaveProgram(const char* name)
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
    std::vector<uint32_t> m_Row(int x, int y, int length) { return m_Rect(x, y, length, 1); }

    // A rectangle of the screen as 0xRRGGBB, row after row, read in one
    // request, so that it never mixes two frames of the program (none when
    // it cannot be read).
    std::vector<uint32_t> m_Rect(int x, int y, int width, int height)
    {
        std::vector<uint32_t> pixels;
        XImage* image
            = XGetImage(m_x, DefaultRootWindow(m_x), x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (!image)
            return pixels;
        pixels.reserve(std::size_t(width) * std::size_t(height));
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                pixels.push_back(uint32_t(XGetPixel(image, column, row)) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }

    // The screen (or the rectangle of it given) as an image surface; null
    // when it cannot be read. The caller destroys it.
    cairo_surface_t* m_Capture(int x, int y, int width, int height)
    {
        if (width < 0 || height < 0) {
            const Screen* screen = DefaultScreenOfDisplay(m_x);
            width = WidthOfScreen(screen) - x;
            height = HeightOfScreen(screen) - y;
        }
        XImage* image = XGetImage(m_x, DefaultRootWindow(m_x), x, y, unsigned(width), unsigned(height), AllPlanes,
                                  ZPixmap);
        if (!image)
            return nullptr;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int row = 0; row < height; ++row) {
            auto* line = reinterpret_cast<uint32_t*>(data + std::ptrdiff_t(row) * stride);
            for (int column = 0; column < width; ++column)
                line[column] = uint32_t(XGetPixel(image, column, row)) & 0xFFFFFF;
        }
        XDestroyImage(image);
        cairo_surface_mark_dirty(surface);
        return surface;
    }

    // The image scaled (smoothly) and written as a PNG file, its folder made.
    static bool SaveScaledPng(cairo_surface_t* image, const std::string& path, double scale = 0.6)
    {
        const int width = std::max(1, int(cairo_image_surface_get_width(image) * scale));
        const int height = std::max(1, int(cairo_image_surface_get_height(image) * scale));
        cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cr = cairo_create(scaled);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_destroy(cr);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        const bool written = cairo_surface_write_to_png(scaled, path.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(scaled);
        return written;
    }

    // The screen (or the rectangle of it given) saved as a PNG file, so that
    // a developer can look at what a test saw: `name` ".png" in the build's
    // folder of end-to-end screenshots. The file's path; empty on failure.
    std::string m_SaveScreenshot(const std::string& name, int x = 0, int y = 0, int width = -1, int height = -1)
    {
        cairo_surface_t* surface = m_Capture(x, y, width, height);
        if (!surface)
            return {};
        std::filesystem::create_directories(TARVEX_E2E_SCREENSHOT_DIR);
        const std::string path = std::string(TARVEX_E2E_SCREENSHOT_DIR) + "/" + name + ".png";
        const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
        return written ? path : std::string();
    }

    // A picture of the program for the user's guide: when
    // TARVEX_DOCS_PICTURES names a folder (scripts/make-pictures.sh sets it),
    // the program's windows (the box of the screen's pixels that are not the
    // empty screen's black) at three quarters of their size as `name` ".png"
    // there; nothing otherwise.
    void m_SaveGuidePicture(const std::string& name)
    {
        const char* folder = std::getenv("TARVEX_DOCS_PICTURES");
        if (!folder || !*folder)
            return;
        cairo_surface_t* screen = m_Capture(0, 0, -1, -1);
        if (!screen)
            return;
        const int width = cairo_image_surface_get_width(screen);
        const int height = cairo_image_surface_get_height(screen);
        const unsigned char* data = cairo_image_surface_get_data(screen);
        const int stride = cairo_image_surface_get_stride(screen);
        int right = 0;
        int bottom = 0;
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const uint32_t*>(data + std::ptrdiff_t(y) * stride);
            for (int x = 0; x < width; ++x)
                if ((line[x] & 0xFFFFFF) != 0) {
                    right = std::max(right, x + 1);
                    bottom = std::max(bottom, y + 1);
                }
        }
        if (right > 0 && bottom > 0) {
            cairo_surface_t* window = cairo_surface_create_for_rectangle(screen, 0, 0, right, bottom);
            cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, right, bottom);
            cairo_t* cr = cairo_create(copy);
            cairo_set_source_surface(cr, window, 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
            SaveScaledPng(copy, std::string(folder) + "/" + name + ".png", 0.75);
            cairo_surface_destroy(copy);
            cairo_surface_destroy(window);
        }
        cairo_surface_destroy(screen);
    }

    // An image file (a plan image the program saved) copied for the guide
    // the same way, scaled to at most 640 pixels wide.
    static void SaveGuideImage(const std::string& png, const std::string& name)
    {
        const char* folder = std::getenv("TARVEX_DOCS_PICTURES");
        if (!folder || !*folder)
            return;
        cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
        if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
            const int width = cairo_image_surface_get_width(image);
            SaveScaledPng(image, std::string(folder) + "/" + name + ".png", width > 640 ? 640.0 / width : 1.0);
        }
        cairo_surface_destroy(image);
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

    std::string m_WritePlan(const nlohmann::json& plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes()) const
    {
        const std::string path = m_work + "/Two rooms.json";
        std::ofstream(path) << plan.dump();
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

// A pixel as dark as a wall (or as the core of black text).
inline bool IsWallPixel(uint32_t pixel)
{
    return (pixel & 0xFF) < 0x20 && ((pixel >> 8) & 0xFF) < 0x20 && (pixel >> 16) < 0x20;
}

// The first dark band of a wall in the column at or below the row `from`
// and above `to`: its first row and the row after it ((to, to) when none).
// Text over the plan (a floor title's lines) is passed over.
inline std::pair<int, int> WallBandInColumn(ProgramSession& session, int column, int from, int to)
{
    int top = from;
    while (true) {
        while (top < to && !IsWallPixel(session.m_Pixel(column, top)))
            ++top;
        int bottom = top;
        while (bottom < to && IsWallPixel(session.m_Pixel(column, bottom)))
            ++bottom;
        if (top >= to)
            return {to, to};
        // Along the band's middle row a wall runs dark for 12 pixels at
        // least to one side of the column; a glyph's strokes are shorter.
        const std::vector<uint32_t> row = session.m_Row(column - 12, (top + bottom) / 2, 25);
        if (row.size() == 25
            && (std::all_of(row.begin(), row.begin() + 13, IsWallPixel)
                || std::all_of(row.begin() + 12, row.end(), IsWallPixel)))
            return {top, bottom};
        top = bottom;
    }
}

class ProgramEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* program : {"Xvfb", "xdotool", "dbus-daemon"})
            if (!HaveProgram(program))
                GTEST_SKIP() << program << " is not installed";
    }
};


} // namespace tarvex_e2e
