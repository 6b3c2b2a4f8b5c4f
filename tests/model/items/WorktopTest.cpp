// Worktops: shapes of the worktop along a wall, and the free worktop's
// corners, plan polygon, hit test, snapping and mirroring.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/CRealPoint.h"
#include "model/items/fittings/CRoomItemWorktop.h"
#include "FittingsTestSupport.h"

using fittingstest::Expected;
using fittingstest::RealPlan;

// Checks two kinds of worktop against exact corner lists, recorded drawings and stored JSON. The
// first kind takes its outline from width, depth and a second size; the second is a four-cornered
// piece whose corners depend on where it stands along the wall. Each test builds its own plan,
// adds one or two items and sets their fields directly before asking for results. Point lists are
// compared in order, so the starting corner and the direction around the outline count too.
TEST(Worktop, ShapeIsARectangleAnLOrAU)
{
    RealPlan f;
    auto worktop = f.Add<CRoomItemWorktop>(15, 0, 300);
    using P = CMPoint;
    // The expected corners follow from a strip and leg of 500, or the depth if that is smaller.
    // For the L, 2400 - 500 puts the leg at x 1900; at depth 450 it is 1000 - 450 = 550, and the
    // inner corner coincides with the next one but stays in the list. Up to depth 400 the shape is
    // straight, even with size2 at 900. A U needs a size2 above 0 and below 1900, and its second
    // strip starts at 1200 - 500 = 700.
    const struct {
        const char* name;
        int32_t size;
        int32_t depth;
        int32_t size2;
        std::vector<CMPoint> points;
    } cases[] = {
        {"straight", 1800, 350, 0, {P(0, 0), P(1800, 0), P(1800, 350), P(0, 350)}},
        {"straight at 400", 1800, 400, 900, {P(0, 0), P(1800, 0), P(1800, 400), P(0, 400)}},
        {"L", 2400, 1200, 0, {P(0, 0), P(2400, 0), P(2400, 1200), P(1900, 1200), P(1900, 500), P(0, 500)}},
        {"U",
         2400,
         1200,
         600,
         {P(0, 0), P(2400, 0), P(2400, 1200), P(600, 1200), P(600, 700), P(1900, 700), P(1900, 500), P(0, 500)}},
        {"U leg not short of the corner leg: L",
         2400,
         1200,
         1900,
         {P(0, 0), P(2400, 0), P(2400, 1200), P(1900, 1200), P(1900, 500), P(0, 500)}},
        {"U leg just short", 2400, 1200, 1899,
         {P(0, 0), P(2400, 0), P(2400, 1200), P(1899, 1200), P(1899, 700), P(1900, 700), P(1900, 500), P(0, 500)}},
        {"L of depth 450 uses a 450 leg",
         1000,
         450,
         0,
         {P(0, 0), P(1000, 0), P(1000, 450), P(550, 450), P(550, 450), P(0, 450)}},
        {"narrow worktop drawn 500 wide", 100, 300, 0, {P(0, 0), P(500, 0), P(500, 300), P(0, 300)}},
    };
    for (const auto& c : cases) {
        // One item serves all the cases, so each case sets all three fields and nothing carries
        // over.
        worktop->m_size = c.size;
        worktop->m_depth = c.depth;
        worktop->m_size2 = c.size2;
        EXPECT_EQ(worktop->m_GetShapePoints(), c.points) << c.name;
        Expected expected(*worktop, &f.context);
        expected.Pen(0).Fill(0xffffff).Polygon(c.points);
        EXPECT_EQ(f.Draw(*worktop), expected.Get()) << c.name;
        // Measured from its left end over its width.
        EXPECT_EQ(worktop->m_measureLeft, 300) << c.name;
        EXPECT_EQ(worktop->m_measureSize, std::max(c.size, 500)) << c.name;
    }
}

TEST(Worktop, Size2IsSaved)
{
    RealPlan f;
    auto worktop = f.Add<CRoomItemWorktop>(15, 0);
    worktop->m_size2 = 640;
    auto written = worktop->m_WriteJson();
    EXPECT_EQ(written.at("roomItemWorktop").at("size2"), 640);
    auto read = f.Add<CRoomItemWorktop>(15, 0);
    // Reading into a second item shows that 640 comes from the JSON and not from the item that
    // wrote it.
    read->m_ReadJson(nullptr, written);
    EXPECT_EQ(read->m_size2, 640);
}

TEST(Worktop2, CornersMeetTheNeighbouringWalls)
{
    RealPlan f;
    // From 3500 a width of 1000 reaches 4500. The wall ends at 4000, which is x 500 counted from
    // the item's own start.
    auto worktop = f.Add<CRoomItemWorktop2>(32, 0, 3500);
    worktop->m_size = 1000;
    worktop->m_depth = 600;
    // The far end reaches 500 past the wall's end and is brought back.
    EXPECT_EQ(worktop->m_BuildCorners().m_points,
              (std::vector<CMPoint>{{500, 0}, {0, 0}, {0, 600}, {500, 600}}));
    // Away from the wall the corners are left as they are.
    worktop->m_fromWall = 200;
    EXPECT_EQ(worktop->m_BuildCorners().m_points,
              (std::vector<CMPoint>{{1000, 0}, {0, 0}, {0, 600}, {1000, 600}}));

    worktop->m_fromWall = 0;
    Expected expected(*worktop, &f.context);
    expected.Pen(0).Fill(0xffffff).Polygon({{500, 0}, {0, 0}, {0, 600}, {500, 600}});
    EXPECT_EQ(f.Draw(*worktop), expected.Get());
    EXPECT_EQ(worktop->m_polygon.m_points.size(), 4u);
    EXPECT_EQ(worktop->m_measureLeft, 3500);
    // The measure keeps the full width of 1000, although the drawn polygon is cut to 500.
    EXPECT_EQ(worktop->m_measureSize, 1000);
}

TEST(Worktop2, PlanPolygonHitTestAndPlanPoints)
{
    RealPlan f;
    auto worktop = f.Add<CRoomItemWorktop2>(32, 0, 1000);
    worktop->m_size = 1000;
    worktop->m_depth = 600;
    worktop->m_RecalculatePosition();
    CMPolygon polygon;
    worktop->m_GetPlanPolygon(&f.context, polygon);
    ASSERT_EQ(polygon.m_points.size(), 4u);
    // The corners in plan coordinates: along wall 1 from x 1000 to 2000,
    // reaching 600 into the room.
    const CMRect box = polygon.m_GetBoundingRect();
    EXPECT_EQ(box.m_left, 1000);
    EXPECT_EQ(box.m_right, 2000);
    EXPECT_EQ(std::abs(box.m_bottom - box.m_top), 600);
    // Halfway into the depth, only x decides whether a point hits.
    const int32_t middleY = (box.m_top + box.m_bottom) / 2;
    EXPECT_TRUE(worktop->m_HitTestPolygon(&f.context, CMPoint(1500, middleY)));
    EXPECT_FALSE(worktop->m_HitTestPolygon(&f.context, CMPoint(2500, middleY)));
    // Edges do not count.
    EXPECT_FALSE(worktop->m_HitTestPolygon(&f.context, CMPoint(1000, middleY)));

    auto points = worktop->m_GetPlanPoints(&f.context);
    ASSERT_EQ(points.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(points[i].m_x, polygon.m_points[i].m_x);
        EXPECT_EQ(points[i].m_y, polygon.m_points[i].m_y);
    }
}

TEST(Worktop2, SnapsCornersTwoApartButNotThree)
{
    RealPlan f;
    auto worktop = f.Add<CRoomItemWorktop2>(32, 0, 1000);
    worktop->m_size = 1000;
    worktop->m_depth = 600;
    worktop->m_RecalculatePosition();
    CMPolygon own;
    worktop->m_GetPlanPolygon(&f.context, own);

    // The shifted copy acts as a neighbour already in the list, and the worktop's own polygon is
    // appended after it.
    for (int32_t apart : {1, 2, 3}) {
        std::vector<CMPoint> shifted;
        for (const CMPoint& p : own.m_points)
            shifted.emplace_back(p.m_x + apart, p.m_y - apart);
        std::vector<CMPolygon> list{CMPolygon(shifted)};
        worktop->m_CollectSnappedPolygon(&f.context, list);
        ASSERT_EQ(list.size(), 2u);
        if (apart <= 2)
            EXPECT_EQ(list[1].m_points, shifted) << apart;
        else
            EXPECT_EQ(list[1].m_points, own.m_points) << apart;
    }

}

TEST(Worktop2, MirrorKeepsTheSameStretchOfWall)
{
    RealPlan f;
    auto worktop = f.Add<CRoomItemWorktop2>(32, 0, 300);
    worktop->m_size = 1000;
    EXPECT_EQ(worktop->m_Mirror(false), 1000);
    EXPECT_EQ(worktop->m_onSide, 1300);
    EXPECT_EQ(worktop->m_isMirrorImage, 1);
    // A position at the top of the int32 range must come out as 100000, not wrapped round by the
    // width.
    worktop->m_onSide = INT32_MAX;
    worktop->m_Mirror(true);
    EXPECT_EQ(worktop->m_onSide, 100000);
    EXPECT_EQ(worktop->m_isMirrorImage, 0);
}

TEST(Worktop2, KindOperations)
{
    RealPlan f;
    auto worktop = f.Add<CRoomItemWorktop2>(32, 0);
    EXPECT_TRUE(worktop->m_IgnoresWallLimits());
    EXPECT_EQ(worktop->m_GetDrawLayer(), 50);
    EXPECT_EQ(worktop->m_GetMenuKind(), 2);
    EXPECT_FALSE(worktop->m_IsPlainWallItem());
    EXPECT_EQ(worktop->m_IsRectangular(), 0);
    // Only the common keys.
    const auto written = worktop->m_WriteJson();
    // rfind with position 0 matches only at the start of a key, so this rejects sections such as
    // roomItemWorktop.
    for (const auto& [key, value] : written.items())
        EXPECT_NE(key.rfind("roomItem", 0), 0u) << key;
}
