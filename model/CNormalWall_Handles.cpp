/*
 * Draws the handles of a curved wall as a line ending in a disc, coloured by how far each control
 * strays from its default. The end handles come first; the apex handle follows only when both ends
 * keep close to their default directions and have nearly equal lengths. Vectors are in plan units,
 * while the limits for straying are in pixels, so the result depends on the zoom.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/Angles.h"
#include "core/IntegerGeometry.h"
#include "drawing/Drawing.h"
#include "model/CNormalWall.h"
#include "model/CurveHandles.h"

namespace {

int64_t TruncatedHandleLength(const CMPoint& vector)
{
    return static_cast<int64_t>(std::hypot(double(vector.m_x), double(vector.m_y)));
}

CMPoint RoundedHandlePoint(const CRealPoint& point)
{
    // Clamped before the cast, since converting a double outside the int32_t range is undefined.
    auto r = [](double v) { return static_cast<int32_t>(std::clamp(std::round(v), -2147483648.0, 2147483647.0)); };
    return CMPoint(r(point.m_x), r(point.m_y));
}

} // namespace

// True when the vector turns from the reference by more than about 5 degrees, or lies more than 12
// pixels off it at the vector's own length. Reference (1000, 0) and vector (998, 70) differ by 4
// degrees with a gap of about 70 units: at scale 20000 that is 14 pixels and exceeds the limit, at
// 10000 it is 7 and does not.
bool ExceedsDirectionSnap(const CQVRMapping& mapping, const CMPoint& reference, const CMPoint& vector)
{
    const CMPoint r = WithOverflowSubstitute(reference);
    const CMPoint v = WithOverflowSubstitute(vector);
    const double turn
        = NormaliseAngle(std::atan2(double(v.m_y), double(v.m_x)) - std::atan2(double(r.m_y), double(r.m_x)));
    if (std::fabs(turn) > 0.0872664626)
        return true;
    const double referenceLength = std::hypot(double(r.m_x), double(r.m_y));
    if (referenceLength <= 0.0)
        return false;
    // Brings the reference to the vector's length, so that the gap measures direction alone.
    const double factor = std::hypot(double(v.m_x), double(v.m_y)) / referenceLength;
    const double gapX = r.m_x * factor - v.m_x;
    const double gapY = r.m_y * factor - v.m_y;
    // In pixels without dividing by the scale.
    return std::hypot(gapX, gapY) * static_cast<double>(mapping.m_scale) / 100000.0 > 12.0;
}

CMRect DrawCurveHandle(Tarvex::Drawing& drawing, const CQVRMapping& mapping, const CMPoint& base, CMPoint handle,
                       const CMPoint& reference)
{
    bool off = false;
    bool tooLong = false;
    if (!handle.m_IsZero()) {
        off = ExceedsDirectionSnap(mapping, reference, handle);
        const int64_t difference = std::llabs(TruncatedHandleLength(WithOverflowSubstitute(handle))
                                              - TruncatedHandleLength(WithOverflowSubstitute(reference)));
        tooLong = static_cast<double>(difference) * static_cast<double>(mapping.m_scale) / 100000.0 > 11.0;
    } else {
        // A zero handle is drawn as the reference itself and counts as not straying.
        handle = reference;
    }
    const CRealPoint from = mapping.m_PlanToScreenReal(base);
    const CRealPoint tip = mapping.m_PlanToScreenReal(base + WithOverflowSubstitute(handle));
    drawing.m_DrawLine(from, tip, off ? 0x0000FF : 0x00FF00, 1.0f, Tarvex::DashSolid, 1.0f);
    const CRealRect disc(tip.m_x - 12.0, tip.m_y - 12.0, tip.m_x + 12.0, tip.m_y + 12.0);
    // The line's colour follows the direction alone, the disc's also the length.
    drawing.m_FillEllipse(disc, off || tooLong ? 0x0000FF : 0x00FF00, 1.0f);
    const CMPoint topLeft = RoundedHandlePoint(CRealPoint(disc.m_left, disc.m_top));
    const CMPoint bottomRight = RoundedHandlePoint(CRealPoint(disc.m_right, disc.m_bottom));
    return CMRect(topLeft.m_x, topLeft.m_y, bottomRight.m_x, bottomRight.m_y);
}

void CNormalWall::m_DrawCurveHandles(const CQVRMapping& mapping, Tarvex::Drawing& drawing) const
{
    // The apex is read at index 7, the middle of the 15 points, hence the minimum of 8.
    if (!m_curve || !m_curve->m_HasSampler() || m_curvePoints.size() < 8)
        return;
    // The controls turn and scale the default control vectors of the ends.
    const auto defaults = m_GetDefaultCurveControls();
    const CMPoint reference1 = RoundedHandlePoint(defaults.first);
    const CMPoint reference2 = RoundedHandlePoint(defaults.second);
    const CMPoint control1 = WithOverflowSubstitute(m_curve->m_control1.m_Apply(reference1));
    const CMPoint control2 = WithOverflowSubstitute(m_curve->m_control2.m_Apply(reference2));
    DrawCurveHandle(drawing, mapping, m_start, control1, reference1);
    DrawCurveHandle(drawing, mapping, m_GetEndPoint(), control2, reference2);

    const int64_t lengthDifference = std::llabs(TruncatedHandleLength(control1) - TruncatedHandleLength(control2));
    if (lengthDifference > 9 || ExceedsDirectionSnap(mapping, reference1, control1)
        || ExceedsDirectionSnap(mapping, reference2, control2))
        return;
    const CMPoint vector = WithOverflowSubstitute(m_vector);
    const CMPoint apex = m_curvePoints[7];
    const CMPoint middle = m_start + CMPoint(vector.m_x / 2, vector.m_y / 2);
    CMPoint d = WithOverflowSubstitute(apex - middle);
    // An apex this near the chord gives no reliable direction, so a perpendicular is taken: vector
    // (4000, 0) gives (0, -4000). The length 500 lasts only until the reach is set below.
    if (std::hypot(double(d.m_x), double(d.m_y)) < 10.0) {
        d = CMPoint(vector.m_y, -vector.m_x);
        SetVectorLength(d, 500);
    }
    const int64_t reach = int64_t(m_GetPlanThicknesses().external) + TruncatedHandleLength(control1);
    SetVectorLength(d, static_cast<int32_t>(std::clamp<int64_t>(reach, INT32_MIN + 1, INT32_MAX)));
    // DrawCurveHandle adds the vector to its base, so subtracting the apex puts the tip at middle
    // + d.
    DrawCurveHandle(drawing, mapping, apex, middle + d - apex, reference1 + reference2);
}
