#pragma once

// The editors of the items that mark up a plan rather than furnish it: free
// lines, notes with an arrow, SVG symbols on walls, and the small editors of
// basins, baths and the compass. Each is stateless; the table in ItemEditors
// holds one object of each.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/items/ItemEditorClasses.h"

class RoomItemNote;
class RoomItemSvg;

namespace Tarvex {
class RoomItemLine;
}

namespace Tarvex::editor {

// A free straight line from its anchor to its end: placed by a drag (a click
// or a drag of 10 pixels or less gives the default 1500 down the plan), two
// end handles, hit near its segment, painted by itself with its length in a
// boxed label; a new line takes the editor's remembered line style.
class RoomItemLineExtenderEditor : public ItemEditorBase {
public:
    bool m_IsFreeStanding() const override { return true; }
    // The start (kind 1) and the end (kind 2), relative to the line's start.
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
    bool m_CanChangeWall(const CRoomItem& /*item*/) const override { return false; }
    bool m_CanFitToWall(const CRoomItem& /*item*/) const override { return false; }
    // Kind 1 moves the start (the end stays), kind 2 the end; other kinds
    // nothing. No snapping, no minimum length.
    void m_OnHandleDrag(CQVRBaseApp_Edit& editor, ItemHandle& handle, const CMPoint& plan) override;
    // A new line dragged in from the catalogue is painted by m_DrawHighlight
    // too.
    bool m_DrawsGhostAsHighlight() const override { return true; }
    // Lines are painted by m_DrawHighlight; their display list is empty.
    bool m_DrawItem(CQVRBaseApp_Edit& /*editor*/, Tarvex::Drawing& /*surface*/,
                    const std::shared_ptr<CRoomItem>& /*item*/, bool /*alternative*/, bool /*allRecords*/) override
    {
        return true;
    }
    // The line with its arrow heads, and its length label when it shows it.
    void m_DrawHighlight(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const std::shared_ptr<CRoomItem>& item,
                         bool energyView) override;
    // The base's wall, else the main wall of the current floor's first room
    // holding the point, or of its first room; none on a floor without rooms.
    std::shared_ptr<CWall> m_FindWallAt(CQVRBaseApp_Edit& editor, CRoomItem& item,
                                        const std::shared_ptr<CRoom>& currentRoom, const CQVRMapping& mapping,
                                        const CMPoint& plan, const CMPoint& pixel) override;
    // A new line takes the remembered style, then is placed from the press
    // to the point.
    void m_ApplySettingsText(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                             bool mirror, const std::shared_ptr<NewItemSettings>& settings) override;
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
    void m_SetupNewItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                        const std::shared_ptr<NewItemSettings>& settings, const CMPoint& plan) override;
    // The whole line moves with the pointer from where its drag started.
    void m_SnapPosition(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& plan, const CMPoint& press) override;
    // Only the bounds are refreshed for the frame.
    void m_RegisterWithRoom(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                            bool energyView) override;
    void m_PrepareForDrawing(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                             bool energyView) override
    {
        m_RegisterWithRoom(editor, item, energyView);
    }
    // The 44 x 18 pixel box of the length label.
    CMRect m_GetRectOnWall(CQVRBaseApp_Edit& editor, const CRoomItem& item, const CQVRMapping& mapping) override;
    // A length above 100 scales the end offset to it in its own direction;
    // 100 or less changes nothing.
    using ItemEditorBase::m_SetWidthClamped;
    void m_SetWidthClamped(CRoomItem& item, int32_t width) override;
    void m_SetWidthClamped(CQVRBaseApp_Edit& editor, CRoomItem& item, int32_t width,
                           const CQVRMapping& mapping) override;
    // Part 1 the start square, part 2 the end square; any other part: within
    // 10 pixels of the line through the segment and no more than 10 pixels
    // beyond either end.
    std::optional<bool> m_HitTest(CQVRBaseApp_Edit& editor, const CRoomItem& item, const CQVRMapping& mapping,
                                  const CMPoint& plan, int32_t part) override;
};

// A box of text with an arrow from the box to its anchor (the tip): one
// handle at the tip, moved by its box, hit inside its box only, painted by
// itself; a new note takes the editor's remembered note style and points at
// the item of its room under its tip.
class RoomItemNoteExtenderEditor : public ItemEditorBase {
public:
    bool m_IsFreeStanding() const override { return true; }
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
    bool m_CanChangeWall(const CRoomItem& /*item*/) const override { return false; }
    bool m_CanFitToWall(const CRoomItem& /*item*/) const override { return false; }
    // Kind 2 moves the tip while the box stays; other kinds nothing.
    void m_OnHandleDrag(CQVRBaseApp_Edit& editor, ItemHandle& handle, const CMPoint& plan) override;
    // Paints the note under the surface's scale transform.
    bool m_DrawItem(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const std::shared_ptr<CRoomItem>& item,
                    bool alternative, bool allRecords) override;
    void m_DrawHighlight(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const std::shared_ptr<CRoomItem>& item,
                         bool energyView) override;
    std::shared_ptr<CWall> m_FindWallAt(CQVRBaseApp_Edit& editor, CRoomItem& item,
                                        const std::shared_ptr<CRoom>& currentRoom, const CQVRMapping& mapping,
                                        const CMPoint& plan, const CMPoint& pixel) override;
    void m_ApplySettingsText(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                             bool mirror, const std::shared_ptr<NewItemSettings>& settings) override;
    // The tip goes to the press; a drag places the note as a click does.
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
    void m_SetupNewItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                        const std::shared_ptr<NewItemSettings>& settings, const CMPoint& plan) override;
    // The box's centre follows the pointer; the tip stays.
    void m_SnapPosition(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& plan, const CMPoint& press) override;
    // The note is laid out for the frame.
    void m_RegisterWithRoom(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                            bool energyView) override;
    void m_PrepareForDrawing(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                             bool energyView) override
    {
        m_RegisterWithRoom(editor, item, energyView);
    }
    // Inside the box, edges included; never a box that was never laid out.
    std::optional<bool> m_HitTest(CQVRBaseApp_Edit& editor, const CRoomItem& item, const CQVRMapping& mapping,
                                  const CMPoint& plan, int32_t part) override;
};

// The id of the first other item of the note's room whose editor says the
// note's tip hits it (-1 when none) becomes the note's target.
void UpdateNoteTarget(CQVRBaseApp_Edit& editor, RoomItemNote& note);
// Paints the note in plan units: the arrow (when the tip lies outside the
// box), the box with a one-pixel border, and the text (or the placeholder).
void PaintNote(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const RoomItemNote& note);

// A wall item drawn from its built-in symbol: four handles from its own
// size, sized by the drag that places it, drawn from the symbol's shapes
// under the item's placement.
class RoomItemSvgEditor : public ItemEditorBase {
public:
    bool m_IsFreeStanding() const override { return true; }
    bool m_HasDepth() const override { return true; }
    // The two width ends, the depth and the rotation handle.
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
    // A click places the symbol at its natural size: no stretch of wall is
    // looked for.
    void m_SetupNewItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                        const std::shared_ptr<NewItemSettings>& settings, const CMPoint& plan) override;
    // The symbol's shapes under the item's placement (nothing without a
    // symbol); the surface is left with the item's transform.
    bool m_DrawItem(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const std::shared_ptr<CRoomItem>& item,
                    bool alternative, bool allRecords) override;
    // m_DrawItem with the scale transform off for the call.
    void m_DrawHighlight(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const std::shared_ptr<CRoomItem>& item,
                         bool energyView) override;
    // The position is recalculated and the symbol's shapes built once.
    void m_RegisterWithRoom(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                            bool energyView) override;
    void m_PrepareForDrawing(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                             bool energyView) override;
};

// Draws the SVG item's symbol on the surface (nothing without a symbol).
void DrawSvgItem(Tarvex::Drawing& surface, const RoomItemSvg& item);

class RoomItemBasinExtenderEditor : public ItemEditorBase {
public:
    // Only the corner basin mirrors in the far half of its wall.
    bool m_MirrorsInFarHalf(const CRoomItem& item) const override;
    void m_AttachToWall(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& /*item*/,
                        const std::shared_ptr<CRoom>& /*room*/, const CQVRMapping& /*mapping*/,
                        bool /*newItem*/) override
    {
    }
};

class RoomItemBathExtenderEditor : public ItemEditorBase {
public:
    // The depth line is always drawn while a bath is dragged.
    int32_t m_GetMeasureDepth(const CRoomItem& item) const override;
    bool m_MirrorsInFarHalf(const CRoomItem& item) const override;
    // A bath of sub-type -1 stays on its wall.
    bool m_CanChangeWall(const CRoomItem& item) const override;
    bool m_HasDepth() const override { return true; }
    bool m_MirrorsByDragDirection() const override { return true; }
};

// The compass: one handle at (width, width) through its drawing transform,
// which sizes it; its centre follows the pointer.
class RoomItemCompassEditor : public ItemEditorBase {
public:
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
    void m_OnHandleDrag(CQVRBaseApp_Edit& editor, ItemHandle& handle, const CMPoint& plan) override;
    void m_SnapPosition(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& plan, const CMPoint& press) override;
};

} // namespace Tarvex::editor
