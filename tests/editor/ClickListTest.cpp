// Click items, the click list and the plan's targets.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <typeinfo>

#include "editor/PlanClickItems.h"
#include "model/items/CRoomItemSize.h"
#include "render/DrawDataInEditor.h"
#include "tests/editor/InputTestEditor.h"

namespace {

using namespace tarvex_input_test;
using Tarvex::editor::ClickItemHybrid;
using Tarvex::editor::ClickItemMetric;
using Tarvex::editor::ClickItemMetricWithAction;
using Tarvex::editor::RoomFillClickItem;
using Tarvex::editor::RoomItemClickItem;
using Tarvex::editor::WallSizeClickItem;

// A kind made concrete: its exact test is the coarse one.
template <typename Kind> class Concrete : public Kind {
public:
    using Kind::Kind;
    // Derives the plan point from the pixel, where the cases below that call m_HitTest directly
    // pass the two separately. The editor and the text measurer play no part, so tests may pass
    // nullptr for the measurer.
    bool m_HitTestExact(CQVRBaseApp_Edit&, CQVRDrawTextMeasurer*, const CQVRMapping& mapping,
                        const CMPoint& pixel) const override
    {
        return this->m_HitTest(mapping, pixel, mapping.m_ScreenToPlan(pixel));
    }
};

// The zoom factor is 1, so the scale alone gives the pixels per plan unit. The plan point given as
// centre falls on the pixel given as origin: with both left at zero, a scale of 0.1 puts plan
// (2000, 1000) at pixel (200, 100).
CQVRMapping MappingAt(double scale, CMPoint origin = CMPoint(), CMPoint centre = CMPoint())
{
    CQVRMapping mapping;
    mapping.m_SetScales(scale, 1.0);
    mapping.m_deviceOrigin = origin;
    mapping.m_planCentre = centre;
    return mapping;
}

// The rectangles take their left and top borders in and leave the right and bottom ones out. The
// metric kind without a minimum size is different: it looks at the plan point alone and includes
// all borders.
TEST(ClickItems, KindsHitRules)
{
    struct Case {
        const char* name;
        // Shared, so that several rows can try one target at different points.
        std::shared_ptr<ClickItem> item;
        CQVRMapping mapping;
        CMPoint pixel;
        // Given apart from the pixel to show which of the two a kind uses. Rows that are decided
        // by the pixel leave it at its default.
        CMPoint plan;
        bool hit;
    };
    // 40 plan units at 0.1 pixels per unit: 4 pixels wide, 4 high.
    const auto small = std::make_shared<Concrete<ClickItemMetric>>(nullptr, -1, CMRect(0, 0, 40, 40), 10);
    // 120 plan units: 12 pixels, at least the minimum of 10.
    const auto wide = std::make_shared<Concrete<ClickItemMetric>>(nullptr, -1, CMRect(0, 0, 120, 120), 10);
    // A minimum of 0 turns the pixel rule off. The first "plain" row passes a pixel far away from
    // the target together with a plan point on its corner, and still hits.
    const auto plain = std::make_shared<Concrete<ClickItemMetric>>(nullptr, -1, CMRect(0, 0, 100, 100), 0);
    // A plan point with a size in pixels, so the target stays 45 by 18 at any zoom. Half of 45 is
    // cut to 22 and half of 18 is 9, which gives 200 - 22 = 178 to 222 and 100 - 9 = 91 to 109.
    const auto hybrid = std::make_shared<Concrete<ClickItemHybrid>>(nullptr, -1, CMPoint(2000, 1000), 45, 18);
    const auto pixels = std::make_shared<Concrete<ClickItemPixels>>(nullptr, -1, CMRect(10, 10, 20, 20));
    const CQVRMapping tenth = MappingAt(0.1);
    const CQVRMapping far = MappingAt(0.0001, CMPoint(500, 500));
    const Case cases[] = {
        // A 4-pixel target grows by 10 - 2 = 8 on each side: -8 .. 12.
        {"small grows left", small, tenth, CMPoint(-8, 2), CMPoint(), true},
        {"small beyond left", small, tenth, CMPoint(-9, 2), CMPoint(), false},
        {"small grown right excluded", small, tenth, CMPoint(12, 2), CMPoint(), false},
        {"small grown right inside", small, tenth, CMPoint(11, 11), CMPoint(), true},
        {"wide unchanged", wide, tenth, CMPoint(11, 5), CMPoint(), true},
        {"wide right edge excluded", wide, tenth, CMPoint(12, 5), CMPoint(), false},
        {"wide not grown", wide, tenth, CMPoint(-1, 5), CMPoint(), false},
        // Without a minimum only the plan point counts, borders included.
        {"plain corner", plain, far, CMPoint(9999, 9999), CMPoint(100, 100), true},
        {"plain outside", plain, far, CMPoint(0, 0), CMPoint(101, 50), false},
        // Centre (2000, 1000) at pixel (200, 100): (178, 91, 222, 109).
        {"hybrid left top", hybrid, tenth, CMPoint(178, 91), CMPoint(), true},
        {"hybrid right excluded", hybrid, tenth, CMPoint(222, 100), CMPoint(), false},
        {"hybrid bottom excluded", hybrid, tenth, CMPoint(200, 109), CMPoint(), false},
        {"pixels left top", pixels, tenth, CMPoint(10, 10), CMPoint(), true},
        {"pixels right excluded", pixels, tenth, CMPoint(20, 15), CMPoint(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.item->m_HitTest(c.mapping, c.pixel, c.plan), c.hit) << c.name;
    EXPECT_EQ(hybrid->m_GetRect(tenth), CMRect(178, 91, 222, 109));
    // An odd size loses a pixel.
    EXPECT_EQ(Concrete<ClickItemHybrid>(nullptr, -1, CMPoint(), 5, 3).m_GetRect(tenth), CMRect(-2, -1, 2, 1));
    // A centre at the edge of the pixel range: the rectangle stops there.
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    constexpr int32_t least = std::numeric_limits<int32_t>::min();
    // Puts the centre 5 below the largest x and 3 above the smallest y. The left side is most - 5
    // - 22 = most - 27 and the bottom least + 3 + 9 = least + 12. The right side would be most +
    // 17 and the top least - 6, which 32 bits cannot hold, so both stop at the limit.
    const CQVRMapping edge = MappingAt(0.1, CMPoint(most - 5, least + 3));
    const Concrete<ClickItemHybrid> label(nullptr, -1, CMPoint(), 45, 18);
    EXPECT_EQ(label.m_GetRect(edge), CMRect(most - 27, least, most, least + 12));
    EXPECT_FALSE(label.m_HitTest(edge, CMPoint(), CMPoint()));
}

// A fill target does not keep its room alive. Whoever uses a target after an edit must expect
// m_GetObject to return null.
TEST(ClickItems, OwnerGoneAnswersNothing)
{
    tarvex_test::PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    RoomFillClickItem fill(room, room->m_bounds);
    tarvex_test::HeadlessEditor editor;
    const CQVRMapping mapping = MappingAt(0.1);
    EXPECT_EQ(fill.m_GetObject(), room.get());
    EXPECT_TRUE(fill.m_HitTestExact(editor, nullptr, mapping, CMPoint(200, 150)));
    // Both the floor's list and the local pointer have to let go before the room is destroyed.
    fixture.floor->m_rooms.clear();
    room.reset();
    EXPECT_EQ(fill.m_GetObject(), nullptr);
    // The pixel is the one that hit before and the target's rectangle has not changed; only the
    // room's end makes the test fail.
    EXPECT_FALSE(fill.m_HitTestExact(editor, nullptr, mapping, CMPoint(200, 150)));
}

TEST(ClickItems, ActionTargetQueuesItsActionAtEveryClick)
{
    InputFixture f;
    // The counter is shared with the action, which holds its own copy of the pointer.
    auto runs = std::make_shared<int>(0);
    auto action = std::make_shared<CAction>([runs] { ++*runs; });
    // A triangle; its bounds truncated toward zero.
    ClickItemMetricWithAction target(action, {{0.0, 0.0}, {1000.7, 0.0}, {0.0, 1000.2}}, 10);
    EXPECT_EQ(target.m_planRect, CMRect(0, 0, 1000, 1000));
    EXPECT_EQ(target.m_GetObject(), nullptr);
    // Bounds beyond the 32-bit range take the substitute coordinate.
    const ClickItemMetricWithAction huge(action, {{-5e9, 0.0}, {3e9, 0.0}, {0.0, 1000.5}}, 10);
    // Both x values, -5e9 and 3e9, are replaced by the same substitute, while y still fits and
    // 1000.5 is cut to 1000.
    EXPECT_EQ(huge.m_planRect, CMRect(CMPoint::s_overflowValue, 0, CMPoint::s_overflowValue, 1000));
    // The exact test is the outline's, not the rectangle's.
    EXPECT_TRUE(target.m_HitTestExact(f.editor, nullptr, f.plan.m_mapping, f.pixelOf(CMPoint(200, 200))));
    // (800, 800) lies within the rectangle of 0 to 1000 but beyond the triangle's slanting side,
    // where x and y add up to about 1000.
    EXPECT_FALSE(target.m_HitTestExact(f.editor, nullptr, f.plan.m_mapping, f.pixelOf(CMPoint(800, 800))));
    f.editor.m_RunEvent([&](CurrentCycle& cycle) {
        target.m_OnClick(cycle, f.plan.m_mapping, CMPoint());
        target.m_OnClick(cycle, f.plan.m_mapping, CMPoint());
    });
    // Read after the event has ended, when the queued actions have run. Two clicks in one event
    // give two runs: the target keeps its action and equal actions are not merged.
    EXPECT_EQ(*runs, 2);
}

// The search goes from the end of the list to its start, so the order in which targets are added
// decides which one is on top.
TEST(ClickList, LastAddedWinsAndDisabledElementsAreTransparent)
{
    InputFixture f;
    auto room = f.fixture.addRectangle(0, 0, 4000, 3000);
    CClickList& list = f.editor.m_GetClickList();
    list.m_AddItem(std::make_unique<RoomFillClickItem>(room, room->m_bounds));
    auto button = std::make_shared<TestElement>(CMRect(150, 150, 200, 200));
    list.m_AddItem(std::make_unique<ElementTarget>(button, CMRect(150, 150, 200, 200)));
    const CMPoint onBoth(160, 160);
    auto found = list.m_FindItemAt(f.editor, nullptr, f.plan.m_mapping, onBoth);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->m_GetSharedObject(), button);
    // A disabled button lets the room beneath be found.
    f.services->disabled = button;
    // The list itself is unchanged. Whether an element is disabled is asked during the search, so
    // no rebuild is needed for it to take effect.
    found = list.m_FindItemAt(f.editor, nullptr, f.plan.m_mapping, onBoth);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->m_GetObject(), room.get());
    // Outside every target.
    EXPECT_FALSE(list.m_FindItemAt(f.editor, nullptr, f.plan.m_mapping, CMPoint(900, 900)));
}

// The kinds of the targets in list order, by class name.
std::vector<std::string> Kinds(const CClickList& list)
{
    std::vector<std::string> kinds;
    for (const auto& item : list.m_GetItems()) {
        // typeid gives the dynamic type only for the object itself, not for a pointer to it. The
        // match is exact: a class derived from one of the three named kinds counts as "other".
        const ClickItem& ref = *item;
        if (typeid(ref) == typeid(RoomFillClickItem))
            kinds.push_back("fill");
        else if (typeid(ref) == typeid(RoomItemClickItem))
            kinds.push_back("item");
        else if (typeid(ref) == typeid(ElementTarget))
            kinds.push_back("ui");
        else
            kinds.push_back("other");
    }
    return kinds;
}

using Kinds_t = std::vector<std::string>;

// The smallest plan with something of each sort: a room, an item on its front wall and a toolbar.
// No dialog, menu or drag is active until a test sets one.
struct RebuildFixture : InputFixture {
    std::shared_ptr<CRoom> room;
    std::shared_ptr<tarvex_test::FakeRoomItem> item;
    TestPanel toolbar{std::make_shared<TestElement>(CMRect(0, 0, 1024, 40)), CMRect(0, 0, 1024, 40)};

    RebuildFixture()
    {
        room = fixture.addRectangle(0, 0, 4000, 3000);
        item = fixture.addItem(room, room->m_walls.front(), 500);
        item->m_bounds = CMRect(400, -50, 600, 50);
        // The services are given the address of a member, so the fixture has to outlive every
        // rebuild that asks for the panels.
        services->panels = {&toolbar};
    }
};

// One list goes through the modes in turn, so each step also shows that nothing of the previous
// mode is left behind. A mode is switched off before the next one is tried.
TEST(ClickList, RebuildByMode)
{
    RebuildFixture f;
    CClickList& list = f.editor.m_GetClickList();
    list.m_Rebuild(f.editor);
    // The floor's title, the room, its item, the toolbar.
    EXPECT_EQ(Kinds(list), (Kinds_t{"item", "fill", "item", "ui"}));

    // Energy view: the room fills, the floor's title and the panels.
    f.editor.energyView = true;
    // The fill now comes before the title, and the target of the room's item is gone.
    list.m_Rebuild(f.editor);
    EXPECT_EQ(Kinds(list), (Kinds_t{"fill", "item", "ui"}));
    // ... but the start screen on top is filled as in plan mode (and no plan
    // targets while a dialog is open), then its own targets.
    TestDialog start("UIDlgStart2", CMRect(100, 100, 300, 300));
    f.services->dialogs = {&start};
    list.m_Rebuild(f.editor);
    // The toolbar, then the start screen twice: once from the plan-mode fill and once among the
    // dialogs.
    EXPECT_EQ(Kinds(list), (Kinds_t{"ui", "ui", "ui"}));
    f.editor.energyView = false;

    // 3D flooring: the fills, then the panels; the dialog's targets after.
    f.editor.m_state->m_3dFlooringOpen = true;
    list.m_Rebuild(f.editor);
    // The start screen is still open, and here the room fill stays in spite of it. The title is
    // left out.
    EXPECT_EQ(Kinds(list), (Kinds_t{"fill", "ui", "ui"}));
    f.editor.m_state->m_3dFlooringOpen = false;
    // Cleared so that the last step shows the toolbar alone and not the dialog's targets as well.
    f.services->dialogs.clear();

    // The compass being edited: the panels alone.
    f.editor.m_state->m_editingCompass = true;
    list.m_Rebuild(f.editor);
    EXPECT_EQ(Kinds(list), (Kinds_t{"ui"}));
}

// The targets of rooms and items are taken again from fill to fill, but only
// where they were made for the same room or item and rectangle: an item
// moved, or one made where a removed one stood, gets a target of its own.
TEST(ClickList, RoomAndItemTargetsAreTakenAgainOnlyForTheSameObjectAndBounds)
{
    RebuildFixture f;
    auto second = f.fixture.addItem(f.room, f.room->m_walls.front(), 2500);
    second->m_bounds = CMRect(2400, -50, 2600, 50);
    CClickList& list = f.editor.m_GetClickList();
    // Returns a shared pointer on purpose: a target held by the test stays alive after the list
    // drops it, so a new target cannot get the same address and pass for the old one.
    auto targetOf = [&list](const CQVRObject* object) -> std::shared_ptr<ClickItem> {
        for (const auto& target : list.m_GetItems()) {
            const ClickItem& ref = *target;
            if ((typeid(ref) == typeid(RoomItemClickItem) || typeid(ref) == typeid(RoomFillClickItem))
                && target->m_GetObject() == object)
                return target;
        }
        return nullptr;
    };
    // Without a target the result is an empty rectangle, so a comparison with real bounds fails
    // instead of ending the test run.
    auto rectOf = [&](const CQVRObject* object) {
        const auto target = std::dynamic_pointer_cast<ClickItemMetric>(targetOf(object));
        return target ? target->m_planRect : CMRect();
    };
    list.m_Rebuild(f.editor);
    const auto fill = targetOf(f.room.get());
    const auto first = targetOf(f.item.get());
    const auto other = targetOf(second.get());
    ASSERT_TRUE(fill && first && other);

    // Nothing has changed since the last fill, so all three must be the very same objects,
    // compared by address.
    list.m_Rebuild(f.editor);
    EXPECT_EQ(targetOf(f.room.get()), fill);
    EXPECT_EQ(targetOf(f.item.get()), first);
    EXPECT_EQ(targetOf(second.get()), other);

    // The first item moved along its wall: a new target over its new bounds.
    f.item->m_bounds = CMRect(900, -50, 1100, 50);
    list.m_Rebuild(f.editor);
    EXPECT_NE(targetOf(f.item.get()), first);
    EXPECT_EQ(rectOf(f.item.get()), f.item->m_bounds);
    EXPECT_EQ(targetOf(second.get()), other);
    // Plan point (1000, 0) is in the new bounds, 900 to 1100, and outside the old ones, 400 to
    // 600. A target taken again by mistake would not be found here.
    EXPECT_EQ(list.m_FindItemAt(f.editor, nullptr, f.plan.m_mapping, f.pixelOf(CMPoint(1000, 0)))->m_GetObject(),
              f.item.get());

    // The first item taken out and another put in with its bounds.
    const CMRect bounds = f.item->m_bounds;
    f.room->m_items.erase(std::find(f.room->m_items.begin(), f.room->m_items.end(), f.item));
    // Lets go of the fixture's own hold on the removed item before the next one is made. The new
    // item may then even be given the old one's address, so neither bounds nor address alone prove
    // that a target still fits.
    f.item.reset();
    auto replacement = f.fixture.addItem(f.room, f.room->m_walls.front(), 1000);
    replacement->m_bounds = bounds;
    list.m_Rebuild(f.editor);
    const auto target = targetOf(replacement.get());
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->m_IsForObject(replacement.get()));
    EXPECT_EQ(rectOf(replacement.get()), bounds);
    EXPECT_EQ(targetOf(second.get()), other);
    // The removed item leaves no target behind: the title, the fill, two items and the toolbar.
    EXPECT_EQ(Kinds(list), (Kinds_t{"item", "fill", "item", "item", "ui"}));
}

TEST(ClickList, DialogsHideThoseBeneathAHidingDialog)
{
    RebuildFixture f;
    TestDialog lowest("A", CMRect(0, 100, 10, 110));
    // The last argument makes this dialog hide those beneath it; the one opened above it stays
    // reachable.
    TestDialog hiding("B", CMRect(10, 10, 20, 20), true);
    TestDialog top("C", CMRect(20, 20, 30, 30));
    f.services->dialogs = {&lowest, &hiding, &top};
    CClickList& list = f.editor.m_GetClickList();
    list.m_Rebuild(f.editor);
    // Panels, the top dialog's own targets in plan mode, then the dialogs
    // from the hiding one up; no plan targets while a dialog is open.
    std::vector<const CQVRObject*> owners;
    for (const auto& entry : list.m_GetItems())
        owners.push_back(entry->m_GetObject());
    // The top dialog occurs twice, from the plan-mode fill and from the dialogs. The lowest one
    // does not occur at all.
    const std::vector<const CQVRObject*> expected
        = {f.toolbar.element.get(), top.panel.element.get(), hiding.panel.element.get(), top.panel.element.get()};
    EXPECT_EQ(owners, expected);
    // Pixel (5, 105) is inside the lowest dialog's rectangle, so only its absence from the list
    // can make the search find nothing.
    EXPECT_FALSE(list.m_FindItemAt(f.editor, nullptr, f.plan.m_mapping, CMPoint(5, 105)))
        << "a dialog beneath the hiding one has no targets";
}

TEST(ClickList, ItemMenuTargetsAndAFailingMenuDuringADialog)
{
    RebuildFixture f;
    f.services->menu = std::make_shared<TestMenu>(CMRect(500, 500, 600, 600));
    f.editor.m_state->m_menuItem = f.item;
    CClickList& list = f.editor.m_GetClickList();
    list.m_Rebuild(f.editor);
    // The menu's target comes after the toolbar's, so a click on the menu reaches it first.
    EXPECT_EQ(Kinds(list), (Kinds_t{"item", "fill", "item", "ui", "ui"}));
    // With a dialog open, a menu that throws leaves the targets added before.
    TestDialog dialog("D", CMRect(0, 0, 10, 10));
    f.services->dialogs = {&dialog};
    f.services->menu->fail = true;
    EXPECT_NO_THROW(list.m_Rebuild(f.editor));
    // Three is what one open dialog gives: the toolbar and the dialog twice. The menu's exception
    // is caught within the rebuild and costs no other target.
    EXPECT_EQ(list.m_GetItems().size(), 3u);
}

// While a tracker is set, a rebuild keeps the list instead of making it again, so targets held
// from before the drag stay valid until it ends.
TEST(ClickList, TrackerKeepsTheTargetsAndAddsThePanelsOncePerDrag)
{
    RebuildFixture f;
    CClickList& list = f.editor.m_GetClickList();
    list.m_Rebuild(f.editor);
    // A copy of the list, not a reference to it, so it still shows the state before the drag.
    const auto before = list.m_GetItems();
    f.editor.m_SetTracker(std::make_shared<RecordingTracker>());
    // Several frames, because the panels must be added at the first one only. Adding them at each
    // would leave five more targets instead of one.
    for (int frame = 0; frame < 5; ++frame)
        list.m_Rebuild(f.editor);
    ASSERT_EQ(list.m_GetItems().size(), before.size() + 1);
    // The size was asserted first, so the second range is long enough for this comparison. The old
    // targets must be the same objects and in the same order, with the panel after them.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), list.m_GetItems().begin()));
    // After the drag the list is made afresh.
    f.editor.m_ClearTracker();
    list.m_Rebuild(f.editor);
    EXPECT_EQ(Kinds(list), (Kinds_t{"item", "fill", "item", "ui"}));
}

TEST(ClickList, FloorWithoutRoomsHasStairsTitleAndCompass)
{
    InputFixture f;
    auto title = std::make_shared<tarvex_test::FakeRoomItem>(nullptr, &f.plan);
    title->m_bounds = CMRect(0, 0, 100, 100);
    f.fixture.floor->m_titleItem = title;
    auto compass = std::make_shared<tarvex_test::FakeRoomItem>(nullptr, &f.plan);
    compass->m_bounds = CMRect(200, 0, 300, 100);
    f.plan.m_compass = compass;
    CClickList& list = f.editor.m_GetClickList();
    list.m_Rebuild(f.editor);
    ASSERT_EQ(list.m_GetItems().size(), 2u);
    EXPECT_TRUE(list.m_FindForObject(title.get()));
    // The compass comes last and so lies over the title.
    EXPECT_EQ(list.m_GetItems().back()->m_GetObject(), compass.get());
    // On another floor than the main one, no compass.
    auto upper = f.plan.m_AddFloor(f.plan.m_floors.size());
    // Marks the first floor as the main one, so the floor switched to on the next line is not.
    f.fixture.floor->m_isMainFloor = true;
    f.plan.m_currentFloor = upper;
    list.m_Rebuild(f.editor);
    EXPECT_FALSE(list.m_FindForObject(compass.get()));
}

TEST(ClickList, StairsOfTheFloorBelowReachThisOne)
{
    InputFixture f;
    auto room = f.fixture.addRectangle(0, 0, 4000, 3000);
    auto stairs = f.fixture.addItem(room, room->m_walls.front(), 500);
    stairs->m_bounds = CMRect(100, 100, 900, 2000);
    // The stairs are in both lists, the room's items and the floor's stairs. Both are needed for a
    // target.
    f.fixture.floor->m_stairs.push_back(stairs);
    // Stairs no longer in their room's items are left out.
    auto removed = std::make_shared<tarvex_test::FakeRoomItem>(room, &f.plan);
    f.fixture.floor->m_stairs.push_back(removed);
    auto upper = f.plan.m_AddFloor(f.plan.m_floors.size());
    // The plan now shows the new, empty floor, so any target of the stairs can only come from the
    // floor below.
    f.plan.m_currentFloor = upper;
    CClickList& list = f.editor.m_GetClickList();
    list.m_Rebuild(f.editor);
    EXPECT_TRUE(list.m_FindForObject(stairs.get()));
    EXPECT_FALSE(list.m_FindForObject(removed.get()));
    const auto kinds = Kinds(list);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "fill"), 0) << "no fill of the floor below";
}

TEST(ClickList, BuildersGetTheFloorsRecordOfTheFramesDrawData)
{
    RebuildFixture f;
    CClickList& list = f.editor.m_GetClickList();
    list.m_Rebuild(f.editor);
    // Asserted because back() on an empty vector is undefined.
    ASSERT_FALSE(f.services->floorRecords.empty());
    EXPECT_EQ(f.services->floorRecords.back(), nullptr) << "no frame";
    Tarvex::editor::DrawDataInEditor frame(f.plan);
    // Drops the null records of the first rebuild, so the loop below sees only those handed out
    // with the frame.
    f.services->floorRecords.clear();
    list.m_Rebuild(f.editor, &frame);
    ASSERT_EQ(frame.m_floors.size(), 1u) << "made when missing";
    // Every builder must get the same record, the one the frame keeps, or what they note down
    // would be spread over several.
    for (auto* record : f.services->floorRecords)
        EXPECT_EQ(record, frame.m_floors.front().get());
    // The next frame finds the record made.
    list.m_Rebuild(f.editor, &frame);
    EXPECT_EQ(frame.m_floors.size(), 1u);
}

TEST(PlanTargets, RoomFillFollowsTheRoomsOutline)
{
    InputFixture f;
    // An L: the square's top-right quarter is missing.
    auto room = f.fixture.addRoom({{0, 0}, {2000, 0}, {2000, 2000}, {4000, 2000}, {4000, 4000}, {0, 4000}});
    RoomFillClickItem fill(room, room->m_bounds);
    EXPECT_TRUE(fill.m_HitTestExact(f.editor, nullptr, f.plan.m_mapping, f.pixelOf(CMPoint(1000, 1000))));
    // (3000, 1000) is in the bounds but in the cut-out quarter, so a test against the rectangle
    // alone would wrongly hit.
    EXPECT_FALSE(fill.m_HitTestExact(f.editor, nullptr, f.plan.m_mapping, f.pixelOf(CMPoint(3000, 1000))));
    EXPECT_TRUE(fill.m_HitTestExact(f.editor, nullptr, f.plan.m_mapping, f.pixelOf(CMPoint(3000, 3000))));
}

TEST(PlanTargets, RoomPressIsNotMadeTwice)
{
    InputFixture f;
    auto room = f.fixture.addRectangle(0, 0, 4000, 3000);
    RoomFillClickItem fill(room, room->m_bounds);
    f.editor.m_RunEvent([&](CurrentCycle& cycle) {
        // The second press of a double click makes none.
        f.editor.m_pointerEvents.m_doubleClick = true;
        fill.m_OnMouseDown(cycle, f.plan.m_mapping, CMPoint(200, 200));
        EXPECT_FALSE(f.editor.m_state->m_roomHit);
        f.editor.m_pointerEvents.m_doubleClick = false;
        fill.m_OnMouseDown(cycle, f.plan.m_mapping, CMPoint(200, 200));
        const auto pending = f.editor.m_state->m_roomHit;
        ASSERT_TRUE(pending);
        // The press keeps the plan point, not the pixel: (200, 200) on the screen is (1000, 1000)
        // in the plan.
        EXPECT_EQ(pending->m_planPoint, CMPoint(1000, 1000));
        // A pending press is kept.
        fill.m_OnMouseDown(cycle, f.plan.m_mapping, CMPoint(300, 300));
        EXPECT_EQ(f.editor.m_state->m_roomHit, pending);
    });
    // Three presses were sent and one was counted: the double click's and the one made while
    // another was pending never reached the services.
    EXPECT_EQ(f.services->roomPresses, 1);
}

TEST(PlanTargets, WallSizeToolTips)
{
    tarvex_test::PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    auto wall = std::dynamic_pointer_cast<CNormalWall>(room->m_walls.front());
    ASSERT_TRUE(wall);
    // No part is given here; the check after the loop shows that it is then 8, the part most rows
    // ask about.
    WallSizeClickItem target(wall, CMPoint(2000, 0));
    struct Case {
        const char* name;
        int32_t movedTooFar, wallSizeType, userSize, deducedSize;
        CMPoint vector;
        int32_t part;
        const char* text;
    };
    // Part 7 has a fixed text and part 9 none. For part 8 the stretched text comes first, unless
    // the size type is 2, then locked, deduced and unsized. The other parts look at the wall's
    // vector: a smaller component that is not zero but at most 10 either way counts as misaligned,
    // so 3 and -10 do, while 0 and 11 do not.
    const Case cases[] = {
        {"line-up", 0, 0, 0, 0, {4000, 0}, 7, "Line-Up: Snap wall to next appropriate position."},
        {"locked", 0, 0, 1200, 0, {4000, 0}, 8, "This wall is locked"},
        {"stretched beats locked",
         1,
         0,
         1200,
         0,
         {4000, 0},
         8,
         "This wall has been stretched too\rfar and is no longer to scale."},
        {"stretched but measured", 1, 2, 1200, 0, {4000, 0}, 8, "This wall is locked"},
        {"deduced", 0, 0, 0, 3000, {4000, 0}, 8, "Wall Size: click to enter size."},
        {"unsized", 0, 0, -1, 0, {4000, 0}, 8, "Click to specify the size of this wall"},
        {"part 9", 0, 0, 0, 0, {3, 1000}, 9, ""},
        {"misaligned",
         0,
         0,
         0,
         0,
         {3, 1000},
         2,
         "This wall is slightly misaligned.\r\nTry changing the shape of the room slightly, then changing it back."},
        {"misaligned negative",
         0,
         0,
         0,
         0,
         {1000, -10},
         -1,
         "This wall is slightly misaligned.\r\nTry changing the shape of the room slightly, then changing it back."},
        {"straight", 0, 0, 0, 0, {0, 1000}, 2, ""},
        {"off by 11", 0, 0, 0, 0, {11, 1000}, 2, ""},
    };
    // All five fields are written for every row, so nothing carries over. The one target serves
    // them all because it reads the wall at each call.
    for (const auto& c : cases) {
        wall->m_movedTooFar = c.movedTooFar;
        wall->m_wallSizeType = c.wallSizeType;
        wall->m_userSize = c.userSize;
        wall->m_deducedSize = c.deducedSize;
        wall->m_vector = c.vector;
        EXPECT_EQ(target.m_GetToolTip(c.part), c.text) << c.name;
    }
    EXPECT_EQ(target.m_part, 8);
    room->m_walls.clear();
    wall.reset();
    // With the wall gone the answer is an empty text, although part 8 gives one of its texts for a
    // living wall.
    EXPECT_EQ(target.m_GetToolTip(8), "");
}

// The order of the two clicks matters: a click only ever clears the flag here, so the one that
// must leave it set has to come first.
TEST(PlanTargets, SizeLabelClickClearsAutoMaxOnlyWithoutDescription)
{
    InputFixture f;
    auto room = f.fixture.addRectangle(0, 0, 4000, 3000);
    auto size = std::make_shared<CRoomItemSize>(room, &f.plan, 0);
    Tarvex::editor::RoomItemSizeClickItem target(size, CMPoint(2000, 1500), 40, 20);
    EXPECT_TRUE(target.m_HitTestExact(f.editor, nullptr, f.plan.m_mapping, f.pixelOf(CMPoint(2000, 1500))));
    f.editor.m_RunEvent([&](CurrentCycle& cycle) {
        size->m_description = "typed";
        target.m_OnClick(cycle, f.plan.m_mapping, CMPoint());
        EXPECT_TRUE(size->m_autoMax);
        size->m_description.clear();
        target.m_OnClick(cycle, f.plan.m_mapping, CMPoint());
        EXPECT_FALSE(size->m_autoMax);
    });
}

// Nothing has been drawn, so there are no hit records for the item and the exact test falls back
// to its bounds: x = 900 is inside them, 1100 is beyond the right side at 1000.
TEST(PlanTargets, ItemTargetIsTheItemsBoundsWithoutHitRecords)
{
    InputFixture f;
    auto room = f.fixture.addRectangle(0, 0, 4000, 3000);
    auto item = f.fixture.addItem(room, room->m_walls.front(), 500);
    item->m_bounds = CMRect(0, 0, 1000, 1000);
    RoomItemClickItem target(item, item->m_bounds, -1);
    EXPECT_TRUE(target.m_IsForObject(item.get()));
    EXPECT_TRUE(target.m_HitTestExact(f.editor, nullptr, f.plan.m_mapping, f.pixelOf(CMPoint(900, 900))));
    EXPECT_FALSE(target.m_HitTestExact(f.editor, nullptr, f.plan.m_mapping, f.pixelOf(CMPoint(1100, 900))));
}

} // namespace
