// Frames of the headless editor over generated floors of 200, 800 and 3200
// rooms (as in the editor-frame benchmark) with a room item menu of 20 rows
// open beside an item of the current room: a title, a text row, commands,
// tick boxes, radio buttons and separators. Each iteration paints the whole
// frame and, beside it, the raw twin draws the same primitives with plain
// Cairo and Pango; then the menu host's three stages are timed on their own:
// its layout (rows measured, the menu placed), its paint, against the raw
// twin of the primitives that paint drew, and its click items.

#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/ItemMenus.h"
#include "editor/menus/RoomItemMenu.h"
#include "model/CRoom.h"
#include "tests/benchmarks/GridFloorPlan.h"
#include "tests/benchmarks/MeasuredView.h"
#include "tests/benchmarks/RawCairoTwin.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using tarvex_bench::ThreadMicroseconds;

using namespace Tarvex::editor;
using tarvex_bench::kViewHeight;
using tarvex_bench::kViewWidth;

constexpr int kRows = 20;

// An action the rows hold; the benchmark never runs it.
class Idle : public CAction {
public:
    bool RunAction(CurrentCycle& /*cycle*/) override { return true; }
};

// Twenty rows of every kind, built when the menu opens.
class TwentyRowMenu : public RoomItemMenu {
public:
    using RoomItemMenu::RoomItemMenu;
    void BuildMenu(CQVRBaseApp_Edit& /*editor*/) override
    {
        const auto idle = std::make_shared<Idle>();
        m_AddTitle("Cupboard");
        m_AddText("Fitted, 600 deep");
        m_AddSeparator();
        for (int i = 0; i < 4; ++i)
            m_AddRadioButton("Kind " + std::string(1, char('A' + i)), i == 1, idle);
        m_AddSeparator();
        for (int i = 0; i < 4; ++i)
            m_AddCheckbox("Option " + std::string(1, char('1' + i)), i % 2 == 0, idle);
        m_AddSeparator();
        for (int i = 0; i < 5; ++i)
            m_AddCommand("Command " + std::string(1, char('1' + i)) + "...", idle);
        m_AddSeparator();
        m_AddCommand("Delete", idle);
    }
};

// A floor opened in a headless editor with the menu open on an item of its
// current room, and the primitives of its frame and of the menu's own paint.
struct MenuScene {
    tarvex_bench::GridFloorPlan grid;
    tarvex_test::HeadlessEditor editor;
    tarvex_test::HeadlessCycle cycle;
    DrawingEditorGtk surface;
    std::unique_ptr<CQVRDrawTextMeasurer> measurer;
    tarvex_bench::RawPaintCapture capture;
    std::span<const tarvex_bench::RawPrimitive> frame;
    std::span<const tarvex_bench::RawPrimitive> own;
    CClickList clicks;

    explicit MenuScene(int rooms)
        : grid(rooms, true),
          editor(tarvex_bench::MeasuredViewOptions(kViewWidth, kViewHeight)),
          cycle(editor, false),
          surface(&cycle, grid.fitMapping, kViewWidth, kViewHeight, nullptr, nullptr, tarvex_bench::ViewSurfaceSettings(kViewWidth, kViewHeight)),
          measurer(surface.m_CreateTextMeasurer()),
          capture(surface)
    {
        CQVRData& plan = *grid.plan;
        plan.m_services.host = editor.m_GetData()->m_services.host;
        editor.m_data = grid.plan;
        plan.m_documentOpen = 1;
        plan.m_currentFloor = grid.floor;
        grid.floor->m_currentRoom = grid.currentRoom;
        InstallItemMenus(editor);
        editor.m_RunEvent();
        plan.m_mapping = grid.fitMapping;
        surface.m_SetMapping(plan.m_mapping);
        editor.m_pointerEvents.m_currentPixel = CMPoint(-100, -100);

        const std::shared_ptr<CRoomItem> item
            = grid.currentRoom->m_items.empty() ? nullptr : grid.currentRoom->m_items.front();
        if (item)
            OpenItemMenu(editor, std::make_shared<TwentyRowMenu>(item),
                         std::make_unique<Tarvex::MenuLayoutFloating>(GetItemMenuPlacement(item)), item);
        auto& list = capture.m_primitives;
        m_Frame(capture);
        const size_t a = list.size();
        m_Frame(capture);
        const size_t b = list.size();
        m_Draw(capture);
        const size_t c = list.size();
        frame = std::span(list).subspan(a, b - a);
        own = std::span(list).subspan(b, c - b);
    }
    ~MenuScene()
    {
        editor.m_CloseItemMenu();
        editor.m_data.reset();
        grid.plan->m_services.host = nullptr;
    }

    bool m_IsOpen() const { return editor.m_itemMenu && editor.m_itemMenu->m_menu->m_rows.size() == kRows; }

    // A frame after a change: every layer repainted, the menu laid out and
    // drawn on top.
    [[gnu::noinline]] void m_Frame(Tarvex::Drawing& drawing)
    {
        FullRedraw(editor);
        cycle.m_DrawFrame(drawing, *measurer);
    }
    [[gnu::noinline]] void m_Layout() { editor.m_itemMenu->m_Layout(editor); }
    [[gnu::noinline]] void m_Draw(Tarvex::Drawing& drawing) { editor.m_itemMenu->m_Draw(drawing, nullptr); }
    [[gnu::noinline]] void m_AddClickItems()
    {
        clicks.m_Clear();
        editor.m_itemMenu->m_AddClickItems(editor, clicks);
    }
};

MenuScene& Kept(int rooms)
{
    static std::map<int, std::unique_ptr<MenuScene>> kept;
    auto& entry = kept[rooms];
    if (!entry)
        entry = std::make_unique<MenuScene>(rooms);
    return *entry;
}

void BM_FrameWithItemMenu(benchmark::State& state)
{
    MenuScene& scene = Kept(static_cast<int>(state.range(0)));
    if (!scene.m_IsOpen()) {
        state.SkipWithError("the menu is not open");
        return;
    }
    tarvex_bench::RawCairoPainter raw(kViewWidth, kViewHeight);
    // One paint of each before the timing: the first pays for the image's
    // pages, the fonts and the text layouts.
    scene.m_Frame(scene.surface);
    raw.m_Paint(scene.frame);
    raw.m_Paint(scene.own);
    double frame = 0;
    double rawFrame = 0;
    double layout = 0;
    double draw = 0;
    double rawDraw = 0;
    double clickItems = 0;
    for (auto _ : state) {
        const double t0 = ThreadMicroseconds();
        scene.m_Frame(scene.surface);
        const double t1 = ThreadMicroseconds();
        raw.m_Paint(scene.frame);
        const double t2 = ThreadMicroseconds();
        scene.m_Layout();
        const double t3 = ThreadMicroseconds();
        scene.m_Draw(scene.surface);
        const double t4 = ThreadMicroseconds();
        raw.m_Paint(scene.own);
        const double t5 = ThreadMicroseconds();
        scene.m_AddClickItems();
        const double t6 = ThreadMicroseconds();
        frame += t1 - t0;
        rawFrame += t2 - t1;
        layout += t3 - t2;
        draw += t4 - t3;
        rawDraw += t5 - t4;
        clickItems += t6 - t5;
    }
    if (!scene.surface.m_IsHealthy())
        state.SkipWithError("the surface's Cairo context failed");
    const double runs = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frame / runs / 1e3;
    state.counters["raw_frame_ms"] = rawFrame / runs / 1e3;
    state.counters["frame_ratio"] = rawFrame > 0 ? frame / rawFrame : 0.0;
    state.counters["layout_us"] = layout / runs;
    state.counters["draw_us"] = draw / runs;
    state.counters["raw_draw_us"] = rawDraw / runs;
    state.counters["draw_ratio"] = rawDraw > 0 ? draw / rawDraw : 0.0;
    state.counters["click_items_us"] = clickItems / runs;
    state.counters["click_items"] = static_cast<double>(scene.clicks.m_GetItems().size());
    state.counters["menu_primitives"] = static_cast<double>(scene.own.size());
    state.counters["untwinned"] = static_cast<double>(scene.capture.m_untwinned);
}

} // namespace

BENCHMARK(BM_FrameWithItemMenu)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
