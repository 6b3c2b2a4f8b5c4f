#pragma once

// The window menus, whose rows the window's kind chooses ("Show line" for
// bays, an extra "Dimensions..." for skylights, the dimensions and EPC data
// rows for all), and the menus of five simple fittings: shower, sink, space,
// toilet and worktop. Every action holds its item weakly: once the item has
// gone it does nothing and reports itself handled.

#include <cstdint>
#include <memory>

#include "editor/CAction.h"
#include "editor/menus/ItemMenus.h"
#include "editor/menus/RoomItemMenu.h"

namespace Tarvex::editor {

class RoomItemWindowEditor;

class RoomItemWindowMenuMain : public RoomItemMenu {
public:
    RoomItemWindowMenuMain(std::shared_ptr<const RoomItemWindowEditor> windowEditor,
                           const std::shared_ptr<CRoomItem>& window)
        : RoomItemMenu(window), m_windowEditor(std::move(windowEditor)), m_window(window)
    {
    }

    // The rows the window's kind has (AddWindowMenuRows).
    void BuildMenu(CQVRBaseApp_Edit& editor) override;

    // Separator, "Dimensions...", "EPC Data..." (greyed until the EPC
    // dialogs are installed).
    void m_AddDimensionsAndEPCCommands(CQVRBaseApp_Edit& editor);
    // Separator, "Show line" (ticked only for a line of kind 1), separator.
    void m_AddWindowLineRows(CQVRBaseApp_Edit& editor);

    // Turns the window's line off (storing the value as the profile's
    // "WindowLine") or on again with the profile's value (1 when none).
    class WindowLine : public CAction {
    public:
        WindowLine(const std::shared_ptr<CRoomItem>& window, int32_t value) : m_window(window), m_value(value) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CRoomItem> m_window;
        int32_t m_value = 0;
    };
    class OpenWindowDimensionsMenu : public CAction {
    public:
        explicit OpenWindowDimensionsMenu(const std::shared_ptr<CRoomItem>& window) : m_window(window) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CRoomItem> m_window;
    };
    // Opens the window's EPC data dialog over its menu; greyed while no
    // dialog is given.
    class OpenWindowEPCDataDialog : public CAction {
    public:
        OpenWindowEPCDataDialog(const std::shared_ptr<CRoomItem>& window, OpenItemDialog open)
            : m_window(window), m_open(std::move(open))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override { return static_cast<bool>(m_open); }
        std::weak_ptr<CRoomItem> m_window;
        OpenItemDialog m_open;
    };

    // The window kind's editor (from the editor's table), which chooses the
    // rows.
    std::shared_ptr<const RoomItemWindowEditor> m_windowEditor;
    std::weak_ptr<CRoomItem> m_window;
};

// The main menu of normal windows: description and "On wall", the
// dimensions and EPC data rows, "Delete".
class RoomItemWindowNormalMenuMain : public RoomItemWindowMenuMain {
public:
    using RoomItemWindowMenuMain::RoomItemWindowMenuMain;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
};

// The rows of a bay or skylight menu by the window editor's kind; none for
// a normal window (its menu builds its own).
void AddWindowMenuRows(const RoomItemWindowEditor* windowEditor, CQVRBaseApp_Edit& editor,
                       RoomItemWindowMenuMain& menu);

// ---- simple fittings ------------------------------------------------------------------------------

// "Shower", "On wall", the mixer choice, "Delete".
class RoomItemShowerMenu : public RoomItemMenu {
public:
    using RoomItemMenu::RoomItemMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
};
// "Sink", "On wall", "Swap ends" for the plain and draining sinks, "Delete".
class RoomItemSinkMenu : public RoomItemMenu {
public:
    using RoomItemMenu::RoomItemMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
};
class RoomItemSpaceMenu : public RoomItemMenu {
public:
    using RoomItemMenu::RoomItemMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
};
// "Bidet" when the symbol's name holds "bidet", else "Toilet".
class RoomItemToiletMenu : public RoomItemMenu {
public:
    using RoomItemMenu::RoomItemMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
};
class RoomItemWorktop2Menu : public RoomItemMenu {
public:
    using RoomItemMenu::RoomItemMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
};

// The window or simple fitting's menu by the item's kind; null for other
// items.
std::shared_ptr<CItemMenu> CreateWindowOrFittingMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item);

} // namespace Tarvex::editor
