/*
 * Works out the box of each shape record and decides whether a plan point hits it; a paint or
 * click reaches these methods through the list. Boxes are in list coordinates, so each hit test
 * first subtracts the origin of the owning item from the plan point. Curved shapes are tested by
 * distance from a centre, polygons by a ray, and texts by their box. Measuring a text stores its
 * width in the record, so asking for bounds can change it.
 */
#include "drawing/CMetaItem.h"

#include <cmath>
#include <cstdlib>

#include "core/Angles.h"
#include "core/IntegerGeometry.h"
#include "drawing/CMetaDraw.h"
#include "drawing/CQVRDrawTextMeasurer.h"

namespace {

// Distance between two integer points, truncated towards zero.
int64_t TruncatedDistance(const CMPoint& a, const CMPoint& b)
{
    // Widening to double before subtracting keeps far-apart 32-bit coordinates from overflowing.
    const double dx = double(a.m_x) - double(b.m_x);
    const double dy = double(a.m_y) - double(b.m_y);
    return static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
}

// Grows the box to hold the point.
void Widen(CMRect& box, const CMPoint& point)
{
    if (point.m_x < box.m_left)
        box.m_left = point.m_x;
    if (point.m_x > box.m_right)
        box.m_right = point.m_x;
    if (point.m_y < box.m_top)
        box.m_top = point.m_y;
    if (point.m_y > box.m_bottom)
        box.m_bottom = point.m_y;
}

CMRect BoxOf(const CMPoint& a, const CMPoint& b)
{
    // Starts as an empty box at the first point, not at (0, 0), so the origin is not drawn into
    // the result.
    CMRect box(a.m_x, a.m_y, a.m_x, a.m_y);
    Widen(box, b);
    return box;
}

// Even-odd test against the points with a ray sized from the box.
bool HitPolygonPoints(const CMPolygon& polygon, const CMRect& box, const CMPoint& point, bool onEdge)
{
    if (polygon.m_points.empty())
        return false;
    // The ray is ten times the box's width plus height, so 200 by 100 gives 3000. The sum is
    // 64-bit and capped, as the test takes a 32-bit length.
    const int64_t span = 10 * (std::llabs(box.m_Width()) + std::llabs(box.m_Height()));
    const int32_t ray = span > INT32_MAX ? INT32_MAX : static_cast<int32_t>(span);
    return IsPointInsideOrOnPolygon(polygon.m_points.data(), polygon.m_points.size(), point, onEdge, ray);
}

} // namespace

// Pen, fill and hit polygon records keep this default.
CMRect CMetaItem::m_GetBounds(CQVRDrawTextMeasurer* /*measurer*/) { return CMRect(); }

// Lines, pens, fills and polygon end records keep this default, so a drawn polygon answers clicks
// through its start record.
bool CMetaItem::m_HitTest(const CMPoint& /*planPoint*/, const CMetaDraw& /*list*/, CQVRDrawTextMeasurer* /*measurer*/)
{
    return false;
}

// --- arc ---------------------------------------------------------------------

CMRect CMetaItemArc::m_GetBounds(CQVRDrawTextMeasurer* /*measurer*/)
{
    // The arc is drawn from start to end by increasing angle.
    const CMPoint& start = m_direction == 0 ? m_first : m_second;
    const CMPoint& end = m_direction == 0 ? m_second : m_first;
    const int64_t radius = TruncatedDistance(start, m_centre);

    // The box begins with the centre as well as both ends, so it covers the whole sector and not
    // just the curve.
    CMRect box = BoxOf(start, m_centre);
    Widen(box, end);

    const double startAngle = GetVectorAngle(start - m_centre);
    const double sweep = NormaliseAnglePositive(GetVectorAngle(end - m_centre) - startAngle);
    const double step = sweep / 11.0;
    // Samples the curve at ten angles, from two elevenths of the sweep up to its end. For a sweep
    // of 110 degrees the step is 10, giving points 20 to 110 degrees past the start.
    for (int k = 2; k <= 11; ++k) {
        // A fresh vector for each sample, because RotateVector changes it in place; reusing it
        // would add the angles up.
        CMPoint vector(CMPoint::m_ClampCoordinate(radius), 0);
        const double angle = startAngle + k * step;
        if (std::fabs(angle) >= 1.2e-7)
            RotateVector(vector, angle);
        Widen(box, m_centre + vector);
    }
    return box;
}

bool CMetaItemArc::m_HitTest(const CMPoint& planPoint, const CMetaDraw& list, CQVRDrawTextMeasurer* measurer)
{
    const CMPoint q = planPoint - list.m_GetItemOrigin();
    // Any point of the box nearer to the centre than the radius counts, even one outside the
    // sweep. The point's distance is truncated but the radius is not: with radius 100, a distance
    // of 99.9 becomes 99 and hits, while 100 misses.
    if (!m_GetBounds(measurer).m_ContainsPoint(q))
        return false;
    const double dx = double(m_first.m_x) - m_centre.m_x;
    const double dy = double(m_first.m_y) - m_centre.m_y;
    return double(TruncatedDistance(q, m_centre)) < std::sqrt(dx * dx + dy * dy);
}

// --- circle ------------------------------------------------------------------

CMRect CMetaItemCircle::m_GetBounds(CQVRDrawTextMeasurer* /*measurer*/) { return m_square; }

bool CMetaItemCircle::m_HitTest(const CMPoint& planPoint, const CMetaDraw& list, CQVRDrawTextMeasurer* /*measurer*/)
{
    const CMPoint q = planPoint - list.m_GetItemOrigin();
    if (!m_square.m_ContainsPoint(q))
        return false;
    // The edges are added in 64 bits so that large coordinates cannot overflow before the halving.
    const CMPoint centre(static_cast<int32_t>((int64_t(m_square.m_left) + m_square.m_right) / 2),
                         static_cast<int32_t>((int64_t(m_square.m_top) + m_square.m_bottom) / 2));
    // Half the width is an integer division: a width of 201 gives 100, so truncated distances up
    // to 99 hit.
    return TruncatedDistance(q, centre) < std::llabs(m_square.m_Width()) / 2;
}

// --- ellipse -----------------------------------------------------------------

CMRect CMetaItemEllipse::m_GetBounds(CQVRDrawTextMeasurer* /*measurer*/) { return m_quad.m_GetBoundingRect(); }

bool CMetaItemEllipse::m_HitTest(const CMPoint& planPoint, const CMetaDraw& list, CQVRDrawTextMeasurer* /*measurer*/)
{
    const CMPoint q = planPoint - list.m_GetItemOrigin();
    const CMRect box = m_quad.m_GetBoundingRect();
    if (!box.m_ContainsPoint(q))
        return false;
    const CMPoint centre(static_cast<int32_t>((int64_t(box.m_left) + box.m_right) / 2),
                         static_cast<int32_t>((int64_t(box.m_top) + box.m_bottom) / 2));
    const int64_t distance = TruncatedDistance(q, centre);
    // Sizes come from the unturned rectangle, since the box around the turned corners can be
    // larger. Passing either comparison is enough, so the reach is the longer half axis, cut off
    // by the box test above.
    return distance < std::llabs(m_rect.m_Width()) / 2 || distance < std::llabs(m_rect.m_Height()) / 2;
}

// --- polygon end -------------------------------------------------------------

CMRect CMetaItemEndPolygon::m_GetBounds(CQVRDrawTextMeasurer* measurer)
{
    // Repeats the box of the start record, which leaves a union of bounds unchanged.
    return m_start != nullptr ? m_start->m_GetBounds(measurer) : CMRect();
}

// --- hit polygon -------------------------------------------------------------

bool CMetaItemHitPoly::m_HitTest(const CMPoint& planPoint, const CMetaDraw& list, CQVRDrawTextMeasurer* /*measurer*/)
{
    if (m_polygon.m_points.empty())
        return false;
    const CMPoint q = planPoint - list.m_GetItemOrigin();
    // The edge flag is set here, while drawn polygons pass false.
    return HitPolygonPoints(m_polygon, m_polygon.m_GetBoundingRect(), q, true);
}

// --- line --------------------------------------------------------------------

CMRect CMetaItemLine::m_GetBounds(CQVRDrawTextMeasurer* /*measurer*/) { return BoxOf(m_start, m_end); }

// --- rectangle ---------------------------------------------------------------

CMRect CMetaItemRect::m_GetBounds(CQVRDrawTextMeasurer* /*measurer*/) { return m_quad.m_GetBoundingRect(); }

bool CMetaItemRect::m_HitTest(const CMPoint& planPoint, const CMetaDraw& list, CQVRDrawTextMeasurer* /*measurer*/)
{
    // Tests the mapped corners themselves, so a turned rectangle is not hit in the empty corners
    // of its bounding box.
    return m_quad.m_ContainsPoint(planPoint - list.m_GetItemOrigin());
}

// --- polygon start -----------------------------------------------------------

CMRect CMetaItemStartPolygon::m_GetBounds(CQVRDrawTextMeasurer* /*measurer*/) { return m_bounds; }

// Uses the collected points whatever the fill state, so an unfilled polygon is also hit inside.
bool CMetaItemStartPolygon::m_HitTest(const CMPoint& planPoint, const CMetaDraw& list,
                                      CQVRDrawTextMeasurer* /*measurer*/)
{
    if (m_polygon.m_points.empty())
        return false;
    const CMPoint q = planPoint - list.m_GetItemOrigin();
    return HitPolygonPoints(m_polygon, m_polygon.m_GetBoundingRect(), q, false);
}

// --- text --------------------------------------------------------------------

CMRect CMetaItemText::m_GetBounds(CQVRDrawTextMeasurer* measurer)
{
    const int32_t halfHeight = m_height / 2;
    // Without a measurer the width is taken as 200. This guess is not stored, so a later call with
    // a measurer still measures.
    if (measurer == nullptr)
        return CMRect(m_position.m_x - 100, m_position.m_y - halfHeight, m_position.m_x + 100,
                      m_position.m_y + halfHeight);
    // Measured once and then reused; code that changes the text, height or style must set the
    // width back to 0 to have it measured again here.
    if (m_width == 0 && !m_text.empty())
        m_width = measurer->m_MeasureText(m_text, s_fontName, m_height, m_bold != 0, m_italic != 0, false).width;
    const int32_t halfWidth = m_width / 2;
    return CMRect(m_position.m_x - halfWidth, m_position.m_y - halfHeight, m_position.m_x + halfWidth,
                  m_position.m_y + halfHeight);
}

bool CMetaItemText::m_HitTest(const CMPoint& planPoint, const CMetaDraw& list, CQVRDrawTextMeasurer* measurer)
{
    return m_GetBounds(measurer).m_ContainsPoint(planPoint - list.m_GetItemOrigin());
}

CMetaItemText::UprightRotation CMetaItemText::m_GetUprightRotation(const CMetaDraw& list, double angle) const
{
    if (const auto item = list.m_GetItem(); item && item->m_IsDrawnOnWall())
        angle += item->m_GetDrawWallAngle();
    angle = NormaliseAnglePositive(angle);

    UprightRotation result;
    // The comparisons are strict, so a text turned by exactly a quarter turn either way is not
    // flipped.
    if (angle > kPi / 2 && angle < 3 * kPi / 2) {
        // Upside down: turn half a turn and shift by the height, so the
        // text stays where it was but reads from the other side.
        angle = NormaliseAnglePositive(angle + kPi);
        CMPoint offset(0, -m_height);
        RotateVector(offset, angle);
        result.offset = offset;
    }
    // Reverses the sense of the angle and converts it to tenths of a degree. An item angle of 120
    // degrees is first flipped to 300, then becomes 60, or about 600 here.
    result.angle = static_cast<int32_t>(NormaliseAnglePositive(kTwoPi - angle) * 360.0 / kTwoPi * 10.0);
    return result;
}
