// "Create room" searches the faces' opposites again only where something
// changed: faces whose last search changed nothing and that no change has
// come near since are left out, also across edits (the edge index kept aside
// on the mesh remembers them; its refresh finds what changed behind its
// back), and so does the merge of straight joints (only vertices near a
// change since the last merge are looked at). On generated floors, each create gives exactly the mesh that the
// whole passes over every face give: every vertex's point, every edge's
// start, next, opposite and face, every face's ring, in list order.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/rooms/RoomCreatorFinish.h"
#include "mesh/Mesh.h"
#include "mesh/MeshGeometry.h"
#include "mesh/MeshSearchIndex.h"
#include "model/CFloor.h"
#include "model/CRoom.h"
#include "tests/editor/rooms/RealMeshCreatorScene.h"

namespace CreateRoomLocalPassesTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::roomcreator;
using Scene = tarvex_test::RealMeshCreatorScene;
using Tarvex::mesh::MeshSearchIndex;

// The mesh's lists with every link as a place in a list (-1 for none).
struct MeshShape {
    std::vector<std::pair<double, double>> points;
    std::vector<std::vector<long>> edges;
    std::vector<std::vector<long>> rings;
    bool operator==(const MeshShape&) const = default;
};

MeshShape ShapeOf(const Tarvex::mesh::Mesh& mesh)
{
    std::unordered_map<const void*, long> vertices, edges, faces;
    for (std::size_t i = 0; i < mesh.m_vertices.size(); ++i)
        vertices[mesh.m_vertices[i].get()] = static_cast<long>(i);
    for (std::size_t i = 0; i < mesh.m_edges.size(); ++i)
        edges[mesh.m_edges[i].get()] = static_cast<long>(i);
    for (std::size_t i = 0; i < mesh.m_faces.size(); ++i)
        faces[mesh.m_faces[i].get()] = static_cast<long>(i);
    const auto at = [](const auto& places, const void* item) {
        const auto found = places.find(item);
        return found == places.end() ? -1L : found->second;
    };
    MeshShape shape;
    for (const auto& vertex : mesh.m_vertices)
        shape.points.emplace_back(vertex->m_point.m_x, vertex->m_point.m_y);
    for (const auto& edge : mesh.m_edges)
        shape.edges.push_back({at(vertices, edge->m_start), at(edges, edge->m_GetNext().get()),
                               at(edges, edge->m_GetOpposite().get()), at(faces, edge->m_GetFace().get())});
    for (const auto& face : mesh.m_faces) {
        std::vector<long> ring;
        for (const auto& edge : face->m_GetEdges())
            ring.push_back(at(edges, edge.get()));
        shape.rings.push_back(ring);
    }
    return shape;
}

// A floor of rooms of 4000 x 3000 on a grid of cells 4100 x 3100 apart
// (some cells left empty) and a second block of rooms apart from the first;
// the cells taken are noted.
void BuildFloor(Scene& s, unsigned seed, std::set<std::pair<int, int>>& taken)
{
    constexpr int kColumns = 5;
    constexpr int kRows = 4;
    std::mt19937 random(seed);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns + 7; ++column) {
            const bool inFirst = column < kColumns;
            const bool inSecond = column >= kColumns + 2 && column < kColumns + 4 && row < 2;
            if ((inFirst || inSecond) && random() % 5 < 3) {
                taken.emplace(column, row);
                s.addRectangle(column * 4100, row * 3100, 4000, 3000);
            }
        }
    if (taken.empty()) {
        taken.emplace(0, 0);
        s.addRectangle(0, 0, 4000, 3000);
    }
    s.buildMesh();
    Undo::m_SaveUndo(s.editor.m_undo, s.editor, "Initial load");
}

// One step of the run, drawn once and done on both scenes alike: a room
// created in a free cell inside either block or beside it (the whole cell
// or its left half, its full depth or 1000, on the cell or a little off it,
// so that it takes its neighbours' vertices near it), or, between creates,
// the mesh changed behind the kept index's back: the links between an edge
// and its opposite dropped, an outside edge split in the middle (a straight
// joint that the next merge takes out again), or the mesh built again from
// the rooms (as an open leaves it).
struct Step {
    enum class Kind { create, dropLink, splitOutside, rebuild } kind = Kind::create;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::size_t edge = 0;
};

std::vector<Step> DrawSteps(unsigned seed, std::set<std::pair<int, int>> taken)
{
    std::mt19937 random(seed * 7919U + 1U);
    std::vector<Step> steps;
    for (int n = 0; n < 16; ++n) {
        Step step;
        const unsigned kind = random() % 8;
        if (kind == 0 || kind == 2) {
            step.kind = kind == 0 ? Step::Kind::dropLink : Step::Kind::splitOutside;
            step.edge = random();
            steps.push_back(step);
            continue;
        }
        if (kind == 1) {
            step.kind = Step::Kind::rebuild;
            steps.push_back(step);
            continue;
        }
        const bool second = random() % 4 == 0;
        const int column = second ? 6 + static_cast<int>(random() % 4) : static_cast<int>(random() % 6);
        const int row = static_cast<int>(random() % 5);
        if (!taken.emplace(column, row).second)
            continue;
        const auto off = [&random] {
            static const int32_t offsets[] = {0, 0, 0, 0, -40, -20, 20, 40};
            return offsets[random() % 8];
        };
        step.x0 = column * 4100 - 50 + off();
        step.y0 = row * 3100 - 50 + off();
        step.x1 = column * 4100 - 50 + (random() % 2 == 0 ? 4100 : 2100) + off();
        step.y1 = row * 3100 - 50 + (random() % 2 == 0 ? 3100 : 1100) + off();
        steps.push_back(step);
    }
    return steps;
}

// Does the step; true for a create that left a mesh.
bool Take(Scene& s, const Step& step)
{
    Tarvex::mesh::Mesh* mesh = s.floor->m_mesh.get();
    switch (step.kind) {
    case Step::Kind::dropLink:
        if (mesh && !mesh->m_edges.empty()) {
            // The first edge with an opposite from the drawn place on.
            for (std::size_t i = 0; i < mesh->m_edges.size(); ++i) {
                const auto& edge = mesh->m_edges[(step.edge + i) % mesh->m_edges.size()];
                if (const auto opposite = edge->m_GetOpposite()) {
                    opposite->m_opposite.reset();
                    edge->m_opposite.reset();
                    break;
                }
            }
        }
        return false;
    case Step::Kind::splitOutside:
        if (mesh && !mesh->m_edges.empty()) {
            // The first edge without an opposite from the drawn place on.
            for (std::size_t i = 0; i < mesh->m_edges.size(); ++i) {
                const auto edge = mesh->m_edges[(step.edge + i) % mesh->m_edges.size()];
                const auto face = edge->m_GetFace();
                if (face && !edge->m_GetOpposite() && edge->m_GetLength() > 400.0) {
                    Tarvex::mesh::SplitOutsideEdgeAtDistance(*face, *edge, edge->m_GetLength() * 0.5,
                                                            s.plan->m_GetThicknesses());
                    break;
                }
            }
        }
        return false;
    case Step::Kind::rebuild:
        s.floor->m_RebuildMesh();
        return false;
    case Step::Kind::create:
        break;
    }
    const auto held = s.layOut({{step.x0, step.y0}, {step.x1, step.y0}, {step.x1, step.y1}, {step.x0, step.y1}});
    RoomCreatorFinish::CreateRoom(s.editor, *held);
    RoomCreator::m_CloseRoomCreator(held, s.editor);
    s.editor.m_RunScheduledPasses();
    return s.floor->m_mesh != nullptr;
}

struct PassesNearChanges {
    explicit PassesNearChanges(bool on) { MeshSearchIndex::SetPassesNearChanges(on); }
    ~PassesNearChanges() { MeshSearchIndex::SetPassesNearChanges(true); }
};

TEST(CreateRoomLocalPasses, EachCreateGivesTheMeshOfTheWholeOppositeAndJointPasses)
{
    int compared = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::set<std::pair<int, int>> taken;
        Scene whole;
        Scene local;
        BuildFloor(whole, seed, taken);
        taken.clear();
        BuildFloor(local, seed, taken);
        ASSERT_EQ(ShapeOf(*whole.floor->m_mesh), ShapeOf(*local.floor->m_mesh));
        const std::vector<Step> steps = DrawSteps(seed, taken);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            bool made = false;
            {
                const PassesNearChanges off(false);
                made = Take(whole, steps[i]);
            }
            EXPECT_EQ(Take(local, steps[i]), made);
            ASSERT_EQ(whole.floor->m_mesh == nullptr, local.floor->m_mesh == nullptr);
            if (!made || !whole.floor->m_mesh)
                continue;
            ++compared;
            ASSERT_EQ(ShapeOf(*whole.floor->m_mesh), ShapeOf(*local.floor->m_mesh));
        }
    }
    EXPECT_GT(compared, 150);
}

} // namespace CreateRoomLocalPassesTest
