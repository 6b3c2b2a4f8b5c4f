/*
 * Checks two collectors that work out labels as plain data, so the results can be compared without
 * a drawing. CollectWindowLabels goes through the items of a floor and appends to a list owned by
 * the caller; the fake items here supply the lengths it asks for. CollectCornerAngleLabels needs
 * no plan at all: it takes outline points, with optional flags for points on curves, and returns a
 * new list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Angles.h"
#include "render/CornerAngleLabels.h"
#include "render/WindowLabels.h"
#include "tests/support/PlanFixture.h"

using namespace Tarvex;
using tarvex_test::FakeRoomItem;
using tarvex_test::PlanFixture;

namespace {

// An item that adds outline length beyond its width, as bays and bows do.
struct BayItem : FakeRoomItem {
    using FakeRoomItem::FakeRoomItem;
    // This length decides whether the item gets a label at all; the projection only moves the
    // label away from the wall.
    int32_t m_GetAddedWallLength() const override { return extra; }
    int32_t m_GetBayProjection() const override { return projection; }
    int32_t extra = 0;
    int32_t projection = 0;
};

std::shared_ptr<BayItem> AddBay(PlanFixture& f, const std::shared_ptr<CRoom>& room, int32_t onSide, int32_t extra,
                                int32_t projection)
{
    auto item = std::make_shared<BayItem>(room, f.plan.get());
    // The item hangs on the first wall, so a test picks the direction of the label through the
    // order of the room's first two corners.
    item->m_wall = room->m_walls.at(0);
    item->m_onSide = onSide;
    item->extra = extra;
    item->projection = projection;
    room->m_items.push_back(item);
    return item;
}

TEST(WindowLabels, BaysAndBowsGetTheirExtraLengthOutsideTheWall)
{
    PlanFixture f;
    auto room = f.addRectangle(0, 0, 4000, 3000);
    f.addItem(room, room->m_walls.at(0), 500); // adds nothing: no label
    auto bow = AddBay(f, room, 2000, 850, 411);
    // A projection without added length earns no label, so three items give just one.
    AddBay(f, room, 3000, 0, 400);
    std::vector<WindowLabel> labels;
    CollectWindowLabels(*f.floor, labels);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "+0.85m for window");
    // Half of this height is the 89 added to the projection of 411 when the label is placed.
    EXPECT_EQ(labels[0].textHeight, 178.0f);
    // The bottom wall runs along +x: (dy, -dx) points to -y, 411 + 89 long.
    EXPECT_EQ(labels[0].position, CRealPoint(2000, -500));
    EXPECT_EQ(labels[0].wallAngle, 0.0);
    EXPECT_EQ(labels[0].textAngle, 0.0);

    // Nothing for an item whose wall is gone; the list is appended to.
    bow->m_wall.reset();
    // The bow is still in the room's item list, so it is visited and skipped. A size of 1 shows
    // both that it added nothing and that the earlier entry was not cleared.
    CollectWindowLabels(*f.floor, labels);
    EXPECT_EQ(labels.size(), 1u);
}

// Text is given a half turn when the wall's angle lies strictly between 90 and 270 degrees, where
// it would be upside down. So 135 becomes 315 and 180 becomes 0, while 90 and 270 themselves stay
// as they are.
TEST(WindowLabels, TextIsTurnedToReadUpright)
{
    struct Case {
        CMPoint direction;
        double wallAngle;
        double textAngle;
    };
    const Case cases[] = {
        {CMPoint(-1000, 1000), 3 * kPi / 4, 7 * kPi / 4},
        {CMPoint(0, 1000), kPi / 2, kPi / 2},
        {CMPoint(-1000, 0), kPi, 0.0},
        {CMPoint(0, -1000), 3 * kPi / 2, 3 * kPi / 2},
    };
    for (const auto& c : cases) {
        PlanFixture f;
        const CMPoint start(5000, 5000);
        const CMPoint end = start + c.direction;
        // A triangle whose first wall runs along the direction.
        const CMPoint third = start + CMPoint(c.direction.m_y, -c.direction.m_x);
        // The third corner is the direction turned by a right angle, so the triangle has an area
        // whatever the direction. For (0, 1000) it is (6000, 5000).
        auto room = f.addRoom({start, end, third});
        AddBay(f, room, 500, 300, 0);
        std::vector<WindowLabel> labels;
        CollectWindowLabels(*f.floor, labels);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_NEAR(labels[0].wallAngle, c.wallAngle, 1e-6) << c.direction.m_x << "," << c.direction.m_y;
        EXPECT_NEAR(labels[0].textAngle, c.textAngle, 1e-6) << c.direction.m_x << "," << c.direction.m_y;
    }
}

// A triangle with its corner at the origin: one arm along +x, the other
// turned by the angle.
std::vector<CRealPoint> Corner(double degrees, double firstArm = 600, double secondArm = 700)
{
    const double a = degrees * kPi / 180;
    // The corner is the middle point: index 0 is the end of the turned arm and index 2 the end of
    // the arm along +x. Both default arms are longer than 500, so a missing label is never due to
    // their length.
    return {CRealPoint(firstArm * std::cos(a), firstArm * std::sin(a)), CRealPoint(0, 0), CRealPoint(secondArm, 0)};
}

std::vector<AngleLabel> AtOrigin(const std::vector<AngleLabel>& labels)
{
    // The other corners of a shape can earn labels of their own, which would upset the counts.
    // Exact comparison works because the origin is passed in as exact zeros.
    std::vector<AngleLabel> found;
    for (const auto& label : labels)
        if (label.corner == CRealPoint(0, 0))
            found.push_back(label);
    return found;
}

TEST(CornerAngleLabels, WhichCornersAreLabelledAndInWhichColour)
{
    constexpr int kOrange = 0x0066FF;
    constexpr int kGrey = 0x808080;
    struct Case {
        const char* name;
        std::vector<CRealPoint> points;
        int colour; // 0: no label
    };
    // Orange marks angles close to a multiple of 45 but off it: 92, 48.5 and 271.5 are 2, 3.5 and
    // 1.5 away. Grey means 4 or more away, and a true multiple gets no label. Both arms must
    // exceed 500: (300, 400) is exactly 500 long and fails, (300, 400.5) is about 500.4 and
    // passes. At 2 degrees the label is grey, since 0 is not counted as a multiple.
    const Case cases[] = {
        {"92 degrees", Corner(92), kOrange},
        {"100 degrees", Corner(100), kGrey},
        {"near 45, within 4", Corner(48.5), kOrange},
        {"away from 45", Corner(60), kGrey},
        {"90.0004 rounds to 90", Corner(90.0004), 0},
        {"135 degrees", Corner(135), 0},
        {"reflex 271.5", Corner(271.5), kOrange},
        {"an arm exactly 500 long", {{300, 400}, {0, 0}, {700, 0}}, 0},
        {"an arm just over 500", {{300, 400.5}, {0, 0}, {700, 0}}, kGrey},
        // Spikes: their labels would stand infinitely far away.
        {"spike at 0", Corner(0, 1000, 800), 0},
        {"spike near 360", Corner(-0.0004, 1000, 800), 0},
        {"almost a spike", Corner(2, 1000, 800), kGrey},
    };
    for (const auto& c : cases) {
        // An empty flag list means that no point lies on a curve.
        const auto labels = AtOrigin(CollectCornerAngleLabels(c.points, {}));
        if (c.colour == 0) {
            EXPECT_TRUE(labels.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(labels.size(), 1u) << c.name;
        EXPECT_EQ(labels[0].colour, c.colour) << c.name;
        EXPECT_EQ(labels[0].first, c.points[0]) << c.name;
        EXPECT_EQ(labels[0].second, c.points[2]) << c.name;
    }
}

TEST(CornerAngleLabels, RectanglesShortListsAndCurvePoints)
{
    const std::vector<CRealPoint> rectangle{{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
    EXPECT_TRUE(CollectCornerAngleLabels(rectangle, {}).empty());
    EXPECT_TRUE(CollectCornerAngleLabels({{0, 0}, {1000, 0}}, {}).empty());
    EXPECT_TRUE(CollectCornerAngleLabels({}, {}).empty());

    // A pentagon with a 100-degree corner at the origin, between (700, 0)
    // and a point on the 100-degree arm.
    const auto corner = Corner(100, 2000, 2000);
    const std::vector<CRealPoint> shape{corner[0], corner[1], corner[2], {2000, 2500}, {-300, 3000}};
    // The corner must have a label without flags, or the empty results below would prove nothing.
    ASSERT_EQ(AtOrigin(CollectCornerAngleLabels(shape, {})).size(), 1u);
    // A flag on the corner or on either neighbour drops the label.
    for (size_t flagged : {0u, 1u, 2u}) {
        std::vector<bool> flags(shape.size(), false);
        flags[flagged] = true;
        EXPECT_TRUE(AtOrigin(CollectCornerAngleLabels(shape, flags)).empty()) << flagged;
    }
    std::vector<bool> elsewhere(shape.size(), false);
    // Point 3 is not next to the corner at index 1, so its flag must leave that label alone.
    elsewhere[3] = true;
    EXPECT_EQ(AtOrigin(CollectCornerAngleLabels(shape, elsewhere)).size(), 1u);
}

// The limit itself is outside: 49 is exactly 4 above 45 and fails, while 318.9 is 3.9 above 315
// and passes. Leaving out 0 and 360 keeps very sharp corners from being taken for slightly wrong
// right angles.
TEST(CornerAngleLabels, MultiplesOf45AreTestedWithoutZeroAnd360)
{
    EXPECT_TRUE(IsNearMultipleOf45Degrees(90.0004, 0.001));
    EXPECT_FALSE(IsNearMultipleOf45Degrees(90.002, 0.001));
    EXPECT_TRUE(IsNearMultipleOf45Degrees(318.9, 4));
    EXPECT_FALSE(IsNearMultipleOf45Degrees(0, 4));
    EXPECT_FALSE(IsNearMultipleOf45Degrees(360, 4));
    EXPECT_FALSE(IsNearMultipleOf45Degrees(49, 4));
}

} // namespace
