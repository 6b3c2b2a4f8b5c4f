#include <gtest/gtest.h>

#include "model/RoomCalculator.h"
#include "tests/support/PlanFixture.h"

using namespace tarvex_test;

// A two-floor plan built, queried, recalculated and changed through the
// model's own operations.
TEST(PlanBuild, TwoFloorsWithSharedWallsCurvesFreeWallsAndMeasures)
{
    PlanFixture fixture;
    CQVRData& plan = *fixture.plan;
    auto ground = fixture.floor;
    auto upper = plan.m_AddFloor(1);

    auto kitchen = fixture.addRectangle(0, 0, 4000, 3000);
    auto lounge = fixture.addRectangle(0, 3100, 4000, 5000);
    auto bedroom = fixture.addRectangle(0, 0, 4000, 4000, upper.get());
    kitchen->m_GetMainArea()->m_roomType = 7;
    lounge->m_GetMainArea()->m_roomType = 6;
    lounge->m_GetMainArea()->m_areaType = CNamedArea::s_areaReception;
    bedroom->m_GetMainArea()->m_roomType = 1;

    // A curved wall, a free wall and a second named area.
    lounge->m_walls[1]->m_MakeCurved(plan.m_mapping, &plan);
    auto partition = kitchen->m_CreateExtraWall(&fixture.factory);
    partition->m_start = CMPoint(2000, 0);
    partition->m_farCorner = CMPoint(2000, 1500);
    auto nook = kitchen->m_AddNamedArea(&fixture.factory, 13, "Breakfast nook");

    plan.m_documentOpen = 1;
    plan.m_RecalculatePlan(plan.m_mapping, false);

    // The shared wall carries a section linked to the other room.
    auto kitchenBottom = kitchen->m_walls[2];
    EXPECT_EQ(kitchenBottom->m_GetRoomAcross(2000), lounge);
    EXPECT_EQ(lounge->m_walls[0]->m_GetRoomAcross(2000), kitchen);
    EXPECT_TRUE(kitchen->m_walls[0]->m_IsExteriorAt(100));
    EXPECT_TRUE(lounge->m_walls[1]->m_IsCurved());
    EXPECT_EQ(partition->m_vector, CMPoint(0, 1500));
    EXPECT_EQ(kitchen->m_namedAreas.size(), 2u);
    EXPECT_EQ(nook->m_titleText, "Breakfast nook");
    EXPECT_EQ(kitchen->m_walls[1]->m_sections.size(), 1u);

    // Queries.
    EXPECT_EQ(plan.m_CountBedrooms(), 1);
    EXPECT_EQ(lounge->m_IsHabitable(), 1);
    EXPECT_EQ(kitchen->m_IsHabitable(), 0);
    EXPECT_TRUE(ground->m_CheckRooms(plan.m_mapping));
    EXPECT_TRUE(upper->m_CheckRooms(plan.m_mapping));
    EXPECT_EQ(plan.m_GetReferenceFloor(upper.get()), ground);
    EXPECT_GT(ground->m_GetTotalArea(std::nullopt, plan), int64_t(4000) * 3000 + int64_t(4000) * 5000);
    EXPECT_EQ(fixture.meshes.built, 2);

    // Change: a typed wall length, then recalculate the room.
    auto kitchenTop = kitchen->m_walls[0];
    kitchenTop->m_userSize = 4500;
    kitchenTop->m_SetLength(CMPoint(2000, 4000), 4500, plan.m_GetThicknesses().internal);
    kitchen->m_Recalculate(&plan, plan.m_mapping);
    EXPECT_EQ(kitchenTop->m_GetLength(), 4500);
    EXPECT_EQ(kitchen->m_walls[2]->m_GetLength(), 4500);
    EXPECT_EQ(kitchen->m_bounds, CMRect(0, 0, 4500, 3000));
    EXPECT_EQ(plan.m_wallsChanged, 1);
    // The lounge still shares 4000 of the longer kitchen wall.
    Tarvex::RoomCalculator calculator;
    calculator.m_CalculateFloor(*ground, plan.m_mapping, 0);
    ASSERT_EQ(kitchen->m_walls[2]->m_sections.size(), 2u);
    EXPECT_TRUE(kitchen->m_walls[2]->m_sections[0]->m_IsExterior());
    EXPECT_EQ(kitchen->m_walls[2]->m_sections[0]->m_end, 500);
    EXPECT_EQ(kitchen->m_walls[2]->m_sections[1]->m_otherWall.lock(), lounge->m_walls[0]);

    // Delete the upper floor; the plan keeps working.
    plan.m_RemoveFloor(upper.get());
    EXPECT_EQ(plan.m_floors.size(), 1u);
    EXPECT_EQ(plan.m_CountBedrooms(), 0);
}
