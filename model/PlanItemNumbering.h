#pragma once

// The running numbers of a plan's items, as the plan description and the
// drawn plan show them ("W3: ...").

#include <cstdint>
#include <map>
#include <vector>

#include "core/ItemNumbering.h"

class CQVRData;

// Every item of the plan in floor, room and item order; an item that is not a
// window is marked excluded, because only windows carry a running number.
std::vector<NumberedItem> CollectItemsForNumbering(const CQVRData& plan);

// Item id to running number from 1 (NumberItemsById over the items above).
std::map<std::int32_t, std::int32_t> NumberPlanItems(const CQVRData& plan);
