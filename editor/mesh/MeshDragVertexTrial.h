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

// Boxes of a list (faces or edges) filed in square cells, so that the
// entries whose boxes meet a box are found without a walk over the list.
class BoxGrid {
public:
    struct Box {
        double left = 0.0;
        double top = 0.0;
        double right = 0.0;
        double bottom = 0.0;
        bool Meets(const Box& other) const
        {
            return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
        }
        Box Widened(double by) const { return Box{left - by, top - by, right + by, bottom + by}; }
        static Box Spanning(const CRealPoint& a, const CRealPoint& b);
    };

    explicit BoxGrid(double cell = 4000.0) : m_cell(cell) { }
    // Files the entry's box; entries are numbered in the order added.
    void m_Add(const Box& box);
    // An entry without a box: it is never found.
    void m_AddEmpty();
    // The entries whose boxes meet the box, ascending.
    std::vector<uint32_t> m_Find(const Box& box) const;
    const Box& m_GetBox(uint32_t entry) const { return m_boxes[entry]; }

private:
    int64_t m_Cell(double coordinate) const;
    static int64_t CellKey(int64_t column, int64_t row) { return column * 1000003 + row; }

    double m_cell;
    std::vector<Box> m_boxes;
    std::vector<bool> m_filed;
    // Entries whose boxes cover too many cells to file.
    std::vector<uint32_t> m_wide;
    std::unordered_map<int64_t, std::vector<uint32_t>> m_cells;
};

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
    const mesh::MeshCopy* m_copy = nullptr;
    std::size_t m_vertexIndex = 0;
    bool m_restValid = false;
    std::vector<std::vector<uint32_t>> m_faceEdges;
    BoxGrid m_faces;
    std::vector<uint32_t> m_looseVertices;
    BoxGrid::Box m_vertexFaces;
};

} // namespace Tarvex::editor::mesh_editor::drag_vertex
