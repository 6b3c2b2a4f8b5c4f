// QuickDraw, headless on real floor meshes: the typed size text, the help
// line, the keys, the tolerances, the snap search, the covered area and the
// outline cut from it, and rooms made by press, drag and release, with the
// undo step and its take-back, and the tool ending when its floor changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/NumberFormat.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/FrameServices.h"
#include "editor/UiServices.h"
#include "editor/KeyboardState.h"
#include "editor/UndoData.h"
#include "editor/rooms/QuickDraw.h"
#include "editor/rooms/QuickDrawDraw.h"
#include "editor/rooms/LidarRoom.h"
#include "editor/rooms/QuickDrawFinish.h"
#include "editor/rooms/SplitEdgeMenu.h"
#include "mesh/Mesh.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "tests/editor/rooms/CreatorDrawingFixture.h"
#include "tests/editor/rooms/RealMeshCreatorScene.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::quickdraw;
using Scene = tarvex_test::RealMeshCreatorScene;

// Drives the tool the way the editor does: through `tools`, with plan coordinates, and with
// scheduled passes run by hand. The plan's unit works out as the millimetre, since 3.5 metres
// typed gives 3500. Build the floor before start(), because start() hands the finished mesh to the
// tool and a later change of the mesh ends it.
struct QuickDrawScene : Scene {
    // Two rooms side by side (inside 0..4000 and 4100..8000 by 0..3000),
    // joined by a wall of 100.
    void twoRooms()
    {
        addRectangle(0, 0, 4000, 3000);
        // The second room starts at 4100, so the wall of 100 between the rooms has its centre line
        // at x = 4050. The tests that snap to a vertex or split the shared wall rely on that
        // number.
        addRectangle(4100, 0, 3900, 3000);
        buildMesh();
        // This step is the baseline of the undo stack. Tests of a take-back look for "Initial
        // load" on top again, which shows that the tool's own step has gone and nothing below it
        // was touched.
        Undo::m_SaveUndo(editor.m_undo, editor, "Initial load");
    }
    // Null once the tool has ended, so a test asserts on it before reading a field. The pointer is
    // not an owner: a QuickDraw& taken from it may be used just as long as no release, Escape or
    // floor change has closed the tool.
    QuickDraw* qd() { return tools->m_GetQuickDraw().get(); }
    // Returns whether the tool used the key. The answer comes back through a captured local, so
    // this depends on m_RunEvent running the lambda before it returns. With the tool closed or a
    // modifier held, a test can tell an ignored key from a consumed one by this result.
    bool key(int32_t kind, char c = 0, int32_t modifiers = 0)
    {
        bool used = false;
        editor.m_RunEvent([&](CurrentCycle& cycle) {
            used = tools->m_QuickDrawOnKey(cycle, KeyboardState(kind, static_cast<uint16_t>(c), modifiers));
        });
        return used;
    }
    void start() { tools->m_StartQuickDraw(editor); }
    // Presses and moves but does not release, so that a test can look at the shape in progress.
    // The pointer goes by way of the midpoint, for example (0, 4000), (1500, 5000), (3000, 6000),
    // so the tool has to replace an earlier shape with a later one as it would under a real mouse.
    void drag(const CMPoint& from, const CMPoint& to)
    {
        tools->m_QuickDrawPress(editor, from);
        tools->m_QuickDrawDrag(editor, CMPoint((from.m_x + to.m_x) / 2, (from.m_y + to.m_y) / 2));
        tools->m_QuickDrawDrag(editor, to);
    }
    void release(const CMPoint& at)
    {
        tools->m_QuickDrawRelease(editor, at);
        // Work that the release has queued is done here. Without this pass the checks on rooms and
        // undo labels could look at the plan too early.
        editor.m_RunScheduledPasses();
    }
};

TEST(QuickDrawSizeText, ParsesEachFormOfTheTypedSize)
{
    // A height of 0 means that none was typed, and text that can't be read gives 0 for both. In
    // feet and inches the point separates the two units: "5.6" is 5 ft 6 in, 1524 + 152.4 =
    // 1676.4, not 5.6 ft, which would be about 1707.
    struct Row {
        const char* text;
        int unit;
        double width;
        double height;
    };
    const Row rows[] = {
        {"3.5x4.2", kMeasurementMetres, 3500, 4200}, {"3.5X4.2", kMeasurementMetres, 3500, 4200},
        {"3.5/4.2", kMeasurementMetres, 3500, 4200}, {"3.5*4.2", kMeasurementMetres, 3500, 4200},
        {"3.5", kMeasurementMetres, 3500, 0},        {"abc", kMeasurementMetres, 0, 0},
        {"5.6", kMeasurementFeetInches, 1676, 0},     {"5'6x10", kMeasurementFeetInches, 1676, 3048},
    };
    for (const Row& row : rows) {
        const auto [w, h] = QuickDraw::ParseSizeText(row.text, row.unit);
        // The half millimetre of slack covers the feet rows, where the table holds 1676 for an
        // exact 1676.4.
        EXPECT_NEAR(w, row.width, 0.5) << row.text;
        EXPECT_NEAR(h, row.height, 0.5) << row.text;
    }
}

// With a German locale the C library expects a decimal comma, so a parser built on it would stop
// at the point and read "3.5" as 3. The typed size has to come out as 3500 whatever the desktop's
// locale is.
TEST(QuickDrawSizeText, AGermanDesktopReadsTheTextAsTyped)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The text is copied because setlocale returns a pointer to its own storage, which the next
    // call may overwrite. A failed call leaves the locale as it was, so the skip below has nothing
    // to restore.
    const std::string saved = old ? old : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale";
    const auto [w, h] = QuickDraw::ParseSizeText("3.5x4.2", kMeasurementMetres);
    // The locale belongs to the whole process, so it is put back before the checks and before
    // other tests run.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_DOUBLE_EQ(w, 3500);
    EXPECT_DOUBLE_EQ(h, 4200);
}

// Follows one typed size through its states: the characters collect in m_sizeText, the first Enter
// adds the "x" that asks for a height, and the second moves both numbers to m_typedWidth and
// m_typedHeight and empties the text.
TEST(QuickDrawKeys, TypedTextEnterAndEscape)
{
    QuickDrawScene s;
    s.twoRooms();
    s.start();
    ASSERT_NE(s.qd(), nullptr);
    for (char c : std::string("3.5"))
        s.key(KeyboardState::Character, c);
    EXPECT_EQ(s.qd()->m_sizeText, "3.5");
    EXPECT_NE(s.qd()->getToolbarHelpText(s.editor, "d").find("(press Enter or x for height)"), std::string::npos);
    s.key(KeyboardState::Enter);
    EXPECT_EQ(s.qd()->m_sizeText, "3.5x");
    EXPECT_NE(s.qd()->getToolbarHelpText(s.editor, "d").find(" x ?"), std::string::npos);
    for (char c : std::string("4.2"))
        s.key(KeyboardState::Character, c);
    s.key(KeyboardState::Enter);
    EXPECT_DOUBLE_EQ(s.qd()->m_typedWidth, 3500);
    EXPECT_DOUBLE_EQ(s.qd()->m_typedHeight, 4200);
    EXPECT_TRUE(s.qd()->m_sizeText.empty());
    // A held modifier leaves the key alone.
    EXPECT_FALSE(s.key(KeyboardState::Character, '1', 1));
    // Puts text back in the field, so that the first Escape has something to clear. With an empty
    // field and no typed size, Escape closes the tool at once, as the last step shows.
    s.key(KeyboardState::Character, '1', 0);
    // Escape with text clears text and size; a second one closes the tool.
    s.key(KeyboardState::Escape);
    ASSERT_NE(s.qd(), nullptr);
    EXPECT_DOUBLE_EQ(s.qd()->m_typedWidth, 0);
    s.key(KeyboardState::Escape);
    EXPECT_EQ(s.qd(), nullptr);
}

// The scale is chosen so large that its part of the tolerances, 200000 / 100000000, is 0. What is
// left comes from the wall thicknesses, so zooming far in or out can't bring the snap distance
// down to nothing. Both settings are made before start(), as no pointer event comes between it and
// the checks.
TEST(QuickDrawStartTest, TolerancesFollowTheScaleAndThicknesses)
{
    QuickDrawScene s;
    s.twoRooms();
    s.plan->m_settings.thicknesses = StandardThicknesses{100, 200};
    s.plan->m_mapping.m_scale = 100000000; // 200000 / scale rounds to 0
    s.start();
    ASSERT_NE(s.qd(), nullptr);
    EXPECT_DOUBLE_EQ(s.qd()->m_snapTolerance, 100);
    EXPECT_DOUBLE_EQ(s.qd()->m_alignTolerance, 300);
}

TEST(QuickDrawSnapTest, ACornerWithinReachGivesOneVertexSnap)
{
    QuickDrawScene s;
    s.twoRooms();
    s.start();
    ASSERT_NE(s.qd(), nullptr);
    // The mesh's vertices lie on the walls' centre lines.
    CRealPoint p(4100, 3100);
    const auto snaps = FindSnapPoints(s.qd()->m_meshEdges, {}, p, 100, 300);
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].m_kind, QuickDrawSnap::s_atVertex);
    EXPECT_DOUBLE_EQ(snaps[0].m_point.m_x, 4050);
    EXPECT_DOUBLE_EQ(snaps[0].m_point.m_y, 3050);
}

// The square from 2000 to 6000 reaches into both rooms and over the wall between them. Four
// corners in the result mean that the covered area includes that wall: were the strip from 4000 to
// 4100 left open, it would stay on the piece as a spike with extra corners.
TEST(QuickDrawOutlineTest, AShapeOverlappingARoomLosesTheOverlap)
{
    QuickDrawScene s;
    s.twoRooms();
    s.start();
    QuickDraw& q = *s.qd();
    const std::vector<CRealPoint> shape{{2000, 2000}, {6000, 2000}, {6000, 6000}, {2000, 6000}};
    // The start corner passed here, (2000, 2000), lies inside the first room and is cut away
    // itself. A piece still has to be found from it.
    const auto piece = ClipShapeByCoveredArea(shape, q.m_coveredArea, shape[0], q.m_clipOrigin);
    ASSERT_EQ(piece.size(), 4u);
    for (const CRealPoint& p : piece)
        EXPECT_GE(p.m_y, 3000 - 0.01);
}

TEST(QuickDrawOutlineTest, TwoGapsKeepThePieceAtTheStartAndAHoleGivesNone)
{
    // Rooms to the left and right with a gap between, a room across the top.
    QuickDrawScene s;
    s.addRectangle(0, 0, 2000, 3000);
    s.addRectangle(4000, 0, 2000, 3000);
    s.buildMesh();
    s.start();
    QuickDraw& q = *s.qd();
    // A shape over both rooms and the gap, from below: the gap and the part
    // below join into one piece.
    const std::vector<CRealPoint> across{{-1000, 1000}, {7000, 1000}, {7000, 5000}, {-1000, 5000}};
    // What is left is a comb: strips to the left of, between and to the right of the rooms, joined
    // below y = 3000. It is one piece without a hole, so an outline exists.
    EXPECT_FALSE(ClipShapeByCoveredArea(across, q.m_coveredArea, across[0], q.m_clipOrigin).empty());
    // A shape wholly inside the gap and beside the rooms: itself.
    const std::vector<CRealPoint> gap{{2500, 500}, {3500, 500}, {3500, 2500}, {2500, 2500}};
    EXPECT_EQ(ClipShapeByCoveredArea(gap, q.m_coveredArea, gap[0], q.m_clipOrigin).size(), 4u);
    // The same shape in negative orientation gives the same piece.
    const std::vector<CRealPoint> reversed(gap.rbegin(), gap.rend());
    // A drag towards the upper left can list the corners the other way round, so the clipping may
    // not depend on the orientation of its input.
    EXPECT_EQ(ClipShapeByCoveredArea(reversed, q.m_coveredArea, reversed[0], q.m_clipOrigin).size(), 4u);
    // A shape around a room leaves a hole: no outline.
    const std::vector<CRealPoint> around{{-500, -500}, {2500, -500}, {2500, 3500}, {-500, 3500}};
    // The shape encloses the first room on all four sides, which leaves a ring. One closed list of
    // points can't describe a ring, so the result is empty rather than the outer border alone,
    // which would cover the room.
    EXPECT_TRUE(ClipShapeByCoveredArea(around, q.m_coveredArea, around[0], q.m_clipOrigin).empty());
}

// The plain case: the drag starts at y = 4000, well below the rooms' lower wall at 3050, so
// nothing has to be cut. The release creates the room, saves one undo step and ends the tool.
TEST(QuickDrawCreate, ARoomInFreeSpaceWithItsUndoStep)
{
    QuickDrawScene s;
    s.twoRooms();
    s.start();
    s.drag(CMPoint(0, 4000), CMPoint(3000, 6000));
    ASSERT_NE(s.qd(), nullptr);
    EXPECT_TRUE(IsQuickDrawShapeLargeEnough(s.editor, *s.qd()));
    s.release(CMPoint(3000, 6000));
    EXPECT_EQ(s.qd(), nullptr);
    const auto floor = s.plan->m_GetCurrentFloor();
    ASSERT_EQ(floor->m_rooms.size(), 3u);
    EXPECT_EQ(s.topUndoLabel(), "Create room");
    EXPECT_TRUE(floor->m_mesh->m_IsValid());
    EXPECT_FALSE(floor->m_rooms.back()->m_createdFromPoints.empty());
}

TEST(QuickDrawCreate, ARoomAgainstTheRoomsWithItsUndoStep)
{
    QuickDrawScene s;
    s.twoRooms();
    s.start();
    s.drag(CMPoint(0, 3000), CMPoint(3000, 6000));
    ASSERT_NE(s.qd(), nullptr);
    EXPECT_FALSE(s.qd()->m_outerFace.empty());
    // Null here means that the new room stands beside the others. The room-in-room tests further
    // down expect a face in this field, as there the surrounding room has to be reshaped too.
    EXPECT_EQ(s.qd()->m_containingFace, nullptr);
    // The overlap is cut away: the new room's outline starts at the first
    // room's lower wall.
    for (const CRealPoint& p : s.qd()->m_outline)
        EXPECT_GE(p.m_y, 3050 - 0.01);
    s.release(CMPoint(3000, 6000));
    EXPECT_EQ(s.qd(), nullptr);
    const auto floor = s.plan->m_GetCurrentFloor();
    ASSERT_EQ(floor->m_rooms.size(), 3u);
    EXPECT_EQ(s.topUndoLabel(), "Create room");
    EXPECT_TRUE(floor->m_mesh->m_IsValid());
    // The new room takes up 0 to 3000 of a wall that runs on to 4000. Sharing part of a longer
    // wall must not leave it with an additional wall piece.
    EXPECT_EQ(floor->m_rooms.back()->m_walls.size(), 4u);
}

// This drag of 300 by 300 is long enough to count as a drag but too small for a room. On a floor
// that already has rooms the tool then closes; on the plan's one empty floor it stays open, as
// tested below.
TEST(QuickDrawCreate, TooSmallCreatesNothingAndClosesTheTool)
{
    QuickDrawScene s;
    s.twoRooms();
    s.start();
    s.drag(CMPoint(0, 4000), CMPoint(300, 4300));
    s.release(CMPoint(300, 4300));
    EXPECT_EQ(s.qd(), nullptr);
    EXPECT_EQ(s.floor->m_rooms.size(), 2u);
}

TEST(QuickDrawCreate, AnInvalidMeshIsTakenBackWithTheMessage)
{
    QuickDrawScene s;
    s.twoRooms();
    s.start();
    s.drag(CMPoint(0, 3000), CMPoint(3000, 6000));
    // The mesh service is told to fail after the drag, so the preview is computed normally and it
    // is the release that meets the failure. The flag is lowered again right after it, so that the
    // checks work with a normal service.
    s.meshService.invalid = true;
    s.release(CMPoint(3000, 6000));
    s.meshService.invalid = false;
    // The undo put the plan back as loaded.
    EXPECT_EQ(s.plan->m_GetCurrentFloor()->m_rooms.size(), 2u);
    EXPECT_EQ(s.topUndoLabel(), "Initial load");
    ASSERT_FALSE(s.editor.m_state->m_validationMessages.empty());
    EXPECT_EQ(s.editor.m_state->m_validationMessages.back(), "QuickDraw room is invalid. See debug output for details.");
}

TEST(QuickDrawCreate, AFloorChangeDuringADragEndsTheToolUntouched)
{
    QuickDrawScene s;
    s.twoRooms();
    s.start();
    // Press and drag are called one by one here, since drag() leaves no room for a change between
    // them.
    s.tools->m_QuickDrawPress(s.editor, CMPoint(0, 3000));
    // The floor's mesh is replaced under the tool.
    s.floor->m_mesh = std::make_shared<Tarvex::mesh::Mesh>(s.floor.get());
    s.tools->m_QuickDrawDrag(s.editor, CMPoint(3000, 6000));
    EXPECT_EQ(s.qd(), nullptr);
    EXPECT_EQ(s.floor->m_rooms.size(), 2u);
}

// 2100000000 still fits in 32 bits, whose limit is 2147483647, but leaves little room for adding
// to it and makes very large products. The tool must live through such a pointer with an empty
// outer face, and a release without an outer face creates nothing.
TEST(QuickDrawCreate, AFarOutPointerMakesNoOutlineAndNoException)
{
    QuickDrawScene s;
    s.twoRooms();
    s.start();
    s.tools->m_QuickDrawPress(s.editor, CMPoint(0, 3000));
    EXPECT_NO_THROW(s.tools->m_QuickDrawDrag(s.editor, CMPoint(2100000000, 2100000000)));
    ASSERT_NE(s.qd(), nullptr);
    EXPECT_TRUE(s.qd()->m_outerFace.empty());
    s.release(CMPoint(2100000000, 2100000000));
    EXPECT_EQ(s.floor->m_rooms.size(), 2u);
}

TEST(QuickDrawCreate, ThePlansOnlyEmptyFloorKeepsTheToolAfterATooSmallShape)
{
    QuickDrawScene s;
    s.start();
    ASSERT_NE(s.qd(), nullptr);
    s.tools->m_QuickDrawPress(s.editor, CMPoint(0, 0));
    // Press and release at one point give a shape of no size. On the plan's one empty floor the
    // tool goes back to waiting, with m_pressed cleared, so the next press starts afresh.
    s.release(CMPoint(0, 0));
    ASSERT_NE(s.qd(), nullptr);
    EXPECT_FALSE(s.qd()->m_pressed);
    // Escape on that floor asks to cancel the plan (no question here): the
    // tool stays.
    s.key(KeyboardState::Escape);
    EXPECT_NE(s.qd(), nullptr);
    // The tool that survived both the tiny shape and Escape is used without another start(), which
    // proves that it is still in working order. Once a room exists, it closes as usual.
    s.drag(CMPoint(0, 0), CMPoint(3000, 3000));
    s.release(CMPoint(3000, 3000));
    EXPECT_EQ(s.qd(), nullptr);
    EXPECT_EQ(s.floor->m_rooms.size(), 1u);
}

// A room of 6000 x 5000 alone on its floor, with an item on its top wall
// and one on its right wall near the top.
struct RoomInRoomScene : QuickDrawScene {
    std::shared_ptr<CRoom> outer;
    std::shared_ptr<tarvex_test::FakeRoomItem> topItem;
    std::shared_ptr<tarvex_test::FakeRoomItem> rightItem;
    // Wall 0 is the top wall and wall 1 the right one. Both items sit far from the lower right
    // corner, so a room drawn in that corner shortens the right wall without reaching its item.
    void oneRoom()
    {
        outer = addRectangle(0, 0, 6000, 5000);
        topItem = addItem(outer, outer->m_walls[0], 1000);
        rightItem = addItem(outer, outer->m_walls[1], 1000);
        topItem->m_size = 800;
        rightItem->m_size = 800;
        buildMesh();
        Undo::m_SaveUndo(editor.m_undo, editor, "Initial load");
    }
    // The item's place on the plan: along its wall from the wall's start.
    static CRealPoint placeOf(const tarvex_test::FakeRoomItem& item)
    {
        const auto wall = item.m_wall.lock();
        if (!wall)
            return {};
        const CRealPoint start(wall->m_start.m_x, wall->m_start.m_y);
        const CRealPoint v(wall->m_vector.m_x, wall->m_vector.m_y);
        const double length = v.m_Length();
        return length > 0 ? start + v * (item.m_onSide / length) : start;
    }
};

// The first pair that names a floor edge keeps it, and later ones lose the link but stay in the
// list. For 0, 1, 0, 2, 1 the third and fifth entries become empty, giving 0, 1, -, 2, -. Empty
// links are not repeats of one another, and the order and number of pairs do not change.
TEST(QuickDrawRoomInRoom, ClearRepeatedLinksKeepsEachFloorEdgeOnce)
{
    auto mesh = std::make_shared<Tarvex::mesh::Mesh>(nullptr);
    std::vector<std::shared_ptr<Tarvex::mesh::MeshEdge>> e;
    // The pairs hand out their edges through lock(), so this vector has to keep the edges alive
    // while the pairs are compared.
    for (int i = 0; i < 3; ++i)
        e.push_back(std::make_shared<Tarvex::mesh::MeshEdge>(mesh.get()));
    struct Case {
        const char* name;
        std::vector<int> floorEdges; // -1: none
        std::vector<int> expected;
    };
    for (const Case& c : std::vector<Case>{
             {"all different", {0, 1, 2}, {0, 1, 2}},
             {"a repeat right after", {0, 0, 1}, {0, -1, 1}},
             {"a repeat further on", {0, 1, 0, 2, 1}, {0, 1, -1, 2, -1}},
             {"gaps are left alone", {-1, 0, -1, 0}, {-1, 0, -1, -1}},
             {"empty", {}, {}},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<Tarvex::mesh::EdgeCorrespondence> pairs;
        // All pairs share the copy edge e[0] on purpose: a repeated copy edge is no reason to
        // clear anything, and the check below expects it untouched in each pair.
        for (int index : c.floorEdges)
            pairs.push_back({e[0], index < 0 ? nullptr : e[static_cast<size_t>(index)]});
        ClearRepeatedLinks(pairs);
        ASSERT_EQ(pairs.size(), c.expected.size());
        for (size_t i = 0; i < pairs.size(); ++i) {
            EXPECT_EQ(pairs[i].m_floorEdge.lock(), c.expected[i] < 0 ? nullptr : e[static_cast<size_t>(c.expected[i])])
                << "pair " << i;
            EXPECT_EQ(pairs[i].m_copyEdge.lock(), e[0]);
        }
    }
}

// The drag starts in the lower right corner and ends at (3500, 3000), inside the room. The outer
// room keeps shortened right and lower walls and gains two walls around the new room, so 4 becomes
// 6.
TEST(QuickDrawRoomInRoom, ARoomInACornerLeavesTheOuterRoomLShapedWithItsItems)
{
    RoomInRoomScene s;
    s.oneRoom();
    // Both places are taken before the tool starts, since afterwards the items may hang on other
    // wall objects.
    const CRealPoint topBefore = RoomInRoomScene::placeOf(*s.topItem);
    const CRealPoint rightBefore = RoomInRoomScene::placeOf(*s.rightItem);
    s.start();
    s.drag(CMPoint(6000, 5000), CMPoint(3500, 3000));
    ASSERT_NE(s.qd(), nullptr);
    ASSERT_NE(s.qd()->m_containingFace, nullptr);
    ASSERT_FALSE(s.qd()->m_outerFace.empty());
    s.release(CMPoint(3500, 3000));
    EXPECT_EQ(s.qd(), nullptr);
    ASSERT_EQ(s.floor->m_rooms.size(), 2u);
    EXPECT_EQ(s.topUndoLabel(), "Create room");
    EXPECT_TRUE(s.floor->m_mesh->m_IsValid());
    EXPECT_TRUE(s.editor.m_state->m_validationMessages.empty());
    // The outer room goes round the new one: six walls.
    EXPECT_EQ(s.outer->m_walls.size(), 6u);
    const auto inner = s.floor->m_rooms.back();
    EXPECT_EQ(inner->m_walls.size(), 4u);
    EXPECT_FALSE(inner->m_createdFromPoints.empty());
    // The items stay on the outer room's walls where they stood.
    for (const auto& item : {s.topItem, s.rightItem}) {
        const auto wall = item->m_wall.lock();
        ASSERT_NE(wall, nullptr);
        // Checks both ends of the link: the item's wall must be one that the outer room has now,
        // and the outer room must still list the item. An item left on a replaced wall, or handed
        // to the new room, would fail here.
        EXPECT_NE(std::find(s.outer->m_walls.begin(), s.outer->m_walls.end(), wall), s.outer->m_walls.end());
        EXPECT_NE(std::find(s.outer->m_items.begin(), s.outer->m_items.end(), item), s.outer->m_items.end());
    }
    const CRealPoint topAfter = RoomInRoomScene::placeOf(*s.topItem);
    const CRealPoint rightAfter = RoomInRoomScene::placeOf(*s.rightItem);
    EXPECT_NEAR(topAfter.m_x, topBefore.m_x, 1.0);
    EXPECT_NEAR(topAfter.m_y, topBefore.m_y, 1.0);
    EXPECT_NEAR(rightAfter.m_x, rightBefore.m_x, 1.0);
    EXPECT_NEAR(rightAfter.m_y, rightBefore.m_y, 1.0);
    // One undo takes both rooms back to the one room as loaded.
    s.queue(std::make_shared<Undo::UndoStep>());
    EXPECT_EQ(s.plan->m_GetCurrentFloor()->m_rooms.size(), 1u);
}

// The new room stands in the middle of the lower wall. That wall becomes two pieces and three
// walls go round the new room, so the count is 4 - 1 + 2 + 3 = 8.
TEST(QuickDrawRoomInRoom, ARoomAlongOneWallLeavesAUShapedRoom)
{
    RoomInRoomScene s;
    s.oneRoom();
    s.start();
    s.drag(CMPoint(2000, 5000), CMPoint(4000, 3000));
    ASSERT_NE(s.qd(), nullptr);
    ASSERT_NE(s.qd()->m_containingFace, nullptr);
    s.release(CMPoint(4000, 3000));
    ASSERT_EQ(s.floor->m_rooms.size(), 2u);
    EXPECT_TRUE(s.floor->m_mesh->m_IsValid());
    EXPECT_EQ(s.outer->m_walls.size(), 8u);
    EXPECT_EQ(s.topUndoLabel(), "Create room");
}

TEST(QuickDrawRoomInRoom, ADragAcrossTheRoomKeepsTheLastOnePieceOutline)
{
    RoomInRoomScene s;
    s.oneRoom();
    s.start();
    s.tools->m_QuickDrawPress(s.editor, CMPoint(2000, 5000));
    s.tools->m_QuickDrawDrag(s.editor, CMPoint(3000, 3000));
    ASSERT_NE(s.qd(), nullptr);
    // A copy, because the next move works on the same field and the comparison needs the value
    // from before it.
    const std::vector<CRealPoint> kept = s.qd()->m_outline;
    ASSERT_FALSE(kept.empty());
    // Across to the top wall (snapped onto its line): the rest would fall in
    // two; the outline stays.
    s.tools->m_QuickDrawDrag(s.editor, CMPoint(3000, 0));
    ASSERT_NE(s.qd(), nullptr);
    EXPECT_EQ(s.qd()->m_outline, kept);
    s.release(CMPoint(3000, 0));
    ASSERT_EQ(s.floor->m_rooms.size(), 2u);
    EXPECT_TRUE(s.floor->m_mesh->m_IsValid());
    double top = 1e9;
    for (const CRealPoint& p : s.floor->m_rooms.back()->m_createdFromPoints)
        top = std::min(top, p.m_y);
    // y grows downwards, so the smallest y is the room's top. The kept outline ends near 3000,
    // whereas one taken from the last pointer position would reach up to the top wall near 0. The
    // limit of 2500 tells the two apart without depending on wall thickness.
    EXPECT_GT(top, 2500.0);
}

TEST(QuickDrawRoomInRoom, AnInvalidResultIsTakenBackWithTheMessage)
{
    RoomInRoomScene s;
    s.oneRoom();
    s.start();
    s.drag(CMPoint(6000, 5000), CMPoint(3500, 3000));
    s.meshService.invalid = true;
    s.release(CMPoint(3500, 3000));
    s.meshService.invalid = false;
    // In this path the outer room had been reshaped before the mesh was found invalid, so the
    // take-back has more to restore than the removal of one new room.
    EXPECT_EQ(s.plan->m_GetCurrentFloor()->m_rooms.size(), 1u);
    EXPECT_EQ(s.topUndoLabel(), "Initial load");
    ASSERT_FALSE(s.editor.m_state->m_validationMessages.empty());
    EXPECT_EQ(s.editor.m_state->m_validationMessages.back(), "QuickDraw room is invalid. See debug output for details.");
}

TEST(QuickDrawRoomInRoom, AnOutlineThatWouldSplitTheRoomCreatesNothing)
{
    RoomInRoomScene s;
    s.oneRoom();
    s.start();
    s.drag(CMPoint(6000, 5000), CMPoint(3500, 3000));
    ASSERT_NE(s.qd(), nullptr);
    // A band straight across the room leaves two pieces.
    s.qd()->m_outline = {{-100, 2000}, {6100, 2000}, {6100, 3000}, {-100, 3000}};
    EXPECT_EQ(QuickDrawFinish::CreateRoomInRoom(s.editor, *s.qd()), nullptr);
    EXPECT_EQ(s.floor->m_rooms.size(), 1u);
    EXPECT_EQ(s.outer->m_walls.size(), 4u);
    EXPECT_EQ(s.undoCount(), 1u);
}

} // namespace

namespace {

using Tarvex::editor::lidar::LidarRoom;

struct LidarScene : tarvex_test::RealMeshCreatorScene {
    // A null room is accepted and stands for a start without a room to come from. The passes run
    // the queued action, but the scan itself waits for the clock, which the test advances by hand.
    void startFrom(const std::shared_ptr<CRoom>& fromRoom)
    {
        editor.m_QueueActionWithSource(std::make_shared<LidarRoom::StartLidarAfterMessage>(fromRoom), "test");
        editor.m_RunScheduledPasses();
    }
};

TEST(LidarStart, TheScanFollowsTheMessageAfterHalfASecondWithTheKindsText)
{
    struct Row {
        int floors;
        bool rooms;
        const char* start;
    };
    // The start text depends on the plan: no rooms, rooms on the single floor, or a second floor
    // that is current. The rows hold just the beginning of each text.
    const Row rows[] = {
        {1, false, "Tap a wall at the FRONT of the property."},
        {1, true, "Starting from the middle of your current room, go through to\r\n"},
        {2, false, "Starting from the middle of your current room, go to the\r\nfloor"},
    };
    for (const Row& row : rows) {
        LidarScene s;
        if (row.rooms)
            s.addRectangle(0, 0, 4000, 3000);
        if (row.floors == 2) {
            auto upper = CFloor::m_Create(*s.plan);
            s.plan->m_floors.push_back(upper);
            s.plan->m_currentFloor = upper;
        }
        s.startFrom(nullptr);
        EXPECT_TRUE(s.editor.m_lidarScans.empty()) << row.start;
        // The clock goes to 400 and then to 600, so the half second lies between the two checks. A
        // scan that began with the message would be caught by the first ones.
        s.editor.m_AdvanceClock(400);
        EXPECT_TRUE(s.editor.m_lidarScans.empty()) << row.start;
        s.editor.m_AdvanceClock(200);
        ASSERT_EQ(s.editor.m_lidarScans.size(), 1u) << row.start;
        // rfind with position 0 can match at the very beginning alone, so this is a test for a
        // prefix.
        EXPECT_EQ(s.editor.m_lidarScans[0].rfind(row.start, 0), 0u) << s.editor.m_lidarScans[0];
    }
}

TEST(LidarStart, ARoomDeletedMeanwhileClearsTheRecord)
{
    LidarScene s;
    auto room = s.addRectangle(0, 0, 4000, 3000);
    s.startFrom(room);
    s.editor.m_AdvanceClock(600);
    EXPECT_EQ(s.tools->m_GetLidarRoom().lock(), room);
    // The room is deleted before the action runs.
    auto action = std::make_shared<LidarRoom::StartLidarAfterMessage>(room);
    s.floor->m_rooms.clear();
    room.reset();
    s.editor.m_QueueActionWithSource(action, "test");
    s.editor.m_RunScheduledPasses();
    s.editor.m_AdvanceClock(600);
    // The missing room does not stop the scan. The count is one from the first start and one from
    // this one.
    EXPECT_EQ(s.editor.m_lidarScans.size(), 2u);
    EXPECT_TRUE(s.tools->m_GetLidarRoom().expired());
}

} // namespace

namespace {

using Tarvex::editor::DeleteSplits;
using Tarvex::editor::IsStraightThroughVertex;

struct SplitScene : tarvex_test::RealMeshCreatorScene {
    // The edge of the mesh from a to b (vertices on the walls' centre lines).
    std::shared_ptr<Tarvex::mesh::MeshEdge> edgeFrom(const CRealPoint& a, const CRealPoint& b)
    {
        for (const auto& edge : floor->m_mesh->m_edges)
            if (edge->m_GetStartPoint() == a && edge->m_GetEndPoint() == b)
                return edge;
        return nullptr;
    }
    // Splits the edge (and its opposite) at the point; the new vertex.
    std::shared_ptr<Tarvex::mesh::MeshVertex> split(const CRealPoint& a, const CRealPoint& b, const CRealPoint& at)
    {
        const auto edge = edgeFrom(a, b);
        // The opposite is fetched before the split, while the two edges still match from end to
        // end. It is null for an edge that has nothing on its other side.
        const auto opposite = edge ? edge->m_GetOpposite() : nullptr;
        if (!edge)
            return nullptr;
        const auto made = floor->m_mesh->m_SplitEdgeAtPoint(*edge, at);
        Tarvex::mesh::MeshVertex* vertex = made ? made->m_start : nullptr;
        // The other side is split at the vertex just made and not at the point again, so that both
        // sides of the wall meet in one vertex instead of two in the same place.
        if (opposite && vertex)
            floor->m_mesh->m_SplitEdgeAtVertex(*opposite, vertex);
        // After the split the shorter edges need new partners, and the geometry is worked out from
        // the finished links, so the opposites come first.
        floor->m_mesh->m_CalculateOpposites(edge->m_GetFace().get());
        floor->m_mesh->m_CalculateGeometry(plan->m_GetThicknesses());
        // The edge knows its start as a plain pointer. The search finds the mesh's own shared
        // pointer to it, which callers need for a weak reference or for the delete action.
        for (const auto& v : floor->m_mesh->m_vertices)
            if (v.get() == vertex)
                return v;
        return nullptr;
    }
    void remove(const std::shared_ptr<Tarvex::mesh::MeshVertex>& vertex)
    {
        editor.m_QueueActionWithSource(std::make_shared<DeleteSplits>(vertex), "test");
        editor.m_RunScheduledPasses();
    }
};

TEST(DeleteSplit, ASplitOnAnOutsideWallGoesAndTheChangeIsAnUndoStep)
{
    SplitScene s;
    s.addRectangle(0, 0, 4000, 3000);
    s.buildMesh();
    Undo::m_SaveUndo(s.editor.m_undo, s.editor, "Initial load");
    const size_t before = s.floor->m_mesh->m_vertices.size();
    // The lower wall's centre line runs from (4050, 3050) to (-50, 3050).
    auto vertex = s.split(CRealPoint(4050, 3050), CRealPoint(-50, 3050), CRealPoint(2000, 3050));
    ASSERT_NE(vertex, nullptr);
    ASSERT_EQ(s.floor->m_mesh->m_vertices.size(), before + 1);
    std::weak_ptr<Tarvex::mesh::MeshVertex> held = vertex;
    s.remove(vertex);
    // The test's own reference has to go before the check. That the vertex then expires shows that
    // neither the mesh nor the action or undo data is still holding it.
    vertex.reset();
    EXPECT_TRUE(held.expired());
    EXPECT_EQ(s.floor->m_mesh->m_vertices.size(), before);
    EXPECT_TRUE(s.floor->m_mesh->m_IsValid());
    EXPECT_EQ(s.floor->m_rooms.front()->m_walls.size(), 4u);
    EXPECT_EQ(s.topUndoLabel(), "Delete split");
}

TEST(DeleteSplit, ASplitOnASharedWallGoesFromBothRooms)
{
    SplitScene s;
    s.addRectangle(0, 0, 4000, 3000);
    s.addRectangle(4100, 0, 3900, 3000);
    s.buildMesh();
    const size_t before = s.floor->m_mesh->m_vertices.size();
    auto vertex = s.split(CRealPoint(4050, -50), CRealPoint(4050, 3050), CRealPoint(4050, 1500));
    // split() returns null without touching the mesh when no edge runs in the given direction, so
    // trying the other direction starts from the same state.
    if (!vertex)
        vertex = s.split(CRealPoint(4050, 3050), CRealPoint(4050, -50), CRealPoint(4050, 1500));
    ASSERT_NE(vertex, nullptr);
    // One edge for each of the two rooms starts at the new vertex, which confirms that the split
    // is really shared before it is removed.
    EXPECT_EQ(s.floor->m_mesh->m_GetEdgesStartingAtVertex(vertex.get()).size(), 2u);
    s.remove(vertex);
    EXPECT_EQ(s.floor->m_mesh->m_vertices.size(), before);
    EXPECT_TRUE(s.floor->m_mesh->m_IsValid());
}

TEST(DeleteSplit, ABentVertexStaysAndAStraightWallNearDueWestCounts)
{
    SplitScene s;
    s.addRectangle(0, 0, 4000, 3000);
    s.buildMesh();
    auto vertex = s.split(CRealPoint(4050, 3050), CRealPoint(-50, 3050), CRealPoint(2000, 3050));
    ASSERT_NE(vertex, nullptr);
    const auto faces = s.floor->m_mesh->m_GetFacesAtVertex(vertex.get());
    // The lower wall runs due west: one half a hair above, the other a
    // hair below the axis (angles near +pi and -pi) is still straight.
    vertex->m_point = CRealPoint(2000, 3050.001);
    EXPECT_TRUE(IsStraightThroughVertex(faces, *vertex));
    // Bent by two degrees: a corner, left alone.
    vertex->m_point = CRealPoint(2000, 3050 + 2050 * 0.035);
    EXPECT_FALSE(IsStraightThroughVertex(faces, *vertex));
    const size_t count = s.floor->m_mesh->m_vertices.size();
    s.remove(vertex);
    EXPECT_EQ(s.floor->m_mesh->m_vertices.size(), count);
}

} // namespace

namespace {

using QuickDrawSceneB = QuickDrawScene;

TEST(QuickDrawTypedSize, ARectangleOfTheTypedInsideSizeFollowsThePointerAndMarksItsSides)
{
    QuickDrawSceneB s;
    s.twoRooms();
    s.start();
    QuickDraw& q = *s.qd();
    // The size is set directly, as if it had been typed and confirmed. From then on a hover is
    // enough to build the shape and sets m_pressed without a button, so the following click merely
    // places the room.
    q.m_typedWidth = 3000;
    q.m_typedHeight = 4000;
    // Far from every wall and corner: nothing snaps.
    s.tools->m_QuickDrawHover(s.editor, CMPoint(20000, 20000));
    ASSERT_NE(s.qd(), nullptr);
    EXPECT_TRUE(q.m_pressed);
    ASSERT_EQ(q.m_shape.size(), 4u);
    // The shape runs along the middle of the walls: each side is the typed
    // length plus the internal thickness, its first corner the pointer less
    // half the typed size.
    EXPECT_DOUBLE_EQ(q.m_shape[0].m_x, 20000 - 1500);
    EXPECT_DOUBLE_EQ(q.m_shape[0].m_y, 20000 - 2000);
    EXPECT_DOUBLE_EQ(q.m_shape[2].m_x - q.m_shape[0].m_x, 3000 + 100);
    EXPECT_DOUBLE_EQ(q.m_shape[2].m_y - q.m_shape[0].m_y, 4000 + 100);
    // The two horizontal sides carry the width, the vertical ones the height.
    ASSERT_EQ(q.m_typedSides.size(), 4u);
    int widths = 0;
    int heights = 0;
    // The sides are counted by value, so the test does not depend on which side the list begins
    // with.
    for (int32_t side : q.m_typedSides) {
        widths += side == 3000 ? 1 : 0;
        heights += side == 4000 ? 1 : 0;
    }
    EXPECT_EQ(widths, 2);
    EXPECT_EQ(heights, 2);
    // The room inside is exactly the typed size.
    EXPECT_NEAR(std::fabs(q.m_innerFace[0].m_x - q.m_innerFace[2].m_x), 3000, 0.01);
    EXPECT_NEAR(std::fabs(q.m_innerFace[0].m_y - q.m_innerFace[2].m_y), 4000, 0.01);
    s.tools->m_QuickDrawPress(s.editor, CMPoint(20000, 20000));
    s.release(CMPoint(20000, 20000));
    ASSERT_EQ(s.plan->m_GetCurrentFloor()->m_rooms.size(), 3u);
    EXPECT_EQ(s.topUndoLabel(), "Create room");
}

TEST(QuickDrawTypedSize, HelpLinesFollowTheState)
{
    QuickDrawSceneB s;
    s.twoRooms();
    s.start();
    QuickDraw& q = *s.qd();
    const std::string metres = FormatMeasurement(3500, kMeasurementMetres, false);
    struct Row {
        const char* text;
        bool pressed;
        bool suggesting;
        std::string expected;
    };
    // The rows switch on one state at a time. Text that can't be read gives an empty line and not
    // the default, so the user sees that the typed characters have no meaning yet.
    const Row rows[] = {
        {"", false, true, "Click to finish"},
        {"abc", false, false, ""},
        {"3.5", false, false, metres + " (press Enter or x for height)"},
        {"3.5x", false, false, metres + " x ?"},
        {"", true, false, "Drag to size"},
        {"", false, false, "the default"},
    };
    for (const Row& row : rows) {
        q.m_sizeText = row.text;
        q.m_pressed = row.pressed;
        q.m_suggesting = row.suggesting;
        // Start and current point are made equal, so a drag of no length is what the pressed row
        // describes. This is the state in which the line asks for a drag.
        q.m_startPoint = q.m_currentPoint;
        EXPECT_EQ(q.getToolbarHelpText(s.editor, "the default"), row.expected) << row.text;
    }
}

TEST(QuickDrawSuggestion, ShiftOverAnOutsideWallSuggestsARoomAlongIt)
{
    QuickDrawSceneB s;
    s.twoRooms();
    s.start();
    QuickDraw& q = *s.qd();
    s.editor.m_state->m_keyModifiers = 1;
    // Just below the first room's lower wall (centre line at 3050): lined up
    // in y with its corners, then on the wall.
    s.tools->m_QuickDrawHover(s.editor, CMPoint(200, 3100));
    // The modifier is released before the checks, which shows that a suggestion stays until a
    // pointer move or key changes it. The state is shared by the editor, so it would otherwise
    // affect later calls as well.
    s.editor.m_state->m_keyModifiers = 0;
    ASSERT_NE(s.qd(), nullptr);
    EXPECT_TRUE(q.m_suggesting);
    EXPECT_TRUE(q.m_pressed);
    EXPECT_EQ(q.getToolbarHelpText(s.editor, "d"), "Click to finish");
    EXPECT_FALSE(q.m_outerFace.empty());
    // Any key leaves the suggestion.
    s.key(KeyboardState::Character, 'a');
    EXPECT_FALSE(q.m_suggesting);
    EXPECT_FALSE(q.m_pressed);
}

TEST(QuickDrawSuggestion, APressIsIgnoredAndTheReleaseMakesTheSuggestedRoom)
{
    QuickDrawSceneB s;
    s.twoRooms();
    s.start();
    s.editor.m_state->m_keyModifiers = 1;
    s.tools->m_QuickDrawHover(s.editor, CMPoint(200, 3100));
    ASSERT_TRUE(s.qd() && s.qd()->m_suggesting);
    // A copy of the suggested shape. An ordinary press would begin a new shape at the pointer, and
    // the comparison of corner 2 shows that this one did not.
    const auto shape = s.qd()->m_shape;
    s.tools->m_QuickDrawPress(s.editor, CMPoint(200, 3100));
    EXPECT_EQ(s.qd()->m_shape[2].m_x, shape[2].m_x);
    s.release(CMPoint(200, 3100));
    s.editor.m_state->m_keyModifiers = 0;
    const auto floor = s.plan->m_GetCurrentFloor();
    ASSERT_EQ(floor->m_rooms.size(), 3u);
    // Along the wall, below it.
    for (const CRealPoint& p : floor->m_rooms.back()->m_createdFromPoints)
        EXPECT_GE(p.m_y, 3050 - 0.01);
}

} // namespace

namespace {

using tarvex_test::OpRecordingDrawing;

int QuickDrawCountOps(const OpRecordingDrawing& drawing, const std::string& kind, int colour)
{
    int count = 0;
    for (const auto& op : drawing.ops)
        count += op.kind == kind && op.colour == colour ? 1 : 0;
    return count;
}

// The three blocks use one scene and depend on their order: hover, then press with a short move,
// then the long move of the same drag. Each paints on a fresh recording, so the counts start from
// zero.
TEST(QuickDrawPreview, HoverShortDragAndOutline)
{
    QuickDrawScene s;
    s.twoRooms();
    s.start();
    {
        SCOPED_TRACE("hover: the green square at the pointer");
        s.tools->m_QuickDrawHover(s.editor, CMPoint(2000, 6000));
        OpRecordingDrawing drawing;
        drawing.m_mapping = s.plan->m_mapping;
        s.tools->m_DrawQuickDraw(s.editor, drawing, true);
        EXPECT_EQ(QuickDrawCountOps(drawing, "fillRectangle", 0x008000), 1);
    }
    {
        SCOPED_TRACE("a drag too short: the black square, no room");
        s.tools->m_QuickDrawPress(s.editor, CMPoint(2000, 6000));
        s.tools->m_QuickDrawDrag(s.editor, CMPoint(2010, 6010));
        OpRecordingDrawing drawing;
        drawing.m_mapping = s.plan->m_mapping;
        s.tools->m_DrawQuickDraw(s.editor, drawing, true);
        EXPECT_EQ(QuickDrawCountOps(drawing, "fillRectangle", 0x000000), 1);
    }
    {
        SCOPED_TRACE("a long drag: the room's inside filled white");
        s.tools->m_QuickDrawDrag(s.editor, CMPoint(5000, 9000));
        OpRecordingDrawing drawing;
        drawing.m_mapping = s.plan->m_mapping;
        s.tools->m_DrawQuickDraw(s.editor, drawing, true);
        ASSERT_NE(s.qd(), nullptr);
        bool inside = false;
        // White is used for other fills too, so the shape is checked as well: four corners and
        // more than 2000 between the opposite ones in y. The drag from 6000 to 9000 gives nearly
        // 3000.
        for (const auto& op : drawing.ops)
            inside = inside || (op.kind == "fillPolygon" && op.colour == 0xFFFFFF && op.points.size() == 4
                                && std::fabs(op.points[0].m_y - op.points[2].m_y) > 2000);
        EXPECT_TRUE(inside);
    }
}

} // namespace

namespace {

using tarvex_test::OpRecordingDrawing;

// The tool's picture on a recording surface with the plan's mapping.
std::unique_ptr<OpRecordingDrawing> QuickDrawPaint(QuickDrawScene& s)
{
    auto drawing = std::make_unique<OpRecordingDrawing>();
    drawing->m_mapping = s.plan->m_mapping;
    s.tools->m_DrawQuickDraw(s.editor, *drawing, true);
    return drawing;
}

TEST(QuickDrawPreviewSteps, TypedSizeLabelColoursFollowTheDifference)
{
    struct Case {
        double difference;
        int colour;
    };
    // Red is the lowest byte. Up to 50 the colour stays 0x00CC33, then red rises from 51 to 255
    // and green falls from 204 to 0 until 250. At 150, half way, both have moved by 102, giving
    // 153 and 102, or 0x006699. At 125 the share is 75 / 200, and both come to 127.5, rounded to
    // 0x80. Beyond 250 it stays red.
    for (const Case c : {Case{0, 0x00CC33}, Case{20, 0x00CC33}, Case{49.9, 0x00CC33}, Case{50, 0x00CC33},
                         Case{150, 0x006699}, Case{125, 0x008080}, Case{250, 0x0000FF}, Case{300, 0x0000FF}}) {
        EXPECT_EQ(QuickDrawTypedSizeColour(c.difference), c.colour) << c.difference;
    }
}

TEST(QuickDrawPreviewSteps, TheHintImageShowsOnlyOnAFloorWithRooms)
{
    for (const bool rooms : {true, false}) {
        SCOPED_TRACE(rooms ? "with rooms" : "empty floor");
        QuickDrawScene s;
        if (rooms)
            s.twoRooms();
        // The image is placed from the right edge of the client area, so the width is set to a
        // known value before painting. With 1000 the left side is at 709.
        s.editor.m_clientRect = CMRect(0, 0, 1000, 700);
        s.start();
        s.tools->m_QuickDrawHover(s.editor, CMPoint(2000, 6000));
        const auto painted = QuickDrawPaint(s);
        const OpRecordingDrawing& drawing = *painted;
        const auto images = drawing.of("image");
        ASSERT_EQ(images.size(), rooms ? 1u : 0u);
        if (rooms) {
            EXPECT_EQ(images[0].text, "quickdraw_tooltip.png");
            EXPECT_DOUBLE_EQ(images[0].rect.m_left, 1000 - 291);
            EXPECT_DOUBLE_EQ(images[0].rect.m_top, 10);
        }
    }
}

TEST(QuickDrawPreviewSteps, ThePlanScaleShowsOnlyOnAnEmptyFloorWithItsSwitch)
{
    struct Case {
        const char* name;
        bool rooms;
        bool option;
        bool scale;
    };
    for (const Case c : {Case{"empty floor, option", false, true, true}, Case{"rooms, option", true, true, false},
                         Case{"empty floor, no option", false, false, false}}) {
        SCOPED_TRACE(c.name);
        QuickDrawScene s;
        if (c.rooms)
            s.twoRooms();
        if (c.option)
            s.editor.m_ApplyCommandLine({"/showQuickDrawPlanScale"});
        s.editor.m_clientRect = CMRect(0, 0, 1000, 700);
        s.start();
        s.tools->m_QuickDrawHover(s.editor, CMPoint(2000, 6000));
        const auto painted = QuickDrawPaint(s);
        const OpRecordingDrawing& drawing = *painted;
        // The scale lines are grey arrowed bodies.
        EXPECT_EQ(drawing.count("fillPolygon", 0xA4A4A4) > 0, c.scale);
        // Each labelled with its length.
        EXPECT_EQ(drawing.count("fillRectangle", 0xC0C0C0) >= 2, c.scale);
    }
}

TEST(QuickDrawPreviewSteps, TheFloorBelowShowsAsAPaleGreenGhostOnAnUpperFloorOnly)
{
    for (const bool upper : {true, false}) {
        SCOPED_TRACE(upper ? "upper floor" : "main floor");
        QuickDrawScene s;
        s.twoRooms();
        if (upper) {
            const auto above = s.plan->m_AddFloor(1);
            // The new floor is made current before start(), because the tool takes its mesh from
            // the current floor. It is empty itself, so whatever is drawn in the ghost colour
            // comes from the floor below.
            s.plan->m_currentFloor = above;
        }
        s.start();
        ASSERT_NE(s.qd(), nullptr);
        s.tools->m_QuickDrawHover(s.editor, CMPoint(2000, 6000));
        const auto painted = QuickDrawPaint(s);
        const OpRecordingDrawing& drawing = *painted;
        int ghost = 0;
        for (const auto& op : drawing.ops)
            ghost += op.colour == 0xC1E9C7 ? 1 : 0;
        EXPECT_EQ(ghost > 0, upper);
    }
}

TEST(QuickDrawPreviewSteps, AShapeTooSmallShowsADarkRedBandAndALargeOneBlack)
{
    for (const bool large : {true, false}) {
        SCOPED_TRACE(large ? "large" : "too small");
        QuickDrawScene s;
        s.twoRooms();
        s.start();
        // The small drag is the same 300 by 300 that creates no room on release. Here it still has
        // an outer face, so the preview can show the refusal in colour before the button is let
        // go.
        const CMPoint to = large ? CMPoint(3000, 6000) : CMPoint(300, 4300);
        s.drag(CMPoint(0, 4000), to);
        ASSERT_NE(s.qd(), nullptr);
        ASSERT_TRUE(s.qd()->IsDragLongEnough(s.editor));
        ASSERT_FALSE(s.qd()->m_outerFace.empty());
        const auto painted = QuickDrawPaint(s);
        const OpRecordingDrawing& drawing = *painted;
        std::vector<tarvex_test::DrawOp> bands;
        for (const auto& op : drawing.of("fillPolygonWithHoles"))
            if (op.points == s.qd()->m_outerFace)
                bands.push_back(op);
        ASSERT_EQ(bands.size(), 1u);
        EXPECT_EQ(bands[0].colour, large ? 0x000000 : 0x000080);
        EXPECT_EQ(bands[0].alpha1, 1);
        // Four inside sides, each labelled with its length in grey.
        EXPECT_EQ(drawing.count("fillRectangle", 0xFFFFFF) >= 4, true);
    }
}

TEST(QuickDrawPreviewSteps, TypedSidesAreLabelledWithTheTypedSizeInTheirColour)
{
    QuickDrawScene s;
    s.twoRooms();
    s.start();
    QuickDraw& q = *s.qd();
    q.m_typedWidth = 3000;
    q.m_typedHeight = 4000;
    s.tools->m_QuickDrawHover(s.editor, CMPoint(20000, 20000));
    ASSERT_NE(s.qd(), nullptr);
    ASSERT_TRUE(q.m_pressed);
    // The vertical sides stretched by 150 from the typed height.
    for (CRealPoint& p : q.m_innerFace)
        if (p.m_y > 20000)
            p.m_y += 150;
    const auto painted = QuickDrawPaint(s);
        const OpRecordingDrawing& drawing = *painted;
    // Two width labels green (exact), two height labels half way to red.
    EXPECT_EQ(drawing.count("fillRectangle", 0x00CC33), 2);
    EXPECT_EQ(drawing.count("fillRectangle", 0x006699), 2);
    EXPECT_EQ(drawing.count("fillRectangle", 0x808080), 0);
}

TEST(QuickDrawPreviewSteps, CornerCoordinatesInTheDrawingModeOnly)
{
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        QuickDrawScene s;
        s.twoRooms();
        s.editor.m_displaySwitches.m_drawMode = mode;
        s.start();
        s.drag(CMPoint(0, 4000), CMPoint(3000, 6000));
        ASSERT_NE(s.qd(), nullptr);
        const auto painted = QuickDrawPaint(s);
        const OpRecordingDrawing& drawing = *painted;
        const auto& inner = s.qd()->m_innerFace;
        ASSERT_EQ(inner.size(), 4u);
        // The label shows whole numbers with the fraction cut off, not rounded, so the expected
        // text is made with the same cast.
        const std::string corner = std::to_string(static_cast<long long>(inner[0].m_x)) + ", "
            + std::to_string(static_cast<long long>(inner[0].m_y));
        EXPECT_EQ(drawing.hasText(corner), mode == 1);
        EXPECT_EQ(drawing.count("line", 0x00FF00), mode == 1 ? 4 : 0);
    }
}

TEST(QuickDrawPreviewSteps, AGuideLongerThan100GetsATickAndItsLength)
{
    QuickDrawScene s;
    s.twoRooms();
    s.start();
    s.tools->m_QuickDrawHover(s.editor, CMPoint(2000, 6000));
    ASSERT_NE(s.qd(), nullptr);
    QuickDraw& q = *s.qd();
    // A guide is a start and a vector. The first runs from (2000, 3050) by 2950 to (2000, 6000),
    // the second is just 50 long. They are set after the hover, which works out guides of its own.
    q.m_guideX = QuickDrawGuide{CRealPoint(2000, 3050), CRealPoint(0, 2950)};
    q.m_guideY = QuickDrawGuide{CRealPoint(2000, 6000), CRealPoint(50, 0)};
    const auto painted = QuickDrawPaint(s);
        const OpRecordingDrawing& drawing = *painted;
    const auto grey = drawing.of("line", 0x808080);
    // The long guide: its line and the tick across its end; the short one
    // nothing.
    ASSERT_EQ(grey.size(), 2u);
    EXPECT_DOUBLE_EQ(grey[1].points[0].m_y, 6000);
    EXPECT_DOUBLE_EQ(grey[1].points[1].m_y, 6000);
    // The tick's length on the plan shrinks as the scale grows, so that it keeps about the same
    // size on the screen. It lies across a vertical guide, so both its ends have y = 6000.
    const double tick = static_cast<double>(2000000 / s.plan->m_mapping.m_scale);
    EXPECT_NEAR(std::fabs(grey[1].points[1].m_x - grey[1].points[0].m_x), tick, 1e-6);
}

} // namespace

namespace {

// A panel standing on the screen where the test puts it.
class QuickDrawPlacedPanel : public FramePanel {
public:
    explicit QuickDrawPlacedPanel(const CMRect& rect) : m_rect(rect) { }
    std::string m_GetName() const override { return "placed"; }
    void m_BuildUI(CQVRBaseApp_Edit&, PrepareToDraw&, const CMRect&, CQVRDrawTextMeasurer*, int, int, int, int) override
    {
    }
    void m_Draw(CQVRBaseApp_Edit&, Tarvex::Drawing&, int, int, int) override { }
    // The release test needs nothing from the panel but this rectangle, which is why the other
    // overrides are empty.
    CMRect m_GetScreenRect() const override { return m_rect; }

private:
    CMRect m_rect;
};

TEST(QuickDrawRelease, AReleaseOverAToolbarMakesNothingAndKeepsTheTool)
{
    QuickDrawScene s;
    s.twoRooms();
    s.start();
    s.drag(CMPoint(0, 4000), CMPoint(3000, 6000));
    ASSERT_NE(s.qd(), nullptr);
    // Panels stand in screen pixels while the pointer is given in plan units, so the release point
    // is converted first. The panel then covers 20 pixels on all sides of it.
    const CMPoint pixel = s.plan->m_mapping.m_PlanToScreen(CMPoint(3000, 6000));
    FrameUi* ui = s.editor.m_GetUiServices().m_GetUi(s.editor);
    ASSERT_NE(ui, nullptr);
    // The toolbar appears after the drag, so the shape is complete and large enough, and the panel
    // under the pointer is the one reason for not creating the room.
    ui->bottomToolbar
        = std::make_shared<QuickDrawPlacedPanel>(CMRect(pixel.m_x - 20, pixel.m_y - 20, pixel.m_x + 20, pixel.m_y + 20));
    s.release(CMPoint(3000, 6000));
    EXPECT_NE(s.qd(), nullptr);
    EXPECT_EQ(s.floor->m_rooms.size(), 2u);
    EXPECT_EQ(s.topUndoLabel(), "Initial load");
}

TEST(QuickDrawRelease, TheNewRoomBecomesCurrentUnlessTheScaleIsKept)
{
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keepScaleAfterQuickDraw" : "plain");
        QuickDrawScene s;
        if (keep)
            s.editor.m_ApplyCommandLine({"/keepScaleAfterQuickDraw"});
        s.twoRooms();
        const auto first = s.floor->m_rooms.front();
        // One of the old rooms is made current first. Without that, a tool that leaves the current
        // room alone could not be told from one that fails to set it.
        s.editor.m_SetCurrentRoom(*s.plan, first, false);
        s.start();
        s.drag(CMPoint(0, 4000), CMPoint(3000, 6000));
        s.release(CMPoint(3000, 6000));
        ASSERT_EQ(s.floor->m_rooms.size(), 3u);
        EXPECT_EQ(s.plan->m_GetCurrentRoom(), keep ? first : s.floor->m_rooms.back());
    }
}

TEST(QuickDrawRelease, TheWallAtTheReleasePointIsOfferedForFineTuning)
{
    for (const bool option : {true, false}) {
        SCOPED_TRACE(option ? "fineTunePlusMinus" : "plain");
        QuickDrawScene s;
        if (option)
            s.editor.m_ApplyCommandLine({"/fineTunePlusMinus"});
        s.twoRooms();
        s.start();
        s.drag(CMPoint(0, 4000), CMPoint(3000, 6000));
        s.release(CMPoint(3000, 6000));
        ASSERT_EQ(s.floor->m_rooms.size(), 3u);
        const auto offered = s.editor.m_state->m_fineTuneWall.lock();
        if (!option) {
            EXPECT_EQ(offered, nullptr);
            continue;
        }
        ASSERT_NE(offered, nullptr);
        // The release point is a corner of the new room, where two walls meet. The test leaves
        // open which of them is offered and asks just that it belongs to the new room.
        EXPECT_EQ(offered->m_GetRoom(), s.floor->m_rooms.back());
    }
}

} // namespace
