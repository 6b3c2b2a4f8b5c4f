#pragma once

// Matching the edges of an edited face in a working copy of a floor's mesh
// with the edges of the same face in the floor's own mesh, so that the floor
// face can follow the copy while keeping what its edges carry (walls,
// sections, heat-loss sections): each copy edge continues an unchanged floor
// edge, a floor edge with a moved end, the dragged edge in its new place, or
// none (a new edge). The copy's faces stand in the same order as the floor
// mesh's. Every walk along a face stops after as many steps as the mesh has
// edges.

#include <memory>
#include <utility>
#include <vector>

#include "core/CRealPoint.h"
#include "mesh/Mesh.h"

namespace Tarvex::mesh {

// One copy edge and the floor edge it continues (empty for a new edge).
struct EdgeCorrespondence {
    std::weak_ptr<MeshEdge> m_copyEdge;
    std::weak_ptr<MeshEdge> m_floorEdge;
};

// Floor edges and copy edges of equal count, the i-th of each identical.
struct IdenticalEdgeRun {
    std::vector<std::shared_ptr<MeshEdge>> m_floorEdges;
    std::vector<std::shared_ptr<MeshEdge>> m_copyEdges;
};

// A copy edge of a changed stretch; m_otherWay is set when it does not run
// the way of the dragged edge.
struct ChangedEdge {
    std::shared_ptr<MeshEdge> m_edge;
    bool m_otherWay = false;
};

// (floor edge, copy edge); both empty when none.
using EdgePair = std::pair<std::shared_ptr<MeshEdge>, std::shared_ptr<MeshEdge>>;

// Start points and vectors equal within 0.001 per coordinate.
bool AreEdgesIdentical(const MeshEdge& a, const MeshEdge& b);

// The face of the copy at the floor face's place in the floor's face list.
std::shared_ptr<MeshFace> FindCopyFace(const Mesh& floor, const Mesh& copy, const MeshFace& floorFace);

// The first edge of A, after the first edge of A that B has no identical
// edge for, that B has an identical edge for, with that edge.
EdgePair FindFirstUnchangedEdgeAfterChange(const MeshFace& a, const MeshFace& b);
// For a face without an unchanged edge: the edge of A before the first
// point where A's ring comes back to a vertex of B's mesh, and B's edge
// ending there.
EdgePair FindEdgeRejoiningFace(const MeshFace& a, const MeshFace& b);
// The two edges, then their next edges while those are identical.
IdenticalEdgeRun CollectIdenticalEdgeRun(const std::shared_ptr<MeshEdge>& a, const std::shared_ptr<MeshEdge>& b);
// The next edges after the run when they start together and run the same
// way, else the run's last pair.
EdgePair FindRunEndPair(const IdenticalEdgeRun& run);
// The edges ending where the run starts when they end together and run the
// same way, else the run's first pair.
EdgePair FindRunStartPair(const IdenticalEdgeRun& run);
// The edges from first up to stop (not included), flagged when they do not
// run the direction's way.
std::vector<ChangedEdge> CollectChangedEdges(const std::shared_ptr<MeshEdge>& first,
                                             const std::shared_ptr<MeshEdge>& stop, const CRealPoint& direction);

// One correspondence per edge of the copy face, in its order; empty when
// nothing could be matched (or the face did not change). The dragged edge
// is a floor edge.
std::vector<EdgeCorrespondence> MatchFaceEdgesAfterEdgeDrag(const Mesh& floor, const Mesh& copy,
                                                            const MeshFace& floorFace,
                                                            const std::shared_ptr<MeshEdge>& dragged);
// The same without a dragged edge: floor edges only for the identical run
// and its two ends; empty without an unchanged edge.
std::vector<EdgeCorrespondence> MatchFaceEdgesAfterQuickDraw(const Mesh& floor, const Mesh& copy,
                                                             const MeshFace& floorFace);

} // namespace Tarvex::mesh
