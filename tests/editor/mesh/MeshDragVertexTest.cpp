#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/NumberFormat.h"
#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CurrentCycle.h"
#include "editor/Tracker.h"
#include "editor/UndoData.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/mesh/CornerMenu.h"
#include "editor/mesh/MeshDragVertex.h"
#include "editor/mesh/MeshDragVertexApply.h"
#include "editor/mesh/MeshDragVertexTrial.h"
#include "editor/mesh/MeshEditor.h"
#include "editor/mesh/WallSplitAt.h"
#include "editor/rooms/SplitEdgeMenu.h"
#include "mesh/Mesh.h"
#include "mesh/MeshCopy.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CWallSection.h"
#include "model/CRoom.h"
#include "model/RoomCalculator.h"
#include "render/DrawDataInEditor.h"
#include "tests/editor/mesh/MeshEditorScene.h"
#include "tests/editor/mesh/MeshWallData.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/MeshInvariants.h"
#include "tests/support/RecordingDrawing.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::mesh_editor::drag_vertex;
using Tarvex::mesh::Mesh;
using Tarvex::mesh::MeshEdge;
using Tarvex::mesh::MeshVertex;

// The mesh-editor scene, with the steps of a vertex drag.
struct VertexDragScene : tarvex_test::MeshEditorScene {
    void ready()
    {
        build();
        ASSERT_TRUE(Undo::m_SaveUndo(editor.m_undo, editor, "start"));
        editor.m_layers->m_main.m_SetChanged(0);
        editor.m_Paint();
    }
    CMPoint pixelOf(const CRealPoint& p) const
    {
        return plan->m_mapping.m_PlanToScreen(
            CMPoint(static_cast<int32_t>(std::lround(p.m_x)), static_cast<int32_t>(std::lround(p.m_y))));
    }
    std::size_t undoCount() const { return editor.m_undo ? editor.m_undo->m_Count() : 0; }
    std::string lastUndoLabel() const
    {
        return undoCount() > 0 ? editor.m_undo->m_GetEntries().back().m_label : std::string();
    }
    MeshDragVertex* tracker() const { return dynamic_cast<MeshDragVertex*>(editor.m_state->m_tracker.get()); }
    // The mesh vertex nearest the point.
    std::shared_ptr<MeshVertex> vertexNear(const CRealPoint& p)
    {
        std::shared_ptr<MeshVertex> best;
        for (const auto& v : mesh().m_vertices)
            if (!best || (v->m_point - p).m_Length() < (best->m_point - p).m_Length())
                best = v;
        return best;
    }
    void drag(const CMPoint& from, const std::vector<CMPoint>& moves)
    {
        editor.m_PointerPress(from);
        CMPoint at = from;
        for (const CMPoint& move : moves) {
            at = from + move;
            editor.m_PointerMove(at, true);
        }
        editor.m_PointerRelease(at);
        editor.m_RunScheduledPasses();
    }
    std::vector<CMPoint> outlineOf(const CRoom& room) const { return room.m_GetOutline(); }
};

struct VertexDragTwoRooms : VertexDragScene {
    std::shared_ptr<CRoom> left;
    std::shared_ptr<CRoom> right;
    VertexDragTwoRooms()
    {
        left = rectangle(0, 0, 3000, 2000);
        right = rectangle(3100, 0, 3000, 2000);
        ready();
    }
};

// The corner menu open in the editor's menu slot, or null.
CornerMenu* OpenCorner(VertexDragScene& s)
{
    if (!s.editor.m_itemMenu)
        return nullptr;
    return dynamic_cast<CornerMenu*>(s.editor.m_itemMenu->m_menu.get());
}

TEST(MeshVertexDrag, AnOutsideCornerDraggedOutMovesBothItsWalls)
{
    VertexDragTwoRooms s;
    const auto corner = s.vertexNear(CRealPoint(-1000, -1000));
    ASSERT_TRUE(corner);
    const CRealPoint before = corner->m_point;
    const auto rightOutline = s.outlineOf(*s.right);
    const auto leftOutline = s.outlineOf(*s.left);
    s.drag(s.pixelOf(before), {CMPoint(-10, -10), CMPoint(-30, -30)});
    EXPECT_EQ(s.lastUndoLabel(), "Drag vertex");
    EXPECT_EQ(s.undoCount(), 2u);
    EXPECT_FALSE(s.editor.m_state->m_tracker);
    EXPECT_TRUE(s.mesh().m_IsValid());
    EXPECT_EQ(tarvex_test::CheckMeshInvariants(s.mesh()), "");
    const auto moved = s.vertexNear(before + CRealPoint(-300, -300));
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->m_point.m_x, before.m_x - 300, 1.0);
    EXPECT_NEAR(moved->m_point.m_y, before.m_y - 300, 1.0);
    // Both walls at the corner end there: the two edges at the vertex.
    const auto edges = s.mesh().m_GetEdgesAtVertex(moved.get());
    EXPECT_EQ(edges.size(), 2u);
    EXPECT_NE(s.outlineOf(*s.left), leftOutline);
    EXPECT_EQ(s.outlineOf(*s.right), rightOutline);
}

TEST(MeshVertexDrag, ASharedCornerMovesBothRooms)
{
    VertexDragTwoRooms s;
    // Where the shared wall meets the top side.
    const auto corner = s.vertexNear(CRealPoint(3050, -1000));
    ASSERT_TRUE(corner);
    ASSERT_EQ(s.mesh().m_GetEdgesAtVertex(corner.get()).size(), 4u);
    const CRealPoint before = corner->m_point;
    const auto rightOutline = s.outlineOf(*s.right);
    const auto leftOutline = s.outlineOf(*s.left);
    // Along the top wall: 20 pixels to the right.
    s.drag(s.pixelOf(before), {CMPoint(10, 0), CMPoint(20, 0)});
    EXPECT_EQ(s.lastUndoLabel(), "Drag vertex");
    EXPECT_TRUE(s.mesh().m_IsValid());
    EXPECT_EQ(tarvex_test::CheckMeshInvariants(s.mesh()), "");
    EXPECT_NE(s.outlineOf(*s.left), leftOutline);
    EXPECT_NE(s.outlineOf(*s.right), rightOutline);
}

// A press without movement, a release back within 1 unit, and a drag whose
// every move is refused change nothing and record nothing; each counts as a
// click on the corner and opens its menu. A press beside the corner, moved
// so little that the corner snaps back to its start, and released 85 units
// beside it, opens nothing.
TEST(MeshVertexDrag, WhatChangesNothing)
{
    struct Case {
        const char* name;
        std::vector<CMPoint> moves;
        bool opensMenu;
        // The press, in pixels from the corner.
        CMPoint press = CMPoint(0, 0);
    } cases[] = {
        {"no movement", {}, true},
        {"back to the press point", {CMPoint(-30, -30), CMPoint(0, 0)}, true},
        // Past the room's far side: the walls at the corner would cross the
        // opposite walls.
        {"every move refused", {CMPoint(400, 150)}, true},
        {"snapped back onto the corner, released beside it", {CMPoint(1, 1)}, false, CMPoint(5, 5)},
    };
    for (const Case& c : cases) {
        VertexDragTwoRooms s;
        const auto corner = s.vertexNear(CRealPoint(-1000, -1000));
        const CRealPoint before = corner->m_point;
        const auto leftOutline = s.outlineOf(*s.left);
        s.drag(s.pixelOf(before) + c.press, c.moves);
        EXPECT_EQ(s.undoCount(), 1u) << c.name;
        EXPECT_EQ(s.outlineOf(*s.left), leftOutline) << c.name;
        EXPECT_EQ(corner->m_point.m_x, before.m_x) << c.name;
        EXPECT_EQ(corner->m_point.m_y, before.m_y) << c.name;
        EXPECT_EQ(OpenCorner(s) != nullptr, c.opensMenu) << c.name;
        EXPECT_EQ(s.editor.m_itemMenu != nullptr, c.opensMenu) << c.name;
    }
}

TEST(MeshVertexDrag, TheTouchHoldRunsOnTheClock)
{
    VertexDragTwoRooms s;
    s.editor.m_touchMode = true;
    const auto corner = s.vertexNear(CRealPoint(-1000, -1000));
    const CRealPoint before = corner->m_point;
    const CMPoint press = s.pixelOf(before);
    s.editor.m_PointerPress(press);
    MeshDragVertex* tracker = s.tracker();
    ASSERT_TRUE(tracker);
    EXPECT_TRUE(tracker->m_IsTouchHoldPending());
    s.editor.m_PointerMove(press + CMPoint(-30, -30), true);
    EXPECT_EQ(tracker->m_GetCurrentPoint().m_x, tracker->m_GetCurrentPoint().m_x);
    EXPECT_NEAR((tracker->m_GetCurrentPoint() - before).m_Length(), 0.0, 150.0);
    s.editor.m_AdvanceClock(100);
    EXPECT_FALSE(tracker->m_IsTouchHoldPending());
    s.editor.m_PointerMove(press + CMPoint(-31, -31), true);
    EXPECT_NEAR(tracker->m_GetCurrentPoint().m_x, before.m_x - 310, 1.0);
    s.editor.m_PointerRelease(press + CMPoint(-31, -31));
    s.editor.m_RunScheduledPasses();
    EXPECT_EQ(s.lastUndoLabel(), "Drag vertex");
}

// The floor's mesh invalid after the move was carried into it (here another
// room's corner pulled into the dragged room while the pointer was down,
// after the press took its copy): the step "Drag vertex" is recorded and taken back at once, leaving
// the plan as before the drag.
TEST(MeshVertexDrag, AnInvalidFloorAfterTheMoveIsTakenBack)
{
    VertexDragTwoRooms s;
    const auto corner = s.vertexNear(CRealPoint(-1000, -1000));
    const CRealPoint before = corner->m_point;
    const auto leftOutline = s.outlineOf(*s.left);
    const auto rightOutline = s.outlineOf(*s.right);
    const CMPoint press = s.pixelOf(before);
    s.editor.m_PointerPress(press);
    s.editor.m_PointerMove(press + CMPoint(-30, -30), true);
    ASSERT_TRUE(s.tracker());
    ASSERT_NEAR(s.tracker()->m_GetCurrentPoint().m_x, before.m_x - 300, 1.0);
    const auto pulled = s.vertexNear(CRealPoint(6150, 2050));
    pulled->m_point = CRealPoint(1000, 1000);
    ASSERT_FALSE(s.mesh().m_IsValid());
    s.editor.m_PointerRelease(press + CMPoint(-30, -30));
    s.editor.m_RunScheduledPasses();
    EXPECT_EQ(s.undoCount(), 1u);
    EXPECT_EQ(s.lastUndoLabel(), "start");
    const auto floor = s.plan->m_GetCurrentFloor();
    ASSERT_TRUE(floor && floor->m_mesh);
    EXPECT_TRUE(floor->m_mesh->m_IsValid());
    EXPECT_EQ(tarvex_test::CheckMeshInvariants(*floor->m_mesh), "");
    EXPECT_TRUE(floor->m_mesh->m_FindVertexNear(before, 0.001));
    EXPECT_FALSE(floor->m_mesh->m_FindVertexNear(before + CRealPoint(-300, -300), 1.0));
    ASSERT_EQ(floor->m_rooms.size(), 2u);
    EXPECT_EQ(s.outlineOf(*floor->m_rooms.front()), leftOutline);
    EXPECT_EQ(s.outlineOf(*floor->m_rooms.back()), rightOutline);
}

// The vertex leaves the mesh while the pointer is down: the moves and the
// release do nothing.
TEST(MeshVertexDrag, AVertexGoneMidDragIsLeftAlone)
{
    VertexDragTwoRooms s;
    const auto corner = s.vertexNear(CRealPoint(-1000, -1000));
    const CMPoint press = s.pixelOf(corner->m_point);
    s.editor.m_PointerPress(press);
    ASSERT_TRUE(s.tracker());
    s.mesh().m_vertices.push_back(std::make_shared<MeshVertex>(CRealPoint(99999, 99999)));
    s.editor.m_PointerMove(press + CMPoint(-30, -30), true);
    s.editor.m_PointerRelease(press + CMPoint(-30, -30));
    s.editor.m_RunScheduledPasses();
    EXPECT_EQ(s.undoCount(), 1u);
    s.mesh().m_vertices.pop_back();
}

// A vertex without an edge link cannot be dragged.
TEST(MeshVertexDrag, AVertexWithoutALinkRefusesEveryMove)
{
    VertexDragTwoRooms s;
    auto loose = std::make_shared<MeshVertex>(CRealPoint(100, 100));
    MeshDragVertex tracker(loose, CMPoint(100, 100), s.plan->m_GetThicknesses(), s.plan->m_mapping);
    EXPECT_FALSE(tracker.m_IsUsable());
    EXPECT_FALSE(tracker.m_OnTrackerMouseMove(s.editor, s.plan->m_mapping, CMPoint(500, 500)));
    EXPECT_EQ(tracker.m_GetCurrentPoint().m_x, 100.0);
}

TEST(MeshVertexDrag, OneClickTargetPerVertexIsACircle)
{
    VertexDragTwoRooms s;
    CClickList list;
    Tarvex::editor::clicklist::AddMeshVertexClickItems(s.editor, list, *s.floor);
    std::size_t linked = 0;
    for (const auto& v : s.mesh().m_vertices)
        linked += v->m_edge.expired() ? 0 : 1;
    ASSERT_EQ(list.m_GetItems().size(), linked);
    const auto corner = s.vertexNear(CRealPoint(-1000, -1000));
    Tarvex::editor::clicklist::MeshVertexClickItem item(
        corner, Tarvex::editor::clicklist::VertexClickRect(corner->m_point, s.plan->m_mapping, false));
    const CMPoint at = s.pixelOf(corner->m_point);
    EXPECT_TRUE(item.m_HitTestExact(s.editor, nullptr, s.plan->m_mapping, at + CMPoint(9, 0)));
    // Inside the square, outside the circle.
    EXPECT_FALSE(item.m_HitTestExact(s.editor, nullptr, s.plan->m_mapping, at + CMPoint(8, 8)));
    // The touch target is at least 20 pixels either side.
    const CMRect touch = Tarvex::editor::clicklist::VertexClickRect(CRealPoint(0, 0), s.plan->m_mapping, true);
    EXPECT_EQ(touch.m_right - touch.m_left, 400);
}

// ---- the solver ----------------------------------------------------------------------

struct VertexDragOneRoom : VertexDragScene {
    std::shared_ptr<CRoom> room;
    std::shared_ptr<MeshVertex> c, a, b, d; // top-left, top-right, bottom-left, bottom-right
    VertexDragOneRoom()
    {
        room = rectangle(0, 0, 3000, 2000);
        ready();
        c = vertexNear(CRealPoint(-1000, -1000));
        a = vertexNear(CRealPoint(4000, -1000));
        b = vertexNear(CRealPoint(-1000, 3000));
        d = vertexNear(CRealPoint(4000, 3000));
    }
    CMPoint at(const CRealPoint& p) const
    {
        return CMPoint(static_cast<int32_t>(std::lround(p.m_x)), static_cast<int32_t>(std::lround(p.m_y)));
    }
    // The room's mesh turned into a slanted rectangle: its top side from
    // (0, 0) to (4000, 2000) (a slope of 1 in 2), its other sides along
    // (-1500, 3000), square to it; the top side split by a vertex at the kink
    // point, which is returned.
    std::shared_ptr<MeshVertex> slantWithKink(const CRealPoint& kink)
    {
        std::shared_ptr<MeshEdge> top;
        for (const auto& edge : mesh().m_edges)
            if ((edge->m_start == c.get() && edge->m_GetNext()->m_start == a.get())
                || (edge->m_start == a.get() && edge->m_GetNext()->m_start == c.get()))
                top = edge;
        if (!top || !mesh().m_SplitEdgeAtPoint(*top, CRealPoint(1500, -50)))
            return nullptr;
        const CRealPoint side(-1500, 3000);
        c->m_point = CRealPoint(0, 0);
        a->m_point = CRealPoint(4000, 2000);
        d->m_point = a->m_point + side;
        b->m_point = c->m_point + side;
        const auto kinked = vertexNear(CRealPoint(1500, -50));
        kinked->m_point = kink;
        return kinked;
    }
};

// The kink of the slanted room (26.8 outside the line of its top side) and
// the shares of the edges' vectors at which pointers' feet fall on the kink's
// own edges (from (0, 0) to the kink, from (4000, 2000) to the kink; both
// vectors are 5000720 long squared).
constexpr double kKinkX = 2012.0;
constexpr double kKinkY = 976.0;
constexpr double kKinkSquaredLength = 5000720.0;

TEST(MeshVertexDragSolver, TheCascadeOnASingleRoom)
{
    enum class Shape { Rectangle, FarCornerAway, SlantedWithKink };
    struct Case {
        const char* name;
        // The far corner moved, so that its place is free; or the room
        // slanted with a kink in its top side, the kink dragged.
        Shape shape;
        CRealPoint pointer; // from the corners' start positions below
        std::vector<VertexSnapKind> kinds;
        CRealPoint point;
        // The first record's edge starts (1) or ends (-1) at the dragged
        // vertex; 0: not looked at.
        int ownEdgeAtVertex = 0;
    };
    VertexDragOneRoom probe;
    const CRealPoint c0 = probe.c->m_point;
    const CRealPoint a0 = probe.a->m_point;
    const CRealPoint b0 = probe.b->m_point;
    // The pointers' shares along the kink's own edges (below).
    const double beyondKink = (2282.0 * kKinkX + 1107.0 * kKinkY) / kKinkSquaredLength;
    const double beyondStart = (4198.0 * (4000.0 - kKinkX) + 2162.0 * (2000.0 - kKinkY)) / kKinkSquaredLength;
    const Case cases[] = {
        {"within w of the start", Shape::Rectangle, c0 + CRealPoint(60, 60), {VertexSnapKind::StartPosition}, c0},
        {"the square around another vertex", Shape::Rectangle, a0 + CRealPoint(90, -90), {VertexSnapKind::Vertex}, a0},
        // Neither neighbour has an axis edge at it once the far corner moved:
        // both records name the neighbour.
        {"a neighbour's x with the other's y", Shape::FarCornerAway, CRealPoint(a0.m_x + 40, b0.m_y + 40),
         {VertexSnapKind::Vertex, VertexSnapKind::Vertex}, CRealPoint(a0.m_x, b0.m_y)},
        {"nothing near", Shape::Rectangle, c0 + CRealPoint(-700, -500), {VertexSnapKind::None},
         c0 + CRealPoint(-700, -500)},
        {"the line of an own edge beyond the vertex", Shape::Rectangle, c0 + CRealPoint(-600, 30),
         {VertexSnapKind::Edge}, c0 + CRealPoint(-600, 0)},
        // The pointer 300 past the kink on the line of the edge from (0, 0)
        // to it, which ends at the kink; the line through the two neighbours
        // (the top side's line) passes 30 off: the vertex goes to the foot on
        // that line, (2000, 1000) times the share.
        {"an own edge ending at the vertex, with the neighbours' line", Shape::SlantedWithKink,
         CRealPoint(2282, 1107), {VertexSnapKind::Edge, VertexSnapKind::NeighbourLine, VertexSnapKind::NeighbourLine},
         CRealPoint(2000.0 * beyondKink, 1000.0 * beyondKink), -1},
        // The pointer 250 behind (0, 0) on the line of the edge from the kink
        // to (4000, 2000), which starts at the kink; the neighbours' line
        // passes 56 off: the vertex goes to the foot on that line, (4000,
        // 2000) less (2000, 1000) times the share.
        {"an own edge starting at the vertex, with the neighbours' line", Shape::SlantedWithKink,
         CRealPoint(-198, -162), {VertexSnapKind::Edge, VertexSnapKind::NeighbourLine, VertexSnapKind::NeighbourLine},
         CRealPoint(4000.0 - 2000.0 * beyondStart, 2000.0 - 1000.0 * beyondStart), 1},
        // Both neighbours' right-angle guides run along the top side's line:
        // parallel, they give one record, the foot on the first.
        {"parallel right-angle guides", Shape::SlantedWithKink, CRealPoint(2969, 1563), {VertexSnapKind::Guide},
         CRealPoint(3000.4, 1500.2)},
    };
    for (const Case& c : cases) {
        VertexDragOneRoom s;
        ASSERT_EQ(s.mesh().m_vertices.size(), 4u);
        std::shared_ptr<MeshVertex> dragged = s.c;
        if (c.shape == Shape::FarCornerAway)
            s.d->m_point = s.d->m_point + CRealPoint(500, 500);
        if (c.shape == Shape::SlantedWithKink)
            dragged = s.slantWithKink(CRealPoint(kKinkX, kKinkY));
        ASSERT_TRUE(dragged) << c.name;
        MeshDragVertex tracker(dragged, s.at(dragged->m_point), s.plan->m_GetThicknesses(), s.plan->m_mapping);
        ASSERT_TRUE(tracker.m_IsUsable());
        ASSERT_DOUBLE_EQ(tracker.m_GetInputs().snapDistance, 100.0);
        const auto answer = SolveVertexDrag(s.at(c.pointer), tracker.m_GetInputs());
        ASSERT_EQ(answer.size(), c.kinds.size()) << c.name;
        for (std::size_t i = 0; i < answer.size(); ++i)
            EXPECT_EQ(answer[i].kind, c.kinds[i]) << c.name << " " << i;
        EXPECT_NEAR(answer.back().point.m_x, c.point.m_x, 1e-9) << c.name;
        EXPECT_NEAR(answer.back().point.m_y, c.point.m_y, 1e-9) << c.name;
        if (c.ownEdgeAtVertex != 0) {
            ASSERT_TRUE(answer.front().edge) << c.name;
            const bool starts = answer.front().edge->m_start == dragged.get();
            EXPECT_EQ(starts, c.ownEdgeAtVertex > 0) << c.name;
            EXPECT_EQ(starts ? answer.front().edge->m_GetNext()->m_start : answer.front().edge->m_start,
                      c.ownEdgeAtVertex > 0 ? s.a.get() : s.c.get())
                << c.name;
        }
    }
}

// With a mapping scale of 0 nothing snaps: every test is strict.
// Room A (0, 0, 3000, 2000) and a room B above it to the right, B's bottom
// wall on the mesh at y -450; A's top-right corner (3050, -50) is dragged up
// (w is 100), its neighbour below giving the x of 3050.
TEST(MeshVertexDragSolver, TheCascadeBesideAnotherRoom)
{
    const struct {
        const char* name;
        std::array<int32_t, 4> b;
        CRealPoint pointer;
        std::vector<VertexSnapKind> kinds;
        CRealPoint point;
    } cases[] = {
        // B's bottom-left corner (3140, -450) lies 90 off the foot on its
        // bottom wall, the pointer just outside its square.
        {"in line with a neighbour's x, beside a wall's end", {3190, -3500, 3000, 3000}, CRealPoint(3035, -420),
         {VertexSnapKind::Edge, VertexSnapKind::Edge}, CRealPoint(3140, -450)},
        // B's bottom-left corner (3390, -450) is 340 off the foot: the foot
        // stays.
        {"in line with a neighbour's x, on a wall's line", {3440, -3500, 3000, 3000}, CRealPoint(3035, -420),
         {VertexSnapKind::Edge, VertexSnapKind::Edge}, CRealPoint(3050, -450)},
    };
    for (const auto& c : cases) {
        VertexDragScene s;
        s.rectangle(0, 0, 3000, 2000);
        s.rectangle(c.b[0], c.b[1], c.b[2], c.b[3]);
        s.ready();
        const auto corner = s.vertexNear(CRealPoint(3050, -50));
        ASSERT_NEAR(corner->m_point.m_x, 3050.0, 0.001) << c.name;
        MeshDragVertex tracker(corner, CMPoint(3050, -50), s.plan->m_GetThicknesses(), s.plan->m_mapping);
        ASSERT_DOUBLE_EQ(tracker.m_GetInputs().snapDistance, 100.0);
        const auto answer = SolveVertexDrag(
            CMPoint(static_cast<int32_t>(c.pointer.m_x), static_cast<int32_t>(c.pointer.m_y)), tracker.m_GetInputs());
        ASSERT_EQ(answer.size(), c.kinds.size()) << c.name;
        for (std::size_t i = 0; i < answer.size(); ++i)
            EXPECT_EQ(answer[i].kind, c.kinds[i]) << c.name << " " << i;
        EXPECT_NEAR(answer.back().point.m_x, c.point.m_x, 1e-9) << c.name;
        EXPECT_NEAR(answer.back().point.m_y, c.point.m_y, 1e-9) << c.name;
    }
}

// Of several vertices whose squares hold the pointer, the first in the
// mesh's list wins, not the nearest.
TEST(MeshVertexDragSolver, TheFirstVertexInTheListWins)
{
    VertexDragScene s;
    s.rectangle(0, 0, 3000, 2000);
    s.rectangle(3200, 0, 3000, 2000);
    s.ready();
    // A's bottom-right corner (3050, 2050) and B's bottom-left (3150, 2050).
    const auto left = s.vertexNear(CRealPoint(3050, 2050));
    const auto right = s.vertexNear(CRealPoint(3150, 2050));
    ASSERT_NEAR(left->m_point.m_x, 3050.0, 0.001);
    ASSERT_NEAR(right->m_point.m_x, 3150.0, 0.001);
    const std::size_t leftAt = s.mesh().m_IndexOfVertex(left.get());
    const std::size_t rightAt = s.mesh().m_IndexOfVertex(right.get());
    const auto first = leftAt < rightAt ? left : right;
    const auto dragged = s.vertexNear(CRealPoint(-50, 2050));
    MeshDragVertex tracker(dragged, CMPoint(-50, 2050), s.plan->m_GetThicknesses(), s.plan->m_mapping);
    // Nearer to the later vertex, inside both squares.
    const CMPoint pointer(first == left ? 3120 : 3080, 2000);
    const auto answer = SolveVertexDrag(pointer, tracker.m_GetInputs());
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer.front().kind, VertexSnapKind::Vertex);
    EXPECT_EQ(answer.front().vertex, first.get());
}

TEST(MeshVertexDragSolver, ScaleZeroSnapsNothing)
{
    VertexDragOneRoom s;
    CQVRMapping flat = s.plan->m_mapping;
    flat.m_scale = 0;
    MeshDragVertex tracker(s.c, s.at(s.c->m_point), s.plan->m_GetThicknesses(), flat);
    EXPECT_EQ(tracker.m_GetInputs().snapDistance, 0.0);
    for (const CRealPoint& p : {s.c->m_point, s.a->m_point, s.c->m_point + CRealPoint(-3, 7)}) {
        const auto answer = SolveVertexDrag(s.at(p), tracker.m_GetInputs());
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer.front().kind, VertexSnapKind::None);
        EXPECT_EQ(answer.front().point.m_x, p.m_x);
        EXPECT_EQ(answer.front().point.m_y, p.m_y);
    }
}

TEST(MeshVertexDragSolver, PointerPassesThroughSinglePrecision)
{
    const CRealPoint p = DragPoint(CMPoint(16777217, -16777219));
    EXPECT_EQ(p.m_x, 16777216.0);
    EXPECT_EQ(p.m_y, -16777220.0);
}

// Crossing strictly inside both segments counts; touching within 0.1 of an
// end does not.
TEST(MeshVertexDragSolver, AMovedEdgeCrossingAnotherIsRefused)
{
    VertexDragTwoRooms s;
    const auto corner = s.vertexNear(CRealPoint(-1000, -1000));
    const auto edges = s.mesh().m_GetEdgesAtVertex(corner.get());
    const CRealPoint c0 = corner->m_point;
    const double shared = s.vertexNear(CRealPoint(3050, -1000))->m_point.m_x;
    struct Case {
        const char* name;
        CRealPoint to;
        bool clear;
    } cases[] = {
        {"inside the room", c0 + CRealPoint(300, 300), true},
        {"ending on the shared wall", CRealPoint(shared, c0.m_y + 500), true},
        {"ending 0.05 past the shared wall", CRealPoint(shared + 0.05, c0.m_y + 500), true},
        {"across the shared wall", CRealPoint(shared + 150, c0.m_y + 500), false},
    };
    for (const Case& c : cases) {
        bool clear = true;
        for (const auto& edge : edges)
            clear = clear && IsMovedEdgeClear(s.mesh(), *corner, *edge, edges, c.to);
        EXPECT_EQ(clear, c.clear) << c.name;
    }
}

// ---- the move on a copy ------------------------------------------------------------------

TEST(MeshVertexDragApply, MovesOnACopy)
{
    struct Case {
        const char* name;
        int dx, dy; // from the top-left corner, or
        bool toTopRight;
        double nudge;
        std::size_t vertices; // after the clean-up; 0 when refused
    } cases[] = {
        {"a plain move", -300, -300, false, 0.0, 4},
        {"onto the far end of an own wall", 0, 0, true, 0.0, 3},
        {"within 0.1 of another vertex", 0, 0, true, 0.05, 3},
        {"ending straight between its neighbours", 0, 0, false, 0.0, 3},
    };
    for (const Case& c : cases) {
        VertexDragOneRoom s;
        auto copy = Tarvex::mesh::CopyMesh(s.mesh());
        const std::size_t index = s.mesh().m_IndexOfVertex(s.c.get());
        CRealPoint to = s.c->m_point + CRealPoint(c.dx, c.dy);
        if (c.toTopRight)
            to = s.a->m_point + CRealPoint(c.nudge, c.nudge);
        if (std::string(c.name) == "ending straight between its neighbours")
            to = (s.a->m_point + s.b->m_point) * 0.5;
        EXPECT_TRUE(MoveVertexOnCopy(*copy.m_mesh, index, to)) << c.name;
        EXPECT_EQ(copy.m_mesh->m_vertices.size(), c.vertices) << c.name;
        EXPECT_EQ(tarvex_test::CheckMeshInvariants(*copy.m_mesh), "") << c.name;
    }
}

// Beside a wall that is not its own, reached without sliding along an own
// wall, the move is refused.
TEST(MeshVertexDragApply, BesideAnotherWallTheMoveIsRefused)
{
    VertexDragTwoRooms s;
    const auto corner = s.vertexNear(CRealPoint(-1000, -1000));
    const double shared = s.vertexNear(CRealPoint(3050, -1000))->m_point.m_x;
    auto copy = Tarvex::mesh::CopyMesh(s.mesh());
    MeshVertex& inCopy = *copy.m_mesh->m_vertices[s.mesh().m_IndexOfVertex(corner.get())];
    EXPECT_TRUE(MoveMeshVertex(inCopy, CRealPoint(shared - 50, corner->m_point.m_y + 500)).empty());
    EXPECT_EQ(inCopy.m_point.m_x, corner->m_point.m_x);
    EXPECT_FALSE(MoveMeshVertex(inCopy, CRealPoint(shared - 500, corner->m_point.m_y + 500)).empty());
}

// Room A (0, 0, 3000, 3000) with rooms to its right sharing part of its
// right wall; on the mesh A's right side runs at x 3050 from -50 to 3050,
// its lower end (3050, 3050) a corner of A alone.
struct WallAcrossCase {
    const char* name;
    // Rooms right of A, as (top, height) at x 3100, width 3000.
    std::vector<std::pair<int32_t, int32_t>> besides;
    bool roomBelow;
    bool rightRoomsFirst;
    CRealPoint to;
    bool joined;
    // Through the drag, whose solver snaps the pointer onto a wall within
    // 10 pixels before the move is tried.
    bool dragJoins;
};

const WallAcrossCase kWallAcrossCases[] = {
    {"slid up past the shared wall's end", {{0, 2000}}, false, false, CRealPoint(3050, 1800), true, true},
    {"the same, the room across listed first", {{0, 2000}}, false, true, CRealPoint(3050, 1800), true, true},
    {"slid far up the shared wall", {{0, 2000}}, false, false, CRealPoint(3050, 400), true, true},
    {"not along its own wall (the drag snaps onto it)", {{0, 2000}}, false, false, CRealPoint(3000, 1800), false,
     true},
    {"the wall across does not meet the far end", {{0, 1000}, {1100, 1000}}, false, false, CRealPoint(3050, 500),
     false, false},
    {"four edges at the corner", {{0, 2000}}, true, false, CRealPoint(3050, 1800), false, false},
    // The top corner slid down along the wall that leaves it: only a corner
    // slid along the wall that runs into it is joined.
    {"along the wall leaving the corner", {{1000, 2000}}, false, false, CRealPoint(3050, 1500), false, false},
};

struct WallAcrossScene : VertexDragScene {
    std::shared_ptr<CRoom> a;
    explicit WallAcrossScene(const WallAcrossCase& c) : topCorner(c.besides.front().first > 0)
    {
        if (!c.rightRoomsFirst)
            a = rectangle(0, 0, 3000, 3000);
        for (const auto& [top, height] : c.besides)
            rectangle(3100, top, 3000, height);
        if (c.rightRoomsFirst)
            a = rectangle(0, 0, 3000, 3000);
        if (c.roomBelow)
            rectangle(0, 3100, 3000, 1000);
        ready();
    }
    bool topCorner = false;
    // The corner of A at the end of its right wall's outside part: the
    // bottom one, or the top one when the rooms across start lower.
    std::shared_ptr<MeshVertex> corner() { return vertexNear(CRealPoint(3050, topCorner ? -50 : 3050)); }
};

// A corner slid along its own wall past that wall's far end, onto the shared
// wall that meets there, is joined into that wall on a copy: the corner goes,
// a vertex at the position splits the wall across, and the copy is valid.
TEST(MeshVertexDragApply, JoinIntoTheWallAcross)
{
    for (const WallAcrossCase& c : kWallAcrossCases) {
        WallAcrossScene s(c);
        const auto corner = s.corner();
        ASSERT_NEAR(corner->m_point.m_x, 3050.0, 0.001) << c.name;
        const CRealPoint start = corner->m_point;
        auto copy = Tarvex::mesh::CopyMesh(s.mesh());
        const std::size_t index = s.mesh().m_IndexOfVertex(corner.get());
        MeshVertex& inCopy = *copy.m_mesh->m_vertices[index];
        const std::size_t vertices = copy.m_mesh->m_vertices.size();
        const std::vector<MeshVertex*> answer = MoveMeshVertex(inCopy, c.to);
        EXPECT_EQ(!answer.empty(), c.joined) << c.name;
        if (!c.joined) {
            EXPECT_EQ(copy.m_mesh->m_vertices.size(), vertices) << c.name;
            EXPECT_EQ(inCopy.m_point.m_x, start.m_x) << c.name;
            EXPECT_EQ(inCopy.m_point.m_y, start.m_y) << c.name;
            continue;
        }
        ASSERT_EQ(answer.size(), 3u) << c.name;
        EXPECT_EQ(answer[0], answer[1]) << c.name;
        EXPECT_EQ(answer[0]->m_point.m_x, c.to.m_x) << c.name;
        EXPECT_EQ(answer[0]->m_point.m_y, c.to.m_y) << c.name;
        // The end of the wall's new piece: the shared wall's top.
        EXPECT_NEAR(answer[2]->m_point.m_y, -50.0, 0.001) << c.name;
        EXPECT_EQ(copy.m_mesh->m_FindVertexNear(CRealPoint(3050, 3050), 1.0), nullptr) << c.name;
        std::vector<MeshVertex*> affected = answer;
        CleanUpAfterVertexMove(*copy.m_mesh, affected);
        EXPECT_TRUE(copy.m_mesh->m_IsValid()) << c.name;
        EXPECT_EQ(tarvex_test::CheckMeshInvariants(*copy.m_mesh), "") << c.name;
        // Both rooms' faces pass through the new vertex; the piece of the
        // wall across below it no longer has an opposite.
        const MeshVertex* split = copy.m_mesh->m_FindVertexNear(c.to, 0.001);
        ASSERT_TRUE(split) << c.name;
        EXPECT_EQ(copy.m_mesh->m_GetFacesAtVertex(split).size(), 2u) << c.name;
        EXPECT_EQ(copy.m_mesh->m_GetEdgesAtVertex(split).size(), 4u) << c.name;
    }
}

// The join carried into the plan by a drag: one undo step, a valid floor
// mesh, room A's outline through the new point and the room across keeping
// its own corners.
TEST(MeshVertexDragApply, AJoinIntoTheWallAcrossReachesTheRooms)
{
    for (const WallAcrossCase& c : kWallAcrossCases) {
        WallAcrossScene s(c);
        const auto corner = s.corner();
        const auto outlineA = s.outlineOf(*s.a);
        const CMPoint from = s.pixelOf(corner->m_point);
        const CMPoint to = s.pixelOf(c.to);
        s.drag(from, {to - from});
        EXPECT_TRUE(s.mesh().m_IsValid()) << c.name;
        EXPECT_EQ(tarvex_test::CheckMeshInvariants(s.mesh()), "") << c.name;
        if (!c.dragJoins) {
            EXPECT_EQ(s.undoCount(), 1u) << c.name;
            EXPECT_EQ(s.outlineOf(*s.a), outlineA) << c.name;
            continue;
        }
        EXPECT_EQ(s.lastUndoLabel(), "Drag vertex") << c.name;
        const auto moved = s.mesh().m_FindVertexNear(CRealPoint(3050, c.to.m_y), 1.0);
        ASSERT_TRUE(moved) << c.name;
        EXPECT_EQ(s.mesh().m_GetFacesAtVertex(moved).size(), 2u) << c.name;
        EXPECT_EQ(s.mesh().m_FindVertexNear(CRealPoint(3050, 3050), 1.0), nullptr) << c.name;
        EXPECT_NE(s.outlineOf(*s.a), outlineA) << c.name;
    }
}

// ---- the corner menu ---------------------------------------------------------------------

// A click on a corner of one room opens its menu for the wall leaving the
// corner: to the left of the corner when that wall is an outside wall that
// runs down the plan (positive y), else to the right.
TEST(MeshVertexCornerMenu, AClickOnAnOutsideCornerOpensIt)
{
    const struct {
        CRealPoint corner;
        int32_t placement;
    } cases[] = {
        {{-50, -50}, 0}, {{-50, 2050}, 0}, {{6150, -50}, 2}, {{6150, 2050}, 0},
    };
    for (const auto& c : cases) {
        VertexDragTwoRooms s;
        const auto corner = s.vertexNear(c.corner);
        ASSERT_NEAR((corner->m_point - c.corner).m_Length(), 0.0, 0.001);
        s.drag(s.pixelOf(corner->m_point), {});
        CornerMenu* menu = OpenCorner(s);
        ASSERT_TRUE(menu) << c.corner.m_x << " " << c.corner.m_y;
        ASSERT_EQ(menu->m_rows.size(), 2u);
        EXPECT_EQ(menu->m_rows[0]->GetText(), "Make angled");
        EXPECT_EQ(menu->m_rows[1]->GetText(), "Make curved");
        EXPECT_TRUE(menu->IsValid());
        EXPECT_EQ(s.undoCount(), 1u);
        const auto starting = s.mesh().m_GetEdgesStartingAtVertex(corner.get());
        ASSERT_EQ(starting.size(), 1u);
        const auto wall = menu->m_wall.lock();
        EXPECT_EQ(wall, starting.front()->m_wall.lock());
        const auto* layout = dynamic_cast<const Tarvex::MenuLayoutFloating*>(s.editor.m_itemMenu->m_layout.get());
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->m_mode, c.placement) << c.corner.m_x << " " << c.corner.m_y;
    }
}

// A corner of two rooms has two edges leaving it: no menu.
TEST(MeshVertexCornerMenu, ASharedCornerOpensNone)
{
    VertexDragTwoRooms s;
    const auto corner = s.vertexNear(CRealPoint(3050, -1000));
    s.drag(s.pixelOf(corner->m_point), {});
    EXPECT_FALSE(OpenCorner(s));
}

// Split points on the two rooms' walls, each saved as an undo step: one on
// the left room's top wall (an outside wall: two edges at the point), its
// mesh edge split on its own line; and one on the shared wall (four edges),
// split as a double press splits it.
struct VertexDragSplitPoints : VertexDragTwoRooms {
    std::shared_ptr<MeshVertex> splitOutside()
    {
        std::shared_ptr<MeshVertex> made;
        for (const auto& edge : mesh().m_edges)
            if (!edge->m_GetOpposite() && edge->m_GetVector().m_y == 0.0 && edge->m_GetStartPoint().m_y == -50.0
                && edge->m_GetStartPoint().m_x < 0.0) {
                const auto piece = mesh().m_SplitEdgeAtPoint(*edge, CRealPoint(1500, -50));
                mesh().m_CalculateGeometry(plan->m_GetThicknesses());
                made = piece ? vertexNear(CRealPoint(1500, -50)) : nullptr;
                break;
            }
        Undo::m_SaveUndo(editor.m_undo, editor, "Split");
        return made;
    }
    std::shared_ptr<MeshVertex> splitShared()
    {
        editor.m_RunEvent([&](CurrentCycle&) { EXPECT_TRUE(Tarvex::editor::SplitWallAt(editor, CMPoint(3050, 1000))); });
        editor.m_RunScheduledPasses();
        return vertexNear(CRealPoint(3050, 1000));
    }
    // The click list of the plan as it is now, as the redraw after an edit
    // builds it.
    void repaint()
    {
        editor.m_layers->m_main.m_SetChanged(0);
        editor.m_Paint();
    }
    SplitEdgeMenu* splitMenu() const
    {
        return editor.m_itemMenu ? dynamic_cast<SplitEdgeMenu*>(editor.m_itemMenu->m_menu.get()) : nullptr;
    }
};

// A point that only splits a straight wall (two edges of an outside wall,
// four of a shared one) opens the split menu, not the corner menu. Its one
// row, "Delete split", removes the point from every room around it as one
// undo step, leaving a sound mesh; an undo brings the point back.
TEST(MeshVertexSplitMenu, ASplitPointOpensItAndDeleteSplitRemovesThePoint)
{
    for (const bool shared : {false, true}) {
        const char* name = shared ? "a shared wall" : "an outside wall";
        VertexDragSplitPoints s;
        const std::size_t vertices = s.mesh().m_vertices.size();
        const std::size_t leftWalls = s.left->m_walls.size();
        const std::size_t rightWalls = s.right->m_walls.size();
        const std::shared_ptr<MeshVertex> point = shared ? s.splitShared() : s.splitOutside();
        s.repaint();
        ASSERT_TRUE(point) << name;
        ASSERT_EQ(s.mesh().m_vertices.size(), vertices + 1) << name;
        ASSERT_EQ(s.mesh().m_GetEdgesAtVertex(point.get()).size(), shared ? 4u : 2u) << name;
        s.drag(s.pixelOf(point->m_point), {});
        EXPECT_EQ(OpenCorner(s), nullptr) << name;
        SplitEdgeMenu* menu = s.splitMenu();
        ASSERT_TRUE(menu) << name;
        EXPECT_EQ(menu->m_vertex.lock(), point) << name;
        EXPECT_TRUE(menu->IsValid()) << name;
        ASSERT_EQ(menu->m_rows.size(), 1u) << name;
        EXPECT_EQ(menu->m_rows.front()->GetText(), "Delete split") << name;

        const std::size_t steps = s.undoCount();
        const std::weak_ptr<MeshVertex> held = point;
        const std::shared_ptr<CItemMenuBar> row = menu->m_rows.front();
        s.editor.m_RunEvent([&](CurrentCycle&) { EXPECT_TRUE(row->m_OnClick(s.editor)); });
        s.editor.m_RunScheduledPasses();
        EXPECT_FALSE(s.editor.m_itemMenu) << name;
        EXPECT_EQ(s.mesh().m_vertices.size(), vertices) << name;
        EXPECT_FALSE(s.mesh().m_HasVertex(point.get())) << name;
        EXPECT_TRUE(s.mesh().m_IsValid()) << name;
        EXPECT_EQ(tarvex_test::CheckMeshInvariants(s.mesh()), "") << name;
        EXPECT_EQ(s.left->m_walls.size(), leftWalls) << name;
        EXPECT_EQ(s.right->m_walls.size(), rightWalls) << name;
        EXPECT_EQ(s.undoCount(), steps + 1) << name;
        EXPECT_EQ(s.lastUndoLabel(), "Delete split") << name;

        Undo::m_Undo(s.editor.m_undo, s.editor);
        EXPECT_EQ(s.plan->m_GetCurrentFloor()->m_mesh->m_vertices.size(), vertices + 1) << name;
    }
}

// The split point gone while its menu is open (the split taken back): the
// menu is no longer valid and its "Delete split" does nothing.
TEST(MeshVertexSplitMenu, DeleteSplitAfterThePointWentDoesNothing)
{
    VertexDragSplitPoints s;
    const CRealPoint at = s.splitShared()->m_point;
    s.repaint();
    s.drag(s.pixelOf(at), {});
    SplitEdgeMenu* menu = s.splitMenu();
    ASSERT_TRUE(menu);
    const std::shared_ptr<ItemMenu> host = s.editor.m_itemMenu;
    const std::shared_ptr<CItemMenuBar> row = menu->m_rows.front();
    Undo::m_Undo(s.editor.m_undo, s.editor);
    s.editor.m_RunScheduledPasses();
    // Nothing of the test holds the floor read before the undo.
    s.floor = s.plan->m_GetCurrentFloor();
    s.left.reset();
    s.right.reset();
    EXPECT_FALSE(menu->IsValid());
    const std::size_t steps = s.undoCount();
    const std::size_t vertices = s.mesh().m_vertices.size();
    s.editor.m_RunEvent([&](CurrentCycle&) { row->m_OnClick(s.editor); });
    s.editor.m_RunScheduledPasses();
    EXPECT_EQ(s.undoCount(), steps);
    EXPECT_EQ(s.mesh().m_vertices.size(), vertices);
}

TEST(MeshVertexCornerMenu, MakeAngledAndMakeCurvedAreOneUndoStep)
{
    for (const bool curved : {false, true}) {
        VertexDragTwoRooms s;
        const auto corner = s.vertexNear(CRealPoint(-1000, -1000));
        s.drag(s.pixelOf(corner->m_point), {});
        CornerMenu* menu = OpenCorner(s);
        ASSERT_TRUE(menu);
        const std::size_t walls = s.left->m_walls.size();
        std::shared_ptr<CAction> action = curved ? std::shared_ptr<CAction>(std::make_shared<CornerMenu::MakeCurved>(menu->m_wall))
                                                 : std::make_shared<CornerMenu::MakeAngled>(menu->m_wall);
        s.editor.m_RunEvent([&](CurrentCycle& cycle) { EXPECT_TRUE(action->RunAction(cycle)); });
        s.editor.m_RunScheduledPasses();
        EXPECT_EQ(s.left->m_walls.size(), walls + 1) << curved;
        EXPECT_EQ(s.lastUndoLabel(), "Add angled wall") << curved;
        EXPECT_FALSE(s.editor.m_itemMenu) << curved;
        EXPECT_TRUE(s.mesh().m_IsValid()) << curved;
    }
}

// The wall removed while the menu is open: the menu is no longer valid and
// its actions do nothing.
TEST(MeshVertexCornerMenu, AnActionAfterItsWallWentDoesNothing)
{
    VertexDragTwoRooms s;
    std::unique_ptr<CornerMenu> menu;
    {
        // A wall of a plan that goes away while the menu is held.
        tarvex_test::RealMeshPlan other;
        const auto room = other.rectangle(0, 0, 1000, 1000);
        menu = std::make_unique<CornerMenu>(room->m_walls.front());
        EXPECT_TRUE(menu->IsValid());
    }
    auto angled = std::make_shared<CornerMenu::MakeAngled>(menu->m_wall);
    auto curvedAction = std::make_shared<CornerMenu::MakeCurved>(menu->m_wall);
    EXPECT_FALSE(menu->IsValid());
    const auto outline = s.outlineOf(*s.left);
    s.editor.m_RunEvent([&](CurrentCycle& cycle) {
        EXPECT_TRUE(angled->RunAction(cycle));
        EXPECT_TRUE(curvedAction->RunAction(cycle));
    });
    EXPECT_EQ(s.undoCount(), 1u);
    EXPECT_EQ(s.outlineOf(*s.left), outline);
}

// ---- wall data through a drag --------------------------------------------------------------

// Two rooms with custom thicknesses (150 on the shared wall, 300 on the left
// room's outside walls) and heat-loss sections on those walls.
struct VertexDragWallData : VertexDragTwoRooms {
    const Tarvex::mesh::MeshEdgeHeatLossSection section{0, 2, true, 2400};

    VertexDragWallData()
    {
        const StandardThicknesses thicknesses = plan->m_GetThicknesses();
        auto setThickness = [&](const std::shared_ptr<MeshEdge>& edge, int32_t thickness) {
            tarvex_test::SetEdgeWallData(edge, thickness, thicknesses, section);
        };
        for (const auto& edge : mesh().m_FindFaceForRoom(left.get())->m_GetEdges()) {
            const CRealPoint v = edge->m_GetVector();
            if (edge->m_GetOpposite() && std::fabs(v.m_x) < 0.5) {
                setThickness(edge, 150);
                setThickness(edge->m_GetOpposite(), 150);
            } else if (!edge->m_GetOpposite() && ((std::fabs(v.m_y) < 0.5 && v.m_x > 0) || (std::fabs(v.m_x) < 0.5 && v.m_y < 0))) {
                setThickness(edge, 300);
            }
        }
        mesh().m_CalculateGeometry(thicknesses);
        Undo::m_SaveUndo(editor.m_undo, editor, "set");
        editor.m_layers->m_main.m_SetChanged(0);
        editor.m_Paint();
    }

    std::array<int, 3> counts(const Mesh& floorMesh) const { return tarvex_test::CountWallData(floorMesh, section); }
    std::array<int, 3> countsWrittenAndRead() const { return tarvex_test::CountWallDataWrittenAndRead(*plan, section); }
};

// Custom thicknesses and heat-loss sections of both rooms survive a drag of
// their shared corner, an undo, and the plan written and read.
TEST(MeshVertexDrag, WallDataAtASharedCornerSurvives)
{
    VertexDragWallData s;
    const std::array<int, 3> before = s.counts(s.mesh());
    ASSERT_EQ(before, (std::array<int, 3>{4, 2, 2}));
    ASSERT_EQ(s.countsWrittenAndRead(), before);
    const auto corner = s.vertexNear(CRealPoint(3050, -1000));
    s.drag(s.pixelOf(corner->m_point), {CMPoint(10, 0), CMPoint(20, 0)});
    ASSERT_EQ(s.lastUndoLabel(), "Drag vertex");
    EXPECT_EQ(s.counts(s.mesh()), before) << "after the drag";
    EXPECT_EQ(s.countsWrittenAndRead(), before) << "written and read";
    EXPECT_TRUE(s.mesh().m_IsValid());
    s.editor.m_KeyDown('Z', 2);
    s.editor.m_KeyUp('Z', 2);
    ASSERT_EQ(s.lastUndoLabel(), "set");
    EXPECT_EQ(s.counts(*s.plan->m_GetCurrentFloor()->m_mesh), before) << "after the undo";
}

// A corner of more than two edges keeps 200 units off every other edge's
// line (away from that edge's ends).
TEST(MeshVertexDrag, TheThreeEdgeDistanceRule)
{
    struct Case {
        const char* name;
        CRealPoint corner;
        CRealPoint target;
        bool accepted;
    } cases[] = {
        {"four edges, 150 off the bottom wall", CRealPoint(3050, -1000), CRealPoint(2900, 1900), false},
        {"four edges, 300 off the bottom wall", CRealPoint(3050, -1000), CRealPoint(2900, 1750), true},
    };
    for (const Case& c : cases) {
        VertexDragTwoRooms s;
        const auto vertex = s.vertexNear(c.corner);
        const CRealPoint start = vertex->m_point;
        MeshDragVertex tracker(vertex, CMPoint(static_cast<int32_t>(start.m_x), static_cast<int32_t>(start.m_y)),
                               s.plan->m_GetThicknesses(), s.plan->m_mapping);
        tracker.m_OnTrackerMouseMove(s.editor, s.plan->m_mapping,
                                     CMPoint(static_cast<int32_t>(c.target.m_x), static_cast<int32_t>(c.target.m_y)));
        const CRealPoint expected = c.accepted ? c.target : start;
        EXPECT_EQ(tracker.m_GetCurrentPoint().m_x, expected.m_x) << c.name;
        EXPECT_EQ(tracker.m_GetCurrentPoint().m_y, expected.m_y) << c.name;
    }
}

// The overlay before the first move marks the vertex with a green square
// only; after it, each face at the vertex is outlined with the vertex at its
// proposed place, with the lengths of the walls at the vertex.
TEST(MeshVertexDrag, TheOverlayDrawsTheFacesAtTheVertex)
{
    VertexDragTwoRooms s;
    const auto corner = s.vertexNear(CRealPoint(3050, -1000));
    const CRealPoint start = corner->m_point;
    const CMPoint press = s.pixelOf(start);
    s.editor.m_PointerPress(press);
    MeshDragVertex* tracker = s.tracker();
    ASSERT_TRUE(tracker);
    ASSERT_EQ(tracker->m_GetFaceOutlines().size(), 2u);
    DrawDataInEditor drawData(*s.plan);
    const std::string green = "fillRectangle colour " + std::to_string(0x00C800);
    for (const bool moved : {false, true}) {
        if (moved)
            s.editor.m_PointerMove(press + CMPoint(20, 0), true);
        tracker->m_PrepareDraw(s.editor, false, drawData);
        tarvex_test::RecordingDrawing drawing;
        drawing.m_mapping = s.plan->m_mapping;
        tracker->m_DrawOverlay(s.editor, drawing, s.editor.m_GetTextMeasurer(), false, s.editor.m_GetClickList());
        const auto polygons = std::count_if(drawing.calls.begin(), drawing.calls.end(),
                                            [](const std::string& call) { return call.rfind("drawPolygon", 0) == 0; });
        EXPECT_EQ(polygons, moved ? 2 : 0) << moved;
        if (!moved) {
            ASSERT_EQ(drawing.calls.size(), 1u);
            EXPECT_EQ(drawing.calls.front().rfind(green, 0), 0u) << drawing.calls.front();
            continue;
        }
        EXPECT_EQ(drawing.m_Count("drawPolygon 5 colour " + std::to_string(0x404040) + " dash 0 width 100")
                      + drawing.m_Count("drawPolygon 4 colour " + std::to_string(0x404040) + " dash 0 width 100"),
                  2);
        ASSERT_FALSE(drawing.lastPolygon.empty());
        EXPECT_NEAR(drawing.lastPolygon.front().m_x, start.m_x + 200, 1.0);
        EXPECT_NEAR(drawing.lastPolygon.front().m_y, start.m_y, 1.0);
        // Two walls of each room end at the dragged point; every one is
        // longer than 50 and gets a length label, replayed on white.
        EXPECT_EQ(tracker->m_GetEdgeLabels().size(), 4u);
        EXPECT_EQ(drawing.m_Count("textBackground "), 4);
        EXPECT_EQ(drawing.m_Count("text "), 4);
    }
    s.editor.m_PointerRelease(press + CMPoint(20, 0));
}

// On a touch device nothing is drawn before the hold is over.
TEST(MeshVertexDrag, TheOverlayWaitsForTheTouchHold)
{
    VertexDragTwoRooms s;
    s.editor.m_touchMode = true;
    const CMPoint press = s.pixelOf(s.vertexNear(CRealPoint(-1000, -1000))->m_point);
    s.editor.m_PointerPress(press);
    MeshDragVertex* tracker = s.tracker();
    ASSERT_TRUE(tracker);
    ASSERT_TRUE(tracker->m_IsTouchHoldPending());
    tarvex_test::RecordingDrawing drawing;
    drawing.m_mapping = s.plan->m_mapping;
    tracker->m_DrawOverlay(s.editor, drawing, s.editor.m_GetTextMeasurer(), false, s.editor.m_GetClickList());
    EXPECT_TRUE(drawing.calls.empty());
    s.editor.m_PointerRelease(press);
}

// Angles at and beside the vertex: none strictly between 150 and 210
// degrees; green at a multiple of 45 to a tenth, else grey.
TEST(MeshVertexDrag, AngleLabelColours)
{
    const std::optional<int> none;
    const std::optional<int> green = 0x008000;
    const std::optional<int> grey = 0x808080;
    const struct {
        double degrees;
        std::optional<int> colour;
    } cases[] = {
        {90.0, green},   {90.04, green},  {90.2, grey},  {89.94, grey},  {45.0, green}, {150.0, grey},
        {150.01, none},  {180.0, none},   {209.99, none}, {210.0, grey}, {270.0, green}, {315.04, green},
        {330.0, grey},   {10.0, grey},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VertexDragAngleColour(c.degrees), c.colour) << c.degrees;
}

// A corner dragged straight out along one wall: the far corner of that wall
// keeps its right angle (green label), the corner itself does not (grey);
// green guides run to what the position snapped to.
TEST(MeshVertexDrag, TheOverlayLabelsTheAnglesAtAndBesideTheVertex)
{
    VertexDragTwoRooms s;
    const auto corner = s.vertexNear(CRealPoint(-1000, -1000));
    const CRealPoint start = corner->m_point;
    const CMPoint press = s.pixelOf(start);
    s.editor.m_PointerPress(press);
    s.editor.m_PointerMove(press + CMPoint(-30, 0), true);
    MeshDragVertex* tracker = s.tracker();
    ASSERT_TRUE(tracker);
    ASSERT_NEAR(tracker->m_GetCurrentPoint().m_x, start.m_x - 300, 0.5);
    ASSERT_NEAR(tracker->m_GetCurrentPoint().m_y, start.m_y, 0.5);
    DrawDataInEditor drawData(*s.plan);
    tracker->m_PrepareDraw(s.editor, false, drawData);
    tarvex_test::RecordingDrawing drawing;
    drawing.m_mapping = s.plan->m_mapping;
    tracker->m_DrawOverlay(s.editor, drawing, s.editor.m_GetTextMeasurer(), false, s.editor.m_GetClickList());
    // Three corners touch the vertex: it and its two neighbours.
    EXPECT_EQ(drawing.m_Count("textInRect "), 3);
    EXPECT_EQ(drawing.m_Count("fillRectangle colour " + std::to_string(0x008000)), 1);
    EXPECT_EQ(drawing.m_Count("line "), static_cast<int>(tracker->m_GetGuideVertices().size()));
    s.editor.m_PointerRelease(press);
}

// The offset line of a wall at the vertex: moved inward (to the left of the
// edge) by the wall's thickness, the dragged end at the proposed point.
TEST(MeshVertexDrag, TheOffsetEdgeLineFollowsTheProposedPoint)
{
    VertexDragTwoRooms s;
    const auto corner = s.vertexNear(CRealPoint(-1000, -1000));
    const CRealPoint start = corner->m_point;
    MeshDragVertex tracker(corner, CMPoint(static_cast<int32_t>(start.m_x), static_cast<int32_t>(start.m_y)),
                           s.plan->m_GetThicknesses(), s.plan->m_mapping);
    const CMPoint to(static_cast<int32_t>(start.m_x) - 300, static_cast<int32_t>(start.m_y));
    tracker.m_OnTrackerMouseMove(s.editor, s.plan->m_mapping, to);
    ASSERT_EQ(tracker.m_GetCurrentPoint().m_x, start.m_x - 300);
    for (const auto& edge : tracker.m_GetInputs().vertexEdges) {
        const CRealLine line = tracker.m_GetOffsetEdgeLine(*edge);
        const bool starts = edge->m_start == corner.get();
        const CRealPoint from = starts ? tracker.m_GetCurrentPoint() : edge->m_GetStartPoint();
        const CRealPoint end = starts ? edge->m_GetEndPoint() : tracker.m_GetCurrentPoint();
        const CRealPoint d = end - from;
        EXPECT_NEAR(line.m_direction.m_x, d.m_x, 1e-9);
        EXPECT_NEAR(line.m_direction.m_y, d.m_y, 1e-9);
        const CRealPoint shift = line.m_origin - from;
        const double thickness = edge->m_GetWallThickness(s.plan->m_GetThicknesses());
        EXPECT_NEAR(shift.m_Length(), thickness, 1e-6);
        // To the left of the edge: the face's inside.
        EXPECT_GT(d.m_x * shift.m_y - d.m_y * shift.m_x, 0.0);
    }
}

// Beneath the drag the current floor, and on an upper floor the floor below
// filled in translucent green.
TEST(MeshVertexDrag, TheReferenceFloorIsDrawnBeneathTheDrag)
{
    for (const bool upperFloor : {false, true}) {
        VertexDragScene s;
        s.floor->m_isMainFloor = true;
        s.rectangle(0, 0, 3000, 2000);
        s.build();
        std::shared_ptr<CFloor> dragged = s.floor;
        std::shared_ptr<CRoom> room = s.floor->m_rooms.front();
        if (upperFloor) {
            dragged = s.plan->m_AddFloor(1);
            room = s.addRectangle(*dragged, 0, 0, 3000, 2000);
            Tarvex::RoomCalculator calculator;
            dragged->m_RecalculateRooms(calculator, false, s.plan->m_mapping);
            dragged->m_RebuildMesh();
            s.plan->m_currentFloor = dragged;
        }
        const auto vertex = dragged->m_mesh->m_vertices.front();
        const CRealPoint at = vertex->m_point;
        MeshDragVertex tracker(vertex, CMPoint(static_cast<int32_t>(at.m_x), static_cast<int32_t>(at.m_y)),
                               s.plan->m_GetThicknesses(), s.plan->m_mapping);
        tarvex_test::NotingPlanPainter painter;
        tarvex_test::RecordingDrawing drawing;
        drawing.m_mapping = s.plan->m_mapping;
        tracker.m_DrawExtras(painter, drawing, nullptr, nullptr);
        EXPECT_EQ(painter.drawn, 1);
        EXPECT_FALSE(painter.highlighted);
        const bool green = std::any_of(drawing.calls.begin(), drawing.calls.end(), [](const std::string& call) {
            return call.find(std::to_string(0x00FF00)) != std::string::npos;
        });
        EXPECT_EQ(green, upperFloor);
    }
}

} // namespace

namespace {

// The trial on the faces around the move answers what the trial on a copy of
// the whole floor answers, and the solver what it answers without its flat
// forms of the other edges and its vertex boxes: at every vertex of each fixture and of a seeded
// random floor, for positions around the vertex, on the other vertices (and
// 0.05 beside them) and on the middles of the edges.
TEST(MeshVertexDragTrial, AnswersAsTheWholeCopyAndTheSolverAsWithoutItsIndexes)
{
    struct Fixture {
        const char* name;
        std::vector<std::array<int32_t, 4>> rooms;
    };
    std::vector<Fixture> fixtures = {
        {"one room", {{0, 0, 3000, 2000}}},
        {"two rooms", {{0, 0, 3000, 2000}, {3100, 0, 3000, 2000}}},
        {"a wall across", {{0, 0, 3000, 3000}, {3100, 0, 3000, 2000}}},
        {"three rooms and a gap", {{0, 0, 3000, 2000}, {3100, 0, 3000, 2000}, {0, 2100, 3000, 2000}}},
        {"two rooms apart", {{0, 0, 3000, 2000}, {3600, 500, 2000, 2000}}},
    };
    // A seeded random floor: two rows of rooms of random sizes, some sharing
    // walls, some apart.
    std::mt19937 random(20261214);
    Fixture seeded{"a seeded random floor", {}};
    for (int row = 0; row < 2; ++row) {
        int32_t x = static_cast<int32_t>(random() % 800);
        for (int i = 0; i < 3; ++i) {
            const int32_t width = 2000 + static_cast<int32_t>(random() % 2000);
            const int32_t height = 1500 + static_cast<int32_t>(random() % 1000);
            seeded.rooms.push_back({x, row * 2700 + static_cast<int32_t>(random() % 3) * 100, width, height});
            x += width + (random() % 2 == 0 ? 100 : 600);
        }
    }
    fixtures.push_back(seeded);
    const int offsets[] = {-900, -120, 0, 60, 450};
    for (const Fixture& f : fixtures) {
        VertexDragScene s;
        for (const auto& r : f.rooms)
            s.rectangle(r[0], r[1], r[2], r[3]);
        s.ready();
        std::vector<CRealPoint> targets;
        for (const auto& v : s.mesh().m_vertices) {
            targets.push_back(v->m_point);
            targets.push_back(v->m_point + CRealPoint(0.05, -0.05));
        }
        for (const auto& e : s.mesh().m_edges)
            targets.push_back(e->m_GetMidPoint());
        int compared = 0;
        int passed = 0;
        for (const auto& vertex : s.mesh().m_vertices) {
            const CRealPoint at = vertex->m_point;
            MeshDragVertex tracker(vertex, CMPoint(static_cast<int32_t>(at.m_x), static_cast<int32_t>(at.m_y)),
                                   s.plan->m_GetThicknesses(), s.plan->m_mapping);
            ASSERT_TRUE(tracker.m_IsUsable()) << f.name;
            std::vector<CRealPoint> positions = targets;
            for (const int dx : offsets)
                for (const int dy : offsets)
                    positions.push_back(at + CRealPoint(dx, dy));
            // The solver without its flat forms and vertex boxes reads the
            // edges and vertices themselves; its answers are the same.
            VertexDragInputs plain = tracker.m_GetInputs();
            plain.otherScans.clear();
            plain.vertexBoxes.reset();
            for (const CRealPoint& p : positions) {
                const CMPoint pointer(static_cast<int32_t>(std::lround(p.m_x)), static_cast<int32_t>(std::lround(p.m_y)));
                const auto indexed = SolveVertexDrag(pointer, tracker.m_GetInputs());
                const auto read = SolveVertexDrag(pointer, plain);
                ASSERT_EQ(indexed.size(), read.size()) << f.name;
                for (std::size_t i = 0; i < read.size(); ++i) {
                    EXPECT_EQ(indexed[i].kind, read[i].kind) << f.name;
                    EXPECT_EQ(indexed[i].vertex, read[i].vertex) << f.name;
                    EXPECT_EQ(indexed[i].edge, read[i].edge) << f.name;
                    EXPECT_EQ(indexed[i].point.m_x, read[i].point.m_x) << f.name;
                    EXPECT_EQ(indexed[i].point.m_y, read[i].point.m_y) << f.name;
                }
                const bool whole = VertexMoveTrial::TryOnWholeCopy(tracker.m_GetMeshCopy(), tracker.m_GetVertexIndex(), p);
                EXPECT_EQ(tracker.m_GetTrial().m_Try(p), whole)
                    << f.name << ": vertex (" << at.m_x << ", " << at.m_y << ") to (" << p.m_x << ", " << p.m_y << ")";
                ++compared;
                passed += whole ? 1 : 0;
            }
        }
        // Both answers occur.
        EXPECT_GT(passed, 0) << f.name;
        EXPECT_LT(passed, compared) << f.name;
    }
}

// The frames of a corner dragged 30 pixels (300 units) out along its top
// wall: each frame's picture follows the last move, the faces outlined with
// the corner at its new place and the angles at and beside it labelled.
TEST(MeshVertexDrag, EachFrameDrawsTheMovedCorner)
{
    VertexDragTwoRooms s;
    const auto corner = s.vertexNear(CRealPoint(-1000, -1000));
    const CRealPoint start = corner->m_point;
    const CMPoint press = s.pixelOf(start);
    s.editor.m_PointerPress(press);
    const std::vector<std::string> pressed = tarvex_test::DragPictureOfFrame(s.editor);
    EXPECT_EQ(tarvex_test::CountCallsStarting(pressed, "fillRectangle colour " + std::to_string(0x00C800)), 1);
    for (const int pixels : {10, 30}) {
        s.editor.m_PointerMove(press + CMPoint(-pixels, 0), true);
        ASSERT_TRUE(s.tracker());
        ASSERT_NEAR(s.tracker()->m_GetCurrentPoint().m_x, start.m_x - 10 * pixels, 0.5);
        const std::vector<std::string> picture = tarvex_test::DragPictureOfFrame(s.editor);
        const std::string outline = "drawPolygon 4 colour " + std::to_string(0x404040) + " dash 0 width 100";
        ASSERT_EQ(tarvex_test::CountCallsStarting(picture, outline), 1) << pixels;
        // The corner and its two neighbours get their angles; both walls at
        // the corner their lengths as the moved corner makes them, the top
        // wall's no longer that of the room as it stands.
        EXPECT_EQ(tarvex_test::CountCallsStarting(picture, "textInRect "), 3) << pixels;
        EXPECT_EQ(tarvex_test::CountCallsStarting(picture, "textBackground "), 2) << pixels;
        const std::string unmoved = FormatMeasurement(3000, s.plan->m_GetEditorSizeFormat(), false);
        EXPECT_EQ(tarvex_test::CountCallsStarting(picture, "text " + unmoved + " "), 0) << pixels;
    }
    s.editor.m_PointerRelease(press + CMPoint(-30, 0));
}

} // namespace
