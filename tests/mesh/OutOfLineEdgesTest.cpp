// The walls that are nearly, but not exactly, along an axis.

#include <gtest/gtest.h>

#include <string>

#include "mesh/Mesh.h"
#include "mesh/OutOfLineEdges.h"
#include "tests/mesh/RealMeshPlan.h"

namespace {

using Tarvex::mesh::FindOutOfLineEdges;

// The limits exactly: more than 0.001 and less than 50, in x or in y.
TEST(OutOfLineEdges, NearlyAlignedSideLimits)
{
    const struct {
        CRealPoint to;
        bool aligned;
    } cases[] = {
        {{0.001, 1000}, false}, {{0.002, 1000}, true}, {{50, 1000}, false},     {{49.5, 1000}, true},
        {{1000, 0.001}, false}, {{1000, -49.5}, true}, {{1000, 1000}, false},   {{0, 1000}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tarvex::mesh::IsNearlyAlignedSide(CRealPoint(0, 0), c.to), c.aligned) << c.to.m_x << " " << c.to.m_y;
}

// Two rooms side by side sharing the wall at x 3050; the shared wall's lower
// end moved sideways by the offset. Only the shared wall's two halves change
// direction, and one of them is listed.
TEST(OutOfLineEdges, LimitsAndOnePerOppositePair)
{
    const struct {
        double offset;
        std::size_t found;
    } cases[] = {
        {0.0, 0}, {0.0009, 0}, {0.0015, 1}, {1.0, 1}, {49.99, 1}, {50.0, 0}, {-49.99, 1}, {120.0, 0},
    };
    for (const auto& c : cases) {
        tarvex_test::RealMeshPlan s;
        s.rectangle(0, 0, 3000, 2000);
        s.rectangle(3100, 0, 3000, 2000);
        s.build();
        Tarvex::mesh::MeshVertex* low = s.mesh().m_FindVertexNear(CRealPoint(3050, 2050), 0.5);
        ASSERT_TRUE(low);
        low->m_point.m_x += c.offset;
        const auto found = FindOutOfLineEdges(s.mesh());
        EXPECT_EQ(found.size(), c.found) << c.offset;
        for (const auto* edge : found) {
            const CRealPoint d = edge->m_GetVector();
            EXPECT_TRUE(Tarvex::mesh::IsNearlyAlignedSide(edge->m_GetStartPoint(), edge->m_GetEndPoint()));
            EXPECT_GT(std::abs(d.m_y), 1000.0) << c.offset;
            EXPECT_TRUE(edge->m_GetOpposite()) << c.offset;
        }
    }
}

} // namespace
