// The per-drag-event path of the wall-by-wall room creator
// (RoomCreator::m_OnPointerMove: the candidate search around the pointer,
// the snap of the dragger and the central update) on generated floors of
// 200, 800 and 3200 rooms, the creator started from a wall of a room in the
// middle of the floor with one corner drawn and the dragger held, moved along
// a path of 200 positions around that room. In the same run a raw twin scans
// the same walls for the wall section start nearest to each position. The
// counters give microseconds per move, per raw scan and their ratio; times
// are the thread's processor time.

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "editor/rooms/RoomCreator.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "editor/rooms/RoomTools.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/benchmarks/CreatorBenchmarkScene.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::roomcreator;

constexpr int s_moves = 200;

struct CreatorScene : tarvex_bench::CreatorBenchmarkScene {
    std::vector<CMPoint> path;

    explicit CreatorScene(int rooms) : CreatorBenchmarkScene(rooms)
    {
        const auto& room = floor->m_rooms[floor->m_rooms.size() / 2];
        const auto wall = room->m_walls[0];
        creator = RoomCreator::m_CreateFromWall(editor, wall, 2500, nullptr, false);
        InstallRoomCreator(editor, creator);
        // One corner on the wall, the dragger held.
        const CMPoint start = wall->m_start + CMPoint(2500, -50);
        creator->m_OnFirstTap(editor, start, nullptr);
        creator->m_dragMode = 18;
        for (int k = 0; k < s_moves; ++k) {
            const double angle = k * 0.07;
            const double radius = 800.0 + (k % 40) * 60.0;
            path.emplace_back(start.m_x + static_cast<int32_t>(radius * std::cos(angle)),
                              start.m_y - static_cast<int32_t>(radius * std::fabs(std::sin(angle))));
        }
    }
};

void BM_RoomCreatorPointerMove(benchmark::State& state)
{
    CreatorScene scene(static_cast<int>(state.range(0)));
    const CQVRMapping mapping = scene.plan->m_mapping;
    const auto& rooms = scene.plan->m_floors.front()->m_rooms;
    double moveMs = 0.0;
    double rawMs = 0.0;
    int64_t time = 1000;
    std::size_t found = 0;
    for (auto _ : state) {
        const double t0 = tarvex_bench::ThreadMilliseconds();
        for (const CMPoint& pointer : scene.path) {
            time += 16;
            scene.creator->m_OnPointerMove(scene.editor, mapping, pointer, 0.5, time);
            benchmark::DoNotOptimize(scene.creator->m_proposedCorner);
        }
        const double t1 = tarvex_bench::ThreadMilliseconds();
        // The raw twin: the nearest section start of every wall.
        for (const CMPoint& pointer : scene.path) {
            double best = std::numeric_limits<double>::max();
            const CWallSection* nearest = nullptr;
            for (const auto& room : rooms)
                for (const auto& wall : room->m_walls)
                    for (const auto& section : wall->m_sections) {
                        const double dx = double(section->m_startPoint.m_x) - pointer.m_x;
                        const double dy = double(section->m_startPoint.m_y) - pointer.m_y;
                        const double distance = dx * dx + dy * dy;
                        if (distance < best) {
                            best = distance;
                            nearest = section.get();
                        }
                    }
            found += nearest ? 1 : 0;
            benchmark::DoNotOptimize(nearest);
        }
        const double t2 = tarvex_bench::ThreadMilliseconds();
        moveMs += t1 - t0;
        rawMs += t2 - t1;
    }
    const double moves = static_cast<double>(state.iterations()) * s_moves;
    state.counters["move_us"] = moveMs / moves * 1e3;
    state.counters["raw_us"] = rawMs / moves * 1e3;
    state.counters["move_per_raw"] = rawMs > 0.0 ? moveMs / rawMs : 0.0;
    state.counters["candidates"] = static_cast<double>(scene.creator->m_availableCorners.size());
    benchmark::DoNotOptimize(found);
}

BENCHMARK(BM_RoomCreatorPointerMove)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);

} // namespace
