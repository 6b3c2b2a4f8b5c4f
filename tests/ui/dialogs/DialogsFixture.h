#pragma once

// The headless editor with the toolkit's UI object and the life-cycle
// dialogs installed: the new plans it starts and the partner call it holds
// are the test's.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/IntegrationCall.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIDialog2.h"
#include "ui/dialogs/LifeCycleDialogs.h"

namespace dialogs_fixture {

// The drawing tools the new plans start, in order.
class DialogsEditor : public tarvex_test::HeadlessEditor {
public:
    using HeadlessEditor::HeadlessEditor;
    void m_StartNewPlanUsing(int32_t method) override
    {
        startedMethods.push_back(method);
        HeadlessEditor::m_StartNewPlanUsing(method);
    }
    std::vector<int32_t> startedMethods;
};

// A partner app's call in progress; its scheme and address are the test's.
class TestCall : public Tarvex::editor::IntegrationCall {
public:
    bool m_HasActiveDetails() const override { return true; }
    int32_t m_GetCallingScheme() const override { return scheme; }
    std::string m_GetCallAddress() const override { return address; }
    std::shared_ptr<CAction> m_MakeCancelAction() override { return cancel; }
    void m_ApplyToAppState(Tarvex::editor::AppState& /*state*/) const override { ++*applied; }

    int32_t scheme = 3;
    std::string address = "4 Call Lane";
    std::shared_ptr<CAction> cancel = std::make_shared<Tarvex::editor::ui::CppUIDialog2::CloseOneDialog>();
    std::shared_ptr<int> applied = std::make_shared<int>(0);
};

struct DialogsFixture : ::testing::Test {
    explicit DialogsFixture(tarvex_test::HeadlessOptions options = {})
        : editor(std::make_unique<DialogsEditor>(std::move(options)))
    {
        ui = std::make_shared<Tarvex::editor::ui::CQVRIfcUI>(std::make_unique<tarvex_test::StandInFactory>());
        editor->m_SetUiServices(ui);
        dialogs = Tarvex::editor::ui::InstallDialogs(*editor);
    }
    ~DialogsFixture() override { ui->m_GetDialogGroup().m_CloseAllDialogs(); }

    Tarvex::editor::ui::CUIGroupDialogs& Stack() { return ui->m_GetDialogGroup(); }
    std::vector<std::string> StackNames()
    {
        std::vector<std::string> names;
        for (const auto& dialog : Stack().m_Dialogs)
            names.push_back(dialog->m_GetName());
        return names;
    }
    void Run(const std::shared_ptr<CAction>& action)
    {
        ASSERT_NE(action, nullptr);
        editor->m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { action->RunAction(cycle); });
    }
    // Gives the editor a partner call; returns it.
    TestCall& GiveCall()
    {
        auto call = std::make_unique<TestCall>();
        TestCall& held = *call;
        editor->m_integrationCall = std::move(call);
        return held;
    }

    std::unique_ptr<DialogsEditor> editor;
    std::shared_ptr<Tarvex::editor::ui::CQVRIfcUI> ui;
    std::shared_ptr<Tarvex::editor::ui::LifeCycleDialogs> dialogs;
};

} // namespace dialogs_fixture
