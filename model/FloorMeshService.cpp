/*
 * Supplies the defaults of a mesh service that holds no mesh: creators and finders return null,
 * and changes do nothing. A few defaults call another virtual method instead, so overriding that
 * one also changes them.
 */
#include "model/FloorMeshService.h"

#include <nlohmann/json.hpp>

namespace Tarvex {

std::shared_ptr<mesh::Mesh> FloorMeshService::m_CreateEmptyMesh() { return nullptr; }

// The call is virtual, so a service overriding only m_CreateEmptyMesh gets its own mesh here too.
std::shared_ptr<mesh::Mesh> FloorMeshService::m_CreateFloorMesh(CFloor&) { return m_CreateEmptyMesh(); }

std::shared_ptr<mesh::Mesh> FloorMeshService::m_BuildMeshFromFloor(CFloor&, StandardThicknesses) { return nullptr; }

std::shared_ptr<mesh::Mesh> FloorMeshService::m_BuildHeatLossMesh(CFloor&, const mesh::Mesh&) { return nullptr; }

void FloorMeshService::m_CopyHeatLossSections(const mesh::Mesh&, mesh::Mesh&) { }
void FloorMeshService::m_PassOnCheckRecord(mesh::Mesh&, mesh::Mesh&) { }

void FloorMeshService::m_MoveBy(mesh::Mesh&, const CMPoint&) { }

bool FloorMeshService::m_IsValid(const mesh::Mesh&) { return true; }

bool FloorMeshService::m_RectMeetsFaces(const mesh::Mesh&, const CMRect&) { return false; }

void FloorMeshService::m_RemoveEdgesWithoutWall(mesh::Mesh&) { }

std::shared_ptr<mesh::MeshEdge> FloorMeshService::m_FindEdgeForWallSection(const mesh::Mesh&, const CWallSection&)
{
    return nullptr;
}

// The nullptr becomes a JSON null, which m_WriteMeshText takes to mean that there is no mesh to
// write.
nlohmann::json FloorMeshService::m_WriteMeshJson(const mesh::Mesh&) { return nullptr; }

void FloorMeshService::m_ReadMeshJson(mesh::Mesh&, const nlohmann::json&) { }

bool FloorMeshService::m_WriteMeshText(const mesh::Mesh& mesh, std::string& out)
{
    const nlohmann::json written = m_WriteMeshJson(mesh);
    // Tested before appending, so out keeps its text unchanged when false is returned.
    if (written.is_null())
        return false;
    out += written.dump();
    return true;
}

bool FloorMeshService::m_AfterLoadMeshFromJson(CFloor&) { return false; }

bool FloorMeshService::m_LinkStoredMesh(CFloor& floor, bool& roomsLeftToCaller)
{
    // Set before delegating, so the caller reads a definite answer even when the link fails.
    roomsLeftToCaller = false;
    return m_AfterLoadMeshFromJson(floor);
}

void FloorMeshService::m_FinishStoredMeshLink(CFloor&) { }

bool FloorMeshService::m_SettleBuiltMesh(CFloor&) { return true; }

bool FloorMeshService::m_SettleBuiltMeshForRecalculation(CFloor& floor, bool& roomsLeftToCaller)
{
    roomsLeftToCaller = false;
    return m_SettleBuiltMesh(floor);
}

void FloorMeshService::m_RelinkAfterRecalculation(CFloor&) { }

void FloorMeshService::m_UpdateHeatLossEntries(CFloor&) { }

} // namespace Tarvex
