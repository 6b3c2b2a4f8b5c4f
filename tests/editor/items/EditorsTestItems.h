#pragma once

// Real room items of a kind made on a room's wall for the editor tests, and
// the editor of their type.

#include <memory>

#include "editor/ItemDragServices.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/CRoomItem.h"
#include "model/items/RealItemCreator.h"
#include "tests/editor/items/ItemsTestScene.h"

namespace tarvex_test {

// Makes an item through the model's creator on the room's wall (by index)
// at the position, and adds it to the room.
template <typename Make>
std::shared_ptr<CRoomItem> AddRealItem(ItemsScene& scene, const std::shared_ptr<CRoom>& room, std::size_t wall,
                                       int32_t onSide, Make make)
{
    Tarvex::RealItemCreator creator(room->m_walls.at(wall));
    std::shared_ptr<CRoomItem> item = make(creator);
    if (!item)
        return item;
    item->m_onSide = onSide;
    item->m_RecalculatePosition();
    room->m_items.push_back(item);
    (void)scene;
    return item;
}

inline Tarvex::editor::RoomItemExtenderEditor& EditorOf(ItemsScene& scene, const CRoomItem& item)
{
    return Tarvex::editor::GetItemEditor(scene.editor, item);
}

} // namespace tarvex_test
