// Spiral and curved stairs, the reached-floor drawing and the rooms stairs
// reach.

#include <numbers>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ItemTestSupport.h"
#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "drawing/CMetaItem.h"
#include "model/items/RecreateItemMetaDraw.h"
#include "model/items/stairs/CRoomItemStairsCurved.h"
#include "model/items/stairs/CRoomItemStairsSpiral.h"
#include "model/items/stairs/RoomItemStairsNormal.h"
#include "tests/support/PlanFixture.h"

using nlohmann::json;

namespace {

// Lets the item draw itself into a new main drawing.
class SelfDrawing : public Tarvex::RecreateItemMetaDraw {
public:
    // The drawing is filled before it is handed over, because the local pointer is empty after the
    // move. The count goes up with each call, which lets a test tell a new drawing from a cached
    // one.
    void m_RecreateForItem(CQVRData*, Tarvex::ItemContext* context, const std::shared_ptr<CRoomItem>& item) override
    {
        auto drawing = std::make_unique<CMetaDraw>(context, item, std::make_unique<ItemDrawTransform>());
        item->m_CreateMetaDraw(context, *drawing, this);
        item->m_SetMetaDraw(std::move(drawing));
        ++m_count;
    }
    void m_NewMetaDraw(Tarvex::ItemContext*, const std::shared_ptr<CRoomItem>&, Tarvex::ItemContext*) override { }
    int m_count = 0;
};

// The spiral is owned by a shared pointer from the start, which drawing it requires. Its subType 0
// makes it lead up.
std::shared_ptr<CRoomItemStairsSpiral> MakeSpiral(itemtest::RoomFixture& f, int32_t size = 1000)
{
    auto spiral = std::make_shared<CRoomItemStairsSpiral>(f.room, f.plan.get(), 0);
    spiral->m_size = size;
    f.room->m_items.push_back(spiral);
    return spiral;
}

// Drawing changes the spiral itself, its size and its top line, so some tests call this for that
// effect and drop the result.
std::unique_ptr<CMetaDraw> Draw(CRoomItemStairsSpiral& spiral)
{
    auto drawing = std::make_unique<CMetaDraw>(nullptr, spiral.m_GetShared(), std::make_unique<ItemDrawTransform>());
    spiral.m_CreateMetaDraw(nullptr, *drawing, nullptr);
    return drawing;
}

// Kinds of the records of a list, one letter each.
std::string Records(const CMetaDraw& drawing)
{
    std::string kinds;
    for (const auto& record : drawing.m_GetItems()) {
        switch (record->m_GetKind()) {
        case MetaKindPen: kinds += 'P'; break;
        case MetaKindFill: kinds += 'F'; break;
        case MetaKindArc: kinds += 'A'; break;
        case MetaKindLine: kinds += 'L'; break;
        case MetaKindStartPolygon: kinds += '<'; break;
        case MetaKindEndPolygon: kinds += '>'; break;
        // An unexpected kind still gives one character, so positions in the text keep matching the
        // indices of m_GetAt.
        default: kinds += '?'; break;
        }
    }
    return kinds;
}

} // namespace

TEST(StairsSpiral, DrawingRaisesTheRadiusTo500)
{
    itemtest::RoomFixture f;
    auto spiral = MakeSpiral(f, 300);
    // What is saved depends on whether the spiral was drawn first.
    EXPECT_EQ(spiral->m_WriteJson()["size"], 300);
    auto list = Draw(*spiral);
    EXPECT_EQ(spiral->m_WriteJson()["size"], 500);
    const CMetaDraw& drawing = *list;
    EXPECT_EQ(spiral->m_size, 500);
    // Pen and fill, three arcs, ten treads, fill off, the walking line's
    // three arcs and line, the arrowhead, and pen and fill again.
    EXPECT_EQ(Records(drawing), "PFAAALLLLLLLLLLFAAALF<LLL>PF");
    const auto& first = static_cast<const CMetaItemArc&>(*drawing.m_GetAt(2));
    EXPECT_EQ(first.m_first, CMPoint(0, -500));
    EXPECT_EQ(first.m_second, CMPoint(500, 0));
    // The arrowhead is filled black.
    const auto& fill = static_cast<const CMetaItemFill&>(*drawing.m_GetAt(20));
    EXPECT_EQ(fill.m_fill, 1);
    EXPECT_EQ(fill.m_colour, 0);
    // A spiral outside a shared pointer cannot be drawn.
    CRoomItemStairsSpiral loose(f.room, nullptr, 0);
    CMetaDraw looseList(nullptr, nullptr, std::make_unique<ItemDrawTransform>());
    EXPECT_THROW(loose.m_CreateMetaDraw(nullptr, looseList, nullptr), std::bad_weak_ptr);
    // A larger spiral keeps its size.
    auto large = MakeSpiral(f, 1200);
    Draw(*large);
    EXPECT_EQ(large->m_size, 1200);
}

TEST(StairsSpiral, TopLineForEachQuarter)
{
    struct Case {
        double spiralTop;
        CMPoint offset;
        CMPoint vector;
    };
    // The line starts on the rim and its vector leads to the centre, so the vector is the offset
    // negated. An angle of 0.005 is near enough to 0 to count as it, 6.2831853 is a full turn and
    // gives the same, and -1.5707963 gives the same as 4.712389. The angle 0.7 is near no quarter
    // and gets the result of 4.712389 as well.
    const Case cases[] = {
        {0, {-500, 0}, {500, 0}},
        {1.5707963, {0, -500}, {0, 500}},
        {3.1415926, {500, 0}, {-500, 0}},
        {0.7, {0, 500}, {0, -500}},
        {4.712389, {0, 500}, {0, -500}},
        {6.2831853, {-500, 0}, {500, 0}},
        {-1.5707963, {0, 500}, {0, -500}},
        {0.005, {-500, 0}, {500, 0}},
    };
    itemtest::RoomFixture f;
    for (const Case& c : cases) {
        auto spiral = MakeSpiral(f, 500);
        spiral->m_absAnchor = CMPoint(1000, 2000);
        // Before any drawing: the anchor and no vector.
        EXPECT_EQ(spiral->m_GetTopLine(), CMLine(1000, 2000, 0, 0));
        spiral->m_spiralTop = c.spiralTop;
        Draw(*spiral);
        EXPECT_EQ(spiral->m_GetTopLine(), CMLine(CMPoint(1000, 2000) + c.offset, c.vector)) << c.spiralTop;
    }
}

TEST(StairsSpiral, DrawTransformOfEachFloor)
{
    itemtest::RoomFixture f;
    auto spiral = MakeSpiral(f);
    spiral->m_rotate = 0.5;
    spiral->m_spiralBottom = 0.25;
    spiral->m_spiralTop = 1.0;
    // The flag selects the second angle: false takes m_spiralBottom for the spiral's own floor,
    // true takes m_spiralTop for the floor reached. The call without a flag answers for the own
    // floor.
    ItemDrawTransform own = spiral->m_GetDrawTransform(nullptr, false);
    ItemDrawTransform reached = spiral->m_GetDrawTransform(nullptr, true);
    EXPECT_DOUBLE_EQ(own.m_angle1, 0.5);
    EXPECT_DOUBLE_EQ(own.m_angle2, 0.25);
    EXPECT_DOUBLE_EQ(reached.m_angle2, 1.0);
    EXPECT_DOUBLE_EQ(spiral->m_GetDrawTransform(nullptr).m_angle2, 0.25);
    // Angles under 0.01 add nothing.
    spiral->m_spiralBottom = 0.009;
    spiral->m_rotate = 1e-8;
    own = spiral->m_GetDrawTransform(nullptr, false);
    EXPECT_DOUBLE_EQ(own.m_angle1, 0.0);
    EXPECT_DOUBLE_EQ(own.m_angle2, 0.0);
}

TEST(StairsSpiral, ReachedFloorDrawingUsesSpiralTop)
{
    itemtest::RoomFixture f;
    auto spiral = MakeSpiral(f, 500);
    // Half a turn takes the start of the first arc from (0, -500) to (0, 500) in the drawing for
    // the floor reached. The spiral's own drawing does not use this angle and stays unturned.
    spiral->m_spiralTop = std::numbers::pi;
    SelfDrawing recreator;
    EXPECT_TRUE(spiral->m_MoveAndRedraw(recreator, nullptr));
    ASSERT_NE(spiral->m_GetMetaDraw(), nullptr);
    ASSERT_NE(spiral->m_GetReachedFloorDrawing(), nullptr);
    const auto& ownArc = static_cast<const CMetaItemArc&>(*spiral->m_GetMetaDraw()->m_GetAt(2));
    const auto& reachedArc = static_cast<const CMetaItemArc&>(*spiral->m_GetReachedFloorDrawing()->m_GetAt(2));
    EXPECT_EQ(ownArc.m_first, CMPoint(0, -500));
    EXPECT_EQ(reachedArc.m_first, CMPoint(0, 500));
    // Drawn once; again only after the cached drawings were dropped.
    EXPECT_FALSE(spiral->m_MoveAndRedraw(recreator, nullptr));
    // The count is 1 although two drawings now exist, because the one for the floor reached is not
    // made through m_RecreateForItem.
    EXPECT_EQ(recreator.m_count, 1);
    spiral->m_ClearCachedDrawing();
    EXPECT_EQ(spiral->m_GetReachedFloorDrawing(), nullptr);
    EXPECT_EQ(spiral->m_GetMetaDraw(), nullptr);
    EXPECT_TRUE(spiral->m_MoveAndRedraw(recreator, nullptr));
    EXPECT_EQ(recreator.m_count, 2);
}

TEST(StairsSpiralJson, RoundTripAndMissingKeys)
{
    itemtest::RoomFixture f;
    auto spiral = MakeSpiral(f, 700);
    spiral->m_spiralBottom = 0.125;
    spiral->m_spiralTop = -2.5;
    spiral->m_stairwell = {10, 20, 30};
    // Both angles have exact binary forms, so the trees can be compared without a tolerance. The
    // sides 10, 20, 30 are left, right and back.
    const json written = spiral->m_WriteJson();
    EXPECT_EQ(written["itemType"], 37);
    EXPECT_EQ(written["roomItemStairsSpiral"],
              json::parse(R"({"spiralBottom": 0.125, "spiralTop": -2.5,
                              "stairwell": {"back": 30, "left": 10, "right": 20}})"));
    // The size of 0 differs from the 700 that was written, so the equality below also proves that
    // the size was read.
    auto read = MakeSpiral(f, 0);
    read->m_ReadJson(nullptr, written);
    EXPECT_EQ(read->m_WriteJson(), written);
    EXPECT_EQ(read->m_stairwell.right, 20);

    // Without the stairwell the stairwell stays 0, 0, 0; integers are
    // numbers too; a text is not.
    json other = written;
    other["roomItemStairsSpiral"] = {{"spiralBottom", 1}, {"spiralTop", 2u}};
    auto partial = MakeSpiral(f, 0);
    partial->m_ReadJson(nullptr, other);
    EXPECT_EQ(partial->m_stairwell.back, 0);
    EXPECT_DOUBLE_EQ(partial->m_spiralBottom, 1.0);
    EXPECT_DOUBLE_EQ(partial->m_spiralTop, 2.0);
    other["roomItemStairsSpiral"]["spiralTop"] = "up";
    EXPECT_THROW(partial->m_ReadJson(nullptr, other), json::type_error);
}

TEST(StairsCurved, JsonRoundTripAndAnswers)
{
    itemtest::RoomFixture f;
    auto curved = std::make_shared<CRoomItemStairsCurved>(f.room, f.plan.get(), 1);
    f.room->m_items.push_back(curved);
    // The item type is 31 here but 38 in the JSON, as the two use different numberings. A new
    // curved item has an empty top line and no stairwell polygon, even though it belongs to a room
    // and a plan.
    EXPECT_EQ(curved->m_GetItemType(), 31);
    EXPECT_EQ(curved->m_GetTopLine(), CMLine());
    EXPECT_EQ(curved->m_ReturnZero(), 0);
    EXPECT_TRUE(curved->m_GetStairwellPolygon(f.plan.get()).empty());
    const json fresh = curved->m_WriteJson();
    EXPECT_EQ(fresh["itemType"], 38);
    EXPECT_EQ(fresh["roomItemStairsCurved"]["breakAtStep"], -1);
    EXPECT_EQ(fresh["roomItemStairsCurved"]["breakOtherAtStep"], -1);

    curved->m_breakAtStep = 4;
    curved->m_breakOtherAtStep = 9;
    curved->m_curvedline.m_control1 = CurveControl(0.5, 1.25);
    curved->m_curvedline.m_controlLinkedCurve = true;
    const json written = curved->m_WriteJson();
    auto read = std::make_shared<CRoomItemStairsCurved>(f.room, f.plan.get(), 1);
    read->m_ReadJson(nullptr, written);
    EXPECT_EQ(read->m_WriteJson(), written);
    // Equal JSON alone would also result if writing and reading both left out the control, so the
    // member is checked directly.
    EXPECT_EQ(read->m_curvedline.m_control1, CurveControl(0.5, 1.25));
}

// ---- rooms reached ---------------------------------------------------------------

namespace {

// Two floors with one room each, the upper room shifted by 5000 in x.
struct TwoFloors : tarvex_test::FakePlan {
    // Members are initialised in the order they are declared, so the floors must stand before the
    // rooms built on them. lowerRoom and upperRoom cover the same area, while upperOther starts at
    // x 5000 and leaves a gap from 4000 to 5000 upstairs.
    std::shared_ptr<CFloor> lower = plan->m_AddFloor(0);
    std::shared_ptr<CFloor> upper = plan->m_AddFloor(1);
    std::shared_ptr<CRoom> lowerRoom = addRectangle(*lower, 0, 0, 4000, 3000);
    std::shared_ptr<CRoom> upperRoom = addRectangle(*upper, 0, 0, 4000, 3000);
    std::shared_ptr<CRoom> upperOther = addRectangle(*upper, 5000, 0, 4000, 3000);

    std::shared_ptr<CRoomItemStairsSpiral> Spiral(const std::shared_ptr<CRoom>& room, int32_t subType,
                                                  const CMPoint& anchor)
    {
        auto spiral = std::make_shared<CRoomItemStairsSpiral>(room, plan.get(), subType);
        spiral->m_size = 500;
        spiral->m_absAnchor = anchor;
        room->m_items.push_back(spiral);
        // The drawing itself is thrown away. It is made because the top line, and with it the room
        // reached, depends on the spiral having been drawn.
        CMetaDraw drawing(nullptr, spiral, std::make_unique<ItemDrawTransform>());
        spiral->m_CreateMetaDraw(nullptr, drawing, nullptr);
        return spiral;
    }
};

} // namespace

TEST(StairsReach, RoomsReachedFromTheTopAndBottomFloors)
{
    TwoFloors p;
    // Top line from (500, 2000) to (1500, 2000): its middle (1000, 2000).
    auto up = p.Spiral(p.lowerRoom, 0, {1000, 2000});
    EXPECT_EQ(up->m_GetRoomReached(p.plan.get()), p.upperRoom);
    EXPECT_EQ(up->m_GetRoomReached(nullptr), p.upperRoom);
    EXPECT_EQ(up->m_GetRoomAtTop(), p.lowerRoom);
    auto upRight = p.Spiral(p.lowerRoom, 0, {6000, 2000});
    EXPECT_EQ(upRight->m_GetRoomReached(p.plan.get()), p.upperOther);
    // m_GetRoomAtTop searches the floor the stairs stand on, m_GetRoomReached the floor they lead
    // to. At x 6000 the lower floor has no room, since its room ends at 4000, but the upper floor
    // has upperOther.
    EXPECT_EQ(upRight->m_GetRoomAtTop(), nullptr);
    // At x 4500 the top line falls into the gap between the two upper rooms.
    auto upNowhere = p.Spiral(p.lowerRoom, 0, {4500, 2000});
    EXPECT_EQ(upNowhere->m_GetRoomReached(p.plan.get()), nullptr);
    // Beyond the last floor and below the first.
    EXPECT_EQ(p.Spiral(p.upperRoom, 0, {1000, 2000})->m_GetRoomReached(p.plan.get()), nullptr);
    EXPECT_EQ(p.Spiral(p.lowerRoom, 1, {1000, 2000})->m_GetRoomReached(p.plan.get()), nullptr);
    EXPECT_EQ(p.Spiral(p.upperRoom, 1, {1000, 2000})->m_GetRoomReached(p.plan.get()), p.lowerRoom);
}

TEST(StairsReach, WallOfTheRoomReachedLimitsTheStairwell)
{
    TwoFloors p;
    // An L whose last flight (1600, towards +y) arrives at y 2900 in a room
    // upstairs whose far wall lies 2100 back at y 800.
    auto upper = p.addRectangle(*p.upper, -3000, 800, 8000, 2500);
    // The fixture's two upper rooms are removed so that the new one, added last, is the only room
    // upstairs and its wall at y 800 decides the result.
    p.upper->m_rooms.erase(p.upper->m_rooms.begin(), p.upper->m_rooms.begin() + 2);
    auto stairs = std::make_shared<Tarvex::RoomItemStairsNormal>(p.lowerRoom, p.plan.get(), 0);
    p.lowerRoom->m_items.push_back(stairs);
    stairs->m_controls = {{3000, 0}, {0, 2460}};
    stairs->m_absAnchor = CMPoint(0, 440);
    stairs->m_RebuildParts();
    EXPECT_EQ(stairs->m_GetTopLine(), CMLine(3000, 2900, -860, 0));
    ASSERT_EQ(stairs->m_GetRoomReached(p.plan.get()), upper);
    Tarvex::StairwellSides sides = stairs->m_GetDefaultStairwell(p.plan.get());
    EXPECT_EQ(sides.right, 0);
    // The top line lies at y 440 + 2460 = 2900, so the wall is 2900 - 800 = 2100 behind it. That
    // is less than the 2460 this shape gets without a wall, so the distance to the wall is used.
    EXPECT_EQ(sides.back, 2100);
    // A wall nearer than 2000 still leaves 2000.
    stairs->m_absAnchor = CMPoint(0, 0);
    // The anchor goes into the segments when they are built, so moving it calls for another
    // rebuild. The top line is now at y 2460 and the wall 1660 behind it.
    stairs->m_RebuildParts();
    EXPECT_EQ(stairs->m_GetDefaultStairwell(p.plan.get()).back, 2000);
}
