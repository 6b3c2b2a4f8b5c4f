#pragma once

// The drag handles of a selected room item: the two ends of a wall item, its
// depth, its rotation and the handles an item type adds of its own. The
// editor keeps the handles of each item in its handle map (by item id and
// kind); a press on a handle's target starts an ItemHandleTracker, which
// applies the drag rule of the handle's kind at every movement.

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/CMPoint.h"
#include "core/CQVRObject.h"
#include "editor/ItemDragServices.h"
#include "editor/Tracker.h"

class CQVRMapping;
class CRoomItem;

namespace Tarvex::editor {

class CClickList;

// Handle kinds with a drag rule of their own.
inline constexpr int32_t s_handleLowEnd = 0;
inline constexpr int32_t s_handleHighEnd = 1;
inline constexpr int32_t s_handleDepth = 2;
inline constexpr int32_t s_handleRotation = 6;

class ItemHandle : public CQVRObject {
public:
    ItemHandle(const std::shared_ptr<CRoomItem>& item, const CMPoint& offset, int32_t kind)
        : m_item(item), m_offset(offset), m_kind(kind)
    {
    }
    // The grabbed handle is highlighted while it has not moved.
    virtual bool m_ShowsDragHighlight() const { return true; }

    std::weak_ptr<CRoomItem> m_item;
    // Relative to the item's position, plan units.
    CMPoint m_offset;
    int32_t m_kind = 0;
};

// The break line of stairs: dragged without the highlight.
class ItemHandleStairsBreak : public ItemHandle {
public:
    using ItemHandle::ItemHandle;
    bool m_ShowsDragHighlight() const override { return false; }
};

// The handles of every item, by item id and then by kind (ascending). The
// map is emptied whenever a plan is loaded, restored by undo or closed: the
// items are then new objects, and a handle bound to an old one would do
// nothing.
class ItemHandleMap {
public:
    std::shared_ptr<ItemHandle> m_FindHandle(const CRoomItem& item, int32_t kind) const;
    // Makes the item's handles match the list. While a tracker is active no
    // handle is removed (the dragged one survives); every handle kept is
    // bound to this item, which may be a new object with an old id.
    void m_UpdateHandles(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                         const std::vector<ItemHandleEntry>& handles);
    void m_RemoveOtherHandles(const CRoomItem& item, const std::vector<ItemHandleEntry>& handles);
    // One target of 32 x 32 pixels per handle, in ascending kind.
    void m_AddHandleClickItems(const CRoomItem& item, CClickList& list, const CQVRMapping& mapping) const;
    void m_DrawHandles(CQVRBaseApp_Edit& editor, const CRoomItem& item, Tarvex::Drawing& surface,
                       const ItemHandle* highlighted) const;
    // Moves the end of kind K along the item's wall with the pointer.
    void m_DragAlongWall(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& plan, int32_t kind) const;
    void m_Clear() { m_handles.clear(); }
    std::size_t m_GetItemCount() const { return m_handles.size(); }

private:
    std::unordered_map<int32_t, std::map<int32_t, std::shared_ptr<ItemHandle>>> m_handles;
};

// One step of a handle drag: the end, depth or rotation rule by kind, then
// the item is attached, refitted and its drawing rebuilt.
void DragItemHandle(ItemHandleMap& map, CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                    const CQVRMapping& mapping, int32_t kind, const CMPoint& plan, int32_t thickness);

// Within this angle of a quarter turn a rotation becomes the quarter turn.
inline constexpr double s_rotationSnap = 0.0872664626;

class ItemHandleTracker : public Tracker {
public:
    ItemHandleTracker(const std::shared_ptr<ItemHandle>& handle, const CMPoint& pressPoint);

    std::shared_ptr<CQVRObject> m_GetTrackedObject() const override;
    CMPoint m_GetStartPosition() const override { return m_startAnchor; }
    bool m_OnTrackerMouseMove(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, const CMPoint& plan) override;
    bool OnTrackerMouseUp(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& plan) override;
    void m_PrepareDraw(CQVRBaseApp_Edit& editor, bool energyView, DrawDataInEditor& drawData) override;
    void m_DrawOverlay(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, CQVRDrawTextMeasurer* measurer,
                       bool energyView, CClickList& clickList) override;
    void m_AddClickItems(CClickList& /*clickList*/) override { }

    void m_FinishDrag(CurrentCycle& cycle, const CMPoint& pressPoint, const CMPoint& plan);

    std::weak_ptr<ItemHandle> m_handle;
    CMPoint m_startOffset;
    CMPoint m_pressPoint;
    CMPoint m_startAnchor;
    bool m_showHighlight = true;

private:
    void m_DragOnRoomItem(CQVRBaseApp_Edit& editor, const CMPoint& plan);
    void m_DragFreeItem(CQVRBaseApp_Edit& editor, const CMPoint& plan);
};

// The editor's handle map (made on first use).
ItemHandleMap& GetItemHandles(CQVRBaseApp_Edit& editor);

} // namespace Tarvex::editor
