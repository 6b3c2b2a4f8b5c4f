/*
 * Carries one room item through a press, the pointer moves and the release. m_MakeItemTracker
 * builds the tracker; each move then goes to m_MoveOnWall if the item has a room and to
 * MoveFreeItem if it has none, and the release goes to the item adder or to m_FinishMove. The
 * item's type editor does the fitting and snapping, while this code decides whether to move, which
 * wall applies and in what order the steps run. m_moved links move and release: a drag within a
 * room sets it, and the release reads it to settle the menu. The item is held weakly and may be
 * gone at any step.
 */
#include "editor/ItemTracker.h"

#include <cmath>
#include <numbers>

#include "core/Angles.h"
#include "core/CMLine.h"
#include "core/IntegerGeometry.h"
#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CatalogueServices.h"
#include "editor/CurrentCycle.h"
#include "editor/InputServices.h"
#include "editor/ItemDragServices.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/CRoomItem.h"

namespace Tarvex::editor {

namespace {

// Gives null when there is no adder, and the callers pass that null on to m_ApplySettingsText as
// it is.
std::shared_ptr<NewItemSettings> AddedEntrySettings(CQVRBaseApp_Edit& editor)
{
    ItemAdder* adder = editor.m_GetCatalogueServices().m_GetItemAdder(editor);
    return adder ? adder->m_GetSettings() : nullptr;
}

} // namespace

// Converts the pixel threshold to plan units with a truncating integer division: a scale equal to
// s_unitScale gives 6, twice that gives 3, and more than six times that gives 0.
int32_t ItemMoveThreshold(int64_t scale)
{
    return scale == 0 ? 0 : CMPoint::m_ClampCoordinate(s_itemMoveThresholdPixels * CQVRMapping::s_unitScale / scale);
}

ItemTracker::ItemTracker(const std::shared_ptr<CRoomItem>& item, const CMPoint& pressPoint)
    : m_item(item), m_pressPoint(pressPoint)
{
    // The anchor from before the drag is kept here because the drag alters the item itself;
    // m_FinishMove hands it to the type editor through m_GetStartPosition.
    if (item)
        m_startAnchor = item->m_absAnchor;
}

std::shared_ptr<CQVRObject> ItemTracker::m_GetTrackedObject() const { return m_item.lock(); }

bool ItemTracker::m_OnTrackerMouseMove(CQVRBaseApp_Edit& editor, const CQVRMapping& /*mapping*/, const CMPoint& plan)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return false;
    // Having a room decides the path, whether or not the item is a wall item; m_MoveOnWall tells
    // those two apart itself.
    if (item->m_GetRoom()) {
        m_MoveOnWall(editor, *item, plan);
    } else {
        // The menu is closed at the first move event here, before the threshold test in
        // MoveFreeItem, whereas m_MoveOnWall waits until the threshold is passed.
        CloseItemMenuForDrag(editor);
        MoveFreeItem(editor, plan, *item);
        RedrawPlanForDrag(editor);
    }
    // Runs after both paths, even while the pointer is within the threshold, since newly applied
    // settings may already have changed the item.
    item->m_RebuildParts();
    return false;
}

void ItemTracker::m_MoveOnWall(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& plan)
{
    CQVRData* data = editor.m_GetData();
    if (!data)
        return;
    AppState& state = *editor.m_state;
    const CQVRMapping& mapping = data->m_mapping;
    const StandardThicknesses thicknesses = data->m_GetThicknesses();
    if (ItemAdder* adder = editor.m_GetCatalogueServices().m_GetItemAdder(editor))
        adder->m_ClearRememberedSide();

    const std::shared_ptr<CRoom> room = item.m_GetRoom();
    RoomItemExtenderEditor& typeEditor = GetItemEditor(editor, item);
    const CMPoint press = editor.m_pointerEvents.m_pressPlanPoint;
    // Comes before the threshold test, so that an item being added takes its settings from the
    // first move on. Bit 1 of the modifiers is Shift.
    if (state.m_addingItem)
        typeEditor.m_ApplySettingsText(editor, item, press, plan, (state.m_keyModifiers & 1) != 0,
                                       AddedEntrySettings(editor));
    item.m_ClearCachedDrawing();
    MarkDragOverlayChanged(editor);

    // The threshold counts once per drag: an item dragged away and back keeps following inside the
    // 6 pixels around the press instead of stopping at their edge.
    if (!m_moved) {
        if (!item.m_HasMovedBeyond(press, plan, ItemMoveThreshold(mapping.m_scale)))
            return;
        m_moved = true;
    }
    // The menu closes once the item really moves: a press and release within
    // the threshold leaves it open, so that the release can close it.
    CloseItemMenuForDrag(editor);

    if (item.m_IsWallItem()) {
        const std::shared_ptr<CWall> current = item.m_GetWall();
        std::shared_ptr<CWall> wall = current;
        // An item set off from its wall (m_fromWall not 0) does not look for another wall; its
        // distance is adjusted further down instead.
        if (item.m_fromWall == 0 && room) {
            const std::shared_ptr<CWall> found = room->m_FindWallForPoint(plan, typeEditor.m_UsesExtraWalls(), current);
            // The wall found is only a candidate: the type editor must permit the change, and an
            // item being added keeps its present wall here.
            if (found != current && found && typeEditor.m_CanChangeWall(item) && !state.m_addingItem) {
                // Only a pointer strictly nearer the other wall's line takes
                // the item over.
                if (!current
                    || found->m_GetLine().m_DistanceToPoint(plan) < current->m_GetLine().m_DistanceToPoint(plan))
                    wall = found;
            }
        }
        // The wall is set before the side is worked out and the item is attached and fitted,
        // because those steps depend on the wall chosen for this move.
        item.m_SetWall(wall);
        if (wall && typeEditor.m_UsesWallSide(item))
            item.m_isOuter = wall->m_IsPointBeyondThickness(plan, thicknesses) ? 1 : 0;
        else
            item.m_isOuter = 0;
        if (wall && typeEditor.m_IsAttachable())
            wall->m_AttachItem(mapping, item, thicknesses);
        if (!state.m_addingItem) {
            typeEditor.m_MoveToPoint(item, plan, press);
            typeEditor.m_FitItemToWall(editor, item, mapping);
            if (item.m_fromWall != 0 && wall) {
                const CMLine line = wall->m_GetLine();
                const CMPoint away = line.m_OffsetFromLine(plan);
                // The squares are formed in double, as large coordinates would overflow an integer
                // product. An offset of (300, 400) gives a length of 500.
                const double length = std::sqrt(double(away.m_x) * away.m_x + double(away.m_y) * away.m_y);
                const int32_t distance = CMPoint::m_ClampCoordinate(static_cast<int64_t>(length));
                // The angle tells the two sides of the line apart. With the wall's direction at 3
                // pi / 2 and the offset at 0 the result is 0, so the distance is stored as
                // negative; with the offset at pi it is half a turn from 0 and the distance stays
                // positive.
                const double side = NormaliseAngle(GetVectorAngle(line.m_direction) - GetVectorAngle(away)
                                                   - 3.0 * std::numbers::pi / 2.0);
                item.m_fromWall = std::fabs(side) < 0.01 ? -distance : distance;
                // The fit above still used the old distance, so the position has to be worked out
                // again from the new one.
                item.m_RecalculatePosition();
            }
        } else {
            typeEditor.m_FitItemToWallUsingDefault(editor, item, mapping, true);
        }
    } else if (!state.m_addingItem) {
        typeEditor.m_SnapPosition(editor, item, plan, press);
    }
}

// Follows the steps of m_MoveOnWall without the wall work. It is given no tracker, so it reads the
// press point from the pointer events. An item being added gets its settings here but is not
// snapped.
void MoveFreeItem(CQVRBaseApp_Edit& editor, const CMPoint& plan, CRoomItem& item)
{
    CQVRData* data = editor.m_GetData();
    if (!data)
        return;
    AppState& state = *editor.m_state;
    const CMPoint press = editor.m_pointerEvents.m_pressPlanPoint;
    RoomItemExtenderEditor& typeEditor = GetItemEditor(editor, item);
    if (state.m_addingItem)
        typeEditor.m_ApplySettingsText(editor, item, press, plan, (state.m_keyModifiers & 1) != 0,
                                       AddedEntrySettings(editor));
    item.m_ClearCachedDrawing();
    MarkDragOverlayChanged(editor);
    // No latch here: the threshold is tested against the press every time.
    if (item.m_HasMovedBeyond(press, plan, ItemMoveThreshold(data->m_mapping.m_scale)) && !state.m_addingItem)
        typeEditor.m_SnapPosition(editor, item, plan, press);
}

bool ItemTracker::OnTrackerMouseUp(CurrentCycle& cycle, const CQVRMapping& /*mapping*/, const CMPoint& plan)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The adder alone finishes an item being added; the drag-end calls and the menu handling in
    // m_FinishMove are skipped.
    if (editor.m_state->m_addingItem) {
        if (ItemAdder* adder = editor.m_GetCatalogueServices().m_GetItemAdder(editor))
            adder->m_DropNewItem(cycle, m_pressPoint, plan);
        return false;
    }
    m_FinishMove(cycle, m_pressPoint, plan);
    return false;
}

void ItemTracker::m_FinishMove(CurrentCycle& cycle, const CMPoint& pressPoint, const CMPoint& plan)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return;
    RoomItemExtenderEditor& typeEditor = GetItemEditor(editor, *item);
    if (!editor.m_pointerEvents.m_doubleClick)
        typeEditor.m_OnDragEnded(editor, *item, m_GetStartPosition());
    if (ItemAdder* adder = editor.m_GetCatalogueServices().m_GetItemAdder(editor))
        adder->m_ReleaseEntry();
    // Worked out before m_OnMoved, which receives the result. A moved item opens its menu, as does
    // an unmoved one with no menu showing; an unmoved one with its menu showing closes it. A free
    // item does not set m_moved, but its first move has already asked for the menu to close.
    const bool openMenu = m_moved || !IsItemMenuOnShow(editor);
    typeEditor.m_OnMoved(cycle, item, openMenu, pressPoint, plan);
    item->m_RebuildParts();
    // Pressing and releasing a selected item without moving it closes its
    // menu again.
    if (!openMenu)
        editor.m_CloseItemMenu();
    EndItemDrag(editor);
}

void ItemTracker::m_PrepareDraw(CQVRBaseApp_Edit& editor, bool energyView, DrawDataInEditor& /*drawData*/)
{
    PrepareDraggedItem(editor, m_item.lock(), energyView);
}

void ItemTracker::m_DrawOverlay(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, CQVRDrawTextMeasurer* measurer,
                                bool energyView, CClickList& /*clickList*/)
{
    DrawDraggedItem(editor, surface, measurer, m_item.lock(), energyView, editor.m_state->m_addingItem, false);
}

} // namespace Tarvex::editor

std::shared_ptr<Tarvex::editor::Tracker> CQVRBaseApp_Edit::m_MakeItemTracker(const std::shared_ptr<CRoomItem>& item,
                                                                             const CMPoint& point)
{
    // Without an item the caller gets an empty pointer, not a tracker with nothing to drag.
    if (!item)
        return {};
    return std::make_shared<Tarvex::editor::ItemTracker>(item, point);
}
