// Adding catalogue items on the headless editor with the real item editors:
// starts by key and by add-item button, the ghost's picture, placing by a
// press and by releasing a dragged ghost, the drop, cancelling and the cases
// where nothing may be placed; SVG items and the editor's symbol table.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Compression.h"
#include "drawing/CPNGStore.h"
#include "drawing/CQVRPNG.h"
#include "editor/CClickList.h"
#include "editor/FrameServices.h"
#include "editor/GhostTracker.h"
#include "editor/ItemTracker.h"
#include "editor/PointerEvents.h"
#include "editor/UiServices.h"
#include "editor/catalogue/CatalogueTools.h"
#include "editor/AppState.h"
#include "model/items/RoomItemLine.h"
#include "model/items/RoomItemNote.h"
#include "model/items/RoomItemSvg.h"
#include "model/items/SvgSymbol.h"
#include "model/items/openings/CRoomItemDoorKinds.h"
#include "tests/editor/items/ItemsTestScene.h"
#include "tests/support/PlanJsonFixtures.h"
#include "ui/CppUIElement2.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::ItemsScene;

// An image store that holds the images it is given and loads none.
class NamedImages : public CPNGStore {
public:
    // Each load fails, so the only images a lookup can find are those a test has put in with
    // m_SetImage.
    CQVRPNG* m_LoadImage(const std::string& /*name*/) override { return nullptr; }
};

// Draws and builds nothing; it keeps the name and hints it was made with, so a test can tell which
// toolbar is up and from which entry it came.
class NamedPanel : public FramePanel {
public:
    NamedPanel(std::string name, std::vector<std::string> hints) : m_name(std::move(name)), m_hints(std::move(hints))
    {
    }
    std::string m_GetName() const override { return m_name; }
    void m_BuildUI(CQVRBaseApp_Edit&, PrepareToDraw&, const CMRect&, CQVRDrawTextMeasurer*, int, int, int,
                   int) override
    {
    }
    void m_Draw(CQVRBaseApp_Edit&, Tarvex::Drawing&, int, int, int) override { }
    std::string m_name;
    std::vector<std::string> m_hints;
};

// Hands out the same FrameUi on each call, whatever editor asks, so a test can set or read the top
// toolbar through this object and see what the adder did with it.
class ToolbarUi : public UiServices {
public:
    FrameUi* m_GetUi(CQVRBaseApp_Edit&) override { return &ui; }
    FrameUi ui;
};

class AddItemPanels : public CataloguePanels {
public:
    std::shared_ptr<FramePanel> m_MakeAddItemToolbar(CQVRBaseApp_Edit&, const std::vector<std::string>& hints) override
    {
        return std::make_shared<NamedPanel>(s_addItemToolbarName, hints);
    }
};

// An add-item button as the toolbars make it: activated, it has the adder
// add its entry (nothing when it has none).
class EntryButton : public Tarvex::editor::ui::CppUIElement2 {
public:
    void m_Activate(CurrentCycle& cycle, const CMPoint&, const CMPoint&) override
    {
        // Counted before the entry is looked at, so a button without an entry still reports 1.
        // That lets a test tell a button that was never activated from one that was activated and
        // added nothing.
        ++activations;
        CQVRBaseApp_Edit& app = cycle.m_GetApp();
        // Cleared before the adder is called, because the adder reads this flag to tell a start by
        // key, which queues the ghost at once, from a start by button.
        app.m_state->m_addingByShortcut = false;
        if (entry)
            if (ItemAdder* adder = app.m_GetCatalogueServices().m_GetItemAdder(app))
                adder->m_AddItemUsingSettings(app, entry);
    }
    // Null until a test sets it; while it is null, activating the button only counts.
    std::shared_ptr<NewItemSettings> entry;
    int activations = 0;
};

// The room of ItemsScene (pixels 100..500 by 100..400, the top wall along
// y = 100) with the catalogue installed and the room current.
struct AddingScene : ItemsScene {
    // The tools are given the address of this store, not a copy, so an image that a test adds
    // after the set-up is still found.
    NamedImages images;
    std::shared_ptr<ToolbarUi> ui = std::make_shared<ToolbarUi>();
    std::shared_ptr<CatalogueTools> tools;
    // Borrowed from tools, which the scene holds for its whole life; it must not be deleted.
    CatalogueItemAdder* adder = nullptr;

    explicit AddingScene(bool touch = false)
    {
        editor.m_touchMode = touch;
        editor.m_SetUiServices(ui);
        tools = InstallCatalogueTools(editor, &images);
        tools->m_SetPanels(std::make_shared<AddItemPanels>());
        adder = &tools->m_GetAdder();
        plan.m_SetCurrentRoom(room);
    }
    std::shared_ptr<NewItemSettings> entry(const std::string& id) const
    {
        // Tests compare this pointer with the adder's m_settings, so they count on the catalogue
        // giving out the same object for the same id each time.
        return FindCatalogueEntry(tools->m_GetCatalogue(), id);
    }
    // Null when there is no tracker and also when the tracker is of another kind, such as the
    // ItemTracker that a press puts in its place. A test that means to show that tracking has
    // ended must check m_tracker itself.
    GhostTracker* ghost() const { return dynamic_cast<GhostTracker*>(editor.m_state->m_tracker.get()); }
    // The ghost's start is queued as an action and not done inside the key handler, so the
    // scheduled passes have to run before ghost() can find it.
    void key(char c)
    {
        editor.m_KeyDown(c, 0);
        editor.m_KeyUp(c, 0);
        editor.m_RunScheduledPasses();
    }
    // With held true the move counts as a drag with the button down; without it the pointer only
    // hovers, which is how a ghost is led about before the press.
    void move(const CMPoint& pixel, bool held = false)
    {
        editor.m_PointerMove(pixel, held);
        editor.m_RunScheduledPasses();
    }
    void press(const CMPoint& pixel)
    {
        editor.m_PointerPress(pixel);
        editor.m_RunScheduledPasses();
    }
    void release(const CMPoint& pixel)
    {
        editor.m_PointerRelease(pixel);
        editor.m_RunScheduledPasses();
    }
    // Looks only at the items the room owns, so a door that is merely previewed by the ghost is
    // not counted. Classes derived from CRoomItemDoorSingle do count.
    std::vector<std::shared_ptr<CRoomItem>> doors() const
    {
        std::vector<std::shared_ptr<CRoomItem>> found;
        for (const auto& item : room->m_items)
            if (dynamic_cast<CRoomItemDoorSingle*>(item.get()))
                found.push_back(item);
        return found;
    }
    // A door started by key D over the room, its ghost moved onto the top
    // wall at x = 300 pixels (2000 along the wall).
    void ghostOnTopWall()
    {
        // The pointer has to be over the room before the key, since a start by key puts the ghost
        // where the pointer is. This pixel is plan (2000, 1500), away from the walls.
        move(CMPoint(300, 250));
        key('D');
        // Three pixels below the wall line at y = 100, which is 30 plan units: near enough for the
        // ghost to take the wall and show a preview item.
        move(CMPoint(300, 103));
    }
};

// The pixel where ghostOnTopWall leaves the pointer, plan (2000, 30), so a press here does not
// shift the previewed item.
const CMPoint s_onTopWall(300, 103);

} // namespace

TEST(CatalogueAdding, AKeyStartsTheGhostWithTheAddItemToolbarAndAPendingKey)
{
    AddingScene scene;
    scene.move(CMPoint(300, 250));
    scene.key('D');
    // A non-null m_settings is the mark of an addition in progress; the tests below read null as
    // ended.
    EXPECT_EQ(scene.adder->m_settings, scene.entry("door_single.png"));
    ASSERT_TRUE(scene.ghost());
    ASSERT_TRUE(scene.editor.m_state->m_pendingShortcutKey);
    EXPECT_EQ(scene.editor.m_state->m_pendingShortcutKey->m_char, 'D');
    auto* toolbar = dynamic_cast<NamedPanel*>(scene.ui->ui.topToolbar.get());
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(toolbar->m_name, "tt_withcancel");
    EXPECT_EQ(toolbar->m_hints, scene.entry("door_single.png")->m_hints);
    // Away from every wall the ghost is the icon.
    EXPECT_FALSE(scene.ghost()->m_ghostItem);

    // A second key replaces the item; the pending key stays.
    scene.key('B');
    EXPECT_EQ(scene.adder->m_settings, scene.entry("door_double.png"));
    EXPECT_EQ(scene.editor.m_state->m_pendingShortcutKey->m_char, 'D');
}

// The adder is called directly and no passes are run afterwards, so the action stays in the queue,
// where the test can take it out and inspect it.
TEST(CatalogueAdding, AStartByKeyQueuesTheGhostAtThePointerUnderTheAddersLabel)
{
    AddingScene scene;
    scene.move(CMPoint(300, 250));
    scene.editor.m_state->m_addingByShortcut = true;
    scene.adder->m_AddItemUsingSettings(scene.editor, scene.entry("door_single.png"));
    std::shared_ptr<CAction> queued;
    ASSERT_TRUE(scene.editor.m_actionQueue->m_TryPopFront(queued));
    EXPECT_EQ(queued->m_source, "ItemAdder::m_AddItemUsingSettings-StartGhostTracker");
    auto* start = dynamic_cast<CatalogueItemAdder::StartGhostTracker*>(queued.get());
    ASSERT_TRUE(start);
    // Pixel (300, 250) in plan units: (300 - 100) * 10 = 2000 and (250 - 100) * 10 = 1500.
    EXPECT_EQ(start->m_start, CMPoint(2000, 1500));
    // Started by a button instead, the pointer still at the press: the ghost
    // waits for the pointer to move 50 pixels away.
    scene.editor.m_state->m_addingByShortcut = false;
    // Makes the distance from the press to the pointer 0, well under the 50 pixels that would let
    // the ghost start.
    scene.editor.m_pointerEvents.m_pressPixel = CMPoint(300, 250);
    scene.adder->m_AddItemUsingSettings(scene.editor, scene.entry("door_single.png"));
    // The queue must be empty here, which also shows that the start by key above queued one action
    // and no more.
    EXPECT_FALSE(scene.editor.m_actionQueue->m_TryPopFront(queued));
}

// Follows the whole path of an addition: the ghost previews the door, the press puts the door in
// the room and hands it to an ItemTracker, and the release drops it and clears the adder's
// settings, the tracker and the adding flag.
TEST(CatalogueAdding, APressOnTheWallPlacesASingleDoorAtThePress)
{
    AddingScene scene;
    scene.ghostOnTopWall();
    ASSERT_TRUE(scene.ghost());
    ASSERT_TRUE(scene.ghost()->m_ghostItem);
    EXPECT_TRUE(scene.adder->m_previewShown);
    // The preview's place along the wall, (300 - 100) * 10 = 2000, which the drop goes back to
    // when the door has not been dragged.
    EXPECT_EQ(scene.adder->m_lastOnSide, 2000);
    EXPECT_TRUE(scene.doors().empty());

    scene.press(s_onTopWall);
    // The press has already swapped the ghost for a tracker of the real item, yet the addition is
    // still open; it ends only with the release.
    EXPECT_TRUE(dynamic_cast<ItemTracker*>(scene.editor.m_state->m_tracker.get()));
    EXPECT_TRUE(scene.editor.m_state->m_addingItem);
    scene.release(s_onTopWall);

    const auto doors = scene.doors();
    ASSERT_EQ(doors.size(), 1U);
    EXPECT_EQ(doors.front()->m_GetWall(), std::shared_ptr<CWall>(scene.room->m_walls.front()));
    EXPECT_NEAR(doors.front()->m_onSide, 2000, 1);
    EXPECT_EQ(doors.front()->m_size, 762);
    EXPECT_FALSE(scene.adder->m_settings);
    EXPECT_FALSE(scene.editor.m_state->m_addingItem);
    EXPECT_FALSE(scene.editor.m_state->m_tracker);
    EXPECT_EQ(scene.room->m_hideWallSizes, 1);
    const auto labels = scene.undoLabels();
    ASSERT_FALSE(labels.empty());
    // The newest undo entry of an addition reads as a move, not as an adding. The dragged drop and
    // the double-click drop expect the same label.
    EXPECT_EQ(labels.back(), "Move item");
}

// The ghost has not been near a wall, so it has no preview item to place. The press then ends the
// whole addition and does not leave the ghost running.
TEST(CatalogueAdding, APressBeforeAnyPreviewEndsTheAdditionWithNothingPlaced)
{
    AddingScene scene;
    scene.move(CMPoint(300, 250));
    scene.key('D');
    ASSERT_TRUE(scene.ghost());
    scene.press(CMPoint(300, 250));
    EXPECT_FALSE(scene.adder->m_settings);
    EXPECT_FALSE(scene.editor.m_state->m_tracker);
    EXPECT_TRUE(scene.doors().empty());
}

TEST(CatalogueAdding, APressBeyondTheWallsEndPlacesNothingAndTheGhostGoesOn)
{
    AddingScene scene;
    scene.ghostOnTopWall();
    ASSERT_TRUE(scene.ghost() && scene.ghost()->m_ghostItem);
    // Past the wall's end by more than the plan's internal thickness; the
    // ghost keeps to the wall it was on.
    CQVRBaseApp_Edit& editor = scene.editor;
    // The top wall starts at plan x = 0, so this point lies 500 before its start, too far to be
    // accepted. The later point at -50 is within the tolerance and is moved to 0.
    const CMPoint beyond(-500, 20);
    const PlacedItem placed = scene.adder->m_PutItemOnWall(editor, *scene.ghost()->m_ghostItem,
                                                           scene.room->m_walls.front(), beyond, scene.adder->m_settings);
    EXPECT_FALSE(placed.placed);
    EXPECT_TRUE(scene.doors().empty());
    // A refusal by m_PutItemOnWall leaves the settings alone, which is what lets the ghost go on
    // and lets the second call below use them again.
    EXPECT_TRUE(scene.adder->m_settings);
    // Within the tolerance before the start counts as the start.
    const PlacedItem atStart = scene.adder->m_PutItemOnWall(editor, *scene.ghost()->m_ghostItem,
                                                            scene.room->m_walls.front(), CMPoint(-50, 20),
                                                            scene.adder->m_settings);
    ASSERT_TRUE(atStart.placed);
    EXPECT_EQ(atStart.item->m_onSide, 0);
}

TEST(CatalogueAdding, ADropKeepsThePreviewUnlessTheItemWasDragged)
{
    // Dropped where it was placed: the preview's position, width and depth.
    {
        AddingScene scene;
        scene.ghostOnTopWall();
        scene.press(s_onTopWall);
        scene.release(s_onTopWall);
        ASSERT_EQ(scene.doors().size(), 1U);
        EXPECT_EQ(scene.doors().front()->m_onSide, 2000);
    }
    // Dragged along the wall first: the drag's result is kept.
    {
        AddingScene scene;
        scene.ghostOnTopWall();
        scene.press(s_onTopWall);
        // A drag of 40 pixels, or 400 plan units, along the wall. The held flag is needed for the
        // item's tracker to take it as a drag.
        scene.move(CMPoint(340, 103), true);
        // The drag has reset the remembered 2000 to 0, so the drop has no preview position to
        // return the door to.
        EXPECT_EQ(scene.adder->m_lastOnSide, 0);
        scene.release(CMPoint(340, 103));
        ASSERT_EQ(scene.doors().size(), 1U);
        // Checks only that the door has left the preview's place, not that it stands at the 2400
        // which pixel 340 works out to.
        EXPECT_NE(scene.doors().front()->m_onSide, 2000);
        EXPECT_EQ(scene.undoLabels().back(), "Move item");
    }
}

TEST(CatalogueAdding, ADropAfterADoubleClickStillFitsAndMarksThePlanChanged)
{
    AddingScene scene;
    scene.ghostOnTopWall();
    scene.press(s_onTopWall);
    // The release that ends a double click, as the held item's tracker gets
    // it.
    scene.editor.m_pointerEvents.m_doubleClick = true;
    // A second owner of the tracker: the drop clears m_tracker, and without this copy the object
    // could be destroyed while its own OnTrackerMouseUp is still running.
    const std::shared_ptr<Tracker> held = scene.editor.m_state->m_tracker;
    ASSERT_TRUE(dynamic_cast<ItemTracker*>(held.get()));
    // The release goes straight to the tracker with the double-click flag already set; m_RunEvent
    // supplies the cycle that the handler needs.
    scene.editor.m_RunEvent(
        [&](CurrentCycle& cycle) { held->OnTrackerMouseUp(cycle, scene.plan.m_mapping, CMPoint(2000, 30)); });
    scene.editor.m_RunScheduledPasses();
    EXPECT_FALSE(scene.adder->m_settings);
    ASSERT_EQ(scene.doors().size(), 1U);
    EXPECT_EQ(scene.undoLabels().back(), "Move item");
    EXPECT_EQ(scene.room->m_hideWallSizes, 1);
}

// No press has come before the drop, so the current tracker is still the ghost and there is no
// placed item to finish. The addition must close all the same and leave no door behind.
TEST(CatalogueAdding, ADropWithoutATrackedItemEndsTheAddition)
{
    AddingScene scene;
    scene.ghostOnTopWall();
    scene.editor.m_RunEvent([&](CurrentCycle& cycle) { scene.adder->m_DropNewItem(cycle, CMPoint(), CMPoint()); });
    EXPECT_FALSE(scene.adder->m_settings);
    EXPECT_FALSE(scene.editor.m_state->m_tracker);
    EXPECT_TRUE(scene.doors().empty());
}

TEST(CatalogueAdding, AGhostReleasedOverNothingIsCancelled)
{
    AddingScene scene;
    scene.ghostOnTopWall();
    scene.editor.m_RunEvent([&](CurrentCycle& cycle) {
        // Plan (2000, 1500) is the middle of the room. The ghost still carries the preview from
        // its last move onto the wall, but that preview must not end up in the room.
        scene.ghost()->OnTrackerMouseUp(cycle, scene.plan.m_mapping, CMPoint(2000, 1500));
    });
    scene.editor.m_RunScheduledPasses();
    // Outside touch mode the ghost was over no wall at the release: nothing
    // is placed and the addition is cancelled.
    EXPECT_TRUE(scene.doors().empty());
    EXPECT_FALSE(scene.adder->m_settings);
    EXPECT_FALSE(scene.editor.m_state->m_tracker);
}

TEST(CatalogueAdding, CancelEndsTheAddition)
{
    AddingScene scene;
    scene.ghostOnTopWall();
    // m_MakeCancelAddingItem only builds the action; the addition goes on until the action is run.
    scene.run(scene.adder->m_MakeCancelAddingItem());
    EXPECT_FALSE(scene.adder->m_settings);
    EXPECT_FALSE(scene.editor.m_state->m_tracker);
    EXPECT_TRUE(scene.doors().empty());
}

TEST(CatalogueAdding, AButtonClickStartsTheGhostAtOnceExceptOnATouchScreen)
{
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch);
        AddingScene scene(touch);
        auto button = std::make_shared<EntryButton>();
        button->entry = scene.entry("window_normal.png");
        scene.editor.m_RunEvent([&](CurrentCycle& cycle) {
            scene.adder->m_SetPressedButton(button, 1);
            // The same point twice, first in pixels and then in the plan: (300 - 100) * 10 = 2000
            // and (20 - 100) * 10 = -800, which is above the room.
            scene.adder->m_OnButtonClicked(cycle, CMPoint(300, 20), CMPoint(2000, -800));
        });
        scene.editor.m_RunScheduledPasses();
        EXPECT_EQ(button->activations, 1);
        EXPECT_EQ(scene.adder->m_settings, button->entry);
        // Both modes activate the button and keep its entry as the settings; the ghost is the only
        // difference. On a touch screen the addition is open with no ghost yet.
        EXPECT_EQ(scene.ghost() != nullptr, !touch);
    }
}

TEST(CatalogueAdding, NoGhostWithoutAButtonOrAnEntry)
{
    AddingScene scene;
    const auto before = scene.entry("door_double.png");
    // Set by hand so that the checks below can see that neither click replaces or clears the
    // settings already there.
    scene.adder->m_settings = before;
    auto button = std::make_shared<EntryButton>();
    // A button whose entry the catalogue lacks.
    scene.editor.m_RunEvent([&](CurrentCycle& cycle) {
        scene.adder->m_SetPressedButton(button, 1);
        scene.adder->m_OnButtonClicked(cycle, CMPoint(300, 20), CMPoint(2000, -800));
    });
    scene.editor.m_RunScheduledPasses();
    EXPECT_EQ(button->activations, 1);
    EXPECT_FALSE(scene.ghost());
    EXPECT_EQ(scene.adder->m_settings, before);
    // A button that has gone.
    scene.editor.m_RunEvent([&](CurrentCycle& cycle) {
        // The temporary pointer is gone when this statement ends, so the click finds no button,
        // provided the adder itself keeps no owning pointer to it.
        scene.adder->m_SetPressedButton(std::make_shared<EntryButton>(), 1);
        scene.adder->m_OnButtonClicked(cycle, CMPoint(300, 20), CMPoint(2000, -800));
    });
    scene.editor.m_RunScheduledPasses();
    EXPECT_FALSE(scene.ghost());
    EXPECT_EQ(scene.adder->m_settings, before);
}

TEST(CatalogueAdding, ADragOutOfAButtonStartsBeyondSixPixelsWithoutTheToolbar)
{
    struct Case {
        CMPoint to;
        bool starts;
    };
    // Offsets from the press at (300, 20). The first case is 6 across and 6 down and does not
    // start, although the straight distance is about 8.5, so each axis is measured by itself. The
    // others are 7 on one axis and start.
    for (const Case& c : {Case{CMPoint(306, 26), false}, Case{CMPoint(307, 20), true}, Case{CMPoint(300, 27), true}}) {
        // Packs the point into one number for the failure message; (306, 26) shows as 306026.
        SCOPED_TRACE(c.to.m_x * 1000 + c.to.m_y);
        AddingScene scene;
        // Stands for the toolbar shown before the drag, so the last check starts from a bar that
        // is not the add-item one.
        const auto shown = std::make_shared<NamedPanel>("tt_main", std::vector<std::string>());
        scene.ui->ui.topToolbar = shown;
        auto button = std::make_shared<EntryButton>();
        button->entry = scene.entry("door_single.png");
        // The drag handler is called without a real press, so the point it measures from has to be
        // set by hand.
        scene.editor.m_pointerEvents.m_pressPixel = CMPoint(300, 20);
        scene.adder->m_SetPressedButton(button, 2);
        scene.editor.m_RunEvent([&](CurrentCycle& cycle) {
            scene.adder->m_OnDragFromButton(cycle, c.to, scene.plan.m_mapping.m_ScreenToPlan(c.to));
        });
        EXPECT_EQ(button->activations, c.starts ? 1 : 0);
        EXPECT_EQ(scene.adder->m_settings != nullptr, c.starts);
        EXPECT_EQ(scene.adder->m_startedByDrag, c.starts);
        // No add-item toolbar for a drag.
        EXPECT_FALSE(scene.ui->ui.topToolbar && scene.ui->ui.topToolbar->m_GetName() == "tt_withcancel");
    }
}

TEST(CatalogueAdding, WithoutARoomThatIsNoCupboardTheGhostIsTheIconAndAPressEndsIt)
{
    AddingScene scene;
    // With the scene's room turned into a cupboard there is no room left that can take the door.
    scene.room->m_isCupboard = 1;
    scene.adder->m_AddItemUsingSettings(scene.editor, scene.entry("door_single.png"));
    // Plan (2000, 30) is where an ordinary room would give a preview on the top wall, so the
    // missing preview comes from the cupboard and not from the position.
    scene.run(scene.adder->m_MakeStartGhostTracker(scene.adder->m_settings, CMPoint(2000, 30)));
    ASSERT_TRUE(scene.ghost());
    EXPECT_FALSE(scene.ghost()->m_ghostItem);
    EXPECT_FALSE(scene.adder->m_previewShown);
    const PlacedItem placed = scene.adder->m_PlaceNewItemAt(scene.editor, s_onTopWall, CMPoint(2000, 30),
                                                            scene.adder->m_settings);
    EXPECT_FALSE(placed.placed);
    // Here the failed placing also ends the addition, unlike a refusal by m_PutItemOnWall, which
    // keeps the settings.
    EXPECT_FALSE(scene.adder->m_settings);
    EXPECT_TRUE(scene.doors().empty());
}

TEST(CatalogueAdding, TheGhostsIconIsLookedUpWithPngAppendedToAnIdWithoutADot)
{
    AddingScene scene;
    scene.images.m_SetImage(std::make_unique<CQVRPNG>("door_single.png"));
    // Only the sign of the index is checked; its value is kept to compare with the other lookups,
    // so the store may number its images as it likes.
    const int32_t index = scene.tools->m_GetImageIndex("door_single.png");
    EXPECT_GE(index, 0);
    EXPECT_EQ(scene.tools->m_GetImageIndex("door_single"), index);
    EXPECT_EQ(scene.tools->m_GetImageIndex(""), -1);
    scene.adder->m_AddItemUsingSettings(scene.editor, scene.entry("door_single.png"));
    scene.run(scene.adder->m_MakeStartGhostTracker(scene.adder->m_settings, CMPoint(2000, 1500)));
    ASSERT_TRUE(scene.ghost());
    EXPECT_EQ(scene.ghost()->m_iconIndex, index);
    // An entry stored under no id has no icon.
    scene.run(scene.adder->m_MakeStartGhostTracker(std::make_shared<NewItemSettings>(), CMPoint(2000, 1500)));
    ASSERT_TRUE(scene.ghost());
    EXPECT_EQ(scene.ghost()->m_iconIndex, -1);
}

// ---- SVG symbols ----------------------------------------------------------------------------------

TEST(CatalogueAdding, EachEditorHoldsItsOwnSymbolTableThatItsItemsFind)
{
    // Two editors live at once in this test, so a symbol table shared by the whole process would
    // show up as equal pointers below.
    AddingScene first;
    AddingScene second;
    ASSERT_TRUE(first.editor.m_GetSvgSymbols());
    EXPECT_NE(first.editor.m_GetSvgSymbols(), second.editor.m_GetSvgSymbols());
    // Items reach the symbols through their item context, so the context has to hand out the
    // editor's own table and not another one.
    EXPECT_EQ(first.editor.m_GetItemContext()->m_GetSvgSymbols(), first.editor.m_GetSvgSymbols());
    EXPECT_TRUE(FindSvgSymbol(*first.editor.m_GetSvgSymbols(), "sample"));

    // The SVG entry's creator makes an item that has found its symbol.
    const auto entry = first.entry("temp.png");
    // The creator is called directly and the item is not put in the room, so its symbol must have
    // been found while it was being made.
    const auto item = entry->m_creator->m_CreateItem(first.editor, first.room, first.room->m_walls.front(),
                                                     CMPoint(), entry->m_entrySubNumber, true, entry->m_text);
    auto* svg = dynamic_cast<RoomItemSvg*>(item.get());
    ASSERT_TRUE(svg);
    EXPECT_TRUE(svg->m_GetSymbol());
    EXPECT_EQ(svg->m_caption, "SVG Sample");
}

namespace {

// Every SVG item of the editor's plan.
std::vector<RoomItemSvg*> SvgItems(CQVRBaseApp_Edit& editor)
{
    // The pointers are borrowed from the plan and are good only until a plan is opened or an undo
    // replaces it, so callers fetch the list again after each such step.
    std::vector<RoomItemSvg*> found;
    if (CQVRData* data = editor.m_GetData())
        for (const auto& floor : data->m_floors)
            for (const auto& room : floor->m_rooms)
                for (const auto& item : room->m_items)
                    if (auto* svg = dynamic_cast<RoomItemSvg*>(item.get()))
                        found.push_back(svg);
    return found;
}

std::string WriteFile(const std::string& folder, const std::string& name, const std::string& text)
{
    const std::string path = folder + "/" + name;
    // The stream is a temporary that closes when the statement ends, so the file is complete
    // before its path is returned and a caller can open it at once. Binary mode keeps the bytes as
    // given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

} // namespace

// Takes one SVG item through three ways of being read back: a plan file, an undo snapshot and the
// packed auto-save. After each, the item must again have found its symbol in the table of the
// editor that read it.
TEST(CatalogueAdding, SvgItemsReadFromAPlanAnUndoSnapshotAndAnAutoSaveFindTheirSymbols)
{
    AddingScene scene;
    const auto entry = scene.entry("temp.png");
    scene.room->m_items.push_back(entry->m_creator->m_CreateItem(
        scene.editor, scene.room, scene.room->m_walls.front(), CMPoint(2000, 0), -1, true, entry->m_text));
    // The item's JSON put on the first wall of a plan of two rooms.
    nlohmann::json written = nlohmann::json::parse(scene.editor.m_GetPlanText(false));
    nlohmann::json svgItem;
    for (const auto& item : written["floors"][0]["rooms"][0]["items"])
        if (item.contains("roomItemSvg"))
            svgItem = item;
    // Still null if no written item had the roomItemSvg key; the message then shows the whole plan
    // that was written.
    ASSERT_TRUE(svgItem.is_object()) << written.dump();
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    auto& room = plan["floors"][0]["rooms"][0];
    // The item was written with the id of a wall in the scene's plan. It has to name a wall of the
    // plan it is moved to, or it would refer to one that is not there.
    svgItem["wallId"] = room["walls"][0]["id"];
    room["items"].push_back(svgItem);
    const std::string text = plan.dump();

    // An editor whose plans make their items as the program's do.
    tarvex_test::HeadlessEditor editor(ItemsScene::WithEditorsFactory({}));
    InstallItemEditors(editor);

    // Read from the plan's JSON.
    ASSERT_TRUE(editor.m_OpenPlanFile(WriteFile(editor.m_GetDataFolder(), "svg.json", text)));
    ASSERT_EQ(SvgItems(editor).size(), 1U);
    EXPECT_TRUE(SvgItems(editor).front()->m_GetSymbol());

    // Read back from an undo snapshot.
    namespace Undo = Tarvex::editor::Undo;
    // Two snapshots are needed because the newest stands for the present state; the undo steps
    // back from it and reads the plan from the first.
    ASSERT_TRUE(Undo::m_SaveUndo(editor.m_undo, editor, "first"));
    ASSERT_TRUE(Undo::m_SaveUndo(editor.m_undo, editor, "second"));
    Undo::m_Undo(editor.m_undo, editor);
    ASSERT_EQ(SvgItems(editor).size(), 1U);
    EXPECT_TRUE(SvgItems(editor).front()->m_GetSymbol());

    // Read from the auto-save the snapshots wrote.
    std::string autoSave;
    // The auto-save's file name is not known to the test, so it is found by its extension in the
    // editor's data folder.
    for (const auto& file : std::filesystem::directory_iterator(editor.m_GetDataFolder()))
        if (file.path().extension() == ".autosave")
            autoSave = file.path().string();
    ASSERT_FALSE(autoSave.empty());
    std::ifstream packed(autoSave, std::ios::binary);
    std::stringstream bytes;
    bytes << packed.rdbuf();
    // The auto-save is compressed, so it is unpacked and written as a plain plan file, which then
    // goes through the same reading as any opened plan.
    ASSERT_TRUE(editor.m_OpenPlanFile(WriteFile(editor.m_GetDataFolder(), "restored.json", InflateString(bytes.str()))));
    ASSERT_EQ(SvgItems(editor).size(), 1U);
    EXPECT_TRUE(SvgItems(editor).front()->m_GetSymbol());
}

namespace {

// Keeps the room's order and shares ownership, so the items found stay alive even if the room lets
// go of them. Classes derived from Item are found too.
template <typename Item> std::vector<std::shared_ptr<Item>> ItemsOf(const CRoom& room)
{
    std::vector<std::shared_ptr<Item>> found;
    for (const auto& item : room.m_items)
        if (auto typed = std::dynamic_pointer_cast<Item>(item))
            found.push_back(typed);
    return found;
}

} // namespace

// M,L then a drag inside the room draws a line from the press to the
// release in the remembered style; M,T then a click puts a note's tip there.
TEST(CatalogueAdding, ALineIsDrawnByADragAndANotePlacedByAClick)
{
    AddingScene scene;
    Tarvex::LineStyle remembered;
    remembered.arrows = 4;
    remembered.thickness = 45;
    // Stored before the line is started, because the new line takes its style from the editor's
    // state.
    scene.editor.m_state->m_lineStyle = remembered;
    // 10 plan units a pixel; plan (0, 0) at pixel (100, 100).
    scene.move(CMPoint(200, 200));
    scene.key('M');
    scene.key('L');
    scene.move(CMPoint(210, 210));
    scene.press(CMPoint(210, 210));
    // A stop on the way; the line's end must follow the drag to its last point and not stay here.
    scene.move(CMPoint(260, 210), true);
    scene.move(CMPoint(310, 230), true);
    scene.release(CMPoint(310, 230));
    const auto lines = ItemsOf<Tarvex::RoomItemLine>(*scene.room);
    ASSERT_EQ(lines.size(), 1u);
    // The press at pixel (210, 210): (210 - 100) * 10 = 1100 on both axes. The hover at (200,
    // 200), where the keys were pressed, must not become the start.
    EXPECT_EQ(lines[0]->m_absAnchor, CMPoint(1100, 1100));
    // Measured from the anchor and not from the plan's origin: (310 - 210) * 10 = 1000 and (230 -
    // 210) * 10 = 200.
    EXPECT_EQ(lines[0]->m_GetEndFromAnchor(), CMPoint(1000, 200));
    EXPECT_EQ(lines[0]->m_style, remembered);
    // The line's tracker must be gone before the next keys, so that the note starts as a fresh
    // addition.
    EXPECT_FALSE(scene.editor.m_state->m_tracker);

    scene.move(CMPoint(300, 300));
    scene.key('M');
    scene.key('T');
    scene.move(CMPoint(320, 300));
    scene.press(CMPoint(320, 300));
    scene.release(CMPoint(320, 300));
    const auto notes = ItemsOf<RoomItemNote>(*scene.room);
    ASSERT_EQ(notes.size(), 1u);
    // The tip lies at the click, pixel (320, 300): (320 - 100) * 10 = 2200 and (300 - 100) * 10 =
    // 2000.
    EXPECT_EQ(notes[0]->m_absAnchor, CMPoint(2200, 2000));
    // With no drag between press and release the note's box is centred 400 plan units, or 40
    // pixels, straight below the tip.
    EXPECT_EQ(notes[0]->m_GetBoxCentre(), CMPoint(2200, 2400));
}
