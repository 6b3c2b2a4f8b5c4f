#pragma once

// The geometry of one face taking part in a drag of a mesh edge: the rails
// along which the edge's ends travel, the edge across the face, the band
// between the rails, the parts of the face the drag never touches and the
// region the face may not grow into, all worked out once at the press; then,
// per pointer move, the edge's new line (snapped to vertices and to the
// walls and corners around it) and the face outlines that line gives, with
// the rules a reshaped room must keep (sides, corners, room for the walls).
//
// Plan units throughout. An edge from S to E has d = E - S; its face lies on
// the side n = (-dy, dx). Polygons go to the clipping library relative to the
// record's origin (the pressed edge's start), so that a floor far from the
// plan's origin stays within the integer range; every operation uses the
// non-zero fill rule and cleans its result at 1415 clipping units. A point
// beyond that range throws std::out_of_range.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/CRealLine.h"
#include "core/CRealPoint.h"
#include "core/ClipperBridge.h"
#include "mesh/Mesh.h"

class CQVRDrawTextMeasurer;

namespace Tarvex {
class Drawing;
}

namespace Tarvex::editor::mesh_editor::drag_edge {

// The clean-up distance of every clipping result, in clipping units.
inline constexpr double kDragCleanDistance = 1415.0;
// A side shorter than this, or a corner sharper than kSmallestCorner, makes a
// face outline unacceptable.
inline constexpr double kShortestSide = 150.0;
inline constexpr double kSmallestCorner = 0.39269908169872414;

struct EdgeEndRails {
    CRealLine startRail;
    CRealLine endRail;
};

// One snap of the new line: the snapped position, the vertex or edge snapped
// to, which end (1 the start, 2 the end) and how (SnapCandidate's kinds).
struct SnapMark {
    CRealPoint point;
    const mesh::MeshVertex* vertex = nullptr;
    const mesh::MeshEdge* edge = nullptr;
    int32_t endKind = 0;
    int32_t snapKind = 0;
};

struct SnappedEdgeLine {
    CRealLine line;
    std::vector<SnapMark> marks;
};

// The vertices of a mesh sorted by x, for the first vertex (in the mesh's
// order) within a distance of a point on both axes without a walk over all
// of them. The mesh must not change while the lookup is in use.
class VertexLookup {
public:
    explicit VertexLookup(const mesh::Mesh& mesh);
    const mesh::MeshVertex* m_FindFirstNear(const CRealPoint& point, double distance) const;

private:
    const mesh::Mesh* m_mesh;
    std::vector<std::pair<double, std::size_t>> m_byX;
};

// What the new line snaps to besides the face's own mesh: the edges of the
// other rooms and the face's own far edges, the corner edges of the
// reference floor, and the tolerance of those marks in plan units.
struct EdgeSnapTargets {
    const std::vector<std::shared_ptr<mesh::MeshEdge>>* snapEdges = nullptr;
    const std::vector<std::shared_ptr<mesh::MeshEdge>>* referenceCornerEdges = nullptr;
    double markTolerance = 100.0;
    // The snap edges worth searching near a point (all of them when unset);
    // the answer keeps the list's order.
    std::vector<std::shared_ptr<mesh::MeshEdge>> (*nearEdges)(const void* context, const CRealPoint& point,
                                                              double reach)
        = nullptr;
    const void* nearEdgesContext = nullptr;
    // Lookups of the vertices of the edge's own mesh and of the reference
    // floor's (each mesh walked when unset), and the working mesh's edge
    // along the dragged edge, when it was found beforehand.
    const VertexLookup* ownVertices = nullptr;
    const VertexLookup* referenceVertices = nullptr;
    bool excludedKnown = false;
    const mesh::MeshEdge* excluded = nullptr;
};

// The first edge of the working mesh along the edge's own line (the snaps
// leave it out); null when none.
const mesh::MeshEdge* FindEdgeAlongDraggedEdge(const mesh::MeshEdge& edge, const mesh::Mesh& workingMesh);

class MeshDragEdgeFace {
public:
    // The edge of the face, in a mesh that holds the face; mesh is the
    // working mesh (the other rooms); distance reaches past the floor and the
    // view from origin, the origin of the clipping conversions.
    MeshDragEdgeFace(const std::shared_ptr<mesh::MeshEdge>& edge, const mesh::Mesh& mesh, double distance,
                     const CRealPoint& origin);

    void m_PrepareGeometry(const mesh::Mesh& mesh, double distance);

    // The new line for the pointer: the edge moved parallel across to the
    // pointer, its ends on the rails, snapped to a vertex of the edge's own
    // mesh, of the reference floor, or to the marks of the targets.
    SnappedEdgeLine m_CalculateNewLine(const CRealPoint& pointer, double snapDistance,
                                       const EdgeSnapTargets& targets, const mesh::Mesh& workingMesh) const;
    // The point lies on the face's side of the edge.
    bool m_IsOnFaceSide(const CRealPoint& point) const;
    // The corners of the new outline moved in by half the width; straight
    // joints give none.
    std::vector<CRealPoint> m_GetInnerCorners(int32_t width) const;
    // The shared edge moved to the new line on this (shrinking) face; the
    // other face takes the rest of the joint outline. Both records change
    // together, only on success.
    bool m_MoveSharedEdge(const CRealLine& newLine, MeshDragEdgeFace& other, const ClipperUnitsPath& jointOutline,
                          StandardThicknesses thicknesses);

    CRealPoint m_GetStart() const { return edge->m_GetStartPoint(); }
    CRealPoint m_GetVector() const { return edge->m_GetVector(); }

    std::weak_ptr<mesh::MeshFace> face;
    std::shared_ptr<mesh::MeshEdge> edge;
    CRealLine newLine;
    std::vector<CRealPoint> newOutline;
    CRealLine startRail;
    CRealLine endRail;
    CRealLine farLine;
    std::vector<CRealPoint> faceOutline;
    std::vector<CRealPoint> faceCorners;
    std::shared_ptr<mesh::MeshEdge> oppositeEdge;
    // The band between the rails, also as points for drawing.
    ClipperUnitsPath band;
    std::vector<CRealPoint> bandPolygon;
    std::vector<ClipperUnitsPath> keptParts;
    std::vector<ClipperUnitsPath> blocked;
    std::vector<const mesh::MeshEdge*> edgesOnNewLine;
    CRealPoint origin;
};

// The distance of the point from the edge's infinite line, measured across.
double DistanceAcrossLine(const CRealPoint& start, const CRealPoint& direction, const CRealPoint& point);

EdgeEndRails GetEdgeEndRails(const mesh::MeshEdge& edge);
// The face edge farthest across from the edge (see the record's preparation).
std::shared_ptr<mesh::MeshEdge> FindOppositeFaceEdge(const mesh::MeshEdge& edge);
// The band of the two rails, x before and after their origins: a triangle
// when they cross within it, else a quadrilateral.
std::vector<CRealPoint> MakeRailBand(double distance, const CRealLine& rail1, const CRealLine& rail2);
std::vector<ClipperUnitsPath> BuildBlockedRegion(const mesh::MeshEdge& edge, const mesh::Mesh& mesh, double distance,
                                                 const std::vector<CRealPoint>& band, const CRealPoint& origin);

// ---- face outlines ---------------------------------------------------------------

bool IsAcceptableFaceOutline(const std::vector<CRealPoint>& outline);
std::shared_ptr<mesh::MeshEdge> FindFaceEdgeAlongSide(const std::vector<std::shared_ptr<mesh::MeshEdge>>& edges,
                                                      const mesh::MeshEdge* excluded, const CRealLine& side);
std::vector<double> GetSideWallThicknesses(const std::vector<CRealPoint>& outline, const mesh::MeshEdge& edge,
                                           const CRealLine& newLine, StandardThicknesses thicknesses);
bool IsInsetOutlineAcceptable(const std::vector<CRealPoint>& outline, const mesh::MeshEdge& edge,
                              const CRealLine& newLine, StandardThicknesses thicknesses);
std::vector<CRealPoint> GetRegionBeyondLine(const mesh::MeshEdge& edge, const CRealLine& newLine,
                                            const CRealLine& startRail, const CRealLine& endRail);
std::vector<CRealPoint> CutFaceOutline(const std::vector<CRealPoint>& region, const std::vector<CRealPoint>& outline,
                                       const std::vector<ClipperUnitsPath>& keptParts, const CRealPoint& origin);
std::vector<CRealPoint> ShrinkFaceOutline(const MeshDragEdgeFace& record, const CRealLine& newLine,
                                          StandardThicknesses thicknesses);

struct SweepQuad {
    std::vector<CRealPoint> points;
    CRealPoint refPoint;
};
SweepQuad MakeSweepQuad(const CRealPoint& point, const CRealLine& line, const CRealPoint& refPoint);
// The part of the polygon outside the paths, as one piece chosen near the
// point; empty when there is none (or a hole among several).
std::vector<CRealPoint> GetFreePartNearPoint(const std::vector<CRealPoint>& polygon,
                                             const std::vector<ClipperUnitsPath>& paths, const CRealPoint& point,
                                             const CRealPoint& origin);
std::vector<CRealPoint> ExtendFaceOutline(const std::vector<CRealPoint>& polygon, const ClipperUnitsPath& path,
                                          const std::vector<CRealPoint>& outline, const CRealPoint& origin);
std::vector<CRealPoint> GrowFaceOutline(const MeshDragEdgeFace& record, const CRealPoint& newStart,
                                        const mesh::Mesh& workingMesh);

// The lengths of the sides longer than 100, each in a white label with a grey
// frame and text.
void DrawSideLengthLabels(CQVRDrawTextMeasurer& measurer, double defaultFontSize, Tarvex::Drawing& drawing,
                          int unitKind, const std::vector<CRealLine>& sides);

} // namespace Tarvex::editor::mesh_editor::drag_edge
