/*
 * Computes the plan geometry of bow, angled and square bays and of normal windows in straight and
 * curved walls. Each constructor does all the work and leaves finished points and rectangles
 * behind. Bay and straight-wall shapes have x = 0 at the window's centre and y = 0 on the wall
 * face, m_start and m_outline count x along the wall, and curved-wall shapes keep the curve's
 * coordinates. Normal windows also look at the neighbouring walls, so that windows meeting at a
 * corner get no jamb there. A separate test tells whether a point lies between an arc and its
 * chord.
 */
#include "model/items/openings/LayoutWindow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Angles.h"
#include "core/CCurves.h"
#include "core/CMLine.h"
#include "core/IntegerGeometry.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/openings/CRoomItemWindowKinds.h"
#include "model/items/openings/OpeningCoordinates.h"

namespace Tarvex {

namespace {

using openings::C;
using openings::T;
using openings::P;
using openings::R;

CMPoint Mid(const CMPoint& a, const CMPoint& b)
{
    return P((int64_t(a.m_x) + b.m_x) / 2, (int64_t(a.m_y) + b.m_y) / 2);
}
int32_t Distance(const CMPoint& a, const CMPoint& b)
{
    const double dx = double(a.m_x) - b.m_x;
    const double dy = double(a.m_y) - b.m_y;
    return T(std::sqrt(dx * dx + dy * dy));
}

// Points on the circle about the centre from one end to the other through
// the side of negative y (where bays reach out), ends included.
void AppendArc(std::vector<CMPoint>& points, const CMPoint& centre, double radius, const CMPoint& from,
               const CMPoint& to, int segments)
{
    double a0 = std::atan2(double(from.m_y) - centre.m_y, double(from.m_x) - centre.m_x);
    double a1 = std::atan2(double(to.m_y) - centre.m_y, double(to.m_x) - centre.m_x);
    // A bow as deep as half its width has its ends level with the centre, where atan2 gives +pi
    // for the left one. Taking off a full turn makes that -pi, so the steps to 0 at the right end
    // pass through -pi/2, the side of negative y.
    if (a0 > 0.0)
        a0 -= 2.0 * std::numbers::pi;
    if (a1 > 0.0)
        a1 -= 2.0 * std::numbers::pi;
    points.push_back(from);
    for (int i = 1; i < segments; ++i) {
        const double a = a0 + (a1 - a0) * i / segments;
        points.push_back(CMPoint(T(centre.m_x + radius * std::cos(a)), T(centre.m_y + radius * std::sin(a))));
    }
    points.push_back(to);
}

// The normal windows among the room's items on the wall.
std::vector<std::shared_ptr<CRoomItemWindowNormal>> NormalWindowsOn(const CWall& wall)
{
    std::vector<std::shared_ptr<CRoomItemWindowNormal>> windows;
    auto room = wall.m_GetRoom();
    if (!room)
        return windows;
    for (const auto& item : room->m_GetItemsOnWall(&wall))
        if (auto window = std::dynamic_pointer_cast<CRoomItemWindowNormal>(item))
            windows.push_back(window);
    return windows;
}

// A neighbour that is unset or already destroyed comes back as null; holding the result keeps the
// wall alive while it is used.
std::shared_ptr<CWall> Previous(const CWall& wall) { return wall.m_previous.lock(); }
std::shared_ptr<CWall> Next(const CWall& wall) { return wall.m_next.lock(); }

// The corner point kept against the previous wall on the wall's outer face.
CMPoint OuterStartCorner(const CWall& wall)
{
    if (const auto* normal = dynamic_cast<const CNormalWall*>(&wall))
        return normal->m_outerStartCorner;
    return wall.m_start;
}

} // namespace

// Only a window starting at or before the wall's start can meet another one round the corner, so a
// start of 1 or more answers without looking at the previous wall.
bool LayoutWindowNormal::m_MeetsWindowAtStart(const CWall* wall, int32_t start)
{
    if (!wall || start >= 1)
        return false;
    auto previous = Previous(*wall);
    if (!previous)
        return false;
    for (const auto& window : NormalWindowsOn(*previous))
        if (window->m_ReachesWallEnd())
            return true;
    return false;
}

// The corner counts as shared only when both walls have the same external thickness; a wall
// without plan data is compared with the default one. A window on the next wall starts there when
// its centre less half its size is 0 or below, as with 450 and 900.
bool NextWallStartsWithNormalWindow(const CWall& wall)
{
    auto next = Next(wall);
    if (!next)
        return false;
    CQVRData* plan = wall.m_GetData();
    CQVRData* nextPlan = next->m_GetData();
    const int32_t external = plan ? plan->m_GetThicknesses().external : StandardThicknesses{}.external;
    const int32_t nextExternal = nextPlan ? nextPlan->m_GetThicknesses().external : StandardThicknesses{}.external;
    if (external != nextExternal)
        return false;
    for (const auto& window : NormalWindowsOn(*next))
        if (int64_t(window->m_onSide) - window->m_size / 2 <= 0)
            return true;
    return false;
}

// ---- bow ------------------------------------------------------------------------------

LayoutWindowBow::LayoutWindowBow(int32_t position, int32_t width, int32_t projection, int32_t thickness,
                                 int32_t external)
{
    const int64_t w = std::max(width, 1000);
    int64_t p = std::max(projection, 250);
    // The width is at least 1000 here, so this cap is never below 500 and cannot undo the minimum
    // projection of 250. At the cap the bow is a half circle.
    if (p > w / 2)
        p = w / 2;
    const int64_t t = thickness;
    const int64_t e = external;
    m_start = C(position - w / 2);
    m_width = C(w);
    m_projection = C(p);
    // The circle through both ends of the chord with height p has radius (h * h + p * p) / (2p), h
    // being half the width. A width of 2000 and a projection of 500 give 1250.
    const double radius = (double(w) * 0.5 * double(w) * 0.5 + double(p) * double(p)) / (2.0 * double(p));
    const int64_t r = T(radius);
    m_centre = P(0, r - t - p);
    // With a thick external wall against a narrow bow the inner arc cannot
    // reach the wall's outer face; its half-width is then 0, so that every
    // value stays finite.
    const double root = 2.0 * double(p) * double(r - e) - double(p) * double(p);
    // With width 1000, projection 500 and an external thickness of 300 the root is -50000, and
    // without the clamp its square root would not be a number.
    const int64_t c = T(std::sqrt(std::max(root, 0.0)));
    m_innerStart = C(position - c);
    m_innerWidth = C(2 * c);
    m_innerLeft = P(-c, -t);
    m_innerRight = P(c, -t);
    m_opening = R(-c, -t, c, 0);
    m_outerLeft = P(-(w / 2), -t);
    m_outerRight = P(w / 2, -t);
    // The inner arc shares the outer one's centre, so its radius is measured to the inner end just
    // found. For width 2000, projection 500 and both thicknesses 300, the inner half-width is 836,
    // the radius 1123, the depth 673 and the gap 127.
    const int32_t rho = Distance(m_centre, m_innerLeft);
    m_innerDepth = C(int64_t(rho) - m_centre.m_y);
    m_frameGap = C(int64_t(Distance(m_centre, m_outerLeft)) - rho);
    m_outerApex = P(0, int64_t(m_centre.m_y) - r);
    AppendArc(m_band, m_centre, radius, m_outerLeft, m_outerRight, 12);
    std::vector<CMPoint> inner;
    AppendArc(inner, m_centre, rho, m_innerLeft, m_innerRight, 12);
    // The inner arc is added backwards so that the band is one closed ring of 26 points.
    m_band.insert(m_band.end(), inner.rbegin(), inner.rend());
    const int64_t gap = m_frameGap;
    m_outline = {P(position + e / 2 - w / 2, -t), P(position - e / 2, gap - p - t), P(position + e / 2, gap - p - t),
                 P(position + w / 2 - e / 2, -t)};
}

// ---- angled bay -------------------------------------------------------------------

LayoutWindowAngledBay::LayoutWindowAngledBay(int32_t position, int32_t width, int32_t projection, int32_t thickness,
                                             int32_t external)
{
    const int64_t w = std::max(width, 1000);
    int64_t p = std::max(projection, 250);
    // The front is the width less twice the projection, so this cap leaves it at least about an
    // eighth of the width: 200 of 1600.
    if (p > 7 * w / 16)
        p = 7 * w / 16;
    const int64_t t = thickness;
    const int64_t e = external;
    // The sides run at 45 degrees, so half the external thickness across them is k along each
    // axis, 106 for a thickness of 300.
    const int64_t k = T(double(e) / (2.0 * std::numbers::sqrt2));
    const int64_t h = w / 2;
    const int64_t s = t / 2;
    m_width = C(w);
    m_projection = C(p);
    m_frontY = C(k - s - p);
    m_cutOut = R(-h, -t, h, 0);
    m_innerLeftBase = P(-h, k - s);
    m_innerLeftFront = P(p - h, k - s - p);
    m_innerRightFront = P(h - p, k - s - p);
    m_innerRightBase = P(h, k - s);
    m_openingRight = P(h, 0);
    m_openingLeft = P(-h, 0);
    // Moving the inner base by 2k on both axes puts the outer face one external thickness away,
    // square to the slanted side. The outer front corner is where the 45 degree line from this
    // point meets the front's outer face, which is where the -4k + e + p comes from.
    m_outerLeftBase = P(-h - 2 * k, -s - k);
    m_outerLeftFront = P(-h - 4 * k + e + p, k - s - p - e);
    m_outerRightFront = P(h + 4 * k - e - p, k - s - p - e);
    m_outerRightBase = P(h + 2 * k, -s - k);
    m_centreLeftBase = P(-h - k, -s);
    m_centreLeftFront = Mid(m_innerLeftFront, m_outerLeftFront);
    m_centreRightFront = Mid(m_innerRightFront, m_outerRightFront);
    m_centreRightBase = P(h + k, -s);
    m_quarterLeftBase = Mid(m_outerLeftBase, m_centreLeftBase);
    m_quarterLeftFront = Mid(m_centreLeftFront, m_outerLeftFront);
    m_quarterRightFront = Mid(m_centreRightFront, m_outerRightFront);
    m_quarterRightBase = Mid(m_outerRightBase, m_centreRightBase);
    // The bar stops 10 short of the centre-line corner. As the side runs at 45 degrees, one number
    // serves for both x and y: width 1600, projection 500 and thicknesses of 300 give 534, taking
    // the quarter base (-959, -203) to (-425, -737).
    const int64_t bar = int64_t(m_centreLeftFront.m_x) - 10 - m_centreLeftBase.m_x;
    m_leftBarOuter = P(m_quarterLeftBase.m_x + bar, m_quarterLeftBase.m_y - bar);
    m_leftBarInner = m_centreLeftFront + CMPoint(-10, 10);
    m_leftEighthBase = Mid(m_quarterLeftBase, m_centreLeftBase);
    m_leftBarMiddle = Mid(m_leftBarInner, m_leftBarOuter);
    m_rightBarOuter = P(m_quarterRightBase.m_x - bar, m_quarterRightBase.m_y - bar);
    m_rightBarInner = m_centreRightFront + CMPoint(10, 10);
    m_rightEighthBase = Mid(m_quarterRightBase, m_centreRightBase);
    m_rightBarMiddle = Mid(m_rightBarInner, m_rightBarOuter);
    m_frontLeftBarOuter = P(int64_t(m_centreLeftFront.m_x) + 10, m_quarterLeftFront.m_y);
    m_frontLeftBarInner = P(int64_t(m_centreLeftFront.m_x) + 10, m_centreLeftFront.m_y);
    m_frontRightBarOuter = P(int64_t(m_centreRightFront.m_x) - 10, m_quarterRightFront.m_y);
    m_frontRightBarInner = P(int64_t(m_centreRightFront.m_x) - 10, m_centreRightFront.m_y);
    m_frontLeftBarMiddle = Mid(m_frontLeftBarOuter, m_frontLeftBarInner);
    m_frontRightBarMiddle = Mid(m_frontRightBarOuter, m_frontRightBarInner);
    const CMPoint polygon[] = {m_innerLeftBase, m_innerLeftFront, m_innerRightFront,
                               m_innerRightBase, m_openingRight,  m_openingLeft};
    for (std::size_t i = 0; i < 6; ++i)
        m_polygon.m_SetPoint(i, polygon[i]);
    m_outline = {P(position - h, 0), P(position - h + p, m_frontY), P(position + h - p, m_frontY),
                 P(position + h, 0)};
}

// ---- square bay -------------------------------------------------------------------

LayoutWindowSquareBay::LayoutWindowSquareBay(int32_t position, int32_t width, int32_t projection, int32_t external,
                                             bool exterior)
{
    const int64_t h = width / 2;
    const int64_t pr = projection;
    const int64_t e = external;
    const int64_t f = (exterior ? 200 : 100) - pr - e + 100;
    const int64_t g = f - e - 33;
    const int64_t l = -e - h + 67;
    const int64_t m = e + h - 67;
    // The inset of the frames from the outer face steps down just above 200: a thickness of 200
    // gives 53, 201 gives 40 and 300 gives 60.
    const int64_t o = e <= 200 ? 53 : e / 5;
    const int64_t la = l + o;
    const int64_t ya = -e - 80;
    const int64_t lb = la + 80;
    const int64_t ga = g + o;
    const int64_t gb = ga + 80;
    const int64_t ma = m - o;
    const int64_t mb = ma - 80;
    m_outer[0] = P(l, -e);
    m_outer[1] = P(l, g);
    m_outer[2] = P(m, g);
    m_outer[3] = P(m, -e);
    // The inner corners run right to left while the outer ones run left to right, so taken one
    // after the other they trace a single ring.
    m_inner[0] = P(h - 100, -e);
    m_inner[1] = P(h - 100, f);
    m_inner[2] = P(100 - h, f);
    m_inner[3] = P(100 - h, -e);
    // The first four rectangles are 80 by 80 posts, at the left base, front left, front right and
    // right base; the last three fill the left side, the front and the right side between them.
    m_frames[0] = R(la, ya, lb, -e);
    m_frames[1] = R(la, ga, lb, gb);
    m_frames[2] = R(mb, ga, ma, gb);
    m_frames[3] = R(mb, ya, ma, -e);
    m_frames[4] = R(la, gb, lb, ya);
    m_frames[5] = R(lb, ga, mb, gb);
    m_frames[6] = R(mb, gb, ma, ya);
    const int64_t a = (lb + la) / 2;
    const int64_t b = (gb + ga) / 2;
    const int64_t c = (ma + mb) / 2;
    m_glassLines[0][0] = P(a, gb);
    m_glassLines[0][1] = P(a, ya);
    m_glassLines[1][0] = P(lb, b);
    m_glassLines[1][1] = P(mb, b);
    m_glassLines[2][0] = P(c, gb);
    m_glassLines[2][1] = P(c, ya);
    m_opening = R(100 - h, f, h - 100, e / 2 + 5);
    m_wallLine[0] = P(-h, 0);
    m_wallLine[1] = P(h, 0);
    m_innerWallLine[0] = P(e / 2 - h, 0);
    m_innerWallLine[1] = P(h - e / 2, 0);
    m_frontPoint = P(0, -pr);
    m_outline = {P(position + e / 2 - h, 0), P(position + e / 2 - h, e / 2 - pr), P(position + h - e / 2, e / 2 - pr),
                 P(position + h - e / 2, 0)};
}

// ---- normal window in a straight wall -------------------------------------------------

LayoutWindowNormalStraight::LayoutWindowNormalStraight(const CWall* wall, int32_t position, int32_t width,
                                                       int32_t /*depth*/, int32_t thickness, int32_t external,
                                                       bool reachesWallEnd)
{
    const int64_t w = std::max(width, 300);
    const int64_t t = thickness;
    m_start = C(position - w / 2);
    m_width = C(w);
    const int64_t xl = -(w / 2);
    const int64_t xr = xl + w;
    // The cut-out reaches past the wall's far face so that no strip of wall is left: a thickness
    // of 300 gives -350.
    const int64_t yc = -(t / 2) - (2 * t) / 3;
    int64_t top = 0;
    int64_t bottom = 0;
    // In a wall of the external thickness the frame sits near the outer face: 300 gives -240 to
    // -160, a fifth of the wall in from -300. Otherwise, and at exactly 200, it starts at the
    // wall's middle and goes 80 outwards.
    if (t == external && t != 200) {
        top = (t <= 200 ? 40 : t / 5) - t;
        bottom = top + 80;
    } else {
        top = -(t / 2) - 80;
        bottom = -(t / 2);
    }
    const int64_t glassY = (top + bottom) / 2;
    CMPoint cutOut[4] = {P(xl, yc), P(xr, yc), P(xr, 0), P(xl, 0)};
    CMPoint frame[4] = {P(xl + 80, top), P(xr - 80, top), P(xr - 80, bottom), P(xl + 80, bottom)};
    m_glassLine[0] = P(xl + 80, glassY);
    m_glassLine[1] = P(xr - 80, glassY);
    auto across = [](int64_t y) { return CMLine(CMPoint(0, C(y)), CMPoint(100, 0)); };

    // The mitre runs from the wall's start on the near face to its outer corner, and the left ends
    // of the shapes are cut where it crosses their y. For a window centred at 600 and an outer
    // corner 300 before the start of a wall 300 thick, the frame's ends at -240 and -160 land at x
    // = -840 and -760.
    if (wall && m_MeetsWindowAtStart(wall, m_start)) {
        const int32_t d = wall->m_GetLine().m_DistanceAlong(OuterStartCorner(*wall));
        const CMLine mitre(P(-int64_t(position), 0), P(d, -t));
        cutOut[0] = mitre.m_Intersect(across(yc));
        frame[0] = mitre.m_Intersect(across(top));
        frame[3] = mitre.m_Intersect(across(bottom));
        m_glassLine[0] = mitre.m_Intersect(across(glassY));
    } else {
        m_leftJamb = R(xl, top, xl + 80, bottom);
    }
    // The same mitre at the wall's end, aimed at the outer start corner of the next wall. That
    // wall is used below without a null test because NextWallStartsWithNormalWindow is false when
    // there is none.
    if (reachesWallEnd && wall && NextWallStartsWithNormalWindow(*wall)) {
        auto next = Next(*wall);
        const CMLine line = wall->m_GetLine();
        const int64_t length = line.m_DistanceAlong(wall->m_GetEndPoint());
        const int64_t nextCorner = line.m_DistanceAlong(OuterStartCorner(*next));
        const CMLine mitre(P(length - position, 0), P(nextCorner - length, -t));
        cutOut[1] = mitre.m_Intersect(CMLine(cutOut[0], cutOut[1] - cutOut[0]));
        cutOut[2] = mitre.m_Intersect(across(0));
        frame[1] = mitre.m_Intersect(across(top));
        frame[2] = mitre.m_Intersect(across(bottom));
        m_glassLine[1] = mitre.m_Intersect(across(glassY));
    } else {
        m_rightJamb = R(xr - 80, top, xr, bottom);
    }
    // The points are kept as laid out, without recomputing the bounds.
    m_cutOut.m_points.assign(std::begin(cutOut), std::end(cutOut));
    m_frame.m_points.assign(std::begin(frame), std::end(frame));
}

// ---- normal window in a curved wall ----------------------------------------------------

LayoutWindowNormalCurved::LayoutWindowNormalCurved(const CWall* wall, int32_t position, int32_t width,
                                                   int32_t thickness, int32_t wallLength, const CCurves& curves,
                                                   const CMPoint& pointOnWall)
{
    const int64_t w = std::max(width, 300);
    const int64_t t = thickness;
    m_start = C(position - w / 2);
    m_width = C(w);
    // Set before the early returns, so the offset is there even when no opening is laid out.
    m_transform.m_offset = -pointOnWall;
    // A wall without length has no curve to place an opening on.
    if (wallLength <= 0)
        return;
    const double length = wallLength;
    const double u0 = double(position - w / 2) / length;
    const double u1 = double(position + w / 2) / length;
    const int n = static_cast<int>(curves.m_samples.size());
    const int64_t i0 = std::max<int64_t>(0, T(n * u0));
    const int64_t i1 = std::min<int64_t>(n, T(n * u1));
    // The opening is turned into a range of curve samples, clamped to those that exist. With 100
    // samples on a length of 5000, a window of 1000 at 2500 covers 40 to 60; one lying off the
    // wall leaves the range empty and m_hasOpening unset.
    if (i0 >= i1)
        return;
    m_hasOpening = true;

    auto cubicAt = [&](double u) {
        const CRealPoint point = curves.m_PointAt(u);
        return CMPoint(CMPoint::m_RoundToCoordinate(point.m_x), CMPoint::m_RoundToCoordinate(point.m_y));
    };
    // A point moved along the normal of the sample segment nearest to it.
    auto moved = [&](const CMPoint& point, double distance) {
        double nearest = 0.0;
        const CRealPoint real(point.m_x, point.m_y);
        const int segment = curves.m_FindNearestSegment(real, nearest);
        const CRealPoint normal = curves.m_GetSegmentNormal(segment);
        return CMPoint(T(point.m_x + normal.m_x * distance), T(point.m_y + normal.m_y * distance));
    };
    const double half = 0.5 * double(w);
    std::vector<CMPoint> points;
    points.push_back(cubicAt((position - half) / length));
    // The ends are computed exactly on the curve, so the first and last samples of the range are
    // left out; 40 to 60 adds samples 41 to 58.
    for (int64_t i = i0 + 1; i <= i1 - 2; ++i)
        points.push_back(CMPoint(T(curves.m_samples[static_cast<std::size_t>(i)].m_x),
                                 T(curves.m_samples[static_cast<std::size_t>(i)].m_y)));
    points.push_back(cubicAt((position + half) / length));

    // The depths match the straight wall's: for a thickness of 300 the cut-out goes 350 deep and
    // the frame lies between 150 and 230. Each ring runs forwards along one edge and back along
    // the other.
    const double cutDepth = double(t / 2 + (2 * t) / 3);
    for (const CMPoint& point : points)
        m_cutOut.m_SetPoint(m_cutOut.m_GetCount(), point);
    for (auto point = points.rbegin(); point != points.rend(); ++point)
        m_cutOut.m_SetPoint(m_cutOut.m_GetCount(), moved(*point, cutDepth));
    for (const CMPoint& point : points)
        m_frame.m_SetPoint(m_frame.m_GetCount(), moved(point, double(t / 2)));
    for (auto point = points.rbegin(); point != points.rend(); ++point)
        m_frame.m_SetPoint(m_frame.m_GetCount(), moved(*point, double(t / 2 + 80)));

    // Each jamb is a line across the frame, 80 in from the window's end. The right one is also
    // left out when the window touches or passes the wall's end.
    if (wall && !m_MeetsWindowAtStart(wall, m_start)) {
        const CMPoint at = cubicAt((position - half + 80) / length);
        m_leftJamb[0] = moved(at, double(t / 2));
        m_leftJamb[1] = moved(at, double(t / 2 + 80));
    }
    if (wall && int64_t(m_start) + w < wallLength && !NextWallStartsWithNormalWindow(*wall)) {
        const CMPoint at = cubicAt((position + half - 80) / length);
        m_rightJamb[0] = moved(at, double(t / 2));
        m_rightJamb[1] = moved(at, double(t / 2 + 80));
    }
    m_firstPoint = points.front();
    m_lastPoint = points.back();
}

// ---- arcs ----------------------------------------------------------------------------

bool ArcContainsPoint(const CMPoint& start, const CMPoint& end, const CMPoint& centre, int32_t direction,
                      const CMPoint& point)
{
    // Both distances are truncated, so a point less than one unit outside the circle can still
    // pass.
    if (Distance(centre, point) > Distance(centre, start))
        return false;
    // Direction 1 runs from end to start by increasing angle.
    const CMPoint& from = direction == 1 ? end : start;
    const CMPoint& to = direction == 1 ? start : end;
    const double fromAngle = GetVectorAngle(from - centre);
    // Angles are measured from the arc's first end and wrapped to be positive, so an arc across
    // the zero direction works: in degrees, 350 to 20 sweeps 30, and a point at 10 lies 20 into
    // it.
    const double sweep = NormaliseAnglePositive(GetVectorAngle(to - centre) - fromAngle);
    if (NormaliseAnglePositive(GetVectorAngle(point - centre) - fromAngle) > sweep)
        return false;
    CMPoint crossing;
    // Radius and angle alone would accept the whole sector. The line from the centre to the point
    // must also cross the chord, which rules out points between the centre and the chord.
    return CMLine(start, end - start).m_IntersectSegments(CMLine(centre, point - centre), crossing, 1);
}

} // namespace Tarvex
