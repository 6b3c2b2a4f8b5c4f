/*
 * Builds the floating menu for a spot on a wall and runs its commands. OpenWallMainMenu creates
 * the menu, m_BuildRows chooses rows from the mesh edge and wall section at that spot, and
 * ShowWallMenu puts the menu in place of the open one. The spot is a wall plus a position along
 * it; the actions carry both, hold the wall weakly and do nothing once it is gone. Some actions
 * change the plan here, others pass the work to the mesh editor, the room tool or a thickness
 * menu.
 */
#include "editor/menus/WallMenus.h"

#include <cmath>
#include <limits>

#include "core/Angles.h"
#include "core/IntegerGeometry.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/MeshEditorServices.h"
#include "editor/RoomToolServices.h"
#include "editor/UndoData.h"
#include "editor/items/RoomShapes.h"
#include "editor/items/RoomsFromOutlines.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/WallThicknessMenus.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "strings/Strings.h"

namespace Tarvex::editor {

namespace {

// Goes from the position to the wall section there, and from the section to its edge in the
// floor's mesh. A missing section, room, floor or mesh gives null, so callers must be ready for a
// wall without an edge.
std::shared_ptr<mesh::MeshEdge> FindWallEdgeAt(const CNormalWall& wall, int32_t position)
{
    const std::shared_ptr<CWallSection> section = wall.m_GetSectionAt(position);
    const std::shared_ptr<CRoom> room = wall.m_GetRoom();
    const std::shared_ptr<CFloor> floor = room ? room->m_floor.lock() : nullptr;
    if (!section || !floor || !floor->m_mesh)
        return nullptr;
    return floor->m_mesh->m_FindEdgeForWallSection(section.get());
}

// Compares the directions of the walls before and after this one; the wall's own direction plays
// no part. Neighbours heading the same way give 0, and so does a missing neighbour, which passes
// the test for 0 or more in m_AddMakeCurvedRow.
double TurnBetweenNeighbourWalls(const CNormalWall& wall)
{
    const auto previous = wall.m_GetPreviousWall();
    const auto next = wall.m_GetNextWall();
    if (!previous || !next)
        return 0.0;
    return NormaliseAngle(GetVectorAngle(next->m_vector) - GetVectorAngle(previous->m_vector));
}

// Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. A
// bare cast would cut both towards zero.
int32_t RoundAnchorCoordinate(double value) { return static_cast<int32_t>(std::lround(value)); }

// Returns a reference, so the string table must be loaded before any of the wall menu texts are
// asked for.
const Strings& WallMenuStrings(CQVRBaseApp_Edit& editor) { return *editor.m_GetStrings(); }

} // namespace

// Marks the plan as changed and unsaved without taking a label, unlike m_SetChanged.
void MarkPlanChangedKeepingLabel(CQVRBaseApp_Edit& editor)
{
    CQVRData* plan = editor.m_GetData();
    if (!plan)
        return;
    plan->m_untouched = 0;
    editor.m_ClearImagePreviews();
    plan->m_saved = false;
    // Zero means that no change has been timed yet, so only the first one is kept: changes at
    // ticks 5000 and 9000 leave 5000.
    if (plan->m_firstChangeTick == 0)
        plan->m_firstChangeTick = static_cast<int64_t>(editor.m_GetTickCount());
}

std::string CopyRoomCommandText(CQVRBaseApp_Edit& editor, const CRoom& room)
{
    const CQVRData* plan = room.m_GetData();
    const std::shared_ptr<CFloor> floor = room.m_floor.lock();
    bool mainEarlier = false;
    // Walks the floors in list order and stops at the room's own floor before looking at its flag.
    // With the main floor first and another second, a room on the second gets the "below" text,
    // while a room on the main floor gets "above". Without a plan the answer is "above" as well.
    if (plan)
        for (const auto& each : plan->m_floors) {
            if (each == floor)
                break;
            if (each && each->m_isMainFloor)
                mainEarlier = true;
        }
    const Strings& strings = WallMenuStrings(editor);
    return mainEarlier ? strings.m_CopyRoomBelow() : strings.m_CopyRoomAbove();
}

// Whole-number division drops the last digit: 120 gives "12", and so does 125.
std::string ThicknessInCentimetres(int32_t thickness) { return std::to_string(thickness / 10); }

// ---- the wall menu base -----------------------------------------------------------------------

CMPoint NormalWallMenu::m_GetAnchorPoint(int32_t length) const
{
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    if (!wall)
        return CMPoint();
    const CMPoint point = wall->m_GetPointAt(m_position);
    const std::shared_ptr<CRoom> room = wall->m_GetRoom();
    const CQVRData* plan = room ? room->m_GetData() : nullptr;
    // On a curved wall the anchor is moved off the wall's point by half of the given length, in
    // the direction of the thickness offset there: a length of 100 moves it by 50. A straight wall
    // does not use the length at all.
    if (wall->m_IsCurved()) {
        CMPoint offset = wall->m_GetThicknessOffsetAt(m_position, plan ? plan->m_GetThicknesses() : StandardThicknesses());
        SetVectorLength(offset, length / 2);
        return CMPoint(point.m_x + offset.m_x, point.m_y + offset.m_y);
    }
    const std::shared_ptr<mesh::MeshEdge> edge = FindWallEdgeAt(*wall, m_position);
    if (!edge)
        return point;
    // On a straight wall the anchor is the wall's point carried over to the mesh edge: its
    // distance along the edge's line is measured, and that far is gone from the edge's start.
    const CRealLine line(edge->m_GetStartPoint(), edge->m_GetVector());
    const CRealPoint start = edge->m_GetStartPoint();
    const double along = line.m_DistanceAlong(CRealPoint::m_FromIntPoint(point));
    const double length2 = edge->m_GetLength();
    // The length is the divisor below, so an edge without length falls back to the wall's own
    // point.
    if (length2 <= 0.0)
        return point;
    // The quotient is a share of the whole edge: 500 along an edge of length 2000 gives 0.25 of
    // its vector.
    const CRealPoint direction = edge->m_GetVector() * (along / length2);
    return CMPoint(RoundAnchorCoordinate(start.m_x + direction.m_x), RoundAnchorCoordinate(start.m_y + direction.m_y));
}

CMRect NormalWallMenu::GetItemRect(CQVRBaseApp_Edit& editor)
{
    const CQVRData* plan = editor.m_GetData();
    if (!plan || m_wall.expired())
        return CMRect();
    // The margin of 10 is added after the change to screen coordinates, so the rectangle stays 20
    // by 20 at any zoom. An anchor at (300, 200) gives 290 to 310 across and 190 to 210 down.
    const CMPoint anchor = plan->m_mapping.m_PlanToScreen(m_GetAnchorPoint(plan->m_GetThicknesses().internal));
    return CMRect(anchor.m_x - 10, anchor.m_y - 10, anchor.m_x + 10, anchor.m_y + 10);
}

void ShowWallMenu(CQVRBaseApp_Edit& editor, std::shared_ptr<NormalWallMenu> menu)
{
    const std::shared_ptr<CNormalWall> wall = menu ? menu->m_wall.lock() : nullptr;
    if (!wall)
        return;
    // Read before the menu is moved away below. Side 2 needs both an exterior position and a wall
    // vector with positive y; every other wall gets side 0.
    const int32_t side = wall->m_IsExteriorAt(menu->m_position) && wall->m_vector.m_y > 0 ? 2 : 0;
    // The old menu is closed before the new one is stored; in the other order the close would hit
    // the new menu.
    editor.m_CloseItemMenu();
    editor.m_itemMenu = std::make_unique<ItemMenu>(std::move(menu), std::make_unique<Tarvex::MenuLayoutFloating>(side));
    editor.m_ClearClickList();
    FullRedraw(editor);
}

// ---- the main menu ----------------------------------------------------------------------------

NormalWallMainMenu::NormalWallMainMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& wall,
                                       int32_t position)
    : NormalWallMenu(wall, position)
{
    // Constructing the menu is enough to clear this, even when it then gets no rows and is not
    // shown.
    if (editor.m_state)
        editor.m_state->m_menuAutoRoom.reset();
}

// Must be given the position the menu was made with, because the curve and thickness helpers read
// m_position instead of this argument. Without a wall, room or edge no rows are added.
void NormalWallMainMenu::m_BuildRows(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room, int32_t position)
{
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    if (!wall || !room)
        return;
    const std::shared_ptr<mesh::MeshEdge> edge = FindWallEdgeAt(*wall, position);
    if (!edge)
        return;
    const Strings& strings = WallMenuStrings(editor);
    const std::shared_ptr<CWallSection> section = wall->m_GetSectionAt(position);
    // An edge without an opposite has no room on its far side, so only here can a room be created
    // or copied beside the wall.
    if (!edge->m_GetOpposite()) {
        if (wall->m_CanCreateRoomBeside())
            m_AddCommand(strings.m_CreateRoom(), std::make_shared<CreateRoom>(wall, position, edge));
        if (wall->m_FindRoomToCopy(0, position))
            m_AddCommand(CopyRoomCommandText(editor, *room), std::make_shared<CopyOtherRoom>(wall, position));
        if (wall->m_IsCurved()) {
            m_AddCommand(strings.m_RemoveCurve(), std::make_shared<Straighten>(wall, position));
        } else {
            m_AddCommand(strings.m_SplitWall(), std::make_shared<SplitWall>(wall, position));
            m_AddMakeCurvedRow(editor, wall);
        }
        if (room->m_isExternal == 0 && edge->m_IsSeparateOutsideEdge())
            m_AddThicknessRows(editor, wall, true);
        return;
    }
    if (wall->m_IsCurved()) {
        bool controlledFromOther = false;
        // The curve of a shared wall may be controlled by the wall on its other side. That wall is
        // looked up only if this one does not hold the control itself; if the other does, the row
        // to remove the curve is left out here.
        if (!wall->m_curve->m_controlLinkedCurve && wall->m_IsSharedWithOneWall() && section) {
            const std::shared_ptr<CWallSection> opposite = section->m_GetOppositeSection();
            const auto other = opposite ? std::dynamic_pointer_cast<CNormalWall>(opposite->m_wall.lock()) : nullptr;
            controlledFromOther = other && other->m_curve && other->m_curve->m_controlLinkedCurve;
        }
        if (!controlledFromOther)
            m_AddCommand(strings.m_RemoveCurve(), std::make_shared<Straighten>(wall, position));
    } else {
        m_AddMakeCurvedRow(editor, wall);
        m_AddCommand(strings.m_SplitWall(), std::make_shared<SplitWall>(wall, position));
    }
    if (room->m_isExternal == 0 && section && section->m_isPerimeterCandidate && edge->m_IsSeparateSideOnBothFaces())
        m_AddThicknessRows(editor, wall, false);
}

void NormalWallMainMenu::m_AddMakeCurvedRow(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& wall)
{
    // Only a wall of a single section can be curved, which is also why position 0 is enough to
    // find its edge.
    if (wall->m_sections.size() != 1)
        return;
    const std::shared_ptr<mesh::MeshEdge> edge = FindWallEdgeAt(*wall, 0);
    if (!edge || !edge->m_mesh)
        return;
    bool allowed = false;
    // Between two rooms, both ends of the edge must have fewer than three edges: two at each end
    // allow the row, a third at either end rules it out. On an outside wall every section must be
    // exterior instead.
    if (edge->m_GetOpposite())
        allowed = edge->m_mesh->m_GetEdgesAtVertex(edge->m_start).size() < 3
            && edge->m_mesh->m_GetEdgesAtVertex(edge->m_GetEndVertex()).size() < 3;
    else
        allowed = wall->m_CountExteriorSections() == static_cast<int32_t>(wall->m_sections.size());
    if (allowed && TurnBetweenNeighbourWalls(*wall) >= 0.0)
        m_AddCommand(WallMenuStrings(editor).m_MakeCurve(), std::make_shared<MakeCurved>(wall, m_position));
}

void NormalWallMainMenu::m_AddThicknessRows(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& wall,
                                            bool exterior)
{
    const std::shared_ptr<CWallSection> section = wall->m_GetSectionAt(m_position);
    const CQVRData* plan = wall->m_GetData();
    if (!section || !plan)
        return;
    const StandardThicknesses thicknesses = plan->m_GetThicknesses();
    const Strings& strings = WallMenuStrings(editor);
    m_AddSeparator();
    m_AddTitle(strings.m_Thickness());
    // Only the closing bracket is added here, so the texts from the string table must bring the
    // opening one. A thickness of 120 adds "12cm)..." to the text.
    const std::string own = strings.m_Wall() + ThicknessInCentimetres(section->m_GetThickness(thicknesses)) + "cm)...";
    // The flag decides only which menu the wall's own row opens; the two rows for all walls are
    // the same in both cases.
    if (exterior)
        m_AddCommand(own, std::make_shared<OneWallExteriorThickness>(wall, m_position));
    else
        m_AddCommand(own, std::make_shared<OneWallInteriorThickness>(wall, m_position));
    m_AddCommand(strings.m_AllInterior() + ThicknessInCentimetres(thicknesses.internal) + "cm)...",
                 std::make_shared<ShowInteriorThicknessMenu>(wall, m_position));
    m_AddCommand(strings.m_AllExterior() + ThicknessInCentimetres(thicknesses.external) + "cm)...",
                 std::make_shared<ShowExteriorThicknessMenu>(wall, m_position));
}

void OpenWallMainMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& wall, int32_t position)
{
    if (!wall)
        return;
    auto menu = std::make_shared<NormalWallMainMenu>(editor, wall, position);
    menu->m_BuildRows(editor, wall->m_GetRoom(), position);
    // A menu without rows opens nothing.
    if (menu->m_rows.empty())
        return;
    ShowWallMenu(editor, std::move(menu));
}

// ---- the actions ------------------------------------------------------------------------------

bool NormalWallMainMenu::Straighten::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    if (!wall)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    CQVRData* plan = editor.m_GetData();
    // Saved before the curve is removed, so that undo finds the wall still curved.
    Undo::m_SaveUndo(editor.m_undo, editor, WallMenuStrings(editor).m_StraightenWall());
    wall->m_RemoveCurve(plan ? plan->m_mapping : CQVRMapping(), plan);
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
    FullRedraw(editor);
    return true;
}

bool NormalWallMainMenu::MakeCurved::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    if (!wall)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    CQVRData* plan = editor.m_GetData();
    // The undo state must be taken while the wall is still straight.
    Undo::m_SaveUndo(editor.m_undo, editor, WallMenuStrings(editor).m_MakeWallCurved());
    wall->m_MakeCurved(plan ? plan->m_mapping : CQVRMapping(), plan);
    // The rows of the open menu were chosen for a straight wall. They are built again for the
    // curved one, at the middle of its length: 3001 gives position 1500.
    const int32_t middle = wall->m_GetLength() / 2;
    auto menu = std::make_shared<NormalWallMainMenu>(editor, wall, middle);
    menu->m_BuildRows(editor, wall->m_GetRoom(), middle);
    ShowWallMenu(editor, std::move(menu));
    FullRedraw(editor);
    return true;
}

bool NormalWallMainMenu::SplitWall::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    if (!wall)
        return true;
    CMPoint across(wall->m_vector.m_y, -wall->m_vector.m_x);
    constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
    if (wall->m_vector.m_y == kLowest)
        across.m_x = 100000;
    if (wall->m_vector.m_x == kLowest)
        across.m_y = 100000;
    // The vector across the wall is cut to the internal thickness, and half of it is added to the
    // clicked point. A wall along (3000, 0) has (0, -3000) across it; with a thickness of 100 that
    // becomes (0, -100), and the split point moves by (0, -50).
    SetVectorLength(across, wall->m_GetInternalThickness());
    const CMPoint point = wall->m_GetPointAt(m_position);
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    editor.m_GetMeshEditorServices().m_SplitWallAt(
        editor, CMPoint(point.m_x + across.m_x / 2, point.m_y + across.m_y / 2));
    return true;
}

bool NormalWallMainMenu::CreateRoom::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    if (!wall)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The room tool closes the menu and starts by the remembered method.
    editor.m_GetRoomToolServices().m_StartRoomFromWall(editor, wall, m_position, m_edge);
    return true;
}

bool NormalWallMainMenu::CopyOtherRoom::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    if (!wall)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    m_CopyRoomFromOtherFloor(editor, wall, m_position);
    // Closes the menu even when no room was made, since m_CopyRoomFromOtherFloor returns early in
    // that case without closing it.
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
    return true;
}

std::shared_ptr<CRoom> NormalWallMainMenu::m_CopyRoomFromOtherFloor(CQVRBaseApp_Edit& editor,
                                                                    const std::shared_ptr<CNormalWall>& wall,
                                                                    int32_t position)
{
    const std::shared_ptr<CRoom> room = wall ? wall->m_GetRoom() : nullptr;
    const std::shared_ptr<CFloor> floor = room ? room->m_floor.lock() : nullptr;
    CQVRData* plan = editor.m_GetData();
    if (!floor || !plan)
        return nullptr;
    CMPoint across(wall->m_vector.m_y, -wall->m_vector.m_x);
    // The other floor is searched at a point 500 units to the side of the wall, not on the wall
    // line itself. For a wall along (3000, 0) that point lies at (0, -500) from the position.
    SetVectorLength(across, 500);
    const CMPoint point = wall->m_GetPointAt(position);
    const CMPoint beside(point.m_x + across.m_x, point.m_y + across.m_y);
    const std::shared_ptr<CFloor> reference = plan->m_GetReferenceFloor(floor.get());
    if (!reference)
        return nullptr;
    std::shared_ptr<CRoom> source;
    // The first room that contains the point is taken, so list order decides if several do.
    for (const auto& each : reference->m_rooms)
        if (each && each->m_IsPointInside(beside)) {
            source = each;
            break;
        }
    if (!source)
        return nullptr;
    // The new room is made only after a source has been found; the early returns above leave the
    // floor as it was.
    const std::shared_ptr<CRoom> made = floor->m_NewRoom();
    made->m_outside = source->m_outside != 0 ? 1 : 0;
    // The height is stored negative whatever sign the source has: 2500 and -2500 both give -2500.
    made->m_ceilingHeight = -std::abs(source->m_ceilingHeight);
    RoomEditor::m_CopyRoomShape(editor, made, *source);
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
    AdoptNewRoom(editor, made);
    Undo::m_SaveUndo(editor.m_undo, editor, "Create room");
    MarkPlanChangedKeepingLabel(editor);
    FullRedraw(editor);
    return made;
}

bool NormalWallMainMenu::OneWallExteriorThickness::RunAction(CurrentCycle& cycle)
{
    if (const std::shared_ptr<CNormalWall> wall = m_wall.lock())
        OpenThicknessMenu(cycle.m_GetApp(), std::make_shared<NormalWallThicknessMenuOneExterior>(wall, m_position));
    return true;
}

bool NormalWallMainMenu::OneWallInteriorThickness::RunAction(CurrentCycle& cycle)
{
    std::shared_ptr<CNormalWall> wall = m_wall.lock();
    if (!wall)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    int32_t position = m_position;
    const std::shared_ptr<CWallSection> section = wall->m_GetSectionAt(position);
    const std::shared_ptr<CWallSection> opposite = section ? section->m_GetOppositeSection() : nullptr;
    const auto other = opposite ? std::dynamic_pointer_cast<CNormalWall>(opposite->m_wall.lock()) : nullptr;
    if (other) {
        bool differs = false;
        // Compares each section with the one before it, so a wall of one section cannot differ.
        // Thicknesses of 100, 100 and 150 are found to differ at the third section.
        for (std::size_t i = 1; i < other->m_sections.size(); ++i)
            if (other->m_sections[i - 1] && other->m_sections[i]
                && other->m_sections[i - 1]->m_customThickness != other->m_sections[i]->m_customThickness)
                differs = true;
        if (differs) {
            if (CQVRData* plan = editor.m_GetData())
                plan->m_SetCurrentRoom(other->m_GetRoom());
            // A position counts along one wall's own line and has to be measured anew for the
            // other. If that wall runs the opposite way over the same 3000, position 500 becomes
            // 2500. The point is read from the first wall before the variable is switched, and the
            // current room has been switched to match.
            position = other->m_GetLine().m_DistanceAlong(wall->m_GetPointAt(m_position));
            wall = other;
        }
    }
    OpenThicknessMenu(editor, std::make_shared<NormalWallThicknessMenuOneInterior>(wall, position));
    return true;
}

bool NormalWallMainMenu::ShowInteriorThicknessMenu::RunAction(CurrentCycle& cycle)
{
    if (const std::shared_ptr<CNormalWall> wall = m_wall.lock())
        OpenThicknessMenu(cycle.m_GetApp(), std::make_shared<NormalWallThicknessMenuAllInterior>(wall, m_position));
    return true;
}

bool NormalWallMainMenu::ShowExteriorThicknessMenu::RunAction(CurrentCycle& cycle)
{
    if (const std::shared_ptr<CNormalWall> wall = m_wall.lock())
        OpenThicknessMenu(cycle.m_GetApp(), std::make_shared<NormalWallThicknessMenuAllExterior>(wall, m_position));
    return true;
}

bool RefreshMainMenu::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    // With no menu open there is nothing to refresh, so a menu closed in the meantime is not
    // brought back.
    if (!wall || !editor.m_itemMenu)
        return true;
    auto menu = std::make_shared<NormalWallMainMenu>(editor, wall, m_position);
    menu->m_BuildRows(editor, wall->m_GetRoom(), m_position);
    ShowWallMenu(editor, std::move(menu));
    return true;
}

} // namespace Tarvex::editor
