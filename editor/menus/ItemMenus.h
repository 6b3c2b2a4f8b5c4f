#pragma once

// The item-menu role of one editor: the open menu as input and the frame see
// it, and the opening of an item's menu.

#include <memory>

#include "editor/ItemMenuServices.h"

namespace Tarvex::editor {

class ItemMenus : public ItemMenuServices {
public:
    // The open menu while it has rows.
    InputItemMenu* m_GetItemMenu(CQVRBaseApp_Edit& editor) override;
    // Makes, builds and opens the item's menu beside the item; the item
    // becomes the editor's current item.
    void m_OpenItemMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item) override;
    bool m_IsItemMenuValid(CQVRBaseApp_Edit& editor) override;
    std::size_t m_GetItemMenuRowCount(CQVRBaseApp_Edit& editor) override;
    void m_LayoutItemMenu(CQVRBaseApp_Edit& editor) override;
    CMRect m_GetItemMenuRect(CQVRBaseApp_Edit& editor) override;
    void m_DrawItemMenu(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing,
                        const std::shared_ptr<CQVRObject>& hovered) override;
    // The room's title menu, or its energy settings in the energy view.
    std::shared_ptr<CAction> m_MakeRoomMenuAction(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                                                  bool energyView) override;
    std::shared_ptr<CAction> m_MakeCheckSizes(CQVRBaseApp_Edit& editor,
                                              const std::shared_ptr<CNamedArea>& area) override;
};

// Makes the editor's item menus its item-menu role.
std::shared_ptr<ItemMenus> InstallItemMenus(CQVRBaseApp_Edit& editor);

} // namespace Tarvex::editor
