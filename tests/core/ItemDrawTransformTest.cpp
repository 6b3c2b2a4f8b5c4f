/*
 * Checks how a point of an item's drawing is carried to the plan. A free item's point is turned by
 * the first angle, mirrored, moved by the offset and turned by the second angle, in that order; a
 * wall item's point is placed by the wall's angle and, for an outer item, its thickness. The
 * expected points are relative to the item's position, which callers have to add themselves. Tests
 * set the public fields after construction to try one step at a time.
 */
#include "core/ItemDrawTransform.h"

#include "core/Angles.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ItemDrawTransformTest, IdentityLeavesPointsAndReadsTheLowestIntAsTheSubstitute)
{
    const ItemDrawTransform identity;
    EXPECT_EQ(identity.m_itemId, -1);
    EXPECT_EQ(identity.m_angle1, 0.0);
    EXPECT_EQ(identity.m_angle2, 0.0);
    EXPECT_EQ(identity.m_offset, CMPoint());
    EXPECT_EQ(identity.m_TransformPoint(CMPoint(5, -7)), CMPoint(5, -7));
    // Even without a turn the point passes through the range check, which replaces the lowest
    // int32 but leaves y alone.
    EXPECT_EQ(identity.m_TransformPoint(CMPoint(std::numeric_limits<int32_t>::min(), 3)), CMPoint(100000, 3));
}

TEST(ItemDrawTransformTest, RectCornersInOrder)
{
    ItemDrawTransform transform;
    transform.m_angle1 = kPi / 2.0;
    // The corners (1, 2), (3, 2), (3, 4), (1, 4) are each turned by (x, y) -> (-y, x). Their order
    // is kept, so the quad's outline does not cross itself.
    const CMQuad quad = transform.m_TransformRect(CMRect(1, 2, 3, 4));
    EXPECT_EQ(quad.m_corners[0], CMPoint(-2, 1));
    EXPECT_EQ(quad.m_corners[1], CMPoint(-2, 3));
    EXPECT_EQ(quad.m_corners[2], CMPoint(-4, 3));
    EXPECT_EQ(quad.m_corners[3], CMPoint(-4, 1));
}

struct FreeItemCase {
    const char* name;
    double angle1;
    bool mirror;
    CMPoint offset;
    double angle2;
    CMPoint expected;
};

TEST(ItemDrawTransformTest, FreeItemTurnsMirrorsOffsetsAndTurnsAgain)
{
    // Each row adds one step to the one before: (100, 20) turns to (-20, 100), is mirrored to (20,
    // 100), moves to (25, 105) and is turned by pi to (-25, -105). The last row has angles within
    // 0.01 of no turn and of a whole turn, and both are skipped.
    const FreeItemCase cases[] = {
        {"first turn", kPi / 2.0, false, CMPoint(), 0.0, CMPoint(-20, 100)},
        {"turn then mirror", kPi / 2.0, true, CMPoint(), 0.0, CMPoint(20, 100)},
        {"then offset", kPi / 2.0, true, CMPoint(5, 5), 0.0, CMPoint(25, 105)},
        {"then second turn", kPi / 2.0, true, CMPoint(5, 5), kPi, CMPoint(-25, -105)},
        {"tiny turn skipped", 0.005, false, CMPoint(), kTwoPi + 0.005, CMPoint(100, 20)},
    };
    for (const FreeItemCase& c : cases) {
        ItemDrawTransform transform(7, false, false, c.mirror, 0.0, 300, CMPoint(5000, 5000));
        transform.m_angle1 = c.angle1;
        transform.m_angle2 = c.angle2;
        transform.m_offset = c.offset;
        // The item's position is not added: display lists are relative to it.
        EXPECT_EQ(transform.m_TransformPoint(CMPoint(100, 20)), c.expected) << c.name;
    }
}

TEST(ItemDrawTransformTest, OwnMirrorFlags)
{
    ItemDrawTransform transform(7, false, false, true, 0.0, 0, CMPoint());
    EXPECT_EQ(transform.m_TransformPoint(CMPoint(100, 20)), CMPoint(-100, 20));
    // The transform's own x mirror undoes the item's mirror image.
    transform.m_mirrorX = 1;
    // Two reversals of x cancel out.
    EXPECT_EQ(transform.m_TransformPoint(CMPoint(100, 20)), CMPoint(100, 20));
    transform.m_mirrorY = 1;
    EXPECT_EQ(transform.m_TransformPoint(CMPoint(100, 20)), CMPoint(100, -20));
}

TEST(ItemDrawTransformTest, ValueConstructorMarksARoomItem)
{
    // The thickness of 300 is dropped because the second argument says that this is not a wall
    // item.
    const ItemDrawTransform free(7, false, false, false, 1.0, 300, CMPoint(1, 2));
    EXPECT_EQ(free.m_itemFlag, 1);
    EXPECT_EQ(free.m_itemId, 7);
    EXPECT_EQ(free.m_wallThickness, 0);
    EXPECT_EQ(free.m_position, CMPoint(1, 2));
}

struct WallItemCase {
    const char* name;
    bool isOuter;
    double wallAngle;
    CMPoint local;
    CMPoint expected;
};

// A wall item stands on its wall's line, the inner face: the wall lies between
// -thickness and 0 on the plan as in the item's drawing.
TEST(ItemDrawTransformTest, WallItemMeasuresFromTheFaceOnItsSide)
{
    // For an outer item y becomes -thickness - y while x stays: with thickness 100, 0 goes to
    // -100, -100 to 0 and 20 to -120. The wall's angle then turns the result, so (300, 20) on a
    // wall along y ends at (-20, 300).
    const WallItemCase cases[] = {
        {"inner face", false, 0.0, CMPoint(0, 0), CMPoint(0, 0)},
        {"outer face seen from inside", false, 0.0, CMPoint(0, -100), CMPoint(0, -100)},
        {"into the room", false, 0.0, CMPoint(300, 20), CMPoint(300, 20)},
        {"outer item on the outer face", true, 0.0, CMPoint(0, 0), CMPoint(0, -100)},
        {"outer item's inner face", true, 0.0, CMPoint(0, -100), CMPoint(0, 0)},
        {"outer item away from the wall", true, 0.0, CMPoint(300, 20), CMPoint(300, -120)},
        {"wall along y: the room lies to -x", false, kPi / 2.0, CMPoint(300, 20), CMPoint(-20, 300)},
    };
    for (const WallItemCase& c : cases) {
        const ItemDrawTransform transform(3, true, c.isOuter, false, c.wallAngle, 100, CMPoint(4000, 0));
        EXPECT_EQ(transform.m_TransformPoint(c.local), c.expected) << c.name;
    }
}

} // namespace
