// The local recalculation and clean-up after a face of the mesh was edited:
// geometry around moved vertices, straight joints dissolved (the kept edge
// taking the heat-loss sections of the edge that goes), redundant vertices
// dropped, and the heat-loss sections handed on through splits.

#include <algorithm>
#include <functional>
#include <set>

#include "mesh/Mesh.h"
#include "mesh/MeshDirection.h"
#include "mesh/MeshGeometry.h"
#include "mesh/MeshSearchIndex.h"

namespace Tarvex::mesh {

namespace {

// How far a face's opposite search may reach the links of edges near it (the
// searches look within a hundred units of the face's edges; kept well beyond).
constexpr double kCleanUpSearchReach = 1000.0;

void AddOnce(std::vector<MeshFace*>& list, MeshFace* face)
{
    if (face && std::find(list.begin(), list.end(), face) == list.end())
        list.push_back(face);
}

// The start of a section moved by the offset, within the 32-bit range.
int32_t MovedStart(int32_t start, double offset)
{
    const double moved = static_cast<double>(start) + offset;
    if (moved >= 2147483647.0)
        return 2147483647;
    if (moved <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int32_t>(moved);
}

// The edge into the vertex and the edge out of it in the face; both empty
// unless the face has exactly one of each there.
std::pair<std::shared_ptr<MeshEdge>, std::shared_ptr<MeshEdge>> JointOfFace(const MeshFace& face,
                                                                            const MeshVertex* vertex)
{
    auto out = face.m_FindEdgeStartingAtVertex(vertex);
    auto in = face.m_FindEdgeEndingAtVertex(vertex);
    if (!out || !in || out == in || in->m_GetNext() != out)
        return {};
    return {in, out};
}

bool RunsStraightOn(const MeshEdge& in, const MeshEdge& out)
{
    return in.m_GetLength() > kMeshEpsilon && out.m_GetLength() > kMeshEpsilon
        && DirectionsAgree(MeshEdgeDirection(in), MeshEdgeDirection(out), kOneDegree);
}

} // namespace

void SplitHeatLossSections(MeshEdge& first, MeshEdge& piece, double firstLength)
{
    auto& sections = first.m_heatLossSections;
    if (sections.empty())
        return;
    std::vector<MeshEdgeHeatLossSection> kept;
    std::vector<MeshEdgeHeatLossSection> handed;
    for (const MeshEdgeHeatLossSection& section : sections) {
        if (static_cast<double>(section.m_start) < firstLength) {
            kept.push_back(section);
            continue;
        }
        MeshEdgeHeatLossSection beyond = section;
        beyond.m_start = MovedStart(section.m_start, -firstLength);
        handed.push_back(beyond);
    }
    // The section running through the split point goes on from the new
    // piece's start.
    if (!kept.empty() && (handed.empty() || handed.front().m_start != 0)) {
        MeshEdgeHeatLossSection through = kept.back();
        through.m_start = 0;
        handed.insert(handed.begin(), through);
    }
    sections = std::move(kept);
    piece.m_heatLossSections = std::move(handed);
}

void JoinHeatLossSections(MeshEdge& kept, const MeshEdge& removed)
{
    const double length = kept.m_GetLength();
    for (const MeshEdgeHeatLossSection& section : removed.m_heatLossSections) {
        MeshEdgeHeatLossSection moved = section;
        moved.m_start = MovedStart(section.m_start, length);
        kept.m_heatLossSections.push_back(moved);
    }
}

void MeshVertex::m_RecalculateAround(StandardThicknesses thicknesses)
{
    auto edge = m_edge.lock();
    if (!edge || !edge->m_mesh)
        return;
    Mesh& mesh = *edge->m_mesh;
    const auto edges = mesh.m_GetEdgesAtVertex(this);
    for (const auto& e : edges)
        e->m_ClearOutlinePoints();
    for (MeshFace* face : mesh.m_GetFacesAtVertex(this))
        CalculateFaceGeometry(*face, thicknesses);
    for (const auto& e : edges)
        e->m_CalculateOutline(thicknesses);
}

void Mesh::m_RecalculateAroundVertices(const std::vector<MeshVertex*>& vertices, StandardThicknesses thicknesses)
{
    std::vector<MeshVertex*> sorted = vertices;
    std::sort(sorted.begin(), sorted.end(), std::less<MeshVertex*>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // The faces first, every face at any of the vertices, then the edges'
    // outlines, which read the corners of both faces beside them.
    std::vector<MeshFace*> faces;
    std::vector<std::shared_ptr<MeshEdge>> edges;
    for (MeshVertex* vertex : sorted) {
        if (!vertex || !m_HasVertex(vertex))
            continue;
        for (MeshFace* face : m_GetFacesAtVertex(vertex))
            AddOnce(faces, face);
        for (const auto& edge : m_GetEdgesAtVertex(vertex))
            if (std::find(edges.begin(), edges.end(), edge) == edges.end())
                edges.push_back(edge);
    }
    // Every edge of a recalculated face: its corners changed with the face.
    for (MeshFace* face : faces)
        for (const auto& edge : face->m_GetEdges())
            if (std::find(edges.begin(), edges.end(), edge) == edges.end())
                edges.push_back(edge);
    for (const auto& edge : edges)
        edge->m_ClearOutlinePoints();
    for (MeshFace* face : faces)
        CalculateFaceGeometry(*face, thicknesses);
    for (const auto& edge : edges)
        edge->m_CalculateOutline(thicknesses);
    m_CalculateOutlines();
}

bool Mesh::m_RemoveStraightJointAt(MeshVertex* vertex, std::vector<MeshVertex*>& touched,
                                   std::vector<MeshVertex*>& removed)
{
    if (!vertex || !m_HasVertex(vertex))
        return false;
    const std::vector<MeshFace*> faces = m_GetFacesAtVertex(vertex);
    if (faces.empty() || faces.size() > 2)
        return false;
    std::vector<std::pair<std::shared_ptr<MeshEdge>, std::shared_ptr<MeshEdge>>> joints;
    for (MeshFace* face : faces) {
        auto joint = JointOfFace(*face, vertex);
        if (!joint.first || !RunsStraightOn(*joint.first, *joint.second))
            return false;
        joints.push_back(joint);
    }
    // Every edge at the vertex belongs to these joints.
    if (m_GetEdgesAtVertex(vertex).size() != 2 * joints.size())
        return false;
    if (joints.size() == 2) {
        // Two faces: the joints must be twins, each edge across the other's.
        const auto& [in0, out0] = joints[0];
        const auto& [in1, out1] = joints[1];
        if (!IsTwinByVertices(*in0, *out1) || !IsTwinByVertices(*out0, *in1))
            return false;
    } else if (joints.front().first->m_GetOpposite() || joints.front().second->m_GetOpposite()) {
        return false;
    }
    for (const auto& [in, out] : joints) {
        JoinHeatLossSections(*in, *out);
        // The kept edge stands for the whole side: it takes the outer offset
        // of neither piece over the other, only its own.
        m_RemoveEdgeCollecting(out, touched, removed);
    }
    if (joints.size() == 2) {
        joints[0].first->m_opposite = joints[1].first;
        joints[1].first->m_opposite = joints[0].first;
    }
    if (m_HasVertex(vertex) && m_GetEdgesAtVertex(vertex).empty()) {
        m_RemoveVertex(vertex);
        removed.push_back(vertex);
    }
    return true;
}

bool Mesh::m_MergeStraightJoins()
{
    // Each joint's test looks up the faces at its vertex: through an index,
    // among the edges near it only.
    const ScopedMeshSearchIndex index(*this);
    std::vector<MeshVertex*> all;
    all.reserve(m_vertices.size());
    for (const auto& vertex : m_vertices)
        all.push_back(vertex.get());
    return m_MergeStraightJoins(all);
}

bool Mesh::m_MergeStraightJointsNearChanges()
{
    const ScopedMeshSearchIndex index(*this);
    if (!m_searchIndex || !MeshSearchIndex::PassesNearChanges() || !m_searchIndex->m_AreJointsSettled()) {
        if (m_searchIndex)
            m_searchIndex->m_StartJointPass();
        return m_MergeStraightJoins();
    }
    // The vertices listed now, in list order (the whole merge's), that lie
    // in a box of a change since the last merge started, and those a merge
    // of this one comes near later in the list; the boxes of this merge's
    // changes are kept for the next (a vertex earlier in the list may have
    // become a joint).
    const uint64_t end = m_searchIndex->m_GetNextVertexOrder();
    std::set<std::pair<uint64_t, const MeshVertex*>> due;
    std::vector<std::pair<uint64_t, const MeshVertex*>> found;
    const auto add = [&](const MeshBox& box, uint64_t after, bool any) {
        found.clear();
        m_searchIndex->m_AddVertexOrdersIn(box.m_Widened(1.0), found);
        for (const auto& entry : found)
            if (entry.first < end && (any || entry.first > after))
                due.insert(entry);
    };
    for (const MeshBox& box : m_searchIndex->m_TakeJointBoxes())
        add(box, 0, true);
    bool changed = false;
    std::vector<MeshVertex*> touched;
    std::vector<MeshVertex*> removed;
    while (!due.empty()) {
        const auto [order, listed] = *due.begin();
        due.erase(due.begin());
        auto* vertex = const_cast<MeshVertex*>(listed);
        if (std::find(removed.begin(), removed.end(), vertex) != removed.end())
            continue;
        const std::size_t before = m_searchIndex->m_GetJointBoxes().size();
        if (!m_RemoveStraightJointAt(vertex, touched, removed))
            continue;
        changed = true;
        const std::vector<MeshBox> boxes(m_searchIndex->m_GetJointBoxes().begin() + static_cast<long>(before),
                                         m_searchIndex->m_GetJointBoxes().end());
        for (const MeshBox& box : boxes)
            add(box, order, false);
    }
    return changed;
}

bool Mesh::m_MergeStraightJoins(const std::vector<MeshVertex*>& vertices)
{
    bool changed = false;
    std::vector<MeshVertex*> touched;
    std::vector<MeshVertex*> removed;
    for (MeshVertex* vertex : vertices) {
        if (std::find(removed.begin(), removed.end(), vertex) != removed.end())
            continue;
        changed = m_RemoveStraightJointAt(vertex, touched, removed) || changed;
    }
    return changed;
}

void Mesh::m_RemoveRedundantVertices(const std::vector<MeshVertex*>& vertices, std::vector<MeshVertex*>& kept)
{
    std::vector<MeshVertex*> touched;
    std::vector<MeshVertex*> removed;
    for (MeshVertex* vertex : vertices) {
        if (!vertex || std::find(removed.begin(), removed.end(), vertex) != removed.end() || !m_HasVertex(vertex))
            continue;
        const auto at = m_GetEdgesAtVertex(vertex);
        if (at.empty()) {
            m_RemoveVertex(vertex);
            removed.push_back(vertex);
            continue;
        }
        if (at.size() == 2 && at[0]->m_GetFace() == at[1]->m_GetFace()
            && m_RemoveStraightJointAt(vertex, touched, removed))
            continue;
        kept.push_back(vertex);
    }
}

void Mesh::m_CleanUpAfterEdit(MeshFace* face, const std::vector<MeshVertex*>& touchedByEdit)
{
    if (!face)
        return;
    // The vertices of the face and those the edit touched, each once.
    std::vector<MeshVertex*> vertices;
    auto note = [&](MeshVertex* vertex) {
        if (vertex && std::find(vertices.begin(), vertices.end(), vertex) == vertices.end())
            vertices.push_back(vertex);
    };
    for (const auto& edge : face->m_GetEdges())
        note(edge->m_start);
    for (MeshVertex* vertex : touchedByEdit)
        note(vertex);
    auto listed = [&]() {
        std::vector<MeshVertex*> live;
        for (MeshVertex* vertex : vertices)
            if (m_HasVertex(vertex))
                live.push_back(vertex);
        return live;
    };
    // The faces whose opposites the edit may have changed.
    auto facesNear = [&]() {
        std::vector<MeshFace*> faces;
        if (m_IndexOfFace(face) < m_faces.size())
            faces.push_back(face);
        for (MeshVertex* vertex : listed())
            for (MeshFace* at : m_GetFacesAtVertex(vertex))
                AddOnce(faces, at);
        return faces;
    };
    auto opposites = [&]() {
        for (MeshFace* at : facesNear()) {
            const uint64_t before = m_searchIndex ? m_searchIndex->m_GetChangeCount() : 0;
            const bool changed = m_CalculateOppositesForFace(at);
            // Links the search changed may make edges near the face invalid:
            // an index takes them as still to be checked.
            if (m_searchIndex && (changed || m_searchIndex->m_GetChangeCount() != before))
                for (const auto& edge : at->m_GetEdges())
                    m_searchIndex->m_MarkChangedBox(
                        MeshBox::Spanning(edge->m_GetStartPoint(), edge->m_GetEndPoint()).m_Widened(kCleanUpSearchReach));
        }
    };

    m_MergeStraightJoins(listed());
    opposites();
    std::vector<MeshVertex*> kept;
    m_RemoveRedundantVertices(listed(), kept);
    m_FixVertexEdgeLinks();
    opposites();
    m_RepairFaceFirstEdges();
    std::vector<MeshVertex*> touched;
    std::vector<MeshVertex*> removed;
    std::vector<MeshFace*> faces;
    m_RemoveInvalidEdges(touched, removed, faces);
    for (MeshVertex* vertex : touched)
        note(vertex);
    // Each vertex links to the last edge that starts at it; one that no edge
    // starts at goes.
    for (MeshVertex* vertex : listed()) {
        const auto starting = m_GetEdgesStartingAtVertex(vertex);
        if (starting.empty())
            m_RemoveVertex(vertex);
        else
            vertex->m_edge = starting.back();
    }
    opposites();
}

} // namespace Tarvex::mesh
