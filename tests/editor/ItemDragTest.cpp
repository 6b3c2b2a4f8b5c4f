// Dragging placed items, their handles and catalogue ghosts through the
// headless platform: a wall item on the top wall of a 4000 x 3000 room, 100
// pixels per 1000 plan units, plan (0, 0) at pixel (100, 100).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <numbers>

#include "core/Angles.h"
#include "drawing/CQVRMapping.h"
#include "drawing/MetaDrawReplay.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/GhostTracker.h"
#include "editor/HandleClickItems.h"
#include "editor/InputServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/CatalogueServices.h"
#include "editor/ToolbarServices.h"
#include "editor/UiServices.h"
#include "editor/ItemDragServices.h"
#include "editor/ItemHandles.h"
#include "editor/ItemTracker.h"
#include "editor/UndoData.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/RecordingDrawing.h"
#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "render/DrawDataInEditor.h"
#include "tests/support/PlanFixture.h"

namespace {

using namespace Tarvex::editor;

// A symbol-like type: end handles at half the width and half the depth,
// the depth handle at the depth, the rotation handle opposite it.
class SymbolEditor : public RoomItemExtenderEditor {
public:
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override
    {
        const int32_t w = item.m_size / 2;
        const int32_t d = item.m_depth;
        return {{CMPoint(-w, d / 2), 0}, {CMPoint(w, d / 2), 1}, {CMPoint(0, d), 2}, {CMPoint(0, -d), 6}};
    }
    bool m_CanChangeWall(const CRoomItem&) const override { return canChangeWall; }
    void m_FitItemToWall(CQVRBaseApp_Edit&, CRoomItem& item, const CQVRMapping&) override
    {
        if (onFit)
            onFit(item);
    }
    bool canChangeWall = true;
    std::function<void(CRoomItem&)> onFit;
};

// Adds the selected item's handle targets, as the item menu does.
class HandlePanel : public ClickTargetSource {
public:
    void m_AddClickItems(CQVRBaseApp_Edit& editor, CClickList& list) override
    {
        if (auto shown = item.lock())
            GetItemHandles(editor).m_AddHandleClickItems(*shown, list, editor.m_GetData()->m_mapping);
    }
    std::weak_ptr<CRoomItem> item;
};

// A catalogue that places its items where the test says and records the
// rest.
class TestAdder : public ItemAdder {
public:
    std::shared_ptr<NewItemSettings> m_GetSettings() override { return settings; }
    std::shared_ptr<CRoomItem> m_CreateItem(CQVRBaseApp_Edit&, const std::shared_ptr<CRoom>&, const CMPoint&,
                                            const NewItemSettings&) override
    {
        ++creations;
        return madeItem;
    }
    std::shared_ptr<CRoomItem> m_MakeItemOnWall(CQVRBaseApp_Edit&, const std::shared_ptr<CWall>&,
                                                const CMPoint&) override
    {
        return madeItem;
    }
    bool m_TryPlaceItem(CQVRBaseApp_Edit&, const CMPoint&, const CMPoint&) override { return placeable; }
    void m_DropNewItem(CurrentCycle&, const CMPoint&, const CMPoint& plan) override { drops.push_back(plan); }
    std::shared_ptr<CAction> m_MakeCancelAddingItem() override
    {
        auto cancel = std::make_shared<CAction>();
        cancels.push_back(cancel);
        return cancel;
    }
    std::shared_ptr<NewItemSettings> settings = std::make_shared<NewItemSettings>();
    std::shared_ptr<CRoomItem> madeItem;
    bool placeable = false;
    int creations = 0;
    std::vector<CMPoint> drops;
    std::vector<std::shared_ptr<CAction>> cancels;
};

// A wall finder for the ghost: the room's top wall, or none.
class GhostWallEditor : public SymbolEditor {
public:
    std::shared_ptr<CWall> m_FindWallAt(CQVRBaseApp_Edit&, CRoomItem&, const std::shared_ptr<CRoom>&,
                                        const CQVRMapping&, const CMPoint& plan, const CMPoint&) override
    {
        return plan.m_y < 500 ? wall.lock() : nullptr;
    }
    // Which of the two drawings the ghost asks for, in order.
    bool m_DrawsGhostAsHighlight() const override { return ghostAsHighlight; }
    void m_DrawHighlight(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const std::shared_ptr<CRoomItem>& item,
                         bool energyView) override
    {
        draws.push_back("highlight");
        SymbolEditor::m_DrawHighlight(editor, surface, item, energyView);
    }
    bool m_DrawItem(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const std::shared_ptr<CRoomItem>& item,
                    bool alternative, bool allRecords) override
    {
        draws.push_back("item");
        return SymbolEditor::m_DrawItem(editor, surface, item, alternative, allRecords);
    }
    std::weak_ptr<CWall> wall;
    bool ghostAsHighlight = false;
    std::vector<std::string> draws;
};

class DragTestServices : public Tarvex::editor::UiServices,
                         public Tarvex::editor::ToolbarServices,
                         public Tarvex::editor::CatalogueServices,
                         public Tarvex::editor::ItemEditorServices {
public:
    RoomItemExtenderEditor& m_GetItemEditor(CQVRBaseApp_Edit&, const CRoomItem&) override { return typeEditor; }
    ItemAdder* m_GetItemAdder(CQVRBaseApp_Edit&) override { return &adder; }
    std::vector<ClickTargetSource*> m_GetPanels(CQVRBaseApp_Edit&) override { return panels; }
    std::shared_ptr<CQVRObject> m_TakeBottomToolbar(CQVRBaseApp_Edit&) override
    {
        return std::exchange(bottomToolbar, nullptr);
    }
    void m_GiveBackBottomToolbar(CQVRBaseApp_Edit&, std::shared_ptr<CQVRObject> toolbar) override
    {
        bottomToolbar = std::move(toolbar);
    }
    CMPoint m_GetImageSize(CQVRBaseApp_Edit&, int32_t index) override
    {
        return index == 3 ? CMPoint(20, 10) : CMPoint();
    }

    GhostWallEditor typeEditor;
    TestAdder adder;
    HandlePanel handles;
    std::vector<ClickTargetSource*> panels{&handles};
    std::shared_ptr<CQVRObject> bottomToolbar = std::make_shared<CQVRObject>();
};

struct DragScene {
    tarvex_test::PlanFixture fixture;
    tarvex_test::HeadlessEditor editor;
    CQVRData& plan;
    std::shared_ptr<DragTestServices> services = std::make_shared<DragTestServices>();
    std::shared_ptr<CRoom> room;
    std::shared_ptr<tarvex_test::FakeRoomItem> item;

    DragScene() : plan(*fixture.plan)
    {
        plan.m_services.host = editor.m_GetData()->m_services.host;
        editor.m_data = fixture.plan;
        plan.m_documentOpen = 1;
        plan.m_currentFloor = fixture.floor;
        editor.m_RunEvent();
        setMapping();
        editor.m_SetUiServices(services);
        editor.m_SetToolbarServices(services);
        editor.m_SetCatalogueServices(services);
        editor.m_SetItemEditorServices(services);
        room = fixture.addRectangle(0, 0, 4000, 3000);
        item = fixture.addItem(room, room->m_walls.front(), 2000);
        item->m_id = 7;
        item->m_size = 900;
        item->m_depth = 800;
        item->m_RecalculatePosition();
        item->m_bounds = CMRect(1550, -100, 2450, 100);
        fixture.floor->m_drawExtent = CMRect(0, 0, 4000, 3000);
        services->typeEditor.wall = room->m_walls.front();
        services->handles.item = item;
        repaint();
    }
    ~DragScene()
    {
        editor.m_data.reset();
        plan.m_services.host = nullptr;
    }
    DragScene(const DragScene&) = delete;
    DragScene& operator=(const DragScene&) = delete;

    void setMapping()
    {
        plan.m_mapping.m_SetScales(0.1, 1.0);
        plan.m_mapping.m_deviceOrigin = CMPoint(100, 100);
        plan.m_mapping.m_planCentre = CMPoint();
    }
    void repaint()
    {
        editor.m_layers->m_main.m_SetChanged(0);
        editor.m_Paint();
    }
    // Shows the item's handles as its rebuilt drawing would.
    void showHandles()
    {
        GetItemHandles(editor).m_UpdateHandles(editor, item, services->typeEditor.m_GetHandles(*item));
        repaint();
    }
    void drag(const CMPoint& from, const std::vector<CMPoint>& moves)
    {
        editor.m_PointerPress(from);
        for (const CMPoint& to : moves)
            editor.m_PointerMove(to, true);
        editor.m_PointerRelease(moves.empty() ? from : moves.back());
    }
    CMPoint pixelOf(const CMPoint& planPoint) const { return plan.m_mapping.m_PlanToScreen(planPoint); }
    // The label of the newest undo step; empty without one.
    std::string lastUndoLabel() const
    {
        return editor.m_undo && editor.m_undo->m_Count() > 0 ? editor.m_undo->m_GetEntries().back().m_label
                                                             : std::string();
    }
};

// ---- the item tracker -------------------------------------------------------------------

TEST(ItemTracker, DraggedAlongItsWallIsOneMoveStep)
{
    DragScene s;
    s.drag(CMPoint(300, 100), {CMPoint(350, 100), CMPoint(400, 100)});
    EXPECT_EQ(s.item->m_onSide, 3000);
    EXPECT_EQ(s.item->m_position, CMPoint(3000, 0));
    EXPECT_EQ(s.item->m_GetWall(), s.room->m_walls.front());
    EXPECT_EQ(s.lastUndoLabel(), "Move item");
    EXPECT_FALSE(s.editor.m_state->m_tracker);
    // A drag past the wall's end stops the item's centre half its width
    // beyond the wall's end.
    s.item->m_bounds = CMRect(2550, -100, 3450, 100);
    s.repaint();
    s.drag(CMPoint(400, 100), {CMPoint(700, 100)});
    EXPECT_EQ(s.item->m_onSide, 4450);
}

TEST(ItemTracker, SixPixelLatch)
{
    DragScene s;
    s.editor.m_PointerPress(CMPoint(300, 100));
    s.editor.m_PointerMove(CMPoint(305, 100), true);
    EXPECT_EQ(s.item->m_onSide, 2000) << "5 pixels move nothing";
    s.editor.m_PointerMove(CMPoint(306, 100), true);
    EXPECT_EQ(s.item->m_onSide, 2000) << "6 pixels are not beyond the threshold";
    s.editor.m_PointerMove(CMPoint(307, 100), true);
    EXPECT_EQ(s.item->m_onSide, 2070);
    // Once latched, small movements move the item.
    s.editor.m_PointerMove(CMPoint(302, 100), true);
    EXPECT_EQ(s.item->m_onSide, 2020);
    s.editor.m_PointerRelease(CMPoint(302, 100));
    EXPECT_EQ(s.item->m_onSide, 2020);
}

TEST(ItemTracker, ToAnotherWallOnlyWhenStrictlyNearerItsLine)
{
    struct Case {
        CMPoint pointer;
        bool canChangeWall;
        int expectedWall;
    };
    // The room's walls run clockwise from the top one; each wall's band lies
    // outside the room.
    const Case cases[] = {
        {CMPoint(2000, 3100), true, 2},  // across the room to the opposite wall
        {CMPoint(4100, 300), true, 1},   // into the right wall's band, nearer its line
        {CMPoint(4100, 50), true, 0},    // in its band but nearer the top wall's line
        {CMPoint(2000, 1600), true, 0},  // no wall under the pointer
        {CMPoint(2000, 3100), false, 0}, // a type that keeps its wall
    };
    for (const Case& c : cases) {
        DragScene s;
        s.services->typeEditor.canChangeWall = c.canChangeWall;
        // Beyond the latch along the wall first, then to the pointer.
        s.drag(CMPoint(300, 100), {CMPoint(320, 100), s.pixelOf(c.pointer)});
        EXPECT_EQ(s.item->m_GetWall(), s.room->m_walls[c.expectedWall]) << c.pointer.m_x << "," << c.pointer.m_y;
        if (c.expectedWall == 2) {
            EXPECT_EQ(s.item->m_position, CMPoint(2000, 3000));
        }
    }
}

TEST(ItemTracker, AnItemOffItsWallFollowsThePointersDistance)
{
    struct Case {
        int32_t pointerY;
        int32_t fromWall;
    };
    // Inside the room (a quarter turn from the wall's direction) the
    // distance is negative.
    const Case cases[] = {{500, -500}, {-400, 400}, {2900, -2900}, {0, 0}};
    for (const Case& c : cases) {
        DragScene s;
        s.item->m_fromWall = 300;
        s.drag(CMPoint(300, 100), {s.pixelOf(CMPoint(2500, c.pointerY))});
        EXPECT_EQ(s.item->m_GetWall(), s.room->m_walls.front()) << c.pointerY;
        EXPECT_EQ(s.item->m_fromWall, c.fromWall) << c.pointerY;
        EXPECT_EQ(s.item->m_onSide, 2500) << c.pointerY;
    }
}

TEST(ItemTracker, PressWithoutMoveTogglesTheMenu)
{
    DragScene s;
    s.drag(CMPoint(300, 100), {});
    EXPECT_EQ(s.editor.m_state->m_menuItem.lock(), s.item) << "first press opens the menu";
    EXPECT_EQ(s.lastUndoLabel(), "Move item");
    EXPECT_EQ(s.item->m_onSide, 2000);
    s.repaint();
    s.drag(CMPoint(300, 100), {});
    EXPECT_TRUE(s.editor.m_state->m_menuItem.expired()) << "second press closes it";
    // A real move reopens it.
    s.repaint();
    s.drag(CMPoint(300, 100), {CMPoint(320, 100)});
    EXPECT_EQ(s.editor.m_state->m_menuItem.lock(), s.item);
}

TEST(ItemTracker, ADeletedItemIsNotMoved)
{
    DragScene s;
    s.editor.m_PointerPress(CMPoint(300, 100));
    ASSERT_TRUE(s.editor.m_state->m_tracker);
    s.room->m_items.clear();
    std::weak_ptr<tarvex_test::FakeRoomItem> gone = s.item;
    s.item.reset();
    s.services->handles.item.reset();
    s.editor.m_PointerMove(CMPoint(400, 100), true);
    s.editor.m_PointerRelease(CMPoint(400, 100));
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(s.editor.m_state->m_tracker);
    EXPECT_TRUE(s.lastUndoLabel().empty());
}

// ---- handles ---------------------------------------------------------------------------------

TEST(ItemHandles, EndHandlesMoveOneEnd)
{
    struct Case {
        int32_t kind;
        bool mirrored;
        int32_t pixelsAlong;
        int32_t size;
        int32_t onSide;
    };
    // The item spans 1550 to 2450 along the wall.
    const Case cases[] = {
        {0, false, 20, 700, 2100},  // low end in: the high end stays
        {0, false, 85, 100, 2400},  // never narrower than the minimum
        {1, false, -20, 700, 1900}, // high end in: the low end stays
        {1, false, 30, 1200, 2150}, // high end out
        {0, true, 20, 1100, 2100},  // mirrored: the rules swap
    };
    for (const Case& c : cases) {
        DragScene s;
        s.item->m_isMirrorImage = c.mirrored ? 1 : 0;
        s.showHandles();
        const CMPoint handle = s.pixelOf(CMPoint(c.kind == 0 ? 1550 : 2450, 400));
        s.drag(handle, {handle + CMPoint(c.pixelsAlong, 0)});
        EXPECT_EQ(s.item->m_size, c.size) << c.kind << " " << c.pixelsAlong;
        EXPECT_EQ(s.item->m_onSide, c.onSide) << c.kind << " " << c.pixelsAlong;
        EXPECT_EQ(s.lastUndoLabel(), "Move item");
        EXPECT_EQ(s.editor.m_state->m_menuItem.lock(), s.item) << "a handle drag always opens the menu";
    }
}

TEST(ItemHandles, DepthIsThePointersDistanceFromTheWall)
{
    struct Case {
        int32_t fromWall;
        int32_t pointerY;
        int32_t depth;
    };
    const Case cases[] = {{0, 600, 600}, {0, 0, 0}, {-200, 600, 400}, {-200, 0, -200}};
    for (const Case& c : cases) {
        DragScene s;
        s.item->m_fromWall = c.fromWall;
        s.item->m_RecalculatePosition();
        s.showHandles();
        const CMPoint handle = s.pixelOf(s.item->m_position + CMPoint(0, 800));
        s.drag(handle, {s.pixelOf(CMPoint(2300, c.pointerY))});
        EXPECT_EQ(s.item->m_depth, c.depth) << c.fromWall << " " << c.pointerY;
    }
}

TEST(ItemHandles, RotationSnapsToQuarterTurnsWithinFiveDegrees)
{
    struct Case {
        CMPoint pointerFromItem;
        double rotate;
    };
    const double degree = std::numbers::pi / 180.0;
    const Case cases[] = {
        {CMPoint(0, -2000), 0.0},
        {CMPoint(140, -2000), 0.0},                        // 4 degrees
        {CMPoint(210, -2000), std::atan2(210.0, 2000.0)},  // 6 degrees stays
        {CMPoint(2000, -140), std::numbers::pi / 2.0},     // a quarter turn
        {CMPoint(-2000, 0), 3.0 * std::numbers::pi / 2.0}, // three quarters
    };
    for (const Case& c : cases) {
        DragScene s;
        s.item->m_position = CMPoint(2000, 2000);
        s.showHandles();
        const CMPoint handle = s.pixelOf(s.item->m_position + CMPoint(0, -800));
        s.drag(handle, {s.pixelOf(s.item->m_position + c.pointerFromItem)});
        EXPECT_NEAR(NormaliseAngle(s.item->m_rotate - c.rotate), 0.0, 0.1 * degree)
            << c.pointerFromItem.m_x << " " << c.pointerFromItem.m_y;
    }
}

TEST(ItemHandles, TargetsAreThirtyTwoPixelSquares)
{
    DragScene s;
    s.showHandles();
    const CMPoint centre = s.pixelOf(CMPoint(1550, 400));
    const auto kindAt = [&](const CMPoint& pixel) {
        auto hit = s.editor.m_GetClickList().m_FindItemAt(s.editor, nullptr, s.plan.m_mapping, pixel);
        auto* target = dynamic_cast<ItemHandleClickItem*>(hit.get());
        return target && target->m_handle.lock() ? target->m_handle.lock()->m_kind : -1;
    };
    EXPECT_EQ(kindAt(centre - CMPoint(16, 16)), 0);
    EXPECT_EQ(kindAt(centre + CMPoint(15, 15)), 0);
    EXPECT_NE(kindAt(centre + CMPoint(16, 0)), 0);
}

TEST(ItemHandles, KeptWhileDraggedAndReboundToAnItemReadAgain)
{
    DragScene s;
    s.showHandles();
    ItemHandleMap& map = GetItemHandles(s.editor);
    // A rebuild that lists fewer handles during a drag keeps the dragged one.
    s.editor.m_PointerPress(s.pixelOf(CMPoint(1550, 400)));
    map.m_UpdateHandles(s.editor, s.item, {});
    EXPECT_TRUE(map.m_FindHandle(*s.item, 0));
    s.editor.m_PointerRelease(s.pixelOf(CMPoint(1550, 400)));

    // The same item read again (as undo does) is a new object with its id:
    // the handle map follows it once its drawing lists the handles.
    auto again = s.fixture.addItem(s.room, s.room->m_walls.front(), 2000);
    again->m_id = s.item->m_id;
    again->m_size = 900;
    again->m_depth = 800;
    again->m_RecalculatePosition();
    s.room->m_items.erase(s.room->m_items.begin());
    s.item = again;
    s.services->handles.item = again;
    s.showHandles();
    s.drag(s.pixelOf(CMPoint(1550, 400)), {s.pixelOf(CMPoint(1750, 400))});
    EXPECT_EQ(again->m_size, 700);

    // Closing the plan empties the map.
    ASSERT_GT(map.m_GetItemCount(), 0u);
    s.editor.m_CloseDocument();
    EXPECT_EQ(map.m_GetItemCount(), 0u);
}

// ---- the ghost -----------------------------------------------------------------------------------

struct GhostScene : DragScene {
    std::shared_ptr<GhostTracker> start(int32_t entry)
    {
        services->adder.settings->m_entryNumber = entry;
        services->adder.madeItem = std::make_shared<tarvex_test::FakeRoomItem>(room, &plan);
        editor.m_state->m_addingItem = true;
        auto ghost = std::make_shared<GhostTracker>(editor, services->adder.settings, 3);
        editor.m_SetTracker(ghost);
        // Adding an item empties the targets of the plan; the panels come
        // back with the next paint.
        editor.m_ClearClickList();
        repaint();
        return ghost;
    }
};

TEST(GhostTracker, PlacedOverAWallAndDropped)
{
    GhostScene s;
    auto ghost = s.start(5);
    EXPECT_FALSE(s.services->bottomToolbar) << "taken while the ghost exists";
    s.editor.m_PointerMove(s.pixelOf(CMPoint(2000, 2500)), false);
    EXPECT_FALSE(ghost->m_ghostItem) << "no wall there: the icon follows";
    EXPECT_EQ(ghost->m_iconPoint, s.pixelOf(CMPoint(2000, 2500)));
    s.editor.m_PointerMove(s.pixelOf(CMPoint(2000, 200)), false);
    EXPECT_EQ(ghost->m_ghostItem, s.services->adder.madeItem);
    s.services->adder.placeable = true;
    s.editor.m_PointerPress(s.pixelOf(CMPoint(2000, 200)));
    s.editor.m_PointerRelease(s.pixelOf(CMPoint(2000, 200)));
    ASSERT_EQ(s.services->adder.drops.size(), 1u);
    EXPECT_TRUE(s.services->adder.cancels.empty());
    ghost.reset();
    EXPECT_FALSE(s.editor.m_state->m_tracker);
    EXPECT_TRUE(s.services->bottomToolbar) << "given back";
}

TEST(GhostTracker, EntryTwentyFourAlwaysShowsItsIcon)
{
    GhostScene s;
    auto ghost = s.start(GhostTracker::s_iconOnlyEntry);
    s.editor.m_PointerMove(s.pixelOf(CMPoint(2000, 200)), false);
    EXPECT_FALSE(ghost->m_ghostItem);
    EXPECT_EQ(s.services->adder.creations, 0);
}

// A new item over a wall is drawn as the item, unless its type draws its
// ghost as its highlight (as lines and stairs do).
TEST(GhostTracker, TheGhostIsTheItemUnlessItsTypeDrawsItAsItsHighlight)
{
    for (const bool asHighlight : {false, true}) {
        GhostScene s;
        s.services->typeEditor.ghostAsHighlight = asHighlight;
        auto ghost = s.start(5);
        s.editor.m_PointerMove(s.pixelOf(CMPoint(2000, 200)), false);
        ASSERT_TRUE(ghost->m_ghostItem);
        s.services->typeEditor.draws.clear();
        tarvex_test::RecordingDrawing surface;
        surface.m_mapping = s.plan.m_mapping;
        CClickList list;
        ghost->m_DrawOverlay(s.editor, surface, nullptr, false, list);
        EXPECT_EQ(s.services->typeEditor.draws, std::vector<std::string>{asHighlight ? "highlight" : "item"})
            << asHighlight;
    }
}

TEST(GhostTracker, ReleasedOnAButtonClicksIt)
{
    GhostScene s;
    struct Button : ClickTargetSource {
        void m_AddClickItems(CQVRBaseApp_Edit&, CClickList& list) override
        {
            struct Target : ClickItemPixels {
                Target(int* counter) : ClickItemPixels(nullptr, -1, CMRect(0, 700, 100, 760)), clicks(counter) { }
                bool m_HitTestExact(CQVRBaseApp_Edit&, CQVRDrawTextMeasurer*, const CQVRMapping& mapping,
                                    const CMPoint& pixel) const override
                {
                    return m_HitTest(mapping, pixel, pixel);
                }
                void m_OnClick(CurrentCycle&, const CQVRMapping&, const CMPoint&) override { ++*clicks; }
                int* clicks;
            };
            list.m_AddItem(std::make_unique<Target>(&clicks));
        }
        int clicks = 0;
    } button;
    s.services->panels.push_back(&button);
    s.start(5);
    s.services->adder.placeable = true;
    s.editor.m_PointerPress(CMPoint(50, 730));
    s.editor.m_PointerRelease(CMPoint(50, 730));
    EXPECT_EQ(button.clicks, 1);
    EXPECT_TRUE(s.services->adder.drops.empty());
    EXPECT_TRUE(s.services->adder.cancels.empty());
}

TEST(GhostTracker, ReleasedOverNothingCancelsOnce)
{
    GhostScene s;
    s.start(5);
    s.editor.m_PointerPress(CMPoint(900, 700));
    s.editor.m_PointerRelease(CMPoint(900, 700));
    EXPECT_EQ(s.services->adder.cancels.size(), 1u);
    EXPECT_TRUE(s.services->adder.drops.empty());
    EXPECT_TRUE(s.services->bottomToolbar);
}

} // namespace

namespace {

TEST(ItemHandles, HandleDragAfterAnUndo)
{
    DragScene s;
    ASSERT_TRUE(Undo::m_SaveUndo(s.editor.m_undo, s.editor, "start"));
    s.showHandles();
    s.drag(s.pixelOf(CMPoint(1550, 400)), {s.pixelOf(CMPoint(1750, 400))});
    ASSERT_EQ(s.item->m_size, 700);
    ASSERT_EQ(s.lastUndoLabel(), "Move item");

    Undo::m_Undo(s.editor.m_undo, s.editor);
    // The restored plan is fitted into the view at the next pass; the test's
    // mapping is set again after it.
    s.editor.m_RunEvent();
    s.setMapping();
    EXPECT_EQ(GetItemHandles(s.editor).m_GetItemCount(), 0u) << "the undone plan's items are new objects";
    const std::shared_ptr<CFloor> floor
        = s.plan.m_GetCurrentFloor() ? s.plan.m_GetCurrentFloor() : s.plan.m_GetMainFloor();
    ASSERT_TRUE(floor);
    ASSERT_EQ(floor->m_rooms.size(), 1u);
    ASSERT_EQ(floor->m_rooms.front()->m_items.size(), 1u);
    const std::shared_ptr<CRoomItem> restored = floor->m_rooms.front()->m_items.front();
    ASSERT_NE(restored.get(), s.item.get());
    EXPECT_EQ(restored->m_GetWall(), floor->m_rooms.front()->m_walls.front());
    EXPECT_EQ(restored->m_size, 900);

    // Its drawing lists the handles again; a drag then works on it.
    s.services->handles.item = restored;
    restored->m_bounds = CMRect(1550, -100, 2450, 100);
    restored->m_RecalculatePosition();
    ASSERT_EQ(restored->m_position, CMPoint(2000, 0));
    GetItemHandles(s.editor).m_UpdateHandles(s.editor, restored, s.services->typeEditor.m_GetHandles(*restored));
    s.repaint();
    s.editor.m_PointerPress(s.pixelOf(CMPoint(1550, 400)));
    s.editor.m_PointerMove(s.pixelOf(CMPoint(1650, 400)), true);
    s.editor.m_PointerRelease(s.pixelOf(CMPoint(1650, 400)));
    EXPECT_EQ(restored->m_size, 800);
}

} // namespace

// ---- what the drags draw ------------------------------------------------------------------------

namespace {

const std::string s_greenFill = "fillRect colour " + std::to_string(0x008000);
const std::string s_redFill = "fillRect colour " + std::to_string(0x0000FF);

TEST(DragOverlays, HandlesRedWithFramesTheRotationHandleUnframed)
{
    DragScene s;
    s.showHandles();
    tarvex_test::RecordingDrawing surface;
    const auto grabbed = GetItemHandles(s.editor).m_FindHandle(*s.item, 1);
    GetItemHandles(s.editor).m_DrawHandles(s.editor, *s.item, surface, grabbed.get());
    const std::vector<std::string> expected = {
        s_redFill,   "drawRect colour " + std::to_string(0x000080), // kind 0
        s_greenFill, "drawRect colour " + std::to_string(0x004000), // kind 1, highlighted
        s_redFill,   "drawRect colour " + std::to_string(0x000080), // kind 2
        s_redFill,                                                  // kind 6: no frame
    };
    EXPECT_EQ(surface.calls, expected);
}

TEST(DragOverlays, GrabbedHandleHighlightGoesForGoodOnceItMoves)
{
    DragScene s;
    s.showHandles();
    CClickList list;
    const CMPoint handle = s.pixelOf(CMPoint(2450, 400));
    s.editor.m_PointerPress(handle);
    auto tracker = std::dynamic_pointer_cast<ItemHandleTracker>(s.editor.m_state->m_tracker);
    ASSERT_TRUE(tracker);
    const auto count = [](const tarvex_test::RecordingDrawing& surface, const std::string& call) {
        return std::count(surface.calls.begin(), surface.calls.end(), call);
    };
    tarvex_test::RecordingDrawing before;
    tracker->m_DrawOverlay(s.editor, before, nullptr, false, list);
    EXPECT_EQ(count(before, s_greenFill), 1);
    s.editor.m_PointerMove(handle + CMPoint(20, 0), true);
    tarvex_test::RecordingDrawing moved;
    tracker->m_DrawOverlay(s.editor, moved, nullptr, false, list);
    EXPECT_EQ(count(moved, s_greenFill), 0);
    // Back where it started, the highlight stays off.
    s.editor.m_PointerMove(handle, true);
    tarvex_test::RecordingDrawing back;
    tracker->m_DrawOverlay(s.editor, back, nullptr, false, list);
    EXPECT_EQ(count(back, s_greenFill), 0);
    s.editor.m_PointerRelease(handle);
}

TEST(DragOverlays, GhostIconOnlyForAnImageOfTheStore)
{
    struct Case {
        int32_t index;
        bool drawn;
    };
    // The test store has an image at index 3 only.
    const Case cases[] = {{3, true}, {-1, false}, {4, false}};
    for (const Case& c : cases) {
        DragScene s;
        GhostTracker ghost(s.editor, std::make_shared<NewItemSettings>(), c.index);
        tarvex_test::RecordingDrawing surface;
        CClickList list;
        ghost.m_DrawOverlay(s.editor, surface, nullptr, false, list);
        EXPECT_EQ(surface.calls == std::vector<std::string>{"image"}, c.drawn) << c.index;
    }
}

} // namespace

namespace {

// The compass being edited belongs to no room: it follows the pointer once
// it is 6 pixels from the press, tested afresh at every movement.
TEST(ItemTracker, AnItemWithoutARoomHasNoLatch)
{
    DragScene s;
    auto compass = std::make_shared<tarvex_test::FakeRoomItem>(nullptr, &s.plan);
    compass->wallItem = false;
    compass->m_absAnchor = CMPoint(6000, 1000);
    compass->m_RecalculatePosition();
    compass->m_bounds = CMRect(5800, 800, 6200, 1200);
    s.plan.m_compass = compass;
    s.repaint();
    const CMPoint press = s.pixelOf(CMPoint(6000, 1000));
    s.editor.m_PointerPress(press);
    ASSERT_TRUE(std::dynamic_pointer_cast<ItemTracker>(s.editor.m_state->m_tracker));
    s.editor.m_PointerMove(press + CMPoint(5, 0), true);
    EXPECT_EQ(compass->m_absAnchor, CMPoint(6000, 1000));
    s.editor.m_PointerMove(press + CMPoint(10, 0), true);
    EXPECT_EQ(compass->m_absAnchor, CMPoint(6100, 1000));
    s.editor.m_PointerMove(press + CMPoint(3, 0), true);
    EXPECT_EQ(compass->m_absAnchor, CMPoint(6100, 1000)) << "back within 6 pixels: not moved";
    s.editor.m_PointerRelease(press + CMPoint(3, 0));
    EXPECT_EQ(s.lastUndoLabel(), "Move item");
    s.plan.m_compass.reset();
}

// An item standing on a free wall, dragged along it while each step's fit
// refreshes the room (which drops the free walls' display lists, as a room
// refresh does): every frame of the drag gets the wall's band again from the
// wall as it stands, and a hidden free wall is left as it is.
TEST(ItemTracker, AFreeWallUnderTheDraggedItemIsDrawnAgainEachFrame)
{
    for (const int32_t hidden : {0, 1}) {
        SCOPED_TRACE(hidden);
        DragScene s;
        auto wall = std::make_shared<CExtraWall>(s.room);
        wall->m_start = CMPoint(1000, 1500);
        wall->m_farCorner = CMPoint(3000, 1500);
        wall->m_vector = wall->m_farCorner - wall->m_start;
        wall->m_hidden = hidden;
        s.room->m_extraWalls.push_back(wall);
        auto item = s.fixture.addItem(s.room, wall, 1000);
        item->m_id = 8;
        item->m_size = 600;
        item->m_RecalculatePosition();
        item->m_bounds = CMRect(1700, 1400, 2300, 1600);
        s.fixture.floor->m_currentRoom = s.room;
        s.services->typeEditor.onFit = [](CRoomItem& moved) { moved.m_GetRoom()->m_ClearMetaDraws(); };
        s.repaint();

        const CMPoint press = s.pixelOf(CMPoint(2000, 1500));
        s.editor.m_PointerPress(press);
        const auto tracker = std::dynamic_pointer_cast<ItemTracker>(s.editor.m_state->m_tracker);
        ASSERT_TRUE(tracker);
        ASSERT_EQ(tracker->m_item.lock(), item);
        Tarvex::editor::DrawDataInEditor drawData(s.plan);
        for (const int32_t step : {50, 80}) {
            s.editor.m_PointerMove(press + CMPoint(step, 0), true);
            EXPECT_EQ(item->m_GetWall(), wall);
            EXPECT_EQ(item->m_onSide, 1000 + step * 10);
            // What the frame's preparation asks of the tracker while the
            // plan beneath the drag is held as a picture.
            tracker->m_PrepareDraw(s.editor, false, drawData);
            if (hidden) {
                EXPECT_FALSE(wall->m_metaDraw);
                continue;
            }
            ASSERT_TRUE(wall->m_metaDraw) << step;
            tarvex_test::RecordingDrawing surface;
            surface.m_SetMapping(s.plan.m_mapping);
            Tarvex::MetaReplayOptions options;
            options.inPlan = false;
            Tarvex::ReplayMetaDraw(surface, *wall->m_metaDraw, options);
            std::vector<CRealPoint> band;
            for (const CRealPoint& point : wall->m_GetOutlinePoints()) {
                const CMPoint pixel = s.pixelOf(CMPoint(int32_t(point.m_x), int32_t(point.m_y)));
                band.emplace_back(pixel.m_x, pixel.m_y);
            }
            EXPECT_EQ(surface.lastPolygon, band) << step;
        }
        s.editor.m_PointerRelease(press + CMPoint(80, 0));
    }
}

} // namespace

namespace {

// A room 3 km out (plans may lie up to 100 km from the origin): the end and
// depth handles follow the pointer there as they do near the origin.
TEST(ItemHandles, EndAndDepthDragsOnAFloorThreeKilometresOut)
{
    struct Case {
        int32_t kind;
        CMPoint pointerFromItem;
        int32_t size;
        int32_t onSideMoved;
        int32_t depth;
    };
    // The item is 900 wide and 800 deep; its handles lie 400 into the room.
    const Case cases[] = {
        {0, CMPoint(-250, 400), 700, 100, 800}, // low end in by 200
        {1, CMPoint(650, 400), 1100, 100, 800}, // high end out by 200
        {2, CMPoint(300, 600), 900, 0, 600},    // depth: the pointer's distance
    };
    for (const Case& c : cases) {
        DragScene s;
        auto far = s.fixture.addRectangle(3000000, 3000000, 4000, 3000);
        auto item = s.fixture.addItem(far, far->m_walls.front(), 2000);
        item->m_size = 900;
        item->m_depth = 800;
        item->m_RecalculatePosition();
        ASSERT_EQ(item->m_position, CMPoint(3002000, 3000000));
        ItemHandleMap& map = GetItemHandles(s.editor);
        map.m_UpdateHandles(s.editor, item, s.services->typeEditor.m_GetHandles(*item));
        DragItemHandle(map, s.editor, item, s.plan.m_mapping, c.kind, item->m_position + c.pointerFromItem, 100);
        EXPECT_EQ(item->m_size, c.size) << c.kind;
        EXPECT_EQ(item->m_onSide, 2000 + c.onSideMoved) << c.kind;
        EXPECT_EQ(item->m_depth, c.depth) << c.kind;
    }
}

} // namespace
