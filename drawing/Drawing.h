#pragma once
// The drawing surface: every plan, overlay and UI drawing goes through this
// interface. Each platform implements it once (on Linux over Cairo and Pango).
//
// Conventions shared by all operations:
// - Coordinates are doubles in device pixels until m_SetScaleTransform is
//   applied, plan units after it. Integer rectangles are left, top, right,
//   bottom.
// - A colour is 0x00BBGGRR (red in the low byte); an opacity is 0..1.
// - Angles are radians; arcs sweep by increasing angle, measured from +x
//   towards +y (clockwise on the screen, whose y grows downwards).
// - The text operations take a TextStyle (font id, size in pixels, weight 1
//   for bold, colour, italic and underline flags).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CRealPoint.h"
#include "core/CRealRect.h"
#include "drawing/CQVRMapping.h"

#include "core/TextStyle.h"
class CMetaDraw;
class CPNGStore;
class CQVRBaseApp_Edit;
class CQVRDrawTextMeasurer;
class CQVRDrawScreenSaveBase;

namespace Tarvex {
namespace editor {
class CurrentCycle;
}

// Dash pattern of a stroke: 0 solid, 1 dashes of 6 on and 4 off, 2 dots of
// 3 on and 3 off.
enum DashKind : int {
    DashSolid = 0,
    DashDashes = 1,
    DashDots = 2,
};

// Which corners of a rounded rectangle are rounded; any other value rounds
// nothing.
enum CornerRounding : int {
    RoundNone = 0,
    RoundAll = 1,
    RoundTop = 2,    // top left and top right
    RoundBottom = 3, // bottom right and bottom left
    RoundLeft = 4,   // top left and bottom left
    RoundRight = 5,  // top right and bottom right
};

// One cubic Bezier segment: start, first control, second control, end.
using BezierSegment = std::array<CRealPoint, 4>;

// The point at t = j / 16 of a cubic Bezier segment, by de Casteljau steps
// that each replace point m by ((16 - j) * point m + j * point m+1) / 16.
CRealPoint EvaluateBezier16(const BezierSegment& segment, int j);

// The resolved colours and pen of a display list's arc record.
struct ArcRecordStyle {
    int penColour = 0;
    // Plan units; 0 means 5.
    int penWidth = 0;
    int fillColour = 0;
    bool fill = false;
};

// A saved drawing state, returned by m_ClipToRect; destroying it puts back
// the clip that was in force before. States must be destroyed in reverse
// order of creation and before the surface.
class IDrawState {
public:
    virtual ~IDrawState() = default;
};

class Drawing {
public:
    Drawing() = default;
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    virtual ~Drawing();

    // --- surface ---------------------------------------------------------

    // A shared handle on the raster surface the "unclipped" engine draws
    // on; empty when there is none. The platform decides its type.
    virtual std::shared_ptr<void> m_GetSkiaSurface() = 0;
    // Vertical dots per inch of the target.
    virtual int m_GetDpiY() = 0;
    // Copies every value of the mapping into the surface's copy.
    virtual void m_SetMapping(const CQVRMapping& mapping);

    // --- text ------------------------------------------------------------

    // The text centred on the point and turned by the angle about it, at
    // 1/1.2 of the style's size. Leaves the transform it found in place.
    virtual void m_DrawRotatedText(CQVRBaseApp_Edit* editor, const CRealPoint& point, const std::string& text,
                                   const TextStyle& style, double angle)
        = 0;
    // A label centred on the point and turned by the angle, at 1/1.2 of the
    // style's size, over a rounded box in the background colour when the
    // background opacity is above 0. Never clipped.
    virtual void m_DrawTextSkia(CQVRBaseApp_Edit* editor, const CRealPoint& point, const std::string& text,
                                const TextStyle& style, double angle, float backgroundOpacity, int backgroundColour)
        = 0;

    // --- arcs and curves ---------------------------------------------------

    // Fills the pie of the ellipse inscribed in the rectangle. The start
    // angle is the direction from the arc's start point to the centre; the
    // surface adds half a turn.
    virtual void m_FillPie(const CRealRect& rect, float startAngle, float sweepAngle, int colour, float opacity) = 0;
    // Strokes the elliptical arc, angles as for m_FillPie.
    virtual void m_DrawArc(const CRealRect& rect, float startAngle, float sweepAngle, int colour, float penWidth,
                           float opacity)
        = 0;
    virtual void m_DrawBezier(const CRealPoint& start, const CRealPoint& control1, const CRealPoint& control2,
                              const CRealPoint& end, int colour, float penWidth, float opacity)
        = 0;
    // Fills the outline minus the holes.
    virtual void m_FillBezierRegion(const std::vector<BezierSegment>& outline,
                                    const std::vector<std::vector<BezierSegment>>& holes, int colour, float opacity)
        = 0;
    // A closed Bezier shape, filled when the fill opacity is above 0, then
    // outlined when the pen opacity is above 0 (even-odd rule).
    virtual void m_DrawBezierShape(const std::vector<BezierSegment>& segments, int penColour, float penWidth,
                                   float penOpacity, int fillColour, float fillOpacity)
        = 0;
    // The arc (angles as for m_FillPie) closed by the straight segment
    // between its two end points; filled, then outlined.
    virtual void m_DrawArcShape(const CRealRect& rect, float startAngle, float sweepAngle, const CRealPoint& arcStart,
                                const CRealPoint& arcEnd, int fillColour, float fillOpacity, int penColour,
                                float penWidth, float penOpacity)
        = 0;

    // --- clipping and measuring -------------------------------------------

    // Clips the later transformed drawing to the rectangle, which replaces
    // the clip in force until the returned state is destroyed; destroying it
    // puts back the clip that was there before. The "unclipped" operations
    // (m_FillRect, m_DrawRect, the rounded rectangles, m_DrawTextSkia,
    // m_DrawTextAtPoint, m_DrawTextInRect, and the polygons when the surface
    // draws them on that engine) are not clipped.
    virtual std::unique_ptr<IDrawState> m_ClipToRect(const CMRect& rect) = 0;
    // A new text measurer for this surface, owned by the caller.
    virtual std::unique_ptr<CQVRDrawTextMeasurer> m_CreateTextMeasurer() = 0;

    // A chain of cubic Bezier segments (3k + 1 control points), each drawn
    // as 16 straight pieces; with the fill flag, the triangles between the
    // fan centre and each piece are filled. An empty list draws nothing and
    // returns true; any other count that is not 3k + 1 returns false.
    virtual bool m_DrawBezierChain(const std::vector<CRealPoint>& points, const CRealPoint& fanCentre, int lineColour,
                                   float lineWidth, bool fill, int fillColour, float fillOpacity);

    // --- rectangles and lines ----------------------------------------------

    // Fills the rectangle exactly (unclipped engine).
    virtual void m_FillRect(const CRealRect& rect, int colour, float opacity) = 0;
    // Outlines the rectangle with a stroke of max(1, width) (unclipped engine).
    virtual void m_DrawRect(const CRealRect& rect, float strokeWidth, int colour, float opacity) = 0;
    virtual void m_DrawLine(const CRealPoint& from, const CRealPoint& to, int colour, float opacity, int dashKind,
                            float width)
        = 0;

    // One line of text in the style's size, with the point as its top left,
    // or centred on it (ink width, ascent and descent) when centred is 1.
    virtual void m_DrawTextAtPoint(const CRealPoint& point, const std::string& text, const TextStyle& style,
                                   int centred)
        = 0;
    // Fills the measured box of the text (its top left at the point, or
    // centred on it when centred is not 0) in the colour through
    // m_FillRectangle at opacity 1.
    virtual void m_FillTextBackground(const CRealPoint& point, const std::string& text, const TextStyle& style,
                                      int centred, int colour)
        = 0;

    // --- images ------------------------------------------------------------

    // Draws image `index` of the image store into the rectangle: with the
    // fit flag scaled to fit it (aspect kept, centred); without, at natural
    // size centred in it (or at its top left when it has no width or no
    // height); faded at 40 % of its own opacity. False when the index names
    // no usable image; nothing is drawn then.
    virtual bool m_DrawImage(int index, const CMRect& rect, bool fit, bool faded) = 0;
    // The named image at natural size with its top left at the point; the
    // index comes from the image store, which loads an image it does not
    // hold yet through its loader. The result is that of m_DrawImage.
    virtual bool m_DrawImageByName(const std::string& name, const CMPoint& point);
    // The named image in the rectangle with the fit and faded flags.
    virtual bool m_DrawImageByNameInRect(const std::string& name, const CMRect& rect, bool fit, bool faded);
    // The named image's width and height in pixels, found as the drawing
    // operations find it; (0, 0) for an image the store cannot give.
    virtual CMPoint m_GetImageSizeByName(const std::string& name);

    // --- polygons ----------------------------------------------------------

    // Strokes the closed polygon. On the unclipped engine (a surface switch)
    // with a stroke of max(1, width) and nothing for fewer than 3 points; on
    // the transformed engine two points draw their segment.
    virtual void m_DrawPolygonSkia(const std::vector<CRealPoint>& points, int colour, int dashKind, float width,
                                   float opacity)
        = 0;
    // Fills the polygon; nothing for fewer than 3 points. The transformed
    // engine fills anti-aliased with the alternate (even-odd) rule, the
    // unclipped one with hard edges and the non-zero rule.
    virtual void m_FillPolygonSkia(const std::vector<CRealPoint>& points, int colour, int unused, float opacity) = 0;
    // The polygon filled first when the fill flag is set, as m_FillPolygonSkia
    // fills it, then outlined as m_DrawPolygonSkia outlines it. The default
    // makes the two calls; a surface may build the polygon's path once for
    // both.
    virtual void m_FillAndDrawPolygonSkia(const std::vector<CRealPoint>& points, bool fill, int fillColour,
                                          float fillOpacity, int penColour, int dashKind, float penWidth,
                                          float penOpacity);
    // Fills the outline minus the holes; nothing for an empty outline; empty
    // holes are skipped.
    virtual void m_FillPolygonWithHoles(const std::vector<CRealPoint>& outline,
                                        const std::vector<std::vector<CRealPoint>>& holes, int colour, int unused,
                                        float opacity)
        = 0;
    // Fills the polygon with image `index` tiled from the world origin;
    // nothing for an index that names no image.
    virtual void m_FillPolygonTextured(const std::vector<CRealPoint>& points, int imageIndex) = 0;
    // A polygon whose edges flagged in arcFlags (one flag per starting
    // point) are circular arcs tangent to their neighbouring edges.
    virtual void m_FillPolygon(const std::vector<CRealPoint>& points, const std::vector<bool>& arcFlags, int colour,
                               float opacity)
        = 0;
    virtual void m_DrawPolygon(const std::vector<CRealPoint>& points, const std::vector<bool>& arcFlags, int colour,
                               float penWidth)
        = 0;

    virtual void m_DrawRectangle(const CRealRect& rect, int colour, int dashKind, float width, float opacity) = 0;
    // Fills from (left - 1, top - 1) to (right, bottom).
    virtual void m_FillRectangle(const CRealRect& rect, int colour, float opacity) = 0;
    // Fills the ellipse inscribed in the rectangle.
    virtual void m_FillEllipse(const CRealRect& rect, int colour, float opacity) = 0;
    // Strokes the ellipse inscribed in the rectangle; a width below 1 is
    // drawn 1 wide.
    virtual void m_DrawEllipse(const CRealRect& rect, double penWidth, int colour, float opacity) = 0;
    // The ellipse inscribed in the rectangle, filled first when the fill flag
    // is set, then outlined as m_DrawEllipse outlines it. The default makes
    // the two calls; a surface may build the ellipse's path once for both.
    virtual void m_FillAndDrawEllipse(const CRealRect& rect, bool fill, int fillColour, float fillOpacity,
                                      double penWidth, int penColour, float penOpacity);

    // --- rounded rectangles (unclipped engine) -----------------------------

    virtual void m_FillRoundRect(const CRealRect& rect, float radius, int colour, float opacity, int cornerRounding)
        = 0;
    // The rounded rectangle over a soft shadow offset to the bottom right.
    // The default draws the shadow as eight fills of growing opacity.
    virtual void m_FillRoundRectWithShadow(const CRealRect& rect, float radius, int colour, float opacity,
                                           int cornerRounding);
    virtual void m_DrawRoundRect(const CRealRect& rect, float radius, int colour, float strokeWidth, int cornerRounding)
        = 0;

    // --- screen saves and transforms ---------------------------------------

    // A new, empty screen save for this surface, owned by the caller.
    virtual std::unique_ptr<CQVRDrawScreenSaveBase> m_CreateScreenSave() = 0;
    // Transformed engine only: the plan transform, then a translation to the
    // point, a turn by the angle and a translation by minus the pivot.
    virtual void m_SetRotatedTransform(const CMPoint& point, const CRealPoint& pivot, double angle) = 0;
    // The text laid out as a paragraph wrapped to the rectangle's width and
    // painted at its top left, centred on each line when alignment is 1.
    // Its height is not limited by the rectangle.
    virtual void m_DrawTextInRect(const CRealRect& rect, const std::string& text, const TextStyle& style, int alignment)
        = 0;
    // Identity transform on both engines.
    virtual void m_ResetTransform() = 0;
    // The plan-to-device transform on both engines: translate by the device
    // origin, scale by the mapping, translate by minus the plan centre.
    virtual void m_SetScaleTransform() = 0;

    // --- gradients -----------------------------------------------------------

    // Two-colour linear gradient between the two points, repeated beyond
    // them; alphas are 0..255.
    virtual void m_FillPolygonGradient(const std::vector<CRealPoint>& points, const CRealPoint& from,
                                       const CRealPoint& to, int colour1, int alpha1, int colour2, int alpha2)
        = 0;
    // Opaque two-colour gradient across the rectangle, top to bottom when
    // vertical is set, else left to right.
    virtual void m_FillRectGradient(const CMRect& rect, int colour1, int colour2, bool vertical) = 0;

    // --- composite operations built on the primitives ------------------------

    // A display list's arc record mapped point by point to the screen with
    // the mapping. The arc runs from the second point to the first when
    // clockwise is clear (the record's direction is 1), else from the first
    // to the second; the shape flag draws one closed arc shape. The list's
    // pen and fill codes are resolved with its marks and item, the colour
    // given for the item and the plan kind (flag and value).
    virtual void m_DrawMetaArc(const CMetaDraw& list, const CMPoint& itemOrigin, const CQVRMapping& mapping,
                               const CMPoint& first, const CMPoint& second, const CMPoint& centre, int shape,
                               int clockwise, int givenColour, int planKindFlag, int planKindValue);
    // The same drawn in plan units under the surface's plan transform.
    virtual void m_DrawMetaArcInPlan(const CMetaDraw& list, const CMPoint& itemOrigin, const CQVRMapping& mapping,
                                     const CMPoint& first, const CMPoint& second, const CMPoint& centre, int shape,
                                     int clockwise, int givenColour, int planKindFlag, int planKindValue);
    // The plain background of the view: the client area in 0xC8C8C8 and a
    // grey line along its top.
    virtual void m_PaintBackground();

    // The view's client rectangle (pixels), as the editor reports it; a
    // surface without an editor answers with its own size.
    virtual CMRect m_GetClientRect() const = 0;

    // Draws an arc record of a display list with resolved colours: the arc
    // runs from the second point to the first when clockwise is clear, else
    // from the first to the second, by increasing angle. Points are moved by
    // the item origin and, unless inPlan is set, mapped to the screen with
    // the mapping. A shape draws as one closed arc shape filled in the fill
    // colour whatever the fill flag.
    void m_DrawArcRecord(const ArcRecordStyle& style, const CMPoint& itemOrigin, const CQVRMapping& mapping,
                         const CMPoint& first, const CMPoint& second, const CMPoint& centre, int shape, int clockwise,
                         bool inPlan);

    // --- state read by the drawing routines ----------------------------------

    CQVRMapping m_mapping;
    // Display units: 0 feet and inches, any other value metric.
    int m_units = 1;
    // Set while the plan transform is applied (kept by the scoped guard).
    uint8_t m_transformApplied = 0;
    // The cycle that made the surface (not owned; may be null).
    Tarvex::editor::CurrentCycle* m_cycle = nullptr;
    // The program's images (not owned; may be null).
    CPNGStore* m_imageStore = nullptr;
};

} // namespace Tarvex
