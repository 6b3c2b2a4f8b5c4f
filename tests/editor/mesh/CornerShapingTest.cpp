// A room's corner cut off by a straight or a curved wall: the room's walls,
// the floor mesh and the faces around the corner.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/UndoData.h"
#include "editor/items/CornerShaping.h"
#include "editor/items/ItemEditors.h"
#include "editor/mesh/MeshEditor.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CWallSection.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/MeshInvariants.h"

namespace {

enum class Kind { Angled, Curved };

// A 3000 x 1200 room and a room to its right that shares its right wall,
// 160 thick; the right room keeps a creation outline and its edges carry
// heat-loss sections.
struct CornerScene : tarvex_test::RealMeshPlan {
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<CRoom> room, right;

    CornerScene()
    {
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
        Tarvex::editor::InstallMeshEditor(editor);
        Tarvex::editor::InstallItemEditors(editor);
        room = rectangle(0, 0, 3000, 1200);
        right = rectangle(3160, 0, 3000, 1200);
        room->m_walls[1]->m_sections.front()->m_customThickness = 160;
        right->m_walls[3]->m_sections.front()->m_customThickness = 160;
        build();
        right->m_createdFromPoints = {CRealPoint(3110, -50), CRealPoint(6210, -50), CRealPoint(6210, 1250),
                                      CRealPoint(3110, 1250)};
        right->m_createdFromWallCorners = right->m_createdFromPoints;
        right->m_createdFromUserSizes = std::vector<int32_t>(4, 0);
        Tarvex::mesh::MeshEdgeHeatLossSection section;
        section.m_heatLossType = 3;
        for (const auto& edge : rightEdges())
            edge->m_heatLossSections = {section};
        plan->m_saved = true;
    }
    ~CornerScene() { editor.m_data.reset(); }
    CornerScene(const CornerScene&) = delete;
    CornerScene& operator=(const CornerScene&) = delete;

    std::vector<std::shared_ptr<Tarvex::mesh::MeshEdge>> rightEdges()
    {
        const auto face = mesh().m_FindFaceForRoom(right.get());
        return face ? face->m_GetEdges() : std::vector<std::shared_ptr<Tarvex::mesh::MeshEdge>>{};
    }
    std::shared_ptr<CNormalWall> cut(Kind kind, const std::shared_ptr<CNormalWall>& wall)
    {
        return kind == Kind::Angled ? Tarvex::editor::RoomEditor::m_MakeAngledCorner(editor, room, wall)
                                    : Tarvex::editor::RoomEditor::m_MakeCurvedCorner(editor, room, wall);
    }
    void expectSound(const std::string& label)
    {
        EXPECT_EQ(tarvex_test::CheckMeshInvariants(mesh()), "") << label;
        EXPECT_TRUE(mesh().m_IsValid()) << label;
        for (const auto& each : floor->m_rooms)
            EXPECT_TRUE(mesh().m_FindFaceForRoom(each.get())) << label;
    }
    // The neighbour and the shared wall as they were.
    void expectNeighbourKept(const std::string& label)
    {
        EXPECT_EQ(right->m_createdFromPoints.size(), 4u) << label;
        const auto edges = rightEdges();
        ASSERT_EQ(edges.size(), 4u) << label;
        for (const auto& edge : edges) {
            ASSERT_EQ(edge->m_heatLossSections.size(), 1u) << label;
            EXPECT_EQ(edge->m_heatLossSections.front().m_heatLossType, 3) << label;
        }
        for (const auto& section : right->m_walls[3]->m_sections)
            EXPECT_EQ(section->m_customThickness, 160) << label;
    }
};

// The top-left corner (the left wall ends there, the top wall starts) of a
// 3000 x 1200 room is cut 400 back along both walls (a third of 1200); the
// typed sizes of both walls are cleared, the corner wall has its mesh edge,
// the neighbour keeps its record, heat-loss sections and shared thickness,
// and the change is the one undo step "Add angled wall".
TEST(CornerShaping, ACornerIsCutAThirdOfTheShorterWallBackAlongBoth)
{
    for (const Kind kind : {Kind::Angled, Kind::Curved}) {
        CornerScene scene;
        const std::string label = kind == Kind::Angled ? "angled" : "curved";
        const auto left = scene.room->m_walls[3];
        const auto top = scene.room->m_walls[0];
        left->m_userSize = 1200;
        top->m_userSize = 3000;
        scene.editor.m_pendingUndoLabel.clear();
        const auto corner = scene.cut(kind, left);
        ASSERT_TRUE(corner) << label;
        scene.expectSound(label);
        EXPECT_EQ(scene.room->m_walls.size(), 5u) << label;
        // The walls follow the mesh's inner corners, within a unit.
        EXPECT_EQ(corner->m_start.m_x, 0) << label;
        EXPECT_NEAR(corner->m_start.m_y, 400, 1) << label;
        EXPECT_NEAR(corner->m_GetEndPoint().m_x, 400, 1) << label;
        EXPECT_EQ(corner->m_GetEndPoint().m_y, 0) << label;
        EXPECT_EQ(corner->m_IsCurved(), kind == Kind::Curved) << label;
        EXPECT_EQ(left->m_userSize, 0) << label;
        EXPECT_EQ(top->m_userSize, 0) << label;
        int edges = 0;
        for (const auto& edge : scene.mesh().m_edges)
            edges += edge->m_wall.lock() == corner ? 1 : 0;
        EXPECT_EQ(edges, 1) << label << ": the corner wall's edge";
        EXPECT_EQ(scene.editor.m_pendingUndoLabel, "Add angled wall") << label;
        EXPECT_FALSE(scene.plan->m_saved) << label;
        scene.expectNeighbourKept(label);
    }
}

// A corner whose wall before it has no mesh edge: the room's face is made
// again from its walls, so mesh and room agree; the neighbour is left as it
// was.
TEST(CornerShaping, ACornerWithoutAMeshEdgeRemakesTheRoomsFace)
{
    for (const Kind kind : {Kind::Angled, Kind::Curved}) {
        CornerScene scene;
        const std::string label = kind == Kind::Angled ? "angled" : "curved";
        const auto left = scene.room->m_walls[3];
        for (const auto& edge : scene.mesh().m_edges)
            if (edge->m_wall.lock() == left) {
                edge->m_wall.reset();
                edge->m_wallSection.reset();
            }
        const auto corner = scene.cut(kind, left);
        ASSERT_TRUE(corner) << label;
        scene.expectSound(label);
        const auto face = scene.mesh().m_FindFaceForRoom(scene.room.get());
        ASSERT_TRUE(face) << label;
        EXPECT_EQ(face->m_GetEdgeRuns().size(), 5u) << label << ": the face has the cut corner";
        scene.expectNeighbourKept(label);
    }
}

// Each kind of corner is one step that a single undo takes back.
TEST(CornerShaping, EachCornerIsOneUndoStep)
{
    for (const Kind kind : {Kind::Angled, Kind::Curved}) {
        CornerScene scene;
        const std::string label = kind == Kind::Angled ? "angled" : "curved";
        scene.editor.m_RunEvent([&](Tarvex::editor::CurrentCycle&) { scene.editor.m_SetChanged("Start"); });
        scene.editor.m_RunEvent([&](Tarvex::editor::CurrentCycle&) { scene.cut(kind, scene.room->m_walls[3]); });
        ASSERT_TRUE(scene.editor.m_undo) << label;
        EXPECT_EQ(scene.editor.m_undo->m_GetEntries().back().m_label, "Add angled wall") << label;
        auto walls = [&] { return scene.plan->m_floors.front()->m_rooms.front()->m_walls.size(); };
        EXPECT_EQ(walls(), 5u) << label;
        Tarvex::editor::Undo::m_Undo(scene.editor.m_undo, scene.editor);
        EXPECT_EQ(walls(), 4u) << label;
    }
}

TEST(CornerShaping, AWallThatIsNotTheRoomsCutsNothing)
{
    CornerScene scene;
    const auto other = scene.right->m_walls[0];
    EXPECT_FALSE(Tarvex::editor::RoomEditor::m_MakeAngledCorner(scene.editor, scene.room, other));
    EXPECT_FALSE(Tarvex::editor::RoomEditor::m_MakeCurvedCorner(scene.editor, nullptr, scene.room->m_walls[0]));
    EXPECT_EQ(scene.room->m_walls.size(), 4u);
    EXPECT_EQ(scene.editor.m_pendingUndoLabel, "");
}

} // namespace
