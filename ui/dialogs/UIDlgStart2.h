#pragma once

// The start screen: what the surveyor sees while no plan is open. It fills
// the window (all but the log-in bar along the bottom) with the background
// picture and the logo and offers two large buttons, "Start a new plan" and
// "Open a plan"; for a partner app's call of the 2025 scheme it names the
// address the plan is for and offers a third button that cancels the call.
// The captions and actions are chosen afresh at every build, from the
// editor's state at that moment.

#include <cstdint>
#include <string>
#include <vector>

#include "core/CMRect.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex {
class Drawing;
}

namespace Tarvex::editor::ui {

// The picture's natural size.
inline constexpr int32_t kStartBackgroundWidth = 1280;
inline constexpr int32_t kStartBackgroundHeight = 621;
inline constexpr const char* kStartBackgroundImage = "start_dialog_background.png";
inline constexpr const char* kStartLogoImage = "tarvex_logo_start_dialog.png";

// Where the background picture goes to cover the rectangle: never smaller
// than its natural size, its aspect ratio kept, centred on the rectangle
// and overflowing it on the sides or at the top and bottom.
CMRect StartBackgroundRect(const CMRect& rect);
// Draws the background picture into StartBackgroundRect(rect).
void DrawStartDialogBackground(Tarvex::Drawing& drawing, const CMRect& rect);

class UIDlgStart2 : public CppUIDialog2 {
public:
    static constexpr const char* s_name = "UIDlgStart2";
    // The log-in bar's height: the background stops above it.
    static constexpr int32_t s_bottomBarHeight = 44;

    // Opens the plan list that applies: the offline list while the editor
    // works offline, the online list for a logged-in account (the start
    // screen brought back first when another dialog is on top), otherwise
    // the log-in dialog, whose log-in runs this action again.
    class OpenAPlan : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

    // As large as the view; it leaves the bottom toolbar usable, hides
    // nothing beneath it and adds no target over its own area.
    explicit UIDlgStart2(CQVRBaseApp_Edit& app);
    ~UIDlgStart2() override;

    // Builds the contents for the editor's state when the view changed or
    // nothing is built yet, then lays the dialog out.
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    // No target over its own area: the log-in bar beneath its bottom edge
    // keeps its clicks.
    void m_AddBackgroundClickItems(CQVRBaseApp_Edit& /*app*/, CClickList& /*list*/) override { }
    // The background (unless the test-images flag is set), then the dialog.
    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third) override;

    // The contents for the editor's state now.
    void m_BuildContents(CQVRBaseApp_Edit& app);

    // What the last build chose (read by tests and the program's checks).
    struct Choice {
        int32_t fontSize = 20;
        int32_t buttonRowHeight = 60;
        int32_t gapRowHeight = 30;
        int32_t buttonWidth = 0;
        std::vector<std::string> captions;
    };
    Choice m_choice;
};

} // namespace Tarvex::editor::ui
