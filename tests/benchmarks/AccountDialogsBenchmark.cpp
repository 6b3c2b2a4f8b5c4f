// The log-in bar of the start screen along the bottom of a 1920 x 1080 view
// (logged in: version, account e-mail, "go offline"), and the choose-customer
// dialog over an account with 2,000 customers. Each iteration does what a
// frame does with them: the bar is built and laid out for the view (Arg 1
// builds it afresh each time as after a change of state, Arg 0 only lays out
// as an unchanged frame does), then painted on the Cairo surface; the dialog
// is built (its drop-down's 2,000 sorted display texts), laid out and
// painted. Beside each, the raw twin draws the same primitives (taken down
// once from a paint) with plain Cairo and Pango.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "drawing/CQVRMapping.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/FramePreparation.h"
#include "tests/benchmarks/MeasuredView.h"
#include "tests/benchmarks/RawCairoTwin.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/headless/HeadlessEditor.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/account/UIBottomToolbarLogin.h"
#include "ui/account/UIDlgChooseCustomer.h"

namespace {

using namespace Tarvex::editor;
using Tarvex::editor::ui::UIBottomToolbarLogin;
using Tarvex::editor::ui::UIDlgChooseCustomer;
using tarvex_bench::ThreadMicroseconds;

constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;
constexpr int kCustomers = 2000;

class NoPreparation : public PrepareToDraw {
public:
    void m_Prepare(CQVRBaseApp_Edit& /*app*/, Tracker& /*tracker*/,
                   const std::shared_ptr<DrawDataForFloorInEditor>& /*floorData*/) override
    {
    }
    void m_PrepareElement(CQVRBaseApp_Edit& /*app*/, Tracker& /*tracker*/) override { }
};

struct AccountScene {
    tarvex_test::HeadlessEditor editor{tarvex_bench::MeasuredViewOptions(kViewWidth, kViewHeight)};
    std::shared_ptr<ui::CQVRIfcUI> ui = std::make_shared<ui::CQVRIfcUI>();
    std::shared_ptr<UIBottomToolbarLogin> bar;
    std::shared_ptr<UIDlgChooseCustomer> chooser;
    NoPreparation prepare;
    CQVRMapping mapping;
    DrawingEditorGtk surface{mapping, kViewWidth, kViewHeight};
    std::unique_ptr<tarvex_bench::RawPaintCapture> barCapture;
    std::unique_ptr<tarvex_bench::RawPaintCapture> chooserCapture;
    std::unique_ptr<tarvex_bench::RawCairoPainter> raw;

    AccountScene()
    {
        editor.m_SetUiServices(ui);
        editor.m_email = "surveyor.with.a.longer.address@example-surveys.co.uk";
        editor.m_workOffline = false;
        for (int32_t i = 0; i < kCustomers; ++i) {
            auto entry = std::make_shared<CustomerAndStyleInfo>();
            entry->m_id = 10000 + i;
            // Names in no order, some without a name, a few styles.
            const int32_t key = (i * 7919) % kCustomers;
            entry->m_email = i % 50 == 0 ? std::string() : "customer" + std::to_string(key) + "@example.com";
            entry->m_name = i % 3 == 0 ? std::string() : (i % 2 ? "Mrs " : "mr ") + std::to_string(key);
            editor.m_imageStyles.push_back(entry);
        }
        bar = ui::MakeLogInBar(editor);
        ui->m_SetBottomToolbar(editor, bar);
        m_BuildBar(true);
        m_BuildChooser();
        barCapture = std::make_unique<tarvex_bench::RawPaintCapture>(surface);
        bar->m_Draw(editor, *barCapture, 0, 1, 0);
        chooserCapture = std::make_unique<tarvex_bench::RawPaintCapture>(surface);
        chooser->m_Draw(editor, *chooserCapture, 1, 1, 0);
        raw = std::make_unique<tarvex_bench::RawCairoPainter>(kViewWidth, kViewHeight);
        // One paint of each before the timing: the first pays for the
        // image's pages, the fonts and the text layouts.
        bar->m_Draw(editor, surface, 0, 1, 0);
        chooser->m_Draw(editor, surface, 1, 1, 0);
        raw->m_Paint(barCapture->m_primitives);
        raw->m_Paint(chooserCapture->m_primitives);
    }
    ~AccountScene() { ui->m_GetDialogGroup().m_CloseAllDialogs(); }

    [[gnu::noinline]] void m_BuildBar(bool afresh)
    {
        if (afresh)
            bar->m_BuildBar(editor, kViewWidth);
        bar->m_BuildUI(editor, prepare, CMRect(0, 0, kViewWidth, kViewHeight), editor.m_GetTextMeasurer(), 0, 1, 0,
                       96);
    }
    [[gnu::noinline]] void m_BuildChooser()
    {
        chooser = UIDlgChooseCustomer::m_Make(editor, 0, 0, "Mrs 1 (customer1@example.com)");
        chooser->m_Layout(editor);
    }
};

AccountScene& Kept()
{
    static std::unique_ptr<AccountScene> kept;
    if (!kept)
        kept = std::make_unique<AccountScene>();
    return *kept;
}

void Report(benchmark::State& state, double build, double draw, double rawDraw, size_t primitives, int untwinned)
{
    const double runs = static_cast<double>(state.iterations());
    state.counters["frame_us"] = (build + draw) / runs;
    state.counters["build_layout_us"] = build / runs;
    state.counters["draw_us"] = draw / runs;
    state.counters["raw_us"] = rawDraw / runs;
    state.counters["ratio"] = rawDraw > 0 ? (build + draw) / rawDraw : 0.0;
    state.counters["draw_ratio"] = rawDraw > 0 ? draw / rawDraw : 0.0;
    state.counters["primitives"] = static_cast<double>(primitives);
    state.counters["untwinned"] = untwinned;
}

void BM_LogInBar(benchmark::State& state)
{
    AccountScene& scene = Kept();
    const bool afresh = state.range(0) != 0;
    if (!scene.bar->m_root->m_FindText(scene.editor.m_email)) {
        state.SkipWithError("the bar does not show the account e-mail");
        return;
    }
    double build = 0;
    double draw = 0;
    double rawDraw = 0;
    for (auto _ : state) {
        const double t0 = ThreadMicroseconds();
        scene.m_BuildBar(afresh);
        const double t1 = ThreadMicroseconds();
        scene.bar->m_Draw(scene.editor, scene.surface, 0, 1, 0);
        const double t2 = ThreadMicroseconds();
        scene.raw->m_Paint(scene.barCapture->m_primitives);
        const double t3 = ThreadMicroseconds();
        build += t1 - t0;
        draw += t2 - t1;
        rawDraw += t3 - t2;
    }
    if (!scene.surface.m_IsHealthy())
        state.SkipWithError("the surface's Cairo context failed");
    Report(state, build, draw, rawDraw, scene.barCapture->m_primitives.size(), scene.barCapture->m_untwinned);
}

void BM_ChooseCustomerDialog(benchmark::State& state)
{
    AccountScene& scene = Kept();
    double build = 0;
    double draw = 0;
    double rawDraw = 0;
    for (auto _ : state) {
        const double t0 = ThreadMicroseconds();
        scene.m_BuildChooser();
        const double t1 = ThreadMicroseconds();
        scene.chooser->m_Draw(scene.editor, scene.surface, 1, 1, 0);
        const double t2 = ThreadMicroseconds();
        scene.raw->m_Paint(scene.chooserCapture->m_primitives);
        const double t3 = ThreadMicroseconds();
        build += t1 - t0;
        draw += t2 - t1;
        rawDraw += t3 - t2;
    }
    if (!scene.surface.m_IsHealthy())
        state.SkipWithError("the surface's Cairo context failed");
    Report(state, build, draw, rawDraw, scene.chooserCapture->m_primitives.size(),
           scene.chooserCapture->m_untwinned);
    state.counters["items"] = static_cast<double>(
        UIDlgChooseCustomer::m_DropDownItems(scene.editor.m_imageStyles, "New customer...").size());
}

} // namespace

// 0: an unchanged frame (laid out only); 1: built afresh.
BENCHMARK(BM_LogInBar)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChooseCustomerDialog)->Unit(benchmark::kMicrosecond);
