/*
 * Checks the geometry of room walls: lengths, positions, sections, thickness bands, curves, hit
 * tests and fitting of items. The tests build a plan through PlanFixture, usually a 4000 by 3000
 * rectangle whose top wall runs from (0, 0) to (4000, 0), with y growing downwards, so outside the
 * top wall means negative y. The numbers lean on the fixture's thicknesses, 100 internal and 200
 * external. Tests that change sections, settings or neighbours by hand must then call the matching
 * recalculation, because vectors, sections and drawing corners are stored on the wall.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "model/RoomCalculator.h"
#include "tests/support/PlanFixture.h"

using namespace tarvex_test;

// Seeds the box with the first drawing corner as an empty rectangle, then widens it by each corner
// in turn. Seeding from a real corner keeps the box tight even when the wall lies far from the
// origin.
CMRect BoundsOf(const std::shared_ptr<CNormalWall>& wall)
{
    CMRect box(wall->m_drawPoints[0].m_x, wall->m_drawPoints[0].m_y, wall->m_drawPoints[0].m_x,
               wall->m_drawPoints[0].m_y);
    for (const CMPoint& p : wall->m_drawPoints)
        box.m_Union(CMRect(p.m_x, p.m_y, p.m_x, p.m_y));
    return box;
}

// Member initialisers run in declaration order, and top reads room, so room must stay declared
// first. Walls follow the corner order of the rectangle: 0 top, 1 right, 2 bottom, 3 left.
struct WallFixture : PlanFixture {
    std::shared_ptr<CRoom> room = addRectangle(0, 0, 4000, 3000);
    std::shared_ptr<CNormalWall> top = room->m_walls[0];
};

TEST(Wall, BasicAnswers)
{
    WallFixture f;
    EXPECT_EQ(f.top->m_GetWallKind(), 1);
    EXPECT_TRUE(f.top->m_IsNormalWall());
    EXPECT_EQ(f.top->m_GetLength(), 4000);
    EXPECT_EQ(f.top->m_GetRealSize(), 4000);
    EXPECT_EQ(f.top->m_GetEndPoint(), CMPoint(4000, 0));
    EXPECT_EQ(f.top->m_GetPointAt(1500), CMPoint(1500, 0));
    EXPECT_DOUBLE_EQ(f.top->m_GetAngleAt(0), 0.0);
    // The left wall runs from (0, 3000) up to (0, 0). Its angle is expected as three quarters of a
    // turn rather than minus a quarter, so angles here are not reported as negative.
    EXPECT_NEAR(f.room->m_walls[3]->m_GetAngleAt(0), 3 * 3.14159265358979 / 2, 1e-12);
    EXPECT_TRUE(f.top->m_AllowsStairs());
    EXPECT_TRUE(f.top->m_AcceptsDoors());
    // Set only after the checks that need an ordinary room, since the cupboard flag changes what
    // the wall answers from here on.
    f.room->m_isCupboard = 1;
    EXPECT_FALSE(f.top->m_AllowsDoors());
    EXPECT_FALSE(f.top->m_IsInNonCupboardRoom());
    // The outside of the top wall is above it.
    EXPECT_EQ(f.top->m_GetOutwardNormal(100), CMPoint(0, -100));
}

TEST(Wall, SectionLookupClampsThePosition)
{
    WallFixture f;
    ASSERT_EQ(f.top->m_sections.size(), 1u);
    // Positions before the start or past the end still find a section: -50 gives the first one and
    // 4050, beyond the length of 4000, gives the last. With a single section both are the same, so
    // the wall is split below to tell the two ends apart.
    EXPECT_EQ(f.top->m_GetSectionAt(-50), f.top->m_sections[0]);
    EXPECT_EQ(f.top->m_GetSectionAt(4050), f.top->m_sections[0]);
    f.top->m_sections.clear();
    f.top->m_AddSection(nullptr, 0, 1000);
    f.top->m_AddSection(nullptr, 1000, 4000);
    EXPECT_EQ(f.top->m_GetSectionAt(-50), f.top->m_sections[0]);
    EXPECT_EQ(f.top->m_GetSectionAt(4050), f.top->m_sections[1]);
    EXPECT_EQ(f.top->m_sections[1]->m_index, 1);
    // The back link is a weak pointer, so it has to be locked before comparing. Neighbouring
    // sections therefore do not keep each other alive.
    EXPECT_EQ(f.top->m_sections[1]->m_previous.lock(), f.top->m_sections[0]);
    // With no sections to clamp to, the lookup answers null, so callers must be ready for that.
    CNormalWall bare(nullptr);
    EXPECT_EQ(bare.m_GetSectionAt(0), nullptr);
}

TEST(Wall, PositionWithTolerance)
{
    WallFixture f;
    // The two ends treat the tolerance of 10 differently. At the start, exactly 10 outside still
    // snaps (-10 gives 0) and 11 does not; at the far end 9 over snaps (4009 gives 4000) but
    // exactly 10 over stays 4010. The y of 300 has no effect, as only the distance along the wall
    // counts.
    const std::pair<int32_t, int32_t> cases[] = {{-10, 0}, {-11, -11}, {4009, 4000}, {4010, 4010}, {2000, 2000}};
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(f.top->m_GetPositionWithTolerance(CMPoint(x, 300), 10), expected) << x;
    // Both ends are limited to the wall before the middle is taken: -500 to 5000 becomes 0 to
    // 4000, giving 2000. The middle of the raw span would be 2250.
    EXPECT_EQ(f.top->m_GetMidPosition(CMPoint(-500, 0), CMPoint(5000, 0)), 2000);
}

// An extra wall stands inside the room and belongs to no side of its outline. It has a section
// without a neighbour, just like the top wall, yet only the top wall counts as exterior.
TEST(Wall, FreeWallsAreNeverExterior)
{
    WallFixture f;
    auto extra = f.room->m_CreateExtraWall(&f.factory);
    extra->m_start = CMPoint(500, 500);
    extra->m_farCorner = CMPoint(1500, 500);
    // The wall was described by its two corners only; this step derives its vector from them, and
    // the end point and length checked below depend on it: 1500 - 500 = 1000.
    f.room->m_CalcExtraWallVectors();
    extra->m_AddSection(nullptr, 0, 1000);
    EXPECT_FALSE(extra->m_IsExteriorAt(500));
    EXPECT_EQ(extra->m_GetWallKind(), 0);
    EXPECT_TRUE(extra->m_AllowsDoors());
    EXPECT_FALSE(extra->m_AllowsStairs());
    EXPECT_EQ(extra->m_GetEndPoint(), CMPoint(1500, 500));
    EXPECT_EQ(extra->m_GetLength(), 1000);
    EXPECT_EQ(extra->m_GetOutlinePoints().size(), 4u);
    EXPECT_TRUE(f.top->m_IsExteriorAt(500));
}

TEST(Wall, DrawPointsAreAtLeast24PixelsWide)
{
    WallFixture f;
    // Ten units come out narrower than 24 pixels unless the scale exceeds 2.4 pixels per unit, so
    // the minimum and not the thickness should decide the width.
    f.plan->m_settings.thicknesses = {10, 10};
    // The drawing corners are stored, so the new thicknesses show only after the room is
    // recalculated.
    f.room->m_RecalculateAll(f.plan.get(), f.plan->m_mapping);
    const CMRect box = BoundsOf(f.top);
    EXPECT_GE(box.m_Width(), 24);
    EXPECT_GE(box.m_Height(), 24);
}

// A room places all its walls' drawing corners with its thicknesses and
// winding worked out once; every wall must come out as placing it alone
// does: rooms of either winding, sections of the inner, outer and a custom
// thickness, a wall that names another room, at a scale where the corners
// are widened and at one where they are not.
TEST(Wall, RoomPlacesItsWallsDrawPointsAsEachWallAlone)
{
    struct Case {
        const char* name;
        bool reversed;           // corners given anticlockwise
        int32_t customThickness; // on the first section of the first wall; 0 none
        bool wallOfOtherRoom;    // the second wall names the neighbour as its room
    };
    const Case cases[] = {
        {"clockwise", false, 0, false},
        {"anticlockwise", true, 0, false},
        {"custom thickness", false, 450, false},
        {"wall naming another room", false, 0, true},
        {"anticlockwise, wall naming another room", true, 0, true},
    };
    for (const auto& c : cases) {
        // A scale of 100000 is one pixel per unit. The outer thickness of 250 thus becomes 2.5, 50
        // and 250 pixels, and the inner 100 becomes 1, 20 and 100. The middle scale is the mixed
        // case: against a minimum of 24 pixels the inner band is too thin while the outer one is
        // not.
        for (const int64_t scale : {int64_t(1000), int64_t(20000), int64_t(100000)}) {
            SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
            PlanFixture f;
            f.plan->m_settings.thicknesses = {100, 250};
            std::vector<CMPoint> corners{{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
            // Must happen before the room is made, because the winding follows from the corner
            // order handed to addRoom.
            if (c.reversed)
                std::reverse(corners.begin(), corners.end());
            auto room = f.addRoom(corners);
            auto neighbour = f.addRectangle(4000, 0, 3000, 1500);
            ASSERT_FALSE(room->m_walls.empty());
            if (c.customThickness > 0) {
                ASSERT_FALSE(room->m_walls[0]->m_sections.empty());
                room->m_walls[0]->m_sections[0]->m_customThickness = c.customThickness;
            }
            // The wall stays in this room's list, so the room's pass still reaches it, while its
            // own back reference leads to the neighbour. A pass that assumed both agree would
            // differ from the wall placed alone.
            if (c.wallOfOtherRoom)
                room->m_walls[1]->m_room = neighbour;
            CQVRMapping mapping;
            mapping.m_scale = scale;
            std::vector<std::array<CMPoint, 4>> alone;
            for (const auto& wall : room->m_walls) {
                wall->m_CalcDrawPoints(mapping);
                alone.push_back(wall->m_drawPoints);
                // Wiped so that the comparison below cannot succeed on corners left over from the
                // single placement.
                wall->m_drawPoints = {};
            }
            room->m_CalcWallDrawPoints(mapping);
            for (std::size_t i = 0; i < alone.size(); ++i)
                EXPECT_EQ(room->m_walls[i]->m_drawPoints, alone[i]) << "wall " << i;
        }
    }
}

// Flag 0 turns (x, y) into (-y, x), so (3, 4) becomes (-4, 3); flag 1 turns it into (y, -x),
// giving (4, -3). A coordinate of INT_MIN comes out as 100000 instead of being carried over. Start
// and vector must go through the same rule, or the wall would point away from its own position.
TEST(Wall, RotateQuarterTurns)
{
    struct Case {
        int flag;
        CMPoint in;
        CMPoint out;
    };
    const Case cases[] = {
        {0, {3, 4}, {-4, 3}}, {1, {3, 4}, {4, -3}}, {0, {INT_MIN, 4}, {-4, 100000}}, {1, {3, INT_MIN}, {100000, -3}}};
    for (const Case& c : cases) {
        CNormalWall wall(nullptr);
        wall.m_start = c.in;
        wall.m_vector = c.in;
        wall.m_Rotate90(c.flag);
        EXPECT_EQ(wall.m_start, c.out);
        EXPECT_EQ(wall.m_vector, c.out);
    }
}

TEST(Wall, SectionThicknessRules)
{
    WallFixture f;
    // This room's bottom edge lies at y -100, one internal thickness above the top wall. Its wall
    // 2 is that bottom edge, the one facing the top wall.
    auto other = f.addRectangle(0, -3100, 4000, 3000);
    const StandardThicknesses thicknesses{100, 200};
    // Walks through the order of precedence on one section: no neighbour gives the external 200, a
    // neighbour gives the internal 100, and a custom value of 150 beats both. Whether the section
    // is exterior depends on the neighbour and the perimeter flag, not on the custom thickness,
    // which stays set to the end.
    CWallSection section(f.top, 0);
    EXPECT_EQ(section.m_GetThickness(thicknesses), 200);
    section.m_otherWall = other->m_walls[2];
    EXPECT_EQ(section.m_GetThickness(thicknesses), 100);
    section.m_customThickness = 150;
    EXPECT_EQ(section.m_GetThickness(thicknesses), 150);
    EXPECT_FALSE(section.m_IsExterior());
    section.m_otherWall.reset();
    EXPECT_TRUE(section.m_IsExterior());
    section.m_isPerimeterCandidate = false;
    EXPECT_FALSE(section.m_IsExterior());
}

// When a wall's sections are made again along the spans it shares, each
// new section keeps the custom thickness and the wall type (both set by the
// user) of the old section that holds its middle.
TEST(Wall, SectionsMadeAgainKeepTheirTypeAndThicknessByPosition)
{
    WallFixture f;
    f.top->m_sections.clear();
    f.top->m_AddSection(nullptr, 0, 1500)->m_wallType = 3;
    f.top->m_sections[0]->m_customThickness = 150;
    f.top->m_AddSection(nullptr, 1500, 4000);
    // The new room covers x 0 to 2000, so the split moves from 1500 to 2000. The new first section
    // has its middle at 1000, inside the old 0 to 1500, and inherits type 3 and thickness 150. The
    // second has its middle at 3000, inside the old 1500 to 4000, and inherits the zeros.
    f.addRectangle(0, -3100, 2000, 3000);
    ASSERT_TRUE(Tarvex::CalculateWallSections(f.top, f.plan.get(), f.plan->m_mapping, 0));
    ASSERT_EQ(f.top->m_sections.size(), 2u);
    EXPECT_EQ(f.top->m_sections[0]->m_end, 2000);
    EXPECT_EQ(f.top->m_sections[0]->m_wallType, 3);
    EXPECT_EQ(f.top->m_sections[0]->m_customThickness, 150);
    EXPECT_EQ(f.top->m_sections[1]->m_wallType, 0);
    EXPECT_EQ(f.top->m_sections[1]->m_customThickness, 0);
}

TEST(Wall, ExternalRoomsUseAThinExternalThickness)
{
    WallFixture f;
    f.room->m_isExternal = 1;
    Tarvex::RoomCalculator calculator;
    calculator.m_CalculateRoom(*f.room, f.plan.get(), f.plan->m_mapping);
    const CMRect rect = f.top->m_sections[0]->m_rect;
    // An ordinary room with these settings would get an external band of 200; the external flag
    // brings it down to 100.
    EXPECT_EQ(rect.m_Height(), 100);
}

TEST(Wall, CornerLimitAndDistanceFromPreviousWall)
{
    PlanFixture fixture;
    auto room = fixture.addRoom({{0, 0}, {3000, 0}, {3000, 1000}, {0, 1000}});
    auto top = room->m_walls[0];
    // A third of the neighbouring walls' length, 1000 / 3 rounded down. The wall's own length of
    // 3000 would have allowed 1000, so the shorter side sets the limit.
    EXPECT_EQ(top->m_GetCornerLimit(), 333);
    // The previous wall of the top wall starts at (0, 1000).
    EXPECT_FALSE(top->m_IsFarFromPreviousWall(CMPoint(0, 501)));
    // The distance is measured from the previous wall's start: (0, 501) is 499 away and still
    // near, (0, 500) is exactly 500 away and already far, so the limit itself counts as far.
    EXPECT_TRUE(top->m_IsFarFromPreviousWall(CMPoint(0, 500)));
    EXPECT_NEAR(top->m_GetCornerAngle(), 3.14159265358979 / 2, 1e-9);
}

TEST(Wall, SetLengthMovesStraightWallsAndFlagsDiagonalOnes)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    auto top = room->m_walls[0];
    // Lengthening a straight wall also moves the side next to it, which is why the opposite wall
    // grows to 5000 as well. The vectors have to be worked out again before either length can be
    // read.
    top->m_SetLength(CMPoint(2000, 1500), 5000, 100);
    room->m_CalcWallVectors();
    EXPECT_EQ(top->m_GetLength(), 5000);
    EXPECT_EQ(room->m_walls[2]->m_GetLength(), 5000);
    EXPECT_EQ(top->m_movedTooFar, 0);

    // A right-angled triangle whose slope covers 1800 across and 2400 down, so its length is
    // exactly 3000 and rounding cannot blur the limit tested below.
    auto slope = fixture.addRoom({{0, 10000}, {1800, 12400}, {0, 12400}});
    auto diagonal = slope->m_walls[0];
    ASSERT_EQ(diagonal->m_GetLength(), 3000);
    const CMPoint end = diagonal->m_GetEndPoint();
    // A diagonal wall is not moved, only judged: its end point stays put. A change of 200 is still
    // accepted and 201 raises m_movedTooFar.
    diagonal->m_SetLength(CMPoint(0, 0), 3200, 100);
    EXPECT_EQ(diagonal->m_movedTooFar, 0);
    EXPECT_EQ(diagonal->m_GetEndPoint(), end);
    diagonal->m_SetLength(CMPoint(0, 0), 3201, 100);
    EXPECT_EQ(diagonal->m_movedTooFar, 1);
}

TEST(Wall, HitTests)
{
    WallFixture f;
    // The answer is the depth into the wall's band, 50, not the position 2000 along it; -1 means
    // the point missed.
    EXPECT_EQ(f.top->m_HitTestPosition(CMPoint(2000, -50)), 50);
    EXPECT_EQ(f.top->m_HitTestPosition(CMPoint(2000, 1500)), -1);
    EXPECT_TRUE(f.top->m_HitTest(f.plan->m_mapping, CMPoint(2000, -20), CWall::s_hitPartWall));
    f.top->m_sizeLabelRect = CMRect(1800, -400, 2200, -300);
    EXPECT_TRUE(f.top->m_HitTest(f.plan->m_mapping, CMPoint(2000, -350), CWall::s_hitPartSizeLabel));
    // The requested part decides what is tested: this point hit the wall itself above, but it lies
    // outside the label rectangle.
    EXPECT_FALSE(f.top->m_HitTest(f.plan->m_mapping, CMPoint(2000, -20), CWall::s_hitPartSizeLabel));
    // The exterior band is 200 deep, so -201 is past it and -199 still within. The last point lies
    // on the room's side, where distance never counts as beyond.
    EXPECT_TRUE(f.top->m_IsPointBeyondThickness(CMPoint(2000, -201), f.plan->m_GetThicknesses()));
    EXPECT_FALSE(f.top->m_IsPointBeyondThickness(CMPoint(2000, -199), f.plan->m_GetThicknesses()));
    EXPECT_FALSE(f.top->m_IsPointBeyondThickness(CMPoint(2000, 500), f.plan->m_GetThicknesses()));
}

TEST(Wall, CornersMeetThePreviousWallsFarFace)
{
    WallFixture f;
    f.top->m_CalcCorners(f.plan->m_GetThicknesses());
    // The left and top walls are both exterior, so their far faces cross 200 out in each
    // direction, and the corner's centre is halfway, at (-100, -100).
    EXPECT_EQ(f.top->m_thicknessOffsetCorner, CMPoint(-200, -200));
    EXPECT_EQ(f.top->m_corner->m_centre, CMPoint(-100, -100));
    EXPECT_EQ(f.top->m_outline.m_GetCount(), 4u);
}

// A wall shared with a room above along half its length and outside along
// the rest: its band's far face keeps each stretch's thickness and steps
// where they meet.
TEST(Wall, BandStepsWhereTheSectionsThicknessesDiffer)
{
    struct Case {
        const char* name;
        int32_t neighbourLeft;
        std::vector<CMPoint> band;
    };
    // The band runs along the inner face, then back along the far face from the wall's end to its
    // start. It reaches over its start corner to x -200, the thickness of the left wall, but stops
    // flush at x 4000. In the first case the far face goes back at -200, steps at x 2000 and
    // continues at -100; the second case mirrors the depths.
    for (const Case& c :
         {Case{"shared first", 0, {{0, 0}, {4000, 0}, {4000, -200}, {2000, -200}, {2000, -100}, {-200, -100}}},
          Case{"shared last", 2000, {{0, 0}, {4000, 0}, {4000, -100}, {2000, -100}, {2000, -200}, {-200, -200}}}}) {
        SCOPED_TRACE(c.name);
        WallFixture f;
        f.addRectangle(c.neighbourLeft, -3100, 2000, 3000);
        ASSERT_TRUE(Tarvex::CalculateWallSections(f.top, f.plan.get(), f.plan->m_mapping, 0));
        ASSERT_EQ(f.top->m_sections.size(), 2u);
        const StandardThicknesses thicknesses = f.plan->m_GetThicknesses();
        ASSERT_EQ(thicknesses.internal, 100);
        ASSERT_EQ(thicknesses.external, 200);
        f.top->m_CalcCorners(thicknesses);
        // The whole list is compared in order, so a change of starting corner or direction fails
        // here as well.
        EXPECT_EQ(f.top->m_outline.m_GetPoints(), c.band);
    }
}

TEST(Wall, CurvedWallFollowsItsCurve)
{
    WallFixture f;
    f.top->m_MakeCurved(f.plan->m_mapping, f.plan.get());
    ASSERT_TRUE(f.top->m_IsCurved());
    ASSERT_EQ(f.top->m_curvePoints.size(), 15u);
    EXPECT_EQ(f.top->m_curvePoints.front(), CMPoint(0, 0));
    EXPECT_EQ(f.top->m_curvePoints.back(), CMPoint(4000, 0));
    // The curve bulges away from the straight line.
    const CMPoint middle = f.top->m_GetPointAt(f.top->m_GetLength() / 2);
    EXPECT_NE(middle.m_y, 0);
    EXPECT_GT(f.top->m_GetDistanceToPoint(CMPoint(2000, 0)), 0);
    // A straight wall adds one point to the outline and a curved one adds its whole list, hence 15
    // for the curve and one for each of the other three walls. Removing the curve brings it back
    // to 4.
    EXPECT_EQ(f.room->m_GetOutline().size(), 15u + 3u);
    f.top->m_RemoveCurve(f.plan->m_mapping, f.plan.get());
    EXPECT_FALSE(f.top->m_IsCurved());
    EXPECT_EQ(f.room->m_GetOutline().size(), 4u);
    // Curved once more so that the room-wide removal has something to remove.
    f.top->m_MakeCurved(f.plan->m_mapping, f.plan.get());
    f.room->m_RemoveWallCurves();
    EXPECT_FALSE(f.top->m_IsCurved());
}

TEST(Wall, MergeSectionsOfTheSameKind)
{
    WallFixture f;
    f.top->m_sections.clear();
    f.top->m_AddSection(nullptr, 0, 1000);
    f.top->m_AddSection(nullptr, 1000, 2500);
    f.top->m_AddSection(nullptr, 2500, 4000)->m_customThickness = 300;
    // The first two sections are alike and join into 0 to 2500. The third differs by its custom
    // thickness, so it stays apart and is renumbered from 2 to 1.
    EXPECT_TRUE(f.top->m_MergeSections());
    ASSERT_EQ(f.top->m_sections.size(), 2u);
    EXPECT_EQ(f.top->m_sections[0]->m_end, 2500);
    EXPECT_EQ(f.top->m_sections[1]->m_index, 1);
    EXPECT_EQ(f.top->m_CountExteriorSections(), 2);
}

// Aligning pulls an item that is slightly off, 502, onto 500. An item at 510 is too far off and
// keeps its place when it is attached.
TEST(Wall, AlignItemWithinThreePixels)
{
    WallFixture f;
    auto item = f.addItem(f.room, f.top, 502);
    item->m_size = 1000;
    f.top->m_AlignItem(f.plan->m_mapping, *item, f.plan->m_GetThicknesses());
    EXPECT_EQ(item->m_onSide, 500);
    item->m_onSide = 510;
    f.top->m_AttachItem(f.plan->m_mapping, *item, f.plan->m_GetThicknesses());
    EXPECT_EQ(item->m_onSide, 510);
}

TEST(Wall, FitSpanAtTheStart)
{
    PlanFixture fixture;
    // The left wall leans out: at depth 1000 it lies 500 further left.
    auto room = fixture.addRoom({{0, 0}, {4000, 0}, {4000, 3000}, {-1000, 3000}});
    auto top = room->m_walls[0];
    EXPECT_EQ(top->m_FitSpanAtStart(200, 800, 1000), std::make_pair(200, 800));
    // Near the far end the start is held 100 short of the wall's length, 4000 - 100 = 3900, while
    // the size is left alone even though the span now runs past the end.
    EXPECT_EQ(top->m_FitSpanAtStart(3950, 800, 1000), std::make_pair(3900, 800));
    // The left wall moves out by 1000 over a depth of 3000, so at depth 1500 there are 500 units
    // to gain. The start moves to -500 and the right edge stays at 800, making the span 1300 wide.
    const auto fitted = top->m_FitSpanAtStart(0, 800, 1500);
    EXPECT_EQ(fitted.first, -500);
    EXPECT_EQ(fitted.first + fitted.second, 800);
    PlanFixture square;
    auto box = square.addRectangle(0, 0, 4000, 3000);
    // With a square corner there is nothing to gain: the start is cut from -50 to 0 and the size
    // shrinks by the same 50, again keeping the right edge, at 750.
    EXPECT_EQ(box->m_walls[0]->m_FitSpanAtStart(-50, 800, 600), std::make_pair(0, 750));
}
