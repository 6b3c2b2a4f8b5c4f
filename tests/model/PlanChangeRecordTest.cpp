// The plan's change record: what a mark stamps, what a step asks, and the
// plan operations that must mark everything.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "model/PlanChangeRecord.h"
#include "tests/support/PlanFixture.h"

namespace tarvex_test {
namespace PlanChangeRecordTest {

using Tarvex::ChangeKind;
using Tarvex::PlanChangeRecord;

// Two floors of two rooms each.
struct RecordPlan : FakePlan {
    // These handles keep both floors alive after an operation drops them from the plan, so a test
    // can still query a removed floor.
    std::shared_ptr<CFloor> ground;
    std::shared_ptr<CFloor> upper;
    RecordPlan()
    {
        ground = plan->m_AddFloor(0);
        upper = plan->m_AddFloor(1);
        for (const auto& floor : {ground, upper}) {
            addRectangle(*floor, 0, 0, 3000, 2000);
            addRectangle(*floor, 3100, 0, 2000, 2000);
        }
    }
    // Refers to the plan's own record, not a copy, so each call sees the marks made since and,
    // after a take-over, the record then in force.
    PlanChangeRecord& Record() { return plan->m_changes; }
    CRoom& Room(const std::shared_ptr<CFloor>& floor, size_t index) { return *floor->m_rooms.at(index); }
};

// A mark climbs from a room to its floor and a floor's mark reaches down to its rooms, but neither
// touches a sibling. A Stored mark also answers for Drawing, while a Drawing mark leaves Stored
// unchanged.
TEST(PlanChangeRecord, ARoomsMarkIsSeenOnTheRoomAndItsFloorOnlyAndAfterTheTimeKept)
{
    RecordPlan p;
    // A mark counts only if it was made after the time kept, so asking straight away finds nothing
    // even though building the plan marked it.
    const auto since = p.Record().m_Now();
    EXPECT_FALSE(p.Record().m_AnythingChangedSince(since, ChangeKind::Drawing));

    p.Record().m_MarkRoom(p.Room(p.ground, 1), ChangeKind::Stored);
    EXPECT_TRUE(p.Record().m_RoomChangedSince(p.Room(p.ground, 1), since, ChangeKind::Stored));
    EXPECT_TRUE(p.Record().m_RoomChangedSince(p.Room(p.ground, 1), since, ChangeKind::Drawing));
    EXPECT_FALSE(p.Record().m_RoomChangedSince(p.Room(p.ground, 0), since, ChangeKind::Stored));
    EXPECT_TRUE(p.Record().m_FloorChangedSince(*p.ground, since, ChangeKind::Stored));
    EXPECT_FALSE(p.Record().m_FloorChangedSince(*p.upper, since, ChangeKind::Stored));
    // A step that looked after the mark sees nothing.
    const auto later = p.Record().m_Now();
    EXPECT_FALSE(p.Record().m_RoomChangedSince(p.Room(p.ground, 1), later, ChangeKind::Drawing));
    EXPECT_FALSE(p.Record().m_AnythingChangedSince(later, ChangeKind::Drawing));

    // A drawing change is not a change of the stored form.
    p.Record().m_MarkRoom(p.Room(p.upper, 0), ChangeKind::Drawing);
    EXPECT_TRUE(p.Record().m_RoomChangedSince(p.Room(p.upper, 0), later, ChangeKind::Drawing));
    EXPECT_FALSE(p.Record().m_RoomChangedSince(p.Room(p.upper, 0), later, ChangeKind::Stored));
    EXPECT_FALSE(p.Record().m_FloorChangedSince(*p.upper, later, ChangeKind::Stored));

    // A floor's own mark (its mesh, its room list) reaches each of its rooms.
    const auto beforeFloor = p.Record().m_Now();
    p.Record().m_MarkFloor(*p.upper, ChangeKind::Stored);
    EXPECT_TRUE(p.Record().m_RoomChangedSince(p.Room(p.upper, 1), beforeFloor, ChangeKind::Stored));
    EXPECT_FALSE(p.Record().m_RoomChangedSince(p.Room(p.ground, 1), beforeFloor, ChangeKind::Stored));
}

// Each plan operation that cannot say what it changed marks everything: a
// time kept before it reads every room of every floor as changed.
TEST(PlanChangeRecord, OperationsThatCannotTellMarkEverything)
{
    struct Case {
        std::string name;
        std::function<void(RecordPlan&)> operation;
    };
    const Case cases[] = {
        {"the plan noted as changed", [](RecordPlan& p) { p.plan->m_SetPlanChanged(); }},
        {"a floor added", [](RecordPlan& p) { p.plan->m_AddFloor(2); }},
        {"a floor removed", [](RecordPlan& p) { p.plan->m_RemoveFloor(p.upper.get()); }},
        {"the document closed", [](RecordPlan& p) { p.plan->m_CloseDocument(); }},
        {"a room added", [](RecordPlan& p) { p.ground->m_NewRoom(); }},
    };
    for (const Case& c : cases) {
        RecordPlan p;
        const auto since = p.Record().m_Now();
        c.operation(p);
        // Adding a room is the exception: it marks its own floor and leaves the other alone. The
        // case is found by its name, so renaming it without this line would make the test expect
        // the upper floor to change.
        const bool upperToo = c.name != "a room added";
        // Goes through the kept handles and not the plan's floor list, which no longer holds a
        // floor that was removed.
        for (const auto& floor : {p.ground, p.upper}) {
            if (floor == p.upper && !upperToo)
                continue;
            EXPECT_TRUE(p.Record().m_FloorChangedSince(*floor, since, ChangeKind::Stored)) << c.name;
            for (const auto& room : floor->m_rooms)
                EXPECT_TRUE(p.Record().m_RoomChangedSince(*room, since, ChangeKind::Stored)) << c.name;
        }
        if (!upperToo) {
            EXPECT_FALSE(p.Record().m_FloorChangedSince(*p.upper, since, ChangeKind::Stored)) << c.name;
        }
    }
}

// While an ExactEdit lives, the plan's changed note adds no mark of its own; the edit must
// therefore mark each thing it touches itself, or the change goes unseen.
TEST(PlanChangeRecord, AnExactEditsChangedNoteMarksOnlyWhatTheEditMarked)
{
    RecordPlan p;
    const auto since = p.Record().m_Now();
    {
        // The braces set the edit's length: it ends when this object is destroyed, and the later
        // note has to fall outside them.
        PlanChangeRecord::ExactEdit edit(p.Record());
        p.Record().m_MarkRoom(p.Room(p.ground, 0), ChangeKind::Stored);
        p.plan->m_SetPlanChanged();
    }
    EXPECT_TRUE(p.Record().m_RoomChangedSince(p.Room(p.ground, 0), since, ChangeKind::Stored));
    EXPECT_FALSE(p.Record().m_RoomChangedSince(p.Room(p.ground, 1), since, ChangeKind::Stored));
    EXPECT_FALSE(p.Record().m_FloorChangedSince(*p.upper, since, ChangeKind::Stored));
    // Once the exact edit ended, a note marks everything again.
    p.plan->m_SetPlanChanged();
    EXPECT_TRUE(p.Record().m_FloorChangedSince(*p.upper, since, ChangeKind::Stored));
}

// A plan read afresh replaces the open one: its record starts from its own
// (smaller) clock, yet a time kept from the replaced plan reads every new
// room as changed, and a time taken after the take-over reads none.
TEST(PlanChangeRecord, APlanTakenOverIsChangedForEveryTimeKeptBeforeIt)
{
    RecordPlan open;
    // Drives the open plan's clock ahead of the fresh one. If the fresh clock were not behind, the
    // take-over could pass by comparing the raw times and prove nothing.
    for (int i = 0; i < 50; ++i)
        open.Record().m_MarkRoom(open.Room(open.ground, 0), ChangeKind::Drawing);
    const auto since = open.Record().m_Now();

    RecordPlan fresh;
    ASSERT_LT(fresh.Record().m_Now(), since);
    open.plan->m_TakeOverPlanFrom(*fresh.plan);
    // Without this an empty floor list would let the loops pass unchecked.
    ASSERT_EQ(open.plan->m_floors.size(), 2u);
    // Uses the plan's present floors, since open.ground and open.upper still point to those made
    // in the constructor.
    for (const auto& floor : open.plan->m_floors) {
        EXPECT_TRUE(open.Record().m_FloorChangedSince(*floor, since, ChangeKind::Stored));
        for (const auto& room : floor->m_rooms)
            EXPECT_TRUE(open.Record().m_RoomChangedSince(*room, since, ChangeKind::Stored));
    }
    // The clock has to move past the time kept from the replaced plan; otherwise later marks could
    // fall before it and be missed.
    const auto after = open.Record().m_Now();
    EXPECT_GT(after, since);
    for (const auto& floor : open.plan->m_floors)
        EXPECT_FALSE(open.Record().m_FloorChangedSince(*floor, after, ChangeKind::Drawing));
}

// The view is the floor, the mapping and the energy flag. Noting the same three again adds no
// mark, and a change in one of them marks Drawing on both floors, shown or not.
TEST(PlanChangeRecord, AnotherViewMarksEverythingDrawnButNothingStored)
{
    struct Case {
        std::string name;
        // Takes its arguments by reference so that a case can swap the floor or alter the mapping
        // that the second note then reads.
        std::function<void(RecordPlan&, std::shared_ptr<CFloor>&, CQVRMapping&, bool&)> change;
        bool changed;
    };
    const Case cases[] = {
        {"the same view", [](RecordPlan&, std::shared_ptr<CFloor>&, CQVRMapping&, bool&) {}, false},
        {"a zoom", [](RecordPlan&, std::shared_ptr<CFloor>&, CQVRMapping& m, bool&) { m.m_SetScales(0.5, 2.0); },
         true},
        {"a pan", [](RecordPlan&, std::shared_ptr<CFloor>&, CQVRMapping& m, bool&) { m.m_planCentre.m_x += 1; },
         true},
        {"a moved origin",
         [](RecordPlan&, std::shared_ptr<CFloor>&, CQVRMapping& m, bool&) { m.m_deviceOrigin.m_y -= 1; }, true},
        {"another floor", [](RecordPlan& p, std::shared_ptr<CFloor>& f, CQVRMapping&, bool&) { f = p.upper; }, true},
        {"no floor", [](RecordPlan&, std::shared_ptr<CFloor>& f, CQVRMapping&, bool&) { f.reset(); }, true},
        {"the energy view", [](RecordPlan&, std::shared_ptr<CFloor>&, CQVRMapping&, bool& e) { e = true; }, true},
    };
    for (const Case& c : cases) {
        RecordPlan p;
        // A handle of the test's own, so swapping or clearing it changes the view and not the
        // plan.
        std::shared_ptr<CFloor> floor = p.ground;
        CQVRMapping mapping;
        mapping.m_SetScales(0.5, 1.0);
        bool energy = false;
        // The first note sets the view to compare with and must come before the time is taken, or
        // its own mark would count against the unchanged case.
        p.Record().m_NoteView(floor, mapping, energy);
        const auto since = p.Record().m_Now();
        c.change(p, floor, mapping, energy);
        p.Record().m_NoteView(floor, mapping, energy);
        EXPECT_EQ(p.Record().m_RoomChangedSince(p.Room(p.ground, 0), since, ChangeKind::Drawing), c.changed)
            << c.name;
        EXPECT_EQ(p.Record().m_FloorChangedSince(*p.upper, since, ChangeKind::Drawing), c.changed) << c.name;
        EXPECT_FALSE(p.Record().m_FloorChangedSince(*p.ground, since, ChangeKind::Stored)) << c.name;
    }
}

} // namespace PlanChangeRecordTest
} // namespace tarvex_test
