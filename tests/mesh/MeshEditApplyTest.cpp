#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "mesh/EdgeMatching.h"
#include "mesh/FloorEditApply.h"
#include "mesh/ItemSpans.h"
#include "mesh/MatchedEdgesApply.h"
#include "mesh/MeshCopy.h"
#include "model/CNormalWall.h"
#include "model/CWallSection.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/FakeRoomUpdateHost.h"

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
    // shift.
    void drag(const std::shared_ptr<MeshEdge>& edge, const CRealPoint& shift)
    {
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
