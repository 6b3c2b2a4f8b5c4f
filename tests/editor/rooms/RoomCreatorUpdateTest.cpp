// The room creator's update: length snapping of the wall being drawn and the
// wall-end checks.

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

#include "editor/rooms/RoomCreator.h"
#include "tests/editor/rooms/RoomCreatorFixture.h"

namespace {

using namespace Tarvex::editor::roomcreator;
using tarvex_test::CornerSpec;
using tarvex_test::RoomCreatorFixture;
using tarvex_test::CornerSpec;

// ---- length snapping -------------------------------------------------------------------------

struct LengthCase {
    const char* name;
    // The length on the label, whose ending chooses the step: 3010 lies 10 from a whole metre, so
    // whole metres apply, while 3020 matches no ending and comes back as it is.
    int32_t shown;
    // The x of the measured point, and the value that gets rounded: with 3010 shown, a foot of
    // 3500 gives 4000, though rounding the label would give 3000.
    int32_t foot;
    int32_t expected;
};

// The endings lie 10 either side of a multiple of 250. In the last three rows foot is midway
// between two targets and the one farther from zero wins: with the half-metre ending, 4000 lies
// between 3500 and 4500 and gives 4500.
const LengthCase s_lengthCases[] = {
    {"3.01m to whole metres", 3010, 3012, 3000},
    {"3.99m to whole metres", 3990, 3988, 4000},
    {"3.49m to the half", 3490, 3488, 3500},
    {"3.51m to the half", 3510, 3507, 3500},
    {"3.24m to the quarter", 3240, 3242, 3250},
    {"3.26m to the quarter", 3260, 3258, 3250},
    {"3.74m to three quarters", 3740, 3741, 3750},
    {"3.76m to three quarters", 3760, 3757, 3750},
    {"3.02m does not snap", 3020, 3021, 3020},
    {"exact half rounds away from zero", 3010, 3500, 4000},
    {"negative exact half rounds away from zero", 3010, -2500, -3000},
    {"a half beyond a half", 3490, 4000, 4500},
};

TEST(RoomCreatorLengthSnap, TheFourEndingsSnapAndOthersStay)
{
    // Along +x from the origin, so a point's distance along the wall is its x. The y of 700 used
    // below must not change a result.
    const CMLine wall(0, 0, 10000, 0);
    for (const LengthCase& test : s_lengthCases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(RoomCreator::m_SnapWallLength(test.shown, CMPoint(test.foot, 700), wall), test.expected);
    }
}

TEST(RoomCreatorLengthSnap, TheGermanLocaleSnapsAlike)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // A later setlocale call may overwrite the text behind the pointer, so the name is copied
    // before the locale changes.
    const std::string saved = previous ? previous : "C";
    // A failed setlocale leaves the locale as it was, so the skip needs no restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale";
    const CMLine wall(0, 0, 10000, 0);
    for (const LengthCase& test : s_lengthCases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(RoomCreator::m_SnapWallLength(test.shown, CMPoint(test.foot, 700), wall), test.expected);
    }
    // The locale belongs to the whole process and would carry over into later tests. EXPECT_EQ
    // goes on after a mismatch, so this line is still reached.
    std::setlocale(LC_ALL, saved.c_str());
}

struct SnapFixture : RoomCreatorFixture {
    std::shared_ptr<RoomCreator> creator = makeCreator();
    CQVRMapping mapping;

    // Three entries: a finished wall and the wall being drawn from (0, 0)
    // towards the dragged corner, shown as 3.01 m.
    void layOut(size_t entries)
    {
        std::vector<CornerSpec> specs{{CMPoint(0, -2000)}, {CMPoint(0, 0)}, {CMPoint(3012, 0), true}};
        // Cuts from the end: with two entries the dragged corner goes and (0, -2000) becomes the
        // wall's start. Below two, entries - 2 would wrap around.
        specs.resize(entries);
        setCorners(*creator, specs);
        auto& wallStart = *creator->m_chosenCorners[entries - 2];
        // 3010 has an ending that snaps, so finding it unchanged means the snap was refused.
        wallStart.m_length = 3010;
        wallStart.m_innerLine = CMLine(0, 0, 3012, 0);
    }
    int32_t snapAtScale(int64_t scale, size_t entries = 3)
    {
        layOut(entries);
        // Pixels per 100000 plan units: 20000 makes 100 units 20 pixels, 19000 makes them 19.
        mapping.m_scale = scale;
        const size_t dragged = entries - 1;
        creator->m_SnapLabelledWallLength(dragged, mapping, CMPoint(3012, 0), thickness);
        return creator->m_chosenCorners[entries - 2]->m_length;
    }
};

TEST(RoomCreatorLengthSnap, ZoomedInToTwentyPixelsPerHundredMillimetresNothingSnaps)
{
    SnapFixture f;
    EXPECT_EQ(f.snapAtScale(19000), 3000);
    // The line is shortened along with the length, from 3012 to 3000.
    EXPECT_EQ(f.creator->m_chosenCorners[1]->m_innerLine.m_direction, CMPoint(3000, 0));
    SnapFixture g;
    EXPECT_EQ(g.snapAtScale(20000), 3010);
}

TEST(RoomCreatorLengthSnap, TwoEntriesDoNotSnap)
{
    SnapFixture f;
    // Here 100 units are only 10 pixels, so the zoom limit is not what stops the snap.
    EXPECT_EQ(f.snapAtScale(10000, 2), 3010);
}

// ---- the wall-end checks -------------------------------------------------------------------

struct WallEndFixture : RoomCreatorFixture {
    std::shared_ptr<RoomCreator> creator;

    WallEndFixture()
    {
        addRectangle(0, 0, 4000, 3000);
        addRectangle(4000, 0, 3000, 3000);
        recalculateFloor();
        creator = makeCreator();
    }
    // The wall from start to end with the given number of real corners
    // before the end; the end is judged at its position.
    bool clear(const CMPoint& start, const CMPoint& end, int32_t realCorners = 3)
    {
        std::vector<CornerSpec> specs;
        // For three real corners this adds one, at i = 2; start and end are the other two. For one
        // it adds none, and the end is flagged so that only the start counts.
        for (int32_t i = 2; i < realCorners; ++i)
            specs.push_back(CornerSpec{CMPoint(start.m_x - 3000 * i, start.m_y - 5000)});
        specs.push_back(CornerSpec{start});
        specs.push_back(CornerSpec{end, realCorners < 2});
        setCorners(*creator, specs);
        auto& from = *creator->m_chosenCorners[specs.size() - 2];
        from.m_wallVector = end - start;
        return creator->m_IsWallEndClear(*creator->m_chosenCorners.back(), from, true, thickness);
    }
};

TEST(RoomCreatorWallEnd, WhereADrawnWallMayEnd)
{
    struct Case {
        const char* name;
        // Both slanted rows rise by 1000 in y: over 2747 in x that is 20 degrees, over 1192 it is
        // 40.
        CMPoint start;
        CMPoint end;
        int32_t realCorners;
        bool expected;
    } cases[] = {
        {"inside a room", {2000, -3000}, {2000, 1500}, 3, false},
        {"on the wall two rooms share", {4000, -3000}, {4000, 1500}, 3, false},
        // The room's outline takes in its wall lines.
        {"on an outside wall's line", {2000, -3000}, {2000, 0}, 3, false},
        {"on the outside face", {2000, -3000}, {2000, -250}, 3, true},
        // Ending on the band of an outside wall: square to the wall it may,
        // within 30 degrees of it (20 here) it may not.
        {"on an outside wall's band square to it", {2000, -3000}, {2000, -50}, 3, true},
        {"on an outside wall's band at 20 degrees", {-747, -1050}, {2000, -50}, 3, false},
        {"on an outside wall's band at 40 degrees", {808, -1050}, {2000, -50}, 3, true},
        {"in the open", {2000, -3000}, {2000, -1000}, 3, true},
        {"inside a room with one real corner", {2000, -3000}, {2000, 1500}, 1, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        WallEndFixture f;
        EXPECT_EQ(f.clear(test.start, test.end, test.realCorners), test.expected);
    }
}

TEST(RoomCreatorWallEnd, TheAngleAgainstAnOutsideWall)
{
    WallEndFixture f;
    // Not added to the creator's chosen corners: the test varies only its wall vector and passes
    // the place to judge separately.
    auto corner = std::make_shared<CRCChosenCorner>(f.creator.get(), CMPoint(), RoomCreatorFixture::thickness);
    // The top wall of the first room runs along +x from (0, 0).
    struct Case {
        const char* name;
        // (940, 342) is about 1000 long at 20 degrees. Reversed, it is 160 degrees from the wall's
        // +x, so the direction counts and not just the slope.
        CMPoint vector;
        CMPoint point;
        bool expected;
    } cases[] = {
        {"at 90 degrees", {0, 1000}, {2000, 0}, true},
        {"at 20 degrees", {940, 342}, {2000, 0}, false},
        {"at 20 degrees the other way round", {-940, -342}, {2000, 0}, true},
        {"at the wall's start corner", {940, 342}, {1, 0}, true},
        {"in the open", {940, 342}, {2000, -2000}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        corner->m_wallVector = test.vector;
        EXPECT_EQ(f.creator->m_IsWallEndAngleAllowed(*corner, true, test.point), test.expected);
    }
}

} // namespace
