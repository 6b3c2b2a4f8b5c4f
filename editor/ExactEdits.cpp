/*
 * Turns a list of rooms into marks on the plan's change record.
 */
#include "editor/ExactEdits.h"

#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/PlanChangeRecord.h"

namespace Tarvex::editor {

void MarkRoomsChanged(CQVRData& plan, std::initializer_list<CRoom*> rooms)
{
    const CRoom* previous = nullptr;
    bool first = true;
    for (CRoom* room : rooms) {
        if (!room) {
            plan.m_changes.m_MarkEverything(ChangeKind::Stored);
            continue;
        }
        // Only neighbours are compared, and a null between them does not count: A, null, A marks A
        // once, but A, B, A marks it twice.
        if (!first && room == previous)
            continue;
        plan.m_changes.m_MarkRoom(*room, ChangeKind::Stored);
        previous = room;
        first = false;
    }
}

} // namespace Tarvex::editor
