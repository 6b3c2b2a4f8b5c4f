#pragma once

// Prefetches for the walks over a floor's rooms (core/Prefetch.h): the
// rooms, then their lists, then the objects listed, each stage a little
// nearer the room the walk is at, so that each load has been asked for by
// the time the walk reads through it.

#include <cstddef>
#include <memory>
#include <vector>

#include "core/Prefetch.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/items/CRoomItem.h"

namespace Tarvex {

// For a walk at the index that reads each room's walls (and, with sections,
// the walls' sections).
inline void PrefetchRoomWallsAhead(const std::vector<std::shared_ptr<CRoom>>& rooms, std::size_t index,
                                   bool sections)
{
    PrefetchForRead(ListedOrNull(rooms, index + 8));
    if (const CRoom* room = ListedOrNull(rooms, index + 6))
        PrefetchForRead(room->m_walls.data());
    // A wall spans several cache lines: those of its line and links, of its
    // sections and drawing corners, and of its typed size and curve.
    if (const CRoom* room = ListedOrNull(rooms, index + 4))
        for (const auto& wall : room->m_walls)
            if (const CNormalWall* ahead = wall.get()) {
                PrefetchForRead(ahead);
                PrefetchForRead(&ahead->m_sections);
                PrefetchForRead(&ahead->m_drawPoints);
                PrefetchForRead(&ahead->m_userSize);
                PrefetchForRead(&ahead->m_curve);
            }
    if (!sections)
        return;
    if (const CRoom* room = ListedOrNull(rooms, index + 2))
        for (const auto& wall : room->m_walls)
            if (wall)
                PrefetchForRead(wall->m_sections.data());
    if (const CRoom* room = ListedOrNull(rooms, index + 1))
        for (const auto& wall : room->m_walls)
            if (wall)
                for (const auto& section : wall->m_sections)
                    PrefetchForRead(section.get());
}

// For a walk at the index that reads each room's items, or (titles) the
// title items of its named areas, and their drawings (the display list and
// the bounds). An item's record asks the room's named areas whether the
// item is one's title, so the areas come with the items.
inline void PrefetchRoomItemsAhead(const std::vector<std::shared_ptr<CRoom>>& rooms, std::size_t index,
                                   bool titles = false)
{
    auto eachItem = [titles](const CRoom& room, auto&& step) {
        if (titles) {
            for (const auto& area : room.m_namedAreas)
                if (area)
                    step(area->m_titleItem.get());
        } else {
            for (const auto& item : room.m_items)
                step(item.get());
        }
    };
    PrefetchForRead(ListedOrNull(rooms, index + 8));
    if (const CRoom* room = ListedOrNull(rooms, index + 6)) {
        PrefetchForRead(room->m_items.data());
        PrefetchForRead(room->m_namedAreas.data());
    }
    if (const CRoom* room = ListedOrNull(rooms, index + 5))
        for (const auto& area : room->m_namedAreas)
            PrefetchForRead(area.get());
    if (const CRoom* room = ListedOrNull(rooms, index + 3))
        eachItem(*room, [](const CRoomItem* item) {
            if (item) {
                PrefetchForRead(item);
                PrefetchForRead(&item->m_metaDraw);
                PrefetchForRead(&item->m_bounds);
            }
        });
    if (const CRoom* room = ListedOrNull(rooms, index + 1))
        eachItem(*room, [](const CRoomItem* item) {
            if (item)
                PrefetchForRead(item->m_metaDraw.get());
        });
}

} // namespace Tarvex
