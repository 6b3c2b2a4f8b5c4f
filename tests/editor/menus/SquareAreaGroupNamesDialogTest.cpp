// The square-area group names dialog on the headless editor with stand-in
// text boxes: "Other..." of the group menu opens it in place of the menu,
// OK is enabled only while there is text, and the typed name (compared
// exactly) picks a built-in or custom group or becomes a new one, as one
// undo step.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/ItemMenus.h"
#include "editor/menus/RoomTitleMenus.h"
#include "editor/menus/SquareAreaGroupNamesDialog.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "tests/editor/items/ItemsTestScene.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"

namespace {

using namespace Tarvex::editor;

struct NamesScene : tarvex_test::ItemsScene {
    NamesScene()
    {
        auto made = std::make_unique<tarvex_test::StandInFactory>();
        // The plain pointer is taken before the move, which leaves made empty. The UI receives the
        // factory, so this pointer is of use only while the UI lives.
        factory = made.get();
        ui = std::make_shared<ui::CQVRIfcUI>(std::move(made));
        editor.m_SetUiServices(ui);
        InstallItemMenus(editor);
    }
    // A destructor's body runs before the members and the base scene are destroyed, so dialogs
    // left open are closed while the UI and the editor still exist.
    ~NamesScene() { ui->m_GetDialogGroup().m_CloseAllDialogs(); }
    NamesScene(const NamesScene&) = delete;
    NamesScene& operator=(const NamesScene&) = delete;
    ui::UIDlgSquareAreaGroupNames* Dialog() const
    {
        // Null when no dialog is open and also when the top one is of another kind, so the tests
        // use it to see both opening and closing.
        return dynamic_cast<ui::UIDlgSquareAreaGroupNames*>(ui->m_GetTopDialog());
    }
    void Type(const std::string& text)
    {
        // Exactly one text box must have been made, so the typing cannot land in the box of some
        // other dialog.
        ASSERT_EQ(factory->textBoxes.size(), 1u);
        tarvex_test::HeadlessCycle cycle(editor, false);
        factory->textBoxes.front()->m_Type(cycle, text);
    }
    // The OK button's action.
    std::shared_ptr<CAction> Ok() const
    {
        // Null without a dialog or a button. The shared pointer lets a test keep the action while
        // the dialog changes underneath it.
        return Dialog() && Dialog()->m_enterButton ? Dialog()->m_enterButton->m_action : nullptr;
    }
    tarvex_test::StandInFactory* factory = nullptr;
    std::shared_ptr<ui::CQVRIfcUI> ui;
};

} // namespace

TEST(SquareAreaGroupNamesDialog, TypedNamesPickOrAddGroups)
{
    struct Case {
        std::string typed;
        int32_t group;
        std::vector<std::string> custom;
    };
    // Six groups are built in, so Loft is 7, Studio 8, and a new name becomes 9. "Garages" picks
    // built-in group 2, but "garages" differs in case and is added. A single space counts as text
    // and is kept untrimmed as a name.
    const std::vector<Case> cases = {
        {"Garages", 2, {"Loft", "Studio"}},
        {"garages", 9, {"Loft", "Studio", "garages"}},
        {"Studio", 8, {"Loft", "Studio"}},
        {"Annexe", 9, {"Loft", "Studio", "Annexe"}},
        {" ", 9, {"Loft", "Studio", " "}},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, because an added name would stay in the plan and shift the
        // numbers of the next ones.
        NamesScene scene;
        scene.plan.m_customSquareAreaGroups = {"Loft", "Studio"};
        scene.run(std::make_shared<OtherGroup>(scene.room));
        ASSERT_TRUE(scene.Dialog()) << c.typed;
        EXPECT_FALSE(scene.editor.m_itemMenu);
        // Fetched once and asked again after typing, so the action must look at the text each time
        // and not remember its first answer.
        const std::shared_ptr<CAction> ok = scene.Ok();
        EXPECT_FALSE(ok->IsEnabled()) << "nothing typed";
        scene.Type(c.typed);
        EXPECT_TRUE(ok->IsEnabled()) << c.typed;
        scene.run(ok);
        EXPECT_EQ(scene.room->m_squareAreaGroup, c.group) << "'" << c.typed << "'";
        // Compares the full list, so picking an existing group must add nothing and a new name
        // must go at the end.
        EXPECT_EQ(scene.plan.m_customSquareAreaGroups, c.custom) << "'" << c.typed << "'";
        EXPECT_FALSE(scene.Dialog()) << "the dialog closed";
        const std::vector<std::string> labels = scene.undoLabels();
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels.back(), "Change square area group");
    }
}

TEST(SquareAreaGroupNamesDialog, ADialogWhoseRoomWentChangesNothing)
{
    NamesScene scene;
    std::shared_ptr<CRoom> other = scene.fixture.addRectangle(5000, 0, 2000, 2000);
    scene.run(std::make_shared<OtherGroup>(other));
    ASSERT_TRUE(scene.Dialog());
    scene.Type("Shed");
    const std::shared_ptr<CAction> ok = scene.Ok();
    ASSERT_TRUE(ok);
    // The room was added last, so this removes it from the floor and leaves the scene's own room.
    scene.fixture.floor->m_rooms.pop_back();
    std::weak_ptr<CRoom> gone = other;
    other.reset();
    // Makes sure of the premise: neither the dialog nor its action may keep the room alive, or the
    // rest would test a living room.
    ASSERT_TRUE(gone.expired());
    scene.run(ok);
    // The typed name "Shed" must not reach the plan's list when there is no room left to put in
    // that group.
    EXPECT_TRUE(scene.plan.m_customSquareAreaGroups.empty());
    EXPECT_FALSE(scene.Dialog()) << "the dialog still closes";
}
