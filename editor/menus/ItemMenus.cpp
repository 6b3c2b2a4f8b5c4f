/*
 * Joins the editor's item-menu role to the menu held in editor.m_itemMenu. The opening methods
 * make a menu and hand it on to be put in that slot, while the queries, layout and drawing read
 * the slot and do nothing or return an empty value when no menu is there. The remaining methods
 * only make actions for the caller to run later. InstallItemMenus has to run before FindItemMenus
 * can find this object.
 */
#include "editor/menus/ItemMenus.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/menus/EpcSettingsMenus.h"
#include "editor/menus/FittingMenus.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/RoomItemMenu.h"
#include "editor/menus/RoomTitleMenus.h"
#include "editor/menus/WallMenus.h"
#include "editor/menus/WallSizeEntry.h"
#include "model/CNormalWall.h"

namespace Tarvex::editor {

// The pointer returned is not owned by the caller and is good only while the menu stays in the
// slot.
InputItemMenu* ItemMenus::m_GetItemMenu(CQVRBaseApp_Edit& editor)
{
    // A menu without rows is not shown: keys and presses go on as if no menu
    // were open.
    return editor.m_itemMenu && editor.m_itemMenu->m_HasRows() ? editor.m_itemMenu.get() : nullptr;
}

void ItemMenus::m_OpenItemMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    std::shared_ptr<CItemMenu> menu = CreateItemMenu(editor, item);
    // An item with no menu of its own leaves the slot as it was, so a menu already open stays
    // open.
    if (!menu)
        return;
    OpenItemMenu(editor, std::move(menu), std::make_unique<Tarvex::MenuLayoutFloating>(GetItemMenuPlacement(item)),
                 item);
}

void ItemMenus::m_OnClickWallSize(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& wall)
{
    WallNormalClickSize::m_OnClickSize(editor, wall);
}

void ItemMenus::m_OpenWallMainMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CWall>& wall, int32_t distanceAlong)
{
    // The cast gives null for any wall that is not a CNormalWall, and that null is passed on.
    OpenWallMainMenu(editor, std::dynamic_pointer_cast<CNormalWall>(wall), distanceAlong);
}

bool ItemMenus::m_IsItemMenuValid(CQVRBaseApp_Edit& editor)
{
    // Rows play no part here: a menu without rows can be valid, though m_GetItemMenu hides it.
    // False means either no menu or a target that is gone.
    return editor.m_itemMenu && editor.m_itemMenu->m_menu->IsValid();
}

std::size_t ItemMenus::m_GetItemMenuRowCount(CQVRBaseApp_Edit& editor)
{
    // Zero stands for both no menu and a menu without rows.
    return editor.m_itemMenu ? editor.m_itemMenu->m_menu->m_rows.size() : 0;
}

void ItemMenus::m_LayoutItemMenu(CQVRBaseApp_Edit& editor)
{
    if (editor.m_itemMenu)
        editor.m_itemMenu->m_Layout(editor);
}

CMRect ItemMenus::m_GetItemMenuRect(CQVRBaseApp_Edit& editor)
{
    // This is the rectangle of the last layout, so m_LayoutItemMenu should run first after the
    // rows or the target change.
    return editor.m_itemMenu ? editor.m_itemMenu->m_menu->m_menuRect : CMRect();
}

void ItemMenus::m_DrawItemMenu(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing,
                               const std::shared_ptr<CQVRObject>& hovered)
{
    if (editor.m_itemMenu)
        editor.m_itemMenu->m_Draw(drawing, hovered.get());
}

std::shared_ptr<CAction> ItemMenus::m_MakeRoomMenuAction(CQVRBaseApp_Edit& /*editor*/,
                                                        const std::shared_ptr<CRoom>& room, bool energyView)
{
    // The settings action is not given the room, which only decides whether there is an action at
    // all.
    if (energyView)
        return room ? std::make_shared<Tarvex::OpenEPCSettingsMenu>() : nullptr;
    return MakeRoomTitleMenuAction(room);
}

std::shared_ptr<CAction> ItemMenus::m_MakeCheckSizes(CQVRBaseApp_Edit& /*editor*/,
                                                     const std::shared_ptr<CNamedArea>& area)
{
    // Without an area there is no action, so the caller must be ready for null.
    return area ? std::make_shared<RoomTitleMainMenu::CheckSizes>(area) : nullptr;
}

std::shared_ptr<CAction> ItemMenus::m_MakeEditCompass(CQVRBaseApp_Edit& /*editor*/, bool flag)
{
    return std::make_shared<RoomItemCompassMenu::EditCompass>(flag, m_compassPanelInstalled);
}

ItemMenus* FindItemMenus(CQVRBaseApp_Edit& editor)
{
    // Null when another implementation fills the role, so callers must check before using the
    // result.
    return dynamic_cast<ItemMenus*>(&editor.m_GetItemMenuServices());
}

std::shared_ptr<ItemMenus> InstallItemMenus(CQVRBaseApp_Edit& editor)
{
    // Starts with no dialogs, no height pad maker and the compass panel flag off; the features
    // that own them fill these in afterwards. A second call makes a fresh object with all of them
    // unset again.
    auto menus = std::make_shared<ItemMenus>();
    editor.m_SetItemMenuServices(menus);
    return menus;
}

} // namespace Tarvex::editor
