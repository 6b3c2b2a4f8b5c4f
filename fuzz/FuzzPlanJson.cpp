// Feeds arbitrary bytes to the plan JSON reader as plan text. Text that
// parses is loaded into a plan whose items are the real room item classes,
// with real floor meshes; a plan that loads must hold unique ids, and what it writes must
// read back and write the same text again (PlanRoundTrip.h).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "PlanRoundTrip.h"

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
