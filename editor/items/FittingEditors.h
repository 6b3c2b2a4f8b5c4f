#pragma once

// The editors of the items that stand against a room's wall besides doors
// and windows: garage doors and radiators, the fittings (fireplaces, hobs,
// showers, sinks, spaces, toilets, free wall pieces, worktops), built-in
// cupboards and the inert cupboard-room item, custom symbols with the water
// cylinder, and the two heat pumps. Each answers only what makes its kind
// differ from the base editor.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "editor/items/ItemEditorClasses.h"

namespace Tarvex::editor {

// ---- garage doors and radiators -------------------------------------------------------------

class RoomItemGarageDoorEditor : public ItemEditorBase {
public:
    int32_t m_GetMinPlacementWidth(const CRoomItem& /*item*/) const override { return 1000; }
    int32_t m_GetMinWidth() const override { return 1000; }
    int32_t m_GetEndClearance(const CRoomItem& /*item*/) const override { return 100; }
    int32_t m_GetPlacementDepth() const override { return 300; }
    bool m_HasDepth() const override { return true; }
    // Both ends half the depth in, and the rotation handle behind the wall.
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
};

class RoomItemRadiatorEditor : public ItemEditorBase {
public:
    int32_t m_GetMinPlacementWidth(const CRoomItem& /*item*/) const override { return 500; }
    int32_t m_GetMinWidth() const override { return 500; }
    int32_t m_GetEndClearance(const CRoomItem& /*item*/) const override { return 100; }
    bool m_HasDepth() const override { return true; }
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
    // The mean position; the drag width, or 500 when the drag is shorter
    // than the radiator's own minimum (else the placement minimum).
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
    // A setting changed in the radiator's menu: its drawing is made afresh.
    void m_AfterMenuChange(CRoomItem& item) const;
    // On the energy view the radiator's size label stands beside it on its
    // wall, as a door's.
    void m_PrepareForDrawing(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                             bool energyView) override;
};

// ---- fittings ---------------------------------------------------------------------------------

class RoomItemFireplaceEditor : public ItemEditorBase {
public:
    int32_t m_GetMinPlacementWidth(const CRoomItem& /*item*/) const override { return 1250; }
    int32_t m_GetEndClearance(const CRoomItem& /*item*/) const override { return 100; }
    // Position ± 625 with a hearth, the position alone without.
    std::pair<int32_t, int32_t> m_GetSpanAt(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                            const std::shared_ptr<CRoom>& room, int32_t position) override;
    // The size and the chimney breast from a click or a drag.
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
    // A fireplace without a hearth resizes its chimney breast; otherwise the
    // base drag, the breast following the size (never under 1000).
    void m_OnHandleDrag(CQVRBaseApp_Edit& editor, ItemHandle& handle, const CMPoint& plan) override;
};

class RoomItemHobEditor : public ItemEditorBase {
public:
    int32_t m_GetDefaultWidth() const override { return 500; }
    bool m_HasDepth() const override { return true; }
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
};

class RoomItemShowerEditor : public ItemEditorBase {
public:
    int32_t m_GetDefaultWidth() const override { return 1100; }
    int32_t m_GetMinPlacementWidth(const CRoomItem& /*item*/) const override { return 500; }
    int32_t m_GetMinWidth() const override { return 500; }
    bool m_HasDepth() const override { return true; }
    int32_t m_GetMeasureDepth(const CRoomItem& item) const override;
    // Only a corner shower is mirrored in the far half of its wall.
    bool m_MirrorsInFarHalf(const CRoomItem& item) const override;
};

class RoomItemSinkEditor : public ItemEditorBase {
public:
    bool m_HasDepth() const override { return true; }
    // By the sink's symbol name.
    int32_t m_GetMinPlacementWidth(const CRoomItem& item) const override;
    int32_t m_GetMinWidthFor(const CRoomItem& item) const override;
    // Mirrored when released before the press; the drag width, at least the
    // minimum; the depth is kept.
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
};

class RoomItemSinkButlerEditor : public ItemEditorBase {
public:
    // The symbol's width and length where the pointer is released.
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
};

class RoomItemSpaceEditor : public ItemEditorBase {
public:
    int32_t m_GetMinPlacementWidth(const CRoomItem& /*item*/) const override { return 500; }
    int32_t m_GetMinWidth() const override { return 200; }
    int32_t m_GetPlacementDepth() const override { return 500; }
    bool m_HasDepth() const override { return true; }
    bool m_CanChangeWall(const CRoomItem& /*item*/) const override { return false; }
    int32_t m_GetMeasureDepth(const CRoomItem& item) const override;
    std::pair<int32_t, int32_t> m_GetSpanAt(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                            const std::shared_ptr<CRoom>& room, int32_t position) override;
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
};

class RoomItemToiletEditor : public ItemEditorBase {
public:
    int32_t m_GetDefaultWidth() const override { return 500; }
    std::pair<int32_t, int32_t> m_GetSpanAt(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                            const std::shared_ptr<CRoom>& room, int32_t position) override;
    // Only the rotation handle, 400 behind the wall line.
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
    void m_AttachToWall(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& /*item*/,
                        const std::shared_ptr<CRoom>& /*room*/, const CQVRMapping& /*mapping*/,
                        bool /*newItem*/) override
    {
    }
};

// A free piece of wall standing out of a room's wall.
class RoomItemWallEditor : public ItemEditorBase {
public:
    bool m_HasDepth() const override { return true; }
    bool m_CanChangeWall(const CRoomItem& /*item*/) const override { return false; }
    int32_t m_GetMeasureDepth(const CRoomItem& item) const override;
    std::pair<int32_t, int32_t> m_GetSpanAt(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                            const std::shared_ptr<CRoom>& room, int32_t position) override;
    // As thick as an internal wall, as deep as dragged out (500 by a click).
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
};

// A worktop: its position is its start, and it comes first in the click list.
class RoomItemWorktop2Editor : public ItemEditorBase {
public:
    int32_t m_GetClickOrder(const CRoomItem& /*item*/) const override { return 0; }
    bool m_HasDepth() const override { return true; }
    bool m_CanChangeWall(const CRoomItem& /*item*/) const override { return false; }
    bool m_CanFitToWall(const CRoomItem& /*item*/) const override { return false; }
    int32_t m_GetMeasureDepth(const CRoomItem& item) const override;
    // The depth line starts in the middle of the worktop's measured stretch
    // (moved off the wall by its offset), not past its end.
    CMPoint m_GetDepthMeasureOrigin(CQVRBaseApp_Edit& editor, const CRoomItem& item, bool newItem,
                                    bool resize) override;
    // From the press and release: the start, the length and the depth.
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
    // Each move shifts the start saved at the drag's first move.
    void m_MoveToPoint(CRoomItem& item, const CMPoint& plan, const CMPoint& press) override;
    void m_OnDragEnded(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& start) override;
    int32_t m_DecreaseWidth(CRoomItem& item, int32_t distance, int32_t minWidth) override;
    int32_t m_IncreaseWidth(CRoomItem& item, int32_t distance, int32_t minWidth) override;
    std::pair<int32_t, int32_t> m_GetWallSpan(const CRoomItem& item) const override;
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
    // The worktop takes the free stretch of its wall around its start.
    void m_AttachToWall(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                        const std::shared_ptr<CRoom>& room, const CQVRMapping& mapping, bool newItem) override;
    // The base setup, then the stretch around its start.
    void m_SetupNewItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                        const std::shared_ptr<NewItemSettings>& settings, const CMPoint& plan) override;
};

// ---- cupboards and custom symbols -------------------------------------------------------------

class RoomItemCupboardEditor : public ItemEditorBase { };

class RoomItemCupboardNormalEditor : public RoomItemCupboardEditor {
public:
    bool m_AllowsCupboardWalls(const CRoomItem& /*item*/) const override { return false; }
    bool m_CanChangeWall(const CRoomItem& /*item*/) const override { return false; }
    bool m_UsesExtraWalls() const override { return false; }
    bool m_IsAttachable() const override { return true; }
    int32_t m_GetMinPlacementWidth(const CRoomItem& /*item*/) const override { return 200; }
    int32_t m_GetMinFitWidth(const CRoomItem& item) const override;
    int32_t m_GetMeasureDepth(const CRoomItem& item) const override;
    // 500, or once the cupboard's standard door stands centred in its front
    // wall, that door's own minimum plus the kind's allowance.
    int32_t m_GetMinWidthFor(const CRoomItem& item) const override;
    // Position ± the door kind's half span.
    std::pair<int32_t, int32_t> m_GetSpanAt(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                            const std::shared_ptr<CRoom>& room, int32_t position) override;
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
    // Built into its room's extra walls: its three walls follow its corners.
    void m_AdaptToRoom(CRoomItem& item, const StandardThicknesses& thicknesses) override;
    // A plain outline once built into extra walls; else side panels beside
    // the door that fits its front, or two arrows when none fits.
    void m_RecreateDrawing(CQVRBaseApp_Edit& editor, CRoomItem& item, CMetaDraw& list) override;
    // A door of the cupboard's kind on its wall, for the room, as wide as
    // given, without frame or step; empty without a wall.
    std::shared_ptr<CRoomItem> m_CreateCupboardDoor(CRoomItem& cupboard, const std::shared_ptr<CRoom>& owner,
                                                    int32_t width) const;

    // The door kind's values: half span when placed, minimum width fitted
    // after a move, side margin beside the door, allowance over the door's
    // minimum width.
    struct DoorKindValues {
        int32_t halfSpan;
        int32_t minFit;
        int32_t margin;
        int32_t allowance;
    };
    static DoorKindValues KindValues(int32_t doorKind);
};

// Stands for a cupboard room: never hit, drawn or given a menu.
class RoomItemCupboardRoomEditor : public RoomItemCupboardEditor {
public:
    bool m_CanChangeWall(const CRoomItem& /*item*/) const override { return false; }
    bool m_UsesExtraWalls() const override { return false; }
    bool m_IsAttachable() const override { return true; }
    int32_t m_GetMeasureDepth(const CRoomItem& item) const override;
    bool m_HitTestWithinBounds(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& /*item*/, int32_t /*part*/,
                   const CMPoint& /*plan*/) const override
    {
        return false;
    }
    bool m_DrawItem(CQVRBaseApp_Edit& /*editor*/, Tarvex::Drawing& /*surface*/,
                    const std::shared_ptr<CRoomItem>& /*item*/, bool /*alternative*/, bool /*allRecords*/) override
    {
        return false;
    }
    void m_DrawHighlight(CQVRBaseApp_Edit& /*editor*/, Tarvex::Drawing& /*surface*/,
                         const std::shared_ptr<CRoomItem>& /*item*/, bool /*energyView*/) override
    {
    }
    bool m_CreateMenu(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& /*item*/) override
    {
        return false;
    }
};

// Catalogue symbols placed with the sizing rules the symbol declares.
class RoomItemCustomEditor : public ItemEditorBase {
public:
    bool m_IsFreeStanding() const override { return true; }
    bool m_HasDepth() const override { return true; }
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
    // A new item's wall fill is cleared.
    void m_OnSettingsApplied(CRoomItem& item, const std::shared_ptr<NewItemSettings>& settings) override;
};

// The water cylinder differs from a custom symbol only by its menu.
class RoomItemWaterCylinderEditor : public RoomItemCustomEditor { };

// ---- heat pumps --------------------------------------------------------------------------------

class RoomItemHeatPumpEditor : public ItemEditorBase {
public:
    bool m_IsFreeStanding() const override { return true; }
    bool m_HasDepth() const override { return true; }
    // Sized from the drag (500 × 500 by a click); pressed on the outer half
    // of the wall's thickness it is marked as standing outside.
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
};
class RoomItemASHPEditor : public RoomItemHeatPumpEditor { };
class RoomItemGSHPEditor : public RoomItemHeatPumpEditor { };

} // namespace Tarvex::editor
