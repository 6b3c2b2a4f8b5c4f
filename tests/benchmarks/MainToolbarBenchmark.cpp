// The main item toolbar "tt_main" with the stairs chooser and a layouts
// sub-toolbar open, in a 1920 x 1080 view over a generated floor of 200, 800
// or 3,200 rooms: the frame's layout of the toolbar chain, its click
// targets and its paint on the Cairo surface, each beside a raw Cairo twin
// of the same primitives (taken down once from a paint); and the UI role's
// check that closes the sub-toolbars the pointer left, along a path of moves
// that keeps them open, beside a raw test of the same rectangles and
// bridges. The counters give each stage's time and its ratio to the twin's.

#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "core/IntegerGeometry.h"
#include "drawing/CQVRMapping.h"
#include "editor/CClickList.h"
#include "editor/ClickItem.h"
#include "editor/CurrentCycle.h"
#include "editor/catalogue/CatalogueTools.h"
#include "tests/benchmarks/MeasuredView.h"
#include "tests/benchmarks/RawCairoTwin.h"
#include "tests/benchmarks/PairedTiming.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/GeneratedBenchmarkPlan.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CppUIButtons.h"
#include "ui/toolbars/Toolbars.h"
#include "ui/toolbars/UITopToolbarCpp.h"

namespace {

using namespace Tarvex::editor::ui;
using Tarvex::editor::PixelRectContains;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The button of the toolbar showing the image.
std::shared_ptr<CppUIToolbarImageButton> ButtonShowing(const CppUIMain2& toolbar, const std::string& image)
{
    if (const CppUILayoutList* list = toolbar.m_GetLayoutList())
        for (const auto& entry : *list)
            if (auto button = std::dynamic_pointer_cast<CppUIToolbarImageButton>(entry.element.lock()))
                if (button->m_image->m_shownImageName == image)
                    return button;
    return {};
}

struct Level {
    CMRect subRect;
    CMRect openerRect;
    std::vector<CMPoint> bridge;
};

struct MainToolbarScene {
    tarvex_test::GeneratedPlan generated;
    tarvex_test::HeadlessEditor editor{tarvex_bench::MeasuredViewOptions(kWidth, kHeight)};
    std::shared_ptr<CQVRIfcUI> ui = std::make_shared<CQVRIfcUI>();
    std::shared_ptr<UITopToolbarCpp> main;
    std::shared_ptr<CppUIToolbar> chooser;
    std::shared_ptr<CppUIToolbar> layouts;
    CQVRMapping mapping;
    DrawingEditorGtk surface{mapping, kWidth, kHeight};
    std::unique_ptr<tarvex_bench::RawPaintCapture> capture;
    std::unique_ptr<tarvex_bench::RawCairoPainter> raw;
    // The pointer's path: over the layouts, their opener and the bridge
    // between them; none closes anything.
    std::vector<CMPoint> path;
    std::vector<Level> levels;

    explicit MainToolbarScene(int rooms)
    {
        generated.m_Generate(1, rooms);
        CQVRData& plan = *generated.plan;
        plan.m_services.host = editor.m_GetData()->m_services.host;
        editor.m_SetUiServices(ui);
        Tarvex::editor::InstallCatalogueTools(editor, nullptr);
        InstallToolbars(editor);
        editor.m_data = generated.plan;
        plan.m_documentOpen = 1;
        plan.m_currentFloor = plan.m_floors.front();
        editor.m_RunEvent();
        editor.m_pointerEvents.m_currentPixel = CMPoint(-100, -100);
        CreateToolbars(editor);
        main = std::dynamic_pointer_cast<UITopToolbarCpp>(ui->m_GetTopToolbar());
        main->m_FitToView(editor, editor.m_GetClientRect());
        Run(ButtonShowing(*main, "stairs.png"));
        chooser = main->m_GetSubToolbar();
        const auto group = ButtonShowing(*chooser, "stairsrearright2menu.png");
        Run(group);
        layouts = chooser->m_GetSubToolbar();

        const CMRect chooserOpener = main->m_GetElementRect(ButtonShowing(*main, "stairs.png").get());
        const CMRect layoutsOpener = chooser->m_GetElementRect(group.get());
        for (const auto& [sub, opener] : {std::pair{chooser, chooserOpener}, std::pair{layouts, layoutsOpener}})
            levels.push_back(
                {sub->m_root->m_screenRect, opener, GetSubToolbarBridge(sub->m_root->m_screenRect, opener)});
        const CMRect deep = layouts->m_root->m_screenRect;
        const int middle = (layoutsOpener.m_top + layoutsOpener.m_bottom) / 2;
        for (int i = 0; i < 16; ++i) {
            path.emplace_back(deep.m_left + 2 + (i * 67) % (deep.m_right - deep.m_left - 4),
                              deep.m_top + 2 + (i * 5) % (deep.m_bottom - deep.m_top - 4));
            path.emplace_back((layoutsOpener.m_left + layoutsOpener.m_right) / 2,
                              middle + 1 + (layoutsOpener.m_bottom - middle - 2) * i / 16);
            // In the bridge just above the layouts, wider than their opener.
            path.emplace_back(deep.m_left + 100 + 10 * i, deep.m_top - 2);
        }

        capture = std::make_unique<tarvex_bench::RawPaintCapture>(surface);
        main->m_Draw(editor, *capture, 0, 1, 0);
        raw = std::make_unique<tarvex_bench::RawCairoPainter>(kWidth, kHeight);
        // One paint of each before the timing: the first pays for the image's
        // pages, the fonts and the text layouts.
        main->m_Draw(editor, surface, 0, 1, 0);
        raw->m_Paint(capture->m_primitives);
    }
    ~MainToolbarScene()
    {
        editor.m_data.reset();
        generated.plan->m_services.host = nullptr;
    }

    // Runs the button's own action, as the pointer coming over it does, and
    // lays the chain out again.
    void Run(const std::shared_ptr<CppUIToolbarImageButton>& button)
    {
        if (!button)
            return;
        const std::shared_ptr<CAction> action = button->m_action;
        editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { action->RunAction(cycle); });
        main->m_FitToView(editor, editor.m_GetClientRect());
    }

    // The twin of the check: the same rectangles and bridges, deepest first.
    bool RawContains(std::size_t level, const CMPoint& point) const
    {
        if (level + 1 < levels.size() && RawContains(level + 1, point))
            return true;
        const Level& l = levels[level];
        return PixelRectContains(l.subRect, point) || PixelRectContains(l.openerRect, point)
            || (!l.bridge.empty() && IsPointInsidePolygon(l.bridge, point));
    }

    int Widgets() const
    {
        std::size_t count = 0;
        for (const CppUIMain2* toolbar :
             {static_cast<const CppUIMain2*>(main.get()), static_cast<const CppUIMain2*>(chooser.get()),
              static_cast<const CppUIMain2*>(layouts.get())})
            count += toolbar->m_GetLayoutList() ? toolbar->m_GetLayoutList()->size() : 0;
        return static_cast<int>(count);
    }
};

MainToolbarScene& SceneOf(int rooms)
{
    static std::map<int, std::unique_ptr<MainToolbarScene>> scenes;
    auto& scene = scenes[rooms];
    if (!scene)
        scene = std::make_unique<MainToolbarScene>(rooms);
    return *scene;
}

template <typename Stage, typename Twin>
void TimeAgainstTwin(benchmark::State& state, MainToolbarScene& scene, Stage stage, Twin twin)
{
    const tarvex_bench::PairedTimes times
        = tarvex_bench::TimePaired(state, stage, twin, tarvex_bench::ThreadMicroseconds);
    tarvex_bench::ReportPaired(state, times, "stage_us", "raw_us");
    state.counters["widgets"] = scene.Widgets();
    state.counters["rooms"] = static_cast<double>(state.range(0));
    if (!scene.layouts || scene.chooser->m_GetSubToolbar() != scene.layouts
        || scene.main->m_GetSubToolbar() != scene.chooser)
        state.SkipWithError("the chooser and its layouts are not open");
}

void PaintTwin(MainToolbarScene& scene) { scene.raw->m_Paint(scene.capture->m_primitives); }

// The frame's layout of the chain, its layout lists made anew.
void BM_MainToolbarLayout(benchmark::State& state)
{
    MainToolbarScene& scene = SceneOf(static_cast<int>(state.range(0)));
    TimeAgainstTwin(
        state, scene,
        [&] {
            for (CppUIToolbar* toolbar :
                 {static_cast<CppUIToolbar*>(scene.main.get()), scene.chooser.get(), scene.layouts.get()})
                toolbar->m_layout.reset();
            scene.main->m_FitToView(scene.editor, scene.editor.m_GetClientRect());
        },
        [&] { PaintTwin(scene); });
}

// The frame's layout with the lists kept (the usual frame).
void BM_MainToolbarLayoutKept(benchmark::State& state)
{
    MainToolbarScene& scene = SceneOf(static_cast<int>(state.range(0)));
    TimeAgainstTwin(
        state, scene, [&] { scene.main->m_FitToView(scene.editor, scene.editor.m_GetClientRect()); },
        [&] { PaintTwin(scene); });
}

void BM_MainToolbarClickTargets(benchmark::State& state)
{
    MainToolbarScene& scene = SceneOf(static_cast<int>(state.range(0)));
    Tarvex::editor::CClickList list;
    TimeAgainstTwin(
        state, scene,
        [&] {
            list.m_Clear();
            scene.main->m_AddClickItems(scene.editor, list);
            benchmark::DoNotOptimize(list.m_GetItems().data());
        },
        [&] { PaintTwin(scene); });
    state.counters["targets"] = static_cast<double>(list.m_GetItems().size());
}

void BM_MainToolbarPaint(benchmark::State& state)
{
    MainToolbarScene& scene = SceneOf(static_cast<int>(state.range(0)));
    TimeAgainstTwin(
        state, scene, [&] { scene.main->m_Draw(scene.editor, scene.surface, 0, 1, 0); }, [&] { PaintTwin(scene); });
    state.counters["primitives"] = static_cast<double>(scene.capture->m_primitives.size());
    state.counters["untwinned"] = scene.capture->m_untwinned;
    if (!scene.surface.m_IsHealthy())
        state.SkipWithError("the surface's Cairo context failed");
}

// One pointer move through the UI role's check (48 moves a run), beside the
// raw rectangle-and-bridge test of the same points.
void BM_MainToolbarHoverCheck(benchmark::State& state)
{
    MainToolbarScene& scene = SceneOf(static_cast<int>(state.range(0)));
    Tarvex::editor::UiServices& role = *scene.ui;
    TimeAgainstTwin(
        state, scene,
        [&] {
            for (const CMPoint& point : scene.path)
                benchmark::DoNotOptimize(role.m_CheckSubToolbarHover(scene.editor, point));
        },
        [&] {
            for (const CMPoint& point : scene.path)
                benchmark::DoNotOptimize(scene.RawContains(0, point));
        });
    state.counters["moves"] = static_cast<double>(scene.path.size());
}

} // namespace

BENCHMARK(BM_MainToolbarLayout)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainToolbarLayoutKept)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainToolbarClickTargets)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainToolbarPaint)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainToolbarHoverCheck)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);
