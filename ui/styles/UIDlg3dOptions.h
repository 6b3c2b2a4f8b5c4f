#pragma once

// "3D Images": for whom the plan's 3D images are, the flooring the render
// gives the rooms, the render itself (ask for one, wait while its status is
// polled, then e-mail or download the finished images, one file per floor
// if asked) and the way to the 3D style pages.
//
// The render state lives in the plan's image settings (PendingRender3d) and
// outlasts the dialog. Polling is tied to the dialog: it runs while the
// dialog lives (held weakly, whatever lies above it), first 45 s after a
// request (10 s after a dialog opened during a render), then every 10 s;
// it ends when the dialog is gone, the render is no longer in progress, a
// status call fails or 60 minutes have passed since it began. Replies for a
// closed dialog still update the render state.
//
// The dialog and the flooring page stand in for the editor while open: they
// take the toolbars away, show a fresh bottom toolbar and put the saved
// toolbars back when they close; closing either after a change uploads the
// plan.

#include <cstdint>
#include <memory>
#include <string>

#include "api/ApiCallAction.h"
#include "editor/SaveAsDialog.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"
#include "ui/export/UIDlg2dDownload.h"

namespace Tarvex::editor {
class Animation;
}

namespace Tarvex::editor::ui {

class CppUIMain2;
class CppUIRadioButtonSet;

// The toolbars a page that stands in for the editor took away; given back
// when it ends (only while a bottom toolbar is on show).
class StandInToolbars {
public:
    // Takes the top and bottom toolbars away and shows a fresh bottom one.
    void m_Take(CQVRBaseApp_Edit& app);
    void m_GiveBack(CQVRBaseApp_Edit& app);
    std::shared_ptr<CppUIMain2> m_top;
    std::shared_ptr<CppUIMain2> m_bottom;
};

// The close of such a page: a changed plan with floors is uploaded (the
// label names the page in the upload), then the top dialog is closed.
void CloseStandInPage(CurrentCycle& cycle, const std::string& label);

// How long a render is polled at most, in ms.
inline constexpr uint32_t s_render3dPollLimitMs = 60u * 60u * 1000u;

class UIDlg3dOptions : public CppUIDialog2 {
public:
    static constexpr const char* kName = "UIDlg3dOptions";

    explicit UIDlg3dOptions(CQVRBaseApp_Edit& app);
    ~UIDlg3dOptions() override;
    // Opens a new dialog on the dialog stack; during a render it starts
    // polling (first check after 10 s).
    static std::shared_ptr<UIDlg3dOptions> m_Open(CQVRBaseApp_Edit& app);

    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    // Rebuilt when what the rows show changed, and on every draw while the
    // rendering text pulses.
    bool m_NeedsRebuild(CQVRBaseApp_Edit& app, const CMRect& viewRect) override;
    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third) override;

    // Which render block the rows show: 0 render, 1 rendering, 2 finished.
    static int32_t m_RenderBlock(const CQVRBaseApp_Edit& app);
    // Whether the 3D images are for a customer.
    static bool m_IsForCustomer(const CQVRBaseApp_Edit& app);
    // The address the images go to.
    static std::string m_GetSendToAddress(const CQVRBaseApp_Edit& app);
    // The flooring text of the current floor: "Carpeted" for 1, else
    // "Wooden".
    static std::string m_FlooringText(const CQVRBaseApp_Edit& app);
    // The colour of the "Rendering..." text now.
    uint32_t m_RenderingColour(CQVRBaseApp_Edit& app) const;

    // Starts the pulse of the rendering text.
    void m_StartPulse(CQVRBaseApp_Edit& app);
    // Ends it.
    void m_DropPulse();

    // ---- user actions --------------------------------------------------------------------
    class OpenFlooringDialog : public ClickableAction {
    public:
        explicit OpenFlooringDialog(CQVRBaseApp_Edit& app) : m_app(&app) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        CQVRBaseApp_Edit* m_app;
    };
    class RenderAndSend : public ClickableAction {
    public:
        explicit RenderAndSend(std::weak_ptr<UIDlg3dOptions> dialog) : m_dialog(std::move(dialog)) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlg3dOptions> m_dialog;
    };
    // "Change Style...": with the flag set (built during a render) the
    // render's status is asked first and the page opens after the reply.
    class ChangeStyle : public ClickableAction {
    public:
        explicit ChangeStyle(bool renderActive) : m_renderActive(renderActive) { }
        bool RunAction(CurrentCycle& cycle) override;
        bool m_renderActive = false;
    };
    class Close3dOptions : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

    // ---- the render request and its status -----------------------------------------------
    // Posts "/3d/RequestRender" with the signed-in user's token.
    class Prepare3dApiCall : public api::ApiCallAction {
    public:
        explicit Prepare3dApiCall(std::weak_ptr<UIDlg3dOptions> dialog) : m_dialog(std::move(dialog)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlg3dOptions> m_dialog;

        // Keeps the new render's id; for a dialog still open, starts the
        // pulse and the polling (first check after 45 s).
        class Prepare3dResult : public api::ApiCallAction {
        public:
            explicit Prepare3dResult(std::weak_ptr<UIDlg3dOptions> dialog) : m_dialog(std::move(dialog)) { }
            bool RunAction(CurrentCycle& cycle) override;
            std::weak_ptr<UIDlg3dOptions> m_dialog;
        };
    };
    // Asks for the status of the render in progress (nothing without one);
    // the follow-up runs after a readable reply.
    class CheckActiveRenderStatus : public api::ApiCallAction {
    public:
        explicit CheckActiveRenderStatus(std::shared_ptr<CAction> followUp) : m_followUp(std::move(followUp)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::shared_ptr<CAction> m_followUp;

        // "finished": the render is done. A refused or unreadable reply
        // changes nothing and runs no follow-up.
        class Check3dStatusResult : public api::ApiCallAction {
        public:
            explicit Check3dStatusResult(std::shared_ptr<CAction> followUp) : m_followUp(std::move(followUp)) { }
            bool RunAction(CurrentCycle& cycle) override;
            std::shared_ptr<CAction> m_followUp;
        };
    };
    // One step of the polling: while the dialog lives and the render is in
    // progress, the next check 10 s on, up to the limit; when the render is
    // no longer in progress the pulse ends and a finished render's preview
    // is asked for.
    class Check3dStatusResultDuringRender : public CAction {
    public:
        Check3dStatusResultDuringRender(std::weak_ptr<UIDlg3dOptions> dialog, uint32_t startTick)
            : m_dialog(std::move(dialog)), m_startTick(startTick)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlg3dOptions> m_dialog;
        uint32_t m_startTick = 0;
    };
    // What the polling timers fire: the next status check, while the dialog
    // lives.
    class PollRenderStatus : public CAction {
    public:
        PollRenderStatus(std::weak_ptr<UIDlg3dOptions> dialog, uint32_t startTick)
            : m_dialog(std::move(dialog)), m_startTick(startTick)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlg3dOptions> m_dialog;
        uint32_t m_startTick = 0;
    };
    // Asks for the plan's render status: a finished render, or one in
    // progress; the follow-up runs after a readable reply.
    class CheckPlan3dRenderStatus : public api::ApiCallAction {
    public:
        explicit CheckPlan3dRenderStatus(std::shared_ptr<CAction> followUp) : m_followUp(std::move(followUp)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::shared_ptr<CAction> m_followUp;

        class CheckPlan3dStatusResult : public api::ApiCallAction {
        public:
            explicit CheckPlan3dStatusResult(std::shared_ptr<CAction> followUp) : m_followUp(std::move(followUp)) { }
            bool RunAction(CurrentCycle& cycle) override;
            std::shared_ptr<CAction> m_followUp;
        };
    };

    // ---- the download ----------------------------------------------------------------------
    // Downloads the finished image of all floors, or of the floor at the
    // dialog's counter, into the chosen file (a free name beside it).
    class DownloadImage : public SaveAsDialog::SaveAsDialogOnOK {
    public:
        DownloadImage(std::string extension, std::weak_ptr<UIDlg3dOptions> dialog)
            : SaveAsDialogOnOK(std::move(extension)), m_dialog(std::move(dialog))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        // The render service's "Details" for the floor at the index.
        static std::string m_BuildDetails(CQVRBaseApp_Edit& app, int32_t floorIndex);
        // "Downloading...", with " n/N" when each floor has its own image.
        static std::string m_Message(const CQVRBaseApp_Edit& app, int32_t floorIndex);
        std::weak_ptr<UIDlg3dOptions> m_dialog;

        // After a whole floor the next one is fetched into the same chosen
        // path; after the last (or a failure) the user is told.
        class DownloadResult : public UIDlg2dDownload::DownloadResult {
        public:
            DownloadResult(std::weak_ptr<UIDlg3dOptions> dialog, std::string chosenPath, std::string extension,
                           std::string target)
                : UIDlg2dDownload::DownloadResult(std::move(target), std::string()), m_dialog(std::move(dialog)),
                  m_chosenPath(std::move(chosenPath)), m_extension(std::move(extension))
            {
            }
            void m_AfterDownload(CurrentCycle& cycle, bool whole) override;
            std::weak_ptr<UIDlg3dOptions> m_dialog;
            std::string m_chosenPath;
            std::string m_extension;
        };
    };

    StandInToolbars m_toolbars;
    std::shared_ptr<CppUIRadioButtonSet> m_planIsForSet;
    // The pulse of the rendering text (the dialog holds the only strong
    // reference).
    std::shared_ptr<Animation> m_animation;
    // The floor the next per-floor download fetches.
    int32_t m_downloadFloor = 0;

private:
    std::string m_BuildKey(CQVRBaseApp_Edit& app) const;
    std::string m_builtFrom;
};

// Uploads the plan (version "2025.05.26.0") with "Uploading your data..."
// shown; the label names the caller.
void Upload3dPageChanges(CurrentCycle& cycle, const std::string& label);

} // namespace Tarvex::editor::ui
