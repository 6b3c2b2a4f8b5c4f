/*
 * Exercises the plan object CQVRData: its counters, load-issue text, extension table, floor
 * lookups, signatures and refresh calls. Simple cases use a bare plan; those needing floors, rooms
 * or callbacks use PlanFixture, whose host supplies the tick and records log lines, preview clears
 * and zoom calls for the test to read back. ThreeFloors puts a floor on each side of the fixture's
 * own one for the neighbour lookups. Many cases read or seed state before the call under test, so
 * the order of their lines matters.
 */
#include <gtest/gtest.h>

#include "model/RoomCalculator.h"
#include "tests/support/PlanFixture.h"

using namespace tarvex_test;

TEST(QVRData, NewPlanCountersAndThicknesses)
{
    CQVRData plan;
    EXPECT_EQ(plan.m_itemCounter, 1);
    // The second value is the external thickness, the one m_SetExternalThickness changes.
    EXPECT_EQ(plan.m_GetThicknesses(), (StandardThicknesses{100, 200}));
    // The id handed out is the counter's value before it moves on, so a counter of 1 gives 1 and
    // then 2. The check of m_itemCounter has to come before these calls.
    EXPECT_EQ(plan.m_TakeItemId(), 1);
    EXPECT_EQ(plan.m_TakeItemId(), 2);
    EXPECT_EQ(plan.m_fileVersion, 2022110400);
    EXPECT_EQ(plan.m_ukNation, 0);
    EXPECT_EQ(plan.m_previousWindowIdForEpcData, -1);
}

TEST(QVRData, LoadIssuesArePrependedAndClearedByEmptyText)
{
    CQVRData plan;
    plan.m_AddLoadIssue("A", 3);
    EXPECT_EQ(plan.m_loadIssue, "A(3)");
    // A negative number leaves out the brackets, while 0 is still written as "(0)". The newest
    // issue goes in front, separated by a dot.
    plan.m_AddLoadIssue("B", -1);
    EXPECT_EQ(plan.m_loadIssue, "B.A(3)");
    plan.m_AddLoadIssue("C", 0);
    EXPECT_EQ(plan.m_loadIssue, "C(0).B.A(3)");
    // Empty text is the reset command: it drops the whole list instead of adding an empty entry.
    plan.m_AddLoadIssue("", 0);
    EXPECT_EQ(plan.m_loadIssue, "");
}

// A file with very many issues records the first ones and counts the rest,
// so each issue costs a bounded time and the load stays linear.
TEST(QVRData, LoadIssuesBeyondTheRecordedOnesAreCounted)
{
    CQVRData plan;
    // The first 100 issues, 0 to 99, are stored; the other 200000 - 100 = 199900 only raise the
    // count shown in front.
    for (int i = 0; i < 200000; ++i)
        plan.m_AddLoadIssue("I", i);
    // rfind with position 0 can match only at the start of the text, so this is a prefix test that
    // doesn't search the long string.
    EXPECT_EQ(plan.m_loadIssue.rfind("KnownLoadIssue-NotRecorded-199900.I(99).I(98).", 0), 0u)
        << plan.m_loadIssue.substr(0, 80);
    // The oldest issue stays at the very end; the expected tail is ten characters long.
    EXPECT_EQ(plan.m_loadIssue.substr(plan.m_loadIssue.size() - 10), ".I(1).I(0)");
    // The reset must clear the count of unrecorded issues too, or the next text would still begin
    // with the KnownLoadIssue entry.
    plan.m_AddLoadIssue("", 0);
    plan.m_AddLoadIssue("A", 3);
    EXPECT_EQ(plan.m_loadIssue, "A(3)");
}

TEST(QVRData, ExtensionRoomCountNeverBelowZero)
{
    CQVRData plan;
    // No entry exists for extension 2 yet. The call creates one and stops the count at 0 instead
    // of storing -5.
    plan.m_AddToExtensionRoomCount(2, -5);
    // Tested before the lookups below, because indexing a map creates a missing entry and would
    // hide that the call had made none.
    ASSERT_TRUE(plan.m_extensions.count(2));
    EXPECT_EQ(plan.m_extensions[2].roomCount, 0);
    EXPECT_EQ(plan.m_extensions[2].number, 2);
    // 0 + 3 - 1 gives 2. Had the -5 been kept underneath, the result would be -3.
    plan.m_AddToExtensionRoomCount(2, 3);
    plan.m_AddToExtensionRoomCount(2, -1);
    EXPECT_EQ(plan.m_extensions[2].roomCount, 2);
}

TEST(QVRData, ExtensionConstructionCountsOnlyEntriesInUse)
{
    CQVRData plan;
    // The setters store their values whether or not the extension is in use; the getters decide
    // whether to show them.
    plan.m_SetExtensionConstruction(3, 4);
    plan.m_SetExtensionInsulation(3, 2);
    plan.m_SetExtensionConstruction(2, 5);
    plan.m_SetExtensionInsulation(2, 1);
    // Extension 3 (alternative wall) is in use without rooms, 2 is not.
    EXPECT_EQ(plan.m_GetExtensionConstruction(3), 4);
    EXPECT_EQ(plan.m_GetExtensionInsulation(3), 2);
    EXPECT_EQ(plan.m_GetExtensionConstruction(2), 0);
    EXPECT_EQ(plan.m_GetExtensionInsulation(2), 0);
    // An extension that was never set reads as 0, the same as one that is not in use.
    EXPECT_EQ(plan.m_GetExtensionConstruction(7), 0);
    // One room puts extension 2 in use, and the 5 and 1 stored earlier appear without being set
    // again.
    plan.m_AddToExtensionRoomCount(2, 1);
    EXPECT_EQ(plan.m_GetExtensionConstruction(2), 5);
    EXPECT_EQ(plan.m_GetExtensionInsulation(2), 1);
}

TEST(QVRData, SquareAreaGroupsBuiltInThenCustom)
{
    CQVRData plan;
    // Custom groups are numbered on from the built-in ones, which end at 6: "Stables" at index 0
    // becomes 7 and "Barn" at index 1 becomes 8.
    plan.m_customSquareAreaGroups = {"Stables", "Barn"};
    // The match is case-sensitive, so "annex" fails where "Annex" gives 4. A failed search returns
    // number 0 with false.
    const std::tuple<const char*, int32_t, bool> cases[]
        = {{"Main", 1, true},   {"Annex", 4, true}, {"Roof Terrace", 6, true}, {"Stables", 7, true}, {"Barn", 8, true},
           {"annex", 0, false}, {"", 0, false}};
    for (const auto& [name, number, found] : cases)
        EXPECT_EQ(plan.m_FindSquareAreaGroup(name), std::make_pair(number, found)) << name;
    EXPECT_EQ(plan.m_GetSquareAreaGroupName(8), "Barn");
    // 0 stands for no group, so the reverse lookup gives empty text for it.
    EXPECT_EQ(plan.m_GetSquareAreaGroupName(0), "");
}

TEST(QVRData, DuplicateItemIdsAreRenumberedAfterLoading)
{
    PlanFixture fixture;
    CQVRData& plan = *fixture.plan;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    auto first = fixture.addItem(room, room->m_walls[0], 100);
    auto second = fixture.addItem(room, room->m_walls[0], 200);
    auto third = fixture.addItem(room, room->m_walls[0], 300);
    first->m_id = 5;
    second->m_id = 5;
    third->m_id = 57;
    // Put back to 1 so that the 58 checked below can come only from the registered ids.
    plan.m_itemCounter = 1;
    // The first item to register an id keeps it; a later one with the same id is set aside. New
    // ids wait until loading ends, because one given out early could clash with an id still to be
    // registered.
    plan.m_RegisterLoadedItemId(5, first);
    plan.m_RegisterLoadedItemId(5, second);
    plan.m_RegisterLoadedItemId(57, third);
    // The counter is kept one past the largest registered id: 57 + 1 = 58.
    EXPECT_EQ(plan.m_itemCounter, 58);
    // The item set aside takes 58 and moves the counter to 59. The two working lists are emptied
    // so that they don't carry over into another load.
    plan.m_RenumberDuplicateItems();
    EXPECT_EQ(first->m_id, 5);
    EXPECT_EQ(second->m_id, 58);
    EXPECT_EQ(plan.m_itemCounter, 59);
    EXPECT_TRUE(plan.m_loadedItemIds.empty());
    EXPECT_TRUE(plan.m_itemsWithTakenIds.empty());
}

TEST(QVRData, ChangeMarksRecordTheFirstTickOnly)
{
    PlanFixture fixture;
    CQVRData& plan = *fixture.plan;
    // Start as a saved, untouched plan, so that both marks can be seen to change.
    plan.m_saved = true;
    plan.m_untouched = 1;
    fixture.host.tick = 1234;
    plan.m_SetPlanChanged();
    EXPECT_FALSE(plan.m_saved);
    EXPECT_EQ(plan.m_untouched, 0);
    EXPECT_EQ(plan.m_firstChangeTick, 1234);
    EXPECT_EQ(fixture.host.previewClears, 1);
    // A second change at a later tick must leave the recorded 1234 alone, as it marks when the
    // plan first changed.
    fixture.host.tick = 9999;
    plan.m_SetPlanChanged();
    EXPECT_EQ(plan.m_firstChangeTick, 1234);
}

TEST(QVRData, AddressAndPathName)
{
    PlanFixture fixture;
    CQVRData& plan = *fixture.plan;
    // Line breaks at both ends are trimmed, while the one between the two address lines stays.
    plan.m_SetAddress("\r\n\r\n1 High St\r\nFlat 2\r\n");
    EXPECT_EQ(plan.m_address, "1 High St\r\nFlat 2");
    plan.m_town = "Town";
    plan.m_postCode = "AB1 2CD";
    // Town and post code follow on lines of their own, with no break after the last one.
    EXPECT_EQ(plan.m_GetAddressText(), "1 High St\r\nFlat 2\r\nTown\r\nAB1 2CD");
    // The title is the file name without folder and extension. Setting a path also marks the
    // document as open.
    plan.m_SetPathName("C:\\plans\\house.qvrxml");
    EXPECT_EQ(plan.m_title, "house");
    EXPECT_EQ(plan.m_documentOpen, 1);
    plan.m_CloseDocument();
    EXPECT_EQ(plan.m_documentOpen, 0);
    EXPECT_EQ(plan.m_title, "");
    EXPECT_EQ(plan.m_planGUID, "");
    // An ASSERT, since back() on an empty log would be undefined behaviour.
    ASSERT_FALSE(fixture.host.log.empty());
    // Closing goes through the GUID setter, which names its caller, and this is the last message
    // that closing writes.
    EXPECT_EQ(fixture.host.log.back(), "CQVRData::setPlanGUID to ''. calledBy = 'CQVRData::m_CloseDocument'\r\n");
}

TEST(QVRData, ExternalThicknessChangeClearsDrawingExtents)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    // Non-empty rectangles, so that clearing them can be told from never having set them.
    room->m_drawRect = CMRect(1, 2, 3, 4);
    fixture.floor->m_drawExtent = CMRect(1, 2, 3, 4);
    // 200 is the thickness a new plan starts with. Setting an equal value is no change, so the
    // stored extents survive.
    fixture.plan->m_SetExternalThickness(200);
    EXPECT_EQ(room->m_drawRect, CMRect(1, 2, 3, 4));
    // A real change makes both the room rectangle and the floor extent out of date, so both are
    // emptied.
    fixture.plan->m_SetExternalThickness(300);
    EXPECT_TRUE(room->m_drawRect.m_IsEmpty());
    EXPECT_TRUE(fixture.floor->m_drawExtent.m_IsEmpty());
    EXPECT_EQ(fixture.plan->m_GetThicknesses().external, 300);
}

// Floors B, G (main) and 1, lowest first.
struct ThreeFloors : PlanFixture {
    std::shared_ptr<CFloor> basement;
    std::shared_ptr<CFloor> ground;
    std::shared_ptr<CFloor> first;
    ThreeFloors()
    {
        // The floor that PlanFixture made serves as the middle one and carries the main-floor
        // flag.
        ground = floor;
        // Inserting at 0 moves the ground floor to index 1, so that 2 is then the place right
        // after it. The two calls can't be swapped.
        basement = plan->m_AddFloor(0);
        first = plan->m_AddFloor(2);
    }
};

TEST(QVRData, ReferenceFloorLooksTowardsTheMainFloor)
{
    ThreeFloors f;
    ASSERT_TRUE(f.ground->m_isMainFloor);
    ASSERT_FALSE(f.basement->m_isMainFloor);
    // The main floor is the end point of the search and has no reference of its own.
    EXPECT_EQ(f.plan->m_GetReferenceFloor(f.ground.get()), nullptr);
    EXPECT_EQ(f.plan->m_GetReferenceFloor(f.first.get()), f.ground);
    EXPECT_EQ(f.plan->m_GetReferenceFloor(f.basement.get()), f.ground);
    // Without a main-floor flag every floor looks at the floor after it.
    f.ground->m_isMainFloor = false;
    EXPECT_EQ(f.plan->m_GetReferenceFloor(f.basement.get()), f.ground);
    // The top floor has no floor after it, hence null.
    EXPECT_EQ(f.plan->m_GetReferenceFloor(f.first.get()), nullptr);
    // With no flag set, the last floor of this plan is taken as the main one.
    EXPECT_EQ(f.plan->m_GetMainFloor(), f.first);
}

TEST(QVRData, StairsReachingAFloorComeFromBothNeighbours)
{
    ThreeFloors f;
    auto upperRoom = f.addRectangle(0, 0, 4000, 3000, f.first.get());
    auto lowerRoom = f.addRectangle(0, 0, 4000, 3000, f.basement.get());
    // The last argument is the direction of the stairs: 1 leads down and 0 leads up, as the
    // results below show.
    auto upDown = std::make_shared<FakeRoomItem>(upperRoom, f.plan.get(), 1);
    auto upUp = std::make_shared<FakeRoomItem>(upperRoom, f.plan.get(), 0);
    auto lowUp = std::make_shared<FakeRoomItem>(lowerRoom, f.plan.get(), 0);
    auto lowDown = std::make_shared<FakeRoomItem>(lowerRoom, f.plan.get(), 1);
    f.first->m_stairs = {upUp, upDown};
    f.basement->m_stairs = {lowDown, lowUp};
    {
        // m_stairs doesn't own its items, so this one ends with the block and leaves an expired
        // entry. It leads down like upDown, so it would be a third result if expired entries were
        // not skipped.
        auto gone = std::make_shared<FakeRoomItem>(upperRoom, f.plan.get(), 1);
        f.first->m_stairs.push_back(gone);
    }
    const auto stairs = f.plan->m_GetStairsReachingFloor(f.ground.get());
    ASSERT_EQ(stairs.size(), 2u);
    // Stairs down from the floor above come first, then stairs up from the floor below. The two
    // that lead away from the ground floor, upUp and lowDown, are left out.
    EXPECT_EQ(stairs[0], upDown);
    EXPECT_EQ(stairs[1], lowUp);
    // A floor's own stairs don't count as reaching it, and the ground floor has none.
    EXPECT_TRUE(f.plan->m_GetStairsReachingFloor(f.first.get()).empty());
}

TEST(QVRData, AdjacentFloorsAndEmptyExtraFloor)
{
    ThreeFloors f;
    // True asks for the floor below, false for the one above; past either end the answer is null.
    EXPECT_EQ(f.plan->m_GetAdjacentFloor(f.ground.get(), true), f.basement);
    EXPECT_EQ(f.plan->m_GetAdjacentFloor(f.ground.get(), false), f.first);
    EXPECT_EQ(f.plan->m_GetAdjacentFloor(f.basement.get(), true), nullptr);
    EXPECT_EQ(f.plan->m_GetAdjacentFloor(f.first.get(), false), nullptr);
    f.plan->m_currentFloor = f.first;
    EXPECT_TRUE(f.plan->m_IsCurrentExtraFloorEmpty());
    // The ground floor has no rooms either, but it is not an extra floor, so the answer is false.
    f.plan->m_currentFloor = f.ground;
    EXPECT_FALSE(f.plan->m_IsCurrentExtraFloorEmpty());
    f.plan->m_RemoveFloor(f.first.get());
    f.plan->m_RemoveFloor(f.basement.get());
    EXPECT_FALSE(f.plan->m_IsCurrentExtraFloorEmpty());
}

TEST(QVRData, CurrentRoomLivesOnItsFloor)
{
    ThreeFloors f;
    auto room = f.addRectangle(0, 0, 4000, 3000, f.first.get());
    // Choosing a room also makes its floor current, which is why the first floor is expected
    // without being set.
    f.plan->m_SetCurrentRoom(room);
    EXPECT_EQ(f.plan->m_GetCurrentFloor(), f.first);
    EXPECT_EQ(f.plan->m_GetCurrentRoom(), room);
    // Makes the host ask for a new fit after the reset. The plan only notes it in m_fitPending and
    // leaves the zoom to the next refresh.
    f.host.refitAfterReset = true;
    f.plan->m_ResetCurrentRoom();
    EXPECT_EQ(f.plan->m_GetCurrentRoom(), nullptr);
    EXPECT_TRUE(f.plan->m_fitPending);
    f.plan->m_fitOptions.m_recomputeScale = true;
    // The refresh passes the chosen options to the host once and then clears the pending mark, so
    // a later refresh doesn't fit again.
    f.plan->m_RefreshView();
    EXPECT_EQ(f.host.zoomCalls, 1);
    EXPECT_EQ(f.host.lastFit, (Tarvex::ZoomFitOptions{false, true, false}));
    EXPECT_FALSE(f.plan->m_fitPending);
}

TEST(QVRData, BedroomsAndBathroomsCountRoomListsOnly)
{
    PlanFixture fixture;
    auto bedroom = fixture.addRectangle(0, 0, 3000, 3000);
    // Room type 1 counts as a bedroom and 2 as a bathroom.
    bedroom->m_GetMainArea()->m_roomType = 1;
    auto bathroom = fixture.addRectangle(3100, 0, 2000, 2000);
    bathroom->m_GetMainArea()->m_roomType = 2;
    // A side is a CRoom built on the m_sides list instead of m_rooms. It gets the bedroom type
    // too, so counting sides would give 2 bedrooms.
    auto side = std::make_shared<CRoom>(fixture.floor, &fixture.floor->m_sides, nullptr, 0);
    // Gives the side the main area that the next line writes to.
    side->m_AddNamedArea(nullptr, 14, "");
    side->m_GetMainArea()->m_roomType = 1;
    fixture.floor->m_sides.push_back(side);
    EXPECT_EQ(fixture.plan->m_CountBedrooms(), 1);
    EXPECT_EQ(fixture.plan->m_CountBathrooms(), 1);
    EXPECT_TRUE(side->m_IsSide());
    EXPECT_FALSE(bedroom->m_IsSide());
}

TEST(QVRData, CompassIsMadeOnce)
{
    PlanFixture fixture;
    fixture.plan->m_EnsureCompass();
    auto compass = fixture.plan->m_compass;
    ASSERT_NE(compass, nullptr);
    fixture.plan->m_EnsureCompass();
    EXPECT_EQ(fixture.plan->m_compass, compass);
}

TEST(QVRData, RoomAndWallIdsComeFromThePlanCounters)
{
    PlanFixture fixture;
    auto a = fixture.addRectangle(0, 0, 4000, 3000);
    auto b = fixture.addRectangle(5000, 0, 4000, 3000);
    EXPECT_NE(a->m_id, b->m_id);
    EXPECT_NE(a->m_walls[0]->m_id, b->m_walls[0]->m_id);
    EXPECT_TRUE(fixture.plan->m_CollectWallsNeedingIds().empty());
    // Two faults to repair: a room id used twice and a wall without an id, shown by -1.
    b->m_id = a->m_id;
    a->m_walls[1]->m_id = -1;
    // A duplicate room id is treated like a missing one. Walls are not touched here, so the wall
    // with -1 is still reported afterwards.
    fixture.plan->m_AssignMissingRoomIds();
    EXPECT_NE(a->m_id, b->m_id);
    ASSERT_EQ(fixture.plan->m_CollectWallsNeedingIds().size(), 1u);
}

TEST(QVRData, SignaturesCompareRoomByRoom)
{
    PlanFixture fixture;
    fixture.addRectangle(0, 0, 4000, 3000);
    auto moved = fixture.addRectangle(5000, 0, 4000, 3000);
    const std::string before = fixture.plan->m_CalcCoreSignature();
    EXPECT_DOUBLE_EQ(fixture.plan->m_CompareSignatures(before, before), 1.0);
    // Moving one corner by a single unit is enough to make this room differ, so 1 of 2 rooms
    // matches and the result is 0.5.
    moved->m_walls[0]->m_start = CMPoint(5001, 0);
    EXPECT_DOUBLE_EQ(fixture.plan->m_CompareSignatures(before, fixture.plan->m_CalcCoreSignature()), 0.5);
    EXPECT_EQ(fixture.host.log.back(), "1 of 2 of the rooms are the same as when the signature was created.\r\n");
}

TEST(QVRData, RecalculatePlanRebuildsMeshesAndTakesTheMapping)
{
    PlanFixture fixture;
    fixture.addRectangle(0, 0, 4000, 3000);
    CQVRMapping mapping;
    mapping.m_scale = 20000;
    // With no document open the call returns without building a mesh.
    fixture.plan->m_documentOpen = 0;
    fixture.plan->m_RecalculatePlan(mapping, false);
    EXPECT_EQ(fixture.meshes.built, 0);
    fixture.plan->m_documentOpen = 1;
    fixture.plan->m_RecalculatePlan(mapping, false);
    EXPECT_EQ(fixture.meshes.built, 1);
    EXPECT_EQ(fixture.plan->m_mapping.m_scale, 20000);
    EXPECT_TRUE(fixture.floor->m_meshBuilt);
    EXPECT_TRUE(fixture.floor->m_calculated);
}

TEST(QVRData, CheckWallsAndRecalculateReportsInvalidWalls)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    Tarvex::RoomCalculator calculator;
    // Empty text means that the walls are valid.
    EXPECT_EQ(fixture.plan->m_CheckWallsAndRecalculate(calculator), "");
    // A bow tie: two walls cross.
    room->m_walls[1]->m_start = CMPoint(4000, 3000);
    // The corners now run (0, 0), (4000, 3000), (4000, 0), (0, 3000), so walls 0 and 2 cross at
    // (2000, 1500).
    room->m_walls[2]->m_start = CMPoint(4000, 0);
    // Each wall stores its vector apart from its start, so the vectors must be worked out again
    // after the starts move.
    room->m_CalcWallVectors();
    EXPECT_EQ(fixture.plan->m_CheckWallsAndRecalculate(calculator), "The walls were not valid.");
}

namespace {

// Writes the floor callbacks into one list, so that their order can be compared as well as their
// number.
class BracketHost : public RecordingHost {
public:
    std::vector<std::string> calls;
    void m_BeginFloorRefresh() override { calls.push_back("begin"); }
    void m_EndFloorRefresh() override { calls.push_back("end"); }
    void m_OnFloorMadeCurrent(const std::shared_ptr<CFloor>&) override { calls.push_back("floor"); }
};

} // namespace

TEST(QVRData, CurrentFloorRefreshIsBracketedAndTitlesAreCleared)
{
    PlanFixture fixture;
    BracketHost host;
    // Swapped in after the fixture is built, so callbacks made during its setup are not in the
    // list.
    fixture.plan->m_services.host = &host;
    fixture.plan->m_RefreshCurrentFloor();
    // The floor is current already, so no "floor" call appears between the brackets.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"begin", "end"}));
    auto other = fixture.plan->m_AddFloor(1);
    fixture.plan->m_currentFloor = other;
    // Adding a floor may have called the host, so the list starts afresh.
    host.calls.clear();
    // A floor that is not current runs the hook once; the current floor is restored.
    fixture.floor->m_RefreshAsCurrent();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"floor"}));
    EXPECT_EQ(fixture.plan->m_GetCurrentFloor(), other);

    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    // Drops the stored drawings of the floor title and of the room's area title.
    fixture.plan->m_InvalidateAllTitles();
    EXPECT_EQ(fixture.floor->m_titleItem->m_GetMetaDraw(), nullptr);
    EXPECT_EQ(room->m_GetMainArea()->m_titleItem->m_GetMetaDraw(), nullptr);
}
