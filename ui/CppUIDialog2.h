#pragma once

// The base of every dialog: a UI root centred in the view and drawn over a
// dimmed editor, which answers Esc and Enter, hides and shows its platform
// controls when other dialogs cover and uncover it, and offers the rows all
// dialogs share (title bars, the Enter/Cancel row, title and labelled rows).
// Open dialogs live in the editor's dialog stack (CUIGroupDialogs); only the
// top one takes keys and shows its platform controls.

#include <cstdint>
#include <memory>
#include <string>

#include "editor/InputServices.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIMain2.h"

namespace Tarvex::editor::ui {

class CppUIButton;
class CppUIColumn;
class CppUIRow;
class CppUIRowSet;

class CppUIDialog2 : public CppUIMain2 {
public:
    // Closes the top dialog of the stack.
    class CloseOneDialog : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Opens the dialog it holds on top of the stack.
    class OpenNewDialog : public ClickableAction {
    public:
        explicit OpenNewDialog(std::shared_ptr<CppUIDialog2> dialog) : m_dialog(std::move(dialog)) { }
        bool RunAction(CurrentCycle& cycle) override;

        std::shared_ptr<CppUIDialog2> m_dialog;
    };
    // Saves the dialog's values and closes the top dialog. The dialog is held
    // weakly: another queued action may have closed it first, and then
    // nothing is done.
    class SaveAndClose : public ClickableAction {
    public:
        explicit SaveAndClose(std::weak_ptr<CppUIDialog2> dialog) : m_dialog(std::move(dialog)) { }
        bool RunAction(CurrentCycle& cycle) override;

        std::weak_ptr<CppUIDialog2> m_dialog;
    };
    // Takes the keyboard focus from the platform controls when the top
    // dialog has a live first text box.
    class ClearFocus : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

    // The dialog as pointer and keyboard input see it.
    class Input final : public InputDialog {
    public:
        explicit Input(CppUIDialog2& dialog) : m_dialog(dialog) { }
        std::string m_GetName() const override { return m_dialog.m_GetName(); }
        // The dim flag or drawing alone: the dialogs beneath take no clicks.
        bool m_HidesDialogsBeneath() const override;
        bool m_BarsItemMenu() const override { return m_dialog.m_hideMenuTargets != 0; }
        void m_AddClickItems(CQVRBaseApp_Edit& editor, CClickList& list) override;
        void m_OnPointerDown(CQVRBaseApp_Edit& editor, const CMPoint& pixel) override;
        void m_OnPointerDrag(CQVRBaseApp_Edit& editor, const CMPoint& pixel) override;
        void m_OnHoverChanged(CQVRBaseApp_Edit& editor) override;
        void m_OnKey(CurrentCycle& cycle, const KeyboardState& key) override;

    private:
        CppUIDialog2& m_dialog;
    };

    // Centred both ways at the size; the background-click action runs on a
    // click on the dimmed area (a new ClearFocus in the short form).
    CppUIDialog2(CQVRBaseApp_Edit& app, std::string name, int32_t width, int32_t height, const CppUIStyle& style,
                 std::shared_ptr<CAction> backgroundAction);
    CppUIDialog2(CQVRBaseApp_Edit& app, std::string name, int32_t width, int32_t height, const CppUIStyle& style);
    ~CppUIDialog2() override;

    // ---- overrides of the UI root ------------------------------------------------
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    // The dimming, then the root's drawing.
    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third) override;
    // The dimmed area's target, then the panel's (its focus-clearing
    // target when it has one), under the widgets'.
    void m_AddBackgroundClickItems(CQVRBaseApp_Edit& app, CClickList& list) override;
    bool m_IsOpaque() const override { return m_IsOpaqueDialog(); }
    bool m_HidesItemMenu() const override { return m_hideMenuTargets != 0; }

    // ---- the dialog's own operations -----------------------------------------------
    virtual void m_Save(CQVRBaseApp_Edit& /*app*/) { }
    virtual void m_HidePlatformControls(CQVRBaseApp_Edit& app);
    virtual void m_ShowPlatformControls(CQVRBaseApp_Edit& app);
    virtual bool m_HasTextEntry() { return false; }
    // The dialog covers what lies beneath it (false for the centred message).
    virtual bool m_IsOpaqueDialog() const { return true; }
    // The dialog leaves the stack when the view's extent changes.
    virtual bool m_ClosesOnResize() const { return false; }

    // Saves, then closes the top dialog.
    void m_SaveAndClose(CurrentCycle& cycle);
    // The dimmed rectangle: the client rectangle, ending at the bottom
    // toolbar's top when the dim-everything flag is clear and there is one.
    CMRect m_GetDimRect(CQVRBaseApp_Edit& app);

    // ---- shared rows ------------------------------------------------------------------
    struct EnterCancelButtons {
        std::shared_ptr<CppUIButton> enter;
        std::shared_ptr<CppUIButton> cancel;
    };
    EnterCancelButtons m_AddEnterCancelButtons(CppUIRowSet& rows, const std::string& enterCaption,
                                               const std::shared_ptr<CAction>& enterAction,
                                               const CppUIButtonSet& buttons);
    void m_AddTitleBar(CQVRBaseApp_Edit& app, CppUIRowSet& rows, const std::string& title,
                       const std::shared_ptr<CAction>& closeAction);
    static void m_AddTitleBarSaveAndClose(const std::shared_ptr<CppUIDialog2>& dialog, CQVRBaseApp_Edit& app,
                                          CppUIRowSet& rows, const std::string& title);
    void m_AddTitleBarWithBack(CQVRBaseApp_Edit& app, CppUIRowSet& rows, const std::string& title, int32_t height,
                               const std::shared_ptr<CAction>& closeAction);
    static void m_AddTitleBarWithBackSaveAndClose(const std::shared_ptr<CppUIDialog2>& dialog, CQVRBaseApp_Edit& app,
                                                  CppUIRowSet& rows, const std::string& title);
    std::shared_ptr<CppUIRow> m_AddTitleRow(CppUIRowSet& rows, const std::string& text);
    // The column for the control (the rest of the row).
    std::shared_ptr<CppUIColumn> m_AddLabelledRow(CppUIRowSet& rows, const std::string& label);

    Input& m_GetInput() { return m_input; }

    CppUIStyle m_ownStyle;
    int32_t m_layoutModeAtStart = 0;
    std::shared_ptr<CppUIButton> m_enterButton;
    std::shared_ptr<CppUIButton> m_cancelButton;
    uint8_t m_dim = 1;
    double m_dimOpacity = 50.0 / 255.0;
    std::shared_ptr<CAction> m_backgroundAction;
    uint8_t m_dimEverything = 1;
    uint8_t m_hideMenuTargets = 1;
    uint8_t m_panelTarget = 1;

private:
    void m_SetPlatformControlsHidden(bool hidden);

    Input m_input{*this};
    // Kept as long as the panel's target.
    std::shared_ptr<CAction> m_panelAction;
};

// The click margin of a dialog's close button: 8 with the mode flag, else 4.
int32_t CloseButtonMargin(CQVRBaseApp_Edit& app);

} // namespace Tarvex::editor::ui
