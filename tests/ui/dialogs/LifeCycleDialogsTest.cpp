// The dialogs role on the headless editor: once installed, the editor asks
// the life-cycle dialogs' object, not the neutral default.

#include <gtest/gtest.h>

#include "editor/DialogServices.h"
#include "tests/headless/HeadlessEditor.h"
#include "ui/dialogs/LifeCycleDialogs.h"

TEST(LifeCycleDialogs, InstallingMakesTheObjectTheEditorsDialogsRole)
{
    tarvex_test::HeadlessEditor editor;
    Tarvex::editor::DialogServices* before = &editor.m_GetDialogServices();
    const auto dialogs = Tarvex::editor::ui::InstallDialogs(editor);
    EXPECT_EQ(&editor.m_GetDialogServices(), dialogs.get());
    EXPECT_NE(before, dialogs.get());
}
