// The room creator's pointer gestures in a headless editor: taps against
// drags, the first tap, closing on the first corner, a release near a
// handle's line, snap suppression, pulling the dragger, copying a room from
// the floor below.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/AppState.h"
#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "tests/editor/rooms/EditorCreatorFixture.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::roomcreator;
using tarvex_test::CornerSpec;
using tarvex_test::EditorCreatorFixture;
using tarvex_test::RoomCreatorFixture;

constexpr int32_t s_t = RoomCreatorFixture::thickness;

// A creator from scratch on the main floor of two, with corners laid out.
// The mapping shows 10 plan units per pixel.
struct GestureFixture : EditorCreatorFixture {
    GestureFixture()
    {
        plan->m_AddFloor(1);
        StartRoomCreatorFromScratch(editor);
    }
    RoomCreator& c() { return creator(); }
    void layOut(const std::vector<CornerSpec>& specs)
    {
        setCorners(c(), specs);
        c().m_UpdateCornerWalls(s_t);
        UpdateChosenWallVectors(c().m_chosenCorners);
    }
    CMPoint lastReal() { return c().m_chosenCorners[static_cast<size_t>(LastRealCornerIndex(c().m_chosenCorners))]->m_position; }
};

TEST(RoomCreatorGestures, AReleaseUnderFourPixelsIsATapAndFromFourADrag)
{
    struct Case {
        const char* name;
        int32_t moved;
        int32_t realAfter;
    } cases[] = {
        // The open corner lies back along the last wall: a tap places it
        // where it stands, a drag released there adds nothing.
        {"3 px: tap", 30, 4},
        {"4 px: drag", 40, 3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GestureFixture f;
        f.layOut({{CMPoint(0, 0)}, {CMPoint(3000, 0)}, {CMPoint(3000, 2000)}, {CMPoint(3000, 1000), true}});
        f.c().m_dragMode = 18;
        f.editor.m_pointerEvents.m_pressPlanPoint = CMPoint(3000, 1000);
        f.c().m_OnPointerUp(f.editor, CMPoint(3000 + test.moved, 1000), CMPoint());
        EXPECT_EQ(CountRealCorners(f.c().m_chosenCorners), test.realAfter);
        EXPECT_EQ(f.c().m_dragMode, -1);
    }
}

TEST(RoomCreatorGestures, TheFirstTapStartsFromACandidateOnlyOnOne)
{
    GestureFixture f;
    const auto lower = f.plan->m_floors[0];
    const auto room = f.addRectangle(0, 0, 4000, 3000);
    f.recalculateFloor();
    auto candidate = std::make_shared<CRCAvailableCorner>(&f.c(), room->m_walls[1], 0, false, false, false, false, s_t);

    // Beside any candidate and without a start wall nothing is placed.
    f.c().m_OnFirstTap(f.editor, CMPoint(50, 50), nullptr);
    EXPECT_EQ(CountRealCorners(f.c().m_chosenCorners), 0);

    f.c().m_OnFirstTap(f.editor, candidate->m_position, candidate);
    EXPECT_EQ(CountRealCorners(f.c().m_chosenCorners), 1);
    ASSERT_GE(f.c().m_chosenCorners.size(), 2u);
    EXPECT_TRUE(f.c().m_chosenCorners[0]->m_isAutomatic);
    EXPECT_EQ(f.c().m_dragMode, -1);
}

TEST(RoomCreatorGestures, AReleaseNearTheFirstCornerClosesTheRoom)
{
    GestureFixture f;
    f.layOut({{CMPoint(0, 0)}, {CMPoint(3000, 0)}, {CMPoint(3000, 2000)}, {CMPoint(0, 2000)}});
    f.c().m_OnPointerUp(f.editor, CMPoint(60, 40), CMPoint());
    const ChosenCorners& corners = f.c().m_chosenCorners;
    const CMPoint first = corners[static_cast<size_t>(FirstRealCornerIndex(corners))]->m_position;
    EXPECT_LT(math::Distance(f.lastReal(), first), s_t);
    EXPECT_EQ(CountRealCorners(corners), 5);
}

TEST(RoomCreatorGestures, AReleaseAlongTheMainGrabbersLineAddsACorner)
{
    GestureFixture f;
    f.layOut({{CMPoint(0, 0)}, {CMPoint(3000, 0)}});
    // The main grabber stands across the last wall from its end.
    const CMPoint grabber = f.mapping().m_PlanToScreen(CMPoint(3000, 600));
    f.c().m_mainGrabber->m_rect = CMRect(grabber.m_x - 10, grabber.m_y - 10, grabber.m_x + 10, grabber.m_y + 10);
    f.c().m_OnPointerUp(f.editor, CMPoint(3200, 2000), CMPoint());
    EXPECT_EQ(CountRealCorners(f.c().m_chosenCorners), 3);
    EXPECT_LT(math::Distance(f.lastReal(), CMPoint(3000, 2000)), s_t);
    EXPECT_EQ(f.c().m_dragMode, -1);
    // Far from every handle line: nothing.
    f.c().m_OnPointerUp(f.editor, CMPoint(-2000, -3000), CMPoint());
    EXPECT_EQ(CountRealCorners(f.c().m_chosenCorners), 3);
}

TEST(RoomCreatorGestures, LeavingASnapFastSuppressesIt)
{
    struct Case {
        const char* name;
        double speed;
        int64_t secondMove;
        size_t suppressed;
        bool forgotten;
    } cases[] = {
        {"fast within 250 ms", 2.0, 1100, 1, true},
        {"slow within 250 ms", 1.0, 1100, 0, false},
        {"after 250 ms", 2.0, 1300, 0, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GestureFixture f;
        f.layOut({{CMPoint(0, 0)}});
        f.c().m_dragMode = 18;
        f.c().m_lastSnap = CornerSnap();
        f.c().m_lastSnap.kind = 7;
        f.c().m_lastSnap.pointer = CMPoint(-1, -1);
        f.c().m_OnPointerMove(f.editor, f.mapping(), CMPoint(-5000, 5000), 0.5, 1000);
        f.c().m_lastSnap.kind = 7;
        f.c().m_OnPointerMove(f.editor, f.mapping(), CMPoint(-5100, 5000), test.speed, test.secondMove);
        EXPECT_EQ(f.c().m_suppressedSnaps.size(), test.suppressed);
        EXPECT_EQ(f.c().m_lastSnap.kind == 0, test.forgotten);
    }
}

TEST(RoomCreatorGestures, TheDraggerStaysShortOfTheFingerAndNeverCrossesTheCorner)
{
    GestureFixture f;
    f.layOut({{CMPoint(0, 0)}, {CMPoint(3000, 0)}});
    f.c().m_dragMode = 18;
    struct Case {
        const char* name;
        CMPoint point;
        CMPoint expected;
    } cases[] = {
        {"near (10 px)", {3100, 0}, {3000, 0}},
        // Between 16 and 60 px the wall would end beyond the corner: it
        // stays at the corner.
        {"40 px", {3400, 0}, {3000, 0}},
        {"60 px", {3600, 0}, {3000, 0}},
        {"100 px", {4000, 0}, {3400, 0}},
        {"100 px down", {3000, 1000}, {3000, 400}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(f.c().m_PullPointerToLastCorner(f.mapping(), test.point, s_t), test.expected);
    }
}

TEST(RoomCreatorGestures, CopyModeCopiesTheRoomBelowOnlyOutsideRoomsOfTheFloor)
{
    EditorCreatorFixture f;
    const auto lower = f.floor;
    const auto upper = f.plan->m_AddFloor(1);
    f.addRectangle(0, 0, 4000, 3000);
    f.recalculateFloor();
    f.plan->m_currentFloor = upper;
    StartRoomCreatorFromScratch(f.editor);
    RoomCreator& creator = f.creator();
    creator.m_copyRoomBelow = true;
    creator.m_draggerPosition = CMPoint(2000, 1500);
    creator.m_OnFirstTap(f.editor, CMPoint(2000, 1500), nullptr);
    ASSERT_EQ(upper->m_rooms.size(), 1u);
    // Inside the copied room now: nothing more.
    creator.m_OnFirstTap(f.editor, CMPoint(2000, 1500), nullptr);
    EXPECT_EQ(upper->m_rooms.size(), 1u);
    // Outside every room below: nothing.
    creator.m_draggerPosition = CMPoint(9000, 9000);
    creator.m_OnFirstTap(f.editor, CMPoint(9000, 9000), nullptr);
    EXPECT_EQ(upper->m_rooms.size(), 1u);
    EXPECT_EQ(lower->m_rooms.size(), 1u);
}

} // namespace

namespace {

// A grabber tap adds a wall of the default length towards the grabber; a
// direction within 3 units of an axis is put on it.
TEST(RoomCreatorGrabberSteps, TheStepsDirectionIsStraightenedNearTheAxes)
{
    struct Case {
        const char* name;
        CMPoint direction;
        bool onX;
        bool onY;
        // The previous wall runs across the step, from here to (3000, 0).
        CMPoint previousStart;
    } cases[] = {
        {"(3, 250) goes onto the y axis", {3, 250}, true, false, {0, 0}},
        {"(400, 3) goes onto the x axis", {400, 3}, false, true, {3000, -3000}},
        {"(250, 250) stays diagonal", {250, 250}, false, false, {0, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GestureFixture f;
        CQVRMapping mapping = f.mapping();
        // One pixel per plan unit with the plan origin at pixel (0, 0).
        mapping.m_scale = 100000;
        mapping.m_deviceOrigin = CMPoint();
        mapping.m_planCentre = CMPoint();
        RoomCreatorFixture::setCorners(f.c(), {{test.previousStart}, {CMPoint(3000, 0)}});
        auto& previous = *f.c().m_chosenCorners[0];
        previous.m_innerLine = CMLine(test.previousStart, CMPoint(3000, 0) - test.previousStart);
        previous.m_outerLine = previous.m_innerLine;
        const CMPoint centre = CMPoint(3000, 0) + test.direction;
        f.c().m_mainGrabber->m_rect = CMRect(centre.m_x - 10, centre.m_y - 10, centre.m_x + 10, centre.m_y + 10);
        f.c().m_StepWithGrabber(f.editor, 1, false, mapping, s_t);
        ASSERT_EQ(CountRealCorners(f.c().m_chosenCorners), 3);
        const CMPoint step = f.lastReal() - CMPoint(3000, 0);
        EXPECT_EQ(step.m_x == 0, test.onX) << step.m_x << "," << step.m_y;
        EXPECT_EQ(step.m_y == 0, test.onY) << step.m_x << "," << step.m_y;
        EXPECT_GT(math::Distance(f.lastReal(), CMPoint(3000, 0)), 1000);
    }
}

// With one real corner on a start wall the automatic corner lies t + 900
// away: along the wall from its middle, straight out from an end.
TEST(RoomCreatorAutomaticCorner, OneCornerOnTheStartWall)
{
    RoomCreatorFixture f;
    const auto room = f.addRectangle(0, 0, 4000, 3000);
    f.recalculateFloor();
    const auto wall = room->m_walls[0];
    struct Case {
        const char* name;
        std::vector<CornerSpec> corners;
        CMPoint expected;
    } cases[] = {
        {"in the middle", {{CMPoint(2000, -50)}}, {3000, -50}},
        {"at the main end", {{CMPoint(0, -1050), false, true}, {CMPoint(0, -50)}}, {0, -1050}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto creator = f.makeCreator(wall, 2000);
        creator->m_startWallLine = wall->m_GetLine();
        creator->m_mainCorner->m_position = CMPoint(0, -50);
        creator->m_reverseCorner->m_position = CMPoint(4000, -50);
        RoomCreatorFixture::setCorners(*creator, test.corners);
        creator->m_AddAutomaticCorner(CQVRMapping(), s_t);
        ASSERT_TRUE(creator->m_chosenCorners.back()->m_isAutomatic);
        EXPECT_EQ(creator->m_chosenCorners.back()->m_position, test.expected);
    }
}

} // namespace
