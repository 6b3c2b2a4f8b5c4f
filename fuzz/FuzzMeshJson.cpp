// Feeds arbitrary bytes, parsed as JSON, as the stored mesh of a small fixed
// floor (two rooms side by side and one across both): the mesh is read and
// linked to the rooms. Reading may end with the JSON library's error and
// linking may refuse the mesh; neither may crash. A mesh that links is
// written again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzerFlags.h"

#include "mesh/Mesh.h"
#include "mesh/MeshService.h"
#include "model/RoomCalculator.h"
#include "tests/support/PlanFixture.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_flags::AddModelTargetDefaults(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Larger inputs only make slower runs of the same paths.
    if (size > 16384)
        return 0;
    nlohmann::json stored;
    try {
        stored = nlohmann::json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0;
    }
    Tarvex::mesh::MeshService service;
    tarvex_test::FakePlan plan(&service);
    auto floor = plan.plan->m_AddFloor(0);
    plan.addRectangle(*floor, 0, 0, 3000, 2000);
    plan.addRectangle(*floor, 3100, 0, 2000, 2000);
    plan.addRectangle(*floor, 0, 2100, 5100, 1500);
    Tarvex::RoomCalculator calculator;
    floor->m_RecalculateRooms(calculator, false, plan.plan->m_mapping);
    floor->m_RebuildMesh();

    auto mesh = std::make_shared<Tarvex::mesh::Mesh>(floor.get());
    try {
        mesh->m_ReadJson(stored);
    } catch (const nlohmann::json::exception&) {
        return 0;
    }
    floor->m_mesh = mesh;
    if (service.m_AfterLoadMeshFromJson(*floor))
        (void)mesh->m_WriteJson().dump();
    return 0;
}
