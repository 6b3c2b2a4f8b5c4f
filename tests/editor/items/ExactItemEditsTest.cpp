// The item edits a surveyor makes most say what they changed: they mark the
// item's room (before and after a move) in the plan's change record and
// nothing else, so another room of the floor reads as unchanged and the next
// frame keeps what it prepared for it. The edit is still noted on the undo
// list and the plan is still changed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/ItemDragServices.h"
#include "editor/UndoData.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/ItemEditors.h"
#include "model/CQVRData.h"
#include "model/PlanChangeRecord.h"
#include "tests/editor/items/ItemsTestScene.h"

namespace ExactItemEditsTest {

using Tarvex::ChangeKind;
namespace ItemEditor = Tarvex::editor::ItemEditor;

// The scene's room with an item on its first wall, and a second room beside
// it that no edit here touches.
struct TwoRoomScene : tarvex_test::ItemsScene {
    std::shared_ptr<tarvex_test::FakeRoomItem> item;
    std::shared_ptr<CRoom> other;

    TwoRoomScene()
    {
        other = fixture.addRectangle(5000, 0, 3000, 3000);
        item = fixture.addItem(room, room->m_walls.front(), 2000);
        item->m_size = 1000;
        item->m_RecalculatePosition();
    }
    void run(std::shared_ptr<CAction> action)
    {
        editor.m_QueueAction(std::move(action));
        editor.m_RunScheduledPasses();
    }
};

TEST(ExactItemEdits, EachMarksTheItemsRoomAndLeavesTheOtherRoomUnchanged)
{
    struct Case {
        std::string name;
        std::string undoLabel;
        std::function<void(TwoRoomScene&)> edit;
    };
    const Case cases[] = {
        {"a move through the item's editor", "Move item",
         [](TwoRoomScene& s) {
             Tarvex::editor::RoomItemExtenderEditor& typeEditor = Tarvex::editor::GetItemEditor(s.editor, *s.item);
             s.editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) {
                 typeEditor.m_OnMoved(cycle, s.item, false, CMPoint(), CMPoint());
             });
             s.editor.m_RunScheduledPasses();
         }},
        {"a move through the base editor", "Move item",
         [](TwoRoomScene& s) {
             Tarvex::editor::RoomItemExtenderEditor& base = *s.editors->m_GetEditorForType(45);
             s.editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) {
                 base.m_OnMoved(cycle, s.item, false, CMPoint(), CMPoint());
             });
             s.editor.m_RunScheduledPasses();
         }},
        {"the hinge swapped", "Swap item hinge",
         [](TwoRoomScene& s) { s.run(std::make_shared<ItemEditor::ToggleOpening>(s.item)); }},
        {"detached from its wall", "Detach item from wall",
         [](TwoRoomScene& s) { s.run(std::make_shared<ItemEditor::AttachOrDetach>(s.item)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoRoomScene scene;
        scene.editor.m_RunScheduledPasses();
        const Tarvex::PlanChangeRecord& record = scene.plan.m_changes;
        const uint64_t since = record.m_Now();
        scene.plan.m_saved = true;

        c.edit(scene);
        EXPECT_TRUE(record.m_RoomChangedSince(*scene.room, since, ChangeKind::Stored));
        EXPECT_FALSE(record.m_RoomChangedSince(*scene.other, since, ChangeKind::Stored));
        EXPECT_FALSE(scene.plan.m_saved) << "the plan is changed";
        ASSERT_TRUE(scene.editor.m_undo);
        ASSERT_FALSE(scene.editor.m_undo->m_GetEntries().empty());
        EXPECT_EQ(scene.editor.m_undo->m_GetEntries().back().m_label, c.undoLabel);
    }
}

} // namespace ExactItemEditsTest
