// The type-and-size page: the choices offered for 2D, 3D and PDF formats,
// the size presets shown and selected, the change actions on the format,
// the transparency taken out of a non-PNG style, the service's answer
// (refusals undone, previews refreshed) and the custom size dialog.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/AppState.h"
#include "editor/FramePreparation.h"
#include "editor/SaveFormat.h"
#include "tests/ui/UiTestFixture.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIWidgets.h"
#include "ui/export/ExportDialogs.h"
#include "ui/export/ImagePreview.h"
#include "ui/export/UIDlgCustomSize.h"
#include "ui/export/UIDlgTypeAndSize.h"

namespace TypeAndSizeTest {

using namespace Tarvex::editor::ui;
using Tarvex::editor::SaveFormat;

// The tests write a SaveFormat straight into the editor's settings, open the page on the dialog
// stack, build its controls with a preparation that does nothing, and compare the radio button
// sets with what the format should allow. The format has to be set before the page is opened,
// because opening also builds it. A click runs the button's action and whatever that action
// queues, then builds the page again, so the next check sees sets made from the changed format.
// Page, format and dialog stack are shared by the steps of a test, so the order of its clicks
// matters.
class NoPreparation : public Tarvex::editor::PrepareToDraw {
public:
    void m_Prepare(CQVRBaseApp_Edit&, Tarvex::editor::Tracker&,
                   const std::shared_ptr<Tarvex::editor::DrawDataForFloorInEditor>&) override
    {
    }
    void m_PrepareElement(CQVRBaseApp_Edit&, Tarvex::editor::Tracker&) override { }
};

// Gives the values in the order of the set's entries, so the comparisons also check the order of
// the buttons. A set that was never made gives an empty list, which is how a page without a
// cropping choice matches an expected {}.
std::vector<int32_t> Values(const std::shared_ptr<CppUIRadioButtonSet>& set)
{
    std::vector<int32_t> values;
    if (set)
        for (const auto& entry : set->m_entries)
            values.push_back(entry.first);
    return values;
}

class TypeAndSizePage : public tarvex_test::UiFixture {
protected:
    // Returns the live settings, not a copy: checks made after a click read what the action wrote.
    SaveFormat& Format(bool is3d = false)
    {
        auto& settings = *editor.m_state->m_imageSettings;
        // Both branches are cast to the shared base so that the conditional yields one lvalue of
        // that type; without it the two members might have no common reference.
        return is3d ? static_cast<SaveFormat&>(settings.m_save3D) : static_cast<SaveFormat&>(settings.m_save2D);
    }
    // Writes the fields with no action and no range check. Resolution and size belong together:
    // the tests use sizes in the hundreds at 96 and around ten at 300, so one should not be
    // changed without the other.
    void SetFormat(int32_t type, int32_t dpi, double width, double height, bool allFloors, int32_t cropped,
                   bool is3d = false)
    {
        SaveFormat& format = Format(is3d);
        format.m_format = type;
        format.m_dpi = dpi;
        format.m_width = width;
        format.m_height = height;
        format.m_allFloors = allFloors;
        format.m_cropped = cropped;
    }
    // The local pointer ends with this call and the returned reference relies on the dialog stack
    // to keep the page alive. It must not be used after m_CloseAllDialogs.
    UIDlgTypeAndSize& Open(bool is3d = false)
    {
        auto dialog = std::make_shared<UIDlgTypeAndSize>(editor, is3d);
        editor.m_RunEvent(
            [&](Tarvex::editor::CurrentCycle& cycle) { CppUIDialog2::OpenNewDialog(dialog).RunAction(cycle); });
        Build(*dialog);
        return *dialog;
    }
    void Build(CppUIDialog2& dialog)
    {
        // Lives only for this build, so nothing the dialog keeps may refer to it afterwards.
        NoPreparation prepare;
        dialog.m_BuildUI(editor, prepare, editor.m_GetClientRect(), nullptr, 0, 0, 0, 96);
    }
    // Runs the action and every action it queues, as the cycle would.
    void Run(const std::shared_ptr<CAction>& action)
    {
        std::vector<std::shared_ptr<CAction>> pending = {action};
        // Ten rounds at most, so an action that keeps queueing itself ends the loop instead of
        // hanging the test.
        for (int round = 0; round < 10 && !pending.empty(); ++round) {
            for (const auto& next : pending)
                editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { next->RunAction(cycle); });
            // Taken only after the whole batch has run, so actions queued by any of its members
            // form the next round in their order.
            pending = Queued();
        }
    }
    // A click on the choice of the value, then the page built again.
    void Click(UIDlgTypeAndSize& page, const std::shared_ptr<CppUIRadioButtonSet>& set, int32_t value)
    {
        // An ASSERT in a helper leaves only the helper; the test that called it goes on with its
        // next line.
        ASSERT_TRUE(set);
        // The set is a reference to the page's own member, which the build below may replace, so
        // the button is fetched and run before that.
        const auto button = set->m_GetButton(value);
        ASSERT_TRUE(button) << value;
        Run(button->m_action);
        Build(page);
    }
};

TEST_F(TypeAndSizePage, OffersWhatTheFormatAllows)
{
    // The lists are the expected button values in display order, and selectedSize is the preset
    // that should be marked.
    struct Case {
        const char* name;
        bool is3d;
        int32_t type;
        std::vector<int32_t> fileTypes, qualities, orientations, sizes, floors, cropping;
        int32_t selectedSize;
    };
    // Orientation 1 is wide, 0 tall and 2 square; floors 1 puts all floors in one image. The 3D
    // row lacks file type 1 and has no cropping. The PDF row (type 2) loses 96 dpi, the square
    // shape and separate floors, and is left with a single size.
    const std::vector<Case> cases = {
        {"UIDlgTypeAndSize(2d)", false, 1, {0, 1, 2}, {300, 96}, {1, 0, 2}, {6, 5, 4, 7}, {1, 0}, {0, 1, 2}, 6},
        {"UIDlgTypeAndSize(3d)", true, 0, {0, 2}, {300, 96}, {1, 0, 2}, {6, 5, 4, 7}, {1, 0}, {}, 6},
        {"UIDlgTypeAndSize(2d)", false, 2, {0, 1, 2}, {300}, {1, 0}, {0}, {1}, {0}, 0},
    };
    for (const Case& c : cases) {
        // The PDF row starts from values a PDF can hold, at 300 dpi with all floors together; 1024
        // x 768 at 96 would not be among its choices.
        if (c.type == 2)
            SetFormat(2, 300, 11, 8, true, 0, c.is3d);
        else
            SetFormat(c.type, 96, 1024, 768, false, 0, c.is3d);
        UIDlgTypeAndSize& page = Open(c.is3d);
        EXPECT_EQ(page.m_GetName(), c.name);
        EXPECT_EQ(Values(page.m_fileTypeSet), c.fileTypes) << c.name << c.type;
        EXPECT_EQ(Values(page.m_qualitySet), c.qualities) << c.name << c.type;
        EXPECT_EQ(Values(page.m_orientationSet), c.orientations) << c.name << c.type;
        EXPECT_EQ(Values(page.m_sizeSet), c.sizes) << c.name << c.type;
        EXPECT_EQ(Values(page.m_floorsSet), c.floors) << c.name << c.type;
        EXPECT_EQ(Values(page.m_croppingSet), c.cropping) << c.name << c.type;
        EXPECT_EQ(page.m_sizeSet->m_GetValue(), c.selectedSize) << c.name << c.type;
        EXPECT_EQ(page.m_dim, 0);
        // Ends the page of this row, so the next one opens on an empty stack.
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    }
}

TEST_F(TypeAndSizePage, SizePresetsFollowResolutionAndShape)
{
    struct Case {
        int32_t dpi;
        double width;
        double height;
        std::vector<int32_t> sizes;
        int32_t selected;
        const char* customCaption;
    };
    // A preset needs an exact match: 800 x 600 selects 5, while 801 x 600 falls to custom (7) and
    // puts its size in the caption. The values mean different sizes for each shape, and custom
    // itself is 6 for a square and 7 otherwise. The caption shows whole numbers, so 8.5 x 12 reads
    // as 9x12.
    const std::vector<Case> cases = {
        {96, 800, 600, {6, 5, 4, 7}, 5, "Custom"},
        {96, 801, 600, {6, 5, 4, 7}, 7, "Custom (801x600)"},
        {96, 480, 600, {6, 5, 4, 7}, 4, "Custom"},
        {96, 700, 700, {3, 4, 5, 6}, 6, "Custom (700x700)"},
        {300, 8.5, 11, {0, 1, 2, 3, 7}, 2, "Custom"},
        {300, 8.5, 12, {0, 1, 2, 3, 7}, 7, "Custom (9x12)"},
        {300, 6, 6, {0, 1, 2, 6}, 1, "Custom"},
    };
    for (const Case& c : cases) {
        SetFormat(0, c.dpi, c.width, c.height, true, 0);
        UIDlgTypeAndSize& page = Open();
        EXPECT_EQ(Values(page.m_sizeSet), c.sizes) << c.width << " x " << c.height;
        EXPECT_EQ(page.m_sizeSet->m_GetValue(), c.selected) << c.width << " x " << c.height;
        EXPECT_NE(page.m_root->m_FindText(c.customCaption), nullptr) << c.customCaption;
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    }
}

// One page goes through all the clicks, each starting from the format the last one left, so a step
// cannot be moved or removed without changing the sizes expected after it.
TEST_F(TypeAndSizePage, ChoicesChangeTheFormatAndThePageFollows)
{
    SetFormat(1, 96, 1024, 768, false, 1);
    UIDlgTypeAndSize& page = Open();
    Click(page, page.m_orientationSet, 0);
    EXPECT_EQ(Format().m_width, 768);
    EXPECT_EQ(Format().m_height, 1024);
    // Back to wide first, because the size given by the next change of quality depends on the
    // shape.
    Click(page, page.m_orientationSet, 1);
    Click(page, page.m_qualitySet, 300);
    EXPECT_EQ(Format().m_dpi, 300);
    EXPECT_EQ(Format().m_width, 11);
    EXPECT_EQ(Format().m_height, 8);
    // Among the wide sizes at 300 dpi preset 1 is 14 x 8.5.
    Click(page, page.m_sizeSet, 1);
    EXPECT_EQ(Format().m_width, 14);
    EXPECT_EQ(Format().m_height, 8.5);
    // Square keeps neither side of 14 x 8.5 but takes 8 x 8.
    Click(page, page.m_orientationSet, 2);
    EXPECT_EQ(Format().m_width, 8);
    EXPECT_EQ(Format().m_height, 8);
    // The size is chosen anew and not converted: 8 inches at 96 dpi would be 768, yet the width
    // becomes 1024.
    Click(page, page.m_qualitySet, 96);
    EXPECT_EQ(Format().m_width, 1024);
    // The shape is still square, so preset 4 is 800 wide here, whereas among the tall sizes it is
    // 480 x 600.
    Click(page, page.m_sizeSet, 4);
    EXPECT_EQ(Format().m_width, 800);
    EXPECT_EQ(page.m_sizeSet->m_GetValue(), 4);
    Click(page, page.m_croppingSet, 2);
    EXPECT_EQ(Format().m_cropped, 2);
    // While all floors share one image the cropping cannot change.
    Click(page, page.m_floorsSet, 1);
    EXPECT_TRUE(Format().m_allFloors);
    // The button is still there; only its action is disabled.
    EXPECT_FALSE(page.m_croppingSet->m_GetButton(1)->m_action->IsEnabled());
    // A PDF is brought into range at once and the page offers only its
    // choices.
    Click(page, page.m_fileTypeSet, 2);
    EXPECT_EQ(Format().m_format, 2);
    EXPECT_EQ(Format().m_dpi, 300);
    EXPECT_EQ(Format().m_width, 8);
    EXPECT_EQ(Format().m_height, 11);
    EXPECT_EQ(Values(page.m_qualitySet), std::vector<int32_t>({300}));
    EXPECT_EQ(Values(page.m_orientationSet), std::vector<int32_t>({1, 0}));
    // A PDF has no square shape, so the 800 x 800 image ends up tall, at 8 x 11.
    EXPECT_EQ(page.m_orientationSet->m_GetValue(), 0);
}

TEST_F(TypeAndSizePage, OnlyAPngKeepsItsTransparentBackground)
{
    SetFormat(1, 96, 1024, 768, false, 0);
    Format().m_styleSettings = "fc=1;trn=1";
    UIDlgTypeAndSize& page = Open();
    // A change that does not touch the style leaves the transparency alone and asks for no
    // previews.
    Click(page, page.m_floorsSet, 1);
    EXPECT_EQ(Format().m_styleSettings, "fc=1;trn=1");
    EXPECT_FALSE(page.m_refreshPreviews);
    // Only the "trn" entry goes and "fc" stays. As the look of the image changes, the page also
    // marks its previews for refreshing.
    Click(page, page.m_fileTypeSet, 0);
    EXPECT_EQ(Format().m_styleSettings, "fc=1");
    EXPECT_TRUE(page.m_refreshPreviews);
}

TEST_F(TypeAndSizePage, ARefusedChangeIsUndoneAndAnAcceptedOneRefreshesThePreviews)
{
    SetFormat(1, 96, 1024, 768, false, 0);
    UIDlgTypeAndSize& page = Open();
    // The result holds the page weakly, so it does not keep a closed page alive.
    const std::weak_ptr<UIDlgTypeAndSize> weak = FindOnDialogStack(editor, &page);
    // Both snapshots are needed: the old values are what a refusal restores, and the sent ones
    // show whether the format has changed since the request.
    const ImageFormatValues before = ImageFormatValues::m_Of(Format());
    Format().m_width = 768;
    Format().m_height = 1024;
    const ImageFormatValues sent = ImageFormatValues::m_Of(Format());
    const auto result = [&](const std::string& error, const nlohmann::json& reply) {
        auto made = std::make_shared<UIDlgTypeAndSize::UpdateImageFormatApiResult>(weak, false, before);
        made->m_sent = sent;
        made->m_errorText = error;
        made->m_statusCode = error.empty() ? 200 : 500;
        made->m_jsonReply = reply;
        return made;
    };
    // Comes before the search for the preview, which the export role provides.
    InstallExport(editor, nullptr, nullptr);
    ImagePreview* preview = FindImagePreview(editor);
    ASSERT_NE(preview, nullptr);
    // A preview asked for starts its shade.
    const auto requestsPreview = [&](const std::shared_ptr<CAction>& action) {
        // Cleared first, so a shade found after the run was started by this very action.
        preview->m_loadingAnimation.reset();
        Run(action);
        return preview->m_loadingAnimation != nullptr;
    };

    // A later change the service took stays.
    Format().m_width = 900;
    EXPECT_FALSE(requestsPreview(result("500", nullptr)));
    EXPECT_EQ(Format().m_width, 900);
    // Matches the sent values again, so the next refusal does restore.
    Format().m_width = 768;
    // A refusal in the reply, or a failed request, restores the format.
    EXPECT_FALSE(requestsPreview(result("", {{"strFailed", "Not allowed"}})));
    EXPECT_EQ(Format().m_width, 1024);
    EXPECT_EQ(Format().m_height, 768);
    Format().m_width = 768;
    Format().m_height = 1024;
    // A failed request must not use up the mark; it waits for the next accepted answer.
    page.m_refreshPreviews = true;
    EXPECT_FALSE(requestsPreview(result("500", nullptr)));
    EXPECT_EQ(Format().m_width, 1024);
    EXPECT_TRUE(page.m_refreshPreviews);

    // The mark left from the failed request makes this answer refresh the previews and is then
    // cleared. With it cleared, "invalidatedImages" decides: false starts nothing, true does.
    EXPECT_TRUE(requestsPreview(result("", {{"strFailed", ""}})));
    EXPECT_FALSE(page.m_refreshPreviews);
    EXPECT_FALSE(requestsPreview(result("", {{"strFailed", ""}, {"invalidatedImages", false}})));
    EXPECT_TRUE(requestsPreview(result("", {{"invalidatedImages", true}})));
    // A refusal the request layer passes on without an error text.
    Format().m_width = 768;
    Format().m_height = 1024;
    // Error text and reply are both empty, so the status of 401 alone has to count as a refusal.
    auto unauthorised = result("", nullptr);
    unauthorised->m_statusCode = 401;
    EXPECT_FALSE(requestsPreview(unauthorised));
    EXPECT_EQ(Format().m_width, 1024);
}

TEST_F(TypeAndSizePage, TheCustomSizeIsTypedCheckedAndSent)
{
    SetFormat(0, 96, 1024, 768, false, 0);
    UIDlgTypeAndSize& page = Open();
    Click(page, page.m_sizeSet, 7);
    auto* custom = dynamic_cast<UIDlgCustomSize*>(ui->m_GetDialogGroup().m_GetTop());
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->m_GetName(), "UIDlgCustomSize(2d)");
    // Choosing custom alone changes nothing.
    EXPECT_EQ(Format().m_width, 1024);
    // Click built only the page beneath; the text boxes of the new dialog exist once it has been
    // built itself.
    Build(*custom);
    ASSERT_TRUE(custom->m_widthBox && custom->m_heightBox && custom->m_errorText);
    const std::weak_ptr<UIDlgCustomSize> weak = FindOnDialogStack(editor, custom);
    const auto save = [&](const char* width, const char* height) {
        static_cast<tarvex_test::StandInTextBox&>(*custom->m_widthBox->m_control).m_text = width;
        static_cast<tarvex_test::StandInTextBox&>(*custom->m_heightBox->m_control).m_text = height;
        Run(std::make_shared<UIDlgCustomSize::Save>(weak));
    };
    struct Refusal {
        const char* width;
        const char* height;
        const char* message;
    };
    // The order of the checks shows in the second row: "1200.5" is reported although the height is
    // unreadable too. 99 is one below the smallest size allowed.
    const Refusal refusals[] = {
        {"", "900", "Please enter a width and height"},
        {"1200.5", "x", "Please use whole numbers only."},
        {"1200", "abc", "Please enter a valid height"},
        {"1200", "99", "Minimum 100 pixels"},
    };
    for (const Refusal& r : refusals) {
        save(r.width, r.height);
        EXPECT_EQ(ui->m_GetDialogGroup().m_GetTop(), custom) << r.message;
        EXPECT_EQ(custom->m_errorText->m_text, r.message);
        EXPECT_EQ(Format().m_width, 1024) << r.message;
    }
    // Text after a whole number is ignored, so "1200 px" counts as 1200. The accepted Save closes
    // the dialog, and the pointer to it must not be used from here on.
    save("1200 px", "900");
    EXPECT_EQ(ui->m_GetDialogGroup().m_GetTop(), &page);
    EXPECT_EQ(Format().m_width, 1200);
    EXPECT_EQ(Format().m_height, 900);
    // Until it is built again the page still shows the selection made for 1024 x 768.
    Build(page);
    EXPECT_EQ(page.m_sizeSet->m_GetValue(), 7);
    EXPECT_NE(page.m_root->m_FindText("Custom (1200x900)"), nullptr);
}

} // namespace TypeAndSizeTest
