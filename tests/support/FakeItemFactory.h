#pragma once

// Makes fake room items for a plan: every item type on a wall except
// s_refusedType, which has no class, and the plan's own items (floor titles,
// room shapes, the compass) unless told not to. Each item carries the saved
// type code it was made for (room titles 19, size labels 21, floor titles 20,
// room shapes 23, the compass 36).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/PlanItemFactory.h"
#include "tests/support/FakeRoomItem.h"

namespace tarvex_test {

class FakeItemFactory : public Tarvex::PlanItemFactory {
public:
    static constexpr int s_refusedType = 99;

    // The plan items are made for when neither their room nor the call names
    // one; set by the plan fixtures once the plan exists.
    CQVRData* plan = nullptr;
    // Whether the plan's own items are made.
    bool makesPlanItems = true;
    // The number of items made.
    int created = 0;

    // Items take their ids from the plan they are made for, as the editor's
    // factory does: the given plan, else the room's plan (the plan being read,
    // during a load), else `plan`.
    std::shared_ptr<FakeRoomItem> make(const std::shared_ptr<CRoom>& room,
                                       std::optional<int32_t> typeCode = std::nullopt, int subType = 0,
                                       CQVRData* document = nullptr);

    std::shared_ptr<CRoomItem> m_CreateItemOnWall(const std::shared_ptr<CRoom>& room, int itemType, int subType,
                                                  const std::shared_ptr<CWall>& wall, const CMPoint& point,
                                                  const std::string& name) override;
    std::shared_ptr<CRoomItem> m_CreateItemOnWallWithDefaults(const std::shared_ptr<CRoom>& room, int itemType,
                                                              int subType, const std::shared_ptr<CWall>& wall,
                                                              const CMPoint& point, const std::string& name) override;
    std::shared_ptr<CRoomItem> m_CreateFloorTitle(const std::shared_ptr<CFloor>& floor) override;
    std::shared_ptr<CRoomItem> m_CreateRoomShape(CQVRData& document) override;
    std::shared_ptr<CRoomItem> m_CreateRoomTitle(const std::shared_ptr<CRoom>& room, int areaType,
                                                 const std::string& name) override;
    std::shared_ptr<CRoomItem> m_CreateSizeItem(const std::shared_ptr<CRoom>& room) override;
    std::shared_ptr<CRoomItem> m_CreateCompass(CQVRData& document) override;
};

} // namespace tarvex_test
