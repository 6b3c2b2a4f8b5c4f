// The image previews on the headless editor: the preview files taken from
// the render service's results (only PNG files, a failed or missing one
// keeping the previous preview and ending the shade), drawing beside a
// dialog as the clock advances, and the SetStyle reply and its follow-up.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "core/CCommonFile.h"
#include "editor/AppState.h"
#include "editor/CAction.h"
#include "editor/ImagePreviewLayout.h"
#include "editor/SaveFormat.h"
#include "persistence/CustomerAndStyleInfo.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/RecordingDrawing.h"
#include "ui/export/ExportDialogs.h"
#include "ui/export/ImagePreview.h"

namespace ImagePreviewTest {

using Tarvex::editor::CurrentCycle;
using Tarvex::editor::ui::ImagePreview;
using tarvex_test::HeadlessEditor;

// Draws every image it is given (the recording surface draws none).
class DrawingWithImages : public tarvex_test::RecordingDrawing {
public:
    // Returning true reports the image as drawn, so the preview code takes the path it would take
    // with a real picture.
    bool m_DrawImage(int, const CMRect&, bool, bool) override
    {
        calls.push_back("image");
        return true;
    }
    // Records the name as well, so a test can tell which file was drawn and where it came among
    // the other calls.
    bool m_DrawImageByNameInRect(const std::string& name, const CMRect&, bool, bool) override
    {
        calls.push_back("image " + name);
        return true;
    }
};

class ImagePreviewFixture : public ::testing::Test {
protected:
    ImagePreviewFixture()
    {
        // The export parts must be installed before the lookup, which finds the preview through
        // the editor. The fixture keeps only a plain pointer and does not own the preview.
        Tarvex::editor::ui::InstallExport(editor, nullptr, nullptr);
        preview = Tarvex::editor::ui::FindImagePreview(editor);
    }

    // A file in the previews folder with the given bytes.
    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        // An output stream does not create missing folders, so without this step the write below
        // would fail silently.
        CCommonFile::m_CreateFolder(editor.m_GetImagePreviewsFolder(), CCommonFile::NewFileMode::ownerOnly);
        const std::string path = CCommonFile::m_CombinePath(editor.m_GetImagePreviewsFolder(), name);
        // Binary mode keeps the bytes exactly as given, line ends included. The temporary stream
        // closes at the end of the statement, so the file is complete when its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string WritePng(const std::string& name)
    {
        // Only the eight signature bytes are real PNG data. The text after them is no picture, so
        // a file accepted here was accepted without being decoded.
        return WriteFile(name, std::string("\x89PNG\r\n\x1A\n", 8) + "rest of the image");
    }

    void Run(const std::shared_ptr<CAction>& action)
    {
        // An action needs a cycle to run in, and m_RunEvent supplies one; the lambda finishes
        // before Run returns its result to the checks that follow.
        editor.m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
    }
    void RequestPreview()
    {
        editor.m_RunEvent([&](CurrentCycle& cycle) { preview->m_RequestPreviews(cycle, false); });
    }
    // The served result of the latest request.
    std::shared_ptr<ImagePreview::Request2dImageResult> Result2d(const std::string& file, const std::string& error = {})
    {
        // Takes the last request at the time of the call, so RequestPreview has to come first for
        // the result to answer the request under test.
        auto result = std::make_shared<ImagePreview::Request2dImageResult>(false, preview->m_GetLastRequest());
        result->m_jsonReply = {{"filename", file}};
        result->m_errorText = error;
        return result;
    }

    HeadlessEditor editor;
    ImagePreview* preview = nullptr;
};

TEST_F(ImagePreviewFixture, OnlyAPngFileBecomesThePreviewAndEveryResultEndsTheShade)
{
    ASSERT_NE(preview, nullptr);
    const std::string first = WritePng("first.PNG");
    struct Case {
        const char* name;
        std::string file;
        std::string error;
        std::string expected;
    };
    // The order of the rows matters, since the preview carries over from one to the next: the
    // first sets it, the following four must leave it alone, and the last shows that failures do
    // not block a later success. failed.PNG has a valid signature, so only its error text "500"
    // keeps it out.
    const Case cases[] = {
        {"a PNG file", first, "", first},
        {"a missing file keeps the previous preview", first + ".gone", "", first},
        {"a page of text", WriteFile("text.PNG", "<html>not found</html>"), "", first},
        {"an empty file", WriteFile("empty.PNG", ""), "", first},
        {"a failed creation", WritePng("failed.PNG"), "500", first},
        {"a later PNG file", WritePng("second.PNG"), "", ""},
    };
    for (const Case& c : cases) {
        // A new request for each row turns the shade on again; otherwise the check that the result
        // ended it would pass without proving anything.
        RequestPreview();
        ASSERT_TRUE(preview->m_loadingAnimation) << c.name;
        Run(Result2d(c.file, c.error));
        EXPECT_FALSE(preview->m_loadingAnimation) << c.name;
        // An empty expected path stands for the row's own file.
        EXPECT_EQ(preview->m_previewFile, c.expected.empty() ? c.file : c.expected) << c.name;
    }
    EXPECT_EQ(editor.m_GetExportServices().m_GetPreviewImagePath(editor), preview->m_previewFile);
}

TEST_F(ImagePreviewFixture, TheShadeDarkensOverTwoSecondsThenHolds)
{
    auto& format = editor.m_state->m_imageSettings->m_save2D;
    const CRealRect image = Tarvex::editor::ComputePreviewImageRect(editor.m_GetClientRect(), format, false);
    // Set before the request, so the shade starts to darken at 1000 and the advances below count
    // from there.
    editor.m_SetClock(1000);
    RequestPreview();
    struct Case {
        uint32_t advance;
        const char* opacity;
    };
    // Opacity climbs from 0.2 to 0.7 in 2000 ms. The advances add up, so the second row is at 1000
    // ms, 0.2 + 0.5 * 1000 / 2000 = 0.45, the third at 2000 ms, and the last at 7000 ms, where 0.7
    // still holds.
    const Case cases[] = {{0, "0.2"}, {1000, "0.45"}, {1000, "0.7"}, {5000, "0.7"}};
    for (const Case& c : cases) {
        editor.m_SetClock(editor.m_GetTickCount() + c.advance);
        // A new recorder for each step, so the counts of one below are for a single frame.
        tarvex_test::RecordingDrawing drawing;
        preview->m_DrawPreviewFrame(editor, drawing, image, format, false);
        const std::string shade = "fillRectangle colour 0 ";
        int found = 0;
        for (const std::string& call : drawing.calls)
            if (call.rfind(shade, 0) == 0) {
                ++found;
                // The opacity is the last word of the recorded call, hence the text after the
                // final space.
                EXPECT_EQ(call.substr(call.rfind(' ') + 1), c.opacity) << call;
            }
        EXPECT_EQ(found, 1) << c.advance;
        EXPECT_EQ(drawing.m_Count("text Generating preview..."), 1);
    }
    // A result that names no file still ends the shade, so the next frame has neither the dark
    // fill nor the text.
    Run(Result2d(""));
    tarvex_test::RecordingDrawing after;
    preview->m_DrawPreviewFrame(editor, after, image, format, false);
    EXPECT_EQ(after.m_Count("fillRectangle colour 0 "), 0);
    EXPECT_EQ(after.m_Count("text Generating preview..."), 0);
}

TEST_F(ImagePreviewFixture, TheShadeLiesOverTheImageItReplaces)
{
    const std::string file = WritePng("under.PNG");
    struct Case {
        const char* name;
        std::string previewFile;
        bool placeholder;
        // The call the shade must follow.
        std::string under;
    };
    // 16777215 is 0xFFFFFF, the white fill used when there is no picture; the shade is the fill in
    // colour 0.
    const Case cases[] = {
        {"a 2D image", file, false, "image " + file},
        {"no 2D image yet", "", false, "fillRectangle colour 16777215 "},
        {"the 3D placeholder", "", true, "fillRectangle colour 16777215 "},
    };
    for (const Case& c : cases) {
        // Set directly instead of through a result, because a result would end the shade that the
        // request on the next line starts.
        preview->m_previewFile = c.previewFile;
        RequestPreview();
        DrawingWithImages drawing;
        if (c.placeholder)
            preview->m_Draw3dPreview(editor, drawing);
        else
            preview->m_DrawPreviewImage(editor, drawing, false);
        // -1 means not found. The loop keeps the last match of each kind, and their positions in
        // the call list give the drawing order.
        int under = -1;
        int shade = -1;
        for (size_t i = 0; i < drawing.calls.size(); ++i) {
            if (drawing.calls[i].rfind(c.under, 0) == 0)
                under = static_cast<int>(i);
            if (drawing.calls[i].rfind("fillRectangle colour 0 ", 0) == 0)
                shade = static_cast<int>(i);
        }
        // Must stop the test here: with under still at -1, a shade at any position would pass the
        // comparison below.
        ASSERT_GE(under, 0) << c.name;
        EXPECT_GT(shade, under) << c.name;
        EXPECT_EQ(drawing.m_Count("text Generating preview..."), 1) << c.name;
    }
}

TEST_F(ImagePreviewFixture, ADeletedPreviewFileIsDrawnWhite)
{
    const std::string file = WritePng("shown.PNG");
    RequestPreview();
    Run(Result2d(file));
    DrawingWithImages shown;
    preview->m_DrawPreviewImage(editor, shown, false);
    EXPECT_EQ(shown.m_Count("image " + file), 1);
    EXPECT_EQ(shown.m_Count("fillRectangle colour 16777215 "), 0);

    // No request or result follows the removal, so the preview still holds this path and the
    // drawing itself has to notice that the file is gone. The recorder would accept any name, so
    // it cannot be what turns the image down.
    std::remove(file.c_str());
    DrawingWithImages gone;
    preview->m_DrawPreviewImage(editor, gone, false);
    EXPECT_EQ(gone.m_Count("image"), 0);
    EXPECT_EQ(gone.m_Count("fillRectangle colour 16777215 "), 1);
}

TEST_F(ImagePreviewFixture, TheSetStyleReplyIsKeptAndItsFollowUpQueuedOnlyOnSuccess)
{
    int followUps = 0;
    // Captures the counter by reference, so the action has to run before this test returns.
    auto followUp = std::make_shared<CAction>([&] { ++followUps; });
    auto& settings = *editor.m_state->m_imageSettings;
    settings.m_save2D.m_styleSettings = "fc=8";

    auto failed = std::make_shared<ImagePreview::SetStyleResult>(false, followUp);
    // The reply below is complete, so the error text alone must cause it to be dropped. The
    // starting text "fc=8" would show an overwrite by "fc=1".
    failed->m_errorText = "Server issue";
    failed->m_jsonReply = {{"strStyle", "fc=1"}, {"nSetID", 9}};
    Run(failed);
    // The follow-up is queued rather than run inside the result, so the zero below means something
    // only after the scheduled passes have run.
    editor.m_RunScheduledPasses();
    EXPECT_EQ(followUps, 0);
    EXPECT_EQ(settings.m_save2D.m_styleSettings, "fc=8");
    EXPECT_EQ(settings.m_setId, 0);

    // With true the reply belongs to the 3D format: "tf=2" goes to m_save3D and the 2D text stays
    // "fc=8". The request and set numbers are stored beside the formats, in the shared image
    // settings.
    auto good = std::make_shared<ImagePreview::SetStyleResult>(true, followUp);
    good->m_jsonReply = {{"strStyle", "tf=2"}, {"nRequestID", 5}, {"n3DRequestID", 6}, {"nSetID", 7}};
    Run(good);
    editor.m_RunScheduledPasses();
    EXPECT_EQ(followUps, 1);
    EXPECT_EQ(settings.m_save3D.m_styleSettings, "tf=2");
    EXPECT_EQ(settings.m_save2D.m_styleSettings, "fc=8");
    EXPECT_EQ(settings.m_setRequestId2d, 5);
    EXPECT_EQ(settings.m_setRequestId3d, 6U);
    EXPECT_EQ(settings.m_setId, 7);
}

TEST_F(ImagePreviewFixture, AStyleNotInTheAccountsListIsReportedAndNothingFollows)
{
    auto& settings = *editor.m_state->m_imageSettings;
    // The format points at style 42 while the list holds only 41, so the lookup fails.
    settings.m_save2D.m_currentCustomerAndStyleId = 42;
    auto other = std::make_shared<Tarvex::editor::CustomerAndStyleInfo>();
    other->m_id = 41;
    editor.m_imageStyles.push_back(other);
    Run(std::make_shared<ImagePreview::UpdateOneSetting>("fc", "7", false, false));
    editor.m_RunScheduledPasses();
    // The text stays changed here; no preview is asked for.
    EXPECT_EQ(settings.m_save2D.m_styleSettings, "fc=7");
    EXPECT_FALSE(preview->m_loadingAnimation);
    // Stops the test when no alert is shown, since the next check reads its text through this
    // pointer.
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
    EXPECT_NE(editor.m_ShownAlert()->m_text.find("There was an issue changing styles on this plan."),
              std::string::npos);
    // The one style in the list must not receive the setting meant for the missing one.
    EXPECT_TRUE(other->m_thirdText.empty());
}

} // namespace ImagePreviewTest
