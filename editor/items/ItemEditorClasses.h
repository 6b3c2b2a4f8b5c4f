#pragma once

// The item editors: one stateless class per item type, all derived from
// ItemEditorBase. Types whose own behaviour is still to come use the base
// behaviour; the table in ItemEditors holds one object of each.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/CMLine.h"
#include "editor/ItemDragServices.h"

class CMetaDraw;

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
    // The depth line: from m_GetDepthMeasureOrigin into the room (against
    // the wall's normal (dy, -dx)) by the measure depth, square to the wall.
    void m_DrawDragExtras(CQVRBaseApp_Edit& editor, const CRoomItem& item, Tarvex::Drawing& surface, bool newItem,
                          bool resize) override;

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

    // Lays the item out for the frame after its display list was made sure
    // of (the frame's item preparation); nothing in the base.
    virtual void m_PrepareForDrawing(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& /*item*/,
                                     bool /*energyView*/)
    {
    }

    // Whether the plan point hits the item (part: the click target's part,
    // -1 the whole item); empty for the common rule of the item's bounds
    // and drawing.
    virtual std::optional<bool> m_HitTest(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& /*item*/,
                                          const CQVRMapping& /*mapping*/, const CMPoint& /*plan*/, int32_t /*part*/)
    {
        return std::nullopt;
    }

    // ---- asked through the item editors' own table ------------------------------------
    // The item is hit at the plan point once the click list found it within
    // its bounds (part -1: the whole item), when m_HitTest left the common
    // rule; by default always.
    virtual bool m_HitTestWithinBounds(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& /*item*/, int32_t /*part*/,
                           const CMPoint& /*plan*/) const
    {
        return true;
    }
    // Adds the type's own records to the item's display list after the item
    // drew its own (the list is rebuilt); by default nothing.
    virtual void m_RecreateDrawing(CQVRBaseApp_Edit& /*editor*/, CRoomItem& /*item*/, CMetaDraw& /*list*/) { }
    // Draws the item on the plan as the painter shows it: by default its
    // drawing through the meta-item editors.
    virtual void m_DrawInPlan(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface,
                              const std::shared_ptr<CRoomItem>& item, bool energyView)
    {
        m_DrawHighlight(editor, surface, item, energyView);
    }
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
// The add-title tool: TitleEditors.h.
class RoomItemSplitterEditor : public ActionItemEditor { };

// The stairs editors are in StairsEditors.h.


// Room and floor titles: TitleEditors.h.

// Lines, notes, SVG items, basins, baths and the compass: MarkupItemEditors.h.
class RoomItemWorktopEditor : public ItemEditorBase { };

} // namespace Tarvex::editor

// The editors of doors, windows, fittings, cupboards and heating equipment,
// in files of their own.
#include "editor/items/FittingEditors.h" // IWYU pragma: export
#include "editor/items/OpeningEditors.h" // IWYU pragma: export
