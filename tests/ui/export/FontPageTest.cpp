// The font page: the stored "tf" selected when built (Arial for none, no
// button for a number no button carries), a click storing the font in the
// page's own style text and sending it, a click on the selected font sending
// nothing, and the preview the page is drawn beside.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/AppState.h"
#include "editor/SaveFormat.h"
#include "persistence/CustomerAndStyleInfo.h"
#include "tests/support/RecordingDrawing.h"
#include "tests/ui/UiTestFixture.h"
#include "ui/CppUIButtons.h"
#include "ui/export/ExportDialogs.h"
#include "ui/export/UIDlgFont.h"

namespace FontPageTest {

using namespace Tarvex::editor::ui;

class FontPage : public tarvex_test::UiFixture {
protected:
    FontPage()
    {
        InstallExport(editor, nullptr, nullptr);
        // The style the page sends: its texts record what was sent.
        sent->m_id = 12;
        editor.m_imageStyles.push_back(sent);
        Settings().m_save2D.m_currentCustomerAndStyleId = 12;
        Settings().m_save3D.m_currentCustomerAndStyleId = 12;
    }
    Tarvex::editor::PlanImageSettings& Settings() { return *editor.m_state->m_imageSettings; }
    void Click(UIDlgFont& page, int32_t number)
    {
        auto button = page.m_fontSet->m_GetButton(number);
        ASSERT_TRUE(button);
        editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { button->m_action->RunAction(cycle); });
        editor.m_RunScheduledPasses();
    }

    std::shared_ptr<Tarvex::editor::CustomerAndStyleInfo> sent
        = std::make_shared<Tarvex::editor::CustomerAndStyleInfo>();
};

TEST_F(FontPage, TheStoredFontIsSelected)
{
    struct Case {
        const char* style;
        int32_t is3d;
        // -1: no button selected.
        int32_t selected;
    };
    const Case cases[] = {
        {";", 0, 0},           {"tf=8", 0, 8},     {"tf=0x3", 0, 3}, {"tf=Georgia", 0, 0},
        {"tf=1", 0, -1},       {"tf=11", 0, -1},   {"tf=10", 1, 10},
    };
    for (const Case& c : cases) {
        Settings().m_save2D.m_styleSettings = c.is3d ? "tf=4" : c.style;
        Settings().m_save3D.m_styleSettings = c.is3d ? c.style : "tf=4";
        auto page = UIDlgFont::s_Make(editor, c.is3d);
        ASSERT_EQ(page->m_fontSet->m_entries.size(), 10U);
        if (c.selected < 0) {
            EXPECT_TRUE(page->m_fontSet->m_selected.expired()) << c.style;
        } else {
            ASSERT_FALSE(page->m_fontSet->m_selected.expired()) << c.style;
            EXPECT_EQ(page->m_fontSet->m_GetValue(), c.selected) << c.style;
        }
        EXPECT_EQ(page->m_fontSet->m_GetButton(1), nullptr);
    }
}

TEST_F(FontPage, AChoiceGoesToThePagesOwnStyleAndIsSent)
{
    for (int32_t is3d : {0, 1}) {
        Settings().m_save2D.m_styleSettings = "fc=8";
        Settings().m_save3D.m_styleSettings = "tf=2";
        sent->m_thirdText.clear();
        auto page = UIDlgFont::s_Make(editor, is3d);
        Click(*page, 9);
        EXPECT_EQ(Settings().m_save2D.m_styleSettings, is3d ? "fc=8" : "fc=8;tf=9") << is3d;
        EXPECT_EQ(Settings().m_save3D.m_styleSettings, is3d ? "tf=9" : "tf=2") << is3d;
        EXPECT_EQ(sent->m_thirdText, is3d ? "tf=9" : "fc=8;tf=9") << is3d;
    }
}

TEST_F(FontPage, TheSelectedFontClickedAgainStoresAndSendsNothing)
{
    Settings().m_save2D.m_styleSettings = "tf=7";
    auto page = UIDlgFont::s_Make(editor, 0);
    Click(*page, 7);
    EXPECT_EQ(Settings().m_save2D.m_styleSettings, "tf=7");
    EXPECT_TRUE(sent->m_thirdText.empty());
    // With no font stored Arial is selected, so Arial sends nothing either.
    Settings().m_save2D.m_styleSettings = std::string(";");
    auto arial = UIDlgFont::s_Make(editor, 0);
    Click(*arial, 0);
    EXPECT_TRUE(sent->m_thirdText.empty());
}

TEST_F(FontPage, TheThreeDPageIsDrawnBesideTheThreeDPreview)
{
    for (int32_t is3d : {0, 1}) {
        auto page = UIDlgFont::s_Make(editor, is3d);
        tarvex_test::RecordingDrawing drawing;
        page->m_Draw(editor, drawing, 0, 0, 0);
        // The 3D placeholder's words appear only beside a 3D style.
        int placeholder = 0;
        for (const std::string& call : drawing.calls)
            if (call.find("3D") != std::string::npos && call.rfind("text", 0) == 0)
                ++placeholder;
        EXPECT_EQ(placeholder > 0, is3d == 1) << is3d;
        EXPECT_GT(drawing.m_Count("text Arial"), 0) << is3d;
    }
}

} // namespace FontPageTest
