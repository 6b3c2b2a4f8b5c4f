// Snapping the next corner: one row per stage and kind, the tolerances at
// scales that change the pixel tolerances, rejected snaps, directions that
// wrap around a whole turn and a target that went with a rebuild.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "drawing/CQVRMapping.h"
#include "editor/rooms/SnapNextCorner.h"
#include "tests/editor/rooms/RoomCreatorFixture.h"

namespace {

using namespace Tarvex::editor::roomcreator;
using tarvex_test::RoomCreatorFixture;

constexpr double kDegree = std::numbers::pi / 180.0;

struct Snap : RoomCreatorFixture {
    std::shared_ptr<RoomCreator> creator = makeCreator();
    CQVRMapping mapping;
    int32_t t = thickness;

    // Pixels per 100000 plan units.
    void setScale(int64_t scale) { mapping.m_scale = scale; }

    std::shared_ptr<CRCAvailableCorner> addCandidate(const CMPoint& position,
                                                     const std::shared_ptr<CNormalWall>& wall = nullptr)
    {
        auto corner = std::make_shared<CRCAvailableCorner>(creator.get(), nullptr, 0, false, false, false, false, t);
        corner->m_position = position;
        corner->m_wall = wall;
        creator->m_availableCorners.push_back(corner);
        return corner;
    }

    CornerSnap snap(const CMPoint& pointer, int32_t lastIndex = -2)
    {
        if (lastIndex == -2)
            lastIndex = LastRealCornerIndex(creator->m_chosenCorners);
        return SnapNextCorner(*creator, mapping, pointer, lastIndex, t);
    }
};

// A free-standing diagonal wall, as an existing room's wall would be.
std::shared_ptr<CNormalWall> DiagonalWall(const CMPoint& start, const CMPoint& vector)
{
    auto wall = std::make_shared<CNormalWall>(std::shared_ptr<CRoom>());
    wall->m_start = start;
    wall->m_vector = vector;
    return wall;
}

TEST(SnapNextCorner, FirstWallFromScratchRunsLeftAtLeast500)
{
    Snap s;
    s.setRealCorners(*s.creator, {{0, 0}});
    const CornerSnap near = s.snap({-300, 900});
    EXPECT_EQ(near.point, CMPoint(-500, 0));
    EXPECT_EQ(near.kind, 0);
    const CornerSnap far = s.snap({-800, 900});
    EXPECT_EQ(far.point, CMPoint(-800, 0));
    EXPECT_EQ(far.kind, 0);

    // On another floor: beside the first corner, across the start wall's
    // direction.
    auto upper = s.plan->m_AddFloor(1);
    upper->m_isMainFloor = false;
    s.creator->m_floor = upper;
    s.creator->m_startWallLine = CMLine(0, 0, 1000, 0);
    EXPECT_EQ(s.snap({300, -200}).point, CMPoint(0, -500));
    EXPECT_EQ(s.snap({300, -800}).point, CMPoint(0, -800));
}

TEST(SnapNextCorner, StayingPutNearTheLastCornerAtTwoScales)
{
    struct Case {
        int32_t thickness;
        int32_t distance; // plan units at 10 units a pixel
        bool stays;
    };
    // 5 pixels of thickness: 16 pixels; 10 pixels: 20 pixels.
    const Case cases[] = {{50, 150, true}, {50, 160, false}, {100, 190, true}, {100, 200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Snap s;
        s.t = c.thickness;
        s.setScale(10000);
        s.setRealCorners(*s.creator, {{0, 0}, {0, -4000}, {4000, -4000}});
        const CMPoint pointer(4000, -4000 + c.distance);
        const CornerSnap result = s.snap(pointer);
        EXPECT_EQ(result.point == CMPoint(4000, -4000), c.stays);
        EXPECT_EQ(result.kind, 0);
    }
}

TEST(SnapNextCorner, ClosingOnTheFirstCornerWithinAThickness)
{
    Snap s;
    s.setRealCorners(*s.creator, {{0, 0}, {4000, 0}, {4000, 3000}});
    const CornerSnap closing = s.snap({99, 0});
    EXPECT_EQ(closing.point, CMPoint(0, 0));
    EXPECT_EQ(closing.kind, 3);
    EXPECT_EQ(closing.m_GetTarget(), s.creator->m_chosenCorners[0]);
    EXPECT_NE(s.snap({100, 0}).kind, 3);
    // Two real corners never close.
    s.setRealCorners(*s.creator, {{0, 0}, {4000, 0}});
    EXPECT_NE(s.snap({-4000 + 4100, 2000}).kind, 3);
}

TEST(SnapNextCorner, NotBackOverThePreviousWall)
{
    Snap s;
    // Narrow locks, so that the pointer 200 off the wall stays free.
    s.creator->m_angleSnapAllowed = true;
    s.setRealCorners(*s.creator, {{0, 0}, {4000, 0}});
    EXPECT_EQ(s.snap({2000, 199}).point, CMPoint(4000, 0));
    EXPECT_EQ(s.snap({-500, 100}).point, CMPoint(4000, 0));
    EXPECT_EQ(s.snap({2000, 200}).point, CMPoint(2000, 200));
}

TEST(SnapNextCorner, FirstCornerOnTheStartWallAndItsEnds)
{
    Snap s;
    const auto room = s.addRectangle(0, 0, 4000, 3000);
    s.recalculateFloor();
    s.creator = s.makeCreator(room->m_walls[0], 2000);
    s.creator->m_startWallCentreLine = CMLine(0, -50, 4000, 0);
    s.creator->m_mainCorner->m_position = CMPoint(0, -50);
    s.creator->m_reverseCorner->m_position = CMPoint(4000, -50);
    // The tolerance is the larger of 4 pixels and the thickness.
    const CornerSnap foot = s.snap({3900, 300});
    EXPECT_EQ(foot.point, CMPoint(3900, -50));
    EXPECT_EQ(foot.kind, 0);
    const CornerSnap end = s.snap({3950, 300});
    EXPECT_EQ(end.point, CMPoint(4000, -50));
    EXPECT_EQ(end.kind, 1);
    EXPECT_EQ(end.m_GetTarget(), nullptr);
    // A rejected end snap gives the foot.
    CornerSnap rejected;
    rejected.kind = 1;
    s.creator->m_suppressedSnaps.push_back(rejected);
    EXPECT_EQ(s.snap({3950, 300}).kind, 0);
    EXPECT_EQ(s.snap({3950, 300}).point, CMPoint(4000, -50));
}

TEST(SnapNextCorner, HorizontalAndVerticalLocksAtTheirTolerances)
{
    // 10 pixels of thickness: 10 pixels while directions may snap, 50
    // pixels (pointer beyond 300 from the last corner) while they may not.
    struct Case {
        bool angleSnap;
        int32_t pixelsOff;
        bool locked;
    };
    const Case cases[] = {{true, 9, true}, {true, 10, false}, {false, 49, true}, {false, 50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelsOff);
        Snap s;
        s.setScale(10000);
        s.creator->m_angleSnapAllowed = c.angleSnap;
        s.setRealCorners(*s.creator, {{0, 0}, {0, -20000}, {20000, -20000}});
        const CornerSnap result = s.snap({20000 + c.pixelsOff * 10, -10000});
        EXPECT_EQ(result.point.m_x == 20000, c.locked);
        EXPECT_EQ(result.angleSnapAllowed, c.locked ? 0 : 1);
    }
    // Close to the last corner along both axes: no lock.
    Snap s;
    s.setScale(10000);
    s.creator->m_angleSnapAllowed = true;
    s.setRealCorners(*s.creator, {{0, 0}, {0, -20000}, {20000, -20000}});
    EXPECT_EQ(s.snap({20050, -19950}).angleSnapAllowed, 1);
}

TEST(SnapNextCorner, OneRowPerKind)
{
    // Two real corners, the wall being drawn from (4000, 0); angle snapping
    // off unless the row says so (locks then reach 215 pixels).
    struct Row {
        const char* name;
        CMPoint pointer;
        int32_t kind;
        CMPoint point;
    };
    const Row rows[] = {
        {"free", {2000, 2600}, 0, {2000, 2600}},
        {"x of a candidate", {1000, 2600}, 1, {1003, 2600}},
        {"y of a candidate", {2000, 2503}, 2, {2000, 2497}},
        {"back along the last wall", {6000, 50}, 5, {4000, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Snap s;
        s.setRealCorners(*s.creator, {{0, 0}, {4000, 0}});
        s.addCandidate({1003, 2000});
        s.addCandidate({3000, 2497});
        const CornerSnap result = s.snap(row.pointer);
        EXPECT_EQ(result.kind, row.kind);
        EXPECT_EQ(result.point, row.point);
        EXPECT_EQ(result.pointer, row.pointer);
    }
}

TEST(SnapNextCorner, AlignedWithRealChosenCorners)
{
    Snap s;
    s.setRealCorners(*s.creator, {{0, 0}, {4000, 0}, {4000, 3000}});
    const CornerSnap x = s.snap({5, 1500});
    EXPECT_EQ(x.kind, 3);
    EXPECT_EQ(x.point, CMPoint(0, 1500));
    EXPECT_EQ(x.m_GetTarget(), s.creator->m_chosenCorners[0]);
    const CornerSnap y = s.snap({2000, 30});
    EXPECT_EQ(y.kind, 4);
    EXPECT_EQ(y.point, CMPoint(2000, 0));
    EXPECT_EQ(y.m_GetTarget(), s.creator->m_chosenCorners[0]);
}

TEST(SnapNextCorner, CapturedByACandidateWithinAThickness)
{
    Snap s;
    s.setRealCorners(*s.creator, {{0, 0}, {4000, 0}, {4000, 3000}});
    const auto candidate = s.addCandidate({2000, 3000});
    const CornerSnap result = s.snap({2050, 3010});
    EXPECT_EQ(result.kind, 10);
    EXPECT_EQ(result.point, CMPoint(2000, 3000));
    EXPECT_EQ(result.m_GetTarget(), candidate);
    // The pointer field is the candidate after the locks (here y).
    EXPECT_EQ(result.pointer, CMPoint(2050, 3000));
}

TEST(SnapNextCorner, RejectedSnapsFallBack)
{
    Snap s;
    s.setRealCorners(*s.creator, {{0, 0}, {4000, 0}, {4000, 3000}});
    const auto candidate = s.addCandidate({2000, 3000});
    CornerSnap capture;
    capture.kind = 10;
    capture.target = candidate;
    s.creator->m_suppressedSnaps.push_back(capture);
    const CornerSnap result = s.snap({2050, 3010});
    EXPECT_EQ(result.kind, 0);
    EXPECT_EQ(result.point, CMPoint(2050, 3000));

    CornerSnap closing;
    closing.kind = 3;
    closing.target = s.creator->m_chosenCorners[0];
    s.creator->m_suppressedSnaps.push_back(closing);
    const CornerSnap first = s.snap({99, 0});
    EXPECT_EQ(first.kind, 0);
    EXPECT_EQ(first.point, CMPoint(0, 0));
}

TEST(SnapNextCorner, ARejectionDoesNotOutliveItsTarget)
{
    Snap s;
    s.setRealCorners(*s.creator, {{0, 0}, {4000, 0}, {4000, 3000}});
    {
        const auto old = s.addCandidate({2000, 3000});
        CornerSnap capture;
        capture.kind = 10;
        capture.target = old;
        s.creator->m_suppressedSnaps.push_back(capture);
        EXPECT_EQ(s.snap({2050, 3010}).kind, 0);
    }
    // The candidates are made again: the new one at the same place is
    // offered, the rejection having gone with the old one.
    s.creator->m_availableCorners.clear();
    const auto fresh = s.addCandidate({2000, 3000});
    const CornerSnap result = s.snap({2050, 3010});
    EXPECT_EQ(result.kind, 10);
    EXPECT_EQ(result.m_GetTarget(), fresh);
}

TEST(SnapNextCorner, SnapDirectionsFromTheLastCorner)
{
    Snap s;
    s.creator->m_angleSnapAllowed = true;
    s.creator->m_snapDirections = {SnapDirection{std::numbers::pi / 4.0, 1}};
    s.setRealCorners(*s.creator, {{0, 0}, {4000, 0}});
    const CornerSnap onDirection = s.snap({6010, 2000});
    EXPECT_EQ(onDirection.kind, 7);
    EXPECT_LE(std::abs(onDirection.point.m_x - 4000 - onDirection.point.m_y), 1);
    EXPECT_DOUBLE_EQ(onDirection.directionAngle, std::numbers::pi / 4.0);

    // Where the direction crosses a diagonal wall at a candidate corner.
    const auto wall = DiagonalWall({5000, 3000}, {2000, -2000});
    const auto candidate = s.addCandidate({5000, 3000}, wall);
    const CornerSnap onWall = s.snap({6010, 2000});
    EXPECT_EQ(onWall.kind, 6);
    EXPECT_EQ(onWall.point, CMPoint(6000, 2000));
    EXPECT_EQ(onWall.m_GetTarget(), candidate);
    EXPECT_EQ(onWall.directionKind, 1);
}

TEST(SnapNextCorner, AQuarterTurnOnRecordsTheTurnedAngle)
{
    Snap s;
    s.creator->m_angleSnapAllowed = true;
    s.creator->m_snapDirections = {SnapDirection{std::numbers::pi / 8.0, 2}};
    s.setRealCorners(*s.creator, {{0, 0}, {4000, 0}});
    const double angle = 5.0 * std::numbers::pi / 8.0;
    const CMPoint pointer(4000 + int32_t(std::lround(2000 * std::cos(angle))),
                          int32_t(std::lround(2000 * std::sin(angle))));
    const CornerSnap result = s.snap(pointer);
    EXPECT_EQ(result.kind, 7);
    EXPECT_NEAR(result.directionAngle, angle, 1e-9);
    EXPECT_EQ(result.directionKind, 2);
    EXPECT_EQ(result.perpendicular, 1);
}

TEST(SnapNextCorner, DirectionsMatchAcrossAWholeTurn)
{
    // A direction at 359 degrees and a wall drawn at 1 degree: two degrees
    // apart. At 10 units a pixel the wall stays clear of the horizontal lock
    // (12 pixels off) and within 30 pixels of the direction.
    Snap s;
    s.setScale(10000);
    s.creator->m_angleSnapAllowed = true;
    s.creator->m_snapDirections = {SnapDirection{359.0 * kDegree, 4}};
    s.setRealCorners(*s.creator, {{0, 0}, {0, -20000}, {4000, -20000}});
    const CornerSnap result = s.snap({4000 + 6875, -20000 + 120});
    EXPECT_EQ(result.kind, 7);
    EXPECT_NEAR(result.directionAngle, 359.0 * kDegree, 1e-9);
    EXPECT_LT(result.point.m_y, -20100);
}

TEST(SnapNextCorner, GuideLinesThroughCandidateCorners)
{
    // The pointer on a 45-degree line through a candidate: kind 8; locked
    // to the last corner's vertical: where the guide crosses it, kind 9.
    Snap s;
    s.creator->m_snapDirections = {SnapDirection{std::numbers::pi / 4.0, 1}};
    s.setRealCorners(*s.creator, {{0, 0}, {4000, 0}});
    const auto guide = s.addCandidate({6000, 3000});
    const CornerSnap onGuide = s.snap({5003, 2000});
    EXPECT_EQ(onGuide.kind, 8);
    EXPECT_EQ(onGuide.m_GetTarget(), guide);
    EXPECT_LE(std::abs((onGuide.point.m_x - 6000) - (onGuide.point.m_y - 3000)), 1);

    s.creator->m_availableCorners.clear();
    const auto crossing = s.addCandidate({5000, 3004});
    const CornerSnap locked = s.snap({4004, 2000});
    EXPECT_EQ(locked.kind, 9);
    EXPECT_EQ(locked.point, CMPoint(4000, 2004));
    EXPECT_EQ(locked.m_GetTarget(), crossing);

    // Without snap directions no guide applies.
    s.creator->m_snapDirections.clear();
    EXPECT_EQ(s.snap({4004, 2000}).kind, 0);
}

TEST(SnapNextCorner, NoLastCornerStopsAfterTheCandidates)
{
    Snap s;
    const auto candidate = s.addCandidate({1003, 2000});
    const CornerSnap result = s.snap({1000, 500}, -1);
    EXPECT_EQ(result.kind, 0); // only start-wall ends align before any corner
    s.creator->m_availableCorners.front()->m_isStartWallEnd = true;
    const CornerSnap aligned = s.snap({1000, 500}, -1);
    EXPECT_EQ(aligned.kind, 1);
    EXPECT_EQ(aligned.point, CMPoint(1003, 500));
    EXPECT_EQ(aligned.m_GetTarget(), candidate);
}

} // namespace
