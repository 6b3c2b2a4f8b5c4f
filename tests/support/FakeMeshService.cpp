/*
 * Hands out empty meshes and counts calls, with flags that make building, linking or writing give
 * a failed or empty result. Reading a mesh leaves its outcome in m_linkNext, which belongs to no
 * particular mesh or floor, so a link's answer follows the latest read.
 */
#include "tests/support/FakeMeshService.h"

#include <string>

#include <nlohmann/json.hpp>

#include "mesh/Mesh.h"

namespace tarvex_test {

std::shared_ptr<Tarvex::mesh::Mesh> FakeMeshService::emptyMesh()
{
    return std::make_shared<Tarvex::mesh::Mesh>(nullptr);
}

std::shared_ptr<Tarvex::mesh::Mesh> FakeMeshService::m_CreateEmptyMesh()
{
    ++emptyMade;
    return emptyMesh();
}

std::shared_ptr<Tarvex::mesh::Mesh> FakeMeshService::m_BuildMeshFromFloor(CFloor&, StandardThicknesses)
{
    ++built;
    return canBuild ? emptyMesh() : nullptr;
}

std::shared_ptr<Tarvex::mesh::Mesh> FakeMeshService::m_BuildHeatLossMesh(CFloor&, const Tarvex::mesh::Mesh&)
{
    return emptyMesh();
}

void FakeMeshService::m_CopyHeatLossSections(const Tarvex::mesh::Mesh&, Tarvex::mesh::Mesh&) { ++copies; }

nlohmann::json FakeMeshService::m_WriteMeshJson(const Tarvex::mesh::Mesh&)
{
    return writes ? nlohmann::json{{"vertices", "0,0,0"}} : nlohmann::json();
}

void FakeMeshService::m_ReadMeshJson(Tarvex::mesh::Mesh&, const nlohmann::json& json)
{
    // A missing key or a value that isn't a string throws here, before m_linkNext changes.
    m_linkNext = json.at("vertices").get<std::string>() != "x";
}

bool FakeMeshService::m_AfterLoadMeshFromJson(CFloor& floor)
{
    ++linked;
    // The hook runs even when the link is then refused.
    if (onLink)
        onLink(floor);
    return canLink && m_linkNext;
}

} // namespace tarvex_test
