// One start-screen frame at 1920 by 1080 through the headless editor on the
// Cairo surface: the background picture scaled to cover the window, the
// veil, the logo, the two buttons with their captions and the log-in bar.
// Beside it, a raw twin paints the same with plain Cairo and Pango: the
// picture and the logo scaled from the same decoded images, the rectangles
// and the five texts, so the frame's time over the twin's is the editor's
// overhead.

#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>

#include "Platforms/Gtk/CQVRPNGGtk.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "Platforms/Gtk/PNGStoreGtk.h"
#include "editor/CurrentCycle.h"
#include "tests/benchmarks/MeasuredView.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/headless/HeadlessEditor.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/dialogs/LifeCycleDialogs.h"
#include "ui/dialogs/UIDlgStart2.h"

namespace {

using tarvex_bench::ThreadMilliseconds;
using namespace Tarvex::editor::ui;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Member order matters here: the surface is built from the addresses of the cycle and the image
// store, so both are declared above it, and are destroyed after it.
struct StartScene {
    PNGStoreGtk images{PNGStoreGtk::m_DefaultPackPath()};
    tarvex_test::HeadlessEditor editor{tarvex_bench::MeasuredViewOptions(kWidth, kHeight)};
    tarvex_test::HeadlessCycle cycle{editor, false};
    DrawingEditorGtk surface{&cycle, CQVRMapping(), kWidth, kHeight, &images, nullptr,
                             tarvex_bench::ViewSurfaceSettings(kWidth, kHeight)};
    std::unique_ptr<CQVRDrawTextMeasurer> measurer{surface.m_CreateTextMeasurer()};
    std::shared_ptr<CQVRIfcUI> ui = std::make_shared<CQVRIfcUI>();
    std::shared_ptr<LifeCycleDialogs> dialogs;

    // The services are set before InstallDialogs and the event run, and the start screen is shown
    // last, so m_Frame finds it already open.
    StartScene()
    {
        editor.m_SetUiServices(ui);
        dialogs = InstallDialogs(editor);
        editor.m_RunEvent();
        dialogs->m_ShowStartScreen(editor);
    }
    // The destructor body runs before any member is destroyed, so the dialogs close while the
    // editor and the image store still exist.
    ~StartScene() { ui->m_GetDialogGroup().m_CloseAllDialogs(); }

    // Each call asks for a full redraw first, so repeated frames don't rely on what the previous
    // one left. Staying out of line keeps it a separate call from the timing loop, like the twin's
    // m_Paint.
    [[gnu::noinline]] void m_Frame()
    {
        Tarvex::editor::FullRedraw(editor);
        cycle.m_DrawFrame(surface, *measurer);
    }
    // Returns a borrowed surface, or null when the lookup yields no CQVRPNGGtk. m_Picture skips a
    // null one, and the benchmark reports a missing background after its loop.
    cairo_surface_t* m_Image(const char* name)
    {
        const auto* image = dynamic_cast<const CQVRPNGGtk*>(images.m_GetImage(images.m_GetImageIndex(nullptr, name)));
        return image ? image->m_GetSurface() : nullptr;
    }
};

// The same picture with plain Cairo and Pango on an image of its own.
class RawStartScreen {
public:
    // Members are initialised in declaration order, which this chain needs: the context is made on
    // m_image and the layout on m_cr. The two pictures are borrowed, so the destructor leaves them
    // alone.
    RawStartScreen(cairo_surface_t* background, cairo_surface_t* logo)
        : m_background(background), m_logo(logo),
          m_image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight)), m_cr(cairo_create(m_image)),
          m_layout(pango_cairo_create_layout(m_cr))
    {
    }
    ~RawStartScreen()
    {
        g_object_unref(m_layout);
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_image);
    }
    // A copy would release the same layout, context and image a second time.
    RawStartScreen(const RawStartScreen&) = delete;
    RawStartScreen& operator=(const RawStartScreen&) = delete;

    [[gnu::noinline]] void m_Paint()
    {
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        // Nothing clips the picture to the 1036 rows above the bar; whatever reaches lower is
        // hidden by the opaque bar filled later.
        const CMRect cover = StartBackgroundRect(CMRect(0, 0, kWidth, kHeight - 44));
        m_Picture(m_background, cover.m_left, cover.m_top, cover.m_right - cover.m_left, cover.m_bottom - cover.m_top);
        // Black at alpha 50/255 takes a white pixel from 255 to 205. The logo and buttons come
        // afterwards and so are not darkened.
        cairo_set_source_rgba(m_cr, 0, 0, 0, 50.0 / 255.0);
        cairo_rectangle(m_cr, 0, 0, kWidth, kHeight - 44);
        cairo_fill(m_cr);
        m_Picture(m_logo, kWidth - 16 - 182, 16, 182, 61);
        // Two 60-pixel buttons with a 30-pixel gap take 150 rows: the tops are at 465 and 555, and
        // 465 rows remain below the second.
        const double free = (kHeight - 150) / 2.0;
        m_Button(0x2D8DD6, free, "Start a new plan");
        m_Button(0xB77166, free + 90, "Open a plan");
        cairo_set_source_rgb(m_cr, 0.17, 0.17, 0.18);
        cairo_rectangle(m_cr, 0, kHeight - 44, kWidth, 44);
        cairo_fill(m_cr);
        m_Text("9.6.4", 20, kHeight - 30, 12, false);
        m_Text("login", kWidth - 200, kHeight - 30, 14, false);
        m_Text("go offline", kWidth - 100, kHeight - 30, 14, false);
        cairo_surface_flush(m_image);
    }

private:
    void m_Picture(cairo_surface_t* picture, double x, double y, double w, double h)
    {
        if (!picture)
            return;
        cairo_save(m_cr);
        // Translating before scaling keeps x and y in window pixels. A picture 364 wide drawn at w
        // = 182 gets a factor of 0.5, and the restore removes it before the next drawing.
        cairo_translate(m_cr, x, y);
        cairo_scale(m_cr, w / cairo_image_surface_get_width(picture), h / cairo_image_surface_get_height(picture));
        cairo_set_source_surface(m_cr, picture, 0, 0);
        cairo_paint(m_cr);
        cairo_restore(m_cr);
    }
    void m_Button(uint32_t rgb, double top, const char* caption)
    {
        const double w = 206;
        const double x = (kWidth - w) / 2;
        const double r = 4;
        // The previous caption's cairo_move_to leaves a current point; without a new sub-path, the
        // first arc would be joined to it by a line.
        cairo_new_sub_path(m_cr);
        cairo_arc(m_cr, x + w - r, top + r, r, -1.5708, 0);
        cairo_arc(m_cr, x + w - r, top + 60 - r, r, 0, 1.5708);
        cairo_arc(m_cr, x + r, top + 60 - r, r, 1.5708, 3.14159);
        // Cairo joins successive arcs with straight edges. This last one ends at the top left, so
        // closing the path draws the top edge.
        cairo_arc(m_cr, x + r, top + r, r, 3.14159, 4.71239);
        cairo_close_path(m_cr);
        cairo_set_source_rgb(m_cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
        cairo_fill(m_cr);
        m_Text(caption, x + 20, top + 18, 20, true);
    }
    void m_Text(const char* text, double x, double y, double size, bool bold)
    {
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family(font, "Arial");
        // An absolute size is in device units times PANGO_SCALE, so 20 means 20 pixels whatever
        // the font resolution.
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        // The layout keeps its own copy of the description, so it can be freed at once.
        pango_layout_set_font_description(m_layout, font);
        pango_font_description_free(font);
        pango_layout_set_text(m_layout, text, -1);
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        // The point is the layout's top left corner, not the text's baseline.
        cairo_move_to(m_cr, x, y);
        pango_cairo_show_layout(m_cr, m_layout);
    }

    cairo_surface_t* m_background;
    cairo_surface_t* m_logo;
    cairo_surface_t* m_image;
    cairo_t* m_cr;
    PangoLayout* m_layout;
};

// The library may call this function several times while choosing an iteration count; the static
// scene is built once, the twin on each call.
void BM_StartScreenFrame(benchmark::State& state)
{
    static StartScene scene;
    RawStartScreen raw(scene.m_Image(kStartBackgroundImage), scene.m_Image(kStartLogoImage));
    // One paint of each before the timing: the first pays for the image's
    // pages, the fonts and the scaled pictures.
    scene.m_Frame();
    raw.m_Paint();
    double frame = 0;
    double rawFrame = 0;
    for (auto _ : state) {
        const double t0 = ThreadMilliseconds();
        scene.m_Frame();
        // This reading ends the frame's span and starts the twin's, so both are measured side by
        // side in each iteration.
        const double t1 = ThreadMilliseconds();
        raw.m_Paint();
        const double t2 = ThreadMilliseconds();
        frame += t1 - t0;
        rawFrame += t2 - t1;
    }
    if (!scene.surface.m_IsHealthy())
        state.SkipWithError("the surface's Cairo context failed");
    if (!scene.m_Image(kStartBackgroundImage))
        state.SkipWithError("the image pack has no start-screen picture");
    const double runs = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frame / runs;
    state.counters["raw_frame_ms"] = rawFrame / runs;
    // The iteration count cancels out: 300 ms against 150 ms gives 2.0 for any number of runs. A
    // zero twin time reports 0 instead of dividing.
    state.counters["frame_ratio"] = rawFrame > 0 ? frame / rawFrame : 0.0;
}

} // namespace

// The library's own time column covers both paints of an iteration; only the counters separate
// them.
BENCHMARK(BM_StartScreenFrame)->Unit(benchmark::kMillisecond);
