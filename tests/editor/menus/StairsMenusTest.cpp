// Stairs on the headless editor with the item editors and menus: the start
// and end menus, walking up and down (a missing floor made), the floor a
// stairs reaches realigned by dragging the stairs there, the arrow, the
// stairwell preview, editing and reset as undo steps, the "More..." menu, an
// action run after its stairs were deleted, and the stairwell outline drawn
// on both floors.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/AppState.h"
#include "editor/ItemHandles.h"
#include "editor/RoomToolServices.h"
#include "editor/catalogue/ItemCreators.h"
#include "editor/items/StairsActions.h"
#include "editor/items/StairsEditors.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/ItemMenus.h"
#include "editor/menus/StairsMenus.h"
#include "model/items/stairs/CRoomItemStairsSpiral.h"
#include "model/items/stairs/RoomItemStairsNormal.h"
#include "tests/editor/items/ItemsTestScene.h"
#include "tests/editor/menus/MenuTestSupport.h"
#include "tests/support/RecordingDrawing.h"

namespace {

using namespace Tarvex::editor;
using Tarvex::RoomItemStairsNormal;
using tarvex_test::DrainQueue;
using tarvex_test::ItemsScene;

// Counts the requests to start drawing or scanning a room instead of carrying them out, so the
// walking tests can tell which method was chosen for a newly made, empty floor.
class RecordingRoomTools : public RoomToolServices {
public:
    void m_StartQuickDraw(CQVRBaseApp_Edit& /*editor*/) override { ++quickDraws; }
    void m_StartLidarAfterMessage(CQVRBaseApp_Edit& /*editor*/) override { ++scans; }
    int quickDraws = 0;
    int scans = 0;
};

// Straight stairs from (1430, 0) down the screen to y = 3000 in the room
// (0, 0)-(4000, 3000) of the first floor, leading up; with a second floor
// (a room of its own) when asked.
struct StairsMenuScene : ItemsScene {
    // Made before the constructor's body runs, which passes it on to the editor.
    std::shared_ptr<RecordingRoomTools> roomTools = std::make_shared<RecordingRoomTools>();
    std::shared_ptr<RoomItemStairsNormal> stairs;
    // Stays null, like upperRoom, in a scene of one floor, so showUpper is only for scenes made
    // with two.
    std::shared_ptr<CFloor> upper;
    std::shared_ptr<CRoom> upperRoom;

    explicit StairsMenuScene(bool twoFloors)
    {
        InstallItemMenus(editor);
        editor.m_SetRoomToolServices(roomTools);
        RoomItemStairsNormalEditorCreator creator(0, 0, 0, 1);
        stairs = std::dynamic_pointer_cast<RoomItemStairsNormal>(
            creator.m_CreateItem(editor, room, room->m_walls.at(0), CMPoint(1000, 100), 0, true, ""));
        // Placed with the same four values as the creator above, by a drag from (1000, 100) down
        // to (1000, 200), which fixes the direction of the flight.
        PlaceNewNormalStairs(*stairs, {0, 0, 0, 1}, CMPoint(1000, 100), CMPoint(1000, 200), plan.m_mapping);
        room->m_items.push_back(stairs);
        // Done once the stairs are placed and in the room, so that their parts match the final
        // position.
        stairs->m_RebuildParts();
        if (twoFloors) {
            upper = plan.m_AddFloor(1);
            // Spans (-1000, -500) to (5000, 3500), so the lower room lies wholly inside it. The
            // first floor stays the current one until a test calls showUpper.
            upperRoom = fixture.addRectangle(-1000, -500, 6000, 4000, upper.get());
        }
    }
    // Switches floors directly, without the undo steps, queued actions or view changes of a walk.
    void showUpper() { plan.m_currentFloor = upper; }
    std::vector<std::string> menuTexts(const std::shared_ptr<CRoomItem>& item)
    {
        std::vector<std::string> texts;
        // Builds a separate menu for reading only; the one open in the editor is left alone. An
        // item that offers no menu gives an empty list.
        const std::shared_ptr<CItemMenu> menu = CreateItemMenu(editor, item);
        if (!menu)
            return texts;
        // The rows are filled in here, so reading them any earlier would find none.
        menu->BuildMenu(editor);
        for (const auto& row : menu->m_rows)
            texts.push_back(row->IsSeparator() ? "-" : row->GetText());
        return texts;
    }
    std::vector<std::string> openMenuTexts()
    {
        std::vector<std::string> texts;
        // Reads the menu an action left open, which is how the tests see whether it was rebuilt
        // after a change.
        if (editor.m_itemMenu)
            for (const auto& row : editor.m_itemMenu->m_menu->m_rows)
                texts.push_back(row->IsSeparator() ? "-" : row->GetText());
        return texts;
    }
};

bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(StairsMenus, StartAndEndMenusOfferTheWalkEachWay)
{
    StairsMenuScene scene(true);
    // The current floor decides which menu the same stairs get: on their own floor the start menu
    // with all the settings, on the floor they reach the shorter end menu with the way back and
    // the stairwell rows.
    EXPECT_EQ(scene.menuTexts(scene.stairs),
              (std::vector<std::string>{"Go upstairs...", "More...", "-", "Stairs lead up", "Stairs lead down", "-",
                                        "Show arrow", "-", "Delete"}));
    scene.showUpper();
    EXPECT_EQ(scene.menuTexts(scene.stairs),
              (std::vector<std::string>{"Go downstairs...", "Preview 3D Stairwells", "Edit 3D Stairwell", "-"}));
    // A stairwell with a value other than 0 is enough to bring in the reset row.
    scene.stairs->m_stairwell = {0, 0, 1500};
    EXPECT_TRUE(Contains(scene.menuTexts(scene.stairs), "Reset 3D Stairwell"));
    // Leading down, the end menu goes up.
    scene.stairs->m_subType = 1;
    // The floor reached now comes first in the plan and the stairs' own floor second. The reached
    // floor is still the current one, so going back means going up.
    scene.plan.m_floors = {scene.upper, scene.fixture.floor};
    EXPECT_EQ(scene.menuTexts(scene.stairs).front(), "Go upstairs...");
    // Stairs whose room has gone have no menu.
    scene.room->m_floor.reset();
    EXPECT_TRUE(scene.menuTexts(scene.stairs).empty());
}

TEST(StairsMenus, SpiralStairsHaveNoMoreRow)
{
    StairsMenuScene scene(false);
    RoomItemStairsSpiralEditorCreator creator(0, 3);
    auto spiral = creator.m_CreateItem(scene.editor, scene.room, scene.room->m_walls.at(0), CMPoint(2000, 500), 0,
                                       true, "");
    scene.room->m_items.push_back(spiral);
    const auto texts = scene.menuTexts(spiral);
    // An empty list would also lack "More...", so the menu is shown to exist first.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Go upstairs...");
    EXPECT_FALSE(Contains(texts, "More..."));
}

TEST(StairsWalk, UpFromTheTopFloorMakesAFloorAndStartsQuickDraw)
{
    StairsMenuScene scene(false);
    const std::shared_ptr<CFloor> lower = scene.fixture.floor;
    scene.run(std::make_shared<WalkStairs>(scene.stairs));
    // The new floor goes after the existing one and becomes the current floor; the old floor
    // object itself is kept in place.
    ASSERT_EQ(scene.plan.m_floors.size(), 2U);
    EXPECT_EQ(scene.plan.m_floors[0], lower);
    EXPECT_EQ(scene.plan.m_GetCurrentFloor(), scene.plan.m_floors[1]);
    EXPECT_EQ(scene.undoLabels().back(), "Create floor");
    // The new floor is empty, so drawing its first room starts at once.
    EXPECT_EQ(scene.roomTools->quickDraws, 1);
    EXPECT_FALSE(scene.editor.m_itemMenu);
}

TEST(StairsWalk, DownFromTheFirstFloorInsertsOneBeforeIt)
{
    StairsMenuScene scene(true);
    scene.stairs->m_subType = 1;
    // With this value the new floor's first room is scanned; the test above leaves it alone and
    // gets QuickDraw.
    scene.editor.m_state->m_lastRoomMethod = 2;
    scene.run(std::make_shared<WalkStairs>(scene.stairs));
    ASSERT_EQ(scene.plan.m_floors.size(), 3U);
    // Inserting at the front moves the stairs' own floor from index 0 to 1, so a floor index kept
    // from before the walk would now be off by one.
    EXPECT_EQ(scene.plan.m_floors[1], scene.fixture.floor);
    EXPECT_EQ(scene.plan.m_GetCurrentFloor(), scene.plan.m_floors[0]);
    EXPECT_EQ(scene.roomTools->quickDraws, 0);
    EXPECT_EQ(scene.roomTools->scans, 1) << "the scan is queued for the empty floor";
}

TEST(StairsWalk, BackFromTheFloorReachedToAFloorOfOneRoom)
{
    StairsMenuScene scene(true);
    scene.showUpper();
    // On the floor reached, the same action leads back to the stairs' own floor, which exists, so
    // no floor is made and no drawing started.
    scene.run(std::make_shared<WalkStairs>(scene.stairs));
    EXPECT_EQ(scene.plan.m_GetCurrentFloor(), scene.fixture.floor);
    EXPECT_EQ(scene.plan.m_floors.size(), 2U);
    // With just one room on the floor there is no choice to make: it becomes the current room, and
    // the view is zoomed to 0.8.
    EXPECT_EQ(scene.plan.m_GetCurrentRoom(), scene.room);
    EXPECT_DOUBLE_EQ(scene.plan.m_mapping.m_zoomFactor, 0.8);
    EXPECT_FALSE(Contains(scene.undoLabels(), "Create floor"));
    EXPECT_EQ(scene.roomTools->quickDraws, 0);
}

TEST(StairsRealignment, DraggingStairsOnTheFloorReachedMovesThatFloorBack)
{
    StairsMenuScene scene(true);
    scene.showUpper();
    const CMPoint anchor = scene.stairs->m_absAnchor;
    const CMPoint roomStart = scene.upperRoom->m_walls.at(0)->m_start;
    // A copy and not a reference, since the plan's own mapping is changed below.
    const CQVRMapping before = scene.plan.m_mapping;
    RoomItemExtenderEditor& typeEditor = scene.editors->m_GetItemEditor(scene.editor, *scene.stairs);

    // A drag that ends where it began changes nothing and queues nothing.
    DrainQueue(scene.editor);
    // The last argument is the anchor from before the drag; equal to the present one, it means
    // that the stairs did not move.
    typeEditor.m_OnDragEnded(scene.editor, *scene.stairs, anchor);
    EXPECT_TRUE(DrainQueue(scene.editor).empty());
    EXPECT_EQ(scene.upperRoom->m_walls.at(0)->m_start, roomStart);

    // Stands for the drag itself, with the stairs 300 to the right when the pointer is let go.
    scene.stairs->m_absAnchor = anchor + CMPoint(300, 0);
    typeEditor.m_OnDragEnded(scene.editor, *scene.stairs, anchor);
    EXPECT_EQ(scene.stairs->m_absAnchor, anchor) << "the stairs stay on their own floor";
    // Moving the stairs right against this floor is the same as moving the floor left under them.
    // So the stairs go back to their old anchor and the upper room takes the opposite shift, -300.
    EXPECT_EQ(scene.upperRoom->m_walls.at(0)->m_start, roomStart - CMPoint(300, 0));
    const auto queued = DrainQueue(scene.editor);
    // The order matters: the refresh refits the view, so the restoring of the mapping has to come
    // after it.
    ASSERT_EQ(queued.size(), 2U);
    EXPECT_TRUE(std::dynamic_pointer_cast<CQVRBaseApp_Edit::RefreshPlan>(queued[0]));
    EXPECT_EQ(queued[0]->m_source, "RoomItemStairsEditor::m_AfterMove-CQVRBaseApp_Edit::RefreshPlan");
    EXPECT_TRUE(std::dynamic_pointer_cast<RestoreMapping>(queued[1]));
    EXPECT_EQ(queued[1]->m_source, "RoomItemStairsEditor::m_AfterMove-RestoreMapping");

    // The refresh refits the view; the saved mapping then comes back.
    scene.plan.m_mapping.m_SetScales(0.3, 1.0);
    // DrainQueue took the actions out, so they are put back in the same order to be run for real.
    for (const auto& action : queued)
        scene.editor.m_QueueAction(action);
    scene.editor.m_RunScheduledPasses();
    // All four parts of the mapping are compared, because a view restored only in part would still
    // jump on the screen.
    EXPECT_EQ(scene.plan.m_mapping.m_scale, before.m_scale);
    EXPECT_EQ(scene.plan.m_mapping.m_deviceOrigin, before.m_deviceOrigin);
    EXPECT_EQ(scene.plan.m_mapping.m_planCentre, before.m_planCentre);
    EXPECT_EQ(scene.plan.m_mapping.m_zoomFactor, before.m_zoomFactor);
}

TEST(StairsRealignment, OnTheirOwnFloorStairsMoveAsAnyItem)
{
    StairsMenuScene scene(true);
    const CMPoint anchor = scene.stairs->m_absAnchor;
    scene.stairs->m_absAnchor = anchor + CMPoint(300, 0);
    // Empties the queue of anything left from setting up the scene, so that the last check sees
    // only what the drag adds.
    DrainQueue(scene.editor);
    scene.editors->m_GetItemEditor(scene.editor, *scene.stairs)
        .m_OnDragEnded(scene.editor, *scene.stairs, anchor);
    // Here the new anchor is kept, the opposite of the drag on the floor reached, where it is put
    // back.
    EXPECT_EQ(scene.stairs->m_absAnchor, anchor + CMPoint(300, 0));
    EXPECT_TRUE(DrainQueue(scene.editor).empty());
}

TEST(StairsActions, ShowArrowIsOneUndoStep)
{
    StairsMenuScene scene(false);
    const std::size_t steps = scene.undoLabels().size();
    scene.run(std::make_shared<ToggleArrow>(scene.stairs));
    EXPECT_EQ(scene.stairs->m_special, 1);
    ASSERT_EQ(scene.undoLabels().size(), steps + 1);
    EXPECT_EQ(scene.undoLabels().back(), "Toggle item property");
    // The test opens no menu itself, so the row read here comes from the menu that the action put
    // up.
    EXPECT_TRUE(Contains(scene.openMenuTexts(), "Show arrow"));
    scene.run(std::make_shared<ToggleArrow>(scene.stairs));
    EXPECT_EQ(scene.stairs->m_special, 0);
}

TEST(StairsActions, StairwellPreviewEditingAcrossTwoStairsAndReset)
{
    StairsMenuScene scene(true);
    scene.showUpper();
    // Preview: the setting goes on and off.
    scene.run(std::make_shared<PreviewStairwells>(scene.stairs));
    // The preview is a setting of the editor, not of the stairs, and is stored as the text "1" or
    // "0".
    EXPECT_EQ(scene.editor.m_settings.m_Get("preview_stairwell"), "1");
    scene.run(std::make_shared<PreviewStairwells>(scene.stairs));
    EXPECT_EQ(scene.editor.m_settings.m_Get("preview_stairwell"), "0");

    // Editing on for one stairs: another straight stairs shows its
    // stairwell handles too; the same row switches it off.
    RoomItemStairsNormalEditorCreator creator(0, 0, 0, 1);
    auto other = std::dynamic_pointer_cast<RoomItemStairsNormal>(
        creator.m_CreateItem(scene.editor, scene.room, scene.room->m_walls.at(0), CMPoint(3000, 100), 0, true, ""));
    PlaceNewNormalStairs(*other, {0, 0, 0, 1}, CMPoint(3000, 100), CMPoint(3000, 200), scene.plan.m_mapping);
    scene.room->m_items.push_back(other);
    other->m_RebuildParts();
    RoomItemExtenderEditor& typeEditor = scene.editors->m_GetItemEditor(scene.editor, *other);
    EXPECT_EQ(typeEditor.m_GetHandlesFor(scene.editor, *other).size(), 2U) << "the flight's end and the break";
    scene.run(std::make_shared<EditStairwell>(scene.stairs));
    EXPECT_TRUE(IsEditingStairwell(scene.editor));
    const auto handles = typeEditor.m_GetHandlesFor(scene.editor, *other);
    // Stops the test before handles[2] is read if the third handle is missing.
    ASSERT_EQ(handles.size(), 3U);
    EXPECT_EQ(handles[2].m_kind, 2);
    // A drag of the back edge stores the stairwell; the stairs stay as they were.
    const int32_t size = other->m_size;
    auto handle = std::make_shared<ItemHandle>(other, handles[2].m_offset, 2);
    // The exit line is the far end of the flight, which runs down the screen, so a point 1200 less
    // in y lies back towards the start. The distance from the line, 1200, is what is stored.
    const CMLine exit = other->m_GetTopLine();
    typeEditor.m_OnHandleDrag(scene.editor, *handle, exit.m_origin + CMPoint(0, -1200));
    EXPECT_EQ(other->m_stairwell.back, 1200);
    EXPECT_EQ(other->m_size, size);
    // Editing was begun from the first stairs and is ended from the second: it is one mode for the
    // editor, not a state of each stairs.
    scene.run(std::make_shared<EditStairwell>(other));
    EXPECT_FALSE(IsEditingStairwell(scene.editor));

    // Reset: a step of its own, and the row goes.
    EXPECT_TRUE(Contains(scene.menuTexts(other), "Reset 3D Stairwell"));
    scene.run(std::make_shared<ResetStairwell>(other));
    EXPECT_EQ(other->m_stairwell.back, 0);
    EXPECT_EQ(scene.undoLabels().back(), "Reset stairwell");
    // With the stairwell back at 0 there is nothing left to reset.
    EXPECT_FALSE(Contains(scene.menuTexts(other), "Reset 3D Stairwell"));

    // Editing ends when its stairs go.
    scene.run(std::make_shared<EditStairwell>(other));
    EXPECT_TRUE(IsEditingStairwell(scene.editor));
    // The temporary pointer used for the comparison is gone at the end of the statement, so it
    // does not keep the stairs alive.
    std::erase(scene.room->m_items, std::shared_ptr<CRoomItem>(other));
    other.reset();
    // The handle was made with the stairs and may hold them too, so it is dropped before the
    // check.
    handle.reset();
    // Passes only if the editor's own note of the edited stairs does not keep them alive.
    EXPECT_FALSE(IsEditingStairwell(scene.editor));
}

TEST(StairsActions, TheMoreMenuAndItsChanges)
{
    StairsMenuScene scene(false);
    scene.run(std::make_shared<ShowMoreMenu>(scene.stairs));
    // A one-flight stairs has no turn to angle.
    EXPECT_EQ(scene.openMenuTexts(), (std::vector<std::string>{"Inner rail", "-", "Standard 1st step", "Both sides",
                                                               "No first step", "-", "Main menu..."}));
    scene.run(std::make_shared<ChangeStairsFirstStep>(scene.stairs, 2));
    EXPECT_EQ(scene.stairs->m_firstStep, 2);
    EXPECT_EQ(scene.undoLabels().back(), "Toggle first step");
    // The "More..." menu is still the open one, so several changes can be made in a row.
    EXPECT_EQ(scene.openMenuTexts().front(), "Inner rail");
    scene.run(std::make_shared<ChangeStairsInnerRail>(scene.stairs));
    // The rail starts switched on, so the first toggle turns it off.
    EXPECT_EQ(scene.stairs->m_innerRail, 0);
    EXPECT_EQ(scene.undoLabels().back(), "Toggle inner rail");

    // "Angled turn": only above 0.8 times the width (688 for the default).
    struct Case {
        int32_t depth;
        std::size_t controls;
        bool offered;
    } cases[] = {{688, 2, false}, {689, 2, true}, {2000, 3, true}, {2000, 4, false}};
    // A width of 860 puts the limit at 688, and the depth must be greater: 688 fails and 689
    // passes. Two or three control points are accepted, while four are too many even at a depth of
    // 2000.
    for (const Case& c : cases) {
        scene.stairs->m_depth = c.depth;
        scene.stairs->m_controls.assign(c.controls, CMPoint(0, 1000));
        // The rows are added straight to a plain test menu, so no menu has to be opened for each
        // case.
        tarvex_test::TestItemMenu menu;
        AddStairsMoreMenuRows(scene.editor, scene.stairs, menu);
        // The row comes first when offered; otherwise "Inner rail" is in its place, so looking at
        // the front row is enough.
        EXPECT_EQ(menu.m_rows.front()->GetText() == "Angled turn", c.offered) << c.depth << " " << c.controls;
    }
}

TEST(StairsActions, ActionsOfDeletedStairsDoNothing)
{
    StairsMenuScene scene(false);
    std::weak_ptr<CRoomItem> weak = scene.stairs;
    // All nine actions are made while the stairs still exist, as though they had been queued just
    // before the deletion.
    const std::vector<std::shared_ptr<CAction>> actions = {
        std::make_shared<WalkStairs>(scene.stairs),        std::make_shared<ToggleArrow>(scene.stairs),
        std::make_shared<PreviewStairwells>(scene.stairs), std::make_shared<EditStairwell>(scene.stairs),
        std::make_shared<ResetStairwell>(scene.stairs),    std::make_shared<ShowMoreMenu>(scene.stairs),
        std::make_shared<ChangeStairsAngledTurn>(scene.stairs), std::make_shared<ChangeStairsInnerRail>(scene.stairs),
        std::make_shared<ChangeStairsFirstStep>(scene.stairs, 1)};
    scene.room->m_items.clear();
    // The floor keeps its own list of stairs beside the room's items, so both must be emptied
    // before the object can go.
    scene.fixture.floor->m_stairs.clear();
    scene.stairs.reset();
    // Shows that none of the actions holds the stairs strongly; if one did, the loop below would
    // work on living stairs.
    ASSERT_TRUE(weak.expired());
    const std::size_t steps = scene.undoLabels().size();
    for (const auto& action : actions)
        scene.run(action);
    // WalkStairs would have made a second floor here, as it does for living stairs on the top
    // floor.
    EXPECT_EQ(scene.plan.m_floors.size(), 1U);
    EXPECT_EQ(scene.undoLabels().size(), steps);
    // The setting must be absent altogether, not merely "0", since even one toggle would have
    // stored a value.
    EXPECT_FALSE(scene.editor.m_settings.m_GetValue("preview_stairwell"));
    EXPECT_FALSE(IsEditingStairwell(scene.editor));
}

// Records the opacity of each outline.
class OutlineDrawing : public tarvex_test::RecordingDrawing {
public:
    void m_DrawPolygonSkia(const std::vector<CRealPoint>& points, int colour, int dashKind, float width,
                           float opacity) override
    {
        // The outline is told from the other polygons by its colour, dash and width together. A
        // change to any of these in the drawing code has to be made here as well, or nothing is
        // recorded.
        if (colour == 0xC00000 && dashKind == Tarvex::DashDashes && width == 20.0f)
            outlines.push_back(opacity);
        // Passed on in every case, so that the base class still records the call.
        RecordingDrawing::m_DrawPolygonSkia(points, colour, dashKind, width, opacity);
    }
    std::vector<float> outlines;
};

TEST(StairsDrawing, TheStairwellOutlineWhileEditedOnBothFloors)
{
    StairsMenuScene scene(true);
    RoomItemExtenderEditor& typeEditor = scene.editors->m_GetItemEditor(scene.editor, *scene.stairs);
    for (bool upperFloor : {false, true}) {
        SCOPED_TRACE(upperFloor ? "floor reached" : "own floor");
        scene.plan.m_currentFloor = upperFloor ? scene.upper : scene.fixture.floor;
        // Both rounds share one scene, so the edited stairs and the preview setting are cleared
        // for each floor before the plain drawing is made.
        scene.editor.m_state->m_stairwellItem.reset();
        scene.editor.m_settings.m_Set("preview_stairwell", "0");
        scene.editor.m_state->m_menuItem = scene.stairs;
        OutlineDrawing plain;
        typeEditor.m_DrawHighlight(scene.editor, plain, scene.stairs, false);
        EXPECT_TRUE(plain.outlines.empty());
        EXPECT_FALSE(plain.calls.empty()) << "the flights are drawn";

        scene.editor.m_settings.m_Set("preview_stairwell", "1");
        OutlineDrawing preview;
        typeEditor.m_DrawHighlight(scene.editor, preview, scene.stairs, false);
        // A preview shows only on the floor reached, faintly at 0.2; on the stairs' own floor
        // nothing is outlined.
        EXPECT_EQ(preview.outlines, upperFloor ? std::vector<float>{0.2f} : std::vector<float>{});

        scene.editor.m_settings.m_Set("preview_stairwell", "0");
        scene.editor.m_state->m_stairwellItem = scene.stairs;
        OutlineDrawing edited;
        typeEditor.m_DrawHighlight(scene.editor, edited, scene.stairs, false);
        typeEditor.m_DrawTrackerExtras(scene.editor, *scene.stairs, edited);
        // Two outlines at full opacity come from the two calls above together, and the result is
        // the same on either floor.
        EXPECT_EQ(edited.outlines, (std::vector<float>{1.0f, 1.0f}));
        // A count of 0 means that each transform applied while drawing was taken off again.
        EXPECT_EQ(edited.m_transformApplied, 0) << "the surface is left as it was";
    }
}

} // namespace

namespace {

// The same realignment driven by the pointer: the stairs pressed on the
// floor they reach and dragged 30 pixels (300 plan units) to the right.
TEST(StairsRealignment, APointerDragOnTheFloorReachedMovesThatFloor)
{
    StairsMenuScene scene(true);
    scene.showUpper();
    scene.editor.m_Paint();
    const CMPoint roomStart = scene.upperRoom->m_walls.at(0)->m_start;
    const CMPoint anchor = scene.stairs->m_absAnchor;
    // Saved after the painting, so the comparison at the end is with the view the pointer
    // positions refer to.
    const CQVRMapping before = scene.plan.m_mapping;
    // Plan (1000, 1500), inside the stairs, is pixel (200, 250).
    scene.editor.m_PointerPress(CMPoint(200, 250));
    // Six moves of 5 pixels with the button held make up the 30 pixels. At 10 plan units a pixel
    // that is the 300 checked below.
    for (int x = 205; x <= 230; x += 5)
        scene.editor.m_PointerMove(CMPoint(x, 250), true);
    scene.editor.m_PointerRelease(CMPoint(230, 250));
    // Lets the refresh of the plan and the restoring of the view, both queued at the end of the
    // drag, take place.
    scene.editor.m_RunScheduledPasses();
    // The plan was refreshed: its objects were read back.
    CQVRData& plan = *scene.editor.m_GetData();
    // The floors, rooms and items are looked up again from here on, because the scene's own
    // pointers still lead to the objects from before the refresh.
    ASSERT_EQ(plan.m_floors.size(), 2U);
    const auto& upperRooms = plan.m_floors[1]->m_rooms;
    ASSERT_EQ(upperRooms.size(), 1U);
    EXPECT_EQ(upperRooms.front()->m_walls.at(0)->m_start, roomStart - CMPoint(300, 0));
    const auto& lowerItems = plan.m_floors[0]->m_rooms.front()->m_items;
    ASSERT_FALSE(lowerItems.empty());
    // The scene put the stairs in last, so they are the last item of the room. Their anchor is
    // unchanged although the pointer dragged them.
    EXPECT_EQ(lowerItems.back()->m_absAnchor, anchor);
    // The floor being viewed must also survive the refresh, or the user would land on another
    // floor after the drag.
    EXPECT_EQ(plan.m_GetCurrentFloor(), plan.m_floors[1]);
    EXPECT_EQ(plan.m_mapping.m_scale, before.m_scale);
    EXPECT_EQ(plan.m_mapping.m_planCentre, before.m_planCentre);
    EXPECT_EQ(plan.m_mapping.m_deviceOrigin, before.m_deviceOrigin);
}

} // namespace
