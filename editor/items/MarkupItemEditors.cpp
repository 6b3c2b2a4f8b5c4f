/*
 * Gives lines, notes, SVG symbols, baths, basins and the compass their behaviour in the plan
 * editor: handles, dragging, placing, hit testing and drawing. An edit typically casts the item to
 * its concrete type, writes its anchor, offsets or size, recalculates the position, and then calls
 * Rebuild to replace the cached drawing. For new lines and notes, m_SetupNewItem calls
 * m_ApplySettingsText, which copies the current style from the editor state before m_PlaceNewItem
 * works out the geometry. Notes also record the id of the item under their tip, which has to be
 * looked up again after the tip moves. Pixel thresholds are converted to plan units through the
 * mapping of the current plan.
 */
#include "editor/items/MarkupItemEditors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/CRealLine.h"
#include "core/CRealRect.h"
#include "core/IntegerGeometry.h"
#include "core/ItemDrawTransform.h"
#include "core/TextStyle.h"
#include "drawing/CQVRMapping.h"
#include "drawing/Drawing.h"
#include "drawing/ScopedDrawingTransform.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/ItemHandles.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/RoomItemLine.h"
#include "model/items/RoomItemNote.h"
#include "model/items/RoomItemSvg.h"
#include "model/items/SvgSymbol.h"
#include "render/PlanLabels.h"

namespace Tarvex::editor {

namespace {

// Without a plan this yields a default-constructed mapping, so callers that divide by the scale
// check that it is positive first.
CQVRMapping ViewMapping(CQVRBaseApp_Edit& editor)
{
    const CQVRData* plan = editor.m_GetData();
    return plan ? plan->m_mapping : CQVRMapping();
}

// Plan units of the pixels at the mapping's scale (0 at scale 0).
int64_t PixelsInPlan(const CQVRMapping& mapping, int64_t pixels)
{
    // The 64-bit product is formed before the division so that small pixel counts keep their
    // precision. The division drops the fraction: a product of 10 at scale 4 gives 2.
    return mapping.m_scale > 0 ? pixels * CQVRMapping::s_unitScale / mapping.m_scale : 0;
}

// Coordinates are widened to 64 bits before subtracting, so points far apart cannot overflow, and
// the result is then clamped to the coordinate range. Adding the difference back with Sum restores
// the original point as long as neither step had to clamp.
CMPoint Difference(const CMPoint& a, const CMPoint& b)
{
    return CMPoint(CMPoint::m_ClampCoordinate(int64_t(a.m_x) - b.m_x),
                   CMPoint::m_ClampCoordinate(int64_t(a.m_y) - b.m_y));
}

CMPoint Sum(const CMPoint& a, const CMPoint& b)
{
    return CMPoint(CMPoint::m_ClampCoordinate(int64_t(a.m_x) + b.m_x),
                   CMPoint::m_ClampCoordinate(int64_t(a.m_y) + b.m_y));
}

// The main wall of the first room of the current floor holding the point, or
// of the floor's first room; none on a floor without rooms.
std::shared_ptr<CWall> MainWallOfRoomAt(CQVRBaseApp_Edit& editor, const CMPoint& plan)
{
    // Each link may be absent: no plan, no current floor or an empty room list all end in a null
    // wall, which callers must expect.
    const CQVRData* data = editor.m_GetData();
    const std::shared_ptr<CFloor> floor = data ? data->m_GetCurrentFloor() : nullptr;
    if (!floor || floor->m_rooms.empty())
        return {};
    std::shared_ptr<CRoom> chosen;
    // The first room in list order wins when several contain the point, and null entries are
    // passed over.
    for (const auto& room : floor->m_rooms)
        if (room && room->m_IsPointInside(plan)) {
            chosen = room;
            break;
        }
    if (!chosen)
        chosen = floor->m_rooms.front();
    // The fallback takes the front entry unchecked, so it can itself be null.
    if (!chosen)
        return {};
    // The room holds its main wall weakly, so the result is null once that wall has gone.
    return chosen->m_mainWall.lock();
}

// The item's display list and handles made again after a change.
void Rebuild(RoomItemExtenderEditor& typeEditor, CQVRBaseApp_Edit& editor, CRoomItem& item)
{
    // The old drawing is dropped even when the item has no shared owner. In that case no new one
    // is built here, because m_RebuildDrawing needs a shared pointer.
    item.m_ClearCachedDrawing();
    if (const std::shared_ptr<CRoomItem> shared = item.m_GetShared())
        typeEditor.m_RebuildDrawing(editor, shared);
}

} // namespace

// ---- lines ---------------------------------------------------------------------------------------

std::vector<ItemHandleEntry> RoomItemLineExtenderEditor::m_GetHandles(const CRoomItem& item) const
{
    const auto* line = dynamic_cast<const Tarvex::RoomItemLine*>(&item);
    if (!line)
        return {};
    // Positions are offsets from the anchor, not plan coordinates. Kind 1 is the start and kind 2
    // the end, and m_OnHandleDrag relies on the same numbers.
    return {{CMPoint(0, 0), 1}, {line->m_GetEndFromAnchor(), 2}};
}

void RoomItemLineExtenderEditor::m_OnHandleDrag(CQVRBaseApp_Edit& editor, ItemHandle& handle, const CMPoint& plan)
{
    // The handle does not own its item. If the item has been deleted, the lock gives null, the
    // cast gives null, and the drag is ignored.
    const std::shared_ptr<CRoomItem> item = handle.m_item.lock();
    auto* line = dynamic_cast<Tarvex::RoomItemLine*>(item.get());
    if (!line)
        return;
    if (handle.m_kind == 1) {
        // The end is stored relative to the anchor, so its absolute place must be taken before the
        // anchor moves, or the whole line would shift. With the anchor at 100 and an offset of 50,
        // dragging the start to 120 keeps the end at 150 and makes the offset 30.
        const CMPoint end = Sum(line->m_absAnchor, line->m_GetEndFromAnchor());
        line->m_SetEndFromAnchor(Difference(end, plan));
        line->m_absAnchor = plan;
    } else if (handle.m_kind == 2) {
        line->m_SetEndFromAnchor(Difference(plan, line->m_absAnchor));
    } else {
        return;
    }
    // Position and bounds are refreshed before the rebuild so that the new drawing is made from
    // the moved geometry.
    line->m_RecalculatePosition();
    line->m_UpdateBounds(ViewMapping(editor));
    Rebuild(*this, editor, *line);
}

void RoomItemLineExtenderEditor::m_DrawHighlight(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface,
                                                 const std::shared_ptr<CRoomItem>& item, bool /*energyView*/)
{
    const auto* line = dynamic_cast<const Tarvex::RoomItemLine*>(item.get());
    if (!line)
        return;
    Tarvex::ScopedDrawingTransform transform(surface);
    const CMPoint offset = line->m_GetEndFromAnchor();
    const CRealPoint direction(static_cast<float>(offset.m_x), static_cast<float>(offset.m_y));
    const CRealPoint start(line->m_absAnchor.m_x, line->m_absAnchor.m_y);
    // The sum is made in double because anchor plus offset could exceed the integer range.
    const CRealPoint end(double(line->m_absAnchor.m_x) + offset.m_x, double(line->m_absAnchor.m_y) + offset.m_y);
    Tarvex::RoomItemLine::m_DrawLine(line->m_style, surface, direction, start, end);
    // The label is optional: without a text measurer or a plan to supply the size format, the line
    // itself has still been drawn.
    if (!line->m_style.showSize)
        return;
    CQVRDrawTextMeasurer* measurer = editor.m_GetTextMeasurer();
    const CQVRData* plan = editor.m_GetData();
    if (!measurer || !plan)
        return;
    Tarvex::DrawSizeLabelAtPoint(*measurer, editor.m_GetFontSize(0), surface, plan->m_GetEditorSizeFormat(),
                                 line->m_GetReferencePoint(), static_cast<int>(line->m_style.colour), line->m_size,
                                 0xFFFFFF, static_cast<int>(line->m_style.colour));
}

std::shared_ptr<CWall> RoomItemLineExtenderEditor::m_FindWallAt(CQVRBaseApp_Edit& editor, CRoomItem& item,
                                                                const std::shared_ptr<CRoom>& currentRoom,
                                                                const CQVRMapping& mapping, const CMPoint& plan,
                                                                const CMPoint& pixel)
{
    // A line may be drawn far from any wall, yet the caller asks for one. When the normal search
    // finds nothing, the main wall of the room at the point stands in, and the result can still be
    // null on a floor without rooms.
    if (std::shared_ptr<CWall> wall = ItemEditorBase::m_FindWallAt(editor, item, currentRoom, mapping, plan, pixel))
        return wall;
    return MainWallOfRoomAt(editor, plan);
}

void RoomItemLineExtenderEditor::m_ApplySettingsText(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                                     const CMPoint& plan, bool mirror,
                                                     const std::shared_ptr<NewItemSettings>& settings)
{
    // The style is copied by value from the editor state, so later changes to that state leave
    // this line alone. Without a state the line keeps the style it had.
    if (auto* line = dynamic_cast<Tarvex::RoomItemLine*>(&item); line && editor.m_state)
        line->m_style = editor.m_state->m_lineStyle;
    m_PlaceNewItem(editor, item, press, plan, settings, mirror);
}

void RoomItemLineExtenderEditor::m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                                const CMPoint& plan, const std::shared_ptr<NewItemSettings>& /*settings*/,
                                                bool /*mirror*/)
{
    auto* line = dynamic_cast<Tarvex::RoomItemLine*>(&item);
    if (!line)
        return;
    const CQVRMapping mapping = ViewMapping(editor);
    line->m_onSide = 0;
    line->m_absAnchor = press;
    line->m_RecalculatePosition();
    // A drag of more than ten screen pixels sets the end of the line. Anything shorter counts as a
    // click and keeps the offset the line already has, as does a mapping without a scale.
    // m_SetupNewItem passes the same point twice, so its distance is 0 and the existing length is
    // kept.
    const double distance = std::hypot(double(plan.m_x) - press.m_x, double(plan.m_y) - press.m_y);
    if (mapping.m_scale > 0 && distance > double(PixelsInPlan(mapping, 10)))
        line->m_SetEndFromAnchor(Difference(plan, press));
    else
        line->m_SetEndFromAnchor(line->m_GetEndFromAnchor());
    line->m_UpdateBounds(mapping);
}

void RoomItemLineExtenderEditor::m_SetupNewItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                                const std::shared_ptr<NewItemSettings>& settings, const CMPoint& plan)
{
    if (!item)
        return;
    m_ApplySettingsText(editor, *item, plan, plan, false, settings);
    Rebuild(*this, editor, *item);
}

void RoomItemLineExtenderEditor::m_SnapPosition(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& plan,
                                                const CMPoint& press)
{
    // The new anchor is worked out from the start of the drag rather than from the previous move,
    // so rounding does not build up and the line keeps its place under the pointer. With a start
    // of 500, a press at 520 and the pointer at 560, the anchor becomes 540. The editor state must
    // exist here.
    item.m_absAnchor = Sum(editor.m_state->m_itemDragStart, Difference(plan, press));
    item.m_RecalculatePosition();
    Rebuild(*this, editor, item);
}

void RoomItemLineExtenderEditor::m_RegisterWithRoom(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                                    bool /*energyView*/)
{
    // Just the bounds are refreshed for the current mapping; the base class registration is not
    // called, unlike in the SVG editor.
    if (auto* line = dynamic_cast<Tarvex::RoomItemLine*>(item.get()))
        line->m_UpdateBounds(ViewMapping(editor));
}

// The result is in screen pixels, not plan units: a box of 44 by 18 centred on the reference point
// where the size label is drawn. A reference at pixel (100, 50) gives 78 to 122 across and 41 to
// 59 down, whatever the zoom.
CMRect RoomItemLineExtenderEditor::m_GetRectOnWall(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& item,
                                                   const CQVRMapping& mapping)
{
    const auto* line = dynamic_cast<const Tarvex::RoomItemLine*>(&item);
    if (!line)
        return CMRect();
    const CRealPoint reference = line->m_GetReferencePoint();
    const CMPoint pixel = mapping.m_PlanToScreen(
        CMPoint(CMPoint::m_RoundToCoordinate(reference.m_x), CMPoint::m_RoundToCoordinate(reference.m_y)));
    return CMRect(pixel.m_x - 22, pixel.m_y - 9, pixel.m_x + 22, pixel.m_y + 9);
}

// Lengths of 100 or less are ignored rather than raised to a minimum, so 101 is the smallest
// accepted. The anchor stays fixed and the end moves along the line's present direction. Bounds
// are left to the overload that has a mapping.
void RoomItemLineExtenderEditor::m_SetWidthClamped(CRoomItem& item, int32_t width)
{
    auto* line = dynamic_cast<Tarvex::RoomItemLine*>(&item);
    if (!line || width <= 100)
        return;
    CMPoint offset = line->m_GetEndFromAnchor();
    SetVectorLength(offset, width);
    line->m_SetEndFromAnchor(offset);
    line->m_ClearCachedDrawing();
}

void RoomItemLineExtenderEditor::m_SetWidthClamped(CQVRBaseApp_Edit& editor, CRoomItem& item, int32_t width,
                                                   const CQVRMapping& mapping)
{
    // The check is repeated from the other overload so that a rejected width does not cause a
    // needless rebuild.
    if (width <= 100)
        return;
    m_SetWidthClamped(item, width);
    if (auto* line = dynamic_cast<Tarvex::RoomItemLine*>(&item))
        line->m_UpdateBounds(mapping);
    Rebuild(*this, editor, item);
}

std::optional<bool> RoomItemLineExtenderEditor::m_HitTest(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& item,
                                                          const CQVRMapping& mapping, const CMPoint& plan,
                                                          int32_t part)
{
    const auto* line = dynamic_cast<const Tarvex::RoomItemLine*>(&item);
    if (!line)
        return false;
    // Parts 1 and 2 are the end handles, tested as squares on the screen. Any other value, such as
    // the -1 passed by UpdateNoteTarget, tests the body of the line.
    if (part == 1 || part == 2) {
        const CMRect square = part == 1 ? line->m_GetStartHandleRect(mapping) : line->m_GetEndHandleRect(mapping);
        return square.m_ContainsPoint(mapping.m_PlanToScreen(plan));
    }
    if (mapping.m_scale <= 0)
        return false;
    // The tolerance grows in plan units as the view zooms out, which keeps it steady on screen. A
    // scale of 50000 gives 20 units.
    const double tolerance = 1000000.0 / double(mapping.m_scale);
    const CMPoint offset = line->m_GetEndFromAnchor();
    // The second pair is the direction from the anchor, not the end point.
    const CRealLine segment(static_cast<float>(line->m_absAnchor.m_x), static_cast<float>(line->m_absAnchor.m_y),
                            static_cast<float>(offset.m_x), static_cast<float>(offset.m_y));
    const CRealPoint point(static_cast<float>(plan.m_x), static_cast<float>(plan.m_y));
    const double along = segment.m_DistanceAlong(point);
    // Distance from the line alone would also accept points on its extension, so the position
    // along it is limited too. For a size of 300 and a tolerance of 20, it must lie between -20
    // and 320.
    return segment.m_OffsetFromLine(point).m_Length() < tolerance && along > -tolerance
           && along < double(line->m_size) + tolerance;
}

// ---- notes ----------------------------------------------------------------------------------------

std::vector<ItemHandleEntry> RoomItemNoteExtenderEditor::m_GetHandles(const CRoomItem& item) const
{
    if (!dynamic_cast<const RoomItemNote*>(&item))
        return {};
    // The one handle sits on the anchor, which is the tip of the note. It has kind 2, the value
    // m_OnHandleDrag accepts.
    return {{CMPoint(0, 0), 2}};
}

void RoomItemNoteExtenderEditor::m_OnHandleDrag(CQVRBaseApp_Edit& editor, ItemHandle& handle, const CMPoint& plan)
{
    const std::shared_ptr<CRoomItem> item = handle.m_item.lock();
    auto* note = dynamic_cast<RoomItemNote*>(item.get());
    if (!note || handle.m_kind != 2)
        return;
    // The box stays where it is while the tip moves.
    note->m_boxCenterFromAnchor = Difference(note->m_boxCenterFromAnchor, Difference(plan, note->m_absAnchor));
    // The anchor changes after the box offset, which was computed from the old tip. With the tip
    // at 100 and an offset of 40, moving the tip to 130 leaves an offset of 10, so the box centre
    // stays at 140.
    note->m_absAnchor = plan;
    note->m_RecalculatePosition();
    note->m_bounds = note->m_GetBounds(ViewMapping(editor));
    // The target search tests the new anchor, so it has to follow the move.
    UpdateNoteTarget(editor, *note);
    Rebuild(*this, editor, *note);
}

bool RoomItemNoteExtenderEditor::m_DrawItem(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface,
                                            const std::shared_ptr<CRoomItem>& item, bool /*alternative*/,
                                            bool /*allRecords*/)
{
    if (const auto* note = dynamic_cast<const RoomItemNote*>(item.get())) {
        Tarvex::ScopedDrawingTransform transform(surface);
        PaintNote(editor, surface, *note);
    }
    // True is returned even for an item that is not a note, when nothing has been drawn.
    return true;
}

void RoomItemNoteExtenderEditor::m_DrawHighlight(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface,
                                                 const std::shared_ptr<CRoomItem>& item, bool energyView)
{
    // The highlight is the ordinary drawing again; m_DrawItem ignores both flags.
    m_DrawItem(editor, surface, item, energyView, false);
}

std::shared_ptr<CWall> RoomItemNoteExtenderEditor::m_FindWallAt(CQVRBaseApp_Edit& editor, CRoomItem& item,
                                                                const std::shared_ptr<CRoom>& currentRoom,
                                                                const CQVRMapping& mapping, const CMPoint& plan,
                                                                const CMPoint& pixel)
{
    // A note can stand in the middle of a room, so the main wall of that room is used when no wall
    // is found near the point.
    if (std::shared_ptr<CWall> wall = ItemEditorBase::m_FindWallAt(editor, item, currentRoom, mapping, plan, pixel))
        return wall;
    return MainWallOfRoomAt(editor, plan);
}

void RoomItemNoteExtenderEditor::m_ApplySettingsText(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                                     const CMPoint& plan, bool mirror,
                                                     const std::shared_ptr<NewItemSettings>& settings)
{
    if (auto* note = dynamic_cast<RoomItemNote*>(&item); note && editor.m_state)
        note->m_SetStyle(editor.m_state->m_noteStyle);
    m_PlaceNewItem(editor, item, press, plan, settings, mirror);
}

// The press point alone places a note: it becomes the tip, and the length of the drag has no
// effect.
void RoomItemNoteExtenderEditor::m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                                const CMPoint& /*plan*/,
                                                const std::shared_ptr<NewItemSettings>& /*settings*/, bool /*mirror*/)
{
    auto* note = dynamic_cast<RoomItemNote*>(&item);
    if (!note)
        return;
    note->m_onSide = 0;
    note->m_size = 0;
    note->m_absAnchor = press;
    note->m_RecalculatePosition();
    // Bounds and target both depend on the anchor and so are worked out once it is set.
    note->m_bounds = note->m_GetBounds(ViewMapping(editor));
    UpdateNoteTarget(editor, *note);
}

void RoomItemNoteExtenderEditor::m_SetupNewItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                                const std::shared_ptr<NewItemSettings>& settings, const CMPoint& plan)
{
    if (!item)
        return;
    m_ApplySettingsText(editor, *item, plan, plan, false, settings);
    Rebuild(*this, editor, *item);
}

void RoomItemNoteExtenderEditor::m_SnapPosition(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& plan,
                                                const CMPoint& /*press*/)
{
    auto* note = dynamic_cast<RoomItemNote*>(&item);
    if (!note)
        return;
    // Moving a note shifts its box while the tip keeps pointing at the same spot. The offset is
    // measured from the stored drag start, so with that at 100 and the pointer at 180 it becomes
    // 80. The editor state must exist.
    note->m_boxCenterFromAnchor = Difference(plan, editor.m_state->m_itemDragStart);
    Rebuild(*this, editor, *note);
}

void RoomItemNoteExtenderEditor::m_RegisterWithRoom(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                                    bool /*energyView*/)
{
    if (item && dynamic_cast<RoomItemNote*>(item.get()))
        item->m_PrepareForMapping(editor.m_GetItemContext(), ViewMapping(editor));
}

std::optional<bool> RoomItemNoteExtenderEditor::m_HitTest(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& item,
                                                          const CQVRMapping& /*mapping*/, const CMPoint& plan,
                                                          int32_t /*part*/)
{
    const auto* note = dynamic_cast<const RoomItemNote*>(&item);
    if (!note)
        return false;
    // The box alone answers the test; a click on the arrow or the tip outside it is a miss.
    const CMRect box = note->m_GetBoxRect();
    // An all-zero rectangle counts as no box. Since the comparisons below include the edges, it
    // would otherwise be hit at the plan origin.
    if (box.m_left == 0 && box.m_top == 0 && box.m_right == 0 && box.m_bottom == 0)
        return false;
    // Sorting the edges lets the test work whichever way round the rectangle is stored.
    const int32_t left = std::min(box.m_left, box.m_right);
    const int32_t right = std::max(box.m_left, box.m_right);
    const int32_t top = std::min(box.m_top, box.m_bottom);
    const int32_t bottom = std::max(box.m_top, box.m_bottom);
    return plan.m_x >= left && plan.m_x <= right && plan.m_y >= top && plan.m_y <= bottom;
}

void UpdateNoteTarget(CQVRBaseApp_Edit& editor, RoomItemNote& note)
{
    // The old target is cleared first, so a note without a room, or with nothing under its tip,
    // ends with -1 rather than a stale id.
    note.m_targetItemId = -1;
    const std::shared_ptr<CRoom> room = note.m_GetRoom();
    if (!room)
        return;
    const CQVRMapping mapping = ViewMapping(editor);
    // A copy: an editor's hit test must not change the list under the walk.
    const auto items = room->m_items;
    // The search stops at the first hit in list order, so overlapping items are settled by their
    // order in the room. The note itself is skipped, but other notes can be targets.
    for (const auto& other : items) {
        if (!other || other.get() == &note)
            continue;
        RoomItemExtenderEditor& typeEditor = GetItemEditor(editor, *other);
        bool hit = false;
        if (auto* base = dynamic_cast<ItemEditorBase*>(&typeEditor)) {
            // An editor may have no answer of its own, shown by an empty optional. The item's
            // bounds then decide, whereas an explicit false is final.
            const std::optional<bool> own = base->m_HitTest(editor, *other, mapping, note.m_absAnchor, -1);
            hit = own ? *own : other->m_bounds.m_ContainsPoint(note.m_absAnchor);
        } else {
            hit = other->m_bounds.m_ContainsPoint(note.m_absAnchor);
        }
        if (hit) {
            note.m_targetItemId = other->m_id;
            return;
        }
    }
}

void PaintNote(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const RoomItemNote& note)
{
    const CQVRMapping& mapping = surface.m_mapping;
    // One screen pixel in plan units, used for the border width; without a scale it falls back to
    // one plan unit.
    const double pixel = mapping.m_scale > 0 ? double(PixelsInPlan(mapping, 1)) : 1.0;
    const CRealPoint tip(static_cast<float>(note.m_absAnchor.m_x), static_cast<float>(note.m_absAnchor.m_y));
    const CMPoint centreInt = note.m_GetBoxCentre();
    const CRealPoint centre(static_cast<float>(centreInt.m_x), static_cast<float>(centreInt.m_y));
    // The placeholder is shown but not stored, so an empty note stays empty in the model.
    const std::string text = note.m_text.empty() ? editor.m_GetTextGoesHere() : note.m_text;
    const double halfWidth = note.m_boxWidth / 2.0;
    const double halfHeight = note.m_boxHeight / 2.0;
    const CRealRect box(centre.m_x - halfWidth, centre.m_y - halfHeight, centre.m_x + halfWidth,
                        centre.m_y + halfHeight);
    // A tip within the box or on its edge needs no arrow, so the arrow and its dot are left out.
    const bool inside
        = tip.m_x >= box.m_left && tip.m_x <= box.m_right && tip.m_y >= box.m_top && tip.m_y <= box.m_bottom;
    const int arrowColour = static_cast<int>(note.m_arrowColour);
    if (!inside) {
        const CRealPoint edge = GetBoxEdgePointTowards(box, tip);
        surface.m_DrawLine(edge, tip, arrowColour, 1.0f, Tarvex::DashSolid, 20.0f);
        // The dot has a fixed diameter of 60 plan units, so it grows and shrinks with the zoom
        // while the border follows the pixel size.
        surface.m_FillEllipse(CRealRect(tip.m_x - 30.0, tip.m_y - 30.0, tip.m_x + 30.0, tip.m_y + 30.0), arrowColour,
                              1.0f);
    }
    // The box is painted after the arrow and before the text, so the text stays on top. Alpha is
    // scaled from 0..255 to 0..1: 51 becomes 0.2.
    surface.m_FillRectangle(box, static_cast<int>(note.m_boxColour), float(note.m_backgroundAlpha) / 255.0f);
    surface.m_DrawRectangle(box, static_cast<int>(note.m_borderColour), Tarvex::DashSolid, float(pixel), 1.0f);
    TextStyle style;
    style.m_fontId = 1;
    style.m_size = note.m_textSize;
    style.m_colour = note.m_textColour;
    // The text rectangle is taken from the note as it stands, so it must already match the box and
    // the text size.
    surface.m_DrawTextInRect(note.m_textRect, text, style, 1);
}

// ---- SVG items --------------------------------------------------------------------------------------

std::vector<ItemHandleEntry> RoomItemSvgEditor::m_GetHandles(const CRoomItem& item) const
{
    const int32_t width = item.m_GetWidth();
    const int32_t depth = item.m_GetDepth();
    const ItemDrawTransform transform = item.m_GetDrawTransform(nullptr);
    // Points are given in the item's own frame, where x is 0 at the middle of the width and y runs
    // from 0 to the depth. They are transformed to the plan and then made relative to the item's
    // position.
    const auto at = [&](int32_t x, int32_t y) {
        return Difference(transform.m_TransformPoint(CMPoint(x, y)), item.m_position);
    };
    // For a width of 600 and a depth of 400 the local points are (-300, 200), (300, 200), (0, 400)
    // and (0, -400). The last one lies outside the item, on the side opposite its depth.
    return {{at(-width / 2, depth / 2), 0}, {at(width / 2, depth / 2), 1}, {at(0, depth), 2}, {at(0, -400), 6}};
}

void RoomItemSvgEditor::m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                       const CMPoint& plan, const std::shared_ptr<NewItemSettings>& /*settings*/,
                                       bool /*mirror*/)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!wall)
        return;
    const auto* svg = dynamic_cast<const RoomItemSvg*>(&item);
    const SvgSymbol* symbol = svg ? svg->m_GetSymbol() : nullptr;
    // Symbol sizes below one unit, negative ones included, become 0 and others lose their
    // fraction: 0.9 gives 0 and 12.7 gives 12.
    const auto truncated = [](double value) { return value < 1.0 ? 0 : CMPoint::m_TruncateToCoordinate(value); };
    const int32_t naturalWidth = symbol ? truncated(symbol->m_GetWidth()) : 0;
    const int32_t naturalDepth = symbol ? truncated(symbol->m_GetHeight()) : 0;
    const CQVRMapping mapping = ViewMapping(editor);
    const int64_t sixPixels = PixelsInPlan(mapping, 6);
    const CMLine line = wall->m_GetLine();
    // The drag is measured along the wall, in either direction: from 200 to 950 or back gives 750.
    const int64_t along = std::llabs(int64_t(line.m_DistanceAlong(plan)) - line.m_DistanceAlong(press));
    // A drag wide enough for both the screen and the item sets the width and centres the item
    // between its two ends. Otherwise it is a click, and the symbol's natural width is used at the
    // pointer. The test against 0 matters when there is no scale, because six pixels are then 0
    // too.
    if (along >= sixPixels && along >= m_GetMinPlacementWidth(item) && along > 0) {
        item.m_size = CMPoint::m_ClampCoordinate(along);
        item.m_onSide = wall->m_GetMidPosition(press, plan);
    } else {
        item.m_size = naturalWidth;
        item.m_onSide = item.m_GetPositionOnWall(plan);
    }
    item.m_fromWall = 0;
    // Depth is decided separately from width, so a drag straight along the wall gives a custom
    // width with the natural depth. Once the drag goes far enough across, the depth is the
    // pointer's distance from the wall, as the item starts at 0 from it.
    const int32_t across = MeasureDragAcrossItem(line, press, plan);
    if (std::llabs(across) < sixPixels || across == 0)
        item.m_depth = naturalDepth;
    else
        item.m_depth = CMPoint::m_ClampCoordinate(std::llabs(int64_t(wall->m_GetDistanceToPoint(plan))
                                                             - std::llabs(int64_t(item.m_fromWall))));
    // The position is recalculated last, after the size, side and depth are set.
    item.m_RecalculatePosition();
}

void RoomItemSvgEditor::m_SetupNewItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                       const std::shared_ptr<NewItemSettings>& settings, const CMPoint& plan)
{
    if (!item)
        return;
    m_ApplySettingsText(editor, *item, plan, plan, false, settings);
    Rebuild(*this, editor, *item);
}

// Sets its own transform on the surface and leaves it there, so the caller has to reset or replace
// it before drawing anything else.
void DrawSvgItem(Tarvex::Drawing& surface, const RoomItemSvg& item)
{
    const SvgSymbol* symbol = item.m_GetSymbol();
    if (!symbol)
        return;
    double angle = item.m_rotate;
    // The wall's angle is added just for symbols that turn with their wall. A rotation of 30 on a
    // wall at 90 then gives 180 minus 60, that is 120; other symbols stay at 30.
    if (item.m_HasWall() && symbol->m_GetRotationMode() == SvgRotationMode::WithWall)
        angle += item.m_GetWallAngle();
    // The item's placement takes the symbol's anchor to the item's position.
    const CRealPoint origin = item.m_GetSvgTransform().m_Apply(symbol->m_GetAnchor());
    surface.m_SetRotatedTransform(
        CMPoint(CMPoint::m_RoundToCoordinate(origin.m_x), CMPoint::m_RoundToCoordinate(origin.m_y)),
        symbol->m_GetAnchor(), angle);
    // Within a shape, open paths are drawn before contours, so a filled contour can cover them.
    // Later shapes lie over earlier ones.
    for (const SvgShape& shape : symbol->m_GetShapes()) {
        const auto strokeColour = static_cast<int>(shape.strokeColour);
        const auto fillColour = static_cast<int>(shape.fillColour);
        for (const auto& path : shape.openPaths)
            for (const SvgSegment& segment : path)
                surface.m_DrawBezier(segment[0], segment[1], segment[2], segment[3], strokeColour,
                                     float(shape.strokeWidth), 1.0f);
        for (const SvgContour& contour : shape.contours) {
            if (contour.holes.empty()) {
                surface.m_DrawBezierShape(contour.segments, strokeColour, float(shape.strokeWidth),
                                          float(shape.strokeOpacity), fillColour, float(shape.fillOpacity));
                continue;
            }
            // A contour with holes is filled as one region, with no stroke passed. Each hole
            // contributes its own segments; holes nested inside a hole are not read.
            std::vector<std::vector<Tarvex::BezierSegment>> holes;
            holes.reserve(contour.holes.size());
            for (const SvgContour& hole : contour.holes)
                holes.push_back(hole.segments);
            surface.m_FillBezierRegion(contour.segments, holes, fillColour, float(shape.fillOpacity));
        }
    }
}

bool RoomItemSvgEditor::m_DrawItem(CQVRBaseApp_Edit& /*editor*/, Tarvex::Drawing& surface,
                                   const std::shared_ptr<CRoomItem>& item, bool /*alternative*/, bool /*allRecords*/)
{
    if (const auto* svg = dynamic_cast<const RoomItemSvg*>(item.get()))
        DrawSvgItem(surface, *svg);
    return true;
}

void RoomItemSvgEditor::m_DrawHighlight(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface,
                                        const std::shared_ptr<CRoomItem>& item, bool energyView)
{
    // A scale transform already on the surface would get in the way of the one DrawSvgItem sets,
    // so it is taken off first and put back afterwards. The flag is changed by hand beside each
    // call to stay in step with the surface.
    const bool wasOn = surface.m_transformApplied != 0;
    if (wasOn) {
        surface.m_ResetTransform();
        surface.m_transformApplied = 0;
    }
    m_DrawItem(editor, surface, item, energyView, false);
    if (wasOn) {
        surface.m_SetScaleTransform();
        surface.m_transformApplied = 1;
    } else {
        // The item's transform is not left for the drawing that follows.
        surface.m_ResetTransform();
    }
}

void RoomItemSvgEditor::m_RegisterWithRoom(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                           bool energyView)
{
    if (!item)
        return;
    // Registration with the room comes before preparation, which recalculates the position.
    ItemEditorBase::m_RegisterWithRoom(editor, item, energyView);
    m_PrepareForDrawing(editor, item, energyView);
}

void RoomItemSvgEditor::m_PrepareForDrawing(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& item,
                                            bool /*energyView*/)
{
    if (!item)
        return;
    item->m_RecalculatePosition();
    // The shapes are requested for the side effect of building them, so the work is done before
    // drawing starts. The returned list is not used, and a symbol that already has its shapes is
    // skipped.
    if (const auto* svg = dynamic_cast<const RoomItemSvg*>(item.get()))
        if (const SvgSymbol* symbol = svg->m_GetSymbol(); symbol && !symbol->m_HasBuiltShapes())
            symbol->m_GetShapes();
}

// ---- basins, baths and the compass --------------------------------------------------------------

bool RoomItemBasinExtenderEditor::m_MirrorsInFarHalf(const CRoomItem& item) const
{
    // The script name decides, so renaming that script would change how the item mirrors.
    return item.m_scriptName == "basin_corner";
}

int32_t RoomItemBathExtenderEditor::m_GetMeasureDepth(const CRoomItem& item) const { return item.m_depth; }

bool RoomItemBathExtenderEditor::m_MirrorsInFarHalf(const CRoomItem& item) const
{
    return item.m_scriptName == "corner_bath" || item.m_scriptName == "bath_horizontal";
}

// A subtype of -1 marks a bath that must stay on its wall.
bool RoomItemBathExtenderEditor::m_CanChangeWall(const CRoomItem& item) const { return item.m_subType != -1; }

std::vector<ItemHandleEntry> RoomItemCompassEditor::m_GetHandles(const CRoomItem& item) const
{
    const int32_t width = item.m_size;
    const ItemDrawTransform transform = item.m_GetDrawTransform(nullptr);
    // The handle is the local point (size, size) taken through the draw transform, expressed
    // relative to the item's position.
    return {{Difference(transform.m_TransformPoint(CMPoint(width, width)), item.m_position), 1}};
}

void RoomItemCompassEditor::m_OnHandleDrag(CQVRBaseApp_Edit& editor, ItemHandle& handle, const CMPoint& plan)
{
    const std::shared_ptr<CRoomItem> item = handle.m_item.lock();
    if (!item || handle.m_kind != 1)
        return;
    // A compass never placed stands where its drawing puts it.
    const CMPoint centre = item->m_absAnchor.m_IsZero()
                               ? item->m_GetDrawTransform(editor.m_GetItemContext()).m_position
                               : item->m_absAnchor;
    // The size is the straight distance from the centre to the pointer, cut to a whole number. A
    // centre at (100, 100) and a pointer at (400, 500) give 500.
    item->m_size = CMPoint::m_TruncateToCoordinate(
        std::hypot(double(plan.m_x) - centre.m_x, double(plan.m_y) - centre.m_y));
    Rebuild(*this, editor, *item);
}

void RoomItemCompassEditor::m_SnapPosition(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& plan,
                                           const CMPoint& /*press*/)
{
    // The anchor jumps to the pointer itself; unlike a line, the compass does not keep the
    // distance between the press point and its anchor.
    item.m_absAnchor = plan;
    item.m_RecalculatePosition();
    Rebuild(*this, editor, item);
}

} // namespace Tarvex::editor
