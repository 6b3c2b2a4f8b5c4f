/*
 * Checks how an item's drawing list is made anew, both for items drawn from a named symbol and for
 * items that draw themselves. A symbol's name is looked up in the symbol list, the index found is
 * kept in the item, and the symbol factory then makes the drawing; if either step fails, the index
 * is -1 and the item has no list. The fixture supplies a filled symbol list, a room to place items
 * in and a context that leads to the plan.
 */
#include <gtest/gtest.h>

#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "drawing/CMetaItem.h"
#include "model/items/ItemContext.h"
#include "render/RecreateItemMetaDrawGeneral.h"
#include "tests/support/PlanFixture.h"

using namespace Tarvex;
using tarvex_test::FakeRoomItem;
using tarvex_test::PlanFixture;

namespace {

// Holds a plain pointer to a plan it doesn't own; RecreateFixture sets it to its own plan, which
// lives as long as the context does.
struct PlanContext : ItemContext {
    CQVRData* plan = nullptr;
    CQVRData* m_GetData() const override { return plan; }
};

// An item that draws a rectangle of its size, in its main and second list.
struct SelfDrawingItem : FakeRoomItem {
    using FakeRoomItem::FakeRoomItem;
    void m_CreateMetaDraw(ItemContext*, CMetaDraw& drawing, RecreateItemMetaDraw* recreator) override
    {
        // Kept so that a test can tell that the recreator passes itself on to the item, and not a
        // null or another one.
        seenRecreator = recreator;
        drawing.m_AddRect(ItemDrawTransform(), CMRect(0, 0, m_size, m_depth));
    }
    void m_CreateExtraMetaDraw(ItemContext*, CMetaDraw& drawing) override
    {
        // A different size from the main rectangle, though the tests count just its kind.
        drawing.m_AddRect(ItemDrawTransform(), CMRect(0, 0, 10, 10));
    }
    RecreateItemMetaDraw* seenRecreator = nullptr;
};

// The room is made in a member initialiser, which works because the base class, with its plan and
// floor, is built before the members.
struct RecreateFixture : PlanFixture {
    CQVRSymbolList symbols;
    PlanContext context;
    std::shared_ptr<CRoom> room = addRectangle(0, 0, 4000, 3000);

    RecreateFixture()
    {
        FillSymbolList(symbols);
        context.plan = plan.get();
    }

    // The size of 600 by 500 is set here after the item is placed; the script name is what the
    // symbol lookup goes by.
    std::shared_ptr<FakeRoomItem> symbolItem(const std::string& name)
    {
        auto item = addItem(room, room->m_walls.at(0), 1000);
        item->m_scriptName = name;
        item->m_size = 600;
        item->m_depth = 500;
        return item;
    }
};

// Counts the records at the top of the list by kind, so a test needn't depend on their order.
int CountKind(const CMetaDraw& list, int kind)
{
    int n = 0;
    for (const auto& record : list.m_GetItems())
        n += record->m_GetKind() == kind ? 1 : 0;
    return n;
}

// The lookup and the factory can disagree about a name, and both must accept it. "Basin" and
// "boiler" pass the first and fail the second, and still end with -1 like a name that isn't listed
// at all.
TEST(RecreateSymbolMetaDraw, FoundNotFoundAndNotMakeable)
{
    struct Case {
        const char* name;
        int32_t index; // kept in the item afterwards
        bool drawn;
    };
    const Case cases[] = {
        {"basin", 1, true},
        // The list ignores case, the symbol factory does not.
        {"Basin", -1, false},
        // Listed, but the factory has no such symbol.
        {"boiler", -1, false},
        {"no such symbol", -1, false},
    };
    // A new fixture for each name, so that an index or list left by one case can't help the next.
    for (const auto& c : cases) {
        RecreateFixture f;
        auto item = f.symbolItem(c.name);
        RecreateSymbolMetaDraw(f.symbols, &f.context, item);
        EXPECT_EQ(item->m_symbolIndex, c.index) << c.name;
        ASSERT_EQ(item->m_GetMetaDraw() != nullptr, c.drawn) << c.name;
        if (c.drawn) {
            EXPECT_GT(item->m_GetMetaDraw()->m_GetCount(), 0u) << c.name;
        }
    }
    // Shows that "boiler" does have a place in the list, so its -1 above comes from the factory's
    // failure and not from the lookup.
    EXPECT_EQ(FindSymbolIndex(RecreateFixture().symbols, "boiler"), 14);
}

// An index of -1 means "look again", while a stored index is taken as it is. A failed attempt also
// drops the drawing the item had before, so a stale picture can't stay behind.
TEST(RecreateSymbolMetaDraw, AFailedItemTriesAgainAndAStoredIndexIsUsed)
{
    RecreateFixture f;
    auto item = f.symbolItem("Basin");
    auto old = std::make_unique<CMetaDraw>(nullptr, item, std::make_unique<ItemDrawTransform>());
    item->m_SetMetaDraw(std::move(old));
    RecreateSymbolMetaDraw(f.symbols, &f.context, item);
    EXPECT_EQ(item->m_GetMetaDraw(), nullptr);

    // The name is now one that the factory accepts; the -1 left by the failure must not keep the
    // item from being looked up.
    item->m_scriptName = "basin";
    RecreateSymbolMetaDraw(f.symbols, &f.context, item);
    EXPECT_EQ(item->m_symbolIndex, 1);
    ASSERT_TRUE(item->m_GetMetaDraw());
    // A stored index is not looked up again.
    item->m_symbolIndex = 5;
    // The name is still "basin", which would give 1, so an index that stays at 5 proves that the
    // lookup was skipped.
    RecreateSymbolMetaDraw(f.symbols, &f.context, item);
    EXPECT_EQ(item->m_symbolIndex, 5);
    EXPECT_TRUE(item->m_GetMetaDraw());
}

// Both sorts of item go through the same call. For the self-drawing one the test follows the list
// from a small item to a large one, and then the second list.
TEST(RecreateItemMetaDrawGeneral, SymbolItemsAndSelfDrawingItems)
{
    RecreateFixture f;
    RecreateItemMetaDrawGeneral recreator(f.symbols);

    auto symbol = f.symbolItem("basin");
    recreator.m_RecreateForItem(f.plan.get(), &f.context, symbol);
    EXPECT_EQ(symbol->m_symbolIndex, 1);
    EXPECT_TRUE(symbol->m_GetMetaDraw());

    auto small = std::make_shared<SelfDrawingItem>(f.room, f.plan.get());
    small->m_wall = f.room->m_walls.at(0);
    small->m_onSide = 2000;
    small->m_size = 150;
    small->m_depth = 100;
    f.room->m_items.push_back(small);
    recreator.m_RecreateForItem(f.plan.get(), &f.context, small);
    ASSERT_TRUE(small->m_GetMetaDraw());
    EXPECT_EQ(small->seenRecreator, &recreator);
    EXPECT_EQ(CountKind(*small->m_GetMetaDraw(), MetaKindRect), 1);
    // Smaller than 200 by 200: a click outline is added.
    EXPECT_EQ(CountKind(*small->m_GetMetaDraw(), MetaKindHitPoly), 1);
    EXPECT_EQ(small->m_GetMetaDraw()->m_GetItem(), small);

    // At 900 by 600 the item is large enough to click on by itself. The count of 0 also shows that
    // the list is built anew and not added to, or the earlier outline would still be there.
    small->m_size = 900;
    small->m_depth = 600;
    recreator.m_RecreateForItem(f.plan.get(), &f.context, small);
    EXPECT_EQ(CountKind(*small->m_GetMetaDraw(), MetaKindHitPoly), 0);

    // Builds the second list, which has the one rectangle from m_CreateExtraMetaDraw.
    recreator.m_NewMetaDraw(&f.context, small, &f.context);
    ASSERT_TRUE(small->m_GetSecondMetaDraw());
    EXPECT_EQ(CountKind(*small->m_GetSecondMetaDraw(), MetaKindRect), 1);
}

// The result tells placement whether there is a drawing: above 0 when the list was built, with the
// item's bounds filled from it, and 0 when the symbol can't be made.
TEST(RecreateItemMetaDrawGeneral, PlacementBuildsTheListAndTakesItsBounds)
{
    RecreateFixture f;
    RecreateItemMetaDrawGeneral recreator(f.symbols);
    auto item = f.symbolItem("basin");
    EXPECT_GT(item->m_EnsureDrawingAndBounds(recreator, &f.context), 0);
    EXPECT_FALSE(item->m_bounds.m_IsEmpty());

    auto missing = f.symbolItem("boiler");
    EXPECT_EQ(missing->m_EnsureDrawingAndBounds(recreator, &f.context), 0);
    EXPECT_EQ(missing->m_symbolIndex, -1);
}

} // namespace
