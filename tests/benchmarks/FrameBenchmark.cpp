// Whole editor frames of a generated floor of 200 rooms (rooms
// of eight walls with three items each, meshed): the preparation and the
// painting of a frame on the Cairo image surface at 1920 x 1080, and a frame
// under a drag, which draws the saved picture back and the drag's overlay.
// Beside each, the raw twin: the primitives that frame drew (captured once
// on a recording surface) drawn again with plain Cairo and Pango calls in
// the same run, so that the ratio of the two is the painter's own cost.

#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "editor/Tracker.h"
#include "mesh/MeshService.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/GeneratedBenchmarkPlan.h"
#include "tests/support/RecordingDrawing.h"

namespace {

// Times whole editor frames and, beside them, the bare Cairo and Pango work of the same pictures.
// FrameFloor joins a generated plan to a headless editor, and FloorOf keeps one for each room
// count, so the benchmarks that ask for the same count share one editor and must leave it as they
// found it. A HeadlessCycle draws that editor's layers into a DrawingEditorGtk for the real
// frames, or into a CapturingDrawing whose primitives DrawRaw then replays. The change marks set
// before a frame decide which part of the work is timed. The twin of the drag needs no floor and
// draws its fixed picture directly.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// One primitive of a frame, in pixels or (inPlan) in plan units.
struct Primitive {
    // The kind decides how DrawRaw reads the points: polygons hold their corners in order, a line
    // its two ends, rectangles and ellipses two opposite corners, and a text only its starting
    // point.
    enum Kind { FillPolygon, StrokePolygon, Line, FillRect, StrokeRect, FillEllipse, StrokeEllipse, Text };
    Kind kind = FillPolygon;
    // DrawRaw indexes these without checking the count, so a new kind must be stored with as many
    // points as its case there reads.
    std::vector<CRealPoint> points;
    // Red is in the lowest byte, then green, then blue: 0x0000FF is pure red.
    int colour = 0;
    // Measured in the same units as the points, since DrawRaw strokes under the plan's scale when
    // inPlan is set: a width of 20 at a scale of 0.045 comes out 0.9 pixels wide.
    double width = 1.0;
    double opacity = 1.0;
    bool inPlan = false;
    std::string text;
    double size = 12.0;
};

// A recording surface that keeps the geometry of what is drawn on it.
class CapturingDrawing : public tarvex_test::RecordingDrawing {
public:
    std::vector<Primitive> primitives;

    // Only the flag changes and the coordinates are stored as they arrive; DrawRaw applies the
    // mapping later, so the twin pays for the transformation too.
    void m_SetScaleTransform() override { m_inPlan = true; }
    void m_ResetTransform() override { m_inPlan = false; }
    void m_FillPolygonSkia(const std::vector<CRealPoint>& points, int colour, int, float opacity) override
    {
        Add(Primitive::FillPolygon, points, colour, 1.0, opacity);
    }
    void m_DrawPolygonSkia(const std::vector<CRealPoint>& points, int colour, int, float width, float opacity) override
    {
        Add(Primitive::StrokePolygon, points, colour, width, opacity);
    }
    // The holes are not recorded, so the twin fills the outline as one plain polygon.
    void m_FillPolygonWithHoles(const std::vector<CRealPoint>& outline, const std::vector<std::vector<CRealPoint>>&,
                                int colour, int, float opacity) override
    {
        Add(Primitive::FillPolygon, outline, colour, 1.0, opacity);
    }
    void m_FillPolygon(const std::vector<CRealPoint>& points, const std::vector<bool>&, int colour,
                       float opacity) override
    {
        Add(Primitive::FillPolygon, points, colour, 1.0, opacity);
    }
    void m_DrawPolygon(const std::vector<CRealPoint>& points, const std::vector<bool>&, int colour,
                       float width) override
    {
        Add(Primitive::StrokePolygon, points, colour, width, 1.0);
    }
    void m_DrawLine(const CRealPoint& from, const CRealPoint& to, int colour, float opacity, int,
                    float width) override
    {
        Add(Primitive::Line, {from, to}, colour, width, opacity);
    }
    void m_FillRectangle(const CRealRect& rect, int colour, float opacity) override
    {
        Add(Primitive::FillRect, Corners(rect), colour, 1.0, opacity);
    }
    void m_FillRect(const CRealRect& rect, int colour, float opacity) override
    {
        Add(Primitive::FillRect, Corners(rect), colour, 1.0, opacity);
    }
    void m_DrawRectangle(const CRealRect& rect, int colour, int, float width, float opacity) override
    {
        Add(Primitive::StrokeRect, Corners(rect), colour, width, opacity);
    }
    void m_FillEllipse(const CRealRect& rect, int colour, float opacity) override
    {
        Add(Primitive::FillEllipse, Corners(rect), colour, 1.0, opacity);
    }
    void m_DrawEllipse(const CRealRect& rect, double width, int colour, float opacity) override
    {
        Add(Primitive::StrokeEllipse, Corners(rect), colour, width, opacity);
    }
    void m_DrawTextAtPoint(const CRealPoint& point, const std::string& text, const TextStyle& style, int) override
    {
        AddText(point, text, style);
    }
    // Only the top left corner is kept, so the twin starts the text there whatever the size of the
    // rectangle.
    void m_DrawTextInRect(const CRealRect& rect, const std::string& text, const TextStyle& style, int) override
    {
        AddText(CRealPoint(rect.m_left, rect.m_top), text, style);
    }

private:
    // Top left comes first, because DrawRaw gets the size by subtracting the first point from the
    // second: corners (10, 20) and (110, 80) give 100 by 60.
    static std::vector<CRealPoint> Corners(const CRealRect& rect)
    {
        return {CRealPoint(rect.m_left, rect.m_top), CRealPoint(rect.m_right, rect.m_bottom)};
    }
    void Add(Primitive::Kind kind, const std::vector<CRealPoint>& points, int colour, double width, double opacity)
    {
        Primitive primitive;
        primitive.kind = kind;
        primitive.points = points;
        primitive.colour = colour;
        primitive.width = width;
        primitive.opacity = opacity;
        // The flag is copied at the moment of the call, as one frame can switch between plan units
        // and pixels many times.
        primitive.inPlan = m_inPlan;
        primitives.push_back(std::move(primitive));
    }
    void AddText(const CRealPoint& point, const std::string& text, const TextStyle& style)
    {
        Primitive primitive;
        primitive.kind = Primitive::Text;
        primitive.points = {point};
        // Opacity and width keep their defaults for a text, so it is replayed fully opaque.
        primitive.colour = static_cast<int>(style.m_colour);
        primitive.inPlan = m_inPlan;
        primitive.text = text;
        primitive.size = style.m_size;
        primitives.push_back(std::move(primitive));
    }
    bool m_inPlan = false;
};

// The captured primitives drawn with plain Cairo and Pango calls.
void DrawRaw(cairo_t* cr, const CQVRMapping& mapping, const std::vector<Primitive>& primitives)
{
    // One layout and one font description serve all the texts of a replay, so creating them is
    // paid once per frame and not once per text.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Tahoma");
    // The mapping holds its scale multiplied by 100000: a stored 4500 means 0.045 pixels per plan
    // unit.
    const double scale = double(mapping.m_scale) / 100000.0;
    for (const Primitive& p : primitives) {
        // Keeps the transformation of one primitive from adding to that of the next; it is paired
        // with the restore at the end of the loop.
        cairo_save(cr);
        if (p.inPlan) {
            // Cairo applies the call made last to the points first, so a point is moved by the
            // plan centre, then scaled, then moved to the device origin. With centre (0, 0), scale
            // 0.045 and origin (20, 60), the plan point (1000, 2000) lands on pixel (65, 150).
            cairo_translate(cr, mapping.m_deviceOrigin.m_x, mapping.m_deviceOrigin.m_y);
            cairo_scale(cr, scale, scale);
            cairo_translate(cr, -mapping.m_planCentre.m_x, -mapping.m_planCentre.m_y);
        }
        cairo_set_source_rgba(cr, (p.colour & 0xFF) / 255.0, ((p.colour >> 8) & 0xFF) / 255.0,
                              ((p.colour >> 16) & 0xFF) / 255.0, p.opacity);
        cairo_set_line_width(cr, p.width);
        switch (p.kind) {
        case Primitive::FillPolygon:
        case Primitive::StrokePolygon:
            for (size_t i = 0; i < p.points.size(); ++i)
                (i == 0 ? cairo_move_to : cairo_line_to)(cr, p.points[i].m_x, p.points[i].m_y);
            // Closing matters for the stroke as well, which would otherwise lack the edge from the
            // last corner to the first. With no points there is no path, and nothing is drawn.
            cairo_close_path(cr);
            (p.kind == Primitive::FillPolygon ? cairo_fill : cairo_stroke)(cr);
            break;
        case Primitive::Line:
            cairo_move_to(cr, p.points[0].m_x, p.points[0].m_y);
            cairo_line_to(cr, p.points[1].m_x, p.points[1].m_y);
            cairo_stroke(cr);
            break;
        case Primitive::FillRect:
        case Primitive::StrokeRect:
            cairo_rectangle(cr, p.points[0].m_x, p.points[0].m_y, p.points[1].m_x - p.points[0].m_x,
                            p.points[1].m_y - p.points[0].m_y);
            (p.kind == Primitive::FillRect ? cairo_fill : cairo_stroke)(cr);
            break;
        case Primitive::FillEllipse:
        case Primitive::StrokeEllipse: {
            const double cx = (p.points[0].m_x + p.points[1].m_x) / 2;
            const double cy = (p.points[0].m_y + p.points[1].m_y) / 2;
            // A radius of zero would make the scale below impossible to invert, which puts the
            // Cairo context into an error state where later drawing is ignored. A flat ellipse
            // therefore gets a tiny radius instead.
            const double rx = std::max(1e-6, (p.points[1].m_x - p.points[0].m_x) / 2);
            const double ry = std::max(1e-6, (p.points[1].m_y - p.points[0].m_y) / 2);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, rx, ry);
            cairo_arc(cr, 0, 0, 1, 0, 6.283185307179586);
            cairo_restore(cr);
            cairo_save(cr);
            (p.kind == Primitive::FillEllipse ? cairo_fill : cairo_stroke)(cr);
            break;
        }
        case Primitive::Text:
            // An absolute size is in device units, not points, and Pango counts it in units of
            // 1/PANGO_SCALE, so a size of 12 is passed as 12 * 1024 = 12288. The lower bound of 1
            // keeps out zero and negative sizes.
            pango_font_description_set_absolute_size(font, std::max(1.0, p.size) * PANGO_SCALE);
            // The layout takes its own copy of the description, so a new size has no effect until
            // the description is set again.
            pango_layout_set_font_description(layout, font);
            pango_layout_set_text(layout, p.text.c_str(), -1);
            cairo_move_to(cr, p.points[0].m_x, p.points[0].m_y);
            // Pango puts the layout's top left corner, not its baseline, at the current point.
            pango_cairo_show_layout(cr, layout);
            break;
        }
        cairo_restore(cr);
    }
    pango_font_description_free(font);
    g_object_unref(layout);
}

// A drag that draws a small overlay.
class OverlayTracker : public Tarvex::editor::Tracker {
public:
    void m_DrawOverlay(CQVRBaseApp_Edit&, Tarvex::Drawing& surface, CQVRDrawTextMeasurer*, bool,
                       Tarvex::editor::CClickList&) override
    {
        // The same rectangle, colour and opacity are written out in BM_RawCairoUnderDrag as 100 by
        // 60 pixels at (900, 500); change both together or the ratio loses its meaning. It covers
        // the middle pixel (960, 540) that the benchmark reads.
        surface.m_FillRect(CRealRect(900, 500, 1000, 560), 0x0000FF, 0.5F);
    }
    void m_PrepareDraw(CQVRBaseApp_Edit&, bool, Tarvex::editor::DrawDataInEditor&) override { }
    void m_AddClickItems(Tarvex::editor::CClickList&) override { }
};

// The plan points at the mesh service held here and at the editor's host, so the object has to
// stay at one address; FloorOf keeps it behind a unique_ptr.
struct FrameFloor {
    tarvex_test::GeneratedPlan generated;
    Tarvex::mesh::MeshService meshes;
    std::unique_ptr<tarvex_test::HeadlessEditor> editor;

    explicit FrameFloor(int rooms)
    {
        tarvex_test::HeadlessOptions options;
        options.clientRect = CMRect(0, 0, kWidth, kHeight);
        editor = std::make_unique<tarvex_test::HeadlessEditor>(options);
        generated.m_Generate(1, rooms);
        CQVRData& plan = *generated.plan;
        // The host belongs to the data the editor was made with, so it is taken over before m_data
        // is replaced below.
        plan.m_services.host = editor->m_GetData()->m_services.host;
        plan.m_services.meshService = &meshes;
        editor->m_data = generated.plan;
        plan.m_documentOpen = 1;
        plan.m_currentFloor = plan.m_floors.front();
        plan.m_floors.front()->m_RebuildMesh();
        editor->m_RunEvent();
        // The whole width of a row of eight rooms on screen.
        plan.m_mapping.m_SetScales(0.045, 1.0);
        // The plan centre falls on this pixel, which leaves 1900 pixels to its right, or about
        // 42200 plan units at a scale of 0.045.
        plan.m_mapping.m_deviceOrigin = CMPoint(20, 60);
        plan.m_mapping.m_planCentre = CMPoint();
    }
    ~FrameFloor()
    {
        // The editor goes first, while the plan it works on is still whole; then the plan drops
        // its pointer to the host that came from that editor.
        editor.reset();
        generated.plan->m_services.host = nullptr;
    }
    // Asks for a complete frame: each part of the main layer is to be prepared, repainted and have
    // its click list made again, and the overlay prepared and repainted. The marks must be set
    // before m_DrawFrame.
    void MarkAllChanged()
    {
        for (auto& sub : editor->m_layers->m_main.m_subLayers)
            sub.prepare = sub.repaint = sub.clickList = true;
        editor->m_layers->m_overlay.m_prepare = editor->m_layers->m_overlay.m_repaint = true;
    }
    // The surface is given the address of the cycle, so the cycle must outlive it; the callers
    // declare the cycle first, which destroys it last.
    std::unique_ptr<DrawingEditorGtk> MakeSurface(Tarvex::editor::CurrentCycle& cycle)
    {
        DrawingEditorGtk::Settings settings;
        settings.clientRect = CMRect(0, 0, kWidth, kHeight);
        return std::make_unique<DrawingEditorGtk>(&cycle, generated.plan->m_mapping, kWidth, kHeight, nullptr,
                                                  nullptr, settings);
    }
    std::vector<Primitive> Capture()
    {
        tarvex_test::HeadlessCycle cycle(*editor, false);
        CapturingDrawing capture;
        capture.clientRect = CMRect(0, 0, kWidth, kHeight);
        // The measurer comes from the recording surface, so texts in the captured frame are laid
        // out by its measurements and not by those of the Gtk surface.
        auto measurer = capture.m_CreateTextMeasurer();
        // Without the marks the capture could miss what an earlier benchmark on the same floor had
        // already drawn.
        MarkAllChanged();
        cycle.m_DrawFrame(capture, *measurer);
        return capture.primitives;
    }
};

// The floors are built once per size: meshing them costs far more than a
// frame, and the library calls each benchmark more than once.
FrameFloor& FloorOf(int rooms)
{
    static std::map<int, std::unique_ptr<FrameFloor>> floors;
    // The first request for a size inserts an empty pointer, which is filled below; later requests
    // find the finished floor.
    auto& floor = floors[rooms];
    if (!floor)
        floor = std::make_unique<FrameFloor>(rooms);
    return *floor;
}

void BM_PrepareAndPaintFrame(benchmark::State& state)
{
    FrameFloor& floor = FloorOf(static_cast<int>(state.range(0)));
    tarvex_test::HeadlessCycle cycle(*floor.editor, false);
    auto surface = floor.MakeSurface(cycle);
    auto measurer = surface->m_CreateTextMeasurer();
    for (auto _ : state) {
        // Set again in each iteration, so that every timed frame includes the preparation.
        floor.MarkAllChanged();
        cycle.m_DrawFrame(*surface, *measurer);
        benchmark::DoNotOptimize(surface->m_GetPixelColour(kWidth / 2, kHeight / 2));
    }
}

void BM_PaintFrameOnly(benchmark::State& state)
{
    FrameFloor& floor = FloorOf(static_cast<int>(state.range(0)));
    tarvex_test::HeadlessCycle cycle(*floor.editor, false);
    auto surface = floor.MakeSurface(cycle);
    auto measurer = surface->m_CreateTextMeasurer();
    // The marks are set once and used up by a frame outside the timing; the loop sets none, so it
    // times frames for which nothing was newly marked.
    floor.MarkAllChanged();
    cycle.m_DrawFrame(*surface, *measurer);
    for (auto _ : state) {
        cycle.m_DrawFrame(*surface, *measurer);
        benchmark::DoNotOptimize(surface->m_GetPixelColour(kWidth / 2, kHeight / 2));
    }
}

void BM_RawCairoOfTheFrame(benchmark::State& state)
{
    FrameFloor& floor = FloorOf(static_cast<int>(state.range(0)));
    // Captured before the loop, so neither the editor's work nor the recording is in the twin's
    // time.
    const std::vector<Primitive> primitives = floor.Capture();
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(image);
    for (auto _ : state) {
        // The image is not cleared in between, so each replay paints over the one before. The
        // mapping must be the one the frame was captured under, or the primitives in plan units
        // would land elsewhere.
        DrawRaw(cr, floor.generated.plan->m_mapping, primitives);
        // Cairo requires a flush before the pixels are accessed directly, and it finishes any
        // drawing still pending within the timed part.
        cairo_surface_flush(image);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(image));
    }
    // Reported so that the frame's time can be set against the number of primitives drawn.
    state.counters["primitives"] = static_cast<double>(primitives.size());
    cairo_destroy(cr);
    cairo_surface_destroy(image);
}

void BM_FrameUnderDrag(benchmark::State& state)
{
    FrameFloor& floor = FloorOf(static_cast<int>(state.range(0)));
    tarvex_test::HeadlessCycle cycle(*floor.editor, false);
    auto surface = floor.MakeSurface(cycle);
    auto measurer = surface->m_CreateTextMeasurer();
    // Set on the shared editor, and so cleared again after the loop; otherwise the other
    // benchmarks of this floor would draw the overlay too.
    floor.editor->m_SetTracker(std::make_shared<OverlayTracker>());
    floor.MarkAllChanged();
    // This full frame, outside the timing, does the main layer's work, so that the loop is left
    // with the drag's share.
    cycle.m_DrawFrame(*surface, *measurer);
    for (auto _ : state) {
        // Only the overlay is marked, as when the pointer moves during a drag; the parts of the
        // main layer stay unmarked.
        floor.editor->m_layers->m_overlay.m_repaint = true;
        cycle.m_DrawFrame(*surface, *measurer);
        benchmark::DoNotOptimize(surface->m_GetPixelColour(kWidth / 2, kHeight / 2));
    }
    floor.editor->m_ClearTracker();
}

// The raw twin of a frame under a drag: the saved picture painted back and
// the overlay's rectangle.
void BM_RawCairoUnderDrag(benchmark::State& state)
{
    cairo_surface_t* saved = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(image);
    // An opaque picture, as a saved plan is.
    cairo_t* fill = cairo_create(saved);
    cairo_set_source_rgb(fill, 0.78, 0.78, 0.78);
    cairo_paint(fill);
    cairo_destroy(fill);
    for (auto _ : state) {
        // SOURCE replaces the pixels without blending, which also wipes out the rectangle of the
        // previous iteration.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, saved, 0, 0);
        cairo_paint(cr);
        // Back to blending for the half transparent rectangle: over the grey of 0.78, red becomes
        // 0.5 + 0.5 * 0.78 = 0.89 and green and blue 0.39. Under SOURCE the picture below would be
        // lost.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_source_rgba(cr, 1, 0, 0, 0.5);
        cairo_rectangle(cr, 900, 500, 100, 60);
        cairo_fill(cr);
        cairo_surface_flush(image);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(image));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    cairo_surface_destroy(saved);
}

} // namespace

// Floors of 200 rooms only: meshing a generated floor of 800 rooms takes
// longer than a quarter of an hour, which no run of this program can wait for.
BENCHMARK(BM_PrepareAndPaintFrame)->Arg(200)->Unit(benchmark::kMillisecond);
// The argument reaches the benchmark as state.range(0) and is the key in FloorOf, so benchmarks
// given the same number run on the same floor.
BENCHMARK(BM_PaintFrameOnly)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCairoOfTheFrame)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameUnderDrag)->Arg(200)->Unit(benchmark::kMillisecond);
// Takes no argument, because its work depends on the size of the view and not on the number of
// rooms.
BENCHMARK(BM_RawCairoUnderDrag)->Unit(benchmark::kMillisecond);
