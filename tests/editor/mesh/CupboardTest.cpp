// A cupboard room built behind a door: its square against the far side of
// the door's wall, the fitting to the walls around it, and the floor mesh.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/items/Cupboards.h"
#include "editor/items/ItemEditors.h"
#include "editor/mesh/MeshEditor.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CWallSection.h"
#include "model/RoomCalculator.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/MeshInvariants.h"

namespace {

struct CupboardScene : tarvex_test::RealMeshPlan {
    tarvex_test::HeadlessEditor editor;

    CupboardScene()
    {
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
        Tarvex::editor::InstallMeshEditor(editor);
        Tarvex::editor::InstallItemEditors(editor);
    }
    ~CupboardScene() { editor.m_data.reset(); }
    CupboardScene(const CupboardScene&) = delete;
    CupboardScene& operator=(const CupboardScene&) = delete;

    std::shared_ptr<CRoom> cupboard(const std::shared_ptr<CNormalWall>& wall, int32_t position)
    {
        return Tarvex::editor::RoomEditor::m_CreateCupboardRoom(editor, wall, position);
    }
    void expectSound(const std::string& label)
    {
        EXPECT_EQ(tarvex_test::CheckMeshInvariants(mesh()), "") << label;
        EXPECT_TRUE(mesh().m_IsValid()) << label;
        for (const auto& each : floor->m_rooms)
            EXPECT_TRUE(mesh().m_FindFaceForRoom(each.get())) << label;
    }
};

// Without fitting (an "outside" host room, or a diagonal host wall) the
// cupboard is the square on the wall's inner line carried through the wall:
// a wall along an axis shorter than 500 gives a 500 square.
TEST(Cupboard, UnfittedCupboardsAreTheSquareOnTheWallsInnerLine)
{
    struct Case {
        const char* name;
        std::vector<CMPoint> host;
        bool outside;
        std::vector<CMPoint> expected;
    };
    const Case cases[] = {
        {"short axis wall", {{0, 0}, {400, 0}, {400, 2000}, {0, 2000}}, true,
         {{400, -100}, {-100, -100}, {-100, -600}, {400, -600}}},
        {"long axis wall", {{0, 0}, {1200, 0}, {1200, 2000}, {0, 2000}}, true,
         {{1200, -100}, {0, -100}, {0, -1300}, {1200, -1300}}},
    };
    for (const Case& c : cases) {
        CupboardScene scene;
        auto host = scene.addRoom(*scene.floor, c.host);
        host->m_outside = c.outside ? 1 : 0;
        host->m_ceilingHeight = 2400;
        scene.build();
        const auto room = scene.cupboard(host->m_walls[0], host->m_walls[0]->m_GetLength() / 2);
        ASSERT_TRUE(room) << c.name;
        EXPECT_EQ(room->m_GetWallCorners(), c.expected) << c.name;
        EXPECT_EQ(room->m_outside, host->m_outside) << c.name;
        EXPECT_EQ(room->m_ceilingHeight, -2400) << c.name;
        EXPECT_EQ(scene.plan->m_GetCurrentRoom(), room) << c.name;
        scene.expectSound(c.name);
    }
}

// A room above the host wall limits the cupboard's depth: its far wall's
// outer face meets that room's wall; a move that would bring the far wall
// within 499 of its side wall's start is not made.
TEST(Cupboard, TheDepthIsFittedToTheWallBeyond)
{
    struct Case {
        const char* name;
        int32_t aboveBottom; // the inner face of the room above's bottom wall
        int32_t farWall;     // the cupboard's far wall line afterwards
    };
    for (const Case c : {Case{"wall 1500 beyond", -1600, -1500}, Case{"wall too near", -500, -1300}}) {
        CupboardScene scene;
        auto host = scene.rectangle(0, 0, 1200, 2000);
        scene.rectangle(-2000, c.aboveBottom - 3000, 5000, 3000);
        scene.build();
        const auto room = scene.cupboard(host->m_walls[0], 600);
        ASSERT_TRUE(room) << c.name;
        ASSERT_EQ(room->m_walls.size(), 4u) << c.name;
        EXPECT_EQ(room->m_walls[2]->m_start.m_y, c.farWall) << c.name;
        EXPECT_EQ(room->m_walls[0]->m_start.m_y, -100) << c.name;
        // (A far wall left where it was overlaps the room beyond: the caller
        // checks the floor, as after every room it makes.)
        if (c.farWall != -1300)
            scene.expectSound(c.name);
    }
}

// A door on a diagonal wall gets the square on the wall's line, unfitted;
// the cupboard then joins the floor's mesh.
TEST(Cupboard, ADiagonalWallGivesTheUnfittedSquare)
{
    CupboardScene scene;
    auto host = scene.addRoom(*scene.floor, {{0, 0}, {1000, -1000}, {2000, 0}, {2000, 2000}, {0, 2000}});
    scene.build();
    const auto wall = host->m_walls[0];
    const auto room = scene.floor->m_NewRoom();
    const auto outline = Tarvex::editor::RoomEditor::m_BuildRoomAgainstWall(*scene.plan, wall, room,
                                                                           wall->m_GetLength() / 2, 100);
    ASSERT_EQ(outline.size(), 1u);
    ASSERT_EQ(room->m_walls.size(), 4u);
    EXPECT_EQ(room->m_walls[0]->m_vector, CMPoint(-1000, 1000));
    for (size_t i = 0; i < 4; ++i) {
        const CMPoint v = room->m_walls[i]->m_vector;
        const CMPoint w = room->m_walls[(i + 1) % 4]->m_vector;
        EXPECT_EQ(int64_t(v.m_x) * w.m_x + int64_t(v.m_y) * w.m_y, 0) << "a right angle at corner " << i;
        EXPECT_EQ(CMPoint(std::abs(v.m_x), std::abs(v.m_y)), CMPoint(1000, 1000)) << i;
    }
    std::erase(scene.floor->m_rooms, room);

    ASSERT_TRUE(scene.cupboard(wall, wall->m_GetLength() / 2));
    scene.expectSound("diagonal");
}

// Only a door on a wall shorter than 1500 inside has the cupboard's width
// fitted: the side walls' outer faces meet the walls found across the
// cupboard (here a room 600 to the left of the host).
TEST(Cupboard, OnlyAShortHostWallHasTheWidthFitted)
{
    struct Case {
        int32_t hostWidth;
        int32_t sideWall; // the cupboard's second wall's x afterwards
    };
    for (const Case c : {Case{1200, -500}, Case{2000, 0}}) {
        CupboardScene scene;
        auto host = scene.rectangle(0, 0, c.hostWidth, 2000);
        scene.rectangle(-2600, -2000, 2000, 3000);
        scene.build();
        const auto room = scene.cupboard(host->m_walls[0], c.hostWidth / 2);
        ASSERT_TRUE(room) << c.hostWidth;
        ASSERT_EQ(room->m_walls.size(), 4u) << c.hostWidth;
        EXPECT_EQ(room->m_walls[1]->m_start.m_x, c.sideWall) << c.hostWidth;
        EXPECT_EQ(room->m_walls[0]->m_start, CMPoint(c.hostWidth, -100)) << c.hostWidth;
        scene.expectSound(std::to_string(c.hostWidth));
    }
}

// On a floor above the main floor the depth also looks at the main floor's
// walls, from 1500 beyond the cupboard on: one 2000 beyond limits it, one
// 1200 beyond is passed over for this floor's wall 1800 beyond.
TEST(Cupboard, TheMainFloorsWallsCountFrom1500Beyond)
{
    struct Case {
        const char* name;
        int32_t mainWall; // how far beyond the cupboard's near wall
        int32_t ownWall;  // 0: none on the cupboard's floor
        int32_t farWall;
    };
    for (const Case c : {Case{"main floor 2000", 2000, 0, -2000}, Case{"main floor 1200", 1200, 1800, -1800}}) {
        CupboardScene scene;
        // The main floor's room: its bottom wall's inner face the distance
        // beyond the cupboard's near wall (plan y -100).
        // (Thicker than the cupboard's walls, so that its far wall is not
        // snapped onto it afterwards.)
        auto below = scene.rectangle(-1000, -100 - c.mainWall - 3000, 3200, 3000);
        scene.build();
        below->m_walls[2]->m_sections.front()->m_customThickness = 300;
        const auto upper = scene.plan->m_AddFloor(1);
        ASSERT_FALSE(upper->m_isMainFloor);
        auto host = scene.addRectangle(*upper, 0, 0, 1200, 2000);
        if (c.ownWall > 0)
            scene.addRectangle(*upper, -1000, -100 - c.ownWall - 3000, 3200, 3000);
        Tarvex::RoomCalculator calculator;
        upper->m_RecalculateRooms(calculator, false, scene.plan->m_mapping);
        upper->m_RebuildMesh();
        scene.plan->m_currentFloor = upper;
        const auto room = Tarvex::editor::RoomEditor::m_CreateCupboardRoom(scene.editor, host->m_walls[0], 600);
        ASSERT_TRUE(room) << c.name;
        ASSERT_EQ(room->m_walls.size(), 4u) << c.name;
        EXPECT_EQ(room->m_walls[2]->m_start.m_y, c.farWall) << c.name;
    }
}

// A host wall that runs on in line with the next wall becomes one wall with
// it before the cupboard is built; the floor's mesh follows.
TEST(Cupboard, AHostWallRunningOnInLineIsMergedFirst)
{
    CupboardScene scene;
    auto host = scene.addRoom(*scene.floor, {{0, 0}, {600, 0}, {1200, 0}, {1200, 2000}, {0, 2000}});
    scene.build();
    const auto wall = host->m_walls[0];
    const auto room = scene.cupboard(wall, 300);
    ASSERT_TRUE(room);
    ASSERT_EQ(host->m_walls.size(), 4u);
    EXPECT_EQ(host->m_walls[0], wall);
    EXPECT_EQ(wall->m_GetLength(), 1200);
    EXPECT_EQ(room->m_walls[0]->m_start.m_y, -100);
    EXPECT_EQ(wall->m_GetRoomAcross(300), room);
    scene.expectSound("merged");
}

// The host wall's custom thickness reaches the cupboard's side of it.
TEST(Cupboard, TheCupboardTakesTheHostSectionsCustomThickness)
{
    CupboardScene scene;
    auto host = scene.addRoom(*scene.floor, {{0, 0}, {1200, 0}, {1200, 2000}, {0, 2000}});
    host->m_outside = 1;
    scene.build();
    const auto wall = host->m_walls[0];
    wall->m_sections.front()->m_customThickness = 160;
    const auto room = scene.cupboard(wall, 600);
    ASSERT_TRUE(room);
    const auto section = wall->m_GetSectionAt(600);
    ASSERT_TRUE(section);
    const auto opposite = section->m_GetOppositeSection();
    ASSERT_TRUE(opposite);
    EXPECT_EQ(opposite->m_GetRoom(), room);
    EXPECT_EQ(opposite->m_customThickness, 160);
    EXPECT_EQ(section->m_customThickness, 160);
}

TEST(Cupboard, AWallWhoseRoomHasGoneMakesNoCupboard)
{
    CupboardScene scene;
    auto host = scene.rectangle(0, 0, 1200, 2000);
    scene.build();
    const auto wall = host->m_walls[0];
    scene.floor->m_rooms.clear();
    host.reset();
    EXPECT_FALSE(scene.cupboard(wall, 600));
    EXPECT_TRUE(scene.floor->m_rooms.empty());
}

// Snapping onto a wall along the same axis: within the distance (strictly)
// of a wall running the same way, or of the outer face of one running back
// to back with it.
TEST(Cupboard, AWallSnapsOntoAnAxisWallWithinTheDistance)
{
    CupboardScene scene;
    auto room = scene.rectangle(0, 0, 1200, 2000);
    scene.build();
    const auto top = room->m_walls[0]; // (0, 0) -> (1200, 0), 100 thick
    top->m_sections.front()->m_customThickness = 100;
    struct Case {
        CMLine line;
        bool hits;
        CMPoint point;
    };
    for (const Case c : {Case{CMLine(CMPoint(300, 499), CMPoint(100, 0)), true, CMPoint(300, 0)},
                         Case{CMLine(CMPoint(300, 500), CMPoint(100, 0)), false, CMPoint(300, 500)},
                         Case{CMLine(CMPoint(300, -400), CMPoint(-100, 0)), true, CMPoint(300, -100)},
                         Case{CMLine(CMPoint(300, 40), CMPoint(0, 100)), false, CMPoint(300, 40)}}) {
        const auto [wall, point] = Tarvex::editor::SnapToAxisWall(top, c.line, 500, StandardThicknesses{100, 200});
        EXPECT_EQ(wall != nullptr, c.hits) << c.line.m_origin.m_y;
        EXPECT_EQ(point, c.point) << c.line.m_origin.m_y;
    }
}

} // namespace
