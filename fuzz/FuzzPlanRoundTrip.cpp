// Feeds arbitrary bytes to the plan JSON reader as plan text and puts every
// plan that loads through the whole round trip (PlanRoundTrip.h): read into a
// plan whose items are the real room item classes, with real floor meshes,
// by the tree reader and by the text reader, written, read and written
// again; the two readers agree, ids are unique, rooms and links are kept,
// and both written texts are the same. Slower than the plan text target,
// which checks the quick form of this of each input.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzerFlags.h"
#include "PlanRoundTrip.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_flags::AddModelTargetDefaults(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nlohmann::json input;
    try {
        input = Tarvex::plan_json::ParsePlanText(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0;
    }
    fuzz_plan::CheckRoundTrip(input);
    return 0;
}
