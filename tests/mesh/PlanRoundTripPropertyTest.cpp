// Seeded generated plans with every shape the generator makes (item kinds
// with their own objects, links, rooms that share walls, small turns, odd
// thicknesses) and, for two seeds of three, stored meshes built by the real
// mesh service with heat-loss sections and offsets of their own: each is
// read, written, read and written again, and the two written texts must be
// the same, with unique ids, the file's rooms and links kept after each read
// (tests/support/PlanRoundTripCheck.h).
//
// TARVEX_ROUNDTRIP_SEEDS=N runs N seeds instead of the suite's few hundred,
// TARVEX_ROUNDTRIP_FIRST_SEED=S starts at S.

#include <cstdint>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/NumberFormat.h"
#include "tests/support/PlanGenerator.h"
#include "tests/support/PlanRoundTripCheck.h"
#include "tests/support/RealPlanServices.h"

namespace tarvex_test {
namespace {

using Tarvex::test_support::PlanShapes;

uint32_t FromEnvironment(const char* name, uint32_t otherwise)
{
    const char* value = std::getenv(name);
    return value && *value ? StringToUInt(value) : otherwise;
}

// The file a seed stands for: the generated plan, with stored meshes on two
// seeds of three.
nlohmann::json PlanOfSeed(uint32_t seed, const PlanShapes& shapes)
{
    nlohmann::json plan = Tarvex::test_support::GeneratePlanJson(seed, shapes);
    if (seed % 3 != 0) {
        StoreBuiltMeshes(plan);
        Tarvex::test_support::AddStoredMeshData(plan, seed, shapes);
    }
    return plan;
}

// Runs the seeds and answers with the failing ones: their numbers on one
// line, then what failed for the first few.
std::string FailingSeeds(uint32_t first, uint32_t count, const PlanShapes& shapes)
{
    RealPlanServices real;
    std::string numbers;
    std::string details;
    uint32_t failed = 0;
    for (uint32_t seed = first; seed < first + count; ++seed) {
        const auto outcome = Tarvex::test_support::CheckPlanRoundTrip(PlanOfSeed(seed, shapes), real.services);
        std::string failure = outcome.failure;
        if (!outcome.loaded)
            failure = "the generated plan did not load: " + failure + "\n";
        if (failure.empty())
            continue;
        numbers += (failed == 0 ? "" : " ") + std::to_string(seed);
        if (failed++ < 4)
            details += "seed " + std::to_string(seed) + ":\n" + failure;
    }
    if (failed == 0)
        return {};
    return std::to_string(failed) + " of " + std::to_string(count) + " seeds fail: " + numbers + "\n" + details;
}

TEST(PlanRoundTripProperty, GeneratedPlansReadAsTheyWereWritten)
{
    const uint32_t first = FromEnvironment("TARVEX_ROUNDTRIP_FIRST_SEED", 0);
    const uint32_t count = FromEnvironment("TARVEX_ROUNDTRIP_SEEDS", 300);
    EXPECT_EQ(FailingSeeds(first, count, PlanShapes::All()), "");
}

} // namespace
} // namespace tarvex_test
