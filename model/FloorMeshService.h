#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CRealPoint.h"
#include "model/FloorHeatLossQueries.h"
#include "model/ModelForward.h"
#include "model/StandardThicknesses.h"

namespace Tarvex {

namespace mesh {
class MeshEdge;
}

// A piece of a heat-loss run lying on one mesh edge, as the plan description
// lists it: heat-loss type (0 to 6), length in millimetres, the run's
// heat-loss id and the piece's end points.
struct EdgeHeatLossPiece {
    int32_t heatLossType = 0;
    int32_t length = 0;
    int32_t heatLossId = -1;
    CRealPoint start;
    CRealPoint end;
};
// The pieces of each edge of a floor's heat-loss mesh, in run order.
using EdgeHeatLossPieces = std::map<const mesh::MeshEdge*, std::vector<EdgeHeatLossPiece>>;

// The floor mesh operations the model reaches for. The mesh geometry
// implements them; the model only holds meshes through shared pointers.
// Every operation has a default that holds no mesh at all: no mesh is made
// or built, nothing is written or linked and the rest do nothing, so that a
// tool or test that needs no mesh uses this class as it is and a stand-in
// overrides only what it tests. A floor of such a plan has no mesh; a stored
// mesh cannot be linked, so the plan reader builds it from the rooms.
class FloorMeshService {
public:
    virtual ~FloorMeshService() = default;

    // A mesh without vertices, edges or faces (empty by default).
    virtual std::shared_ptr<mesh::Mesh> m_CreateEmptyMesh();
    // An empty mesh that belongs to the floor (a stored mesh read into it
    // finds its rooms there); m_CreateEmptyMesh by default.
    virtual std::shared_ptr<mesh::Mesh> m_CreateFloorMesh(CFloor& floor);
    // A mesh built from the floor's rooms and walls (empty by default).
    virtual std::shared_ptr<mesh::Mesh> m_BuildMeshFromFloor(CFloor& floor, StandardThicknesses thicknesses);
    // A copy of the mesh without the faces of the floor's excluded rooms
    // (empty by default).
    virtual std::shared_ptr<mesh::Mesh> m_BuildHeatLossMesh(CFloor& floor, const mesh::Mesh& mesh);
    // Copies each old edge's heat-loss sections to the new edge that carries
    // the same wall section.
    virtual void m_CopyHeatLossSections(const mesh::Mesh& from, mesh::Mesh& to);
    // Gives what the old mesh kept of its last validity check that passed to
    // the mesh built anew for the same floor, whose next check compares its
    // faces with it (nothing by default).
    virtual void m_PassOnCheckRecord(mesh::Mesh& from, mesh::Mesh& to);
    // Moves every vertex by the offset.
    virtual void m_MoveBy(mesh::Mesh& mesh, const CMPoint& offset);
    // Vertices, edges and faces consistent and faces not overlapping. A
    // service that cannot look into a mesh takes it as valid, so that the
    // model goes on to recalculate the floor's rooms.
    virtual bool m_IsValid(const mesh::Mesh& mesh);
    // True when the rectangle meets a face polygon of the mesh (false by
    // default).
    virtual bool m_RectMeetsFaces(const mesh::Mesh& mesh, const CMRect& rect);
    // Removes every edge whose wall link is empty or expired.
    virtual void m_RemoveEdgesWithoutWall(mesh::Mesh& mesh);
    // The edge of the mesh that carries the wall section; empty when none.
    virtual std::shared_ptr<mesh::MeshEdge> m_FindEdgeForWallSection(const mesh::Mesh& mesh,
                                                                     const CWallSection& section);
    // The mesh in its plan JSON form (null by default: the floor is written
    // without a mesh), and the mesh read back from it (the plan reader frees
    // the value once it is read: nothing of it may be kept).
    virtual nlohmann::json m_WriteMeshJson(const mesh::Mesh& mesh);
    virtual void m_ReadMeshJson(mesh::Mesh& mesh, const nlohmann::json& json);
    // The same form appended to out as text (what dumping m_WriteMeshJson
    // gives, which the default does); false, with nothing appended, when the
    // floor is written without a mesh.
    virtual bool m_WriteMeshText(const mesh::Mesh& mesh, std::string& out);
    // Links a floor mesh just read to the floor's rooms and walls; false when
    // a face cannot be linked (and always by default).
    virtual bool m_AfterLoadMeshFromJson(CFloor& floor);
    // The same link for a caller that recalculates the whole floor next: the
    // link's last two steps, the rooms' recalculation where they now stand
    // (RecalculateRoomsWhereTheyStand, which the floor's recalculation
    // repeats) and then the mesh's outlines (m_FinishStoredMeshLink), may be
    // left to the caller, which roomsLeftToCaller then tells. By default
    // m_AfterLoadMeshFromJson, leaving nothing to the caller.
    virtual bool m_LinkStoredMesh(CFloor& floor, bool& roomsLeftToCaller);
    // The last step m_LinkStoredMesh left to the caller, once the rooms are
    // recalculated and before anything else changes the mesh or the walls'
    // sections (does nothing by default).
    virtual void m_FinishStoredMeshLink(CFloor& floor);
    // After the plan reader built a floor's mesh from its rooms: the rooms
    // follow the mesh as after linking a stored one; false when the mesh
    // cannot be linked so, and the rooms keep the places the build gave them
    // (does nothing and answers true by default).
    virtual bool m_SettleBuiltMesh(CFloor& floor);
    // The same for a caller that recalculates the whole floor next, which
    // may be left the rooms' recalculation and the outlines as
    // m_LinkStoredMesh leaves them; by default m_SettleBuiltMesh, leaving
    // nothing to the caller.
    virtual bool m_SettleBuiltMeshForRecalculation(CFloor& floor, bool& roomsLeftToCaller);
    // After the plan reader recalculated a floor whose mesh it linked: edges
    // whose wall section the recalculation replaced are matched again (does
    // nothing by default).
    virtual void m_RelinkAfterRecalculation(CFloor& floor);
    // Rewrites the heat-loss entries of the floor mesh's edges from the floor's
    // heat-loss runs (after the rooms and meshes were rebuilt).
    virtual void m_UpdateHeatLossEntries(CFloor& floor);
    // A floor read from a plan of an older release, whose walls carry
    // perimeter records, once it has its mesh: the records become heat-loss
    // entries of the mesh's edges when no edge holds entries yet, and entries
    // beyond their side's end are trimmed (both do nothing by default).
    virtual void m_ConvertOldHeatLossData(CFloor& /*floor*/) { }
    virtual void m_TrimHeatLossEntries(CFloor& /*floor*/) { }

    // ---- what the plan description reads (nothing by default) -------------
    // The floor's heat-loss information over its heat-loss mesh, for every
    // extension or for the one given; none by default.
    virtual std::unique_ptr<FloorHeatLossQueries> m_MakeFloorHeatLossInfo(CFloor& /*floor*/,
                                                                          const mesh::Mesh* /*heatLossMesh*/,
                                                                          std::optional<int32_t> /*extension*/)
    {
        return nullptr;
    }
    // For each edge of the heat-loss mesh, the heat-loss pieces lying on it.
    virtual EdgeHeatLossPieces m_BuildEdgeHeatLossPieces(const FloorHeatLossQueries& /*info*/,
                                                         const mesh::Mesh& /*heatLossMesh*/)
    {
        return {};
    }
    // The piece that a wall item stands on, when there is one.
    virtual std::optional<EdgeHeatLossPiece> m_FindItemHeatLossPiece(const EdgeHeatLossPieces& /*pieces*/,
                                                                     const CRoomItem& /*item*/)
    {
        return std::nullopt;
    }
    // The text of the item's glazing gap; empty for an item without one.
    virtual std::string m_GetGlazingGapText(const CRoomItem& /*item*/) { return {}; }
};

} // namespace Tarvex
