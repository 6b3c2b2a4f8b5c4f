// The editors of lines, notes, SVG items, basins, baths and the compass on
// the headless editor: placing by click and by drag at the pixel limits, the
// handles, moves, hit tests at their limits, the length rule, the label box,
// note targets and painting, SVG sizes and drawing turned with its wall.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/ItemHandles.h"
#include "editor/items/MarkupItemEditors.h"
#include "model/CFloor.h"
#include "model/items/RoomItemLine.h"
#include "model/items/RoomItemNote.h"
#include "model/items/RoomItemSvg.h"
#include "model/items/SvgSymbol.h"
#include "tests/editor/items/ItemsTestScene.h"
#include "tests/support/FakeRoomItem.h"
#include "tests/support/RecordingDrawing.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::ItemsScene;

// Checks the line, note, SVG item, basin, bath and compass editors by calling them directly and
// reading the item fields or the recorded drawing calls. MarkupScene puts an item into the room of
// ItemsScene and finds its editor; DragHandle then plays one handle drag through that editor.
// Placing, moving and hit testing take plan points, while their limits are in pixels, so the
// mapping's scale decides the numbers in each table. Painting goes to a RecordingDrawing, which
// must be given the plan's mapping first when a test counts on pixel sizes. Cases that would
// disturb each other build a fresh scene.
struct MarkupScene : ItemsScene {
    MarkupScene() { plan.m_mapping.m_scale = 10000; } // 10 plan units a pixel

    // Builds a line without the editor's placing code, so a test can choose both ends freely. The
    // second point is an offset from the start, not a plan point: start (1000, 1000) with offset
    // (400, 300) ends at (1400, 1300). The position is recalculated after the anchor and the end
    // are set, because it is worked out from them.
    std::shared_ptr<Tarvex::RoomItemLine> addLine(const CMPoint& start, const CMPoint& offset)
    {
        auto line = std::make_shared<Tarvex::RoomItemLine>(room, &plan, 0);
        line->m_SetWall(room->m_walls.front());
        line->m_absAnchor = start;
        line->m_SetEndFromAnchor(offset);
        line->m_RecalculatePosition();
        room->m_items.push_back(line);
        return line;
    }
    // Places the note through its own editor, with press and release at the same point, as a click
    // does. The box centre then lies 400 below the tip: a tip at (3000, 2000) gives a box around
    // (3000, 2400), which the note tests below rely on.
    std::shared_ptr<RoomItemNote> addNote(const CMPoint& tip)
    {
        auto note = std::make_shared<RoomItemNote>(room, &plan, 0);
        note->m_SetWall(room->m_walls.front());
        room->m_items.push_back(note);
        GetItemEditor(editor, *note).m_PlaceNewItem(editor, *note, tip, tip, nullptr, false);
        return note;
    }
    // Leaves the size and place unset, so the caller either places the item through its editor or
    // fills in the fields and recalculates. The name is looked up among the editor's symbols and
    // may be unknown. A wall index outside the room's walls throws, because at() checks it.
    std::shared_ptr<RoomItemSvg> addSvg(const std::string& name, size_t wall)
    {
        auto svg = std::make_shared<RoomItemSvg>(room, &plan, editor.m_GetItemContext(), name);
        svg->m_SetWall(room->m_walls.at(wall));
        room->m_items.push_back(svg);
        return svg;
    }
    RoomItemExtenderEditor& editorOf(const CRoomItem& item) { return GetItemEditor(editor, item); }
    // Gives access to m_HitTest, which the tests call on ItemEditorBase. The cast is to a
    // reference, so an editor of another base throws std::bad_cast instead of giving null.
    ItemEditorBase& baseOf(const CRoomItem& item) { return dynamic_cast<ItemEditorBase&>(editorOf(item)); }
};

// The handle carries an empty offset, so the outcome rests on its kind and on the target point
// alone. The target is a plan point, not a distance moved.
void DragHandle(MarkupScene& scene, const std::shared_ptr<CRoomItem>& item, int32_t kind, const CMPoint& to)
{
    ItemHandle handle(item, CMPoint(), kind);
    scene.editorOf(*item).m_OnHandleDrag(scene.editor, handle, to);
}

// ---- lines --------------------------------------------------------------------------------------

TEST(LineEditor, PlacedByAClickOrByADragLongerThanTenPixels)
{
    // Ten pixels are 100 plan units here.
    const struct {
        // The release point; the press is at (1000, 2000) in each case. The offset below is
        // measured from that press, so a release at (-2000, -2000) gives (-3000, -4000) and the
        // length 5000.
        CMPoint to;
        CMPoint offset;
        int32_t length;
    } cases[] = {
        {CMPoint(1000, 2000), CMPoint(0, 1500), 1500}, // a click: the default, down the plan
        {CMPoint(1100, 2000), CMPoint(0, 1500), 1500}, // exactly ten pixels
        {CMPoint(1060, 2080), CMPoint(0, 1500), 1500}, // 100 units on a slant
        {CMPoint(1101, 2000), CMPoint(101, 0), 101},   // just over
        {CMPoint(-2000, -2000), CMPoint(-3000, -4000), 5000},
    };
    for (const auto& c : cases) {
        // A new scene for each case, so neither the item nor the remembered style carries over
        // from the case before.
        MarkupScene scene;
        Tarvex::LineStyle remembered;
        remembered.colour = 0x0D32BD;
        remembered.thickness = 45;
        remembered.arrows = 0;
        // The style has to be in the editor's state before the line is placed, since placing is
        // the moment when it is copied to the line.
        scene.editor.m_state->m_lineStyle = remembered;
        auto line = std::make_shared<Tarvex::RoomItemLine>(scene.room, &scene.plan, 0);
        line->m_SetWall(scene.room->m_walls.front());
        // In spite of its name this call places the item: it takes the press and the release point
        // and sets the anchor, the end, the length and the style. The distance is measured
        // straight, so a release 60 across and 80 down is 100 units, exactly ten pixels, and still
        // counts as a click.
        scene.editorOf(*line).m_ApplySettingsText(scene.editor, *line, CMPoint(1000, 2000), c.to, false, nullptr);
        EXPECT_EQ(line->m_absAnchor, CMPoint(1000, 2000));
        EXPECT_EQ(line->m_GetEndFromAnchor(), c.offset) << c.to.m_x << "," << c.to.m_y;
        EXPECT_EQ(line->m_size, c.length);
        EXPECT_EQ(line->m_style, remembered) << "a new line takes the remembered style";
    }
}

TEST(LineEditor, EndHandlesMoveOneEndOnly)
{
    MarkupScene scene;
    auto line = scene.addLine(CMPoint(0, 0), CMPoint(100, 0));
    // Kind 1 is the start. Since the end is stored relative to the start, moving the start must
    // also rewrite the offset: the end at (100, 0) seen from (50, 50) is (50, -50). The length of
    // 70.7 is cut to 70, not rounded up.
    DragHandle(scene, line, 1, CMPoint(50, 50));
    EXPECT_EQ(line->m_absAnchor, CMPoint(50, 50));
    EXPECT_EQ(line->m_GetEndFromAnchor(), CMPoint(50, -50)) << "the end stays at (100, 0)";
    EXPECT_EQ(line->m_size, 70);

    // Kind 2 is the end. The anchor stays at (50, 50), so the target (50, 350) becomes the offset
    // (0, 300).
    DragHandle(scene, line, 2, CMPoint(50, 350));
    EXPECT_EQ(line->m_absAnchor, CMPoint(50, 50));
    EXPECT_EQ(line->m_GetEndFromAnchor(), CMPoint(0, 300));
    EXPECT_EQ(line->m_size, 300);

    DragHandle(scene, line, 6, CMPoint(9000, 9000));
    EXPECT_EQ(line->m_GetEndFromAnchor(), CMPoint(0, 300)) << "other kinds do nothing";

    // The handle offsets are relative to the anchor, so the start handle sits at (0, 0) wherever
    // the line lies on the plan.
    const auto handles = scene.editorOf(*line).m_GetHandles(*line);
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_EQ(handles[0].m_kind, 1);
    EXPECT_EQ(handles[0].m_offset, CMPoint(0, 0));
    EXPECT_EQ(handles[1].m_kind, 2);
    EXPECT_EQ(handles[1].m_offset, CMPoint(0, 300));
}

TEST(LineEditor, AMoveCarriesBothEnds)
{
    MarkupScene scene;
    auto line = scene.addLine(CMPoint(1000, 1000), CMPoint(400, 300));
    // The move is worked out from where the anchor stood when the drag began, so the test has to
    // set that as a real drag would.
    scene.editor.m_state->m_itemDragStart = line->m_absAnchor;
    // The pointer went from (2000, 2000) to (2300, 1800), a move of (300, -200). Added to the drag
    // start (1000, 1000) it gives (1300, 800); the offset to the end is left alone, so the length
    // stays 500.
    scene.editorOf(*line).m_SnapPosition(scene.editor, *line, CMPoint(2300, 1800), CMPoint(2000, 2000));
    EXPECT_EQ(line->m_absAnchor, CMPoint(1300, 800));
    EXPECT_EQ(line->m_GetEndFromAnchor(), CMPoint(400, 300));
    EXPECT_EQ(line->m_size, 500);
}

TEST(LineEditor, HitNearTheSegmentWithinTenPixels)
{
    MarkupScene scene;
    // At this scale a plan unit equals a pixel, so the points below can be read as pixel
    // distances.
    scene.plan.m_mapping.m_scale = 100000; // one plan unit a pixel
    auto line = scene.addLine(CMPoint(0, 0), CMPoint(1000, 0));
    // The limit itself is outside: 9 hits and 10 misses, both beside the line and beyond its ends.
    // The point (1009, 9) hits although it is about 12.7 from the end, so the area has square
    // corners, not round ones.
    const struct {
        CMPoint point;
        bool hit;
    } cases[] = {
        {CMPoint(500, 9), true},   {CMPoint(500, 10), false}, {CMPoint(500, -9), true},
        {CMPoint(-9, 0), true},    {CMPoint(-10, 0), false},  {CMPoint(1009, 0), true},
        {CMPoint(1010, 0), false}, {CMPoint(1009, 9), true},
    };
    for (const auto& c : cases) {
        // The last argument is the handle kind to test, and -1 asks about the body of the item.
        // The answer is optional, so it is checked for a value before it is read.
        const auto hit = scene.baseOf(*line).m_HitTest(scene.editor, *line, scene.plan.m_mapping, c.point, -1);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(*hit, c.hit) << c.point.m_x << "," << c.point.m_y;
    }
    // The end squares: at least 16 pixels in half side.
    EXPECT_EQ(scene.baseOf(*line).m_HitTest(scene.editor, *line, scene.plan.m_mapping, CMPoint(15, 15), 1), true);
    // The same point misses handle 2, whose square is centred on the line's end at (1000, 0), 985
    // pixels away.
    EXPECT_EQ(scene.baseOf(*line).m_HitTest(scene.editor, *line, scene.plan.m_mapping, CMPoint(15, 15), 2), false);
    EXPECT_EQ(scene.baseOf(*line).m_HitTest(scene.editor, *line, scene.plan.m_mapping, CMPoint(990, -15), 2), true);
}

TEST(LineEditor, LengthSetAbove100Only)
{
    // A refused width leaves the line as it was rather than being raised to the limit: 100 and -5
    // both keep 1500. An accepted one stretches the offset in its own direction, so (300, 400) of
    // length 500 set to 1000 doubles to (600, 800).
    const struct {
        CMPoint offset;
        int32_t width;
        CMPoint expected;
    } cases[] = {
        {CMPoint(0, 1500), 101, CMPoint(0, 101)},
        {CMPoint(0, 1500), 100, CMPoint(0, 1500)},
        {CMPoint(0, 1500), -5, CMPoint(0, 1500)},
        {CMPoint(-1500, 0), 2500, CMPoint(-2500, 0)},
        {CMPoint(300, 400), 1000, CMPoint(600, 800)},
    };
    for (const auto& c : cases) {
        MarkupScene scene;
        auto line = scene.addLine(CMPoint(0, 0), c.offset);
        scene.editorOf(*line).m_SetWidthClamped(scene.editor, *line, c.width, scene.plan.m_mapping);
        EXPECT_EQ(line->m_GetEndFromAnchor(), c.expected) << c.width;
        EXPECT_EQ(line->m_size, int32_t(std::hypot(c.expected.m_x, c.expected.m_y)));
    }
}

TEST(LineEditor, LabelBoxAtTheMiddleOrAQuarterWithArrowsInTheMiddle)
{
    MarkupScene scene;
    auto line = scene.addLine(CMPoint(0, 0), CMPoint(2000, 0));
    const CQVRMapping& mapping = scene.plan.m_mapping;
    // The label box is in screen pixels, 44 wide and 18 high, so its centre has to be mapped from
    // the plan first. The box keeps that size whatever the length of the line.
    const CMPoint middle = mapping.m_PlanToScreen(CMPoint(1000, 0));
    EXPECT_EQ(scene.editorOf(*line).m_GetRectOnWall(scene.editor, *line, mapping),
              CMRect(middle.m_x - 22, middle.m_y - 9, middle.m_x + 22, middle.m_y + 9));
    // With this arrow setting the label gives way and moves to a quarter of the line, here 500 of
    // its 2000 units.
    line->m_style.arrows = 3;
    const CMPoint quarter = mapping.m_PlanToScreen(CMPoint(500, 0));
    EXPECT_EQ(scene.editorOf(*line).m_GetRectOnWall(scene.editor, *line, mapping),
              CMRect(quarter.m_x - 22, quarter.m_y - 9, quarter.m_x + 22, quarter.m_y + 9));
}

TEST(LineEditor, WallForANewLineAndNoneOnAFloorWithoutRooms)
{
    MarkupScene scene;
    auto line = std::make_shared<Tarvex::RoomItemLine>(scene.room, &scene.plan, 0);
    // Far outside every room: the main wall of the floor's first room.
    const auto wall = scene.editorOf(*line).m_FindWallAt(scene.editor, *line, nullptr, scene.plan.m_mapping,
                                                         CMPoint(90000, 90000), CMPoint());
    EXPECT_EQ(wall, std::static_pointer_cast<CWall>(scene.room->m_mainWall.lock()));
    const auto floor = scene.plan.m_GetCurrentFloor();
    ASSERT_TRUE(floor);
    // A copy of the list, which is put back below so that the scene is torn down with the same
    // rooms it was built with. The check in between is an EXPECT, so a failure still reaches that
    // step.
    const auto rooms = floor->m_rooms;
    floor->m_rooms.clear();
    EXPECT_EQ(scene.editorOf(*line).m_FindWallAt(scene.editor, *line, nullptr, scene.plan.m_mapping,
                                                 CMPoint(90000, 90000), CMPoint()),
              nullptr);
    floor->m_rooms = rooms;
}

TEST(LineEditor, PaintedWithItsLabelOrWithoutIt)
{
    MarkupScene scene;
    auto line = scene.addLine(CMPoint(0, 0), CMPoint(2000, 0));
    tarvex_test::RecordingDrawing surface;
    // The surface needs the plan's mapping, because the editor works out pixel sizes from the
    // surface it draws on.
    surface.m_SetMapping(scene.plan.m_mapping);
    scene.editorOf(*line).m_DrawHighlight(scene.editor, surface, line, false);
    EXPECT_EQ(surface.m_Count("fillPolygon"), 3) << "the body and two heads";
    EXPECT_EQ(surface.m_Count("textInRect 2.00"), 1) << "the length label";
    EXPECT_EQ(surface.m_transformApplied, 0) << "the scale transform is taken off again";
    line->m_style.showSize = false;
    line->m_style.arrows = 0;
    // The calls pile up over several paintings, so they are cleared before the second one is
    // counted. With no arrows only the body remains as a filled polygon.
    surface.calls.clear();
    scene.editorOf(*line).m_DrawHighlight(scene.editor, surface, line, false);
    EXPECT_EQ(surface.m_Count("fillPolygon"), 1);
    EXPECT_EQ(surface.m_Count("textInRect"), 0);
}

// ---- notes --------------------------------------------------------------------------------------

TEST(NoteEditor, PlacedWithItsBoxBelowTheTipAndTheItemUnderTheTip)
{
    MarkupScene scene;
    Tarvex::NoteStyle remembered;
    remembered.textSize = 228.0f;
    remembered.backgroundAlpha = 128;
    scene.editor.m_state->m_noteStyle = remembered;
    auto target = scene.fixture.addItem(scene.room, scene.room->m_walls.front(), 2000);
    // The target search goes by these bounds. The first tip (2500, 2000) lies outside them and
    // leaves the target at -1; the second tip (1100, 1100) lies inside and picks up the id 77.
    target->m_bounds = CMRect(1000, 1000, 1200, 1200);
    target->m_id = 77;
    auto note = std::make_shared<RoomItemNote>(scene.room, &scene.plan, 0);
    note->m_SetWall(scene.room->m_walls.front());
    scene.room->m_items.push_back(note);
    scene.editorOf(*note).m_ApplySettingsText(scene.editor, *note, CMPoint(2500, 2000), CMPoint(3500, 2800), false,
                                              nullptr);
    EXPECT_EQ(note->m_absAnchor, CMPoint(2500, 2000)) << "a drag places the note as a click does";
    // The box is centred 400 below the tip. The release point (3500, 2800) has no part in it.
    EXPECT_EQ(note->m_GetBoxCentre(), CMPoint(2500, 2400));
    EXPECT_EQ(note->m_targetItemId, -1);
    EXPECT_EQ(note->m_GetStyle(), remembered);

    // Placing the same note again looks for the target afresh, so the earlier -1 is replaced.
    scene.editorOf(*note).m_PlaceNewItem(scene.editor, *note, CMPoint(1100, 1100), CMPoint(1100, 1100), nullptr,
                                         false);
    EXPECT_EQ(note->m_targetItemId, 77);
}

TEST(NoteEditor, TheTipMovesWhileTheBoxStays)
{
    MarkupScene scene;
    auto note = scene.addNote(CMPoint(3000, 2000));
    // The box centre is stored relative to the tip, so moving the tip by (-1000, -1000) has to add
    // (1000, 1000) to the offset: (0, 400) becomes (1000, 1400) and the box stays at (3000, 2400).
    DragHandle(scene, note, 2, CMPoint(2000, 1000));
    EXPECT_EQ(note->m_absAnchor, CMPoint(2000, 1000));
    EXPECT_EQ(note->m_boxCenterFromAnchor, CMPoint(1000, 1400));
    EXPECT_EQ(note->m_GetBoxCentre(), CMPoint(3000, 2400));
    DragHandle(scene, note, 1, CMPoint(0, 0));
    EXPECT_EQ(note->m_absAnchor, CMPoint(2000, 1000)) << "only kind 2 moves the tip";
    const auto handles = scene.editorOf(*note).m_GetHandles(*note);
    ASSERT_EQ(handles.size(), 1u);
    EXPECT_EQ(handles[0].m_kind, 2);
}

TEST(NoteEditor, AMoveBringsTheBoxUnderThePointer)
{
    MarkupScene scene;
    auto note = scene.addNote(CMPoint(3000, 2000));
    scene.editor.m_state->m_itemDragStart = note->m_absAnchor;
    // A move of a note changes the offset of its box, not its anchor: from the tip at (3000, 2000)
    // the new centre (1000, 500) is (-2000, -1500) away. This is the opposite of a line, where the
    // anchor moves and the offset stays.
    scene.editorOf(*note).m_SnapPosition(scene.editor, *note, CMPoint(1000, 500), CMPoint(3000, 2400));
    EXPECT_EQ(note->m_absAnchor, CMPoint(3000, 2000)) << "the tip stays";
    EXPECT_EQ(note->m_GetBoxCentre(), CMPoint(1000, 500));
}

TEST(NoteEditor, HitInsideTheBoxOnlyAndNeverWhenNotLaidOut)
{
    MarkupScene scene;
    auto note = scene.addNote(CMPoint(3000, 2000));
    // The box size is set by hand here. Centred on (3000, 2400) it covers x from 2500 to 3500 and
    // y from 2150 to 2650, and its edges count as inside.
    note->m_boxWidth = 1000;
    note->m_boxHeight = 500;
    const struct {
        CMPoint point;
        bool hit;
    } cases[] = {
        {CMPoint(3000, 2400), true},  // the box's centre
        {CMPoint(2500, 2150), true},  // its corner
        {CMPoint(3500, 2650), true},  // the opposite corner
        {CMPoint(3501, 2400), false}, // just beyond
        {CMPoint(3000, 2100), false}, // on the arrow
        {CMPoint(3000, 2000), false}, // the tip
    };
    for (const auto& c : cases)
        EXPECT_EQ(scene.baseOf(*note).m_HitTest(scene.editor, *note, scene.plan.m_mapping, c.point, -1), c.hit)
            << c.point.m_x << "," << c.point.m_y;
    // The edges are inclusive, so a box of size zero would still contain its own centre. The test
    // asks at exactly that point to show that a note without a box size is not hit.
    note->m_absAnchor = CMPoint(0, 0);
    note->m_boxCenterFromAnchor = CMPoint(0, 0);
    note->m_boxWidth = 0;
    note->m_boxHeight = 0;
    EXPECT_EQ(scene.baseOf(*note).m_HitTest(scene.editor, *note, scene.plan.m_mapping, CMPoint(0, 0), -1), false);
}

TEST(NoteEditor, PaintedWithPlaceholderArrowAndOnePixelBorder)
{
    MarkupScene scene;
    auto note = scene.addNote(CMPoint(3000, 2000));
    note->m_boxWidth = 1000;
    note->m_boxHeight = 500;
    tarvex_test::RecordingDrawing surface;
    surface.m_SetMapping(scene.plan.m_mapping);
    // Both painting paths are covered: this one draws the item itself, and the one further down
    // draws its highlight.
    ASSERT_TRUE(scene.editorOf(*note).m_DrawItem(scene.editor, surface, note, false, false));
    EXPECT_EQ(surface.m_Count("textInRect (Text goes here)"), 1);
    EXPECT_EQ(surface.m_Count("line "), 1) << "the arrow";
    EXPECT_EQ(surface.m_Count("fillEllipse"), 1) << "its tip";
    // One pixel is 10 plan units at this scale.
    EXPECT_EQ(surface.m_Count("drawRectangle colour 0 (2500,2150)(3500,2650) dash 0 width 10"), 1);
    EXPECT_EQ(surface.m_transformApplied, 0);

    // The tip inside the box: only the box and the text.
    note->m_boxCenterFromAnchor = CMPoint(0, 100);
    note->m_text = "Boiler";
    surface.calls.clear();
    scene.editorOf(*note).m_DrawHighlight(scene.editor, surface, note, false);
    EXPECT_EQ(surface.m_Count("line "), 0);
    EXPECT_EQ(surface.m_Count("fillEllipse"), 0);
    EXPECT_EQ(surface.m_Count("textInRect Boiler"), 1);
}

// ---- SVG items ----------------------------------------------------------------------------------

// Records where the symbol is turned to.
class TransformRecorder : public tarvex_test::RecordingDrawing {
public:
    // Replaces the base method without calling it, so a turn shows up in these two lists and not
    // in the recorded calls. Both lists grow together, so equal indexes belong to the same turn;
    // the pivot is dropped.
    void m_SetRotatedTransform(const CMPoint& point, const CRealPoint& /*pivot*/, double angle) override
    {
        origins.push_back(point);
        angles.push_back(angle);
    }
    std::vector<CMPoint> origins;
    std::vector<double> angles;
};

TEST(SvgEditor, AClickGivesTheNaturalSizeAndADragSizesIt)
{
    MarkupScene scene;
    const SvgSymbol* symbol = FindSvgSymbol(*scene.editor.m_GetSvgSymbols(), "fire-door");
    ASSERT_NE(symbol, nullptr);
    auto svg = scene.addSvg("fire-door", 0);
    // The first wall runs from (0, 0) to (4000, 0).
    scene.editorOf(*svg).m_PlaceNewItem(scene.editor, *svg, CMPoint(1500, 40), CMPoint(1520, 40), nullptr, false);
    // The release is 20 units, two pixels, from the press, so this is a click. The symbol's
    // natural size is cut to whole units, and the centre goes to the release point's place along
    // the wall. Being 40 units off the wall leaves no gap: the item sits against it.
    EXPECT_EQ(svg->m_size, int32_t(symbol->m_GetWidth()));
    EXPECT_EQ(svg->m_depth, int32_t(symbol->m_GetHeight()));
    EXPECT_EQ(svg->m_onSide, 1520);
    EXPECT_EQ(svg->m_fromWall, 0);

    // A drag gives all three values: the width is the distance along the wall, 3000 - 1000 = 2000,
    // the centre lies halfway between the two points, and the depth is the 800 by which the
    // release lies off the wall.
    scene.editorOf(*svg).m_PlaceNewItem(scene.editor, *svg, CMPoint(1000, 0), CMPoint(3000, 800), nullptr, false);
    EXPECT_EQ(svg->m_size, 2000);
    EXPECT_EQ(svg->m_onSide, 2000);
    EXPECT_EQ(svg->m_depth, 800);

    // Less than six pixels (60 units) along: the natural width at the point.
    scene.editorOf(*svg).m_PlaceNewItem(scene.editor, *svg, CMPoint(1000, 0), CMPoint(1059, 0), nullptr, false);
    EXPECT_EQ(svg->m_size, int32_t(symbol->m_GetWidth()));
    EXPECT_EQ(svg->m_onSide, 1059);
}

TEST(SvgEditor, AnUnknownSymbolPlacesWithWidthZeroAndDrawsNothing)
{
    MarkupScene scene;
    auto svg = scene.addSvg("no-such-symbol", 0);
    scene.editorOf(*svg).m_PlaceNewItem(scene.editor, *svg, CMPoint(1500, 0), CMPoint(1500, 0), nullptr, false);
    // An unknown name is not an error: the sizes become 0, and painting still returns true
    // although it draws and turns nothing.
    EXPECT_EQ(svg->m_size, 0);
    EXPECT_EQ(svg->m_depth, 0);
    TransformRecorder surface;
    EXPECT_TRUE(scene.editorOf(*svg).m_DrawItem(scene.editor, surface, svg, false, false));
    EXPECT_TRUE(surface.calls.empty());
    EXPECT_TRUE(surface.angles.empty());
}

TEST(SvgEditor, HandlesOfANarrowItemUseTheDrawingSize)
{
    MarkupScene scene;
    auto svg = scene.addSvg("fire-door", 0);
    svg->m_size = 300;
    svg->m_depth = 300;
    svg->m_onSide = 2000;
    // The handles are worked out from the recalculated position, so this has to follow the fields
    // set by hand.
    svg->m_RecalculatePosition();
    const auto handles = scene.editorOf(*svg).m_GetHandles(*svg);
    ASSERT_EQ(handles.size(), 4u);
    // The order is fixed: the two ends of the width, then the depth, then the rotation. The tests
    // below pick handles by their index in this order.
    const int32_t kinds[] = {0, 1, 2, 6};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(handles[i].m_kind, kinds[i]);
    // The width ends 250 either side of the item's centre along the wall.
    EXPECT_EQ(std::abs(handles[1].m_offset.m_x - handles[0].m_offset.m_x), 500);
    EXPECT_EQ(handles[0].m_offset.m_y, handles[1].m_offset.m_y);
    // The rotation handle 400 out on the other side of the depth handle.
    EXPECT_EQ(handles[3].m_offset.m_x, handles[2].m_offset.m_x);
    EXPECT_NE(handles[3].m_offset.m_y, handles[2].m_offset.m_y);
}

TEST(SvgEditor, DrawnTurnedWithEachWallUnlessFixed)
{
    MarkupScene scene;
    auto top = scene.addSvg("fire-door", 0);
    auto right = scene.addSvg("fire-door", 1);
    // The list holds copies of the shared pointers, so the changes reach the same two items that
    // are drawn below.
    for (const auto& svg : {top, right}) {
        svg->m_size = 800;
        svg->m_onSide = 1000;
        svg->m_RecalculatePosition();
        scene.editorOf(*svg).m_RegisterWithRoom(scene.editor, svg, false);
    }
    TransformRecorder surface;
    scene.editorOf(*top).m_DrawItem(scene.editor, surface, top, false, false);
    scene.editorOf(*right).m_DrawItem(scene.editor, surface, right, false, false);
    ASSERT_EQ(surface.angles.size(), 2u);
    // Compares the difference between the two angles, not the angles themselves, so a fixed turn
    // that belongs to the symbol cancels out.
    EXPECT_NEAR(surface.angles[1] - surface.angles[0], right->m_GetWallAngle() - top->m_GetWallAngle(), 1e-9);
    EXPECT_NE(surface.angles[0], surface.angles[1]);
    // Which of the shape calls occurs depends on the symbol's own content, so the counts are added
    // and any one of them is enough.
    EXPECT_GT(surface.m_Count("bezierShape") + surface.m_Count("fillBezierRegion") + surface.m_Count("bezier"), 0)
        << "the symbol's shapes are drawn";
    EXPECT_TRUE(FindSvgSymbol(*scene.editor.m_GetSvgSymbols(), "fire-door")->m_HasBuiltShapes());
}

TEST(SvgEditor, TheHighlightLeavesTheScaleTransformAsItFoundIt)
{
    // The highlight may be asked for with the scale transform already on or off. Both states are
    // tried, because putting it always off at the end would pass for one and break the caller in
    // the other.
    for (const bool on : {false, true}) {
        MarkupScene scene;
        auto svg = scene.addSvg("fire-door", 0);
        svg->m_size = 800;
        svg->m_onSide = 1000;
        svg->m_RecalculatePosition();
        TransformRecorder surface;
        surface.m_transformApplied = on ? 1 : 0;
        scene.editorOf(*svg).m_DrawHighlight(scene.editor, surface, svg, false);
        EXPECT_EQ(surface.m_transformApplied, on ? 1 : 0);
        EXPECT_EQ(surface.angles.size(), 1u);
    }
}

// ---- basins, baths and the compass ---------------------------------------------------------------

TEST(FittingEditors, MirrorAndWallRules)
{
    MarkupScene scene;
    // One plain item serves both editors, since the rules asked for here depend on its script
    // name, sub-type and depth. The editors are made directly instead of being looked up for the
    // item.
    auto item = scene.fixture.addItem(scene.room, scene.room->m_walls.front(), 2000);
    RoomItemBasinExtenderEditor basin;
    RoomItemBathExtenderEditor bath;
    // Each editor answers for its own corner pieces and says no to the other's, so a basin name
    // gives false from the bath editor and the reverse.
    const struct {
        const char* script;
        bool basinMirrors;
        bool bathMirrors;
    } cases[] = {
        {"basin_corner", true, false},
        {"basin", false, false},
        {"corner_bath", false, true},
        {"bath_horizontal", false, true},
        {"bath", false, false},
    };
    for (const auto& c : cases) {
        item->m_scriptName = c.script;
        EXPECT_EQ(basin.m_MirrorsInFarHalf(*item), c.basinMirrors) << c.script;
        EXPECT_EQ(bath.m_MirrorsInFarHalf(*item), c.bathMirrors) << c.script;
    }
    item->m_subType = -1;
    EXPECT_FALSE(bath.m_CanChangeWall(*item)) << "a bath of sub-type -1 stays on its wall";
    item->m_subType = 0;
    EXPECT_TRUE(bath.m_CanChangeWall(*item));
    item->m_depth = 700;
    EXPECT_EQ(bath.m_GetMeasureDepth(*item), 700);
    EXPECT_TRUE(bath.m_HasDepth());
}

TEST(FittingEditors, CompassHandleSizesItFromItsCentre)
{
    MarkupScene scene;
    // The compass has no wall, so its place comes from the absolute anchor set below.
    auto compass = scene.fixture.addItem(scene.room, nullptr, 0);
    compass->m_absAnchor = CMPoint(1000, 1000);
    compass->m_RecalculatePosition();
    RoomItemCompassEditor editor;
    ItemHandle handle(compass, CMPoint(), 1);
    // The size is the straight distance from the centre to the pointer: 900 across and 1200 down
    // give 1500. It is not doubled, and the centre does not move.
    editor.m_OnHandleDrag(scene.editor, handle, CMPoint(1900, 2200));
    EXPECT_EQ(compass->m_size, 1500);
    ItemHandle other(compass, CMPoint(), 2);
    editor.m_OnHandleDrag(scene.editor, other, CMPoint(5000, 5000));
    EXPECT_EQ(compass->m_size, 1500) << "other kinds do nothing";
    // The anchor takes the pointer's position as it is. Adding the movement from (0, 0) to the old
    // anchor would give (4000, 1100) instead.
    editor.m_SnapPosition(scene.editor, *compass, CMPoint(3000, 100), CMPoint(0, 0));
    EXPECT_EQ(compass->m_absAnchor, CMPoint(3000, 100)) << "the centre follows the pointer";
}

} // namespace
