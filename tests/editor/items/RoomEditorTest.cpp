// The room editor on the headless editor: items within their walls and the
// offer to delete those outside, the size-arrow question, the moved-too-far
// flags of typed wall sizes, the free stretch of a wall and the actions that
// hold their room or area weakly.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/ItemMenuServices.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/RoomEditor.h"
#include "model/items/CRoomItemHyper.h"
#include "strings/Strings.h"
#include "tests/editor/items/ItemsTestScene.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::ItemsScene;

// A wall item that keeps the clearance it is given to other items.
class SpacedItem : public tarvex_test::FakeRoomItem {
public:
    using FakeRoomItem::FakeRoomItem;
    // The same answer is given for any neighbour, so a test can set the spacing through one field,
    // even after the item is in the room.
    int32_t m_GetClearanceTo(const CRoomItem& /*other*/) const override { return clearance; }
    // -1 means the item has no clearance rule, which is different from 0, a rule that asks for no
    // gap.
    int32_t clearance = -1;
};

// Puts an item on the room's first wall, which runs along x from 0 to 4000. The position is
// recalculated only after the wall and the place along it are set, since it is derived from them.
std::shared_ptr<SpacedItem> AddItem(ItemsScene& scene, int32_t onSide, int32_t size, int32_t clearance = -1)
{
    auto item = std::make_shared<SpacedItem>(scene.room, &scene.plan);
    item->m_SetWall(scene.room->m_walls.front());
    item->m_onSide = onSide;
    item->m_size = size;
    item->clearance = clearance;
    item->m_RecalculatePosition();
    scene.room->m_items.push_back(item);
    return item;
}

// The item menus' check of sizes, as a marker action.
class CheckSizesMarker : public CAction {
public:
    // Has no effect of its own; the test recognises the action by its class.
    bool RunAction(CurrentCycle& /*cycle*/) override { return true; }
};
class MenusWithCheckSizes : public ItemMenuServices {
public:
    // Records the area it was asked for, so that a test can check both that the question's button
    // came from here and which area it concerns.
    std::shared_ptr<CAction> m_MakeCheckSizes(CQVRBaseApp_Edit& /*editor*/,
                                              const std::shared_ptr<CNamedArea>& area) override
    {
        asked = area;
        return std::make_shared<CheckSizesMarker>();
    }
    std::shared_ptr<CNamedArea> asked;
};

// Descriptions that record the items whose sub-type name is asked.
class SubTypeAskLog : public ItemEditor::ItemDescriptions {
public:
    std::string m_GetItemText(CQVRBaseApp_Edit&, const CRoomItem&) override { return {}; }
    // Asking for the sub-type name is the trace by which a test sees that an item is being
    // described. The empty answers and the missing section keep the rest of the description out of
    // the way.
    std::string m_GetSubTypeName(CQVRBaseApp_Edit&, const CRoomItem& item) override
    {
        asked.push_back(&item);
        return {};
    }
    bool m_HasSection(CQVRBaseApp_Edit&, const std::string&) override { return false; }
    void m_OpenDialog(CQVRBaseApp_Edit&, const std::shared_ptr<CRoomItem>&, const std::string&, bool) override { }
    // Raw pointers, used only to compare identity; the log does not keep the items alive.
    std::vector<const CRoomItem*> asked;
};

} // namespace

// An item covers onSide plus and minus half its size and must overlap the wall by at least 1. At
// -500 with size 1000 it ends at 0 and is outside; at -499 it ends at 1 and is within. At the far
// end 4500 starts at 4000 and fails, while 4499 passes. Half of 1001 is rounded down to 500. Items
// set off from the wall, or not wall items, pass at any position.
TEST(RoomEditorChecks, TheBoundsOfAnItemOnItsWallAreStrict)
{
    ItemsScene scene; // the first wall is 4000 long
    const struct {
        int32_t onSide;
        int32_t size;
        int32_t fromWall;
        bool wallItem;
        bool within;
    } cases[] = {
        {-500, 1000, 0, true, false}, {-499, 1000, 0, true, true},  {4500, 1000, 0, true, false},
        {4499, 1000, 0, true, true},  {-500, 1001, 0, true, false}, {-499, 1001, 0, true, true},
        {9000, 1000, 200, true, true}, {9000, 1000, 0, false, true},
    };
    for (const auto& c : cases) {
        auto item = AddItem(scene, c.onSide, c.size);
        item->m_fromWall = c.fromWall;
        item->wallItem = c.wallItem;
        EXPECT_EQ(RoomEditor::m_IsWithinWall(*item), c.within) << c.onSide << "/" << c.size << "/" << c.fromWall;
    }
}

TEST(RoomEditorChecks, ItemsAllOnTheirWallsGiveNoPrompt)
{
    ItemsScene scene;
    AddItem(scene, 2000, 800);
    EXPECT_TRUE(scene.editors->m_CheckItemsWithinWalls(scene.editor, scene.room));
    // Alerts appear in the scheduled passes, so the absence of one means something only after they
    // have run.
    scene.editor.m_RunScheduledPasses();
    EXPECT_EQ(scene.editor.m_ShownAlert(), nullptr);
}

TEST(RoomEditorChecks, YesDeletesEveryItemOutside)
{
    ItemsScene scene;
    auto kept = AddItem(scene, 2000, 800);
    // This item starts at 4600, past the wall's end, and the next one ends at -500, before its
    // start.
    AddItem(scene, 5000, 800);
    AddItem(scene, -900, 800);
    scene.editor.m_state->m_menuItem = kept;
    EXPECT_FALSE(scene.editor.m_GetItemEditorServices().m_CheckItemsWithinWalls(scene.editor, scene.room));
    // The test still holds the item, so the weak pointer can only be empty because the check
    // cleared it, not because the item was destroyed.
    EXPECT_TRUE(scene.editor.m_state->m_menuItem.expired()) << "the open menu closes";
    scene.editor.m_RunScheduledPasses();
    ASSERT_NE(scene.editor.m_ShownAlert(), nullptr);
    EXPECT_EQ(scene.editor.m_ShownAlert()->m_kind, 2);
    EXPECT_EQ(scene.editor.m_ShownAlert()->m_text, scene.editor.m_GetStringsTable().m_OneMoreWallsNowToo());
    scene.editor.m_AnswerAlert(true);
    ASSERT_EQ(scene.room->m_items.size(), 1u);
    EXPECT_EQ(scene.room->m_items.front(), kept);
}

TEST(RoomEditorChecks, NoTakesTheWallChangeBack)
{
    ItemsScene scene;
    // The door covers 3100 to 3900, which fits the wall of 4000 but lies wholly past its end once
    // the wall is cut to 2500.
    auto door = AddItem(scene, 3500, 800);
    // Without this saved state there would be nothing to return to when the change is taken back.
    Undo::m_SaveUndo(scene.editor.m_undo, scene.editor, "Start");
    scene.editor.m_RunEvent([&](CurrentCycle&) {
        scene.room->m_walls.front()->m_vector = CMPoint(2500, 0);
        scene.editor.m_SetChanged("Change wall size");
    });
    // The wall change must have its own undo step by now, since answering no is expected to remove
    // exactly that step and leave "Start".
    ASSERT_EQ(scene.undoLabels().size(), 2u);
    EXPECT_FALSE(scene.editors->m_CheckItemsWithinWalls(scene.editor, scene.room));
    scene.editor.m_RunScheduledPasses();
    ASSERT_NE(scene.editor.m_ShownAlert(), nullptr);
    scene.editor.m_AnswerAlert(false);
    // Fetched again from the plan instead of using scene.room, so the check reads the plan's
    // current room even if the undo has put new objects in place.
    const auto room = scene.plan.m_floors.front()->m_rooms.front();
    EXPECT_EQ(room->m_walls.front()->m_vector, CMPoint(4000, 0));
    EXPECT_EQ(room->m_items.size(), 1u) << "the door is still there";
    EXPECT_EQ(scene.undoLabels(), std::vector<std::string>{"Start"});
}

TEST(RoomEditorChecks, DeletingOnAGoneRoomDoesNothing)
{
    ItemsScene scene;
    // The room is not added to the floor, so this pointer is its only lasting owner and the reset
    // below destroys it while the action still exists.
    auto room = std::make_shared<CRoom>(scene.fixture.floor, nullptr, nullptr, 0);
    auto action = std::make_shared<RoomEditor::DeleteItemsOutside>(room);
    room.reset();
    scene.run(action);
    EXPECT_EQ(scene.editor.m_ShownAlert(), nullptr);
}

TEST(RoomEditorQuestion, AskedOnceOnlyWhenTheSizeArrowsWereEdited)
{
    ItemsScene scene;
    auto menus = std::make_shared<MenusWithCheckSizes>();
    scene.editor.m_SetItemMenuServices(menus);

    scene.editor.m_InitHypers(scene.room);
    scene.editor.m_RunScheduledPasses();
    EXPECT_EQ(scene.editor.m_ShownAlert(), nullptr) << "sizes not edited: no question";

    // From here the size arrows count as edited. Two calls follow before the passes run, and they
    // must lead to a single alert with nothing waiting behind it.
    scene.room->m_sizesInvalidated = 1;
    scene.editor.m_InitHypers(scene.room);
    scene.editor.m_InitHypers(scene.room);
    scene.editor.m_RunScheduledPasses();
    ASSERT_NE(scene.editor.m_ShownAlert(), nullptr);
    EXPECT_EQ(scene.editor.m_ShownAlert()->m_text, scene.editor.m_GetStringsTable().m_RoomHasChangedPreviouslyEdited());
    EXPECT_EQ(scene.editor.m_ShownAlert()->m_kind, 1);
    // The first button's action has to be the one made by the item menus, asked for with the
    // room's own named area.
    EXPECT_TRUE(std::dynamic_pointer_cast<CheckSizesMarker>(scene.editor.m_ShownAlert()->m_firstAction));
    EXPECT_EQ(menus->asked, scene.room->m_namedAreas.front());
    EXPECT_TRUE(scene.editor.m_waitingAlerts.empty()) << "one change, one question";

    // While the question is on show, further changes ask nothing more.
    scene.editor.m_InitHypers(scene.room);
    scene.editor.m_RunScheduledPasses();
    EXPECT_TRUE(scene.editor.m_waitingAlerts.empty());
    // Closing the question must not bring up another one, which also shows that the calls made
    // while it was open left nothing behind.
    scene.editor.m_AnswerAlert(false);
    EXPECT_EQ(scene.editor.m_ShownAlert(), nullptr);
}

// The question is dropped, not queued, while another alert is up: the waiting list stays empty,
// and closing the first alert shows nothing new.
TEST(RoomEditorQuestion, NotAskedWhileAnotherAlertShows)
{
    ItemsScene scene;
    scene.room->m_sizesInvalidated = 1;
    scene.editor.m_ShowProblemMessage("Something else");
    scene.editor.m_RunScheduledPasses();
    ASSERT_NE(scene.editor.m_ShownAlert(), nullptr);
    scene.editor.m_InitHypers(scene.room);
    scene.editor.m_RunScheduledPasses();
    EXPECT_TRUE(scene.editor.m_waitingAlerts.empty());
    scene.editor.m_AnswerAlert(true);
    EXPECT_EQ(scene.editor.m_ShownAlert(), nullptr);
}

// The wall is 3000 long and a typed size may differ from it by 400 either way: 3400 and 2600 pass,
// 3401 and 2599 are flagged. A deduced size is exempt, even at 9000.
TEST(RoomEditorSizes, MovedTooFarFlags)
{
    const struct {
        int32_t userSize;
        int32_t deducedSize;
        int32_t flag;
    } cases[] = {{3400, 0, 0}, {3401, 0, 1}, {2600, 0, 0}, {2599, 0, 1}, {9000, 1, 0}, {3000, 0, 0}};
    for (const auto& c : cases) {
        ItemsScene scene;
        auto& walls = scene.room->m_walls; // 4000, 3000, 4000, 3000
        walls[1]->m_userSize = c.userSize;
        walls[1]->m_deducedSize = c.deducedSize;
        // Starts as the opposite of the expected flag, so the call has to write it in both
        // directions, clearing as well as setting.
        walls[1]->m_movedTooFar = 1 - c.flag;
        walls[0]->m_movedTooFar = 1; // its neighbours hold no sizes: kept
        scene.room->m_FlagChangedWallSizes();
        EXPECT_EQ(walls[1]->m_movedTooFar, c.flag) << c.userSize << "/" << c.deducedSize;
        EXPECT_EQ(walls[0]->m_movedTooFar, 1);
        EXPECT_EQ(walls[2]->m_movedTooFar, 0);
    }
}

// With a zero vector the typed 3000 would differ from the length by far more than the tolerance,
// yet the answer for both walls must be no, because the wall has no length to compare with.
TEST(RoomEditorSizes, AWallWithoutAVectorIsNeverFlagged)
{
    ItemsScene scene;
    auto& wall = *scene.room->m_walls[1];
    wall.m_userSize = 3000;
    wall.m_vector = CMPoint();
    EXPECT_EQ(CRoom::m_TestCornerWallSizes(wall, wall), std::make_pair(false, false));
}

TEST(RoomEditorSpan, FreeStretchOnTheWall)
{
    ItemsScene scene;
    auto item = AddItem(scene, 2500, 0, 0);
    // The item is already on the wall at 2500, so the full 0 to 4000 also shows that it does not
    // block itself.
    EXPECT_EQ(RoomEditor::GetFreeSpanOnWall(scene.editor, scene.room, item, 2500), std::make_pair(0, 4000))
        << "alone on its wall";
    AddItem(scene, 1000, 600, 50);
    AddItem(scene, 3500, 400, 50);
    // The neighbours cover 700 to 1300 and 3300 to 3700. Their clearance of 50 applies although
    // the item itself asks for 0, which gives 1300 + 50 = 1350 and 3300 - 50 = 3250.
    EXPECT_EQ(RoomEditor::GetFreeSpanOnWall(scene.editor, scene.room, item, 2500), std::make_pair(1350, 3250));
    // The neighbours still ask for 50, so it is the rule of the item being placed that decides
    // whether they count at all.
    item->clearance = -1; // an item without a clearance rule is bounded by nothing
    EXPECT_EQ(RoomEditor::GetFreeSpanOnWall(scene.editor, scene.room, item, 2500), std::make_pair(0, 4000));
    item->wallItem = false;
    EXPECT_EQ(RoomEditor::GetFreeSpanOnWall(scene.editor, scene.room, item, 2500), std::make_pair(0, 0))
        << "free-standing";
}

TEST(RoomEditorActions, ActionsOnAGoneRoomOrAreaDoNothing)
{
    ItemsScene scene;
    auto room = std::make_shared<CRoom>(scene.fixture.floor, nullptr, nullptr, 0);
    auto area = std::make_shared<CNamedArea>(room);
    auto afterChange = std::make_shared<RoomEditor::AfterWallChange>(room);
    auto describe = std::make_shared<RoomEditor::DescribeHyper>(area, 3);
    // Both owners go, since an area or action that held the room strongly would keep it alive and
    // hide the case being tested.
    room.reset();
    area.reset();
    scene.run(afterChange);
    scene.run(describe);
    // Neither action may leave a follow-up in the queue that would later run for a room that no
    // longer exists.
    EXPECT_TRUE(scene.editor.m_IsQueueEmpty());
}

TEST(RoomEditorActions, DescribeHyperOpensTheFirstOfItsKind)
{
    ItemsScene scene;
    auto descriptions = std::make_shared<SubTypeAskLog>();
    scene.editors->m_SetDescriptions(descriptions);
    auto area = scene.room->m_namedAreas.front();
    auto other = std::make_shared<CRoomItemHyperRoom>(scene.room, &scene.plan, 2);
    auto wanted = std::make_shared<CRoomItemHyperRoom>(scene.room, &scene.plan, 5);
    // Replaces the room's own list, so the kinds 2 and 5 are the only ones present. Kind 9 then
    // finds nothing, and kind 5 must pass over the first entry.
    area->m_hypers = {other, wanted};
    scene.run(std::make_shared<RoomEditor::DescribeHyper>(area, 9));
    EXPECT_TRUE(descriptions->asked.empty()) << "no hyper of the kind";
    scene.run(std::make_shared<RoomEditor::DescribeHyper>(area, 5));
    EXPECT_EQ(descriptions->asked, std::vector<const CRoomItem*>{wanted.get()});
}

TEST(RoomEditorActions, RefreshAfterAChangeMakesTheRoomCurrentAndFitsAPendingView)
{
    ItemsScene scene;
    scene.plan.m_fitPending = true;
    // Run inside an event, as the other changes to the plan in these tests are, so the refresh
    // gets its cycle.
    scene.editor.m_RunEvent([&](CurrentCycle&) { RoomEditor::m_RefreshRoomAfterChange(scene.editor, scene.room); });
    EXPECT_EQ(scene.plan.m_GetCurrentRoom(), scene.room);
    EXPECT_FALSE(scene.plan.m_fitPending) << "the pending fit was made";
}
