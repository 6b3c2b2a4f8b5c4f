// The stairs editors on the headless editor: new straight and turning stairs
// laid out from their catalogue values and the press and release points, the
// seven handles and their drags (wall pull, caps, foldback, rotate snap,
// break), the handles listed on either floor, spiral sizes and angles, and
// the stairwell's three edges and its default.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/CRealPoint.h"
#include "editor/AppState.h"
#include "editor/ItemHandles.h"
#include "editor/catalogue/ItemCreators.h"
#include "editor/items/StairsEditors.h"
#include "model/items/stairs/CRoomItemStairsSpiral.h"
#include "model/items/stairs/RoomItemStairsNormal.h"
#include "model/items/stairs/StairSegment.h"
#include "tests/editor/items/ItemsTestScene.h"
#include "tests/support/RecordingDrawing.h"

namespace {

using namespace Tarvex::editor;
using Tarvex::RoomItemStairsNormal;
using tarvex_test::ItemsScene;

constexpr double kPi = std::numbers::pi;

// A scene whose room (0, 0)-(4000, 3000) gets stairs made by the catalogue's
// creators on its top wall.
struct StairsScene : ItemsScene {
    std::shared_ptr<RoomItemStairsNormal> normal(StairsLayoutValues values, const CMPoint& press,
                                                 const CMPoint& release)
    {
        RoomItemStairsNormalEditorCreator creator(values.direction, values.mirrored, values.tShaped, values.flights);
        auto item = std::dynamic_pointer_cast<RoomItemStairsNormal>(
            creator.m_CreateItem(editor, room, room->m_walls.at(0), press, 0, true, ""));
        EXPECT_TRUE(item);
        if (!item)
            return nullptr;
        PlaceNewNormalStairs(*item, values, press, release, plan.m_mapping);
        room->m_items.push_back(item);
        item->m_RebuildParts();
        return item;
    }
    // Straight stairs going down the screen from (1000, 0).
    std::shared_ptr<RoomItemStairsNormal> straight(int32_t flights = 1)
    {
        return normal({0, 0, 0, flights}, CMPoint(1000, 100), CMPoint(1000, 200));
    }
    std::shared_ptr<CRoomItemStairsSpiral> spiral(const CMPoint& press)
    {
        RoomItemStairsSpiralEditorCreator creator(0, 3);
        auto item = std::dynamic_pointer_cast<CRoomItemStairsSpiral>(
            creator.m_CreateItem(editor, room, room->m_walls.at(0), press, 0, true, ""));
        EXPECT_TRUE(item);
        room->m_items.push_back(item);
        return item;
    }
    RoomItemExtenderEditor& editorOf(const CRoomItem& item) { return editors->m_GetItemEditor(editor, item); }
};

CRealPoint Real(const CMPoint& p) { return CRealPoint(p.m_x, p.m_y); }

CMPoint HandlePoint(const CRoomItem& item, const std::vector<ItemHandleEntry>& handles, int32_t kind)
{
    for (const auto& handle : handles)
        if (handle.m_kind == kind)
            return item.m_position + handle.m_offset;
    ADD_FAILURE() << "no handle of kind " << kind;
    return CMPoint();
}

std::vector<int32_t> Kinds(const std::vector<ItemHandleEntry>& handles)
{
    std::vector<int32_t> kinds;
    for (const auto& handle : handles)
        kinds.push_back(handle.m_kind);
    return kinds;
}

double Length(const CMPoint& p) { return std::hypot(double(p.m_x), double(p.m_y)); }

TEST(StairsPlacement, FlightsDepthAndFoldbackFromPressAndRelease)
{
    // Direction 0: the first flight runs down the screen (angle pi/2); the
    // press 100 below the top wall puts the stairs' corner on the wall.
    struct Case {
        int32_t flights;
        CMPoint release;
        int32_t size, depth, foldback;
        std::size_t controls;
    } cases[] = {
        {1, {1000, 300}, 3000, 0, 0, 1},     // 200 along: the straight default
        {1, {1000, 2100}, 2000, 0, 0, 1},    // a drag sets the flight
        {2, {1000, 300}, 2400, 1460, 0, 2},  // L default flight; close: 3860 - 2400
        {2, {1900, 2100}, 2000, 900, 0, 2},  // the release's distance from the flight line
        {3, {1000, 300}, 2400, 2320, 1260, 3},  // U close to the line
        {3, {3000, 2100}, 2000, 2000, 1260, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flights << " flights to " << c.release.m_x << "," << c.release.m_y);
        StairsScene scene;
        auto stairs = scene.normal({0, 0, 0, c.flights}, CMPoint(1000, 100), c.release);
        ASSERT_TRUE(stairs);
        EXPECT_EQ(stairs->m_absAnchor, CMPoint(1430, 0)) << "pulled onto the wall line";
        EXPECT_EQ(stairs->m_size, c.size);
        EXPECT_EQ(stairs->m_depth, c.depth);
        EXPECT_EQ(stairs->m_foldback, c.foldback);
        ASSERT_EQ(stairs->m_controls.size(), c.controls);
        EXPECT_EQ(stairs->m_controls[0], CMPoint(0, c.size));
        // The landing turns the first flight a quarter turn back (to -x).
        if (c.controls >= 2) {
            EXPECT_EQ(stairs->m_controls[1], CMPoint(-c.depth, 0));
        }
        if (c.controls == 3) {
            EXPECT_EQ(stairs->m_controls[2], CMPoint(0, -1260));
        }
    }
}

TEST(StairsPlacement, MirroredStraightStairsMarkTheirSideAndListNoTurnHandle)
{
    StairsScene scene;
    auto stairs = scene.normal({0, 1, 0, 1}, CMPoint(1000, 100), CMPoint(1000, 200));
    ASSERT_TRUE(stairs);
    ASSERT_EQ(stairs->m_controls.size(), 2U);
    EXPECT_EQ(Length(stairs->m_controls[1]), 10.0);
    EXPECT_EQ(GetStairsLayoutKind(*stairs), 0);
    const auto handles = GetNormalStairsHandles(*stairs, true);
    EXPECT_EQ(Kinds(handles), (std::vector<int32_t>{0, 1, 6, 3, 5}));
    // A stairs narrower than 200: handle 1 lies half of L2 = 200 across.
    stairs->m_width = 100;
    stairs->m_RebuildParts();
    const auto& first = *stairs->m_segments.front();
    const CMPoint h1 = HandlePoint(*stairs, GetNormalStairsHandles(*stairs, true), 1);
    const CRealPoint relative = Real(h1) - first.m_origin;
    const double across = (relative.m_x * first.m_across.m_x + relative.m_y * first.m_across.m_y)
                          / first.m_across.m_Length();
    EXPECT_NEAR(across, 100.0, 0.5);
}

TEST(StairsHandles, TheEndSideListsNeitherBottomWidthNorRotation)
{
    StairsScene scene;
    auto stairs = scene.straight(3);
    ASSERT_TRUE(stairs);
    EXPECT_EQ(Kinds(GetNormalStairsHandles(*stairs, true)), (std::vector<int32_t>{0, 1, 2, 6, 3, 4, 5}));
    EXPECT_EQ(Kinds(GetNormalStairsHandles(*stairs, false)), (std::vector<int32_t>{1, 2, 4, 5}));
}

TEST(StairsHandles, DragRules)
{
    // Straight stairs from (1430, 0) down to y = 3000 (the first flight's
    // width vector runs along x); 8 pixels are 80 plan units here.
    struct Case {
        const char* name;
        int32_t flights;
        int32_t kind;
        // The point, relative to the first part's start along its flight
        // (F) and across it (W), in plan units.
        double alongF, acrossW;
        const char* field;
        int32_t expected;
    } cases[] = {
        {"flight end 50 short of the bottom wall snaps onto it", 1, 1, 2950, 0, "size", 3000},
        {"flight end 100 short stays", 1, 1, 2900, 0, "size", 2900},
        {"flight at least 200", 1, 1, -500, 0, "size", 200},
        {"width capped at 3000", 1, 3, 100, 9000, "width", 3000},
        {"width has no lower bound", 1, 3, 100, -50, "width", -50},
        {"return flight inside the width: width + 1", 3, 4, 2000, 100, "foldback", 861},
        {"break behind the bottom edge, within the width: two treads", 1, 5, -300, 400, "breakAt", 400},
        {"break beside the stairs' width band: none", 1, 5, 1000, 2000, "breakAt", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StairsScene scene;
        auto stairs = scene.normal({0, 0, 0, c.flights}, CMPoint(1000, 100), CMPoint(1000, 3100));
        ASSERT_TRUE(stairs);
        const auto& first = *stairs->m_segments.front();
        CRealPoint q = first.m_origin;
        if (c.kind == 4) {
            // From the corner after the landing, back along the return.
            const CMPoint corner = stairs->m_absAnchor + stairs->m_controls[0] + stairs->m_controls[1];
            q = Real(corner) + CRealPoint(0, -100);
        } else {
            const CRealPoint f = first.m_along * (1.0 / first.m_along.m_Length());
            const CRealPoint w = first.m_across * (1.0 / first.m_across.m_Length());
            q = q + f * c.alongF + w * c.acrossW;
        }
        DragNormalStairsHandle(*stairs, c.kind, CMPoint(int32_t(std::lround(q.m_x)), int32_t(std::lround(q.m_y))),
                               true, scene.plan.m_mapping);
        const std::string field = c.field;
        const int32_t value = field == "size"       ? stairs->m_size
                              : field == "width"    ? stairs->m_width
                              : field == "foldback" ? stairs->m_foldback
                                                    : stairs->m_breakAt;
        EXPECT_EQ(value, c.expected);
    }
}

TEST(StairsHandles, RotationSnapsWithinFiveDegreesOfAQuarterTurn)
{
    for (double offDegrees : {3.0, -3.0, 6.0, -6.0}) {
        SCOPED_TRACE(offDegrees);
        StairsScene scene;
        auto stairs = scene.straight();
        ASSERT_TRUE(stairs);
        const auto& first = *stairs->m_segments.front();
        const double base = std::atan2(-first.m_across.m_y, -first.m_across.m_x) - stairs->m_rotate;
        const double wanted = kPi / 2.0 + offDegrees * kPi / 180.0;
        const CRealPoint q = Real(stairs->m_absAnchor)
                             + CRealPoint(std::cos(base + wanted), std::sin(base + wanted)) * 100000.0;
        DragNormalStairsHandle(*stairs, 6, CMPoint(int32_t(std::lround(q.m_x)), int32_t(std::lround(q.m_y))), true,
                               scene.plan.m_mapping);
        if (std::fabs(offDegrees) < 5.0)
            EXPECT_EQ(stairs->m_rotate, kPi / 2.0);
        else
            EXPECT_NEAR(stairs->m_rotate, wanted, 1e-4);
    }
}

TEST(StairsHandles, TheBottomEdgeRefusesAFlightShorterThan400)
{
    StairsScene scene;
    auto stairs = scene.straight();
    ASSERT_TRUE(stairs);
    const CMPoint anchor = stairs->m_absAnchor;
    const CRealPoint origin = stairs->m_segments.front()->m_origin;
    const CRealPoint along = stairs->m_segments.front()->m_along;
    const CRealPoint f = along * (1.0 / along.m_Length());
    // 2800 into a 3000 flight leaves 200: refused, nothing changes.
    const CRealPoint q = origin + f * 2800.0;
    DragNormalStairsHandle(*stairs, 0, CMPoint(int32_t(q.m_x), int32_t(q.m_y)), true, scene.plan.m_mapping);
    EXPECT_EQ(stairs->m_size, 3000);
    EXPECT_EQ(stairs->m_absAnchor, anchor);
    // 1000 in leaves 2000, the top staying where it was.
    const CRealPoint r = origin + f * 1000.0;
    DragNormalStairsHandle(*stairs, 0, CMPoint(int32_t(r.m_x), int32_t(r.m_y)), true, scene.plan.m_mapping);
    EXPECT_EQ(stairs->m_size, 2000);
    EXPECT_EQ(stairs->m_absAnchor + stairs->m_controls[0], anchor + CMPoint(0, 3000));
}

TEST(StairsDrag, AFlightIsPulledOntoAParallelWallWithinEightPixels)
{
    StairsScene scene;
    auto stairs = scene.straight();
    ASSERT_TRUE(stairs);
    // The flight's side at its start corner (x = 1430, running down the
    // screen) dragged to 50 left of the right wall (x = 4000): within 8
    // pixels (80 plan units), pulled onto it; 150 away it stays.
    const CRealPoint start = Real(stairs->m_absAnchor);
    EXPECT_EQ(SnapDraggedStairs(*stairs, CRealPoint(3950, start.m_y + 500), scene.plan.m_mapping),
              CMPoint(4000, 500));
    EXPECT_EQ(SnapDraggedStairs(*stairs, CRealPoint(3850, start.m_y + 500), scene.plan.m_mapping),
              CMPoint(3850, 500));
    // Its top end 40 below the bottom wall's line is pulled up onto it, and
    // both pulls add up.
    EXPECT_EQ(SnapDraggedStairs(*stairs, CRealPoint(3950, start.m_y + 40), scene.plan.m_mapping),
              CMPoint(4000, 0));
}

TEST(StairsRotation, AQuarterTurnTurnsThePositionAndEveryControl)
{
    StairsScene scene;
    auto stairs = scene.straight(2);
    ASSERT_TRUE(stairs);
    stairs->m_absAnchor = CMPoint(INT32_MIN, 5);
    stairs->m_controls = {CMPoint(0, 2000), CMPoint(900, 0)};
    scene.editorOf(*stairs).m_OnRotated(*stairs, true);
    EXPECT_EQ(stairs->m_absAnchor, CMPoint(5, CMPoint::s_overflowValue));
    EXPECT_EQ(stairs->m_controls[0], CMPoint(2000, 0));
    EXPECT_EQ(stairs->m_controls[1], CMPoint(0, -900));
    scene.editorOf(*stairs).m_OnRotated(*stairs, false);
    EXPECT_EQ(stairs->m_controls[0], CMPoint(0, 2000));
}

TEST(SpiralStairs, SizeHeldAndPulledToOneMetre)
{
    // 100 pixels per 1000: 10 pixels are 100 plan units.
    struct Case {
        double distance;
        int32_t size;
    } cases[] = {{300, 500}, {2500, 2000}, {1090, 1000}, {910, 1000}, {1100, 1100}, {880, 880}};
    for (const Case& c : cases)
        EXPECT_EQ(GetSpiralSizeFor(c.distance, 10000), c.size) << c.distance;
}

TEST(SpiralStairs, StoredAnglesAtAndAwayFromTheQuarterTurns)
{
    const double degree = kPi / 180.0;
    struct Case {
        int32_t dx, dy;
        double stored;
    } cases[] = {
        {0, 1000, kPi},                     // straight down the screen
        {1000, 0, kPi / 2.0},               // along x
        {0, -1000, 0.0},                    // up the screen
        {-1000, 0, 3.0 * kPi / 2.0},        // against x
        {int32_t(std::lround(1000 * std::cos(95 * degree))), int32_t(std::lround(1000 * std::sin(95 * degree))),
         kPi},                              // 5 degrees off pi/2
        {int32_t(std::lround(10000 * std::cos(15 * degree))), int32_t(std::lround(10000 * std::sin(15 * degree))),
         105 * degree},                     // 15 degrees off every quarter turn
        {1000, 1000, 3.0 * kPi / 4.0},      // the diagonal
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GetSpiralAngleFor(c.dx, c.dy), c.stored, 1e-4) << c.dx << "," << c.dy;
    EXPECT_EQ(GetSpiralAngleFor(0, 1000), kPi);
}

TEST(SpiralStairs, PlacedOnTheWallLineAndTurnedOnEitherFloor)
{
    StairsScene scene;
    auto spiral = scene.spiral(CMPoint(2000, 300));
    ASSERT_TRUE(spiral);
    spiral->m_size = 0;
    RoomItemExtenderEditor& typeEditor = scene.editorOf(*spiral);
    typeEditor.m_PlaceNewItem(scene.editor, *spiral, CMPoint(2000, 300), CMPoint(2000, 300), nullptr, false);
    EXPECT_EQ(spiral->m_absAnchor, CMPoint(2000, 0)) << "130 from the wall line is 13 pixels";
    EXPECT_EQ(spiral->m_size, 1000);
    spiral->m_size = 0;
    typeEditor.m_PlaceNewItem(scene.editor, *spiral, CMPoint(2000, 1000), CMPoint(2000, 1000), nullptr, false);
    EXPECT_EQ(spiral->m_absAnchor, CMPoint(2000, 570));

    // Its one handle on its own floor turns the bottom, on the floor it
    // reaches the top.
    auto handle = std::make_shared<ItemHandle>(spiral, CMPoint(), 1);
    typeEditor.m_OnHandleDrag(scene.editor, *handle, CMPoint(2000, 570 + 1500));
    EXPECT_EQ(spiral->m_size, 1500);
    EXPECT_EQ(spiral->m_spiralBottom, kPi);
    EXPECT_EQ(spiral->m_spiralTop, 0.0);
    auto upper = scene.plan.m_AddFloor(1);
    scene.plan.m_currentFloor = upper;
    typeEditor.m_OnHandleDrag(scene.editor, *handle, CMPoint(2000 + 1000, 570));
    EXPECT_EQ(spiral->m_spiralBottom, kPi);
    EXPECT_EQ(spiral->m_spiralTop, kPi / 2.0);
    EXPECT_EQ(spiral->m_size, 1000);
}

TEST(Stairwells, EdgesBackAndDefault)
{
    StairsScene scene;
    auto stairs = scene.straight();
    ASSERT_TRUE(stairs);
    // One flight: the default reaches 2000 back from the exit line.
    const auto outline = GetStairwellOutline(*stairs, &scene.plan);
    ASSERT_EQ(outline.size(), 4U);
    EXPECT_NEAR((outline[3] - outline[0]).m_Length(), 2000.0, 0.01);
    const CMLine exit = stairs->m_GetTopLine();
    const CRealPoint o = Real(exit.m_origin);
    const CRealPoint d = Real(exit.m_direction);
    const CRealPoint u = d * (1.0 / d.m_Length());
    const CRealPoint n(-u.m_y, u.m_x);
    const auto at = [&](double along, double away) {
        const CRealPoint p = o + u * along + n * away;
        return CMPoint(int32_t(std::lround(p.m_x)), int32_t(std::lround(p.m_y)));
    };
    struct Case {
        int32_t kind;
        CMPoint point;
        int32_t left, right, back;
    } cases[] = {
        {0, at(-200, 300), 200, 0, 2000},  // before the origin
        {0, at(100, 300), -100, 0, 2000},  // after it
        {1, at(d.m_Length(), 50), 0, 0, 2000},
        {1, at(d.m_Length() + 250, 50), 0, 250, 2000},
        {2, at(100, 1500), 0, 0, 1500},    // either side of the line
        {2, at(100, -1500), 0, 0, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        stairs->m_stairwell = {};
        DragStairwellHandle(*stairs, &scene.plan, c.kind, c.point);
        EXPECT_EQ(stairs->m_stairwell.left, c.left);
        EXPECT_EQ(stairs->m_stairwell.right, c.right);
        EXPECT_EQ(stairs->m_stairwell.back, c.back);
    }
    // The handles: the middles of the left, right and back edges.
    stairs->m_stairwell = {0, 0, 1000};
    const auto handles = GetStairwellHandles(*stairs, &scene.plan);
    ASSERT_EQ(Kinds(handles), (std::vector<int32_t>{0, 1, 2}));
    const auto edge = GetStairwellOutline(*stairs, &scene.plan);
    const CRealPoint middle = (edge[2] + edge[3]) * 0.5;
    EXPECT_EQ(HandlePoint(*stairs, handles, 2),
              CMPoint(int32_t(std::lround(middle.m_x)), int32_t(std::lround(middle.m_y))));
}

TEST(SpiralStairs, OnTheFloorReachedTheyAreLaidOutAndDrawnForIt)
{
    StairsScene scene;
    auto spiral = scene.spiral(CMPoint(2000, 1000));
    ASSERT_TRUE(spiral);
    RoomItemExtenderEditor& typeEditor = scene.editorOf(*spiral);
    typeEditor.m_PlaceNewItem(scene.editor, *spiral, CMPoint(2000, 1000), CMPoint(2000, 1000), nullptr, false);
    spiral->m_spiralTop = kPi / 2.0;
    auto upper = scene.plan.m_AddFloor(1);
    scene.plan.m_currentFloor = upper;
    EXPECT_EQ(spiral->m_GetReachedFloorDrawing(), nullptr);
    typeEditor.m_RegisterWithRoom(scene.editor, spiral, false);
    ASSERT_NE(spiral->m_GetReachedFloorDrawing(), nullptr) << "laid out for the floor reached";
    tarvex_test::RecordingDrawing drawing;
    typeEditor.m_DrawHighlight(scene.editor, drawing, spiral, false);
    EXPECT_FALSE(drawing.calls.empty());
    // Its handle there follows the arrival angle, a quarter turn from the
    // start angle's.
    const auto reached = typeEditor.m_GetHandlesFor(scene.editor, *spiral);
    scene.plan.m_currentFloor = scene.fixture.floor;
    const auto own = typeEditor.m_GetHandlesFor(scene.editor, *spiral);
    ASSERT_EQ(reached.size(), 1U);
    ASSERT_EQ(own.size(), 1U);
    EXPECT_EQ(Length(own[0].m_offset), 1000.0);
    EXPECT_EQ(Length(reached[0].m_offset), 1000.0);
    EXPECT_EQ(own[0].m_offset.m_x * reached[0].m_offset.m_x + own[0].m_offset.m_y * reached[0].m_offset.m_y, 0);
}

TEST(StairsHitTest, OnlyThePartsOfAnLHit)
{
    StairsScene scene;
    // Down from (1430, 0) for 2000, then a landing and flight towards -x.
    auto stairs = scene.normal({0, 0, 0, 2}, CMPoint(1000, 100), CMPoint(1000, 2100));
    ASSERT_TRUE(stairs);
    ASSERT_GE(stairs->m_segments.size(), 2U);
    const CMRect& bounds = stairs->m_bounds;
    struct Case {
        CMPoint point;
        bool hits;
    } cases[] = {
        {CMPoint(1000, 500), true},                             // on the first flight
        {CMPoint(bounds.m_left + 50, bounds.m_top + 50), false}, // the empty corner
        {CMPoint(bounds.m_right + 50, 500), false},             // outside the bounds
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitTestNormalStairs(*stairs, c.point), c.hits) << c.point.m_x << "," << c.point.m_y;
        EXPECT_EQ(scene.editors->m_CanPlaceAt(scene.editor, *stairs, -1, nullptr, scene.plan.m_mapping, c.point),
                  c.hits);
    }
}

} // namespace
