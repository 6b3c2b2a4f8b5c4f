// Arbitrary bytes as what the online plan list reads from the service, in a
// headless editor with the plan life-cycle dialogs and an open list:
// - as JSON: a list reply taken in by the list (then the page built and
//   paged forward and back), and each element of its "plans" read as a plan
//   of the list;
// - as the search text: the last part of the list path, which may hold only
//   unreserved characters, "%" escapes and the closing "-".
// The list must show at most ten rows, never a plan without an address,
// source labels of at most ten characters, and a Fennlock count from -1 up.
// Any other outcome aborts.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "EditorHarness.h"

#include "api/ApiRequests.h"
#include "editor/CurrentCycle.h"
#include "editor/FramePreparation.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/dialogs/LifeCycleDialogs.h"
#include "ui/dialogs/UIDlgOnlinePlanList.h"

namespace {

using fuzz_harness::Fail;
using Tarvex::editor::ui::UIDlgOnlinePlanList;

struct Harness {
    std::unique_ptr<tarvex_test::HeadlessEditor> editor = std::make_unique<tarvex_test::HeadlessEditor>();
    std::shared_ptr<Tarvex::editor::ui::CQVRIfcUI> ui
        = std::make_shared<Tarvex::editor::ui::CQVRIfcUI>(std::make_unique<tarvex_test::StandInFactory>());

    Harness()
    {
        editor->m_SetUiServices(ui);
        Tarvex::editor::ui::InstallDialogs(*editor);
    }

    void Build(UIDlgOnlinePlanList& list)
    {
        Tarvex::editor::FramePreparer prepare;
        list.m_BuildUI(*editor, prepare, editor->m_GetClientRect(), editor->m_GetTextMeasurer(), 0, 0, 0, 96);
        if (list.m_rowsShown < 0 || list.m_rowsShown > 10)
            Fail("a page shows more than ten rows", std::to_string(list.m_rowsShown));
    }

    void CheckReply(const nlohmann::json& reply)
    {
        if (reply.is_object() && reply.contains("plans") && reply["plans"].is_array())
            for (const nlohmann::json& element : reply["plans"]) {
                Tarvex::editor::ui::ListedPlan plan;
                if (Tarvex::editor::ui::ReadListedPlan(plan, element) && plan.address.empty())
                    Fail("a listed plan read without an address", element.dump());
                const std::string label = Tarvex::editor::ui::GetSourceLabel(plan);
                if (label.size() > 10)
                    Fail("a source label longer than ten characters", label);
            }
        std::shared_ptr<UIDlgOnlinePlanList> list;
        ui->m_GetDialogGroup().m_CloseAllDialogs();
        editor->m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) {
            list = Tarvex::editor::ui::OpenOnlinePlanList(*editor);
            auto result = std::make_shared<UIDlgOnlinePlanList::ListPlansResult>(list, list->m_searchNumber);
            result->m_jsonReply = reply;
            result->RunAction(cycle);
            Build(*list);
            for (int page = 0; page < 3; ++page)
                UIDlgOnlinePlanList::NextPage(list).RunAction(cycle);
            Build(*list);
            UIDlgOnlinePlanList::PrevPage(list).RunAction(cycle);
            Build(*list);
        });
        for (const auto& plan : list->m_plans)
            if (plan.address.empty())
                Fail("the list holds a plan without an address", reply.dump());
        if (list->m_fennlockCount < -1)
            Fail("a Fennlock count below -1", std::to_string(list->m_fennlockCount));
        list->m_GetFennlockLinkText();
        ui->m_GetDialogGroup().m_CloseAllDialogs();
        editor->m_RunScheduledPasses();
    }

    static void CheckSegment(const std::string& search)
    {
        const std::string segment = Tarvex::editor::ui::ListSearchSegment(search);
        if (segment.empty())
            Fail("an empty search segment", search);
        for (const char c : segment) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
                               || c == '_' || c == '~' || c == '%';
            if (!plain)
                Fail("a search segment with a character a path may not hold", segment);
        }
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
    Harness::CheckSegment(input);
    nlohmann::json parsed;
    std::string error;
    if (Tarvex::editor::api::ParseJsonText(input, parsed, error))
        harness.CheckReply(parsed);
    return 0;
}
