/*
 * Computes a measure line's size from its two end points, both created with the line. Where two
 * walls are attached, the line is extended to their wall lines, so points lying off the walls do
 * not change the measured gap.
 */
#include "model/CMeasureLine.h"

#include "model/CWall.h"
#include "model/ModelGeometry.h"

using namespace Tarvex::model_geometry;

CMeasureLine::CMeasureLine() : m_from(std::make_shared<CMeasurePoint>()), m_to(std::make_shared<CMeasurePoint>()) { }

int32_t CMeasureLine::m_CalcSize()
{
    const CMPoint from = m_from->m_measurePoint;
    const CMPoint to = m_to->m_measurePoint;
    CWall* fromWall = m_from->m_GetWall();
    CWall* toWall = m_to->m_GetWall();
    const CMPoint direction = to - from;
    if (fromWall && toWall && fromWall != toWall && !direction.m_IsZero()) {
        // The gap between the two wall lines along the line's direction.
        const CMLine line(from, direction);
        CMPoint a;
        CMPoint b;
        // If either wall line gives no crossing, the distance between the points is used.
        if (IntersectLines(line, fromWall->m_GetLine(), a) && IntersectLines(line, toWall->m_GetLine(), b)) {
            m_size = CMLine(CMPoint(), b - a).m_Length();
            return m_size;
        }
    }
    m_size = CMLine(CMPoint(), direction).m_Length();
    return m_size;
}
