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

#include "mesh/MeshService.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/items/ItemFactory.h"
#include "model/items/PlanItemFactoryForItems.h"
#include "model/items/fittings/CRoomItemCompass.h"
#include "model/json/PlanJson.h"
#include "tests/support/PlanGenerator.h"
#include "tests/support/RealItemCreator.h"
#include "tests/support/WallItemsOnlyFactory.h"

namespace fuzz_plan {

[[noreturn]] inline void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

// The editor's item factory as far as reading a plan needs it: the items of
// rooms come from the walls' creators (the real item classes), the compass is
// the real one; the model makes its own walls and rooms.
using ItemsOnlyFactory = tarvex_test::WallItemsAndCompassFactory;

// The services of a document whose items are the real room item classes,
// with real floor meshes.
struct RealPlanServices {
    ItemsOnlyFactory items;
    tarvex_test::RealItemHost host;
    Tarvex::PlanItemFactoryForItems factory{&items, nullptr};
    Tarvex::mesh::MeshService meshes;
    Tarvex::ModelServices services;

    RealPlanServices()
    {
        services.host = &host;
        services.itemFactory = &factory;
        services.meshService = &meshes;
    }
    RealPlanServices(const RealPlanServices&) = delete;
    RealPlanServices& operator=(const RealPlanServices&) = delete;
};

// A heat pump is always written as shown on the EPC plan in its own object,
// which wins over the common "showOnPlanType" on reading: one read from a file
// without that object and shown elsewhere comes back on the EPC plan. That
// change, and only that, is allowed between the two writings.
inline nlohmann::json WithoutHeatPumpVisibility(const nlohmann::json& written, const nlohmann::json& differences)
{
    nlohmann::json kept = nlohmann::json::array();
    for (const nlohmann::json& operation : differences) {
        const std::string path = operation.value("path", std::string());
        const std::string key = "/showOnPlanType";
        if (operation.value("op", std::string()) == "replace" && operation.value("value", nlohmann::json()) == 2
            && path.size() > key.size() && path.compare(path.size() - key.size(), key.size(), key) == 0) {
            const nlohmann::json::json_pointer item(path.substr(0, path.size() - key.size()));
            const nlohmann::json& object = written.at(item);
            const nlohmann::json type = object.value("itemType", nlohmann::json());
            if (type == 45 || type == 47)
                continue;
        }
        kept.push_back(operation);
    }
    return kept;
}

// An input that does not load is let go, unless mustLoad names the failure
// that its not loading is.
inline void CheckRoundTrip(const nlohmann::json& input, const char* mustLoad = nullptr)
{
    RealPlanServices real;
    const Tarvex::ModelServices& services = real.services;

    auto plan = std::make_shared<CQVRData>(services);
    try {
        plan->m_LoadDataFromJson(input);
    } catch (const std::exception& error) {
        if (mustLoad)
            Fail(mustLoad, error.what());
        return;
    }
    if (std::string repeated = Tarvex::test_support::FindRepeatedIds(*plan); !repeated.empty())
        Fail("ids repeat after a load", repeated);
    const nlohmann::json written = plan->m_SaveDataToJson();
    if (written.is_null())
        Fail("a plan that loaded did not write", plan->m_loadIssue);
    const std::string text = written.dump();
    if (plan->m_SaveDataToText() != text)
        Fail("the text writer wrote other bytes than the tree writer", plan->m_loadIssue);
    auto again = std::make_shared<CQVRData>(services);
    try {
        again->m_LoadDataFromJson(Tarvex::plan_json::ParsePlanText(text));
    } catch (const std::exception& error) {
        Fail("a plan this program wrote did not read back", error.what());
    }
    if (std::string repeated = Tarvex::test_support::FindRepeatedIds(*again); !repeated.empty())
        Fail("ids repeat after reading a written plan", repeated);
    const nlohmann::json rewrittenJson = again->m_SaveDataToJson();
    const std::string rewritten = rewrittenJson.dump();
    if (rewritten != text) {
        const nlohmann::json differences = WithoutHeatPumpVisibility(written, nlohmann::json::diff(written, rewrittenJson));
        if (!differences.empty())
            Fail("a written plan read back writes other text", differences.dump());
    }
}

} // namespace fuzz_plan
