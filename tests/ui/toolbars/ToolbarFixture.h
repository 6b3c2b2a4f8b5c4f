#pragma once

// A headless editor with the toolkit's UI object, the item catalogue and
// the toolbars as its roles, and helpers that find the toolbars' widgets in
// their layouts and open sub-toolbars through the buttons' own actions.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/CClickList.h"
#include "editor/CurrentCycle.h"
#include "editor/catalogue/CatalogueTools.h"
#include "tests/ui/UiTestFixture.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIToolbar.h"
#include "ui/toolbars/Toolbars.h"
#include "ui/toolbars/UITopToolbarCpp.h"

namespace tarvex_test {

// A laid-out widget of a toolbar and its screen rectangle.
template <class Widget> struct Placed {
    std::shared_ptr<Widget> widget;
    CMRect rect;
};

// The widgets of the kind in the toolbar's layout (not its sub-toolbars'),
// in layout order, which is the order they were built in.
template <class Widget> std::vector<Placed<Widget>> WidgetsOf(const Tarvex::editor::ui::CppUIMain2& toolbar)
{
    std::vector<Placed<Widget>> found;
    if (const Tarvex::editor::ui::CppUILayoutList* list = toolbar.m_GetLayoutList())
        for (const auto& entry : *list)
            if (auto widget = std::dynamic_pointer_cast<Widget>(entry.element.lock()))
                found.push_back({widget, toolbar.m_GetElementRect(widget.get())});
    return found;
}

// The image name a toolbar image or add-item button shows.
inline std::string ImageOf(const Tarvex::editor::ui::CppUIToolbarImageButton& button)
{
    return button.m_image->m_shownImageName;
}

class ToolbarFixture : public UiFixture {
public:
    ToolbarFixture()
    {
        tools = Tarvex::editor::InstallCatalogueTools(editor, nullptr);
        toolbars = Tarvex::editor::ui::InstallToolbars(editor);
        // Away from every toolbar unless a test moves it.
        editor.m_pointerEvents.m_currentPixel = CMPoint(900, 700);
    }

    // A main item toolbar shown and laid out in the view.
    std::shared_ptr<Tarvex::editor::ui::UITopToolbarCpp> ShowMain()
    {
        auto main = std::make_shared<Tarvex::editor::ui::UITopToolbarCpp>(editor);
        ui->m_SetTopToolbar(editor, main);
        Lay(*main);
        return main;
    }

    // The toolbar and its chain of sub-toolbars laid out for the view, as
    // the frame lays them out.
    void Lay(Tarvex::editor::ui::UITopToolbarCpp& main) { main.m_FitToView(editor, editor.m_clientRect); }

    // The button of the toolbar showing the image; fails the test when
    // there is none.
    static std::shared_ptr<Tarvex::editor::ui::CppUIToolbarImageButton>
    ButtonShowing(const Tarvex::editor::ui::CppUIMain2& toolbar, const std::string& image)
    {
        for (const auto& placed : WidgetsOf<Tarvex::editor::ui::CppUIToolbarImageButton>(toolbar))
            if (ImageOf(*placed.widget) == image)
                return placed.widget;
        ADD_FAILURE() << "no button showing " << image << " in " << toolbar.m_name;
        return {};
    }

    // Runs the button's own action in a pass, as a click or the pointer
    // coming over it would, then lays the main toolbar out again.
    void RunButton(Tarvex::editor::ui::UITopToolbarCpp& main,
                   const std::shared_ptr<Tarvex::editor::ui::CppUIToolbarImageButton>& button)
    {
        ASSERT_TRUE(button);
        const std::shared_ptr<CAction> action = button->m_action;
        editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { EXPECT_TRUE(action->RunAction(cycle)); });
        Lay(main);
    }

    // Opens the sub-toolbar of the main toolbar's button showing the image.
    std::shared_ptr<Tarvex::editor::ui::CppUIToolbar> OpenFromMain(Tarvex::editor::ui::UITopToolbarCpp& main,
                                                                   const std::string& image)
    {
        RunButton(main, ButtonShowing(main, image));
        return main.m_GetSubToolbar();
    }

    std::shared_ptr<Tarvex::editor::CatalogueTools> tools;
    std::shared_ptr<Tarvex::editor::ui::Toolbars> toolbars;
};

} // namespace tarvex_test
