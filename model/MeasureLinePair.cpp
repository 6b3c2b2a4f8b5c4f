#include "model/MeasureLinePair.h"

#include <cmath>

#include "core/Angles.h"
#include "core/CMLine.h"
#include "core/IntegerGeometry.h"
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

namespace {

CMPoint ScaledCopy(CMPoint vector, int32_t length)
{
    SetVectorLength(vector, length);
    return vector;
}

double Distance(const CMPoint& a, const CMPoint& b)
{
    const double dx = double(a.m_x) - b.m_x;
    const double dy = double(a.m_y) - b.m_y;
    return std::sqrt(dx * dx + dy * dy);
}

// Moves both ends of the line along `across` onto the guide; ends that land
// less than 100 apart are pushed apart by `spread`. A line whose ends
// coincide first gets ends either side of the centre along `spread`.
void PlaceLine(CMeasureLine& line, const CMPoint& centre, const CMLine& guide, const CMPoint& across,
               const CMPoint& spread)
{
    if (!line.m_from || !line.m_to)
        return;
    CMPoint from = line.m_from->m_measurePoint;
    CMPoint to = line.m_to->m_measurePoint;
    if (from == to) {
        from = centre - spread;
        to = centre + spread;
    }
    from = guide.m_Intersect(CMLine(from, across));
    to = guide.m_Intersect(CMLine(to, across));
    if (Distance(from, to) < 100.0) {
        from -= spread;
        to += spread;
    }
    line.m_from->m_measurePoint = from;
    line.m_to->m_measurePoint = to;
}

} // namespace

void MeasureLinePair::m_PlaceInRect(const CQVRMapping& mapping, const CMRect& rect, double angle, bool offset)
{
    const CMPoint centre(static_cast<int32_t>((int64_t(rect.m_left) + rect.m_right) / 2),
                         static_cast<int32_t>((int64_t(rect.m_top) + rect.m_bottom) / 2));
    m_PlaceAtPoint(mapping, centre, angle, offset);
}

void MeasureLinePair::m_PlaceAtPoint(const CQVRMapping& mapping, const CMPoint& point, double angle, bool offset)
{
    CMPoint u(10000, 0);
    RotateVector(u, angle);
    CMPoint v = u;
    RotateVector(v, kPi / 2);

    CMLine lengthGuide(point, v);
    CMLine widthGuide(point, u);
    if (offset) {
        const int32_t h = mapping.m_PixelsToPlan(50);
        lengthGuide.m_origin = point + ScaledCopy(u, h);
        CMPoint back = u;
        RotateVector(back, -kPi / 2);
        widthGuide.m_origin = point + ScaledCopy(back, h);
    }
    if (m_length)
        PlaceLine(*m_length, point, lengthGuide, u, ScaledCopy(v, 1000));
    if (m_width)
        PlaceLine(*m_width, point, widthGuide, v, ScaledCopy(u, 1000));
}
