#include "model/MeasureLinePair.h"

#include "drawing/CQVRMapping.h"
#include "model/ModelGeometry.h"

using namespace Tarvex::model_geometry;

MeasureLinePair::MeasureLinePair()
    : m_width(std::make_unique<CMeasureLine>()), m_length(std::make_unique<CMeasureLine>())
{
}

void MeasureLinePair::m_UpdateLabelPositions(const CMPoint& activePoint, const CQVRMapping& mapping, int /*flag*/)
{
    m_width->m_labelPosition = m_width->m_GetCentre();
    m_length->m_labelPosition = m_length->m_GetCentre();
    const CMPoint first = mapping.m_PlanToScreen(m_width->m_labelPosition);
    const CMPoint second = mapping.m_PlanToScreen(m_length->m_labelPosition);
    const double apart = Length(second - first);
    if (apart >= s_labelSeparationPixels)
        return;
    // Push the labels apart along the line joining them (or across, when they
    // coincide); the label nearer the active point stays where it is.
    CMPoint away = second - first;
    if (away.m_IsZero())
        away = CMPoint(0, 1);
    const int32_t shift = mapping.m_PixelsToPlan(static_cast<int64_t>(s_labelSeparationPixels - apart + 0.5));
    const CMPoint step = ScaledTo(away, shift);
    const bool widthActive
        = Length(activePoint - m_width->m_labelPosition) <= Length(activePoint - m_length->m_labelPosition);
    if (widthActive)
        m_length->m_labelPosition += step;
    else
        m_width->m_labelPosition -= step;
}
