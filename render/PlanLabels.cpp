/*
 * Paints what lies over the plan: boxed measurements, a tooltip, id discs, debug coordinates, and
 * the dialogs and toolbars. Routines that work at plan points turn pixel sizes into plan units
 * through the drawing's mapping, while the tooltip and the clamped label frame are worked out in
 * pixels. Draw data refers to its rooms weakly, so the overlays lock each record first and pass
 * over a room that has gone. The UI routines keep no state: they ask their source what to show,
 * paint from back to front, and clear the sub-layers' flags once the painting is done.
 */
#include "render/PlanLabels.h"

#include <algorithm>
#include <cmath>

#include "core/CQVRObject.h"
#include "core/NumberFormat.h"
#include "core/TextHelpers.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/CQVRMapping.h"
#include "drawing/Drawing.h"
#include "drawing/PlanDrawingRoutines.h"
#include "drawing/ScopedDrawingTransform.h"
#include "drawing/TextLabel.h"
#include "mesh/HeatLossRuns.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"
#include "model/FloorHeatLossQueries.h"
#include "model/items/CRoomItem.h"
#include "render/MeshFacePainting.h"

namespace Tarvex {

namespace {

// The text's lines; an empty line becomes a blank so that it keeps its
// height.
std::vector<std::string> SplitTooltipLines(const std::string& text)
{
    std::vector<std::string> lines = SplitString(text, "\r\n");
    for (auto& line : lines)
        if (line.empty())
            line.push_back(' ');
    return lines;
}

// A number on a green disc, for the id overlays.
void DrawIdDisc(Drawing& drawing, const CRealPoint& centre, int id)
{
    // The radius is in plan units, so under the mapping transform the disc scales with the plan.
    const double radius = ItemIdDiscRadius(id);
    drawing.m_FillEllipse(CRealRect(centre.m_x - radius, centre.m_y - radius, centre.m_x + radius, centre.m_y + radius),
                          0x004000, 1.0f);
    TextStyle style;
    style.m_fontId = 0;
    style.m_size = 100.0;
    style.m_colour = 0xFFFFFF;
    // Both corners are the centre, so the rectangle has no extent and the text is placed about
    // that point whatever its length.
    drawing.m_DrawTextInRect(CRealRect(centre.m_x, centre.m_y, centre.m_x, centre.m_y), FormatInt("%d", id), style, 1);
}

} // namespace

void DrawSizeLabelAtPoint(CQVRDrawTextMeasurer& measurer, double defaultFontSize, Drawing& drawing, int unitKind,
                          const CRealPoint& point, int borderColour, int value, int fillColour, int textColour)
{
    // Tested first because the sizes below are converted through the scale.
    if (drawing.m_mapping.m_scale <= 0)
        return;
    // The label's height of 12 pixels in plan units; the rest of the box follows from it. At 2
    // plan units to the pixel h is 24, and the box reaches 48 to each side and 20 up and down, 96
    // by 40 in all.
    const double h = drawing.m_mapping.m_PixelsToPlanReal(12);
    const CRealRect box(point.m_x - 2.0 * h, point.m_y - 5.0 * h / 6.0, point.m_x + 2.0 * h, point.m_y + 5.0 * h / 6.0);
    drawing.m_FillRectangle(box, fillColour, 1.0f);
    drawing.m_DrawRectangle(box, borderColour, DashSolid, 1.0f, 1.0f);
    const std::string text = FormatMeasurement(value, unitKind, false);
    TextStyle style;
    style.m_fontId = 1;
    style.m_size = h;
    style.m_colour = static_cast<std::uint32_t>(textColour);
    drawing.m_DrawTextInRect(box, text, style, 1);
    // The text label takes whole coordinates, so it is fitted to the rounded box. It is drawn last
    // and lies over the box painted above.
    const CMRect rounded = box.m_Round();
    const TextLabel label = MakeTextLabel(measurer, defaultFontSize, text, rounded, false, h);
    DrawTextLabel(drawing, defaultFontSize, false, label, LabelColours{fillColour, borderColour, textColour, 255});
}

CMRect MakeClampedLabelRect(CQVRDrawTextMeasurer& measurer, double defaultFontSize, const std::string& text,
                            const CRealPoint& point, const CQVRMapping& mapping, const CMRect& bounds)
{
    // The plan point is rounded to whole plan units before it is mapped, so the pixel is that of
    // the rounded point.
    const CMPoint pixel = mapping.m_PlanToScreen(
        CMPoint(CMPoint::m_RoundToCoordinate(point.m_x), CMPoint::m_RoundToCoordinate(point.m_y)));
    // Worked in 64 bits so that a point mapped close to the ends of the 32-bit range cannot
    // overflow when the box's size is added or taken away. Half of 44 and half of 18 put the pixel
    // in the middle.
    int64_t left = int64_t(pixel.m_x) - 22;
    int64_t top = int64_t(pixel.m_y) - 9;
    if (left < 0)
        left = 0;
    // Moves the box back by what sticks out. With left 480 and a right bound of 500 the box would
    // end at 524, so left drops by 24 to 456. This runs after the test on the left, so in bounds
    // narrower than 44 the right edge wins.
    if (left + 44 > bounds.m_right)
        left -= left + 44 - bounds.m_right;
    if (top < bounds.m_top)
        top = bounds.m_top;
    // As with the sides, the bottom is tested last and wins over the top when the bounds are lower
    // than 18.
    if (top + 18 > bounds.m_bottom)
        top -= top + 18 - bounds.m_bottom;
    // Brings the 64-bit results back into the range of the rectangle's coordinates instead of
    // letting them wrap.
    const auto clamp32
        = [](int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); };
    const CMRect rect(clamp32(left), clamp32(top), clamp32(left + 44), clamp32(top + 18));
    // The caller gets the frame the label is given for this box, not the box itself.
    return MakeTextLabel(measurer, defaultFontSize, text, rect, false, 0.0).frame;
}

void DrawCross(Drawing& drawing, double size, int colour, float width, const CRealPoint& centre)
{
    // Each arm is measured from the centre, so a size of 100 gives arms of 40 and strokes 80 long.
    const double arm = 0.4 * size;
    drawing.m_DrawLine(CRealPoint(centre.m_x - arm, centre.m_y), CRealPoint(centre.m_x + arm, centre.m_y), colour, 1.0f,
                       DashSolid, width);
    drawing.m_DrawLine(CRealPoint(centre.m_x, centre.m_y + arm), CRealPoint(centre.m_x, centre.m_y - arm), colour, 1.0f,
                       DashSolid, width);
}

void DrawWallSizeLabelTexts(Drawing& drawing, const std::vector<editor::WallSizeLabel>& labels)
{
    // The rectangles have no extent, so a label's style alone decides how large its text comes
    // out.
    for (const auto& label : labels)
        drawing.m_DrawTextInRect(CRealRect(label.centre.m_x, label.centre.m_y, label.centre.m_x, label.centre.m_y),
                                 label.text, label.style, 1);
}

void DrawFineTuneMeasure(Drawing& drawing, CQVRDrawTextMeasurer& measurer, double defaultFontSize, int unitKind,
                         const editor::FineTuneLine& measure)
{
    if (drawing.m_mapping.m_scale <= 0)
        return;
    // One pixel in plan units: the lines keep the same thickness on screen at every zoom.
    const auto width = static_cast<float>(drawing.m_mapping.m_PixelsToPlanReal(1));
    for (const CRealLine* line : {&measure.line, &measure.startTick, &measure.endTick})
        drawing.m_DrawLine(line->m_origin, line->m_GetEnd(), 0x808080, 1.0f, DashSolid, width);
    // Drawn after the lines so that the label's white fill covers the part of the measure behind
    // it.
    DrawLengthLabel(measurer, defaultFontSize, drawing, unitKind, measure.line,
                    LabelColours{0xFFFFFF, 0x808080, 0x808080, 255});
}

TooltipLayout LayoutTooltip(CQVRDrawTextMeasurer& measurer, double fontSize, const std::string& text,
                            const CMPoint& pointer, const CMRect& client)
{
    TooltipLayout layout;
    layout.lines = SplitTooltipLines(text);
    int width = 0;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const auto size = measurer.m_MeasureText(layout.lines[i], "Arial", fontSize, false, false, false);
        // The first line sets the height of all rows, which keeps them evenly spaced and lets
        // DrawTooltip find a row by multiplying. The width comes from the widest line.
        if (i == 0)
            layout.lineHeight = size.height;
        width = std::max(width, size.width);
    }
    const int height = static_cast<int>(layout.lines.size()) * layout.lineHeight;
    CMRect rect(pointer.m_x, pointer.m_y + 40, pointer.m_x + width, pointer.m_y + 40 + height);
    const int clientWidth = client.m_right - client.m_left;
    const int clientHeight = client.m_bottom - client.m_top;
    // Keeps 5 pixels free at the right. In a client 800 wide, a box ending at 830 is 35 too far
    // and moves left to end at 795, its width unchanged.
    if (rect.m_right > clientWidth - 5) {
        const int excess = rect.m_right - (clientWidth - 5);
        rect.m_left -= excess;
        rect.m_right -= excess;
    }
    // The limit lies one text height above the client's bottom, and a box past it is lifted to end
    // 32 pixels above that limit. In a client 600 high with 60 of text and the pointer at 500, the
    // box would end at 600, past 540; the lift is 92 and it ends at 508.
    if (rect.m_bottom > clientHeight - height) {
        const int lift = rect.m_bottom - (clientHeight - height) + 32;
        rect.m_top -= lift;
        rect.m_bottom -= lift;
    }
    layout.textRect = rect;
    // The frame leaves 3 pixels around the text. It is taken after the moves above, so it shifts
    // with them.
    layout.frameRect = CMRect(rect.m_left - 3, rect.m_top - 3, rect.m_right + 3, rect.m_bottom + 3);
    return layout;
}

void DrawTooltip(Drawing& drawing, CQVRDrawTextMeasurer& measurer, double fontSize, CQVRObject* source, int hintIndex,
                 const CMPoint& pointer)
{
    if (source == nullptr)
        return;
    const TooltipLayout layout
        = LayoutTooltip(measurer, fontSize, source->GetHintText(hintIndex), pointer, drawing.m_GetClientRect());
    const CRealRect frame(layout.frameRect.m_left, layout.frameRect.m_top, layout.frameRect.m_right,
                          layout.frameRect.m_bottom);
    // Fill, border, then text: the fill would cover anything painted before it.
    drawing.m_FillRectangle(frame, 0xFFFFFF, 1.0f);
    drawing.m_DrawRectangle(frame, 0x000000, DashSolid, 1.0f, 1.0f);
    TextStyle style;
    style.m_fontId = 0;
    style.m_size = fontSize;
    for (std::size_t i = 0; i < layout.lines.size(); ++i)
        drawing.m_DrawTextAtPoint(
            CRealPoint(layout.textRect.m_left, layout.textRect.m_top + static_cast<double>(i) * layout.lineHeight),
            layout.lines[i], style, 0);
}

void DrawDraggedItemWall(Drawing& drawing, const DraggedItemWall& state, WallPainter& painter)
{
    // The tests run left to right, so the item is known to exist before it is asked whether it is
    // a wall item.
    if (state.drawingToolRunning || !state.wallFollow || !state.planAlive || !state.tracked
        || !state.tracked->m_IsWallItem())
        return;
    const auto wall = state.tracked->m_GetWall();
    const auto room = state.tracked->m_GetRoom();
    if (!wall || !room)
        return;
    // The wall is painted by way of its room's list, so one the room no longer holds gets no
    // highlight.
    for (const auto& each : room->m_walls)
        if (each == wall)
            painter.m_DrawWall(each, drawing, 0x800000, 1.0f, true, 0x800000);
}

// Ids from 1000 up have a fourth digit and get the wider disc: 999 gives 100, 1000 gives 120.
int ItemIdDiscRadius(int id) { return id < 1000 ? 100 : 120; }

void DrawItemIds(Drawing& drawing, const std::vector<std::shared_ptr<DrawDataForRoom>>& rooms)
{
    ScopedDrawingTransform transform(drawing);
    for (const auto& record : rooms) {
        // Locking also keeps the room alive while its items are walked.
        const auto room = record ? record->m_room.lock() : nullptr;
        if (!room)
            continue;
        for (const auto& item : room->m_items) {
            if (!item)
                continue;
            const CMRect& b = item->m_bounds;
            // The sums are taken in 64 bits because two large coordinates could overflow 32. The
            // division drops a half: edges at 0 and 101 give 50.
            const CRealPoint centre((int64_t(b.m_left) + b.m_right) / 2, (int64_t(b.m_top) + b.m_bottom) / 2);
            DrawIdDisc(drawing, centre, item->m_id);
        }
    }
}

void DrawWallIds(Drawing& drawing, const std::vector<std::shared_ptr<DrawDataForRoom>>& rooms)
{
    ScopedDrawingTransform transform(drawing);
    for (const auto& record : rooms) {
        const auto room = record ? record->m_room.lock() : nullptr;
        if (!room)
            continue;
        for (const auto& wall : room->m_walls) {
            if (!wall)
                continue;
            // On a wall 4000 long the number sits 500 along it.
            const CMPoint at = wall->m_GetPointAt(wall->m_GetLength() / 8);
            DrawIdDisc(drawing, CRealPoint(at.m_x, at.m_y), wall->m_GetId());
        }
    }
}

void DrawDebugPoints(Drawing& drawing, int kind, const DrawDataForFloor& floorData,
                     const std::vector<std::shared_ptr<DrawDataForRoom>>& rooms, const FloorHeatLossQueries* heatLoss)
{
    // May be null. Kinds 1 and 2 need the floor for its mesh; 3 and 4 work without it.
    const auto floor = floorData.m_floor.lock();
    if (kind == 1 || kind == 2) {
        if (!floor || !floor->m_mesh)
            return;
        for (const auto& record : rooms) {
            const auto room = record ? record->m_room.lock() : nullptr;
            const auto face = room ? floor->m_mesh->m_FindFaceForRoom(room.get()) : nullptr;
            if (!face)
                continue;
            // A fresh list for each face: DrawPointCoordinates takes its points as one closed
            // list, so faces must not be mixed. Kinds 3 and 4 gather everything into a single list
            // instead.
            std::vector<CRealPoint> points;
            if (kind == 1) {
                for (const auto& edge : face->m_GetEdges())
                    if (edge && edge->m_start != nullptr)
                        points.push_back(edge->m_start->m_point);
            } else {
                points = face->m_polygon;
            }
            DrawPointCoordinates(drawing, points);
        }
    } else if (kind == 3) {
        if (heatLoss == nullptr)
            return;
        std::vector<CRealPoint> points;
        // A run without points has no first point to show and is left out.
        for (const auto& run : heatLoss->m_GetRuns())
            if (run && !run->m_points.empty())
                points.push_back(run->m_points.front());
        DrawPointCoordinates(drawing, points);
    } else if (kind == 4) {
        std::vector<CRealPoint> points;
        for (const auto& record : rooms)
            if (const auto room = record ? record->m_room.lock() : nullptr)
                for (const auto& wall : room->m_walls)
                    if (wall)
                        points.emplace_back(wall->m_start.m_x, wall->m_start.m_y);
        DrawPointCoordinates(drawing, points);
    }
}

void DrawDialogs(Drawing& drawing, UiLayerSource& ui)
{
    const int count = ui.m_GetDialogCount();
    if (count <= 0)
        return;
    // Read once, so every dialog of this pass is drawn with the same flag.
    const bool energyView = ui.m_GetEnergyView();
    // Only the top dialog is asked. One further down that would hide those below it has no effect
    // while another lies on top.
    if (ui.m_HidesLowerDialogs(count - 1)) {
        ui.m_DrawDialog(count - 1, drawing, energyView);
        return;
    }
    // Upwards from 0, so that a higher dialog paints over the lower ones.
    for (int i = 0; i < count; ++i)
        ui.m_DrawDialog(i, drawing, energyView);
}

void DrawToolbars(Drawing& drawing, UiLayerSource& ui, UiSubLayer* subLayer, bool flag)
{
    using Toolbar = UiLayerSource::Toolbar;
    if (ui.m_ShowBottomRightLinks())
        ui.m_DrawToolbar(Toolbar::BottomRightLinks, drawing, flag);
    if (ui.m_GetEpcLinksMode() != 0)
        ui.m_DrawToolbar(Toolbar::EpcLinks, drawing, flag);
    ui.m_DrawToolbar(Toolbar::BottomToolbar, drawing, flag);
    if (ui.m_GetDialogCount() <= 0)
        ui.m_DrawToolbar(Toolbar::AddRoomHint, drawing, flag);
    const int kind = ui.m_GetDeviceKind();
    // The strip covers the 20 units above y 0 over the client's width. It comes before the top
    // toolbar, which is then painted over it.
    if (kind == 3 || kind == 5)
        drawing.m_FillRectangle(CRealRect(0.0, -20.0, drawing.m_GetClientRect().m_right, 0.0),
                                ui.m_GetTopToolbarColour(), ui.m_GetTopToolbarOpacity());
    ui.m_DrawToolbar(Toolbar::TopToolbar, drawing, flag);
    // Cleared after the last toolbar, so the flag stays set while they are being drawn.
    if (subLayer != nullptr)
        subLayer->m_ClearSecondFlag();
}

void DrawUiLayers(Drawing& drawing, UiLayerSource& ui, UiSubLayer* toolbarLayer, UiSubLayer* mainLayer)
{
    const int count = ui.m_GetDialogCount();
    // The count is tested first because with no dialog the index would be -1. A dialog that dims
    // the toolbars has to be painted over them, so here the toolbars go first; otherwise they go
    // on top of the dialogs.
    if (count > 0 && ui.m_DimsToolbars(count - 1)) {
        DrawToolbars(drawing, ui, toolbarLayer, false);
        if (mainLayer != nullptr)
            mainLayer->m_ClearSecondFlag();
        DrawDialogs(drawing, ui);
        return;
    }
    DrawDialogs(drawing, ui);
    DrawToolbars(drawing, ui, toolbarLayer, false);
    // The number pad comes last and so lies over the toolbars. The branch above needs no such
    // step, since it runs with a dialog open.
    if (count <= 0 && ui.m_IsNumberPadOpen())
        ui.m_DrawNumberPad(drawing, false);
    if (mainLayer != nullptr)
        mainLayer->m_ClearSecondFlag();
}

} // namespace Tarvex
