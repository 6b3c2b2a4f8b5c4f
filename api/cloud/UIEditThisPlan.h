#pragma once

// The column of buttons over the preview of a finished plan: "Edit this
// plan" downloads the plan again and opens it for editing, "New/Open..."
// leaves it for the start screen and "< Back" (when the plan came from a
// plan list) returns to that list. The view behind it is not dimmed and an
// open item menu stays usable.

#include <memory>

#include "api/ApiCallAction.h"
#include "api/cloud/PreviewPanelButtons.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::ui {

class UIEditThisPlan : public CppUIDialog2 {
public:
    class EditThisPlan : public ClickableAction {
    public:
        explicit EditThisPlan(std::shared_ptr<CppUIDialog2> planList) : m_planList(std::move(planList)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::shared_ptr<CppUIDialog2> m_planList;
    };
    class NewOpen : public ClickableAction {
    public:
        explicit NewOpen(CQVRBaseApp_Edit& app) : m_app(&app) { }
        // Not while a 3D options or 3D flooring dialog is open.
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        CQVRBaseApp_Edit* m_app;
    };
    class BackToPlanList : public ClickableAction {
    public:
        BackToPlanList(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIDialog2> planList)
            : m_app(&app), m_planList(std::move(planList))
        {
        }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        CQVRBaseApp_Edit* m_app;
        std::shared_ptr<CppUIDialog2> m_planList;
    };
    // Puts the kept plan list back on top of the start screen.
    using BackToPlanList2 = ReopenPlanList;
    // The download of "Edit this plan".
    class OpenPlanResult : public api::ApiCallAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

    UIEditThisPlan(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIDialog2> planList);
    ~UIEditThisPlan() override;

    // Makes the buttons once (all as wide as the widest caption), then lays
    // the panel out.
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    // The 2D preview's rectangle: the panel lies within the preview image.
    CMRect m_GetAvailableRect(CQVRBaseApp_Edit& app) override;

    std::shared_ptr<CppUIDialog2> m_planList;
};

} // namespace Tarvex::editor::ui
