// Feeds arbitrary text to the packed plan reader (base64 of a zlib stream of
// plan text), as packed plans arrive from files and servers. Whatever it
// gives is loaded and checked as the plan JSON target does.

#include <cstddef>
#include <cstdint>
#include <string>

#include "PlanRoundTrip.h"

#include "core/CoreLog.h"

// The reader logs each refused text; the log is not what is tested.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Tarvex::SetCoreLogSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const nlohmann::json input = CQVRData::getJsonFromBase64(std::string(reinterpret_cast<const char*>(data), size));
    if (!input.is_null())
        fuzz_plan::CheckRoundTrip(input);
    return 0;
}
