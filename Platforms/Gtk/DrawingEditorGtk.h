#pragma once
// The drawing surface on Linux: a Cairo image the size of the view's client
// area, drawn through two Cairo contexts on the same pixels. The image is
// ARGB32 (transparent where nothing is drawn) unless the settings ask for an
// opaque one, and has as many pixels per unit as the settings' device scale.
//
// - The "transformed" context carries the clip stack and the world transform
//   (plan transform, rotated transform): lines, arcs, Beziers, polygons,
//   rectangles, ellipses, regions, gradients, textures, images and the
//   rotated text.
// - The "unclipped" context has its own transform (the plan transform only)
//   and never a clip: the exact rectangles, the rounded rectangles, the
//   labels, single lines and paragraphs of text, and the polygons when the
//   polygon switch is on.
//
// Partial repaints draw into the same client-sized image, so every pixel
// lands where it belongs; the window copies the part it needs. Text is laid
// out by Pango at 96 dots per inch. Nothing here needs a display.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/Drawing.h"
#include "Platforms/Gtk/CairoHandles.h"

class TypefaceCache;

class DrawingEditorGtk : public Tarvex::Drawing {
public:
    // The editor's switches that change how the surface draws.
    struct Settings {
        // Anti-aliased lines, shapes and text (on in the editor).
        bool antiAlias = true;
        // Polygons through the unclipped context with hard-edged fills.
        bool skiaPolygons = false;
        // Device kind: 1 is the desktop; shadows are drawn for the others.
        int deviceKind = 1;
        // Turns shadows on for the desktop too.
        bool shadowsOnDesktop = false;
        // Font name of a text style's font id; empty means the standard
        // table (0 "Tahoma", 1 "Arial", 2 "Segoe UI", 3 "Courier New").
        std::function<std::string(int)> fontName;
        // The view's client rectangle as the editor reports it; all zero
        // means the whole image.
        CMRect clientRect;
        // An opaque image (RGB24, black where nothing is drawn): a window's
        // frame, which the editor covers whole, is copied to the screen far
        // faster than one with an alpha channel.
        bool opaque = false;
        // Image pixels per unit of the drawing (the screen's scale: 2 at
        // double resolution), so that the drawing is as sharp as the screen.
        int deviceScale = 1;
        // A surface to draw on in place of a new image (a PDF page, or an
        // image with a device scale of its own), shared with the caller;
        // width and height are then its size in drawing units, and opaque
        // and deviceScale do not apply. The pixel readers and m_WritePng
        // need an image surface.
        cairo_surface_t* target = nullptr;
    };

    // A surface over a new image of width x height units (transparent, or
    // black when opaque).
    // The typeface cache and the image store are borrowed and may be null
    // (the surface then keeps a cache of its own).
    DrawingEditorGtk(Tarvex::editor::CurrentCycle* cycle, const CQVRMapping& mapping, int width, int height,
                     CPNGStore* imageStore, TypefaceCache* typefaces, Settings settings);
    DrawingEditorGtk(const CQVRMapping& mapping, int width, int height, CPNGStore* imageStore = nullptr,
                     TypefaceCache* typefaces = nullptr);
    ~DrawingEditorGtk() override;

    // --- Tarvex::Drawing -----------------------------------------------------
    std::shared_ptr<void> m_GetSkiaSurface() override;
    int m_GetDpiY() override;
    void m_DrawRotatedText(CQVRBaseApp_Edit* editor, const CRealPoint& point, const std::string& text,
                           const TextStyle& style, double angle) override;
    void m_DrawTextSkia(CQVRBaseApp_Edit* editor, const CRealPoint& point, const std::string& text,
                        const TextStyle& style, double angle, float backgroundOpacity, int backgroundColour) override;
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
    bool m_DrawImage(int index, const CMRect& rect, bool fit, bool faded) override;
    void m_DrawPolygonSkia(const std::vector<CRealPoint>& points, int colour, int dashKind, float width,
                           float opacity) override;
    void m_FillPolygonSkia(const std::vector<CRealPoint>& points, int colour, int unused, float opacity) override;
    // Fill and outline go to the same context, so one path serves both.
    void m_FillAndDrawPolygonSkia(const std::vector<CRealPoint>& points, bool fill, int fillColour, float fillOpacity,
                                  int penColour, int dashKind, float penWidth, float penOpacity) override;
    void m_FillPolygonWithHoles(const std::vector<CRealPoint>& outline,
                                const std::vector<std::vector<CRealPoint>>& holes, int colour, int unused,
                                float opacity) override;
    void m_FillPolygonTextured(const std::vector<CRealPoint>& points, int imageIndex) override;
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
    // The chain's pieces as one path: the fan's triangles filled together
    // (their union, as the separate fills cover it, without seams between
    // them), then the pieces stroked as one line.
    bool m_DrawBezierChain(const std::vector<CRealPoint>& points, const CRealPoint& fanCentre, int lineColour,
                           float lineWidth, bool fill, int fillColour, float fillOpacity) override;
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

    // --- the image -------------------------------------------------------------

    // The image drawn on (owned by the surface); the window paints it.
    cairo_surface_t* m_GetImage() const { return m_image.get(); }
    int m_GetWidth() const { return m_width; }
    int m_GetHeight() const { return m_height; }
    // A pixel of the image (in image pixels: units times the device scale)
    // with its alpha undone: 0x00BBGGRR, and its alpha (0..255; 255 on an
    // opaque image).
    uint32_t m_GetPixelColour(int x, int y) const;
    int m_GetPixelAlpha(int x, int y) const;
    // True while neither Cairo context has met an error (a context in error
    // silently draws nothing more).
    bool m_IsHealthy() const;
    // Writes the image as a PNG file; false when it cannot be written.
    bool m_WritePng(const std::string& path);
    // Fills the whole image with a colour at full opacity, ignoring clip
    // and transforms.
    void m_Clear(int colour);
    // The font name of a style's font id.
    std::string m_GetFontName(int fontId) const;

    // Paints an image into the transformed context (clipped and
    // transformed) with its top left at (x, y), scaled to w x h, at the
    // given alpha.
    void m_PaintSurface(cairo_surface_t* surface, double x, double y, double w, double h, double alpha);

private:
    class DrawStateGtk;
    friend class DrawStateGtk;

    void m_ApplyStroke(cairo_t* cr, int colour, float opacity, int dashKind, float width, bool scaledDashes);
    void m_PathPolygon(cairo_t* cr, const std::vector<CRealPoint>& points);
    void m_PathArcPolygon(cairo_t* cr, const std::vector<CRealPoint>& points, const std::vector<bool>& arcFlags);
    void m_PathEllipseArc(cairo_t* cr, const CRealRect& rect, double startAngle, double sweepAngle);
    void m_PathRoundRect(cairo_t* cr, const CRealRect& rect, double radius, int cornerRounding);
    void m_PaintSoftShadow(const CRealRect& rect, float radius, int cornerRounding);
    void m_PopClip(size_t depth);
    void m_ReapplyClips();

    struct ResolvedFont;
    ResolvedFont m_ResolveFont(const TextStyle& style, double size) const;
    // The surface's text layout made ready for one line of text on the
    // context.
    PangoLayout* m_TextLayout(cairo_t* cr);
    // A layout of the text in the font, wrapped at the width (Pango units,
    // -1 for none) with the alignment, kept for the next text alike: the
    // many labels a frame draws show few different texts, and a kept layout
    // is laid out again only when the context's transform or rendering
    // changed since (they share the surface layout's context).
    PangoLayout* m_KeptTextLayout(cairo_t* cr, const ResolvedFont& font, const std::string& text, int width,
                                  int alignment);

    int m_width = 0;
    int m_height = 0;
    Settings m_settings;
    CairoSupport::CairoSurface m_image;
    CairoSupport::CairoContext m_transformed;
    CairoSupport::CairoContext m_unclipped;
    // The one layout every text of the surface is laid out in, made on first
    // use; the sub-pixel switch it was last set up for.
    CairoSupport::PangoLayoutHandle m_textLayout;
    bool m_textLayoutSubpixel = false;
    // The context and transform the layouts' shared Pango context was last
    // brought up to date with (Pango counts every update as a change, which
    // lays every layout out again).
    const cairo_t* m_textLayoutCairo = nullptr;
    std::array<double, 6> m_textLayoutMatrix{};
    // The layouts m_KeptTextLayout keeps, made on first use.
    struct KeptLayouts;
    std::unique_ptr<KeptLayouts> m_keptLayouts;
    TypefaceCache* m_typefaces = nullptr;
    std::unique_ptr<TypefaceCache> m_ownTypefaces;
    // Clip rectangles in device space, as the four corners of each.
    std::vector<std::array<CRealPoint, 4>> m_clips;
    // Tells the saved states whether the surface still exists.
    std::shared_ptr<bool> m_alive;
};
