/*
 * Fits items to their walls, draws their measuring lines and labels, and carries out the menu
 * actions that change them. A fit takes its limits from the item's type editor and the usable
 * stretch of the wall, then settles position and width together. For drawing, the wall is cut into
 * stretches before, along and after the item, and each goes through one line routine that also
 * places its text. Most actions share a run that applies the change, reopens the item's menu and
 * repaints, while opening the description or the menu has its own run. The hovered, described and
 * menu items and the cached wall spans live in the editor's state, so these functions keep nothing
 * between calls.
 */
#include "editor/items/ItemEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/CRealPoint.h"
#include "core/NumberFormat.h"
#include "drawing/CQVRMapping.h"
#include "drawing/Drawing.h"
#include "drawing/MetaColour.h"
#include "drawing/TextLabel.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "editor/ExactEdits.h"
#include "editor/ItemDragServices.h"
#include "editor/ViewEvents.h"
#include "editor/items/ItemEditors.h"
#include "model/CExtraWall.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/PlanChangeRecord.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemFactory.h"
#include "model/items/ItemSizeLabel.h"
#include "render/DrawDataInEditor.h"

namespace Tarvex::editor::ItemEditor {

namespace {

// Plan units of k pixels at the mapping's scale.
double PixelsToPlan(const CQVRMapping& mapping, double pixels)
{
    // At scale 10000 one pixel is 10 plan units, so 13 pixels give 130. A scale of zero or less
    // gives 0 rather than a division by zero.
    return mapping.m_scale > 0 ? pixels * 100000.0 / double(mapping.m_scale) : 0.0;
}

// A width keeps the sign of a negative item width.
int32_t WithItemSign(const CRoomItem& item, int32_t width) { return item.m_size < 0 && width > 0 ? -width : width; }

// Raises the width to the minimum without its sign, puts the sign back, and leaves the placing
// within the span to the item. False also means that the type may not be fitted at all.
bool Fit(CQVRBaseApp_Edit& editor, CRoomItem& item, int32_t minimum, int32_t measuringFlag)
{
    RoomItemExtenderEditor& typeEditor = GetItemEditor(editor, item);
    if (!typeEditor.m_CanFitToWall(item))
        return false;
    const auto [low, high] = m_GetUsableWallSpan(editor, item);
    const int32_t width = std::max(std::abs(item.m_size), minimum);
    return item.m_SetPositionAndWidthOnWall(WithItemSign(item, width), low, high, measuringFlag,
                                            editor.m_GetItemContext());
}

// A minimum declared by the item's symbol wins even when it is smaller than the editor's: a
// symbol's 300 against the editor's 500 gives 300. Zero or less counts as not declared.
int32_t OwnOr(const CRoomItem& item, int32_t editorMinimum)
{
    return item.m_symbolMinWidth >= 1 ? item.m_symbolMinWidth : editorMinimum;
}

} // namespace

// The stretch starts at 0 at the wall's start, and without a wall it is {0, 0}. Only the end can
// move in, and only for types that use the inner range.
std::pair<int32_t, int32_t> m_GetUsableWallSpan(CQVRBaseApp_Edit& editor, const CRoomItem& item)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!wall)
        return {0, 0};
    const int32_t length = wall->m_GetRealSize();
    if (!GetItemEditor(editor, item).m_UsesInnerWallRange())
        return {0, length};
    int32_t end = length;
    // The inner end point is projected onto the wall's line. On a wall 4000 long whose inner end
    // lies 3850 along, the stretch is 0 to 3850; an inner end beyond the wall is cut back to its
    // length.
    if (const auto* normal = dynamic_cast<const CNormalWall*>(wall.get()))
        end = std::min(length, wall->m_GetLine().m_DistanceAlong(normal->m_GetInnerEndPoint()));
    return {0, end};
}

int32_t m_GetMinWidthForMode(CQVRBaseApp_Edit& editor, const CRoomItem& item, bool newItem, bool resize)
{
    return GetItemEditor(editor, item).m_GetMinWidthForMode(item, newItem, resize);
}

bool m_FitItemToWallUsingDefault(CQVRBaseApp_Edit& editor, CRoomItem& item, bool newItem)
{
    // Only a new item is widened to its placement minimum. For an existing one the minimum is 0,
    // so its present width goes into the fit, however narrow.
    const int32_t minimum = newItem ? OwnOr(item, GetItemEditor(editor, item).m_GetMinPlacementWidth(item)) : 0;
    return Fit(editor, item, minimum, 1);
}

bool m_FitItemToWall(CQVRBaseApp_Edit& editor, CRoomItem& item)
{
    return Fit(editor, item, OwnOr(item, GetItemEditor(editor, item).m_GetMinFitWidth(item)), 0);
}

// Unlike the two fits above, this one uses the minimum for resizing and settles the result in
// m_SetWidthOnWall, not in the item's own placing.
bool m_FitItemAfterResize(CQVRBaseApp_Edit& editor, CRoomItem& item)
{
    RoomItemExtenderEditor& typeEditor = GetItemEditor(editor, item);
    if (!typeEditor.m_CanFitToWall(item))
        return false;
    const int32_t width = std::max(std::abs(item.m_size), OwnOr(item, typeEditor.m_GetMinWidthFor(item)));
    return m_SetWidthOnWall(editor, item, width, m_GetUsableWallSpan(editor, item));
}

// Takes a width without sign and keeps the item's measured stretch inside the span by changing
// position and width together. Returns true only when either really changed, so a caller can tell
// whether there is anything to redraw.
bool m_SetWidthOnWall(CQVRBaseApp_Edit& editor, CRoomItem& item, int32_t width, std::pair<int32_t, int32_t> span)
{
    const auto [low, high] = span;
    int64_t position = item.m_onSide;
    int64_t a = width;
    // The extents of the item's measured stretch on either side of its
    // position, for its present width.
    const int32_t current = std::abs(item.m_size);
    // The two sides are taken apart because the position need not be the middle of the stretch:
    // where the stretch starts at the position, left is 0 and right is its whole size.
    const int64_t start = item.m_GetMeasureLeft(current);
    const int64_t left = position - start;
    const int64_t right = start + item.m_GetMeasureSize(current) - position;
    // The stretch is longer than the wall allows, so the item is centred and loses the excess.
    // With high 3000, left and right 2000 each and width 4000, the position becomes 1500 and the
    // width 3000.
    if (high < left + right) {
        position = high / 2;
        a = a + high - right - left;
    } else if (position - left < low) {
        // Cuts off what hangs over the low end and moves the middle by half of it, so the far end
        // stays put. With low 0, position 300, left and right 500 and width 1000, the gap is 200:
        // position 400, width 800, far end still at 800.
        const int64_t gap = low + left - position;
        position += gap / 2;
        a -= gap;
    } else if (high < position + right) {
        // The same at the high end. With high 3000, position 2800, right 500 and width 1000, 300
        // hangs over, giving width 700 and position 2650, so the near end stays at 2300.
        const int64_t over = position + right - high;
        a -= over;
        const int32_t minimum = OwnOr(item, GetItemEditor(editor, item).m_GetMinWidthFor(item));
        // Below the minimum the item is instead set back from the end of the wall. In the same
        // case with a minimum of 800, the position becomes 3000 - 400 = 2600 and the near end
        // moves to 2200.
        if (a < minimum) {
            a = minimum;
            position = high - a / 2;
        } else {
            position -= over / 2;
        }
    }
    if (item.m_size < 0 && a > 0)
        a = -a;
    // The sums above are made in 64 bits and brought back into the coordinate range only here, so
    // that extreme values cannot overflow on the way.
    const int32_t newPosition = CMPoint::m_ClampCoordinate(position);
    const int32_t newWidth = CMPoint::m_ClampCoordinate(a);
    // An unchanged item keeps its cached drawing; a changed one must drop it, as it was made for
    // the old size.
    if (newPosition == item.m_onSide && newWidth == item.m_size)
        return false;
    item.m_onSide = newPosition;
    item.m_size = newWidth;
    item.m_ClearCachedDrawing();
    return true;
}

// Brings the extra walls attached to the item into line with it, creating them when the room has
// none for it yet. The room is worked out again only if those walls changed.
void m_ReattachItemToWall(CQVRBaseApp_Edit& editor, CRoomItem& item)
{
    if (const std::shared_ptr<CRoom> room = item.m_GetRoom()) {
        bool changed = false;
        if (room->m_GetExtraWallsAttachedTo(&item).empty()) {
            if (const std::unique_ptr<ItemFactory> factory = editor.m_CreateItemFactory())
                changed = item.m_CreateAttachedWalls(editor.m_GetItemContext(), *factory);
        } else {
            changed = item.m_UpdateAttachedWalls();
        }
        if (changed) {
            CQVRData* plan = editor.m_GetData();
            const CQVRMapping mapping = plan ? plan->m_mapping : CQVRMapping();
            // A bay window has the room rebuilt together with the item and flags the overlay to be
            // prepared and repainted; for other items the room's recalculation is enough.
            if (item.m_IsBayWindow()) {
                room->m_RebuildWithItem(mapping);
                editor.m_layers->m_overlay.m_prepare = true;
                editor.m_layers->m_overlay.m_repaint = true;
            } else {
                room->m_Recalculate(plan, mapping);
            }
            if (plan)
                plan->m_RefreshView();
            editor.m_RefreshPlan();
        }
    }
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (dynamic_cast<const CNormalWall*>(wall.get()) == nullptr)
        return;
    // The span kept for this wall is reset even when no attached wall changed, since the item on
    // it may have moved. A wall without an entry gets none.
    const auto span = editor.m_state->m_wallSpans.find(wall->m_GetId());
    if (span != editor.m_state->m_wallSpans.end())
        span->second = {0, 0};
}

int32_t m_GetDrawColour(const CRoomItem& item, int32_t code, bool tracked, bool hovered, int32_t ownColour,
                        bool energyPlan, int32_t extension, bool useExtension)
{
    const std::shared_ptr<CRoom> room = item.m_GetRoom();
    MetaColourContext context;
    context.inRoom = room != nullptr;
    context.selected = tracked;
    context.secondMark = hovered;
    context.givenColour = ownColour;
    // Only black can be dimmed; other codes keep their colour. On the energy plan, an item shown
    // there is dimmed when its room belongs to another extension than the one given, and only if
    // extensions are in use. On the other plan, items not meant for marketing are dimmed.
    if (code == MetaColour::Black) {
        if (energyPlan)
            context.dimmed = useExtension && room && item.m_IsShownOnEpcPlan() && extension != room->m_extension;
        else
            context.dimmed = !item.m_IsShownOnMarketingPlan();
    }
    return ResolveMetaColourCode(code, context);
}

CMRect m_GetMeasureLabelRect(const CRoomItem& item, const CQVRMapping& /*mapping*/, const CMPoint& from,
                             const CMPoint& /*to*/, const CMPoint& screenFrom, const CMPoint& screenTo)
{
    int32_t x = static_cast<int32_t>((int64_t(screenFrom.m_x) + screenTo.m_x) / 2);
    const int32_t y = static_cast<int32_t>((int64_t(screenFrom.m_y) + screenTo.m_y) / 2);
    const double dx = double(screenTo.m_x) - screenFrom.m_x;
    const double dy = double(screenTo.m_y) - screenFrom.m_y;
    // On a line under 60 pixels the text would cover the line, so it moves 45 pixels sideways, to
    // the left when the line starts before the item's position. From (100, 50) to (140, 50) the
    // middle is 120, x becomes 75 and the box runs from 53 to 97, clear of the line.
    if (std::hypot(dx, dy) < 60.0)
        x += item.m_GetPositionOnWall(from) < item.m_onSide ? -45 : 45;
    return CMRect(x - 22, y - 9, x + 22, y + 9);
}

void m_DrawMeasureLine(CQVRBaseApp_Edit& editor, const CRoomItem& item, Tarvex::Drawing& surface, const CMPoint& from,
                       const CMPoint& to, int style, int32_t startTrim, int32_t endTrim, int unitKind)
{
    const CQVRMapping& mapping = surface.m_mapping;
    const double ex = double(to.m_x) - from.m_x;
    const double ey = double(to.m_y) - from.m_y;
    const double length = std::hypot(ex, ey);
    if (length <= 0.0)
        return;
    double shift = 0.0;
    if (style == 2)
        shift = PixelsToPlan(mapping, 13);
    else if (style == 3)
        shift = PixelsToPlan(mapping, 13)
            + std::max(PixelsToPlan(mapping, 13), double(GetItemEditor(editor, item).m_GetDepthValue(item)));
    const double ux = ex / length;
    const double uy = ey / length;
    // Moves a point along the line and across it, on top of the shift. Across is (-uy, ux), the
    // side on which an item with a negative offset from its wall stands.
    const auto at = [&](const CMPoint& p, double along, double across) {
        return CMPoint(CMPoint::m_ClampCoordinate(std::llround(p.m_x - uy * shift + ux * along - uy * across)),
                       CMPoint::m_ClampCoordinate(std::llround(p.m_y + ux * shift + uy * along + ux * across)));
    };
    // The start trim moves only the cross mark, while the end trim shortens the line as well as
    // moving its mark. Trims and marks are given in pixels, so they look the same at every scale.
    const double start = PixelsToPlan(mapping, startTrim);
    const double end = PixelsToPlan(mapping, endTrim);
    const double mark = PixelsToPlan(mapping, 6);
    const auto screen = [&](const CMPoint& p) {
        const CMPoint s = mapping.m_PlanToScreen(p);
        return CRealPoint(s.m_x, s.m_y);
    };
    constexpr int kGreen = 0x008000;
    surface.m_DrawLine(screen(at(from, 0, 0)), screen(at(to, -end, 0)), kGreen, 1.0f, 0, 1.0f);
    surface.m_DrawLine(screen(at(from, start, -mark)), screen(at(from, start, mark)), kGreen, 1.0f, 0, 1.0f);
    surface.m_DrawLine(screen(at(to, -end, -mark)), screen(at(to, -end, mark)), kGreen, 1.0f, 0, 1.0f);
    const CMPoint movedFrom = at(from, 0, 0);
    const CMPoint movedTo = at(to, 0, 0);
    // The side for a short line's text is chosen from the unshifted plan points, but the box is
    // placed by the shifted ones, where the line is really drawn.
    const CMRect box = m_GetMeasureLabelRect(item, mapping, from, to, mapping.m_PlanToScreen(movedFrom),
                                             mapping.m_PlanToScreen(movedTo));
    CQVRDrawTextMeasurer* measurer = editor.m_GetTextMeasurer();
    if (measurer == nullptr)
        return;
    // The text gives the full distance between the points, without the trims.
    const std::string text = FormatMeasurement(static_cast<int32_t>(std::llround(length)), unitKind, false);
    const double fontSize = editor.m_GetFontSize(0);
    DrawTextLabel(surface, fontSize, false, MakeTextLabel(*measurer, fontSize, text, box, false, 0.0),
                  GetLabelColours(4));
}

void m_DrawItemMeasurements(CQVRBaseApp_Edit& editor, const CRoomItem& item, Tarvex::Drawing& surface, bool newItem,
                            bool resize)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    CQVRData* plan = editor.m_GetData();
    if (!wall || !plan || !item.m_IsWallItem())
        return;
    // An item narrower than the mode's minimum is measured as if it had that minimum, so the lines
    // can span more than its stored width.
    const int32_t measured = std::max(std::abs(item.m_size), m_GetMinWidthForMode(editor, item, newItem, resize));
    const int64_t left = item.m_GetMeasureLeft(measured);
    const int64_t size = item.m_GetMeasureSize(measured);
    const CMPoint start = wall->m_start;
    const CMPoint end = wall->m_GetEndPoint();
    const double dx = double(end.m_x) - start.m_x;
    const double dy = double(end.m_y) - start.m_y;
    const double length = std::hypot(dx, dy);
    if (length <= 0.0)
        return;
    // The wall's normal (dy, -dx), scaled to the item's offset from the wall.
    const double ox = dy / length * item.m_fromWall;
    const double oy = -dx / length * item.m_fromWall;
    const auto along = [&](double distance) {
        return CMPoint(CMPoint::m_ClampCoordinate(std::llround(start.m_x + dx / length * distance + ox)),
                       CMPoint::m_ClampCoordinate(std::llround(start.m_y + dy / length * distance + oy)));
    };
    const CMPoint wallStart = along(0.0);
    const CMPoint wallEnd = along(length);
    const CMPoint a = along(double(left));
    const CMPoint b = along(double(left + size));
    const int unitKind = plan->m_GetEditorSizeFormat();
    // On a wall 4000 long with left 1000 and size 900, the three lines measure 1000, 900 and 2100.
    // The outer two are trimmed by 2 pixels at each end, which keeps their marks apart from those
    // of the middle line.
    m_DrawMeasureLine(editor, item, surface, wallStart, a, 2, 2, 2, unitKind);
    if (size > 0)
        m_DrawMeasureLine(editor, item, surface, a, b, 3, 0, 0, unitKind);
    m_DrawMeasureLine(editor, item, surface, b, wallEnd, 2, 2, 2, unitKind);
    RoomItemExtenderEditor& typeEditor = GetItemEditor(editor, item);
    // A negative depth means that the type has no depth to measure, so its extra lines are left
    // out; 0 still draws them.
    if (typeEditor.m_GetMeasureDepth(item) >= 0)
        typeEditor.m_DrawDragExtras(editor, item, surface, newItem, resize);
}

bool m_IsPointerOnItem(CQVRBaseApp_Edit& editor, const CRoomItem& item)
{
    const CQVRData* plan = editor.m_GetData();
    // The item must already be the hovered one; the exact hit test then runs at the pointer's
    // current pixel. A hovered item that no longer exists gives null and so matches nothing.
    if (!editor.m_state || !plan || editor.m_state->m_hoverItem.lock().get() != &item)
        return false;
    return GetItemEditor(editor, item).m_HitTestPart(item, plan->m_mapping, editor.m_pointerEvents.m_currentPixel, -1);
}

void m_AddSizeLabel(CQVRBaseApp_Edit& editor, const CRoomItem& item, const std::shared_ptr<CWall>& wall)
{
    const CQVRData* plan = editor.m_GetData();
    if (!wall || !plan || !editor.m_drawData || !item.m_HasSizeLabel())
        return;
    editor.m_drawData->m_itemLabels.emplace_back(item.m_BuildDimensionsLabel(
        plan->m_mapping, editor.m_GetItemContext(), wall, editor.m_drawData->m_GetItemNumbers()));
}

// Returns null without a room or walls. When two walls are equally near, the first in the room's
// list is kept, because a later one must be strictly closer.
std::shared_ptr<CWall> m_FindNearestRoomWall(const CRoomItem& item, const CMPoint& point)
{
    const std::shared_ptr<CRoom> room = item.m_GetRoom();
    if (!room)
        return {};
    std::shared_ptr<CWall> nearest;
    double best = 0.0;
    for (const auto& wall : room->m_walls) {
        if (!wall)
            continue;
        // Distance to the wall as a segment from its start along its vector.
        const double dx = wall->m_vector.m_x;
        const double dy = wall->m_vector.m_y;
        const double px = double(point.m_x) - wall->m_start.m_x;
        const double py = double(point.m_y) - wall->m_start.m_y;
        const double squared = dx * dx + dy * dy;
        // The clamp keeps the nearest point on the wall itself. For a wall from (0, 0) to (4000,
        // 0) and the point (5000, 300), t would be 1.25 and becomes 1, so the distance is about
        // 1044 to the end and not 300 to the line. A wall of no length is measured from its start.
        const double t = squared > 0.0 ? std::clamp((px * dx + py * dy) / squared, 0.0, 1.0) : 0.0;
        const double distance = std::hypot(px - t * dx, py - t * dy);
        if (!nearest || distance < best) {
            nearest = wall;
            best = distance;
        }
    }
    return nearest;
}

// ---- actions ------------------------------------------------------------------------------------

bool ItemAction::RunAction(CurrentCycle& cycle)
{
    // The action does not keep its item alive: if the item is gone by the time the action runs,
    // nothing is done and the run still counts as finished.
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The change comes before the menu is reopened, so that the menu is built from the item's new
    // state.
    m_Apply(editor, item);
    ReopenItemMenuFloating(editor, item);
    InvalidateWholeView(editor);
    editor.m_layers->m_main.m_SetChanged(0);
    return true;
}

void ToggleOpening::m_Apply(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    CQVRData& plan = *editor.m_GetData();
    // Lives to the end of the method, so the room marked below and the named change both fall
    // within this edit.
    Tarvex::PlanChangeRecord::ExactEdit exact(plan.m_changes);
    item->m_isMirrorImage = item->m_isMirrorImage != 0 ? 0 : 1;
    item->m_ClearCachedDrawing();
    Tarvex::editor::MarkRoomsChanged(plan, {item->m_GetRoom().get()});
    editor.m_SetChanged("Swap item hinge");
}

void AttachOrDetach::m_Apply(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    CQVRData& plan = *editor.m_GetData();
    Tarvex::PlanChangeRecord::ExactEdit exact(plan.m_changes);
    // Any offset counts as detached. An item at -350 goes to 0, and detaching it again puts it at
    // -200: the earlier distance is not remembered.
    const bool attach = item->m_fromWall != 0;
    item->m_fromWall = attach ? 0 : -200;
    // The position depends on the offset, so it is worked out again after the offset is set and
    // before the rooms are marked.
    item->m_RecalculatePosition();
    item->m_ClearCachedDrawing();
    Tarvex::editor::MarkRoomsChanged(plan, {item->m_GetRoom().get()});
    editor.m_SetChanged(attach ? "Attach item to wall" : "Detach item from wall");
}

void MixerType::m_Apply(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    item->m_mixerType = m_value;
    editor.m_SetChanged("setMixerType");
}

void SelectSubType::m_Apply(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    item->m_subType = m_value;
    item->m_ClearCachedDrawing();
    // The parts are rebuilt from the new subtype, so this has to follow the assignment, and the
    // plan is refreshed only once they are in place.
    item->m_RebuildParts();
    if (CQVRData* data = editor.m_GetData())
        data->m_RefreshView();
    editor.m_RefreshPlan();
    editor.m_SetChanged("Change item subtype");
}

void ReopenItemMenuFloating(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    if (!item)
        return;
    // The item is noted as the menu's owner only when its type really made a menu; otherwise the
    // note stays as it was.
    if (GetItemEditor(editor, *item).m_CreateMenu(editor, item))
        editor.m_state->m_menuItem = item;
}

bool OpenDescription::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    ItemEditors* editors = FindItemEditors(editor);
    ItemDescriptions* descriptions = editors ? editors->m_GetDescriptions() : nullptr;
    if (!item || descriptions == nullptr)
        return true;
    // Default markers are filled in only for an item with neither markers nor a typed text, so a
    // user's own choice is not overwritten.
    if (item->m_contentsMarked.empty() && item->m_hasTypedDescription == 0)
        item->m_contentsMarked = descriptions->m_GetDefaultMarkers(editor, *item);
    const std::string key = m_key.empty() ? item->m_GetTypeName(editor.m_GetItemContext()) : m_key;
    // A typed description can be opened without a section for its key; any other item needs one.
    if (!descriptions->m_HasSection(editor, key) && item->m_hasTypedDescription == 0)
        return true;
    // A typed text that is only this placeholder is dropped and the item opens as untyped. The
    // section check is already past, so this can open a key without a section, and the markers
    // stay empty.
    if (item->m_hasTypedDescription != 0 && descriptions->m_GetItemText(editor, *item) == "(No_Title)") {
        item->m_hasTypedDescription = 0;
        item->m_contentsMarked.clear();
        item->m_description.clear();
    }
    editor.m_state->m_describedItem = item;
    InvalidateWholeView(editor);
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
    // The flag is read again here because the step above may have cleared it.
    descriptions->m_OpenDialog(editor, item, key, item->m_hasTypedDescription != 0);
    return true;
}

bool ShowItemMenu::RunAction(CurrentCycle& cycle)
{
    if (const std::shared_ptr<CRoomItem> item = m_item.lock())
        ReopenItemMenuFloating(cycle.m_GetApp(), item);
    return true;
}

} // namespace Tarvex::editor::ItemEditor

namespace Tarvex::editor::RoomEditor {

namespace {

// The default name is kept as an empty text. With the default "Kitchen", storing "Utility" returns
// true, storing it again returns false, and "Kitchen" empties the text. True means that a name
// other than the default was newly stored.
bool StoreName(std::string& stored, const std::string& name, const std::string& defaultName)
{
    if (name == defaultName) {
        stored.clear();
        return false;
    }
    if (name == stored)
        return false;
    stored = name;
    return true;
}

} // namespace

bool m_SetRoomName(CRoomItem& title, const std::string& name, const std::string& defaultName)
{
    return StoreName(title.m_description, name, defaultName);
}

bool m_SetRoomNameTemplate(CRoomItem& title, const std::string& text, const std::string& defaultName)
{
    // A room title keeps its name template in the field that holds the content markers of other
    // items, while its plain name goes into the description.
    return StoreName(title.m_contentsMarked, text, defaultName);
}

} // namespace Tarvex::editor::RoomEditor
