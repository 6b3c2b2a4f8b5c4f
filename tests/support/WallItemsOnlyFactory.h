#pragma once

// Item factories for plans whose room items come from their walls' creators
// (the base dispatch of ItemFactory): they make nothing of their own, so the
// model falls back to its own titles, walls and rooms where it has them.

#include <memory>

#include "model/items/ItemFactory.h"
#include "model/items/fittings/CRoomItemCompass.h"

namespace tarvex_test {

class WallItemsOnlyFactory : public Tarvex::ItemFactory {
public:
    std::shared_ptr<CRoomItemTitleRoom> m_CreateRoomTitle(CNamedArea*) override { return nullptr; }
    std::shared_ptr<CRoomItemHyperRoom> m_CreateHyperRoom(const std::shared_ptr<CRoom>&, int32_t) override
    {
        return nullptr;
    }
    std::shared_ptr<Tarvex::Measures> m_CreateMeasures(CNamedArea*) override { return nullptr; }
    std::shared_ptr<CNormalWall> m_CreateNormalWall(const std::shared_ptr<CRoom>&) override { return nullptr; }
    std::shared_ptr<CNormalWall> m_CreateNormalWall(const std::shared_ptr<CRoom>&, const CMPoint&) override
    {
        return nullptr;
    }
    std::shared_ptr<CExtraWall> m_CreateWall(const std::shared_ptr<CRoom>&) override { return nullptr; }
    std::shared_ptr<CRoom> m_CreateRoom(const std::shared_ptr<CFloor>&) override { return nullptr; }
    std::shared_ptr<CRoomItemTitleFloor> m_CreateFloorTitle(CFloor*) override { return nullptr; }
    std::shared_ptr<CRoomItem> m_CreateCompass(CQVRData*) override { return nullptr; }
};

// The same with the real compass, as the editor's factory makes it.
class WallItemsAndCompassFactory : public WallItemsOnlyFactory {
public:
    std::shared_ptr<CRoomItem> m_CreateCompass(CQVRData* document) override
    {
        return std::make_shared<CRoomItemCompass>(document);
    }
};

} // namespace tarvex_test
