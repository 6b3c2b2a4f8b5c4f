#pragma once

// QuickDraw's searches of the floor, made on every pointer move: the snap's
// edges near the point and vertices lined up with it, the hover guides'
// nearest coordinates, the corners the shape is pulled onto and the edges at
// the start point. A walk over the whole floor on every move would cost more
// the larger the floor; the look-ups here are made once when the tool starts
// (the floor's mesh does not change while it runs: the tool ends when it
// does) and give the answers of the walks, ties and list order included.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CRealLine.h"
#include "core/CRealPoint.h"
#include "mesh/MeshSearchIndex.h"
#include "mesh/Snapping.h"

namespace Tarvex::mesh {
class Mesh;
class MeshEdge;
class MeshFace;
class MeshVertex;
} // namespace Tarvex::mesh

namespace Tarvex::editor::quickdraw {

class QuickDrawSearch final : public mesh::SnapSearch {
public:
    // Made over the mesh (its edge list is the snap's first list) and the
    // reference corners (the second); the mesh and the corners' edges must
    // outlive the search and stay as they are.
    QuickDrawSearch(const mesh::Mesh& mesh, const std::vector<std::shared_ptr<mesh::MeshEdge>>& referenceCorners);

    // ---- the snap's searches (mesh::FindSnapPoints) --------------------------
    std::vector<std::shared_ptr<mesh::MeshEdge>> m_EdgesNearPoint(const CRealPoint& point, double tolerance,
                                                                  double margin) const override;
    mesh::MeshVertex* m_SnapVertex(bool secondList, const CRealPoint& point, double tolerance,
                                   double secondTolerance, int axis) const override;
    bool m_HasSecondList() const override { return !m_referenceCorners.empty(); }

    // ---- the floor's own searches ---------------------------------------------
    // Mesh::m_FindEdgesNearPoint.
    std::vector<std::shared_ptr<mesh::MeshEdge>> m_FindEdgesNearPoint(const CRealPoint& point, double distance,
                                                                      double margin) const;
    // The vertex whose coordinate on the axis (0: x) is nearest the point's,
    // the first of the mesh's list among equals; null without vertices.
    const mesh::MeshVertex* m_NearestVertexOnAxis(const CRealPoint& point, int axis) const;
    // The first vertex of the mesh's list closer than the distance to the
    // point on both axes; null when none is.
    const mesh::MeshVertex* m_FirstVertexNear(const CRealPoint& point, double distance) const;
    // The first of Mesh::m_FindVerticesNearSegment; null when none is near.
    const mesh::MeshVertex* m_FirstVertexNearSegment(const CRealLine& segment, double distance) const;
    // The first face of the mesh's list whose polygon holds the point; null
    // when none does.
    mesh::MeshFace* m_FirstFaceHolding(const CRealPoint& point) const;

private:
    // A list's entries on one axis, grouped by their exact coordinate, in
    // ascending coordinates; within a group, the positions in the list
    // ascending. Entries whose coordinate is no number are left out.
    struct AxisGroup {
        double m_coordinate = 0.0;
        // The first entry of the group with an opposite edge (snap lists),
        // or its first entry (the vertices); none when there is none.
        uint32_t m_first = UINT32_MAX;
        // The entries without an opposite edge (snap lists).
        std::vector<uint32_t> m_outside;
    };
    using AxisGroups = std::vector<AxisGroup>;

    static AxisGroups SnapGroups(const std::vector<std::shared_ptr<mesh::MeshEdge>>& edges, int axis);
    mesh::MeshVertex* m_SnapVertexIn(const std::vector<std::shared_ptr<mesh::MeshEdge>>& edges,
                                     const AxisGroups& groups, const CRealPoint& point, double tolerance,
                                     double secondTolerance, int axis) const;

    const mesh::Mesh& m_mesh;
    std::vector<std::shared_ptr<mesh::MeshEdge>> m_meshEdges;
    std::vector<std::shared_ptr<mesh::MeshEdge>> m_referenceCorners;
    mesh::MeshSearchIndex m_index;
    AxisGroups m_edgeGroups[2];
    AxisGroups m_cornerGroups[2];
    AxisGroups m_vertexGroups[2];
    // The mesh's faces (positions in its list, ascending) by the cells of a
    // grid over the floor that their boxes cover; faces with a corner at no
    // finite place, or covering many cells, are taken by every look-up.
    double m_faceLeft = 0.0;
    double m_faceTop = 0.0;
    double m_faceCell = 1.0;
    int64_t m_faceColumns = 0;
    int64_t m_faceRows = 0;
    std::vector<std::vector<uint32_t>> m_faceCells;
    std::vector<uint32_t> m_everyLookUpFaces;
    void m_FileFaces();
    // The coordinate of the mesh's first vertex on each axis is no number:
    // every distance to it is none, so the walk keeps it.
    bool m_firstVertexUnordered[2] = {false, false};
};

} // namespace Tarvex::editor::quickdraw
