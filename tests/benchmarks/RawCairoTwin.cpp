/*
 * Takes down the calls made on a drawing as a flat list of primitives and paints that list again
 * with bare Cairo and Pango calls on an image of its own. The capture settles transform, font
 * name, pen and fill at the moment of each call, so the painter needs neither the editor nor the
 * surface. Clips and screen saves stand in the same list as markers, so the primitives have to be
 * painted in the order they were captured. The painter keeps its image, clip stack, saved screen
 * and paragraph layouts from one m_Paint to the next.
 */
#include "tests/benchmarks/RawCairoTwin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "core/Angles.h"
#include "drawing/CQVRDrawScreenSaveBase.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"

namespace tarvex_bench {

namespace {

// p -> a(b(p)).
Affine Compose(const Affine& a, const Affine& b)
{
    // b is applied first, so its offset passes through a's scale. With a scaling by 2 and b moving
    // by (3, 4), the offset becomes (6, 8) and the point (1, 1) lands on (8, 10).
    Affine r;
    r.xx = a.xx * b.xx + a.xy * b.yx;
    r.yx = a.yx * b.xx + a.yy * b.yx;
    r.xy = a.xx * b.xy + a.xy * b.yy;
    r.yy = a.yx * b.xy + a.yy * b.yy;
    r.x0 = a.xx * b.x0 + a.xy * b.y0 + a.x0;
    r.y0 = a.yx * b.x0 + a.yy * b.y0 + a.y0;
    return r;
}

// Sets the offsets alone and leaves the rest to Affine's defaults, which therefore have to be the
// identity; m_PlanMatrix and m_ResetTransform rely on the same.
Affine Translation(double x, double y)
{
    Affine r;
    r.x0 = x;
    r.y0 = y;
    return r;
}

// One device pixel in the user units of the transform.
double PixelInUser(const Affine& m)
{
    // The root of the determinant is the scale whatever the rotation. At 0.05 the determinant is
    // 0.0025 and a pixel is 20 units; a collapsed matrix gives 1 instead of a division by zero.
    const double scale = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
    return scale > 0 ? 1.0 / scale : 1.0;
}

// A NaN or infinite opacity becomes 0, so it paints nothing; std::clamp alone would hand a NaN on
// to Cairo.
double Alpha(double opacity) { return std::clamp(std::isfinite(opacity) ? opacity : 0.0, 0.0, 1.0); }

// Operations and their numbers are kept in two separate lists, and nothing in them marks which
// belong together. Move and Line take two values, Curve six, Arc seven and Close none; BuildPath
// steps by the same counts, so a change here needs the same change there.
void AddPoint(RawPrimitive& p, RawPrimitive::Op op, double x, double y)
{
    p.ops.push_back(op);
    p.values.push_back(x);
    p.values.push_back(y);
}

void AddPolygon(RawPrimitive& p, const std::vector<CRealPoint>& points)
{
    // Without points nothing is recorded, not even the Close, and points[0] below is not read.
    if (points.empty())
        return;
    AddPoint(p, RawPrimitive::Move, points[0].m_x, points[0].m_y);
    for (size_t i = 1; i < points.size(); ++i)
        AddPoint(p, RawPrimitive::Line, points[i].m_x, points[i].m_y);
    p.ops.push_back(RawPrimitive::Close);
}

// The radii are kept apart from the angles so that one operation serves circles and ellipses
// alike. The direction goes in as 1 or 0 because the value list holds only doubles.
void AddArc(RawPrimitive& p, double cx, double cy, double rx, double ry, double a0, double a1, bool negative = false)
{
    p.ops.push_back(RawPrimitive::Arc);
    p.values.insert(p.values.end(), {cx, cy, rx, ry, a0, a1, negative ? 1.0 : 0.0});
}

void AddEllipseArc(RawPrimitive& p, const CRealRect& rect, double start, double sweep)
{
    // The absolute values accept a rectangle with swapped edges. The negated comparison below also
    // turns away NaN; a zero radius would reach cairo_scale in BuildPath and put the whole context
    // into an error state.
    const double rx = std::fabs(rect.m_right - rect.m_left) / 2;
    const double ry = std::fabs(rect.m_bottom - rect.m_top) / 2;
    if (!(rx > 0) || !(ry > 0))
        return;
    AddArc(p, (rect.m_left + rect.m_right) / 2, (rect.m_top + rect.m_bottom) / 2, rx, ry, start, start + sweep);
}

void AddRect(RawPrimitive& p, double l, double t, double r, double b)
{
    AddPoint(p, RawPrimitive::Move, l, t);
    AddPoint(p, RawPrimitive::Line, r, t);
    AddPoint(p, RawPrimitive::Line, r, b);
    AddPoint(p, RawPrimitive::Line, l, b);
    p.ops.push_back(RawPrimitive::Close);
}

// Goes round from the top left through the top right and bottom right to the bottom left, each
// corner either a quarter arc or a plain point. The straight edges between arcs aren't recorded,
// since Cairo joins an arc to the current point with a line by itself.
void AddRoundRect(RawPrimitive& p, const CRealRect& rect, double radius, int rounding)
{
    const bool all = rounding == Tarvex::RoundAll;
    const bool tl = all || rounding == Tarvex::RoundTop || rounding == Tarvex::RoundLeft;
    const bool tr = all || rounding == Tarvex::RoundTop || rounding == Tarvex::RoundRight;
    const bool br = all || rounding == Tarvex::RoundBottom || rounding == Tarvex::RoundRight;
    const bool bl = all || rounding == Tarvex::RoundBottom || rounding == Tarvex::RoundLeft;
    const double l = std::min(rect.m_left, rect.m_right), r = std::max(rect.m_left, rect.m_right);
    const double t = std::min(rect.m_top, rect.m_bottom), b = std::max(rect.m_top, rect.m_bottom);
    // No corner may take more than half of the shorter side, or neighbouring arcs would overlap. A
    // rectangle of 100 x 20 with radius 15 gets 10. The edges are sorted above, so the upper limit
    // isn't below zero.
    const double rad = std::clamp(radius, 0.0, std::min(r - l, b - t) / 2);
    bool first = true;
    auto corner = [&](bool rounded, double cx, double cy, double px, double py, double a0) {
        if (rounded && rad > 0) {
            AddArc(p, cx, cy, rad, rad, a0, a0 + kPi / 2);
        } else {
            // Only a square first corner needs a Move. If the first corner is an arc, Cairo starts
            // the subpath at the arc's own start, because BuildPath has cleared the path before
            // it.
            AddPoint(p, first ? RawPrimitive::Move : RawPrimitive::Line, px, py);
        }
        first = false;
    };
    // The y axis points down, so the angles from kPi to 1.5 * kPi cover the top left quarter, and
    // each following corner starts a quarter turn further on.
    corner(tl, l + rad, t + rad, l, t, kPi);
    corner(tr, r - rad, t + rad, r, t, 1.5 * kPi);
    corner(br, r - rad, b - rad, r, b, 0);
    corner(bl, l + rad, b - rad, l, b, kPi / 2);
    p.ops.push_back(RawPrimitive::Close);
}

void AddBeziers(RawPrimitive& p, const std::vector<Tarvex::BezierSegment>& segments)
{
    if (segments.empty())
        return;
    // Only the first segment's start point is used. Each later curve starts where the one before
    // it ended, so the segments have to be given in connected order.
    AddPoint(p, RawPrimitive::Move, segments[0][0].m_x, segments[0][0].m_y);
    for (const auto& s : segments) {
        p.ops.push_back(RawPrimitive::Curve);
        p.values.insert(p.values.end(), {s[1].m_x, s[1].m_y, s[2].m_x, s[2].m_y, s[3].m_x, s[3].m_y});
    }
    p.ops.push_back(RawPrimitive::Close);
}

// Stands for one pushed clip: the clip lasts as long as this object, whose destructor records the
// pop. It holds the capture by reference and must be destroyed before it.
class CaptureState : public Tarvex::IDrawState {
public:
    CaptureState(RawPaintCapture& capture, size_t depth) : m_capture(capture), m_depth(depth) { }
    ~CaptureState() override { m_capture.m_PopClip(m_depth); }

private:
    RawPaintCapture& m_capture;
    size_t m_depth;
};

// Records when the screen is saved and restored without copying any pixels; the painter does the
// copying when it meets the markers. A restore before the first save is refused and leaves no
// marker, while one save may be restored several times. It must not outlive the capture.
class CaptureScreenSave : public CQVRDrawScreenSaveBase {
public:
    explicit CaptureScreenSave(RawPaintCapture& capture) : m_capture(capture) { }
    Status m_SaveScreen(Tarvex::Drawing&) override
    {
        m_capture.m_AddMarker(RawPrimitive::Kind::SaveScreen);
        m_saved = true;
        return Status::Ok;
    }
    Status m_RestoreScreen(Tarvex::Drawing&) override
    {
        if (!m_saved)
            return Status::InvalidParameter;
        m_capture.m_AddMarker(RawPrimitive::Kind::RestoreScreen);
        return Status::Ok;
    }

private:
    RawPaintCapture& m_capture;
    bool m_saved = false;
};

} // namespace

// ---- capture -------------------------------------------------------------------

RawPaintCapture::RawPaintCapture(DrawingEditorGtk& surface) : m_surface(surface)
{
    // The mapping is taken once, here, and m_PlanMatrix works from this copy. The surface itself
    // is still asked later for font names, text measuring and the client rectangle, so it has to
    // outlive the capture.
    m_mapping = surface.m_mapping;
    m_units = surface.m_units;
    m_cycle = surface.m_cycle;
    m_imageStore = surface.m_imageStore;
}

// Maps plan units to device pixels so that the plan centre falls on the device origin. With scale
// 0.05, centre 10000 and origin 960 the offset is 960 - 500 = 460, and 10000 * 0.05 + 460 gives
// 960 again. A zero, negative or non-finite effective scale falls back to m_scale / 100000, then
// to 1.
Affine RawPaintCapture::m_PlanMatrix() const
{
    double s = m_mapping.m_effectiveScale;
    if (!(s > 0) || !std::isfinite(s))
        s = static_cast<double>(m_mapping.m_scale) / 100000.0;
    if (!(s > 0) || !std::isfinite(s))
        s = 1;
    Affine m;
    m.xx = m.yy = s;
    m.x0 = m_mapping.m_deviceOrigin.m_x - s * m_mapping.m_planCentre.m_x;
    m.y0 = m_mapping.m_deviceOrigin.m_y - s * m_mapping.m_planCentre.m_y;
    return m;
}

// Copies the transform in force now, so later transform changes don't touch primitives already
// taken down. The argument picks both the matrix and whether the clip applies. The returned
// reference holds only until the next primitive is added.
RawPrimitive& RawPaintCapture::m_Add(bool transformedEngine)
{
    RawPrimitive& p = m_primitives.emplace_back();
    p.matrix = transformedEngine ? m_transformed : m_unclipped;
    // Unclipped primitives are drawn outside every clip.
    p.clipped = transformedEngine;
    return p;
}

void RawPaintCapture::m_AddMarker(RawPrimitive::Kind kind) { m_primitives.emplace_back().kind = kind; }

// Fills in what all texts share and leaves position, angle and width to the caller. The last two
// change their meaning with the kind: Rotated keeps the style's size in width, and Paragraph keeps
// its wrapping width there and a centring flag in angle. Callers turn away empty text before this
// point, so it adds no primitive.
RawPrimitive& RawPaintCapture::m_AddText(RawPrimitive::TextKind kind, const std::string& text, const TextStyle& style,
                                         double size, bool transformedEngine)
{
    RawPrimitive& p = m_Add(transformedEngine);
    p.kind = RawPrimitive::Kind::Text;
    p.textKind = kind;
    p.text = text;
    p.fontName = m_surface.m_GetFontName(style.m_fontId);
    p.size = size;
    p.bold = style.m_weight == 1;
    p.italic = style.m_italic != 0;
    p.textColour = static_cast<int>(style.m_colour);
    return p;
}

namespace {

// Needs the primitive's matrix, so it has to follow m_Add. On the transformed side a width of zero
// means one device pixel and dashes grow with the pen: at scale 0.05 the pen is 20 units wide, and
// a dash of 6 * 20 = 120 units is 6 pixels long. On the other side the pen is at least one unit
// wide, and dashes are measured in pixels whatever the pen.
void SetPen(RawPrimitive& p, int colour, float opacity, int dashKind, double width, bool transformedEngine)
{
    p.stroke = true;
    p.penColour = colour;
    p.penAlpha = Alpha(opacity);
    p.dashKind = dashKind;
    const double pixel = PixelInUser(p.matrix);
    if (transformedEngine) {
        p.penWidth = width > 0 ? width : pixel;
        p.dashUnit = p.penWidth;
        p.dashOffset = 0;
    } else {
        p.penWidth = std::max(1.0, width);
        p.dashUnit = pixel;
        p.dashOffset = 2 * pixel;
    }
}

// Even-odd is the default so that holes in the same path stay open whichever way their points run.
// The plain rectangles, ellipses and round rectangles ask for the winding rule instead.
void SetFill(RawPrimitive& p, int colour, float opacity, bool evenOdd = true)
{
    p.fill = true;
    p.fillColour = colour;
    p.fillAlpha = Alpha(opacity);
    p.evenOdd = evenOdd;
}

} // namespace

void RawPaintCapture::m_DrawRotatedText(CQVRBaseApp_Edit*, const CRealPoint& point, const std::string& text,
                                        const TextStyle& style, double angle)
{
    if (text.empty())
        return;
    RawPrimitive& p = m_AddText(RawPrimitive::TextKind::Rotated, text, style, style.m_size / 1.2, true);
    p.x = point.m_x;
    p.y = point.m_y;
    p.angle = angle;
    // The font is set at the size divided by 1.2, so a style of 12 is drawn with a font of 10. The
    // undivided 12 is kept here because m_Paint moves the text up by half of it.
    p.width = style.m_size;
}

void RawPaintCapture::m_DrawTextSkia(CQVRBaseApp_Edit*, const CRealPoint& point, const std::string& text,
                                     const TextStyle& style, double angle, float backgroundOpacity,
                                     int backgroundColour)
{
    if (text.empty())
        return;
    RawPrimitive& p = m_AddText(RawPrimitive::TextKind::Label, text, style, style.m_size / 1.2, false);
    p.x = point.m_x;
    p.y = point.m_y;
    p.angle = angle;
    p.backgroundAlpha = backgroundOpacity;
    // Drops whatever stands above the three colour bytes; the opacity of the background travels
    // separately in backgroundAlpha.
    p.backgroundColour = backgroundColour & 0xFFFFFF;
}

void RawPaintCapture::m_FillPie(const CRealRect& rect, float startAngle, float sweepAngle, int colour, float opacity)
{
    RawPrimitive& p = m_Add(true);
    AddPoint(p, RawPrimitive::Move, (rect.m_left + rect.m_right) / 2, (rect.m_top + rect.m_bottom) / 2);
    // Cairo's angle 0 points right, so the added half turn makes a start angle of 0 begin at the
    // left edge. Cairo draws the line from the centre to the arc's start, and the Close draws the
    // one back.
    AddEllipseArc(p, rect, NormaliseAnglePositive(startAngle) + kPi, NormaliseAnglePositive(sweepAngle));
    p.ops.push_back(RawPrimitive::Close);
    SetFill(p, colour, opacity);
}

void RawPaintCapture::m_DrawArc(const CRealRect& rect, float startAngle, float sweepAngle, int colour, float penWidth,
                                float opacity)
{
    RawPrimitive& p = m_Add(true);
    // No Close follows, so only the curve is stroked. With an empty rectangle the primitive stays
    // in the list with no path.
    AddEllipseArc(p, rect, NormaliseAnglePositive(startAngle) + kPi, NormaliseAnglePositive(sweepAngle));
    SetPen(p, colour, opacity, Tarvex::DashSolid, penWidth, true);
}

void RawPaintCapture::m_DrawBezier(const CRealPoint& start, const CRealPoint& control1, const CRealPoint& control2,
                                   const CRealPoint& end, int colour, float penWidth, float opacity)
{
    RawPrimitive& p = m_Add(true);
    AddPoint(p, RawPrimitive::Move, start.m_x, start.m_y);
    p.ops.push_back(RawPrimitive::Curve);
    p.values.insert(p.values.end(), {control1.m_x, control1.m_y, control2.m_x, control2.m_y, end.m_x, end.m_y});
    SetPen(p, colour, opacity, Tarvex::DashSolid, penWidth, true);
}

void RawPaintCapture::m_FillBezierRegion(const std::vector<Tarvex::BezierSegment>& outline,
                                         const std::vector<std::vector<Tarvex::BezierSegment>>& holes, int colour,
                                         float opacity)
{
    if (outline.empty())
        return;
    RawPrimitive& p = m_Add(true);
    AddBeziers(p, outline);
    for (const auto& hole : holes)
        AddBeziers(p, hole);
    // Outline and holes are one path filled once by the even-odd rule; filling them one after the
    // other would paint the holes over.
    SetFill(p, colour, opacity);
}

void RawPaintCapture::m_DrawBezierShape(const std::vector<Tarvex::BezierSegment>& segments, int penColour,
                                        float penWidth, float penOpacity, int fillColour, float fillOpacity)
{
    if (segments.empty())
        return;
    RawPrimitive& p = m_Add(true);
    AddBeziers(p, segments);
    // Fill and pen are each left off at zero opacity. With both off the primitive is still
    // recorded, and the painter builds its path without painting it.
    if (fillOpacity > 0)
        SetFill(p, fillColour, fillOpacity);
    if (penOpacity > 0)
        SetPen(p, penColour, penOpacity, Tarvex::DashSolid, penWidth, true);
}

void RawPaintCapture::m_DrawArcShape(const CRealRect& rect, float startAngle, float sweepAngle, const CRealPoint&,
                                     const CRealPoint&, int fillColour, float fillOpacity, int penColour,
                                     float penWidth, float penOpacity)
{
    RawPrimitive& p = m_Add(true);
    // There is no Move to the centre as in m_FillPie, so the Close joins the two ends of the arc
    // directly and the shape is a segment cut off by a chord.
    AddEllipseArc(p, rect, NormaliseAnglePositive(startAngle) + kPi, NormaliseAnglePositive(sweepAngle));
    p.ops.push_back(RawPrimitive::Close);
    SetFill(p, fillColour, fillOpacity);
    SetPen(p, penColour, penOpacity, Tarvex::DashSolid, penWidth, true);
}

// The corners are turned into device pixels at once, so the clip keeps its place when the
// transform changes while it is active. With scale 0.05 and offset 460 a left edge of 1000 is
// stored as 510. All four corners are kept because a rotated rectangle is no longer described by
// two.
std::unique_ptr<Tarvex::IDrawState> RawPaintCapture::m_ClipToRect(const CMRect& rect)
{
    RawPrimitive& p = m_primitives.emplace_back();
    p.kind = RawPrimitive::Kind::PushClip;
    const double corners[4][2] = {{double(rect.m_left), double(rect.m_top)},
                                  {double(rect.m_right), double(rect.m_top)},
                                  {double(rect.m_right), double(rect.m_bottom)},
                                  {double(rect.m_left), double(rect.m_bottom)}};
    const Affine& m = m_transformed;
    for (int i = 0; i < 4; ++i) {
        p.clip[static_cast<size_t>(2 * i)] = m.xx * corners[i][0] + m.xy * corners[i][1] + m.x0;
        p.clip[static_cast<size_t>(2 * i + 1)] = m.yx * corners[i][0] + m.yy * corners[i][1] + m.y0;
    }
    return std::make_unique<CaptureState>(*this, ++m_clipDepth);
}

void RawPaintCapture::m_PopClip(size_t depth)
{
    // Removing a clip also removes those pushed after it. With three clips active, popping depth 2
    // leaves one, and a later pop of depth 3 is ignored here because it is above the current
    // depth.
    if (depth == 0 || depth > m_clipDepth)
        return;
    m_clipDepth = depth - 1;
    RawPrimitive& p = m_primitives.emplace_back();
    p.kind = RawPrimitive::Kind::PopClip;
    // Markers have no position, so x carries the depth; m_Paint cuts its clip stack to one less
    // than this.
    p.x = static_cast<double>(depth);
}

std::unique_ptr<CQVRDrawTextMeasurer> RawPaintCapture::m_CreateTextMeasurer()
{
    return m_surface.m_CreateTextMeasurer();
}

void RawPaintCapture::m_FillRect(const CRealRect& rect, int colour, float opacity)
{
    RawPrimitive& p = m_Add(false);
    AddRect(p, rect.m_left, rect.m_top, rect.m_right, rect.m_bottom);
    SetFill(p, colour, opacity, false);
}

void RawPaintCapture::m_DrawRect(const CRealRect& rect, float strokeWidth, int colour, float opacity)
{
    RawPrimitive& p = m_Add(false);
    AddRect(p, rect.m_left, rect.m_top, rect.m_right, rect.m_bottom);
    SetPen(p, colour, opacity, Tarvex::DashSolid, strokeWidth, false);
}

void RawPaintCapture::m_DrawLine(const CRealPoint& from, const CRealPoint& to, int colour, float opacity, int dashKind,
                                 float width)
{
    RawPrimitive& p = m_Add(true);
    AddPoint(p, RawPrimitive::Move, from.m_x, from.m_y);
    AddPoint(p, RawPrimitive::Line, to.m_x, to.m_y);
    SetPen(p, colour, opacity, dashKind, width, true);
}

void RawPaintCapture::m_DrawTextAtPoint(const CRealPoint& point, const std::string& text, const TextStyle& style,
                                        int centred)
{
    if (text.empty())
        return;
    RawPrimitive& p = m_AddText(centred == 1 ? RawPrimitive::TextKind::Centred : RawPrimitive::TextKind::AtPoint, text,
                                style, style.m_size, false);
    p.x = point.m_x;
    p.y = point.m_y;
}

void RawPaintCapture::m_FillTextBackground(const CRealPoint& point, const std::string& text, const TextStyle& style,
                                           int centred, int colour)
{
    // The box as the surface measures it, filled as m_FillRectangle fills.
    auto measurer = m_surface.m_CreateTextMeasurer();
    const CQVRDrawTextMeasurer::Size size
        = measurer->m_MeasureText(text, m_surface.m_GetFontName(style.m_fontId), style.m_size, style.m_weight == 1,
                                  style.m_italic != 0, style.m_underline != 0);
    // For a centred text of 40 x 10 at (100, 50) the box runs from (80, 45) to (120, 55).
    // m_FillRectangle then starts it one unit further left and up, at (79, 44).
    double left = point.m_x;
    double top = point.m_y;
    if (centred != 0) {
        left -= size.width / 2.0;
        top -= size.height / 2.0;
    }
    m_FillRectangle(CRealRect(left, top, left + size.width, top + size.height), colour, 1.0f);
}

bool RawPaintCapture::m_DrawImage(int, const CMRect&, bool, bool)
{
    // Images are counted and not recorded. The count shows how many calls the replayed list lacks,
    // so a timing against it can be judged.
    ++m_untwinned;
    return false;
}

void RawPaintCapture::m_DrawPolygonSkia(const std::vector<CRealPoint>& points, int colour, int dashKind, float width,
                                        float opacity)
{
    if (points.size() < 2)
        return;
    RawPrimitive& p = m_Add(true);
    AddPolygon(p, points);
    SetPen(p, colour, opacity, dashKind, width, true);
}

void RawPaintCapture::m_FillPolygonSkia(const std::vector<CRealPoint>& points, int colour, int, float opacity)
{
    // A fill needs three points to have an area, while the outline methods accept two and stroke
    // the line there and back.
    if (points.size() <= 2)
        return;
    RawPrimitive& p = m_Add(true);
    AddPolygon(p, points);
    SetFill(p, colour, opacity);
}

void RawPaintCapture::m_FillAndDrawPolygonSkia(const std::vector<CRealPoint>& points, bool fill, int fillColour,
                                               float fillOpacity, int penColour, int dashKind, float penWidth,
                                               float penOpacity)
{
    if (points.size() < 2)
        return;
    RawPrimitive& p = m_Add(true);
    AddPolygon(p, points);
    // Two points are stroked but not filled, so the call still leaves a visible line.
    if (fill && points.size() > 2)
        SetFill(p, fillColour, fillOpacity);
    SetPen(p, penColour, penOpacity, dashKind, penWidth, true);
}

void RawPaintCapture::m_FillPolygonWithHoles(const std::vector<CRealPoint>& outline,
                                             const std::vector<std::vector<CRealPoint>>& holes, int colour, int,
                                             float opacity)
{
    if (outline.empty())
        return;
    RawPrimitive& p = m_Add(true);
    AddPolygon(p, outline);
    for (const auto& hole : holes)
        AddPolygon(p, hole);
    SetFill(p, colour, opacity);
}

void RawPaintCapture::m_FillPolygonTextured(const std::vector<CRealPoint>&, int) { ++m_untwinned; }

// Arc edges of these polygons are taken down as straight edges: the
// generated floors have no curved walls.
void RawPaintCapture::m_FillPolygon(const std::vector<CRealPoint>& points, const std::vector<bool>&, int colour,
                                    float opacity)
{
    if (points.size() < 2)
        return;
    RawPrimitive& p = m_Add(true);
    AddPolygon(p, points);
    SetFill(p, colour, opacity);
}

void RawPaintCapture::m_DrawPolygon(const std::vector<CRealPoint>& points, const std::vector<bool>&, int colour,
                                    float penWidth)
{
    if (points.size() < 2)
        return;
    RawPrimitive& p = m_Add(true);
    AddPolygon(p, points);
    SetPen(p, colour, 1.0f, Tarvex::DashSolid, penWidth, true);
}

void RawPaintCapture::m_DrawRectangle(const CRealRect& rect, int colour, int dashKind, float width, float opacity)
{
    RawPrimitive& p = m_Add(true);
    AddRect(p, rect.m_left, rect.m_top, rect.m_right, rect.m_bottom);
    SetPen(p, colour, opacity, dashKind, width, true);
}

void RawPaintCapture::m_FillRectangle(const CRealRect& rect, int colour, float opacity)
{
    RawPrimitive& p = m_Add(true);
    // Left and top reach one unit further out than the rectangle given, which m_FillRect doesn't
    // do. The two differ in clip and transform as well, so one can't stand in for the other.
    AddRect(p, rect.m_left - 1, rect.m_top - 1, rect.m_right, rect.m_bottom);
    SetFill(p, colour, opacity, false);
}

void RawPaintCapture::m_FillEllipse(const CRealRect& rect, int colour, float opacity)
{
    RawPrimitive& p = m_Add(true);
    AddEllipseArc(p, rect, 0, 2 * kPi);
    p.ops.push_back(RawPrimitive::Close);
    SetFill(p, colour, opacity, false);
}

void RawPaintCapture::m_DrawEllipse(const CRealRect& rect, double penWidth, int colour, float opacity)
{
    RawPrimitive& p = m_Add(true);
    AddEllipseArc(p, rect, 0, 2 * kPi);
    p.ops.push_back(RawPrimitive::Close);
    // The width is raised to at least one unit before SetPen sees it, so the one-pixel pen for
    // zero widths doesn't come into play for ellipses.
    SetPen(p, colour, opacity, Tarvex::DashSolid, std::max(1.0, penWidth), true);
}

void RawPaintCapture::m_FillAndDrawEllipse(const CRealRect& rect, bool fill, int fillColour, float fillOpacity,
                                           double penWidth, int penColour, float penOpacity)
{
    RawPrimitive& p = m_Add(true);
    AddEllipseArc(p, rect, 0, 2 * kPi);
    p.ops.push_back(RawPrimitive::Close);
    if (fill)
        SetFill(p, fillColour, fillOpacity, false);
    SetPen(p, penColour, penOpacity, Tarvex::DashSolid, std::max(1.0, penWidth), true);
}

void RawPaintCapture::m_FillRoundRect(const CRealRect& rect, float radius, int colour, float opacity,
                                      int cornerRounding)
{
    RawPrimitive& p = m_Add(false);
    AddRoundRect(p, rect, radius, cornerRounding);
    SetFill(p, colour, opacity, false);
}

// The desktop surface draws no shadow.
void RawPaintCapture::m_FillRoundRectWithShadow(const CRealRect& rect, float radius, int colour, float opacity,
                                                int cornerRounding)
{
    m_FillRoundRect(rect, radius, colour, opacity, cornerRounding);
}

void RawPaintCapture::m_DrawRoundRect(const CRealRect& rect, float radius, int colour, float strokeWidth,
                                      int cornerRounding)
{
    RawPrimitive& p = m_Add(false);
    AddRoundRect(p, rect, radius, cornerRounding);
    SetPen(p, colour, 1.0f, Tarvex::DashSolid, strokeWidth, false);
}

std::unique_ptr<CQVRDrawScreenSaveBase> RawPaintCapture::m_CreateScreenSave()
{
    return std::make_unique<CaptureScreenSave>(*this);
}

// Moves the pivot to the origin, turns, and puts it down at the given point, all in plan units
// before the plan mapping. With a quarter turn, pivot (10, 0) and point (100, 100), the position
// (20, 0) goes to (100, 110). It starts from the plan matrix each time, so calls don't add up, and
// m_unclipped keeps its old transform.
void RawPaintCapture::m_SetRotatedTransform(const CMPoint& point, const CRealPoint& pivot, double angle)
{
    Affine rotation;
    const double angleMod = NormaliseAnglePositive(angle);
    rotation.xx = std::cos(angleMod);
    rotation.yx = std::sin(angleMod);
    rotation.xy = -rotation.yx;
    rotation.yy = rotation.xx;
    m_transformed = Compose(Compose(Compose(m_PlanMatrix(), Translation(point.m_x, point.m_y)), rotation),
                            Translation(-pivot.m_x, -pivot.m_y));
}

void RawPaintCapture::m_DrawTextInRect(const CRealRect& rect, const std::string& text, const TextStyle& style,
                                       int alignment)
{
    if (text.empty())
        return;
    RawPrimitive& p = m_AddText(RawPrimitive::TextKind::Paragraph, text, style, style.m_size, false);
    p.x = rect.m_left;
    p.y = rect.m_top;
    p.width = rect.m_right - rect.m_left;
    // A paragraph isn't rotated, so the angle field is free to carry the alignment: 1 centres the
    // lines, 0 sets them to the left.
    p.angle = alignment == 1 ? 1 : 0;
}

// Sets both transforms, so coordinates are device pixels for clipped and unclipped primitives
// alike.
void RawPaintCapture::m_ResetTransform() { m_transformed = m_unclipped = Affine(); }

// Also ends a rotation set by m_SetRotatedTransform, since both transforms go back to the plain
// plan mapping.
void RawPaintCapture::m_SetScaleTransform() { m_transformed = m_unclipped = m_PlanMatrix(); }

// Gradients are taken down as fills in their first colour.
void RawPaintCapture::m_FillPolygonGradient(const std::vector<CRealPoint>& points, const CRealPoint&, const CRealPoint&,
                                            int colour1, int alpha1, int, int)
{
    if (points.size() < 3)
        return;
    RawPrimitive& p = m_Add(true);
    AddPolygon(p, points);
    // The alpha comes as a byte and becomes a fraction: 128 gives about 0.5.
    SetFill(p, colour1, static_cast<float>(alpha1 / 255.0));
}

void RawPaintCapture::m_FillRectGradient(const CMRect& rect, int colour1, int, bool)
{
    RawPrimitive& p = m_Add(true);
    AddRect(p, rect.m_left, rect.m_top, rect.m_right, rect.m_bottom);
    SetFill(p, colour1, 1.0f, false);
}

CMRect RawPaintCapture::m_GetClientRect() const { return m_surface.m_GetClientRect(); }

// ---- raw painter ------------------------------------------------------------------

struct RawCairoPainter::State {
    cairo_surface_t* image = nullptr;
    // The clipped and the unclipped context, both on the image.
    cairo_t* clipped = nullptr;
    // Is given no clip at any time, so unclipped primitives can be painted between clipped ones
    // without taking the clip off and putting it back.
    cairo_t* unclipped = nullptr;
    PangoLayout* layout = nullptr;
    PangoFontDescription* font = nullptr;
    // Paragraph layouts kept per text, font, size, width and alignment, made
    // in the shared layout's context, as the editor's surface keeps them; at
    // most 512, all dropped when full.
    using ParagraphKey = std::tuple<std::string, std::string, bool, bool, double, int, bool>;
    // The map holds the only reference to each layout, so dropping an entry has to go with
    // g_object_unref.
    std::map<ParagraphKey, PangoLayout*> paragraphs;
    // The transform the shared context was last brought up to date with.
    cairo_t* updatedFor = nullptr;
    // Compared exactly with the current matrix; while updatedFor is null the first text brings the
    // context up to date whatever stands here.
    std::array<double, 6> updatedMatrix{};
    cairo_surface_t* saved = nullptr;
    // Each entry holds the four corners of one clip as x and y in device pixels, the innermost
    // clip last.
    std::vector<std::array<double, 8>> clips;
    int width = 0;
    int height = 0;
    // Pictures decoded by m_LoadPng.
    std::vector<cairo_surface_t*> pictures;
};

// Both contexts draw on the one image, which starts out transparent. No later call clears it, so a
// second m_Paint draws over the result of the first.
RawCairoPainter::RawCairoPainter(int width, int height) : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    s.width = width;
    s.height = height;
    s.image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    s.clipped = cairo_create(s.image);
    s.unclipped = cairo_create(s.image);
    s.layout = pango_cairo_create_layout(s.unclipped);
    pango_cairo_context_set_resolution(pango_layout_get_context(s.layout), 96.0);
    s.font = pango_font_description_new();
}

RawCairoPainter::~RawCairoPainter()
{
    State& s = *m_state;
    for (const auto& kept : s.paragraphs)
        g_object_unref(kept.second);
    pango_font_description_free(s.font);
    g_object_unref(s.layout);
    cairo_destroy(s.clipped);
    cairo_destroy(s.unclipped);
    if (s.saved != nullptr)
        cairo_surface_destroy(s.saved);
    for (cairo_surface_t* picture : s.pictures)
        cairo_surface_destroy(picture);
    cairo_surface_destroy(s.image);
}

// Returns the number to give to m_PaintImage, or -1 if the file can't be read. Cairo hands back a
// surface in an error state rather than null, so its status is what has to be tested.
int RawCairoPainter::m_LoadPng(const std::string& path)
{
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(picture);
        return -1;
    }
    m_state->pictures.push_back(picture);
    return static_cast<int>(m_state->pictures.size()) - 1;
}

void RawCairoPainter::m_PaintImage(int picture, double left, double top, double right, double bottom)
{
    State& s = *m_state;
    if (picture < 0 || static_cast<size_t>(picture) >= s.pictures.size())
        return;
    cairo_surface_t* source = s.pictures[static_cast<size_t>(picture)];
    const int w = cairo_image_surface_get_width(source);
    const int h = cairo_image_surface_get_height(source);
    // The picture is centred in the box at its own size, not stretched, and moved to a whole pixel
    // so that it is copied without blurring. For a box from 10 to 111 and a width of 50 this is 10
    // + 25.5, rounded down to 35.
    const double x = std::floor(left + (right - left - w) / 2);
    const double y = std::floor(top + (bottom - top - h) / 2);
    cairo_save(s.clipped);
    cairo_identity_matrix(s.clipped);
    cairo_translate(s.clipped, x, y);
    cairo_set_source_surface(s.clipped, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(s.clipped), CAIRO_FILTER_GOOD);
    cairo_paint(s.clipped);
    cairo_restore(s.clipped);
}

namespace {

// Brings the shared Pango context up to date with the Cairo context's
// transform, only when it differs from the last update's.
void UpdateContextFor(RawCairoPainter::State& s, cairo_t* cr)
{
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    const std::array<double, 6> now{matrix.xx, matrix.yx, matrix.xy, matrix.yy, matrix.x0, matrix.y0};
    // Updating makes Pango lay text out anew, so it is avoided when nothing has changed. The kept
    // paragraphs share this layout's context, so one update serves them too. The context pointer
    // is compared as well, because the clipped and unclipped contexts can have equal matrices.
    if (cr != s.updatedFor || now != s.updatedMatrix) {
        pango_cairo_update_layout(cr, s.layout);
        s.updatedFor = cr;
        s.updatedMatrix = now;
    }
}

// Red is the lowest byte: 0x336699 gives red 0.6, green 0.4 and blue 0.2.
void SourceOf(cairo_t* cr, int colour, double alpha)
{
    cairo_set_source_rgba(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0,
                          alpha);
}

void BuildPath(cairo_t* cr, const RawPrimitive& p)
{
    cairo_new_path(cr);
    size_t v = 0;
    for (uint8_t op : p.ops) {
        switch (op) {
        case RawPrimitive::Move:
            cairo_move_to(cr, p.values[v], p.values[v + 1]);
            v += 2;
            break;
        case RawPrimitive::Line:
            cairo_line_to(cr, p.values[v], p.values[v + 1]);
            v += 2;
            break;
        case RawPrimitive::Close:
            cairo_close_path(cr);
            break;
        case RawPrimitive::Arc: {
            const double* a = &p.values[v];
            // The unit circle is stretched into the ellipse under a temporary transform. The path
            // survives the restore, but the scale doesn't, so a later stroke keeps an even pen
            // width all the way round.
            cairo_save(cr);
            cairo_translate(cr, a[0], a[1]);
            cairo_scale(cr, a[2], a[3]);
            if (a[6] != 0)
                cairo_arc_negative(cr, 0, 0, 1, a[4], a[5]);
            else
                cairo_arc(cr, 0, 0, 1, a[4], a[5]);
            cairo_restore(cr);
            v += 7;
            break;
        }
        case RawPrimitive::Curve:
            cairo_curve_to(cr, p.values[v], p.values[v + 1], p.values[v + 2], p.values[v + 3], p.values[v + 4],
                           p.values[v + 5]);
            v += 6;
            break;
        default:
            break;
        }
    }
}

void SetMatrix(cairo_t* cr, const Affine& m)
{
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
    cairo_set_matrix(cr, &matrix);
}

void ApplyClip(cairo_t* cr, const std::vector<std::array<double, 8>>& clips)
{
    // Cairo can only narrow an existing clip, so it is removed before a new one is set. Only the
    // innermost rectangle applies; the outer ones are kept for when it is popped. An active clip
    // leaves the identity matrix behind, which m_Paint replaces before it draws.
    cairo_reset_clip(cr);
    if (clips.empty())
        return;
    const auto& c = clips.back();
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, c[0], c[1]);
    for (size_t i = 1; i < 4; ++i)
        cairo_line_to(cr, c[2 * i], c[2 * i + 1]);
    cairo_close_path(cr);
    cairo_clip(cr);
}

} // namespace

std::string RawCairoPainter::m_EncodePng()
{
    std::string bytes;
    cairo_surface_flush(m_state->image);
    cairo_surface_write_to_png_stream(
        m_state->image,
        [](void* closure, const unsigned char* data, unsigned int length) {
            // Cairo delivers the file in several pieces, each appended to the string passed
            // through as closure. The lambda captures nothing, as it has to convert to a plain C
            // function pointer.
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    return bytes;
}

void RawCairoPainter::m_Paint(std::span<const RawPrimitive> primitives)
{
    State& s = *m_state;
    for (const RawPrimitive& p : primitives) {
        switch (p.kind) {
        case RawPrimitive::Kind::PushClip:
            s.clips.push_back(p.clip);
            ApplyClip(s.clipped, s.clips);
            continue;
        case RawPrimitive::Kind::PopClip:
            // The depth is at least 1, as m_PopClip records no other, so the subtraction doesn't
            // wrap. With three clips and depth 2 one remains; the minimum keeps the resize from
            // adding empty clips.
            s.clips.resize(std::min(s.clips.size(), static_cast<size_t>(p.x) - 1));
            ApplyClip(s.clipped, s.clips);
            continue;
        case RawPrimitive::Kind::SaveScreen: {
            if (s.saved == nullptr)
                s.saved = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.width, s.height);
            cairo_t* copy = cairo_create(s.saved);
            // Replaces the pixels together with their alpha. The default operator would blend the
            // image with what an earlier save left on this reused surface.
            cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(copy, s.image, 0, 0);
            cairo_paint(copy);
            cairo_destroy(copy);
            continue;
        }
        case RawPrimitive::Kind::RestoreScreen: {
            if (s.saved == nullptr)
                continue;
            // The unclipped context brings back the whole picture even while a clip is active. Its
            // operator has to return to OVER afterwards, or every later translucent primitive on
            // it would replace the pixels instead of blending.
            cairo_t* cr = s.unclipped;
            cairo_identity_matrix(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(cr, s.saved, 0, 0);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            continue;
        }
        default:
            break;
        }
        cairo_t* cr = p.clipped ? s.clipped : s.unclipped;
        // Set anew for each primitive, which also clears what clips and the translations and
        // rotations of earlier texts left on the context.
        SetMatrix(cr, p.matrix);
        if (p.kind == RawPrimitive::Kind::Path) {
            BuildPath(cr, p);
            if (p.fill) {
                SourceOf(cr, p.fillColour, p.fillAlpha);
                cairo_set_fill_rule(cr, p.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
                // The stroke needs the same path after the fill, and it comes second so that the
                // inner half of the pen isn't covered.
                if (p.stroke)
                    cairo_fill_preserve(cr);
                else
                    cairo_fill(cr);
            }
            if (p.stroke) {
                SourceOf(cr, p.penColour, p.penAlpha);
                cairo_set_line_width(cr, p.penWidth);
                if (p.dashKind == Tarvex::DashDashes) {
                    const double dashes[] = {6 * p.dashUnit, 4 * p.dashUnit};
                    cairo_set_dash(cr, dashes, 2, p.dashOffset);
                } else if (p.dashKind == Tarvex::DashDots) {
                    const double dashes[] = {3 * p.dashUnit, 3 * p.dashUnit};
                    cairo_set_dash(cr, dashes, 2, p.dashOffset);
                } else {
                    // A dash pattern stays on the context, so solid lines have to switch it off.
                    cairo_set_dash(cr, nullptr, 0, 0);
                }
                cairo_stroke(cr);
            }
            continue;
        }
        const bool paragraph = p.textKind == RawPrimitive::TextKind::Paragraph;
        if (paragraph) {
            // A paragraph in its kept layout, placed without a transform.
            const int width = p.width > 0 ? static_cast<int>(p.width * PANGO_SCALE) : -1;
            // Position and colour aren't part of the key, so the same text in another place or
            // colour uses the same layout. The width is compared in Pango's whole units; -1 stands
            // for no wrapping.
            State::ParagraphKey key(p.text, p.fontName, p.bold, p.italic, p.size, width, p.angle == 1);
            auto found = s.paragraphs.find(key);
            if (found == s.paragraphs.end()) {
                if (s.paragraphs.size() >= 512) {
                    for (const auto& kept : s.paragraphs)
                        g_object_unref(kept.second);
                    s.paragraphs.clear();
                }
                PangoLayout* made = pango_layout_new(pango_layout_get_context(s.layout));
                PangoFontDescription* font = pango_font_description_new();
                pango_font_description_set_family(font, p.fontName.c_str());
                pango_font_description_set_weight(font, p.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
                pango_font_description_set_style(font, p.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
                // The size is absolute, in user units rather than points, and is held at 0.1 or
                // more so that a zero or negative size doesn't reach Pango.
                pango_font_description_set_absolute_size(font, std::max(p.size, 0.1) * PANGO_SCALE);
                pango_layout_set_font_description(made, font);
                pango_font_description_free(font);
                pango_layout_set_width(made, width);
                pango_layout_set_wrap(made, PANGO_WRAP_WORD_CHAR);
                pango_layout_set_alignment(made, p.angle == 1 ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
                pango_layout_set_text(made, p.text.data(), static_cast<int>(p.text.size()));
                found = s.paragraphs.emplace(std::move(key), made).first;
            }
            UpdateContextFor(s, cr);
            SourceOf(cr, p.textColour, 1.0);
            cairo_move_to(cr, p.x, p.y);
            pango_cairo_show_layout(cr, found->second);
            cairo_new_path(cr);
            continue;
        }
        // Text, in one layout and one font description set for each text.
        pango_font_description_set_family(s.font, p.fontName.c_str());
        pango_font_description_set_weight(s.font, p.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(s.font, p.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_font_description_set_absolute_size(s.font, std::max(p.size, 0.1) * PANGO_SCALE);
        // The layout is shared by all texts that aren't paragraphs, so font, width, alignment and
        // text are set each time and nothing carries over from the one before.
        pango_layout_set_font_description(s.layout, s.font);
        pango_layout_set_width(s.layout, -1);
        pango_layout_set_alignment(s.layout, PANGO_ALIGN_LEFT);
        pango_layout_set_text(s.layout, p.text.data(), static_cast<int>(p.text.size()));
        // The origin moves to the text's point before any rotation, so the text turns about that
        // point and dx and dy below are measured along the turned axes.
        cairo_translate(cr, p.x, p.y);
        double dx = 0;
        double dy = 0;
        switch (p.textKind) {
        case RawPrimitive::TextKind::Centred:
        case RawPrimitive::TextKind::Label: {
            if (p.textKind == RawPrimitive::TextKind::Label)
                cairo_rotate(cr, p.angle);
            PangoRectangle ink;
            pango_layout_get_extents(s.layout, &ink, nullptr);
            const double left = ink.x / double(PANGO_SCALE), top = ink.y / double(PANGO_SCALE);
            const double w = ink.width / double(PANGO_SCALE), h = ink.height / double(PANGO_SCALE);
            // Centres the ink, the box the glyphs really cover, rather than the line's full
            // height. Ink that starts at 1 and is 20 wide gives dx = -11 and so runs from -10 to
            // 10.
            dx = -left - w / 2;
            dy = -top - h / 2;
            if (p.textKind == RawPrimitive::TextKind::Label && p.backgroundAlpha > 0) {
                cairo_new_path(cr);
                // Leaves a margin of two units at the sides and one above and below: ink of 20 x 8
                // gets a box of 24 x 10 from (-12, -5). It is filled before the text is shown, or
                // it would hide it.
                cairo_rectangle(cr, -w / 2 - 2, -h / 2 - 1, w + 4, h + 2);
                SourceOf(cr, p.backgroundColour, Alpha(p.backgroundAlpha));
                cairo_fill(cr);
            }
            break;
        }
        case RawPrimitive::TextKind::Rotated: {
            cairo_rotate(cr, p.angle);
            int w = 0;
            int h = 0;
            pango_layout_get_size(s.layout, &w, &h);
            // Centred across by the logical width, but vertically by half the style's size kept in
            // width, so the height doesn't depend on the glyphs. A style size of 12 and a text 30
            // wide give (-15, -6).
            dx = -w / double(PANGO_SCALE) / 2;
            dy = -p.width / 2;
            break;
        }
        default:
            break;
        }
        // Has to come after the translation and rotation, since the text is laid out for the
        // matrix in force here.
        UpdateContextFor(s, cr);
        SourceOf(cr, p.textColour, 1.0);
        cairo_move_to(cr, dx, dy);
        pango_cairo_show_layout(cr, s.layout);
        cairo_new_path(cr);
    }
    // Leaves no transform behind on either context. Clips still open at the end of the list do
    // stay on the stack for the next call.
    cairo_identity_matrix(s.clipped);
    cairo_identity_matrix(s.unclipped);
}

} // namespace tarvex_bench
