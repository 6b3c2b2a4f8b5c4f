// The wall sections of one floor of 40, 160 and 640 rooms, the rooms side by
// side in a grid so that most walls are shared, calculated room by room: in a
// floor pass, which looks up each wall's neighbours in an index of the floor's
// walls (made once per pass, inside the timing), beside the search of every
// wall of the floor for each wall, in the same process.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/PlanItemFactory.h"
#include "model/RoomCalculator.h"
#include "model/items/CRoomItem.h"

namespace {

class NoItems : public Tarvex::PlanItemFactory {
public:
    std::shared_ptr<CRoomItem> m_CreateItemOnWall(const std::shared_ptr<CRoom>&, int, int, const std::shared_ptr<CWall>&,
                                                  const CMPoint&, const std::string&) override
    {
        return nullptr;
    }
    std::shared_ptr<CRoomItem> m_CreateItemOnWallWithDefaults(const std::shared_ptr<CRoom>&, int, int,
                                                              const std::shared_ptr<CWall>&, const CMPoint&,
                                                              const std::string&) override
    {
        return nullptr;
    }
    std::shared_ptr<CRoomItem> m_CreateFloorTitle(const std::shared_ptr<CFloor>&) override { return nullptr; }
    std::shared_ptr<CRoomItem> m_CreateRoomShape(CQVRData&) override { return nullptr; }
    std::shared_ptr<CRoomItem> m_CreateRoomTitle(const std::shared_ptr<CRoom>&, int, const std::string&) override
    {
        return nullptr;
    }
    std::shared_ptr<CRoomItem> m_CreateSizeItem(const std::shared_ptr<CRoom>&) override { return nullptr; }
    std::shared_ptr<CRoomItem> m_CreateCompass(CQVRData&) override { return nullptr; }
};

struct GridFloor {
    NoItems factory;
    std::shared_ptr<CQVRData> plan;
    std::shared_ptr<CFloor> floor;

    explicit GridFloor(int rooms)
    {
        Tarvex::ModelServices services;
        services.itemFactory = &factory;
        plan = std::make_shared<CQVRData>(services);
        floor = plan->m_AddFloor(0);
        const int columns = 8;
        for (int r = 0; r < rooms; ++r) {
            // 4000 by 3000 rooms, 100 apart (an internal wall's thickness).
            const int32_t x = (r % columns) * 4100;
            const int32_t y = (r / columns) * 3100;
            auto room = floor->m_NewRoom();
            for (const CMPoint& corner : {CMPoint(x, y), CMPoint(x + 4000, y), CMPoint(x + 4000, y + 3000), CMPoint(x, y + 3000)})
                room->m_AppendWall(&factory, room)->m_start = corner;
            room->m_mainWall = room->m_walls.front();
        }
        for (const auto& room : floor->m_rooms)
            room->m_RecalculateAll(plan.get(), plan->m_mapping);
    }
};

void BM_WallSectionsFloorPass(benchmark::State& state)
{
    GridFloor grid(static_cast<int>(state.range(0)));
    Tarvex::RoomCalculator calculator;
    for (auto _ : state) {
        const auto pass = calculator.m_OpenFloorPass(*grid.floor);
        for (const auto& room : grid.floor->m_rooms)
            calculator.m_CalculateRoom(*room, grid.plan.get(), grid.plan->m_mapping);
    }
}

void BM_WallSectionsWholeFloorSearch(benchmark::State& state)
{
    GridFloor grid(static_cast<int>(state.range(0)));
    Tarvex::RoomCalculator calculator;
    for (auto _ : state)
        for (const auto& room : grid.floor->m_rooms)
            calculator.m_CalculateRoom(*room, grid.plan.get(), grid.plan->m_mapping);
}

} // namespace

BENCHMARK(BM_WallSectionsFloorPass)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallSectionsWholeFloorSearch)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);
