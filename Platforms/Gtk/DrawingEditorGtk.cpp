#include "Platforms/Gtk/DrawingEditorGtk.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <queue>
#include <vector>

#include <cairo.h>

#include "core/Angles.h"
#include "core/CRealLine.h"
#include "drawing/CPNGStore.h"
#include "Platforms/Gtk/CQVRDrawScreenSaveGtk.h"
#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "Platforms/Gtk/CQVRPNGGtk.h"
#include "Platforms/Gtk/KeptTextLayouts.h"
#include "Platforms/Gtk/CairoSupport.h"
#include "Platforms/Gtk/TypefaceCache.h"

using namespace CairoSupport;

// ---------------------------------------------------------------------------
// Saved clip state

class DrawingEditorGtk::DrawStateGtk : public Tarvex::IDrawState {
public:
    DrawStateGtk(DrawingEditorGtk* drawing, size_t depth, std::shared_ptr<bool> alive)
        : m_drawing(drawing), m_depth(depth), m_alive(std::move(alive))
    {
    }
    ~DrawStateGtk() override
    {
        if (m_alive && *m_alive)
            m_drawing->m_PopClip(m_depth);
    }

private:
    DrawingEditorGtk* m_drawing;
    size_t m_depth;
    std::shared_ptr<bool> m_alive;
};

// ---------------------------------------------------------------------------
// Construction

DrawingEditorGtk::DrawingEditorGtk(Tarvex::editor::CurrentCycle* cycle, const CQVRMapping& mapping, int width,
                                   int height, CPNGStore* imageStore, TypefaceCache* typefaces, Settings settings)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_settings(std::move(settings)),
      m_typefaces(typefaces),
      m_alive(std::make_shared<bool>(true))
{
    m_mapping = mapping;
    m_cycle = cycle;
    m_imageStore = imageStore;
    if (m_typefaces == nullptr) {
        m_ownTypefaces = std::make_unique<TypefaceCache>();
        m_typefaces = m_ownTypefaces.get();
    }
    // A zero-sized image is still a valid Cairo surface, so every operation
    // simply draws nothing on it.
    if (m_settings.target != nullptr) {
        m_image.reset(cairo_surface_reference(m_settings.target));
    } else {
        const int scale = std::clamp(m_settings.deviceScale, 1, 4);
        m_image.reset(cairo_image_surface_create(m_settings.opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                                 m_width * scale, m_height * scale));
        cairo_surface_set_device_scale(m_image.get(), scale, scale);
    }
    m_transformed.reset(cairo_create(m_image.get()));
    m_unclipped.reset(cairo_create(m_image.get()));
    cairo_set_antialias(m_transformed.get(), m_settings.antiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_antialias(m_unclipped.get(), m_settings.antiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

DrawingEditorGtk::DrawingEditorGtk(const CQVRMapping& mapping, int width, int height, CPNGStore* imageStore,
                                   TypefaceCache* typefaces)
    : DrawingEditorGtk(nullptr, mapping, width, height, imageStore, typefaces, Settings())
{
}

DrawingEditorGtk::~DrawingEditorGtk()
{
    // The contexts and the image are released by their handles.
    *m_alive = false;
}

std::string DrawingEditorGtk::m_GetFontName(int fontId) const
{
    if (m_settings.fontName)
        return m_settings.fontName(fontId);
    std::string name = TextStyle::m_StandardFontName(fontId);
    return name.empty() ? std::string("Tahoma") : name;
}

CMRect DrawingEditorGtk::m_GetClientRect() const
{
    if (!m_settings.clientRect.m_IsEmpty())
        return m_settings.clientRect;
    return CMRect(0, 0, m_width, m_height);
}

std::shared_ptr<void> DrawingEditorGtk::m_GetSkiaSurface()
{
    // The handle shares the image: it holds a reference of its own.
    return std::shared_ptr<void>(CairoSurface(cairo_surface_reference(m_image.get())));
}

int DrawingEditorGtk::m_GetDpiY() { return 96; }

// ---------------------------------------------------------------------------
// Strokes and paths

void DrawingEditorGtk::m_ApplyStroke(cairo_t* cr, int colour, float opacity, int dashKind, float width,
                                     bool scaledDashes)
{
    if (scaledDashes) {
        // Pens of the transformed engine: the width in user units (a width
        // of 0 draws one pixel wide), dashes scaled by the width.
        SetTransformedColour(cr, colour, opacity);
        double w = width;
        if (!(w > 0))
            w = PixelsToUser(cr, 1.0);
        cairo_set_line_width(cr, w);
        SetDash(cr, dashKind, w, 0);
    } else {
        // Strokes of the unclipped engine: at least 1 wide, dashes in
        // pixels whatever the width, starting 2 pixels into the pattern.
        SetUnclippedColour(cr, colour, opacity);
        cairo_set_line_width(cr, std::max(1.0f, width));
        // Only a dashed or dotted line has a pattern to measure in pixels.
        const bool patterned = dashKind == Tarvex::DashDashes || dashKind == Tarvex::DashDots;
        const double pixel = patterned ? PixelsToUser(cr, 1.0) : 1.0;
        SetDash(cr, dashKind, pixel, 2 * pixel);
    }
}

void DrawingEditorGtk::m_PathPolygon(cairo_t* cr, const std::vector<CRealPoint>& points)
{
    cairo_new_path(cr);
    if (points.empty())
        return;
    cairo_move_to(cr, points[0].m_x, points[0].m_y);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].m_x, points[i].m_y);
    cairo_close_path(cr);
}

void DrawingEditorGtk::m_PathArcPolygon(cairo_t* cr, const std::vector<CRealPoint>& points,
                                        const std::vector<bool>& arcFlags)
{
    cairo_new_path(cr);
    const size_t n = points.size();
    if (n == 0)
        return;
    cairo_move_to(cr, points[0].m_x, points[0].m_y);
    for (size_t i = 0; i < n; ++i) {
        const CRealPoint& p = points[i];
        const CRealPoint& next = points[(i + 1) % n];
        const bool arc = i < arcFlags.size() && arcFlags[i] && n >= 3;
        if (arc) {
            // A circular arc from p to next, tangent to the incoming edge at p
            // and to the outgoing edge at next: its centre is where the
            // perpendiculars of those edges through p and next meet.
            const CRealPoint& previous = points[(i + n - 1) % n];
            const CRealPoint& afterNext = points[(i + 2) % n];
            const CRealPoint incoming = p - previous;
            const CRealPoint outgoing = afterNext - next;
            const CRealLine first(p, CRealPoint(-incoming.m_y, incoming.m_x));
            const CRealLine second(next, CRealPoint(-outgoing.m_y, outgoing.m_x));
            CRealPoint centre;
            if (first.m_Intersect(second, centre)) {
                const double radius = std::hypot(p.m_x - centre.m_x, p.m_y - centre.m_y);
                const double a0 = std::atan2(p.m_y - centre.m_y, p.m_x - centre.m_x);
                const double a1 = std::atan2(next.m_y - centre.m_y, next.m_x - centre.m_x);
                // Of the two arcs between the points, both tangent to the
                // edge lines, the shorter one is the rounded edge.
                double sweep = std::remainder(a1 - a0, 2 * kHalfTurn);
                if (radius > 0) {
                    if (sweep >= 0)
                        cairo_arc(cr, centre.m_x, centre.m_y, radius, a0, a0 + sweep);
                    else
                        cairo_arc_negative(cr, centre.m_x, centre.m_y, radius, a0, a0 + sweep);
                    continue;
                }
            }
        }
        cairo_line_to(cr, next.m_x, next.m_y);
    }
    cairo_close_path(cr);
}

void DrawingEditorGtk::m_PathEllipseArc(cairo_t* cr, const CRealRect& rect, double startAngle, double sweepAngle)
{
    const double rx = std::fabs(rect.m_right - rect.m_left) / 2;
    const double ry = std::fabs(rect.m_bottom - rect.m_top) / 2;
    if (!(rx > 0) || !(ry > 0)
        || !AllFinite({rect.m_left, rect.m_top, rect.m_right, rect.m_bottom, startAngle, sweepAngle}))
        return;
    const CairoSaved saved(cr);
    cairo_translate(cr, (rect.m_left + rect.m_right) / 2, (rect.m_top + rect.m_bottom) / 2);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, startAngle, startAngle + sweepAngle);
}

void DrawingEditorGtk::m_PathRoundRect(cairo_t* cr, const CRealRect& rect, double radius, int cornerRounding)
{
    bool topLeft = false;
    bool topRight = false;
    bool bottomRight = false;
    bool bottomLeft = false;
    switch (cornerRounding) {
    case Tarvex::RoundAll:
        topLeft = topRight = bottomRight = bottomLeft = true;
        break;
    case Tarvex::RoundTop:
        topLeft = topRight = true;
        break;
    case Tarvex::RoundBottom:
        bottomRight = bottomLeft = true;
        break;
    case Tarvex::RoundLeft:
        topLeft = bottomLeft = true;
        break;
    case Tarvex::RoundRight:
        topRight = bottomRight = true;
        break;
    default:
        break;
    }
    const double l = std::min(rect.m_left, rect.m_right);
    const double r = std::max(rect.m_left, rect.m_right);
    const double t = std::min(rect.m_top, rect.m_bottom);
    const double b = std::max(rect.m_top, rect.m_bottom);
    const double rad = std::clamp(radius, 0.0, std::min(r - l, b - t) / 2);
    cairo_new_path(cr);
    auto corner = [&](bool rounded, double cx, double cy, double px, double py, double a0) {
        if (rounded && rad > 0)
            cairo_arc(cr, cx, cy, rad, a0, a0 + kHalfTurn / 2);
        else
            cairo_line_to(cr, px, py);
    };
    corner(topLeft, l + rad, t + rad, l, t, kHalfTurn);
    corner(topRight, r - rad, t + rad, r, t, 1.5 * kHalfTurn);
    corner(bottomRight, r - rad, b - rad, r, b, 0);
    corner(bottomLeft, l + rad, b - rad, l, b, kHalfTurn / 2);
    cairo_close_path(cr);
}

// ---------------------------------------------------------------------------
// Arcs and curves

void DrawingEditorGtk::m_FillPie(const CRealRect& rect, float startAngle, float sweepAngle, int colour, float opacity)
{
    cairo_t* cr = m_transformed.get();
    cairo_new_path(cr);
    cairo_move_to(cr, (rect.m_left + rect.m_right) / 2, (rect.m_top + rect.m_bottom) / 2);
    m_PathEllipseArc(cr, rect, NormaliseAnglePositive(startAngle) + kHalfTurn, NormaliseAnglePositive(sweepAngle));
    cairo_close_path(cr);
    SetTransformedColour(cr, colour, opacity);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
}

void DrawingEditorGtk::m_DrawArc(const CRealRect& rect, float startAngle, float sweepAngle, int colour, float penWidth,
                                 float opacity)
{
    cairo_t* cr = m_transformed.get();
    cairo_new_path(cr);
    m_PathEllipseArc(cr, rect, NormaliseAnglePositive(startAngle) + kHalfTurn, NormaliseAnglePositive(sweepAngle));
    m_ApplyStroke(cr, colour, opacity, Tarvex::DashSolid, penWidth, true);
    cairo_stroke(cr);
}

void DrawingEditorGtk::m_DrawBezier(const CRealPoint& start, const CRealPoint& control1, const CRealPoint& control2,
                                    const CRealPoint& end, int colour, float penWidth, float opacity)
{
    cairo_t* cr = m_transformed.get();
    cairo_new_path(cr);
    cairo_move_to(cr, start.m_x, start.m_y);
    cairo_curve_to(cr, control1.m_x, control1.m_y, control2.m_x, control2.m_y, end.m_x, end.m_y);
    m_ApplyStroke(cr, colour, opacity, Tarvex::DashSolid, penWidth, true);
    cairo_stroke(cr);
}

namespace {
void PathBezierSegments(cairo_t* cr, const std::vector<Tarvex::BezierSegment>& segments)
{
    bool first = true;
    for (const Tarvex::BezierSegment& s : segments) {
        if (first)
            cairo_move_to(cr, s[0].m_x, s[0].m_y);
        else
            cairo_line_to(cr, s[0].m_x, s[0].m_y);
        cairo_curve_to(cr, s[1].m_x, s[1].m_y, s[2].m_x, s[2].m_y, s[3].m_x, s[3].m_y);
        first = false;
    }
    if (!segments.empty())
        cairo_close_path(cr);
}

void PathPoints(cairo_t* cr, const std::vector<CRealPoint>& points)
{
    if (points.empty())
        return;
    cairo_move_to(cr, points[0].m_x, points[0].m_y);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].m_x, points[i].m_y);
    cairo_close_path(cr);
}

// Clips `cr` to the whole device pixels the current path's extents touch
// (one pixel wider on each side), so that a group pushed next is only as
// large as the shape rather than the whole surface. The clip lies on pixel
// edges, so it trims no partly covered pixel. Nothing is clipped when the
// extents are not finite.
void ClipToPathPixels(cairo_t* cr)
{
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    double xs[4] = {x1, x2, x1, x2};
    double ys[4] = {y1, y1, y2, y2};
    for (int i = 0; i < 4; ++i)
        cairo_user_to_device(cr, &xs[i], &ys[i]);
    const double left = std::floor(*std::min_element(xs, xs + 4)) - 1.0;
    const double top = std::floor(*std::min_element(ys, ys + 4)) - 1.0;
    const double right = std::ceil(*std::max_element(xs, xs + 4)) + 1.0;
    const double bottom = std::ceil(*std::max_element(ys, ys + 4)) + 1.0;
    cairo_new_path(cr);
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom))
        return;
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_clip(cr);
    cairo_set_matrix(cr, &matrix);
}

// Fills the shape drawn by `outline` minus every shape drawn by `hole`,
// through a group so that holes are removed whatever their winding. The
// group covers only the outline's pixels: a group of the whole surface,
// cleared and composited for every shape, costs far more than the fill.
template <typename Shape>
void FillWithHoles(cairo_t* cr, const Shape& outline, const std::vector<Shape>& holes, int colour, float opacity,
                   void (*path)(cairo_t*, const Shape&))
{
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr, outline);
    ClipToPathPixels(cr);
    cairo_push_group(cr);
    cairo_new_path(cr);
    path(cr, outline);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(cr, Red(colour), Green(colour), Blue(colour), 1.0);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (const Shape& hole : holes) {
        if (hole.empty())
            continue;
        cairo_new_path(cr);
        path(cr, hole);
        cairo_fill(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, TruncatedAlpha(opacity));
    cairo_restore(cr);
    // Leave the fill rule as the fill itself set it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
}

// A hole's bounding box for choosing how holes are filled.
struct HoleBox {
    double left, top, right, bottom;
};

// Whether no two of the boxes meet (touching counts as meeting), so that no
// point lies in two of them. A sweep from left to right: the boxes still
// open at a box's left side all cross that vertical line and, being apart,
// are ordered by their tops, so the new box need only be tested against the
// open box whose top is the nearest at or above its bottom.
bool HoleBoxesApart(std::vector<HoleBox> boxes)
{
    std::sort(boxes.begin(), boxes.end(), [](const HoleBox& a, const HoleBox& b) { return a.left < b.left; });
    // The open boxes by top, and by right side for closing them.
    std::map<double, const HoleBox*> open;
    using Closing = std::pair<double, const HoleBox*>;
    std::priority_queue<Closing, std::vector<Closing>, std::greater<>> closing;
    for (const HoleBox& box : boxes) {
        while (!closing.empty() && closing.top().first < box.left) {
            open.erase(closing.top().second->top);
            closing.pop();
        }
        const auto above = open.upper_bound(box.bottom);
        if (above != open.begin() && std::prev(above)->second->bottom >= box.top)
            return false;
        open.emplace(box.top, &box);
        closing.emplace(box.right, &box);
    }
    return true;
}

// Whether the segment from a to b meets the closed box (Liang-Barsky).
bool SegmentMeetsBox(const CRealPoint& a, const CRealPoint& b, const HoleBox& box)
{
    double low = 0.0;
    double high = 1.0;
    const double dx = b.m_x - a.m_x;
    const double dy = b.m_y - a.m_y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.m_x - box.left, box.right - a.m_x, a.m_y - box.top, box.bottom - a.m_y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            low = std::max(low, t);
        else
            high = std::min(high, t);
        if (low > high)
            return false;
    }
    return true;
}

// Whether every box lies inside the outline (as the even-odd rule fills it)
// without meeting any of its edges. The outline's edges are listed in the
// cells of a grid over it: a box is tested only against the edges of the
// cells it covers, and, meeting none, is inside when its corner is, which a
// ray to the right through the cells of the corner's row tells.
bool HoleBoxesInsideOutline(const std::vector<CRealPoint>& outline, const std::vector<HoleBox>& boxes)
{
    if (outline.size() < 3)
        return false;
    HoleBox bounds{outline[0].m_x, outline[0].m_y, outline[0].m_x, outline[0].m_y};
    for (const CRealPoint& point : outline) {
        if (!std::isfinite(point.m_x) || !std::isfinite(point.m_y))
            return false;
        bounds = {std::min(bounds.left, point.m_x), std::min(bounds.top, point.m_y), std::max(bounds.right, point.m_x),
                  std::max(bounds.bottom, point.m_y)};
    }
    const double width = bounds.right - bounds.left;
    const double height = bounds.bottom - bounds.top;
    if (!(width > 0.0) || !(height > 0.0) || !std::isfinite(width) || !std::isfinite(height))
        return false;
    for (const HoleBox& box : boxes)
        if (box.left <= bounds.left || box.right >= bounds.right || box.top <= bounds.top
            || box.bottom >= bounds.bottom)
            return false;
    const int cells = std::clamp(static_cast<int>(std::ceil(std::sqrt(double(boxes.size())))), 1, 64);
    auto column
        = [&](double x) { return std::clamp(static_cast<int>((x - bounds.left) / width * cells), 0, cells - 1); };
    auto row = [&](double y) { return std::clamp(static_cast<int>((y - bounds.top) / height * cells), 0, cells - 1); };
    std::vector<std::vector<std::size_t>> grid(static_cast<std::size_t>(cells) * static_cast<std::size_t>(cells));
    const std::size_t count = outline.size();
    for (std::size_t i = 0; i < count; ++i) {
        const CRealPoint& a = outline[i];
        const CRealPoint& b = outline[(i + 1) % count];
        for (int y = row(std::min(a.m_y, b.m_y)); y <= row(std::max(a.m_y, b.m_y)); ++y)
            for (int x = column(std::min(a.m_x, b.m_x)); x <= column(std::max(a.m_x, b.m_x)); ++x)
                grid[static_cast<std::size_t>(y * cells + x)].push_back(i);
    }
    // The last box each edge was looked at for, so that an edge listed in
    // several cells is counted once.
    std::vector<std::size_t> seen(count, boxes.size());
    for (std::size_t h = 0; h < boxes.size(); ++h) {
        const HoleBox& box = boxes[h];
        for (int y = row(box.top); y <= row(box.bottom); ++y)
            for (int x = column(box.left); x <= column(box.right); ++x)
                for (const std::size_t i : grid[static_cast<std::size_t>(y * cells + x)])
                    if (SegmentMeetsBox(outline[i], outline[(i + 1) % count], box))
                        return false;
        bool inside = false;
        const int cornerRow = row(box.top);
        for (int x = column(box.left); x < cells; ++x)
            for (const std::size_t i : grid[static_cast<std::size_t>(cornerRow * cells + x)]) {
                if (seen[i] == h)
                    continue;
                seen[i] = h;
                const CRealPoint& a = outline[i];
                const CRealPoint& b = outline[(i + 1) % count];
                if ((a.m_y > box.top) != (b.m_y > box.top)
                    && box.left < a.m_x + (box.top - a.m_y) / (b.m_y - a.m_y) * (b.m_x - a.m_x))
                    inside = !inside;
            }
        if (!inside)
            return false;
    }
    return true;
}

// Whether the holes lie inside the outline and apart from each other (see
// above), so that one even-odd fill of the outline with the holes leaves out
// exactly the holes.
bool HolesApartInside(const std::vector<CRealPoint>& outline, const std::vector<std::vector<CRealPoint>>& holes)
{
    std::vector<HoleBox> boxes;
    boxes.reserve(holes.size());
    for (const auto& hole : holes) {
        if (hole.empty())
            continue;
        HoleBox box{hole[0].m_x, hole[0].m_y, hole[0].m_x, hole[0].m_y};
        for (const CRealPoint& point : hole) {
            if (!std::isfinite(point.m_x) || !std::isfinite(point.m_y))
                return false;
            box = {std::min(box.left, point.m_x), std::min(box.top, point.m_y), std::max(box.right, point.m_x),
                   std::max(box.bottom, point.m_y)};
        }
        boxes.push_back(box);
    }
    return HoleBoxesInsideOutline(outline, boxes) && HoleBoxesApart(std::move(boxes));
}

// Fills the outline minus holes that lie apart and inside it
// (HolesApartInside) without a group: one even-odd fill of the outline with
// the holes leaves out every point inside one hole, whatever its winding.
void FillWithApartHoles(cairo_t* cr, const std::vector<CRealPoint>& outline,
                        const std::vector<std::vector<CRealPoint>>& holes, int colour, float opacity)
{
    cairo_new_path(cr);
    PathPoints(cr, outline);
    for (const auto& hole : holes)
        if (!hole.empty())
            PathPoints(cr, hole);
    SetTransformedColour(cr, colour, opacity);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
}

} // namespace

void DrawingEditorGtk::m_FillBezierRegion(const std::vector<Tarvex::BezierSegment>& outline,
                                          const std::vector<std::vector<Tarvex::BezierSegment>>& holes, int colour,
                                          float opacity)
{
    if (outline.empty())
        return;
    FillWithHoles<std::vector<Tarvex::BezierSegment>>(m_transformed.get(), outline, holes, colour, opacity,
                                                      &PathBezierSegments);
}

void DrawingEditorGtk::m_DrawBezierShape(const std::vector<Tarvex::BezierSegment>& segments, int penColour,
                                         float penWidth, float penOpacity, int fillColour, float fillOpacity)
{
    if (segments.empty())
        return;
    cairo_t* cr = m_transformed.get();
    cairo_new_path(cr);
    PathBezierSegments(cr, segments);
    if (fillOpacity > 0) {
        SetTransformedColour(cr, fillColour, fillOpacity);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill_preserve(cr);
    }
    if (penOpacity > 0) {
        m_ApplyStroke(cr, penColour, penOpacity, Tarvex::DashSolid, penWidth, true);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

void DrawingEditorGtk::m_DrawArcShape(const CRealRect& rect, float startAngle, float sweepAngle,
                                      const CRealPoint& arcStart, const CRealPoint& /*arcEnd*/, int fillColour,
                                      float fillOpacity, int penColour, float penWidth, float penOpacity)
{
    cairo_t* cr = m_transformed.get();
    cairo_new_path(cr);
    m_PathEllipseArc(cr, rect, NormaliseAnglePositive(startAngle) + kHalfTurn, NormaliseAnglePositive(sweepAngle));
    if (!cairo_has_current_point(cr))
        return;
    // The arc ends at its end point; the straight segment closes it back to
    // its start.
    cairo_line_to(cr, arcStart.m_x, arcStart.m_y);
    cairo_close_path(cr);
    SetTransformedColour(cr, fillColour, fillOpacity);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill_preserve(cr);
    m_ApplyStroke(cr, penColour, penOpacity, Tarvex::DashSolid, penWidth, true);
    cairo_stroke(cr);
}

// ---------------------------------------------------------------------------
// Clipping

std::unique_ptr<Tarvex::IDrawState> DrawingEditorGtk::m_ClipToRect(const CMRect& rect)
{
    std::array<CRealPoint, 4> corners
        = {CRealPoint(rect.m_left, rect.m_top), CRealPoint(rect.m_right, rect.m_top),
           CRealPoint(rect.m_right, rect.m_bottom), CRealPoint(rect.m_left, rect.m_bottom)};
    for (CRealPoint& corner : corners) {
        double x = corner.m_x;
        double y = corner.m_y;
        cairo_user_to_device(m_transformed.get(), &x, &y);
        corner = CRealPoint(x, y);
    }
    m_clips.push_back(corners);
    m_ReapplyClips();
    return std::make_unique<DrawStateGtk>(this, m_clips.size(), m_alive);
}

void DrawingEditorGtk::m_PopClip(size_t depth)
{
    if (depth == 0 || depth > m_clips.size())
        return;
    // Destroying a state puts back the clip that was in force when it was
    // made, dropping any made after it.
    m_clips.resize(depth - 1);
    m_ReapplyClips();
}

void DrawingEditorGtk::m_ReapplyClips()
{
    cairo_reset_clip(m_transformed.get());
    if (m_clips.empty())
        return;
    // A new clip replaces the one before it, as long as it is in force.
    const std::array<CRealPoint, 4>& corners = m_clips.back();
    cairo_matrix_t saved;
    cairo_get_matrix(m_transformed.get(), &saved);
    cairo_identity_matrix(m_transformed.get());
    cairo_new_path(m_transformed.get());
    cairo_move_to(m_transformed.get(), corners[0].m_x, corners[0].m_y);
    for (int i = 1; i < 4; ++i)
        cairo_line_to(m_transformed.get(), corners[i].m_x, corners[i].m_y);
    cairo_close_path(m_transformed.get());
    cairo_clip(m_transformed.get());
    cairo_set_matrix(m_transformed.get(), &saved);
}

std::unique_ptr<CQVRDrawTextMeasurer> DrawingEditorGtk::m_CreateTextMeasurer()
{
    return std::make_unique<CQVRDrawTextMeasurerGtk>(m_GetDpiY());
}

// ---------------------------------------------------------------------------
// Rectangles and lines

void DrawingEditorGtk::m_FillRect(const CRealRect& rect, int colour, float opacity)
{
    cairo_t* cr = m_unclipped.get();
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.m_left, rect.m_top, rect.m_right - rect.m_left, rect.m_bottom - rect.m_top);
    SetUnclippedColour(cr, colour, opacity);
    cairo_set_antialias(cr, m_settings.antiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_fill(cr);
}

void DrawingEditorGtk::m_DrawRect(const CRealRect& rect, float strokeWidth, int colour, float opacity)
{
    cairo_t* cr = m_unclipped.get();
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.m_left, rect.m_top, rect.m_right - rect.m_left, rect.m_bottom - rect.m_top);
    m_ApplyStroke(cr, colour, opacity, Tarvex::DashSolid, strokeWidth, false);
    cairo_set_antialias(cr, m_settings.antiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_stroke(cr);
}

void DrawingEditorGtk::m_DrawLine(const CRealPoint& from, const CRealPoint& to, int colour, float opacity, int dashKind,
                                  float width)
{
    cairo_t* cr = m_transformed.get();
    cairo_new_path(cr);
    cairo_move_to(cr, from.m_x, from.m_y);
    cairo_line_to(cr, to.m_x, to.m_y);
    m_ApplyStroke(cr, colour, opacity, dashKind, width, true);
    cairo_stroke(cr);
}

void DrawingEditorGtk::m_DrawRectangle(const CRealRect& rect, int colour, int dashKind, float width, float opacity)
{
    cairo_t* cr = m_transformed.get();
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.m_left, rect.m_top, rect.m_right - rect.m_left, rect.m_bottom - rect.m_top);
    m_ApplyStroke(cr, colour, opacity, dashKind, width, true);
    cairo_stroke(cr);
}

void DrawingEditorGtk::m_FillRectangle(const CRealRect& rect, int colour, float opacity)
{
    cairo_t* cr = m_transformed.get();
    cairo_new_path(cr);
    // One extra unit at the left and top, as the views have always drawn it.
    cairo_rectangle(cr, rect.m_left - 1, rect.m_top - 1, rect.m_right - rect.m_left + 1,
                    rect.m_bottom - rect.m_top + 1);
    SetTransformedColour(cr, colour, opacity);
    cairo_fill(cr);
}

void DrawingEditorGtk::m_FillEllipse(const CRealRect& rect, int colour, float opacity)
{
    cairo_t* cr = m_transformed.get();
    cairo_new_path(cr);
    m_PathEllipseArc(cr, rect, 0, 2 * kHalfTurn);
    cairo_close_path(cr);
    SetTransformedColour(cr, colour, opacity);
    cairo_fill(cr);
}

void DrawingEditorGtk::m_DrawEllipse(const CRealRect& rect, double penWidth, int colour, float opacity)
{
    cairo_t* cr = m_transformed.get();
    cairo_new_path(cr);
    m_PathEllipseArc(cr, rect, 0, 2 * kHalfTurn);
    cairo_close_path(cr);
    m_ApplyStroke(cr, colour, opacity, Tarvex::DashSolid, static_cast<float>(std::max(1.0, penWidth)), true);
    cairo_stroke(cr);
}

void DrawingEditorGtk::m_FillAndDrawEllipse(const CRealRect& rect, bool fill, int fillColour, float fillOpacity,
                                            double penWidth, int penColour, float penOpacity)
{
    // One path serves the fill and the outline: the pixels are those of
    // m_FillEllipse followed by m_DrawEllipse.
    cairo_t* cr = m_transformed.get();
    cairo_new_path(cr);
    m_PathEllipseArc(cr, rect, 0, 2 * kHalfTurn);
    cairo_close_path(cr);
    if (fill) {
        SetTransformedColour(cr, fillColour, fillOpacity);
        cairo_fill_preserve(cr);
    }
    m_ApplyStroke(cr, penColour, penOpacity, Tarvex::DashSolid, static_cast<float>(std::max(1.0, penWidth)), true);
    cairo_stroke(cr);
}

bool DrawingEditorGtk::m_DrawBezierChain(const std::vector<CRealPoint>& points, const CRealPoint& fanCentre,
                                         int lineColour, float lineWidth, bool fill, int fillColour, float fillOpacity)
{
    if (points.empty())
        return true;
    if (points.size() % 3 != 1)
        return false;
    // The same 16 straight pieces per segment as the drawing interface draws
    // them one by one.
    const size_t segments = points.size() / 3;
    std::vector<CRealPoint> pieces;
    pieces.reserve(16 * segments + 1);
    pieces.push_back(points[0]);
    for (size_t i = 0; i < segments; ++i) {
        const Tarvex::BezierSegment segment = {points[3 * i], points[3 * i + 1], points[3 * i + 2], points[3 * i + 3]};
        for (int j = 1; j <= 16; ++j)
            pieces.push_back(Tarvex::EvaluateBezier16(segment, j));
    }
    if (pieces.size() < 2)
        return true;

    if (fill) {
        // The triangles between the fan's centre and each piece. When they
        // all turn the same way, the fan outline's non-zero winding covers
        // exactly their union; otherwise each triangle becomes a sub-path
        // turned the positive way, whose union the non-zero rule fills.
        auto turn = [&fanCentre](const CRealPoint& a, const CRealPoint& b) {
            return (a.m_x - fanCentre.m_x) * (b.m_y - fanCentre.m_y)
                - (a.m_y - fanCentre.m_y) * (b.m_x - fanCentre.m_x);
        };
        bool positive = false;
        bool negative = false;
        for (size_t k = 1; k < pieces.size(); ++k) {
            const double t = turn(pieces[k - 1], pieces[k]);
            positive = positive || t > 0;
            negative = negative || t < 0;
        }
        cairo_t* cr = m_settings.skiaPolygons ? m_unclipped.get() : m_transformed.get();
        cairo_new_path(cr);
        if (!(positive && negative)) {
            cairo_move_to(cr, fanCentre.m_x, fanCentre.m_y);
            for (const CRealPoint& p : pieces)
                cairo_line_to(cr, p.m_x, p.m_y);
            cairo_close_path(cr);
        } else {
            for (size_t k = 1; k < pieces.size(); ++k) {
                const bool reversed = turn(pieces[k - 1], pieces[k]) < 0;
                const CRealPoint& a = reversed ? pieces[k] : pieces[k - 1];
                const CRealPoint& b = reversed ? pieces[k - 1] : pieces[k];
                cairo_move_to(cr, fanCentre.m_x, fanCentre.m_y);
                cairo_line_to(cr, a.m_x, a.m_y);
                cairo_line_to(cr, b.m_x, b.m_y);
                cairo_close_path(cr);
            }
        }
        if (m_settings.skiaPolygons) {
            SetUnclippedColour(cr, fillColour, fillOpacity);
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        } else {
            SetTransformedColour(cr, fillColour, fillOpacity);
        }
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
    }

    cairo_t* cr = m_transformed.get();
    cairo_new_path(cr);
    cairo_move_to(cr, pieces[0].m_x, pieces[0].m_y);
    for (size_t k = 1; k < pieces.size(); ++k)
        cairo_line_to(cr, pieces[k].m_x, pieces[k].m_y);
    m_ApplyStroke(cr, lineColour, 1.0f, Tarvex::DashSolid, lineWidth, true);
    cairo_stroke(cr);
    return true;
}

// ---------------------------------------------------------------------------
// Polygons

void DrawingEditorGtk::m_DrawPolygonSkia(const std::vector<CRealPoint>& points, int colour, int dashKind, float width,
                                         float opacity)
{
    if (m_settings.skiaPolygons) {
        if (points.size() <= 2)
            return;
        cairo_t* cr = m_unclipped.get();
        m_PathPolygon(cr, points);
        m_ApplyStroke(cr, colour, opacity, dashKind, width, false);
        cairo_set_antialias(cr, m_settings.antiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        cairo_stroke(cr);
        return;
    }
    // The transformed engine outlines two points as their segment.
    if (points.size() < 2)
        return;
    cairo_t* cr = m_transformed.get();
    m_PathPolygon(cr, points);
    m_ApplyStroke(cr, colour, opacity, dashKind, width, true);
    cairo_stroke(cr);
}

void DrawingEditorGtk::m_FillPolygonSkia(const std::vector<CRealPoint>& points, int colour, int /*unused*/,
                                         float opacity)
{
    if (points.size() <= 2)
        return;
    if (m_settings.skiaPolygons) {
        // Hard edges, non-zero winding.
        cairo_t* cr = m_unclipped.get();
        m_PathPolygon(cr, points);
        SetUnclippedColour(cr, colour, opacity);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
        return;
    }
    cairo_t* cr = m_transformed.get();
    m_PathPolygon(cr, points);
    SetTransformedColour(cr, colour, opacity);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
}

void DrawingEditorGtk::m_FillAndDrawPolygonSkia(const std::vector<CRealPoint>& points, bool fill, int fillColour,
                                                float fillOpacity, int penColour, int dashKind, float penWidth,
                                                float penOpacity)
{
    // The pixels are those of m_FillPolygonSkia followed by m_DrawPolygonSkia:
    // both draw on the same context, so the fill keeps its path for the
    // outline. The outline needs 3 points on the unclipped engine and 2 on
    // the transformed one; a fill always needs 3.
    const bool skia = m_settings.skiaPolygons;
    if (points.size() < (skia ? 3u : 2u))
        return;
    cairo_t* cr = skia ? m_unclipped.get() : m_transformed.get();
    m_PathPolygon(cr, points);
    if (fill && points.size() > 2) {
        if (skia) {
            // Hard edges, non-zero winding.
            SetUnclippedColour(cr, fillColour, fillOpacity);
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        } else {
            SetTransformedColour(cr, fillColour, fillOpacity);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        }
        cairo_fill_preserve(cr);
    }
    m_ApplyStroke(cr, penColour, penOpacity, dashKind, penWidth, !skia);
    if (skia)
        cairo_set_antialias(cr, m_settings.antiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_stroke(cr);
}

void DrawingEditorGtk::m_FillPolygonWithHoles(const std::vector<CRealPoint>& outline,
                                              const std::vector<std::vector<CRealPoint>>& holes, int colour,
                                              int /*unused*/, float opacity)
{
    if (outline.empty())
        return;
    // Holes that lie apart inside the outline are left out by one even-odd
    // fill; others (which may overlap or reach out of it) are cleared from a
    // group.
    if (HolesApartInside(outline, holes))
        FillWithApartHoles(m_transformed.get(), outline, holes, colour, opacity);
    else
        FillWithHoles<std::vector<CRealPoint>>(m_transformed.get(), outline, holes, colour, opacity, &PathPoints);
}

void DrawingEditorGtk::m_FillPolygonTextured(const std::vector<CRealPoint>& points, int imageIndex)
{
    CQVRPNGGtk* image
        = m_imageStore != nullptr ? dynamic_cast<CQVRPNGGtk*>(m_imageStore->m_GetImage(imageIndex)) : nullptr;
    if (image == nullptr || image->m_GetSurface() == nullptr || points.size() < 3)
        return;
    cairo_t* cr = m_transformed.get();
    m_PathPolygon(cr, points);
    // The tiles start at the world origin.
    const CairoPattern pattern(cairo_pattern_create_for_surface(image->m_GetSurface()));
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
    cairo_set_source(cr, pattern.get());
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
}

void DrawingEditorGtk::m_FillPolygon(const std::vector<CRealPoint>& points, const std::vector<bool>& arcFlags,
                                     int colour, float opacity)
{
    if (points.size() < 2)
        return;
    cairo_t* cr = m_transformed.get();
    m_PathArcPolygon(cr, points, arcFlags);
    SetTransformedColour(cr, colour, opacity);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
}

void DrawingEditorGtk::m_DrawPolygon(const std::vector<CRealPoint>& points, const std::vector<bool>& arcFlags,
                                     int colour, float penWidth)
{
    if (points.size() < 2)
        return;
    cairo_t* cr = m_transformed.get();
    m_PathArcPolygon(cr, points, arcFlags);
    m_ApplyStroke(cr, colour, 1.0f, Tarvex::DashSolid, penWidth, true);
    cairo_stroke(cr);
}

// ---------------------------------------------------------------------------
// Rounded rectangles

void DrawingEditorGtk::m_FillRoundRect(const CRealRect& rect, float radius, int colour, float opacity,
                                       int cornerRounding)
{
    cairo_t* cr = m_unclipped.get();
    m_PathRoundRect(cr, rect, radius, cornerRounding);
    SetUnclippedColour(cr, colour, opacity);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

void DrawingEditorGtk::m_FillRoundRectWithShadow(const CRealRect& rect, float radius, int colour, float opacity,
                                                 int cornerRounding)
{
    // Shadows are for the other devices, or for the desktop when its switch
    // is on, and only with anti-aliasing.
    const bool shadow = (m_settings.deviceKind != 1 || m_settings.shadowsOnDesktop) && m_settings.antiAlias;
    if (shadow)
        m_PaintSoftShadow(rect, radius, cornerRounding);
    m_FillRoundRect(rect, radius, colour, opacity, cornerRounding);
}

void DrawingEditorGtk::m_DrawRoundRect(const CRealRect& rect, float radius, int colour, float strokeWidth,
                                       int cornerRounding)
{
    cairo_t* cr = m_unclipped.get();
    m_PathRoundRect(cr, rect, radius, cornerRounding);
    m_ApplyStroke(cr, colour, 1.0f, Tarvex::DashSolid, strokeWidth, false);
    cairo_set_antialias(cr, m_settings.antiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_stroke(cr);
}

std::unique_ptr<CQVRDrawScreenSaveBase> DrawingEditorGtk::m_CreateScreenSave()
{
    return std::make_unique<CQVRDrawScreenSaveGtk>();
}

// ---------------------------------------------------------------------------
// Transforms

void DrawingEditorGtk::m_SetScaleTransform()
{
    double s = m_mapping.m_effectiveScale;
    if (!IsUsableScale(s))
        s = static_cast<double>(m_mapping.m_scale) / 100000.0;
    for (cairo_t* cr : {m_transformed.get(), m_unclipped.get()}) {
        cairo_identity_matrix(cr);
        cairo_translate(cr, m_mapping.m_deviceOrigin.m_x, m_mapping.m_deviceOrigin.m_y);
        if (IsUsableScale(s))
            cairo_scale(cr, s, s);
        cairo_translate(cr, -m_mapping.m_planCentre.m_x, -m_mapping.m_planCentre.m_y);
    }
}

void DrawingEditorGtk::m_ResetTransform()
{
    cairo_identity_matrix(m_transformed.get());
    cairo_identity_matrix(m_unclipped.get());
}

void DrawingEditorGtk::m_SetRotatedTransform(const CMPoint& point, const CRealPoint& pivot, double angle)
{
    double s = m_mapping.m_effectiveScale;
    if (!IsUsableScale(s))
        s = static_cast<double>(m_mapping.m_scale) / 100000.0;
    cairo_t* cr = m_transformed.get();
    cairo_identity_matrix(cr);
    cairo_translate(cr, m_mapping.m_deviceOrigin.m_x, m_mapping.m_deviceOrigin.m_y);
    if (IsUsableScale(s))
        cairo_scale(cr, s, s);
    cairo_translate(cr, -m_mapping.m_planCentre.m_x, -m_mapping.m_planCentre.m_y);
    if (!AllFinite({pivot.m_x, pivot.m_y, angle}))
        return;
    cairo_translate(cr, point.m_x, point.m_y);
    cairo_rotate(cr, NormaliseAnglePositive(angle));
    cairo_translate(cr, -pivot.m_x, -pivot.m_y);
}

// ---------------------------------------------------------------------------
// Gradients

void DrawingEditorGtk::m_FillPolygonGradient(const std::vector<CRealPoint>& points, const CRealPoint& from,
                                             const CRealPoint& to, int colour1, int alpha1, int colour2, int alpha2)
{
    if (points.size() < 3)
        return;
    cairo_t* cr = m_transformed.get();
    m_PathPolygon(cr, points);
    const CairoPattern pattern(cairo_pattern_create_linear(from.m_x, from.m_y, to.m_x, to.m_y));
    cairo_pattern_add_color_stop_rgba(pattern.get(), 0, Red(colour1), Green(colour1), Blue(colour1),
                                      std::clamp(alpha1, 0, 255) / 255.0);
    cairo_pattern_add_color_stop_rgba(pattern.get(), 1, Red(colour2), Green(colour2), Blue(colour2),
                                      std::clamp(alpha2, 0, 255) / 255.0);
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
    cairo_set_source(cr, pattern.get());
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
}

void DrawingEditorGtk::m_FillRectGradient(const CMRect& rect, int colour1, int colour2, bool vertical)
{
    cairo_t* cr = m_transformed.get();
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.m_left, rect.m_top, static_cast<double>(rect.m_Width()),
                    static_cast<double>(rect.m_Height()));
    const CairoPattern pattern(vertical
                                   ? cairo_pattern_create_linear(rect.m_left, rect.m_top, rect.m_left, rect.m_bottom)
                                   : cairo_pattern_create_linear(rect.m_left, rect.m_top, rect.m_right, rect.m_top));
    cairo_pattern_add_color_stop_rgb(pattern.get(), 0, Red(colour1), Green(colour1), Blue(colour1));
    cairo_pattern_add_color_stop_rgb(pattern.get(), 1, Red(colour2), Green(colour2), Blue(colour2));
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
    cairo_set_source(cr, pattern.get());
    cairo_fill(cr);
}
