#pragma once

// Pulling positions onto what is already there: integer outline polygons
// whose coordinates almost agree are made to agree on a multiple of 1000, and
// one end of a dragged mesh edge is offered positions at a vertex, lined up
// with a vertex in x or y, or on a nearby edge.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CRealPoint.h"
#include "core/ClipperBridge.h"
#include "mesh/Mesh.h"

namespace Tarvex::mesh {

struct SnapCandidate {
    // What a candidate offers.
    static constexpr int32_t s_atVertex = 2;
    static constexpr int32_t s_onEdge = 3;
    static constexpr int32_t s_xOfVertex = 7;
    static constexpr int32_t s_yOfVertex = 8;

    CRealPoint m_point;
    // The vertex snapped to or lined up with; null on an edge.
    MeshVertex* m_vertex = nullptr;
    // The edge the point lies on (kind 3 only).
    MeshEdge* m_edge = nullptr;
    // The caller's value, copied into every candidate.
    int32_t m_tag = 0;
    int32_t m_kind = 0;
};

// Within each path (Clipper units, plan units times 1024), coordinates that
// differ by less than 50000 take a value divisible by 1000 found among them.
void SnapPolygonCoordinates(std::vector<ClipperUnitsPath>& paths);

// The real polygons snapped as Clipper paths; a polygon beyond the range of
// the integer paths is left as it is.
void SnapRealPolygonCoordinates(std::vector<std::vector<CRealPoint>>& polygons);

// The searches of the snap over its two lists of edges: the first list (the
// floor's edges) and the second (further corners to line up with). The walk
// over the lists answers them; an index made over lists that do not change
// answers them without the walk, with the same answers.
class SnapSearch {
public:
    virtual ~SnapSearch() = default;
    // The first list's edges, in its order, near the point
    // (FilterEdgesNearPoint).
    virtual std::vector<std::shared_ptr<MeshEdge>> m_EdgesNearPoint(const CRealPoint& point, double tolerance,
                                                                    double margin) const = 0;
    // FindSnapVertexX (axis 0) or FindSnapVertexY over the first list, with
    // the dragged edge's exclusion, or over the second list without it.
    virtual MeshVertex* m_SnapVertex(bool secondList, const CRealPoint& point, double tolerance,
                                     double secondTolerance, int axis) const = 0;
    virtual bool m_HasSecondList() const = 0;
};

// The snap of FindSnapPointsForEdge with its searches made by the search.
std::vector<SnapCandidate> FindSnapPoints(const SnapSearch& search, CRealPoint& point, double tolerance,
                                          double secondTolerance, int32_t tag);

// Snap positions for the point (one end of the dragged edge, or none): a
// vertex, x or y lined up with a vertex (the point takes that coordinate),
// then a point on an edge. Edges tied to the dragged edge give no alignment
// from the first list; the second list is searched without that exclusion.
std::vector<SnapCandidate> FindSnapPointsForEdge(const std::vector<std::shared_ptr<MeshEdge>>& edges,
                                                 const std::vector<std::shared_ptr<MeshEdge>>& otherEdges,
                                                 CRealPoint& point, const MeshEdge* dragged, double tolerance,
                                                 double secondTolerance, int32_t tag);

// The start vertex, nearest in x to the point, of the listed edges not in
// the dragged edge's row; null when none is near enough.
MeshVertex* FindSnapVertexX(const std::vector<std::shared_ptr<MeshEdge>>& edges, const CRealPoint& point,
                            double tolerance, double secondTolerance, const MeshEdge* dragged);
MeshVertex* FindSnapVertexY(const std::vector<std::shared_ptr<MeshEdge>>& edges, const CRealPoint& point,
                            double tolerance, double secondTolerance, const MeshEdge* dragged);

// The edge is the dragged edge or its opposite, or starts at the height (row)
// or across position (column) of one of their ends.
bool IsEdgeInDraggedEdgeRow(const MeshEdge& edge, const MeshEdge* dragged);
bool IsEdgeInDraggedEdgeColumn(const MeshEdge& edge, const MeshEdge* dragged);

// The listed edges, in order, near the point.
std::vector<std::shared_ptr<MeshEdge>> FilterEdgesNearPoint(const std::vector<std::shared_ptr<MeshEdge>>& edges,
                                                            const CRealPoint& point, double tolerance, double margin);

} // namespace Tarvex::mesh
