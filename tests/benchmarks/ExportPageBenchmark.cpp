// The room-type colour page open beside the 2D preview of a plan, over the
// headless editor in a 1920 x 1080 view. The preview is the plan drawn by
// the program's own painter at the preview's size, decoded once into the
// surface's image store. Each iteration does what a frame does with the
// page: the frame's dialog preparation rebuilds the page and lays it out,
// then the page paints the preview (backdrop, frame, labels, image) and
// itself on the Cairo surface; beside it, the raw twin draws the same
// primitives (taken down once from a paint) and the same decoded picture
// with plain Cairo and Pango.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "Platforms/Gtk/PNGStoreGtk.h"
#include "Platforms/Gtk/PlanImageRendererGtk.h"
#include "core/CCommonFile.h"
#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/FramePreparation.h"
#include "editor/ImagePreviewLayout.h"
#include "editor/SaveFormat.h"
#include "model/CQVRData.h"
#include "tests/benchmarks/MeasuredView.h"
#include "tests/benchmarks/RawCairoTwin.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanJsonFixtures.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/export/ExportDialogs.h"
#include "ui/export/ImagePreview.h"
#include "ui/export/RoomColourPages.h"

namespace {

using namespace Tarvex::editor;
using tarvex_bench::ThreadMicroseconds;

constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;

// Takes the paint down; the preview's image is noted where it comes, for the
// twin to paint its own decoded picture there.
class PreviewCapture : public tarvex_bench::RawPaintCapture {
public:
    using RawPaintCapture::RawPaintCapture;
    bool m_DrawImageByNameInRect(const std::string& /*name*/, const CMRect& rect, bool /*fit*/,
                                 bool /*faded*/) override
    {
        imageAt = m_primitives.size();
        imageRect = rect;
        return true;
    }
    size_t imageAt = 0;
    CMRect imageRect;
};

struct PageScene {
    tarvex_test::HeadlessEditor editor{tarvex_bench::MeasuredViewOptions(kViewWidth, kViewHeight)};
    std::shared_ptr<ui::CQVRIfcUI> ui = std::make_shared<ui::CQVRIfcUI>();
    std::shared_ptr<ui::UIDlgByRoomTypeSettings> page;
    PNGStoreGtk store;
    CQVRMapping mapping;
    DrawingEditorGtk surface{nullptr,
                             mapping,
                             kViewWidth,
                             kViewHeight,
                             &store,
                             nullptr,
                             tarvex_bench::ViewSurfaceSettings(kViewWidth, kViewHeight)};
    std::unique_ptr<PreviewCapture> capture;
    std::unique_ptr<tarvex_bench::RawCairoPainter> raw;
    int picture = -1;
    std::string error;

    PageScene()
    {
        editor.m_SetUiServices(ui);
        if (!editor.m_OpenFromString(tarvex_test::TwoRoomPlanJsonWithoutMeshes().dump())) {
            error = "the plan did not open";
            return;
        }
        ui::InstallExport(editor, nullptr, nullptr);
        editor.m_state->m_imageSettings->m_save2D.m_styleSettings = "fc=7";
        // The preview: the plan drawn at the preview's size.
        const CMRect rect
            = ComputePreviewImageRect(editor.m_GetClientRect(), editor.m_state->m_imageSettings->m_save2D, false)
                  .m_Round();
        CCommonFile::m_CreateFolder(editor.m_GetImagePreviewsFolder(), CCommonFile::NewFileMode::ownerOnly);
        const std::string file = CCommonFile::m_CombinePath(editor.m_GetImagePreviewsFolder(), "bench.PNG");
        PlanImageRequest request
            = ui::ImagePreview::m_LocalPreviewRequest("fc=7", rect.m_right - rect.m_left, rect.m_bottom - rect.m_top);
        PlanImageRendererGtk renderer;
        error = renderer.m_Render(editor.m_GetData()->m_SaveDataToText(), request, file);
        if (!error.empty())
            return;
        ui::FindImagePreview(editor)->m_previewFile = file;
        // Decoded once, kept in the store under its path.
        store.m_LoadImage(file);

        page = std::make_shared<ui::UIDlgByRoomTypeSettings>(editor);
        editor.m_RunEvent([&](CurrentCycle&) { ui->m_GetDialogGroup().m_OpenDialog(editor, page); });
        editor.m_RunScheduledPasses();
        m_Build();
        capture = std::make_unique<PreviewCapture>(surface);
        m_Draw(*capture);
        raw = std::make_unique<tarvex_bench::RawCairoPainter>(kViewWidth, kViewHeight);
        picture = raw->m_LoadPng(file);
        // One paint of each before the timing: the first pays for the
        // image's pages, the fonts and the text layouts.
        m_Draw(surface);
        m_RawDraw();
    }
    ~PageScene() { ui->m_GetDialogGroup().m_CloseAllDialogs(); }

    bool m_IsOpen() const
    {
        return error.empty() && page && ui->m_GetDialogGroup().m_GetTop() == page.get() && picture >= 0;
    }
    [[gnu::noinline]] void m_Build()
    {
        FramePreparer prepare;
        PrepareDialogs(prepare, editor, 0);
    }
    [[gnu::noinline]] void m_Draw(Tarvex::Drawing& drawing) { page->m_Draw(editor, drawing, 1, 1, 0); }
    [[gnu::noinline]] void m_RawDraw()
    {
        const std::span<const tarvex_bench::RawPrimitive> all(capture->m_primitives);
        raw->m_Paint(all.first(capture->imageAt));
        raw->m_PaintImage(picture, capture->imageRect.m_left, capture->imageRect.m_top, capture->imageRect.m_right,
                          capture->imageRect.m_bottom);
        raw->m_Paint(all.subspan(capture->imageAt));
    }
};

void BM_ExportPageBesidePreview(benchmark::State& state)
{
    static PageScene scene;
    if (!scene.m_IsOpen()) {
        state.SkipWithError(("the page is not open beside its preview: " + scene.error).c_str());
        return;
    }
    double build = 0;
    double draw = 0;
    double rawDraw = 0;
    for (auto _ : state) {
        const double t0 = ThreadMicroseconds();
        scene.m_Build();
        const double t1 = ThreadMicroseconds();
        scene.m_Draw(scene.surface);
        const double t2 = ThreadMicroseconds();
        scene.m_RawDraw();
        const double t3 = ThreadMicroseconds();
        build += t1 - t0;
        draw += t2 - t1;
        rawDraw += t3 - t2;
    }
    if (!scene.surface.m_IsHealthy())
        state.SkipWithError("the surface's Cairo context failed");
    const double runs = static_cast<double>(state.iterations());
    state.counters["frame_us"] = (build + draw) / runs;
    state.counters["build_layout_us"] = build / runs;
    state.counters["draw_us"] = draw / runs;
    state.counters["raw_us"] = rawDraw / runs;
    state.counters["ratio"] = rawDraw > 0 ? (build + draw) / rawDraw : 0.0;
    state.counters["draw_ratio"] = rawDraw > 0 ? draw / rawDraw : 0.0;
    state.counters["primitives"] = static_cast<double>(scene.capture->m_primitives.size());
    state.counters["untwinned"] = scene.capture->m_untwinned;
}

} // namespace

BENCHMARK(BM_ExportPageBesidePreview)->Unit(benchmark::kMicrosecond);
