/*
 * Works out where the plan's centre must lie so that a floor or a room shows in the view.
 * CalcExtent builds the rectangle to fit and, at zoom 1, centres the mapping on it; KeepRoomInView
 * moves an existing centre towards the room's floor and then corrects it by the pixel shift from
 * ShiftToKeepInView. The result goes into the mapping's m_planCentre. Sums and products are taken
 * in 64 bits and cut to 32 on storing, so coordinates far apart don't overflow on the way.
 */
#include "editor/ViewMapping.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "drawing/CQVRMapping.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"

namespace Tarvex::editor {

namespace {

// How far the zoom factor may stray from 1 and still count as 1 in CalcExtent.
constexpr double kZoomTolerance = 1.1920928955078125e-7;

// Keeps the low 32 bits, so a value out of range wraps instead of stopping at the limit:
// 2147483648 becomes -2147483648.
int32_t Narrow(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// Plan units for a pixel amount at the mapping's scale; 0 at scale 0.
int32_t PixelsToPlan(const CQVRMapping& mapping, int64_t pixels)
{
    if (mapping.m_scale == 0)
        return 0;
    return Narrow(pixels * CQVRMapping::s_unitScale / mapping.m_scale);
}

} // namespace

// An odd size puts the spare unit on the right or bottom: left 0 and right 5 become -2 and 8, a
// width of 10.
int32_t GrowExtent(CMRect& extent)
{
    const int64_t width = std::llabs(int64_t(extent.m_left) - extent.m_right);
    const int64_t height = std::llabs(int64_t(extent.m_top) - extent.m_bottom);
    extent.m_left = Narrow(extent.m_left - width / 2);
    extent.m_right = Narrow(extent.m_right + (width - width / 2));
    extent.m_top = Narrow(extent.m_top - height / 2);
    extent.m_bottom = Narrow(extent.m_bottom + (height - height / 2));
    return Narrow(height / 2);
}

CMRect CalcExtent(CQVRMapping& mapping, const CMRect& given, const CQVRData& plan, const CFloor* floor, bool grow,
                  bool fixed)
{
    CMRect result = given;
    if (auto reference = plan.m_GetReferenceFloor(floor))
        result.m_Union(reference->m_extent);
    if (grow)
        GrowExtent(result);
    // Comes last on purpose: the fixed frame replaces the joined and grown extent, and its centre
    // is (0, -500).
    if (fixed)
        result = CMRect(-2500, -3000, 2500, 2000);
    if (std::fabs(mapping.m_zoomFactor - 1.0) <= kZoomTolerance)
        mapping.m_planCentre = CMPoint(Narrow((int64_t(result.m_left) + result.m_right) / 2),
                                       Narrow((int64_t(result.m_top) + result.m_bottom) / 2));
    return result;
}

void KeepRoomInView(CQVRMapping& mapping, CRoom& room, bool force, const CMRect& view, const CMRect& area)
{
    const int64_t viewWidth = view.m_Width();
    const int64_t viewHeight = view.m_Height();
    // Also protects the divisions below: they run only where the plan is larger than the view, so
    // planWidth - 320 and planHeight - 350 stay above zero.
    if (viewWidth < 320 || viewHeight < 350)
        return;

    CMRect extent;
    if (CFloor* floor = room.m_GetFloor())
        extent = floor->m_extent;
    // The 150 pixels are shared between two opposite sides, about 75 each, and become plan units
    // because the extent is in those.
    const int64_t margin = PixelsToPlan(mapping, 150);
    const int64_t left = extent.m_left - margin / 2;
    const int64_t top = extent.m_top - margin / 2;
    const int64_t right = extent.m_right + (margin - margin / 2);
    const int64_t bottom = extent.m_bottom + (margin - margin / 2);
    const int64_t planWidth = mapping.m_scale * (right - left) / CQVRMapping::s_unitScale;
    const int64_t planHeight = mapping.m_scale * (bottom - top) / CQVRMapping::s_unitScale;
    const CMPoint centre(Narrow((left + right) / 2), Narrow((top + bottom) / 2));

    // The whole floor fits, so centring it is enough and the room needs no look of its own.
    if (viewWidth >= planWidth && viewHeight >= planHeight) {
        mapping.m_planCentre = centre;
        return;
    }
    const CMPoint old = mapping.m_planCentre;
    int64_t dx = int64_t(centre.m_x) - old.m_x;
    int64_t dy = int64_t(centre.m_y) - old.m_y;
    if (dx == INT32_MIN)
        dx = 100000;
    if (dy == INT32_MIN)
        dy = 100000;
    // Products in 64 bits: distant centres overflow 32.
    CMPoint moved = centre;
    // Covers only part of the way to the floor's centre, less the larger the floor is on screen.
    // With a view of 820, a floor of 1320 and dx 400 the centre moves 500 * 400 / 1000 = 200. An
    // axis that fits goes to the centre outright.
    if (viewWidth < planWidth)
        moved.m_x = Narrow(old.m_x + (viewWidth - 320) * dx / (planWidth - 320));
    if (viewHeight < planHeight)
        moved.m_y = Narrow(old.m_y + (viewHeight - 350) * dy / (planHeight - 350));
    mapping.m_planCentre = moved;

    if (!force && mapping.m_zoomFactor > 1.0)
        return;

    if (room.m_bounds.m_IsEmpty())
        room.m_CalcBounds();
    // Must follow the assignment of the moved centre, as the room's place on screen is measured
    // with it.
    const CMPoint shift = ShiftToKeepInView(mapping.m_PlanToScreenRect(room.m_bounds), area);
    // Subtracted because the picture moves against the centre: to bring the room down on screen,
    // the centre goes up.
    mapping.m_planCentre.m_y -= PixelsToPlan(mapping, shift.m_y);
    mapping.m_planCentre.m_x -= PixelsToPlan(mapping, shift.m_x);
}

CMPoint ShiftToKeepInView(const CMRect& pixels, const CMRect& area)
{
    constexpr int64_t marginY = s_keepInViewMarginY;
    constexpr int64_t marginX = s_keepInViewMarginX;
    int64_t shiftX = 0;
    int64_t shiftY = 0;
    // With an area from 0 to 600, a top at 30 gives 52 - 30 = 22, and a bottom at 580 gives 548 -
    // 580 = -32.
    if (pixels.m_top < area.m_top + marginY)
        shiftY = area.m_top + marginY - pixels.m_top;
    else if (pixels.m_bottom > area.m_bottom - marginY)
        shiftY = area.m_bottom - marginY - pixels.m_bottom;
    if (pixels.m_left < area.m_left + marginX)
        shiftX = area.m_left + marginX - pixels.m_left;
    else if (pixels.m_right > area.m_right - marginX)
        shiftX = area.m_right - marginX - pixels.m_right;
    return CMPoint(Narrow(shiftX), Narrow(shiftY));
}

} // namespace Tarvex::editor
