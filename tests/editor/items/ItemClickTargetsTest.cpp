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

} // namespace
