#pragma once

// The strip along the bottom of the plan: cancel, undo, save, address, help,
// rotate, flip left-right, flip top-bottom, the energy view switch, floor
// down, the "Floor" label, floor up and finish. Each button runs one of the
// actions below, whose enabled state decides how it is drawn and whether a
// click runs it. The columns are made again whenever the view's rectangle
// changes.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/ClickableAction.h"
#include "ui/CppUIToolbar.h"

class CFloor;
class CQVRBaseApp_Edit;
class CQVRData;

namespace Tarvex::editor::ui {

class CppUIImageButton;

inline constexpr const char* s_bottomToolbarName = "UIBottomToolbarCpp";
// The fixed height of the strip.
inline constexpr int32_t s_bottomToolbarHeight = 44;
// The version text written into the plan text of an upload.
inline constexpr const char* s_uploadVersionText = "2025.05.26.0";

// The help page: the site address of config.txt's "WebSiteAddress" plus
// "/help"; "" when no address is configured.
std::string GetHelpPageAddress(CQVRBaseApp_Edit& app);

class UIBottomToolbarCpp : public CppUIToolbar {
public:
    explicit UIBottomToolbarCpp(CQVRBaseApp_Edit& app);
    ~UIBottomToolbarCpp() override;

    // The root takes the view's width; the columns are made again when the
    // view changed; with the second flag (refresh; the frame sets it) the
    // switch shows the picture of the energy view's state.
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    void m_BuildButtons(CQVRBaseApp_Edit& app);

    // The switch button of the current build.
    std::shared_ptr<CppUIImageButton> m_epcSwitch;

    // ---- the actions --------------------------------------------------------------
    // Every action knows the editor that owns the toolbar (the editor
    // outlives its toolbars and its queue).
    class Action : public ActionForToolbarButton {
    public:
        explicit Action(CQVRBaseApp_Edit& app) : m_app(&app) { }
        CQVRBaseApp_Edit* m_app;
    };

    // Asks before a changed plan is dropped, then runs the follow-up (the
    // return to the start screen, or the end of the partner's call).
    class ConfirmAndCancelPlan : public Action {
    public:
        ConfirmAndCancelPlan(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> followUp = {})
            : Action(app), m_followUp(std::move(followUp))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override;
        std::shared_ptr<CAction> m_followUp;
    };
    class CancelPlanAndReturnToStart : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    class Undo : public Action {
    public:
        using Action::Action;
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override;
    };
    class SaveAndContinue : public Action {
    public:
        using Action::Action;
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override;
    };
    class SaveAndFinish : public Action {
    public:
        // Made again after the account was fetched anew: the account is
        // then not fetched a second time (the log-in opens instead).
        explicit SaveAndFinish(CQVRBaseApp_Edit& app, bool accountRefreshed = false)
            : Action(app), m_accountRefreshed(accountRefreshed)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override;
        bool m_accountRefreshed;
    };
    class Address : public Action {
    public:
        using Action::Action;
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override;
    };
    // Opens the help page; without a configured site address it does
    // nothing and logs that once.
    class Help : public Action {
    public:
        Help(CQVRBaseApp_Edit& app, std::string url) : Action(app), m_url(std::move(url)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::string m_url;
    };
    // Opens a sub-toolbar of the button (rotate, flip left-right, flip
    // top-bottom) above it; the toolbar is reached through the button,
    // which the action holds weakly.
    class OpenSubToolbar : public Action {
    public:
        OpenSubToolbar(CQVRBaseApp_Edit& app, int32_t kind) : Action(app), m_kind(kind) { }
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override;
        // 0 rotate, 1 flip left-right, 2 flip top-bottom.
        int32_t m_kind;
    };
    class SwitchEpc : public Action {
    public:
        using Action::Action;
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override;
    };
    class EnergyView : public Action {
    public:
        EnergyView(CQVRBaseApp_Edit& app, bool on) : Action(app), m_on(on) { }
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override;
        bool m_on;
    };
    // The floor arrows; they hold no plan.
    class UpOneFloor : public Action {
    public:
        using Action::Action;
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override;
    };
    class DownOneFloor : public Action {
    public:
        using Action::Action;
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override;
    };
    // Goes to the floor above (0) or below (1), made when there is none.
    class NewFloor : public Action {
    public:
        NewFloor(CQVRBaseApp_Edit& app, int32_t direction) : Action(app), m_direction(direction) { }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_direction;
    };
};

// The floor next to the current one in the direction (0 above, else below);
// null at the top or bottom.
std::shared_ptr<CFloor> GetNeighbourFloor(const CQVRData& plan, int32_t direction);
// Makes the floor current: the current room reset, the floor refreshed and
// its drawings dropped, the view fitted when the plan refits after a change
// of floor.
void MakeFloorCurrent(CQVRBaseApp_Edit& app, CQVRData& plan, const std::shared_ptr<CFloor>& floor);

} // namespace Tarvex::editor::ui
