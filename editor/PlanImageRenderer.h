#pragma once

// Plan images drawn by this program: what an image of the plan is asked for
// with (a floor or all floors, size, resolution, file format, cropping,
// colours), the renderer's interface, the reading of an image name into such
// a request, and the fitting of the floors into the image.
//
// Image names read by ParseImageDetails (width "x" height, then the parts in
// this order, then the extension "jpg", "png" or "pdf" in either case):
//   "-3d"                     a 3D image
//   "-all" | "-f<n>"          all floors side by side, or the floor of index n
//   "-crop" | "-cropToLargest"
//   "-epc"                    the image of the energy report
//   "-preview" | "-plainpreview"
// e.g. "1024x768-f0-crop.png", "11.0x8.0-all.jpg", "800x582-all-preview.png".
// A size with a decimal point (one digit after it) is inches at 300 DPI,
// one without is pixels at 96 DPI; both sizes are of the same kind.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"

namespace Tarvex::editor {

struct PlanImageRequest {
    // Every floor of the plan side by side in list order when empty.
    std::optional<int32_t> m_floor;
    // The image's size in pixels and its resolution (96 or 300): a PDF page
    // is m_width * 72 / m_dpi points wide.
    int32_t m_width = 1024;
    int32_t m_height = 768;
    int32_t m_dpi = 96;
    // 0 JPG, 1 PNG, 2 PDF (as SaveFormat).
    int32_t m_format = 1;
    // 0: every floor at the one scale that fits the whole plan, each floor
    // where it lies in the plan; 1: each floor fitted on its own; 2: every
    // floor at the scale that fits the largest one, each centred.
    int32_t m_cropped = 0;
    // What the name asked for beyond the plan drawing.
    bool m_is3d = false;
    bool m_epc = false;
    // 0 none, 1 "-preview", 2 "-plainpreview".
    int32_t m_preview = 0;
    // Colours by key, 0x00BBGGRR; a key not here keeps the editor's own
    // colour. Keys drawn: "background" (white).
    std::map<std::string, int32_t> m_colours;
    // The 2D style settings text the image is drawn in (colour scheme,
    // shadows, logo, font, texts shown); ";" or empty for the defaults.
    std::string m_style;
    // The account's logo as PNG bytes; empty when none was uploaded.
    std::string m_logo;
};

// Sizes an image name may ask for: pixels 100 to 2048, inches 1 to 15,
// preview pixels 1 to 800.
constexpr int32_t s_imageMinPixels = 100;
constexpr int32_t s_imageMaxPixels = 2048;
constexpr int32_t s_imageMinInches = 1;
constexpr int32_t s_imageMaxInches = 15;
constexpr int32_t s_previewMaxPixels = 800;

// The request an image name stands for; none for any other text (a path,
// a size out of bounds, an unknown part or extension).
std::optional<PlanImageRequest> ParseImageDetails(std::string_view details);

// Draws plan images into files.
class PlanImageRenderer {
public:
    virtual ~PlanImageRenderer() = default;
    // Draws the plan of the text (any saved-plan form the editor opens) as
    // the request asks and writes the file at the path; "" on success, else
    // why not. On failure no file is left under the path.
    virtual std::string m_Render(const std::string& planText, const PlanImageRequest& request,
                                 const std::string& path)
        = 0;
};

// Where one floor goes in the image: the mapping's plan centre, the image
// point it lands on (in drawing units) and the scale (units per plan unit).
struct FloorPlacement {
    CMPoint m_planCentre;
    CMPoint m_imagePoint;
    double m_scale = 0.0;
};

// Fits the floors drawn, given by their extents in plan units (an empty
// rectangle for a floor without rooms), into an image of width x height
// drawing units side by side, each in an equal column less a margin, as the
// crop kind of the request says; the whole plan's extent and its largest
// floor are those of every floor of the plan (planExtents). One placement
// per drawn extent.
std::vector<FloorPlacement> PlaceFloorsInImage(const std::vector<CMRect>& extents,
                                               const std::vector<CMRect>& planExtents, int32_t width, int32_t height,
                                               int32_t cropped);

} // namespace Tarvex::editor
