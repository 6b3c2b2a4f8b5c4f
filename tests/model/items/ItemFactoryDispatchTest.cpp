#include "model/items/WallItemCreator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tarvex::WallItemCreator;

// Records which creator operation was asked for, with its arguments.
class RecordingCreator : public WallItemCreator {
public:
    RecordingCreator() : WallItemCreator(nullptr) {}

    std::string call;

    Item Record(std::string text)
    {
        call = std::move(text);
        return {};
    }
    static std::string N(int32_t value) { return std::to_string(value); }

    Item m_CreateStairsNormal(int32_t s) override { return Record("StairsNormal " + N(s)); }
    Item m_CreateStairsSpiral(int32_t s) override { return Record("StairsSpiral " + N(s)); }
    Item m_CreateStairsCurved(int32_t s) override { return Record("StairsCurved " + N(s)); }
    Item m_CreateAddTitle(int32_t s) override { return Record("AddTitle " + N(s)); }
    Item m_CreateBasin(int32_t s, bool second) override { return Record("Basin " + N(s) + (second ? " second" : "")); }
    Item m_CreateBath(int32_t s) override { return Record("Bath " + N(s)); }
    Item m_CreateCupboardNormal(int32_t s) override { return Record("CupboardNormal " + N(s)); }
    Item m_CreateCupboardRoom(int32_t s) override { return Record("CupboardRoom " + N(s)); }
    Item m_CreateCustom(int32_t s) override { return Record("Custom " + N(s)); }
    Item m_CreateSvg(Tarvex::ItemContext*, const std::string& name) override { return Record("Svg " + name); }
    Item m_CreateFireplace(int32_t s) override { return Record("Fireplace " + N(s)); }
    Item m_CreateGarageDoor() override { return Record("GarageDoor"); }
    Item m_CreateHob(int32_t s) override { return Record("Hob " + N(s)); }
    Item m_CreateDoorSingle(int32_t) override { return Record("DoorSingle"); }
    Item m_CreateDoorDouble(int32_t) override { return Record("DoorDouble"); }
    Item m_CreateDoorPatio(int32_t) override { return Record("DoorPatio"); }
    Item m_CreateDoorBifold(int32_t) override { return Record("DoorBifold"); }
    Item m_CreateDoorFolding(int32_t) override { return Record("DoorFolding"); }
    Item m_CreateDoorSliding(int32_t) override { return Record("DoorSliding"); }
    Item m_CreateDoorOpening(int32_t) override { return Record("DoorOpening"); }
    Item m_CreateRadiator(int32_t s) override { return Record("Radiator " + N(s)); }
    Item m_CreateShower(int32_t s) override { return Record("Shower " + N(s)); }
    Item m_CreateSink(int32_t s, const std::string& name) override { return Record("Sink " + N(s) + " " + name); }
    Item m_CreateSpace(int32_t s) override { return Record("Space " + N(s)); }
    Item m_CreateSplitter(const CMPoint&) override { return Record("Splitter"); }
    Item m_CreateToilet(int32_t s) override { return Record("Toilet " + N(s)); }
    Item m_CreateWall() override { return Record("Wall"); }
    Item m_CreateWindowAngledBay() override { return Record("WindowAngledBay"); }
    Item m_CreateWindowBow() override { return Record("WindowBow"); }
    Item m_CreateWindowSquareBay() override { return Record("WindowSquareBay"); }
    Item m_CreateWindowNormal() override { return Record("WindowNormal"); }
    Item m_CreateWindowSkylight() override { return Record("WindowSkylight"); }
    Item m_CreateWorktop() override { return Record("Worktop"); }
    Item m_CreateWorktop2() override { return Record("Worktop2"); }
    Item m_CreateNote() override { return Record("Note"); }
    Item m_CreateASHP() override { return Record("ASHP"); }
    Item m_CreateGSHP() override { return Record("GSHP"); }
    Item m_CreateLine() override { return Record("Line"); }
    Item m_CreateWaterCylinder() override { return Record("WaterCylinder"); }
};

struct DispatchCase {
    int32_t itemType;
    int32_t subType;
    bool acceptsDoors;
    const char* call; // "" when no creator operation may be asked
};

class SavedTypeDispatch : public testing::TestWithParam<DispatchCase> {};

TEST_P(SavedTypeDispatch, AsksTheRightCreatorOperation)
{
    const DispatchCase& c = GetParam();
    RecordingCreator creator;
    auto item = Tarvex::CreateItemOfSavedType(creator, nullptr, c.itemType, c.subType, "nm", c.acceptsDoors);
    EXPECT_EQ(creator.call, c.call) << "itemType " << c.itemType << " subType " << c.subType;
    EXPECT_EQ(item, nullptr);
}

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
        DispatchCase{27, 0, true, ""}, DispatchCase{28, 0, true, "CupboardRoom 0"},
        DispatchCase{29, 0, true, ""}, DispatchCase{30, 0, true, ""}, DispatchCase{31, 4, true, "Custom 4"},
        DispatchCase{32, 1, true, "Worktop2"}, DispatchCase{33, 0, true, ""}, DispatchCase{34, 0, true, ""},
        DispatchCase{35, 0, true, ""}, DispatchCase{36, 0, true, ""}, DispatchCase{37, 1, true, "StairsSpiral 1"},
        DispatchCase{38, 0, true, "StairsCurved 0"}, DispatchCase{39, 0, true, ""}, DispatchCase{40, 0, true, ""},
        DispatchCase{41, 0, true, ""}, DispatchCase{42, 0, true, ""}, DispatchCase{43, 0, true, "Svg nm"},
        DispatchCase{44, 0, true, "Note"}, DispatchCase{45, 0, true, "ASHP"}, DispatchCase{46, 0, true, "Line"},
        DispatchCase{47, 0, true, "GSHP"}, DispatchCase{48, 0, true, "WaterCylinder"},
        DispatchCase{49, 0, true, ""}, DispatchCase{-1, 0, true, ""}, DispatchCase{1000, 0, true, ""}));

TEST(WallItemCreatorDoorKinds, OutsideTheSevenKindsNothingIsMade)
{
    RecordingCreator creator;
    EXPECT_EQ(creator.m_CreateWallItem(7), nullptr);
    EXPECT_EQ(creator.call, "");
    creator.m_CreateWallItem(3);
    EXPECT_EQ(creator.call, "DoorOpening");
}

} // namespace
