/*
 * Runs the wall painting functions on small plans and compares what reaches the drawing with the
 * expected calls. Most tests take a wall that a fixture has built and overwrite its vector,
 * outline or previous link, so that a case holds just the geometry it names. RecordingDrawing
 * keeps the calls as text in the order they came, which makes the paint order part of the check,
 * while TextBoxRecorder keeps texts with their boxes and styles. A mapping has to be in place
 * before painting wherever a distance is given in pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/TextLabel.h"
#include "model/CWallSection.h"
#include "render/WallPainting.h"
#include "tests/render/OverlayFixtures.h"
#include "tests/support/RecordingDrawing.h"

using namespace Tarvex;
using namespace Tarvex::editor;
using overlay_test::TextBoxRecorder;
using tarvex_test::PlanFixture;
using tarvex_test::RecordingDrawing;

namespace {

// A wall of a fresh room with the vector, a band outline of four points and
// no previous wall.
std::shared_ptr<CNormalWall> LoneWall(PlanFixture& f, const CMPoint& vector)
{
    auto room = f.addRectangle(0, 0, 4000, 3000);
    auto wall = room->m_walls[0];
    // Only this wall is rewritten; the other walls keep the geometry of the rectangle, so the room
    // no longer closes around it.
    wall->m_vector = vector;
    // The band is the vector shifted by 100 along x: (5, 3000) gives (0,0), (5,3000), (105,3000),
    // (100,0). For a level vector the four points fall on one line, which does no harm because the
    // tests compare the number of points and not the area.
    wall->m_outline = CMPolygon({{0, 0}, {vector.m_x, vector.m_y}, {vector.m_x + 100, vector.m_y}, {100, 0}});
    // Without a previous wall there is no joint line, so the recorded calls hold only fills and
    // outlines.
    wall->m_previous.reset();
    return wall;
}

} // namespace

// A wall is marked when a component of its vector is off zero by no more than 10: 5 and -10 are
// marked, 11 is too far off, and 0 is exact and so left alone. In (8, 4) both components qualify,
// yet the red pair is still expected only once.
TEST(WallPainting, NearlyLevelOrPlumbWallsAreRepaintedRed)
{
    struct Case {
        CMPoint vector;
        bool red;
    };
    const Case cases[] = {
        {CMPoint(5, 3000), true},   {CMPoint(-10, 3000), true}, {CMPoint(0, 3000), false},
        {CMPoint(11, 3000), false}, {CMPoint(8, 4), true},      {CMPoint(3000, -7), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vector.m_x << "," << c.vector.m_y);
        PlanFixture f;
        auto wall = LoneWall(f, c.vector);
        RecordingDrawing drawing;
        // The recorder writes colours in decimal: 0x808080 becomes 8421504 and 0xFFFFFF becomes
        // 16777215. The red is 192, which is 0xC0 in the lowest byte, so red is the low byte of a
        // colour here.
        DrawEditorRoomWall(*wall, drawing, 0x808080, true, 0xFFFFFF);
        std::vector<std::string> expected
            = {"fillPolygon 4 colour 16777215", "drawPolygon 4 colour 8421504 dash 0 width 1"};
        // The red fill and outline come after the normal pair and cover it; painted first, they
        // would be hidden by the white fill.
        if (c.red) {
            expected.push_back("fillPolygon 4 colour 192");
            expected.push_back("drawPolygon 4 colour 192 dash 0 width 1");
        }
        EXPECT_EQ(drawing.calls, expected);
    }
}

TEST(WallPainting, BandIsFilledOnlyWhenAskedAndEmptyOutlinesDrawNothing)
{
    PlanFixture f;
    auto wall = LoneWall(f, CMPoint(3000, 0));
    RecordingDrawing drawing;
    // With filling off, the fill colour must leave no trace in the calls, and the width has to
    // arrive unrounded as 2.5.
    DrawEditorWall(*wall, drawing, 0x000000, 2.5f, false, 0xFFFFFF);
    EXPECT_EQ(drawing.calls, (std::vector<std::string>{"drawPolygon 4 colour 0 dash 0 width 2.5"}));

    // An empty outline has to stop the outline call as well as the fill, so filling is switched on
    // here. A second recorder keeps the earlier call out of the result.
    wall->m_outline = CMPolygon();
    RecordingDrawing empty;
    DrawEditorWall(*wall, empty, 0x000000, 1.0f, true, 0xFFFFFF);
    EXPECT_TRUE(empty.calls.empty());
}

// The joint line depends on the previous wall still existing and on both vectors pointing nearly
// the same way. The match has a tolerance: (1000, 1000) lies at 45 degrees and (2000, 2010) at
// about 45.14, and they still count as straight on.
TEST(WallPainting, JointLineHidesTheSeamOfAWallRunningStraightOn)
{
    struct Case {
        const char* name;
        CMPoint previous;
        CMPoint vector;
        bool previousAlive;
        bool joint;
    };
    const Case cases[] = {
        {"straight on", CMPoint(1000, 0), CMPoint(2000, 0), true, true},
        {"turning", CMPoint(1000, 0), CMPoint(0, 1000), true, false},
        {"slanted alike", CMPoint(1000, 1000), CMPoint(2000, 2010), true, true},
        {"previous wall gone", CMPoint(1000, 0), CMPoint(2000, 0), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlanFixture f;
        auto room = f.addRectangle(0, 0, 4000, 3000);
        auto wall = room->m_walls[1];
        // The expected line is built from the first section, and front() on an empty list would be
        // undefined behaviour.
        ASSERT_FALSE(wall->m_sections.empty());
        auto previous = std::make_shared<CNormalWall>(room);
        previous->m_vector = c.previous;
        wall->m_previous = previous;
        wall->m_vector = c.vector;
        // The wall's link does not keep the previous wall alive. This local pointer is its only
        // owner, so dropping it leaves the link expired, which is the case under test.
        if (!c.previousAlive)
            previous.reset();
        f.plan->m_mapping = CQVRMapping();
        RecordingDrawing drawing;
        DrawEditorWall(*wall, drawing, 0x808080, 1.0f, false, 0);
        const auto& section = *wall->m_sections.front();
        // The joint runs from the far start point of the first section to its near start point.
        // Its white is the painter's own choice, since the call passes grey for the wall and 0 for
        // the fill.
        const std::string line = "line (" + std::to_string(section.m_farStartPoint.m_x) + ","
            + std::to_string(section.m_farStartPoint.m_y) + ")-(" + std::to_string(section.m_startPoint.m_x) + ","
            + std::to_string(section.m_startPoint.m_y) + ") colour 16777215 dash 0 width 2";
        EXPECT_EQ(drawing.m_Count("line"), c.joint ? 1 : 0);
        if (c.joint) {
            // It has to be the last call, or the band's outline would be drawn over it and the
            // seam would show again.
            EXPECT_EQ(drawing.calls.back(), line);
        }
    }
}

TEST(WallPainting, CurvedWallDrawsItsCurveBand)
{
    PlanFixture f;
    auto room = f.addRectangle(0, 0, 4000, 3000);
    auto wall = room->m_walls[0];
    wall->m_MakeCurved(f.plan->m_mapping, f.plan.get());
    ASSERT_TRUE(wall->m_IsCurved());
    // More than four points shows that the outline follows the curve; with the four of a straight
    // band the counts below would prove nothing about curves.
    ASSERT_GT(wall->m_outline.m_GetCount(), 4u);
    RecordingDrawing drawing;
    DrawEditorWall(*wall, drawing, 0x808080, 1.0f, true, 0xFFFFFF);
    // Further calls may follow the band, so only the first two are pinned down. The check also
    // guards the indexing below.
    ASSERT_GE(drawing.calls.size(), 2u);
    const std::string count = std::to_string(wall->m_outline.m_GetCount());
    EXPECT_EQ(drawing.calls[0], "fillPolygon " + count + " colour 16777215");
    EXPECT_EQ(drawing.calls[1], "drawPolygon " + count + " colour 8421504 dash 0 width 1");
}

// Style 6 needs a wall that can still be reached, that has moved too far and whose size type is
// not 2; the other cases fall back to style 5. The calls come in a fixed order: leader line, dot
// at its start, label box, and the text last so that the box cannot cover it.
TEST(WallPainting, RunLabelStyleFollowsTheWallAndTheLeaderIsDrawnWhenLong)
{
    overlay_test::MeshedFloor f;
    f.addRect(0, 0, 4000, 3000);
    f.finish();
    auto edge = f.edge(0, 0, 4000, 0);
    auto wall = std::dynamic_pointer_cast<CNormalWall>(edge->m_wall.lock());
    ASSERT_TRUE(wall);
    struct Case {
        const char* name;
        int movedTooFar;
        int sizeType;
        bool alive;
        int style;
    };
    const Case cases[] = {
        {"moved too far", 1, 1, true, 6},
        {"moved too far, typed size type 2", 1, 2, true, 5},
        {"not moved", 0, 1, true, 5},
        {"wall gone", 1, 1, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wall->m_movedTooFar = c.movedTooFar;
        wall->m_wallSizeType = c.sizeType;
        // This clears the edge's link while the wall itself lives on in the local pointer. The
        // link is not restored, so this case must stay the last one.
        if (!c.alive)
            edge->m_wall.reset();
        WallRunLabel label;
        label.edges = {edge};
        label.rect = {1000, -300, 1450, -120};
        label.length = 4000;
        // The second point is a vector and not an end point. The leader goes from (1225, 0), level
        // with the middle of the box, to (1225, -120) on the box's edge. At ten units per pixel
        // that is (122.5, 0) to (122.5, -12), with a dot reaching 2 pixels each way around the
        // start.
        label.leader = CRealLine(CRealPoint(1225, 0), CRealPoint(0, -120));
        RecordingDrawing drawing;
        drawing.m_units = 1;
        DrawWallRunLabel(label, drawing, overlay_test::TenUnitsPerPixel(), 12);
        ASSERT_GE(drawing.calls.size(), 3u);
        EXPECT_EQ(drawing.calls[0], "line (122.5,0)-(122.5,-12) colour 8421504 dash 0 width 1");
        EXPECT_EQ(drawing.calls[1], "fillEllipse (120.5,-2)(124.5,2) colour 8421504");
        const std::string fill = "fillRectangle colour " + std::to_string(GetLabelColours(c.style).fill);
        // rfind with position 0 tests for a prefix, so the fill colour is fixed while the rest of
        // the recorded call is left open.
        EXPECT_EQ(drawing.calls[2].rfind(fill, 0), 0u) << drawing.calls[2];
        EXPECT_EQ(drawing.calls.back().rfind("text 4.00m", 0), 0u) << drawing.calls.back();
    }

    // A leader of 0.1 or less is not drawn.
    WallRunLabel label;
    label.rect = {1000, -300, 1450, -120};
    // The length that counts is that of the vector, here 0.1, and not the distance between the two
    // points. The label also has no edges, so painting must cope with having no wall to ask for a
    // style.
    label.leader = CRealLine(CRealPoint(1225, 0), CRealPoint(0.1, 0));
    RecordingDrawing drawing;
    DrawWallRunLabel(label, drawing, overlay_test::TenUnitsPerPixel(), 12);
    EXPECT_EQ(drawing.m_Count("line"), 0);
    EXPECT_EQ(drawing.m_Count("fillEllipse"), 0);
}

// The first text is the angle to the nearer axis, the second is 90 minus it. For (-500, 1000) the
// nearer axis is y: atan(500 / 1000) is 26.6 degrees, leaving 63.4. The sign of a component makes
// no difference. The two escaped bytes are the degree sign in UTF-8.
TEST(WallPainting, AngleTextsGiveTheAngleOffTheAxisAndItsComplement)
{
    struct Case {
        CMPoint vector;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {CMPoint(1000, 500), "26.6\xC2\xB0", "63.4\xC2\xB0"},  {CMPoint(-500, 1000), "26.6\xC2\xB0", "63.4\xC2\xB0"},
        {CMPoint(1000, -500), "26.6\xC2\xB0", "63.4\xC2\xB0"}, {CMPoint(0, 1000), "0.0\xC2\xB0", "90.0\xC2\xB0"},
        {CMPoint(1000, 1000), "45.0\xC2\xB0", "45.0\xC2\xB0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        PlanFixture f;
        auto wall = LoneWall(f, c.vector);
        wall->m_start = CMPoint(0, 0);
        wall->m_offsetStartCorner = CMPoint(0, 0);
        TextBoxRecorder drawing;
        // The angle painter takes no mapping argument, so the scale has to be set on the drawing
        // beforehand.
        drawing.m_mapping = overlay_test::TenUnitsPerPixel();
        DrawWallAngleTexts(*wall, drawing);
        ASSERT_EQ(drawing.texts.size(), 2u);
        EXPECT_EQ(drawing.texts[0].text, c.first);
        EXPECT_EQ(drawing.texts[1].text, c.second);
        // 10 pixels high in plan units, Arial, dark grey.
        EXPECT_EQ(drawing.texts[0].style.m_size, 100.0);
        EXPECT_EQ(drawing.texts[0].style.m_fontId, 1);
        EXPECT_EQ(drawing.texts[0].style.m_colour, 0x404040u);
    }
}

TEST(WallPainting, AngleTextsLieOnOppositeSides30PixelsAlong)
{
    PlanFixture f;
    auto wall = LoneWall(f, CMPoint(1000, 0));
    wall->m_start = CMPoint(0, 0);
    wall->m_offsetStartCorner = CMPoint(0, 200);
    TextBoxRecorder drawing;
    drawing.m_mapping = overlay_test::TenUnitsPerPixel();
    DrawWallAngleTexts(*wall, drawing);
    ASSERT_EQ(drawing.texts.size(), 2u);
    // "0.0°" is 5 bytes, 50 wide at size 100; 30 pixels are 300 units.
    // First: start + (300, 0) - (0, -1000) scaled to 25; second: offset
    // corner + (300, 0) + (0, -30) for the 60-wide "90.0°".
    const auto centre
        = [](const CRealRect& r) { return CRealPoint((r.m_left + r.m_right) / 2, (r.m_top + r.m_bottom) / 2); };
    // Each text is pushed sideways by half its own width so that it clears its line: 50 / 2 gives
    // 25, and 60 / 2 gives 30. The first moves up from y 0 to 25 and the second down from 200 to
    // 170, so both end up between the two lines.
    EXPECT_EQ(centre(drawing.texts[0].rect), CRealPoint(300, 25));
    EXPECT_EQ(centre(drawing.texts[1].rect), CRealPoint(300, 170));
}

TEST(WallPainting, ScaleZeroPaintsWithoutFailing)
{
    PlanFixture f;
    auto wall = LoneWall(f, CMPoint(5, 3000));
    // Neither a zero nor a negative scale can turn pixels into plan units. The angle texts are
    // then left out altogether; the other two painters only have to return.
    for (int64_t scale : {0, -100}) {
        TextBoxRecorder drawing;
        drawing.m_mapping.m_scale = scale;
        DrawWallAngleTexts(*wall, drawing);
        EXPECT_TRUE(drawing.texts.empty());
        // The vector (5, 3000) is nearly plumb, so the red pass runs at these scales too.
        DrawEditorRoomWall(*wall, drawing, 0x808080, true, 0xFFFFFF);
        WallRunLabel label;
        label.rect = {0, 0, 100, 100};
        // This leader is well over 0.1 long, so the leader code is reached as well and not
        // skipped.
        label.leader = CRealLine(CRealPoint(0, 0), CRealPoint(50, 50));
        DrawWallRunLabel(label, drawing, drawing.m_mapping, 12);
    }
}
