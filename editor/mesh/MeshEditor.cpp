#include "editor/mesh/MeshEditor.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/EditorPainting.h"
#include "editor/mesh/FloorRecalculation.h"
#include "mesh/FloorEditApply.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"

namespace Tarvex::editor {

void MeshEditor::m_ApplyMeshFaceChange(CQVRBaseApp_Edit& editor, CFloor& floor, const std::shared_ptr<CRoom>& room)
{
    CQVRData* plan = editor.m_GetData();
    if (!plan || !floor.m_mesh || !room)
        return;
    const auto face = floor.m_mesh->m_FindFaceForRoom(room.get());
    if (!face)
        return;
    EditorRoomUpdateHost host(editor);
    mesh::ApplyMeshFaceChange(host, *plan, *face);
}

void MeshEditor::m_RecalculateCurrentFloor(CQVRBaseApp_Edit& editor)
{
    CQVRData* plan = editor.m_GetData();
    if (!plan)
        return;
    if (const auto floor = plan->m_GetCurrentFloor())
        RecalculateFloor(editor, *floor);
}

void MeshEditor::m_RecalculateRooms(CQVRBaseApp_Edit& editor) { RecalculateRooms(editor); }

std::shared_ptr<MeshEditor> InstallMeshEditor(CQVRBaseApp_Edit& editor)
{
    auto made = std::make_shared<MeshEditor>();
    editor.m_SetMeshEditorServices(made);
    return made;
}

} // namespace Tarvex::editor
