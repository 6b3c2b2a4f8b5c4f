// Rooms that take their shape or height from other rooms.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CWallCurve.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/items/RoomShapes.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"

namespace {

struct ShapeScene : tarvex_test::RealMeshPlan {
    tarvex_test::HeadlessEditor editor;

    ShapeScene()
    {
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
    }
    ~ShapeScene() { editor.m_data.reset(); }
    ShapeScene(const ShapeScene&) = delete;
    ShapeScene& operator=(const ShapeScene&) = delete;
};

TEST(RoomShapes, ANewRoomTakesTheCeilingHeightMostOfItsNeighboursHave)
{
    struct Case {
        const char* name;
        std::vector<int32_t> heights; // of the rooms in a row; the middle one asks
        int32_t expected;
    };
    const Case cases[] = {
        {"two of three agree", {2600, 0, 2400, 2400}, 2400},
        {"a tie takes the smallest", {2600, 0, 2400}, 2400},
        {"heights count without sign", {-2600, 0, 2600, 2400}, 2600},
    };
    for (const Case& c : cases) {
        ShapeScene scene;
        std::vector<std::shared_ptr<CRoom>> rooms;
        // The asking room in the middle of a row; a fourth room below it.
        rooms.push_back(scene.rectangle(0, 0, 3000, 2000));
        rooms.push_back(scene.rectangle(3100, 0, 3000, 2000));
        rooms.push_back(scene.rectangle(6200, 0, 3000, 2000));
        if (c.heights.size() > 3)
            rooms.push_back(scene.rectangle(3100, 2100, 3000, 2000));
        for (size_t i = 0; i < rooms.size(); ++i)
            rooms[i]->m_ceilingHeight = c.heights[i];
        scene.build();
        const auto face = scene.mesh().m_FindFaceForRoom(rooms[1].get());
        ASSERT_TRUE(face) << c.name;
        EXPECT_EQ(Tarvex::editor::RoomEditor::m_GetNeighbourCeilingHeight(*face), c.expected) << c.name;
    }
}

TEST(RoomShapes, TheFirstRoomOfAFloorHasItsOwnHeightWithoutNeighbours)
{
    ShapeScene scene;
    auto first = scene.rectangle(0, 0, 3000, 2000);
    auto apart = scene.rectangle(9000, 0, 3000, 2000);
    first->m_ceilingHeight = -2700;
    apart->m_ceilingHeight = 2300;
    scene.build();
    const auto face = scene.mesh().m_FindFaceForRoom(apart.get());
    ASSERT_TRUE(face);
    EXPECT_EQ(Tarvex::editor::RoomEditor::m_GetNeighbourCeilingHeight(*face), 2700);
}

// A whole floor copied onto a new floor: the rooms to copy leave out the
// outside and external rooms, each copy has its source's corners and curves
// and takes the height of the room before it on the new floor.
TEST(RoomShapes, AFloorIsCopiedRoomByRoomOntoANewFloor)
{
    ShapeScene scene;
    auto curved = scene.rectangle(0, 0, 3000, 2000);
    auto plain = scene.rectangle(3100, 0, 3000, 2000);
    auto outside = scene.rectangle(0, 2100, 3000, 2000);
    auto external = scene.rectangle(3100, 2100, 3000, 2000);
    outside->m_outside = 1;
    external->m_isExternal = 1;
    curved->m_ceilingHeight = 2500;
    scene.build();
    curved->m_walls[0]->m_MakeCurved(scene.plan->m_mapping, scene.plan.get());
    ASSERT_TRUE(curved->m_walls[0]->m_curve);
    curved->m_walls[0]->m_curve->m_control1 = CurveControl(0.3, 1.5);

    const auto rooms = Tarvex::editor::GetRoomsToCopy(*scene.floor);
    ASSERT_EQ(rooms, (std::vector<std::shared_ptr<CRoom>>{curved, plain}));
    const auto upper = scene.plan->m_AddFloor(1);
    std::vector<std::shared_ptr<CRoom>> copies;
    for (const auto& room : rooms) {
        copies.push_back(Tarvex::editor::RoomEditor::m_CopyRoomToFloor(scene.editor, *upper, *room));
        ASSERT_TRUE(copies.back());
        if (copies.size() == 1) {
            // The first copy has no room before it; it is given a height.
            EXPECT_EQ(copies.back()->m_ceilingHeight, 0);
            copies.back()->m_ceilingHeight = 2500;
        }
    }
    ASSERT_EQ(upper->m_rooms.size(), 2u);
    for (size_t i = 0; i < copies.size(); ++i) {
        ASSERT_TRUE(copies[i]);
        EXPECT_EQ(copies[i]->m_GetWallCorners(), rooms[i]->m_GetWallCorners()) << i;
        EXPECT_EQ(copies[i]->m_GetFloor(), upper.get()) << i;
    }
    ASSERT_TRUE(copies[0]->m_walls[0]->m_curve);
    EXPECT_EQ(copies[0]->m_walls[0]->m_curve->m_control1, CurveControl(0.3, 1.5));
    EXPECT_FALSE(copies[0]->m_walls[1]->m_curve);
    EXPECT_FALSE(copies[1]->m_walls[0]->m_curve);
    EXPECT_EQ(copies[1]->m_ceilingHeight, -2500);
}

} // namespace
