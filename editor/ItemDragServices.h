#pragma once

// What the drags of room items ask of the item catalogue and of the item type
// editors, which come above the editor core: the catalogue entry being added
// and the adder that places it, and the stateless editor of one item type.
// Every operation has the behaviour the drags rely on when a type adds
// nothing of its own, so the editor core drags items on its own; the
// composition root hands over the real ones through InputServices.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CRealPoint.h"

class CAction;
class CMetaDraw;
class CNormalWall;
class CQVRBaseApp_Edit;
class CQVRObject;
class CQVRDrawTextMeasurer;
class CQVRMapping;
class CRoom;
class CRoomItem;
class CWall;

struct StandardThicknesses;

namespace Tarvex {
class Drawing;
class ItemContext;
} // namespace Tarvex

namespace Tarvex {

// Makes the item of one catalogue entry: a probe to find a wall, the live
// picture under the pointer and the item that is kept (final set). Empty
// when the creator makes nothing for the wall. The caller positions the
// item, adds it to its room and applies the entry to it.
class IEditorRoomItemCreator {
public:
    IEditorRoomItemCreator() = default;
    virtual ~IEditorRoomItemCreator() = default;
    IEditorRoomItemCreator(const IEditorRoomItemCreator&) = delete;
    IEditorRoomItemCreator& operator=(const IEditorRoomItemCreator&) = delete;

    virtual std::shared_ptr<CRoomItem> m_CreateItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                                                    const std::shared_ptr<CWall>& wall, const CMPoint& point,
                                                    int32_t subType, bool final, const std::string& scriptName)
        = 0;
};

} // namespace Tarvex

namespace Tarvex::editor {

class CurrentCycle;
class ItemHandle;

// One entry of the item catalogue: its item kind (m_entryNumber), the
// sub-type its creator takes (m_entrySubNumber, -1 for none), the script name
// given to its creator and to a new item without one (m_text), the hints
// shown while it is placed, its shortcut rule (as "D,D;default=1":
// the keys, then options after the first ";") and its creator. The
// catalogue's entries are made once and never changed; they are shared by
// the catalogue, the adder and the ghost.
struct NewItemSettings {
    NewItemSettings() = default;
    NewItemSettings(int32_t itemKind, int32_t subType, std::string scriptName, std::string shortcut,
                    std::vector<std::string> hints, std::shared_ptr<Tarvex::IEditorRoomItemCreator> creator)
        : m_entryNumber(itemKind),
          m_entrySubNumber(subType),
          m_text(std::move(scriptName)),
          m_shortcut(std::move(shortcut)),
          m_hints(std::move(hints)),
          m_creator(std::move(creator))
    {
    }

    int32_t m_entryNumber = 0;
    int32_t m_entrySubNumber = 0;
    std::string m_text;
    std::string m_iconName;
    std::string m_shortcut;
    std::vector<std::string> m_hints;
    std::shared_ptr<Tarvex::IEditorRoomItemCreator> m_creator;
};

// One handle an item lists: its offset from the item's position and its kind.
struct ItemHandleEntry {
    CMPoint m_offset;
    int32_t m_kind = 0;
};

// A straight piece of a wall line in plan units: its start and its vector.
struct WallSegment {
    CRealPoint m_start;
    CRealPoint m_vector;
};

// The editor of one item type: the stateless object every operation on an
// item of that type asks (the drags, the handles, the frame, the menus). The
// defaults here need only the editor core and the layers below it; the item
// editors (editor/items/) add the rest.
class RoomItemExtenderEditor {
public:
    virtual ~RoomItemExtenderEditor() = default;

    // ---- the type's sizes and rules -------------------------------------------
    // The item may stand on a wall of a room marked as a cupboard.
    virtual bool m_AllowsCupboardWalls(const CRoomItem& /*item*/) const { return true; }
    // The type stands free in the room rather than against a wall.
    virtual bool m_IsFreeStanding() const { return false; }
    // Items enter the click list sorted by this value, ascending.
    virtual int32_t m_GetClickOrder(const CRoomItem& /*item*/) const { return 50; }
    // The width a new item of the type gets (0: none).
    virtual int32_t m_GetDefaultWidth() const { return 0; }
    // The stretch of the wall a new item of the type takes when centred at
    // the position: the width of its plan symbol when that has one, else the
    // type's default width, else its placement minimum (100 counting as 1000).
    virtual std::pair<int32_t, int32_t> m_GetSpanAt(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                                    const std::shared_ptr<CRoom>& room, int32_t position);
    // The stretch a new item leaves free at either end of its wall.
    virtual int32_t m_GetEndClearance(const CRoomItem& /*item*/) const { return 0; }
    // The item may take only the wall's stretch between its inner corners.
    virtual bool m_UsesInnerWallRange() const { return false; }
    // The depth the measurement line shows (-1: none) and the item's depth.
    virtual int32_t m_GetMeasureDepth(const CRoomItem& item) const;
    virtual int32_t m_GetDepthValue(const CRoomItem& item) const;
    // Where the depth measurement line of a wall item starts (new-item and
    // resize modes as given): with m the item's width, at least its minimum
    // for the mode, the wall point at its measured start and size for m plus
    // two standard internal wall thicknesses, moved off the wall by the
    // item's offset along the wall's normal (dy, -dx). The item's position
    // for an item without a wall.
    virtual CMPoint m_GetDepthMeasureOrigin(CQVRBaseApp_Edit& editor, const CRoomItem& item, bool newItem,
                                            bool resize);
    // The item's smallest width for the mode: its own minimum when positive,
    // else the handles' minimum while resized, the placement minimum while
    // new, the fitting minimum otherwise.
    int32_t m_GetMinWidthForMode(const CRoomItem& item, bool newItem, bool resize) const;
    // The centre of the item's bounding rectangle.
    virtual CMPoint m_GetCentre(const CRoomItem& item) const;
    // The smallest width of a newly placed item and of an item fitted to its
    // wall after a move.
    virtual int32_t m_GetMinPlacementWidth(const CRoomItem& /*item*/) const { return 100; }
    virtual int32_t m_GetMinFitWidth(const CRoomItem& /*item*/) const { return 10; }

    // ---- handles ---------------------------------------------------------------
    virtual int32_t m_GetMinWidth() const { return 100; }
    // The smallest width a handle leaves this item: the type's by default;
    // types whose minimum hangs on the item (its symbol, its door) refine it.
    virtual int32_t m_GetMinWidthFor(const CRoomItem& /*item*/) const { return m_GetMinWidth(); }
    virtual std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& /*item*/) const { return {}; }
    // The handles as the editor's state shows them (which floor is current,
    // what is being edited); by default the item's own list.
    virtual std::vector<ItemHandleEntry> m_GetHandlesFor(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& item) const
    {
        return m_GetHandles(item);
    }
    virtual std::shared_ptr<ItemHandle> m_CreateHandle(const std::shared_ptr<CRoomItem>& item, const CMPoint& offset,
                                                       int32_t kind);
    // One step of a handle drag: DragItemHandle with the plan's mapping and
    // standard internal wall thickness.
    virtual void m_OnHandleDrag(CQVRBaseApp_Edit& editor, ItemHandle& handle, const CMPoint& plan);
    // The width becomes the larger of size - distance and the minimum; the
    // end at the higher position along the wall stays. Returns half the new
    // width.
    virtual int32_t m_DecreaseWidth(CRoomItem& item, int32_t distance, int32_t minWidth);
    // The width becomes the larger of size + distance and the minimum; the
    // end at the lower position stays. Returns half the old width.
    virtual int32_t m_IncreaseWidth(CRoomItem& item, int32_t distance, int32_t minWidth);
    // The width, no longer than the item's wall when it has one.
    virtual void m_SetWidthClamped(CRoomItem& item, int32_t width);
    // The number pad's width: by default the same rule. The item editors
    // refine it per type.
    virtual void m_SetWidthClamped(CQVRBaseApp_Edit& editor, CRoomItem& item, int32_t width,
                                   const CQVRMapping& mapping);
    // The screen rectangle of the item's size label on its wall, where the
    // number pad shows the typed value: by default the item's bounds on
    // screen.
    virtual CMRect m_GetRectOnWall(CQVRBaseApp_Edit& editor, const CRoomItem& item, const CQVRMapping& mapping);
    // The stretch of its wall the item covers: (position - width/2, that + width).
    virtual std::pair<int32_t, int32_t> m_GetWallSpan(const CRoomItem& item) const;
    // The item is flush and square on a normal wall, so it can be fitted to it.
    virtual bool m_CanFitToWall(const CRoomItem& item) const;
    // Both ends of the segment lie along the line, between its start and end.
    virtual bool m_IsOnWallLine(const WallSegment& line, const WallSegment& segment) const;
    // Puts the item on the segment of its wall: as wide as the segment and
    // centred on it.
    virtual void m_PlaceOnSegment(CRoomItem& item, const WallSegment& segment);

    // ---- moving ----------------------------------------------------------------
    // A press on the item: its drag starts at the point (the item tracker)
    // and the item's anchor is kept as the drag's start.
    virtual void m_StartDrag(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item, const CMPoint& plan);
    virtual bool m_CanChangeWall(const CRoomItem& /*item*/) const { return true; }
    virtual bool m_UsesExtraWalls() const { return true; }
    // The type lines up with its wall's ends (cupboards).
    virtual bool m_IsAttachable() const { return false; }
    // The item stands on one side of its wall (doors).
    virtual bool m_UsesWallSide(const CRoomItem& /*item*/) const { return false; }
    // Moves a wall item along its wall to the point: its centre goes to the
    // point's position along the wall, at least -width/2 and at most the
    // wall's length + width/2.
    virtual void m_MoveToPoint(CRoomItem& item, const CMPoint& plan, const CMPoint& press);
    // Moves a free item to the point.
    virtual void m_SnapPosition(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& plan, const CMPoint& press);
    virtual void m_FitItemToWall(CQVRBaseApp_Edit& /*editor*/, CRoomItem& /*item*/, const CQVRMapping& /*mapping*/) { }
    virtual void m_FitItemToWallUsingDefault(CQVRBaseApp_Edit& /*editor*/, CRoomItem& /*item*/,
                                             const CQVRMapping& /*mapping*/, bool /*flag*/)
    {
    }
    // Places the item on its wall again when the type can; true when done.
    virtual bool m_RefitToWall(CQVRBaseApp_Edit& /*editor*/, CRoomItem& /*item*/) { return false; }
    // Places the item again and rebuilds its display list, which also lists
    // its handles.
    virtual void m_RebuildDrawing(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item);
    virtual void m_OnDragEnded(CQVRBaseApp_Edit& /*editor*/, CRoomItem& /*item*/, const CMPoint& /*start*/) { }
    // After a drag: re-attaches a wall item to its wall, refreshes it, opens
    // its menu when asked and marks the plan changed with "Move item".
    virtual void m_OnMoved(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item, bool openMenu,
                           const CMPoint& press, const CMPoint& plan);
    // A new item being placed from its catalogue entry, dragged from the
    // press to the point (equal for a click): the entry's symbol name, then
    // m_PlaceNewItem.
    virtual void m_ApplySettingsText(CQVRBaseApp_Edit& /*editor*/, CRoomItem& /*item*/, const CMPoint& /*press*/,
                                     const CMPoint& /*plan*/, bool /*shift*/,
                                     const std::shared_ptr<NewItemSettings>& /*settings*/)
    {
    }
    // The position, width and depth of a new item from the press and the
    // point along its wall (a click within 6 pixels, else a drag).
    virtual void m_PlaceNewItem(CQVRBaseApp_Edit& /*editor*/, CRoomItem& /*item*/, const CMPoint& /*press*/,
                                const CMPoint& /*plan*/, const std::shared_ptr<NewItemSettings>& /*settings*/,
                                bool /*mirror*/)
    {
    }
    // A new item added by a click at the point: placed, then as wide as the
    // stretch of wall its type takes there.
    virtual void m_SetupNewItem(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& /*item*/,
                                const std::shared_ptr<NewItemSettings>& /*settings*/, const CMPoint& /*plan*/)
    {
    }
    // A new wall item without a width of its own is stretched over the free
    // stretch of its wall.
    virtual void m_AttachToWall(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& /*item*/,
                                const std::shared_ptr<CRoom>& /*room*/, const CQVRMapping& /*mapping*/,
                                bool /*newItem*/)
    {
    }
    // After a handle changed the item's size: the item is kept on its wall.
    virtual void m_FitAfterResize(CQVRBaseApp_Edit& editor, CRoomItem& item) { m_RefitToWall(editor, item); }
    // The type's placement rules.
    virtual bool m_MirrorsByDragDirection() const { return false; }
    virtual bool m_MirrorsInFarHalf(const CRoomItem& /*item*/) const { return false; }
    virtual bool m_HasDepth() const { return false; }
    virtual int32_t m_GetPlacementDepth() const { return 0; }
    virtual int32_t m_GetDefaultDepth(const CRoomItem& /*item*/) const { return 0; }
    // The settings of the new item's catalogue entry were applied to it.
    virtual void m_OnSettingsApplied(CRoomItem& /*item*/, const std::shared_ptr<NewItemSettings>& /*settings*/) { }
    // A new item added by a click has been set up.
    virtual void m_AfterSetup(CRoomItem& /*item*/, const StandardThicknesses& /*thicknesses*/) { }
    // The wall a new item of the type would stand on at the point; none in
    // the base.
    virtual std::shared_ptr<CWall> m_FindWallAt(CQVRBaseApp_Edit& /*editor*/, CRoomItem& /*item*/,
                                                const std::shared_ptr<CRoom>& /*currentRoom*/,
                                                const CQVRMapping& /*mapping*/, const CMPoint& /*plan*/,
                                                const CMPoint& /*pixel*/)
    {
        return {};
    }

    // ---- drawing ---------------------------------------------------------------
    // Whether the pointer's pixel hits the part of the item (-1: the item as
    // a whole). Asked of the hovered item as it is drawn: it draws in the
    // hovered colour only when the pointer is on it as a whole. True by
    // default.
    virtual bool m_HitTestPart(const CRoomItem& /*item*/, const CQVRMapping& /*mapping*/, const CMPoint& /*pixel*/,
                               int32_t /*part*/) const
    {
        return true;
    }
    // Fills the item's alternative display list, the form the energy view
    // draws: by default the item draws it itself (CRoomItem::m_DrawFurther).
    virtual void m_ForwardToItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                 const CQVRMapping& mapping, CMetaDraw& list, Tarvex::ItemContext* context);
    // A new item of the type dragged in from the catalogue is drawn as its
    // highlight (m_DrawHighlight) rather than as the item (m_DrawItem).
    virtual bool m_DrawsGhostAsHighlight() const { return false; }
    // Drawn after the dimension lines while the item is dragged, when its
    // measure depth is 0 or more (new-item and resize modes as given):
    // nothing here; the item editors draw the depth line.
    virtual void m_DrawDragExtras(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& /*item*/,
                                  Tarvex::Drawing& /*surface*/, bool /*newItem*/, bool /*resize*/)
    {
    }
    // Lays the item's draw data out for the frame.
    virtual void m_RegisterWithRoom(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& /*item*/,
                                    bool /*energyView*/)
    {
    }
    virtual void m_DrawHighlight(CQVRBaseApp_Edit& /*editor*/, Tarvex::Drawing& /*surface*/,
                                 const std::shared_ptr<CRoomItem>& /*item*/, bool /*energyView*/)
    {
    }
    virtual void m_DrawItemMeasurements(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& /*item*/,
                                        Tarvex::Drawing& /*surface*/, CQVRDrawTextMeasurer* /*measurer*/,
                                        bool /*adding*/, bool /*second*/)
    {
    }
    virtual void m_DrawTrackerExtras(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& /*item*/,
                                     Tarvex::Drawing& /*surface*/)
    {
    }
    // Draws the item's display list (its second list when asked and it has
    // one); false without a list to draw.
    virtual bool m_DrawItem(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface,
                            const std::shared_ptr<CRoomItem>& item, bool alternative, bool allRecords);

    // ---- the menu and changes from outside --------------------------------------
    // Opens the item's menu through the item-menu role; false when the type
    // has none.
    virtual bool m_CreateMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item);
    // A room the item follows changed: the item fits itself to it again.
    virtual void m_AdaptToRoom(CRoomItem& /*item*/, const StandardThicknesses& /*thicknesses*/) { }
    // The item's floor was turned by a quarter turn.
    virtual void m_OnRotated(CRoomItem& /*item*/, bool /*clockwise*/) { }
};

// The catalogue's item adder, as the ghost and the item drags use it.
class ItemAdder {
public:
    virtual ~ItemAdder() = default;

    // The entry being added; empty when none.
    virtual std::shared_ptr<NewItemSettings> m_GetSettings() { return {}; }
    // Forgets the side remembered for the new item.
    virtual void m_ClearRememberedSide() { }
    // Lets go of the entry being added.
    virtual void m_ReleaseEntry() { }
    // The id of the wall the new item was last found on (-1: none).
    int32_t m_lastWallId = -1;
    // A new item of the entry for the room at the point; empty when none.
    virtual std::shared_ptr<CRoomItem> m_CreateItem(CQVRBaseApp_Edit& /*editor*/,
                                                    const std::shared_ptr<CRoom>& /*room*/, const CMPoint& /*plan*/,
                                                    const NewItemSettings& /*settings*/)
    {
        return {};
    }
    // The new item standing on the wall at the point, as it would be placed.
    virtual std::shared_ptr<CRoomItem> m_MakeItemOnWall(CQVRBaseApp_Edit& /*editor*/,
                                                        const std::shared_ptr<CWall>& /*wall*/, const CMPoint& /*plan*/)
    {
        return {};
    }
    // True when the entry's new item was placed at the point.
    virtual bool m_TryPlaceItem(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*pixel*/, const CMPoint& /*plan*/)
    {
        return false;
    }
    // Finishes the addition: fits the item, opens its menu, marks the plan
    // changed and drops the tracker.
    virtual void m_DropNewItem(CurrentCycle& /*cycle*/, const CMPoint& /*press*/, const CMPoint& /*plan*/) { }
    // The action that ends the addition without adding anything.
    virtual std::shared_ptr<CAction> m_MakeCancelAddingItem() { return {}; }

    // ---- the add-item buttons of the toolbars --------------------------------------
    // Keeps the add-item button (a UI element, weakly) and how it was used:
    // 1 clicked, 2 pressed; replaces the ones kept before.
    virtual void m_SetPressedButton(std::weak_ptr<CQVRObject> /*button*/, int32_t /*phase*/) { }
    // The kept button was clicked at the pixel (the plan point under it).
    virtual void m_OnButtonClicked(CurrentCycle& /*cycle*/, const CMPoint& /*pixel*/, const CMPoint& /*plan*/) { }
    // Starts adding the catalogue entry.
    virtual void m_AddItemUsingSettings(CQVRBaseApp_Edit& /*editor*/,
                                        const std::shared_ptr<NewItemSettings>& /*settings*/)
    {
    }
};

// The point at the position along the wall, moved off it by the offset
// along the wall's normal (dy, -dx) (a negative offset to the other side).
CMPoint PointOffWall(const CWall& wall, int32_t position, int32_t offset);
// The type editor of the item, from the editor's input services.
RoomItemExtenderEditor& GetItemEditor(CQVRBaseApp_Edit& editor, const CRoomItem& item);
// An item menu is on show.
bool IsItemMenuOnShow(CQVRBaseApp_Edit& editor);
// Closes the item menu when one is on show and updates the toolbar and hint.
void CloseItemMenuForDrag(CQVRBaseApp_Edit& editor);
// Lays the dragged item out for the frame: when the plan has a current room,
// its wall's drawing corners, or a free wall's display list made again; then
// its type's draw data.
void PrepareDraggedItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item, bool energyView);
// The dragged item's highlight, its measurements (with the two flags given)
// and its type's extra overlay.
void DrawDraggedItem(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, CQVRDrawTextMeasurer* measurer,
                     const std::shared_ptr<CRoomItem>& item, bool energyView, bool adding, bool second);
// The end of an item or handle drag: the click clock restarts, the tracker
// goes, the top toolbar is chosen again and the plan is drawn again.
void EndItemDrag(CQVRBaseApp_Edit& editor);
// Marks the overlay layer changed.
void MarkDragOverlayChanged(CQVRBaseApp_Edit& editor);
// A whole-view redraw with the plan's own sub-layer changed.
void RedrawPlanForDrag(CQVRBaseApp_Edit& editor);

} // namespace Tarvex::editor
