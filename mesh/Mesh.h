#pragma once

// The half-edge mesh of a floor: every room is a face, every corner a vertex
// and every wall side a directed edge running around its face (the face lies
// to the left of the edge, (-dy, dx)). Where two rooms share a wall each has
// its own edge along it and the two are linked as opposites.
//
// The mesh owns its vertices, edges and faces through its three lists; every
// link between mesh objects is weak (or a plain pointer whose target outlives
// the link), so taking an object out of its list releases it. Links to the
// plan model (room, wall, wall section) are weak too.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/CQVRObject.h"
#include "core/ListedWeakLink.h"
#include "core/PeekableWeakLink.h"
#include "core/CRealLine.h"
#include "core/CRealPoint.h"
#include "core/CMPoint.h"
#include "core/CRealRect.h"
#include "mesh/EdgeTest.h"
#include "model/HeatLossEdgeMap.h"
#include "model/ModelForward.h"
#include "model/StandardThicknesses.h"

namespace Tarvex::mesh {

class Mesh;
class MeshEdge;
class MeshFace;
class MeshOutline;
class MeshSearchIndex;
class MeshSoundRecord;
class SectionHolders;
struct MeshBox;

// Two mesh coordinates closer than this are equal.
inline constexpr double kMeshEpsilon = 0.001;

// Area and outline polygons of one square-area group.
struct SquareAreaGroupOutline {
    double m_area = 0.0;
    std::vector<std::vector<CRealPoint>> m_polygons;
};

// One heat-loss section of an edge, measured from the edge's start vertex.
struct MeshEdgeHeatLossSection {
    int32_t m_start = 0;
    int32_t m_heatLossType = 0;
    bool m_hasUserSetSize = false;
    int32_t m_wallHeight = 0;
    bool operator==(const MeshEdgeHeatLossSection&) const = default;

    // The record's JSON object: the one record reader and writer that the
    // walls' "wallPerimeterInfo" uses too (ReadHeatLossSection).
    void m_ReadJson(const nlohmann::json& object);
    void m_WriteJson(nlohmann::json& object) const;
};

class MeshVertex : public CQVRObject {
public:
    MeshVertex() = default;
    explicit MeshVertex(const CRealPoint& point) : m_point(point) { }
    ~MeshVertex() override = default;

    CRealPoint m_point;
    // One edge that starts or ends here; empty for an unused vertex.
    std::weak_ptr<MeshEdge> m_edge;

    // The geometry of the faces and edges at the vertex again: the edges'
    // outlines cleared, the faces' polygons, then the edges' outlines; a
    // vertex without a live edge link is left alone.
    void m_RecalculateAround(StandardThicknesses thicknesses);
};

// The edges whose opposite link names the edge (the edge's own list).
std::vector<MeshEdge*>& EdgesNamingEdge(MeshEdge& edge);

class MeshEdge : public CQVRObject {
public:
    explicit MeshEdge(Mesh* mesh) : m_mesh(mesh) { }
    MeshEdge(const MeshEdge&) = delete;
    MeshEdge& operator=(const MeshEdge&) = delete;
    ~MeshEdge() override = default;

    Mesh* m_mesh = nullptr;
    MeshVertex* m_start = nullptr;
    // The edge across; that edge lists the edges naming it.
    ListedWeakLink<MeshEdge, MeshEdge> m_opposite{this, &EdgesNamingEdge};
    // The live edges whose opposite link names this edge (kept by the links
    // themselves).
    std::vector<MeshEdge*> m_edgesNamingThis;
    std::weak_ptr<MeshFace> m_face;
    // The next edge round the face, peeked at for every end point.
    PeekableWeakLink<MeshEdge> m_next;
    // Distance from the edge line to the wall face on the face side; 0 means
    // the default applies.
    double m_innerOffset = 0.0;
    // For an edge without opposite, distance from the edge line to the wall's
    // outer face; 0 means the default applies.
    double m_outerOffset = 0.0;
    std::vector<CRealPoint> m_outlinePoints;
    std::vector<CRealPoint> m_curvePoints;
    std::vector<MeshEdgeHeatLossSection> m_heatLossSections;
    // The end of the heat-loss side (a straight piece of a floor outline)
    // that this edge began when the entries were last rewritten: the end
    // vertex of the side's last edge. Empty when the edge began no side then,
    // or since the mesh was made or read. Kept in memory only: it tells
    // which stretch the entries were written for when sides join.
    std::weak_ptr<MeshVertex> m_heatLossSideEnd;
    // For an edge that lay inside a side at the last rewrite (not its first
    // edge): the edge that began the side, and where this edge's stretch
    // began on it, measured from the side's start corner as its entries are.
    // Empty and 0 otherwise, and since the mesh was made or read. In memory
    // only: it tells which stretch of the side's entries an edge takes over
    // when the side is cut into several.
    std::weak_ptr<MeshEdge> m_heatLossSideStart;
    int32_t m_heatLossSideOffset = 0;
    std::weak_ptr<CWall> m_wall;
    std::weak_ptr<CWallSection> m_wallSection;

    // ---- links ------------------------------------------------------------
    std::shared_ptr<MeshEdge> m_GetNext() const { return m_next.lock(); }
    std::shared_ptr<MeshEdge> m_GetOpposite() const { return m_opposite.lock(); }
    std::shared_ptr<MeshFace> m_GetFace() const { return m_face.lock(); }
    // The start vertex of the next edge; null without a next edge.
    MeshVertex* m_GetEndVertex() const
    {
        const MeshEdge* next = m_next.m_Peek();
        return next ? next->m_start : nullptr;
    }
    // The shared pointer held in the mesh's edge list; empty when not listed.
    std::shared_ptr<MeshEdge> m_GetSharedPtr() const;
    // True when the face's room is external.
    bool m_IsOnExternalFace() const;
    // The wall, locked, when it is a curved wall.
    std::shared_ptr<CWall> m_GetCurvedWall() const;

    // ---- geometry ---------------------------------------------------------
    CRealPoint m_GetStartPoint() const { return m_start ? m_start->m_point : CRealPoint(); }
    CRealPoint m_GetEndPoint() const
    {
        const MeshVertex* end = m_GetEndVertex();
        return end ? end->m_point : CRealPoint();
    }
    CRealPoint m_GetVector() const { return m_GetEndPoint() - m_GetStartPoint(); }
    double m_GetLength() const { return m_GetVector().m_Length(); }
    bool m_IsNearPoint(const CRealPoint& point, double tolerance, double margin) const;
    // Distance from the edge line to the wall face on the face side.
    double m_GetWallThickness(StandardThicknesses thicknesses) const;
    // Distance from the edge line to the wall's outer face.
    double m_GetOffsets(StandardThicknesses thicknesses) const;
    CRealLine m_GetOffsetLine(StandardThicknesses thicknesses) const;
    CRealPoint m_GetInnerStartCorner(StandardThicknesses thicknesses) const;
    // The same corner with the edge before this one on its face given (the
    // one m_GetInnerStartCorner looks up; none gives the offset line's start).
    CRealPoint m_GetInnerStartCornerAfter(const MeshEdge* previous, StandardThicknesses thicknesses) const;
    bool m_SharesVertexWith(const MeshEdge& other) const;
    void m_DropStaleOpposite();
    // True when a link changed.
    bool m_UpdateOpposite();
    bool m_ContinuesStraightIntoNext() const;
    bool m_IsSeparateSideOnBothFaces() const;
    // An outside edge that does not run on, within one degree, into an
    // outside edge before or after it on its face.
    bool m_IsSeparateOutsideEdge() const;
    // The midpoint of the edge.
    CRealPoint m_GetMidPoint() const { return (m_GetStartPoint() + m_GetEndPoint()) * 0.5; }

    // ---- walls ------------------------------------------------------------
    // Inner and outer offsets from the section's custom thickness: the
    // defaults for none or the external thickness, half of it on a shared
    // wall, the rest beyond half the internal thickness on an outside wall.
    void m_SetOffsetsFromWall(StandardThicknesses thicknesses, const CWallSection* section);
    // Links the edge to the wall's section at the point, unless the edge that
    // holds that section is at least as long.
    void m_LinkSectionAt(StandardThicknesses thicknesses, const CMPoint& point, const std::shared_ptr<CWall>& wall);

    // After the room's walls changed: links the edge to a wall and section
    // of its room again, with a section of its own when another edge holds
    // the one found.
    void m_ReattachToWall(CQVRData& plan);

    void m_ClearOutlinePoints();
    void m_CalculateOutline(StandardThicknesses thicknesses);
};

class MeshFace {
public:
    MeshFace() = default;
    explicit MeshFace(const std::weak_ptr<CRoom>& room) : m_room(room) { }

    std::weak_ptr<MeshEdge> m_edge;
    std::weak_ptr<CRoom> m_room;
    std::vector<CRealPoint> m_polygon;
    std::vector<bool> m_polygonCurveFlags;
    // Scratch of the grouping into blocks (m_CalculateOutlines): the pass
    // that last took the face into a block, and the pass that last read its
    // room's external flag, with the flag then. A pass marks the faces it
    // reached instead of keeping them in a set.
    mutable std::uint64_t m_blockPass = 0;
    mutable std::uint64_t m_externalPass = 0;
    mutable bool m_externalInPass = false;

    // The mesh of the first edge; null without one.
    Mesh* m_GetMesh() const;
    std::vector<std::shared_ptr<MeshEdge>> m_GetEdges() const;
    // Calls the function with each edge m_GetEdges lists, in its order,
    // without making the list; a false return ends the walk.
    template <typename F> void m_ForEachEdge(F&& function) const;
    // Calls the function with each face m_GetNeighbourFaces lists, in its
    // order, without making the list.
    template <typename F> void m_ForEachNeighbourFace(F&& function) const;
    std::vector<CRealPoint> m_GetVertexPoints() const;
    std::vector<std::vector<std::weak_ptr<MeshEdge>>> m_GetEdgeRuns() const;
    std::vector<CRealPoint> m_GetCornerPoints() const;
    std::shared_ptr<MeshEdge> m_FindFirstCornerEdge() const;
    std::shared_ptr<MeshEdge> m_FindEdgeEndingAtVertex(const MeshVertex* vertex) const;
    std::shared_ptr<MeshEdge> m_FindEdgeStartingAtVertex(const MeshVertex* vertex) const;
    bool m_HasEdge(const MeshEdge* edge) const;
    MeshEdge* m_FindEdgeForWallSection(const CWallSection* section) const;
    std::shared_ptr<MeshEdge> m_FindEdgeForLine(const CRealLine& line) const;
    std::shared_ptr<MeshEdge> m_FindUnusedOutlineEdge(const std::vector<std::shared_ptr<MeshEdge>>& used) const;
    std::vector<MeshFace*> m_GetNeighbourFaces() const;
    bool m_IsRoomExternal() const;
    bool m_CheckEdgeRing() const;
    // The ring test as a mesh being loaded must pass it: edges that turn by
    // a few degrees from the axes are sides of a room as any other, and a
    // sharp corner is a corner; only a corner no drawn room has fails.
    bool m_CheckEdgeRingForLoading() const;
    void m_CalculateFacePolygon();
    // Links the edge to the room wall whose start or end lies at the edge's
    // inner corners (a wall without sections gets one); true when linked.
    bool m_LinkEdgeToRoomWall(MeshEdge& edge, StandardThicknesses thicknesses);
};

// One connected block of faces with its boundary loops and outlines.
class MeshOutline {
public:
    std::vector<MeshFace*> m_faces;
    std::vector<CRealPoint> m_innerPoints;
    std::vector<CRealPoint> m_outerCorners;
    std::vector<std::vector<CRealPoint>> m_polygons;
    std::vector<std::vector<std::shared_ptr<MeshEdge>>> m_holeEdgeLoops;
    std::vector<std::weak_ptr<MeshEdge>> m_innerPointEdges;
    std::vector<CRealPoint> m_boundaryLoopPoints;

    void m_CopyFacePolygons();
    // Walks every boundary loop; keeps the inner loops and returns the edges
    // of the outer loop.
    std::vector<std::shared_ptr<MeshEdge>> CalculateOuterCorners(StandardThicknesses thicknesses);
    void m_CalculateInnerPoints(const std::vector<std::shared_ptr<MeshEdge>>& loop, StandardThicknesses thicknesses);
    void m_CalculateOuterCornerPoints(const std::vector<std::shared_ptr<MeshEdge>>& loop,
                                      StandardThicknesses thicknesses);
    std::vector<std::shared_ptr<MeshEdge>> m_GetAllEdges() const;
    std::vector<std::shared_ptr<MeshEdge>> m_WalkBoundaryLoop(const std::shared_ptr<MeshEdge>& start,
                                                              const std::vector<std::shared_ptr<MeshEdge>>& all,
                                                              const std::vector<std::shared_ptr<MeshEdge>>& used) const;
    // The walk round the block from the first unused outline edge of its
    // faces once the hole loops are used; while the mesh is as the last
    // m_CalculateOutlines left it, the loop that pass walked.
    std::vector<std::shared_ptr<MeshEdge>> m_GetOuterLoopEdges() const;
    // The first loop of the last m_CalculateOutlines that was no hole, with
    // the mesh and its version then (null when no such pass made it).
    std::vector<std::shared_ptr<MeshEdge>> m_outerLoopEdges;
    const Mesh* m_outerLoopMesh = nullptr;
    std::uint64_t m_outerLoopVersion = 0;
    // True when the edge lies on the outline of this block.
    bool m_IsOutlineEdge(const MeshEdge& edge) const;
};

// True when the edge lies on the outline of a block: every edge of a block of
// external faces does; otherwise an edge without an opposite, or whose
// opposite belongs to no face or to an external one.
bool IsOutlineEdgeOfBlock(const MeshEdge& edge, bool blockExternal);

class Mesh {
public:
    explicit Mesh(CFloor* floor) : m_floor(floor) { }
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    CFloor* m_floor = nullptr;
    std::vector<std::shared_ptr<MeshVertex>> m_vertices;
    std::vector<std::shared_ptr<MeshEdge>> m_edges;
    std::vector<std::shared_ptr<MeshFace>> m_faces;
    std::vector<MeshOutline> m_outlines;
    std::map<int32_t, SquareAreaGroupOutline> m_squareAreaGroups;
    // Set by m_ReadJson when a vertex entry named no edge or held a corner
    // that is no number within the plan's coordinate range, or a link named a
    // position beyond its list: such a mesh cannot be linked to its rooms.
    bool m_readBroken = false;
    // For a floor's heat-loss mesh (a copy without the excluded rooms' faces):
    // the map from each of its edges to the floor mesh's edge it was copied
    // from, which holds the heat-loss entries; owned with the copy. Null for
    // every other mesh.
    const HeatLossEdgeMap* m_heatLossSources = nullptr;
    // While the mesh is built from its floor's rooms: the index of its edges
    // that the searches use and the edits keep up to date (see
    // MeshSearchIndex.h); null otherwise, when the searches walk the lists.
    // (Shared, so that code without the mesh library may destroy a mesh.)
    std::shared_ptr<MeshSearchIndex> m_searchIndex;
    // The index of the mesh's last indexed edit (or of its build), kept
    // aside when the edit ended; nothing keeps it up to date meanwhile. The
    // next edit that wants an index takes it and brings it up to date with
    // the lists first (MeshSearchIndex::m_Refresh), which costs a look at
    // each edge and vertex instead of the whole index made again.
    std::shared_ptr<MeshSearchIndex> m_keptSearchIndex;
    // While edges are matched to wall sections (m_FindUnmatchedEdges): the
    // edges that link each section, so that an edge finds the one holding a
    // section without walking every edge; null otherwise.
    SectionHolders* m_sectionHolders = nullptr;

    // The standard thicknesses of the plan that owns the floor (the defaults
    // without one).
    StandardThicknesses m_GetThicknesses() const;

    // A count that moves on with every change of the mesh: each edit of its
    // lists or links, each new vertex, and each recalculation of its edges'
    // offsets and outlines, its faces' polygons or its outlines (which
    // follow every change of a vertex's place). What is made from the mesh
    // and kept (the editor's marks of split walls, corner angles and walls
    // out of line) is kept with the count it was made at and made again
    // when the count moved. Code that changes the mesh's data in place by
    // other means notes it with m_NoteChanged.
    std::uint64_t m_GetVersion() const { return m_version; }
    void m_NoteChanged() { ++m_version; }

    // ---- queries ----------------------------------------------------------
    std::shared_ptr<MeshFace> m_FindFaceForRoom(const CRoom* room) const;
    std::vector<std::shared_ptr<MeshEdge>> m_GetEdgesOfFace(const MeshFace* face) const;
    std::vector<std::shared_ptr<MeshEdge>> m_GetEdgesStartingAtVertex(const MeshVertex* vertex) const;
    std::vector<std::shared_ptr<MeshEdge>> m_GetEdgesEndingAtVertex(const MeshVertex* vertex) const;
    std::vector<std::shared_ptr<MeshEdge>> m_GetEdgesAtVertex(const MeshVertex* vertex) const;
    std::vector<MeshFace*> m_GetFacesAtVertex(const MeshVertex* vertex) const;
    std::vector<std::shared_ptr<MeshEdge>> m_GetEdgesWithoutWallSection() const;
    MeshEdge* m_FindHorizontalEdgeAtVertex(const MeshVertex* vertex) const;
    MeshEdge* m_FindVerticalEdgeAtVertex(const MeshVertex* vertex) const;
    MeshVertex* m_FindVertexNear(const CRealPoint& point, double tolerance) const;
    std::vector<MeshVertex*> m_FindVerticesNearSegment(const CRealLine& segment, double distance) const;
    std::vector<std::shared_ptr<MeshEdge>> m_FindEdgesNearPoint(const CRealPoint& point, double distance,
                                                                double margin) const;
    // The first edge in list order of those m_FindEdgesNearPoint gives that
    // the test accepts as well; null when none.
    std::shared_ptr<MeshEdge> m_FindFirstEdgeNearPoint(const CRealPoint& point, double distance, double margin,
                                                       EdgeTest accepts) const;
    // The edges the test accepts, in list order, of those a search for edges
    // meeting the box looks at: the index's edges whose box (start to end)
    // meets it when the mesh has an index and a box is given, else every
    // edge. The test sees each of those once, in no set order.
    std::vector<std::shared_ptr<MeshEdge>> m_FindEdges(const MeshBox* box, EdgeTest accepts) const;
    // The first of those in list order; null when none.
    std::shared_ptr<MeshEdge> m_FindFirstEdge(const MeshBox* box, EdgeTest accepts) const;
    // The same searches among the edges at the vertex (around its point; every
    // edge without a vertex).
    std::vector<std::shared_ptr<MeshEdge>> m_FindEdgesAtVertex(const MeshVertex* vertex, EdgeTest accepts) const;
    std::shared_ptr<MeshEdge> m_FindFirstEdgeAtVertex(const MeshVertex* vertex, EdgeTest accepts) const;
    std::vector<std::vector<std::shared_ptr<MeshEdge>>> m_GetOuterOutlines() const;
    CRealRect m_GetOuterCornersBounds() const;
    double m_GetSquareAreaGroupArea(int32_t group, const CQVRData& plan);
    std::vector<MeshFace*> m_GetInternalFaces() const;
    std::vector<MeshFace*> m_GetExternalFaces() const;
    std::shared_ptr<MeshEdge> m_FindEdgeForWallSection(const CWallSection* section) const;
    std::shared_ptr<MeshVertex> m_AddVertex(const CRealPoint& point);
    MeshEdge* m_FindSelfLinkedEdge() const;
    std::vector<std::shared_ptr<MeshEdge>> m_GetSlightlySkewedEdges() const;
    bool m_HasVertex(const MeshVertex* vertex) const;
    // Position of the object in its list; the list's size when absent.
    std::size_t m_IndexOfVertex(const MeshVertex* vertex) const;
    std::size_t m_IndexOfEdge(const MeshEdge* edge) const;
    std::size_t m_IndexOfFace(const MeshFace* face) const;

    // ---- derived data -----------------------------------------------------
    void m_CalculateGeometry(StandardThicknesses thicknesses);
    // The geometry m_CalculateGeometry gives, recalculated only for the
    // listed faces and the faces across their edges (with the outlines of
    // their edges): for an edit after which only the listed faces have
    // another ring, other vertices or places of them, other edge offsets,
    // walls, opposite links or room flags. Every other face and edge keeps
    // what the last calculation gave it, which is what a whole pass would
    // give it again.
    void m_CalculateGeometry(StandardThicknesses thicknesses, const std::vector<MeshFace*>& faces);
    void m_CalculateOutlines();
    // The outline and area of each square-area group; reads the outlines the
    // mesh holds for a group that takes in every face, so it follows
    // m_CalculateOutlines.
    void m_RebuildSquareAreaGroupOutlines();
    SquareAreaGroupOutline m_CalculateSquareAreaGroup(int32_t group) const;
    // The geometry around each listed vertex of this mesh (each once, in
    // address order), then the outlines: what an edit that moved a few
    // vertices needs, without recalculating every face.
    void m_RecalculateAroundVertices(const std::vector<MeshVertex*>& vertices, StandardThicknesses thicknesses);

    // ---- edits ------------------------------------------------------------
    // Takes the face and its edges out of the mesh and repairs what pointed
    // at them; when a vertex of the face stayed, recalculates the geometry
    // and outlines of the mesh.
    void m_RemoveFace(MeshFace* face);
    // m_RemoveFace without the recalculation, for callers that take out
    // several faces and recalculate the whole mesh afterwards; true when a
    // vertex of the face stayed in the mesh (m_RemoveFace would have
    // recalculated).
    bool m_TakeOutFace(MeshFace* face);

    // Splits leave the split edge from its start to the vertex and append a
    // new edge from the vertex to the old end; removals join an edge's
    // predecessor to its successor. None of them recomputes geometry.
    std::shared_ptr<MeshEdge> m_SplitEdgeAtVertex(MeshEdge& edge, MeshVertex* vertex);
    // Splits at a vertex within 1 of the point in x and y, else at a new one.
    std::shared_ptr<MeshEdge> m_SplitEdgeAtPoint(MeshEdge& edge, const CRealPoint& point);
    // A new edge from the edge's end to the vertex; the next edge then starts
    // at the vertex. Null when the edge has no next edge.
    std::shared_ptr<MeshEdge> m_InsertEdgeAfter(MeshEdge& edge, MeshVertex* vertex);
    void m_RemoveVertex(const MeshVertex* vertex);
    // Takes the edge out of its ring and the mesh, with its wall section (the
    // wall too when that was its only section); a face left with fewer than
    // three edges goes, and the outlines, square-area groups and (with
    // excluded rooms) the floor's heat-loss mesh are rebuilt.
    void m_RemoveEdge(const std::shared_ptr<MeshEdge>& edge);
    // The removal used by the clean-ups: no wall-section step; vertices it
    // relinks go to touched, those it removes to removed.
    void m_RemoveEdgeCollecting(const std::shared_ptr<MeshEdge>& edge, std::vector<MeshVertex*>& touched,
                                std::vector<MeshVertex*>& removed);
    // Replaces joints where the next edge runs back along the edge by the
    // longer edge shortened by the shorter; true when an edge was removed.
    bool m_RemoveFoldBacks();
    // An edge without face, or the next edge of an edge that has no length
    // or continues straight into it; null when none.
    std::shared_ptr<MeshEdge> m_FindInvalidEdge() const;
    void m_RemoveInvalidEdges(std::vector<MeshVertex*>& touched, std::vector<MeshVertex*>& removed,
                              std::vector<MeshFace*>& faces);
    // m_RemoveInvalidEdges after an edit that reached only the listed faces
    // (an invalid edge can then lie only on their rings or on the rings of
    // the faces across the edges removed, which are looked at as they are
    // reached): the same edges go in the same order, without a walk over
    // the whole list.
    void m_RemoveInvalidEdgesOfFaces(const std::vector<MeshFace*>& reached, std::vector<MeshVertex*>& touched,
                                     std::vector<MeshVertex*>& removed, std::vector<MeshFace*>& faces);
    // Removes one invalid edge (and, at a straight joint, the joint's twin on
    // the face across); vertices it relinks go to touched, those it removes
    // to removed. An edge removed at a straight joint hands its heat-loss
    // sections to the edge before it.
    void m_RemoveInvalidEdge(const std::shared_ptr<MeshEdge>& edge, std::vector<MeshVertex*>& touched,
                             std::vector<MeshVertex*>& removed);
    // Takes out an invalid edge either walk found: an edge on no face with
    // its links, one on a face by m_RemoveInvalidEdge; the face it was on and
    // the face across go to faces. The face across, if any.
    std::shared_ptr<MeshFace> m_TakeOutInvalidEdge(const std::shared_ptr<MeshEdge>& edge,
                                                   std::vector<MeshVertex*>& touched,
                                                   std::vector<MeshVertex*>& removed, std::vector<MeshFace*>& faces);
    // Gives each face whose walk from its first edge repeats an edge a first
    // edge on its closed ring.
    void m_RepairFaceFirstEdges();
    // With an index: the checks over the whole list (invalid edges,
    // fold-backs, vertex links) made without changing anything, so that the
    // index names as still to look at only what failed them; later checks
    // then look at that and at what lies near an edit since. Without an
    // index nothing happens.
    void m_SettleSearchIndexChecks();
    // With an index: notes the blocks of faces as m_CalculateOutlines finds
    // them, with each face's neighbours, and has the index keep the boxes of
    // every change from now on; while the index is held, m_CalculateOutlines
    // then walks again only the faces near those changes, when their
    // neighbours are as noted (every block then holds the faces it held).
    // Without an index nothing happens.
    void m_KeepOutlineBlocks();
    // While an index holds the blocks noted by m_KeepOutlineBlocks: marks,
    // by their places in the face list, the faces near a change since (an
    // edge of the face meets the box of a change, or its first edge is
    // another); every other face has its ring, its edges' links and the
    // faces across them as they were. False when there are no such blocks,
    // a face came or went or (when asked to look at them) its room's
    // external flag changed; the flags matter to the blocks only.
    bool m_FindFacesNearHeldChanges(std::vector<bool>& near, bool withExternalFlags = true) const;
    // m_RepairFaceFirstEdges; then edges on no ring lose their face link.
    void m_RepairFaceEdgeLinks();
    // Dissolves the joint at the vertex when the edges into and out of it run
    // the same way (within one degree) in every face there, one face or two
    // twinned ones: the edge leaving the vertex goes in each face and the
    // edge before it takes its length and heat-loss sections. True when
    // dissolved.
    bool m_RemoveStraightJointAt(MeshVertex* vertex, std::vector<MeshVertex*>& touched,
                                 std::vector<MeshVertex*>& removed);
    // m_RemoveStraightJointAt for every vertex of the list (every vertex of
    // the mesh without one); true when anything changed.
    bool m_MergeStraightJoins();
    bool m_MergeStraightJoins(const std::vector<MeshVertex*>& vertices);
    // For each listed vertex still in the mesh: removed when no edge is at
    // it; a straight joint of exactly two edges of one face is dissolved;
    // every other vertex is appended to kept.
    void m_RemoveRedundantVertices(const std::vector<MeshVertex*>& vertices, std::vector<MeshVertex*>& kept);
    // The clean-up after a face was edited, limited to the face and the
    // vertices the edit touched (and what lies at them): straight joints
    // merged, opposites of the faces there found again, redundant vertices
    // removed, vertex links fixed, faces' first edges repaired, invalid edges
    // removed, and the touched vertices that no edge starts at dropped.
    void m_CleanUpAfterEdit(MeshFace* face, const std::vector<MeshVertex*>& touched);
    // The room's face through the corners (vertices reused, opposites found);
    // null when the corners give no ring.
    std::shared_ptr<MeshFace> m_AddFaceForRoom(const std::shared_ptr<CRoom>& room,
                                               const std::vector<CRealPoint>& corners);
    // Points each vertex whose link names an edge not starting at it at the
    // first edge that does, removing it when none does; true when any link
    // was wrong.
    bool m_FixVertexEdgeLinks();

    // ---- validation and opposites -----------------------------------------
    bool m_IsValid() const;
    bool CheckFaceEdgesAreValid() const;
    // True when no two faces overlap. Coordinates are taken relative to a
    // vertex of the mesh; a mesh too wide for the integer paths is reported
    // on the standard error stream and counts as overlapping.
    bool m_CheckFacesDoNotOverlap() const;

    // ---- the faces last found sound ---------------------------------------
    // The faces as the last validity check that passed found them (their
    // rings' points, in list order, with the mesh's first vertex): m_IsValid
    // looks again only at the faces that differ from it and at the faces
    // near those, and answers as the check of every face does (see
    // MeshSoundRecord.h). Null until a check of every face passed; kept
    // across a rebuild of the floor's mesh (m_PassSoundRecordTo). (Shared,
    // so that code without the mesh library may destroy a mesh.)
    mutable std::shared_ptr<MeshSoundRecord> m_soundRecord;
    // m_IsValid through the checks of every face, leaving the record alone.
    bool m_IsValidByWholeCheck() const;
    // The overlap and ring tests of m_IsValid, through the record when there
    // is one; a check of every face that passes makes the record anew.
    bool m_CheckFacesAreSound() const;
    // Gives the record to the mesh that replaces this one.
    void m_PassSoundRecordTo(Mesh& to) { to.m_soundRecord = std::move(m_soundRecord); }

    bool m_CalculateOpposites(MeshFace* face);
    bool m_CalculateOppositesForFace(MeshFace* face);

    // ---- passes near changes ----------------------------------------------
    // What m_CalculateOpposites(face) gives (the mesh and the answer): the
    // same searches in the same order, less those of faces that the edge
    // index, kept between edits, knows as settled (their last search changed
    // nothing, and no change has come near them since, whether through the
    // index or found by its refresh). Without an index, the whole pass.
    bool m_CalculateOppositesNearChanges(MeshFace* face);
    // What m_MergeStraightJoins() gives: the same vertices looked at in the
    // same order, less those that no change has come near since the last
    // merge started (the kept edge index notes the changes; only a vertex in
    // one can have become a straight joint since). Without an index, or
    // before a merge over every vertex, that merge.
    bool m_MergeStraightJointsNearChanges();
    std::vector<std::shared_ptr<MeshEdge>> m_FindEdgesContainedIn(const MeshEdge& edge) const;
    std::vector<MeshEdge*> m_FindEdgesContaining(const MeshEdge& edge) const;

    // ---- walls ------------------------------------------------------------
    // Edges that neither probing nor elimination could match to a wall
    // section; throws std::runtime_error "Edge has no face".
    std::vector<std::shared_ptr<MeshEdge>> m_FindUnmatchedEdges(const std::vector<std::shared_ptr<MeshEdge>>& edges,
                                                                StandardThicknesses thicknesses);
    // Clears the custom thickness of shared sections that are not a side of
    // their own on both faces; true when any was cleared.
    bool m_ClearPartialWallThicknesses();

    // ---- building from rooms ----------------------------------------------
    // True when an edge at the vertex runs horizontally or vertically.
    bool m_HasAxisAlignedEdgeAt(const MeshVertex* vertex) const;
    // One pass that makes coordinates closer than 50 equal; the vertices
    // moved (a vertex may be listed more than once).
    std::vector<MeshVertex*> m_AlignVertexCoordinates();

    // ---- plan JSON --------------------------------------------------------
    // The mesh as its "mesh" object: links as list positions.
    nlohmann::json m_WriteJson() const;
    // The same object appended to out as text, byte for byte as dumping
    // m_WriteJson() writes it, without making the tree.
    void m_WriteJsonText(std::string& out) const;
    // Fills an empty mesh from its "mesh" object; m_floor must be set. A value
    // of the wrong type or a missing key throws the JSON library's error.
    void m_ReadJson(const nlohmann::json& object);
    // Heat-loss sections always start at their edge's start: a list that
    // begins within 50 of the far end is dropped, one that begins further in
    // gets a plain section at 0 in front. The reader does it to every edge
    // it reads, and so does whatever fills edges with entries that may not
    // begin at 0, so that the written mesh reads back the same.
    void m_StartHeatLossSectionsAtEdgeStarts();

private:
    std::uint64_t m_version = 0;

    // The opposite search of one face, noted in the index: a face whose
    // search changed nothing is not searched again until an edit nears it.
    // True when the search changed the mesh.
    bool m_SearchOppositesOfIndexedFace(MeshFace* face);
    void m_TakeOutFace(MeshFace* face, std::vector<MeshVertex*>& noted);
    void m_UnlinkEdgeFromPredecessors(MeshEdge& edge);
    void m_ClearOppositeLinksTo(const std::shared_ptr<MeshEdge>& edge);
    // Removes the face when the edge removal left it with fewer than three
    // edges, and rebuilds what depends on the faces.
    void m_RemoveFaceLeftTooSmall(const std::weak_ptr<MeshFace>& face);
};

template <typename F> void MeshFace::m_ForEachEdge(F&& function) const
{
    auto first = m_edge.lock();
    if (!first)
        return;
    if (!first->m_GetNext()) {
        // No ring to walk: the edges that name the face, in list order.
        if (first->m_mesh)
            for (const auto& edge : first->m_mesh->m_GetEdgesOfFace(this))
                if (!function(edge))
                    return;
        return;
    }
    // The walk by next links until it comes back to the first edge or
    // breaks, at most as many steps as the mesh has edges.
    const std::size_t limit = first->m_mesh ? first->m_mesh->m_edges.size() : 0;
    std::shared_ptr<MeshEdge> current = first;
    for (std::size_t count = 0; current && count < limit; ++count) {
        if (!function(current))
            return;
        auto next = current->m_GetNext();
        if (!next || next == current || next == first)
            return;
        current = std::move(next);
    }
}

template <typename F> void MeshFace::m_ForEachNeighbourFace(F&& function) const
{
    // The face across each edge, when it is no more and no less external
    // than the edge's own face.
    m_ForEachEdge([&](const std::shared_ptr<MeshEdge>& edge) {
        auto opposite = edge->m_GetOpposite();
        auto face = opposite ? opposite->m_GetFace() : nullptr;
        if (!face || face.get() == this)
            return true;
        auto own = edge->m_GetFace();
        const bool ownExternal = own && own->m_IsRoomExternal();
        if (face->m_IsRoomExternal() == ownExternal)
            function(face.get());
        return true;
    });
}

// True when the edge can be the other edge's twin: it starts at the other's
// end vertex, ends at its start vertex and lies on another face.
bool IsTwinByVertices(const MeshEdge& edge, const MeshEdge& other);

// Finds or makes an opposite for an edge without one: by splitting, merging
// or linking edges of other faces along it. True when the mesh changed.
bool CalculateOppositesForEdge(Mesh& mesh, MeshEdge& edge);

} // namespace Tarvex::mesh
