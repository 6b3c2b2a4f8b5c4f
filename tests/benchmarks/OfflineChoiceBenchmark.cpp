// Choosing the next offline file to upload (every file of the offline folder
// listed, each offline JSON file read and parsed for its survey id, calling
// scheme and last failure, the oldest taken) over 50 files of large
// generated plans, beside a raw twin that lists the same folder, reads the
// same bytes, parses them as JSON and takes the oldest, in the same run. The
// counters give the thread's processor milliseconds of each per choice and
// their ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/cloud/OfflineFiles.h"
#include "core/DateTime.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/GeneratedBenchmarkPlan.h"

namespace {

using tarvex_bench::ThreadMilliseconds;
using Tarvex::editor::cloud::OfflineFiles;

// The raw twin: list, read, parse, take the oldest by last write and name.
std::string RawChoice(const std::string& folder)
{
    std::vector<std::tuple<std::filesystem::file_time_type, std::string>> candidates;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        const nlohmann::json object = nlohmann::json::parse(bytes.str(), nullptr, false);
        if (object.is_discarded())
            continue;
        candidates.emplace_back(entry.last_write_time(), entry.path().filename().string());
    }
    return candidates.empty() ? std::string() : std::get<1>(*std::min_element(candidates.begin(), candidates.end()));
}

void BM_ChooseNextOfflineFile(benchmark::State& state)
{
    tarvex_test::GeneratedPlan generated;
    generated.m_Generate(static_cast<int>(state.range(0)), 40);
    const std::string planText = generated.plan->m_SaveDataToJson().dump();

    tarvex_test::HeadlessEditor editor;
    const std::string folder = editor.m_GetOfflineFolder();
    const int64_t start = CurrentTicks();
    for (int i = 0; i < 50; ++i) {
        const nlohmann::json object = {{"accountId", 5},     {"address", "Road " + std::to_string(i)},
                                       {"planGuid", "g"},     {"planId", i + 1},
                                       {"saveType", 0},      {"xml", planText}};
        if (!OfflineFiles::m_WriteOfflineJson(folder, object, start + int64_t(i) * 10000000).empty()) {
            state.SkipWithError("an offline file could not be written");
            return;
        }
    }
    const std::string expected = RawChoice(folder);
    if (OfflineFiles::m_ChooseNextOfflineFile(editor) != expected) {
        state.SkipWithError("the two choices differ");
        return;
    }

    double chosen = 0;
    double raw = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        double t0 = ThreadMilliseconds();
        benchmark::DoNotOptimize(OfflineFiles::m_ChooseNextOfflineFile(editor));
        double t1 = ThreadMilliseconds();
        benchmark::DoNotOptimize(RawChoice(folder));
        double t2 = ThreadMilliseconds();
        chosen += t1 - t0;
        raw += t2 - t1;
        ++rounds;
    }
    state.counters["choice_ms"] = chosen / double(rounds);
    state.counters["raw_ms"] = raw / double(rounds);
    state.counters["ratio"] = raw > 0 ? chosen / raw : 0;
    state.counters["file_kb"] = double(planText.size()) / 1024.0;
}

BENCHMARK(BM_ChooseNextOfflineFile)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
