/*
 * Exercises a floor through a small plan: creating rooms, summing areas, repairing walls, ordering
 * and describing rooms, and the steps after loading. Tests build a fresh PlanFixture, which
 * supplies a plan with one floor, a host that records log lines and hook calls, and counters for
 * the meshes made. Rooms come from addRectangle(left, top, width, height) in millimetres; tests
 * then set public fields directly and ask the floor for a result. Small subclasses of the room,
 * the drawing preparer and the describer replace real work with counters or fixed answers, so
 * passes and call order can be checked.
 */
#include <gtest/gtest.h>

#include "model/RoomCalculator.h"
#include "model/RoomDescriber.h"
#include "model/RoomDrawingPreparer.h"
#include "tests/support/PlanFixture.h"

using namespace tarvex_test;

TEST(Floor, NewFloorHasAnEmptyMeshAndATitle)
{
    PlanFixture fixture;
    EXPECT_NE(fixture.floor->m_mesh, nullptr);
    EXPECT_NE(fixture.floor->m_titleItem, nullptr);
    EXPECT_TRUE(fixture.floor->m_isMainFloor);
    auto second = fixture.plan->m_AddFloor(1);
    EXPECT_FALSE(second->m_isMainFloor);
    EXPECT_NE(second->m_mesh, nullptr);
    // The mesh counter covers the whole plan: one empty mesh for the fixture's own floor and one
    // for the floor added here.
    EXPECT_EQ(fixture.meshes.emptyMade, 2);
    EXPECT_NE(second->m_floorNumber, fixture.floor->m_floorNumber);
}

TEST(Floor, NewRoomHasADefaultFirstArea)
{
    PlanFixture fixture;
    auto room = fixture.floor->m_NewRoom();
    ASSERT_EQ(fixture.floor->m_rooms.size(), 1u);
    ASSERT_EQ(room->m_namedAreas.size(), 1u);
    EXPECT_EQ(room->m_namedAreas[0]->m_areaType, 14);
    EXPECT_EQ(room->m_namedAreas[0]->m_titleText, "");
    // The current area is the very object held in the list, not a copy, so edits through either
    // one show in both.
    EXPECT_EQ(room->m_currentNamedArea, room->m_namedAreas[0].get());
    EXPECT_NE(room->m_shapeItem, nullptr);
    EXPECT_EQ(room->m_shapeItem->m_GetRoom(), room);
    EXPECT_NE(room->m_namedAreas[0]->m_titleItem, nullptr);
    EXPECT_NE(room->m_namedAreas[0]->m_mainMeasures->m_widthItem, nullptr);
    EXPECT_EQ(room->m_GetFloor(), fixture.floor.get());
    EXPECT_EQ(room->m_GetData(), fixture.plan.get());
}

TEST(Floor, DefaultTitleTakesLevelPlusThreeClamped)
{
    PlanFixture fixture;
    // Thirteen names give the indexes 0 to 12, which is the full range the level can select.
    for (int i = 0; i < 13; ++i)
        fixture.host.floorNames.push_back("name" + std::to_string(i));
    // The index is level + 3, held between 0 and 12. Level -5 gives -2 and is raised to 0, level 0
    // gives 3, and level 20 gives 23 and is lowered to 12.
    const std::pair<int, const char*> cases[]
        = {{-5, "name0"}, {-3, "name0"}, {0, "name3"}, {9, "name12"}, {20, "name12"}};
    for (const auto& [level, name] : cases) {
        fixture.floor->m_SetDefaultTitle(level);
        EXPECT_EQ(fixture.floor->m_titleItem->m_description, name) << level;
    }
}

TEST(Floor, RefreshAsCurrentCallsTheHookOnceAndRestores)
{
    PlanFixture fixture;
    auto other = fixture.plan->m_AddFloor(1);
    // Sets the current floor explicitly, so that the restore checked below has a known floor to
    // return to.
    fixture.plan->m_currentFloor = fixture.floor;
    other->m_RefreshAsCurrent();
    EXPECT_EQ(fixture.host.floorHookCalls, 1);
    EXPECT_EQ(fixture.plan->m_GetCurrentFloor(), fixture.floor);
    // This floor is already current, so no switch is needed and the hook count stays at 1.
    fixture.floor->m_RefreshAsCurrent();
    EXPECT_EQ(fixture.host.floorHookCalls, 1);
}

// A room whose check always asks for another pass, or always fails.
class StubbornRoom : public CRoom {
public:
    // Hands the floor's room list to the base class, yet the tests still push the room into
    // m_rooms themselves; without that the floor's check would not reach it.
    StubbornRoom(const std::shared_ptr<CFloor>& floor, int code)
        : CRoom(floor, &floor->m_rooms, nullptr, 0), m_code(code)
    {
    }
    RoomCheckResult m_CheckRoom(const CQVRMapping&) override
    {
        // Counts the passes. The answer is the same each time, so the floor's loop has to end
        // through its own limit or through a failure code.
        ++checks;
        return {m_code, "stubborn"};
    }
    int m_code;
    int checks = 0;
};

TEST(Floor, CheckRoomsSettlesOrReportsFailure)
{
    {
        PlanFixture fixture;
        // A floor without rooms counts as settled.
        EXPECT_TRUE(fixture.floor->m_CheckRooms(fixture.plan->m_mapping));
        fixture.addRectangle(0, 0, 4000, 3000);
        EXPECT_TRUE(fixture.floor->m_CheckRooms(fixture.plan->m_mapping));
    }
    {
        // A room that never settles: ten passes, then failure with a log line.
        PlanFixture fixture;
        auto room = std::make_shared<StubbornRoom>(fixture.floor, RoomCheckResult::s_anotherPass);
        fixture.floor->m_rooms.push_back(room);
        EXPECT_FALSE(fixture.floor->m_CheckRooms(fixture.plan->m_mapping));
        EXPECT_EQ(room->checks, 10);
        ASSERT_EQ(fixture.host.log.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // that the line begins with the asterisks.
        EXPECT_EQ(fixture.host.log[0].rfind("*****", 0), 0u);
    }
    {
        PlanFixture fixture;
        // Code 3 is not the request for another pass. It makes the check fail, and the room's
        // message is logged between the asterisks and a line end.
        auto room = std::make_shared<StubbornRoom>(fixture.floor, 3);
        fixture.floor->m_rooms.push_back(room);
        EXPECT_FALSE(fixture.floor->m_CheckRooms(fixture.plan->m_mapping));
        EXPECT_EQ(fixture.host.log.at(0), "*****stubborn\r\n");
    }
}

TEST(Floor, CheckRoomsMendsBrokenLinksInASecondPass)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    // Cuts the weak link from the first wall to the second while both stay in the wall list. The
    // list order is what lets the check restore the link.
    room->m_walls[0]->m_next.reset();
    EXPECT_TRUE(fixture.floor->m_CheckRooms(fixture.plan->m_mapping));
    EXPECT_EQ(room->m_walls[0]->m_next.lock(), room->m_walls[1]);
}

// Four rooms, each with an area of whole square metres.
struct AreaFloor : PlanFixture {
    // The one room that counts towards the total; the other three each lack or break one
    // condition.
    std::shared_ptr<CRoom> plain;
    std::shared_ptr<CRoom> notApplicable;
    std::shared_ptr<CRoom> noType;
    std::shared_ptr<CRoom> outside;
    AreaFloor()
    {
        plain = addRectangle(0, 0, 2000, 5000);            // 10 m2
        notApplicable = addRectangle(3000, 0, 2000, 2000); // 4 m2
        noType = addRectangle(6000, 0, 1000, 1000);        // 1 m2
        outside = addRectangle(8000, 0, 3000, 3000);       // 9 m2
        // The fourth room keeps its initial room type, which is enough to leave it out of the
        // total.
        for (const auto& room : {plain, notApplicable, outside})
            room->m_GetMainArea()->m_roomType = 5;
        // An extension value of 4 excludes the room even though it has a room type.
        notApplicable->m_extension = 4;
        outside->m_outside = 1;
        // Sections add their band area; leave them out of the sums here.
        for (const auto& room : floor->m_rooms)
            for (const auto& wall : room->m_walls)
                wall->m_sections.clear();
    }
};

TEST(Floor, TotalAreaLeavesOutExcludedRooms)
{
    AreaFloor f;
    // Only the plain room remains: 2000 x 5000 = 10000000. The rooms of 4, 1 and 9 square metres
    // are missing from the sum.
    EXPECT_EQ(f.floor->m_GetTotalArea(std::nullopt, *f.plan), 10000000);
    EXPECT_EQ(f.floor->m_GetTotalArea(0, *f.plan), 10000000);
    EXPECT_EQ(f.floor->m_GetTotalArea(2, *f.plan), 0);
    f.plain->m_isRoomInRoof = 1;
    EXPECT_EQ(f.floor->m_GetRoomInRoofArea(std::nullopt, *f.plan), 10000000);
    // Moving the room to group 2 takes it out of the sum even when no group number is passed, so
    // nullopt does not mean every group here.
    f.plain->m_squareAreaGroup = 2;
    EXPECT_EQ(f.floor->m_GetRoomInRoofArea(std::nullopt, *f.plan), 0);
}

TEST(Floor, AverageCeilingHeightIsAreaWeighted)
{
    PlanFixture fixture;
    auto small = fixture.addRectangle(0, 0, 2000, 5000);    // 10 m2
    auto large = fixture.addRectangle(3000, 0, 5000, 6000); // 30 m2
    auto outside = fixture.addRectangle(9000, 0, 5000, 6000);
    small->m_ceilingHeight = 2400;
    // A ceiling height can be stored as a negative number; m_GetCeilingHeight returns it without
    // the sign, and the average uses that value too.
    large->m_ceilingHeight = -2700;
    outside->m_ceilingHeight = 9000;
    outside->m_outside = 1;
    // (10 x 2400 + 30 x 2700) / 40 = 2625. The outside room's 9000 would raise this if it were
    // counted.
    EXPECT_EQ(fixture.floor->m_GetAverageCeilingHeight(std::nullopt, *fixture.plan), 2625);
    EXPECT_EQ(large->m_GetCeilingHeight(), 2700);
    PlanFixture empty;
    // With no rooms there is no area to divide by, and the answer is 0.
    EXPECT_EQ(empty.floor->m_GetAverageCeilingHeight(std::nullopt, *empty.plan), 0);
}

TEST(Floor, AreasOfHugeFloorsDoNotOverflow)
{
    PlanFixture fixture;
    // 100 m x 100 m: 10^10 mm2, far beyond 32 bits.
    auto hall = fixture.addRectangle(0, 0, 100000, 100000);
    // Needed for the same reason as in AreaFloor: a room without a type is left out of the total.
    hall->m_GetMainArea()->m_roomType = 5;
    for (const auto& wall : hall->m_walls)
        wall->m_sections.clear();
    EXPECT_EQ(fixture.floor->m_GetTotalArea(std::nullopt, *fixture.plan), 10000000000LL);
    EXPECT_EQ(hall->m_GetTypedSizeArea(), 10000000000LL);
}

TEST(Floor, SquareAreaGroupsAboveOneAscending)
{
    PlanFixture fixture;
    for (int group : {0, 1, 7, 3, 3})
        fixture.addRectangle(group * 5000, 0, 1000, 1000)->m_squareAreaGroup = group;
    // Groups 0 and 1 are not listed, the two rooms in group 3 give one entry, and 3 precedes 7
    // although 7 was added first.
    EXPECT_EQ(fixture.floor->m_GetSquareAreaGroupNumbers(), (std::vector<int32_t>{3, 7}));
    fixture.plan->m_customSquareAreaGroups = {"Stables"};
    const auto totals = fixture.floor->m_GetAreaGroupTotals(*fixture.plan);
    ASSERT_EQ(totals.size(), 3u);
    EXPECT_EQ(totals[0], std::make_pair(std::string("Main"), int64_t(1000000)));
    EXPECT_EQ(totals[1].first, "Stables");
    // Areas are summed within a group: two rooms of 1000 x 1000 give 2000000.
    EXPECT_EQ(totals[2], std::make_pair(std::string("Outbuildings"), int64_t(2000000)));
}

TEST(Floor, ExcludedRooms)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 1000, 1000);
    EXPECT_FALSE(fixture.floor->m_HasExcludedRooms());
    room->m_isExternal = 1;
    EXPECT_TRUE(fixture.floor->m_HasExcludedRooms());
    room->m_isExternal = 0;
    room->m_extension = 4;
    EXPECT_TRUE(fixture.floor->m_HasExcludedRooms());
    // The result tells whether a separate heat loss mesh was made. One excluded room is enough to
    // need it.
    EXPECT_TRUE(fixture.floor->m_RebuildMesh());
    EXPECT_NE(fixture.floor->m_heatLossMesh, nullptr);
    room->m_extension = 0;
    // Once no room is excluded, the rebuild also drops the earlier heat loss mesh, so no outdated
    // one remains.
    EXPECT_FALSE(fixture.floor->m_RebuildMesh());
    EXPECT_EQ(fixture.floor->m_heatLossMesh, nullptr);
    fixture.floor->m_RebuildMeshKeepingData();
    EXPECT_EQ(fixture.meshes.copies, 1);
}

TEST(Floor, ExportOrderByPriority)
{
    PlanFixture fixture;
    auto a = fixture.addRectangle(0, 0, 1000, 1000);
    auto b = fixture.addRectangle(2000, 0, 1000, 1000);
    auto c = fixture.addRectangle(4000, 0, 1000, 1000);
    auto d = fixture.addRectangle(6000, 0, 1000, 1000);
    b->m_priority = 2;
    d->m_priority = 1;
    // On the main floor the first room leads, although it has no priority. Then come priorities 1
    // and 2, and last the room without one.
    EXPECT_EQ(fixture.floor->m_GetRoomsInExportOrder(), (std::vector<std::shared_ptr<CRoom>>{a, d, b, c}));
    fixture.floor->m_isMainFloor = false;
    // Off the main floor A's key is 90001: it comes last.
    EXPECT_EQ(fixture.floor->m_GetRoomsInExportOrder(), (std::vector<std::shared_ptr<CRoom>>{d, b, c, a}));
}

class CountingPreparer : public Tarvex::RoomDrawingPreparer {
public:
    int rooms = 0;
    // Counts the calls only, so the test can see whether the floor handed over any room.
    void m_PrepareRoom(const std::shared_ptr<CFloor>&, const std::shared_ptr<CRoom>&) override { ++rooms; }
    std::shared_ptr<CMetaDraw> m_DrawExtraWall(const CExtraWall&) override { return nullptr; }
};

TEST(Floor, NoDrawingPreparationOnAFloorNotOwned)
{
    PlanFixture fixture;
    fixture.addRectangle(0, 0, 1000, 1000);
    CountingPreparer preparer;
    EXPECT_TRUE(fixture.floor->m_PrepareRoomsForDrawing(preparer));
    EXPECT_EQ(preparer.rooms, 1);
    // This floor lives on the stack and no shared pointer owns it, while m_PrepareRoom takes the
    // floor as a shared pointer. The floor therefore refuses and returns false.
    CFloor loose(*fixture.plan);
    // Sharing the room list shows that the refusal comes from the ownership and not from an empty
    // floor.
    loose.m_rooms = fixture.floor->m_rooms;
    EXPECT_FALSE(loose.m_PrepareRoomsForDrawing(preparer));
    EXPECT_EQ(preparer.rooms, 1);
}

class EchoDescriber : public Tarvex::RoomDescriber {
public:
    std::string m_BuildRoomDescriptionBlock(const CRoom& room) override
    {
        // The id in brackets makes both the choice of rooms and their order readable in the joined
        // text.
        return std::string("[").append(std::to_string(room.m_id)).append("]");
    }
};

TEST(Floor, OutsideAreasAreDescribedInOrder)
{
    PlanFixture fixture;
    EchoDescriber describer;
    fixture.plan->m_services.describer = &describer;
    // This room stays without the outside flag, so its id must not appear in the text.
    auto inside = fixture.addRectangle(0, 0, 1000, 1000);
    auto garden = fixture.addRectangle(2000, 0, 1000, 1000);
    auto yard = fixture.addRectangle(4000, 0, 1000, 1000);
    garden->m_outside = 1;
    yard->m_outside = 1;
    EXPECT_EQ(fixture.floor->m_DescribeOutsideAreas(),
              std::string("[")
                  .append(std::to_string(garden->m_id))
                  .append("][")
                  .append(std::to_string(yard->m_id))
                  .append("]"));
}

TEST(Floor, ExtentMoveAndSnap)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    fixture.floor->m_CalcExtent(false);
    EXPECT_EQ(fixture.floor->m_extent, CMRect(0, 0, 4000, 3000));
    // Calculating the floor's extent updates the plan's extent as well.
    EXPECT_EQ(fixture.plan->m_extent, CMRect(0, 0, 4000, 3000));
    fixture.floor->m_MoveBy(CMPoint(100, -50));
    EXPECT_EQ(room->m_walls[0]->m_start, CMPoint(100, -50));
    // The cached bounds move along with the walls: left and right by 100, top and bottom by -50.
    EXPECT_EQ(room->m_bounds, CMRect(100, -50, 4100, 2950));
    // A line from the left towards the room meets its left wall.
    const SnapPoint snap = fixture.floor->m_FindSnapPoint(CMLine(-2000, 1000, 1, 0), nullptr, false, -1);
    EXPECT_TRUE(snap.found);
    EXPECT_EQ(snap.x, 100);
    EXPECT_EQ(snap.y, 1000);
    // The last argument is a minimum distance from the line's start. The left wall is 2100 away
    // and is passed over; the right wall at 4100 is 6100 away and is taken.
    const SnapPoint far = fixture.floor->m_FindSnapPoint(CMLine(-2000, 1000, 1, 0), nullptr, false, 3000);
    EXPECT_TRUE(far.found);
    EXPECT_EQ(far.x, 4100);
    // The second argument names a room to ignore. It is the only room here, so nothing is found.
    EXPECT_FALSE(fixture.floor->m_FindSnapPoint(CMLine(-2000, 1000, 1, 0), room.get(), false, -1).found);
}

TEST(Floor, RecalculateRoomsBuildsSharedSections)
{
    PlanFixture fixture;
    auto upper = fixture.addRectangle(0, 0, 4000, 3000);
    // The gap of 100 between the rooms, from y 3000 to 3100, is the thickness of the shared wall
    // expected below.
    auto lower = fixture.addRectangle(0, 3100, 4000, 3000);
    Tarvex::RoomCalculator calculator;
    calculator.m_CalculateFloor(*fixture.floor, fixture.plan->m_mapping, 0);
    // The upper room's bottom wall (third) runs from (4000,3000) to (0,3000).
    auto bottom = upper->m_walls[2];
    // The two rooms have the same width, so one section covers the whole wall.
    ASSERT_EQ(bottom->m_sections.size(), 1u);
    EXPECT_EQ(bottom->m_sections[0]->m_otherWall.lock(), lower->m_walls[0]);
    EXPECT_FALSE(bottom->m_IsExteriorAt(2000));
    EXPECT_EQ(bottom->m_GetRoomAcross(2000), lower);
    EXPECT_EQ(bottom->m_GetThicknessAt(2000, fixture.plan->m_GetThicknesses()), 100);
    EXPECT_TRUE(upper->m_walls[0]->m_IsExteriorAt(2000));
    // Nothing lies beyond the upper room's top wall, so the thickness for exterior walls applies
    // instead of the gap.
    EXPECT_EQ(upper->m_walls[0]->m_GetThicknessAt(2000, fixture.plan->m_GetThicknesses()), 200);
    EXPECT_TRUE(fixture.floor->m_calculated);
    // A custom thickness is carried across to the other room's section.
    bottom->m_sections[0]->m_SetCustomThickness(150);
    // The setter reaches the paired section. Writing m_customThickness directly would change one
    // side only.
    EXPECT_EQ(lower->m_walls[0]->m_sections[0]->m_customThickness, 150);
    EXPECT_EQ(lower->m_walls[0]->m_GetInternalThickness(), 150);
}

TEST(Floor, StepsAfterAPlanWasRead)
{
    PlanFixture fixture;
    // The corner at (2000, 0) lies on the straight top edge, so the first two walls are in line
    // and can be merged.
    auto room = fixture.addRoom({{0, 0}, {2000, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
    EXPECT_TRUE(fixture.floor->m_CheckAfterLoad(*fixture.plan, false));
    fixture.floor->m_AfterLoadUpdate();
    fixture.floor->m_RefreshAfterLoad();
    EXPECT_EQ(fixture.floor->m_extent, CMRect(0, 0, 4000, 3000));
    EXPECT_TRUE(fixture.floor->m_meshBuilt);
    // Repair merges the wall in line with its neighbour.
    EXPECT_TRUE(fixture.floor->m_AfterAllLoaded());
    // Five walls become four after the merge.
    EXPECT_EQ(room->m_walls.size(), 4u);

    auto broken = fixture.floor->m_NewRoom();
    broken->m_AppendWall(&fixture.factory, broken)->m_start = CMPoint(0, 0);
    broken->m_AppendWall(&fixture.factory, broken)->m_start = CMPoint(100, 0);
    // Two walls enclose no area. This one room makes the whole floor fail, although the other room
    // is sound.
    EXPECT_FALSE(fixture.floor->m_CheckAfterLoad(*fixture.plan, false));
    EXPECT_FALSE(fixture.floor->m_AfterAllLoaded());
}
