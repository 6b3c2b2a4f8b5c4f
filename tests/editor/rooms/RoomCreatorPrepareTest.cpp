// The room creator's preparation before each paint: candidate squares, the
// wall-end check, the dragger and grabbers with their one-shot animations,
// the cursor, and a view of scale 0.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "editor/AppAnimations.h"
#include "editor/rooms/CornerMath.h"
#include "tests/editor/rooms/CreatorDrawingFixture.h"

namespace {

using namespace Tarvex::editor::roomcreator;
using tarvex_test::CreatorDrawingFixture;

// Builds a creator with given corners, runs the preparation that comes before a paint, and reads
// back the rectangles, flags, animations and cursors it wrote. The corners come from realCorners
// or draggedTo, typed text from typeOnPad, and prepare takes a flag that is false while a dialog
// is open. Outputs are often cleared or set to the opposite value first, so that a leftover cannot
// pass for a result. The one-shot animations depend on flags kept in the creator, so those tests
// prepare the same creator twice.
constexpr int32_t s_prepareT = CreatorDrawingFixture::t;

// Whole-number halves: for a rectangle of odd size the centre is off by half a pixel, which the
// tolerances of the distance checks absorb.
CMPoint PrepareCentre(const CMRect& rect)
{
    return CMPoint((rect.m_left + rect.m_right) / 2, (rect.m_top + rect.m_bottom) / 2);
}

// Half the side of a square is the wall thickness on screen, but at least 6, or 20 with large
// handles. At scale 0.1 the thickness gives 10, which beats 6 and loses to 20; at scale 0 only the
// floor is left.
TEST(RoomCreatorPrepare, CandidateSquaresFollowTheThicknessOnScreenWithAFloor)
{
    struct Case {
        const char* name;
        double scale;
        bool large;
        int32_t half;
    } cases[] = {
        {"thickness 10 px", 0.1, false, 10},
        {"thickness 1 px: the floor of 6", 0.01, false, 6},
        {"large handles: the floor of 20", 0.1, true, 20},
        {"thickness 100 px beats large handles", 1.0, true, 100},
        {"scale 0", 0.0, false, 6},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CreatorDrawingFixture f;
        CQVRMapping mapping = f.mapping();
        // Changes a local copy of the mapping, which is then handed straight to
        // m_PlaceAvailableCorners.
        mapping.m_SetScales(test.scale, 1.0);
        f.c().m_largeHandles = test.large;
        auto candidate
            = std::make_shared<CRCAvailableCorner>(&f.c(), nullptr, 0, false, false, false, false, s_prepareT);
        candidate->m_position = CMPoint(1000, 500);
        // Replaces whatever candidates there were. The test keeps its own share of the pointer to
        // read the rectangle afterwards.
        f.c().m_availableCorners = {candidate};
        f.c().m_PlaceAvailableCorners(mapping, s_prepareT);
        const CMPoint device = mapping.m_PlanToScreen(candidate->m_position);
        EXPECT_EQ(
            candidate->m_viewRect,
            CMRect(device.m_x - test.half, device.m_y - test.half, device.m_x + test.half, device.m_y + test.half));
    }
}

// A room of the floor from (0, 0) to (4000, 3000).
struct WallEndPrepare : CreatorDrawingFixture {
    WallEndPrepare()
    {
        addRectangle(0, 0, 4000, 3000);
        // Comes after the room is added, so that the floor's calculated state includes it when a
        // test asks whether a point lies in a room.
        recalculateFloor();
    }
};

// The end that counts is the dragged point during a drag and the last real corner otherwise. A
// single corner has no wall yet, so it is accepted even at (2000, 1500), inside the room.
TEST(RoomCreatorPrepare, TheWallMayEndOnlyOutsideRooms)
{
    struct Case {
        const char* name;
        std::vector<CMPoint> real;
        bool dragged;
        // Read only in the rows with a drag; the others leave it at its default.
        CMPoint end;
        bool valid;
    } cases[] = {
        {"dragged into the room", {{2000, -5000}, {2000, -3000}}, true, {2000, 1500}, false},
        {"dragged in the open", {{2000, -5000}, {2000, -3000}}, true, {2000, -1000}, true},
        {"last corner in the room, nothing dragged", {{2000, -5000}, {2000, -3000}, {2000, 1500}}, false, {}, false},
        {"last corner in the open, nothing dragged", {{2000, -5000}, {2000, -3000}, {2000, -1000}}, false, {}, true},
        {"one real corner, nothing dragged", {{2000, 1500}}, false, {}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        WallEndPrepare f;
        if (test.dragged)
            f.draggedTo(test.real, test.end);
        else
            f.realCorners(test.real);
        // Starts from the opposite of the expected value, so a preparation that did not write the
        // flag would fail.
        f.c().m_wallsValid = !test.valid;
        f.prepare();
        EXPECT_EQ(f.c().m_wallsValid, test.valid);
    }
}

// Rectangle and animation go together: where the dragger is shown it gets both, and in the other
// rows the rectangle stays empty and no animation is made.
TEST(RoomCreatorPrepare, TheDraggerShowsWithTwoCornersWhenNothingIsDraggedAndNoDialogIsOpen)
{
    struct Case {
        const char* name;
        std::vector<CMPoint> real;
        // With -1 nothing is being dragged; another value, as in the row with a dragged handle,
        // hides the dragger.
        int32_t dragMode;
        bool interactive;
        bool shown;
    } cases[] = {
        {"one corner without a start wall", {{0, 0}}, -1, true, false},
        {"two corners", {{0, 0}, {3000, 0}}, -1, true, true},
        {"three corners", {{0, 0}, {3000, 0}, {3000, 2000}}, -1, true, true},
        {"a handle dragged", {{0, 0}, {3000, 0}}, 16, true, false},
        {"a dialog open", {{0, 0}, {3000, 0}}, -1, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CreatorDrawingFixture f;
        f.realCorners(test.real);
        f.c().m_dragMode = test.dragMode;
        f.c().m_dragger->m_rect = CMRect();
        f.prepare(test.interactive);
        EXPECT_EQ(!f.c().m_dragger->m_rect.m_IsEmpty(), test.shown);
        EXPECT_EQ(f.c().m_draggerAnimation != nullptr, test.shown);
        if (test.shown) {
            // 55 px beyond the last corner along the last wall.
            const CMPoint last = f.mapping().m_PlanToScreen(test.real.back());
            const CMPoint before = f.mapping().m_PlanToScreen(test.real[test.real.size() - 2]);
            const CMPoint centre = PrepareCentre(f.c().m_dragger->m_rect);
            EXPECT_EQ(f.c().m_dragger->m_rect.m_right - f.c().m_dragger->m_rect.m_left, 40);
            EXPECT_NEAR(math::Distance(centre, last), 55, 1);
            // Together with the check above this puts the dragger past the end of the wall. For a
            // wall of 300 px the distance is 355; a dragger 55 px back along the wall would give
            // 245.
            EXPECT_NEAR(math::Distance(centre, before), math::Distance(last, before) + 55, 1);
        }
    }
}

TEST(RoomCreatorPrepare, TheDraggerBouncesOncePerCreatorAndOnlyWithItsHint)
{
    CreatorDrawingFixture f;
    f.realCorners({{0, 0}, {3000, 0}});
    f.prepare();
    ASSERT_NE(f.c().m_draggerAnimation, nullptr);
    EXPECT_EQ(f.c().m_draggerAnimation->m_startTick, f.editor.m_GetTickCount());
    // The editor's list holds weak pointers, so the creator is what keeps the animation alive, and
    // an entry has to be locked before it can be compared.
    const auto& listed = f.editor.m_animations.m_animations;
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const std::weak_ptr<Tarvex::editor::Animation>& each) {
        return each.lock() == f.c().m_draggerAnimation;
    }));
    // Over the whole view.
    EXPECT_EQ(f.c().m_draggerAnimation->m_right, f.editor.m_GetClientRect().m_right);
    // Drops the animation as if it had ended. The second preparation of the same creator must not
    // start another.
    f.c().m_draggerAnimation.reset();
    f.prepare();
    EXPECT_EQ(f.c().m_draggerAnimation, nullptr);

    CreatorDrawingFixture g;
    g.realCorners({{0, 0}, {3000, 0}});
    g.c().m_showDraggerHint = false;
    g.prepare();
    EXPECT_EQ(g.c().m_draggerAnimation, nullptr);
    // With the hint off the bounce is not marked as done either, so it has not been used up.
    EXPECT_FALSE(g.c().m_draggerBounceDone);
}

// The main grabber is placed after both walls. The reverse one needs a level or vertical last
// wall, so the wall from (3000, 0) to (5000, 2000) gets none.
TEST(RoomCreatorPrepare, GrabbersSitBesideTheLastCornerAndTheReverseOneOnlyBesideAStraightWall)
{
    struct Case {
        const char* name;
        std::vector<CMPoint> real;
        bool reversePlaced;
    } cases[] = {
        {"after a straight wall", {{0, 0}, {3000, 0}, {3000, 2000}}, true},
        {"after a diagonal wall", {{0, 0}, {3000, 0}, {5000, 2000}}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CreatorDrawingFixture f;
        f.realCorners(test.real);
        f.c().m_drawingStarted = true;
        // Both rectangles are emptied first, so a filled one afterwards was placed by this
        // preparation.
        f.c().m_mainGrabber->m_rect = CMRect();
        f.c().m_reverseGrabber->m_rect = CMRect();
        f.prepare();
        const CMRect& main = f.c().m_mainGrabber->m_rect;
        ASSERT_FALSE(main.m_IsEmpty());
        EXPECT_EQ(main.m_right - main.m_left, 40);
        // 55 px from the last corner's inner end along the next wall, half way
        // across the wall.
        EXPECT_NEAR(math::Distance(PrepareCentre(main), f.mapping().m_PlanToScreen(test.real.back())), 55, 8);
        const CMRect& reverse = f.c().m_reverseGrabber->m_rect;
        EXPECT_EQ(!reverse.m_IsEmpty(), test.reversePlaced);
        if (test.reversePlaced) {
            EXPECT_EQ(reverse.m_right - reverse.m_left, 33);
        }
    }
}

TEST(RoomCreatorPrepare, NoReverseGrabberWhenTheNextEntryLiesOnTheLastCorner)
{
    CreatorDrawingFixture f;
    f.realCorners({{0, 0}, {3000, 0}, {3000, 2000}});
    f.c().m_drawingStarted = true;
    ChosenCorners& corners = f.c().m_chosenCorners;
    const size_t last = static_cast<size_t>(LastRealCornerIndex(corners));
    // The index wraps round, as the list is a ring. With both entries on one point there is no
    // direction between them along which a grabber could be placed.
    corners[(last + 1) % corners.size()]->m_position = corners[last]->m_position;
    f.c().m_reverseGrabber->m_rect = CMRect();
    f.prepare();
    EXPECT_TRUE(f.c().m_reverseGrabber->m_rect.m_IsEmpty());
}

// Text on the pad takes the grabbers away, and so does an outline whose last corner lies on its
// first, here (0, 0), since no wall is left to draw from it.
TEST(RoomCreatorPrepare, NoGrabbersWhileTypingOrOnAClosedOutline)
{
    struct Case {
        const char* name;
        std::vector<CMPoint> real;
        bool typing;
        bool placed;
    } cases[] = {
        {"open outline", {{0, 0}, {3000, 0}, {3000, 2000}}, false, true},
        {"typing", {{0, 0}, {3000, 0}, {3000, 2000}}, true, false},
        {"closed outline", {{0, 0}, {3000, 0}, {3000, 2000}, {0, 0}}, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CreatorDrawingFixture f;
        f.realCorners(test.real);
        f.c().m_drawingStarted = true;
        if (test.typing)
            f.typeOnPad("3");
        f.c().m_mainGrabber->m_rect = CMRect();
        f.prepare();
        EXPECT_EQ(!f.c().m_mainGrabber->m_rect.m_IsEmpty(), test.placed);
    }
}

TEST(RoomCreatorPrepare, TheGrabberPulseStartsOnceBeforeTheFirstMove)
{
    CreatorDrawingFixture f;
    f.realCorners({{0, 0}, {3000, 0}, {3000, 2000}});
    // The automatic last entry is the state before any move, which the pulse needs.
    ASSERT_TRUE(f.c().m_chosenCorners.back()->m_isAutomatic);
    f.c().m_drawingStarted = true;
    // A value other than 1.0, to show that starting the pulse sets the scale back.
    f.c().m_grabberScale = 1.2;
    f.prepare();
    ASSERT_NE(f.c().m_grabberAnimation, nullptr);
    EXPECT_EQ(f.c().m_grabberScale, 1.0);
    EXPECT_TRUE(f.c().m_grabberPulseDone);
    // With the pointer dropped only m_grabberPulseDone can hold back a second pulse.
    f.c().m_grabberAnimation.reset();
    f.prepare();
    EXPECT_EQ(f.c().m_grabberAnimation, nullptr);

    CreatorDrawingFixture moved;
    moved.realCorners({{0, 0}, {3000, 0}, {3000, 2000}});
    moved.c().m_drawingStarted = true;
    // This creator has had no pulse yet, so the first move alone is the reason that none starts.
    moved.c().m_firstMove = false;
    moved.prepare();
    EXPECT_EQ(moved.c().m_grabberAnimation, nullptr);
}

// The current floor above the main floor, with a room below at (0, 0) to
// (4000, 3000) and none above.
struct CursorFixture : CreatorDrawingFixture {
    CursorFixture()
    {
        addRectangle(0, 0, 4000, 3000, plan->m_floors[0].get());
        recalculateFloor();
        // The room was added to floor 0, so with floor 1 current it is the room below, and the
        // current floor itself has none.
        plan->m_currentFloor = plan->m_floors[1];
        c().m_copyRoomBelow = true;
    }
};

TEST(RoomCreatorPrepare, TheCopyCursorShowsOverARoomOfTheFloorBelow)
{
    struct Case {
        const char* name;
        CMPoint pointer;
        bool copyMode;
        bool interactive;
        bool withCorner;
        // Kind 3 is the copy cursor. The rows that miss one of its conditions expect 0, which is
        // also set explicitly.
        int32_t kind;
    } cases[] = {
        {"over a room below", {2000, 1500}, true, true, false, 3},
        {"beside the rooms below", {6000, 1500}, true, true, false, 0},
        {"not copying", {2000, 1500}, false, true, false, 0},
        {"a dialog open", {2000, 1500}, true, false, false, 0},
        {"a corner placed", {2000, 1500}, true, true, true, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CursorFixture f;
        // The rows mean something only if the floor below is the one holding the room, so this is
        // settled first.
        ASSERT_EQ(f.plan->m_GetReferenceFloor(f.plan->m_floors[1].get()), f.plan->m_floors[0]);
        // The corner lies far from the room and the pointer: that a corner exists at all ends the
        // copying, not where it is.
        if (test.withCorner)
            f.realCorners({{9000, 9000}});
        f.c().m_copyRoomBelow = test.copyMode;
        f.c().m_draggerPosition = test.pointer;
        f.editor.m_cursorKinds.clear();
        f.prepare(test.interactive);
        // Exactly one cursor per preparation. A row expecting 0 thus shows that the cursor was set
        // back, not just left alone.
        ASSERT_EQ(f.editor.m_cursorKinds.size(), 1U);
        EXPECT_EQ(f.editor.m_cursorKinds.back(), test.kind);
    }
}

// The pointer is over the room below, where the copy cursor would show outside touch mode. Here no
// cursor is set, not even kind 0.
TEST(RoomCreatorPrepare, TheModeFlagLeavesTheCursorAlone)
{
    CursorFixture f;
    f.editor.m_touchMode = true;
    f.c().m_draggerPosition = CMPoint(2000, 1500);
    f.editor.m_cursorKinds.clear();
    f.prepare();
    EXPECT_TRUE(f.editor.m_cursorKinds.empty());
}

TEST(RoomCreatorPrepare, AScaleOfZeroGivesZeroOffsetsNotADivision)
{
    CreatorDrawingFixture f;
    f.realCorners({{0, 0}, {3000, 0}, {3000, 2000}});
    f.c().m_drawingStarted = true;
    CQVRMapping flat = f.mapping();
    flat.m_SetScales(0.0, 1.0);
    ASSERT_EQ(flat.m_scale, 0);
    // Called directly so that the mapping with scale 0 is the one used. Turning pixels into plan
    // units would divide by that scale, so the offsets have to become 0 instead.
    f.c().m_PrepareForDrawing(f.editor, nullptr, flat, true);
    // Every plan point lands on the device origin: offsets of 0.
    EXPECT_EQ(PrepareCentre(f.c().m_dragger->m_rect), flat.m_deviceOrigin);
    EXPECT_EQ(PrepareCentre(f.c().m_mainGrabber->m_rect), flat.m_deviceOrigin);

    // Drawn at scale 0: every px length is 0, nothing fails.
    f.drawing.m_mapping = flat;
    f.draw();
    EXPECT_GT(f.drawing.ops.size(), 0U);
}

} // namespace
