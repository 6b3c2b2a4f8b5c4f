#pragma once

// What the plan fuzz targets check of a plan that loads: it is written, read
// and written again; both writes are equal text and every read plan holds
// each item, wall and room id once. Any failure aborts, which the fuzzer
// reports with its input.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/items/PlanItemFactoryForItems.h"
#include "model/json/PlanJson.h"
#include "tests/support/FakeMeshService.h"
#include "tests/support/PlanGenerator.h"

namespace fuzz_plan {

[[noreturn]] inline void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

inline void CheckRoundTrip(const nlohmann::json& input)
{
    Tarvex::PlanItemFactoryForItems factory(nullptr, nullptr);
    tarvex_test::FakeMeshService meshes;
    Tarvex::ModelServices services;
    services.itemFactory = &factory;
    services.meshService = &meshes;

    auto plan = std::make_shared<CQVRData>(services);
    try {
        plan->m_LoadDataFromJson(input);
    } catch (const std::exception&) {
        return;
    }
    if (std::string repeated = Tarvex::test_support::FindRepeatedIds(*plan); !repeated.empty())
        Fail("ids repeat after a load", repeated);
    const nlohmann::json written = plan->m_SaveDataToJson();
    if (written.is_null())
        Fail("a plan that loaded did not write", plan->m_loadIssue);
    const std::string text = written.dump();
    auto again = std::make_shared<CQVRData>(services);
    try {
        again->m_LoadDataFromJson(Tarvex::plan_json::ParsePlanText(text));
    } catch (const std::exception& error) {
        Fail("a plan this program wrote did not read back", error.what());
    }
    if (std::string repeated = Tarvex::test_support::FindRepeatedIds(*again); !repeated.empty())
        Fail("ids repeat after reading a written plan", repeated);
    const std::string rewritten = again->m_SaveDataToJson().dump();
    if (rewritten != text)
        Fail("a written plan read back writes other text",
             nlohmann::json::diff(written, nlohmann::json::parse(rewritten)).dump());
}

} // namespace fuzz_plan
