// The base item editor's placement, move and handle rules on the headless
// editor: clicks against drags, filling a free stretch, the wall a new
// item's picture sticks to, free items following the pointer, the rotation
// snap, and doors dragged along and across walls with the pointer.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "editor/CatalogueServices.h"
#include "editor/ItemDragServices.h"
#include "editor/ItemHandles.h"
#include "editor/Tracker.h"
#include "editor/items/ItemEditorClasses.h"
#include "editor/items/ItemFactoryForTarvex.h"
#include "drawing/CMetaDraw.h"
#include "drawing/symbols/CQVRSymbol.h"
#include "tests/editor/items/ItemsTestScene.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::ItemsScene;

// The catalogue role with an item adder that only remembers a wall.
class RememberingCatalogue : public CatalogueServices {
public:
    ItemAdder* m_GetItemAdder(CQVRBaseApp_Edit& /*editor*/) override { return &adder; }
    ItemAdder adder;
};

struct PlacementScene : ItemsScene {
    std::shared_ptr<tarvex_test::FakeRoomItem> item;
    RoomItemExtenderEditor* typeEditor = nullptr;

    PlacementScene()
    {
        item = fixture.addItem(room, room->m_walls.front(), 2000);
        item->m_size = 1000;
        item->m_RecalculatePosition();
        typeEditor = &GetItemEditor(editor, *item);
    }
};

} // namespace

TEST(ItemPlacement, AClickWithinSixPixelsAgainstADrag)
{
    // Six pixels are 60 plan units here; the base type has no default width.
    const struct {
        int32_t to;
        int32_t size;
        int32_t onSide;
    } cases[] = {
        {1059, 100, 1000}, // a click: the placement minimum, where the item was
        {941, 100, 1000},
        {1060, 60, 1030}, // a drag: from the press to the pointer
        {400, 600, 700},
    };
    for (const auto& c : cases) {
        PlacementScene scene;
        scene.item->m_size = 0;
        scene.item->m_onSide = 1000;
        scene.typeEditor->m_PlaceNewItem(scene.editor, *scene.item, CMPoint(1000, 20), CMPoint(c.to, 20), nullptr,
                                         false);
        EXPECT_EQ(scene.item->m_size, c.size) << c.to;
        EXPECT_EQ(scene.item->m_onSide, c.onSide) << c.to;
    }
}

TEST(ItemPlacement, ANewItemPlacedByAClickTakesItsTypesStretch)
{
    PlacementScene scene;
    scene.item->m_onSide = 1200; // where the click was, along the wall
    scene.item->m_depth = 0;
    scene.typeEditor->m_SetupNewItem(scene.editor, scene.item, nullptr, CMPoint(1200, 30));
    // The base type has no default width: its placement minimum of 100
    // counts as 1000, centred on the click.
    EXPECT_EQ(scene.item->m_size, 1000);
    EXPECT_EQ(scene.item->m_onSide, 1200);
    EXPECT_EQ(scene.item->m_isOuter, 0);
}

TEST(ItemPlacement, ANewItemWithoutWidthFillsItsFreeStretch)
{
    PlacementScene scene;
    scene.item->m_size = 0;
    scene.item->m_onSide = 2500;
    // Neighbours on the same wall, 600 and 400 wide, at 1000 and 3500.
    for (const auto& [position, width] : {std::pair{1000, 600}, std::pair{3500, 400}}) {
        auto other = scene.fixture.addItem(scene.room, scene.room->m_walls.front(), position);
        other->m_size = width;
    }
    // Items of the base kind keep no clearance: only the wall's ends bound it.
    scene.typeEditor->m_AttachToWall(scene.editor, scene.item, scene.room, scene.plan.m_mapping, true);
    EXPECT_EQ(scene.item->m_size, 4000);
    EXPECT_EQ(scene.item->m_onSide, 2000);
}

TEST(ItemPlacement, AnItemWithAWidthIsNotStretched)
{
    PlacementScene scene;
    scene.typeEditor->m_AttachToWall(scene.editor, scene.item, scene.room, scene.plan.m_mapping, true);
    // A wall item keeps what it has when its type gives a default width: the
    // base gives none, so the stretch is taken; a free item is left alone.
    scene.item->wallItem = false;
    scene.item->m_size = 700;
    scene.typeEditor->m_AttachToWall(scene.editor, scene.item, scene.room, scene.plan.m_mapping, true);
    EXPECT_EQ(scene.item->m_size, 700);
}

TEST(ItemPlacement, ThePictureSticksToTheWallItWasLastOver)
{
    // The first wall runs along y = 0, the fourth along x = 0. The point
    // (20, 50) is nearer the fourth, but within 8 pixels (80) of the first.
    const struct {
        int32_t remembered; // wall index, -1 none
        CMPoint point;
        int32_t expected; // wall index, -1 none
    } cases[] = {
        {-1, {20, 50}, 3}, {0, {20, 50}, 0}, {0, {20, 90}, 3}, {3, {50, 20}, 3}, {-1, {2000, 1500}, -1},
    };
    for (const auto& c : cases) {
        PlacementScene scene;
        auto catalogue = std::make_shared<RememberingCatalogue>();
        scene.editor.m_SetCatalogueServices(catalogue);
        auto& walls = scene.room->m_walls;
        catalogue->adder.m_lastWallId = c.remembered >= 0 ? walls[size_t(c.remembered)]->m_GetId() : -1;
        const auto found = scene.typeEditor->m_FindWallAt(scene.editor, *scene.item, scene.room,
                                                          scene.plan.m_mapping, c.point, CMPoint());
        const std::shared_ptr<CWall> expected = c.expected >= 0 ? walls[size_t(c.expected)] : nullptr;
        EXPECT_EQ(found, expected) << c.remembered << " at " << c.point.m_x << "," << c.point.m_y;
        EXPECT_EQ(catalogue->adder.m_lastWallId, found ? found->m_GetId() : -1);
    }
}

TEST(ItemPlacement, AShortWallUnderThePointerWinsOverTheRememberedOne)
{
    ItemsScene scene;
    // A room whose corner is cut by a wall 707 long from (500, 3000) to (0, 2500).
    auto room = scene.fixture.addRoom({{6000, 0}, {10000, 0}, {10000, 3000}, {6500, 3000}, {6000, 2500}});
    auto item = scene.fixture.addItem(room, room->m_walls.front(), 1000);
    auto catalogue = std::make_shared<RememberingCatalogue>();
    scene.editor.m_SetCatalogueServices(catalogue);
    const auto& bottom = room->m_walls[2];
    const auto& cut = room->m_walls[3];
    ASSERT_LT(cut->m_GetRealSize(), 1000);
    catalogue->adder.m_lastWallId = bottom->m_GetId();
    RoomItemExtenderEditor& typeEditor = GetItemEditor(scene.editor, *item);
    EXPECT_EQ(typeEditor.m_FindWallAt(scene.editor, *item, room, scene.plan.m_mapping, CMPoint(6480, 2978), CMPoint()),
              cut);
    catalogue->adder.m_lastWallId = bottom->m_GetId();
    EXPECT_EQ(typeEditor.m_FindWallAt(scene.editor, *item, room, scene.plan.m_mapping, CMPoint(7500, 2960), CMPoint()),
              bottom);
}

TEST(ItemPlacement, WallsTheItemMayNotUse)
{
    PlacementScene scene;
    scene.room->m_isCupboard = 1;
    // Every base kind may stand on a cupboard's walls.
    EXPECT_EQ(scene.typeEditor->m_FindWallAt(scene.editor, *scene.item, scene.room, scene.plan.m_mapping,
                                             CMPoint(2000, 20), CMPoint()),
              scene.room->m_walls.front());
}

TEST(ItemPlacement, OffsetAlongTheNormal)
{
    const struct {
        CMLine line;
        CMPoint point;
        int32_t offset;
    } cases[] = {
        {{{0, 0}, {1000, 0}}, {500, 300}, 300},   {{{0, 0}, {1000, 0}}, {500, -300}, 0},
        {{{0, 0}, {0, 1000}}, {-200, 10}, 200},   {{{0, 0}, {0, 1000}}, {200, 10}, 0},
        {{{0, 0}, {1000, 1000}}, {400, 600}, 141}, {{{0, 0}, {1000, 1000}}, {600, 400}, 141},
        {{{0, 0}, {1000, 0}}, {500, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetOffsetAlongItemNormal(c.line, c.point), c.offset) << c.point.m_x << "," << c.point.m_y;
}

TEST(ItemMoves, AFreeItemFollowsThePointerFromWhereItsDragStarted)
{
    PlacementScene scene;
    scene.item->m_SetWall(nullptr);
    scene.item->m_absAnchor = CMPoint(500, 500);
    // Not the tracked item: it goes to the point.
    scene.typeEditor->m_SnapPosition(scene.editor, *scene.item, CMPoint(900, 700), CMPoint(800, 800));
    EXPECT_EQ(scene.item->m_absAnchor, CMPoint(900, 700));
    // Its drag: the anchor moves as far as the pointer did since the press.
    scene.item->m_absAnchor = CMPoint(500, 500);
    scene.typeEditor->m_StartDrag(scene.editor, scene.item, CMPoint(800, 800));
    ASSERT_TRUE(scene.editor.m_state->m_tracker);
    scene.typeEditor->m_SnapPosition(scene.editor, *scene.item, CMPoint(900, 700), CMPoint(800, 800));
    EXPECT_EQ(scene.item->m_absAnchor, CMPoint(600, 400));
}

TEST(ItemMoves, AfterAMoveTheMenuOpensAndThePlanIsChanged)
{
    for (const bool openMenu : {true, false}) {
        PlacementScene scene;
        scene.editor.m_RunEvent([&](CurrentCycle& cycle) {
            scene.typeEditor->m_OnMoved(cycle, scene.item, openMenu, CMPoint(), CMPoint());
        });
        scene.editor.m_RunScheduledPasses();
        EXPECT_EQ(scene.editor.m_state->m_menuItem.lock() == scene.item, openMenu);
        ASSERT_FALSE(scene.undoLabels().empty());
        EXPECT_EQ(scene.undoLabels().back(), "Move item");
    }
}

TEST(ItemHandlesRules, TheRotationSnapsWithinFiveDegreesOfARightAngle)
{
    const double degree = std::numbers::pi / 180.0;
    const struct {
        double degrees; // away from a quarter turn
        bool snapped;
    } cases[] = {{4.9, true}, {-4.9, true}, {5.1, false}, {-5.1, false}, {0.0, true}};
    for (const auto& c : cases) {
        PlacementScene scene;
        ItemHandle handle(scene.item, CMPoint(), 6);
        const double angle = c.degrees * degree;
        const CMPoint point = scene.item->m_position
            + CMPoint(int32_t(std::lround(10000 * std::cos(angle))), int32_t(std::lround(10000 * std::sin(angle))));
        scene.typeEditor->m_OnHandleDrag(scene.editor, handle, point);
        if (c.snapped)
            EXPECT_EQ(scene.item->m_rotate, std::numbers::pi / 2.0) << c.degrees;
        else
            EXPECT_NEAR(scene.item->m_rotate, std::numbers::pi / 2.0 + angle, 1e-4) << c.degrees;
    }
}

TEST(ItemHandlesRules, AWidthHandleDraggedPastTheWallsEndIsHeldAtIt)
{
    PlacementScene scene;
    scene.item->m_onSide = 3800;
    scene.item->m_size = 400;
    scene.item->m_RecalculatePosition();
    GetItemHandles(scene.editor).m_UpdateHandles(scene.editor, scene.item, {{CMPoint(200, 0), 1}});
    auto handle = GetItemHandles(scene.editor).m_FindHandle(*scene.item, 1);
    ASSERT_TRUE(handle);
    scene.typeEditor->m_OnHandleDrag(scene.editor, *handle, CMPoint(4300, 0));
    // The far end stops at the wall's end; the near end stays where it was.
    EXPECT_EQ(scene.item->m_size, 400);
    EXPECT_EQ(scene.item->m_onSide, 3800);
}

// ---- doors dragged with the pointer ----------------------------------------------------------

namespace {

struct DoorScene : ItemsScene {
    std::shared_ptr<CRoomItem> door;

    DoorScene()
    {
        ItemFactoryForTarvex factory(editor);
        door = factory.m_CreateItemOnWall(editor.m_GetItemContext(), 6, 0, "", room->m_walls.front(),
                                          CMPoint(2000, 0));
        room->m_items.push_back(door);
        door->m_RecalculatePosition();
        editors->m_PrepareItem(editor, nullptr, door, false, 0);
        fixture.floor->m_drawExtent = CMRect(0, 0, 4000, 3000);
        repaint();
    }
    void repaint()
    {
        editor.m_layers->m_main.m_SetChanged(0);
        editor.m_Paint();
    }
    CMPoint pixel(const CMPoint& point) const { return plan.m_mapping.m_PlanToScreen(point); }
    void drag(const CMPoint& from, const CMPoint& to)
    {
        editors->m_PrepareItem(editor, nullptr, door, false, 0);
        repaint();
        editor.m_PointerPress(pixel(from));
        const CMPoint step((to.m_x - from.m_x) / 4, (to.m_y - from.m_y) / 4);
        CMPoint at = from;
        for (int i = 0; i < 3; ++i) {
            at = at + step;
            editor.m_PointerMove(pixel(at), true);
        }
        editor.m_PointerMove(pixel(to), true);
        editor.m_PointerRelease(pixel(to));
        editor.m_RunScheduledPasses();
    }
};

} // namespace

TEST(ItemDrags, ADoorMovesAlongItsWall)
{
    DoorScene scene;
    ASSERT_TRUE(scene.door);
    const int32_t width = scene.door->m_size;
    scene.drag(CMPoint(2000, 100), CMPoint(3000, 100));
    EXPECT_EQ(scene.door->m_GetWall(), scene.room->m_walls.front());
    EXPECT_EQ(scene.door->m_onSide, 3000);
    EXPECT_EQ(scene.door->m_size, width);
    ASSERT_FALSE(scene.undoLabels().empty());
    EXPECT_EQ(scene.undoLabels().back(), "Move item");
}

TEST(ItemDrags, ADoorGoesOverToTheOppositeWall)
{
    DoorScene scene;
    ASSERT_TRUE(scene.door);
    const int32_t width = scene.door->m_size;
    // Dropped on the far wall's thickness; the wall runs from (4000, 3000)
    // to (0, 3000).
    scene.drag(CMPoint(2000, 100), CMPoint(1500, 3050));
    EXPECT_EQ(scene.door->m_GetWall(), scene.room->m_walls[2]);
    EXPECT_EQ(scene.door->m_onSide, 2500);
    EXPECT_EQ(scene.door->m_size, width);
    EXPECT_EQ(scene.door->m_isOuter, 0);
}

TEST(ItemDrags, APressWithoutAMoveOpensTheMenuOrClosesIt)
{
    DoorScene scene;
    scene.drag(CMPoint(2000, 100), CMPoint(2000, 100));
    EXPECT_EQ(scene.editor.m_state->m_menuItem.lock(), scene.door) << "no menu open: the click opens it";
    EXPECT_EQ(scene.door->m_onSide, 2000);
    scene.drag(CMPoint(2000, 100), CMPoint(2010, 100));
    EXPECT_TRUE(scene.editor.m_state->m_menuItem.expired()) << "a menu open: the click closes it";
    EXPECT_EQ(scene.door->m_onSide, 2000);
    ASSERT_FALSE(scene.undoLabels().empty());
    EXPECT_EQ(scene.undoLabels().back(), "Move item");
}

TEST(ItemDrags, ADoorResizedAndTurnedByItsHandles)
{
    DoorScene scene;
    ASSERT_TRUE(scene.door);
    const int32_t width = scene.door->m_size; // 762, centred at 2000
    const auto handleDrag = [&](int32_t kind, const std::vector<CMPoint>& points) {
        GetItemEditor(scene.editor, *scene.door).m_RebuildDrawing(scene.editor, scene.door);
        auto handle = GetItemHandles(scene.editor).m_FindHandle(*scene.door, kind);
        ASSERT_TRUE(handle) << kind;
        auto tracker = std::make_shared<ItemHandleTracker>(handle, points.front());
        scene.editor.m_SetTracker(tracker);
        for (const CMPoint& point : points)
            scene.editor.m_RunEvent([&](CurrentCycle&) {
                tracker->m_OnTrackerMouseMove(scene.editor, scene.plan.m_mapping, point);
            });
        scene.editor.m_RunEvent([&](CurrentCycle& cycle) {
            tracker->OnTrackerMouseUp(cycle, scene.plan.m_mapping, points.back());
        });
        scene.editor.m_RunScheduledPasses();
    };
    // The far end's handle pulled 300 along the wall: the near end stays.
    const int32_t nearEnd = scene.door->m_onSide - width / 2;
    handleDrag(1, {CMPoint(2000 + width / 2 + 100, 300), CMPoint(2000 + width / 2 + 300, 300)});
    EXPECT_EQ(scene.door->m_size, width + 300);
    EXPECT_EQ(scene.door->m_onSide - scene.door->m_size / 2, nearEnd);
    ASSERT_FALSE(scene.undoLabels().empty());
    EXPECT_EQ(scene.undoLabels().back(), "Move item");
    // The rotation handle turned to 3 degrees off square snaps square.
    const double off = 3.0 * std::numbers::pi / 180.0;
    const CMPoint centre = scene.door->m_position;
    handleDrag(6, {centre + CMPoint(int32_t(std::lround(5000 * std::cos(off))), int32_t(std::lround(5000 * std::sin(off))))});
    EXPECT_EQ(scene.door->m_rotate, std::numbers::pi / 2.0);
}
