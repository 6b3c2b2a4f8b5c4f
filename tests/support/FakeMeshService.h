#pragma once

// A mesh service whose meshes are real but empty (no vertices, edges or
// faces), so that whatever reads a mesh finds nothing in it, and whose
// building, linking and writing the tests control. The stored
// form of a mesh is {"vertices": text}; reading insists on the text, as the
// mesh geometry's reader does, and a mesh stored with the text "x" cannot be
// linked, so the reader builds it again from the rooms.

#include <functional>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "model/FloorMeshService.h"

namespace tarvex_test {

class FakeMeshService : public Tarvex::FloorMeshService {
public:
    // A new mesh without vertices, edges or faces, belonging to no floor.
    static std::shared_ptr<Tarvex::mesh::Mesh> emptyMesh();

    bool canBuild = true;
    bool canLink = true;
    bool writes = true;
    int built = 0;
    int emptyMade = 0;
    int copies = 0;
    int linked = 0;
    // Runs while a stored mesh is linked, as the mesh geometry's repairs do.
    std::function<void(CFloor&)> onLink;

    std::shared_ptr<Tarvex::mesh::Mesh> m_CreateEmptyMesh() override;
    std::shared_ptr<Tarvex::mesh::Mesh> m_BuildMeshFromFloor(CFloor& floor, StandardThicknesses thicknesses) override;
    std::shared_ptr<Tarvex::mesh::Mesh> m_BuildHeatLossMesh(CFloor& floor, const Tarvex::mesh::Mesh& mesh) override;
    void m_CopyHeatLossSections(const Tarvex::mesh::Mesh& from, Tarvex::mesh::Mesh& to) override;
    nlohmann::json m_WriteMeshJson(const Tarvex::mesh::Mesh& mesh) override;
    void m_ReadMeshJson(Tarvex::mesh::Mesh& mesh, const nlohmann::json& json) override;
    bool m_AfterLoadMeshFromJson(CFloor& floor) override;

private:
    // Whether the mesh read last may be linked.
    bool m_linkNext = true;
};

} // namespace tarvex_test
