#pragma once

// Doors and windows on the walls of a small plan, for the opening tests.

#include <memory>
#include <string>
#include <vector>

#include "ItemTestSupport.h"
#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "tests/support/DisplayListText.h"

namespace openingtest {

// An empty display list without an item, mapped by the identity.
inline std::unique_ptr<CMetaDraw> NewList()
{
    return std::make_unique<CMetaDraw>(nullptr, nullptr, std::make_unique<ItemDrawTransform>());
}

// The room of RoomFixture (walls without sections: exterior, 200 thick) with
// openings made on its walls and added to its items.
struct OpeningRoom : itemtest::RoomFixture {
    itemtest::TestContext context{plan.get()};

    template <class Opening>
    std::shared_ptr<Opening> Add(std::size_t wall, int32_t onSide, int32_t size)
    {
        auto item = std::make_shared<Opening>(Wall(wall));
        item->m_onSide = onSide;
        item->m_size = size;
        room->m_items.push_back(item);
        return item;
    }

    // Both drawing passes of the item, as described records.
    std::vector<std::string> Draw(CRoomItem& item, bool second)
    {
        auto list = NewList();
        if (second)
            item.m_CreateExtraMetaDraw(&context, *list);
        else
            item.m_CreateMetaDraw(&context, *list, nullptr);
        return tarvex_test::Describe(*list);
    }
};

// The records of the kind in a description.
inline int Count(const std::vector<std::string>& records, const std::string& prefix)
{
    int count = 0;
    for (const auto& record : records)
        if (record.rfind(prefix, 0) == 0)
            ++count;
    return count;
}

} // namespace openingtest
