/*
 * Supplies hand-built surroundings in which a room item can be exercised without the real
 * application. RoomFixture ties a plan, a floor and a room together and adds items to that room,
 * while TestContext answers an item's questions from public members that the test fills in
 * beforehand. Where code asks the host for a wall's creator, CreatorHost hands out a
 * RecordingCreator, whose create operations all pass through Record. The test then reads the
 * recorded text or the returned item. Settings are plain public fields that are read at the time
 * of each call, so a test can change them between calls.
 */
#pragma once

// Small plans, rooms, items and an application context for the room item
// tests.

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemContext.h"
#include "model/items/ItemFactory.h"
#include "model/items/WallItemCreator.h"
#include "model/PlanHost.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/WallItemsOnlyFactory.h"

namespace itemtest {

// A concrete item of the base class with a kind number of its own; counts
// the rebuilds of its parts.
class TestItem : public CRoomItem {
public:
    // A subclass or a test may change m_typeCode and m_wallItem after construction; the overrides
    // below read the fields on each call.
    TestItem(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType = 0, bool wallItem = true)
        : CRoomItem(room, document, subType), m_wallItem(wallItem)
    {
    }
    int32_t m_GetItemType() const override { return 14; }
    int32_t m_GetItemTypeCode() const override { return m_typeCode; }
    bool m_IsWallItem() const override { return m_wallItem; }
    // Makes no parts at all, so a test can tell how often a rebuild was requested but not what it
    // would contain.
    void m_RebuildParts() override { ++m_rebuilds; }

    bool m_wallItem = true;
    int32_t m_typeCode = 4;
    int m_rebuilds = 0;
};

// A straight wall whose angle can be fixed for the size label.
class AngledWall : public CNormalWall {
public:
    using CNormalWall::CNormalWall;
    // A fixed angle applies to every position along the wall. While none is set, the real
    // calculation of the base class is used. The optional keeps "not fixed" apart from an angle
    // fixed at 0.
    double m_GetAngleAt(int32_t position) const override
    {
        return m_fixedAngle ? *m_fixedAngle : CNormalWall::m_GetAngleAt(position);
    }
    std::optional<double> m_fixedAngle;
};

// Records which creator operation was asked for, with its arguments.
class RecordingCreator : public Tarvex::WallItemCreator {
public:
    // With the defaults there is no wall and every create operation returns null after recording,
    // which suits tests that only check which operation was chosen.
    explicit RecordingCreator(std::shared_ptr<CWall> wall = nullptr, bool makeItems = false)
        : WallItemCreator(std::move(wall)), m_makeItems(makeItems)
    {
    }

    // Holds the latest operation only; each new call overwrites it, so read it before triggering
    // another.
    std::string call;
    bool m_makeItems = false;

    // Records the call; makes a plain test item on the creator's wall when
    // asked to.
    Item Record(std::string text)
    {
        // Stored before the early return, so the call is known even when no item is made.
        call = std::move(text);
        if (!m_makeItems)
            return {};
        // A creator without a wall still makes an item, with null for its room and document.
        auto wall = m_GetWall();
        auto room = wall ? wall->m_GetRoom() : nullptr;
        auto item = std::make_shared<TestItem>(room, room ? room->m_GetData() : nullptr);
        item->m_SetWall(wall);
        // Only the splitter gets a side of its own. The comparison is with the whole recorded
        // text, so adding arguments to the splitter's record would silently switch this off.
        if (call == "Splitter")
            item->m_onSide = -1;
        return item;
    }
    static std::string N(int32_t value) { return std::to_string(value); }

    // The record is the operation's name, then its arguments separated by blanks:
    // m_CreateStairsNormal(3) leaves "StairsNormal 3". Tests compare this text, so its spelling is
    // part of the contract.
    Item m_CreateStairsNormal(int32_t s) override { return Record("StairsNormal " + N(s)); }
    Item m_CreateStairsSpiral(int32_t s) override { return Record("StairsSpiral " + N(s)); }
    Item m_CreateStairsCurved(int32_t s) override { return Record("StairsCurved " + N(s)); }
    Item m_CreateAddTitle(int32_t s) override { return Record("AddTitle " + N(s)); }
    // The flag shows only when set: 2 with true gives "Basin 2 second", 2 with false gives "Basin
    // 2".
    Item m_CreateBasin(int32_t s, bool second) override { return Record("Basin " + N(s) + (second ? " second" : "")); }
    Item m_CreateBath(int32_t s) override { return Record("Bath " + N(s)); }
    Item m_CreateCupboardNormal(int32_t s) override { return Record("CupboardNormal " + N(s)); }
    Item m_CreateCupboardRoom(int32_t s) override { return Record("CupboardRoom " + N(s)); }
    Item m_CreateCustom(int32_t s) override { return Record("Custom " + N(s)); }
    // The context pointer is neither recorded nor used; only the symbol's name is.
    Item m_CreateSvg(Tarvex::ItemContext*, const std::string& name) override { return Record("Svg " + name); }
    Item m_CreateFireplace(int32_t s) override { return Record("Fireplace " + N(s)); }
    Item m_CreateGarageDoor() override { return Record("GarageDoor"); }
    Item m_CreateHob(int32_t s) override { return Record("Hob " + N(s)); }
    // The door operations leave their number out of the record, so a test cannot check it through
    // call.
    Item m_CreateDoorSingle(int32_t) override { return Record("DoorSingle"); }
    Item m_CreateDoorDouble(int32_t) override { return Record("DoorDouble"); }
    Item m_CreateDoorPatio(int32_t) override { return Record("DoorPatio"); }
    Item m_CreateDoorBifold(int32_t) override { return Record("DoorBifold"); }
    Item m_CreateDoorFolding(int32_t) override { return Record("DoorFolding"); }
    Item m_CreateDoorSliding(int32_t) override { return Record("DoorSliding"); }
    Item m_CreateDoorOpening(int32_t) override { return Record("DoorOpening"); }
    Item m_CreateRadiator(int32_t s) override { return Record("Radiator " + N(s)); }
    Item m_CreateShower(int32_t s) override { return Record("Shower " + N(s)); }
    Item m_CreateSink(int32_t s, const std::string& name) override { return Record("Sink " + N(s) + " " + name); }
    Item m_CreateSpace(int32_t s) override { return Record("Space " + N(s)); }
    // The point is dropped, so the record does not show where the splitter was asked for.
    Item m_CreateSplitter(const CMPoint&) override { return Record("Splitter"); }
    Item m_CreateToilet(int32_t s) override { return Record("Toilet " + N(s)); }
    Item m_CreateWall() override { return Record("Wall"); }
    Item m_CreateWindowAngledBay() override { return Record("WindowAngledBay"); }
    Item m_CreateWindowBow() override { return Record("WindowBow"); }
    Item m_CreateWindowSquareBay() override { return Record("WindowSquareBay"); }
    Item m_CreateWindowNormal() override { return Record("WindowNormal"); }
    Item m_CreateWindowSkylight() override { return Record("WindowSkylight"); }
    Item m_CreateWorktop() override { return Record("Worktop"); }
    Item m_CreateWorktop2() override { return Record("Worktop2"); }
    Item m_CreateNote() override { return Record("Note"); }
    Item m_CreateASHP() override { return Record("ASHP"); }
    Item m_CreateGSHP() override { return Record("GSHP"); }
    Item m_CreateLine() override { return Record("Line"); }
    Item m_CreateWaterCylinder() override { return Record("WaterCylinder"); }
};

// An application that gives every wall a creator making test items, and
// remembers the last creator it handed out.
class CreatorHost : public Tarvex::PlanHost {
public:
    std::shared_ptr<Tarvex::WallItemCreator>
    m_CreateNormalWallItemCreator(const std::shared_ptr<CNormalWall>& wall) override
    {
        // Refusing leaves m_last as it was, so it may still show a creator from an earlier call.
        if (!m_giveCreators)
            return nullptr;
        // The creator is shared with the caller, so its record can still be read from m_last after
        // the caller has let go of it. Normal and extra walls use the same field, and the later
        // request wins.
        m_last = std::make_shared<RecordingCreator>(wall, true);
        return m_last;
    }
    std::shared_ptr<Tarvex::WallItemCreator>
    m_CreateExtraWallItemCreator(const std::shared_ptr<CExtraWall>& wall) override
    {
        if (!m_giveCreators)
            return nullptr;
        m_last = std::make_shared<RecordingCreator>(wall, true);
        return m_last;
    }
    bool m_giveCreators = true;
    std::shared_ptr<RecordingCreator> m_last;
};

// Serves as a base for contexts that override one more answer, such as item descriptions or
// symbols.
class TestContext : public Tarvex::ItemContext {
public:
    // The plan is not owned and must outlive its use through this context. Null is accepted and
    // handed back by m_GetData().
    explicit TestContext(CQVRData* data) : m_data(data) { }
    CQVRData* m_GetData() const override { return m_data; }
    // A kind missing from m_names has no name at all, which differs from a kind listed with an
    // empty one.
    std::optional<std::string> m_GetItemKindName(int32_t kind) const override
    {
        auto found = m_names.find(kind);
        if (found == m_names.end())
            return std::nullopt;
        return found->second;
    }
    // The floor is ignored: every floor gets the same lines.
    std::vector<Tarvex::FloorTitleLine> m_GetFloorTitleLines(const CFloor&) const override { return m_floorLines; }

    CQVRData* m_data;
    std::map<int32_t, std::string> m_names;
    std::vector<Tarvex::FloorTitleLine> m_floorLines;
};

// A plan with one floor and one rectangular room (walls 1 to 4 from (0, 0)
// clockwise in plan coordinates: 4000 along x, 3000 along y).
struct RoomFixture {
    std::shared_ptr<CQVRData> plan = std::make_shared<CQVRData>();
    std::shared_ptr<CFloor> floor;
    std::shared_ptr<CRoom> room;

    explicit RoomFixture(bool withWalls = true)
    {
        floor = std::make_shared<CFloor>(*plan);
        plan->m_floors.push_back(floor);
        // The room is given the address of the floor's room list as well as the floor, and is then
        // put into that same list by hand.
        room = std::make_shared<CRoom>(floor, &floor->m_rooms, nullptr, 0);
        floor->m_rooms.push_back(room);
        if (withWalls) {
            const CMPoint corners[] = {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
            int32_t id = 1;
            for (const CMPoint& corner : corners) {
                // AngledWall rather than the plain wall, so that a test can fix the angle of any
                // wall in the room.
                auto wall = std::make_shared<AngledWall>(room);
                wall->m_id = id++;
                wall->m_start = corner;
                room->m_walls.push_back(wall);
            }
            // Linking waits until all four walls are in the list, since the last one joins the
            // first. The vectors follow, because a wall knows only its own start and needs its
            // neighbour for the other end.
            room->m_LinkWalls();
            room->m_CalcWallVectors();
        }
    }

    // The index counts from 0 while the ids count from 1, so Wall(0) has id 1. An index past the
    // end throws instead of reading beyond the list.
    std::shared_ptr<CNormalWall> Wall(std::size_t index) const { return room->m_walls.at(index); }

    // Each call adds one more item to the room. A wall item goes on the first wall; in a fixture
    // built without walls it stays without one.
    std::shared_ptr<TestItem> Item(bool wallItem = true)
    {
        auto item = std::make_shared<TestItem>(room, plan.get(), 0, wallItem);
        item->m_SetDefaultSize();
        if (wallItem && !room->m_walls.empty())
            item->m_SetWall(room->m_walls.front());
        room->m_items.push_back(item);
        return item;
    }
};

using tarvex_test::ArchiveBytes;

// The smallest factory: everything the model makes of its own is left out,
// items on walls come from the base dispatch.
using WallItemsOnlyFactory = tarvex_test::WallItemsOnlyFactory;

} // namespace itemtest
