#include "drawing/MetaDrawReplay.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/Angles.h"
#include "core/CRealPoint.h"
#include "core/CRealRect.h"
#include "core/TextStyle.h"
#include "drawing/CMetaDraw.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/Drawing.h"
#include "drawing/MetaColour.h"

namespace Tarvex {
namespace {

constexpr int32_t kUnsetColour = 0x030201;
constexpr int32_t kUnsetPenStyle = 4;
constexpr int32_t kUnsetFillFlag = 8;
// The font id of "Arial", in which display-list texts are drawn.
constexpr int32_t kArialFontId = 1;
// Control-point distance of a quarter ellipse drawn as one cubic Bezier.
constexpr double kBezierCircle = 0.5522847498307936;

bool IsHiddenPenColour(int32_t colour) { return colour == MetaColour::Marker1 || colour == MetaColour::LightGrey; }

// The text height in pixels at the mapping's scale; 2 when that is zero.
double ScreenTextSize(int32_t height, const CQVRMapping& mapping)
{
    const double size = double(height) * double(mapping.m_scale) / 100000.0;
    return std::fabs(size) < 1e-7 ? 2.0 : size;
}

// The points of a polygon or rectangle handed to the surface, in a list
// whose room is kept from one shape to the next instead of allocated for
// each. A replay started while the list is lent (a surface replaying
// another list from inside a call) takes a new one.
class ScratchPoints {
public:
    ScratchPoints() : list(std::move(s_kept)) { list.clear(); }
    ~ScratchPoints() { s_kept = std::move(list); }
    ScratchPoints(const ScratchPoints&) = delete;
    ScratchPoints& operator=(const ScratchPoints&) = delete;

    std::vector<CRealPoint> list;

private:
    static thread_local std::vector<CRealPoint> s_kept;
};

thread_local std::vector<CRealPoint> ScratchPoints::s_kept;

// The polygon a list's start record opens to collect the points of its
// lines, made afresh (no points, no bounds) but in the room the polygon the
// last end record closed had, which is kept for the next instead of freed.
thread_local std::unique_ptr<CMPolygon> s_closedPolygon;

std::unique_ptr<CMPolygon> OpenPolygon(std::size_t reserved)
{
    std::unique_ptr<CMPolygon> polygon = std::move(s_closedPolygon);
    if (polygon) {
        std::vector<CMPoint> room = std::move(polygon->m_points);
        room.clear();
        *polygon = CMPolygon();
        polygon->m_points = std::move(room);
    } else {
        polygon = std::make_unique<CMPolygon>();
    }
    polygon->m_points.reserve(reserved);
    return polygon;
}

class Replayer {
public:
    Replayer(Drawing& surface, CMetaDraw& list, const MetaReplayOptions& options)
        : m_surface(surface),
          m_list(list),
          m_options(options),
          m_mapping(surface.m_mapping),
          m_origin(options.listFacts ? options.listFacts->origin : list.m_GetItemOrigin())
    {
    }

    void m_Run()
    {
        m_list.m_penStyle = kUnsetPenStyle;
        m_list.m_fillFlag = kUnsetFillFlag;
        for (const auto& record : m_list.m_GetItems())
            m_Visit(*record);
    }

    void m_Visit(CMetaItem& record) { m_VisitRecord(record); }

private:
    // A record point (relative to the list's origin) where it is drawn.
    CRealPoint m_Point(const CMPoint& point) const
    {
        const double x = double(point.m_x) + m_origin.m_x;
        const double y = double(point.m_y) + m_origin.m_y;
        return m_Place(x, y);
    }

    // A plan point (origin already added) where it is drawn.
    CRealPoint m_Place(double x, double y) const
    {
        if (m_options.inPlan)
            return CRealPoint(x, y);
        // Only the mapping's fields are read: its conversions live with the
        // plan rendering, above this library.
        const double scale = double(m_mapping.m_scale) / 100000.0;
        return CRealPoint((x - m_mapping.m_planCentre.m_x) * scale + m_mapping.m_deviceOrigin.m_x,
                          (y - m_mapping.m_planCentre.m_y) * scale + m_mapping.m_deviceOrigin.m_y);
    }

    // The pen width (0 or unset count as 5) in the units drawn in, at least
    // half a pixel on the screen.
    float m_PenWidth() const
    {
        const int32_t width = m_list.m_penWidth > 0 ? m_list.m_penWidth : 5;
        if (m_options.inPlan)
            return float(width);
        return float(std::max(0.5, double(width) * double(m_mapping.m_scale) / 100000.0));
    }

    // Lines and polygon outlines: 1 pixel on the screen, the pen width (or 5)
    // in plan units.
    float m_LineWidth(bool polygonOutline) const
    {
        if (!m_options.inPlan)
            return 1.0f;
        return polygonOutline ? 5.0f : m_PenWidth();
    }

    int m_Colour(int32_t code) const
    {
        const MetaReplayListFacts* facts = m_options.listFacts;
        if (!facts)
            return ResolveMetaColour(m_list, code, m_options.givenColour, m_options.planKindFlag,
                                     m_options.planKindValue);
        MetaColourContext context;
        context.selected = m_list.m_selected != 0;
        context.secondMark = m_list.m_secondMark != 0;
        context.givenColour = m_options.givenColour;
        if (code == MetaColour::Marker1 || code == MetaColour::Marker7 || code == MetaColour::Marker8)
            context.inRoom = facts->m_InRoom();
        context.dimmed = code == MetaColour::Black && facts->dimmed;
        return ResolveMetaColourCode(code, context);
    }
    int m_PenColour() const { return m_Colour(m_list.m_penColour); }
    int m_FillColour() const { return m_Colour(m_list.m_fillColour); }
    bool m_Filled() const { return m_list.m_fillFlag == 1; }

    void m_VisitRecord(CMetaItem& record)
    {
        const int kind = record.m_GetKind();
        if (kind == MetaKindPen) {
            const auto& pen = static_cast<const CMetaItemPen&>(record);
            m_list.m_penColour = pen.m_colour;
            m_list.m_penStyle = pen.m_style;
            int32_t width = pen.m_width == 0 ? 5 : pen.m_width;
            // At least half a pixel, in plan units.
            if (m_mapping.m_scale > 0) {
                const auto halfPixel = static_cast<int32_t>(std::llround(50000.0 / double(m_mapping.m_scale)));
                width = std::max(width, halfPixel);
            }
            m_list.m_penWidth = width;
            return;
        }
        if (kind == MetaKindFill) {
            const auto& fill = static_cast<const CMetaItemFill&>(record);
            m_list.m_fillColour = fill.m_colour;
            m_list.m_fillFlag = fill.m_fill;
            return;
        }
        if (kind == MetaKindText) {
            m_DrawText(static_cast<CMetaItemText&>(record));
            return;
        }
        if (!m_options.drawEveryRecord && IsHiddenPenColour(m_list.m_penColour))
            return;

        switch (kind) {
        case MetaKindStartPolygon: {
            // Room for the points the start record reserved (its lines and
            // the closing one), so that collecting them does not grow it.
            const int32_t reserved = static_cast<const CMetaItemStartPolygon&>(record).m_reserved;
            m_list.m_replayPolygon = OpenPolygon(static_cast<std::size_t>(std::max(reserved, 0)) + 2);
            break;
        }
        case MetaKindLine:
            m_DrawLine(static_cast<const CMetaItemLine&>(record));
            break;
        case MetaKindEndPolygon:
            m_DrawPolygon();
            break;
        case MetaKindArc:
            m_DrawArc(static_cast<const CMetaItemArc&>(record));
            break;
        case MetaKindCircle:
            m_DrawCircle(static_cast<const CMetaItemCircle&>(record));
            break;
        case MetaKindEllipse:
            m_DrawEllipse(static_cast<const CMetaItemEllipse&>(record));
            break;
        case MetaKindRect:
            m_DrawRect(static_cast<const CMetaItemRect&>(record));
            break;
        default: // hit polygons are never drawn
            break;
        }
    }

    void m_DrawLine(const CMetaItemLine& line)
    {
        if (m_list.m_replayPolygon) {
            CMPolygon& polygon = *m_list.m_replayPolygon;
            polygon.m_SetPoint(polygon.m_points.size(), line.m_start + m_origin);
            return;
        }
        m_surface.m_DrawLine(m_Point(line.m_start), m_Point(line.m_end), m_PenColour(), 1.0f, DashSolid,
                             m_LineWidth(false));
    }

    void m_DrawPolygon()
    {
        if (!m_list.m_replayPolygon)
            return;
        ScratchPoints points;
        for (const CMPoint& point : m_list.m_replayPolygon->m_points)
            points.list.push_back(m_Place(point.m_x, point.m_y));
        const bool filled = m_Filled();
        m_surface.m_FillAndDrawPolygonSkia(points.list, filled, filled ? m_FillColour() : 0, 1.0f, m_PenColour(),
                                           DashSolid, m_LineWidth(true), 1.0f);
        s_closedPolygon = std::move(m_list.m_replayPolygon);
    }

    void m_DrawArc(const CMetaItemArc& arc)
    {
        ArcRecordStyle style;
        style.penColour = m_PenColour();
        style.penWidth = m_list.m_penWidth > 0 ? m_list.m_penWidth : 0;
        style.fillColour = m_FillColour();
        style.fill = m_Filled();
        const int clockwise = arc.m_direction != 1 ? 1 : 0;
        m_surface.m_DrawArcRecord(style, m_origin, m_mapping, arc.m_first, arc.m_second, arc.m_centre, arc.m_shape,
                                  clockwise, m_options.inPlan);
    }

    CRealRect m_Rect(const CMRect& rect) const
    {
        const CRealPoint a = m_Point(CMPoint(rect.m_left, rect.m_top));
        const CRealPoint b = m_Point(CMPoint(rect.m_right, rect.m_bottom));
        return CRealRect(std::min(a.m_x, b.m_x), std::min(a.m_y, b.m_y), std::max(a.m_x, b.m_x),
                         std::max(a.m_y, b.m_y));
    }

    void m_DrawCircle(const CMetaItemCircle& circle)
    {
        m_surface.m_FillAndDrawEllipse(m_Rect(circle.m_square), m_Filled(), m_FillColour(), 1.0f, m_PenWidth(),
                                       m_PenColour(), 1.0f);
    }

    void m_DrawEllipse(const CMetaItemEllipse& ellipse)
    {
        if (ellipse.m_angle == 0.0) {
            m_surface.m_FillAndDrawEllipse(m_Rect(ellipse.m_rect), m_Filled(), m_FillColour(), 1.0f, m_PenWidth(),
                                           m_PenColour(), 1.0f);
            return;
        }
        // A turned ellipse: four cubic Bezier arcs about its centre, filled
        // as a fan from the centre.
        const double cx = (double(ellipse.m_rect.m_left) + ellipse.m_rect.m_right) / 2.0 + m_origin.m_x;
        const double cy = (double(ellipse.m_rect.m_top) + ellipse.m_rect.m_bottom) / 2.0 + m_origin.m_y;
        const double rx = std::fabs(double(ellipse.m_rect.m_right) - ellipse.m_rect.m_left) / 2.0;
        const double ry = std::fabs(double(ellipse.m_rect.m_bottom) - ellipse.m_rect.m_top) / 2.0;
        const double kx = rx * kBezierCircle;
        const double ky = ry * kBezierCircle;
        const double local[13][2] = {{rx, 0},    {rx, ky},   {kx, ry}, {0, ry},   {-kx, ry}, {-rx, ky}, {-rx, 0},
                                     {-rx, -ky}, {-kx, -ry}, {0, -ry}, {kx, -ry}, {rx, -ky}, {rx, 0}};
        const double c = std::cos(ellipse.m_angle);
        const double s = std::sin(ellipse.m_angle);
        std::vector<CRealPoint> points;
        points.reserve(13);
        for (const auto& p : local)
            points.push_back(m_Place(cx + p[0] * c - p[1] * s, cy + p[0] * s + p[1] * c));
        m_surface.m_DrawBezierChain(points, m_Place(cx, cy), m_PenColour(), m_PenWidth(), m_Filled(), m_FillColour(),
                                    1.0f);
    }

    void m_DrawRect(const CMetaItemRect& rect)
    {
        ScratchPoints points;
        for (const CMPoint& corner : rect.m_quad.m_corners)
            points.list.push_back(m_Point(corner));
        const bool filled = m_Filled();
        const int32_t style = m_list.m_penStyle;
        if (style == 3) { // no outline
            if (filled)
                m_surface.m_FillPolygonSkia(points.list, m_FillColour(), 0, 1.0f);
            return;
        }
        const int dash = (style == 1 || style == 2) ? style : DashSolid;
        m_surface.m_FillAndDrawPolygonSkia(points.list, filled, filled ? m_FillColour() : 0, 1.0f, m_PenColour(),
                                           dash, m_PenWidth(), 1.0f);
    }

    // A text's position (relative to the origin), drawn in towards the
    // centre of the item's bounds by the text scale; unchanged at 100 or
    // without a live item.
    CMPoint m_ScaledTextPosition(const CMPoint& position) const
    {
        const int32_t percent = m_options.textScalePercent;
        if (percent == 100 || !(m_options.listFacts ? m_options.listFacts->item != nullptr : m_list.m_GetItem() != nullptr))
            return position;
        const CMPoint& centre = m_options.textScaleCentre;
        // 64-bit arithmetic: no offset of 32-bit points can overflow.
        const auto scaled = [percent](int64_t offset) { return offset * percent / 100; };
        const int64_t x = int64_t(position.m_x) + m_origin.m_x - centre.m_x;
        const int64_t y = int64_t(position.m_y) + m_origin.m_y - centre.m_y;
        return CMPoint(CMPoint::m_ClampCoordinate(int64_t(centre.m_x) + scaled(x) - m_origin.m_x),
                       CMPoint::m_ClampCoordinate(int64_t(centre.m_y) + scaled(y) - m_origin.m_y));
    }

    void m_DrawText(CMetaItemText& text)
    {
        if (!m_options.drawEveryRecord && text.m_colour == MetaColour::LightGrey)
            return;
        TextStyle style;
        style.m_fontId = kArialFontId;
        style.m_size = m_options.inPlan ? double(text.m_height) : ScreenTextSize(text.m_height, m_mapping);
        style.m_weight = text.m_bold != 0 ? 1 : 0;
        style.m_colour = static_cast<uint32_t>(m_Colour(text.m_colour));
        style.m_italic = text.m_italic != 0 ? 1 : 0;
        const int32_t percent = m_options.textScalePercent;
        if (percent != 100) {
            style.m_size = style.m_size * percent / 100.0;
            if (std::fabs(style.m_size) < 1e-7)
                style.m_size = 2.0;
        }

        if (text.m_placement == CMetaItemText::s_placementUpright) {
            const CMetaItemText::UprightRotation upright = text.m_GetUprightRotation(m_list, m_options.itemAngle);
            const CRealPoint at = m_Point(m_ScaledTextPosition(text.m_position + upright.offset));
            // The angle counts tenths of a degree the other way round from
            // the surface's angles. The rotated text is drawn at 1/1.2 of the
            // style's size, so the size is raised to keep the record's height.
            const double angle = double(-upright.angle) / 10.0 * kPi / 180.0;
            style.m_size *= 1.2;
            m_surface.m_DrawRotatedText(nullptr, at, text.m_text, style, angle);
            return;
        }
        m_surface.m_DrawTextAtPoint(m_Point(m_ScaledTextPosition(text.m_position)), text.m_text, style,
                                    text.m_placement != 0 ? 1 : 0);
    }

    Drawing& m_surface;
    CMetaDraw& m_list;
    const MetaReplayOptions& m_options;
    const CQVRMapping& m_mapping;
    CMPoint m_origin;
};

} // namespace

void MeasureMetaText(CMetaItemText& text, CQVRDrawTextMeasurer& measurer, const CQVRMapping& mapping)
{
    if (mapping.m_scale <= 0)
        return;
    // Measuring is the costly part of a repaint: a text whose words, font,
    // scale and width are those it was last measured with keeps its width.
    CMetaItemText::MeasuredFrom& from = text.m_measuredFrom;
    const std::type_info* kind = &typeid(measurer);
    if (from.measurer == kind && from.scale == mapping.m_scale && from.width == text.m_width
        && from.height == text.m_height && from.bold == text.m_bold && from.italic == text.m_italic
        && from.text == text.m_text)
        return;
    const auto size = measurer.m_MeasureText(text.m_text, CMetaItemText::s_fontName,
                                             ScreenTextSize(text.m_height, mapping), text.m_bold != 0,
                                             text.m_italic != 0, false);
    const auto width = static_cast<int32_t>(int64_t(size.width) * 100000 / mapping.m_scale);
    text.m_width = width;
    from = CMetaItemText::MeasuredFrom{text.m_text, text.m_bold, text.m_italic, text.m_height, mapping.m_scale, kind,
                                       width};
}

void PrepareMetaDrawForReplay(CMetaDraw& list, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping,
                              bool selected, bool secondMark)
{
    if (measurer != nullptr)
        for (const auto& record : list.m_GetItems())
            if (record->m_GetKind() == MetaKindText)
                MeasureMetaText(static_cast<CMetaItemText&>(*record), *measurer, mapping);
    list.m_penWidth = -1;
    list.m_penColour = kUnsetColour;
    list.m_fillColour = kUnsetColour;
    list.m_penStyle = kUnsetPenStyle;
    list.m_fillFlag = kUnsetFillFlag;
    list.m_selected = selected ? 1 : 0;
    list.m_secondMark = secondMark ? 1 : 0;
}

MetaReplayListFacts TakeMetaReplayListFacts(const CMetaDraw& list, const MetaReplayOptions& options)
{
    MetaReplayListFacts facts;
    facts.item = list.m_GetItem();
    if (!facts.item)
        return facts;
    // The origin as CMetaDraw::m_GetItemOrigin gives it, from the item held.
    facts.origin = facts.item->m_GetDrawOrigin();
    if (facts.origin.m_x == INT32_MIN)
        facts.origin.m_x = 100000;
    if (facts.origin.m_y == INT32_MIN)
        facts.origin.m_y = 100000;
    facts.dimmed = facts.item->m_IsDimmedOnPlan(options.planKindFlag, options.planKindValue);
    return facts;
}

void ReplayMetaDraw(Drawing& surface, CMetaDraw& list, const MetaReplayOptions& options)
{
    if (options.listFacts) {
        Replayer(surface, list, options).m_Run();
        return;
    }
    const MetaReplayListFacts facts = TakeMetaReplayListFacts(list, options);
    MetaReplayOptions withFacts = options;
    withFacts.listFacts = &facts;
    Replayer(surface, list, withFacts).m_Run();
}

void ReplayMetaRecord(Drawing& surface, CMetaDraw& list, CMetaItem& record, const MetaReplayOptions& options)
{
    Replayer(surface, list, options).m_Visit(record);
}

} // namespace Tarvex
