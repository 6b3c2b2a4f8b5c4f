// Feeds arbitrary bytes to the older plan archive reader through a memory
// file, into a document whose items are the real room item classes, with
// real floor meshes. A plan that opens must hold unique ids, and the JSON it
// writes must load again and write the same text (PlanRoundTrip.h); a plan
// that does not open must leave the document as it was.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "PlanRoundTrip.h"
#include "core/CXArchive.h"
#include "core/CXMemFile.h"
#include "persistence/ArchivePlan.h"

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
    const nlohmann::json written = plan->m_SaveDataToJson();
    if (written.is_null())
        fuzz_plan::Fail("a plan that opened did not write", plan->m_loadIssue);
    const char* notLoaded = "a plan opened from an archive did not load from its JSON";
    nlohmann::json reread;
    try {
        reread = Tarvex::plan_json::ParsePlanText(written.dump());
    } catch (const std::exception& error) {
        fuzz_plan::Fail(notLoaded, error.what());
    }
    fuzz_plan::CheckRoundTrip(reread, notLoaded);
    return 0;
}
