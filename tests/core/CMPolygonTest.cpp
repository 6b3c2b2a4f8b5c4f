/*
 * Checks a polygon's point list, its bounding box, its winding test and its JSON form. The box is
 * kept up to date as points are set, but it can go stale on the large side, because replacing a
 * point never shrinks it; reading from JSON starts it afresh. The JSON reader either takes the
 * whole text or throws and leaves the points as they were.
 */
#include "core/CMPolygon.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(CMPolygonTest, SetPointAppendsAtTheCountAndOnlyWidensTheBox)
{
    CMPolygon polygon;
    EXPECT_EQ(polygon.m_GetBoundingRect(), CMRect());
    polygon.m_SetPoint(0, CMPoint(10, 20));
    polygon.m_SetPoint(1, CMPoint(-5, 40));
    ASSERT_EQ(polygon.m_GetCount(), 2u);
    EXPECT_EQ(polygon.m_GetBoundingRect(), CMRect(-5, 20, 10, 40));

    // Replacing a point widens the box to the new point but keeps the old extent.
    polygon.m_SetPoint(1, CMPoint(0, 30));
    EXPECT_EQ(polygon.m_GetPoint(1), CMPoint(0, 30));
    EXPECT_EQ(polygon.m_GetBoundingRect(), CMRect(-5, 20, 10, 40));
}

TEST(CMPolygonTest, SetPointBeyondTheCountThrows)
{
    CMPolygon polygon;
    // An index may be at most the current count, so an empty polygon takes only index 0.
    EXPECT_THROW(polygon.m_SetPoint(1, CMPoint(1, 1)), std::out_of_range);
    EXPECT_TRUE(polygon.m_IsEmpty());
}

TEST(CMPolygonTest, WindingOfFewPointsAndBothOrientations)
{
    EXPECT_TRUE(CMPolygon().m_HasPositiveWinding());
    EXPECT_TRUE(CMPolygon({CMPoint(0, 0), CMPoint(5, 5)}).m_HasPositiveWinding());
    // The shoelace sum of this order is 200 and that of the reversed order is -200. With fewer
    // than three points there is no area, and the answer is true.
    const CMPolygon anticlockwise({CMPoint(0, 0), CMPoint(10, 0), CMPoint(10, 10), CMPoint(0, 10)});
    const CMPolygon clockwise({CMPoint(0, 0), CMPoint(0, 10), CMPoint(10, 10), CMPoint(10, 0)});
    EXPECT_TRUE(anticlockwise.m_HasPositiveWinding());
    EXPECT_FALSE(clockwise.m_HasPositiveWinding());
}

TEST(CMPolygonTest, JsonHoldsPointsAsOneText)
{
    const CMPolygon polygon({CMPoint(0, 0), CMPoint(4000, 0), CMPoint(4000, -3000)});
    const nlohmann::json json = polygon.m_ToJson();
    EXPECT_EQ(json.dump(), R"({"mpts":"0,0 4000,0 4000,-3000"})");

    CMPolygon read;
    read.m_FromJson(json);
    EXPECT_EQ(read, polygon);

    EXPECT_EQ(CMPolygon().m_ToJson().dump(), R"({"mpts":""})");
}

TEST(CMPolygonTest, JsonReaderToleratesBlanksAndMissingKey)
{
    CMPolygon polygon({CMPoint(1, 1)});
    polygon.m_FromJson(nlohmann::json::parse(R"({"mpts":"  5,-6   +7,8 "})"));
    ASSERT_EQ(polygon.m_GetCount(), 2u);
    EXPECT_EQ(polygon.m_GetPoint(0), CMPoint(5, -6));
    EXPECT_EQ(polygon.m_GetPoint(1), CMPoint(7, 8));
    // The box starts at 5, not 1, so nothing of the earlier point (1, 1) is left in it.
    EXPECT_EQ(polygon.m_GetBoundingRect(), CMRect(5, -6, 7, 8));

    // A missing key empties the polygon instead of keeping the old points.
    polygon.m_FromJson(nlohmann::json::object());
    EXPECT_TRUE(polygon.m_IsEmpty());
}

TEST(CMPolygonTest, JsonReaderRejectsMalformedTextAndKeepsThePolygon)
{
    // In turn: a pair without its y, letters, a third number in a pair, a value beyond int32, a
    // number in place of text, and an array in place of an object. All are valid JSON, so the
    // exception comes from m_FromJson and not from the parser.
    const char* bad[] = {
        R"({"mpts":"1,2 3"})",         R"({"mpts":"a,b"})", R"({"mpts":"1,2,3"})",
        R"({"mpts":"1,99999999999"})", R"({"mpts":12})",    R"([1,2])",
    };
    for (const char* text : bad) {
        CMPolygon polygon({CMPoint(1, 1)});
        EXPECT_THROW(polygon.m_FromJson(nlohmann::json::parse(text)), std::runtime_error) << text;
        EXPECT_EQ(polygon.m_GetCount(), 1u) << text;
    }
}

} // namespace
