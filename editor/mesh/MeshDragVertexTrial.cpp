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
// Cells of the face grid; a face's box may span many.
constexpr double kVertexTrialCell = 4000.0;
// A box wider than this is searched face by face instead of cell by cell.
constexpr int64_t kVertexTrialMaxCells = 4096;

} // namespace

VertexMoveTrial::VertexMoveTrial(const mesh::MeshCopy& copy, std::size_t vertexIndex)
    : m_copy(&copy), m_vertexIndex(vertexIndex), m_cell(kVertexTrialCell)
{
    if (!copy.m_mesh || vertexIndex >= copy.m_mesh->m_vertices.size())
        return;
    const Mesh& mesh = *copy.m_mesh;
    const mesh::MeshIndexTables& tables = copy.m_tables;
    const std::size_t faceCount = mesh.m_faces.size();
    m_faceEdges.assign(faceCount, {});
    m_faceBoxes.assign(faceCount, Box{});
    std::vector<bool> boxed(faceCount, false);
    std::vector<bool> used(mesh.m_vertices.size(), false);
    for (std::size_t e = 0; e < tables.m_edgeFaces.size(); ++e) {
        const uint32_t f = tables.m_edgeFaces[e];
        const uint32_t v = e < tables.m_edgeStarts.size() ? tables.m_edgeStarts[e] : UINT32_MAX;
        if (v < used.size())
            used[v] = true;
        if (f >= faceCount)
            continue;
        m_faceEdges[f].push_back(static_cast<uint32_t>(e));
        if (v >= mesh.m_vertices.size())
            continue;
        const CRealPoint& p = mesh.m_vertices[v]->m_point;
        Box& box = m_faceBoxes[f];
        if (!boxed[f])
            box = Box{p.m_x, p.m_y, p.m_x, p.m_y};
        box.left = std::min(box.left, p.m_x);
        box.top = std::min(box.top, p.m_y);
        box.right = std::max(box.right, p.m_x);
        box.bottom = std::max(box.bottom, p.m_y);
        boxed[f] = true;
    }
    for (std::size_t v = 0; v < used.size(); ++v)
        if (!used[v])
            m_looseVertices.push_back(static_cast<uint32_t>(v));
    const mesh::MeshVertex* vertex = mesh.m_vertices[vertexIndex].get();
    m_vertexFaces = Box{vertex->m_point.m_x, vertex->m_point.m_y, vertex->m_point.m_x, vertex->m_point.m_y};
    for (mesh::MeshFace* face : mesh.m_GetFacesAtVertex(vertex)) {
        const std::size_t f = mesh.m_IndexOfFace(face);
        if (f >= faceCount || !boxed[f])
            continue;
        const Box& box = m_faceBoxes[f];
        m_vertexFaces = Box{std::min(m_vertexFaces.left, box.left), std::min(m_vertexFaces.top, box.top),
                            std::max(m_vertexFaces.right, box.right), std::max(m_vertexFaces.bottom, box.bottom)};
    }
    for (std::size_t f = 0; f < faceCount; ++f) {
        if (!boxed[f])
            continue;
        const Box& box = m_faceBoxes[f];
        const auto c0 = static_cast<int64_t>(std::floor(box.left / m_cell));
        const auto c1 = static_cast<int64_t>(std::floor(box.right / m_cell));
        const auto r0 = static_cast<int64_t>(std::floor(box.top / m_cell));
        const auto r1 = static_cast<int64_t>(std::floor(box.bottom / m_cell));
        for (int64_t c = c0; c <= c1; ++c)
            for (int64_t r = r0; r <= r1; ++r)
                m_cells[m_CellKey(c, r)].push_back(static_cast<uint32_t>(f));
    }
    // The verdict on the floor as it was: a floor that was not valid before
    // the move is not made valid by a trial of part of it.
    m_restValid = mesh.m_IsValid();
}

std::vector<uint32_t> VertexMoveTrial::m_GetFacesFor(const CRealPoint& position) const
{
    const Box reach{std::min(m_vertexFaces.left, position.m_x) - kVertexTrialMargin,
                    std::min(m_vertexFaces.top, position.m_y) - kVertexTrialMargin,
                    std::max(m_vertexFaces.right, position.m_x) + kVertexTrialMargin,
                    std::max(m_vertexFaces.bottom, position.m_y) + kVertexTrialMargin};
    std::vector<uint32_t> faces;
    const auto c0 = static_cast<int64_t>(std::floor(reach.left / m_cell));
    const auto c1 = static_cast<int64_t>(std::floor(reach.right / m_cell));
    const auto r0 = static_cast<int64_t>(std::floor(reach.top / m_cell));
    const auto r1 = static_cast<int64_t>(std::floor(reach.bottom / m_cell));
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > kVertexTrialMaxCells) {
        for (std::size_t f = 0; f < m_faceBoxes.size(); ++f)
            if (!m_faceEdges[f].empty() && m_faceBoxes[f].Meets(reach))
                faces.push_back(static_cast<uint32_t>(f));
        return faces;
    }
    for (int64_t c = c0; c <= c1; ++c)
        for (int64_t r = r0; r <= r1; ++r)
            if (const auto cell = m_cells.find(m_CellKey(c, r)); cell != m_cells.end())
                for (const uint32_t f : cell->second)
                    if (m_faceBoxes[f].Meets(reach))
                        faces.push_back(f);
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    return faces;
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
    std::sort(edges.begin(), edges.end());
    std::vector<uint32_t> vertices = m_looseVertices;
    for (const uint32_t e : edges)
        if (e < tables.m_edgeStarts.size())
            vertices.push_back(tables.m_edgeStarts[e]);
    vertices.push_back(static_cast<uint32_t>(m_vertexIndex));
    std::sort(vertices.begin(), vertices.end());
    vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
    const auto at = std::lower_bound(vertices.begin(), vertices.end(), static_cast<uint32_t>(m_vertexIndex));
    const auto index = static_cast<std::size_t>(at - vertices.begin());
    try {
        const std::unique_ptr<Mesh> part = mesh::CopyMeshPart(*m_copy->m_mesh, tables, vertices, edges, faces);
        return part && MoveVertexOnCopy(*part, index, position);
    } catch (const std::exception&) {
        return false;
    }
}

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
