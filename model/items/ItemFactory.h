#pragma once

// How the model creates room items, walls, rooms, titles and measures
// without naming their classes.
//
// The plan reader, item copies and the room go through this interface; the
// editor supplies the implementation. The base already turns a saved item
// type code and subType into a call of the right wall item creator, so
// loading a plan needs nothing but the code, the subType and a wall.

#include <cstdint>
#include <memory>
#include <string>

#include "core/CMPoint.h"

class CRoomItem;
class CRoomItemTitleRoom;
class CRoomItemTitleFloor;
class CRoomItemHyperRoom;
class CWall;
class CNormalWall;
class CExtraWall;
class CRoom;
class CFloor;
class CNamedArea;
class CQVRData;

namespace Tarvex {

class ItemContext;
class Measures;
class RoomCalculator;

class ItemFactory {
public:
    ItemFactory() = default;
    virtual ~ItemFactory() = default;

    ItemFactory(const ItemFactory&) = delete;
    ItemFactory& operator=(const ItemFactory&) = delete;

    // The item of a saved type on a wall at a point: its onSide becomes the
    // point's distance along the wall (a splitter is left as its creator
    // made it). Empty when the type has no creator or the wall refuses it.
    virtual std::shared_ptr<CRoomItem> m_CreateItemOnWall(ItemContext* app, int32_t itemType, int32_t subType,
                                                          const std::string& name, const std::shared_ptr<CWall>& wall,
                                                          const CMPoint& point);
    virtual std::shared_ptr<CRoomItemTitleRoom> m_CreateRoomTitle(CNamedArea* namedArea) = 0;
    virtual std::shared_ptr<CRoomItemHyperRoom> m_CreateHyperRoom(const std::shared_ptr<CRoom>& room, int32_t value)
        = 0;
    virtual std::shared_ptr<Measures> m_CreateMeasures(CNamedArea* namedArea) = 0;
    virtual std::shared_ptr<CNormalWall> m_CreateNormalWall(const std::shared_ptr<CRoom>& room) = 0;
    virtual std::shared_ptr<CNormalWall> m_CreateNormalWall(const std::shared_ptr<CRoom>& room, const CMPoint& corner)
        = 0;
    virtual std::shared_ptr<CExtraWall> m_CreateWall(const std::shared_ptr<CRoom>& room) = 0;
    virtual std::shared_ptr<CRoom> m_CreateRoom(const std::shared_ptr<CFloor>& floor) = 0;
    virtual std::unique_ptr<RoomCalculator> m_CreateRoomCalculator();
    virtual std::shared_ptr<CRoomItemTitleFloor> m_CreateFloorTitle(CFloor* floor) = 0;
    virtual std::shared_ptr<CRoomItem> m_CreateCompass(CQVRData* document) = 0;
    // The item of a saved type through the wall's creator; empty when the
    // wall has no creator, the type has no creator operation, the creator
    // refuses the kind, or a door is asked of a wall that takes no doors.
    virtual std::shared_ptr<CRoomItem> m_CreateWallItem(ItemContext* app, int32_t itemType, int32_t subType,
                                                        const std::string& name, const std::shared_ptr<CWall>& wall);

    // m_CreateItemOnWall followed by CRoomItem::m_SetDefaultSize for a
    // created item.
    std::shared_ptr<CRoomItem> m_CreateItemOnWallWithDefaults(ItemContext* app, int32_t itemType, int32_t subType,
                                                              const std::string& name,
                                                              const std::shared_ptr<CWall>& wall, const CMPoint& point);
};

} // namespace Tarvex
