// Heat-loss sections carried over a rebuild by place: when the wall sections
// the previous edges named are gone (made again when a room was added beside
// the wall), the rebuilt edges of the same room that lie along a previous
// edge take the part of its sections they cover.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mesh/MeshCopy.h"
#include "tests/mesh/MeshTestFloor.h"

namespace heat_loss_sections_by_place_test {

using namespace Tarvex::mesh;
using tarvex_test::FindEdge;
using tarvex_test::MeshTestFloor;
using tarvex_test::TestMeshBuilder;
using Sections = std::vector<MeshEdgeHeatLossSection>;

// A room's face, 4000 x 3000 from (0, 0), with corners added along its lower
// edge (from (0, 0) to (4000, 0)) at the given x.
std::unique_ptr<Mesh> RoomWithLowerCorners(CFloor* floor, const std::shared_ptr<CRoom>& room,
                                           const std::vector<double>& xs)
{
    // The corners go round the face in order, so xs has to rise and stay strictly between 0 and
    // 4000. An empty xs leaves the lower side as one edge.
    std::vector<CRealPoint> corners{CRealPoint(0, 0)};
    for (const double x : xs)
        corners.emplace_back(x, 0);
    corners.emplace_back(4000, 0);
    corners.emplace_back(4000, 3000);
    corners.emplace_back(0, 3000);
    TestMeshBuilder builder(floor);
    builder.addFace(corners, room);
    return builder.finish();
}

TEST(HeatLossSectionsByPlace, RebuiltEdgesAlongAPreviousEdgeTakeThePartTheyCover)
{
    // One lower edge, from (from, 0) to (to, 0). The first number of each section is its start,
    // measured from this edge's own start and not from the room's corner.
    struct Piece {
        double from;
        double to;
        Sections sections;
    };
    // Both lists must cover 0 to 4000 without gaps, because only the starts of the later pieces
    // become corners. In the first row the section starting at 1000 still runs at the split at
    // 2500, so the second piece opens with it at 0, and the one at 3000 moves to 3000 - 2500 =
    // 500. In the joined row the second edge's 0 and 500 become 2500 and 3000, and the equal
    // sections at 1000 and 2500 stay separate.
    struct Row {
        const char* name;
        std::vector<Piece> previous;
        // The sections here are the expected result; they are never written to the mesh. In the
        // last row even the piece from 0 to 1000 expects none, though it lies within a previous
        // edge, because the next piece runs past that edge's end at 2000.
        std::vector<Piece> rebuilt;
    } rows[] = {
        {"an edge split in two: the section running through the split goes on from the second piece's start",
         {{0, 4000, {{0, 1, false, 0}, {1000, 4, true, 2400}, {3000, 2, false, 0}}}},
         {{0, 2500, {{0, 1, false, 0}, {1000, 4, true, 2400}}},
          {2500, 4000, {{0, 4, true, 2400}, {500, 2, false, 0}}}}},
        {"a split on a section's start: no section is repeated",
         {{0, 4000, {{0, 1, false, 0}, {1000, 4, true, 2400}}}},
         {{0, 1000, {{0, 1, false, 0}}}, {1000, 4000, {{0, 4, true, 2400}}}}},
        {"two edges joined: the second's sections follow the first's, measured from the joined edge's start",
         {{0, 2500, {{0, 1, false, 0}, {1000, 4, true, 2400}}}, {2500, 4000, {{0, 4, true, 2400}, {500, 2, false, 0}}}},
         {{0, 4000, {{0, 1, false, 0}, {1000, 4, true, 2400}, {2500, 4, true, 2400}, {3000, 2, false, 0}}}}},
        {"an edge without sections gives none to its pieces",
         {{0, 2000, {}}, {2000, 4000, {{0, 3, false, 0}, {500, 1, false, 0}}}},
         {{0, 1000, {}},
          {1000, 2000, {}},
          {2000, 3000, {{0, 3, false, 0}, {500, 1, false, 0}}},
          {3000, 4000, {{0, 1, false, 0}}}}},
        {"pieces that neither fill an edge nor join whole edges (corners moved) take nothing",
         {{0, 2000, {{0, 2, false, 0}}}, {2000, 4000, {{0, 3, false, 0}}}},
         {{0, 1000, {}}, {1000, 3000, {}}, {3000, 4000, {}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MeshTestFloor plan;
        const auto room = plan.room();
        // The first piece is skipped since its start, 0, is already a corner: pieces 0 to 2500 and
        // 2500 to 4000 give just 2500.
        const auto inner = [](const std::vector<Piece>& pieces) {
            std::vector<double> xs;
            for (std::size_t i = 1; i < pieces.size(); ++i)
                xs.push_back(pieces[i].from);
            return xs;
        };
        auto previous = RoomWithLowerCorners(plan.floor.get(), room, inner(row.previous));
        for (const Piece& piece : row.previous) {
            const auto edge = FindEdge(*previous, CRealPoint(piece.from, 0), CRealPoint(piece.to, 0));
            // A missing edge ends the whole test here, so the rows after it do not run.
            ASSERT_TRUE(edge);
            edge->m_heatLossSections = piece.sections;
        }
        // The same room object is used for both meshes, as sections are carried only between edges
        // of one room.
        auto rebuilt = RoomWithLowerCorners(plan.floor.get(), room, inner(row.rebuilt));
        CopyHeatLossSections(*previous, *rebuilt);
        for (const Piece& piece : row.rebuilt) {
            const auto edge = FindEdge(*rebuilt, CRealPoint(piece.from, 0), CRealPoint(piece.to, 0));
            ASSERT_TRUE(edge);
            EXPECT_EQ(edge->m_heatLossSections, piece.sections) << piece.from << " to " << piece.to;
        }
        // The room's other edges lie along none of the previous edges.
        EXPECT_TRUE(FindEdge(*rebuilt, CRealPoint(4000, 0), CRealPoint(4000, 3000))->m_heatLossSections.empty());
    }
}

TEST(HeatLossSectionsByPlace, AnotherRoomsEdgeAlongThePreviousEdgeTakesNothing)
{
    MeshTestFloor plan;
    const auto room = plan.room();
    const auto other = plan.room();
    auto previous = RoomWithLowerCorners(plan.floor.get(), room, {});
    // The source edge must have a section, or the empty result below would prove nothing.
    FindEdge(*previous, CRealPoint(0, 0), CRealPoint(4000, 0))->m_heatLossSections = {{0, 1, false, 0}};
    // The same outline, now the other room's.
    auto rebuilt = RoomWithLowerCorners(plan.floor.get(), other, {});
    CopyHeatLossSections(*previous, *rebuilt);
    EXPECT_TRUE(FindEdge(*rebuilt, CRealPoint(0, 0), CRealPoint(4000, 0))->m_heatLossSections.empty());
}

} // namespace heat_loss_sections_by_place_test
