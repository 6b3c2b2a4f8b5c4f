#pragma once

// What the targets that drive a headless editor share: a failed check
// prints what failed with the input and aborts (libFuzzer keeps the input),
// each target makes its harness (and so its editor) once, and the editor's
// log and standard output are silenced, since they are not what is tested.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzerFlags.h"

#include "core/CoreLog.h"

namespace fuzz_harness {

[[noreturn]] inline void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

// The target's one harness, made on first use.
template <class Harness>
Harness& The()
{
    static Harness harness;
    return harness;
}

// For LLVMFuzzerInitialize: the model targets' default flags, the log and
// standard output silenced, then the harness made before the first input.
template <class Harness>
void StartQuietly(int* argc, char*** argv)
{
    fuzz_flags::AddModelTargetDefaults(argc, argv);
    Tarvex::SetCoreLogSink([](std::string_view) {});
    std::freopen("/dev/null", "w", stdout);
    The<Harness>();
}

} // namespace fuzz_harness
