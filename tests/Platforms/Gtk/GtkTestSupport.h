#pragma once
// Shared helpers of the Linux drawing surface tests.

#include <filesystem>
#include <string>

#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "tests/support/FixedWidthMeasurer.h"

namespace GtkTest {

// Colours in the 0x00BBGGRR layout.
constexpr int Red = 0x0000FF;
constexpr int Green = 0x00FF00;
constexpr int Blue = 0xFF0000;
constexpr int White = 0xFFFFFF;
constexpr int Black = 0x000000;

// A mapping of one plan unit to one pixel.
inline CQVRMapping NeutralMapping() { return CQVRMapping(); }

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

// Every byte of a text is as wide and every line as high as the numbers it
// is made with (FixedWidthMeasurer(10, 20)), so that positions depending on
// text are exact.
using tarvex_test::FixedWidthMeasurer;

} // namespace GtkTest
