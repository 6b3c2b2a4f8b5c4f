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

    // The floor recalculation and the auto rooms are counted; every item
    // passes the item check (the rooms asked are recorded).
    int recalculations = 0;
    int autoRoomSearches = 0;
    std::vector<std::shared_ptr<CRoom>> checked;
    std::vector<CRoomItem*> fitted;
    void m_RecalculateRooms() override { ++recalculations; }
    void m_FindAutoRooms(const Tarvex::mesh::Mesh&) override { ++autoRoomSearches; }
    bool m_CheckItemsWithinWalls(const std::shared_ptr<CRoom>& room) override
    {
        checked.push_back(room);
        return true;
    }
    // The base item editor's rules: the span is (position - width / 2,
    // that + width), the smallest width 100, a span lies on an edge line
    // when both its ends lie between the line's ends; an item placed on a
    // line takes its length and its middle's place along the wall.
    int32_t m_GetDistanceOnWall(CRoomItem& item, const CRealLine& line) override;
    std::pair<int32_t, int32_t> m_GetWallSpan(const CRoomItem& item) override;
    int32_t m_GetMinWidth(const CRoomItem&) override { return 100; }
    bool m_IsOnWallLine(const CRoomItem& item, const CRealLine& edgeLine, const CRealLine& span) override;
    void m_FitItemToWall(CRoomItem& item) override { fitted.push_back(&item); }
};

} // namespace tarvex_test
