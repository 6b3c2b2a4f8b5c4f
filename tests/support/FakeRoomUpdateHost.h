#pragma once

// The editor's part in applying a mesh to rooms, recorded: items are moved
// between the rooms' item lists, the rest is counted.

#include <memory>
#include <vector>

#include "mesh/RoomFromFace.h"

namespace tarvex_test {

class FakeRoomUpdateHost : public Tarvex::mesh::RoomUpdateHost {
public:
    std::vector<std::shared_ptr<CRoomItem>> moved;
    std::vector<std::shared_ptr<CRoom>> adapted;
    std::vector<std::shared_ptr<CRoom>> recreated;
    int refreshes = 0;

    void m_MoveItemToRoom(const std::shared_ptr<CRoomItem>& item, const std::shared_ptr<CRoom>& room) override;
    void m_AdaptRoomItemsToRoom(const std::shared_ptr<CRoom>& room) override { adapted.push_back(room); }
    void RecreateRoomNamedAreas(const std::shared_ptr<CRoom>& room, const CQVRMapping&, bool) override
    {
        recreated.push_back(room);
    }
    void m_RefreshPlan() override { ++refreshes; }
};

} // namespace tarvex_test
