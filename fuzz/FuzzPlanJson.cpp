// Feeds arbitrary bytes to the plan JSON reader. Bytes that parse as JSON are
// loaded into a plan with the room items' own factory and the tests' mesh
// stand-in (a stored mesh needs a "vertices" text; the text "x" makes the
// floor rebuild it); a plan that loads is written and must load again from
// what was written.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/items/PlanItemFactoryForItems.h"
#include "tests/support/FakeMeshService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const nlohmann::json input = nlohmann::json::parse(data, data + size, nullptr, false);
    if (input.is_discarded())
        return 0;

    Tarvex::PlanItemFactoryForItems factory(nullptr, nullptr);
    tarvex_test::FakeMeshService meshes;
    Tarvex::ModelServices services;
    services.itemFactory = &factory;
    services.meshService = &meshes;

    auto plan = std::make_shared<CQVRData>(services);
    try {
        plan->m_LoadDataFromJson(input);
    } catch (const std::exception&) {
        return 0;
    }
    const nlohmann::json written = plan->m_SaveDataToJson();
    if (written.is_null())
        std::abort();
    auto again = std::make_shared<CQVRData>(services);
    try {
        again->m_LoadDataFromJson(written);
    } catch (const std::exception&) {
        // A plan this program wrote must read back.
        std::abort();
    }
    return 0;
}
