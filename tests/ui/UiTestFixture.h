#pragma once

// A headless editor whose UI role is the toolkit's UI object, with stand-in
// platform controls, a text measurer of fixed widths (a tenth of the size a
// byte, the size a line) and a view of 1024 x 768.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/CAction.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIStyle.h"

namespace tarvex_test {

// A click action that counts its runs and can be disabled.
class TestAction : public Tarvex::editor::ui::ClickableAction {
public:
    bool RunActionWithApp(CQVRBaseApp_Edit& /*app*/) override
    {
        ++runs;
        return true;
    }
    bool IsEnabled() override { return enabled; }

    bool enabled = true;
    int runs = 0;
};

class UiFixture : public ::testing::Test {
public:
    UiFixture()
    {
        auto made = std::make_unique<StandInFactory>();
        factory = made.get();
        ui = std::make_shared<Tarvex::editor::ui::CQVRIfcUI>(std::move(made));
        editor.m_SetUiServices(ui);
        Queued();
    }

    // A UI root of the size and modes in the toolbar style.
    std::shared_ptr<Tarvex::editor::ui::CppUIMain2> MakeRoot(int32_t width, int32_t height,
                                                             int32_t horizontalMode = 1, int32_t verticalMode = 1,
                                                             const std::string& name = "test")
    {
        Tarvex::editor::ui::CppUIStyle style;
        Tarvex::editor::ui::GetToolbarStyle(style);
        return std::make_shared<Tarvex::editor::ui::CppUIMain2>(editor, name, width, height, horizontalMode,
                                                                verticalMode, style);
    }

    // The actions queued since the last call, taken off the queue.
    std::vector<std::shared_ptr<CAction>> Queued()
    {
        std::vector<std::shared_ptr<CAction>> taken;
        std::shared_ptr<CAction> action;
        while (editor.m_actionQueue->m_TryPopFront(action))
            taken.push_back(action);
        return taken;
    }

    HeadlessEditor editor;
    StandInFactory* factory = nullptr;
    std::shared_ptr<Tarvex::editor::ui::CQVRIfcUI> ui;
};

} // namespace tarvex_test
