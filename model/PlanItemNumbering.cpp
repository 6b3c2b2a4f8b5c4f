/*
 * Flattens the plan's floors, rooms and items into one list and has NumberItemsById turn it into a
 * map from id to number.
 */
#include "model/PlanItemNumbering.h"

#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"

std::vector<NumberedItem> CollectItemsForNumbering(const CQVRData& plan)
{
    std::vector<NumberedItem> items;
    for (const auto& floor : plan.m_floors) {
        if (!floor)
            continue;
        for (const auto& room : floor->m_rooms) {
            if (!room)
                continue;
            for (const auto& item : room->m_items) {
                // The second value is the exclusion flag, true for an item whose m_IsWindow() is
                // 0.
                if (item)
                    items.push_back({item->m_id, item->m_IsWindow() == 0});
            }
        }
    }
    return items;
}

std::map<std::int32_t, std::int32_t> NumberPlanItems(const CQVRData& plan)
{
    return NumberItemsById(CollectItemsForNumbering(plan));
}
