#pragma once

// The finished-plan dialog "Next Steps": a narrow panel at the right-hand
// edge of the view, beside the plan's 2D preview, listing what the surveyor
// can do next with a plan that is finished on the service: get 2D images,
// get 3D renders, copy the plan into a new one, transfer it to another
// account or delete it. While it exists the top toolbar is the address bar
// and the bottom toolbar the log-in bar; the toolbars it replaced come back
// when it goes.
//
// The new-plan flow's two actions belong to this class too (UIDlgNewPlan.h
// opens its dialog).

#include <cstdint>
#include <memory>
#include <string>

#include "api/ApiCallAction.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"
#include "ui/CppUIStyle.h"

namespace Tarvex::editor {
class UiServices;
}

namespace Tarvex::editor::ui {

class UIDlgFinished : public CppUIDialog2 {
public:
    static constexpr const char* s_name = "UIDlgFinished";

    // ---- the new-plan flow ---------------------------------------------------------------
    // Opens the new-plan dialog on the dialog stack.
    class OpenUIDlgNewPlan : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Throws away the dialogs and the plan, starts an empty plan (kept for
    // a 2025-scheme partner call, else without the old plan's address and
    // references) at zoom 1 and starts the method's drawing tool.
    class NewPlanConfirmed : public ClickableAction {
    public:
        explicit NewPlanConfirmed(int32_t method) : m_method(method) { }
        bool RunAction(CurrentCycle& cycle) override;

        int32_t m_method = 0;
    };

    // ---- the rows' actions ----------------------------------------------------------------
    // "Get 2D": the export role's 2D options dialog on top.
    class On2d : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // "Get 3D": logs in first when nobody is; then asks the service about
    // the plan's 3D renders and opens the 3D dialog. Disabled while the
    // program has no 3D dialog to open.
    class On3d : public ClickableAction {
    public:
        explicit On3d(CQVRBaseApp_Edit& app) : m_app(&app) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        CQVRBaseApp_Edit* m_app;
    };
    // After the render status is known: the 3D preview asked for when a
    // render is finished and none is downloaded, then the 3D dialog.
    class AfterCheck3dRenderStatus : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // "Copy this plan": logs in first when nobody is; closes the dialog,
    // shows "Copying..." and a second later makes the plan a new one.
    class CopyPlan : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Turns the open plan into a new plan (no plan id, a new GUID, no
    // address) and opens the address form alone. Nothing without an open
    // plan.
    class CopyPlanOpenAddress : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // "Delete this plan": the question (for a partner app's plan, only a
    // note that the app deletes its plans).
    class DeletePlan : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // "Yes": asks the service to delete the plan.
    class DeletePlanConfirmed : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // A deletion the service confirmed discards the plan and returns to the
    // start screen; a failed or refused one leaves everything as it was.
    class DeletePlanResult : public api::ApiCallAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Closes the panel above the dialog and the dialog.
    class CloseUIDlgFinished : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // "Transfer this plan": the customer chooser in transfer mode.
    class TransferThisPlan : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

    // Puts the address bar on top and the log-in bar at the bottom, keeping
    // the toolbars it replaces.
    explicit UIDlgFinished(CQVRBaseApp_Edit& app);
    // Gives the kept toolbars back (a slot that was empty keeps what it
    // holds then). Nothing while the UI object itself is going.
    ~UIDlgFinished() override;

    // Rebuilds the rows when the view rectangle or the account or plan
    // information changed since the last build, then lays out.
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    // The 2D preview under a title row, then the dialog over it.
    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third) override;

    // The look of the dialogs beside a preview: dark, with a white frame.
    static CppUIStyle Style();

    CQVRBaseApp_Edit* m_app;
    // The UI object, held weakly: gone while it is being destroyed.
    std::weak_ptr<Tarvex::editor::UiServices> m_ui;
    std::shared_ptr<CppUIMain2> m_savedBottomToolbar;
    std::shared_ptr<CppUIMain2> m_savedTopToolbar;
    int32_t m_accountInfoVersion = 0;
    int32_t m_planInfoVersion = 0;
    // How many times the rows were built (read by tests).
    int32_t m_builds = 0;
};

// Pushes the finished-plan dialog and, above it, the edit-this-plan panel
// that keeps the plan list (may be null).
void OpenFinishedDialog(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIDialog2> planList);

} // namespace Tarvex::editor::ui
