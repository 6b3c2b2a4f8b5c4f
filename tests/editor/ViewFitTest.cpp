// Fitting the view to the plan and the window, and refreshing after changes.

#include <gtest/gtest.h>

#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/ViewMapping.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanFixture.h"

namespace {

using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;

// The editor with a plan of the fake services open: one floor, current.
struct EditorPlan {
    // Declared before the editor, so it is built first and destroyed last: the plan in it outlives
    // the editor, and the reference below can be bound to it.
    tarvex_test::PlanFixture fixture;
    HeadlessEditor editor;
    CQVRData& plan;

    explicit EditorPlan(HeadlessOptions options = {}) : editor(std::move(options)), plan(*fixture.plan)
    {
        // The host is taken while the editor still holds its own data. The next line replaces that
        // data with the fixture's plan, so these two steps must keep their order.
        plan.m_services.host = editor.m_GetData()->m_services.host;
        editor.m_data = fixture.plan;
        plan.m_documentOpen = 1;
        plan.m_currentFloor = fixture.floor;
    }
    ~EditorPlan()
    {
        // The plan lives on in the fixture after the editor is destroyed. The editor's share is
        // dropped and the borrowed host cleared first, so the plan is not left with the host of an
        // editor that is gone.
        editor.m_data.reset();
        plan.m_services.host = nullptr;
    }
};

TEST(ViewFit, FitScaleLeavesRoomAroundTheExtent)
{
    struct Case {
        const char* name;
        CMRect area;
        int32_t width;
        int32_t height;
        double fitScale;
        int64_t scale;
    };
    // Where the height decides, 105 pixels stay free: (800 - 105) / 8000 is 0.086875 and (1500 -
    // 105) / 100000 is 0.01395. Larger results are cut to 0.125, which is also what a zero extent
    // gives. The integer scale is the fit scale times 100000 with the fraction dropped, so 8687.5
    // becomes 8687.
    const Case cases[] = {
        {"height decides", CMRect(0, 0, 1000, 800), 10000, 8000, 0.086875, 8687},
        {"capped", CMRect(0, 0, 2000, 1500), 1000, 1000, 0.125, 12500},
        {"zero width uses 1 before the cap", CMRect(0, 0, 2000, 1500), 0, 100000, 0.01395, 1395},
        {"zero extent", CMRect(0, 0, 2000, 1500), 0, 0, 0.125, 12500},
    };
    HeadlessEditor editor;
    for (const auto& c : cases) {
        CQVRMapping mapping;
        editor.m_FitScale(mapping, nullptr, c.width, c.height, true, false, c.area, c.area);
        EXPECT_DOUBLE_EQ(mapping.m_fitScale, c.fitScale) << c.name;
        EXPECT_EQ(mapping.m_scale, c.scale) << c.name;
    }
    // Without recomputing nothing changes.
    CQVRMapping mapping;
    // A fitted scale is at most 12500 because of the cap, so the 100000 of a new mapping shows
    // that no fit was computed.
    editor.m_FitScale(mapping, nullptr, 1000, 1000, false, false, CMRect(0, 0, 10, 10), CMRect(0, 0, 10, 10));
    EXPECT_EQ(mapping.m_scale, 100000);
}

TEST(ViewFit, RoomFitBordersShrinkWithTheRoomsSize)
{
    HeadlessEditor editor;
    const CMRect area(0, 0, 1600, 1600);
    // The border is an eighth of the area for a room under 1000 and falls evenly to nothing at
    // 3000. A size of 2500 is 500 short of 3000, so 200 * 500 / 2000 gives 50, while 2999 gives
    // 0.1, cut to 0. The longer side counts: the room is only half as high as it is wide, yet 3000
    // already gives no border.
    const std::pair<int32_t, int32_t> cases[] = {
        {999, 1600 / 8}, {2500, 1600 / 32}, {2900, 1600 / 160}, {2990, 1600 / 1600}, {3000, 0}, {2999, 0},
    };
    for (const auto& [size, shrink] : cases) {
        CQVRMapping mapping;
        const CMRect room(1000, 2000, 1000 + size, 2000 + size / 2);
        const CMRect result = editor.m_PrepareRoomFit(mapping, room, false, area, area);
        EXPECT_EQ(result, CMRect(shrink, shrink, 1600 - shrink, 1600 - shrink)) << size;
        EXPECT_EQ(mapping.m_planCentre, CMPoint(1000 + size / 2, 2000 + size / 4)) << size;
    }
    // A room under a metre in an area 800 high: 100 pixels on each side.
    CQVRMapping mapping;
    // The border is 800 / 8 on all four sides, although an eighth of the width would be 125.
    EXPECT_EQ(editor.m_PrepareRoomFit(mapping, CMRect(0, 0, 500, 500), false, CMRect(0, 0, 1000, 800),
                                      CMRect(0, 0, 1000, 800)),
              CMRect(100, 100, 900, 700));
    // Resetting the zoom starts again from the fit scale.
    mapping.m_SetScales(0.05, 2.0);
    editor.m_PrepareRoomFit(mapping, CMRect(0, 0, 500, 500), true, CMRect(0, 0, 1000, 800), CMRect(0, 0, 1000, 800));
    EXPECT_EQ(mapping.m_zoomFactor, 1.0);
    EXPECT_EQ(mapping.m_scale, 5000);
}

TEST(ViewFit, SmallScreensByDeviceKind)
{
    struct Case {
        int32_t kind;
        int32_t height;
        bool small;
    };
    // Kinds 1 and 6 count as small below a height of 770, kinds 0 and 4 below 700. Kind 5 is small
    // even at 2000 and kind 7 is not small even at 100. The pairs 770/769 and 700/699 pin down
    // that the limit itself is not small.
    const Case cases[] = {{1, 770, false}, {1, 769, true},  {6, 769, true},  {0, 700, false}, {0, 699, true},
                          {4, 699, true},  {5, 2000, true}, {7, 100, false}, {2, 700, false}};
    HeadlessEditor editor;
    for (const auto& c : cases) {
        editor.m_deviceKind = c.kind;
        editor.m_clientRect = CMRect(0, 0, 1000, c.height);
        EXPECT_EQ(editor.m_IsSmallScreen(), c.small) << c.kind << " " << c.height;
    }
}

TEST(ViewFit, FontSizesFollowTheWindowAfterANewExtent)
{
    HeadlessEditor editor; // 1024 x 768
    EXPECT_EQ(editor.m_GetFontSize(0), 14);
    EXPECT_EQ(editor.m_GetFontSize(9), 32);
    EXPECT_EQ(editor.m_GetPlanArea(), CMRect(0, 33, 1024, 768));
    editor.m_clientRect = CMRect(0, 0, 600, 419);
    EXPECT_EQ(editor.m_GetFontSize(0), 14); // kept until the extent changes
    editor.m_OnSetExtent();
    // Indexed by role, so the order matters. Not every size shrinks with the window: role 0 goes
    // from 14 to 11, but role 9 grows from 32 to 40.
    const int32_t small[] = {11, 13, 22, 11, 12, 11, 22, 22, 22, 40, 12, 3, 8, 11, 8};
    for (int32_t role = 0; role < 15; ++role)
        EXPECT_EQ(editor.m_GetFontSize(role), small[role]) << role;
}

TEST(ViewMapping, ExtentOfAFloor)
{
    tarvex_test::PlanFixture fixture;
    CQVRMapping mapping;
    // An empty extent is replaced by a default square of 5000 by 5000, and the centre moves to its
    // middle: (-3000 + 2000) / 2 is -500.
    EXPECT_EQ(Tarvex::editor::CalcExtent(mapping, CMRect(), *fixture.plan, fixture.floor.get(), false, true),
              CMRect(-2500, -3000, 2500, 2000));
    EXPECT_EQ(mapping.m_planCentre, CMPoint(0, -500));

    // The extent doubles about its middle. The odd width shows the rounding: half of 3001 is cut
    // to 1500, so the left edge is -1500, and the full 6002 from there ends at 4502.
    EXPECT_EQ(
        Tarvex::editor::CalcExtent(mapping, CMRect(0, 0, 3001, 1000), *fixture.plan, fixture.floor.get(), true, false),
        CMRect(-1500, -500, 4502, 1500));

    mapping.m_SetScales(1.0, 1.5);
    // With both flags false the call must leave this centre alone, although the rectangle passed
    // in has its middle at (50, 50).
    mapping.m_planCentre = CMPoint(7, 8);
    Tarvex::editor::CalcExtent(mapping, CMRect(0, 0, 100, 100), *fixture.plan, fixture.floor.get(), false, false);
    EXPECT_EQ(mapping.m_planCentre, CMPoint(7, 8));
}

TEST(ViewMapping, KeepRoomInView)
{
    tarvex_test::PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    // The floor's extent must be brought up to date after the room is added, since the expected
    // centre is read from it below.
    fixture.floor->m_CalcExtent(true);
    CQVRMapping mapping;
    mapping.m_SetScales(0.1, 1.0);
    mapping.m_planCentre = CMPoint(123, 456);
    // Too small a view: nothing changes.
    Tarvex::editor::KeepRoomInView(mapping, *room, false, CMRect(0, 0, 319, 800), CMRect(0, 0, 319, 800));
    EXPECT_EQ(mapping.m_planCentre, CMPoint(123, 456));

    // The floor fits: centred on it.
    Tarvex::editor::KeepRoomInView(mapping, *room, false, CMRect(0, 0, 1000, 800), CMRect(0, 0, 1000, 800));
    const CMRect extent = fixture.floor->m_extent;
    EXPECT_EQ(mapping.m_planCentre,
              CMPoint((extent.m_left + extent.m_right) / 2, (extent.m_top + extent.m_bottom) / 2));

    // A centre far away: moved part of the way, without overflowing.
    CQVRMapping far;
    // At 0.125 the room's 4000 take 500 pixels, more than the view's 400, so plain centring does
    // not apply. The far centre times a scale of 12500 is beyond 32 bits; a wrapped result could
    // land on the wrong side, hence the bounds on both sides of x.
    far.m_SetScales(0.125, 1.0);
    far.m_planCentre = CMPoint(-2000000000, -2000000000);
    Tarvex::editor::KeepRoomInView(far, *room, false, CMRect(0, 0, 400, 400), CMRect(0, 0, 400, 400));
    EXPECT_GT(far.m_planCentre.m_x, -2000000000);
    EXPECT_LE(far.m_planCentre.m_x, 4000);
    EXPECT_GT(far.m_planCentre.m_y, -2000000000);
}

// The shift that brings a rectangle within the area less 52 pixels above and
// below and 37 at the sides; the room fit and the room creator's typed walls
// both use it.
TEST(ViewMapping, ShiftToKeepInView)
{
    const CMRect area(0, 33, 1000, 800);
    struct Case {
        CMRect pixels;
        CMPoint shift;
    };
    // The allowed region runs from 37 to 963 across and, as the area starts at 33, from 85 to 748
    // down. The shift is the distance to the broken limit: 85 - 40 is 45 and 748 - 790 is -42.
    const Case cases[] = {
        {CMRect(100, 200, 300, 400), CMPoint(0, 0)},     // within
        {CMRect(37, 85, 963, 748), CMPoint(0, 0)},       // on the margins
        {CMRect(100, 40, 300, 400), CMPoint(0, 45)},     // above the top margin
        {CMRect(100, 200, 300, 790), CMPoint(0, -42)},   // below the bottom margin
        {CMRect(10, 200, 300, 400), CMPoint(27, 0)},     // left of the left margin
        {CMRect(500, 200, 990, 400), CMPoint(-27, 0)},   // right of the right margin
        {CMRect(0, 0, 1000, 900), CMPoint(37, 85)},      // too big: top and left come first
        {CMRect(980, 790, 980, 790), CMPoint(-17, -42)}, // a point
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tarvex::editor::ShiftToKeepInView(c.pixels, area), c.shift)
            << c.pixels.m_left << "," << c.pixels.m_top << "," << c.pixels.m_right << "," << c.pixels.m_bottom;
}

TEST(ViewFit, WithTheUsersZoomAFitWithoutResetChangesNothingButClearsTheRequest)
{
    EditorPlan test;
    auto room = test.fixture.addRectangle(0, 0, 4000, 3000);
    test.plan.m_SetCurrentRoom(room);
    // A zoom other than 1 marks the view as the user's own. The scale is then 0.05 * 2 * 100000,
    // the 10000 expected after the call.
    test.plan.m_mapping.m_SetScales(0.05, 2.0);
    test.plan.m_mapping.m_planCentre = CMPoint(11, 22);
    // The request and its options are set by hand so that the test can see both cleared, even
    // though the view itself is not refitted.
    test.plan.m_fitPending = true;
    test.plan.m_fitOptions.m_recomputeScale = true;
    test.editor.m_ZoomToFit(0, false, true, false);
    EXPECT_EQ(test.plan.m_mapping.m_scale, 10000);
    EXPECT_EQ(test.plan.m_mapping.m_planCentre, CMPoint(11, 22));
    EXPECT_FALSE(test.plan.m_fitPending);
    EXPECT_EQ(test.plan.m_fitOptions, Tarvex::ZoomFitOptions());
}

TEST(ViewFit, ANewWindowSizeRefitsOnceThenKeepsTheUsersView)
{
    EditorPlan test;
    auto room = test.fixture.addRectangle(0, 0, 4000, 3000);
    test.plan.m_SetCurrentRoom(room);
    // Set by hand because m_PrepareOpenedPlan is not called here; on an unprepared plan a fit is
    // only noted as pending.
    test.plan.m_preparedForDrawing = true;
    test.editor.m_OnSetExtent();
    EXPECT_TRUE(test.editor.m_state->m_viewPositioned);
    const CQVRMapping fitted = test.plan.m_mapping;
    EXPECT_NE(fitted.m_scale, 100000);
    EXPECT_EQ(fitted.m_deviceOrigin, CMPoint(512, (33 + 768) / 2));

    // The user zooms and pans; then the window grows.
    test.plan.m_mapping.m_SetScales(fitted.m_fitScale, 1.5);
    test.plan.m_mapping.m_planCentre = CMPoint(-300, 700);
    test.editor.m_clientRect = CMRect(0, 0, 1600, 1000);
    test.editor.m_OnSetExtent();
    EXPECT_EQ(test.plan.m_mapping.m_zoomFactor, 1.5);
    EXPECT_EQ(test.plan.m_mapping.m_planCentre, CMPoint(-300, 700));
    EXPECT_EQ(test.editor.m_viewRect, CMRect(0, 0, 1600, 1000));
}

TEST(ViewFit, MakingARoomCurrentAsksForAFitWhileThePlanIsUnprepared)
{
    EditorPlan test;
    auto room = test.fixture.addRectangle(0, 0, 4000, 3000);
    test.plan.m_preparedForDrawing = false;
    test.editor.m_SetCurrentRoom(test.plan, room, false);
    EXPECT_EQ(test.plan.m_GetCurrentRoom(), room);
    EXPECT_EQ(test.plan.m_selectedObject.lock(), room);
    EXPECT_TRUE(test.plan.m_fitPending);
    EXPECT_TRUE(test.plan.m_fitOptions.m_resetZoom);
    EXPECT_TRUE(test.plan.m_fitOptions.m_recomputeScale);
    EXPECT_EQ(test.plan.m_mapping.m_scale, 100000); // not fitted before the preparation

    // The first preparation fits and consumes the request.
    test.plan.m_GetCurrentFloor()->m_currentRoom = room;
    test.editor.m_PrepareOpenedPlan(test.plan);
    EXPECT_TRUE(test.plan.m_preparedForDrawing);
    EXPECT_FALSE(test.plan.m_fitPending);
    EXPECT_NE(test.plan.m_mapping.m_scale, 100000);
}

TEST(ViewFit, TheModelsFloorRefreshRedrawsThroughTheHooks)
{
    EditorPlan test;
    test.fixture.addRectangle(0, 0, 4000, 3000);
    // Building the scene may already have marked the layer as changed. Clearing the marks first
    // means that the one found below comes from the refresh.
    test.editor.m_layers->m_main.m_ClearAllChanged();
    test.plan.m_RefreshCurrentFloor();
    EXPECT_TRUE(test.editor.m_layers->m_main.m_IsChanged2());
}

// Counts the click-list resets the refresh makes.
class CountingEditor : public HeadlessEditor {
public:
    // Only counts and does not call the base class, so the click list itself stays as it is.
    void m_ClearClickList() override { ++clickListClears; }
    bool m_IsEnergyViewOn() override { return energyView; }
    int clickListClears = 0;
    bool energyView = false;
};

TEST(ViewFit, RefreshInTheEnergyViewKeepsTheClickList)
{
    tarvex_test::PlanFixture fixture;
    CountingEditor editor;
    // EditorPlan holds a plain HeadlessEditor, so its wiring is repeated here for the counting
    // one, with the same order of steps and the same undoing at the end.
    fixture.plan->m_services.host = editor.m_GetData()->m_services.host;
    editor.m_data = fixture.plan;
    fixture.plan->m_documentOpen = 1;
    fixture.plan->m_currentFloor = fixture.floor;
    fixture.addRectangle(0, 0, 4000, 3000);

    editor.energyView = true;
    editor.m_RefreshPlan();
    EXPECT_EQ(editor.clickListClears, 0);
    editor.energyView = false;
    editor.m_RefreshPlan();
    EXPECT_EQ(editor.clickListClears, 1);

    editor.m_data.reset();
    fixture.plan->m_services.host = nullptr;
}

TEST(ViewFit, TheFloorExtentCoversTheCompass)
{
    EditorPlan test;
    test.fixture.addRectangle(0, 0, 4000, 3000);
    test.fixture.floor->m_isMainFloor = true;
    test.plan.m_extent = CMRect(0, 0, 4000, 3000);
    test.plan.m_compass = std::make_shared<tarvex_test::FakeRoomItem>(nullptr, &test.plan);
    test.plan.m_compass->m_bounds = CMRect(4500, -800, 5200, -100);
    // The result is the union of the plan's extent and the compass: the compass adds the top at
    // -800 and the right edge at 5200, the room keeps the left and the bottom. The same rectangle
    // is also stored in the plan.
    EXPECT_EQ(test.editor.m_RecalcFloorExtent(*test.fixture.floor, test.plan.m_mapping), CMRect(0, -800, 5200, 3000));
    EXPECT_EQ(test.plan.m_extent, CMRect(0, -800, 5200, 3000));
}

} // namespace
