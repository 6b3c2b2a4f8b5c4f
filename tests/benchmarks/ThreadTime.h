#pragma once

// The processor time of the calling thread (user and system), so that other
// work on a busy machine does not count in a benchmark's figures.

#include <chrono>
#include <cstdint>
#include <ctime>

namespace tarvex_bench {

inline int64_t ThreadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t(now.tv_sec) * 1000000000 + int64_t(now.tv_nsec);
}

inline double ThreadSeconds() { return double(ThreadNanoseconds()) * 1e-9; }
inline double ThreadMilliseconds() { return double(ThreadNanoseconds()) * 1e-6; }
inline double ThreadMicroseconds() { return double(ThreadNanoseconds()) * 1e-3; }

// The same time as a std::chrono clock.
struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadClock>;
    [[maybe_unused]] static constexpr bool is_steady = true;
    static time_point now() { return time_point(duration(ThreadNanoseconds())); }
};

} // namespace tarvex_bench
