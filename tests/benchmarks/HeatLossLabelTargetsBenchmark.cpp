// The click list's energy-view step (room fills, floor title and one target
// per heat-loss label, which the list rebuilds at every frame of the energy
// view) followed by 100 hit tests at points over the floor, on floors of
// 40, 160 and 640 rooms. Its raw twin, timed in the same iterations, tests
// the same 100 points against the same labels' rectangles in a plain loop.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "drawing/CQVRMapping.h"
#include "editor/CClickList.h"
#include "editor/ClickItem.h"
#include "editor/epc/EpcTools.h"
#include "mesh/Mesh.h"
#include "mesh/MeshService.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/RoomCalculator.h"
#include "render/DrawDataInEditor.h"
#include "tests/benchmarks/PairedTiming.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanFixture.h"

namespace {

struct ServiceHolder {
    Tarvex::mesh::MeshService service;
};

// Rows of eight notched rooms a wall apart, every outside edge with two
// sections; the energy view's labels prepared on the headless editor with
// the EPC tools installed.
struct LabelledFloor : ServiceHolder, tarvex_test::FakePlan {
    std::shared_ptr<CFloor> floor;
    tarvex_test::HeadlessEditor editor;
    std::vector<CMPoint> points;

    explicit LabelledFloor(int rooms) : FakePlan(&service)
    {
        floor = plan->m_AddFloor(0);
        for (int r = 0; r < rooms; ++r)
            addRoom(*floor, tarvex_test::NotchedRoomCorners((r % 8) * 5100, (r / 8) * 5100));
        Tarvex::RoomCalculator calculator;
        floor->m_RecalculateRooms(calculator, false, plan->m_mapping);
        floor->m_RebuildMesh();
        int32_t n = 0;
        for (const auto& edge : floor->m_mesh->m_edges)
            if (!edge->m_GetOpposite())
                edge->m_heatLossSections = {{0, n++ % 3, false, 0}, {1000, 0, true, 2500}};
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
        Tarvex::editor::InstallEpcTools(editor);
        editor.m_energyView = true;
        // The whole floor on the view.
        const int32_t rows = (rooms + 7) / 8;
        const CMRect view = editor.m_GetPlanArea();
        const double scale = std::min(double(view.m_Width()) / (8 * 5100.0), double(view.m_Height()) / (rows * 5100.0));
        plan->m_mapping.m_SetScales(scale, 1.0);
        plan->m_mapping.m_deviceOrigin = CMPoint();
        plan->m_mapping.m_planCentre = CMPoint();
        editor.m_drawData = std::make_shared<Tarvex::editor::DrawDataInEditor>(*plan);
        auto floorData = std::dynamic_pointer_cast<Tarvex::editor::DrawDataForFloorInEditor>(
            editor.m_drawData->m_GetDrawDataForFloor(floor));
        editor.m_PrepareEnergyView(*floorData);
        const CMRect pixels = plan->m_mapping.m_PlanToScreenRect(CMRect(0, 0, 8 * 5100, rows * 5100));
        std::mt19937 random(12345);
        std::uniform_int_distribution<int32_t> x(pixels.m_left, pixels.m_right);
        std::uniform_int_distribution<int32_t> y(pixels.m_top, pixels.m_bottom);
        for (int i = 0; i < 100; ++i)
            points.emplace_back(x(random), y(random));
    }
    ~LabelledFloor() { editor.m_data.reset(); }
    LabelledFloor(const LabelledFloor&) = delete;
    LabelledFloor& operator=(const LabelledFloor&) = delete;
};

void BM_EnergyViewTargetsAndHitTests(benchmark::State& state)
{
    LabelledFloor scene(static_cast<int>(state.range(0)));
    Tarvex::editor::CClickList list;
    const CQVRMapping& mapping = scene.plan->m_mapping;
    const auto& lengths = scene.editor.m_drawData->m_heatLossLengthLabels;
    const auto& heights = scene.editor.m_drawData->m_heatLossHeightLabels;
    int found = 0;
    int rawFound = 0;
    const tarvex_bench::PairedTimes times = tarvex_bench::TimePaired(
        state,
        [&] {
            list.m_Clear();
            list.m_AddEnergyViewItems(scene.editor, *scene.floor);
            for (const CMPoint& point : scene.points)
                found += list.m_FindItemAt(scene.editor, nullptr, mapping, point) ? 1 : 0;
        },
        [&] {
            for (const CMPoint& point : scene.points) {
                bool hit = false;
                for (const auto& label : lengths)
                    hit = hit || Tarvex::editor::PixelRectContains(label.label.frame, point);
                for (const auto& label : heights)
                    hit = hit || Tarvex::editor::PixelRectContains(label.label.frame, point);
                rawFound += hit ? 1 : 0;
            }
        });
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(rawFound);
    tarvex_bench::ReportPaired(state, times, "step_ms");
    state.counters["labels"] = static_cast<double>(lengths.size() + heights.size());
    state.counters["targets"] = static_cast<double>(list.m_GetItems().size());
}
BENCHMARK(BM_EnergyViewTargetsAndHitTests)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);

} // namespace
