// The per-move path of toolbars with a chain of two open sub-toolbars: the
// UI object's check that closes the sub-toolbars the pointer has left, and
// the frame's layout of the toolbar (its own, then each sub-toolbar's, then
// the outline united through the Clipper bridge). Each toolbar holds 20
// buttons, 4 or 16 times as many. In each iteration the raw twin does the
// same work by hand: it tests the same points against the same rectangles
// and bridges, and unites the same frames through the bridge directly. The
// counters give each stage's time and its ratio to the twin's.

#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CRealRect.h"
#include "core/ClipperBridge.h"
#include "core/IntegerGeometry.h"
#include "core/RealGeometry.h"
#include "editor/ClickItem.h"
#include "editor/UiServices.h"
#include "tests/benchmarks/PairedTiming.h"
#include "tests/headless/HeadlessEditor.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIToolbar.h"

namespace {

using namespace Tarvex::editor::ui;
using Tarvex::editor::PixelRectContains;

constexpr int kButtonsPerScale = 20;
constexpr int kButtonSize = 24;

tarvex_test::HeadlessOptions WideView()
{
    tarvex_test::HeadlessOptions options;
    options.clientRect = CMRect(0, 0, 1920, 1080);
    return options;
}

// Rows of buttons filling a toolbar's main row set, each button 24 x 24
// from the left of its row.
std::vector<std::shared_ptr<UIToolbarButton>> AddButtons(CppUIToolbar& toolbar, int count, int perRow)
{
    std::vector<std::shared_ptr<UIToolbarButton>> buttons;
    auto rows = toolbar.m_root->m_AddRowSet();
    std::shared_ptr<CppUIColumnSet> columns;
    for (int i = 0; i < count; ++i) {
        if (i % perRow == 0)
            columns = rows->m_AddRow(kButtonSize + 4)->m_AddColumnSet();
        auto column = columns->m_AddColumn(kButtonSize + 4);
        buttons.push_back(column->m_AddToolbarButton(&toolbar, "b", CppUIButtonStyle(0x303030, 0x808080, 1, 0),
                                                     kButtonSize, kButtonSize, 0, 0, nullptr, ""));
    }
    return buttons;
}

struct Level {
    CMRect subRect;
    CMRect openerRect;
    std::vector<CMPoint> bridge;
};

struct ChainScene {
    tarvex_test::HeadlessEditor editor{WideView()};
    std::shared_ptr<CQVRIfcUI> ui = std::make_shared<CQVRIfcUI>();
    std::shared_ptr<CppUIToolbar> top;
    std::shared_ptr<CppUISubToolbar> first;
    std::shared_ptr<CppUISubToolbar> second;
    // The pointer's path: points on the deeper sub-toolbar, in its bridge,
    // on its opener and on the first sub-toolbar; none closes anything.
    std::vector<CMPoint> path;
    // What the twin tests and unites.
    std::vector<Level> levels;
    std::vector<std::vector<CRealPoint>> frames;
    int widgets = 0;

    explicit ChainScene(int scale)
    {
        editor.m_SetUiServices(ui);
        editor.m_pointerEvents.m_currentPixel = CMPoint(-100, -100);
        const int count = kButtonsPerScale * scale;
        const int perRow = 40;
        const int rows = (count + perRow - 1) / perRow;
        const int width = perRow * (kButtonSize + 4);
        const int height = rows * (kButtonSize + 4);
        CppUIStyle style;
        GetToolbarStyle(style);
        top = std::make_shared<CppUIToolbar>(editor, "top", width, height, 1, 1, style, 0);
        auto topButtons = AddButtons(*top, count, perRow);
        ui->m_SetTopToolbar(editor, top);
        top->m_Layout(editor);
        // Each sub-toolbar opens from a button in the middle of its parent's
        // first row and is as large as its parent.
        first = std::make_shared<CppUISubToolbar>(editor, topButtons[count / 4], "first", width, height, 3, 4);
        auto firstButtons = AddButtons(*first, count, perRow);
        top->m_ToggleSubToolbar(editor, first);
        top->m_Layout(editor);
        second = std::make_shared<CppUISubToolbar>(editor, firstButtons[count / 2], "second", width, height, 3, 4);
        AddButtons(*second, count, perRow);
        first->m_ToggleSubToolbar(editor, second);
        top->m_Layout(editor);
        widgets = 3 * count;

        const CMRect firstOpener = top->m_GetElementRect(topButtons[count / 4].get());
        const CMRect secondOpener = first->m_GetElementRect(firstButtons[count / 2].get());
        levels.push_back(
            {first->m_root->m_screenRect, firstOpener, GetSubToolbarBridge(first->m_root->m_screenRect, firstOpener)});
        levels.push_back({second->m_root->m_screenRect, secondOpener,
                          GetSubToolbarBridge(second->m_root->m_screenRect, secondOpener)});
        for (CppUIToolbar* toolbar : {static_cast<CppUIToolbar*>(top.get()), static_cast<CppUIToolbar*>(first.get()),
                                      static_cast<CppUIToolbar*>(second.get())}) {
            const CMRect frame = toolbar->m_GetFrameRect();
            frames.push_back(RealRectToPolygon(CRealRect(frame.m_left, frame.m_top, frame.m_right, frame.m_bottom)));
        }

        const CMRect deep = second->m_root->m_screenRect;
        const int middle = (secondOpener.m_top + secondOpener.m_bottom) / 2;
        const int deepWidth = deep.m_right - deep.m_left;
        const int deepHeight = deep.m_bottom - deep.m_top;
        for (int i = 0; i < 16; ++i) {
            path.emplace_back(deep.m_left + 2 + (i * 67) % (deepWidth - 4),
                              deep.m_top + 2 + (i * 5) % (deepHeight - 4));
            path.emplace_back((secondOpener.m_left + secondOpener.m_right) / 2,
                              middle + 1 + (secondOpener.m_bottom - middle - 2) * i / 16);
            path.emplace_back(secondOpener.m_left + 1, secondOpener.m_top + 1);
        }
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

    // The twin of the outline: the same frames united as the chain does.
    std::vector<CRealPoint> RawOutline() const
    {
        const auto inner = UnionRealPolygonsCleaned({frames[1], frames[2]}, 1415.0);
        const auto outer = UnionRealPolygonsCleaned({frames[0], inner.front()}, 1415.0);
        return outer.front();
    }
};

ChainScene& SceneOf(int scale)
{
    static std::map<int, std::unique_ptr<ChainScene>> scenes;
    auto& scene = scenes[scale];
    if (!scene)
        scene = std::make_unique<ChainScene>(scale);
    return *scene;
}

template <typename Stage, typename Twin>
void TimeAgainstTwin(benchmark::State& state, ChainScene& scene, Stage stage, Twin twin)
{
    const tarvex_bench::PairedTimes times
        = tarvex_bench::TimePaired(state, stage, twin, tarvex_bench::ThreadMicroseconds);
    tarvex_bench::ReportPaired(state, times, "stage_us", "raw_us");
    state.counters["buttons"] = scene.widgets;
}

// The pointer's path of 48 moves through the check of the UI object.
void BM_CheckSubToolbarHover(benchmark::State& state)
{
    ChainScene& scene = SceneOf(static_cast<int>(state.range(0)));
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
    if (!scene.top->m_GetSubToolbar() || !scene.first->m_GetSubToolbar())
        state.SkipWithError("the path closed a sub-toolbar");
}

// The frame's layout of the toolbar with its chain (layout lists kept).
void BM_ToolbarChainLayout(benchmark::State& state)
{
    ChainScene& scene = SceneOf(static_cast<int>(state.range(0)));
    TimeAgainstTwin(
        state, scene, [&] { scene.top->m_Layout(scene.editor); },
        [&] { benchmark::DoNotOptimize(scene.RawOutline()); });
    state.counters["outline_points"] = static_cast<double>(scene.top->m_GetOutlinePoints().size());
}

// The same with the layout lists made again (after a change of the view).
void BM_ToolbarChainRelayout(benchmark::State& state)
{
    ChainScene& scene = SceneOf(static_cast<int>(state.range(0)));
    TimeAgainstTwin(
        state, scene,
        [&] {
            scene.top->m_layout.reset();
            scene.first->m_layout.reset();
            scene.second->m_layout.reset();
            scene.top->m_Layout(scene.editor);
        },
        [&] { benchmark::DoNotOptimize(scene.RawOutline()); });
}

} // namespace

BENCHMARK(BM_CheckSubToolbarHover)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToolbarChainLayout)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToolbarChainRelayout)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);
