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
// Calls may come from several threads. The renderer keeps the plan it
// opened last and draws the next image of the same plan text from it (one
// image at a time); OpenedPlanImages keeps an opened plan for the caller.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "editor/PlanImageRenderer.h"

class DrawingEditorGtk;

namespace Tarvex {
class Drawing;
}

// A plan opened once for several images (each floor of it, or several
// sizes): each image paints its floors from the opened plan, so an image of
// one floor costs that floor, not the opening of the whole plan.
class OpenedPlanImages {
public:
    OpenedPlanImages();
    ~OpenedPlanImages();
    OpenedPlanImages(const OpenedPlanImages&) = delete;
    OpenedPlanImages& operator=(const OpenedPlanImages&) = delete;

    // Opens the plan of the text; "" when it opened, else why not.
    std::string m_Open(const std::string& planText);
    // The encoded file of the request drawn from the opened plan; "" in
    // error and the reason.
    std::string m_RenderToBytes(const Tarvex::editor::PlanImageRequest& request, std::string& error);

    // Where the floors are painted (see PlanImageRendererGtk).
    std::function<Tarvex::Drawing&(DrawingEditorGtk& surface)> m_paintTarget;

private:
    struct Opened;
    std::unique_ptr<Opened> m_opened;
    // The floors' main areas, in floor order, once worked out.
    std::vector<int64_t> m_floorAreas;
};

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

private:
    // The plan last opened, kept for the next image of the same plan text
    // (the images of a plan's floors come one after another); one image at
    // a time is drawn from it.
    std::mutex m_openedMutex;
    std::string m_openedText;
    std::unique_ptr<OpenedPlanImages> m_opened;
};

// Encodes rows of Cairo ARGB32 pixels (premultiplied, native byte order) as
// an RGB JPEG of the quality; "" when libjpeg fails.
std::string EncodeJpeg(const unsigned char* pixels, int width, int height, int stride, int quality);
