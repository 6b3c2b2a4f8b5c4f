/*
 * Fills the item menus of stairs and carries out the choices of their "More..." menu.
 * CreateStairsMenu picks the start or end menu by side, and BuildMenu adds rows whose ticks and
 * texts come from the item's present state. Menus and actions hold the item weakly and lock it on
 * use, so for a deleted item the menus stay empty and the actions do nothing. A "More..." change
 * writes one field and then calls AfterChange, which rebuilds the parts and marks the plan
 * changed.
 */
#include "editor/menus/StairsMenus.h"

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/StairsActions.h"
#include "editor/items/StairsEditors.h"
#include "editor/menus/ItemMenuHost.h"
#include "model/items/stairs/CRoomItemStairs.h"
#include "model/items/stairs/RoomItemStairsNormal.h"
#include "strings/Strings.h"

namespace Tarvex::editor {

namespace {

// The text is named by a pointer to a Strings method, so the method is called only when a string
// table is there; otherwise the English fallback is shown.
std::string Text(CQVRBaseApp_Edit& editor, std::string (Strings::*text)() const, const char* fallback)
{
    const Strings* strings = editor.m_GetStrings();
    return strings ? (strings->*text)() : std::string(fallback);
}

// The flag is the direction of the walk, not of the stairs: the end menu passes the opposite of
// what the start menu passes.
std::string WalkText(CQVRBaseApp_Edit& editor, bool up)
{
    return up ? Text(editor, &Strings::m_GoUpstairs, "Go upstairs...")
              : Text(editor, &Strings::m_GoDownstairs, "Go downstairs...");
}

// Opens the "More..." menu of the stairs as the item menu is opened.
void OpenMoreMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    auto menu = std::make_shared<StairsMoreMenu>(item);
    OpenItemMenu(editor, std::move(menu), std::make_unique<Tarvex::MenuLayoutFloating>(GetItemMenuPlacement(item)),
                 item);
    editor.m_state->m_menuItem = item;
    InvalidateWholeView(editor);
    editor.m_layers->m_main.m_SetChanged(0);
}

// Rebuilds the stairs after a "More..." change and marks it.
void AfterChange(CQVRBaseApp_Edit& editor, CRoomItem& item, const char* label)
{
    // The changed field must be written before this call. The parts are rebuilt first and the
    // cached drawing dropped after, so that the next drawing is made from the new parts.
    item.m_RebuildParts();
    item.m_ClearCachedDrawing();
    editor.m_SetChanged(label);
}

} // namespace

void StairsStartMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return;
    // Subtype 0 means stairs that lead up and 1 stairs that lead down, as the radio rows below
    // show. From the start side, subtype 1 therefore gives "Go downstairs...".
    m_AddCommand(WalkText(editor, item->m_subType == 0), std::make_shared<WalkStairs>(item));
    AddStairsMoreCommand(editor, item, *this);
    m_AddSeparator();
    m_AddRadioButton(Text(editor, &Strings::m_StairsLeadUp, "Stairs lead up"), item->m_subType == 0,
                     std::make_shared<ItemEditor::SelectSubType>(item, 0));
    m_AddRadioButton(Text(editor, &Strings::m_StairsLeadDown, "Stairs lead down"), item->m_subType == 1,
                     std::make_shared<ItemEditor::SelectSubType>(item, 1));
    m_AddSeparator();
    m_AddCheckbox(Text(editor, &Strings::m_ShowArrow, "Show arrow"), item->m_special == 1,
                  std::make_shared<ToggleArrow>(item));
    m_AddSeparator();
    m_AddDescriptionCommand(editor, item);
    m_AddDeleteCommand(editor, item);
}

void StairsEndMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return;
    // Seen from the floor reached, the walk goes the other way.
    m_AddCommand(WalkText(editor, item->m_subType != 0), std::make_shared<WalkStairs>(item));
    // The setting is kept as text, and only the exact value "1" ticks the row.
    m_AddCheckbox("Preview 3D Stairwells", editor.m_settings.m_Get("preview_stairwell") == "1",
                  std::make_shared<PreviewStairwells>(item));
    m_AddCheckbox(Text(editor, &Strings::m_Edit3DStairwell, "Edit 3D Stairwell"), IsEditingStairwell(editor),
                  std::make_shared<EditStairwell>(item));
    // The row is left out for items that are not CRoomItemStairs and for a stairwell whose back
    // value is 0 or less.
    if (const auto* stairs = dynamic_cast<const CRoomItemStairs*>(item.get()); stairs && stairs->m_stairwell.back > 0)
        m_AddCommand(Text(editor, &Strings::m_Reset3DStairwell, "Reset 3D Stairwell"),
                     std::make_shared<ResetStairwell>(item));
    m_AddSeparator();
    m_AddDescriptionCommand(editor, item);
}

// A deleted item locks to null, which AddStairsMoreMenuRows accepts by adding no rows.
void StairsMoreMenu::BuildMenu(CQVRBaseApp_Edit& editor) { AddStairsMoreMenuRows(editor, m_item.lock(), *this); }

std::shared_ptr<CItemMenu> CreateStairsMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    if (!item || !GetStairsFloor(*item))
        return nullptr;
    if (IsStairsStartSide(editor.m_GetData(), *item))
        return std::make_shared<StairsStartMenu>(item);
    return std::make_shared<StairsEndMenu>(item);
}

void AddStairsMoreCommand(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item, CItemMenu& menu)
{
    // This is the same type test as in AddStairsMoreMenuRows, so the row is not offered for an
    // item whose "More..." menu would be empty.
    if (!item || !dynamic_cast<const Tarvex::RoomItemStairsNormal*>(item.get()))
        return;
    menu.m_AddCommand(Text(editor, &Strings::m_More, "More..."), std::make_shared<ShowMoreMenu>(item));
}

void AddStairsMoreMenuRows(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item, CItemMenu& menu)
{
    const auto* stairs = item ? dynamic_cast<const Tarvex::RoomItemStairsNormal*>(item.get()) : nullptr;
    if (!stairs)
        return;
    // The comparison is strict: with a width of 1000 the limit is 800, so a depth of 801 can offer
    // the row and a depth of 800 cannot.
    if (stairs->m_depth > 0.8 * stairs->m_GetStairWidth() && GetStairsLayoutKind(*stairs) != 3)
        menu.m_AddCheckbox(Text(editor, &Strings::m_AngledTurn, "Angled turn"), stairs->m_angledTurn != 0,
                           std::make_shared<ChangeStairsAngledTurn>(item));
    menu.m_AddCheckbox(Text(editor, &Strings::m_InnerRail, "Inner rail"), stairs->m_innerRail != 0,
                       std::make_shared<ChangeStairsInnerRail>(item));
    menu.m_AddSeparator();
    // One value serves both as the test for the tick and as what the action stores, so the two
    // cannot drift apart. With m_firstStep at 1, only "Both sides" is ticked.
    const auto step = [&](std::string (Strings::*text)() const, const char* fallback, int32_t value) {
        menu.m_AddRadioButton(Text(editor, text, fallback), stairs->m_firstStep == value,
                              std::make_shared<ChangeStairsFirstStep>(item, value));
    };
    step(&Strings::m_Standard1stStep, "Standard 1st step", 0);
    step(&Strings::m_BothSides, "Both sides", 1);
    step(&Strings::m_NoFirstStep, "No first step", 2);
    menu.m_AddSeparator();
    menu.m_AddCommand(Text(editor, &Strings::m_MainMenu, "Main menu..."), std::make_shared<MainMenu>(item));
}

bool ShowMoreMenu::RunAction(CurrentCycle& cycle)
{
    if (const std::shared_ptr<CRoomItem> item = m_item.lock())
        OpenMoreMenu(cycle.m_GetApp(), item);
    return true;
}

bool ChangeStairsAngledTurn::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    // A dynamic_cast of a null pointer gives null, so the single test below covers both a deleted
    // item and one of another type.
    auto* stairs = dynamic_cast<Tarvex::RoomItemStairsNormal*>(item.get());
    if (!stairs)
        return true;
    stairs->m_angledTurn = stairs->m_angledTurn == 0 ? 1 : 0;
    AfterChange(cycle.m_GetApp(), *stairs, "Toggle angled turn");
    // The open menu was built from the old flag; opening it anew makes the tick follow the change.
    OpenMoreMenu(cycle.m_GetApp(), item);
    return true;
}

bool ChangeStairsInnerRail::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    auto* stairs = dynamic_cast<Tarvex::RoomItemStairsNormal*>(item.get());
    if (!stairs)
        return true;
    stairs->m_innerRail = stairs->m_innerRail == 0 ? 1 : 0;
    AfterChange(cycle.m_GetApp(), *stairs, "Toggle inner rail");
    return true;
}

bool ChangeStairsFirstStep::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    auto* stairs = dynamic_cast<Tarvex::RoomItemStairsNormal*>(item.get());
    if (!stairs)
        return true;
    // The value is stored as given, and the radio rows supply 0, 1 or 2. Picking the row already
    // ticked still rebuilds the stairs and marks a change.
    stairs->m_firstStep = m_value;
    AfterChange(cycle.m_GetApp(), *stairs, "Toggle first step");
    OpenMoreMenu(cycle.m_GetApp(), item);
    return true;
}

} // namespace Tarvex::editor
