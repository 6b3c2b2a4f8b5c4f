/*
 * Turns or mirrors the current floor or all floors of a plan, from the buttons of three small
 * toolbars. A rotation turns walls, items and mesh points in place, then queues a plan refresh
 * and, behind it, the change mark. A flip also reverses the walls, shifts the floor back to where
 * it stood, recalculates it and rebuilds its mesh; FlipAction asks first when heat loss data would
 * be reset. Both finish a floor by reattaching its items, which needs the walls in their final
 * place.
 */
#include "ui/toolbars/BottomSubToolbars.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/CurveControl.h"
#include "core/CWallCurve.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/ItemDragServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/items/ItemEditor.h"
#include "mesh/FloorMeshBuild.h"
#include "mesh/Mesh.h"
#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/RoomCalculator.h"
#include "model/items/CRoomItem.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIElement2.h"

namespace Tarvex::editor::ui {

namespace {

// Each item on a wall goes back onto it; every item's drawing is made anew.
void BottomSubReattachItems(CQVRBaseApp_Edit& app, CFloor& floor)
{
    for (const auto& room : floor.m_rooms)
        for (const auto& item : room->m_items) {
            if (!item)
                continue;
            if (item->m_IsWallItem())
                ItemEditor::m_ReattachItemToWall(app, *item);
            item->m_ClearCachedDrawing();
        }
}

// The floor's floors, for the action's choice.
std::vector<std::shared_ptr<CFloor>> BottomSubChosenFloors(const CQVRData& plan, bool allFloors)
{
    // The result is a copy of the list that shares its floors; it is empty when one floor is asked
    // for and none is current. Null entries are not filtered out, so callers test each floor.
    if (allFloors)
        return plan.m_floors;
    const std::shared_ptr<CFloor> current = plan.m_GetCurrentFloor();
    return current ? std::vector<std::shared_ptr<CFloor>>{current} : std::vector<std::shared_ptr<CFloor>>{};
}

// The turn is marked as a change (an undo step the auto-save and the cancel
// question see) once the plan has been refreshed, since the refresh reads
// the plan anew.
void BottomSubMarkChangedAfterRefresh(CQVRBaseApp_Edit& app, const std::string& label)
{
    // The label is captured by value because the action outlives this call. Call this after
    // m_RotateFloors, which queues RefreshPlan; the other way round the mark would stand before
    // the refresh in the queue.
    app.m_QueueActionWithSource(std::make_shared<CAction>([&app, label] { app.m_SetChanged(label); }),
                                "UISubToolbarRotate::RunAction-" + label);
    app.m_WakeUp();
}

CMPoint BottomSubMirrorPoint(const CMPoint& point, int32_t axis)
{
    // Axis 0 negates x, any other value negates y: (300, 200) becomes (-300, 200) or (300, -200).
    // The negation is done in 64 bits and then clamped, since the lowest 32-bit value has no
    // positive counterpart. The mirror line runs through the origin, so the same function serves
    // positions and wall vectors.
    return axis == 0 ? CMPoint(CMPoint::m_ClampCoordinate(-int64_t(point.m_x)), point.m_y)
                     : CMPoint(point.m_x, CMPoint::m_ClampCoordinate(-int64_t(point.m_y)));
}

} // namespace

bool FloorHasHeatLossData(const CFloor& floor)
{
    if (!floor.m_mesh)
        return false;
    for (const auto& edge : floor.m_mesh->m_edges)
        if (edge && !edge->m_heatLossSections.empty())
            return true;
    return false;
}

// ---- rotate ----------------------------------------------------------------------------------------

UISubToolbarRotate::UISubToolbarRotate(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener)
    : CppUISubToolbar(app, opener, "UISubToolbarRotate", 110, 110, 3, 3)
{
    const std::shared_ptr<CppUIRowSet> rows = m_root->m_AddRowSet();
    const auto row = [&rows](const char* first, int32_t firstDirection, const char* second, int32_t secondDirection,
                             bool all) {
        const std::shared_ptr<CppUIColumnSet> columns = rows->m_AddRow(0)->m_AddColumnSet();
        // Direction 0 is clockwise and 1 anticlockwise in both rows; only the choice of floors
        // differs.
        const auto action = [all](int32_t direction) -> std::shared_ptr<CAction> {
            if (all)
                return std::make_shared<RotateAllFloors>(direction);
            return std::make_shared<RotateOneFloor>(direction);
        };
        columns->m_AddColumn(0)->m_AddImageButton(first, 48, 48, 0, 0, action(firstDirection), std::string(), 0);
        columns->m_AddColumn(0)->m_AddImageButton(second, 48, 48, 0, 0, action(secondDirection), std::string(), 0);
    };
    row("rotate_1_clockwise.png", 0, "rotate_1_anti.png", 1, false);
    row("rotate_all_clockwise.png", 0, "rotate_all_anti.png", 1, true);
}

void UISubToolbarRotate::m_RotateFloors(CurrentCycle& cycle, const std::vector<std::shared_ptr<CFloor>>& floors,
                                        int32_t direction)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    for (const auto& floor : floors) {
        if (!floor)
            continue;
        // A room's walls turn before its items, so the room already has its new walls when an
        // item's editor runs m_OnRotated.
        for (const auto& room : floor->m_rooms) {
            for (const auto& wall : room->m_walls)
                wall->m_Rotate90(direction);
            for (const auto& wall : room->m_extraWalls) {
                wall->m_Rotate90(direction);
                // The far corner turns with the wall it ends.
                wall->m_farCorner = CWall::m_TurnQuarter(wall->m_farCorner, direction);
            }
            for (const auto& item : room->m_items)
                if (item)
                    app.m_GetItemEditorServices().m_GetItemEditor(app, *item).m_OnRotated(*item, direction == 0);
        }
        // The points turn about the origin, so floors turned together stay aligned. Direction 0
        // takes (300, 100) to (-100, 300), the other to (100, -300). The mesh is turned rather
        // than rebuilt, so this step leaves the heat loss sections on its edges alone.
        if (floor->m_mesh)
            for (const auto& vertex : floor->m_mesh->m_vertices) {
                const CRealPoint p = vertex->m_point;
                vertex->m_point = direction != 0 ? CRealPoint(p.m_y, -p.m_x) : CRealPoint(-p.m_y, p.m_x);
            }
        BottomSubReattachItems(app, *floor);
    }
    app.m_QueueAction(std::make_shared<CQVRBaseApp_Edit::RefreshPlan>());
    app.m_WakeUp();
}

bool UISubToolbarRotate::RotateOneFloor::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRData* plan = app.m_GetData();
    // Without a plan or a current floor nothing is queued, so no empty undo step is marked.
    if (!plan || !plan->m_GetCurrentFloor())
        return true;
    m_RotateFloors(cycle, BottomSubChosenFloors(*plan, false), m_direction);
    BottomSubMarkChangedAfterRefresh(app, "Rotate floor");
    return true;
}

bool UISubToolbarRotate::RotateAllFloors::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRData* plan = app.m_GetData();
    if (!plan || plan->m_floors.empty())
        return true;
    m_RotateFloors(cycle, BottomSubChosenFloors(*plan, true), m_direction);
    BottomSubMarkChangedAfterRefresh(app, "Rotate all floors");
    return true;
}

// ---- flip ------------------------------------------------------------------------------------------

void FlipFloor(CQVRBaseApp_Edit& app, CFloor& floor, Tarvex::RoomCalculator& calculator, const CQVRMapping& mapping,
               int32_t axis)
{
    CQVRData* plan = floor.m_GetData();
    const StandardThicknesses thicknesses = plan ? plan->m_GetThicknesses() : StandardThicknesses();
    // The bounds are taken before anything moves, as the floor is brought back to them after
    // mirroring. A floor without a mesh has none and stays where the mirror puts it.
    const bool hadMesh = floor.m_mesh != nullptr;
    const CRealRect before = hadMesh ? floor.m_mesh->m_GetOuterCornersBounds() : CRealRect();

    // A curve's controls, seen from the mirrored wall that now runs the
    // other way: the end's control becomes the start's, and each turns the
    // other way round.
    std::map<CNormalWall*, std::pair<CurveControl, CurveControl>> curves;
    for (const auto& room : floor.m_rooms) {
        // The controls are copied out before m_RemoveWallCurves runs. With directions 0.5 and -0.2
        // and sizes 100 and 80, the saved pair is 0.2 with 80 for the start and -0.5 with 100 for
        // the end.
        for (const auto& wall : room->m_walls)
            if (wall->m_curve)
                curves[wall.get()]
                    = {CurveControl(-wall->m_curve->m_control2.m_radDirection, wall->m_curve->m_control2.m_nSize),
                       CurveControl(-wall->m_curve->m_control1.m_radDirection, wall->m_curve->m_control1.m_nSize)};
        room->m_RemoveWallCurves();
        // Mirroring alone would turn a clockwise outline anticlockwise; with the walls reversed as
        // well, it runs the same way round as before.
        room->m_ReverseWalls();
        for (const auto& wall : room->m_walls) {
            wall->m_start = BottomSubMirrorPoint(wall->m_start, axis);
            wall->m_vector = BottomSubMirrorPoint(wall->m_vector, axis);
        }
        // Free walls that no item fits again are mirrored here.
        for (const auto& wall : room->m_extraWalls)
            if (wall->m_attachedTo.expired()) {
                wall->m_start = BottomSubMirrorPoint(wall->m_start, axis);
                wall->m_vector = BottomSubMirrorPoint(wall->m_vector, axis);
                wall->m_farCorner = BottomSubMirrorPoint(wall->m_farCorner, axis);
            }
        for (const auto& item : room->m_items) {
            if (!item)
                continue;
            item->m_Mirror(axis == 1);
            // The reversal has already put an item on one of the room's
            // walls at its mirrored place along it; mirroring it along the
            // wall again would take it back to where it was.
            const std::shared_ptr<CWall> wall = item->m_wall.lock();
            // Only m_walls is searched, so an item on an extra wall, or whose wall has gone, still
            // goes through m_MirrorAlongWall.
            const bool reversed = item->m_IsWallItem() && wall
                && std::find(room->m_walls.begin(), room->m_walls.end(), wall) != room->m_walls.end();
            if (!reversed)
                item->m_MirrorAlongWall();
        }
    }
    if (floor.m_mesh)
        for (const auto& vertex : floor.m_mesh->m_vertices)
            vertex->m_point = axis == 0 ? CRealPoint(-vertex->m_point.m_x, vertex->m_point.m_y)
                                        : CRealPoint(vertex->m_point.m_x, -vertex->m_point.m_y);

    // This mesh only measures where the mirrored floor now lies; the floor's own is rebuilt
    // further down. A floor spanning x from 100 to 500 lands on -500 to -100, so dx is 100 -
    // (-500) = 600 and brings it back. If no mesh can be built, the floor is not shifted.
    if (hadMesh)
        if (const std::shared_ptr<Tarvex::mesh::Mesh> built = Tarvex::mesh::BuildMeshFromFloor(floor, thicknesses)) {
            const CRealRect after = built->m_GetOuterCornersBounds();
            const int32_t dx = CMPoint::m_TruncateToCoordinate(before.m_left - after.m_left);
            const int32_t dy = CMPoint::m_TruncateToCoordinate(before.m_top - after.m_top);
            if (dx != 0 || dy != 0)
                floor.m_MoveBy(CMPoint(dx, dy));
        }

    // Curves go back only now, when the floor's walls are mirrored and shifted. Walls are looked
    // up by pointer, so this relies on m_ReverseWalls keeping the same wall objects.
    for (const auto& room : floor.m_rooms)
        for (const auto& wall : room->m_walls)
            if (const auto found = curves.find(wall.get()); found != curves.end())
                wall->m_UpdateFromNeighbours(found->second.first, found->second.second, thicknesses);

    // The items come last, after the floor, its mesh and its rooms are worked out anew, so that
    // none is placed on a wall that may still change.
    calculator.m_CalculateFloor(floor, mapping, 0);
    floor.m_RebuildMesh();
    for (const auto& room : floor.m_rooms)
        room->m_Recalculate(plan, mapping);
    BottomSubReattachItems(app, floor);
}

bool FlipAction::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRData* plan = app.m_GetData();
    if (!plan || !plan->m_GetCurrentFloor())
        return true;
    const std::vector<std::shared_ptr<CFloor>> floors = BottomSubChosenFloors(*plan, m_allFloors);
    // The first run only looks and asks; agreeing runs a new FlipAction with the confirmed flag
    // set, which skips this part and gathers the floors afresh. Nothing has been changed by then,
    // so declining needs no undoing.
    if (!m_confirmed) {
        bool heatLoss = false;
        for (const auto& floor : floors)
            heatLoss = heatLoss || (floor && FloorHasHeatLossData(*floor));
        if (heatLoss) {
            const std::string text = m_allFloors
                ? "Flipping this plan will reset your heat loss data.\r\n\r\nAre you sure?"
                : "Flipping this floor will reset your heat loss data.\r\n\r\nAre you sure?";
            app.m_QueueAction(std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                text, 2, std::make_shared<FlipAction>(m_axis, m_allFloors, true), nullptr));
            app.m_WakeUp();
            return true;
        }
    }
    // The calculator is made before the first floor is touched, so a failure here leaves the plan
    // as it was. One serves all the floors.
    const std::unique_ptr<Tarvex::RoomCalculator> calculator = app.m_CreateRoomCalculator();
    if (!calculator)
        return true;
    for (const auto& floor : floors)
        if (floor)
            FlipFloor(app, *floor, *calculator, plan->m_mapping, m_axis);
    // The change is marked at once, not queued as after a rotation, and before the reload; both
    // happen once, however many floors were flipped.
    app.m_SetChanged(m_allFloors ? "Flip all floors" : "Flip floor");
    app.m_ReloadDocument();
    return true;
}

UISubToolbarFlipHorizontal::UISubToolbarFlipHorizontal(CQVRBaseApp_Edit& app,
                                                       const std::shared_ptr<CppUIElement2>& opener)
    : CppUISubToolbar(app, opener, "UISubToolbarFlipHorizontal", 55, 110, 3, 3)
{
    // The upper button's action is for one floor, the lower one's for all; the vertical toolbar
    // below keeps the same order.
    const std::shared_ptr<CppUIRowSet> rows = m_root->m_AddRowSet();
    rows->m_AddRow(0)->m_AddToolbarImageButton(this, "flip_1_horizontal.png", 48, 48, 0, 0,
                                               std::make_shared<FlipOneHorizontal>(), std::string(), false);
    rows->m_AddRow(0)->m_AddToolbarImageButton(this, "flip_all_horizontal.png", 48, 48, 0, 0,
                                               std::make_shared<FlipAllHorizontal>(), std::string(), false);
}

UISubToolbarFlipVertical::UISubToolbarFlipVertical(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener)
    : CppUISubToolbar(app, opener, "UISubToolbarFlipVertical", 55, 110, 3, 3)
{
    const std::shared_ptr<CppUIRowSet> rows = m_root->m_AddRowSet();
    rows->m_AddRow(0)->m_AddToolbarImageButton(this, "flip_1_vertical.png", 48, 48, 0, 0,
                                               std::make_shared<FlipOneVertical>(), std::string(), false);
    rows->m_AddRow(0)->m_AddToolbarImageButton(this, "flip_all_vertical.png", 48, 48, 0, 0,
                                               std::make_shared<FlipAllVertical>(), std::string(), false);
}

} // namespace Tarvex::editor::ui
