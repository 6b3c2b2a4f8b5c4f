/*
 * Takes a click on a wall's size label through the number pad to a resized wall. m_OnClickSize
 * first applies what is still typed on an open pad and then opens a pad on the clicked wall; if
 * that wall already has a typed size, the size is cleared for measuring again or an unlock
 * question is queued. The pad's m_EnterValue checks and converts the text and hands it to
 * m_ChangeWallSize, which sets the wall before it recalculates the room and then the floor.
 * Follow-up work, such as AfterWallChange, goes through the app's action queue instead of running
 * in place.
 */
#include "editor/menus/WallSizeEntry.h"

#include <cctype>
#include <vector>

#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorSizeLabels.h"
#include "editor/ToolbarServices.h"
#include "editor/UndoData.h"
#include "editor/items/RoomEditor.h"
#include "model/CFloor.h"
#include "model/CMeasureLine.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/RoomCalculator.h"
#include "model/items/CRoomItem.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/UINumberPadCpp.h"

namespace Tarvex::editor {

namespace {

void QueueWallSizeAction(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const std::string& source)
{
    app.m_QueueActionWithSource(std::move(action), source);
    app.m_WakeUp();
}

void ClearClickListAndDialogs(CQVRBaseApp_Edit& app)
{
    app.m_ClearClickList();
    if (ui::CQVRIfcUI* editorUi = ui::GetEditorUi(app))
        editorUi->m_GetDialogGroup().m_CloseAllDialogs();
}

// The unlock question rather than a remeasure: the size was worked out from
// other walls, or every wall of the room is typed and none worked out.
bool AsksToUnlock(const CNormalWall& wall)
{
    // The sign of the worked-out size decides first: positive asks, negative remeasures, and only
    // 0 goes on to look at the walls of the room.
    if (wall.m_deducedSize > 0)
        return true;
    if (wall.m_deducedSize < 0)
        return false;
    const std::shared_ptr<CRoom> room = wall.m_GetRoom();
    if (!room)
        return false;
    // One wall that is untyped or has a worked-out size is enough for a remeasure. With typed
    // sizes 4000, 3000, 4000, 3000 and nothing worked out, the loop runs through and the question
    // is asked; with 4000, 3000, 4000, 0 it stops at the fourth wall.
    for (const auto& each : room->m_walls) {
        if (!each)
            continue;
        if (each->m_deducedSize != 0 || each->m_userSize <= 0)
            return false;
    }
    return true;
}

} // namespace

namespace WallNormalClickSize {

void m_ApplyPendingEntry(CQVRBaseApp_Edit& app)
{
    ui::CQVRIfcUI* editorUi = ui::GetEditorUi(app);
    if (!editorUi)
        return;
    // An open pad with nothing typed is left alone, so clicking from wall to wall without typing
    // changes no size.
    ui::NumberPad* open = editorUi->m_GetNumberPadModel();
    if (!open || ui::NumberPad::m_GetTypedText(app).empty())
        return;
    CQVRData* plan = app.m_GetData();
    // A wall pad ignores the mapping, the flag and the thickness given here; it reads the typed
    // text and the plan through the app.
    open->m_EnterValue(app, plan ? plan->m_mapping : CQVRMapping(), false,
                       plan ? plan->m_GetThicknesses().internal : 100);
}

void m_OnClickSize(CQVRBaseApp_Edit& app, const std::shared_ptr<CNormalWall>& wall)
{
    if (!wall)
        return;
    if (wall->m_userSize > 0) {
        m_OnClickSizeWhenUserDefined(app, wall);
        return;
    }
    // This has to come before the new pad opens: the typed text belongs to the pad that is open
    // now, and that pad's m_EnterValue gives it to its own wall, not to the one just clicked.
    m_ApplyPendingEntry(app);
    m_OpenNumberPad(app, wall);
}

void m_OpenNumberPad(CQVRBaseApp_Edit& app, const std::shared_ptr<CNormalWall>& wall)
{
    ui::CQVRIfcUI* editorUi = ui::GetEditorUi(app);
    if (!editorUi || !wall)
        return;
    editorUi->m_OpenNumberPad(app, std::make_unique<ui::NormalWallNumberPad>(wall));
    app.m_GetToolbarServices().m_UpdateTopToolbar(app);
    // A wall without a room still gets its pad; only the marking and the links are left out.
    const std::shared_ptr<CRoom> room = wall->m_GetRoom();
    if (!room)
        return;
    for (const auto& each : room->m_walls)
        if (each)
            each->m_mark = 1;
    RoomEditor::m_InitHypers(app, room);
}

void m_OnClickSizeWhenUserDefined(CQVRBaseApp_Edit& app, const std::shared_ptr<CNormalWall>& wall)
{
    if (!wall)
        return;
    // The pending entry goes in before AsksToUnlock is called below, because applying it
    // recalculates a room and can change the sizes that decision reads.
    m_ApplyPendingEntry(app);
    m_OpenNumberPad(app, wall);
    ClearClickListAndDialogs(app);
    if (!AsksToUnlock(*wall)) {
        // The snapshot is taken while the typed size is still set, so undoing the remeasure can
        // bring it back.
        Undo::m_SaveUndo(app.m_undo, app, "Remeasure");
        wall->m_userSize = 0;
        wall->m_wallSizeType = 0;
        wall->m_movedTooFar = 0;
        if (const std::shared_ptr<CRoom> room = wall->m_GetRoom())
            QueueWallSizeAction(app, std::make_shared<RoomEditor::AfterWallChange>(room),
                         "WallNormalClickSize::m_OnClickSizeWhenUserDefined-RoomEditor::AfterWallChange");
        return;
    }
    const Strings* strings = app.m_GetStrings();
    const std::shared_ptr<CRoom> room = wall->m_GetRoom();
    // The question is answered after this method has returned, so the unlock action carries the
    // wall and the recalculation of its room with it. Without a room it gets a null follow-up
    // action.
    auto unlock = std::make_shared<ui::NumberPad::UnlockOther>(
        wall, room ? std::make_shared<RoomEditor::AfterWallChange>(room) : std::shared_ptr<CAction>());
    QueueWallSizeAction(app,
                 std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                     strings ? strings->m_SizeWallHasBeenWorked() : std::string(), 1, std::move(unlock),
                     std::make_shared<CancelMeasurements>()),
                 "m_OnClickSizeWhenUserDefined-1");
}

bool CancelMeasurements::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    ClearClickListAndDialogs(app);
    QueueWallSizeAction(app, std::make_shared<ui::UINumberPadCpp::DeleteNumpad>(), "CancelMeasurements::RunAction");
    return true;
}

} // namespace WallNormalClickSize

namespace ui {

// In metres the number must come first, after optional spaces, one sign and one decimal point: "
// -.5" passes, while "-" and "x12" fail. In feet "x12" passes, since one digit anywhere is enough.
bool TypedTextHasNumber(const std::string& text, bool metres)
{
    if (!metres) {
        for (char c : text)
            if (std::isdigit(static_cast<unsigned char>(c)))
                return true;
        return false;
    }
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    if (at < text.size() && text[at] == '.')
        ++at;
    return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
}

int32_t NormalWallNumberPad::m_GetCurrentValue()
{
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    if (!wall)
        return 0;
    // A wall with no typed size shows its length as drawn, so the pad opens with a usable value
    // either way; 0 is returned only when the wall has gone or its length is 0.
    return wall->m_userSize >= 1 ? wall->m_userSize : wall->m_GetLength();
}

CMRect NormalWallNumberPad::m_GetTargetRect(CQVRBaseApp_Edit& app, const CQVRMapping& mapping)
{
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    const CQVRData* plan = app.m_GetData();
    if (!wall || !plan)
        return CMRect();
    const PlanBox box = GetWallSizeLabelRect(app, *wall, plan->m_GetUnitSetting());
    // The label box is cut to whole plan units towards zero before it is mapped, so an edge at
    // 12.9 becomes 12 and one at -12.9 becomes -12.
    const CMRect planRect(static_cast<int32_t>(box[0]), static_cast<int32_t>(box[1]), static_cast<int32_t>(box[2]),
                          static_cast<int32_t>(box[3]));
    return mapping.m_PlanToScreenRect(planRect);
}

std::shared_ptr<CAction> NormalWallNumberPad::m_EnterValue(CQVRBaseApp_Edit& app, const CQVRMapping& /*mapping*/,
                                                           bool /*flag*/, int32_t /*internalThickness*/)
{
    const CQVRData* plan = app.m_GetData();
    // Without a plan the text is read as metres. The same flag goes to the number test and to the
    // conversion, so both read the text by the same unit.
    const bool metres = !plan || plan->m_IsMetric();
    const std::string text = m_GetTypedText(app);
    // A typo never clears a typed size: text without a number is no entry.
    if (!TypedTextHasNumber(text, metres))
        return {};
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    if (!wall)
        return {};
    // Text such as "0" passes the number test and arrives here as a size below 1, which clears the
    // typed size; empty text was turned away above and leaves it as it was.
    m_ChangeWallSize(app, wall, ConvertTypedValue(text, metres));
    if (m_wall.expired())
        QueueWallSizeAction(app, std::make_shared<DeleteNumPad>(), "NormalWallNumberPad::m_EnterValue");
    return {};
}

void NormalWallNumberPad::m_OnClose(CQVRBaseApp_Edit& app)
{
    if (const std::shared_ptr<CNormalWall> wall = m_wall.lock())
        if (const std::shared_ptr<CRoom> room = wall->m_GetRoom())
            RoomEditor::m_InitHypers(app, room);
}

// The steps build on each other: the wall gets its size, the room is recalculated from its walls,
// the floor from its rooms, and the mesh is rebuilt last from the result. Without a room or a plan
// nothing is changed.
void NormalWallNumberPad::m_ChangeWallSize(CQVRBaseApp_Edit& app, const std::shared_ptr<CNormalWall>& heldWall,
                                           int32_t size)
{
    const std::weak_ptr<CNormalWall> weakWall = heldWall;
    const std::shared_ptr<CRoom> room = heldWall ? heldWall->m_GetRoom() : nullptr;
    CQVRData* plan = app.m_GetData();
    if (!room || !plan)
        return;
    {
        // Held only for the resize: the recalculation may remove the wall.
        const std::shared_ptr<CNormalWall> wall = heldWall;
        const int32_t thickness = plan->m_GetThicknesses().internal;
        const CMRect& extent = plan->m_extent;
        // The middle of the plan's extent, which m_SetLength takes as its reference point; an
        // extent from 0 to 8000 across and 0 to 6000 down gives (4000, 3000).
        const CMPoint centre((extent.m_left + extent.m_right) / 2, (extent.m_top + extent.m_bottom) / 2);
        // Clearing resets the three size fields but does not call m_SetLength, so the wall keeps
        // its present length until the recalculation below.
        if (size < 1) {
            wall->m_userSize = 0;
            wall->m_wallSizeType = 0;
            wall->m_movedTooFar = 0;
        } else {
            wall->m_userSize = size;
            wall->m_wallSizeType = 1;
            wall->m_SetLength(centre, size, thickness);
        }
    }
    room->m_CalcWallVectors();
    room->m_UpdateWallUserSizes();
    plan->m_wallsChanged = 1;
    room->m_RecalculateAll(plan, plan->m_mapping);
    room->m_RemoveDegenerateWalls(plan, plan->m_mapping);
    if (const std::shared_ptr<CFloor> floor = room->m_floor.lock()) {
        const std::unique_ptr<RoomCalculator> calculator = app.m_CreateRoomCalculator();
        floor->m_RecalculateRooms(*calculator, app.m_IsEnergyViewOn(), plan->m_mapping);
        // Every room reconnects its walls before any room updates its dimensioned walls in the
        // second loop, so that loop does not work on a floor that is only partly reconnected.
        for (const auto& each : floor->m_rooms)
            each->m_ReconnectWalls();
        if (floor->m_titleItem)
            floor->m_titleItem->m_ClearCachedDrawing();
        for (const auto& each : floor->m_rooms)
            each->m_UpdateDimensionedWalls(plan->m_mapping);
        floor->m_RebuildMeshKeepingData();
    }
    if (!weakWall.expired())
        for (const auto& area : room->m_namedAreas) {
            if (!area)
                continue;
            if (area->m_mainMeasures) {
                if (area->m_mainMeasures->m_lines.m_width)
                    area->m_mainMeasures->m_lines.m_width->m_CalcSize();
                if (area->m_mainMeasures->m_lines.m_length)
                    area->m_mainMeasures->m_lines.m_length->m_CalcSize();
            }
            if (area->m_titleItem)
                area->m_titleItem->m_ClearCachedDrawing();
        }
    plan->m_RefreshView();
    app.m_CheckChangedWalls();
    CQVRIfcUI* editorUi = GetEditorUi(app);
    // The pad is looked up after m_CheckChangedWalls, so the redraw and the "Change wall size"
    // mark depend on a pad being open at this point, not on one having been open when the method
    // began.
    if (editorUi && editorUi->m_GetNumberPadModel()) {
        app.m_RefreshPlan();
        FullRedraw(app);
        app.m_SetChanged("Change wall size");
        if (!weakWall.expired())
            RoomEditor::m_CheckItemsWithinWalls(app, room);
    }
}

bool NormalWallNumberPad::DeleteNumPad::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRIfcUI* editorUi = GetEditorUi(app);
    // The action runs from the queue, and the pad may have been closed by then; in that case it
    // counts as handled and the toolbar is left alone.
    if (!editorUi || !editorUi->m_GetNumberPadModel())
        return true;
    editorUi->m_DeleteNumberPad(app);
    app.m_UpdateToolbarAndHint();
    if (CQVRData* plan = app.m_GetData())
        if (const std::shared_ptr<CRoom> room = plan->m_GetCurrentRoom())
            RoomEditor::m_InitHypers(app, room);
    return true;
}

} // namespace ui

} // namespace Tarvex::editor
