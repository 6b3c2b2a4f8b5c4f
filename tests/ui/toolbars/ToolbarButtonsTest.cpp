// The button tables of the item toolbars as built: every button's catalogue
// id or image, size and hint, in build order; every id in the catalogue with
// the thin-icons option off and on; every image name in the image pack.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/catalogue/ItemCatalogue.h"
#include "tests/ui/toolbars/ToolbarFixture.h"
#include "ui/toolbars/ToolbarTables.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::ui;
using tarvex_test::ImageOf;
using tarvex_test::WidgetsOf;

// "image WxH hint" of each button of the toolbar, in build order; the hint
// without its "Shortcut: " head.
std::vector<std::string> Describe(const CppUIMain2& toolbar)
{
    std::vector<std::string> described;
    // The widgets are taken in build order and described one by one, so comparing two results
    // checks the order and the number of buttons as well as their looks.
    for (const auto& placed : WidgetsOf<CppUIToolbarImageButton>(toolbar)) {
        std::string hint = placed.widget->GetHintText(0);
        const std::string head = "Shortcut: ";
        // rfind from position 0 can match only at the very start, so this asks whether the hint
        // begins with the head. "Shortcut: D,B" becomes "D,B"; a hint without the head is kept
        // whole, so other wording would show up in the comparison.
        if (hint.rfind(head, 0) == 0)
            hint = hint.substr(head.size());
        std::string text = ImageOf(*placed.widget) + " " + std::to_string(placed.widget->m_fixedWidth) + "x"
            + std::to_string(placed.widget->m_fixedHeight);
        // A button without a hint gets no trailing space: the stairs button reads "stairs.png
        // 19x48", while the single door reads "door_single.png 32x48 D".
        if (!hint.empty())
            text += " " + hint;
        described.push_back(text);
    }
    return described;
}

class ToolbarButtons : public tarvex_test::ToolbarFixture { };

// Builds the main toolbar once for each value of the thin-icons option and compares its whole
// button list, then checks how the buttons divide into those that add an item and those that only
// show an image.
TEST_F(ToolbarButtons, MainToolbar)
{
    struct Case {
        bool thin;
        std::string window;
        std::string radiators;
    };
    // The plain window's and the radiator group's ids follow the option.
    const Case cases[]
        = {{false, "window_normal.png", "rad_menu.png"}, {true, "window_normal_thin.png", "rad_menu_thin.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thin);
        // The switch is set before the tools are installed again and the toolbar is shown, so that
        // both are made under this case's value. Showing the toolbar first would compare buttons
        // made for the previous case.
        editor.m_featureSwitches[s_thinIconsOptionFlag] = c.thin;
        tools = InstallCatalogueTools(editor, nullptr);
        const auto main = ShowMain();
        // Fourteen buttons in build order. Only the second and the fifth depend on the case; the
        // others must read the same with the option off and on.
        const std::vector<std::string> expected = {
            "door_single.png 32x48 D", c.window + " 50x48 W",      "stairs.png 19x48",   "cupboard_menu.png 40x48 C",
            c.radiators + " 42x48",    "fireplace_menu.png 45x48", "toilet.png 21x48 T", "shower_menu.png 23x48",
            "sink_single.png 34x48 K", "hob.png 22x48 H,4",        "more.png 20x48",     "shapemenu.png 26x48",
            "energy_epc.png 28x48",    "firemenu.png 28x48",
        };
        EXPECT_EQ(Describe(*main), expected);
        // Nine add-item buttons, five image buttons, all run on hover.
        int addItem = 0;
        // The list above holds only text, so the class of each button and its hover behaviour are
        // checked on the widgets themselves.
        for (const auto& placed : WidgetsOf<CppUIToolbarImageButton>(*main)) {
            EXPECT_TRUE(placed.widget->m_runOnHover) << ImageOf(*placed.widget);
            // The cast succeeds only for a button that adds an item, so the sum counts those. The
            // other five of the fourteen are stairs, more, shapemenu, energy_epc and firemenu, the
            // same five that remain when the catalogue names no entry.
            addItem += dynamic_cast<CppUIAddItemButton*>(placed.widget.get()) ? 1 : 0;
        }
        EXPECT_EQ(addItem, 9);
    }
}

struct SubCase {
    // The main toolbar's button and, for a stairs layouts sub-toolbar, the
    // chooser's.
    std::string mainButton;
    // Null when the main toolbar's button opens the expected sub-toolbar directly. Otherwise it
    // names the button to run on the sub-toolbar opened first, whose own sub-toolbar is then the
    // one examined.
    const char* chooserButton;
    // Compared with the opened toolbar's m_name, which tells a wrong toolbar from a right one with
    // wrong buttons.
    const char* name;
    // In the form Describe gives, "image WxH hint", and in build order; moving a button in a table
    // means moving its line here.
    std::vector<std::string> buttons;
};

// The expected sub-toolbars for one value of the thin-icons option. The option changes the main
// toolbar's button for radiators and for windows, and the first button inside the windows
// sub-toolbar; the radiators' own buttons stay the same.
std::vector<SubCase> SubCases(bool thin)
{
    // Used twice in the windows case: as the main toolbar's button to open from and as the first
    // button expected inside.
    const std::string window = thin ? "window_normal_thin.png" : "window_normal.png";
    return {
        {"door_single.png",
         nullptr,
         "UITTSubDoorsCpp",
         {"door_single.png 32x48 D", "door_double.png 56x48 D,B", "door_opening.png 52x48 D,O",
          "door_patio.png 50x48 D,P", "door_sliding.png 50x48 D,S", "door_folding.png 50x48 D,F",
          "door_bifold.png 50x28 D,I", "door_trifold.png 50x28 D,T", "door_double_bifold.png 50x28 D,L",
          "garagedoor.png 48x48 D,G", "arrow_in.png 48x48 D,A"}},
        {"cupboard_menu.png",
         nullptr,
         "UITTSubCupboardsCpp",
         {"cupboard_single.png 48x48 C", "cupboard_double.png 60x48 C,D", "cupboard_folding.png 56x48 C,F",
          "cupboard_opening.png 60x48 C,O", "cupboard_sliding.png 56x48 C,L", "w.png 48x48 C,W", "cpd.png 48x48 C,T",
          "c.png 48x48 C,U"}},
        {thin ? "rad_menu_thin.png" : "rad_menu.png",
         nullptr,
         "UITTSubRadiatorsCpp",
         {"rad_single.png 50x48 R", "rad_double.png 60x48 R,D", "rad_triple.png 60x48 R,T",
          "rad_alternative.png 56x48 R,L", "rad_heater.png 60x48 R,S", "heated_towelrail.png 60x48 R,H",
          "rad_airvent.png 56x48 R,A", "rad_elect_heater.png 50x48 R,E", "rad_column.png 50x48 R,C",
          "rad_wateroil_filled.png 50x48 R,W", "boiler_hwc.png 48x48", "boiler_wc.png 48x48",
          "boiler_b_sqr.png 48x48"}},
        {"fireplace_menu.png",
         nullptr,
         "UITTSubFireplacesCpp",
         {"fireplace_hearth.png 48x48 F", "fireplace.png 48x48 F,C", "fireplace_nohearth.png 48x48 F,N",
          "fp.png 48x48 F,T"}},
        {"shower_menu.png",
         nullptr,
         "UITTSubShowersCpp",
         {"shower.png 48x48 S", "corner_shower.png 48x48 S,C", "corner_bath.png 48x48 S,R", "bath.png 48x48 S,A",
          "bath_doubleend.png 48x48 S,D", "bath_round.png 48x48 S,O", "bath_pshape.png 48x48 S,P"}},
        {"sink_single.png",
         nullptr,
         "UITTSubSinksCpp",
         {"sink_single.png 34x48 K", "sink_double.png 52x48 K,D", "sink_drain.png 48x48 K,R",
          "sink_double_drainers.png 63x48 K,N", "sink_butler.png 48x48 K,B", "sink_butler_double.png 48x48 K,U",
          "worktop.png 48x48 K,W", "space.png 48x48 K,S"}},
        {"hob.png",
         nullptr,
         "UITTSubHobsCpp",
         {"hob_4_ring_original.png 48x48 H", "hob_5_ring_original.png 48x48 H,F", "hob_4_ring.png 48x48 H,4",
          "hob_5_ring.png 48x48 H,5", "aga.png 48x48 H,A", "aga_5_oven.png 48x48 H,O"}},
        {"energy_epc.png",
         nullptr,
         "UITTSubEPCMenuCpp",
         {"energy_prg.png 50x48 P", "energy_stat.png 50x48 P,S", "energy_hatch.png 50x48 P,L",
          "energy_ufhm.png 50x48 P,U", "energy_flue.png 50x48 P,F", "energy_bir.png 50x48 P,B",
          "energy_cyl.png 50x48 P,C", "energy_gmtr.png 50x48 P,G", "energy_emtr.png 50x48 P,E",
          "energy_stopcock.png 50x48 P,K", "energy_cu.png 50x48 P,N", "energy_gshp.png 50x48 P,D",
          "energy_ashp.png 50x48 P,A"}},
        {"firemenu.png",
         nullptr,
         "UITTSubFireCpp",
         {"fire_exit.png 50x48", "foam_extinguisher.png 48x48", "fire_blanket.png 48x48", "smoke_detector.png 48x48",
          "heat_detector.png 48x48", "water_extinguisher.png 48x48", "dry_extinguisher.png 48x48",
          "cod_detector.png 48x48"}},
        {"shapemenu.png",
         nullptr,
         "UITTSubShapesCpp",
         {"ellipse_black.png 48x48", "ellipse_white_no_outline.png 48x48", "boiler.png 50x48", "circle_black.png 48x48",
          "circle_white_no_outline.png 48x48", "ellipse_white.png 48x48", "shape_triangle.png 48x48",
          "shape_triangle_white.png 48x48", "shape_triangle_white_no_outline.png 48x48",
          "shape_white_no_outline.png 48x48", "shape_white.png 48x48", "shape_transparent.png 48x48",
          "shape_black.png 48x48", "shape_white_dashed.png 48x48", "shape_transparent_dashed.png 48x48"}},
        // With the SVG option on (the fixture turns it on): no hint on the
        // SVG button.
        {"more.png",
         nullptr,
         "UITTSubMoreCpp",
         {"compass.png 48x48", "title_add.png 48x48 M,R", "note.png 50x48 M,T", "wall.png 48x48 M,W",
          "measurement_arrow.png 48x48 M", "lineimage.png 50x48 M,L", "temp.png 48x48"}},
        {"toilet.png",
         nullptr,
         "UITTSubToiletsCpp",
         {"toilet.png 21x48 T", "toilet2.png 48x48 T,5", "bidet.png 48x48 T,D", "basin.png 48x48 T,B",
          "basin_oval.png 48x48 T,O", "basin_sqr.png 48x48 T,S", "basin_small.png 48x48 T,1",
          "basin_oval_small.png 48x48 T,2", "basin_sqr_small.png 48x48 T,3", "basin_corner.png 48x48 T,C",
          "basin_corner_small.png 48x48 T,4"}},
        {window,
         nullptr,
         "UITTSubWindowsCpp",
         {window + " 50x48 W", "window_bay.png 50x48 W,A", "window_bow.png 50x48 W,O", "window_box.png 50x48 W,B",
          "window_skylight.png 48x48 W,V"}},
        {"stairs.png",
         nullptr,
         "UITTSubStairsCpp",
         {"stairs.png 19x48", "stairsrearrightmenu.png 48x48", "stairsrearright2menu.png 48x48",
          "stairstshape.png 48x48", "stairsspiral.png 48x48"}},
        {"stairs.png",
         "stairs.png",
         "UITTSubStairs1Cpp",
         {"stairsleftstraightf.png 48x48", "stairsrightstraightf.png 48x48", "stairsfrontstraightr.png 48x48",
          "stairsfrontstraightl.png 48x48", "stairsrearstraightr.png 48x48", "stairsrearstraightl.png 48x48",
          "stairsleftstraightr.png 48x48", "stairsrightstraightr.png 48x48"}},
        {"stairs.png",
         "stairsrearrightmenu.png",
         "UITTSubStairs2Cpp",
         {"stairsleftfront.png 48x48", "stairsrightfront.png 48x48", "stairsfrontright.png 48x48",
          "stairsfrontleft.png 48x48", "stairsrearright.png 48x48", "stairsrearleft.png 48x48",
          "stairsleftrear.png 48x48", "stairsrightrear.png 48x48"}},
        {"stairs.png",
         "stairsrearright2menu.png",
         "UITTSubStairs3Cpp",
         {"stairsleftfront2.png 48x48", "stairsrightfront2.png 48x48", "stairsfrontright2.png 48x48",
          "stairsfrontleft2.png 48x48", "stairsrearright2.png 48x48", "stairsrearleft2.png 48x48",
          "stairsleftrear2.png 48x48", "stairsrightrear2.png 48x48"}},
        {"stairs.png",
         "stairstshape.png",
         "UITTSubStairs4Cpp",
         {"stairstshaperear.png 48x48", "stairstshapebendrear.png 48x48", "stairstshapeleft.png 48x48",
          "stairstshaperight.png 48x48", "stairstshapebendleft.png 48x48", "stairstshapebendright.png 48x48",
          "stairstshapebendfront.png 48x48", "stairstshapefront.png 48x48"}},
    };
}

// Opens each expected sub-toolbar the way a user reaches it, through the main toolbar's button
// and, for the stairs layouts, through the chooser as well, then compares its name and its
// buttons.
TEST_F(ToolbarButtons, EverySubToolbarOpenedFromItsButton)
{
    // The list expected of the more.png sub-toolbar is the one with this option on, so it has to
    // be set before any toolbar is shown.
    editor.m_featureSwitches[s_svgItemsOptionFlag] = true;
    for (const bool thin : {false, true}) {
        editor.m_featureSwitches[s_thinIconsOptionFlag] = thin;
        tools = InstallCatalogueTools(editor, nullptr);
        for (const SubCase& c : SubCases(thin)) {
            SCOPED_TRACE(std::string(c.name) + (thin ? " thin" : ""));
            // The main toolbar is shown anew for each case, so each opening starts from it and not
            // from the sub-toolbar the last case opened.
            const auto main = ShowMain();
            std::shared_ptr<CppUIToolbar> sub = OpenFromMain(*main, c.mainButton);
            // The second step for the stairs layouts. For "UITTSubStairs2Cpp", stairs.png opens
            // the chooser, running stairsrearrightmenu.png on it opens the layouts, and sub then
            // moves from the chooser to the chooser's own sub-toolbar. The test of sub skips this
            // when the first step opened nothing, leaving the report to the assertion below.
            if (c.chooserButton && sub) {
                RunButton(*main, ButtonShowing(*sub, c.chooserButton));
                sub = sub->m_GetSubToolbar();
            }
            // Catches a failure of either step before sub is dereferenced. A fatal assertion
            // leaves the whole test, so later cases do not run; the trace names the case that
            // stopped it. The two comparisons after it are not fatal and let the loop go on.
            ASSERT_TRUE(sub);
            EXPECT_EQ(sub->m_name, c.name);
            EXPECT_EQ(Describe(*sub), c.buttons);
        }
    }
}

// Checks the buttons that open or edit something and do not add an item: the compass among the
// more.png buttons, and the four layout groups of the stairs chooser.
TEST_F(ToolbarButtons, OnlyTheCompassAndTheStairsGroupsAreImageButtons)
{
    editor.m_featureSwitches[s_svgItemsOptionFlag] = true;
    const auto main = ShowMain();
    const auto more = OpenFromMain(*main, "more.png");
    // Found by the image it shows, not by its place, so a change in the order of the more.png
    // buttons does not disturb this test.
    const auto compass = ButtonShowing(*more, "compass.png");
    ASSERT_TRUE(compass);
    EXPECT_FALSE(dynamic_cast<CppUIAddItemButton*>(compass.get()));
    // Runs on a click only.
    EXPECT_FALSE(compass->m_runOnHover);
    // The action's type is what ties the compass button to editing the compass; the image and size
    // checked elsewhere would not notice another action.
    EXPECT_TRUE(std::dynamic_pointer_cast<UITTSubMoreCpp::EditCompass>(compass->m_action));

    const auto chooser = OpenFromMain(*main, "stairs.png");
    const auto buttons = WidgetsOf<CppUIToolbarImageButton>(*chooser);
    // Fatal, because the fixed indexes 0 to 4 below would read past the end of a shorter list.
    ASSERT_EQ(buttons.size(), 5U);
    // The first four buttons each open one group of stairs layouts, so they are plain image
    // buttons and run on hover.
    for (std::size_t cell = 0; cell < 4; ++cell) {
        EXPECT_FALSE(dynamic_cast<CppUIAddItemButton*>(buttons[cell].widget.get())) << cell;
        EXPECT_TRUE(buttons[cell].widget->m_runOnHover) << cell;
    }
    // The fifth, the spiral stairs, has no layouts to choose from and adds its item itself.
    EXPECT_TRUE(dynamic_cast<CppUIAddItemButton*>(buttons[4].widget.get()));
}

// An add-item button depends on its catalogue entry, while an image button does not. With an empty
// catalogue the toolbars must still open, holding just the image buttons.
TEST_F(ToolbarButtons, AButtonWhoseEntryTheCatalogueLacksIsNotMade)
{
    // A catalogue that names no entry: only the image buttons are made.
    editor.m_SetCatalogueServices(std::make_shared<CatalogueServices>());
    // Shown after the catalogue is replaced, since the entries are looked for when the buttons are
    // made.
    const auto main = ShowMain();
    // The nine add-item buttons are gone and the five image buttons keep their order, sizes and
    // lack of a hint.
    EXPECT_EQ(Describe(*main),
              (std::vector<std::string>{"stairs.png 19x48", "more.png 20x48", "shapemenu.png 26x48",
                                        "energy_epc.png 28x48", "firemenu.png 28x48"}));
    const auto chooser = OpenFromMain(*main, "stairs.png");
    ASSERT_TRUE(chooser);
    // Four of the usual five: the layout groups stay and the spiral stairs, an add-item button, is
    // left out.
    EXPECT_EQ(WidgetsOf<CppUIToolbarImageButton>(*chooser).size(), 4U);
    const auto more = OpenFromMain(*main, "more.png");
    ASSERT_TRUE(more);
    // Of the seven buttons listed for more.png with a full catalogue, the compass alone needs no
    // entry.
    EXPECT_EQ(Describe(*more), (std::vector<std::string>{"compass.png 48x48"}));
}

// ---- the tables as data ----------------------------------------------------------------

// Every catalogue id and image name the tables use, with the option given.
struct Names {
    // Names that must have a catalogue entry; a button that adds no item puts nothing here.
    std::set<std::string> ids;
    // Names that must be in the image pack. An item's id is also the name of its image, so the ids
    // are in this set too.
    std::set<std::string> images;
};

// Gathers the names from the sub-toolbar tables, the main toolbar's groups and the stairs chooser
// without building any toolbar, so a bad name is found even in a table no test opens. Sets are
// used because a name may occur in several tables, as door_single.png does on the main toolbar and
// among the doors.
Names TableNames(bool thin)
{
    Names names;
    for (const SubToolbarTable& table : SubToolbarTables())
        for (const auto& row : table.rows)
            for (const ItemButtonEntry& button : row) {
                // The table's id is resolved for the option first, so the sets hold the names a
                // toolbar would use under that option. The compass goes to the images alone, as it
                // adds no item.
                const std::string id = ResolveButtonId(thin, button);
                (button.compass ? names.images : names.ids).insert(id);
                names.images.insert(id);
            }
    for (const MainGroupEntry& group : MainToolbarGroups())
        for (const MainButtonEntry& button : group.buttons) {
            // The main toolbar's entry is wrapped in an ItemButtonEntry so that the same function
            // resolves the names of both kinds of table.
            const std::string id = ResolveButtonId(thin, ItemButtonEntry{button.id, button.width, 48, button.source});
            if (button.kind == MainButtonKind::AddItem)
                names.ids.insert(id);
            // Outside the condition: a main button that only opens a sub-toolbar has no catalogue
            // id, yet still needs its image.
            names.images.insert(id);
        }
    // The chooser's groups open layouts and add no item, so they give images only.
    for (const ChooserGroupEntry& group : StairsChooserGroups())
        names.images.insert(group.image);
    // The spiral stairs are added by hand to both sets, being an item button of the chooser that
    // is not among its groups.
    names.ids.insert(s_spiralStairsId);
    names.images.insert(s_spiralStairsId);
    return names;
}

// Guards against a button silently missing: a toolbar leaves out a button whose id the catalogue
// lacks, so a misspelt id in a table would raise no error when the toolbar is built.
TEST(ToolbarTables, EveryIdIsInTheCatalogueWithTheOptionOffAndOn)
{
    // Needed here only for its strings table, from which the catalogue is built.
    tarvex_test::HeadlessEditor editor;
    for (const bool thin : {false, true}) {
        // The catalogue and the names are made with the same option value, as the program would
        // pair them.
        const ItemCatalogue catalogue = BuildItemCatalogue(editor.m_GetStringsTable(), thin);
        const Names names = TableNames(thin);
        // These three counts show that the option really reached the names: with it on, the thin
        // window is in the set and the plain one is not. Without them the loop below could pass on
        // names that ignored the option.
        EXPECT_EQ(names.ids.count(thin ? "window_normal_thin.png" : "window_normal.png"), 1U);
        EXPECT_EQ(names.ids.count(thin ? "rad_menu_thin.png" : "rad_menu.png"), 1U);
        EXPECT_EQ(names.ids.count(thin ? "window_normal.png" : "window_normal_thin.png"), 0U);
        for (const std::string& id : names.ids)
            EXPECT_TRUE(FindCatalogueEntry(catalogue, id)) << id << (thin ? " (thin)" : "");
    }
}

TEST(ToolbarTables, EveryImageIsInTheImagePack)
{
    // The source tree holds this program's data folder (which need not
    // exist) at tests/ui/toolbars/data.
    std::string root = TARVEX_TEST_DATA_DIR;
    // Cuts the path at the last "/tests/", so "/work/tests/ui/toolbars/data" gives "/work".
    // Searching from the end keeps a folder called tests higher up in the path from cutting it too
    // early.
    root = root.substr(0, root.rfind("/tests/"));
    std::ifstream file(root + "/tools/image-names.txt");
    // Fatal, so that an unreadable list gives one clear failure and not one for each image.
    ASSERT_TRUE(file) << "tools/image-names.txt";
    std::set<std::string> pack;
    // One image name to a line, compared whole, so a stray space or a carriage return at a line's
    // end would make that name miss.
    for (std::string line; std::getline(file, line);)
        pack.insert(line);
    // The expectation is not fatal, so one run reports all the images that are missing; a name
    // used under both option values is reported twice.
    for (const bool thin : {false, true})
        for (const std::string& image : TableNames(thin).images)
            EXPECT_EQ(pack.count(image), 1U) << image;
}

// Checks the shape of the four stairs layout tables, which the lists of buttons above cannot show:
// those are flat and would read the same with the eight buttons in two rows of four.
TEST(ToolbarTables, StairsLayoutsAreFourRowsOfTwoAndTheTShapeOpensAtTheLeftEdge)
{
    for (const char* name : {"UITTSubStairs1Cpp", "UITTSubStairs2Cpp", "UITTSubStairs3Cpp", "UITTSubStairs4Cpp"}) {
        const SubToolbarTable& table = SubToolbarTableNamed(name);
        EXPECT_EQ(table.rows.size(), 4U) << name;
        for (const auto& row : table.rows)
            EXPECT_EQ(row.size(), 2U) << name;
        // The mode is 1 for the T-shapes and 3 for the other three tables.
        EXPECT_EQ(table.horizontalMode, std::string(name) == "UITTSubStairs4Cpp" ? 1 : 3) << name;
    }
    // The lookup returns a reference and so has no empty result to give; an unknown name has to
    // throw.
    EXPECT_THROW(SubToolbarTableNamed("UITTSubNothingCpp"), std::out_of_range);
}

} // namespace
