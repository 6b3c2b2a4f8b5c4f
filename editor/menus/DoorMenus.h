#pragma once

// The door menus: the main menu of each door kind (room rows for a door in
// an outside wall, the kind's own rows, the door settings and the shared
// rows) and the three settings sub-menus (glazing and frame, draught
// proofing and insulation, openings), each ending with "< Back" to the main
// menu. Every action holds its door weakly: once the door has gone it does
// nothing and reports itself handled.

#include <cstdint>
#include <memory>

#include "editor/CAction.h"
#include "editor/menus/RoomItemMenu.h"

class CNormalWall;

namespace Tarvex::editor {

class RoomItemDoorMainMenu : public RoomItemDoorMenu {
public:
    // Also replaces the editor's menu auto-room offer: the room offered
    // beside the door's wall at the door, when the wall can have one.
    RoomItemDoorMainMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& door);

    void BuildMenu(CQVRBaseApp_Edit& editor) override { BuildTypeRows(editor); }
    // Room rows, door rows, common rows.
    void BuildTypeRows(CQVRBaseApp_Edit& editor) override;

    // The room rows ("Attached Door" for a door on another room's wall; the
    // create, cupboard and copy commands for a door in an outside wall that
    // does not lead to the current room), closed by a separator.
    void m_AddFirstRows(CQVRBaseApp_Edit& editor) { m_AddRoomRows(editor, m_door); }
    void m_AddRoomRows(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& door);
    // "Glazing/Frame...", "Proofing...", "Openings (N)...", "Dimensions...".
    void m_AddMiddleRows(CQVRBaseApp_Edit& editor);
    // A separator, the description and "Delete".
    void m_AddLastRows(CQVRBaseApp_Edit& editor);

    // The door's action base: the door held weakly.
    class DoorAction : public CAction {
    public:
        explicit DoorAction(const std::shared_ptr<CRoomItem>& door) : m_door(door) { }
        std::weak_ptr<CRoomItem> m_door;
    };
    // Starts the room creator from the door by the remembered method.
    class StartRoomCreator : public DoorAction {
    public:
        using DoorAction::DoorAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    // A cupboard room behind the door, which leads into it ("Create room").
    class CreateCupboard : public DoorAction {
    public:
        using DoorAction::DoorAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    // The room of the floor above or below copied through the door's wall;
    // the door leads into the copy.
    class CopyRoomOnOtherFloor : public DoorAction {
    public:
        using DoorAction::DoorAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    // The settings sub-menus.
    class HeightAndProofingSubMenu : public DoorAction {
    public:
        using DoorAction::DoorAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    class OpeningsSubMenu : public DoorAction {
    public:
        using DoorAction::DoorAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Flips the door's frame and the default for new doors ("DoorFrames");
    // back to the main menu ("Change door frame").
    class ToggleDoorFrame : public DoorAction {
    public:
        using DoorAction::DoorAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
};

// The wall of the door's own room that the door stands on; null when the
// door hangs on another room's wall or has no wall.
std::shared_ptr<CNormalWall> FindDoorWallInItsRoom(const CRoomItem& door);

class RoomItemDoorPatioMainMenu : public RoomItemDoorMainMenu {
public:
    using RoomItemDoorMainMenu::RoomItemDoorMainMenu;
};
class RoomItemDoorSlidingMainMenu : public RoomItemDoorMainMenu {
public:
    using RoomItemDoorMainMenu::RoomItemDoorMainMenu;
};
// Folding doors and openings: no door rows.
class RoomItemDoorFoldingMainMenu : public RoomItemDoorMainMenu {
public:
    using RoomItemDoorMainMenu::RoomItemDoorMainMenu;
    void BuildTypeRows(CQVRBaseApp_Edit& editor) override;
};
class RoomItemDoorOpeningMainMenu : public RoomItemDoorMainMenu {
public:
    using RoomItemDoorMainMenu::RoomItemDoorMainMenu;
    void BuildTypeRows(CQVRBaseApp_Edit& editor) override;
};

class DoorSingleMainMenu : public RoomItemDoorMainMenu {
public:
    using RoomItemDoorMainMenu::RoomItemDoorMainMenu;
    // Room rows, "Hinge left/right", "Opens in/out", separator, door rows,
    // common rows.
    void BuildTypeRows(CQVRBaseApp_Edit& editor) override;

    // Swaps the side the door opens to ("Swap door in/out").
    class OpenInOut : public RoomItemDoorMainMenu::DoorAction {
    public:
        using DoorAction::DoorAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
};

class DoorDoubleMainMenu : public RoomItemDoorMainMenu {
public:
    using RoomItemDoorMainMenu::RoomItemDoorMainMenu;
    // As the single door's, without "Hinge left/right".
    void BuildTypeRows(CQVRBaseApp_Edit& editor) override;
};

class RoomItemDoorBifoldMainMenu : public RoomItemDoorMainMenu {
public:
    using RoomItemDoorMainMenu::RoomItemDoorMainMenu;
    // Room rows, the left and right panel counts (a side may have none only
    // while the other has some), separator, door rows, common rows.
    void BuildTypeRows(CQVRBaseApp_Edit& editor) override;
};

// The panel counts of a bifold door ("Change bifold panels").
class ChangeLeftPanels : public RoomItemDoorMainMenu::DoorAction {
public:
    ChangeLeftPanels(const std::shared_ptr<CRoomItem>& door, int32_t count) : DoorAction(door), m_count(count) { }
    bool RunAction(CurrentCycle& cycle) override;
    int32_t m_count = 0;
};
class ChangeRightPanels : public RoomItemDoorMainMenu::DoorAction {
public:
    ChangeRightPanels(const std::shared_ptr<CRoomItem>& door, int32_t count) : DoorAction(door), m_count(count) { }
    bool RunAction(CurrentCycle& cycle) override;
    int32_t m_count = 0;
};

// ---- the settings sub-menus ---------------------------------------------------------------------

// The glazing radio rows; the depth rows for double and triple glazing; the
// frame tick box where the door kind has a frame; "< Back".
class DoorGlazingAndFrameMenu : public RoomItemDoorMenu {
public:
    using RoomItemDoorMenu::RoomItemDoorMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override { m_BuildRows(editor); }
    void m_BuildRows(CQVRBaseApp_Edit& editor);

    class ShowGlazingMenu : public RoomItemDoorMainMenu::DoorAction {
    public:
        using DoorAction::DoorAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Sets the glazing (clears it when chosen again) and shows the menu
    // again; marks no change.
    class SetGlazingAndShowMenu : public RoomItemDoorMainMenu::DoorAction {
    public:
        SetGlazingAndShowMenu(const std::shared_ptr<CRoomItem>& door, int32_t glazing)
            : DoorAction(door), m_glazing(glazing)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_glazing = 0;
    };
};

// "Draft proofing:" with (Exclude), No, Yes; "Insulated"; "< Back".
class DoorHeightProofingMenu : public RoomItemDoorMenu {
public:
    using RoomItemDoorMenu::RoomItemDoorMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override { m_BuildRows(editor); }
    void m_BuildRows(CQVRBaseApp_Edit& editor);

    // "setDraftProofing".
    class SetDraftProofing : public RoomItemDoorMainMenu::DoorAction {
    public:
        SetDraftProofing(const std::shared_ptr<CRoomItem>& door, int32_t value) : DoorAction(door), m_value(value) { }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_value = 0;
    };
    // "setInsulated".
    class SetInsulated : public RoomItemDoorMainMenu::DoorAction {
    public:
        using DoorAction::DoorAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
};

// "Openings:" with the counts 0 to 10; "< Back".
class DoorOpeningsMenu : public RoomItemDoorMenu {
public:
    using RoomItemDoorMenu::RoomItemDoorMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override { m_BuildRows(editor); }
    void m_BuildRows(CQVRBaseApp_Edit& editor);
};

// Sets the door's openings count and shows the menu again; marks no change.
class Openings : public RoomItemDoorMainMenu::DoorAction {
public:
    Openings(const std::shared_ptr<CRoomItem>& door, int32_t count) : DoorAction(door), m_count(count) { }
    bool RunAction(CurrentCycle& cycle) override;
    int32_t m_count = 0;
};

// Shows the sub-menu beside its door in place of the open menu; the
// editor's current item stays as it is.
void ShowDoorSubMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<RoomItemDoorMenu>& menu);

// The main menu of the door's kind; null for an item that is no door.
std::shared_ptr<CItemMenu> CreateDoorMainMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& door);

} // namespace Tarvex::editor
