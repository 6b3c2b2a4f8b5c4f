// The program's readers of its command line and of the stored window
// placement. The first input byte picks the reader; the rest is its input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Platforms/Gtk/App/ProgramOptions.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Arguments separated by zero bytes.
void FuzzCommandLine(std::string_view text)
{
    std::vector<std::string> arguments;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\0') {
            arguments.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    const Tarvex::gtk::CommandLine line = Tarvex::gtk::ReadCommandLine(arguments);
    Check(line.arguments == arguments);
    const std::vector<int32_t> kinds = {1, 3, 4, 5, 6};
    Check(std::find(kinds.begin(), kinds.end(), line.deviceKind) != kinds.end());
    Check(line.touchMode == (line.deviceKind == 3 || line.deviceKind == 4 || line.deviceKind == 5));
    if (!line.planFile.empty()) {
        Check(line.planFile.front() != '-');
        Check(std::find(arguments.begin(), arguments.end(), line.planFile) != arguments.end());
    }
}

// Two bytes of screen width and two of height (in units of 8 pixels), then
// the stored text.
void FuzzPlacement(std::string_view input)
{
    if (input.size() < 4)
        return;
    const auto byte = [&](std::size_t i) { return int32_t(static_cast<unsigned char>(input[i])); };
    const int32_t width = (byte(0) << 8 | byte(1)) * 8 % 20000;
    const int32_t height = (byte(2) << 8 | byte(3)) * 8 % 20000;
    const auto placement = Tarvex::gtk::ReadPlacement(input.substr(4), width, height);
    if (!placement)
        return;
    Check(placement->x >= 0 && placement->y >= 0 && placement->width > 0 && placement->height > 0);
    if (width >= Tarvex::gtk::s_minWindowWidth)
        Check(int64_t(placement->x) + placement->width <= width && placement->width >= 1);
    if (height >= Tarvex::gtk::s_minWindowHeight)
        Check(int64_t(placement->y) + placement->height <= height);
    // What is written reads back as it was: the clamp keeps a clamped value.
    const auto again = Tarvex::gtk::ReadPlacement(Tarvex::gtk::FormatPlacement(*placement), width, height);
    Check(again && again->x == placement->x && again->y == placement->y && again->width == placement->width
          && again->height == placement->height);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1)
        FuzzPlacement(input);
    else
        FuzzCommandLine(input);
    return 0;
}
