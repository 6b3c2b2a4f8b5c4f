#pragma once

// Plan images drawn on Cairo: the plan text opened in an editor of the
// renderer's own (no window, the item editors and mesh editor installed as
// the program installs them), each floor asked for prepared and painted as
// the floor view shows it, without grid, offers, marks, toolbars or dialogs,
// fitted into the image on the background colour; then written as PNG,
// JPEG (quality 90) or a vector PDF page, replacing the file in one step.
//
// Drawing units are 1/96 inch: a 96 DPI image is drawn one unit a pixel, a
// 300 DPI image at 300/96 pixels a unit and a PDF page at 72/96 points a
// unit, so labels keep their size against the plan at every resolution.
//
// Each call is independent (an editor of its own); calls on different
// renderers may run on different threads.

#include <cstdint>
#include <functional>
#include <string>

#include "editor/PlanImageRenderer.h"

class DrawingEditorGtk;

namespace Tarvex {
class Drawing;
}

class PlanImageRendererGtk : public Tarvex::editor::PlanImageRenderer {
public:
    // Where the floors are painted: the image's own surface unless set (the
    // painting benchmark takes the same painting down on a capture of its
    // own, made for the surface).
    std::function<Tarvex::Drawing&(DrawingEditorGtk& surface)> m_paintTarget;

    std::string m_Render(const std::string& planText, const Tarvex::editor::PlanImageRequest& request,
                         const std::string& path) override;

    // The encoded file of the request without writing it: "" in error and
    // the reason; for the benchmarks and the tests of the encoders.
    std::string m_RenderToBytes(const std::string& planText, const Tarvex::editor::PlanImageRequest& request,
                                std::string& error);
};

// Encodes rows of Cairo ARGB32 pixels (premultiplied, native byte order) as
// an RGB JPEG of the quality; "" when libjpeg fails.
std::string EncodeJpeg(const unsigned char* pixels, int width, int height, int stride, int quality);
