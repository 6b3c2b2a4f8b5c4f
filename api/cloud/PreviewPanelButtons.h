#pragma once

// The column of large buttons that the panels beside a plan's preview show
// (the edit-this-plan panel, the Fennlock preview): each button as large as
// the widest caption, one under another.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/ClickableAction.h"

class CAction;
class CQVRBaseApp_Edit;
class CQVRDrawTextMeasurer;

namespace Tarvex::editor::ui {

class CppUIRootContainer;
struct CppUIStyle;

struct PreviewPanelButton {
    std::string caption;
    std::shared_ptr<CAction> action;
    int32_t fill;
    int32_t disabledFill;
};

// The dark message-dialog look both panels use.
CppUIStyle PreviewPanelStyle();

// Adds the buttons to the panel's empty root and sets the root's width to
// theirs: every button is the widest caption (the first of equal widths,
// 20 pt bold) and 10 pixels around it; without a measurer the captions
// count as empty.
void AddPreviewPanelButtons(CQVRBaseApp_Edit& app, CppUIRootContainer& root,
                            const std::vector<PreviewPanelButton>& buttons, CQVRDrawTextMeasurer* measurer);

// Whether a 3D options or 3D flooring dialog is open: a panel's ways out of
// the plan wait until it is closed.
bool IsThreeDDialogOpen(CQVRBaseApp_Edit& app);

class CppUIDialog2;

// Puts the plan list a panel kept (the online list, the Fennlock browser)
// back on the dialog stack, above the start screen; waits while a 3D
// options or 3D flooring dialog is open.
class ReopenPlanList : public ClickableAction {
public:
    ReopenPlanList(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIDialog2> planList)
        : m_app(&app), m_planList(std::move(planList))
    {
    }
    bool IsEnabled() override;
    bool RunAction(CurrentCycle& cycle) override;
    CQVRBaseApp_Edit* m_app;
    std::shared_ptr<CppUIDialog2> m_planList;
};

// Closes the plan and goes back to where it was found: online and logged in
// with a kept list, the start screen and then that list; otherwise the
// start screen's way to a plan decides which list (or the log-in) applies.
// The actions are queued under the source label.
void ReturnToPlanList(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIDialog2> planList, const char* source);

} // namespace Tarvex::editor::ui
