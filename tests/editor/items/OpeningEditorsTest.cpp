// The door and window editors on the headless editor: widths taken from
// free stretches, placement from press and release, the double door's
// origin, the single door's stored default, handles, centring, bays and
// skylights, and doors and windows whose wall has gone.

#include <gtest/gtest.h>

#include <memory>

#include "editor/AppState.h"
#include "editor/items/OpeningEditors.h"
#include "model/items/openings/CRoomItemDoor.h"
#include "model/items/openings/CRoomItemWindow.h"
#include "tests/editor/items/EditorsTestItems.h"
#include "tests/support/RecordingDrawing.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::AddRealItem;
using tarvex_test::EditorOf;
using tarvex_test::ItemsScene;
using Make = std::shared_ptr<CRoomItem> (*)(Tarvex::RealItemCreator&);

// Six pixels are 60 plan units in the scene.
constexpr int32_t s_click = 60;

// These wrappers capture nothing, so the tables below can hold them as plain Make pointers and
// compare them by address. The door creators take a number from 0 to 6 that differs for each
// wrapper; the window creators take none.
std::shared_ptr<CRoomItem> Patio(Tarvex::RealItemCreator& c) { return c.m_CreateDoorPatio(2); }
std::shared_ptr<CRoomItem> Opening(Tarvex::RealItemCreator& c) { return c.m_CreateDoorOpening(3); }
std::shared_ptr<CRoomItem> Sliding(Tarvex::RealItemCreator& c) { return c.m_CreateDoorSliding(4); }
std::shared_ptr<CRoomItem> Folding(Tarvex::RealItemCreator& c) { return c.m_CreateDoorFolding(5); }
std::shared_ptr<CRoomItem> Bifold(Tarvex::RealItemCreator& c) { return c.m_CreateDoorBifold(6); }
std::shared_ptr<CRoomItem> Single(Tarvex::RealItemCreator& c) { return c.m_CreateDoorSingle(0); }
std::shared_ptr<CRoomItem> Double(Tarvex::RealItemCreator& c) { return c.m_CreateDoorDouble(1); }
std::shared_ptr<CRoomItem> Normal(Tarvex::RealItemCreator& c) { return c.m_CreateWindowNormal(); }
std::shared_ptr<CRoomItem> AngledBay(Tarvex::RealItemCreator& c) { return c.m_CreateWindowAngledBay(); }
std::shared_ptr<CRoomItem> SquareBay(Tarvex::RealItemCreator& c) { return c.m_CreateWindowSquareBay(); }
std::shared_ptr<CRoomItem> Bow(Tarvex::RealItemCreator& c) { return c.m_CreateWindowBow(); }
std::shared_ptr<CRoomItem> Skylight(Tarvex::RealItemCreator& c) { return c.m_CreateWindowSkylight(); }

} // namespace

// The limit is strict for doors: a stretch of 2499 is filled from end to end, while one of exactly
// 2500 already gets the fixed width of 2000. The windows' test further down has the limit on the
// other side, where 2500 is still filled.
TEST(DoorEditors, SharedKindsFillAStretchBelow2500AndTake2000OfALongerOne)
{
    // A room whose first wall leaves exactly the stretch free: the wall is
    // the stretch plus the kind's end clearance at both ends.
    const struct {
        const char* name;
        Make make;
        int32_t clearance;
    } kinds[] = {{"patio", Patio, 100},   {"opening", Opening, 100}, {"sliding", Sliding, 100},
                 {"folding", Folding, 100}, {"bi-fold", Bifold, 0}};
    for (const auto& kind : kinds)
        for (const int32_t stretch : {2499, 2500}) {
            ItemsScene scene;
            // For a patio door and a stretch of 2499 the wall is 2699 long, so the expected span
            // is 100 to 2599. A bi-fold has no clearance, so its wall is the bare stretch and the
            // span starts at 0.
            const auto room = scene.fixture.addRectangle(0, 5000, stretch + 2 * kind.clearance, 3000);
            const auto door = AddRealItem(scene, room, 0, 1300, kind.make);
            const auto [start, end] = EditorOf(scene, *door).m_GetSpanAt(scene.editor, *door, room, 1300);
            if (stretch < 2500) {
                EXPECT_EQ(start, kind.clearance) << kind.name;
                EXPECT_EQ(end, kind.clearance + stretch) << kind.name;
            } else {
                // 2000 centred on the asked position 1300 gives 300 to 2300. That lies inside the
                // stretch for either clearance, so the span needs no shifting and the numbers are
                // the same for all kinds.
                EXPECT_EQ(start, 300) << kind.name;
                EXPECT_EQ(end, 2300) << kind.name;
            }
        }
}

TEST(DoorEditors, ADoubleDoorIs1524WideWithItsOriginAQuarterIn)
{
    ItemsScene scene;
    const auto door = AddRealItem(scene, scene.room, 0, 2000, Double);
    // Cleared first, so that the 1524 checked below can only have come from m_SetupNewItem.
    door->m_size = 0;
    EditorOf(scene, *door).m_SetupNewItem(scene.editor, door, nullptr, CMPoint(2000, 50));
    EXPECT_EQ(door->m_size, 1524);
    // The door spans 1238 .. 2762 around the drop position; its origin is a
    // quarter of the width from the start.
    EXPECT_EQ(door->m_onSide, 1238 + 381);
    // Reading the span back has to undo the quarter offset: 1619 - 381 = 1238, and 1619 + 3 * 381
    // = 2762. Treating m_onSide as the middle of a double door would shift the span by a quarter
    // of its width.
    const auto [start, end] = EditorOf(scene, *door).m_GetWallSpan(*door);
    EXPECT_EQ(start, 1238);
    EXPECT_EQ(end, 2762);
}

// The far end lies three quarters of the width past the origin: 1000 + 1143 = 2143. Taking 300 off
// the width must therefore move the origin too, or that end would slide along the wall.
TEST(DoorEditors, NarrowingADoubleDoorKeepsItsFarEnd)
{
    ItemsScene scene;
    const auto door = AddRealItem(scene, scene.room, 0, 1000, Double);
    door->m_size = 1524;
    const int32_t answer = EditorOf(scene, *door).m_DecreaseWidth(*door, 300, 600);
    EXPECT_EQ(door->m_size, 1224);
    // 2143 less three quarters of the new width: 2143 - 918 = 1225.
    EXPECT_EQ(door->m_onSide, 1225);
    // The return value is the distance from the new origin to the far end, 3 * 1224 / 4 = 918, and
    // not the new width.
    EXPECT_EQ(answer, 918);
    EXPECT_EQ(door->m_onSide + 3 * door->m_size / 4, 2143);
    // Never below the minimum.
    EditorOf(scene, *door).m_DecreaseWidth(*door, 5000, 600);
    // Taking off 5000 would leave a negative width, so the last argument holds it at 600. The far
    // end stays at 2143 even then, which puts the origin at 2143 - 450 = 1693.
    EXPECT_EQ(door->m_size, 600);
    EXPECT_EQ(door->m_onSide + 3 * door->m_size / 4, 2143);
}

TEST(DoorEditors, SingleDoorsTakeTheStoredDefaultAndSetAsDefaultStoresIt)
{
    // The cast is to a reference, so an editor of another class under type 14 throws std::bad_cast
    // and fails the test at this point.
    ItemsScene scene;
    auto& single = dynamic_cast<RoomItemDoorSingleEditor&>(
        *scene.editors->m_GetEditorForType(14));
    scene.editor.m_state->m_singleDoorDefaultWidth = 0; // none stored
    const auto first = AddRealItem(scene, scene.room, 0, 2000, Single);
    single.m_SetupNewItem(scene.editor, first, nullptr, CMPoint(2000, 50));
    // With 0 as the stored width the door falls back to 762.
    EXPECT_EQ(first->m_size, 762);
    // A single door's origin is the drop position itself, without the quarter offset that a double
    // door has.
    EXPECT_EQ(first->m_onSide, 2000);

    single.m_SetAsDefaultWidth(scene.editor, 838);
    EXPECT_EQ(single.m_GetStoredDefaultWidth(scene.editor), 838);
    // The width has to reach the settings as text as well as being readable through the editor's
    // own getter.
    EXPECT_EQ(scene.editor.m_settings.m_Get("SingleDoorDefaultWidth"), "838");
    // This door goes on the wall opposite the first one, so the drop at y 2950 lies 50 inside the
    // room from it.
    const auto second = AddRealItem(scene, scene.room, 2, 2000, Single);
    single.m_SetupNewItem(scene.editor, second, nullptr, CMPoint(2000, 2950));
    EXPECT_EQ(second->m_size, 838);
}

// Two tests decide whether the drag gives the width: it must be at least s_click long, and longer
// than the kind's minimum. A size of 0 in the table means the gesture set no width.
TEST(DoorEditors, SharedPlacementAroundTheMinimumAndTheClickThreshold)
{
    const struct {
        Make make;
        // The x of the release. The press is at x 1000 on a wall running along x, so the dragged
        // width is this value less 1000.
        int32_t release;
        int32_t size;
    } cases[] = {
        {Folding, 1250, 0},   // 250 does not exceed the minimum of 300
        {Folding, 1300, 0},   // 300 is the minimum itself
        {Folding, 1400, 400}, // dragged out
        {Opening, 1500, 0},   // the opening's minimum is 600
        {Opening, 1601, 601},
        {Patio, 1000 + s_click - 1, 0}, // a click
    };
    for (const auto& c : cases) {
        ItemsScene scene;
        const auto door = AddRealItem(scene, scene.room, 0, 3000, c.make);
        EditorOf(scene, *door).m_PlaceNewItem(scene.editor, *door, CMPoint(1000, 30), CMPoint(c.release, 30),
                                              nullptr, false);
        EXPECT_EQ(door->m_size, c.size) << c.release;
        // The door moves to the middle of press and release even when no width is taken: a release
        // at 1250 gives 1125 with size 0. It was created at 3000, so an editor that ignored the
        // gesture would fail here.
        EXPECT_EQ(door->m_onSide, (1000 + c.release) / 2) << c.release;
    }
}

// The same drag along the wall is made 50 inside the room and 300 outside it, and only m_isOuter
// may differ between the two. The drag does not size either kind.
TEST(DoorEditors, SingleAndDoubleDoorsOpenToWhereTheGestureEnds)
{
    for (const int32_t y : {50, -300}) {
        ItemsScene scene;
        const auto single = AddRealItem(scene, scene.room, 0, 3000, Single);
        EditorOf(scene, *single).m_PlaceNewItem(scene.editor, *single, CMPoint(1000, y), CMPoint(1500, y), nullptr,
                                                true);
        // A single door takes its origin from the release point, not from the middle as the shared
        // kinds do.
        EXPECT_EQ(single->m_onSide, 1500);
        EXPECT_EQ(single->m_isMirrorImage, 1);
        EXPECT_EQ(single->m_isOuter, y < 0 ? 1 : 0);
        const auto twin = AddRealItem(scene, scene.room, 0, 3000, Double);
        twin->m_size = 1524;
        EditorOf(scene, *twin).m_PlaceNewItem(scene.editor, *twin, CMPoint(1000, y), CMPoint(1500, y), nullptr, false);
        // The middle of 1000 and 1500 goes straight into the origin. The quarter offset that
        // m_SetupNewItem applies is not added here, and the existing width of 1524 outlives the
        // 500 long drag.
        EXPECT_EQ(twin->m_onSide, 1250);
        EXPECT_EQ(twin->m_size, 1524);
        EXPECT_EQ(twin->m_isOuter, y < 0 ? 1 : 0);
    }
}

TEST(DoorEditors, CentredWithWidthCountsTheDoubleDoorsFirstLeaf)
{
    ItemsScene scene;
    const auto twin = AddRealItem(scene, scene.room, 0, 1700, Double);
    const auto single = AddRealItem(scene, scene.room, 0, 2000, Single);
    twin->m_size = single->m_size = 1200;
    auto& doors = dynamic_cast<RoomItemDoorEditor&>(EditorOf(scene, *twin));
    // The wall is 4000 long, so its middle is 2000. At width 1200 the door runs from 1700 - 300 =
    // 1400 to 2600, whose middle is 2000.
    EXPECT_TRUE(doors.m_IsCentredWithWidth(*twin, 1200));
    // At width 1000 the same origin gives a middle of 1700 + 250 = 1950. The width passed in
    // counts here, not the 1200 held by the item.
    EXPECT_FALSE(doors.m_IsCentredWithWidth(*twin, 1000));
    EXPECT_TRUE(dynamic_cast<RoomItemDoorEditor&>(EditorOf(scene, *single)).m_IsCentredWithWidth(*single, 1200));
    single->m_onSide = 1700;
    // This asks the double door's editor about a single door at 1700. Adding a quarter of the
    // width would give 2000 and a wrong yes, so the offset must depend on the item and not on the
    // editor asked.
    EXPECT_FALSE(doors.m_IsCentredWithWidth(*single, 1200));
}

// Once m_leadsToRoom is set, moving the door to another wall would break the link between the two
// rooms. The second room lies directly above the first and shares the line y = 0 with it.
TEST(DoorEditors, ADoorLinkingTwoRoomsStaysOnItsWall)
{
    ItemsScene scene;
    auto door = AddRealItem(scene, scene.room, 0, 2000, Single);
    EXPECT_TRUE(EditorOf(scene, *door).m_CanChangeWall(*door));
    const auto other = scene.fixture.addRectangle(0, -3000, 4000, 3000);
    dynamic_cast<CRoomItemDoor&>(*door).m_leadsToRoom = other;
    EXPECT_FALSE(EditorOf(scene, *door).m_CanChangeWall(*door));
}

TEST(DoorEditors, HandlesOfTheKinds)
{
    ItemsScene scene;
    const auto patio = AddRealItem(scene, scene.room, 0, 2000, Patio);
    patio->m_size = 1800;
    const auto handles = EditorOf(scene, *patio).m_GetHandles(*patio);
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_EQ(handles[0].m_kind, 0);
    EXPECT_EQ(handles[1].m_kind, 1);
    // Offsets are relative to the item's position, so their difference is the door's width. The
    // absolute value leaves open which end comes first.
    EXPECT_EQ(std::abs(handles[1].m_offset.m_x - handles[0].m_offset.m_x), 1800);
    const auto single = AddRealItem(scene, scene.room, 0, 2000, Single);
    single->m_size = 800;
    single->m_depth = 800;
    const auto three = EditorOf(scene, *single).m_GetHandles(*single);
    ASSERT_EQ(three.size(), 3u);
    // The single door's third handle has kind 6, so code that picks handles must go by m_kind and
    // not by the index in the list.
    EXPECT_EQ(three[2].m_kind, 6);
    // Half the depth into the room against the full depth behind the origin.
    EXPECT_EQ(std::abs(three[2].m_offset.m_y - three[0].m_offset.m_y), 1200);
}

TEST(DoorEditors, ADoorOrWindowWithoutItsWallIsLeftAlone)
{
    ItemsScene scene;
    const Make makes[] = {Patio, Single, Double, Normal, AngledBay, Skylight};
    for (const Make make : makes) {
        // Declared outside the inner block so that the item outlives its room and wall, which are
        // released when the block ends.
        std::shared_ptr<CRoomItem> item;
        {
            const auto room = scene.fixture.addRectangle(0, 8000, 4000, 3000);
            item = AddRealItem(scene, room, 0, 2000, make);
            item->m_size = 900;
            room->m_walls.clear();
            room->m_items.clear();
            // Removing the last room relies on addRectangle having appended it to the floor. If
            // the floor kept it, the room would stay alive after the block.
            scene.fixture.floor->m_rooms.pop_back();
        }
        // Checks the setup itself: if something still held the wall, the rest of the loop would
        // prove nothing.
        ASSERT_FALSE(item->m_GetWall());
        auto& typeEditor = EditorOf(scene, *item);
        // A drag of 800 is long enough to resize or move an item on a live wall, so the unchanged
        // 900 and 2000 show that the editor gave up before writing anything.
        typeEditor.m_PlaceNewItem(scene.editor, *item, CMPoint(1000, 8030), CMPoint(1800, 8030), nullptr, false);
        EXPECT_EQ(item->m_size, 900);
        EXPECT_EQ(item->m_onSide, 2000);
        // The kinds checked here must answer an empty span at 0 when there is no wall. Single
        // doors and skylights are exempt from that, though the placement check above still covers
        // them.
        if (make != Single && make != Skylight) {
            const auto span = typeEditor.m_GetSpanAt(scene.editor, *item, nullptr, 2000);
            EXPECT_EQ(span.first, 0);
            EXPECT_EQ(span.second, 0);
        }
        // For a window the pointer cast gives null and the centring check is skipped.
        if (auto* doors = dynamic_cast<RoomItemDoorEditor*>(&typeEditor)) {
            EXPECT_FALSE(doors->m_IsCentredWithWidth(*item, 900));
        }
    }
}

TEST(WindowEditors, StretchesUpTo2500AreFilledLongerOnesTakeTheKindsWidth)
{
    const struct {
        Make make;
        int32_t stretch;
        int32_t width; // 0: the stretch
    } cases[] = {
        {Normal, 2500, 0}, {Normal, 2501, 1000}, {AngledBay, 2501, 2000}, {SquareBay, 2500, 0}, {Bow, 2501, 2000},
        {Skylight, 2500, 1000}, // always 1000
    };
    for (const auto& c : cases) {
        ItemsScene scene;
        // The extra 200 is the windows' clearance of 100 at both ends, which is why a filled
        // stretch starts at 100.
        const auto room = scene.fixture.addRectangle(0, 5000, c.stretch + 200, 3000);
        const auto window = AddRealItem(scene, room, 0, 1200, c.make);
        const auto [start, end] = EditorOf(scene, *window).m_GetSpanAt(scene.editor, *window, room, 1200);
        if (c.width == 0) {
            EXPECT_EQ(start, 100) << c.stretch;
            EXPECT_EQ(end, 100 + c.stretch) << c.stretch;
        } else {
            // The fixed width is centred on 1200: a normal window gets 700 to 1700 and an angled
            // bay 200 to 2200. The skylight takes its 1000 even where the stretch of 2500 would be
            // filled by another kind.
            EXPECT_EQ(start, 1200 - c.width / 2) << c.stretch;
            EXPECT_EQ(end, 1200 + c.width / 2) << c.stretch;
        }
    }
}

// The patio door covers 700 to 1700, so a search for free wall would cut the skylight short or
// push it aside. The expected span is simply 1500 with 500 to either side.
TEST(WindowEditors, ASkylightMayOverlapItsNeighbour)
{
    ItemsScene scene;
    const auto door = AddRealItem(scene, scene.room, 0, 1200, Patio);
    door->m_size = 1000;
    const auto skylight = AddRealItem(scene, scene.room, 0, 1500, Skylight);
    const auto [start, end] = EditorOf(scene, *skylight).m_GetSpanAt(scene.editor, *skylight, scene.room, 1500);
    EXPECT_EQ(start, 1000);
    EXPECT_EQ(end, 2000);
}

TEST(WindowEditors, ASkylightByClickIs1000Square)
{
    ItemsScene scene;
    const auto skylight = AddRealItem(scene, scene.room, 0, 1500, Skylight);
    // The release is 59 along the wall, one short of s_click, but 100 across it. It still counts
    // as a click, so only the movement along the wall is measured against the threshold.
    EditorOf(scene, *skylight).m_PlaceNewItem(scene.editor, *skylight, CMPoint(1500, 800),
                                              CMPoint(1500 + s_click - 1, 900), nullptr, false);
    EXPECT_EQ(skylight->m_size, 1000);
    EXPECT_EQ(skylight->m_depth, 1000);
    // Pressed inside the room, 800 from the wall line.
    EXPECT_EQ(skylight->m_fromWall, -800);
    // A drag sizes it: along the wall, and from the press's offset to the release's.
    EditorOf(scene, *skylight).m_PlaceNewItem(scene.editor, *skylight, CMPoint(1000, 800), CMPoint(2200, 1500),
                                              nullptr, false);
    // The drag gives 2200 - 1000 = 1200 along the wall and 1500 - 800 = 700 across it, with the
    // origin in the middle at 1600.
    EXPECT_EQ(skylight->m_size, 1200);
    EXPECT_EQ(skylight->m_depth, 700);
    EXPECT_EQ(skylight->m_onSide, 1600);
}

TEST(WindowEditors, TheBayProjectionFromTheWallThickness)
{
    ItemsScene scene;
    const auto bay = AddRealItem(scene, scene.room, 0, 2000, AngledBay);
    // The least projection depends on the wall's thickness, so it is read from the item instead of
    // being written as a number. The second case below needs it to be under 1500.
    const int32_t allowance = bay->m_GetWallThickness(scene.editor.m_GetItemContext()) + 200;
    const struct {
        CMPoint press;
        CMPoint release;
        int32_t depth;
    } cases[] = {
        {{1000, 0}, {3000, 2000}, allowance},          // into the room: r positive
        {{1000, 0}, {3000, -1500}, 1500},              // out far enough
        {{1000, 0}, {3000, -(allowance - 1)}, allowance}, // not beyond the allowance
        {{2000, 0}, {2000 + s_click - 1, -1500}, allowance}, // no drag along the wall
    };
    for (const auto& c : cases) {
        // One bay serves all the cases, so a placement must overwrite the depth left by the one
        // before. The third case shows it: 1500 has to drop back to the allowance.
        EditorOf(scene, *bay).m_PlaceNewItem(scene.editor, *bay, c.press, c.release, nullptr, false);
        EXPECT_EQ(bay->m_depth, c.depth) << c.release.m_y;
    }
}

TEST(WindowEditors, DefaultDepthsOfTheBays)
{
    ItemsScene scene;
    const auto angled = AddRealItem(scene, scene.room, 0, 2000, AngledBay);
    const auto square = AddRealItem(scene, scene.room, 1, 1500, SquareBay);
    angled->m_size = square->m_size = 2400;
    // An angled bay projects a third of its width, 2400 / 3 = 800, and a square bay half of it,
    // 1200.
    EXPECT_EQ(EditorOf(scene, *angled).m_GetDefaultDepth(*angled), 800);
    EXPECT_EQ(EditorOf(scene, *square).m_GetDefaultDepth(*square), 1200);
}

TEST(WindowEditors, WhileDraggedTheMeasuredDepthIsDrawnSquareToTheWall)
{
    ItemsScene scene;
    const auto bay = AddRealItem(scene, scene.room, 0, 2000, AngledBay);
    bay->m_size = 2000;
    bay->m_depth = 700;
    const struct {
        Make make;
        // -1 stands for no measured depth, and a bay then draws nothing.
        int32_t measureDepth;
        bool drawn;
    } cases[] = {{AngledBay, 730, true}, {AngledBay, -1, false}, {Skylight, 730, true}};
    for (const auto& c : cases) {
        const auto window = AddRealItem(scene, scene.room, 0, 2000, c.make);
        window->m_size = 2000;
        window->m_measureDepth = c.measureDepth;
        window->m_depth = c.measureDepth;
        tarvex_test::RecordingDrawing surface;
        surface.m_mapping = scene.plan.m_mapping;
        // A skylight draws every item's depth line, from past its end.
        EditorOf(scene, *window).m_DrawDragExtras(scene.editor, *window, surface, false, false);
        // Only whether something was drawn is checked, not which lines or where.
        EXPECT_EQ(!surface.calls.empty(), c.drawn) << c.measureDepth;
    }
}

TEST(DoorEditors, HugeSizesAndPositionsStayWithin32Bits)
{
    // It fits in 32 bits, whose limit is 2147483647, but twice or three times it does not. Sums
    // such as origin plus three quarters of the width (3500000000) must therefore be formed in a
    // wider type or held back.
    constexpr int32_t kBig = 2000000000;
    ItemsScene scene;
    const auto twin = AddRealItem(scene, scene.room, 0, 1000, Double);
    const auto single = AddRealItem(scene, scene.room, 0, 1000, Single);
    auto& twinEditor = EditorOf(scene, *twin);
    twin->m_size = kBig;
    twin->m_onSide = kBig;
    const auto span = twinEditor.m_GetWallSpan(*twin);
    // Only the order of the ends is required, not their values: a sum that wrapped round would
    // turn negative and put the end before the start.
    EXPECT_LE(span.first, span.second);
    // Decreasing by a negative amount widens the door, here towards 4000000000, which would wrap
    // to a negative width in 32 bits.
    twinEditor.m_DecreaseWidth(*twin, -kBig, 600);
    EXPECT_GT(twin->m_size, 0);
    const auto centred = EditorOf(scene, *single).m_GetSpanAt(scene.editor, *single, scene.room, kBig);
    EXPECT_LE(centred.first, centred.second);
    auto& doors = dynamic_cast<RoomItemDoorEditor&>(twinEditor);
    EXPECT_FALSE(doors.m_IsCentredWithWidth(*twin, kBig));
}

TEST(WindowEditors, BayHandlesFollowTheirLayouts)
{
    ItemsScene scene;
    const struct {
        Make make;
        int32_t size;
        int32_t depth;
        // -1 marks the square bays, whose width depends on the wall's thickness and is worked out
        // in the loop. The small cases show lower limits: an angled bay of 800 is laid out 1000
        // wide, and a depth of 100 projects 250.
        int32_t width;      // between the two end handles
        int32_t projection; // of the depth handle beyond the wall line
    } cases[] = {
        {AngledBay, 2000, 600, 2000, 600}, {AngledBay, 800, 900, 1000, 437}, {AngledBay, 2000, 100, 2000, 250},
        {SquareBay, 2000, 600, -1, 600},   {SquareBay, 200, 100, -1, 250},
    };
    for (const auto& c : cases) {
        const auto bay = AddRealItem(scene, scene.room, 0, 2000, c.make);
        bay->m_size = c.size;
        bay->m_depth = c.depth;
        const auto handles = EditorOf(scene, *bay).m_GetHandles(*bay);
        ASSERT_EQ(handles.size(), 3u);
        const int32_t thickness = bay->m_GetWallThickness(nullptr);
        // Both halves are rounded down separately, as the integer divisions show. With a thickness
        // of 101, say, a size of 2000 gives 2000 - 2 * 50 = 1900, and a size of 200 is first
        // raised to 300.
        const int32_t width = c.width >= 0 ? c.width : std::max(c.size, 300) / 2 * 2 - 2 * (thickness / 2);
        EXPECT_EQ(std::abs(handles[1].m_offset.m_x - handles[0].m_offset.m_x), width) << c.size;
        EXPECT_EQ(handles[2].m_kind, 2);
        // The end handles lie on the wall line, so the difference in y is the projection alone,
        // whichever side it points to.
        EXPECT_EQ(std::abs(handles[2].m_offset.m_y - handles[0].m_offset.m_y), c.projection) << c.size;
    }
}
