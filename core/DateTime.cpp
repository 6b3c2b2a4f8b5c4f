#include "core/DateTime.h"

#include <chrono>
#include <ctime>

#include <locale.h>
#include <time.h>

namespace {

constexpr std::int64_t kTicksPerSecond = 10000000;

// Dates are written in English whatever locale the session runs under: month
// and day names ("%b", "%B", "%a", "%A"), AM and PM and the layouts of "%c",
// "%x" and "%X" are those of the C locale. The program's own texts take their
// language from its string tables, not from the C library, and the texts
// built with dates ("26 May 2025") are English texts.
locale_t EnglishDateLocale()
{
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return classic;
}

std::string FormatLocal(std::time_t seconds, const std::string& pattern)
{
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return std::string();
    char buffer[256];
    const locale_t english = EnglishDateLocale();
    std::size_t length = english ? strftime_l(buffer, sizeof buffer, pattern.c_str(), &local, english)
                                 : std::strftime(buffer, sizeof buffer, pattern.c_str(), &local);
    return std::string(buffer, length);
}

} // namespace

std::int64_t CurrentTicks()
{
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

std::string GetLocalTimeString() { return FormatLocal(std::time(nullptr), "%Y%m%d %H:%M:%S"); }

std::string FormatTimestamp(std::int64_t ticks) { return FormatTime(ticks, "%Y%m%d%H%M%S"); }

std::string FormatTime(std::int64_t ticks, std::string_view pattern)
{
    if (ticks < 0 || pattern.empty())
        return std::string();
    return FormatLocal(static_cast<std::time_t>(ticks / kTicksPerSecond), std::string(pattern));
}
