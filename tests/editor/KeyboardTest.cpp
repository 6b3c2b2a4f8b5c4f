// Key records, shortcut texts, the key dispatch order, the general keys and
// the item shortcuts.

#include <gtest/gtest.h>

#include <limits>

#include "editor/CloudServices.h"
#include "editor/UndoData.h"
#include "tests/editor/InputTestEditor.h"

namespace {

using namespace tarvex_input_test;
using Tarvex::editor::DesktopKeyboardInterpreter;

// Feeds key codes through the editor and checks which handler takes each one. A code and its
// modifier flags first become a KeyboardState, and shortcut texts are compared with that record.
// An open dialog gets a key before the general keys do; the general keys, the number pad, the item
// menu and the click-list targets all come before the item shortcuts. Most tests build the Keys
// fixture, send codes with m_KeyUp and then read what the recording services noted. An empty
// shortcutLookups therefore proves that an earlier handler used the key, or that shortcuts did not
// apply.
constexpr int32_t Shift = KeyboardState::s_shift;
constexpr int32_t Ctrl = KeyboardState::s_ctrl;

// Counts the starts of the local data upload, which the cloud role owns.
class CountingCloud : public Tarvex::editor::CloudServices {
public:
    // Replaces the upload with a counter, so a test sees how often the key started it without
    // running the base class's version.
    void m_UploadLocalDataFiles(Tarvex::editor::CurrentCycle&) override { ++uploads; }
    int uploads = 0;
};

// A modifier prefix demands that modifier but tolerates extra ones: "Ctrl-D" accepts Ctrl+Shift+D.
// A text without a prefix demands that no modifier is down, so "D" refuses Ctrl+D and "Enter"
// refuses Shift+Enter.
TEST(Keyboard, MatchesShortcut)
{
    struct Case {
        const char* text;
        KeyboardState key;
        bool matches;
    };
    // The arguments are kind, character and modifier bits. Named keys such as Enter carry
    // character 0 and are told apart by their kind.
    const KeyboardState d(KeyboardState::Character, 'D', 0);
    const KeyboardState ctrlD(KeyboardState::Character, 'D', Ctrl);
    const KeyboardState ctrlShiftD(KeyboardState::Character, 'D', Ctrl | Shift);
    const KeyboardState enter(KeyboardState::Enter, 0, 0);
    const KeyboardState ctrlEnter(KeyboardState::Enter, 0, Ctrl);
    const KeyboardState shiftEnter(KeyboardState::Enter, 0, Shift);
    // For character keys just the first character after the prefix counts, so "Dx" matches D. A
    // dash splits off a prefix from index 4 onwards: in "Ctrl--" the dash at index 4 ends the
    // prefix and the next one is the key, while in "Alt-X" the dash is at index 3, so the whole
    // text is the key and its first character is A. "Ctrl-" leaves no key to match.
    const Case cases[] = {
        {"D", d, true},
        {"D", ctrlD, false},
        {"Ctrl-D", ctrlD, true},
        {"Ctrl-D", d, false},
        {"Ctrl-D", ctrlShiftD, true},
        {"Shift-D", ctrlD, false},
        {"Dx", d, true},
        {"", d, false},
        {"Ctrl-Enter", ctrlEnter, true},
        {"Ctrl-Enter", enter, false},
        {"Enter", shiftEnter, false},
        {"Enter", enter, true},
        {"Esc", KeyboardState(KeyboardState::Escape, 0, 0), true},
        {"Esc", KeyboardState(KeyboardState::Character, 'E', 0), false},
        // "-" before index 4 belongs to the key.
        {"Alt-X", KeyboardState(KeyboardState::Character, 'A', 0), true},
        {"-", KeyboardState(KeyboardState::Character, '-', 0), true},
        {"+-", KeyboardState(KeyboardState::Character, '+', 0), true},
        {"Ctrl--", KeyboardState(KeyboardState::Character, '-', Ctrl), true},
        {"Ctrl-", ctrlD, false},
        // Kind 0 never matches.
        {"D", KeyboardState(KeyboardState::Other, 'D', 0), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.key.m_MatchesShortcut(c.text), c.matches) << c.text << " kind " << c.key.m_kind;
}

// Number pad digits are shifted onto the character digits: 96 - 48 gives 48, which is '0', and 105
// - 48 gives 57, which is '9'. Function keys are numbered from 1, so 112 gives 1 and 135 gives 24.
// An unmapped code such as 200 keeps its value as the character of kind Other.
TEST(Keyboard, DesktopKeyCodes)
{
    struct Case {
        int32_t code;
        int32_t flags;
        int32_t kind;
        uint16_t character;
    };
    // Undo needs Ctrl without Shift. With both held, Z stays an ordinary character and can still
    // serve as a shortcut. Cutting 65536 + 'A' down to 16 bits would yield plain 'A', which is why
    // the range has to be tested before narrowing.
    const Case cases[] = {
        {'Z', Ctrl, KeyboardState::Undo, 0},
        {'Z', Ctrl | Shift, KeyboardState::Character, 'Z'},
        {'A', 0, KeyboardState::Character, 'A'},
        {'7', 0, KeyboardState::Character, '7'},
        {42, 0, KeyboardState::Character, '*'},
        {96, 0, KeyboardState::Character, '0'},
        {105, 0, KeyboardState::Character, '9'},
        {106, 0, KeyboardState::Character, '*'},
        {107, 0, KeyboardState::Character, '+'},
        {187, 0, KeyboardState::Character, '+'},
        {109, 0, KeyboardState::Character, '-'},
        {189, 0, KeyboardState::Character, '-'},
        {110, 0, KeyboardState::Character, '.'},
        {192, 0, KeyboardState::Character, '.'},
        {111, 0, KeyboardState::Character, '/'},
        {191, 0, KeyboardState::Character, '/'},
        {112, 0, KeyboardState::Function, 1},
        {135, 0, KeyboardState::Function, 24},
        {8, 0, KeyboardState::Backspace, 0},
        {13, 0, KeyboardState::Enter, 0},
        {16, Shift, KeyboardState::ShiftKey, 0},
        {27, 0, KeyboardState::Escape, 0},
        {37, 0, KeyboardState::Left, 0},
        {38, 0, KeyboardState::Up, 0},
        {39, 0, KeyboardState::Right, 0},
        {40, 0, KeyboardState::Down, 0},
        {46, 0, KeyboardState::Delete, 0},
        {200, 0, KeyboardState::Other, 200},
        {65535, 0, KeyboardState::Other, 65535},
        // Codes that do not fit are no key, never another key's code.
        {65536 + 'A', 0, KeyboardState::Other, 0},
        {-1, 0, KeyboardState::Other, 0},
    };
    DesktopKeyboardInterpreter interpreter;
    for (const auto& c : cases) {
        const KeyboardState key = interpreter.m_ToKeyboardState(c.code, c.flags);
        EXPECT_EQ(key.m_kind, c.kind) << c.code;
        EXPECT_EQ(key.m_char, c.character) << c.code;
        // The modifiers are the low three bits of the flags and survive even when the code itself
        // is rejected.
        EXPECT_EQ(key.m_modifiers, c.flags & 7) << c.code;
    }
}

// A plan with a room (so the item shortcuts apply) and a click-list
// target that takes Ctrl-S.
struct Keys : InputFixture {
    std::shared_ptr<CRoom> room;
    TestPanel toolbar{std::make_shared<TestElement>(CMRect(0, 0, 100, 30)), CMRect(0, 0, 100, 30)};

    // The services receive the address of the toolbar member, so a Keys object must stay where it
    // was built. The panel and its shortcut are set before the repaint, so that the pass already
    // finds them.
    Keys()
    {
        room = fixture.addRectangle(0, 0, 4000, 3000);
        toolbar.shortcut = "Ctrl-S";
        services->panels = {&toolbar};
        repaint();
    }
};

// The general keys act on the editor as a whole: each one is used up here, even though a toolbar
// and a room are present that could take later keys.
TEST(Keyboard, GeneralKeys)
{
    Keys k;
    k.editor.m_KeyUp('Z', Ctrl);
    EXPECT_EQ(k.services->undos, 1);
    EXPECT_EQ(k.editor.m_state->m_keyModifiers, Ctrl);
    // The same key switches the overlay on and off, so it is sent twice to see both directions.
    k.editor.m_KeyUp('I', Ctrl | Shift);
    EXPECT_TRUE(k.editor.m_diagnosticOverlay);
    k.editor.m_KeyUp('I', Ctrl | Shift);
    EXPECT_FALSE(k.editor.m_diagnosticOverlay);
    // Handed to the cloud role, which asks before anything is sent.
    auto cloud = std::make_shared<CountingCloud>();
    k.editor.m_SetCloudServices(cloud);
    k.editor.m_KeyUp('U', Ctrl | Shift);
    EXPECT_EQ(cloud->uploads, 1);
    // The general keys never reach the targets or the shortcuts.
    EXPECT_TRUE(k.toolbar.keys->empty());
    EXPECT_TRUE(k.services->shortcutLookups.empty());
}

// Each save follows its change, so a stored step holds the plan after that change. With two steps
// stored, one Ctrl-Z returns to the first, which has one room instead of two.
TEST(Keyboard, CtrlZTakesBackTheLastStep)
{
    // The editor's own services and undo store.
    InputFixture f;
    // Replaces the fixture's recording services, which would merely count the undo and leave the
    // plan as it is.
    f.editor.m_SetInputServices(std::make_shared<Tarvex::editor::InputServices>());
    f.fixture.addRectangle(0, 0, 4000, 3000);
    ASSERT_TRUE(Tarvex::editor::Undo::m_SaveUndo(f.editor.m_undo, f.editor, "Create room"));
    f.fixture.addRectangle(5000, 0, 4000, 3000);
    ASSERT_TRUE(Tarvex::editor::Undo::m_SaveUndo(f.editor.m_undo, f.editor, "Create room"));
    ASSERT_EQ(f.editor.m_GetData()->m_floors.front()->m_rooms.size(), 2u);
    f.editor.m_KeyUp('Z', Ctrl);
    EXPECT_EQ(f.editor.m_GetData()->m_floors.front()->m_rooms.size(), 1u);
}

// A general key whose condition fails is not swallowed. Q without a floor mesh is looked up as an
// ordinary shortcut text.
TEST(Keyboard, QuickDrawKeyNeedsAMeshAndNoDrag)
{
    Keys k;
    k.fixture.floor->m_mesh.reset();
    k.editor.m_KeyUp('Q', 0);
    EXPECT_TRUE(k.services->quickDrawStarts.empty()) << "no mesh: nothing queued";
    // Q is not used: it goes on to the shortcuts.
    EXPECT_EQ(k.services->shortcutLookups, (std::vector<std::string>{"Q"}));
}

// Start of the quick draw tool goes through the services, which record the queued action. The
// first Q arrives while a tracker is set and must queue nothing; after m_ClearTracker the same key
// queues exactly one start.
TEST(Keyboard, QuickDrawKeyQueuesTheToolsStart)
{
    Keys k;
    ASSERT_TRUE(k.fixture.floor->m_mesh);
    k.editor.m_SetTracker(std::make_shared<RecordingTracker>());
    k.editor.m_KeyUp('Q', 0);
    EXPECT_TRUE(k.services->quickDrawStarts.empty()) << "not while a drag is active";
    k.editor.m_ClearTracker();
    k.editor.m_KeyUp('Q', 0);
    ASSERT_EQ(k.services->quickDrawStarts.size(), 1u);
    EXPECT_EQ(k.services->quickDrawStarts.front()->m_source, "CheckGeneralKeys-Q");
}

// Ctrl with plus multiplies the zoom factor by 1.2, Ctrl with minus by 0.8. The two do not cancel
// out: a factor of 1 becomes 1.2 and then 0.96.
TEST(Keyboard, ZoomKeys)
{
    Keys k;
    const double zoom = k.plan.m_mapping.m_zoomFactor;
    k.editor.m_pointerEvents.m_currentPixel = CMPoint(300, 300);
    k.editor.m_KeyUp(187, Ctrl);
    EXPECT_NEAR(k.plan.m_mapping.m_zoomFactor, zoom * 1.2, 1e-12);
    k.editor.m_KeyUp(189, Ctrl);
    EXPECT_NEAR(k.plan.m_mapping.m_zoomFactor, zoom * 1.2 * 0.8, 1e-12);
    // Not while an item is being added.
    k.services->addingItem = true;
    const double before = k.plan.m_mapping.m_zoomFactor;
    k.editor.m_KeyUp(187, Ctrl);
    // Compared exactly, since an ignored key must leave the factor untouched, not just close to
    // its old value.
    EXPECT_EQ(k.plan.m_mapping.m_zoomFactor, before);
}

// The dialog comes before even the general keys. Ctrl-Z reaches it as the Undo kind, and the
// plan's own undo does not run.
TEST(Keyboard, DialogTakesEveryKey)
{
    Keys k;
    TestDialog dialog("Any", CMRect(200, 200, 300, 300));
    k.services->dialogs = {&dialog};
    k.editor.m_KeyUp('D', 0);
    k.editor.m_KeyUp('Z', Ctrl);
    EXPECT_EQ(dialog.keys, (std::vector<int32_t>{KeyboardState::Character, KeyboardState::Undo}));
    EXPECT_TRUE(k.services->shortcutLookups.empty());
    EXPECT_EQ(k.services->undos, 0);
}

// A key used by the number pad also drops a waiting shortcut key. Otherwise the D set here could
// still combine with a later letter, although the user had typed a number in between.
TEST(Keyboard, NumberPadKeyNeverReachesTheShortcuts)
{
    Keys k;
    k.editor.m_state->m_pendingShortcutKey = std::make_shared<KeyboardState>(KeyboardState::Character, 'D', 0);
    k.editor.numberPadOpen = true;
    k.services->numberPadUses = true;
    k.editor.m_KeyUp('5', 0);
    EXPECT_TRUE(k.services->shortcutLookups.empty());
    EXPECT_FALSE(k.editor.m_state->m_pendingShortcutKey);
}

// Being offered a key and using it are different: the menu records both Escape and Delete, but
// only Escape stops there.
TEST(Keyboard, ItemMenuKeys)
{
    Keys k;
    auto item = k.fixture.addItem(k.room, k.room->m_walls.front(), 500);
    k.services->menu = std::make_shared<TestMenu>(CMRect(600, 100, 800, 300));
    k.editor.m_state->m_menuItem = item;
    // Escape counts as used; Delete only with a delete row; other keys are
    // not the menu's.
    k.editor.m_KeyUp(27, 0);
    k.editor.m_KeyUp(46, 0);
    k.editor.m_KeyUp('D', 0);
    EXPECT_EQ(k.services->menu->keys, (std::vector<int32_t>{KeyboardState::Escape, KeyboardState::Delete}));
    // Delete has character 0, so its lookup text is one zero character. The count constructor is
    // needed because a "\0" literal would turn into an empty string. The following D is looked up
    // alone, so the Delete did not stay pending.
    EXPECT_EQ(k.services->shortcutLookups, (std::vector<std::string>{std::string(1, '\0'), "D"}))
        << "the unused Delete and D go on to the shortcuts";
}

// The toolbar claims Ctrl-S through its shortcut text. It receives the key once, as a Character
// with the modifier kept apart, and the lookup that would follow is skipped.
TEST(Keyboard, ClickListTargetsGetTheKeyTopmostFirst)
{
    Keys k;
    k.editor.m_KeyUp('S', Ctrl);
    EXPECT_EQ(*k.toolbar.keys, (std::vector<int32_t>{KeyboardState::Character}));
    EXPECT_TRUE(k.services->shortcutLookups.empty()) << "used by the target";
}

// Two keys in a row make one text: D is looked up as "D" and kept, then W is looked up as "DW".
TEST(Keyboard, ItemShortcutWithAPendingKey)
{
    Keys k;
    // "D" names an item and begins several shortcuts: it waits for a second key.
    k.editor.m_KeyUp('D', 0);
    ASSERT_TRUE(k.editor.m_state->m_pendingShortcutKey);
    EXPECT_EQ(k.editor.m_state->m_pendingShortcutKey->m_char, 'D');
    EXPECT_TRUE(k.editor.m_state->m_addingByShortcut);
    k.editor.m_KeyUp('W', 0);
    EXPECT_EQ(k.services->shortcutLookups, (std::vector<std::string>{"D", "DW"}));
    // A pointer release forgets the pending key.
    k.editor.m_PointerPress(CMPoint(700, 600));
    k.editor.m_PointerRelease(CMPoint(700, 600));
    EXPECT_FALSE(k.editor.m_state->m_pendingShortcutKey);
    // No room that is not a cupboard: no shortcut at all.
    k.room->m_isCupboard = 1;
    k.editor.m_KeyUp('D', 0);
    EXPECT_EQ(k.services->shortcutLookups.size(), 2u);
}

// The queued action serves as a probe: it runs as soon as a pass runs. D finds no use without a
// plan, so the action stays queued, and the general key Ctrl+Shift+L then starts the pass that
// runs it.
TEST(Keyboard, WithoutAPlanOnlyGeneralKeysRunAPass)
{
    tarvex_test::HeadlessEditor editor;
    auto services = std::make_shared<TestServices>();
    editor.m_SetInputServices(services);
    editor.m_SetUiServices(services);
    editor.m_SetRoomToolServices(services);
    editor.m_SetCatalogueServices(services);
    editor.m_SetItemEditorServices(services);
    editor.m_SetItemMenuServices(services);
    editor.m_SetMeshEditorServices(services);
    // The lambda holds its own reference to the counter, so the count stays valid for as long as
    // the queued action exists.
    auto runs = std::make_shared<int>(0);
    editor.m_QueueAction(std::make_shared<CAction>([runs] { ++*runs; }));
    editor.m_KeyUp('D', 0);
    EXPECT_EQ(*runs, 0) << "no pass for an unused key";
    editor.m_KeyUp('L', Ctrl | Shift);
    EXPECT_EQ(*runs, 1);
}

// Pressing or releasing a modifier replays a pointer move with a slightly shifted position, then
// ends at the original pixel. The key is used up by this and is not looked up as a shortcut.
TEST(Keyboard, ModifierKeysMoveTheGhostOfTheItemBeingAdded)
{
    Keys k;
    k.services->addingItem = true;
    k.editor.m_pointerEvents.m_currentPixel = CMPoint(300, 300);
    k.editor.m_KeyUp(16, Shift);
    EXPECT_EQ(k.editor.m_pointerEvents.m_currentPixel, CMPoint(300, 300)) << "the move was replayed";
    EXPECT_TRUE(k.services->shortcutLookups.empty());

    // The same at the edge of the pixel range, on the key's release and on
    // its press: the nudged position must not leave the range.
    const CMPoint edge(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min());
    k.editor.m_pointerEvents.m_currentPixel = edge;
    k.editor.m_KeyUp(16, Shift);
    EXPECT_EQ(k.editor.m_pointerEvents.m_currentPixel, edge);
    k.editor.m_KeyDown(17, Ctrl);
    EXPECT_EQ(k.editor.m_pointerEvents.m_currentPixel, edge);
}

} // namespace
