// Writing and reading a large generated plan: 10 floors of 40 rooms, each
// room an outline of 8 walls with three items on its walls. Reports the time
// per plan and the size of the written JSON text.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/PlanItemFactory.h"
#include "model/items/CRoomItem.h"

namespace {

class BenchItem : public CRoomItem {
public:
    BenchItem(const std::shared_ptr<CRoom>& room, CQVRData* plan, int32_t code, int32_t subType)
        : CRoomItem(room, plan, subType), m_code(code)
    {
    }
    int32_t m_GetItemType() const override { return 1; }
    int32_t m_GetItemTypeCode() const override { return m_code; }
    int32_t m_code;
};

class BenchFactory : public Tarvex::PlanItemFactory {
public:
    CQVRData* plan = nullptr;
    std::shared_ptr<CRoomItem> make(const std::shared_ptr<CRoom>& room, int code, int subType = 0)
    {
        return std::make_shared<BenchItem>(room, plan, code, subType);
    }
    std::shared_ptr<CRoomItem> m_CreateItemOnWall(const std::shared_ptr<CRoom>& room, int itemType, int subType,
                                                  const std::shared_ptr<CWall>& wall, const CMPoint&,
                                                  const std::string&) override
    {
        auto item = make(room, itemType, subType);
        item->m_wall = wall;
        return item;
    }
    std::shared_ptr<CRoomItem> m_CreateItemOnWallWithDefaults(const std::shared_ptr<CRoom>& room, int itemType,
                                                              int subType, const std::shared_ptr<CWall>& wall,
                                                              const CMPoint& point, const std::string& name) override
    {
        return m_CreateItemOnWall(room, itemType, subType, wall, point, name);
    }
    std::shared_ptr<CRoomItem> m_CreateFloorTitle(const std::shared_ptr<CFloor>&) override { return make(nullptr, 20); }
    std::shared_ptr<CRoomItem> m_CreateRoomShape(CQVRData&) override { return make(nullptr, 23); }
    std::shared_ptr<CRoomItem> m_CreateRoomTitle(const std::shared_ptr<CRoom>& room, int, const std::string&) override
    {
        return make(room, 19);
    }
    std::shared_ptr<CRoomItem> m_CreateSizeItem(const std::shared_ptr<CRoom>& room) override { return make(room, 21); }
    std::shared_ptr<CRoomItem> m_CreateCompass(CQVRData&) override { return make(nullptr, 36); }
};

struct GeneratedPlan {
    BenchFactory factory;
    std::shared_ptr<CQVRData> plan;

    GeneratedPlan()
    {
        Tarvex::ModelServices services;
        services.itemFactory = &factory;
        plan = std::make_shared<CQVRData>(services);
        factory.plan = plan.get();
    }

    void m_Generate()
    {
        for (int f = 0; f < 10; ++f) {
            auto floor = plan->m_AddFloor(static_cast<size_t>(f));
            for (int r = 0; r < 40; ++r) {
                const int32_t x = (r % 8) * 6000;
                const int32_t y = (r / 8) * 6000;
                auto room = floor->m_NewRoom();
                // An outline of eight walls: a rectangle with one corner notched.
                const std::vector<CMPoint> corners = {{x, y},           {x + 5000, y},        {x + 5000, y + 3000},
                                                      {x + 4000, y + 3000}, {x + 4000, y + 4000}, {x + 2000, y + 4000},
                                                      {x + 2000, y + 5000}, {x, y + 5000}};
                for (const CMPoint& corner : corners)
                    room->m_AppendWall(&factory, room)->m_start = corner;
                room->m_mainWall = room->m_walls.front();
                for (int i = 0; i < 3; ++i) {
                    auto item = factory.make(room, i == 0 ? 6 : 0);
                    item->m_id = plan->m_TakeItemId();
                    item->m_wall = room->m_walls[static_cast<size_t>(i)];
                    item->m_onSide = 500;
                    room->m_items.push_back(item);
                }
                room->m_RecalculateAll(plan.get(), plan->m_mapping);
            }
        }
    }
};

void BM_WritePlanJson(benchmark::State& state)
{
    GeneratedPlan generated;
    generated.m_Generate();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = generated.plan->m_SaveDataToJson().dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_ReadPlanJson(benchmark::State& state)
{
    GeneratedPlan generated;
    generated.m_Generate();
    const std::string text = generated.plan->m_SaveDataToJson().dump();
    for (auto _ : state) {
        GeneratedPlan target;
        target.plan->m_LoadDataFromJson(nlohmann::json::parse(text));
        benchmark::DoNotOptimize(target.plan->m_floors.size());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

} // namespace

BENCHMARK(BM_WritePlanJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlanJson)->Unit(benchmark::kMillisecond);
