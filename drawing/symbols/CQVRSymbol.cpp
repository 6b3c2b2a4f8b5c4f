/*
 * Builds the list of built-in symbols and looks names up in it. The fixed name table sets the
 * order, FillSymbolList walks it, and AddBuiltInSymbol turns each name into an entry with its own
 * symbol object from the factory. FindSymbolIndex then maps a name back to its position. Positions
 * in the list equal positions in the name table only if the list was empty when it was filled,
 * because entries are appended after whatever is already there.
 */
#include "drawing/symbols/CQVRSymbol.h"

#include "drawing/symbols/Symbols.h"

namespace {

// Folds only the letters A to Z, by shifting them to a to z, so the result does not depend on the
// locale and bytes outside that range must match exactly. "Basin" equals "basin", since 'B' - 'A'
// + 'a' is 'b'.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    // Views of different length cannot match, and the check also keeps b[i] in range in the loop,
    // which is bounded by the size of a alone.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

// The list is built on the first call and shared by later ones; its views point at string
// literals, so they stay valid for the whole run. The order is not alphabetical throughout: "temp"
// stands before "radiator_alternative" and "cod_detector" comes last. Sorting would therefore
// shift positions, and a new name can go only at the end.
const std::vector<std::string_view>& BuiltInSymbolNames()
{
    // Items cache positions in this list: never reorder it.
    static const std::vector<std::string_view> names = {"arrow_in",
                                                        "basin",
                                                        "basin_corner",
                                                        "basin_corner_small",
                                                        "basin_oval",
                                                        "basin_oval_small",
                                                        "basin_small",
                                                        "basin_sqr",
                                                        "basin_sqr_small",
                                                        "bath_doubleend",
                                                        "bath_horizontal",
                                                        "bath_p_shape",
                                                        "bath_round",
                                                        "bidet",
                                                        "boiler",
                                                        "boiler_b",
                                                        "boiler_b_sqr",
                                                        "boiler_hwc",
                                                        "boiler_wc",
                                                        "c",
                                                        "circle",
                                                        "circle_black",
                                                        "circle_white_no_outline",
                                                        "compass",
                                                        "corner_bath",
                                                        "corner_shower",
                                                        "cpd",
                                                        "dry_extinguisher",
                                                        "ellipse_black",
                                                        "ellipse_white",
                                                        "ellipse_white_no_outline",
                                                        "energy_boiler",
                                                        "energy_cu",
                                                        "energy_elecmeter",
                                                        "energy_flue",
                                                        "energy_gasmeter",
                                                        "energy_hatch",
                                                        "energy_prog",
                                                        "energy_stat",
                                                        "energy_stopcock",
                                                        "energy_ufhm",
                                                        "energy_ashp",
                                                        "energy_gshp",
                                                        "energy_watercyl",
                                                        "fire_blanket",
                                                        "fire_exit",
                                                        "foam_extinguisher",
                                                        "fp",
                                                        "heated_towelrail",
                                                        "heat_detector",
                                                        "hob_aga",
                                                        "hob_agafiveoven",
                                                        "hob_fivering",
                                                        "hob_fourring",
                                                        "measurement_arrow",
                                                        "temp",
                                                        "radiator_alternative",
                                                        "radiator_column",
                                                        "radiator_electric_heater",
                                                        "radiator_oilwater_filled",
                                                        "shape_black",
                                                        "shape_transparent",
                                                        "shape_transparent_dashed",
                                                        "shape_white",
                                                        "shape_white_dashed",
                                                        "shape_white_no_outline",
                                                        "shower",
                                                        "sink",
                                                        "sink_butler",
                                                        "sink_butler_double",
                                                        "sink_dbl_drain",
                                                        "sink_dbl_end_drain",
                                                        "sink_drain",
                                                        "smoke_detector",
                                                        "toilet",
                                                        "triangle_black",
                                                        "triangle_white",
                                                        "triangle_white_no_outline",
                                                        "w",
                                                        "water_extinguisher",
                                                        "cod_detector"};
    return names;
}

void FillSymbolList(CQVRSymbolList& list)
{
    // Filling the same list twice would append a second set of 81 entries; lookups would still
    // find the first set.
    for (std::string_view name : BuiltInSymbolNames())
        AddBuiltInSymbol(list, name);
}

// Does not look for an existing entry of the same name. A duplicate gets a position of its own,
// but FindSymbolIndex keeps returning the earlier one.
void AddBuiltInSymbol(CQVRSymbolList& list, std::string_view name)
{
    // The entry is appended whether or not its symbol can be made, so the
    // positions do not depend on the factory.
    list.push_back(std::make_unique<CQVRSymbol>());
    // The reference is to the heap object and not to the vector's slot, so growth of the list does
    // not move the entry.
    CQVRSymbol& entry = *list.back();
    // The entry owns a copy of the characters, so the caller's view need not outlive the call.
    entry.m_name = std::string(name);
    // The factory compares case exactly, unlike FindSymbolIndex. Adding "Basin" would give an
    // entry that a search for "basin" can find but whose m_symbol is null, so users of an entry
    // have to test the pointer.
    entry.m_symbol = Tarvex::symbols::CreateSymbol(name);
}

// Scans from the front, so the cost grows with the list. "BOILER" gives 14 in a freshly filled
// list, although that entry has no symbol object: an index of 0 or more proves the name is listed,
// not that it can be drawn.
int32_t FindSymbolIndex(const CQVRSymbolList& list, std::string_view name)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A null slot is skipped but still counts as a position, so the entries after it keep
        // their index.
        if (list[i] && EqualNoCase(list[i]->m_name, name))
            return static_cast<int32_t>(i);
    }
    return -1;
}
