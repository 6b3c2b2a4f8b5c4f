#pragma once

// The strategy through which an item gets its display lists rebuilt.
//
// Who rebuilds an item's drawing depends on who is drawing: the editor goes
// through the item editors, a plain viewer lets the item draw itself. Items
// only know this interface; the renderer supplies the implementations.

#include <memory>

class CQVRData;
class CRoomItem;

namespace Tarvex {

class ItemContext;

class RecreateItemMetaDraw {
public:
    virtual ~RecreateItemMetaDraw() = default;

    // Rebuilds the item's main display list.
    virtual void m_RecreateForItem(CQVRData* data, ItemContext* context, const std::shared_ptr<CRoomItem>& item) = 0;

    // Rebuilds the item's second display list.
    virtual void m_NewMetaDraw(ItemContext* app, const std::shared_ptr<CRoomItem>& item, ItemContext* context) = 0;
};

} // namespace Tarvex
