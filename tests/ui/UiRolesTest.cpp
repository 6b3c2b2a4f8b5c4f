// The UI object as the editor's UI role: the editor's hooks answer from it,
// the frame sees its panels, and two editors keep their own.

#include <gtest/gtest.h>

#include <memory>

#include "editor/CClickList.h"
#include "tests/ui/UiTestFixture.h"
#include "ui/CppUIWidgets.h"

namespace {

using namespace Tarvex::editor::ui;

class UiRoles : public tarvex_test::UiFixture {
};

TEST_F(UiRoles, NumberPadAndBottomToolbarAnswerFromTheUiObject)
{
    EXPECT_FALSE(editor.m_IsNumberPadOpen());
    EXPECT_TRUE(editor.m_GetBottomToolbarRect().m_IsEmpty());

    auto pad = MakeRoot(200, 300, 2, 0, "pad");
    ui->m_SetNumberPad(pad);
    EXPECT_TRUE(editor.m_IsNumberPadOpen());
    EXPECT_EQ(ui->m_GetUi(editor)->numberPad, pad);
    // The deletion goes through the editor's hook, and the frame from m_GetUi must lose the widget
    // as well.
    editor.m_DeleteNumberPad();
    EXPECT_FALSE(editor.m_IsNumberPadOpen());
    EXPECT_EQ(ui->m_GetUi(editor)->numberPad, nullptr);

    auto bottom = MakeRoot(1024, 68, 0, 2, "bottom");
    // A root without widgets is never taken as laid out, so the toolbar needs this row set to get
    // a rectangle.
    bottom->m_root->m_AddRowSet();
    ui->m_SetBottomToolbar(editor, bottom);
    bottom->m_Layout(editor);
    // The view is 1024 x 768 and vertical mode 2 keeps the root at its lower edge, so the top is
    // 768 - 68 = 700.
    EXPECT_EQ(editor.m_GetBottomToolbarRect(), CMRect(0, 700, 1024, 768));
    // The local still owns the toolbar, so the rectangle empties because the UI object let go of
    // it, not because the toolbar ended.
    editor.m_ReleaseToolbars();
    EXPECT_TRUE(editor.m_GetBottomToolbarRect().m_IsEmpty());
    EXPECT_EQ(ui->m_GetUi(editor)->bottomToolbar, nullptr);
}

TEST_F(UiRoles, TwoEditorsKeepTheirOwnUiObjects)
{
    tarvex_test::HeadlessEditor other;
    auto otherUi = std::make_shared<CQVRIfcUI>();
    other.m_SetUiServices(otherUi);
    EXPECT_EQ(GetEditorUi(editor), ui.get());
    EXPECT_EQ(GetEditorUi(other), otherUi.get());
    // Goes into one UI object only; the other editor would report an open pad too if the two
    // shared any of this state.
    ui->m_SetNumberPad(MakeRoot(10, 10));
    EXPECT_TRUE(editor.m_IsNumberPadOpen());
    EXPECT_FALSE(other.m_IsNumberPadOpen());
    // An editor with the neutral role has no UI object: the toolkit does
    // nothing through it.
    tarvex_test::HeadlessEditor neutral;
    EXPECT_EQ(GetEditorUi(neutral), nullptr);
}

TEST_F(UiRoles, PanelsComeInTheirOrderAndElementsAnswerForThemselves)
{
    auto top = MakeRoot(100, 10, 0, 1, "top");
    auto bottom = MakeRoot(100, 10, 0, 2, "bottom");
    auto hint = MakeRoot(100, 10, 0, 0, "hint");
    auto pad = MakeRoot(100, 10, 2, 0, "pad");
    // The panels are set in another order than the expected one, so the list must follow its fixed
    // order of bottom, hint, top, pad and not the order of the calls.
    ui->m_SetNumberPad(pad);
    ui->m_SetTopToolbar(editor, top);
    ui->m_SetAddRoomHint(hint);
    ui->m_SetBottomToolbar(editor, bottom);
    const std::vector<Tarvex::editor::ClickTargetSource*> expected = {bottom.get(), hint.get(), top.get(),
                                                                      pad.get()};
    EXPECT_EQ(ui->m_GetPanels(editor), expected);
    ui->m_ReleaseAddRoomHint(editor);
    EXPECT_EQ(ui->m_GetPanels(editor).size(), 3U);
    EXPECT_EQ(ui->m_GetUi(editor)->addRoomHint, nullptr);

    auto action = std::make_shared<tarvex_test::TestAction>();
    // The button is not among the root's children and has had no layout: the answers come from the
    // button and its action alone.
    auto button = std::make_shared<CppUIButton>(top->m_root.get(), "b", CppUIButtonStyle(), 10, 10, 0, 0, action,
                                                "Esc");
    EXPECT_TRUE(ui->m_IsElementEnabled(editor, *button));
    EXPECT_EQ(ui->m_GetShortcutText(*button), "Esc");
    // The same button now answers false, so the state is read from the action on each call and not
    // kept from construction.
    action->enabled = false;
    EXPECT_FALSE(ui->m_IsElementEnabled(editor, *button));
    // Objects that are not widgets are enabled and have no shortcut.
    CQVRObject plain;
    EXPECT_TRUE(ui->m_IsElementEnabled(editor, plain));
    EXPECT_EQ(ui->m_GetShortcutText(plain), "");
}

TEST_F(UiRoles, RelayoutOfTheBottomRightLinksForgetsTheirLayout)
{
    auto links = MakeRoot(100, 40, 2, 2, "UIBottomRightLinks");
    links->m_root->m_AddRowSet();
    links->m_Layout(editor);
    ui->m_SetPanel(Tarvex::editor::FrameUi::s_bottomRightLinksKey, links);
    EXPECT_EQ(ui->m_GetUi(editor)->bottomRightLinks, links);
    // Drops the widgets along with the layout list, so the panel has to be filled again before a
    // new layout has anything to place.
    editor.m_RelayoutBottomRightLinks();
    EXPECT_EQ(links->m_GetLayoutList(), nullptr);
    EXPECT_TRUE(links->m_root->m_children.empty());
    // A panel that has gone counts as absent.
    ui->m_SetPanel(Tarvex::editor::FrameUi::s_bottomRightLinksKey, nullptr);
    // With no panel set there is nothing to check afterwards; the call just has to return
    // normally.
    editor.m_RelayoutBottomRightLinks();
}

TEST_F(UiRoles, DrawAloneHidesTheDialogsBeneath)
{
    auto dialog = MakeRoot(100, 100);
    EXPECT_FALSE(dialog->m_HidesLowerDialogs());
    dialog->m_drawAlone = true;
    EXPECT_TRUE(dialog->m_HidesLowerDialogs());
}

} // namespace
