// New rooms built from outlines and corners, joined into the floor mesh, and
// the tools that hand their result to the room editor (the room move, the
// automatic room).

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CMPolygon.h"
#include "editor/AppState.h"
#include "editor/AutoRooms.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/ItemEditorServices.h"
#include "editor/RoomTracker.h"
#include "editor/UndoData.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/RoomShapes.h"
#include "editor/items/RoomsFromOutlines.h"
#include "editor/mesh/MeshEditor.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CWallSection.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/MeshDerivedData.h"
#include "tests/support/MeshInvariants.h"

namespace {

using Tarvex::editor::RoomEditor::WallCornerRecord;

// A plan with a real floor mesh in a headless editor whose item-editor and
// mesh-editor roles are the program's own.
struct OutlineScene : tarvex_test::RealMeshPlan {
    tarvex_test::HeadlessEditor editor;

    OutlineScene()
    {
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
        Tarvex::editor::InstallMeshEditor(editor);
        Tarvex::editor::InstallItemEditors(editor);
    }
    ~OutlineScene() { editor.m_data.reset(); }
    OutlineScene(const OutlineScene&) = delete;
    OutlineScene& operator=(const OutlineScene&) = delete;

    // The wall corners of a rectangle room and its face's corners, half the
    // internal thickness further out.
    static std::vector<CRealPoint> corners(double left, double top, double width, double height, double out = 0.0)
    {
        return {CRealPoint(left - out, top - out), CRealPoint(left + width + out, top - out),
                CRealPoint(left + width + out, top + height + out), CRealPoint(left - out, top + height + out)};
    }
    std::shared_ptr<CRoom> fromOutline(double left, double top, double width, double height)
    {
        return Tarvex::editor::RoomEditor::m_CreateRoomFromOutline(editor, *floor,
                                                                   corners(left, top, width, height, 50.0),
                                                                   corners(left, top, width, height),
                                                                   std::vector<int32_t>(4, 0));
    }
    void expectMeshSound(const std::string& label)
    {
        EXPECT_EQ(tarvex_test::CheckMeshInvariants(mesh()), "") << label;
        EXPECT_TRUE(mesh().m_IsValid()) << label;
        for (const auto& room : floor->m_rooms)
            EXPECT_TRUE(mesh().m_FindFaceForRoom(room.get())) << label << ": every room keeps its face";
    }
};

// The rooms across the wall's sections, in section order.
std::vector<std::shared_ptr<CRoom>> RoomsAcross(const CNormalWall& wall)
{
    std::vector<std::shared_ptr<CRoom>> rooms;
    for (const auto& section : wall.m_sections)
        if (const auto across = section->m_otherWall.lock())
            rooms.push_back(across->m_GetRoom());
    return rooms;
}

std::shared_ptr<CNormalWall> WallStartingAt(const CRoom& room, const CMPoint& start)
{
    for (const auto& wall : room.m_walls)
        if (wall->m_start == start)
            return wall;
    return {};
}

// A room drawn below two rooms shares its top wall with both: the mesh stays
// sound, both neighbours' bottom walls name it across, it takes their
// ceiling height and keeps its creation record.
TEST(RoomsFromOutlines, ARoomFromAnOutlineJoinsBothRoomsAboveIt)
{
    OutlineScene scene;
    auto left = scene.rectangle(0, 0, 3000, 2000);
    auto right = scene.rectangle(3100, 0, 3000, 2000);
    left->m_ceilingHeight = 2500;
    right->m_ceilingHeight = 2500;
    scene.build();
    scene.plan->m_SetCurrentRoom(left);

    const auto room = scene.fromOutline(0, 2100, 6100, 2000);
    ASSERT_TRUE(room);
    EXPECT_EQ(scene.floor->m_rooms.size(), 3u);
    scene.expectMeshSound("below two rooms");
    EXPECT_EQ(room->m_GetWallCorners(), (std::vector<CMPoint>{CMPoint(0, 2100), CMPoint(6100, 2100),
                                                               CMPoint(6100, 4100), CMPoint(0, 4100)}));
    const auto top = WallStartingAt(*room, CMPoint(0, 2100));
    ASSERT_TRUE(top);
    EXPECT_EQ(RoomsAcross(*top), (std::vector<std::shared_ptr<CRoom>>{left, right}));
    for (const auto& above : {left, right}) {
        const auto bottom = above->m_walls[2];
        EXPECT_EQ(RoomsAcross(*bottom), std::vector<std::shared_ptr<CRoom>>{room});
    }
    EXPECT_EQ(room->m_ceilingHeight, 2500);
    EXPECT_EQ(room->m_createdFromWallCorners.size(), 4u);
    EXPECT_EQ(room->m_createdFromPoints, OutlineScene::corners(0, 2100, 6100, 2000, 50.0));
    EXPECT_EQ(scene.plan->m_GetCurrentRoom(), room);
    EXPECT_EQ(scene.floor->m_currentRoom.lock(), room);
}

// "keepScaleAfterQuickDraw" leaves the current room and the view alone.
TEST(RoomsFromOutlines, KeepingTheScaleLeavesTheCurrentRoom)
{
    for (const bool keep : {false, true}) {
        OutlineScene scene;
        if (keep)
            scene.editor.m_ApplyCommandLine({"/keepScaleAfterQuickDraw"});
        auto left = scene.rectangle(0, 0, 3000, 2000);
        scene.build();
        scene.plan->m_SetCurrentRoom(left);
        scene.floor->m_currentRoom = left;
        const auto room = scene.fromOutline(3100, 0, 3000, 2000);
        ASSERT_TRUE(room) << keep;
        EXPECT_EQ(scene.plan->m_GetCurrentRoom(), keep ? left : room) << keep;
        EXPECT_EQ(scene.floor->m_currentRoom.lock(), keep ? left : room) << keep;
    }
}

// An outline that gives no face leaves the floor as it was.
TEST(RoomsFromOutlines, AnOutlineWithoutAFaceLeavesTheFloorAsItWas)
{
    OutlineScene scene;
    scene.rectangle(0, 0, 3000, 2000);
    scene.build();
    const size_t faces = scene.mesh().m_faces.size();
    const std::vector<CRealPoint> two{CRealPoint(3050, -50), CRealPoint(6150, -50)};
    EXPECT_FALSE(Tarvex::editor::RoomEditor::m_CreateRoomFromOutline(scene.editor, *scene.floor, two, two,
                                                                     std::vector<int32_t>(2, 0)));
    EXPECT_EQ(scene.floor->m_rooms.size(), 1u);
    EXPECT_EQ(scene.mesh().m_faces.size(), faces);
    scene.expectMeshSound("no face");
}

// The room creator's corners: typed sizes on their walls, the template's
// "outside" flag, the height of the neighbours, and the wall shared with the
// room beside it.
TEST(RoomsFromOutlines, ARoomFromCornersKeepsTypedSizesAndJoinsItsNeighbour)
{
    OutlineScene scene;
    auto left = scene.rectangle(0, 0, 3000, 2000);
    left->m_ceilingHeight = 2450;
    scene.build();
    const auto elsewhere = scene.plan->m_AddFloor(1);
    auto templateRoom = scene.addRectangle(*elsewhere, 0, 0, 1000, 1000);
    templateRoom->m_outside = 1;
    templateRoom->m_ceilingHeight = 2600;
    const std::vector<WallCornerRecord> corners{
        {3100, 0, 3000}, {6100, 0, 0}, {6100, 2000, 1990}, {3100, 2000, 0}};
    const auto room
        = Tarvex::editor::RoomEditor::m_CreateRoomFromWallCorners(scene.editor, *scene.floor, templateRoom, corners);
    ASSERT_TRUE(room);
    scene.expectMeshSound("corners");
    ASSERT_EQ(room->m_walls.size(), 4u);
    const int32_t sizes[] = {3000, 0, 1990, 0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(room->m_walls[i]->m_start, CMPoint(corners[i].m_x, corners[i].m_y)) << i;
        EXPECT_EQ(room->m_walls[i]->m_userSize, sizes[i]) << i;
        EXPECT_EQ(room->m_walls[i]->m_wallSizeType, sizes[i] > 0 ? 1 : 0) << i;
    }
    EXPECT_EQ(room->m_outside, 1);
    EXPECT_EQ(room->m_ceilingHeight, 2450);
    EXPECT_EQ(RoomsAcross(*room->m_walls[3]), std::vector<std::shared_ptr<CRoom>>{left});
    EXPECT_EQ(RoomsAcross(*left->m_walls[1]), std::vector<std::shared_ptr<CRoom>>{room});
}

// A room of a new floor taken over by the editor.
TEST(RoomsFromOutlines, AnAdoptedRoomBecomesCurrentAndIsCalculated)
{
    OutlineScene scene;
    auto first = scene.rectangle(0, 0, 3000, 2000);
    scene.build();
    const auto upper = scene.plan->m_AddFloor(1);
    const auto copy = Tarvex::editor::RoomEditor::m_CopyRoomToFloor(scene.editor, *upper, *first);
    ASSERT_TRUE(copy);
    Tarvex::editor::AdoptNewRoom(scene.editor, copy);
    EXPECT_EQ(upper->m_currentRoom.lock(), copy);
    EXPECT_EQ(scene.plan->m_GetCurrentRoom(), copy);
    EXPECT_FALSE(copy->m_GetOutline().empty());
    // A room that has gone is left alone.
    Tarvex::editor::AdoptNewRoom(scene.editor, nullptr);
    EXPECT_EQ(scene.plan->m_GetCurrentRoom(), copy);
}

// ---- the tools that hand their result to the room editor -------------------------------------

// Three rooms in a row; the last keeps its creation outline and may be
// picked up and moved. The view shows 10 plan units a pixel.
struct MoveScene : OutlineScene {
    std::shared_ptr<CRoom> a, b, c;

    MoveScene()
    {
        editor.m_ApplyCommandLine({"/allowRoomDragging"});
        a = rectangle(0, 0, 3000, 2000);
        b = rectangle(3100, 0, 3000, 2000);
        c = rectangle(6200, 0, 3000, 2000);
        build();
        c->m_createdFromPoints = corners(6200, 0, 3000, 2000, 50.0);
        c->m_createdFromWallCorners = corners(6200, 0, 3000, 2000);
        c->m_createdFromUserSizes = std::vector<int32_t>(4, 0);
        plan->m_mapping.m_SetScales(0.1, 1.0);
        plan->m_mapping.m_deviceOrigin = CMPoint(100, 100);
        plan->m_mapping.m_planCentre = CMPoint();
        editor.m_RunEvent();
        editor.m_FindAutoRooms(mesh());
        editor.m_layers->m_main.m_SetChanged(0);
        editor.m_Paint();
    }
    std::string lastUndoLabel() const
    {
        return editor.m_undo && editor.m_undo->m_Count() > 0 ? editor.m_undo->m_GetEntries().back().m_label
                                                             : std::string();
    }
    // Picks the room up at the point and drops it moved by the offset.
    void drag(const std::shared_ptr<CRoom>& room, const CMPoint& from, const CMPoint& offset)
    {
        editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) {
            Tarvex::editor::RoomTracker tracker(room, from, true);
            ASSERT_TRUE(tracker.m_IsUsable());
            tracker.m_MoveTo(from + offset, plan->m_mapping.m_scale);
            ASSERT_FALSE(tracker.m_overlaps);
            tracker.OnTrackerMouseUp(cycle, plan->m_mapping, from + offset);
        });
        editor.m_RunScheduledPasses();
    }
};

// The last room of the row moved below the first: the plan changes as one
// "Move room" step, the mesh stays sound, the moved room's edges keep its
// walls and it joins the room above it, and the pocket the L shape leaves is
// offered as an automatic room, whose click makes a room there.
TEST(RoomsFromOutlines, AMovedRoomIsMadeAgainAndAnAutomaticRoomIsOffered)
{
    MoveScene scene;
    EXPECT_TRUE(scene.editor.m_state->m_autoRooms.empty()) << "a row of rooms leaves no pocket";
    scene.drag(scene.c, CMPoint(7700, 1000), CMPoint(-6200, 2100));
    ASSERT_EQ(scene.floor->m_rooms.size(), 3u);
    const auto moved = scene.floor->m_rooms.back();
    EXPECT_NE(moved, scene.c);
    EXPECT_EQ(moved->m_GetWallCorners().front(), CMPoint(0, 2100));
    EXPECT_EQ(scene.lastUndoLabel(), "Move room");
    scene.expectMeshSound("moved");
    // The moved room's edges stand for its walls.
    const auto movedFace = scene.mesh().m_FindFaceForRoom(moved.get());
    ASSERT_TRUE(movedFace);
    for (const auto& edge : movedFace->m_GetEdges()) {
        const auto wall = edge->m_wall.lock();
        EXPECT_TRUE(wall && moved->m_FindWall(wall.get())) << "an edge of the moved room without its wall";
    }
    const auto bottom = WallStartingAt(*scene.a, CMPoint(3000, 2000));
    ASSERT_TRUE(bottom);
    EXPECT_EQ(RoomsAcross(*bottom), std::vector<std::shared_ptr<CRoom>>{moved});

    ASSERT_EQ(scene.editor.m_state->m_autoRooms.size(), 1u) << "the pocket beside the moved room";
    const auto offer = scene.editor.m_state->m_autoRooms.front();
    scene.editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) {
        Tarvex::editor::AutoRoom::OnClickAutoRoom(offer).RunAction(cycle);
    });
    scene.editor.m_RunScheduledPasses();
    ASSERT_EQ(scene.floor->m_rooms.size(), 4u);
    EXPECT_EQ(scene.lastUndoLabel(), "Create room");
    scene.expectMeshSound("automatic room");
}

// The pocket left below a small room drawn at a big room's top-right corner
// is offered; the room made from it shares its left wall with the big room
// and its top wall with the small one, and lines up with both: its outer
// walls no further out than theirs.
TEST(RoomsFromOutlines, AnAutomaticRoomInACornerPocketJoinsBothNeighbours)
{
    OutlineScene scene;
    const auto big = scene.rectangle(0, 0, 4500, 3800);
    const auto small = scene.rectangle(4600, 0, 2230, 2310);
    scene.build();
    scene.plan->m_mapping.m_SetScales(0.1, 1.0);
    scene.plan->m_mapping.m_deviceOrigin = CMPoint(100, 100);
    scene.editor.m_RunEvent();
    scene.editor.m_FindAutoRooms(scene.mesh());
    ASSERT_EQ(scene.editor.m_state->m_autoRooms.size(), 1u);
    const auto offer = scene.editor.m_state->m_autoRooms.front();
    scene.editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) {
        Tarvex::editor::AutoRoom::OnClickAutoRoom(offer).RunAction(cycle);
    });
    scene.editor.m_RunScheduledPasses();
    ASSERT_EQ(scene.floor->m_rooms.size(), 3u);
    scene.expectMeshSound("the pocket's room");
    const auto room = scene.floor->m_rooms.back();
    const CMRect inside = CMPolygon(room->m_GetWallCorners()).m_GetBoundingRect();
    EXPECT_EQ(inside, CMRect(4600, 2410, 6830, 3800));
    const auto left = WallStartingAt(*room, CMPoint(4600, 3800));
    const auto top = WallStartingAt(*room, CMPoint(4600, 2410));
    ASSERT_TRUE(left && top);
    EXPECT_EQ(RoomsAcross(*left), std::vector<std::shared_ptr<CRoom>>{big});
    EXPECT_EQ(RoomsAcross(*top), std::vector<std::shared_ptr<CRoom>>{small});
}

// A room from an outline (as the quick draw, a room's move and an automatic
// room make it) settles the faces around it with their geometry calculated
// again only where the join and the settling reached: on generated floors
// (cells 3100 x 2100 apart, some empty, some rooms external), after each
// room made in a free cell, whole or in part, on the cell or a little off
// it, the mesh's derived data are those of the whole passes.
TEST(RoomsFromOutlines, AfterEachRoomFromAnOutlineTheGeometryAndOutlinesAreThoseOfTheWholePasses)
{
    int compared = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        OutlineScene scene;
        std::set<std::pair<int, int>> taken;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                if (random() % 5 < 3) {
                    taken.emplace(column, row);
                    const auto room = scene.rectangle(column * 3100, row * 2100, 3000, 2000);
                    if (random() % 8 == 0)
                        room->m_isExternal = 1;
                }
        if (taken.empty()) {
            taken.emplace(0, 0);
            scene.rectangle(0, 0, 3000, 2000);
        }
        scene.build();
        for (int step = 0; step < 8; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const int column = static_cast<int>(random() % 5);
            const int row = static_cast<int>(random() % 4);
            if (!taken.emplace(column, row).second)
                continue;
            const double off = (random() % 4 == 0) ? 30.0 : 0.0;
            const double width = random() % 2 == 0 ? 3000.0 : 1400.0;
            const double height = random() % 2 == 0 ? 2000.0 : 900.0;
            if (scene.fromOutline(column * 3100 + off, row * 2100 + off, width, height)) {
                ++compared;
                tarvex_test::ExpectAsTheWholePassGives(scene.mesh());
            }
        }
    }
    EXPECT_GT(compared, 30);
}

} // namespace
