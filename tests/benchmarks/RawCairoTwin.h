#pragma once

// The raw twin of a paint on the Cairo surface, for the painting benchmarks:
// a drawing surface that takes down every primitive a paint asks for (paths
// with their fills and strokes, texts, clips, screen saves) with the
// transform in force, and a painter that draws that list with plain Cairo and
// Pango calls on an image of its own. The list is taken once, outside the
// timed loops; drawing it is the floor a paint of the same primitives cannot
// go below, so the project's paint time over the twin's is its overhead.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "drawing/Drawing.h"

class DrawingEditorGtk;

namespace tarvex_bench {

// A 2-D affine transform as Cairo keeps it: x' = xx x + xy y + x0,
// y' = yx x + yy y + y0.
struct Affine {
    double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
};

struct RawPrimitive {
    enum class Kind : uint8_t { Path, Text, PushClip, PopClip, SaveScreen, RestoreScreen };
    enum class TextKind : uint8_t { AtPoint, Centred, Label, Rotated, Paragraph };
    // Path operations: move, line, close, elliptical arc (centre, radii,
    // start and end angle, negative flag), cubic curve.
    enum Op : uint8_t { Move, Line, Close, Arc, Curve };

    Kind kind = Kind::Path;
    // Drawn through the clipped context (the surface's transformed engine).
    bool clipped = false;
    Affine matrix;
    std::vector<uint8_t> ops;
    std::vector<double> values;
    bool fill = false;
    bool evenOdd = true;
    int fillColour = 0;
    double fillAlpha = 1;
    bool stroke = false;
    int penColour = 0;
    double penAlpha = 1;
    // In user units; 0 draws one device pixel wide.
    double penWidth = 0;
    int dashKind = 0;
    double dashUnit = 1;
    double dashOffset = 0;
    // Text.
    TextKind textKind = TextKind::AtPoint;
    std::string text;
    std::string fontName;
    double size = 0;
    bool bold = false;
    bool italic = false;
    int textColour = 0;
    double x = 0, y = 0, angle = 0, width = 0;
    float backgroundAlpha = 0;
    int backgroundColour = 0;
    // A clip: its four corners in device pixels.
    std::array<double, 8> clip{};
};

// Takes down what is painted on it; measuring, font names, the client
// rectangle and the mapping come from the surface the paint is meant for.
class RawPaintCapture : public Tarvex::Drawing {
public:
    explicit RawPaintCapture(DrawingEditorGtk& surface);

    std::vector<RawPrimitive> m_primitives;
    // Calls drawn nowhere in the twin (images, textured fills).
    int m_untwinned = 0;

    std::shared_ptr<void> m_GetSkiaSurface() override { return nullptr; }
    int m_GetDpiY() override { return 96; }
    void m_DrawRotatedText(CQVRBaseApp_Edit*, const CRealPoint& point, const std::string& text, const TextStyle& style,
                           double angle) override;
    void m_DrawTextSkia(CQVRBaseApp_Edit*, const CRealPoint& point, const std::string& text, const TextStyle& style,
                        double angle, float backgroundOpacity, int backgroundColour) override;
    void m_FillPie(const CRealRect& rect, float startAngle, float sweepAngle, int colour, float opacity) override;
    void m_DrawArc(const CRealRect& rect, float startAngle, float sweepAngle, int colour, float penWidth,
                   float opacity) override;
    void m_DrawBezier(const CRealPoint& start, const CRealPoint& control1, const CRealPoint& control2,
                      const CRealPoint& end, int colour, float penWidth, float opacity) override;
    void m_FillBezierRegion(const std::vector<Tarvex::BezierSegment>& outline,
                            const std::vector<std::vector<Tarvex::BezierSegment>>& holes, int colour,
                            float opacity) override;
    void m_DrawBezierShape(const std::vector<Tarvex::BezierSegment>& segments, int penColour, float penWidth,
                           float penOpacity, int fillColour, float fillOpacity) override;
    void m_DrawArcShape(const CRealRect& rect, float startAngle, float sweepAngle, const CRealPoint& arcStart,
                        const CRealPoint& arcEnd, int fillColour, float fillOpacity, int penColour, float penWidth,
                        float penOpacity) override;
    std::unique_ptr<Tarvex::IDrawState> m_ClipToRect(const CMRect& rect) override;
    std::unique_ptr<CQVRDrawTextMeasurer> m_CreateTextMeasurer() override;
    void m_FillRect(const CRealRect& rect, int colour, float opacity) override;
    void m_DrawRect(const CRealRect& rect, float strokeWidth, int colour, float opacity) override;
    void m_DrawLine(const CRealPoint& from, const CRealPoint& to, int colour, float opacity, int dashKind,
                    float width) override;
    void m_DrawTextAtPoint(const CRealPoint& point, const std::string& text, const TextStyle& style,
                           int centred) override;
    void m_FillTextBackground(const CRealPoint& point, const std::string& text, const TextStyle& style, int centred,
                              int colour) override;
    bool m_DrawImage(int, const CMRect&, bool, bool) override;
    void m_DrawPolygonSkia(const std::vector<CRealPoint>& points, int colour, int dashKind, float width,
                           float opacity) override;
    void m_FillPolygonSkia(const std::vector<CRealPoint>& points, int colour, int unused, float opacity) override;
    void m_FillAndDrawPolygonSkia(const std::vector<CRealPoint>& points, bool fill, int fillColour, float fillOpacity,
                                  int penColour, int dashKind, float penWidth, float penOpacity) override;
    void m_FillPolygonWithHoles(const std::vector<CRealPoint>& outline,
                                const std::vector<std::vector<CRealPoint>>& holes, int colour, int unused,
                                float opacity) override;
    void m_FillPolygonTextured(const std::vector<CRealPoint>&, int) override;
    void m_FillPolygon(const std::vector<CRealPoint>& points, const std::vector<bool>& arcFlags, int colour,
                       float opacity) override;
    void m_DrawPolygon(const std::vector<CRealPoint>& points, const std::vector<bool>& arcFlags, int colour,
                       float penWidth) override;
    void m_DrawRectangle(const CRealRect& rect, int colour, int dashKind, float width, float opacity) override;
    void m_FillRectangle(const CRealRect& rect, int colour, float opacity) override;
    void m_FillEllipse(const CRealRect& rect, int colour, float opacity) override;
    void m_DrawEllipse(const CRealRect& rect, double penWidth, int colour, float opacity) override;
    void m_FillAndDrawEllipse(const CRealRect& rect, bool fill, int fillColour, float fillOpacity, double penWidth,
                              int penColour, float penOpacity) override;
    void m_FillRoundRect(const CRealRect& rect, float radius, int colour, float opacity, int cornerRounding) override;
    void m_FillRoundRectWithShadow(const CRealRect& rect, float radius, int colour, float opacity,
                                   int cornerRounding) override;
    void m_DrawRoundRect(const CRealRect& rect, float radius, int colour, float strokeWidth,
                         int cornerRounding) override;
    std::unique_ptr<CQVRDrawScreenSaveBase> m_CreateScreenSave() override;
    void m_SetRotatedTransform(const CMPoint& point, const CRealPoint& pivot, double angle) override;
    void m_DrawTextInRect(const CRealRect& rect, const std::string& text, const TextStyle& style,
                          int alignment) override;
    void m_ResetTransform() override;
    void m_SetScaleTransform() override;
    void m_FillPolygonGradient(const std::vector<CRealPoint>& points, const CRealPoint& from, const CRealPoint& to,
                               int colour1, int alpha1, int colour2, int alpha2) override;
    void m_FillRectGradient(const CMRect& rect, int colour1, int colour2, bool vertical) override;
    CMRect m_GetClientRect() const override;

    // Used by the clip states and screen saves.
    void m_PopClip(size_t depth);
    void m_AddMarker(RawPrimitive::Kind kind);

private:
    RawPrimitive& m_Add(bool transformedEngine);
    RawPrimitive& m_AddText(RawPrimitive::TextKind kind, const std::string& text, const TextStyle& style, double size,
                            bool transformedEngine);
    Affine m_PlanMatrix() const;

    DrawingEditorGtk& m_surface;
    Affine m_transformed;
    Affine m_unclipped;
    size_t m_clipDepth = 0;
};

// Draws captured primitives with plain Cairo and Pango calls on an ARGB32
// image of its own, through one context and one text layout; paragraphs keep
// their layouts between paints, as the editor's surface keeps them.
class RawCairoPainter {
public:
    RawCairoPainter(int width, int height);
    ~RawCairoPainter();
    RawCairoPainter(const RawCairoPainter&) = delete;
    RawCairoPainter& operator=(const RawCairoPainter&) = delete;

    void m_Paint(std::span<const RawPrimitive> primitives);
    // Decodes a PNG file once, for m_PaintImage; -1 when it does not decode.
    int m_LoadPng(const std::string& path);
    // Paints a decoded picture at its own size, centred in the rectangle, as
    // the surface draws an image that is not fitted.
    void m_PaintImage(int picture, double left, double top, double right, double bottom);
    // The image as a PNG file's bytes.
    std::string m_EncodePng();

    // The painter's Cairo and Pango objects (RawCairoTwin.cpp).
    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace tarvex_bench
