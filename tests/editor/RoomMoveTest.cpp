// Pressing, tapping and moving rooms through the headless platform. Two
// rooms on a floor with a real mesh: A at (0, 0)-(4000, 3000) and B at
// (5000, 0)-(8000, 3000); 100 pixels per 1000 plan units.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "core/Angles.h"
#include "core/RealGeometry.h"

#include "core/ClipperBridge.h"
#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/InputServices.h"
#include "editor/MeshEditorServices.h"
#include "editor/ItemMenuServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/UiServices.h"
#include "editor/RoomHitByUser.h"
#include "editor/RoomTracker.h"
#include "editor/UndoData.h"
#include "model/CFloor.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/MeshBuilder.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/RecordingDrawing.h"

namespace {

using namespace Tarvex::editor;

std::vector<CRealPoint> RealCorners(const CRoom& room)
{
    std::vector<CRealPoint> corners;
    for (const CMPoint& point : room.m_GetOutline())
        corners.emplace_back(point.m_x, point.m_y);
    return corners;
}

// Every room of the floor as a face of a new mesh; with an extra face
// when given (which makes the mesh invalid where it overlaps a room).
void RebuildMesh(CFloor& floor, const std::vector<CRealPoint>& extraFace = {})
{
    tarvex_test::TestMeshBuilder builder(&floor);
    for (const auto& room : floor.m_rooms)
        builder.addFace(RealCorners(*room), room);
    if (!extraFace.empty())
        builder.addFace(extraFace);
    floor.m_mesh = std::shared_ptr<Tarvex::mesh::Mesh>(builder.finish());
}

class RoomMoveServices : public Tarvex::editor::UiServices,
                         public Tarvex::editor::ItemEditorServices,
                         public Tarvex::editor::ItemMenuServices,
                         public Tarvex::editor::MeshEditorServices {
public:
    std::shared_ptr<CRoom> m_CreateRoomFromOutline(CQVRBaseApp_Edit&, CFloor& floor, const CQVRMapping&,
                                                   const std::vector<CRealPoint>& points,
                                                   const std::vector<CRealPoint>&, const std::vector<int32_t>&) override
    {
        if (failCreation == 1)
            return {};
        if (failCreation == 2)
            throw std::runtime_error("no room");
        std::vector<CMPoint> corners;
        for (const CRealPoint& point : points)
            corners.push_back(CMPoint(static_cast<int32_t>(point.m_x), static_cast<int32_t>(point.m_y)));
        auto room = fixture->addRoom(floor, corners);
        std::vector<CRealPoint> overlapping;
        if (invalidResult)
            overlapping = tarvex_test::RectangleCorners(points.front().m_x + 100, points.front().m_y + 100, 500, 500);
        RebuildMesh(floor, overlapping);
        return room;
    }
    void m_ApplyMeshFaceChange(CQVRBaseApp_Edit&, CFloor&, const std::shared_ptr<CRoom>&) override
    {
        if (failCreation == 3)
            throw std::out_of_range("mesh change");
    }
    std::shared_ptr<CAction> m_MakeRoomMenuAction(CQVRBaseApp_Edit&, const std::shared_ptr<CRoom>& room, bool) override
    {
        menusFor.push_back(room);
        return std::make_shared<CAction>();
    }
    void m_ShowCentredMessage(CQVRBaseApp_Edit&, const std::string& text, uint32_t) override
    {
        messages.push_back(text);
    }

    tarvex_test::FakePlan* fixture = nullptr;
    bool invalidResult = false;
    // 1: no room is made, 2: making it fails, 3: the mesh cannot take the
    // change.
    int failCreation = 0;
    std::vector<std::shared_ptr<CRoom>> menusFor;
    std::vector<std::string> messages;
};

struct RoomScene {
    tarvex_test::PlanFixture fixture;
    tarvex_test::HeadlessEditor editor;
    CQVRData& plan;
    std::shared_ptr<RoomMoveServices> services = std::make_shared<RoomMoveServices>();
    std::shared_ptr<CRoom> a;
    std::shared_ptr<CRoom> b;
    CMPoint shift;

    // The floor lies shifted by the offset, the view following it.
    explicit RoomScene(const CMPoint& offset = CMPoint()) : plan(*fixture.plan), shift(offset)
    {
        plan.m_services.host = editor.m_GetData()->m_services.host;
        editor.m_data = fixture.plan;
        plan.m_documentOpen = 1;
        plan.m_currentFloor = fixture.floor;
        editor.m_RunEvent();
        setMapping();
        services->fixture = &fixture;
        editor.m_SetUiServices(services);
        editor.m_SetItemEditorServices(services);
        editor.m_SetItemMenuServices(services);
        editor.m_SetMeshEditorServices(services);
        editor.m_ApplyCommandLine({"/allowRoomDragging"});
        a = fixture.addRectangle(offset.m_x, offset.m_y, 4000, 3000);
        b = fixture.addRectangle(offset.m_x + 5000, offset.m_y, 3000, 3000);
        for (const auto& room : {a, b}) {
            room->m_createdFromPoints = RealCorners(*room);
            room->m_createdFromWallCorners = RealCorners(*room);
        }
        RebuildMesh(*fixture.floor);
        fixture.floor->m_drawExtent = CMRect(offset.m_x, offset.m_y, offset.m_x + 8000, offset.m_y + 3000);
        repaint();
    }
    ~RoomScene()
    {
        editor.m_data.reset();
        plan.m_services.host = nullptr;
    }
    RoomScene(const RoomScene&) = delete;
    RoomScene& operator=(const RoomScene&) = delete;

    void setMapping()
    {
        plan.m_mapping.m_SetScales(0.1, 1.0);
        plan.m_mapping.m_deviceOrigin = CMPoint(100 - shift.m_x / 10, 100 - shift.m_y / 10);
        plan.m_mapping.m_planCentre = CMPoint();
    }
    void repaint()
    {
        editor.m_layers->m_main.m_SetChanged(0);
        editor.m_Paint();
    }
    CMPoint pixelOf(int32_t x, int32_t y) const { return plan.m_mapping.m_PlanToScreen(shift + CMPoint(x, y)); }
    std::size_t undoCount() const { return editor.m_undo ? editor.m_undo->m_Count() : 0; }
    std::string lastUndoLabel() const
    {
        return undoCount() > 0 ? editor.m_undo->m_GetEntries().back().m_label : std::string();
    }
    // The room of the floor whose outline starts at the point.
    std::shared_ptr<CRoom> roomAt(int32_t x, int32_t y) const
    {
        const std::shared_ptr<CFloor> floor = plan.m_GetCurrentFloor();
        for (const auto& room : floor->m_rooms)
            if (!room->m_GetOutline().empty() && room->m_GetOutline().front() == shift + CMPoint(x, y))
                return room;
        return {};
    }
    // Presses B, holds still for a second and moves by the pixels.
    void pickUpB(const std::vector<CMPoint>& moves)
    {
        const CMPoint press = pixelOf(6500, 1500);
        editor.m_PointerPress(press);
        editor.m_AdvanceClock(RoomTracker::s_pressHoldMs);
        for (const CMPoint& move : moves)
            editor.m_PointerMove(press + move, true);
    }
    void release(const CMPoint& move)
    {
        editor.m_PointerRelease(pixelOf(6500, 1500) + move);
        editor.m_RunScheduledPasses();
    }
};

// ---- the press --------------------------------------------------------------------------------

TEST(RoomPress, FirstTapSelectsSecondTapOpensTheMenu)
{
    RoomScene s;
    s.editor.m_PointerPress(s.pixelOf(2000, 1500));
    s.editor.m_PointerRelease(s.pixelOf(2001, 1501));
    EXPECT_EQ(s.plan.m_GetCurrentRoom(), s.a);
    EXPECT_TRUE(s.services->menusFor.empty());
    s.repaint();
    s.editor.m_PointerPress(s.pixelOf(2000, 1500));
    s.editor.m_PointerRelease(s.pixelOf(2000, 1500));
    ASSERT_EQ(s.services->menusFor.size(), 1u);
    EXPECT_EQ(s.services->menusFor.front(), s.a);
    // A release 3 pixels away is no tap.
    s.repaint();
    s.editor.m_PointerPress(s.pixelOf(2000, 1500));
    s.editor.m_PointerRelease(s.pixelOf(2000, 1500) + CMPoint(3, 0));
    EXPECT_EQ(s.services->menusFor.size(), 1u);
}

TEST(RoomPress, HoldingStillOneSecondStartsTheMove)
{
    RoomScene s;
    s.editor.m_PointerPress(s.pixelOf(6500, 1500));
    s.editor.m_AdvanceClock(999);
    EXPECT_FALSE(s.editor.m_state->m_tracker);
    s.editor.m_AdvanceClock(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<RoomTracker>(s.editor.m_state->m_tracker));
    EXPECT_FALSE(s.editor.m_state->m_roomHit) << "the press ends when the move starts";
    s.editor.m_PointerRelease(s.pixelOf(6500, 1500));
    EXPECT_FALSE(s.editor.m_state->m_tracker);
    EXPECT_EQ(s.roomAt(5000, 0), s.b) << "released where it started: nothing changes";
    EXPECT_EQ(s.lastUndoLabel(), "");
}

TEST(RoomPress, NoMoveAfterAPanOrAnEarlyRelease)
{
    {
        RoomScene s;
        s.editor.m_PointerPress(s.pixelOf(6500, 1500));
        s.editor.m_PointerMove(s.pixelOf(6500, 1500) + CMPoint(30, 0), true);
        EXPECT_FALSE(s.editor.m_state->m_roomHit) << "the press became a pan";
        s.editor.m_AdvanceClock(1000);
        EXPECT_FALSE(s.editor.m_state->m_tracker);
        s.editor.m_PointerRelease(s.pixelOf(6500, 1500) + CMPoint(30, 0));
    }
    {
        RoomScene s;
        s.editor.m_PointerPress(s.pixelOf(6500, 1500));
        s.editor.m_AdvanceClock(500);
        s.editor.m_PointerRelease(s.pixelOf(6500, 1500));
        // A new press on the other room before the first timer is due.
        s.editor.m_PointerPress(s.pixelOf(2000, 1500));
        s.editor.m_AdvanceClock(500);
        EXPECT_FALSE(s.editor.m_state->m_tracker) << "the first press's timer does not move the second";
        s.editor.m_AdvanceClock(500);
        EXPECT_TRUE(s.editor.m_state->m_tracker);
        s.editor.m_PointerRelease(s.pixelOf(2000, 1500));
    }
}

TEST(RoomPress, WhichRoomsMayMove)
{
    RoomScene s;
    EXPECT_TRUE(s.editor.m_CanMoveRoom(s.b));
    auto item = s.fixture.addItem(s.b, s.b->m_walls.front(), 1000);
    EXPECT_FALSE(s.editor.m_CanMoveRoom(s.b)) << "a room with items";
    s.b->m_items.clear();
    s.b->m_createdFromPoints.clear();
    EXPECT_FALSE(s.editor.m_CanMoveRoom(s.b)) << "no creation outline";
    // A lone room: not on the main floor, but on another floor.
    s.fixture.floor->m_rooms.erase(s.fixture.floor->m_rooms.begin() + 1);
    // One floor with one room: the press offers no move at all.
    RoomHitByUser press(s.a, nullptr, CMPoint(2000, 1500), false);
    EXPECT_FALSE(press.m_OffersRoomMove(s.editor));
    s.fixture.floor->m_isMainFloor = true;
    EXPECT_FALSE(s.editor.m_CanMoveRoom(s.a));
    s.fixture.floor->m_isMainFloor = false;
    auto upper = s.plan.m_AddFloor(s.plan.m_floors.size());
    upper->m_isMainFloor = true;
    EXPECT_TRUE(s.editor.m_CanMoveRoom(s.a));
}

// ---- the move ---------------------------------------------------------------------------------

TEST(RoomTracker, SnapsToParallelEdgesWithinTenPixels)
{
    RoomScene s;
    ASSERT_TRUE(Undo::m_SaveUndo(s.editor.m_undo, s.editor, "start"));
    // B's left edge 50 units right of A's right edge, its top 50 below A's.
    s.pickUpB({CMPoint(-50, 0), CMPoint(-95, 5)});
    auto tracker = std::dynamic_pointer_cast<RoomTracker>(s.editor.m_state->m_tracker);
    ASSERT_TRUE(tracker);
    EXPECT_DOUBLE_EQ(tracker->m_snappedOffset.m_x, -1000.0);
    EXPECT_DOUBLE_EQ(tracker->m_snappedOffset.m_y, 0.0);
    EXPECT_EQ(tracker->m_snappedEdges.size(), 2u);
    EXPECT_FALSE(tracker->m_overlaps) << "touching is no overlap";
    s.release(CMPoint(-95, 5));
    const std::shared_ptr<CRoom> moved = s.roomAt(4000, 0);
    ASSERT_TRUE(moved);
    EXPECT_EQ(s.plan.m_GetCurrentRoom(), moved);
    EXPECT_EQ(moved->m_createdFromPoints.front().m_x, 4000.0);
    EXPECT_FALSE(s.roomAt(5000, 0));
    EXPECT_EQ(s.lastUndoLabel(), "Move room");
    EXPECT_TRUE(s.editor.m_testMessages.empty());
}

TEST(RoomTracker, FindSnapCases)
{
    RoomScene s;
    RoomTracker tracker(s.b, CMPoint(6500, 1500), true);
    ASSERT_TRUE(tracker.m_IsUsable());
    struct Case {
        double dx;
        double dy;
        double correctionX;
        double correctionY;
        bool found;
    };
    // Corner lists of B moved by (dx, dy), snapped within 100 units.
    const Case cases[] = {
        {-950, 0, 0, 0, false},   // already level with A's top edge: that counts
        {-950, 30, 0, 30, true},  // nearest is the top edge, 30 away
        {-960, 80, 40, 0, true},  // nearest is A's right edge, 40 away
        {20, 30, 20, 0, true},    // back near its start: onto its own former edges
        {-850, 0, 0, 0, false},   // exactly on its own former top edge
        {-700, 150, 0, 0, false}, // nothing within reach but its own top edge, 0 away
    };
    for (const Case& c : cases) {
        std::vector<CRealPoint> corners;
        for (const CRealPoint& corner : tracker.m_corners)
            corners.emplace_back(corner.m_x + c.dx, corner.m_y + c.dy);
        const auto snap = tracker.m_FindSnap(corners, 100.0, nullptr);
        ASSERT_EQ(snap.has_value(), c.found) << c.dx << "," << c.dy;
        if (snap) {
            EXPECT_NEAR(snap->m_correction.m_x, c.correctionX, 1e-9) << c.dx << "," << c.dy;
            EXPECT_NEAR(snap->m_correction.m_y, c.correctionY, 1e-9) << c.dx << "," << c.dy;
        }
    }
    // A room turned by 1.5 degrees is not parallel to the rooms.
    std::vector<CRealPoint> turned = {{4050, 0}, {7050, 78.5}, {6971, 3077}, {3971, 2998}};
    EXPECT_FALSE(tracker.m_FindSnap(turned, 100.0, nullptr));
}

TEST(RoomTracker, ReleasedOverlappingChangesNothing)
{
    RoomScene s;
    ASSERT_TRUE(Undo::m_SaveUndo(s.editor.m_undo, s.editor, "start"));
    s.pickUpB({CMPoint(-150, 0)});
    auto tracker = std::dynamic_pointer_cast<RoomTracker>(s.editor.m_state->m_tracker);
    ASSERT_TRUE(tracker);
    EXPECT_TRUE(tracker->m_overlaps);
    // The band and the room are drawn red.
    tarvex_test::RecordingDrawing surface;
    CClickList list;
    tracker->m_DrawOverlay(s.editor, surface, nullptr, false, list);
    const auto red = std::count_if(surface.calls.begin(), surface.calls.end(), [](const std::string& call) {
        return call.rfind("fillPolygon", 0) == 0 && call.find("colour 255") != std::string::npos;
    });
    EXPECT_EQ(red, 2);
    s.release(CMPoint(-150, 0));
    EXPECT_EQ(s.roomAt(5000, 0), s.b);
    EXPECT_EQ(s.undoCount(), 1u);
    EXPECT_FALSE(s.editor.m_state->m_tracker);
}

TEST(RoomTracker, InvalidResultIsUndoneAndUndoStaysAlive)
{
    RoomScene s;
    ASSERT_TRUE(Undo::m_SaveUndo(s.editor.m_undo, s.editor, "start"));
    s.plan.m_address = "Edited";
    ASSERT_TRUE(Undo::m_SaveUndo(s.editor.m_undo, s.editor, "edit"));
    s.services->invalidResult = true;
    s.pickUpB({CMPoint(0, 200)});
    s.release(CMPoint(0, 200));
    ASSERT_EQ(s.editor.m_testMessages.size(), 1u);
    EXPECT_EQ(s.editor.m_testMessages.front(), "Moved room is invalid. See debug output for details.");
    EXPECT_EQ(s.undoCount(), 2u) << "the move was recorded and taken back";
    EXPECT_EQ(s.lastUndoLabel(), "edit");
    EXPECT_TRUE(s.roomAt(5000, 0)) << "B is back";
    EXPECT_FALSE(s.roomAt(5000, 2000));
    // Ctrl+Z still works afterwards.
    EXPECT_TRUE(s.editor.m_CanEdit(s.plan));
    s.editor.m_KeyDown('Z', 2);
    s.editor.m_KeyUp('Z', 2);
    EXPECT_EQ(s.undoCount(), 1u);
    EXPECT_EQ(s.plan.m_address, "");
}

TEST(RoomTracker, NoRoomMadeAtTheNewPlaceKeepsTheRoom)
{
    for (const int failure : {1, 2, 3}) {
        RoomScene s;
        ASSERT_TRUE(Undo::m_SaveUndo(s.editor.m_undo, s.editor, "start"));
        s.services->failCreation = failure;
        s.pickUpB({CMPoint(0, 200)});
        s.release(CMPoint(0, 200));
        EXPECT_EQ(s.roomAt(5000, 0), s.b) << failure;
        EXPECT_EQ(s.fixture.floor->m_rooms.size(), 2u) << failure;
        EXPECT_EQ(s.undoCount(), 1u) << failure;
        EXPECT_FALSE(s.editor.m_state->m_tracker);
    }
}

TEST(RoomTracker, FloorThreeKilometresOut)
{
    RoomScene s(CMPoint(3000000, 3000000));
    ASSERT_TRUE(Undo::m_SaveUndo(s.editor.m_undo, s.editor, "start"));
    s.pickUpB({CMPoint(-150, 0)});
    auto tracker = std::dynamic_pointer_cast<RoomTracker>(s.editor.m_state->m_tracker);
    ASSERT_TRUE(tracker);
    EXPECT_TRUE(tracker->m_overlaps);
    // Snapped onto A's right edge and top edge, touching it.
    s.editor.m_PointerMove(s.pixelOf(6500, 1500) + CMPoint(-95, 5), true);
    EXPECT_FALSE(tracker->m_overlaps);
    EXPECT_DOUBLE_EQ(tracker->m_snappedOffset.m_x, -1000.0);
    EXPECT_NO_THROW(s.release(CMPoint(-95, 5)));
    EXPECT_TRUE(s.roomAt(4000, 0));
    EXPECT_EQ(s.lastUndoLabel(), "Move room");
}

TEST(RoomTracker, FloorBeyondTheIntegerPathsOffersNoMove)
{
    // Rooms 2.2 km (2,200,000 units) apart: no point of the floor keeps all of it in range.
    RoomScene s;
    s.b->m_createdFromPoints.clear();
    auto far = s.fixture.addRectangle(2200000000 / 1000, 0, 3000, 3000);
    far->m_createdFromPoints = RealCorners(*far);
    RebuildMesh(*s.fixture.floor);
    RoomTracker tracker(s.a, CMPoint(), true);
    EXPECT_FALSE(tracker.m_IsUsable());
    EXPECT_NO_THROW(tracker.m_MoveTo(CMPoint(100, 100), s.plan.m_mapping.m_scale));
}

} // namespace

namespace {

// The snap search as stated: every corner edge against every floor edge.
std::optional<RoomTracker::Snap> ScanEveryEdge(const RoomTracker& tracker, const std::vector<CRealPoint>& corners,
                                               double maxDistance)
{
    const double degree = 0.017453292519943295;
    double best = 999999.0;
    std::optional<RoomTracker::Snap> found;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const CRealPoint d(corners[(i + 1) % corners.size()].m_x - corners[i].m_x,
                           corners[(i + 1) % corners.size()].m_y - corners[i].m_y);
        const double a = std::atan2(d.m_y, d.m_x);
        const double back = std::atan2(-d.m_y, -d.m_x);
        for (std::size_t j = 0; j < tracker.m_floorEdges.size(); ++j) {
            const auto& edge = tracker.m_floorEdges[j];
            const double b = std::atan2(edge.m_direction.m_y, edge.m_direction.m_x);
            if (std::fabs(b - a) >= degree && std::fabs(b - back) >= degree)
                continue;
            CRealPoint u(corners[i].m_x - edge.m_start.m_x, corners[i].m_y - edge.m_start.m_y);
            if (std::fabs(edge.m_direction.m_x) < 1.1920928955078125e-07) {
                u.m_y = 0.0;
            } else if (std::fabs(edge.m_direction.m_y) < 1.1920928955078125e-07) {
                u.m_x = 0.0;
            } else {
                RotateRealVector(u, -NormaliseAngle(b));
                u.m_x = 0.0;
                RotateRealVector(u, b);
            }
            const double length = std::sqrt(u.m_x * u.m_x + u.m_y * u.m_y);
            if (length < maxDistance && length < best) {
                best = length;
                found = RoomTracker::Snap{u, i, j};
            }
        }
    }
    if (!found || best <= 0.0)
        return std::nullopt;
    return found;
}

// Moves the room's corners over the grid of offsets and compares the snap
// search with a scan of every floor edge at each; the number of snaps found,
// or -1 at the first offset where one finds a snap and the other does not.
struct OffsetSteps {
    int from;
    int to;
    int step;
};
int SnapsAsAFullScanFindsThem(const RoomTracker& tracker, OffsetSteps xs, OffsetSteps ys)
{
    int snaps = 0;
    for (int dx = xs.from; dx <= xs.to; dx += xs.step) {
        for (int dy = ys.from; dy <= ys.to; dy += ys.step) {
            std::vector<CRealPoint> moved;
            for (const CRealPoint& corner : tracker.m_corners)
                moved.emplace_back(corner.m_x + dx, corner.m_y + dy);
            const auto expected = ScanEveryEdge(tracker, moved, 100.0);
            const auto found = tracker.m_FindSnap(moved, 100.0, nullptr);
            if (found.has_value() != expected.has_value()) {
                ADD_FAILURE() << "found " << found.has_value() << " at " << dx << "," << dy;
                return -1;
            }
            if (!found)
                continue;
            ++snaps;
            EXPECT_EQ(found->m_corner, expected->m_corner) << dx << "," << dy;
            EXPECT_EQ(found->m_floorEdge, expected->m_floorEdge) << dx << "," << dy;
            EXPECT_EQ(found->m_correction, expected->m_correction) << dx << "," << dy;
        }
    }
    return snaps;
}

// Rooms turned by 30 degrees and by a third of a degree (which the geometry
// helpers turn as a quarter turn), each beside a plain one: the snap search
// that reads only nearby parallel lines finds what reading every edge finds.
TEST(RoomTracker, SnapSearchFindsWhatAFullScanFinds)
{
    for (const double turn : {30.0, 0.33, 90.2}) {
        RoomScene s;
        const double radians = turn * 3.141592653589793 / 180.0;
        const auto turned = [&](double x, double y) {
            return CRealPoint(10000 + x * std::cos(radians) - y * std::sin(radians),
                              y * std::cos(radians) + x * std::sin(radians));
        };
        std::vector<CMPoint> corners;
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {3000.0, 0.0}, {3000.0, 2000.0}, {0.0, 2000.0}}) {
            const CRealPoint p = turned(x, y);
            corners.emplace_back(static_cast<int32_t>(p.m_x), static_cast<int32_t>(p.m_y));
        }
        auto c = s.fixture.addRoom(corners);
        c->m_createdFromPoints = RealCorners(*c);
        RebuildMesh(*s.fixture.floor);
        for (const auto& room : {s.b, c}) {
            RoomTracker tracker(room, CMPoint(), true);
            ASSERT_TRUE(tracker.m_IsUsable());
            SCOPED_TRACE(turn);
            EXPECT_GT(SnapsAsAFullScanFindsThem(tracker, {-6000, 6000, 37}, {-400, 3400, 233}), 20);
        }
    }
}

} // namespace

namespace {

// A floor whose mesh holds an edge of no length (two corners of room A's
// bottom edge on one vertex, away from any other line across it): the
// search over nearby lines finds what a scan of every floor edge finds,
// such an edge included.
TEST(RoomTracker, SnapSearchWithAnEdgeOfNoLength)
{
    RoomScene s;
    tarvex_test::TestMeshBuilder builder(s.fixture.floor.get());
    builder.addFace({{0, 0}, {1500, 0}, {1500.0001, 0}, {4000, 0}, {4000, 3000}, {0, 3000}}, s.a);
    builder.addFace(RealCorners(*s.b), s.b);
    s.fixture.floor->m_mesh = std::shared_ptr<Tarvex::mesh::Mesh>(builder.finish());
    RoomTracker tracker(s.b, CMPoint(), true);
    ASSERT_TRUE(tracker.m_IsUsable());
    ASSERT_TRUE(std::any_of(tracker.m_floorEdges.begin(), tracker.m_floorEdges.end(), [](const FloorEdgeRecord& edge) {
        return edge.m_direction.m_x == 0.0 && edge.m_direction.m_y == 0.0;
    }));
    EXPECT_GT(SnapsAsAFullScanFindsThem(tracker, {-4000, 1000, 37}, {-3400, 3400, 97}), 20);
}

} // namespace
