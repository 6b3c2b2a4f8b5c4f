// The mesh's edge index against walks over the mesh's lists: for edges short
// and long (across many grid cells, beyond the grid, with a coordinate that
// is no number, without a next edge) and boxes small, on cell borders and too
// large for the grid, the index's searches give the edges and vertices a walk
// gives, in list order, and hand a test each edge once; also after edges left
// the list and a vertex moved.

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mesh/Mesh.h"
#include "mesh/MeshGeometry.h"
#include "mesh/MeshSearchIndex.h"

namespace tarvex_test {
namespace {

using Tarvex::mesh::EdgeTest;
using Tarvex::mesh::Mesh;
using Tarvex::mesh::MeshBox;
using Tarvex::mesh::MeshEdge;
using Tarvex::mesh::MeshSearchIndex;
using Tarvex::mesh::MeshVertex;

constexpr double kCell = 1024.0;

// A mesh of two-edge rings (there and back) between random points: most
// within a few cells, some across hundreds of cells or beyond the grid's
// coordinates, some on cell borders, one with a coordinate that is no
// number and one edge without a next edge.
struct RandomSegments {
    Mesh mesh{nullptr};
    std::mt19937 random;

    explicit RandomSegments(uint32_t seed) : random(seed)
    {
        for (int i = 0; i < 300; ++i) {
            const CRealPoint from = point();
            CRealPoint to(from.m_x + pick(-6000.0, 6000.0), from.m_y + pick(-6000.0, 6000.0));
            if (i % 3 == 0)
                to.m_y = from.m_y;
            addRing(from, to);
        }
        for (int i = 0; i < 10; ++i) {
            const CRealPoint from = point();
            addRing(from, CRealPoint(from.m_x + pick(-400000.0, 400000.0), from.m_y + pick(-3000.0, 3000.0)));
        }
        addRing(CRealPoint(2e12, 5.0), CRealPoint(2e12 + 100.0, 5.0));
        addRing(CRealPoint(std::numeric_limits<double>::quiet_NaN(), 0.0), CRealPoint(10.0, 10.0));
        auto loose = Tarvex::mesh::MakeMeshEdge(mesh);
        loose->m_start = addVertex(point());
        mesh.m_edges.push_back(loose);
    }

    double pick(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); }

    // On a cell border now and then.
    CRealPoint point()
    {
        CRealPoint p(pick(-20000.0, 20000.0), pick(-20000.0, 20000.0));
        if (random() % 4 == 0)
            p.m_x = std::round(p.m_x / kCell) * kCell;
        if (random() % 4 == 0)
            p.m_y = std::round(p.m_y / kCell) * kCell;
        return p;
    }

    MeshVertex* addVertex(const CRealPoint& at)
    {
        auto vertex = Tarvex::mesh::MakeMeshVertex(at);
        mesh.m_vertices.push_back(vertex);
        return vertex.get();
    }

    void addRing(const CRealPoint& from, const CRealPoint& to)
    {
        auto there = Tarvex::mesh::MakeMeshEdge(mesh);
        auto back = Tarvex::mesh::MakeMeshEdge(mesh);
        there->m_start = addVertex(from);
        back->m_start = addVertex(to);
        there->m_next = back;
        back->m_next = there;
        mesh.m_edges.push_back(there);
        mesh.m_edges.push_back(back);
    }

    MeshBox box()
    {
        const CRealPoint corner = point();
        const double size = random() % 5 == 0 ? pick(0.0, 30000.0) : pick(0.0, 300.0);
        return MeshBox{corner.m_x, corner.m_y, corner.m_x + size, corner.m_y + pick(0.0, size)};
    }
};

std::string Positions(const Mesh& mesh, const std::vector<std::shared_ptr<MeshEdge>>& edges)
{
    std::string text;
    for (const auto& edge : edges)
        text += std::to_string(mesh.m_IndexOfEdge(edge.get())) + " ";
    return text;
}

// The walk the index stands in for: the edges whose start-to-end box meets
// the box and that the test accepts, in list order.
std::vector<std::shared_ptr<MeshEdge>> WalkEdges(const Mesh& mesh, const MeshBox& box, EdgeTest accepts)
{
    std::vector<std::shared_ptr<MeshEdge>> found;
    for (const auto& edge : mesh.m_edges)
        if (MeshBox::Spanning(edge->m_GetStartPoint(), edge->m_GetEndPoint()).m_Meets(box) && accepts(*edge))
            found.push_back(edge);
    return found;
}

void ExpectSearchesAgree(RandomSegments& segments, const MeshSearchIndex& index, const std::string& label)
{
    const Mesh& mesh = segments.mesh;
    std::vector<MeshBox> boxes;
    for (int i = 0; i < 400; ++i)
        boxes.push_back(segments.box());
    // Too large for the grid, and no number at all.
    boxes.push_back(MeshBox{-1e13, -1e13, 1e13, 1e13});
    boxes.push_back(MeshBox{std::numeric_limits<double>::quiet_NaN(), 0.0, 1.0, 1.0});
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const MeshBox& box = boxes[i];
        const std::string where = label + " box " + std::to_string(i);
        const auto all = [](const MeshEdge&) { return true; };
        EXPECT_EQ(Positions(mesh, index.m_EdgesMeeting(box, all)), Positions(mesh, WalkEdges(mesh, box, all))) << where;

        // A test that takes about every third edge, seeing each once.
        std::map<const MeshEdge*, int> seen;
        const auto some = [&](const MeshEdge& edge) { return mesh.m_IndexOfEdge(&edge) % 3 == 1; };
        const auto counted = [&](const MeshEdge& edge) {
            ++seen[&edge];
            return some(edge);
        };
        const auto walked = WalkEdges(mesh, box, some);
        EXPECT_EQ(Positions(mesh, index.m_EdgesMeeting(box, counted)), Positions(mesh, walked)) << where;
        for (const auto& [edge, times] : seen)
            EXPECT_EQ(times, 1) << where << " edge " << mesh.m_IndexOfEdge(edge);
        const auto first = index.m_FirstEdgeMeeting(box, some);
        EXPECT_EQ(first, walked.empty() ? nullptr : walked.front()) << where;

        std::vector<MeshVertex*> vertices;
        for (const auto& vertex : mesh.m_vertices)
            if (MeshBox::Around(vertex->m_point, 0.0).m_Meets(box))
                vertices.push_back(vertex.get());
        EXPECT_EQ(index.m_VerticesIn(box), vertices) << where;
    }
}

TEST(MeshSearchIndex, SearchesGiveTheWalksEdgesAndVerticesInListOrder)
{
    for (uint32_t seed : {1u, 2u, 3u}) {
        RandomSegments segments(seed);
        MeshSearchIndex index(segments.mesh);
        ExpectSearchesAgree(segments, index, "seed " + std::to_string(seed));

        // Every fifth ring leaves the list (both its edges, so that no edge
        // is left naming a removed one); a vertex moves across many cells.
        Mesh& mesh = segments.mesh;
        // (The rings come first in the list, two edges each, then the edge
        // without a next.)
        for (std::size_t ring = (mesh.m_edges.size() - 1) / 2; ring-- > 0;)
            if (ring % 5 == 0)
                for (std::size_t at : {2 * ring + 1, 2 * ring}) {
                    index.m_EdgeRemoved(mesh.m_edges[at].get());
                    mesh.m_edges.erase(mesh.m_edges.begin() + static_cast<std::ptrdiff_t>(at));
                }
        MeshVertex* moved = mesh.m_edges.front()->m_start;
        const CRealPoint from = moved->m_point;
        moved->m_point = CRealPoint(from.m_x + 15000.0, from.m_y - 7000.0);
        index.m_VertexMoved(moved, from);
        ExpectSearchesAgree(segments, index, "seed " + std::to_string(seed) + " after edits");
    }
}

} // namespace
} // namespace tarvex_test

namespace tarvex_test {
namespace {

// The edges a check still has to look at, as list positions, taking each
// as looked at.
std::string SuspectPositions(const Mesh& mesh, MeshSearchIndex& index, MeshSearchIndex::Check check)
{
    std::string text;
    for (auto edge = index.m_NextSuspect(check, 0); edge; edge = index.m_NextSuspect(check, 0)) {
        text += std::to_string(mesh.m_IndexOfEdge(edge.get())) + " ";
        index.m_ClearSuspect(check, edge.get());
    }
    return text;
}

std::string VertexPositions(const Mesh& mesh, const std::vector<MeshVertex*>& vertices)
{
    std::string text;
    for (const MeshVertex* vertex : vertices)
        text += std::to_string(mesh.m_IndexOfVertex(vertex)) + " ";
    return text;
}

// An index made earlier and refreshed after the mesh changed behind its
// back (rings gone, rings added, vertices moved, an edge's end moved by a
// new next link, edges out of their old order in the list, a vertex gone)
// answers every search as a new index of the mesh does, and starts its
// checks as a new index does; it is refreshed twice running, the second
// time with nothing changed.
TEST(MeshSearchIndex, ARefreshedIndexAnswersAsANewOneAfterChangesItWasNotTold)
{
    for (uint32_t seed : {4u, 5u, 6u}) {
        RandomSegments segments(seed);
        Mesh& mesh = segments.mesh;
        MeshSearchIndex kept(mesh);
        // Some checks made and faces noted, as an edit leaves them.
        kept.m_TakeVerticesToCheck();
        kept.m_ClearSuspect(MeshSearchIndex::Check::invalidEdges, mesh.m_edges[3].get());
        kept.m_KeepChanges();

        for (std::size_t ring = (mesh.m_edges.size() - 1) / 2; ring-- > 0;)
            if (ring % 7 == 3)
                mesh.m_edges.erase(mesh.m_edges.begin() + static_cast<std::ptrdiff_t>(2 * ring),
                                   mesh.m_edges.begin() + static_cast<std::ptrdiff_t>(2 * ring + 2));
        for (int i = 0; i < 20; ++i) {
            const CRealPoint from = segments.point();
            segments.addRing(from, CRealPoint(from.m_x + segments.pick(-5000.0, 5000.0), from.m_y));
        }
        for (std::size_t i = 0; i < mesh.m_vertices.size(); i += 9)
            mesh.m_vertices[i]->m_point = segments.point();
        // A ring of three: the first edge's end is now the new vertex.
        {
            const auto& there = mesh.m_edges[10];
            auto back = there->m_GetNext();
            auto middle = Tarvex::mesh::MakeMeshEdge(mesh);
            middle->m_start = segments.addVertex(segments.point());
            middle->m_next = back;
            there->m_next = middle;
            mesh.m_edges.push_back(middle);
        }
        std::swap(mesh.m_edges[20], mesh.m_edges[40]);
        std::swap(mesh.m_vertices[5], mesh.m_vertices[50]);
        mesh.m_vertices.erase(mesh.m_vertices.begin() + 7);

        const std::string label = "seed " + std::to_string(seed);
        for (int pass = 0; pass < 2; ++pass) {
            kept.m_Refresh(mesh);
            MeshSearchIndex made(mesh);
            const std::string where = label + " refresh " + std::to_string(pass);
            ExpectSearchesAgree(segments, kept, where);
            for (const auto& listed : mesh.m_edges)
                EXPECT_TRUE(kept.m_IsListed(listed.get())) << where;
            EXPECT_TRUE(kept.m_GetKeptChanges().empty()) << where;
            EXPECT_EQ(VertexPositions(mesh, kept.m_TakeVerticesToCheck()),
                      VertexPositions(mesh, made.m_TakeVerticesToCheck()))
                << where;
            for (const auto check : {MeshSearchIndex::Check::invalidEdges, MeshSearchIndex::Check::foldBacks})
                EXPECT_EQ(SuspectPositions(mesh, kept, check), SuspectPositions(mesh, made, check)) << where;
        }
    }
}

} // namespace
} // namespace tarvex_test
