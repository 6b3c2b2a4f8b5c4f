#include "editor/ItemDragServices.h"

#include <algorithm>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/InputServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/ItemHandles.h"
#include "editor/ItemMenuServices.h"
#include "model/CExtraWall.h"
#include "model/CQVRData.h"
#include "model/CWall.h"
#include "model/items/CRoomItem.h"

namespace Tarvex::editor {

RoomItemExtenderEditor& GetItemEditor(CQVRBaseApp_Edit& editor, const CRoomItem& item)
{
    return editor.m_GetItemEditorServices().m_GetItemEditor(editor, item);
}

bool IsItemMenuOnShow(CQVRBaseApp_Edit& editor)
{
    return editor.m_itemMenu || !editor.m_state->m_menuItem.expired()
        || editor.m_GetItemMenuServices().m_GetItemMenu(editor) != nullptr;
}

void CloseItemMenuForDrag(CQVRBaseApp_Edit& editor)
{
    if (IsItemMenuOnShow(editor)) {
        editor.m_CloseItemMenu();
        editor.m_UpdateToolbarAndHint();
    }
}

void PrepareDraggedItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item, bool energyView)
{
    if (!item)
        return;
    CQVRData* plan = editor.m_GetData();
    if (const std::shared_ptr<CWall> wall = item->m_GetWall(); wall && plan && plan->m_GetCurrentRoom()) {
        // A free wall is drawn from its own display list, made again for each
        // frame of the drag so that it shows the wall as the drag left it; a
        // room wall is drawn from its corners.
        if (auto* free = dynamic_cast<CExtraWall*>(wall.get()); free && wall->m_GetWallKind() == 0)
            editor.m_RebuildExtraWallDrawing(*free, plan->m_mapping);
        else
            wall->m_CalcDrawPoints(plan->m_mapping);
    }
    GetItemEditor(editor, *item).m_RegisterWithRoom(editor, item, energyView);
}

void DrawDraggedItem(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, CQVRDrawTextMeasurer* measurer,
                     const std::shared_ptr<CRoomItem>& item, bool energyView, bool adding, bool second)
{
    if (!item)
        return;
    RoomItemExtenderEditor& typeEditor = GetItemEditor(editor, *item);
    typeEditor.m_DrawHighlight(editor, surface, item, energyView);
    typeEditor.m_DrawItemMeasurements(editor, *item, surface, measurer, adding, second);
    typeEditor.m_DrawTrackerExtras(editor, *item, surface);
}

void EndItemDrag(CQVRBaseApp_Edit& editor)
{
    editor.m_state->m_lastClickTime = static_cast<int32_t>(editor.m_GetTickCount());
    editor.m_state->m_lastClickedItem.reset();
    editor.m_ClearTracker();
    editor.m_UpdateTopToolbar();
    RedrawPlanForDrag(editor);
}

void MarkDragOverlayChanged(CQVRBaseApp_Edit& editor)
{
    editor.m_layers->m_overlay.m_prepare = true;
    editor.m_layers->m_overlay.m_repaint = true;
}

void RedrawPlanForDrag(CQVRBaseApp_Edit& editor)
{
    InvalidateWholeView(editor);
    editor.m_layers->m_main.m_SetChanged(0);
}

// ---- the base type editor --------------------------------------------------------------------

std::shared_ptr<ItemHandle> RoomItemExtenderEditor::m_CreateHandle(const std::shared_ptr<CRoomItem>& item,
                                                                   const CMPoint& offset, int32_t kind)
{
    return std::make_shared<ItemHandle>(item, offset, kind);
}

void RoomItemExtenderEditor::m_OnHandleDrag(CQVRBaseApp_Edit& editor, ItemHandle& handle, const CMPoint& plan)
{
    const std::shared_ptr<CRoomItem> item = handle.m_item.lock();
    CQVRData* data = editor.m_GetData();
    if (!item || !data)
        return;
    DragItemHandle(GetItemHandles(editor), editor, item, data->m_mapping, handle.m_kind, plan,
                   data->m_GetThicknesses().internal);
}

void RoomItemExtenderEditor::m_DecreaseWidth(CRoomItem& item, int32_t distance, int32_t minWidth)
{
    const int64_t high = int64_t(item.m_onSide) + item.m_size / 2;
    const int64_t width = std::max<int64_t>(int64_t(item.m_size) - distance, minWidth);
    item.m_size = CMPoint::m_ClampCoordinate(width);
    item.m_onSide = CMPoint::m_ClampCoordinate(high - width / 2);
    item.m_RecalculatePosition();
}

void RoomItemExtenderEditor::m_IncreaseWidth(CRoomItem& item, int32_t distance, int32_t minWidth)
{
    const int64_t low = int64_t(item.m_onSide) - item.m_size / 2;
    const int64_t width = std::max<int64_t>(int64_t(item.m_size) + distance, minWidth);
    item.m_size = CMPoint::m_ClampCoordinate(width);
    item.m_onSide = CMPoint::m_ClampCoordinate(low + width / 2);
    item.m_RecalculatePosition();
}

void RoomItemExtenderEditor::m_MoveToPoint(CRoomItem& item, const CMPoint& plan, const CMPoint& /*press*/)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!wall)
        return;
    item.m_onSide = std::clamp(item.m_GetPositionOnWall(plan), 0, std::max(0, wall->m_GetRealSize()));
    item.m_RecalculatePosition();
}

void RoomItemExtenderEditor::m_SnapPosition(CQVRBaseApp_Edit& /*editor*/, CRoomItem& item, const CMPoint& plan,
                                            const CMPoint& /*press*/)
{
    item.m_absAnchor = plan;
    item.m_RecalculatePosition();
}

void RoomItemExtenderEditor::m_RebuildDrawing(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    if (!item)
        return;
    item->m_RecalculatePosition();
    GetItemHandles(editor).m_UpdateHandles(editor, item, m_GetHandles(*item));
}

void RoomItemExtenderEditor::m_OnMoved(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item, bool openMenu,
                                       const CMPoint& /*press*/, const CMPoint& /*plan*/)
{
    if (!item)
        return;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    CQVRData* data = editor.m_GetData();
    if (const std::shared_ptr<CWall> wall = item->m_GetWall(); wall && data)
        wall->m_AttachItem(data->m_mapping, *item, data->m_GetThicknesses());
    item->m_ClearCachedDrawing();
    m_RebuildDrawing(editor, item);
    if (openMenu)
        editor.m_GetItemMenuServices().m_OpenItemMenu(editor, item);
    editor.m_SetChanged("Move item");
}

// ---- the neutral services ---------------------------------------------------------------------

RoomItemExtenderEditor& ItemEditorServices::m_GetItemEditor(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& /*item*/)
{
    if (!m_baseItemEditor)
        m_baseItemEditor = std::make_shared<RoomItemExtenderEditor>();
    return *m_baseItemEditor;
}

void ItemMenuServices::m_OpenItemMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    editor.m_state->m_menuItem = item;
    InvalidateWholeView(editor);
}

} // namespace Tarvex::editor
