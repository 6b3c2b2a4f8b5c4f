// Snapping the next corner of a room drawn wall by wall, the work of every
// pointer move: a creator with 12 real corners (a stepped outline) and 200,
// 800 or 3200 candidate corners on a grid around it, some on diagonal walls,
// with two snap directions, snapped at 1000 pointer positions along a path
// across the candidates. In the same run a raw twin finds, for the same
// positions, the nearest candidate within the thickness by a plain distance
// loop; the counters give microseconds per snap, per raw search and their
// ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "drawing/CQVRMapping.h"
#include "editor/rooms/RoomCreator.h"
#include "editor/rooms/SnapNextCorner.h"
#include "model/CNormalWall.h"
#include "tests/support/PlanFixture.h"

namespace {

using namespace Tarvex::editor::roomcreator;

constexpr int s_moves = 1000;
constexpr int32_t s_thickness = 100;
// 0.1 pixel per plan unit.
constexpr int64_t s_scale = 10000;

struct SnapScene {
    tarvex_test::PlanFixture plan;
    std::shared_ptr<RoomCreator> creator;
    std::vector<std::shared_ptr<CNormalWall>> walls;
    std::vector<CMPoint> path;
    CQVRMapping mapping;

    explicit SnapScene(int candidates)
    {
        plan.floor->m_isMainFloor = true;
        creator = std::make_shared<RoomCreator>(plan.floor, nullptr, nullptr, 0, nullptr, false, s_thickness);
        // A stepped outline of 12 corners, the last one drawn most recently.
        const CMPoint corners[] = {{0, 0},       {6000, 0},    {6000, 2000}, {9000, 2000}, {9000, 6000}, {7000, 6000},
                                   {7000, 9000}, {3000, 9000}, {3000, 7000}, {1000, 7000}, {1000, 4000}, {-1000, 4000}};
        for (const CMPoint& corner : corners)
            creator->m_chosenCorners.push_back(std::make_shared<CRCChosenCorner>(creator.get(), corner, s_thickness));
        creator->m_snapDirections = {SnapDirection{std::numbers::pi / 4.0, 4}, SnapDirection{0.3, 4}};
        creator->m_angleSnapAllowed = true;
        // Candidates on a grid 700 apart, one in five on a diagonal wall.
        const int perRow = static_cast<int>(std::ceil(std::sqrt(double(candidates))));
        for (int i = 0; i < candidates; ++i) {
            const CMPoint position((i % perRow) * 700 - 4000, (i / perRow) * 700 - 4000);
            std::shared_ptr<CNormalWall> wall;
            if (i % 5 == 0) {
                wall = std::make_shared<CNormalWall>(std::shared_ptr<CRoom>());
                wall->m_start = position;
                wall->m_vector = CMPoint(1500, -1500);
                walls.push_back(wall);
            }
            auto corner = std::make_shared<CRCAvailableCorner>(creator.get(), nullptr, 0, false, false, false, false,
                                                               s_thickness);
            corner->m_position = position;
            corner->m_wall = wall;
            creator->m_availableCorners.push_back(corner);
        }
        mapping.m_scale = s_scale;
        // A path across the grid, a few units off its points now and then.
        for (int k = 0; k < s_moves; ++k)
            path.emplace_back(-4000 + (k * 137) % (perRow * 700), -4000 + (k * 311) % (perRow * 700));
    }
};

void BM_SnapNextCorner(benchmark::State& state)
{
    SnapScene scene(static_cast<int>(state.range(0)));
    const int32_t last = static_cast<int32_t>(scene.creator->m_chosenCorners.size()) - 1;
    double snapSeconds = 0.0;
    double rawSeconds = 0.0;
    std::size_t snapped = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (const CMPoint& pointer : scene.path) {
            const CornerSnap snap = SnapNextCorner(*scene.creator, scene.mapping, pointer, last, s_thickness);
            snapped += snap.kind != 0 ? 1 : 0;
            benchmark::DoNotOptimize(snap.point);
        }
        const auto t1 = std::chrono::steady_clock::now();
        // The raw twin: the nearest candidate within the thickness.
        for (const CMPoint& pointer : scene.path) {
            double best = std::numeric_limits<double>::max();
            const CRCAvailableCorner* nearest = nullptr;
            for (const auto& corner : scene.creator->m_availableCorners) {
                const double dx = double(corner->m_position.m_x) - pointer.m_x;
                const double dy = double(corner->m_position.m_y) - pointer.m_y;
                const double distance = std::sqrt(dx * dx + dy * dy);
                if (distance < s_thickness && distance < best) {
                    best = distance;
                    nearest = corner.get();
                }
            }
            found += nearest ? 1 : 0;
            benchmark::DoNotOptimize(nearest);
        }
        const auto t2 = std::chrono::steady_clock::now();
        snapSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double moves = static_cast<double>(state.iterations()) * s_moves;
    state.counters["snap_us"] = snapSeconds / moves * 1e6;
    state.counters["raw_us"] = rawSeconds / moves * 1e6;
    state.counters["snap_per_raw"] = rawSeconds > 0.0 ? snapSeconds / rawSeconds : 0.0;
    state.counters["snapped_share"] = static_cast<double>(snapped) / moves;
    state.counters["raw_found_share"] = static_cast<double>(found) / moves;
}

BENCHMARK(BM_SnapNextCorner)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);

} // namespace
