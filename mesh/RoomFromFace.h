#pragma once

// Carrying an edited mesh back to a face's room: walls shrunk to nothing go,
// edges that lost their wall are attached again, the room is recalculated,
// curved walls refitted, and wall items follow their edges (also into the
// neighbouring room when their edge now belongs to it).

#include <memory>
#include <vector>

#include "core/CRealPoint.h"
#include "mesh/Mesh.h"

class CQVRMapping;

namespace Tarvex::mesh {

// What applying a mesh to rooms needs of the editor.
class RoomUpdateHost {
public:
    virtual ~RoomUpdateHost() = default;
    virtual void m_MoveItemToRoom(const std::shared_ptr<CRoomItem>& item, const std::shared_ptr<CRoom>& room) = 0;
    virtual void m_AdaptRoomItemsToRoom(const std::shared_ptr<CRoom>& room) = 0;
    virtual void RecreateRoomNamedAreas(const std::shared_ptr<CRoom>& room, const CQVRMapping& mapping,
                                        bool flag) = 0;
    virtual void m_RefreshPlan() = 0;
};

// Where a wall item sits on the mesh: its position projected onto its
// edge's line, and that edge's direction.
struct ItemEdgePosition {
    CRoomItem* m_item = nullptr;
    CRealPoint m_point;
    CRealPoint m_direction;
};

// The face's edges, in ring order, without a live wall section.
std::vector<std::shared_ptr<MeshEdge>> GetFaceEdgesWithoutWallSection(const MeshFace& face);

std::vector<ItemEdgePosition> CollectItemEdgePositions(const MeshFace& face);
// Each item goes to the edge through its point: the only one, or the first
// running its recorded way within one degree (whole turns not counted).
void ApplyItemPositions(RoomUpdateHost& host, const Mesh& mesh, const std::vector<ItemEdgePosition>& positions);
void ApplyItemPosition(RoomUpdateHost& host, CRoomItem& item, const CRealPoint& point, const MeshEdge& edge);

// Removes the room's walls shorter than one unit with their items; true when
// any was met.
bool DropZeroLengthWalls(CQVRData& plan, RoomUpdateHost& host, CRoom& room, const CQVRMapping& mapping);

// Brings the face's room up to date after a mesh edit; movedWalls are the
// walls the edit moved.
void UpdateRoomFromFace(CQVRData& plan, RoomUpdateHost& host, MeshFace& face,
                        const std::vector<std::shared_ptr<CWall>>& movedWalls);

} // namespace Tarvex::mesh
