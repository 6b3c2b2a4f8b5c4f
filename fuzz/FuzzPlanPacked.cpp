// Feeds arbitrary text to the packed plan reader (base64 of a zlib stream of
// plan text), as packed plans arrive from files and servers. Whatever it
// gives is loaded by the tree reader into a plan with the real room item
// classes and floor meshes, and checked as the plan text target does (the
// quick check of PlanRoundTrip.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzerFlags.h"
#include "PlanRoundTrip.h"

#include "core/CoreLog.h"

// The reader logs each refused text; the log is not what is tested.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_flags::AddModelTargetDefaults(argc, argv);
    Tarvex::SetCoreLogSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const nlohmann::json input = CQVRData::getJsonFromBase64(std::string(reinterpret_cast<const char*>(data), size));
    if (input.is_null())
        return 0;
    fuzz_plan::RealPlanServices real;
    auto plan = std::make_shared<CQVRData>(real.services);
    try {
        plan->m_LoadDataFromJson(input);
    } catch (const std::exception&) {
        return 0;
    }
    fuzz_plan::CheckReadsBack(*plan, real.services);
    return 0;
}
