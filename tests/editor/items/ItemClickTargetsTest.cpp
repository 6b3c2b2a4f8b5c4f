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

} // namespace
