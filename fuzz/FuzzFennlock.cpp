// Arbitrary bytes as what the Fennlock brings, read by a headless editor that
// has a plan open:
// - as JSON: the reply of a batch, each element of its "plans" (and the
//   value itself) read as a plan of the list; the reader never throws, and
//   the same text as a time stamp gives an age text or none;
// - as the plan text of a "/PlanData" reply opened as a copy: a copy that
//   opened is open with the Fennlock id, one that did not leaves the open
//   plan exactly as it was;
// - as plan JSON cleared for a copy: the clearing never throws.
// Any other outcome aborts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "EditorHarness.h"

#include "api/cloud/OpenPlanFromFennlock.h"
#include "api/cloud/PlanList.h"
#include "core/CoreLog.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "model/CQVRData.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanJsonFixtures.h"

namespace {

using fuzz_harness::Fail;

struct Harness {
    std::unique_ptr<tarvex_test::HeadlessEditor> editor = std::make_unique<tarvex_test::HeadlessEditor>();
    nlohmann::json basePlan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();

    CQVRData& Plan() { return *editor->m_GetData(); }

    void CheckListReply(const nlohmann::json& reply)
    {
        Tarvex::editor::api::PlanListEntry entry;
        Tarvex::editor::api::ReadPlanListEntry(entry, reply);
        if (!reply.is_object())
            return;
        const auto plans = reply.find("plans");
        if (plans == reply.end() || !plans->is_array())
            return;
        for (const nlohmann::json& element : *plans) {
            Tarvex::editor::api::PlanListEntry each;
            if (Tarvex::editor::api::ReadPlanListEntry(each, element) && each.address.empty())
                Fail("a plan of the list read with an empty address", element.dump());
        }
    }

    void CheckCopy(const std::string& input)
    {
        if (!editor->m_LoadDataFromJson(Plan(), basePlan))
            Fail("the base plan does not open", basePlan.dump());
        const nlohmann::json before = Plan().m_SaveDataToJson();
        if (Tarvex::editor::api::OpenPlanFromFennlock::m_OpenPlanAsCopy(*editor, input, 7)) {
            if (Plan().m_documentOpen == 0 || Plan().m_fennlockOriginalID != 7)
                Fail("a copy that opened is not open with its Fennlock id", input);
            return;
        }
        Plan().m_AddLoadIssue("", 0);
        if (Plan().m_documentOpen == 0 || Plan().m_SaveDataToJson() != before)
            Fail("a copy that did not open changed the open plan", input);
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
    Tarvex::editor::api::FormatPlanAgeAt(input, int64_t(1772366400) * 10000000);
    nlohmann::json parsed = nlohmann::json::parse(input, nullptr, false);
    if (!parsed.is_discarded()) {
        harness.CheckListReply(parsed);
        Tarvex::editor::api::OpenPlanFromFennlock::m_ClearForCopy(parsed, "guid", 7);
    }
    harness.CheckCopy(input);
    return 0;
}
