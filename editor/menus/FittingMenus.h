#pragma once

// The menus of fittings and symbols: basin, bath, compass, cupboard, custom
// symbol (also SVG symbols and heat pumps), fireplace, floor title, free
// wall, garage door and hob, with the compass's editing and deletion, the
// fireplace's type and the floor title's dialog and position reset. Every
// action holds its item weakly: once the item has gone it does nothing and
// reports itself handled.

#include <cstdint>
#include <memory>

#include "editor/CAction.h"
#include "editor/menus/ItemMenus.h"
#include "editor/menus/RoomItemMenu.h"
#include "ui/ClickableAction.h"

namespace Tarvex::editor {

// "Basin"; "Swap sides" for a corner basin; "On wall"; "Delete".
class RoomItemBasinMenu : public RoomItemMenu {
public:
    using RoomItemMenu::RoomItemMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
};

// "Bath"; "On wall"; "Swap ends" but for sub type 2; the mixer; "Delete".
class RoomItemBathMenu : public RoomItemMenu {
public:
    using RoomItemMenu::RoomItemMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
};

// "Compass"; "Edit direction"; "Delete".
class RoomItemCompassMenu : public RoomItemMenu {
public:
    using RoomItemMenu::RoomItemMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;

    // Starts (flag set) or ends compass editing: the plan gets a compass,
    // a compass a quarter of the smaller visible side wide is shown in the
    // middle of the view to edit, and the top toolbar follows the flag.
    class EditCompass : public ui::ActionForToolbarButton {
    public:
        // `canEnd`: the compass panel that ends the editing mode is there;
        // without it only ending the mode is enabled.
        EditCompass(bool editing, bool canEnd) : m_editing(editing), m_canEnd(canEnd) { }
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override { return !m_editing || m_canEnd; }
        bool m_editing = true;
        bool m_canEnd = false;
    };
    // Takes the plan's compass away ("Delete compass").
    class DeleteCompass : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
};

// The cupboard's kinds; the description; "Delete".
class RoomItemCupboardNormalMenu : public RoomItemMenu {
public:
    using RoomItemMenu::RoomItemMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
};

// The item's caption; "Dimensions..." when its symbol can be sized; "On
// wall"; "Delete".
class RoomItemCustomMenu : public RoomItemMenu {
public:
    using RoomItemMenu::RoomItemMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
};

// The nine fireplace types (each "- with boiler" under the type it
// qualifies); the description; "Delete".
class RoomItemFireplaceMenu : public RoomItemMenu {
public:
    explicit RoomItemFireplaceMenu(const std::shared_ptr<CRoomItem>& fireplace);
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
    std::weak_ptr<CRoomItem> m_fireplace;
};

// Sets the fireplace's type and shows its menu again.
class ChangeFireplaceType : public CAction {
public:
    ChangeFireplaceType(const std::shared_ptr<CRoomItem>& fireplace, int32_t type)
        : m_fireplace(fireplace), m_type(type)
    {
    }
    bool RunAction(CurrentCycle& cycle) override;
    std::weak_ptr<CRoomItem> m_fireplace;
    int32_t m_type = 0;
};

// "Change Title..." (greyed until the floor names dialog is given); "Reset
// Position" once the user has moved the title.
class RoomItemFloorTitleMenu : public RoomItemMenu {
public:
    using RoomItemMenu::RoomItemMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;

    class OpenFloorTitleDialog : public CAction {
    public:
        OpenFloorTitleDialog(const std::shared_ptr<CRoomItem>& title, OpenItemDialog open)
            : m_title(title), m_open(std::move(open))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override { return static_cast<bool>(m_open); }
        std::weak_ptr<CRoomItem> m_title;
        OpenItemDialog m_open;
    };
    // Back to the automatic position ("Reset title position").
    class ResetFloorTitlePosition : public CAction {
    public:
        explicit ResetFloorTitlePosition(const std::shared_ptr<CRoomItem>& title) : m_title(title) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CRoomItem> m_title;
    };
};

class RoomItemFreehandWallMenu : public RoomItemMenu {
public:
    using RoomItemMenu::RoomItemMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
};

class RoomItemGarageDoorMenu : public RoomItemMenu {
public:
    using RoomItemMenu::RoomItemMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
};

class RoomItemHobMenu : public RoomItemMenu {
public:
    using RoomItemMenu::RoomItemMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
};

// The fitting or symbol's menu by the item's kind; null for other items.
std::shared_ptr<CItemMenu> CreateFittingOrSymbolMenu(const std::shared_ptr<CRoomItem>& item);

} // namespace Tarvex::editor
