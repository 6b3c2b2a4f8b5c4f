// The validity check looks again only at the faces that differ from the
// record its last passing check left (MeshSoundRecord): its answer is always
// the check of every face's, through seeded series of edits made behind the
// record's back, and for each kind of change that could hide from a record
// that left out a ring's points or links.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "mesh/Mesh.h"
#include "mesh/MeshCopy.h"
#include "mesh/MeshSoundRecord.h"
#include "tests/support/MeshBuilder.h"

using namespace Tarvex::mesh;
using tarvex_test::RectangleCorners;
using tarvex_test::TestMeshBuilder;

namespace {

constexpr double kWidth = 4000.0;
constexpr double kDepth = 3000.0;

// Rooms of 4000 x 3000 at the places of a grid of `columns` to a row, each
// place taken unless the random choice leaves it empty; every third room has
// its bottom wall split in the middle, so that the room below it has an edge
// along two of its edges.
std::unique_ptr<Mesh> GridMesh(std::mt19937& random, int columns, int rows)
{
    TestMeshBuilder builder;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            if (random() % 6 == 0)
                continue;
            auto corners = RectangleCorners(column * kWidth, row * kDepth, kWidth, kDepth);
            if ((row + column) % 3 == 0)
                corners.insert(corners.begin() + 1, CRealPoint(column * kWidth + kWidth / 2, row * kDepth));
            builder.addFace(corners);
        }
    builder.addFace(RectangleCorners(columns * kWidth + 8000, 0, kWidth, kDepth));
    return builder.finish();
}

// A face through new vertices at the corners, added at the end of the lists.
std::shared_ptr<MeshFace> AddLooseFace(Mesh& mesh, const std::vector<CRealPoint>& corners)
{
    auto face = std::make_shared<MeshFace>();
    std::vector<std::shared_ptr<MeshEdge>> ring;
    for (const CRealPoint& corner : corners) {
        auto vertex = mesh.m_AddVertex(corner);
        auto edge = std::make_shared<MeshEdge>(&mesh);
        edge->m_start = vertex.get();
        edge->m_face = face;
        vertex->m_edge = edge;
        ring.push_back(edge);
        mesh.m_edges.push_back(edge);
    }
    for (std::size_t i = 0; i < ring.size(); ++i)
        ring[i]->m_next = ring[(i + 1) % ring.size()];
    face->m_edge = ring.front();
    mesh.m_faces.push_back(face);
    return face;
}

bool AnsweredThroughRecord(const Mesh& mesh)
{
    return mesh.m_soundRecord && mesh.m_soundRecord->m_GetLastLook().answered;
}

} // namespace

// Seeded series of edits made straight on the lists and links, none of them
// told to the record: vertices moved (onto neighbours too) and moved back,
// faces taken out, added (overlapping too), their first edges moved on,
// faces swapped in the list, edges split, rings relinked and mended, the
// mesh copied with the record handed on. After each edit the check answers
// as the check of every face.
TEST(MeshSoundRecord, ThroughSeededEditsTheCheckAnswersAsTheCheckOfEveryFace)
{
    int compared = 0;
    int invalid = 0;
    int answered = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::unique_ptr<Mesh> mesh = GridMesh(random, 8, 5);
        ASSERT_TRUE(mesh->m_IsValidByWholeCheck());
        ASSERT_TRUE(mesh->m_IsValid());
        ASSERT_TRUE(mesh->m_soundRecord);
        const auto pick = [&random](std::size_t count) { return static_cast<std::size_t>(random() % count); };
        std::function<void()> pending;
        for (int step = 0; step < 60; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            Mesh& m = *mesh;
            if (pending) {
                pending();
                pending = nullptr;
            }
            std::function<void()> undo;
            switch (random() % 9) {
            case 0:
            case 1: {
                // A vertex moved a unit, a little, a wall's width or into the
                // room beside.
                static const double offsets[] = {1.0, -1.0, 30.0, -45.0, 600.0, -1500.0, 2500.0};
                MeshVertex* vertex = m.m_vertices[pick(m.m_vertices.size())].get();
                const CRealPoint was = vertex->m_point;
                const double by = offsets[pick(std::size(offsets))];
                vertex->m_point = random() % 2 ? CRealPoint(was.m_x + by, was.m_y) : CRealPoint(was.m_x, was.m_y + by);
                undo = [vertex, was] { vertex->m_point = was; };
                break;
            }
            case 2:
                if (m.m_faces.size() > 3)
                    m.m_TakeOutFace(m.m_faces[pick(m.m_faces.size())].get());
                break;
            case 3: {
                // A room in a free place beside the grid, or over others.
                const double x = static_cast<double>(pick(12)) * kWidth - 2000.0 * static_cast<double>(pick(2));
                const double y = static_cast<double>(pick(7)) * kDepth;
                const std::size_t sizes[] = {m.m_vertices.size(), m.m_edges.size(), m.m_faces.size()};
                AddLooseFace(m, RectangleCorners(x, y, kWidth, kDepth));
                undo = [&m, sizes] {
                    m.m_vertices.resize(sizes[0]);
                    m.m_edges.resize(sizes[1]);
                    m.m_faces.resize(sizes[2]);
                };
                break;
            }
            case 4: {
                auto& face = m.m_faces[pick(m.m_faces.size())];
                if (auto first = face->m_edge.lock(); first && first->m_GetNext())
                    face->m_edge = first->m_GetNext();
                break;
            }
            case 5:
                std::swap(m.m_faces[pick(m.m_faces.size())], m.m_faces[pick(m.m_faces.size())]);
                break;
            case 6: {
                auto edge = m.m_edges[pick(m.m_edges.size())];
                if (edge->m_GetNext() && edge->m_GetLength() > 200.0)
                    m.m_SplitEdgeAtPoint(*edge, edge->m_GetMidPoint());
                break;
            }
            case 7: {
                // A ring relinked past its next edge (or onto itself), mended
                // after the check.
                auto edge = m.m_edges[pick(m.m_edges.size())];
                auto next = edge->m_GetNext();
                if (!next)
                    break;
                if (random() % 3 == 0)
                    edge->m_next = edge;
                else if (auto after = next->m_GetNext())
                    edge->m_next = after;
                undo = [edge, next] { edge->m_next = next; };
                break;
            }
            case 8: {
                // The mesh copied, as a rebuild makes it anew, with the record.
                MeshCopy copy = CopyMesh(m);
                if (!copy.m_mesh)
                    break;
                m.m_PassSoundRecordTo(*copy.m_mesh);
                mesh = std::move(copy.m_mesh);
                break;
            }
            }
            const bool local = mesh->m_IsValid();
            const bool whole = mesh->m_IsValidByWholeCheck();
            EXPECT_EQ(local, whole);
            ++compared;
            answered += AnsweredThroughRecord(*mesh) ? 1 : 0;
            // An edit that made the mesh unsound is taken back, and checked
            // so, or else taken back unchecked with the next edit.
            if (!whole) {
                ++invalid;
                if (undo && random() % 4 != 0) {
                    undo();
                    EXPECT_EQ(mesh->m_IsValid(), mesh->m_IsValidByWholeCheck());
                } else {
                    pending = undo;
                }
            }
        }
    }
    // Both answers came up often, and most sound meshes were found so
    // through the record.
    EXPECT_GT(invalid, 300);
    EXPECT_GT(answered, 900);
    EXPECT_EQ(compared, 40 * 60);
}

// A sound grid with its record; each change below is made without a word to
// the record: the check finds what the check of every face finds.
TEST(MeshSoundRecord, ChangesBehindTheRecordsBackAreFoundAsTheCheckOfEveryFaceFindsThem)
{
    struct Case {
        const char* change;
        std::function<void(Mesh&)> make;
        bool valid;
    };
    const auto faceAt = [](Mesh& m, double x, double y) {
        for (const auto& face : m.m_faces) {
            const auto points = face->m_GetVertexPoints();
            if (!points.empty() && points.front().m_x == x && points.front().m_y == y)
                return face;
        }
        return std::shared_ptr<MeshFace>();
    };
    const auto vertexAt = [](Mesh& m, double x, double y) {
        for (const auto& vertex : m.m_vertices)
            if (vertex->m_point.m_x == x && vertex->m_point.m_y == y)
                return vertex.get();
        return static_cast<MeshVertex*>(nullptr);
    };
    const Case cases[] = {
        {"a corner moved into the room beside",
         [&](Mesh& m) { vertexAt(m, 12000, 0)->m_point = CRealPoint(10000, 4500); }, false},
        {"a corner moved along the wall it shares", [&](Mesh& m) { vertexAt(m, 4000, 3000)->m_point = CRealPoint(4000, 3200); },
         true},
        {"a ring broken after its first edge",
         [&](Mesh& m) { faceAt(m, 4000, 3000)->m_edge.lock()->m_next.reset(); }, false},
        {"an edge relinked onto itself", [&](Mesh& m) {
             const auto first = faceAt(m, 4000, 3000)->m_edge.lock();
             first->m_next = first;
         }, false},
        {"the last edge of a ring relinked onto itself",
         [&](Mesh& m) {
             const auto last = faceAt(m, 4000, 3000)->m_edge.lock()->m_GetNext()->m_GetNext()->m_GetNext();
             last->m_next = last;
         },
         false},
        {"a ring relinked so that it no longer comes back to its first edge",
         [&](Mesh& m) {
             const auto first = faceAt(m, 4000, 3000)->m_edge.lock();
             first->m_GetNext()->m_GetNext()->m_GetNext()->m_next = first->m_GetNext();
         },
         true},
        {"an edge's start relinked to a vertex of the room beside",
         [&](Mesh& m) { faceAt(m, 4000, 3000)->m_edge.lock()->m_start = vertexAt(m, 12000, 9000); }, false},
        {"a face added over two rooms",
         [&](Mesh& m) { AddLooseFace(m, RectangleCorners(2000, 1000, kWidth, kDepth)); }, false},
        {"a face added beside the floor",
         [&](Mesh& m) { AddLooseFace(m, RectangleCorners(0, -kDepth, kWidth, kDepth)); }, true},
        {"a face taken out", [&](Mesh& m) { m.m_TakeOutFace(faceAt(m, 4000, 3000).get()); }, true},
        {"two faces swapped in the list", [&](Mesh& m) { std::swap(m.m_faces[1], m.m_faces[4]); }, true},
        {"the first vertex moved by a fraction", [&](Mesh& m) {
             const CRealPoint was = m.m_vertices.front()->m_point;
             m.m_vertices.front()->m_point = CRealPoint(was.m_x + 0.0004, was.m_y);
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TestMeshBuilder builder;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                builder.addFace(RectangleCorners(column * kWidth, row * kDepth, kWidth, kDepth));
        auto mesh = builder.finish();
        ASSERT_TRUE(mesh->m_IsValid());
        ASSERT_TRUE(mesh->m_soundRecord);
        c.make(*mesh);
        EXPECT_EQ(mesh->m_IsValidByWholeCheck(), c.valid);
        EXPECT_EQ(mesh->m_IsValid(), c.valid);
    }
}

// After a change to one face of a large floor, the check tests that face
// and its neighbours only.
TEST(MeshSoundRecord, AChangedFaceIsTestedWithItsNeighboursOnly)
{
    TestMeshBuilder builder;
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 20; ++column)
            builder.addFace(RectangleCorners(column * kWidth, row * kDepth, kWidth, kDepth));
    auto mesh = builder.finish();
    ASSERT_TRUE(mesh->m_IsValid());
    // A corner in the middle of the floor moved along a wall: the four rooms
    // at it change.
    for (const auto& vertex : mesh->m_vertices)
        if (vertex->m_point.m_x == 10 * kWidth && vertex->m_point.m_y == 10 * kDepth)
            vertex->m_point = CRealPoint(10 * kWidth + 100, 10 * kDepth);
    ASSERT_TRUE(mesh->m_IsValid());
    const MeshSoundRecord::LastLook& look = mesh->m_soundRecord->m_GetLastLook();
    EXPECT_TRUE(look.answered);
    EXPECT_EQ(look.changedFaces, 4u);
    EXPECT_EQ(look.goneFaces, 4u);
    EXPECT_LE(look.subjects, 9u);
    // Nothing changed since: nothing is tested.
    ASSERT_TRUE(mesh->m_IsValid());
    EXPECT_TRUE(mesh->m_soundRecord->m_GetLastLook().answered);
    EXPECT_EQ(mesh->m_soundRecord->m_GetLastLook().subjects, 0u);
}
