// The room tools as the editor's room-tool role: each editor holds its own,
// the editor's room hooks answer from it, closing puts back the saved
// external thickness, the creator's actions and its choice of top toolbar.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/AppState.h"
#include "editor/EditorView.h"
#include "editor/FrameServices.h"
#include "editor/UiServices.h"
#include "editor/rooms/RoomCalculatorEditor.h"
#include "editor/rooms/RoomTools.h"
#include "tests/editor/rooms/RoomCreatorFixture.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::roomcreator;

// A toolbar as the frame sees it: only its name matters here.
class NamedPanel : public FramePanel {
public:
    explicit NamedPanel(std::string name) : m_name(std::move(name)) { }
    std::string m_GetName() const override { return m_name; }
    void m_BuildUI(CQVRBaseApp_Edit&, PrepareToDraw&, const CMRect&, CQVRDrawTextMeasurer*, int, int, int, int) override
    {
    }
    void m_Draw(CQVRBaseApp_Edit&, Tarvex::Drawing&, int, int, int) override { }

private:
    std::string m_name;
};

// The toolkit's side: the panels on show, a number pad that may be open.
class PanelsUi : public UiServices {
public:
    // m_GetUi hands out the address of this member, so a test can put a toolbar here and then see
    // whether the tools replaced it.
    FrameUi ui;
    bool numberPadOpen = false;
    int numberPadDeletes = 0;
    FrameUi* m_GetUi(CQVRBaseApp_Edit&) override { return &ui; }
    bool m_IsNumberPadOpen(CQVRBaseApp_Edit&) override { return numberPadOpen; }
    void m_DeleteNumberPad(CQVRBaseApp_Edit&) override
    {
        // Counted as well as closed, so a test can tell a single delete from a repeated one.
        ++numberPadDeletes;
        numberPadOpen = false;
    }
};

// The toolbars' maker: a panel named after the toolbar asked for.
class NamingPanels : public RoomToolPanels {
public:
    // Counts every request, including those whose panel the tools then drop.
    int made = 0;
    std::shared_ptr<FramePanel> m_MakeRoomCreatorToolbar(CQVRBaseApp_Edit&, RoomCreator&,
                                                         RoomCreatorToolbar toolbar) override
    {
        ++made;
        // Takes the real toolbar name, because that name decides whether the panel gets installed.
        return std::make_shared<NamedPanel>(RoomCreatorToolbarName(toolbar));
    }
};

struct ToolsFixture {
    tarvex_test::HeadlessEditor editor;
    // Shared with the editor, so a test can set a creator or a panel maker on the same object that
    // the editor's hooks answer from.
    std::shared_ptr<RoomTools> tools = std::make_shared<RoomTools>();

    ToolsFixture() { editor.m_SetRoomToolServices(tools); }

    std::shared_ptr<RoomCreator> start()
    {
        auto floor = editor.m_GetData()->m_GetCurrentFloor();
        // A floor is added only when the plan has no current one; the creator needs a floor to
        // work on.
        if (!floor)
            floor = editor.m_GetData()->m_AddFloor(0);
        auto creator = std::make_shared<RoomCreator>(floor, nullptr, nullptr, 0, nullptr, false, 100);
        // From here on the editor reports a running creator. A creator set earlier is replaced.
        tools->m_SetRoomCreator(creator);
        return creator;
    }
};

TEST(RoomTools, TwoEditorsHaveTheirOwnCreators)
{
    ToolsFixture first;
    ToolsFixture second;
    auto creator = first.start();
    tarvex_test::RoomCreatorFixture::setRealCorners(*creator, {{0, 0}, {4000, 0}, {4000, 3000}});
    // Any value other than -1 would do: it is read back as the step, and -1 is the answer of an
    // editor without a creator.
    creator->m_dragMode = 18;

    EXPECT_TRUE(first.editor.m_IsRoomCreatorRunning());
    EXPECT_FALSE(second.editor.m_IsRoomCreatorRunning());
    EXPECT_EQ(first.editor.m_GetRoomToolServices().m_GetRoomCreatorBounds(first.editor), CMRect(0, 0, 4000, 3000));
    EXPECT_TRUE(second.editor.m_GetRoomToolServices().m_GetRoomCreatorBounds(second.editor).m_IsEmpty());
    EXPECT_EQ(first.editor.m_GetRoomToolServices().m_GetRoomCreatorStep(first.editor), 18);
    EXPECT_EQ(second.editor.m_GetRoomToolServices().m_GetRoomCreatorStep(second.editor), -1);

    // This editor has no creator to close, and the call must leave the first editor's running one
    // alone.
    second.editor.m_CloseRoomCreator();
    EXPECT_TRUE(first.editor.m_IsRoomCreatorRunning());
    first.editor.m_CloseRoomCreator();
    EXPECT_FALSE(first.editor.m_IsRoomCreatorRunning());
}

TEST(RoomTools, EditorHooksAreNeutralWithoutTheRole)
{
    // A bare editor instead of ToolsFixture: no room tools are set, so the hooks answer with their
    // defaults.
    tarvex_test::HeadlessEditor editor;
    EXPECT_FALSE(editor.m_IsRoomCreatorRunning());
    EXPECT_FALSE(editor.m_IsQuickDrawRunning());
    // This call and the next two have no expectation of their own; the test needs them to return
    // normally with no creator present.
    editor.m_CloseRoomCreator();
    editor.m_GetRoomToolServices().m_UndoLastCorner(editor);
    editor.m_GetRoomToolServices().m_StartQuickDraw(editor);
    const auto calculator = editor.m_CreateRoomCalculator();
    // dynamic_cast turns a null pointer into null, so without this check a missing calculator
    // would pass the next expectation as a plain one.
    ASSERT_NE(calculator, nullptr);
    EXPECT_EQ(dynamic_cast<Tarvex::RoomCalculatorEditor*>(calculator.get()), nullptr);
}

TEST(RoomTools, TheEditorHandsOutTheEditorsRoomCalculator)
{
    ToolsFixture f;
    const auto calculator = f.editor.m_CreateRoomCalculator();
    // A null calculator fails here as well, since the cast would give null.
    EXPECT_NE(dynamic_cast<Tarvex::RoomCalculatorEditor*>(calculator.get()), nullptr);
}

TEST(RoomTools, ClosingPutsBackTheSavedExternalThickness)
{
    ToolsFixture f;
    CQVRData& plan = *f.editor.m_GetData();
    f.start();
    // The saved value sits in the editor's state, not in the creator. Closing writes it to the
    // plan, over the 100 set next.
    f.editor.m_state->m_savedExternalThickness = 250;
    plan.m_SetExternalThickness(100);
    f.editor.m_CloseRoomCreator();
    EXPECT_EQ(plan.m_GetThicknesses().external, 250);
    EXPECT_FALSE(f.editor.m_IsRoomCreatorRunning());

    // Nothing saved (0): the plan keeps its value; no creator: nothing.
    f.start();
    f.editor.m_state->m_savedExternalThickness = 0;
    f.editor.m_CloseRoomCreator();
    // 250 is what the first close left; a saved 0 must not be written as a thickness.
    EXPECT_EQ(plan.m_GetThicknesses().external, 250);
    // The creator went with the close above, so this saved value has no running creator to be
    // restored for and must not reach the plan.
    f.editor.m_state->m_savedExternalThickness = 300;
    f.editor.m_CloseRoomCreator();
    EXPECT_EQ(plan.m_GetThicknesses().external, 250);
}

TEST(RoomTools, CloseActionClosesOnlyItsOwnCreator)
{
    ToolsFixture f;
    auto old = f.start();
    // Tied to this creator, not to whichever one is running when the action gets its turn.
    const auto stale = std::make_shared<RoomCreator::CloseRoomCreator>(old);
    // A new creator replaces the old one: the old one's close does nothing.
    f.start();
    // Gives up the test's own reference, so the stale action cannot count on the test to keep the
    // old creator alive.
    old.reset();
    f.editor.m_QueueAction(stale);
    // Queued actions take effect when the passes run, so the expectation has to come after this
    // call.
    f.editor.m_RunScheduledPasses();
    EXPECT_TRUE(f.editor.m_IsRoomCreatorRunning());

    // The same kind of action, now for the creator the tools hold: it closes, so the refusal above
    // came from the mismatch.
    f.editor.m_QueueAction(std::make_shared<RoomCreator::CloseRoomCreator>(f.tools->m_GetRoomCreator()));
    f.editor.m_RunScheduledPasses();
    EXPECT_FALSE(f.editor.m_IsRoomCreatorRunning());
}

TEST(RoomTools, CopyRoomTurnsToTheCopyRoomBelowToolbar)
{
    ToolsFixture f;
    auto creator = f.start();
    // The choice of toolbar also depends on the number of floors. With one floor pinned here, the
    // change below comes from the copy flag.
    ASSERT_EQ(f.editor.m_GetData()->m_floors.size(), 1u);
    EXPECT_EQ(creator->m_ChooseToolbar(*f.editor.m_GetData()), RoomCreatorToolbar::roomCreator);
    f.editor.m_QueueAction(std::make_shared<RoomCreator::CopyRoom>(creator));
    f.editor.m_RunScheduledPasses();
    EXPECT_TRUE(creator->m_copyRoomBelow);
    EXPECT_EQ(creator->m_ChooseToolbar(*f.editor.m_GetData()), RoomCreatorToolbar::copyRoomBelow);
}

TEST(RoomTools, ToolbarChoiceByFloorsAndCorners)
{
    ToolsFixture f;
    auto creator = f.start();
    CQVRData& plan = *f.editor.m_GetData();
    auto upper = plan.m_AddFloor(1);
    // Made current by hand, so that the choice is made with the new, empty floor as the plan's
    // current one.
    plan.m_currentFloor = upper;
    // An empty floor of a plan with several floors, nothing chosen yet.
    EXPECT_EQ(creator->m_ChooseToolbar(plan), RoomCreatorToolbar::newFloorWallByWall);
    // One chosen corner is enough to end the new-floor choice, though the plan and its current
    // floor stay the same.
    tarvex_test::RoomCreatorFixture::setCorners(*creator, {{{0, 0}, false, true}});
    EXPECT_EQ(creator->m_ChooseToolbar(plan), RoomCreatorToolbar::roomCreator);
    EXPECT_EQ(RoomCreatorToolbarName(RoomCreatorToolbar::newFloorWallByWall), "UITTRoomAdderNewFloor");
    EXPECT_EQ(RoomCreatorToolbarName(RoomCreatorToolbar::roomCreator), "tt_roomcreator");
    EXPECT_EQ(RoomCreatorToolbarName(RoomCreatorToolbar::copyRoomBelow), "tt_copyroombelow");
}

TEST(RoomTools, TheToolbarIsInstalledOnlyWhenItsNameChanges)
{
    ToolsFixture f;
    auto ui = std::make_shared<PanelsUi>();
    f.editor.m_SetUiServices(ui);
    const auto shown = std::make_shared<NamedPanel>("tt_main");
    ui->ui.topToolbar = shown;
    f.start();

    // Without a maker none is made: the toolbar on show stays.
    f.tools->m_UpdateRoomCreatorToolbar(f.editor);
    EXPECT_EQ(ui->ui.topToolbar, shown);

    auto panels = std::make_shared<NamingPanels>();
    f.tools->m_SetPanels(panels);
    // Cleared first, so that finding it set afterwards shows that the update asked for a new
    // layout.
    f.editor.m_layers->m_main.m_subLayers[5].prepare = false;
    f.tools->m_UpdateRoomCreatorToolbar(f.editor);
    // An ASSERT, because the checks that follow rely on the panel on show being the one the maker
    // supplied.
    ASSERT_NE(ui->ui.topToolbar, shown);
    const auto installed = ui->ui.topToolbar;
    EXPECT_EQ(installed->m_GetName(), "tt_roomcreator");
    EXPECT_TRUE(f.editor.m_layers->m_main.m_subLayers[5].prepare);

    // The same name again: the new one is dropped and nothing is laid out.
    f.editor.m_layers->m_main.m_subLayers[5].prepare = false;
    f.tools->m_UpdateRoomCreatorToolbar(f.editor);
    // The maker is asked on each update and the name is compared afterwards: two updates made two
    // panels, of which one was installed.
    EXPECT_EQ(panels->made, 2);
    // Compares the pointers, since a replacement with the same name would pass a comparison of
    // names.
    EXPECT_EQ(ui->ui.topToolbar, installed);
    EXPECT_FALSE(f.editor.m_layers->m_main.m_subLayers[5].prepare);

    // Copy-room-below mode: no candidate corners are offered.
    CQVRData& plan = *f.editor.m_GetData();
    auto upper = plan.m_AddFloor(1);
    EXPECT_TRUE(f.tools->m_GetRoomCreator()->m_OffersCandidateCorners(f.editor, *upper));
    // Set directly, without the CopyRoom action. The choice now has another name, so the next
    // update installs a panel again.
    f.tools->m_GetRoomCreator()->m_copyRoomBelow = true;
    f.tools->m_UpdateRoomCreatorToolbar(f.editor);
    EXPECT_EQ(ui->ui.topToolbar->m_GetName(), "tt_copyroombelow");
    EXPECT_FALSE(f.tools->m_GetRoomCreator()->m_OffersCandidateCorners(f.editor, *upper));
    // From scratch on the main floor (no reference floor) none either.
    EXPECT_FALSE(f.tools->m_GetRoomCreator()->m_OffersCandidateCorners(f.editor, *plan.m_floors.front()));
}

TEST(RoomTools, TheNumberPadClosesInTheNextPass)
{
    ToolsFixture f;
    auto ui = std::make_shared<PanelsUi>();
    f.editor.m_SetUiServices(ui);
    auto creator = f.start();
    // With the pad closed, a request followed by a pass must delete nothing.
    creator->m_CloseNumPadIfIsOpen(f.editor);
    f.editor.m_RunScheduledPasses();
    EXPECT_EQ(ui->numberPadDeletes, 0);

    ui->numberPadOpen = true;
    creator->m_CloseNumPadIfIsOpen(f.editor);
    // Still 0 right after the call: the delete waits for the pass, so code that follows the
    // request can still find the pad open.
    EXPECT_EQ(ui->numberPadDeletes, 0);
    f.editor.m_RunScheduledPasses();
    // The count runs over the whole test, so 1 also shows that the earlier request left no delete
    // pending.
    EXPECT_EQ(ui->numberPadDeletes, 1);
}

} // namespace
