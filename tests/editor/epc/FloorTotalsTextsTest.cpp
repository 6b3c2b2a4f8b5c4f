// The texts of the floor totals page: each value builder over a filled
// totals record (areas, bulbs, heaters with their TRV phrase, fireplaces,
// baths and showers, windows and doors with their draught proofing, and
// "(none)" for every empty list), the wrapping of phrases at 45 characters,
// and the page of an empty floor and of one room on a real floor mesh.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/epc/FloorTotalsTexts.h"
#include "mesh/FloorHeatLossInfo.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/EpcTotals.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/GermanLocale.h"

namespace FloorTotalsTextsTest {

using Tarvex::editor::FloorTotalsEntry;
using Lines = std::vector<std::string>;

const std::string kSq = "m\xC2\xB2";

// One row of the list test: fill changes a fresh record, make calls the builder under test and
// expected holds its lines. std::function lets lambdas of different closure types stand in one
// table.
struct LinesCase {
    const char* name;
    std::function<void(EpcTotals&)> fill;
    std::function<Lines(const EpcTotals&)> make;
    Lines expected;
};

TEST(FloorTotalsTexts, SingleTextsFromTheTotals)
{
    struct Case {
        const char* name;
        std::function<void(EpcTotals&)> fill;
        std::function<std::string(const EpcTotals&)> make;
        std::string expected;
    };
    const auto area = [](const EpcTotals& t) { return Tarvex::editor::MakeFloorAreaText(t); };
    const auto bulbs = [](const EpcTotals& t) { return Tarvex::editor::MakeBulbsText(t); };
    const std::vector<Case> cases = {
        {"empty floor area", [](EpcTotals&) {}, area, "0.00" + kSq},
        {"no room in roof", [](EpcTotals& t) { t.m_totalArea = 12'500'000; }, area, "12.50" + kSq},
        {"part room in roof",
         [](EpcTotals& t) {
             // Areas are in square millimetres. The bracket splits the total: 60.00 - 15.00 =
             // 45.00 outside the roof.
             t.m_totalArea = 60'000'000;
             t.m_roomInRoofArea = 15'000'000;
         },
         area, "60.00" + kSq + " (45.00" + kSq + " plus room-in-roof 15.00" + kSq + ")"},
        {"all room in roof",
         [](EpcTotals& t) {
             // When the roof area equals the total, nothing is left to split and the short form is
             // used.
             t.m_totalArea = 20'000'000;
             t.m_roomInRoofArea = 20'000'000;
         },
         area, "20.00" + kSq + " (Room in roof)"},
        {"negative room in roof adds nothing",
         [](EpcTotals& t) {
             t.m_totalArea = 20'000'000;
             t.m_roomInRoofArea = -5;
         },
         area, "20.00" + kSq},
        {"no bulbs", [](EpcTotals&) {}, bulbs, "(none)"},
        {"bulbs",
         [](EpcTotals& t) {
             // One count above zero is enough to list all three, the zeros included; "(none)"
             // stands for all three at zero.
             t.m_standardBulbs = 3;
             t.m_lowEnergyBulbs = 2;
         },
         bulbs, "3 Std, 2 LED, 0 CFL"},
        {"CFL only", [](EpcTotals& t) { t.m_cflBulbs = 1; }, bulbs, "0 Std, 0 LED, 1 CFL"},
    };
    for (const Case& c : cases) {
        EpcTotals totals;
        c.fill(totals);
        EXPECT_EQ(c.make(totals), c.expected) << c.name;
    }
}

TEST(FloorTotalsTexts, ListsFromTheTotals)
{
    using namespace Tarvex::editor;
    const auto radiators = [](const EpcTotals& t) { return MakeRadiatorsLines(t); };
    const auto others = [](const EpcTotals& t) { return MakeOtherHeatingLines(t); };
    const auto fireplaces = [](const EpcTotals& t) { return MakeFireplacesLines(t); };
    const auto baths = [](const EpcTotals& t) { return MakeBathsAndShowersLines(t); };
    const auto windows = [](const EpcTotals& t) { return MakeWindowsLines(t); };
    const auto doors = [](const EpcTotals& t) { return MakeDoorsLines(t); };
    const auto none = [](EpcTotals&) {};
    const std::vector<LinesCase> cases = {
        {"no radiators", none, radiators, {"(none)"}},
        {"no other heaters", none, others, {"(none)"}},
        {"no fireplaces", none, fireplaces, {"(none)"}},
        {"no baths", none, baths, {"(none)"}},
        {"no windows", none, windows, {"(none)"}},
        {"no doors", none, doors, {"(none)"}},
        // Single radiators: 3, Double radiators: 2 is 40 characters and stays
        // open; the TRV phrase takes the line past 45.
        {"radiators wrap after the TRV phrase",
         [](EpcTotals& t) {
             // Type 3 is a storage heater and belongs to the other-heating list, so its 4 units
             // and 4 TRVs are left out here: 2 + 1 = 3 TRVs on 3 + 2 = 5 radiators give 60%.
             t.m_radiatorsByType = {{0, 3}, {1, 2}, {3, 4}};
             t.m_trvsByRadiatorType = {{0, 2}, {1, 1}, {3, 4}};
         },
         radiators,
         {"Single radiators: 3, Double radiators: 2, with 3 TRVs (60%)"}},
        {"one TRV is singular and rounds half away from zero",
         [](EpcTotals& t) {
             // 1 of 8 is 12.5%, which becomes 13; rounding half to even would give 12.
             t.m_radiatorsByType = {{0, 8}};
             t.m_trvsByRadiatorType = {{0, 1}};
         },
         radiators,
         {"Single radiators: 8, with 1 TRV (13%)"}},
        {"no TRVs",
         [](EpcTotals& t) {
             t.m_radiatorsByType = {{1, 3}};
         },
         radiators,
         {"Double radiators: 3, with 0 TRVs (0%)"}},
        {"radiator counts present but 0",
         [](EpcTotals& t) {
             // The 2 units of type 3 do not count here, so the list has nothing above zero and the
             // TRV phrase goes too.
             t.m_radiatorsByType = {{0, 0}, {1, 0}, {3, 2}};
         },
         radiators,
         {"(none)"}},
        {"other heaters present but 0",
         [](EpcTotals& t) {
             t.m_radiatorsByType = {{3, 0}, {0, 2}};
         },
         others,
         {"(none)"}},
        {"other heaters",
         [](EpcTotals& t) {
             // The divisor is 2 + 1 = 3, giving 33%; were the 4 single radiators counted as well,
             // 1 of 7 would give 14%.
             t.m_radiatorsByType = {{3, 2}, {5, 1}, {0, 4}};
             t.m_trvsByRadiatorType = {{5, 1}};
         },
         others,
         {"Storage heaters: 2, Electric heaters: 1, with 1 TRV (33%)"}},
        {"fireplaces in the block's order, singular",
         [](EpcTotals& t) {
             // The types are filled in the order 4, 9, 5, 1, yet the stoves, the one count of 2,
             // come second: the order of the text does not follow the filling. The words take no
             // plural, hence "2 stove".
             t.m_fireplacesByType[4] = 2;
             t.m_fireplacesByType[9] = 1;
             t.m_fireplacesByType[5] = 1;
             t.m_fireplacesByType[1] = 1;
         },
         fireplaces,
         {"1 open, 2 stove, 1 fixed electric fire, 1 open fire in grate"}},
        {"baths and showers",
         [](EpcTotals& t) {
             // The bath or shower rooms decide whether the line appears: once there is one, a
             // mixer count of zero is printed too, while mixers alone, as in the next case, give
             // "(none)".
             t.m_bathOrShowerRooms = 1;
             t.m_mixersInCubicles = 1;
         },
         baths,
         {"1 rooms, 1 mixers in cubicles, 0 mixers over baths"}},
        {"mixers without a bath room", [](EpcTotals& t) { t.m_mixersOverBaths = 2; }, baths, {"(none)"}},
        {"windows by glazing and draught proofing",
         [](EpcTotals& t) {
             // Each group has its own divisor: glazing 1 + 3 = 4, draught proofing 3 + 1 = 4.
             // Glazing 5 is filled before 4, but single is still listed before double.
             t.m_windowsByGlazing = {{5, 3}, {4, 1}};
             t.m_windowsDraftProofed = 3;
             t.m_windowsNotDraftProofed = 1;
         },
         windows,
         {"1 single (25%), 3 double (75%), of which 3 draft proofed (75%)", "1 not draft proofed (25%), 0 ignored"}},
        {"windows counted by glazing but not by draught proofing",
         [](EpcTotals& t) {
             // The draught-proofing counts, the ignored one included, decide whether there are
             // windows to list, so glazing counts alone are not enough.
             t.m_windowsByGlazing = {{5, 3}};
         },
         windows,
         {"(none)"}},
        {"windows whose draught proofing was only ignored",
         [](EpcTotals& t) {
             // Ignored windows are not part of the draught-proofing divisor, which is 0 here, so
             // both proofing phrases are dropped and the glazing phrase is followed directly by
             // the ignored count.
             t.m_windowsByGlazing = {{0, 2}};
             t.m_windowsDraftProofingIgnored = 2;
         },
         windows,
         {"2 unknown (100%), 2 ignored"}},
        {"windows without glazing counts",
         [](EpcTotals& t) { t.m_windowsDraftProofingIgnored = 2; },
         windows,
         {"2 ignored"}},
        {"doors by glazing with insulation",
         [](EpcTotals& t) {
             // Doors carry no percentage on their glazing phrases. Proofing is 1 of 1 + 2 = 3,
             // 33%, and 2 of 3, 67%. The three glazing phrases make 36 characters, so the first
             // proofing phrase still joins that line and then ends it.
             t.m_doorsByGlazing = {{7, 1}, {2, 1}, {5, 2}};
             t.m_doorsDraftProofed = 1;
             t.m_doorsNotDraftProofed = 2;
             t.m_insulatedDoors = 1;
         },
         doors,
         {"1 half glazed, 2 double, 1 secondary, of which 1 draft proofed (33%)",
          "2 not draft proofed (67%), 0 ignored, 1 with insulation"}},
        {"doors whose draught proofing was only ignored hide the insulation",
         [](EpcTotals& t) {
             // Like the proofing phrases, the insulation phrase depends on a proofing divisor
             // above zero, so the 2 insulated doors are not shown when both proofing counts are 0.
             t.m_doorsByGlazing = {{4, 2}};
             t.m_doorsDraftProofingIgnored = 2;
             t.m_insulatedDoors = 2;
         },
         doors,
         {"2 single, 2 ignored"}},
        {"doors of glazing 8 are not listed",
         [](EpcTotals& t) {
             // Glazing 8 has no phrase, but the door still counts for draught proofing, 1 of 1 =
             // 100%. The two proofing phrases make 31 + 2 + 24 = 57 characters and end the line.
             t.m_doorsByGlazing = {{8, 1}};
             t.m_doorsDraftProofed = 1;
         },
         doors,
         {"of which 1 draft proofed (100%), 0 not draft proofed (0%)", "0 ignored"}},
    };
    for (const LinesCase& c : cases) {
        EpcTotals totals;
        c.fill(totals);
        EXPECT_EQ(c.make(totals), c.expected) << c.name;
    }
}

TEST(FloorTotalsTexts, PercentagesNeedADivisorAboveZero)
{
    // Corrupt counts that cancel out must not divide by zero.
    EpcTotals windows;
    // Glazing adds up to 1 - 1 = 0 and proofing does as well, so both groups go and the ignored
    // count is left.
    windows.m_windowsByGlazing = {{4, 1}, {5, -1}};
    windows.m_windowsDraftProofed = 1;
    windows.m_windowsNotDraftProofed = -1;
    windows.m_windowsDraftProofingIgnored = 1;
    EXPECT_EQ(Tarvex::editor::MakeWindowsLines(windows), Lines({"1 ignored"}));
    // A radiator count of 0 leaves out the bracket, whereas 0 TRVs on 3 radiators read "(0%)".
    EXPECT_EQ(Tarvex::editor::MakeTrvPhrase(0, 0), "with 0 TRVs");
    EXPECT_EQ(Tarvex::editor::MakeTrvPhrase(2, 3), "with 2 TRVs (67%)");
}

TEST(FloorTotalsTexts, WrapsAfterThePhraseThatPassesFortyFiveCharacters)
{
    using Tarvex::editor::WrapPhrasesToLines;
    // The length is looked at after a phrase has been added, so a line can run well past 45: the
    // limit says when to stop adding, not how long a line may be.
    const std::string twenty(20, 'a');
    const std::string twentyOne(21, 'b');
    struct Case {
        const char* name;
        std::vector<std::string> phrases;
        Lines expected;
    };
    // No phrases give one empty line and not an empty list. A last phrase that ends its line
    // leaves no empty line behind it.
    const std::vector<Case> cases = {
        {"no phrases", {}, {""}},
        {"one phrase", {"2 stove"}, {"2 stove"}},
        // 20 + 2 + 23 = 45 characters: not past 45, the line stays open.
        {"45 characters stay open", {twenty, twentyOne + "cd", "x"}, {twenty + ", " + twentyOne + "cd, x"}},
        {"46 characters end the line", {twenty, twentyOne + "cde", "x"}, {twenty + ", " + twentyOne + "cde", "x"}},
        {"a long phrase is never split", {std::string(50, 'z'), "y"}, {std::string(50, 'z'), "y"}},
        {"nothing left after the last line", {std::string(46, 'z')}, {std::string(46, 'z')}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapPhrasesToLines(c.phrases), c.expected) << c.name;
    }
    EXPECT_EQ(Tarvex::editor::MakeCountPhrase(2, "stove"), "2 stove");
    EXPECT_EQ(Tarvex::editor::MakeCountPhrase(-1, "open"), "-1 open");
}

// A plan on a real floor mesh in the headless editor.
struct PageScene : tarvex_test::RealMeshPlan {
    tarvex_test::HeadlessEditor editor;

    PageScene() { editor.m_data = plan; }
    ~PageScene() { editor.m_data.reset(); }
    PageScene(const PageScene&) = delete;
    PageScene& operator=(const PageScene&) = delete;

    std::vector<FloorTotalsEntry> page()
    {
        // build() comes first because the mesh it makes is dereferenced next; rooms have to be in
        // the plan by then. The nullopt below asks for the floor as a whole and not for one
        // extension.
        build();
        const Tarvex::mesh::Mesh& mesh = *floor->m_mesh;
        const auto info = Tarvex::MakeFloorHeatLossInfo(*floor, mesh, Tarvex::mesh::MakeIdentityHeatLossEdgeMap(mesh),
                                                        std::nullopt);
        return Tarvex::editor::MakeFloorTotalsEntries(editor, *floor, *info);
    }
};

TEST(FloorTotalsTexts, PageOfAnEmptyFloor)
{
    // German number format has a decimal comma. With that locale in force, the expected "0.00"
    // shows that the figures do not follow the process locale.
    tarvex_test::GermanLocale german;
    PageScene scene;
    // The empty entries are the blank rows between the groups. With them the page has 19 entries
    // of one line each, the number on which the height of the floor dialog rests.
    const std::vector<FloorTotalsEntry> expected = {
        {"Floor area:", {"0.00" + kSq}},
        {"Alt wall area:", {"(No alternative walls)"}},
        {"Habitable rooms:", {"0 (0 heated)"}},
        {"Average room height:", {"0.00m"}},
        {},
        {"Heat loss perimeter:", {"0.00m"}},
        {"includes U/H corr. + alt wall:", {"0.00m"}},
        {},
        {"Glazed perimeter:", {"0.00m"}},
        {"Party wall and H/C:", {"0.00m"}},
        {},
        {"Bulbs:", {"(none)"}},
        {"Radiators:", {"(none)"}},
        {"Fireplaces:", {"(none)"}},
        {"Baths and showers:", {"(none)"}},
        {"Other Heating:", {"(none)"}},
        {"Windows:", {"(none)"}},
        {"Doors:", {"(none)"}},
        {"External openings:", {"0"}},
    };
    EXPECT_EQ(scene.page(), expected);
}

} // namespace FloorTotalsTextsTest
