// A floor's mesh is rebuilt by the plan's recalculation only when the rooms
// it was built from changed: every kind of change that the build reads is
// seen, an unchanged floor keeps its mesh object.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "model/CNormalWall.h"
#include "model/CWallSection.h"
#include "tests/mesh/RealMeshPlan.h"

namespace tarvex_test {
namespace {

TEST(FloorMeshSource, AChangeTheBuildReadsRebuildsTheMesh)
{
    struct Case {
        std::string name;
        std::function<void(RealMeshPlan&)> change;
        bool rebuilt;
    };
    const Case cases[] = {
        {"nothing", [](RealMeshPlan&) {}, false},
        {"a corner moved", [](RealMeshPlan& p) { p.floor->m_rooms[1]->m_walls[2]->m_start.m_y += 1; }, true},
        {"a custom thickness",
         [](RealMeshPlan& p) { p.floor->m_rooms[0]->m_walls[1]->m_sections.front()->m_customThickness = 180; }, true},
        {"a room left out of heat loss", [](RealMeshPlan& p) { p.floor->m_rooms[1]->m_outside = 1; }, true},
        {"a room's square-area group", [](RealMeshPlan& p) { p.floor->m_rooms[1]->m_squareAreaGroup = 2; }, true},
        {"the standard thickness", [](RealMeshPlan& p) { p.plan->m_settings.thicknesses.internal += 10; }, true},
        // The mesh links to the objects: an equal copy of a wall is a change.
        {"a wall replaced by its copy",
         [](RealMeshPlan& p) {
             auto& wall = p.floor->m_rooms[0]->m_walls[2];
             auto copy = std::make_shared<CNormalWall>(p.floor->m_rooms[0]);
             copy->m_id = wall->m_id;
             copy->m_start = wall->m_start;
             copy->m_vector = wall->m_vector;
             copy->m_userSize = wall->m_userSize;
             copy->m_wallSizeType = wall->m_wallSizeType;
             copy->m_deducedSize = wall->m_deducedSize;
             copy->m_movedTooFar = wall->m_movedTooFar;
             copy->m_sections = wall->m_sections;
             wall = copy;
         },
         true},
        {"a room removed", [](RealMeshPlan& p) { p.floor->m_rooms.pop_back(); }, true},
        {"another mesh put in", [](RealMeshPlan& p) { p.floor->m_mesh = p.service.m_CreateEmptyMesh(); }, true},
    };
    for (const Case& c : cases) {
        RealMeshPlan plan;
        plan.rectangle(0, 0, 3000, 2000);
        plan.rectangle(3100, 0, 2000, 2000);
        plan.build();
        EXPECT_TRUE(plan.floor->m_MeshMatchesRooms()) << c.name;
        c.change(plan);
        const auto mesh = plan.floor->m_mesh;
        EXPECT_EQ(plan.floor->m_RebuildMeshIfRoomsChanged(), c.rebuilt) << c.name;
        EXPECT_EQ(plan.floor->m_mesh != mesh, c.rebuilt) << c.name;
        // Once rebuilt the mesh matches the rooms as they are now.
        EXPECT_FALSE(plan.floor->m_RebuildMeshIfRoomsChanged()) << c.name;
    }
}

TEST(FloorMeshSource, AFloorNeverNotedIsRebuilt)
{
    RealMeshPlan plan;
    plan.rectangle(0, 0, 3000, 2000);
    plan.floor->m_mesh = plan.service.m_CreateEmptyMesh();
    EXPECT_FALSE(plan.floor->m_MeshMatchesRooms());
    EXPECT_TRUE(plan.floor->m_RebuildMeshIfRoomsChanged());
}

} // namespace
} // namespace tarvex_test
