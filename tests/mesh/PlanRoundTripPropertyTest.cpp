// Seeded generated plans with every shape the generator makes (item kinds
// with their own objects, links, rooms that share walls, small turns, odd
// thicknesses) and, for two seeds of three, stored meshes built by the real
// mesh service with heat-loss sections and offsets of their own: each is
// read, written, read and written again, and the two written texts must be
// the same, with unique ids, the file's rooms and links kept after each read
// (tests/support/PlanRoundTripCheck.h).
//
// TARVEX_ROUNDTRIP_SEEDS=N runs N seeds instead of the suite's few hundred,
// TARVEX_ROUNDTRIP_FIRST_SEED=S starts at S, and TARVEX_ROUNDTRIP_WITHOUT
// names the shapes to leave out (e.g. "smallTurns storedMeshes"; by default
// every shape is made), to find which shape a
// failing seed needs; TARVEX_ROUNDTRIP_KEEP=FOLDER writes each failing
// seed's plan there as seed-N.json, with the texts its first and second
// reads wrote as seed-N-written-1.json and seed-N-written-2.json, and
// TARVEX_ROUNDTRIP_DETAILS=N shows what failed for the first N failing seeds
// instead of 4.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/NumberFormat.h"
#include "model/CQVRData.h"
#include "tests/support/PlanGenerator.h"
#include "tests/support/PlanRoundTripCheck.h"
#include "tests/support/RealPlanServices.h"
#include "tests/support/SeedStep.h"

namespace tarvex_test {
namespace {

using Tarvex::test_support::PlanShapes;

uint32_t FromEnvironment(const char* name, uint32_t otherwise)
{
    const char* value = std::getenv(name);
    return value && *value ? StringToUInt(value) : otherwise;
}


struct Shapes {
    PlanShapes plan = PlanShapes::All();
    bool storedMeshes = true;
};

// Every shape but those named in TARVEX_ROUNDTRIP_WITHOUT.
Shapes ChosenShapes()
{
    Shapes shapes;
    const char* value = std::getenv("TARVEX_ROUNDTRIP_WITHOUT");
    const std::string without = value ? value : "";
    const auto off = [&without](const char* name) { return without.find(name) != std::string::npos; };
    PlanShapes& plan = shapes.plan;
    for (auto [name, flag] : {std::pair{"itemObjects", &plan.itemObjects},
                              std::pair{"missingOwnObjects", &plan.missingOwnObjects},
                              std::pair{"itemLinks", &plan.itemLinks},
                              std::pair{"danglingLinks", &plan.danglingLinks},
                              std::pair{"adjoiningRooms", &plan.adjoiningRooms},
                              std::pair{"smallTurns", &plan.smallTurns},
                              std::pair{"oddThicknesses", &plan.oddThicknesses}, std::pair{"heatLoss", &plan.heatLoss},
                              std::pair{"offsets", &plan.offsets}, std::pair{"storedMeshes", &shapes.storedMeshes}})
        *flag = *flag && !off(name);
    return shapes;
}

// The file a seed stands for: the generated plan with perimeter records on
// some walls, and stored meshes on two seeds of three.
nlohmann::json PlanOfSeed(uint32_t seed, const Shapes& shapes)
{
    nlohmann::json plan = Tarvex::test_support::GeneratePlanJson(seed, shapes.plan);
    Tarvex::test_support::AddWallPerimeterRecords(plan, seed, shapes.plan);
    if (shapes.storedMeshes && seed % 3 != 0) {
        StoreBuiltMeshes(plan);
        Tarvex::test_support::AddStoredMeshData(plan, seed, shapes.plan);
    }
    return plan;
}

// Runs the seeds and answers with the failing ones: their numbers on one
// line, then what failed for the first few.
std::string FailingSeeds(uint32_t first, uint32_t count, const Shapes& shapes, uint32_t step = 1)
{
    RealPlanServices real;
    const uint32_t shown = FromEnvironment("TARVEX_ROUNDTRIP_DETAILS", 4);
    std::string numbers;
    std::string details;
    uint32_t failed = 0;
    uint32_t run = 0;
    for (uint32_t seed = first; seed < first + count; seed += step, ++run) {
        const nlohmann::json plan = PlanOfSeed(seed, shapes);
        const auto outcome = Tarvex::test_support::CheckPlanRoundTrip(plan, real.services);
        std::string failure = outcome.failure;
        if (!outcome.loaded)
            failure = "the generated plan did not load: " + failure + "\n";
        if (failure.empty())
            continue;
        if (failed != 0)
            numbers += ' ';
        numbers += std::to_string(seed);
        if (const char* folder = std::getenv("TARVEX_ROUNDTRIP_KEEP")) {
            const std::string stem = std::string(folder) + "/seed-" + std::to_string(seed);
            std::ofstream(stem + ".json") << plan.dump(1);
            std::ofstream(stem + "-written-1.json") << outcome.firstWritten;
            std::ofstream(stem + "-written-2.json") << outcome.secondWritten;
        }
        if (failed++ < shown)
            details += "seed " + std::to_string(seed) + ":\n" + failure;
    }
    if (failed == 0)
        return {};
    return std::to_string(failed) + " of " + std::to_string(run) + " seeds fail: " + numbers + "\n" + details;
}

TEST(PlanRoundTripProperty, GeneratedPlansReadAsTheyWereWritten)
{
    const uint32_t first = FromEnvironment("TARVEX_ROUNDTRIP_FIRST_SEED", 0);
    const uint32_t count = FromEnvironment("TARVEX_ROUNDTRIP_SEEDS", 0);
    // A count asked for is run seed by seed; the suite's own range takes the
    // second-locale run's step.
    EXPECT_EQ(count != 0 ? FailingSeeds(first, count, ChosenShapes()) : FailingSeeds(first, 300, ChosenShapes(), SeedStep()),
              "");
}

// Seeds that once failed, whatever range the suite is given: a stored face
// that merged a small turn and split a corner off with a short side (the
// walls doubled back, and a wall replaced by the read was checked by place).
TEST(PlanRoundTripProperty, SeedsThatOnceFailedReadAsTheyWereWritten)
{
    for (const uint32_t seed : {9628u})
        EXPECT_EQ(FailingSeeds(seed, 1, ChosenShapes()), "");
}

// The fast plan fuzz targets' check: the plan read from its text (as a file
// is opened) writes a text that reads back and writes the same again.
TEST(PlanRoundTripProperty, GeneratedPlansReadBackFromTheTextTheyWrite)
{
    const uint32_t count = FromEnvironment("TARVEX_ROUNDTRIP_SEEDS", 300) / 5;
    const Shapes shapes = ChosenShapes();
    RealPlanServices real;
    for (uint32_t seed = 0; seed < count; seed += SeedStep()) {
        const std::string text = PlanOfSeed(seed, shapes).dump();
        auto plan = std::make_shared<CQVRData>(real.services);
        ASSERT_NO_THROW(plan->m_LoadDataFromText(text)) << "seed " << seed;
        EXPECT_EQ(Tarvex::test_support::CheckWrittenReadsBack(*plan, real.services), "") << "seed " << seed;
    }
}

} // namespace
} // namespace tarvex_test
