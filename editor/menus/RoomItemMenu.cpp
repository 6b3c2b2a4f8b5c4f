#include "editor/menus/RoomItemMenu.h"

#include "drawing/CQVRMapping.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/ClickItem.h"
#include "editor/CurrentCycle.h"
#include "editor/ItemHandles.h"
#include "editor/items/ItemEditor.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/LineNoteMenus.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/CRoomItem.h"
#include "strings/Strings.h"

namespace Tarvex::editor {

bool RoomItemMenu::IsClickOnTarget(const ClickItem& target) const
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    return item && target.m_IsForObject(item.get());
}

CMRect RoomItemMenu::GetItemRect(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    const CQVRData* plan = editor.m_GetData();
    if (!item || !plan)
        return CMRect();
    const CQVRMapping mapping = plan->m_mapping;
    return item->m_GetDeviceRect(mapping);
}

void RoomItemMenu::AddClickItems(CQVRBaseApp_Edit& editor, CClickList& list)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    const CQVRData* plan = editor.m_GetData();
    if (item && plan && editor.m_itemHandles)
        editor.m_itemHandles->m_AddHandleClickItems(*item, list, plan->m_mapping);
}

void RoomItemMenu::OnArrowKey(CQVRBaseApp_Edit& editor, KeyboardState::Kind key)
{
    if (editor.m_itemMenu && editor.m_itemMenu->m_menu.get() == this)
        editor.m_itemMenu->m_layout->ResetPlacement();
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    CQVRData* plan = editor.m_GetData();
    if (!item || !plan || !item->m_IsWallItem() || !item->m_HasWall())
        return;
    const std::shared_ptr<CWall> wall = item->m_GetWall();
    int32_t step = plan->m_GetThicknesses().internal;
    // Strictly between 3/4 and 5/4 of a half turn the wall runs leftward.
    const double angle = wall->m_GetAngleAt(wall->m_GetLength() / 2);
    if (angle > 2.356194490192345 && angle < 3.9269908169872414)
        step = -step;
    if (key == KeyboardState::Left)
        item->m_onSide -= step;
    else if (key == KeyboardState::Right)
        item->m_onSide += step;
    else
        return;
    item->m_ClearCachedDrawing();
    ItemEditor::m_FitItemToWall(editor, *item);
    InvalidateWholeView(editor);
}

void RoomItemMenu::m_AddAttachCommand(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    if (!item)
        return;
    const Strings* strings = editor.m_GetStrings();
    m_AddCheckbox(strings ? strings->m_Wall2() : "On wall", item->m_fromWall == 0,
                  std::make_shared<ItemEditor::AttachOrDetach>(item));
}

void RoomItemMenu::m_AddDeleteCommand(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    const Strings* strings = editor.m_GetStrings();
    m_AddCommand(strings ? strings->m_Delete() : "Delete",
                 std::make_shared<DeleteItem>(item ? item->m_GetRoom() : nullptr, item));
}

bool RoomItemMenu::DeleteItem::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoom> room = m_room.lock();
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!room || !item)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
    CQVRData* plan = editor.m_GetData();
    if (!plan)
        return true;
    // The room takes the item out of its list too.
    room->m_DeleteItems(plan, plan->m_mapping, {item});
    editor.m_SetChanged("Delete item");
    InvalidateWholeView(editor);
    return true;
}

bool MainMenu::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    ItemEditor::ReopenItemMenuFloating(editor, item);
    InvalidateWholeView(editor);
    return true;
}

std::shared_ptr<CItemMenu> CreateItemMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    if (!item)
        return nullptr;
    if (std::shared_ptr<CItemMenu> menu = CreateLineOrNoteMenu(editor, item))
        return menu;
    return std::make_shared<RoomItemMenu>(item);
}

int32_t GetItemMenuPlacement(const std::shared_ptr<CRoomItem>& item)
{
    if (!item || !item->m_HasWall())
        return 0;
    const std::shared_ptr<CWall> wall = item->m_GetWall();
    return wall && wall->m_IsExteriorAt(item->m_onSide) && wall->m_vector.m_y > 0 ? 2 : 0;
}

} // namespace Tarvex::editor
