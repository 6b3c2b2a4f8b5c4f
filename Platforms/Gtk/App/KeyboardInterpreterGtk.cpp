/*
 * Turns GDK key events into the key codes and the Shift and Ctrl bits that the editor works with.
 * A key's value is first freed of its modifiers, then mapped to a desktop code, while the bits
 * come from the event's state. KeyChords stores the bits of a press under the hardware key and
 * packs them, at the release, with those held then into one flags number. The interpreter reads
 * that number in two ways: the low bits alone as the modifiers held now, or both halves joined for
 * the key record.
 */
#include "Platforms/Gtk/App/KeyboardInterpreterGtk.h"

#include <gdk/gdk.h>

namespace Tarvex::gtk {

int32_t DesktopKeyCodeForKeyval(uint32_t keyval)
{
    // Each range test comes before its subtraction, so the unsigned difference cannot wrap.
    // GDK_KEY_c gives 2 + 65 = 67, the same as GDK_KEY_C; GDK_KEY_F5 gives 4 + 112 = 116.
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z)
        return int32_t(keyval - GDK_KEY_a) + 65;
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z)
        return int32_t(keyval - GDK_KEY_A) + 65;
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9)
        return int32_t(keyval - GDK_KEY_0) + 48;
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9)
        return int32_t(keyval - GDK_KEY_KP_0) + 96;
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24)
        return int32_t(keyval - GDK_KEY_F1) + 112;
    switch (keyval) {
    case GDK_KEY_asterisk:
        return 42;
    case GDK_KEY_KP_Multiply:
        return 106;
    case GDK_KEY_KP_Add:
        return 107;
    // Both values give one code, because the same key reports one or the other depending on the
    // keyboard's layout.
    case GDK_KEY_plus:
    case GDK_KEY_equal:
        return 187;
    case GDK_KEY_KP_Subtract:
        return 109;
    case GDK_KEY_minus:
        return 189;
    case GDK_KEY_KP_Decimal:
        return 110;
    case GDK_KEY_period:
        return 190;
    case GDK_KEY_grave:
        return 192;
    case GDK_KEY_KP_Divide:
        return 111;
    case GDK_KEY_slash:
        return 191;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
        return 13;
    case GDK_KEY_Escape:
        return 27;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
        return 46;
    case GDK_KEY_BackSpace:
        return 8;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        return 37;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        return 38;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        return 39;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        return 40;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
        return 16;
    default:
        return 0;
    }
}

uint32_t UnshiftedKeyval(GdkKeymap* keymap, uint16_t hardwareKeycode, uint32_t gdkState, uint8_t group, uint32_t keyval)
{
    const auto state = GdkModifierType(gdkState & ~uint32_t(GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_LOCK_MASK));
    guint base = 0;
    if (keymap
        && gdk_keymap_translate_keyboard_state(keymap, hardwareKeycode, state, group, &base, nullptr, nullptr, nullptr))
        return base;
    return keyval;
}

int32_t ModifierBitsForKey(uint32_t gdkState, uint32_t keyval, bool pressed)
{
    int32_t bits = 0;
    if (gdkState & GDK_SHIFT_MASK)
        bits |= Tarvex::editor::KeyboardState::s_shift;
    if (gdkState & GDK_CONTROL_MASK)
        bits |= Tarvex::editor::KeyboardState::s_ctrl;
    // The key's own bit is set or cleared whatever the state says: Shift_L going up with Shift in
    // the state gives 1 & ~1 = 0.
    int32_t own = 0;
    if (keyval == GDK_KEY_Shift_L || keyval == GDK_KEY_Shift_R)
        own = Tarvex::editor::KeyboardState::s_shift;
    else if (keyval == GDK_KEY_Control_L || keyval == GDK_KEY_Control_R)
        own = Tarvex::editor::KeyboardState::s_ctrl;
    return pressed ? (bits | own) : (bits & ~own);
}

void KeyChords::m_OnPress(uint16_t hardwareKeycode, uint32_t gdkState, uint32_t keyval)
{
    // Key codes past the table are not stored; their release then counts only the modifiers held
    // at that moment.
    if (hardwareKeycode < m_heldAtPress.size())
        m_heldAtPress[hardwareKeycode] = uint8_t(ModifierBitsForKey(gdkState, keyval, false));
}

int32_t KeyChords::m_OnRelease(uint16_t hardwareKeycode, uint32_t gdkState, uint32_t keyval)
{
    int32_t atPress = 0;
    if (hardwareKeycode < m_heldAtPress.size()) {
        atPress = m_heldAtPress[hardwareKeycode];
        // Cleared once used, so that a later release without a seen press does not inherit old
        // modifiers.
        m_heldAtPress[hardwareKeycode] = 0;
    }
    return ReleaseFlags(ModifierBitsForKey(gdkState, keyval, false), atPress);
}

namespace {

constexpr int32_t s_modifierBits = Tarvex::editor::KeyboardState::s_shift | Tarvex::editor::KeyboardState::s_ctrl;

} // namespace

int32_t KeyboardInterpreterGtk::m_GetModifiers(int32_t platformFlags) { return platformFlags & s_modifierBits; }

Tarvex::editor::KeyboardState KeyboardInterpreterGtk::m_ToKeyboardState(int32_t keyCode, int32_t platformFlags)
{
    // Ctrl held at the press only arrives as 2 << 4 = 32; 32 | (32 >> 4) = 34, and the mask leaves
    // 2, which is Ctrl.
    return DesktopKeyboardInterpreter::m_ToKeyboardState(
        keyCode, (platformFlags | (platformFlags >> s_atPressShift)) & s_modifierBits);
}

Tarvex::editor::KeyboardState KeyboardInterpreterGtk::m_FromKeyval(uint32_t keyval, uint32_t gdkState)
{
    return m_ToKeyboardState(DesktopKeyCodeForKeyval(keyval), ModifierBitsForKey(gdkState, keyval, false));
}

} // namespace Tarvex::gtk
