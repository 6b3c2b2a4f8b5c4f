/*
 * Numbers the items in a single pass, keeping a counter that only items not excluded advance.
 */
#include "core/ItemNumbering.h"

std::map<std::int32_t, std::int32_t> NumberItemsById(const std::vector<NumberedItem>& itemsInPlanOrder)
{
    std::map<std::int32_t, std::int32_t> numbers;
    std::int32_t next = 1;
    for (const NumberedItem& item : itemsInPlanOrder) {
        if (item.m_excluded)
            continue;
        // The counter moves on even when emplace refuses a repeated id: ids 7, 7, 9 give 7 number
        // 1 and 9 number 3.
        numbers.emplace(item.m_id, next++);
    }
    return numbers;
}
