// A floor's mesh is rebuilt by the plan's recalculation only when the rooms
// it was built from changed: every kind of change that the build reads is
// seen, an unchanged floor keeps its mesh object.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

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
        // As every edit does: the plan is noted as changed, which tells the
        // change record nothing of what changed, so the rooms are compared.
        plan.plan->m_SetPlanChanged();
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

// The real mesh service, counting the meshes it builds from rooms.
struct CountingMeshService : Tarvex::mesh::MeshService {
    int builds = 0;
    std::shared_ptr<Tarvex::mesh::Mesh> m_BuildMeshFromFloor(CFloor& floor, StandardThicknesses thicknesses) override
    {
        ++builds;
        return MeshService::m_BuildMeshFromFloor(floor, thicknesses);
    }
};

struct CountingHolder {
    CountingMeshService counting;
};

struct CountingPlan : CountingHolder, FakePlan {
    CountingPlan() : FakePlan(&counting) { }
};

TEST(FloorMeshSource, OpeningAPlanBuildsEachFloorsMeshOnceAndARecalculationNone)
{
    // Two floors of rooms in rows, an internal wall apart (as the floor mesh
    // benchmark's), written without meshes.
    FakePlan written(false);
    for (int f = 0; f < 2; ++f) {
        auto floor = written.plan->m_AddFloor(static_cast<size_t>(f));
        for (int r = 0; r < 24; ++r) {
            const int32_t x = (r % 8) * 5100;
            const int32_t y = (r / 8) * 5100;
            written.addRoom(*floor, NotchedRoomCorners(x, y));
        }
    }
    const nlohmann::json withoutMeshes = written.plan->m_SaveDataToJson();
    ASSERT_FALSE(withoutMeshes["floors"][0].contains("mesh") && !withoutMeshes["floors"][0]["mesh"].is_null());

    CountingPlan opened;
    opened.plan->m_LoadDataFromJson(withoutMeshes);
    ASSERT_EQ(opened.plan->m_floors.size(), 2u);
    EXPECT_EQ(opened.counting.builds, 2);
    // Recalculations of the unchanged plan keep its meshes.
    for (int recalculation = 0; recalculation < 2; ++recalculation)
        opened.plan->m_RecalculatePlan(opened.plan->m_mapping, false);
    EXPECT_EQ(opened.counting.builds, 2);

    // Written with its meshes, the plan opens without a build.
    const nlohmann::json withMeshes = opened.plan->m_SaveDataToJson();
    CountingPlan reopened;
    reopened.plan->m_LoadDataFromJson(withMeshes);
    EXPECT_EQ(reopened.counting.builds, 0);
    const std::string read = reopened.plan->m_SaveDataToJson().dump();
    reopened.plan->m_RecalculatePlan(reopened.plan->m_mapping, false);
    EXPECT_EQ(reopened.counting.builds, 0);
    EXPECT_EQ(reopened.plan->m_SaveDataToJson().dump(), read);

    // A room moved on one floor (and marked so): only that floor's mesh is
    // built again.
    reopened.plan->m_floors[1]->m_rooms[3]->m_walls[0]->m_start.m_y -= 20;
    reopened.plan->m_changes.m_MarkRoom(*reopened.plan->m_floors[1]->m_rooms[3], Tarvex::ChangeKind::Stored);
    reopened.plan->m_RecalculatePlan(reopened.plan->m_mapping, false);
    EXPECT_EQ(reopened.counting.builds, 1);
}

} // namespace
} // namespace tarvex_test

namespace tarvex_test {
namespace FloorMeshSourceRecord {

// Recalculations that the change record shows as changing nothing keep the
// floors' notes without describing the rooms; the notes kept are those a
// description gives (in any view mapping), so an edit the record cannot
// tell about later still finds the rooms unchanged and keeps the meshes.
TEST(FloorMeshSource, NotesKeptByTheRecordAreTheOnesADescriptionGives)
{
    FakePlan written(false);
    auto floor = written.plan->m_AddFloor(0);
    for (int r = 0; r < 16; ++r)
        written.addRoom(*floor, NotchedRoomCorners((r % 8) * 5100, (r / 8) * 5100));
    CountingPlan opened;
    opened.plan->m_LoadDataFromJson(written.plan->m_SaveDataToJson());
    ASSERT_EQ(opened.counting.builds, 1);
    CQVRData& plan = *opened.plan;

    CQVRMapping zoomed;
    zoomed.m_SetScales(0.37, 2.5);
    zoomed.m_planCentre = CMPoint(12345, -678);
    zoomed.m_deviceOrigin = CMPoint(400, 300);
    for (const CQVRMapping& mapping : {CQVRMapping(), zoomed, plan.m_mapping}) {
        plan.m_RecalculatePlan(mapping, false);
        for (const auto& each : plan.m_floors) {
            const std::string kept = each->m_meshSource.stored;
            ASSERT_FALSE(kept.empty());
            ASSERT_TRUE(each->m_RecordShowsRoomsUnchanged());
            // Described afresh: the same digest.
            plan.m_changes.m_MarkFloor(*each, Tarvex::ChangeKind::Stored);
            each->m_NoteMeshMatchesRooms();
            EXPECT_EQ(each->m_meshSource.stored, kept);
        }
    }
    // Two recalculations the record cannot vouch for (the plan noted as
    // changed, as an edit of its address does) find the rooms unchanged: the
    // note holds the section objects each recalculation made.
    for (int i = 0; i < 2; ++i) {
        plan.m_RecalculatePlan(plan.m_mapping, false);
        plan.m_SetPlanChanged();
        plan.m_RecalculatePlan(plan.m_mapping, false);
    }
    EXPECT_EQ(opened.counting.builds, 1);
}

} // namespace FloorMeshSourceRecord
} // namespace tarvex_test
