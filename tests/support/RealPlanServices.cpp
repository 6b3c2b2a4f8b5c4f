/*
 * Loads a plan through the real services, saves it again and copies the meshes of the saved floors
 * into the plan it was given. Loading and saving both finish before the first mesh is stored, so a
 * standard exception from either ends the work with none.
 */
#include "tests/support/RealPlanServices.h"

#include <exception>
#include <memory>

#include <nlohmann/json.hpp>

#include "model/CQVRData.h"

namespace tarvex_test {

void StoreBuiltMeshes(nlohmann::json& plan)
{
    // Declared before the document so that it is destroyed after it, which keeps the service
    // pointers valid throughout.
    RealPlanServices real;
    auto built = std::make_shared<CQVRData>(real.services);
    nlohmann::json written;
    try {
        built->m_LoadDataFromJson(plan);
        written = built->m_SaveDataToJson();
    } catch (const std::exception&) {
        return;
    }
    nlohmann::json& floors = plan["floors"];
    const nlohmann::json& writtenFloors = written["floors"];
    if (writtenFloors.size() != floors.size())
        return;
    for (size_t i = 0; i < floors.size(); ++i) {
        const nlohmann::json& from = writtenFloors[i];
        // Faces name their rooms by place in the floor's room list.
        if (from.value("rooms", nlohmann::json::array()).size() != floors[i].value("rooms", nlohmann::json::array()).size()
            || !from.contains("mesh"))
            continue;
        floors[i]["mesh"] = from["mesh"];
    }
}

} // namespace tarvex_test
