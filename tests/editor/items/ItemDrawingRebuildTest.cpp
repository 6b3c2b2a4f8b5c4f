// Display lists rebuilt through the item editors: symbol handles, the second
// list of a symbol, and items of types without an editor of their own
// through the click list, the frame, the menu and a quarter turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "drawing/CMetaItem.h"
#include "drawing/symbols/CQVRSymbol.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/ItemDragServices.h"
#include "editor/ItemHandles.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/RecreateItemMetaDrawEditor.h"
#include "model/items/CRoomItemHyper.h"
#include "model/items/CRoomItemSize.h"
#include "model/items/fittings/CRoomItemFittings.h"
#include "model/items/openings/CRoomItemDoorKinds.h"
#include "model/items/stairs/CRoomItemStairsCurved.h"
#include "render/RecreateItemMetaDrawGeneral.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/headless/PlanInEditor.h"
#include "tests/support/PlanFixture.h"

namespace {

using namespace Tarvex::editor;

// A plan opened in a headless editor with the item editors installed and one room of 4000 by 3000.
// The tests put items into it, rebuild their display lists through RecreateItemMetaDrawEditor or
// ask the item editors directly, and then read back what the rebuild left: the handles in the
// editor's table, the lists on the item and its outline. The fixture is declared first because the
// plan reference is bound to the fixture's plan, and because members are destroyed in reverse
// order, so the fixture outlives the editor.
struct RebuildScene {
    tarvex_test::PlanFixture fixture;
    tarvex_test::HeadlessEditor editor;
    CQVRData& plan;
    std::shared_ptr<ItemEditors> editors;
    std::shared_ptr<CRoom> room;

    RebuildScene() : plan(*fixture.plan)
    {
        tarvex_test::OpenPlanInEditor(editor, fixture);
        editors = InstallItemEditors(editor);
        room = fixture.addRectangle(0, 0, 4000, 3000);
        fixture.floor->m_drawExtent = CMRect(0, 0, 4000, 3000);
    }
    ~RebuildScene()
    {
        // The body of a destructor runs before the members go, so the editor and the fixture are
        // both still whole when the plan is closed.
        tarvex_test::ClosePlanInEditor(editor, fixture);
    }
    // A copy would keep a plan reference into the first scene's fixture, and its destructor would
    // close a plan of its own that was never opened.
    RebuildScene(const RebuildScene&) = delete;
    RebuildScene& operator=(const RebuildScene&) = delete;

    // A free-standing item at (1000, 1000) drawn from the named symbol.
    std::shared_ptr<tarvex_test::FakeRoomItem> symbolItem(const std::string& name)
    {
        // The item starts on the front wall and is then detached: the flag is cleared and the wall
        // reset, which leaves the anchor to place it. The position is recalculated last, once the
        // anchor and sizes have their final values.
        auto item = fixture.addItem(room, room->m_walls.front(), 0);
        // The id is the same for each item made here, so a test that makes several can't tell
        // their handles apart by id.
        item->m_id = 9;
        item->wallItem = false;
        item->m_wall.reset();
        item->m_absAnchor = CMPoint(1000, 1000);
        item->m_scriptName = name;
        item->m_size = 600;
        item->m_depth = 400;
        item->m_RecalculatePosition();
        return item;
    }
    std::vector<int32_t> handleKinds(const CRoomItem& item) const
    {
        std::vector<int32_t> kinds;
        // Kinds are asked for in ascending order, so the result compares directly with an expected
        // list such as {0, 1, 6}. A handle of another kind isn't reported. The cast is needed
        // because this method is const while the handle table is reached through a non-const
        // editor.
        for (const int32_t kind : {0, 1, 2, 6})
            if (GetItemHandles(const_cast<tarvex_test::HeadlessEditor&>(editor)).m_FindHandle(item, kind))
                kinds.push_back(kind);
        return kinds;
    }
};

} // namespace

TEST(ItemDrawingRebuild, SymbolHandlesFollowTheSymbolsFlags)
{
    RebuildScene scene;
    const struct {
        const char* symbol;
        std::vector<int32_t> kinds;
    } cases[] = {{"arrow_in", {}}, {"basin_sqr", {0, 1, 2, 6}}, {"bidet", {6}}};
    for (const auto& c : cases) {
        const auto item = scene.symbolItem(c.symbol);
        // The items of all cases share one id, so the table is emptied first; otherwise the four
        // handles of basin_sqr could be counted for bidet, which expects only kind 6.
        GetItemHandles(scene.editor).m_Clear();
        Tarvex::RecreateItemMetaDrawEditor(scene.editor).m_RecreateForItem(&scene.plan, nullptr, item);
        ASSERT_NE(item->m_GetMetaDraw(), nullptr) << c.symbol;
        EXPECT_EQ(scene.handleKinds(*item), c.kinds) << c.symbol;
    }
}

TEST(ItemDrawingRebuild, ANarrowSymbolsSideHandlesUseTheEditorsMinimum)
{
    RebuildScene scene;
    const auto item = scene.symbolItem("basin_sqr");
    Tarvex::RecreateSymbolMetaDraw(*scene.editor.m_GetSymbolList(), nullptr, item);
    // Set after the symbol's list is built, so nothing the build stores in the item can replace
    // these values. Half of a width of 5 would put the side handles less than 3 from the middle;
    // with no minimum from the symbol, they are expected at -5 and 5.
    item->m_size = 5;
    item->m_depth = 400;
    item->m_symbolMinWidth = 0;
    const auto entries = Tarvex::SymbolHandleEntries(scene.editor, GetItemEditor(scene.editor, *item), *item);
    // An assertion rather than an expectation, as the lines below index the first two entries.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_kind, 0);
    EXPECT_EQ(entries[0].m_offset.m_x, -5);
    EXPECT_EQ(entries[1].m_kind, 1);
    EXPECT_EQ(entries[1].m_offset.m_x, 5);
}

TEST(ItemDrawingRebuild, AnUnknownSymbolHasNoSecondListAndIsLookedUpAgain)
{
    RebuildScene scene;
    const auto item = scene.symbolItem("no_such_symbol");
    Tarvex::RecreateItemMetaDrawEditor rebuilder(scene.editor);
    rebuilder.m_NewMetaDraw(nullptr, item, nullptr);
    EXPECT_EQ(item->m_GetSecondMetaDraw(), nullptr);
    EXPECT_EQ(item->m_spareIndex, -1);
    // The ordinary rebuild gets the same unknown name: it must finish without handles and leave
    // the symbol index at -1, so a failed lookup is never kept as a found symbol.
    rebuilder.m_RecreateForItem(&scene.plan, nullptr, item);
    EXPECT_TRUE(scene.handleKinds(*item).empty());
    EXPECT_EQ(item->m_symbolIndex, -1);

    // The counterpart with a known name shows that the missing list above comes from the name and
    // not from the way the rebuilder is called.
    const auto known = scene.symbolItem("basin_sqr");
    rebuilder.m_NewMetaDraw(nullptr, known, nullptr);
    ASSERT_NE(known->m_GetSecondMetaDraw(), nullptr);
    EXPECT_GT(known->m_GetSecondMetaDraw()->m_GetCount(), 0u);
}

TEST(ItemDrawingRebuild, ATinyRotationIsIgnored)
{
    RebuildScene scene;
    const auto item = scene.symbolItem("basin_sqr");
    const double base = item->m_GetDrawTransform(nullptr).m_angle1;
    item->m_rotate = 1e-8;
    // Compared exactly: a rotation of 1e-8 has to be dropped altogether, not merely make a small
    // difference. The 0.1 below is added in full.
    EXPECT_EQ(item->m_GetDrawTransform(nullptr).m_angle1, base);
    item->m_rotate = 0.1;
    EXPECT_DOUBLE_EQ(item->m_GetDrawTransform(nullptr).m_angle1, base + 0.1);
}

TEST(ItemDrawingRebuild, AnItemWithoutHandleEntriesKeepsItsHandles)
{
    RebuildScene scene;
    auto item = scene.fixture.addItem(scene.room, scene.room->m_walls.front(), 2000);
    item->m_id = 11;
    // A handle is entered by hand, and the rebuild has no entries to offer for this item. Were an
    // empty list written over the old one, kind 0 would be gone below.
    GetItemHandles(scene.editor).m_UpdateHandles(scene.editor, item, {{CMPoint(-100, 0), 0}});
    Tarvex::RecreateItemMetaDrawEditor(scene.editor).m_RecreateForItem(&scene.plan, nullptr, item);
    EXPECT_EQ(scene.handleKinds(*item), std::vector<int32_t>{0});
}

TEST(ItemDrawingRebuild, TheFrameRebuildsThroughTheItemEditors)
{
    RebuildScene scene;
    const auto recreator = scene.editor.m_GetItemEditorServices().m_CreateRecreateItemMetaDraw(scene.editor);
    EXPECT_NE(dynamic_cast<Tarvex::RecreateItemMetaDrawEditor*>(recreator.get()), nullptr);
    // This second editor never had the item editors installed, so its services fall back to the
    // general rebuilder.
    tarvex_test::HeadlessEditor plain;
    const auto general = plain.m_GetItemEditorServices().m_CreateRecreateItemMetaDraw(plain);
    EXPECT_NE(dynamic_cast<Tarvex::RecreateItemMetaDrawGeneral*>(general.get()), nullptr);
}

TEST(InertItems, APlanWithItemsWithoutEditorsIsClickedDrawnAndTurned)
{
    RebuildScene scene;
    std::vector<std::shared_ptr<CRoomItem>> items
        = {std::make_shared<CRoomItemHyperRoom>(scene.room, &scene.plan, 0),
           std::make_shared<CRoomItemHyperRoomShape>(scene.room, &scene.plan, 0),
           std::make_shared<CRoomItemSize>(scene.room, &scene.plan, 0),
           std::make_shared<CRoomItemStairsCurved>(scene.room, &scene.plan, 0)};
    for (const auto& item : items) {
        item->m_absAnchor = CMPoint(2000, 1500);
        item->m_RecalculatePosition();
        // Bounds of 1000 by 1000 around the anchor are given by hand, so an item that gets no
        // click target doesn't lack it for having empty bounds.
        item->m_bounds = CMRect(1500, 1000, 2500, 2000);
        scene.room->m_items.push_back(item);
        EXPECT_TRUE(scene.editors->m_IsInert(*item)) << item->m_GetItemType();
    }
    // No item targets.
    CClickList list;
    scene.editor.m_GetItemEditorServices().m_AddRoomItemTargets(scene.editor, list, scene.room);
    EXPECT_TRUE(list.m_IsEmpty());
    // A press on them and a frame.
    scene.editor.m_layers->m_main.m_SetChanged(0);
    scene.editor.m_Paint();
    for (const auto& item : items) {
        RoomItemExtenderEditor& editor = GetItemEditor(scene.editor, *item);
        // The menu, fitting, moving and turning do nothing.
        scene.editor.m_QueueAction(std::make_shared<ItemEditor::ShowItemMenu>(item));
        // The menu action is only queued above; it runs with the scheduled passes, so the menu
        // item can be checked only after them.
        scene.editor.m_RunScheduledPasses();
        EXPECT_TRUE(scene.editor.m_state->m_menuItem.expired()) << item->m_GetItemType();
        EXPECT_FALSE(scene.editor.m_GetItemEditorServices().m_RefitItemToWall(scene.editor, item));
        const CMPoint anchor = item->m_absAnchor;
        editor.m_SnapPosition(scene.editor, *item, CMPoint(0, 0), anchor);
        EXPECT_EQ(item->m_absAnchor, anchor);
        editor.m_OnRotated(*item, true);
        scene.editor.m_GetItemEditorServices().m_RefitItemToRoom(scene.editor, item);
        EXPECT_TRUE(editor.m_GetHandles(*item).empty());
    }
    // A second frame, after the menu, snapping and turning, has to get through the same items
    // again.
    scene.editor.m_layers->m_main.m_SetChanged(0);
    scene.editor.m_Paint();
}

TEST(ItemDrawingRebuild, DoorsListTheirEndHandles)
{
    RebuildScene scene;
    const auto wall = scene.room->m_walls.front();
    auto single = std::make_shared<CRoomItemDoorSingle>(wall);
    auto patio = std::make_shared<CRoomItemDoorPatio>(wall);
    for (const std::shared_ptr<CRoomItem>& door : {std::shared_ptr<CRoomItem>(single), std::shared_ptr<CRoomItem>(patio)}) {
        door->m_room = scene.room;
        // The doors are built without the fixture, so room and id are set by hand. Ids taken from
        // the plan keep the two doors apart in the handle table.
        door->m_id = scene.plan.m_TakeItemId();
        door->m_onSide = 2000;
        door->m_size = 900;
        door->m_depth = 900;
        door->m_RecalculatePosition();
    }
    const auto singleHandles = GetItemEditor(scene.editor, *single).m_GetHandles(*single);
    ASSERT_EQ(singleHandles.size(), 3u);
    EXPECT_EQ(singleHandles[0].m_kind, 0);
    EXPECT_EQ(singleHandles[1].m_kind, 1);
    EXPECT_EQ(singleHandles[2].m_kind, 6);
    // The ends lie 900 apart along the wall (the first wall runs along x).
    EXPECT_EQ(singleHandles[1].m_offset.m_x - singleHandles[0].m_offset.m_x, 900);
    const auto patioHandles = GetItemEditor(scene.editor, *patio).m_GetHandles(*patio);
    // With the same width and depth as the single door, the patio door lists its two ends but no
    // third handle.
    ASSERT_EQ(patioHandles.size(), 2u);
    EXPECT_EQ(patioHandles[1].m_offset.m_x - patioHandles[0].m_offset.m_x, 900);
    // The frame's rebuild hands them to the handle table.
    Tarvex::RecreateItemMetaDrawEditor(scene.editor).m_RecreateForItem(&scene.plan, nullptr, single);
    EXPECT_EQ(scene.handleKinds(*single), (std::vector<int32_t>{0, 1, 6}));
}

TEST(ItemDrawingRebuild, TheOutlineIsTheFirstPolygonOfTheList)
{
    RebuildScene scene;
    const ItemDrawTransform identity;
    const auto item = scene.symbolItem("basin_sqr");
    // A triangle unlike any polygon drawn below, so an outline that was not updated shows up in
    // each case, the empty one included.
    const CMPolygon sentinel(std::vector<CMPoint>{{1, 1}, {2, 1}, {2, 2}});
    const std::vector<CMPoint> first{{0, 0}, {300, 0}, {300, 200}};
    // Its second point is (-50, 0) against (300, 0) in the first polygon, so taking the wrong
    // polygon fails the check on point 1.
    const std::vector<CMPoint> second{{0, 0}, {-50, 0}, {0, -50}};
    const std::vector<std::vector<std::vector<CMPoint>>> cases = {{}, {first}, {first, second}};
    for (const auto& polygons : cases) {
        CMetaDraw list(nullptr, item, std::make_unique<ItemDrawTransform>());
        // The rectangle becomes record 0 and the first polygon's start record 1, which is why the
        // cast below reads index 1. It also shows that records before the polygon are passed over.
        list.m_AddRect(identity, CMRect(0, 0, 10, 10));
        for (const auto& points : polygons)
            list.m_AddPolygon(identity, points);
        item->m_outline = sentinel;
        Tarvex::TakeOutlineFromDrawing(scene.editor, *item, list);
        if (polygons.empty()) {
            EXPECT_TRUE(item->m_outline.m_points.empty()) << "no polygon: the outline becomes empty";
            continue;
        }
        const CMPolygon& expected = static_cast<const CMetaItemStartPolygon*>(list.m_GetAt(1))->m_polygon;
        EXPECT_EQ(item->m_outline, expected) << polygons.size();
        EXPECT_EQ(item->m_outline.m_points.front(), CMPoint(0, 0)) << polygons.size();
        EXPECT_EQ(item->m_outline.m_points[1], CMPoint(300, 0)) << polygons.size();
    }
}

TEST(ItemDrawingRebuild, ACustomWallFillTakesItsOutlineFromItsSymbol)
{
    RebuildScene scene;
    const CMPolygon sentinel(std::vector<CMPoint>{{1, 1}, {2, 1}, {2, 2}});
    for (const int32_t wallFill : {0, 1}) {
        auto item = std::make_shared<CRoomItemCustom>(scene.room->m_walls.front(), -1);
        item->m_room = scene.room;
        item->m_onSide = 2000;
        item->m_size = 600;
        item->m_depth = 400;
        item->m_scriptName = "temp";
        item->m_wallFill = wallFill;
        // The outline is preset so that both outcomes can be seen: with a wall fill of 0 it must
        // survive the rebuild, with 1 it must be replaced.
        item->m_outline = sentinel;
        scene.room->m_items.push_back(item);
        EXPECT_EQ(item->m_TakesOutlineFromDrawing(), wallFill != 0);
        Tarvex::RecreateItemMetaDrawEditor(scene.editor).m_RecreateForItem(&scene.plan, nullptr, item);
        const CMetaDraw* list = item->m_GetMetaDraw();
        ASSERT_NE(list, nullptr);
        if (wallFill == 0) {
            EXPECT_EQ(item->m_outline, sentinel) << "an item that is no wall fill keeps its outline";
            continue;
        }
        const auto& records = list->m_GetItems();
        // The symbol decides what comes before its first polygon, so the start is searched for
        // instead of read at a fixed index. The match also makes the cast below valid.
        const auto start = std::find_if(records.begin(), records.end(),
                                        [](const auto& record) { return record->m_IsPolygonStart(); });
        ASSERT_NE(start, records.end()) << "the symbol draws a polygon";
        EXPECT_EQ(item->m_outline, static_cast<const CMetaItemStartPolygon&>(**start).m_polygon);
        // Two empty polygons would pass the comparison above, so the outline must also have
        // points.
        EXPECT_FALSE(item->m_outline.m_points.empty());
    }
}
