// Opening plans saved as older binary archives beside opening the same plan
// from its JSON, measured in the same run so that the ratio holds on a busy
// machine. The plan is the plan JSON benchmark's generated plan (floors of
// 40 rooms of 8 walls with three items each; 1, 4 and 16 floors, and one
// floor of 40, 160 and 640 rooms, where a cost that grows with the rooms of
// a floor shows), read into a document with the real item classes and floor
// meshes, then written as an archive of the newest accepted version with its
// meshes.
//  - archive: LoadPlanFromArchive over a memory file, into a new document;
//  - json: m_LoadDataFromText of the same plan's JSON text, likewise (as
//    the editor opens a plan file).
// The counters give the thread's processor milliseconds per plan of both,
// their ratio and the archive open's microseconds per room.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CXArchive.h"
#include "core/CXMemFile.h"
#include "mesh/MeshService.h"
#include "model/CQVRData.h"
#include "model/items/PlanItemFactoryForItems.h"
#include "persistence/ArchivePlan.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/support/ArchivePlanWriter.h"
#include "tests/support/GeneratedBenchmarkPlan.h"
#include "tests/support/RealItemCreator.h"
#include "tests/support/WallItemsOnlyFactory.h"

namespace {

using tarvex_bench::ThreadClock;

using Clock = ThreadClock;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// A document with the editor's item classes and the mesh geometry's service.
struct Document {
    tarvex_test::WallItemsAndCompassFactory items;
    tarvex_test::RealItemHost host;
    Tarvex::PlanItemFactoryForItems factory{&items, nullptr};
    Tarvex::mesh::MeshService meshes;
    Tarvex::ModelServices services;
    std::shared_ptr<CQVRData> plan;

    Document()
    {
        services.host = &host;
        services.itemFactory = &factory;
        services.meshService = &meshes;
        plan = std::make_shared<CQVRData>(services);
    }
};

// The generated plan's JSON text and its archive bytes.
struct PlanFiles {
    std::string text;
    std::string bytes;
};

PlanFiles MakePlanFiles(int floors, int rooms)
{
    tarvex_test::GeneratedPlan generated;
    generated.m_Generate(floors, rooms);
    Document source;
    source.plan->m_LoadDataFromJson(nlohmann::json::parse(generated.plan->m_SaveDataToJson().dump()));
    PlanFiles files;
    files.text = source.plan->m_SaveDataToJson().dump();
    files.bytes = tarvex_test::WriteArchivePlan(*source.plan, tarvex_test::ArchiveWriteOptions{}).bytes;
    return files;
}

// The thread's processor milliseconds of opening the archive into a new
// document (made and dropped untimed); an error's text in failure.
double OpenArchiveMilliseconds(const std::string& bytes, std::string& failure)
{
    auto document = std::make_unique<Document>();
    const Clock::time_point start = Clock::now();
    {
        CXMemFile file(bytes);
        CXArchive reader(&file);
        failure = Tarvex::LoadPlanFromArchive(*document->plan, reader, "plan.qvr", false, false);
    }
    const Clock::time_point end = Clock::now();
    benchmark::DoNotOptimize(document->plan->m_floors.size());
    return Milliseconds(end - start);
}

void BM_OpenArchivePlan(benchmark::State& state)
{
    const PlanFiles files = MakePlanFiles(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string& text = files.text;
    const std::string& bytes = files.bytes;

    double archive = 0;
    double json = 0;
    for (auto _ : state) {
        auto fromArchive = std::make_unique<Document>();
        auto fromJson = std::make_unique<Document>();
        const Clock::time_point start = Clock::now();
        std::string result;
        {
            CXMemFile file(bytes);
            CXArchive reader(&file);
            result = Tarvex::LoadPlanFromArchive(*fromArchive->plan, reader, "plan.qvr", false, false);
        }
        const Clock::time_point middle = Clock::now();
        fromJson->plan->m_LoadDataFromText(text);
        const Clock::time_point end = Clock::now();
        if (!result.empty())
            state.SkipWithError(result.c_str());
        benchmark::DoNotOptimize(fromArchive->plan->m_floors.size());
        benchmark::DoNotOptimize(fromJson->plan->m_floors.size());
        archive += Milliseconds(middle - start);
        json += Milliseconds(end - middle);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["archive_ms"] = archive / runs;
    state.counters["json_ms"] = json / runs;
    state.counters["ratio"] = json > 0 ? archive / json : 0.0;
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["archive_us_per_room"]
        = archive * 1e3 / runs / static_cast<double>(state.range(0) * state.range(1));
}

// One floor of 40 and one of 640 rooms opened from their archives in turn,
// in the same run: the counters give the microseconds per room of each and
// their ratio (640 over 40), which stays near 1 while the open is linear in
// the rooms of a floor.
void BM_OpenArchivePlanRoomsPerFloor(benchmark::State& state)
{
    const PlanFiles small = MakePlanFiles(1, 40);
    const PlanFiles large = MakePlanFiles(1, 640);
    double smallMs = 0;
    double largeMs = 0;
    std::string failure;
    for (auto _ : state) {
        smallMs += OpenArchiveMilliseconds(small.bytes, failure);
        if (failure.empty())
            largeMs += OpenArchiveMilliseconds(large.bytes, failure);
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            return;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    const double smallPerRoom = smallMs * 1e3 / runs / 40.0;
    const double largePerRoom = largeMs * 1e3 / runs / 640.0;
    state.counters["us_per_room_40"] = smallPerRoom;
    state.counters["us_per_room_640"] = largePerRoom;
    state.counters["growth"] = smallPerRoom > 0 ? largePerRoom / smallPerRoom : 0.0;
}

} // namespace

BENCHMARK(BM_OpenArchivePlanRoomsPerFloor)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_OpenArchivePlan)
    ->ArgNames({"floors", "rooms"})
    ->Args({1, 40})
    ->Args({4, 40})
    ->Args({16, 40})
    ->Args({1, 160})
    ->Args({1, 640})
    ->Unit(benchmark::kMillisecond);
