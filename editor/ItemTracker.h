#pragma once

// The drag of a placed room item: a wall item slides along its wall or goes
// over to another wall of its room, a free item moves as its type editor
// snaps it. A pointer that has not gone beyond 6 pixels moves nothing; the
// release then opens or closes the item's menu. While a catalogue item is
// being added the release drops it through the item adder instead.

#include <memory>

#include "core/CMPoint.h"
#include "editor/Tracker.h"

class CRoomItem;

namespace Tarvex::editor {

// Pixels the pointer must move before an item follows it.
inline constexpr int64_t s_itemMoveThresholdPixels = 6;

class ItemTracker : public Tracker {
public:
    ItemTracker(const std::shared_ptr<CRoomItem>& item, const CMPoint& pressPoint);

    std::shared_ptr<CQVRObject> m_GetTrackedObject() const override;
    CMPoint m_GetStartPosition() const override { return m_startAnchor; }
    bool m_OnTrackerMouseMove(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, const CMPoint& plan) override;
    bool OnTrackerMouseUp(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& plan) override;
    void m_PrepareDraw(CQVRBaseApp_Edit& editor, bool energyView, DrawDataInEditor& drawData) override;
    void m_DrawOverlay(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, CQVRDrawTextMeasurer* measurer,
                       bool energyView, CClickList& clickList) override;
    void m_AddClickItems(CClickList& /*clickList*/) override { }

    void m_MoveOnWall(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& plan);
    void m_FinishMove(CurrentCycle& cycle, const CMPoint& pressPoint, const CMPoint& plan);

    std::weak_ptr<CRoomItem> m_item;
    CMPoint m_pressPoint;
    CMPoint m_startAnchor;
    bool m_moved = false;
};

// The movement threshold in plan units for the mapping's scale (0 for a
// scale of 0).
int32_t ItemMoveThreshold(int64_t scale);

// Moves an item that belongs to no room (the compass being edited).
void MoveFreeItem(CQVRBaseApp_Edit& editor, const CMPoint& plan, CRoomItem& item);

} // namespace Tarvex::editor
