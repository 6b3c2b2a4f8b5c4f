/*
 * Tries a proposed place for a dragged vertex on a partial copy of the floor and answers whether
 * the mesh stays valid. The constructor does the work that does not depend on the position: it
 * groups the copy's edges by face, files one box per face in a grid and judges the whole floor
 * once. A trial then asks the grid for the faces near the move, collects their edges and vertices
 * as ascending index lists, and has the copied part moved and checked. Trials leave the prepared
 * state as it is, so one object can try many positions.
 */
#include "editor/mesh/MeshDragVertexTrial.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "editor/mesh/MeshDragVertexApply.h"
#include "mesh/Mesh.h"

namespace Tarvex::editor::mesh_editor::drag_vertex {

using mesh::Mesh;

namespace {

// Beyond the box of the faces at the vertex and the position: the 99 of a
// join into the wall across and the reach of the clean-up's searches for
// opposite edges, with room to spare.
constexpr double kVertexTrialMargin = 250.0;
// A box over more cells than this is filed, and searched, entry by entry.
constexpr int64_t kVertexTrialMaxCells = 4096;

} // namespace

BoxGrid::Box BoxGrid::Box::Spanning(const CRealPoint& a, const CRealPoint& b)
{
    return Box{std::min(a.m_x, b.m_x), std::min(a.m_y, b.m_y), std::max(a.m_x, b.m_x), std::max(a.m_y, b.m_y)};
}

// The floor keeps cells even across zero: with cells of 4000, a coordinate of -1 falls in cell -1,
// where truncation would put it in cell 0 with the positive ones.
int64_t BoxGrid::m_Cell(double coordinate) const
{
    // Far-off coordinates share the outermost cells.
    const double cell = std::floor(coordinate / m_cell);
    // A NaN fails the comparison and goes to the lowest cell. It must be caught here, because the
    // clamp would let it through to the integer cast, which is undefined for it.
    if (!std::isfinite(cell))
        return cell > 0.0 ? 1000000 : -1000000;
    return static_cast<int64_t>(std::clamp(cell, -1.0e6, 1.0e6));
}

void BoxGrid::m_Add(const Box& box)
{
    // The entry's number is its index in m_boxes and m_filed, so both lists must grow together,
    // here and in m_AddEmpty.
    const auto entry = static_cast<uint32_t>(m_boxes.size());
    m_boxes.push_back(box);
    m_filed.push_back(true);
    const int64_t c0 = m_Cell(box.left);
    const int64_t c1 = m_Cell(box.right);
    const int64_t r0 = m_Cell(box.top);
    const int64_t r1 = m_Cell(box.bottom);
    // A box of 64 by 64 cells (4096) is still filed; 65 by 64 (4160) goes to the wide list. The
    // clamp in m_Cell keeps the product far inside 64 bits.
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > kVertexTrialMaxCells) {
        m_wide.push_back(entry);
        return;
    }
    for (int64_t c = c0; c <= c1; ++c)
        for (int64_t r = r0; r <= r1; ++r)
            m_cells[CellKey(c, r)].push_back(entry);
}

// Takes up a number, so that the entries after it keep matching their faces. The default box is a
// point at the origin, and the false flag is what stops the full walk in m_Find from matching it.
void BoxGrid::m_AddEmpty()
{
    m_boxes.push_back(Box{});
    m_filed.push_back(false);
}

std::vector<uint32_t> BoxGrid::m_Find(const Box& box) const
{
    std::vector<uint32_t> found;
    const int64_t c0 = m_Cell(box.left);
    const int64_t c1 = m_Cell(box.right);
    const int64_t r0 = m_Cell(box.top);
    const int64_t r1 = m_Cell(box.bottom);
    // The walk over the whole list covers wide entries as well and yields ascending numbers
    // without a sort.
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > kVertexTrialMaxCells) {
        for (std::size_t i = 0; i < m_boxes.size(); ++i)
            if (m_filed[i] && m_boxes[i].Meets(box))
                found.push_back(static_cast<uint32_t>(i));
        return found;
    }
    // Two far-apart cells can share a key: column 0, row 1000000 and column 1, row -3 both give
    // 1000000. The test of the box itself decides, so a shared key costs time but adds no wrong
    // entry.
    for (int64_t c = c0; c <= c1; ++c)
        for (int64_t r = r0; r <= r1; ++r)
            if (const auto cell = m_cells.find(CellKey(c, r)); cell != m_cells.end())
                for (const uint32_t entry : cell->second)
                    if (m_boxes[entry].Meets(box))
                        found.push_back(entry);
    for (const uint32_t entry : m_wide)
        if (m_boxes[entry].Meets(box))
            found.push_back(entry);
    // An entry that covers several of the searched cells was found once per cell.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

VertexMoveTrial::VertexMoveTrial(const mesh::MeshCopy& copy, std::size_t vertexIndex)
    : m_copy(&copy), m_vertexIndex(vertexIndex)
{
    // Leaves m_restValid false, so that m_Try refuses any position.
    if (!copy.m_mesh || vertexIndex >= copy.m_mesh->m_vertices.size())
        return;
    const Mesh& mesh = *copy.m_mesh;
    const mesh::MeshIndexTables& tables = copy.m_tables;
    const std::size_t faceCount = mesh.m_faces.size();
    m_faceEdges.assign(faceCount, {});
    std::vector<BoxGrid::Box> boxes(faceCount);
    std::vector<bool> boxed(faceCount, false);
    std::vector<bool> used(mesh.m_vertices.size(), false);
    for (std::size_t e = 0; e < tables.m_edgeFaces.size(); ++e) {
        const uint32_t f = tables.m_edgeFaces[e];
        const uint32_t v = e < tables.m_edgeStarts.size() ? tables.m_edgeStarts[e] : UINT32_MAX;
        if (v < used.size())
            used[v] = true;
        if (f >= faceCount)
            continue;
        // Edges are met in ascending order, so each face's list is ascending too. An edge without
        // a usable start vertex still belongs to its face but adds nothing to the box.
        m_faceEdges[f].push_back(static_cast<uint32_t>(e));
        if (v >= mesh.m_vertices.size())
            continue;
        const CRealPoint& p = mesh.m_vertices[v]->m_point;
        const BoxGrid::Box point = BoxGrid::Box::Spanning(p, p);
        BoxGrid::Box& box = boxes[f];
        // The first point replaces the default box; widening that one instead would stretch the
        // face's box to the origin.
        box = boxed[f] ? BoxGrid::Box{std::min(box.left, p.m_x), std::min(box.top, p.m_y), std::max(box.right, p.m_x),
                                      std::max(box.bottom, p.m_y)}
                       : point;
        boxed[f] = true;
    }
    // Exactly one entry per face, boxed or not, so that the numbers m_Find returns are positions
    // in the face list.
    for (std::size_t f = 0; f < faceCount; ++f) {
        if (boxed[f])
            m_faces.m_Add(boxes[f]);
        else
            m_faces.m_AddEmpty();
    }
    // No face would bring in a vertex at which no edge starts, so these are kept apart and go into
    // every trial's copy.
    for (std::size_t v = 0; v < used.size(); ++v)
        if (!used[v])
            m_looseVertices.push_back(static_cast<uint32_t>(v));
    const mesh::MeshVertex* vertex = mesh.m_vertices[vertexIndex].get();
    // Starts from the vertex's own point, so that a vertex without boxed faces still has a box
    // around it.
    m_vertexFaces = BoxGrid::Box::Spanning(vertex->m_point, vertex->m_point);
    for (mesh::MeshFace* face : mesh.m_GetFacesAtVertex(vertex)) {
        const std::size_t f = mesh.m_IndexOfFace(face);
        if (f >= faceCount || !boxed[f])
            continue;
        const BoxGrid::Box& box = boxes[f];
        m_vertexFaces = BoxGrid::Box{std::min(m_vertexFaces.left, box.left), std::min(m_vertexFaces.top, box.top),
                                     std::max(m_vertexFaces.right, box.right),
                                     std::max(m_vertexFaces.bottom, box.bottom)};
    }
    // The verdict on the floor as it was: a floor that was not valid before
    // the move is not made valid by a trial of part of it.
    m_restValid = mesh.m_IsValid();
}

std::vector<uint32_t> VertexMoveTrial::m_GetFacesFor(const CRealPoint& position) const
{
    // With faces from x 0 to 4000 and a position at x 5000, the search runs from -250 to 5250.
    const BoxGrid::Box reach = BoxGrid::Box{std::min(m_vertexFaces.left, position.m_x),
                                            std::min(m_vertexFaces.top, position.m_y),
                                            std::max(m_vertexFaces.right, position.m_x),
                                            std::max(m_vertexFaces.bottom, position.m_y)}
                                   .Widened(kVertexTrialMargin);
    return m_faces.m_Find(reach);
}

bool VertexMoveTrial::m_Try(const CRealPoint& position) const
{
    if (!m_copy || !m_copy->m_mesh || !m_restValid)
        return false;
    const mesh::MeshIndexTables& tables = m_copy->m_tables;
    const std::vector<uint32_t> faces = m_GetFacesFor(position);
    std::vector<uint32_t> edges;
    for (const uint32_t f : faces)
        edges.insert(edges.end(), m_faceEdges[f].begin(), m_faceEdges[f].end());
    // An edge is listed under one face and the faces are distinct, so the edges need sorting but
    // no removal of duplicates.
    std::sort(edges.begin(), edges.end());
    std::vector<uint32_t> vertices = m_looseVertices;
    for (const uint32_t e : edges)
        if (e < tables.m_edgeStarts.size())
            vertices.push_back(tables.m_edgeStarts[e]);
    // The dragged vertex is added by hand, so that the search below finds it even when none of the
    // chosen edges starts at it.
    vertices.push_back(static_cast<uint32_t>(m_vertexIndex));
    std::sort(vertices.begin(), vertices.end());
    vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
    // The vertex has another index in the part: its place in this sorted list. With vertices 3, 7
    // and 12 and vertex 7 dragged, the index is 1.
    const auto at = std::lower_bound(vertices.begin(), vertices.end(), static_cast<uint32_t>(m_vertexIndex));
    const auto index = static_cast<std::size_t>(at - vertices.begin());
    // A throw while copying or moving counts as a refused position; the part is dropped and the
    // floor's copy is not touched.
    try {
        const std::unique_ptr<Mesh> part = mesh::CopyMeshPart(*m_copy->m_mesh, tables, vertices, edges, faces);
        return part && MoveVertexOnCopy(*part, index, position);
    } catch (const std::exception&) {
        return false;
    }
}

// Uses vertexIndex as it stands, since no vertices are picked out, and does not ask for an earlier
// verdict on the floor: the whole copy is judged with the move made.
bool VertexMoveTrial::TryOnWholeCopy(const mesh::MeshCopy& copy, std::size_t vertexIndex, const CRealPoint& position)
{
    if (!copy.m_mesh)
        return false;
    try {
        mesh::MeshCopyWithEdgeMap trial = mesh::CopyMeshFromTables(*copy.m_mesh, copy.m_tables, false);
        return trial.m_mesh && MoveVertexOnCopy(*trial.m_mesh, vertexIndex, position);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace Tarvex::editor::mesh_editor::drag_vertex
