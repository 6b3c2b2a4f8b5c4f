#pragma once

// A key event in a platform-neutral form, the platform's interpreter that
// makes it, and the matching of shortcut texts ("D", "Ctrl-D", "Shift-Enter",
// "Esc").

#include <cstdint>
#include <string>

namespace Tarvex::editor {

struct KeyboardState {
    enum Kind : int32_t {
        Other = 0,
        Character = 1,
        Function = 2,
        Enter = 3,
        Escape = 4,
        Delete = 5,
        Backspace = 6,
        Left = 7,
        Right = 8,
        Up = 9,
        Down = 10,
        Undo = 11,
        ShiftKey = 12,
    };
    static constexpr int32_t s_shift = 1;
    static constexpr int32_t s_ctrl = 2;

    KeyboardState() = default;
    KeyboardState(int32_t kind, uint16_t character, int32_t modifiers)
        : m_char(character), m_kind(kind), m_modifiers(modifiers)
    {
    }
    KeyboardState(const KeyboardState&) = default;
    KeyboardState& operator=(const KeyboardState&) = default;
    virtual ~KeyboardState() = default;

    // Whether this key is the one the shortcut text names.
    bool m_MatchesShortcut(const std::string& shortcut) const;

    // The character (kind 1), the function-key number (kind 2), the platform
    // key code (kind 0, when it fits), 0 otherwise.
    uint16_t m_char = 0;
    int32_t m_kind = Other;
    // 1 Shift, 2 Ctrl.
    int32_t m_modifiers = 0;
};

// Made by the platform for each key event.
class KeyboardInterpreter {
public:
    virtual ~KeyboardInterpreter() = default;
    // The modifier bits of the platform's flags.
    virtual int32_t m_GetModifiers(int32_t platformFlags) = 0;
    virtual KeyboardState m_ToKeyboardState(int32_t keyCode, int32_t platformFlags) = 0;
};

// The desktop key codes (as the Linux platform maps its key values onto
// them) turned into key records: letters, digits, the number pad and the
// "*+-./" keys are characters, F1-F24 function keys, Ctrl+Z alone undo. A
// code outside the table, or one too large for a key record, is kind 0
// (with no character when it does not fit in 16 bits).
class DesktopKeyboardInterpreter : public KeyboardInterpreter {
public:
    int32_t m_GetModifiers(int32_t platformFlags) override { return platformFlags & 7; }
    KeyboardState m_ToKeyboardState(int32_t keyCode, int32_t platformFlags) override;
};

} // namespace Tarvex::editor
