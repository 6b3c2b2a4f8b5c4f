/*
 * Checks the mapping from heat-loss type numbers to text keys: 0 to 4 and 6 each have their own
 * key, while 5, 7 and -1 have none.
 */
#include <gtest/gtest.h>

#include "persistence/HeatLossKeys.h"

namespace heat_loss_keys_test {

TEST(HeatLossKeys, EachTypeHasItsKeyAndExcludedOrUnknownTypesNone)
{
    struct Case {
        int32_t type;
        const char* key;
    };
    const Case cases[] = {{0, "heat_loss"},
                          {1, "party"},
                          {2, "alternative"},
                          {3, "heated_corridor"},
                          {4, "unheated_corridor"},
                          {5, ""},
                          {6, "glazed"},
                          {7, ""},
                          {-1, ""}};
    // Streaming the type makes a failure name its row.
    for (const auto& c : cases)
        EXPECT_EQ(Tarvex::HeatLossTypeToKey(c.type), c.key) << c.type;
}

} // namespace heat_loss_keys_test
