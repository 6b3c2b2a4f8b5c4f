#include <gtest/gtest.h>

#include "mesh/EdgeMatching.h"
#include "mesh/MeshCopy.h"
#include "mesh/MeshGeometry.h"
#include "tests/mesh/MeshTestFloor.h"
#include "tests/support/MeshInvariants.h"

using namespace Tarvex::mesh;
using namespace tarvex_test;

namespace {

std::unique_ptr<Mesh> OneFace(const std::vector<CRealPoint>& corners)
{
    TestMeshBuilder builder;
    builder.addFace(corners);
    return builder.finish();
}

// A copy of the mesh whose only face is rebuilt through new corners (the
// working copy after the edit), in the same list places.
std::unique_ptr<Mesh> EditedCopy(const std::vector<CRealPoint>& corners) { return OneFace(corners); }

// The floor edge each copy edge continues, as (copy start, floor start or
// none) in the copy face's order.
struct Matched {
    CRealPoint copyStart;
    bool hasFloor = false;
    CRealPoint floorStart;
    CRealPoint floorEnd;
};

std::vector<Matched> Describe(const std::vector<EdgeCorrespondence>& list)
{
    std::vector<Matched> out;
    for (const EdgeCorrespondence& entry : list) {
        Matched m;
        m.copyStart = entry.m_copyEdge.lock()->m_GetStartPoint();
        if (auto floor = entry.m_floorEdge.lock()) {
            m.hasFloor = true;
            m.floorStart = floor->m_GetStartPoint();
            m.floorEnd = floor->m_GetEndPoint();
        }
        out.push_back(m);
    }
    return out;
}

struct Expected {
    CRealPoint copyStart;
    bool hasFloor;
    CRealPoint floorStart;
    CRealPoint floorEnd;
};

void ExpectMatches(const std::vector<EdgeCorrespondence>& list, const std::vector<Expected>& expected,
                   const std::string& name)
{
    const auto got = Describe(list);
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].copyStart, expected[i].copyStart) << name << " entry " << i;
        EXPECT_EQ(got[i].hasFloor, expected[i].hasFloor) << name << " entry " << i;
        if (got[i].hasFloor && expected[i].hasFloor) {
            EXPECT_EQ(got[i].floorStart, expected[i].floorStart) << name << " entry " << i;
            EXPECT_EQ(got[i].floorEnd, expected[i].floorEnd) << name << " entry " << i;
        }
    }
}

} // namespace

// The floor face is the rectangle (0,0)-(3000,2000); its right side is the
// dragged edge. Each case gives the copy face's corners and the floor edge
// (by its ends) each copy edge must continue.
TEST(EdgeMatching, EdgeDragCases)
{
    const CRealPoint a(0, 0), b(3000, 0), c(3000, 2000), d(0, 2000);
    struct Case {
        const char* name;
        std::vector<CRealPoint> copy;
        std::vector<Expected> expected;
    } cases[] = {
        {"right side dragged out: left anchors, top and bottom at the run's ends, the new side is the dragged edge",
         {a, {3500, 0}, {3500, 2000}, d},
         {{a, true, a, b}, {{3500, 0}, true, b, c}, {{3500, 2000}, true, c, d}, {d, true, d, a}}},
        {"right side split in two in line: only the first piece is the dragged edge",
         {a, {3500, 0}, {3500, 1000}, {3500, 2000}, d},
         {{a, true, a, b}, {{3500, 0}, true, b, c}, {{3500, 1000}, false, {}, {}}, {{3500, 2000}, true, c, d},
          {d, true, d, a}}},
        {"right side dragged in",
         {a, {2500, 0}, {2500, 2000}, d},
         {{a, true, a, b}, {{2500, 0}, true, b, c}, {{2500, 2000}, true, c, d}, {d, true, d, a}}},
    };
    for (const Case& k : cases) {
        auto floor = OneFace({a, b, c, d});
        auto copy = EditedCopy(k.copy);
        auto dragged = FindEdge(*floor, b, c);
        ExpectMatches(MatchFaceEdgesAfterEdgeDrag(*floor, *copy, *floor->m_faces.front(), dragged), k.expected, k.name);
    }
}

TEST(EdgeMatching, AnUnchangedFaceGivesNothing)
{
    const std::vector<CRealPoint> corners = RectangleCorners(0, 0, 3000, 2000);
    auto floor = OneFace(corners);
    MeshCopy copy = CopyMesh(*floor);
    auto dragged = FindEdge(*floor, {3000, 0}, {3000, 2000});
    EXPECT_TRUE(MatchFaceEdgesAfterEdgeDrag(*floor, *copy.m_mesh, *floor->m_faces.front(), dragged).empty());
    EXPECT_TRUE(MatchFaceEdgesAfterQuickDraw(*floor, *copy.m_mesh, *floor->m_faces.front()).empty());
}

TEST(EdgeMatching, ATriangleWithEveryEdgeChangedFallsBackToThreeEntries)
{
    auto floor = OneFace({{0, 0}, {3000, 0}, {0, 3000}});
    // Every corner but the first moved: no edge stays identical.
    auto copy = EditedCopy({{0, 0}, {3500, 0}, {0, 3500}});
    auto dragged = FindEdge(*floor, {3000, 0}, {0, 3000});
    const auto list = MatchFaceEdgesAfterEdgeDrag(*floor, *copy, *floor->m_faces.front(), dragged);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].m_floorEdge.lock(), dragged);
    for (const auto& entry : list)
        EXPECT_TRUE(entry.m_copyEdge.lock());
}

TEST(EdgeMatching, AQuickDrawChangeMatchesOnlyTheRunAndItsEnds)
{
    const CRealPoint a(0, 0), b(3000, 0), c(3000, 2000), d(0, 2000);
    auto floor = OneFace({a, b, c, d});
    // A notch cut into the right side.
    auto copy = EditedCopy({a, b, {3000, 800}, {2500, 800}, {2500, 1200}, {3000, 1200}, c, d});
    ExpectMatches(MatchFaceEdgesAfterQuickDraw(*floor, *copy, *floor->m_faces.front()),
                  {{a, true, a, b},
                   {b, true, b, c},
                   {{3000, 800}, false, {}, {}},
                   {{2500, 800}, false, {}, {}},
                   {{2500, 1200}, false, {}, {}},
                   {{3000, 1200}, true, b, c},
                   {c, true, c, d},
                   {d, true, d, a}},
                  "notch");
}

TEST(EdgeMatching, RunsAndChangedEdges)
{
    const CRealPoint a(0, 0), b(3000, 0), c(3000, 2000), d(0, 2000);
    auto floor = OneFace({a, b, c, d});
    auto copy = EditedCopy({a, {3500, 0}, {3500, 2000}, d});
    const EdgePair anchor = FindFirstUnchangedEdgeAfterChange(*floor->m_faces.front(), *copy->m_faces.front());
    ASSERT_TRUE(anchor.first);
    EXPECT_EQ(anchor.first->m_GetStartPoint(), d);
    const IdenticalEdgeRun run = CollectIdenticalEdgeRun(anchor.first, anchor.second);
    EXPECT_EQ(run.m_floorEdges.size(), 1u);
    EXPECT_EQ(FindRunEndPair(run).first->m_GetStartPoint(), a);
    EXPECT_EQ(FindRunStartPair(run).first->m_GetStartPoint(), c);
    // From the copy's bottom round to its top: the bottom does not run up.
    const auto changed = CollectChangedEdges(FindEdge(*copy, a, {3500, 0}), FindEdge(*copy, {3500, 2000}, d),
                                             CRealPoint(0, 2000));
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_TRUE(changed[0].m_otherWay);
    EXPECT_FALSE(changed[1].m_otherWay);
}

// The top side runs due west; a drag of the right side that tips it across
// the negative x axis (from just below pi to just above -pi) still finds it
// running the same way, so it keeps its floor edge.
TEST(EdgeMatching, ADueWestSideTippedAcrossTheAxisKeepsItsEdge)
{
    const CRealPoint a(0, 0), b(3000, 0), c(3000, 2000.0004), d(0, 2000);
    auto floor = OneFace({a, b, c, d});
    auto copy = EditedCopy({a, {3500, -0.0008}, {3500, 1999.9996}, d});
    auto dragged = FindEdge(*floor, b, c);
    const auto list = MatchFaceEdgesAfterEdgeDrag(*floor, *copy, *floor->m_faces.front(), dragged);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2].m_floorEdge.lock(), FindEdge(*floor, c, d));
    EXPECT_EQ(list[1].m_floorEdge.lock(), dragged);
}
