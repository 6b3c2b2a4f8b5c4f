#pragma once

// The base of the menus of room items: the item it is for (held weakly),
// what it answers the menu host, the shared Delete row and its action, the
// door-menu base, and the table that makes an item's menu.

#include <memory>

#include "editor/CAction.h"
#include "editor/menus/ItemMenuRows.h"

class CRoom;
class CRoomItem;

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

    // The tick box "On wall", ticked while the item lies on its wall.
    void m_AddAttachCommand(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item);
    // The command "Delete", the row Delete and Backspace run too.
    void m_AddDeleteCommand(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item);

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

} // namespace Tarvex::editor
