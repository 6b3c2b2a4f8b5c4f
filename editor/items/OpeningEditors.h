#pragma once

// The editors of doors and windows: how wide a door or window dropped on a
// wall is, how it takes its size from the placing gesture, which side it
// opens to, where its handles are, which sizes the dimensions menu offers,
// and how bays are hit and drawn. A door or window whose wall has gone is
// left unchanged by every operation that needs the wall, which then answers
// as for an empty stretch.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "editor/items/ItemEditorClasses.h"

class CMetaDraw;
class CRoomItemDoor;
struct BayClickShape;
class ItemDrawTransform;

namespace Tarvex::editor {

// What every door editor shares.
class RoomItemDoorEditor : public ItemEditorBase {
public:
    // The width a new door takes in a free stretch of the length; 0 or less
    // fills the stretch. Every kind but the single and double door fills a
    // stretch shorter than 2500 and takes 2000 of a longer one.
    virtual int32_t m_GetWidthForGap(int32_t gap) const { return gap < 2500 ? 0 : 2000; }
    // The door has the width and sits in the middle of its wall (its first
    // leaf a quarter of the width before the middle for a double door).
    virtual bool m_IsCentredWithWidth(const CRoomItem& item, int32_t width) const;
    // Draws the door's symbol into the list with the caller's transform; the
    // last two flags of the symbol are never set here.
    virtual void m_DrawDoorSymbol(CRoomItemDoor& door, CMetaDraw& list, const ItemDrawTransform& transform,
                                  int32_t width, int32_t thickness, bool isExtraWall, int32_t hitLength,
                                  const StandardThicknesses& thicknesses);
    // The widths and heights the dimensions menu offers, in this order.
    virtual std::vector<int32_t> m_GetOfferedWidths() const;
    virtual std::vector<int32_t> m_GetOfferedHeights() const { return {1981, 2032, 2040}; }
    virtual bool m_OffersUnspecifiedHeight() const { return false; }
    // The dimensions menu's "Set as default" row and the width it stores.
    virtual bool m_ShowsSetAsDefault() const { return false; }
    virtual int32_t m_GetStandardWidth() const { return 0; }
    virtual int32_t m_GetStoredDefaultWidth(CQVRBaseApp_Edit& /*editor*/) const { return 0; }
    virtual void m_SetAsDefaultWidth(CQVRBaseApp_Edit& /*editor*/, int32_t /*width*/) { }

    bool m_AllowsCupboardWalls(const CRoomItem& /*item*/) const override { return false; }
    bool m_UsesInnerWallRange() const override { return true; }
    // A door that links two rooms stays on its wall.
    bool m_CanChangeWall(const CRoomItem& item) const override;
    int32_t m_GetEndClearance(const CRoomItem& /*item*/) const override { return 100; }
    int32_t m_GetMinPlacementWidth(const CRoomItem& /*item*/) const override { return 300; }
    int32_t m_GetMinWidth() const override { return 300; }
    // The free stretch around the position, or the gap's width centred there.
    std::pair<int32_t, int32_t> m_GetSpanAt(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                            const std::shared_ptr<CRoom>& room, int32_t position) override;
    // The mean position of press and release; the drag width when it exceeds
    // the placement minimum and the click threshold, else 0 (the stretch's
    // width follows). Frame and step are set.
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
    // One handle at each end on the wall line.
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
    // Shown on the energy plan only on a room's outline wall; doors into
    // outside, external or house-side rooms only on the energy plan.
    void m_DrawInPlan(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const std::shared_ptr<CRoomItem>& item,
                      bool energyView) override;
    // On the energy view the door's size label stands beside it on its wall.
    void m_PrepareForDrawing(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                             bool energyView) override;

protected:
    // The free stretch of the door's wall around the position, from its room;
    // (0, 0) without a wall.
    std::pair<int32_t, int32_t> m_FreeStretch(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                              const std::shared_ptr<CRoom>& room, int32_t position) const;
};

class RoomItemDoorPatioEditor : public RoomItemDoorEditor { };
class RoomItemDoorSlidingEditor : public RoomItemDoorEditor { };
class RoomItemDoorFoldingEditor : public RoomItemDoorEditor { };
class RoomItemDoorOpeningEditor : public RoomItemDoorEditor {
public:
    int32_t m_GetMinPlacementWidth(const CRoomItem& /*item*/) const override { return 600; }
};
class RoomItemDoorBifoldEditor : public RoomItemDoorEditor {
public:
    int32_t m_GetEndClearance(const CRoomItem& /*item*/) const override { return 0; }
};

// A single door: the stored default width (the standard 762 while none is
// stored), dropped where the pointer is released, hinged on the side the
// caller asks, opening to the side where the gesture ends.
class RoomItemDoorSingleEditor : public RoomItemDoorEditor {
public:
    static constexpr int32_t s_standardWidth = 762;

    int32_t m_GetWidthForGap(int32_t /*gap*/) const override { return 600; }
    int32_t m_GetEndClearance(const CRoomItem& /*item*/) const override { return 0; }
    int32_t m_GetMinPlacementWidth(const CRoomItem& /*item*/) const override { return 600; }
    bool m_ShowsSetAsDefault() const override { return true; }
    int32_t m_GetStandardWidth() const override { return s_standardWidth; }
    int32_t m_GetStoredDefaultWidth(CQVRBaseApp_Edit& editor) const override;
    // Stores the width and writes it to the settings as "SingleDoorDefaultWidth".
    void m_SetAsDefaultWidth(CQVRBaseApp_Edit& editor, int32_t width) override;
    std::pair<int32_t, int32_t> m_GetSpanAt(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                            const std::shared_ptr<CRoom>& room, int32_t position) override;
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
    // Both ends half the depth into the room, and the rotation handle.
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
    void m_AttachToWall(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& /*item*/,
                        const std::shared_ptr<CRoom>& /*room*/, const CQVRMapping& /*mapping*/,
                        bool /*newItem*/) override
    {
    }
};

// A double door: always 1524 wide when dropped; its origin is the middle
// of its first leaf, a quarter of the width from its start end.
class RoomItemDoorDoubleEditor : public RoomItemDoorEditor {
public:
    static constexpr int32_t s_width = 1524;

    int32_t m_GetWidthForGap(int32_t /*gap*/) const override { return s_width; }
    int32_t m_GetEndClearance(const CRoomItem& /*item*/) const override { return 0; }
    int32_t m_GetMinPlacementWidth(const CRoomItem& /*item*/) const override { return 1200; }
    int32_t m_GetMinWidth() const override { return 600; }
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
    // The ends of the two leaves, half the depth into the room.
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
    // Narrowing keeps the far end where it was; answers three quarters of
    // the new width.
    int32_t m_DecreaseWidth(CRoomItem& item, int32_t distance, int32_t minWidth) override;
    // The door covers [onSide - size/4, onSide + 3 size/4].
    std::pair<int32_t, int32_t> m_GetWallSpan(const CRoomItem& item) const override;
    // A door set up on a stretch has its origin a quarter of the way in.
    void m_AfterSetup(CRoomItem& item, const StandardThicknesses& thicknesses) override;
    void m_DrawDoorSymbol(CRoomItemDoor& door, CMetaDraw& list, const ItemDrawTransform& transform, int32_t width,
                          int32_t thickness, bool isExtraWall, int32_t hitLength,
                          const StandardThicknesses& thicknesses) override;
    void m_AttachToWall(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& /*item*/,
                        const std::shared_ptr<CRoom>& /*room*/, const CQVRMapping& /*mapping*/,
                        bool /*newItem*/) override
    {
    }
};

// What every window editor shares.
class RoomItemWindowEditor : public ItemEditorBase {
public:
    // The heights the dimensions menu offers; windows offer no widths.
    virtual std::vector<int32_t> m_GetOfferedHeights() const { return {600, 700, 850}; }

    bool m_UsesInnerWallRange() const override { return true; }
    int32_t m_GetEndClearance(const CRoomItem& /*item*/) const override { return 100; }
    // While dragged a window looks for its wall among the normal walls only.
    bool m_UsesExtraWalls() const override { return false; }
    int32_t m_GetDepthValue(const CRoomItem& /*item*/) const override { return 0; }
    // The free stretch up to 2500, else the kind's width centred there.
    std::pair<int32_t, int32_t> m_GetSpanAt(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                            const std::shared_ptr<CRoom>& room, int32_t position) override;
    // The mean position; the drag width when the drag reaches the click
    // threshold and exceeds the placement minimum, else 0.
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
    // Both ends on the wall line.
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
    // On the energy view a window that shows its size label has it beside
    // it on its wall.
    void m_PrepareForDrawing(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                             bool energyView) override;
    // While dragged: the measured depth as a dimension line square to the
    // wall from the middle of the window's stretch for the mode (none while
    // not measured).
    void m_DrawDragExtras(CQVRBaseApp_Edit& editor, const CRoomItem& item, Tarvex::Drawing& surface, bool newItem,
                          bool resize) override;

protected:
    // The kind's own width (1000 normal and skylight, 2000 the bays).
    virtual int32_t m_GetKindWidth() const { return 1000; }
};

class RoomItemWindowNormalEditor : public RoomItemWindowEditor { };

// The three bays: a projection from the gesture, a click inside the bay
// does not select the window, the outline is rebuilt from the layout.
class RoomItemWindowBayEditor : public RoomItemWindowEditor {
public:
    // The projection: the drag across the wall into the outside when it
    // reaches the wall's thickness + 200 and the drag along reaches the
    // click threshold, else the wall's thickness + 200.
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
    // A point in the bay's floor (see m_IsInBay) does not hit the window:
    // the bay is selected by its frame, and a click into it reaches the room.
    bool m_HitTestWithinBounds(CQVRBaseApp_Edit& editor, const CRoomItem& item, int32_t part, const CMPoint& plan) const override;
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
    // Keeps the bay's shape as drawn for the click test (the window's
    // BayClickShape): its four corners, and what the kind adds.
    void m_RecreateDrawing(CQVRBaseApp_Edit& editor, CRoomItem& item, CMetaDraw& list) override;

protected:
    int32_t m_GetKindWidth() const override { return 2000; }
    // Whether an offset from the window's position lies in the bay's floor:
    // inside its corner quad.
    virtual bool m_IsInBay(const BayClickShape& shape, const CMPoint& offset) const;
    // Adds the kind's own parts of the shape, drawn with the transform.
    virtual void m_KeepKindShape(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& /*item*/,
                                 const ItemDrawTransform& /*transform*/, BayClickShape& /*shape*/) const
    {
    }
};

// An angled bay's floor is its corner quad and its outline over the opening.
class RoomItemWindowAngledBayEditor : public RoomItemWindowBayEditor {
public:
    int32_t m_GetDefaultDepth(const CRoomItem& item) const override;

protected:
    bool m_IsInBay(const BayClickShape& shape, const CMPoint& offset) const override;
    void m_KeepKindShape(CQVRBaseApp_Edit& editor, const CRoomItem& item, const ItemDrawTransform& transform,
                         BayClickShape& shape) const override;
};
// A bow's floor is its corner quad and the bulge under its inner arc. A bow
// drawn so small that its frame band is thinner than about 20 pixels is hit
// only on a band of that width along the middle of its frame.
class RoomItemWindowBowEditor : public RoomItemWindowBayEditor {
public:
    int32_t m_GetDefaultDepth(const CRoomItem& item) const override;
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
    std::optional<bool> m_HitTest(CQVRBaseApp_Edit& editor, const CRoomItem& item, const CQVRMapping& mapping,
                                  const CMPoint& plan, int32_t part) override;

protected:
    bool m_IsInBay(const BayClickShape& shape, const CMPoint& offset) const override;
    void m_KeepKindShape(CQVRBaseApp_Edit& editor, const CRoomItem& item, const ItemDrawTransform& transform,
                         BayClickShape& shape) const override;
};
class RoomItemWindowSquareBayEditor : public RoomItemWindowBayEditor {
public:
    int32_t m_GetDefaultDepth(const CRoomItem& item) const override;
    // The ends half the wall's thickness inside the width (at least 300),
    // and the projection (at least 250) out from the wall.
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
};

// A skylight: always 1000 wide where dropped, whatever is on the wall; it
// stands free in the room and may overlap its neighbours.
class RoomItemWindowSkylightEditor : public RoomItemWindowEditor {
public:
    bool m_IsFreeStanding() const override { return true; }
    bool m_HasDepth() const override { return true; }
    int32_t m_GetMeasureDepth(const CRoomItem& item) const override;
    int32_t m_GetDepthValue(const CRoomItem& item) const override;
    std::pair<int32_t, int32_t> m_GetSpanAt(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                            const std::shared_ptr<CRoom>& room, int32_t position) override;
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
    // Both ends on the wall line and the depth handle at the far side.
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
    // On the energy view the skylight's size label stands against the wall
    // of its room nearest to its centre (its own wall when none is found).
    void m_PrepareForDrawing(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                             bool energyView) override;
    // The depth line of every item (the window's line is the bays').
    void m_DrawDragExtras(CQVRBaseApp_Edit& editor, const CRoomItem& item, Tarvex::Drawing& surface, bool newItem,
                          bool resize) override
    {
        ItemEditorBase::m_DrawDragExtras(editor, item, surface, newItem, resize);
    }
};

} // namespace Tarvex::editor
