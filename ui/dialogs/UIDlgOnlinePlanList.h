#pragma once

// The online plan list: the plans the signed-in account keeps on the
// service, newest first, ten to a page. Plans are asked for twenty at a time
// (each batch below the id of the last plan received) and kept while the
// list lives. A search box filters the list by postcode or address: half a
// second after the last key a new first batch is asked for. The footer links
// to the Fennlock browser with the same search and says how many of its
// plans match. A click on a row downloads that plan (during a 2025-scheme
// partner call after asking whether to copy it or use it).
//
// Everything that runs later than the click or request that made it holds
// the list weakly: a reply, a delayed search or an answer after the list has
// gone does nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "api/ApiCallAction.h"
#include "api/cloud/PlanList.h"
#include "api/cloud/PlanListRows.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::ui {

class CppUIHyperlink2;
class CppUIRowSet;
class CppUIText2;
class CppUITextBox2;

// One plan of the list (the plan-list record of the cloud plans).
using ListedPlan = api::PlanListEntry;

// Reads one element of a reply's "plans" (see api::ReadPlanListEntry).
bool ReadListedPlan(ListedPlan& plan, const nlohmann::json& element);

// The short label beside a plan's address: nothing for sources 1, 3, 4, 5
// and 7; otherwise the partner reference (its first seven characters and
// "..." when longer than ten), or without one "PANV" for source 2, "ZENT"
// for 6 and "VARN" for 8.
std::string GetSourceLabel(const ListedPlan& plan);

// The last part of the old list path for a search text: ".", "+" and "/"
// removed, the rest percent-encoded; "-" for nothing, and "-" after a
// trailing encoded blank.
std::string ListSearchSegment(const std::string& search);

class UIDlgOnlinePlanList : public CppUIDialog2 {
public:
    static constexpr const char* s_name = "UIDlgOnlinePlanList";
    // The upper bound of the first batch.
    static constexpr int32_t s_firstBatchBelow = 999999999;

    // Sends a first-batch request with the search box's text.
    class GetPlansFromApi : public CAction {
    public:
        explicit GetPlansFromApi(std::weak_ptr<UIDlgOnlinePlanList> list) : m_list(std::move(list)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgOnlinePlanList> m_list;
    };
    // Takes in one batch; only while the list is on the dialog stack, and
    // only the reply of the latest search.
    class ListPlansResult : public api::ApiCallAction {
    public:
        ListPlansResult(std::weak_ptr<UIDlgOnlinePlanList> list, uint32_t searchNumber)
            : m_list(std::move(list)), m_searchNumber(searchNumber)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgOnlinePlanList> m_list;
        uint32_t m_searchNumber;
    };
    class NextPage : public ClickableAction {
    public:
        explicit NextPage(std::weak_ptr<UIDlgOnlinePlanList> list) : m_list(std::move(list)) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgOnlinePlanList> m_list;
    };
    class PrevPage : public ClickableAction {
    public:
        explicit PrevPage(std::weak_ptr<UIDlgOnlinePlanList> list) : m_list(std::move(list)) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgOnlinePlanList> m_list;
    };
    // Opens the Fennlock browser with the search text; enabled while some of
    // its plans match.
    class Fennlock : public ClickableAction {
    public:
        explicit Fennlock(std::weak_ptr<UIDlgOnlinePlanList> list) : m_list(std::move(list)) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgOnlinePlanList> m_list;
    };
    // A change of the search text: the search waits for half a second of quiet.
    class OnChangeSearch : public CAction {
    public:
        explicit OnChangeSearch(std::weak_ptr<UIDlgOnlinePlanList> list) : m_list(std::move(list)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgOnlinePlanList> m_list;
    };
    class AfterChangeSearchDelay : public CAction {
    public:
        explicit AfterChangeSearchDelay(std::weak_ptr<UIDlgOnlinePlanList> list) : m_list(std::move(list)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgOnlinePlanList> m_list;
    };
    // A row's plan: downloaded (after the copy-or-use question of a
    // 2025-scheme partner call).
    class OpenPlanFromList : public ClickableAction {
    public:
        OpenPlanFromList(ListedPlan plan, std::weak_ptr<UIDlgOnlinePlanList> list)
            : m_plan(std::move(plan)), m_list(std::move(list))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        ListedPlan m_plan;
        std::weak_ptr<UIDlgOnlinePlanList> m_list;
    };
    // The answer to the copy-or-use question: 1 copy, 2 use the plan itself.
    // Written only while a 2025-scheme partner call is in progress whose
    // choice is still unmade; otherwise nothing happens.
    class CopyOrUse : public ClickableAction {
    public:
        CopyOrUse(ListedPlan plan, std::weak_ptr<UIDlgOnlinePlanList> list, int32_t mode)
            : m_plan(std::move(plan)), m_list(std::move(list)), m_mode(mode)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        ListedPlan m_plan;
        std::weak_ptr<UIDlgOnlinePlanList> m_list;
        int32_t m_mode;
    };

    // Builds the fixed part; Create also sets m_self and asks for the first
    // batch.
    explicit UIDlgOnlinePlanList(CQVRBaseApp_Edit& app);
    ~UIDlgOnlinePlanList() override;
    static std::shared_ptr<UIDlgOnlinePlanList> Create(CQVRBaseApp_Edit& app);

    // Rebuilds the rows of the current page and the footer's texts, then
    // lays the list out.
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    bool m_ClosesOnResize() const override { return true; }
    void m_OnTextBoxChanged(CurrentCycle& cycle, UIEltPlatformControl& control) override;

    // The Fennlock link's caption.
    std::string m_GetFennlockLinkText() const;
    std::string m_GetSearchText() const;
    // The request of a batch below the plan id with the search text: the
    // path of the old form ("/qirt/<token>/ListPlans/LoggedIn/...") or the
    // body of the new one ("/PlanList").
    std::string m_ListPath(CQVRBaseApp_Edit& app, int32_t lowerThanPlanId, const std::string& search) const;
    nlohmann::json m_ListBody(CQVRBaseApp_Edit& app, int32_t lowerThanPlanId, const std::string& search) const;
    // Sends a batch request (the search box's text kept in both forms).
    void m_RequestBatch(CurrentCycle& cycle, int32_t lowerThanPlanId);

    int32_t m_addressWidth = 320;
    int32_t m_postcodeWidth = 90;
    int32_t m_createdWidth = 90;
    int32_t m_modifiedWidth = 94;
    PlanListWidths m_Widths() const { return {m_addressWidth, m_postcodeWidth, m_createdWidth, m_modifiedWidth}; }
    uint32_t m_searchDelay = 500;
    std::shared_ptr<CppUIRowSet> m_listRows;
    std::shared_ptr<CppUITextBox2> m_searchBox;
    std::shared_ptr<CppUIText2> m_retrievingText;
    std::shared_ptr<CppUIHyperlink2> m_fennlockLink;
    std::weak_ptr<UIDlgOnlinePlanList> m_self;
    std::vector<ListedPlan> m_plans;
    int32_t m_fennlockCount = -1;
    bool m_fennlockDenied = false;
    uint32_t m_pageSize = 10;
    uint32_t m_firstIndex = 0;
    bool m_moreOnServer = true;
    int32_t m_rowsShown = 0;
    bool m_retrieving = true;
    uint32_t m_lastChangeTick = 0;
    // Counts the first-batch requests: a reply of an older search is dropped.
    uint32_t m_searchNumber = 0;
};

// Makes the list and opens it on top of the dialog stack.
std::shared_ptr<UIDlgOnlinePlanList> OpenOnlinePlanList(CQVRBaseApp_Edit& app);

} // namespace Tarvex::editor::ui
