#pragma once

// The base of the menus of room items: the item it is for (held weakly),
// what it answers the menu host, the shared rows (Description, On wall,
// Delete) and their actions, the actions that set an item's width, height,
// depth or glazing depth or open a number pad for them, the door-menu base,
// and the table that makes an item's menu.

#include <cstdint>
#include <functional>
#include <memory>

#include "editor/CAction.h"
#include "editor/menus/ItemMenuRows.h"

class CRoom;
class CRoomItem;

namespace Tarvex::editor::ui {
class NumberPad;
}

namespace Tarvex::editor {

class RoomItemMenu : public CItemMenu {
public:
    explicit RoomItemMenu(const std::shared_ptr<CRoomItem>& item) : m_item(item) { }

    // A press on the item or its handles keeps the menu open.
    bool IsClickOnTarget(const ClickItem& target) const override;
    // The item's rectangle on screen.
    CMRect GetItemRect(CQVRBaseApp_Edit& editor) override;
    // The item's drag handles.
    void AddClickItems(CQVRBaseApp_Edit& editor, CClickList& list) override;
    bool IsValid() const override { return !m_item.expired(); }
    // Left and Right move a wall item one internal wall thickness along its
    // wall (the other way on a wall running right to left on screen); the
    // menu then follows the item.
    void OnArrowKey(CQVRBaseApp_Edit& editor, KeyboardState::Kind key) override;

    // The command "Description", opening the item's description, only while
    // the editor's descriptions have a section named like the item's type
    // (no row while no descriptions are installed).
    void m_AddDescriptionCommand(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item);
    // The tick box "On wall", ticked while the item lies on its wall.
    void m_AddAttachCommand(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item);
    // The command "Delete", the row Delete and Backspace run too.
    void m_AddDeleteCommand(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item);
    // The description and "On wall" for the menu's item.
    void m_AddDescriptionAndAttachCommands(CQVRBaseApp_Edit& editor);
    // A window menu's dimensions and EPC data rows, a separator and
    // "Delete" for the menu's item.
    void m_AddWindowCommandsAndDelete(CQVRBaseApp_Edit& editor);

    // Closes the menu and deletes the item from its room. Both are held
    // weakly: once either has gone the action does nothing (and reports
    // itself handled).
    class DeleteItem : public CAction {
    public:
        DeleteItem(const std::shared_ptr<CRoom>& room, const std::shared_ptr<CRoomItem>& item)
            : m_room(room), m_item(item)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;

        std::weak_ptr<CRoom> m_room;
        std::weak_ptr<CRoomItem> m_item;
    };

    // The three sizes a dimensions menu sets: each stores its value, marks
    // the plan changed and queues its follow-up (the dimensions menu again).
    // Once the item has gone they do nothing (and report themselves handled).
    class SetItemSizeViaMenu : public CAction {
    public:
        SetItemSizeViaMenu(const std::shared_ptr<CRoomItem>& item, int32_t value, std::shared_ptr<CAction> followUp)
            : m_item(item), m_value(value), m_followUp(std::move(followUp))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;

        std::weak_ptr<CRoomItem> m_item;
        int32_t m_value = 0;
        std::shared_ptr<CAction> m_followUp;

    protected:
        // Stores the value in the item.
        virtual void m_Store(CQVRBaseApp_Edit& editor, CRoomItem& item) = 0;
        virtual const char* m_GetChangeLabel() const = 0;
        virtual const char* m_GetFollowUpSource() const = 0;
    };
    // The width; the item is drawn anew.
    class SetItemWidthViaMenu : public SetItemSizeViaMenu {
    public:
        using SetItemSizeViaMenu::SetItemSizeViaMenu;

    protected:
        void m_Store(CQVRBaseApp_Edit& editor, CRoomItem& item) override;
        const char* m_GetChangeLabel() const override { return "Item-ChangeWidthViaMenu"; }
        const char* m_GetFollowUpSource() const override
        {
            return "RoomItemMenu::SetItemWidthViaMenu::RunAction-RoomItemDimensionsMenu::OpenDimensionsMenu";
        }
    };
    // The height, which the plan does not show.
    class SetItemHeightViaMenu : public SetItemSizeViaMenu {
    public:
        using SetItemSizeViaMenu::SetItemSizeViaMenu;

    protected:
        void m_Store(CQVRBaseApp_Edit& editor, CRoomItem& item) override;
        const char* m_GetChangeLabel() const override { return "Item-ChangeHeightViaMenu"; }
        const char* m_GetFollowUpSource() const override
        {
            return "RoomItemMenu::SetItemHeightViaMenu::RunAction-RoomItemDimensionsMenu::OpenDimensionsMenu";
        }
    };
    // The depth; the item is drawn anew.
    class SetItemDepthViaMenu : public SetItemSizeViaMenu {
    public:
        using SetItemSizeViaMenu::SetItemSizeViaMenu;

    protected:
        void m_Store(CQVRBaseApp_Edit& editor, CRoomItem& item) override;
        const char* m_GetChangeLabel() const override { return "Item-ChangeDepthViaMenu"; }
        const char* m_GetFollowUpSource() const override
        {
            return "RoomItemMenu::SetItemDepthViaMenu::RunAction-RoomItemDimensionsMenu::OpenDimensionsMenu";
        }
    };

    // Makes the action a size pad runs after Enter for the item (the item's
    // dimensions menu), given by the menu that offers the pad.
    using MakeFollowUp = std::function<std::unique_ptr<CAction>(const std::shared_ptr<CRoomItem>&)>;

    // The three number pads of an item's sizes: each closes the menu and
    // opens its pad showing the current value. The item is held weakly: once
    // it has gone no pad opens (the action reports itself handled).
    class OpenItemWidthNumPad : public CAction {
    public:
        OpenItemWidthNumPad(const std::shared_ptr<CRoomItem>& item, std::shared_ptr<CAction> afterEnter)
            : m_item(item), m_afterEnter(std::move(afterEnter))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;

        std::weak_ptr<CRoomItem> m_item;
        std::shared_ptr<CAction> m_afterEnter;
    };
    class OpenItemHeightNumPad : public CAction {
    public:
        OpenItemHeightNumPad(const std::shared_ptr<CRoomItem>& item, MakeFollowUp makeAfterEnter)
            : m_item(item), m_makeAfterEnter(std::move(makeAfterEnter))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;

        std::weak_ptr<CRoomItem> m_item;
        MakeFollowUp m_makeAfterEnter;
    };
    class OpenItemDepthNumPad : public CAction {
    public:
        OpenItemDepthNumPad(const std::shared_ptr<CRoomItem>& item, MakeFollowUp makeAfterEnter)
            : m_item(item), m_makeAfterEnter(std::move(makeAfterEnter))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;

        std::weak_ptr<CRoomItem> m_item;
        MakeFollowUp m_makeAfterEnter;
    };

    // Sets the item's glazing depth and shows its menu again; nothing
    // (reported handled) once the item has gone. Like the glazing choices
    // beside it, it marks no change.
    class ChangeGlazingDepth : public CAction {
    public:
        ChangeGlazingDepth(const std::shared_ptr<CRoomItem>& item, int32_t glazingDepth)
            : m_item(item), m_glazingDepth(glazingDepth)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;

        std::weak_ptr<CRoomItem> m_item;
        int32_t m_glazingDepth = 0;
    };

    std::weak_ptr<CRoomItem> m_item;
};

// Back from a sub-menu to the item's main menu; nothing (reported handled)
// once the item has gone.
class MainMenu : public CAction {
public:
    explicit MainMenu(const std::shared_ptr<CRoomItem>& item) : m_item(item) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::weak_ptr<CRoomItem> m_item;
};

// The base of the door menus: the door stays alive while its menu is open.
class RoomItemDoorMenu : public RoomItemMenu {
public:
    explicit RoomItemDoorMenu(const std::shared_ptr<CRoomItem>& door) : RoomItemMenu(door), m_door(door) { }

    std::shared_ptr<CRoomItem> m_door;
};

// The menu of the item, by the item's type (the base menu, without rows,
// for the types that have none of their own yet); null without an item.
std::shared_ptr<CItemMenu> CreateItemMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item);

// Where the item's floating menu goes: 2 (left of the item) on an exterior
// wall running downward on screen, else 0 (right of it).
int32_t GetItemMenuPlacement(const std::shared_ptr<CRoomItem>& item);

// Closes the item menu and opens the pad, which shows the target's current
// value until something is typed. Without the toolkit's UI object no pad
// opens.
void OpenItemNumberPad(CQVRBaseApp_Edit& editor, std::unique_ptr<ui::NumberPad> pad);

} // namespace Tarvex::editor
