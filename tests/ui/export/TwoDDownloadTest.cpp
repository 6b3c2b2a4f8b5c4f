// The 2D download dialog: its image links by floor count and the
// all-floors flag, the names and file types offered to the save dialog, the
// documentation links, and how a finished download is judged (a whole file
// replaces the reservation; an empty, missing or refused one leaves
// nothing behind).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <unistd.h>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/FramePreparation.h"
#include "editor/SaveFormat.h"
#include "headless/HeadlessEditor.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/items/CRoomItemTitleFloor.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/ui/UiTestFixture.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIDlgCenteredMessage.h"
#include "ui/export/UIDlg2dDownload.h"

namespace TwoDDownloadTest {

using namespace Tarvex::editor;
using Tarvex::editor::ui::UIDlg2dDownload;

// Drives UIDlg2dDownload inside a headless editor with no real network or save dialog. Open() puts
// a dialog on the dialog group and builds its element tree once, after which the tests search that
// tree by text and run the links they find inside m_RunEvent. Results are read from what the
// editor recorded (save questions, clipboard) and from the message on top of the dialog group. The
// download test skips the dialog and feeds a DownloadResult real files in a temporary folder.
// NoPreparation supplies the drawing step that m_BuildUI asks for and does nothing.
class NoPreparation : public PrepareToDraw {
public:
    void m_Prepare(CQVRBaseApp_Edit&, Tracker&, const std::shared_ptr<DrawDataForFloorInEditor>&) override { }
    void m_PrepareElement(CQVRBaseApp_Edit&, Tracker&) override { }
};

// Gives the text expected on a floor's link. A null title item and one of another type both fail
// the cast and end in the fallback text, so several floors can share one name.
std::string TitleOf(const CFloor& floor)
{
    if (const auto* title = dynamic_cast<const CRoomItemTitleFloor*>(floor.m_titleItem.get()))
        return title->m_GetFloorName();
    return "(Unknown Floor)";
}

class TwoDDownload : public tarvex_test::UiFixture {
protected:
    // The process id in the folder name keeps test processes running side by side out of each
    // other's files. The trailing slash lets tests append a file name directly.
    TwoDDownload()
    {
        EXPECT_TRUE(editor.m_OpenFromString(tarvex_test::TwoRoomPlanJsonWithoutMeshes().dump()));
        folder = ::testing::TempDir() + "tarvex-2d-download-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(folder);
    }
    // This body runs before the base fixture is destroyed, so the dialog group can still be
    // reached here.
    ~TwoDDownload() override
    {
        ui->m_GetDialogGroup().m_CloseAllDialogs();
        std::filesystem::remove_all(folder);
    }
    // The reference does not own the dialog, so it must not be used after m_CloseAllDialogs().
    UIDlg2dDownload& Open()
    {
        auto dialog = std::make_shared<UIDlg2dDownload>(editor, 77, "1 High Street");
        editor.m_RunEvent([&](CurrentCycle& cycle) { ui->m_GetDialogGroup().m_OpenDialog(cycle.m_GetApp(), dialog); });
        NoPreparation prepare;
        // Nothing draws a frame here, so the tree under m_root that the tests search comes from
        // this direct call.
        dialog->m_BuildUI(editor, prepare, editor.m_GetClientRect(), nullptr, 0, 0, 0, 96);
        return *dialog;
    }
    // Null stands for four cases: the text is absent, it is not clickable, its clickable is of
    // another type, or the link carries no action.
    std::shared_ptr<CAction> LinkAction(UIDlg2dDownload& dialog, const std::string& text)
    {
        auto* found = dialog.m_root->m_FindText(text);
        if (!found || !found->m_GetClickable())
            return nullptr;
        auto* link = dynamic_cast<ui::CppUIClickableElement2*>(found->m_GetClickable());
        return link ? link->m_action : nullptr;
    }
    size_t Count(UIDlg2dDownload& dialog, const std::string& text)
    {
        std::vector<ui::CppUIText2*> found;
        dialog.m_root->m_CollectTexts(text, found);
        return found.size();
    }
    // An empty string means that no centred message is on top, whether another dialog is there or
    // none at all.
    std::string TopMessage()
    {
        auto* message = dynamic_cast<ui::UIDlgCenteredMessage*>(ui->m_GetDialogGroup().m_GetTop());
        return message ? message->m_text : std::string();
    }
    std::string folder;
};

// The flag decides only for a single floor, where it picks either the combined image or the
// floor's own link. With three floors both kinds are expected whatever the flag says.
TEST_F(TwoDDownload, TheImageLinksFollowTheFloorsAndTheAllFloorsFlag)
{
    struct Case {
        size_t floors;
        bool allFloors;
        bool allLink;
        bool floorLinks;
    };
    // Floors are added between cases and never removed, so the cases must stay in ascending order
    // of floors and the opened plan may start with one floor at most.
    const Case cases[] = {{1, true, true, false}, {1, false, false, true}, {3, true, true, true}, {3, false, true, true}};
    for (const Case& c : cases) {
        ui->m_GetDialogGroup().m_CloseAllDialogs();
        while (editor.m_GetData()->m_floors.size() < c.floors)
            editor.m_GetData()->m_AddFloor(editor.m_GetData()->m_floors.size());
        editor.m_state->m_imageSettings->m_save2D.m_allFloors = c.allFloors;
        UIDlg2dDownload& dialog = Open();
        const std::string what = std::to_string(c.floors) + (c.allFloors ? " all" : " each");
        EXPECT_EQ(Count(dialog, "All floors on one image"), c.allLink ? 1u : 0u) << what;
        size_t floorLinks = 0;
        std::vector<std::string> seen;
        for (const auto& floor : editor.m_GetData()->m_floors) {
            const std::string name = TitleOf(*floor);
            // Count() already returns every link with a given name, so each distinct name is added
            // once. With two floors called "(Unknown Floor)" and one other, this gives 2 + 1 = 3,
            // where counting per floor would give 2 + 2 + 1 = 5.
            if (std::find(seen.begin(), seen.end(), name) == seen.end()) {
                seen.push_back(name);
                floorLinks += Count(dialog, name);
            }
        }
        EXPECT_EQ(floorLinks, c.floorLinks ? c.floors : 0u) << what;
        EXPECT_NE(dialog.m_root->m_FindText("77"), nullptr) << what;
    }
}

// The all-floors link takes its file type from m_format, while the EPC image is offered as JPEG
// although the same setting says PNG.
TEST_F(TwoDDownload, TheSaveDialogIsOfferedTheFormatsNameAndType)
{
    editor.m_state->m_imageSettings->m_save2D.m_format = 1;
    editor.m_state->m_imageSettings->m_save2D.m_allFloors = true;
    UIDlg2dDownload& dialog = Open();
    // The order of these texts fixes the order of the recorded questions: index 0 is the
    // all-floors image, index 1 the EPC one.
    for (const char* text : {"All floors on one image", "Image with extra EPC data"}) {
        auto action = LinkAction(dialog, text);
        ASSERT_TRUE(action) << text;
        editor.m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
    }
    // Within a question, element 1 is the suggested file name, 2 the file type line and 3 the
    // extension. The size is asserted first because the lines below index into the list.
    ASSERT_EQ(editor.m_saveFileQuestions.size(), 2u);
    EXPECT_EQ(editor.m_saveFileQuestions[0][1], "1 High Street - all floors.PNG");
    EXPECT_EQ(editor.m_saveFileQuestions[0][2], "PNG files (*.png)");
    EXPECT_EQ(editor.m_saveFileQuestions[0][3], "PNG");
    EXPECT_EQ(editor.m_saveFileQuestions[1][1], "1 High Street - EPC Plan.jpg");
    EXPECT_EQ(editor.m_saveFileQuestions[1][2], "JPEG files (*.jpg)");
    // Both were cancelled: nothing queued, nothing shown.
    EXPECT_TRUE(Queued().empty());
}

// The link ID is the plan ID and the customer ID in lower-case hexadecimal without padding, joined
// by a dash: 4660 is 0x1234 and 255 is 0xff. A plan ID of -1 comes out as its unsigned 32-bit
// pattern, ffffffff.
TEST_F(TwoDDownload, TheDocumentLinksUseTheLinkIdAndTheConfiguredSite)
{
    editor.m_state->m_currentPlanId = 4660;
    editor.m_state->m_imageSettings->m_accountCustomerId = 255;
    EXPECT_EQ(ui::MakeDocumentLinkId(editor), "1234-ff");
    editor.m_state->m_currentPlanId = -1;
    editor.m_state->m_imageSettings->m_accountCustomerId = 0;
    EXPECT_EQ(ui::MakeDocumentLinkId(editor), "ffffffff-0");
    // No site configured: the links do nothing.
    UIDlg2dDownload& dialog = Open();
    EXPECT_FALSE(LinkAction(dialog, "View in a browser"));
    EXPECT_FALSE(LinkAction(dialog, "EPC report"));
}

TEST_F(TwoDDownload, OnlyAWholeDownloadReplacesItsReservation)
{
    struct Case {
        const char* name;
        int32_t status;
        const char* error;
        const char* content; // nullptr: no file arrived
        int32_t deviceKind;
        const char* message;
    };
    // Success takes a 200 status, an empty error text and a file with content together; each
    // failing row breaks one of these, and "refused" and "broken" do so even though bytes arrived.
    // Device kind 6 changes only the success message.
    const Case cases[] = {
        {"whole", 200, "", "image bytes", 1, "Download succeeded"},
        {"whole on a Mac", 200, "", "image bytes", 6, "The file has been saved to your Downloads folder"},
        {"empty", 200, "", "", 1, "Download failed. Please contact support."},
        {"missing", 200, "", nullptr, 1, "Download failed. Please contact support."},
        {"refused", 500, "", "error page", 1, "Download failed. Please contact support."},
        {"broken", 200, "timed out", "image", 1, "Download failed. Please contact support."},
    };
    for (const Case& c : cases) {
        ui->m_GetDialogGroup().m_CloseAllDialogs();
        editor.m_deviceKind = c.deviceKind;
        const std::string target = folder + c.name + ".png";
        // The download lands beside the target under its own suffix. The block below creates the
        // target as an empty file and closes it, standing for the name reserved before the
        // transfer.
        const std::string temporary = target + ".download";
        { std::ofstream reservation(target); }
        // An empty string still creates a file of zero bytes, which keeps the "empty" case apart
        // from "missing", where no file is made.
        if (c.content) {
            std::ofstream out(temporary, std::ios::binary);
            out << c.content;
        }
        // Puts up the waiting message that the result has to close; the dialog count at the end of
        // the loop depends on it.
        editor.m_RunEvent([&](CurrentCycle& cycle) {
            ui->m_GetDialogGroup().m_ShowCentredMessage(cycle.m_GetApp(), "Downloading...", nullptr);
        });
        auto result = std::make_shared<UIDlg2dDownload::DownloadResult>(target, temporary);
        result->m_statusCode = c.status;
        result->m_errorText = c.error;
        editor.m_RunEvent([&](CurrentCycle& cycle) { result->RunAction(cycle); });
        // Success is read off the expected message, so a new failing case needs "fail" in its text
        // and a new successful one must not contain it.
        const bool whole = std::string(c.message).find("fail") == std::string::npos;
        EXPECT_EQ(TopMessage(), c.message) << c.name;
        EXPECT_FALSE(std::filesystem::exists(temporary)) << c.name;
        // The reservation existed before the action ran, so its absence after a failure shows that
        // it was removed.
        EXPECT_EQ(std::filesystem::exists(target), whole) << c.name;
        if (whole) {
            std::ifstream in(target, std::ios::binary);
            std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(content, c.content) << c.name;
        }
        // "Downloading..." was closed, not left under the answer.
        EXPECT_EQ(ui->m_GetDialogGroup().m_Dialogs.size(), 1u) << c.name;
    }
}

TEST_F(TwoDDownload, CopyPutsTheIdOnTheClipboardAndSaysSoForTwoSeconds)
{
    UIDlg2dDownload& dialog = Open();
    const auto copy = LinkAction(dialog, "copy");
    ASSERT_TRUE(copy);
    editor.m_RunEvent([&](CurrentCycle& cycle) { copy->RunAction(cycle); });
    ASSERT_FALSE(editor.m_clipboard.empty());
    EXPECT_EQ(editor.m_clipboard.back(), "77");
    EXPECT_EQ(TopMessage(), "Copied to clipboard");
    // Just past the two seconds, on the editor's own clock, so the test does not really wait.
    editor.m_AdvanceClock(2100);
    editor.m_RunScheduledPasses();
    // Together these two checks show that the message went away by itself and left the download
    // dialog open beneath it.
    EXPECT_EQ(TopMessage(), "");
    EXPECT_EQ(ui->m_GetDialogGroup().m_GetTop(), &dialog);
}

} // namespace TwoDDownloadTest
