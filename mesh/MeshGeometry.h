#pragma once

// Free functions of the edge, face and outline geometry.

#include <memory>
#include <vector>

#include "core/CRealLine.h"
#include "core/CRealPoint.h"
#include "mesh/Mesh.h"

namespace Tarvex::mesh {

// A new vertex at the point with no edge link.
std::shared_ptr<MeshVertex> MakeMeshVertex(const CRealPoint& point);

// ---- edges ------------------------------------------------------------------
// The first edge of the list on another face whose direction is opposite to
// the edge's (within 5 degrees when either edge is shorter than 500, else
// within 1 degree); empty for an edge without length.
std::shared_ptr<MeshEdge> FindOppositeCandidate(const std::vector<std::shared_ptr<MeshEdge>>& edges,
                                                const MeshEdge& edge);
// Whether the candidate is such an edge for the edge.
bool IsOppositeCandidate(const MeshEdge& candidate, const MeshEdge& edge);
// Start x, start y, end x, end y ascending, coordinates equal within 0.001.
bool MeshEdgeLess(const MeshEdge& a, const MeshEdge& b);
// Splits an edge without opposite at the distance from its start; the new
// edge runs from the split point to the old end. Null for a shared edge.
std::shared_ptr<MeshEdge> SplitOutsideEdgeAtDistance(MeshFace& face, MeshEdge& edge, double distance,
                                                     StandardThicknesses thicknesses);

// Heat-loss sections through a split: the first piece keeps the sections
// that begin before its length; the piece after it gets the section running
// through the split point (from 0) and those beyond, less that length.
void SplitHeatLossSections(MeshEdge& first, MeshEdge& piece, double firstLength);
// Heat-loss sections through a joint removed inside a straight run: the kept
// edge (the one before the joint, its length not yet grown) appends the
// removed edge's sections, each moved on by the kept edge's length.
void JoinHeatLossSections(MeshEdge& kept, const MeshEdge& removed);

// ---- faces ------------------------------------------------------------------
struct FaceEdgeLine {
    CRealLine m_line;
    MeshEdge* m_edge = nullptr;
};

struct FaceCornerPoint {
    CRealPoint m_point;
    MeshEdge* m_edge = nullptr;
};

// The ring from the edge by its next links; stops on returning to the edge,
// on a missing next, on an edge that is its own next, and after as many steps
// as the mesh has edges.
std::vector<std::shared_ptr<MeshEdge>> CollectRingFromEdge(const std::shared_ptr<MeshEdge>& edge);
// Fewer polygon points first, then the first point's x, then its y; faces
// alike in those are ordered by their position in the mesh's face list, so
// the ordering never fails.
bool MeshFaceLess(const MeshFace* a, const MeshFace* b);
std::vector<FaceEdgeLine> MakeFaceInnerLines(const MeshFace& face, StandardThicknesses thicknesses);
// Inner corners of the face, written into its edges' outline points, and the
// samples of its curved walls into their curve points.
void CalculateFaceCorners(const std::vector<FaceEdgeLine>& lines);
// Each side moved by the distance to its right ((dy, -dx)); corners where
// neighbouring moved sides meet.
std::vector<CRealPoint> OffsetRealPolygon(const std::vector<CRealPoint>& points, double distance);
// The thickness pair of a face: an external room's walls are all internal.
StandardThicknesses FaceThicknesses(const MeshFace& face, StandardThicknesses thicknesses);
// The face's polygon with its preparation: inner lines, corners, polygon.
void CalculateFaceGeometry(MeshFace& face, StandardThicknesses thicknesses);

// ---- outlines ---------------------------------------------------------------
struct OutlineEdgeLine {
    CRealLine m_line;
    std::shared_ptr<MeshEdge> m_edge;
};

struct OutlineCorners {
    std::vector<CRealPoint> m_points;
    std::vector<std::weak_ptr<MeshEdge>> m_edges;
};

std::vector<OutlineEdgeLine> MakeInnerOffsetLines(const std::vector<std::shared_ptr<MeshEdge>>& edges,
                                                  StandardThicknesses thicknesses);
std::vector<OutlineEdgeLine> MakeOuterOffsetLines(const std::vector<std::shared_ptr<MeshEdge>>& edges,
                                                  StandardThicknesses thicknesses);
OutlineCorners CalculateOutlineCorners(const std::vector<OutlineEdgeLine>& lines, StandardThicknesses thicknesses);
// The bisector of the angle a v c, from v.
CRealLine MakeBisectorLine(const CRealPoint& a, const CRealPoint& v, const CRealPoint& c);
// A new edge of the mesh (not yet in its list) with every other field empty;
// it can hand out shared references to itself.
std::shared_ptr<MeshEdge> MakeMeshEdge(Mesh& mesh);
// The first edge of the list with a live wall; the list is consumed.
std::shared_ptr<MeshEdge> FindFirstEdgeWithWall(std::vector<std::shared_ptr<MeshEdge>>& edges);

} // namespace Tarvex::mesh
