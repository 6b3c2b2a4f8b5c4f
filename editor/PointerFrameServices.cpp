/*
 * Answers which wall the pointer drags or hovers by reading the editor state afresh on each call,
 * keeping nothing between calls; either answer may be null.
 */
#include "editor/PointerFrameServices.h"

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/Tracker.h"
#include "mesh/Mesh.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"

namespace Tarvex::editor {

std::shared_ptr<CWall> PointerFrameServices::m_GetDraggedWall(CQVRBaseApp_Edit& app)
{
    const std::shared_ptr<Tracker>& tracker = app.m_state->m_tracker;
    return tracker ? tracker->m_GetDraggedWall() : nullptr;
}

std::shared_ptr<CWall> PointerFrameServices::m_GetHoveredWall(CQVRBaseApp_Edit& app)
{
    const std::shared_ptr<CQVRObject> hovered = app.m_state->m_hoverItem.lock();
    if (!hovered)
        return nullptr;
    if (auto wall = std::dynamic_pointer_cast<CWall>(hovered))
        return wall;
    const auto edge = std::dynamic_pointer_cast<Tarvex::mesh::MeshEdge>(hovered);
    if (!edge)
        return nullptr;
    std::shared_ptr<CWall> wall = edge->m_wall.lock();
    const CQVRData* plan = app.m_GetData();
    const std::shared_ptr<CRoom> current = plan ? plan->m_GetCurrentRoom() : nullptr;
    // An edge without a wall is treated like one whose wall lies in another room: the opposite
    // edge is tried. If that gives no wall in the current room, or there is no current room, the
    // edge's own result stands, null included.
    if (current && (!wall || wall->m_GetRoom() != current))
        if (const auto opposite = edge->m_GetOpposite())
            if (auto across = opposite->m_wall.lock(); across && across->m_GetRoom() == current)
                return across;
    return wall;
}

} // namespace Tarvex::editor
