/*
 * Turns desktop key codes into key records and tests such records against shortcut texts.
 * DesktopKeyboardInterpreter reduces a code to a kind, a character and modifier bits;
 * m_MatchesShortcut splits a text into the same three parts and compares them. Letter records hold
 * upper-case characters, so a shortcut text has to name its letter in upper case to match.
 */
#include "editor/KeyboardState.h"

#include <limits>

namespace Tarvex::editor {

bool KeyboardState::m_MatchesShortcut(const std::string& shortcut) const
{
    if (shortcut.empty() || m_kind == Other)
        return false;
    // "-" near the start belongs to the key ("-", "+-"); a modifier name is
    // at least four letters ("Ctrl").
    std::string modifier;
    std::string key = shortcut;
    // "Ctrl-D" has its dash at 4 and splits into "Ctrl" and "D". Only the first dash splits, so
    // "Ctrl--" leaves the key "-".
    const std::size_t dash = shortcut.find('-');
    if (dash != std::string::npos && dash >= 4) {
        modifier = shortcut.substr(0, dash);
        key = shortcut.substr(dash + 1);
    }
    int32_t kind = Character;
    if (key == "Enter")
        kind = Enter;
    else if (key == "Esc")
        kind = Escape;
    else if (key.empty())
        return false;

    // Entered when either side has a modifier: Ctrl+D does not match "D", nor a bare D "Ctrl-D".
    // Only the named modifier is tested, so "Ctrl-D" still matches with Shift held too.
    if (m_modifiers != 0 || !modifier.empty()) {
        const bool ctrl = modifier == "Ctrl" && (m_modifiers & s_ctrl) != 0;
        const bool shift = modifier == "Shift" && (m_modifiers & s_shift) != 0;
        if (!ctrl && !shift)
            return false;
    }
    if (m_kind != kind)
        return false;
    return kind != Character || m_char == static_cast<unsigned char>(key.front());
}

KeyboardState DesktopKeyboardInterpreter::m_ToKeyboardState(int32_t keyCode, int32_t platformFlags)
{
    const int32_t modifiers = m_GetModifiers(platformFlags);
    const auto make = [modifiers](int32_t kind, int32_t character) {
        return KeyboardState(kind, static_cast<uint16_t>(character), modifiers);
    };
    // Has to precede the letter test, which would take Z as a character. The comparison is exact,
    // so Ctrl+Shift+Z stays the character Z.
    if (keyCode == 'Z' && modifiers == KeyboardState::s_ctrl)
        return make(KeyboardState::Undo, 0);
    if (keyCode == '*' || (keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z'))
        return make(KeyboardState::Character, keyCode);
    // Number pad digits become the same characters as the main row: 100 gives '4'.
    if (keyCode >= 96 && keyCode <= 105)
        return make(KeyboardState::Character, '0' + (keyCode - 96));
    // 112 gives function key 1 and 135 gives 24.
    if (keyCode >= 112 && keyCode <= 135)
        return make(KeyboardState::Function, keyCode - 111);
    switch (keyCode) {
    case 8:
        return make(KeyboardState::Backspace, 0);
    case 13:
        return make(KeyboardState::Enter, 0);
    case 16:
        return make(KeyboardState::ShiftKey, 0);
    case 27:
        return make(KeyboardState::Escape, 0);
    case 37:
        return make(KeyboardState::Left, 0);
    case 38:
        return make(KeyboardState::Up, 0);
    case 39:
        return make(KeyboardState::Right, 0);
    case 40:
        return make(KeyboardState::Down, 0);
    case 46:
        return make(KeyboardState::Delete, 0);
    case 106:
        return make(KeyboardState::Character, '*');
    case 107:
    case 187:
        return make(KeyboardState::Character, '+');
    case 109:
    case 189:
        return make(KeyboardState::Character, '-');
    case 110:
    case 190:
    case 192:
        return make(KeyboardState::Character, '.');
    case 111:
    case 191:
        return make(KeyboardState::Character, '/');
    default:
        break;
    }
    // A code too large for the record is no key at all, never a different
    // key that shares its lower bits.
    if (keyCode < 0 || keyCode > std::numeric_limits<uint16_t>::max())
        return make(KeyboardState::Other, 0);
    // The unknown code is kept in m_char, but a record of kind Other matches no shortcut.
    return make(KeyboardState::Other, keyCode);
}

} // namespace Tarvex::editor
