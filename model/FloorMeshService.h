#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "model/ModelForward.h"
#include "model/StandardThicknesses.h"

namespace Tarvex {

namespace mesh {
class MeshEdge;
}

// The floor mesh operations the model reaches for. The mesh geometry
// implements them; the model only holds meshes through shared pointers.
class FloorMeshService {
public:
    virtual ~FloorMeshService() = default;

    // A mesh without vertices, edges or faces.
    virtual std::shared_ptr<mesh::Mesh> m_CreateEmptyMesh() = 0;
    // A mesh built from the floor's rooms and walls.
    virtual std::shared_ptr<mesh::Mesh> m_BuildMeshFromFloor(CFloor& floor, StandardThicknesses thicknesses) = 0;
    // A copy of the mesh without the faces of the floor's excluded rooms.
    virtual std::shared_ptr<mesh::Mesh> m_BuildHeatLossMesh(CFloor& floor, const mesh::Mesh& mesh) = 0;
    // Copies each old edge's heat-loss sections to the new edge that carries
    // the same wall section.
    virtual void m_CopyHeatLossSections(const mesh::Mesh& from, mesh::Mesh& to) = 0;
    // Moves every vertex by the offset.
    virtual void m_MoveBy(mesh::Mesh& mesh, const CMPoint& offset) = 0;
    // Vertices, edges and faces consistent and faces not overlapping.
    virtual bool m_IsValid(const mesh::Mesh& mesh) = 0;
    // True when the rectangle meets a face polygon of the mesh.
    virtual bool m_RectMeetsFaces(const mesh::Mesh& mesh, const CMRect& rect) = 0;
    // Removes every edge whose wall link is empty or expired.
    virtual void m_RemoveEdgesWithoutWall(mesh::Mesh& mesh) = 0;
    // The edge of the mesh that carries the wall section; empty when none.
    virtual std::shared_ptr<mesh::MeshEdge> m_FindEdgeForWallSection(const mesh::Mesh& mesh,
                                                                     const CWallSection& section) = 0;
    // The mesh in its plan JSON form, and the mesh read back from it.
    virtual nlohmann::json m_WriteMeshJson(const mesh::Mesh& mesh) = 0;
    virtual void m_ReadMeshJson(mesh::Mesh& mesh, const nlohmann::json& json) = 0;
    // Links a floor mesh just read to the floor's rooms and walls; false when
    // a face cannot be linked (and always, until the mesh geometry links).
    virtual bool m_AfterLoadMeshFromJson(CFloor& /*floor*/) { return false; }
    // Rewrites the heat-loss entries of the floor mesh's edges from the floor's
    // heat-loss runs (after the rooms and meshes were rebuilt).
    virtual void m_UpdateHeatLossEntries(CFloor& floor) = 0;
};

} // namespace Tarvex
