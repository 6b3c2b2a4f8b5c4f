#pragma once

// Carrying an edited mesh back to a face's room: walls shrunk to nothing go,
// edges that lost their wall are attached again, the room is recalculated,
// curved walls refitted, and wall items follow their edges (also into the
// neighbouring room when their edge now belongs to it).

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/CRealLine.h"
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

    // ---- after a mesh edit (the floor recalculation and the item moves) ----
    // Recalculates the walls and rooms of the current floor.
    virtual void m_RecalculateRooms() = 0;
    // The automatic-room offers of the floor from its mesh again.
    virtual void m_FindAutoRooms(const Mesh& mesh) = 0;
    // True when the room's items all lie within its walls; otherwise the
    // offer to delete those outside has been queued.
    virtual bool m_CheckItemsWithinWalls(const std::shared_ptr<CRoom>& room) = 0;
    // Puts the item on the stretch of its wall under the line: its width the
    // line's length and its position the line's middle (as the item's editor
    // places it); returns the position.
    virtual int32_t m_GetDistanceOnWall(CRoomItem& item, const CRealLine& line) = 0;
    // The item's editor's answers: the stretch of its wall the item covers,
    // the type's smallest width, whether the span line lies on the edge line
    // and fitting the item to its wall.
    virtual std::pair<int32_t, int32_t> m_GetWallSpan(const CRoomItem& item) = 0;
    virtual int32_t m_GetMinWidth(const CRoomItem& item) = 0;
    virtual bool m_IsOnWallLine(const CRoomItem& item, const CRealLine& edgeLine, const CRealLine& span) = 0;
    virtual void m_FitItemToWall(CRoomItem& item) = 0;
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
