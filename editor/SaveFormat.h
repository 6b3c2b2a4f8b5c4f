#pragma once

// How a plan's images are ordered: file format, size, resolution, floors and
// style, one record for 2D plan images and one for 3D renders, kept with the
// server's image-set ids and the 3D preview state.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Tarvex::editor {

// The plan's 3D render on the cloud service: the id of the render in
// progress (0 none) and whether a finished render is available. No record
// means neither.
class PendingRender3d {
public:
    uint64_t m_activeRequestId = 0;
    bool m_renderFinished = false;
};

struct SaveFormat {
    virtual ~SaveFormat() = 0;

    // The style's settings as JSON text, passed on unchanged.
    std::string m_styleSettings;
    // One image of all floors, or one per floor.
    bool m_allFloors = true;
    // 300: sizes in inches; 96: sizes in pixels.
    int32_t m_dpi = 300;
    double m_width = 11.0;
    double m_height = 8.0;
    // 0 JPG, 1 PNG, 2 PDF.
    int32_t m_format = 0;
    int32_t m_cropped = 0;
    int32_t m_currentCustomerAndStyleId = 0;
    int32_t m_is3d = 0;

    // Fills the format from a JSON object and normalises it. Every key is
    // read into a copy first: a key of the wrong kind (or a value that is no
    // object) throws the JSON library's type error and leaves this record as
    // it was; a missing key keeps the member's value.
    void m_ReadFromJson(const nlohmann::json& json);

    // PDF pages are 300 dpi, all floors, 11 x 8 or 8 x 11 inches; 3D images
    // are never cropped; any other resolution becomes 96; pixel sizes lie in
    // 100..2048, inch sizes in 1..15.
    void m_Normalise();

protected:
    SaveFormat() = default;
    SaveFormat(const SaveFormat&) = default;
    SaveFormat& operator=(const SaveFormat&) = default;
};

struct Save2D : SaveFormat {
    Save2D() { m_is3d = 0; }
};

struct Save3D : SaveFormat {
    Save3D() { m_is3d = 1; }
    // The name of the plan's 3D preview image once fetched.
    std::string m_previewImage;
};

struct PlanImageSettings {
    int32_t m_setId = 0;
    int32_t m_setRequestId2d = 0;
    uint64_t m_setRequestId3d = 0;
    bool m_hasLogo = false;
    // The logo file uploaded in this session, for the plan drawn locally
    // as the preview (the service keeps its own copy); empty when none was.
    std::string m_logoImage;
    int32_t m_accountCustomerId = 0;
    std::string m_disclaimer;
    Save2D m_save2D;
    Save3D m_save3D;
    std::string m_previewWord;
    std::shared_ptr<PendingRender3d> m_render3dPending;
    bool m_preview3dRequested = false;
};

// Whether a 3D render of the plan is in progress, and whether one has
// finished; both false without a render record.
bool Is3dRenderRequested(const PlanImageSettings& settings);
bool Has3dRender(const PlanImageSettings& settings);
// The render record, made idle when there is none.
PendingRender3d& Render3dState(PlanImageSettings& settings);

// One image dimension with one decimal; below 300 dpi without a trailing
// ".0" (11 at 300 gives "11.0", 1024 at 96 gives "1024").
std::string FormatImageSizeNumber(int32_t dpi, double value);
// As FormatImageSizeNumber, with "px" below 300 dpi.
std::string FormatImageSize(int32_t dpi, double value);
// With the unit: an inch sign at 300 dpi, "px" otherwise.
std::string FormatImageSizeWithUnit(int32_t dpi, double value);
// "JPG", "PNG", "PDF" (or "JPG" for a PDF drawn as raster), "" for others.
std::string ImageFormatName(int32_t format, bool raster);

} // namespace Tarvex::editor
