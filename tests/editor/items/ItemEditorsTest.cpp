// The item editors on the headless editor: the table and its lookup, the
// base editor's width and wall operations, the shared routines and the menu
// actions. A 4000 x 3000 room, 100 pixels per 1000 plan units, plan (0, 0) at
// pixel (100, 100).

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "drawing/CMetaDraw.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/PlanClickItems.h"
#include "editor/ItemDragServices.h"
#include "editor/UndoData.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/ItemEditorClasses.h"
#include "editor/items/StairsEditors.h"
#include "editor/items/ItemEditors.h"
#include "model/CExtraWall.h"
#include "model/items/fittings/CRoomItemCupboard.h"
#include "model/items/fittings/CRoomItemFittings.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/headless/PlanInEditor.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/RecordingDrawing.h"

namespace {

using namespace Tarvex::editor;

// A room item that reports the type number it is given.
class TypedItem : public tarvex_test::FakeRoomItem {
public:
    TypedItem(const std::shared_ptr<CRoom>& room, CQVRData* plan, int32_t itemType)
        : FakeRoomItem(room, plan), type(itemType)
    {
    }
    // The table is keyed by type number, so a test can pass this item off as a worktop (46) or a
    // door (14) without building the real model class.
    int32_t m_GetItemType() const override { return type; }
    int32_t type;
};

// The plan lives in the fixture and is opened in the headless editor for the life of the scene. A
// test changes the item's fields directly and then either calls an editor routine or sends an
// action through run().
struct Scene {
    tarvex_test::PlanFixture fixture;
    tarvex_test::HeadlessEditor editor;
    // Bound from the fixture in the constructor, so it has to stay declared after it: members are
    // initialised in declaration order. The fixture also outlives the editor on destruction,
    // because members go in reverse order.
    CQVRData& plan;
    std::shared_ptr<ItemEditors> editors;
    std::shared_ptr<CRoom> room;
    std::shared_ptr<tarvex_test::FakeRoomItem> item;

    Scene() : plan(*fixture.plan)
    {
        tarvex_test::OpenPlanInEditor(editor, fixture);
        editors = InstallItemEditors(editor);
        room = fixture.addRectangle(0, 0, 4000, 3000);
        item = fixture.addItem(room, room->m_walls.front(), 2000);
        item->m_id = 7;
        item->m_size = 1000;
        // The width above is written straight into the field, so the position is recalculated
        // last, with the final size of 1000 around the centre at 2000.
        item->m_RecalculatePosition();
    }
    // The body runs before the members are destroyed, so the plan is closed while both the editor
    // and the fixture still exist.
    ~Scene()
    {
        tarvex_test::ClosePlanInEditor(editor, fixture);
    }
    // A copy would keep a plan reference into the first scene's fixture, and its destructor would
    // close the plan a second time.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Reaches the shared width and wall operations through the table's entry for type 45, whatever
    // type the scene's item reports. The table owns the object, so the reference must not be kept
    // across a call that builds the table again.
    RoomItemExtenderEditor& base() { return *editors->m_GetEditorForType(45); }
    // Takes the action by value and hands it on, then runs the scheduled passes at once, so a test
    // can check the action's effect on the next line.
    void run(std::shared_ptr<CAction> action)
    {
        editor.m_QueueAction(std::move(action));
        editor.m_RunScheduledPasses();
    }
    // Labels come in the order of the undo entries, oldest first, as the attach and detach test
    // relies on. Without an undo object the list is empty, which reads the same as no recorded
    // step.
    std::vector<std::string> undoLabels() const
    {
        std::vector<std::string> labels;
        if (editor.m_undo)
            for (const auto& entry : editor.m_undo->m_GetEntries())
                labels.push_back(entry.m_label);
        return labels;
    }
};

} // namespace

TEST(ItemEditorTable, EveryTypeHasItsEditorClass)
{
    ItemEditors editors;
    struct Case {
        int32_t type;
        // A reference, since type_info can't be copied; the objects that typeid returns last for
        // the whole program.
        const std::type_info& editor;
    };
    // Numbers 20, 21, 22 and 31 are left out on purpose: they have no entry, and the next test
    // covers them.
    const Case cases[] = {
        {0, typeid(ActionItemEditor)},
        {1, typeid(RoomItemAddTitleExtenderEditor)},
        {2, typeid(RoomItemASHPEditor)},
        {3, typeid(RoomItemBasinExtenderEditor)},
        {4, typeid(RoomItemBathExtenderEditor)},
        {5, typeid(RoomItemCompassEditor)},
        {6, typeid(RoomItemCupboardNormalEditor)},
        {7, typeid(RoomItemCupboardRoomEditor)},
        {8, typeid(RoomItemCustomEditor)},
        {9, typeid(RoomItemDoorBifoldEditor)},
        {10, typeid(RoomItemDoorDoubleEditor)},
        {11, typeid(RoomItemDoorFoldingEditor)},
        {12, typeid(RoomItemDoorOpeningEditor)},
        {13, typeid(RoomItemDoorPatioEditor)},
        {14, typeid(RoomItemDoorSingleEditor)},
        {15, typeid(RoomItemDoorSlidingEditor)},
        {16, typeid(RoomItemFireplaceEditor)},
        {17, typeid(RoomItemGarageDoorEditor)},
        {18, typeid(RoomItemGSHPEditor)},
        {19, typeid(RoomItemHobEditor)},
        {23, typeid(RoomItemLineExtenderEditor)},
        {24, typeid(RoomItemNoteExtenderEditor)},
        {25, typeid(RoomItemRadiatorEditor)},
        {26, typeid(RoomItemShowerEditor)},
        {27, typeid(RoomItemSinkButlerEditor)},
        {28, typeid(RoomItemSinkEditor)},
        {29, typeid(RoomItemSpaceEditor)},
        {30, typeid(RoomItemSplitterEditor)},
        {32, typeid(RoomItemStairsNormalEditor)},
        {33, typeid(RoomItemStairsSpiralEditor)},
        {34, typeid(RoomItemSvgEditor)},
        {35, typeid(RoomItemTitleRoomEditor)},
        {36, typeid(RoomItemTitleFloorEditor)},
        {37, typeid(RoomItemToiletEditor)},
        {38, typeid(RoomItemWallEditor)},
        {39, typeid(RoomItemWaterCylinderEditor)},
        {40, typeid(RoomItemWindowAngledBayEditor)},
        {41, typeid(RoomItemWindowBowEditor)},
        {42, typeid(RoomItemWindowNormalEditor)},
        {43, typeid(RoomItemWindowSkylightEditor)},
        {44, typeid(RoomItemWindowSquareBayEditor)},
        {45, typeid(RoomItemWorktopEditor)},
        {46, typeid(RoomItemWorktop2Editor)},
    };
    // Holds bare addresses just to count distinct objects; the table keeps the editors alive
    // meanwhile. If two types shared one editor, the set would be smaller than the case list.
    std::set<const RoomItemExtenderEditor*> objects;
    for (const Case& c : cases) {
        const auto entry = editors.m_GetTableEntry(c.type);
        // A missing entry has to stop the test here, because the next line dereferences it.
        ASSERT_TRUE(entry) << c.type;
        const RoomItemExtenderEditor& object = *entry;
        // On a reference to a polymorphic object typeid gives the most derived class, so an entry
        // holding a base class or a further subclass of the expected editor fails.
        EXPECT_EQ(typeid(object), c.editor) << c.type;
        objects.insert(entry.get());
    }
    EXPECT_EQ(objects.size(), std::size(cases)) << "no two entries share an editor";
    // The exact match above says nothing about inheritance. These casts check that code working
    // with the action, custom, door or window base class also reaches the editors derived from it.
    EXPECT_NE(dynamic_cast<ActionItemEditor*>(editors.m_GetTableEntry(1).get()), nullptr);
    EXPECT_NE(dynamic_cast<ActionItemEditor*>(editors.m_GetTableEntry(30).get()), nullptr);
    EXPECT_NE(dynamic_cast<RoomItemCustomEditor*>(editors.m_GetTableEntry(39).get()), nullptr);
    EXPECT_NE(dynamic_cast<RoomItemDoorEditor*>(editors.m_GetTableEntry(14).get()), nullptr);
    EXPECT_NE(dynamic_cast<RoomItemWindowEditor*>(editors.m_GetTableEntry(42).get()), nullptr);
}

TEST(ItemEditorTable, TypesWithoutAnEditorShareTheInertOne)
{
    ItemEditors editors;
    // The four gaps in the numbering, one number below the range, the first one past its end and
    // one far outside.
    for (const int32_t type : {20, 21, 22, 31, -1, 47, 1000}) {
        EXPECT_FALSE(editors.m_GetTableEntry(type)) << type;
        // The bare lookup gives null for these types, while this one falls back to the inert
        // editor, so its result can be dereferenced. Addresses are compared because it must be the
        // table's one shared object, not just an equal class.
        EXPECT_EQ(editors.m_GetEditorForType(type).get(), &editors.m_GetInertEditor()) << type;
    }
}

TEST(ItemEditorTable, TablesAreBuiltPerObjectAndReplacedWhole)
{
    ItemEditors first;
    ItemEditors second;
    // Two tables alive at once must not hand out the same editor, and the same goes for the meta
    // item editors on the next line.
    EXPECT_NE(first.m_GetTableEntry(14), second.m_GetTableEntry(14));
    EXPECT_NE(first.m_GetMetaItemEditors().m_Find(0), second.m_GetMetaItemEditors().m_Find(0));
    // A weak pointer, so that the test doesn't keep the old editor alive itself; with a shared one
    // the expiry check below could not pass.
    const std::weak_ptr<RoomItemExtenderEditor> old = first.m_GetTableEntry(14);
    first.m_CreateItemEditors();
    EXPECT_TRUE(old.expired()) << "the old entry is released";
    // After the rebuild the same number leads to a new object of the same class.
    const RoomItemExtenderEditor& replaced = *first.m_GetTableEntry(14);
    EXPECT_EQ(typeid(replaced), typeid(RoomItemDoorSingleEditor));
}

TEST(ItemEditorTable, ButlerSinksHaveTheirOwnEditor)
{
    Scene scene;
    const struct {
        const char* scriptName;
        const std::type_info& editor;
    } cases[] = {{"sink_butler", typeid(RoomItemSinkButlerEditor)},
                 {"sink_butler_double", typeid(RoomItemSinkButlerEditor)},
                 {"", typeid(RoomItemSinkEditor)},
                 {"sink_double", typeid(RoomItemSinkEditor)}};
    for (const auto& c : cases) {
        // The items are all of one model class and differ in script name alone, so the lookup must
        // read the name as well as the type number to choose between the two sink editors.
        auto sink = std::make_shared<CRoomItemSink>(scene.room->m_walls.front(), 0);
        sink->m_scriptName = c.scriptName;
        RoomItemExtenderEditor& found = GetItemEditor(scene.editor, *sink);
        EXPECT_EQ(typeid(found), c.editor) << c.scriptName;
    }
}

// Decreasing keeps the far end and returns half the new width; increasing keeps the start and
// returns half the old width. Taking 300 off 1000 leaves 700 and moves the centre from 2000 to
// 2150, so the end stays at 2150 + 350 = 2500. Adding 200 gives 1200 around 2100, so the start
// stays at 2100 - 600 = 1500.
TEST(ItemEditorBase, WidthChangesKeepTheirEndAndReturnTheirHalves)
{
    Scene scene;
    struct Case {
        bool increase;
        int32_t amount;
        int32_t width;
        int32_t position;
        int32_t result;
    };
    // The second and third cases reach the minimum of 100 passed as the last argument: 1000 - 950
    // would leave 50, so the width stops at 100 and the centre moves by half of the 900 actually
    // removed. A negative increase shrinks the item but still holds the start: 1550 - 50 = 1500.
    const Case cases[] = {{false, 300, 700, 2150, 350},
                          {false, 950, 100, 2450, 50},
                          {true, -950, 100, 1550, 500},
                          {true, 200, 1200, 2100, 500}};
    for (const Case& c : cases) {
        // Both fields are changed by the call, so each case starts again from 1000 wide at 2000.
        scene.item->m_size = 1000;
        scene.item->m_onSide = 2000;
        const int32_t result = c.increase ? scene.base().m_IncreaseWidth(*scene.item, c.amount, 100)
                                          : scene.base().m_DecreaseWidth(*scene.item, c.amount, 100);
        EXPECT_EQ(scene.item->m_size, c.width) << c.amount;
        EXPECT_EQ(scene.item->m_onSide, c.position) << c.amount;
        EXPECT_EQ(result, c.result) << c.amount;
    }
}

TEST(ItemEditorBase, MoveToPointKeepsTheCentreWithinHalfAWidthOfTheWall)
{
    Scene scene;
    // With a width of 900 on the 4000 wall the centre may run from -450 to 4450. So 4300 is kept
    // although the item then reaches past the wall's end, while 9000 stops at 4450.
    scene.item->m_size = 900;
    const struct {
        int32_t x;
        int32_t position;
    } cases[] = {{-3000, -450}, {-300, -300}, {1200, 1200}, {4300, 4300}, {9000, 4450}};
    for (const auto& c : cases) {
        scene.base().m_MoveToPoint(*scene.item, CMPoint(c.x, 0), CMPoint(2000, 0));
        EXPECT_EQ(scene.item->m_onSide, c.position) << c.x;
    }
}

TEST(ItemEditorBase, SpanOfANewItem)
{
    Scene scene;
    // Overrides just the placement width, so the difference between the two spans below comes from
    // that one value.
    struct WidePlacement : ItemEditorBase {
        int32_t m_GetMinPlacementWidth(const CRoomItem&) const override { return 600; }
    } wide;
    // The span is the placement width laid evenly around the position: 1000 around 2000 gives 1500
    // to 2500. An editor that answers 600 gets 1700 to 2300, even though the item itself is still
    // 1000 wide.
    EXPECT_EQ(scene.base().m_GetSpanAt(scene.editor, *scene.item, scene.room, 2000), std::make_pair(1500, 2500));
    EXPECT_EQ(wide.m_GetSpanAt(scene.editor, *scene.item, scene.room, 2000), std::make_pair(1700, 2300));
}

TEST(ItemEditorBase, WidthClampedToTheWall)
{
    Scene scene;
    // The limit is the length of the wall the item is on, here 4000; a width below it, such as
    // 700, is taken as it is.
    scene.base().m_SetWidthClamped(*scene.item, 5000);
    EXPECT_EQ(scene.item->m_size, 4000);
    scene.base().m_SetWidthClamped(*scene.item, 700);
    EXPECT_EQ(scene.item->m_size, 700);
    // Without a wall there is no length to clamp to, so the same request of 5000 goes through
    // unchanged.
    scene.item->m_wall.reset();
    scene.base().m_SetWidthClamped(*scene.item, 5000);
    EXPECT_EQ(scene.item->m_size, 5000);
}

TEST(ItemEditorBase, OnlyFlushSquareItemsOnNormalWallsCanBeFitted)
{
    Scene scene;
    EXPECT_TRUE(scene.base().m_CanFitToWall(*scene.item));
    scene.item->m_fromWall = -200;
    EXPECT_FALSE(scene.base().m_CanFitToWall(*scene.item)) << "detached";
    // Each refused value is put back before the next is tried, so that one condition at a time
    // decides the answer.
    scene.item->m_fromWall = 0;
    scene.item->m_rotate = 0.01;
    EXPECT_FALSE(scene.base().m_CanFitToWall(*scene.item)) << "rotated";
    // The rotation has a tolerance: 0.01 already counts as rotated, while anything nearer to zero,
    // like this value, still counts as square.
    scene.item->m_rotate = 0.0099;
    EXPECT_TRUE(scene.base().m_CanFitToWall(*scene.item));
    scene.item->m_rotate = 0.0;
    // Offset and rotation are both back at values that pass, so the kind of wall alone makes the
    // last check fail.
    auto extra = std::make_shared<CExtraWall>(scene.room);
    scene.item->m_SetWall(extra);
    EXPECT_FALSE(scene.base().m_CanFitToWall(*scene.item)) << "not a normal wall";
}

TEST(ItemEditorBase, WallSpanSegmentsAndPlacingOnThem)
{
    Scene scene;
    scene.item->m_size = 1000;
    scene.item->m_onSide = 2000;
    EXPECT_EQ(scene.base().m_GetWallSpan(*scene.item), std::make_pair(1500, 2500));
    // The second point of a segment is its extent from the first, not its end point. This wall
    // starts at 0 and is 4000 long.
    const WallSegment line{CRealPoint(0, 0), CRealPoint(4000, 0)};
    EXPECT_TRUE(scene.base().m_IsOnWallLine(line, {CRealPoint(0, 0), CRealPoint(4000, 0)}));
    // One unit before the wall's start is already off the line.
    EXPECT_FALSE(scene.base().m_IsOnWallLine(line, {CRealPoint(-1, 0), CRealPoint(100, 0)}));
    // Starts well inside the wall, but 3000 + 1001 = 4001 ends one unit past it.
    EXPECT_FALSE(scene.base().m_IsOnWallLine(line, {CRealPoint(3000, 0), CRealPoint(1001, 0)}));
    // The item takes the segment's length as its width, 800.4 becoming 800, and its centre goes
    // half that width past the start: 1000 + 400 = 1400.
    scene.base().m_PlaceOnSegment(*scene.item, {CRealPoint(1000, 0), CRealPoint(800.4, 0)});
    EXPECT_EQ(scene.item->m_size, 800);
    EXPECT_EQ(scene.item->m_onSide, 1400);
}

// An end that sticks out of the span is cut off there while the other end stays, so both the width
// and the centre change. The result tells whether anything was changed.
TEST(ItemEditorRoutines, SetWidthOnWallResizesInsteadOfMoving)
{
    Scene scene;
    struct Case {
        int32_t position;
        int32_t width;
        int32_t requested;
        std::pair<int32_t, int32_t> span;
        int32_t newPosition;
        int32_t newWidth;
        bool changed;
    };
    // At 300 a width of 1000 covers -200 to 800; cutting it at 0 leaves 0 to 800, which is 800
    // wide around 400. At 3800 it covers 3300 to 4300 and keeps 3300 to 4000, which is 700 around
    // 3650. In the last case the request is longer than the span, so the item fills it: 600 around
    // 300.
    const Case cases[] = {
        {300, 1000, 1000, {0, 4000}, 400, 800, true},    // the start end moves to 0
        {3800, 1000, 1000, {0, 4000}, 3650, 700, true},  // the far end moves to the wall's end
        {2000, 1000, 1000, {0, 4000}, 2000, 1000, false}, // inside: nothing changes
        {2000, 1000, 1000, {0, 600}, 300, 600, true},    // longer than the span
    };
    for (const Case& c : cases) {
        scene.item->m_onSide = c.position;
        scene.item->m_size = c.width;
        EXPECT_EQ(ItemEditor::m_SetWidthOnWall(scene.editor, *scene.item, c.requested, c.span), c.changed)
            << c.position;
        EXPECT_EQ(scene.item->m_onSide, c.newPosition) << c.position;
        EXPECT_EQ(scene.item->m_size, c.newWidth) << c.position;
    }
    // The same geometry as the first case, with the sign in the stored width while the requested
    // width is positive. The trimming works on the magnitude and the sign is put back afterwards.
    scene.item->m_onSide = 300;
    scene.item->m_size = -1000;
    ItemEditor::m_SetWidthOnWall(scene.editor, *scene.item, 1000, {0, 4000});
    EXPECT_EQ(scene.item->m_size, -800) << "a negative width keeps its sign";
}

TEST(ItemEditorRoutines, FittingNeedsAFlushItem)
{
    Scene scene;
    // Longer than the 4000 wall, so a fit would show up as a changed width. The offset set next is
    // what makes the routine refuse and leave the item as it was.
    scene.item->m_size = 5000;
    scene.item->m_fromWall = -200;
    EXPECT_FALSE(ItemEditor::m_FitItemToWall(scene.editor, *scene.item));
    EXPECT_EQ(scene.item->m_size, 5000);
}

TEST(ItemEditorActions, AttachOrDetachThreeTimes)
{
    Scene scene;
    // The action toggles on the item's current offset: 0 becomes -200, and a nonzero offset goes
    // back to 0. The undo label names the direction taken, so each step expects its own.
    const struct {
        int32_t offset;
        const char* label;
    } steps[] = {{-200, "Detach item from wall"}, {0, "Attach item to wall"}, {-200, "Detach item from wall"}};
    std::vector<std::string> expected;
    for (const auto& step : steps) {
        scene.run(std::make_shared<ItemEditor::AttachOrDetach>(scene.item));
        EXPECT_EQ(scene.item->m_fromWall, step.offset);
        expected.push_back(step.label);
    }
    // Compared once after the loop, so it also shows that the three runs left exactly three
    // entries, in the order they were run.
    EXPECT_EQ(scene.undoLabels(), expected);
    // A positive offset, which detaching never sets here, shows that the action tests for nonzero
    // and not for its own -200.
    scene.item->m_fromWall = 350;
    scene.run(std::make_shared<ItemEditor::AttachOrDetach>(scene.item));
    EXPECT_EQ(scene.item->m_fromWall, 0) << "any offset is attached";
}

TEST(ItemEditorActions, SwappingTheHingeTwiceRestoresIt)
{
    Scene scene;
    scene.item->m_isMirrorImage = 0;
    scene.run(std::make_shared<ItemEditor::ToggleOpening>(scene.item));
    EXPECT_EQ(scene.item->m_isMirrorImage, 1);
    scene.run(std::make_shared<ItemEditor::ToggleOpening>(scene.item));
    EXPECT_EQ(scene.item->m_isMirrorImage, 0);
    // Undoing the effect by hand doesn't cancel the record: two swaps leave two entries, and equal
    // labels are not merged.
    EXPECT_EQ(scene.undoLabels(), (std::vector<std::string>{"Swap item hinge", "Swap item hinge"}));
    EXPECT_EQ(scene.editor.m_state->m_menuItem.lock(), scene.item) << "the menu reopens on the item";
}

TEST(ItemEditorActions, ActionsOnAGoneItemDoNothing)
{
    Scene scene;
    // Not added to the room, so this pointer is the item's one owner once the actions are made.
    auto gone = std::make_shared<TypedItem>(scene.room, &scene.plan, 14);
    // The actions are made while the item still exists and must not own it. If one held a shared
    // pointer, the item would survive the reset below and the action would still change it.
    const std::vector<std::shared_ptr<CAction>> actions = {
        std::make_shared<ItemEditor::ToggleOpening>(gone), std::make_shared<ItemEditor::AttachOrDetach>(gone),
        std::make_shared<ItemEditor::MixerType>(gone, 2), std::make_shared<ItemEditor::SelectSubType>(gone, 3),
        std::make_shared<ItemEditor::ShowItemMenu>(gone)};
    gone.reset();
    for (const auto& action : actions)
        scene.run(action);
    // A gone item must leave no trace: no undo step that would restore nothing, and no menu opened
    // on it.
    EXPECT_TRUE(scene.undoLabels().empty());
    EXPECT_TRUE(scene.editor.m_state->m_menuItem.expired());
}

TEST(ItemEditorRoutines, RoomNamesEqualToTheDefaultAreStoredEmpty)
{
    Scene scene;
    struct Case {
        std::string stored;
        std::string name;
        bool result;
        std::string after;
    };
    // The default passed below is Bedroom. Choosing it empties the stored name and still returns
    // false, so false doesn't mean that the field is unchanged. True comes back for Study, a name
    // that differs from both the default and the stored one; storing Study again gives false.
    const Case cases[] = {{"Kitchen", "Bedroom", false, ""},
                          {"", "Study", true, "Study"},
                          {"Study", "Study", false, "Study"},
                          {"", "", false, ""}};
    for (const Case& c : cases) {
        scene.item->m_description = c.stored;
        EXPECT_EQ(RoomEditor::m_SetRoomName(*scene.item, c.name, "Bedroom"), c.result) << c.name;
        EXPECT_EQ(scene.item->m_description, c.after) << c.name;
        // The template routine follows the same rules on another field, so one table serves both.
        scene.item->m_contentsMarked = c.stored;
        EXPECT_EQ(RoomEditor::m_SetRoomNameTemplate(*scene.item, c.name, "Bedroom"), c.result) << c.name;
        EXPECT_EQ(scene.item->m_contentsMarked, c.after) << c.name;
    }
}

TEST(ItemEditorRoutines, ShortMeasurementLabelsMoveAwayFromTheLine)
{
    Scene scene;
    // The item's centre decides the side: a short stretch that starts before 2000 sends its label
    // left, one that starts after it sends it right.
    scene.item->m_onSide = 2000;
    const CQVRMapping& mapping = scene.plan.m_mapping;
    // 40 pixels long, starting before the item's centre: 45 pixels left.
    CMRect box = ItemEditor::m_GetMeasureLabelRect(*scene.item, mapping, CMPoint(1000, 0), CMPoint(1400, 0),
                                                   CMPoint(200, 100), CMPoint(240, 100));
    // The label is 44 by 18 pixels around the line's middle at (220, 100), moved 45 to the left.
    // Its right edge lands on 197, three pixels clear of the line's start at 200.
    EXPECT_EQ(box, CMRect(220 - 45 - 22, 91, 220 - 45 + 22, 109));
    box = ItemEditor::m_GetMeasureLabelRect(*scene.item, mapping, CMPoint(2500, 0), CMPoint(2900, 0),
                                            CMPoint(350, 100), CMPoint(390, 100));
    // The mirror case: the middle is 370 and the label's left edge lands on 393, three pixels past
    // the line's end at 390.
    EXPECT_EQ(box, CMRect(370 + 45 - 22, 91, 370 + 45 + 22, 109));
    // This line is 100 pixels long, against 40 before, so the 44 pixel label fits on it and is not
    // moved.
    box = ItemEditor::m_GetMeasureLabelRect(*scene.item, mapping, CMPoint(0, 0), CMPoint(1000, 0), CMPoint(100, 100),
                                            CMPoint(200, 100));
    EXPECT_EQ(box, CMRect(150 - 22, 91, 150 + 22, 109)) << "a long line keeps its label in the middle";
}

TEST(ItemEditorRoutines, DrawColours)
{
    Scene scene;
    struct Case {
        int32_t code;
        bool tracked;
        bool hovered;
        int32_t colour;
    };
    // Code 0 is the one that takes the tracked or hovered colour here; white stays white even when
    // both flags are set. Code 0x010101 lets the colour passed by the caller through, which is why
    // the call uses the easily recognised 0x123456. A code without a meaning of its own, like
    // 0x050505, comes out as 0.
    const Case cases[] = {{0x010000, true, false, 0xFFFFFF}, {0xFFFFFF, true, true, 0xFFFFFF},
                          {0, true, false, 0x0000FF},        {0, false, true, 0x00C000},
                          {0x010101, false, false, 0x123456}, {0x020000, false, false, 0xC0C0C0},
                          {0x050505, false, false, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ItemEditor::m_GetDrawColour(*scene.item, c.code, c.tracked, c.hovered, 0x123456, false, 0, false),
                  c.colour)
            << c.code;
}

TEST(ItemEditorRoutines, ADraggedWallItemShowsItsThreeDimensionLines)
{
    Scene scene;
    scene.item->m_onSide = 2000;
    scene.item->m_size = 1000;
    tarvex_test::RecordingDrawing surface;
    // The surface needs the plan's mapping to turn plan units into pixels the way the editor's own
    // plan does.
    surface.m_mapping = scene.plan.m_mapping;
    scene.base().m_DrawItemMeasurements(scene.editor, *scene.item, surface, nullptr, false, false);
    // Counts just line calls in the dimension colour, 32768 being 0x008000, so labels and other
    // drawing don't disturb the number.
    int green = 0;
    for (const std::string& call : surface.calls)
        if (call.rfind("line", 0) == 0 && call.find("colour 32768") != std::string::npos)
            ++green;
    EXPECT_EQ(green, 9) << "three lines with two end marks each";
    // Items without an editor of their own show none.
    surface.calls.clear();
    scene.editors->m_GetEditorForType(22)->m_DrawItemMeasurements(scene.editor, *scene.item, surface, nullptr, false,
                                                                   false);
    EXPECT_TRUE(surface.calls.empty());
}

TEST(ItemEditorTargets, RoomItemsAreListedInTheirEditorsClickOrder)
{
    Scene scene;
    // The scene's item (order 50) is listed first in the room; a worktop
    // (order 0) and a door (order 50) follow it.
    auto worktop = std::make_shared<TypedItem>(scene.room, &scene.plan, 46);
    auto door = std::make_shared<TypedItem>(scene.room, &scene.plan, 14);
    // The room's list is now item, worktop, door. Sorting by click order has to bring the worktop
    // to the front without swapping the other two, which share order 50.
    scene.room->m_items.push_back(worktop);
    scene.room->m_items.push_back(door);
    // The expected list rests on these two orders, so the test stops here if an editor answers
    // otherwise.
    ASSERT_EQ(scene.base().m_GetClickOrder(*scene.item), 50);
    ASSERT_EQ(scene.editors->m_GetEditorForType(46)->m_GetClickOrder(*worktop), 0);
    CClickList list;
    scene.editor.m_GetItemEditorServices().m_AddRoomItemTargets(scene.editor, list, scene.room);
    // Bare pointers serve for comparing identity; the room's list owns the items throughout the
    // test. The cast below passes over targets of other kinds.
    std::vector<const CRoomItem*> listed;
    for (const auto& target : list.m_GetItems())
        if (const auto* itemTarget = dynamic_cast<const RoomItemClickItem*>(target.get()))
            listed.push_back(itemTarget->m_item.lock().get());
    const std::vector<const CRoomItem*> expected = {worktop.get(), scene.item.get(), door.get()};
    EXPECT_EQ(listed, expected) << "ascending order; equal orders keep the room's order";
}

TEST(ItemEditorRoutines, ReattachingDropsTheWallsDrawnStretch)
{
    Scene scene;
    const auto wall = scene.room->m_walls.front();
    const auto other = scene.room->m_walls.back();
    auto& spans = scene.editor.m_state->m_wallSpans;
    // The drawn stretches are kept by wall id. Both walls get an entry so that the test can tell a
    // reset of the item's own wall from a clearing of the whole map.
    spans[wall->m_GetId()] = {100, 900};
    spans[other->m_GetId()] = {200, 300};
    ItemEditor::m_ReattachItemToWall(scene.editor, *scene.item);
    EXPECT_EQ(spans[wall->m_GetId()], (std::pair<int32_t, int32_t>{0, 0}));
    EXPECT_EQ(spans[other->m_GetId()], (std::pair<int32_t, int32_t>{200, 300})) << "other walls keep theirs";
    EXPECT_TRUE(scene.room->m_extraWalls.empty()) << "an item without extra walls makes none";
    // A wall without an entry gets none.
    spans.erase(wall->m_GetId());
    ItemEditor::m_ReattachItemToWall(scene.editor, *scene.item);
    // Asked with count, because reading through the index operator would itself insert an entry.
    EXPECT_EQ(spans.count(wall->m_GetId()), 0u);
}

TEST(ItemEditorRoutines, ReattachingACupboardMakesItsWallsOnceAndThenRefitsThem)
{
    Scene scene;
    const auto wall = scene.room->m_walls.front();
    auto cupboard = std::make_shared<CRoomItemCupboardNormal>(wall, 0);
    // The cupboard is built by hand, so its room and its place in the room's item list are set
    // here before its walls are made.
    cupboard->m_room = scene.room;
    cupboard->m_onSide = 1500;
    cupboard->m_size = 1000;
    cupboard->m_depth = 600;
    scene.room->m_items.push_back(cupboard);
    ItemEditor::m_ReattachItemToWall(scene.editor, *cupboard);
    auto walls = scene.room->m_GetExtraWallsAttachedTo(cupboard.get());
    // Must hold before the first wall is used below; front() on an empty list is undefined.
    ASSERT_EQ(walls.size(), 3u);
    // A copy of the point, since refitting changes the walls and the old start would be lost.
    const CMPoint before = walls.front()->m_start;
    // Moved 1000 along the wall with no other change, so a different start point can only come
    // from the refit.
    cupboard->m_onSide = 2500;
    ItemEditor::m_ReattachItemToWall(scene.editor, *cupboard);
    walls = scene.room->m_GetExtraWallsAttachedTo(cupboard.get());
    ASSERT_EQ(walls.size(), 3u) << "refitted, not made again";
    EXPECT_NE(walls.front()->m_start, before) << "the walls follow the cupboard";
}

namespace {

// Descriptions that answer from their fields and record the dialogs asked for.
class RecordingDescriptions : public ItemEditor::ItemDescriptions {
public:
    std::string m_GetItemText(CQVRBaseApp_Edit&, const CRoomItem&) override { return itemText; }
    std::string m_GetSubTypeName(CQVRBaseApp_Edit&, const CRoomItem&) override { return subTypeName; }
    // A key has a section if the test put it in the set, which lets a case choose whether the
    // phrase dialog is available.
    bool m_HasSection(CQVRBaseApp_Edit&, const std::string& key) override { return sections.count(key) != 0; }
    void m_OpenDialog(CQVRBaseApp_Edit&, const std::shared_ptr<CRoomItem>&, const std::string& key,
                      bool typed) override
    {
        // The prefix keeps the dialog kind next to the key, so a single string comparison checks
        // both, and the list keeps the order of the calls.
        opened.push_back((typed ? "typed:" : "phrases:") + key);
    }

    std::string itemText;
    // Recognisable in the marked contents, so a test can see when the action filled them from the
    // sub type.
    std::string subTypeName = "Sub";
    std::set<std::string> sections;
    std::vector<std::string> opened;
};

} // namespace

TEST(ItemEditorActions, OpenDescription)
{
    struct Case {
        const char* name;
        std::string key;
        std::set<std::string> sections;
        int32_t typed;
        std::string itemText;
        std::string marked;
        // What follows.
        std::vector<std::string> opened;
        int32_t typedAfter;
        std::string markedAfter;
        std::string descriptionAfter;
    };
    // Empty marked contents are filled with the sub type name even if no dialog opens; contents
    // already there, like Kept, are left alone. A typed description opens its dialog without
    // needing a section, as the third case shows. In the last case the item text (No_Title) clears
    // the typed flag and both texts, so the action goes on to the phrase section, and the emptied
    // contents are not filled with Sub again.
    const Case cases[] = {
        {"no section: only the marked contents are filled", "", {}, 0, "", "", {}, 0, "Sub", "Old"},
        {"the section of the key", "Doors", {"Doors"}, 0, "", "Kept", {"phrases:Doors"}, 0, "Kept", "Old"},
        {"a typed description types again", "Doors", {}, 1, "A door", "Kept", {"typed:Doors"}, 1, "Kept", "Old"},
        {"(No_Title) drops the typed description", "Doors", {"Doors"}, 1, "(No_Title)", "Kept",
         {"phrases:Doors"}, 0, "", ""},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so a described item left by one case can't satisfy the next.
        Scene scene;
        auto descriptions = std::make_shared<RecordingDescriptions>();
        descriptions->sections = c.sections;
        descriptions->itemText = c.itemText;
        // The table shares the object with the test, which is how the recorded dialogs can be read
        // after the action has run.
        scene.editors->m_SetDescriptions(descriptions);
        scene.item->m_hasTypedDescription = c.typed;
        scene.item->m_contentsMarked = c.marked;
        scene.item->m_description = "Old";
        scene.run(std::make_shared<ItemEditor::OpenDescription>(scene.item, c.key));
        EXPECT_EQ(descriptions->opened, c.opened) << c.name;
        EXPECT_EQ(scene.item->m_hasTypedDescription, c.typedAfter) << c.name;
        EXPECT_EQ(scene.item->m_contentsMarked, c.markedAfter) << c.name;
        EXPECT_EQ(scene.item->m_description, c.descriptionAfter) << c.name;
        // The described item is remembered exactly when a dialog was opened; the first case opens
        // none and must leave it unset.
        EXPECT_EQ(scene.editor.m_state->m_describedItem.lock() == scene.item, !c.opened.empty()) << c.name;
    }
}

TEST(ItemEditorActions, OpenDescriptionUsesTheTypeNameWithoutAKey)
{
    Scene scene;
    auto descriptions = std::make_shared<RecordingDescriptions>();
    // Read through the same item context the editor uses, so the name matches the key the action
    // looks up when it is given an empty one.
    const std::string typeName = scene.item->m_GetTypeName(scene.editor.m_GetItemContext());
    descriptions->sections = {typeName};
    scene.editors->m_SetDescriptions(descriptions);
    scene.run(std::make_shared<ItemEditor::OpenDescription>(scene.item, ""));
    EXPECT_EQ(descriptions->opened, std::vector<std::string>{"phrases:" + typeName});
}

TEST(ItemEditorActions, OpenDescriptionDoesNothingWithoutDescriptionsOrItem)
{
    Scene scene;
    // A typed description would open its dialog even without a section, so what stops the action
    // here is that no descriptions are installed.
    scene.item->m_hasTypedDescription = 1;
    // Set beforehand to show that an action that can't open a dialog leaves the open menu alone.
    scene.editor.m_state->m_menuItem = scene.item;
    scene.run(std::make_shared<ItemEditor::OpenDescription>(scene.item, "Doors"));
    EXPECT_TRUE(scene.editor.m_state->m_describedItem.expired());
    EXPECT_EQ(scene.editor.m_state->m_menuItem.lock(), scene.item) << "the menu stays open";

    // Now the descriptions and the section are both present, so the missing item is the one reason
    // left for nothing to happen.
    auto descriptions = std::make_shared<RecordingDescriptions>();
    descriptions->sections = {"Doors"};
    scene.editors->m_SetDescriptions(descriptions);
    auto gone = std::make_shared<TypedItem>(scene.room, &scene.plan, 14);
    // Made before the item is released, so the action starts with a valid reference that has
    // expired by the time it runs.
    auto action = std::make_shared<ItemEditor::OpenDescription>(gone, "Doors");
    gone.reset();
    scene.run(action);
    EXPECT_TRUE(descriptions->opened.empty());
    EXPECT_TRUE(scene.editor.m_state->m_describedItem.expired());
}
