/*
 * Checks the room description items and the size labels: their type numbers, the keys they save,
 * the "max" text and how they are read from an archive. The JSON tests write an item, read the
 * result into a second one and compare the two texts. The archive tests hand over a record of
 * values already read, together with an archive holding just the bytes the item itself still has
 * to take. The base item takes its id and owner from that call, while a size label keeps its own.
 */
#include "ItemTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/CXArchive.h"
#include "core/CXMemFile.h"
#include "model/Measures.h"
#include "model/items/CRoomItemHyper.h"
#include "model/items/CRoomItemSize.h"

using namespace itemtest;
using nlohmann::json;

namespace {

// The default json object iterates in sorted key order, so the lists compared with this result
// have to be sorted too.
std::vector<std::string> Keys(const json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

const std::vector<std::string> kHyperKeys
    = {"caption", "contentsMarked", "description", "hasTypedDescription", "id", "subType", "tags"};

// Item type and type code are separate number series. The codes are not unique: the room item and
// the size label both give 21, so the type, 20 against 22, is what tells them apart.
TEST(HyperItems, KindsAndTypeCodes)
{
    RoomFixture f;
    CRoomItemHyperRoom hyper(f.room, f.plan.get(), 3);
    CRoomItemHyperRoomShape shape(f.room, f.plan.get(), 18);
    CRoomItemSize size(f.room, f.plan.get(), 18);
    EXPECT_EQ(hyper.m_GetItemType(), 20);
    EXPECT_EQ(hyper.m_GetItemTypeCode(), 21);
    EXPECT_EQ(shape.m_GetItemType(), 21);
    EXPECT_EQ(shape.m_GetItemTypeCode(), 23);
    EXPECT_EQ(size.m_GetItemType(), 22);
    EXPECT_EQ(size.m_GetItemTypeCode(), 21);
    EXPECT_EQ(hyper.m_hyperKind, 3);
    EXPECT_EQ(shape.m_hyperKind, 18);
    EXPECT_FALSE(size.m_IsWallItem());
    EXPECT_FALSE(size.m_GetInstanceFlag());
    EXPECT_TRUE(size.m_autoMax);
    EXPECT_FALSE(size.m_isMaxSize);
}

TEST(HyperItems, JsonHasOnlyTheHyperKeys)
{
    RoomFixture f;
    auto hyper = std::make_shared<CRoomItemHyperRoom>(f.room, f.plan.get(), 4);
    // The wall is set so that its absence from the written keys means something: a hyper item does
    // not save where it stands.
    hyper->m_SetWall(f.Wall(0));
    hyper->m_caption = "c";
    hyper->m_description = "Fitted carpet";
    hyper->m_hasTypedDescription = 1;
    hyper->m_tags = "t";
    hyper->m_contentsMarked = "m";
    json written = hyper->m_WriteJson();
    EXPECT_EQ(Keys(written), kHyperKeys);

    auto copy = std::make_shared<CRoomItemHyperRoom>(f.room, f.plan.get(), 4);
    copy->m_ReadJson(f.plan.get(), written);
    // The text includes the id, so the copy must end up with the id of the item that was written.
    EXPECT_EQ(copy->m_WriteJson().dump(), written.dump());
}

TEST(HyperItems, SizeLabelKeepsAutoMaxOff)
{
    RoomFixture f;
    auto size = std::make_shared<CRoomItemSize>(f.room, f.plan.get(), 18);
    size->m_autoMax = false;
    json written = size->m_WriteJson();
    std::vector<std::string> keys = kHyperKeys;
    // Position 5 lies between "id" and "subType", which keeps the expected keys in sorted order.
    keys.insert(keys.begin() + 5, "roomItemSize");
    EXPECT_EQ(Keys(written), keys);
    EXPECT_EQ(written["roomItemSize"], json({{"autoMax", false}}));

    auto copy = std::make_shared<CRoomItemSize>(f.room, f.plan.get(), 18);
    copy->m_ReadJson(f.plan.get(), written);
    EXPECT_FALSE(copy->m_autoMax);
    EXPECT_EQ(copy->m_WriteJson().dump(), written.dump());

    // The flag has to be a JSON boolean; a 1 is refused, not converted.
    EXPECT_THROW(copy->m_ReadJson(f.plan.get(), json{{"roomItemSize", {{"autoMax", 1}}}}), json::type_error);
}

TEST(HyperItems, MaxTextNeedsBothFlags)
{
    // No room and no plan are needed, because the text depends on the two flags alone.
    CRoomItemSize size(nullptr, nullptr, 18);
    const struct {
        bool autoMax;
        bool isMax;
        const char* text;
    } cases[] = {{true, false, ""}, {false, true, ""}, {false, false, ""}, {true, true, "max"}};
    for (const auto& c : cases) {
        size.m_autoMax = c.autoMax;
        size.m_isMaxSize = c.isMax;
        EXPECT_EQ(size.m_GetMaxText(), c.text);
    }
}

TEST(HyperItems, MeasuresReadTheSizeLabels)
{
    RoomFixture f;
    auto width = std::make_shared<CRoomItemSize>(f.room, f.plan.get(), 18);
    auto length = std::make_shared<CRoomItemSize>(f.room, f.plan.get(), 18);
    Tarvex::Measures measures({}, width, length);
    // New labels have m_autoMax on but m_isMaxSize off, so the width text starts empty and turns
    // to "max" once the second flag is set.
    EXPECT_EQ(measures.m_GetWidthText(), "");
    width->m_isMaxSize = true;
    EXPECT_EQ(measures.m_GetWidthText(), "max");
    length->m_caption = "4.2m";
    length->m_isMaxSize = true;
    EXPECT_EQ(measures.m_GetLengthText(), "4.2m") << "a typed size wins";
}

TEST(HyperArchive, BaseTakesIdOwnerAndTexts)
{
    RoomFixture f;
    CRoomItemHyperRoom hyper(nullptr, f.plan.get(), 2);
    // The file is empty and the read still succeeds: the base takes everything from the record and
    // no byte from the archive.
    CXMemFile file("");
    CXArchive archive(&file);
    // The "(user)" prefix marks a typed description. Reading strips it and sets the flag, leaving
    // "Nice view".
    HyperArchiveRecord record{31, "m", "(user)Nice view", "cap", "tg"};
    EXPECT_TRUE(hyper.m_ReadFromArchive(archive, f.room, record, 8000000));
    EXPECT_EQ(hyper.m_id, 31);
    EXPECT_EQ(hyper.m_GetRoom(), f.room);
    EXPECT_EQ(hyper.m_hasTypedDescription, 1);
    EXPECT_EQ(hyper.m_description, "Nice view");
    EXPECT_EQ(hyper.m_caption, "cap");
    EXPECT_EQ(hyper.m_tags, "tg");
    EXPECT_EQ(hyper.m_contentsMarked, "m");
}

// One archive read of a size label: the version, the saved description, whether that version
// stores the autoMax byte, and the description and typed flag expected afterwards.
struct SizeArchiveCase {
    int32_t version;
    const char* description;
    bool readsByte;
    const char* expectedDescription;
    int32_t typed;
};

class SizeArchive : public testing::TestWithParam<SizeArchiveCase> { };

TEST_P(SizeArchive, KeepsItsIdAndOwner)
{
    const SizeArchiveCase& c = GetParam();
    RoomFixture f;
    // A second room is passed as the owner, and the record below carries another id, so that
    // taking over either would be noticed.
    RoomFixture other;
    CRoomItemSize size(f.room, f.plan.get(), 18);
    int32_t id = size.m_id;
    ArchiveBytes bytes;
    if (c.readsByte)
        bytes.Byte(0);
    CXMemFile file(bytes.Bytes());
    CXArchive archive(&file);
    HyperArchiveRecord record{99, "m", c.description, "cap", "tg"};
    EXPECT_TRUE(size.m_ReadFromArchive(archive, other.room, record, c.version));
    // Proves that exactly the bytes supplied were taken: one from version 7010400 on, none before.
    EXPECT_TRUE(archive.m_IsAtEnd());
    EXPECT_EQ(size.m_autoMax, !c.readsByte);
    EXPECT_EQ(size.m_id, id);
    EXPECT_EQ(size.m_GetRoom(), f.room);
    EXPECT_EQ(size.m_description, c.expectedDescription);
    EXPECT_EQ(size.m_hasTypedDescription, c.typed);
    EXPECT_EQ(size.m_caption, "cap");
}

// The first two cases sit on either side of the version that adds the byte. "(user)" alone gives
// an empty description that still counts as typed, and the incomplete "(use" stays ordinary text.
INSTANTIATE_TEST_SUITE_P(Versions, SizeArchive,
                         testing::Values(SizeArchiveCase{7010399, "plain", false, "plain", 0},
                                         SizeArchiveCase{7010400, "plain", true, "plain", 0},
                                         SizeArchiveCase{7010400, "(user)", true, "", 1},
                                         SizeArchiveCase{100, "(user)4.5m", false, "4.5m", 1},
                                         SizeArchiveCase{100, "(use", false, "(use", 0}));

// The version promises a byte that the empty archive cannot give, so the read must throw and not
// fall back to the default.
TEST(HyperArchive, SizeByteMissingFails)
{
    CRoomItemSize size(nullptr, nullptr, 18);
    CXMemFile file("");
    CXArchive archive(&file);
    EXPECT_THROW(size.m_ReadFromArchive(archive, nullptr, {}, 7010400), std::runtime_error);
}

} // namespace
