#pragma once

// The items of a generated floor painted through their editors against the
// raw Cairo twin of the same primitives, for the item-painting benchmarks. A
// scene gives `surface` (the Cairo drawing surface), `items` and
// `m_Paint(drawing)`, and is made from a room count.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "tests/benchmarks/GridFloorPlan.h"
#include "tests/benchmarks/PairedTiming.h"
#include "tests/benchmarks/RawCairoTwin.h"

namespace tarvex_bench {

template <typename Scene> struct ItemPaintTwin {
    Scene scene;
    RawPaintCapture capture;

    // The primitives are taken from a second paint, so that what the first
    // paint lays out and caches is not in the list.
    explicit ItemPaintTwin(int rooms) : scene(rooms), capture(scene.surface)
    {
        scene.m_Paint(capture);
        capture.m_primitives.clear();
        scene.m_Paint(capture);
    }
};

// Each floor is built once and kept for every run of the benchmark.
template <typename Scene> ItemPaintTwin<Scene>& KeptItemPaintTwin(int rooms)
{
    static std::map<int, std::unique_ptr<ItemPaintTwin<Scene>>> kept;
    auto& entry = kept[rooms];
    if (!entry)
        entry = std::make_unique<ItemPaintTwin<Scene>>(rooms);
    return *entry;
}

// One paint of the items against one paint of the twin per iteration, on the
// floor of `state.range(0)` rooms.
template <typename Scene> void PaintItemsAgainstTwin(benchmark::State& state)
{
    ItemPaintTwin<Scene>& twin = KeptItemPaintTwin<Scene>(static_cast<int>(state.range(0)));
    Scene& scene = twin.scene;
    RawCairoPainter raw(kViewWidth, kViewHeight);
    // One paint of each before the timing: the first pays for the fonts and
    // the text layouts.
    scene.m_Paint(scene.surface);
    raw.m_Paint(twin.capture.m_primitives);
    const PairedTimes times = TimePaired(
        state, [&] { scene.m_Paint(scene.surface); }, [&] { raw.m_Paint(twin.capture.m_primitives); });
    if (!scene.surface.m_IsHealthy())
        state.SkipWithError("the surface's Cairo context failed");
    ReportPaired(state, times, "items_ms");
    state.counters["items"] = static_cast<double>(scene.items.size());
    state.counters["primitives"] = static_cast<double>(twin.capture.m_primitives.size());
}

} // namespace tarvex_bench
