#pragma once

// The editor's stack of open dialogs, the lowest first and the top last. The
// top dialog is the only one whose platform controls are shown; opening and
// closing keep it so. The stack also shows the centred message: a notice over
// the whole view that stays until it is cleared, replaced or closed by its
// timer.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "editor/CAction.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor::ui {

class CQVRIfcUI;
class CppUIDialog2;

class CUIGroupDialogs {
public:
    // Shows the text as the centred message; a click on the view runs the
    // follow-up (none: nothing).
    class ShowCentredMessage : public CAction {
    public:
        ShowCentredMessage(std::string text, std::shared_ptr<CAction> followUp)
            : m_text(std::move(text)), m_followUp(std::move(followUp))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;

        std::string m_text;
        std::shared_ptr<CAction> m_followUp;
    };
    // Shows the text and runs the action two seconds later.
    class ShowCentredMessageForTwoSeconds : public CAction {
    public:
        ShowCentredMessageForTwoSeconds(const char* text, std::shared_ptr<CAction> action)
            : m_text(text), m_action(std::move(action))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;

        std::string m_text;
        std::shared_ptr<CAction> m_action;
    };
    // Closes centred messages from the top while one is on top.
    class ClearCentredMessage : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // The timed close of one message: closed when on top, taken out of the
    // stack when lower (the dialogs above it stay), nothing when gone.
    class CloseCentredMessage : public CAction {
    public:
        explicit CloseCentredMessage(std::weak_ptr<CppUIDialog2> message) : m_message(std::move(message)) { }
        bool RunAction(CurrentCycle& cycle) override;

        std::weak_ptr<CppUIDialog2> m_message;
    };

    explicit CUIGroupDialogs(CQVRIfcUI& owner) : m_owner(&owner) { }
    CUIGroupDialogs(const CUIGroupDialogs&) = delete;
    CUIGroupDialogs& operator=(const CUIGroupDialogs&) = delete;

    // The top dialog hides its platform controls, the new one goes on top
    // and shows its own; the whole view is redrawn.
    void m_OpenDialog(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIDialog2> dialog);
    // Takes the top dialog off (if any). The new top shows its controls; with
    // none left the click list is emptied and an open plan refreshes its view
    // (unless the energy view is on). The whole view is redrawn.
    void m_CloseOneDialog(CQVRBaseApp_Edit& app);
    // Drops every dialog: nobody is told, nothing is redrawn.
    void m_CloseAllDialogs();
    // Takes the dialog out of the stack wherever it stands (every entry of
    // it); the top, when it changed, shows its controls. Nothing is redrawn.
    void m_RemoveDialog(CQVRBaseApp_Edit& app, const CppUIDialog2* dialog);
    // Removes the dialogs that close when the view's extent changes.
    void m_CloseDialogsOnResize(CQVRBaseApp_Edit& app);

    // Replaces a centred message on top; returns the message shown.
    std::shared_ptr<CppUIDialog2> m_ShowCentredMessage(CQVRBaseApp_Edit& app, const std::string& text,
                                                       std::shared_ptr<CAction> followUp);
    void m_ShowCentredMessageForTwoSeconds(CQVRBaseApp_Edit& app, const std::string& text,
                                           std::shared_ptr<CAction> action);
    // Shows the message and closes that message (not whatever is on top)
    // after the time given.
    void m_ShowCentredMessageAndClose(CQVRBaseApp_Edit& app, const std::string& text, uint32_t delayMs);
    void m_ShowCentredMessageForTwoSecondsAndClose(CQVRBaseApp_Edit& app, const std::string& text)
    {
        m_ShowCentredMessageAndClose(app, text, 2000);
    }

    bool m_IsEmpty() const { return m_Dialogs.empty(); }
    std::size_t m_GetCount() const { return m_Dialogs.size(); }
    CppUIDialog2* m_GetTop() const { return m_Dialogs.empty() ? nullptr : m_Dialogs.back().get(); }
    bool m_IsTopNamed(const std::string& name) const;
    bool m_Contains(const std::string& name) const;
    bool m_Contains(const CppUIDialog2* dialog) const;

    // The bottom first.
    std::list<std::shared_ptr<CppUIDialog2>> m_Dialogs;

private:
    // The frame's list follows the stack.
    void m_Changed();
    // Takes out every dialog the test picks; a new top shows its controls.
    void m_RemoveWhere(CQVRBaseApp_Edit& app, const std::function<bool(const CppUIDialog2&)>& removed);

    CQVRIfcUI* m_owner = nullptr;
};

// The centred message's dialog name.
inline constexpr const char* kCentredMessageName = "UIDlgCenteredMessage";

} // namespace Tarvex::editor::ui
