#pragma once

// A step of the project and its raw twin, timed one after the other in each
// iteration of a benchmark's loop on the thread's processor clock, so that
// both see the same caches and the same load on the machine. The counters
// give each one's time per iteration and the ratio of the two.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "tests/benchmarks/ThreadTime.h"

namespace tarvex_bench {

// Summed times of the two steps over the loop, in the clock's unit.
struct PairedTimes {
    double own = 0;
    double twin = 0;
};

using TimeReading = double (*)();

// `own` then `twin`, each iteration.
template <typename Own, typename Twin>
PairedTimes TimePaired(benchmark::State& state, Own&& own, Twin&& twin, TimeReading clock = ThreadMilliseconds)
{
    PairedTimes times;
    for (auto _ : state) {
        const double start = clock();
        own();
        const double middle = clock();
        twin();
        const double end = clock();
        times.own += middle - start;
        times.twin += end - middle;
    }
    return times;
}

// The same for steps that take an input, such as a pointer position along a
// path: `input(n)` gives the n-th iteration's input outside the timing, and
// both steps get it.
template <typename Input, typename Own, typename Twin>
PairedTimes TimePairedOver(benchmark::State& state, Input&& input, Own&& own, Twin&& twin,
                           TimeReading clock = ThreadMilliseconds)
{
    PairedTimes times;
    int64_t count = 0;
    for (auto _ : state) {
        const auto value = input(count++);
        const double start = clock();
        own(value);
        const double middle = clock();
        twin(value);
        const double end = clock();
        times.own += middle - start;
        times.twin += end - middle;
    }
    return times;
}

// Per-iteration times under the two counter names, and "ratio" (own over
// twin; 0 when the twin took no measurable time).
inline void ReportPaired(benchmark::State& state, const PairedTimes& times, const char* ownCounter,
                         const char* twinCounter = "raw_ms")
{
    const double runs = static_cast<double>(state.iterations());
    state.counters[ownCounter] = times.own / runs;
    state.counters[twinCounter] = times.twin / runs;
    state.counters["ratio"] = times.twin > 0 ? times.own / times.twin : 0.0;
}

} // namespace tarvex_bench
