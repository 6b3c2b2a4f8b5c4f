// QuickDraw's look-ups against the walks over the whole floor they stand
// in for: the snap, the nearest coordinates of the hover guides, the corners
// the shape is pulled onto and the edges near a point must give the same
// answers, ties and list order included, over hand-made floors and seeded
// random ones at many pointer positions (on corners, on their coordinates,
// halfway between two, at the tolerances' edges and anywhere).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/RealGeometry.h"
#include "editor/rooms/QuickDraw.h"
#include "editor/rooms/QuickDrawSearch.h"
#include "mesh/Mesh.h"
#include "mesh/Snapping.h"
#include "model/CFloor.h"
#include "tests/editor/rooms/RealMeshCreatorScene.h"

namespace {

using namespace Tarvex;
using namespace Tarvex::editor::quickdraw;

// The walks the look-ups replace, as QuickDraw made them on every move.
const mesh::MeshVertex* WalkNearestVertexOnAxis(const mesh::Mesh& mesh, const CRealPoint& p, int axis)
{
    // Starts empty rather than with a huge distance, so the first vertex is taken whatever its
    // distance, and a mesh with no vertices gives null.
    const mesh::MeshVertex* best = nullptr;
    double bestDistance = 0.0;
    for (const auto& vertex : mesh.m_vertices) {
        if (!vertex)
            continue;
        const double d = axis == 0 ? std::fabs(vertex->m_point.m_x - p.m_x) : std::fabs(vertex->m_point.m_y - p.m_y);
        // Strictly less, so of two vertices equally far on the axis the earlier one in the mesh's
        // list stays. With corners at x 1000 and x 3000 and the pointer at x 2000, both are 1000
        // away and the first listed wins. The look-up must settle ties the same way, because the
        // test compares the pointers.
        if (!best || d < bestDistance) {
            best = vertex.get();
            bestDistance = d;
        }
    }
    return best;
}

// The first vertex in list order inside a square around the point, not the nearest one. The bounds
// are strict on both axes: with n 100, a corner 99.999 off is found and one exactly 100 off is
// not.
const mesh::MeshVertex* WalkFirstVertexNear(const mesh::Mesh& mesh, const CRealPoint& p, double n)
{
    for (const auto& vertex : mesh.m_vertices)
        if (vertex && std::fabs(vertex->m_point.m_x - p.m_x) < n && std::fabs(vertex->m_point.m_y - p.m_y) < n)
            return vertex.get();
    return nullptr;
}

// Keeps the mesh's edge order. Callers return on the first edge that fits, and the test compares
// whole lists, so the order is part of the answer.
std::vector<std::shared_ptr<mesh::MeshEdge>> WalkEdgesNearPoint(const mesh::Mesh& mesh, const CRealPoint& p,
                                                                double distance, double margin)
{
    std::vector<std::shared_ptr<mesh::MeshEdge>> near;
    for (const auto& edge : mesh.m_edges)
        if (edge && edge->m_IsNearPoint(p, distance, margin))
            near.push_back(edge);
    return near;
}

const mesh::MeshFace* WalkFirstFaceHolding(const mesh::Mesh& mesh, const CRealPoint& p)
{
    for (const auto& face : mesh.m_faces)
        if (face && IsPointInRealPolygon(face->m_GetVertexPoints(), p))
            return face.get();
    return nullptr;
}

// A face has the point when it is the first face holding it, or when one of its edges passes near
// it. A point held by an earlier face in the list can therefore still count for this one, but only
// through an edge.
bool WalkIsPointInFace(const mesh::Mesh& mesh, const mesh::MeshFace* face, const CRealPoint& point)
{
    // The null check keeps a point outside every face from matching a null face.
    if (const mesh::MeshFace* holding = WalkFirstFaceHolding(mesh, point); holding != nullptr && holding == face)
        return true;
    for (const auto& edge : WalkEdgesNearPoint(mesh, point, 99.0, 0.5))
        if (edge->m_GetFace().get() == face)
            return true;
    return false;
}

// The face a shape from p to q belongs to. Edges near p are tried first, in mesh order, and their
// face must also have q and the middle, which for (0, 0) and (4000, 0) is (2000, 0).
const mesh::MeshFace* WalkFindFaceForShape(const mesh::Mesh& mesh, const CRealPoint& p, const CRealPoint& q)
{
    const CRealPoint middle = (p + q) * 0.5;
    for (const auto& edge : WalkEdgesNearPoint(mesh, p, 99.0, 0.5)) {
        const auto face = edge->m_GetFace();
        if (face && WalkIsPointInFace(mesh, face.get(), q) && WalkIsPointInFace(mesh, face.get(), middle))
            return face.get();
    }
    // Reached only when no edge near p gave a face. This pass asks for p alone and not for the
    // middle, so swapping p and q can change the answer.
    for (const auto& edge : WalkEdgesNearPoint(mesh, q, 99.0, 0.5)) {
        const auto face = edge->m_GetFace();
        if (face && WalkIsPointInFace(mesh, face.get(), p))
            return face.get();
    }
    return nullptr;
}

// Rooms are added first, then buildMesh is called, and only then mesh(), which dereferences the
// floor's mesh pointer.
struct QuickDrawSearchFloor : tarvex_test::RealMeshCreatorScene {
    const mesh::Mesh& mesh() const { return *floor->m_mesh; }
};

// Rooms on a jittered grid with some cells left empty, so that corners share
// coordinates, outside walls run along both axes and gaps lie between rooms.
void AddRandomRooms(QuickDrawSearchFloor& f, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> size(2000, 4000);
    std::uniform_int_distribution<int32_t> jitter(0, 3);
    std::uniform_int_distribution<int32_t> skip(0, 5);
    int32_t top = 0;
    for (int row = 0; row < 5; ++row) {
        const int32_t height = size(random);
        // Each row starts 0 to 300 units in, in steps of 100, so left walls of different rows
        // sometimes line up and sometimes just miss.
        int32_t left = jitter(random) * 100;
        for (int column = 0; column < 6; ++column) {
            const int32_t width = size(random);
            // About one cell in six stays empty. The position still moves on past it below, which
            // leaves a hole as wide as the room would have been.
            if (skip(random) != 0)
                f.addRectangle(left, top, width, height);
            // Neighbours stand 100 apart, or 1100 in about one case of four: after a room at 200
            // that is 3000 wide, the next starts at 3300 or 4300.
            left += width + 100 + (jitter(random) == 0 ? 1000 : 0);
        }
        top += height + 100;
    }
}

// Pointer positions: each corner, its coordinates with the other axis
// anywhere, halfway between neighbouring corners, at and just inside the
// tolerances from a corner, and random points over the floor.
std::vector<CRealPoint> SearchPositions(const mesh::Mesh& mesh, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<CRealPoint> corners;
    for (const auto& vertex : mesh.m_vertices)
        if (vertex)
            corners.push_back(vertex->m_point);
    std::vector<CRealPoint> positions;
    // Without corners there is no first one to read for the bounds, and size() - 1 below would
    // wrap round to a huge index.
    if (corners.empty())
        return positions;
    double left = corners[0].m_x, right = left, top = corners[0].m_y, bottom = top;
    for (const CRealPoint& c : corners) {
        left = std::min(left, c.m_x);
        right = std::max(right, c.m_x);
        top = std::min(top, c.m_y);
        bottom = std::max(bottom, c.m_y);
    }
    // Reaching 1500 past the outermost corners puts some positions outside the floor as well.
    std::uniform_real_distribution<double> x(left - 1500, right + 1500);
    std::uniform_real_distribution<double> y(top - 1500, bottom + 1500);
    std::uniform_int_distribution<size_t> pick(0, corners.size() - 1);
    // Values at and just under the tolerances 100 and 300 used by the comparison, where a strict
    // bound and an inclusive one give different answers.
    const double offsets[] = {0.0, 99.999, 100.0, 141.42, 299.999, 300.0, 350.0, 700.0};
    for (int i = 0; i < 100; ++i) {
        const CRealPoint c = corners[pick(random)];
        const CRealPoint d = corners[pick(random)];
        const double offset = offsets[static_cast<size_t>(i) % std::size(offsets)];
        positions.push_back(c);
        positions.emplace_back(c.m_x, y(random));
        positions.emplace_back(x(random), c.m_y);
        // Halfway between two corners on both axes, which makes the ties that list order has to
        // settle.
        positions.emplace_back((c.m_x + d.m_x) / 2, (c.m_y + d.m_y) / 2);
        positions.emplace_back((c.m_x + d.m_x) / 2, c.m_y + offset);
        positions.emplace_back(c.m_x + offset, c.m_y - offset);
        positions.emplace_back(c.m_x - offset, y(random));
        positions.emplace_back(x(random), y(random));
    }
    return positions;
}

// Thousandths keep positions at a tolerance's edge apart in a failure message: 99.999 reads
// 99999/1000, not 100000/1000.
std::string Where(const CRealPoint& p, double tolerance, double second)
{
    return "at " + std::to_string(static_cast<long long>(std::llround(p.m_x * 1000))) + "/1000, "
        + std::to_string(static_cast<long long>(std::llround(p.m_y * 1000))) + "/1000, tolerances "
        + std::to_string(std::lround(tolerance)) + " and " + std::to_string(std::lround(second));
}

// Every look-up over the floor gives the walk's answer at every position.
void ExpectSameAsWalks(const mesh::Mesh& mesh, uint32_t seed)
{
    std::vector<std::shared_ptr<mesh::MeshEdge>> edges;
    for (const auto& edge : mesh.m_edges)
        if (edge)
            edges.push_back(edge);
    // A second list: every third outside and inside edge, as the reference
    // floor's corners would be.
    std::vector<std::shared_ptr<mesh::MeshEdge>> corners;
    for (size_t i = 0; i < edges.size(); i += 3)
        corners.push_back(edges[i]);
    // Both are built once and asked at every position; the mesh must not change meanwhile.
    const QuickDrawSearch alone(mesh, {});
    const QuickDrawSearch withCorners(mesh, corners);
    const double tolerances[][2] = {{100, 300}, {100, 100}, {300, 100}, {250, 700}};
    size_t snapped = 0;
    CRealPoint previous;
    size_t inFace = 0;
    size_t shapesInFace = 0;
    for (const CRealPoint& p : SearchPositions(mesh, seed)) {
        for (const auto& [tolerance, second] : tolerances) {
            SCOPED_TRACE(Where(p, tolerance, second));
            for (const QuickDrawSearch* search : {&alone, &withCorners}) {
                // The walk gets the same second list the search was built with. The conditional
                // makes a temporary vector, which the const reference keeps alive through the loop
                // body.
                const auto& other = search == &alone ? std::vector<std::shared_ptr<mesh::MeshEdge>>{} : corners;
                // Each side snaps its own copy of the position, so the copies can be compared
                // afterwards too.
                CRealPoint walked = p;
                CRealPoint looked = p;
                const auto expected = mesh::FindSnapPointsForEdge(edges, other, walked, nullptr, tolerance, second, 0);
                const auto actual = mesh::FindSnapPoints(*search, looked, tolerance, second, 0);
                // Stops here on a different count, since the loop below indexes both lists by the
                // expected size.
                ASSERT_EQ(actual.size(), expected.size());
                for (size_t i = 0; i < expected.size(); ++i) {
                    EXPECT_EQ(actual[i].m_kind, expected[i].m_kind);
                    EXPECT_EQ(actual[i].m_vertex, expected[i].m_vertex);
                    EXPECT_EQ(actual[i].m_edge, expected[i].m_edge);
                    EXPECT_EQ(actual[i].m_point.m_x, expected[i].m_point.m_x);
                    EXPECT_EQ(actual[i].m_point.m_y, expected[i].m_point.m_y);
                }
                EXPECT_EQ(looked.m_x, walked.m_x);
                EXPECT_EQ(looked.m_y, walked.m_y);
                snapped += expected.empty() ? 0 : 1;
            }
            EXPECT_EQ(alone.m_FirstVertexNear(p, tolerance), WalkFirstVertexNear(mesh, p, tolerance));
            // The pair 100 and 300 gives (2100, -300) here, and each other pair gives a different
            // slant.
            const CRealLine segment(p, CRealPoint(second * 7, -tolerance * 3));
            // The reference here is the mesh's own search, whose first result the look-up must
            // return, or null when there is none.
            const auto near = mesh.m_FindVerticesNearSegment(segment, tolerance);
            EXPECT_EQ(alone.m_FirstVertexNearSegment(segment, tolerance), near.empty() ? nullptr : near.front());
            EXPECT_EQ(alone.m_FindEdgesNearPoint(p, tolerance - 1, 0.5), WalkEdgesNearPoint(mesh, p, tolerance - 1, 0.5));
            EXPECT_EQ(alone.m_EdgesNearPoint(p, tolerance, second), mesh::FilterEdgesNearPoint(edges, p, tolerance, second));
        }
        EXPECT_EQ(alone.m_FirstFaceHolding(p), WalkFirstFaceHolding(mesh, p));
        inFace += WalkFirstFaceHolding(mesh, p) != nullptr ? 1 : 0;
        // A shape from the position to the one before it.
        const mesh::MeshFace* shapeFace = WalkFindFaceForShape(mesh, p, previous);
        EXPECT_EQ(FindFaceForShape(alone, p, previous), shapeFace);
        shapesInFace += shapeFace != nullptr ? 1 : 0;
        // Set only after the comparison, or each shape would run from a position to itself.
        previous = p;
        for (int axis = 0; axis < 2; ++axis)
            EXPECT_EQ(alone.m_NearestVertexOnAxis(p, axis), WalkNearestVertexOnAxis(mesh, p, axis)) << "axis " << axis;
    }
    // The positions reach every kind of answer, not only none.
    EXPECT_GT(snapped, 100u);
    // The counters start at zero for each mesh, so every floor has to reach these numbers by
    // itself.
    EXPECT_GT(inFace, 10u);
    EXPECT_GT(shapesInFace, 0u);
}

TEST(QuickDrawSearchTest, TheLookUpsAnswerAsTheWalksOnHandMadeFloors)
{
    struct Row {
        const char* name;
        std::vector<std::array<int32_t, 4>> rooms;
    };
    // Left, top, width and height. Neighbours leave 100 between them: a room 4000 wide from 0 is
    // followed by one at 4100.
    const Row rows[] = {
        {"one room", {{0, 0, 4000, 3000}}},
        {"two rooms side by side", {{0, 0, 4000, 3000}, {4100, 0, 3900, 3000}}},
        {"two rooms with a gap", {{0, 0, 2000, 3000}, {4000, 0, 2000, 3000}}},
        {"an L of three rooms", {{0, 0, 3000, 3000}, {3100, 0, 3000, 3000}, {0, 3100, 3000, 2500}}},
        {"rooms offset by half a room", {{0, 0, 4000, 3000}, {2000, 3100, 4000, 3000}, {-2000, 3100, 3900, 3000}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new floor for each row, so rooms of earlier rows don't pile up in it.
        QuickDrawSearchFloor f;
        for (const auto& [left, top, width, height] : row.rooms)
            f.addRectangle(left, top, width, height);
        f.buildMesh();
        ExpectSameAsWalks(f.mesh(), 7);
    }
}

TEST(QuickDrawSearchTest, TheLookUpsAnswerAsTheWalksOnSeededRandomFloors)
{
    for (const uint32_t seed : {1u, 2u, 20261215u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        QuickDrawSearchFloor f;
        AddRandomRooms(f, seed);
        f.buildMesh();
        // Of 30 cells about 25 are expected to hold rooms; a floor with too few faces would make
        // the comparison say little.
        ASSERT_GT(f.mesh().m_faces.size(), 10u);
        ExpectSameAsWalks(f.mesh(), seed);
    }
}

TEST(QuickDrawSearchTest, AnEmptyFloorFindsNothing)
{
    QuickDrawSearchFloor f;
    f.buildMesh();
    // Even with no rooms a mesh must exist, as mesh() dereferences it on the next line.
    ASSERT_NE(f.floor->m_mesh, nullptr);
    const QuickDrawSearch search(f.mesh(), {});
    CRealPoint p(10, 10);
    EXPECT_TRUE(mesh::FindSnapPoints(search, p, 100, 300, 0).empty());
    EXPECT_EQ(search.m_NearestVertexOnAxis(p, 0), nullptr);
    EXPECT_EQ(search.m_FirstVertexNear(p, 100), nullptr);
}

} // namespace
