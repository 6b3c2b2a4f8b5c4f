#include "tests/support/FakeMeshService.h"

#include <string>

#include <nlohmann/json.hpp>

namespace tarvex_test {

std::shared_ptr<Tarvex::mesh::Mesh> FakeMeshService::token()
{
    auto holder = std::make_shared<int>(0);
    return std::shared_ptr<Tarvex::mesh::Mesh>(holder, reinterpret_cast<Tarvex::mesh::Mesh*>(holder.get()));
}

std::shared_ptr<Tarvex::mesh::Mesh> FakeMeshService::m_CreateEmptyMesh()
{
    ++emptyMade;
    return token();
}

std::shared_ptr<Tarvex::mesh::Mesh> FakeMeshService::m_BuildMeshFromFloor(CFloor&, StandardThicknesses)
{
    ++built;
    return canBuild ? token() : nullptr;
}

std::shared_ptr<Tarvex::mesh::Mesh> FakeMeshService::m_BuildHeatLossMesh(CFloor&, const Tarvex::mesh::Mesh&)
{
    return token();
}

void FakeMeshService::m_CopyHeatLossSections(const Tarvex::mesh::Mesh&, Tarvex::mesh::Mesh&) { ++copies; }

nlohmann::json FakeMeshService::m_WriteMeshJson(const Tarvex::mesh::Mesh&)
{
    return writes ? nlohmann::json{{"vertices", "0,0,0"}} : nlohmann::json();
}

void FakeMeshService::m_ReadMeshJson(Tarvex::mesh::Mesh&, const nlohmann::json& json)
{
    m_linkNext = json.at("vertices").get<std::string>() != "x";
}

bool FakeMeshService::m_AfterLoadMeshFromJson(CFloor& floor)
{
    ++linked;
    if (onLink)
        onLink(floor);
    return canLink && m_linkNext;
}

} // namespace tarvex_test
