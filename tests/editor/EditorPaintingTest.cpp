// The editor's side of painting rooms and items: replaying an item's display
// list, refitting a room's items and answering the mesh's room updates.

#include <gtest/gtest.h>

#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "editor/AppState.h"
#include "editor/EditorPainting.h"
#include "editor/ItemEditorServices.h"
#include "model/RoomCalculator.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/RecordingDrawing.h"

namespace {

using tarvex_test::HeadlessEditor;
using tarvex_test::RecordingDrawing;

// An item that may be an opening and a cupboard with walls.
struct OpeningOrCupboardItem : tarvex_test::FakeRoomItem {
    using FakeRoomItem::FakeRoomItem;
    bool m_IsOpeningOrTitle() const override { return opening; }
    bool m_IsCupboardWithWalls() const override { return cupboard; }
    // Both flags can be flipped between calls on the same item, so one test can compare how the
    // same lists are treated when only the kind of item changes.
    bool opening = false;
    bool cupboard = false;
};

// A list of as many rectangles as asked.
std::unique_ptr<CMetaDraw> RectangleList(const std::shared_ptr<CRoomItem>& item, int count)
{
    // The pen is added once and the rectangles follow. A list of two is later expected to replay
    // exactly twice the calls of a list of one, so the pen must add no call of its own.
    auto list = std::make_unique<CMetaDraw>(nullptr, item, std::make_unique<ItemDrawTransform>());
    list->m_AddPen(255);
    for (int i = 0; i < count; ++i)
        list->m_AddRect(ItemDrawTransform(), CMRect(0, 0, 100, 50));
    return list;
}

// Item editors that only record the items fitted to their room again.
struct RefitRecorder : Tarvex::editor::ItemEditorServices {
    std::vector<int> refitted;
    // Keeps the id only and leaves the item as it was, so the order and choice of refits can be
    // compared as a plain list of numbers.
    void m_RefitItemToRoom(CQVRBaseApp_Edit& /*app*/, const std::shared_ptr<CRoomItem>& item) override
    {
        refitted.push_back(item->m_id);
    }
};

struct RefittingEditor : HeadlessEditor {
    // Members are initialised before the constructor body runs, so the recorder already exists
    // when it is handed over, although it is declared below.
    RefittingEditor() { m_SetItemEditorServices(recorder); }
    std::shared_ptr<RefitRecorder> recorder = std::make_shared<RefitRecorder>();
};

TEST(ItemHighlight, ReplaysTheMainListOrTheEnergyListOfOpeningsAndTitles)
{
    HeadlessEditor editor;
    tarvex_test::PlanFixture f;
    auto room = f.addRectangle(0, 0, 4000, 3000);
    auto item = std::make_shared<OpeningOrCupboardItem>(room, f.plan.get());
    RecordingDrawing drawing;

    // The item has no main list at all yet, which counts as not drawn, just like the empty list
    // and the null item after it.
    EXPECT_FALSE(editor.m_DrawItemHighlight(item, drawing, false, true));
    item->m_SetMetaDraw(std::make_unique<CMetaDraw>(nullptr, item, std::make_unique<ItemDrawTransform>()));
    EXPECT_FALSE(editor.m_DrawItemHighlight(item, drawing, false, true)) << "an empty list";
    EXPECT_FALSE(editor.m_DrawItemHighlight(nullptr, drawing, false, true));
    EXPECT_TRUE(drawing.calls.empty());

    item->m_SetMetaDraw(RectangleList(item, 1));
    EXPECT_TRUE(editor.m_DrawItemHighlight(item, drawing, false, true));
    // The calls of the one-rectangle main list, kept as the yardstick for the energy view checks.
    const auto plain = drawing.calls;
    EXPECT_FALSE(plain.empty());

    // In the energy view an opening without an energy list draws nothing but
    // counts as drawn; any other item draws its main list.
    drawing.calls.clear();
    item->opening = true;
    EXPECT_TRUE(editor.m_DrawItemHighlight(item, drawing, true, true));
    EXPECT_TRUE(drawing.calls.empty());
    // Two rectangles against the main list's one: the number of calls then tells which list was
    // replayed, twice the yardstick for the energy list and once for the main list.
    item->m_SetSecondMetaDraw(RectangleList(item, 2));
    EXPECT_TRUE(editor.m_DrawItemHighlight(item, drawing, true, true));
    EXPECT_EQ(drawing.calls.size(), 2 * plain.size());
    drawing.calls.clear();
    // The energy list is still set on the item. The main list must be chosen because the item is
    // no longer an opening, not because the other list is missing.
    item->opening = false;
    EXPECT_TRUE(editor.m_DrawItemHighlight(item, drawing, true, true));
    EXPECT_EQ(drawing.calls, plain);
}

TEST(RoomUpdates, OnlyCupboardsWithWallsAreRefitAndItemsMoveBetweenRooms)
{
    RefittingEditor editor;
    tarvex_test::PlanFixture f;
    auto room = f.addRectangle(0, 0, 4000, 3000);
    auto other = f.addRectangle(4100, 0, 3000, 3000);
    for (int id : {1, 2, 3}) {
        auto item = std::make_shared<OpeningOrCupboardItem>(room, f.plan.get());
        item->m_id = id;
        // Items 1 and 3 become cupboards with walls and item 2 does not, so the refit below must
        // record 1 and 3, in list order.
        item->cupboard = id != 2;
        room->m_items.push_back(item);
    }
    Tarvex::editor::EditorRoomUpdateHost host(editor);
    host.m_AdaptRoomItemsToRoom(room);
    EXPECT_EQ(editor.recorder->refitted, (std::vector<int>{1, 3}));
    // A null room must be accepted without a failure.
    host.m_AdaptRoomItemsToRoom(nullptr);

    // A copy of the pointer, so the item stays alive and reachable whatever happens to the room's
    // list. The next test passes the list's entry itself.
    auto moved = room->m_items[1];
    host.m_MoveItemToRoom(moved, other);
    EXPECT_EQ(room->m_items.size(), 2u);
    ASSERT_EQ(other->m_items.size(), 1u);
    EXPECT_EQ(other->m_items[0], moved);
    EXPECT_EQ(moved->m_GetRoom(), other);
}

TEST(RoomUpdates, AnItemPassedAsAnEntryOfItsRoomsListMovesWholeAndAlone)
{
    HeadlessEditor editor;
    tarvex_test::PlanFixture f;
    auto room = f.addRectangle(0, 0, 4000, 3000);
    auto other = f.addRectangle(4100, 0, 3000, 3000);
    // This second list holds all three items for the whole test, so their room can be checked at
    // the end without relying on the lists being changed.
    std::vector<std::shared_ptr<CRoomItem>> items;
    for (int id : {1, 2, 3}) {
        items.push_back(std::make_shared<OpeningOrCupboardItem>(room, f.plan.get()));
        items.back()->m_id = id;
    }
    Tarvex::editor::EditorRoomUpdateHost host(editor);
    // The first entry, then the last: the mesh hands over the list's own
    // entry.
    room->m_items = items;
    host.m_MoveItemToRoom(room->m_items[0], other);
    // The first move leaves items 2 and 3 in the room, so index 1 is now item 3, the last entry.
    host.m_MoveItemToRoom(room->m_items[1], other);
    const auto ids = [](const CRoom& of) {
        std::vector<int> list;
        // An empty pointer left behind in a list shows up as 0 in the comparison instead of
        // crashing the test.
        for (const auto& item : of.m_items)
            list.push_back(item ? item->m_id : 0);
        return list;
    };
    EXPECT_EQ(ids(*room), std::vector<int>{2});
    EXPECT_EQ(ids(*other), (std::vector<int>{1, 3}));
    // A move has two sides, the rooms' lists and the item's own link to its room, and both must
    // agree afterwards.
    EXPECT_TRUE(items[0]->m_GetRoom() == other && items[1]->m_GetRoom() == room && items[2]->m_GetRoom() == other);
}

TEST(RoomPaintContext, CarriesTheWallSpansTheDraggedItemAndTheEnergyFlag)
{
    HeadlessEditor editor;
    editor.m_energyView = true;
    editor.m_state->m_wallSpans[7] = {0, 300};
    const auto context = Tarvex::editor::MakeRoomPaintContext(editor);
    EXPECT_TRUE(context.energyView);
    // The context refers to the editor's own painters by address and holds no copies, so it may be
    // used only while the editor lives.
    EXPECT_EQ(context.items, &editor.m_GetItemPainter());
    EXPECT_EQ(context.walls, &editor.m_GetWallPainter());
    ASSERT_NE(context.wallSpans, nullptr);
    EXPECT_EQ(context.wallSpans->at(7).second, 300);
    EXPECT_EQ(context.draggedItem, nullptr);
}

TEST(EditorRoomWalls, PaintedThroughTheWallPaintingButNotWhereASpanIsHeld)
{
    HeadlessEditor editor;
    tarvex_test::PlanFixture f;
    auto room = f.addRectangle(0, 0, 4000, 3000);
    Tarvex::RoomCalculator calculator;
    // The walls are calculated before anything is painted. The check that the first painting is
    // not empty keeps the comparisons below from passing on nothing.
    f.floor->m_RecalculateRooms(calculator, false, f.plan->m_mapping);
    RecordingDrawing all;
    editor.m_DrawRoomWalls(*room, all, 0x808080, 0x000000);
    ASSERT_FALSE(all.calls.empty());

    // An entry whose two ends are both zero counts as no span, so the wall is still painted and
    // the calls match exactly.
    editor.m_state->m_wallSpans[room->m_walls[0]->m_GetId()] = {0, 0};
    RecordingDrawing same;
    editor.m_DrawRoomWalls(*room, same, 0x808080, 0x000000);
    EXPECT_EQ(same.calls, all.calls);

    // With a non-zero end this one wall is left out while the room's other walls are still
    // painted, hence fewer calls but not none.
    editor.m_state->m_wallSpans[room->m_walls[0]->m_GetId()] = {0, 2000};
    RecordingDrawing fewer;
    editor.m_DrawRoomWalls(*room, fewer, 0x808080, 0x000000);
    EXPECT_LT(fewer.calls.size(), all.calls.size());
    EXPECT_FALSE(fewer.calls.empty());
}

} // namespace
