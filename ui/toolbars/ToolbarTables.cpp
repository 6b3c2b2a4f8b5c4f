/*
 * Holds the fixed layout data of the item toolbars: which buttons the main toolbar groups show,
 * which sub-toolbar each opens, and the rows and sizes inside those sub-toolbars. The pieces are
 * tied together by sub-toolbar name, so a name in a main or chooser group leads to its table
 * through SubToolbarTableNamed. The lists are built on first use and then shared unchanged. Ids
 * that depend on the thin-icons option are therefore stored as a ButtonId mark and turned into a
 * real id by ResolveButtonId when asked for.
 */
#include "ui/toolbars/ToolbarTables.h"

#include <stdexcept>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/catalogue/ItemCatalogue.h"

namespace Tarvex::editor::ui {

namespace {

// A row of 48 x 48 buttons.
std::vector<ItemButtonEntry> Square(std::initializer_list<const char*> ids)
{
    // The ids passed in are string literals, which last as long as the program, so an entry stays
    // good whether it copies the text or keeps the pointer.
    std::vector<ItemButtonEntry> row;
    for (const char* id : ids)
        row.push_back({id, 48, 48});
    return row;
}

// A row of buttons of the one size.
std::vector<ItemButtonEntry> Sized(int32_t width, int32_t height, std::initializer_list<const char*> ids)
{
    std::vector<ItemButtonEntry> row;
    for (const char* id : ids)
        row.push_back({id, width, height});
    return row;
}

// A stairs layouts sub-toolbar: four rows of two 48 x 48 layouts.
SubToolbarTable StairsLayouts(const char* name, int32_t horizontalMode, std::initializer_list<const char*> ids)
{
    // The rows start empty and are filled below; the fields are given by position, so a new field
    // in SubToolbarTable has to be matched here and in the tables written out by hand.
    SubToolbarTable table{name, 400, 250, horizontalMode, 4, {}, -1};
    const std::vector<ItemButtonEntry> all = Square(ids);
    // Takes the ids two at a time: eight ids give at = 0, 2, 4 and 6, hence four rows. The test on
    // at + 1 keeps the second index in range, so an odd id at the end gets no row; seven ids would
    // give three rows.
    for (std::size_t at = 0; at + 1 < all.size(); at += 2)
        table.rows.push_back({all[at], all[at + 1]});
    return table;
}

// Names must be unique across this list, since a lookup stops at the first match. The order of the
// tables matters only to code that walks SubToolbarTables itself.
std::vector<SubToolbarTable> MakeSubToolbarTables()
{
    std::vector<SubToolbarTable> tables;
    // Rows are written in three ways, by size. Entries with differing widths are spelled out, as
    // in the first row with 32, 56 and 52; Sized covers a shared size, so Sized(50, 28, ...) with
    // three ids gives three entries 50 wide and 28 high; Square covers 48 x 48.
    tables.push_back({"UITTSubDoorsCpp",
                      360,
                      300,
                      3,
                      4,
                      {{{"door_single.png", 32, 48}, {"door_double.png", 56, 48}, {"door_opening.png", 52, 48}},
                       Sized(50, 48, {"door_patio.png", "door_sliding.png", "door_folding.png"}),
                       Sized(50, 28, {"door_bifold.png", "door_trifold.png", "door_double_bifold.png"}),
                       Square({"garagedoor.png", "arrow_in.png"})},
                      -1});
    tables.push_back({"UITTSubCupboardsCpp",
                      240,
                      300,
                      3,
                      4,
                      {{{"cupboard_single.png", 48, 48}, {"cupboard_double.png", 60, 48}},
                       {{"cupboard_folding.png", 56, 48}, {"cupboard_opening.png", 60, 48}},
                       {{"cupboard_sliding.png", 56, 48}, {"w.png", 48, 48}},
                       Square({"cpd.png", "c.png"})},
                      -1});
    tables.push_back({"UITTSubRadiatorsCpp",
                      360,
                      375,
                      3,
                      4,
                      {{{"rad_single.png", 50, 48}, {"rad_double.png", 60, 48}, {"rad_triple.png", 60, 48}},
                       {{"rad_alternative.png", 56, 48}, {"rad_heater.png", 60, 48}, {"heated_towelrail.png", 60, 48}},
                       {{"rad_airvent.png", 56, 48}, {"rad_elect_heater.png", 50, 48}, {"rad_column.png", 50, 48}},
                       {{"rad_wateroil_filled.png", 50, 48}, {"boiler_hwc.png", 48, 48}, {"boiler_wc.png", 48, 48}},
                       Square({"boiler_b_sqr.png"})},
                      -1});
    tables.push_back({"UITTSubFireplacesCpp",
                      240,
                      150,
                      3,
                      4,
                      {Square({"fireplace_hearth.png", "fireplace.png"}), Square({"fireplace_nohearth.png", "fp.png"})},
                      -1});
    tables.push_back({"UITTSubShowersCpp",
                      300,
                      225,
                      3,
                      4,
                      {Square({"shower.png", "corner_shower.png", "corner_bath.png"}),
                       Square({"bath.png", "bath_doubleend.png", "bath_round.png"}), Square({"bath_pshape.png"})},
                      -1});
    tables.push_back({"UITTSubSinksCpp",
                      240,
                      225,
                      3,
                      4,
                      {{{"sink_single.png", 34, 48}, {"sink_double.png", 52, 48}},
                       {{"sink_drain.png", 48, 48}, {"sink_double_drainers.png", 63, 48}},
                       Square({"sink_butler.png", "sink_butler_double.png"}),
                       Square({"worktop.png", "space.png"})},
                      -1});
    tables.push_back({"UITTSubHobsCpp",
                      240,
                      225,
                      3,
                      4,
                      {Square({"hob_4_ring_original.png", "hob_5_ring_original.png"}),
                       Square({"hob_4_ring.png", "hob_5_ring.png"}), Square({"aga.png", "aga_5_oven.png"})},
                      -1});
    // Rows need not be equally long: this table has two rows of five buttons and a last one of
    // three.
    tables.push_back(
        {"UITTSubEPCMenuCpp",
         360,
         300,
         3,
         4,
         {Sized(50, 48,
                {"energy_prg.png", "energy_stat.png", "energy_hatch.png", "energy_ufhm.png", "energy_flue.png"}),
          Sized(50, 48,
                {"energy_bir.png", "energy_cyl.png", "energy_gmtr.png", "energy_emtr.png", "energy_stopcock.png"}),
          Sized(50, 48, {"energy_cu.png", "energy_gshp.png", "energy_ashp.png"})},
         -1});
    tables.push_back({"UITTSubFireCpp",
                      240,
                      300,
                      3,
                      4,
                      {{{"fire_exit.png", 50, 48}, {"foam_extinguisher.png", 48, 48}},
                       Square({"fire_blanket.png", "smoke_detector.png"}),
                       Square({"heat_detector.png", "water_extinguisher.png"}),
                       Square({"dry_extinguisher.png", "cod_detector.png"})},
                      -1});
    // The circle is the catalogue's "boiler.png" entry, 50 pixels wide.
    tables.push_back({"UITTSubShapesCpp",
                      360,
                      300,
                      3,
                      4,
                      {{{"ellipse_black.png", 48, 48},
                        {"ellipse_white_no_outline.png", 48, 48},
                        {"boiler.png", 50, 48},
                        {"circle_black.png", 48, 48},
                        {"circle_white_no_outline.png", 48, 48}},
                       Square({"ellipse_white.png", "shape_triangle.png", "shape_triangle_white.png",
                               "shape_triangle_white_no_outline.png", "shape_white_no_outline.png"}),
                       Square({"shape_white.png", "shape_transparent.png", "shape_black.png", "shape_white_dashed.png",
                               "shape_transparent_dashed.png"})},
                      -1});
    // The compass entry names AsWritten, although its id is used unchanged, because the flag after
    // it can only be reached by position. This table also ends in 2 where the other tables written
    // here, and those from StairsLayouts, end in -1.
    tables.push_back(
        {"UITTSubMoreCpp",
         300,
         150,
         3,
         4,
         {{{"compass.png", 48, 48, ButtonId::AsWritten, true}, {"title_add.png", 48, 48}, {"note.png", 50, 48}},
          {{"wall.png", 48, 48}, {"measurement_arrow.png", 48, 48}, {"lineimage.png", 50, 48}},
          Square({"temp.png"})},
         2});
    // The 21-pixel width of "toilet.png" is repeated in MainToolbarGroups, as are those of the
    // single door, the plain window and the single sink. Nothing links the two numbers, so
    // changing one leaves the other as it was.
    tables.push_back({"UITTSubToiletsCpp",
                      360,
                      300,
                      3,
                      4,
                      {{{"toilet.png", 21, 48}, {"toilet2.png", 48, 48}, {"bidet.png", 48, 48}},
                       Square({"basin.png", "basin_oval.png", "basin_sqr.png"}),
                       Square({"basin_small.png", "basin_oval_small.png", "basin_sqr_small.png"}),
                       Square({"basin_corner.png", "basin_corner_small.png"})},
                      -1});
    // The first id is only a written default: PlainWindow makes ResolveButtonId answer with the
    // option's window id instead. The main toolbar's window button carries the same mark.
    tables.push_back({"UITTSubWindowsCpp",
                      240,
                      225,
                      3,
                      4,
                      {{{"window_normal.png", 50, 48, ButtonId::PlainWindow}, {"window_bay.png", 50, 48}},
                       Sized(50, 48, {"window_bow.png", "window_box.png"}),
                       Square({"window_skylight.png"})},
                      -1});
    // Eight ids make the four rows of two; the order in the list decides the pairs, so inserting
    // one id shifts the pairing of those after it.
    tables.push_back(StairsLayouts("UITTSubStairs1Cpp", 3,
                                   {"stairsleftstraightf.png", "stairsrightstraightf.png", "stairsfrontstraightr.png",
                                    "stairsfrontstraightl.png", "stairsrearstraightr.png", "stairsrearstraightl.png",
                                    "stairsleftstraightr.png", "stairsrightstraightr.png"}));
    tables.push_back(
        StairsLayouts("UITTSubStairs2Cpp", 3,
                      {"stairsleftfront.png", "stairsrightfront.png", "stairsfrontright.png", "stairsfrontleft.png",
                       "stairsrearright.png", "stairsrearleft.png", "stairsleftrear.png", "stairsrightrear.png"}));
    tables.push_back(
        StairsLayouts("UITTSubStairs3Cpp", 3,
                      {"stairsleftfront2.png", "stairsrightfront2.png", "stairsfrontright2.png", "stairsfrontleft2.png",
                       "stairsrearright2.png", "stairsrearleft2.png", "stairsleftrear2.png", "stairsrightrear2.png"}));
    // The T-shaped layouts open at the view's left edge.
    tables.push_back(StairsLayouts("UITTSubStairs4Cpp", 1,
                                   {"stairstshaperear.png", "stairstshapebendrear.png", "stairstshapeleft.png",
                                    "stairstshaperight.png", "stairstshapebendleft.png", "stairstshapebendright.png",
                                    "stairstshapebendfront.png", "stairstshapefront.png"}));
    return tables;
}

} // namespace

const std::vector<SubToolbarTable>& SubToolbarTables()
{
    // Built once, on the first call, and safely so even if threads race to it. The vector is never
    // changed afterwards, so references into it, such as those SubToolbarTableNamed returns, hold
    // until the program ends.
    static const std::vector<SubToolbarTable> tables = MakeSubToolbarTables();
    return tables;
}

// Compares the text of the name exactly, case included. "UITTSubStairsCpp", which the main
// toolbar's stairs button carries, has no table and would end in the exception; the stairs tables
// are the four named in StairsChooserGroups.
const SubToolbarTable& SubToolbarTableNamed(const std::string& name)
{
    for (const SubToolbarTable& table : SubToolbarTables())
        if (name == table.name)
            return table;
    // An unknown name is treated as a programming error rather than answered with an empty table,
    // and the message carries the name that was asked for.
    throw std::out_of_range("SubToolbarTableNamed: no sub-toolbar " + name);
}

// Takes the option as a plain bool, so an id can be resolved without an editor. For a marked
// button the written id is ignored altogether: "window_normal.png" with PlainWindow gives
// ids.plainWindow whatever the value of thinIcons.
std::string ResolveButtonId(bool thinIcons, const ItemButtonEntry& button)
{
    const FlagDependentIds ids = GetFlagDependentIds(thinIcons);
    switch (button.source) {
    case ButtonId::PlainWindow:
        return ids.plainWindow;
    case ButtonId::RadiatorGroup:
        return ids.radiatorGroup;
    // Leaves the switch for the written id below. With no default case, a compiler that checks
    // enum switches can point out a ButtonId added later without an answer here.
    case ButtonId::AsWritten:
        break;
    }
    return button.id;
}

std::string ResolveButtonId(const CQVRBaseApp_Edit& app, const ItemButtonEntry& button)
{
    // The option is read anew on each call, so a change of the flag shows the next time an id is
    // resolved, with no table to rebuild.
    return ResolveButtonId(app.m_HasFeature(s_thinIconsOptionFlag), button);
}

// Each button's last field names the sub-toolbar it opens and has to match a table's name letter
// for letter; the stairs button is the exception, as its layouts are spread over four tables. The
// window and radiator buttons carry marks in place of AsWritten, so their written ids are not
// final.
const std::vector<MainGroupEntry>& MainToolbarGroups()
{
    using enum MainButtonKind;
    static const std::vector<MainGroupEntry> groups = {
        {332,
         {{AddItem, "door_single.png", 32, ButtonId::AsWritten, "UITTSubDoorsCpp"},
          {AddItem, "window_normal.png", 50, ButtonId::PlainWindow, "UITTSubWindowsCpp"},
          {Image, "stairs.png", 19, ButtonId::AsWritten, "UITTSubStairsCpp"},
          {AddItem, "cupboard_menu.png", 40, ButtonId::AsWritten, "UITTSubCupboardsCpp"},
          {AddItem, "rad_menu.png", 42, ButtonId::RadiatorGroup, "UITTSubRadiatorsCpp"},
          {AddItem, "fireplace_menu.png", 45, ButtonId::AsWritten, "UITTSubFireplacesCpp"}}},
        {97,
         {{AddItem, "toilet.png", 21, ButtonId::AsWritten, "UITTSubToiletsCpp"},
          {AddItem, "shower_menu.png", 23, ButtonId::AsWritten, "UITTSubShowersCpp"}}},
        {97,
         {{AddItem, "sink_single.png", 34, ButtonId::AsWritten, "UITTSubSinksCpp"},
          {AddItem, "hob.png", 22, ButtonId::AsWritten, "UITTSubHobsCpp"}}},
        {137,
         {{Image, "more.png", 20, ButtonId::AsWritten, "UITTSubMoreCpp"},
          {Image, "shapemenu.png", 26, ButtonId::AsWritten, "UITTSubShapesCpp"},
          {Image, "energy_epc.png", 28, ButtonId::AsWritten, "UITTSubEPCMenuCpp"},
          {Image, "firemenu.png", 28, ButtonId::AsWritten, "UITTSubFireCpp"}}},
    };
    return groups;
}

// Splits the stairs layouts into four choices, each naming one of the tables made by
// StairsLayouts. A further stairs table needs an entry here as well to be offered among these
// choices.
const std::vector<ChooserGroupEntry>& StairsChooserGroups()
{
    static const std::vector<ChooserGroupEntry> groups = {
        {"stairs.png", 19, "UITTSubStairs1Cpp"},
        {"stairsrearrightmenu.png", 48, "UITTSubStairs2Cpp"},
        {"stairsrearright2menu.png", 48, "UITTSubStairs3Cpp"},
        {"stairstshape.png", 48, "UITTSubStairs4Cpp"},
    };
    return groups;
}

} // namespace Tarvex::editor::ui
