// The heat-loss section menu on the headless editor with a real floor mesh
// in the energy view: its rows by room, splits and switch; types given to
// sections and to pieces of split runs; splits; lengths and wall heights
// typed on the pads, refused entries; undo; labels whose wall has gone; and
// the click targets the EPC role adds.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/KeyboardState.h"
#include "editor/UndoData.h"
#include "editor/epc/EpcTools.h"
#include "editor/epc/HeatLossEntries.h"
#include "editor/epc/HeatLossPads.h"
#include "editor/epc/HeatLossSectionMenu.h"
#include "editor/epc/HeatLossSections.h"
#include "editor/menus/HeatLossWallHeightMenu.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/ItemMenus.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "render/DrawDataInEditor.h"
#include "render/HeatLossSplit.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"
#include "ui/CQVRIfcUI.h"
#include "ui/NumberPad.h"

namespace HeatLossSectionMenuTest {

using namespace Tarvex::editor;
using Entry = Tarvex::mesh::MeshEdgeHeatLossSection;

// One room of 4000 x 3000 at (0, 0) on a real floor mesh, in the energy
// view, with the item menus, the toolkit's UI object and the EPC tools
// installed.
struct EnergyScene : tarvex_test::RealMeshPlan {
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<ui::CQVRIfcUI> ui = std::make_shared<ui::CQVRIfcUI>();
    std::shared_ptr<CRoom> room;

    // The order matters: the plan and its floor are in the editor before the tools are installed,
    // the room exists before build() makes the mesh from it, and the energy view is switched on
    // before prepare() makes the labels.
    EnergyScene()
    {
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
        InstallItemMenus(editor);
        editor.m_SetUiServices(ui);
        InstallEpcTools(editor);
        room = rectangle(0, 0, 4000, 3000);
        build();
        floor->m_CalcExtent(true);
        plan->m_SetCurrentRoom(room);
        editor.m_energyView = true;
        prepare();
    }
    ~EnergyScene()
    {
        // The pad is closed through the editor and the menu dropped while the plan they act on is
        // still there; the plan goes last.
        ui->m_DeleteNumberPad(editor);
        editor.m_itemMenu.reset();
        editor.m_data.reset();
    }
    EnergyScene(const EnergyScene&) = delete;
    EnergyScene& operator=(const EnergyScene&) = delete;

    // The energy view's labels made again from the plan and the splits.
    void prepare()
    {
        // Replaces the draw data as a whole, so labels copied earlier show the old state and have
        // to be fetched again for new positions. The plan is asked from the editor and not taken
        // from the scene, so that it is the one the editor holds after an undo.
        editor.m_drawData = std::make_shared<DrawDataInEditor>(*editor.m_GetData());
        const auto current = editor.m_GetData()->m_GetCurrentFloor();
        auto floorData
            = std::dynamic_pointer_cast<DrawDataForFloorInEditor>(editor.m_drawData->m_GetDrawDataForFloor(current));
        // A failure here ends prepare() but not the test that called it.
        ASSERT_TRUE(floorData);
        editor.m_PrepareEnergyView(*floorData);
    }
    // The top wall's edge (it holds the entries of the top side).
    std::shared_ptr<Tarvex::mesh::MeshEdge> topEdge() const
    {
        // Finds the edge by way of the length labels: the first whose run still has its edge and
        // whose edge belongs to the room's first wall. The result is null when the top side has no
        // label, and setTopEntries() and topEntries() use it without a test, so they need a
        // prepared view in which that side is labelled.
        for (const auto& label : editor.m_drawData->m_heatLossLengthLabels)
            if (const auto edge = label.run.m_edge.lock())
                if (edge->m_wall.lock() == room->m_walls.at(0))
                    return edge;
        return nullptr;
    }
    // The length labels of the top side, along it.
    std::vector<HeatLossSectionLabel> topLabels() const
    {
        std::vector<HeatLossSectionLabel> labels;
        const auto edge = topEdge();
        for (const auto& label : editor.m_drawData->m_heatLossLengthLabels)
            if (edge && label.run.m_edge.lock() == edge)
                labels.push_back(label);
        // Sorting by the left side of the frames makes index 0 the leftmost piece, whatever order
        // the labels were made in; the tests rely on this when they pick a piece by number.
        std::sort(labels.begin(), labels.end(),
                  [](const auto& a, const auto& b) { return a.label.frame.m_left < b.label.frame.m_left; });
        return labels;
    }
    HeatLossSectionLabel topLabel(std::size_t index = 0) const
    {
        const auto labels = topLabels();
        // A function that returns a value cannot use a fatal assertion, so a bad index is reported
        // and an empty label returned.
        EXPECT_LT(index, labels.size());
        return index < labels.size() ? labels[index] : HeatLossSectionLabel{};
    }
    // An entry reads {start, type, length typed, wall height}, with start and height in
    // millimetres; a section reaches to the next start or to the end of the side. The entries go
    // straight onto the mesh edge, past the menu and the undo list, and prepare() then makes the
    // labels for them.
    void setTopEntries(std::vector<Entry> entries)
    {
        topEdge()->m_heatLossSections = std::move(entries);
        prepare();
    }
    std::vector<Entry> topEntries() const { return topEdge()->m_heatLossSections; }
    int32_t topLength() const { return CurrentRunLength(topLabel().run); }

    void openMenu(const HeatLossSectionLabel& label)
    {
        Tarvex::OpenHeatLossSectionMenu(editor, label.label.frame, label);
    }
    std::vector<std::string> rows() const
    {
        std::vector<std::string> texts;
        if (editor.m_itemMenu)
            for (const auto& row : editor.m_itemMenu->m_menu->m_rows)
                texts.push_back(row->IsSeparator() ? std::string("-") : row->GetText());
        return texts;
    }
    std::string selectedRow() const
    {
        // Looks at the rows drawn as radio buttons and passes over the rest; no selected row gives
        // an empty text.
        if (editor.m_itemMenu)
            for (const auto& row : editor.m_itemMenu->m_menu->m_rows)
                if (const auto* radio = dynamic_cast<const MenuRadioButtonBarDraw*>(row->m_drawer.get()))
                    if (radio->m_selected)
                        return row->GetText();
        return {};
    }
    void click(const std::string& text)
    {
        ASSERT_TRUE(editor.m_itemMenu) << text;
        for (const auto& row : editor.m_itemMenu->m_menu->m_rows)
            if (!row->IsSeparator() && row->GetText() == text) {
                // Stands in for a click on the row: its action is queued and run, and the labels
                // are made again from what it changed.
                editor.m_QueueAction(row->m_action);
                editor.m_RunScheduledPasses();
                prepare();
                // The loop has to end here: the action may have closed or replaced the menu whose
                // rows it is walking.
                return;
            }
        ADD_FAILURE() << "no row " << text;
    }
    // Opens the label's menu and runs its row.
    void choose(const HeatLossSectionLabel& label, const std::string& text)
    {
        openMenu(label);
        click(text);
    }
    void type(const std::string& text)
    {
        for (char c : text) {
            tarvex_test::HeadlessCycle cycle(editor, false);
            editor.m_GetUiServices().m_NumberPadOnKey(cycle, KeyboardState(KeyboardState::Character, uint16_t(c), 0));
        }
    }
    void enter()
    {
        {
            // The inner block ends the key's cycle before the event and the scheduled passes run,
            // so what the key set off is finished before the labels are made again.
            tarvex_test::HeadlessCycle cycle(editor, false);
            editor.m_GetUiServices().m_NumberPadOnKey(cycle, KeyboardState(KeyboardState::Enter, 0, 0));
        }
        editor.m_RunEvent();
        editor.m_RunScheduledPasses();
        prepare();
    }
    std::vector<double> splitPositions() const
    {
        std::vector<double> positions;
        // One list holds the splits of all sides, so these are the top side's positions only as
        // long as no other side is split.
        for (const auto& split : editor.m_state->m_heatLossSplits)
            positions.push_back(split->m_position);
        return positions;
    }
    std::vector<std::string> undoLabels() const
    {
        std::vector<std::string> labels;
        // Without undo data the list is empty, which the tests read as no step recorded.
        if (editor.m_undo)
            for (const auto& entry : editor.m_undo->m_GetEntries())
                labels.push_back(entry.m_label);
        return labels;
    }
};

// The position in this list is the type value used in the entries: 1 is a party wall, 2 an
// alternative wall, 4 the last one. "Excluded" has the value 5 and is added apart, because
// "Glazed" can stand before it.
const std::vector<std::string> s_types = {"Heat Loss", "Party Wall", "Alternative", "Heated corridor",
                                          "U/H corr. + alt wall"};

std::vector<std::string> Concat(std::vector<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace HeatLossSectionMenuTest

namespace {

using namespace HeatLossSectionMenuTest;

// ---- the rows --------------------------------------------------------------------------------------

TEST(HeatLossSectionMenu, RowsByRoomSplitsAndSwitch)
{
    struct Case {
        const char* name;
        int32_t roof;
        int32_t extension;
        int32_t roomType;
        int splits;
        bool twoSections;
        bool wallHeights;
        std::vector<std::string> rows;
    };
    const std::vector<std::string> plain = Concat({s_types, {"Excluded", "-", "Split"}});
    // The table pins these rules: "Measure..." needs more than one piece on the straight, by
    // entries or by splits; "Split" goes once there are three splits; "Wall height..." is left out
    // for a split run even with the switch on; "Glazed" comes with extension 7 and room type 3 but
    // not with room type 0; and a room in the roof keeps just "Alternative" and "Excluded" of the
    // types.
    const Case cases[] = {
        {"one section, no split", 0, 0, 3, 0, false, false, plain},
        {"a room in the roof", 1, 0, 3, 0, false, false, {"Alternative", "Excluded", "-", "Split"}},
        {"a conservatory", 0, 7, 3, 0, false, false,
         Concat({s_types, {"Glazed", "Excluded", "-", "Split"}})},
        {"extension 7 without a room type", 0, 7, 0, 0, false, false, plain},
        {"two sections on the straight", 0, 0, 3, 0, true, false, Concat({{"Measure...", "-"}, plain})},
        {"one split", 0, 0, 3, 1, false, false,
         Concat({{"Measure...", "-"}, s_types, {"Excluded", "-", "Split", "Undo split"}})},
        {"three splits", 0, 0, 3, 3, false, false,
         Concat({{"Measure...", "-"}, s_types, {"Excluded", "Undo split"}})},
        {"wall heights on", 0, 0, 3, 0, false, true, Concat({plain, {"-", "Wall height..."}})},
        {"wall heights on, split", 0, 0, 3, 1, false, true,
         Concat({{"Measure...", "-"}, s_types, {"Excluded", "-", "Split", "Undo split"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnergyScene scene;
        if (c.wallHeights)
            scene.editor.m_ApplyCommandLine({"showHeatLossWallHeights"});
        scene.room->m_isRoomInRoof = c.roof;
        scene.room->m_extension = c.extension;
        ASSERT_NE(scene.room->m_GetMainArea(), nullptr);
        scene.room->m_GetMainArea()->m_roomType = c.roomType;
        if (c.twoSections)
            scene.setTopEntries({{0, 0, false, 0}, {1500, 1, false, 0}});
        // Each round splits the first piece again, so three rounds give cuts at about 2000, 1000
        // and 500.
        for (int i = 0; i < c.splits; ++i) {
            scene.choose(scene.topLabel(0), "Split");
        }
        ASSERT_EQ(scene.editor.m_state->m_heatLossSplits.size(), std::size_t(c.splits));
        scene.openMenu(scene.topLabel(0));
        EXPECT_EQ(scene.rows(), c.rows);
    }
}

TEST(HeatLossSectionMenu, TheRunsTypeIsSelected)
{
    EnergyScene scene;
    scene.openMenu(scene.topLabel());
    EXPECT_EQ(scene.selectedRow(), "Heat Loss");
    scene.setTopEntries({{0, 4, false, 0}});
    scene.openMenu(scene.topLabel());
    EXPECT_EQ(scene.selectedRow(), "U/H corr. + alt wall");
    scene.setTopEntries({{0, 5, false, 0}});
    scene.openMenu(scene.topLabel());
    EXPECT_EQ(scene.selectedRow(), "Excluded");
}

// ---- types -----------------------------------------------------------------------------------------

TEST(HeatLossSectionMenu, ATypeGoesToTheSectionAndEqualNeighboursCollapse)
{
    EnergyScene scene;
    // A plain side (no entries) becomes a party wall.
    scene.choose(scene.topLabel(), "Party Wall");
    // The side without entries gets one at start 0 that covers its whole length.
    EXPECT_EQ(scene.topEntries(), (std::vector<Entry>{{0, 1, false, 0}}));
    EXPECT_EQ(scene.undoLabels().back(), "Set HeatLossType");

    // The middle of three sections takes its neighbours' type: one entry.
    scene.setTopEntries({{0, 1, false, 0}, {1000, 0, false, 0}, {2500, 1, false, 0}});
    ASSERT_EQ(scene.topLabels().size(), 3u);
    // The types become 1, 1, 1, so the starts at 1000 and 2500 no longer separate anything and go.
    scene.choose(scene.topLabel(1), "Party Wall");
    EXPECT_EQ(scene.topEntries(), (std::vector<Entry>{{0, 1, false, 0}}));
}

TEST(HeatLossSectionMenu, ATypeGoesToAPieceOfASplitRunAndEverySplitGoes)
{
    struct Case {
        const char* name;
        int splits;
        std::size_t piece;
        // A negative start stands for a split position known only at run time: -1 is the first
        // split, -2 the second. A split between pieces of equal type leaves no entry: with two
        // splits and the first piece chosen, both pieces after it are of type 0 and share one
        // entry.
        std::vector<Entry> expected;
    };
    // The run is about 4000 long: one split at its middle, a second in the
    // middle of the second half.
    const Case cases[] = {
        {"one split, the first piece", 1, 0, {{0, 2, false, 0}, {-1, 0, false, 0}}},
        {"one split, the piece after it", 1, 1, {{0, 0, false, 0}, {-1, 2, false, 0}}},
        {"two splits, the first piece", 2, 0, {{0, 2, false, 0}, {-1, 0, false, 0}}},
        {"two splits, the middle piece", 2, 1, {{0, 0, false, 0}, {-1, 2, false, 0}, {-2, 0, false, 0}}},
        {"two splits, the last piece", 2, 2, {{0, 0, false, 0}, {-2, 2, false, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnergyScene scene;
        scene.choose(scene.topLabel(0), "Split");
        // The second cut goes into the piece from about 2000 to the end, so the positions are
        // about 2000 and 3000.
        if (c.splits == 2)
            scene.choose(scene.topLabel(1), "Split");
        // Read before another side is split, because that split joins the same list and could
        // shift the indexes used below.
        const std::vector<double> positions = scene.splitPositions();
        ASSERT_EQ(positions.size(), std::size_t(c.splits));
        // A split is made on another side too: a type choice empties them all.
        const auto other = scene.editor.m_drawData->m_heatLossLengthLabels;
        // choose() ends in prepare(), which replaces the draw data, so the loop walks a copy of
        // the labels.
        for (const auto& label : other)
            if (label.run.m_edge.lock() != scene.topEdge()) {
                scene.choose(label, "Split");
                break;
            }
        ASSERT_EQ(scene.editor.m_state->m_heatLossSplits.size(), std::size_t(c.splits + 1));
        scene.choose(scene.topLabel(c.piece), "Alternative");
        std::vector<Entry> expected = c.expected;
        for (auto& entry : expected)
            if (entry.m_start < 0)
                entry.m_start = static_cast<int32_t>(positions[std::size_t(-entry.m_start - 1)]);
        EXPECT_EQ(scene.topEntries(), expected);
        EXPECT_TRUE(scene.editor.m_state->m_heatLossSplits.empty());
    }
}

// ---- splits ----------------------------------------------------------------------------------------

TEST(HeatLossSectionMenu, SplitsGoToTheMiddleOfTheClickedPieceAndUndoSplitRemovesThemAll)
{
    EnergyScene scene;
    const HeatLossSectionLabel whole = scene.topLabel();
    const double length = (whole.run.m_points[1] - whole.run.m_points[0]).m_Length();
    // Positions are cut to whole millimetres: for a run of 4000 the three splits are made at 2000,
    // then 3000, then 1000, and are read back as 1000, 2000, 3000.
    const int32_t half = static_cast<int32_t>(length / 2);
    scene.choose(whole, "Split");
    EXPECT_EQ(scene.splitPositions(), (std::vector<double>{double(half)}));
    // The piece after the split, then the first piece: each split at the
    // middle of its piece, the list in order along the run.
    scene.choose(scene.topLabel(1), "Split");
    const int32_t threeQuarters = static_cast<int32_t>(half + (length - half) / 2);
    scene.choose(scene.topLabel(0), "Split");
    EXPECT_EQ(scene.splitPositions(), (std::vector<double>{double(half / 2), double(half), double(threeQuarters)}));
    EXPECT_EQ(scene.topLabels().size(), 4u);
    // A fourth is not offered; "Undo split" removes every split of the edge.
    scene.openMenu(scene.topLabel(2));
    const auto rows = scene.rows();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Split"), 0);
    scene.click("Undo split");
    EXPECT_TRUE(scene.editor.m_state->m_heatLossSplits.empty());
    EXPECT_EQ(scene.topLabels().size(), 1u);
    EXPECT_TRUE(scene.undoLabels().empty()) << "splits are the editor's own state";
}

// ---- lengths ---------------------------------------------------------------------------------------

TEST(HeatLossSectionMenu, ATypedLengthMovesTheSectionStarts)
{
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        std::size_t label;
        const char* typed;
        // An empty list means that the typed text is refused: the entries have to stay as they
        // were and no undo step may be saved.
        std::vector<Entry> expected;
    };
    // Lengths are typed in metres. "2.5" on the first section moves the next start to 2500. "1" on
    // the section from 1500 to 3000 moves its own start to 3000 - 1000 = 2000. If the section
    // before it has a typed length, that length must not change, so the start stays at 1500 and
    // the next one moves to 1500 + 1000 = 2500. The changed section gets the typed mark.
    const Case cases[] = {
        {"the first section keeps its start",
         {{0, 0, false, 0}, {1500, 1, false, 0}},
         0,
         "2.5",
         {{0, 0, true, 0}, {2500, 1, false, 0}}},
        {"a later section keeps its end",
         {{0, 0, false, 0}, {1500, 1, false, 0}, {3000, 0, false, 0}},
         1,
         "1",
         {{0, 0, false, 0}, {2000, 1, true, 0}, {3000, 0, false, 0}}},
        {"after a typed section it keeps its start",
         {{0, 0, true, 0}, {1500, 1, false, 0}, {3000, 0, false, 0}},
         1,
         "1",
         {{0, 0, true, 0}, {1500, 1, true, 0}, {2500, 0, false, 0}}},
        // Refused: nothing changes.
        {"text that does not convert", {{0, 0, false, 0}, {1500, 1, false, 0}}, 0, "..", {}},
        {"0", {{0, 0, false, 0}, {1500, 1, false, 0}}, 0, "0", {}},
        {"onto the next start",
         {{0, 0, false, 0}, {1500, 1, false, 0}, {3000, 0, false, 0}},
         0,
         "3",
         {}},
        {"past the next start",
         {{0, 0, false, 0}, {1500, 1, false, 0}, {3000, 0, false, 0}},
         0,
         "3.2",
         {}},
        {"a later section past the one before",
         {{0, 0, false, 0}, {1500, 1, false, 0}, {3000, 0, false, 0}},
         1,
         "3.1",
         {}},
        {"past the wall's end", {{0, 0, false, 0}, {1500, 1, false, 0}}, 0, "9", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnergyScene scene;
        scene.setTopEntries(c.entries);
        ASSERT_EQ(scene.topLabels().size(), c.entries.size());
        scene.openMenu(scene.topLabel(c.label));
        scene.click("Measure...");
        ASSERT_TRUE(scene.ui->m_GetNumberPadModel());
        EXPECT_EQ(scene.ui->m_GetNumberPadModel()->m_GetKind(), 5);
        // The refused lengths would break the order of the starts or leave the wall: "3" puts the
        // second start on 3000, where the third section begins, "3.1" puts a start at 3000 - 3100
        // = -100, and "9" reaches past a wall of 4000.
        scene.type(c.typed);
        scene.enter();
        EXPECT_FALSE(scene.ui->m_GetNumberPadModel()) << "the pad closes";
        const std::vector<Entry> expected = c.expected.empty() ? c.entries : c.expected;
        EXPECT_EQ(scene.topEntries(), expected);
        // Compares two truth values: the undo label has to be there for an accepted length and
        // absent for a refused one.
        EXPECT_EQ(!scene.undoLabels().empty() && scene.undoLabels().back() == "Set HeatLossLength",
                  !c.expected.empty());
    }
}

TEST(HeatLossSectionMenu, ATypedLengthOfASplitPieceMovesItsSplit)
{
    EnergyScene scene;
    scene.choose(scene.topLabel(), "Split");
    // For a split piece the split itself moves: 1.2 m from the start of the run puts it at 1200.
    scene.choose(scene.topLabel(0), "Measure...");
    scene.type("1.2");
    scene.enter();
    EXPECT_EQ(scene.splitPositions(), (std::vector<double>{1200.0}));
    // The piece after the split keeps the run's end.
    const int32_t length = scene.topLength();
    // For a run of 4000 a length of 1 m puts the split at 4000 - 1000 = 3000. topLength() gives
    // the length of the whole run even though it asks through the label of the first piece.
    scene.choose(scene.topLabel(1), "Measure...");
    scene.type("1");
    scene.enter();
    EXPECT_EQ(scene.splitPositions(), (std::vector<double>{double(length - 1000)}));
    // Longer than the run: refused.
    scene.choose(scene.topLabel(1), "Measure...");
    scene.type("5");
    scene.enter();
    EXPECT_EQ(scene.splitPositions(), (std::vector<double>{double(length - 1000)}));
    EXPECT_TRUE(scene.topEntries().empty()) << "the entries stay as they were";
}

// ---- wall heights ----------------------------------------------------------------------------------

TEST(HeatLossSectionMenu, AWallHeightIsStoredAndTheWallHeightMenuFollows)
{
    EnergyScene scene;
    scene.editor.m_ApplyCommandLine({"showHeatLossWallHeights"});
    scene.room->m_GetMainArea()->m_roomType = 3;
    scene.setTopEntries({{0, 0, false, 0}, {1500, 1, false, 0}});
    scene.choose(scene.topLabel(1), "Wall height...");
    ASSERT_TRUE(scene.ui->m_GetNumberPadModel());
    EXPECT_EQ(scene.ui->m_GetNumberPadModel()->m_GetKind(), 6);
    EXPECT_EQ(scene.ui->m_GetNumberPadModel()->m_GetTitle(), "Enter height");
    scene.type("2.4");
    scene.enter();
    // Only the clicked section changes: 2.4 m becomes 2400 in its last field, while its start and
    // type stay.
    EXPECT_EQ(scene.topEntries(), (std::vector<Entry>{{0, 0, false, 0}, {1500, 1, false, 2400}}));
    EXPECT_EQ(scene.undoLabels().back(), "Set HeatLossWallHeight");
    // After the entry the open menu is the wall-height menu and not the section menu from which
    // the pad was opened.
    EXPECT_EQ(scene.rows(), (std::vector<std::string>{"Change height...", "Copy to rest of main house",
                                                      "Copy to rest of floor", "-", "Reset"}));
    // Its label now shows the height; a click on that label opens the pad
    // on it, and a refused height changes nothing.
    ASSERT_EQ(scene.editor.m_drawData->m_heatLossHeightLabels.size(), 1u);
    scene.editor.m_QueueAction(Tarvex::MakeHeatLossWallHeightAction(
        scene.editor.m_drawData->m_heatLossHeightLabels.front(),
        scene.editor.m_drawData->m_heatLossHeightLabels.front().label.frame, 1));
    scene.editor.m_RunScheduledPasses();
    ASSERT_TRUE(scene.ui->m_GetNumberPadModel());
    scene.type("0");
    scene.enter();
    EXPECT_EQ(scene.topEntries()[1].m_wallHeight, 2400);
    EXPECT_EQ(scene.undoLabels().back(), "Set HeatLossWallHeight");
}

TEST(HeatLossSectionMenu, ARecentHeightGoesInThroughThePad)
{
    EnergyScene scene;
    auto* menus = FindItemMenus(scene.editor);
    ASSERT_TRUE(menus && menus->m_makeHeatLossWallHeightPad);
    // The pad is made by the installed hook and not opened, so the height below goes in without
    // any key being typed.
    auto pad = menus->m_makeHeatLossWallHeightPad(scene.editor, scene.topLabel(), scene.topLabel().label.frame);
    auto* heightPad = dynamic_cast<ui::HeatLossWallHeightPad*>(pad.get());
    ASSERT_TRUE(heightPad);
    // What the recent heights' link does with the pad it belongs to.
    heightPad->m_SetWallHeight(scene.editor, 2700);
    // The side had no entry, so one is made at 0 with type 0 to hold the height.
    EXPECT_EQ(scene.topEntries(), (std::vector<Entry>{{0, 0, false, 2700}}));
    EXPECT_EQ(scene.rows().front(), "Change height...");
}

// ---- undo ------------------------------------------------------------------------------------------

TEST(HeatLossSectionMenu, EachAcceptedChangeIsOneUndoStep)
{
    EnergyScene scene;
    scene.editor.m_ApplyCommandLine({"showHeatLossWallHeights"});
    scene.setTopEntries({{0, 0, false, 0}, {1500, 1, false, 0}});
    // setTopEntries() goes past the undo list, so this step is saved by hand to give the last undo
    // a state to return to.
    Undo::m_SaveUndo(scene.editor.m_undo, scene.editor, "start");
    scene.choose(scene.topLabel(0), "Alternative");
    const std::vector<Entry> typed = {{0, 2, false, 0}, {1500, 1, false, 0}};
    ASSERT_EQ(scene.topEntries(), typed);
    scene.choose(scene.topLabel(0), "Measure...");
    scene.type("2");
    scene.enter();
    const std::vector<Entry> measured = {{0, 2, true, 0}, {2000, 1, false, 0}};
    ASSERT_EQ(scene.topEntries(), measured);
    scene.choose(scene.topLabel(1), "Wall height...");
    scene.type("2.6");
    scene.enter();
    ASSERT_EQ(scene.topEntries()[1].m_wallHeight, 2600);

    // The states stand in undo order, newest first: taking back the height gives the measured
    // entries, then the length goes, then the type.
    const std::vector<std::vector<Entry>> before = {measured, typed, {{0, 0, false, 0}, {1500, 1, false, 0}}};
    for (const auto& expected : before) {
        scene.editor.m_itemMenu.reset();
        Undo::m_Undo(scene.editor.m_undo, scene.editor);
        // The restored plan can hold new room objects, and topEdge() compares walls with those of
        // scene.room, so the room is fetched again before prepare() and the check.
        scene.room = scene.editor.m_GetData()->m_GetCurrentFloor()->m_rooms.front();
        scene.prepare();
        EXPECT_EQ(scene.topEntries(), expected);
    }
}

// ---- a label whose wall has gone --------------------------------------------------------------------

TEST(HeatLossSectionMenu, ALabelWhoseEdgeHasGoneChangesNothing)
{
    EnergyScene scene;
    const HeatLossSectionLabel label = scene.topLabel();
    scene.openMenu(label);
    ASSERT_TRUE(scene.editor.m_itemMenu);
    // A copy of the rows, so that their actions can still be run after the menu has closed.
    const auto rows = scene.editor.m_itemMenu->m_menu->m_rows;
    // The room and its mesh are made again: the label's edge is gone.
    scene.floor->m_rooms.clear();
    scene.floor->m_RebuildMesh();
    // The label holds its edge weakly; the rest of the test depends on that edge being gone.
    ASSERT_TRUE(label.run.m_edge.expired());
    EXPECT_FALSE(scene.editor.m_itemMenu->m_menu->IsValid()) << "the menu closes";
    for (const auto& row : rows) {
        if (!row->m_action)
            continue;
        scene.editor.m_QueueAction(row->m_action);
        scene.editor.m_RunScheduledPasses();
    }
    EXPECT_TRUE(scene.undoLabels().empty());
    EXPECT_TRUE(scene.editor.m_state->m_heatLossSplits.empty());
    EXPECT_FALSE(scene.ui->m_GetNumberPadModel());
    // Pads opened on the label take nothing either.
    for (const bool height : {false, true}) {
        std::unique_ptr<ui::NumberPad> pad;
        if (height)
            pad = std::make_unique<ui::HeatLossWallHeightNumberPad>(label, label.label.frame);
        else
            pad = std::make_unique<ui::HeatLossSectionNumberPad>(label, label.label.frame);
        EXPECT_FALSE(pad->m_IsTargetAlive());
        // The pad is opened although its target is gone, to show that a typed value then brings up
        // no follow-up menu and saves no undo step.
        scene.ui->m_OpenNumberPad(scene.editor, std::move(pad));
        scene.type("1");
        scene.enter();
        EXPECT_FALSE(scene.editor.m_itemMenu) << height;
    }
    EXPECT_TRUE(scene.undoLabels().empty());
    // A click on the stale label opens nothing.
    scene.editor.m_itemMenu.reset();
    scene.openMenu(label);
    EXPECT_FALSE(scene.editor.m_itemMenu);
}

// ---- the click targets -------------------------------------------------------------------------------

TEST(HeatLossSectionMenu, AClickOnALengthLabelOpensItsMenu)
{
    EnergyScene scene;
    scene.editor.m_ApplyCommandLine({"showHeatLossWallHeights"});
    // The stored height gives the side a height label besides its length label, so the click has
    // to reach the right one of the two.
    scene.setTopEntries({{0, 0, false, 2500}});
    const HeatLossSectionLabel label = scene.topLabel();
    CClickList list;
    // This list is filled to count the targets, one for each label of either kind; the click below
    // goes through the editor's own pointer handling.
    scene.editor.m_GetEpcServices().m_AddPlanTargets(PlanTargetStep::EnergyViewLabels, scene.editor, list,
                                                       *scene.floor, nullptr, nullptr);
    EXPECT_EQ(list.m_GetItems().size(), scene.editor.m_drawData->m_heatLossLengthLabels.size()
                                       + scene.editor.m_drawData->m_heatLossHeightLabels.size());
    const CMRect frame = label.label.frame;
    const CMPoint centre((frame.m_left + frame.m_right) / 2, (frame.m_top + frame.m_bottom) / 2);
    scene.editor.m_PointerPress(centre);
    scene.editor.m_PointerRelease(centre);
    scene.editor.m_RunScheduledPasses();
    ASSERT_TRUE(scene.editor.m_itemMenu);
    EXPECT_TRUE(dynamic_cast<Tarvex::HeatLossSectionMenu*>(scene.editor.m_itemMenu->m_menu.get()));
    EXPECT_EQ(scene.selectedRow(), "Heat Loss");
}

} // namespace
