// The 2D download dialog against the stand-in over HTTP, whose render host
// draws the plan for real: the chosen file holds the image the renderer
// draws, at the format's size, in the format's file type, one file per
// floor when asked for each floor.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "PlanImageFixture.h"
#include "Platforms/Gtk/PlanImageRendererGtk.h"
#include "api/ApiClient.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/FramePreparation.h"
#include "editor/PlanImageRenderer.h"
#include "editor/SaveFormat.h"
#include "headless/HeadlessEditor.h"
#include "model/CQVRData.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/StandInEditor.h"
#include "tests/support/standin/StandIn.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIDlgCenteredMessage.h"
#include "ui/export/UIDlg2dDownload.h"

namespace ImageDownloadStandInTest {

using namespace Tarvex::editor;
using namespace tarvex_test::standin;
using namespace PlanImageFixture;
using Tarvex::editor::ui::UIDlg2dDownload;

// Drives the editor's 2D download from the dialog link, or a floor's download action, to the saved
// file, with the requests going over HTTP to a service the fixture owns. The service holds the
// fixture plan under one id, and the editor is told that its current plan has the same id. A test
// sets the save format, starts the download, waits for the requests and then decodes the file. For
// PNG files the pixels must equal those of the same renderer called directly, which works because
// both sides draw the same plan text.
constexpr int32_t kPlanId = 77;

class DownloadOverHttp : public ::testing::Test {
protected:
    // The steps build on each other: the editor is made from the running service's options, and
    // the client and the UI root are then installed on that editor.
    DownloadOverHttp() : service(Options())
    {
        service.m_State()->m_planTexts[kPlanId] = FixturePlan();
        editor = std::make_unique<tarvex_test::HeadlessEditor>(tarvex_test::StandInEditorOptions(service, 20000));
        // The editor's own plan only lends the floor list: the render host
        // draws the plan it holds under the plan id.
        EXPECT_TRUE(editor->m_OpenFromString(tarvex_test::TwoRoomPlanJsonWithoutMeshes().dump()));
        // The per-floor test asks for floors 0 and 1, so the list is topped up to two whatever the
        // opened plan brings.
        while (editor->m_GetData()->m_floors.size() < 2)
            editor->m_GetData()->m_AddFloor(editor->m_GetData()->m_floors.size());
        // The returned client is kept because WaitForRequests needs it to know when the downloads
        // are done.
        client = api::InstallApiClient(*editor, &api::ApiRequestsAsyncCpprest::m_Make);
        uiRoot = std::make_shared<ui::CQVRIfcUI>(std::make_unique<tarvex_test::StandInFactory>());
        editor->m_SetUiServices(uiRoot);
        editor->m_state->m_currentPlanId = kPlanId;
        // The process id keeps test runs side by side out of each other's folder. The closing
        // slash lets file names be appended directly.
        folder = ::testing::TempDir() + "tarvex-image-download-" + std::to_string(::getpid()) + "/";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~DownloadOverHttp() override
    {
        // Dialogs are closed while the editor and the UI root still exist, as members are
        // destroyed only after this body.
        uiRoot->m_GetDialogGroup().m_CloseAllDialogs();
        std::filesystem::remove_all(folder);
    }
    // Static because the constructor calls it to build the service, before any member exists.
    static StandInOptions Options()
    {
        StandInOptions options;
        options.m_planImages = std::make_shared<PlanImageRendererGtk>();
        return options;
    }
    // A reference into the editor's live settings, so what SetFormat writes is what the next
    // download reads.
    SaveFormat& Format() { return editor->m_state->m_imageSettings->m_save2D; }
    // Format 0 is JPEG and 1 is PNG. The tests give width and height in pixels at 96 dpi, but in
    // inches at 300 dpi.
    void SetFormat(int32_t format, int32_t dpi, double width, double height, bool allFloors)
    {
        Format().m_format = format;
        Format().m_dpi = dpi;
        Format().m_width = width;
        Format().m_height = height;
        Format().m_allFloors = allFloors;
        Format().m_cropped = 1;
    }
    // Opens the download dialog, clicks the link and saves to the name.
    void Download(const std::string& link, const std::string& name)
    {
        auto dialog = std::make_shared<UIDlg2dDownload>(*editor, 1, "12 High St");
        editor->m_RunEvent(
            [&](CurrentCycle& cycle) { uiRoot->m_GetDialogGroup().m_OpenDialog(cycle.m_GetApp(), dialog); });
        NoPreparation prepare;
        // Building the UI creates the widget tree under m_root, which the text search below needs.
        dialog->m_BuildUI(*editor, prepare, editor->m_GetClientRect(), nullptr, 0, 0, 0, 96);
        auto* text = dialog->m_root->m_FindText(link);
        // A failed ASSERT leaves only this helper; the calling test goes on and then fails on the
        // file it cannot decode.
        ASSERT_NE(text, nullptr) << link;
        auto* clickable = dynamic_cast<ui::CppUIClickableElement2*>(text->m_GetClickable());
        ASSERT_TRUE(clickable && clickable->m_action) << link;
        // The answer must be queued before the click, because the action asks for the file name
        // while it runs.
        editor->m_saveFileAnswers.push_back(folder + name);
        editor->m_RunEvent([&](CurrentCycle& cycle) { clickable->m_action->RunAction(cycle); });
        // The click only starts the requests; the message and the file can be checked once they
        // have finished.
        tarvex_test::WaitForRequests(*editor, *client);
        EXPECT_EQ(TopMessage(), "Download succeeded") << link;
        uiRoot->m_GetDialogGroup().m_CloseAllDialogs();
    }
    std::string TopMessage()
    {
        // Gives an empty text when no dialog is open or the top one is of another kind, so the
        // comparison fails instead of crashing.
        auto* message = dynamic_cast<ui::UIDlgCenteredMessage*>(uiRoot->m_GetDialogGroup().m_GetTop());
        return message ? message->m_text : std::string();
    }
    // The image the renderer draws for the request, directly.
    Decoded Direct(PlanImageRequest request)
    {
        std::string error;
        const auto decoded = request.m_format == 0
                                 ? DecodeJpeg(PlanImageRendererGtk().m_RenderToBytes(FixturePlan(), request, error))
                                 : DecodePng(PlanImageRendererGtk().m_RenderToBytes(FixturePlan(), request, error));
        EXPECT_EQ(error, "");
        EXPECT_TRUE(decoded.has_value());
        // A failed decode gives an empty image, so the caller's comparison can still run.
        return decoded ? *decoded : Decoded{};
    }

    class NoPreparation : public PrepareToDraw {
    public:
        // Nothing needs preparing, since the tests look only at the widget tree and never draw the
        // dialog.
        void m_Prepare(CQVRBaseApp_Edit&, Tracker&, const std::shared_ptr<DrawDataForFloorInEditor>&) override { }
        void m_PrepareElement(CQVRBaseApp_Edit&, Tracker&) override { }
    };

    // Declared first and so destroyed last: the editor and the client that talk to it are gone
    // before the service stops.
    StandIn service;
    std::unique_ptr<tarvex_test::HeadlessEditor> editor;
    std::shared_ptr<api::ApiClient> client;
    std::shared_ptr<ui::CQVRIfcUI> uiRoot;
    std::string folder;
};

TEST_F(DownloadOverHttp, AllFloorsAsAPngIsTheRenderersImageAtTheFormatsSize)
{
    SetFormat(1, 96, 1024, 768, true);
    Download("All floors on one image", "plan.png");
    const auto image = DecodePng(ReadWholeFile(folder + "plan.png"));
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, 1024);
    ASSERT_EQ(image->height, 768);
    // The corners are the white background; somewhere inside a wall is drawn.
    for (auto [x, y] : {std::pair{0, 0}, {1023, 0}, {0, 767}, {1023, 767}}) {
        EXPECT_EQ(image->at(x, y), 0xFFFFFFu) << x << "," << y;
    }
    PlanImageRequest request;
    request.m_width = 1024;
    request.m_height = 768;
    request.m_format = 1;
    // The format set above has cropping on, yet the image of all floors is expected uncropped.
    request.m_cropped = 0;
    EXPECT_TRUE(image->pixels == Direct(request).pixels);
    // Scans the middle row, 384 of 768. The three channels add up to 765 for white and 0 for
    // black, so a sum below 300 means a dark line.
    bool dark = false;
    for (int x = 0; x < image->width && !dark; ++x)
        dark = ((image->at(x, 384) >> 16 & 0xFF) + (image->at(x, 384) >> 8 & 0xFF) + (image->at(x, 384) & 0xFF)) < 300;
    EXPECT_TRUE(dark);
    // Nothing else is left in the folder (no temporary beside the file).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST_F(DownloadOverHttp, A300DpiJpegIsInchesTimes300)
{
    // 11 x 300 = 3300 and 8 x 300 = 2400 pixels. The upper-case ending must also survive, as the
    // file is read back under exactly that name.
    SetFormat(0, 300, 11, 8, true);
    Download("All floors on one image", "plan.JPG");
    const auto image = DecodeJpeg(ReadWholeFile(folder + "plan.JPG"));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 3300);
    EXPECT_EQ(image->height, 2400);
}

TEST_F(DownloadOverHttp, EachFloorGoesIntoAFileOfItsOwn)
{
    SetFormat(1, 96, 800, 600, false);
    const auto& floors = editor->m_GetData()->m_floors;
    ASSERT_EQ(floors.size(), 2u);
    for (int32_t index = 0; index < 2; ++index) {
        // Straight through the floor's download, as its link does.
        auto action = std::make_shared<UIDlg2dDownload::ImageForFloor>("PNG", floors[static_cast<size_t>(index)]);
        // The path is set directly, so this download needs no queued answer for a save dialog.
        action->m_chosenPath = folder + "floor" + std::to_string(index) + ".png";
        editor->m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
        tarvex_test::WaitForRequests(*editor, *client);
        const auto image = DecodePng(ReadWholeFile(action->m_chosenPath));
        ASSERT_TRUE(image.has_value()) << index;
        PlanImageRequest request;
        request.m_width = 800;
        request.m_height = 600;
        request.m_format = 1;
        request.m_floor = index;
        request.m_cropped = 1;
        EXPECT_TRUE(image->pixels == Direct(request).pixels) << index;
    }
    // The two floors differ.
    EXPECT_NE(ReadWholeFile(folder + "floor0.png"), ReadWholeFile(folder + "floor1.png"));
}

} // namespace ImageDownloadStandInTest
