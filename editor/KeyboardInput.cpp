// Key releases: the order in which a key is offered to whatever has the
// keyboard, the general keys and the item shortcuts.

#include <memory>
#include <vector>

#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CatalogueServices.h"
#include "editor/ClickItem.h"
#include "editor/CloudServices.h"
#include "editor/CurrentCycle.h"
#include "editor/IEditorFactory.h"
#include "editor/InputServices.h"
#include "editor/ItemMenuServices.h"
#include "editor/KeyboardState.h"
#include "editor/PointerEvents.h"
#include "editor/RoomToolServices.h"
#include "editor/UiServices.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"

namespace Tarvex::editor {

namespace {

void ForgetPendingShortcut(CQVRBaseApp_Edit& editor) { editor.m_state->m_pendingShortcutKey.reset(); }

// Keys that an open item menu takes: Enter, Escape, Left and Right always
// count as used; Delete and Backspace only when the menu used them.
bool OfferToItemMenu(CurrentCycle& cycle, InputItemMenu& menu, const KeyboardState& key)
{
    switch (key.m_kind) {
    case KeyboardState::Enter:
    case KeyboardState::Escape:
    case KeyboardState::Left:
    case KeyboardState::Right:
        menu.m_OnKey(cycle, key);
        return true;
    case KeyboardState::Delete:
    case KeyboardState::Backspace:
        return menu.m_OnKey(cycle, key);
    default:
        return false;
    }
}

// The key code of a letter, as the platform reports it.
constexpr int32_t KeyCode(char letter) { return static_cast<int32_t>(letter); }

} // namespace

bool CheckGeneralKeys(CurrentCycle& cycle, const KeyboardState& key, int32_t keyCode)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    InputServices& services = editor.m_GetInputServices();
    AppState& state = *editor.m_state;
    CQVRData* plan = editor.m_GetData();
    const int32_t modifiers = key.m_modifiers;
    const bool ctrl = (modifiers & KeyboardState::s_ctrl) != 0;
    const bool ctrlShift = ctrl && (modifiers & KeyboardState::s_shift) != 0;

    if (key.m_kind == KeyboardState::Undo) {
        editor.m_SetCursorKind(2);
        services.m_Undo(editor);
        editor.m_SetCursorKind(0);
        return true;
    }
    if (key.m_kind == KeyboardState::Character && key.m_char == 'Q' && modifiers == 0) {
        const std::shared_ptr<CFloor> floor = plan ? plan->m_GetCurrentFloor() : nullptr;
        if (floor && floor->m_mesh && !state.m_tracker && !editor.m_IsEnergyViewOn()) {
            if (std::shared_ptr<CAction> start = editor.m_GetRoomToolServices().m_MakeQuickDrawStart()) {
                editor.m_QueueActionWithSource(std::move(start), "CheckGeneralKeys-Q");
                editor.m_WakeUp();
            }
        }
        // Not used: the key still goes on to the shortcuts.
        return false;
    }
    if (ctrl && key.m_kind == KeyboardState::Character && (key.m_char == '+' || key.m_char == '-')) {
        PointerEvents& pointer = editor.m_pointerEvents;
        if (editor.m_IsPlanOpen() && !pointer.m_buttonDown && !editor.m_GetCatalogueServices().m_IsAddingItem(editor)) {
            const double factor = key.m_char == '+' ? 1.2 : 0.8;
            pointer.m_OnZoom(editor, plan->m_mapping.m_zoomFactor * factor, pointer.m_currentPixel);
            cycle.m_RunCycle();
            editor.m_InvalidateDirtyLayers(cycle);
        }
        return false;
    }
    if (ctrlShift && keyCode == KeyCode('I')) {
        editor.m_diagnosticOverlay = !editor.m_diagnosticOverlay;
        FullRedraw(editor);
        return true;
    }
    if (ctrlShift && keyCode == KeyCode('L')) {
        FullRedraw(editor);
        return true;
    }
    if (ctrlShift && keyCode == KeyCode('U')) {
        editor.m_GetCloudServices().m_UploadLocalDataFiles(cycle);
        return true;
    }
    return false;
}

void CurrentCycle::m_OnKey(int32_t keyCode, int32_t modifiers)
{
    CQVRBaseApp_Edit& editor = m_GetApp();
    AppState& state = *editor.m_state;

    KeyboardState key;
    std::unique_ptr<KeyboardInterpreter> interpreter;
    if (editor.m_factory)
        interpreter = editor.m_factory->m_CreateKeyboardInterpreter();
    if (interpreter) {
        key = interpreter->m_ToKeyboardState(keyCode, modifiers);
        state.m_keyModifiers = interpreter->m_GetModifiers(modifiers);
    } else {
        state.m_keyModifiers = 0;
    }

    if (InputDialog* top = editor.m_GetTopDialog()) {
        // The one dialog over an editor without a plan (the start screen)
        // stands in for the empty editor: the general keys with Ctrl and
        // Shift (the diagnostic overlay, a redraw, the upload of the local
        // data files) still work over it.
        const bool ctrlShift = (key.m_modifiers & KeyboardState::s_ctrl) != 0
                               && (key.m_modifiers & KeyboardState::s_shift) != 0;
        if (ctrlShift && !editor.m_IsPlanOpen() && editor.m_GetUiServices().m_GetDialogs(editor).size() == 1
            && CheckGeneralKeys(*this, key, keyCode)) {
            ForgetPendingShortcut(editor);
            editor.m_FinishCycleAndSaveUndo(*this);
            return;
        }
        // An open dialog takes every other key.
        top->m_OnKey(*this, key);
        editor.m_FinishCycleAndSaveUndo(*this);
        return;
    }
    if (!editor.m_IsPlanOpen()) {
        if (!CheckGeneralKeys(*this, key, keyCode))
            return;
        ForgetPendingShortcut(editor);
        editor.m_FinishCycleAndSaveUndo(*this);
        return;
    }

    bool used = false;
    bool numberPadUsed = false;
    if (editor.m_IsNumberPadOpen()) {
        numberPadUsed = editor.m_GetUiServices().m_NumberPadOnKey(*this, key);
        used = numberPadUsed;
        if (used)
            ForgetPendingShortcut(editor);
    }
    // A key the pad left (Enter or Backspace on an empty entry, the room
    // creator's keys) goes on to the item menu or the room tool.
    if (!used) {
        if (InputItemMenu* menu = editor.m_GetItemMenuServices().m_GetItemMenu(editor))
            used = OfferToItemMenu(*this, *menu, key);
        else if (editor.m_IsRoomCreatorRunning())
            used = editor.m_GetRoomToolServices().m_RoomCreatorOnKey(*this, key);
        else if (editor.m_IsQuickDrawRunning())
            used = editor.m_GetRoomToolServices().m_QuickDrawOnKey(*this, key);
    }

    if (!numberPadUsed) {
        if (used) {
            ForgetPendingShortcut(editor);
        } else if (CheckGeneralKeys(*this, key, keyCode)) {
            used = true;
            ForgetPendingShortcut(editor);
        } else if ((key.m_kind == KeyboardState::ShiftKey || key.m_modifiers != 0) && editor.m_GetCatalogueServices().m_IsAddingItem(editor)) {
            // The ghost of the item being added follows the new modifiers.
            PointerEvents& pointer = editor.m_pointerEvents;
            const CMPoint real = pointer.m_currentPixel;
            pointer.m_currentPixel = real - CMPoint(1, 1);
            if (!editor.m_HasModeFlag()) {
                pointer.m_OnPointerMove(real, pointer.m_buttonDown, *this);
                editor.m_InvalidateDirtyLayers(*this);
            }
            ForgetPendingShortcut(editor);
            used = true;
        } else {
            // The targets on screen, topmost first; copied, since a target's
            // key handler may empty the list.
            const std::vector<std::shared_ptr<ClickItem>> items = editor.m_GetClickList().m_GetItems();
            for (auto it = items.rbegin(); it != items.rend() && !used; ++it)
                used = (*it)->m_Flag9(*this, key);
        }
    }

    if (editor.m_IsDialogOpen())
        ForgetPendingShortcut(editor);
    else if (!used)
        m_CheckItemShortcuts(key);
    editor.m_FinishCycleAndSaveUndo(*this);
}

void CurrentCycle::m_CheckItemShortcuts(const KeyboardState& key)
{
    CQVRBaseApp_Edit& editor = m_GetApp();
    AppState& state = *editor.m_state;
    std::vector<KeyboardState> keys;
    const bool hadPending = state.m_pendingShortcutKey && state.m_pendingShortcutKey->m_kind != KeyboardState::Other;
    if (hadPending)
        keys.push_back(*state.m_pendingShortcutKey);
    keys.push_back(key);

    if (editor.m_IsRoomCreatorRunning() || editor.m_IsQuickDrawRunning())
        return;
    const CQVRData* plan = editor.m_GetData();
    const std::shared_ptr<CFloor> floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    bool hasRoom = false;
    if (floor)
        for (const auto& room : floor->m_rooms)
            if (room && room->m_isCupboard == 0)
                hasRoom = true;
    if (!hasRoom)
        return;

    const bool wasAddingByShortcut = state.m_addingByShortcut;
    state.m_addingByShortcut = true;
    bool several = false;
    if (!editor.m_GetCatalogueServices().m_StartItemByShortcut(editor, keys, several)) {
        state.m_addingByShortcut = wasAddingByShortcut;
        return;
    }
    // A second key chooses among shortcuts that begin with this one.
    if (!hadPending && several)
        state.m_pendingShortcutKey = std::make_shared<KeyboardState>(key);
}

} // namespace Tarvex::editor
