// Feeds arbitrary bytes to the plan text reader as a plan file is opened (a
// room at a time), into a plan whose items are the real room item classes,
// with real floor meshes. A plan that loads must hold unique ids, and the
// text it writes must read back and write the same text again (the quick
// check of PlanRoundTrip.h), and each floor's heat-loss information is built
// and its entries rewritten, and the plan's full description is written with
// the property descriptions as its describer; the whole round trip, with both readers, links
// and rooms, is the round-trip target's.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzerFlags.h"
#include "PlanRoundTrip.h"
#include "editor/descriptions/Descriptions.h"
#include "persistence/CTagBuffer.h"
#include "persistence/DescriptionXml.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_flags::AddModelTargetDefaults(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_plan::RealPlanServices real;
    auto plan = std::make_shared<CQVRData>(real.services);
    try {
        plan->m_LoadDataFromText(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0;
    }
    fuzz_plan::CheckReadsBack(*plan, real.services);
    fuzz_plan::ExerciseHeatLoss(*plan);

    // Hostile names and texts go through the room texts, contents sentences
    // and bullets of the full description.
    Tarvex::editor::Descriptions descriptions(nullptr);
    plan->m_services.describer = &descriptions;
    CTagBuffer buffer;
    DescriptionSources sources;
    sources.programVersion = "1.0.0.0";
    WriteDescriptionXml(buffer, sources, *plan, "2025010100", false);
    plan->m_services.describer = nullptr;
    return 0;
}
