// The creator's lines, notes and SVG symbols.

#include "model/items/RealItemCreator.h"

#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/RoomItemLine.h"
#include "model/items/RoomItemNote.h"
#include "model/items/RoomItemSvg.h"

namespace Tarvex {

namespace {

std::shared_ptr<CRoom> CreatorRoomOfWall(const std::shared_ptr<CWall>& wall)
{
    // One empty result covers both a missing wall and a wall without a room, so callers need a
    // single test.
    return wall ? wall->m_GetRoom() : nullptr;
}

} // namespace

RealItemCreator::Item RealItemCreator::m_CreateSvg(Tarvex::ItemContext* app, const std::string& name)
{
    auto room = CreatorRoomOfWall(m_GetWall());
    if (!room)
        return {};
    auto item = std::make_shared<RoomItemSvg>(room, room->m_GetData(), app, name);
    // The size is set once the item exists, after the constructor has received the context and the
    // name.
    item->m_SetDefaultSize();
    return item;
}

RealItemCreator::Item RealItemCreator::m_CreateNote()
{
    auto room = CreatorRoomOfWall(m_GetWall());
    if (!room)
        return {};
    // The wall serves only to find the room: the note is given the room and its plan, not the
    // wall, and the line below likewise.
    return std::make_shared<RoomItemNote>(room, room->m_GetData());
}

RealItemCreator::Item RealItemCreator::m_CreateLine()
{
    auto room = CreatorRoomOfWall(m_GetWall());
    if (!room)
        return {};
    return std::make_shared<Tarvex::RoomItemLine>(room, room->m_GetData());
}

} // namespace Tarvex
