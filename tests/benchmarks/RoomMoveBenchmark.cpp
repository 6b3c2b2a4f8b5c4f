// Moving a room over generated floors of 200, 800 and 3200 rooms of 4000 x
// 3000 in rows of 20, each sharing its walls with its neighbours: a room
// move is made (taking the floor's edges and the union of the other rooms)
// and moved 1000 times along a path that passes the neighbouring rows and
// columns, so that both snaps and the overlap test run. In the same run the
// room's outline alone is translated 1000 times; the counters give
// microseconds per move, per translation, for making the move, and the
// ratio of a move to a translation.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "core/CRealPoint.h"
#include "drawing/CQVRMapping.h"
#include "editor/RoomTracker.h"
#include "model/CFloor.h"
#include "tests/support/MeshBuilder.h"
#include "tests/support/PlanFixture.h"

namespace {

constexpr int s_roomsPerRow = 20;
constexpr int s_moves = 1000;
// 0.1 pixel per plan unit: snapping reaches 100 plan units.
constexpr int64_t s_scale = 10000;

struct MoveFloor {
    tarvex_test::FakePlan generated{false};
    std::shared_ptr<CFloor> floor;
    std::shared_ptr<CRoom> moved;
    std::vector<CMPoint> path;

    explicit MoveFloor(int rooms)
    {
        floor = generated.plan->m_AddFloor(0);
        tarvex_test::TestMeshBuilder builder(floor.get());
        for (int r = 0; r < rooms; ++r) {
            const int32_t x = (r % s_roomsPerRow) * 4000;
            const int32_t y = (r / s_roomsPerRow) * 3000;
            auto room = generated.addRectangle(*floor, x, y, 4000, 3000);
            std::vector<CRealPoint> corners;
            for (const CMPoint& point : room->m_GetOutline())
                corners.emplace_back(point.m_x, point.m_y);
            builder.addFace(corners, room);
        }
        floor->m_mesh = std::shared_ptr<Tarvex::mesh::Mesh>(builder.finish());
        // A room in the middle of the floor, away from its outline.
        const int rows = (rooms + s_roomsPerRow - 1) / s_roomsPerRow;
        moved = floor->m_rooms[static_cast<std::size_t>((rows / 2) * s_roomsPerRow + s_roomsPerRow / 2)];
        // Offsets around the neighbouring grid lines, a few units off them.
        const CMPoint start(s_roomsPerRow / 2 * 4000 + 2000, rows / 2 * 3000 + 1500);
        for (int k = 0; k < s_moves; ++k) {
            const int32_t dx = 4000 * (k % 3 - 1) + (k % 7 - 3) * 20;
            const int32_t dy = 3000 * ((k / 3) % 3 - 1) + (k % 5 - 2) * 20;
            path.push_back(start + CMPoint(dx, dy));
        }
    }
};

void BM_RoomMove(benchmark::State& state)
{
    MoveFloor floor(static_cast<int>(state.range(0)));
    const CMPoint start = floor.path.front();
    double makeSeconds = 0.0;
    double moveSeconds = 0.0;
    double translateSeconds = 0.0;
    std::size_t snapped = 0;
    std::size_t overlapping = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Tarvex::editor::RoomTracker tracker(floor.moved, start, true);
        const auto t1 = std::chrono::steady_clock::now();
        for (const CMPoint& point : floor.path) {
            tracker.m_MoveTo(point, s_scale);
            snapped += tracker.m_snappedEdges.size();
            overlapping += tracker.m_overlaps ? 1 : 0;
        }
        const auto t2 = std::chrono::steady_clock::now();
        // The outline alone, moved by the same offsets.
        std::vector<CRealPoint> outline;
        for (const CMPoint& point : floor.path) {
            const CRealPoint by(double(point.m_x) - start.m_x, double(point.m_y) - start.m_y);
            outline.resize(tracker.m_faceOutline.size());
            for (std::size_t i = 0; i < outline.size(); ++i)
                outline[i] = CRealPoint(tracker.m_faceOutline[i].m_x + by.m_x, tracker.m_faceOutline[i].m_y + by.m_y);
            benchmark::DoNotOptimize(outline.data());
            benchmark::ClobberMemory();
        }
        const auto t3 = std::chrono::steady_clock::now();
        makeSeconds += std::chrono::duration<double>(t1 - t0).count();
        moveSeconds += std::chrono::duration<double>(t2 - t1).count();
        translateSeconds += std::chrono::duration<double>(t3 - t2).count();
    }
    const double runs = static_cast<double>(state.iterations());
    const double moves = runs * s_moves;
    state.counters["make_us"] = makeSeconds / runs * 1e6;
    state.counters["move_us"] = moveSeconds / moves * 1e6;
    state.counters["translate_us"] = translateSeconds / moves * 1e6;
    state.counters["move_per_translate"] = translateSeconds > 0.0 ? moveSeconds / translateSeconds : 0.0;
    state.counters["snaps_per_move"] = static_cast<double>(snapped) / moves;
    state.counters["overlap_share"] = static_cast<double>(overlapping) / moves;
}

BENCHMARK(BM_RoomMove)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);

} // namespace
