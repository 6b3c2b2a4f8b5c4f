#pragma once

// The Fennlock browser: the plans stored in the account, ten to a page,
// filtered by a search text. Plans are asked for in batches of two pages,
// each below the id of the last plan received, and kept for as long as the
// browser lives, so paging back never asks again. Picking a plan asks for
// its information and then shows its preview (UIDlgFennlockPreview).
//
// Everything that runs later than the click or request that made it holds
// the browser weakly: a reply or a follow-up after the browser has gone does
// nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/ApiCallAction.h"
#include "api/cloud/PlanList.h"
#include "api/cloud/PlanListRows.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::ui {

class CppUIRowSet;
class CppUIText2;

class UIDlgFennlock : public CppUIDialog2 {
public:
    // Sends one batch request.
    class GetPlansFromApi : public CAction {
    public:
        GetPlansFromApi(std::weak_ptr<UIDlgFennlock> browser, int32_t lowerThanPlanId)
            : m_browser(std::move(browser)), m_lowerThanPlanId(lowerThanPlanId)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgFennlock> m_browser;
        int32_t m_lowerThanPlanId;
    };
    // Takes in one batch; only while the browser is on the dialog stack.
    class ListPlansResult : public api::ApiCallAction {
    public:
        explicit ListPlansResult(std::weak_ptr<UIDlgFennlock> browser) : m_browser(std::move(browser)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgFennlock> m_browser;
    };
    class NextPage : public ClickableAction {
    public:
        explicit NextPage(std::weak_ptr<UIDlgFennlock> browser) : m_browser(std::move(browser)) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgFennlock> m_browser;
    };
    class PrevPage : public ClickableAction {
    public:
        explicit PrevPage(std::weak_ptr<UIDlgFennlock> browser) : m_browser(std::move(browser)) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgFennlock> m_browser;
    };
    // Picks the plan of a row: asks for its information, then its preview.
    class OpenPlanFromList : public ClickableAction {
    public:
        class AfterGetPlanInfo : public CAction {
        public:
            explicit AfterGetPlanInfo(std::weak_ptr<UIDlgFennlock> browser) : m_browser(std::move(browser)) { }
            bool RunAction(CurrentCycle& cycle) override;
            std::weak_ptr<UIDlgFennlock> m_browser;
        };
        OpenPlanFromList(std::weak_ptr<UIDlgFennlock> browser, std::string planToken)
            : m_browser(std::move(browser)), m_planToken(std::move(planToken))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgFennlock> m_browser;
        std::string m_planToken;
    };

    // Builds the fixed part of the browser; Create also sets m_self and asks
    // for the first batch.
    UIDlgFennlock(CQVRBaseApp_Edit& app, std::string searchText);
    ~UIDlgFennlock() override;
    static std::shared_ptr<UIDlgFennlock> Create(CQVRBaseApp_Edit& app, std::string searchText);

    // Rebuilds the rows of the current page and the status text, then lays
    // the browser out (every frame the browser is visible).
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;

    // The path of a batch request below the plan id, on the API host.
    std::string m_BatchPath(CQVRBaseApp_Edit& app, int32_t lowerThanPlanId) const;
    // The label shown beside a plan's address: its partner reference (or
    // "VESKA" for a long one) for a plan of source 8 while a call of the
    // field-service app is active; "" otherwise.
    static std::string SourceLabel(CQVRBaseApp_Edit& app, const api::PlanListEntry& plan);

    int32_t m_addressWidth = 320;
    int32_t m_postcodeWidth = 90;
    int32_t m_createdWidth = 90;
    int32_t m_modifiedWidth = 94;
    PlanListWidths m_Widths() const { return {m_addressWidth, m_postcodeWidth, m_createdWidth, m_modifiedWidth}; }
    std::shared_ptr<CppUIRowSet> m_listRows;
    std::shared_ptr<CppUIText2> m_statusText;
    std::weak_ptr<UIDlgFennlock> m_self;
    std::vector<api::PlanListEntry> m_plans;
    int32_t m_totalCount = -1;
    uint32_t m_pageSize = 10;
    uint32_t m_firstIndex = 0;
    bool m_moreOnServer = true;
    int32_t m_rowsShown = 0;
    bool m_loading = true;
    std::string m_searchText;
};

// Makes the browser and opens it on top of the dialog stack; the dialogs
// that offer it call this.
std::shared_ptr<UIDlgFennlock> OpenFennlockBrowser(CQVRBaseApp_Edit& app, std::string searchText);

} // namespace Tarvex::editor::ui
