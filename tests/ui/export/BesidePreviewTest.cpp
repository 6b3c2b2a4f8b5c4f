// The dialogs beside a preview: their style record, their presentation and
// the preview drawn before the dialog, 2D or 3D as the dialog's style is.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/ExportServices.h"
#include "tests/support/RecordingDrawing.h"
#include "tests/ui/UiTestFixture.h"
#include "ui/CppUIDialog2.h"
#include "ui/export/BesidePreview.h"

namespace BesidePreviewTest {

using namespace Tarvex::editor::ui;

// Notes each preview drawn in the surface's own record, so the order of
// preview and dialog shows.
class RecordingPreviews : public Tarvex::editor::ExportServices {
public:
    void m_DrawPreviewImage(CQVRBaseApp_Edit&, Tarvex::Drawing& drawing, bool lowered) override
    {
        // The flag goes into the recorded words, so a test can tell the lowered 2D preview from
        // the plain one. The unchecked cast needs the drawing to be a RecordingDrawing, which is
        // what the test below hands to m_Draw.
        static_cast<tarvex_test::RecordingDrawing&>(drawing).calls.push_back(lowered ? "preview 2d lowered"
                                                                                        : "preview 2d");
    }
    void m_Draw3dPreview(CQVRBaseApp_Edit&, Tarvex::Drawing& drawing) override
    {
        static_cast<tarvex_test::RecordingDrawing&>(drawing).calls.push_back("preview 3d");
    }
};

// A small dialog whose kind picks the drawing path: 0 draws beside the lowered 2D preview, 1
// beside the plain 2D preview and 2 beside the 3D one.
class PageBesidePreview : public CppUIDialog2 {
public:
    PageBesidePreview(CQVRBaseApp_Edit& app, const CppUIStyle& style, int kind)
        : CppUIDialog2(app, "PageBesidePreview", 250, 300, style), m_kind(kind)
    {
        // Called in the constructor, because the test reads the dimming and the alignment modes of
        // a new page before any layout.
        PresentBesidePreview(*this);
        // One line of text is enough for the test to find the dialog's own drawing among the
        // recorded calls.
        m_root->m_AddRowSet()->m_AddRow(40)->m_AddText("Colours", style.m_normalTextStyle, 1, 1);
    }
    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third) override
    {
        // Kind 0 passes true for a lowered preview. Kinds 1 and 2 share the other function, whose
        // last argument is true for kind 2 alone and so chooses 3D.
        if (m_kind == 0)
            DrawDialogBeside2dPreview(*this, app, drawing, first, second, third, true);
        else
            DrawDialogBesideStylePreview(*this, app, drawing, first, second, third, m_kind == 2);
    }
    int m_kind = 0;
};

class BesidePreview : public tarvex_test::UiFixture {
protected:
    // The previews are replaced before a test makes its page, so each preview request ends up in
    // the recorded calls.
    BesidePreview() { editor.m_SetExportServices(std::make_shared<RecordingPreviews>()); }
};

TEST_F(BesidePreview, TheFinishedStyleDarkensTheDialogLook)
{
    CppUIStyle ordinary;
    GetDialogStyle(ordinary);
    CppUIStyle finished;
    GetFinishedDialogStyle(finished);
    // Both background colours are the same.
    EXPECT_EQ(finished.m_backgroundColour1, 0x16080B);
    EXPECT_EQ(finished.m_backgroundColour2, 0x16080B);
    EXPECT_EQ(finished.m_frameColour, 0xFFFFFF);
    EXPECT_EQ(finished.m_panelCornerKind, 4);
    // The rest is the ordinary dark look.
    EXPECT_EQ(finished.m_frameWidth, ordinary.m_frameWidth);
    EXPECT_EQ(finished.m_normalTextStyle.m_size, ordinary.m_normalTextStyle.m_size);
    EXPECT_EQ(finished.m_normalButtons.m_height, ordinary.m_normalButtons.m_height);
}

TEST_F(BesidePreview, ThePreviewIsDrawnFirstAndTheDialogStandsAtTheRightUndimmed)
{
    CppUIStyle style;
    GetFinishedDialogStyle(style);
    struct Case {
        int kind;
        const char* preview;
    };
    // Each row pairs a kind with the exact words RecordingPreviews writes for it.
    const Case cases[] = {{0, "preview 2d lowered"}, {1, "preview 2d"}, {2, "preview 3d"}};
    for (const Case& c : cases) {
        auto page = std::make_shared<PageBesidePreview>(editor, style, c.kind);
        // These three values are read before m_Layout, so they show what the page's constructor
        // set.
        EXPECT_EQ(page->m_dim, 0);
        EXPECT_EQ(page->m_root->m_horizontalMode, 2);
        EXPECT_EQ(page->m_root->m_verticalMode, 0);
        page->m_Layout(editor);
        tarvex_test::RecordingDrawing drawing;
        drawing.clientRect = editor.m_GetClientRect();
        page->m_Draw(editor, drawing, 0, 0, 0);
        // Stops the test here on an empty record, since front() needs at least one call.
        ASSERT_FALSE(drawing.calls.empty());
        EXPECT_EQ(drawing.calls.front(), c.preview);
        EXPECT_EQ(drawing.m_Count("text Colours"), 1) << c.preview;
        // Whole strings are compared, so "preview 2d" does not count a "preview 2d lowered" entry,
        // and a preview drawn twice fails.
        EXPECT_EQ(std::count(drawing.calls.begin(), drawing.calls.end(), std::string(c.preview)), 1);
        // Nothing of the dialog is dimmed over the preview.
        EXPECT_EQ(drawing.m_Count("fillRectangle colour 0 (0,0)"), 0) << c.preview;
        // The dialog sits at the right-hand edge of the view.
        const CMRect rect = page->m_GetScreenRect();
        EXPECT_EQ(rect.m_right, editor.m_GetClientRect().m_right) << c.preview;
    }
}

} // namespace BesidePreviewTest
