// Feeds arbitrary bytes to the plan JSON reader. Bytes that parse as JSON are
// loaded into a plan with the room items' own factory and a mesh stand-in;
// a plan that loads is written and must load again from what was written.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/FloorMeshService.h"
#include "model/items/PlanItemFactoryForItems.h"

namespace {

// Meshes are opaque tokens; a stored mesh needs a "vertices" text, and every
// stored mesh links unless its text is "x", which makes the floor rebuild it.
class FuzzMeshService : public Tarvex::FloorMeshService {
public:
    bool linkNext = true;
    static std::shared_ptr<Tarvex::mesh::Mesh> token()
    {
        auto holder = std::make_shared<int>(0);
        return std::shared_ptr<Tarvex::mesh::Mesh>(holder, reinterpret_cast<Tarvex::mesh::Mesh*>(holder.get()));
    }
    std::shared_ptr<Tarvex::mesh::Mesh> m_CreateEmptyMesh() override { return token(); }
    std::shared_ptr<Tarvex::mesh::Mesh> m_BuildMeshFromFloor(CFloor&, StandardThicknesses) override { return token(); }
    std::shared_ptr<Tarvex::mesh::Mesh> m_BuildHeatLossMesh(CFloor&, const Tarvex::mesh::Mesh&) override { return token(); }
    void m_CopyHeatLossSections(const Tarvex::mesh::Mesh&, Tarvex::mesh::Mesh&) override {}
    void m_MoveBy(Tarvex::mesh::Mesh&, const CMPoint&) override {}
    bool m_IsValid(const Tarvex::mesh::Mesh&) override { return true; }
    bool m_RectMeetsFaces(const Tarvex::mesh::Mesh&, const CMRect&) override { return false; }
    void m_RemoveEdgesWithoutWall(Tarvex::mesh::Mesh&) override {}
    std::shared_ptr<Tarvex::mesh::MeshEdge> m_FindEdgeForWallSection(const Tarvex::mesh::Mesh&,
                                                                     const CWallSection&) override
    {
        return nullptr;
    }
    nlohmann::json m_WriteMeshJson(const Tarvex::mesh::Mesh&) override { return {{"vertices", ""}}; }
    void m_ReadMeshJson(Tarvex::mesh::Mesh&, const nlohmann::json& json) override
    {
        linkNext = json.at("vertices").get<std::string>() != "x";
    }
    bool m_AfterLoadMeshFromJson(CFloor&) override { return linkNext; }
    void m_UpdateHeatLossEntries(CFloor&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const nlohmann::json input = nlohmann::json::parse(data, data + size, nullptr, false);
    if (input.is_discarded())
        return 0;

    Tarvex::PlanItemFactoryForItems factory(nullptr, nullptr);
    FuzzMeshService meshes;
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
