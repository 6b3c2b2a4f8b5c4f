// The per-change path of the wall-by-wall room creator's auto-complete
// (RoomCreatorPreview::m_CheckAutoComplete: the last corner's wall-end test,
// the completion search, the validation against the floor and the preview
// with its tick) on generated floors of 200, 800 and 3200 rooms. The creator
// starts from the outer wall of a room at the floor's edge with two corners
// drawn, and the last corner moves along a path of 200 positions, each
// followed by the check. In the same run a raw twin tests the same completed
// outline with plain loops: every edge against every other and against every
// wall of the floor, and every point against every room's outline. The
// counters give microseconds per check, per raw pass and their ratio; times
// are the thread's processor time.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/RoomCreator.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "editor/rooms/RoomTools.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/benchmarks/CreatorBenchmarkScene.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::roomcreator;

constexpr int s_changes = 200;

struct CompleteScene : tarvex_bench::CreatorBenchmarkScene {
    std::vector<CMPoint> path;
    int32_t thickness = 100;

    explicit CompleteScene(int rooms) : CreatorBenchmarkScene(rooms)
    {
        thickness = plan->m_GetThicknesses().internal;
        // The right wall of the last room of the first row, with nothing
        // beyond it (far rows lie beyond the integer geometry's range):
        // every check runs its validation over the whole floor.
        const auto& room = floor->m_rooms[7];
        const auto wall = room->m_walls[1];
        creator = RoomCreator::m_CreateFromWall(editor, wall, 1000, nullptr, false);
        InstallRoomCreator(editor, creator);
        // The first corner at the wall's end, the next one square to it.
        creator->m_OnFirstTap(editor, wall->m_start + CMPoint(50, -50), nullptr);
        const int32_t last = LastRealCornerIndex(creator->m_chosenCorners);
        const CMPoint corner = last >= 0 ? creator->m_chosenCorners[size_t(last)]->m_position : wall->m_start;
        for (int k = 0; k < s_changes; ++k) {
            const double angle = k * 0.05;
            path.emplace_back(corner.m_x + static_cast<int32_t>(200.0 + 40.0 * (k % 25)),
                              corner.m_y + static_cast<int32_t>(1000.0 * (1.0 + std::sin(angle))));
        }
    }

    // The last real corner moved to the point.
    void moveLast(const CMPoint& point)
    {
        const int32_t last = LastRealCornerIndex(creator->m_chosenCorners);
        if (last < 0)
            return;
        CRCChosenCorner& corner = *creator->m_chosenCorners[size_t(last)];
        const CMPoint offset = point - corner.m_position;
        corner.m_position = point;
        corner.m_innerPoint = corner.m_innerPoint + offset;
        UpdateChosenWallVectors(creator->m_chosenCorners);
    }
};

// Plain crossing of two segments (orientation signs), touching counts.
bool RawSegmentsCross(const CMPoint& a, const CMPoint& b, const CMPoint& c, const CMPoint& d)
{
    auto side = [](const CMPoint& p, const CMPoint& q, const CMPoint& r) {
        const double v = double(q.m_x - p.m_x) * double(r.m_y - p.m_y) - double(q.m_y - p.m_y) * double(r.m_x - p.m_x);
        return (v > 0) - (v < 0);
    };
    return side(a, b, c) * side(a, b, d) <= 0 && side(c, d, a) * side(c, d, b) <= 0;
}

// Plain even-odd test of the point against the outline.
bool RawPointInOutline(const std::vector<CMPoint>& outline, const CMPoint& p)
{
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const CMPoint& a = outline[i];
        const CMPoint& b = outline[j];
        if ((a.m_y > p.m_y) != (b.m_y > p.m_y)
            && p.m_x < double(b.m_x - a.m_x) * double(p.m_y - a.m_y) / double(b.m_y - a.m_y) + a.m_x)
            inside = !inside;
    }
    return inside;
}

void BM_RoomCreatorAutoComplete(benchmark::State& state)
{
    CompleteScene scene(static_cast<int>(state.range(0)));
    const CQVRMapping mapping = scene.plan->m_mapping;
    const auto& rooms = scene.floor->m_rooms;
    std::vector<std::vector<CMPoint>> roomOutlines;
    for (const auto& room : rooms) {
        std::vector<CMPoint> outline;
        for (const auto& wall : room->m_walls)
            outline.push_back(wall->m_start);
        roomOutlines.push_back(std::move(outline));
    }
    double checkMs = 0.0;
    double rawMs = 0.0;
    int accepted = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        std::vector<std::vector<CMPoint>> outlines;
        outlines.reserve(scene.path.size());
        const double t0 = tarvex_bench::ThreadMilliseconds();
        for (const CMPoint& point : scene.path) {
            scene.moveLast(point);
            const AutoCompleteResult result = scene.creator->m_preview->m_CheckAutoComplete(
                scene.editor, *scene.creator, mapping, scene.floor.get(), scene.thickness);
            accepted += result.ok ? 1 : 0;
            benchmark::DoNotOptimize(scene.creator->m_preview->m_tickPosition);
        }
        const double t1 = tarvex_bench::ThreadMilliseconds();
        // The completed outline of each position, made outside the timing.
        for (const CMPoint& point : scene.path) {
            scene.moveLast(point);
            outlines.push_back(
                scene.creator->m_preview->m_GetCompletedOutline(scene.creator->m_chosenCorners).m_GetPoints());
        }
        const double t2 = tarvex_bench::ThreadMilliseconds();
        for (const std::vector<CMPoint>& q : outlines) {
            const size_t n = q.size();
            for (size_t i = 0; i < n; ++i) {
                const CMPoint& a = q[i];
                const CMPoint& b = q[(i + 1) % n];
                for (size_t j = i + 2; j < n; ++j)
                    hits += RawSegmentsCross(a, b, q[j], q[(j + 1) % n]) ? 1 : 0;
                for (const auto& room : rooms)
                    for (const auto& wall : room->m_walls)
                        hits += RawSegmentsCross(a, b, wall->m_start, wall->m_start + wall->m_vector) ? 1 : 0;
            }
            for (const CMPoint& p : q)
                for (const auto& outline : roomOutlines)
                    if (RawPointInOutline(outline, p)) {
                        ++hits;
                        break;
                    }
        }
        const double t3 = tarvex_bench::ThreadMilliseconds();
        checkMs += t1 - t0;
        rawMs += t3 - t2;
    }
    const double changes = static_cast<double>(state.iterations()) * s_changes;
    state.counters["check_us"] = checkMs / changes * 1e3;
    state.counters["raw_us"] = rawMs / changes * 1e3;
    state.counters["check_per_raw"] = rawMs > 0.0 ? checkMs / rawMs : 0.0;
    state.counters["accepted"] = static_cast<double>(accepted) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(hits);
}

BENCHMARK(BM_RoomCreatorAutoComplete)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);

} // namespace
