/*
 * Converts points, rectangles, polygons and lengths between plan units and device pixels.
 * m_SetScales turns fit scale and zoom into m_scale, the whole-number factor the conversions share
 * along with the plan centre and device origin. Towards the screen, a point loses the centre, is
 * scaled and gains the origin; the way back reverses these steps. Integer conversions truncate, so
 * a round trip can shift a point; the real ones keep the fraction.
 */
#include "drawing/CQVRMapping.h"

#include <cmath>
#include <limits>

namespace {

int32_t Narrow(int64_t value)
{
    // Results outside 32 bits are truncated to 32 bits, as the drawing code
    // has always done.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

} // namespace

void CQVRMapping::m_SetScales(double fitScale, double zoomFactor)
{
    // The factors and their product are stored as given; only m_scale is truncated and clamped.
    // Fit 0.25 and zoom 0.5 give 0.125 and an m_scale of 12500.
    m_fitScale = fitScale;
    m_zoomFactor = zoomFactor;
    m_effectiveScale = fitScale * zoomFactor;
    // The scale in units of 1/100000 is held to 32 bits: an effective scale
    // beyond that range (or not a number) would make the conversion undefined.
    const double scaled = m_effectiveScale * static_cast<double>(s_unitScale);
    // NaN fails every comparison below and would reach the cast. The 0 stored instead is what the
    // screen-to-plan methods test for before they divide.
    if (std::isnan(scaled))
        m_scale = 0;
    else if (scaled >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        m_scale = std::numeric_limits<int32_t>::max();
    else if (scaled <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        m_scale = std::numeric_limits<int32_t>::min();
    else
        m_scale = static_cast<int32_t>(scaled);
}

CMPoint CQVRMapping::m_PlanToScreen(const CMPoint& plan) const
{
    const int32_t dx = Narrow(int64_t(plan.m_x) - m_planCentre.m_x);
    const int32_t dy = Narrow(int64_t(plan.m_y) - m_planCentre.m_y);
    // Dividing last drops the fraction only once, towards zero. With scale 12500 and origin 400,
    // offsets of 15 and -15 give 1 and -1, so pixels 401 and 399.
    return CMPoint(Narrow(m_deviceOrigin.m_x + (m_scale * dx) / s_unitScale),
                   Narrow(m_deviceOrigin.m_y + (m_scale * dy) / s_unitScale));
}

CMRect CQVRMapping::m_PlanToScreenRect(const CMRect& plan) const
{
    const CMPoint topLeft = m_PlanToScreen(CMPoint(plan.m_left, plan.m_top));
    const CMPoint bottomRight = m_PlanToScreen(CMPoint(plan.m_right, plan.m_bottom));
    return CMRect(topLeft.m_x, topLeft.m_y, bottomRight.m_x, bottomRight.m_y);
}

CRealPoint CQVRMapping::m_PlanToScreenReal(const CMPoint& plan) const
{
    const double factor = static_cast<double>(m_scale) / 100000.0;
    return CRealPoint(static_cast<double>(Narrow(int64_t(plan.m_x) - m_planCentre.m_x)) * factor + m_deviceOrigin.m_x,
                      static_cast<double>(Narrow(int64_t(plan.m_y) - m_planCentre.m_y)) * factor + m_deviceOrigin.m_y);
}

CRealPoint CQVRMapping::m_PlanToScreenReal(const CRealPoint& plan) const
{
    // Unlike the integer-point overload, the offset is not narrowed to 32 bits here.
    const double factor = static_cast<double>(m_scale) / 100000.0;
    return CRealPoint((plan.m_x - m_planCentre.m_x) * factor + m_deviceOrigin.m_x,
                      (plan.m_y - m_planCentre.m_y) * factor + m_deviceOrigin.m_y);
}

std::vector<CRealPoint> CQVRMapping::m_PlanPolygonToScreen(const CMPolygon& polygon) const
{
    std::vector<CRealPoint> result;
    result.reserve(polygon.m_GetCount());
    for (const CMPoint& point : polygon.m_GetPoints())
        result.push_back(m_PlanToScreenReal(point));
    return result;
}

CMPoint CQVRMapping::m_ScreenToPlan(const CMPoint& pixel) const
{
    if (m_scale == 0)
        return pixel;
    // With origin 400, scale 12500 and plan centre 1000, pixel 401 gives 1 * 100000 / 12500 + 1000
    // = 1008, though plan 1015 is drawn there too.
    return CMPoint(Narrow((int64_t(pixel.m_x) - m_deviceOrigin.m_x) * s_unitScale / m_scale + m_planCentre.m_x),
                   Narrow((int64_t(pixel.m_y) - m_deviceOrigin.m_y) * s_unitScale / m_scale + m_planCentre.m_y));
}

CMRect CQVRMapping::m_ScreenToPlanRect(const CMRect& pixels) const
{
    if (m_scale == 0)
        return pixels;
    const CMPoint topLeft = m_ScreenToPlan(CMPoint(pixels.m_left, pixels.m_top));
    const CMPoint bottomRight = m_ScreenToPlan(CMPoint(pixels.m_right, pixels.m_bottom));
    return CMRect(topLeft.m_x, topLeft.m_y, bottomRight.m_x, bottomRight.m_y);
}

CRealPoint CQVRMapping::m_ScreenToPlanReal(const CMPoint& pixel) const
{
    if (m_scale == 0)
        return CRealPoint(pixel.m_x, pixel.m_y);
    const double scale = static_cast<double>(m_scale);
    return CRealPoint((static_cast<double>(pixel.m_x) - m_deviceOrigin.m_x) * 100000.0 / scale + m_planCentre.m_x,
                      (static_cast<double>(pixel.m_y) - m_deviceOrigin.m_y) * 100000.0 / scale + m_planCentre.m_y);
}

int32_t CQVRMapping::m_PixelsToPlan(int64_t pixels) const
{
    if (m_scale == 0)
        return 0;
    return Narrow(pixels * s_unitScale / m_scale);
}

double CQVRMapping::m_PixelsToPlanReal(double pixels) const
{
    if (m_scale == 0)
        return 0.0;
    return pixels * 100000.0 / static_cast<double>(m_scale);
}
