/*
 * Builds composite drawing operations from a surface's own primitives: Bezier chains, filled and
 * outlined shapes, shadows, the background, images by name and arc records. Each one reduces its
 * input to calls on virtual methods, so a platform that supplies the primitives gets these as
 * well. Where a shape is both filled and outlined, the fill goes first so that the stroke stays on
 * top. Named images are resolved to an index through the image store, which may be null.
 */
#include "drawing/Drawing.h"

#include <algorithm>
#include <cmath>

#include "core/Angles.h"
#include "core/IntegerGeometry.h"
#include "drawing/CPNGStore.h"

namespace Tarvex {

CRealPoint EvaluateBezier16(const BezierSegment& segment, int j)
{
    // The blending overwrites this copy in place, so m must count upwards: p[m] needs p[m + 1]
    // from the round before. With j = 8 and x values 0, 0, 16, 16 the rounds give 0, 8, 16, then
    // 4, 12, then 8.
    std::array<CRealPoint, 4> p = segment;
    const double a = 16.0 - j;
    const double b = j;
    for (int step = 3; step > 0; --step) {
        for (int m = 0; m < step; ++m) {
            p[m] = CRealPoint((a * p[m].m_x + b * p[m + 1].m_x) / 16.0, (a * p[m].m_y + b * p[m + 1].m_y) / 16.0);
        }
    }
    return p[0];
}

Drawing::~Drawing() = default;

void Drawing::m_SetMapping(const CQVRMapping& mapping) { m_mapping = mapping; }

bool Drawing::m_DrawBezierChain(const std::vector<CRealPoint>& points, const CRealPoint& fanCentre, int lineColour,
                                float lineWidth, bool fill, int fillColour, float fillOpacity)
{
    if (points.empty())
        return true;
    // Neighbouring segments share an end point: 7 points make two segments, 0 to 3 and 3 to 6,
    // while 6 points are refused before anything is drawn. A single point passes but yields no
    // segment.
    if (points.size() % 3 != 1)
        return false;
    CRealPoint previous = points[0];
    const size_t segments = points.size() / 3;
    for (size_t i = 0; i < segments; ++i) {
        const BezierSegment segment = {points[3 * i], points[3 * i + 1], points[3 * i + 2], points[3 * i + 3]};
        for (int j = 0; j <= 16; ++j) {
            const CRealPoint b = EvaluateBezier16(segment, j);
            if (fill)
                m_FillPolygonSkia({fanCentre, previous, b}, fillColour, 1, fillOpacity);
            m_DrawLine(previous, b, lineColour, 1.0f, DashSolid, lineWidth);
            previous = b;
        }
    }
    return true;
}

void Drawing::m_FillAndDrawEllipse(const CRealRect& rect, bool fill, int fillColour, float fillOpacity, double penWidth,
                                   int penColour, float penOpacity)
{
    if (fill)
        m_FillEllipse(rect, fillColour, fillOpacity);
    m_DrawEllipse(rect, penWidth, penColour, penOpacity);
}

void Drawing::m_FillAndDrawPolygonSkia(const std::vector<CRealPoint>& points, bool fill, int fillColour,
                                        float fillOpacity, int penColour, int dashKind, float penWidth,
                                        float penOpacity)
{
    if (fill)
        m_FillPolygonSkia(points, fillColour, 0, fillOpacity);
    m_DrawPolygonSkia(points, penColour, dashKind, penWidth, penOpacity);
}

void Drawing::m_FillRoundRectWithShadow(const CRealRect& rect, float radius, int colour, float opacity,
                                        int cornerRounding)
{
    // Without a blur filter the shadow is built from eight black copies,
    // each nearer to the shape and a little darker than the one before.
    for (int i = 0; i < 8; ++i) {
        // The shift falls from 8 to 1 while the opacity rises from 0.1 to 0.625. The copies
        // overlap, so the darkness builds up towards the shape, which is drawn last to cover them.
        const double shift = 8 - i;
        const CRealRect shadow(rect.m_left + shift, rect.m_top + shift, rect.m_right + shift, rect.m_bottom + shift);
        m_FillRoundRect(shadow, radius, 0x000000, 0.1f + 0.075f * i, cornerRounding);
    }
    m_FillRoundRect(rect, radius, colour, opacity, cornerRounding);
}

void Drawing::m_PaintBackground()
{
    const CMRect client = m_GetClientRect();
    m_FillRectangle(CRealRect(client.m_left, client.m_top, client.m_right, client.m_bottom), 0xC8C8C8, 1.0f);
    // Drawn after the fill, which would otherwise cover it.
    m_DrawLine(CRealPoint(0, 0), CRealPoint(client.m_right, 0), 0x808080, 1.0f, DashSolid, 1.0f);
}

bool Drawing::m_DrawImageByName(const std::string& name, const CMPoint& point)
{
    // The rectangle has no width or height, so with fit off m_DrawImage places the image's top
    // left at the point.
    return m_DrawImageByNameInRect(name, CMRect(point.m_x, point.m_y, point.m_x, point.m_y), false, false);
}

bool Drawing::m_DrawImageByNameInRect(const std::string& name, const CMRect& rect, bool fit, bool faded)
{
    // A missing store becomes index -1 and is still passed on, so the result comes from
    // m_DrawImage in either case.
    const int index = m_imageStore != nullptr ? m_imageStore->m_GetImageIndex(m_imageStore->m_loader, name) : -1;
    return m_DrawImage(index, rect, fit, faded);
}

CMPoint Drawing::m_GetImageSizeByName(const std::string& name)
{
    if (m_imageStore == nullptr)
        return CMPoint();
    // Asking for a size can load the image, since the index lookup is given the store's loader.
    const CQVRPNG* image = m_imageStore->m_GetImage(m_imageStore->m_GetImageIndex(m_imageStore->m_loader, name));
    return image != nullptr ? image->m_GetPixelSize() : CMPoint();
}

void Drawing::m_DrawArcRecord(const ArcRecordStyle& style, const CMPoint& itemOrigin, const CQVRMapping& mapping,
                              const CMPoint& first, const CMPoint& second, const CMPoint& centre, int shape,
                              int clockwise, bool inPlan)
{
    // The primitives sweep by increasing angle, so direction is expressed by swapping the ends,
    // not by a negative sweep.
    const CMPoint& start = clockwise ? first : second;
    const CMPoint& end = clockwise ? second : first;

    // Both vectors point from the arc's points to its centre; the arc
    // primitives add half a turn to get the start direction seen from the
    // centre.
    const double startAngle = NormaliseAnglePositive(GetVectorAngle(centre - start));
    // Normalising handles an arc that passes angle zero: from 6.0 to 0.5 the difference of -5.5
    // becomes about 0.78.
    const double sweep = NormaliseAnglePositive(GetVectorAngle(centre - end) - startAngle);

    const double scale = static_cast<double>(mapping.m_scale) / 100000.0;
    // Only positions need mapping. The angles above use the raw points, because moving by the
    // origin and scaling both axes alike leaves directions unchanged.
    auto place = [&](const CMPoint& p) {
        const CMPoint q = p + itemOrigin;
        if (inPlan)
            return CRealPoint(q.m_x, q.m_y);
        return CRealPoint((static_cast<double>(q.m_x) - mapping.m_planCentre.m_x) * scale + mapping.m_deviceOrigin.m_x,
                          (static_cast<double>(q.m_y) - mapping.m_planCentre.m_y) * scale + mapping.m_deviceOrigin.m_y);
    };
    const CRealPoint s = place(start);
    const CRealPoint e = place(end);
    const CRealPoint c = place(centre);
    // Measured after mapping, so it is already in the units of the output. Only the start point
    // sets it; the end point's distance is not consulted.
    const double radius = std::hypot(s.m_x - c.m_x, s.m_y - c.m_y);
    const CRealRect rect(c.m_x - radius, c.m_y - radius, c.m_x + radius, c.m_y + radius);

    // At scale 12500 the default 5 units become 0.625 pixels; at 5000 they would be 0.25 and are
    // held at 0.5. In plan units the width stays unscaled.
    const double widthUnits = style.penWidth == 0 ? 5.0 : style.penWidth;
    const float penWidth
        = inPlan ? static_cast<float>(widthUnits) : static_cast<float>(std::max(0.5, widthUnits * scale));

    if (shape) {
        m_DrawArcShape(rect, static_cast<float>(startAngle), static_cast<float>(sweep), s, e, style.fillColour, 1.0f,
                       style.penColour, penWidth, 1.0f);
        // m_DrawArcShape has already stroked the outline, so going on would draw the arc twice.
        return;
    }
    if (style.fill)
        m_FillPie(rect, static_cast<float>(startAngle), static_cast<float>(sweep), style.fillColour, 1.0f);
    // Strokes the curve alone; the pie's two straight sides get no line.
    m_DrawArc(rect, static_cast<float>(startAngle), static_cast<float>(sweep), style.penColour, penWidth, 1.0f);
}

} // namespace Tarvex
