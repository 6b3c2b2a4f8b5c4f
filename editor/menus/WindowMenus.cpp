/*
 * Builds the menus of windows and simple fittings and runs the window rows' actions.
 * CreateWindowOrFittingMenu picks the menu class from the item's kind; BuildMenu then locks the
 * item and adds the rows, or adds none if the item has gone. Normal windows build their rows
 * themselves, while the other windows go through AddWindowMenuRows, which looks at the type of the
 * window editor handed over at creation. Values changed by a row live in the item, apart from the
 * line setting, which is also kept in the profile.
 */
#include "editor/menus/WindowMenus.h"

#include <string>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/OpeningEditors.h"
#include "editor/menus/DimensionsMenu.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemTypes.h"
#include "strings/Strings.h"

namespace Tarvex::editor {

namespace {

const Strings& WindowMenuStrings(CQVRBaseApp_Edit& editor) { return editor.m_GetStringsTable(); }

// Title, separator, "On wall", separator: how every simple fitting's menu
// starts.
void AddFittingHead(RoomItemMenu& menu, CQVRBaseApp_Edit& editor, const std::string& title,
                    const std::shared_ptr<CRoomItem>& item)
{
    menu.m_AddTitle(title);
    menu.m_AddSeparator();
    menu.m_AddAttachCommand(editor, item);
    menu.m_AddSeparator();
}

} // namespace

// ---- windows --------------------------------------------------------------------------------------

void RoomItemWindowMenuMain::BuildMenu(CQVRBaseApp_Edit& editor)
{
    // The window editor may be null here; AddWindowMenuRows then adds no rows.
    if (!m_window.expired())
        AddWindowMenuRows(m_windowEditor.get(), editor, *this);
}

void RoomItemWindowNormalMenuMain::BuildMenu(CQVRBaseApp_Edit& editor)
{
    // The window editor is not consulted, since a normal window's rows don't depend on it.
    if (m_window.expired())
        return;
    m_AddDescriptionAndAttachCommands(editor);
    m_AddWindowCommandsAndDelete(editor);
}

void RoomItemWindowMenuMain::m_AddDimensionsAndEPCCommands(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> window = m_window.lock();
    if (!window)
        return;
    m_AddSeparator();
    m_AddCommand(WindowMenuStrings(editor).m_Dimensions(), std::make_shared<OpenWindowDimensionsMenu>(window));
    // Without the table of menus the action gets an empty dialog function, so its IsEnabled
    // returns false and the row is greyed.
    ItemMenus* menus = FindItemMenus(editor);
    m_AddCommand("EPC Data...", std::make_shared<OpenWindowEPCDataDialog>(
                                    window, menus ? menus->m_openWindowEpcDataDialog : OpenItemDialog()));
}

void RoomItemWindowMenuMain::m_AddWindowLineRows(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> window = m_window.lock();
    if (!window)
        return;
    m_AddSeparator();
    // The 0 is the value stored when the line is turned off; turning it on takes the value from
    // the profile instead.
    m_AddCheckbox(WindowMenuStrings(editor).m_ShowLine(), window->m_special == 1,
                  std::make_shared<WindowLine>(window, 0));
    m_AddSeparator();
}

void AddWindowMenuRows(const RoomItemWindowEditor* windowEditor, CQVRBaseApp_Edit& editor,
                       RoomItemWindowMenuMain& menu)
{
    const std::shared_ptr<CRoomItem> window = menu.m_window.lock();
    if (!window)
        return;
    // The editor's class decides, not the item's kind, so a new kind of window gets rows here only
    // if its editor derives from one of these two. A null editor fails both casts.
    if (dynamic_cast<const RoomItemWindowBayEditor*>(windowEditor)) {
        menu.m_AddDescriptionAndAttachCommands(editor);
        menu.m_AddWindowLineRows(editor);
        menu.m_AddWindowCommandsAndDelete(editor);
    } else if (dynamic_cast<const RoomItemWindowSkylightEditor*>(windowEditor)) {
        menu.m_AddDescriptionAndAttachCommands(editor);
        // Skylights use the general dimensions menu of room items directly, not the window's own
        // OpenWindowDimensionsMenu.
        menu.m_AddCommand(WindowMenuStrings(editor).m_Dimensions(),
                          std::make_shared<RoomItemDimensionsMenu::OpenDimensionsMenu>(window));
        menu.m_AddWindowCommandsAndDelete(editor);
    }
}

bool RoomItemWindowMenuMain::WindowLine::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> window = m_window.lock();
    if (!window)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The current state of the window, not the tick in the menu, decides the direction. From 1,
    // the first run stores 0 in the window and the profile; the next reads that 0 back and turns
    // it into 1.
    if (window->m_GetSpecial() != 0) {
        window->m_special = m_value;
        editor.m_WriteProfileInt("Settings", "WindowLine", window->m_special);
    } else {
        window->m_special = editor.m_GetProfileInt("Settings", "WindowLine", 1);
        // A stored 0 means the line was last turned off, so taking it as it is would leave the
        // line off and the row without effect.
        if (window->m_special == 0)
            window->m_special = 1;
    }
    // Reopened only after the value has changed, since the tick is worked out when the rows are
    // built.
    ItemEditor::ReopenItemMenuFloating(editor, window);
    window->m_ClearCachedDrawing();
    FullRedraw(editor);
    return true;
}

bool RoomItemWindowMenuMain::OpenWindowDimensionsMenu::RunAction(CurrentCycle& cycle)
{
    // Runs the general action on the spot through a temporary and passes on its result, so both
    // ways to the dimensions menu behave alike.
    if (const std::shared_ptr<CRoomItem> window = m_window.lock())
        return RoomItemDimensionsMenu::OpenDimensionsMenu(window).RunAction(cycle);
    return true;
}

bool RoomItemWindowMenuMain::OpenWindowEPCDataDialog::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> window = m_window.lock();
    // An empty std::function throws when called, so the check is repeated here and doesn't rely on
    // the row being greyed.
    if (!window || !m_open)
        return true;
    // The dialog opens over the window's menu, which stays in its slot.
    m_open(cycle.m_GetApp(), window);
    return true;
}

// ---- simple fittings ------------------------------------------------------------------------------

void RoomItemShowerMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return;
    const Strings& strings = WindowMenuStrings(editor);
    AddFittingHead(*this, editor, strings.m_Shower(), item);
    // The three buttons stand for mixer types 0, 1 and 2, and each compares the item's current
    // type with its own number, so one at most is marked. A new type needs its own button, or none
    // is marked for it.
    m_AddTitle(strings.m_Mixer2());
    m_AddRadioButton(strings.m_None3(), item->m_mixerType == 0, std::make_shared<ItemEditor::MixerType>(item, 0));
    m_AddRadioButton(strings.m_Cubicle(), item->m_mixerType == 1, std::make_shared<ItemEditor::MixerType>(item, 1));
    m_AddRadioButton(strings.m_OverBath2(), item->m_mixerType == 2, std::make_shared<ItemEditor::MixerType>(item, 2));
    m_AddSeparator();
    m_AddDeleteCommand(editor, item);
}

void RoomItemSinkMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return;
    const Strings& strings = WindowMenuStrings(editor);
    AddFittingHead(*this, editor, strings.m_Sink(), item);
    // The symbol's exact name decides, not the item's kind: a butler sink shares this menu but
    // gets the row only if its symbol bears one of these two names.
    if (item->m_scriptName == "sink" || item->m_scriptName == "sink_drain")
        m_AddCommand(strings.m_SwapEnds(), std::make_shared<ItemEditor::ToggleOpening>(item));
    m_AddDeleteCommand(editor, item);
}

void RoomItemSpaceMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return;
    AddFittingHead(*this, editor, WindowMenuStrings(editor).m_Space(), item);
    m_AddDeleteCommand(editor, item);
}

void RoomItemToiletMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return;
    const Strings& strings = WindowMenuStrings(editor);
    // The match is case-sensitive and may lie anywhere in the name, so "wall_bidet" counts and
    // "Bidet" does not.
    const bool bidet = item->m_scriptName.find("bidet") != std::string::npos;
    AddFittingHead(*this, editor, bidet ? strings.m_Bidet() : strings.m_Toilet(), item);
    m_AddDeleteCommand(editor, item);
}

void RoomItemWorktop2Menu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return;
    AddFittingHead(*this, editor, WindowMenuStrings(editor).m_Worktop(), item);
    m_AddDeleteCommand(editor, item);
}

std::shared_ptr<CItemMenu> CreateWindowOrFittingMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    if (!item)
        return nullptr;
    // Kinds that share a menu class are grouped, and a type number outside the listed kinds
    // reaches the default and gives null.
    switch (static_cast<ItemKind>(item->m_GetItemType())) {
    case ItemKind::WindowNormal:
    case ItemKind::WindowAngledBay:
    case ItemKind::WindowBow:
    case ItemKind::WindowSquareBay:
    case ItemKind::WindowSkylight: {
        ItemEditors* editors = FindItemEditors(editor);
        // Either the table or the entry for this type may be missing; the cast below turns a null
        // or an editor of another class into null, and the menu is still created.
        const std::shared_ptr<RoomItemExtenderEditor> typeEditor
            = editors ? editors->m_GetEditorForType(item->m_GetItemType()) : nullptr;
        const auto windowEditor = std::dynamic_pointer_cast<const RoomItemWindowEditor>(typeEditor);
        // Normal windows need the derived class because AddWindowMenuRows has no rows for them.
        if (item->m_GetItemType() == ToInt(ItemKind::WindowNormal))
            return std::make_shared<RoomItemWindowNormalMenuMain>(windowEditor, item);
        return std::make_shared<RoomItemWindowMenuMain>(windowEditor, item);
    }
    case ItemKind::Shower:
        return std::make_shared<RoomItemShowerMenu>(item);
    case ItemKind::Sink:
    case ItemKind::SinkButler:
        return std::make_shared<RoomItemSinkMenu>(item);
    case ItemKind::Space:
        return std::make_shared<RoomItemSpaceMenu>(item);
    case ItemKind::Toilet:
        return std::make_shared<RoomItemToiletMenu>(item);
    case ItemKind::Worktop:
    case ItemKind::Worktop2:
        return std::make_shared<RoomItemWorktop2Menu>(item);
    default:
        return nullptr;
    }
}

} // namespace Tarvex::editor
