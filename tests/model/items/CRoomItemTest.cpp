/*
 * Checks the arithmetic and the caching of room items: ids, measures, placement on a wall,
 * mirroring, bounds, drawings, size labels, room outlines and removal. Tests of plain arithmetic
 * use a bare TestItem with no room or document, while tests that need walls take theirs from a
 * RoomFixture, whose room is a 4000 by 3000 rectangle. An item's place starts from m_onSide and
 * m_fromWall on a wall, or from m_absAnchor when free; m_RecalculatePosition turns that into
 * m_position, so tests that change the inputs call it before they read the position. Drawings are
 * built through a recreator and kept until something clears them, which is why several tests count
 * rebuilds or calls as well as comparing results.
 */
#include "ItemTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

#include "core/CWallCurve.h"
#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "drawing/CMetaItem.h"
#include "model/CExtraWall.h"
#include "drawing/CQVRMapping.h"
#include "model/items/ItemSizeLabel.h"
#include "model/items/RecreateItemMetaDraw.h"
#include "model/CWallSection.h"
#include "model/RoomDescriber.h"
#include "model/RoomOutline.h"

using namespace itemtest;

namespace {

TEST(CRoomItemIds, NewItemsCountUpFromOne)
{
    RoomFixture f;
    auto first = f.Item();
    auto second = f.Item();
    // Ids start at 1 and the plan's counter holds the next free one, so it stands at 3 after two
    // items.
    EXPECT_EQ(first->m_id, 1);
    EXPECT_EQ(second->m_id, 2);
    EXPECT_EQ(f.plan->m_itemCounter, 3);
}

TEST(CRoomItemIds, ItemWithoutDocumentKeepsIdZero)
{
    // Without a document there is no counter to draw an id from, so 0 marks an item that was never
    // numbered.
    TestItem item(nullptr, nullptr);
    EXPECT_EQ(item.m_id, 0);
    EXPECT_EQ(item.m_GetRoom(), nullptr);
}

TEST(CRoomItemBase, MeasuresFallBackToOnSideAndWidth)
{
    TestItem item(nullptr, nullptr);
    item.m_onSide = 1000;
    // With no stored measure the left edge is m_onSide less half the width, halved as an integer:
    // 1000 - 801 / 2 = 1000 - 400 = 600.
    EXPECT_EQ(item.m_GetMeasureLeft(801), 600);
    EXPECT_EQ(item.m_GetMeasureSize(801), 801);
    EXPECT_EQ(item.m_GetOpeningLeft(801), 600);
    EXPECT_EQ(item.m_GetClearWidth(801), 801);
    // The two spaces must add up to the full width. For the odd width 801 the left side gets the
    // truncated half, 400, and the right side the remaining 401.
    EXPECT_EQ(item.m_GetSpaceBefore(801, 0, nullptr), 400);
    EXPECT_EQ(item.m_GetSpaceAfter(801, 0, nullptr), 401);
    // Stored measures take precedence over the values derived from the width passed in, so 801 no
    // longer has any effect on them.
    item.m_measureLeft = 200;
    item.m_measureSize = 500;
    EXPECT_EQ(item.m_GetMeasureLeft(801), 200);
    EXPECT_EQ(item.m_GetMeasureSize(801), 500);
    item.m_size = 900;
    // The item's own edges come from the stored measures too: the right one is 200 + 500 = 700,
    // and m_size of 900 plays no part.
    EXPECT_EQ(item.m_GetOwnMeasureLeft(), 200);
    EXPECT_EQ(item.m_GetOwnMeasureRight(), 700);
}

TEST(CRoomItemBase, HeightsAndEpcValues)
{
    TestItem item(nullptr, nullptr);
    EXPECT_EQ(item.m_GetActualHeight(), 0);
    item.m_actualHeight = 2100;
    EXPECT_EQ(item.m_GetActualHeight(), 2100);
    EXPECT_EQ(item.m_GetOpeningsForEpc(), 0);
    item.m_openingsForEPCActual = 3;
    item.m_draftProofing = 2;

    // Counts are added to what the totals already hold. Two calls with 3 openings give 6, while
    // draught proofing counts items by grade: grade 2 goes to index 1 and rises by one per call.
    ItemEpcCounts totals;
    item.m_AddToEpcCounts(totals, nullptr);
    item.m_AddToEpcCounts(totals, nullptr);
    EXPECT_EQ(totals.openings, 6);
    EXPECT_EQ(totals.draughtProofing[1], 2);
    EXPECT_EQ(totals.draughtProofing[0], 0);
    EXPECT_TRUE(totals.openingsByCategory.empty());

    item.m_draftProofing = 4; // outside 1..3: not counted
    item.m_AddToEpcCounts(totals, nullptr);
    EXPECT_EQ(totals.draughtProofing[0] + totals.draughtProofing[1] + totals.draughtProofing[2], 2);
}

TEST(CRoomItemBase, ShownOnPlansByType)
{
    TestItem item(nullptr, nullptr);
    // Types 1 to 3 act like two flags, 1 for the marketing plan and 2 for the EPC plan, with 3 as
    // both. Type 4 lies outside that range and shows on neither.
    const struct {
        int32_t type;
        bool marketing;
        bool epc;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}, {4, false, false}};
    for (const auto& c : cases) {
        item.m_showOnPlanType = c.type;
        EXPECT_EQ(item.m_IsShownOnMarketingPlan(), c.marketing) << c.type;
        EXPECT_EQ(item.m_IsShownOnEpcPlan(), c.epc) << c.type;
        // With both arguments 0, dimming is the exact opposite of being shown on the marketing
        // plan, so a type 2 item is dimmed although the EPC plan shows it.
        EXPECT_EQ(item.m_IsDimmedOnPlan(0, 0), !c.marketing) << c.type;
    }
}

TEST(CRoomItemBase, TypeNameAndMainTag)
{
    TestItem item(nullptr, nullptr);
    // A null context is accepted, and it gives the same fallback as a context that has no name
    // stored for the item's type.
    EXPECT_EQ(item.m_GetTypeName(nullptr), "Unknown");
    TestContext context(nullptr);
    EXPECT_EQ(item.m_GetTypeName(&context), "Unknown");
    context.m_names[14] = "Door";
    EXPECT_EQ(item.m_GetTypeName(&context), "Door");

    // The main tag is the text before the first opening bracket. Without a bracket it is the whole
    // string, and with a leading bracket it is empty.
    item.m_tags = "front[2]x";
    EXPECT_EQ(item.m_GetMainTag(), "front");
    item.m_tags = "plain";
    EXPECT_EQ(item.m_GetMainTag(), "plain");
    item.m_tags = "[a]";
    EXPECT_EQ(item.m_GetMainTag(), "");
}

TEST(CRoomItemBase, WidthToFitNeverNegative)
{
    TestItem item(nullptr, nullptr);
    // The thickness is taken off the gap once, 1000 - 100 = 900, and the allowance of 50 leaves
    // the result unchanged here. A gap of 80 would give -20, which is held at 0.
    EXPECT_EQ(item.m_GetWidthToFit(1000, 100, 50), 900);
    EXPECT_EQ(item.m_GetWidthToFit(80, 100, 50), 0);
}

// ---- placement ---------------------------------------------------------------

TEST(CRoomItemPlacement, WallItemPositionFollowsWallAndFromWall)
{
    RoomFixture f;
    auto item = f.Item();
    item->m_onSide = 1000;
    item->m_RecalculatePosition();
    EXPECT_EQ(item->m_position, CMPoint(1000, 0));
    EXPECT_EQ(item->m_rebuilds, 1);

    item->m_RecalculatePosition();
    EXPECT_EQ(item->m_rebuilds, 1) << "unchanged position rebuilds nothing";

    // Perpendicular (dy, -dx) of the wall (4000, 0) is (0, -4000).
    item->m_fromWall = 100;
    item->m_RecalculatePosition();
    // The offset follows the direction of the perpendicular, not its length: 100 along (0, -1)
    // moves the item from y = 0 to y = -100.
    EXPECT_EQ(item->m_position, CMPoint(1000, -100));
    EXPECT_EQ(item->m_rebuilds, 2);
}

TEST(CRoomItemPlacement, FreeItemUsesAnchor)
{
    RoomFixture f;
    auto item = f.Item(false);
    item->m_absAnchor = CMPoint(123, 456);
    item->m_RecalculatePosition();
    EXPECT_EQ(item->m_position, CMPoint(123, 456));
}

TEST(CRoomItemPlacement, PositionOnWallAndMovedBeyond)
{
    RoomFixture f;
    auto item = f.Item();
    item->m_SetWall(f.Wall(1)); // (4000, 0) -> (4000, 3000)
    // Only the component along the wall counts. Wall 1 runs along y from (4000, 0), so the point's
    // distance of 1000 from the wall drops out and 1200 remains.
    EXPECT_EQ(item->m_GetPositionOnWall(CMPoint(3000, 1200)), 1200);
    // A point before the wall's start gives a negative position; the result is not clamped to the
    // wall.
    EXPECT_EQ(item->m_GetPositionOnWall(CMPoint(4000, -50)), -50);
    // Along the wall only: moving across it does not count.
    EXPECT_FALSE(item->m_HasMovedBeyond(CMPoint(4000, 100), CMPoint(2000, 150), 60));
    EXPECT_TRUE(item->m_HasMovedBeyond(CMPoint(4000, 100), CMPoint(4000, 170), 60));

    auto free = f.Item(false);
    // A free item is measured by straight distance, here 50 for a step of (30, 40). The limit is
    // exclusive: 50 is beyond 49 but not beyond 50.
    EXPECT_TRUE(free->m_HasMovedBeyond(CMPoint(0, 0), CMPoint(30, 40), 49));
    EXPECT_FALSE(free->m_HasMovedBeyond(CMPoint(0, 0), CMPoint(30, 40), 50));
}

TEST(CRoomItemPlacement, PlaceBoundsMovesRectByPlacement)
{
    RoomFixture f;
    auto item = f.Item();
    item->m_onSide = 1000;
    item->m_fromWall = 100;
    // The rectangle is relative to the item, and its placement on the wall is (1000, -100). So x
    // runs from 1000 - 50 to 1000 + 50 and y from -100 - 20 to -100 + 20, with no call to
    // m_RecalculatePosition beforehand.
    item->m_PlaceBounds(CMRect(-50, -20, 50, 20));
    EXPECT_EQ(item->m_bounds, CMRect(950, -120, 1050, -80));

    auto free = f.Item(false);
    free->m_absAnchor = CMPoint(10, 10);
    free->m_RecalculatePosition();
    free->m_PlaceBounds(CMRect(-1, -2, 3, 4));
    EXPECT_EQ(free->m_bounds, CMRect(9, 8, 13, 14));
}

// One call of m_SetPositionAndWidthOnWall: the item's state before it, the space it needs on
// either side of m_onSide, the requested width, the usable range from low to high, and the state
// expected afterwards. The name becomes the suffix of the generated test.
struct WidthCase {
    const char* name;
    int32_t onSide;
    int32_t storedSize;
    int32_t before;
    int32_t after;
    int32_t width;
    int32_t low;
    int32_t high;
    bool changed;
    int32_t expectedOnSide;
    int32_t expectedSize;
};

// An item whose free space on either side is given.
class SpacedItem : public TestItem {
public:
    using TestItem::TestItem;
    // Ignoring the width keeps both spaces fixed whatever width the method under test asks about,
    // so each case controls them independently of its size.
    int32_t m_GetSpaceBefore(int32_t, int32_t, Tarvex::ItemContext*) const override { return m_before; }
    int32_t m_GetSpaceAfter(int32_t, int32_t, Tarvex::ItemContext*) const override { return m_after; }
    int32_t m_before = 0;
    int32_t m_after = 0;
};

class WidthOnWall : public testing::TestWithParam<WidthCase> { };

TEST_P(WidthOnWall, KeepsItemInsideTheUsableRange)
{
    const WidthCase& c = GetParam();
    auto item = std::make_shared<SpacedItem>(nullptr, nullptr);
    item->m_onSide = c.onSide;
    item->m_size = c.storedSize;
    item->m_before = c.before;
    item->m_after = c.after;
    // The drawing is set only so that its removal can be seen. It refers to its item through a
    // shared pointer, so the item cannot live on the stack here.
    item->m_SetMetaDraw(std::make_unique<CMetaDraw>(nullptr, item, std::make_unique<ItemDrawTransform>()));
    EXPECT_EQ(item->m_SetPositionAndWidthOnWall(c.width, c.low, c.high, 0, nullptr), c.changed);
    EXPECT_EQ(item->m_onSide, c.expectedOnSide);
    EXPECT_EQ(item->m_size, c.expectedSize);
    EXPECT_EQ(item->m_GetMetaDraw() == nullptr, c.changed) << "a change drops the cached drawing";
}

// In the first case the item needs 650 + 650 = 1300 but has 1000, so the width loses the excess of
// 300, 1200 to 900, and the centre goes to 500. Otherwise the item is only shifted: 100 - 250 lies
// before 0, so it moves to 250, and 900 + 250 passes 1000, so it moves to 750. With a low bound of
// 200, 300 - 200 = 100 is too low and the item moves to 400. A negative stored size keeps its sign
// and takes the new magnitude.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidthOnWall,
    testing::Values(WidthCase{"TooWideShrinksAndCentres", 700, 1200, 650, 650, 1200, 0, 1000, true, 500, 900},
                    WidthCase{"PastTheStartMovesIn", 100, 500, 250, 250, 500, 0, 1000, true, 250, 500},
                    WidthCase{"PastTheEndMovesIn", 900, 500, 250, 250, 500, 0, 1000, true, 750, 500},
                    WidthCase{"FitsStays", 500, 500, 250, 250, 500, 0, 1000, false, 500, 500},
                    WidthCase{"NewWidthOnly", 500, 500, 250, 250, 600, 0, 1000, true, 500, 600},
                    WidthCase{"NegativeSizeStaysNegative", 500, -700, 400, 400, 800, 0, 1000, true, 500, -800},
                    WidthCase{"LowBoundCounts", 300, 400, 200, 200, 400, 200, 1000, true, 400, 400}),
    [](const testing::TestParamInfo<WidthCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(CRoomItemPlacement, IgnoringWallLimitsUsesFixedSpaces)
{
    class FreeWorktop : public TestItem {
    public:
        using TestItem::TestItem;
        bool m_IgnoresWallLimits() const override { return true; }
    };
    FreeWorktop item(nullptr, nullptr);
    item.m_onSide = -5000;
    item.m_size = 100;
    // Spaces of -100000 keep any position inside the range.
    EXPECT_TRUE(item.m_SetPositionAndWidthOnWall(300, 0, 1000, 0, nullptr));
    // The left end is tested as -5000 + 100000 = 95000, which is not below 0, and the right end as
    // -105000, which is not above 1000. Neither limit applies, so only the width changes.
    EXPECT_EQ(item.m_onSide, -5000);
    EXPECT_EQ(item.m_size, 300);
}

TEST(CRoomItemPlacement, MirrorAcrossAndAlong)
{
    TestItem item(nullptr, nullptr);
    item.m_absAnchor = CMPoint(30, 40);
    // Mirroring flips one coordinate of the anchor, y for true and x for false, and returns the
    // toggled mirror state. Two flips cancel out as a mirror image, so the state is back at 0
    // although the anchor has moved to the opposite quadrant.
    EXPECT_EQ(item.m_Mirror(true), 1);
    EXPECT_EQ(item.m_absAnchor, CMPoint(30, -40));
    EXPECT_EQ(item.m_Mirror(false), 0);
    EXPECT_EQ(item.m_absAnchor, CMPoint(-30, -40));
    EXPECT_EQ(item.m_isMirrorImage, 0);
}

TEST(CRoomItemPlacement, MirrorAlongWall)
{
    RoomFixture f;
    auto item = f.Item();
    item->m_onSide = 1000;
    item->m_absAnchor = CMPoint(7, 8);
    item->m_MirrorAlongWall();
    // The position is measured from the other end of the 4000 long wall: 4000 - 1000 = 3000.
    EXPECT_EQ(item->m_onSide, 3000);
    EXPECT_EQ(item->m_absAnchor, CMPoint(7, 8));

    auto extra = std::make_shared<CExtraWall>(f.room);
    extra->m_start = CMPoint(0, 0);
    extra->m_vector = CMPoint(0, 2000);
    item->m_SetWall(extra);
    item->m_MirrorAlongWall();
    // m_onSide is still 3000 from the first mirroring, and the extra wall is 2000 long, so 2000 -
    // 3000 = -1000. The result is not clamped to the wall.
    EXPECT_EQ(item->m_onSide, -1000);
    EXPECT_EQ(item->m_absAnchor, CMPoint(-7, 8)) << "on an extra wall the anchor is mirrored too";
}

TEST(CRoomItemPlacement, PlainWallItem)
{
    // A plain wall item sits on the wall line with no rotation to speak of. Rotation is compared
    // modulo a full turn with a small tolerance in both directions: 0.005, -0.009 and 2 pi pass,
    // 0.02 does not.
    const struct {
        bool wallItem;
        int32_t fromWall;
        double rotate;
        bool plain;
    } cases[] = {{true, 0, 0.0, true},   {true, 0, 0.005, true}, {true, 0, 0.02, false},
                 {true, 5, 0.0, false},  {false, 0, 0.0, false}, {true, 0, 2 * std::numbers::pi, true},
                 {true, 0, -0.009, true}};
    for (const auto& c : cases) {
        TestItem item(nullptr, nullptr, 0, c.wallItem);
        item.m_fromWall = c.fromWall;
        item.m_rotate = c.rotate;
        EXPECT_EQ(item.m_IsPlainWallItem(), c.plain) << c.rotate << " " << c.fromWall;
    }
}

TEST(CRoomItemPlacement, WallItemWithoutWallIsHarmless)
{
    // This item counts as a wall item but has no wall, so queries give zero, and recalculating or
    // mirroring must leave its position and m_onSide untouched.
    TestItem item(nullptr, nullptr);
    item.m_position = CMPoint(5, 6);
    EXPECT_FALSE(item.m_HasWall());
    EXPECT_EQ(item.m_GetWallAngle(), 0.0);
    EXPECT_EQ(item.m_GetWallThickness(nullptr), 0);
    EXPECT_EQ(item.m_GetPositionOnWall(CMPoint(100, 100)), 0);
    item.m_RecalculatePosition();
    EXPECT_EQ(item.m_position, CMPoint(5, 6));
    item.m_MirrorAlongWall();
    EXPECT_EQ(item.m_onSide, 0);
}

// ---- drawing -----------------------------------------------------------------

struct OutlineCase {
    int32_t width;
    int32_t depth;
    bool outline;
    CMRect expected; // item-local rectangle of the hit polygon
};

// Runs each case on a free item, comparing the number of drawing elements and, where an outline is
// due, the exact corners of its polygon.
class SmallItemOutline : public testing::TestWithParam<OutlineCase> { };

TEST_P(SmallItemOutline, GivesSmallItemsAClickAreaOfAtLeast200)
{
    const OutlineCase& c = GetParam();
    auto item = std::make_shared<TestItem>(nullptr, nullptr, 0, false);
    item->m_size = c.width;
    item->m_depth = c.depth;
    CMetaDraw drawing(nullptr, item, std::make_unique<ItemDrawTransform>());
    ItemDrawTransform identity;
    // An outline is added only to a drawing that already has content, so this rectangle is needed
    // for the cases to show anything. It is element 0 and the hit polygon, if made, becomes
    // element 1.
    drawing.m_AddRect(identity, CMRect(0, 0, 10, 10));
    item->m_DrawSmallItemOutline(drawing, identity);
    ASSERT_EQ(drawing.m_GetCount(), c.outline ? 2u : 1u);
    if (!c.outline)
        return;
    auto* hit = dynamic_cast<CMetaItemHitPoly*>(drawing.m_GetAt(1));
    ASSERT_NE(hit, nullptr);
    std::vector<CMPoint> expected = {{c.expected.m_left, c.expected.m_top},
                                     {c.expected.m_right, c.expected.m_top},
                                     {c.expected.m_right, c.expected.m_bottom},
                                     {c.expected.m_left, c.expected.m_bottom}};
    EXPECT_EQ(hit->m_polygon.m_GetPoints(), expected);
}

// Each dimension under 200 is raised to 200 separately. The width is centred on x = 0 while the
// depth starts at y = 0, so 150 by 300 gives -100 to 100 and 0 to 300. For 201 by 199 the half
// width truncates to 100 and the depth becomes 200. Exactly 200 by 200 is large enough and gets no
// outline.
INSTANTIATE_TEST_SUITE_P(Sizes, SmallItemOutline,
                         testing::Values(OutlineCase{150, 300, true, CMRect(-100, 0, 100, 300)},
                                         OutlineCase{250, 250, false, {}},
                                         OutlineCase{300, 50, true, CMRect(-150, 0, 150, 200)},
                                         OutlineCase{201, 199, true, CMRect(-100, 0, 100, 200)},
                                         OutlineCase{200, 200, false, {}}));

TEST(CRoomItemDrawing, NoOutlineForAnEmptyDrawing)
{
    auto item = std::make_shared<TestItem>(nullptr, nullptr);
    CMetaDraw drawing(nullptr, item, std::make_unique<ItemDrawTransform>());
    item->m_DrawSmallItemOutline(drawing, ItemDrawTransform());
    EXPECT_EQ(drawing.m_GetCount(), 0u);
}

TEST(CRoomItemDrawing, DrawTransformCarriesWallAndRotation)
{
    RoomFixture f;
    auto item = f.Item();
    item->m_SetWall(f.Wall(1)); // pointing along +y
    item->m_onSide = 500;
    item->m_isOuter = 1;
    // Wall 1 starts at (4000, 0) and runs along y, so 500 along it puts the item at (4000, 500).
    item->m_RecalculatePosition();
    TestContext context(f.plan.get());
    ItemDrawTransform transform = item->m_GetDrawTransform(&context);
    EXPECT_EQ(transform.m_itemId, item->m_id);
    EXPECT_EQ(transform.m_isWallItem, 1);
    EXPECT_EQ(transform.m_isOuter, 1);
    EXPECT_NEAR(transform.m_wallAngle, std::numbers::pi / 2, 1e-9);
    EXPECT_EQ(transform.m_wallThickness, f.plan->m_GetThicknesses().external);
    EXPECT_EQ(transform.m_position, CMPoint(4000, 500));
    EXPECT_EQ(transform.m_angle1, 0.0);

    item->m_rotate = 4.0; // normalised into (-pi, pi]
    transform = item->m_GetDrawTransform(&context);
    // 4.0 is greater than pi, so one full turn is subtracted, leaving about -2.283.
    EXPECT_NEAR(transform.m_angle1, 4.0 - 2 * std::numbers::pi, 1e-12);

    auto free = f.Item(false);
    // A free item has no wall to take a thickness from, so the transform carries 0.
    EXPECT_EQ(free->m_GetDrawTransform(&context).m_wallThickness, 0);
}

// A strategy that draws the item through its own drawing operations.
class TestRecreator : public Tarvex::RecreateItemMetaDraw {
public:
    // The call is counted even when m_draw is off. In that mode the item is left without a
    // drawing, which lets a test see how the caller reports a failed recreation.
    void m_RecreateForItem(CQVRData*, Tarvex::ItemContext* context, const std::shared_ptr<CRoomItem>& item) override
    {
        ++m_calls;
        if (!m_draw)
            return;
        auto drawing = std::make_unique<CMetaDraw>(context, item, std::make_unique<ItemDrawTransform>());
        drawing->m_AddRect(ItemDrawTransform(), CMRect(-100, -100, 100, 100));
        item->m_SetMetaDraw(std::move(drawing));
    }
    // Hands the work back to the item, so the test covers the whole round trip from
    // m_EnsureSecondDrawing through the recreator to m_NewSecondDrawing.
    void m_NewMetaDraw(Tarvex::ItemContext* app, const std::shared_ptr<CRoomItem>& item, Tarvex::ItemContext*) override
    {
        ++m_calls;
        item->m_NewSecondDrawing(app);
    }
    int m_calls = 0;
    bool m_draw = true;
};

TEST(CRoomItemDrawing, EnsureDrawingBuildsOnceAndPlacesBounds)
{
    RoomFixture f;
    auto item = f.Item(false);
    item->m_absAnchor = CMPoint(1000, 1000);
    item->m_RecalculatePosition();
    TestRecreator recreator;
    TestContext context(f.plan.get());
    EXPECT_EQ(item->m_EnsureDrawingAndBounds(recreator, &context), 1);
    EXPECT_EQ(recreator.m_calls, 1);
    // The rectangle's bounds grown by 125, moved to the item's position.
    EXPECT_EQ(item->m_bounds, CMRect(775, 775, 1225, 1225));

    // These made-up bounds act as a marker: they would be overwritten if the second call placed
    // the bounds again.
    item->m_bounds = CMRect(1, 2, 3, 4);
    EXPECT_EQ(item->m_EnsureDrawingAndBounds(recreator, &context), 1);
    EXPECT_EQ(recreator.m_calls, 1);
    EXPECT_EQ(item->m_bounds, CMRect(1, 2, 3, 4)) << "existing drawing and bounds are kept";

    // An empty rectangle stands for missing bounds. They are derived from the drawing that is
    // still cached: -100 - 125 + 1000 = 775 and 100 + 125 + 1000 = 1225.
    item->m_bounds = CMRect();
    item->m_EnsureDrawingAndBounds(recreator, &context);
    EXPECT_EQ(item->m_bounds, CMRect(775, 775, 1225, 1225)) << "missing bounds are computed again";

    item->m_ClearCachedDrawing();
    EXPECT_EQ(item->m_GetMetaDraw(), nullptr);
    // With the cache cleared and a recreator that draws nothing, there is still no drawing after
    // the attempt, and the result is 0 instead of 1.
    recreator.m_draw = false;
    EXPECT_EQ(item->m_EnsureDrawingAndBounds(recreator, &context), 0);
}

TEST(CRoomItemDrawing, SecondDrawingMadeOnceThroughTheRecreator)
{
    auto item = std::make_shared<TestItem>(nullptr, nullptr);
    TestRecreator recreator;
    item->m_EnsureSecondDrawing(recreator, nullptr);
    ASSERT_NE(item->m_GetSecondMetaDraw(), nullptr);
    EXPECT_EQ(item->m_GetSecondMetaDraw()->m_GetItem(), item);
    item->m_EnsureSecondDrawing(recreator, nullptr);
    EXPECT_EQ(recreator.m_calls, 1);
}

TEST(CRoomItemDrawing, SecondDrawingNeedsASharedItem)
{
    // An item on the stack is not owned by a shared pointer, so it cannot hand out a shared
    // reference to itself for the drawing, and the standard library throws.
    TestItem item(nullptr, nullptr);
    EXPECT_THROW(item.m_NewSecondDrawing(nullptr), std::bad_weak_ptr);
}

// ---- size label --------------------------------------------------------------

TEST(CRoomItemSizeLabel, TextOfAnOpening)
{
    RoomFixture f;
    auto item = f.Item();
    item->m_size = 900;
    item->m_actualHeight = 2100;
    item->m_onSide = 2000;
    CQVRMapping mapping;
    TestContext context(f.plan.get());
    ItemSizeLabel label = item->m_BuildDimensionsLabel(mapping, &context, f.Wall(0), {});
    // Sizes in millimetres are printed as metres with two decimals, and the area is 0.90 x 2.10 =
    // 1.89. The two escaped bytes are the UTF-8 form of the superscript two.
    EXPECT_EQ(label.text, "0.90m x 2.10m (1.89m\xC2\xB2)");
    EXPECT_EQ(label.textHeight, 133.5);
    EXPECT_EQ(label.wall.lock(), f.Wall(0));

    // The stored measure changes only the printed width. The area still comes from m_size, since
    // 0.85 x 2.10 would give about 1.79.
    item->m_measureSize = 850;
    label = item->m_BuildDimensionsLabel(mapping, &context, f.Wall(0), {});
    EXPECT_EQ(label.text, "0.85m x 2.10m (1.89m\xC2\xB2)") << "the measured size, the area of the item";
}

TEST(CRoomItemSizeLabel, LeaderAndPositionFromTheWallFace)
{
    RoomFixture f;
    auto item = f.Item();
    item->m_size = 900;
    item->m_onSide = 2000;
    CQVRMapping mapping;
    TestContext context(f.plan.get());
    ItemSizeLabel label = item->m_BuildDimensionsLabel(mapping, &context, f.Wall(0), {});
    // Wall (0,0)->(4000,0); perpendicular (0,-4000); face at half the
    // external thickness (exterior wall).
    double half = f.plan->m_GetThicknesses().external / 2.0;
    // The leader starts at the item's place along the wall, x = 2000, moved out from the wall line
    // to its face.
    EXPECT_NEAR(label.leaderStart.m_x, 2000, 1e-9);
    EXPECT_NEAR(label.leaderStart.m_y, -half, 1e-9);
    // The leader runs 400 long, turned by 20 degrees.
    double length = std::hypot(label.leaderVector.m_x, label.leaderVector.m_y);
    EXPECT_NEAR(length, 400, 1e-6);
    // The outward direction (0, -1) turned by this angle is (sin a, -cos a), so the 400 long
    // leader is about (136.8, -375.9).
    double a = 20 * std::numbers::pi / 180;
    EXPECT_NEAR(label.leaderVector.m_x, 400 * std::sin(a), 1e-6);
    EXPECT_NEAR(label.leaderVector.m_y, -400 * std::cos(a), 1e-6);
    // The label stands half a text height further out.
    double out = std::hypot(label.position.m_x - 2000, label.position.m_y + half);
    // The distance from the leader's start is 400 for the leader plus half the text height, 133.5
    // / 2 = 66.75.
    EXPECT_NEAR(out, 466.75, 1e-6);
}

TEST(CRoomItemSizeLabel, TextNeverUpsideDown)
{
    RoomFixture f;
    // The fixture's walls are AngledWall objects, whose m_fixedAngle sets the reported angle
    // directly, so the cases need no wall geometry.
    auto wall = std::static_pointer_cast<AngledWall>(f.Wall(0));
    auto item = f.Item();
    CQVRMapping mapping;
    // Angles strictly between pi / 2 and 3 pi / 2 would turn the text over, so they get half a
    // turn: 3.0 becomes 3.0 + pi and 4.0 becomes 4.0 - pi. The two limits themselves stay as they
    // are.
    const std::pair<double, double> cases[] = {{3.0, 3.0 + std::numbers::pi},
                                               {1.0, 1.0},
                                               {std::numbers::pi / 2, std::numbers::pi / 2},
                                               {4.0, 4.0 - std::numbers::pi},
                                               {3 * std::numbers::pi / 2, 3 * std::numbers::pi / 2}};
    for (const auto& [angle, expected] : cases) {
        wall->m_fixedAngle = angle;
        EXPECT_NEAR(item->m_BuildDimensionsLabel(mapping, nullptr, wall, {}).angle, expected, 1e-9) << angle;
    }
}

// ---- room outline --------------------------------------------------------------

TEST(RoomOutlineTest, StartPointsOfStraightWalls)
{
    RoomFixture f;
    // Each straight wall gives only its start point, because its end is the start of the next
    // wall. The first corner is not repeated at the end.
    CMPolygon outline = RoomOutline(*f.room);
    std::vector<CMPoint> expected = {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
    EXPECT_EQ(outline.m_GetPoints(), expected);
}

} // namespace

namespace {

TEST(CRoomItemLifecycle, DestroyingAnItemTakesItsAttachedWallsAndTheirItems)
{
    RoomFixture f;
    auto bay = f.Item();
    auto extra = std::make_shared<CExtraWall>(f.room);
    // This link must not own the item: if it did, the bay would outlive the last reference dropped
    // below and its destructor would not run.
    extra->m_attachedTo = bay;
    extra->m_attachedToItemId = bay->m_id;
    extra->m_madeByItem = true;
    f.room->m_extraWalls.push_back(extra);
    auto onExtra = f.Item();
    onExtra->m_SetWall(extra);
    std::weak_ptr<CRoomItem> watchOnExtra = onExtra;
    // Leaves the room's list as the only owner of this item, so the weak pointer expires exactly
    // when the room lets go of it.
    onExtra.reset();
    auto unrelated = f.Item();

    std::weak_ptr<CRoomItem> watchBay = bay;
    // The bay was added first, so it is the front entry. The local pointer keeps it alive through
    // the erase, and its destructor, which takes further entries out of the same list, runs only
    // at the reset that follows.
    f.room->m_items.erase(f.room->m_items.begin());
    bay.reset();
    EXPECT_TRUE(watchBay.expired());
    EXPECT_TRUE(f.room->m_extraWalls.empty());
    EXPECT_TRUE(watchOnExtra.expired());
    ASSERT_EQ(f.room->m_items.size(), 1u);
    EXPECT_EQ(f.room->m_items.front(), unrelated);
}

TEST(CRoomItemLifecycle, DestroyingAnItemAfterItsRoomIsSafe)
{
    // The fixture is on the heap so that it can be destroyed before the item. The item does not
    // keep its room alive, so m_GetRoom then gives null and the destructor has to cope without a
    // room.
    auto f = std::make_unique<RoomFixture>();
    auto item = f->Item();
    f.reset();
    EXPECT_EQ(item->m_GetRoom(), nullptr);
    item.reset();
}

TEST(RoomOutlineTest, CurvedWallsGiveTheirSamplePoints)
{
    RoomFixture f;
    auto curved = f.Wall(1);
    curved->m_curve = std::make_shared<CWallCurve>();
    curved->m_curvePoints.clear();
    // Fifteen samples run down the wall from (4000, 0) to (4000, 3000), with the inner ones pushed
    // out by 300. Integer division gives y = 3000 / 14 = 214 for the second.
    for (int32_t i = 0; i < 15; ++i)
        curved->m_curvePoints.push_back(CMPoint(4000 + (i == 0 || i == 14 ? 0 : 300), i * 3000 / 14));
    ASSERT_TRUE(curved->m_IsCurved());
    CMPolygon outline = RoomOutline(*f.room);
    // One start point for wall 0, the fifteen samples of the curved wall and one start point each
    // for walls 2 and 3. The last sample and the start of wall 2 are the same corner, (4000,
    // 3000), and both stay in the outline, at indices 15 and 16.
    ASSERT_EQ(outline.m_GetCount(), 1u + 15u + 2u);
    EXPECT_EQ(outline.m_GetPoint(0), CMPoint(0, 0));
    EXPECT_EQ(outline.m_GetPoint(1), CMPoint(4000, 0));
    EXPECT_EQ(outline.m_GetPoint(2), CMPoint(4300, 214));
    EXPECT_EQ(outline.m_GetPoint(16), CMPoint(4000, 3000));
    EXPECT_EQ(outline.m_GetPoint(17), CMPoint(0, 3000));
}

TEST(CRoomItemCounts, WallItemsAreCountedThroughTheirWall)
{
    RoomFixture f;
    // Gives the wall a single section over its full length for the items' positions to fall into.
    AppendWallSection(f.Wall(0), nullptr, 0, 4000);
    struct CountingDescriber : Tarvex::RoomDescriber {
        std::string m_BuildRoomDescriptionBlock(const CRoom&) override { return {}; }
        // Records which items arrive, and in what order, without touching the counts, so the
        // record passed in needs no real content.
        void m_AddWallItemToCounts(RoomDescriptionCounts&, CRoomItem& item) override { counted.push_back(&item); }
        std::vector<const CRoomItem*> counted;
    } describer;
    f.plan->m_services.describer = &describer;
    // The record itself is opaque here: only the wall hands it on.
    alignas(std::max_align_t) unsigned char storage[64] = {};
    auto& counts = *reinterpret_cast<RoomDescriptionCounts*>(storage);

    auto onWall = f.Item();
    onWall->m_onSide = 1000;
    onWall->m_AddToRoomCounts(counts);
    auto beyond = f.Item();
    beyond->m_onSide = 5000; // clamped to the wall's end, still in its section
    beyond->m_AddToRoomCounts(counts);
    // Neither a free item nor a wall item whose wall has been taken away has a wall to go through,
    // so both are missing from the expected list.
    auto free = f.Item(false);
    free->m_AddToRoomCounts(counts);
    auto detached = f.Item();
    detached->m_SetWall(nullptr);
    detached->m_AddToRoomCounts(counts);

    EXPECT_EQ(describer.counted, (std::vector<const CRoomItem*>{onWall.get(), beyond.get()}));
}

TEST(CRoomItemBase, ExtremeValuesFromFilesSaturate)
{
    TestItem item(nullptr, nullptr);
    item.m_onSide = INT32_MAX;
    // Subtracting half of -4 would add 2 to the largest value and overflow; the result is held at
    // the limit. The next check does the same at the lower end.
    EXPECT_EQ(item.m_GetMeasureLeft(-4), INT32_MAX);
    item.m_onSide = INT32_MIN;
    EXPECT_EQ(item.m_GetMeasureLeft(4), INT32_MIN);
    // The space is the distance from the left edge to m_onSide. Both are at the minimum here, so
    // it is 0 and not the usual half width of 2.
    EXPECT_EQ(item.m_GetSpaceBefore(4, 0, nullptr), 0) << "the left end was held at the range";
    item.m_measureLeft = INT32_MAX;
    item.m_measureSize = INT32_MAX;
    // The right edge is already past the range, and subtracting the minimum m_onSide would push it
    // further, so the sum is held at the maximum.
    EXPECT_EQ(item.m_GetSpaceAfter(4, 0, nullptr), INT32_MAX);
    EXPECT_EQ(item.m_GetOwnMeasureRight(), INT32_MAX);

    item.m_openingsForEPCActual = INT32_MAX;
    ItemEpcCounts totals;
    item.m_AddToEpcCounts(totals, nullptr);
    // The second call would double a total that is already at the maximum; the running count has
    // to stay there and not wrap to a negative number.
    item.m_AddToEpcCounts(totals, nullptr);
    EXPECT_EQ(totals.openings, INT32_MAX);
}

} // namespace
