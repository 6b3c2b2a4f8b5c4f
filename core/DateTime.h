#pragma once

// Local date and time texts. Time points are counts of 100-nanosecond ticks
// since 1970-01-01 00:00:00 UTC.

#include <cstdint>
#include <string>
#include <string_view>

// The current local time as "%Y%m%d %H:%M:%S".
std::string GetLocalTimeString();

// The local time of a time point as "%Y%m%d%H%M%S" (14 digits); "" for a time
// point before 1970.
std::string FormatTimestamp(std::int64_t ticks);

// The local time (whole seconds) of a time point formatted with a strftime
// pattern; "" for a time point before 1970 (values read from files may be 0
// or negative) and for a pattern that gives nothing. Names of months and days
// are English ("%e %b %Y" gives "26 May 2025") under any locale.
std::string FormatTime(std::int64_t ticks, std::string_view pattern);

// The current time as ticks since 1970.
std::int64_t CurrentTicks();
