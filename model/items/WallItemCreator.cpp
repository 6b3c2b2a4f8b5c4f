/*
 * Turns integer type codes into calls on a wall's creator, in two steps: the item type picks the
 * operation, and for doors the subtype goes on to a second switch over the door kinds. The case
 * numbers are those found in saved items, so changing one changes what existing data loads as.
 * Nothing is built here; the virtual operations decide, and callers must expect an empty pointer
 * from them as well as from an unknown code.
 */
#include "model/items/WallItemCreator.h"

namespace Tarvex {

WallItemCreator::Item WallItemCreator::m_CreateWallItem(int32_t doorKind)
{
    switch (doorKind) {
    case 0:
        return m_CreateDoorSingle(doorKind);
    case 1:
        return m_CreateDoorDouble(doorKind);
    case 2:
        return m_CreateDoorPatio(doorKind);
    case 3:
        return m_CreateDoorOpening(doorKind);
    case 4:
        return m_CreateDoorSliding(doorKind);
    case 5:
        return m_CreateDoorFolding(doorKind);
    case 6:
        return m_CreateDoorBifold(doorKind);
    default:
        return {};
    }
}

std::shared_ptr<CRoomItem> CreateItemOfSavedType(WallItemCreator& creator, ItemContext* app, int32_t itemType,
                                                 int32_t subType, const std::string& name, bool wallAcceptsDoors)
{
    switch (itemType) {
    case 0:
        switch (subType) {
        case 1:
            return creator.m_CreateWindowSquareBay();
        case 2:
            return creator.m_CreateWindowAngledBay();
        case 3:
            return creator.m_CreateWindowBow();
        case 4:
            return creator.m_CreateWindowSkylight();
        // An unknown window subtype still gives a window, while an unknown door kind gives
        // nothing: subtype 9 makes a normal window but no door.
        default:
            return creator.m_CreateWindowNormal();
        }
    case 1:
        return creator.m_CreateFireplace(subType);
    case 2:
        return creator.m_CreateRadiator(subType);
    case 3:
        return creator.m_CreateStairsNormal(subType);
    case 4:
        return creator.m_CreateCupboardNormal(subType);
    case 6:
        // Doors are refused before the creator is asked, so the caller's flag wins whatever the
        // creator would accept.
        if (!wallAcceptsDoors)
            return {};
        return creator.m_CreateWallItem(subType);
    case 7:
        return creator.m_CreateGarageDoor();
    case 9:
        return creator.m_CreateBath(subType);
    case 10:
        // The style flag follows from the subtype: 1 passes true, 0 or 2 passes false.
        return creator.m_CreateBasin(subType, subType == 1);
    case 11:
        return creator.m_CreateToilet(subType);
    case 12:
        return creator.m_CreateShower(subType);
    case 13:
        return creator.m_CreateSink(subType, name);
    case 14:
        return creator.m_CreateHob(subType);
    case 15:
        return creator.m_CreateWorktop();
    case 17:
        return creator.m_CreateWall();
    case 18:
        return creator.m_CreateSpace(subType);
    case 28:
        return creator.m_CreateCupboardRoom(subType);
    case 31:
        return creator.m_CreateCustom(subType);
    case 32:
        return creator.m_CreateWorktop2();
    case 37:
        return creator.m_CreateStairsSpiral(subType);
    case 38:
        return creator.m_CreateStairsCurved(subType);
    case 43:
        return creator.m_CreateSvg(app, name);
    case 44:
        return creator.m_CreateNote();
    case 45:
        return creator.m_CreateASHP();
    case 46:
        return creator.m_CreateLine();
    case 47:
        return creator.m_CreateGSHP();
    case 48:
        return creator.m_CreateWaterCylinder();
    default:
        return {};
    }
}

} // namespace Tarvex
