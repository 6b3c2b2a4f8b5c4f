/*
 * Works out the wall geometry of a room being drawn from its list of chosen corners, treated as a
 * ring. UpdateChosenCornerPoints goes first and settles each corner's position and inner point;
 * CalcChosenFaceLines turns the inner points into lines and lengths and then has the outer points
 * made; the label boxes and drag lines read those results. The last wall has no settled corner
 * after it, so CalcLastWallOutDirection picks its direction by a series of rules. The roomSide
 * flag flips the side to which walls are offset, and it must be the same in all these calls.
 */
#include "editor/rooms/ChosenCornerGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Angles.h"
#include "core/IntegerGeometry.h"
#include "drawing/CQVRMapping.h"
#include "editor/rooms/CornerMath.h"

namespace Tarvex::editor::roomcreator {

using namespace math;

namespace {

// The length of the out-direction of the last wall.
constexpr int32_t s_outLength = 2000;
// A wall longer than this gets a size label.
constexpr int32_t s_labelledLength = 200;
// The last corner this close to the first real corner closes onto the first
// wall.
constexpr double s_closingDistance = 500.0;
// A point this close to the first wall's line lies on it.
constexpr int32_t s_onFirstWallDistance = 10;
// Out-direction components smaller than this are taken as 0.
constexpr int32_t s_smallComponent = 4;
// 30 degrees, measured to either side of the reversed wall but to one side of the wall itself.
constexpr double s_turnWindow = kPi / 6.0;

// For these snap kinds the position stays and the inner point is derived from it; for the rest the
// inner point may lead. The numbers have gaps: 5, 7 and 8 are not leading. m_CalcDragLine uses the
// same split.
bool IsLeadingKind(int32_t kind)
{
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 9:
    case 10:
        return true;
    default:
        return false;
    }
}

// The perpendicular (d.y, -d.x) of d, scaled to -2000 when the room lies on
// its side, else 2000.
CMPoint SideNormal(const CMPoint& d, bool roomSide)
{
    // For d = (1000, 0) the perpendicular is (0, -1000), so the result is (0, 2000) with the room
    // on its side and (0, -2000) otherwise.
    return Scaled(Perpendicular(d), roomSide ? -s_outLength : s_outLength);
}

// Serves a last wall that is not diagonal, once there are more than two real corners. Here p is
// the last corner and q the one before it. The choice depends on whether the drawn wall is
// parallel to the first wall and whether p already lies on that wall's line.
CMPoint OutDirectionFromFirstWall(const CMPoint& p, const CMPoint& q, bool roomSide, const CMLine& firstWall,
                                  int32_t whichEnd)
{
    const CMPoint d = p - q;
    const CMPoint o = firstWall.m_origin;
    const CMPoint s = firstWall.m_direction;
    const bool onLine = firstWall.m_DistanceToPoint(p) < s_onFirstWallDistance;
    if (!IsParallel(d, s)) {
        // The corner has reached the first wall's line, so the direction runs on to that wall's
        // far end.
        if (onLine)
            return Scaled((o + s) - p, s_outLength);
        const CMLine drawn(q, d);
        const CMPoint x = drawn.m_Intersect(firstWall);
        // A crossing exactly at the first wall's origin, with end 0 in use, follows the first
        // wall. Otherwise a crossing ahead of q gives the side normal, and one behind it the first
        // wall reversed.
        if (!(x == o) || whichEnd != 0) {
            if (drawn.m_DistanceAlong(x) > 0)
                return SideNormal(d, roomSide);
            return Scaled(s, -s_outLength);
        }
        return Scaled(s, s_outLength);
    }
    if (onLine) {
        if (q == o && whichEnd == 0)
            return Scaled(s, s_outLength);
        return SideNormal(d, roomSide);
    }
    // Parallel and apart. Next to the wall, the direction goes straight back to it: with the wall
    // from (0, 0) to (4000, 0) and p = (1000, 3000), the foot is (1000, 0) and the result (0,
    // -2000).
    const CMPoint foot = Foot(firstWall, p);
    const int32_t along = firstWall.m_DistanceAlong(p);
    if (along >= 0 && along <= firstWall.m_Length())
        return Scaled(p - foot, -s_outLength);
    // Past either end of the wall, the result still runs along the line through p and its foot,
    // but the sign depends on the drawing direction and the room's side. With that same wall, p =
    // (5000, 3000), d = (3000, 0) and roomSide true, pointSide is false, so the result is (0,
    // 2000), away from the wall.
    const int32_t g = IsSameDirection(s, d) ? s_outLength : -s_outLength;
    const bool pointSide = CMLine(o, Perpendicular(s)).m_DistanceAlong(p) > 0;
    return Scaled(p - foot, pointSide == roomSide ? -g : g);
}

// What the diagonal rules need, filled by CalcLastWallOutDirection: p is the last corner and q the
// one before it. The points firstReal and afterFirst keep their defaults when there is no real
// corner.
struct DiagonalInput {
    CMPoint p;
    CMPoint q;
    bool roomSide = true;
    bool dragged = false;
    int32_t snapKind = 0;
    CMPoint firstReal;
    CMPoint afterFirst;
    int32_t realCount = 0;
    CMLine firstWall;
    CMLine startWallCentreLine;
    int32_t whichEnd = -1;
    bool hasStartWall = false;
    CMPoint snappedWallDirection;
    int32_t thickness = 0;
};

// Without a start wall, the wall between the first real corner and its follower takes the place of
// the first wall.
CMLine ReferenceLine(const DiagonalInput& in)
{
    return in.hasStartWall ? in.firstWall : CMLine(in.firstReal, in.afterFirst - in.firstReal);
}

// The rules are tried in order and the first that fits decides, so moving one changes the result
// where two of them apply.
CMPoint OutDirectionForDiagonalWall(const DiagonalInput& in)
{
    const CMPoint d = in.p - in.q;
    const CMPoint o = in.firstWall.m_origin;
    const CMPoint m = in.firstWall.m_direction;
    const int32_t t = in.thickness;
    if (!in.dragged && in.p == o)
        return Scaled(m, s_outLength);
    // A dragged corner meets this rule at one real corner, any other at two.
    if ((in.dragged && in.realCount == 1) || (!in.dragged && in.realCount == 2))
        if (in.whichEnd == -1 || in.startWallCentreLine.m_DistanceToPoint(in.p) <= t)
            return Scaled(Perpendicular(in.startWallCentreLine.m_direction), s_outLength);
    if (in.snapKind == 6) {
        if (in.hasStartWall && in.firstWall.m_DistanceToPoint(in.p) <= t)
            return Scaled(IsParallel(d, m) ? Perpendicular(m) : m, s_outLength);
        // Of the snapped wall's two directions, the one that does not leave the first wall's
        // origin behind is taken.
        const bool behind = CMLine(in.p, in.snappedWallDirection).m_DistanceAlong(o) < 0;
        return Scaled(behind ? -in.snappedWallDirection : in.snappedWallDirection, s_outLength);
    }
    // The corner is level with the first wall's origin on one axis, so a straight wall can lead
    // there. With the room on its side this holds only if the angle from the reversed drawn wall
    // to that direction is over 90 degrees; otherwise the later rules decide.
    if ((o.m_x == in.p.m_x || o.m_y == in.p.m_y) && in.firstWall.m_DistanceToPoint(in.p) > t) {
        const CMPoint towards = o - in.p;
        if (!in.roomSide || NormaliseAnglePositive(GetVectorAngle(towards) - GetVectorAngle(-d)) > kPi / 2.0)
            return Scaled(towards, s_outLength);
    }
    const CMLine reference = ReferenceLine(in);
    // Within a wall's thickness of the first wall, the direction follows that wall, unless the
    // drawn wall is parallel to it; then it goes across.
    if (in.hasStartWall && in.firstWall.m_DistanceToPoint(in.p) <= t)
        return Scaled(IsParallel(d, m) ? Perpendicular(m) : m, s_outLength);
    if (!IsParallel(d, reference.m_direction)) {
        const CMLine drawn(in.q, d);
        const CMPoint x = drawn.m_Intersect(reference);
        // The crossing is sought on the reference line, but the direction returned is the first
        // wall's: forward when the crossing lies ahead of q, else reversed.
        return Scaled(drawn.m_DistanceAlong(x) > 0 ? m : -m, s_outLength);
    }
    // Parallel lines have no crossing, so the normal that points to the reference line's origin is
    // used.
    const CMPoint normal = Perpendicular(d);
    const bool behind = CMLine(in.p, normal).m_DistanceAlong(reference.m_origin) < 0;
    return Scaled(behind ? -normal : normal, s_outLength);
}

// A direction too close to the drawn wall is turned by a quarter turn away
// from it: the window at D lies on the room's side only, the window at the
// reverse of D on both.
CMPoint TurnOutDirectionFromWall(CMPoint v, const CMPoint& d, const DiagonalInput& in)
{
    // Straight walls are left alone, and so is a corner within a wall's thickness of the reference
    // line, where the direction has to keep to that line.
    if (!IsDiagonal(d) || ReferenceLine(in).m_DistanceToPoint(in.p) <= in.thickness)
        return v;
    // The angle from the drawn wall to v, from 0 to 360 degrees, counted in the sense the room's
    // side gives. At 15 degrees v is turned to 105, at 170 to 80, while 350 stays as it is.
    const double a = NormaliseAnglePositive(in.roomSide ? GetVectorAngle(v) - GetVectorAngle(d)
                                                        : GetVectorAngle(d) - GetVectorAngle(v));
    if (a < s_turnWindow)
        return in.roomSide ? CMPoint(-v.m_y, v.m_x) : CMPoint(v.m_y, -v.m_x);
    if (std::fabs(a - kPi) < s_turnWindow)
        return in.roomSide ? CMPoint(v.m_y, -v.m_x) : CMPoint(-v.m_y, v.m_x);
    return v;
}

} // namespace

void UpdateChosenWallVectors(ChosenCorners& corners)
{
    const size_t count = corners.size();
    // The last corner's vector runs back to the first, so the vectors close the ring.
    for (size_t i = 0; i < count; ++i)
        corners[i]->m_wallVector = corners[NextInRing(i, count)]->m_position - corners[i]->m_position;
}

// Works in either of two directions: from the position to the inner point, or from the inner point
// to the position. Each time the result is the crossing of the incoming and outgoing wall lines,
// shifted by half a thickness.
void CRCChosenCorner::m_UpdatePoints(const CRCChosenCorner& previous, CMPoint outDirection, bool roomSide,
                                     bool positionLeads)
{
    const int32_t sign = roomSide ? -1 : 1;
    auto normal
        = [sign](const CMPoint& v, int32_t thickness) { return Scaled(Perpendicular(v), sign * thickness / 2); };
    // An inner point equal to the position has not been derived yet, so it cannot lead. With the
    // previous corner at (0, 0), the position at (4000, 0), outDirection (0, 2000), both
    // thicknesses 100 and roomSide true, the lines are y = 50 and x = 3950, and the inner point
    // becomes (3950, 50).
    if (positionLeads || m_innerPoint == m_position) {
        const CMPoint in = m_position - previous.m_position;
        const CMLine incoming(previous.m_position + normal(in, previous.m_thickness), in);
        const CMLine outgoing(m_position + normal(outDirection, m_thickness), outDirection);
        m_innerPoint = incoming.m_Intersect(outgoing);
        return;
    }
    // The inverse: subtracting the same kind of offset moves the inner lines back, and their
    // crossing is the new position. The previous corner's inner point has to be up to date for
    // this.
    const CMPoint in = m_innerPoint - previous.m_innerPoint;
    const CMLine incoming(previous.m_innerPoint - normal(in, m_thickness), in);
    const CMLine outgoing(m_innerPoint - normal(outDirection, m_thickness), outDirection);
    m_position = incoming.m_Intersect(outgoing);
}

void UpdateChosenCornerPoints(ChosenCorners& corners, const LastWallContext& context)
{
    const size_t count = corners.size();
    if (count == 0)
        return;
    // Searched from the end, because automatic entries may follow the last chosen corner; -1 means
    // that all entries are automatic.
    int32_t lastNotAutomatic = -1;
    for (size_t i = count; i > 0; --i)
        if (!corners[i - 1]->m_isAutomatic) {
            lastNotAutomatic = static_cast<int32_t>(i - 1);
            break;
        }
    const int32_t firstReal = FirstRealCornerIndex(corners);
    for (size_t i = 0; i < count; ++i) {
        CRCChosenCorner& corner = *corners[i];
        if (corner.m_isAutomatic)
            continue;
        const size_t previous = PreviousInRing(i, count);
        // The last chosen corner has no settled wall after it, so its direction is computed; the
        // others look to the next entry, which may be an automatic one.
        CMPoint out = static_cast<int32_t>(i) == lastNotAutomatic
            ? CalcLastWallOutDirection(corners, i, previous, context)
            : corners[NextInRing(i, count)]->m_position - corner.m_position;
        // Keeps a rounding remainder from tilting a straight wall: (2000, 3) becomes (2000, 0).
        if (std::abs(int64_t(out.m_x)) < s_smallComponent)
            out.m_x = 0;
        if (std::abs(int64_t(out.m_y)) < s_smallComponent)
            out.m_y = 0;
        // The first real corner leads by position, since that way needs only positions and not an
        // inner point of the entry before it, which this pass may not have reached.
        const bool leads = static_cast<int32_t>(i) == firstReal || !corner.m_snappedWallDirection.m_IsZero()
            || corner.m_onStartWall || IsLeadingKind(corner.m_snapKind);
        // This can move the corner's position, and the next corner reads both points of this one,
        // so the corners must be taken in list order.
        corner.m_UpdatePoints(*corners[previous], out, context.roomSide, leads);
    }
}

// Picks the rule for the last wall by the number of corners, the distance to the first real corner
// and whether the drawn wall is diagonal. A final turn then keeps the result from running too
// close along that wall.
CMPoint CalcLastWallOutDirection(const ChosenCorners& corners, size_t entry, size_t previous,
                                 const LastWallContext& context)
{
    const CRCChosenCorner& corner = *corners[entry];
    const CMPoint p = corner.m_position;
    const CMPoint q = corners[previous]->m_position;
    const CMPoint d = p - q;
    const int32_t realCount = CountRealCorners(corners);
    const int32_t firstRealIndex = FirstRealCornerIndex(corners);

    DiagonalInput in;
    in.p = p;
    in.q = q;
    in.roomSide = context.roomSide;
    in.dragged = corner.m_isDragged;
    in.snapKind = corner.m_snapKind;
    in.realCount = realCount;
    in.firstWall = context.firstWall;
    in.startWallCentreLine = context.startWallCentreLine;
    in.whichEnd = context.whichEnd;
    in.hasStartWall = context.hasStartWall;
    in.snappedWallDirection = corner.m_snappedWallDirection;
    in.thickness = context.thickness;
    if (firstRealIndex >= 0) {
        const auto first = static_cast<size_t>(firstRealIndex);
        in.firstReal = corners[first]->m_position;
        in.afterFirst = corners[NextInRing(first, corners.size())]->m_position;
    }

    CMPoint v;
    if (corners.size() < 3) {
        // With fewer than three entries there is no first wall to steer by.
        v = SideNormal(d, context.roomSide);
    } else if (realCount >= 3 && Distance(p, in.firstReal) < s_closingDistance
               && !(IsParallel(d, context.firstWall.m_direction) && !(p == in.firstReal))) {
        // Near enough to close the room, the direction continues along the first wall. A drawn
        // wall parallel to context.firstWall is excluded, unless the corner sits exactly on the
        // first real one.
        v = Scaled(in.afterFirst - in.firstReal, s_outLength);
    } else if (IsDiagonal(d)) {
        v = OutDirectionForDiagonalWall(in);
    } else if (realCount > 2) {
        v = OutDirectionFromFirstWall(p, q, context.roomSide, context.firstWall, context.whichEnd);
    } else {
        v = SideNormal(d, context.roomSide);
    }
    // Applied to the result of each branch; for a wall that is not diagonal it returns the
    // direction unchanged.
    return TurnOutDirectionFromWall(v, d, in);
}

// Expects the inner points to be settled already. An inner line runs from a corner to its follower
// and belongs to the corner where it starts.
void CalcChosenFaceLines(ChosenCorners& corners, int32_t thickness, bool lastAtProposed, const CMLine& startWallLine,
                         int32_t whichEnd, bool roomSide)
{
    const size_t count = corners.size();
    const int32_t firstReal = FirstRealCornerIndex(corners);
    for (size_t i = 0; i < count; ++i) {
        CRCChosenCorner& corner = *corners[i];
        const CRCChosenCorner& next = *corners[NextInRing(i, count)];
        // Cleared first, so that the last entry, which is left before a line is made, ends with an
        // empty line and length 0.
        corner.m_innerLine = CMLine();
        corner.m_length = 0;
        if (static_cast<int32_t>(i) == firstReal && whichEnd == -1 && !lastAtProposed) {
            // A first corner away from the start wall's ends meets the start
            // wall at an angle across the wall's thickness.
            CMPoint turned = startWallLine.m_direction;
            // Turned by 45 degrees with the room on its side, else by 135. The new inner point is
            // where this slanted line meets the next wall's line, shifted by half a thickness.
            RotateVector(turned, roomSide ? kPi / 4.0 : 3.0 * kPi / 4.0);
            const CMPoint offset = Scaled(Perpendicular(startWallLine.m_direction), thickness / 2);
            const CMLine along(corner.m_position, turned);
            const CMLine back(next.m_innerPoint + offset, corner.m_position - next.m_innerPoint);
            corner.m_innerPoint = along.m_Intersect(back);
        }
        if (i + 1 == count)
            continue;
        corner.m_innerLine = CMLine(corner.m_innerPoint, next.m_innerPoint - corner.m_innerPoint);
        // A length entered for the wall replaces the measured one in the number only; the line
        // keeps its drawn extent.
        corner.m_length = corner.m_userLength >= 1
            ? corner.m_userLength
            : CMPoint::m_TruncateToCoordinate(Distance(corner.m_innerPoint, next.m_innerPoint));
    }
    // Waits for the loop to end, because an outer point needs the inner lines on both sides of its
    // corner.
    if (count >= 2)
        CalcChosenOuterPoints(corners, roomSide);
}

// Handles the corners between the first and the last entry and leaves the outer points of those
// two as they are.
void CalcChosenOuterPoints(ChosenCorners& corners, bool roomSide)
{
    const size_t count = corners.size();
    if (count < 2)
        return;
    const int32_t s = roomSide ? 1 : -1;
    const int32_t w = roomSide ? -1 : 1;
    const int32_t firstReal = FirstRealCornerIndex(corners);
    for (size_t i = 1; i + 1 < count; ++i) {
        CRCChosenCorner& corner = *corners[i];
        const CRCChosenCorner& before = *corners[i - 1];
        CMLine a;
        CMLine b;
        // The first real corner is offset from the positions by half a thickness, as its inner
        // point may have been moved to meet the start wall. The others are offset from the inner
        // lines by the whole thickness. Both reach the same face: with thickness 100 and roomSide
        // true, a wall drawn to the right at y = 0 has its inner line at y = 50 and its outer one
        // at y = -50.
        if (static_cast<int32_t>(i) == firstReal) {
            const CMPoint in = corner.m_position - before.m_position;
            const CMPoint out = corner.m_innerLine.m_direction;
            a = CMLine(before.m_position + Scaled(Perpendicular(in), -w * before.m_thickness / 2), in);
            b = CMLine(corner.m_position + Scaled(Perpendicular(out), -w * corner.m_thickness / 2), out);
        } else {
            const CMPoint in = before.m_innerLine.m_direction;
            const CMPoint out = corner.m_innerLine.m_direction;
            a = CMLine(before.m_innerLine.m_origin + Scaled(Perpendicular(in), s * before.m_thickness), in);
            b = CMLine(corner.m_innerPoint + Scaled(Perpendicular(out), s * corner.m_thickness), out);
        }
        const CMPoint outer = a.m_Intersect(b);
        if (!(outer == corner.m_outerPoint))
            corner.m_outerPoint = outer;
    }
    for (size_t i = 0; i + 2 < count; ++i)
        corners[i]->m_outerLine
            = CMLine(corners[i]->m_outerPoint, corners[i + 1]->m_outerPoint - corners[i]->m_outerPoint);
}

// Returns the length of the last real wall and true when its label was placed near the drawn end,
// else 0 and false.
std::pair<int32_t, bool> CalcChosenLabelRects(ChosenCorners& corners, const CQVRMapping& mapping, bool lastAtProposed,
                                              bool turnBeyondRightAngle)
{
    std::pair<int32_t, bool> drawn{0, false};
    const int32_t lastReal = LastRealCornerIndex(corners);
    for (size_t i = 0; i < corners.size(); ++i) {
        CRCChosenCorner& corner = *corners[i];
        // A short wall is passed over with its label rectangle left as it was.
        if (corner.m_length <= s_labelledLength)
            continue;
        const CMLine& line = corner.m_innerLine;
        CMPoint centre = line.m_origin + CMPoint(line.m_direction.m_x / 2, line.m_direction.m_y / 2);
        // The distance is converted from pixels, so the label keeps the same gap on screen at any
        // zoom.
        centre = centre - Scaled(Perpendicular(line.m_direction), mapping.m_PixelsToPlan(10));
        if (static_cast<int32_t>(i) == lastReal && !lastAtProposed
            && (turnBeyondRightAngle || !IsDiagonal(line.m_direction))) {
            // Near the end of the wall, but not past its middle: if 40 pixels are 1200 plan units
            // and the wall is 1000 long, the label goes back 500.
            const int32_t back = std::min(mapping.m_PixelsToPlan(turnBeyondRightAngle ? 80 : 40), line.m_Length() / 2);
            centre = line.m_GetEnd() - Scaled(line.m_direction, back);
            drawn = {corner.m_length, true};
        }
        const CMPoint device = mapping.m_PlanToScreen(centre);
        // The box is 48 by 20 screen units around the centre.
        corner.m_labelRect = CMRect(device.m_x - 24, device.m_y - 10, device.m_x + 24, device.m_y + 10);
    }
    return drawn;
}

// Reads the previous corner's inner and outer lines, so those must be computed first. The line
// runs across the wall's thickness.
CMLine CRCChosenCorner::m_CalcDragLine(int32_t thickness, const CRCChosenCorner& previous,
                                       const CRCChosenCorner& next) const
{
    // An empty line tells the caller there is none: without a distinct next corner there is no
    // direction to take.
    if (next.m_position == m_position || IsDiagonal(previous.m_innerLine.m_direction))
        return CMLine();
    if (!m_snappedWallDirection.m_IsZero() || IsLeadingKind(m_snapKind))
        return CMLine(m_outerPoint, m_innerPoint - m_outerPoint);
    const CMPoint end = previous.m_innerLine.m_GetEnd();
    // Starts one thickness back from the end of the previous inner wall and follows the direction
    // from the next corner to this one until it meets the previous outer line. The result goes
    // from that crossing to the inner wall's end.
    const CMPoint origin = end - Scaled(previous.m_innerLine.m_direction, thickness);
    const CMPoint x = CMLine(origin, m_position - next.m_position).m_Intersect(previous.m_outerLine);
    return CMLine(x, end - x);
}

// Leaves out the automatic entries, whereas the polygon below takes those that m_IsReal accepts.
std::vector<CRealPoint> GetChosenInnerPoints(const ChosenCorners& corners)
{
    std::vector<CRealPoint> points;
    for (const auto& corner : corners)
        if (!corner->m_isAutomatic)
            points.emplace_back(double(corner->m_innerPoint.m_x), double(corner->m_innerPoint.m_y));
    return points;
}

CMPolygon GetChosenInnerPolygon(const ChosenCorners& corners)
{
    CMPolygon polygon;
    for (const auto& corner : corners)
        if (corner->m_IsReal())
            polygon.m_SetPoint(polygon.m_GetCount(), corner->m_innerPoint);
    return polygon;
}

// Gives copies of the real corners in positive winding, each paired with the entered length of the
// wall that leaves it in that order.
std::vector<std::pair<CRCChosenCorner, int32_t>> GetRoomCornersInOrder(const ChosenCorners& corners)
{
    std::vector<std::pair<CRCChosenCorner, int32_t>> ordered;
    const size_t count = corners.size();
    if (GetChosenInnerPolygon(corners).m_HasPositiveWinding()) {
        for (const auto& corner : corners)
            if (corner->m_IsReal())
                ordered.emplace_back(*corner, corner->m_userLength);
        return ordered;
    }
    // One step forward skips one marked entry.
    auto step = [&](size_t index) {
        size_t next = NextInRing(index, count);
        if (!corners[next]->m_IsReal())
            next = NextInRing(next, count);
        return next;
    };
    // Walks backwards, and the wall between two corners is stored at its old start, so corner and
    // length come from different entries. With four real corners the result is corners 1, 0, 3, 2
    // with the lengths of 0, 3, 2, 1: wall 0 ran from 0 to 1 and now leaves corner 1.
    for (size_t i = count; i > 0; --i) {
        if (!corners[i - 1]->m_IsReal())
            continue;
        const size_t one = step(i - 1);
        const size_t two = step(one);
        ordered.emplace_back(*corners[two], corners[one]->m_userLength);
    }
    return ordered;
}

// For p = (0, 0), q = (0, 100) and v = (1000, 0), the moved point is (1000, 0), its foot on the
// line through q is (1000, 100), and the result is (1000, 50).
CMPoint MidpointToLineProjection(const CMPoint& p, const CMPoint& q, const CMPoint& v)
{
    const CMPoint moved = p + v;
    return Midpoint(moved, Foot(CMLine(q, v), moved));
}

CMPoint CRCChosenCorner::m_CalcSlidePoint(int32_t distance, const CRCChosenCorner& nearCorner,
                                          const CRCChosenCorner& other) const
{
    // Equal positions give no direction to slide in, so the default point is returned.
    if (other.m_position == m_position)
        return CMPoint();
    const CMPoint v = Scaled(other.m_position - m_position, distance);
    // Slides from the end of the near corner's inner line towards the other corner, then takes the
    // middle between there and the parallel through the outer line's end, so the point lies
    // halfway through the wall.
    const CMPoint p = nearCorner.m_innerLine.m_GetEnd() + v;
    return Midpoint(p, Foot(CMLine(nearCorner.m_outerLine.m_GetEnd(), v), p));
}

} // namespace Tarvex::editor::roomcreator
