// The room and floor title editors on the headless editor: a click on either
// part of a room title by its description, the five-pixel click limit, the
// "Moved title" step, no drag in a room checking its sizes, and a floor title
// dropped onto a room going back to where its drag started.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/ActionQueue.h"
#include "editor/CClickList.h"
#include "editor/AppState.h"
#include "drawing/CMetaDraw.h"
#include "drawing/CMetaItem.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/TitleEditors.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/items/CRoomItemTitleFloor.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "tests/editor/items/ItemsTestScene.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::ItemsScene;

struct TitleScene : ItemsScene {
    std::shared_ptr<CRoomItem> title;

    TitleScene()
    {
        auto area = room->m_namedAreas.front();
        title = editor.m_CreateItemFactory()->m_CreateRoomTitle(area.get());
        area->m_titleItem = title;
        // A name part from y 1000 to 1300 over a detail part down to 1600.
        title->m_absAnchor = CMPoint(1000, 1000);
        title->m_bounds = CMRect(1000, 1000, 2000, 1600);
        static_cast<CRoomItemTitleRoom&>(*title).m_detailLinesTop = 300;
    }
    std::vector<std::shared_ptr<CAction>> queued()
    {
        std::vector<std::shared_ptr<CAction>> actions;
        std::shared_ptr<CAction> action;
        while (editor.m_actionQueue->m_TryPopFront(action))
            actions.push_back(action);
        return actions;
    }
};

TEST(RoomTitleEditor, AClickOpensTheMenuByPartAndDescriptionAndEveryEndIsMovedTitle)
{
    // 10 plan units a pixel: five pixels are 50 units.
    const struct {
        const char* name;
        std::string description;
        CMPoint press;
        CMPoint release;
        bool menu;
    } cases[] = {
        {"name part, no name of its own", "", CMPoint(1500, 1100), CMPoint(1500, 1100), false},
        {"name part, a bracketed name", "(Bedroom)", CMPoint(1500, 1100), CMPoint(1500, 1100), false},
        {"name part, a name", "Kitchen", CMPoint(1500, 1100), CMPoint(1500, 1100), true},
        {"detail part", "", CMPoint(1500, 1400), CMPoint(1500, 1400), true},
        {"four pixels is a click", "Kitchen", CMPoint(1500, 1100), CMPoint(1540, 1140), true},
        {"five pixels is a drag", "Kitchen", CMPoint(1500, 1100), CMPoint(1550, 1100), false},
        {"released off the title", "Kitchen", CMPoint(2010, 1100), CMPoint(2010, 1100), false},
    };
    for (const auto& c : cases) {
        TitleScene scene;
        scene.plan.m_mapping.m_scale = 10000;
        scene.title->m_description = c.description;
        auto& typeEditor = dynamic_cast<RoomItemTitleRoomEditor&>(GetItemEditor(scene.editor, *scene.title));
        scene.queued();
        tarvex_test::HeadlessCycle cycle(scene.editor, false);
        typeEditor.m_OnMoved(cycle, scene.title, true, c.press, c.release);
        const auto actions = scene.queued();
        const bool menu = actions.size() == 1 && dynamic_cast<ItemEditor::ShowItemMenu*>(actions[0].get());
        EXPECT_EQ(menu, c.menu) << c.name;
        EXPECT_EQ(scene.editor.m_state->m_undoLabel, "Moved title") << c.name;
    }
}

TEST(RoomTitleEditor, NoDragInARoomCheckingItsSizes)
{
    for (const int32_t mode : {0, 1}) {
        TitleScene scene;
        scene.room->m_checkSizesMode = mode;
        scene.room->m_currentNamedArea = nullptr;
        GetItemEditor(scene.editor, *scene.title).m_StartDrag(scene.editor, scene.title, CMPoint(1500, 1100));
        EXPECT_EQ(scene.editor.m_state->m_tracker != nullptr, mode == 0) << mode;
        EXPECT_EQ(scene.room->m_currentNamedArea, scene.room->m_namedAreas.front().get());
        scene.editor.m_ClearTracker();
    }
}

TEST(RoomTitleEditor, ADraggedTitleCountsAsPlacedByTheUser)
{
    TitleScene scene;
    auto& title = static_cast<CRoomItemTitleRoom&>(*scene.title);
    title.m_movedByUser = 0;
    scene.editor.m_state->m_itemDragStart = title.m_absAnchor;
    GetItemEditor(scene.editor, title).m_SnapPosition(scene.editor, title, CMPoint(1200, 1300), CMPoint(1000, 1000));
    EXPECT_EQ(title.m_movedByUser, 1);
    EXPECT_FALSE(GetItemEditor(scene.editor, title).m_CanChangeWall(title));
}

TEST(FloorTitleEditor, DroppedOnARoomItGoesBackWhereItsDragStarted)
{
    const struct {
        CMPoint dropped;
        CMPoint kept;
    } cases[] = {
        {CMPoint(2000, 1500), CMPoint(-3000, -2000)}, // inside the room
        {CMPoint(9000, 9000), CMPoint(9000, 9000)},   // clear of it
    };
    for (const auto& c : cases) {
        TitleScene scene;
        auto title = scene.editor.m_CreateItemFactory()->m_CreateFloorTitle(scene.fixture.floor.get());
        ASSERT_TRUE(title);
        scene.fixture.floor->m_titleItem = title;
        scene.editor.m_state->m_itemDragStart = CMPoint(-3000, -2000);
        // Dragged: placed by the user, so its drawing keeps its anchor.
        static_cast<CRoomItemTitle&>(*title).m_movedByUser = 1;
        title->m_absAnchor = c.dropped;
        title->m_RecalculatePosition();
        // As the frames drawn during the drag lay it out.
        title->m_bounds = CMRect(c.dropped.m_x - 600, c.dropped.m_y - 150, c.dropped.m_x + 600, c.dropped.m_y + 150);
        // Without a mesh the floor tests the title against its rooms' bounds.
        decltype(scene.fixture.floor->m_mesh) mesh;
        std::swap(mesh, scene.fixture.floor->m_mesh);
        tarvex_test::HeadlessCycle cycle(scene.editor, false);
        GetItemEditor(scene.editor, *title).m_OnMoved(cycle, title, false, CMPoint(), c.dropped);
        std::swap(mesh, scene.fixture.floor->m_mesh);
        EXPECT_EQ(title->m_absAnchor, c.kept);
        scene.fixture.floor->m_titleItem.reset();
    }
}

} // namespace

namespace {

// The add-title tool dropped in a room: a second title at the pointer when
// the main title has a name of the user's own, the message otherwise, and
// nothing in a room without a named area.
TEST(AddTitleTool, ASecondTitleOnlyOnceTheMainNameIsChosen)
{
    for (const bool named : {false, true}) {
        TitleScene scene;
        auto main = scene.room->m_namedAreas.front();
        main->m_titleItem->m_description = named ? "Kitchen" : "";
        main->m_titleText = named ? "Kitchen" : "";
        ASSERT_EQ(main->m_HasUserTitle(), named) << "the fixture's main title";
        scene.editor.m_pointerEvents.m_currentPixel = scene.plan.m_mapping.m_PlanToScreen(CMPoint(2500, 2000));
        scene.queued();
        const size_t areas = scene.room->m_namedAreas.size();
        tarvex_test::HeadlessCycle cycle(scene.editor, false);
        EXPECT_TRUE(AddTitle(scene.room).RunAction(cycle));
        const auto actions = scene.queued();
        if (named) {
            ASSERT_EQ(scene.room->m_namedAreas.size(), areas + 1);
            const auto& added = scene.room->m_namedAreas.back();
            EXPECT_EQ(added->m_areaType, 14);
            EXPECT_EQ(scene.room->m_currentNamedArea, added.get());
            ASSERT_TRUE(added->m_titleItem);
            EXPECT_EQ(added->m_titleItem->m_absAnchor, CMPoint(2500, 2000)) << "at the pointer";
            EXPECT_TRUE(actions.empty());
        } else {
            EXPECT_EQ(scene.room->m_namedAreas.size(), areas) << "no title";
            ASSERT_EQ(actions.size(), 1u);
            auto* alert = dynamic_cast<CQVRBaseApp_Edit::CreateAlertBox*>(actions[0].get());
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->m_text, "To add a room title, you must first\r\nchoose the main name for the room.");
            EXPECT_EQ(alert->m_kind, 1);
        }
    }
    // A room without a named area: nothing at all.
    TitleScene scene;
    scene.room->m_currentNamedArea = nullptr;
    scene.room->m_namedAreas.clear();
    scene.queued();
    tarvex_test::HeadlessCycle cycle(scene.editor, false);
    EXPECT_TRUE(AddTitle(scene.room).RunAction(cycle));
    EXPECT_TRUE(scene.room->m_namedAreas.empty());
    EXPECT_TRUE(scene.queued().empty());
}

} // namespace

namespace {

// The texts of the title's display list, in order.
std::vector<std::string> TitleTexts(const CRoomItem& title)
{
    std::vector<std::string> texts;
    if (const CMetaDraw* list = title.m_GetMetaDraw())
        for (const auto& record : list->m_GetItems())
            if (const auto* text = dynamic_cast<const CMetaItemText*>(record.get()))
                texts.push_back(text->m_text);
    return texts;
}

// A room 1700 wide shows "..." for a name that is not emphasised unless its
// title is hovered; a name of the user's own always shows.
TEST(RoomTitleEditor, TheDotsRuleWithAndWithoutHover)
{
    const struct {
        const char* name;
        int32_t width;
        bool userName;
        bool hovered;
        bool dots;
    } cases[] = {
        {"narrow, not named, not hovered", 1700, false, false, true},
        {"narrow, not named, hovered", 1700, false, true, false},
        {"narrow, named", 1700, true, false, false},
        {"wide enough", 1800, false, false, false},
    };
    for (const auto& c : cases) {
        ItemsScene scene;
        CQVRBaseApp_Edit& editor = scene.editor;
        auto room = scene.fixture.addRectangle(10000, 0, c.width, 3000);
        auto area = room->m_namedAreas.front();
        auto title = editor.m_CreateItemFactory()->m_CreateRoomTitle(area.get());
        area->m_titleItem = title;
        title->m_description = c.userName ? "Kitchen" : "";
        area->m_titleText = title->m_description;
        area->m_showTitleOnFloorPlan = 1;
        title->m_absAnchor = CMPoint(10200, 200);
        if (c.hovered)
            editor.m_state->m_hoverItem = title;
        editor.m_GetItemEditorServices().m_PrepareItem(editor, nullptr, title, false, 0);
        const auto texts = TitleTexts(*title);
        ASSERT_FALSE(texts.empty()) << c.name;
        EXPECT_EQ(texts.front() == "...", c.dots) << c.name << ": " << texts.front();
        EXPECT_FALSE(title->m_bounds.m_IsEmpty()) << "the title's rectangle comes from its list";
        editor.m_state->m_hoverItem.reset();
    }
}

// The title's rectangle is where the title is drawn, around its anchor in
// the plan, not about the plan's origin: its targets and its menu go by it.
// A room away from the origin and titles anchored in it, named or not.
TEST(RoomTitleEditor, TheTitlesRectangleLiesWhereItIsDrawn)
{
    for (const bool named : {false, true}) {
        ItemsScene scene;
        CQVRBaseApp_Edit& editor = scene.editor;
        auto room = scene.fixture.addRectangle(10000, 5000, 3000, 3000);
        auto area = room->m_namedAreas.front();
        auto title = editor.m_CreateItemFactory()->m_CreateRoomTitle(area.get());
        area->m_titleItem = title;
        title->m_description = named ? "Kitchen" : "";
        area->m_titleText = title->m_description;
        title->m_absAnchor = CMPoint(11500, 6000);
        title->m_RecalculatePosition();
        editor.m_GetItemEditorServices().m_PrepareItem(editor, nullptr, title, false, 0);
        const CMRect bounds = title->m_bounds;
        EXPECT_TRUE(bounds.m_ContainsPoint(title->m_GetDrawOrigin()))
            << named << ": (" << bounds.m_left << "," << bounds.m_top << ")-(" << bounds.m_right << ","
            << bounds.m_bottom << ")";
        EXPECT_GT(bounds.m_left, 10000) << named;
        EXPECT_LT(bounds.m_right, 13000) << named;
        EXPECT_GE(bounds.m_top, 5000) << named;
    }
}

} // namespace

namespace {

// The name part runs from the title's top to where its details start, the
// detail part from there to its bottom, right and bottom edges left out; a
// title without a rectangle is hit through neither.
TEST(RoomTitleEditor, NameAndDetailPartsAndNoHitWithoutARectangle)
{
    TitleScene scene;
    auto& typeEditor = dynamic_cast<ItemEditorBase&>(GetItemEditor(scene.editor, *scene.title));
    const CQVRMapping& mapping = scene.plan.m_mapping;
    const struct {
        CMPoint point;
        bool name;
        bool detail;
    } cases[] = {
        {CMPoint(1000, 1000), true, false},  {CMPoint(1999, 1299), true, false}, {CMPoint(1500, 1300), false, true},
        {CMPoint(1500, 1599), false, true},  {CMPoint(1500, 1600), false, false}, {CMPoint(2000, 1100), false, false},
        {CMPoint(999, 1100), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(typeEditor.m_HitTest(scene.editor, *scene.title, mapping, c.point, 10), c.name)
            << c.point.m_x << "," << c.point.m_y;
        EXPECT_EQ(typeEditor.m_HitTest(scene.editor, *scene.title, mapping, c.point, 11), c.detail)
            << c.point.m_x << "," << c.point.m_y;
    }
    scene.title->m_bounds = CMRect();
    for (const int32_t part : {-1, 10, 11})
        EXPECT_EQ(typeEditor.m_HitTest(scene.editor, *scene.title, mapping, scene.title->m_absAnchor, part), false);

    CClickList list;
    AddRoomTitleTargets(list, *scene.room);
    EXPECT_EQ(list.m_GetItems().size(), 2u) << "the name and the detail part";
}

} // namespace
