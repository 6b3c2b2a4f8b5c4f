#include "editor/menus/RoomItemMenu.h"

#include "drawing/CQVRMapping.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/ClickItem.h"
#include "editor/CurrentCycle.h"
#include "editor/ItemHandles.h"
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

std::shared_ptr<CItemMenu> CreateItemMenu(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& item)
{
    if (!item)
        return nullptr;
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
