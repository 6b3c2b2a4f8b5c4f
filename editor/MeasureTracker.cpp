/*
 * Lets the user drag a measuring point by its label and keeps the measures that use it up to date.
 * MeasurePointClickItem tests the press and starts a CMeasureTracker; each move and the release
 * then run m_Follow, which places the point and looks up its wall. A move leaves the line sizes
 * alone: m_PrepareDraw recalculates them, so it has to run before m_DrawOverlay. Only the release
 * marks the point as modified and reports the change.
 */
#include "editor/MeasureTracker.h"

#include <cmath>

#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "editor/InputServices.h"
#include "editor/ItemDragServices.h"
#include "editor/MeshEditorServices.h"
#include "model/CMeasurePoint.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/Measures.h"

namespace Tarvex::editor {

namespace {

// The font-size role whose size is the measuring point's target radius.
constexpr int32_t kMeasurePointFontRole = 14;

// Compares by identity, not by position, so two points at the same place are kept apart. Either
// line may be missing.
bool MeasuresHoldPoint(const Tarvex::Measures* measures, const CMeasurePoint* point)
{
    if (!measures)
        return false;
    for (const CMeasureLine* line : {measures->m_lines.m_width.get(), measures->m_lines.m_length.get()})
        if (line && (line->m_from.get() == point || line->m_to.get() == point))
            return true;
    return false;
}

void RecalculateMeasureSizes(Tarvex::Measures* measures)
{
    if (!measures)
        return;
    // A line that lacks one of its ends is skipped and keeps the size it had.
    for (CMeasureLine* line : {measures->m_lines.m_width.get(), measures->m_lines.m_length.get()})
        if (line && line->m_from && line->m_to)
            line->m_CalcSize();
}

// The offsets are 64-bit, so the sum cannot overflow before it is clamped to the coordinate range.
CMPoint MovedBy(const CMPoint& point, int64_t dx, int64_t dy)
{
    return CMPoint(CMPoint::m_ClampCoordinate(point.m_x + dx), CMPoint::m_ClampCoordinate(point.m_y + dy));
}

} // namespace

// ---- the tracker --------------------------------------------------------------------------

CMeasureTracker::CMeasureTracker(const CMPoint& press, const std::shared_ptr<CMeasurePoint>& point,
                                 const CMPoint& startPosition, const std::shared_ptr<CWall>& wall)
    : m_press(press),
      m_point(point),
      m_startPosition(startPosition),
      m_startLabel(point ? point->m_labelPosition : CMPoint()),
      m_wall(wall)
{
}

// Starts from the wall at the press, not from the point's present wall, which m_Follow replaces on
// each move. The room therefore stays the same while the point passes other walls. The plan's
// current room steps in when that wall is gone or has no room.
std::shared_ptr<CRoom> CMeasureTracker::m_FindRoom(CQVRBaseApp_Edit& editor) const
{
    if (const std::shared_ptr<CWall> wall = m_wall.lock())
        if (std::shared_ptr<CRoom> room = wall->m_GetRoom())
            return room;
    CQVRData* plan = editor.m_GetData();
    return plan ? plan->m_GetCurrentRoom() : nullptr;
}

// Finds the area whose main or plus measures use the point. The raw pointer belongs to the room's
// list, so callers use it at once and do not store it.
CNamedArea* CMeasureTracker::m_FindArea(CQVRBaseApp_Edit& editor) const
{
    const std::shared_ptr<CMeasurePoint> point = m_point.lock();
    const std::shared_ptr<CRoom> room = m_FindRoom(editor);
    if (!point || !room)
        return nullptr;
    for (const auto& area : room->m_namedAreas)
        if (area
            && (MeasuresHoldPoint(area->m_mainMeasures.get(), point.get())
                || MeasuresHoldPoint(area->m_plusMeasures.get(), point.get())))
            return area.get();
    return nullptr;
}

void CMeasureTracker::m_Follow(CQVRBaseApp_Edit& editor, CMeasurePoint& point, const CMPoint& plan)
{
    // The offset is taken from the press, not from the previous move, so clamping errors do not
    // add up. With a press at (100, 100) and the pointer at (130, 90), a point that began at (500,
    // 500) goes to (530, 490), and its label shifts by the same (30, -10).
    const int64_t dx = int64_t(plan.m_x) - m_press.m_x;
    const int64_t dy = int64_t(plan.m_y) - m_press.m_y;
    point.m_measurePoint = MovedBy(m_startPosition, dx, dy);
    point.m_labelPosition = MovedBy(m_startLabel, dx, dy);
    // Stays null when there is no room or no wall is found, and that null then replaces the
    // point's old wall.
    std::shared_ptr<CWall> wall;
    if (const std::shared_ptr<CRoom> room = m_FindRoom(editor))
        wall = room->m_FindWallForPoint(point.m_measurePoint, false, nullptr);
    point.m_wall = wall;
}

bool CMeasureTracker::m_OnTrackerMouseMove(CQVRBaseApp_Edit& editor, const CQVRMapping&, const CMPoint& plan)
{
    const std::shared_ptr<CMeasurePoint> point = m_point.lock();
    if (!point)
        return false;
    m_Follow(editor, *point, plan);
    MarkDragOverlayChanged(editor);
    return true;
}

void CMeasureTracker::m_PrepareDraw(CQVRBaseApp_Edit& editor, bool, DrawDataInEditor&)
{
    if (CNamedArea* area = m_FindArea(editor)) {
        RecalculateMeasureSizes(area->m_mainMeasures.get());
        RecalculateMeasureSizes(area->m_plusMeasures.get());
    }
}

void CMeasureTracker::m_DrawOverlay(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, CQVRDrawTextMeasurer*, bool,
                                    CClickList&)
{
    const std::shared_ptr<CMeasurePoint> point = m_point.lock();
    CNamedArea* area = m_FindArea(editor);
    if (point && area)
        editor.m_GetMeshEditorServices().m_DrawMeasureLines(editor, surface, *area, point.get());
}

bool CMeasureTracker::OnTrackerMouseUp(CurrentCycle& cycle, const CQVRMapping&, const CMPoint& plan)
{
    const std::shared_ptr<CMeasurePoint> point = m_point.lock();
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    if (!point || !editor.m_GetData())
        return false;
    // Follows once more, because the release may come at another place than the last move.
    m_Follow(editor, *point, plan);
    // A point back at its start on the same wall is no change and is not reported. A different
    // wall counts as a change even at the same position.
    const bool sameWall = point->m_wall.lock() == m_wall.lock();
    if (point->m_measurePoint == m_startPosition && sameWall)
        return false;
    point->m_isModified = 1;
    // The sizes are recalculated before the change is reported, since m_PrepareDraw need not have
    // run after the last move.
    if (CNamedArea* area = m_FindArea(editor)) {
        RecalculateMeasureSizes(area->m_mainMeasures.get());
        RecalculateMeasureSizes(area->m_plusMeasures.get());
    }
    editor.m_SetChanged(s_undoLabel);
    InvalidateWholeView(editor);
    return true;
}

// ---- the target ---------------------------------------------------------------------------

namespace {

// Reaches half to each side of the centre: (50, 40) with a half of 6 gives 44, 34, 56, 46. The
// sums are 64-bit and clamped, as in MovedBy.
CMRect SquareAbout(const CMPoint& centre, int32_t half)
{
    return CMRect(
        CMPoint::m_ClampCoordinate(int64_t(centre.m_x) - half), CMPoint::m_ClampCoordinate(int64_t(centre.m_y) - half),
        CMPoint::m_ClampCoordinate(int64_t(centre.m_x) + half), CMPoint::m_ClampCoordinate(int64_t(centre.m_y) + half));
}

} // namespace

MeasurePointClickItem::MeasurePointClickItem(const std::shared_ptr<CMeasurePoint>& point, const CQVRMapping& mapping,
                                             int32_t halfSize)
    : ClickItemPixels(point, -1,
                      point ? SquareAbout(mapping.m_PlanToScreen(point->m_labelPosition), halfSize) : CMRect()),
      m_point(point)
{
}

bool MeasurePointClickItem::m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer*, const CQVRMapping& mapping,
                                           const CMPoint& pixel) const
{
    const std::shared_ptr<CMeasurePoint> point = m_point.lock();
    // The square is tested first, in pixels; the circle below is measured in plan units.
    if (!point || !PixelRectContains(m_rect, pixel))
        return false;
    const int64_t size = editor.m_GetFontSize(kMeasurePointFontRole);
    // Turns the font size into plan units, so the target keeps its size on screen at different
    // scales. A scale of 0 gives radius 0, which only an exact hit on the label position meets.
    const int64_t radius = mapping.m_scale != 0 ? size * CQVRMapping::s_unitScale / mapping.m_scale : 0;
    const CMPoint plan = mapping.m_ScreenToPlan(pixel);
    const double dx = double(plan.m_x) - double(point->m_labelPosition.m_x);
    const double dy = double(plan.m_y) - double(point->m_labelPosition.m_y);
    // The circle leaves out the corners of the square: with a radius of 10, an offset of (8, 8) is
    // about 11.3 away and misses.
    return std::sqrt(dx * dx + dy * dy) <= static_cast<double>(radius);
}

void MeasurePointClickItem::m_OnMouseDown(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel)
{
    const std::shared_ptr<CMeasurePoint> point = m_point.lock();
    if (!point)
        return;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The press lies on the label, while the start position is the measured point, which may be
    // elsewhere. This works because the tracker applies only the pointer's offset from the press.
    editor.m_SetTracker(std::make_shared<CMeasureTracker>(mapping.m_ScreenToPlan(pixel), point, point->m_measurePoint,
                                                          point->m_wall.lock()));
    for (int subLayer : {0, 2, 5})
        editor.m_layers->m_main.m_SetChanged(subLayer);
}

} // namespace Tarvex::editor
