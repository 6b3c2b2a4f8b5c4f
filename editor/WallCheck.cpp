// Marking the plan changed, and the check of the current floor after edits
// that moved walls.

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/UndoData.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/FloorMeshService.h"

void CQVRBaseApp_Edit::m_SetChanged(const std::string& label)
{
    m_state->m_undoLabel = label;
    m_pendingUndoLabel = label;
    CQVRData& plan = *m_data;
    plan.m_changes.m_NoteUnexplainedChange();
    plan.m_untouched = 0;
    m_ClearImagePreviews();
    plan.m_saved = false;
    if (plan.m_firstChangeTick == 0)
        plan.m_firstChangeTick = static_cast<int64_t>(m_GetTickCount());
}

bool CQVRBaseApp_Edit::m_CheckChangedWalls()
{
    CQVRData& plan = *m_data;
    bool valid = true;
    if (const auto floor = plan.m_GetCurrentFloor()) {
        valid = floor->m_CheckRooms(plan.m_mapping);
        // A floor without a mesh has nothing more to check.
        if (valid && floor->m_mesh && plan.m_services.meshService)
            valid = plan.m_services.meshService->m_IsValid(*floor->m_mesh);
    }
    if (valid) {
        plan.m_wallsChanged = 0;
        return true;
    }

    m_testMessages.push_back("Walls are invalid. See debug output for details.");
    if (m_IsUndoEnabled()) {
        m_testMessages.push_back("Automatically undone.");
        // The invalid state becomes an undo step and is taken back at once;
        // the undo runs only when that snapshot was recorded, so a failed
        // snapshot never takes back the valid step before it.
        auto snapshot = std::make_shared<Tarvex::editor::Undo::SaveUndo>("CheckChangedWalls");
        auto undo = std::make_shared<Tarvex::editor::Undo::UndoStep>(snapshot->m_outcome);
        m_QueueActionWithSource(snapshot, "CQVRBaseApp_Edit::m_CheckChangedWalls-SaveUndo");
        m_QueueActionWithSource(undo, "CQVRBaseApp_Edit::m_CheckChangedWalls-Undo");
    } else {
        m_testMessages.push_back("This would normally be automatically undone, but undo is currently disabled.");
        m_testMessages.push_back("To enable for this test, use app.setEnableUndo(true);");
    }
    Tarvex::editor::InvalidateWholeView(*this);
    m_SetPlanLayerChanged();
    plan.m_wallsChanged = 0;
    return false;
}

void CQVRBaseApp_Edit::m_SaveUndoSnapshot(const std::string& label)
{
    Tarvex::editor::Undo::m_SaveUndo(m_undo, *this, label);
}
