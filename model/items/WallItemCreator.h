#pragma once

// A per-wall creator of room items, one operation per item kind.
//
// The wall an item is created on makes its creator (CWall::m_CreateWallItemCreator);
// the editor supplies the implementations, which differ in the kinds they
// accept on a room's own walls and on extra walls. A creator is used for one
// request and then deleted; every operation returns the new item, owned by a
// shared pointer, or an empty pointer when the creator does not accept the kind.

#include <cstdint>
#include <memory>
#include <string>

#include "core/CMPoint.h"

class CRoomItem;
class CWall;

namespace Tarvex {

class ItemContext;

class WallItemCreator {
public:
    explicit WallItemCreator(std::shared_ptr<CWall> wall) : m_wall(std::move(wall)) { }
    virtual ~WallItemCreator() = default;

    WallItemCreator(const WallItemCreator&) = delete;
    WallItemCreator& operator=(const WallItemCreator&) = delete;

    using Item = std::shared_ptr<CRoomItem>;

    virtual Item m_CreateStairsNormal(int32_t subType) = 0;
    virtual Item m_CreateStairsSpiral(int32_t subType) = 0;
    virtual Item m_CreateStairsCurved(int32_t subType) = 0;
    virtual Item m_CreateAddTitle(int32_t subType) = 0;
    virtual Item m_CreateBasin(int32_t subType, bool secondStyle) = 0;
    virtual Item m_CreateBath(int32_t subType) = 0;
    virtual Item m_CreateCupboardNormal(int32_t subType) = 0;
    virtual Item m_CreateCupboardRoom(int32_t subType) = 0;
    virtual Item m_CreateCustom(int32_t subType) = 0;
    virtual Item m_CreateSvg(ItemContext* app, const std::string& name) = 0;
    virtual Item m_CreateFireplace(int32_t subType) = 0;
    virtual Item m_CreateGarageDoor() = 0;
    virtual Item m_CreateHob(int32_t subType) = 0;
    virtual Item m_CreateDoorSingle(int32_t subType) = 0;
    virtual Item m_CreateDoorDouble(int32_t subType) = 0;
    virtual Item m_CreateDoorPatio(int32_t subType) = 0;
    virtual Item m_CreateDoorBifold(int32_t subType) = 0;
    virtual Item m_CreateDoorFolding(int32_t subType) = 0;
    virtual Item m_CreateDoorSliding(int32_t subType) = 0;
    virtual Item m_CreateDoorOpening(int32_t subType) = 0;
    virtual Item m_CreateRadiator(int32_t subType) = 0;
    virtual Item m_CreateShower(int32_t subType) = 0;
    virtual Item m_CreateSink(int32_t subType, const std::string& name) = 0;
    virtual Item m_CreateSpace(int32_t subType) = 0;
    virtual Item m_CreateSplitter(const CMPoint& point) = 0;
    // Kept in the table for implementations that predate its removal; every
    // creator answers with an empty pointer.
    virtual Item m_CreateReserved() { return {}; }
    virtual Item m_CreateToilet(int32_t subType) = 0;
    virtual Item m_CreateWall() = 0;
    virtual Item m_CreateWindowAngledBay() = 0;
    virtual Item m_CreateWindowBow() = 0;
    virtual Item m_CreateWindowSquareBay() = 0;
    virtual Item m_CreateWindowNormal() = 0;
    virtual Item m_CreateWindowSkylight() = 0;
    virtual Item m_CreateWorktop() = 0;
    virtual Item m_CreateWorktop2() = 0;
    virtual Item m_CreateNote() = 0;
    virtual Item m_CreateASHP() = 0;
    virtual Item m_CreateGSHP() = 0;
    virtual Item m_CreateLine() = 0;
    virtual Item m_CreateWaterCylinder() = 0;

    // The door of a door kind: 0 single, 1 double, 2 patio, 3 opening,
    // 4 sliding, 5 folding, 6 bifold; any other kind gives an empty pointer.
    Item m_CreateWallItem(int32_t doorKind);

    const std::shared_ptr<CWall>& m_GetWall() const { return m_wall; }

private:
    std::shared_ptr<CWall> m_wall;
};

// The item of a saved item type code through a wall's creator: windows by
// subType (1 square bay, 2 angled bay, 3 bow, 4 skylight, otherwise normal),
// doors by subType as door kind when the wall takes doors, and one creator
// operation for each other code that has a class. Titles, hypers, sizes, the
// compass, the add-title marker, splitters (made with their point by
// ItemFactory::m_CreateItemOnWall) and codes without a class give an empty
// pointer without asking the creator.
std::shared_ptr<CRoomItem> CreateItemOfSavedType(WallItemCreator& creator, ItemContext* app, int32_t itemType,
                                                 int32_t subType, const std::string& name, bool wallAcceptsDoors);

} // namespace Tarvex
