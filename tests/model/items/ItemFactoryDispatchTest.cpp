/*
 * Checks how a saved item type and subtype are turned into a single request to an item creator.
 * The creator used here notes the request as text and returns no item, so the tests look at which
 * operation was asked and with which arguments. The table runs through types 0 to 49 and adds a
 * value outside at each end. Two smaller tests cover door kinds outside the known range and the
 * choice of a sink's kind from its symbol name.
 */
#include "ItemTestSupport.h"

#include <gtest/gtest.h>

#include <string>

#include "model/items/ItemTypes.h"

namespace {

using itemtest::RecordingCreator;

// One row of the table: the saved pair, whether the wall takes doors, and the request expected
// from it.
struct DispatchCase {
    int32_t itemType;
    int32_t subType;
    bool acceptsDoors;
    const char* call; // "" when no creator operation may be asked
};

class SavedTypeDispatch : public testing::TestWithParam<DispatchCase> { };

TEST_P(SavedTypeDispatch, AsksTheRightCreatorOperation)
{
    const DispatchCase& c = GetParam();
    RecordingCreator creator;
    // The name "nm" is the same in each row, so it shows up in the recorded text just where the
    // request passes it on, as for types 13 and 43.
    auto item = Tarvex::CreateItemOfSavedType(creator, nullptr, c.itemType, c.subType, "nm", c.acceptsDoors);
    EXPECT_EQ(creator.call, c.call) << "itemType " << c.itemType << " subType " << c.subType;
    // Holds in each row, since the recording creator gives back nothing even when it is asked; the
    // call text is the real result.
    EXPECT_EQ(item, nullptr);
}

// Unknown subtypes are treated in two ways: a window of subtype 7 or -1 becomes a normal window,
// while a door of subtype 9 or -1 asks for nothing. A door on a wall that takes none also asks for
// nothing. For types such as 7 and 15 the subtype does not appear in the request. Types without an
// item of their own stay in the table with an empty call, so that a new branch cannot catch them
// unnoticed.
INSTANTIATE_TEST_SUITE_P(
    Table, SavedTypeDispatch,
    testing::Values(
        DispatchCase{0, 0, true, "WindowNormal"}, DispatchCase{0, 1, true, "WindowSquareBay"},
        DispatchCase{0, 2, true, "WindowAngledBay"}, DispatchCase{0, 3, true, "WindowBow"},
        DispatchCase{0, 4, true, "WindowSkylight"}, DispatchCase{0, 7, true, "WindowNormal"},
        DispatchCase{0, -1, true, "WindowNormal"}, DispatchCase{1, 2, true, "Fireplace 2"},
        DispatchCase{2, 0, true, "Radiator 0"}, DispatchCase{3, 1, true, "StairsNormal 1"},
        DispatchCase{4, 0, true, "CupboardNormal 0"}, DispatchCase{5, 0, true, ""},
        DispatchCase{6, 0, true, "DoorSingle"}, DispatchCase{6, 1, true, "DoorDouble"},
        DispatchCase{6, 2, true, "DoorPatio"}, DispatchCase{6, 3, true, "DoorOpening"},
        DispatchCase{6, 4, true, "DoorSliding"}, DispatchCase{6, 5, true, "DoorFolding"},
        DispatchCase{6, 6, true, "DoorBifold"}, DispatchCase{6, 9, true, ""}, DispatchCase{6, -1, true, ""},
        DispatchCase{6, 0, false, ""}, DispatchCase{7, 3, true, "GarageDoor"}, DispatchCase{8, 0, true, ""},
        DispatchCase{9, 1, true, "Bath 1"}, DispatchCase{10, 0, true, "Basin 0"},
        DispatchCase{10, 1, true, "Basin 1 second"}, DispatchCase{10, 2, true, "Basin 2"},
        DispatchCase{11, 0, true, "Toilet 0"}, DispatchCase{12, 0, true, "Shower 0"},
        DispatchCase{13, 3, true, "Sink 3 nm"}, DispatchCase{14, 0, true, "Hob 0"},
        DispatchCase{15, 5, true, "Worktop"}, DispatchCase{16, 0, true, ""}, DispatchCase{17, 0, true, "Wall"},
        DispatchCase{18, 0, true, "Space 0"}, DispatchCase{19, 0, true, ""}, DispatchCase{20, 0, true, ""},
        DispatchCase{21, 0, true, ""}, DispatchCase{22, 0, true, ""}, DispatchCase{23, 0, true, ""},
        DispatchCase{24, 0, true, ""}, DispatchCase{25, 0, true, ""}, DispatchCase{26, 0, true, ""},
        DispatchCase{27, 0, true, ""}, DispatchCase{28, 0, true, "CupboardRoom 0"}, DispatchCase{29, 0, true, ""},
        DispatchCase{30, 0, true, ""}, DispatchCase{31, 4, true, "Custom 4"}, DispatchCase{32, 1, true, "Worktop2"},
        DispatchCase{33, 0, true, ""}, DispatchCase{34, 0, true, ""}, DispatchCase{35, 0, true, ""},
        DispatchCase{36, 0, true, ""}, DispatchCase{37, 1, true, "StairsSpiral 1"},
        DispatchCase{38, 0, true, "StairsCurved 0"}, DispatchCase{39, 0, true, ""}, DispatchCase{40, 0, true, ""},
        DispatchCase{41, 0, true, ""}, DispatchCase{42, 0, true, ""}, DispatchCase{43, 0, true, "Svg nm"},
        DispatchCase{44, 0, true, "Note"}, DispatchCase{45, 0, true, "ASHP"}, DispatchCase{46, 0, true, "Line"},
        DispatchCase{47, 0, true, "GSHP"}, DispatchCase{48, 0, true, "WaterCylinder"}, DispatchCase{49, 0, true, ""},
        DispatchCase{-1, 0, true, ""}, DispatchCase{1000, 0, true, ""}));

// Door kinds run from 0 to 6, so 7 is the first one outside. The valid kind asked afterwards shows
// that the empty call came from the range and not from a creator that records nothing.
TEST(WallItemCreatorDoorKinds, OutsideTheSevenKindsNothingIsMade)
{
    RecordingCreator creator;
    EXPECT_EQ(creator.m_CreateWallItem(7), nullptr);
    EXPECT_EQ(creator.call, "");
    creator.m_CreateWallItem(3);
    EXPECT_EQ(creator.call, "DoorOpening");
}

// The symbol must match as a whole: "sink_butler_x" begins like a butler sink and is still a plain
// one. The kinds 27 and 28 belong to another number series than the saved type code 13, so the two
// must not be mixed.
TEST(ItemTypesTest, SinkKindFromItsSymbol)
{
    EXPECT_EQ(Tarvex::SinkItemKind("sink_butler"), Tarvex::ItemKind::SinkButler);
    EXPECT_EQ(Tarvex::SinkItemKind("sink_butler_double"), Tarvex::ItemKind::SinkButler);
    EXPECT_EQ(Tarvex::SinkItemKind("sink_butler_x"), Tarvex::ItemKind::Sink);
    EXPECT_EQ(Tarvex::SinkItemKind(""), Tarvex::ItemKind::Sink);
    EXPECT_EQ(Tarvex::ToInt(Tarvex::SinkItemKind("sink_butler_double")), 27);
    EXPECT_EQ(Tarvex::ToInt(Tarvex::SinkItemKind("sink_butler_x")), 28);
    EXPECT_EQ(Tarvex::ToInt(Tarvex::ItemTypeCode::Sink), 13);
}

} // namespace
