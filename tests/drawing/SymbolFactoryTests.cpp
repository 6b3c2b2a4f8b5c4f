/*
 * Pins down how symbol names lead to symbol objects, through two routes. CreateSymbol takes a name
 * and returns a new object or null, and a table holds the flags and default sizes expected of each
 * one. FillSymbolList builds the ordered list from AddBuiltInSymbol entries, which FindSymbolIndex
 * then searches. The two routes treat names differently: creation needs an exact match, while the
 * search ignores case.
 */
#include <gtest/gtest.h>

#include <string>

#include "drawing/symbols/CQVRSymbol.h"
#include "drawing/symbols/Symbols.h"

using Tarvex::symbols::CreateSymbol;

namespace {

// Rows are filled by position, so two swapped flags or sizes still compile and show up only as a
// failed test. The table has 80 rows, one fewer than the symbol list, which also holds "boiler".
// In every row a fixed size comes with a fixed depth, but a fixed depth can stand alone, as for
// "circle". The length is the default the symbol reports and need not be the depth it draws with:
// "basin_corner" reports 128 here but draws 470 deep.
struct SymbolSpec {
    const char* name;
    bool fixedSize, fixedDepth, flushOnWall, rotateHandle;
    int32_t width, length;
};

// Every symbol the factory knows, with its flags and default sizes.
const SymbolSpec kSymbols[] = {
    {"arrow_in", true, true, true, false, 350, 350},
    {"basin", true, true, false, true, 500, 350},
    {"basin_corner", true, true, false, true, 470, 128},
    {"basin_corner_small", false, false, false, true, 352, 96},
    {"basin_oval", false, false, false, true, 500, 350},
    {"basin_oval_small", false, false, false, true, 375, 0},
    {"basin_small", false, false, false, true, 375, 96},
    {"basin_sqr", false, false, false, true, 500, 370},
    {"basin_sqr_small", false, false, false, true, 375, 277},
    {"bath_doubleend", false, false, false, true, 1680, 700},
    {"bath_horizontal", false, false, false, true, 1680, 700},
    {"bath_p_shape", false, false, false, true, 1680, 900},
    {"bath_round", false, false, false, true, 1680, 700},
    {"bidet", true, true, false, true, 400, 500},
    {"boiler_b", false, false, false, true, 500, 500},
    {"boiler_b_sqr", false, false, false, true, 480, 300},
    {"boiler_hwc", true, true, false, true, 500, 500},
    {"boiler_wc", true, true, false, true, 500, 500},
    {"c", true, true, true, true, 350, 350},
    {"circle", false, true, false, true, 500, 500},
    {"circle_black", false, true, false, true, 500, 500},
    {"circle_white_no_outline", false, true, false, true, 500, 500},
    {"cod_detector", true, true, false, true, 400, 400},
    {"compass", false, false, false, true, 0, 0},
    {"corner_bath", false, true, false, true, 1100, 700},
    {"corner_shower", false, true, false, true, 0, 0},
    {"cpd", true, true, true, true, 350, 350},
    {"dry_extinguisher", false, false, false, true, 400, 400},
    {"ellipse_black", false, false, false, true, 500, 1000},
    {"ellipse_white", false, false, false, true, 500, 1000},
    {"ellipse_white_no_outline", false, false, false, true, 500, 1000},
    {"energy_ashp", false, false, true, true, 500, 500},
    {"energy_boiler", true, true, true, true, 500, 500},
    {"energy_cu", true, true, true, true, 500, 500},
    {"energy_elecmeter", true, true, true, true, 500, 500},
    {"energy_flue", true, true, true, true, 500, 500},
    {"energy_gasmeter", true, true, true, true, 500, 500},
    {"energy_gshp", false, false, true, true, 500, 500},
    {"energy_hatch", false, false, false, true, 500, 500},
    {"energy_prog", true, true, true, true, 500, 500},
    {"energy_stat", true, true, true, true, 500, 500},
    {"energy_stopcock", true, true, true, true, 500, 500},
    {"energy_ufhm", true, true, true, true, 500, 500},
    {"energy_watercyl", true, true, true, true, 500, 500},
    {"fire_blanket", true, true, false, true, 400, 400},
    {"fire_exit", true, true, true, true, 550, 550},
    {"foam_extinguisher", true, true, false, true, 400, 400},
    {"fp", true, true, true, true, 350, 350},
    {"heat_detector", true, true, false, true, 400, 400},
    {"heated_towelrail", false, true, false, false, 500, 50},
    {"hob_aga", false, false, false, true, 898, 535},
    {"hob_agafiveoven", false, false, false, true, 1478, 535},
    {"hob_fivering", false, false, false, true, 730, 500},
    {"hob_fourring", true, true, false, true, 503, 499},
    {"measurement_arrow", true, true, false, false, 200, 200},
    {"radiator_alternative", false, true, false, false, 500, 0},
    {"radiator_column", false, true, false, false, 500, 0},
    {"radiator_electric_heater", false, true, false, false, 500, 0},
    {"radiator_oilwater_filled", false, true, false, false, 500, 50},
    {"shape_black", false, false, false, true, 1000, 1000},
    {"shape_transparent", false, false, false, true, 1000, 1000},
    {"shape_transparent_dashed", false, false, false, true, 1000, 1000},
    {"shape_white", false, false, false, true, 1000, 1000},
    {"shape_white_dashed", false, false, false, true, 1000, 1000},
    {"shape_white_no_outline", false, false, false, true, 1000, 1000},
    {"shower", false, false, false, true, 700, 700},
    {"sink", false, true, false, true, 0, 0},
    {"sink_butler", true, true, false, true, 665, 500},
    {"sink_butler_double", true, true, false, true, 851, 500},
    {"sink_dbl_drain", false, true, false, true, 0, 0},
    {"sink_dbl_end_drain", false, true, false, true, 0, 0},
    {"sink_drain", false, true, false, true, 0, 0},
    {"smoke_detector", true, true, false, true, 400, 400},
    {"temp", false, false, false, true, 200, 200},
    {"toilet", true, true, false, true, 500, 626},
    {"triangle_black", false, false, false, true, 1000, 1000},
    {"triangle_white", false, false, false, true, 1000, 1000},
    {"triangle_white_no_outline", false, false, false, true, 1000, 1000},
    {"w", true, true, true, true, 350, 350},
    {"water_extinguisher", false, false, false, true, 400, 400},
};

// Adds nothing of its own; TEST_P needs a class that carries the parameter type.
class SymbolSpecTest : public ::testing::TestWithParam<SymbolSpec> { };

} // namespace

TEST_P(SymbolSpecTest, FactoryMakesTheSymbolWithItsFlagsAndSizes)
{
    const SymbolSpec& spec = GetParam();
    auto symbol = CreateSymbol(spec.name);
    // Has to be an ASSERT, because the lines below use the pointer. The name is added to each
    // message so that a wrong value can be traced to its row.
    ASSERT_NE(symbol, nullptr) << spec.name;
    EXPECT_EQ(symbol->m_IsFixedSize(), spec.fixedSize) << spec.name;
    EXPECT_EQ(symbol->m_IsFixedDepth(), spec.fixedDepth) << spec.name;
    EXPECT_EQ(symbol->m_IsFlushOnWall(), spec.flushOnWall) << spec.name;
    EXPECT_EQ(symbol->m_HasRotateHandle(), spec.rotateHandle) << spec.name;
    EXPECT_EQ(symbol->m_GetDefaultWidth(), spec.width) << spec.name;
    EXPECT_EQ(symbol->m_GetDefaultLength(), spec.length) << spec.name;
}

INSTANTIATE_TEST_SUITE_P(AllSymbols, SymbolSpecTest, ::testing::ValuesIn(kSymbols),
                         [](const ::testing::TestParamInfo<SymbolSpec>& caseInfo) {
                             // Test names must be unique and made of letters, digits and
                             // underscores, so a row entered twice is rejected by the test
                             // framework.
                             return std::string(caseInfo.param.name);
                         });

// Case and blanks at either end count. Names of classes are not accepted in place of symbol names:
// symbol_c is reached only through "c", and sofa_single only through "temp". "boiler" has a place
// in the list but no object to create.
TEST(CreateSymbol, NamesMustMatchExactly)
{
    EXPECT_EQ(CreateSymbol(""), nullptr);
    EXPECT_EQ(CreateSymbol("Basin"), nullptr);
    EXPECT_EQ(CreateSymbol("basin "), nullptr);
    EXPECT_EQ(CreateSymbol(" basin"), nullptr);
    EXPECT_EQ(CreateSymbol("symbol_c"), nullptr);
    EXPECT_EQ(CreateSymbol("symbol_w"), nullptr);
    EXPECT_EQ(CreateSymbol("sofa_single"), nullptr);
    EXPECT_EQ(CreateSymbol("boiler"), nullptr);
    // The explicit length of 6 keeps the zero character in the string. A comparison that stopped
    // at the zero, as C string functions do, would take this for "basin".
    EXPECT_EQ(CreateSymbol(std::string("basin\0", 6)), nullptr);
}

// A dynamic_cast of null gives null, so these checks also fail when nothing was created. The
// temporary objects live only to the end of their own statement, which is long enough for a
// comparison with null.
TEST(CreateSymbol, MakesTheClassOfTheName)
{
    EXPECT_NE(dynamic_cast<Tarvex::symbols::basin*>(CreateSymbol("basin").get()), nullptr);
    EXPECT_NE(dynamic_cast<Tarvex::symbols::boiler_b*>(CreateSymbol("boiler_b").get()), nullptr);
    EXPECT_NE(dynamic_cast<Tarvex::symbols::symbol_c*>(CreateSymbol("c").get()), nullptr);
    EXPECT_NE(dynamic_cast<Tarvex::symbols::symbol_w*>(CreateSymbol("w").get()), nullptr);
    EXPECT_NE(dynamic_cast<Tarvex::symbols::energy_gasmeter*>(CreateSymbol("energy_gasmeter").get()), nullptr);
    // Held in a variable because sofa points into this object and is used in later statements.
    auto temp = CreateSymbol("temp");
    auto* sofa = dynamic_cast<Tarvex::symbols::sofa_single*>(temp.get());
    ASSERT_NE(sofa, nullptr);
    // The object carries the name of its class, not the name it was created by, so m_name cannot
    // be passed back to CreateSymbol.
    EXPECT_EQ(sofa->m_name, "sofa_single");
}

namespace {

// Overrides Draw and nothing else, so the answers to the other questions come from the base class.
class BaseOnly : public CCustomMetaDraw {
public:
    void Draw(Tarvex::IMetaDrawItem&, CMetaDraw&, const ItemDrawTransform&) const override { }
};

} // namespace

// These are the values a symbol reports unless it overrides them. The rotate handle is the one
// flag that starts as true, so symbols without a handle, such as the radiators, have to switch it
// off themselves.
TEST(CCustomMetaDraw, BaseAnswersNoFlagsButTheRotateHandle)
{
    const BaseOnly base;
    EXPECT_FALSE(base.m_IsFixedSize());
    EXPECT_FALSE(base.m_IsFixedDepth());
    EXPECT_FALSE(base.m_IsFlushOnWall());
    EXPECT_TRUE(base.m_HasRotateHandle());
    EXPECT_EQ(base.m_GetDefaultWidth(), 0);
    EXPECT_EQ(base.m_GetDefaultLength(), 0);
}

TEST(SymbolList, HoldsEightyOneEntriesInTheirFixedOrder)
{
    CQVRSymbolList list;
    FillSymbolList(list);
    // Stops the test on a wrong size, since the fixed positions below would otherwise be read past
    // the end.
    ASSERT_EQ(list.size(), 81u);
    // Samples the first and last entries and some between them. A name inserted or removed earlier
    // in the list shifts the later positions and fails here.
    EXPECT_EQ(list[0]->m_name, "arrow_in");
    EXPECT_EQ(list[14]->m_name, "boiler");
    EXPECT_EQ(list[41]->m_name, "energy_ashp");
    EXPECT_EQ(list[49]->m_name, "heat_detector");
    EXPECT_EQ(list[55]->m_name, "temp");
    EXPECT_EQ(list[80]->m_name, "cod_detector");
    for (const auto& entry : list) {
        // A freshly filled list must not mark an entry's size as settled.
        EXPECT_EQ(entry->m_sizeSettled, 0);
        // Every entry but "boiler" has its symbol object.
        EXPECT_EQ(entry->m_symbol == nullptr, entry->m_name == "boiler") << entry->m_name;
    }
}

// Returns the position in the list, or -1 when there is no such entry. Ignoring case does not mean
// ignoring blanks: "basin " with its extra character is not found.
TEST(SymbolList, FindIgnoresCaseButNotLength)
{
    CQVRSymbolList list;
    FillSymbolList(list);
    EXPECT_EQ(FindSymbolIndex(list, "Basin_Corner"), 2);
    EXPECT_EQ(FindSymbolIndex(list, "basin "), -1);
    EXPECT_EQ(FindSymbolIndex(list, "temp"), 55);
    EXPECT_EQ(FindSymbolIndex(list, "TEMP"), 55);
    EXPECT_EQ(FindSymbolIndex(list, "cod_detector"), 80);
    // A found index does not promise a symbol. This entry's m_symbol is null, so callers have to
    // check it before drawing.
    EXPECT_EQ(FindSymbolIndex(list, "boiler"), 14);
    EXPECT_EQ(FindSymbolIndex(list, "sofa_single"), -1);
    EXPECT_EQ(FindSymbolIndex(list, ""), -1);
    // An empty list is valid input and simply gives -1.
    EXPECT_EQ(FindSymbolIndex(CQVRSymbolList(), "basin"), -1);
}

// An unknown name is added with a null symbol instead of being skipped, so the entries after it
// keep their expected positions: "c" lands at index 1, not 0.
TEST(SymbolList, AnUnknownNameStillGetsItsEntry)
{
    CQVRSymbolList list;
    AddBuiltInSymbol(list, "no_such_symbol");
    AddBuiltInSymbol(list, "c");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->m_symbol, nullptr);
    EXPECT_NE(dynamic_cast<Tarvex::symbols::symbol_c*>(list[1]->m_symbol.get()), nullptr);
    // The capital letter is found here, although CreateSymbol accepts names only in their exact
    // case.
    EXPECT_EQ(FindSymbolIndex(list, "C"), 1);
}
