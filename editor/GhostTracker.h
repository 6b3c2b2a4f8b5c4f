#pragma once

// A catalogue item on its way to the plan: over a wall that takes it the
// ghost is the item as it would be placed there, anywhere else the entry's
// icon under the pointer. Released over the plan the adder places it,
// released over a target the release is a click on it, released elsewhere
// the addition is cancelled. The bottom toolbar is taken away while the
// ghost exists and given back when it goes.

#include <cstdint>
#include <memory>

#include "core/CMPoint.h"
#include "editor/Tracker.h"

class CRoom;
class CRoomItem;
class CWall;

namespace Tarvex::editor {

struct NewItemSettings;

class GhostTracker : public Tracker {
public:
    // The entry that always shows its icon, never a placed ghost.
    static constexpr int32_t s_iconOnlyEntry = 24;

    GhostTracker(CQVRBaseApp_Edit& editor, const std::shared_ptr<NewItemSettings>& settings, int32_t iconIndex);
    ~GhostTracker() override;
    GhostTracker(const GhostTracker&) = delete;
    GhostTracker& operator=(const GhostTracker&) = delete;

    bool m_OnTrackerHover(CurrentCycle& cycle, const CMPoint& plan) override;
    bool OnTrackerMouseUp(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& plan) override;
    void m_DrawOverlay(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, CQVRDrawTextMeasurer* measurer,
                       bool energyView, CClickList& clickList) override;
    void m_PrepareDraw(CQVRBaseApp_Edit& editor, bool energyView, DrawDataInEditor& drawData) override;
    void m_AddClickItems(CClickList& /*clickList*/) override { }
    void m_DrawGhostIcon(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const CMPoint& pixel) override;

    // The wall the new item would stand on at the point; empty when none.
    std::shared_ptr<CWall> m_MakeGhostItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& currentRoom,
                                           const CMPoint& plan, const CMPoint& pixel,
                                           const std::shared_ptr<CRoom>& room);

    CQVRBaseApp_Edit& m_editor;
    int32_t m_entryNumber = 0;
    int32_t m_entrySubNumber = 0;
    std::shared_ptr<CRoomItem> m_ghostItem;
    CMPoint m_iconPoint;
    int32_t m_iconIndex = -1;
    std::shared_ptr<CQVRObject> m_heldBottomToolbar;
    std::shared_ptr<NewItemSettings> m_settings;
};

} // namespace Tarvex::editor
