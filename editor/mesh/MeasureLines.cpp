/*
 * Makes the click targets of a room's two measuring lines and draws the lines with their size
 * labels. Drawing starts in DrawMeasureLines, which picks the measures to show, then draws the
 * lines and after them the labels, so that the labels lie on top. Targets and drawn labels share
 * one label builder and the same rules for size and caption, so that a label's target takes its
 * extent from the text it shows. A pair is handled only when both of its lines have both end
 * points.
 */
#include "editor/mesh/MeasureLines.h"

#include <cstdlib>
#include <memory>

#include "core/CMLine.h"
#include "core/IntegerGeometry.h"
#include "core/NumberFormat.h"
#include "drawing/CQVRMapping.h"
#include "drawing/Drawing.h"
#include "drawing/PlanDrawingRoutines.h"
#include "drawing/TextLabel.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/MeasureTracker.h"
#include "editor/PlanClickItems.h"
#include "model/CMeasureLine.h"
#include "model/CMeasurePoint.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/Measures.h"
#include "model/items/CRoomItemSize.h"
#include "model/items/ItemContext.h"

namespace Tarvex::editor {

namespace {

constexpr int kMeasureGrey = 0x808080;
constexpr int kMeasureWidthColour = 0x0000C0;
constexpr int kMeasureLengthColour = 0x008000;

// The midpoint of the line between the two points, in integer halves.
CMPoint MeasureMidpoint(const CMeasureLine& line)
{
    const CMPoint from = line.m_from->m_measurePoint;
    const CMPoint d = WithOverflowSubstitute(line.m_to->m_measurePoint - from);
    // Integer division rounds towards zero, so an odd distance leans towards the from point: from
    // 0 to 5 gives 2, from 5 to 0 gives 3.
    return from + CMPoint(d.m_x / 2, d.m_y / 2);
}

bool IsWholeLine(const CMeasureLine* line) { return line && line->m_from && line->m_to; }

// Widened to 64 bits before the subtraction, which therefore cannot overflow; the order of the
// sides does not matter, 100 and 450 giving 350 either way round.
int32_t TitleSpan(int32_t a, int32_t b) { return static_cast<int32_t>(std::llabs(int64_t(b) - int64_t(a))); }

TextLabel MakeMeasureLabel(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer& measurer, int units, int32_t size,
                           const std::string& caption, const CMPoint& pixel)
{
    const auto [value, shownCaption] = MakeSizeAndCaption(size, units, caption);
    // The box is 44 by 18 pixels with the point in its middle: for (100, 50) it runs from (78, 41)
    // to (122, 59).
    const CMRect box(pixel.m_x - 22, pixel.m_y - 9, pixel.m_x + 22, pixel.m_y + 9);
    return MakeTwoLineLabel(measurer, static_cast<double>(editor.m_GetFontSize(0)), value, shownCaption, box, 0.0);
}

} // namespace

std::pair<std::string, std::string> MakeSizeAndCaption(int32_t size, int units, const std::string& caption)
{
    return {FormatMeasurement(size, units, false), caption.empty() ? std::string("...") : caption};
}

int32_t GetShownMeasureSize(const CMeasureLine& line, int32_t fallback)
{
    const bool modified = (line.m_from && line.m_from->m_isModified != 0) || (line.m_to && line.m_to->m_isModified != 0);
    // A moved line shows its own size even when that is 0, while an untouched one falls back: with
    // a fallback of 350, size 0 shows 350 before an end is moved and 0 afterwards.
    if (modified || line.m_size > 0)
        return line.m_size;
    return fallback;
}

std::string GetMeasureCaption(CQVRBaseApp_Edit& editor, const CRoomItem* item)
{
    if (!item)
        return {};
    // An empty description counts as none, so that the item's typed text still gets its turn.
    if (ItemContext* context = editor.m_GetItemContext())
        if (std::optional<std::string> text = context->m_GetItemDescriptionText(*item); text && !text->empty())
            return *text;
    return Measures::m_GetSizeItemText(item);
}

int GetMeasureLineColour(const CMeasureLine& line, int attachedColour)
{
    const CWall* from = line.m_from ? line.m_from->m_GetWall() : nullptr;
    const CWall* to = line.m_to ? line.m_to->m_GetWall() : nullptr;
    // A line with only one end on a wall stays grey, and so does one whose ends lie on the same
    // wall, because it does not measure between two walls.
    return from && to && from != to ? attachedColour : kMeasureGrey;
}

void AddMeasurePointItem(CClickList& list, const std::shared_ptr<CMeasurePoint>& point, const CQVRMapping& mapping,
                         int32_t r)
{
    if (point)
        list.m_AddItem(std::make_unique<MeasurePointClickItem>(point, mapping, r));
}

void AddMeasureClickItems(CQVRBaseApp_Edit& editor, CClickList& list, Measures& measures, const CQVRObject* active,
                          int units, const CMRect& titleRect)
{
    CQVRData* plan = editor.m_GetData();
    MeasureLinePair& pair = measures.m_lines;
    if (!plan || !IsWholeLine(pair.m_width.get()) || !IsWholeLine(pair.m_length.get()))
        return;
    const CQVRMapping& mapping = plan->m_mapping;
    pair.m_UpdateLabelPositions(active, mapping, 1);
    const int32_t r = editor.m_GetFontSize(14);
    AddMeasurePointItem(list, pair.m_length->m_from, mapping, r);
    AddMeasurePointItem(list, pair.m_length->m_to, mapping, r);
    AddMeasurePointItem(list, pair.m_width->m_from, mapping, r);
    AddMeasurePointItem(list, pair.m_width->m_to, mapping, r);
    CQVRDrawTextMeasurer* measurer = editor.m_GetTextMeasurer();
    // Without a measurer the four end targets stay in the list; only the labels' targets are left
    // out, since their extent comes from measured text.
    if (!measurer)
        return;
    const auto addLabel = [&](const CMeasureLine& line, const std::shared_ptr<CRoomItem>& item, int32_t fallback) {
        const auto sizeItem = std::dynamic_pointer_cast<CRoomItemSize>(item);
        // The cast gives null for an absent item as well as for one of another type; that line
        // then has no label target.
        if (!sizeItem)
            return;
        const CMPoint centre = MeasureMidpoint(line);
        const TextLabel label = MakeMeasureLabel(editor, *measurer, units, GetShownMeasureSize(line, fallback),
                                                 GetMeasureCaption(editor, item.get()), mapping.m_PlanToScreen(centre));
        // The centre is given in plan units, while width and height come from the label's frame,
        // which was laid out around a screen point.
        list.m_AddItem(std::make_unique<RoomItemSizeClickItem>(sizeItem, centre,
                                                               label.frame.m_right - label.frame.m_left,
                                                               label.frame.m_bottom - label.frame.m_top));
    };
    addLabel(*pair.m_width, measures.m_widthItem, TitleSpan(titleRect.m_left, titleRect.m_right));
    addLabel(*pair.m_length, measures.m_lengthItem, TitleSpan(titleRect.m_top, titleRect.m_bottom));
}

void DrawMeasureLinePair(Drawing& drawing, const CQVRMapping& mapping, MeasureLinePair& pair,
                         const CMeasurePoint* active)
{
    if (!IsWholeLine(pair.m_width.get()) || !IsWholeLine(pair.m_length.get()))
        return;
    // The first line takes the width line's colour and the second the length line's, so the
    // colours depend on the order in which the pair returns them.
    const auto [first, second] = pair.m_GetDrawnLines(mapping);
    const int firstColour = GetMeasureLineColour(*pair.m_width, kMeasureWidthColour);
    const int secondColour = GetMeasureLineColour(*pair.m_length, kMeasureLengthColour);
    DrawEndPerpendiculars(drawing, mapping, firstColour, first);
    DrawDimensionArrow(drawing, mapping, first, firstColour);
    DrawEndPerpendiculars(drawing, mapping, secondColour, second);
    DrawDimensionArrow(drawing, mapping, second, secondColour);
    // The handles: the held end set 10 in, every other 8, the length line's
    // to point never counting as held.
    const CMeasurePoint* held = active == pair.m_length->m_to.get() ? nullptr : active;
    pair.m_UpdateLabelPositions(held, mapping, 1);
}

void DrawMeasureSizeLabel(CQVRBaseApp_Edit& editor, Drawing& drawing, int units, int32_t size,
                          const std::string& caption, const CMPoint& point, int style)
{
    CQVRDrawTextMeasurer* measurer = editor.m_GetTextMeasurer();
    if (!measurer)
        return;
    const TextLabel label = MakeMeasureLabel(editor, *measurer, units, size, caption, point);
    DrawTextLabel(drawing, static_cast<double>(editor.m_GetFontSize(0)), false, label, GetLabelColours(style));
}

void DrawMeasureSizeLabels(CQVRBaseApp_Edit& editor, Drawing& drawing, Measures& measures, const CMRect& titleRect)
{
    CQVRData* plan = editor.m_GetData();
    MeasureLinePair& pair = measures.m_lines;
    if (!plan || !IsWholeLine(pair.m_width.get()) || !IsWholeLine(pair.m_length.get()))
        return;
    // The sizes have to be calculated before GetShownMeasureSize reads them below, or the labels
    // would lag behind a dragged end.
    pair.m_width->m_CalcSize();
    pair.m_length->m_CalcSize();
    const int units = plan->m_GetEditorSizeFormat();
    // Unlike the click targets, a label needs no size item here: for a null item the caption is
    // empty and is shown as "...".
    const auto drawLabel = [&](const CMeasureLine& line, const std::shared_ptr<CRoomItem>& item, int32_t fallback,
                               int style) {
        DrawMeasureSizeLabel(editor, drawing, units, GetShownMeasureSize(line, fallback),
                             GetMeasureCaption(editor, item.get()), plan->m_mapping.m_PlanToScreen(MeasureMidpoint(line)),
                             style);
    };
    drawLabel(*pair.m_width, measures.m_widthItem, TitleSpan(titleRect.m_left, titleRect.m_right), 0);
    drawLabel(*pair.m_length, measures.m_lengthItem, TitleSpan(titleRect.m_top, titleRect.m_bottom), 1);
}

Measures* GetShownMeasures(CNamedArea& area, int32_t measureMode)
{
    // Mode 2 without plus measures falls through to the main ones. The result may be null, and the
    // area keeps ownership.
    if (measureMode == 2 && area.m_plusMeasures)
        return area.m_plusMeasures.get();
    return area.m_mainMeasures.get();
}

void DrawMeasureLines(CQVRBaseApp_Edit& editor, Drawing& drawing, CNamedArea& area, const CMeasurePoint* active)
{
    CQVRData* plan = editor.m_GetData();
    const auto room = plan ? plan->m_GetCurrentRoom() : nullptr;
    // Without a current room mode 1 applies, which gives the main measures.
    Measures* measures = GetShownMeasures(area, room ? room->m_checkSizesMode : 1);
    if (!measures)
        return;
    // The lines are drawn through the drawing's mapping and the labels are placed with the plan's,
    // so the two must agree for a label to sit on its line.
    const CQVRMapping mapping = drawing.m_mapping;
    DrawMeasureLinePair(drawing, mapping, measures->m_lines, active);
    DrawMeasureSizeLabels(editor, drawing, *measures, area.m_titleRect);
}

} // namespace Tarvex::editor
