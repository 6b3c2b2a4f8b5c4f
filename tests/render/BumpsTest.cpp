/*
 * Checks which edges of a room get bumps from FindRoomBumps, of which kinds and with which
 * corners. The tests add rooms to a BumpFloor, call finish, and then look up edges and ask bumpsOf
 * for a newly filled room record. KindsOn reduces that record's list to the kinds on one edge,
 * where 0, 1 and 2 are the first, middle and last third along the edge's direction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Angles.h"
#include "render/Bumps.h"
#include "tests/render/OverlayFixtures.h"

using namespace Tarvex;
using namespace Tarvex::editor;
using overlay_test::MeshedFloor;

namespace {

// The bumps of the room on the edge, as their kinds.
std::vector<int> KindsOn(const DrawDataForRoomInEditor& roomData, const std::shared_ptr<mesh::MeshEdge>& edge)
{
    // The list order is kept, so comparing with {0, 1, 2} checks the sequence of the bumps as well
    // as their presence.
    std::vector<int> kinds;
    for (const auto& bump : roomData.m_bumps)
        if (bump->edge == edge)
            kinds.push_back(bump->kind);
    return kinds;
}

struct BumpFloor : MeshedFloor {
    // The base class is built first, so its floor is ready to be used here. Room records are given
    // this member's address, so keep the fixture in scope while they are in use.
    DrawDataForFloorInEditor floorData{nullptr, floor};

    std::shared_ptr<DrawDataForRoomInEditor> bumpsOf(const std::shared_ptr<CRoom>& room)
    {
        auto roomData = std::make_shared<DrawDataForRoomInEditor>(room, &floorData);
        FindRoomBumps(*roomData);
        return roomData;
    }
};

} // namespace

TEST(Bumps, LongOutsideWallsGetThirdsThreeHundredDeep)
{
    struct Case {
        int32_t width;
        std::vector<int> kinds;
        // Expected length of one bump along the wall. It is 0 in the rows without bumps, where the
        // loop moves on before reading it.
        double third;
    };
    const Case cases[] = {
        {1000, {}, 0},          {1500, {}, 0}, // a third of 1500 is not over 500
        {1503, {0, 1, 2}, 501}, {1800, {0, 1, 2}, 600}, {6000, {0, 1, 2}, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        BumpFloor f;
        auto room = f.addRect(0, 0, c.width, 3000);
        f.finish();
        auto bottom = f.edge(0, 0, c.width, 0);
        const auto roomData = f.bumpsOf(room);
        // This has to stop the test on a wrong count, because the loop below indexes three
        // expected outlines by k.
        ASSERT_EQ(KindsOn(*roomData, bottom), c.kinds);
        if (c.kinds.empty())
            continue;
        // The bottom runs along +x; (dy, -dx) points away from the room, to
        // -y. The first and fourth corners lie on the wall's outer face.
        const double outer = bottom->m_outlinePoints.back().m_y;
        const CRealPoint s(0, outer);
        const CRealPoint e(c.width, outer);
        const CRealPoint t(c.third, 0);
        const CRealPoint n(0, -300);
        // Each outline goes from the wall outwards, along it and back. For a width of 1800 the
        // middle bump spans x from 600 to 1200 and reaches 300 below the outer face.
        std::vector<std::array<CRealPoint, 4>> expected
            = {{s, s + n, s + t + n, s + t}, {s + t, s + t + n, e - t + n, e - t}, {e - t, e - t + n, e + n, e}};
        std::size_t k = 0;
        for (const auto& bump : roomData->m_bumps) {
            if (bump->edge != bottom)
                continue;
            for (std::size_t i = 0; i < 4; ++i) {
                EXPECT_NEAR(bump->corners[i].m_x, expected[k][i].m_x, 1e-6) << "bump " << k << " corner " << i;
                EXPECT_NEAR(bump->corners[i].m_y, expected[k][i].m_y, 1e-6) << "bump " << k << " corner " << i;
            }
            ++k;
        }
    }
}

TEST(Bumps, CornerBumpsOnlyAtRightAngledOutsideCorners)
{
    BumpFloor f;
    // An L: the inner corner at (2000, 2000) turns the other way.
    auto l = f.add({{0, 0}, {4000, 0}, {4000, 2000}, {2000, 2000}, {2000, 4000}, {0, 4000}},
                   {CRealPoint(0, 0), CRealPoint(4000, 0), CRealPoint(4000, 2000), CRealPoint(2000, 2000),
                    CRealPoint(2000, 4000), CRealPoint(0, 4000)});
    // A quadrilateral whose corner at (9000, 0) turns by 89 degrees.
    const CRealPoint skew(9000 + 3000 * std::cos(89.0 * kPi / 180), 3000 * std::sin(89.0 * kPi / 180));
    // The first list takes whole numbers, so the skewed corner is rounded there to (9052, 3000);
    // the second keeps it at about (9052.36, 2999.54).
    auto q = f.add({{5000, 0}, {9000, 0}, {int32_t(std::round(skew.m_x)), int32_t(std::round(skew.m_y))}, {5000, 3000}},
                   {CRealPoint(5000, 0), CRealPoint(9000, 0), skew, CRealPoint(5000, 3000)});
    f.finish();
    const auto ofL = f.bumpsOf(l);
    // This edge ends at the inner corner and loses kind 2, while the next one starts there and
    // loses kind 0. Both are 2000 long, so their thirds of about 667 are long enough and only the
    // corner decides.
    EXPECT_EQ(KindsOn(*ofL, f.edge(4000, 2000, 2000, 2000)), (std::vector<int>{0, 1}));
    EXPECT_EQ(KindsOn(*ofL, f.edge(2000, 2000, 2000, 4000)), (std::vector<int>{1, 2}));
    const auto ofQ = f.bumpsOf(q);
    // The 89 degree corner is at the end of this edge, so only the last third is missing.
    EXPECT_EQ(KindsOn(*ofQ, f.edge(5000, 0, 9000, 0)), (std::vector<int>{0, 1}));
}

TEST(Bumps, SharedUnlinkedOrUncomputedEdgesGetNone)
{
    BumpFloor f;
    auto left = f.addRect(0, 0, 4000, 3000);
    f.addRect(4000, 0, 3000, 3000);
    f.finish();
    auto shared = f.edge(4000, 0, 4000, 3000);
    auto bottom = f.edge(0, 0, 4000, 0);
    auto top = f.edge(4000, 3000, 0, 3000);
    EXPECT_TRUE(KindsOn(*f.bumpsOf(left), shared).empty());
    // Shows that the bottom has bumps while its outline is intact, so the empty result further
    // down comes from clearing it.
    EXPECT_FALSE(KindsOn(*f.bumpsOf(left), bottom).empty());

    // The outline of the bottom not worked out; the top without a next
    // edge, so that the left side has no previous edge either.
    bottom->m_outlinePoints.clear();
    top->m_next.reset();
    const auto roomData = f.bumpsOf(left);
    EXPECT_TRUE(KindsOn(*roomData, bottom).empty());
    EXPECT_TRUE(KindsOn(*roomData, top).empty());
    EXPECT_TRUE(KindsOn(*roomData, f.edge(0, 3000, 0, 0)).empty());
}

TEST(Bumps, ListIsReplacedAndEmptyWithoutAFace)
{
    BumpFloor f;
    auto room = f.addRect(0, 0, 4000, 3000);
    auto unmeshed = f.addRoom({{0, 5000}, {4000, 5000}, {4000, 8000}, {0, 8000}});
    f.finish();
    auto roomData = std::make_shared<DrawDataForRoomInEditor>(unmeshed, &f.floorData);
    // A leftover entry, so that an empty list afterwards proves the old contents were dropped even
    // though this room has no face.
    roomData->m_bumps.push_back(std::make_shared<Bump>());
    FindRoomBumps(*roomData);
    EXPECT_TRUE(roomData->m_bumps.empty());

    auto meshed = f.bumpsOf(room);
    const auto count = meshed->m_bumps.size();
    EXPECT_EQ(count, 12u); // four long outside walls, each with three
    // A second run on the same record must give 12 again, not 24.
    FindRoomBumps(*meshed);
    EXPECT_EQ(meshed->m_bumps.size(), count);
}
