/*
 * Checks the titles of rooms and floors, from the stored description to the lines, position,
 * bounds and saved records. Room titles belong to a named area and take their text and details
 * from the settings of that area, its room and the plan, so most tests change those fields and
 * then ask the title again. Floor titles stand above the floor's extent; drawing one records its
 * text and also moves its anchor. JSON and archive tests read records back and compare the fields.
 */
#include "ItemTestSupport.h"

#include <gtest/gtest.h>
#include <vector>
#include <nlohmann/json.hpp>

#include "core/CXArchive.h"
#include "core/CXMemFile.h"
#include "core/NumberFormat.h"
#include "drawing/CMetaDraw.h"
#include "drawing/CMetaItem.h"
#include "core/ItemDrawTransform.h"
#include "model/CMeasureLine.h"
#include "model/CNamedArea.h"
#include "model/Measures.h"
#include "model/PlanSettings.h"
#include "model/items/CRoomItemAddTitle.h"
#include "model/items/CRoomItemTitleFloor.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/PlanItemFactoryForItems.h"
#include "strings/Strings_de_de.h"

using namespace itemtest;
using nlohmann::json;
using Lines = std::vector<std::string>;

namespace {

// A room with its main named area and that area's title; further areas on
// request.
struct TitleFixture : RoomFixture {
    // The main area is the room's first one, which is what later tests rely on for size lines.
    std::shared_ptr<CNamedArea> area;
    std::shared_ptr<CRoomItemTitleRoom> title;

    TitleFixture()
    {
        // The area comes first, since the title is constructed with a pointer to it.
        area = AddArea();
        title = TitleOf(area);
    }

    // The room type is set to 1 because the energy plan's prefix depends on it: 0 would put "N/A:"
    // before the name. The room holds the area, so it lives as long as the room does.
    std::shared_ptr<CNamedArea> AddArea()
    {
        auto added = std::make_shared<CNamedArea>(room);
        added->m_roomType = 1;
        room->m_namedAreas.push_back(added);
        return added;
    }

    // The title gets a plain pointer to its owner, while the owner holds the title by shared
    // pointer. The area therefore has to outlive any use of the title. A second call for the same
    // area replaces its title.
    std::shared_ptr<CRoomItemTitleRoom> TitleOf(const std::shared_ptr<CNamedArea>& owner)
    {
        auto made = std::make_shared<CRoomItemTitleRoom>(owner.get(), room, plan.get());
        owner->m_titleItem = made;
        return made;
    }

    // Runs the full line building and keeps the name lines only; the flag selects the energy plan.
    // As a side effect the title's stored lines for that plan change too.
    Lines NameLines(bool epc, const RoomTitleSettings& settings = {})
    {
        std::string name;
        Lines names, details;
        title->m_BuildTitleLines(name, settings, names, details, epc);
        return names;
    }

    // Same call as for the names, keeping the size or energy details.
    Lines DetailLines(bool epc, const RoomTitleSettings& settings = {})
    {
        std::string name;
        Lines names, details;
        title->m_BuildTitleLines(name, settings, names, details, epc);
        return details;
    }
};

// Stands for any heat source, so a room whose heating is set to automatic can be found heated.
class HeaterItem : public TestItem {
public:
    using TestItem::TestItem;
    bool m_IsHeatSource() const override { return true; }
};

TEST(RoomTitle, KindsAndFlags)
{
    TitleFixture f;
    EXPECT_EQ(f.title->m_GetItemType(), 35);
    EXPECT_EQ(f.title->m_GetItemTypeCode(), 19);
    EXPECT_FALSE(f.title->m_IsWallItem());
    EXPECT_FALSE(f.title->m_GetInstanceFlag());
    EXPECT_TRUE(f.title->m_IsShownOnEpcPlan());
    EXPECT_TRUE(f.title->m_IsOpeningOrTitle());
    EXPECT_EQ(f.title->m_GetRoom(), f.room);
    EXPECT_EQ(f.title->m_detailLinesTop, -1);

    // A title with no area, room or plan can still be asked for its room and answers null.
    CRoomItemTitleRoom orphan(nullptr, nullptr, nullptr);
    EXPECT_EQ(orphan.m_GetRoom(), nullptr);

    CRoomItemAddTitle marker(f.room, f.plan.get());
    EXPECT_EQ(marker.m_GetItemType(), 1);
    EXPECT_EQ(marker.m_GetItemTypeCode(), 39);
    EXPECT_FALSE(marker.m_IsWallItem());
    EXPECT_FALSE(marker.m_GetInstanceFlag());
    EXPECT_EQ(marker.m_subType, 0);
}

TEST(RoomTitle, RoomName)
{
    TitleFixture f;
    // Only the first line break is taken out: "A\r\nB\r\nC" keeps its second one. The test for
    // emptiness comes after that step, so a lone line break also gives "(No_Title)".
    const std::pair<const char*, const char*> cases[] = {{"Two\r\nWords", "TwoWords"},
                                                         {"A\r\nB\r\nC", "AB\r\nC"},
                                                         {"", "(No_Title)"},
                                                         {"\r\n", "(No_Title)"},
                                                         {"Lounge", "Lounge"}};
    for (const auto& [description, name] : cases) {
        f.title->m_description = description;
        EXPECT_EQ(f.title->m_GetRoomName(), name) << description;
    }
    // The description is still "Lounge" here, so the cupboard flag wins over a typed name.
    f.room->m_isCupboard = 1;
    EXPECT_EQ(f.title->m_GetRoomName(), "(Cupboard)");
}

TEST(RoomTitle, DefaultTitlesShowUnnamed)
{
    TitleFixture f;
    // An empty description and both placeholder texts count as no name, and the placeholders
    // themselves never appear in the lines.
    for (const char* description : {"", "(New_Room)", "(No_Title)"}) {
        f.title->m_description = description;
        EXPECT_EQ(f.NameLines(false), Lines{"Unnamed"}) << description;
    }
    Tarvex::editor::Strings_de_de german;
    RoomTitleSettings settings;
    // The word comes from the string table in the settings. Without one, as above, the English
    // word is used.
    settings.strings = &german;
    EXPECT_EQ(f.NameLines(false, settings), Lines{"Unbenannt"});
}

TEST(RoomTitle, NameSplitAndJoined)
{
    TitleFixture f;
    f.title->m_description = "Living Room";
    std::string name;
    Lines names, details;
    // One call gives the same text three ways: split into lines, joined in the return value, and
    // joined in the name argument.
    std::string joined = f.title->m_BuildTitleLines(name, {}, names, details, false);
    EXPECT_EQ(names, (Lines{"Living", "Room"}));
    EXPECT_EQ(joined, "Living Room");
    EXPECT_EQ(name, joined);
    // The lines are kept under the plan they were built for. This call built the marketing plan's,
    // so the energy plan's are still empty.
    EXPECT_EQ(f.title->m_GetLines(false).nameLines, names);
    EXPECT_TRUE(f.title->m_GetLines(true).nameLines.empty()) << "each plan has its own cache";
}

TEST(RoomTitle, EpcPrefix)
{
    TitleFixture f;
    f.title->m_description = "Bedroom 2";
    EXPECT_EQ(f.NameLines(true), (Lines{"Bedroom 2"})) << "main building: no prefix";
    // With room type 1 and extension 1 the prefix takes a line of its own before the name.
    f.room->m_extension = 1;
    EXPECT_EQ(f.NameLines(true), (Lines{"EXT1:", "Bedroom 2"}));
    // Room type 0 decides before the extension is looked at: the extension is still 1, yet the
    // prefix is "N/A:".
    f.area->m_roomType = 0;
    EXPECT_EQ(f.NameLines(true), (Lines{"N/A:", "Bedroom 2"}));
    EXPECT_EQ(f.NameLines(false), (Lines{"Bedroom 2"})) << "the marketing plan has no prefix";
}

// One row of room settings and the detail lines they should give. For habitable and heated, 1 is
// yes, 0 is no and -1 leaves the answer to the area type and to any heat source in the room.
struct EpcDetailCase {
    const char* name;
    int32_t roomInRoof;
    int32_t external;
    int32_t habitable;
    int32_t heated;
    int32_t areaType;
    bool heater;
    Lines expected;
};

class RoomTitleEpcDetails : public testing::TestWithParam<EpcDetailCase> { };

TEST_P(RoomTitleEpcDetails, FollowTheRoomsSettings)
{
    // Each row gets a fresh fixture, so no setting carries over.
    const EpcDetailCase& c = GetParam();
    TitleFixture f;
    f.title->m_description = "Room";
    f.room->m_isRoomInRoof = c.roomInRoof;
    f.room->m_isExternal = c.external;
    f.room->m_habitable = c.habitable;
    f.room->m_heated = c.heated;
    f.area->m_areaType = c.areaType;
    // The heater is added whatever the heated setting says, which lets a row show an explicit 0
    // winning over a heater that is present.
    if (c.heater)
        f.room->m_items.push_back(std::make_shared<HeaterItem>(f.room, f.plan.get()));
    // Details are built for the energy plan; the marketing plan shows sizes instead.
    EXPECT_EQ(f.DetailLines(true), c.expected);
}

// Heating is shown only for a habitable room that is not external: the kitchen has heated set to 1
// and a heater but stays blank, because its area type is not habitable. An external room loses
// "habitable" as well and keeps only "room in roof". The row names become test names, so they must
// be unique and hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoomTitleEpcDetails,
    testing::Values(EpcDetailCase{"All", 1, 0, 1, 1, 14, false, {"room in roof", "habitable", "heated"}},
                    EpcDetailCase{"HabitableNotHeated", 0, 0, 1, 0, 14, true, {"habitable"}},
                    EpcDetailCase{"NotHabitableNeverHeated", 0, 0, 0, 1, 1, true, {}},
                    EpcDetailCase{"ExternalNeverHeated", 1, 1, 1, 1, 1, true, {"room in roof"}},
                    EpcDetailCase{"AutoBedroom", 0, 0, -1, -1, 1, false, {"habitable"}},
                    EpcDetailCase{"AutoKitchen", 0, 0, -1, 1, 7, true, {}},
                    EpcDetailCase{"AutoReceptionWithHeater", 0, 0, -1, -1, 6, true, {"habitable", "heated"}},
                    EpcDetailCase{"AutoConservatory", 0, 0, -1, -1, 8, false, {"habitable"}}),
    [](const testing::TestParamInfo<EpcDetailCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(RoomTitle, SizeLinesOnlyForTheMainArea)
{
    TitleFixture f;
    // The measures get no further objects; the two sizes are written straight into their lines.
    f.area->m_mainMeasures = std::make_unique<Tarvex::Measures>(f.area, nullptr, nullptr);
    f.area->m_mainMeasures->m_lines.m_width->m_size = 3200;
    f.area->m_mainMeasures->m_lines.m_length->m_size = 4500;
    RoomTitleSettings settings;
    settings.units.showsMetres = true;
    settings.units.showsFeet = true;
    Lines details = f.DetailLines(false, settings);
    // The expected text comes from the shared formatter with the length first, so this checks
    // which sizes are passed on and not how they are written.
    EXPECT_EQ(details, FormatRoomSizeLines(4500, 3200, settings.units));
    // One line for metres and one for feet, as both are switched on.
    EXPECT_EQ(details.size(), 2u);
    EXPECT_TRUE(f.DetailLines(true).empty() || f.DetailLines(true) != details);

    // A further area has measures of its own but gets no size lines, while its name is still split
    // as usual.
    auto second = f.AddArea();
    second->m_mainMeasures = std::make_unique<Tarvex::Measures>(second, nullptr, nullptr);
    auto secondTitle = f.TitleOf(second);
    secondTitle->m_description = "Dining Area";
    std::string name;
    Lines names, secondDetails;
    secondTitle->m_BuildTitleLines(name, settings, names, secondDetails, false);
    EXPECT_TRUE(secondDetails.empty());
    EXPECT_EQ(names, (Lines{"Dining", "Area"}));
}

TEST(RoomTitle, SettingsFromThePlan)
{
    TitleFixture f;
    // These values go through the plan's fields, so the checks below show that each reaches its
    // own place in the settings. Metres and feet differ on purpose: swapping them would fail.
    f.plan->m_settings.floorPlanShowsMetres = false;
    f.plan->m_settings.floorPlanShowsFeet = true;
    f.plan->m_largestSizeFirst = true;
    f.plan->m_sizeShortForm = true;
    f.plan->m_editInMetresOrFeet = 0;
    Tarvex::editor::Strings_de_de german;
    RoomTitleSettings settings = MakeRoomTitleSettings(*f.plan, &german);
    EXPECT_EQ(settings.strings, &german);
    EXPECT_FALSE(settings.units.showsMetres);
    EXPECT_TRUE(settings.units.showsFeet);
    EXPECT_TRUE(settings.units.largestSizeFirst);
    EXPECT_TRUE(settings.units.shortForm);
    // The numbering changes on the way: the plan's 0 arrives as unit setting 1.
    EXPECT_EQ(settings.units.unitSetting, 1);
}

TEST(RoomTitle, NothingToShowGivesOneBlankLine)
{
    TitleFixture f;
    // Blanks alone are not an empty description, so no placeholder is used. The result is a single
    // line holding one space, which means a caller finds at least one line here.
    f.title->m_description = "   ";
    EXPECT_EQ(f.NameLines(true), Lines{" "});
}

TEST(RoomTitle, TitleShown)
{
    TitleFixture f;
    f.area->m_titleText = "Kitchen";
    f.title->m_description = "Kitchen";
    // The expected value is asked from the area, so this ties the two answers together without
    // fixing which one it is.
    bool shown = f.area->m_HasUserTitle();
    EXPECT_EQ(f.title->m_IsTitleShown(), shown);
    f.area->m_showTitleOnFloorPlan = 0;
    EXPECT_FALSE(f.title->m_IsTitleShown());
    // Showing is switched on again first, so that the cupboard flag alone is what hides the title.
    f.area->m_showTitleOnFloorPlan = 1;
    f.room->m_isCupboard = 1;
    EXPECT_FALSE(f.title->m_IsTitleShown());
}

TEST(RoomTitle, AnchorInTheTitleRectangle)
{
    TitleFixture f;
    // Half the width and a quarter of the height from the top: 4000 / 2 = 2000 and 3000 / 4 = 750.
    f.title->m_PlaceAnchor(*f.room, CMRect(0, 0, 4000, 3000));
    EXPECT_EQ(f.title->m_absAnchor, CMPoint(2000, 750));
    // Here the bottom lies above the top. The expected 3500 is 3000 plus 2000 / 4, so the height
    // counts without its sign.
    f.title->m_PlaceAnchor(*f.room, CMRect(0, 3000, 4000, 1000));
    EXPECT_EQ(f.title->m_absAnchor, CMPoint(2000, 3500));
}

TEST(RoomTitle, MovedTitleIsPulledBackNearTheRoom)
{
    TitleFixture f;
    // For a title the user moved, the rectangle passed in no longer sets the place; the present
    // anchor is kept and merely limited to the room's surroundings.
    f.title->m_movedByUser = 1;
    f.title->m_absAnchor = CMPoint(10000, -2000);
    f.title->m_PlaceAnchor(*f.room, CMRect(0, 0, 4000, 3000));
    // The limit is the room's bounds widened by 500: x comes back from 10000 to 4000 + 500 and y
    // from -2000 to 0 - 500.
    EXPECT_EQ(f.title->m_absAnchor, CMPoint(4500, -500));
    EXPECT_EQ(f.room->m_bounds, CMRect(0, 0, 4000, 3000)) << "bounds computed first";

    // Outside the room but within the 500, so the anchor stays where it is.
    f.title->m_absAnchor = CMPoint(4200, 100);
    f.title->m_PlaceAnchor(*f.room, CMRect(0, 0, 4000, 3000));
    EXPECT_EQ(f.title->m_absAnchor, CMPoint(4200, 100));
    // One unit past the left limit is pulled back to -500, while y = 3500 lies exactly on the
    // limit and stays.
    f.title->m_absAnchor = CMPoint(-501, 3500);
    f.title->m_PlaceAnchor(*f.room, CMRect());
    EXPECT_EQ(f.title->m_absAnchor, CMPoint(-500, 3500));
}

TEST(RoomTitle, BoundsAtLeast1800Wide)
{
    TitleFixture f;
    f.title->m_absAnchor = CMPoint(1000, 1000);
    // Follows the change of anchor before the bounds are placed, since the rectangles below are
    // relative to the title's place.
    f.title->m_RecalculatePosition();
    // The text is 600 wide, so the bounds are widened to 1800 round x = 1000: 100 to 1900. The
    // height is not widened.
    f.title->m_PlaceBounds(CMRect(-300, -50, 300, 50));
    EXPECT_EQ(f.title->m_bounds, CMRect(100, 950, 1900, 1050));
    // At 2100 the text is wide enough. Its own uneven sides are kept, 1000 - 1000 = 0 to 1000 +
    // 1100 = 2100, instead of being centred again.
    f.title->m_PlaceBounds(CMRect(-1000, -50, 1100, 50));
    EXPECT_EQ(f.title->m_bounds, CMRect(0, 950, 2100, 1050));
}

TEST(RoomTitle, DeviceRectFallsBackToTheAnchor)
{
    TitleFixture f;
    // Without bounds the rectangle shrinks to a point at the anchor, so a title that has not been
    // drawn still has a place on the screen.
    f.title->m_absAnchor = CMPoint(100, 200);
    CQVRMapping mapping;
    EXPECT_EQ(f.title->m_GetDeviceRect(mapping), mapping.m_PlanToScreenRect(CMRect(100, 200, 100, 200)));
    f.title->m_bounds = CMRect(0, 0, 50, 60);
    EXPECT_EQ(f.title->m_GetDeviceRect(mapping), mapping.m_PlanToScreenRect(CMRect(0, 0, 50, 60)));
}

TEST(TitleJson, FlatObjectRoundTrip)
{
    TitleFixture f;
    // The fields get values that differ from one another where possible, so that two keys swapped
    // in reading or writing would show.
    f.title->m_description = "Lounge";
    f.title->m_contentsMarked = "m";
    f.title->m_movedByUser = 1;
    f.title->m_hasTypedDescription = 1;
    f.title->m_caption = "c";
    f.title->m_describeInArea = 2;
    f.title->m_absAnchor = CMPoint(5, -6);
    f.title->m_tags = "t";
    f.title->m_customTitleSize = 300;
    json written = f.title->m_WriteJson();
    std::vector<std::string> keys;
    // The library's default object sorts its keys, so the expected list is alphabetical. All ten
    // stand directly in the object, with no nested part for the title.
    for (auto it = written.begin(); it != written.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"absAnchor", "caption", "contentsMarked", "customTitleSize", "describeInArea",
                                        "description", "id", "movedByUser", "tags", "typedDescription"}));

    // Reading into a title of another plan shows that nothing depends on the first one. The
    // compared text includes the id, so that is taken over as well.
    TitleFixture g;
    g.title->m_ReadJson(g.plan.get(), written);
    EXPECT_EQ(g.title->m_WriteJson().dump(), written.dump());
    EXPECT_EQ(g.title->m_customTitleSize, 300);
    EXPECT_EQ(g.title->m_absAnchor, CMPoint(5, -6));

    // A floor title uses the same flat keys, so a room title's object passes through it unchanged.
    CRoomItemTitleFloor floorTitle(g.floor.get(), g.plan.get());
    floorTitle.m_ReadJson(g.plan.get(), written);
    EXPECT_EQ(floorTitle.m_WriteJson().dump(), written.dump());
}

TEST(TitleJson, WrongTypesStopTheReading)
{
    TitleFixture f;
    // A value of the wrong type throws instead of being skipped, so the caller learns that the
    // title was not fully read.
    EXPECT_THROW(f.title->m_ReadJson(f.plan.get(), json{{"description", 5}}), json::type_error);
    EXPECT_THROW(f.title->m_ReadJson(f.plan.get(), json{{"absAnchor", "x"}}), json::type_error);
}

// Builds a record by position alone: id, two texts, two integers, the caption, an integer, then x
// and y. The archive has no field names, so this order must match the reader. Tags and the
// trailing integer are added only for the versions that hold them.
ArchiveBytes TitleRecord(int32_t id, bool tags, bool trailing)
{
    ArchiveBytes bytes;
    bytes.Int(id).String("cm").String("Lounge").Int(1).Int(0).String("cap").Int(2).Int(100).Int(200);
    if (tags)
        bytes.String("tg");
    if (trailing)
        bytes.Int(12345);
    return bytes;
}

TEST(TitleArchive, RecordsByVersion)
{
    // The versions stand on both sides of each change: the trailing integer appears from 3009 and
    // the tags from 4102, before that integer.
    const struct {
        int32_t version;
        bool tags;
        bool trailing;
    } cases[] = {{3008, false, false}, {3009, false, true}, {4101, false, true}, {4102, true, true}};
    for (const auto& c : cases) {
        TitleFixture f;
        CXMemFile file(TitleRecord(77, c.tags, c.trailing).Bytes());
        CXArchive archive(&file);
        EXPECT_TRUE(f.title->m_ReadFromArchive(archive, f.plan.get(), f.room, c.version));
        // Reaching the end exactly shows that the reader took neither too little nor too much for
        // the version; a wrong count would shift whatever follows in a file.
        EXPECT_TRUE(archive.m_IsAtEnd()) << c.version;
        EXPECT_EQ(f.title->m_id, 77);
        EXPECT_EQ(f.title->m_description, "Lounge");
        EXPECT_EQ(f.title->m_movedByUser, 1);
        EXPECT_EQ(f.title->m_caption, "cap");
        EXPECT_EQ(f.title->m_describeInArea, 2);
        EXPECT_EQ(f.title->m_absAnchor, CMPoint(100, 200));
        // A record without tags leaves them empty.
        EXPECT_EQ(f.title->m_tags, c.tags ? "tg" : "");
    }
}

TEST(TitleArchive, FloorTitleReadsNoTrailingValue)
{
    RoomFixture f;
    CRoomItemTitleFloor title(f.floor.get(), f.plan.get());
    // A current version with tags but no trailing integer: a floor title that tried to read one
    // would run past the end.
    CXMemFile file(TitleRecord(5, true, false).Bytes());
    CXArchive archive(&file);
    EXPECT_TRUE(title.m_ReadFromArchive(archive, f.plan.get(), f.room, 5000));
    EXPECT_TRUE(archive.m_IsAtEnd());
    // The title was constructed without a room; reading takes over the one passed in.
    EXPECT_EQ(title.m_GetRoom(), f.room);
}

TEST(TitleArchive, IdZeroTakesTheNextIdOfThePlan)
{
    TitleFixture f;
    // The counter is set to a known value before the second title is made, as the expected ids
    // depend on everything that happens after this point.
    f.plan->m_itemCounter = 40;
    auto second = f.TitleOf(f.AddArea());
    CXMemFile firstFile(TitleRecord(0, true, true).Bytes());
    CXArchive firstArchive(&firstFile);
    f.title->m_ReadFromArchive(firstArchive, f.plan.get(), f.room, 5000);
    CXMemFile secondFile(TitleRecord(0, true, true).Bytes());
    CXArchive secondArchive(&secondFile);
    second->m_ReadFromArchive(secondArchive, f.plan.get(), f.room, 5000);
    // An id of 0 in the record means none was stored. The two reads take consecutive ids, 41 and
    // 42, and leave the counter at 43, one past the last id given.
    EXPECT_EQ(f.title->m_id, 41);
    EXPECT_EQ(second->m_id, 42);
    EXPECT_EQ(f.plan->m_itemCounter, 43);

    // Another plan numbers its own titles.
    TitleFixture g;
    CXMemFile thirdFile(TitleRecord(0, true, true).Bytes());
    CXArchive thirdArchive(&thirdFile);
    g.title->m_ReadFromArchive(thirdArchive, g.plan.get(), g.room, 5000);
    // The same relation holds in a plan with its own counter, whatever value that had reached.
    EXPECT_EQ(g.title->m_id, g.plan->m_itemCounter - 1);
    EXPECT_LT(g.title->m_id, 100000);
}

TEST(TitleArchive, RecordCutShort)
{
    TitleFixture f;
    ArchiveBytes bytes;
    // The record stops after its fourth field, so the next integer read meets the end of the data.
    bytes.Int(3).String("cm").String("Lounge").Int(1);
    CXMemFile file(bytes.Bytes());
    CXArchive archive(&file);
    // Written out instead of using the throw macro because the message is compared as well. The
    // failure line is reached only if the read does not throw.
    try {
        f.title->m_ReadFromArchive(archive, f.plan.get(), f.room, 5000);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "CXArchive::operator>>(int32_t& l) - EOF");
    }
}

TEST(SetRoomTitleFromTypeTest, SetsAreaTypeAndHabitability)
{
    TitleFixture f;
    // The text before the slash chooses the area type and the text after it the habitability, here
    // 1 and yes.
    SetRoomTitleFromType(*f.title, "Bedroom/habitable", nullptr);
    EXPECT_EQ(f.area->m_areaType, 1);
    EXPECT_EQ(f.room->m_habitable, 1);
    // The type part is still used when the habitability word is unknown; the 1 left by the
    // previous call remains.
    SetRoomTitleFromType(*f.title, "Kitchen/whatever", nullptr);
    EXPECT_EQ(f.area->m_areaType, 7);
    EXPECT_EQ(f.room->m_habitable, 1) << "an unknown habitability leaves it";
    // With no slash the habitability goes back to -1, automatic, which is different from an
    // unknown word after one.
    SetRoomTitleFromType(*f.title, "Garage", nullptr);
    EXPECT_EQ(f.area->m_areaType, 4);
    EXPECT_EQ(f.room->m_habitable, -1);
    // The habitability word is matched without regard to upper or lower case.
    SetRoomTitleFromType(*f.title, "Study/NONHABITABLE", nullptr);
    EXPECT_EQ(f.area->m_areaType, 14);
    EXPECT_EQ(f.room->m_habitable, 0);
}

TEST(SetRoomTitleFromTypeTest, HouseSideKeepsItsAreaType)
{
    TitleFixture f;
    // Being listed among the floor's sides is what makes the room a side, and the check below
    // makes sure of that before the test relies on it.
    f.floor->m_sides.push_back(f.room);
    ASSERT_TRUE(f.room->m_IsSide());
    // A starting value that must survive the call: on a side the type in the text is ignored,
    // while its habitability is still applied.
    f.area->m_areaType = 14;
    SetRoomTitleFromType(*f.title, "Hall/habitable", nullptr);
    EXPECT_EQ(f.area->m_areaType, 14);
    EXPECT_EQ(f.room->m_habitable, 1);
}

// ---- floor title ------------------------------------------------------------------

struct FloorTitleFixture : RoomFixture {
    std::shared_ptr<CRoomItemTitleFloor> title;
    // Uses the plan of the base fixture, which is complete before the members here are
    // initialised.
    TestContext context{plan.get()};
    FloorTitleFixture()
    {
        title = std::make_shared<CRoomItemTitleFloor>(floor.get(), plan.get());
        // A known extent lets tests work out the anchor by hand: the middle of 0 to 8000 is 4000,
        // and the top is 1000.
        floor->m_drawExtent = CMRect(0, 1000, 8000, 5000);
    }
};

// Throws instead of asserting, because the fatal test macros cannot be used in a function that
// returns a value. The reference belongs to the drawing and must not outlive it.
const CMetaItemText& TextAt(const CMetaDraw& drawing, std::size_t index)
{
    auto* text = dynamic_cast<const CMetaItemText*>(drawing.m_GetAt(index));
    if (!text)
        throw std::logic_error("not a text record");
    return *text;
}

TEST(FloorTitle, KindsAndName)
{
    RoomFixture f;
    CRoomItemTitleFloor title(f.floor.get(), f.plan.get());
    EXPECT_EQ(title.m_GetItemType(), 36);
    EXPECT_EQ(title.m_GetItemTypeCode(), 20);
    EXPECT_EQ(title.m_GetRoom(), nullptr);
    // An empty description gives the placeholder, and so does one of white space alone, as the
    // leading blanks, tabs and line breaks are removed first.
    EXPECT_EQ(title.m_GetFloorName(), "(Unknown Floor)");
    title.m_description = " \r\n\tFirst Floor";
    EXPECT_EQ(title.m_GetFloorName(), "First Floor");
    title.m_description = " \r\n";
    EXPECT_EQ(title.m_GetFloorName(), "(Unknown Floor)");
}

// A floor given its default title shows the floor's name and saves it as the
// title's description.
TEST(FloorTitle, DefaultTitleIsShownAndSaved)
{
    struct NamingHost : Tarvex::PlanHost {
        std::vector<std::string> m_GetFloorNames() override
        {
            std::vector<std::string> names;
            // Thirteen names from "Level -3" to "Level 9", so level 0 is found at index 3.
            for (int i = 0; i < 13; ++i)
                names.push_back("Level " + std::to_string(i - 3));
            return names;
        }
    } host;
    Tarvex::PlanItemFactoryForItems factory(nullptr, nullptr);
    auto plan = std::make_shared<CQVRData>();
    // The host and the factory must be in place before the floor is added: the factory supplies
    // the floor's title and the host the names.
    plan->m_services.host = &host;
    plan->m_services.itemFactory = &factory;
    auto floor = plan->m_AddFloor(0);
    auto title = std::dynamic_pointer_cast<CRoomItemTitleFloor>(floor->m_titleItem);
    ASSERT_NE(title, nullptr);
    // Level -7 lies below the first name and is limited to it, which is why "Level -3" is
    // expected.
    const std::pair<int, const char*> cases[] = {{0, "Level 0"}, {-1, "Level -1"}, {2, "Level 2"}, {-7, "Level -3"}};
    for (const auto& [level, name] : cases) {
        floor->m_SetDefaultTitle(level);
        EXPECT_EQ(title->m_GetFloorName(), name) << level;
        CMetaDraw drawing(nullptr, title, std::make_unique<ItemDrawTransform>());
        // Without a context there are no prepared lines, so the drawing falls back to the name
        // that was just saved.
        title->m_CreateMetaDraw(nullptr, drawing, nullptr);
        ASSERT_EQ(drawing.m_GetCount(), 1u);
        EXPECT_EQ(TextAt(drawing, 0).m_text, name) << level;
        // The written floor holds the name too, so it is stored in the description and not merely
        // worked out for display.
        EXPECT_EQ(floor->m_WriteJson().at("titleItem").at("description"), name) << level;
    }
}

TEST(FloorTitle, DrawsItsLinesStackedUnderTheAnchor)
{
    FloorTitleFixture f;
    // Four lines of falling height, so that each offset depends on the heights before it.
    f.context.m_floorLines
        = {{"Ground Floor", 235}, {"Approx. 50.0 sq. metres", 178}, {"Plus garage", 106}, {"Plus annexe", 80}};
    CMetaDraw drawing(nullptr, f.title, std::make_unique<ItemDrawTransform>());
    f.title->m_CreateMetaDraw(&f.context, drawing, nullptr);
    ASSERT_EQ(drawing.m_GetCount(), 4u);
    // Each y is the start of a line plus half its height, and a line takes nine eighths of its
    // height. The first is centred on 0, so the second starts at 264 - 117 = 147 and lies at 147 +
    // 89. The third starts at 147 + 200 = 347, and the fourth at 347 + 119 = 466, giving 506. Only
    // the first line is bold and has style 8.
    const struct {
        const char* text;
        int32_t y;
        int32_t height;
        int32_t bold;
        int32_t style;
    } expected[] = {{"Ground Floor", 0, 235, 1, 8},
                    {"Approx. 50.0 sq. metres", 147 + 89, 178, 0, 16},
                    {"Plus garage", 347 + 53, 106, 0, 16},
                    {"Plus annexe", 347 + 119 + 40, 80, 0, 16}};
    for (std::size_t i = 0; i < 4; ++i) {
        const CMetaItemText& text = TextAt(drawing, i);
        EXPECT_EQ(text.m_text, expected[i].text);
        EXPECT_EQ(text.m_position, CMPoint(0, expected[i].y)) << i;
        EXPECT_EQ(text.m_height, expected[i].height);
        EXPECT_EQ(text.m_bold, expected[i].bold);
        EXPECT_EQ(text.m_italic, 0);
        EXPECT_EQ(text.m_colour, 0);
        EXPECT_EQ(text.m_placement, 6);
        EXPECT_EQ(text.m_styleValue, expected[i].style);
    }
}

TEST(FloorTitle, WithoutLinesDrawsTheFloorName)
{
    FloorTitleFixture f;
    CMetaDraw drawing(nullptr, f.title, std::make_unique<ItemDrawTransform>());
    // A null context is allowed and gives a single line with the floor's name.
    f.title->m_CreateMetaDraw(nullptr, drawing, nullptr);
    ASSERT_EQ(drawing.m_GetCount(), 1u);
    EXPECT_EQ(TextAt(drawing, 0).m_text, "(Unknown Floor)");
}

TEST(FloorTitle, AnchoredAboveTheFloorForTheNextDrawing)
{
    FloorTitleFixture f;
    f.context.m_floorLines = {{"Ground Floor", 235}};
    // A start value far from the result, to show that drawing replaces the anchor of a title the
    // user has not moved.
    f.title->m_absAnchor = CMPoint(1, 2);
    CMetaDraw drawing(nullptr, f.title, std::make_unique<ItemDrawTransform>());
    f.title->m_CreateMetaDraw(&f.context, drawing, nullptr);
    PlanSettings settings = f.plan->m_settings;
    PlanFontSizes sizes = CalculatePlanFontSizes(settings);
    // The room left for the lines above the extent, from the plan's font sizes. Multiplying before
    // dividing matters with integers, since 9 / 8 would be cut to 1.
    int32_t above = 9 * sizes.s1 / 8 + 9 * sizes.s2 / 8 + sizes.s2 / 8;
    // x is the middle of the extent and y lies above its top of 1000, as smaller values are
    // higher.
    EXPECT_EQ(f.title->m_absAnchor, CMPoint(4000, 1000 - above - 215));

    // A second square-area group lifts the title by one more group line.
    auto annexe = std::make_shared<CRoom>(f.floor, &f.floor->m_rooms, nullptr, 1);
    // A group of its own gives the floor a second area total; the check below confirms this before
    // the anchor is compared.
    annexe->m_squareAreaGroup = 3;
    f.floor->m_rooms.push_back(annexe);
    ASSERT_EQ(f.floor->m_GetAreaGroupTotals(*f.plan).size(), 2u);
    CMetaDraw grouped(nullptr, f.title, std::make_unique<ItemDrawTransform>());
    f.title->m_CreateMetaDraw(&f.context, grouped, nullptr);
    // The rise is nine eighths of the group font size, the same line spacing as for the other
    // lines.
    EXPECT_EQ(f.title->m_absAnchor, CMPoint(4000, 1000 - above - 9 * sizes.s3 / 8 - 215));

    f.title->m_movedByUser = 1;
    f.title->m_absAnchor = CMPoint(1, 2);
    CMetaDraw again(nullptr, f.title, std::make_unique<ItemDrawTransform>());
    f.title->m_CreateMetaDraw(&f.context, again, nullptr);
    EXPECT_EQ(f.title->m_absAnchor, CMPoint(1, 2)) << "a title the user moved stays";
}

} // namespace

namespace {

TEST(FloorTitle, UnknownExtentIsComputedBeforeAnchoring)
{
    FloorTitleFixture f;
    // An empty extent stands for one not yet known, so drawing has to work it out before it can
    // place the anchor.
    f.floor->m_drawExtent = CMRect();
    // The room's bounds are calculated first, because the floor's extent is built from them.
    f.room->m_CalcBounds();
    CMetaDraw drawing(nullptr, f.title, std::make_unique<ItemDrawTransform>());
    f.title->m_CreateMetaDraw(&f.context, drawing, nullptr);
    EXPECT_FALSE(f.floor->m_drawExtent.m_IsEmpty());
    EXPECT_EQ(f.title->m_absAnchor.m_x, (f.floor->m_drawExtent.m_left + f.floor->m_drawExtent.m_right) / 2);
    // Above means a smaller y, so the anchor must lie strictly under the top value.
    EXPECT_LT(f.title->m_absAnchor.m_y, f.floor->m_drawExtent.m_top);
}

// The extent the title stands above is the rooms' alone: the title's own
// bounds, placed above the rooms at the last drawing, must not lift it. Each
// time the extent was worked out again (entering or leaving the energy view
// does so) the title climbed by its own height until it left the screen.
TEST(FloorTitle, ItsOwnBoundsDoNotLiftItWhenTheExtentIsWorkedOutAgain)
{
    FloorTitleFixture f;
    // The title has to be the floor's own here, otherwise its bounds could not reach the extent
    // and the test would prove nothing.
    f.floor->m_titleItem = f.title;
    f.context.m_floorLines = {{"Ground Floor", 235}};
    f.room->m_CalcBounds();
    std::vector<CMPoint> anchors;
    for (int drawing = 0; drawing < 3; ++drawing) {
        // Clearing the extent forces it to be worked out again on every pass, now with the title's
        // bounds from the pass before.
        f.floor->m_drawExtent = CMRect();
        CMetaDraw recorded(nullptr, f.title, std::make_unique<ItemDrawTransform>());
        f.title->m_CreateMetaDraw(&f.context, recorded, nullptr);
        anchors.push_back(f.title->m_absAnchor);
        // The drawing places the title's bounds where it now stands.
        f.title->m_bounds = CMRect(f.title->m_absAnchor.m_x - 1500, f.title->m_absAnchor.m_y - 300,
                                   f.title->m_absAnchor.m_x + 1500, f.title->m_absAnchor.m_y + 400);
    }
    // From the second pass on the title has bounds above the rooms, so any influence on the extent
    // would show as a smaller y.
    EXPECT_EQ(anchors[1], anchors[0]);
    EXPECT_EQ(anchors[2], anchors[0]);
    // The extent begins at the room's top less the external wall thickness, with nothing added for
    // the title.
    EXPECT_EQ(f.floor->m_drawExtent.m_top, f.room->m_bounds.m_top - f.plan->m_GetThicknesses().external);
}

} // namespace

namespace {

TEST(FloorTitle, HugeTextHeightsDoNotOverflow)
{
    FloorTitleFixture f;
    // Nine eighths of the largest 32-bit value does not fit in 32 bits, and neither does the sum
    // of the three heights. The positions are not compared; the test asks that drawing finishes
    // with all three lines recorded.
    f.context.m_floorLines = {{"Ground", INT32_MAX}, {"Area", INT32_MAX}, {"Group", INT32_MAX}};
    CMetaDraw drawing(nullptr, f.title, std::make_unique<ItemDrawTransform>());
    f.title->m_CreateMetaDraw(&f.context, drawing, nullptr);
    EXPECT_EQ(drawing.m_GetCount(), 3u);
}

} // namespace
