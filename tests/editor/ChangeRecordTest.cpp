// The editor's operations that must mark everything in the plan's change
// record: undo, reload, another plan opened and an edit that does not say
// what it changed mark the stored form; a frame drawn after a floor switch,
// a zoom, a pan or the energy view turned on marks everything drawn.

#include "tests/editor/FrameFixture.h"

#include <functional>
#include <string>

#include "editor/UndoData.h"
#include "model/CQVRData.h"
#include "model/PlanChangeRecord.h"

namespace tarvex_test {
namespace ChangeRecordTest {

using Tarvex::ChangeKind;

struct ChangeRecordFixture : FrameFixture {
    // Whether every floor and every room of the open plan changed since the
    // time, for the kind.
    bool EverythingChangedSince(uint64_t since, ChangeKind kind)
    {
        const Tarvex::PlanChangeRecord& record = Plan().m_changes;
        bool all = !Plan().m_floors.empty();
        for (const auto& floor : Plan().m_floors) {
            all = all && record.m_FloorChangedSince(*floor, since, kind);
            for (const auto& room : floor->m_rooms)
                all = all && record.m_RoomChangedSince(*room, since, kind);
        }
        return all;
    }
};

TEST_F(ChangeRecordFixture, EachOperationMarksEverythingOfItsKindAndAFrameAloneNothing)
{
    struct Case {
        std::string name;
        std::function<void(ChangeRecordFixture&)> operation;
        bool stored;
        bool drawn;
    };
    const Case cases[] = {
        {"nothing, a frame again", [](ChangeRecordFixture& f) { f.Prepare(); }, false, false},
        {"undo",
         [](ChangeRecordFixture& f) {
             Tarvex::editor::Undo::m_Undo(f.editor.m_undo, f.editor);
             f.Prepare();
         },
         true, true},
        {"reload",
         [](ChangeRecordFixture& f) {
             f.editor.m_ReloadDocument();
             f.Prepare();
         },
         true, true},
        {"another plan opened",
         [](ChangeRecordFixture& f) {
             ASSERT_TRUE(f.editor.m_LoadDataFromJson(f.Plan(), TwoRoomPlanJson()));
             f.Prepare();
         },
         true, true},
        {"an edit that does not say what it changed",
         [](ChangeRecordFixture& f) {
             f.Room(0)->m_walls.front()->m_start.m_x += 10;
             f.editor.m_SetChanged("Drag edge");
             f.Prepare();
         },
         true, true},
        {"floor switch",
         [](ChangeRecordFixture& f) {
             f.Plan().m_currentFloor = f.Plan().m_floors.back();
             f.Prepare();
         },
         false, true},
        {"zoom",
         [](ChangeRecordFixture& f) {
             f.Plan().m_mapping.m_SetScales(f.Plan().m_mapping.m_fitScale, f.Plan().m_mapping.m_zoomFactor * 2);
             f.Prepare();
         },
         false, true},
        {"pan",
         [](ChangeRecordFixture& f) {
             f.Plan().m_mapping.m_planCentre.m_x += 250;
             f.Prepare();
         },
         false, true},
        {"energy view",
         [](ChangeRecordFixture& f) {
             f.editor.energyView = true;
             f.Prepare();
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.m_undo.reset();
        OpenTwoRooms();
        // A second floor to switch to, and two undo steps to go back by.
        Plan().m_AddFloor(Plan().m_floors.size());
        ASSERT_TRUE(Tarvex::editor::Undo::m_SaveUndo(editor.m_undo, editor, "first"));
        Room(1)->m_walls.front()->m_start.m_y += 20;
        ASSERT_TRUE(Tarvex::editor::Undo::m_SaveUndo(editor.m_undo, editor, "second"));
        editor.energyView = false;
        Prepare();
        const uint64_t since = Plan().m_changes.m_Now();

        c.operation(*this);
        EXPECT_EQ(EverythingChangedSince(since, ChangeKind::Stored), c.stored);
        EXPECT_EQ(EverythingChangedSince(since, ChangeKind::Drawing), c.drawn);
        if (!c.drawn) {
            EXPECT_FALSE(Plan().m_changes.m_AnythingChangedSince(since, ChangeKind::Drawing));
        }
    }
}

} // namespace ChangeRecordTest
} // namespace tarvex_test
