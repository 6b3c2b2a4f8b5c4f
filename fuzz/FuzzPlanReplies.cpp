// Arbitrary bytes as the service's replies about plans, read by a headless
// editor that has a plan open:
// - a "/PlanData" reply (the bytes as the reply's JSON, and as the plan text
//   of a reply that allows the plan): a reply without a plan leaves the open
//   plan exactly as it was, so does a plan that does not open, and a plan
//   that opened is open;
// - a "GetPlanInfo" reply: read whole or not at all (a refused reply leaves
//   the image settings as they were).
// Any other outcome aborts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "EditorHarness.h"

#include "api/cloud/OpenPlan.h"
#include "core/CoreLog.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/SaveFormat.h"
#include "model/CQVRData.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanJsonFixtures.h"

namespace {

using fuzz_harness::Fail;

struct Harness {
    std::unique_ptr<tarvex_test::HeadlessEditor> editor = std::make_unique<tarvex_test::HeadlessEditor>();
    nlohmann::json basePlan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();

    CQVRData& Plan() { return *editor->m_GetData(); }

    void DropQueuedActions()
    {
        std::shared_ptr<CAction> action;
        while (editor->m_actionQueue->m_TryPopFront(action)) {
        }
    }

    void CheckPlanData(const nlohmann::json& reply, const std::string& input)
    {
        if (!editor->m_LoadDataFromJson(Plan(), basePlan))
            Fail("the base plan does not open", basePlan.dump());
        const nlohmann::json before = Plan().m_SaveDataToJson();
        const int32_t result = Tarvex::editor::api::OpenPlan::m_OpenPlanFromReply(*editor, reply, 7);
        DropQueuedActions();
        if (result == Tarvex::editor::api::OpenPlan::kOpened) {
            if (Plan().m_documentOpen == 0)
                Fail("an opened plan is not open", input);
            return;
        }
        Plan().m_AddLoadIssue("", 0);
        if (Plan().m_documentOpen == 0 || Plan().m_SaveDataToJson() != before)
            Fail("a reply that opened nothing changed the open plan", input);
    }

    void CheckPlanInfo(const nlohmann::json& reply, const std::string& input)
    {
        Tarvex::editor::PlanImageSettings settings;
        settings.m_setId = 5;
        settings.m_disclaimer = "kept";
        settings.m_save2D.m_width = 9.0;
        if (Tarvex::editor::api::OpenPlan::m_ReadPlanInfo(reply, 3, settings)) {
            const int32_t customer = settings.m_accountCustomerId;
            if (settings.m_save2D.m_currentCustomerAndStyleId != (customer != 0 ? customer : 3))
                Fail("the image formats do not name the plan's customer or the default style", input);
            return;
        }
        if (settings.m_setId != 5 || settings.m_disclaimer != "kept" || settings.m_save2D.m_width != 9.0)
            Fail("a refused plan information changed the settings", input);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_harness::StartQuietly<Harness>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Harness& harness = fuzz_harness::The<Harness>();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const nlohmann::json parsed = nlohmann::json::parse(input, nullptr, false);
    if (!parsed.is_discarded()) {
        harness.CheckPlanData(parsed, input);
        harness.CheckPlanInfo(parsed, input);
    }
    harness.CheckPlanData({{"bAllowEPC", true}, {"strData", input}}, input);
    return 0;
}
