#pragma once

// What the program reads before it has a window, and the small tables of the
// window code: the command line, the saved window placement, a partner app's
// call file, cursor names and file-chooser filters. Nothing here needs a
// display, so the tests and the fuzz target call it directly.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvex::gtk {

// The program's command line, read from its arguments (the program name
// left out). Switch words count only as whole arguments, alone or led by "/"
// or "-"; a word inside a longer argument or a path is not a switch.
struct CommandLine {
    // 1 the desktop; 3 "ipad", 5 "iphone", 6 "mac", 4 "android" (the first
    // of these words in that order that is given).
    int32_t deviceKind = 1;
    // A finger instead of a mouse (the tablet and phone kinds).
    bool touchMode = false;
    // "/german": German texts whatever the locale.
    bool german = false;
    bool afterUpdate = false;
    // "fix9462Plans": run the plan repair job.
    bool fixPlans = false;
    // The plan to open: the first argument that is neither a switch word nor
    // begins with "-" (a full path counts); empty when none.
    std::string planFile;
    // Every argument, for the editor's feature switches.
    std::vector<std::string> arguments;
};

CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// A window's outer rectangle in screen pixels.
struct WindowPlacement {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

constexpr int32_t s_minWindowWidth = 780;
constexpr int32_t s_minWindowHeight = 730;

// The placement stored under "window": four integers joined by ",". None when
// there are not exactly four parts; a part that is not a number counts as 0.
// The result is clamped to the screen: at least 780 by 730, its corner on the
// screen and its far edges no further than the screen's.
std::optional<WindowPlacement> ReadPlacement(std::string_view text, int32_t screenWidth, int32_t screenHeight);
// "x,y,width,height", locale-free.
std::string FormatPlacement(const WindowPlacement& placement);

// A partner app's call file: the text of its "payload" element, with the app
// name of "androidappname" put into "<qvropen>" and the first "{NewId}" and
// "{NewAddress}" filled in (a new id; the last four digits of the local time
// stamp, then " The Street, TarvexVille").
std::string ExtractAppCallPayload(const std::string& fileText, const std::function<std::string()>& newId,
                                  const std::string& localTimeStamp);

// The CSS cursor name for an editor cursor kind; "none" hides the pointer.
const char* CursorNameForKind(int32_t kind);

// The open dialog's filter: its name "Images (*.jpg;*.png)" and its patterns
// "*.jpg", "*.png". Empty extension lists give no filter.
struct FileFilterText {
    std::string name;
    std::vector<std::string> patterns;
};
FileFilterText OpenFileFilter(const std::string& description, const std::vector<std::string>& extensions);
// The save dialog's filter: "*.ext" in the case given and in upper case, so
// that "PLAN.QVR" shows beside "plan.qvr".
FileFilterText SaveFileFilter(const std::string& description, const std::string& extension);

// Whether a program may open the address: http:// or https:// and no control
// characters or spaces.
bool IsOpenableWebAddress(std::string_view url);

// The folder of a calling app's files: "_output_" under the development
// root, else under the data folder (never the working folder).
std::string OutputFolder(const std::string& developmentRoot, const std::string& dataFolder);

// Where the answers to a calling app go: "_output_/call-back-app.txt" under
// the development root, else under the data folder.
std::string CallBackFilePath(const std::string& developmentRoot, const std::string& dataFolder);

// The single-instance lock of this version, in the runtime folder when there
// is one, else in the data folder.
std::string InstanceLockPath(const std::string& runtimeFolder, const std::string& dataFolder);

// Tells the second press of a double click: a press within the double-click
// time and distance of the previous press, unless that press was itself the
// second of a double click.
class DoubleClickDetector {
public:
    bool m_OnPress(uint32_t timeMs, double x, double y, uint32_t maxTimeMs, int32_t maxDistance);

private:
    bool m_hasPrevious = false;
    uint32_t m_time = 0;
    double m_x = 0;
    double m_y = 0;
};

// Smooth wheel deltas added up into whole zoom steps: each full unit up is a
// step in, each full unit down a step out.
class WheelSteps {
public:
    // The steps now due: negative zooms in, positive out.
    int32_t m_Add(double deltaY);

private:
    double m_sum = 0;
};

// The program's application id for the session bus, from its name and version.
std::string ApplicationId();

} // namespace Tarvex::gtk
