// The disclaimer dialog: OK with a changed text stores it and sends it with
// the style of the page it was opened from; an unchanged text sends nothing;
// Cancel keeps the stored text.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/AppState.h"
#include "editor/ExportServices.h"
#include "editor/SaveFormat.h"
#include "tests/ui/UiTestFixture.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIWidgets.h"
#include "ui/export/ImagePreview.h"
#include "ui/export/UIDlgDisclaimer.h"

namespace DisclaimerTest {

using namespace Tarvex::editor::ui;

// Stands in for the sending of settings: it notes the 2D or 3D flag of each send and looks at the
// follow-up action without running it.
class RecordingExport : public Tarvex::editor::ExportServices {
public:
    void m_SendSettingsToApiThenGetPreview(Tarvex::editor::CurrentCycle&, bool is3d,
                                           std::shared_ptr<CAction> followUp) override
    {
        sent.push_back(is3d);
        // Once true it stays true, so it tells whether at least one send so far carried a request
        // for previews. A null follow-up counts as none.
        previewAfter = previewAfter || dynamic_cast<ImagePreview::RequestPreviews*>(followUp.get()) != nullptr;
    }
    std::vector<bool> sent;
    bool previewAfter = false;
};

class DisclaimerDialog : public tarvex_test::UiFixture {
protected:
    // The member initialiser of exports has already run when this body starts, so the object is
    // there to install.
    DisclaimerDialog() { editor.m_SetExportServices(exports); }

    // Gives a reference into the editor's state, so a test can both set the text and read what the
    // dialog stored.
    std::string& Stored() { return editor.m_state->m_imageSettings->m_disclaimer; }
    // Opens the dialog through its normal action. The reference returned does not own the dialog,
    // so it is good only while the dialog group still holds it; the tests stop using it once a
    // button is pressed.
    UIDlgDisclaimer& Open(bool is3d)
    {
        auto dialog = UIDlgDisclaimer::s_Make(editor, is3d);
        editor.m_RunEvent(
            [&](Tarvex::editor::CurrentCycle& cycle) { CppUIDialog2::OpenNewDialog(dialog).RunAction(cycle); });
        return *dialog;
    }
    // Runs the button's action as an event and then the passes it scheduled, so the closing of the
    // dialog and the stored text can be checked straight afterwards.
    void Press(const std::shared_ptr<CppUIButton>& button)
    {
        ASSERT_TRUE(button && button->m_action);
        editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { button->m_action->RunAction(cycle); });
        editor.m_RunScheduledPasses();
    }
    void Type(UIDlgDisclaimer& dialog, const std::string& text)
    {
        static_cast<tarvex_test::StandInTextBox&>(*dialog.m_textBox->m_control).m_text = text;
    }

    std::shared_ptr<RecordingExport> exports = std::make_shared<RecordingExport>();
};

TEST_F(DisclaimerDialog, OkSendsOnlyAChangedTextWithItsPagesStyle)
{
    Stored() = "Not to scale";
    struct Case {
        bool is3d;
        const char* typed;
        std::vector<bool> sent;
        const char* stored;
    };
    // The rows run in order and each starts from the text the row before it stored. A trailing
    // space alone counts as a change, and the last row sends nothing because the fourth has
    // already stored the empty text.
    const Case cases[] = {
        {false, "Not to scale", {}, "Not to scale"},
        {false, "Not to scale ", {false}, "Not to scale "},
        {true, "Not to scale \nfor illustration", {true}, "Not to scale \nfor illustration"},
        {true, "", {true}, ""},
        {false, "", {}, ""},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so the comparison below sees this row's sends alone.
        exports->sent.clear();
        UIDlgDisclaimer& dialog = Open(c.is3d);
        ASSERT_TRUE(dialog.m_textBox && dialog.m_textBox->m_control);
        EXPECT_EQ(dialog.m_textBox->m_control->m_GetText(), Stored());
        Type(dialog, c.typed);
        Press(dialog.m_enterButton);
        EXPECT_EQ(exports->sent, c.sent) << c.typed;
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(ui->m_GetDialogGroup().m_GetTop(), nullptr) << c.typed;
    }
    // Checked once after the loop, because the flag gathers over all the rows.
    EXPECT_TRUE(exports->previewAfter);
}

TEST_F(DisclaimerDialog, CancelKeepsTheStoredText)
{
    Stored() = "Not to scale";
    UIDlgDisclaimer& dialog = Open(false);
    Type(dialog, "Something else");
    Press(dialog.m_cancelButton);
    EXPECT_EQ(Stored(), "Not to scale");
    EXPECT_TRUE(exports->sent.empty());
    EXPECT_EQ(ui->m_GetDialogGroup().m_GetTop(), nullptr);
}

} // namespace DisclaimerTest
