// The editor's role objects: neutral until set, and held per editor, so two
// editors in one process never share a seam.

#include <gtest/gtest.h>

#include <memory>

#include "editor/ToolbarServices.h"
#include "editor/UiServices.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

class CountingUi : public Tarvex::editor::UiServices {
public:
    bool m_IsNumberPadOpen(CQVRBaseApp_Edit&) override { return true; }
    CMRect m_GetBottomToolbarRect(CQVRBaseApp_Edit&) override { return CMRect(10, 400, 300, 440); }
    void m_DeleteNumberPad(CQVRBaseApp_Edit&) override { ++deletes; }
    int deletes = 0;
};

class CountingToolbars : public Tarvex::editor::ToolbarServices {
public:
    void m_UpdateTopToolbar(CQVRBaseApp_Edit&) override { ++updates; }
    int updates = 0;
};

TEST(EditorRoles, EachEditorAnswersFromItsOwnRoles)
{
    tarvex_test::HeadlessEditor first;
    tarvex_test::HeadlessEditor second;
    auto ui = std::make_shared<CountingUi>();
    auto toolbars = std::make_shared<CountingToolbars>();
    first.m_SetUiServices(ui);
    second.m_SetToolbarServices(toolbars);

    // The editor's hooks answer from the role it was given...
    EXPECT_TRUE(first.m_IsNumberPadOpen());
    EXPECT_EQ(first.m_GetBottomToolbarRect(), CMRect(10, 400, 300, 440));
    first.m_DeleteNumberPad();
    EXPECT_EQ(ui->deletes, 1);
    second.m_UpdateTopToolbar();
    EXPECT_EQ(toolbars->updates, 1);

    // ...and the other editor keeps its neutral roles.
    EXPECT_FALSE(second.m_IsNumberPadOpen());
    EXPECT_TRUE(second.m_GetBottomToolbarRect().m_IsEmpty());
    first.m_UpdateTopToolbar();
    EXPECT_EQ(toolbars->updates, 1);
    EXPECT_EQ(&first.m_GetToolbarServices(), &first.m_GetToolbarServices());
    EXPECT_NE(&first.m_GetToolbarServices(), &second.m_GetToolbarServices());
}

} // namespace
