// Lines, notes and the built-in SVG symbols drawn on the Linux surface. The
// images are kept in the test output folder so that a person can check the
// symbols' parse and the line and note layout.

#include <gtest/gtest.h>

#include "GtkTestSupport.h"
#include "model/items/ItemContext.h"
#include "model/items/RoomItemLine.h"
#include "model/items/RoomItemNote.h"
#include "model/items/SvgSymbol.h"

using namespace GtkTest;

namespace {

constexpr int kPale = 0xE0F0E0;

std::vector<Tarvex::BezierSegment> ToSegments(const std::vector<SvgSegment>& segments)
{
    return {segments.begin(), segments.end()};
}

// The symbol's shapes in the SVG item editor's order: per shape, the open
// paths stroked segment by segment, the contours without holes filled and
// stroked, the contours with holes filled with their holes.
void DrawSymbol(Tarvex::Drawing& surface, const SvgSymbol& symbol)
{
    for (const SvgShape& shape : symbol.m_GetShapes()) {
        const int stroke = static_cast<int>(shape.strokeColour);
        const int fill = static_cast<int>(shape.fillColour);
        for (const auto& path : shape.openPaths) {
            for (const SvgSegment& s : path)
                surface.m_DrawBezier(s[0], s[1], s[2], s[3], stroke, static_cast<float>(shape.strokeWidth), 1.0f);
        }
        for (const SvgContour& contour : shape.contours) {
            if (contour.holes.empty()) {
                surface.m_DrawBezierShape(ToSegments(contour.segments), stroke, static_cast<float>(shape.strokeWidth),
                                          static_cast<float>(shape.strokeOpacity), fill,
                                          static_cast<float>(shape.fillOpacity));
                continue;
            }
            std::vector<std::vector<Tarvex::BezierSegment>> holes;
            for (const SvgContour& hole : contour.holes)
                holes.push_back(ToSegments(hole.segments));
            surface.m_FillBezierRegion(ToSegments(contour.segments), holes, fill,
                                       static_cast<float>(shape.fillOpacity));
        }
    }
}

// A pixel of the surface at a point of the symbol (half a pixel per unit).
uint32_t SymbolPixel(DrawingEditorGtk& surface, double x, double y)
{
    return surface.m_GetPixelColour(static_cast<int>(x / 2.0), static_cast<int>(y / 2.0));
}

class BuiltInSymbols : public ::testing::Test {
protected:
    BuiltInSymbols() { AddBuiltInSvgSymbols(table); }

    std::unique_ptr<DrawingEditorGtk> Draw(const std::string& name)
    {
        const SvgSymbol* symbol = FindSvgSymbol(table, name);
        EXPECT_NE(symbol, nullptr);
        auto surface = std::make_unique<DrawingEditorGtk>(MakeMapping(0, 0, 0, 0, 0.5),
                                                          static_cast<int>(symbol->m_GetWidth() / 2.0) + 1,
                                                          static_cast<int>(symbol->m_GetHeight() / 2.0) + 1);
        surface->m_Clear(kPale);
        surface->m_SetScaleTransform();
        DrawSymbol(*surface, *symbol);
        surface->m_ResetTransform();
        KeepArtefact(*surface, "svg-symbol-" + name);
        return surface;
    }

    SvgSymbolTable table;
};

} // namespace

TEST_F(BuiltInSymbols, SampleShowsItsRectangleCircleAndBlob)
{
    auto surface = Draw("sample");
    EXPECT_EQ(SymbolPixel(*surface, 100, 450), 0xCACAE1u); // rounded rectangle
    EXPECT_EQ(SymbolPixel(*surface, 213.5, 243.5), 0xFFFFFFu); // circle
    EXPECT_EQ(SymbolPixel(*surface, 700, 300), 0xAC6333u); // blob
    EXPECT_EQ(SymbolPixel(*surface, 1058, 534), static_cast<uint32_t>(kPale)); // outside the rounded corner
    EXPECT_EQ(SymbolPixel(*surface, 530, 5), 0u); // the black outline
}

TEST_F(BuiltInSymbols, FireDoorShowsWhiteLettersWithCountersOnTheDisc)
{
    auto surface = Draw("fire-door");
    // The view box starts at (-129.957, -170.569).
    const auto at = [&](double x, double y) { return SymbolPixel(*surface, x + 129.957, y + 170.569); };
    EXPECT_EQ(at(187.917, 151.25 + 300), 0x860D00u); // the disc below the lettering
    EXPECT_EQ(at(135.917, 36.0), 0xFFFFFFu);         // the stem of the I in FIRE
    EXPECT_EQ(at(132.917, 218.0), 0x860D00u);        // the counter of the first O in DOOR
    EXPECT_EQ(at(100.917, 218.0), 0xFFFFFFu);        // the left side of that O
}

TEST(AnnotationItems, ALineAndANoteReplayOnTheSurface)
{
    DrawingEditorGtk surface(MakeMapping(0, 0, 0, 0, 0.1), 400, 300);
    surface.m_Clear(kPale);
    surface.m_SetScaleTransform();

    Tarvex::LineStyle style;
    style.colour = Red;
    style.thickness = 40;
    Tarvex::RoomItemLine::m_DrawLine(style, surface, CRealPoint(3000, 0), CRealPoint(500, 500),
                                     CRealPoint(3500, 500));

    // A note laid out with fixed-width text, drawn as the note editor does:
    // box, border, text, and the arrow from the box edge to the anchor.
    RoomItemNote note(nullptr, nullptr);
    note.m_text = "Meter cupboard";
    note.m_absAnchor = CMPoint(1000, 1200);
    note.m_boxCenterFromAnchor = CMPoint(1500, 1000);
    class Context : public Tarvex::ItemContext {
    public:
        CQVRData* m_GetData() const override { return nullptr; }
        CQVRDrawTextMeasurer* m_GetTextMeasurer() const override { return &measurer; }
        mutable FixedWidthMeasurer measurer{19, 190};
    } context;
    note.m_PrepareForMapping(&context, surface.m_mapping);
    const CMRect box = note.m_GetBoxRect();
    const CRealRect boxRect(box.m_left, box.m_top, box.m_right, box.m_bottom);
    const std::vector<CRealPoint> corners{{boxRect.m_left, boxRect.m_top},
                                          {boxRect.m_right, boxRect.m_top},
                                          {boxRect.m_right, boxRect.m_bottom},
                                          {boxRect.m_left, boxRect.m_bottom}};
    surface.m_FillPolygonSkia(corners, static_cast<int>(note.m_boxColour), 1, note.m_backgroundAlpha / 255.0f);
    surface.m_DrawPolygonSkia(corners, static_cast<int>(note.m_borderColour), 0, 10.0f, 1.0f);
    const CRealPoint anchor(note.m_absAnchor.m_x, note.m_absAnchor.m_y);
    const CRealPoint from = GetBoxEdgePointTowards(boxRect, anchor);
    surface.m_DrawLine(from, anchor, static_cast<int>(note.m_arrowColour), 1.0f, 0, 30.0f);
    surface.m_FillEllipse(CRealRect(anchor.m_x - 60, anchor.m_y - 60, anchor.m_x + 60, anchor.m_y + 60),
                          static_cast<int>(note.m_arrowColour), 1.0f);
    surface.m_ResetTransform();
    KeepArtefact(surface, "line-and-note");

    EXPECT_EQ(surface.m_GetPixelColour(200, 50), static_cast<uint32_t>(Red)); // middle of the line
    EXPECT_EQ(surface.m_GetPixelColour(100, 120), note.m_arrowColour);     // the anchor's dot
    const CMPoint centre = note.m_GetBoxCentre();
    EXPECT_EQ(surface.m_GetPixelColour(centre.m_x / 10, box.m_bottom / 10 - 2), note.m_boxColour);
    EXPECT_EQ(box.m_right - box.m_left, 14 * 19 + 120);
}
