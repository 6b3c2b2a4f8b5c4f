// The link panels beside the toolbars: the EPC links (the choice of
// extension, one extension's figures rounded to tenths in either unit of the
// plan, the totals dialogs), the recently used wall heights of the open
// wall-height pad and the address bar with its cut address.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/FramePreparation.h"
#include "mesh/HeatLossRuns.h"
#include "mesh/Mesh.h"
#include "mesh/MeshService.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "strings/Strings.h"
#include "tests/support/FakeMeshService.h"
#include "tests/support/FixedHeatLoss.h"
#include "tests/support/GermanLocale.h"
#include "tests/ui/toolbars/BottomToolbarFixture.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIDialog2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"
#include "ui/HeatLossWallHeightPad.h"
#include "ui/UIDlgCenteredMessage.h"
#include "ui/UINumberPadCpp.h"
#include "ui/toolbars/Toolbars.h"
#include "ui/toolbars/UILinks.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::ui;

// The texts of a panel's texts and links, in layout order.
std::vector<std::string> PanelTexts(const CppUIMain2& panel)
{
    std::vector<std::string> texts;
    // Asking for texts alone is enough, because the captions of links are found this way too: the
    // lists expected below hold links such as "All" and "Main".
    for (const auto& placed : tarvex_test::WidgetsOf<CppUIText2>(panel))
        texts.push_back(placed.widget->m_text);
    return texts;
}

// The action of the panel's link with the text; fails the test without one.
std::shared_ptr<CAction> LinkAction(const CppUIMain2& panel, const std::string& text)
{
    // The whole caption must match and the first match wins, so a caption with a figure in it has
    // to be given with that figure. The failure does not end the test; the caller gets null.
    for (const auto& placed : tarvex_test::WidgetsOf<CppUIHyperlink2>(panel))
        if (placed.widget->m_caption && placed.widget->m_caption->m_text == text)
            return placed.widget->m_action;
    ADD_FAILURE() << "no link " << text;
    return {};
}

// The value is divided by the unit and written with one decimal: 2449 / 1000 = 2.449 gives "2.4",
// 2450 gives "2.5" and -2450 gives "-2.5", away from zero on both sides.
TEST(LinkPanelFigures, TenthsRoundHalvesAwayFromZeroWhateverTheLocale)
{
    struct Case {
        double value;
        double unitsPerOne;
        const char* text;
    };
    const std::vector<Case> cases = {
        {20040000.0, 1000000.0, "20.0"}, // 20.04 m²
        {12500000.0, 1000000.0, "12.5"}, {2449.0, 1000.0, "2.4"}, {2450.0, 1000.0, "2.5"},
        {2350.0, 1000.0, "2.4"},         {0.0, 1000.0, "0.0"},    {-2450.0, 1000.0, "-2.5"},
        {123456.0, 1000.0, "123.5"},
    };
    // Kept alive through the loop. German writes a decimal comma, so text formatted by the locale
    // would read "20,0" and fail.
    tarvex_test::GermanLocale german;
    for (const Case& c : cases)
        EXPECT_EQ(FormatLinksTenths(c.value, c.unitsPerOne), c.text) << c.value;
}

// ---- the EPC links ----------------------------------------------------------------------------------

// Real meshes, and heat-loss runs along the floor's edges that reach a room,
// one for each type and length given, in edge order.
class RunsAlongEdges : public Tarvex::mesh::MeshService {
public:
    struct Run {
        int32_t heatLossType;
        double length;
    };
    // Only the heat-loss query is replaced; meshes are still built by the base class. The
    // extension asked for is ignored and the same runs come back for each, so leaving out a room
    // of another extension has to happen outside this method.
    std::unique_ptr<Tarvex::FloorHeatLossQueries> m_MakeFloorHeatLossInfo(CFloor& floor,
                                                                          const Tarvex::mesh::Mesh* /*heatLossMesh*/,
                                                                          std::optional<int32_t> /*extension*/) override
    {
        auto info = std::make_unique<tarvex_test::FixedHeatLoss>();
        std::size_t next = 0;
        // A floor without a mesh gets an answer with no runs, not null.
        if (floor.m_mesh)
            for (const auto& edge : floor.m_mesh->m_edges) {
                const auto face = edge ? edge->m_GetFace() : nullptr;
                // Edges whose face has no room are passed over without using up a run. Once the
                // runs are used up the other edges get none; runs beyond the number of fitting
                // edges are dropped silently, so a test should not list more than the room has.
                if (next == runs.size() || !face || !face->m_room.lock())
                    continue;
                auto run = std::make_shared<Tarvex::mesh::MeshHeatLossInfo>();
                run->m_heatLossType = runs[next].heatLossType;
                // The length is carried by the distance between the two points, from 0 to the
                // length along one axis. They are not the edge's real position.
                run->m_points = {CRealPoint(0.0, 0.0), CRealPoint(runs[next].length, 0.0)};
                run->m_edge = edge;
                info->runs.push_back(run);
                ++next;
            }
        return info;
    }
    // Empty unless a test fills it, and read at each query, so it has to be set before the panel
    // is laid out.
    std::vector<Run> runs;
};

class EpcLinksTest : public tarvex_test::BottomToolbarFixture {
public:
    EpcLinksTest()
    {
        // Set directly and not through m_SetEnergyView, which also forgets the chosen extension
        // when it switches the view on.
        editor.m_energyView = 1;
        // A bedroom of the main building.
        room->m_namedAreas.front()->m_roomType = CNamedArea::s_roomTypeUnknown;
        room->m_namedAreas.front()->m_areaType = CNamedArea::s_areaBedroom;
        fixture.plan->m_services.meshService = &meshes;
        // Comes after the change of service, so the mesh is built by the service of this class.
        fixture.floor->m_RebuildMesh();
        // The area of the outline alone: 12 m².
        for (const auto& wall : room->m_walls)
            wall->m_sections.clear();
    }
    // The member service is destroyed before the base fixture, so the plan must not point to it
    // any longer by then.
    ~EpcLinksTest() override { fixture.plan->m_services.meshService = &fixture.meshes; }

    // The EPC links as the toolbar role makes them, built for the view.
    std::shared_ptr<UIEpcLinks> Make()
    {
        // A panel of another type gives null here. Build accepts null, so the test's own assertion
        // reports it.
        auto panel
            = std::dynamic_pointer_cast<UIEpcLinks>(toolbars->m_MakeLinksPanel(editor, "UIEpcLinks", 100, 44, 0, 5));
        Build(panel.get());
        return panel;
    }
    // Lays the panel out for the current state. A test calls it again after a click, because the
    // texts and links are read from the layout.
    void Build(CppUIMain2* panel)
    {
        if (!panel)
            return;
        PrepareToDrawStub prepare;
        panel->m_BuildUI(editor, prepare, editor.m_clientRect, editor.m_GetTextMeasurer(), 0, 1, 1, 96);
    }

    RunsAlongEdges meshes;
};

TEST_F(EpcLinksTest, WithoutAChosenExtensionEveryExtensionAndTheTotalsAreOffered)
{
    const auto panel = Make();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->m_GetLinksKind(), 1);
    EXPECT_EQ(ui->m_panels[FrameUi::s_energyLinksKey].lock(), panel) << "registered where the EPC links stand";
    EXPECT_EQ(PanelTexts(*panel),
              (std::vector<std::string>{"All", "Main", "Ext1", "Ext2", "Ext3", "Ext4", "Ext5", "Ext6", "NSCon",
                                        "Totals..."}));
    // Centred directly above the bottom toolbar.
    const CMRect rect = panel->m_GetRect();
    // Both halves are whole-number divisions and can each lose a half, hence the tolerance of 1.
    EXPECT_NEAR((rect.m_left + rect.m_right) / 2, editor.m_clientRect.m_right / 2, 1);
    EXPECT_LE(rect.m_bottom, Bottom()->m_GetRect().m_top);
    EXPECT_GT(rect.m_Width(), 0);
}

TEST_F(EpcLinksTest, AChosenExtensionShowsItsAreaHeightAndHeatLossInMetresInEitherUnitOfThePlan)
{
    // One room of 4000 x 3000: its area, its ceiling height and the heat
    // loss runs of types 0, 4 and 2 (not the party wall, type 1) round to
    // tenths; a room in the roof shows its area after the main area.
    meshes.runs = {{0, 4000.0}, {1, 3000.0}, {4, 2999.0}, {2, 1051.0}};
    struct Case {
        const char* name;
        int metres;
        int roomInRoof;
        int32_t ceiling;
        std::vector<std::string> texts;
    };
    // The area is 4000 * 3000 = 12000000, shown as 12.0 square metres. The counted runs add up to
    // 4000 + 2999 + 1051 = 8050, so 8.05 rounds to "8.1"; with the party wall it would be 11.05.
    // The ceilings 2449 and 2450 lie on either side of a rounding step and give 2.4 and 2.5. The
    // plan in feet shows metres as well.
    const std::vector<Case> cases = {
        {"metres", 1, 0, 2449, {"<<", "Main", "12.0m\u00B2", "Avg.Height:2.4m", "HL:8.1m"}},
        {"feet", 0, 0, 2450, {"<<", "Main", "12.0m\u00B2", "Avg.Height:2.5m", "HL:8.1m"}},
        {"room in roof", 1, 1, 2449, {"<<", "Main", "0.0m\u00B2 + RIR:12.0m\u00B2", "Avg.Height:2.4m", "HL:8.1m"}},
    };
    // The expected texts contain this wording, so a changed string table stops the test here and
    // does not look like a wrong figure.
    ASSERT_EQ(editor.m_GetStringsTable().m_AvgHeight(), "Avg.Height");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.plan->m_editInMetresOrFeet = c.metres;
        room->m_isRoomInRoof = c.roomInRoof;
        room->m_ceilingHeight = c.ceiling;
        toolbars->m_energyViewExtension = 0;
        const auto panel = Make();
        ASSERT_TRUE(panel);
        EXPECT_EQ(PanelTexts(*panel), c.texts);
    }
    // Another extension: nothing of this room counts.
    toolbars->m_energyViewExtension = 1;
    const auto panel = Make();
    ASSERT_TRUE(panel);
    EXPECT_EQ(PanelTexts(*panel), (std::vector<std::string>{"<<", "Ext1", "0.0m\u00B2", "Avg.Height:0.0m", "HL:0.0m"}));
}

TEST_F(EpcLinksTest, AnExtensionLinkChoosesItAndTheBackLinkAndTheSwitchForgetIt)
{
    auto panel = Make();
    ASSERT_TRUE(panel);
    fixture.floor->m_heatLossMesh.reset();
    RunAction(LinkAction(*panel, "Main"));
    EXPECT_EQ(toolbars->m_GetEnergyViewExtension(editor), std::optional<int32_t>(0));
    // Asked twice on purpose: reading the choice must not use it up, although it can be forgotten
    // when the view is switched on again.
    EXPECT_EQ(toolbars->m_GetEnergyViewExtension(editor), std::optional<int32_t>(0));
    EXPECT_FALSE(panel->m_GetLayoutList()) << "laid out again at the next preparation";
    Build(panel.get());
    // Calling front() on an empty vector is undefined, so the list is checked first.
    ASSERT_FALSE(PanelTexts(*panel).empty());
    EXPECT_EQ(PanelTexts(*panel).front(), "<<");
    EXPECT_EQ(PanelTexts(*panel)[1], "Main");

    RunAction(LinkAction(*panel, "<<"));
    EXPECT_EQ(toolbars->m_GetEnergyViewExtension(editor), std::nullopt);
    Build(panel.get());
    EXPECT_EQ(PanelTexts(*panel).front(), "All");

    RunAction(LinkAction(*panel, "Ext3"));
    // The stored value is not the number in the caption: "Ext3" is kept as 5, while "Ext1" is 1
    // and "Main" is 0. No value at all means every extension.
    EXPECT_EQ(toolbars->m_GetEnergyViewExtension(editor), std::optional<int32_t>(5));
    // Switched off the choice is kept; switched on again every extension
    // shows.
    editor.m_SetEnergyView(false);
    EXPECT_EQ(toolbars->m_GetEnergyViewExtension(editor), std::optional<int32_t>(5));
    editor.m_SetEnergyView(true);
    EXPECT_EQ(toolbars->m_GetEnergyViewExtension(editor), std::nullopt);
}

TEST_F(EpcLinksTest, TheFramesPreparationMakesThePanelOnlyInTheEnergyView)
{
    PrepareToDrawStub prepare;
    editor.m_layers->m_main.m_subLayers[5].prepare = true;
    PrepareToolbarsAndLinks(prepare, editor, 1);
    const auto panel = std::dynamic_pointer_cast<UIEpcLinks>(ui->m_panels[FrameUi::s_energyLinksKey].lock());
    ASSERT_TRUE(panel);
    EXPECT_EQ(PanelTexts(*panel).front(), "All");
    // The frame's preparation has laid the panel out as well as made it.
    EXPECT_TRUE(panel->m_GetLayoutList());
    // Out of the energy view no new panel is made.
    editor.m_energyView = 0;
    // The slot holds the panel weakly, but the local pointer above keeps the first panel alive.
    // Without clearing the slot the check below would find that old panel.
    ui->m_SetPanel(FrameUi::s_energyLinksKey, nullptr);
    // Asked for again, so that the missing panel is due to the energy view being off and not to a
    // layer that had nothing to prepare.
    editor.m_layers->m_main.m_subLayers[5].prepare = true;
    PrepareToolbarsAndLinks(prepare, editor, 0);
    EXPECT_FALSE(ui->m_panels[FrameUi::s_energyLinksKey].lock());
}

// A dialog standing for the EPC totals; the maker notes what it was asked.
class TotalsDialog : public CppUIDialog2 {
public:
    explicit TotalsDialog(CQVRBaseApp_Edit& app) : CppUIDialog2(app, "totals", 200, 100, Style()) { }
    // Static because the base constructor needs the style before this object exists.
    static CppUIStyle Style()
    {
        CppUIStyle style;
        GetDialogStyle(style);
        return style;
    }
};

TEST_F(EpcLinksTest, TheTotalsLinksOpenTheirDialogInPlaceOfTheOpenOnesOnceThereIsAMaker)
{
    auto panel = Make();
    ASSERT_TRUE(panel);
    std::shared_ptr<CAction> totals = LinkAction(*panel, "Totals...");
    ASSERT_TRUE(totals);
    EXPECT_FALSE(totals->IsEnabled()) << "no EPC dialogs yet";
    // Run although it is greyed: without a maker nothing may open.
    RunAction(totals);
    EXPECT_EQ(ui->m_GetDialogCount(), 0U);

    std::vector<std::optional<int32_t>> asked;
    // Notes the extension of each request through a reference to the local list, so it may be
    // called only while this test body runs.
    toolbars->m_makeEpcTotalsDialog
        = [&asked](CQVRBaseApp_Edit& app, const std::shared_ptr<CFloor>& floor, std::optional<int32_t> extension) {
              EXPECT_TRUE(floor);
              asked.push_back(extension);
              return std::make_shared<TotalsDialog>(app);
          };
    // Two dialogs are opened first, so that a count of one after the click shows that both were
    // closed and not just the top one.
    ui->m_GetDialogGroup().m_OpenDialog(editor, std::make_shared<TotalsDialog>(editor));
    ui->m_GetDialogGroup().m_OpenDialog(editor, std::make_shared<TotalsDialog>(editor));
    EXPECT_TRUE(totals->IsEnabled());
    RunAction(totals);
    EXPECT_EQ(ui->m_GetDialogCount(), 1U) << "the open dialogs closed";

    // The room belongs to the main building, so the average height for this extension is 0.0 and
    // the link has to be looked up under that caption.
    toolbars->m_energyViewExtension = 6;
    Build(panel.get());
    RunAction(LinkAction(*panel, "Avg.Height:0.0m"));
    // The totals link asked for the whole floor, which is no extension, and the figures link for
    // the chosen one.
    EXPECT_EQ(asked, (std::vector<std::optional<int32_t>>{std::nullopt, 6}));
    EXPECT_EQ(ui->m_GetDialogCount(), 1U);
}

// ---- the wall-height links ---------------------------------------------------------------------------

class WallHeightLinksTest : public tarvex_test::BottomToolbarFixture {
public:
    WallHeightLinksTest()
    {
        fixture.plan->m_services.meshService = &meshes;
        fixture.floor->m_RebuildMesh();
        second = fixture.plan->m_AddFloor(1);
        // The new floor starts with an empty mesh and gets its built one below, once its room is
        // there.
        second->m_mesh = tarvex_test::FakeMeshService::emptyMesh();
        fixture.addRectangle(0, 0, 3000, 3000, second.get());
        second->m_RebuildMesh();
    }
    ~WallHeightLinksTest() override { fixture.plan->m_services.meshService = &fixture.meshes; }

    // Gives the edges of the floor the heights as sections, a height to an
    // edge in turn (an edge takes a second section 500 along, and so on).
    static void GiveHeights(CFloor& floor, const std::vector<int32_t>& heights)
    {
        // Fatal assertions need a function returning void and leave only this function, not the
        // test that called it.
        ASSERT_TRUE(floor.m_mesh);
        auto& edges = floor.m_mesh->m_edges;
        ASSERT_FALSE(edges.empty());
        // Heights of an earlier call are removed first, so an empty list leaves the floor with no
        // heights at all.
        for (const auto& edge : edges)
            edge->m_heatLossSections.clear();
        for (std::size_t i = 0; i < heights.size(); ++i) {
            auto& sections = edges[i % edges.size()]->m_heatLossSections;
            // The position comes from the number of sections already on the edge: the first starts
            // at 0, the second at 500. With four edges, the fifth height would go to the first
            // edge at 500.
            sections.push_back({static_cast<int32_t>(sections.size()) * 500, 0, false, heights[i]});
        }
    }

    Tarvex::mesh::MeshService meshes;
    std::shared_ptr<CFloor> second;
};

TEST_F(WallHeightLinksTest, TheTenLargestHeightsInUseOnAnyFloorSmallestFirst)
{
    struct Case {
        const char* name;
        std::vector<int32_t> first;
        std::vector<int32_t> second;
        std::vector<int32_t> recent;
    };
    // Zero and negative heights count as unset, and a height used several times or on both floors
    // is listed once. Of the twelve heights from 2100 to 3200 the two smallest drop out, so the
    // list starts at 2300. Heights are not rounded here: 2449 stays apart from 2400.
    const std::vector<Case> cases = {
        {"none", {}, {}, {}},
        {"unset heights", {0, -2400, 0}, {}, {}},
        {"one height on both floors", {2400, 2400}, {2400}, {2400}},
        {"twelve distinct heights",
         {2100, 2200, 2300, 2400, 2500, 2600},
         {2700, 2800, 2900, 3000, 3100, 3200},
         {2300, 2400, 2500, 2600, 2700, 2800, 2900, 3000, 3100, 3200}},
        {"unordered with repeats", {3000, 2400, 3000, 2449}, {2400}, {2400, 2449, 3000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GiveHeights(*fixture.floor, c.first);
        GiveHeights(*second, c.second);
        EXPECT_EQ(GetRecentWallHeights(*fixture.plan), c.recent);
    }
}

// A wall-height pad that notes the heights entered into it; the note outlives
// the pad.
class NotingWallHeightPad : public HeatLossWallHeightPad {
public:
    explicit NotingWallHeightPad(std::vector<int32_t>& entered) : m_entered(entered) { }
    CMRect m_GetTargetRect(CQVRBaseApp_Edit& /*app*/, const CQVRMapping& /*mapping*/) override
    {
        return CMRect(400, 300, 444, 318);
    }
    // Nothing is noted here, so the lists show only heights that arrived through m_SetWallHeight,
    // the way a recent height takes.
    std::shared_ptr<CAction> m_EnterValue(CQVRBaseApp_Edit& /*app*/, const CQVRMapping& /*mapping*/, bool /*flag*/,
                                          int32_t /*thickness*/) override
    {
        return {};
    }
    void m_SetWallHeight(CQVRBaseApp_Edit& /*app*/, int32_t height) override { m_entered.push_back(height); }

    std::vector<int32_t>& m_entered;
    // Keeps the panel alive as long as the pad, since the slot in the ui refers to it only weakly.
    std::shared_ptr<UIWallHeightLinks> m_links;
};

TEST_F(WallHeightLinksTest, ThePadsPanelOffersTheRecentHeightsInMetresInEitherUnitOfThePlan)
{
    std::vector<int32_t> entered;
    NotingWallHeightPad pad(entered);
    for (const int metres : {1, 0}) {
        SCOPED_TRACE(metres);
        fixture.plan->m_editInMetresOrFeet = metres;
        GiveHeights(*fixture.floor, {2449, 2750});
        GiveHeights(*second, {});
        const auto links = MakeWallHeightLinks(editor, pad);
        ASSERT_TRUE(links);
        EXPECT_EQ(links->m_GetLinksKind(), 2);
        EXPECT_EQ(ui->m_panels[FrameUi::s_energyLinksKey].lock(), links);
        PrepareToDrawStub prepare;
        links->m_BuildUI(editor, prepare, editor.m_clientRect, editor.m_GetTextMeasurer(), 0, 1, 1, 96);
        // 2449 gives 2.4, and 2750 is a half that rounds up to 2.8.
        EXPECT_EQ(PanelTexts(*links), (std::vector<std::string>{"Recents:", "2.4m", "2.8m"}));
        // No height in the plan: an empty panel.
        GiveHeights(*fixture.floor, {});
        // The same panel is laid out again, so the heights must be read at each layout and not
        // once when the panel is made.
        links->m_BuildUI(editor, prepare, editor.m_clientRect, editor.m_GetTextMeasurer(), 0, 1, 1, 96);
        EXPECT_TRUE(PanelTexts(*links).empty());
    }
}

TEST_F(WallHeightLinksTest, AHeightIsEnteredOnlyWhileItsPadIsTheOpenOne)
{
    editor.m_energyView = 1;
    GiveHeights(*fixture.floor, {2400, 2700});
    std::vector<int32_t> entered;
    auto made = std::make_unique<NotingWallHeightPad>(entered);
    // Taken before the pad is moved into the ui. The move leaves the object at its address, so
    // this pointer and the links made for the pad hold until the ui deletes it.
    NotingWallHeightPad* pad = made.get();
    pad->m_links = MakeWallHeightLinks(editor, *pad);
    ui->m_OpenNumberPad(editor, std::move(made));
    EXPECT_EQ(ui->m_GetEpcLinksMode(editor), 2);
    // A hold of the test's own, because the pad that also owns the panel is deleted below while
    // the panel's action is still to be run.
    const std::shared_ptr<UIWallHeightLinks> links = pad->m_links;
    PrepareToDrawStub prepare;
    links->m_BuildUI(editor, prepare, editor.m_clientRect, editor.m_GetTextMeasurer(), 0, 1, 1, 96);
    const std::shared_ptr<CAction> choose = LinkAction(*links, "2.7m");
    ASSERT_TRUE(choose);

    // Another pad open in its place (this one deleted): nothing is entered.
    std::vector<int32_t> enteredByOther;
    ui->m_OpenNumberPad(editor, std::make_unique<NotingWallHeightPad>(enteredByOther));
    // This action was made for the deleted pad. It must notice that its pad is no longer the open
    // one, and must not enter the height into the pad now open.
    RunAction(choose);
    EXPECT_TRUE(entered.empty());
    EXPECT_TRUE(enteredByOther.empty());
    EXPECT_TRUE(ui->m_GetNumberPadModel()) << "the other pad stays open";

    // The pad open: the height goes in and the pad closes.
    auto again = std::make_unique<NotingWallHeightPad>(entered);
    again->m_links = MakeWallHeightLinks(editor, *again);
    // Fetched before the move, after which the unique pointer is null.
    const std::shared_ptr<UIWallHeightLinks> current = again->m_links;
    ui->m_OpenNumberPad(editor, std::move(again));
    current->m_BuildUI(editor, prepare, editor.m_clientRect, editor.m_GetTextMeasurer(), 0, 1, 1, 96);
    RunAction(LinkAction(*current, "2.7m"));
    EXPECT_EQ(entered, std::vector<int32_t>{2700});
    EXPECT_FALSE(ui->m_GetNumberPadModel());
    EXPECT_FALSE(ui->m_GetNumberPadUi());
    EXPECT_EQ(ui->m_GetEpcLinksMode(editor), 1) << "the EPC links stand there again";
}

// ---- the address bar ------------------------------------------------------------------------------------

using AddressBarTest = tarvex_test::BottomToolbarFixture;

TEST_F(AddressBarTest, ALongAddressIsCutToTheViewAndCopiedWhole)
{
    CppUIStyle style;
    GetDialogStyle(style);
    auto bar = std::make_shared<UITopToolbarAddress>(editor, style);
    EXPECT_EQ(bar->m_GetName(), "UITopToolbarAddress");
    EXPECT_TRUE(bar->m_AllowsAddRoomHint());
    PrepareToDrawStub prepare;
    struct Case {
        const char* name;
        std::string address;
        bool cut;
    };
    const std::vector<Case> cases = {
        {"short", "1 High Street", false},
        {"of two lines", "Flat 2\r\n1 High Street", false},
        {"longer than the view less 32", std::string(1500, 'x') + " Road", true},
    };
    fixture.plan->m_town = "Leeds";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.plan->m_address = c.address;
        const std::string whole = c.address + "\r\nLeeds";
        // Shown on one line, its lines joined by commas (the bar is one line
        // high); copied whole.
        std::string oneLine = whole;
        // Each line break of two characters becomes a comma and a space, and the search goes on
        // from the same place. "Flat 2\r\n1 High Street\r\nLeeds" becomes "Flat 2, 1 High Street,
        // Leeds".
        for (std::size_t at = oneLine.find("\r\n"); at != std::string::npos; at = oneLine.find("\r\n", at))
            oneLine.replace(at, 2, ", ");
        // One bar serves all cases, so it has to take the address from the plan at each layout.
        bar->m_BuildUI(editor, prepare, editor.m_clientRect, editor.m_GetTextMeasurer(), 0, 1, 0, 96);
        const auto links = tarvex_test::WidgetsOf<CppUIHyperlink2>(*bar);
        ASSERT_EQ(links.size(), 1U);
        ASSERT_TRUE(links.front().widget->m_caption);
        const std::string& shown = links.front().widget->m_caption->m_text;
        if (c.cut) {
            // Guards the subtraction below: the size is unsigned and would wrap around for a
            // shorter text.
            ASSERT_GT(shown.size(), 3U);
            EXPECT_EQ(shown.substr(shown.size() - 3), "...");
            // What stands before the dots must be the unchanged beginning of the address; how many
            // characters are kept is left open.
            EXPECT_EQ(oneLine.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0);
            EXPECT_LE(links.front().rect.m_right, editor.m_clientRect.m_right - 16);
        } else {
            EXPECT_EQ(shown, oneLine);
        }
        EXPECT_EQ(shown.find('\n'), std::string::npos);
        EXPECT_EQ(links.front().widget->m_caption->m_style.m_colour, 0x80FF80);
        // The whole bar across the top of the view, 40 high.
        EXPECT_EQ(bar->m_GetRect().m_Width(), editor.m_clientRect.m_Width());
        EXPECT_EQ(bar->m_GetRect().m_Height(), 40);

        // The click copies the address with its line breaks, even where the shown text was joined
        // or cut. The newest copy is at the back of the clipboard list.
        RunAction(links.front().widget->m_action);
        ASSERT_FALSE(editor.m_clipboard.empty());
        EXPECT_EQ(editor.m_clipboard.back(), whole);
        ASSERT_NE(ui->m_GetTopDialog(), nullptr);
        const auto* message = dynamic_cast<const UIDlgCenteredMessage*>(ui->m_GetTopDialog());
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->m_text, "Copied address to clipboard");
        // The message closes itself after two seconds.
        editor.m_AdvanceClock(2100);
        // The clock was moved 2100 ms, just past the two seconds. This also means the next case
        // starts with no dialog open.
        EXPECT_EQ(ui->m_GetDialogCount(), 0U);
    }
}

} // namespace
