#pragma once

// Keys on GTK: the window's key events carry GDK key values, which are turned
// into the desktop key codes (letters 65-90, digits 48-57, the number pad
// 96-111, F1-F24 112-135, and so on) before the editor sees them; the editor's
// desktop table then makes the key record.

#include <array>
#include <cstdint>

#include <gdk/gdk.h>

#include "editor/KeyboardState.h"

namespace Tarvex::gtk {

// The desktop key code for a key value without Shift (the window looks up
// the value the key has at its base level); 0 for keys the editor does not
// know, so that no value can pass for another key.
int32_t DesktopKeyCodeForKeyval(uint32_t keyval);

// The value a key has without Shift, Ctrl or Caps Lock (Num Lock kept, so
// that the number pad gives digits), from the keyboard's map; the event's own
// value when the map has none.
uint32_t UnshiftedKeyval(GdkKeymap* keymap, uint16_t hardwareKeycode, uint32_t gdkState, uint8_t group,
                         uint32_t keyval);

// Modifier bits (1 Shift, 2 Ctrl) of a GDK modifier state. A key event
// reports the state before the event, so a Shift or Ctrl key going down
// adds its own bit and one going up takes it away.
int32_t ModifierBitsForKey(uint32_t gdkState, uint32_t keyval, bool pressed);

// The platform flags of a key release, as the window hands them to the
// editor: the modifier bits held at the release in the low bits, and those
// the key went down with shifted up by s_atPressShift. The editor's key
// record counts both (a shortcut is read at the key's release, and the hand
// may let go of Ctrl before the letter: Ctrl down, Z down, Ctrl up, Z up is
// still Ctrl+Z), while the modifiers the editor keeps as held are those held
// now.
constexpr int32_t s_atPressShift = 4;
constexpr int32_t ReleaseFlags(int32_t heldNow, int32_t heldAtPress)
{
    return heldNow | (heldAtPress << s_atPressShift);
}

// The modifier bits each key of the keyboard went down with, kept until it
// comes up. A key whose press the window did not see (it went to a text box,
// or came before the window had the keys) counts the modifiers held at its
// release alone.
class KeyChords {
public:
    // A key went down with the GDK state (before the event): remembers the
    // Shift and Ctrl held with it, not the key's own bit.
    void m_OnPress(uint16_t hardwareKeycode, uint32_t gdkState, uint32_t keyval);
    // The key came up: the platform flags of its release (ReleaseFlags).
    int32_t m_OnRelease(uint16_t hardwareKeycode, uint32_t gdkState, uint32_t keyval);
    // The window lost the keys: no key is known to be down.
    void m_Forget() { m_heldAtPress.fill(0); }

private:
    std::array<uint8_t, 256> m_heldAtPress{};
};

class KeyboardInterpreterGtk : public Tarvex::editor::DesktopKeyboardInterpreter {
public:
    // The modifiers held at the release.
    int32_t m_GetModifiers(int32_t platformFlags) override;
    // The key record with the modifiers held at the release or at the press.
    Tarvex::editor::KeyboardState m_ToKeyboardState(int32_t keyCode, int32_t platformFlags) override;
    // The key record for a key value without Shift and a GDK modifier state
    // of a key release.
    Tarvex::editor::KeyboardState m_FromKeyval(uint32_t keyval, uint32_t gdkState);
};

} // namespace Tarvex::gtk
