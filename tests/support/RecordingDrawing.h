/*
 * Stands in for a drawing surface and lets a test read back what was drawn. Code under test draws
 * through the base class; the test then reads the public members, comparing whole lines, counting
 * them by prefix or looking at the stored points. How much a line tells depends on the method:
 * some keep geometry and style, others just a colour or a text, and a few calls leave no line. The
 * record only grows, so a test that reuses one surface has to clear it between steps.
 */
#pragma once

// A drawing surface that records each call it gets as one line of text
// ("line (0,0)-(10,0) colour 255 dash 0 width 1"), for tests that replay
// display lists, draw symbols or draw overlays without a window. Rectangles,
// lines, texts and ellipses carry their geometry; the client rectangle is
// 640 x 480 unless a test sets another. Its screen saves record their saves
// and restores on the surface ("saveScreen", "restoreScreen").

#include <memory>
#include <string>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CRealPoint.h"
#include "core/CRealRect.h"
#include "core/TextStyle.h"
#include "drawing/CQVRDrawScreenSaveBase.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/Drawing.h"

namespace tarvex_test {

// Overrides that return objects or flags give fixed, simple answers, so drawing code runs through
// without a window or a real surface.
class RecordingDrawing : public Tarvex::Drawing {
public:
    // One entry for each recorded call, oldest first. It is public because the screen saves, which
    // are a separate class, append to it as well, and tests may clear it.
    std::vector<std::string> calls;

    std::shared_ptr<void> m_GetSkiaSurface() override;
    int m_GetDpiY() override;
    void m_DrawRotatedText(CQVRBaseApp_Edit*, const CRealPoint& point, const std::string& text, const TextStyle& style,
                           double angle) override;
    void m_DrawTextSkia(CQVRBaseApp_Edit*, const CRealPoint&, const std::string& text, const TextStyle&, double, float,
                        int) override;
    void m_FillPie(const CRealRect&, float, float, int colour, float) override;
    void m_DrawArc(const CRealRect&, float, float, int colour, float, float) override;
    void m_DrawBezier(const CRealPoint&, const CRealPoint&, const CRealPoint&, const CRealPoint&, int colour, float,
                      float) override;
    void m_FillBezierRegion(const std::vector<Tarvex::BezierSegment>&,
                            const std::vector<std::vector<Tarvex::BezierSegment>>&, int colour, float) override;
    void m_DrawBezierShape(const std::vector<Tarvex::BezierSegment>&, int penColour, float, float, int, float) override;
    void m_DrawArcShape(const CRealRect&, float, float, const CRealPoint&, const CRealPoint&, int fillColour, float,
                        int penColour, float, float) override;
    // Gives null and leaves no line, so a test cannot see from the record that clipping was asked
    // for.
    std::unique_ptr<Tarvex::IDrawState> m_ClipToRect(const CMRect&) override;
    // Hands the caller a new fixed-width measurer each time, so text widths do not come from
    // installed fonts.
    std::unique_ptr<CQVRDrawTextMeasurer> m_CreateTextMeasurer() override;
    void m_FillRect(const CRealRect&, int colour, float) override;
    void m_DrawRect(const CRealRect&, float, int colour, float) override;
    void m_DrawLine(const CRealPoint& from, const CRealPoint& to, int colour, float, int dashKind,
                    float width) override;
    void m_DrawTextAtPoint(const CRealPoint& point, const std::string& text, const TextStyle& style,
                           int centred) override;
    void m_FillTextBackground(const CRealPoint& point, const std::string& text, const TextStyle&, int centred,
                              int colour) override;
    // Records "image" without its number or rectangle, and returns false each time.
    bool m_DrawImage(int, const CMRect&, bool, bool) override;
    void m_DrawPolygonSkia(const std::vector<CRealPoint>& points, int colour, int dashKind, float width,
                           float) override;
    void m_FillPolygonSkia(const std::vector<CRealPoint>& points, int colour, int, float) override;
    // Keeps the colour only; neither the outline nor the holes reach lastPolygon or polygons.
    void m_FillPolygonWithHoles(const std::vector<CRealPoint>&, const std::vector<std::vector<CRealPoint>>&, int colour,
                                int, float) override;
    void m_FillPolygonTextured(const std::vector<CRealPoint>&, int) override;
    // The arc flags and points are dropped, and the line is named "fillArcPolygon" to keep it
    // apart from the "fillPolygon" of m_FillPolygonSkia.
    void m_FillPolygon(const std::vector<CRealPoint>&, const std::vector<bool>&, int colour, float) override;
    void m_DrawPolygon(const std::vector<CRealPoint>&, const std::vector<bool>&, int colour, float) override;
    void m_DrawRectangle(const CRealRect& rect, int colour, int dashKind, float width, float) override;
    void m_FillRectangle(const CRealRect& rect, int colour, float opacity) override;
    void m_FillEllipse(const CRealRect& rect, int colour, float) override;
    void m_DrawEllipse(const CRealRect& rect, double, int colour, float) override;
    void m_FillRoundRect(const CRealRect&, float, int colour, float, int) override;
    void m_DrawRoundRect(const CRealRect&, float, int colour, float, int) override;
    std::unique_ptr<CQVRDrawScreenSaveBase> m_CreateScreenSave() override;
    // Does nothing, as do the other transform calls, so recorded positions stay in the caller's
    // own coordinates.
    void m_SetRotatedTransform(const CMPoint&, const CRealPoint&, double) override;
    void m_DrawTextInRect(const CRealRect&, const std::string& text, const TextStyle&, int) override;
    void m_ResetTransform() override;
    void m_SetScaleTransform() override;
    void m_FillPolygonGradient(const std::vector<CRealPoint>&, const CRealPoint&, const CRealPoint&, int colour, int,
                               int, int) override;
    void m_FillRectGradient(const CMRect&, int colour, int, bool) override;
    CMRect m_GetClientRect() const override;
    // Returned by value from m_GetClientRect, so a test should set it before the drawing code
    // asks; a later change is seen only by later calls.
    CMRect clientRect = CMRect(0, 0, 640, 480);

    // Number of calls whose text starts with the prefix.
    int m_Count(const std::string& prefix) const;

    // Points of the latest m_DrawPolygonSkia or m_FillPolygonSkia call, empty until the first.
    // Other polygon calls leave it as it was.
    std::vector<CRealPoint> lastPolygon;
    // Every polygon outlined, in order.
    std::vector<std::vector<CRealPoint>> polygons;

private:
    // Appends "name colour N" for calls whose other arguments are not kept.
    void Add(const char* name, int colour);
};

} // namespace tarvex_test
