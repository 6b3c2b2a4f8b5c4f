#pragma once

// The menus of stairs: the start menu on the floor the stairs stand on, the
// end menu on the floor they reach, and the "More..." menu of straight and
// turning stairs with its turn, rail and first-step choices. The menus and
// their actions find the stairs editor through the item's type when they run.

#include <cstdint>
#include <memory>

#include "editor/CAction.h"
#include "editor/menus/RoomItemMenu.h"

class CRoomItem;

namespace Tarvex::editor {

class Strings;

// The base of the stairs menus.
class RoomItemStairsMenu : public RoomItemMenu {
public:
    using RoomItemMenu::RoomItemMenu;
};

class StairsStartMenu : public RoomItemStairsMenu {
public:
    using RoomItemStairsMenu::RoomItemStairsMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
};

class StairsEndMenu : public RoomItemStairsMenu {
public:
    using RoomItemStairsMenu::RoomItemStairsMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
};

// The "More..." menu of straight and turning stairs: its rows are those of
// AddStairsMoreMenuRows, built again whenever the host builds the menu.
class StairsMoreMenu : public RoomItemStairsMenu {
public:
    using RoomItemStairsMenu::RoomItemStairsMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
};

// The stairs' menu for the side the user stands on; null for stairs whose
// room or floor is gone.
std::shared_ptr<CItemMenu> CreateStairsMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item);

// The "More..." row of a start menu: only straight and turning stairs have it.
void AddStairsMoreCommand(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item, CItemMenu& menu);
// The rows of the "More..." menu ("Angled turn" only when the depth is above
// 0.8 times the width and the layout kind is not 3); none for spiral stairs.
void AddStairsMoreMenuRows(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item, CItemMenu& menu);

// Opens the "More..." menu beside the stairs.
class ShowMoreMenu : public CAction {
public:
    explicit ShowMoreMenu(const std::shared_ptr<CRoomItem>& item) : m_item(item) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::weak_ptr<CRoomItem> m_item;
};

// The "More..." changes: each rebuilds the stairs and marks the change; the
// turn and first step show the "More..." menu again, the rail leaves the
// open menu as it is.
class ChangeStairsAngledTurn : public CAction {
public:
    explicit ChangeStairsAngledTurn(const std::shared_ptr<CRoomItem>& item) : m_item(item) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::weak_ptr<CRoomItem> m_item;
};

class ChangeStairsInnerRail : public CAction {
public:
    explicit ChangeStairsInnerRail(const std::shared_ptr<CRoomItem>& item) : m_item(item) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::weak_ptr<CRoomItem> m_item;
};

class ChangeStairsFirstStep : public CAction {
public:
    ChangeStairsFirstStep(const std::shared_ptr<CRoomItem>& item, int32_t value) : m_item(item), m_value(value) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::weak_ptr<CRoomItem> m_item;
    int32_t m_value = 0;
};

} // namespace Tarvex::editor
