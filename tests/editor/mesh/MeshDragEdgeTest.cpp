#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/ClickListOffers.h"
#include "editor/CurrentCycle.h"
#include "render/DrawDataInEditor.h"
#include "editor/ItemMenuServices.h"
#include "editor/PointerFrameServices.h"
#include "editor/ProgrammaticEdgeDrag.h"
#include "editor/Tracker.h"
#include "editor/UndoData.h"
#include "drawing/CQVRMapping.h"
#include "editor/mesh/MeshDragEdge.h"
#include "editor/mesh/MeshDragEdgeFace.h"
#include "editor/mesh/MeshEditor.h"
#include "core/NumberFormat.h"
#include "core/RealGeometry.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CWallSection.h"
#include "model/RoomCalculator.h"
#include "tests/editor/mesh/MeshEditorScene.h"
#include "tests/editor/mesh/MeshWallData.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/MeshInvariants.h"
#include "tests/support/RecordingDrawing.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::mesh_editor::drag_edge;
using Tarvex::mesh::MeshEdge;

// The item-menu role noting what a press without movement opened.
class WallMenus : public ItemMenuServices {
public:
    void m_OnClickWallSize(CQVRBaseApp_Edit&, const std::shared_ptr<CNormalWall>& wall) override
    {
        sizeEntries.push_back(wall);
    }
    void m_OpenWallMainMenu(CQVRBaseApp_Edit&, const std::shared_ptr<CWall>& wall, int32_t distance) override
    {
        mainMenus.push_back(wall);
        distances.push_back(distance);
    }
    std::vector<std::shared_ptr<CWall>> sizeEntries;
    std::vector<std::shared_ptr<CWall>> mainMenus;
    std::vector<int32_t> distances;
};

// The mesh-editor scene with the wall menus as the item-menu role, walls
// 100 inside and 200 outside.
struct DragScene : tarvex_test::MeshEditorScene {
    std::shared_ptr<WallMenus> menus = std::make_shared<WallMenus>();

    DragScene() { editor.m_SetItemMenuServices(menus); }

    // Builds the mesh, records a first snapshot and paints (which builds the
    // click list).
    void ready()
    {
        build();
        ASSERT_TRUE(Undo::m_SaveUndo(editor.m_undo, editor, "start"));
        repaint();
    }
    void repaint()
    {
        editor.m_layers->m_main.m_SetChanged(0);
        editor.m_Paint();
    }
    CMPoint pixelOf(double x, double y) const
    {
        return plan->m_mapping.m_PlanToScreen(CMPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)));
    }
    std::size_t undoCount() const { return editor.m_undo ? editor.m_undo->m_Count() : 0; }
    std::string lastUndoLabel() const
    {
        return undoCount() > 0 ? editor.m_undo->m_GetEntries().back().m_label : std::string();
    }
    MeshDragEdge* tracker() const { return dynamic_cast<MeshDragEdge*>(editor.m_state->m_tracker.get()); }

    // The edge of the room's face running along x = value (vertical) or
    // y = value, the first found.
    std::shared_ptr<MeshEdge> edgeAt(const CRoom& room, bool vertical, double value)
    {
        const auto face = mesh().m_FindFaceForRoom(&room);
        if (!face)
            return nullptr;
        for (const auto& edge : face->m_GetEdges()) {
            const CRealPoint s = edge->m_GetStartPoint();
            const CRealPoint e = edge->m_GetEndPoint();
            if (vertical && std::fabs(s.m_x - value) < 0.5 && std::fabs(e.m_x - value) < 0.5)
                return edge;
            if (!vertical && std::fabs(s.m_y - value) < 0.5 && std::fabs(e.m_y - value) < 0.5)
                return edge;
        }
        return nullptr;
    }
    // Press, moves and release through the pointer events.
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
};

// Two rooms sharing a wall: the mesh edge of the shared wall lies at
// x = 3050.
struct TwoRooms : DragScene {
    std::shared_ptr<CRoom> left;
    std::shared_ptr<CRoom> right;
    TwoRooms()
    {
        left = rectangle(0, 0, 3000, 2000);
        right = rectangle(3100, 0, 3000, 2000);
        ready();
    }
};

TEST(MeshEdgeDrag, DraggingASharedWallMovesItInBothRooms)
{
    TwoRooms s;
    ASSERT_TRUE(s.edgeAt(*s.left, true, 3050)) << tarvex_test::CheckMeshInvariants(s.mesh());
    s.drag(s.pixelOf(3050, 1000), {CMPoint(10, 0), CMPoint(40, 0)});
    EXPECT_EQ(s.lastUndoLabel(), "Drag edge");
    EXPECT_EQ(s.undoCount(), 2u);
    EXPECT_TRUE(s.mesh().m_IsValid());
    EXPECT_EQ(tarvex_test::CheckMeshInvariants(s.mesh()), "");
    const auto moved = s.edgeAt(*s.left, true, 3450);
    ASSERT_TRUE(moved);
    ASSERT_TRUE(moved->m_GetOpposite());
    EXPECT_EQ(moved->m_GetOpposite()->m_GetFace(), s.mesh().m_FindFaceForRoom(s.right.get()));
    EXPECT_FALSE(s.editor.m_state->m_tracker);
    EXPECT_TRUE(s.menus->mainMenus.empty());
    // The shared wall's sections know each other (the painter draws a shared
    // wall once, from the section that has the other side).
    const auto leftSection = moved->m_wallSection.lock();
    const auto rightSection = moved->m_GetOpposite()->m_wallSection.lock();
    ASSERT_TRUE(leftSection && rightSection);
    EXPECT_TRUE(leftSection->m_otherWall.lock() || rightSection->m_otherWall.lock());
    // The walls' outlines, which the painter draws, are those of the new
    // shape: what a whole recalculation gives.
    std::vector<std::vector<CRealPoint>> outlines;
    for (const auto& edge : s.mesh().m_edges)
        outlines.push_back(edge->m_outlinePoints);
    s.mesh().m_CalculateGeometry(s.plan->m_GetThicknesses());
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        ASSERT_EQ(outlines[i].size(), s.mesh().m_edges[i]->m_outlinePoints.size()) << i;
        for (std::size_t k = 0; k < outlines[i].size(); ++k) {
            EXPECT_NEAR(outlines[i][k].m_x, s.mesh().m_edges[i]->m_outlinePoints[k].m_x, 0.01) << i;
            EXPECT_NEAR(outlines[i][k].m_y, s.mesh().m_edges[i]->m_outlinePoints[k].m_y, 0.01) << i;
        }
    }
}

// One room alone: walls 200 thick outside.
struct OneRoom : DragScene {
    std::shared_ptr<CRoom> room;
    OneRoom()
    {
        room = rectangle(0, 0, 3000, 2000);
        ready();
    }
    // The outside edge of the room's face whose vector runs the given way
    // along x (vertical false) or y.
    std::shared_ptr<MeshEdge> side(bool vertical, int sign)
    {
        for (const auto& edge : mesh().m_FindFaceForRoom(room.get())->m_GetEdges()) {
            const CRealPoint v = edge->m_GetVector();
            const double along = vertical ? v.m_y : v.m_x;
            const double across = vertical ? v.m_x : v.m_y;
            if (std::fabs(across) < 0.5 && along * sign > 0)
                return edge;
        }
        return nullptr;
    }
    // The outline of the floor's room (a new object after an undo).
    std::vector<CMPoint> outline() const { return plan->m_GetCurrentFloor()->m_rooms.front()->m_GetOutline(); }
};

// The pixel of the edge's midpoint, and the pixel moved by the plan distance
// across the edge to the outward side (dy, -dx).
CMPoint MidPixel(const DragScene& s, const MeshEdge& edge)
{
    const CRealPoint m = edge.m_GetMidPoint();
    return s.pixelOf(std::round(m.m_x), std::round(m.m_y));
}
CMPoint Outward(const MeshEdge& edge, double pixels)
{
    const CRealPoint v = edge.m_GetVector();
    const double length = v.m_Length();
    return CMPoint(static_cast<int32_t>(std::lround(v.m_y / length * pixels)),
                   static_cast<int32_t>(std::lround(-v.m_x / length * pixels)));
}

TEST(MeshEdgeDrag, AnOutsideWallGrowsAndShrinksItsRoomAlone)
{
    for (const double pixels : {40.0, -40.0}) {
        OneRoom s;
        const auto edge = s.side(false, 1);
        ASSERT_TRUE(edge);
        const double y = edge->m_GetStartPoint().m_y;
        s.drag(MidPixel(s, *edge), {Outward(*edge, pixels / 2), Outward(*edge, pixels)});
        EXPECT_EQ(s.lastUndoLabel(), "Drag edge") << pixels;
        EXPECT_TRUE(s.mesh().m_IsValid());
        EXPECT_EQ(tarvex_test::CheckMeshInvariants(s.mesh()), "");
        const auto moved = s.side(false, 1);
        ASSERT_TRUE(moved);
        // Outward is (dy, -dx): for an edge running +x that is -y.
        EXPECT_NEAR(moved->m_GetStartPoint().m_y, y - pixels * 10, 0.5) << pixels;
        EXPECT_EQ(s.mesh().m_faces.size(), 1u);
    }
}

// The drag holds the floor mesh's edge index from the press until the
// release has carried the change back (its searches and checks look near the
// change through it); the release drops it, whether the wall moved or the
// drag ended as a press.
TEST(MeshEdgeDrag, TheFloorsIndexIsHeldFromPressToRelease)
{
    for (const bool moves : {true, false}) {
        TwoRooms s;
        ASSERT_FALSE(s.mesh().m_searchIndex);
        const CMPoint press = s.pixelOf(3050, 1000);
        s.editor.m_PointerPress(press);
        ASSERT_TRUE(s.tracker()) << moves;
        EXPECT_TRUE(s.mesh().m_searchIndex) << moves;
        const CMPoint end = moves ? press + CMPoint(40, 0) : press;
        if (moves)
            s.editor.m_PointerMove(end, true);
        s.editor.m_PointerRelease(end);
        s.editor.m_RunScheduledPasses();
        EXPECT_FALSE(s.floor->m_mesh->m_searchIndex) << moves;
        EXPECT_EQ(s.lastUndoLabel(), moves ? "Drag edge" : "start") << moves;
        EXPECT_EQ(tarvex_test::CheckMeshInvariants(*s.floor->m_mesh), "") << moves;
    }
}

// A press and release without movement and a return to the press point
// end as a press: the wall's main menu at the distance along the wall, no
// undo step.
TEST(MeshEdgeDrag, WhatEndsAsAPressOnTheWall)
{
    struct Case {
        const char* name;
        std::vector<CMPoint> moves;
    } cases[] = {
        {"no movement", {}},
        {"back to the press point", {CMPoint(0, -30), CMPoint(0, 0)}},
    };
    for (const Case& c : cases) {
        OneRoom s;
        const auto edge = s.side(false, 1);
        ASSERT_TRUE(edge);
        const auto wall = edge->m_wall.lock();
        ASSERT_TRUE(wall);
        const auto outline = s.outline();
        s.drag(MidPixel(s, *edge), c.moves);
        EXPECT_EQ(s.undoCount(), 1u) << c.name;
        EXPECT_EQ(s.outline(), outline) << c.name;
        ASSERT_EQ(s.menus->mainMenus.size(), 1u) << c.name;
        EXPECT_EQ(s.menus->mainMenus.front(), wall) << c.name;
        EXPECT_TRUE(s.menus->sizeEntries.empty()) << c.name;
        EXPECT_NEAR(s.menus->distances.front(), wall->m_GetLine().m_Length() / 2, 20) << c.name;
    }
}

// A move past what the room allows takes the wall as far as it can go, so
// that a drag of a few coarse moves ends where one of many fine moves does
// (the single move past the far side applies the drag, as one undo step,
// and opens no menu): an outside wall pushed into its room until the room
// is as narrow as it may be, and a shared wall pushed through the room
// across it.
TEST(MeshEdgeDrag, ACoarseDragStopsWhereAFineOneDoes)
{
    struct Case {
        const char* name;
        bool shared;
        CMPoint by;
    } cases[] = {
        {"an outside wall past its room's far side", false, CMPoint(0, 400)},
        {"a shared wall past the far side of the room across", true, CMPoint(400, 0)},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<CRealPoint>> ends;
        // The drag in the steps; the mesh's vertices after it, in order.
        const auto dragIn = [&](DragScene& scene, const std::shared_ptr<MeshEdge>& edge, int steps) {
            ASSERT_TRUE(edge) << c.name;
            std::vector<CMPoint> moves;
            for (int step = 1; step <= steps; ++step)
                moves.emplace_back(c.by.m_x * step / steps, c.by.m_y * step / steps);
            const CRealPoint start = edge->m_GetStartPoint();
            scene.drag(MidPixel(scene, *edge), moves);
            EXPECT_EQ(scene.lastUndoLabel(), "Drag edge") << c.name << ", " << steps;
            EXPECT_TRUE(scene.menus->mainMenus.empty()) << c.name << ", " << steps;
            EXPECT_TRUE(scene.mesh().m_IsValid()) << c.name << ", " << steps;
            std::vector<CRealPoint> points;
            for (const auto& face : scene.mesh().m_faces)
                for (const CRealPoint& point : face->m_GetVertexPoints())
                    points.push_back(point);
            std::sort(points.begin(), points.end(), [](const CRealPoint& a, const CRealPoint& b) {
                return a.m_x < b.m_x || (a.m_x == b.m_x && a.m_y < b.m_y);
            });
            EXPECT_FALSE(std::any_of(points.begin(), points.end(), [&](const CRealPoint& p) {
                return std::fabs(p.m_x - start.m_x) < 0.5 && std::fabs(p.m_y - start.m_y) < 0.5;
            })) << c.name << ", " << steps << ": the wall moved";
            ends.push_back(points);
        };
        for (const int steps : {1, 3, 20}) {
            if (c.shared) {
                TwoRooms s;
                dragIn(s, s.edgeAt(*s.left, true, 3050), steps);
            } else {
                OneRoom s;
                dragIn(s, s.side(false, 1), steps);
            }
        }
        ASSERT_EQ(ends.size(), 3u) << c.name;
        for (std::size_t k = 1; k < ends.size(); ++k) {
            ASSERT_EQ(ends[k].size(), ends[0].size()) << c.name;
            for (std::size_t i = 0; i < ends[0].size(); ++i) {
                // Within a pixel (10 units).
                EXPECT_NEAR(ends[k][i].m_x, ends[0][i].m_x, 10.0) << c.name << ", drag " << k;
                EXPECT_NEAR(ends[k][i].m_y, ends[0][i].m_y, 10.0) << c.name << ", drag " << k;
            }
        }
    }
}

TEST(MeshEdgeDrag, APressOnTheWallsLengthLabelOpensTheLengthEntry)
{
    OneRoom s;
    const auto edge = s.side(false, 1);
    const auto wall = std::dynamic_pointer_cast<CNormalWall>(edge->m_wall.lock());
    ASSERT_TRUE(wall);
    // The wall's length label, as the frame preparation lays it out.
    if (!s.editor.m_drawData)
        s.editor.m_drawData = std::make_shared<DrawDataInEditor>(*s.plan);
    auto floorData = std::dynamic_pointer_cast<DrawDataForFloorInEditor>(
        s.editor.m_drawData->m_GetDrawDataForFloor(s.floor));
    ASSERT_TRUE(floorData);
    const CRealPoint m = edge->m_GetMidPoint();
    WallSizeLabel label;
    label.wall = wall;
    label.highlight = {m + CRealPoint(-300, -100), m + CRealPoint(300, -100), m + CRealPoint(300, 100),
                       m + CRealPoint(-300, 100)};
    floorData->m_wallSizeLabels = {label};
    s.editor.m_PointerPress(MidPixel(s, *edge));
    s.editor.m_PointerRelease(MidPixel(s, *edge));
    s.editor.m_RunScheduledPasses();
    ASSERT_EQ(s.menus->sizeEntries.size(), 1u);
    EXPECT_EQ(s.menus->sizeEntries.front(), wall);
    EXPECT_TRUE(s.menus->mainMenus.empty());
}

// In touch mode moves are dropped until the 100 ms hold has run.
TEST(MeshEdgeDrag, TheTouchHoldRunsOnTheClock)
{
    OneRoom s;
    s.editor.m_touchMode = true;
    const auto edge = s.side(false, 1);
    const CMPoint press = MidPixel(s, *edge);
    s.editor.m_PointerPress(press);
    MeshDragEdge* tracker = s.tracker();
    ASSERT_TRUE(tracker);
    EXPECT_TRUE(tracker->m_IsTouchHoldPending());
    EXPECT_DOUBLE_EQ(tracker->m_GetSnapDistance(), 100.0);
    s.editor.m_PointerMove(press + Outward(*edge, 40), true);
    EXPECT_TRUE(tracker->m_GetDraggedFace()->newOutline.empty());
    s.editor.m_AdvanceClock(100);
    EXPECT_FALSE(tracker->m_IsTouchHoldPending());
    s.editor.m_PointerMove(press + Outward(*edge, 50), true);
    EXPECT_FALSE(tracker->m_GetDraggedFace()->newOutline.empty());
    s.editor.m_PointerRelease(press + Outward(*edge, 50));
    s.editor.m_RunScheduledPasses();
    EXPECT_EQ(s.lastUndoLabel(), "Drag edge");
}

TEST(MeshEdgeDrag, TheFineTuneWallSnapsWithinHalfAUnit)
{
    OneRoom s;
    const auto edge = s.side(false, 1);
    s.editor.m_state->m_fineTuneWall = edge->m_wall;
    s.editor.m_PointerPress(MidPixel(s, *edge));
    ASSERT_TRUE(s.tracker());
    EXPECT_DOUBLE_EQ(s.tracker()->m_GetSnapDistance(), 0.5);
    s.editor.m_PointerRelease(MidPixel(s, *edge));
}

// The fine-tune buttons' drag by program: one undo step, the edge moved.
TEST(MeshEdgeDrag, TheDragByProgramMovesTheEdge)
{
    OneRoom s;
    const auto edge = s.side(false, 1);
    const double y = edge->m_GetStartPoint().m_y;
    bool ran = false;
    s.editor.m_RunEvent([&](CurrentCycle& cycle) {
        ran = RunProgrammaticEdgeDrag(cycle, edge, s.plan->m_mapping,
                                      edge->m_GetMidPoint() + CRealPoint(0, -100));
    });
    s.editor.m_RunScheduledPasses();
    EXPECT_TRUE(ran);
    EXPECT_EQ(s.lastUndoLabel(), "Drag edge");
    const auto moved = s.side(false, 1);
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->m_GetStartPoint().m_y, y - 100, 0.01);
    EXPECT_FALSE(s.editor.m_state->m_tracker);
}

// A bump in the middle third of an outside wall: the wall is split where the
// bump begins and ends, and only that part is dragged out, never the wall
// after it. The splits and the drag are one undo step each.
TEST(MeshEdgeDrag, ABumpDragsOnlyItsOwnStretch)
{
    OneRoom s;
    const auto edge = s.side(false, 1);
    const CRealPoint start = edge->m_GetStartPoint();
    const CRealPoint u = edge->m_GetVector() * (1.0 / edge->m_GetLength());
    const CRealPoint out(u.m_y, -u.m_x);
    auto bump = std::make_shared<Bump>();
    bump->kind = 1;
    bump->edge = edge;
    bump->corners = {start + u * 2000, start + u * 2000 + out * 500, start + u * 1000 + out * 500, start + u * 1000};
    auto extent = [](const std::vector<CMPoint>& points) {
        std::vector<CRealPoint> real;
        for (const CMPoint& p : points)
            real.emplace_back(p.m_x, p.m_y);
        const CRealRect box = GetRealBoundingBox(real);
        return std::vector<double>{box.m_left, box.m_top, box.m_right, box.m_bottom};
    };
    const auto outline = s.outline();
    const std::size_t stepsBefore = s.undoCount();
    CClickList::BumpClickItem item(bump, s.plan->m_mapping);
    s.editor.m_RunEvent([&](CurrentCycle& cycle) { item.m_OnClick(cycle, s.plan->m_mapping, CMPoint()); });
    s.editor.m_RunScheduledPasses();
    EXPECT_TRUE(s.mesh().m_IsValid());
    const auto face = s.mesh().m_FindFaceForRoom(s.plan->m_GetCurrentFloor()->m_rooms.front().get());
    ASSERT_TRUE(face);
    EXPECT_EQ(face->m_GetCornerPoints().size(), 8u);
    ASSERT_EQ(s.undoCount(), stepsBefore + 2);
    EXPECT_EQ(std::next(s.editor.m_undo->m_GetEntries().begin(), static_cast<std::ptrdiff_t>(stepsBefore))->m_label, "Split wall");
    EXPECT_EQ(s.lastUndoLabel(), "Drag edge");
    // The bump stands out by its depth from the middle third only.
    std::vector<double> bumped = extent(outline);
    const std::vector<double> now = extent(s.outline());
    EXPECT_EQ(now[0], bumped[0]);
    EXPECT_EQ(now[2], bumped[2]);
    EXPECT_EQ(std::fabs(now[1] - bumped[1]) + std::fabs(now[3] - bumped[3]), 500.0);
    // Nor is a drag of another wall started, which would end as a press on
    // that wall.
    EXPECT_TRUE(s.menus->mainMenus.empty());
    // One undo takes the drag back and keeps the splits on the room's side.
    Tarvex::editor::Undo::m_Undo(s.editor.m_undo, s.editor);
    EXPECT_EQ(extent(s.outline()), extent(outline));
}

// A floor mesh that is already invalid (two faces overlapping far from the
// room) makes every copy invalid: the drag records nothing and changes
// nothing, and says that the drag was invalid.
TEST(MeshEdgeDrag, AFailedApplyRecordsNothing)
{
    OneRoom s;
    const auto edge = s.side(false, 1);
    s.mesh().m_AddFaceForRoom(nullptr, {CRealPoint(10000, 0), CRealPoint(11000, 0), CRealPoint(11000, 1000),
                                        CRealPoint(10000, 1000)});
    s.mesh().m_AddFaceForRoom(nullptr, {CRealPoint(10500, 500), CRealPoint(11500, 500), CRealPoint(11500, 1500),
                                        CRealPoint(10500, 1500)});
    s.mesh().m_CalculateOutlines();
    ASSERT_FALSE(s.mesh().m_IsValid());
    const auto outline = s.outline();
    s.plan->m_wallsChanged = 0;
    s.repaint();
    s.editor.m_PointerPress(MidPixel(s, *edge));
    s.editor.m_PointerMove(MidPixel(s, *edge) + Outward(*edge, 40), true);
    ASSERT_TRUE(s.tracker());
    ASSERT_FALSE(s.tracker()->m_GetDraggedFace()->newOutline.empty()) << "the move itself is accepted";
    s.editor.m_PointerRelease(MidPixel(s, *edge) + Outward(*edge, 40));
    s.editor.m_RunScheduledPasses();
    EXPECT_EQ(s.undoCount(), 1u);
    EXPECT_EQ(s.outline(), outline);
    EXPECT_EQ(s.plan->m_wallsChanged, 0);
    EXPECT_TRUE(s.menus->mainMenus.empty());
    EXPECT_EQ(s.editor.m_state->m_validationMessages, std::vector<std::string>{kInvalidDragMessage});
}

// The outcome of the apply as the undo store records it, after an earlier
// edit ("edit").
TEST(MeshEdgeDrag, TheUndoOfEachOutcome)
{
    struct Case {
        const char* name;
        DragApplyOutcome outcome;
        bool valid;
        std::size_t steps;
        const char* last;
        const char* address;
        bool message;
    } cases[] = {
        {"not applied", DragApplyOutcome::NotApplied, true, 2, "edit", "changed by the drag", false},
        {"not applied, mesh invalid", DragApplyOutcome::NotApplied, false, 2, "edit", "changed by the drag", true},
        {"applied", DragApplyOutcome::Applied, true, 3, "Drag edge", "changed by the drag", false},
        {"applied, mesh invalid", DragApplyOutcome::Applied, false, 2, "edit", "edited", true},
        {"collapsed", DragApplyOutcome::Collapsed, true, 2, "edit", "edited", false},
    };
    for (const Case& c : cases) {
        OneRoom s;
        s.plan->m_address = "edited";
        ASSERT_TRUE(Undo::m_SaveUndo(s.editor.m_undo, s.editor, "edit"));
        s.plan->m_address = "changed by the drag";
        s.editor.m_RunEvent([&](CurrentCycle&) { RecordDragOutcome(s.editor, c.outcome, c.valid); });
        s.editor.m_RunScheduledPasses();
        EXPECT_EQ(s.undoCount(), c.steps) << c.name;
        EXPECT_EQ(s.lastUndoLabel(), c.last) << c.name;
        EXPECT_EQ(s.plan->m_address, c.address) << c.name;
        const auto& messages = s.editor.m_state->m_validationMessages;
        EXPECT_EQ(!messages.empty() && messages.back() == kInvalidDragMessage, c.message) << c.name;
        // One more undo goes back before the earlier edit.
        if (std::string(c.last) == "edit") {
            s.editor.m_KeyDown('Z', 2);
            s.editor.m_KeyUp('Z', 2);
            EXPECT_EQ(s.undoCount(), 1u) << c.name;
            EXPECT_EQ(s.plan->m_address, "") << c.name;
        }
    }
}

// Ctrl+Z while the pointer is down is refused (nothing may be edited while
// a drag lasts); the drag then ends as one step, which one undo takes back.
TEST(MeshEdgeDrag, UndoWhileThePointerIsDown)
{
    OneRoom s;
    s.plan->m_address = "edited";
    ASSERT_TRUE(Undo::m_SaveUndo(s.editor.m_undo, s.editor, "edit"));
    const auto outline = s.outline();
    const auto edge = s.side(false, 1);
    const CMPoint press = MidPixel(s, *edge);
    s.editor.m_PointerPress(press);
    s.editor.m_PointerMove(press + Outward(*edge, 40), true);
    ASSERT_TRUE(s.tracker());
    s.editor.m_KeyDown('Z', 2);
    s.editor.m_KeyUp('Z', 2);
    EXPECT_TRUE(s.tracker());
    EXPECT_EQ(s.plan->m_address, "edited");
    s.editor.m_PointerRelease(press + Outward(*edge, 40));
    s.editor.m_RunScheduledPasses();
    EXPECT_EQ(s.lastUndoLabel(), "Drag edge");
    s.editor.m_KeyDown('Z', 2);
    s.editor.m_KeyUp('Z', 2);
    EXPECT_EQ(s.lastUndoLabel(), "edit");
    EXPECT_EQ(s.plan->m_address, "edited");
    EXPECT_EQ(s.outline(), outline);
}

// The plan replaced while the pointer is down (a snapshot restored) ends the
// drag: the tracker is dropped and the release changes nothing.
TEST(MeshEdgeDrag, APlanRestoredMidDragEndsTheDrag)
{
    OneRoom s;
    s.plan->m_address = "edited";
    ASSERT_TRUE(Undo::m_SaveUndo(s.editor.m_undo, s.editor, "edit"));
    const auto edge = s.side(false, 1);
    const CMPoint press = MidPixel(s, *edge);
    s.editor.m_PointerPress(press);
    s.editor.m_PointerMove(press + Outward(*edge, 40), true);
    ASSERT_TRUE(s.tracker());
    const std::string snapshot = s.editor.m_GetPlanText(false);
    ASSERT_TRUE(s.editor.m_LoadUndoText(*s.plan, snapshot));
    EXPECT_FALSE(s.editor.m_state->m_tracker);
    const auto outline = s.outline();
    s.editor.m_PointerRelease(press + Outward(*edge, 40));
    s.editor.m_RunScheduledPasses();
    EXPECT_EQ(s.undoCount(), 2u);
    EXPECT_EQ(s.outline(), outline);
    EXPECT_TRUE(s.menus->mainMenus.empty());
}

// Two rooms with custom thicknesses (150 on the shared wall, 300 on the
// left room's outside walls) and heat-loss sections on those walls.
struct TwoRoomsWithWallData : TwoRooms {
    const Tarvex::mesh::MeshEdgeHeatLossSection section{0, 2, true, 2400};
    std::shared_ptr<MeshEdge> sharedEdge;
    std::shared_ptr<MeshEdge> bottom;
    std::shared_ptr<MeshEdge> leftSide;

    TwoRoomsWithWallData()
    {
        const StandardThicknesses thicknesses = plan->m_GetThicknesses();
        sharedEdge = edgeAt(*left, true, 3050);
        for (const auto& edge : mesh().m_FindFaceForRoom(left.get())->m_GetEdges()) {
            const CRealPoint v = edge->m_GetVector();
            if (!edge->m_GetOpposite() && std::fabs(v.m_y) < 0.5 && v.m_x > 0)
                bottom = edge;
            if (!edge->m_GetOpposite() && std::fabs(v.m_x) < 0.5 && v.m_y < 0)
                leftSide = edge;
        }
        // A custom thickness is held by the section and by the edge's
        // offsets.
        auto setThickness = [&](const std::shared_ptr<MeshEdge>& edge, int32_t thickness) {
            tarvex_test::SetEdgeWallData(edge, thickness, thicknesses, section);
        };
        setThickness(sharedEdge, 150);
        setThickness(sharedEdge->m_GetOpposite(), 150);
        setThickness(bottom, 300);
        setThickness(leftSide, 300);
        mesh().m_CalculateGeometry(thicknesses);
        Undo::m_SaveUndo(editor.m_undo, editor, "set");
        repaint();
    }

    std::array<int, 3> counts(const Tarvex::mesh::Mesh& floorMesh) const { return tarvex_test::CountWallData(floorMesh, section); }
    std::array<int, 3> countsWrittenAndRead() const { return tarvex_test::CountWallDataWrittenAndRead(*plan, section); }
};

// Custom thicknesses and heat-loss sections of both rooms survive a drag of
// their shared wall and of an outside wall, an undo, and the plan written
// and read.
TEST(MeshEdgeDrag, ThicknessesAndHeatLossSectionsSurvive)
{
    for (const bool shared : {true, false}) {
        TwoRoomsWithWallData s;
        const std::array<int, 3> before = s.counts(s.mesh());
        ASSERT_EQ(before, (std::array<int, 3>{4, 2, 2}));
        ASSERT_EQ(s.countsWrittenAndRead(), before);
        const std::shared_ptr<MeshEdge> dragged = shared ? s.sharedEdge : s.leftSide;
        s.drag(MidPixel(s, *dragged), {shared ? CMPoint(40, 0) : Outward(*dragged, 40)});
        ASSERT_EQ(s.lastUndoLabel(), "Drag edge") << shared;
        EXPECT_EQ(s.counts(s.mesh()), before) << "after the drag, shared " << shared;
        EXPECT_EQ(s.countsWrittenAndRead(), before) << "written and read, shared " << shared;
        s.editor.m_KeyDown('Z', 2);
        s.editor.m_KeyUp('Z', 2);
        ASSERT_EQ(s.lastUndoLabel(), "set");
        EXPECT_EQ(s.counts(*s.plan->m_GetCurrentFloor()->m_mesh), before) << "after the undo, shared " << shared;
    }
}

// A drag that leaves a custom-thickness shared wall covering only part of a
// straight side: the plan holds what it reopens as (the partial wall's custom
// thickness cleared, as loading clears it).
TEST(MeshEdgeDrag, APartialSharedWallIsAsItReopens)
{
    TwoRoomsWithWallData s;
    s.drag(MidPixel(s, *s.bottom), {Outward(*s.bottom, 40)});
    ASSERT_EQ(s.lastUndoLabel(), "Drag edge");
    EXPECT_EQ(s.counts(s.mesh()), s.countsWrittenAndRead());
    EXPECT_TRUE(s.mesh().m_IsValid());
}

// The overlay of a drag under way, with and without the construction shown,
// and the reference floor beneath it.
TEST(MeshEdgeDrag, TheOverlayDrawsTheNewShape)
{
    for (const bool construction : {false, true}) {
        TwoRooms s;
        s.editor.m_state->m_showDragConstruction = construction;
        const auto edge = s.edgeAt(*s.left, true, 3050);
        s.editor.m_PointerPress(MidPixel(s, *edge));
        s.editor.m_PointerMove(MidPixel(s, *edge) + CMPoint(30, 0), true);
        MeshDragEdge* tracker = s.tracker();
        ASSERT_TRUE(tracker);
        ASSERT_FALSE(tracker->m_GetDraggedFace()->newOutline.empty());
        ASSERT_FALSE(tracker->m_GetFaceAcross()->newOutline.empty());
        tarvex_test::RecordingDrawing drawing;
        drawing.m_mapping = s.plan->m_mapping;
        if (!s.editor.m_drawData)
            s.editor.m_drawData = std::make_shared<DrawDataInEditor>(*s.plan);
        tracker->m_PrepareDraw(s.editor, false, *s.editor.m_drawData);
        EXPECT_FALSE(tracker->m_GetSideSegments().empty());
        tracker->m_DrawOverlay(s.editor, drawing, s.editor.m_GetTextMeasurer(), false, s.editor.m_GetClickList());
        auto count = [&](const std::string& prefix) {
            return std::count_if(drawing.calls.begin(), drawing.calls.end(),
                                 [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
        };
        // The new shapes are outlined over the plan; only the construction
        // view fills them.
        if (construction) {
            EXPECT_GE(count("fillPolygon"), 3);
        } else {
            EXPECT_EQ(count("fillPolygon"), 0);
            EXPECT_EQ(count("drawPolygon 4 colour " + std::to_string(0x404040) + " dash 0 width 100"), 2);
        }
        EXPECT_GT(count("fillRectangle"), 0) << construction;
        if (construction) {
            EXPECT_GT(count("line "), 0);
        }
        s.editor.m_PointerRelease(MidPixel(s, *edge) + CMPoint(30, 0));
    }
}

// A move searches only the snap edges near its target: the new line is the
// one a search of every snap edge gives, for targets all over a floor of
// rooms in rows (at the pixel snap and in touch mode).
TEST(MeshEdgeDrag, TheSnapSearchFindsWhatAFullSearchFinds)
{
    for (const bool touch : {false, true}) {
        DragScene s;
        s.editor.m_touchMode = touch;
        std::vector<std::shared_ptr<CRoom>> rooms;
        for (int r = 0; r < 12; ++r)
            rooms.push_back(s.rectangle((r % 4) * 3100 + (r / 4) * 37, (r / 4) * 2100, 3000 - (r % 3) * 130, 2000));
        s.ready();
        const auto edge = s.edgeAt(*rooms[5], false, s.mesh().m_FindFaceForRoom(rooms[5].get())
                                                      ->m_GetEdges()
                                                      .front()
                                                      ->m_GetStartPoint()
                                                      .m_y);
        ASSERT_TRUE(edge);
        s.editor.m_PointerPress(MidPixel(s, *edge));
        MeshDragEdge* tracker = s.tracker();
        ASSERT_TRUE(tracker && tracker->m_IsUsable());
        int compared = 0;
        for (double x = -1000; x <= 13000; x += 173)
            for (double y = -1500; y <= 7000; y += 97) {
                const SnappedEdgeLine near = tracker->m_SnapLine(CRealPoint(x, y), false);
                const SnappedEdgeLine every = tracker->m_SnapLine(CRealPoint(x, y), true);
                ASSERT_TRUE(near.line.m_IsSameLine(every.line)) << x << "," << y;
                ASSERT_EQ(near.marks.size(), every.marks.size()) << x << "," << y;
                ++compared;
            }
        EXPECT_GT(compared, 5000);
        s.editor.m_PointerRelease(MidPixel(s, *edge));
    }
}

// A floor wider than the clipping range reaches from the pressed edge (two
// rooms almost 2 km apart, the region the drag works in half as wide again):
// the drag refuses every move (one log line), and the release is a press on
// the wall.
TEST(MeshEdgeDrag, AFloorBeyondTheClippingRangeRefusesEveryMove)
{
    DragScene s;
    auto room = s.rectangle(990000, 0, 3000, 2000);
    s.rectangle(-995000, 0, 3000, 2000);
    s.ready();
    std::shared_ptr<MeshEdge> edge;
    for (const auto& e : s.mesh().m_FindFaceForRoom(room.get())->m_GetEdges())
        if (std::fabs(e->m_GetVector().m_y) < 0.5 && e->m_GetVector().m_x > 0)
            edge = e;
    ASSERT_TRUE(edge);
    const std::string logBefore = s.editor.m_GetLogText();
    s.drag(MidPixel(s, *edge), {Outward(*edge, 20), Outward(*edge, 40)});
    EXPECT_EQ(s.undoCount(), 1u);
    EXPECT_NE(s.editor.m_GetLogText().find("cannot be prepared"), std::string::npos);
    ASSERT_EQ(s.menus->mainMenus.size(), 1u);
    EXPECT_EQ(s.menus->mainMenus.front(), edge->m_wall.lock());
}

// At a mapping scale of 0 the pointer is taken as plan units unchanged and
// the pixel snap is none.
TEST(MeshEdgeDrag, AScaleOfZeroLeavesThePointerUnconverted)
{
    OneRoom s;
    const auto edge = s.side(false, 1);
    CQVRMapping flat = s.plan->m_mapping;
    flat.m_scale = 0;
    const CRealPoint middle = edge->m_GetMidPoint();
    const CMPoint pixel(static_cast<int32_t>(middle.m_x), static_cast<int32_t>(middle.m_y));
    s.editor.m_RunEvent([&](CurrentCycle& cycle) { StartMeshEdgeDrag(cycle, edge, flat, pixel); });
    MeshDragEdge* tracker = s.tracker();
    ASSERT_TRUE(tracker);
    EXPECT_DOUBLE_EQ(tracker->m_GetSnapDistance(), 0.0);
    // The press point is the pixel itself: the first move put the line on
    // the edge.
    EXPECT_TRUE(tracker->m_GetDraggedFace()->newLine.m_IsSameLine(
        CRealLine(edge->m_GetStartPoint(), edge->m_GetVector())));
    s.editor.m_ClearTracker();
}

// While the edge is dragged, the painter's pointer state names the pressed
// edge's wall as the dragged wall; before the press and after the release
// there is none.
TEST(MeshEdgeDrag, ThePressedEdgesWallIsTheDraggedWallUntilTheRelease)
{
    OneRoom s;
    const auto edge = s.side(false, 1);
    ASSERT_TRUE(edge);
    const auto wall = edge->m_wall.lock();
    ASSERT_TRUE(wall);
    Tarvex::editor::PointerFrameServices pointer;
    EXPECT_FALSE(pointer.m_GetDraggedWall(s.editor));
    const CMPoint from = MidPixel(s, *edge);
    s.editor.m_PointerPress(from);
    s.editor.m_PointerMove(from + Outward(*edge, 20), true);
    ASSERT_TRUE(s.tracker());
    EXPECT_EQ(pointer.m_GetDraggedWall(s.editor), wall);
    s.editor.m_PointerRelease(from + Outward(*edge, 20));
    s.editor.m_RunScheduledPasses();
    EXPECT_FALSE(s.editor.m_state->m_tracker);
    EXPECT_FALSE(pointer.m_GetDraggedWall(s.editor));
}

// A straight wall of two edges (a long room over a shorter one): the part
// beyond the shorter room dragged out gets a step joining it to the part
// that stays.
TEST(MeshEdgeDrag, PartOfAStraightWallOfTwoEdges)
{
    DragScene s;
    auto top = s.rectangle(0, 0, 6100, 2000);
    auto below = s.rectangle(0, 2100, 3000, 2000);
    s.ready();
    std::shared_ptr<MeshEdge> part;
    for (const auto& e : s.mesh().m_FindFaceForRoom(top.get())->m_GetEdges())
        if (!e->m_GetOpposite() && std::fabs(e->m_GetVector().m_y) < 0.5 && e->m_GetStartPoint().m_y > 1000)
            part = e;
    ASSERT_TRUE(part) << tarvex_test::CheckMeshInvariants(s.mesh());
    const std::size_t corners = s.mesh().m_FindFaceForRoom(top.get())->m_GetCornerPoints().size();
    s.drag(MidPixel(s, *part), {Outward(*part, 20), Outward(*part, 50)});
    EXPECT_EQ(s.lastUndoLabel(), "Drag edge");
    EXPECT_TRUE(s.mesh().m_IsValid());
    EXPECT_EQ(tarvex_test::CheckMeshInvariants(s.mesh()), "");
    const auto face = s.mesh().m_FindFaceForRoom(s.plan->m_GetCurrentFloor()->m_rooms.front().get());
    ASSERT_TRUE(face);
    EXPECT_EQ(face->m_GetCornerPoints().size(), corners + 2);
}

// Beneath the drag: the floor's plan, then the floor below (the reference
// floor) filled in light green, so that walls can be lined up with it.
TEST(MeshEdgeDrag, TheReferenceFloorIsDrawnBeneathTheDrag)
{
    for (const bool withReference : {false, true}) {
        DragScene s;
        s.floor->m_isMainFloor = true;
        s.rectangle(0, 0, 3000, 2000);
        s.build();
        auto upper = s.plan->m_AddFloor(1);
        auto room = s.addRectangle(*upper, 0, 0, 3000, 2000);
        Tarvex::RoomCalculator calculator;
        upper->m_RecalculateRooms(calculator, false, s.plan->m_mapping);
        upper->m_RebuildMesh();
        if (!withReference)
            s.floor->m_mesh.reset();
        s.plan->m_currentFloor = upper;
        const auto edge = upper->m_mesh->m_FindFaceForRoom(room.get())->m_GetEdges().front();
        const CRealPoint middle = edge->m_GetMidPoint();
        s.editor.m_RunEvent([&](CurrentCycle& cycle) {
            StartMeshEdgeDrag(cycle, edge, s.plan->m_mapping, MidPixel(s, *edge));
        });
        MeshDragEdge* tracker = s.tracker();
        ASSERT_TRUE(tracker);
        tarvex_test::NotingPlanPainter painter;
        tarvex_test::RecordingDrawing drawing;
        drawing.m_mapping = s.plan->m_mapping;
        tracker->m_DrawExtras(painter, drawing, nullptr, nullptr);
        EXPECT_EQ(painter.drawn, 1);
        EXPECT_FALSE(painter.highlighted);
        const bool green = std::any_of(drawing.calls.begin(), drawing.calls.end(), [](const std::string& call) {
            return call.find(std::to_string(0x00FF00)) != std::string::npos;
        });
        EXPECT_EQ(green, withReference) << middle.m_x;
        s.editor.m_ClearTracker();
    }
}

} // namespace
namespace {

// The frames of a shared wall dragged 30 pixels (300 units) into the right
// room: each frame's picture follows the last move (its side lengths are
// those of the moved rooms), and it outlines the two rooms' new shapes
// over the plan as it stands instead of covering them with fills.
TEST(MeshEdgeDrag, EachFrameDrawsTheMovedShapesOverThePlan)
{
    TwoRooms s;
    const auto edge = s.edgeAt(*s.left, true, 3050);
    const CMPoint press = MidPixel(s, *edge);
    s.editor.m_PointerPress(press);
    tarvex_test::DragPictureOfFrame(s.editor);
    for (const int pixels : {10, 30}) {
        s.editor.m_PointerMove(press + CMPoint(pixels, 0), true);
        const std::vector<std::string> picture = tarvex_test::DragPictureOfFrame(s.editor);
        ASSERT_FALSE(picture.empty()) << pixels;
        EXPECT_EQ(tarvex_test::CountCallsStarting(picture, "fillPolygon"), 0) << "no room is covered";
        EXPECT_EQ(tarvex_test::CountCallsStarting(picture, "drawPolygon 4 colour " + std::to_string(0x404040) + " dash 0 width 100"), 2)
            << pixels;
        // The left room's inside reaches from 0 to the moved wall's face,
        // the right room's from it to 6100 (walls 100 thick).
        const std::string left = FormatMeasurement(3000 + 10 * pixels, s.plan->m_GetEditorSizeFormat(), false);
        const std::string right = FormatMeasurement(3000 - 10 * pixels, s.plan->m_GetEditorSizeFormat(), false);
        EXPECT_EQ(tarvex_test::CountCallsStarting(picture, "text " + left + " "), 2) << pixels;
        EXPECT_EQ(tarvex_test::CountCallsStarting(picture, "text " + right + " "), 2) << pixels;
    }
    s.editor.m_PointerRelease(press + CMPoint(30, 0));
}

} // namespace
