/*
 * Keeps a wall as a start point and a vector, and answers questions about it: points and positions
 * along it, thickness, outward side, hits and drawing corners. Positions are distances from the
 * start; thickness and exterior questions go to the section found at a position. Room and plan are
 * reached through a weak link locked on use, so a wall without a room falls back to default
 * thicknesses and winding sign 1. Section rectangles, drawing corners and m_cachedThickness are
 * stored results: after the line, sections or thicknesses change, m_RecalcSectionRects and
 * m_CalcDrawPoints must run before they are read again.
 */
#include "model/CWall.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/CMQuad.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "drawing/CQVRMapping.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/FloorMeshService.h"
#include "model/ModelGeometry.h"
#include "model/items/CRoomItem.h"

using namespace Tarvex::model_geometry;

CWall::CWall(const std::shared_ptr<CRoom>& room) : m_room(room)
{
    // Without a room, or with a room on no plan, the id stays -1 and no number is taken from the
    // plan's counter.
    if (room)
        if (CQVRData* plan = room->m_GetData())
            m_id = plan->m_TakeWallId();
}

CQVRData* CWall::m_GetData() const
{
    auto room = m_room.lock();
    return room ? room->m_GetData() : nullptr;
}

StandardThicknesses CWall::m_GetPlanThicknesses() const
{
    auto room = m_room.lock();
    return room ? room->m_GetThicknesses() : StandardThicknesses();
}

int32_t CWall::m_GetRealSize() const { return CMLine(CMPoint(), m_vector).m_Length(); }

CMPoint CWall::m_GetEndPoint() const { return m_start + m_vector; }

bool CWall::m_IsExteriorAt(int32_t position) const
{
    // Starts true, so a wall with no sections counts as exterior at any position. The position
    // matters only once at least one section is not exterior.
    bool allExterior = true;
    for (const auto& section : m_sections)
        if (!section->m_IsExterior())
            allExterior = false;
    if (allExterior)
        return true;
    auto section = m_GetSectionAt(position);
    return section && section->m_IsExterior();
}

bool CWall::m_IsInNonCupboardRoom() const
{
    if (!m_IsNormalWall())
        return false;
    auto room = m_room.lock();
    return room && room->m_isCupboard == 0;
}

// The distance is not clamped, so a negative one or one past the length gives a point on the
// extended line. With vector (300, 400) the length is 500, and distance 250 gives the start plus
// (150, 200).
CMPoint CWall::m_GetPointAt(int32_t distance) const
{
    const double length = Length(m_vector);
    // A wall of zero length has no direction; returning the start avoids a division by zero.
    if (length == 0.0)
        return m_start;
    return CMPoint(Clamp32(m_start.m_x + m_vector.m_x * double(distance) / length),
                   Clamp32(m_start.m_y + m_vector.m_y * double(distance) / length));
}

double CWall::m_GetAngleAt(int32_t /*position*/) const { return AngleOf(m_vector); }

int32_t CWall::m_GetDistanceToPoint(const CMPoint& point) const { return m_GetLine().m_DistanceToPoint(point); }

int32_t CWall::m_GetPositionWithTolerance(const CMPoint& point, int32_t tolerance) const
{
    const int32_t position = Clamp32(AlongReal(m_GetLine(), point));
    const int32_t length = m_GetLength();
    // The two ends differ at the exact tolerance. With length 1000 and tolerance 50, -50 becomes
    // 0, but 1050 stays 1050 and 1049 becomes 1000. Positions further out are returned unclamped,
    // so callers must expect values outside the wall.
    if (position < 0 && position >= -tolerance)
        return 0;
    if (position > length && position - length < tolerance)
        return length;
    return position;
}

int32_t CWall::m_GetMidPosition(const CMPoint& p, const CMPoint& q) const
{
    const int64_t length = m_GetLength();
    // Clamping comes before averaging, so a point far off one end counts as that end: on a length
    // of 1000, positions -200 and 600 give (0 + 600) / 2 = 300. The 64-bit sum cannot overflow.
    auto clamp = [length](double value) { return std::clamp<int64_t>(static_cast<int64_t>(value), 0, length); };
    return static_cast<int32_t>((clamp(AlongReal(m_GetLine(), p)) + clamp(AlongReal(m_GetLine(), q))) / 2);
}

namespace {

// The first of the sections that holds the position (clamped to the wall),
// or null; the pointer is the list's own, not a copy.
const std::shared_ptr<CWallSection>* WallSectionAt(const std::vector<std::shared_ptr<CWallSection>>& sections,
                                                   int32_t length, int32_t position)
{
    if (position < 0)
        position = 0;
    if (position > length)
        position = length;
    // Both ends of a span are inclusive, so where spans touch the earlier section in the list
    // wins: with 0..400 and 400..900, position 400 gives the first. A position in a gap between
    // spans gives null.
    for (const auto& section : sections)
        if (section->m_start <= position && position <= section->m_end)
            return &section;
    return nullptr;
}

} // namespace

std::shared_ptr<CWallSection> CWall::m_GetSectionAt(int32_t position) const
{
    const std::shared_ptr<CWallSection>* section = WallSectionAt(m_sections, m_GetLength(), position);
    return section ? *section : nullptr;
}

std::shared_ptr<CRoom> CWall::m_GetRoomAcross(int32_t position) const
{
    auto section = m_GetSectionAt(position);
    if (!section)
        return nullptr;
    // The stored link is preferred; the geometric search runs when that link is unset or its
    // section is gone, and its result is not stored here.
    auto opposite = section->m_opposite.lock();
    if (!opposite)
        opposite = section->m_GetOppositeSection();
    if (opposite)
        return opposite->m_GetRoom();
    return nullptr;
}

std::shared_ptr<Tarvex::mesh::MeshEdge> CWall::m_GetMeshEdgeAt(int32_t distance) const
{
    auto section = m_GetSectionAt(distance);
    auto room = m_room.lock();
    CFloor* floor = room ? room->m_GetFloor() : nullptr;
    CQVRData* plan = room ? room->m_GetData() : nullptr;
    if (!section || !floor || !floor->m_mesh || !plan || !plan->m_services.meshService)
        return nullptr;
    return plan->m_services.meshService->m_FindEdgeForWallSection(*floor->m_mesh, *section);
}

int32_t CWall::m_GetThicknessAt(int32_t position, StandardThicknesses thicknesses, const CRoomItem* /*item*/) const
{
    // The section m_GetSectionAt finds, looked at in place: every wall asks
    // this on every frame, and a copy of the section's pointer costs more
    // than the look-up.
    if (const std::shared_ptr<CWallSection>* section = WallSectionAt(m_sections, m_GetLength(), position))
        return (*section)->m_GetThickness(thicknesses);
    // Reached when no section holds the position. An outline wall without sections is taken as an
    // outer wall; a gap between existing sections, or a free wall, gets the internal thickness.
    return m_sections.empty() && m_IsNormalWall() ? thicknesses.external : thicknesses.internal;
}

int32_t CWall::m_GetThickness() const { return m_GetThicknessAt(m_GetLength() / 2, m_GetPlanThicknesses()); }

int32_t CWall::m_GetInternalThickness() const
{
    // A negative value means not computed. Code that changes m_sections, a section's custom
    // thickness or the plan's thicknesses must set it back to -1, or the old maximum is returned
    // here.
    if (m_cachedThickness >= 0)
        return m_cachedThickness;
    const StandardThicknesses thicknesses = m_GetPlanThicknesses();
    // With sections the search starts at 0, not at the standard, so that a thin custom wall keeps
    // its value: a single section of custom thickness 50 gives 50 even when the internal standard
    // is 100.
    int32_t largest = m_sections.empty() ? thicknesses.internal : 0;
    for (const auto& section : m_sections)
        largest = std::max(largest, section->m_customThickness > 0 ? section->m_customThickness : thicknesses.internal);
    m_cachedThickness = largest;
    return largest;
}

CMPoint CWall::m_GetOutwardNormal(int32_t length) const
{
    auto room = m_room.lock();
    return m_GetOutwardNormal(length, room ? room->m_GetWindingSign() : 1);
}

CMPoint CWall::m_GetOutwardNormal(int32_t length, int windingSign) const
{
    // With the interior to the left of the walls, outwards is to the right.
    const CMPoint right(m_vector.m_y, -m_vector.m_x);
    // For vector (1000, 0) and length 100, a positive sign gives (0, -100) and any other sign (0,
    // 100).
    return ScaledTo(windingSign > 0 ? right : -right, length);
}

CMPoint CWall::m_GetThicknessOffsetAt(int32_t position, StandardThicknesses thicknesses) const
{
    return m_GetOutwardNormal(m_GetThicknessAt(position, thicknesses));
}

bool CWall::m_IsPointBeyondThickness(const CMPoint& point, StandardThicknesses thicknesses) const
{
    const CMLine line = m_GetLine();
    const int32_t position = Clamp32(AlongReal(line, point));
    // The normal is made 1000 long because points hold whole numbers: a normal of length 1 would
    // lose its direction to rounding. Dividing the dot product by 1000 then gives the signed
    // distance, positive on the outer side.
    const CMPoint outward = m_GetOutwardNormal(1000);
    const double offset = double(Dot(point - m_start, outward)) / 1000.0;
    // On a curved wall the distance is taken from the curve, while the side test still uses the
    // straight line from the start. A point exactly at the thickness is not beyond it.
    const int32_t distance = m_IsCurved() ? m_GetDistanceToPoint(point) : Clamp32(offset);
    return offset > 0 && distance > m_GetThicknessAt(position, thicknesses);
}

CMRect CWall::m_GetBoundingRect(int index) const
{
    // A section's rectangle is the one stored by its last m_UpdateGeometry, so it can lag behind a
    // moved wall; the whole band below is worked out afresh. An index past the last section gives
    // a default rectangle.
    if (index >= 0) {
        if (static_cast<size_t>(index) < m_sections.size())
            return m_sections[static_cast<size_t>(index)]->m_rect;
        return CMRect();
    }
    const CMPoint end = m_GetEndPoint();
    // A free wall is at least the internal standard thick. An outline wall starts at 0 so that its
    // sections decide, and takes the external standard when it has none.
    int32_t thickness = m_IsNormalWall() ? 0 : m_GetPlanThicknesses().internal;
    for (const auto& section : m_sections)
        thickness = std::max(thickness, section->m_GetThickness(m_GetPlanThicknesses()));
    if (m_sections.empty() && m_IsNormalWall())
        thickness = m_GetPlanThicknesses().external;
    const CMPoint offset = m_GetOutwardNormal(thickness);
    std::vector<CMPoint> points = {m_start, end, end + offset, m_start + offset};
    // A curve can bulge out of the straight band, so its sample points must be in the box too.
    points.insert(points.end(), m_curvePoints.begin(), m_curvePoints.end());
    return CMPolygon(points).m_GetBoundingRect();
}

int32_t CWall::m_HitTestPosition(const CMPoint& point) const
{
    CMRect bounds = m_GetBoundingRect(-1);
    // A wall of no thickness still has a band of one unit to hit.
    bounds = CMRect(bounds.m_left - 1, bounds.m_top - 1, bounds.m_right + 1, bounds.m_bottom + 1);
    if (!bounds.m_ContainsPoint(point))
        return -1;
    // The result is a distance from the wall, not a position along it. 0 is a direct hit, so
    // callers must compare with -1 and not test for zero.
    return m_GetDistanceToPoint(point);
}

bool CWall::m_HitTest(const CQVRMapping& mapping, const CMPoint& point, int part) const
{
    if (part == s_hitPartSizeLabel)
        return m_sizeLabelRect.m_ContainsPoint(point);
    const CMLine line = m_GetLine();
    const double along = AlongReal(line, point);
    // The wall can be hit within its thickness or 12 pixels, whichever is larger, so a thin wall
    // stays selectable when zoomed out. The same margin applies on both sides and past both ends.
    const double tolerance = std::max<double>(m_GetThickness(), mapping.m_PixelsToPlan(12));
    if (along < -tolerance || along > m_GetLength() + tolerance)
        return false;
    return m_GetDistanceToPoint(point) <= tolerance;
}

bool CWall::m_HasWallItems() const
{
    auto room = m_room.lock();
    if (!room)
        return false;
    // The item's link is compared by identity; an item whose wall is gone locks to null and cannot
    // match.
    for (const auto& item : room->m_items)
        if (item && item->m_IsWallItem() && item->m_wall.lock().get() == this)
            return true;
    return false;
}

void CWall::m_RecalcSectionRects(StandardThicknesses thicknesses)
{
    for (const auto& section : m_sections)
        section->m_UpdateGeometry(thicknesses);
    // The thicknesses passed in may differ from those the cached maximum was built with, so it is
    // dropped and computed again on the next request.
    m_cachedThickness = -1;
}

void CWall::m_CalcDrawPoints(const CQVRMapping& mapping)
{
    auto room = m_room.lock();
    m_CalcDrawPoints(mapping, room ? room->m_GetThicknesses() : StandardThicknesses(),
                     room ? room->m_GetWindingSign() : 1);
}

void CWall::m_CalcDrawPoints(const CQVRMapping& mapping, StandardThicknesses thicknesses, int windingSign)
{
    const CMPoint end = m_GetEndPoint();
    const CMPoint offset = m_GetOutwardNormal(m_GetThicknessAt(m_GetLength() / 2, thicknesses), windingSign);
    m_drawPoints = {m_start, end, end + offset, m_start + offset};
    const int32_t minimum = mapping.m_PixelsToPlan(24);
    // The corners' bounding box, taken straight from the four corners (no
    // polygon is made for it: this runs for every wall on every frame).
    const CMRect box = BoundingRectOfCorners(m_drawPoints);
    const int64_t width = box.m_Width();
    const int64_t height = box.m_Height();
    // The box was taken before any corner moved, so the comparisons below see the original edges.
    // Corners strictly between the edges, as on a slanted wall, stay where they are.
    for (CMPoint& point : m_drawPoints) {
        if (width < minimum) {
            // The missing width is split between the sides, the odd unit going right: width 5 with
            // minimum 24 lacks 19, so left corners move by 9 and right ones by 10.
            const int64_t grow = minimum - width;
            if (point.m_x == box.m_left)
                point.m_x = Clamp32(double(point.m_x) - double(grow / 2));
            else if (point.m_x == box.m_right)
                point.m_x = Clamp32(double(point.m_x) + double(grow - grow / 2));
        }
        if (height < minimum) {
            const int64_t grow = minimum - height;
            if (point.m_y == box.m_top)
                point.m_y = Clamp32(double(point.m_y) - double(grow / 2));
            else if (point.m_y == box.m_bottom)
                point.m_y = Clamp32(double(point.m_y) + double(grow - grow / 2));
        }
    }
    // A degenerate box (all corners on one coordinate) moves its far side.
    if (width < minimum && width == 0) {
        m_drawPoints[1].m_x = Clamp32(double(m_drawPoints[0].m_x) + minimum);
        m_drawPoints[2].m_x = m_drawPoints[1].m_x;
    }
    if (height < minimum && height == 0) {
        // With all corners at y = 100 and minimum 24, the loop has moved all four to 88, since
        // each matched the top. Putting the far corners at 112 gives a band 24 high around the
        // wall.
        m_drawPoints[2].m_y = Clamp32(double(m_drawPoints[0].m_y) + minimum);
        m_drawPoints[3].m_y = m_drawPoints[2].m_y;
    }
}

CMPoint CWall::m_TurnQuarter(const CMPoint& point, int flag)
{
    // The smallest 32-bit value has no positive counterpart, so negating it would overflow; it is
    // replaced before the turn.
    const int32_t x = point.m_x == std::numeric_limits<int32_t>::min() ? CMPoint::s_overflowValue : point.m_x;
    const int32_t y = point.m_y == std::numeric_limits<int32_t>::min() ? CMPoint::s_overflowValue : point.m_y;
    return flag == 0 ? CMPoint(-y, x) : CMPoint(y, -x);
}

void CWall::m_Rotate90(int flag)
{
    // The turn is about the plan's origin, not the wall's own start. The length is unchanged, so
    // section spans still fit, but section rectangles, curve points and drawing corners are not
    // turned here.
    m_start = m_TurnQuarter(m_start, flag);
    m_vector = m_TurnQuarter(m_vector, flag);
}

void CWall::m_AlignItem(const CQVRMapping&, CRoomItem&, StandardThicknesses) { }

std::shared_ptr<Tarvex::WallItemCreator> CWall::m_CreateWallItemCreator() { return nullptr; }

std::shared_ptr<CWallSection> CWall::m_AddSection(const std::shared_ptr<CWall>& otherWall, int32_t start, int32_t end)
{
    // shared_from_this needs the wall to be owned by a shared_ptr already, so sections cannot be
    // added from a constructor.
    return AppendWallSection(std::static_pointer_cast<CWall>(shared_from_this()), otherWall, start, end);
}

void CWall::m_AddItemToCounts(RoomDescriptionCounts&, CRoomItem&) { }

void CWall::m_FitQuadToCorners(int32_t, int32_t, std::array<CMPoint, 4>&) const { }

std::pair<int32_t, int32_t> CWall::m_FitSpanAtStart(int32_t start, int32_t width, int32_t depth) const
{
    if (start > 0) {
        // Only the start is limited here; the width is returned as given. With length 3000 and
        // internal thickness 100, a start of 2950 becomes 2900.
        const int32_t limit = m_GetLength() - m_GetPlanThicknesses().internal;
        return {start > limit ? limit : start, width};
    }
    auto previous = m_previous.lock();
    if (!m_IsNormalWall() || !previous)
        return {start, width};
    // The span's line at the depth, inside the room.
    const CMPoint inward = -m_GetOutwardNormal(depth);
    CMPoint crossing;
    // Parallel lines have no crossing to move to, so the span is returned unchanged.
    if (!IntersectLines(CMLine(m_start + inward, m_vector), previous->m_GetLine(), crossing))
        return {start, width};
    const int32_t moved = Clamp32(AlongReal(m_GetLine(), crossing));
    // Keeps the end in place: start -50 and width 600 end at 550; if the crossing lies at -120,
    // the width becomes 670 and the end is still 550. A crossing further along than the start
    // shrinks the width instead.
    return {moved, Clamp32(double(width) + double(start) - double(moved))};
}
