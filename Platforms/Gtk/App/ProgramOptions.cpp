/*
 * Turns text and raw input from program start and window handling into plain values: arguments
 * into a CommandLine, a stored string into a clamped WindowPlacement and back, a call file into
 * its payload, and cursor kinds, extensions and folders into the strings the window code needs.
 * The free functions keep no state between calls, so their order does not matter.
 * DoubleClickDetector and WheelSteps do remember earlier events in their members, so one object
 * has to see the events of its stream in the order they happened.
 */
#include "Platforms/Gtk/App/ProgramOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/CCommonFile.h"
#include "core/NumberFormat.h"
#include "editor/CQVRBaseApp.h"
#include "persistence/CTagBuffer.h"

namespace Tarvex::gtk {

namespace {

struct DeviceWord {
    std::string_view word;
    int32_t kind;
    bool touch;
};

// Tested in this order; the first given wins.
constexpr std::array<DeviceWord, 4> kDeviceWords = {{
    {"ipad", 3, true},
    {"iphone", 5, true},
    {"mac", 6, false},
    {"android", 4, true},
}};

// ReadCommandLine acts on the first three; skiaPolygons is listed so that IsAnySwitch knows it and
// it is not taken for the plan file. A new switch word needs an entry here for the same reason.
constexpr std::array<std::string_view, 4> kProgramWords = {"german", "afterupdate", "fix9462Plans", "skiaPolygons"};

// Keeps switches out of the search for the plan file. A leading "/" cannot decide this, because
// full paths begin with it too: "/german" must be skipped, "/home/plan.qvr" kept.
bool IsAnySwitch(const std::string& argument)
{
    for (const DeviceWord& device : kDeviceWords)
        if (CQVRBaseApp::m_IsSwitchArgument(argument, device.word))
            return true;
    for (std::string_view word : kProgramWords)
        if (CQVRBaseApp::m_IsSwitchArgument(argument, word))
            return true;
    for (std::size_t index = 0; index < CQVRBaseApp::s_featureSwitchCount; ++index)
        for (std::string_view word : CQVRBaseApp::m_GetSwitchWords(index))
            if (CQVRBaseApp::m_IsSwitchArgument(argument, word))
                return true;
    return false;
}

bool HasSwitch(const std::vector<std::string>& arguments, std::string_view word)
{
    return std::any_of(arguments.begin(), arguments.end(),
                       [&](const std::string& argument) { return CQVRBaseApp::m_IsSwitchArgument(argument, word); });
}

// A placement part: its leading integer after blanks, 0 when there is none
// or it does not fit.
int64_t PlacementNumber(std::string_view part)
{
    // from_chars skips no blanks itself. It accepts a minus but no plus sign and stops at the
    // first character that is no digit, so " -8" gives -8, "12px" gives 12 and "+5" gives 0.
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t'))
        part.remove_prefix(1);
    int32_t value = 0;
    const auto result = std::from_chars(part.data(), part.data() + part.size(), value);
    return result.ec == std::errc() ? value : 0;
}

} // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    line.arguments = arguments;
    // The outer loop runs over the table, so the order of the arguments has no influence:
    // "/android /ipad" gives kind 3, not 4. Without a device word the defaults of CommandLine
    // stay.
    for (const DeviceWord& device : kDeviceWords)
        if (HasSwitch(arguments, device.word)) {
            line.deviceKind = device.kind;
            line.touchMode = device.touch;
            break;
        }
    line.german = HasSwitch(arguments, "german");
    line.afterUpdate = HasSwitch(arguments, "afterupdate");
    line.fixPlans = HasSwitch(arguments, "fix9462Plans");
    for (const std::string& argument : arguments)
        if (!argument.empty() && argument.front() != '-' && !IsAnySwitch(argument)) {
            line.planFile = argument;
            break;
        }
    return line;
}

std::optional<WindowPlacement> ReadPlacement(std::string_view text, int32_t screenWidth, int32_t screenHeight)
{
    std::vector<std::string_view> parts;
    // The last part is pushed before the loop ends, as substr with npos takes all that is left. An
    // empty text therefore gives one part and "1,2,3,4," gives five, and both are refused below.
    for (;;) {
        const std::size_t comma = text.find(',');
        parts.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    if (parts.size() != 4)
        return std::nullopt;
    // 64 bits: the sums of stored values must not overflow.
    int64_t x = PlacementNumber(parts[0]);
    int64_t y = PlacementNumber(parts[1]);
    int64_t width = PlacementNumber(parts[2]);
    int64_t height = PlacementNumber(parts[3]);
    const int64_t screenW = std::max<int64_t>(screenWidth, 0);
    const int64_t screenH = std::max<int64_t>(screenHeight, 0);
    // The corner is settled first because the far edges are measured from it. On a 1920 by 1080
    // screen "1500,50,800,900" gets x = min(1500, 1920 - 780) = 1140; the width 800 would then end
    // at 1940 and is cut to 780, so the result is 1140,50,780,900.
    x = std::max<int64_t>(std::min(x, screenW - s_minWindowWidth), 0);
    y = std::max<int64_t>(std::min(y, screenH - s_minWindowHeight), 0);
    // Raised to the minimum first and cut at the screen's edge second, so the screen wins: 600
    // pixels across give x 0 and width 600, not 780. The floor of 1 keeps the size positive even
    // for a screen size of 0.
    width = std::max<int64_t>(width, s_minWindowWidth);
    if (x + width > screenW)
        width = std::max<int64_t>(screenW - x, 1);
    height = std::max<int64_t>(height, s_minWindowHeight);
    if (y + height > screenH)
        height = std::max<int64_t>(screenH - y, 1);
    return WindowPlacement{int32_t(x), int32_t(y), int32_t(width), int32_t(height)};
}

std::string FormatPlacement(const WindowPlacement& placement)
{
    return FormatInt("%d", placement.x) + "," + FormatInt("%d", placement.y) + "," + FormatInt("%d", placement.width)
        + "," + FormatInt("%d", placement.height);
}

std::string ExtractAppCallPayload(const std::string& fileText, const std::function<std::string()>& newId,
                                  const std::string& localTimeStamp)
{
    std::string payload = GetTagValue(fileText, "payload");
    const std::string appName = GetTagValue(fileText, "androidappname");
    if (!appName.empty()) {
        const std::string open = "<qvropen>";
        // Without a "<qvropen>" in the payload the app name is dropped and the payload stays as it
        // is.
        if (const std::size_t at = payload.find(open); at != std::string::npos)
            payload.replace(at, open.size(), open + "<appname>" + appName + "</appname>");
    }
    const std::string idMark = "{NewId}";
    // newId runs only when the mark is present, so no id is used up for nothing; an empty function
    // puts in an empty text.
    if (const std::size_t at = payload.find(idMark); at != std::string::npos)
        payload.replace(at, idMark.size(), newId ? newId() : std::string());
    const std::string addressMark = "{NewAddress}";
    if (const std::size_t at = payload.find(addressMark); at != std::string::npos) {
        // The length test matters: for a stamp under four characters size() - 4 would wrap round
        // and substr would throw. Such a stamp goes in whole.
        const std::string digits
            = localTimeStamp.size() > 4 ? localTimeStamp.substr(localTimeStamp.size() - 4) : localTimeStamp;
        payload.replace(at, addressMark.size(), digits + " The Street, TarvexVille");
    }
    return payload;
}

const char* CursorNameForKind(int32_t kind)
{
    switch (kind) {
    case 1:
        return "text";
    case 2:
        return "wait";
    case 3:
        return "crosshair";
    case 4:
        return "n-resize";
    case 5:
        return "move";
    case 6:
        return "nwse-resize";
    case 7:
        return "nesw-resize";
    case 8:
        return "ew-resize";
    case 9:
        return "ns-resize";
    case 10:
        return "all-scroll";
    case 12:
        return "pointer";
    case 13:
        return "progress";
    case 14:
        return "help";
    case 15:
        return "none";
    // Kinds 0 and 11 land here too, with every number outside the table.
    default:
        return "default";
    }
}

FileFilterText OpenFileFilter(const std::string& description, const std::vector<std::string>& extensions)
{
    FileFilterText filter;
    if (extensions.empty())
        return filter;
    std::string joined;
    for (const std::string& extension : extensions) {
        filter.patterns.push_back("*." + extension);
        joined += (joined.empty() ? "" : ";") + filter.patterns.back();
    }
    filter.name = description + " (" + joined + ")";
    return filter;
}

FileFilterText SaveFileFilter(const std::string& description, const std::string& extension)
{
    FileFilterText filter;
    filter.name = description;
    filter.patterns.push_back("*." + extension);
    std::string upper = extension;
    // Only ASCII letters are raised, whatever the locale, so the bytes of a UTF-8 character stay
    // intact. An extension already in capitals equals its upper form and gets one pattern instead
    // of two equal ones.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    if (upper != extension)
        filter.patterns.push_back("*." + upper);
    return filter;
}

bool IsOpenableWebAddress(std::string_view url)
{
    const bool http = url.rfind("http://", 0) == 0;
    const bool https = url.rfind("https://", 0) == 0;
    if (!http && !https)
        return false;
    // The bare scheme, 7 or 8 characters with nothing after it, is no address.
    if (url.size() == (http ? 7u : 8u))
        return false;
    // The cast is needed where char is signed: bytes from 0x80 up would be negative there, count
    // as control characters and refuse addresses with UTF-8 text.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

std::string OutputFolder(const std::string& developmentRoot, const std::string& dataFolder)
{
    return CCommonFile::m_CombinePath(developmentRoot.empty() ? dataFolder : developmentRoot, "_output_");
}

std::string CallBackFilePath(const std::string& developmentRoot, const std::string& dataFolder)
{
    return CCommonFile::m_CombinePath(OutputFolder(developmentRoot, dataFolder), "call-back-app.txt");
}

std::string InstanceLockPath(const std::string& runtimeFolder, const std::string& dataFolder)
{
    const std::string& folder = runtimeFolder.empty() ? dataFolder : runtimeFolder;
    return CCommonFile::m_CombinePath(folder, "Tarvex-9.6.4.lock");
}

bool DoubleClickDetector::m_OnPress(uint32_t timeMs, double x, double y, uint32_t maxTimeMs, int32_t maxDistance)
{
    // The unsigned subtraction survives the wrap of the 32-bit clock: a press at 5 after one at
    // 4294967290 is 11 ms later. The distance is tested on each axis by itself, so the allowed
    // area is a square.
    const bool second = m_hasPrevious && uint32_t(timeMs - m_time) <= maxTimeMs && std::abs(x - m_x) <= maxDistance
        && std::abs(y - m_y) <= maxDistance;
    // A third press starts afresh.
    m_hasPrevious = !second;
    m_time = timeMs;
    m_x = x;
    m_y = y;
    return second;
}

int32_t WheelSteps::m_Add(double deltaY)
{
    if (!std::isfinite(deltaY))
        return 0;
    // The fraction stays in the sum for the next call: three deltas of 0.4 give 0, 0 and 1 and
    // leave about 0.2. The whole part is taken off before the clamp, so a delta of 250 gives 100
    // steps and the other 150 are dropped, not paid out later.
    m_sum += deltaY;
    const double whole = std::trunc(m_sum);
    m_sum -= whole;
    // A flood of deltas still gives a bounded number of steps.
    return int32_t(std::clamp(whole, -100.0, 100.0));
}

// Dots separate the elements of a bus name and no element may begin with a digit, hence "V9_6_4".
// InstanceLockPath spells the version out as well, so both change together.
std::string ApplicationId() { return "Tarvex.Editor.V9_6_4"; }

} // namespace Tarvex::gtk
