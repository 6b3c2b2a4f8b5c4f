#pragma once

// Keys on GTK: the window's key events carry GDK key values, which are turned
// into the desktop key codes (letters 65-90, digits 48-57, the number pad
// 96-111, F1-F24 112-135, and so on) before the editor sees them; the editor's
// desktop table then makes the key record.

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

class KeyboardInterpreterGtk : public Tarvex::editor::DesktopKeyboardInterpreter {
public:
    // The key record for a key value without Shift and a GDK modifier state
    // of a key release.
    Tarvex::editor::KeyboardState m_FromKeyval(uint32_t keyval, uint32_t gdkState);
};

} // namespace Tarvex::gtk
