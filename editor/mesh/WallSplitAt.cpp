/*
 * Finds the wall under a point from the floor mesh's edges and splits it. The number of edges
 * found chooses the path: one edge without an opposite leads to the outside wall split, and a pair
 * of opposites to the shared wall split. Both paths clear the tracker and record an undo step only
 * when a split was made.
 */
#include "editor/mesh/WallSplitAt.h"

#include "core/CRealPoint.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/items/WallSplit.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"

namespace Tarvex::editor {

bool SplitWallAt(CQVRBaseApp_Edit& editor, const CMPoint& point)
{
    CQVRData* plan = editor.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    // A floor is found only through a plan, so this test also covers the use of plan further down.
    if (!floor || !floor->m_mesh)
        return false;
    const auto edges = floor->m_mesh->m_FindEdgesNearPoint(CRealPoint(point.m_x, point.m_y),
                                                           kWallSplitSearchDistance, 0.5);
    // The wall may be of any kind here. If it is not a CNormalWall, SplitOutsideWallAt returns at
    // once and the answer is still true.
    if (edges.size() == 1 && !edges.front()->m_GetOpposite() && edges.front()->m_wall.lock()) {
        SplitOutsideWallAt(editor, *edges.front(), plan->m_mapping, point);
        return true;
    }
    // The wall is taken from the first edge alone; the second serves to confirm that both are
    // sides of one wall.
    const auto wall = edges.size() == 2 ? std::dynamic_pointer_cast<CNormalWall>(edges[0]->m_wall.lock()) : nullptr;
    if (wall && edges[0]->m_GetOpposite() == edges[1]) {
        if (SplitSharedWallAt(editor, wall, point))
            editor.m_SetChanged("Split wall");
        editor.m_ClearTracker();
        return true;
    }
    return false;
}

void SplitOutsideWallAt(CQVRBaseApp_Edit& editor, const mesh::MeshEdge& edge, const CQVRMapping& /*mapping*/,
                        const CMPoint& point)
{
    const auto wall = std::dynamic_pointer_cast<CNormalWall>(edge.m_wall.lock());
    if (!wall)
        return;
    // Set before the split is tried, so the wall's span entry is reset even when no split follows.
    editor.m_state->m_wallSpans[wall->m_GetId()] = {0, 0};
    if (SplitWallAtPosition(editor, wall, point, editor.m_IsEnergyViewOn()))
        editor.m_SetChanged("Split wall");
    // From here on the steps run whether or not the wall was split, so the press ends in the same
    // editor state either way.
    FullRedraw(editor);
    editor.m_ClearTracker();
    editor.m_ResetPointerState();
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
    FullRedraw(editor);
}

} // namespace Tarvex::editor
