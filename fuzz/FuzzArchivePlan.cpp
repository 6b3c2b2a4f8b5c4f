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
    fuzz_plan::ItemsOnlyFactory items;
    tarvex_test::RealItemHost host;
    Tarvex::PlanItemFactoryForItems factory(&items, nullptr);
    Tarvex::mesh::MeshService meshes;
    Tarvex::ModelServices services;
    services.host = &host;
    services.itemFactory = &factory;
    services.meshService = &meshes;

    auto plan = std::make_shared<CQVRData>(services);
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
    auto again = std::make_shared<CQVRData>(services);
    try {
        again->m_LoadDataFromJson(Tarvex::plan_json::ParsePlanText(written.dump()));
    } catch (const std::exception& error) {
        fuzz_plan::Fail("a plan opened from an archive did not load from its JSON", error.what());
    }
    fuzz_plan::CheckRoundTrip(written);
    return 0;
}
