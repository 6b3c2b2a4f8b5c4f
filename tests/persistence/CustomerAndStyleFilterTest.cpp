/*
 * Runs FilterCustomers and FilterStyles over small hand-made lists and checks which entries each
 * one keeps and in what order. Ids reduces a result to its ids, so one comparison covers both
 * membership and order. A second test changes a returned customer and looks at the source list
 * again.
 */
#include "persistence/CustomerAndStyleInfo.h"

#include <gtest/gtest.h>

namespace {

using Tarvex::editor::CustomerAndStyleInfo;
using Tarvex::editor::CustomerAndStyleList;

std::shared_ptr<CustomerAndStyleInfo> Entry(int id, const char* name, const char* email)
{
    auto entry = std::make_shared<CustomerAndStyleInfo>();
    entry->m_id = id;
    entry->m_name = name;
    entry->m_email = email;
    entry->m_thirdText = "third";
    entry->m_fourthText = "fourth";
    return entry;
}

std::vector<int> Ids(const CustomerAndStyleList& list)
{
    std::vector<int> ids;
    for (const auto& entry : list)
        ids.push_back(entry->m_id);
    return ids;
}

TEST(CustomerAndStyleFilters, SplitTheList)
{
    // The email decides first: entry 4 has no name and is still a customer, while 2 and 5, with a
    // name only, are styles. Entry 1, with neither, and the null pointer land in neither result.
    CustomerAndStyleList list = {Entry(1, "", ""),          Entry(2, "Style A", ""), Entry(3, "Ann", "ann@example.com"),
                                 Entry(4, "", "b@example.com"), nullptr,              Entry(5, "Style B", "")};
    EXPECT_EQ(Ids(Tarvex::editor::FilterCustomers(list)), (std::vector<int>{3, 4}));
    EXPECT_EQ(Ids(Tarvex::editor::FilterStyles(list)), (std::vector<int>{2, 5}));
    EXPECT_TRUE(Tarvex::editor::FilterCustomers({}).empty());
    EXPECT_TRUE(Tarvex::editor::FilterStyles({}).empty());
}

TEST(CustomerAndStyleFilters, ResultsAreCopies)
{
    CustomerAndStyleList list = {Entry(3, "Ann", "ann@example.com")};
    CustomerAndStyleList customers = Tarvex::editor::FilterCustomers(list);
    // Stops the test here on a wrong size, since the lines below index the first element.
    ASSERT_EQ(customers.size(), 1u);
    EXPECT_NE(customers[0].get(), list[0].get());
    EXPECT_EQ(customers[0]->m_fourthText, "fourth");
    customers[0]->m_name = "changed";
    EXPECT_EQ(list[0]->m_name, "Ann");
}

} // namespace
