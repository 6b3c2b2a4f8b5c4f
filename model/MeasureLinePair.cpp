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

// The end of a line that is the hovered object: its start, its end, or none.
enum class HoveredEnd { Start, End, None };

HoveredEnd HoveredEndOf(const CMeasureLine& line, const CQVRObject* hovered)
{
    if (hovered != nullptr && hovered == line.m_from.get())
        return HoveredEnd::Start;
    if (hovered != nullptr && hovered == line.m_to.get())
        return HoveredEnd::End;
    return HoveredEnd::None;
}

// The line from its "from" point to its "to" point; a difference at the
// lowest int32 reads as 100000.
CMLine MeasuredLine(const CMeasureLine& line)
{
    return CMLine(line.m_from->m_measurePoint,
                  WithOverflowSubstitute(line.m_to->m_measurePoint - line.m_from->m_measurePoint));
}

CMPoint Midpoint(const CMLine& line)
{
    return line.m_origin + CMPoint(line.m_direction.m_x / 2, line.m_direction.m_y / 2);
}

// Moves both ends of the segment towards each other by the distance each.
// A segment without direction has no inside and keeps its ends.
void Inset(CMPoint& start, CMPoint& end, const CMPoint& direction, int32_t atStart, int32_t atEnd)
{
    if (direction.m_IsZero())
        return;
    start += ScaledCopy(direction, atStart);
    end -= ScaledCopy(direction, atEnd);
}

// The label positions of the line's two points: its ends moved inwards.
void SetLabelPositions(CMeasureLine& line, const CMLine& labelLine, HoveredEnd hovered, int32_t pixelInset)
{
    CMPoint start = labelLine.m_origin;
    CMPoint end = labelLine.m_GetEnd();
    if (pixelInset != 0)
        Inset(start, end, labelLine.m_direction, pixelInset, pixelInset);
    Inset(start, end, labelLine.m_direction, hovered == HoveredEnd::Start ? 10 : 8,
          hovered == HoveredEnd::End ? 10 : 8);
    line.m_from->m_labelPosition = start;
    line.m_to->m_labelPosition = end;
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

std::pair<CMLine, CMLine> MeasureLinePair::m_GetDrawnLines(const CQVRMapping& mapping) const
{
    if (!m_width || !m_length || !m_width->m_from || !m_width->m_to || !m_length->m_from || !m_length->m_to)
        return {};
    CMLine width = MeasuredLine(*m_width);
    const CMLine length = MeasuredLine(*m_length);

    // Labels of two lines crossing near their middles would sit on each
    // other: the width line moves along the length line, away from its
    // middle (towards the start when the width line's middle lies in its
    // first half).
    const int32_t apart = mapping.m_PixelsToPlan(50);
    const CMPoint widthMiddle = Midpoint(width);
    if (Distance(widthMiddle, Midpoint(length)) < apart) {
        const bool backwards = 2 * int64_t(length.m_DistanceAlong(widthMiddle)) < length.m_Length();
        const CMPoint shift = ScaledCopy(length.m_direction, apart);
        width.m_origin = backwards ? width.m_origin - shift : width.m_origin + shift;
    }
    return {width, length};
}

void MeasureLinePair::m_UpdateLabelPositions(const CQVRObject* hovered, const CQVRMapping& mapping, int inset)
{
    if (!m_width || !m_length || !m_width->m_from || !m_width->m_to || !m_length->m_from || !m_length->m_to)
        return;
    const auto [width, length] = m_GetDrawnLines(mapping);
    const int32_t pixelInset = inset != 0 ? mapping.m_PixelsToPlan(2) : 0;
    SetLabelPositions(*m_width, width, HoveredEndOf(*m_width, hovered), pixelInset);
    SetLabelPositions(*m_length, length, HoveredEndOf(*m_length, hovered), pixelInset);
}
