#pragma once

// The view the painting benchmarks set up: the headless editor's options for
// a client area of the given size with text measured through Pango at
// 96 dpi, and the Cairo surface's settings for the same area.

#include <memory>

#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "core/CMRect.h"
#include "tests/headless/HeadlessEditor.h"

namespace tarvex_bench {

inline tarvex_test::HeadlessOptions MeasuredViewOptions(int width, int height)
{
    tarvex_test::HeadlessOptions options;
    options.clientRect = CMRect(0, 0, width, height);
    options.makeMeasurer = [] { return std::make_unique<CQVRDrawTextMeasurerGtk>(96); };
    return options;
}

inline DrawingEditorGtk::Settings ViewSurfaceSettings(int width, int height)
{
    DrawingEditorGtk::Settings settings;
    settings.clientRect = CMRect(0, 0, width, height);
    return settings;
}

} // namespace tarvex_bench
