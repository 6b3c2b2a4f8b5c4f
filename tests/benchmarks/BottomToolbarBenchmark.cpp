// The bottom toolbar and the link panels in a 1920 x 1080 view over a
// generated floor of 200, 800 or 3,200 rooms, per frame: built (the
// toolbar's columns and the panels' links made anew, as after a change of
// view or of current room), laid out, and painted on the Cairo surface, each
// beside a raw Cairo twin of the same primitives (taken down once from a
// paint). The panels: the bottom-right links, the EPC links showing the main
// building's figures (its area and average height summed over the floor's
// rooms; no heat-loss runs, which this build does not make yet), the recent
// wall heights (gathered from the floor's mesh edges, eight a room, fifteen
// distinct heights among them) and the address bar; the EPC
// and wall-height panels are made anew at every layout, as the frame does.
// The counters give each stage's time and its ratio to the twin's.

#include <benchmark/benchmark.h>

#include <map>
#include <vector>
#include <memory>

#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "drawing/CQVRMapping.h"
#include "editor/FramePreparation.h"
#include "mesh/Mesh.h"
#include "model/CQVRData.h"
#include "tests/benchmarks/MeasuredView.h"
#include "tests/benchmarks/PairedTiming.h"
#include "tests/benchmarks/RawCairoTwin.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/FakeMeshService.h"
#include "tests/support/GeneratedBenchmarkPlan.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CppUIStyle.h"
#include "ui/HeatLossWallHeightPad.h"
#include "ui/toolbars/Toolbars.h"
#include "ui/toolbars/UIBottomToolbarCpp.h"
#include "ui/toolbars/UILinks.h"

namespace {

using namespace Tarvex::editor::ui;

constexpr int kBottomWidth = 1920;
constexpr int kBottomHeight = 1080;

// The frame's preparation is not used by these panels.
class NoPreparation : public Tarvex::editor::PrepareToDraw {
public:
    void m_Prepare(CQVRBaseApp_Edit& /*app*/, Tarvex::editor::Tracker& /*tracker*/,
                   const std::shared_ptr<Tarvex::editor::DrawDataForFloorInEditor>& /*floorData*/) override
    {
    }
    void m_PrepareElement(CQVRBaseApp_Edit& /*app*/, Tarvex::editor::Tracker& /*tracker*/) override { }
};

// The wall-height pad the wall-height links belong to; it enters nothing.
class BenchWallHeightPad : public HeatLossWallHeightPad {
public:
    CMRect m_GetTargetRect(CQVRBaseApp_Edit& /*app*/, const CQVRMapping& /*mapping*/) override { return CMRect(); }
    std::shared_ptr<CAction> m_EnterValue(CQVRBaseApp_Edit& /*app*/, const CQVRMapping& /*mapping*/, bool /*flag*/,
                                          int32_t /*thickness*/) override
    {
        return {};
    }
    void m_SetWallHeight(CQVRBaseApp_Edit& /*app*/, int32_t /*height*/) override { }
};

CppUIStyle BenchAddressStyle()
{
    CppUIStyle style;
    GetDialogStyle(style);
    return style;
}

struct BottomScene {
    tarvex_test::GeneratedPlan generated;
    BenchWallHeightPad pad;
    tarvex_test::HeadlessEditor editor{tarvex_bench::MeasuredViewOptions(kBottomWidth, kBottomHeight)};
    std::shared_ptr<CQVRIfcUI> ui = std::make_shared<CQVRIfcUI>();
    std::shared_ptr<Toolbars> toolbars;
    std::shared_ptr<UIBottomToolbarCpp> bottom;
    std::shared_ptr<UIBottomRightLinks> links;
    std::shared_ptr<UIEpcLinks> epcLinks;
    std::shared_ptr<UIWallHeightLinks> heightLinks;
    std::shared_ptr<UITopToolbarAddress> address;
    NoPreparation prepare;
    CQVRMapping mapping;
    DrawingEditorGtk surface{mapping, kBottomWidth, kBottomHeight};
    std::unique_ptr<tarvex_bench::RawPaintCapture> capture;
    std::unique_ptr<tarvex_bench::RawCairoPainter> raw;

    explicit BottomScene(int rooms)
    {
        generated.m_Generate(1, rooms);
        CQVRData& plan = *generated.plan;
        plan.m_services.host = editor.m_GetData()->m_services.host;
        // The floor's mesh edges, eight a room as the rooms' outlines give,
        // carrying wall heights of 2400 to 2540 mm (the edges alone: the
        // wall heights are all the panel reads of them).
        int32_t next = 0;
        for (const auto& floor : plan.m_floors) {
            floor->m_mesh = tarvex_test::FakeMeshService::emptyMesh();
            for (std::size_t i = 0; i < floor->m_rooms.size() * 8; ++i) {
                auto edge = std::make_shared<Tarvex::mesh::MeshEdge>(floor->m_mesh.get());
                edge->m_heatLossSections.push_back({0, 0, false, 2400 + (next++ % 15) * 10});
                floor->m_mesh->m_edges.push_back(edge);
            }
        }
        plan.m_address = "Flat 12, The Old Granary, 145 Long Harbour Road";
        plan.m_town = "Stratford-upon-Avon";
        plan.m_postCode = "CV37 6BB";
        editor.m_SetUiServices(ui);
        toolbars = InstallToolbars(editor);
        editor.m_data = generated.plan;
        plan.m_documentOpen = 1;
        plan.m_currentFloor = plan.m_floors.front();
        editor.m_RunEvent();
        editor.m_pointerEvents.m_currentPixel = CMPoint(-100, -100);
        CreateToolbars(editor);
        bottom = std::dynamic_pointer_cast<UIBottomToolbarCpp>(ui->m_GetBottomToolbar());
        links = std::dynamic_pointer_cast<UIBottomRightLinks>(
            toolbars->m_MakeLinksPanel(editor, "UIBottomRightLinks", 100, 44, 2, 5));
        toolbars->m_energyViewExtension = 0;
        epcLinks
            = std::dynamic_pointer_cast<UIEpcLinks>(toolbars->m_MakeLinksPanel(editor, "UIEpcLinks", 100, 44, 0, 5));
        heightLinks = MakeWallHeightLinks(editor, pad);
        address = std::make_shared<UITopToolbarAddress>(editor, BenchAddressStyle());
        Lay();
        capture = std::make_unique<tarvex_bench::RawPaintCapture>(surface);
        Paint(*capture);
        raw = std::make_unique<tarvex_bench::RawCairoPainter>(kBottomWidth, kBottomHeight);
        // One paint of each before the timing: the first pays for the image's
        // pages, the fonts and the text layouts.
        Paint(surface);
        raw->m_Paint(capture->m_primitives);
    }
    ~BottomScene()
    {
        editor.m_data.reset();
        generated.plan->m_services.host = nullptr;
    }

    void Lay()
    {
        const CMRect view = editor.m_GetClientRect();
        bottom->m_BuildUI(editor, prepare, view, editor.m_GetTextMeasurer(), 0, 1, 0, 96);
        for (CppUIMain2* panel : Panels())
            panel->m_BuildUI(editor, prepare, view, editor.m_GetTextMeasurer(), 0, 1, 0, 96);
    }
    void Paint(Tarvex::Drawing& drawing)
    {
        bottom->m_Draw(editor, drawing, 0, 1, 0);
        for (CppUIMain2* panel : Panels())
            panel->m_Draw(editor, drawing, 0, 1, 0);
    }
    // The link panels made (none missing when the scene is whole).
    std::vector<CppUIMain2*> Panels() const
    {
        std::vector<CppUIMain2*> panels;
        for (CppUIMain2* panel : {static_cast<CppUIMain2*>(links.get()), static_cast<CppUIMain2*>(epcLinks.get()),
                                  static_cast<CppUIMain2*>(heightLinks.get()), static_cast<CppUIMain2*>(address.get())})
            if (panel)
                panels.push_back(panel);
        return panels;
    }
    int Widgets() const
    {
        std::size_t count = bottom->m_GetLayoutList() ? bottom->m_GetLayoutList()->size() : 0;
        for (CppUIMain2* panel : Panels())
            if (panel->m_GetLayoutList())
                count += panel->m_GetLayoutList()->size();
        return static_cast<int>(count);
    }
};

BottomScene& BottomSceneOf(int rooms)
{
    static std::map<int, std::unique_ptr<BottomScene>> scenes;
    auto& scene = scenes[rooms];
    if (!scene)
        scene = std::make_unique<BottomScene>(rooms);
    return *scene;
}

template <typename Stage> void TimeAgainstPaintTwin(benchmark::State& state, BottomScene& scene, Stage stage)
{
    const tarvex_bench::PairedTimes times = tarvex_bench::TimePaired(
        state, stage, [&] { scene.raw->m_Paint(scene.capture->m_primitives); }, tarvex_bench::ThreadMicroseconds);
    tarvex_bench::ReportPaired(state, times, "stage_us", "raw_us");
    state.counters["widgets"] = scene.Widgets();
    state.counters["rooms"] = static_cast<double>(state.range(0));
    if (scene.Panels().size() != 4)
        state.SkipWithError("a link panel is missing");
}

// All made anew: the toolbar's columns (a changed view) and the panels'
// links (a changed current room), then laid out.
void BM_BottomToolbarBuild(benchmark::State& state)
{
    BottomScene& scene = BottomSceneOf(static_cast<int>(state.range(0)));
    TimeAgainstPaintTwin(state, scene, [&] {
        scene.bottom->m_ClearLayout();
        for (CppUIMain2* panel : scene.Panels())
            panel->m_ClearLayout();
        scene.Lay();
    });
}

// The usual frame: the toolbar and the bottom-right links laid out with their
// widgets kept, the EPC and wall-height links and the address bar made anew.
void BM_BottomToolbarLayout(benchmark::State& state)
{
    BottomScene& scene = BottomSceneOf(static_cast<int>(state.range(0)));
    TimeAgainstPaintTwin(state, scene, [&] { scene.Lay(); });
}

void BM_BottomToolbarPaint(benchmark::State& state)
{
    BottomScene& scene = BottomSceneOf(static_cast<int>(state.range(0)));
    TimeAgainstPaintTwin(state, scene, [&] { scene.Paint(scene.surface); });
    state.counters["primitives"] = static_cast<double>(scene.capture->m_primitives.size());
    state.counters["untwinned"] = scene.capture->m_untwinned;
    if (!scene.surface.m_IsHealthy())
        state.SkipWithError("the surface's Cairo context failed");
}

} // namespace

BENCHMARK(BM_BottomToolbarBuild)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BottomToolbarLayout)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BottomToolbarPaint)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);
