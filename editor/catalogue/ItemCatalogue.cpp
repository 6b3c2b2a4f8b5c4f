/*
 * Builds the table of items that can be added to a plan and finds entries in it by id or by
 * pointer. A fixed list of rows is written first without any texts; each row carries a function
 * that makes its creator once the strings table is known. The build then walks the rows, resolves
 * captions and hints in the given language, and stores one shared settings object under each id.
 * The thin-icons flag changes two of the ids, so callers must look those up with the flag the
 * catalogue was built with. Nothing here is refreshed later: another language or flag needs a new
 * catalogue.
 */
#include "editor/catalogue/ItemCatalogue.h"

#include <functional>
#include <vector>

#include "editor/CQVRBaseApp.h"
#include "editor/catalogue/ItemCreators.h"
#include "strings/Strings.h"

namespace Tarvex::editor {

namespace {

using Creator = std::shared_ptr<Tarvex::IEditorRoomItemCreator>;
using MakeCreator = std::function<Creator(const Strings&)>;

// One row of the catalogue: the hint set is a letter A to F.
struct Row {
    // The catalogue key. Two rows with the same id would not raise an error: the later one
    // replaces the earlier one in the build.
    std::string id;
    // Kind and subtype together do not identify an entry: the three bifold doors all have kind 6
    // and subtype 6 and differ in the numbers given to their creators.
    int32_t kind;
    // Set to -1 where the row names no subtype. Kind 14 has both forms: "hob_4_ring_original.png"
    // has subtype 0 and no script, "hob_4_ring.png" has -1 and the script "hob_fourring".
    int32_t subType;
    // Script and shortcut are bare pointers, which holds because the rows give them string
    // literals; a pointer into a temporary string would dangle before the build copies it.
    const char* script;
    // Key letters split by a comma, with ";default=1" added on some rows, as in "D,D;default=1".
    // The text goes into the entry unparsed, and an empty one means that the row offers no
    // shortcut.
    const char* shortcut;
    // Turned into texts by Hints; a letter it does not know gives an entry without hints and no
    // error.
    char hints;
    // Must not be empty, because the build calls it unchecked and an empty std::function throws.
    MakeCreator creator;
};

// For creators that need no text from the strings table. T must derive from
// IEditorRoomItemCreator, since the result is converted to a shared pointer to that type.
template <typename T, typename... Args>
MakeCreator Plain(Args... args)
{
    // The arguments are captured by value, so the function stays valid after the row list and its
    // local arrays are gone. Each call makes a new creator, so rows do not share one:
    // Plain<RoomItemDoorBifoldEditorCreator>(2, 2) later runs make_shared with 2 and 2.
    return [=](const Strings&) { return std::make_shared<T>(args...); };
}

// A custom symbol captioned with a text of the table.
MakeCreator Custom(std::string (Strings::*caption)() const, int32_t showOnPlanType)
{
    // Only the member pointer and the number are captured, which lets the row be written before a
    // strings table exists. The caption is read when the build calls this function, and the
    // creator is given the text of that table.
    return [=](const Strings& strings) {
        return std::make_shared<RoomItemCustomEditorCreator>((strings.*caption)(), showOnPlanType);
    };
}

MakeCreator CustomFixed(const char* caption, int32_t showOnPlanType)
{
    // The caption is turned into a std::string before Plain captures it, so the function owns its
    // text instead of a pointer. Such captions stay the same in every language.
    return Plain<RoomItemCustomEditorCreator>(std::string(caption), showOnPlanType);
}

// Picks the hint texts for a row in the order of the returned list. Sets A, B and C all begin with
// the tap that adds the standard size; C is B without the double tap, and F puts a tap that fills
// the wall in place of the first hint.
std::vector<std::string> Hints(const Strings& strings, char set)
{
    switch (set) {
    case 'A':
        return {strings.m_TapWallAddStandardSize()};
    case 'B':
        return {strings.m_TapWallAddStandardSize(), strings.m_DoubleTapFill(), strings.m_DragAlongWallCustomSize()};
    case 'C':
        return {strings.m_TapWallAddStandardSize(), strings.m_DragAlongWallCustomSize()};
    case 'D':
        return {strings.m_TapRoomAdd()};
    case 'E':
        return {strings.m_TapRoomDragSize()};
    case 'F':
        return {strings.m_TapFillWall(), strings.m_DragAlongWallCustomSize()};
    default:
        // A new set letter needs its own case above, otherwise its rows silently end up here with
        // an empty list.
        return {};
    }
}

// Lists the rows afresh on each call: first doors and windows, then the two stair tables expanded
// by loops, then the rest. Only the flag is needed, since every text waits in a row's creator
// function or hint letter.
std::vector<Row> Rows(bool thinIcons)
{
    // The ids come from the same function that callers use for their lookups, so the keys and the
    // lookups agree as long as the flag is the same.
    const FlagDependentIds ids = GetFlagDependentIds(thinIcons);
    using S = Strings;
    // Left non-const because the stair loops append to it. The garage door is kind 7 though it
    // stands among the doors of kind 6, and "arrow_in.png" is a custom symbol of kind 31, so the
    // grouping here says nothing about the kind.
    std::vector<Row> rows = {
        // Doors.
        {"door_single.png", 6, 0, "", "D,D;default=1", 'A', Plain<RoomItemDoorSingleEditorCreator>()},
        {"door_double.png", 6, 1, "", "D,B", 'A', Plain<RoomItemDoorDoubleEditorCreator>()},
        {"door_patio.png", 6, 2, "", "D,P", 'B', Plain<RoomItemDoorPatioEditorCreator>()},
        {"door_sliding.png", 6, 4, "", "D,S", 'B', Plain<RoomItemDoorSlidingEditorCreator>()},
        {"door_opening.png", 6, 3, "", "D,O", 'B', Plain<RoomItemDoorOpeningEditorCreator>()},
        {"door_folding.png", 6, 5, "", "D,F", 'B', Plain<RoomItemDoorFoldingEditorCreator>()},
        {"garagedoor.png", 7, -1, "", "D,G", 'B', Plain<RoomItemGarageEditorCreator>()},
        {"arrow_in.png", 31, -1, "arrow_in", "D,A", 'A', CustomFixed("Arrow in", 3)},
        {"door_bifold.png", 6, 6, "", "D,I", 'B', Plain<RoomItemDoorBifoldEditorCreator>(2, 0)},
        {"door_trifold.png", 6, 6, "", "D,T", 'B', Plain<RoomItemDoorBifoldEditorCreator>(3, 0)},
        {"door_double_bifold.png", 6, 6, "", "D,L", 'B', Plain<RoomItemDoorBifoldEditorCreator>(2, 2)},
        // Windows.
        {ids.plainWindow, 0, 0, "", "W,W;default=1", 'B', Plain<RoomItemWindowNormalEditorCreator>()},
        {"window_bay.png", 0, 2, "", "W,A", 'B', Plain<RoomItemAngledBayEditorCreator>()},
        {"window_bow.png", 0, 3, "", "W,O", 'B', Plain<RoomItemWindowBowEditorCreator>()},
        {"window_box.png", 0, 1, "", "W,B", 'B', Plain<RoomItemWindowSquareBayEditorCreator>()},
        {"window_skylight.png", 0, 4, "", "W,V", 'E', Plain<RoomItemWindowSkylightEditorCreator>()},
    };
    // Stairs with straight flights and turns: side, turn, T-shape, layout.
    const struct {
        const char* id;
        // In the ids, side 0 is front, 1 rear, 2 left and 3 right. Where tShape is 0, turn is
        // relative to the side and not a fixed left or right: turn 0 pairs front with left, left
        // with rear, rear with right and right with front, and turn 1 gives the opposite pairs.
        // The T-shaped rows do not follow this pairing, so set their turn row by row.
        int32_t side, turn, tShape, layout;
    } stairs[] = {
        {"stairsfrontstraightl.png", 0, 0, 0, 1}, {"stairsfrontstraightr.png", 0, 1, 0, 1},
        {"stairsleftstraightr.png", 2, 0, 0, 1},  {"stairsleftstraightf.png", 2, 1, 0, 1},
        {"stairsrearstraightr.png", 1, 0, 0, 1},  {"stairsrearstraightl.png", 1, 1, 0, 1},
        {"stairsrightstraightf.png", 3, 0, 0, 1}, {"stairsrightstraightr.png", 3, 1, 0, 1},
        {"stairsfrontleft.png", 0, 0, 0, 2},      {"stairsfrontright.png", 0, 1, 0, 2},
        {"stairsleftrear.png", 2, 0, 0, 2},       {"stairsleftfront.png", 2, 1, 0, 2},
        {"stairsrearright.png", 1, 0, 0, 2},      {"stairsrearleft.png", 1, 1, 0, 2},
        {"stairsrightfront.png", 3, 0, 0, 2},     {"stairsrightrear.png", 3, 1, 0, 2},
        {"stairsfrontleft2.png", 0, 0, 0, 3},     {"stairsfrontright2.png", 0, 1, 0, 3},
        {"stairsleftrear2.png", 2, 0, 0, 3},      {"stairsleftfront2.png", 2, 1, 0, 3},
        {"stairsrearright2.png", 1, 0, 0, 3},     {"stairsrearleft2.png", 1, 1, 0, 3},
        {"stairsrightfront2.png", 3, 0, 0, 3},    {"stairsrightrear2.png", 3, 1, 0, 3},
        {"stairstshaperear.png", 1, 1, 1, 2},     {"stairstshapebendrear.png", 1, 0, 1, 3},
        {"stairstshapeleft.png", 2, 1, 1, 2},     {"stairstshaperight.png", 3, 1, 1, 2},
        {"stairstshapebendleft.png", 2, 0, 1, 3}, {"stairstshapebendright.png", 3, 1, 1, 3},
        {"stairstshapebendfront.png", 0, 1, 1, 3}, {"stairstshapefront.png", 0, 0, 1, 3},
    };
    // All these stairs share kind 3, subtype -1 and an empty script, so the creator's four numbers
    // are what sets them apart. For "stairsleftfront.png" they are 2, 1, 0, 2. The numbers are
    // copied into the function, so it does not depend on the local array.
    for (const auto& s : stairs)
        rows.push_back({s.id, 3, -1, "", "", 'C',
                        Plain<RoomItemStairsNormalEditorCreator>(s.side, s.turn, s.tShape, s.layout)});
    const struct {
        const char* id;
        // Direction is 1 in the anticlockwise rows. Turns is a code and not a count: the quarter
        // spirals have 0, the half spirals 1 and the ones without a size in their id 3, with 2 not
        // used here.
        int32_t direction, turns;
    } spirals[] = {
        {"stairsspiral.png", 0, 3},       {"stairsspiral_anticlockwise.png", 1, 3},
        {"stairsspiral_half.png", 0, 1},  {"stairsspiral_half_anticlockwise.png", 1, 1},
        {"stairsspiral_quarter.png", 0, 0}, {"stairsspiral_quarter_anticlockwise.png", 1, 0},
    };
    // The spirals have their own kind, 37, and hint set D, which speaks of tapping a room, where
    // the flights above use set C with its wall hints.
    for (const auto& s : spirals)
        rows.push_back({s.id, 37, -1, "", "", 'D', Plain<RoomItemStairsSpiralEditorCreator>(s.direction, s.turns)});

    // A shortcut text is not unique in this list: "C,C;default=1" stands on both
    // "cupboard_menu.png" and "cupboard_single.png", and "H,4" on both "hob.png" and
    // "hob_4_ring.png". Code that works from shortcuts must therefore expect several entries for
    // one text. Rows may also share a creator type without arguments, as the radiators do, and
    // then differ in subtype, script or both.
    const std::vector<Row> more = {
        // Cupboards.
        {"cupboard_menu.png", 4, -1, "", "C,C;default=1", 'B', Plain<RoomItemCupboardNormalEditorCreator>(0)},
        {"cupboard_single.png", 4, -1, "", "C,C;default=1", 'B', Plain<RoomItemCupboardNormalEditorCreator>(0)},
        {"cupboard_double.png", 4, -1, "", "C,D", 'B', Plain<RoomItemCupboardNormalEditorCreator>(1)},
        {"cupboard_folding.png", 4, -1, "", "C,F", 'B', Plain<RoomItemCupboardNormalEditorCreator>(5)},
        {"cupboard_opening.png", 4, -1, "", "C,O", 'B', Plain<RoomItemCupboardNormalEditorCreator>(3)},
        {"cupboard_sliding.png", 4, -1, "", "C,L", 'B', Plain<RoomItemCupboardNormalEditorCreator>(4)},
        {"w.png", 31, -1, "w", "C,W", 'A', Custom(&S::m_Wardrobe2, 3)},
        {"cpd.png", 31, -1, "cpd", "C,T", 'A', Custom(&S::m_Cupboard, 3)},
        {"c.png", 31, -1, "c", "C,U", 'A', Custom(&S::m_Cupboard, 3)},
        // Radiators and boilers.
        {ids.radiatorGroup, 2, 0, "", "", 'B', Plain<RoomItemStairsRadiatorEditorCreator>()},
        {"rad_single.png", 2, 0, "", "R,R;default=1", 'B', Plain<RoomItemStairsRadiatorEditorCreator>()},
        {"rad_double.png", 2, 1, "", "R,D", 'B', Plain<RoomItemStairsRadiatorEditorCreator>()},
        {"rad_triple.png", 2, 7, "", "R,T", 'B', Plain<RoomItemStairsRadiatorEditorCreator>()},
        {"rad_heater.png", 2, 3, "", "R,S", 'B', Plain<RoomItemStairsRadiatorEditorCreator>()},
        {"rad_airvent.png", 2, 2, "", "R,A", 'B', Plain<RoomItemStairsRadiatorEditorCreator>()},
        {"rad_alternative.png", 2, 9, "radiator_alternative", "R,L", 'B',
         Plain<RoomItemStairsRadiatorEditorCreator>()},
        {"heated_towelrail.png", 2, 4, "heated_towelrail", "R,H", 'B', Plain<RoomItemStairsRadiatorEditorCreator>()},
        {"rad_elect_heater.png", 2, 5, "radiator_electric_heater", "R,E", 'B',
         Plain<RoomItemStairsRadiatorEditorCreator>()},
        {"rad_column.png", 2, 8, "radiator_column", "R,C", 'B', Plain<RoomItemStairsRadiatorEditorCreator>()},
        {"rad_wateroil_filled.png", 2, 6, "radiator_oilwater_filled", "R,W", 'B',
         Plain<RoomItemStairsRadiatorEditorCreator>()},
        {"boiler_hwc.png", 31, -1, "boiler_hwc", "", 'A', Custom(&S::m_Cylinder2, 3)},
        {"boiler_wc.png", 31, -1, "boiler_wc", "", 'A', Custom(&S::m_WC, 3)},
        {"boiler_b_sqr.png", 31, -1, "boiler_b_sqr", "", 'A', Custom(&S::m_Boiler4, 3)},
        // Fireplaces.
        {"fireplace_menu.png", 1, 0, "", "", 'B', Plain<RoomItemFireplaceEditorCreator>(1)},
        {"fireplace_hearth.png", 1, 0, "", "F,F;default=1", 'B', Plain<RoomItemFireplaceEditorCreator>(1)},
        {"fireplace.png", 1, 0, "", "F,C", 'B', Plain<RoomItemFireplaceEditorCreator>(2)},
        {"fireplace_nohearth.png", 1, 0, "", "F,N", 'B', Plain<RoomItemFireplaceEditorCreator>(0)},
        {"fp.png", 31, -1, "fp", "F,T", 'A', Custom(&S::m_Fireplace2, 3)},
        // Toilets and basins.
        {"toilet.png", 11, -1, "toilet", "T,T;default=1", 'A', Plain<RoomItemToiletEditorCreator>()},
        {"toilet2.png", 11, -1, "", "T,5", 'A', Plain<RoomItemToiletEditorCreator>()},
        {"bidet.png", 11, -1, "bidet", "T,D", 'A', Plain<RoomItemToiletEditorCreator>()},
        {"basin.png", 10, -1, "basin", "T,B", 'A', Plain<RoomItemBasinEditorCreator>()},
        {"basin_oval.png", 10, -1, "basin_oval", "T,O", 'A', Plain<RoomItemBasinEditorCreator>()},
        {"basin_sqr.png", 10, -1, "basin_sqr", "T,S", 'A', Plain<RoomItemBasinEditorCreator>()},
        {"basin_small.png", 10, -1, "basin_small", "T,1", 'A', Plain<RoomItemBasinEditorCreator>()},
        {"basin_oval_small.png", 10, -1, "basin_oval_small", "T,2", 'A', Plain<RoomItemBasinEditorCreator>()},
        {"basin_sqr_small.png", 10, -1, "basin_sqr_small", "T,3", 'A', Plain<RoomItemBasinEditorCreator>()},
        {"basin_corner.png", 10, -1, "basin_corner", "T,C", 'A', Plain<RoomItemBasinEditorCreator>()},
        {"basin_corner_small.png", 10, -1, "basin_corner_small", "T,4", 'A', Plain<RoomItemBasinEditorCreator>()},
        // Showers and baths.
        {"shower_menu.png", 12, -1, "shower", "", 'A', Plain<RoomItemShowerEditorCreator>()},
        {"shower.png", 12, -1, "shower", "S,S;default=1", 'A', Plain<RoomItemShowerEditorCreator>()},
        {"corner_shower.png", 12, -1, "corner_shower", "S,C", 'A', Plain<RoomItemShowerEditorCreator>()},
        {"corner_bath.png", 9, 3, "corner_bath", "S,R", 'A', Plain<RoomItemBathEditorCreator>()},
        {"bath.png", 9, 0, "bath_horizontal", "S,A", 'A', Plain<RoomItemBathEditorCreator>()},
        {"bath_doubleend.png", 9, 2, "bath_doubleend", "S,D", 'A', Plain<RoomItemBathEditorCreator>()},
        {"bath_round.png", 9, 2, "bath_round", "S,O", 'A', Plain<RoomItemBathEditorCreator>()},
        {"bath_pshape.png", 9, 0, "bath_p_shape", "S,P", 'A', Plain<RoomItemBathEditorCreator>()},
        // Sinks and kitchen.
        {"sink_single.png", 13, -1, "sink", "K,K;default=1", 'B', Plain<RoomItemSinkEditorCreator>()},
        {"sink_double.png", 13, -1, "sink_dbl_end_drain", "K,D", 'B', Plain<RoomItemSinkEditorCreator>()},
        {"sink_drain.png", 13, -1, "sink_drain", "K,R", 'B', Plain<RoomItemSinkEditorCreator>()},
        {"sink_double_drainers.png", 13, -1, "sink_dbl_drain", "K,N", 'B', Plain<RoomItemSinkEditorCreator>()},
        {"sink_butler.png", 13, -1, "sink_butler", "K,B", 'A', Plain<RoomItemSinkButlerEditorCreator>()},
        {"sink_butler_double.png", 13, -1, "sink_butler_double", "K,U", 'A',
         Plain<RoomItemSinkButlerEditorCreator>()},
        {"worktop.png", 32, -1, "", "K,W", 'F', Plain<RoomItemWorktop2EditorCreator>()},
        {"space.png", 18, -1, "", "K,S", 'C', Plain<RoomItemSpaceEditorCreator>()},
        // Hobs and range cookers.
        {"hob.png", 14, -1, "hob_fourring", "H,4", 'A', Plain<RoomItemHobEditorCreator>(std::string())},
        {"hob_4_ring_original.png", 14, 0, "", "H,H;default=1", 'A', Plain<RoomItemHobEditorCreator>(std::string())},
        {"hob_5_ring_original.png", 14, 1, "", "H,F", 'A', Plain<RoomItemHobEditorCreator>(std::string())},
        {"hob_4_ring.png", 14, -1, "hob_fourring", "H,4", 'A', Plain<RoomItemHobEditorCreator>(std::string())},
        {"hob_5_ring.png", 14, -1, "hob_fivering", "H,5", 'A', Plain<RoomItemHobEditorCreator>(std::string())},
        {"aga.png", 14, -1, "hob_aga", "H,A", 'A', Plain<RoomItemHobEditorCreator>(std::string("Aga"))},
        {"aga_5_oven.png", 14, -1, "hob_agafiveoven", "H,O", 'A', Plain<RoomItemHobEditorCreator>(std::string("Aga"))},
        // Titles, notes, walls, lines, the compass, the arrow and the SVG item.
        {"title_add.png", 39, -1, "", "M,R", 'D', Plain<RoomItemAddTitleEditorCreator>()},
        {"note.png", 44, -1, "", "M,T", 'D', Plain<RoomItemNoteEditorCreator>()},
        {"wall.png", 17, -1, "", "M,W", 'C', Plain<RoomItemWallEditorCreator>()},
        {"lineimage.png", 46, -1, "", "M,L", 'D', Plain<RoomItemLineEditorCreator>()},
        {"compass.png", 31, -1, "", "", 'A', CustomFixed("", 3)},
        {"measurement_arrow.png", 31, -1, "measurement_arrow", "M,M;default=1", 'A', Custom(&S::m_Arrow, 3)},
        {"temp.png", 43, -1, "", "", 'A',
         Plain<RoomItemSvgEditorCreator>(std::string("SVG Sample"), std::string("sample"))},
        // Shapes.
        {"ellipse_black.png", 31, -1, "ellipse_black", "", 'A', Custom(&S::m_Ellipse, 3)},
        {"ellipse_white_no_outline.png", 31, -1, "ellipse_white_no_outline", "", 'A', Custom(&S::m_Ellipse, 3)},
        {"ellipse_white.png", 31, -1, "ellipse_white", "", 'A', Custom(&S::m_Ellipse, 3)},
        {"boiler.png", 31, -1, "circle", "", 'A', CustomFixed("Boiler", 3)},
        {"circle_black.png", 31, -1, "circle_black", "", 'A', Custom(&S::m_Circle, 3)},
        {"circle_white_no_outline.png", 31, -1, "circle_white_no_outline", "", 'A', Custom(&S::m_Circle, 3)},
        {"shape_triangle.png", 31, -1, "triangle_black", "", 'A', Custom(&S::m_Triangle, 3)},
        {"shape_triangle_white.png", 31, -1, "triangle_white", "", 'A', Custom(&S::m_Triangle, 3)},
        {"shape_triangle_white_no_outline.png", 31, -1, "triangle_white_no_outline", "", 'A',
         Custom(&S::m_Triangle, 3)},
        {"shape_white_no_outline.png", 31, -1, "shape_white_no_outline", "", 'A', Custom(&S::m_Rectangle, 3)},
        {"shape_white.png", 31, -1, "shape_white", "", 'A', Custom(&S::m_Rectangle, 3)},
        {"shape_transparent.png", 31, -1, "shape_transparent", "", 'A', Custom(&S::m_Rectangle, 3)},
        {"shape_black.png", 31, -1, "shape_black", "", 'A', Custom(&S::m_Rectangle, 3)},
        {"shape_white_dashed.png", 31, -1, "shape_white_dashed", "", 'A', Custom(&S::m_Rectangle, 3)},
        {"shape_transparent_dashed.png", 31, -1, "shape_transparent_dashed", "", 'A', Custom(&S::m_Rectangle, 3)},
        // Energy symbols.
        {"energy_prg.png", 31, -1, "energy_prog", "P,P;default=1", 'A', Custom(&S::m_Programmer, 2)},
        {"energy_stat.png", 31, -1, "energy_stat", "P,S", 'A', Custom(&S::m_Stat, 2)},
        {"energy_hatch.png", 31, -1, "energy_hatch", "P,L", 'A', Custom(&S::m_LoftHatch, 2)},
        {"energy_ufhm.png", 31, -1, "energy_ufhm", "P,U", 'A', Custom(&S::m_UFHM, 2)},
        {"energy_flue.png", 31, -1, "energy_flue", "P,F", 'A', Custom(&S::m_Flue, 2)},
        {"energy_bir.png", 31, -1, "energy_boiler", "P,B", 'A', Custom(&S::m_Boiler3, 2)},
        {"energy_cyl.png", 48, -1, "energy_watercyl", "P,C", 'A',
         [](const Strings& strings) -> Creator {
             // Written out by hand because this creator takes a table text, which Plain cannot
             // supply, and is not the custom symbol type that Custom makes. The 2 matches the
             // number given to the custom energy symbols around it.
             return std::make_shared<RoomItemWaterCylinderEditorCreator>(strings.m_Cylinder(), 2);
         }},
        {"energy_gmtr.png", 31, -1, "energy_gasmeter", "P,G", 'A', Custom(&S::m_Gas, 2)},
        {"energy_emtr.png", 31, -1, "energy_elecmeter", "P,E", 'A', Custom(&S::m_Electric, 2)},
        {"energy_stopcock.png", 31, -1, "energy_stopcock", "P,K", 'A', Custom(&S::m_Stopcock, 2)},
        {"energy_cu.png", 31, -1, "energy_cu", "P,N", 'A', Custom(&S::m_Consumer, 2)},
        {"energy_gshp.png", 47, -1, "energy_gshp", "P,D", 'A', Plain<RoomItemGSHPEditorCreator>()},
        {"energy_ashp.png", 45, -1, "energy_ashp", "P,A", 'A', Plain<RoomItemASHPEditorCreator>()},
        // Fire-safety symbols.
        {"fire_exit.png", 31, -1, "fire_exit", "", 'A', Custom(&S::m_Exit, 3)},
        {"foam_extinguisher.png", 31, -1, "foam_extinguisher", "", 'A', Custom(&S::m_Extinguisher, 3)},
        {"fire_blanket.png", 31, -1, "fire_blanket", "", 'A', Custom(&S::m_Blanket, 3)},
        {"smoke_detector.png", 31, -1, "smoke_detector", "", 'A', Custom(&S::m_Smoke, 3)},
        {"heat_detector.png", 31, -1, "heat_detector", "", 'A', Custom(&S::m_Heat, 3)},
        {"water_extinguisher.png", 31, -1, "water_extinguisher", "", 'A', Custom(&S::m_Extinguisher, 3)},
        {"dry_extinguisher.png", 31, -1, "dry_extinguisher", "", 'A', Custom(&S::m_Extinguisher, 3)},
        {"cod_detector.png", 31, -1, "cod_detector", "", 'A', Custom(&S::m_CODetector, 3)},
    };
    // Appended last, so a row here would win over an earlier one with the same id. The rows are
    // copied, since the list is const.
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

} // namespace

// Gives the ids that depend on the thin-icons option, in the order plain window, radiator group. A
// new id that varies with the flag belongs here, so that the row list and the lookups keep using
// one source.
FlagDependentIds GetFlagDependentIds(bool thinIcons)
{
    // Each catalogue holds just one variant: built with thin icons it has
    // "window_normal_thin.png", and a lookup of "window_normal.png" finds nothing.
    if (thinIcons)
        return {"window_normal_thin.png", "rad_menu_thin.png"};
    return {"window_normal.png", "rad_menu.png"};
}

FlagDependentIds GetFlagDependentIds(const CQVRBaseApp& app)
{
    // The flag is read anew on each call, while a built catalogue keeps its ids. If the option
    // changes in between, these ids no longer match that catalogue until it is rebuilt.
    return GetFlagDependentIds(app.m_HasFeature(s_thinIconsOptionFlag));
}

// Makes every entry from a strings table and a flag alone, without an application object. The
// returned catalogue is complete and does not refer to the row list.
ItemCatalogue BuildItemCatalogue(const Strings& strings, bool thinIcons)
{
    ItemCatalogue catalogue;
    // The loop keeps the temporary row list alive until it ends, so row may refer into it.
    for (Row& row : Rows(thinIcons)) {
        // This is where a deferred caption becomes real: for "w.png" the call reads m_Wardrobe2
        // from the given table and makes a custom creator with that text and 3.
        Creator creator = row.creator(strings);
        std::vector<std::string> hints = Hints(strings, row.hints);
        // The entry gets its own strings for script and shortcut and takes over the hints and the
        // creator by move, so neither local may be used after this. Assigning through the index
        // replaces an entry already stored under the id.
        catalogue[row.id] = std::make_shared<NewItemSettings>(row.kind, row.subType, std::string(row.script),
                                                              std::string(row.shortcut), std::move(hints),
                                                              std::move(creator));
    }
    return catalogue;
}

// Reads the option flag once and passes it on, so the whole catalogue is built with one value even
// though two ids depend on it.
ItemCatalogue BuildItemCatalogue(const CQVRBaseApp& app, const Strings& strings)
{
    return BuildItemCatalogue(strings, app.m_HasFeature(s_thinIconsOptionFlag));
}

// Gives shared ownership of the stored entry, not a copy, so a change made through the result is
// seen by everyone who holds that entry. The id must match exactly, including ".png"; an unknown
// id gives null.
std::shared_ptr<NewItemSettings> FindCatalogueEntry(const ItemCatalogue& catalogue, const std::string& id)
{
    const auto it = catalogue.find(id);
    return it == catalogue.end() ? nullptr : it->second;
}

// The reverse lookup, by object identity: a settings object with equal contents that is not the
// stored one has no id. Null and unknown entries both give an empty string.
std::string FindCatalogueId(const ItemCatalogue& catalogue, const NewItemSettings* entry)
{
    std::string id;
    // Null is turned away first, since it would otherwise match a key whose stored pointer is
    // null.
    if (!entry)
        return id;
    // Walks the whole catalogue without stopping at a match, so if one object were stored under
    // several ids, the last one visited would be returned. The build makes a separate object for
    // each row, so its catalogues give at most one match.
    for (const auto& [key, value] : catalogue)
        if (value.get() == entry)
            id = key;
    return id;
}

} // namespace Tarvex::editor
