/*
 * Checks that points are written to JSON under two pairs of keys and read back unchanged, up to
 * the ends of the 32-bit range, and which values the reader converts or rejects.
 */
#include "core/PointJson.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(PointJsonTest, WritesBothForms)
{
    EXPECT_EQ(PointToJson(CMPoint(3, -4)).dump(), R"({"x":3,"y":-4})");
    EXPECT_EQ(PointToJsonCxCy(CMPoint(3, -4)).dump(), R"({"cx":3,"cy":-4})");
    EXPECT_EQ(PointFromJson(PointToJson(CMPoint(-2147483647 - 1, 2147483647))), CMPoint(-2147483647 - 1, 2147483647));
    EXPECT_EQ(PointFromJsonCxCy(PointToJsonCxCy(CMPoint(8, 9))), CMPoint(8, 9));
}

struct ReadCase {
    const char* text;
    CMPoint expected;
};

// Fractions are cut towards zero, so -2.7 gives -2. A missing key leaves 0.
TEST(PointJsonTest, ReaderTakesAnyNumberAndTruthValues)
{
    const ReadCase cases[] = {
        {R"({"x":812.9,"y":-2.7})", CMPoint(812, -2)},
        {R"({"x":true,"y":false})", CMPoint(1, 0)},
        {R"({"y":5})", CMPoint(0, 5)},
        {R"({})", CMPoint(0, 0)},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(PointFromJson(nlohmann::json::parse(c.text)), c.expected) << c.text;
}

// Quoted numbers, values past the 32-bit range and an array throw; no default point is returned.
TEST(PointJsonTest, ReaderRejectsTextAndOutOfRangeValues)
{
    for (const char* text : {R"({"x":"12","y":1})", R"({"x":1e12,"y":1})", R"({"x":2147483648,"y":1})", R"([1,2])"})
        EXPECT_THROW(PointFromJson(nlohmann::json::parse(text)), std::runtime_error) << text;
}

} // namespace
