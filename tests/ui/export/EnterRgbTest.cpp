// The RGB box: a colour link opens it with the colour's name and text; OK
// hands a colour to the page's colour action after closing the box, and a
// text that is no colour keeps the box open with a red line, queueing nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/ui/UiTestFixture.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIWidgets.h"
#include "ui/export/RgbEntry.h"
#include "ui/export/UIDlgEnterRgb.h"

namespace EnterRgbTest {

using namespace Tarvex::editor::ui;

class CountingColour : public ColorPickerOnOk {
public:
    bool RunAction(Tarvex::editor::CurrentCycle&) override
    {
        ++runs;
        topWhenRun = dialogs ? dialogs->m_GetTop() : nullptr;
        return true;
    }
    int runs = 0;
    CUIGroupDialogs* dialogs = nullptr;
    CppUIDialog2* topWhenRun = nullptr;
};

class EnterRgbBox : public tarvex_test::UiFixture {
protected:
    UIDlgEnterRgb* Open(const std::string& startingText)
    {
        colour->dialogs = &ui->m_GetDialogGroup();
        editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) {
            EnterRgb("Kitchens", startingText, colour).RunAction(cycle);
        });
        return dynamic_cast<UIDlgEnterRgb*>(ui->m_GetDialogGroup().m_GetTop());
    }
    void Confirm(UIDlgEnterRgb& dialog, const std::string& text)
    {
        static_cast<tarvex_test::StandInTextBox&>(*dialog.m_textBox->m_control).m_text = text;
        editor.m_RunEvent(
            [&](Tarvex::editor::CurrentCycle& cycle) { dialog.m_enterButton->m_action->RunAction(cycle); });
    }

    std::shared_ptr<CountingColour> colour = std::make_shared<CountingColour>();
};

TEST_F(EnterRgbBox, OpensWithTheColoursNameAndText)
{
    UIDlgEnterRgb* dialog = Open("#A3DAFF");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->m_root->m_FindText("Kitchens"), nullptr);
    ASSERT_TRUE(dialog->m_textBox && dialog->m_textBox->m_control);
    EXPECT_EQ(dialog->m_textBox->m_control->m_GetText(), "#A3DAFF");
    EXPECT_TRUE(dialog->m_ClosesOnResize());
}

TEST_F(EnterRgbBox, ATakenColourClosesTheBoxThenRunsTheColourAction)
{
    UIDlgEnterRgb* dialog = Open("#000000");
    ASSERT_NE(dialog, nullptr);
    Confirm(*dialog, "#a3daff");
    EXPECT_EQ(colour->runs, 1);
    EXPECT_EQ(colour->m_colour, 0xFFDAA3U);
    // The box was gone when the colour was applied.
    EXPECT_EQ(colour->topWhenRun, nullptr);
    EXPECT_EQ(ui->m_GetDialogGroup().m_GetTop(), nullptr);
}

TEST_F(EnterRgbBox, ARefusedTextKeepsTheBoxOpenWithOneRedLine)
{
    UIDlgEnterRgb* dialog = Open("#A3DAFF");
    ASSERT_NE(dialog, nullptr);
    colour->m_colour = 0x123456;
    for (const char* text : {"", "#", "#FFF", "GGGGGG"}) {
        Confirm(*dialog, text);
        EXPECT_EQ(ui->m_GetDialogGroup().m_GetTop(), dialog) << text;
        EXPECT_EQ(dialog->m_refusal->m_text, s_rgbEntryRefused) << text;
        EXPECT_EQ(colour->m_colour, 0x123456U) << text;
    }
    EXPECT_EQ(colour->runs, 0);
}

} // namespace EnterRgbTest
