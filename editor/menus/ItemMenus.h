#pragma once

// The item-menu role of one editor: the open menu as input and the frame see
// it, and the opening of an item's menu.

#include <functional>
#include <memory>

#include "editor/ItemMenuServices.h"

namespace Tarvex::editor {

struct HeatLossSectionLabel;
namespace ui {
class NumberPad;
} // namespace ui

// Makes the heat-loss wall height pad on a copy of the label and its screen
// rectangle.
using MakeHeatLossWallHeightPad
    = std::function<std::unique_ptr<ui::NumberPad>(CQVRBaseApp_Edit&, const HeatLossSectionLabel&, const CMRect&)>;

// Opens a dialog for an item; filled by the subsystem the dialog belongs to.
using OpenItemDialog = std::function<void(CQVRBaseApp_Edit&, const std::shared_ptr<CRoomItem>&)>;

class ItemMenus : public ItemMenuServices {
public:
    // The open menu while it has rows.
    InputItemMenu* m_GetItemMenu(CQVRBaseApp_Edit& editor) override;
    // Makes, builds and opens the item's menu beside the item; the item
    // becomes the editor's current item.
    void m_OpenItemMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item) override;
    // A size label click: the wall's number pad, or for a locked wall its
    // remeasure or unlock question.
    void m_OnClickWallSize(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& wall) override;
    // The wall's main menu at the distance along it.
    void m_OpenWallMainMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CWall>& wall,
                            int32_t distanceAlong) override;
    bool m_IsItemMenuValid(CQVRBaseApp_Edit& editor) override;
    // The heat-loss wall height pad's maker, given by the heat-loss
    // features; none until then.
    MakeHeatLossWallHeightPad m_makeHeatLossWallHeightPad;
    // A window's EPC data dialog, given by the EPC input dialogs, and the
    // floor names dialog of a floor title, given by the description
    // dialogs; their menu rows are greyed until then.
    OpenItemDialog m_openWindowEpcDataDialog;
    OpenItemDialog m_openFloorNamesDialog;
    // Set by the mode panels, whose compass panel is the way out of the
    // compass's editing mode (which takes every click on the plan). Until
    // then editing the compass is not offered: "Edit direction" is greyed
    // and the editing action starts nothing.
    bool m_compassPanelInstalled = false;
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
    // The compass menu's editing action (the flag set starts editing, when
    // the compass panel is there to end it).
    std::shared_ptr<CAction> m_MakeEditCompass(CQVRBaseApp_Edit& editor, bool flag) override;
};

// The editor's item menus when they are its item-menu role; null otherwise.
ItemMenus* FindItemMenus(CQVRBaseApp_Edit& editor);

// Makes the editor's item menus its item-menu role.
std::shared_ptr<ItemMenus> InstallItemMenus(CQVRBaseApp_Edit& editor);

} // namespace Tarvex::editor
