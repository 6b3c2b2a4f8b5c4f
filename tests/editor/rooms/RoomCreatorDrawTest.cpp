// The room creator's drawing on the recording surface: the order of its
// steps, the colours and widths of candidates, guide, preview, marks and
// handles, the hint boxes, the measuring aids by corner count, the size
// labels and the wall outlines, and the three animations on the manual clock.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "editor/AppAnimations.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreatorDraw.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "tests/editor/rooms/CreatorDrawingFixture.h"

namespace {

using namespace Tarvex::editor::roomcreator;
using tarvex_test::CornerSpec;
using tarvex_test::CreatorDrawingFixture;
using tarvex_test::DrawOp;

// The fixture's own value, handed to the candidates, the chosen corners and the drawing steps
// called directly, so that all of them work with the same one.
constexpr int32_t s_drawT = CreatorDrawingFixture::t;

// Sizes are compared as half sides: a square from 10 to 18 px gives 4. Only the horizontal extent
// is used.
double DrawHalfWidth(const DrawOp& op) { return (op.rect.m_right - op.rect.m_left) / 2.0; }

// The mean of opposite edges, kept in doubles so that a centre between two pixels compares exactly
// with a mapped plan point.
CRealPoint DrawRectCentre(const DrawOp& op)
{
    return CRealPoint((op.rect.m_left + op.rect.m_right) / 2.0, (op.rect.m_top + op.rect.m_bottom) / 2.0);
}

// The creator on the upper of two floors: a room below (the reference
// floor, with candidate corners offered) and one on the floor itself.
struct UpperFloorDrawing : CreatorDrawingFixture {
    std::shared_ptr<CRoom> below;
    std::shared_ptr<CRoom> here;
    // The two rooms lie apart in plan, x from 0 to 4000 and from 6000 to 9000, so neither covers
    // the other. The plan's current floor and the creator's floor are set to the same upper floor
    // before the recalculation, which then sees the finished set-up.
    UpperFloorDrawing()
    {
        below = addRectangle(0, 0, 4000, 3000, plan->m_floors[0].get());
        here = addRectangle(6000, 0, 3000, 3000, plan->m_floors[1].get());
        plan->m_currentFloor = plan->m_floors[1];
        c().m_floor = plan->m_floors[1];
        recalculateAll();
    }
    // Appends a hand-made candidate to the creator's list and returns it as well, so that a test
    // can read its position back. The position and the start-wall flag are set after construction.
    // Each call adds at the end, which makes the call order the order in the list.
    std::shared_ptr<CRCAvailableCorner> candidate(const CMPoint& position, bool startWallEnd = false,
                                                  bool noGuide = false)
    {
        auto corner = std::make_shared<CRCAvailableCorner>(&c(), nullptr, 0, false, false, false, noGuide, s_drawT);
        corner->m_position = position;
        corner->m_isStartWallEnd = startWallEnd;
        c().m_availableCorners.push_back(corner);
        return corner;
    }
};

// Each step is recognised by the first operation of its kind and colour, and the indices of those
// operations must rise from step to step.
TEST(RoomCreatorDraw, TheStepsComeInOrderFromTheGhostFloorToTheDragger)
{
    UpperFloorDrawing f;
    // One candidate, three corners and a guide point are all present, so that every step compared
    // below has something to draw.
    f.candidate(CMPoint(-3000, 5000));
    f.realCorners({{0, 6000}, {3000, 6000}, {3000, 8000}});
    f.c().m_drawingStarted = true;
    f.c().m_snapGuide = true;
    f.c().m_snapGuidePoint = CMPoint(0, 8000);
    // The full frame runs first and its operations are thrown away. The creator's drawing is then
    // called on its own, so the indices below count only its operations.
    f.frame();
    f.drawing.ops.clear();
    f.tools->m_DrawRoomCreator(f.editor, f.drawing, &f.measurer);
    const auto& d = f.drawing;
    // Colours are written blue, green, red from the high byte down: 0xFF0000 is blue and 0x0000FF
    // is red. The ghost floor and the floor's walls may be found by their fill or by their
    // outline, whichever was recorded.
    const int ghost
        = d.first("fillPolygon", 0xC1E9C7) >= 0 ? d.first("fillPolygon", 0xC1E9C7) : d.first("drawPolygon", 0xC1E9C7);
    const int floorWalls
        = d.first("drawPolygon", 0x718977) >= 0 ? d.first("drawPolygon", 0x718977) : d.first("fillPolygon", 0x718977);
    const int candidates = d.first("fillRect", 0xC00000);
    const int guide = d.first("line", 0xA0F080);
    const int walls = d.first("fillPolygon", 0x2B2B1A);
    const int band = d.first("gradient", 0xC04030);
    const int grabber = d.first("image");
    // White polygons are also used for the rooms of the floor, so the count of 14 points picks out
    // the dragger's double arrow.
    const int dragger = d.first("fillPolygon", 0xFFFFFF, 14);
    // Only the first index needs this check. A step that was not drawn has a negative index and
    // would break the rising chain that starts here at 0 or more.
    ASSERT_GE(ghost, 0);
    EXPECT_LT(ghost, floorWalls);
    EXPECT_LT(floorWalls, candidates);
    EXPECT_LT(candidates, guide);
    EXPECT_LT(guide, walls);
    EXPECT_LT(walls, band);
    EXPECT_LT(band, grabber);
    EXPECT_LT(grabber, dragger);
    // The rooms of the floor filled white under the creator.
    EXPECT_GE(d.first("fillPolygon", 0xFFFFFF), 0);
}

// The half side stands for 40 plan units: 40 * 0.1 = 4 px for a filled square and 40 * 1.0 = 40 px
// close up. The outlined squares are expected at 6 px for scale 0.1, not 4, and at the same 40 px
// close up.
TEST(RoomCreatorDraw, CandidateSquaresByKindAndScale)
{
    struct Case {
        const char* name;
        double scale;
        bool startWallEnd;
        bool noGuide;
        // Puts another start-wall end into the list first, so that the candidate under test comes
        // second and is expected in red instead of blue.
        bool second;
        // Moves the proposed corner onto the candidate. The expected colour, size and width are
        // the same as without it.
        bool atProposed;
        bool withCorners;
        std::string kind;
        int colour;
        double half;
        // Compared for outlined squares only; the 0 of the filled cases is not looked at.
        float width;
    } cases[] = {
        // Once a corner is placed every candidate is a filled square.
        {"a corner of a room", 0.1, false, false, false, false, true, "fillRect", 0xC00000, 4, 0},
        {"a corner of a room, close up", 1.0, false, false, false, false, true, "fillRect", 0xC00000, 40, 0},
        {"a start-wall end after a corner", 0.1, true, false, false, false, true, "fillRect", 0xC00000, 4, 0},
        // Before the first corner only start-wall ends are offered, outlined
        // 2 px wide.
        {"the first start-wall end", 0.1, true, false, false, false, false, "drawRect", 0xFF0000, 6, 2},
        {"a start-wall end without guide", 0.1, true, true, false, false, false, "drawRect", 0x0000FF, 6, 2},
        {"the second start-wall end", 0.1, true, false, true, false, false, "drawRect", 0x0000FF, 6, 2},
        {"a start-wall end at the proposed corner", 0.1, true, false, false, true, false, "drawRect", 0xFF0000, 6, 2},
        {"a start-wall end close up", 1.0, true, false, false, false, false, "drawRect", 0xFF0000, 40, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        UpperFloorDrawing f;
        f.drawing.m_mapping.m_SetScales(test.scale, 1.0);
        // Two corners far from the candidate: they only switch the creator out of the state before
        // the first corner.
        if (test.withCorners)
            f.realCorners({{-9000, -9000}, {-8000, -9000}});
        if (test.second)
            f.candidate(CMPoint(-9000, -9000), true);
        const auto corner = f.candidate(CMPoint(-3000, 5000), test.startWallEnd, test.noGuide);
        if (test.atProposed)
            f.c().m_proposedCorner = corner->m_position;
        // Only this step is called, so the operations searched below come from the candidates
        // alone.
        f.c().m_DrawCandidateCorners(f.drawing, s_drawT);
        const auto found = f.drawing.of(test.kind, test.colour);
        ASSERT_FALSE(found.empty());
        // The candidate under test was appended last, so its square is the last one of its kind
        // and colour, even when other candidates were drawn before it.
        const DrawOp& op = found.back();
        EXPECT_DOUBLE_EQ(DrawHalfWidth(op), test.half);
        const CRealPoint centre = f.drawing.m_mapping.m_PlanToScreenReal(corner->m_position);
        EXPECT_DOUBLE_EQ(DrawRectCentre(op).m_x, centre.m_x);
        if (test.kind == "drawRect") {
            EXPECT_EQ(op.width, test.width);
        }
    }
}

// The guide runs level from (0, 2000) to (3000, 2000). The order of the ends is checked too: the
// snap point first, then the proposed corner.
TEST(RoomCreatorDraw, TheAlignmentGuideIsADashedGreenLineToTheProposedCorner)
{
    CreatorDrawingFixture f;
    f.realCorners({{0, 0}, {3000, 0}});
    f.c().m_snapGuide = true;
    f.c().m_snapGuidePoint = CMPoint(0, 2000);
    f.c().m_proposedCorner = CMPoint(3000, 2000);
    f.draw();
    const auto lines = f.drawing.of("line", 0xA0F080);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].dash, 1);
    EXPECT_EQ(lines[0].width, 2.0F);
    EXPECT_EQ(lines[0].points[0], f.mapping().m_PlanToScreenReal(CMPoint(0, 2000)));
    EXPECT_EQ(lines[0].points[1], f.mapping().m_PlanToScreenReal(CMPoint(3000, 2000)));
}

// Three corners with a completion preview of two walls and its tick.
struct PreviewDrawing : CreatorDrawingFixture {
    // The three corners leave two sides of a 3000 by 2000 rectangle open. The two outlines close
    // it, from (3000, 2000) to (0, 2000) and on to (0, 0), and the tick sits in the middle at
    // (1500, 1000). The preview is filled in by hand, so these tests don't depend on how it is
    // computed.
    PreviewDrawing()
    {
        realCorners({{0, 0}, {3000, 0}, {3000, 2000}});
        auto preview = std::make_shared<RoomCreatorPreview>();
        preview->m_wallOutlines = {CMPolygon({{3000, 2000}, {0, 2000}, {0, 2100}, {3000, 2100}}),
                                   CMPolygon({{0, 2000}, {0, 0}, {-100, 0}, {-100, 2000}})};
        preview->m_tickPosition = CMPoint(1500, 1000);
        c().m_preview = preview;
    }
};

TEST(RoomCreatorDraw, TheCompletionPreviewIsTranslucentWithItsTick)
{
    PreviewDrawing f;
    f.draw();
    // An alpha of 50 out of 255, about 0.196, as the surface records opacity from 0 to 1. The
    // comparison allows for float rounding.
    const float translucent = 50.0F / 255.0F;
    const auto outline = f.drawing.of("fillPolygon", 0x64C8C8);
    ASSERT_EQ(outline.size(), 1U);
    EXPECT_FLOAT_EQ(outline[0].opacity, translucent);
    // The inner points of the three corners, then the second point of each
    // preview wall.
    ASSERT_EQ(outline[0].points.size(), 5U);
    // Points 0 to 2 come from the corners, so point 3 is the second point of the first preview
    // wall, (0, 2000). Point 4 is the second point of the other wall, (0, 0).
    EXPECT_EQ(outline[0].points[3], f.mapping().m_PlanToScreenReal(CMPoint(0, 2000)));
    const auto walls = f.drawing.of("fillPolygon", 0x509696);
    ASSERT_EQ(walls.size(), 2U);
    EXPECT_FLOAT_EQ(walls[0].opacity, translucent);
    // Each of the two walls is filled and then also outlined, 1 px wide.
    EXPECT_EQ(f.drawing.count("drawPolygon", 0x509696), 2);
    EXPECT_EQ(f.drawing.of("drawPolygon", 0x509696)[0].width, 1.0F);

    const CRealPoint tick = f.mapping().m_PlanToScreenReal(CMPoint(1500, 1000));
    const auto white = f.drawing.of("fillRect", 0xFFFFFF);
    ASSERT_FALSE(white.empty());
    // The white square lies behind the tick image and shares its centre. At rest it is 32 px wide,
    // which leaves a margin of 4 px around the 24 px image.
    EXPECT_EQ(DrawRectCentre(white[0]), tick);
    const auto images = f.drawing.of("image");
    ASSERT_FALSE(images.empty());
    EXPECT_EQ(images.front().text, "tick.png");
    EXPECT_FALSE(images.front().fit);
    EXPECT_DOUBLE_EQ(images.front().rect.m_right - images.front().rect.m_left, 24);
}

TEST(RoomCreatorDraw, NoPreviewWhileAHandleIsDragged)
{
    PreviewDrawing f;
    // The preview itself stays set; the drag mode alone must hide it. The same mode also keeps the
    // grabber images away, so no image is left at all.
    f.c().m_dragMode = 16;
    f.draw();
    EXPECT_EQ(f.drawing.count("fillPolygon", 0x64C8C8), 0);
    EXPECT_EQ(f.drawing.count("image"), 0);
}

// These outlines use the same two colours as the completion preview, so the opacity of 1 instead
// of 50 / 255 is what tells them apart.
TEST(RoomCreatorDraw, StartOutlinesAreOpaque)
{
    CreatorDrawingFixture f;
    f.c().m_startOutlines = {CMPolygon({{0, 0}, {3000, 0}, {3000, 100}, {0, 100}}),
                             CMPolygon({{3000, 0}, {3000, 2000}, {3100, 2000}, {3100, 0}}),
                             CMPolygon({{0, 2000}, {0, 0}, {-100, 0}, {-100, 2000}})};
    f.c().m_DrawStartOutlines(f.drawing);
    const auto first = f.drawing.of("fillPolygon", 0x64C8C8);
    ASSERT_EQ(first.size(), 1U);
    // The fill takes one point from each outline, not all their corners: (0, 0), (3000, 0) and (0,
    // 2000) here, which makes three points for three walls.
    EXPECT_EQ(first[0].opacity, 1.0F);
    // Through the first point of each outline.
    ASSERT_EQ(first[0].points.size(), 3U);
    EXPECT_EQ(first[0].points[1], f.mapping().m_PlanToScreenReal(CMPoint(3000, 0)));
    const auto each = f.drawing.of("fillPolygon", 0x509696);
    ASSERT_EQ(each.size(), 3U);
    EXPECT_EQ(each[0].opacity, 1.0F);
}

// The case turns on how close the pointer is to the last real corner at (3000, 0): (3010, 0) is 10
// plan units away, (4000, 1000) more than 1400.
TEST(RoomCreatorDraw, NearTheLastCornerTheDraggedWallLosesItsBandsAndAngles)
{
    struct Case {
        const char* name;
        CMPoint pointer;
        bool near;
    } cases[] = {
        {"far from the last corner", {4000, 1000}, false},
        {"on the last corner", {3010, 0}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CreatorDrawingFixture f;
        f.draggedTo({{0, 0}, {3000, 0}}, CMPoint(4000, 1000));
        // The pointer is moved after the corner has been dragged, and the snap directions are
        // cleared, so that the two cases differ in the pointer's position only.
        f.c().m_draggerPosition = test.pointer;
        f.c().m_snapDirections.clear();
        f.draw();
        EXPECT_EQ(f.drawing.count("gradient") > 0, !test.near);
        // The filled boxes in this colour belong to the angles. They must come and go together
        // with the bands.
        EXPECT_EQ(f.drawing.count("fillRectangle", 0xAD5129) > 0, !test.near);
        // Nothing of the dragger, the ripple or the grabbers while dragging.
        EXPECT_EQ(f.drawing.count("image"), 0);
        EXPECT_EQ(f.drawing.count("fillPolygon", 0xFFFFFF), 0);
    }
}

// The same drag is drawn twice, first as invalid and then as valid, so the validity flag alone
// decides between the red mark and the bands.
TEST(RoomCreatorDraw, AnInvalidEndGetsTheRedMarkInsteadOfBandsAndGrabbers)
{
    CreatorDrawingFixture f;
    f.draggedTo({{0, 0}, {3000, 0}}, CMPoint(3000, 2000));
    f.c().m_wallsValid = false;
    f.draw();
    const auto square = f.drawing.of("drawRect", 0x0000FF);
    ASSERT_EQ(square.size(), 1U);
    EXPECT_EQ(square[0].width, 6.0F);
    // A half side of 20 px, so the square is 40 px wide, and each stroke of the cross below is 40
    // px long as well. Measuring with hypot makes the check independent of the direction of the
    // stroke.
    EXPECT_DOUBLE_EQ(DrawHalfWidth(square[0]), 20);
    // At the middle of the end of the wall before the dragged corner.
    EXPECT_EQ(DrawRectCentre(square[0]), f.mapping().m_PlanToScreenReal(CMPoint(3000, 2000)));
    const auto cross = f.drawing.of("line", 0x0000FF);
    ASSERT_EQ(cross.size(), 2U);
    EXPECT_EQ(cross[0].width, 2.0F);
    EXPECT_NEAR(
        std::hypot(cross[0].points[0].m_x - cross[0].points[1].m_x, cross[0].points[0].m_y - cross[0].points[1].m_y),
        40, 1e-9);
    EXPECT_EQ(f.drawing.count("gradient"), 0);
    EXPECT_EQ(f.drawing.count("image"), 0);

    // Valid: the next-wall band instead (a handle is dragged).
    f.c().m_wallsValid = true;
    // This draw starts from an empty list of operations: the red square of the first draw would
    // otherwise still be counted below.
    f.draw();
    EXPECT_EQ(f.drawing.count("drawRect", 0x0000FF), 0);
    const auto bands = f.drawing.of("gradient", 0xC04030);
    ASSERT_FALSE(bands.empty());
    // The band fades along its length, from an alpha of 150 to fully transparent.
    EXPECT_EQ(bands[0].alpha1, 150);
    EXPECT_EQ(bands[0].alpha2, 0);
}

// The counterpart of the dragged case: without an open corner the mark falls back on the last real
// corner, here (3000, 2000).
TEST(RoomCreatorDraw, WithNothingDraggedTheMarkSitsAtTheLastCorner)
{
    CreatorDrawingFixture f;
    f.realCorners({{0, 0}, {3000, 0}, {3000, 2000}});
    f.c().m_wallsValid = false;
    f.draw();
    const auto square = f.drawing.of("drawRect", 0x0000FF);
    ASSERT_EQ(square.size(), 1U);
    EXPECT_EQ(DrawRectCentre(square[0]), f.mapping().m_PlanToScreenReal(CMPoint(3000, 2000)));
}

TEST(RoomCreatorDraw, TheDraggerIsAWhiteDoubleArrowBeyondTheLastCorner)
{
    CreatorDrawingFixture f;
    f.realCorners({{0, 0}, {3000, 0}});
    // With the hint switched off, its box and texts add no shapes to the ones counted below.
    f.c().m_showDraggerHint = false;
    f.draw();
    // 55 px beyond (3000, 0) along +x.
    const CRealPoint centre = f.mapping().m_PlanToScreenReal(CMPoint(3550, 0));
    const auto arrow = f.drawing.of("fillPolygon", 0xFFFFFF);
    ASSERT_EQ(arrow.size(), 1U);
    ASSERT_EQ(arrow[0].points.size(), 14U);
    // The tips at 11 * 1.25 px either side of the centre, along the wall.
    EXPECT_NEAR(arrow[0].points[3].m_x, centre.m_x + 13.75, 1e-9);
    // Points 3 and 10 are the two opposite tips, so they lie 27.5 px apart. The wall runs along x,
    // hence both have the height of the centre.
    EXPECT_NEAR(arrow[0].points[10].m_x, centre.m_x - 13.75, 1e-9);
    EXPECT_NEAR(arrow[0].points[3].m_y, centre.m_y, 1e-9);
    // Outlined black as the wall outlines are.
    const auto outlines = f.drawing.of("drawPolygon", 0x000000);
    // Two corners make one wall, whose outline comes first; the arrow's outline is therefore the
    // second. It must use the very points of the fill.
    ASSERT_EQ(outlines.size(), 2U);
    EXPECT_EQ(outlines[1].points, arrow[0].points);
    EXPECT_EQ(outlines[1].width, 1.0F);
    const auto square = f.drawing.of("drawRect", 0x000000);
    ASSERT_EQ(square.size(), 1U);
    EXPECT_DOUBLE_EQ(DrawHalfWidth(square[0]), 3);
    EXPECT_EQ(DrawRectCentre(square[0]), centre);
    const auto lead = f.drawing.of("line", 0x808080);
    ASSERT_FALSE(lead.empty());
    EXPECT_EQ(lead[0].dash, 1);
    // Not while a dialog is open.
    f.draw(false);
    EXPECT_EQ(f.drawing.count("fillPolygon", 0xFFFFFF), 0);
}

TEST(RoomCreatorDraw, ACapturedOpenCornerGetsTheGreenSquare)
{
    CreatorDrawingFixture f;
    f.draggedTo({{0, 0}, {3000, 0}, {3000, 2000}}, CMPoint(0, 2000));
    // The index is cast to an unsigned type below, so an open corner has to exist. The drag just
    // above provides it.
    const int32_t open = DraggedCornerIndex(f.c().m_chosenCorners);
    f.c().m_chosenCorners[static_cast<size_t>(open)]->m_snapKind = 10;
    f.draw();
    const auto square = f.drawing.of("fillRect", 0x00C000);
    ASSERT_EQ(square.size(), 1U);
    // 0.75 * max(4, 40 plan units = 4 px).
    EXPECT_DOUBLE_EQ(DrawHalfWidth(square[0]), 3);
    EXPECT_EQ(DrawRectCentre(square[0]), f.mapping().m_PlanToScreenReal(CMPoint(0, 2000)));
    EXPECT_EQ(square[0].kind, "fillRect");
    // The square is the last operation of the whole drawing, so nothing covers it.
    EXPECT_EQ(f.drawing.ops.back().colour, 0x00C000);
}

// The side is a whole number of pixels: 33 at rest, and 33 * 1.2 = 39.6 comes out as 39 at the
// peak.
TEST(RoomCreatorDraw, TheGrabberImageFitsItsSquareAtTheBandsFarEdge)
{
    struct Case {
        const char* name;
        double scale;
        double side;
    } cases[] = {{"at rest", 1.0, 33}, {"at the pulse's peak", 1.2, 39}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CreatorDrawingFixture f;
        f.realCorners({{0, 0}, {3000, 0}, {3000, 2000}});
        f.c().m_drawingStarted = true;
        f.c().m_firstMove = false;
        f.prepare();
        // Dropping the animation that the preparation started keeps the pulse from writing its own
        // scale over the value set below.
        f.c().m_grabberAnimation.reset();
        f.draw();
        // The pulse's value as the drawing sees it.
        f.c().m_grabberScale = test.scale;
        f.drawing.ops.clear();
        // Only the grabbers are drawn again, on an emptied list, after the scale was set by hand.
        // The first image is then the main grabber.
        f.c().m_DrawGrabbers(f.editor, f.drawing, s_drawT);
        const auto images = f.drawing.of("image");
        ASSERT_FALSE(images.empty());
        EXPECT_EQ(images[0].text, "grabber.png");
        EXPECT_TRUE(images[0].fit);
        EXPECT_DOUBLE_EQ(images[0].rect.m_right - images[0].rect.m_left, test.side);
        // The main grabber's band runs 55 px along the next wall from the end
        // of the last wall; the image sits in the middle of its far edge.
        // The end of the last wall across its thickness runs from (2950,
        // 1950) to (3050, 2050); its far edge lies 550 beyond the inner end.
        const CRealPoint expected = f.mapping().m_PlanToScreenReal(CMPoint(2950 - 550, 2000));
        // The expected centre is (2400, 2000): 550 beyond the inner end in x, and in y halfway
        // between 1950 and 2050. A tolerance of 1 px leaves room for rounding to pixels.
        EXPECT_NEAR(DrawRectCentre(images[0]).m_x, expected.m_x, 1.0);
        EXPECT_NEAR(DrawRectCentre(images[0]).m_y, expected.m_y, 1.0);
    }
}

TEST(RoomCreatorDraw, HintBoxesShowTheirPointerOnlyWhenMovedIntoView)
{
    struct Case {
        const char* name;
        CMPoint last;
        bool pointer;
    } cases[] = {
        {"in the middle of the view", {3000, 2000}, false},
        {"at the view's edge", {90000, 2000}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CreatorDrawingFixture f;
        f.realCorners({{0, 2000}, test.last}, false);
        // The hint has to be on from the start, as this test never switches it on.
        ASSERT_TRUE(f.c().m_showDraggerHint);
        f.draw();
        EXPECT_TRUE(f.drawing.hasText("Drag to set the"));
        EXPECT_TRUE(f.drawing.hasText("size of this wall..."));
        // The pointer consists of navy lines. The text is expected in both cases; only these lines
        // depend on whether the box had to be moved.
        const auto pointers = f.drawing.of("line", 0x800000);
        EXPECT_EQ(!pointers.empty(), test.pointer);
    }
}

TEST(RoomCreatorDraw, TheStartHintsAskForACornerOrAStartPoint)
{
    // Above the main floor without a start wall: the green box in the middle.
    UpperFloorDrawing upper;
    // The corners offered by the room below are there, but no corner has been chosen yet, which is
    // when the start hint is wanted.
    upper.draw();
    EXPECT_TRUE(upper.drawing.hasText("Choose a corner"));
    EXPECT_TRUE(upper.drawing.hasText("to start from..."));
    // In copy mode nothing.
    upper.c().m_copyRoomBelow = true;
    upper.draw();
    EXPECT_FALSE(upper.drawing.hasText("Choose a corner"));

    // On the main floor: lines from the start-wall ends to the box.
    CreatorDrawingFixture main;
    // A line is given by its start point and its direction, so this one runs from (0, 0) to (4000,
    // 0). The centre line lies 50 units to the +y side, the side on which the box is expected too.
    main.c().m_startWallLine = CMLine(0, 0, 4000, 0);
    main.c().m_startWallCentreLine = CMLine(0, 50, 4000, 0);
    for (const CMPoint& end : {CMPoint(0, 0), CMPoint(4000, 0)}) {
        auto corner = std::make_shared<CRCAvailableCorner>(&main.c(), nullptr, 0, false, false, false, false, s_drawT);
        corner->m_position = end;
        corner->m_isStartWallEnd = true;
        main.c().m_availableCorners.push_back(corner);
    }
    main.draw();
    EXPECT_TRUE(main.drawing.hasText("Choose a start point,"));
    EXPECT_TRUE(main.drawing.hasText("preferably one of these..."));
    const auto blue = main.drawing.of("line", 0xFF0000);
    const auto red = main.drawing.of("line", 0x0000FF);
    // One line for each end of the start wall: the first end in the list gets the blue one, the
    // second the red one.
    ASSERT_EQ(blue.size(), 1U);
    ASSERT_EQ(red.size(), 1U);
    EXPECT_EQ(blue[0].width, 2.0F);
    // Both end 100 px off the middle of the start wall, away from the room.
    const CRealPoint h = main.mapping().m_PlanToScreenReal(CMPoint(2000, 1000));
    EXPECT_EQ(blue[0].points[1], h);
    EXPECT_EQ(red[0].points[1], h);
}

// ---- each wall ------------------------------------------------------------------------------

int DrawDashedGreyLines(const tarvex_test::OpRecordingDrawing& drawing)
{
    int count = 0;
    for (const DrawOp& op : drawing.of("line", 0x808080))
        if (op.dash == 1)
            ++count;
    return count;
}

// A start wall counts like one more corner: two corners from a start wall expect the same aids as
// three without one, and three the same as four.
TEST(RoomCreatorDraw, TheAidsOfTheWallBeingDrawnGrowWithTheCorners)
{
    struct Case {
        const char* name;
        std::vector<CMPoint> real;
        bool startWall;
        bool ruler;
        int extension;
        int fromStart;
    } cases[] = {
        {"two corners", {{0, 0}, {3000, 0}}, false, true, 0, 0},
        {"three corners", {{0, 0}, {3000, 0}, {3000, 2000}}, false, true, 1, 0},
        {"four corners", {{0, 0}, {3000, 0}, {3000, 2000}, {1000, 2000}}, false, true, 1, 1},
        {"two corners from a start wall", {{0, 0}, {3000, 0}}, true, true, 1, 0},
        {"three corners from a start wall", {{0, 0}, {3000, 0}, {3000, 2000}}, true, true, 1, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CreatorDrawingFixture f;
        // Declared outside the branch so that the room with the start wall lives until the drawing
        // is done.
        std::shared_ptr<CRoom> room;
        if (test.startWall) {
            room = f.addRectangle(0, -3000, 3000, 3000);
            f.c().m_startWall = room->m_walls[2];
        }
        // The proposed corner lies away from the last corner, as after a
        // move of the pointer.
        f.realCorners(test.real, true);
        f.c().m_proposedCorner = CMPoint(-7777, -7777);
        f.c().m_mainWallFaces[0] = CMLine(0, 0, 3000, 0);
        f.c().m_showDraggerHint = false;
        f.draw();
        // The ruler's ticks are dark grey.
        EXPECT_EQ(f.drawing.count("line", 0x666666) > 0, test.ruler);
        // The dragger's lead is dashed in the same grey and is drawn in every case, so one line is
        // taken off before the comparison.
        EXPECT_EQ(DrawDashedGreyLines(f.drawing) - 1 /* the dragger's lead */, test.extension);
        // A distance from the first wall is a solid grey dimension line.
        int solidGrey = 0;
        for (const DrawOp& op : f.drawing.of("line", 0x808080))
            if (op.dash == 0)
                ++solidGrey;
        // Solid lines are tested for presence, not counted: they are expected as soon as either of
        // the two aids is, and not at all with two corners alone.
        EXPECT_EQ(solidGrey > 0, test.fromStart + test.extension > 0);
    }
}

// A wall gets its white label only when it is longer than 200: 200 gives none, 201 gives one.
// Typing on the number pad removes the white label and the blue dimension alike.
TEST(RoomCreatorDraw, SizeLabelsAndTheBlueDimension)
{
    struct Case {
        const char* name;
        int32_t shortWall;
        bool typing;
        int whiteLabels;
        int blueDimensions;
    } cases[] = {
        {"ordinary walls", 3000, false, 1, 1},
        {"while typing", 3000, true, 0, 0},
        {"a wall of 200", 200, false, 0, 1},
        {"a wall of 201", 201, false, 1, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CreatorDrawingFixture f;
        // The tested length is that of the first wall. The second stays at 2000, so the blue
        // dimension on it is expected in each case without typing.
        f.realCorners({{0, 0}, {test.shortWall, 0}, {test.shortWall, 2000}});
        f.c().m_showDraggerHint = false;
        f.c().m_numberPadTyping = test.typing;
        f.draw();
        // Style 4: white with a grey border; style 1: navy, on the blue
        // dimension (0xFF4040) of the reference corner's wall.
        int white = 0;
        // The border width of 1 px tells the size labels from other rectangles drawn in this grey.
        for (const DrawOp& op : f.drawing.of("drawRectangle", 0x808080))
            if (op.width == 1.0F)
                ++white;
        EXPECT_EQ(white, test.whiteLabels);
        EXPECT_EQ(f.drawing.count("fillRectangle", 0x800000), test.blueDimensions);
        EXPECT_EQ(f.drawing.count("line", 0xFF4040) > 0, test.blueDimensions > 0);
    }
}

TEST(RoomCreatorDraw, WallOutlinesAreFilledUnlessTheirFacesCross)
{
    CreatorDrawingFixture f;
    // This corner is never added to the creator. Its two faces are set by hand, so each outline
    // depends on these lines alone.
    CRCChosenCorner corner(&f.c(), CMPoint(0, 0), s_drawT);
    corner.m_innerLine = CMLine(0, 0, 3000, 0);
    corner.m_outerLine = CMLine(0, 100, 3000, 0);
    f.c().m_DrawWallOutline(f.drawing, corner, false);
    ASSERT_EQ(f.drawing.count("fillPolygon", 0x2B2B1A), 1);
    EXPECT_EQ(f.drawing.count("drawPolygon", 0x000000), 1);
    f.drawing.ops.clear();
    // The last argument chooses the fill colour; the faces are the same as before.
    f.c().m_DrawWallOutline(f.drawing, corner, true);
    EXPECT_EQ(f.drawing.count("fillPolygon", 0xE02222), 1);

    // Crossing faces: only the inner face, as one thick line.
    f.drawing.ops.clear();
    // The outer face now runs from (0, 100) to (3000, -100) and meets the inner one, y = 0, at x =
    // 1500. A polygon through the four ends would cross itself.
    corner.m_outerLine = CMLine(0, 100, 3000, -200);
    f.c().m_DrawWallOutline(f.drawing, corner, false);
    EXPECT_EQ(f.drawing.count("fillPolygon"), 0);
    const auto lines = f.drawing.of("line", 0x2020A0);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].width, 3.0F);

    // No direction: nothing.
    f.drawing.ops.clear();
    // The outer face still has a length here, yet the missing direction of the inner one is enough
    // to stop the drawing.
    corner.m_innerLine = CMLine(0, 0, 0, 0);
    f.c().m_DrawWallOutline(f.drawing, corner, false);
    EXPECT_TRUE(f.drawing.ops.empty());
}

// Rounding the length up to a multiple of 4000 and adding 4000 gives both cases: 3500 becomes
// 4000, then 8000, and 4200 becomes 8000, then 12000.
TEST(RoomCreatorDraw, TheRulerIsRoundedUpToFourMetresAndEightMore)
{
    struct Case {
        int32_t length;
        int32_t ruler;
    } cases[] = {{3500, 8000}, {4200, 12000}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.length);
        CreatorDrawingFixture f;
        CRCChosenCorner corner(&f.c(), CMPoint(0, 0), s_drawT);
        corner.m_innerLine = CMLine(0, 0, test.length, 0);
        // The corner holds its length apart from the direction of its inner line, so both are set
        // to the same value.
        corner.m_length = test.length;
        f.c().m_DrawWallRuler(f.drawing, corner, false, s_drawT, 1);
        // The end of the ruler is taken as the largest x among the points of all its ticks. Half a
        // pixel of tolerance corresponds to 5 plan units.
        double far = 0;
        for (const DrawOp& op : f.drawing.of("line", 0x666666))
            for (const CRealPoint& p : op.points)
                far = std::max(far, p.m_x);
        EXPECT_NEAR(far, f.mapping().m_PlanToScreenReal(CMPoint(test.ruler, 0)).m_x, 0.5);
    }
}

// ---- animations on the manual clock ---------------------------------------------------------

TEST(RoomCreatorAnimations, TheDraggerBouncesOverThirteenKeyframes)
{
    CreatorDrawingFixture f;
    f.realCorners({{0, 0}, {3000, 0}});
    f.prepare();
    ASSERT_NE(f.c().m_draggerAnimation, nullptr);
    // All times count from the animation's own start tick, so the cases hold whatever the clock
    // shows at this moment.
    const uint32_t start = f.c().m_draggerAnimation->m_startTick;
    struct Case {
        // Thirteen keyframes 250 ms apart make 12 steps, 3000 ms in all, with straight lines
        // between them. At 125 the scale is halfway from 1.0 to 1.5, hence 1.25. At 2999 the last
        // step is 249 / 250 done: 1.05 - 0.05 * 0.996 = 1.0002.
        uint32_t t;
        double scale;
        double ripple;
    } cases[] = {
        {0, 1.0, 0.0},   {125, 1.25, 0.25},   {250, 1.5, 0.5},
        {600, 1.2, 0.2}, {1375, 1.175, 0.75}, {2999, 1.05 - 0.05 * 249 / 250.0, 0.998},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.t);
        f.editor.m_SetClock(start + test.t);
        f.draw();
        EXPECT_NEAR(f.c().m_draggerScale, test.scale, 1e-9);
        EXPECT_NEAR(f.c().m_draggerRipple, test.ripple, 1e-9);
    }
    // The ripple square while the ripple is past 0.1.
    f.editor.m_SetClock(start + 250);
    f.draw();
    // The ripple is 0.5 at this moment, so the grey level is 235 - 50 = 185. The factor 0x010101
    // copies it into all three channels, 0xB9B9B9.
    EXPECT_EQ(f.drawing.count("drawRect", static_cast<int>(235 - 0.5 * 100) * 0x010101), 1);
    // Released at three seconds.
    f.editor.m_AdvanceClock(start + 3000 - f.editor.m_GetTickCount());
    f.draw();
    EXPECT_EQ(f.c().m_draggerAnimation, nullptr);
    // The end sets the values back to rest exactly; they must not stay at the 1.0002 of the last
    // moment before.
    EXPECT_EQ(f.c().m_draggerScale, 1.0);
    EXPECT_EQ(f.c().m_draggerRipple, 0.0);
}

// The scale goes from 1.0 to 1.2 and back in 500 ms, twice. At 125 and at 875 it is halfway
// between the two, 1.1.
TEST(RoomCreatorAnimations, TheGrabbersPulseTwiceInOneSecond)
{
    CreatorDrawingFixture f;
    f.realCorners({{0, 0}, {3000, 0}, {3000, 2000}});
    f.c().m_drawingStarted = true;
    f.prepare();
    ASSERT_NE(f.c().m_grabberAnimation, nullptr);
    const uint32_t start = f.c().m_grabberAnimation->m_startTick;
    struct Case {
        uint32_t t;
        double scale;
    } cases[] = {{0, 1.0}, {125, 1.1}, {250, 1.2}, {500, 1.0}, {875, 1.1}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.t);
        f.editor.m_SetClock(start + test.t);
        f.draw();
        EXPECT_NEAR(f.c().m_grabberScale, test.scale, 1e-9);
    }
    f.editor.m_SetClock(start + 1000);
    f.draw();
    EXPECT_EQ(f.c().m_grabberAnimation, nullptr);
    EXPECT_EQ(f.c().m_grabberScale, 1.0);
}

// The tick pulses every 500 ms, 16 times in 8000 ms. The done flag is already set when the pulse
// starts, not when it ends, so later draws start no second one.
TEST(RoomCreatorAnimations, TheTickPulsesEightSecondsAndAgainAfterAChange)
{
    PreviewDrawing f;
    f.draw();
    ASSERT_NE(f.c().m_tickAnimation, nullptr);
    EXPECT_TRUE(f.c().m_tickPulseDone);
    const uint32_t start = f.c().m_tickAnimation->m_startTick;
    // Reads the latest drawing on each call. A missing white square gives -1, which fails the
    // comparison instead of reading from an empty list.
    const auto whiteHalf = [&f] {
        const auto white = f.drawing.of("fillRect", 0xFFFFFF);
        return white.empty() ? -1.0 : DrawHalfWidth(white[0]);
    };
    EXPECT_EQ(whiteHalf(), 16);
    struct Case {
        uint32_t t;
        // Half sides are whole pixels: 16 * 1.1 = 17.6 gives 17 and 16 * 1.2 = 19.2 gives 19. The
        // time 7875 is 375 ms into the last pulse, on its way back down, so 17 again.
        double half;
    } cases[] = {{125, 17}, {250, 19}, {500, 16}, {7875, 17}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.t);
        f.editor.m_SetClock(start + test.t);
        f.draw();
        EXPECT_EQ(whiteHalf(), test.half);
    }
    f.editor.m_SetClock(start + 8000);
    f.draw();
    EXPECT_EQ(f.c().m_tickAnimation, nullptr);
    EXPECT_EQ(whiteHalf(), 16);
    // It stays at rest until the corners change.
    f.draw();
    EXPECT_EQ(f.c().m_tickAnimation, nullptr);
    // A change of the corners only clears the done flag; the new animation is started by the next
    // draw.
    f.c().m_AfterCornersChanged(f.editor, f.mapping(), s_drawT);
    EXPECT_FALSE(f.c().m_tickPulseDone);
    f.draw();
    EXPECT_NE(f.c().m_tickAnimation, nullptr);
}

TEST(RoomCreatorAnimations, PressingTheDraggerEndsThemAll)
{
    CreatorDrawingFixture f;
    f.realCorners({{0, 0}, {3000, 0}, {3000, 2000}});
    f.c().m_drawingStarted = true;
    f.prepare();
    // Both animations must be running before the press, otherwise finding them gone afterwards
    // would prove nothing.
    ASSERT_NE(f.c().m_draggerAnimation, nullptr);
    ASSERT_NE(f.c().m_grabberAnimation, nullptr);
    // Painted first, and only then is the dragger's rectangle read. The press goes to its middle
    // and so through the editor's normal pointer handling.
    f.editor.m_Paint();
    const CMRect rect = f.c().m_dragger->m_rect;
    f.editor.m_PointerPress(CMPoint((rect.m_left + rect.m_right) / 2, (rect.m_top + rect.m_bottom) / 2));
    EXPECT_EQ(f.c().m_dragMode, 18);
    EXPECT_EQ(f.c().m_draggerAnimation, nullptr);
    EXPECT_EQ(f.c().m_grabberAnimation, nullptr);
}

// Frames are 250 ms apart, so three of them last 500 ms. At 375 the value is halfway from 2.0 back
// to 1.0, and at 499 it is 1 / 250 above the last frame. The flag turns true at 500 exactly.
TEST(RoomCreatorDraw, KeyframesEndAtTheirLastFrame)
{
    bool ended = false;
    const std::vector<double> frames{1.0, 2.0, 1.0};
    EXPECT_DOUBLE_EQ(KeyframeValue(frames, 0, ended), 1.0);
    EXPECT_FALSE(ended);
    EXPECT_DOUBLE_EQ(KeyframeValue(frames, 375, ended), 1.5);
    EXPECT_DOUBLE_EQ(KeyframeValue(frames, 499, ended), 1.0 + 1.0 / 250);
    EXPECT_FALSE(ended);
    // Only the flag matters at this point; the returned value is left aside.
    KeyframeValue(frames, 500, ended);
    EXPECT_TRUE(ended);
}

} // namespace
