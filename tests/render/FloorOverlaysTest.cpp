#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/NumberFormat.h"
#include "render/FloorOverlays.h"
#include "tests/render/OverlayFixtures.h"
#include "tests/support/FixedWidthMeasurer.h"
#include "tests/support/RecordingDrawing.h"

using namespace Tarvex;
using namespace Tarvex::editor;
using overlay_test::MeshedFloor;
using overlay_test::TextBoxRecorder;
using tarvex_test::FixedWidthMeasurer;
using tarvex_test::RecordingDrawing;

namespace {

// The runs of the room's face, sorted.
std::vector<SideRun> SortedRuns(const MeshedFloor& f, const CRoom& room)
{
    auto face = f.mesh->m_FindFaceForRoom(&room);
    auto runs = CollectSideRuns(*face);
    std::stable_sort(runs.begin(), runs.end(), CompareSideRuns);
    return runs;
}

CRealPoint RunStart(const SideRun& run) { return run.edges.front().lock()->m_GetStartPoint(); }

} // namespace

// Room A (4000 x 3000) has its bottom side split in two outside edges and its
// right side split where room B (3000 x 1500) ends: a run of one shared and
// one outside edge.
TEST(SideRuns, RanksAndOrderFollowSharingAndPosition)
{
    MeshedFloor f;
    auto a = f.add({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}},
                   {CRealPoint(0, 0), CRealPoint(2000, 0), CRealPoint(4000, 0), CRealPoint(4000, 1500),
                    CRealPoint(4000, 3000), CRealPoint(0, 3000)});
    auto b = f.addRect(4000, 0, 3000, 1500);
    f.finish();

    const auto runs = SortedRuns(f, *a);
    ASSERT_EQ(runs.size(), 4u);
    struct Expected {
        int rank;
        std::size_t edges;
        CRealPoint start;
    };
    // Rank 1 first: the left side (midpoint y 1500) before the top (y 3000);
    // then the right side with one shared edge (4), the split bottom (5).
    const Expected expected[] = {{1, 1, CRealPoint(0, 3000)},
                                 {1, 1, CRealPoint(4000, 3000)},
                                 {4, 2, CRealPoint(4000, 0)},
                                 {5, 2, CRealPoint(0, 0)}};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].rank, expected[i].rank);
        EXPECT_EQ(runs[i].edges.size(), expected[i].edges);
        EXPECT_EQ(RunStart(runs[i]), expected[i].start);
    }
    // B's left side is one shared edge.
    const auto runsOfB = SortedRuns(f, *b);
    ASSERT_FALSE(runsOfB.empty());
    EXPECT_EQ(runsOfB.back().rank, 2);
}

TEST(SideRuns, EqualRanksOrderByMidpointYThenLargerX)
{
    MeshedFloor f;
    auto room = f.addRect(0, 0, 4000, 3000);
    f.finish();
    const auto runs = SortedRuns(f, *room);
    ASSERT_EQ(runs.size(), 4u);
    // Bottom (y 0), then of the two sides at y 1500 the right one, then the
    // left, then the top.
    EXPECT_EQ(RunStart(runs[0]), CRealPoint(0, 0));
    EXPECT_EQ(RunStart(runs[1]), CRealPoint(4000, 0));
    EXPECT_EQ(RunStart(runs[2]), CRealPoint(0, 3000));
    EXPECT_EQ(RunStart(runs[3]), CRealPoint(4000, 3000));
}

TEST(SideRuns, OppositeEqualSidesKeepOneLabel)
{
    struct Case {
        const char* name;
        std::vector<CRealPoint> corners;
        std::vector<bool> kept; // in sorted order
    };
    const Case cases[] = {
        // The bottom keeps its label over the top, the right over the left.
        {"rectangle", tarvex_test::RectangleCorners(0, 0, 4000, 3000), {true, true, false, false}},
        // A trapezoid: the top is shorter than the bottom, the slanted sides
        // are not parallel: nothing is dropped.
        {"trapezoid",
         {CRealPoint(0, 0), CRealPoint(4000, 0), CRealPoint(3000, 3000), CRealPoint(1000, 3000)},
         {true, true, true, true}},
        // A parallelogram: equal opposite sides, but the far side does not
        // end across from the near side's start: nothing is dropped.
        {"parallelogram",
         {CRealPoint(0, 0), CRealPoint(4000, 0), CRealPoint(5000, 3000), CRealPoint(1000, 3000)},
         {true, true, true, true}},
        // Within 4 units of the same length the pair still counts as equal.
        {"nearly equal",
         {CRealPoint(0, 0), CRealPoint(4000, 0), CRealPoint(4000, 3000), CRealPoint(4, 3000)},
         {true, true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshedFloor f;
        std::vector<CMPoint> modelCorners;
        for (const auto& p : c.corners)
            modelCorners.emplace_back(int32_t(p.m_x), int32_t(p.m_y));
        auto room = f.add(modelCorners, c.corners);
        f.finish();
        auto runs = SortedRuns(f, *room);
        DropOppositeEqualSides(runs);
        ASSERT_EQ(runs.size(), c.kept.size());
        for (std::size_t i = 0; i < runs.size(); ++i)
            EXPECT_EQ(!runs[i].edges.empty(), c.kept[i]) << "run " << i;
    }
}

// Two rooms side by side; labels are sized at 10 plan units per pixel with a
// measurer of 10 pixels per character and line.
struct RunLabelFixture : MeshedFloor {
    std::shared_ptr<CRoom> left = addRect(0, 0, 4000, 3000);
    std::shared_ptr<CRoom> right = addRect(4000, 0, 3000, 3000);
    FixedWidthMeasurer measurer{10, 10};
    DrawDataForFloorInEditor floorData{nullptr, floor};
    SizeLabelMetrics metrics;

    RunLabelFixture()
    {
        finish();
        metrics.mapping = overlay_test::TenUnitsPerPixel();
        metrics.measurer = &measurer;
        metrics.fontSize = 12;
    }
    std::vector<SideRun> runsOf(const CRoom& room) const
    {
        auto runs = SortedRuns(*this, room);
        DropOppositeEqualSides(runs);
        return runs;
    }
};

TEST(RunLabels, OneLabelPerKeptSideWithTheTypedOrDrawnLength)
{
    RunLabelFixture f;
    const auto thicknesses = f.plan->m_GetThicknesses();
    auto bottomEdge = f.edge(0, 0, 4000, 0);
    auto bottomWall = std::dynamic_pointer_cast<CNormalWall>(bottomEdge->m_wall.lock());
    ASSERT_TRUE(bottomWall);
    bottomWall->m_userSize = 3950;

    BuildWallRunLabels(f.floorData, f.metrics, kMeasurementMetres, thicknesses, f.runsOf(*f.left));
    ASSERT_EQ(f.floorData.m_runLabels.size(), 2u);
    const WallRunLabel& bottom = f.floorData.m_runLabels[0];
    EXPECT_EQ(bottom.length, 3950);
    EXPECT_EQ(bottom.leader.m_Length(), 0.0);
    EXPECT_EQ(f.floorData.m_labelledWalls.count(bottomWall.get()), 1u);
    EXPECT_EQ(f.floorData.m_labelledWalls.size(), 2u);

    // 22.5 by 9 pixels each side of the centre at 10 units per pixel; the
    // centre lies half the text height (5 px) plus 6 px off the middle of the
    // inner corners' line, on the side of (-dy, dx).
    const PlanBox& box = bottom.rect;
    EXPECT_DOUBLE_EQ(box[2] - box[0], 450.0);
    EXPECT_DOUBLE_EQ(box[3] - box[1], 180.0);
    const CRealPoint start = bottomEdge->m_GetInnerStartCorner(thicknesses);
    const CRealPoint end = f.edge(4000, 0, 4000, 3000)->m_GetInnerStartCorner(thicknesses);
    EXPECT_NEAR((box[0] + box[2]) / 2, (start.m_x + end.m_x) / 2, 1e-9);
    EXPECT_NEAR((box[1] + box[3]) / 2, start.m_y + 110.0, 1e-9);

    // The second label is the left side's (the right one, shared, repeats
    // it); without a wall its length is the distance of its inner corners.
    f.floorData.m_runLabels.clear();
    f.edge(0, 3000, 0, 0)->m_wall.reset();
    BuildWallRunLabels(f.floorData, f.metrics, kMeasurementMetres, thicknesses, f.runsOf(*f.left));
    ASSERT_EQ(f.floorData.m_runLabels.size(), 2u);
    const auto& leftSide = f.floorData.m_runLabels[1];
    EXPECT_EQ(leftSide.edges.front().lock(), f.edge(0, 3000, 0, 0));
    EXPECT_EQ(leftSide.length,
              static_cast<int>(std::round((bottomEdge->m_GetInnerStartCorner(thicknesses)
                                           - f.edge(0, 3000, 0, 0)->m_GetInnerStartCorner(thicknesses))
                                              .m_Length())));
}

TEST(RunLabels, NothingIsBuiltWithoutAScale)
{
    for (int64_t scale : {0, -5}) {
        RunLabelFixture f;
        f.metrics.mapping.m_scale = scale;
        BuildWallRunLabels(f.floorData, f.metrics, kMeasurementMetres, f.plan->m_GetThicknesses(), f.runsOf(*f.left));
        EXPECT_TRUE(f.floorData.m_runLabels.empty());
        EXPECT_TRUE(f.floorData.m_labelledWalls.empty());
    }
}

TEST(RunLabels, LeaderRunsFromThePointToTheFirstBorderMetOnTheWayToTheCentre)
{
    const PlanBox box{0, 0, 100, 50};
    struct Case {
        CRealPoint from;
        CRealPoint vector;
    };
    const Case cases[] = {
        {CRealPoint(50, -100), CRealPoint(0, 100)}, // above: the top
        {CRealPoint(200, 25), CRealPoint(-100, 0)}, // right: the right side
        {CRealPoint(50, 125), CRealPoint(0, -75)},  // below: the bottom
        {CRealPoint(-100, 25), CRealPoint(100, 0)}, // left: the left side
        {CRealPoint(50, 25), CRealPoint(0, 0)},     // at the centre: none
        {CRealPoint(60, 25), CRealPoint(0, 0)},     // inside: no side between it and the centre
    };
    for (const auto& c : cases) {
        const CRealLine leader = LeaderToRectBorder(box, c.from);
        const bool none = c.vector == CRealPoint(0, 0);
        EXPECT_EQ(leader.m_origin, none ? CRealPoint(0, 0) : c.from) << c.from.m_x << "," << c.from.m_y;
        EXPECT_EQ(leader.m_direction, c.vector) << c.from.m_x << "," << c.from.m_y;
    }
}

TEST(RunLabels, OverlappingLabelsAreSeparatedWithLeaders)
{
    RunLabelFixture f;
    const auto thicknesses = f.plan->m_GetThicknesses();
    auto bottom = f.edge(0, 0, 4000, 0);
    auto side = f.edge(4000, 0, 4000, 3000);
    auto label = [](const std::shared_ptr<mesh::MeshEdge>& edge, PlanBox rect) {
        WallRunLabel l;
        l.edges = {edge};
        l.rect = rect;
        return l;
    };
    struct Case {
        const char* name;
        PlanBox second;
        bool moved;
    };
    const Case cases[] = {
        {"overlapping", {1000, 200, 1100, 300}, true},
        {"touching", {1050, 150, 1150, 250}, false},
        // 1050.9 and 1050.2 both truncate to 1050: no overlap of positive area.
        {"overlapping less than a unit", {1050.2, 150, 1150, 250}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.floorData.m_runLabels = {label(bottom, {950, 150, 1050.9, 250}), label(side, c.second)};
        SeparateOverlappingRunLabels(f.floorData, thicknesses);
        const WallRunLabel& i = f.floorData.m_runLabels[0];
        const WallRunLabel& j = f.floorData.m_runLabels[1];
        if (!c.moved) {
            EXPECT_EQ(i.rect, (PlanBox{950, 150, 1050.9, 250}));
            EXPECT_EQ(i.leader.m_Length(), 0.0);
            EXPECT_EQ(j.leader.m_Length(), 0.0);
            continue;
        }
        // The first label goes to the outer side of its edge (n = (dy, -dx)
        // points to -y), its distance plus the edge's outer offset away.
        const double offset = bottom->m_GetOffsets(thicknesses);
        EXPECT_NEAR((i.rect[1] + i.rect[3]) / 2, -(200 + offset), 1e-9);
        EXPECT_NEAR((i.rect[0] + i.rect[2]) / 2, 1000.45, 1e-9);
        // Its leader starts 50 along the edge from the foot of its centre.
        EXPECT_NEAR(i.leader.m_origin.m_x, 1050.45, 1e-9);
        EXPECT_NEAR(i.leader.m_origin.m_y, 0.0, 1e-9);
        EXPECT_NEAR(i.leader.m_GetEnd().m_y, i.rect[3], 1e-9);
        // The second stays and gets a leader from the foot of its centre on
        // its own edge's line (x = 4000) to its nearer, right side.
        EXPECT_EQ(j.rect, c.second);
        EXPECT_EQ(j.leader.m_origin, CRealPoint(4000, 250));
        EXPECT_NEAR(j.leader.m_GetEnd().m_x, 1100, 1e-9);
    }
}

TEST(RunLabels, BoxesAreStoredInLiveWallsOnly)
{
    RunLabelFixture f;
    auto bottom = f.edge(0, 0, 4000, 0);
    auto wall = bottom->m_wall.lock();
    WallRunLabel label;
    label.edges = {bottom};
    label.rect = {10.9, -20.5, 30.2, 40.99};
    f.floorData.m_runLabels = {label};
    StoreRunLabelRects(f.floorData);
    EXPECT_EQ(wall->m_sizeLabelRect, CMRect(10, -20, 30, 40));

    // A label whose edge has lost its wall stores nothing and does not fail.
    bottom->m_wall.reset();
    f.floorData.m_runLabels[0].rect = {0, 0, 1, 1};
    StoreRunLabelRects(f.floorData);
    EXPECT_EQ(wall->m_sizeLabelRect, CMRect(10, -20, 30, 40));
}

TEST(SplitMarks, MarkAcrossAWallWhereTheMeshSplitsItAlike)
{
    struct Case {
        const char* name;
        std::vector<CRealPoint> corners;
        bool withNeighbour; // a room below sharing the split side, split the same way
        double innerOffsetOfSecond;
        std::size_t marks;
    };
    const auto straight = std::vector<CRealPoint>{CRealPoint(0, 0), CRealPoint(2000, 0), CRealPoint(4000, 0),
                                                  CRealPoint(4000, 3000), CRealPoint(0, 3000)};
    const Case cases[] = {
        {"outside wall split in two", straight, false, 0.0, 1},
        {"other inner offset", straight, false, 55.0, 0},
        {"bend of two degrees",
         {CRealPoint(0, 0), CRealPoint(2000, 0), CRealPoint(4000, 69.8), CRealPoint(4000, 3000), CRealPoint(0, 3000)},
         false,
         0.0,
         0},
        // Split on both sides of a shared wall: four edges meet there.
        {"shared wall split on both sides", straight, true, 0.0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshedFloor f;
        std::vector<CMPoint> model{{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
        if (c.corners[2].m_y != 0.0)
            model[1] = CMPoint(4000, 70);
        f.add(model, c.corners);
        if (c.withNeighbour)
            f.add({{0, -2000}, {4000, -2000}, {4000, 0}, {0, 0}},
                  {CRealPoint(0, -2000), CRealPoint(4000, -2000), CRealPoint(4000, 0), CRealPoint(2000, 0),
                   CRealPoint(0, 0)});
        auto& mesh = f.finish();
        if (c.innerOffsetOfSecond != 0.0)
            f.edge(2000, 0, 4000, 0)->m_innerOffset = c.innerOffsetOfSecond;
        const auto marks = CollectWallSplitMarks(mesh);
        ASSERT_EQ(marks.size(), c.marks);
        if (c.marks == 0)
            continue;
        for (const auto& mark : marks) {
            // Across the wall at x = 2000, from one face to the other.
            EXPECT_NEAR(mark.line.m_origin.m_x, 2000, 1e-6);
            EXPECT_NEAR(mark.line.m_direction.m_x, 0, 1e-6);
            EXPECT_GT(std::fabs(mark.line.m_direction.m_y), 1.0);
            ASSERT_TRUE(mark.edge);
            EXPECT_EQ(mark.edge->m_start->m_point, CRealPoint(2000, 0));
        }
        if (!c.withNeighbour) {
            // The band of an outside wall: inner offset plus outer offset.
            auto first = f.edge(0, 0, 2000, 0);
            EXPECT_NEAR(std::fabs(marks[0].line.m_direction.m_y),
                        first->m_GetWallThickness(f.plan->m_GetThicknesses())
                            + (first->m_GetOffsets(f.plan->m_GetThicknesses())),
                        1e-6);
            EXPECT_EQ(marks[0].edge, f.edge(2000, 0, 4000, 0).get());
        }
    }
}

// Rooms with a 3000-long bottom wall whose typed sizes disagree more or less
// with the drawn length.
TEST(WallSizeLabels, TypedSizeFarFromTheDrawnLengthIsAMismatch)
{
    struct Case {
        int32_t drawn;
        int32_t typed;
        bool mismatch;
    };
    const Case cases[] = {
        {3450, 3000, true},  // 450 apart
        {3390, 3000, false}, // 390 apart, ratio 1.13
        {2600, 3000, true},  // 400 apart: not under 400
        {3000, 0, false},    // nothing typed
        {1300, 1000, true},  // 300 apart but ratio 1.3
        {800, 1000, false},  // ratio 0.8 exactly
        {1200, 1000, false}, // ratio 1.2 exactly
        {790, 1000, true},   // ratio 0.79
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawn);
        MeshedFloor f;
        auto room = f.addRect(0, 0, c.drawn, 2000);
        f.finish();
        room->m_walls[0]->m_userSize = c.typed;
        DrawDataForFloorInEditor floorData(nullptr, f.floor);
        FixedWidthMeasurer measurer(10, 10);
        const auto labels = BuildWallSizeLabels(measurer, overlay_test::TenUnitsPerPixel(), floorData, nullptr,
                                                kMeasurementMetres, {});
        ASSERT_EQ(labels.size(), 4u);
        const WallSizeLabel& label = labels[0];
        EXPECT_EQ(label.wall, room->m_walls[0]);
        EXPECT_EQ(label.text, FormatMeasurement(c.typed > 0 ? c.typed : c.drawn, kMeasurementMetres, false));
        EXPECT_EQ(label.mismatch, c.mismatch);
        EXPECT_EQ(label.style.m_size, 110.0);
        EXPECT_EQ(label.style.m_colour, c.mismatch ? 0x0000FFu : 0xB0B0B0u);
        EXPECT_EQ(label.style.m_weight, c.mismatch ? 1 : 0);
        EXPECT_EQ(label.style.m_underline, c.mismatch ? 1 : 0);
        EXPECT_EQ(label.highlight.size(), c.mismatch ? 4u : 0u);
        // A horizontal wall: half the text height (10) plus 6 off its middle,
        // on the side of (-dy, dx).
        EXPECT_EQ(label.centre, CRealPoint(c.drawn / 2.0, 11.0));
        if (c.mismatch) {
            const double halfWidth = label.text.size() * 10 / 2.0;
            EXPECT_EQ(label.highlight[0], CRealPoint(c.drawn / 2.0 - halfWidth, 6.0));
            EXPECT_EQ(label.highlight[2], CRealPoint(c.drawn / 2.0 + halfWidth, 16.0));
        }
    }
}

TEST(WallSizeLabels, CurrentRoomKeepsOnlyWallsWithoutRunLabels)
{
    MeshedFloor f;
    auto left = f.addRect(0, 0, 4000, 3000);
    auto right = f.addRect(4000, 0, 3000, 3000);
    auto& mesh = f.finish();
    DrawDataForFloorInEditor floorData(nullptr, f.floor);
    FixedWidthMeasurer measurer(10, 10);
    const auto mapping = overlay_test::TenUnitsPerPixel();

    // A room without a face has no run labels: all its walls are labelled.
    auto all = BuildWallSizeLabels(measurer, mapping, floorData, left.get(), kMeasurementMetres, {});
    EXPECT_EQ(all.size(), 8u);

    // Walls with run labels are left out for the current room only.
    const std::set<const CWall*> labelled{left->m_walls[0].get(), left->m_walls[1].get(), right->m_walls[0].get()};
    auto some = BuildWallSizeLabels(measurer, mapping, floorData, left.get(), kMeasurementMetres, labelled);
    EXPECT_EQ(some.size(), 6u);
    for (const auto& label : some) {
        EXPECT_NE(label.wall, left->m_walls[0]);
        EXPECT_NE(label.wall, left->m_walls[1]);
    }

    // Curved walls get none; without a scale nothing is built.
    right->m_walls[2]->m_MakeCurved(mapping, f.plan.get());
    ASSERT_TRUE(right->m_walls[2]->m_IsCurved());
    EXPECT_EQ(BuildWallSizeLabels(measurer, mapping, floorData, nullptr, kMeasurementMetres, {}).size(), 7u);
    CQVRMapping noScale = mapping;
    noScale.m_scale = 0;
    EXPECT_TRUE(BuildWallSizeLabels(measurer, noScale, floorData, nullptr, kMeasurementMetres, {}).empty());
    (void)mesh;
}

// The labels of a floor take each size's text and measure once for all the
// walls of that size; every label must still be the one its wall alone gets:
// walls of one drawn length in several rooms, a typed size equal to another
// wall's drawn length, a typed size far from the drawn one, and texts of
// different widths, in two unit kinds.
TEST(WallSizeLabels, EachLabelIsTheOneItsWallAloneGets)
{
    MeshedFloor f;
    auto a = f.addRect(0, 0, 4000, 3000);
    auto b = f.addRect(4000, 0, 4000, 3000);
    auto c = f.addRect(0, 3000, 2500, 1200);
    f.finish();
    b->m_walls[1]->m_userSize = 4000; // typed as another wall's drawn length
    c->m_walls[0]->m_userSize = 3100; // far from its drawn 2500
    a->m_walls[2]->m_userSize = 3999;
    DrawDataForFloorInEditor floorData(nullptr, f.floor);
    const auto mapping = overlay_test::TenUnitsPerPixel();
    const double size = mapping.m_PixelsToPlanReal(11.0);
    for (const int units : {int(kMeasurementMetres), int(kMeasurementFeetInches)}) {
        SCOPED_TRACE(units);
        FixedWidthMeasurer measurer;
        const auto labels = BuildWallSizeLabels(measurer, mapping, floorData, nullptr, units, {});
        ASSERT_EQ(labels.size(), 12u);
        std::size_t at = 0;
        for (const auto& room : f.floor->m_rooms)
            for (const auto& wall : room->m_walls) {
                ASSERT_LT(at, labels.size());
                const WallSizeLabel& label = labels[at++];
                ASSERT_EQ(label.wall, wall);
                const int32_t typed = wall->m_userSize > 0 ? wall->m_userSize : wall->m_GetLength();
                const std::string text = FormatMeasurement(typed, units, false);
                const CRealLine line(wall->m_start.m_x, wall->m_start.m_y, wall->m_vector.m_x, wall->m_vector.m_y);
                const SizeLabelPlacement alone = PlaceWallSizeLabel(line, text, measurer, size);
                EXPECT_EQ(label.text, text);
                EXPECT_EQ(label.centre, alone.centre);
                if (label.mismatch) {
                    ASSERT_EQ(label.highlight.size(), 4u);
                    EXPECT_EQ(label.highlight[0], CRealPoint(alone.centre.m_x - alone.size.width / 2.0,
                                                             alone.centre.m_y - alone.size.height / 2.0));
                    EXPECT_EQ(label.highlight[2], CRealPoint(alone.centre.m_x + alone.size.width / 2.0,
                                                             alone.centre.m_y + alone.size.height / 2.0));
                }
            }
        EXPECT_TRUE(labels[8].mismatch);
    }
}

// The labels of a floor made room by room from the frame before's: the
// rooms said to be kept take their share over, the others are made again,
// and the list must be the one made from nothing, whether the new shares
// fit the old places (changed texts), do not (a share grows or shrinks) or
// the old shares cannot be used (walls or rooms no longer the ones they
// label).
TEST(WallSizeLabels, FloorLabelsKeepingRoomsAreThoseMadeFromNothing)
{
    struct Case {
        const char* name;
        std::function<void(MeshedFloor&)> change;
        // Indices of the rooms said unchanged.
        std::vector<int> kept;
        // Whether the current room (the first) has run labels on its first
        // wall after the change (none before it).
        bool runLabelAfter;
    };
    const auto room = [](MeshedFloor& f, int i) { return f.floor->m_rooms[static_cast<std::size_t>(i)]; };
    const std::vector<Case> cases = {
        {"nothing changed", [](MeshedFloor&) { }, {1, 2}, false},
        {"a wall of a room typed", [&](MeshedFloor& f) { room(f, 1)->m_walls[0]->m_userSize = 5000; }, {2}, false},
        {"a wall of a room moved", [&](MeshedFloor& f) { room(f, 2)->m_walls[1]->m_start.m_x += 300; }, {1}, false},
        {"a wall of a room made curved",
         [&](MeshedFloor& f) { room(f, 1)->m_walls[2]->m_MakeCurved(overlay_test::TenUnitsPerPixel(), f.plan.get()); },
         {2}, false},
        {"the current room's first wall given a run label", [](MeshedFloor&) { }, {1, 2}, true},
        {"two walls of a room said unchanged swapped",
         [&](MeshedFloor& f) { std::swap(room(f, 1)->m_walls[0], room(f, 1)->m_walls[1]); }, {1, 2}, false},
        {"the floor's rooms in another order",
         [](MeshedFloor& f) { std::swap(f.floor->m_rooms[1], f.floor->m_rooms[2]); }, {1, 2}, false},
        {"a room gone", [](MeshedFloor& f) { f.floor->m_rooms.pop_back(); }, {1}, false},
    };
    const auto mapping = overlay_test::TenUnitsPerPixel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshedFloor f;
        const auto first = f.addRect(0, 0, 4000, 3000);
        f.addRect(4000, 0, 4000, 3000);
        f.addRect(0, 3000, 2500, 1200);
        f.finish();
        FixedWidthMeasurer measurer;
        DrawDataForFloorInEditor before(nullptr, f.floor);
        BuildFloorWallSizeLabels(measurer, mapping, before, first.get(), kMeasurementMetres, {}, nullptr, {});
        ASSERT_EQ(before.m_wallSizeLabels.size(), 12u);
        ASSERT_EQ(before.m_wallSizeLabelShares.size(), 3u);

        std::unordered_set<const CRoom*> kept;
        for (const int i : c.kept)
            kept.insert(room(f, i).get());
        c.change(f);
        std::set<const CWall*> labelled;
        if (c.runLabelAfter)
            labelled.insert(first->m_walls[0].get());
        DrawDataForFloorInEditor next(nullptr, f.floor);
        BuildFloorWallSizeLabels(measurer, mapping, next, first.get(), kMeasurementMetres, labelled, &before, kept);
        const auto fresh = BuildWallSizeLabels(measurer, mapping, next, first.get(), kMeasurementMetres, labelled);
        ASSERT_EQ(next.m_wallSizeLabels.size(), fresh.size());
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            SCOPED_TRACE(i);
            const WallSizeLabel& got = next.m_wallSizeLabels[i];
            EXPECT_EQ(got.wall, fresh[i].wall);
            EXPECT_EQ(got.text, fresh[i].text);
            EXPECT_EQ(got.centre, fresh[i].centre);
            EXPECT_EQ(got.style.m_colour, fresh[i].style.m_colour);
            EXPECT_EQ(got.mismatch, fresh[i].mismatch);
            EXPECT_EQ(got.highlight, fresh[i].highlight);
        }
        // The shares cover the list in the floor's room order.
        std::uint32_t at = 0;
        ASSERT_EQ(next.m_wallSizeLabelShares.size(), f.floor->m_rooms.size());
        for (std::size_t r = 0; r < f.floor->m_rooms.size(); ++r) {
            EXPECT_EQ(next.m_wallSizeLabelShares[r].room, f.floor->m_rooms[r].get());
            EXPECT_EQ(next.m_wallSizeLabelShares[r].first, at);
            at += next.m_wallSizeLabelShares[r].count;
        }
        EXPECT_EQ(at, next.m_wallSizeLabels.size());
    }
}

// A room said unchanged keeps its share as it was: the labels are only as
// right as the change record that says which rooms changed.
TEST(WallSizeLabels, ARoomSaidUnchangedKeepsItsShare)
{
    MeshedFloor f;
    f.addRect(0, 0, 4000, 3000);
    const auto second = f.addRect(4000, 0, 4000, 3000);
    f.finish();
    FixedWidthMeasurer measurer;
    const auto mapping = overlay_test::TenUnitsPerPixel();
    DrawDataForFloorInEditor before(nullptr, f.floor);
    BuildFloorWallSizeLabels(measurer, mapping, before, nullptr, kMeasurementMetres, {}, nullptr, {});
    const std::string text = before.m_wallSizeLabels[4].text;
    second->m_walls[0]->m_userSize = 5000;
    DrawDataForFloorInEditor next(nullptr, f.floor);
    BuildFloorWallSizeLabels(measurer, mapping, next, nullptr, kMeasurementMetres, {}, &before, {second.get()});
    ASSERT_EQ(next.m_wallSizeLabels.size(), 8u);
    EXPECT_EQ(next.m_wallSizeLabels[4].wall, second->m_walls[0]);
    EXPECT_EQ(next.m_wallSizeLabels[4].text, text);
}

TEST(SizeLabelBoxes, LabelSitsBesideTheLineByHeightOrWidth)
{
    FixedWidthMeasurer measurer(10, 10);
    CQVRMapping mapping = overlay_test::TenUnitsPerPixel();
    mapping.m_deviceOrigin = CMPoint(100, 50);
    // "abcd" is 40 wide and 10 high.
    const auto horizontal = PlaceSizeLabelOnScreen(CRealLine(0, 0, 2000, 0), "abcd", mapping, measurer, 12);
    EXPECT_EQ(horizontal.centre, CRealPoint(200, 61));
    const auto vertical = PlaceSizeLabelOnScreen(CRealLine(0, 0, 0, 2000), "abcd", mapping, measurer, 12);
    EXPECT_EQ(vertical.centre, CRealPoint(74, 150));
    EXPECT_EQ(vertical.size.width, 40);

    // The box in plan units: the screen centre mapped back, 22.5 by 9 pixels
    // each side.
    SizeLabelMetrics metrics{mapping, &measurer, 12};
    const PlanBox box = GetSizeLabelRect(metrics, CRealLine(0, 0, 2000, 0), 2000, kMeasurementMetres);
    EXPECT_EQ(box, (PlanBox{1000 - 225, 110 - 90, 1000 + 225, 110 + 90}));

    // At scale 0 the box has no size and its centre stays in screen units.
    metrics.mapping.m_scale = 0;
    const PlanBox flat = GetSizeLabelRect(metrics, CRealLine(0, 0, 2000, 0), 2000, kMeasurementMetres);
    EXPECT_EQ(flat[0], flat[2]);
    EXPECT_EQ(flat[1], flat[3]);

    // A negative scale gives no box rather than one turned inside out.
    metrics.mapping.m_scale = -10000;
    EXPECT_EQ(GetSizeLabelRect(metrics, CRealLine(0, 0, 2000, 0), 2000, kMeasurementMetres), PlanBox{});
}

TEST(AngleLabel, LabelSitsOnTheBisectorInsideTheAngle)
{
    // At 10 units per pixel the text is 100 units high; "90.0°" is six bytes,
    // 60 wide. Distance (30 + 75) / tan(45°) = 105 along the bisector.
    struct Case {
        CRealPoint a;
        CRealPoint b;
        const char* text;
    };
    const Case cases[] = {
        {CRealPoint(0, 1000), CRealPoint(1000, 0), "90.0\xC2\xB0"},
        // Measured from arm b to arm a the other way round: 270 degrees, the
        // label on the far side of the corner.
        {CRealPoint(1000, 0), CRealPoint(0, 1000), "270.0\xC2\xB0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextBoxRecorder drawing;
        DrawAngleLabel(drawing, overlay_test::TenUnitsPerPixel(), c.a, CRealPoint(0, 0), c.b, 75, 0x008000);
        ASSERT_EQ(drawing.texts.size(), 1u);
        EXPECT_EQ(drawing.texts[0].text, c.text);
        EXPECT_EQ(drawing.texts[0].style.m_colour, 0xFFFFFFu);
        EXPECT_EQ(drawing.texts[0].style.m_size, 100.0);
        const CRealRect& box = drawing.texts[0].rect;
        const double centreX = (box.m_left + box.m_right) / 2;
        const double centreY = (box.m_top + box.m_bottom) / 2;
        EXPECT_NEAR(centreX, centreY, 1e-9);
        EXPECT_EQ(drawing.calls.front().rfind("fillRectangle colour 32768", 0), 0u) << drawing.calls.front();
        if (std::string(c.text) == "90.0\xC2\xB0")
            EXPECT_NEAR(centreX, 105.0 / std::sqrt(2.0), 1e-9);
        else
            EXPECT_LT(centreX, 0.0);
    }
}

TEST(AngleLabel, SpikesAndMissingScaleDrawNothing)
{
    const CQVRMapping mapping = overlay_test::TenUnitsPerPixel();
    CQVRMapping noScale = mapping;
    noScale.m_scale = 0;
    struct Case {
        const char* name;
        CQVRMapping mapping;
        CRealPoint a;
        CRealPoint b;
    };
    const Case cases[] = {
        {"0 degrees", mapping, CRealPoint(1000, 0), CRealPoint(2000, 0)},
        {"arm of no length", mapping, CRealPoint(0, 0), CRealPoint(0, 0)},
        {"scale 0", noScale, CRealPoint(0, 1000), CRealPoint(1000, 0)},
    };
    for (const auto& c : cases) {
        RecordingDrawing drawing;
        DrawAngleLabel(drawing, c.mapping, c.a, CRealPoint(0, 0), c.b, 75, 0x808080);
        EXPECT_TRUE(drawing.calls.empty()) << c.name;
    }
}

TEST(PlanGrid, StepDoublesUntilTenPixelsAndEveryThousandIsDarker)
{
    struct Case {
        int64_t scale;
        int64_t step;
        bool allDark; // every line a whole multiple of 1000 from the first
    };
    const Case cases[] = {
        {100000, 500, false}, // 500 units are 500 pixels
        {2000, 500, false},   // exactly 10 pixels
        {1999, 1000, true},   // 9 pixels: one doubling
        {800, 2000, true},    // 4 pixels: 8, then 16
        {1, 8000, true},      // never 10 pixels: capped at 8000
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        RecordingDrawing drawing;
        drawing.clientRect = CMRect(0, 0, 640, 480);
        CQVRMapping mapping;
        mapping.m_scale = c.scale;
        DrawPlanGrid(drawing, mapping);
        const int64_t right = 640 * 100000 / c.scale;
        const int64_t bottom = 480 * 100000 / c.scale;
        const int64_t vertical = (right + c.step - 1) / c.step;
        const int64_t horizontal = (bottom + c.step - 1) / c.step;
        ASSERT_EQ(static_cast<int64_t>(drawing.calls.size()), vertical + horizontal);
        const int dark = drawing.m_Count("line")
            - static_cast<int>(std::count_if(drawing.calls.begin(), drawing.calls.end(), [](const std::string& call) {
                             return call.find("colour 12632256") != std::string::npos;
                         }));
        if (c.allDark)
            EXPECT_EQ(dark, static_cast<int>(drawing.calls.size()));
        else
            EXPECT_EQ(dark, static_cast<int>((vertical + 1) / 2 + (horizontal + 1) / 2));
        // One pixel wide in plan units.
        EXPECT_NE(drawing.calls.front().find("width " + std::to_string(100000 / c.scale)), std::string::npos)
            << drawing.calls.front();
    }
}

TEST(PlanGrid, LinesStartAtTheFirstStepInsideTheViewAndNothingWithoutAScale)
{
    RecordingDrawing drawing;
    drawing.clientRect = CMRect(0, 0, 640, 480);
    CQVRMapping mapping;
    mapping.m_scale = 100000;
    mapping.m_deviceOrigin = CMPoint(640, 240); // the view shows x -640..0, y -240..240
    DrawPlanGrid(drawing, mapping);
    ASSERT_EQ(drawing.calls.size(), 2u);
    EXPECT_EQ(drawing.calls[0].rfind("line (-500,-240)-(-500,240)", 0), 0u) << drawing.calls[0];
    EXPECT_EQ(drawing.calls[1].rfind("line (-640,0)-(0,0)", 0), 0u) << drawing.calls[1];

    RecordingDrawing none;
    mapping.m_scale = 0;
    DrawPlanGrid(none, mapping);
    EXPECT_TRUE(none.calls.empty());
}
