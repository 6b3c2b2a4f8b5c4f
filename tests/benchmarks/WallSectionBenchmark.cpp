// The wall sections of one floor of 40, 160 and 640 rooms, the rooms side by
// side in a grid so that most walls are shared, calculated room by room: in a
// floor pass, which looks up each wall's neighbours in an index of the floor's
// walls (made once per pass, inside the timing), beside the search of every
// wall of the floor for each wall, in the same process.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "model/RoomCalculator.h"
#include "tests/support/PlanFixture.h"

namespace {

// 4000 by 3000 rooms in rows of eight, 100 apart (an internal wall's
// thickness).
struct GridFloor {
    tarvex_test::FakePlan plan;
    std::shared_ptr<CFloor> floor;

    explicit GridFloor(int rooms) : plan(false)
    {
        floor = plan.plan->m_AddFloor(0);
        for (int r = 0; r < rooms; ++r) {
            const int32_t x = (r % 8) * 4100;
            const int32_t y = (r / 8) * 3100;
            plan.addRectangle(*floor, x, y, 4000, 3000);
        }
    }
};

void BM_WallSectionsFloorPass(benchmark::State& state)
{
    GridFloor grid(static_cast<int>(state.range(0)));
    Tarvex::RoomCalculator calculator;
    for (auto _ : state) {
        const auto pass = calculator.m_OpenFloorPass(*grid.floor);
        for (const auto& room : grid.floor->m_rooms)
            calculator.m_CalculateRoom(*room, grid.plan.plan.get(), grid.plan.plan->m_mapping);
    }
}

void BM_WallSectionsWholeFloorSearch(benchmark::State& state)
{
    GridFloor grid(static_cast<int>(state.range(0)));
    Tarvex::RoomCalculator calculator;
    for (auto _ : state)
        for (const auto& room : grid.floor->m_rooms)
            calculator.m_CalculateRoom(*room, grid.plan.plan.get(), grid.plan.plan->m_mapping);
}

} // namespace

BENCHMARK(BM_WallSectionsFloorPass)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallSectionsWholeFloorSearch)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);
