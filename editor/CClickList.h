#pragma once

// The editor's list of hit-test targets for what is on screen now. It is
// emptied and filled again (m_Rebuild) whenever a redraw marks it stale, in
// an order fixed by the editor's mode; the target found at a point is the
// one added last among those whose exact test passes, so later means on
// top. While a drag lasts the list keeps the targets it had when the drag
// began.

#include <memory>
#include <vector>

#include "core/CMPoint.h"

class CFloor;
class CQVRBaseApp_Edit;
class CQVRDrawTextMeasurer;
class CQVRMapping;
class CQVRObject;
class CRoom;
class CRoomItem;

namespace Tarvex {
class DrawDataForFloor;
}

namespace Tarvex::editor {

class ClickItem;
class DrawDataInEditor;
class RoomFillClickItem;
class RoomItemClickItem;
class Tracker;

class CClickList {
public:
    CClickList();
    virtual ~CClickList();

    CClickList(const CClickList&) = delete;
    CClickList& operator=(const CClickList&) = delete;

    // Takes the item (non-null) and appends it.
    void m_AddItem(std::unique_ptr<ClickItem> item);
    // The same for an item made shared (one allocation with its count, for
    // the targets every room and item adds on every frame).
    void m_AddSharedItem(std::shared_ptr<ClickItem> item);
    // The target under the pixel point, or empty. A target fronting for a UI
    // element whose action is disabled is passed over.
    std::shared_ptr<ClickItem> m_FindItemAt(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer,
                                            const CQVRMapping& mapping, const CMPoint& pixel) const;
    bool m_FindForObject(const CQVRObject* object) const;
    // Empties and fills the list for the editor's current state. The floor's
    // record in the frame's draw data (made there when missing) goes to the
    // builders that read it; without draw data they get none.
    void m_Rebuild(CQVRBaseApp_Edit& editor, DrawDataInEditor* drawData = nullptr);
    void m_Clear();

    // The active tracker's own targets.
    virtual void m_AddTrackerItems(Tracker& tracker);
    void m_AddPanelItems(CQVRBaseApp_Edit& editor);
    void m_AddDialogItems(CQVRBaseApp_Edit& editor);
    void m_AddPlanItems(CQVRBaseApp_Edit& editor, DrawDataForFloor* floorData = nullptr);
    // The targets of the current floor and room.
    void m_Build(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& currentRoom, CFloor& floor,
                 DrawDataForFloor* floorData = nullptr);
    void m_AddRoomFills(CFloor& floor);
    // The press target of a room item (part -1 over its bounds). A target
    // holds nothing but its item, part and rectangle, so the one made for
    // the same item and bounds when the list was last filled is taken again
    // (the rooms and items come in the same order from fill to fill) instead
    // of a new one.
    void m_AddRoomItemTarget(const std::shared_ptr<CRoomItem>& item);
    void m_AddEnergyViewItems(CQVRBaseApp_Edit& editor, CFloor& floor, DrawDataForFloor* floorData = nullptr);
    void m_AddStairsReachingFloor(CQVRBaseApp_Edit& editor, CFloor& floor);

    // The one-click offers: the reset of an out-of-scale wall size, the
    // fine-tune buttons and the bump buttons (their targets), defined with
    // the offers.
    class ResetInternalWallSize;
    class FineTuneLinesPlusMinusItem;
    class BumpClickItem;

    const std::vector<std::shared_ptr<ClickItem>>& m_GetItems() const { return m_items; }
    bool m_IsEmpty() const { return m_items.empty(); }

private:
    // The floor title's target (part -1, over the title's bounds).
    void m_AddFloorTitle(CFloor& floor);

    std::vector<std::shared_ptr<ClickItem>> m_items;
    // The room fills' and room items' targets of this fill in the order they
    // were added, and those of the fill before with how far each was taken
    // again (see m_AddRoomItemTarget).
    template <typename Target> struct KeptTargets {
        std::vector<std::shared_ptr<Target>> now;
        std::vector<std::shared_ptr<Target>> before;
        std::size_t taken = 0;

        void m_StartFill();
    };
    KeptTargets<RoomFillClickItem> m_roomFills;
    KeptTargets<RoomItemClickItem> m_itemTargets;
    // Set once the panel items of the current drag have been appended.
    bool m_trackerPanelsAdded = false;
};

} // namespace Tarvex::editor
