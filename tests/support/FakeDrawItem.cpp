/*
 * Sets an item's width, depth and special value in one call, leaving its other fields at their
 * defaults; each list gets a newly made transform of its own.
 */
#include "tests/support/FakeDrawItem.h"

#include "core/ItemDrawTransform.h"

namespace tarvex_test {

std::shared_ptr<FakeDrawItem> MakeItem(int32_t width, int32_t depth, int32_t special)
{
    auto item = std::make_shared<FakeDrawItem>();
    item->width = width;
    item->depth = depth;
    item->special = special;
    return item;
}

std::unique_ptr<CMetaDraw> MakeList(const std::shared_ptr<FakeDrawItem>& item)
{
    return std::make_unique<CMetaDraw>(nullptr, item, std::make_unique<ItemDrawTransform>());
}

} // namespace tarvex_test
