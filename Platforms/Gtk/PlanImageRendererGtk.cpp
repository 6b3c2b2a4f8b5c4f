#include "Platforms/Gtk/PlanImageRendererGtk.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <cairo-pdf.h>
#include <cairo.h>
#include <jpeglib.h>

#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "Platforms/Gtk/CairoHandles.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "core/CCommonFile.h"
#include "core/CMRect.h"
#include "drawing/CQVRMapping.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/FramePreparation.h"
#include "editor/IEditorFactory.h"
#include "editor/PlanPainter.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/ItemFactoryForTarvex.h"
#include "editor/mesh/MeshEditor.h"
#include "mesh/MeshService.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"

using Tarvex::editor::PlanImageRequest;

namespace PlanImageRendererGtkImpl {

constexpr int s_jpegQuality = 90;
// Largest side an image may have: 15 inches at 300 DPI.
constexpr int s_maxPixels = 4500;
// Plan units added around each floor's rooms for its outer walls and the
// size labels outside them.
constexpr int32_t s_extentAllowance = 600;

class ImageEditorFactory : public Tarvex::editor::IEditorFactory {
public:
    std::unique_ptr<Tarvex::ItemFactory> m_CreateItemFactory(CQVRBaseApp_Edit& app) override
    {
        return std::make_unique<Tarvex::editor::ItemFactoryForTarvex>(app);
    }
};

// An editor without window, data folder, undo or auto-saves: it only opens
// the plan and prepares its floors for painting.
class ImageEditor : public CQVRBaseApp_Edit {
public:
    ImageEditor(int width, int height)
        : CQVRBaseApp_Edit("", std::make_unique<ImageEditorFactory>(), std::make_unique<CQVRDrawTextMeasurerGtk>(96),
                           0, nullptr),
          m_client(0, 0, width, height)
    {
    }
    CMRect m_GetClientRect() override { return m_client; }
    bool m_HasWindow() override { return false; }
    uint32_t m_GetTickCount() override { return 0; }
    void m_WakeUp() override { }
    void m_Quit() override { }
    void m_PlatformKillAllTimers() override { }
    bool m_IsUndoEnabled() override { return false; }
    bool m_IsAutoSaveEnabled() override { return false; }
    // Nobody sees a message box here; the caller gets the refusal instead.
    void m_ShowProblemMessage(const std::string& /*text*/) override { }

private:
    CMRect m_client;
};

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// libjpeg reports errors by a jump back here; nothing with a destructor is
// made between setjmp and the end of the compression.
bool CompressJpeg(jpeg_compress_struct& info, JpegError& error, const unsigned char* pixels, int width, int height,
                  int stride, int quality, unsigned char* row, unsigned char** out, unsigned long* outSize)
{
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const auto* source = reinterpret_cast<const uint32_t*>(pixels + size_t(info.next_scanline) * size_t(stride));
        for (int x = 0; x < width; ++x) {
            // Premultiplied ARGB: undo the alpha so a soft edge keeps its colour.
            const uint32_t pixel = source[x];
            const uint32_t a = pixel >> 24;
            for (int c = 0; c < 3; ++c) {
                const uint32_t value = (pixel >> (16 - 8 * c)) & 0xFF;
                row[3 * x + c] = static_cast<unsigned char>(a == 0 ? 255 : std::min<uint32_t>(255, (value * 255 + a / 2) / a));
            }
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Checks a request given directly (not read from a name).
std::string CheckRequest(const PlanImageRequest& request)
{
    if (request.m_is3d)
        return "3D images are not drawn here";
    if (request.m_dpi != 96 && request.m_dpi != 300)
        return "the resolution must be 96 or 300 DPI";
    if (request.m_width < 1 || request.m_height < 1 || request.m_width > s_maxPixels || request.m_height > s_maxPixels)
        return "the image size is out of bounds";
    if (request.m_format < 0 || request.m_format > 2)
        return "the image format is unknown";
    if (request.m_cropped < 0 || request.m_cropped > 2)
        return "the crop kind is unknown";
    return "";
}

int32_t Colour(const PlanImageRequest& request, const std::string& key, int32_t fallback)
{
    const auto found = request.m_colours.find(key);
    return found == request.m_colours.end() ? fallback : (found->second & 0xFFFFFF);
}

CQVRMapping MappingFor(const Tarvex::editor::FloorPlacement& placement)
{
    CQVRMapping mapping;
    mapping.m_deviceOrigin = placement.m_imagePoint;
    mapping.m_planCentre = placement.m_planCentre;
    mapping.m_fitScale = placement.m_scale;
    mapping.m_zoomFactor = 1.0;
    mapping.m_effectiveScale = placement.m_scale;
    mapping.m_scale = static_cast<int64_t>(placement.m_scale * 100000.0);
    return mapping;
}

// Paints the floors the request asks for onto the surface (width x height
// drawing units) with the opened plan of the editor.
std::string PaintPlan(ImageEditor& editor, const PlanImageRequest& request, cairo_surface_t* target, int width,
                      int height, const std::function<Tarvex::Drawing&(DrawingEditorGtk&)>& paintTarget)
{
    CQVRData& plan = *editor.m_GetData();
    std::vector<std::shared_ptr<CFloor>> floors;
    if (request.m_floor) {
        const int32_t index = *request.m_floor;
        if (index < 0 || static_cast<size_t>(index) >= plan.m_floors.size())
            return "the plan has no floor " + std::to_string(index);
        floors.push_back(plan.m_floors[static_cast<size_t>(index)]);
    } else {
        floors = plan.m_floors;
    }
    if (floors.empty())
        return "the plan has no floors";

    std::vector<CMRect> planExtents;
    for (const auto& floor : plan.m_floors) {
        floor->m_CalcExtent(true);
        CMRect extent = floor->m_extent;
        // The outer walls and the size labels beyond them.
        if (extent.m_Width() > 0 || extent.m_Height() > 0)
            extent = CMRect(extent.m_left - s_extentAllowance, extent.m_top - s_extentAllowance,
                            extent.m_right + s_extentAllowance, extent.m_bottom + s_extentAllowance);
        planExtents.push_back(extent);
    }
    std::vector<CMRect> extents;
    if (request.m_floor)
        extents.push_back(planExtents[static_cast<size_t>(*request.m_floor)]);
    else
        extents = planExtents;
    const std::vector<Tarvex::editor::FloorPlacement> placements
        = Tarvex::editor::PlaceFloorsInImage(extents, planExtents, width, height, request.m_cropped);

    DrawingEditorGtk::Settings settings;
    settings.target = target;
    settings.clientRect = CMRect(0, 0, width, height);
    DrawingEditorGtk surface(nullptr, plan.m_mapping, width, height, nullptr, nullptr, settings);
    {
        const CairoSupport::CairoContext cr(cairo_create(target));
        const int32_t background = Colour(request, "background", 0xFFFFFF);
        cairo_set_source_rgb(cr.get(), (background & 0xFF) / 255.0, ((background >> 8) & 0xFF) / 255.0,
                             ((background >> 16) & 0xFF) / 255.0);
        cairo_paint(cr.get());
    }
    Tarvex::Drawing& drawing = paintTarget ? paintTarget(surface) : surface;
    for (size_t i = 0; i < floors.size(); ++i) {
        plan.m_currentFloor = floors[i];
        plan.m_mapping = MappingFor(placements[i]);
        Tarvex::editor::PrepareFloorForImage(editor);
        surface.m_SetMapping(plan.m_mapping);
        drawing.m_SetMapping(plan.m_mapping);
        Tarvex::editor::DrawFloorForImage(editor, drawing);
    }
    if (!surface.m_IsHealthy())
        return "the drawing failed";
    return "";
}

} // namespace PlanImageRendererGtkImpl

using namespace PlanImageRendererGtkImpl;

std::string EncodeJpeg(const unsigned char* pixels, int width, int height, int stride, int quality)
{
    std::vector<unsigned char> row(static_cast<size_t>(std::max(width, 0)) * 3);
    jpeg_compress_struct info{};
    JpegError error{};
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const bool done = CompressJpeg(info, error, pixels, width, height, stride, quality, row.data(), &out, &outSize);
    std::string bytes;
    if (done && out)
        bytes.assign(reinterpret_cast<const char*>(out), outSize);
    std::free(out);
    return bytes;
}

std::string PlanImageRendererGtk::m_RenderToBytes(const std::string& planText, const PlanImageRequest& request,
                                                  std::string& error)
{
    error = CheckRequest(request);
    if (!error.empty())
        return "";
    // Drawing units are 1/96 inch.
    const int width = std::max(1, static_cast<int>(std::lround(request.m_width * 96.0 / request.m_dpi)));
    const int height = std::max(1, static_cast<int>(std::lround(request.m_height * 96.0 / request.m_dpi)));

    Tarvex::mesh::MeshService meshes;
    auto editor = std::make_unique<ImageEditor>(width, height);
    editor->m_GetData()->m_services.meshService = &meshes;
    Tarvex::editor::InstallItemEditors(*editor);
    Tarvex::editor::InstallMeshEditor(*editor);
    editor->m_Initialise();
    editor->m_GetData()->m_services.meshService = &meshes;
    if (!editor->m_OpenFromString(planText)) {
        error = "the plan does not open: " + editor->m_openRefusal;
        return "";
    }
    // The preparation the window's editor gives a plan it read before its
    // first frame: among it, measures never laid across their rooms are
    // laid, so that the room titles give the rooms' sizes.
    editor->m_PrepareOpenedPlan(*editor->m_GetData());

    std::string bytes;
    if (request.m_format == 2) {
        const double points = 72.0 / request.m_dpi;
        CairoSupport::CairoSurface page(cairo_pdf_surface_create_for_stream(
            AppendToString, &bytes, request.m_width * points, request.m_height * points));
        cairo_surface_set_device_scale(page.get(), request.m_width * points / width,
                                       request.m_height * points / height);
        error = PaintPlan(*editor, request, page.get(), width, height, m_paintTarget);
        cairo_surface_finish(page.get());
        if (error.empty() && cairo_surface_status(page.get()) != CAIRO_STATUS_SUCCESS)
            error = "the PDF page could not be made";
    } else {
        CairoSupport::CairoSurface image(
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, request.m_width, request.m_height));
        if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) {
            error = "the image could not be made";
            return "";
        }
        cairo_surface_set_device_scale(image.get(), double(request.m_width) / width, double(request.m_height) / height);
        error = PaintPlan(*editor, request, image.get(), width, height, m_paintTarget);
        cairo_surface_flush(image.get());
        if (error.empty() && request.m_format == 1) {
            if (cairo_surface_write_to_png_stream(image.get(), AppendToString, &bytes) != CAIRO_STATUS_SUCCESS)
                error = "the PNG could not be encoded";
        } else if (error.empty()) {
            bytes = EncodeJpeg(cairo_image_surface_get_data(image.get()), request.m_width, request.m_height,
                               cairo_image_surface_get_stride(image.get()), s_jpegQuality);
            if (bytes.empty())
                error = "the JPEG could not be encoded";
        }
    }
    if (!error.empty())
        return "";
    return bytes;
}

std::string PlanImageRendererGtk::m_Render(const std::string& planText, const PlanImageRequest& request,
                                           const std::string& path)
{
    std::string error;
    const std::string bytes = m_RenderToBytes(planText, request, error);
    if (!error.empty())
        return error;
    // A temporary renamed over the name: a failed or cut-short write leaves
    // no file, or the old one, under the name. The error names the path.
    return CCommonFile::m_AddToTextFile(path, bytes, true);
}
