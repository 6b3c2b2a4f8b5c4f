#pragma once

// The floor mesh operations of the model carried out on real meshes.

#include <set>

#include "model/FloorMeshService.h"

namespace Tarvex::mesh {

class MeshService : public FloorMeshService {
public:
    std::shared_ptr<Mesh> m_CreateEmptyMesh() override;
    std::shared_ptr<Mesh> m_CreateFloorMesh(CFloor& floor) override;
    std::shared_ptr<Mesh> m_BuildMeshFromFloor(CFloor& floor, StandardThicknesses thicknesses) override;
    std::shared_ptr<Mesh> m_BuildHeatLossMesh(CFloor& floor, const Mesh& mesh) override;
    void m_CopyHeatLossSections(const Mesh& from, Mesh& to) override;
    void m_PassOnCheckRecord(Mesh& from, Mesh& to) override;
    void m_MoveBy(Mesh& mesh, const CMPoint& offset) override;
    bool m_IsValid(const Mesh& mesh) override;
    bool m_RectMeetsFaces(const Mesh& mesh, const CMRect& rect) override;
    void m_RemoveEdgesWithoutWall(Mesh& mesh) override;
    std::shared_ptr<MeshEdge> m_FindEdgeForWallSection(const Mesh& mesh, const CWallSection& section) override;
    nlohmann::json m_WriteMeshJson(const Mesh& mesh) override;
    bool m_WriteMeshText(const Mesh& mesh, std::string& out) override;
    void m_ReadMeshJson(Mesh& mesh, const nlohmann::json& json) override;
    bool m_AfterLoadMeshFromJson(CFloor& floor) override;
    bool m_LinkStoredMesh(CFloor& floor, bool& roomsLeftToCaller) override;
    void m_FinishStoredMeshLink(CFloor& floor) override;
    bool m_SettleBuiltMesh(CFloor& floor) override;
    bool m_SettleBuiltMeshForRecalculation(CFloor& floor, bool& roomsLeftToCaller) override;
    void m_RelinkAfterRecalculation(CFloor& floor) override;
    void m_UpdateHeatLossEntries(CFloor& floor) override;
    void m_ConvertOldHeatLossData(CFloor& floor) override;
    void m_TrimHeatLossEntries(CFloor& floor) override;
    std::unique_ptr<FloorHeatLossQueries> m_MakeFloorHeatLossInfo(CFloor& floor, const Mesh* heatLossMesh,
                                                                  std::optional<int32_t> extension) override;
    // The floor's exported heat-loss sections (BuildHeatLossSectionMap over
    // the information's runs); the mesh is the one the runs were cut from.
    EdgeHeatLossPieces m_BuildEdgeHeatLossPieces(const FloorHeatLossQueries& info, const Mesh& heatLossMesh) override;
    // FindItemHeatLossSection.
    std::optional<EdgeHeatLossPiece> m_FindItemHeatLossPiece(const EdgeHeatLossPieces& pieces,
                                                             const CRoomItem& item) override;
    // GlazingGapText of a window's or door's glazing gap code; empty for
    // other items.
    std::string m_GetGlazingGapText(const CRoomItem& item) override;
};

// Whether the after-load step ends with the rooms recalculated where they
// now stand (RecalculateRoomsWhereTheyStand) and the mesh's outlines made
// (FinishLinkedMesh), or leaves both to a caller that recalculates the floor
// next. A mesh that cannot be linked in the end leaves the rooms
// recalculated either way.
enum class RoomsOnMesh { recalculated, leftToCaller };

// The mesh's outlines and square-area group outlines, the last step of the
// after-load step.
void FinishLinkedMesh(Mesh& mesh);

// The after-load step of a floor whose mesh was just read: drops faces
// without a room and edges without a face, refuses a mesh whose structure
// cannot be followed (IsLinkableStoredMesh) or whose faces find no wall of
// their rooms, links edges to walls, makes the rooms' walls follow their
// faces and recalculates. False when the mesh cannot be linked; a refused
// mesh has changed no room. A built mesh being settled passes
// everyRoomHasAFace false: the build may leave out a room it could not hold.
bool AfterLoadMeshFromJson(CFloor& floor, bool everyRoomHasAFace = true, RoomsOnMesh rooms = RoomsOnMesh::recalculated);

// True when a mesh just read (faces without a room and edges without a face
// already gone) can be linked to the floor's rooms: it read without a broken
// entry (a corner that is no number in the plan's range, a position beyond
// its list), every face's ring closes through edges of that face and every
// edge lies on its face's ring, no edge is its own next or opposite, and
// every room of the floor has exactly one face (at most one when
// everyRoomHasAFace is false).
bool IsLinkableStoredMesh(const Mesh& mesh, const CFloor& floor, bool everyRoomHasAFace = true);

// True when every face passes the ring test in its form for loading
// (slightly skewed edges and sharp corners allowed) with three straight sides
// at least. Judged once edges without length are merged away.
bool FacesHaveRoomShapes(const Mesh& mesh);

// Edges of a mesh just read whose ends lie on one point go, and the later of
// the two vertices with them: each reader does this before it links a stored
// mesh to the rooms, so that they read it alike.
void MergeCoincidentVertices(Mesh& mesh);

// True when every edge has a listed start vertex and every face's ring closes
// within the edge count through listed edges of that face; the edges met on
// the rings are noted when asked.
bool HasClosedFaceRings(const Mesh& mesh, std::set<const MeshEdge*>* onRings = nullptr);

} // namespace Tarvex::mesh
