/*
 * Turns the text typed on the open number pad into an item's size or a room's ceiling height, and
 * frees the sizes of parallel walls. Enter arrives in NumberPad::m_OnButton, which calls the pad's
 * own m_EnterValue; that reads the text back from the editor UI's open pad, converts it by the
 * plan's unit and writes it to the model. Whatever has to follow, the removal of the pad included,
 * goes through the app's action queue. Targets are held weakly, so one may be gone by the time a
 * method runs, and the methods check for that before touching it.
 */
#include "ui/NumberPad.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/IntegerGeometry.h"
#include "core/NumberFormat.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/ItemDragServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/UndoData.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"
#include "ui/UINumberPadCpp.h"

namespace Tarvex::editor::ui {

namespace {

TextStyle UnitsKeyTextStyle(bool inForce)
{
    TextStyle style;
    style.m_fontId = 1;
    style.m_size = 11.0;
    style.m_weight = inForce ? 1 : 0;
    style.m_colour = inForce ? 0x000000 : 0x404040;
    return style;
}

// A null action is accepted and neither queues nor wakes anything, so callers can hand over an
// optional follow-up unchecked.
void QueueWithSourceAndWake(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const std::string& source)
{
    if (!action)
        return;
    app.m_QueueActionWithSource(std::move(action), source);
    app.m_WakeUp();
}

} // namespace

int32_t ConvertTypedValue(const std::string& text, bool metres)
{
    if (!metres)
        return FeetInchesToMillimetres(text);
    const double value = LeadingStringToDouble(text) * 1000.0;
    // Has to come before the range checks: NaN compares false with both limits and would reach the
    // cast, where the conversion is undefined.
    if (std::isnan(value))
        return 0;
    // Saturated, never an out-of-range cast.
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    // The cast cuts towards zero: "1.2345" gives 1234.5 and is stored as 1234.
    return static_cast<int32_t>(value);
}

// ---- the base -----------------------------------------------------------------------------------

NumberPad::~NumberPad() = default;

void NumberPad::m_AddExtraControls(CppUIContainer& button, bool metres)
{
    auto rows = button.m_AddRowSet();
    rows->m_AddRow(0);
    rows->m_AddRow(16)->m_AddText("Metres", UnitsKeyTextStyle(metres), 0, 0);
    rows->m_AddRowWithPadding(4, 8, 0, 8, 0)->m_AddLine(0x606060, 1);
    rows->m_AddRow(16)->m_AddText("Feet", UnitsKeyTextStyle(!metres), 0, 0);
    rows->m_AddRow(0);
}

bool NumberPad::m_CanEnter(CQVRBaseApp_Edit& app)
{
    CQVRIfcUI* ui = GetEditorUi(app);
    // An editor without a UI has no dialog that could block entry, so it counts as free.
    return !ui || ui->m_GetDialogGroup().m_IsEmpty();
}

void NumberPad::m_OnButton(CQVRBaseApp_Edit& app)
{
    CQVRData* plan = app.m_GetData();
    const CQVRMapping mapping = plan ? plan->m_mapping : CQVRMapping();
    const int32_t thickness = plan ? plan->m_GetThicknesses().internal : 100;
    // Must run while the pad is still open, because the typed text is read from it. A refused
    // value gives no follow-up, but the pad still closes below.
    std::shared_ptr<CAction> followUp = m_EnterValue(app, mapping, false, thickness);
    CQVRIfcUI* ui = GetEditorUi(app);
    // Applying the value may have closed or replaced the pad. In that case the close notice and
    // the deletion are skipped, so a newly opened pad is not removed by this Enter.
    if (!ui || ui->m_GetNumberPadModel() != this)
        return;
    m_OnClose(app);
    // The deletion is queued, not done here, since this method is still running on the pad. The
    // follow-up travels inside it.
    QueueWithSourceAndWake(app, std::make_shared<UINumberPadCpp::DeleteNumpad>(std::move(followUp)),
                           "NumberPad::m_OnButton/Enter");
    InvalidateWholeView(app);
}

std::string NumberPad::m_GetTypedText(CQVRBaseApp_Edit& app)
{
    CQVRIfcUI* ui = GetEditorUi(app);
    UINumberPadCpp* pad = ui ? ui->m_GetNumberPadUi() : nullptr;
    return pad ? pad->m_entryText : std::string();
}

int32_t NumberPad::m_GetTypedValue(CQVRBaseApp_Edit& app)
{
    const CQVRData* plan = app.m_GetData();
    // Without a plan the text is read as metres.
    return ConvertTypedValue(m_GetTypedText(app), !plan || plan->m_IsMetric());
}

// ---- unlocking the sizes of parallel walls ---------------------------------------------------------

bool NumberPad::UnlockOther::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    if (!wall)
        return true;
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Saved after the lock, so a vanished wall leaves no empty undo step, and before the first
    // field changes, so that undo brings the old sizes back.
    Undo::m_SaveUndo(app.m_undo, app, "Unlock other size");
    wall->m_userSize = 0;
    wall->m_wallSizeType = 0;
    wall->m_deducedSize = 0;
    wall->m_movedTooFar = 0;
    const CMPoint direction = wall->m_vector;
    const std::shared_ptr<CRoom> room = wall->m_GetRoom();
    if (room) {
        // Copied: the room's recalculation may change its list.
        const std::vector<std::shared_ptr<CNormalWall>> walls = room->m_walls;
        for (const auto& other : walls) {
            if (!other || other == wall)
                continue;
            // Facing walls may be drawn in opposite senses, so both count as parallel: beside a
            // wall along (4000, 0), one along (-3000, 0) is freed and one along (0, 2500) is left
            // alone.
            if (!IsSameDirection(other->m_vector, direction) && !IsOppositeDirection(other->m_vector, direction))
                continue;
            other->m_userSize = 0;
            other->m_wallSizeType = 0;
            other->m_movedTooFar = 0;
            room->m_UpdateWallUserSizes();
        }
    }
    if (m_afterWallChange) {
        app.m_QueueAction(m_afterWallChange);
        app.m_WakeUp();
    }
    return true;
}

// ---- the item pads ------------------------------------------------------------------------------------

CMRect ItemNumberPad::m_GetTargetRect(CQVRBaseApp_Edit& app, const CQVRMapping& mapping)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return CMRect();
    return app.m_GetItemEditorServices().m_GetItemEditor(app, *item).m_GetRectOnWall(app, *item, mapping);
}

int32_t ItemWidthNumberPad::m_GetCurrentValue()
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    return item ? item->m_GetWidth() : 0;
}

std::shared_ptr<CAction> ItemWidthNumberPad::m_EnterValue(CQVRBaseApp_Edit& app, const CQVRMapping& mapping,
                                                          bool /*flag*/, int32_t /*internalThickness*/)
{
    const int32_t value = m_GetTypedValue(app);
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    // No item is ever made 0 wide.
    if (!item || value <= 0)
        return {};
    // The width goes through the item's editor, not straight into a field, because the limit
    // depends on the wall and on the item's type.
    app.m_GetItemEditorServices().m_GetItemEditor(app, *item).m_SetWidthClamped(app, *item, value, mapping);
    item->m_ClearCachedDrawing();
    InvalidateWholeView(app);
    app.m_SetChanged("Item-ChangeWidthViaNumPad");
    // The follow-up is queued here, ahead of the pad's deletion, and nothing is returned;
    // returning it as well would run it twice. The pad keeps its own reference.
    QueueWithSourceAndWake(app, m_afterEnter, "ItemWidthNumberPad::m_EnterValue-m_actionAfterEnter");
    return {};
}

int32_t ItemHeightNumberPad::m_GetCurrentValue()
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return 0;
    // A stored height of 0 means the item has none of its own.
    return item->m_actualHeight != 0 ? item->m_actualHeight : item->m_GetDefaultHeight();
}

std::shared_ptr<CAction> ItemHeightNumberPad::m_EnterValue(CQVRBaseApp_Edit& app, const CQVRMapping& /*mapping*/,
                                                           bool /*flag*/, int32_t /*internalThickness*/)
{
    const int32_t value = m_GetTypedValue(app);
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item || value <= 0)
        return {};
    // Typing 12 in metres gives 12000, which is stored as 10000.
    item->m_actualHeight = std::min(value, 10000);
    app.m_SetChanged("Item-ChangeHeightViaNumPad");
    // Ownership moves from the pad into the queue, so m_afterEnter is null afterwards and a second
    // Enter would queue nothing.
    QueueWithSourceAndWake(app, std::shared_ptr<CAction>(std::move(m_afterEnter)),
                           "ItemHeightNumberPad::m_EnterValue-m_actionAfterEnter");
    return {};
}

int32_t ItemDepthNumberPad::m_GetCurrentValue()
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    return item ? item->m_GetDepth() : 0;
}

std::shared_ptr<CAction> ItemDepthNumberPad::m_EnterValue(CQVRBaseApp_Edit& app, const CQVRMapping& /*mapping*/,
                                                          bool /*flag*/, int32_t /*internalThickness*/)
{
    const int32_t value = m_GetTypedValue(app);
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item || value <= 0)
        return {};
    // Written directly, without the item's editor, so the refusal of values not above 0 is the one
    // check on it here.
    item->m_depth = value;
    item->m_ClearCachedDrawing();
    InvalidateWholeView(app);
    app.m_SetChanged("Item-ChangeDepthViaNumPad");
    QueueWithSourceAndWake(app, std::shared_ptr<CAction>(std::move(m_openDimensionsMenu)),
                           "ItemDepthNumberPad::m_EnterValue-editor::RoomItemDimensionsMenu::OpenDimensionsMenu");
    return {};
}

// ---- the ceiling height of a room -------------------------------------------------------------------

CMRect RoomNumberPad::m_GetTargetRect(CQVRBaseApp_Edit& /*app*/, const CQVRMapping& mapping)
{
    const std::shared_ptr<CRoom> room = m_room.lock();
    if (!room)
        return CMRect();
    const CNamedArea* area = room->m_namedAreas.empty() ? nullptr : room->m_namedAreas.front().get();
    if (area && area->m_titleItem && !area->m_titleItem->m_bounds.m_IsEmpty())
        return area->m_titleItem->m_GetDeviceRect(mapping);
    const CMRect bounds = mapping.m_PlanToScreenRect(room->m_bounds);
    // Summed in 64 bits so that two large coordinates cannot overflow. Edges 100 and 301 give x =
    // 200, and the box then runs from 178 to 222.
    const int32_t x = static_cast<int32_t>((int64_t(bounds.m_left) + bounds.m_right) / 2);
    const int32_t y = static_cast<int32_t>((int64_t(bounds.m_top) + bounds.m_bottom) / 2);
    return CMRect(x - 22, y - 9, x + 22, y + 9);
}

std::shared_ptr<CAction> RoomNumberPad::m_EnterValue(CQVRBaseApp_Edit& app, const CQVRMapping& /*mapping*/,
                                                     bool /*flag*/, int32_t /*internalThickness*/)
{
    const int32_t value = m_GetTypedValue(app);
    if (m_room.expired() || value <= 0)
        return {};
    m_SetCeilingHeight(value);
    // One undo step, and the auto-save sees the new height.
    app.m_SetChanged("Change ceiling height");
    InvalidateWholeView(app);
    // Returned, unlike in the item pads, so that m_OnButton runs it through the pad's deletion.
    return m_afterEnter;
}

void RoomNumberPad::m_SetCeilingHeight(int32_t height)
{
    const std::shared_ptr<CRoom> room = m_room.lock();
    if (!room)
        return;
    room->m_ceilingHeight = height;
    const CFloor* floor = room->m_GetFloor();
    if (!floor)
        return;
    // A negative height marks a borrowed one. After 2400 is entered, rooms at 0 become -2400,
    // while rooms at 2600 or -2500 stay as they are. A borrowed height is no longer 0, so a later
    // entry for another room does not change it. The edited room was set above and is therefore
    // passed over.
    for (const auto& other : floor->m_rooms)
        if (other && other->m_ceilingHeight == 0)
            other->m_ceilingHeight = -height;
}

} // namespace Tarvex::editor::ui
