/*
 * Turns a plan's text into the bytes of a PDF, PNG or JPEG image without a window. The text is
 * opened in a hidden editor, which is kept and reused while the same text is asked for again.
 * PaintPlan places the floors, lets the editor paint each one through a surface that swaps
 * colours, and then lays shadows, edges, logo and texts over it with its own cairo context. The
 * surface records the wall bands during the floor painting, and the later steps read them, so the
 * order within a floor matters. Errors travel as strings, an empty one meaning success.
 */
#include "Platforms/Gtk/PlanImageRendererGtk.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <algorithm>
#include <cmath>

#include <cairo-pdf.h>
#include <cairo.h>
#include <jpeglib.h>
#include <pango/pangocairo.h>

#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "Platforms/Gtk/CairoHandles.h"
#include "Platforms/Gtk/CairoSupport.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "core/CCommonFile.h"
#include "core/CMRect.h"
#include "drawing/CQVRMapping.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/FramePreparation.h"
#include "editor/IEditorFactory.h"
#include "editor/PlanImageStyle.h"
#include "editor/PlanPainter.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/ItemFactoryForTarvex.h"
#include "editor/mesh/MeshEditor.h"
#include "mesh/Mesh.h"
#include "mesh/MeshService.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CNormalWall.h"
#include "model/PlanSettings.h"
#include "model/items/AreaTexts.h"
#include "model/items/CRoomItemTitleFloor.h"
#include "model/items/CRoomItemTitleRoom.h"

using Tarvex::editor::PlanImageRequest;
using Tarvex::editor::PlanImageStyle;

namespace PlanImageRendererGtkImpl {

constexpr int s_jpegQuality = 90;
// Largest side an image may have: 15 inches at 300 DPI.
constexpr int s_maxPixels = 4500;
// Plan units added around each floor's rooms for its outer walls and the
// size labels outside them.
constexpr int32_t s_extentAllowance = 600;

// Supplies the hidden editor with the factory for the plan's items; the factory is tied to the
// editor that asks for it.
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
    // The text measurer is given 96, the number of drawing units in an inch, so that texts are
    // measured in the units PaintPlan draws in.
    ImageEditor(int width, int height)
        : CQVRBaseApp_Edit("", std::make_unique<ImageEditorFactory>(), std::make_unique<CQVRDrawTextMeasurerGtk>(96),
                           0, nullptr),
          m_client(0, 0, width, height)
    {
    }
    // Stands in for a window's client area. OpenedPlanImages sets it to the image's size in
    // drawing units before each rendering.
    CMRect m_GetClientRect() override { return m_client; }
    void m_SetClient(const CMRect& client) { m_client = client; }
    bool m_HasWindow() override { return false; }
    // Time stands still here: code that compares two tick counts sees no time pass between them.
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

// Cairo's write callback for PDF and PNG. The closure must be a std::string that lives until the
// surface or the PNG writer has delivered its last bytes.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The manager must stay the first member: libjpeg hands back a pointer to it, and JpegErrorExit
// casts that pointer to the whole struct to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that its error_exit does not return, so this leaves by the jump to the setjmp
// in CompressJpeg, where it arrives as a non-zero result.
void JpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// libjpeg reports errors by a jump back here; nothing with a destructor is
// made between setjmp and the end of the compression.
bool CompressJpeg(jpeg_compress_struct& info, JpegError& error, const unsigned char* pixels, int width, int height,
                  int stride, int quality, unsigned char* row, unsigned char** out, unsigned long* outSize)
{
    // The error manager comes before jpeg_create_compress, since creating the compressor can
    // itself report an error.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    // Zero on the first pass; an error in a later libjpeg call lands here again with 1. The
    // compressor and the error struct belong to the caller, so both still exist after the jump.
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
    // jpeg_write_scanlines advances next_scanline, so the loop has no counter of its own.
    while (info.next_scanline < info.image_height) {
        // Rows are found by the stride, not by width times four, because cairo may pad the end of
        // a row.
        const auto* source = reinterpret_cast<const uint32_t*>(pixels + size_t(info.next_scanline) * size_t(stride));
        for (int x = 0; x < width; ++x) {
            // Premultiplied ARGB: undo the alpha so a soft edge keeps its colour.
            const uint32_t pixel = source[x];
            // Each channel is divided by the alpha with rounding: value 64 at alpha 128 gives (64
            // * 255 + 64) / 128 = 128. A fully clear pixel has no colour to recover and becomes
            // white, which also avoids dividing by zero.
            const uint32_t a = pixel >> 24;
            for (int c = 0; c < 3; ++c) {
                // Shifts of 16, 8 and 0 take red, green and blue in turn, the order JCS_RGB
                // expects in the row.
                const uint32_t value = (pixel >> (16 - 8 * c)) & 0xFF;
                row[3 * x + c] = static_cast<unsigned char>(a == 0 ? 255 : std::min<uint32_t>(255, (value * 255 + a / 2) / a));
            }
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Writes the end of the JPEG and sets the caller's buffer pointer and size, so the result may
    // be read only after this call.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Checks a request given directly (not read from a name).
std::string CheckRequest(const PlanImageRequest& request)
{
    // The checks return the first refusal found; an empty string means the request may be drawn.
    if (request.m_is3d)
        return "3D images are not drawn here";
    if (request.m_dpi != 96 && request.m_dpi != 300)
        return "the resolution must be 96 or 300 DPI";
    // The limit counts pixels at the requested resolution and holds for PDF pages too, whose size
    // is worked out from the same width and height.
    if (request.m_width < 1 || request.m_height < 1 || request.m_width > s_maxPixels || request.m_height > s_maxPixels)
        return "the image size is out of bounds";
    // 0 is JPEG, 1 is PNG and 2 is PDF, as OpenedPlanImages::m_RenderToBytes tells them apart.
    if (request.m_format < 0 || request.m_format > 2)
        return "the image format is unknown";
    if (request.m_cropped < 0 || request.m_cropped > 2)
        return "the crop kind is unknown";
    return "";
}

// Looks a colour up in the request by its key. A colour found is cut to 24 bits; the fallback is
// returned as it is.
int32_t Colour(const PlanImageRequest& request, const std::string& key, int32_t fallback)
{
    const auto found = request.m_colours.find(key);
    return found == request.m_colours.end() ? fallback : (found->second & 0xFFFFFF);
}

CQVRMapping MappingFor(const Tarvex::editor::FloorPlacement& placement)
{
    // The zoom stays at 1, so the effective scale equals the fit scale. m_scale holds the same
    // scale as a whole number of hundred-thousandths, cut off and not rounded: a scale of 0.25
    // becomes 25000.
    CQVRMapping mapping;
    mapping.m_deviceOrigin = placement.m_imagePoint;
    mapping.m_planCentre = placement.m_planCentre;
    mapping.m_fitScale = placement.m_scale;
    mapping.m_zoomFactor = 1.0;
    mapping.m_effectiveScale = placement.m_scale;
    mapping.m_scale = static_cast<int64_t>(placement.m_scale * 100000.0);
    return mapping;
}


// Text sizes in drawing units (1/96 inch): readable on paper and screen at
// every image size, since the drawing units keep their size in inches.
constexpr double s_headingSize = 20.0;
// Room names and sizes start at these sizes; DrawRoomTexts shrinks both by one factor, so they
// keep their ratio of 13 to 11.
constexpr double s_roomNameSize = 13.0;
constexpr double s_roomSizeSize = 11.0;
constexpr double s_areaLineSize = 12.0;
// Least size for the line of room sizes when shrinking. The room name, being larger, stops at
// about 8.3.
constexpr double s_smallestText = 7.0;
constexpr double s_margin = 10.0;

struct Rgb {
    double r, g, b;
};

// Colours carry red in the lowest byte, the order in which PaintPlan also packs the bevel's
// colour. Bits above the lower 24 are dropped, and the parts come back as fractions for cairo.
Rgb ToRgb(uint32_t colour)
{
    const int bgr = static_cast<int>(colour & 0xFFFFFF);
    return {CairoSupport::Red(bgr), CairoSupport::Green(bgr), CairoSupport::Blue(bgr)};
}

// The floor's surface for a finished plan: the editor's floor painting with
// the style's colours put in place of the editor's own (black wall bands and
// outlines, white room floors and item fills, black item lines), the
// editor's texts left out (the image sets its own) and shadows under the
// items; the wall bands painted are kept for the shadows and the bevel.
class FinishedPlanSurface : public DrawingEditorGtk {
public:
    // The style is kept by reference and must outlive the surface. The mapping given here is a
    // starting value, replaced for each floor by m_SetMapping.
    FinishedPlanSurface(const CQVRMapping& mapping, int width, int height, Settings settings,
                        const PlanImageStyle& style)
        : DrawingEditorGtk(nullptr, mapping, width, height, nullptr, nullptr, std::move(settings)), m_style(style)
    {
    }

    // The room floors of the floor about to be painted, by outline.
    struct RoomFloor {
        std::vector<CRealPoint> outline;
        CRealRect box;
        uint32_t colour = 0xFFFFFF;
    };
    // PaintPlan fills this before it paints a floor, because m_FillPolygonSkia needs it to tell a
    // white room floor from a white item fill.
    std::vector<RoomFloor> m_roomFloors;

    void m_DrawRotatedText(CQVRBaseApp_Edit*, const CRealPoint&, const std::string&, const TextStyle&, double) override
    {
    }
    void m_DrawTextSkia(CQVRBaseApp_Edit*, const CRealPoint&, const std::string&, const TextStyle&, double, float,
                        int) override
    {
    }
    void m_DrawTextAtPoint(const CRealPoint&, const std::string&, const TextStyle&, int) override { }
    void m_FillTextBackground(const CRealPoint&, const std::string&, const TextStyle&, int, int) override { }
    void m_DrawTextInRect(const CRealRect&, const std::string&, const TextStyle&, int) override { }

    void m_FillPolygonWithHoles(const std::vector<CRealPoint>& outline, const std::vector<std::vector<CRealPoint>>& holes,
                                int colour, int unused, float opacity) override
    {
        // Black marks a wall band in this call; polygons of other colours pass through unchanged.
        if (colour != 0x000000) {
            DrawingEditorGtk::m_FillPolygonWithHoles(outline, holes, colour, unused, opacity);
            return;
        }
        // A wall band.
        DrawingEditorGtk::m_FillPolygonWithHoles(outline, holes, int(m_style.m_wallFill), unused, opacity);
        // Kept in plan units, so PaintPlan can trace the same band again at an offset for the
        // shadow. The list grows until PaintPlan clears it at the end of the floor.
        m_wallBands.push_back({outline, holes});
    }

    void m_FillPolygonSkia(const std::vector<CRealPoint>& points, int colour, int unused, float opacity) override
    {
        // The colour decides the meaning: black is a wall, white is a room floor or an item,
        // anything else is left alone. Walls filled here are not added to m_wallBands, so this
        // method gives them no part in the later shadow and edge steps.
        if (colour == 0x000000) {
            // The free walls of a room.
            DrawingEditorGtk::m_FillPolygonSkia(points, int(m_style.m_wallFill), unused, opacity);
            return;
        }
        // Room floors are tried first. A white polygon matching none of them counts as an item,
        // and its shadow goes down before its fill so that the fill covers all but the shifted
        // rim.
        if (colour == 0xFFFFFF) {
            if (const RoomFloor* room = m_RoomFloorOf(points)) {
                DrawingEditorGtk::m_FillPolygonSkia(points, int(room->colour), unused, opacity);
                return;
            }
            m_ItemShadow(points);
            colour = int(m_style.m_itemFill);
        }
        DrawingEditorGtk::m_FillPolygonSkia(points, colour, unused, opacity);
    }

    void m_DrawPolygonSkia(const std::vector<CRealPoint>& points, int colour, int dashKind, float width,
                           float opacity) override
    {
        // The light borders of room floors are the editor's.
        if (colour == 0xECECEC)
            return;
        // Black outlines take the wall outline colour here, whereas the other line methods of this
        // class turn black into the item line colour.
        DrawingEditorGtk::m_DrawPolygonSkia(points, colour == 0x000000 ? int(m_style.m_wallOutline) : colour, dashKind,
                                            width, opacity);
    }

    void m_FillAndDrawPolygonSkia(const std::vector<CRealPoint>& points, bool fill, int fillColour, float fillOpacity,
                                  int penColour, int dashKind, float penWidth, float penOpacity) override
    {
        // A shadow is made only where the shape is really filled; an outline without a fill gets
        // the new line colour and nothing more.
        if (fill && fillColour == 0xFFFFFF) {
            m_ItemShadow(points);
            fillColour = int(m_style.m_itemFill);
        }
        DrawingEditorGtk::m_FillAndDrawPolygonSkia(points, fill, fillColour, fillOpacity, ItemLine(penColour), dashKind,
                                                   penWidth, penOpacity);
    }
    void m_FillPolygon(const std::vector<CRealPoint>& points, const std::vector<bool>& arcFlags, int colour,
                       float opacity) override
    {
        // The shadow is built from the points alone, without the arc flags, so it has straight
        // sides even where the item's edge is curved.
        if (colour == 0xFFFFFF) {
            m_ItemShadow(points);
            colour = int(m_style.m_itemFill);
        }
        DrawingEditorGtk::m_FillPolygon(points, arcFlags, colour, opacity);
    }
    void m_DrawPolygon(const std::vector<CRealPoint>& points, const std::vector<bool>& arcFlags, int colour,
                       float penWidth) override
    {
        DrawingEditorGtk::m_DrawPolygon(points, arcFlags, ItemLine(colour), penWidth);
    }
    void m_FillRectangle(const CRealRect& rect, int colour, float opacity) override
    {
        if (colour == 0xFFFFFF) {
            // m_ItemShadow takes a polygon, so the rectangle is passed as its four corners in
            // order round the edge; another order would give a crossed shape.
            m_ItemShadow({{rect.m_left, rect.m_top}, {rect.m_right, rect.m_top}, {rect.m_right, rect.m_bottom},
                          {rect.m_left, rect.m_bottom}});
            colour = int(m_style.m_itemFill);
        }
        DrawingEditorGtk::m_FillRectangle(rect, colour, opacity);
    }
    void m_DrawRectangle(const CRealRect& rect, int colour, int dashKind, float width, float opacity) override
    {
        DrawingEditorGtk::m_DrawRectangle(rect, ItemLine(colour), dashKind, width, opacity);
    }
    void m_DrawLine(const CRealPoint& from, const CRealPoint& to, int colour, float opacity, int dashKind,
                    float width) override
    {
        DrawingEditorGtk::m_DrawLine(from, to, ItemLine(colour), opacity, dashKind, width);
    }
    void m_DrawArc(const CRealRect& rect, float startAngle, float sweepAngle, int colour, float penWidth,
                   float opacity) override
    {
        DrawingEditorGtk::m_DrawArc(rect, startAngle, sweepAngle, ItemLine(colour), penWidth, opacity);
    }
    void m_DrawBezier(const CRealPoint& start, const CRealPoint& control1, const CRealPoint& control2,
                      const CRealPoint& end, int colour, float penWidth, float opacity) override
    {
        DrawingEditorGtk::m_DrawBezier(start, control1, control2, end, ItemLine(colour), penWidth, opacity);
    }

    // The wall bands painted, in plan units: the outline and its holes.
    struct WallBand {
        std::vector<CRealPoint> outline;
        std::vector<std::vector<CRealPoint>> holes;
    };
    // Filled while the floor is painted, read by PaintPlan for the floor's box, the shadow and the
    // edges, and then cleared there.
    std::vector<WallBand> m_wallBands;

private:
    static std::vector<CRealPoint> Shifted(const std::vector<CRealPoint>& points, const CRealPoint& offset)
    {
        std::vector<CRealPoint> shifted;
        shifted.reserve(points.size());
        for (const auto& point : points)
            shifted.emplace_back(point.m_x + offset.m_x, point.m_y + offset.m_y);
        return shifted;
    }

    // Exact black stands for the editor's own item lines; a line of another colour keeps it, so
    // coloured items stay as they are.
    int ItemLine(int colour) const { return colour == 0x000000 ? int(m_style.m_itemLines) : colour; }

    void m_ItemShadow(const std::vector<CRealPoint>& points)
    {
        // The shadow setting is an index into the lengths below and must lie between 0 and 3. Zero
        // means no shadow, and fewer than three points enclose no area.
        if (m_style.m_itemShadow == 0 || points.size() < 3)
            return;
        static constexpr double lengths[] = {0.0, 2.0, 4.0, 7.0};
        // The length is in drawing units and is converted to plan units because the polygon is.
        // The shadow thus looks equally long at any plan scale: setting 2 gives 4 units right and
        // 4 down.
        const double length = m_mapping.m_PixelsToPlanReal(lengths[m_style.m_itemShadow]);
        // The base class is called by name. This class's own m_FillPolygonSkia would take the
        // black for a free wall and paint the shadow in the wall colour.
        DrawingEditorGtk::m_FillPolygonSkia(Shifted(points, CRealPoint(length, length)), 0x000000, 0, 0.3F);
    }

    // The room floor whose outline the polygon is (the same box within a
    // few plan units); none for an item's fill.
    const RoomFloor* m_RoomFloorOf(const std::vector<CRealPoint>& points) const
    {
        if (points.size() < 3)
            return nullptr;
        // The box starts at the first point, not at zero, so that the origin does not count as
        // part of the polygon.
        CRealRect box(points[0].m_x, points[0].m_y, points[0].m_x, points[0].m_y);
        for (const auto& point : points) {
            box.m_left = std::min(box.m_left, point.m_x);
            box.m_top = std::min(box.m_top, point.m_y);
            box.m_right = std::max(box.m_right, point.m_x);
            box.m_bottom = std::max(box.m_bottom, point.m_y);
        }
        for (const auto& room : m_roomFloors) {
            // The tolerance grows with the room's longer side: a floor of 4000 by 3000 plan units
            // allows 0.03 * 4000 + 5 = 125 units on each of the four sides. The first room that
            // fits wins, so the order of m_roomFloors matters where boxes are alike.
            const double tolerance
                = 0.03 * std::max(room.box.m_right - room.box.m_left, room.box.m_bottom - room.box.m_top) + 5.0;
            if (std::abs(room.box.m_left - box.m_left) <= tolerance && std::abs(room.box.m_top - box.m_top) <= tolerance
                && std::abs(room.box.m_right - box.m_right) <= tolerance
                && std::abs(room.box.m_bottom - box.m_bottom) <= tolerance)
                return &room;
        }
        return nullptr;
    }

    const PlanImageStyle& m_style;
};

// The style's typeface at a size in drawing units.
PangoLayout* NewLayout(cairo_t* cr, const PlanImageStyle& style, double size, bool bold, const std::string& text)
{
    // The caller owns the layout returned and must release it with g_object_unref, as TextSize and
    // DrawCentredText do.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(style.m_fontFamily.c_str());
    // An absolute size is in device units times PANGO_SCALE, so a text of size 12 is 12 drawing
    // units whatever resolution the font map assumes.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    // The layout keeps its own copy of the description, so this one can be freed at once.
    pango_font_description_free(font);
    // Matters for texts of several lines: with no width set, the shorter lines are centred against
    // the longest.
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

// The text's width and height in drawing units at the size.
std::pair<double, double> TextSize(cairo_t* cr, const PlanImageStyle& style, double size, bool bold,
                                   const std::string& text)
{
    // Measures with the same layout settings that DrawCentredText draws with, so a size worked out
    // here is the size drawn.
    PangoLayout* layout = NewLayout(cr, style, size, bold, text);
    int w = 0;
    int h = 0;
    pango_layout_get_size(layout, &w, &h);
    g_object_unref(layout);
    return {double(w) / PANGO_SCALE, double(h) / PANGO_SCALE};
}

// Draws a text centred on x with its top at y.
void DrawCentredText(cairo_t* cr, const PlanImageStyle& style, double size, bool bold, uint32_t colour,
                     const std::string& text, double x, double y)
{
    // Callers pass the name or size of a room without testing it first; an empty text draws
    // nothing.
    if (text.empty())
        return;
    PangoLayout* layout = NewLayout(cr, style, size, bold, text);
    int w = 0;
    int h = 0;
    pango_layout_get_size(layout, &w, &h);
    const Rgb rgb = ToRgb(colour);
    cairo_set_source_rgb(cr, rgb.r, rgb.g, rgb.b);
    // Pango measures in units of 1/PANGO_SCALE. A text 80 units wide centred on x = 400 starts at
    // 360.
    cairo_move_to(cr, x - double(w) / PANGO_SCALE / 2.0, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

std::string UpperCase(std::string text)
{
    // Changes the letters a to z and no others. The bytes of a longer UTF-8 character lie outside
    // that range, so they pass through whole and accented letters keep their case.
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The floor's name as written by the surveyor; empty for an unnamed floor.
std::string FloorHeading(const CFloor& floor)
{
    // The cast gives null both for a floor without a title item and for a title of another type,
    // and both count as unnamed.
    const auto* title = dynamic_cast<const CRoomItemTitleFloor*>(floor.m_titleItem.get());
    if (!title)
        return "";
    std::string name = title->m_description;
    // Blanks and line breaks before the name are removed, those after it stay. A name of blanks
    // alone becomes empty, so PaintPlan keeps no band free for it.
    const auto first = name.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : name.substr(first);
}

// The area in the units the plan shows.
std::string AreaText(const CQVRData& plan, int64_t area)
{
    const auto formats = MakeApproxAreaFormats();
    // Feet are used whenever metres are off, even if the feet setting is off too, so there is
    // always a unit to write.
    if (!plan.m_settings.floorPlanShowsMetres)
        return FormatAreaFeetOnly(formats, area);
    if (plan.m_settings.floorPlanShowsFeet)
        return FormatAreaBoth(formats, area);
    return FormatAreaMetresOnly(formats, area);
}

// The floor's main area, as its title in the editor gives it.
int64_t FloorArea(CFloor& floor, const CQVRData& plan)
{
    // Takes the area of group 1 from the mesh, rounded to a whole number; a floor without a mesh
    // counts as 0 in the total.
    return floor.m_mesh ? std::llround(floor.m_mesh->m_GetSquareAreaGroupArea(1, plan)) : 0;
}

// Adds the outlines and holes of the wall bands, moved by (dx, dy) drawing
// units, to the path.
template <typename Bands>
void PathBands(cairo_t* cr, const Bands& bands, const CQVRMapping& mapping, double dx, double dy)
{
    // Each outline or hole becomes a closed subpath of its own. PathBands neither clears the path
    // nor sets a fill rule: the caller starts a new path, may add several sets of bands, and
    // chooses the rule that leaves holes open.
    auto ring = [&](const std::vector<CRealPoint>& points) {
        for (size_t k = 0; k < points.size(); ++k) {
            const CRealPoint p = mapping.m_PlanToScreenReal(points[k]);
            if (k == 0)
                cairo_move_to(cr, p.m_x + dx, p.m_y + dy);
            else
                cairo_line_to(cr, p.m_x + dx, p.m_y + dy);
        }
        cairo_close_path(cr);
    };
    for (const auto& band : bands) {
        ring(band.outline);
        for (const auto& hole : band.holes)
            ring(hole);
    }
}

size_t FloorIndex(const CQVRData& plan, const CFloor& floor)
{
    // Compares addresses, not contents. The 0 at the end covers a floor that is not in the plan;
    // PaintPlan passes floors taken from the plan itself.
    for (size_t i = 0; i < plan.m_floors.size(); ++i)
        if (plan.m_floors[i].get() == &floor)
            return i;
    return 0;
}

// The room floor colour of a room in the style.
uint32_t RoomFloorColour(const PlanImageStyle& style, const CRoom& room, std::size_t index)
{
    // With room colours off, all rooms share one colour. Scheme 6 goes round five colours by the
    // room's position, so room 7 gets colour 2. The other schemes choose by the type of the first
    // named area, with -1 where there is none, and by whether the room is a cupboard.
    if (!style.m_roomColours)
        return style.m_floorColour;
    if (style.m_scheme == 6)
        return style.m_roomColourList[index % 5];
    const int32_t areaType
        = room.m_namedAreas.empty() || !room.m_namedAreas.front() ? -1 : room.m_namedAreas.front()->m_areaType;
    return style.m_roomColourList[Tarvex::editor::RoomColourGroup(areaType, room.m_isCupboard != 0)];
}

// The logo decoded once for an image.
struct Logo {
    // An empty image means there is no logo; PaintLogo and PaintPlan test for that.
    CairoSupport::CairoSurface image{nullptr};
    int width = 0;
    int height = 0;
};

// Points at the logo's bytes without owning them, so the string must outlive the decoding. The
// position stays between 0 and the string's size.
struct ByteReader {
    const std::string* bytes;
    std::size_t at = 0;
};

cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length)
{
    auto* reader = static_cast<ByteReader*>(closure);
    // Cairo expects exactly the length it asks for, so a short remainder is an error and not a
    // partial read. A cut-off PNG therefore fails to decode.
    if (reader->at + length > reader->bytes->size())
        return CAIRO_STATUS_READ_ERROR;
    std::copy_n(reader->bytes->data() + reader->at, length, data);
    reader->at += length;
    return CAIRO_STATUS_SUCCESS;
}

Logo DecodeLogo(const std::string& bytes)
{
    Logo logo;
    // Missing or unreadable bytes give an empty logo, not an error: the plan is then drawn without
    // one.
    if (bytes.empty())
        return logo;
    ByteReader reader{&bytes};
    cairo_surface_t* image = cairo_image_surface_create_from_png_stream(ReadBytes, &reader);
    // Cairo returns a surface object even on failure, with the error in its status, so the failed
    // one has to be destroyed as well.
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return logo;
    }
    logo.width = cairo_image_surface_get_width(image);
    logo.height = cairo_image_surface_get_height(image);
    logo.image = CairoSupport::CairoSurface(image);
    return logo;
}

// Paints the logo into the box (drawing units), keeping its proportions.
void PaintLogo(cairo_t* cr, const Logo& logo, const PlanImageStyle& style, double cx, double cy, double width)
{
    // A width of 0 comes from a plan whose drawn floors have no extent; nothing is painted then.
    if (!logo.image || logo.width <= 0 || logo.height <= 0 || width <= 0)
        return;
    // The width sets the scale and the height follows: a logo of 400 by 200 pixels at width 100
    // gets scale 0.25 and height 50. The point (cx, cy) is the logo's centre.
    const double scale = width / logo.width;
    const double height = logo.height * scale;
    cairo_save(cr);
    cairo_translate(cr, cx - width / 2.0, cy - height / 2.0);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, logo.image.get(), 0, 0);
    // Logo type 2 is laid on faintly, so that what lies beneath shows through; other types are
    // painted at full strength.
    cairo_paint_with_alpha(cr, style.m_logoType == 2 ? 0.35 : 1.0);
    cairo_restore(cr);
}

// The texts of one room's named areas: name and size, centred on the area's
// title place, made smaller (down to a least size) to fit the room.
void DrawRoomTexts(cairo_t* cr, const PlanImageStyle& style, const RoomTitleSettings& titles, const CRoom& room,
                   const CQVRMapping& mapping, uint32_t floorColour)
{
    // Dark floors take light texts.
    const Rgb floor = ToRgb(floorColour);
    // The weighted sum is the floor's brightness from 0 to 1. White gives 1.0 and keeps the
    // style's text colour; a dark grey of 0.3 in each part gives 0.3, under 0.45, and takes white
    // text.
    const uint32_t textColour
        = 0.299 * floor.r + 0.587 * floor.g + 0.114 * floor.b < 0.45 ? 0xFFFFFF : style.m_textColour;
    CMRect roomBox;
    bool first = true;
    // The room's box comes from the start points of its walls in drawing units; the first point
    // sets the box and later ones widen it.
    for (const auto& wall : room.m_walls)
        if (wall) {
            const CMPoint point = mapping.m_PlanToScreen(wall->m_start);
            if (first)
                roomBox = CMRect(point.m_x, point.m_y, point.m_x, point.m_y);
            roomBox.m_left = std::min(roomBox.m_left, point.m_x);
            roomBox.m_top = std::min(roomBox.m_top, point.m_y);
            roomBox.m_right = std::max(roomBox.m_right, point.m_x);
            roomBox.m_bottom = std::max(roomBox.m_bottom, point.m_y);
            first = false;
        }
    // Texts may take nine tenths of the box's width. The least value of 20 keeps a tiny room from
    // giving a width near zero.
    const double roomWidth = std::max(20.0, 0.9 * double(roomBox.m_right - roomBox.m_left));
    for (const auto& area : room.m_namedAreas) {
        if (!area || area->m_showTitleOnFloorPlan == 0)
            continue;
        // The lines the editor's title shows: the name, then the sizes in
        // the plan's units.
        std::vector<std::string> nameLines;
        std::vector<std::string> sizeLines;
        // Areas with an editor title item get their lines built by it; without one, the stored
        // title text serves as the name and no size is shown.
        if (auto* title = dynamic_cast<CRoomItemTitleRoom*>(area->m_titleItem.get())) {
            std::string nameText;
            title->m_BuildTitleLines(nameText, titles, nameLines, sizeLines, false);
            // A room the surveyor did not name shows no name ("Unnamed" is
            // the editor's prompt, not the plan's).
            if (!area->m_HasUserTitle())
                nameLines.clear();
            // Sizes where the editor's title shows them.
            if (const CQVRData* plan = room.m_GetData();
                plan && !area->m_ShowsSize(plan->m_settings.floorPlanShowsMetres, plan->m_settings.floorPlanShowsFeet))
                sizeLines.clear();
        } else if (!area->m_titleText.empty()) {
            nameLines.push_back(area->m_titleText);
        }
        std::string name;
        for (const auto& line : nameLines)
            name += (name.empty() ? "" : "\n") + line;
        std::string size;
        for (const auto& line : sizeLines)
            size += (size.empty() ? "" : "\n") + line;
        // Capitals are for the name alone; the size line keeps the case of its units.
        if (style.m_capitals)
            name = UpperCase(name);
        if (!style.m_roomSizes)
            size.clear();
        if (!style.m_roomNames)
            name.clear();
        if (name.empty() && size.empty())
            continue;
        CRealPoint centre((roomBox.m_left + roomBox.m_right) / 2.0, (roomBox.m_top + roomBox.m_bottom) / 2.0);
        // The area's title place is used when it has a real size; otherwise the text goes to the
        // middle of the room's box.
        if (area->m_titleRect.m_Width() > 0 && area->m_titleRect.m_Height() > 0)
            centre = mapping.m_PlanToScreenReal(CMPoint((area->m_titleRect.m_left + area->m_titleRect.m_right) / 2,
                                                        (area->m_titleRect.m_top + area->m_titleRect.m_bottom) / 2));
        double nameSize = s_roomNameSize;
        double sizeSize = s_roomSizeSize;
        // Measured at full size first, and a hidden or empty text counts as width 0, so it does
        // not cause the other to shrink.
        const double widest = std::max(name.empty() ? 0.0 : TextSize(cr, style, nameSize, true, name).first,
                                       size.empty() ? 0.0 : TextSize(cr, style, sizeSize, false, size).first);
        if (widest > roomWidth) {
            // The factor does not go below 7 / 11, about 0.64. A text 150 wide in a room allowing
            // 90 would need 0.6 but gets 0.64, so it may still reach past the allowed width.
            const double factor = std::max(s_smallestText / sizeSize, roomWidth / widest);
            nameSize *= factor;
            sizeSize *= factor;
        }
        // Heights are measured again after the shrinking, as the block of name and size is centred
        // on the title place by its final height.
        const double nameHeight = name.empty() ? 0.0 : TextSize(cr, style, nameSize, true, name).second;
        const double sizeHeight = size.empty() ? 0.0 : TextSize(cr, style, sizeSize, false, size).second;
        double y = centre.m_y - (nameHeight + sizeHeight) / 2.0;
        DrawCentredText(cr, style, nameSize, true, textColour, name, centre.m_x, y);
        y += nameHeight;
        DrawCentredText(cr, style, sizeSize, false, textColour, size, centre.m_x, y);
    }
}

// Paints the floors the request asks for onto the surface (width x height
// drawing units) with the opened plan of the editor, as a finished plan in
// the request's style: each floor under its name, with its rooms' names and
// sizes and its area line, the total area at the foot, the address at the
// top and the logo.
std::string PaintPlan(ImageEditor& editor, const PlanImageRequest& request, cairo_surface_t* target, int width,
                      int height, const std::function<Tarvex::Drawing&(DrawingEditorGtk&)>& paintTarget,
                      std::vector<int64_t>& floorAreas)
{
    CQVRData& plan = *editor.m_GetData();
    std::vector<std::shared_ptr<CFloor>> floors;
    if (request.m_floor) {
        const int32_t index = *request.m_floor;
        // The index is tested for being negative before the cast to size_t, which would turn it
        // into a huge number.
        if (index < 0 || static_cast<size_t>(index) >= plan.m_floors.size())
            return "the plan has no floor " + std::to_string(index);
        floors.push_back(plan.m_floors[static_cast<size_t>(index)]);
    } else {
        floors = plan.m_floors;
    }
    if (floors.empty())
        return "the plan has no floors";
    const PlanImageStyle style = Tarvex::editor::ReadPlanImageStyle(request.m_style);
    const RoomTitleSettings titles = MakeRoomTitleSettings(plan, &editor.m_GetStringsTable());

    // Extents are worked out for the whole plan even when one floor is drawn, since
    // PlaceFloorsInImage takes both the floors wanted and all floors.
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

    // Bands kept free of the plan: the address and the floor names above,
    // the floors' area lines and the total area below.
    const std::string address = style.m_address ? plan.m_GetAddressText() : std::string();
    bool headings = false;
    for (const auto& floor : floors)
        headings = headings || !FloorHeading(*floor).empty();
    // With address and floor names the top band is 5 + 19.2 + 32 = 56.2 units; with both area
    // lines the bottom band is 5 + 19.2 + 24 = 48.2. An image 768 high then leaves 768 - 104 = 664
    // for the plan.
    const double addressBottom = s_margin / 2 + (address.empty() ? 0.0 : s_areaLineSize * 1.6);
    const double top = addressBottom + (headings ? s_headingSize * 1.6 : 0.0);
    const double bottom = s_margin / 2 + (style.m_AreaUnderFloors() ? s_areaLineSize * 1.6 : 0.0)
                          + (style.m_AreaInFooter() ? s_areaLineSize * 2.0 : 0.0);
    // At least 1, so a very small image does not hand the placement a height of zero or less.
    const int planHeight = std::max(1, height - static_cast<int>(std::lround(top + bottom)));
    std::vector<Tarvex::editor::FloorPlacement> placements
        = Tarvex::editor::PlaceFloorsInImage(extents, planExtents, width, planHeight, request.m_cropped);
    // The floors were placed as if the plan's part began at 0, so they are moved down below the
    // top band.
    for (auto& placement : placements)
        placement.m_imagePoint.m_y += static_cast<int32_t>(std::lround(top));

    DrawingEditorGtk::Settings settings;
    settings.target = target;
    settings.clientRect = CMRect(0, 0, width, height);
    FinishedPlanSurface surface(plan.m_mapping, width, height, settings, style);
    // A second context on the target beside the surface's own. What is drawn through the two lands
    // in the order of the calls, which is why the floor painting comes before shadows and texts.
    const CairoSupport::CairoContext cr(cairo_create(target));
    // A clear background is kept for PNG alone; for JPEG and PDF the background is painted even if
    // the style asks for transparency.
    if (!(style.m_transparent && request.m_format == 1)) {
        const int32_t background = Colour(request, "background", 0xFFFFFF);
        const Rgb rgb = ToRgb(uint32_t(background));
        cairo_set_source_rgb(cr.get(), rgb.r, rgb.g, rgb.b);
        cairo_paint(cr.get());
    }
    const Logo logo = style.m_logoType != 0 ? DecodeLogo(request.m_logo) : Logo{};
    // The logo's width: its share of the smallest floor drawn.
    double logoWidth = 0.0;
    // Floors without width are passed over, as one of them would bring the logo's width to zero.
    // The smallest floor sets the size, so the logo is equally wide on all floors.
    for (size_t i = 0; i < floors.size(); ++i) {
        const double floorWidth = double(floors[i]->m_extent.m_Width()) * placements[i].m_scale;
        if (floorWidth > 0 && (logoWidth == 0.0 || floorWidth < logoWidth))
            logoWidth = floorWidth;
    }
    // The setting counts in ten-thousandths: 2500 on a floor 400 units wide gives a logo 100 wide.
    logoWidth *= style.m_logoPercent / 10000.0;

    // The floor painting goes to whatever drawing paintTarget returns for the surface, or straight
    // to the surface if none is set. Shadows and edges need the wall bands, so the calls have to
    // reach the surface either way.
    Tarvex::Drawing& drawing = paintTarget ? paintTarget(surface) : static_cast<Tarvex::Drawing&>(surface);
    // The floors' areas, worked out once for the opened plan.
    if (floorAreas.size() != plan.m_floors.size()) {
        floorAreas.clear();
        for (const auto& floor : plan.m_floors)
            floorAreas.push_back(floor ? FloorArea(*floor, plan) : 0);
    }
    // The total covers the whole plan, also when the request draws a single floor.
    int64_t totalArea = 0;
    for (const int64_t area : floorAreas)
        totalArea += area;
    for (size_t i = 0; i < floors.size(); ++i) {
        CFloor& floor = *floors[i];
        // The current floor and the mapping go into the plan first, because PrepareFloorForImage
        // and DrawFloorForImage are handed the editor and no floor. Both drawings then need the
        // same mapping; paintTarget may have returned a different object from the surface.
        plan.m_currentFloor = floors[i];
        plan.m_mapping = MappingFor(placements[i]);
        Tarvex::editor::PrepareFloorForImage(editor);
        surface.m_SetMapping(plan.m_mapping);
        drawing.m_SetMapping(plan.m_mapping);

        const CMRect extentBox = plan.m_mapping.m_PlanToScreenRect(floor.m_extent);
        const double centreX = (extentBox.m_left + extentBox.m_right) / 2.0;
        const double centreY = (extentBox.m_top + extentBox.m_bottom) / 2.0;

        // The room floors in the scheme's colours, found by their outlines.
        surface.m_roomFloors.clear();
        if (floor.m_mesh)
            for (const auto& face : floor.m_mesh->m_faces) {
                // The face holds its room weakly, so the room may be gone; such faces, and those
                // without a polygon, get no entry.
                const auto room = face ? face->m_room.lock() : nullptr;
                if (!room || face->m_polygon.empty())
                    continue;
                const auto found = std::find(floor.m_rooms.begin(), floor.m_rooms.end(), room);
                FinishedPlanSurface::RoomFloor entry;
                entry.box = CRealRect(face->m_polygon[0].m_x, face->m_polygon[0].m_y, face->m_polygon[0].m_x,
                                      face->m_polygon[0].m_y);
                for (const auto& point : face->m_polygon) {
                    entry.box.m_left = std::min(entry.box.m_left, point.m_x);
                    entry.box.m_top = std::min(entry.box.m_top, point.m_y);
                    entry.box.m_right = std::max(entry.box.m_right, point.m_x);
                    entry.box.m_bottom = std::max(entry.box.m_bottom, point.m_y);
                }
                entry.outline = face->m_polygon;
                // The index is the room's position on the floor, the same one DrawRoomTexts is
                // given a colour for below, so the text's light or dark choice fits the floor
                // painted.
                entry.colour = RoomFloorColour(style, *room, size_t(found - floor.m_rooms.begin()));
                surface.m_roomFloors.push_back(entry);
            }
        // This call also fills surface.m_wallBands through the surface's override; all that
        // follows for this floor depends on it.
        Tarvex::editor::DrawFloorForImage(editor, drawing);
        // The floor's outer box in drawing units: its wall bands.
        CRealRect box(centreX, centreY, centreX, centreY);
        // With bands, the box starts inside out so that the first point sets all four sides.
        // Without bands it stays a single point at the middle of the floor's extent, and the
        // heading and area line still have a place.
        if (!surface.m_wallBands.empty())
            box = CRealRect(1e9, 1e9, -1e9, -1e9);
        for (const auto& band : surface.m_wallBands)
            for (const auto& point : band.outline) {
                const CRealPoint p = plan.m_mapping.m_PlanToScreenReal(point);
                box.m_left = std::min(box.m_left, p.m_x);
                box.m_top = std::min(box.m_top, p.m_y);
                box.m_right = std::max(box.m_right, p.m_x);
                box.m_bottom = std::max(box.m_bottom, p.m_y);
            }
        const double middleX = (box.m_left + box.m_right) / 2.0;
        const double middleY = (box.m_top + box.m_bottom) / 2.0;
        const bool logoOnFloor = logo.image && style.m_logoPlacement == 0;
        // The walls as drawn: the bands less the room floors painted over them.
        std::vector<FinishedPlanSurface::WallBand> floorsDrawn;
        // Room floors are wrapped as bands without holes, so that PathBands can trace them too.
        for (const auto& room : surface.m_roomFloors)
            floorsDrawn.push_back({room.outline, {}});
        const auto pathFloors = [&](double dx, double dy) {
            cairo_new_path(cr.get());
            PathBands(cr.get(), floorsDrawn, plan.m_mapping, dx, dy);
            // With the winding rule, floors that overlap and run the same way round stay filled in
            // the overlap, where even-odd would leave a gap.
            cairo_set_fill_rule(cr.get(), CAIRO_FILL_RULE_WINDING);
        };
        const auto fillBands = [&](double dx, double dy) {
            // Each band is filled on its own. Even-odd leaves its holes open, but in one common
            // path it would also cut out the places where two bands overlap.
            for (const auto& band : surface.m_wallBands) {
                cairo_new_path(cr.get());
                PathBands(cr.get(), std::vector{band}, plan.m_mapping, dx, dy);
                cairo_set_fill_rule(cr.get(), CAIRO_FILL_RULE_EVEN_ODD);
                cairo_fill(cr.get());
            }
        };
        // Builds a mask of the visible walls: the bands are filled, then the room floors are
        // cleared out of them. It serves twice below, to keep edge strokes on the walls and to
        // keep shadows off them.
        cairo_push_group_with_content(cr.get(), CAIRO_CONTENT_ALPHA);
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        fillBands(0.0, 0.0);
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
        pathFloors(0.0, 0.0);
        cairo_fill(cr.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
        const CairoSupport::CairoPattern walls(cairo_pop_group(cr.get()));
        // Strokes along the walls' edges, kept on the walls: the part of a
        // stroke on a floor or outside is cut away.
        const auto edgeStroke = [&](uint32_t colour, double lineWidth) {
            // The stroke runs centred on the edges of bands and floors, and the mask then cuts off
            // the half beside the wall. A line width of 3 therefore shows as 1.5, and one of 6 as
            // 3.
            cairo_push_group(cr.get());
            const Rgb rgb = ToRgb(colour);
            cairo_set_source_rgb(cr.get(), rgb.r, rgb.g, rgb.b);
            cairo_set_line_width(cr.get(), lineWidth);
            cairo_new_path(cr.get());
            PathBands(cr.get(), surface.m_wallBands, plan.m_mapping, 0.0, 0.0);
            PathBands(cr.get(), floorsDrawn, plan.m_mapping, 0.0, 0.0);
            cairo_stroke(cr.get());
            cairo_pop_group_to_source(cr.get());
            cairo_mask(cr.get(), walls.get());
        };

        if (style.m_wallShadowDirection != 0 || (logoOnFloor && style.m_logoLayer == 0)) {
            // Shadows of the walls and the logo under the walls: drawn apart,
            // the walls cut out, then laid over the floor.
            cairo_push_group(cr.get());
            if (style.m_wallShadowDirection != 0) {
                static constexpr double lengths[] = {3.0, 6.0, 10.0};
                static constexpr double depths[] = {0.12, 0.2, 0.3, 0.42, 0.55};
                // The length setting must lie between 0 and 2 and the depth between 0 and 4, as
                // both are used as indexes. Direction 1 throws the shadow to the right and 2
                // downwards.
                const double length = lengths[style.m_wallShadowLength];
                const double dx = style.m_wallShadowDirection == 1 ? length : 0.0;
                const double dy = style.m_wallShadowDirection == 2 ? length : 0.0;
                // An inner group in solid black, made see-through once as a whole: places where
                // bands overlap come out no darker than the rest.
                cairo_push_group(cr.get());
                cairo_set_source_rgb(cr.get(), 0, 0, 0);
                fillBands(dx, dy);
                cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
                // The floors are cleared at the same offset as the bands, so the shadow has the
                // shape of the visible walls.
                pathFloors(dx, dy);
                cairo_fill(cr.get());
                cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
                cairo_pop_group_to_source(cr.get());
                cairo_paint_with_alpha(cr.get(), depths[style.m_wallShadowDepth]);
            }
            if (logoOnFloor && style.m_logoLayer == 0)
                PaintLogo(cr.get(), logo, style, middleX, middleY, logoWidth);
            // DEST_OUT removes the walls' area from the group, which leaves shadow and logo on the
            // floors and outside.
            cairo_set_operator(cr.get(), CAIRO_OPERATOR_DEST_OUT);
            cairo_set_source_rgb(cr.get(), 0, 0, 0);
            cairo_mask(cr.get(), walls.get());
            cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
            cairo_pop_group_to_source(cr.get());
            cairo_paint(cr.get());
        }
        // With outline and fill of one colour the stroke would not show, so it is left out.
        if (style.m_wallOutline != style.m_wallFill)
            edgeStroke(style.m_wallOutline, 3.0);
        if (style.m_wallBevel) {
            // A light edge inside the walls: they stand out of the floor.
            const Rgb fill = ToRgb(style.m_wallFill);
            // Moves a colour part 55 percent of the way to white: 0 becomes 255 * 0.55, rounded to
            // 140, and 255 stays 255.
            const auto lighten = [](double c) { return std::lround(255.0 * (c + (1.0 - c) * 0.55)); };
            edgeStroke(uint32_t(lighten(fill.r)) | (uint32_t(lighten(fill.g)) << 8) | (uint32_t(lighten(fill.b)) << 16),
                       6.0);
        }
        // Cleared after the last use by the shadow and edge steps and before the next floor is
        // painted, or this floor's walls would be drawn again with the next floor's mapping.
        surface.m_wallBands.clear();
        // Layer 1 puts the logo above walls and items; the room texts come later and stay readable
        // on top of it.
        if (logoOnFloor && style.m_logoLayer == 1)
            PaintLogo(cr.get(), logo, style, middleX, middleY, logoWidth);

        for (size_t r = 0; r < floor.m_rooms.size(); ++r)
            if (const auto& room = floor.m_rooms[r])
                DrawRoomTexts(cr.get(), style, titles, *room, plan.m_mapping, RoomFloorColour(style, *room, r));
        const std::string heading = FloorHeading(floor);
        if (!heading.empty()) {
            // The heading sits 30 units above the walls but not higher than the address band: with
            // walls from 50 and the address ending at 24.2, it starts at 24.2 and not at 20.
            const double headingY = std::max(addressBottom, box.m_top - s_headingSize * 1.5);
            DrawCentredText(cr.get(), style, s_headingSize, true, style.m_headingColour,
                            style.m_capitals ? UpperCase(heading) : heading, middleX, headingY);
        }
        if (style.m_AreaUnderFloors() && floor.m_mesh) {
            const double shadow = style.m_wallShadowDirection == 2 ? 10.0 : 0.0;
            // Kept above the footer and inside the image: at height 768 with a total at the foot,
            // the line starts at 768 - 24 - 19.2 = 724.8 at the lowest.
            const double areaY = std::min(box.m_bottom + 6.0 + shadow, height - (style.m_AreaInFooter() ? s_areaLineSize * 2.0 : 0.0)
                                                                  - s_areaLineSize * 1.6);
            // floorAreas is ordered by the plan's floors, while i counts the floors drawn; for a
            // single requested floor the two differ, hence FloorIndex.
            DrawCentredText(cr.get(), style, s_areaLineSize, false, style.m_textColour,
                            AreaText(plan, floorAreas[FloorIndex(plan, floor)]), middleX, areaY);
        }
    }
    if (style.m_AreaInFooter()) {
        std::string total = AreaText(plan, totalArea);
        // The area text follows the words "Total area: ", so its first letter is made small. The
        // test for an empty text guards the access to the first character.
        if (!total.empty())
            total[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(total[0])));
        DrawCentredText(cr.get(), style, s_areaLineSize, true, style.m_textColour, "Total area: " + total, width / 2.0,
                        height - s_areaLineSize * 1.7);
    }
    if (!address.empty())
        DrawCentredText(cr.get(), style, s_areaLineSize, false, style.m_textColour, address, width / 2.0, s_margin / 2);
    // Placement 1 is the lower right corner of the image, painted once and not per floor.
    // PaintLogo wants the centre: at width 1024 and logo width 100, x is 1024 - 10 - 50 = 964.
    if (logo.image && style.m_logoPlacement == 1)
        PaintLogo(cr.get(), logo, style, width - s_margin - logoWidth / 2.0,
                  height - s_margin - logoWidth * logo.height / std::max(1, logo.width) / 2.0, logoWidth);
    // A cairo context keeps its first error and ignores later drawing, so one test at the end
    // covers the calls made on it.
    if (!surface.m_IsHealthy() || cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
        return "the drawing failed";
    return "";
}

} // namespace PlanImageRendererGtkImpl

using namespace PlanImageRendererGtkImpl;

std::string EncodeJpeg(const unsigned char* pixels, int width, int height, int stride, int quality)
{
    // The row is held here and not in CompressJpeg, because the jump out of libjpeg would skip its
    // destructor. It has three bytes per pixel.
    std::vector<unsigned char> row(static_cast<size_t>(std::max(width, 0)) * 3);
    jpeg_compress_struct info{};
    JpegError error{};
    // A null pointer makes jpeg_mem_dest allocate the output buffer itself. It comes from malloc,
    // so it is released with free after the copy.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const bool done = CompressJpeg(info, error, pixels, width, height, stride, quality, row.data(), &out, &outSize);
    std::string bytes;
    if (done && out)
        bytes.assign(reinterpret_cast<const char*>(out), outSize);
    std::free(out);
    return bytes;
}

// The editor's data points to the mesh service, so the service is declared first: members are
// destroyed in reverse order, and the editor goes while the service still exists.
struct OpenedPlanImages::Opened {
    Tarvex::mesh::MeshService meshes;
    std::unique_ptr<ImageEditor> editor;
};

// Defined here, after Opened is complete, because the unique_ptr that holds it needs the full type
// to delete it.
OpenedPlanImages::OpenedPlanImages() = default;
OpenedPlanImages::~OpenedPlanImages() = default;

std::string OpenedPlanImages::m_Open(const std::string& planText)
{
    // The plan opened before is dropped at once, together with its areas, so a refused text leaves
    // no plan open.
    m_opened = std::make_unique<Opened>();
    m_floorAreas.clear();
    // The size is provisional; m_RenderToBytes sets the client area to that of each image.
    m_opened->editor = std::make_unique<ImageEditor>(1024, 768);
    ImageEditor& editor = *m_opened->editor;
    editor.m_GetData()->m_services.meshService = &m_opened->meshes;
    Tarvex::editor::InstallItemEditors(editor);
    Tarvex::editor::InstallMeshEditor(editor);
    editor.m_Initialise();
    // Set again after m_Initialise, so that the data the editor then holds has the mesh service
    // before the plan is read.
    editor.m_GetData()->m_services.meshService = &m_opened->meshes;
    if (!editor.m_OpenFromString(planText)) {
        // The refusal is copied first, since it lives in the editor that the next line destroys.
        const std::string refusal = editor.m_openRefusal;
        m_opened.reset();
        return "the plan does not open: " + refusal;
    }
    // The preparation the window's editor gives a plan it read before its
    // first frame: among it, measures never laid across their rooms are
    // laid, so that the room titles give the rooms' sizes.
    editor.m_PrepareOpenedPlan(*editor.m_GetData());
    return "";
}

std::string OpenedPlanImages::m_RenderToBytes(const PlanImageRequest& request, std::string& error)
{
    error = CheckRequest(request);
    if (!error.empty())
        return "";
    if (!m_opened) {
        error = "no plan is open";
        return "";
    }
    // Drawing units are 1/96 inch.
    const int width = std::max(1, static_cast<int>(std::lround(request.m_width * 96.0 / request.m_dpi)));
    const int height = std::max(1, static_cast<int>(std::lround(request.m_height * 96.0 / request.m_dpi)));
    ImageEditor& editor = *m_opened->editor;
    editor.m_SetClient(CMRect(0, 0, width, height));

    // Declared before the surfaces, so it outlives the PDF surface, which writes into it until it
    // is finished.
    std::string bytes;
    if (request.m_format == 2) {
        // PDF pages are measured in points of 1/72 inch. For 4500 pixels at 300 DPI the page is
        // 1080 points wide, and the device scale is 1080 / 1440 = 0.75.
        const double points = 72.0 / request.m_dpi;
        CairoSupport::CairoSurface page(cairo_pdf_surface_create_for_stream(
            AppendToString, &bytes, request.m_width * points, request.m_height * points));
        cairo_surface_set_device_scale(page.get(), request.m_width * points / width,
                                       request.m_height * points / height);
        error = PaintPlan(editor, request, page.get(), width, height, m_paintTarget, m_floorAreas);
        // Finishing writes the rest of the PDF into bytes and brings out late write errors, so it
        // comes before the status test and before bytes is returned.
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
        // Lets PaintPlan work in drawing units on a surface of pixels: 1000 pixels at 300 DPI are
        // 320 units, a scale of 3.125. Each side has its own scale, since rounding to whole units
        // can differ between them.
        cairo_surface_set_device_scale(image.get(), double(request.m_width) / width, double(request.m_height) / height);
        error = PaintPlan(editor, request, image.get(), width, height, m_paintTarget, m_floorAreas);
        // Cairo may hold back drawing; flushing completes it before the pixels are read directly
        // for the JPEG.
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
    // A failure can leave part of a file in bytes, so the caller gets an empty string along with
    // the error.
    if (!error.empty())
        return "";
    return bytes;
}

std::string PlanImageRendererGtk::m_RenderToBytes(const std::string& planText, const PlanImageRequest& request,
                                                  std::string& error)
{
    // Tested before the lock and the opening, so a request that cannot be drawn leaves the plan
    // kept from earlier in place.
    error = CheckRequest(request);
    if (!error.empty())
        return "";
    // Held until the image is done, not just while the plan is looked up: painting changes the
    // opened plan's current floor and mapping, so two images of it must not be made at once.
    const std::lock_guard<std::mutex> lock(m_openedMutex);
    // The whole text is compared, so any change to the plan opens it anew, while several images of
    // one plan share a single opening.
    if (!m_opened || m_openedText != planText) {
        m_opened.reset();
        m_openedText.clear();
        // Opened in a local first and stored only on success. After a refusal nothing is kept, and
        // the next call with the same text tries again.
        auto opened = std::make_unique<OpenedPlanImages>();
        error = opened->m_Open(planText);
        if (!error.empty())
            return "";
        m_opened = std::move(opened);
        m_openedText = planText;
    }
    // Passed on at each call, so a paint target changed since the plan was opened takes effect.
    m_opened->m_paintTarget = m_paintTarget;
    return m_opened->m_RenderToBytes(request, error);
}

std::string PlanImageRendererGtk::m_Render(const std::string& planText, const PlanImageRequest& request,
                                           const std::string& path)
{
    std::string error;
    // The file is touched only once the image is complete; an error in the drawing or encoding is
    // returned before anything is written.
    const std::string bytes = m_RenderToBytes(planText, request, error);
    if (!error.empty())
        return error;
    // A temporary renamed over the name: a failed or cut-short write leaves
    // no file, or the old one, under the name. The error names the path.
    return CCommonFile::m_AddToTextFile(path, bytes, true);
}
