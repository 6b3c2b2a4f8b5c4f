/*
 * Turns a symbol name into a new symbol object. A constant table pairs each known name with a
 * pointer to a Make instantiation, and CreateSymbol scans the table and calls the maker of the
 * first match. The table's order carries no meaning, unlike that of BuiltInSymbolNames, so rows
 * may be moved freely as long as names stay unique. A name listed there without a row here, as
 * "boiler" is, yields null.
 */
#include "drawing/symbols/Symbols.h"

#include <array>
#include <utility>

namespace Tarvex::symbols {
namespace {

using Maker = std::unique_ptr<CCustomMetaDraw> (*)();

// Gives every class a maker of the same signature, so that plain function pointers can sit in one
// table. T must derive from CCustomMetaDraw and be default constructible; a class that leaves Draw
// undeclared stays abstract and fails to compile here. Deleting through the base pointer works
// because the base destructor is virtual.
template <class T> std::unique_ptr<CCustomMetaDraw> Make() { return std::make_unique<T>(); }

// The known names and the class each makes.
const std::array<std::pair<std::string_view, Maker>, 80> s_knownSymbols = {{
    {"arrow_in", &Make<arrow_in>},
    {"basin", &Make<basin>},
    {"basin_corner", &Make<basin_corner>},
    {"basin_corner_small", &Make<basin_corner_small>},
    {"basin_oval", &Make<basin_oval>},
    {"basin_oval_small", &Make<basin_oval_small>},
    {"basin_small", &Make<basin_small>},
    {"basin_sqr", &Make<basin_sqr>},
    {"basin_sqr_small", &Make<basin_sqr_small>},
    {"bath_doubleend", &Make<bath_doubleend>},
    {"bath_horizontal", &Make<bath_horizontal>},
    {"bath_p_shape", &Make<bath_p_shape>},
    {"bath_round", &Make<bath_round>},
    {"bidet", &Make<bidet>},
    {"boiler_b", &Make<boiler_b>},
    {"boiler_b_sqr", &Make<boiler_b_sqr>},
    {"boiler_hwc", &Make<boiler_hwc>},
    {"boiler_wc", &Make<boiler_wc>},
    {"c", &Make<symbol_c>},
    {"circle", &Make<circle>},
    {"circle_black", &Make<circle_black>},
    {"circle_white_no_outline", &Make<circle_white_no_outline>},
    {"compass", &Make<compass>},
    {"corner_bath", &Make<corner_bath>},
    {"corner_shower", &Make<corner_shower>},
    {"cpd", &Make<cpd>},
    {"dry_extinguisher", &Make<dry_extinguisher>},
    {"ellipse_black", &Make<ellipse_black>},
    {"ellipse_white", &Make<ellipse_white>},
    {"ellipse_white_no_outline", &Make<ellipse_white_no_outline>},
    {"energy_boiler", &Make<energy_boiler>},
    {"energy_cu", &Make<energy_cu>},
    {"energy_elecmeter", &Make<energy_elecmeter>},
    {"energy_flue", &Make<energy_flue>},
    {"energy_hatch", &Make<energy_hatch>},
    {"energy_prog", &Make<energy_prog>},
    {"energy_stat", &Make<energy_stat>},
    {"energy_ufhm", &Make<energy_ufhm>},
    {"energy_gshp", &Make<energy_gshp>},
    {"energy_ashp", &Make<energy_ashp>},
    {"fire_blanket", &Make<fire_blanket>},
    {"fire_exit", &Make<fire_exit>},
    {"foam_extinguisher", &Make<foam_extinguisher>},
    {"fp", &Make<fp>},
    {"heated_towelrail", &Make<heated_towelrail>},
    {"heat_detector", &Make<heat_detector>},
    {"hob_aga", &Make<hob_aga>},
    {"hob_fivering", &Make<hob_fivering>},
    {"hob_fourring", &Make<hob_fourring>},
    {"measurement_arrow", &Make<measurement_arrow>},
    {"temp", &Make<sofa_single>},
    {"radiator_alternative", &Make<radiator_alternative>},
    {"radiator_electric_heater", &Make<radiator_electric_heater>},
    {"radiator_oilwater_filled", &Make<radiator_oilwater_filled>},
    {"shape_black", &Make<shape_black>},
    {"shape_transparent", &Make<shape_transparent>},
    {"shape_transparent_dashed", &Make<shape_transparent_dashed>},
    {"shape_white", &Make<shape_white>},
    {"shape_white_dashed", &Make<shape_white_dashed>},
    {"shower", &Make<shower>},
    {"sink", &Make<sink>},
    {"sink_butler", &Make<sink_butler>},
    {"sink_butler_double", &Make<sink_butler_double>},
    {"sink_dbl_end_drain", &Make<sink_dbl_end_drain>},
    {"sink_dbl_drain", &Make<sink_dbl_drain>},
    {"shape_white_no_outline", &Make<shape_white_no_outline>},
    {"radiator_column", &Make<radiator_column>},
    {"hob_agafiveoven", &Make<hob_agafiveoven>},
    {"energy_watercyl", &Make<energy_watercyl>},
    {"energy_stopcock", &Make<energy_stopcock>},
    {"energy_gasmeter", &Make<energy_gasmeter>},
    {"sink_drain", &Make<sink_drain>},
    {"smoke_detector", &Make<smoke_detector>},
    {"toilet", &Make<toilet>},
    {"triangle_black", &Make<triangle_black>},
    {"triangle_white", &Make<triangle_white>},
    {"triangle_white_no_outline", &Make<triangle_white_no_outline>},
    {"w", &Make<symbol_w>},
    {"water_extinguisher", &Make<water_extinguisher>},
    {"cod_detector", &Make<cod_detector>},
}};

} // namespace

// Each call makes a separate object, so two calls with "basin" return two independent symbols.
// Names that differ from their class go by the table: "c" makes symbol_c, while "symbol_c" is
// unknown.
std::unique_ptr<CCustomMetaDraw> CreateSymbol(std::string_view name)
{
    // No row has an empty name today. If the array size were raised beyond the number of rows, the
    // spare pairs would hold an empty name and a null maker, and this check keeps an empty request
    // from calling one.
    if (name.empty())
        return nullptr;
    for (const auto& [known, make] : s_knownSymbols) {
        // string_view equality compares the lengths before the bytes.
        if (known == name)
            return make();
    }
    return nullptr;
}

} // namespace Tarvex::symbols
