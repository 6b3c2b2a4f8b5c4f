#pragma once

// What the plan fuzz targets check of a plan that loads
// (tests/support/PlanRoundTripCheck.h). The whole round trip: it is written,
// read and written again; the first and second written texts are equal,
// every read plan holds each item, wall and room id once, keeps the rooms of
// what it read, links by id go where the text read pointed, and every wall
// link of a written text names a wall of its room. The quick check, several
// times cheaper: ids are unique, and the written text reads back and writes
// the same text again. Any failure aborts, which the fuzzer reports with its
// input.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include <optional>

#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/EpcTotals.h"
#include "model/FloorMeshService.h"
#include "model/json/PlanJson.h"
#include "tests/support/PlanGenerator.h"
#include "tests/support/PlanRoundTripCheck.h"
#include "tests/support/RealPlanServices.h"

namespace fuzz_plan {

[[noreturn]] inline void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

using RealPlanServices = tarvex_test::RealPlanServices;

// An input that does not load is let go, unless mustLoad names the failure
// that its not loading is.
inline void CheckRoundTrip(const nlohmann::json& input, const char* mustLoad = nullptr)
{
    RealPlanServices real;
    const auto outcome = Tarvex::test_support::CheckPlanRoundTrip(input, real.services);
    if (!outcome.loaded) {
        if (mustLoad)
            Fail(mustLoad, outcome.failure);
        return;
    }
    if (!outcome.failure.empty())
        Fail("a plan did not read back as it was read", outcome.failure);
}

// The quick check of a plan that loaded with the services.
inline void CheckReadsBack(CQVRData& plan, const Tarvex::ModelServices& services)
{
    const std::string failure = Tarvex::test_support::CheckWrittenReadsBack(plan, services);
    if (!failure.empty())
        Fail("a plan did not read back as it was read", failure);
}

// Each floor's heat-loss information over whatever entries the plan held,
// with its queries and the floor's EPC totals, then the entries rewritten as
// a recalculation does: hostile starts and lists must stay in bounds.
inline void ExerciseHeatLoss(CQVRData& plan)
{
    Tarvex::FloorMeshService* service = plan.m_services.meshService;
    if (!service)
        return;
    for (const auto& floor : plan.m_floors) {
        if (!floor)
            continue;
        for (const std::optional<int32_t> extension : {std::optional<int32_t>(), std::optional<int32_t>(0)}) {
            const auto info = service->m_MakeFloorHeatLossInfo(*floor, floor->m_heatLossMesh.get(), extension);
            if (!info)
                continue;
            (void)info->m_GetRunLengthsByHeatLossType();
            (void)info->m_GetAlternativeWallLength();
            (void)info->m_GetAlternativeWallArea();
            (void)info->m_GetAlternativeWallOpeningAreas(0);
            (void)info->m_CountOpeningsByHeatLossType(0);
            EpcTotals totals;
            floor->m_AddToEpcTotals(totals, *info);
        }
        service->m_UpdateHeatLossEntries(*floor);
    }
}

} // namespace fuzz_plan
