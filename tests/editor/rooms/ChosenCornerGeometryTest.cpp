// The geometry of the corners of the room being drawn: wall vectors, face
// points (inner and outer), face lines and lengths, size label rectangles,
// drag lines, the inner outline and the corners in winding order.

#include <gtest/gtest.h>

#include <cmath>

#include "drawing/CQVRMapping.h"
#include "editor/rooms/ChosenCornerGeometry.h"
#include "tests/editor/rooms/RoomCreatorFixture.h"

namespace {

using namespace Tarvex::editor::roomcreator;
using tarvex_test::CornerSpec;
using tarvex_test::RoomCreatorFixture;

// A creator from scratch whose corners the test lays out, and the context
// its update would pass: the first wall from the first corner to the second.
struct Geometry : RoomCreatorFixture {
    std::shared_ptr<RoomCreator> creator = makeCreator();

    LastWallContext context(bool roomSide = true) const
    {
        LastWallContext c;
        c.thickness = thickness;
        c.roomSide = roomSide;
        const auto& corners = creator->m_chosenCorners;
        if (corners.size() >= 2)
            c.firstWall = CMLine(corners[0]->m_position, corners[1]->m_position - corners[0]->m_position);
        return c;
    }

    std::vector<CMPoint> innerPoints() const
    {
        std::vector<CMPoint> points;
        for (const auto& corner : creator->m_chosenCorners)
            points.push_back(corner->m_innerPoint);
        return points;
    }

    void update(bool roomSide = true)
    {
        UpdateChosenWallVectors(creator->m_chosenCorners);
        UpdateChosenCornerPoints(creator->m_chosenCorners, context(roomSide));
        CalcChosenFaceLines(creator->m_chosenCorners, thickness, true, CMLine(), 0, roomSide);
    }
};

TEST(ChosenCornerGeometry, WallVectorsRunToTheNextEntry)
{
    Geometry g;
    g.setRealCorners(*g.creator, {{0, 0}});
    UpdateChosenWallVectors(g.creator->m_chosenCorners);
    EXPECT_EQ(g.creator->m_chosenCorners[0]->m_wallVector, CMPoint());
    g.setRealCorners(*g.creator, {{0, 0}, {4000, 0}, {4000, 3000}});
    UpdateChosenWallVectors(g.creator->m_chosenCorners);
    EXPECT_EQ(g.creator->m_chosenCorners[0]->m_wallVector, CMPoint(4000, 0));
    EXPECT_EQ(g.creator->m_chosenCorners[2]->m_wallVector, CMPoint(-4000, -3000));
}

TEST(ChosenCornerGeometry, InnerPointsLieHalfAThicknessInsideTheCentreLine)
{
    struct Case {
        const char* name;
        std::vector<CMPoint> corners;
        bool roomSide;
        std::vector<CMPoint> inner;
    };
    const Case cases[] = {
        {"rectangle",
         {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}},
         true,
         {{50, 50}, {3950, 50}, {3950, 2950}, {50, 2950}}},
        {"rectangle, room on the other side",
         {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}},
         false,
         {{-50, -50}, {4050, -50}, {4050, 3050}, {-50, 3050}}},
        {"L shape",
         {{0, 0}, {4000, 0}, {4000, 2000}, {2000, 2000}, {2000, 4000}, {0, 4000}},
         true,
         {{50, 50}, {3950, 50}, {3950, 1950}, {1950, 1950}, {1950, 3950}, {50, 3950}}},
        // The diagonal wall's offset is (-35, 35): its inner line, through
        // (3965, 35), crosses the top wall's at x = 3965 + 15 and the bottom
        // wall's at x = 3965 + 1915.
        {"diagonal wall",
         {{0, 0}, {4000, 0}, {6000, 2000}, {0, 2000}},
         true,
         {{50, 50}, {3980, 50}, {5880, 1950}, {50, 1950}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Geometry g;
        g.setRealCorners(*g.creator, c.corners);
        g.update(c.roomSide);
        EXPECT_EQ(g.innerPoints(), c.inner);
    }
}

TEST(ChosenCornerGeometry, SmallOutDirectionComponentsCountAsZero)
{
    // The second corner's wall leaves 3 (or 4) units off the vertical.
    for (const int32_t off : {3, 4}) {
        SCOPED_TRACE(off);
        Geometry g;
        g.setRealCorners(*g.creator, {{0, 0}, {4000, 0}, {4000 + off, 3000}, {0, 3000}});
        g.update();
        const CMPoint inner = g.creator->m_chosenCorners[1]->m_innerPoint;
        if (off == 3)
            EXPECT_EQ(inner, CMPoint(3950, 50));
        else
            EXPECT_NE(inner, CMPoint(3950, 50));
    }
}

TEST(ChosenCornerGeometry, FaceLinesLengthsAndOuterPoints)
{
    Geometry g;
    g.setRealCorners(*g.creator, {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
    g.creator->m_chosenCorners[1]->m_userLength = 2950;
    g.update();
    const auto& c = g.creator->m_chosenCorners;
    EXPECT_EQ(c[0]->m_innerLine, CMLine(50, 50, 3900, 0));
    EXPECT_EQ(c[0]->m_length, 3900);
    // A typed length is shown as typed.
    EXPECT_EQ(c[1]->m_length, 2950);
    // The last entry has no wall yet.
    EXPECT_TRUE(c[3]->m_innerLine.m_IsNull());
    EXPECT_EQ(c[3]->m_length, 0);
    // Outer points a whole thickness outside the inner ones, for every entry
    // but the first and the last; outer lines for all but the last two.
    EXPECT_EQ(c[1]->m_outerPoint, CMPoint(4050, -50));
    EXPECT_EQ(c[2]->m_outerPoint, CMPoint(4050, 3050));
    EXPECT_EQ(c[1]->m_outerLine, CMLine(4050, -50, 0, 3100));
    EXPECT_TRUE(c[2]->m_outerLine.m_IsNull());
}

TEST(ChosenCornerGeometry, OneEntryHasNoOuterGeometry)
{
    Geometry g;
    g.setRealCorners(*g.creator, {{100, 200}});
    g.update();
    const auto& corner = *g.creator->m_chosenCorners[0];
    EXPECT_EQ(corner.m_outerPoint, CMPoint(100, 200));
    EXPECT_TRUE(corner.m_outerLine.m_IsNull());
    EXPECT_TRUE(corner.m_innerLine.m_IsNull());
}

TEST(ChosenCornerGeometry, LabelRectanglesOfWallsLongerThan200)
{
    CQVRMapping mapping; // one pixel per unit
    Geometry g;
    g.setRealCorners(*g.creator, {{0, 0}, {300, 0}, {300, 200}, {0, 200}});
    auto& c = g.creator->m_chosenCorners;
    for (size_t i = 0; i < c.size(); ++i) {
        c[i]->m_innerPoint = c[i]->m_position;
        c[i]->m_length = 0;
    }
    CalcChosenFaceLines(c, 100, true, CMLine(), 0, true);
    // The walls of 300 get a label, the wall of 200 none; the label sits 10
    // pixels off the middle of the wall, away from the room's side.
    const auto drawn = CalcChosenLabelRects(c, mapping, true, false);
    EXPECT_EQ(drawn, std::make_pair(0, false));
    EXPECT_EQ(c[0]->m_labelRect, CMRect(150 - 24, 10 - 10, 150 + 24, 10 + 10));
    EXPECT_TRUE(c[1]->m_labelRect.m_IsEmpty());
    EXPECT_EQ(c[2]->m_labelRect, CMRect(150 - 24, 190 - 10, 150 + 24, 190 + 10));
}

TEST(ChosenCornerGeometry, TheWallBeingDrawnHasItsLabelNearItsEnd)
{
    CQVRMapping mapping;
    Geometry g;
    g.setCorners(*g.creator, {{{0, 0}}, {{3000, 0}}, {{3000, 2000}, false, true}});
    auto& c = g.creator->m_chosenCorners;
    for (const auto& corner : c)
        corner->m_innerPoint = corner->m_position;
    CalcChosenFaceLines(c, 100, false, CMLine(CMPoint(), CMPoint(1000, 0)), 0, true);
    // The last real corner's wall: 40 pixels back from its end, 80 when it
    // turns beyond a right angle.
    EXPECT_EQ(CalcChosenLabelRects(c, mapping, false, false), std::make_pair(2000, true));
    EXPECT_EQ(c[1]->m_labelRect, CMRect(3000 - 24, 1960 - 10, 3000 + 24, 1960 + 10));
    CalcChosenLabelRects(c, mapping, false, true);
    EXPECT_EQ(c[1]->m_labelRect, CMRect(3000 - 24, 1920 - 10, 3000 + 24, 1920 + 10));
    // At the proposed point it is labelled in its middle.
    EXPECT_EQ(CalcChosenLabelRects(c, mapping, true, false), std::make_pair(0, false));
    EXPECT_EQ(c[1]->m_labelRect, CMRect(2990 - 24, 1000 - 10, 2990 + 24, 1000 + 10));
}

TEST(ChosenCornerGeometry, DiagonalWallBeingDrawnIsLabelledInItsMiddleUnlessItTurnsBeyondARightAngle)
{
    CQVRMapping mapping;
    Geometry g;
    g.setCorners(*g.creator, {{{0, 0}}, {{3000, 0}}, {{4000, 2000}, false, true}});
    auto& c = g.creator->m_chosenCorners;
    for (const auto& corner : c)
        corner->m_innerPoint = corner->m_position;
    CalcChosenFaceLines(c, 100, false, CMLine(CMPoint(), CMPoint(1000, 0)), 0, true);
    EXPECT_EQ(CalcChosenLabelRects(c, mapping, false, false).second, false);
    EXPECT_EQ(CalcChosenLabelRects(c, mapping, false, true).second, true);
}

TEST(ChosenCornerGeometry, InnerPolygonWindingAndCornersInOrder)
{
    Geometry g;
    // Real corners turning the other way: walked back, each copy carries
    // the length typed for the wall that now starts at it.
    g.setCorners(*g.creator, {{{0, 0}}, {{0, 3000}}, {{4000, 3000}}, {{4000, 0}}, {{2000, -500}, false, true}});
    auto& c = g.creator->m_chosenCorners;
    for (size_t i = 0; i < c.size(); ++i) {
        c[i]->m_innerPoint = c[i]->m_position;
        c[i]->m_userLength = int32_t(1000 + i);
    }
    const CMPolygon polygon = GetChosenInnerPolygon(c);
    ASSERT_EQ(polygon.m_GetCount(), 4u);
    EXPECT_EQ(GetChosenInnerPoints(c).size(), 4u);
    ASSERT_FALSE(polygon.m_HasPositiveWinding());
    const auto ordered = GetRoomCornersInOrder(c);
    ASSERT_EQ(ordered.size(), 4u);
    // From the last real corner back: the entry two on from each (the
    // marked entry skipped), with the length of the entry one on.
    EXPECT_EQ(ordered[0].first.m_position, CMPoint(0, 3000));
    EXPECT_EQ(ordered[0].second, 1000);
    EXPECT_EQ(ordered[1].first.m_position, CMPoint(0, 0));
    EXPECT_EQ(ordered[1].second, 1003);
    EXPECT_EQ(ordered[2].first.m_position, CMPoint(4000, 0));
    EXPECT_EQ(ordered[2].second, 1002);
    EXPECT_EQ(ordered[3].first.m_position, CMPoint(4000, 3000));
    EXPECT_EQ(ordered[3].second, 1001);
    // The copies are copies: the creator's corners are untouched.
    EXPECT_EQ(ordered[0].first.m_creator, g.creator.get());
    EXPECT_EQ(c[1]->m_position, CMPoint(0, 3000));

    // The same corners the other way round keep their order and lengths.
    Geometry h;
    h.setRealCorners(*h.creator, {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
    for (size_t i = 0; i < h.creator->m_chosenCorners.size(); ++i) {
        h.creator->m_chosenCorners[i]->m_innerPoint = h.creator->m_chosenCorners[i]->m_position;
        h.creator->m_chosenCorners[i]->m_userLength = int32_t(2000 + i);
    }
    ASSERT_TRUE(GetChosenInnerPolygon(h.creator->m_chosenCorners).m_HasPositiveWinding());
    const auto kept = GetRoomCornersInOrder(h.creator->m_chosenCorners);
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[1].first.m_position, CMPoint(4000, 0));
    EXPECT_EQ(kept[1].second, 2001);
}

TEST(ChosenCornerGeometry, FewerThanThreeRealCornersKeepTheirOrder)
{
    Geometry g;
    g.setRealCorners(*g.creator, {{4000, 0}, {0, 0}});
    const auto ordered = GetRoomCornersInOrder(g.creator->m_chosenCorners);
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered[0].first.m_position, CMPoint(4000, 0));
}

TEST(ChosenCornerGeometry, DragLineAndGrabberPoints)
{
    Geometry g;
    g.setRealCorners(*g.creator, {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
    g.update();
    auto& c = g.creator->m_chosenCorners;
    // A corner placed by a snap drags across its wall's thickness.
    c[1]->m_snapKind = 3;
    EXPECT_EQ(c[1]->m_CalcDragLine(100, *c[0], *c[2]),
              CMLine(c[1]->m_outerPoint, c[1]->m_innerPoint - c[1]->m_outerPoint));
    // A free corner: from where the line a thickness back from the end of
    // the previous inner line, along the wall leaving the corner, meets the
    // previous outer line, to that end.
    c[1]->m_snapKind = 0;
    EXPECT_EQ(c[2]->m_CalcDragLine(100, *c[1], *c[3]), CMLine(CMPoint(4050, 2850), CMPoint(-100, 100)));
    // None when the next entry lies on it, or after a diagonal wall.
    EXPECT_TRUE(c[1]->m_CalcDragLine(100, *c[0], *c[1]).m_IsNull());
    c[1]->m_innerLine.m_direction = CMPoint(5, 2900);
    EXPECT_TRUE(c[2]->m_CalcDragLine(100, *c[1], *c[3]).m_IsNull());
    g.update();

    EXPECT_EQ(MidpointToLineProjection(CMPoint(0, 0), CMPoint(0, 100), CMPoint(1000, 0)), CMPoint(1000, 50));
    EXPECT_EQ(c[1]->m_CalcSlidePoint(500, *c[0], *c[1]), CMPoint());
    // 500 on from the end of the first wall towards the third corner,
    // midway between its inner and outer faces.
    EXPECT_EQ(c[1]->m_CalcSlidePoint(500, *c[0], *c[2]), CMPoint(4000, 550));
}

TEST(ChosenCornerGeometry, LastWallLeavesAlongTheFirstWallWhenItClosesOnTheFirstCorner)
{
    Geometry g;
    g.setRealCorners(*g.creator, {{0, 0}, {4000, 0}, {4000, 3000}, {300, 300}});
    const auto context = g.context();
    // The last corner lies within 500 of the first: the first wall's
    // direction, scaled to 2000 (the wall in is diagonal, not parallel).
    EXPECT_EQ(CalcLastWallOutDirection(g.creator->m_chosenCorners, 3, 2, context), CMPoint(2000, 0));
    // With two entries: the drawn wall's perpendicular, on the room's side.
    g.setRealCorners(*g.creator, {{0, 0}, {4000, 0}});
    EXPECT_EQ(CalcLastWallOutDirection(g.creator->m_chosenCorners, 1, 0, g.context(true)), CMPoint(0, 2000));
    EXPECT_EQ(CalcLastWallOutDirection(g.creator->m_chosenCorners, 1, 0, g.context(false)), CMPoint(0, -2000));
}

} // namespace
