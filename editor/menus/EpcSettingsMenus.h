#pragma once

// The current room's energy settings menu, opened above the "EPC Settings"
// link at the bottom right of the view (extension, habitable, heated,
// ceiling height, lights, room in roof), and the ceiling height menu that
// offers the heights already used on the room's floor. Both are built once
// when opened; a change queues the menu again so that it shows the new
// state.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CMRect.h"
#include "editor/CAction.h"
#include "editor/menus/ItemMenuRows.h"

class CFloor;
class CRoom;

namespace Tarvex {

class EpcSettingsMenu : public editor::CItemMenu {
public:
    explicit EpcSettingsMenu(const CMRect& itemRect) : m_itemRect(itemRect) { }
    bool IsClickOnTarget(const editor::ClickItem& /*target*/) const override { return false; }
    CMRect GetItemRect(CQVRBaseApp_Edit& /*editor*/) override { return m_itemRect; }
    // The rows for the plan's current room.
    void m_BuildRows(CQVRBaseApp_Edit& editor);

    // Each works on the plan's current room when it runs.
    class RoomSetting : public CAction {
    public:
        bool RunAction(editor::CurrentCycle& cycle) override;

    protected:
        virtual void m_Run(editor::CurrentCycle& cycle, const std::shared_ptr<CRoom>& room) = 0;
    };
    class Habitable : public RoomSetting {
    protected:
        void m_Run(editor::CurrentCycle& cycle, const std::shared_ptr<CRoom>& room) override;
    };
    class Heated : public RoomSetting {
    protected:
        void m_Run(editor::CurrentCycle& cycle, const std::shared_ptr<CRoom>& room) override;
    };
    class RoomInRoof : public RoomSetting {
    protected:
        void m_Run(editor::CurrentCycle& cycle, const std::shared_ptr<CRoom>& room) override;
    };
    class MeasureCeilingHeight : public RoomSetting {
    protected:
        void m_Run(editor::CurrentCycle& cycle, const std::shared_ptr<CRoom>& room) override;
    };
    // The extension and lights dialogs of the current room, opened by the
    // EPC role; greyed while it cannot open them.
    class ChangeExtension : public CAction {
    public:
        explicit ChangeExtension(CQVRBaseApp_Edit& editor) : m_editor(&editor) { }
        bool IsEnabled() override;
        bool RunAction(editor::CurrentCycle& cycle) override;
        CQVRBaseApp_Edit* m_editor;
    };
    class Lights : public ChangeExtension {
    public:
        using ChangeExtension::ChangeExtension;
        bool RunAction(editor::CurrentCycle& cycle) override;
    };
    class ShowCeilingHeightMenu : public CAction {
    public:
        bool RunAction(editor::CurrentCycle& cycle) override;
    };

    CMRect m_itemRect;
};

class CeilingHeightMenu : public editor::CItemMenu {
public:
    explicit CeilingHeightMenu(const CMRect& itemRect) : m_itemRect(itemRect) { }
    bool IsClickOnTarget(const editor::ClickItem& /*target*/) const override { return false; }
    CMRect GetItemRect(CQVRBaseApp_Edit& /*editor*/) override { return m_itemRect; }
    void m_BuildRows(CQVRBaseApp_Edit& editor);

    // Gives the current room the height and every room of its floor without
    // one the height as taken over; the menu shows again.
    class ChooseCeilingHeight : public CAction {
    public:
        explicit ChooseCeilingHeight(int32_t height) : m_height(height) { }
        bool RunAction(editor::CurrentCycle& cycle) override;
        int32_t m_height = 0;
    };
    // The number pad for the room's height; nothing once the room has gone.
    class MeasureCeilingHeight : public CAction {
    public:
        explicit MeasureCeilingHeight(const std::shared_ptr<CRoom>& room) : m_room(room) { }
        bool IsEnabled() override;
        bool RunAction(editor::CurrentCycle& cycle) override;
        std::weak_ptr<CRoom> m_room;
    };

    CMRect m_itemRect;
};

// The ceiling heights offered on the floor: the distinct heights of its
// rooms (taken-over ones as their value), the five greatest at most,
// smallest first.
std::vector<int32_t> GetFloorCeilingHeights(const CFloor& floor);

// The refresh after a room's energy flag changed: its title and heat-loss
// sections start afresh (the entries on its own stretches of the floor's
// straights; a neighbour's stretch of a side they share keeps its entries),
// the plan is recalculated without moving the view.
void RefreshAfterRoomEpcChange(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room);

// The screen rectangle of the bottom-right link with the text; false while
// the link is not shown.
bool FindBottomRightLink(CQVRBaseApp_Edit& editor, const std::string& text, CMRect& rect);
// Opens the menu above its link in place of the open menu.
void OpenBottomRightMenu(CQVRBaseApp_Edit& editor, std::shared_ptr<editor::CItemMenu> menu);

// Opens the energy settings menu above the "EPC Settings" link; nothing
// while the link is not shown.
class OpenEPCSettingsMenu : public CAction {
public:
    bool RunAction(editor::CurrentCycle& cycle) override;
};

} // namespace Tarvex
