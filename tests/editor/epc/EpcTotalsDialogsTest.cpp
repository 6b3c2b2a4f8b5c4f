// The EPC totals dialogs on the headless editor: the floor page sized to its
// measured lines with continuation lines and the alternative-wall link only
// for a net area, the extension figures and titles, the breakdown alert, a
// floor deleted after its dialog was built, and a floor never prepared in
// the energy view.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/epc/EpcTotalsDialogs.h"
#include "editor/epc/FloorTotalsTexts.h"
#include "mesh/FloorHeatLossInfo.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "strings/Strings.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/FixedWidthMeasurer.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"

namespace EpcTotalsDialogsTest {

using namespace Tarvex::editor::ui;
using Tarvex::editor::FloorTotalsEntry;

// The escaped bytes are the UTF-8 form of the superscript two, so the text does not depend on the
// encoding of the source.
const std::string kSq = "m\xC2\xB2";

// The plan comes from the base and the editor is a member, so the editor is destroyed before the
// plan. A test adds its rooms first and then calls build() itself before it makes a dialog.
struct DialogScene : tarvex_test::RealMeshPlan {
    tarvex_test::HeadlessEditor editor;

    DialogScene()
    {
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
    }
    ~DialogScene() { editor.m_data.reset(); }
    DialogScene(const DialogScene&) = delete;
    DialogScene& operator=(const DialogScene&) = delete;

    // Measures with the dialog's own normal text size, so that an expected page width follows the
    // style. If the editor's measurer is of another type, the test is marked as failed and 0.0
    // returned instead of a null pointer being used.
    double widthOf(const CppUIDialog2& dialog, const std::string& text)
    {
        auto* measurer = dynamic_cast<tarvex_test::FixedWidthMeasurer*>(editor.m_GetTextMeasurer());
        EXPECT_TRUE(measurer);
        return measurer ? measurer->m_WidthOf(text, dialog.m_GetStyle().m_normalTextStyle.m_size) : 0.0;
    }
};

// Shown, and a link or plain text.
enum class Shown { missing, text, link };

// A link is told from plain text by the element's dynamic type. Null has to be ruled out first,
// because the cast of a null pointer also gives null and a missing text would count as plain text.
Shown HowShown(CppUIDialog2& dialog, const std::string& text)
{
    CppUIText2* found = dialog.m_root->m_FindText(text);
    if (!found)
        return Shown::missing;
    return dynamic_cast<CppUITextWithinClickable*>(found) ? Shown::link : Shown::text;
}

TEST(EpcTotalsDialogs, ExtensionTitles)
{
    tarvex_test::HeadlessEditor editor;
    const Tarvex::editor::Strings* strings = editor.m_GetStrings();
    // The numbering is not in step with the titles: 3 and 4 are taken by "Alternative" and
    // "Exclude", so the third and fourth extensions have the values 5 and 6. Values beyond the
    // known ones, negative ones included, fall back to "Alternative".
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {0, "Main House"},  {1, "Extension 1"}, {2, "Extension 2"},  {3, "Alternative"},
        {4, "Exclude"},     {5, "Extension 3"}, {6, "Extension 4"},  {7, "N/S Conservatory"},
        {8, "Alternative"}, {9, "Alternative"}, {-1, "Alternative"}, {42, "Alternative"},
    };
    for (const auto& [extension, title] : cases) {
        EXPECT_EQ(GetExtensionTitle(extension, strings), title) << extension;
        EXPECT_EQ(GetExtensionTitle(extension, nullptr), title) << extension;
    }
}

TEST(EpcTotalsDialogs, FloorPageOfAnEmptyFloorTakesTheSizeOfItsLines)
{
    DialogScene scene;
    scene.build();
    UIDlgEPCFloorTotalsCpp dialog(scene.editor, scene.floor);
    // The page has 19 entries of one line each at 12 per line, plus 64 for the rest, which gives
    // 292. A new entry on the page, or a value that wraps, changes this sum.
    EXPECT_EQ(dialog.m_root->m_fixedHeight, 19 * 12 + 64);
    // The widest value line of an empty floor is the alternative-wall text.
    EXPECT_EQ(dialog.m_root->m_fixedWidth, static_cast<int32_t>(scene.widthOf(dialog, "(No alternative walls)")) + 191);
    EXPECT_EQ(HowShown(dialog, "(No alternative walls)"), Shown::text);
    EXPECT_EQ(HowShown(dialog, "Floor Totals"), Shown::text);
    EXPECT_EQ(HowShown(dialog, "External openings:"), Shown::text);
}

TEST(EpcTotalsDialogs, EntryRowsAddContinuationLinesAndLinkOnlyANetArea)
{
    DialogScene scene;
    scene.build();
    UIDlgEPCFloorTotalsCpp dialog(scene.editor, scene.floor);
    const auto info = std::make_shared<Tarvex::FloorHeatLossInfo>();
    auto rows = dialog.m_root->m_AddRowSet();

    const std::string longLine = "Single radiators: 3, Double radiators: 2, with 3 TRVs (60%)";
    // Three values make three lines, 3 x 12 = 36, and the width returned is that of the widest
    // value, the middle one, cut to a whole number.
    const auto [height, width]
        = dialog.m_AddEntryRows(scene.editor, *rows, FloorTotalsEntry{"Radiators:", {"x", longLine, "y"}}, info);
    EXPECT_EQ(height, 36);
    EXPECT_EQ(width, static_cast<int32_t>(scene.widthOf(dialog, longLine)));
    EXPECT_EQ(HowShown(dialog, longLine), Shown::text);

    const auto blank = dialog.m_AddEntryRows(scene.editor, *rows, FloorTotalsEntry{}, info);
    // An entry without title and values still takes one line of height, which makes the blank rows
    // between groups. The extra parentheses keep the macro from splitting its arguments at the
    // commas of the pair.
    EXPECT_EQ(blank, (std::pair<int32_t, int32_t>{12, 0}));

    const std::string area = "12.50" + kSq;
    // The link needs both the alternative-wall title and a value that is an area: the next two
    // calls change one of these at a time and get plain text.
    dialog.m_AddEntryRows(scene.editor, *rows, FloorTotalsEntry{"Alt wall area:", {area}}, info);
    EXPECT_EQ(HowShown(dialog, area), Shown::link);
    dialog.m_AddEntryRows(scene.editor, *rows, FloorTotalsEntry{"Alt wall area:", {"** Please check room heights **"}},
                          info);
    EXPECT_EQ(HowShown(dialog, "** Please check room heights **"), Shown::text);
    // The figure differs from the one above because the search covers the whole dialog and could
    // find the earlier link.
    const std::string other = "7.00" + kSq;
    dialog.m_AddEntryRows(scene.editor, *rows, FloorTotalsEntry{"Floor area:", {other}}, info);
    EXPECT_EQ(HowShown(dialog, other), Shown::text);
}

TEST(EpcTotalsDialogs, FloorNeverPreparedInTheEnergyViewGetsItsHeatLossRuns)
{
    DialogScene scene;
    scene.rectangle(0, 0, 4000, 3000);
    scene.build();
    // Without draw data the heat-loss information cannot come from the energy view, so the call
    // below has to work it out from the floor.
    ASSERT_FALSE(scene.editor.m_drawData);
    const auto info = MakeEpcHeatLossInfo(scene.editor, scene.floor, std::nullopt);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->m_GetRuns().empty());
    // The room's four outer walls are heat-loss walls.
    UIDlgEPCFloorTotalsCpp dialog(scene.editor, scene.floor);
    // 2 x (4000 + 3000) mm = 14000 mm, shown as 14.00m.
    EXPECT_EQ(HowShown(dialog, "14.00m"), Shown::text);
}

TEST(EpcTotalsDialogs, DialogsOutliveTheirFloor)
{
    DialogScene scene;
    scene.rectangle(0, 0, 4000, 3000);
    scene.build();
    std::shared_ptr<CppUIDialog2> floorDialog
        = Tarvex::editor::MakeEpcTotalsDialog(scene.editor, scene.floor, std::nullopt);
    // A number picks the dialog of that extension and an absent one the dialog of the whole floor,
    // so extension 0 is not the same as none.
    std::shared_ptr<CppUIDialog2> extensionDialog = Tarvex::editor::MakeEpcTotalsDialog(scene.editor, scene.floor, 0);
    ASSERT_TRUE(std::dynamic_pointer_cast<UIDlgEPCFloorTotalsCpp>(floorDialog));
    ASSERT_TRUE(std::dynamic_pointer_cast<UIDlgEPCExtensionTotalsCpp>(extensionDialog));
    EXPECT_FALSE(Tarvex::editor::MakeEpcTotalsDialog(scene.editor, nullptr, std::nullopt));

    // The plan's current floor, its floor list and the scene hold the floor. Once all three let
    // go, the weak pointer can expire only if neither dialog owns the floor, and the dialogs then
    // have to answer from what they took in when they were made.
    const std::weak_ptr<CFloor> gone = scene.floor;
    scene.plan->m_currentFloor.reset();
    scene.plan->m_floors.clear();
    scene.floor.reset();
    ASSERT_TRUE(gone.expired());
    EXPECT_EQ(HowShown(*floorDialog, "14.00m"), Shown::text);
    EXPECT_EQ(HowShown(*extensionDialog, "Floor area:"), Shown::text);
}

TEST(EpcTotalsDialogs, ExtensionFiguresOfARoomlessExtension)
{
    DialogScene scene;
    scene.rectangle(0, 0, 4000, 3000);
    scene.build();
    UIDlgEPCExtensionTotalsCpp dialog(scene.editor, scene.floor, 5);
    EXPECT_EQ(dialog.m_root->m_fixedWidth, 420);
    EXPECT_EQ(dialog.m_root->m_fixedHeight, 150);
    EXPECT_EQ(HowShown(dialog, "Extension 3"), Shown::text);
    EXPECT_EQ(HowShown(dialog, "0.00" + kSq), Shown::text);
    EXPECT_EQ(HowShown(dialog, "(No alternative walls)"), Shown::text);
    EXPECT_EQ(HowShown(dialog, "Party wall length:"), Shown::text);
}

// Heat-loss information with a fixed gross alternative-wall area and no runs
// (so no openings): the net area is the gross one.
struct FixedAltWallArea : Tarvex::FloorHeatLossInfo {
    explicit FixedAltWallArea(int64_t value) : area(value) { }
    int64_t m_GetAlternativeWallArea() const override { return area; }
    int64_t area;
};

TEST(EpcTotalsDialogs, TheAltWallLinkQueuesTheBreakdownAlert)
{
    DialogScene scene;
    struct Case {
        int64_t area;
        const char* gross;
    };
    // Areas are in square millimetres: -1,500,000 becomes -1.50, and 12,345,678 is 12.345678
    // square metres, rounded to 12.35.
    for (const Case& c : {Case{0, "0.00"}, Case{-1'500'000, "-1.50"}, Case{12'345'678, "12.35"}}) {
        const std::string expected = std::string("Breakdown, in square metres:\r\n- Alt wall area: ") + c.gross
            + "\r\n- Less window area: 0.00\r\n- Less other area: 0.00\r\n- Net area: " + c.gross;
        const auto action = std::make_shared<UIDlgEPCExtensionTotalsCpp::OnClickAltWallArea>(
            std::make_shared<FixedAltWallArea>(c.area));
        scene.editor.m_QueueActionWithSource(action, "EpcTotalsDialogsTest");
        scene.editor.m_RunScheduledPasses();
        ASSERT_NE(scene.editor.m_ShownAlert(), nullptr) << c.gross;
        EXPECT_EQ(scene.editor.m_ShownAlert()->m_text, expected);
        scene.editor.m_AnswerAlert(true);
    }
}

} // namespace EpcTotalsDialogsTest
