#pragma once

// The creator of the real room item classes on a wall: the program's plans
// and the tests' read and build their doors, windows, stairs, fittings, lines
// and notes through it (the plan's host makes one for every wall). Each
// family of items defines its own operations in its own source file
// (RealItemCreator*.cpp); an operation whose class is not built answers with
// an empty pointer, so the reader keeps such an item as it was read.

#include <cstdint>
#include <memory>
#include <string>

#include "model/items/WallItemCreator.h"

namespace Tarvex {

class RealItemCreator : public WallItemCreator {
public:
    using WallItemCreator::WallItemCreator;

    // Stairs.
    Item m_CreateStairsNormal(int32_t subType) override;
    Item m_CreateStairsSpiral(int32_t subType) override;
    Item m_CreateStairsCurved(int32_t subType) override;

    // Doors and windows.
    Item m_CreateDoorSingle(int32_t subType) override;
    Item m_CreateDoorDouble(int32_t subType) override;
    Item m_CreateDoorPatio(int32_t subType) override;
    Item m_CreateDoorBifold(int32_t subType) override;
    Item m_CreateDoorFolding(int32_t subType) override;
    Item m_CreateDoorSliding(int32_t subType) override;
    Item m_CreateDoorOpening(int32_t subType) override;
    Item m_CreateWindowAngledBay() override;
    Item m_CreateWindowBow() override;
    Item m_CreateWindowSquareBay() override;
    Item m_CreateWindowNormal() override;
    Item m_CreateWindowSkylight() override;

    // Fittings, fireplace, radiators, heat pumps and the water cylinder.
    Item m_CreateBasin(int32_t subType, bool secondStyle) override;
    Item m_CreateBath(int32_t subType) override;
    Item m_CreateCupboardNormal(int32_t subType) override;
    Item m_CreateCupboardRoom(int32_t subType) override;
    Item m_CreateCustom(int32_t subType) override;
    Item m_CreateFireplace(int32_t subType) override;
    Item m_CreateGarageDoor() override;
    Item m_CreateHob(int32_t subType) override;
    Item m_CreateRadiator(int32_t subType) override;
    Item m_CreateShower(int32_t subType) override;
    Item m_CreateSink(int32_t subType, const std::string& name) override;
    Item m_CreateSpace(int32_t subType) override;
    Item m_CreateToilet(int32_t subType) override;
    Item m_CreateWall() override;
    Item m_CreateWorktop() override;
    Item m_CreateWorktop2() override;
    Item m_CreateASHP() override;
    Item m_CreateGSHP() override;
    Item m_CreateWaterCylinder() override;

    // Lines, notes and SVG symbols.
    Item m_CreateSvg(ItemContext* app, const std::string& name) override;
    Item m_CreateNote() override;
    Item m_CreateLine() override;

    // Items of the base library.
    Item m_CreateAddTitle(int32_t subType) override;
    Item m_CreateSplitter(const CMPoint& point) override;
};

} // namespace Tarvex
