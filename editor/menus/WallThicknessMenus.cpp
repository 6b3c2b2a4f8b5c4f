/*
 * Builds the wall thickness menus and carries out their commands. OpenThicknessMenu has a menu
 * build its rows and then shows it; a row's action later calls back into the menu, which checks
 * the new thickness, changes the plan and rebuilds its rows. Two of the menus change a standard
 * thickness of the whole plan, the other two the custom thickness of the one section at the menu's
 * position. A custom thickness of 0 means that the section follows the standard. SwitchDirection
 * moves from one side of an interior wall to the menu of the other side.
 */
#include "editor/menus/WallThicknessMenus.h"

#include <iostream>

#include "core/Angles.h"
#include "core/IntegerGeometry.h"
#include "drawing/Drawing.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/MeshEditorServices.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "strings/Strings.h"

namespace Tarvex::editor {

namespace {

// The thicknesses a menu accepts, in millimetres.
constexpr int32_t kThinnestWall = 50;
constexpr int32_t kThickestWall = 1000;

// Both ends are accepted. From 60 the -1cm row asks for 50 and is carried out, while the -10cm row
// asks for -40, which the menus refuse without changing anything.
bool IsAcceptedThickness(int32_t thickness) { return thickness >= kThinnestWall && thickness <= kThickestWall; }

// The wall is held only during the call and the plan comes back as a plain pointer, so the result
// must not be kept. It is null once the wall has gone.
CQVRData* PlanOfWall(const std::weak_ptr<CNormalWall>& wall)
{
    const std::shared_ptr<CNormalWall> held = wall.lock();
    return held ? held->m_GetData() : nullptr;
}

// The floor of the room (the current floor, where wall menus open) after a
// one-wall thickness change: walls, rooms and the floor mesh, as the mesh
// editor recalculates the current floor.
void RecalculateWallFloor(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room)
{
    // The room only decides whether to recalculate; it is not passed on, and the work is done on
    // the editor's current floor.
    if (!room)
        return;
    editor.m_GetMeshEditorServices().m_RecalculateCurrentFloor(editor);
}

} // namespace

// ---- the base ---------------------------------------------------------------------------------

std::shared_ptr<NormalWallThicknessMenu> NormalWallThicknessMenu::m_Self()
{
    // shared_from_this needs a shared_ptr that already owns the menu, so the thickness rows cannot
    // be added from a constructor.
    return std::static_pointer_cast<NormalWallThicknessMenu>(shared_from_this());
}

// Each command stores the finished thickness, not the step: with a current value of 200 the rows
// ask for 300, 210, 190 and 100. They go stale as soon as the thickness changes, which is why a
// successful change ends in m_Rebuild.
void NormalWallThicknessMenu::m_AddThicknessRows(CQVRBaseApp_Edit& editor, int32_t current)
{
    const Strings& strings = *editor.m_GetStrings();
    const std::shared_ptr<NormalWallThicknessMenu> self = m_Self();
    m_AddCommand("  +10cm", std::make_shared<ChangeThickness>(self, m_position, current + 100));
    m_AddCommand("  +1cm", std::make_shared<ChangeThickness>(self, m_position, current + 10));
    m_AddTitle(strings.m_Thickness2() + ThicknessInCentimetres(current) + "cm");
    m_AddCommand("  -1cm", std::make_shared<ChangeThickness>(self, m_position, current - 10));
    m_AddCommand("  -10cm", std::make_shared<ChangeThickness>(self, m_position, current - 100));
    m_AddSeparator();
    m_AddCommand(strings.m_ResetStandard(), std::make_shared<ChangeToStandard>(self, m_position));
}

// The frame shared by all four menus. The thickness commands point back to this menu, while the
// switch and back rows get only the wall and the position, because they lead to a different menu.
void NormalWallThicknessMenu::m_AddMenuRows(CQVRBaseApp_Edit& editor, const std::string& title, int32_t current,
                                            bool switchRow)
{
    const Strings& strings = *editor.m_GetStrings();
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    m_AddTitle(title);
    m_AddSeparator();
    m_AddThicknessRows(editor, current);
    if (switchRow)
        m_AddCommand(strings.m_SwitchDirection(), std::make_shared<SwitchDirection>(wall, m_position));
    m_AddSeparator();
    m_AddCommand(strings.m_Back(), std::make_shared<RefreshMainMenu>(wall, m_position));
}

void NormalWallThicknessMenu::m_Rebuild(CQVRBaseApp_Edit& editor, int32_t position)
{
    // The build methods only append, so without clearing first the old rows would stay above the
    // new ones.
    m_ClearRows();
    m_BuildRows(editor, position);
    InvalidateWholeView(editor);
}

bool NormalWallThicknessMenu::ChangeThickness::RunAction(CurrentCycle& cycle)
{
    // The menu is held weakly by its own rows, which avoids an ownership cycle. The lock keeps it
    // alive for the whole call, in which it may clear and rebuild the very rows this action came
    // from.
    if (const std::shared_ptr<NormalWallThicknessMenu> menu = m_menu.lock(); menu && !menu->m_wall.expired())
        menu->m_ChangeThickness(cycle.m_GetApp(), m_position, m_thickness);
    return true;
}

bool NormalWallThicknessMenu::ChangeToStandard::RunAction(CurrentCycle& cycle)
{
    if (const std::shared_ptr<NormalWallThicknessMenu> menu = m_menu.lock(); menu && !menu->m_wall.expired())
        menu->m_ChangeToStandard(cycle.m_GetApp(), m_position);
    return true;
}

void OpenThicknessMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<NormalWallThicknessMenu>& menu)
{
    // The rows are built here, once the caller's shared_ptr owns the menu, as m_Self needs.
    menu->m_BuildRows(editor, menu->m_position);
    ShowWallMenu(editor, menu);
}

// ---- all exterior and all interior -----------------------------------------------------------

void NormalWallThicknessMenuAllExterior::m_BuildRows(CQVRBaseApp_Edit& editor, int32_t /*position*/)
{
    const CQVRData* plan = PlanOfWall(m_wall);
    // The wall serves only as the way to the plan; the value shown is the plan's standard, or 0
    // when the wall has gone.
    m_AddMenuRows(editor, editor.m_GetStrings()->m_AllExteriorWalls(), plan ? plan->m_GetThicknesses().external : 0,
                  false);
}

void NormalWallThicknessMenuAllExterior::m_ChangeThickness(CQVRBaseApp_Edit& editor, int32_t position,
                                                           int32_t thickness)
{
    CQVRData* plan = PlanOfWall(m_wall);
    if (!plan || !IsAcceptedThickness(thickness))
        return;
    // Sections with a custom thickness of 0 read this standard and so follow the change, while the
    // others keep their own value. The position plays no part and is only handed on to the
    // rebuild.
    editor.m_SetStandardExternalThickness(*plan, thickness);
    editor.m_SetChanged("Change global exterior wall thickness");
    m_Rebuild(editor, position);
}

void NormalWallThicknessMenuAllInterior::m_BuildRows(CQVRBaseApp_Edit& editor, int32_t /*position*/)
{
    const CQVRData* plan = PlanOfWall(m_wall);
    m_AddMenuRows(editor, editor.m_GetStrings()->m_AllInteriorWalls(), plan ? plan->m_GetThicknesses().internal : 0,
                  false);
}

void NormalWallThicknessMenuAllInterior::m_ChangeThickness(CQVRBaseApp_Edit& editor, int32_t position,
                                                           int32_t thickness)
{
    CQVRData* plan = PlanOfWall(m_wall);
    if (!plan || !IsAcceptedThickness(thickness))
        return;
    editor.m_SetStandardInternalThickness(*plan, thickness);
    editor.m_SetChanged("Change global internal wall thickness");
    m_Rebuild(editor, position);
}

// ---- one exterior section --------------------------------------------------------------------

NormalWallThicknessMenuOneExterior::~NormalWallThicknessMenuOneExterior()
{
    // This uses the wall the menu holds at its end, which need not be the one it was opened on,
    // because m_ChangeThickness can replace m_wall.
    if (const std::shared_ptr<CNormalWall> wall = m_wall.lock())
        wall->m_MergeSections();
}

int32_t NormalWallThicknessMenuOneExterior::m_GetStandard(CQVRBaseApp_Edit& /*editor*/) const
{
    const CQVRData* plan = PlanOfWall(m_wall);
    return plan ? plan->m_GetThicknesses().external : 0;
}

void NormalWallThicknessMenuOneExterior::m_BuildRows(CQVRBaseApp_Edit& editor, int32_t position)
{
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    const std::shared_ptr<CWallSection> section = wall ? wall->m_GetSectionAt(position) : nullptr;
    // A wall without a section at the position gets no thickness rows.
    if (!section)
        return;
    // With a standard of 300, a section storing 0 shows 300 and one storing 250 shows 250.
    const int32_t current = section->m_customThickness != 0 ? section->m_customThickness : m_GetStandard(editor);
    m_AddMenuRows(editor, editor.m_GetStrings()->m_JustWall(), current, false);
}

void NormalWallThicknessMenuOneExterior::m_ChangeThickness(CQVRBaseApp_Edit& editor, int32_t position,
                                                           int32_t thickness)
{
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    const std::shared_ptr<CWallSection> section = wall ? wall->m_GetSectionAt(position) : nullptr;
    const std::shared_ptr<CRoom> room = wall ? wall->m_GetRoom() : nullptr;
    CQVRData* plan = wall ? wall->m_GetData() : nullptr;
    if (!IsAcceptedThickness(thickness) || !section || !room || !plan)
        return;
    // Choosing the standard value stores 0, so the section keeps following the standard if that is
    // changed later. With a standard of 300, choosing 300 stores 0 and choosing 310 stores 310.
    section->m_SetCustomThickness(thickness == m_GetStandard(editor) ? 0 : thickness);
    editor.m_SetChanged("Change one exterior wall thickness");
    // The point is taken before the recalculation, because afterwards the wall at this place may
    // be another object with another start. It is then the only link between the old wall and the
    // new one.
    const CMPoint point = wall->m_GetPointAt(position);
    RecalculateWallFloor(editor, room);
    const std::vector<std::shared_ptr<CWall>> found = room->m_FindWallsAt(plan->m_mapping, point);
    const auto again = found.empty() ? nullptr : std::dynamic_pointer_cast<CNormalWall>(found.front());
    if (!again) {
        std::cerr << "Change one exterior wall thickness: no wall at the old point\n";
        return;
    }
    m_wall = again;
    // The old position was measured along the old wall, so it is measured again on the wall just
    // found; the rebuilt rows and later commands use the new value.
    m_position = again->m_GetLine().m_DistanceAlong(point);
    m_Rebuild(editor, m_position);
}

// ---- one interior section --------------------------------------------------------------------

int32_t NormalWallThicknessMenuOneInterior::m_GetStandard(CQVRBaseApp_Edit& /*editor*/) const
{
    const CQVRData* plan = PlanOfWall(m_wall);
    return plan ? plan->m_GetThicknesses().internal : 0;
}

void NormalWallThicknessMenuOneInterior::m_BuildRows(CQVRBaseApp_Edit& editor, int32_t position)
{
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    const std::shared_ptr<CWallSection> section = wall ? wall->m_GetSectionAt(position) : nullptr;
    if (!section)
        return;
    const int32_t current = section->m_customThickness != 0 ? section->m_customThickness : m_GetStandard(editor);
    // This is the one menu that asks for the switch row, since an interior wall has a second side
    // to go to.
    m_AddMenuRows(editor, editor.m_GetStrings()->m_JustWall2(), current, true);
}

// Sets the thickness on both sides of the wall and first moves the room or the wall opposite by
// the difference. The rooms are recalculated only after the move and the new values are in place.
void NormalWallThicknessMenuOneInterior::m_ChangeThickness(CQVRBaseApp_Edit& editor, int32_t position,
                                                           int32_t thickness)
{
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    const std::shared_ptr<CWallSection> section = wall ? wall->m_GetSectionAt(position) : nullptr;
    CQVRData* plan = wall ? wall->m_GetData() : nullptr;
    if (!IsAcceptedThickness(thickness) || !section || !plan)
        return;
    // The section may have nothing opposite; then no room or wall is moved and only this section
    // gets the new value.
    const std::shared_ptr<CWallSection> opposite = section->m_GetOppositeSection();
    const std::shared_ptr<CRoom> other = opposite ? opposite->m_GetRoom() : nullptr;
    const auto otherWall = opposite ? std::dynamic_pointer_cast<CNormalWall>(opposite->m_wall.lock()) : nullptr;
    const StandardThicknesses thicknesses = plan->m_GetThicknesses();
    // The thickness in force is read before anything is stored, because the shift below is the
    // difference between the new value and this one. Choosing the same thickness ends here without
    // marking a change.
    const int32_t current = section->m_GetThickness(thicknesses);
    if (thickness == current)
        return;
    if (other && otherWall) {
        // A vector at right angles to the section, set to the length of the difference. For a
        // direction of (4000, 0) and a change from 100 to 120 it starts as (0, -4000) and becomes
        // (0, -20).
        CMPoint shift(section->m_line.m_direction.m_y, -section->m_line.m_direction.m_x);
        SetVectorLength(shift, thickness - current);
        const double angle = NormaliseAngle(GetVectorAngle(section->m_line.m_direction));
        const auto sameSide = other->m_GetOpposedWalls(angle, otherWall.get());
        const auto farSide = other->m_GetOpposedWalls(angle + kPi, nullptr);
        // With no walls found in the reversed direction, the whole opposite room moves by the
        // shift. Otherwise the room stays and only its wall at this section is moved.
        if (farSide.empty()) {
            // The starts are copied before m_MoveBy shifts the room, since the loop after it puts
            // walls back to where they were.
            std::vector<CMPoint> starts;
            for (const auto& each : sameSide)
                starts.push_back(each->m_start);
            other->m_MoveBy(shift);
            for (std::size_t i = 0; i < sameSide.size(); ++i) {
                const auto& each = sameSide[i];
                if (!each->m_IsFarFromPreviousWall(starts[i]))
                    continue;
                // m_MoveTo reports a movement, and only one that is not zero is passed on to the
                // connected walls.
                const CMPoint moved = each->m_MoveTo(starts[i]);
                if (moved.m_x != 0 || moved.m_y != 0)
                    each->m_PropagateMove(each, moved, 9);
            }
        } else {
            const CMPoint start(otherWall->m_start.m_x + shift.m_x, otherWall->m_start.m_y + shift.m_y);
            if (otherWall->m_IsFarFromPreviousWall(start))
                otherWall->m_MoveTo(start);
        }
    }
    // Both sections get the same stored value, so the wall reads equally thick from either room.
    // As in the exterior menu, the standard is stored as 0: with 100 as standard, 100 gives 0 and
    // 110 gives 110.
    const int32_t stored = thickness == thicknesses.internal ? 0 : thickness;
    section->m_SetCustomThickness(stored);
    if (opposite)
        opposite->m_SetCustomThickness(stored);
    editor.m_SetChanged("Change one interior wall thickness");
    if (const std::shared_ptr<CRoom> room = wall->m_GetRoom())
        RecalculateWallFloor(editor, room);
    // Unlike the exterior menu, this one keeps its wall and position through the recalculation and
    // rebuilds with them.
    m_Rebuild(editor, position);
}

// Stretches the base box sideways towards the section's highlight, judged by the first corner of
// its polygon. For a box from 390 to 410 the middle is 400: a corner at 380 moves the left edge to
// 0, one at 400 or beyond moves the right edge to 10000. Top and bottom stay as they are.
CMRect NormalWallThicknessMenuOneInterior::GetItemRect(CQVRBaseApp_Edit& editor)
{
    CMRect rect = NormalWallMenu::GetItemRect(editor);
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    const std::shared_ptr<CWallSection> section = wall ? wall->m_GetSectionAt(m_position) : nullptr;
    const CQVRData* plan = editor.m_GetData();
    if (!section || !plan)
        return rect;
    const std::vector<CRealPoint> polygon
        = plan->m_mapping.m_PlanPolygonToScreen(section->m_GetHighlightPolygon(plan->m_mapping));
    if (polygon.empty())
        return rect;
    if (polygon.front().m_x < (rect.m_left + rect.m_right) / 2)
        rect.m_left = 0;
    else
        rect.m_right = 10000;
    return rect;
}

void NormalWallThicknessMenuOneInterior::DrawHighlight(Tarvex::Drawing& drawing, const CQVRMapping& mapping)
{
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    // The section is looked up by position at each drawing, not kept, so the highlight follows the
    // sections as they are now and nothing is drawn when there is none.
    const std::shared_ptr<CWallSection> section = wall ? wall->m_GetSectionAt(m_position) : nullptr;
    if (!section)
        return;
    const std::vector<CRealPoint> polygon = mapping.m_PlanPolygonToScreen(section->m_GetHighlightPolygon(mapping));
    drawing.m_FillAndDrawPolygonSkia(polygon, true, 0x800000, 1.0F, 0xFFFFFF, 0, 1.0F, 1.0F);
}

bool SwitchDirection::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    const std::shared_ptr<CWallSection> section = wall ? wall->m_GetSectionAt(m_position) : nullptr;
    // The wall on the far side comes from the section, as one wall can border different rooms
    // along its length. Without one the command does nothing and counts as handled.
    const auto other = section ? std::dynamic_pointer_cast<CNormalWall>(section->m_otherWall.lock()) : nullptr;
    if (!other)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The other room becomes the current one before its menu opens, so that the editor and the
    // menu refer to the same side.
    if (CQVRData* plan = editor.m_GetData())
        plan->m_SetCurrentRoom(other->m_GetRoom());
    // The two walls have their own starts and directions, so the position is carried over as a
    // point. If both are 4000 long, share their ends and run opposite ways, position 1000 here
    // becomes 3000 there.
    const int32_t position = other->m_GetLine().m_DistanceAlong(wall->m_GetPointAt(m_position));
    OpenThicknessMenu(editor, std::make_shared<NormalWallThicknessMenuOneInterior>(other, position));
    return true;
}

} // namespace Tarvex::editor
