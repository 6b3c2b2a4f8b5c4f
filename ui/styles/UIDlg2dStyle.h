#pragma once

// The "Change Style" dialog of the plan's 2D images, beside their preview:
// a drop-down of the account's saved styles (the default style, "New
// style...", then the saved styles by name) with which the user picks the
// plan's style, makes a new one or deletes one, and four links to the pages
// that change the current style (colour scheme, type and size, text options,
// more options), each usable as far as the account's style lock allows. For
// a customer's plan only the links are shown.
//
// The dialog's rows are made once; a change of the list of saved styles
// reaches the user by reopening the dialog (ReopenAfterStyleChange). The
// actions that outlive a click hold the dialog weakly: a result that
// arrives after it closed updates the list and the ids and opens nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "api/ApiCallAction.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::ui {

class CppUIDropDown;
class CppUIImageButton;

class UIDlg2dStyle : public CppUIDialog2 {
public:
    static constexpr const char* kName = "UIDlg2dStyle";

    // The dialog with its rows.
    static std::shared_ptr<UIDlg2dStyle> m_Make(CQVRBaseApp_Edit& app);
    explicit UIDlg2dStyle(CQVRBaseApp_Edit& app);
    // The 3D twin's base: the same dialog for the 3D images under its own
    // name.
    UIDlg2dStyle(CQVRBaseApp_Edit& app, const char* name, bool is3d);
    // Fills a made dialog with its rows.
    static void m_AddRows(CQVRBaseApp_Edit& app, const std::shared_ptr<UIDlg2dStyle>& dialog);
    ~UIDlg2dStyle() override;

    // Rebuilt (laid out again) when the plan's 2D style id changed since the
    // rows were made, or as every dialog is.
    bool m_NeedsRebuild(CQVRBaseApp_Edit& app, const CMRect& viewRect) override;
    void m_Draw(CQVRBaseApp_Edit& app, Drawing& drawing, int first, int second, int third) override;

    // The text the drop-down shows now ("" without one).
    std::string m_GetDropDownText() const;

    // The drop-down's change: picks the style it shows for the plan, or opens
    // the new-style dialog for "New style...". Nothing while a request is in
    // flight or the account's style choice is locked.
    class OnChooseStyle : public CAction {
    public:
        explicit OnChooseStyle(std::weak_ptr<UIDlg2dStyle> dialog) : m_dialog(std::move(dialog)) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlg2dStyle> m_dialog;
    };
    // The reply to a choice: on success as any choice of the plan's
    // customer or style; refused, the plan's 2D (or 3D) id goes back to the
    // one it had, unless another choice has been made since.
    class ChooseStyleResult : public api::ApiCallAction {
    public:
        ChooseStyleResult(int32_t chosenId, int32_t previousId, bool is3d = false)
            : m_chosenId(chosenId), m_previousId(previousId), m_is3d(is3d)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_chosenId;
        int32_t m_previousId;
        bool m_is3d = false;
    };
    // Renaming a saved style is not offered.
    class EditSavedStyle : public ClickableAction {
    public:
        bool IsEnabled() override { return false; }
        bool RunAction(CurrentCycle& /*cycle*/) override { return true; }
    };
    // Asks whether to delete the saved style the drop-down shows.
    class DeleteSavedStyle : public ClickableAction {
    public:
        explicit DeleteSavedStyle(std::weak_ptr<UIDlg2dStyle> dialog) : m_dialog(std::move(dialog)) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlg2dStyle> m_dialog;
    };
    // Yes: asks the service to delete the style of that name.
    class DeleteSavedStyleConfirmed : public ClickableAction {
    public:
        DeleteSavedStyleConfirmed(std::weak_ptr<UIDlg2dStyle> dialog, std::string name)
            : m_dialog(std::move(dialog)), m_name(std::move(name))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlg2dStyle> m_dialog;
        std::string m_name;
    };
    // The deletion's reply: the style leaves the list (a plan format that
    // used it moves to the list's first entry), the image set takes the
    // reply's ids and the dialog is reopened. A refused or unreadable reply
    // changes nothing.
    class DeleteSavedStyleApiResult : public api::ApiCallAction {
    public:
        DeleteSavedStyleApiResult(std::weak_ptr<UIDlg2dStyle> dialog, int32_t id)
            : m_dialog(std::move(dialog)), m_id(id)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlg2dStyle> m_dialog;
        int32_t m_id;
    };
    // Closes the dialogs down to the topmost "Change Style" dialog and opens a
    // new one; nothing when none is on the stack.
    class ReopenAfterStyleChange : public CAction {
    public:
        explicit ReopenAfterStyleChange(bool is3d = false) : m_is3d(is3d) { }
        bool RunAction(CurrentCycle& cycle) override;
        bool m_is3d = false;
    };
    // The page openers, each usable as far as the style lock allows.
    class ColourScheme : public ClickableAction {
    public:
        explicit ColourScheme(CQVRBaseApp_Edit& app) : m_app(&app) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        CQVRBaseApp_Edit* m_app;
    };
    class TypeAndSize : public ClickableAction {
    public:
        explicit TypeAndSize(CQVRBaseApp_Edit& app, bool is3d = false) : m_app(&app), m_is3d(is3d) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        CQVRBaseApp_Edit* m_app;
        bool m_is3d = false;
    };
    class TextOptions : public ClickableAction {
    public:
        explicit TextOptions(CQVRBaseApp_Edit& app, bool is3d = false) : m_app(&app), m_is3d(is3d) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        CQVRBaseApp_Edit* m_app;
        bool m_is3d = false;
    };
    class MoreOptions : public ClickableAction {
    public:
        explicit MoreOptions(CQVRBaseApp_Edit& app, bool is3d = false) : m_app(&app), m_is3d(is3d) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        CQVRBaseApp_Edit* m_app;
        bool m_is3d = false;
    };

    // For the 3D images: no colour scheme, no style lock, the logo page in
    // place of more options.
    bool m_is3d = false;
    // The plan's 2D (3D) style id when the rows were made.
    int32_t m_builtStyleId = 0;
    // Null for a customer's plan.
    std::shared_ptr<CppUIDropDown> m_dropDown;
    std::shared_ptr<CppUIImageButton> m_editButton;
    std::shared_ptr<CppUIImageButton> m_deleteButton;
};

// The 3D style page: the 2D dialog working on the 3D images, named
// "UIDlg3dStyle". When the 3D images have no style yet they take the 2D
// one's.
class UIDlg3dStyle : public UIDlg2dStyle {
public:
    static constexpr const char* kName = "UIDlg3dStyle";
    static std::shared_ptr<UIDlg3dStyle> m_Make(CQVRBaseApp_Edit& app);
    explicit UIDlg3dStyle(CQVRBaseApp_Edit& app) : UIDlg2dStyle(app, kName, true) { }
};

// The account's style lock ("acctLockStyle"): 0 every page, 1 only type and
// size, 3 also no choice of style.
int32_t StyleLock(CQVRBaseApp_Edit& app);

} // namespace Tarvex::editor::ui
