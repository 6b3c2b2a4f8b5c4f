/*
 * Creates a floor, puts it in the plan's floor list and then titles it by its distance from the
 * main floor.
 */
#include "editor/FloorInsert.h"

#include <cstddef>

#include "editor/CQVRBaseApp_Edit.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"

namespace Tarvex::editor {

std::shared_ptr<CFloor> InsertFloorNextTo(CQVRBaseApp_Edit& editor, const std::shared_ptr<CFloor>& floor, bool below)
{
    CQVRData* plan = editor.m_GetData();
    if (!plan)
        return nullptr;
    std::shared_ptr<CFloor> created = CFloor::m_Create(*plan);
    if (floor)
        created->m_defaultFlooringTypeFor3d = floor->m_defaultFlooringTypeFor3d;
    const int index = plan->m_IndexOfFloor(floor.get());
    std::size_t position = 0;
    if (index < 0)
        position = below ? 0 : plan->m_floors.size();
    else
        position = static_cast<std::size_t>(below ? index : index + 1);
    plan->m_floors.insert(plan->m_floors.begin() + static_cast<std::ptrdiff_t>(position), created);
    // Floors later in the list lie higher up: the level counts from the main
    // floor.
    const std::shared_ptr<CFloor> main = plan->m_GetMainFloor();
    // Looked up after the insertion, which may have shifted the main floor: a floor put below a
    // main floor at index 0 takes position 0, the main floor moves to 1, and the level is 0 - 1 =
    // -1.
    const int mainIndex = main ? plan->m_IndexOfFloor(main.get()) : 0;
    created->m_SetDefaultTitle(static_cast<int>(position) - mainIndex);
    return created;
}

} // namespace Tarvex::editor
