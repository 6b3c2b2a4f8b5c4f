#pragma once

// The menus of a room's title: the main menu (title and size display, text
// size, square-area membership, solid walls, global options, deleting the
// title or the room), the plan-wide title and size options, and the
// square-area group menu, with their actions. Every action holds its area,
// title or room weakly and does nothing (reporting itself handled) once that
// has gone.

#include <cstdint>
#include <memory>
#include <string>

#include "editor/CAction.h"
#include "editor/menus/RoomItemMenu.h"

class CFloor;
class CNamedArea;
class CQVRData;
class CRoom;
class CRoomItem;

namespace Tarvex::editor {

// The base of the title menus: the title item stays alive while its menu is
// open; a press on the title itself keeps the menu open.
class RoomItemTitleRoomMenu : public RoomItemMenu {
public:
    explicit RoomItemTitleRoomMenu(const std::shared_ptr<CRoomItem>& title) : RoomItemMenu(title), m_title(title) { }

    bool IsClickOnTarget(const ClickItem& target) const override;
    void BuildMenu(CQVRBaseApp_Edit& /*editor*/) override { }
    CMRect GetItemRect(CQVRBaseApp_Edit& editor) override;
    // No drag handles of a title beside its menu.
    void AddClickItems(CQVRBaseApp_Edit& /*editor*/, CClickList& /*list*/) override { }
    void OnArrowKey(CQVRBaseApp_Edit& /*editor*/, KeyboardState::Kind /*key*/) override { }

    // The named area of the title, shared through its room; null once gone.
    std::shared_ptr<CNamedArea> m_GetArea() const;

    std::shared_ptr<CRoomItem> m_title;
};

class RoomTitleMainMenu : public RoomItemTitleRoomMenu {
public:
    using RoomItemTitleRoomMenu::RoomItemTitleRoomMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;

    // The named area's actions.
    class AreaAction : public CAction {
    public:
        explicit AreaAction(const std::shared_ptr<CNamedArea>& area) : m_area(area) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CNamedArea> m_area;

    protected:
        virtual void m_Run(CQVRBaseApp_Edit& editor, CNamedArea& area, const std::shared_ptr<CRoom>& room) = 0;
    };
    class TitleOnPlan : public AreaAction {
    public:
        using AreaAction::AreaAction;

    protected:
        void m_Run(CQVRBaseApp_Edit& editor, CNamedArea& area, const std::shared_ptr<CRoom>& room) override;
    };
    class ToggleSizesOnPlan : public AreaAction {
    public:
        using AreaAction::AreaAction;

    protected:
        void m_Run(CQVRBaseApp_Edit& editor, CNamedArea& area, const std::shared_ptr<CRoom>& room) override;
    };
    class ToggleSizesInText : public AreaAction {
    public:
        using AreaAction::AreaAction;

    protected:
        void m_Run(CQVRBaseApp_Edit& editor, CNamedArea& area, const std::shared_ptr<CRoom>& room) override;
    };
    class CheckSizes : public AreaAction {
    public:
        using AreaAction::AreaAction;

    protected:
        void m_Run(CQVRBaseApp_Edit& editor, CNamedArea& area, const std::shared_ptr<CRoom>& room) override;
    };
    class DeleteThisNamedArea : public AreaAction {
    public:
        using AreaAction::AreaAction;

    protected:
        void m_Run(CQVRBaseApp_Edit& editor, CNamedArea& area, const std::shared_ptr<CRoom>& room) override;
    };
    // Opens the room names dialog for the area through the dialogs role;
    // nothing once the area has gone.
    class OpenRoomNames : public CAction {
    public:
        explicit OpenRoomNames(const std::shared_ptr<CNamedArea>& area) : m_area(area) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CNamedArea> m_area;
    };

    // The title's own text size: larger, smaller (by a tenth, within half
    // and twice the plan's base height, snapping to the base within a
    // twentieth of it) or reset to the base.
    class TitleSizeAction : public CAction {
    public:
        TitleSizeAction(const std::shared_ptr<CRoomItem>& title, int32_t step) : m_title(title), m_step(step) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CRoomItem> m_title;
        // 1 larger, -1 smaller, 0 reset.
        int32_t m_step = 0;
    };

    class IncludeExcludeFromSquareArea : public CAction {
    public:
        IncludeExcludeFromSquareArea(const std::shared_ptr<CRoom>& room, int32_t group) : m_room(room), m_group(group)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CRoom> m_room;
        int32_t m_group = 0;
    };

    // Replaces the open menu with the square-area group menu or the global
    // options of the title.
    class ShowSquareAreaGroupMenu : public CAction {
    public:
        explicit ShowSquareAreaGroupMenu(const std::shared_ptr<CRoomItem>& title) : m_title(title) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CRoomItem> m_title;
    };
    class GlobalTitleAndSizeOptions : public CAction {
    public:
        explicit GlobalTitleAndSizeOptions(const std::shared_ptr<CRoomItem>& title) : m_title(title) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CRoomItem> m_title;
    };

    // "Solid walls": the room becomes an outside area in no square area, or
    // an ordinary room in the main group.
    class External : public CAction {
    public:
        explicit External(const std::shared_ptr<CRoom>& room) : m_room(room) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CRoom> m_room;
    };

    class StartRoomTracker : public CAction {
    public:
        explicit StartRoomTracker(const std::shared_ptr<CRoom>& room) : m_room(room) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::shared_ptr<CRoom> m_room;
    };

    // Takes the room out of its floor; with the flag set the change is
    // marked "Delete room". A room without a face in the floor mesh stays
    // and the problem alert is shown.
    class DeleteSpecificRoom : public CAction {
    public:
        DeleteSpecificRoom(const std::shared_ptr<CFloor>& floor, const std::shared_ptr<CRoom>& room, bool markChange)
            : m_floor(floor), m_room(room), m_markChange(markChange)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CFloor> m_floor;
        std::weak_ptr<CRoom> m_room;
        bool m_markChange = true;
    };
};

class RoomTitleGlobalOptionsMenu : public RoomItemTitleRoomMenu {
public:
    using RoomItemTitleRoomMenu::RoomItemTitleRoomMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
};

class RoomTitleSquareAreaGroup : public RoomItemTitleRoomMenu {
public:
    using RoomItemTitleRoomMenu::RoomItemTitleRoomMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
};

// Opens (or opens again) the main menu of a room title in place of the open
// menu.
class ShowMainMenu : public CAction {
public:
    explicit ShowMainMenu(std::shared_ptr<CRoomItem> title) : m_title(std::move(title)) { }
    bool RunAction(CurrentCycle& cycle) override;
    std::shared_ptr<CRoomItem> m_title;
};

// The plan-wide title height: "larger" or "smaller" by a tenth.
class FontOptions : public CAction {
public:
    explicit FontOptions(std::string text) : m_text(std::move(text)) { }
    bool RunAction(CurrentCycle& cycle) override;
    std::string m_text;
};

// The plan-wide size format and size order; both are remembered as the
// defaults of new plans.
class SizeSettings : public CAction {
public:
    SizeSettings(bool metres, bool feet) : m_metres(metres), m_feet(feet) { }
    bool RunAction(CurrentCycle& cycle) override;
    bool m_metres = true;
    bool m_feet = true;
};
class SizeFirst : public CAction {
public:
    explicit SizeFirst(bool largestFirst) : m_largestFirst(largestFirst) { }
    bool RunAction(CurrentCycle& cycle) override;
    bool m_largestFirst = false;
};

// Puts the room into a square-area group and rebuilds the open menu.
class ChangeGroup : public CAction {
public:
    ChangeGroup(const std::shared_ptr<CRoom>& room, int32_t group) : m_room(room), m_group(group) { }
    bool RunAction(CurrentCycle& cycle) override;
    std::weak_ptr<CRoom> m_room;
    int32_t m_group = 0;
};

// Opens the dialog that names another group for the room, in place of the
// open dialogs and of the menu.
class OtherGroup : public CAction {
public:
    explicit OtherGroup(const std::shared_ptr<CRoom>& room) : m_room(room) { }
    bool RunAction(CurrentCycle& cycle) override;
    std::weak_ptr<CRoom> m_room;
};

// The plan's base title height: its baseTextHeight, else derived from its
// font size.
int32_t BaseTitleHeight(const CQVRData& plan);
// The title's own height after a larger (1) or smaller (-1) step from its
// current one (0 = the base b): capped at 2 b and b / 2, 0 within b / 20 of b.
int32_t StepTitleSize(int32_t current, int32_t base, int32_t step);

// Writes the plan's size format and order as the defaults of new plans and
// redraws every title in the new format.
void ApplyGlobalSizeSettings(CQVRBaseApp_Edit& editor);
// Refreshes the current floor after a room left it.
void RefreshFloorAfterRoomDeleted(CQVRBaseApp_Edit& editor, CQVRData& plan);

// The title menu of the room's main named area; null without one.
std::shared_ptr<CAction> MakeRoomTitleMenuAction(const std::shared_ptr<CRoom>& room);

} // namespace Tarvex::editor
