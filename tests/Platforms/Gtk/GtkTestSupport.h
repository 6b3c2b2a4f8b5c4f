#pragma once
// Shared helpers of the Linux drawing surface tests.

#include <filesystem>
#include <string>

#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "drawing/CQVRDrawTextMeasurer.h"

namespace GtkTest
{

// Colours in the 0x00BBGGRR layout.
constexpr int Red = 0x0000FF;
constexpr int Green = 0x00FF00;
constexpr int Blue = 0xFF0000;
constexpr int White = 0xFFFFFF;
constexpr int Black = 0x000000;

// A mapping of one plan unit to one pixel.
inline CQVRMapping NeutralMapping()
{
    return CQVRMapping();
}

// A mapping with the given origin, centre and scale (pixels per plan unit).
inline CQVRMapping MakeMapping(int originX, int originY, int centreX, int centreY, double scale)
{
    CQVRMapping mapping;
    mapping.m_deviceOrigin = CMPoint(originX, originY);
    mapping.m_planCentre = CMPoint(centreX, centreY);
    mapping.m_fitScale = scale;
    mapping.m_zoomFactor = 1.0;
    mapping.m_effectiveScale = scale;
    mapping.m_scale = static_cast<int64_t>(scale * 100000.0);
    return mapping;
}

// Writes the surface's image to the test output folder so that a person
// can look at it; returns the path.
inline std::string KeepArtefact(DrawingEditorGtk& surface, const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(TARVEX_TEST_OUTPUT_DIR) / "Platforms-Gtk";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (name + ".png")).string();
    surface.m_WritePng(path);
    return path;
}

// A measurer that gives every byte the same width and every line the same
// height, so that positions depending on text are exact.
class FixedWidthMeasurer : public CQVRDrawTextMeasurer
{
public:
    explicit FixedWidthMeasurer(int charWidth = 10, int lineHeight = 20)
        : m_charWidth(charWidth), m_lineHeight(lineHeight)
    {
    }
    Size m_MeasureText(const std::string& text, const std::string&, double, bool, bool, bool) override
    {
        ++m_calls;
        return Size{static_cast<int32_t>(text.size()) * m_charWidth, m_lineHeight};
    }
    Size m_MeasureTextInWidth(const std::string& text, const std::string& font, double size, bool bold, bool italic,
                              bool underline, float) override
    {
        return m_MeasureText(text, font, size, bold, italic, underline);
    }
    std::vector<Line> m_SplitTextToLines(const std::string& text, const std::string&, double, bool, bool, bool,
                                         float) override
    {
        return {Line{text, static_cast<float>(text.size() * m_charWidth)}};
    }
    int m_charWidth;
    int m_lineHeight;
    int m_calls = 0;
};

} // namespace GtkTest
