/*
 * Opens and runs the small menu that turns a wall corner into an angled or curved one.
 * OpenCornerMenu goes from the mesh vertex to the wall starting there, and the menu and its
 * actions hold that wall. When a command runs, the corner is described by the room and the wall
 * before it, which ShapeCorner finds and passes to the room editor's function.
 */
#include "editor/mesh/CornerMenu.h"

#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "editor/items/CornerShaping.h"
#include "editor/menus/ItemMenuHost.h"
#include "mesh/Mesh.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "strings/Strings.h"

namespace Tarvex::editor {

CMRect CornerMenu::GetItemRect(CQVRBaseApp_Edit& editor)
{
    const auto wall = std::dynamic_pointer_cast<CNormalWall>(m_wall.lock());
    CQVRData* plan = editor.m_GetData();
    if (!wall || !wall->m_corner || !plan)
        return CMRect();
    // The corner's size is used as half the side of a square around its centre: centre (1000,
    // 2000) and size 300 give 700, 1700 to 1300, 2300 in plan units, then mapped to the screen.
    const CMPoint c = wall->m_corner->m_centre;
    const int32_t r = wall->m_corner->m_size;
    return plan->m_mapping.m_PlanToScreenRect(CMRect(c.m_x - r, c.m_y - r, c.m_x + r, c.m_y + r));
}

void CornerMenu::m_AddCommands(CQVRBaseApp_Edit& editor)
{
    const Strings& texts = editor.m_GetStringsTable();
    m_AddCommand(texts.m_MakeAngled(), std::make_shared<MakeAngled>(m_wall));
    m_AddCommand(texts.m_MakeCurved(), std::make_shared<MakeCurved>(m_wall));
}

namespace {

// The room and the wall ending at the corner (the wall before the one that
// starts there); false when either has gone.
bool CornerOf(const std::weak_ptr<CWall>& held, std::shared_ptr<CRoom>& room, std::shared_ptr<CNormalWall>& before)
{
    const std::shared_ptr<CWall> wall = held.lock();
    if (!wall)
        return false;
    room = wall->m_GetRoom();
    before = std::dynamic_pointer_cast<CNormalWall>(wall->m_previous.lock());
    // The caller may use room and before only on true; on false one of them can still be set.
    return room && before;
}

} // namespace

namespace {

using CornerShape = std::shared_ptr<CNormalWall> (*)(CQVRBaseApp_Edit&, const std::shared_ptr<CRoom>&,
                                                     const std::shared_ptr<CNormalWall>&);

void ShapeCorner(CurrentCycle& cycle, const std::weak_ptr<CWall>& wall, CornerShape shape)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    std::shared_ptr<CRoom> room;
    std::shared_ptr<CNormalWall> before;
    // Both are looked up before the menu closes and are owned by the locals, so the shaping no
    // longer depends on the menu. If the lookup fails, the menu stays open.
    if (!CornerOf(wall, room, before))
        return;
    CloseMenu(editor.m_itemMenu, editor);
    shape(editor, room, before);
}

} // namespace

bool CornerMenu::MakeAngled::RunAction(CurrentCycle& cycle)
{
    ShapeCorner(cycle, m_wall, &RoomEditor::m_MakeAngledCorner);
    return true;
}

bool CornerMenu::MakeCurved::RunAction(CurrentCycle& cycle)
{
    ShapeCorner(cycle, m_wall, &RoomEditor::m_MakeCurvedCorner);
    return true;
}

bool OpenCornerMenu(CQVRBaseApp_Edit& editor, const mesh::MeshVertex& vertex)
{
    const std::shared_ptr<mesh::MeshEdge> link = vertex.m_edge.lock();
    if (!link || !link->m_mesh)
        return false;
    const auto starting = link->m_mesh->m_GetEdgesStartingAtVertex(&vertex);
    // One starting edge names one wall; with none or several the corner would be ambiguous, so no
    // menu opens.
    if (starting.size() != 1)
        return false;
    const std::shared_ptr<CWall> wall = starting.front()->m_wall.lock();
    if (!wall)
        return false;
    auto menu = std::make_shared<CornerMenu>(wall);
    // Placement 2 needs both an exterior wall at position 0 and a vector with positive y; an
    // interior wall, or a y of 0 or less, gives 0.
    const int32_t placement = wall->m_IsExteriorAt(0) && wall->m_vector.m_y > 0 ? 2 : 0;
    if (editor.m_itemMenu)
        editor.m_state->m_ClearHover();
    OpenItemMenu(editor, menu, std::make_unique<Tarvex::MenuLayoutFloating>(placement), nullptr);
    FullRedraw(editor);
    return true;
}

} // namespace Tarvex::editor
