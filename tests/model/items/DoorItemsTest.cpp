// Door items: their kinds, values, texts, JSON, EPC answers and drawings.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "OpeningTestSupport.h"
#include "model/CNamedArea.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/openings/CRoomItemDoorKinds.h"
#include "tests/support/GermanLocale.h"

using namespace openingtest;
using nlohmann::json;

namespace {

// Adds a door of the requested kind to wall 0, placed at 2000 with size 600. It returns the base
// pointer, so a test can run different kinds through the same calls.
template <class Door>
std::shared_ptr<CRoomItemDoor> MakeDoor(OpeningRoom& f)
{
    return f.Add<Door>(0, 2000, 600);
}

} // namespace

TEST(DoorKinds, TableOfKinds)
{
    OpeningRoom f;
    // The rows below are filled in member order, so a new column has to go into the same place in
    // each row or the later values shift to the wrong member.
    struct Case {
        std::shared_ptr<CRoomItemDoor> door;
        int32_t subType, kind;
        bool frame, step;
        int32_t openings, openingClass, minWidth;
        bool wide;
        int32_t menu;
        bool firstLeaf;
    } cases[] = {
        {MakeDoor<CRoomItemDoorSingle>(f), 0, 14, true, true, 1, 2, 250, false, 2, false},
        {MakeDoor<CRoomItemDoorDouble>(f), 1, 10, true, true, 2, 2, 500, false, 2, true},
        {MakeDoor<CRoomItemDoorPatio>(f), 2, 13, true, false, 0, 1, 0, true, 1, false},
        {MakeDoor<CRoomItemDoorOpening>(f), 3, 12, false, false, 0, 0, 100, true, 1, false},
        {MakeDoor<CRoomItemDoorSliding>(f), 4, 15, true, false, 2, 0, 600, true, 1, false},
        {MakeDoor<CRoomItemDoorFolding>(f), 5, 11, true, false, 1, 0, 600, true, 1, false},
        {MakeDoor<RoomItemDoorBifold>(f), 6, 9, true, false, 0, 1, 0, false, 2, false},
    };
    for (const Case& c : cases) {
        const CRoomItemDoor& door = *c.door;
        // Failures inside the loop all come from the same source lines, so the trace adds the sub
        // type to tell which kind failed.
        SCOPED_TRACE(c.subType);
        EXPECT_EQ(door.m_subType, c.subType);
        EXPECT_EQ(door.m_GetItemType(), c.kind);
        EXPECT_EQ(door.m_GetItemTypeCode(), 6);
        EXPECT_EQ(door.m_hasDoorFrame, c.frame);
        EXPECT_EQ(door.m_hasDoorStep, c.step);
        EXPECT_EQ(door.m_GetOpeningsForEpc(), c.openings);
        EXPECT_EQ(door.m_GetEpcOpeningClass(), c.openingClass);
        EXPECT_EQ(door.m_GetMinWidth(), c.minWidth);
        EXPECT_EQ(door.m_IsWideOpening(), c.wide);
        EXPECT_EQ(door.m_GetDoorMenuKind(), c.menu);
        EXPECT_EQ(door.m_IsPositionAtFirstLeaf(), c.firstLeaf);
        // From here on the expected values are literals and not table columns, because they are
        // the same for all seven kinds.
        EXPECT_EQ(door.m_depth, 600);
        EXPECT_EQ(door.m_draftProofing, 1);
        EXPECT_FALSE(door.m_isInsulated);
        EXPECT_EQ(door.m_glazed, 0);
        EXPECT_EQ(door.m_GetDefaultHeight(), 1981);
        EXPECT_EQ(door.m_GetWallInset(), 100);
        EXPECT_TRUE(door.m_IsOpening() && door.m_IsWallOpening() && door.m_IsOpeningOrTitle());
        EXPECT_EQ(door.m_GetWall(), f.Wall(0));
        EXPECT_EQ(door.m_GetRoom(), f.room);
    }
}

TEST(DoorItems, UsableWidthIsStoredWhenDrawn)
{
    OpeningRoom f;
    auto door = f.Add<CRoomItemDoorSingle>(0, 2000, -800);
    // The width is the size without its sign, and 600 takes over once it exceeds twice the wall's
    // length. On wall 0 a size of 8000 is kept and 8001 becomes 600; on wall 1 the limit is 6000.
    struct Case {
        int32_t size;
        std::size_t wall;
        int32_t width;
    } cases[] = {{-800, 0, 800}, {12000, 0, 600}, {8000, 0, 8000}, {8001, 0, 600}, {6000, 1, 6000}, {6001, 1, 600}};
    for (const Case& c : cases) {
        door->m_size = c.size;
        door->m_SetWall(f.Wall(c.wall));
        // The width is read before drawing because drawing overwrites m_size. After a draw the
        // size would already be corrected, and this check could not show that the getter applies
        // the limit itself.
        EXPECT_EQ(door->m_GetWidth(), c.width) << c.size;
        f.Draw(*door, false);
        EXPECT_EQ(door->m_size, c.width) << c.size;
    }
    // A door of 900 on a wall of 400 is wider than twice its wall.
    auto shortWall = std::make_shared<itemtest::AngledWall>(f.room);
    shortWall->m_vector = CMPoint(400, 0);
    door->m_SetWall(shortWall);
    door->m_size = 900;
    EXPECT_EQ(door->m_GetWidth(), 600);
}

// The gap loses both allowances first, then the kind decides. Sliding takes all that is left if it
// reaches its minimum of 600: 1000 gives 900 and 700 gives 600, but 650 leaves 550 and gives 0.
// Zero means that no door fits, and a negative gap gives 0 too.
TEST(DoorItems, WidthToFitAGap)
{
    OpeningRoom f;
    auto single = MakeDoor<CRoomItemDoorSingle>(f);
    auto twin = MakeDoor<CRoomItemDoorDouble>(f);
    auto sliding = MakeDoor<CRoomItemDoorSliding>(f);
    auto folding = MakeDoor<CRoomItemDoorFolding>(f);
    auto patio = MakeDoor<CRoomItemDoorPatio>(f);
    struct Case {
        int32_t gap;
        int32_t single, twin, sliding;
    } cases[] = {{1000, 600, 800, 900}, {700, 400, 500, 600}, {650, 400, 0, 0}, {500, 250, 0, 0},
                 {1500, 600, 1200, 1400}, {0, 0, 0, 0},  {-50, 0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(single->m_GetWidthToFit(c.gap, 50, 50), c.single) << c.gap;
        EXPECT_EQ(twin->m_GetWidthToFit(c.gap, 50, 50), c.twin) << c.gap;
        EXPECT_EQ(sliding->m_GetWidthToFit(c.gap, 50, 50), c.sliding) << c.gap;
        // Folding doors share the sliding column, since both kinds follow the same rule with the
        // same minimum.
        EXPECT_EQ(folding->m_GetWidthToFit(c.gap, 50, 50), c.sliding) << c.gap;
    }
    // The other kinds keep the common rule: the gap less both allowances.
    EXPECT_EQ(patio->m_GetWidthToFit(700, 50, 50), 600);
}

TEST(DoorItems, PlacingAndCentring)
{
    OpeningRoom f;
    auto twin = f.Add<CRoomItemDoorDouble>(0, 0, 0);
    twin->m_SetPositionAndWidth(2000, 1600);
    // A double door is stored by the middle of its first leaf, a quarter of the width before the
    // door's middle: 2000 - 1600 / 4 = 1600. A single door is stored by its own middle, so its
    // 1000 below stays as it is.
    EXPECT_EQ(twin->m_onSide, 1600);
    EXPECT_EQ(twin->m_size, 1600);
    EXPECT_EQ(twin->m_isOuter, 1);
    EXPECT_FALSE(twin->m_hasDoorFrame);
    EXPECT_FALSE(twin->m_hasDoorStep);
    EXPECT_EQ(twin->m_isMirrorImage, 0);

    auto single = f.Add<CRoomItemDoorSingle>(0, 0, 0);
    single->m_SetPositionAndWidth(1000, 800);
    EXPECT_EQ(single->m_onSide, 1000);
    EXPECT_EQ(single->m_isMirrorImage, 1);

    twin->m_CentreOnWall(1000);
    // The argument is the door's width. The middle of the wall is at 2000, and the double door's
    // stored point again lies a quarter of 1000 before it.
    EXPECT_EQ(twin->m_onSide, 2000 - 250);
    single->m_CentreOnWall(1000);
    EXPECT_EQ(single->m_onSide, 2000);
}

TEST(DoorItems, MeasuredSpans)
{
    OpeningRoom f;
    auto single = f.Add<CRoomItemDoorSingle>(0, 2000, 800);
    // Frame jambs of 100 on an exterior wall.
    EXPECT_EQ(single->m_GetMeasureLeft(200), 1500);
    // The opening leaves out the jambs and the measure includes them. For a width of 800 around
    // 2000 the opening starts at 2000 - 400 = 1600, and the measure starts 100 earlier and is 200
    // longer.
    EXPECT_EQ(single->m_GetOpeningLeft(200), 1600);
    EXPECT_EQ(single->m_GetMeasureSize(200), 1000);
    EXPECT_EQ(single->m_GetOpeningSize(200), 800);
    single->m_hasDoorFrame = false;
    EXPECT_EQ(single->m_GetMeasureLeft(200), 1550);
    EXPECT_EQ(single->m_GetMeasureSize(200), 850);

    auto twin = f.Add<CRoomItemDoorDouble>(0, 2000, 1600);
    // Here 2000 is the middle of the first leaf, not of the door. Each leaf is 800 wide, so half a
    // leaf and one jamb lie to the left of it.
    EXPECT_EQ(twin->m_GetMeasureLeft(200), 2000 - 400 - 100);
    EXPECT_EQ(twin->m_GetOpeningLeft(200), 1600);
    // The cut-out reaches 1200 + 100 beyond the first leaf's middle.
    EXPECT_EQ(twin->m_GetMeasureSize(200), 2000 + 1300 - 1500);
    EXPECT_EQ(twin->m_GetOpeningSize(200), 1600);
    EXPECT_EQ(twin->m_GetClearWidth(200), 1600);

    auto patio = f.Add<CRoomItemDoorPatio>(0, 2000, 1600);
    // A patio door adds no jambs to its measure, so the span is just its width around the middle:
    // 2000 - 800 = 1200.
    EXPECT_EQ(patio->m_GetMeasureLeft(200), 1200);
    EXPECT_EQ(patio->m_GetMeasureSize(200), 1600);
    // The area is height times width. A new patio door counts with 1981, and the result follows
    // m_actualHeight once that is changed.
    EXPECT_EQ(patio->m_GetOpeningArea(), int64_t(1981) * 1600);
    patio->m_actualHeight = 2100;
    EXPECT_EQ(patio->m_GetOpeningArea(), int64_t(2100) * 1600);
}

TEST(DoorItems, LeadsToText)
{
    OpeningRoom f;
    auto door = MakeDoor<CRoomItemDoorSingle>(f);
    auto kitchen = std::make_shared<CRoom>(f.floor, &f.floor->m_rooms, nullptr, 0);
    f.floor->m_rooms.push_back(kitchen);
    auto area = std::make_shared<CNamedArea>(kitchen);
    kitchen->m_namedAreas.push_back(area);
    auto title = std::make_shared<CRoomItemTitleRoom>(area.get(), kitchen, f.plan.get());
    title->m_SetCaption("Kitchen");
    area->m_titleItem = title;
    // The expected texts use the name the title reports, not the caption, so they hold however the
    // caption is turned into a room name. An empty name would make the rows that end in it
    // meaningless, hence the assertion.
    const std::string name = title->m_GetRoomName();
    ASSERT_FALSE(name.empty());

    // The room and the flag choose the wording. With no room the target's name is appended, unless
    // the text already says where the door leads. Seen from the kitchen, the door's target, the
    // text is "Door to:" or, with the flag, empty. Seen from the door's own room the flag works
    // the other way round: set it names the kitchen, clear it empties the text.
    struct Case {
        bool leads;
        const CRoom* room;
        bool flag;
        std::string text, expected;
    } cases[] = {
        {true, nullptr, false, "Door", "Door to " + name},
        {true, nullptr, false, "Door to hall", "Door to hall"},
        {true, nullptr, false, "door*p*", ""},
        {false, nullptr, false, "door*p*", "door*p*"},
        {false, nullptr, false, "Door", "Door"},
        {true, kitchen.get(), false, "Door", "Door to:"},
        {true, kitchen.get(), true, "Door", ""},
        {true, f.room.get(), true, "Door", "Door to " + name},
        {true, f.room.get(), false, "Door", ""},
        {false, kitchen.get(), true, "door*p*", ""},
    };
    for (const Case& c : cases) {
        door->m_leadsToRoom = c.leads ? kitchen : nullptr;
        // The call rewrites its argument in place, so it gets a copy and c.text stays intact for
        // the failure message.
        std::string text = c.text;
        door->m_GetLeadsToText(text, c.room, c.flag);
        EXPECT_EQ(text, c.expected) << c.text << " " << c.flag;
    }
}

TEST(DoorItems, JsonWritesTheDoorObject)
{
    OpeningRoom f;
    auto door = MakeDoor<CRoomItemDoorSingle>(f);
    const json written = door->m_WriteJson();
    EXPECT_EQ(written["itemType"], 6);
    // The whole object is compared, which also proves that leadsToRoomId is left out while the
    // door leads nowhere.
    EXPECT_EQ(written["roomItemDoor"],
              json::parse(R"({"glazed":0,"glazingDepth":0,"glazing":0,"hasDoorFrame":true,"hasDoorStep":true,
                              "isInsulated":false})"));

    auto kitchen = std::make_shared<CRoom>(f.floor, &f.floor->m_rooms, nullptr, 0);
    kitchen->m_id = 77;
    f.floor->m_rooms.push_back(kitchen);
    door->m_leadsToRoom = kitchen;
    // The link is stored as the room's id, so a reader has to find the room again by that number.
    EXPECT_EQ(door->m_WriteJson()["roomItemDoor"]["leadsToRoomId"], 77);

    auto bifold = MakeDoor<RoomItemDoorBifold>(f);
    const json both = bifold->m_WriteJson();
    EXPECT_TRUE(both.contains("roomItemDoor"));
    // A bifold door writes its panel counts in an object of its own beside the common one; a new
    // door has two panels on the left and none on the right.
    EXPECT_EQ(both["roomItemDoorBifold"], json::parse(R"({"leftPanels":2,"rightPanels":0})"));
}

TEST(DoorItems, JsonReadsOlderGlazingAndLinks)
{
    OpeningRoom f;
    auto kitchen = std::make_shared<CRoom>(f.floor, &f.floor->m_rooms, nullptr, 0);
    kitchen->m_id = 77;
    f.floor->m_rooms.push_back(kitchen);
    // The older key "glazing" uses another numbering and is translated on reading: 1 becomes 2, 3
    // becomes 5, 4 becomes 3, and the unknown 9 becomes 0. If "glazed" is there as well, it wins.
    // An id that matches no room, such as 78, leaves the door without a link and does not throw.
    struct Case {
        std::string object;
        int32_t glazed;
        bool leads;
    } cases[] = {
        {R"({"glazing":3})", 5, false},
        {R"({"glazing":9})", 0, false},
        {R"({"glazing":1})", 2, false},
        {R"({"glazing":4})", 3, false},
        {R"({"glazing":5, "glazed":6})", 6, false},
        {R"({"leadsToRoomId":77})", 0, true},
        {R"({"leadsToRoomId":78})", 0, false},
    };
    for (const Case& c : cases) {
        auto door = MakeDoor<CRoomItemDoorSingle>(f);
        json object = MakeDoor<CRoomItemDoorSingle>(f)->m_WriteJson();
        // The object is replaced and not merged. A written door contains "glazed":0, which would
        // otherwise stand beside the older key, and the case would no longer test that key alone.
        object["roomItemDoor"] = json::parse(c.object);
        door->m_ReadJson(nullptr, object);
        EXPECT_EQ(door->m_glazed, c.glazed) << c.object;
        EXPECT_EQ(door->m_GetLeadsToRoom() != nullptr, c.leads) << c.object;
        // Keys that are missing keep what the door was made with.
        EXPECT_TRUE(door->m_hasDoorFrame);
    }
    // A bifold door reads both the common object and its own, so one door covers the wrong values
    // in either.
    auto door = f.Add<RoomItemDoorBifold>(0, 2000, 600);
    json object = door->m_WriteJson();
    for (const char* wrong : {R"({"roomItemDoor":{"hasDoorFrame":1}})", R"({"roomItemDoor":[]})",
                              R"({"roomItemDoor":{"glazed":"5"}})", R"({"roomItemDoorBifold":{"leftPanels":"2"}})",
                              R"({"roomItemDoorBifold":{"leftPanels":1e20}})"}) {
        json bad = object;
        // A merge patch changes only the keys it names, so the rest stays valid and the exception
        // must come from the one wrong value. The array is not an object and therefore replaces
        // roomItemDoor as a whole.
        bad.merge_patch(json::parse(wrong));
        EXPECT_THROW(door->m_ReadJson(nullptr, bad), json::exception) << wrong;
    }
    json zero = object;
    zero["roomItemDoorBifold"] = {{"leftPanels", 0}, {"rightPanels", 0}};
    // Zero panels are a valid count and must not be replaced by the default of two. The same door
    // is used after the failed reads, so those must not stop it from reading good input.
    door->m_ReadJson(nullptr, zero);
    EXPECT_EQ(door->m_leftPanels, 0u);
    EXPECT_EQ(door->m_WriteJson()["roomItemDoorBifold"], zero["roomItemDoorBifold"]);
}

TEST(DoorItems, JsonRoundTripOfEveryKindDrawnAndNot)
{
    OpeningRoom f;
    // Both the written door and the one that reads it back come from here, so they are always of
    // the same class. The numbers are the sub types, with 6 falling to the default branch.
    auto make = [&f](int32_t kind) -> std::shared_ptr<CRoomItemDoor> {
        switch (kind) {
        case 0:
            return MakeDoor<CRoomItemDoorSingle>(f);
        case 1:
            return MakeDoor<CRoomItemDoorDouble>(f);
        case 2:
            return MakeDoor<CRoomItemDoorPatio>(f);
        case 3:
            return MakeDoor<CRoomItemDoorOpening>(f);
        case 4:
            return MakeDoor<CRoomItemDoorSliding>(f);
        case 5:
            return MakeDoor<CRoomItemDoorFolding>(f);
        default:
            return MakeDoor<RoomItemDoorBifold>(f);
        }
    };
    for (int32_t kind = 0; kind <= 6; ++kind) {
        for (bool drawn : {false, true}) {
            SCOPED_TRACE(kind);
            auto door = make(kind);
            // These values differ from a new door's. A key that is written but ignored on reading
            // would come back with its default and show up in the diff. A field that is never
            // written would go unnoticed here.
            door->m_glazed = 5;
            door->m_glazedSecond = 2;
            door->m_isInsulated = true;
            // The negative size tells the two runs apart: undrawn it is written as it stands,
            // while drawing first turns it into 900.
            door->m_size = -900;
            if (drawn) {
                f.Draw(*door, false);
                f.Draw(*door, true);
            }
            const json written = door->m_WriteJson();
            // Drawing stores the usable width (and a double door its measure).
            EXPECT_EQ(written["size"], drawn ? 900 : -900);
            auto fresh = make(kind);
            fresh->m_ReadJson(nullptr, written);
            // The diff is a list of patch operations, so an empty array means equality and a
            // failure prints just the keys that differ.
            EXPECT_EQ(json::diff(written, fresh->m_WriteJson()), json::array()) << drawn;
        }
    }
}

TEST(DoorItems, EpcObjectAndTexts)
{
    // The numbers in the texts do not depend on the locale.
    tarvex_test::GermanLocale locale;
    OpeningRoom f;
    auto door = MakeDoor<CRoomItemDoorSingle>(f);
    EXPECT_EQ(door->m_GetEpcJson().first, "door");
    EXPECT_EQ(door->m_GetEpcJson().second,
              json::parse(R"({"draftProofing":"","glazingType":"","glazingDepth":"0","insulation":"","openings":1})"));
    door->m_draftProofing = 3;
    door->m_glazed = 7;
    door->m_glazedSecond = 3;
    door->m_isInsulated = true;
    // A count set on the door replaces the kind's own number, which was 1 above. In German
    // notation 12345 would be grouped as 12.345, so formatting by locale would be noticed.
    door->m_openingsForEPCActual = 12345;
    EXPECT_EQ(door->m_GetEpcJson().second,
              json::parse(R"({"draftProofing":"Yes","glazingType":"Secondary","glazingDepth":"3",
                              "insulation":"Insulated","openings":12345})"));
    struct Case {
        int32_t glazed;
        std::string text;
        bool multiple;
    } cases[] = {{0, "", false},     {1, "", false},      {2, "Half", false},      {3, "Part", false},
                 {4, "Single", false}, {5, "Double", true}, {6, "Triple", true}, {7, "Secondary", false},
                 {8, "", false}};
    for (const Case& c : cases) {
        door->m_glazed = c.glazed;
        EXPECT_EQ(door->m_GetGlazingText(2025052600), c.text);
        // The second argument value must give the same text, which shows that none of these texts
        // depends on it. Only 5 and 6 count as multiple glazing; 7, the secondary kind, does not.
        EXPECT_EQ(door->m_GetGlazingText(2020000000), c.text);
        EXPECT_EQ(door->m_IsMultipleGlazed(), c.multiple);
    }
}

TEST(DoorItems, SecondPassDrawsTheGlazingLabel)
{
    OpeningRoom f;
    auto door = MakeDoor<CRoomItemDoorPatio>(f);
    EXPECT_EQ(Count(f.Draw(*door, true), "text"), 0);
    // This value has no text in m_GetGlazingText, yet the drawing still labels it.
    door->m_glazed = 8;
    const auto records = f.Draw(*door, true);
    // The assertion stops the test here if there is no label, because the height is then read from
    // the last record, and that must be the text.
    ASSERT_EQ(Count(records, "text"), 1);
    // Four characters of "SecLo", two thirds of the text height (214 for the
    // plan's preset), a quarter of the wall thickness into the room.
    EXPECT_EQ(Count(records, "text \"SecL\""), 1);
    // Two thirds of 214 is 142.67, cut off to 142.
    EXPECT_NE(records.back().find(" h 142"), std::string::npos) << records.back();
    // With the glazing still set, the first pass gives the same records when repeated and leaves
    // the label to the second pass.
    EXPECT_EQ(f.Draw(*door, false), f.Draw(*door, false));
    EXPECT_EQ(Count(f.Draw(*door, false), "text"), 0);
}

TEST(DoorItems, DrawingNeedsASharedDoor)
{
    OpeningRoom f;
    // This door lives on the stack and no shared pointer owns it. Both drawing calls need a shared
    // pointer to the door itself and throw when there is none, so doors to be drawn must be
    // created as shared objects.
    CRoomItemDoorSingle door(f.Wall(0));
    auto list = NewList();
    EXPECT_THROW(door.m_CreateMetaDraw(&f.context, *list, nullptr), std::bad_weak_ptr);
    EXPECT_THROW(door.m_CreateExtraMetaDraw(&f.context, *list), std::bad_weak_ptr);
}

TEST(DoorItems, HeightAndCountFlag)
{
    OpeningRoom f;
    auto door = MakeDoor<CRoomItemDoorSingle>(f);
    EXPECT_TRUE(door->m_HasHeight());
    door->m_actualHeight = -5;
    EXPECT_FALSE(door->m_HasHeight());
    EXPECT_EQ(door->m_GetCountFlag(false), 1);
    door->m_isOuter = 1;
    // The height is still -5 for both count checks, so the change from 1 to 0 comes from m_isOuter
    // alone.
    EXPECT_EQ(door->m_GetCountFlag(false), 0);
    EXPECT_TRUE(door->m_IsShownOnEpcPlan());
}
