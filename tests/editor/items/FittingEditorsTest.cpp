// The editors of radiators, garage doors, fittings, cupboards and heat pumps
// on the headless editor: sizes from a click or a drag, minimums, handles,
// the fireplace's chimney breast, the worktop's start, the outer mark.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "editor/ItemHandles.h"
#include "editor/items/FittingEditors.h"
#include "editor/items/ItemEditor.h"
#include "model/items/fittings/CRoomItemCupboard.h"
#include "model/items/fittings/CRoomItemFireplace.h"
#include "tests/editor/items/EditorsTestItems.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::AddRealItem;
using tarvex_test::EditorOf;
using tarvex_test::ItemsScene;

// Six pixels are 60 plan units in the scene; the wall runs along y = 0
// with the room at positive y.
constexpr int32_t s_clickPlan = 60;

// Runs the item's own editor through m_PlaceNewItem, as a press and a release of the pointer
// would. It can be called again on the same item, which then keeps whatever the earlier placement
// left in its fields; the worktop and heat pump tests depend on that.
void PlaceFitting(ItemsScene& scene, CRoomItem& item, CMPoint press, CMPoint release, bool mirror = false)
{
    EditorOf(scene, item).m_PlaceNewItem(scene.editor, item, press, release, nullptr, mirror);
}

} // namespace

// A radiator takes the dragged length as its width but not less than 500, and falls back to 500
// when its own minimum is wider than the drag. With a drag of 700 and an own minimum of 800 the
// result is 500, neither 700 nor 800.
TEST(FittingEditors, RadiatorWidthsFromTheDrag)
{
    const struct {
        int32_t dragged;
        int32_t ownMinimum;
        int32_t size;
    } cases[] = {{450, 0, 500}, {700, 0, 700}, {700, 800, 500}, {500, 0, 500}};
    // Each case builds a new scene, so no radiator from an earlier row takes up room on the wall
    // or leaves its fields behind.
    for (const auto& c : cases) {
        ItemsScene scene;
        const auto radiator = AddRealItem(scene, scene.room, 0, 2000,
                                          [](Tarvex::RealItemCreator& m) { return m.m_CreateRadiator(1); });
        radiator->m_symbolMinWidth = c.ownMinimum;
        PlaceFitting(scene, *radiator, CMPoint(1000, 50), CMPoint(1000 + c.dragged, 50));
        EXPECT_EQ(radiator->m_size, c.size) << c.dragged << " " << c.ownMinimum;
        // The centre comes from the drag, not from the final width: a drag of 450 from 1000
        // centres the radiator at 1225 although its width was raised to 500.
        EXPECT_EQ(radiator->m_onSide, 1000 + c.dragged / 2);
    }
}

TEST(FittingEditors, GarageDoorHandlesKeepItsMinimum)
{
    ItemsScene scene;
    const auto garage
        = AddRealItem(scene, scene.room, 0, 2000, [](Tarvex::RealItemCreator& m) { return m.m_CreateGarageDoor(); });
    garage->m_size = 2400;
    garage->m_depth = 300;
    auto& typeEditor = EditorOf(scene, *garage);
    EXPECT_EQ(typeEditor.m_GetMinWidthFor(*garage), 1000);
    // The second argument is the amount to take off, not the new width: 2400 less 2000 would leave
    // 400, so the minimum of 1000 holds.
    typeEditor.m_DecreaseWidth(*garage, 2000, typeEditor.m_GetMinWidthFor(*garage));
    EXPECT_EQ(garage->m_size, 1000);
    const auto handles = typeEditor.m_GetHandles(*garage);
    // The count is asserted, not just expected, because the next line indexes the third handle and
    // must not run on a shorter list.
    ASSERT_EQ(handles.size(), 3u);
    EXPECT_EQ(handles[2].m_kind, 6);
}

// The expected numbers hang together through the chimney breast. It is the drag less 250 but at
// least 1000, so 1500 gives 1250 and 800 gives 1000. With a chimney alone the size is the breast
// less 400, so 1250 gives 850 and a click's 1000 gives 600. A click with both parts gives 1000 +
// 250 = 1250, and a hearth alone has a breast of 0.
TEST(FittingEditors, FireplacesByClickAndByDrag)
{
    // The scene's plan has the standard external thickness 200: c = 400.
    const struct {
        int kind; // 0 chimney only, 1 hearth only, 2 both
        int32_t dragged;
        int32_t size;
        int32_t chimney;
    } cases[] = {
        {2, 0, 1250, 1000}, {0, 0, 600, 1000},   // clicks
        {2, 1500, 1500, 1250}, {2, 800, 800, 1000}, {1, 1500, 1500, 0}, // drags
        {0, 1500, 850, 1250},
    };
    for (const auto& c : cases) {
        ItemsScene scene;
        const auto item = AddRealItem(scene, scene.room, 0, 2000,
                                      [](Tarvex::RealItemCreator& m) { return m.m_CreateFireplace(0); });
        auto& fireplace = dynamic_cast<CRoomItemFireplace&>(*item);
        // Both flags are set before the placement, since the same drag of 1500 gives a size of 850
        // or 1500 depending on them.
        fireplace.m_hasChimney = c.kind != 1 ? 1 : 0;
        fireplace.m_hasHearth = c.kind != 0 ? 1 : 0;
        // A row with a drag of 0 stands for a click: the pointer still travels 10 units, well
        // under the 60 that separate a click from a drag.
        PlaceFitting(scene, *item, CMPoint(1000, 50), CMPoint(1000 + (c.dragged == 0 ? 10 : c.dragged), 50));
        EXPECT_EQ(item->m_size, c.size) << c.kind << " " << c.dragged;
        EXPECT_EQ(fireplace.m_chimney, c.chimney) << c.kind << " " << c.dragged;
    }
}

// The symbol's name decides two separate limits: the least width when placed and the lower one for
// later resizing. A "sink_dbl_drain" dragged 900 is placed at 1400 but may later shrink to 1300,
// while a plain "sink" dragged 1200 keeps its 1200 and may shrink to 700.
TEST(FittingEditors, SinksBySymbol)
{
    const struct {
        const char* name;
        int32_t dragged;
        int32_t size;
        int32_t resized;
    } cases[] = {{"sink_dbl_drain", 900, 1400, 1300}, {"other", 50, 100, 100}, {"sink", 1200, 1200, 700},
                 {"sink_drain", 600, 1000, 800}, {"sink_dbl_end_drain", 200, 1400, 1100}};
    for (const auto& c : cases) {
        ItemsScene scene;
        const auto sink = AddRealItem(scene, scene.room, 0, 2000,
                                      [](Tarvex::RealItemCreator& m) { return m.m_CreateSink(-1, std::string()); });
        // The name must be set before placing, because every sink here comes from the same creator
        // call and differs only by this field.
        sink->m_scriptName = c.name;
        PlaceFitting(scene, *sink, CMPoint(2000, 50), CMPoint(2000 - c.dragged, 50));
        EXPECT_EQ(sink->m_size, c.size) << c.name;
        EXPECT_EQ(sink->m_isMirrorImage, 1) << c.name; // released before the press
        EXPECT_EQ(EditorOf(scene, *sink).m_GetMinWidthFor(*sink), c.resized) << c.name;
    }
}

// The answer follows the current symbol name, so renaming one shower is enough to change it, with
// no new placement in between.
TEST(FittingEditors, OnlyTheCornerShowerMirrorsInTheFarHalf)
{
    ItemsScene scene;
    const auto shower
        = AddRealItem(scene, scene.room, 0, 3000, [](Tarvex::RealItemCreator& m) { return m.m_CreateShower(-1); });
    auto& typeEditor = EditorOf(scene, *shower);
    shower->m_scriptName = "shower";
    EXPECT_FALSE(typeEditor.m_MirrorsInFarHalf(*shower));
    shower->m_scriptName = "corner_shower";
    EXPECT_TRUE(typeEditor.m_MirrorsInFarHalf(*shower));
}

TEST(FittingEditors, WorktopsByDragAndByClickAndTheirMoves)
{
    ItemsScene scene;
    const auto worktop
        = AddRealItem(scene, scene.room, 0, 0, [](Tarvex::RealItemCreator& m) { return m.m_CreateWorktop2(); });
    ASSERT_TRUE(worktop);
    // Dragged backwards, from 2000 to 1200: the lower end becomes the start and the size stays
    // positive, 2000 - 1200 = 800.
    PlaceFitting(scene, *worktop, CMPoint(2000, 50), CMPoint(1200, 50));
    EXPECT_EQ(worktop->m_onSide, 1200);
    EXPECT_EQ(worktop->m_size, 800);
    // A travel of 59 is one short of a drag, so this is a click: the start is the press at 2000,
    // not the release at 2059, and the size is left at 0.
    PlaceFitting(scene, *worktop, CMPoint(2000, 50), CMPoint(2000 + s_clickPlan - 1, 50));
    EXPECT_EQ(worktop->m_size, 0);
    EXPECT_EQ(worktop->m_depth, 500);
    EXPECT_EQ(worktop->m_onSide, 2000);
    // A drag moves the start saved at its first move.
    auto& typeEditor = EditorOf(scene, *worktop);
    // The target comes first and the point where the drag began second. This move brings the start
    // to 2000 + 200 = 2200.
    typeEditor.m_MoveToPoint(*worktop, CMPoint(2300, 80), CMPoint(2100, 80));
    // Measured from the saved start of 2000, not from where the last move left it: 2000 + 500 =
    // 2500. Adding to the current 2200 would give 2700 and make the worktop run ahead of the
    // pointer.
    typeEditor.m_MoveToPoint(*worktop, CMPoint(2600, 80), CMPoint(2100, 80));
    EXPECT_EQ(worktop->m_onSide, 2500);
    // Ending the drag drops the saved start. The next move then counts from 2500 and gives 2600;
    // with the old start kept it would give 2100.
    typeEditor.m_OnDragEnded(scene.editor, *worktop, CMPoint());
    typeEditor.m_MoveToPoint(*worktop, CMPoint(2700, 80), CMPoint(2600, 80));
    EXPECT_EQ(worktop->m_onSide, 2600);
    EXPECT_FALSE(typeEditor.m_CanChangeWall(*worktop));
}

TEST(FittingEditors, TheToiletHasOnlyItsRotationHandle)
{
    ItemsScene scene;
    const auto toilet
        = AddRealItem(scene, scene.room, 0, 2000, [](Tarvex::RealItemCreator& m) { return m.m_CreateToilet(-1); });
    const auto handles = EditorOf(scene, *toilet).m_GetHandles(*toilet);
    ASSERT_EQ(handles.size(), 1u);
    EXPECT_EQ(handles[0].m_kind, 6);
}

TEST(FittingEditors, HeatPumpsByClickAndTheOuterMark)
{
    ItemsScene scene;
    const auto pump
        = AddRealItem(scene, scene.room, 0, 2000, [](Tarvex::RealItemCreator& m) { return m.m_CreateASHP(); });
    // A click inside the room: 500 × 500 at the release point, not outer.
    PlaceFitting(scene, *pump, CMPoint(1500, 300), CMPoint(1500 + s_clickPlan - 1, 300));
    EXPECT_EQ(pump->m_size, 500);
    EXPECT_EQ(pump->m_depth, 500);
    // A clicked pump is centred on the release, 1559, whereas a clicked worktop starts at the
    // press.
    EXPECT_EQ(pump->m_onSide, 1500 + s_clickPlan - 1);
    EXPECT_EQ(pump->m_isOuter, 0);
    // Pressed on the outer half of the wall's thickness: outer; a later press
    // inside the room does not clear the mark.
    const int32_t thickness = scene.room->m_walls.front()->m_GetInternalThickness();
    // The room lies at positive y, so a negative y is on the far side of the wall line.
    PlaceFitting(scene, *pump, CMPoint(1500, -thickness), CMPoint(1500, -thickness));
    EXPECT_EQ(pump->m_isOuter, 1);
    PlaceFitting(scene, *pump, CMPoint(1500, 300), CMPoint(2500, 900));
    EXPECT_EQ(pump->m_isOuter, 1);
    EXPECT_EQ(pump->m_size, 1000);
    // The depth is the release's distance from the wall, 900, not the 600 the pointer travelled
    // away from it.
    EXPECT_EQ(pump->m_depth, 900);
}

// Only the travel along the wall tells a click from a drag: the second row moves 200 into the room
// but 10 along the wall and still counts as a click. A click keeps the cupboard's width, raised to
// 200 if less, and sets a depth of 500. A drag takes its depth from the release. In the third row
// the width is 70, yet the centre is that of a 200 wide span from 1200, which is 1300.
TEST(CupboardEditors, ClicksAndDragsSizeANormalCupboard)
{
    const struct {
        int32_t size;
        CMPoint press;
        CMPoint release;
        int32_t wantSize;
        int32_t wantDepth;
        int32_t wantOnSide; // -1: unchanged
    } cases[] = {
        {150, {1500, 100}, {1510, 100}, 200, 500, -1},
        {900, {1500, 100}, {1510, 300}, 900, 500, -1},
        {900, {1200, 100}, {1270, 800}, 70, 800, 1300}, // the centre of the minimum's span
        {900, {1000, 100}, {2000, 1200}, 1000, 1200, 1500},
    };
    for (const auto& c : cases) {
        ItemsScene scene;
        const auto cupboard = AddRealItem(scene, scene.room, 0, 1600, [](Tarvex::RealItemCreator& m) {
            return m.m_CreateCupboardNormal(-1);
        });
        cupboard->m_size = c.size;
        cupboard->m_depth = 0;
        PlaceFitting(scene, *cupboard, c.press, c.release);
        EXPECT_EQ(cupboard->m_size, c.wantSize) << c.release.m_x;
        EXPECT_EQ(cupboard->m_depth, c.wantDepth) << c.release.m_x;
        // The cupboard stands at 1600 while the clicks press at 1500, so a click that moved it to
        // the pointer would show here.
        EXPECT_EQ(cupboard->m_onSide, c.wantOnSide < 0 ? 1600 : c.wantOnSide) << c.release.m_x;
    }
}

TEST(CupboardEditors, SpansAndFittingMinimumsByDoorKind)
{
    ItemsScene scene;
    const auto cupboard = AddRealItem(scene, scene.room, 0, 2000,
                                      [](Tarvex::RealItemCreator& m) { return m.m_CreateCupboardNormal(-1); });
    auto& typeEditor = EditorOf(scene, *cupboard);
    const struct {
        int32_t kind;
        int32_t half;
        int32_t fit;
    } kinds[] = {{0, 370, 390}, {1, 670, 390}, {5, 700, 450}, {2, 760, 570}, {6, 760, 570}};
    for (const auto& k : kinds) {
        // The span and the fitting width are worked out from the door kind at each call, so
        // changing the field on one cupboard is enough. For kind 0 the span around 2000 is 1630 to
        // 2370, which is 740 wide.
        dynamic_cast<CRoomItemCupboard&>(*cupboard).m_doorSubType = k.kind;
        const auto span = typeEditor.m_GetSpanAt(scene.editor, *cupboard, scene.room, 2000);
        EXPECT_EQ(span.first, 2000 - k.half) << k.kind;
        EXPECT_EQ(span.second, 2000 + k.half) << k.kind;
        EXPECT_EQ(typeEditor.m_GetMinFitWidth(*cupboard), k.fit) << k.kind;
    }
    // Without its three walls the cupboard is held at 500.
    EXPECT_EQ(typeEditor.m_GetMinWidthFor(*cupboard), 500);
    EXPECT_EQ(typeEditor.m_GetHandles(*cupboard).size(), 3u);
}

TEST(CupboardEditors, TheCupboardRoomItemIsNeverHitDrawnOrGivenAMenu)
{
    ItemsScene scene;
    const auto item = AddRealItem(scene, scene.room, 0, 2000,
                                  [](Tarvex::RealItemCreator& m) { return m.m_CreateCupboardRoom(-1); });
    ASSERT_TRUE(item);
    auto& typeEditor = dynamic_cast<ItemEditorBase&>(EditorOf(scene, *item));
    // The point tested is the item's own position, where a hit would be most likely.
    EXPECT_FALSE(typeEditor.m_HitTestWithinBounds(scene.editor, *item, -1, item->m_position));
    EXPECT_FALSE(typeEditor.m_CreateMenu(scene.editor, item));
    EXPECT_FALSE(scene.editors->m_CanPlaceAt(scene.editor, *item, -1, nullptr, scene.plan.m_mapping, item->m_position));
}

TEST(SizeGroups, KindsShareAGroupOnlyWhereTheyAreMeantTo)
{
    ItemsScene scene;
    Tarvex::RealItemCreator c(scene.room->m_walls.front());
    using Maker = std::function<std::shared_ptr<CRoomItem>()>;
    const struct {
        const char* name;
        Maker make;
        int32_t group; // -1: a group of its own
    } kinds[] = {
        {"single", [&] { return c.m_CreateDoorSingle(0); }, 6},
        {"bi-fold", [&] { return c.m_CreateDoorBifold(6); }, 6},
        {"patio", [&] { return c.m_CreateDoorPatio(2); }, 6},
        {"normal window", [&] { return c.m_CreateWindowNormal(); }, 0},
        {"skylight", [&] { return c.m_CreateWindowSkylight(); }, 0},
        {"garage door", [&] { return c.m_CreateGarageDoor(); }, 7},
        {"radiator", [&] { return c.m_CreateRadiator(1); }, 2},
        {"custom", [&] { return c.m_CreateCustom(-1); }, -1},
        {"sink", [&] { return c.m_CreateSink(-1, std::string()); }, -1},
        {"toilet", [&] { return c.m_CreateToilet(-1); }, -1},
        {"cylinder", [&] { return c.m_CreateWaterCylinder(); }, -1},
        {"cupboard", [&] { return c.m_CreateCupboardNormal(-1); }, -1},
    };
    // Maps each unshared group to the kind that first used it, so a clash can name both kinds.
    std::map<int32_t, std::string> own;
    for (const auto& kind : kinds) {
        const auto item = kind.make();
        ASSERT_TRUE(item) << kind.name;
        const int32_t group = item->m_GetSizeGroup();
        if (kind.group >= 0) {
            EXPECT_EQ(group, kind.group) << kind.name;
            continue;
        }
        EXPECT_TRUE(group != 0 && group != 2 && group != 6 && group != 7) << kind.name;
        // emplace reports false when the group is already taken, which is how two kinds sharing a
        // group are caught.
        EXPECT_TRUE(own.emplace(group, kind.name).second) << kind.name << " shares with " << own[group];
    }
}

TEST(CustomEditors, FixedSymbolsKeepTheirWidthAndSymbolsOffTheWallStandInTheRoom)
{
    const struct {
        const char* symbol;
        CMPoint press;
        CMPoint release;
        int32_t size;
        // Negative values lead into the room: a press at y = 300 is stored as -300.
        int32_t fromWall;
        int32_t depth;
    } cases[] = {
        // Fixed size and depth, not flush: the drag length is ignored; pressed
        // 300 into the room it stands 300 off its wall.
        {"basin", {1000, 300}, {2500, 300}, 500, -300, 350},
        // Flush on the wall: on the wall wherever it is pressed.
        {"arrow_in", {1000, 300}, {2500, 300}, 350, 0, 350},
        // Free size: dragged along the wall, 1500 wide; the depth from the
        // release's distance beyond the offset.
        {"basin_corner_small", {1000, 300}, {2500, 900}, 1500, -300, 600},
        // A click: the symbol's width and length.
        {"basin_corner_small", {1000, 300}, {1010, 300}, 352, -300, 96},
    };
    for (const auto& c : cases) {
        ItemsScene scene;
        const auto item = AddRealItem(scene, scene.room, 0, 2000,
                                      [](Tarvex::RealItemCreator& m) { return m.m_CreateCustom(-1); });
        item->m_scriptName = c.symbol;
        PlaceFitting(scene, *item, c.press, c.release);
        EXPECT_EQ(item->m_size, c.size) << c.symbol;
        EXPECT_EQ(item->m_fromWall, c.fromWall) << c.symbol;
        // The depth of a dragged free-size symbol counts from its offset, not from the wall: a
        // release at 900 less the 300 offset gives 600.
        EXPECT_EQ(item->m_depth, c.depth) << c.symbol;
    }
}

// Each row pulls the handle 200 inwards, and the breast shrinks by what the size really lost. From
// 600 the size stops at 500, a loss of 100, so the breast goes from 1300 to 1200. From 900 the
// breast would reach 850, so it stops at 1000 and the size goes back to 900.
TEST(FittingEditors, ShrinkingAFireplaceByItsHandleKeepsItsChimneyBreastInStep)
{
    const struct {
        int32_t size;
        int32_t chimney;
        int32_t wantSize;
        int32_t wantChimney;
    } cases[] = {
        {600, 1300, 500, 1200}, // the size stops at 500, the breast 100 narrower
        {900, 1050, 900, 1000}, // the breast would fall below 1000: the old size stays
        {1400, 1500, 1200, 1300}, // the breast follows the size
    };
    for (const auto& c : cases) {
        ItemsScene scene;
        const auto item = AddRealItem(scene, scene.room, 0, 2000,
                                      [](Tarvex::RealItemCreator& m) { return m.m_CreateFireplace(0); });
        auto& fireplace = dynamic_cast<CRoomItemFireplace&>(*item);
        fireplace.m_hasHearth = fireplace.m_hasChimney = 1;
        fireplace.m_chimney = c.chimney;
        item->m_size = c.size;
        item->m_depth = 500;
        auto& typeEditor = EditorOf(scene, *item);
        typeEditor.m_RebuildDrawing(scene.editor, item);
        const auto handle = Tarvex::editor::GetItemHandles(scene.editor).m_FindHandle(*item, 1);
        ASSERT_TRUE(handle);
        const CMPoint at = item->m_position + handle->m_offset;
        // The drag takes an absolute point, so the shift is applied to the handle's own place on
        // the plan, the item's position plus the handle's offset.
        typeEditor.m_OnHandleDrag(scene.editor, *handle, CMPoint(at.m_x - 200, at.m_y));
        EXPECT_EQ(item->m_size, c.wantSize) << c.size;
        EXPECT_EQ(fireplace.m_chimney, c.wantChimney) << c.size;
    }
}

TEST(CupboardEditors, AStandardFrontDoorSetsTheResizeLimit)
{
    const struct {
        int32_t doorKind;
        int32_t limit;
    } cases[] = {{0, 250 + 140}, {3, 100 + 320}, {2, 0}}; // a patio door reports no minimum: no limit
    for (const auto& c : cases) {
        ItemsScene scene;
        const auto item = AddRealItem(scene, scene.room, 0, 2000,
                                      [](Tarvex::RealItemCreator& m) { return m.m_CreateCupboardNormal(-1); });
        auto& cupboard = dynamic_cast<CRoomItemCupboardNormal&>(*item);
        cupboard.m_doorSubType = c.doorKind;
        item->m_size = 1200;
        item->m_depth = 700;
        item->m_RecalculatePosition();
        // Built into three walls of its room.
        Tarvex::editor::ItemEditor::m_ReattachItemToWall(scene.editor, *item);
        const auto walls = scene.room->m_GetExtraWallsAttachedTo(item.get());
        ASSERT_EQ(walls.size(), 3u) << c.doorKind;
        EXPECT_EQ(EditorOf(scene, *item).m_GetMinWidthFor(*item), 500) << "no door yet";
        // The standard door of its kind in the middle of the front (the
        // scene's plan makes stand-in doors, so a real one is put there).
        const auto& front = walls[1];
        // Clears whatever already hangs on the front wall, leaving the door added below as the
        // only one there.
        std::erase_if(scene.room->m_items, [&](const auto& other) { return other && other->m_GetWall() == front; });
        Tarvex::RealItemCreator creator(front);
        const auto door = creator.m_CreateWallItem(c.doorKind);
        ASSERT_TRUE(door);
        // The cupboard's own rule picks the width for this front and the next line centres the
        // door, so it matches what counts as standard for the kind.
        door->m_size = cupboard.m_GetDoorWidthFor(front, front->m_GetLength(), c.doorKind);
        door->m_onSide = front->m_GetLength() / 2;
        scene.room->m_items.push_back(door);
        EXPECT_EQ(EditorOf(scene, *item).m_GetMinWidthFor(*item), c.limit) << c.doorKind;
        // Moved off the middle it is no standard door: 500.
        door->m_onSide += 50;
        // The fallback holds for the patio door too: its limit goes from 0 back to 500 once it is
        // off the middle.
        EXPECT_EQ(EditorOf(scene, *item).m_GetMinWidthFor(*item), 500) << c.doorKind;
    }
}

TEST(FittingEditors, AnAttachedWorktopTakesTheFreeStretchAroundItsStart)
{
    ItemsScene scene;
    const auto worktop
        = AddRealItem(scene, scene.room, 0, 800, [](Tarvex::RealItemCreator& m) { return m.m_CreateWorktop2(); });
    auto& typeEditor = EditorOf(scene, *worktop);
    // The worktop begins at 800 with no size set here; attaching it stretches it both ways over
    // the free part of the wall that holds that point.
    typeEditor.m_AttachToWall(scene.editor, worktop, scene.room, scene.plan.m_mapping, true);
    // The whole 4000 wall is free: the worktop starts at its start (its
    // position is its start, not its middle).
    EXPECT_EQ(worktop->m_onSide, 0);
    EXPECT_EQ(worktop->m_size, 4000);
}
