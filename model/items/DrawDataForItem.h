#pragma once

// The draw data of one room item: what the renderer keeps for an item
// between the steps of preparing and painting a floor. The item makes its own
// record (CRoomItem::m_CreateDrawData), so that a kind of item can hand back a
// richer one; the records hold the item only weakly.

#include <memory>

class CRoomItem;
class CRoomItemStairs;

namespace Tarvex {

class DrawDataForItem {
public:
    explicit DrawDataForItem(const std::shared_ptr<CRoomItem>& item) : m_item(item) { }
    virtual ~DrawDataForItem() = default;

    std::weak_ptr<CRoomItem> m_item;
};

// The draw data of a stairs item: the stairs once more, as stairs, for
// drawing them on their own floor and on the floor they reach.
class DrawDataForItemStairs : public DrawDataForItem {
public:
    explicit DrawDataForItemStairs(const std::shared_ptr<CRoomItemStairs>& stairs);

    std::weak_ptr<CRoomItemStairs> m_stairs;
};

} // namespace Tarvex
