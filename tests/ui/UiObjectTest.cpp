// The UI object's decisions: when the bottom-right links and the EPC links
// show, the add-room hint, replacing and removing the top toolbar, and what
// a reset of the UI drops.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/RoomToolServices.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "tests/ui/UiTestFixture.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIDialog2.h"
#include "ui/CppUIToolbar.h"
#include "ui/NumberPad.h"

namespace {

using namespace Tarvex::editor::ui;
using Tarvex::editor::FrameUi;

// A pad of the kind the test gives; it counts its own end.
class KindPad : public NumberPad {
public:
    KindPad(int kind, int* destroyed) : m_kind(kind), m_destroyed(destroyed) { }
    // The pad is handed over to the UI object, so the counter lives in the test and the pad keeps
    // its address; an end inside the UI object can then be seen from outside.
    ~KindPad() override { ++*m_destroyed; }
    int m_GetKind() const override { return m_kind; }
    int32_t m_GetCurrentValue() override { return 0; }
    CMRect m_GetTargetRect(CQVRBaseApp_Edit& /*app*/, const CQVRMapping& /*mapping*/) override { return {}; }
    bool m_IsTargetAlive() override { return true; }
    std::shared_ptr<CAction> m_EnterValue(CQVRBaseApp_Edit& /*app*/, const CQVRMapping& /*mapping*/, bool /*flag*/,
                                          int32_t /*thickness*/) override
    {
        return {};
    }

private:
    int m_kind;
    int* m_destroyed;
};

// The flags are public and read on each call, so a test can switch a tool on after the editor has
// been given the object.
class RunningTools : public Tarvex::editor::RoomToolServices {
public:
    bool m_IsRoomCreatorRunning(const CQVRBaseApp_Edit& /*editor*/) const override { return roomCreator; }
    bool m_IsQuickDrawRunning(const CQVRBaseApp_Edit& /*editor*/) const override { return quickDraw; }
    bool roomCreator = false;
    bool quickDraw = false;
};

// A toolbar that allows the add-room hint, as the main toolbar does.
class HintToolbar : public CppUIToolbar {
public:
    using CppUIToolbar::CppUIToolbar;
    bool m_AllowsAddRoomHint() override { return true; }
};

// Sets up an editor in which the bottom-right links show: a floor, a current room on it, a bottom
// toolbar, and no tool, dialog or pad. Tests then take this state apart, so an addition here has
// to leave m_ShowBottomRightLinks true.
class UiObject : public tarvex_test::UiFixture {
public:
    UiObject()
    {
        editor.m_SetRoomToolServices(tools);
        CQVRData& plan = *editor.m_GetData();
        floor = std::make_shared<CFloor>(plan);
        plan.m_floors.push_back(floor);
        plan.m_currentFloor = floor;
        room = std::make_shared<CRoom>(floor, nullptr, nullptr, 0);
        floor->m_rooms.push_back(room);
        plan.m_SetCurrentRoom(room);
        ui->m_SetBottomToolbar(editor, MakeRoot(1024, 60, 0, 2, "bottom"));
    }

    // Size, modes and style are fixed, so when two of these toolbars get different answers from
    // the UI object, the name is the cause.
    std::shared_ptr<CppUIMain2> Toolbar(const std::string& name)
    {
        CppUIStyle style;
        GetToolbarStyle(style);
        return std::make_shared<CppUIToolbar>(editor, name, 1024, 60, 0, 1, style, 0);
    }
    void OpenPad(int kind) { ui->m_OpenNumberPad(editor, std::make_unique<KindPad>(kind, &padsDestroyed)); }

    std::shared_ptr<RunningTools> tools = std::make_shared<RunningTools>();
    std::shared_ptr<CFloor> floor;
    std::shared_ptr<CRoom> room;
    int padsDestroyed = 0;
};

TEST_F(UiObject, BottomRightLinksUnderEachTopToolbar)
{
    const std::vector<std::pair<std::string, bool>> names = {
        {"tt_main", true},         {"tt_floorviewenergy", true},        {"tt_compass", false},
        {"tt_emptyfloor", false},  {"tt_checksizes", false},            {"tt_roomcreator", false},
        {"tt_copyroombelow", false}, {"UITTRoomAdderNewFloor", false},  {"UITTQuickDraw", false},
        {"UITTRoomCreatorChooseWall", false}, {"tt_withcancel", false}, {"UITopToolbarAddress", false},
    };
    // Has to come before the loop, which puts a toolbar in place and does not take it away again.
    EXPECT_TRUE(ui->m_ShowBottomRightLinks(editor)) << "no top toolbar";
    for (const auto& [name, shown] : names) {
        ui->m_ReplaceTopToolbar(editor, Toolbar(name));
        EXPECT_EQ(ui->m_ShowBottomRightLinks(editor), shown) << name;
    }
}

TEST_F(UiObject, BottomRightLinksHideForDialogsPadsToolsAndTheSizeCheck)
{
    struct Case {
        const char* name;
        // Takes the fixture as a parameter because the loop builds a separate one for each case,
        // not this test's own.
        std::function<void(UiObject&)> set;
    };
    const std::vector<Case> cases = {
        {"a dialog", [](UiObject& f) {
             CppUIStyle style;
             f.ui->m_GetDialogGroup().m_OpenDialog(f.editor,
                                                   std::make_shared<CppUIDialog2>(f.editor, "d", 10, 10, style));
         }},
        {"a number pad", [](UiObject& f) { f.OpenPad(1); }},
        {"the room creator", [](UiObject& f) { f.tools->roomCreator = true; }},
        {"QuickDraw", [](UiObject& f) { f.tools->quickDraw = true; }},
        {"the size check", [](UiObject& f) { f.room->m_checkSizesMode = 1; }},
        {"no current room", [](UiObject& f) { f.editor.m_GetData()->m_SetCurrentRoom(nullptr); }},
        {"no bottom toolbar", [](UiObject& f) { f.ui->m_SetBottomToolbar(f.editor, nullptr); }},
        {"no floor", [](UiObject& f) { f.editor.m_GetData()->m_floors.clear(); }},
    };
    // A fresh editor for each case.
    struct Fresh : UiObject {
        // testing::Test leaves TestBody pure virtual, so a fixture built by hand needs an empty
        // one to be a concrete class.
        void TestBody() override { }
    };
    for (const Case& c : cases) {
        Fresh fixture;
        // Without this check, a fixture that never showed the links would pass every case. A
        // failed ASSERT also ends the test, so later cases do not run.
        ASSERT_TRUE(fixture.ui->m_ShowBottomRightLinks(fixture.editor)) << c.name;
        c.set(fixture);
        EXPECT_FALSE(fixture.ui->m_ShowBottomRightLinks(fixture.editor)) << c.name;
        EXPECT_EQ(fixture.ui->m_GetEpcLinksMode(fixture.editor), 0) << c.name << ": not in the energy view";
    }
}

// The editor with the energy view on.
class EnergyEditorUi : public ::testing::Test {
public:
    // Turns the energy view into a plain switch. UiFixture holds its HeadlessEditor by value, so
    // this editor needs a fixture of its own.
    class Editor : public tarvex_test::HeadlessEditor {
    public:
        bool m_IsEnergyViewOn() override { return energy; }
        bool energy = true;
    };
    // Sets a floor and a bottom toolbar but no current room, and mode 1 is still expected: the EPC
    // links ask for less than the bottom-right links do.
    EnergyEditorUi()
    {
        editor.m_SetUiServices(ui);
        CQVRData& plan = *editor.m_GetData();
        plan.m_floors.push_back(std::make_shared<CFloor>(plan));
        CppUIStyle style;
        GetToolbarStyle(style);
        ui->m_SetBottomToolbar(editor, std::make_shared<CppUIMain2>(editor, "bottom", 1024, 60, 0, 2, style));
    }
    Editor editor;
    std::shared_ptr<CQVRIfcUI> ui = std::make_shared<CQVRIfcUI>();
    int padsDestroyed = 0;
};

TEST_F(EnergyEditorUi, EpcLinksByPadKind)
{
    EXPECT_EQ(ui->m_GetEpcLinksMode(editor), 1);
    for (int kind = 0; kind <= 9; ++kind) {
        // Opens over the pad of the round before without closing it, so the mode must follow the
        // newest pad: kind 5 gives 0, kind 6 gives 2, kind 7 gives 0 again.
        ui->m_OpenNumberPad(editor, std::make_unique<KindPad>(kind, &padsDestroyed));
        EXPECT_EQ(ui->m_GetEpcLinksMode(editor), kind == 6 ? 2 : 0) << kind;
    }
    // Closed through the editor, while the answer comes from the UI object. The mode has to be
    // back at 1 before the energy view goes off, as the pad of kind 9 alone gives 0.
    editor.m_DeleteNumberPad();
    EXPECT_EQ(ui->m_GetEpcLinksMode(editor), 1);
    editor.energy = false;
    EXPECT_EQ(ui->m_GetEpcLinksMode(editor), 0);
}

TEST_F(EnergyEditorUi, EpcLinksUnderEachTopToolbar)
{
    CppUIStyle style;
    GetToolbarStyle(style);
    for (const std::string name : {"tt_main", "tt_floorviewenergy", "tt_compass", "tt_withcancel", "UITTQuickDraw"}) {
        ui->m_ReplaceTopToolbar(editor, std::make_shared<CppUIToolbar>(editor, name, 1024, 60, 0, 1, style, 0));
        EXPECT_EQ(ui->m_GetEpcLinksMode(editor), name == "tt_main" || name == "tt_floorviewenergy" ? 1 : 0) << name;
    }
    // The last name in the loop leaves the mode at 0. Removing the toolbar brings back 1, so the 0
    // after the dialog opens is due to the dialog.
    ui->m_RemoveTopToolbar(editor);
    EXPECT_EQ(ui->m_GetEpcLinksMode(editor), 1);
    ui->m_GetDialogGroup().m_OpenDialog(editor, std::make_shared<CppUIDialog2>(editor, "d", 10, 10, style));
    EXPECT_EQ(ui->m_GetEpcLinksMode(editor), 0);
}

TEST_F(UiObject, RemovingTheTopToolbarKeepsTheFrameInStep)
{
    ui->m_ReplaceTopToolbar(editor, Toolbar("tt_main"));
    EXPECT_NE(ui->m_GetUi(editor)->topToolbar, nullptr);
    // The UI object and the frame from m_GetUi each answer for the toolbar, and a removal has to
    // empty both.
    ui->m_RemoveTopToolbar(editor);
    EXPECT_EQ(ui->m_GetTopToolbar(), nullptr);
    EXPECT_EQ(ui->m_GetUi(editor)->topToolbar, nullptr);
}

TEST_F(UiObject, AddRoomHintFollowsTheTopToolbarAndThePad)
{
    int made = 0;
    // Counts its calls, so the test can tell a kept hint from one that was built again.
    ui->m_makeAddRoomHint = [&](CQVRBaseApp_Edit&) {
        ++made;
        return MakeRoot(100, 20, 0, 0, "hint");
    };
    ui->m_UpdateAddRoomHint(editor);
    EXPECT_NE(ui->m_GetUi(editor)->addRoomHint, nullptr) << "no top toolbar";
    ui->m_UpdateAddRoomHint(editor);
    EXPECT_EQ(made, 1) << "a shown hint is kept";

    ui->m_ReplaceTopToolbar(editor, Toolbar("tt_compass"));
    ui->m_UpdateAddRoomHint(editor);
    EXPECT_EQ(ui->m_GetUi(editor)->addRoomHint, nullptr);

    CppUIStyle style;
    GetToolbarStyle(style);
    // The hint comes back because m_AllowsAddRoomHint answers true here; the plain toolbar before
    // it made the update drop the hint.
    ui->m_ReplaceTopToolbar(editor, std::make_shared<HintToolbar>(editor, "tt_main", 1024, 60, 0, 1, style, 0));
    ui->m_UpdateAddRoomHint(editor);
    EXPECT_NE(ui->m_GetUi(editor)->addRoomHint, nullptr);

    // The toolbar still allows the hint, so its absence after this update is due to the pad.
    OpenPad(2);
    ui->m_UpdateAddRoomHint(editor);
    EXPECT_EQ(ui->m_GetUi(editor)->addRoomHint, nullptr) << "no hint while a pad is open";
}

// Fills the parts of the UI, resets it and checks two groups: toolbars, hint, dialogs and pad must
// go, while the registered links panel and the shortcut table must stay.
TEST_F(UiObject, DeleteAllClosesAnOpenPadWhole)
{
    ui->m_ReplaceTopToolbar(editor, Toolbar("tt_main"));
    ui->m_SetAddRoomHint(MakeRoot(100, 20, 0, 0, "hint"));
    CppUIStyle style;
    ui->m_GetDialogGroup().m_OpenDialog(editor, std::make_shared<CppUIDialog2>(editor, "d", 10, 10, style));
    // Kept in a local because m_panels holds a weak reference: without this owner, lock() at the
    // end would give null whatever m_DeleteAll did.
    auto links = MakeRoot(100, 20, 0, 0, "UIBottomRightLinks");
    ui->m_SetPanel(FrameUi::s_bottomRightLinksKey, links);
    ui->m_shortcuts["D,D;default=1"] = 7;
    OpenPad(2);

    ui->m_DeleteAll(editor);
    EXPECT_EQ(ui->m_GetTopToolbar(), nullptr);
    EXPECT_EQ(ui->m_GetBottomToolbar(), nullptr);
    EXPECT_EQ(ui->m_GetUi(editor)->addRoomHint, nullptr);
    EXPECT_EQ(ui->m_GetDialogCount(), 0u);
    EXPECT_TRUE(ui->m_GetUi(editor)->dialogs.empty());
    EXPECT_FALSE(editor.m_IsNumberPadOpen());
    EXPECT_EQ(ui->m_GetNumberPadModel(), nullptr) << "the pad's model goes with its widget";
    // A null model pointer alone does not prove that the pad ended; the count shows it ended
    // exactly once.
    EXPECT_EQ(padsDestroyed, 1);
    EXPECT_EQ(ui->m_panels.at(FrameUi::s_bottomRightLinksKey).lock(), links);
    EXPECT_EQ(ui->m_shortcuts.size(), 1u);
}

} // namespace
