/*
 * Gives a wall its curved form and keeps it in step with the walls on either side. A curve is
 * built from three lines (the wall's own, the previous wall's and the next wall's) and two
 * controls, then turned into m_curvePoints and the band in m_outline. The points are read from the
 * curve's sampler, so the curve has to be built or rebuilt before they are calculated. A null
 * m_curve means a straight wall, for which a refresh does nothing.
 */
#include <cmath>

#include "core/CRealLine.h"
#include "core/DefaultCurveControls.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/ModelGeometry.h"

using namespace Tarvex::model_geometry;

CMLine CNormalWall::m_PreviousLine() const
{
    auto previous = m_previous.lock();
    // Without a previous wall a line with a zero vector at the start stands in, so the callers
    // need no null check.
    if (!previous)
        return CMLine(m_start, CMPoint());
    return CMLine(previous->m_start, m_start - previous->m_start);
}

CMLine CNormalWall::m_NextLine() const
{
    auto next = m_next.lock();
    if (!next)
        return CMLine(m_GetEndPoint(), CMPoint());
    return CMLine(next->m_start, next->m_GetEndPoint() - next->m_start);
}

std::pair<CRealPoint, CRealPoint> CNormalWall::m_GetDefaultCurveControls() const
{
    const CMLine chord(m_start, m_GetEndPoint() - m_start);
    const auto [first, second] = CalcDefaultCurveControls(chord, m_PreviousLine(), m_NextLine());
    return {CRealPoint(first.m_x, first.m_y), CRealPoint(second.m_x, second.m_y)};
}

void CNormalWall::m_UpdateFromNeighbours(const CurveControl& control1, const CurveControl& control2,
                                         StandardThicknesses thicknesses)
{
    // The curve object is replaced below, so its link flag is saved here and put back; a wall that
    // was straight starts unlinked.
    const bool linked = m_curve ? m_curve->m_controlLinkedCurve : false;
    const CMLine edge(m_start, m_GetEndPoint() - m_start);
    m_curve = std::make_shared<CWallCurve>(edge, m_PreviousLine(), m_NextLine(), control1, control2);
    m_curve->m_controlLinkedCurve = linked;
    m_CalcCurvePoints(m_GetThicknessAt(m_GetLength() / 2, thicknesses));
}

void CNormalWall::m_CalcCurveShape()
{
    if (!m_curve)
        return;
    m_curve->m_Build(CMLine(m_start, m_GetEndPoint() - m_start), m_PreviousLine(), m_NextLine());
}

void CNormalWall::m_CalcCurvePoints(int32_t thickness)
{
    // Cleared before the check, so that a wall without a built curve keeps no old points.
    m_curvePoints.clear();
    if (!m_curve || !m_curve->m_HasSampler())
        return;
    CCurves& curves = *m_curve->m_curves;
    for (const CRealPoint& sample : curves.m_samples)
        m_curvePoints.emplace_back(Clamp32(std::round(sample.m_x)), Clamp32(std::round(sample.m_y)));
    // The sampler's outer face lies on its right; this wall's outside may lie
    // on its left.
    auto room = m_room.lock();
    const int sign = room ? room->m_GetWindingSign() : 1;
    // A negative thickness puts the band on the other side: 300 stays 300 for a positive winding
    // sign and becomes -300 otherwise.
    curves.m_CalculateOutline(sign > 0 ? thickness : -thickness);
    m_outline = curves.m_outline;
}

void CNormalWall::m_UpdateCurve(StandardThicknesses thicknesses)
{
    if (!m_curve)
        return;
    m_CalcCurveShape();
    m_CalcCurvePoints(m_GetThicknessAt(m_GetLength() / 2, thicknesses));
}

void CNormalWall::m_MakeCurved(const CQVRMapping& mapping, CQVRData* plan)
{
    if (m_curve)
        return;
    const StandardThicknesses thicknesses = plan ? plan->m_GetThicknesses() : m_GetPlanThicknesses();
    m_UpdateFromNeighbours(CurveControl(), CurveControl(), thicknesses);
    if (auto room = m_room.lock())
        room->m_Recalculate(plan, mapping);
}

void CNormalWall::m_RemoveCurve(const CQVRMapping& mapping, CQVRData* plan)
{
    if (!m_curve)
        return;
    // The curve goes first, so that the room is recalculated with the wall already straight.
    m_RemoveCurveData();
    if (auto room = m_room.lock())
        room->m_Recalculate(plan, mapping);
}

void CNormalWall::m_FollowCurvedWallAcross(CQVRData* /*plan*/, const std::shared_ptr<CNormalWall>& across,
                                           StandardThicknesses thicknesses)
{
    if (!across || !across->m_curve)
        return;
    // The wall across runs the other way: its end control is this wall's
    // start control, turned the other way round.
    const CurveControl first(-across->m_curve->m_control2.m_radDirection, across->m_curve->m_control2.m_nSize);
    // With controls (0.2, 3) and (-0.5, 4) across, this wall gets (0.5, 4) and (-0.2, 3).
    const CurveControl second(-across->m_curve->m_control1.m_radDirection, across->m_curve->m_control1.m_nSize);
    m_UpdateFromNeighbours(first, second, thicknesses);
    // Set last, because m_UpdateFromNeighbours carries over the flag of the curve it replaces.
    m_curve->m_controlLinkedCurve = true;
}
