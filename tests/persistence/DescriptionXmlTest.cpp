/*
 * Checks the description XML piece by piece: whole texts through WriteDescriptionXml, and single
 * blocks through the room, item and room-below writers with a DescriptionContext. The plans are
 * built from fakes, so meshes, heat-loss figures and description texts are exactly what a test
 * puts in. Whole texts take the version as a string such as "2025.05.25.99", while a context takes
 * the same version as the number 2025052599. Many tests write one plan at the last version before
 * a layout change and at the first one with it, and compare the two.
 */
#include "persistence/DescriptionXml.h"

#include "core/CoreLog.h"
#include "model/items/CRoomItemTitleFloor.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/fittings/CRoomItemRadiator.h"
#include "persistence/CTagBuffer.h"
#include "tests/support/FakeDescriptionSeams.h"
#include "tests/support/MeshBuilder.h"
#include "tests/support/PlanFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using tarvex_test::FakeDescriber;
using tarvex_test::FakeDescriptionMeshService;
using tarvex_test::FakeRoomItem;
using tarvex_test::NoteItem;

// An item whose script name and export attributes the test sets.
class ScriptedItem : public FakeRoomItem {
public:
    using FakeRoomItem::FakeRoomItem;
    std::string m_GetScriptName() const override { return script; }
    // A default-constructed JSON value is null, so an item exports no extra attributes until a
    // test fills extra.
    nlohmann::json m_GetExportAttributes(int32_t, const std::map<int32_t, int32_t>&) const override { return extra; }
    std::string m_GetGlazingText(int32_t) const override { return glazing; }
    int32_t m_GetDraftProofing() const override { return draftProofing; }
    std::string script = "item";
    nlohmann::json extra;
    std::string glazing;
    int32_t draftProofing = 0;
};

// A plan with the description's stand-ins.
struct DescriptionPlan : tarvex_test::FakePlan {
    FakeDescriber describer;
    FakeDescriptionMeshService services;
    DescriptionSources sources;

    DescriptionPlan() : FakePlan(&services)
    {
        // The describer supplies the texts, so it has to be connected before anything is written.
        // A test can go on filling its maps afterwards, because the plan holds a pointer to it.
        plan->m_services.describer = &describer;
        sources.programVersion = "9.6.4.0";
    }

    std::string write(const std::string& xmlVersion, bool shortForm)
    {
        CTagBuffer buffer;
        WriteDescriptionXml(buffer, sources, *plan, xmlVersion, shortForm);
        return buffer.m_TakeText();
    }

    std::shared_ptr<CFloor> addFloor()
    {
        // The number of floors so far is the new floor's level: the first call makes level 0, the
        // second level 1.
        return plan->m_AddFloor(plan->m_floors.size());
    }

    // A room with a real title item of that name.
    std::shared_ptr<CRoom> addNamedRoom(CFloor& floor, int32_t left, int32_t top, int32_t width, int32_t height,
                                        const std::string& name, int32_t roomType)
    {
        auto room = addRectangle(floor, left, top, width, height);
        CNamedArea* area = room->m_GetMainArea();
        auto title = std::make_shared<CRoomItemTitleRoom>(area, room, plan.get());
        title->m_description = name;
        area->m_titleItem = title;
        area->m_roomType = roomType;
        return room;
    }

    // Moves the room from the floor's room list to its house sides.
    static void makeSide(CFloor& floor, const std::shared_ptr<CRoom>& room)
    {
        auto& rooms = floor.m_rooms;
        rooms.erase(std::remove(rooms.begin(), rooms.end(), room), rooms.end());
        // The side a room stands for follows from its position in m_sides, so a test that needs
        // the rear has to add four rooms in order, front first.
        floor.m_sides.push_back(room);
    }

    std::shared_ptr<ScriptedItem> addScripted(const std::shared_ptr<CRoom>& room, int32_t onSide)
    {
        auto item = std::make_shared<ScriptedItem>(room, plan.get());
        item->m_id = plan->m_TakeItemId();
        // Uses the room's first wall, which the expected wall ids and the wall index 0 rely on.
        // Tests for items without a wall reset it afterwards.
        item->m_wall = room->m_walls.front();
        item->m_onSide = onSide;
        room->m_items.push_back(item);
        return item;
    }
};

// Joins the lines with \r\n after each one, the last included, which is how the writer ends its
// lines. An expected block therefore only matches when it is followed by a line end.
std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

TEST(DescriptionXml, ShortFormHoldsHeaderAndAddressOnly)
{
    DescriptionPlan plan;
    plan.addFloor();
    plan.addFloor();
    plan.plan->m_address = "1 High Street\r\nLittle Hampton";
    plan.plan->m_town = "Town & Country";
    plan.plan->m_postCode = "AB1 2CD";
    // An empty reference leaves out the EXTERNALREF line altogether instead of writing an empty
    // tag. The second half of the test sets one and finds it as the last line before the closing
    // tag.
    plan.plan->m_theirReference = "";
    EXPECT_EQ(plan.write("2025.05.26.0", true), Lines({"<PROPERTY>", "<QVRVERSION>9.6.4.0</QVRVERSION>",
                                                       "<FLOORCOUNT>2</FLOORCOUNT>",
                                                       "<ADDRESS>1 High Street | Little Hampton</ADDRESS>",
                                                       "<TOWN>Town &amp; Country</TOWN>",
                                                       "<POSTCODE>AB1 2CD</POSTCODE>", "</PROPERTY>"}));
    plan.plan->m_theirReference = "REF-7";
    EXPECT_NE(plan.write("2025.05.26.0", true).find("<EXTERNALREF>REF-7</EXTERNALREF>\r\n</PROPERTY>"),
              std::string::npos);
}

TEST(DescriptionXml, FileId)
{
    struct Case {
        const char* text;
        std::uint32_t id;
    };
    // The id starts at 0 and for each byte is multiplied by 33 and increased by the byte as a
    // signed number, modulo 2 to the power of 32. "ab" gives 97 * 33 + 98 = 3299; the two bytes C2
    // A3 count as -62 and -93, giving -2139 before wrapping.
    const Case cases[] = {
        {"", 0u},
        {"a", 97u},
        {"ab", 97u * 33u + 98u},
        {"\xFF", 4294967295u}, // a byte from 0x80 counts as negative
        {"\xC2\xA3", static_cast<std::uint32_t>(-62) * 33u + static_cast<std::uint32_t>(-93)},
        {"zzzzzzzzzz", 0u}, // filled below: wraps in 32 bits
    };
    for (const Case& c : cases) {
        if (std::string(c.text) == "zzzzzzzzzz") {
            // Repeats the sum in 64 bits and cuts it to 32 after each step, so the expected value
            // does not depend on the wrapping it is meant to check. 122 is the code of "z".
            std::uint64_t wide = 0;
            for (int i = 0; i < 10; ++i)
                wide = (wide * 33 + 122) & 0xFFFFFFFFu;
            EXPECT_EQ(DescriptionFileId(c.text), static_cast<std::uint32_t>(wide));
            continue;
        }
        EXPECT_EQ(DescriptionFileId(c.text), c.id) << c.text;
    }

    DescriptionPlan plan;
    plan.plan->m_title = "";
    plan.plan->m_coreSignature = "";
    EXPECT_EQ(GetTagValue(plan.write("2025.05.26.0", false), "FILEID"), "0");
    plan.plan->m_title = "a";
    plan.plan->m_coreSignature = "b";
    // The title and the signature are hashed as one text, title first: "a" and "b" give the 3299
    // of "ab" above. Swapping them would give another id.
    EXPECT_EQ(GetTagValue(plan.write("2025.05.26.0", false), "FILEID"), "3299");
}

TEST(DescriptionXml, BedroomCountsArePaddedToThree)
{
    DescriptionPlan plan;
    auto floor = plan.addFloor();
    // Adds that many bedrooms to those already there and reads the count from a fresh text. The
    // calls build on each other: 0, then 3, then 3 + 9 = 12. Later rooms lie on top of earlier
    // ones, which the count ignores.
    auto bedrooms = [&](int count) {
        for (int i = 0; i < count; ++i)
            plan.addNamedRoom(*floor, i * 5000, 0, 4000, 4000, "Bedroom", 1);
        return GetTagValue(plan.write("2025.05.26.0", false), "BEDROOMS");
    };
    EXPECT_EQ(bedrooms(0), "  0");
    EXPECT_EQ(bedrooms(3), "  3");
    EXPECT_EQ(bedrooms(9), " 12");
}

TEST(DescriptionXml, FloorTitlesByLevel)
{
    DescriptionPlan plan;
    auto floor = plan.addFloor();
    DescriptionContext context(plan.sources, *plan.plan, 2025052600);
    // Without a title item the level alone decides the name, which is what the table below needs.
    floor->m_titleItem.reset();
    struct Case {
        int level;
        const char* title;
    };
    // Levels beyond the named ones fall back to a general name: -3 and -5 are both "Lower Floor",
    // 9 and 40 both "Top Floor". The level is an argument, so one floor object serves for all the
    // cases.
    const Case cases[] = {{0, "Ground Floor"}, {-1, "Basement"},  {1, "First Floor"},
                          {-3, "Lower Floor"}, {-5, "Lower Floor"}, {9, "Top Floor"}, {40, "Top Floor"}};
    for (const Case& c : cases)
        EXPECT_EQ(FloorTitleText(context, *floor, c.level), c.title) << c.level;
    auto title = std::make_shared<CRoomItemTitleFloor>(floor.get(), plan.plan.get());
    title->m_description = "Annexe";
    // A title item with its own text wins over the level: level 0 would otherwise give "Ground
    // Floor".
    floor->m_titleItem = title;
    EXPECT_EQ(FloorTitleText(context, *floor, 0), "Annexe");
}

TEST(DescriptionXml, KindText)
{
    DescriptionPlan plan;
    auto floor = plan.addFloor();
    auto room = plan.addRectangle(*floor, 0, 0, 4000, 4000);
    auto item = plan.addScripted(room, 100);
    item->script = "script_name";
    DescriptionContext context(plan.sources, *plan.plan, 2025052600);
    struct Case {
        const char* marker; // null: no description registered
        const char* kind;
    };
    // The marker is trimmed, loses a closing *p, is lower-cased and stripped of asterisks and
    // hyphens, and its inner spaces become underscores. " Semi-Glazed Door*p " gives
    // "semiglazed_door", and "*p*p" loses one *p and the other asterisk, leaving "p". Where
    // nothing remains, as with "***" or blanks alone, the script name is used. Braces and the
    // exclamation mark are kept.
    const Case cases[] = {
        {nullptr, "script_name"},
        {"", "script_name"},
        {" \t\r\n", "script_name"},
        {"{Double!Single}", "{double!single}"},
        {" Semi-Glazed Door*p ", "semiglazed_door"},
        {"*p*p", "p"},
        {"***", "script_name"},
        {"A*B-C D", "abc_d"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the null case really finds no marker and no text is left
        // over from the case before.
        plan.describer.markers.clear();
        if (c.marker)
            plan.describer.markers[{item->m_GetItemType(), item->m_GetSubType()}] = c.marker;
        EXPECT_EQ(ItemKindText(context, *item), c.kind) << (c.marker ? c.marker : "(none)");
    }
}

TEST(DescriptionXml, WallTypesByVersion)
{
    DescriptionPlan plan;
    plan.plan->m_extensions[0] = ExtensionInfo{0, 4, 2, 1, 0};
    // The array index decides the role: 0 is the main house, 3 the alternative wall and 5 is
    // written as Ext3. The insulation code 9 has no name, so the newer form writes "unknown" where
    // the older one writes the bare number.
    plan.plan->m_extensions[3] = ExtensionInfo{3, 1, 9, 0, 0};
    plan.plan->m_extensions[5] = ExtensionInfo{5, 6, 4, 0, 0};

    // Before 2025.05.26.0 the codes are written as numbers in WALLTYPES. From that version on
    // EXTENSIONS replaces the block and gives names, such as 4 as "cavity" and 2 as
    // "filled_cavity". Each text is also searched for the other form's block, since the two must
    // not appear together.
    std::string older = plan.write("2025.05.25.99", false);
    EXPECT_EQ(older.find("<EXTENSIONS>"), std::string::npos);
    EXPECT_NE(older.find("<GREENDEAL>0</GREENDEAL>\r\n<WALLTYPES>\r\n<MAIN>\r\n<CONSTRUCTION>4</CONSTRUCTION>\r\n"
                         "<INSULATION>2</INSULATION>\r\n</MAIN>\r\n"),
              std::string::npos);
    EXPECT_NE(older.find("<ALTERNATIVE>\r\n<CONSTRUCTION>1</CONSTRUCTION>\r\n<INSULATION>9</INSULATION>\r\n"
                         "<AREA>0.00</AREA>\r\n</ALTERNATIVE>\r\n</WALLTYPES>\r\n"),
              std::string::npos);

    std::string newer = plan.write("2025.05.26.0", false);
    EXPECT_EQ(newer.find("WALLTYPES"), std::string::npos);
    // The two spaces after EXTENSION belong to the expected text. In the per-floor block the same
    // tag has a single space, which is what the search in ExtensionsByVersion goes by.
    EXPECT_NE(newer.find(Lines({"<EXTENSIONS>",
                                "<EXTENSION  type=\"Main\" construction=\"cavity\" insulation=\"filled_cavity\" />",
                                "<EXTENSION  type=\"Alt\" construction=\"granite\" insulation=\"unknown\" area=\"0.00\" />",
                                "<EXTENSION  type=\"Ext3\" construction=\"system_build\" insulation=\"as_built\" />",
                                "</EXTENSIONS>"})),
              std::string::npos);
    // Without floors: no FLOOR and no outside block, the rest still written.
    EXPECT_EQ(newer.find("<FLOOR"), std::string::npos);
    EXPECT_EQ(newer.find("OUTSIDE"), std::string::npos);
    EXPECT_NE(newer.find("<EPCTOTALS>"), std::string::npos);
}

TEST(DescriptionXml, ExtensionsByVersion)
{
    DescriptionPlan plan;
    auto floor = plan.addFloor();
    plan.plan->m_extensions[0] = ExtensionInfo{0, 0, 0, 1, 0};
    plan.plan->m_extensions[3] = ExtensionInfo{3, 0, 0, 0, 0};
    plan.plan->m_extensions[8] = ExtensionInfo{8, 0, 0, 0, 0};
    // Collects the type of each extension in the FLOOREPC block, in the order written. Limiting
    // the search to that block keeps the property-level extensions out of the list.
    auto types = [&](const char* version) {
        std::string text = GetTagValue(plan.write(version, false), "FLOOREPC");
        std::string found;
        for (std::size_t at = text.find("<EXTENSION type=\""); at != std::string::npos;
             at = text.find("<EXTENSION type=\"", at + 1)) {
            // 17 is the length of the searched text up to and including the opening quote, so
            // start is the first character of the type.
            std::size_t start = at + 17;
            found += text.substr(start, text.find('"', start) - start) + " ";
        }
        return found;
    };
    // The older form lists a fixed set of seven types, whatever the plan holds. The newer one
    // lists the extensions that the plan has, so indexes 0 and 8 give Main and Ext5. Index 3, the
    // alternative wall, is in neither list.
    EXPECT_EQ(types("2025.05.25.99"), "Main Ext1 Ext2 Excl Ext3 Ext4 NSCon ");
    EXPECT_EQ(types("2025.05.26.0"), "Main Ext5 ");
}

TEST(DescriptionXml, AlternativeWallAreasAndPerimeters)
{
    DescriptionPlan plan;
    auto floor = plan.addFloor();
    plan.plan->m_extensions[0] = ExtensionInfo{0, 0, 0, 1, 0};
    plan.plan->m_extensions[1] = ExtensionInfo{1, 0, 0, 1, 0};
    plan.plan->m_extensions[3] = ExtensionInfo{3, 0, 0, 0, 0};
    tarvex_test::FakeFloorHeatLoss main;
    // Areas are given in square millimetres and written in square metres. The 10.00 of wall less
    // 2.00 of windows and 0.50 of doors leaves the net 7.50, while the EXTALT tags show the three
    // parts separately.
    main.alternativeWallArea = 10000000;
    main.openingAreas[0] = {2000000, 500000};
    main.alternativeWallLength = 1200.4;
    main.openingsByType[0] = 900.0;
    main.openingsByType[1] = 5000.0; // party walls do not count
    plan.services.infos[{floor.get(), 0}] = main;
    tarvex_test::FakeFloorHeatLoss negative;
    negative.alternativeWallArea = -5;
    plan.services.infos[{floor.get(), 1}] = negative;

    std::string text = plan.write("2025.05.26.0", false);
    std::string floorEpc = GetTagValue(text, "FLOOREPC");
    EXPECT_EQ(GetTagValue(floorEpc, "ALTWALLAREA"), "7.50");
    EXPECT_EQ(GetTagValue(floorEpc, "EXTALTWALLAREA"), "10.00");
    EXPECT_EQ(GetTagValue(floorEpc, "EXTALTWINDOWAREA"), "2.00");
    EXPECT_EQ(GetTagValue(floorEpc, "EXTALTDOORAREA"), "0.50");
    // The wall length and the openings of type 0 add up to 1200.4 + 900.0 = 2100.4, written as
    // 2100. Counting the party walls as well would give 7100.
    EXPECT_EQ(GetTagValue(floorEpc, "TOTALHEATLOSS"), "2100");
    EXPECT_EQ(GetTagValue(GetTagValue(floorEpc, "PERIMETERS"), "UHCORRALTWALL"), "0");
    // The gross area of the floors is the alternative wall's area.
    EXPECT_NE(text.find("area=\"10.00\""), std::string::npos);
}

TEST(DescriptionXml, OutsideBlock)
{
    DescriptionPlan plan;
    auto floor = plan.addFloor();
    std::vector<std::shared_ptr<CRoom>> sides;
    for (int side = 0; side < 4; ++side) {
        sides.push_back(plan.addNamedRoom(*floor, side * 5000, 20000, 4000, 4000, "Side", 0));
        DescriptionPlan::makeSide(*floor, sides.back());
    }
    plan.addNamedRoom(*floor, 0, 0, 4000, 4000, "Hall", 5);
    // Side rooms without description and no outside rooms: no block.
    EXPECT_EQ(plan.write("2025.05.26.0", false).find("OUTSIDE"), std::string::npos);

    // The line break becomes a full stop and a space, and the double space shrinks to one, so that
    // the block fits on a single line of the XML.
    plan.describer.blocks[sides[0]->m_id] = "Front garden\r\nwith lawn  and path..";
    plan.describer.descriptionTexts[sides[0]->m_id] = "Lawn";
    auto shed = plan.addNamedRoom(*floor, 0, 30000, 2000, 2000, "Shed", 0);
    shed->m_outside = 1;
    // Side 3 is the rear. The shed makes the rear worth writing although that side has no text of
    // its own, which is why its CONTENTS tag is empty. The left side has neither text nor rooms
    // and is left out.
    shed->m_describeWithSide = 3;
    std::string text = plan.write("2025.05.26.0", false);
    EXPECT_EQ(GetTagValue(text, "OUTSIDE"), "Front garden. with lawn and path.. ");
    std::string details = GetTagValue(text, "OUTSIDEDETAILS");
    EXPECT_NE(details.find("<SIDETYPE>Front</SIDETYPE>\r\n<CONTENTS>Lawn</CONTENTS>"), std::string::npos);
    EXPECT_NE(details.find("<SIDETYPE>Rear</SIDETYPE>\r\n<CONTENTS />"), std::string::npos);
    EXPECT_EQ(details.find("Left"), std::string::npos);
    // The outside room is written with its side, never under its floor.
    EXPECT_NE(details.find("<ROOMTITLE>Shed</ROOMTITLE>"), std::string::npos);
    // An outside room has no position within a floor and no energy figures, so ROOMPOS stays empty
    // and ROOMEPC is missing.
    EXPECT_NE(details.find("<ROOMPOS />"), std::string::npos);
    EXPECT_EQ(details.find("ROOMEPC"), std::string::npos);
    EXPECT_EQ(GetTagValue(text, "FLOOR").find("Shed"), std::string::npos);
}

// The description texts of rooms and house sides are stored with their
// markup (bold room titles, plural and list-head marks, undecided plurals);
// the XML holds them without it.
TEST(DescriptionXml, DescriptionTextsWithoutTheirMarkup)
{
    DescriptionPlan plan;
    auto floor = plan.addFloor();
    auto front = plan.addNamedRoom(*floor, 0, 20000, 4000, 4000, "Side", 0);
    DescriptionPlan::makeSide(*floor, front);
    auto lounge = plan.addNamedRoom(*floor, 0, 0, 4000, 4000, "Lounge", 5);
    auto shed = plan.addNamedRoom(*floor, 0, 30000, 2000, 2000, "Shed", 0);
    shed->m_outside = 1;
    shed->m_describeWithSide = 0;
    // The marks *p* and *w* vanish, ~s~ turns into "(s)", and the first letter becomes a capital:
    // "fitted carpet*p*, radiator~s~" is written as "Fitted carpet, radiator(s)".
    plan.describer.contents[lounge->m_id] = "fitted carpet*p*, radiator~s~ and *w*including bay";
    plan.describer.contents[shed->m_id] = "<+b>timber<-b> floor*p*";
    plan.describer.blocks[front->m_id] = "<+b>FRONT<-b> lawn*p*";
    plan.describer.blocks[shed->m_id] = "<+b>SHED<-b> timber~s~";
    plan.describer.descriptionTexts[front->m_id] = "lawn*p* with path~s~";

    const std::string text = plan.write("2025.05.26.0", false);
    EXPECT_EQ(GetTagValue(GetTagValue(text, "FLOOR"), "CONTENTS"), "Fitted carpet, radiator(s) and including bay");
    // The block of the side comes before that of the room described with it, and a full stop and a
    // space join the two.
    EXPECT_EQ(GetTagValue(text, "OUTSIDE"), "FRONT lawn. SHED timber(s)");
    EXPECT_EQ(GetTagValue(GetTagValue(text, "OUTSIDEDETAILS"), "CONTENTS"), "Lawn with path(s)");
    EXPECT_NE(text.find("<CONTENTS>Timber floor</CONTENTS>"), std::string::npos);
    // The last two tokens catch bold marks that were escaped instead of removed: "<+b>" would then
    // stand in the text as "&lt;+b&gt;", which the plain tokens would miss.
    for (const char* token : {"*p*", "*w*", "~s~", "<+b>", "<-b>", "+b&", "-b&"})
        EXPECT_EQ(text.find(token), std::string::npos) << token;
}

TEST(DescriptionXml, RoomHeaderByVersion)
{
    DescriptionPlan plan;
    auto floor = plan.addFloor();
    auto room = plan.addNamedRoom(*floor, 0, 0, 4000, 3000, "(Cupboard)", 1);
    room->m_isCupboard = 1;
    // The version 2024.11.26.0 brings the underlying_room_type attribute. The older text is
    // matched up to the closing bracket, so an attribute added there too early would fail the
    // test.
    auto older = GetTagValue(plan.write("2024.11.25.99", false), "FLOOR");
    auto newer = GetTagValue(plan.write("2024.11.26.0", false), "FLOOR");
    const std::string id = std::to_string(room->m_id);
    EXPECT_NE(older.find("<ROOM id=\"" + id + "\">"), std::string::npos);
    EXPECT_NE(newer.find("<ROOM id=\"" + id + "\" underlying_room_type=\""), std::string::npos);
    // The title in brackets, on a room flagged as a cupboard, comes out as an empty tag and not as
    // "(Cupboard)".
    EXPECT_NE(newer.find("<ROOMTITLE />"), std::string::npos);
    EXPECT_NE(newer.find("<ROOMPOS>0/0</ROOMPOS>"), std::string::npos);
}

// A face of the room over the rectangle, corners in either winding.
std::shared_ptr<Tarvex::mesh::Mesh> FaceMesh(CFloor* floor, const std::shared_ptr<CRoom>& room,
                                             std::vector<CRealPoint> corners, bool clockwise)
{
    // Reversing the corners keeps the rectangle but turns its winding, which changes the sign of
    // an area computed from them.
    if (clockwise)
        std::reverse(corners.begin(), corners.end());
    tarvex_test::TestMeshBuilder builder(floor);
    // The polygon as the geometry would give it for walls of no thickness.
    builder.addFace(corners, room)->m_polygon = corners;
    return std::shared_ptr<Tarvex::mesh::Mesh>(builder.finish());
}

TEST(DescriptionXml, RoomBelowInBothWindings)
{
    for (bool clockwise : {false, true}) {
        DescriptionPlan plan;
        auto ground = plan.addFloor();
        auto first = plan.addFloor();
        auto lower = plan.addRectangle(*ground, 0, 0, 4000, 4000);
        ground->m_mesh = FaceMesh(ground.get(), lower, tarvex_test::RectangleCorners(0, 0, 4000, 4000), clockwise);
        auto upper = plan.addRectangle(*first, 0, 0, 4000, 4000);
        // The upper face takes the opposite winding to the lower one, and the shifted face further
        // down takes the same one. Over both rounds of the loop all four combinations are
        // compared, and the areas must not depend on them.
        auto exact = FaceMesh(first.get(), upper, tarvex_test::RectangleCorners(0, 0, 4000, 4000), !clockwise);
        DescriptionContext context(plan.sources, *plan.plan, 2025052600);

        CTagBuffer over;
        WriteRoomBelow(over, context, *upper, *exact->m_faces.front());
        EXPECT_EQ(over.m_GetText(), Lines({"<COVERSROOMS>",
                                           ("<ROOMBELOW id=\"" + std::to_string(lower->m_id) + "\" sqm=\"16.00\" />")
                                               .c_str(),
                                           "</COVERSROOMS>"}))
            << clockwise;

        // Half over the room below: the other half overhangs.
        auto shifted = FaceMesh(first.get(), upper, tarvex_test::RectangleCorners(2000, 0, 4000, 4000), clockwise);
        CTagBuffer half;
        // Moved by 2000, the face shares 2000 x 4000 with the room below, which is 8.00 square
        // metres. The remaining 8.00 of its 16.00 is written as overhang.
        WriteRoomBelow(half, context, *upper, *shifted->m_faces.front());
        EXPECT_NE(half.m_GetText().find("sqm=\"8.00\" />\r\n<OVERHANG sqm=\"8.00\" />"), std::string::npos)
            << half.m_GetText();

        // Far out in the plan the faces are compared relative to each other.
        auto farLower = FaceMesh(ground.get(), lower, tarvex_test::RectangleCorners(90000000, 0, 4000, 4000), false);
        // The room below is found through the mesh of the lower floor, so that mesh has to be
        // replaced before the far face is written.
        ground->m_mesh = farLower;
        auto farUpper = FaceMesh(first.get(), upper, tarvex_test::RectangleCorners(90000000, 0, 4000, 4000), false);
        CTagBuffer far;
        // Both faces lie at 90000000, yet the overlap is the full 16.00. What counts is the
        // distance between them, which is 0 here; the next test makes that distance itself large.
        WriteRoomBelow(far, context, *upper, *farUpper->m_faces.front());
        EXPECT_NE(far.m_GetText().find("sqm=\"16.00\""), std::string::npos);

        // The lowest floor covers nothing.
        CTagBuffer lowest;
        WriteRoomBelow(lowest, context, *lower, *farLower->m_faces.front());
        EXPECT_EQ(lowest.m_GetText(), "");
    }
}

TEST(DescriptionXml, RoomBelowBeyondTheClipperRange)
{
    DescriptionPlan plan;
    auto ground = plan.addFloor();
    auto first = plan.addFloor();
    auto lower = plan.addRectangle(*ground, 0, 0, 4000, 4000);
    ground->m_mesh = FaceMesh(ground.get(), lower, tarvex_test::RectangleCorners(0, 0, 4000, 4000), false);
    auto upper = plan.addRectangle(*first, 0, 0, 4000, 4000);
    // The lower face stays at 0 and this one lies 5000000 away, so taking coordinates relative to
    // one of them no longer makes the numbers small. The writer then gives up on the overlap, logs
    // one line and leaves the block empty, without an overhang.
    auto distant = FaceMesh(first.get(), upper, tarvex_test::RectangleCorners(5000000, 0, 4000, 4000), false);
    DescriptionContext context(plan.sources, *plan.plan, 2025052600);
    std::vector<std::string> log;
    // The sink holds a reference to the local vector, so the previous one has to be put back
    // before the test ends; a sink left in place would write to a vector that no longer exists.
    auto previous = Tarvex::SetCoreLogSink([&log](std::string_view line) { log.emplace_back(line); });
    CTagBuffer buffer;
    WriteRoomBelow(buffer, context, *upper, *distant->m_faces.front());
    Tarvex::SetCoreLogSink(previous);
    EXPECT_EQ(buffer.m_GetText(), Lines({"<COVERSROOMS>", "</COVERSROOMS>"}));
    EXPECT_EQ(log.size(), 1u);
}

TEST(DescriptionXml, RoomEpcLightsAndPlaceholderWalls)
{
    DescriptionPlan plan;
    auto floor = plan.addFloor();
    auto room = plan.addNamedRoom(*floor, 0, 0, 4000, 3000, "Lounge", 3);
    room->m_lightsStandard = 2;
    room->m_lightsCFL = 1;
    auto second = plan.addNamedRoom(*floor, 5000, 0, 4000, 3000, "Study", 3);
    second->m_extension = 4;
    // A mesh without faces. With no edges to go by, the writer gives each room four placeholder
    // walls of 1000 mm.
    Tarvex::mesh::Mesh empty(floor.get());
    DescriptionContext newest(plan.sources, *plan.plan, 2025052600);
    DescriptionContext older(plan.sources, *plan.plan, 2025052599);
    DescriptionContext oldest(plan.sources, *plan.plan, 2024112599);

    // The placeholder ids come from a counter that outlives a single write and may have been moved
    // on by earlier tests. The expected ids are therefore counted from its present value, which
    // peeking does not change.
    const std::int32_t first = PeekPlaceholderWallId();
    CTagBuffer buffer;
    WriteRoomEpc(buffer, newest, *room, empty, {});
    std::string text = buffer.m_GetText();
    EXPECT_EQ(GetTagValue(text, "BULBS"), "\r\n<INCANDESCENT>2</INCANDESCENT>\r\n<LED>0</LED>\r\n<CFL>1</CFL>\r\n");
    std::string walls;
    for (int i = 0; i < 4; ++i)
        walls += "<WALL id=\"" + std::to_string(first + i) + "\" index=\"" + std::to_string(i) + "\" mm=\"1000\" />\r\n";
    EXPECT_EQ(GetTagValue(text, "WALLS"), "\r\n" + walls);

    CTagBuffer secondBuffer;
    WriteRoomEpc(secondBuffer, newest, *second, empty, {});
    EXPECT_NE(secondBuffer.m_GetText().find("<WALL id=\"" + std::to_string(first + 4) + "\" index=\"0\""),
              std::string::npos);
    // Two rooms with four placeholder walls each have taken 8 ids. The second room went on from
    // first + 4 instead of starting again, so ids do not repeat between rooms.
    EXPECT_EQ(PeekPlaceholderWallId(), first + 8);
    // Extension 4 is written as "Excl".
    EXPECT_EQ(GetTagValue(secondBuffer.m_GetText(), "EXTENSION"), "Excl");
    EXPECT_EQ(GetTagValue(secondBuffer.m_GetText(), "INTWALLAREA"), "0.0");
    // The second room has no lamps set, so no lighting block is written for it in either form.
    EXPECT_EQ(secondBuffer.m_GetText().find("LIGHTING"), std::string::npos);
    EXPECT_EQ(secondBuffer.m_GetText().find("BULBS"), std::string::npos);

    CTagBuffer olderBuffer;
    WriteRoomEpc(olderBuffer, older, *room, empty, {});
    // Before 2025052600 the lamps are grouped as standard and low energy, so the one CFL lamp
    // counts under LOW. The newer form above lists each kind by itself.
    EXPECT_EQ(GetTagValue(olderBuffer.m_GetText(), "LIGHTING"), "\r\n<STD>2</STD>\r\n<LOW>1</LOW>\r\n");

    CTagBuffer oldestBuffer;
    WriteRoomEpc(oldestBuffer, oldest, *room, empty, {});
    EXPECT_EQ(oldestBuffer.m_GetText().find("<WALLS>"), std::string::npos);
    // The two writes at older versions have together taken only four more ids, although there were
    // two of them; the oldest one writes no WALLS block.
    EXPECT_EQ(PeekPlaceholderWallId(), first + 12);
}

TEST(DescriptionXml, WallsOfAFaceWithHeatLoss)
{
    DescriptionPlan plan;
    auto floor = plan.addFloor();
    auto room = plan.addNamedRoom(*floor, 0, 0, 4000, 3000, "Lounge", 3);
    auto wall = room->m_walls.front();
    const double wallLength = wall->m_GetLength();
    // One straight side split in two edges, both on the room's first wall.
    tarvex_test::TestMeshBuilder builder(floor.get());
    // The point at 1000.4 splits the 4000 side into edges of 1000.4 and 2999.6. The wall is given
    // twice because both edges belong to it; the remaining edges get none and so do not appear in
    // WALLS.
    builder.addFace({{0, 0}, {1000.4, 0}, {4000, 0}, {4000, 3000}, {0, 3000}}, room, {wall, wall});
    std::shared_ptr<Tarvex::mesh::Mesh> mesh(builder.finish());
    auto face = mesh->m_faces.front();
    auto edges = face->m_GetEdges();
    ASSERT_GE(edges.size(), 2u);
    // Only the first edge gets a piece: type 1 (party wall), length 1000 and id 7. The second edge
    // shows the other form, a WALL tag closed at once because it has nothing inside.
    plan.services.pieces[edges[0].get()] = {Tarvex::EdgeHeatLossPiece{1, 1000, 7, {}, {}}};
    Tarvex::EdgeHeatLossPieces pieces = plan.services.pieces;

    for (std::int64_t version : {2025031999LL, 2025032000LL}) {
        DescriptionContext context(plan.sources, *plan.plan, version);
        CTagBuffer buffer;
        WriteRoomEpc(buffer, context, *room, *mesh, pieces);
        std::string walls = GetTagValue(buffer.m_GetText(), "WALLS");
        const std::string id = std::to_string(wall->m_GetId());
        // The wall's own length is shared out over its edges by their lengths. The edges count as
        // 1000 and 3000 after rounding, and the divisor 3999.6 is 1000 + 2999.6. For a wall of
        // 4000 the shares would be 1000.1 and 3000.3, written as 1000 and 3000.
        const int first = static_cast<int>(std::lround(wallLength * 1000.0 / 3999.6));
        const int second = static_cast<int>(std::lround(wallLength * 3000.0 / 3999.6));
        // Both edges carry the same wall id and differ by their index. The heatLossId attribute
        // appears from 2025032000 on, so the first round of the loop expects the line without it.
        std::string expected = "\r\n<WALL id=\"" + id + "\" index=\"0\" mm=\"" + std::to_string(first) + "\">\r\n" +
                               "<HEATLOSS type=\"party\" length=\"1000\"" +
                               (version >= 2025032000 ? " heatLossId=\"7\"" : "") + " />\r\n</WALL>\r\n" +
                               "<WALL id=\"" + id + "\" index=\"1\" mm=\"" + std::to_string(second) + "\" />\r\n";
        EXPECT_EQ(walls, expected) << version;
    }
}

TEST(DescriptionXml, ItemAttributes)
{
    DescriptionPlan plan;
    auto floor = plan.addFloor();
    auto room = plan.addNamedRoom(*floor, 0, 0, 4000, 3000, "Lounge", 3);
    tarvex_test::TestMeshBuilder builder(floor.get());
    builder.addFace(tarvex_test::RectangleCorners(0, 0, 4000, 3000), room);
    floor->m_mesh = std::shared_ptr<Tarvex::mesh::Mesh>(builder.finish());
    auto item = plan.addScripted(room, 500);
    item->m_size = 900;
    item->m_depth = 100;
    // Quotes and the opening bracket must be escaped, while the "&amp;" that is already there
    // stays as it is and does not become "&amp;amp;".
    item->script = "a\"b<c&amp;";
    item->glazing = "Double";
    item->draftProofing = 3;
    // The JSON object keeps its keys sorted, so the attributes come out as count, flag, ratio and
    // zText whatever order is written here. Numbers with a fraction get two decimals, 2.5 becoming
    // "2.50", and the list is left out because an attribute has no form for it.
    item->extra = {{"zText", "x\"y"}, {"count", 2}, {"ratio", 2.5}, {"flag", true}, {"list", {1, 2}}};
    plan.services.itemPieces[item->m_id] = Tarvex::EdgeHeatLossPiece{1, 4000, 3, {}, {}};
    plan.services.glazingGaps[item->m_id] = "16mm";
    auto doorWithoutWall = plan.addScripted(room, 0);
    doorWithoutWall->m_wall.reset();

    // Writes the room's items at the given version and cuts out the opening line of one of them.
    // An item that is missing from the text makes substr throw, so such a failure does not pass
    // unnoticed.
    auto itemLine = [&](std::int64_t version, const std::shared_ptr<ScriptedItem>& which) {
        DescriptionContext context(plan.sources, *plan.plan, version);
        CTagBuffer buffer;
        WriteRoomItems(buffer, context, *room, {}, {});
        std::string text = buffer.m_GetText();
        std::size_t start = text.find("<ITEM id=\"" + std::to_string(which->m_id) + "\"");
        return text.substr(start, text.find("\r\n", start) - start);
    };
    const std::string id = std::to_string(item->m_id);
    const std::string wallId = std::to_string(room->m_walls.front()->m_GetId());
    EXPECT_EQ(itemLine(2025032000, item),
              "<ITEM id=\"" + id + "\" width=\"900\" height=\"0\" depth=\"100\" type=\"a&quot;b&lt;c&amp;\" wallId=\"" +
                  wallId +
                  "\" wallIndex=\"0\" glazing=\"Double\" glazingDepth=\"16mm\" draftProofing=\"Yes\" heatLossId=\"3\" "
                  "heatLossType=\"Party Wall\" count=\"2\" flag=\"true\" ratio=\"2.50\" zText=\"x&quot;y\" />");
    // One version earlier the glazing depth and the two heat-loss attributes are missing, although
    // the same data is registered. The remaining attributes and their order stay the same.
    EXPECT_EQ(itemLine(2025031999, item),
              "<ITEM id=\"" + id + "\" width=\"900\" height=\"0\" depth=\"100\" type=\"a&quot;b&lt;c&amp;\" wallId=\"" +
                  wallId +
                  "\" wallIndex=\"0\" glazing=\"Double\" draftProofing=\"Yes\" count=\"2\" flag=\"true\" "
                  "ratio=\"2.50\" zText=\"x&quot;y\" />");
    // Compares the position found in the first 200 characters with the one in the whole line, so
    // the empty wall attributes have to stand near its start. The next check makes sure that they
    // were found at all.
    EXPECT_EQ(itemLine(2025052600, doorWithoutWall).substr(0, 200).find("wallId=\"\" wallIndex=\"\""),
              itemLine(2025052600, doorWithoutWall).find("wallId=\"\" wallIndex=\"\""));
    EXPECT_NE(itemLine(2025052600, doorWithoutWall).find("wallId=\"\" wallIndex=\"\""), std::string::npos);
    // Before 2024112600 an item has only its id, width and height, and the tag is left open
    // instead of being closed on the same line.
    EXPECT_EQ(itemLine(2024112599, item), "<ITEM id=\"" + id + "\" width=\"900\" height=\"0\">");

    // No face in the floor's mesh: no ITEMS block.
    floor->m_mesh.reset();
    DescriptionContext context(plan.sources, *plan.plan, 2025052600);
    CTagBuffer none;
    WriteRoomItems(none, context, *room, {}, {});
    EXPECT_EQ(none.m_GetText(), "");
}

// A room with a face in its floor's mesh and in the heat-loss mesh.
struct RoomWithFace : DescriptionPlan {
    // Members are initialised in the order they are declared, after the DescriptionPlan base, so
    // the floor exists when the room is added to it. Swapping these two lines would use an empty
    // floor pointer.
    std::shared_ptr<CFloor> floor = addFloor();
    std::shared_ptr<CRoom> room = addNamedRoom(*floor, 0, 0, 4000, 3000, "Lounge", 56);
    RoomWithFace()
    {
        tarvex_test::TestMeshBuilder builder(floor.get());
        builder.addFace(tarvex_test::RectangleCorners(0, 0, 4000, 3000), room);
        floor->m_mesh = std::shared_ptr<Tarvex::mesh::Mesh>(builder.finish());
    }
    // Passes the room and the plan first and any further arguments after them, such as a
    // radiator's sub type. Unlike addScripted it sets no wall, so items that need one must be
    // given it separately.
    template <typename Item, typename... Args> std::shared_ptr<Item> add(Args... args)
    {
        auto item = std::make_shared<Item>(room, plan.get(), args...);
        item->m_id = plan->m_TakeItemId();
        room->m_items.push_back(item);
        return item;
    }
};

TEST(DescriptionXml, NotesGoWithTheirItems)
{
    RoomWithFace plan;
    auto chair = plan.add<FakeRoomItem>();
    auto attached = plan.add<NoteItem>();
    attached->text = "a < b";
    attached->target = chair->m_id;
    auto loose = plan.add<NoteItem>();
    loose->text = "loose & free";
    DescriptionContext context(plan.sources, *plan.plan, 2025052600);
    // Writes into a new buffer each time, so a change made to a note between two calls shows up in
    // the next text.
    auto write = [&] {
        CTagBuffer buffer;
        WriteRoomItems(buffer, context, *plan.room, {}, {});
        return buffer.m_TakeText();
    };
    std::string text = write();
    const std::string chairOpening = "<ITEM id=\"" + std::to_string(chair->m_id) + "\"";
    std::size_t chairAt = text.find(chairOpening);
    ASSERT_NE(chairAt, std::string::npos);
    // The search starts at the chair's opening tag, and the notes must begin right after the end
    // of that line. A NOTES block belonging to something further down would be found at a later
    // position and fail the comparison.
    EXPECT_EQ(text.find("<NOTES>\r\n<NOTE>a &lt; b</NOTE>\r\n</NOTES>\r\n</ITEM>\r\n", chairAt),
              text.find("\r\n", chairAt) + 2);
    EXPECT_EQ(text.substr(text.find("</ITEMS>")),
              Lines({"</ITEMS>", "<NOTES>", "<NOTE>loose &amp; free</NOTE>", "</NOTES>"}));
    // The first and the last occurrence are the same, so the attached note is written once, with
    // its chair, and not again among the notes of the room.
    EXPECT_EQ(text.find("a &lt; b"), text.rfind("a &lt; b"));

    // Every note attached: no NOTES block of the room.
    loose->target = chair->m_id;
    text = write();
    EXPECT_EQ(text.substr(text.find("</ITEMS>")), "</ITEMS>\r\n");
    EXPECT_NE(text.find("<NOTE>a &lt; b</NOTE>\r\n<NOTE>loose &amp; free</NOTE>"), std::string::npos);
}

TEST(DescriptionXml, Radiators)
{
    RoomWithFace plan;
    // The argument is the sub type, which selects the kind: 8 is a column radiator and 4 a heated
    // towel rail. Each kind writes its own detail, the columns, the finish or the convectors.
    auto column = plan.add<CRoomItemRadiator>(8);
    column->m_columnCount = 4;
    auto rail = plan.add<CRoomItemRadiator>(4);
    rail->m_finishType = 0;
    auto otherRail = plan.add<CRoomItemRadiator>(4);
    otherRail->m_finishType = 5; // any finish but white is "Other"
    auto panel = plan.add<CRoomItemRadiator>(1);
    panel->m_convectorCount = 2;
    auto mesh = plan.floor->m_mesh;
    auto id = [](const std::shared_ptr<CRoomItemRadiator>& item) { return std::to_string(item->m_id); };

    // The first version that lists radiators. They appear in the order in which they were added to
    // the room.
    DescriptionContext context(plan.sources, *plan.plan, 2024112600);
    CTagBuffer buffer;
    WriteRoomEpc(buffer, context, *plan.room, *mesh, {});
    EXPECT_EQ(GetTagValue(buffer.m_GetText(), "RADIATORS"),
              "\r\n<RADIATOR id=\"" + id(column) + "\" rad_type=\"column_radiator\" columns=\"4\" />\r\n" +
                  "<RADIATOR id=\"" + id(rail) + "\" rad_type=\"heated_towel_rail\" finish=\"White\" />\r\n" +
                  "<RADIATOR id=\"" + id(otherRail) + "\" rad_type=\"heated_towel_rail\" finish=\"Other\" />\r\n" +
                  "<RADIATOR id=\"" + id(panel) + "\" rad_type=\"double_panel_radiator\" convectors=\"2\" />\r\n");

    // One version earlier, the same room and mesh give no RADIATOR tag at all.
    DescriptionContext older(plan.sources, *plan.plan, 2024112599);
    CTagBuffer olderBuffer;
    WriteRoomEpc(olderBuffer, older, *plan.room, *mesh, {});
    EXPECT_EQ(olderBuffer.m_GetText().find("RADIATOR"), std::string::npos);
}

} // namespace
