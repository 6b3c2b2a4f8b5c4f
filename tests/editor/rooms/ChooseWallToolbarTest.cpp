// The wall chooser's toolbar and drawing: the toolbar shown on construction
// (kept, with the click list, when it already shows), its row's sizes and
// texts, Cancel through the link's Esc shortcut bringing back the main
// toolbar and the add-room hint, and the floor drawn with the current
// room's face outlined yellow and the others light grey.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/EditorView.h"
#include "editor/ToolbarServices.h"
#include "editor/rooms/RoomCreatorChooseWalls.h"
#include "editor/rooms/RoomTools.h"
#include "editor/rooms/UITTRoomCreatorChooseWall.h"
#include "mesh/Mesh.h"
#include "render/DrawDataInEditor.h"
#include "strings/Strings.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/RecordingDrawing.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIToolbar.h"
#include "ui/CppUIWidgets.h"

namespace {

using namespace Tarvex::editor;

constexpr const char* s_mainName = "tt_main";

// A main toolbar as the toolbar role makes it: it lets the add-room hint
// show.
class MainToolbar : public ui::CppUIToolbar {
public:
    explicit MainToolbar(CQVRBaseApp_Edit& app) : CppUIToolbar(app, s_mainName, 0, 62, 1, 1, ui::CppUIStyle(), 0) { }
    bool m_AllowsAddRoomHint() override { return true; }
};

// The toolbar role's choice of top toolbar: the main toolbar unless it shows.
class MainToolbarRole : public ToolbarServices {
public:
    void m_UpdateTopToolbar(CQVRBaseApp_Edit& app) override
    {
        // With no editor UI nothing happens. Otherwise an empty top slot or a toolbar of another
        // name is replaced, while a main toolbar already on show stays the same instance, so
        // repeated updates are harmless.
        ui::CQVRIfcUI* shown = ui::GetEditorUi(app);
        if (shown && (!shown->m_GetTopToolbar() || shown->m_GetTopToolbar()->m_GetName() != s_mainName))
            shown->m_ReplaceTopToolbar(app, std::make_shared<MainToolbar>(app));
    }
};

// Puts a two-room plan, the room tools and the UI into a headless editor, with the main toolbar on
// show, so each test starts from the state in which a wall chooser would be opened.
struct ToolbarFixture : tarvex_test::RealMeshPlan {
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<RoomTools> tools = std::make_shared<RoomTools>();
    std::shared_ptr<ui::CQVRIfcUI> shown = std::make_shared<ui::CQVRIfcUI>();
    std::shared_ptr<CRoom> first;
    std::shared_ptr<CRoom> second;

    ToolbarFixture()
    {
        // The two rectangles are kept apart so that the built mesh has exactly two internal faces,
        // which the drawing test relies on.
        first = rectangle(0, 0, 4000, 3000);
        second = rectangle(8000, 0, 3000, 3000);
        build();
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
        // At this scale one device pixel covers 10 plan units; the outline width of 30 expected in
        // the drawing test follows from it, so the two must change together.
        plan->m_mapping.m_scale = 10000;
        plan->m_mapping.m_deviceOrigin = CMPoint(100, 100);
        editor.m_SetRoomToolServices(tools);
        editor.m_SetUiServices(shown);
        editor.m_SetToolbarServices(std::make_shared<MainToolbarRole>());
        // Comes after the services are set, and leaves a toolbar of another name on show, so a
        // chooser built by a test has something to replace.
        shown->m_ReplaceTopToolbar(editor, std::make_shared<MainToolbar>(editor));
    }
    // The body runs before any member is destroyed, so the editor has let go of the plan by the
    // time the rooms, the UI, the tools and the editor itself go.
    ~ToolbarFixture() { editor.m_data.reset(); }

    std::string topName() const
    {
        // An empty string stands for no top toolbar, so a name check then fails as an ordinary
        // mismatch instead of dereferencing null.
        return shown->m_GetTopToolbar() ? shown->m_GetTopToolbar()->m_GetName() : std::string();
    }
    // Returned by reference, because the tests both overwrite the flags and read them back.
    LayerMain::SubLayer& planLayer() { return editor.m_layers->m_main.m_subLayers[0]; }
    void addTarget()
    {
        // A null first argument and a default rectangle are enough, since the tests only ask
        // whether the click list is empty.
        editor.m_GetClickList().m_AddItem(std::make_unique<RoomCreatorChooseWallsClickItem>(nullptr, CMRect()));
    }
};

TEST(ChooseWallToolbar, ConstructingShowsTheToolbarUnlessItAlreadyShows)
{
    ToolbarFixture f;
    f.addTarget();
    // Setting up the fixture may already have raised these flags; lowering them here means that
    // any found raised below come from the constructor.
    f.planLayer() = LayerMain::SubLayer{nullptr, false, false, false};
    auto chooser = std::make_shared<RoomCreatorChooseWalls>(f.editor);
    EXPECT_EQ(f.topName(), "UITTRoomCreatorChooseWall");
    EXPECT_TRUE(f.editor.m_GetClickList().m_IsEmpty());
    EXPECT_TRUE(f.planLayer().prepare && f.planLayer().repaint && f.planLayer().clickList);

    // A second construction while the toolbar shows keeps the toolbar on
    // show, the targets and the layer's flags.
    const auto toolbar = f.shown->m_GetTopToolbar();
    f.addTarget();
    f.planLayer() = LayerMain::SubLayer{nullptr, false, false, false};
    auto again = std::make_shared<RoomCreatorChooseWalls>(f.editor);
    // Compares the pointers, not the names: a new toolbar of the same name would fail here.
    EXPECT_EQ(f.shown->m_GetTopToolbar(), toolbar);
    EXPECT_FALSE(f.editor.m_GetClickList().m_IsEmpty());
    EXPECT_FALSE(f.planLayer().prepare || f.planLayer().repaint || f.planLayer().clickList);
}

TEST(ChooseWallToolbar, TheRowHoldsTheInstructionTheBulletAndTheCancelLink)
{
    ToolbarFixture f;
    UITTRoomCreatorChooseWall toolbar(f.editor);
    EXPECT_EQ(toolbar.m_kind, 2);
    EXPECT_EQ(toolbar.m_root->m_horizontalMode, 0);
    EXPECT_EQ(toolbar.m_root->m_verticalMode, 1);
    // Built twice: the second build replaces the first row.
    toolbar.m_BuildRow(f.editor);
    toolbar.m_BuildRow(f.editor);
    EXPECT_EQ(toolbar.m_root->m_fixedWidth, 560);
    // The height depends on the editor's edge margin, so it is computed from the same function
    // rather than written as a fixed number.
    EXPECT_EQ(toolbar.m_root->m_fixedHeight, ui::GetToolbarEdgeMargin(f.editor) + 30);
    ASSERT_EQ(toolbar.m_root->m_children.size(), 1U);
    const CMRect rootRect = toolbar.m_GetElementRect(toolbar.m_root.get());
    EXPECT_EQ(rootRect.m_right - rootRect.m_left, 560);

    const Strings& strings = f.editor.m_GetStringsTable();
    // Looked up through the strings table, so the test does not depend on the wording. The checks
    // below climb from this text to its column, column set and row, each asserted before it is
    // used.
    ui::CppUIText2* text = toolbar.m_root->m_FindText(strings.m_ChooseWallWhichStartRoom());
    ASSERT_NE(text, nullptr);
    ui::CppUIImage2* bullet = toolbar.m_FindImage("bullet_small.png");
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->m_fixedWidth, 5);
    EXPECT_EQ(bullet->m_fixedHeight, 5);

    // The columns: 200, 20 (2 down) and 50 pixels, inside 10 on each side.
    auto* column = dynamic_cast<ui::CppUIColumn*>(text->m_parent);
    ASSERT_NE(column, nullptr);
    auto* set = dynamic_cast<ui::CppUIColumnSet*>(column->m_GetOwner());
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->m_columns.size(), 3U);
    auto* row = dynamic_cast<ui::CppUIRow*>(set->m_GetOwner());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->m_padding.m_left, 10);
    EXPECT_EQ(row->m_padding.m_right, 10);
    EXPECT_EQ(set->m_columns[0]->m_width, 200);
    EXPECT_EQ(set->m_columns[1]->m_width, 20);
    EXPECT_EQ(set->m_columns[1]->m_padding.m_top, 2);
    EXPECT_EQ(set->m_columns[2]->m_width, 50);
    // Laid out side by side, centred between the row's 10-pixel insets.
    const CMRect textRect = toolbar.m_GetElementRect(set->m_columns[0].get());
    const CMRect bulletRect = toolbar.m_GetElementRect(set->m_columns[1].get());
    const CMRect linkRect = toolbar.m_GetElementRect(set->m_columns[2].get());
    EXPECT_EQ(textRect.m_right - textRect.m_left, 200);
    EXPECT_EQ(bulletRect.m_left, textRect.m_right);
    EXPECT_EQ(linkRect.m_left, bulletRect.m_right);
    EXPECT_EQ(linkRect.m_right - linkRect.m_left, 50);
    // The gaps left and right of the columns must match: 560 less two insets of 10 leaves 540, the
    // columns take 200 + 20 + 50 = 270, and the remaining 270 splits into 135 on each side.
    EXPECT_EQ(textRect.m_left - (rootRect.m_left + 10), (rootRect.m_right - 10) - linkRect.m_right);
}

TEST(ChooseWallToolbar, EscOnTheToolbarCancelsAndTheMainToolbarAndHintComeBack)
{
    ToolbarFixture f;
    int hintsMade = 0;
    f.shown->m_makeAddRoomHint = [&](CQVRBaseApp_Edit& app) {
        ++hintsMade;
        return std::make_shared<ui::CppUIMain2>(app, "UIHintAddRoom", 100, 40, 0, 2, ui::CppUIStyle());
    };
    f.tools->m_SetWallChooser(std::make_shared<RoomCreatorChooseWalls>(f.editor));
    auto toolbar = std::dynamic_pointer_cast<UITTRoomCreatorChooseWall>(f.shown->m_GetTopToolbar());
    ASSERT_NE(toolbar, nullptr);
    // The Cancel link is part of the row, so the row has to be built before the shortcut can find
    // it.
    toolbar->m_BuildRow(f.editor);
    f.editor.m_RunEvent([&](CurrentCycle& /*cycle*/) { toolbar->m_ClickByShortcut(f.editor, "Esc"); });
    // The click happens inside the first event; this empty one gives the action it queued a cycle
    // to run in.
    f.editor.m_RunEvent();
    EXPECT_EQ(f.tools->m_GetWallChooser(), nullptr);
    EXPECT_EQ(f.topName(), s_mainName);
    EXPECT_EQ(hintsMade, 1);
    ASSERT_NE(f.shown->m_GetUi(f.editor), nullptr);
    EXPECT_NE(f.shown->m_GetUi(f.editor)->addRoomHint, nullptr);
    EXPECT_TRUE(f.planLayer().prepare && f.planLayer().repaint && f.planLayer().clickList);
}

TEST(ChooseWallToolbar, CancelWithoutAHintMakerLeavesTheHintOut)
{
    ToolbarFixture f;
    f.tools->m_SetWallChooser(std::make_shared<RoomCreatorChooseWalls>(f.editor));
    // Queues Cancel directly, without toolbar row or shortcut. m_makeAddRoomHint stays unset, and
    // the chooser must still go and the main toolbar return.
    f.editor.m_QueueActionWithSource(std::make_shared<UITTRoomCreatorChooseWall::Cancel>(), "test");
    f.editor.m_RunEvent();
    EXPECT_EQ(f.tools->m_GetWallChooser(), nullptr);
    EXPECT_EQ(f.topName(), s_mainName);
    EXPECT_EQ(f.shown->m_GetUi(f.editor)->addRoomHint, nullptr);
}

// "drawPolygon" records of the colour and width.
int Outlines(const tarvex_test::RecordingDrawing& drawing, int colour, const std::string& width)
{
    int count = 0;
    const std::string head = "drawPolygon ";
    // Anchoring this at the end of the record skips the polygon's points and keeps numbers whole.
    // For 0x00FFFF and "30" it reads " colour 65535 dash 0 width 30", so a width of 130 does not
    // match.
    const std::string tail = " colour " + std::to_string(colour) + " dash 0 width " + width;
    for (const std::string& call : drawing.calls)
        if (call.rfind(head, 0) == 0 && call.size() > tail.size()
            && call.compare(call.size() - tail.size(), tail.size(), tail) == 0)
            ++count;
    return count;
}

TEST(ChooseWallToolbar, TheCurrentRoomsFaceIsOutlinedYellowTheOthersLightGrey)
{
    ToolbarFixture f;
    f.plan->m_SetCurrentRoom(f.first);
    f.editor.m_drawData = std::make_shared<DrawDataInEditor>(*f.plan);
    tarvex_test::RecordingDrawing drawing;
    drawing.m_mapping = f.plan->m_mapping;
    // Without a chooser the floor's usual drawing stays.
    EXPECT_FALSE(f.tools->m_DrawCustomLayer(f.editor, drawing));
    EXPECT_TRUE(drawing.calls.empty());

    f.tools->m_SetWallChooser(std::make_shared<RoomCreatorChooseWalls>(f.editor));
    ASSERT_TRUE(f.tools->m_DrawCustomLayer(f.editor, drawing));
    // With two faces, one yellow and one grey outline account for each face exactly once.
    ASSERT_EQ(f.mesh().m_GetInternalFaces().size(), 2U);
    // Three device pixels at a scale of 10000: 30 plan units.
    EXPECT_EQ(Outlines(drawing, 0x00FFFF, "30"), 1);
    EXPECT_EQ(Outlines(drawing, 0xECECEC, "1"), 1);

    // The other room current: the outlines swap.
    f.plan->m_SetCurrentRoom(f.second);
    // Without clearing, the first drawing's records would be counted again and both totals would
    // be 2. The draw data is not rebuilt, so the second drawing has to work with the changed
    // current room as it is.
    drawing.calls.clear();
    ASSERT_TRUE(f.tools->m_DrawCustomLayer(f.editor, drawing));
    EXPECT_EQ(Outlines(drawing, 0x00FFFF, "30"), 1);
    EXPECT_EQ(Outlines(drawing, 0xECECEC, "1"), 1);
    // 16777215 is 0xFFFFFF, white.
    EXPECT_GT(drawing.m_Count("fillPolygon 4 colour 16777215"), 0);
}

} // namespace
