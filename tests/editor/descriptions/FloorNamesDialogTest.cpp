// The floor names dialog on the headless editor with stand-in text boxes:
// the name lists in both languages, sorted into four columns weighted by
// their widest name, names chosen, typed (with parentheses) and undone,
// "Leave unnamed", OK with an empty box, and the floor title deleted while
// the dialog is open.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/TextStyle.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/UndoData.h"
#include "editor/descriptions/Descriptions.h"
#include "editor/descriptions/FloorNamesDialog.h"
#include "editor/menus/ItemMenus.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/items/CRoomItemTitleFloor.h"
#include "tests/editor/items/ItemsTestScene.h"
#include "tests/support/FixedWidthMeasurer.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"

namespace FloorNamesDialogTest {

using namespace Tarvex::editor;
using Columns = std::vector<std::vector<std::string>>;

struct FloorNamesScene : tarvex_test::ItemsScene {
    FloorNamesScene()
    {
        // The raw pointer has to be taken before the factory is moved into the UI, because made is
        // empty afterwards.
        auto made = std::make_unique<tarvex_test::StandInFactory>();
        factory = made.get();
        ui = std::make_shared<ui::CQVRIfcUI>(std::move(made));
        editor.m_SetUiServices(ui);
        InstallItemMenus(editor);
        InstallDescriptions(editor);
        CFloor& floor = *plan.m_floors.front();
        // The title belongs both to the floor and to the scene, so a test that wants it gone has
        // to drop both references.
        floor.m_titleItem = std::make_shared<CRoomItemTitleFloor>(&floor, &plan);
        title = floor.m_titleItem;
        // This snapshot is the state an undo returns to. It is taken after the title is in place,
        // so undoing the first name gives back an unnamed title rather than a floor without one.
        Undo::m_SaveUndo(editor.m_undo, editor, "start");
    }
    // The body runs before any member is destroyed, so the dialogs close while the UI, the title
    // and the editor still exist.
    ~FloorNamesScene() { ui->m_GetDialogGroup().m_CloseAllDialogs(); }
    FloorNamesScene(const FloorNamesScene&) = delete;
    FloorNamesScene& operator=(const FloorNamesScene&) = delete;

    // A failed ASSERT returns from Open alone and the test goes on, which is why tests that need
    // the dialog look at Dialog() themselves.
    void Open()
    {
        ItemMenus* menus = FindItemMenus(editor);
        ASSERT_TRUE(menus && menus->m_openFloorNamesDialog);
        menus->m_openFloorNamesDialog(editor, title);
    }
    // Gives null both when no dialog is open and when the last one in the group is of another
    // type, so a false result serves as "the floor names dialog has closed".
    std::shared_ptr<ui::UIDlgFloorNames> Dialog() const
    {
        return ui->m_GetDialogGroup().m_Dialogs.empty()
                   ? nullptr
                   : std::dynamic_pointer_cast<ui::UIDlgFloorNames>(ui->m_GetDialogGroup().m_Dialogs.back());
    }
    // Types into the text box the factory made last, so the dialog has to be open and no other box
    // may have been created since.
    void Type(const std::string& text)
    {
        tarvex_test::HeadlessCycle cycle(editor, false);
        factory->textBoxes.back()->m_Type(cycle, text);
    }
    void Ok() { run(std::make_shared<ui::UIDlgFloorNames::OnOK>(Dialog())); }

    // Not owned here: the UI received the factory, so this pointer is good only while the UI keeps
    // it.
    tarvex_test::StandInFactory* factory = nullptr;
    std::shared_ptr<ui::CQVRIfcUI> ui;
    std::shared_ptr<CRoomItem> title;
};

TEST(FloorNamesDialog, FurtherNamesAreSortedIntoFourColumnsInBothLanguages)
{
    const Columns english = ui::SplitFloorNamesIntoColumns(ui::GetMoreFloorNames(0));
    ASSERT_EQ(english.size(), 4U);
    EXPECT_EQ(english[0], (std::vector<std::string>{"Apartment", "Attic", "Basement", "Cellar", "Fifth Floor",
                                                    "Flat Entrance"}));
    // The last name of the last column is the last of the alphabet, so the sorted list runs down
    // one column and then on to the next.
    EXPECT_EQ(english[3].back(), "Upper Ground Floor");
    const Columns german = ui::SplitFloorNamesIntoColumns(ui::GetMoreFloorNames(1));
    // The umlaut is written as its two UTF-8 bytes. A hex escape takes in every hex digit that
    // follows it, and the n after BC is not one, so the literal need not be split.
    EXPECT_EQ(german[0], (std::vector<std::string>{"Dachboden", "Flaches Entree", "F\xC3\xBCnfte Etage",
                                                   "Gartenboden", "Geteilte Ebene Dritter Stock",
                                                   "Geteilte Ebene Erdgeschoss"}));
    EXPECT_EQ(german[2][2], "Nebengeb\xC3\xA4ude");
    EXPECT_EQ(german[3].back(), "Wohnung");
    // The common names stand in the order of the storeys, not sorted: by alphabet "Dritter Stock"
    // would come first.
    EXPECT_EQ(ui::GetCommonFloorNames(1),
              (std::vector<std::string>{"Erdgeschoss", "Erster Stock", "Zweite Etage", "Dritter Stock"}));
    // Only 0 and 1 have lists of their own here; 2 and -1 fall back to the names of language 0.
    EXPECT_EQ(ui::GetCommonFloorNames(2), ui::GetCommonFloorNames(0));
    EXPECT_EQ(ui::GetMoreFloorNames(-1), ui::GetMoreFloorNames(0));
}

TEST(FloorNamesDialog, ColumnWidthsFollowTheirWidestNames)
{
    tarvex_test::HeadlessEditor editor;
    tarvex_test::FixedWidthMeasurer measurer(10, 20);
    TextStyle style;
    // Widest names of 2, 4, 4 and 10 characters: 645 in the proportion
    // 20 : 40 : 40 : 100, each rounded up.
    const Columns columns = {{"ab", "a"}, {"abcd"}, {"abc", "abcd"}, {"abcdefghij"}};
    // The column totals are 20 + 40 + 40 + 100 = 200, so the first gets 645 * 20 / 200 = 64.5,
    // rounded to 65, and the last 322.5, rounded to 323. The four widths add up to 646, one more
    // than was shared out.
    EXPECT_EQ(ui::GetFloorNameColumnWidths(editor, &measurer, style, columns, 645),
              (std::vector<int32_t>{65, 129, 129, 323}));
    // Without a measurer there is still one width for each column, but it is 0.
    EXPECT_EQ(ui::GetFloorNameColumnWidths(editor, nullptr, style, columns, 645),
              (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST(FloorNamesDialog, ANameChosenIsSetAsOneUndoStepAndClosesTheDialog)
{
    FloorNamesScene scene;
    // Set beforehand so that the test can see the chosen name clear it.
    scene.title->m_tags = "<x>";
    scene.Open();
    ASSERT_TRUE(scene.Dialog());
    EXPECT_EQ(scene.Dialog()->m_GetName(), "UIDlgFloorNamesLarge");
    // An unnamed floor opens with an empty box.
    EXPECT_EQ(scene.Dialog()->m_GetTypedText(), "");
    scene.run(std::make_shared<ui::UIDlgFloorNames::FloorNameSetter>(scene.title, "First Floor"));
    EXPECT_FALSE(scene.Dialog());
    EXPECT_EQ(scene.title->m_description, "First Floor");
    EXPECT_EQ(scene.title->m_tags, "");
    EXPECT_EQ(scene.undoLabels().back(), "Change floor name");

    Undo::m_Undo(scene.editor.m_undo, scene.editor);
    // Read through the floor, because scene.title still points at the object held before the undo.
    EXPECT_EQ(scene.plan.m_floors.front()->m_titleItem->m_description, "");
}

TEST(FloorNamesDialog, TypedNamesLoseTheirParentheses)
{
    const struct {
        const char* typed;
        // A closing parenthesis goes only together with an opening one, so "Loft)" stays whole.
        // "()" is not an empty box: OK accepts it and stores an empty name.
        const char* stored;
    } cases[] = {{"(Loft)", "Loft"}, {"(Loft", "Loft"}, {"Loft)", "Loft)"}, {"Annex", "Annex"}, {"()", ""}};
    for (const auto& c : cases) {
        // Each case needs its own scene, since OK renames the title and closes the dialog.
        FloorNamesScene scene;
        // With an old name in place, the empty result of "()" is a real change and not just the
        // starting state.
        scene.title->m_description = "Old";
        scene.Open();
        scene.Type(c.typed);
        scene.Ok();
        EXPECT_EQ(scene.title->m_description, c.stored) << c.typed;
        EXPECT_FALSE(scene.Dialog()) << c.typed;
    }
}

TEST(FloorNamesDialog, OkWithAnEmptyBoxKeepsTheDialogOpen)
{
    FloorNamesScene scene;
    scene.title->m_description = "Loft";
    scene.Open();
    EXPECT_EQ(scene.Dialog()->m_GetTypedText(), "Loft");
    // Empties the box that opened with the present name; OK then neither renames the floor nor
    // closes the dialog.
    scene.Type("");
    scene.Ok();
    ASSERT_TRUE(scene.Dialog());
    EXPECT_EQ(scene.title->m_description, "Loft");
}

TEST(FloorNamesDialog, LeaveUnnamedClearsTheNameAndItsMarkers)
{
    FloorNamesScene scene;
    scene.title->m_description = "Loft";
    scene.title->m_contentsMarked = "{x}";
    scene.title->m_tags = "<x>";
    scene.Open();
    scene.run(std::make_shared<ui::UIDlgFloorNames::LeaveUnnamed>(scene.title));
    EXPECT_FALSE(scene.Dialog());
    EXPECT_EQ(scene.title->m_description, "");
    EXPECT_EQ(scene.title->m_contentsMarked, "");
    // Unlike a chosen name, which empties the tags, leaving the floor unnamed clears the
    // description and its marked contents but keeps the tags.
    EXPECT_EQ(scene.title->m_tags, "<x>");
    EXPECT_EQ(scene.undoLabels().back(), "Change floor name");
}

TEST(FloorNamesDialog, ATitleDeletedWhileTheDialogIsOpenIsLeftAlone)
{
    FloorNamesScene scene;
    scene.Open();
    // The command is made while the title still exists and is run after both owners have let it
    // go, as when the title is deleted behind the open dialog.
    auto setter = std::make_shared<ui::UIDlgFloorNames::FloorNameSetter>(scene.title, "Loft");
    scene.plan.m_floors.front()->m_titleItem.reset();
    scene.title.reset();
    scene.run(setter);
    // The dialog closes even though there is no longer a title to name.
    EXPECT_FALSE(scene.Dialog());
}

} // namespace FloorNamesDialogTest
