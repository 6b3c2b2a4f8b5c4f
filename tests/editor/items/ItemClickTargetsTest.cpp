// The item targets of a room in the click list: in the editors' click order
// (a free worktop before any other item), without the item being dragged.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/PlanClickItems.h"
#include "editor/Tracker.h"
#include "editor/items/ItemEditors.h"
#include "model/items/RealItemCreator.h"
#include "tests/editor/items/EditorsTestItems.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::ItemsScene;

// A drag whose tracked object is the given item.
class ItemTargetsTrackerStub : public Tracker {
public:
    explicit ItemTargetsTrackerStub(std::shared_ptr<CQVRObject> tracked) : m_tracked(std::move(tracked)) { }
    void m_DrawOverlay(CQVRBaseApp_Edit&, Tarvex::Drawing&, CQVRDrawTextMeasurer*, bool, CClickList&) override { }
    void m_PrepareDraw(CQVRBaseApp_Edit&, bool, DrawDataInEditor&) override { }
    void m_AddClickItems(CClickList&) override { }
    std::shared_ptr<CQVRObject> m_GetTrackedObject() const override { return m_tracked; }

private:
    std::shared_ptr<CQVRObject> m_tracked;
};

std::vector<const CRoomItem*> ItemTargetsOf(ItemsScene& scene)
{
    CClickList list;
    scene.editors->m_AddRoomItemTargets(scene.editor, list, scene.room);
    std::vector<const CRoomItem*> items;
    for (const auto& target : list.m_GetItems())
        if (const auto* item = dynamic_cast<const RoomItemClickItem*>(target.get()))
            items.push_back(item->m_item.lock().get());
    return items;
}

TEST(RoomItemTargets, AWorktopComesBeforeACupboardAndTheDraggedItemHasNone)
{
    ItemsScene scene;
    const auto cupboard = tarvex_test::AddRealItem(scene, scene.room, 0, 500, [](Tarvex::RealItemCreator& m) {
        return m.m_CreateCupboardNormal(0);
    });
    const auto worktop = tarvex_test::AddRealItem(scene, scene.room, 0, 2000,
                                                  [](Tarvex::RealItemCreator& m) { return m.m_CreateWorktop2(); });
    ASSERT_TRUE(cupboard);
    ASSERT_TRUE(worktop);
    EXPECT_EQ(ItemTargetsOf(scene), (std::vector<const CRoomItem*>{worktop.get(), cupboard.get()}));
    scene.editor.m_SetTracker(std::make_shared<ItemTargetsTrackerStub>(worktop));
    EXPECT_EQ(ItemTargetsOf(scene), (std::vector<const CRoomItem*>{cupboard.get()}));
    scene.editor.m_ClearTracker();
}

// A window 1000 wide in the outside wall above the room (the wall's band
// lies above y = 0): a click in the wall where the window is drawn hits the
// window, so its target wins over the wall's beneath it; so does a click
// just inside the room at it. Beside it on the wall, or deep in the room,
// the window is not hit.
TEST(RoomItemTargets, AWindowIsHitWhereItIsDrawnInItsWall)
{
    ItemsScene scene;
    const auto window = tarvex_test::AddRealItem(scene, scene.room, 0, 1500,
                                                 [](Tarvex::RealItemCreator& m) { return m.m_CreateWindowNormal(); });
    ASSERT_TRUE(window);
    window->m_size = 1000;
    scene.editor.m_GetItemEditorServices().m_PrepareItem(scene.editor, nullptr, window, false, 0);
    ASSERT_FALSE(window->m_bounds.m_IsEmpty());
    const int32_t wallMiddle = -scene.plan.m_GetThicknesses().external / 2;
    const struct {
        const char* name;
        CMPoint point;
        bool hit;
    } cases[] = {
        {"in the wall at the window's middle", CMPoint(1500, wallMiddle), true},
        {"in the wall near the window's end", CMPoint(1950, wallMiddle), true},
        {"just inside the room", CMPoint(1500, 100), true},
        {"in the wall beside the window", CMPoint(3000, wallMiddle), false},
        {"deep in the room", CMPoint(1500, 1500), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scene.editors->m_CanPlaceAt(scene.editor, *window, -1, nullptr, scene.plan.m_mapping, c.point), c.hit)
            << c.name;
}

// The three bays, 2000 wide with a projection of 700, on the wall above the
// room (the bay stands out at negative y, its floor reaching out from the
// wall's inner face): a click into the bay's floor does not hit the window,
// so it reaches the room; a click on its frame, or on the wall at its ends,
// does. A bow drawn so small that its frame band is thinner than 20 pixels is
// hit only along the band's middle, wherever its drawn bounds reach.
TEST(RoomItemTargets, ABayIsHitOnItsFrameAndNotInItsFloor)
{
    using Make = std::shared_ptr<CRoomItem> (*)(Tarvex::RealItemCreator&);
    const Make square = [](Tarvex::RealItemCreator& m) { return m.m_CreateWindowSquareBay(); };
    const Make angled = [](Tarvex::RealItemCreator& m) { return m.m_CreateWindowAngledBay(); };
    const Make bow = [](Tarvex::RealItemCreator& m) { return m.m_CreateWindowBow(); };
    const struct {
        const char* name;
        Make make;
        int32_t scale;
        CMPoint point;
        bool hit;
    } cases[] = {
        {"square bay: its floor", square, 10000, CMPoint(2000, -400), false},
        {"square bay: its floor by the wall", square, 10000, CMPoint(1200, -200), false},
        {"square bay: its front frame", square, 10000, CMPoint(2000, -800), true},
        {"square bay: its side frame", square, 10000, CMPoint(900, -400), true},
        {"angled bay: its floor", angled, 10000, CMPoint(2000, -500), false},
        {"angled bay: its floor at the opening", angled, 10000, CMPoint(1100, -20), false},
        {"angled bay: its slanted frame", angled, 10000, CMPoint(1400, -500), true},
        {"angled bay: its front frame", angled, 10000, CMPoint(2000, -900), true},
        {"bow: its floor under the arc", bow, 10000, CMPoint(2000, -600), false},
        {"bow: its floor by the wall", bow, 10000, CMPoint(2000, -250), false},
        {"bow: its frame at the apex", bow, 10000, CMPoint(2000, -850), true},
        {"bow: its frame on the side", bow, 10000, CMPoint(1300, -550), true},
        // At a scale of 1000 the 142 thick band is under the 2000 wide aim.
        {"small bow: the band's middle", bow, 1000, CMPoint(2000, -850), true},
        {"small bow: beyond its drawing, within the aim", bow, 1000, CMPoint(2000, -1600), true},
        {"small bow: its floor", bow, 1000, CMPoint(2000, -200), false},
        {"small bow: far beyond the aim", bow, 1000, CMPoint(2000, -2100), false},
    };
    for (const auto& c : cases) {
        ItemsScene scene;
        scene.plan.m_mapping.m_scale = c.scale;
        const auto window = tarvex_test::AddRealItem(scene, scene.room, 0, 2000, c.make);
        ASSERT_TRUE(window) << c.name;
        window->m_size = 2000;
        window->m_depth = 700;
        scene.editor.m_GetItemEditorServices().m_PrepareItem(scene.editor, nullptr, window, false, 0);
        EXPECT_EQ(scene.editors->m_CanPlaceAt(scene.editor, *window, -1, nullptr, scene.plan.m_mapping, c.point), c.hit)
            << c.name;
        // A handle of the bay is hit wherever the common rule finds it.
        if (!c.hit && c.scale == 10000) {
            EXPECT_TRUE(scene.editors->m_CanPlaceAt(scene.editor, *window, 2, nullptr, scene.plan.m_mapping,
                                                    CMPoint(2000, -400)))
                << c.name;
        }
    }
}

// The bay's shape is kept as offsets from the window, so a window moved with
// its room is still told apart without being drawn again.
TEST(RoomItemTargets, ABayMovedWithItsRoomKeepsItsClickShape)
{
    ItemsScene scene;
    const auto window = tarvex_test::AddRealItem(scene, scene.room, 0, 2000, [](Tarvex::RealItemCreator& m) {
        return m.m_CreateWindowSquareBay();
    });
    window->m_size = 2000;
    window->m_depth = 700;
    scene.editor.m_GetItemEditorServices().m_PrepareItem(scene.editor, nullptr, window, false, 0);
    for (const auto& wall : scene.room->m_walls)
        wall->m_start += CMPoint(5000, 0);
    window->m_RecalculatePosition();
    window->m_bounds = CMRect(window->m_bounds.m_left + 5000, window->m_bounds.m_top, window->m_bounds.m_right + 5000,
                              window->m_bounds.m_bottom);
    EXPECT_FALSE(scene.editors->m_CanPlaceAt(scene.editor, *window, -1, nullptr, scene.plan.m_mapping,
                                             CMPoint(7000, -400)));
    EXPECT_TRUE(scene.editors->m_CanPlaceAt(scene.editor, *window, -1, nullptr, scene.plan.m_mapping,
                                            CMPoint(7000, -800)));
}

} // namespace
