/*
 * Checks meshes and outline lists and answers in text, naming objects by their list positions.
 * CheckMeshInvariants goes on after a broken rule and gathers a line for each failure, so one bad
 * link can show up several times; its walk over the face rings must come first, because the pass
 * over the edges reads the counts it leaves. CompareOutlines instead returns at the first
 * difference, and compares counts before it looks at the elements.
 */
#include "tests/support/MeshInvariants.h"

#include <algorithm>

#include "core/NumberFormat.h"

using namespace Tarvex::mesh;

namespace tarvex_test {

namespace {

std::string Index(std::size_t value) { return FormatInt("%d", static_cast<int32_t>(value)); }

} // namespace

std::string CheckMeshInvariants(const Mesh& mesh, MeshInvariantOptions options)
{
    std::string report;
    auto fail = [&](const std::string& line) { report += line + "\n"; };
    const std::size_t edgeCount = mesh.m_edges.size();
    // Holds, by edge position, how often the ring walks below came across the edge; a sound mesh
    // leaves 1 everywhere.
    std::vector<int> ringCount(edgeCount, 0);

    for (std::size_t f = 0; f < mesh.m_faces.size(); ++f) {
        const auto& face = mesh.m_faces[f];
        auto first = face->m_edge.lock();
        if (!first) {
            fail("face " + Index(f) + " has no first edge");
            continue;
        }
        auto edge = first;
        bool closed = false;
        // The step limit ends a walk caught in a loop that misses the first edge. With 3 edges
        // linked A to B to C and back to B, the walk visits A, B, C, B and stops: the ring is
        // reported as not closing, and B later as lying on 2 rings.
        for (std::size_t step = 0; step <= edgeCount && edge; ++step) {
            const std::size_t index = mesh.m_IndexOfEdge(edge.get());
            // This has to come before the count below, which would otherwise be written outside
            // ringCount.
            if (index >= edgeCount) {
                fail("face " + Index(f) + " reaches an edge outside the list");
                break;
            }
            ++ringCount[index];
            if (edge->m_GetFace() != face)
                fail("edge " + Index(index) + " on the ring of face " + Index(f) + " names another face");
            auto next = edge->m_GetNext();
            // Tested before the closing test, since a ring of one edge that follows itself would
            // otherwise pass as closed.
            if (next == edge) {
                fail("edge " + Index(index) + " is its own next");
                break;
            }
            if (next == first) {
                closed = true;
                break;
            }
            edge = next;
        }
        if (!closed)
            fail("the ring of face " + Index(f) + " does not close");
    }

    for (std::size_t e = 0; e < edgeCount; ++e) {
        const auto& edge = mesh.m_edges[e];
        // A count of 0 means that no walk reached the edge; 2 or more means that rings share it or
        // that one walk passed it again.
        if (ringCount[e] != 1)
            fail("edge " + Index(e) + " lies on " + Index(static_cast<std::size_t>(ringCount[e])) + " rings");
        if (!mesh.m_HasVertex(edge->m_start))
            fail("edge " + Index(e) + " starts at a vertex outside the list");
        auto next = edge->m_GetNext();
        if (!next || mesh.m_IndexOfEdge(next.get()) >= edgeCount)
            fail("edge " + Index(e) + " has no listed next edge");
        // Having no opposite is allowed, as on the outer border of a mesh. The tests form a chain,
        // so at most one line is given per edge here, and the later ones can rely on the opposite
        // being listed.
        if (auto opposite = edge->m_GetOpposite()) {
            if (mesh.m_IndexOfEdge(opposite.get()) >= edgeCount)
                fail("edge " + Index(e) + " has an opposite outside the list");
            else if (opposite->m_GetFace() == edge->m_GetFace())
                fail("edge " + Index(e) + " has an opposite on its own face");
            else if (opposite->m_start != edge->m_GetEndVertex() || opposite->m_GetEndVertex() != edge->m_start)
                fail("edge " + Index(e) + " and its opposite do not share their vertices");
            else if (options.mutualOpposites && opposite->m_GetOpposite() != edge)
                fail("edge " + Index(e) + " is not its opposite's opposite");
        }
        const auto& sections = edge->m_heatLossSections;
        if (!sections.empty() && sections.front().m_start != 0)
            fail("edge " + Index(e) + " has a first heat-loss section not at 0");
        // Equal starts pass: 0, 2000, 2000 is accepted, while 0, 3000, 2000 is reported.
        if (!std::is_sorted(sections.begin(), sections.end(),
                            [](const auto& a, const auto& b) { return a.m_start < b.m_start; }))
            fail("edge " + Index(e) + " has heat-loss sections out of order");
    }

    for (std::size_t v = 0; v < mesh.m_vertices.size(); ++v) {
        const auto& vertex = mesh.m_vertices[v];
        auto link = vertex->m_edge.lock();
        if (!link)
            continue;
        if (mesh.m_IndexOfEdge(link.get()) >= edgeCount)
            fail("vertex " + Index(v) + " links to an edge outside the list");
        else if (link->m_start != vertex.get() && link->m_GetEndVertex() != vertex.get())
            fail("vertex " + Index(v) + " links to an edge that neither starts nor ends there");
    }

    for (std::size_t f = 0; f < mesh.m_faces.size(); ++f) {
        auto room = mesh.m_faces[f]->m_room.lock();
        if (!room)
            continue;
        // Starting at f + 1 names each pair once; three faces of one room still give three lines.
        // Faces without a room are skipped, so there may be several of them.
        for (std::size_t g = f + 1; g < mesh.m_faces.size(); ++g)
            if (mesh.m_faces[g]->m_room.lock() == room)
                fail("faces " + Index(f) + " and " + Index(g) + " have the same room");
    }
    return report;
}

std::string CompareOutlines(const Mesh& meshA, const std::vector<MeshOutline>& a, const Mesh& meshB,
                            const std::vector<MeshOutline>& b)
{
    if (a.size() != b.size())
        return "outline counts " + Index(a.size()) + " and " + Index(b.size());
    auto samePoints = [](const std::vector<CRealPoint>& x, const std::vector<CRealPoint>& y) {
        // The sizes must be compared first, because this form of std::equal reads as many points
        // from y as x has. Coordinates get no tolerance.
        return x.size() == y.size()
            && std::equal(x.begin(), x.end(), y.begin(), [](const CRealPoint& p, const CRealPoint& q) {
                   return p.m_x == q.m_x && p.m_y == q.m_y;
               });
    };
    auto edgePlaces = [](const Mesh& mesh, const auto& edges) {
        std::vector<std::size_t> places;
        // An empty entry gets a number beyond the mesh's list: with 10 edges the positions are 0
        // to 9 and an empty entry becomes 11.
        for (const std::shared_ptr<MeshEdge>& edge : edges)
            places.push_back(edge ? mesh.m_IndexOfEdge(edge.get()) : mesh.m_edges.size() + 1);
        return places;
    };
    for (std::size_t i = 0; i < a.size(); ++i) {
        const MeshOutline& x = a[i];
        const MeshOutline& y = b[i];
        const std::string where = "outline " + Index(i) + ": ";
        std::vector<std::size_t> facesX;
        std::vector<std::size_t> facesY;
        for (const MeshFace* face : x.m_faces)
            facesX.push_back(meshA.m_IndexOfFace(face));
        for (const MeshFace* face : y.m_faces)
            facesY.push_back(meshB.m_IndexOfFace(face));
        // Order matters: the same faces listed in another order count as a difference.
        if (facesX != facesY)
            return where + "faces differ";
        if (x.m_polygons.size() != y.m_polygons.size())
            return where + "polygon counts differ";
        for (std::size_t k = 0; k < x.m_polygons.size(); ++k)
            if (!samePoints(x.m_polygons[k], y.m_polygons[k]))
                return where + "polygon " + Index(k) + " differs";
        if (!samePoints(x.m_innerPoints, y.m_innerPoints))
            return where + "inner points differ";
        if (!samePoints(x.m_outerCorners, y.m_outerCorners))
            return where + "outer corners differ";
        if (!samePoints(x.m_boundaryLoopPoints, y.m_boundaryLoopPoints))
            return where + "boundary loop points differ";
        if (x.m_holeEdgeLoops.size() != y.m_holeEdgeLoops.size())
            return where + "hole loop counts differ";
        for (std::size_t k = 0; k < x.m_holeEdgeLoops.size(); ++k)
            if (edgePlaces(meshA, x.m_holeEdgeLoops[k]) != edgePlaces(meshB, y.m_holeEdgeLoops[k]))
                return where + "hole loop " + Index(k) + " differs";
        // These edges are held weakly, so they are locked before edgePlaces can take them; one
        // that no longer exists becomes an empty entry.
        std::vector<std::shared_ptr<MeshEdge>> innerX;
        std::vector<std::shared_ptr<MeshEdge>> innerY;
        for (const auto& weak : x.m_innerPointEdges)
            innerX.push_back(weak.lock());
        for (const auto& weak : y.m_innerPointEdges)
            innerY.push_back(weak.lock());
        if (edgePlaces(meshA, innerX) != edgePlaces(meshB, innerY))
            return where + "inner point edges differ";
    }
    return {};
}

} // namespace tarvex_test
