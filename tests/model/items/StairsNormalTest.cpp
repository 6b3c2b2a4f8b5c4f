// Normal stairs as an item: JSON, caption, stairwell, the short-first-flight
// fix, mirror, top line and draw transform.

#include <numbers>
#include <stdexcept>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "StairsTestSupport.h"
#include "core/ItemDrawTransform.h"
#include "model/items/DrawDataForItem.h"

using namespace stairstest;
using nlohmann::json;
using Tarvex::RoomItemStairsNormal;

namespace {

// ReadBack reads the JSON over empty stairs of default width, so what the JSON leaves out shows up
// as the value of new stairs. An exception from the reading passes through, which Error relies on.
std::shared_ptr<RoomItemStairsNormal> ReadBack(itemtest::RoomFixture& f, const json& written)
{
    // The plan reader makes the item with the saved subType.
    auto read = MakeStairs(f, {}, -1, written.value("subType", 0));
    read->m_ReadJson(nullptr, written);
    return read;
}

// Error turns a reading into text: the exception's message, or "(read)" when nothing was thrown.
// That text contains none of the expected messages, so a wrong value that is accepted fails the
// search in the test.
std::string Error(itemtest::RoomFixture& f, const json& object)
{
    try {
        ReadBack(f, object);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(read)";
}

} // namespace

TEST(StairsNormalJson, NewStairsWriteTheirDefaultsAndReadBack)
{
    itemtest::RoomFixture f;
    auto stairs = MakeStairs(f, {});
    const json written = stairs->m_WriteJson();
    EXPECT_EQ(written["itemType"], 3);
    EXPECT_EQ(written["caption"], "");
    const json& own = written["roomItemStairsNormal"];
    // The order of keys does not matter in this comparison, but the kinds of values do: a flag
    // written as true would not equal the 1 here.
    EXPECT_EQ(own, json::parse(R"({"width": 860, "breakAt": -1, "breakOtherAt": -1, "angledTurn": 1, "innerRail": 1,
        "isTShaped": 0, "firstStep": 0, "foldback": 0, "controls": [],
        "stairwell": {"back": 0, "left": 0, "right": 0}})"));

    auto read = ReadBack(f, written);
    EXPECT_TRUE(read->m_controls.empty());
    EXPECT_EQ(read->m_WriteJson(), written);
    // Nothing to build from: no segments, and the questions that read them
    // have empty answers.
    read->m_RebuildParts();
    EXPECT_TRUE(read->m_segments.empty());
    EXPECT_EQ(read->m_shape, 0);
    EXPECT_EQ(read->m_GetTopLine(), CMLine());
    EXPECT_TRUE(Near(read->m_GetTopDirection(100), {0, 0}));
    EXPECT_TRUE(read->m_GetStairwellPolygon(f.plan.get()).empty());
    Tarvex::StairwellSides sides = read->m_GetDefaultStairwell(f.plan.get());
    EXPECT_EQ(sides.left + sides.right + sides.back, 0);
}

TEST(StairsNormalJson, RoundTripOfEveryValueRebuildsTheSegments)
{
    itemtest::RoomFixture f;
    // The first flight of 3000 is longer than the width of 1000, so reading leaves the anchor and
    // controls alone. With a shorter one the two JSON trees compared below would differ.
    auto stairs = MakeStairs(f, {{3000, 0}, {0, 2500}, {-2000, 0}}, 1000, 1);
    stairs->m_absAnchor = CMPoint(500, 400);
    stairs->m_rotate = 0.25;
    stairs->m_breakAt = 2100;
    stairs->m_breakOtherAt = 300;
    stairs->m_foldback = 12;
    stairs->m_angledTurn = 0;
    stairs->m_innerRail = 0;
    stairs->m_isTShaped = 1;
    stairs->m_firstStep = 2;
    stairs->m_special = 1;
    stairs->m_stairwell = {100, 50, 2400};
    stairs->m_RebuildParts();
    const json written = stairs->m_WriteJson();
    EXPECT_EQ(written["caption"], "Stairwell:[100,50,2400]");

    auto read = ReadBack(f, written);
    EXPECT_EQ(read->m_WriteJson(), written);
    EXPECT_EQ(read->m_stairwell.back, 2400);
    EXPECT_EQ(read->m_subType, 1);
    // The segments are not read: the first preparation builds them.
    EXPECT_TRUE(read->m_segments.empty());
    read->m_PrepareForMapping(nullptr, CQVRMapping());
    EXPECT_EQ(read->m_segments.size(), stairs->m_segments.size());
    EXPECT_EQ(read->m_shape, 4);
    // The original was built by m_RebuildParts directly and this one by the preparation, so both
    // ways have to arrive at the same bounds.
    EXPECT_EQ(read->m_bounds, stairs->m_bounds);
}

TEST(StairsNormalJson, MissingValuesKeepTheirsAndWrongTypesStop)
{
    itemtest::RoomFixture f;
    json base = MakeStairs(f, {{0, 2600}})->m_WriteJson();

    json noObject = base;
    noObject.erase("roomItemStairsNormal");
    EXPECT_EQ(ReadBack(f, noObject)->m_GetStairWidth(), 860);

    json partial = base;
    // Numbers are cut, not rounded: 1000.7 gives 1000. innerRail takes false as 0 and cy takes
    // true as 1, while firstStep below refuses a boolean. A control with one coordinate gets 0 for
    // the other, so the two objects give (3000, 0) and (0, 1).
    partial["roomItemStairsNormal"] = {{"width", 1000.7}, {"innerRail", false},
                                       {"controls", {{{"cx", 3000}}, {{"cy", true}}}}};
    auto read = ReadBack(f, partial);
    EXPECT_EQ(read->m_width, 1000);
    EXPECT_EQ(read->m_innerRail, 0);
    EXPECT_EQ(read->m_breakAt, -1);
    EXPECT_EQ(read->m_controls, (std::vector<CMPoint>{{3000, 0}, {0, 1}}));
    EXPECT_EQ(read->m_stairwell.back, 0);

    struct Case {
        const char* key;
        json value;
        const char* error;
    };
    // A plain value of the wrong type fails when it is converted, a container of the wrong type
    // when a key is looked up in it: the array holding 5 fails on looking for a coordinate inside
    // a number.
    const Case cases[] = {
        {"width", "wide", "type must be number, but is string"},
        {"firstStep", true, "type must be number, but is boolean"},
        {"controls", 3, "type must be array, but is number"},
        {"controls", json::array({5}), "cannot use operator[] with a string argument with number"},
        {"controls", json::array({{{"cx", "a"}}}), "type must be number, but is string"},
        {"stairwell", json::array(), "cannot use operator[] with a string argument with array"},
        {"stairwell", {{"back", nullptr}}, "type must be number, but is null"},
    };
    for (const Case& c : cases) {
        json broken = base;
        broken["roomItemStairsNormal"][c.key] = c.value;
        EXPECT_NE(Error(f, broken).find(c.error), std::string::npos) << c.key << ": " << Error(f, broken);
    }
    json notAnObject = base;
    notAnObject["roomItemStairsNormal"] = 1;
    EXPECT_NE(Error(f, notAnObject).find("cannot use operator[]"), std::string::npos);
}

TEST(StairsNormalCaption, SetAndRefused)
{
    struct Case {
        const char* text;
        Tarvex::StairwellSides expected;
    };
    // The prefix must match exactly, capital letter included, and three parts must follow. The
    // brackets are optional, and a part that is empty or no number gives 0 instead of a refusal.
    // So [,,] sets three zeros while [1,2] changes nothing.
    const Case cases[] = {
        {"Stairwell:[100,50,2400]", {100, 50, 2400}},
        {"Stairwell:100,50,2400", {100, 50, 2400}},
        {"Stairwell:[-1,+2,3]", {-1, 2, 3}},
        {"Stairwell:[a,2,3]", {0, 2, 3}},
        {"Stairwell:[,,]", {0, 0, 0}},
        // Refused: the stairwell stays as it was.
        {"Stairwell:[1,2]", {7, 8, 9}},
        {"Stairwell:[1,2,3,4]", {7, 8, 9}},
        {"Stairs:[1,2,3]", {7, 8, 9}},
        {"stairwell:[1,2,3]", {7, 8, 9}},
        {"Stairwell", {7, 8, 9}},
        {"", {7, 8, 9}},
    };
    itemtest::RoomFixture f;
    for (const Case& c : cases) {
        auto stairs = MakeStairs(f, {});
        // Starting from 7, 8, 9 tells a refused text from one that was read as zeros.
        stairs->m_stairwell = {7, 8, 9};
        stairs->m_SetCaption(c.text);
        EXPECT_EQ(stairs->m_stairwell.left, c.expected.left) << c.text;
        EXPECT_EQ(stairs->m_stairwell.right, c.expected.right) << c.text;
        EXPECT_EQ(stairs->m_stairwell.back, c.expected.back) << c.text;
    }

    auto stairs = MakeStairs(f, {});
    stairs->m_stairwell = {100, 50, 0};
    EXPECT_EQ(stairs->m_GetCaption(), "");
    stairs->m_stairwell = {-100, 50, 2400};
    EXPECT_EQ(stairs->m_GetCaption(), "Stairwell:[-100,50,2400]");
    // What the caption says reads back into the same stairwell.
    auto other = MakeStairs(f, {});
    other->m_SetCaption(stairs->m_GetCaption());
    // With a back of 2400 neither caption is empty, so equal texts mean that all three sides are
    // equal.
    EXPECT_EQ(other->m_GetCaption(), stairs->m_GetCaption());
}

TEST(StairsNormalStairwell, DefaultsByShape)
{
    struct Case {
        const char* name;
        std::vector<CMPoint> controls;
        int32_t width;
        int32_t isTShaped;
        int32_t angledTurn;
        Tarvex::StairwellSides expected;
    };
    // In an L the flight after the turn is the last vector less the width: 2460 - 860 = 1600. The
    // two rows with 2460 differ in angledTurn alone, so the 400 on the right comes from the flat
    // landing. The vector of 4000 gives a back of 2500 instead of its full length, and where the
    // turn comes last the back is the width, 860.
    const Case cases[] = {
        {"single flight", {{0, 2600}}, -1, 0, 1, {0, 0, 2000}},
        // Turn rule: a flight of 1600 after the turn.
        {"L, winders", {{3000, 0}, {0, 2460}}, -1, 0, 1, {0, 0, 2460}},
        {"L, flat landing", {{3000, 0}, {0, 2460}}, -1, 0, 0, {0, 400, 2460}},
        {"L, short last flight", {{3000, 0}, {0, 1160}}, -1, 0, 1, {0, 1100, 1160}},
        {"L, long last flight", {{3000, 0}, {0, 4000}}, -1, 0, 0, {0, 0, 2500}},
        {"turn last", {{3000, 0}, {0, 500}}, -1, 0, 1, {0, 0, 860}},
        // T rule: from the top line (the end of the second arm) to the far
        // end of the first arm.
        {"T", {{3000, 0}, {0, 2500}}, 1000, 1, 1, {0, 0, 4000}},
        {"T, landing only", {{3000, 0}, {0, 900}}, 1000, 1, 1, {0, 0, 1000}},
        // Returns rule.
        {"T with returns", {{3000, 0}, {0, 3000}, {-2500, 0}}, 1000, 1, 1, {0, 4000, 2500}},
    };
    for (const Case& c : cases) {
        itemtest::RoomFixture f;
        auto stairs = MakeStairs(f, c.controls, c.width);
        stairs->m_isTShaped = c.isTShaped;
        stairs->m_angledTurn = c.angledTurn;
        // The default stairwell is worked out from the built segments, so the rebuild has to come
        // after the flags are set.
        stairs->m_RebuildParts();
        Tarvex::StairwellSides sides = stairs->m_GetDefaultStairwell(f.plan.get());
        EXPECT_EQ(sides.left, c.expected.left) << c.name;
        EXPECT_EQ(sides.right, c.expected.right) << c.name;
        EXPECT_EQ(sides.back, c.expected.back) << c.name;
    }
}

TEST(StairsNormalStairwell, PolygonAlongTheTopLine)
{
    itemtest::RoomFixture f;
    auto stairs = MakeStairs(f, {{0, 2600}});
    stairs->m_RebuildParts();
    // Top line from (0, 2600) to (-860, 2600); travel towards +y.
    EXPECT_EQ(stairs->m_GetTopLine(), CMLine(0, 2600, -860, 0));
    EXPECT_TRUE(Near(stairs->m_GetTopDirection(5), {0, 5}));
    // The points follow the top line first and then go back against the direction of travel: the
    // default back of 2000 puts the far side at 2600 - 2000 = 600.
    auto polygon = stairs->m_GetStairwellPolygon(f.plan.get());
    ASSERT_EQ(polygon.size(), 4u);
    EXPECT_TRUE(Near(polygon[0], {0, 2600}));
    EXPECT_TRUE(Near(polygon[1], {-860, 2600}));
    EXPECT_TRUE(Near(polygon[2], {-860, 600}));
    // A stored stairwell (back at least 1) replaces the default.
    stairs->m_stairwell = {100, 50, 1000};
    // Left lengthens the line at its origin, 0 + 100 = 100, and right at its other end, -860 - 50
    // = -910. The back gives 2600 - 1000 = 1600. New sides take effect without a rebuild.
    polygon = stairs->m_GetStairwellPolygon(f.plan.get());
    EXPECT_TRUE(Near(polygon[0], {100, 2600}));
    EXPECT_TRUE(Near(polygon[1], {-910, 2600}));
    EXPECT_TRUE(Near(polygon[3], {100, 1600}));
}

TEST(StairsNormalTopLine, HugeCoordinatesBecomeTheSubstitute)
{
    itemtest::RoomFixture f;
    auto stairs = MakeStairs(f, {{2600, 0}});
    // The flight would end at 2147483000 + 2600 = 2147485600, beyond the largest signed 32-bit
    // integer, 2147483647. The coordinate is replaced by 100000, while the vector of the top line
    // keeps its 860.
    stairs->m_absAnchor = CMPoint(2147483000, 0);
    stairs->m_RebuildParts();
    CMLine top = stairs->m_GetTopLine();
    EXPECT_EQ(top.m_origin.m_x, 100000);
    EXPECT_EQ(top.m_direction, CMPoint(0, 860));
    EXPECT_EQ(stairs->m_bounds.m_right, 100000);
}

TEST(StairsNormalFix, ShortFirstFlightBeforeATurn)
{
    struct Case {
        const char* name;
        std::vector<CMPoint> controls;
        CMPoint anchor;
        CMPoint firstControl;
        int32_t size;
    };
    // The flight grows at its start: the anchor moves back by what is missing and the first vector
    // gains as much, so the place of the turn stays. With 500 and a width of 860, 360 is missing,
    // and -360 + 860 is still 500. A single flight has no turn and is left alone, even at 100.
    const Case cases[] = {
        {"moved 360 back", {{500, 0}, {0, 2000}}, {-360, 0}, {860, 0}, 860},
        {"lone turn needs 200", {{100, 0}, {0, 500}}, {-100, 0}, {200, 0}, 200},
        {"long enough", {{3000, 0}, {0, 2000}}, {0, 0}, {3000, 0}, 0},
        {"single flight", {{0, 100}}, {0, 0}, {0, 100}, 0},
        {"upwards", {{0, -500}, {2000, 0}}, {0, 360}, {0, -860}, 860},
    };
    for (const Case& c : cases) {
        itemtest::RoomFixture f;
        auto stairs = MakeStairs(f, c.controls);
        stairs->m_FixShortFirstFlight();
        EXPECT_EQ(stairs->m_absAnchor, c.anchor) << c.name;
        EXPECT_EQ(stairs->m_controls.front(), c.firstControl) << c.name;
        // m_size receives the length the flight was brought to, 860 or 200 here, and stays 0 when
        // nothing was changed.
        EXPECT_EQ(stairs->m_size, c.size) << c.name;
    }
    itemtest::RoomFixture f;
    auto none = MakeStairs(f, {});
    none->m_FixShortFirstFlight();
    EXPECT_EQ(none->m_absAnchor, CMPoint());
}

TEST(StairsNormalFix, AppliedWhenReadAndOnlyOnce)
{
    itemtest::RoomFixture f;
    auto stairs = MakeStairs(f, {{500, 0}, {0, 2000}});
    auto read = ReadBack(f, stairs->m_WriteJson());
    EXPECT_EQ(read->m_absAnchor, CMPoint(-360, 0));
    EXPECT_EQ(read->m_controls.front(), CMPoint(860, 0));

    // A slanting first vector comes out of the fix a little short of the
    // width in whole units; reading it again must not move the stairs again.
    auto slanting = MakeStairs(f, {{100, 200}, {-2000, 1000}});
    const json once = ReadBack(f, slanting->m_WriteJson())->m_WriteJson();
    // The first reading has to move the stairs, or the next check would prove nothing.
    EXPECT_NE(once["absAnchor"], slanting->m_WriteJson()["absAnchor"]);
    EXPECT_EQ(ReadBack(f, once)->m_WriteJson(), once);
}

TEST(StairsNormalItem, MirrorNegatesTheControls)
{
    itemtest::RoomFixture f;
    auto stairs = MakeStairs(f, {{3000, 200}, {-100, 2500}});
    stairs->m_absAnchor = CMPoint(700, 300);
    // The argument false mirrors in x and returns 1, true mirrors in y and returns 0. The second
    // call works on the result of the first, so in the end both coordinates are negated.
    EXPECT_EQ(stairs->m_Mirror(false), 1);
    EXPECT_EQ(stairs->m_absAnchor, CMPoint(-700, 300));
    EXPECT_EQ(stairs->m_controls, (std::vector<CMPoint>{{-3000, 200}, {100, 2500}}));
    EXPECT_EQ(stairs->m_Mirror(true), 0);
    EXPECT_EQ(stairs->m_absAnchor, CMPoint(-700, -300));
    EXPECT_EQ(stairs->m_controls, (std::vector<CMPoint>{{-3000, -200}, {100, -2500}}));
}

TEST(StairsNormalItem, DrawTransformTurnsWithTheFirstControl)
{
    itemtest::RoomFixture f;
    auto stairs = MakeStairs(f, {});
    // The rotation is set to show that it does not enter the transform while there are no
    // controls. A spiral, in contrast, passes its rotation on as m_angle1.
    stairs->m_rotate = 1.0;
    EXPECT_DOUBLE_EQ(stairs->m_GetDrawTransform(nullptr).m_angle1, 0.0);
    EXPECT_DOUBLE_EQ(stairs->m_GetDrawTransform(nullptr).m_angle2, 0.0);
    stairs->m_controls = {{0, 1000}};
    EXPECT_DOUBLE_EQ(stairs->m_GetDrawTransform(nullptr).m_angle2, std::numbers::pi / 2);
    stairs->m_controls = {{1000, 0}};
    EXPECT_DOUBLE_EQ(stairs->m_GetDrawTransform(nullptr).m_angle2, 0.0);
}

TEST(StairsNormalItem, KindValuesAndDrawData)
{
    itemtest::RoomFixture f;
    auto stairs = MakeStairs(f, {{0, 2600}});
    // This numbering is not that of the itemType in the JSON, which is 3 for the same stairs.
    EXPECT_EQ(stairs->m_GetItemType(), 32);
    EXPECT_TRUE(stairs->m_IsStairs());
    EXPECT_FALSE(stairs->m_IsWallItem());
    EXPECT_FALSE(stairs->m_GetInstanceFlag());
    EXPECT_EQ(stairs->m_GetMenuKind(), 5);
    EXPECT_EQ(stairs->m_GetDrawLayer(), 56);

    auto data = std::dynamic_pointer_cast<Tarvex::DrawDataForItemStairs>(stairs->m_CreateDrawData());
    ASSERT_NE(data, nullptr);
    // The draw data holds weak pointers, so it does not keep the stairs alive, and the result of
    // lock can be null later on.
    EXPECT_EQ(data->m_item.lock(), stairs);
    EXPECT_EQ(data->m_stairs.lock(), stairs);

    // Stairs that are not owned by a shared pointer can be neither rebuilt
    // nor drawn.
    RoomItemStairsNormal loose(f.room, nullptr, 0);
    loose.m_controls = {{0, 2600}};
    EXPECT_THROW(loose.m_RebuildParts(), std::bad_weak_ptr);
    EXPECT_THROW(loose.m_CreateDrawData(), std::bad_weak_ptr);
    // Reading them is fine.
    loose.m_FixShortFirstFlight();
}

TEST(StairsNormalItem, BoundsAroundEverySegment)
{
    itemtest::RoomFixture f;
    auto stairs = MakeStairs(f, {{3000, 0}, {0, 2500}}, 1000);
    stairs->m_absAnchor = CMPoint(100, -50);
    stairs->m_RebuildParts();
    // The rectangle follows from the anchor and the vectors: 100 + 3000 = 3100 and -50 + 2500 =
    // 2450. The width adds nothing because it lies on the inner side of this turn.
    EXPECT_EQ(stairs->m_bounds, CMRect(100, -50, 3100, 2450));
}
