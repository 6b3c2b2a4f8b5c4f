/*
 * Checks which rooms, walls, items and stairs are painted, in what order and in which colours. A
 * meshed floor with three rooms is given items on chosen layers and a second floor whose stairs
 * reach down. Draw data is then made from the plan, as the painting functions take their rooms and
 * items from it. Noting painters collect the calls for items and walls, while polygons and
 * outlines land on the recording surface, so a test must look in the right one of the two. The
 * later tests cover visibility on screen, free-standing walls, the view shown while a wall is
 * dragged, and hovered stairs.
 */
#include <gtest/gtest.h>

#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "model/RoomPainting.h"
#include "model/items/DrawDataForItem.h"
#include "model/items/stairs/RoomItemStairsNormal.h"
#include "render/DrawDataInEditor.h"
#include "render/RoomPainting.h"
#include "tests/render/PaintingFixture.h"

using namespace Tarvex;
using painting_test::NotingItemPainter;
using painting_test::NotingWallPainter;
using painting_test::PaintedFloor;
using painting_test::SetPaintScale;
using tarvex_test::RecordingDrawing;

namespace {

// An item drawn on the layer given.
struct ItemOnLayer : tarvex_test::FakeRoomItem {
    // The layer is fixed at creation, which lets a test choose the drawing order apart from the
    // order in which the items are added.
    ItemOnLayer(const std::shared_ptr<CRoom>& room, CQVRData* plan, int32_t drawLayer)
        : FakeRoomItem(room, plan), layer(drawLayer)
    {
    }
    int32_t m_GetDrawLayer() const override { return layer; }
    int32_t layer;
};

// The meshed floor with items on the left room and stairs on a floor above
// that reach down to it.
struct FloorWithLayeredItems : PaintedFloor {
    // Holds both stairs in its own room; those of sub-type 1 also belong in the painting of the
    // floor below, and those of sub-type 0 do not.
    std::shared_ptr<CFloor> above;
    std::shared_ptr<CRoomItemStairs> stairsDown;
    std::shared_ptr<CRoomItemStairs> stairsUp;
    NotingItemPainter items;
    NotingWallPainter walls;
    // Points at the two painters in this same object, so the fixture has to stay where it was
    // made: a copy's context would still point at the first one's painters.
    RoomPaintContext context;

    FloorWithLayeredItems()
    {
        // The ids follow the order of adding, so m_items[2] is the item with id 3. By layer the
        // order is 2, 3, 5, 4, 1, which differs from the order of adding and so shows that sorting
        // takes place.
        for (const auto& [id, layer] : std::vector<std::pair<int, int>>{{1, 59}, {2, 50}, {3, 52}, {4, 58}, {5, 54}})
            addLayered(*left, id, layer);
        above = plan->m_AddFloor(1);
        auto upstairs = addRectangle(*above, 0, 0, 3000, 3000);
        stairsDown = std::make_shared<RoomItemStairsNormal>(upstairs, plan.get(), 1);
        stairsDown->m_id = 90;
        stairsUp = std::make_shared<RoomItemStairsNormal>(upstairs, plan.get(), 0);
        stairsUp->m_id = 91;
        // The stairs go into the room's items and into the floor's list of stairs, so both ways of
        // finding them lead to the same objects.
        for (const auto& stairs : {stairsDown, stairsUp}) {
            upstairs->m_items.push_back(stairs);
            above->m_stairs.push_back(stairs);
        }
        context.items = &items;
        context.walls = &walls;
    }
    // Appends to the room directly, without a wall or size, so later tests can count on the index
    // of what is already there.
    std::shared_ptr<ItemOnLayer> addLayered(CRoom& room, int id, int layer)
    {
        auto item = std::make_shared<ItemOnLayer>(room.m_GetShared(), plan.get(), layer);
        item->m_id = id;
        room.m_items.push_back(item);
        return item;
    }
};

// Items come out by rising layer: 50, 52, 54, then the stairs with id 90, then 58 and 59. Item 6
// shares layer 50 with item 2 but is not painted, because its type code marks it as a worktop and
// it is on no wall.
TEST(RoomItems, DrawnByLayerWithTheStairsReachingTheFloorButNotTheDraggedItemOrFreeWorktops)
{
    FloorWithLayeredItems f;
    auto worktop = f.addLayered(*f.left, 6, 50);
    worktop->typeCode = 32;
    DrawData root(*f.plan);
    auto roomData = root.m_GetDrawDataForFloor(f.floor)->m_GetDrawDataForRoom(f.left);
    RecordingDrawing drawing;

    DrawRoomItems(drawing, *roomData, f.context);
    EXPECT_EQ(f.items.painted,
              (std::vector<std::string>{"2 plain", "3 plain", "5 plain", "90 plain", "4 plain", "1 plain"}));

    f.items.painted.clear();
    // This is item 3, which must vanish from the list while the others keep their order. The
    // energy view set below reaches the painter with each of the items.
    f.context.draggedItem = f.left->m_items[2].get();
    f.context.energyView = true;
    DrawRoomItems(drawing, *roomData, f.context);
    EXPECT_EQ(f.items.painted, (std::vector<std::string>{"2 energy", "5 energy", "90 energy", "4 energy", "1 energy"}));
}

// Shows what the stairs list holds and what its users must stand: the object to leave out gives no
// record, while null records and records whose item has gone are passed over without a call to the
// painter.
TEST(RoomItems, TheStairsListSkipsTheExcludedObjectAndItsUsersSkipEmptyEntries)
{
    FloorWithLayeredItems f;
    DrawData root(*f.plan);
    auto floorData = root.m_GetDrawDataForFloor(f.floor);
    const auto all = GetStairsDrawDataFromNextFloor(*floorData, nullptr);
    ASSERT_EQ(all.size(), 1u);
    ASSERT_TRUE(all[0]);
    EXPECT_EQ(all[0]->m_item.lock(), f.stairsDown);
    EXPECT_TRUE(GetStairsDrawDataFromNextFloor(*floorData, f.stairsDown.get()).empty());

    // The floor below is reached by the sub-type 1 stairs only.
    RecordingDrawing drawing;
    // Empty records on both sides of the real one, so that neither the start nor the end of the
    // list is a special case.
    std::vector<std::shared_ptr<DrawDataForItemStairs>> withEmpty{nullptr, all[0], nullptr};
    DrawItems(withEmpty, drawing, f.items, false);
    EXPECT_EQ(f.items.painted, std::vector<std::string>{"90 plain"});
    // An entry whose item is gone is skipped too.
    auto gone
        = std::make_shared<DrawDataForItemStairs>(std::make_shared<RoomItemStairsNormal>(f.left, f.plan.get(), 1));
    DrawItems({gone}, drawing, f.items, false);
    EXPECT_EQ(f.items.painted.size(), 1u);
}

// Three rooms, five items and one reaching stairs give six records: the stairs are added once for
// the call and not once for each room.
TEST(RoomItems, CollectedStairsAreAddedOncePerCallEvenForOneRoom)
{
    FloorWithLayeredItems f;
    DrawData root(*f.plan);
    auto floorData = root.m_GetDrawDataForFloor(f.floor);
    const auto rooms = CollectFloorRoomDrawData(*floorData);
    ASSERT_EQ(rooms.size(), 3u);
    EXPECT_EQ(CollectOtherRoomDrawData(*floorData, f.left.get()).size(), 2u);
    const auto list = CollectFloorItemDrawData(*f.floor, rooms);
    ASSERT_EQ(list.size(), 6u);
    // No record may sort before the one ahead of it. Written this way round, equal layers pass, as
    // the order between them is not fixed by this check.
    for (std::size_t i = 1; i < list.size(); ++i)
        EXPECT_FALSE(CompareItemDrawLayer(list[i], list[i - 1])) << i;
    // The rooms left over keep the order in which the floor holds them.
    EXPECT_EQ(CopyOtherFloorRooms(*f.floor, f.right.get()), (std::vector<std::shared_ptr<CRoom>>{f.left, f.apart}));
}

// Two ways of collecting the floor's items must agree, on ties as well. Items 7 and 8 share the
// layers 52 and 50 with items 3 and 2 of another room, so a different handling of equal layers
// would show up here.
TEST(RoomItems, ItemsInDrawOrderAreTheItemsOfTheCollectedRecordsInTheirOrder)
{
    FloorWithLayeredItems f;
    f.addLayered(*f.right, 7, 52);
    f.addLayered(*f.apart, 8, 50);
    DrawData root(*f.plan);
    auto floorData = root.m_GetDrawDataForFloor(f.floor);
    const auto rooms = CollectFloorRoomDrawData(*floorData);
    // A null record becomes a null item and isn't dropped, so the positions in the two lists can
    // still be compared.
    const auto itemsOf = [](const std::vector<std::shared_ptr<DrawDataForItem>>& records) {
        std::vector<std::shared_ptr<CRoomItem>> items;
        for (const auto& record : records)
            items.push_back(record ? record->m_item.lock() : nullptr);
        return items;
    };
    // Every item, then with one left out (whose record is not made).
    for (const CQVRObject* leftOut : {static_cast<const CQVRObject*>(nullptr),
                                      static_cast<const CQVRObject*>(f.left->m_items[2].get())}) {
        // There are five items in the left room, one in each of the others and one reaching
        // stairs: 8 in all, and 7 with one left out.
        const auto items = CollectFloorItemsInDrawOrder(*f.floor, rooms, leftOut).m_Copy();
        EXPECT_EQ(items, itemsOf(CollectFloorItemDrawData(*f.floor, rooms, leftOut)));
        EXPECT_EQ(items.size(), leftOut ? 7u : 8u);
    }
}

// Walls with a span are left to other code, so DrawRoomWalls skips them. Filling is a separate
// matter: a wall is still outlined when the room is external or the fill colour is kNoFillColour,
// but its fill flag is 0.
TEST(RoomWalls, SpannedWallsAreLeftOutAndExternalRoomsOrNoFillAreNotFilled)
{
    FloorWithLayeredItems f;
    RecordingDrawing drawing;
    WallSpans spans;
    // An entry of two zeros is no span: wall 0 is still painted, as is wall 3, which has no entry.
    // A value other than zero on either side, as for walls 1 and 2, is enough to leave a wall out.
    spans[f.left->m_walls[0]->m_GetId()] = {0, 0};
    spans[f.left->m_walls[1]->m_GetId()] = {0, 700};
    spans[f.left->m_walls[2]->m_GetId()] = {300, 0};
    f.context.wallSpans = &spans;
    // The fill colour comes before the outline here, the other way round from the recorded text:
    // 0x808080 is 8421504 and 0x111111 is 1118481.
    DrawRoomWalls(*f.left, drawing, 0x808080, 0x111111, f.context);
    const std::string id0 = std::to_string(f.left->m_walls[0]->m_GetId());
    const std::string id3 = std::to_string(f.left->m_walls[3]->m_GetId());
    EXPECT_EQ(f.walls.painted,
              (std::vector<std::string>{"room " + id0 + " outline 1118481 fill 1 8421504",
                                        "room " + id3 + " outline 1118481 fill 1 8421504"}));

    f.walls.painted.clear();
    // Four walls from this call and four from the next one, which has a fill colour but an
    // external room, add up to the 8 checked.
    DrawRoomWalls(*f.apart, drawing, kNoFillColour, 0, f.context);
    f.apart->m_isExternal = 1;
    DrawRoomWalls(*f.apart, drawing, 0x808080, 0, f.context);
    ASSERT_EQ(f.walls.painted.size(), 8u);
    for (const auto& call : f.walls.painted)
        EXPECT_NE(call.find(" fill 0 "), std::string::npos) << call;

    f.walls.painted.clear();
    // The spans are still set, but they name walls of the left room, which is the one skipped
    // here.
    DrawWallsOfOtherRooms(*f.floor, drawing, f.left.get(), 0x808080, 0x404040, f.context);
    // The right room's four walls filled; the external one's not.
    int filled = 0;
    for (const auto& call : f.walls.painted)
        filled += call.find(" fill 1 ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(f.walls.painted.size(), 8u);
    EXPECT_EQ(filled, 4);
}

// Half a pixel is 50000 / scale plan units, and never less than 5. At 20000 that is 2.5, raised to
// 5; at 5000 it is 10, and at 1000 it is 50.
TEST(RoomWhitePolygons, TheWholeOutlineOnceWithABorderOfHalfAPixelButAtLeastFive)
{
    tarvex_test::PlanFixture f;
    // An L-shaped room: split into several convex pieces for its texts, but
    // painted as its one outline of six corners.
    auto room = f.addRoom({{0, 0}, {4000, 0}, {4000, 2000}, {2000, 2000}, {2000, 4000}, {0, 4000}});
    // Makes sure that the room really is split, as otherwise a single polygon of six corners would
    // prove nothing.
    ASSERT_GT(room->m_polygonPieces.size(), 1u);
    const std::pair<int64_t, std::string> cases[] = {{20000, "5"}, {5000, "10"}, {1000, "50"}};
    for (const auto& [scale, width] : cases) {
        RecordingDrawing drawing;
        SetPaintScale(drawing, scale);
        DrawRoomWhitePolygons(*room, drawing);
        EXPECT_EQ(
            drawing.calls,
            (std::vector<std::string>{"fillPolygon 6 colour 16777215", "drawPolygon 6 colour 0 dash 0 width " + width}))
            << scale;
    }
    // No border width can be worked out from a scale of 0, so the fill is left out along with it.
    RecordingDrawing still;
    SetPaintScale(still, 0);
    DrawRoomWhitePolygons(*room, still);
    EXPECT_TRUE(still.calls.empty());
}

// The client is 640 by 480 and touching it counts: a rectangle starting at x = 640, or ending at x
// = 0 and starting at y = 480, is still drawn. One unit further out, at 641 or -1, it is not. The
// border is 1 wide, without the minimum of 5 that DrawRoomWhitePolygons keeps.
TEST(RoomOutline, DrawnWhenTheViewRectangleMeetsTheClientEvenAtItsEdge)
{
    tarvex_test::PlanFixture f;
    auto room = f.addRectangle(0, 0, 4000, 3000);
    const std::pair<CMRect, bool> cases[] = {
        {CMRect(100, 100, 200, 200), true}, {CMRect(640, 0, 700, 100), true},  {CMRect(-50, 480, 0, 500), true},
        {CMRect(641, 0, 700, 100), false},  {CMRect(0, -100, 100, -1), false},
    };
    for (const auto& [rect, drawn] : cases) {
        // The test sets the view rectangle itself, so what decides is this rectangle and not the
        // room's place in the plan.
        room->m_viewRect = rect;
        RecordingDrawing drawing;
        room->m_DrawOutlineIfVisible(drawing);
        EXPECT_EQ(drawing.calls.size(), drawn ? 2u : 0u) << rect.m_left << "," << rect.m_top;
        if (drawn) {
            EXPECT_EQ(drawing.calls[0], "fillPolygon 4 colour 16777215");
            EXPECT_EQ(drawing.calls[1], "drawPolygon 4 colour 0 dash 0 width 1");
        }
    }
}

// The skipped room lies on screen too, so its absence comes from the skip and not from its place;
// the third starts at x = 700, beyond the client's 640.
TEST(VisibleRooms, EveryRoomOfTheFloorOnScreenButTheOneToSkip)
{
    tarvex_test::PlanFixture f;
    auto shown = f.addRectangle(0, 0, 4000, 3000);
    auto skipped = f.addRectangle(5000, 0, 4000, 3000);
    auto away = f.addRectangle(10000, 0, 4000, 3000);
    shown->m_viewRect = CMRect(10, 10, 100, 100);
    skipped->m_viewRect = CMRect(110, 10, 200, 100);
    away->m_viewRect = CMRect(700, 10, 800, 100);
    DrawData root(*f.plan);
    const auto floorData = root.m_GetDrawDataForFloor(f.floor);
    RecordingDrawing drawing;
    DrawVisibleRoomsOfFloor(*floorData, drawing, skipped.get());
    EXPECT_EQ(drawing.calls,
              (std::vector<std::string>{"fillPolygon 4 colour 16777215", "drawPolygon 4 colour 0 dash 0 width 1"}));
    // Without a room to skip, both rooms on screen are filled and the one off screen still is not.
    RecordingDrawing all;
    DrawVisibleRoomsOfFloor(*floorData, all, nullptr);
    EXPECT_EQ(all.m_Count("fillPolygon"), 2);
}

// Both walls get the same kind of drawing list, so the hidden flag is what tells them apart. It
// has to be respected in two places: in the filling of the walls and in the replay of their lists.
TEST(ExtraWalls, HiddenFreeWallsAreNeitherFilledNorReplayed)
{
    FloorWithLayeredItems f;
    auto shown = std::make_shared<CExtraWall>(f.left);
    shown->m_start = CMPoint(500, 500);
    shown->m_vector = CMPoint(1000, 0);
    auto hidden = std::make_shared<CExtraWall>(f.left);
    hidden->m_hidden = 1;
    hidden->m_start = CMPoint(500, 1500);
    hidden->m_vector = CMPoint(1000, 0);
    for (const auto& wall : {shown, hidden}) {
        auto list = std::make_shared<CMetaDraw>(nullptr, nullptr, std::make_unique<ItemDrawTransform>());
        list->m_AddPen(255);
        list->m_AddRect(ItemDrawTransform(), CMRect(0, 0, 100, 50));
        wall->m_metaDraw = list;
        f.left->m_extraWalls.push_back(wall);
    }
    RecordingDrawing fills;
    f.left->m_FillExtraWalls(fills);
    // One polygon of four corners, from the rectangle in the shown wall's list.
    EXPECT_EQ(fills.calls, std::vector<std::string>{"fillPolygon 4 colour 0"});

    RecordingDrawing replay;
    DrawRoomExtraWallsAndWalls(*f.left, replay, 0xE1E1E1, 0xE1E1E1, f.context);
    EXPECT_FALSE(replay.calls.empty());
    // The room's own four walls are painted by the same call, but they go to the wall painter and
    // leave no trace on the surface.
    EXPECT_EQ(f.walls.painted.size(), 4u);

    // With both walls hidden the surface must stay empty, although the room's own walls are still
    // sent to the painter.
    shown->m_hidden = 1;
    RecordingDrawing none;
    f.left->m_FillExtraWalls(none);
    DrawRoomExtraWallsAndWalls(*f.left, none, 0xE1E1E1, 0xE1E1E1, f.context);
    EXPECT_TRUE(none.calls.empty());
}

// The painting order sets what covers what: the other rooms' walls, then the room's own walls,
// then the dragged wall again in its own colours with its handles on top.
TEST(WallDragView, OtherRoomsGreyThenTheRoomStairsDraggedWallItemsAndHandles)
{
    FloorWithLayeredItems f;
    editor::DrawDataInEditor root(*f.plan);
    RecordingDrawing drawing;
    SetPaintScale(drawing, 20000);
    const auto dragged = f.left->m_walls[1];
    DrawWallDragView(root, f.left, drawing.m_mapping, drawing, dragged, f.context);

    std::vector<std::string> expected;
    for (const auto& room : {f.right, f.apart})
        for (const auto& wall : room->m_walls)
            expected.push_back("room " + std::to_string(wall->m_GetId()) + " outline 8421504 fill 1 8421504");
    for (const auto& wall : f.left->m_walls)
        expected.push_back("room " + std::to_string(wall->m_GetId()) + " outline 8421504 fill 1 8421504");
    // The dragged wall was already painted grey with its room; this second call covers it, with
    // 0x400000 (4194304) as the fill and 0 as the outline.
    expected.push_back("wall " + std::to_string(dragged->m_GetId()) + " outline 0 width 1 fill 1 4194304");
    expected.push_back("handles " + std::to_string(dragged->m_GetId()));
    EXPECT_EQ(f.walls.painted, expected);
    // The other rooms have no records yet, so only the reaching stairs come
    // before the dragged wall; the room's items follow it, the stairs among
    // them by layer.
    EXPECT_EQ(
        f.items.painted,
        (std::vector<std::string>{"90 plain", "2 plain", "3 plain", "5 plain", "90 plain", "4 plain", "1 plain"}));

    // At a scale of 0 the view still paints what does not size by the scale.
    RecordingDrawing still;
    // The number of wall calls must match the first run, which includes the dragged wall and its
    // handles.
    SetPaintScale(still, 0);
    f.walls.painted.clear();
    DrawWallDragView(root, f.left, still.m_mapping, still, dragged, f.context);
    EXPECT_EQ(f.walls.painted.size(), expected.size());
}

// Being hovered isn't enough: the first stairs are on the floor above but don't reach this one, so
// nothing is drawn for them. The others get their own three-cornered outline, dashed and 20 wide,
// in 0xC00000 (12582912).
TEST(HoveredStairs, OnlyTheHoveredReachingStairsAreOutlined)
{
    FloorWithLayeredItems f;
    f.stairsDown->m_outline = CMPolygon({CMPoint(0, 0), CMPoint(900, 0), CMPoint(900, 2000)});
    RecordingDrawing drawing;
    DrawHoveredReachingStairs(*f.floor, drawing, f.stairsUp.get());
    EXPECT_TRUE(drawing.calls.empty());
    DrawHoveredReachingStairs(*f.floor, drawing, f.stairsDown.get());
    EXPECT_EQ(drawing.calls, std::vector<std::string>{"drawPolygon 3 colour 12582912 dash 1 width 20"});
}

} // namespace
