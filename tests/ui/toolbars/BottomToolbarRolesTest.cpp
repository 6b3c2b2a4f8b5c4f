// The program's bottom toolbar services: the log-in dialog opens on top of
// any dialog with the e-mail, follow-up and source it was asked for; the
// operations whose owners are not part of the program keep their defaults.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/PartnerServices.h"
#include "tests/ui/UiTestFixture.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIDialog2.h"
#include "ui/CppUIStyle.h"
#include "ui/account/UIDlgLogin2.h"
#include "ui/toolbars/BottomToolbarRoles.h"

namespace BottomToolbarRolesTest {

using namespace Tarvex::editor;

class Marker : public CAction {
public:
    bool RunAction(CurrentCycle&) override { return true; }
};

class BottomToolbarRolesFixture : public tarvex_test::UiFixture {
protected:
    ~BottomToolbarRolesFixture() override { ui->m_GetDialogGroup().m_CloseAllDialogs(); }
    ui::BottomToolbarRoles roles{editor};
};

TEST_F(BottomToolbarRolesFixture, TheLogInDialogOpensOnTopWithWhatItWasAskedFor)
{
    ui->m_GetDialogGroup().m_OpenDialog(
        editor, std::make_shared<ui::CppUIDialog2>(editor, "UIDlgAddress2", 10, 10, ui::CppUIStyle()));
    auto followUp = std::make_shared<Marker>();
    auto withoutLogIn = std::make_shared<Marker>();
    roles.m_OpenLogInDialog(editor, "last@example.com", followUp, "SaveAndContinue", withoutLogIn);
    auto* dialog = dynamic_cast<ui::UIDlgLogin2*>(ui->m_GetTopDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->m_GetName(), "UIDlgLogin2(SaveAndContinue)");
    EXPECT_EQ(dialog->m_GetEmailText(), "last@example.com");
    EXPECT_EQ(dialog->m_followUp, followUp);
    EXPECT_EQ(dialog->m_withoutLogIn, withoutLogIn);
}

TEST_F(BottomToolbarRolesFixture, TheCloudRoadAnswersTheSavesAndTheRestKeepTheirDefaults)
{
    EXPECT_EQ(roles.m_GetAddressDialogName(), "UIDlgAddress2");
    EXPECT_NE(roles.m_MakeSaveAndContinueOffline(), nullptr);
    EXPECT_NE(roles.m_MakeSaveAndFinishOffline(), nullptr);
    EXPECT_EQ(roles.m_FindOfflineFileForGuid("folder", "guid"), "");
    // The partner steps are the editor's partner role, neutral here.
    EXPECT_FALSE(editor.m_GetPartnerServices().m_IsPartnerLogInPending(editor));
    EXPECT_EQ(editor.m_GetPartnerServices().m_GetPartnerCallingScheme(editor), 0);
}

} // namespace BottomToolbarRolesTest
