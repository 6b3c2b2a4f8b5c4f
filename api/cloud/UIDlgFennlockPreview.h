#pragma once

// The preview of a plan picked in the Fennlock browser: the plan's plain 2D
// preview image over the view, its address in a dark bar across the top,
// and two buttons on the image: "Use this plan" downloads the plan and opens
// it as a copy for a new survey; "<< Back to list" closes the plan and
// brings back the same browser, on the same page. The view behind is not
// dimmed and an open item menu stays usable.

#include <memory>
#include <string>

#include "api/cloud/PreviewPanelButtons.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::ui {

class UIDlgFennlock;

class UIDlgFennlockPreview : public CppUIDialog2 {
public:
    // Marks the plan as used in this run and asks for its data; the copy
    // opens when it arrives (OpenPlanFromFennlock::OpenPlanResult).
    class UseThisPlan : public ClickableAction {
    public:
        explicit UseThisPlan(std::string planToken) : m_planToken(std::move(planToken)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::string m_planToken;
    };
    // Closes the plan; online and logged in, the start screen and then the
    // browser; otherwise the start screen's way to a plan.
    class BackToFennlock : public ClickableAction {
    public:
        explicit BackToFennlock(std::shared_ptr<UIDlgFennlock> browser) : m_browser(std::move(browser)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::shared_ptr<UIDlgFennlock> m_browser;
    };
    // Puts the browser back on the dialog stack; not while a 3D options or
    // 3D flooring dialog is open.
    using BackToFennlock2 = ReopenPlanList;

    // The browser may be null (it had gone): then the preview has no address
    // and no token.
    UIDlgFennlockPreview(CQVRBaseApp_Edit& app, std::shared_ptr<UIDlgFennlock> browser);
    ~UIDlgFennlockPreview() override;

    // Makes the two buttons once (as wide as the wider caption), then lays out.
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    // The preview image (white while there is none), the address bar, then
    // the buttons.
    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third) override;
    // The preview image's rectangle: the buttons sit centred on it.
    CMRect m_GetAvailableRect(CQVRBaseApp_Edit& app) override;

    std::string m_address;
    std::shared_ptr<UIDlgFennlock> m_browser;
    std::string m_planToken;
};

} // namespace Tarvex::editor::ui
