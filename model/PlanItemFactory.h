#pragma once

#include <memory>
#include <string>

#include "core/CMPoint.h"
#include "model/ModelForward.h"

namespace Tarvex {

// Makes the room items the model needs for itself (floor and room titles,
// size labels, the room shape, the compass) and the items of a room read from
// a plan. The item catalogue implements it; the model never names a concrete
// item class.
class PlanItemFactory {
public:
    virtual ~PlanItemFactory() = default;

    // An item of the saved item type on the wall at the point, or empty when
    // the type has no class.
    virtual std::shared_ptr<CRoomItem> m_CreateItemOnWall(const std::shared_ptr<CRoom>& room, int itemType, int subType,
                                                          const std::shared_ptr<CWall>& wall, const CMPoint& point,
                                                          const std::string& name)
        = 0;
    // The same with the item kind's default size and settings applied.
    virtual std::shared_ptr<CRoomItem> m_CreateItemOnWallWithDefaults(const std::shared_ptr<CRoom>& room, int itemType,
                                                                      int subType, const std::shared_ptr<CWall>& wall,
                                                                      const CMPoint& point, const std::string& name)
        = 0;
    // The title item of a floor.
    virtual std::shared_ptr<CRoomItem> m_CreateFloorTitle(const std::shared_ptr<CFloor>& floor) = 0;
    // The shape item of a room about to be made (no room link yet).
    virtual std::shared_ptr<CRoomItem> m_CreateRoomShape(CQVRData& plan) = 0;
    // The title item of a named area of the room.
    virtual std::shared_ptr<CRoomItem> m_CreateRoomTitle(const std::shared_ptr<CRoom>& room, int areaType,
                                                         const std::string& name)
        = 0;
    // One size label of a named area's measures (width or length).
    virtual std::shared_ptr<CRoomItem> m_CreateSizeItem(const std::shared_ptr<CRoom>& room) = 0;
    // The plan's compass item.
    virtual std::shared_ptr<CRoomItem> m_CreateCompass(CQVRData& plan) = 0;
    // A description (hyper) item of a named area of the room, of the kind;
    // by default the item of saved type 21 with the kind as its subType.
    virtual std::shared_ptr<CRoomItem> m_CreateHyper(const std::shared_ptr<CRoom>& room, int kind);

    // Walls: plain model walls unless the factory wants its own.
    virtual std::shared_ptr<CNormalWall> m_CreateNormalWall(const std::shared_ptr<CRoom>& room);
    virtual std::shared_ptr<CExtraWall> m_CreateExtraWall(const std::shared_ptr<CRoom>& room);
};

} // namespace Tarvex
