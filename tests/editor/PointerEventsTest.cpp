// Pointer scenarios driven through the headless platform as a window would:
// presses, drags, releases, pans, double clicks, hover and zoom.

#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>

#include "core/Angles.h"
#include "core/IntegerGeometry.h"
#include "editor/PlanClickItems.h"

#include "tests/editor/InputTestEditor.h"

namespace {

using namespace tarvex_input_test;
using Tarvex::editor::GetPointerSpeed;
using Tarvex::editor::PointerEvents;
using Tarvex::editor::PointerSpeedSamples;

// A room (0, 0)-(4000, 3000), pixels (100, 100)-(500, 400), with an item on
// its first wall, a toolbar button along the top and the click list filled.
struct Scene : InputFixture {
    std::shared_ptr<CRoom> room;
    std::shared_ptr<tarvex_test::FakeRoomItem> item;
    // The rectangles are in pixels, not plan units: the button covers the strip from (0, 0) to
    // (100, 30), clear of the room, which starts at (100, 100).
    TestPanel toolbar{std::make_shared<TestElement>(CMRect(0, 0, 100, 30)), CMRect(0, 0, 100, 30)};

    // The order matters: the room has to exist before the item can be put on its wall, and the
    // repaint comes last so that the click list is filled from the finished scene. A test that
    // later adds a panel element, a menu or a label repaints again for the same reason.
    explicit Scene(tarvex_test::HeadlessOptions options = {}) : InputFixture(std::move(options))
    {
        room = fixture.addRectangle(0, 0, 4000, 3000);
        item = fixture.addItem(room, room->m_walls.front(), 2000);
        // In pixels this is (280, 90)-(320, 110), so a press at the item's centre, plan (2000, 0)
        // or pixel (300, 100), lands well inside it, while pixel (300, 300) meets the room alone.
        item->m_bounds = CMRect(1800, -100, 2200, 100);
        fixture.floor->m_drawExtent = CMRect(0, 0, 4000, 3000);
        // The services get the address of this scene's own member, so a Scene has to stay where it
        // was built while its editor is in use.
        services->panels = {&toolbar};
        repaint();
    }
    PointerEvents& pointer() { return editor.m_pointerEvents; }
};

// The speed is taken between the last two samples. The first pair is 50 pixels apart (30, 40) in
// 100 ms, which gives 0.5. The third sample shares its tick with the second, so the elapsed time
// is 0 and the result must be 0 instead of a division by zero.
TEST(PointerSpeed, PixelsPerMillisecond)
{
    PointerSpeedSamples samples;
    samples.m_Add(CMPoint(0, 0), 100);
    samples.m_Add(CMPoint(30, 40), 200);
    EXPECT_DOUBLE_EQ(GetPointerSpeed(samples), 0.5);
    samples.m_Add(CMPoint(60, 80), 200);
    EXPECT_DOUBLE_EQ(GetPointerSpeed(samples), 0.0) << "same tick";
    // Across the tick counter's wrap.
    samples.m_Add(CMPoint(0, 0), 0xFFFFFFF0u);
    // Unsigned subtraction carries over the wrap: 0x10 - 0xFFFFFFF0 is 32 ms, and 32 pixels in 32
    // ms make 1.0.
    samples.m_Add(CMPoint(0, 32), 0x10u);
    EXPECT_DOUBLE_EQ(GetPointerSpeed(samples), 1.0);
}

TEST(PointerEvents, PressAndReleaseOnNothing)
{
    Scene s;
    // A copy, not a reference, so that the comparison after the release would notice a mapping
    // that had moved.
    const CQVRMapping before = s.plan.m_mapping;
    s.editor.m_PointerPress(CMPoint(700, 600));
    EXPECT_TRUE(s.editor.m_state->m_panArmed);
    EXPECT_EQ(s.pointer().m_pressState, PointerEvents::s_pressed);
    // One pixel is 10 plan units and the plan's origin sits at pixel (100, 100): (700 - 100) * 10
    // = 6000 and (600 - 100) * 10 = 5000.
    EXPECT_EQ(s.pointer().m_pressPlanPoint, CMPoint(6000, 5000));
    s.editor.m_PointerRelease(CMPoint(700, 600));
    EXPECT_FALSE(s.editor.m_state->m_panArmed);
    EXPECT_EQ(s.pointer().m_pressState, PointerEvents::s_idle);
    EXPECT_EQ(s.pointer().m_pressPlanPoint, CMPoint());
    EXPECT_FALSE(s.pointer().m_buttonDown);
    EXPECT_EQ(s.plan.m_mapping.m_deviceOrigin, before.m_deviceOrigin);
    EXPECT_EQ(*s.toolbar.clicks, 0);
    EXPECT_EQ(*s.services->taps, 0);
}

TEST(PointerEvents, TapOnARoomAndARoomPressThatMovesPans)
{
    Scene s;
    s.editor.m_PointerPress(CMPoint(300, 300));
    ASSERT_TRUE(s.editor.m_state->m_roomHit);
    s.editor.m_PointerRelease(CMPoint(300, 300));
    EXPECT_EQ(*s.services->taps, 1);
    EXPECT_FALSE(s.editor.m_state->m_roomHit);

    // The same press, moved: a pan by the pointer's movement, no tap.
    s.editor.m_PointerPress(CMPoint(300, 300));
    // The press first counts as a hit on the room; moving turns it into a pan, which gives up the
    // hit so that the release makes no tap. The origin goes from (100, 100) to (120, 110), and the
    // next move, to 40 and 30 pixels from the press, takes it to (140, 130).
    s.editor.m_PointerMove(CMPoint(320, 310), true);
    EXPECT_FALSE(s.editor.m_state->m_roomHit);
    EXPECT_TRUE(s.editor.m_state->m_panArmed);
    EXPECT_EQ(s.plan.m_mapping.m_deviceOrigin, CMPoint(120, 110));
    s.editor.m_PointerMove(CMPoint(340, 330), true);
    EXPECT_EQ(s.plan.m_mapping.m_deviceOrigin, CMPoint(140, 130));
    s.editor.m_PointerRelease(CMPoint(340, 330));
    // The count still holds the tap from the first half of the test, so 1 means that the pan added
    // none.
    EXPECT_EQ(*s.services->taps, 1);
    EXPECT_FALSE(s.editor.m_state->m_panArmed);
}

TEST(PointerEvents, DraggingAnItemThroughItsTracker)
{
    Scene s;
    // Counted before the press, as the drag itself changes the list.
    const std::size_t targets = s.editor.m_GetClickList().m_GetItems().size();
    s.editor.m_PointerPress(s.pixelOf(CMPoint(2000, 0)));
    ASSERT_TRUE(s.editor.lastTracker);
    EXPECT_EQ(s.editor.m_state->m_tracker, s.editor.lastTracker);
    s.editor.m_PointerMove(CMPoint(320, 120), true);
    // Editing is refused while the tracker is active and allowed again after the release.
    EXPECT_FALSE(s.editor.m_CanEdit(s.plan));
    s.editor.m_PointerMove(CMPoint(340, 140), true);
    // The click list keeps its targets while the drag lasts, with the
    // panels appended once more, however often it is painted.
    EXPECT_EQ(s.editor.m_GetClickList().m_GetItems().size(), targets + 1);
    s.repaint();
    EXPECT_EQ(s.editor.m_GetClickList().m_GetItems().size(), targets + 1);
    s.editor.m_PointerRelease(CMPoint(340, 140));
    // The editor's state has let go of the tracker by now; the test editor's own reference keeps
    // it alive for these checks.
    const auto& tracker = *s.editor.lastTracker;
    // The tracker is handed plan points, not pixels: (320, 120) becomes (2200, 200) and (340, 140)
    // becomes (2400, 400). The release repeats the last point and is not added to the moves.
    EXPECT_EQ(tracker.moves, (std::vector<CMPoint>{CMPoint(2200, 200), CMPoint(2400, 400)}));
    EXPECT_EQ(tracker.releases, (std::vector<CMPoint>{CMPoint(2400, 400)}));
    EXPECT_FALSE(s.editor.m_state->m_tracker) << "a release always ends the drag";
    EXPECT_EQ(*s.toolbar.clicks, 0);
    EXPECT_TRUE(s.editor.m_CanEdit(s.plan));
}

// What is clicked depends on where the button comes up. The pointer goes from (103, 33), just
// outside the button, to (99, 29), just inside it, in two steps of 2 pixels. That arms the pan but
// does not count as moving it, so the click still goes through, without a press on the button.
TEST(PointerEvents, ClickIsDecidedAtTheReleasePoint)
{
    Scene s;
    // Pressed on nothing, released on the button after small pan steps.
    s.editor.m_PointerPress(CMPoint(103, 33));
    s.editor.m_PointerMove(CMPoint(101, 31), true);
    s.editor.m_PointerMove(CMPoint(99, 29), true);
    EXPECT_TRUE(s.editor.m_state->m_panArmed);
    EXPECT_FALSE(s.editor.m_state->m_panMoved) << "steps within 4 pixels";
    s.editor.m_PointerRelease(CMPoint(99, 29));
    EXPECT_EQ(*s.toolbar.clicks, 1);
    EXPECT_EQ(*s.toolbar.presses, 0);
}

TEST(PointerEvents, MenuStaysOpenForItsBackgroundAndClosesBesideIt)
{
    Scene s;
    s.services->menu = std::make_shared<TestMenu>(CMRect(600, 100, 800, 300));
    // The state refers to the item weakly. The scene holds the item throughout, so when the
    // reference expires below, the editor has reset it; the item was not destroyed.
    s.editor.m_state->m_menuItem = s.item;
    s.repaint();
    s.editor.m_PointerPress(CMPoint(700, 200));
    s.editor.m_PointerRelease(CMPoint(700, 200));
    EXPECT_FALSE(s.editor.m_state->m_menuItem.expired());
    EXPECT_EQ(*s.services->menu->panel.presses, 1);
    // Beside the menu on empty plan: only the menu closes, no pan is armed.
    s.editor.m_PointerPress(CMPoint(900, 600));
    EXPECT_TRUE(s.editor.m_state->m_menuItem.expired());
    // The same kind of press arms a pan when no menu is open; here it is used up by closing the
    // menu.
    EXPECT_FALSE(s.editor.m_state->m_panArmed);
    s.editor.m_PointerRelease(CMPoint(900, 600));
}

TEST(PointerEvents, SubToolbarsStayOpenForButtonsOnly)
{
    Scene s;
    s.editor.m_PointerPress(CMPoint(10, 10));
    s.editor.m_PointerRelease(CMPoint(10, 10));
    EXPECT_EQ(s.services->subToolbarCloses, 0);
    EXPECT_EQ(*s.toolbar.presses, 1);
    s.editor.m_PointerPress(CMPoint(300, 300));
    EXPECT_EQ(s.services->subToolbarCloses, 1);
}

TEST(PointerEvents, PressWhileAddingAnItemPlacesIt)
{
    Scene s;
    s.services->addingItem = true;
    s.editor.m_PointerPress(CMPoint(300, 300));
    // Pixel (300, 300) is plan (2000, 2000), a point inside the room, so the next check shows that
    // placing comes before the room's own hit.
    EXPECT_EQ(s.services->placements, (std::vector<CMPoint>{CMPoint(2000, 2000)}));
    EXPECT_FALSE(s.editor.m_state->m_roomHit) << "the room beneath is not pressed";
    s.editor.m_PointerRelease(CMPoint(300, 300));
    // A UI element still takes the press.
    s.editor.m_PointerPress(CMPoint(10, 10));
    // Still the one placement from before: the button takes the press even while an item is being
    // added.
    EXPECT_EQ(s.services->placements.size(), 1u);
    EXPECT_EQ(*s.toolbar.presses, 1);
}

TEST(PointerEvents, ReleaseOnTheEmptyPlanClosesTheNumberPad)
{
    Scene s;
    s.editor.numberPadOpen = true;
    s.editor.m_PointerPress(CMPoint(700, 600));
    s.editor.m_PointerRelease(CMPoint(700, 600));
    EXPECT_FALSE(s.editor.numberPadOpen);
    // Exactly one close for the press and release together.
    EXPECT_EQ(s.services->numberPadCloses, 1);
}

TEST(PointerEvents, CompassFollowsThePressWhileItIsEdited)
{
    Scene s;
    s.editor.m_state->m_editingCompass = true;
    // Straight above the view's centre: north points up the screen.
    const CMRect client = s.editor.m_GetClientRect();
    const CMPoint centre((client.m_left + client.m_right) / 2, (client.m_top + client.m_bottom) / 2);
    // The compass turns around the middle of the client area, not of the room. At 10 plan units
    // per pixel, 200 pixels up is the vector (0, -2000), as y grows downwards.
    s.editor.m_PointerPress(CMPoint(centre.m_x, centre.m_y - 200));
    const double expected = NormaliseAnglePositive(GetVectorAngle(CMPoint(0, -2000)) + std::numbers::pi / 2.0);
    EXPECT_NEAR(s.plan.m_radNorth, expected, 1e-9);
    EXPECT_FALSE(s.editor.m_state->m_panArmed);
}

TEST(PointerEvents, WallSizeLabelClickOpensItsPad)
{
    Scene s;
    auto wall = s.room->m_walls.front();
    // Plan units: in pixels the rectangle is (270, 70)-(330, 90). It ends at y = -100, where the
    // item's bounds begin, so a press at the label's centre, pixel (300, 80), does not meet the
    // item.
    wall->m_sizeLabelRect = CMRect(1700, -300, 2300, -100);
    s.services->wallSizeLabels.emplace_back(wall, CMPoint(2000, -200));
    s.repaint();
    // Inside the 45 x 18 pixel label and the wall's own label rectangle.
    s.editor.m_PointerPress(s.pixelOf(CMPoint(2000, -200)));
    EXPECT_FALSE(s.editor.m_state->m_panArmed);
    s.editor.m_PointerRelease(s.pixelOf(CMPoint(2000, -200)));
    EXPECT_EQ(s.services->wallSizeClicks, 1);
    // Inside the label's pixels but outside the wall's rectangle: no hit.
    Tarvex::editor::WallSizeClickItem target(wall, CMPoint(2000, -200));
    // The target is asked directly, so the order of the click list plays no part. A y of -50 lies
    // past the rectangle's edge at -100, while -150 lies within it.
    EXPECT_FALSE(target.m_HitTestExact(s.editor, nullptr, s.plan.m_mapping, s.pixelOf(CMPoint(2000, -50))));
    EXPECT_TRUE(target.m_HitTestExact(s.editor, nullptr, s.plan.m_mapping, s.pixelOf(CMPoint(2000, -150))));
}

TEST(PointerEvents, DescriptionDialogTakesPressesAlone)
{
    Scene s;
    TestDialog description("UIDlgDescriptionPortrait", CMRect(600, 100, 800, 300));
    s.services->dialogs = {&description};
    // The press is outside the dialog's rectangle and over the room, yet the dialog receives it,
    // and neither the room nor the sub-toolbars react.
    s.editor.m_PointerPress(CMPoint(300, 300));
    EXPECT_EQ(description.presses, 1);
    EXPECT_FALSE(s.editor.m_state->m_roomHit);
    EXPECT_EQ(s.services->subToolbarCloses, 0);
}

TEST(PointerEvents, PanIsHeldBackPerAxis)
{
    Scene s;
    const CMRect area = s.editor.m_GetPlanArea();
    // The floor's screen bottom is 400 at the start; a pan by dy moves it to
    // 400 + dy. 99 pixels below the area's top is too far up.
    const int32_t tooFar = area.m_top + 99 - 400;
    s.editor.m_PointerPress(CMPoint(700, 600));
    // Both axes move in one step, but each is judged alone: x gains its 30 pixels while y would
    // leave just 99 pixels of the floor in view and stays at 100. The accepted x step is enough to
    // mark the pan as moved.
    s.editor.m_PointerMove(CMPoint(730, 600 + tooFar), true);
    EXPECT_EQ(s.plan.m_mapping.m_deviceOrigin, CMPoint(130, 100)) << "x follows, y is held";
    EXPECT_TRUE(s.editor.m_state->m_panMoved);
    // The pointer moves a single pixel, yet y catches up by tooFar + 1. Movement that was held
    // back is not lost; it applies as soon as the whole distance from the press is allowed.
    s.editor.m_PointerMove(CMPoint(730, 600 + tooFar + 1), true);
    EXPECT_EQ(s.plan.m_mapping.m_deviceOrigin, CMPoint(130, 100 + tooFar + 1)) << "100 pixels stay";
    // To the right: the floor's left edge (100 + dx) may reach 20 short of
    // the area's right edge, not beyond.
    const int32_t dx = area.m_right - 20 - 100 + 1;
    // Now x is one pixel past its limit and keeps its last accepted value, 130, while y returns to
    // 100 because the pointer is back at the height of the press.
    s.editor.m_PointerMove(CMPoint(700 + dx, 600), true);
    EXPECT_EQ(s.plan.m_mapping.m_deviceOrigin, CMPoint(130, 100));
    s.editor.m_PointerRelease(CMPoint(700 + dx, 600));
    // A pan that moved clicks nothing at its release.
    EXPECT_EQ(*s.services->taps, 0);
}

TEST(PointerEvents, PanStepsOfFivePixelsCountAsMoving)
{
    // Both directions, each in a fresh scene, so that the test covers the size of the step
    // whatever its sign. Five is the first distance past the 4 pixels that still allow a click.
    for (const int32_t dy : {-5, 5}) {
        Scene s;
        s.editor.m_PointerPress(CMPoint(700, 600));
        s.editor.m_PointerMove(CMPoint(700, 600 + dy), true);
        EXPECT_TRUE(s.editor.m_state->m_panMoved) << dy;
    }
}

TEST(PointerEvents, DoubleClickWithinAndAfter500Milliseconds)
{
    // The two delays lie on either side of the limit: 499 ms still counts as a double click and
    // 500 ms does not.
    for (const uint32_t delay : {499u, 500u}) {
        Scene s;
        // The earlier click is written straight into the state. The clock moves only when the test
        // advances it, so the interval is exactly the delay.
        s.editor.m_state->m_lastClickTime = static_cast<int32_t>(s.editor.m_GetTickCount());
        s.editor.m_state->m_lastClickedItem = s.item;
        s.editor.m_AdvanceClock(delay);
        s.editor.m_PointerPress(CMPoint(700, 600));
        s.editor.m_PointerRelease(CMPoint(700, 600));
        // A window reports press, release, double press, release. The double press leaves the
        // press state idle instead of starting another press, and its effect is checked after the
        // second release.
        s.editor.m_PointerDoublePress(CMPoint(700, 600));
        EXPECT_EQ(s.pointer().m_pressState, PointerEvents::s_idle);
        s.editor.m_PointerRelease(CMPoint(700, 600));
        if (delay == 499) {
            EXPECT_EQ(s.services->refits, 1);
            EXPECT_NE(s.editor.m_state->m_lastClickTime, 0) << "kept";
        } else {
            EXPECT_EQ(s.services->refits, 0);
            // Too late: the time and the item of the old click are both forgotten, so they cannot
            // pair with a later one.
            EXPECT_EQ(s.editor.m_state->m_lastClickTime, 0);
            EXPECT_TRUE(s.editor.m_state->m_lastClickedItem.expired());
        }
        EXPECT_FALSE(s.pointer().m_doubleClick);
    }
}

TEST(PointerEvents, DoubleClickSplitsTheWallAfterAnEdgePress)
{
    Scene s;
    s.services->splitsWall = true;
    // The earlier click is set up 100 ms back, within the limit. The double press is at pixel
    // (300, 100), plan (2000, 0), on the room's first wall.
    s.editor.m_state->m_lastClickTime = static_cast<int32_t>(s.editor.m_GetTickCount());
    s.editor.m_AdvanceClock(100);
    s.editor.m_PointerDoublePress(CMPoint(300, 100));
    s.editor.m_PointerRelease(CMPoint(300, 100));
    EXPECT_EQ(s.services->splits, 1);
    EXPECT_EQ(*s.services->taps, 0) << "the double click was handled";
}

TEST(PointerEvents, ReleaseChecksChangedWallsAndHandsOnTheUndoLabel)
{
    Scene s;
    // The marker is set by hand, since a press and release on the empty plan change no wall; the
    // one check counted below comes from that marker.
    s.plan.m_wallsChanged = 1;
    s.editor.m_state->m_undoLabel = "Move item";
    s.editor.m_PointerPress(CMPoint(700, 600));
    s.editor.m_PointerRelease(CMPoint(700, 600));
    EXPECT_EQ(s.services->wallChecks, 1);
}

TEST(PointerEvents, ReleaseRunsTheEditorsWallCheck)
{
    // The editor's own services: valid walls clear the marker.
    InputFixture f;
    // Replaces the counting test services, so the outcome shows in the plan itself: the marker
    // goes back to 0 and no message is raised for the valid rectangle.
    f.editor.m_SetInputServices(std::make_shared<Tarvex::editor::InputServices>());
    f.fixture.addRectangle(0, 0, 4000, 3000);
    f.plan.m_wallsChanged = 1;
    f.editor.m_PointerPress(CMPoint(700, 600));
    f.editor.m_PointerRelease(CMPoint(700, 600));
    EXPECT_EQ(f.plan.m_wallsChanged, 0);
    EXPECT_TRUE(f.editor.m_testMessages.empty());
}

TEST(PointerEvents, HoverIsGatedBySpeed)
{
    Scene s;
    // Beside the room (its right edge is at pixel 500), then onto it: 20
    // pixels in 100 ms, 0.2 pixels per millisecond, hovers nothing.
    s.editor.m_PointerMove(CMPoint(510, 300), false);
    s.editor.m_AdvanceClock(100);
    s.editor.m_PointerMove(CMPoint(490, 300), false);
    EXPECT_TRUE(s.editor.m_state->m_hoverItem.expired());
    // 20 pixels in 400 ms, 0.05: the room is hovered.
    s.editor.m_AdvanceClock(400);
    s.editor.m_PointerMove(CMPoint(470, 300), false);
    EXPECT_EQ(s.editor.m_state->m_hoverItem.lock(), s.room);
    EXPECT_EQ(s.editor.m_cursorKinds.back(), 0);
    // Once something is hovered a fast pointer still updates it.
    s.editor.m_AdvanceClock(10);
    // About 524 pixels in 10 ms, far above the speed that kept the room from being hovered before.
    // The gate holds back a new hover but must not leave an old one standing.
    s.editor.m_PointerMove(CMPoint(900, 600), false);
    EXPECT_TRUE(s.editor.m_state->m_hoverItem.expired());
    EXPECT_EQ(s.editor.m_cursorKinds.back(), 12) << "the hand over the empty plan";
}

TEST(PointerEvents, ToolTipShowsAfter250Milliseconds)
{
    Scene s;
    s.services->shortcutText = "Ctrl-S";
    // The button is replaced, so the repaint has to follow for the click list to hold the new
    // element.
    s.toolbar.element = std::make_shared<TestElement>(CMRect(0, 0, 100, 30));
    s.repaint();
    s.editor.m_AdvanceClock(1000);
    s.editor.m_PointerMove(CMPoint(50, 15), false);
    // The object is remembered at the move itself, while showing the tooltip waits for the timer:
    // still pending after 249 ms, gone at 250.
    EXPECT_EQ(s.editor.m_state->m_toolTipObject.lock(), s.toolbar.element);
    ASSERT_EQ(s.editor.m_platformTimers.size(), 1u);
    EXPECT_EQ(s.editor.m_platformTimers.front().dueTick, s.editor.m_GetTickCount() + 250);
    s.editor.m_AdvanceClock(249);
    EXPECT_EQ(s.editor.m_platformTimers.size(), 1u);
    s.editor.m_AdvanceClock(1);
    EXPECT_TRUE(s.editor.m_platformTimers.empty());
    // Moving away empties the tooltip.
    s.editor.m_AdvanceClock(1000);
    s.editor.m_PointerMove(CMPoint(700, 600), false);
    EXPECT_TRUE(s.editor.m_state->m_toolTipObject.expired());
}

// Pixels taken by 1000 plan units; the scene starts at 100. The result is a whole number with the
// fraction cut off, so a scale stored slightly low reads one less.
int64_t PixelsPer1000(const CQVRMapping& mapping) { return mapping.m_scale * 1000 / CQVRMapping::s_unitScale; }

TEST(Zoom, KeepsThePlanPointUnderThePointer)
{
    Scene s;
    const CMPoint pixel(333, 222);
    const CMPoint before = s.plan.m_mapping.m_ScreenToPlan(pixel);
    // One notch in multiplies the zoom by 1.2 and one notch out by 0.8. These are not inverses: in
    // and out again ends at 0.96, not 1.
    s.editor.m_Wheel(pixel, 120);
    EXPECT_NEAR(s.plan.m_mapping.m_zoomFactor, 1.2, 1e-12);
    const CMPoint after = s.plan.m_mapping.m_ScreenToPlan(pixel);
    // Ten plan units are one pixel at the starting scale, the room that rounding to whole pixels
    // and units needs.
    EXPECT_LE(std::abs(after.m_x - before.m_x), 10);
    EXPECT_LE(std::abs(after.m_y - before.m_y), 10);
    s.editor.m_Wheel(pixel, -120);
    EXPECT_NEAR(s.plan.m_mapping.m_zoomFactor, 1.2 * 0.8, 1e-12);
}

TEST(Zoom, Limits)
{
    struct Case {
        const char* name;
        double fitScale;
        int32_t delta;
        int64_t expected;
    };
    // The figures are pixels per 1000 plan units. Plain steps give 20 * 0.8 = 16 and 400 * 1.2 =
    // 480. The others pass a limit and are held there: 18 * 0.8 = 14.4 becomes 15, and 450 * 1.2 =
    // 540 becomes 500. A delta of 1 makes the same full step as 120, so its sign decides here.
    const Case cases[] = {
        {"20 out to 16", 0.020, -1, 16},
        {"18 out lands on 15", 0.018, -1, 15},
        {"400 in to 480", 0.400, 1, 480},
        {"450 in lands on 500", 0.450, 1, 500},
        // A view too small to measure comes to the smallest scale.
        {"0 out", 0.00005, -1, 15},
        {"0 in", 0.00005, 1, 15},
    };
    for (const auto& c : cases) {
        Scene s;
        s.plan.m_mapping.m_SetScales(c.fitScale, 1.0);
        s.editor.m_Wheel(CMPoint(300, 300), c.delta);
        const int64_t e = PixelsPer1000(s.plan.m_mapping);
        // One less is accepted because PixelsPer1000 cuts off the fraction.
        EXPECT_GE(e, c.expected - 1) << c.name;
        EXPECT_LE(e, c.expected) << c.name;
        // With a fit scale near zero, working back from the limited scale to a zoom factor must
        // not end in infinity or NaN.
        EXPECT_TRUE(std::isfinite(s.plan.m_mapping.m_zoomFactor)) << c.name;
    }
}

TEST(Zoom, IgnoredWhileDraggingHoldingTheButtonOrAddingAnItem)
{
    Scene s;
    // A drag goes on: the tracker keeps its release.
    s.editor.m_PointerPress(s.pixelOf(CMPoint(2000, 0)));
    ASSERT_TRUE(s.editor.m_state->m_tracker);
    const double zoom = s.plan.m_mapping.m_zoomFactor;
    s.editor.m_Wheel(CMPoint(300, 300), 120);
    EXPECT_TRUE(s.editor.m_state->m_tracker);
    // Exact equality is meant: an ignored wheel leaves the factor untouched, not merely close.
    EXPECT_EQ(s.plan.m_mapping.m_zoomFactor, zoom);
    s.editor.m_PointerRelease(s.pixelOf(CMPoint(2000, 0)));
    EXPECT_EQ(s.editor.lastTracker->releases.size(), 1u);

    // The button held on the plan: no zoom, and the pan is dropped.
    s.editor.m_PointerPress(CMPoint(700, 600));
    s.editor.m_Wheel(CMPoint(700, 600), 120);
    EXPECT_EQ(s.plan.m_mapping.m_zoomFactor, zoom);
    EXPECT_FALSE(s.editor.m_state->m_panArmed);
    s.editor.m_PointerRelease(CMPoint(700, 600));

    // No button is down any more, so adding an item is the one thing left that can block this
    // wheel step.
    s.services->addingItem = true;
    s.editor.m_Wheel(CMPoint(700, 600), 120);
    EXPECT_EQ(s.plan.m_mapping.m_zoomFactor, zoom);
}

// Drops itself when pressed on, then notes the press.
class SelfDroppingTracker : public RecordingTracker {
public:
    // Clearing drops the editor's reference while this method is still running, and the next line
    // then writes to a member. That works only if the caller holds a reference of its own for the
    // length of the call.
    void m_OnTrackerStart(CQVRBaseApp_Edit& editor, const CMPoint& plan) override
    {
        editor.m_ClearTracker();
        moves.push_back(plan);
    }
};

TEST(PointerEvents, TrackerMayDropItselfWhenPressedOn)
{
    Scene s;
    std::weak_ptr<Tarvex::editor::Tracker> watched;
    {
        // Allocated apart from its count, so that a use after the drop is seen.
        std::shared_ptr<SelfDroppingTracker> tracker(new SelfDroppingTracker());
        watched = tracker;
        // Moved in, so the test keeps just the weak reference and cannot itself keep the tracker
        // alive.
        s.editor.m_SetTracker(std::move(tracker));
    }
    s.editor.m_PointerPress(CMPoint(700, 600));
    EXPECT_FALSE(s.editor.m_state->m_tracker);
    // Whatever reference the press held during the call must be gone once it returns.
    EXPECT_TRUE(watched.expired());
    s.editor.m_PointerRelease(CMPoint(700, 600));
}

TEST(TouchMode, MovesWithoutAFingerDoNothingAndPressesDoNotRelease)
{
    tarvex_test::HeadlessOptions options;
    Scene s(std::move(options));
    s.editor.m_touchMode = true;
    s.editor.m_AdvanceClock(1000);
    // The point is inside the room, where a slow mouse would hover it; in touch mode a move
    // without contact is ignored.
    s.editor.m_PointerMove(CMPoint(300, 300), false);
    EXPECT_TRUE(s.editor.m_state->m_hoverItem.expired());
    // A drag starts only 10 pixels away.
    s.editor.m_PointerPress(CMPoint(700, 600));
    s.editor.m_PointerMove(CMPoint(709, 600), true);
    EXPECT_FALSE(s.pointer().m_touchDragStarted);
    EXPECT_EQ(s.pointer().m_pressState, PointerEvents::s_pressed);
    // Nine pixels are not enough, ten are. Once the drag starts, the pan covers the whole way from
    // the press, so the origin moves by 10, not by the last pixel.
    s.editor.m_PointerMove(CMPoint(710, 600), true);
    EXPECT_TRUE(s.pointer().m_touchDragStarted);
    EXPECT_EQ(s.plan.m_mapping.m_deviceOrigin, CMPoint(110, 100));
    // A second press does not finish the first.
    s.editor.m_PointerPress(CMPoint(300, 300));
    EXPECT_EQ(*s.services->taps, 0);
}

TEST(TouchMode, MissedReleaseIsTakenFromAButtonlessMove)
{
    Scene s;
    s.editor.m_PointerPress(s.pixelOf(CMPoint(2000, 0)));
    s.editor.m_PointerMove(CMPoint(320, 120), true);
    // The button was down at the last move and is up now, so the release in between was missed.
    // This move stands in for it: the drag ends and the tracker gets its single release.
    s.editor.m_PointerMove(CMPoint(330, 130), false);
    EXPECT_FALSE(s.editor.m_state->m_tracker);
    EXPECT_EQ(s.editor.lastTracker->releases.size(), 1u);
}

} // namespace
