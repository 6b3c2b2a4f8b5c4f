#pragma once

// The plan model's item factory served by the room item classes.
//
// The model asks for the items it keeps itself (floor titles, room titles,
// room shapes, size labels, the compass) and, when a plan is read, for the
// items of a room by their saved item type. This factory makes the first
// from the item classes here and hands the second, and the compass, to an
// ItemFactory (the editor's); without one those come back empty.

#include <memory>
#include <string>

#include "model/PlanItemFactory.h"

namespace Tarvex {

class ItemContext;
class ItemFactory;

class PlanItemFactoryForItems : public PlanItemFactory {
public:
    PlanItemFactoryForItems(ItemFactory* itemFactory, ItemContext* app);

    std::shared_ptr<CRoomItem> m_CreateItemOnWall(const std::shared_ptr<CRoom>& room, int itemType, int subType,
                                                  const std::shared_ptr<CWall>& wall, const CMPoint& point,
                                                  const std::string& name) override;
    std::shared_ptr<CRoomItem> m_CreateItemOnWallWithDefaults(const std::shared_ptr<CRoom>& room, int itemType,
                                                              int subType, const std::shared_ptr<CWall>& wall,
                                                              const CMPoint& point, const std::string& name) override;
    std::shared_ptr<CRoomItem> m_CreateFloorTitle(const std::shared_ptr<CFloor>& floor) override;
    std::shared_ptr<CRoomItem> m_CreateRoomShape(CQVRData& plan) override;
    std::shared_ptr<CRoomItem> m_CreateRoomTitle(const std::shared_ptr<CRoom>& room, int areaType,
                                                 const std::string& name) override;
    std::shared_ptr<CRoomItem> m_CreateSizeItem(const std::shared_ptr<CRoom>& room) override;
    std::shared_ptr<CRoomItem> m_CreateCompass(CQVRData& plan) override;
    // A hyper room item of the kind.
    std::shared_ptr<CRoomItem> m_CreateHyper(const std::shared_ptr<CRoom>& room, int kind) override;

    // The hyper kind of room shapes and size labels.
    static constexpr int32_t s_shapeAndSizeKind = 18;

private:
    ItemFactory* m_itemFactory = nullptr;
    ItemContext* m_app = nullptr;
};

} // namespace Tarvex
