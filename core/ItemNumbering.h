#pragma once

// Running numbers of a plan's items, as the plan description lists them.

#include <cstdint>
#include <map>
#include <vector>

// One item of the plan, in floor, room and item order.
struct NumberedItem {
    std::int32_t m_id = 0;
    bool m_excluded = false; // the item's own test leaves it out of the description
};

// Item id to running number from 1 over the items in the order given; excluded
// items get no number and use none. An id met twice keeps its first number.
// The plan model collects the items (every floor, room and item in order) and
// calls this.
std::map<std::int32_t, std::int32_t> NumberItemsById(const std::vector<NumberedItem>& itemsInPlanOrder);
