/*
 * Builds normal stairs inside the fixture's room and compares the resulting segments with expected
 * geometry. A test makes the stairs, rebuilds them itself, then reads the segment list through the
 * checks here. The checks return assertion results or text, so a failure shows the values that
 * differ.
 */
#pragma once

// Normal stairs in a small plan, for the stairs tests.

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "ItemTestSupport.h"
#include "core/CRealPoint.h"
#include "model/items/stairs/RoomItemStairsNormal.h"
#include "model/items/stairs/StairSegment.h"

namespace stairstest {

// Stairs in the fixture's room, not yet rebuilt.
inline std::shared_ptr<Tarvex::RoomItemStairsNormal> MakeStairs(itemtest::RoomFixture& fixture,
                                                                 const std::vector<CMPoint>& controls,
                                                                 int32_t width = -1, int32_t subType = 0)
{
    auto stairs = std::make_shared<Tarvex::RoomItemStairsNormal>(fixture.room, fixture.plan.get(), subType);
    // The fields are set directly, so segments come only from a later rebuild.
    stairs->m_controls = controls;
    stairs->m_width = width;
    // The room shares ownership, so the stairs stay in its item list after the caller drops the
    // pointer.
    fixture.room->m_items.push_back(stairs);
    return stairs;
}

// Compares x and y separately; NaN in either fails, because its comparison is false.
inline ::testing::AssertionResult Near(const CRealPoint& actual, const CRealPoint& expected, double tolerance = 1e-6)
{
    if (std::fabs(actual.m_x - expected.m_x) <= tolerance && std::fabs(actual.m_y - expected.m_y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.m_x << ", " << actual.m_y << ") is not (" << expected.m_x
                                         << ", " << expected.m_y << ")";
}

// Origin, across and along of a segment.
inline ::testing::AssertionResult IsSegment(const Tarvex::StairSegment& segment, const CRealPoint& origin,
                                            const CRealPoint& across, const CRealPoint& along)
{
    for (auto [actual, expected, name] :
         {std::tuple{segment.m_origin, origin, "origin"}, std::tuple{segment.m_across, across, "across"},
          std::tuple{segment.m_along, along, "along"}}) {
        // Stops at the first vector that differs and adds its name to the message.
        if (auto result = Near(actual, expected, 1e-6); !result)
            return result << " (" << name << ")";
    }
    return ::testing::AssertionSuccess();
}

// 'F' flight, 'Q' quarter turn, 'H' half landing, one letter per segment.
inline std::string Kinds(const Tarvex::StairSegmentList& segments)
{
    std::string kinds;
    // The turn count indexes the letters, so it must be 0, 1 or 2: a flight, a quarter turn and a
    // flight give "FQF".
    for (const auto& segment : segments)
        kinds += "FQH"[segment->m_GetTurnCount()];
    return kinds;
}

} // namespace stairstest
