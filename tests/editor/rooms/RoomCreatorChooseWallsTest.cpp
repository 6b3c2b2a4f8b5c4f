// Choosing the wall to start a room from: the pieces of the floor's outer
// outline as targets, a click beyond the wall's ends, a piece rebuilt since
// the list was made, a mapping of scale 0, Cancel; and a door start whose
// section the floor's mesh links.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/rooms/RoomCreatorChooseWalls.h"
#include "editor/rooms/RoomTools.h"
#include "editor/rooms/UITTRoomCreatorChooseWall.h"
#include "mesh/Mesh.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"

namespace {

using namespace Tarvex::editor;

// Room tools that also note each start from a wall.
class NotingRoomTools : public RoomTools {
public:
    // Holds the wall by shared pointer, so a test can still compare it after the start has been
    // carried out. The mesh piece is not noted.
    struct Start {
        std::shared_ptr<CWall> wall;
        int32_t position = 0;
    };
    std::vector<Start> starts;
    // Notes the start first and then passes it on to the real tools, so a test can check both what
    // was asked for and that a room creator is running afterwards.
    void m_StartRoomFromWall(CQVRBaseApp_Edit& editor, const std::shared_ptr<CWall>& wall, int32_t position,
                             const std::shared_ptr<Tarvex::mesh::MeshEdge>& piece) override
    {
        starts.push_back(Start{wall, position});
        RoomTools::m_StartRoomFromWall(editor, wall, position, piece);
    }
};

// One room of 4000 x 3000 on a built mesh, open in a headless editor with the wall chooser already
// set. The plan and floor come from the base, so they exist before the editor member and outlast
// it.
struct ChooserFixture : tarvex_test::RealMeshPlan {
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<NotingRoomTools> tools = std::make_shared<NotingRoomTools>();
    std::shared_ptr<CRoom> room;

    ChooserFixture()
    {
        room = rectangle(0, 0, 4000, 3000);
        build();
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
        plan->m_mapping.m_scale = 10000;
        plan->m_mapping.m_deviceOrigin = CMPoint(100, 100);
        editor.m_SetRoomToolServices(tools);
        tools->m_SetWallChooser(std::make_shared<RoomCreatorChooseWalls>(editor));
    }
    // Runs before any member is destroyed, so the editor lets go of the plan while the tools, the
    // room and the base's plan are all still there.
    ~ChooserFixture() { editor.m_data.reset(); }

    // The piece whose outline holds the plan point.
    std::shared_ptr<Tarvex::mesh::MeshEdge> pieceAt(const CMPoint& point)
    {
        // The filled list is not read again; the search below goes over the mesh's outlines
        // itself.
        CClickList list;
        EXPECT_TRUE(tools->m_AddCustomLayerItems(editor, list));
        for (const auto& outline : mesh().m_GetOuterOutlines())
            for (const auto& piece : outline) {
                // A throwaway item for each piece asks the same hit test that the tests use. The
                // test takes a device point, hence the conversion, and the first piece that
                // answers is returned.
                RoomCreatorChooseWallsClickItem item(piece, CMRect());
                if (item.m_HitTestExact(editor, nullptr, plan->m_mapping, plan->m_mapping.m_PlanToScreen(point)))
                    return piece;
            }
        return nullptr;
    }
};

TEST(RoomCreatorChooseWalls, EveryOuterPieceIsATarget)
{
    ChooserFixture f;
    CClickList list;
    EXPECT_TRUE(f.tools->m_AddCustomLayerItems(f.editor, list));
    size_t pieces = 0;
    for (const auto& outline : f.mesh().m_GetOuterOutlines())
        pieces += outline.size();
    // Guards against a mesh without outlines, for which the target list would prove nothing.
    EXPECT_GT(pieces, 0U);
    EXPECT_FALSE(list.m_IsEmpty());
    // Without a chooser the plan's own targets follow.
    f.tools->m_SetWallChooser(nullptr);
    EXPECT_FALSE(f.tools->m_AddCustomLayerItems(f.editor, list));
}

TEST(RoomCreatorChooseWalls, AClickStartsFromThePiecesWallAtThePositionEvenBeyondItsEnds)
{
    ChooserFixture f;
    // The room's top wall runs from (0, 0) to (4000, 0) with the room below it at positive y, so
    // this point is halfway along and 50 outside.
    const auto piece = f.pieceAt(CMPoint(2000, -50));
    ASSERT_NE(piece, nullptr);
    const auto wall = piece->m_wall.lock();
    ASSERT_NE(wall, nullptr);
    RoomCreatorChooseWallsClickItem item(piece, CMRect());
    struct Case {
        const char* name;
        CMPoint point;
    } cases[] = {{"on the wall", {2000, -50}}, {"before its start", {-700, -50}}, {"beyond its end", {4800, -50}}};
    // One item serves all cases. It is clicked without a hit test first, so the points at x -700
    // and 4800 reach it although they lie off the 4000 long wall.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A click ends the choice, so each case needs a new chooser, and an emptied list so that
        // the count below is its own.
        f.tools->m_SetWallChooser(std::make_shared<RoomCreatorChooseWalls>(f.editor));
        f.tools->starts.clear();
        f.editor.m_RunEvent([&](CurrentCycle& cycle) {
            item.m_OnClick(cycle, f.plan->m_mapping, f.plan->m_mapping.m_PlanToScreen(test.point));
        });
        // Gives a start queued by the click an event to run in before the checks.
        f.editor.m_RunEvent();
        EXPECT_EQ(f.tools->m_GetWallChooser(), nullptr);
        ASSERT_EQ(f.tools->starts.size(), 1U);
        EXPECT_EQ(f.tools->starts[0].wall, wall);
        // The position of the plan point of the clicked pixel, handed on as
        // it is: negative before the wall, beyond its length after it.
        const CMPoint clicked = f.plan->m_mapping.m_ScreenToPlan(f.plan->m_mapping.m_PlanToScreen(test.point));
        EXPECT_EQ(f.tools->starts[0].position, wall->m_GetLine().m_DistanceAlong(clicked));
        // The wall starts at x 0 and runs towards positive x, so the position is the plan x: about
        // -700, 2000 or 4800. The tolerance takes up what rounding to a pixel and back loses.
        EXPECT_NEAR(f.tools->starts[0].position, test.point.m_x, 10);
        EXPECT_TRUE(f.editor.m_IsRoomCreatorRunning());
        // The next case must not find this creator still running, or its own check would pass
        // without a start.
        f.editor.m_CloseRoomCreator();
    }
}

TEST(RoomCreatorChooseWalls, APieceRebuiltSinceTheListWasMadeDoesNothing)
{
    ChooserFixture f;
    const CMPoint point(2000, -50);
    auto piece = f.pieceAt(point);
    ASSERT_NE(piece, nullptr);
    RoomCreatorChooseWallsClickItem item(piece, CMRect());
    // Drops the test's own hold on the piece, which would otherwise keep the old edge alive
    // through the rebuild.
    piece.reset();
    f.floor->m_RebuildMesh();
    // The same point hit the piece before the rebuild, so a miss now comes from the piece and not
    // from the place.
    const CMPoint pixel = f.plan->m_mapping.m_PlanToScreen(point);
    EXPECT_FALSE(item.m_HitTestExact(f.editor, nullptr, f.plan->m_mapping, pixel));
    f.editor.m_RunEvent([&](CurrentCycle& cycle) { item.m_OnClick(cycle, f.plan->m_mapping, pixel); });
    f.editor.m_RunEvent();
    EXPECT_TRUE(f.tools->starts.empty());
    // The choice stays open, so the user can still pick a wall.
    EXPECT_NE(f.tools->m_GetWallChooser(), nullptr);
}

TEST(RoomCreatorChooseWalls, AQueuedStartWhoseWallWentStartsNothing)
{
    ChooserFixture f;
    auto piece = f.pieceAt(CMPoint(2000, -50));
    ASSERT_NE(piece, nullptr);
    // This wall belongs to no room, so apart from the action the test holds the only reference to
    // it. The piece stays alive, which leaves the lost wall as the one thing that can stop the
    // start.
    auto wall = std::make_shared<CNormalWall>(std::shared_ptr<CRoom>());
    auto action = std::make_shared<StartRoomFromChosenWall>(wall, 100, piece);
    wall.reset();
    f.editor.m_QueueActionWithSource(action, "test");
    f.editor.m_RunEvent();
    EXPECT_TRUE(f.tools->starts.empty());
}

TEST(RoomCreatorChooseWalls, WithAMappingScaleOfZeroTheDevicePointIsThePlanPoint)
{
    ChooserFixture f;
    const auto piece = f.pieceAt(CMPoint(2000, -50));
    ASSERT_NE(piece, nullptr);
    const auto wall = piece->m_wall.lock();
    // A copy, so the plan's own mapping keeps its scale.
    CQVRMapping flat = f.plan->m_mapping;
    flat.m_scale = 0;
    RoomCreatorChooseWallsClickItem item(piece, CMRect());
    EXPECT_TRUE(item.m_HitTestExact(f.editor, nullptr, flat, CMPoint(2000, -50)));
    f.editor.m_RunEvent([&](CurrentCycle& cycle) { item.m_OnClick(cycle, flat, CMPoint(1500, -50)); });
    f.editor.m_RunEvent();
    ASSERT_EQ(f.tools->starts.size(), 1U);
    // Plan coordinates go in as device coordinates with no conversion, so the position is compared
    // exactly with that of (1500, -50).
    EXPECT_EQ(f.tools->starts[0].position, wall->m_GetLine().m_DistanceAlong(CMPoint(1500, -50)));
}

TEST(RoomCreatorChooseWalls, CancelEndsTheChoice)
{
    ChooserFixture f;
    f.editor.m_QueueActionWithSource(std::make_shared<UITTRoomCreatorChooseWall::Cancel>(), "test");
    f.editor.m_RunEvent();
    EXPECT_EQ(f.tools->m_GetWallChooser(), nullptr);
    EXPECT_TRUE(f.tools->starts.empty());
    EXPECT_FALSE(f.editor.m_IsRoomCreatorRunning());
}

TEST(RoomCreatorStartFromDoor, TheSectionGoesWhenTheMeshLinksAnEdgeToIt)
{
    ChooserFixture f;
    const auto wall = f.room->m_walls[0];
    const auto section = wall->m_GetSectionAt(1500);
    ASSERT_NE(section, nullptr);
    // The case depends on this link between mesh edge and section, so it is checked before the
    // creator is made.
    ASSERT_NE(f.mesh().m_FindEdgeForWallSection(section.get()), nullptr);
    auto creator = roomcreator::RoomCreator::m_CreateFromDoor(f.editor, wall, nullptr, 1500, false);
    ASSERT_NE(creator, nullptr);
    // The creator refers to its start section weakly; the section itself is kept alive here by the
    // local pointer and compared by identity.
    EXPECT_EQ(creator->m_startSection.lock(), section);
}

} // namespace
