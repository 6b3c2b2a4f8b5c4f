#pragma once

// Reshaping one face of a mesh to a new list of corner points, keeping what
// it can: corners near an existing vertex reuse it, edges of the face that
// already leave a corner are reused, and only what is missing is made. The
// completion step then tidies what the old ring left behind.
//
// A FaceShapeUpdate is used once: constructed, ApplyNewShape, then either
// m_Complete, or m_RelinkReplacedEdges followed by the caller's own clean-up.

#include <memory>
#include <vector>

#include "core/CRealPoint.h"
#include "mesh/Mesh.h"

namespace Tarvex::mesh {

struct FaceCorner {
    MeshVertex* m_vertex = nullptr;
    // The edge that leaves the corner; empty until found or made.
    std::shared_ptr<MeshEdge> m_edge;
};

struct NewCorners {
    std::vector<FaceCorner> m_corners;
    // Vertices made for corners without an existing vertex; not yet in the
    // mesh.
    std::vector<std::shared_ptr<MeshVertex>> m_newVertices;
};

// Distance per axis within which a corner reuses an existing vertex.
inline constexpr double kCornerReuseDistance = 90.0;

// One corner per point: an existing vertex within 90 in x and in y (moved
// onto the point when the point is square to both neighbouring points) with
// the face's edge leaving it, or a new vertex.
NewCorners CreateNewCorners(Mesh& mesh, MeshFace& face, const std::vector<CRealPoint>& points);

// For each replaced vertex still in the mesh: removed when no edge is at it;
// a straight joint of two edges of one face is dissolved; otherwise it is
// appended to kept. Returns the positions in the edge list of the edges
// removed.
std::vector<std::size_t> TidyReplacedVertices(Mesh& mesh, std::vector<MeshVertex*>& kept,
                                              const std::vector<MeshVertex*>& replaced);

class FaceShapeUpdate {
public:
    FaceShapeUpdate(Mesh& mesh, const std::shared_ptr<MeshFace>& face, std::vector<CRealPoint> corners);
    FaceShapeUpdate(const FaceShapeUpdate&) = delete;
    FaceShapeUpdate& operator=(const FaceShapeUpdate&) = delete;

    // Builds the face's new ring through the corners and gives each edge the
    // room wall found for it.
    void ApplyNewShape();
    // Tidies replaced vertices, unlinks the unused old edges, fixes vertex
    // links and removes invalid edges.
    void m_Complete();
    // m_Complete for a face that had no ring before: the invalid edges are
    // looked for on the face and the faces at the vertices it took (no other
    // ring changed), not over the whole mesh. Any other face completes as
    // m_Complete does.
    void m_CompleteNewFace();
    // Takes the old ring's edges that the new ring does not use out of the
    // face (they are left without face, for the invalid-edge clean-up).
    void m_RelinkReplacedEdges();
    // The corners and their edges (new edges are made for corners without
    // one); returns the vertices made, not yet in the mesh.
    std::vector<std::shared_ptr<MeshVertex>> m_CreateCornerEdges();

    const std::vector<MeshVertex*>& m_GetChangedVertices() const { return m_changedVertices; }
    // The vertices that edges of the face were moved away from.
    const std::vector<MeshVertex*>& m_GetReplacedStartVertices() const { return m_replacedStartVertices; }

private:
    std::weak_ptr<MeshFace> m_face;
    std::vector<std::shared_ptr<MeshEdge>> m_oldEdges;
    std::shared_ptr<MeshEdge> m_firstEdge;
    std::vector<MeshVertex*> m_changedVertices;
    Mesh* m_mesh = nullptr;
    std::vector<CRealPoint> m_newCorners;
    std::vector<FaceCorner> m_corners;
    std::vector<MeshVertex*> m_replacedStartVertices;
};

// Replaces a vertex by one made by splitting the opposite of a kept edge: the
// removed edge goes, the piece after the split becomes the kept edge's
// opposite and the moved edge starts at the new vertex.
struct VertexReplacement {
    std::shared_ptr<MeshEdge> m_removedEdge;
    std::shared_ptr<MeshEdge> m_keptEdge;
    MeshEdge* m_movedEdge = nullptr;
    MeshVertex* m_removedVertex = nullptr;
    CRealPoint m_point;

    // The new vertex twice, then the end vertex of the new piece; empty when
    // the kept edge has no opposite.
    std::vector<MeshVertex*> m_Apply();
};

} // namespace Tarvex::mesh
