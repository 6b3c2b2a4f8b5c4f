// The places of the window that lead to the text dialogs, on the headless
// editor with the dialogs role installed: the room title menu's "Choose..."
// and "Change...", a click on the name of an unnamed title, a title added to
// a room, the note menu's "Edit text..." and the bottom toolbar's address
// road.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/CurrentCycle.h"
#include "editor/items/TitleEditors.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/ItemMenuRows.h"
#include "editor/menus/RoomTitleMenus.h"
#include "model/CNamedArea.h"
#include "model/CRoom.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/RoomItemNote.h"
#include "tests/editor/menus/MenuTestSupport.h"
#include "tests/ui/dialogs/TextDialogsScene.h"
#include "ui/dialogs/RoomNameDialogs.h"
#include "ui/dialogs/UIDlgAddress2.h"
#include "ui/dialogs/UIDlgEditNoteText.h"
#include "ui/toolbars/BottomToolbarRoles.h"

namespace TextDialogOpenersTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::ui;
using tarvex_test::TextDialogsScene;

struct OpenersScene : TextDialogsScene {
    // Gives the first row with this text, or null when no menu is open or no row matches.
    // Separators are skipped before their text is asked for. The menu owns the row, so the pointer
    // must not be used after the menu has closed.
    CItemMenuBar* Row(const std::string& text) const
    {
        if (editor.m_itemMenu)
            for (const auto& row : editor.m_itemMenu->m_menu->m_rows)
                if (!row->IsSeparator() && row->GetText() == text)
                    return row.get();
        return nullptr;
    }
    // A click only queues its actions, so they are drained and run here in order; without that no
    // dialog would open. The ASSERT leaves this helper but not the calling test, which goes on to
    // its own checks.
    void ClickRow(const std::string& text)
    {
        CItemMenuBar* row = Row(text);
        ASSERT_NE(row, nullptr) << text;
        row->m_OnClick(editor);
        for (auto& action : tarvex_test::DrainQueue(editor))
            run(action);
    }
    // Null when the top dialog is not the names dialog, and also when the area it points to no
    // longer exists, as the dialog holds it weakly.
    std::shared_ptr<CNamedArea> NamesDialogArea() const
    {
        auto* dialog = dynamic_cast<RoomNamesDialog*>(Top());
        return dialog ? dialog->m_area.lock() : nullptr;
    }
};

TEST(TextDialogOpeners, TitleMenuChooseAndChangeOpenTheNamesDialog)
{
    struct Case {
        const char* description;
        const char* row;
    };
    for (const Case& c : {Case{"", "Choose..."}, Case{"Kitchen", "Change..."}}) {
        OpenersScene scene;
        const auto area = scene.Area(scene.room);
        // The description decides the row's wording: an empty one offers "Choose...", a filled one
        // "Change...". It has to be set before the menu is made.
        area->m_titleItem->m_description = c.description;
        scene.run(MakeRoomTitleMenuAction(scene.room));
        ASSERT_NE(scene.Row(c.row), nullptr) << c.row;
        EXPECT_EQ(tarvex_test::RowDescription(*scene.Row(c.row)), c.row) << "not greyed";
        scene.ClickRow(c.row);
        EXPECT_EQ(scene.NamesDialogArea(), area) << c.row;
        EXPECT_FALSE(scene.editor.m_itemMenu) << "the menu closes";
    }
}

TEST(TextDialogOpeners, ClickOnTheNameOfAnUnnamedTitleOpensTheNamesDialog)
{
    struct Case {
        const char* description;
        bool opensNames;
    };
    // A description that is only a text in brackets, such as "(Store)", counts as unnamed just
    // like an empty one.
    for (const Case& c : {Case{"", true}, Case{"(Store)", true}, Case{"Kitchen", false}}) {
        OpenersScene scene;
        const auto area = scene.Area(scene.room);
        auto& title = dynamic_cast<CRoomItemTitleRoom&>(*area->m_titleItem);
        title.m_description = c.description;
        title.m_bounds = CMRect(1000, 1000, 3000, 2000);
        title.m_detailLinesTop = -1;
        const CMPoint at(1500, 1500);
        // Start and end are the same point, inside the bounds set above, so finishing the move
        // counts as a click on the name and not as a drag.
        scene.Event(
            [&](CurrentCycle& cycle) { RoomItemTitleRoomEditor().m_FinishMoving(cycle, area->m_titleItem, at, at); });
        // For "Kitchen" no names dialog opens, NamesDialogArea() gives null, and the comparison
        // with the area is false as expected.
        EXPECT_EQ(scene.NamesDialogArea() == area, c.opensNames) << c.description;
    }
}

TEST(TextDialogOpeners, AnAddedTitleOpensTheNamesDialogForItsArea)
{
    OpenersScene scene;
    // Names the title that is already there, so the dialog can only be meant for the new one.
    scene.Area(scene.room)->m_titleItem->m_description = "Kitchen";
    scene.run(std::make_shared<AddTitle>(scene.room));
    // Fatal because index 1, the area added with the title, is read next.
    ASSERT_EQ(scene.room->m_namedAreas.size(), 2u);
    EXPECT_EQ(scene.NamesDialogArea(), scene.room->m_namedAreas[1]);
}

TEST(TextDialogOpeners, NoteMenuEditTextIsACommandThatOpensTheNoteDialog)
{
    OpenersScene scene;
    auto note = std::make_shared<RoomItemNote>(scene.room, &scene.plan, 0);
    note->m_id = scene.plan.m_TakeItemId();
    note->m_absAnchor = CMPoint(2000, 2000);
    note->m_text = "Keys in the meter box";
    // The note is built by hand, so it needs an id from the plan and a place among the room's
    // items before its menu is opened.
    scene.room->m_items.push_back(note);
    scene.editor.m_GetItemMenuServices().m_OpenItemMenu(scene.editor, note);
    CItemMenuBar* row = scene.Row("Edit text...");
    ASSERT_NE(row, nullptr);
    EXPECT_NE(dynamic_cast<CItemMenuCommand*>(row), nullptr) << "drawn as a command, not a plain text";
    EXPECT_EQ(tarvex_test::RowDescription(*row), "Edit text...");
    scene.ClickRow("Edit text...");
    auto* dialog = dynamic_cast<UIDlgEditNoteText*>(scene.Top());
    ASSERT_NE(dialog, nullptr);
    // The dialog refers to the note weakly; the lock must give this same note and not a copy.
    EXPECT_EQ(dialog->m_note.lock(), note);
    EXPECT_EQ(scene.Box("EditNote")->m_text, "Keys in the meter box");
}

TEST(TextDialogOpeners, BottomToolbarAddressRoadAsksTheDialogsRole)
{
    OpenersScene scene;
    BottomToolbarRoles roles(scene.editor);
    scene.Event([&](CurrentCycle& cycle) { roles.m_OpenAddressDialog(cycle.m_GetApp(), nullptr); });
    ASSERT_NE(dynamic_cast<UIDlgAddress2*>(scene.Top()), nullptr);
    // The name the role reports must be that of the dialog it opens, or a lookup by that name
    // would miss the open dialog.
    EXPECT_EQ(scene.Top()->m_GetName(), roles.m_GetAddressDialogName());
}

} // namespace TextDialogOpenersTest
