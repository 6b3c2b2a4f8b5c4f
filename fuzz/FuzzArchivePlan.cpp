// Feeds arbitrary bytes to the older plan archive reader through a memory
// file, into a document whose items are the real room item classes, with
// real floor meshes. A plan that opens must hold unique ids, and the text it
// writes first must load again and write the same text (the quick check of
// PlanRoundTrip.h); a plan that does not open must leave the document as it
// was.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzerFlags.h"
#include "PlanRoundTrip.h"
#include "core/CXArchive.h"
#include "core/CXMemFile.h"
#include "persistence/ArchivePlan.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_flags::AddModelTargetDefaults(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_plan::RealPlanServices real;
    auto plan = std::make_shared<CQVRData>(real.services);
    const std::string before = plan->m_SaveDataToJson().dump();
    CXMemFile file(std::string(reinterpret_cast<const char*>(data), size));
    CXArchive archive(&file);
    const std::string result = Tarvex::LoadPlanFromArchive(*plan, archive, "fuzz.qvr", false, false);
    if (!result.empty()) {
        if (plan->m_SaveDataToJson().dump() != before)
            fuzz_plan::Fail("a load that failed changed the open plan", result);
        return 0;
    }
    if (std::string repeated = Tarvex::test_support::FindRepeatedIds(*plan); !repeated.empty())
        fuzz_plan::Fail("ids repeat after opening an archive", repeated);
    // The text the first save writes reads back and writes the same text:
    // the archive's plan is already what reopening its first save gives.
    fuzz_plan::CheckReadsBack(*plan, real.services);
    // Each floor's heat-loss information over the archive's own entries.
    fuzz_plan::ExerciseHeatLoss(*plan);
    return 0;
}
