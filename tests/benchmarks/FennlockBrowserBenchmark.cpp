// The Fennlock browser open over the headless editor in a 1920 x 1080 view,
// its page showing 10 plans with long addresses (cut to the address column
// with "..."), ages from minutes to dates, some plans already used. Each
// iteration does what a frame does with the browser: the frame's dialog
// preparation rebuilds the page's rows and lays the browser out, then the
// browser paints itself on the Cairo surface; beside it, the raw twin draws
// the same primitives (taken down once from a paint) with plain Cairo and
// Pango. The second variant runs during a field-service call, so the plans
// of that source carry their reference label, measured per row.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "api/AccessToken.h"
#include "api/cloud/PlanList.h"
#include "api/cloud/UIDlgFennlock.h"
#include "core/DateTime.h"
#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/FramePreparation.h"
#include "editor/IntegrationCall.h"
#include "tests/benchmarks/MeasuredView.h"
#include "tests/benchmarks/RawCairoTwin.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/headless/HeadlessEditor.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"

namespace {

using namespace Tarvex::editor;
using Tarvex::editor::ui::UIDlgFennlock;
using tarvex_bench::ThreadMicroseconds;

constexpr int kBrowserViewWidth = 1920;
constexpr int kBrowserViewHeight = 1080;
constexpr int kRows = 10;
constexpr int64_t kTicksPerMinute = int64_t(600000000);

// A call of the field-service app: the browser labels plans of source 8.
class FieldServiceCall : public IntegrationCall {
public:
    bool m_HasActiveDetails() const override { return true; }
    int32_t m_GetCallingAppType() const override { return 5; }
};

const char* const kStreets[] = {
    "Flat 12, The Old Granary, 145 Long Meadow Road, Little Haddington, Northamptonshire",
    "Apartment 3B, Riverside Court, 27-31 St Bartholomew's Gardens, Kingston upon Thames",
    "The Coach House, Rear of 8 Upper Wickham Lane, Much Hadham, Hertfordshire",
    "Unit 4, Millbrook Business Park, Sandy Lane West, Shepperton-on-the-Water, Surrey",
};

// The browser open on the headless editor with one page of plans, and the
// primitives of its paint.
struct BrowserScene {
    tarvex_test::HeadlessEditor editor{tarvex_bench::MeasuredViewOptions(kBrowserViewWidth, kBrowserViewHeight)};
    std::shared_ptr<ui::CQVRIfcUI> ui = std::make_shared<ui::CQVRIfcUI>();
    std::shared_ptr<UIDlgFennlock> browser;
    CQVRMapping mapping;
    DrawingEditorGtk surface{mapping, kBrowserViewWidth, kBrowserViewHeight};
    std::unique_ptr<tarvex_bench::RawPaintCapture> capture;
    std::unique_ptr<tarvex_bench::RawCairoPainter> raw;

    explicit BrowserScene(bool fieldServiceCall)
    {
        editor.m_SetUiServices(ui);
        if (fieldServiceCall)
            editor.m_integrationCall = std::make_unique<FieldServiceCall>();
        // No request layer: the first batch request ends the loading at once.
        editor.m_RunEvent([&](CurrentCycle&) { browser = ui::OpenFennlockBrowser(editor, ""); });
        editor.m_RunScheduledPasses();
        const int64_t now = CurrentTicks();
        for (int32_t i = 0; i < kRows; ++i) {
            api::PlanListEntry plan;
            plan.planID = 5000 - i;
            plan.qirt = CreateQIRT(1234, plan.planID, 77);
            plan.address = std::to_string(100 + i) + " " + kStreets[i % 4];
            plan.postcode = "NN" + std::to_string(10 + i) + " 4QT";
            // From minutes ago to months ago: every form of the age text.
            plan.created = FormatTimestamp(now - (int64_t(1) << (2 * i)) * kTicksPerMinute);
            plan.modified = FormatTimestamp(now - (int64_t(3) * i + 1) * kTicksPerMinute);
            plan.theirRef = i % 3 == 0 ? "JOB-" + std::to_string(40 + i) : "FS-2024-000871-" + std::to_string(i);
            plan.source = i % 2 == 0 ? 8 : 0;
            browser->m_plans.push_back(std::move(plan));
            if (i % 4 == 1)
                editor.m_state->m_visitedPlanIds.insert(5000 - i);
        }
        browser->m_loading = false;
        browser->m_moreOnServer = true;

        m_Build();
        capture = std::make_unique<tarvex_bench::RawPaintCapture>(surface);
        m_Draw(*capture);
        raw = std::make_unique<tarvex_bench::RawCairoPainter>(kBrowserViewWidth, kBrowserViewHeight);
        // One paint of each before the timing: the first pays for the
        // image's pages, the fonts and the text layouts.
        m_Draw(surface);
        raw->m_Paint(capture->m_primitives);
    }
    ~BrowserScene() { ui->m_GetDialogGroup().m_CloseAllDialogs(); }

    bool m_IsOpen() const
    {
        return browser && ui->m_GetDialogGroup().m_GetTop() == browser.get() && browser->m_rowsShown == kRows;
    }
    // The frame's preparation of the open dialogs: the browser's rows made
    // again and the browser laid out.
    [[gnu::noinline]] void m_Build()
    {
        FramePreparer prepare;
        PrepareDialogs(prepare, editor, 0);
    }
    // The frame's paint of the browser.
    [[gnu::noinline]] void m_Draw(Tarvex::Drawing& drawing) { browser->m_Draw(editor, drawing, 1, 1, 0); }
};

BrowserScene& Kept(bool fieldServiceCall)
{
    static std::map<bool, std::unique_ptr<BrowserScene>> kept;
    auto& entry = kept[fieldServiceCall];
    if (!entry)
        entry = std::make_unique<BrowserScene>(fieldServiceCall);
    return *entry;
}

void BM_FennlockBrowserPage(benchmark::State& state)
{
    BrowserScene& scene = Kept(state.range(0) != 0);
    if (!scene.m_IsOpen()) {
        state.SkipWithError("the browser is not open with a full page");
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
        scene.raw->m_Paint(scene.capture->m_primitives);
        const double t3 = ThreadMicroseconds();
        build += t1 - t0;
        draw += t2 - t1;
        rawDraw += t3 - t2;
    }
    if (!scene.surface.m_IsHealthy())
        state.SkipWithError("the surface's Cairo context failed");
    const double runs = static_cast<double>(state.iterations());
    state.counters["page_us"] = (build + draw) / runs;
    state.counters["build_layout_us"] = build / runs;
    state.counters["draw_us"] = draw / runs;
    state.counters["raw_us"] = rawDraw / runs;
    state.counters["ratio"] = rawDraw > 0 ? (build + draw) / rawDraw : 0.0;
    state.counters["draw_ratio"] = rawDraw > 0 ? draw / rawDraw : 0.0;
    state.counters["rows"] = scene.browser->m_rowsShown;
    state.counters["primitives"] = static_cast<double>(scene.capture->m_primitives.size());
    state.counters["widgets"]
        = scene.browser->m_GetLayoutList() ? static_cast<double>(scene.browser->m_GetLayoutList()->size()) : 0.0;
    state.counters["untwinned"] = scene.capture->m_untwinned;
}

} // namespace

// 0: no call; 1: during a field-service call (reference labels).
BENCHMARK(BM_FennlockBrowserPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
