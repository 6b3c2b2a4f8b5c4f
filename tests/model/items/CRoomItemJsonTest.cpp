/*
 * Checks how the values common to all room items are saved and read, as JSON and from the older
 * archive format. The JSON tests put items in small fixture rooms, hand m_ReadJson a whole or
 * partial object and look at the members or at what m_WriteJson gives back. The archive tests lay
 * out bytes by hand, read them into a placement record according to a version number, and in a
 * separate step apply such records to an item. Both ways in resolve a wall id within the item's
 * own room and fall back to its first wall.
 */
#include "ItemTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/CXArchive.h"
#include "core/CXMemFile.h"
#include "model/items/CRoomItemHyper.h"
#include "model/items/CRoomItemTitleFloor.h"

using namespace itemtest;
using nlohmann::json;

namespace {

// The list must stay in byte order, because it is compared with the written keys one by one:
// "describeInArea" comes before "description" since b sorts before p. "wallId" is left out, as it
// is written only for an item that has a wall.
const char* const kCommonKeys[] = {"absAnchor",
                                   "actualHeight",
                                   "caption",
                                   "contentsMarked",
                                   "depth",
                                   "describeInArea",
                                   "description",
                                   "draftProofing",
                                   "fromWall",
                                   "hasTypedDescription",
                                   "id",
                                   "isMirrorImage",
                                   "isOuter",
                                   "isPreRoom",
                                   "itemType",
                                   "measureDepth",
                                   "measureLeft",
                                   "measureSize",
                                   "mixerType",
                                   "onSide",
                                   "openingsForEPCActual",
                                   "rotate",
                                   "scriptName",
                                   "showOnPlanType",
                                   "size",
                                   "special",
                                   "subType",
                                   "tags"};

// The library's default object type is a sorted map, so the keys come out in byte order whatever
// order they were set in.
std::vector<std::string> Keys(const json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// The lengths and distances all differ, so a value read into the wrong field shows up. The quotes
// in the description need escaping in the text, and 0.25 is exact in binary. The id is not set
// here and stays the one the item got when it was made.
void FillValues(TestItem& item)
{
    item.m_absAnchor = CMPoint(-12, 34);
    item.m_actualHeight = 2100;
    item.m_caption = "Cap";
    item.m_contentsMarked = "{Door!Glazing!Double}";
    item.m_depth = 600;
    item.m_describeInArea = 1;
    item.m_description = "desc \"quoted\"";
    item.m_draftProofing = 3;
    item.m_fromWall = 40;
    item.m_hasTypedDescription = 1;
    item.m_isMirrorImage = 1;
    item.m_isOuter = 1;
    item.m_isPreRoom = 1;
    item.m_measureDepth = 550;
    item.m_measureLeft = 120;
    item.m_measureSize = 780;
    item.m_mixerType = 2;
    item.m_onSide = 1500;
    item.m_openingsForEPCActual = 2;
    item.m_rotate = 0.25;
    item.m_scriptName = "sink_butler";
    item.m_size = 800;
    item.m_showOnPlanType = 3;
    item.m_special = 1;
    item.m_tags = "tag[x]";
}

TEST(CRoomItemJson, WritesTheCommonKeysInByteOrder)
{
    RoomFixture f;
    auto item = f.Item();
    item->m_SetWall(nullptr);
    json object = item->m_WriteJson();
    std::vector<std::string> expected(std::begin(kCommonKeys), std::end(kCommonKeys));
    EXPECT_EQ(Keys(object), expected) << "no \"wallId\" without a wall";
    EXPECT_EQ(object["itemType"], 4);
    // The library keeps whole numbers and floats apart and writes 0 for one and 0.0 for the other,
    // so the type matters for the text of the file.
    EXPECT_TRUE(object["rotate"].is_number_float());
    EXPECT_EQ(object["absAnchor"], json({{"x", 0}, {"y", 0}}));
    // Sorted output is the order in the file.
    std::string text = object.dump();
    EXPECT_LT(text.find("\"absAnchor\""), text.find("\"actualHeight\""));
    EXPECT_LT(text.find("\"showOnPlanType\""), text.find("\"size\""));
}

TEST(CRoomItemJson, WallIdOfTheItemsWall)
{
    RoomFixture f;
    auto item = f.Item();
    item->m_SetWall(f.Wall(2));
    // Wall ids count from 1 and f.Wall from 0, so the wall at index 2 has the id 3.
    EXPECT_EQ(item->m_WriteJson()["wallId"], 3);

    // A wall of another room is saved as the own room's first wall.
    RoomFixture other;
    item->m_SetWall(other.Wall(2));
    // Both fixtures number their walls alike, so without this change the foreign wall's id would
    // also belong to a wall of the item's own room. With 77 there is no such match, and the first
    // wall's id 1 has to be written. The id is changed after the wall is attached, so it must be
    // looked up when writing.
    other.Wall(2)->m_id = 77;
    EXPECT_EQ(item->m_WriteJson()["wallId"], 1);
}

// Written, read into a new item and written again without drawing in
// between: drawing may update derived size fields of some kinds, so kinds
// that do compare after drawing in their own tests.
TEST(CRoomItemJson, RoundTripIsIdentical)
{
    RoomFixture f;
    auto item = f.Item();
    FillValues(*item);
    item->m_SetWall(f.Wall(1));
    json written = item->m_WriteJson();

    RoomFixture g;
    auto copy = std::make_shared<TestItem>(g.room, g.plan.get());
    g.room->m_items.push_back(copy);
    // Default sizes are set before reading, so the values from the JSON have to replace them.
    copy->m_SetDefaultSize();
    copy->m_ReadJson(g.plan.get(), written);
    EXPECT_EQ(copy->m_WriteJson(), written);
    // The comparison of trees treats 1 and 1.0 as equal, while their texts differ, so both are
    // checked.
    EXPECT_EQ(copy->m_WriteJson().dump(), written.dump());
    // The wall is found by its id in the new room: the copy must point to the wall of g, not to
    // that of f.
    EXPECT_EQ(copy->m_GetWall(), g.Wall(1));
    EXPECT_EQ(copy->m_id, item->m_id);
}

TEST(CRoomItemJson, IdRaisesTheCounter)
{
    RoomFixture f;
    // The counter holds the next free id. The new item takes 5, then reading id 12 raises the
    // counter to 13 and reading 57 raises it to 58. The second item takes 58, which leaves 59, and
    // reading the lower id 3 must not bring the counter down again.
    f.plan->m_itemCounter = 5;
    auto item = f.Item();
    item->m_ReadJson(f.plan.get(), json{{"id", 12}});
    EXPECT_EQ(item->m_id, 12);
    EXPECT_EQ(f.plan->m_itemCounter, 13);

    item->m_ReadJson(f.plan.get(), json{{"id", 57}});
    EXPECT_EQ(f.plan->m_itemCounter, 58);
    auto lower = f.Item();
    lower->m_ReadJson(f.plan.get(), json{{"id", 3}});
    EXPECT_EQ(f.plan->m_itemCounter, 59) << "a lower id leaves the counter (the new item took 58)";
}

// Reading alone lets two items share an id; the separate pass after loading sorts it out. The
// first item keeps 5, and the second takes the counter's value, 6, which moves the counter on to
// 7.
TEST(CRoomItemJson, RepeatedIdsAreRenumberedAfterLoading)
{
    RoomFixture f;
    auto first = f.Item();
    auto second = f.Item();
    first->m_ReadJson(f.plan.get(), json{{"id", 5}});
    second->m_ReadJson(f.plan.get(), json{{"id", 5}});
    f.plan->m_RenumberDuplicateItems();
    EXPECT_EQ(first->m_id, 5);
    EXPECT_EQ(second->m_id, 6);
    EXPECT_EQ(f.plan->m_itemCounter, 7);
}

TEST(CRoomItemJson, ConversionsOfTheCommonKeys)
{
    RoomFixture f;
    auto item = f.Item();
    // Whole numbers are accepted for a float field, and fractions are cut off, not rounded: 812.9
    // becomes 812 and 1.9 becomes 1. For these integer fields true and false count as 1 and 0,
    // unlike the fields in the refused cases below.
    item->m_ReadJson(f.plan.get(),
                     json{{"rotate", 1},
                          {"size", 812.9},
                          {"isOuter", true},
                          {"depth", false},
                          {"absAnchor", {{"x", 1.9}, {"y", true}}}});
    EXPECT_EQ(item->m_rotate, 1.0);
    EXPECT_EQ(item->m_size, 812);
    EXPECT_EQ(item->m_isOuter, 1);
    EXPECT_EQ(item->m_depth, 0);
    EXPECT_EQ(item->m_absAnchor, CMPoint(1, 1));
}

struct RefusedCase {
    const char* key;
    json value;
    const char* error;
};

class CRoomItemJsonRefused : public testing::TestWithParam<RefusedCase> { };

// Starts from a complete object written by the item itself and replaces a single value, so an
// error can only come from that key. The message is searched for a part of the text because the
// library puts its own prefix with an error number in front. An exception of another type is not
// caught and fails the test.
TEST_P(CRoomItemJsonRefused, StopsWithTheLibrarysTypeError)
{
    RoomFixture f;
    auto item = f.Item();
    json object = item->m_WriteJson();
    object[GetParam().key] = GetParam().value;
    try {
        item->m_ReadJson(f.plan.get(), object);
        FAIL() << "expected " << GetParam().error;
    } catch (const json::exception& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().error), std::string::npos) << e.what();
    }
}

// The key decides what is refused: a boolean is an error for these number fields although "size"
// or "isOuter" would take one, and a null is not read as an empty string. A point that is no
// object fails at the lookup of its coordinates, hence the different message. The number 1e12 is
// above 2147483647, the largest int32_t, and is refused, not cut down to fit.
INSTANTIATE_TEST_SUITE_P(Keys, CRoomItemJsonRefused,
                         testing::Values(RefusedCase{"draftProofing", true, "type must be number, but is boolean"},
                                         RefusedCase{"mixerType", false, "type must be number, but is boolean"},
                                         RefusedCase{"showOnPlanType", true, "type must be number, but is boolean"},
                                         RefusedCase{"rotate", true, "type must be number, but is boolean"},
                                         RefusedCase{"caption", 5, "type must be string, but is number"},
                                         RefusedCase{"tags", nullptr, "type must be string, but is null"},
                                         RefusedCase{"size", "800", "type must be number, but is string"},
                                         RefusedCase{"id", json::array(), "type must be number, but is array"},
                                         RefusedCase{"absAnchor", 3,
                                                     "cannot use operator[] with a string argument with number"},
                                         RefusedCase{"onSide", 1e12, "does not fit a 32-bit integer"}));

// An empty object must leave the item as it was, including its id, its wall and the size of 100 it
// was made with. Older or shorter files can then be read without losing the creator's values.
TEST(CRoomItemJson, MissingKeysKeepTheCreatorsValues)
{
    RoomFixture f;
    auto item = f.Item();
    item->m_caption = "kept";
    item->m_showOnPlanType = 1;
    int32_t id = item->m_id;
    auto wall = item->m_GetWall();
    item->m_ReadJson(f.plan.get(), json::object());
    EXPECT_EQ(item->m_caption, "kept");
    EXPECT_EQ(item->m_showOnPlanType, 1);
    EXPECT_EQ(item->m_id, id);
    EXPECT_EQ(item->m_GetWall(), wall);
    EXPECT_EQ(item->m_size, 100);
}

TEST(CRoomItemJson, UnknownWallIdFallsBackToTheFirstWall)
{
    RoomFixture f;
    auto item = f.Item();
    // The item starts on the third wall, so that falling back to the first wall can be told apart
    // from keeping the wall it had.
    item->m_SetWall(f.Wall(2));
    item->m_ReadJson(f.plan.get(), json{{"wallId", 99}});
    EXPECT_EQ(item->m_GetWall(), f.Wall(0));
    item->m_ReadJson(f.plan.get(), json{{"wallId", 4}});
    EXPECT_EQ(item->m_GetWall(), f.Wall(3));
}

// There is no first wall to fall back to here, so the item must let go of the wall it held in the
// other room. The key count then equals the common list, which means that no "wallId" is written.
TEST(CRoomItemJson, UnknownWallIdInARoomWithoutWallsLeavesTheItemUnattached)
{
    RoomFixture f(false);
    RoomFixture other;
    auto item = f.Item();
    item->m_SetWall(other.Wall(0));
    item->m_ReadJson(f.plan.get(), json{{"wallId", 99}});
    EXPECT_FALSE(item->m_HasWall());
    EXPECT_EQ(Keys(item->m_WriteJson()).size(), std::size(kCommonKeys));
}

TEST(CRoomItemJson, ShowOnPlanTypeOnlyWhenPresent)
{
    RoomFixture f;
    auto item = f.Item();
    // The fraction is cut off here too: rounding would give 3.
    item->m_ReadJson(f.plan.get(), json{{"showOnPlanType", 2.7}});
    EXPECT_EQ(item->m_showOnPlanType, 2);
}

// ---- older archive format ------------------------------------------------------

struct PlacementCase {
    // The flags say which optional fields a record of this version holds. They stand in the order
    // in which the fields follow one another in the bytes.
    int32_t version;
    bool extraUnused;
    bool tags;
    bool scriptName;
    bool special;
    bool fromWall;
    bool rotate;
};

class PlacementRecord : public testing::TestWithParam<PlacementCase> { };

TEST_P(PlacementRecord, ReadsTheFieldsOfItsVersion)
{
    const PlacementCase& c = GetParam();
    ArchiveBytes bytes;
    // The fourth, sixth and eighth numbers are filled with -1 and checked by no expectation below.
    // They still have to be read, or every later field would be taken from the wrong place.
    bytes.Int(2).Int(1500).Int(600).Int(-1).Int(800).Int(-1).Int(3).Int(-1);
    if (c.extraUnused)
        bytes.Int(-1);
    bytes.Int(900).Int(500).Int(11).Int(22);
    if (c.tags)
        bytes.String("tg");
    if (c.scriptName)
        bytes.String("sink_butler");
    if (c.special)
        bytes.Int(7);
    if (c.fromWall)
        bytes.Int(45);
    if (c.rotate)
        bytes.Double(0.5);
    CXMemFile file(bytes.Bytes());
    CXArchive archive(&file);
    OldArchivePlacementRecord record = OldArchivePlacementRecord::m_Read(archive, c.version);
    // The format has no field names or lengths, so this is what proves the version was followed: a
    // field skipped by the reader leaves bytes behind, and one too many runs into the end and
    // throws.
    EXPECT_TRUE(archive.m_IsAtEnd());
    EXPECT_EQ(record.describeInArea, 2);
    EXPECT_EQ(record.onSide, 1500);
    EXPECT_EQ(record.measureDepth, 600);
    EXPECT_EQ(record.measureSize, 800);
    EXPECT_EQ(record.wallId, 3);
    EXPECT_EQ(record.size, 900);
    EXPECT_EQ(record.depth, 500);
    EXPECT_EQ(record.anchorX, 11);
    EXPECT_EQ(record.anchorY, 22);
    // A field that the version does not have must come back empty or zero, not with bytes of its
    // neighbour.
    EXPECT_EQ(record.tags, c.tags ? "tg" : "");
    EXPECT_EQ(record.scriptName, c.scriptName ? "sink_butler" : "");
    EXPECT_EQ(record.special, c.special ? 7 : 0);
    EXPECT_EQ(record.fromWall, c.fromWall ? 45 : 0);
    EXPECT_EQ(record.rotate, c.rotate ? 0.5 : 0.0);
}

// The versions 4949 and 4950 lie on the two sides of the step that added the rotation. The extra
// number is present at 4000 and 4011 and gone at 4904, while the other fields join one after
// another. The last case shows that a version number of seven digits still counts as newer than
// all of these.
INSTANTIATE_TEST_SUITE_P(Versions, PlacementRecord,
                         testing::Values(PlacementCase{4000, true, false, false, false, false, false},
                                         PlacementCase{4011, true, true, false, false, false, false},
                                         PlacementCase{4904, false, true, false, false, false, false},
                                         PlacementCase{4907, false, true, true, false, false, false},
                                         PlacementCase{4925, false, true, true, true, false, false},
                                         PlacementCase{4933, false, true, true, true, true, false},
                                         PlacementCase{4949, false, true, true, true, true, false},
                                         PlacementCase{4950, false, true, true, true, true, true},
                                         PlacementCase{7010400, false, true, true, true, true, true}));

TEST(CRoomItemArchive, RecordCutShortFailsWithTheArchiveError)
{
    ArchiveBytes bytes;
    // Only two of the numbers are there, so the read of the third one hits the end. The error must
    // come out as an exception and not as a half-filled record.
    bytes.Int(2).Int(1500);
    CXMemFile file(bytes.Bytes());
    CXArchive archive(&file);
    try {
        OldArchivePlacementRecord::m_Read(archive, 5000);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "CXArchive::operator>>(int32_t& l) - EOF");
    }
}

TEST(CRoomItemArchive, RecordsFillTheCommonValues)
{
    RoomFixture f;
    auto item = f.Item();
    // The values are matched to the members by position, so a change in the order of the record's
    // members would shift them without an error wherever the types still fit.
    OldArchiveItemRecord itemRecord{42, 1, "Cap", "marks", "desc", 1, 1, 1};
    OldArchivePlacementRecord placement;
    placement.describeInArea = 1;
    placement.onSide = 700;
    placement.wallId = 3;
    placement.size = 910;
    placement.depth = 90;
    placement.anchorX = 5;
    placement.anchorY = 6;
    placement.tags = "t";
    placement.scriptName = "s";
    placement.special = 2;
    placement.fromWall = 10;
    placement.rotate = 0.1;
    item->m_ApplyOldArchiveRecords(itemRecord, placement);
    EXPECT_EQ(item->m_id, 42);
    EXPECT_EQ(item->m_caption, "Cap");
    EXPECT_EQ(item->m_isPreRoom, 1);
    EXPECT_EQ(item->m_GetWall(), f.Wall(2));
    EXPECT_EQ(item->m_onSide, 700);
    EXPECT_EQ(item->m_absAnchor, CMPoint(5, 6));
    EXPECT_EQ(item->m_rotate, 0.1);

    // The item is on the third wall from the first call, so the unknown id 99 has to move it to
    // the first wall, as when reading JSON.
    placement.wallId = 99;
    item->m_ApplyOldArchiveRecords(itemRecord, placement);
    EXPECT_EQ(item->m_GetWall(), f.Wall(0));
}

// The title belongs to a floor and the hyper item to a room, and both must refuse such values just
// as the plain item does. The last value is a null, which the library would turn into an object on
// a writing lookup, so it has to be refused as well.
TEST(CRoomItemJson, AnItemThatIsNotAnObjectIsRefused)
{
    RoomFixture f;
    auto item = f.Item();
    CRoomItemTitleFloor title(f.floor.get(), f.plan.get());
    CRoomItemHyperRoom hyper(f.room, f.plan.get(), 1);
    for (const json& value : {json(5), json::array(), json("text"), json()}) {
        EXPECT_THROW(item->m_ReadJson(f.plan.get(), value), json::type_error) << value.dump();
        EXPECT_THROW(title.m_ReadJson(f.plan.get(), value), json::type_error) << value.dump();
        EXPECT_THROW(hyper.m_ReadJson(f.plan.get(), value), json::type_error) << value.dump();
    }
}

} // namespace
