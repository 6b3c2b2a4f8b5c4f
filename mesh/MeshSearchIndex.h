#pragma once

// A spatial index of a mesh's edges, kept while a floor's mesh is built from
// its rooms, so that the searches of the build (edges near a point, along an
// edge, at a vertex, the twin of an edge, an edge's place in the list) look
// at the edges of a few grid cells instead of every edge of the floor.
//
// Each edge is registered in the cells its box covers, the box of its start
// and end points as the edge gives them (the origin standing in for a missing
// vertex, as the edge's own geometry does). The mesh's edits that move an
// edge's ends, add or remove edges tell the index (Mesh::m_searchIndex); the
// candidates a search gets are the listed edges whose box meets the searched
// box, in the order of the mesh's edge list, so that the search keeps the
// answer of a walk over the whole list.
//
// The index also notes the boxes where edges changed and which faces were
// left unchanged by their last opposite search, so that adding a face
// searches again only the faces near what changed.

#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/CRealPoint.h"
#include "mesh/EdgeTest.h"

namespace Tarvex::mesh {

class Mesh;
struct HeldOutlineBlocks;
class MeshEdge;
class MeshFace;
class MeshVertex;

struct MeshBox {
    double m_left = 0.0;
    double m_top = 0.0;
    double m_right = 0.0;
    double m_bottom = 0.0;

    static MeshBox Around(const CRealPoint& point, double distance);
    static MeshBox Spanning(const CRealPoint& a, const CRealPoint& b);
    MeshBox m_Widened(double distance) const;
    void m_Add(const MeshBox& other);
    bool m_Meets(const MeshBox& other) const;
};

class MeshSearchIndex {
public:
    // Registers every edge of the mesh's list, in its order.
    explicit MeshSearchIndex(const Mesh& mesh);
    MeshSearchIndex(const MeshSearchIndex&) = delete;
    MeshSearchIndex& operator=(const MeshSearchIndex&) = delete;

    // An index for an edit of the mesh: the one kept aside from its last
    // indexed edit, refreshed, or else a new one.
    static std::shared_ptr<MeshSearchIndex> TakeFor(Mesh& mesh);
    // An edit's index that the edit no longer holds, kept aside on the mesh
    // for the next (dropped instead while keeping aside is turned off).
    static void KeepAside(Mesh& mesh, std::shared_ptr<MeshSearchIndex> index);
    // On by default; off, every edit makes its own index of the whole mesh
    // (what the tests compare the kept indexes with).
    static void SetKeepingAside(bool keep);
    // On by default; off, the passes near changes
    // (Mesh::m_CalculateOppositesNearChanges) are the whole passes (what the
    // tests compare them with).
    static void SetPassesNearChanges(bool on);
    static bool PassesNearChanges();
    // Brings an index made of the mesh earlier, whatever changed in the mesh
    // since without telling it, to what a new index of the mesh answers:
    // every listed edge and vertex registered with its present points, their
    // orders rising along the lists, nothing else registered, and every
    // check and note as a new index starts them (every edge still to look
    // at, no change kept). Records that still hold are kept as they are; the
    // others are taken again. The faces settled when the index was kept
    // aside stay settled unless a change reaches them: the refresh notes the
    // boxes of the edges that came, went, moved, or whose start or end
    // vertex, face or opposite is another than the record's (each face's
    // search reads no more than those of the edges near it).
    void m_Refresh(const Mesh& mesh);

    // ---- edits ------------------------------------------------------------
    // The edge was appended to the mesh's list.
    void m_EdgeAdded(const std::shared_ptr<MeshEdge>& edge);
    // The edge left the mesh's list.
    void m_EdgeRemoved(const MeshEdge* edge);
    // The edge's start vertex or next link changed: its box is taken again.
    void m_EdgeChanged(const MeshEdge* edge);
    // The edge's start vertex changed: the edge and every listed edge whose
    // next it is are taken again.
    void m_EdgeStartChanged(const MeshEdge* edge);
    // The vertex moved from the point: every listed edge starting or ending
    // at it is taken again.
    void m_VertexMoved(const MeshVertex* vertex, const CRealPoint& from);
    // The vertex was appended to the mesh's list, or left it.
    void m_VertexAdded(const MeshVertex* vertex);
    void m_VertexRemoved(const MeshVertex* vertex);
    // An opposite link changed outside the searches' own results.
    void m_NoteLinkChange() { ++m_changes; }

    // ---- searches ---------------------------------------------------------
    bool m_IsListed(const MeshEdge* edge) const;
    bool m_IsVertexListed(const MeshVertex* vertex) const { return m_vertexRecords.count(vertex) != 0; }
    // The shared pointer of a listed edge; empty when not listed.
    std::shared_ptr<MeshEdge> m_GetShared(const MeshEdge* edge) const;
    // The listed edges whose box meets the box and that the test accepts, in
    // the mesh's list order: the test sees each listed edge meeting the box
    // once, in no set order, and only the accepted edges are ordered and
    // shared.
    std::vector<std::shared_ptr<MeshEdge>> m_EdgesMeeting(const MeshBox& box, EdgeTest accepts) const;
    // The first of those in the mesh's list order; empty when none.
    std::shared_ptr<MeshEdge> m_FirstEdgeMeeting(const MeshBox& box, EdgeTest accepts) const;
    // True when the test accepts one of those (it is called until it
    // accepts one).
    bool m_AnyEdgeMeeting(const MeshBox& box, EdgeTest accepts) const;
    // The faces of the listed live edges whose box meets one of the boxes,
    // each once, in no set order; without the edge lists of
    // m_EdgesMeeting.
    std::vector<const MeshFace*> m_FacesOfEdgesMeeting(const std::vector<MeshBox>& boxes) const;
    // The listed vertices within the box, in the mesh's list order.
    std::vector<MeshVertex*> m_VerticesIn(const MeshBox& box) const;
    // The listed vertices near an edit since the vertex links were last
    // checked (Mesh::m_FixVertexEdgeLinks), in list order; the check is
    // taken as made.
    std::vector<MeshVertex*> m_TakeVerticesToCheck();
    // The vertex is taken again by the next m_TakeVerticesToCheck.
    void m_KeepVertexToCheck(const MeshVertex* vertex);
    // Every edge and vertex taken as sound for every check; those found
    // otherwise are named again through m_MarkSuspect and
    // m_KeepVertexToCheck.
    void m_TakeAllAsSound();

    // ---- what changed -----------------------------------------------------
    // Counts every edit and link change told to the index.
    uint64_t m_GetChangeCount() const { return m_changes; }
    // Faces that a change reaches (within the reach they were settled with)
    // become due for a search again.
    void m_MarkFacesNearChanges();
    void m_MarkChangedBox(const MeshBox& box) { m_NoteChangedBox(box); }
    // The same for a box in which links changed without the index told of
    // each: the records of the edges meeting it take their links again
    // (their changes are this box's).
    void m_MarkChangedLinksIn(const MeshBox& box);
    bool m_IsFaceDue(const MeshFace* face) const;

    // Edges that a check over the whole list (for invalid edges, for
    // fold-backs) must look at again: those near an edit since the check
    // last found them sound. Every other edge is as sound as it was then.
    enum class Check { invalidEdges, foldBacks, vertexLinks };
    // The first edge still to look at whose place in the list is at least
    // the order given (orders as m_GetOrder gives them); empty when none.
    std::shared_ptr<MeshEdge> m_NextSuspect(Check check, uint64_t from);
    // The check found the edge sound.
    void m_ClearSuspect(Check check, const MeshEdge* edge);
    // The check must look at the edge (a listed one) again.
    void m_MarkSuspect(Check check, const MeshEdge* edge);
    // The edge's place in the mesh's list as an order (later edges have
    // larger orders).
    uint64_t m_GetOrder(const MeshEdge* edge) const;
    // The orders of the edges removed since the last call.
    std::vector<uint64_t> m_TakeRemovedOrders() { return std::exchange(m_removedOrders, {}); }
    // The face's last search changed nothing; a later change that meets its
    // box widened by the reach makes it due again.
    void m_NoteFaceSettled(const MeshFace* face, const MeshBox& box, double reach);
    void m_NoteFaceDue(const MeshFace* face);

    // ---- joints near changes ----------------------------------------------
    // A merge of straight joints over every vertex starts: from now on the
    // boxes of the changes are kept for the next merge (only a vertex in one
    // of them can have become a straight joint since).
    void m_StartJointPass();
    bool m_AreJointsSettled() const { return m_jointsSettled; }
    // The boxes of the changes since the last merge started, in the order
    // noted; the list starts again empty.
    std::vector<MeshBox> m_TakeJointBoxes();
    const std::vector<MeshBox>& m_GetJointBoxes() const { return m_jointBoxes; }
    // The listed vertices within the box with their orders (rising along
    // the list), appended in no set order.
    void m_AddVertexOrdersIn(const MeshBox& box, std::vector<std::pair<uint64_t, const MeshVertex*>>& found) const;
    uint64_t m_GetNextVertexOrder() const { return m_nextVertexOrder; }

    // ---- held for an edit ---------------------------------------------------
    // From now on every box of a change is kept (the edit's changes since it
    // started), in the order noted.
    void m_KeepChanges();
    const std::vector<MeshBox>& m_GetKeptChanges() const { return m_keptChanges; }
    // The mesh's blocks of faces when the index was held for an edit (see
    // Mesh::m_KeepOutlineBlocks); null when not noted.
    std::shared_ptr<HeldOutlineBlocks> m_heldOutlineBlocks;
    // Set when the index was held for an edit and no face's first edge then
    // needed a repair (Mesh::m_SettleSearchIndexChecks).
    bool m_firstEdgesSettled = false;

private:
    // The grid cells an item's box covers, or its place in the list of items
    // kept out of the grid.
    struct Placement {
        int64_t m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0;
        bool m_wide = false;
    };
    // Records of items (each with its Placement as m_placement) by the grid
    // cells their boxes cover; an item whose box is too large for the grid,
    // or not a finite one, is kept in a list of its own that every look-up
    // takes.
    template <typename T> struct CellLists {
        std::unordered_map<uint64_t, std::vector<const T*>> m_cells;
        std::vector<const T*> m_wide;

        Placement m_Insert(const T* item, const MeshBox& box);
        void m_Erase(const T* item, const Placement& placement);
        // Calls the function once for each item kept in a cell the box
        // covers and each item kept out of the grid (an item in several of
        // those cells is taken in the first they share only); false, without
        // a call, for a box too large for the grid.
        template <typename F> bool m_ForEachNear(const MeshBox& box, F&& function) const;
    };

    struct Record {
        const MeshEdge* m_key = nullptr;
        std::weak_ptr<MeshEdge> m_edge;
        uint64_t m_order = 0;
        MeshBox m_box;
        Placement m_placement;
        CRealPoint m_start;
        // The links a face's opposite search and the merge of straight
        // joints read, as they were when the record was last taken (the
        // refresh compares them with the edge's).
        const MeshVertex* m_startVertex = nullptr;
        const MeshVertex* m_endVertex = nullptr;
        std::weak_ptr<MeshEdge> m_opposite;
        std::weak_ptr<MeshFace> m_face;
        bool m_oppositeLive = false;
        bool m_faceLive = false;
        void m_TakeLinks(const MeshEdge& edge);
        // The last gathering of suspects that took the edge, so that the
        // boxes of one gathering add it once.
        mutable uint64_t m_gathering = 0;
        // The last refresh that found the edge listed.
        uint64_t m_seen = 0;
    };

    // Calls the function once for the record of each listed live edge whose
    // box meets the box, in no set order.
    template <typename F> void m_ForEachEdgeMeeting(const MeshBox& box, F&& function) const;
    void m_NoteChangedBox(const MeshBox& box);
    void m_Register(const MeshEdge* edge, Record& record);
    void m_Unregister(const Record& record);

    std::unordered_map<const MeshEdge*, Record> m_records;
    CellLists<Record> m_edgeCells;
    uint64_t m_nextOrder = 0;
    uint64_t m_changes = 0;
    std::vector<MeshBox> m_changedBoxes;
    // Per check: boxes of edits not yet turned into suspects, and the
    // suspects by their order.
    std::vector<MeshBox> m_suspectBoxes[3];
    // A set of (order, edge) pairs, sorted: the pairs every edge of the list
    // gave when the checks started, in a sorted array whose entries are
    // struck out as they leave, and the pairs added since in a tree.
    class SuspectSet {
    public:
        using Entry = std::pair<uint64_t, const MeshEdge*>;
        void m_Clear();
        // Every entry of the list, in the order given; the set was cleared.
        void m_Start(std::vector<Entry> entries);
        void m_Insert(const Entry& entry) { m_added.insert(entry); }
        void m_Erase(const Entry& entry);
        // The least entry not below the one given; false when none.
        bool m_First(const Entry& from, Entry& found);

    private:
        std::vector<Entry> m_started;
        // For each started entry, itself while it is still in the set, else
        // a later one that may be (the end of the array for none): struck
        // entries are passed over in a few steps.
        std::vector<uint32_t> m_live;
        std::set<Entry> m_added;
        uint32_t m_FindLive(uint32_t at);
    };
    SuspectSet m_suspects[2];
    uint64_t m_gatherings = 0;
    // The listed vertices by cell, with their orders and points.
    struct VertexRecord {
        const MeshVertex* m_key = nullptr;
        uint64_t m_order = 0;
        CRealPoint m_point;
        Placement m_placement;
        // The last refresh that found the vertex listed.
        uint64_t m_seen = 0;
    };
    // The listed vertices within the box as their orders, appended in no set
    // order.
    void m_AddVerticesIn(const MeshBox& box, std::vector<std::pair<uint64_t, const MeshVertex*>>& found) const;
    void m_RegisterVertex(const MeshVertex* vertex, VertexRecord& record);
    void m_UnregisterVertex(const VertexRecord& record);
    std::unordered_map<const MeshVertex*, VertexRecord> m_vertexRecords;
    CellLists<VertexRecord> m_vertexCells;
    uint64_t m_nextVertexOrder = 0;
    std::vector<uint64_t> m_removedOrders;
    bool m_keepingChanges = false;
    std::vector<MeshBox> m_keptChanges;
    // Faces whose last search changed nothing, with their boxes then widened
    // by the reach and the number of the settling; the grid cells the
    // widened boxes cover name them with that number and the box (entries
    // of an older settling are stale).
    struct Settled {
        const MeshFace* m_face = nullptr;
        uint64_t m_number = 0;
        MeshBox m_reached;
    };
    std::unordered_map<const MeshFace*, Settled> m_settledFaces;
    std::unordered_map<uint64_t, std::vector<Settled>> m_settledCells;
    std::vector<Settled> m_wideSettledFaces;
    uint64_t m_settlings = 0;
    bool m_jointsSettled = false;
    std::vector<MeshBox> m_jointBoxes;
    uint64_t m_refreshes = 0;
    // Every check and note as a new index starts them, for the edges and
    // vertices of the mesh's lists.
    void m_StartChecks(const Mesh& mesh);
    // True when the edge's links are those the record holds.
    static bool HoldsLinksOf(const Record& record, const MeshEdge& edge);
};

// An index kept on a mesh for the length of one edit: made when the mesh has
// none and at least two faces (the searches of an edit then look at a few
// grid cells instead of every edge), and dropped again when the edit ends.
// An index the mesh already has (a build's) serves as it is.
class ScopedMeshSearchIndex {
public:
    explicit ScopedMeshSearchIndex(Mesh& mesh);
    ~ScopedMeshSearchIndex();
    ScopedMeshSearchIndex(const ScopedMeshSearchIndex&) = delete;
    ScopedMeshSearchIndex& operator=(const ScopedMeshSearchIndex&) = delete;

private:
    Mesh& m_mesh;
    std::shared_ptr<MeshSearchIndex> m_made;
};

// An index kept on a mesh from the start of an edit made on a copy (a drag)
// until the edit is carried back and the holder ends: made when the mesh has
// none, with the checks over the whole list (invalid edges, fold-backs,
// vertex links) made once at the start (Mesh::m_SettleSearchIndexChecks), so
// that the carry-back's searches and checks look near its own edits only.
// The mesh's own edits keep it up to date (the carry-back's steps tell it of
// the links they set themselves); the holder drops it again when it ends, or
// earlier through m_Release. Nothing may change the mesh behind the index's
// back while it is held.
class HeldMeshSearchIndex {
public:
    HeldMeshSearchIndex() = default;
    explicit HeldMeshSearchIndex(const std::shared_ptr<Mesh>& mesh);
    ~HeldMeshSearchIndex();
    HeldMeshSearchIndex(const HeldMeshSearchIndex&) = delete;
    HeldMeshSearchIndex& operator=(const HeldMeshSearchIndex&) = delete;

    // Holds an index on the mesh (one held before is released first).
    void m_Hold(const std::shared_ptr<Mesh>& mesh);
    void m_Release();

private:
    std::weak_ptr<Mesh> m_mesh;
    std::shared_ptr<MeshSearchIndex> m_made;
};

} // namespace Tarvex::mesh
