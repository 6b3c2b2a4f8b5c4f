// The mesh service's default operations hold no mesh: a plan that uses the
// base class as it is behaves as a plan without mesh geometry.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "model/FloorMeshService.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/PlanJsonFixtures.h"

using nlohmann::json;
using tarvex_test::FakePlan;
using tarvex_test::LoadError;

// Follows a floor through creation, rebuild, save and load; at no step may a mesh appear, while
// the room itself must survive the round trip.
TEST(FloorMeshServiceDefaults, FloorsHoldNoMeshAndPlansWriteNone)
{
    Tarvex::FloorMeshService none;
    FakePlan source(&none);
    auto floor = source.plan->m_AddFloor(0);
    source.addRectangle(*floor, 0, 0, 4000, 3000);
    EXPECT_EQ(floor->m_mesh, nullptr);
    // An explicit rebuild asks the service again and must still leave both mesh pointers null.
    floor->m_RebuildMesh();
    EXPECT_EQ(floor->m_mesh, nullptr);
    EXPECT_EQ(floor->m_heatLossMesh, nullptr);

    const json written = source.plan->m_SaveDataToJson();
    ASSERT_EQ(written.at("floors").size(), 1u);
    EXPECT_FALSE(written["floors"][0].contains("mesh"));

    FakePlan target(&none);
    EXPECT_EQ(LoadError(*target.plan, written), "(loaded)");
    ASSERT_EQ(target.plan->m_floors.size(), 1u);
    EXPECT_EQ(target.plan->m_floors.front()->m_mesh, nullptr);
    EXPECT_EQ(target.plan->m_floors.front()->m_rooms.size(), 1u);
}

TEST(FloorMeshServiceDefaults, StoredMeshIsRefusedAsWithoutMeshGeometry)
{
    // This plan uses the fixture's default service, which does build meshes, so the saved floor
    // carries a "mesh" entry.
    FakePlan source;
    source.addRectangle(*source.plan->m_AddFloor(0), 0, 0, 4000, 3000);
    source.plan->m_floors.front()->m_RebuildMesh();
    const json written = source.plan->m_SaveDataToJson();
    ASSERT_TRUE(written["floors"][0].contains("mesh"));

    Tarvex::FloorMeshService none;
    FakePlan withDefaults(&none);
    FakePlan withoutService(false);
    const std::string error = LoadError(*withoutService.plan, written);
    // LoadError gives "(loaded)" on success. The two refusals are compared with each other rather
    // than with a fixed text, so the wording may change as long as both plans report the same.
    EXPECT_NE(error, "(loaded)");
    EXPECT_EQ(LoadError(*withDefaults.plan, written), error);
}
