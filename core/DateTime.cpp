#include "core/DateTime.h"

#include <chrono>
#include <ctime>

namespace {

constexpr std::int64_t kTicksPerSecond = 10000000;

std::string FormatLocal(std::time_t seconds, const std::string& pattern)
{
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return std::string();
    char buffer[256];
    std::size_t length = std::strftime(buffer, sizeof buffer, pattern.c_str(), &local);
    return std::string(buffer, length);
}

} // namespace

std::int64_t CurrentTicks()
{
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

std::string GetLocalTimeString()
{
    return FormatLocal(std::time(nullptr), "%Y%m%d %H:%M:%S");
}

std::string FormatTimestamp(std::int64_t ticks)
{
    return FormatTime(ticks, "%Y%m%d%H%M%S");
}

std::string FormatTime(std::int64_t ticks, std::string_view pattern)
{
    if (ticks < 0 || pattern.empty())
        return std::string();
    return FormatLocal(static_cast<std::time_t>(ticks / kTicksPerSecond), std::string(pattern));
}
