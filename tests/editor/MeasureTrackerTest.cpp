// The measuring points of a room's size check: their target and the drag
// that moves one.

#include <gtest/gtest.h>

#include "editor/MeasureTracker.h"
#include "model/CMeasurePoint.h"
#include "model/CNamedArea.h"
#include "model/Measures.h"
#include "tests/editor/OfferTestEditor.h"
#include "tests/support/RecordingDrawing.h"

namespace {

using namespace tarvex_offer_test;
using Tarvex::editor::CMeasureTracker;
using Tarvex::editor::MeasurePointClickItem;

// Checks picking and dragging of measuring points, from the hit test to the undo step. A press on
// a point's label starts a CMeasureTracker, moves carry the point and reattach it to the wall
// under it, and the release marks it as modified and saves a step. MeasureFixture prepares a room
// with four such points and one saved step, so a further undo label can come only from the drag.
// Target and tracker both have to cope with a point that disappears while they still refer to it.
TEST(MeasurePointTarget, CircleOfTheFontSizeInsideItsSquare)
{
    OfferFixture f;
    auto point = std::make_shared<CMeasurePoint>();
    point->m_labelPosition = CMPoint(1000, 1000);
    const int32_t size = f.editor.m_GetFontSize(14);
    // With a very small size the offsets below would round together and the cases would no longer
    // differ.
    ASSERT_GT(size, 3);
    const CQVRMapping& mapping = f.plan.m_mapping;
    MeasurePointClickItem item(point, mapping, size);
    const CMPoint centre = mapping.m_PlanToScreen(point->m_labelPosition);
    struct Case {
        const char* name;
        CMPoint offset;
        bool hit;
    };
    // A hit must lie in the square and in the circle. The square includes its low edges but not
    // its high ones, so of two points exactly one radius away, the left one hits and the right one
    // misses. With a size of 10, the diagonal case gives (-7, -7) and 49 + 49 = 98, within 100,
    // while the corner gives 200.
    const Case cases[] = {
        {"on the label", {0, 0}, true},
        // The square's low edge is in, and lies exactly the radius away.
        {"left edge of the square", {-size, 0}, true},
        {"right edge of the square is out", {size, 0}, false},
        {"inside on the axis", {size - 1, 0}, true},
        {"corner of the square, beyond the radius", {-size, -size}, false},
        {"diagonal within the radius", {-(size * 7) / 10, -(size * 7) / 10}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(item.m_HitTestExact(f.editor, nullptr, mapping, centre + c.offset), c.hit);
    }
    // The test holds the only owning reference, as the target does not keep its point alive. Once
    // the point is gone, even the centre misses.
    point.reset();
    EXPECT_FALSE(item.m_HitTestExact(f.editor, nullptr, mapping, centre));
}

// A room of 4000 x 3000 in its size check, its main measures across its
// middle: the width line from the left wall (0, 1500) to the right wall.
struct MeasureFixture : OfferFixture {
    std::shared_ptr<CRoom> room = rectangle(0, 0, 4000, 3000);
    std::shared_ptr<CNamedArea> area;
    std::shared_ptr<CMeasurePoint> point;

    // The order matters: the measures must be placed before their end points can be collected, and
    // the first step and the targets come last, when room, points and current room are all set.
    MeasureFixture()
    {
        area = room->m_namedAreas.empty() ? room->m_AddNamedArea(&fake.factory, 0, "Room") : room->m_namedAreas[0];
        room->m_PlaceMeasures(*area, plan.m_mapping, 1);
        point = area->m_mainMeasures->m_lines.m_width->m_from;
        for (CMeasureLine* line :
             {area->m_mainMeasures->m_lines.m_width.get(), area->m_mainMeasures->m_lines.m_length.get()})
            for (CMeasurePoint* end : {line->m_from.get(), line->m_to.get()}) {
                // Puts each label on its measuring point, so that a press at the label's pixel
                // starts exactly at the point and the drag distances can be computed from there.
                end->m_labelPosition = end->m_measurePoint;
                services->measurePoints.push_back(std::static_pointer_cast<CMeasurePoint>(end->shared_from_this()));
            }
        room->m_checkSizesMode = 1;
        plan.m_SetCurrentRoom(room);
        saveFirstStep();
        rebuildTargets();
    }
    CMPoint pixel() const { return plan.m_mapping.m_PlanToScreen(point->m_labelPosition); }
};

// One pixel is 10 plan units here. From (0, 1500), a move by (50, -70) pixels gives (0 + 500, 1500
// - 700) = (500, 800). Each move is measured from the press, not from the previous move.
TEST(MeasureTrackerDrag, PointDraggedOntoAnotherWallAndReleased)
{
    MeasureFixture f;
    ASSERT_EQ(f.point->m_measurePoint, CMPoint(0, 1500));
    ASSERT_EQ(f.point->m_GetWall(), f.room->m_walls[3].get());
    const CMPoint press = f.pixel();
    f.editor.m_PointerPress(press);
    ASSERT_NE(dynamic_cast<CMeasureTracker*>(f.editor.m_state->m_tracker.get()), nullptr);

    // Into the room: the point follows, on no wall.
    f.editor.m_PointerMove(press + CMPoint(50, -70), true);
    EXPECT_EQ(f.point->m_measurePoint, CMPoint(500, 800));
    EXPECT_EQ(f.point->m_GetWall(), nullptr);
    // 100 pixels right, 152 up: (1000, -20), on the top wall.
    f.editor.m_PointerMove(press + CMPoint(100, -152), true);
    // The point keeps the dragged position, 1500 - 1520 = -20, and is not pulled to y = 0; the
    // wall is attached although the point is slightly off that line.
    EXPECT_EQ(f.point->m_measurePoint, CMPoint(1000, -20));
    EXPECT_EQ(f.point->m_labelPosition, CMPoint(1000, -20));
    EXPECT_EQ(f.point->m_GetWall(), f.room->m_walls[0].get());

    // The overlay draws the area's measures with the point held.
    tarvex_test::RecordingDrawing surface;
    // The services record the area and the held point as a pair instead of drawing them, so both
    // can be compared by address.
    f.editor.m_state->m_tracker->m_DrawOverlay(f.editor, surface, nullptr, false, f.editor.m_GetClickList());
    ASSERT_EQ(f.services->measureDrawings.size(), 1u);
    EXPECT_EQ(f.services->measureDrawings[0].first, f.area.get());
    EXPECT_EQ(f.services->measureDrawings[0].second, f.point.get());

    f.editor.m_PointerRelease(press + CMPoint(100, -152));
    EXPECT_EQ(f.editor.m_state->m_tracker, nullptr);
    EXPECT_EQ(f.point->m_isModified, 1);
    EXPECT_EQ(f.undoLabels(), (std::vector<std::string>{"Open plan", "Move measure point"}));
}

// The press alone already creates the tracker, but a release without a move leaves the point
// unmodified and saves no undo step.
TEST(MeasureTrackerDrag, PressWithoutAMoveChangesNothing)
{
    MeasureFixture f;
    f.editor.m_PointerPress(f.pixel());
    ASSERT_NE(f.editor.m_state->m_tracker, nullptr);
    f.editor.m_PointerRelease(f.pixel());
    EXPECT_EQ(f.point->m_measurePoint, CMPoint(0, 1500));
    EXPECT_EQ(f.point->m_isModified, 0);
    EXPECT_EQ(f.undoLabels(), (std::vector<std::string>{"Open plan"}));
}

// Move, drawing and release each have to notice that the point has gone. The two mouse calls
// return false, nothing is drawn and no step is saved.
TEST(MeasureTrackerDrag, PointGoneDuringTheDragDoesNothing)
{
    MeasureFixture f;
    // Built directly, without a press, so that the tracker's calls can be made one by one after
    // the point is gone.
    CMeasureTracker tracker(CMPoint(0, 1500), f.point, f.point->m_measurePoint, f.room->m_walls[3]);
    // The area's measures are made again: the point the drag holds goes.
    f.services->measurePoints.clear();
    f.area->m_mainMeasures.reset();
    f.point.reset();
    EXPECT_FALSE(tracker.m_OnTrackerMouseMove(f.editor, f.plan.m_mapping, CMPoint(500, 500)));
    tarvex_test::RecordingDrawing surface;
    tracker.m_DrawOverlay(f.editor, surface, nullptr, false, f.editor.m_GetClickList());
    EXPECT_TRUE(f.services->measureDrawings.empty());
    tarvex_test::HeadlessCycle cycle(f.editor, false);
    EXPECT_FALSE(tracker.OnTrackerMouseUp(cycle, f.plan.m_mapping, CMPoint(500, 500)));
    EXPECT_EQ(f.undoLabels(), (std::vector<std::string>{"Open plan"}));
}

} // namespace
