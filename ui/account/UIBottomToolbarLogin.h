#pragma once

// The one-row bar along the bottom of the view while the start screen is
// shown: the program's version, then the connection and log-in state with
// its commands. Offline it offers "go online" (or says "contacting
// server..." while an answer is awaited); online it shows the account's
// e-mail (the account menu) or "login", and "go offline". The bar is built
// again for the current state on every relayout.

#include <memory>
#include <string>

#include "ui/ClickableAction.h"
#include "ui/CppUIToolbar.h"

namespace Tarvex::editor::ui {

class UIBottomToolbarLogin : public CppUIToolbar {
public:
    static constexpr int32_t s_height = 44;

    explicit UIBottomToolbarLogin(CQVRBaseApp_Edit& app);
    ~UIBottomToolbarLogin() override;

    // Rebuilds the widget tree for the current state, then lays it out.
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    void m_BuildBar(CQVRBaseApp_Edit& app, int32_t width);
    // What the bar shows depends on: the offline flags, the e-mail and the
    // width.
    static std::string m_StateKey(CQVRBaseApp_Edit& app, int32_t width);
    std::string m_builtState;

    // The bar's links act only while no dialog but the start screen is on
    // top of the dialog stack.
    class BarAction : public ClickableAction {
    public:
        explicit BarAction(CQVRBaseApp_Edit& app) : m_app(&app) { }
        bool IsEnabled() override;
        CQVRBaseApp_Edit* m_app;
    };
    // Opens the log-in dialog with "lastemail"; the start screen shows again
    // once the user is logged in.
    class Login : public BarAction {
    public:
        using BarAction::BarAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    // The account menu of the logged-in user.
    class Email : public BarAction {
    public:
        using BarAction::BarAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    class GoOffline : public BarAction {
    public:
        using BarAction::BarAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Stays offline until the account information answers.
    class GoOnline : public BarAction {
    public:
        using BarAction::BarAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
};

// The bar, made for the editor (the start screen installs it as the bottom
// toolbar).
std::shared_ptr<UIBottomToolbarLogin> MakeLogInBar(CQVRBaseApp_Edit& app);

} // namespace Tarvex::editor::ui
