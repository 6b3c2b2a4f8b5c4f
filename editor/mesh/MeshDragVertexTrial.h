#pragma once

// The trial of a vertex drag's proposed position, made on every pointer move:
// the move and its clean-up made on a copy, which must stay a valid mesh.
// A trial on a copy of the whole floor would cost more the larger the floor;
// this one copies only the faces whose boxes meet the box of the faces at
// the vertex widened to take in the position (the faces the move, a merge,
// a join into the wall across or the clean-up can change or overlap), and
// takes the verdict on the rest of the floor once, when the drag begins.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/CRealPoint.h"
#include "mesh/MeshCopy.h"

namespace Tarvex::editor::mesh_editor::drag_vertex {

class VertexMoveTrial {
public:
    VertexMoveTrial() = default;
    // Prepared from the copy taken at the press (not owned; it must outlive
    // the trial) and the dragged vertex's position in its vertex list.
    VertexMoveTrial(const mesh::MeshCopy& copy, std::size_t vertexIndex);

    // True when the move to the position, made on a copy of the faces around
    // it and cleaned up, leaves a valid mesh, and the floor was valid apart
    // from them.
    bool m_Try(const CRealPoint& position) const;
    // The faces (positions in the copy's face list, ascending) the trial of
    // the position copies.
    std::vector<uint32_t> m_GetFacesFor(const CRealPoint& position) const;

    // The same trial on a copy of the whole mesh.
    static bool TryOnWholeCopy(const mesh::MeshCopy& copy, std::size_t vertexIndex, const CRealPoint& position);

private:
    struct Box {
        double left = 0.0;
        double top = 0.0;
        double right = 0.0;
        double bottom = 0.0;
        bool Meets(const Box& other) const
        {
            return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
        }
    };
    int64_t m_CellKey(int64_t column, int64_t row) const { return column * 1000003 + row; }

    const mesh::MeshCopy* m_copy = nullptr;
    std::size_t m_vertexIndex = 0;
    bool m_restValid = false;
    std::vector<std::vector<uint32_t>> m_faceEdges;
    std::vector<Box> m_faceBoxes;
    std::vector<uint32_t> m_looseVertices;
    Box m_vertexFaces;
    double m_cell = 4000.0;
    std::unordered_map<int64_t, std::vector<uint32_t>> m_cells;
};

} // namespace Tarvex::editor::mesh_editor::drag_vertex
