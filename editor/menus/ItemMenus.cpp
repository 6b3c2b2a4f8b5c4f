#include "editor/menus/ItemMenus.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/menus/ItemMenuHost.h"

namespace Tarvex::editor {

InputItemMenu* ItemMenus::m_GetItemMenu(CQVRBaseApp_Edit& editor) { return editor.m_itemMenu.get(); }

bool ItemMenus::m_IsItemMenuValid(CQVRBaseApp_Edit& editor)
{
    return editor.m_itemMenu && editor.m_itemMenu->m_menu->IsValid();
}

std::size_t ItemMenus::m_GetItemMenuRowCount(CQVRBaseApp_Edit& editor)
{
    return editor.m_itemMenu ? editor.m_itemMenu->m_menu->m_rows.size() : 0;
}

void ItemMenus::m_LayoutItemMenu(CQVRBaseApp_Edit& editor)
{
    if (editor.m_itemMenu)
        editor.m_itemMenu->m_Layout(editor);
}

CMRect ItemMenus::m_GetItemMenuRect(CQVRBaseApp_Edit& editor)
{
    return editor.m_itemMenu ? editor.m_itemMenu->m_menu->m_menuRect : CMRect();
}

void ItemMenus::m_DrawItemMenu(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing,
                               const std::shared_ptr<CQVRObject>& hovered)
{
    if (editor.m_itemMenu)
        editor.m_itemMenu->m_Draw(drawing, hovered.get());
}

std::shared_ptr<ItemMenus> InstallItemMenus(CQVRBaseApp_Edit& editor)
{
    auto menus = std::make_shared<ItemMenus>();
    editor.m_SetItemMenuServices(menus);
    return menus;
}

} // namespace Tarvex::editor
