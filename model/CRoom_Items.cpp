/*
 * Manages what a room holds besides its normal walls: items, the extra walls attached to them,
 * cached drawings, opening areas and named areas. The room shares ownership of its items through
 * m_items, while an item refers to its wall by a weak link that must be locked before use.
 * Removing an item can destroy it, and its destructor calls back into the room, so the removal
 * methods hold local references until the lists are consistent. The named area list owns the
 * areas, and m_currentNamedArea is a plain pointer that has to follow that list.
 */
#include <algorithm>
#include <cmath>

#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/ModelGeometry.h"
#include "model/PlanItemFactory.h"
#include "model/items/CRoomItem.h"

using namespace Tarvex::model_geometry;

// A null wall gives an empty result. Without that test, items with no wall would match it, since
// their expired link also locks to null.
std::vector<std::shared_ptr<CRoomItem>> CRoom::m_GetItemsOnWall(const CWall* wall) const
{
    std::vector<std::shared_ptr<CRoomItem>> items;
    for (const auto& item : m_items)
        if (item && wall && item->m_wall.lock().get() == wall)
            items.push_back(item);
    return items;
}

// Returns the first match in list order, using the same test as m_GetItemsOnWall.
std::shared_ptr<CRoomItem> CRoom::m_FindItemOnWall(const CWall* wall) const
{
    for (const auto& item : m_items)
        if (item && wall && item->m_wall.lock().get() == wall)
            return item;
    return nullptr;
}

// The item joins m_items only if the factory delivered one, so a failed creation leaves the room
// unchanged. Nothing is recalculated here.
std::shared_ptr<CRoomItem> CRoom::m_CreateItem(Tarvex::PlanItemFactory* factory, int itemType, int subType,
                                               const std::string& name, const std::shared_ptr<CWall>& wall,
                                               const CMPoint& point)
{
    if (!factory)
        return nullptr;
    auto item = factory->m_CreateItemOnWallWithDefaults(m_GetShared(), itemType, subType, wall, point, name);
    if (item)
        m_items.push_back(item);
    return item;
}

void CRoom::m_RemoveItem(const std::shared_ptr<CRoomItem>& item)
{
    if (!item)
        return;
    // The caller's pointer may be the list entry itself: keep the item alive
    // until it is out of the list, so that its destructor (which comes back
    // to this room) never runs inside the erase.
    const std::shared_ptr<CRoomItem> keep = item;
    // The wall link is cleared even if the item turns out not to be in this room's list.
    keep->m_wall.reset();
    auto it = std::find(m_items.begin(), m_items.end(), keep);
    if (it != m_items.end())
        m_items.erase(it);
}

// Items that the room does not hold are skipped, which also covers one named twice: its second
// lookup finds nothing. The recalculation runs once at the end, while the removed items are still
// alive, and runs even if none was removed.
void CRoom::m_DeleteItems(CQVRData* plan, const CQVRMapping& mapping,
                          const std::vector<std::shared_ptr<CRoomItem>>& items)
{
    // Keep the items alive until the room no longer refers to them.
    std::vector<std::shared_ptr<CRoomItem>> removed;
    for (const auto& item : items) {
        auto it = std::find(m_items.begin(), m_items.end(), item);
        if (it == m_items.end())
            continue;
        item->m_wall.reset();
        removed.push_back(item);
        m_items.erase(it);
    }
    m_Recalculate(plan, mapping);
}

// Takes out the extra walls attached to the item, then the other items standing on those walls.
// The item itself stays in m_items even if it stands on one of them, so taking it out is left to
// the caller.
void CRoom::m_RemoveItemReferences(const CRoomItem* item)
{
    if (!item)
        return;
    std::vector<std::shared_ptr<CExtraWall>> walls;
    for (auto it = m_extraWalls.begin(); it != m_extraWalls.end();) {
        if ((*it)->m_IsAttachedTo(item)) {
            walls.push_back(*it);
            it = m_extraWalls.erase(it);
        } else {
            ++it;
        }
    }
    if (walls.empty())
        return;
    // Items standing on those walls go too. They are released only after the
    // lists are consistent again, because their own destructors come back here.
    std::vector<std::shared_ptr<CRoomItem>> released;
    for (auto it = m_items.begin(); it != m_items.end();) {
        // The lock still succeeds for a wall just erased because the local list owns it. Had the
        // wall been released already, the link would be expired and its items would be missed.
        auto wall = *it ? (*it)->m_wall.lock() : nullptr;
        const bool onRemovedWall
            = wall && std::any_of(walls.begin(), walls.end(), [&wall](const auto& w) { return w == wall; });
        if (onRemovedWall && it->get() != item) {
            released.push_back(*it);
            it = m_items.erase(it);
        } else {
            ++it;
        }
    }
    // The items are let go while the local list still owns their walls, so a destructor that looks
    // at its wall finds it alive.
    released.clear();
}

void CRoom::m_InvalidateDrawings(const CQVRMapping& /*mapping*/)
{
    // Left and top lie beyond right and bottom, so the rectangle covers nothing until the next
    // refresh sets it.
    m_drawRect = CMRect(9999, 9999, 0, 0);
    for (const auto& wall : m_extraWalls)
        wall->m_metaDraw.reset();
    for (const auto& item : m_items)
        if (item)
            item->m_ClearCachedDrawing();
}

// Items that still have a meta draw are passed over, whereas the title items of named areas are
// cleared regardless.
void CRoom::m_InvalidateItemDrawings()
{
    for (const auto& item : m_items)
        if (item && !item->m_GetMetaDraw())
            item->m_ClearCachedDrawing();
    for (const auto& area : m_namedAreas)
        if (area->m_titleItem)
            area->m_titleItem->m_ClearCachedDrawing();
}

// Unlike m_InvalidateDrawings, this leaves m_drawRect as it is.
void CRoom::m_ClearMetaDraws()
{
    for (const auto& wall : m_extraWalls)
        wall->m_metaDraw.reset();
    for (const auto& item : m_items)
        if (item)
            item->m_ClearCachedDrawing();
}

// Adds up the openings whose wall point lies on the line: windows go into the first sum, other
// openings into the second. The id list is both input and output, so passing the same list to
// several calls counts an opening once.
std::pair<int64_t, int64_t> CRoom::m_SumOpeningAreasOnLine(const CRealLine& line, std::vector<int32_t>& countedIds,
                                                           StandardThicknesses /*thicknesses*/) const
{
    std::pair<int64_t, int64_t> sums{0, 0};
    const double length = line.m_Length();
    for (const auto& item : m_items) {
        if (!item)
            continue;
        const int64_t area = item->m_GetOpeningArea();
        if (area <= 0)
            continue;
        if (std::find(countedIds.begin(), countedIds.end(), item->m_id) != countedIds.end())
            continue;
        auto wall = item->m_wall.lock();
        if (!wall)
            continue;
        // Measured with the cross and dot products, exact for plan points.
        const CRealPoint offset = CRealPoint::m_FromIntPoint(wall->m_GetPointAt(item->m_onSide)) - line.m_origin;
        // The cross product divided by the length is the distance from the line, and the dot
        // product divided by it is the position along the line. With direction (4000, 0), an
        // offset of (1500, 0) gives 0 and 1500 and is accepted, while (1500, 1) gives a distance
        // of 1 and is not. A line of zero length is treated as a point.
        const double across = length > 0.0
            ? std::fabs(line.m_direction.m_x * offset.m_y - line.m_direction.m_y * offset.m_x) / length
            : offset.m_Length();
        if (across >= 1.0)
            continue;
        const double along
            = length > 0.0 ? (line.m_direction.m_x * offset.m_x + line.m_direction.m_y * offset.m_y) / length : 0.0;
        if (along < -0.01 || along > length + 0.01)
            continue;
        if (item->m_IsWindow())
            sums.first += area;
        else
            sums.second += area;
        // The id is noted only after acceptance, so an opening rejected for this line can still be
        // counted on another.
        countedIds.push_back(item->m_id);
    }
    return sums;
}

std::pair<int64_t, int64_t> CRoom::m_SumOpeningAreasOnLine(const CMLine& line, std::vector<int32_t>& countedIds,
                                                           StandardThicknesses thicknesses) const
{
    return m_SumOpeningAreasOnLine(CRealLine(CRealPoint::m_FromIntPoint(line.m_origin),
                                             CRealPoint::m_FromIntPoint(line.m_direction)),
                                   countedIds, thicknesses);
}

// Measures are created with or without a factory, but without one they have no size items and the
// area has no title item. The first area added becomes the current one.
std::shared_ptr<CNamedArea> CRoom::m_AddNamedArea(Tarvex::PlanItemFactory* factory, int32_t areaType,
                                                  const std::string& name)
{
    auto room = m_GetShared();
    auto area = std::make_shared<CNamedArea>(room);
    area->m_areaType = areaType;
    area->m_titleText = name;
    if (factory) {
        area->m_titleItem = factory->m_CreateRoomTitle(room, areaType, name);
        area->m_mainMeasures = std::make_unique<Tarvex::Measures>(area, factory->m_CreateSizeItem(room),
                                                                  factory->m_CreateSizeItem(room));
        area->m_plusMeasures = std::make_unique<Tarvex::Measures>(area, factory->m_CreateSizeItem(room),
                                                                  factory->m_CreateSizeItem(room));
    } else {
        area->m_mainMeasures = std::make_unique<Tarvex::Measures>(area, nullptr, nullptr);
        area->m_plusMeasures = std::make_unique<Tarvex::Measures>(area, nullptr, nullptr);
    }
    m_namedAreas.push_back(area);
    if (!m_currentNamedArea)
        m_currentNamedArea = area.get();
    return area;
}

void CRoom::m_RemoveNamedArea(const CNamedArea* area)
{
    auto it
        = std::find_if(m_namedAreas.begin(), m_namedAreas.end(), [area](const auto& own) { return own.get() == area; });
    if (it == m_namedAreas.end())
        return;
    m_namedAreas.erase(it);
    // The erased area may already be destroyed, so the plain pointer must move on to the first
    // remaining area, or to null. Here the argument is compared as an address and not
    // dereferenced.
    if (m_currentNamedArea == area)
        m_currentNamedArea = m_namedAreas.empty() ? nullptr : m_namedAreas.front().get();
}
