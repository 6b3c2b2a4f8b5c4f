/*
 * Works out and draws the plan symbol of a bifold door. The caller sets the cut-out and frames
 * first, because m_LayOut hinges each chain on its side's frame and falls back to half the opening
 * width only when that frame is empty. One layout call per side then appends ribs, which the
 * outline getters turn into closed rings for m_Draw. Ribs are never cleared here, so a second call
 * for the same side adds another chain to the same outline.
 */
#include "model/items/openings/LayoutDoorBifold.h"

#include <algorithm>
#include <cmath>

#include "core/IntegerGeometry.h"
#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "model/items/openings/DoorSymbols.h"
#include "model/items/openings/OpeningCoordinates.h"

namespace Tarvex {

namespace {

using openings::C;
using openings::T;

// The truncated root of a non-negative value; a negative one (from sizes no
// chain can have) counts as 0.
int64_t Root(int64_t value) { return value > 0 ? static_cast<int64_t>(std::sqrt(static_cast<double>(value))) : 0; }

// Going out along the plus side and back along the minus side keeps the ring from crossing itself.
// The two ribs of a single panel give end 0, end 1, start 1, start 0.
CMPolygon OutlineOf(const std::vector<CMLine>& ribs)
{
    std::vector<CMPoint> points;
    if (ribs.empty())
        return CMPolygon();
    for (const CMLine& rib : ribs)
        points.push_back(rib.m_GetEnd());
    for (auto rib = ribs.rbegin(); rib != ribs.rend(); ++rib)
        points.push_back(rib->m_origin);
    CMPolygon polygon;
    for (std::size_t i = 0; i < points.size(); ++i)
        polygon.m_SetPoint(i, points[i]);
    return polygon;
}

void DrawOutline(CMetaDraw& list, const ItemDrawTransform& transform, const CMPolygon& outline)
{
    if (outline.m_IsEmpty())
        return;
    list.m_StartPolygon(static_cast<int32_t>(outline.m_GetCount()));
    list.m_SetCurrentPoint(outline.m_GetPoint(0));
    for (std::size_t i = 1; i < outline.m_GetCount(); ++i)
        list.m_LineTo(transform, outline.m_GetPoint(i));
    list.m_EndPolygon(transform);
}

} // namespace

// Builds the side's centre line, offsets it by half a panel thickness both ways and cuts the
// offset lines into ribs, one more than there are panels. The right side negates the x steps.
void LayoutDoorBifold::m_LayOut(bool left, int32_t count, int32_t length, int32_t width, int32_t thickness,
                                int32_t panelThickness)
{
    const CMRect& frame = left ? m_leftFrame : m_rightFrame;
    int64_t x0 = 0;
    if (!frame.m_IsEmpty())
        x0 = left ? frame.m_right : frame.m_left;
    else
        x0 = left ? -(int64_t(width) / 2) : width / 2;
    const int64_t y0 = -(int64_t(thickness) / 2);
    const int64_t sign = left ? 1 : -1;
    const int64_t a = length;

    // The chain's centre-line points: each panel folded so that it spans 0.8
    // of its length along the wall.
    std::vector<std::pair<int64_t, int64_t>> offsets{{0, 0}};
    if (count == 1) {
        // The factor 0.8 makes each panel the long side of a 3-4-5 triangle: a length of 1000
        // gives 800 along the wall and the root of 360000, 600, into the room.
        const int64_t px = T(static_cast<double>(a) * 0.8);
        offsets.push_back({px, Root(a * a - px * px)});
    } else if (count == 2) {
        const int64_t r = T(static_cast<double>(a) * 0.8);
        const int64_t f = r / 2;
        const int64_t l = Root((a / 2) * (a / 2) - f * f);
        offsets.push_back({f, l});
        offsets.push_back({r, 0});
    } else if (count == 3) {
        // A length of 900 gives 240 along the wall and 180 outwards per panel, so the chain goes
        // out, back and out again.
        const int64_t i = T(static_cast<double>(a) * 0.8) / 3;
        const int64_t k = Root((a / 3) * (a / 3) - i * i);
        offsets.push_back({i, k});
        offsets.push_back({2 * i, 0});
        offsets.push_back({3 * i, k});
    } else {
        return;
    }
    std::vector<CMPoint> points;
    for (const auto& [dx, dy] : offsets)
        points.push_back(CMPoint(C(x0 + sign * dx), C(y0 + dy)));

    // The plus and minus lines of each panel, half a panel thickness either
    // side of its centre line.
    std::vector<CMLine> plus;
    std::vector<CMLine> minus;
    std::vector<CMPoint> normals;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const CMPoint u = points[i + 1] - points[i];
        // A quarter turn gives the offset direction: with panels 50 thick, (800, 600) yields (15,
        // -20). On the right side the plus side faces positive y instead, and the ring closes just
        // the same.
        CMPoint n(u.m_y, C(-int64_t(u.m_x)));
        SetVectorLength(n, panelThickness / 2);
        normals.push_back(n);
        plus.emplace_back(points[i] + n, u);
        minus.emplace_back(points[i] - n, u);
    }
    auto rib = [](const CMPoint& from, const CMPoint& to) { return CMLine(from, to - from); };
    std::vector<CMLine>& ribs = left ? m_leftRibs : m_rightRibs;
    // A vertical line through the hinge cuts the first panel flush with the jamb, not square to
    // the panel. For a single panel of 1000 hinged at (0, -50) the rib runs from about y = -19 to
    // y = -81.
    const CMLine jamb(points.front(), CMPoint(0, 100));
    ribs.push_back(rib(minus.front().m_Intersect(jamb), plus.front().m_Intersect(jamb)));
    // Neighbouring panels slope opposite ways, so their offset lines cross at the knee and both
    // panels share one mitred rib.
    for (std::size_t i = 0; i + 1 < plus.size(); ++i)
        ribs.push_back(rib(minus[i].m_Intersect(minus[i + 1]), plus[i].m_Intersect(plus[i + 1])));
    const CMLine far(points.back(), normals.back());
    ribs.push_back(rib(minus.back().m_Intersect(far), plus.back().m_Intersect(far)));
}

void LayoutDoorBifold::m_LayOutLeftOne(int32_t length, int32_t width, int32_t thickness, int32_t panelThickness)
{
    m_LayOut(true, 1, length, width, thickness, panelThickness);
}

void LayoutDoorBifold::m_LayOutLeftTwo(int32_t length, int32_t width, int32_t thickness, int32_t panelThickness)
{
    m_LayOut(true, 2, length, width, thickness, panelThickness);
}

void LayoutDoorBifold::m_LayOutLeftThree(int32_t length, int32_t width, int32_t thickness, int32_t panelThickness)
{
    m_LayOut(true, 3, length, width, thickness, panelThickness);
}

void LayoutDoorBifold::m_LayOutRightOne(int32_t length, int32_t width, int32_t thickness, int32_t panelThickness)
{
    m_LayOut(false, 1, length, width, thickness, panelThickness);
}

void LayoutDoorBifold::m_LayOutRightTwo(int32_t length, int32_t width, int32_t thickness, int32_t panelThickness)
{
    m_LayOut(false, 2, length, width, thickness, panelThickness);
}

void LayoutDoorBifold::m_LayOutRightThree(int32_t length, int32_t width, int32_t thickness, int32_t panelThickness)
{
    m_LayOut(false, 3, length, width, thickness, panelThickness);
}

CMPolygon LayoutDoorBifold::m_GetLeftOutline() const { return OutlineOf(m_leftRibs); }

CMPolygon LayoutDoorBifold::m_GetRightOutline() const { return OutlineOf(m_rightRibs); }

void LayoutDoorBifold::m_Draw(CMetaDraw& list, const ItemDrawTransform& transform) const
{
    // The cut-out is appended first so that the white panels and frames that follow lie over it.
    list.m_AddPen(s_doorKnockOut, 0, 0);
    list.m_SetFill(1, s_doorKnockOut);
    list.m_AddRect(transform, m_cutOut);
    list.m_AddPen(0, 0, 0);
    list.m_SetFill(1, s_doorWhite);
    DrawOutline(list, transform, m_GetLeftOutline());
    DrawOutline(list, transform, m_GetRightOutline());
    if (!m_leftFrame.m_IsEmpty())
        list.m_AddRect(transform, m_leftFrame);
    if (!m_rightFrame.m_IsEmpty())
        list.m_AddRect(transform, m_rightFrame);
}

} // namespace Tarvex
