// GDK key values to the editor's key records: the desktop key codes first,
// then the desktop table.

#include <gtest/gtest.h>

#include <gdk/gdk.h>

#include <vector>

#include "Platforms/Gtk/App/KeyboardInterpreterGtk.h"

namespace {

using Tarvex::editor::KeyboardState;
using Tarvex::gtk::KeyboardInterpreterGtk;

struct KeyCase {
    const char* name;
    uint32_t keyval;
    uint32_t state;
    int32_t kind;
    uint16_t character;
    int32_t modifiers;
};

TEST(KeyboardGtk, KeyValuesBecomeKeyRecords)
{
    const std::vector<KeyCase> cases = {
        {"letter", GDK_KEY_d, 0, KeyboardState::Character, 'D', 0},
        {"capital letter", GDK_KEY_D, GDK_SHIFT_MASK, KeyboardState::Character, 'D', 1},
        // The window hands over the key's value without Shift: Shift+1 is the
        // digit with the Shift bit, not "!".
        {"Shift+digit", GDK_KEY_1, GDK_SHIFT_MASK, KeyboardState::Character, '1', 1},
        {"Ctrl+Z is undo", GDK_KEY_z, GDK_CONTROL_MASK, KeyboardState::Undo, 0, 2},
        {"Ctrl+Shift+Z is not undo", GDK_KEY_z, GDK_CONTROL_MASK | GDK_SHIFT_MASK, KeyboardState::Character, 'Z', 3},
        {"number pad digit", GDK_KEY_KP_7, 0, KeyboardState::Character, '7', 0},
        {"number pad plus", GDK_KEY_KP_Add, 0, KeyboardState::Character, '+', 0},
        {"number pad minus", GDK_KEY_KP_Subtract, 0, KeyboardState::Character, '-', 0},
        {"number pad point", GDK_KEY_KP_Decimal, 0, KeyboardState::Character, '.', 0},
        {"number pad divide", GDK_KEY_KP_Divide, 0, KeyboardState::Character, '/', 0},
        {"number pad times", GDK_KEY_KP_Multiply, 0, KeyboardState::Character, '*', 0},
        {"number pad enter", GDK_KEY_KP_Enter, 0, KeyboardState::Enter, 0, 0},
        {"equals gives plus", GDK_KEY_equal, 0, KeyboardState::Character, '+', 0},
        {"minus", GDK_KEY_minus, 0, KeyboardState::Character, '-', 0},
        {"full stop", GDK_KEY_period, 0, KeyboardState::Character, '.', 0},
        {"grave is a full stop", GDK_KEY_grave, 0, KeyboardState::Character, '.', 0},
        {"slash", GDK_KEY_slash, 0, KeyboardState::Character, '/', 0},
        {"F1", GDK_KEY_F1, 0, KeyboardState::Function, 1, 0},
        {"F12", GDK_KEY_F12, 0, KeyboardState::Function, 12, 0},
        {"F24", GDK_KEY_F24, 0, KeyboardState::Function, 24, 0},
        {"Return", GDK_KEY_Return, 0, KeyboardState::Enter, 0, 0},
        {"Escape", GDK_KEY_Escape, 0, KeyboardState::Escape, 0, 0},
        {"Delete", GDK_KEY_Delete, 0, KeyboardState::Delete, 0, 0},
        {"BackSpace", GDK_KEY_BackSpace, 0, KeyboardState::Backspace, 0, 0},
        {"arrows", GDK_KEY_Up, 0, KeyboardState::Up, 0, 0},
        {"number pad arrow", GDK_KEY_KP_Left, 0, KeyboardState::Left, 0, 0},
        // A Shift key's release: its own bit is gone.
        {"Shift released", GDK_KEY_Shift_L, GDK_SHIFT_MASK, KeyboardState::ShiftKey, 0, 0},
        // Keys outside the table tell nothing, and never pass for another key:
        // "%" is 37, the left arrow's desktop code; a Unicode key value beyond
        // 16 bits would wrap onto the same 37.
        {"percent is not left", GDK_KEY_percent, 0, KeyboardState::Other, 0, 0},
        {"key value beyond 16 bits", 0x1000025, 0, KeyboardState::Other, 0, 0},
        {"Home", GDK_KEY_Home, 0, KeyboardState::Other, 0, 0},
    };
    KeyboardInterpreterGtk interpreter;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyboardState key = interpreter.m_FromKeyval(c.keyval, c.state);
        EXPECT_EQ(key.m_kind, c.kind);
        EXPECT_EQ(key.m_char, c.character);
        EXPECT_EQ(key.m_modifiers, c.modifiers);
    }
}

TEST(KeyboardGtk, AModifierKeyGoingDownCountsItself)
{
    // The event's state is the one before the key.
    EXPECT_EQ(Tarvex::gtk::ModifierBitsForKey(0, GDK_KEY_Shift_L, true), 1);
    EXPECT_EQ(Tarvex::gtk::ModifierBitsForKey(0, GDK_KEY_Control_R, true), 2);
    EXPECT_EQ(Tarvex::gtk::ModifierBitsForKey(GDK_SHIFT_MASK, GDK_KEY_Control_L, true), 3);
    EXPECT_EQ(Tarvex::gtk::ModifierBitsForKey(GDK_SHIFT_MASK | GDK_CONTROL_MASK, GDK_KEY_Control_L, false), 1);
    // Other modifiers (Alt, Num Lock) are not the editor's.
    EXPECT_EQ(Tarvex::gtk::ModifierBitsForKey(GDK_MOD1_MASK | GDK_MOD2_MASK, GDK_KEY_a, true), 0);
}

// One key event of a sequence typed on the window: its key (Control_L and
// Shift_L have their own hardware codes), press or release, and the GDK state
// the event reports (the modifiers held before it).
struct KeyStep {
    uint32_t keyval;
    bool pressed;
    uint32_t state;
};

// The key record of the last release of a sequence, and the modifiers the
// editor keeps as held after it.
struct ChordResult {
    int32_t kind;
    uint16_t character;
    int32_t modifiers;
    int32_t heldAfter;
};

struct ChordCase {
    const char* name;
    ChordResult result;
    std::vector<KeyStep> steps;
};

uint16_t HardwareCode(uint32_t keyval)
{
    switch (keyval) {
    case GDK_KEY_Control_L:
        return 37;
    case GDK_KEY_Shift_L:
        return 50;
    case GDK_KEY_z:
        return 52;
    default:
        return 38;
    }
}

// The shortcut is read at the key's release: the modifiers the key went down
// with count as well as those held at its release, in whatever order the keys
// come up. What the editor keeps as held is what is held at the release.
TEST(KeyboardGtk, AKeyReleaseCountsTheModifiersItWentDownWith)
{
    constexpr uint32_t ctrl = GDK_CONTROL_MASK;
    constexpr uint32_t shift = GDK_SHIFT_MASK;
    const std::vector<ChordCase> cases = {
        {"Ctrl+Z, Z let go first",
         {KeyboardState::Undo, 0, 2, 2},
         {{GDK_KEY_Control_L, true, 0}, {GDK_KEY_z, true, ctrl}, {GDK_KEY_z, false, ctrl}}},
        // As xdotool's "key ctrl+z" types it.
        {"Ctrl+Z, Ctrl let go first",
         {KeyboardState::Undo, 0, 2, 0},
         {{GDK_KEY_Control_L, true, 0},
          {GDK_KEY_z, true, ctrl},
          {GDK_KEY_Control_L, false, ctrl},
          {GDK_KEY_z, false, 0}}},
        {"Ctrl pressed after Z, Z let go first",
         {KeyboardState::Undo, 0, 2, 2},
         {{GDK_KEY_z, true, 0}, {GDK_KEY_Control_L, true, 0}, {GDK_KEY_z, false, ctrl}}},
        {"Ctrl+Shift+Z, both let go first, is not undo",
         {KeyboardState::Character, 'Z', 3, 0},
         {{GDK_KEY_Shift_L, true, 0},
          {GDK_KEY_Control_L, true, shift},
          {GDK_KEY_z, true, shift | ctrl},
          {GDK_KEY_Shift_L, false, shift | ctrl},
          {GDK_KEY_Control_L, false, ctrl},
          {GDK_KEY_z, false, 0}}},
        // A capital typed with Shift let go first is still Shift and the
        // letter; Shift is no longer held afterwards.
        {"Shift+D, Shift let go first",
         {KeyboardState::Character, 'D', 1, 0},
         {{GDK_KEY_Shift_L, true, 0},
          {GDK_KEY_D, true, shift},
          {GDK_KEY_Shift_L, false, shift},
          {GDK_KEY_d, false, 0}}},
        {"Z alone", {KeyboardState::Character, 'Z', 0, 0}, {{GDK_KEY_z, true, 0}, {GDK_KEY_z, false, 0}}},
        // The modifiers go with the one key they were held for: Z pressed
        // again without Ctrl after Ctrl+Z is a plain Z.
        {"Z again after Ctrl+Z",
         {KeyboardState::Character, 'Z', 0, 0},
         {{GDK_KEY_Control_L, true, 0},
          {GDK_KEY_z, true, ctrl},
          {GDK_KEY_z, false, ctrl},
          {GDK_KEY_Control_L, false, ctrl},
          {GDK_KEY_z, true, 0},
          {GDK_KEY_z, false, 0}}},
        // The Ctrl key's own release after Ctrl+Z tells no Ctrl.
        {"Ctrl let go last",
         {KeyboardState::Other, 0, 0, 0},
         {{GDK_KEY_Control_L, true, 0},
          {GDK_KEY_z, true, ctrl},
          {GDK_KEY_z, false, ctrl},
          {GDK_KEY_Control_L, false, ctrl}}},
        // A release whose press the window did not see counts what is held.
        {"release only", {KeyboardState::Character, 'Z', 0, 0}, {{GDK_KEY_z, false, 0}}},
    };
    for (const ChordCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tarvex::gtk::KeyChords chords;
        KeyboardInterpreterGtk interpreter;
        int32_t flags = -1;
        uint32_t released = 0;
        for (const KeyStep& step : c.steps) {
            if (step.pressed) {
                chords.m_OnPress(HardwareCode(step.keyval), step.state, step.keyval);
            } else {
                flags = chords.m_OnRelease(HardwareCode(step.keyval), step.state, step.keyval);
                released = step.keyval;
            }
        }
        ASSERT_GE(flags, 0);
        const KeyboardState key = interpreter.m_ToKeyboardState(Tarvex::gtk::DesktopKeyCodeForKeyval(released), flags);
        EXPECT_EQ(key.m_kind, c.result.kind);
        EXPECT_EQ(key.m_char, c.result.character);
        EXPECT_EQ(key.m_modifiers, c.result.modifiers);
        EXPECT_EQ(interpreter.m_GetModifiers(flags), c.result.heldAfter);
    }
}

// The plan took the keys back (its focus-in) while Ctrl+Z was down: the Z's
// release counts only what is held then.
TEST(KeyboardGtk, AKeyDownBeforeThePlanTookTheKeysCountsOnlyWhatIsHeldAtItsRelease)
{
    Tarvex::gtk::KeyChords chords;
    KeyboardInterpreterGtk interpreter;
    chords.m_OnPress(52, GDK_CONTROL_MASK, GDK_KEY_z);
    chords.m_Forget();
    const int32_t flags = chords.m_OnRelease(52, 0, GDK_KEY_z);
    EXPECT_EQ(interpreter.m_ToKeyboardState('Z', flags).m_kind, KeyboardState::Character);
    // Hardware codes beyond the table are never remembered.
    chords.m_OnPress(300, GDK_CONTROL_MASK, GDK_KEY_z);
    EXPECT_EQ(interpreter.m_ToKeyboardState('Z', chords.m_OnRelease(300, 0, GDK_KEY_z)).m_kind,
              KeyboardState::Character);
}

} // namespace
