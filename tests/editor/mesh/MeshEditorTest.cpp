#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "editor/EditorPainting.h"
#include "editor/ItemEditorServices.h"
#include "editor/MeshEditorServices.h"
#include "editor/mesh/FloorRecalculation.h"
#include "editor/mesh/MeshEditor.h"
#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/items/CRoomItemTitleFloor.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/MeshInvariants.h"

namespace {

// The item-editor role with its base behaviour, noting the rooms whose
// items were checked against their walls.
class CheckingItemEditors : public Tarvex::editor::ItemEditorServices {
public:
    bool m_CheckItemsWithinWalls(CQVRBaseApp_Edit&, const std::shared_ptr<CRoom>& room) override
    {
        checked.push_back(room);
        return true;
    }
    std::vector<std::shared_ptr<CRoom>> checked;
};

// Three rooms in a row on a real floor mesh, in a headless editor whose
// mesh-editor role is the mesh editor.
struct MeshEditorScene : tarvex_test::RealMeshPlan {
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<CheckingItemEditors> items = std::make_shared<CheckingItemEditors>();
    std::shared_ptr<CRoom> left, middle, right;

    MeshEditorScene()
    {
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
        editor.m_SetItemEditorServices(items);
        Tarvex::editor::InstallMeshEditor(editor);
        left = rectangle(0, 0, 3000, 2000);
        middle = rectangle(3100, 0, 3000, 2000);
        right = rectangle(6200, 0, 3000, 2000);
        build();
        for (const auto& room : {left, middle, right})
            room->m_createdFromPoints = {CRealPoint(1, 1), CRealPoint(2, 2), CRealPoint(3, 1)};
    }
    ~MeshEditorScene() { editor.m_data.reset(); }
    MeshEditorScene(const MeshEditorScene&) = delete;
    MeshEditorScene& operator=(const MeshEditorScene&) = delete;

    bool checked(const std::shared_ptr<CRoom>& room) const
    {
        return std::find(items->checked.begin(), items->checked.end(), room) != items->checked.end();
    }
};

TEST(MeshEditor, TheProgramsRoleIsTheMeshEditor)
{
    MeshEditorScene scene;
    EXPECT_NE(dynamic_cast<Tarvex::editor::MeshEditor*>(&scene.editor.m_GetMeshEditorServices()), nullptr);
}

// A room's face leaves the mesh (the room being moved): its neighbours'
// shared walls become outside walls; only they are rebuilt and checked, and
// the moved room keeps its creation record.
TEST(MeshEditor, ARemovedFaceRebuildsItsNeighboursOnly)
{
    MeshEditorScene scene;
    scene.editor.m_GetMeshEditorServices().m_ApplyMeshFaceChange(scene.editor, *scene.floor, scene.middle);
    const auto& mesh = scene.mesh();
    EXPECT_FALSE(mesh.m_FindFaceForRoom(scene.middle.get()));
    EXPECT_EQ(mesh.m_faces.size(), 2u);
    EXPECT_EQ(tarvex_test::CheckMeshInvariants(mesh), "");
    for (const auto& edge : mesh.m_edges) {
        EXPECT_FALSE(edge->m_GetOpposite());
        EXPECT_TRUE(edge->m_wallSection.lock());
    }
    EXPECT_TRUE(scene.checked(scene.left));
    EXPECT_TRUE(scene.checked(scene.right));
    EXPECT_FALSE(scene.checked(scene.middle));
    EXPECT_EQ(scene.middle->m_createdFromPoints.size(), 3u);
    EXPECT_TRUE(scene.left->m_createdFromPoints.empty());
    EXPECT_EQ(scene.plan->m_wallsChanged, 1);
}

// A moved room that could not be made at its new place stays on the floor:
// the floor's recalculation gives it its face again.
TEST(MeshEditor, ARoomLeftWithoutItsFaceGetsItBack)
{
    MeshEditorScene scene;
    auto& services = scene.editor.m_GetMeshEditorServices();
    services.m_ApplyMeshFaceChange(scene.editor, *scene.floor, scene.middle);
    ASSERT_FALSE(scene.mesh().m_FindFaceForRoom(scene.middle.get()));
    services.m_RecalculateCurrentFloor(scene.editor);
    EXPECT_TRUE(scene.mesh().m_FindFaceForRoom(scene.middle.get()));
    EXPECT_EQ(scene.mesh().m_faces.size(), 3u);
    EXPECT_EQ(tarvex_test::CheckMeshInvariants(scene.mesh()), "");
    EXPECT_TRUE(scene.mesh().m_IsValid());
}

TEST(MeshEditor, RecalculatingRoomsWithoutARoomDoesNothing)
{
    MeshEditorScene scene;
    auto empty = scene.plan->m_AddFloor(1);
    scene.plan->m_currentFloor = empty;
    scene.floor->m_calculated = false;
    Tarvex::editor::RecalculateRooms(scene.editor);
    EXPECT_FALSE(scene.floor->m_calculated);
    EXPECT_FALSE(empty->m_calculated);
}

// Without a current room the first room of the current floor names the
// floor; a floor title the user placed over a room is no longer counted as
// placed; the floor is marked calculated.
TEST(MeshEditor, RecalculatingRoomsTakesTheCurrentFloorsFirstRoom)
{
    MeshEditorScene scene;
    auto title = std::make_shared<CRoomItemTitleFloor>(scene.floor.get(), scene.plan.get());
    title->m_movedByUser = 1;
    title->m_position = CMPoint(1500, 1000);
    title->m_bounds = CMRect(1000, 800, 2000, 1200);
    scene.floor->m_titleItem = title;
    scene.floor->m_calculated = false;
    ASSERT_FALSE(scene.plan->m_GetCurrentRoom());
    Tarvex::editor::RecalculateRooms(scene.editor);
    EXPECT_TRUE(scene.floor->m_calculated);
    EXPECT_EQ(title->m_movedByUser, 0);
}

TEST(MeshEditor, RecalculatingTheCurrentFloorRecalculatesItsMesh)
{
    MeshEditorScene scene;
    auto& mesh = scene.mesh();
    mesh.m_outlines.clear();
    for (const auto& face : mesh.m_faces)
        face->m_polygon.clear();
    scene.floor->m_calculated = false;
    scene.editor.m_GetMeshEditorServices().m_RecalculateCurrentFloor(scene.editor);
    EXPECT_TRUE(scene.floor->m_calculated);
    EXPECT_FALSE(mesh.m_outlines.empty());
    for (const auto& face : mesh.m_faces)
        EXPECT_FALSE(face->m_polygon.empty());
    EXPECT_TRUE(mesh.m_IsValid());
}

// The editor's answers to the room-update host go through its roles: the
// item check to the item-editor role, the rooms' recalculation to the mesh
// editor, an item's place on a line to its item editor; an item moved into
// another room takes its extra walls along.
TEST(MeshEditor, TheEditorsRoomUpdateHostAnswersThroughTheRoles)
{
    MeshEditorScene scene;
    Tarvex::editor::EditorRoomUpdateHost host(scene.editor);
    EXPECT_TRUE(host.m_CheckItemsWithinWalls(scene.left));
    EXPECT_TRUE(scene.checked(scene.left));
    scene.floor->m_calculated = false;
    host.m_RecalculateRooms();
    EXPECT_TRUE(scene.floor->m_calculated);

    auto item = scene.addItem(*scene.left, 7, 0);
    const auto& wall = scene.left->m_walls[0];
    item->m_wall = wall;
    const CMPoint start = wall->m_start;
    const CMPoint end = wall->m_GetEndPoint();
    const CRealPoint a(start.m_x, start.m_y);
    const CRealPoint direction(end.m_x - start.m_x, end.m_y - start.m_y);
    // The stretch from a quarter to half way along the wall.
    const CRealLine line(a + direction * 0.25, direction * 0.25);
    const int32_t position = host.m_GetDistanceOnWall(*item, line);
    EXPECT_EQ(item->m_size, static_cast<int32_t>(std::lround(direction.m_Length() * 0.25)));
    EXPECT_NEAR(position, direction.m_Length() * 0.375, 1.0);
    EXPECT_EQ(host.m_GetWallSpan(*item).second - host.m_GetWallSpan(*item).first, item->m_size);

    auto extra = scene.left->m_CreateExtraWall(scene.plan->m_services.itemFactory);
    ASSERT_TRUE(extra);
    extra->m_attachedTo = item;
    host.m_MoveItemToRoom(item, scene.right);
    EXPECT_EQ(item->m_GetRoom(), scene.right);
    EXPECT_EQ(extra->m_GetRoom(), scene.right);
    EXPECT_TRUE(scene.left->m_extraWalls.empty());
}

} // namespace
