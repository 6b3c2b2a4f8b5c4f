#pragma once

// The item editors: one stateless class per item type, all derived from
// ItemEditorBase. Types whose own behaviour is still to come use the base
// behaviour; the table in ItemEditors holds one object of each.

#include <cstdint>
#include <memory>

#include "core/CMLine.h"
#include "editor/ItemDragServices.h"

namespace Tarvex::editor {

class ItemEditors;

// The base of every item editor: the defaults that need the item editors'
// own code (the display-list replay through the meta-item editors, fitting
// to the wall, the display-list rebuild).
class ItemEditorBase : public RoomItemExtenderEditor {
public:
    void m_FitItemToWall(CQVRBaseApp_Edit& editor, CRoomItem& item, const CQVRMapping& mapping) override;
    void m_FitItemToWallUsingDefault(CQVRBaseApp_Edit& editor, CRoomItem& item, const CQVRMapping& mapping,
                                     bool newItem) override;
    bool m_RefitToWall(CQVRBaseApp_Edit& editor, CRoomItem& item) override;
    void m_RebuildDrawing(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item) override;
    void m_DrawHighlight(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const std::shared_ptr<CRoomItem>& item,
                         bool energyView) override;
    bool m_DrawItem(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const std::shared_ptr<CRoomItem>& item,
                    bool alternative, bool allRecords) override;
    // The dimension lines of a wall item while it is dragged: from the
    // wall's start to the item, across the item, and on to the wall's end.
    void m_DrawItemMeasurements(CQVRBaseApp_Edit& editor, const CRoomItem& item, Tarvex::Drawing& surface,
                                CQVRDrawTextMeasurer* measurer, bool adding, bool resize) override;

    // ---- placing, moving and handles ------------------------------------------------
    // The entry's symbol name for an item without one, then the placement.
    void m_ApplySettingsText(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                             bool mirror, const std::shared_ptr<NewItemSettings>& settings) override;
    // A click (within 6 pixels along the wall) gives the symbol's or the
    // type's width, at least the placement minimum; a drag without a default
    // width spans the drag, else centres the default width on the point.
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
    void m_SetupNewItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                        const std::shared_ptr<NewItemSettings>& settings, const CMPoint& plan) override;
    void m_AttachToWall(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                        const std::shared_ptr<CRoom>& room, const CQVRMapping& mapping, bool newItem) override;
    // The wall a new item's picture stands on: the current room's wall near
    // the point, another room's wall at the point, or the nearest wall of the
    // floor; the wall it was last over is kept while the point stays within
    // 8 pixels of it. Walls the item may not use give none.
    std::shared_ptr<CWall> m_FindWallAt(CQVRBaseApp_Edit& editor, CRoomItem& item,
                                        const std::shared_ptr<CRoom>& currentRoom, const CQVRMapping& mapping,
                                        const CMPoint& plan, const CMPoint& pixel) override;
    // A free item follows the pointer from where its drag started.
    void m_SnapPosition(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& plan, const CMPoint& press) override;
    // The item is kept within its wall after a handle changed its width.
    void m_FitAfterResize(CQVRBaseApp_Edit& editor, CRoomItem& item) override;
    // After a drag: the item goes back onto its wall, drawings are made
    // afresh, its menu is queued when asked and the plan is marked changed
    // ("Move item").
    void m_OnMoved(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item, bool openMenu, const CMPoint& press,
                   const CMPoint& plan) override;
    // An item without a drawing or bounds is placed; a position far off its
    // wall goes back to the wall's middle.
    void m_RegisterWithRoom(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                            bool energyView) override;
};

// The length of the point's perpendicular offset from the line when that
// offset lies along the line's normal (-dy, dx): its components in a ratio
// of 0.98 to 1.02 to the normal's, and pointing the normal's way for a line
// along an axis; else 0.
int32_t GetOffsetAlongItemNormal(const CMLine& line, const CMPoint& point);

// Editor of item types without an editor of their own (hyper rooms and their
// shapes, size items, curved stairs, unknown type numbers): the items are
// drawn as the plan renderer draws them, and nothing else acts on them.
class InertItemEditor : public ItemEditorBase {
public:
    int32_t m_GetClickOrder(const CRoomItem& /*item*/) const override { return 50; }
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& /*item*/) const override { return {}; }
    void m_OnHandleDrag(CQVRBaseApp_Edit& /*editor*/, ItemHandle& /*handle*/, const CMPoint& /*plan*/) override { }
    int32_t m_DecreaseWidth(CRoomItem& /*item*/, int32_t /*distance*/, int32_t /*minWidth*/) override { return 0; }
    int32_t m_IncreaseWidth(CRoomItem& /*item*/, int32_t /*distance*/, int32_t /*minWidth*/) override { return 0; }
    using ItemEditorBase::m_SetWidthClamped;
    void m_SetWidthClamped(CRoomItem& /*item*/, int32_t /*width*/) override { }
    bool m_CanFitToWall(const CRoomItem& /*item*/) const override { return false; }
    void m_PlaceOnSegment(CRoomItem& /*item*/, const WallSegment& /*segment*/) override { }
    bool m_CanChangeWall(const CRoomItem& /*item*/) const override { return false; }
    void m_MoveToPoint(CRoomItem& /*item*/, const CMPoint& /*plan*/, const CMPoint& /*press*/) override { }
    void m_SnapPosition(CQVRBaseApp_Edit& /*editor*/, CRoomItem& /*item*/, const CMPoint& /*plan*/,
                        const CMPoint& /*press*/) override
    {
    }
    void m_FitItemToWall(CQVRBaseApp_Edit& /*editor*/, CRoomItem& /*item*/, const CQVRMapping& /*mapping*/) override { }
    void m_FitItemToWallUsingDefault(CQVRBaseApp_Edit& /*editor*/, CRoomItem& /*item*/,
                                     const CQVRMapping& /*mapping*/, bool /*newItem*/) override
    {
    }
    bool m_RefitToWall(CQVRBaseApp_Edit& /*editor*/, CRoomItem& /*item*/) override { return false; }
    void m_RebuildDrawing(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& /*item*/) override { }
    void m_OnMoved(CurrentCycle& /*cycle*/, const std::shared_ptr<CRoomItem>& /*item*/, bool /*openMenu*/,
                   const CMPoint& /*press*/, const CMPoint& /*plan*/) override
    {
    }
    void m_DrawHighlight(CQVRBaseApp_Edit& /*editor*/, Tarvex::Drawing& /*surface*/,
                         const std::shared_ptr<CRoomItem>& /*item*/, bool /*energyView*/) override
    {
    }
    void m_DrawItemMeasurements(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& /*item*/, Tarvex::Drawing& /*surface*/,
                                CQVRDrawTextMeasurer* /*measurer*/, bool /*adding*/, bool /*resize*/) override
    {
    }
    bool m_CreateMenu(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& /*item*/) override
    {
        return false;
    }
    void m_AdaptToRoom(CRoomItem& /*item*/, const StandardThicknesses& /*thicknesses*/) override { }
    void m_OnRotated(CRoomItem& /*item*/, bool /*clockwise*/) override { }
};

// Items that act on the room rather than furnish it.
class ActionItemEditor : public ItemEditorBase { };
class RoomItemAddTitleExtenderEditor : public ActionItemEditor { };
class RoomItemSplitterEditor : public ActionItemEditor { };

// Doors list their end handles (their other operations come later): by
// default one at each end on the wall's face.
class RoomItemDoorEditor : public ItemEditorBase {
public:
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
};
class RoomItemDoorBifoldEditor : public RoomItemDoorEditor { };
// The ends of its two leaves, half the depth into the room.
class RoomItemDoorDoubleEditor : public RoomItemDoorEditor {
public:
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
};
class RoomItemDoorFoldingEditor : public RoomItemDoorEditor { };
class RoomItemDoorOpeningEditor : public RoomItemDoorEditor { };
class RoomItemDoorPatioEditor : public RoomItemDoorEditor { };
// Both ends half the depth into the room, and the rotation handle.
class RoomItemDoorSingleEditor : public RoomItemDoorEditor {
public:
    // The width and depth of a new single door while no default is stored.
    static constexpr int32_t s_standardWidth = 762;
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
    // A new single door takes the editor's single-door default width (the
    // standard width while none is stored), centred at the position.
    std::pair<int32_t, int32_t> m_GetSpanAt(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                            const std::shared_ptr<CRoom>& room, int32_t position) override;
};
class RoomItemDoorSlidingEditor : public RoomItemDoorEditor { };

class RoomItemWindowEditor : public ItemEditorBase { };
class RoomItemWindowAngledBayEditor : public RoomItemWindowEditor { };
class RoomItemWindowBowEditor : public RoomItemWindowEditor { };
class RoomItemWindowNormalEditor : public RoomItemWindowEditor { };
class RoomItemWindowSkylightEditor : public RoomItemWindowEditor { };
class RoomItemWindowSquareBayEditor : public RoomItemWindowEditor { };

// The stairs editors are in StairsEditors.h.

class RoomItemCupboardEditor : public ItemEditorBase { };
class RoomItemCupboardNormalEditor : public RoomItemCupboardEditor { };
class RoomItemCupboardRoomEditor : public RoomItemCupboardEditor { };

class RoomItemTitleEditor : public ItemEditorBase { };
class RoomItemTitleRoomEditor : public RoomItemTitleEditor { };
class RoomItemTitleFloorEditor : public RoomItemTitleEditor { };

class RoomItemCustomEditor : public ItemEditorBase { };
class RoomItemWaterCylinderEditor : public RoomItemCustomEditor { };

class RoomItemASHPEditor : public ItemEditorBase { };
class RoomItemBasinExtenderEditor : public ItemEditorBase { };
class RoomItemBathExtenderEditor : public ItemEditorBase { };
class RoomItemCompassEditor : public ItemEditorBase { };
class RoomItemFireplaceEditor : public ItemEditorBase { };
class RoomItemGarageDoorEditor : public ItemEditorBase { };
class RoomItemGSHPEditor : public ItemEditorBase { };
class RoomItemHobEditor : public ItemEditorBase { };
class RoomItemLineExtenderEditor : public ItemEditorBase { };
class RoomItemNoteExtenderEditor : public ItemEditorBase { };
class RoomItemRadiatorEditor : public ItemEditorBase { };
class RoomItemShowerEditor : public ItemEditorBase { };
class RoomItemSinkButlerEditor : public ItemEditorBase { };
class RoomItemSinkEditor : public ItemEditorBase { };
class RoomItemSpaceEditor : public ItemEditorBase { };
class RoomItemSvgEditor : public ItemEditorBase { };
class RoomItemToiletEditor : public ItemEditorBase { };
class RoomItemWallEditor : public ItemEditorBase { };
class RoomItemWorktopEditor : public ItemEditorBase { };
// Worktops come first among a room's click targets.
class RoomItemWorktop2Editor : public ItemEditorBase {
public:
    int32_t m_GetClickOrder(const CRoomItem& /*item*/) const override { return 0; }
};

} // namespace Tarvex::editor
