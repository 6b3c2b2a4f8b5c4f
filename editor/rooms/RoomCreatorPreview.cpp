// The auto-complete check of the room being drawn: whether the open outline
// can be closed automatically, which corners closing it adds, whether the
// closed room would be acceptable (no crossing walls, no corner inside an
// existing room, no wall too thick to attach to), and the preview that the
// drawing shows: one outline per closing wall and the tick in the middle of
// the would-be room.

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/Angles.h"
#include "core/CRealPoint.h"
#include "core/IntegerGeometry.h"
#include "core/RealGeometry.h"
#include "drawing/CQVRMapping.h"
#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreator.h"
#include "editor/rooms/RoomCreatorPreview.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/CWallSection.h"

namespace Tarvex::editor::roomcreator {

using namespace math;

namespace {

// Entry indices of the corners the cases name.
struct PreviewCorners {
    size_t f = 0;  // the first corner (skips an automatic first entry)
    size_t f2 = 0; // the entry after it
    size_t r1 = 0; // the first real corner
    size_t r2 = 0; // the entry after it
    size_t l = 0;  // the last real corner
    size_t p = 0;  // the entry before it
    int32_t n = 0; // real corners
};

// With no entries or no real corner this returns early with n at 0 and the indices still 0, so n
// has to be tested before an index is used. Neighbours are taken round the ring: the entry after
// the last one is entry 0.
PreviewCorners FindPreviewCorners(const ChosenCorners& corners)
{
    PreviewCorners c;
    c.n = CountRealCorners(corners);
    const size_t count = corners.size();
    if (count == 0 || c.n == 0)
        return c;
    c.f = corners[0]->m_isAutomatic && count > 1 ? 1 : 0;
    c.f2 = NextInRing(c.f, count);
    c.r1 = static_cast<size_t>(FirstRealCornerIndex(corners));
    c.r2 = NextInRing(c.r1, count);
    c.l = static_cast<size_t>(LastRealCornerIndex(corners));
    c.p = PreviousInRing(c.l, count);
    return c;
}

std::string JoinWithFullStop(const std::string& a, const std::string& b) { return a + ". " + b; }

// The distance of the point from the line through the origin towards the
// other point: exact across a vertical or horizontal line, else the offset
// after turning the line onto the x axis.
int32_t PreviewAxisOffset(const CMPoint& origin, const CMPoint& towards, const CMPoint& point)
{
    const CMPoint v = towards - origin;
    const CMPoint d = point - origin;
    if (v.m_x == 0)
        return std::abs(d.m_x);
    if (v.m_y == 0)
        return std::abs(d.m_y);
    // After a turn by minus the line's angle the y part is the offset: for the line from (0, 0) to
    // (1000, 1000) and the point (0, 1000) it comes to about 707.
    CMPoint turned = d;
    RotateVector(turned, -NormaliseAngle(GetVectorAngle(v)));
    return std::abs(turned.m_y);
}

// The thickness of the start wall's section where the main corner lies
// (t for standard sections); t without a start wall or section.
int32_t StartWallThicknessAtMainCorner(const RoomCreator& creator, int32_t t)
{
    const auto wall = creator.m_startWall.lock();
    if (!wall)
        return t;
    const auto section = wall->m_GetSectionAt(wall->m_GetLine().m_DistanceAlong(creator.m_mainCorner->m_position));
    return section ? section->m_GetThickness(StandardThicknesses{t, t}) : t;
}

// A crossing for the wall outlines: exact for a vertical and a horizontal
// line, else in doubles with far coordinates held at the far value; the
// first line's origin when the lines do not cross.
CMPoint OutlineCrossing(const CMPoint& o1, const CMPoint& d1, const CMPoint& o2, const CMPoint& d2)
{
    if (d1.m_x == 0 && d1.m_y != 0 && d2.m_y == 0 && d2.m_x != 0)
        return CMPoint(o1.m_x, o2.m_y);
    if (d1.m_y == 0 && d1.m_x != 0 && d2.m_x == 0 && d2.m_y != 0)
        return CMPoint(o2.m_x, o1.m_y);
    // The cross product of the directions, zero when they are parallel; s then says how many d1
    // steps lead from o1 to the crossing. For o1 (0, 0), d1 (100, 100), o2 (0, 200) and d2 (100,
    // -100), det is -20000, s is 1 and the crossing is (100, 100).
    const double det = double(d1.m_x) * d2.m_y - double(d1.m_y) * d2.m_x;
    if (det == 0.0)
        return o1;
    const double s = ((double(o2.m_x) - o1.m_x) * d2.m_y - (double(o2.m_y) - o1.m_y) * d2.m_x) / det;
    // Nearly parallel lines can cross far outside the int32 range, where the casts below would be
    // undefined behaviour, so each coordinate is held first.
    auto clamp = [](double value) {
        if (value > CMLine::s_farLimit)
            return double(CMLine::s_farValue);
        if (value < -CMLine::s_farLimit)
            return -double(CMLine::s_farValue);
        return value;
    };
    return CMPoint(static_cast<int32_t>(clamp(o1.m_x + s * d1.m_x)), static_cast<int32_t>(clamp(o1.m_y + s * d1.m_y)));
}

} // namespace

CMPoint IntersectLinesThrough(const CMPoint& p1, const CMPoint& d1, const CMPoint& p2, const CMPoint& d2)
{
    return CMLine(p2, d2).m_Intersect(CMLine(p1, d1));
}

// m_end is added last because the corners run from q back towards the start of the outline. A
// crossing equal to q is left out, as it would make a wall of no length.
void ClosingGuide::m_AddCorners(RoomCreatorPreview& preview, const CMPoint& q) const
{
    const CMPoint crossing = m_b.m_Intersect(m_a);
    if (!(crossing == q))
        preview.m_corners.push_back(crossing);
    preview.m_corners.push_back(m_end);
}

ClosingGuide MakeHalfwayClosingGuide(const CMPoint& firstInner, const CMLine& startWallLine, const CMPoint& q)
{
    // Closes half way along: with the start wall's line running from (0, 0) along x, firstInner at
    // (0, 0) and q at (4000, 3000), a is 4000, the guides cross at (2000, 3000) and m_end is
    // (2000, 0). When q lies level with or behind the line's origin, a becomes 1000, so m_end is
    // still 500 away from firstInner.
    int32_t a = startWallLine.m_DistanceAlong(q);
    if (a <= 0)
        a = 1000;
    const CMPoint v = Scaled(startWallLine.m_direction, a / 2);
    ClosingGuide guide;
    guide.m_a = CMLine(firstInner + v, Scaled(Perpendicular(startWallLine.m_direction), 1000));
    guide.m_b = CMLine(q, Scaled(startWallLine.m_direction, 1000));
    guide.m_end = firstInner + v;
    return guide;
}

ClosingGuide MakeFaceClosingGuide(const CMLine& face, const CMPoint& q, bool roomSide)
{
    // The flag picks the side of the face to which w points. For a face along x from (0, 0), with
    // w pointing to the side of q at (5000, 3000), b is 3000 and w shrinks to 1500. The guides
    // then cross at (5000, 1500) and m_end is (0, 1500), half way between q and the face.
    CMPoint w = Scaled(Perpendicular(face.m_direction), 1000);
    if (roomSide)
        w = -w;
    int32_t b = CMLine(face.m_origin, w).m_DistanceAlong(q);
    if (b <= 0)
        b = 1000;
    w = Scaled(w, b / 2);
    ClosingGuide guide;
    guide.m_a = CMLine(face.m_origin + w, face.m_direction);
    guide.m_b = CMLine(q, w);
    guide.m_end = face.m_origin + w;
    return guide;
}

ClosingGuide MakeStartWallClosingGuide(const CMLine& startWallLine, const CMLine& face, const CMPoint& q)
{
    // Ends at the face's origin itself: with the face starting at (0, 0), the start wall along x
    // and q at (4000, 3000), the corners are (0, 3000) and then (0, 0).
    ClosingGuide guide;
    guide.m_a = CMLine(face.m_origin, Scaled(Perpendicular(startWallLine.m_direction), 1000));
    guide.m_b = CMLine(q, Scaled(startWallLine.m_direction, 1000));
    guide.m_end = face.m_origin;
    return guide;
}

bool RoomCreator::m_IsLastCornerValid(int32_t t) const
{
    if (CountRealCorners(m_chosenCorners) < 2)
        return true;
    const PreviewCorners c = FindPreviewCorners(m_chosenCorners);
    return m_IsWallEndClear(*m_chosenCorners[c.l], *m_chosenCorners[c.p], m_roomSideFlag, t);
}

// The steps hand over through members: m_FindCompletion fills m_corners, m_Validate tests the
// outline with them added, and m_BuildPreview makes the wall outlines from them. Both lists are
// emptied first, so no corner of an earlier check gets into this one. On failure the wall outlines
// stay empty, while m_corners may still hold the proposed corners.
AutoCompleteResult RoomCreatorPreview::m_CheckAutoComplete(CQVRBaseApp_Edit& /*editor*/, RoomCreator& creator,
                                                           const CQVRMapping& mapping, const CFloor* floor, int32_t t)
{
    m_corners.clear();
    m_wallOutlines.clear();
    if (!creator.m_IsLastCornerValid(t))
        return {false, "Last corner is invalid"};
    const ChosenCorners& corners = creator.m_chosenCorners;
    AutoCompleteResult result = m_FindCompletion(creator, corners, t);
    if (!result.ok)
        return result;
    const std::string problem = m_Validate(creator, mapping, floor, t);
    if (!problem.empty())
        return {false, result.text + " - " + problem};
    m_BuildPreview(creator, mapping, corners, t);
    return result;
}

AutoCompleteResult RoomCreatorPreview::m_FindCompletion(RoomCreator& creator, const ChosenCorners& corners, int32_t t)
{
    const PreviewCorners c = FindPreviewCorners(corners);
    if (c.n < 2)
        return {false, "Not enough real corners"};
    const CRCChosenCorner& r1 = *corners[c.r1];
    const CRCChosenCorner& l = *corners[c.l];
    // Closed by hand: no corner is added, and the result hangs on the winding, which must equal
    // m_roomSideFlag.
    if (r1.m_position == l.m_position) {
        if (GetChosenInnerPolygon(corners).m_HasPositiveWinding() == creator.m_roomSideFlag)
            return {true, "Room already finished and is the right way round"};
        return {false, "Room already finished but wrong way round"};
    }
    if (Distance(r1.m_position, l.m_position) < t)
        return {false, "Very close to finishing, but not quite snapped"};

    const CMPoint startDirection = creator.m_startWallLine.m_direction;
    const CMPoint across = Scaled(Perpendicular(startDirection), 1000);
    const CRCChosenCorner& f = *corners[c.f];
    // Each path in this branch returns, so the cases by number of corners further down are reached
    // only when the first corner is not marked as lying on the start wall.
    if (corners.size() >= 2 && f.m_onStartWall) {
        // The user set where on the start wall the room begins.
        if (c.n == 2) {
            // The line of the last wall is followed until it meets the line that leaves the first
            // corner at right angles to the start wall; the meeting point is the one corner
            // needed.
            m_corners.push_back(IntersectLinesThrough(f.m_innerPoint, across, l.m_innerPoint, l.m_wallVector));
            return {true, "User defined start of main wall. Only two points, need one corner"};
        }
        std::string text = "User defined start of main wall. Three or more points";
        const CRCChosenCorner& f2 = *corners[c.f2];
        // The closing wall would then lie in line with the first wall or, in the next test, meet
        // it at a right angle, so a straight wall back needs no extra corner.
        if (PreviewAxisOffset(f.m_position, f2.m_position, l.m_position) < t)
            return {true, JoinWithFullStop(text, "In line with the first wall")};
        const CMPoint firstAcross = Scaled(Perpendicular(f2.m_position - f.m_position), 1000);
        if (PreviewAxisOffset(f.m_position, f.m_position + firstAcross, l.m_position) < t)
            return {true, JoinWithFullStop(text, "In line with the first corner")};
        const CMPoint lastWall = corners[c.p]->m_position - l.m_position;
        if (!IsParallel(lastWall, creator.m_mainWallFaces[0].m_direction)) {
            m_corners.push_back(IntersectLinesThrough(f.m_innerPoint, across, l.m_innerPoint, l.m_wallVector));
            return {true, JoinWithFullStop(text, "Not parallel to main, add a corner to square off back to the start")};
        }
        text = JoinWithFullStop(text, "Parallel to main");
        const CRCChosenCorner& r2 = *corners[c.r2];
        const int32_t a = creator.m_startWallCentreLine.m_DistanceAlong(r2.m_position);
        if (a >= 0 && a <= creator.m_startWallCentreLine.m_Length()) {
            MakeFaceClosingGuide(creator.m_mainWallFaces[0], l.m_innerPoint, creator.m_roomSideFlag)
                .m_AddCorners(*this, l.m_innerPoint);
            return {true, JoinWithFullStop(text, "Defined is within main wall, use two walls, plus the main wall, to finish")};
        }
        text = JoinWithFullStop(text, "The defined wall is NOT within the main wall");
        const int32_t b = creator.m_mainWall.m_DistanceAlong(l.m_position);
        if (b < 0 || b >= creator.m_mainWall.m_Length()) {
            m_corners.push_back(IntersectLinesThrough(r1.m_innerPoint, startDirection, l.m_innerPoint, l.m_wallVector));
            return {true, JoinWithFullStop(text, "See FS#3406")};
        }
        MakeFaceClosingGuide(creator.m_mainWallFaces[0], l.m_innerPoint, creator.m_roomSideFlag)
            .m_AddCorners(*this, l.m_innerPoint);
        return {true, JoinWithFullStop(text, "See FS#3429")};
    }

    if (c.n == 2)
        return m_CompleteFromTwoCorners(creator, corners, t);
    if (c.n == 3)
        return m_CompleteFromThreeCorners(creator, corners, t);

    std::string text = JoinWithFullStop("Using the whole main wall", "Four or more corners");
    const bool hasStartWall = creator.m_HasStartWall();
    if (!hasStartWall) {
        const CRCChosenCorner& r2 = *corners[c.r2];
        if (CMLine(r1.m_position, r2.m_position - r1.m_position).m_DistanceToPoint(l.m_position) < t)
            return {true, JoinWithFullStop(text, "In line with first wall")};
    }
    if (creator.m_startWallCentreLine.m_DistanceToPoint(l.m_position) < t)
        return {true, JoinWithFullStop(text, "Back on the main wall")};
    text = JoinWithFullStop(text, "Not back on the main wall");
    if (IsParallel(l.m_wallVector, startDirection)) {
        if (!hasStartWall) {
            MakeHalfwayClosingGuide(r1.m_innerPoint, creator.m_startWallLine, l.m_innerPoint)
                .m_AddCorners(*this, l.m_innerPoint);
        } else {
            // The last wall's thickness must equal that of the start wall's section at the main
            // corner; otherwise the check fails before a corner is added.
            if (l.m_thickness != StartWallThicknessAtMainCorner(creator, t))
                return {false, JoinWithFullStop(text, "Don't support ending on multiple thicknesses yet")};
            MakeStartWallClosingGuide(creator.m_startWallLine, creator.m_mainWallFaces[0], l.m_innerPoint)
                .m_AddCorners(*this, l.m_innerPoint);
        }
        return {true, JoinWithFullStop(text, "Potential is parallel to main, add two corners")};
    }
    const CMPoint x = CMLine(l.m_position, l.m_wallVector).m_Intersect(creator.m_startWallLine);
    const int32_t d = creator.m_startWallLine.m_DistanceAlong(x);
    const int32_t e = creator.m_WhichEndOfStartWall(t);
    // For end 0 the crossing must lie more than t along the start wall's line, for end 1 less than
    // t past its length. With t at 100 and a length of 4000, a d of 101 passes for end 0 and one
    // of 4099 for end 1. Another answer from m_WhichEndOfStartWall fails.
    if ((e == 0 && d > t) || (e == 1 && d < creator.m_startWallLine.m_Length() + t)) {
        m_corners.push_back(IntersectLinesThrough(r1.m_innerPoint, startDirection, l.m_innerPoint, l.m_wallVector));
        return {true, JoinWithFullStop(text, "Potential joins up with main, add one corner")};
    }
    return {false, JoinWithFullStop(text, "Potential doesn't join up, can't create")};
}

AutoCompleteResult RoomCreatorPreview::m_CompleteFromTwoCorners(RoomCreator& creator, const ChosenCorners& corners,
                                                                int32_t /*t*/)
{
    const PreviewCorners c = FindPreviewCorners(corners);
    const CRCChosenCorner& l = *corners[c.l];
    const CMPoint direction = creator.m_startWallLine.m_direction;
    const CMPoint along = Scaled(direction, 1000);
    const CMPoint across = Scaled(Perpendicular(direction), 1000);
    CMPoint first;
    CMPoint second;
    if (creator.m_HasStartWall()) {
        // With a start wall the outline closes at the face's origin. The corner before it lies
        // straight across from that origin, level with the last corner, so the two new walls meet
        // at a right angle.
        const CMPoint faceOrigin = creator.m_mainWallFaces[0].m_origin;
        first = IntersectLinesThrough(faceOrigin, across, l.m_innerPoint, along);
        second = faceOrigin;
    } else {
        const CMPoint r1 = corners[c.r1]->m_innerPoint;
        const int32_t a = creator.m_startWallLine.m_DistanceAlong(l.m_innerPoint);
        // Half way along to the last corner, so 4000 gives 2000. A last corner level with or
        // behind the line's origin gives the full 1000, not half of it as in
        // MakeHalfwayClosingGuide.
        const CMPoint v = Scaled(direction, a <= 0 ? 1000 : a / 2);
        first = IntersectLinesThrough(r1 + v, Perpendicular(direction), l.m_innerPoint, direction);
        second = r1 + v;
    }
    if (!(first == l.m_innerPoint))
        m_corners.push_back(first);
    m_corners.push_back(second);
    return {true, JoinWithFullStop("Using the whole main wall", "Two corners, create two more")};
}

AutoCompleteResult RoomCreatorPreview::m_CompleteFromThreeCorners(RoomCreator& creator, const ChosenCorners& corners,
                                                                  int32_t t)
{
    const PreviewCorners c = FindPreviewCorners(corners);
    const CRCChosenCorner& l = *corners[c.l];
    const CMPoint direction = creator.m_startWallLine.m_direction;
    const std::string text = "Using the whole main wall";
    // A last wall parallel to the start wall cannot be extended to meet its line, so up to two
    // corners lead back to the face's origin. Otherwise the last wall is extended to the line
    // through the first real corner, which takes one corner.
    if (IsParallel(l.m_wallVector, direction)) {
        const CMLine& face = creator.m_mainWallFaces[0];
        const CMPoint crossing = IntersectLinesThrough(face.m_origin, Scaled(Perpendicular(face.m_direction), 1000),
                                                       l.m_innerPoint, Scaled(direction, 1000));
        if (!(crossing == l.m_innerPoint))
            m_corners.push_back(crossing);
        m_corners.push_back(face.m_origin);
        return {true, JoinWithFullStop(text, "Potential is parallel to main, use two walls, plus the main wall, to finish")};
    }
    const CMPoint x = IntersectLinesThrough(corners[c.r1]->m_innerPoint, direction, l.m_innerPoint, l.m_wallVector);
    // The thickness along the start wall is asked for only when there is one. A crossing that
    // fails the test is not added to m_corners.
    if (!creator.m_HasStartWall() || creator.m_HasSameThicknessAlongStartWall(x, t)) {
        m_corners.push_back(x);
        return {true, JoinWithFullStop(text, "Add one new corner")};
    }
    return {false, JoinWithFullStop(text, "Don't support ending on multiple thicknesses yet")};
}

std::string CheckOutlineCrossings(const CFloor* floor, const CMPolygon& outline)
{
    // A corner repeated (the closing corner of an outline closed by hand
    // repeats the first) is one corner: each wall then meets its two
    // neighbours only at their shared corners.
    std::vector<CMPoint> points;
    for (const CMPoint& point : outline.m_GetPoints())
        if (points.empty() || !(points.back() == point))
            points.push_back(point);
    // With one point left, back and front are the same element, so without the size test this loop
    // would empty the list.
    while (points.size() > 1 && points.back() == points.front())
        points.pop_back();
    const size_t count = points.size();
    auto edge = [&](size_t i) { return CMLine(points[i], points[NextInRing(i, count)] - points[i]); };
    CMPoint crossing;
    for (size_t i = 0; i < count; ++i) {
        const CMLine own = edge(i);
        // Every edge but the two that meet this one.
        for (size_t j = i + 2; j < count; ++j) {
            // The first and the last edge share corner 0. With four points this leaves the pairs
            // 0-2 and 1-3 to test.
            if (i == 0 && j == count - 1)
                continue;
            if (own.m_IntersectSegments(edge(j), crossing, 1))
                return "Walls cross over";
        }
        if (floor == nullptr)
            continue;
        for (const auto& room : floor->m_rooms)
            for (const auto& wall : room->m_walls)
                if (own.m_IntersectSegments(wall->m_GetLine(), crossing, 1))
                    return "Walls intersect ones in existing rooms";
    }
    return {};
}

std::string CheckCornersInsideRooms(const CFloor* floor, const CMPolygon& outline)
{
    if (floor == nullptr)
        return {};
    for (const CMPoint& point : outline.m_GetPoints())
        for (const auto& room : floor->m_rooms) {
            // The first room whose m_IsPointInside accepts the point settles the matter through
            // m_IsPointInsideOutline. The break then ends the search for this point, so rooms
            // later in the list are not asked.
            if (!room->m_IsPointInside(point))
                continue;
            if (room->m_IsPointInsideOutline(point))
                return "New corners are within existing rooms";
            break;
        }
    return {};
}

std::string RoomCreatorPreview::m_Validate(RoomCreator& creator, const CQVRMapping& mapping, const CFloor* floor,
                                           int32_t t)
{
    // The checks run on the outline with the new corners added. The first one that fails gives the
    // message, and an empty string means the room is acceptable.
    const CMPolygon outline = m_GetCompletedOutline(creator.m_chosenCorners);
    if (outline.m_HasPositiveWinding() != creator.m_roomSideFlag)
        return "Wrong way round";
    std::string problem = CheckOutlineCrossings(floor, outline);
    if (!problem.empty())
        return problem;
    // A thickness of exactly 1000 is still accepted.
    if (const auto section = creator.m_FindExteriorSectionNearCorner(mapping))
        if (section->m_GetThickness(StandardThicknesses{t, t}) > 1000)
            return "Attaching to too-thick wall";
    return CheckCornersInsideRooms(floor, outline);
}

CMPolygon RoomCreatorPreview::m_GetCompletedOutline(const ChosenCorners& corners) const
{
    // The new corners go behind the chosen ones in the order they were found. The cases in
    // m_FindCompletion therefore have to push them in the order from the last corner back to the
    // first; swapped corners could make the outline cross itself.
    CMPolygon outline = GetChosenInnerPolygon(corners);
    for (const CMPoint& point : m_corners)
        outline.m_SetPoint(outline.m_GetCount(), point);
    return outline;
}

void RoomCreatorPreview::m_BuildPreview(RoomCreator& creator, const CQVRMapping& mapping, const ChosenCorners& corners,
                                        int32_t t)
{
    const PreviewCorners c = FindPreviewCorners(corners);
    if (c.n == 0)
        return;
    // The walls from the last corner through the new corners back to the
    // first, each with its neighbours on both sides.
    std::vector<std::pair<CMPoint, bool>> sequence;
    // m_AddWallOutline needs four points for each wall, hence the entry before the last corner and
    // the one after the first. With two new corners there are six entries and k runs from 1 to 3:
    // last to new, new to new, new to first. With none, the one wall from last to first remains.
    sequence.emplace_back(corners[c.p]->m_innerPoint, false);
    sequence.emplace_back(corners[c.l]->m_innerPoint, true);
    for (const CMPoint& point : m_corners)
        sequence.emplace_back(point, true);
    sequence.emplace_back(corners[c.f]->m_innerPoint, false);
    sequence.emplace_back(corners[c.f2]->m_innerPoint, false);
    for (size_t k = 1; k + 2 < sequence.size(); ++k)
        if (sequence[k].second)
            m_AddWallOutline(sequence[k - 1].first, sequence[k].first, sequence[k + 1].first, sequence[k + 2].first,
                             creator.m_roomSideFlag, t);

    // The tick: the area centroid of the would-be room (its first point when
    // it has no area), rounded half away from zero.
    std::vector<CRealPoint> points = GetChosenInnerPoints(corners);
    // Point 1 of an outline is the end of its wall, so this appends the new corners in order and
    // finally the first corner again.
    for (const CMPolygon& outline : m_wallOutlines)
        points.emplace_back(double(outline.m_GetPoint(1).m_x), double(outline.m_GetPoint(1).m_y));
    if (points.empty())
        return;
    // Working relative to the first point keeps the products in the area sum small, so less is
    // lost to rounding for a room far from the origin.
    const CRealPoint first = points.front();
    std::vector<CRealPoint> relative;
    relative.reserve(points.size());
    for (const CRealPoint& point : points)
        relative.emplace_back(point.m_x - first.m_x, point.m_y - first.m_y);
    CRealPoint centre = first;
    // The centroid formula divides by the area, so it is not used when the area is zero.
    if (GetRealPolygonSignedArea(relative) != 0.0) {
        const CRealPoint offset = GetRealPolygonCentroid(relative);
        centre = CRealPoint(first.m_x + offset.m_x, first.m_y + offset.m_y);
    }
    m_tickPosition = CMPoint(CMPoint::m_ClampCoordinate(std::llround(centre.m_x)),
                             CMPoint::m_ClampCoordinate(std::llround(centre.m_y)));
    const CMPoint device = mapping.m_PlanToScreen(m_tickPosition);
    m_tick = std::make_shared<RCTickToAutoComplete>(&creator);
    m_tick->m_rect = CMRect(device.m_x - 16, device.m_y - 16, device.m_x + 16, device.m_y + 16);
}

void RoomCreatorPreview::m_AddWallOutline(const CMPoint& p0, const CMPoint& p1, const CMPoint& p2, const CMPoint& p3,
                                          bool side, int32_t t)
{
    // The sign of d picks the side of the walls on which the thickness is laid. The line p1 to p2
    // is one long edge; a and b are the other edge's ends beside p1 and p2. For (0, 0), (4000, 0),
    // (4000, 3000), (0, 3000) and a t of 100 laid outwards, a is (4100, -100) and b is (4100,
    // 3100).
    const int32_t d = side ? t : -t;
    const CMPoint in = p1 - p0;
    const CMPoint wall = p2 - p1;
    const CMPoint out = p3 - p2;
    const CMPoint o0 = p0 + Scaled(Perpendicular(in), d);
    const CMPoint o1 = p1 + Scaled(Perpendicular(wall), d);
    const CMPoint o2 = p2 + Scaled(Perpendicular(out), d);
    CMPoint a;
    CMPoint b;
    // Where the next wall runs on in line, the offset lines of the two have no single crossing, so
    // the outline ends square at p2.
    if (IsParallel(out, wall)) {
        a = o1;
        b = o2;
    } else {
        a = in.m_IsZero() || IsParallel(in, wall) ? o0 : OutlineCrossing(o0, in, o1, wall);
        b = !wall.m_IsZero() && !out.m_IsZero() ? OutlineCrossing(o1, wall, o2, out) : o1;
    }
    // The points go round the wall in order; m_BuildPreview relies on p2 being point 1.
    m_wallOutlines.emplace_back(std::vector<CMPoint>{p1, p2, b, a});
}

} // namespace Tarvex::editor::roomcreator
