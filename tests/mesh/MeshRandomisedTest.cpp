// Rectangular rooms added on a grid in a seeded random order, with random
// edge splits and reshapes that keep each room inside its own cell; after the
// opposites are calculated for the whole mesh every invariant must hold and
// the mesh must be valid.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "mesh/FaceShapeUpdate.h"
#include "mesh/Mesh.h"
#include "tests/mesh/MeshTestFloor.h"
#include "tests/support/MeshInvariants.h"

using namespace Tarvex::mesh;
using namespace tarvex_test;

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 3;
constexpr double kCell = 3000.0;

// Draws from the engine without the library's distributions, whose results
// differ between standard libraries.
struct Draw {
    std::mt19937 engine;
    explicit Draw(uint32_t seed) : engine(seed) { }
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(engine() % n); }
};

// The rectangle of the cell, each side pulled in by its inset.
std::vector<CRealPoint> CellRectangle(int cell, const double (&inset)[4])
{
    const double left = (cell % kColumns) * kCell + inset[0];
    const double bottom = (cell / kColumns) * kCell + inset[1];
    const double right = (cell % kColumns + 1) * kCell - inset[2];
    const double top = (cell / kColumns + 1) * kCell - inset[3];
    return RectangleCorners(left, bottom, right - left, top - bottom);
}

void SplitARandomEdge(Mesh& mesh, Draw& draw)
{
    if (mesh.m_edges.empty())
        return;
    auto edge = mesh.m_edges[draw.below(static_cast<uint32_t>(mesh.m_edges.size()))];
    const double length = edge->m_GetLength();
    // Whole quarters of a metre, at least 500 from either end.
    const int steps = static_cast<int>(length / 250.0);
    if (steps < 5)
        return;
    const double at = 250.0 * (2 + draw.below(static_cast<uint32_t>(steps - 3)));
    CRealPoint direction = edge->m_GetVector() * (1.0 / length);
    mesh.m_SplitEdgeAtPoint(*edge, edge->m_GetStartPoint() + direction * at);
}

void ReshapeARandomFace(Mesh& mesh, const std::vector<int>& cells, Draw& draw)
{
    const std::size_t index = draw.below(static_cast<uint32_t>(mesh.m_faces.size()));
    auto face = mesh.m_faces[index];
    double inset[4] = {0, 0, 0, 0};
    // Back to the whole cell, or one side pulled in by 500 or 1000.
    if (draw.below(3) != 0)
        inset[draw.below(4)] = 500.0 * (1 + draw.below(2));
    FaceShapeUpdate update(mesh, face, CellRectangle(cells[index], inset));
    update.ApplyNewShape();
    update.m_Complete();
}

} // namespace

TEST(MeshRandomised, RoomsAddedSplitAndReshapedKeepEveryInvariant)
{
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Draw draw(seed);
        MeshTestFloor plan;
        Mesh mesh(plan.floor.get());
        std::vector<int> order(kColumns * kRows);
        for (int i = 0; i < kColumns * kRows; ++i)
            order[i] = i;
        for (int i = kColumns * kRows - 1; i > 0; --i)
            std::swap(order[i], order[draw.below(static_cast<uint32_t>(i + 1))]);
        // The cell of each face, in face order.
        std::vector<int> cells;
        for (int cell : order) {
            const double none[4] = {0, 0, 0, 0};
            auto face = mesh.m_AddFaceForRoom(plan.room(), CellRectangle(cell, none));
            ASSERT_TRUE(face);
            cells.push_back(cell);
            ASSERT_EQ(mesh.m_faces.size(), cells.size());
            for (uint32_t splits = draw.below(3); splits > 0; --splits)
                SplitARandomEdge(mesh, draw);
            if (draw.below(2) == 0)
                ReshapeARandomFace(mesh, cells, draw);
            ASSERT_EQ(mesh.m_faces.size(), cells.size());
        }
        mesh.m_CalculateOpposites(mesh.m_faces.front().get());
        ASSERT_EQ(CheckMeshInvariants(mesh), "");
        // Neighbouring rooms are joined: some walls are shared, and corners
        // are shared vertices.
        const auto shared = std::count_if(mesh.m_edges.begin(), mesh.m_edges.end(),
                                          [](const auto& edge) { return edge->m_GetOpposite() != nullptr; });
        EXPECT_GT(shared, 0);
        EXPECT_LT(mesh.m_vertices.size(), 4 * mesh.m_faces.size());
        mesh.m_CalculateGeometry(Standard());
        mesh.m_CalculateOutlines();
        EXPECT_TRUE(mesh.m_IsValid());
    }
}
