#include "editor/items/TitleEditors.h"

#include <cstdlib>

#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/RoomEditor.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItemTitleFloor.h"
#include "model/items/CRoomItemTitleRoom.h"

namespace Tarvex::editor {

void RoomItemTitleEditor::m_SnapPosition(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& plan,
                                         const CMPoint& press)
{
    ItemEditorBase::m_SnapPosition(editor, item, plan, press);
    if (auto* title = dynamic_cast<CRoomItemTitle*>(&item))
        title->m_movedByUser = 1;
}

void RoomItemTitleRoomEditor::m_StartDrag(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                          const CMPoint& plan)
{
    auto* title = dynamic_cast<CRoomItemTitleRoom*>(item.get());
    const std::shared_ptr<CRoom> room = item ? item->m_GetRoom() : nullptr;
    if (!title || !room)
        return;
    if (CNamedArea* area = title->m_GetNamedArea())
        room->m_currentNamedArea = area;
    if (room->m_checkSizesMode != 0) {
        InvalidateWholeView(editor);
        return;
    }
    ItemEditorBase::m_StartDrag(editor, item, plan);
}

void RoomItemTitleRoomEditor::m_OnMoved(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item,
                                        bool /*openMenu*/, const CMPoint& press, const CMPoint& plan)
{
    m_FinishMoving(cycle, item, press, plan);
}

void RoomItemTitleRoomEditor::m_FinishMoving(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item,
                                             const CMPoint& press, const CMPoint& plan)
{
    auto* title = dynamic_cast<CRoomItemTitleRoom*>(item.get());
    if (!title)
        return;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    if (const std::shared_ptr<CRoom> room = title->m_GetRoom())
        RoomEditor::m_InitHypers(editor, room);
    const CQVRData* data = editor.m_GetData();
    const CQVRMapping mapping = data ? data->m_mapping : CQVRMapping();
    const CMPoint from = mapping.m_PlanToScreen(press);
    const CMPoint to = mapping.m_PlanToScreen(plan);
    const bool click = std::abs(int64_t(to.m_x) - from.m_x) < s_clickPixels
                       && std::abs(int64_t(to.m_y) - from.m_y) < s_clickPixels;
    const CMRect& rect = title->m_bounds;
    const bool onTitle = !(rect.m_left == 0 && rect.m_top == 0 && rect.m_right == 0 && rect.m_bottom == 0)
                         && plan.m_x >= rect.m_left && plan.m_x < rect.m_right && plan.m_y >= rect.m_top
                         && plan.m_y < rect.m_bottom;
    if (click && onTitle) {
        const bool namePart = title->m_detailLinesTop < 0
                              || int64_t(plan.m_y) < int64_t(title->m_absAnchor.m_y) + title->m_detailLinesTop;
        const std::string& description = title->m_description;
        const bool forNames = namePart && (description.empty() || description.front() == '(');
        if (!forNames) {
            editor.m_QueueActionWithSource(std::make_shared<ItemEditor::ShowItemMenu>(item),
                                           "RoomItemTitleRoomEditor::m_FinishMoving-ShowMainMenu");
            editor.m_WakeUp();
        }
    }
    item->m_ClearCachedDrawing();
    m_RebuildDrawing(editor, item);
    editor.m_SetChanged("Moved title");
}

void RoomItemTitleFloorEditor::m_OnMoved(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item, bool openMenu,
                                         const CMPoint& press, const CMPoint& plan)
{
    auto* title = dynamic_cast<CRoomItemTitleFloor*>(item.get());
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The bounds are those the frames drawn during the drag gave the title.
    if (title && title->m_floor && !title->m_floor->m_IsTitleClearOfRooms()) {
        title->m_absAnchor = editor.m_state->m_itemDragStart;
        title->m_RecalculatePosition();
        InvalidateWholeView(editor);
    }
    ItemEditorBase::m_OnMoved(cycle, item, openMenu, press, plan);
}

} // namespace Tarvex::editor
