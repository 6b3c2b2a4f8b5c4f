/*
 * Declares the classes that the symbol factory can make. Nearly all come from one macro, because
 * they differ only in six constants and in the body of Draw, which is declared here and defined
 * elsewhere. Callers obtain an object from CreateSymbol, ask it for flags and default sizes
 * through the CCustomMetaDraw interface, and then have it draw an item. Adding a symbol takes a
 * class here, a Draw definition, a row in the factory's table and, to be listed in the editor, a
 * name at the end of BuiltInSymbolNames.
 */
#pragma once
// The plan symbols, one class per symbol name ("c", "w" and "temp" excepted:
// their classes are symbol_c, symbol_w and sofa_single), and the factory
// that makes them by name. Each class answers its flags (fixed size, fixed
// depth, flush on wall, rotation handle) and default width and length, and
// draws through CCustomMetaDraw::Draw.

#include <memory>
#include <string>
#include <string_view>

#include "drawing/symbols/CCustomMetaDraw.h"

namespace Tarvex::symbols {

// Makes the symbol of that exact name (case matters, nothing is trimmed);
// null for an empty or unknown name. The caller owns the object.
std::unique_ptr<CCustomMetaDraw> CreateSymbol(std::string_view name);

// The arguments after the class name run: fixed size, fixed depth, flush on wall, rotation handle,
// width, length. The four flags are all bool, so the compiler does not notice two that are
// swapped. basin, for example, is held at 500 wide, is given a depth of 350 when placed, may stand
// off the wall line and can be rotated. The expansion ends at the closing brace, so each use
// supplies its own semicolon.
#define TARVEX_SYMBOL_CLASS(cls, fixedSize, fixedDepth, flush, rotate, width, length)                                  \
    class cls : public CCustomMetaDraw {                                                                               \
    public:                                                                                                            \
        void Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const override;    \
        bool m_IsFixedSize() const override { return fixedSize; }                                                      \
        bool m_IsFixedDepth() const override { return fixedDepth; }                                                    \
        bool m_IsFlushOnWall() const override { return flush; }                                                        \
        bool m_HasRotateHandle() const override { return rotate; }                                                     \
        int32_t m_GetDefaultWidth() const override { return width; }                                                   \
        int32_t m_GetDefaultLength() const override { return length; }                                                 \
    }

// The one class that is flush on the wall and has no rotation handle; the others without a handle
// are not flush.
TARVEX_SYMBOL_CLASS(arrow_in, true, true, true, false, 350, 350);
TARVEX_SYMBOL_CLASS(basin, true, true, false, true, 500, 350);
TARVEX_SYMBOL_CLASS(basin_corner, true, true, false, true, 470, 128);
TARVEX_SYMBOL_CLASS(basin_corner_small, false, false, false, true, 352, 96);
TARVEX_SYMBOL_CLASS(basin_oval, false, false, false, true, 500, 350);
// A width of 375 with a length of 0: the symbol has a default width but no default depth, so the
// two values have to be tested separately.
TARVEX_SYMBOL_CLASS(basin_oval_small, false, false, false, true, 375, 0);
TARVEX_SYMBOL_CLASS(basin_small, false, false, false, true, 375, 96);
TARVEX_SYMBOL_CLASS(basin_sqr, false, false, false, true, 500, 370);
TARVEX_SYMBOL_CLASS(basin_sqr_small, false, false, false, true, 375, 277);
TARVEX_SYMBOL_CLASS(bath_doubleend, false, false, false, true, 1680, 700);
TARVEX_SYMBOL_CLASS(bath_horizontal, false, false, false, true, 1680, 700);
TARVEX_SYMBOL_CLASS(bath_p_shape, false, false, false, true, 1680, 900);
TARVEX_SYMBOL_CLASS(bath_round, false, false, false, true, 1680, 700);
TARVEX_SYMBOL_CLASS(bidet, true, true, false, true, 400, 500);
TARVEX_SYMBOL_CLASS(boiler_b, false, false, false, true, 500, 500);
TARVEX_SYMBOL_CLASS(boiler_b_sqr, false, false, false, true, 480, 300);
TARVEX_SYMBOL_CLASS(boiler_hwc, true, true, false, true, 500, 500);
TARVEX_SYMBOL_CLASS(boiler_wc, true, true, false, true, 500, 500);
// Named symbol_c because the symbol name "c" is a single letter; the factory's table ties the two
// together. It shares its flags and its 350 by 350 size with cpd, fp and symbol_w.
TARVEX_SYMBOL_CLASS(symbol_c, true, true, true, true, 350, 350);
// The three circle classes fix the depth but not the width: an item starts with a depth of 500,
// while its width may differ from the default.
TARVEX_SYMBOL_CLASS(circle, false, true, false, true, 500, 500);
TARVEX_SYMBOL_CLASS(circle_black, false, true, false, true, 500, 500);
TARVEX_SYMBOL_CLASS(circle_white_no_outline, false, true, false, true, 500, 500);
TARVEX_SYMBOL_CLASS(cod_detector, true, true, false, true, 400, 400);
// Both sizes are 0 and neither is fixed, so this class offers an editor no size to start from.
TARVEX_SYMBOL_CLASS(compass, false, false, false, true, 0, 0);
TARVEX_SYMBOL_CLASS(corner_bath, false, true, false, true, 1100, 700);
// The depth is fixed although the default length is 0, which stands for no default and not for a
// measurement. The same pairing occurs in sink, sink_drain, both sink_dbl classes and three of the
// radiators.
TARVEX_SYMBOL_CLASS(corner_shower, false, true, false, true, 0, 0);
TARVEX_SYMBOL_CLASS(cpd, true, true, true, true, 350, 350);
TARVEX_SYMBOL_CLASS(dry_extinguisher, false, false, false, true, 400, 400);
TARVEX_SYMBOL_CLASS(ellipse_black, false, false, false, true, 500, 1000);
TARVEX_SYMBOL_CLASS(ellipse_white, false, false, false, true, 500, 1000);
TARVEX_SYMBOL_CLASS(ellipse_white_no_outline, false, false, false, true, 500, 1000);
// This class and energy_gshp sit on the wall line but leave width and depth free. energy_hatch is
// neither flush nor fixed, and the remaining energy_ classes are flush and fixed at 500 by 500.
TARVEX_SYMBOL_CLASS(energy_ashp, false, false, true, true, 500, 500);
TARVEX_SYMBOL_CLASS(energy_boiler, true, true, true, true, 500, 500);
TARVEX_SYMBOL_CLASS(energy_cu, true, true, true, true, 500, 500);
TARVEX_SYMBOL_CLASS(energy_elecmeter, true, true, true, true, 500, 500);
TARVEX_SYMBOL_CLASS(energy_flue, true, true, true, true, 500, 500);
TARVEX_SYMBOL_CLASS(energy_gasmeter, true, true, true, true, 500, 500);
TARVEX_SYMBOL_CLASS(energy_gshp, false, false, true, true, 500, 500);
TARVEX_SYMBOL_CLASS(energy_hatch, false, false, false, true, 500, 500);
TARVEX_SYMBOL_CLASS(energy_prog, true, true, true, true, 500, 500);
TARVEX_SYMBOL_CLASS(energy_stat, true, true, true, true, 500, 500);
TARVEX_SYMBOL_CLASS(energy_stopcock, true, true, true, true, 500, 500);
TARVEX_SYMBOL_CLASS(energy_ufhm, true, true, true, true, 500, 500);
TARVEX_SYMBOL_CLASS(energy_watercyl, true, true, true, true, 500, 500);
TARVEX_SYMBOL_CLASS(fire_blanket, true, true, false, true, 400, 400);
TARVEX_SYMBOL_CLASS(fire_exit, true, true, true, true, 550, 550);
// Fixed in width and depth, whereas dry_extinguisher and water_extinguisher have the same 400 by
// 400 default but can be resized.
TARVEX_SYMBOL_CLASS(foam_extinguisher, true, true, false, true, 400, 400);
TARVEX_SYMBOL_CLASS(fp, true, true, true, true, 350, 350);
TARVEX_SYMBOL_CLASS(heat_detector, true, true, false, true, 400, 400);
// Like the radiator classes below, it has a free width, a fixed depth and no rotation handle.
TARVEX_SYMBOL_CLASS(heated_towelrail, false, true, false, false, 500, 50);
TARVEX_SYMBOL_CLASS(hob_aga, false, false, false, true, 898, 535);
TARVEX_SYMBOL_CLASS(hob_agafiveoven, false, false, false, true, 1478, 535);
TARVEX_SYMBOL_CLASS(hob_fivering, false, false, false, true, 730, 500);
// The only hob with fixed sizes; the other three treat their defaults as a starting size.
TARVEX_SYMBOL_CLASS(hob_fourring, true, true, false, true, 503, 499);
TARVEX_SYMBOL_CLASS(measurement_arrow, true, true, false, false, 200, 200);
TARVEX_SYMBOL_CLASS(radiator_alternative, false, true, false, false, 500, 0);
TARVEX_SYMBOL_CLASS(radiator_column, false, true, false, false, 500, 0);
TARVEX_SYMBOL_CLASS(radiator_electric_heater, false, true, false, false, 500, 0);
TARVEX_SYMBOL_CLASS(radiator_oilwater_filled, false, true, false, false, 500, 50);
TARVEX_SYMBOL_CLASS(shape_black, false, false, false, true, 1000, 1000);
TARVEX_SYMBOL_CLASS(shape_transparent, false, false, false, true, 1000, 1000);
TARVEX_SYMBOL_CLASS(shape_transparent_dashed, false, false, false, true, 1000, 1000);
TARVEX_SYMBOL_CLASS(shape_white, false, false, false, true, 1000, 1000);
TARVEX_SYMBOL_CLASS(shape_white_dashed, false, false, false, true, 1000, 1000);
TARVEX_SYMBOL_CLASS(shape_white_no_outline, false, false, false, true, 1000, 1000);
TARVEX_SYMBOL_CLASS(shower, false, false, false, true, 700, 700);
TARVEX_SYMBOL_CLASS(sink, false, true, false, true, 0, 0);
TARVEX_SYMBOL_CLASS(sink_butler, true, true, false, true, 665, 500);
TARVEX_SYMBOL_CLASS(sink_butler_double, true, true, false, true, 851, 500);
TARVEX_SYMBOL_CLASS(sink_dbl_drain, false, true, false, true, 0, 0);
TARVEX_SYMBOL_CLASS(sink_dbl_end_drain, false, true, false, true, 0, 0);
TARVEX_SYMBOL_CLASS(sink_drain, false, true, false, true, 0, 0);
TARVEX_SYMBOL_CLASS(smoke_detector, true, true, false, true, 400, 400);
// Made for the name "temp"; holds the text "sofa_single", which the drawing
// does not use.
class sofa_single : public CCustomMetaDraw {
public:
    // CreateSymbol does not know this text as a name: asking it for "sofa_single" gives null, and
    // only "temp" leads here.
    sofa_single() : m_name("sofa_single") { }
    void Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const override;
    // These answers equal a macro line with false, false, false, true, 200, 200. The class is
    // written out because the macro has no place for a constructor or a field.
    bool m_IsFixedSize() const override { return false; }
    bool m_IsFixedDepth() const override { return false; }
    bool m_IsFlushOnWall() const override { return false; }
    bool m_HasRotateHandle() const override { return true; }
    int32_t m_GetDefaultWidth() const override { return 200; }
    int32_t m_GetDefaultLength() const override { return 200; }

    // Being const, it is set once in the constructor, so the object stays unchanging like the
    // other symbols.
    const std::string m_name;
};

TARVEX_SYMBOL_CLASS(toilet, true, true, false, true, 500, 626);
TARVEX_SYMBOL_CLASS(triangle_black, false, false, false, true, 1000, 1000);
TARVEX_SYMBOL_CLASS(triangle_white, false, false, false, true, 1000, 1000);
TARVEX_SYMBOL_CLASS(triangle_white_no_outline, false, false, false, true, 1000, 1000);
TARVEX_SYMBOL_CLASS(symbol_w, true, true, true, true, 350, 350);
TARVEX_SYMBOL_CLASS(water_extinguisher, false, false, false, true, 400, 400);

#undef TARVEX_SYMBOL_CLASS

} // namespace Tarvex::symbols
