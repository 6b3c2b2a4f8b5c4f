#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "mesh/EdgeMatching.h"
#include "mesh/FloorEditApply.h"
#include "mesh/ItemSpans.h"
#include "mesh/MatchedEdgesApply.h"
#include "mesh/MeshCopy.h"
#include "mesh/MeshSearchIndex.h"
#include "model/CExtraWall.h"
#include "model/CNormalWall.h"
#include "model/CWallSection.h"
#include "model/items/ItemTypes.h"
#include "mesh/RoomWallsFromFace.h"
#include "tests/mesh/MeshTestFloor.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/FakeRoomUpdateHost.h"
#include "tests/support/MeshInvariants.h"

namespace tarvex_test {
namespace {

using namespace Tarvex::mesh;

// An item of a chosen kind (the trimming rules go by kind).
class KindItem : public FakeRoomItem {
public:
    KindItem(const std::shared_ptr<CRoom>& room, CQVRData* plan, Tarvex::ItemKind kind)
        : FakeRoomItem(room, plan), m_kind(kind)
    {
    }
    int32_t m_GetItemType() const override { return Tarvex::ToInt(m_kind); }

private:
    Tarvex::ItemKind m_kind;
};

// Rooms on a real floor mesh, and an edge drag carried back to the floor in
// the mesh editor's order: spans recorded, the edited copy matched with the
// floor, applied, cleaned up around the touched vertices, the walls rebuilt
// with the items re-placed, then the spans applied.
struct EditFloor : RealMeshPlan {
    FakeRoomUpdateHost host;

    std::shared_ptr<MeshFace> faceOf(const CRoom& room) { return mesh().m_FindFaceForRoom(&room); }

    // The face's edge whose start and vector point the given ways (x: -1
    // left, 0 none, 1 right; likewise y).
    std::shared_ptr<MeshEdge> side(const CRoom& room, int dx, int dy, bool shared)
    {
        for (const auto& edge : faceOf(room)->m_GetEdges()) {
            const CRealPoint v = edge->m_GetVector();
            const bool matches = (dx == 0 ? std::fabs(v.m_x) < 0.001 : v.m_x * dx > 0)
                && (dy == 0 ? std::fabs(v.m_y) < 0.001 : v.m_y * dy > 0);
            if (matches && static_cast<bool>(edge->m_GetOpposite()) == shared)
                return edge;
        }
        return nullptr;
    }

    std::shared_ptr<KindItem> wallItem(const std::shared_ptr<CRoom>& room, const std::shared_ptr<CWall>& wall,
                                       Tarvex::ItemKind kind, int32_t onSide, int32_t width)
    {
        auto item = std::make_shared<KindItem>(room, plan.get(), kind);
        item->m_wall = wall;
        item->m_onSide = onSide;
        item->m_size = width;
        item->m_id = static_cast<int32_t>(1000 + room->m_items.size());
        room->m_items.push_back(item);
        item->m_RecalculatePosition();
        return item;
    }

    // Drags the edge (and, on a shared wall, its opposite with it) by the
    // shift; with holdIndex, the floor's edge index is held from the drag's
    // start to its end, as the edge drag holds it.
    void drag(const std::shared_ptr<MeshEdge>& edge, const CRealPoint& shift, bool holdIndex = false)
    {
        HeldMeshSearchIndex index;
        if (holdIndex)
            index.m_Hold(floor->m_mesh);
        Mesh& floorMesh = mesh();
        const StandardThicknesses thicknesses = plan->m_GetThicknesses();
        MeshCopy copy = CopyMesh(floorMesh);
        auto copyEdge = copy.m_mesh->m_edges[floorMesh.m_IndexOfEdge(edge.get())];
        copyEdge->m_start->m_point = copyEdge->m_start->m_point + shift;
        copyEdge->m_GetEndVertex()->m_point = copyEdge->m_GetEndVertex()->m_point + shift;
        const auto opposite = edge->m_GetOpposite();
        const ItemSpans spans
            = CalculateItemsForDraggedEdges(host, floorMesh, *copy.m_mesh, edge, opposite, thicknesses);
        std::vector<std::vector<EdgeCorrespondence>> lists;
        lists.push_back(MatchFaceEdgesAfterEdgeDrag(floorMesh, *copy.m_mesh, *edge->m_GetFace(), edge));
        if (opposite)
            lists.push_back(MatchFaceEdgesAfterEdgeDrag(floorMesh, *copy.m_mesh, *opposite->m_GetFace(), opposite));
        const auto face = edge->m_GetFace();
        const auto otherFace = opposite ? opposite->m_GetFace() : nullptr;
        std::vector<std::shared_ptr<MeshEdge>> made;
        std::vector<MeshVertex*> touched;
        for (const auto& list : lists)
            ApplyEdgeCorrespondences(*plan, list, made, thicknesses, &touched);
        floorMesh.m_CleanUpAfterEdit(face.get(), touched);
        if (otherFace)
            floorMesh.m_CleanUpAfterEdit(otherFace.get(), touched);
        floorMesh.m_RecalculateAroundVertices(touched, thicknesses);
        const auto faces = CollectFacesAroundVertices(floorMesh, face.get(), touched);
        ApplyItemPositions(host, *plan, floorMesh, *face, edge, opposite, thicknesses, faces);
        ApplyWallItemSpans(host, floorMesh, spans.m_wallItems);
        ApplyFreeItemSpans(host, floorMesh, spans.m_freeItems);
    }

    bool checked(const std::shared_ptr<CRoom>& room) const
    {
        return std::find(host.checked.begin(), host.checked.end(), room) != host.checked.end();
    }
};

// The floor's edge index held through a drag changes nothing the carry-back
// does: the same drag on two floors built alike, one holding the index, gives
// the same mesh, outlines, rooms and checked rooms, on a block of eight rooms
// round a courtyard with a room apart; also when an edge of a far room runs
// straight on into the next before the drag (the clean-up's check for
// invalid edges then finds it through the index too).
TEST(MeshEditApply, AHeldIndexGivesTheSameCarryBack)
{
    struct Case {
        const char* name;
        int room;
        int dx, dy;
        bool shared;
        CRealPoint shift;
        bool farStraightJoint;
    };
    const Case cases[] = {
        {"an outside wall dragged out", 1, 1, 0, false, CRealPoint(0, -500), false},
        {"an outside wall dragged in", 1, 1, 0, false, CRealPoint(0, 500), false},
        {"a shared wall moved", 0, 0, 1, true, CRealPoint(400, 0), false},
        {"a courtyard wall dragged into the courtyard", 4, 0, -1, false, CRealPoint(-600, 0), false},
        {"the room apart dragged against the block", 8, 0, -1, false, CRealPoint(-100, 0), false},
        {"an outside wall with a straight joint far off", 1, 1, 0, false, CRealPoint(0, -500), true},
    };
    for (const Case& c : cases) {
        EditFloor floors[2];
        std::vector<std::shared_ptr<CRoom>> rooms[2];
        for (int k = 0; k < 2; ++k) {
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column)
                    if (row != 1 || column != 1)
                        rooms[k].push_back(floors[k].rectangle(column * 3100, row * 2100, 3000, 2000));
            rooms[k].push_back(floors[k].rectangle(9400, 0, 3000, 2000));
            floors[k].build();
            if (c.farStraightJoint) {
                auto far = floors[k].side(*rooms[k][6], 1, 0, false);
                ASSERT_TRUE(far) << c.name;
                floors[k].mesh().m_SplitEdgeAtPoint(*far, far->m_GetMidPoint());
            }
            auto edge = floors[k].side(*rooms[k][c.room], c.dx, c.dy, c.shared);
            ASSERT_TRUE(edge) << c.name;
            floors[k].drag(edge, c.shift, k == 1);
            EXPECT_FALSE(floors[k].mesh().m_searchIndex) << c.name;
        }
        Mesh& plain = floors[0].mesh();
        Mesh& indexed = floors[1].mesh();
        EXPECT_EQ(CheckMeshInvariants(indexed), "") << c.name;
        EXPECT_EQ(plain.m_WriteJson(), indexed.m_WriteJson()) << c.name;
        EXPECT_EQ(CompareOutlines(plain, plain.m_outlines, indexed, indexed.m_outlines), "") << c.name;
        for (std::size_t i = 0; i < rooms[0].size(); ++i)
            EXPECT_EQ(rooms[0][i]->m_WriteJson(), rooms[1][i]->m_WriteJson()) << c.name << " room " << i;
        EXPECT_EQ(floors[0].host.checked.size(), floors[1].host.checked.size()) << c.name;
    }
}

// Three rooms in a row; the middle one's outside wall at the bottom is
// dragged down. Only that room changes.
TEST(MeshEditApply, AnOutsideWallDraggedOutMovesItsRoomAlone)
{
    EditFloor f;
    auto left = f.rectangle(0, 0, 3000, 2000);
    auto middle = f.rectangle(3100, 0, 3000, 2000);
    auto right = f.rectangle(6200, 0, 3000, 2000);
    f.build();
    const auto leftWalls = left->m_WriteJson();
    const auto rightWalls = right->m_WriteJson();
    const std::size_t edgesBefore = f.mesh().m_edges.size();
    auto bottom = f.side(*middle, 1, 0, false);
    ASSERT_TRUE(bottom);
    const double y = bottom->m_GetStartPoint().m_y;
    f.drag(bottom, CRealPoint(0, -500));
    EXPECT_EQ(CheckMeshInvariants(f.mesh()), "");
    EXPECT_TRUE(f.mesh().m_IsValid());
    // The middle room's sides now run past its neighbours: each is split
    // where the neighbour's side ends.
    EXPECT_EQ(f.mesh().m_edges.size(), edgesBefore + 2);
    auto moved = f.side(*middle, 1, 0, false);
    ASSERT_TRUE(moved);
    EXPECT_DOUBLE_EQ(moved->m_GetStartPoint().m_y, y - 500);
    EXPECT_EQ(middle->m_walls.size(), 4u);
    // The neighbours keep their walls and are not checked or recalculated.
    EXPECT_EQ(left->m_WriteJson(), leftWalls);
    EXPECT_EQ(right->m_WriteJson(), rightWalls);
    EXPECT_TRUE(f.checked(middle));
    EXPECT_FALSE(f.checked(left));
    EXPECT_FALSE(f.checked(right));
    // Every edge links a live section of its face's room.
    for (const auto& edge : f.mesh().m_edges)
        EXPECT_TRUE(edge->m_wallSection.lock());
}
}
}

namespace tarvex_test {
namespace {

using namespace Tarvex::mesh;

// A span ending 50 before the end of an edge (0,0)-(3000,0) whose end moves
// 300 in, the following wall 100 thick: a window keeps clear of the new
// corner when at least its smallest width remains; a single door keeps its
// span.
TEST(ItemSpans, TheCornerTrim)
{
    struct Case {
        const char* name;
        Tarvex::ItemKind kind;
        double width;
        double newStart;
        double newLength;
    } cases[] = {
        {"window 1000 wide", Tarvex::ItemKind::WindowNormal, 1000, 1950, 650},
        {"single door", Tarvex::ItemKind::DoorSingle, 1000, 1950, 1000},
        {"window 400 wide: 50 would remain", Tarvex::ItemKind::WindowNormal, 400, 2550, 400},
        {"patio door", Tarvex::ItemKind::DoorPatio, 1000, 1950, 650},
        {"skylight", Tarvex::ItemKind::WindowSkylight, 1000, 1950, 1000},
    };
    for (const Case& c : cases) {
        EditFloor f;
        auto room = f.rectangle(0, 0, 3000, 2000);
        auto item = std::make_shared<KindItem>(room, f.plan.get(), c.kind);
        FakeRoomUpdateHost host;
        ItemSpan span{item, CRealLine(CRealPoint(2950 - c.width, 0), CRealPoint(c.width, 0)), false};
        if (CanTrimToWall(*item))
            TrimSpanEnd(host, span, CRealLine(CRealPoint(0, 0), CRealPoint(2700, 0)), 100);
        EXPECT_DOUBLE_EQ(span.m_line.m_origin.m_x, c.newStart) << c.name;
        EXPECT_DOUBLE_EQ(span.m_line.m_direction.m_x, c.newLength) << c.name;
    }
}

TEST(ItemSpans, TheStartTrimKeepsTheEnd)
{
    EditFloor f;
    auto room = f.rectangle(0, 0, 3000, 2000);
    auto item = std::make_shared<KindItem>(room, f.plan.get(), Tarvex::ItemKind::WindowNormal);
    FakeRoomUpdateHost host;
    // The edge's start moved 300 in: (300,0)-(3000,0); the wall before it is
    // 100 thick, so the span keeps clear of 400.
    ItemSpan span{item, CRealLine(CRealPoint(50, 0), CRealPoint(1000, 0)), false};
    EXPECT_TRUE(TrimSpanStart(host, span, CRealLine(CRealPoint(300, 0), CRealPoint(2700, 0)), 100));
    EXPECT_DOUBLE_EQ(span.m_line.m_origin.m_x, 400);
    EXPECT_DOUBLE_EQ(span.m_line.m_origin.m_x + span.m_line.m_direction.m_x, 1050);
}

// A cupboard moved into another room takes its extra walls and the items on
// them along, in their order; other items stay.
TEST(ItemSpans, ACupboardMovesWithItsExtraWallsAndTheirItems)
{
    EditFloor f;
    auto from = f.rectangle(0, 0, 3000, 2000);
    auto to = f.rectangle(3100, 0, 3000, 2000);
    auto cupboard = f.wallItem(from, from->m_walls[0], Tarvex::ItemKind::CupboardNormal, 500, 600);
    auto other = f.wallItem(from, from->m_walls[1], Tarvex::ItemKind::Radiator, 500, 600);
    std::vector<std::shared_ptr<CExtraWall>> extra;
    for (int i = 0; i < 2; ++i) {
        auto wall = from->m_CreateExtraWall(f.plan->m_services.itemFactory);
        ASSERT_TRUE(wall);
        wall->m_attachedTo = cupboard;
        extra.push_back(wall);
    }
    auto onExtra = f.wallItem(from, extra[1], Tarvex::ItemKind::Radiator, 100, 200);
    MoveItemToRoom(cupboard, to);
    EXPECT_EQ(cupboard->m_GetRoom(), to);
    EXPECT_EQ(onExtra->m_GetRoom(), to);
    EXPECT_EQ(onExtra->m_wall.lock(), extra[1]);
    EXPECT_EQ(other->m_GetRoom(), from);
    EXPECT_EQ(std::find(from->m_items.begin(), from->m_items.end(), cupboard), from->m_items.end());
    EXPECT_EQ(to->m_extraWalls, extra);
    EXPECT_TRUE(from->m_extraWalls.empty());
    EXPECT_EQ(extra[0]->m_GetRoom(), to);
}

// An item listed twice is placed by its first span; an item whose span no
// edge takes is fitted to its wall.
TEST(ItemSpans, WallItemSpansArePlacedOncePerItem)
{
    EditFloor f;
    auto room = f.rectangle(0, 0, 3000, 2000);
    f.build();
    auto bottom = f.side(*room, 1, 0, false);
    ASSERT_TRUE(bottom);
    auto wall = bottom->m_wall.lock();
    auto item = f.wallItem(room, wall, Tarvex::ItemKind::WindowNormal, 1000, 800);
    const CRealPoint start = bottom->m_GetStartPoint();
    std::vector<ItemSpan> spans{
        {item, CRealLine(start + CRealPoint(500, 0), CRealPoint(600, 0)), false},
        {item, CRealLine(start + CRealPoint(1500, 0), CRealPoint(400, 0)), false},
    };
    ApplyWallItemSpans(f.host, f.mesh(), spans);
    EXPECT_EQ(item->m_size, 600);
    EXPECT_EQ(item->m_wall.lock(), wall);
    EXPECT_TRUE(f.host.fitted.empty());
    // Far from every edge: the item stays on its wall and is fitted to it.
    ApplyWallItemSpans(f.host, f.mesh(), {{item, CRealLine(CRealPoint(1500, 900), CRealPoint(400, 0)), false}});
    EXPECT_EQ(f.host.fitted, std::vector<CRoomItem*>{item.get()});
    EXPECT_EQ(item->m_size, 600);
}

} // namespace
} // namespace tarvex_test

namespace tarvex_test {
namespace {

using namespace Tarvex::mesh;

MeshEdgeHeatLossSection HeatLoss(int32_t start, int32_t type)
{
    MeshEdgeHeatLossSection section;
    section.m_start = start;
    section.m_heatLossType = type;
    return section;
}

// A floor of 20 rooms: A and B share a wall 160 thick; 18 others stand apart
// in a block of their own. The shared wall is dragged 400 into B.
TEST(MeshEditApply, TheWholeOrderOnTwentyRooms)
{
    EditFloor f;
    auto a = f.rectangle(0, 0, 3000, 2000);
    auto b = f.rectangle(3100, 0, 3000, 2000);
    std::vector<std::shared_ptr<CRoom>> others;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 6; ++column)
            others.push_back(f.rectangle(column * 3100, 6000 + row * 2100, 3000, 2000));
    f.build();
    auto sharedOfA = f.side(*a, 0, 0, true);
    for (const auto& edge : f.faceOf(*a)->m_GetEdges())
        if (edge->m_GetOpposite())
            sharedOfA = edge;
    ASSERT_TRUE(sharedOfA);
    sharedOfA->m_wall.lock()->m_sections.front()->m_SetCustomThickness(160);
    f.floor->m_RebuildMesh();
    sharedOfA = nullptr;
    for (const auto& edge : f.faceOf(*a)->m_GetEdges())
        if (edge->m_GetOpposite())
            sharedOfA = edge;
    ASSERT_TRUE(sharedOfA);
    const bool upward = sharedOfA->m_GetVector().m_y > 0;
    auto outsideOfA = f.side(*a, 0, upward ? -1 : 1, false);
    auto outsideOfB = f.side(*b, 0, upward ? 1 : -1, false);
    ASSERT_TRUE(outsideOfA && outsideOfB);
    outsideOfA->m_heatLossSections = {HeatLoss(0, 0), HeatLoss(600, 2)};
    outsideOfB->m_heatLossSections = {HeatLoss(0, 1)};

    auto door = f.wallItem(a, sharedOfA->m_wall.lock(), Tarvex::ItemKind::DoorSingle, 900, 800);
    auto window = f.wallItem(a, outsideOfA->m_wall.lock(), Tarvex::ItemKind::WindowNormal, 1000, 1200);
    auto radiator = f.wallItem(b, outsideOfB->m_wall.lock(), Tarvex::ItemKind::Radiator, 700, 600);
    auto title = std::make_shared<FakeRoomItem>(a, f.plan.get());
    title->wallItem = false;
    title->m_bounds = CMRect(1000, 800, 1600, 1100);
    a->m_items.push_back(title);
    const CMPoint doorAt = door->m_position;
    const CMPoint windowAt = window->m_position;
    const CMPoint radiatorAt = radiator->m_position;
    std::vector<nlohmann::json> before;
    for (const auto& room : others)
        before.push_back(room->m_WriteJson());

    const double x = sharedOfA->m_GetStartPoint().m_x;
    f.drag(sharedOfA, CRealPoint(400, 0));

    EXPECT_EQ(CheckMeshInvariants(f.mesh()), "");
    EXPECT_TRUE(f.mesh().m_IsValid());
    std::shared_ptr<MeshEdge> moved;
    for (const auto& edge : f.faceOf(*a)->m_GetEdges())
        if (edge->m_GetOpposite())
            moved = edge;
    ASSERT_TRUE(moved);
    EXPECT_DOUBLE_EQ(moved->m_GetStartPoint().m_x, x + 400);
    // The shared wall keeps its thickness on both sides.
    EXPECT_EQ(moved->m_wallSection.lock()->m_customThickness, 160);
    EXPECT_EQ(moved->m_GetOpposite()->m_wallSection.lock()->m_customThickness, 160);
    // Items stay where they stood: the door moved with its wall, across it
    // only.
    door->m_RecalculatePosition();
    window->m_RecalculatePosition();
    radiator->m_RecalculatePosition();
    EXPECT_EQ(door->m_GetRoom(), a);
    EXPECT_EQ(door->m_wall.lock(), moved->m_wall.lock());
    EXPECT_EQ(door->m_position.m_y, doorAt.m_y);
    EXPECT_EQ(door->m_position.m_x, doorAt.m_x + 400);
    EXPECT_EQ(window->m_position, windowAt);
    EXPECT_EQ(radiator->m_position, radiatorAt);
    EXPECT_EQ(title->m_GetRoom(), a);
    // The outside edges keep their heat-loss sections.
    auto leftOfA = f.side(*a, 0, upward ? -1 : 1, false);
    ASSERT_TRUE(leftOfA);
    EXPECT_EQ(leftOfA->m_heatLossSections, (std::vector<MeshEdgeHeatLossSection>{HeatLoss(0, 0), HeatLoss(600, 2)}));
    EXPECT_EQ(f.side(*b, 0, upward ? 1 : -1, false)->m_heatLossSections,
              std::vector<MeshEdgeHeatLossSection>{HeatLoss(0, 1)});
    // The 18 others: unchanged, not checked.
    for (std::size_t i = 0; i < others.size(); ++i) {
        EXPECT_EQ(others[i]->m_WriteJson(), before[i]) << i;
        EXPECT_FALSE(f.checked(others[i])) << i;
    }
    EXPECT_TRUE(f.checked(a));
    EXPECT_TRUE(f.checked(b));
}

} // namespace
} // namespace tarvex_test

namespace tarvex_test {
namespace {

using namespace Tarvex::mesh;

// The correspondences of a hand-made copy face: the i-th copy edge with the
// floor edge from floorStarts[i] (none for a point far off).
std::vector<EdgeCorrespondence> Correspond(const Mesh& copy, const Mesh& floorMesh,
                                           const std::vector<CRealPoint>& corners,
                                           const std::vector<std::pair<CRealPoint, CRealPoint>>& floorEdges)
{
    std::vector<EdgeCorrespondence> list;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EdgeCorrespondence entry;
        entry.m_copyEdge = FindEdge(copy, corners[i], corners[(i + 1) % corners.size()]);
        if (i < floorEdges.size())
            entry.m_floorEdge = FindEdge(floorMesh, floorEdges[i].first, floorEdges[i].second);
        list.push_back(entry);
    }
    return list;
}

const CRealPoint kNone(-99999, -99999);

// The right side of a one-room floor dragged out: the dragged edge and the
// top take new start vertices, no edge or wall is made, and the clean-up
// drops the old corners.
TEST(ApplyEdgeCorrespondences, ARightSideDraggedOut)
{
    EditFloor f;
    auto room = f.rectangle(0, 0, 3000, 2000);
    f.build();
    Mesh& m = f.mesh();
    auto face = f.faceOf(*room);
    const auto corners = face->m_GetVertexPoints();
    ASSERT_EQ(corners.size(), 4u);
    // Corners counter-clockwise from the face's first edge; the side to drag
    // is the one running up.
    auto up = f.side(*room, 0, 1, false);
    ASSERT_TRUE(up);
    const CRealPoint b = up->m_GetStartPoint();
    const CRealPoint c = up->m_GetEndPoint();
    MeshCopy copy = CopyMesh(m);
    auto copyUp = copy.m_mesh->m_edges[m.m_IndexOfEdge(up.get())];
    copyUp->m_start->m_point.m_x += 500;
    copyUp->m_GetEndVertex()->m_point.m_x += 500;
    const auto list = MatchFaceEdgesAfterEdgeDrag(m, *copy.m_mesh, *face, up);
    ASSERT_EQ(list.size(), 4u);
    const std::size_t walls = room->m_walls.size();
    const std::size_t vertices = m.m_vertices.size();
    std::vector<std::shared_ptr<MeshEdge>> made;
    std::vector<MeshVertex*> touched;
    ApplyEdgeCorrespondences(*f.plan, list, made, f.plan->m_GetThicknesses(), &touched);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(room->m_walls.size(), walls);
    EXPECT_EQ(up->m_GetStartPoint(), b + CRealPoint(500, 0));
    EXPECT_EQ(up->m_GetEndPoint(), c + CRealPoint(500, 0));
    for (const auto& edge : face->m_GetEdges())
        EXPECT_TRUE(edge->m_wall.lock());
    m.m_CleanUpAfterEdit(face.get(), touched);
    EXPECT_EQ(m.m_vertices.size(), vertices);
    EXPECT_FALSE(m.m_FindVertexNear(b, 0.01));
    EXPECT_FALSE(m.m_FindVertexNear(c, 0.01));
    EXPECT_EQ(CheckMeshInvariants(m), "");
    for (const auto& vertex : m.m_vertices) {
        auto link = vertex->m_edge.lock();
        ASSERT_TRUE(link);
        EXPECT_EQ(link->m_start, vertex.get());
    }
}

// A step pulled out of the right side: the two edges between sides of other
// directions get walls of their own, inserted after the wall before them.
TEST(ApplyEdgeCorrespondences, NewEdgesBetweenOtherDirectionsGetNewWalls)
{
    EditFloor f;
    auto room = f.rectangle(0, 0, 3000, 2000);
    f.build();
    Mesh& m = f.mesh();
    auto face = f.faceOf(*room);
    auto up = f.side(*room, 0, 1, false);
    auto bottom = f.side(*room, 1, 0, false);
    auto top = f.side(*room, -1, 0, false);
    auto left = f.side(*room, 0, -1, false);
    ASSERT_TRUE(up && bottom && top && left);
    const CRealPoint a = bottom->m_GetStartPoint(), b = up->m_GetStartPoint(), c = top->m_GetStartPoint(),
                     d = left->m_GetStartPoint();
    const CRealPoint mid(b.m_x, b.m_y + 1000), out(b.m_x + 500, b.m_y + 1000), high(b.m_x + 500, c.m_y);
    const std::vector<CRealPoint> corners{a, b, mid, out, high, d};
    TestMeshBuilder copyBuilder;
    copyBuilder.addFace(corners);
    auto copy = copyBuilder.finish();
    const auto list = Correspond(*copy, m, corners, {{a, b}, {b, c}, {kNone, kNone}, {kNone, kNone}, {c, d}, {d, a}});
    std::vector<std::shared_ptr<MeshEdge>> made;
    std::vector<MeshVertex*> touched;
    ApplyEdgeCorrespondences(*f.plan, list, made, f.plan->m_GetThicknesses(), &touched);
    EXPECT_EQ(made.size(), 2u);
    EXPECT_EQ(face->m_GetVertexPoints(), corners);
    EXPECT_EQ(room->m_walls.size(), 6u);
    for (const auto& run : LockedEdgeRuns(*face))
        EXPECT_TRUE(run.front()->m_wall.lock());
    // The walls stay linked in a ring, in the face's order.
    for (std::size_t i = 0; i < room->m_walls.size(); ++i)
        EXPECT_EQ(room->m_walls[i]->m_next.lock(), room->m_walls[(i + 1) % room->m_walls.size()]);
    m.m_CleanUpAfterEdit(face.get(), touched);
    EXPECT_EQ(CheckMeshInvariants(m), "");
}

// A copy corner within 1 unit of a floor vertex reuses it; the copy edge
// from it runs up, so its other end takes the vertex's x, and the next
// floor edge starts there.
TEST(ApplyEdgeCorrespondences, AReusedVertexKeepsAVerticalEdgeVertical)
{
    MeshTestFloor plan;
    TestMeshBuilder builder(plan.floor.get());
    const CRealPoint a(0, 0), b(3000, 0), c(3000, 2000), d(0, 2000);
    builder.addFace({a, b, c, d});
    // A neighbour further right with a corner just off (3500, 0).
    const CRealPoint near(3500.6, 0.4);
    builder.addFace({near, CRealPoint(5000, 0.4), CRealPoint(5000, -1000), CRealPoint(3500.6, -1000)});
    auto m = builder.finish();
    const std::vector<CRealPoint> corners{a, {3500, 0}, {3500, 2000}, d};
    TestMeshBuilder copyBuilder;
    copyBuilder.addFace(corners);
    auto copy = copyBuilder.finish();
    const auto list = Correspond(*copy, *m, corners, {{a, b}, {b, c}, {c, d}, {d, a}});
    auto up = FindEdge(*m, b, c);
    auto top = FindEdge(*m, c, d);
    std::vector<std::shared_ptr<MeshEdge>> made;
    ApplyEdgeCorrespondences(*plan.plan, list, made, Standard());
    EXPECT_EQ(up->m_start, m->m_FindVertexNear(near, 0.01));
    EXPECT_DOUBLE_EQ(top->m_GetStartPoint().m_x, near.m_x);
    EXPECT_DOUBLE_EQ(top->m_GetStartPoint().m_y, 2000);
    EXPECT_DOUBLE_EQ(up->m_GetVector().m_x, 0.0);
}

// The face's first edge drops out of the ring: the first entry's floor edge
// becomes the face's first edge.
TEST(ApplyEdgeCorrespondences, AFirstEdgeThatDroppedOut)
{
    MeshTestFloor plan;
    const CRealPoint a(0, 0), b(3000, 0), c(3000, 2000), d(0, 2000);
    TestMeshBuilder builder(plan.floor.get());
    builder.addFace({a, b, c, d});
    auto m = builder.finish();
    auto face = m->m_faces.front();
    auto first = face->m_edge.lock();
    ASSERT_EQ(first, FindEdge(*m, a, b));
    const std::vector<CRealPoint> corners{b, c, d};
    TestMeshBuilder copyBuilder;
    copyBuilder.addFace(corners);
    auto copy = copyBuilder.finish();
    const auto list = Correspond(*copy, *m, corners, {{b, c}, {c, d}, {kNone, kNone}});
    std::vector<std::shared_ptr<MeshEdge>> made;
    ApplyEdgeCorrespondences(*plan.plan, list, made, Standard());
    EXPECT_EQ(face->m_edge.lock(), FindEdge(*m, b, c));
    EXPECT_EQ(face->m_GetVertexPoints(), corners);
    EXPECT_EQ(m->m_IndexOfEdge(first.get()), m->m_edges.size());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.front()->m_GetEndPoint(), b);
}

} // namespace
} // namespace tarvex_test

namespace tarvex_test {
namespace {

using namespace Tarvex::mesh;

// A wall item whose span now lies along an edge of the neighbouring room
// goes onto that room's wall and into that room.
TEST(ItemSpans, AWallItemUnderANeighboursEdgeChangesRooms)
{
    EditFloor f;
    auto a = f.rectangle(0, 0, 3000, 2000);
    auto b = f.rectangle(3100, 0, 3000, 2000);
    f.build();
    auto bottomOfA = f.side(*a, 1, 0, false);
    auto bottomOfB = f.side(*b, 1, 0, false);
    ASSERT_TRUE(bottomOfA && bottomOfB);
    auto item = f.wallItem(a, bottomOfA->m_wall.lock(), Tarvex::ItemKind::WindowNormal, 1000, 800);
    const CRealPoint start = bottomOfB->m_GetStartPoint() + CRealPoint(600, 0);
    ApplyWallItemSpans(f.host, f.mesh(), {{item, CRealLine(start, CRealPoint(800, 0)), false}});
    EXPECT_EQ(item->m_GetRoom(), b);
    EXPECT_EQ(item->m_wall.lock(), bottomOfB->m_wall.lock());
    EXPECT_EQ(f.host.moved, std::vector<std::shared_ptr<CRoomItem>>{item});
    EXPECT_EQ(item->m_size, 800);
}

// A free item of a face without an edge running its span's way (the x
// axis) stays as it stood, in its room.
TEST(ItemSpans, AFreeItemWithoutAnEdgeItsWayStays)
{
    MeshTestFloor plan;
    auto room = plan.room();
    TestMeshBuilder builder(plan.floor.get());
    builder.addFace({{0, 0}, {1000, 2000}, {-1000, 2000}}, room);
    auto m = builder.finish();
    auto item = plan.addItem(*room, 7, 0);
    item->wallItem = false;
    item->m_onSide = 123;
    item->m_fromWall = 45;
    FakeRoomUpdateHost host;
    ApplyFreeItemSpans(host, *m, {{item, CRealLine(CRealPoint(0, 1500), CRealPoint(200, 0)), false}});
    EXPECT_EQ(item->m_onSide, 123);
    EXPECT_EQ(item->m_fromWall, 45);
    EXPECT_EQ(item->m_GetRoom(), room);
    EXPECT_TRUE(host.moved.empty());
}

} // namespace
} // namespace tarvex_test

namespace tarvex_test {
namespace {

using namespace Tarvex::mesh;

// A face none of whose edges carries a wall keeps its room's walls, with one
// log line naming the room.
TEST(FloorEditApply, AFaceWithoutWallsIsNotRebuilt)
{
    EditFloor f;
    auto room = f.rectangle(0, 0, 3000, 2000);
    f.build();
    auto face = f.faceOf(*room);
    for (const auto& edge : face->m_GetEdges()) {
        edge->m_wall.reset();
        edge->m_wallSection.reset();
    }
    const auto before = room->m_WriteJson();
    auto& log = static_cast<FakePlan&>(f).host.log;
    log.clear();
    EXPECT_FALSE(RebuildRoomWallsUntilSettled(*f.plan, *face));
    EXPECT_EQ(room->m_WriteJson(), before);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log.front().find("has no edge with a wall"), std::string::npos);
}

// The rebuild is repeated while it reports a change, at most eleven calls;
// one that still reports a change at the eleventh leaves one "ForCoverage - "
// line naming the room. The answer is the first call's.
int g_settleCalls = 0;
int g_settleChangingCalls = 0;

bool CountingRebuild(CQVRData& /*plan*/, MeshFace& /*face*/) { return ++g_settleCalls <= g_settleChangingCalls; }

TEST(FloorEditApply, RebuildsRepeatWhileTheyChangeAtMostElevenTimes)
{
    struct Case {
        int changingCalls;
        bool answer;
        int calls;
        bool logged;
    };
    for (const Case& c : {Case{0, false, 1, false}, Case{1, true, 2, false}, Case{10, true, 11, false},
                          Case{11, true, 11, true}, Case{1000, true, 11, true}}) {
        SCOPED_TRACE(c.changingCalls);
        EditFloor f;
        auto room = f.rectangle(0, 0, 3000, 2000);
        f.build();
        auto& log = static_cast<FakePlan&>(f).host.log;
        log.clear();
        g_settleCalls = 0;
        g_settleChangingCalls = c.changingCalls;
        EXPECT_EQ(RebuildRoomWallsUntilSettled(*f.plan, *f.faceOf(*room), CountingRebuild), c.answer);
        EXPECT_EQ(g_settleCalls, c.calls);
        ASSERT_EQ(log.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_EQ(log.front().rfind("ForCoverage - ", 0), 0u) << log.front();
            EXPECT_NE(log.front().find(" did not settle after 11 rebuilds"), std::string::npos) << log.front();
        }
    }
}

// The faces around vertices: the edit's face, then the others in their order
// in the mesh, whatever the order of the vertices.
TEST(FloorEditApply, FacesAroundVerticesFollowTheMeshOrder)
{
    TestMeshBuilder builder;
    for (int column = 0; column < 4; ++column)
        builder.addFace(RectangleCorners(column * 3000.0, 0, 3000, 2000));
    auto m = builder.finish();
    std::vector<MeshVertex*> vertices;
    for (double x : {9000.0, 6000.0, 3000.0})
        vertices.push_back(m->m_FindVertexNear({x, 0}, 0.01));
    const auto faces = CollectFacesAroundVertices(*m, m->m_faces[2].get(), vertices);
    ASSERT_EQ(faces.size(), 4u);
    EXPECT_EQ(faces[0], m->m_faces[2].get());
    EXPECT_EQ(faces[1], m->m_faces[0].get());
    EXPECT_EQ(faces[2], m->m_faces[1].get());
    EXPECT_EQ(faces[3], m->m_faces[3].get());
}

} // namespace
} // namespace tarvex_test
