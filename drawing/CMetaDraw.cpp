/*
 * Records an item's drawing as a list of pen, fill, shape, text and hit records, which the bounds
 * and hit-test methods then walk. Coordinates are mapped through the transform passed to each add
 * method before they are stored, while the current point stays item-local. Lines and polygons
 * share that current point and the open-polygon pointer: a start record goes in first, each line
 * extends its outline, and an end record closes it. The list owns its records, and the raw
 * pointers handed out are only borrowed.
 */
#include "drawing/CMetaDraw.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/IntegerGeometry.h"
#include "core/ItemDrawTransform.h"

namespace {

// Callers add the two coordinates in 64 bits, so the sum cannot overflow. Division truncates
// toward zero: 7 gives 3 and -7 gives -3.
int32_t Half(int64_t value) { return CMPoint::m_ClampCoordinate(value / 2); }

} // namespace

// The line is not added to any list; the caller owns it.
std::unique_ptr<CMetaItemLine> MakeMetaItemLine(const ItemDrawTransform& transform, const CMPoint& from,
                                                const CMPoint& to)
{
    return std::make_unique<CMetaItemLine>(transform.m_TransformPoint(from), transform.m_TransformPoint(to));
}

CMetaDraw::CMetaDraw(void* owner, const std::shared_ptr<Tarvex::IMetaDrawItem>& item,
                     std::unique_ptr<ItemDrawTransform> transform)
    : m_owner(owner), m_item(item), m_transform(std::move(transform))
{
    // Keeps m_transform non-null after construction, whatever the caller passed.
    if (!m_transform)
        m_transform = std::make_unique<ItemDrawTransform>();
}

CMetaDraw::~CMetaDraw() = default;

// Joins the boxes of the records that have one, pads the result, and both stores it in m_bounds
// and returns it. With no such record the padding still goes around the default rectangle.
CMRect CMetaDraw::m_CalculateBounds(CQVRDrawTextMeasurer* measurer)
{
    CMRect box;
    for (const auto& record : m_items) {
        const CMRect bounds = record->m_GetBounds(measurer);
        if (bounds.m_IsEmpty())
            continue;
        // The first non-empty box is taken over whole, so the corners of the default rectangle
        // never enter the union.
        if (box.m_IsEmpty()) {
            box = bounds;
            continue;
        }
        box.m_left = std::min(box.m_left, bounds.m_left);
        box.m_top = std::min(box.m_top, bounds.m_top);
        box.m_right = std::max(box.m_right, bounds.m_right);
        box.m_bottom = std::max(box.m_bottom, bounds.m_bottom);
    }
    // Widened to 64 bits so that padding a box near the 32-bit limits cannot overflow before the
    // clamp.
    box.m_left = CMPoint::m_ClampCoordinate(int64_t(box.m_left) - s_boundsPadding);
    box.m_top = CMPoint::m_ClampCoordinate(int64_t(box.m_top) - s_boundsPadding);
    box.m_right = CMPoint::m_ClampCoordinate(int64_t(box.m_right) + s_boundsPadding);
    box.m_bottom = CMPoint::m_ClampCoordinate(int64_t(box.m_bottom) + s_boundsPadding);
    m_bounds = box;
    return box;
}

std::string CMetaDraw::m_GetSvgName() const { return std::string(); }

std::shared_ptr<Tarvex::IMetaDrawItem> CMetaDraw::m_GetSvgSource() const { return nullptr; }

// The item is held weakly; once it is gone the origin is a default point. Each coordinate equal to
// INT32_MIN is replaced by 100000 independently of the other.
CMPoint CMetaDraw::m_GetItemOrigin() const
{
    const auto item = m_item.lock();
    if (!item)
        return CMPoint();
    CMPoint origin = item->m_GetDrawOrigin();
    if (origin.m_x == INT32_MIN)
        origin.m_x = 100000;
    if (origin.m_y == INT32_MIN)
        origin.m_y = 100000;
    return origin;
}

bool CMetaDraw::m_HitTest(const CMPoint& planPoint, CQVRDrawTextMeasurer* measurer) const
{
    for (const auto& record : m_items) {
        if (record->m_HitTest(planPoint, *this, measurer))
            return true;
    }
    return false;
}

// Takes ownership and returns a borrowed pointer. Growth of the list moves the unique_ptr and not
// the record, so the pointer stays good while the record is in the list; m_openPolygon depends on
// this.
CMetaItem* CMetaDraw::m_Append(std::unique_ptr<CMetaItem> record)
{
    if (!record)
        return nullptr;
    m_items.push_back(std::move(record));
    return m_items.back().get();
}

CMetaItemPen* CMetaDraw::m_AddPen(int32_t colour, int32_t style, int32_t width)
{
    // The cast back is exact because m_Append returns the very record it was given.
    return static_cast<CMetaItemPen*>(m_Append(std::make_unique<CMetaItemPen>(colour, style, width)));
}

void CMetaDraw::m_LineTo(const ItemDrawTransform& transform, const CMPoint& point)
{
    const CMPoint from = transform.m_TransformPoint(m_currentPoint);
    const CMPoint to = transform.m_TransformPoint(point);
    m_Append(std::make_unique<CMetaItemLine>(from, to));
    // Stored unmapped, because the next call maps it again as its starting point; keeping the
    // mapped point would transform it twice.
    m_currentPoint = point;

    if (m_openPolygon != nullptr) {
        CMPolygon& polygon = m_openPolygon->m_polygon;
        // Only the first line supplies its start as well as its end. Later ones add just their
        // end, so lines A-B and B-C give the outline A, B, C.
        if (polygon.m_points.empty())
            polygon.m_SetPoint(0, from);
        polygon.m_SetPoint(polygon.m_points.size(), to);
        // Refreshed after each line, so the box is current even if the polygon is never ended.
        m_openPolygon->m_bounds = polygon.m_GetBoundingRect();
    }
}

// count only sizes the reservations and is kept in the record; the outline itself grows with the
// lines that follow. A zero or negative count must skip reserve, as a negative one would become a
// huge unsigned size.
CMetaItemStartPolygon* CMetaDraw::m_StartPolygon(int32_t count)
{
    auto record = std::make_unique<CMetaItemStartPolygon>();
    record->m_reserved = count;
    if (count > 0) {
        record->m_polygon.m_points.reserve(static_cast<std::size_t>(count));
        record->m_flags.reserve(static_cast<std::size_t>(count));
    }
    // A polygon still open is abandoned: it stays without an end record.
    m_openPolygon = static_cast<CMetaItemStartPolygon*>(m_Append(std::move(record)));
    return m_openPolygon;
}

void CMetaDraw::m_EndPolygon(const ItemDrawTransform& transform)
{
    // Without an open polygon there is nothing to close; an end record
    // would point at no start.
    if (m_openPolygon == nullptr)
        return;
    // The zero-length line brings the last vertex into the polygon when the
    // list is replayed.
    m_LineTo(transform, m_currentPoint);
    // The end record needs the start's address, so it is built before the pointer is cleared.
    // Clearing it keeps later lines out of the finished outline.
    m_Append(std::make_unique<CMetaItemEndPolygon>(m_openPolygon));
    m_openPolygon = nullptr;
}

// Points A, B, C are recorded as lines A-B, B-C and the closing C-C. A single point P yields just
// the line P-P. The current point is left at the last vertex.
void CMetaDraw::m_AddPolygon(const ItemDrawTransform& transform, const std::vector<CMPoint>& points)
{
    if (points.empty())
        return;
    m_StartPolygon(static_cast<int32_t>(points.size()));
    // Set directly rather than through m_LineTo, so no line joins the first vertex to whatever was
    // drawn before.
    m_currentPoint = points.front();
    for (std::size_t i = 1; i < points.size(); ++i)
        m_LineTo(transform, points[i]);
    m_EndPolygon(transform);
}

void CMetaDraw::m_AddFlaggedPolygon(const ItemDrawTransform& transform, const std::vector<MetaFlaggedPoint>& points)
{
    if (points.empty())
        return;
    CMetaItemStartPolygon* start = m_StartPolygon(static_cast<int32_t>(points.size()));
    m_currentPoint = CMPoint(points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i)
        m_LineTo(transform, CMPoint(points[i].x, points[i].y));
    // Holds one flag per input point, in the same order, with any non-zero value becoming true.
    // The repeated last vertex from m_EndPolygon gets no flag of its own.
    start->m_flags.clear();
    for (const auto& point : points)
        start->m_flags.push_back(point.flag != 0);
    m_EndPolygon(transform);
}

CMetaItemFill* CMetaDraw::m_SetFill(int32_t fill, int32_t colour)
{
    // Only the low byte of fill decides: 2 and 0x101 give 1, while 0x100 gives 0.
    const int32_t flag = (fill & 0xFF) != 0 ? 1 : 0;
    return static_cast<CMetaItemFill*>(m_Append(std::make_unique<CMetaItemFill>(colour, flag)));
}

CMetaItemRect* CMetaDraw::m_AddRect(const ItemDrawTransform& transform, const CMRect& rect)
{
    auto record = std::make_unique<CMetaItemRect>();
    // Storing the mapped corners instead of an upright rectangle preserves a turned shape.
    record->m_quad = transform.m_TransformRect(rect);
    return static_cast<CMetaItemRect*>(m_Append(std::move(record)));
}

// The centre is the midpoint of two opposite mapped corners, so it follows the transform. For a
// rectangle (0, 0, 40, 20) that the transform leaves in place, the centre is (20, 10), the radius
// 20 and the stored square (0, -10, 40, 30).
void CMetaDraw::m_AddCircle(const ItemDrawTransform& transform, const CMRect& rect)
{
    const CMQuad quad = transform.m_TransformRect(rect);
    const CMPoint& q0 = quad.m_corners[0];
    const CMPoint& q2 = quad.m_corners[2];
    const int64_t cx = Half(int64_t(q0.m_x) + q2.m_x);
    const int64_t cy = Half(int64_t(q0.m_y) + q2.m_y);
    // The radius is half the item-local width; the height is not used.
    const int64_t radius = std::llabs(int64_t(rect.m_right) - rect.m_left) / 2;
    auto record = std::make_unique<CMetaItemCircle>();
    record->m_square = CMRect(CMPoint::m_ClampCoordinate(cx - radius), CMPoint::m_ClampCoordinate(cy - radius),
                              CMPoint::m_ClampCoordinate(cx + radius), CMPoint::m_ClampCoordinate(cy + radius));
    m_Append(std::move(record));
}

void CMetaDraw::m_AddEllipse(const ItemDrawTransform& transform, const CMRect& rect)
{
    auto record = std::make_unique<CMetaItemEllipse>();
    record->m_quad = transform.m_TransformRect(rect);
    const CMPoint& q0 = record->m_quad.m_corners[0];
    const CMPoint& q1 = record->m_quad.m_corners[1];
    const CMPoint& q2 = record->m_quad.m_corners[2];

    CMPoint a = q0;
    CMPoint b = q2;
    // A first edge that is level or upright, quarter turns included, means the opposite corners
    // already span the upright rectangle, so no turning back is needed.
    if (q1.m_y == q0.m_y || q1.m_x == q0.m_x) {
        record->m_angle = 0.0;
    } else {
        // Turn the corners back about the centre to find the rectangle
        // before the turn.
        record->m_angle = GetVectorAngle(q1 - q0);
        // Example: corners (0, 0), (30, 40) and (-10, 70) have the centre (-5, 35). Turned back by
        // the angle of the first edge, the opposite corners come to about (-30, 10) and (20, 60),
        // a 50 by 50 box.
        const CMPoint centre(Half(int64_t(q0.m_x) + q2.m_x), Half(int64_t(q0.m_y) + q2.m_y));
        CMPoint u = q0 - centre;
        CMPoint v = q2 - centre;
        RotateVector(u, -record->m_angle);
        RotateVector(v, -record->m_angle);
        a = centre + u;
        b = centre + v;
    }
    // A mirror or quarter turn can swap the corners' order, so left, top, right and bottom are
    // sorted out here.
    record->m_rect
        = CMRect(std::min(a.m_x, b.m_x), std::min(a.m_y, b.m_y), std::max(a.m_x, b.m_x), std::max(a.m_y, b.m_y));
    m_Append(std::move(record));
}

// direction is expected to be 0 or 1, the pair that 1 - direction swaps. Starting from 1, one
// mirror stores 0 and two mirrors store 1 again.
void CMetaDraw::m_AddArc(const ItemDrawTransform& transform, const CMPoint& first, const CMPoint& second,
                         const CMPoint& centre, int32_t direction)
{
    auto record = std::make_unique<CMetaItemArc>();
    record->m_first = transform.m_TransformPoint(first);
    record->m_second = transform.m_TransformPoint(second);
    record->m_centre = transform.m_TransformPoint(centre);
    record->m_shape = 0;
    // Each mirror reverses the way the arc runs.
    for (int i = transform.m_CountMirrors(); i > 0; --i)
        direction = 1 - direction;
    record->m_direction = direction;
    m_Append(std::move(record));
}

CMetaItemArc* CMetaDraw::m_AddArcShape(const ItemDrawTransform& transform, const CMPoint& first, const CMPoint& second,
                                       const CMPoint& centre)
{
    auto record = std::make_unique<CMetaItemArc>();
    record->m_first = transform.m_TransformPoint(first);
    record->m_second = transform.m_TransformPoint(second);
    record->m_centre = transform.m_TransformPoint(centre);
    record->m_shape = 1;
    // Only whether the mirror count is odd matters, giving the same value as m_AddArc would for a
    // starting direction of 0.
    record->m_direction = (transform.m_CountMirrors() % 2 == 1) ? 1 : 0;
    return static_cast<CMetaItemArc*>(m_Append(std::move(record)));
}

// Only the position goes through the transform; the height is stored as given, except that
// INT32_MIN becomes 100000. The width stays 0, as nothing is measured here.
void CMetaDraw::m_AddText(const ItemDrawTransform& transform, const CMPoint& position, const std::string& text,
                          int32_t height, bool bold, bool italic, int32_t colour, int32_t placement, int32_t styleValue)
{
    auto record = std::make_unique<CMetaItemText>();
    record->m_bold = bold ? 1 : 0;
    record->m_italic = italic ? 1 : 0;
    record->m_colour = colour;
    record->m_placement = placement;
    record->m_styleValue = styleValue;
    record->m_text = text;
    record->m_position = transform.m_TransformPoint(position);
    record->m_width = 0;
    record->m_height = height == INT32_MIN ? 100000 : height;
    m_Append(std::move(record));
}

void CMetaDraw::m_AddHitPolygon(const ItemDrawTransform& transform, const CMPolygon& polygon)
{
    // The record maps its own copy, so the caller's polygon keeps its item-local points.
    auto record = std::make_unique<CMetaItemHitPoly>();
    // The points are mapped; the box stays that of the item-local polygon.
    record->m_polygon = polygon;
    for (auto& point : record->m_polygon.m_points)
        point = transform.m_TransformPoint(point);
    m_Append(std::move(record));
}
