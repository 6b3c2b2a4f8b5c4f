// The room creator's keys and number pad, headless: every row of the key
// table, the grabber keys by direction, the start-wall keys on vertical,
// level and sloping walls, the pad opened by a digit, typed lengths on
// snapped and unsnapped corners, and the steps of "+" and "-".

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/CClickList.h"
#include "editor/ClickItem.h"
#include "editor/CurrentCycle.h"
#include "editor/KeyboardState.h"
#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RCChosenNumberPad.h"
#include "editor/rooms/RoomCreatorOnKey.h"
#include "tests/editor/rooms/RealMeshCreatorScene.h"
#include "ui/UINumberPadCpp.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::roomcreator;
using KeyScene = tarvex_test::RealMeshCreatorScene;

// Sends keys to a running room creator and compares the chosen corners, the number pad and the
// editor's state afterwards. Scenes made by fromWall begin with two real corners and an open,
// empty pad. Keys go in by two paths: Press asks RoomCreatorOnKey directly and returns whether the
// key was used, while PressCode goes through the editor, where the pad gets the key first and the
// scheduled passes run afterwards. Tests that want the creator's own answer to a key therefore
// delete the pad before using Press.
constexpr int32_t s_kt = tarvex_test::RoomCreatorFixture::thickness;

// The second argument carries the character, so a row can name its key by letter. Kind leaves it
// 0, as there the kind alone tells the key.
KeyboardState Char(char c) { return KeyboardState(KeyboardState::Character, static_cast<uint16_t>(c), 0); }
KeyboardState Kind(int32_t kind) { return KeyboardState(kind, 0, 0); }

// Goes past both the pad and the scheduled passes. A test whose key leaves work for later has to
// run the passes itself, as the Enter row of the key table does.
bool Press(KeyScene& s, const KeyboardState& key) { return RoomCreatorOnKey::KeyUp(s.editor, s.c(), key); }

// The key through the editor's dispatch (number pad first), by its desktop
// key code.
void PressCode(KeyScene& s, int32_t code)
{
    // The code is captured by value, so the event does not depend on this call's arguments.
    s.editor.m_RunEvent([code](CurrentCycle& cycle) { cycle.m_OnKey(code, 0); });
    // Work that a key only schedules is done here, so the expectations after a PressCode see its
    // final result, such as the creator gone after Enter.
    s.editor.m_RunScheduledPasses();
}

// Needs at least one real corner: the index is cast to size_t and used without a check. The
// reference belongs to the entry in the list, so fetch it again after a key that may remove
// corners.
CRCChosenCorner& LastReal(RoomCreator& c) { return *c.m_chosenCorners[size_t(LastRealCornerIndex(c.m_chosenCorners))]; }
// The corner the last wall starts from, which also holds that wall's length fields. The list is a
// ring: with the last real corner at index 3 this is entry 2, with it at index 0 it is the final
// entry.
CRCChosenCorner& BeforeLastReal(RoomCreator& c)
{
    const auto last = size_t(LastRealCornerIndex(c.m_chosenCorners));
    return *c.m_chosenCorners[last == 0 ? c.m_chosenCorners.size() - 1 : last - 1];
}

// The text for no pad differs from the empty string, so an open pad with nothing typed cannot be
// mistaken for a closed one.
std::string PadText(KeyScene& s)
{
    const auto* pad = s.ui->m_GetNumberPadUi();
    return pad ? pad->m_entryText : "(no pad)";
}

// Asks the creator for two answers per key: the return value, compared with used, and the change
// the key made, checked by effect.
TEST(RoomCreatorKeys, TheKeyTable)
{
    struct Row {
        const char* name;
        KeyboardState key;
        bool used;
        // Left empty where the return value is all that the row checks; the loop tests it before
        // calling.
        std::function<void(KeyScene&)> effect;
    };
    // The rows start with two real corners. B, T, L and R choose an end of the start wall and so
    // are refused here; the tests of the start-wall keys press them with no corner placed, where
    // they are used.
    const std::vector<Row> rows = {
        {"Q: no QuickDraw to switch to yet", Char('Q'), true,
         [](KeyScene& s) { EXPECT_TRUE(s.editor.m_IsRoomCreatorRunning()); }},
        {"+", Char('+'), true, [](KeyScene& s) { EXPECT_TRUE(BeforeLastReal(s.c()).m_lengthTyped); }},
        {"-", Char('-'), true, [](KeyScene& s) { EXPECT_TRUE(BeforeLastReal(s.c()).m_lengthTyped); }},
        {"a digit opens the pad with it", Char('4'), true, [](KeyScene& s) { EXPECT_EQ(PadText(s), "4"); }},
        {"the decimal mark opens the pad with it", Char('.'), true, [](KeyScene& s) { EXPECT_EQ(PadText(s), "."); }},
        {"A", Char('A'), true, [](KeyScene& s) { EXPECT_EQ(s.c().m_dragMode, -1); }},
        {"C", Char('C'), true, [](KeyScene& s) { EXPECT_EQ(s.c().m_dragMode, -1); }},
        {"B after the first corner", Char('B'), false, {}},
        {"T after the first corner", Char('T'), false, {}},
        {"L after the first corner", Char('L'), false, {}},
        {"R after the first corner", Char('R'), false, {}},
        {"another letter", Char('X'), false, {}},
        {"Delete removes the last corner", Kind(KeyboardState::Delete), true,
         [](KeyScene& s) { EXPECT_EQ(CountRealCorners(s.c().m_chosenCorners), 1); }},
        {"Backspace removes the last corner", Kind(KeyboardState::Backspace), true,
         [](KeyScene& s) { EXPECT_EQ(CountRealCorners(s.c().m_chosenCorners), 1); }},
        {"Enter completes the room", Kind(KeyboardState::Enter), true,
         [](KeyScene& s) {
             // Press runs no scheduled passes, and the room is completed in them; without this
             // line the creator would still be running at the next check.
             s.editor.m_RunScheduledPasses();
             EXPECT_FALSE(s.editor.m_IsRoomCreatorRunning());
             // The room the scene started from plus the one just completed.
             EXPECT_EQ(s.floor->m_rooms.size(), 2u);
         }},
        {"Ctrl+Z takes back the last corner", Kind(KeyboardState::Undo), true,
         [](KeyScene& s) { EXPECT_EQ(CountRealCorners(s.c().m_chosenCorners), 1); }},
        {"Left", Kind(KeyboardState::Left), true, {}},
        {"Right", Kind(KeyboardState::Right), true, {}},
        {"Up", Kind(KeyboardState::Up), true, {}},
        {"Down", Kind(KeyboardState::Down), true, {}},
        {"Escape", Kind(KeyboardState::Escape), false, {}},
        {"a function key", KeyboardState(KeyboardState::Function, 5, 0), false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A scene per row, because a key changes what the next one would meet: Delete leaves one
        // real corner, and Enter ends the creator.
        KeyScene s;
        s.fromWall();
        ASSERT_EQ(CountRealCorners(s.c().m_chosenCorners), 2);
        // The tap opened the pad; the creator's own answer is asked here.
        ASSERT_NE(s.ui->m_GetNumberPadModel(), nullptr);
        s.editor.m_DeleteNumberPad();
        const auto held = s.held();
        // An expectation and not an assertion, so the effect is still checked when the return
        // value differs.
        EXPECT_EQ(Press(s, row.key), row.used);
        if (row.effect)
            row.effect(s);
    }
}

// Presses keys of sorts that the key table shows as used outside touch mode, and expects a refusal
// that also leaves the corners and the pad as they were.
TEST(RoomCreatorKeys, InTouchModeNoKeyIsUsed)
{
    for (const KeyboardState& key : {Char('Q'), Char('5'), Char('+'), Kind(KeyboardState::Enter),
                                     Kind(KeyboardState::Delete), Kind(KeyboardState::Left)}) {
        KeyScene s;
        s.fromWall();
        // With the tap's pad gone, a null model at the end proves that the digit opened no new
        // one.
        s.editor.m_DeleteNumberPad();
        s.editor.m_touchMode = true;
        EXPECT_FALSE(Press(s, key));
        EXPECT_EQ(CountRealCorners(s.c().m_chosenCorners), 2);
        EXPECT_EQ(s.ui->m_GetNumberPadModel(), nullptr);
    }
}

TEST(RoomCreatorKeys, GrabberKeysPointByDirection)
{
    KeyScene s;
    s.fromWall();
    RoomCreator& c = s.c();
    // The last corner allows the reverse grabber (a start wall): the
    // reference point is the reverse grabber's centre.
    ASSERT_TRUE(c.m_AllowsReverseGrabber(LastReal(c), s.plan->m_floors.size()));
    // The centre is (200, 200). The rows set the main grabber's centre 100 away along one axis:
    // (100, 200) is left, (300, 200) right, (200, 100) above and (200, 300) below, since y grows
    // downwards on the screen.
    c.m_reverseGrabber->m_rect = CMRect(190, 190, 210, 210);
    struct Row {
        const char* name;
        CMRect main;
        KeyboardState key;
        // False means that the key points to the reverse grabber. With the main one at x 100
        // against 200, Left gives true and Right false, while C and A ignore the positions.
        bool toMain;
    } rows[] = {
        {"main left: Left", CMRect(90, 190, 110, 210), Kind(KeyboardState::Left), true},
        {"main left: Right", CMRect(90, 190, 110, 210), Kind(KeyboardState::Right), false},
        {"main right: Right", CMRect(290, 190, 310, 210), Kind(KeyboardState::Right), true},
        {"main above: Up", CMRect(190, 90, 210, 110), Kind(KeyboardState::Up), true},
        {"main above: Down", CMRect(190, 90, 210, 110), Kind(KeyboardState::Down), false},
        {"main below: Down", CMRect(190, 290, 210, 310), Kind(KeyboardState::Down), true},
        {"C always the main grabber", CMRect(90, 190, 110, 210), Char('C'), true},
        {"A always the reverse grabber", CMRect(90, 190, 110, 210), Char('A'), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The scene is shared by the rows, so the main rectangle is set anew before the question
        // is asked. The reverse one stays as the fixed reference.
        c.m_mainGrabber->m_rect = row.main;
        // Asks only for the choice of grabber. Pressing the key would also act on it and change
        // the corners for the rows after.
        EXPECT_EQ(RoomCreatorOnKey::m_KeyPointsToMainGrabber(c, s.mapping(), row.key, s.plan->m_floors.size()),
                  row.toMain);
    }
}

// T and B name the ends of a vertical wall, L and R those of a level one. A letter that does not
// suit the wall's direction, or any of them on a sloping wall, is not used.
TEST(RoomCreatorKeys, StartWallKeysOnVerticalLevelAndSlopingWalls)
{
    struct Row {
        const char* name;
        // The start wall: 1 the right wall (vertical), 2 the lower wall
        // (level); the sloping room's right wall otherwise.
        int wall;
        char letter;
        bool used;
    } rows[] = {
        {"T on a vertical wall", 1, 'T', true},
        {"B on a vertical wall", 1, 'B', true},
        {"L on a vertical wall", 1, 'L', false},
        {"L on a level wall", 2, 'L', true},
        {"R on a level wall", 2, 'R', true},
        {"T on a level wall", 2, 'T', false},
        {"T on a sloping wall", 0, 'T', false},
        {"L on a sloping wall", 0, 'L', false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KeyScene s;
        // Wall 1 of this room runs from (4000, 0) to (5000, 3000), so it has neither an upper and
        // lower end on one x nor a left and right end on one y.
        s.room = row.wall == 0 ? s.addRoom({CMPoint(0, 0), CMPoint(4000, 0), CMPoint(5000, 3000), CMPoint(0, 3000)})
                               : s.addRectangle(0, 0, 4000, 3000);
        s.buildMesh();
        const auto wall = s.room->m_walls[row.wall == 0 ? 1 : size_t(row.wall)];
        InstallRoomCreator(s.editor, RoomCreator::m_CreateFromWall(s.editor, wall, 1000, nullptr, false));
        RoomCreator& c = s.c();
        // No tap is made in this test: the start-wall letters work only before the first corner,
        // as the key table shows.
        ASSERT_EQ(CountRealCorners(c.m_chosenCorners), 0);
        ASSERT_GE(c.m_availableCorners.size(), 2u);
        // Both ends are copied before the key press, so the expected point cannot follow a change
        // that the key makes to the corners.
        const CMPoint m = c.m_mainCorner->m_position;
        const CMPoint v = c.m_reverseCorner->m_position;
        EXPECT_EQ(Press(s, Char(row.letter)), row.used);
        if (!row.used)
            continue;
        // The step is taken 2000 out from the chosen end.
        const CMPoint out = math::Scaled(math::Perpendicular(c.m_startWallLine.m_direction), 2000);
        CMPoint end;
        // Works out the expected end from the coordinates, not from which corner is the main one:
        // the smaller y for T, the larger for B, the smaller x for L, and the larger for R in the
        // default case.
        switch (row.letter) {
        case 'T':
            end = v.m_y < m.m_y ? v : m;
            break;
        case 'B':
            end = m.m_y < v.m_y ? v : m;
            break;
        case 'L':
            end = v.m_x < m.m_x ? v : m;
            break;
        default:
            end = m.m_x < v.m_x ? v : m;
            break;
        }
        EXPECT_EQ(c.m_proposedCorner, end + out);
    }
}

// A start-wall key before the first corner draws the room's first wall: it
// starts at the chosen end of the start wall and runs 2000 out from it,
// square to the wall, as two real corners of the room.
TEST(RoomCreatorKeys, AStartWallKeyDrawsTheFirstWallFromTheChosenEnd)
{
    struct Row {
        const char* name;
        int wall; // 1 the right wall (vertical), 2 the lower wall (level)
        char letter;
    } rows[] = {
        {"T", 1, 'T'},
        {"B", 1, 'B'},
        {"L", 2, 'L'},
        {"R", 2, 'R'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KeyScene s;
        s.room = s.addRectangle(0, 0, 4000, 3000);
        s.buildMesh();
        InstallRoomCreator(s.editor,
                           RoomCreator::m_CreateFromWall(s.editor, s.room->m_walls[size_t(row.wall)], 1000, nullptr, false));
        RoomCreator& c = s.c();
        const CMPoint m = c.m_mainCorner->m_position;
        const CMPoint v = c.m_reverseCorner->m_position;
        // T and L both ask for the end with the smaller coordinate, y on a vertical wall and x on
        // a level one, so one comparison serves the four letters.
        const bool lowEnd = row.letter == 'T' || row.letter == 'L';
        const bool vertical = row.wall == 1;
        const bool reverseIsLow = vertical ? v.m_y < m.m_y : v.m_x < m.m_x;
        // The reverse corner is taken when both flags agree. If it is the low end, T gives true ==
        // true and picks it, while B gives false == true and picks the main corner; if it is the
        // high end, the two swap.
        const CMPoint end = lowEnd == reverseIsLow ? v : m;
        const CMPoint out = math::Scaled(math::Perpendicular(c.m_startWallLine.m_direction), 2000);
        // The letter through the editor's keyboard dispatch.
        PressCode(s, row.letter);
        ASSERT_EQ(CountRealCorners(c.m_chosenCorners), 2);
        // The index is looked up and not taken as 0, as the list holds entries that are not real
        // corners too.
        const auto first = size_t(FirstRealCornerIndex(c.m_chosenCorners));
        EXPECT_EQ(c.m_chosenCorners[first]->m_position, end);
        EXPECT_EQ(LastReal(c).m_position, end + out);
        // Away from the room the wall was taken from.
        EXPECT_FALSE(s.room->m_IsPointInsideOutline(LastReal(c).m_position));
    }
}

TEST(RoomCreatorKeys, TOnAStartWallDownTheScreenStepsFromItsUpperEnd)
{
    KeyScene s;
    s.room = s.addRectangle(-4000, 0, 4000, 6000);
    s.buildMesh();
    InstallRoomCreator(s.editor, RoomCreator::m_CreateFromWall(s.editor, s.room->m_walls[1], 1000, nullptr, false));
    RoomCreator& c = s.c();
    // The ends are set by hand so that the main corner is the lower one. T must then go by y and
    // choose the reverse corner at 1000; taking the main corner would give 5000.
    c.m_mainCorner->m_position = CMPoint(0, 5000);
    c.m_reverseCorner->m_position = CMPoint(0, 1000);
    EXPECT_TRUE(Press(s, Char('T')));
    // The step is square to a vertical wall, so the proposed corner keeps the y of the end it
    // left.
    EXPECT_EQ(c.m_proposedCorner.m_y, 1000);
}

// Covers the order in which a digit works during a drag: the dragged corner is set down and loses
// its snap, and the pad then opens with the digit already in it.
TEST(RoomCreatorKeys, ADigitFixesTheDraggedCornerAndOpensThePadAtTheWallsLabel)
{
    KeyScene s;
    s.fromWall();
    RoomCreator& c = s.c();
    // Turns the automatic last entry into a corner in the middle of a drag, snapped, so that the
    // digit has both states to clear.
    c.m_chosenCorners.back()->m_isAutomatic = false;
    c.m_chosenCorners.back()->m_isDragged = true;
    c.m_chosenCorners.back()->m_snapKind = 3;
    s.editor.m_DeleteNumberPad();
    ASSERT_EQ(CountRealCorners(c.m_chosenCorners), 2);
    EXPECT_TRUE(Press(s, Char('3')));
    EXPECT_FALSE(c.m_chosenCorners.back()->m_isDragged);
    EXPECT_EQ(c.m_chosenCorners.back()->m_snapKind, 0);
    EXPECT_TRUE(c.m_numberPadWanted);
    EXPECT_TRUE(c.m_drawingStarted);
    // The cast gives null both for no pad and for a pad with another model; the assertion below
    // covers the two before the model is used.
    auto* model = dynamic_cast<Tarvex::editor::ui::RCChosenNumberPad*>(s.ui->m_GetNumberPadModel());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->m_GetKind(), 7);
    EXPECT_EQ(PadText(s), "3");
    EXPECT_EQ(model->m_GetTargetRect(s.editor, s.mapping()), c.m_GetNumberPadCorner(true)->m_labelRect);
    // A second digit goes to the open pad, not to a new one.
    PressCode(s, '0');
    EXPECT_EQ(s.ui->m_GetNumberPadModel(), model);
    EXPECT_EQ(PadText(s), "30");
}

// While the creator's pad holds typed text the wall being typed offers no
// size-label target and no grabbers, and the paint is prepared knowing it.
TEST(RoomCreatorKeys, TypedTextOnThePadTakesAwayTheSizeLabelAndTheGrabbers)
{
    KeyScene s;
    s.fromWall();
    RoomCreator& c = s.c();
    c.m_chosenCorners.back()->m_isAutomatic = false;
    s.editor.m_DeleteNumberPad();
    ASSERT_GE(CountRealCorners(c.m_chosenCorners), 2);
    // The digit sets this flag as well, as the test before shows. Setting it ahead of the first
    // count leaves the typed text as the difference between the two counts.
    c.m_drawingStarted = true;
    struct Targets {
        std::size_t count = 0;
        bool sizeLabel = false;
    };
    // Collects the click targets afresh at each call. The size label is recognised by its
    // rectangle, the one stored with the corner that the last wall starts from.
    auto targets = [&] {
        CClickList list;
        c.m_AddClickItems(s.editor, list, s.mapping());
        Targets found{list.m_GetItems().size(), false};
        for (const auto& item : list.m_GetItems())
            found.sizeLabel = found.sizeLabel || item->m_GetRect(s.mapping()) == BeforeLastReal(c).m_labelRect;
        return found;
    };
    const Targets before = targets();
    EXPECT_TRUE(before.sizeLabel);
    EXPECT_FALSE(c.m_NumberPadHoldsText(s.editor));

    EXPECT_TRUE(Press(s, Char('3')));
    EXPECT_TRUE(c.m_NumberPadHoldsText(s.editor));
    const Targets typing = targets();
    EXPECT_FALSE(typing.sizeLabel);
    // Losing the label alone would leave before.count - 1, so the strict comparison asks for at
    // least one more target gone: from 6, 5 would fail and 4 pass.
    EXPECT_LT(typing.count, before.count - 1) << "the grabbers went with the label";
    // The flag that painting reads is brought up to date during preparation, not by the key
    // itself.
    c.m_PrepareForDrawing(s.editor, nullptr, s.mapping(), true);
    EXPECT_TRUE(c.m_numberPadTyping);
}

TEST(RoomCreatorKeys, ADigitWithOneRealCornerOpensNoPad)
{
    KeyScene s;
    s.fromWall();
    // Code 46 is the Delete key. The tap's pad is still open but empty, so the key passes on to
    // the creator and takes one of the two corners away.
    PressCode(s, 46);
    ASSERT_EQ(CountRealCorners(s.c().m_chosenCorners), 1);
    // The digit counts as used although there is no wall between two real corners whose length it
    // could set.
    EXPECT_TRUE(Press(s, Char('3')));
    EXPECT_EQ(s.ui->m_GetNumberPadModel(), nullptr);
}

TEST(RoomCreatorKeys, EnterAppliesTheTypedLengthThenCompletesTheRoom)
{
    KeyScene s;
    s.fromWall();
    RoomCreator& c = s.c();
    PressCode(s, '3');
    ASSERT_EQ(PadText(s), "3");
    // Enter with text: only the length, on the unsnapped end corner.
    PressCode(s, 13);
    EXPECT_TRUE(s.editor.m_IsRoomCreatorRunning());
    EXPECT_EQ(s.ui->m_GetNumberPadModel(), nullptr);
    const CRCChosenCorner& r = LastReal(c);
    const CRCChosenCorner& before = BeforeLastReal(c);
    EXPECT_TRUE(before.m_lengthTyped);
    // The entry is in metres and lengths are kept in millimetres: 3 becomes 3000.
    EXPECT_EQ(before.m_userLength, 3000);
    // The length holds between the inner points, not the corner positions. Coordinates are whole
    // numbers, hence the tolerance of 1.
    EXPECT_NEAR(math::Distance(before.m_innerPoint, r.m_innerPoint), 3000.0, 1.0);
    // Enter with no text (or no pad) completes the room.
    PressCode(s, 13);
    EXPECT_FALSE(s.editor.m_IsRoomCreatorRunning());
    EXPECT_EQ(s.floor->m_rooms.size(), 2u);
}

// Checks storing the length apart from moving the corner. A snap to a corner holds the end in
// place, so the length is only recorded; without a snap or with a direction snap the end moves to
// suit it.
TEST(RoomCreatorKeys, TypedLengthsOnSnappedAndUnsnappedCornersAndZero)
{
    struct Row {
        const char* name;
        int32_t snapKind;
        const char* typed;
        bool applied;
        bool moved;
    } rows[] = {
        {"unsnapped: the corner moves", 0, "2.5", true, true},
        {"snapped to a direction: the corner moves", 7, "2.5", true, true},
        {"snapped to a corner: only the length", 3, "2.5", true, false},
        {"zero: nothing", 0, "0", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KeyScene s;
        s.fromWall();
        RoomCreator& c = s.c();
        LastReal(c).m_snapKind = row.snapKind;
        const CMPoint before = LastReal(c).m_position;
        // The decimal mark is the number pad's "." key (code 110).
        for (const char* digit = row.typed; *digit != '\0'; ++digit)
            PressCode(s, *digit == '.' ? 110 : *digit);
        PressCode(s, 13);
        // Enter closes the pad in the zero row too, where nothing is applied.
        EXPECT_EQ(s.ui->m_GetNumberPadModel(), nullptr);
        EXPECT_EQ(BeforeLastReal(c).m_lengthTyped, row.applied);
        if (row.applied) {
            EXPECT_EQ(BeforeLastReal(c).m_userLength, 2500);
        }
        EXPECT_EQ(!(LastReal(c).m_position == before), row.moved);
        EXPECT_TRUE(s.editor.m_IsRoomCreatorRunning());
    }
}

// In metres a step is 10 and ends on a multiple of 10, so 2995 goes to 3010 and not to 3005. In
// feet it is an inch of 25.4: 3048 goes up to 3073 and down to 3023, rounded. A step that would
// reach 0 is refused.
TEST(RoomCreatorKeys, PlusAndMinusStepTheLastWall)
{
    struct Row {
        const char* name;
        bool metres;
        bool typed;
        int32_t length;
        int32_t step;
        bool applied;
        int32_t after;
    } rows[] = {
        {"+ on 2995 in metres", true, true, 2995, 1, true, 3010},
        {"- on 3000 in metres", true, true, 3000, -1, true, 2990},
        {"+ on 10 feet", false, true, 3048, 1, true, 3073},
        {"- on 10 feet", false, true, 3048, -1, true, 3023},
        {"+ on an untyped wall shown 3200", true, false, 3200, 1, true, 3210},
        {"- on a 10 mm wall: never to nothing", true, true, 10, -1, false, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KeyScene s;
        s.fromWall();
        // The key takes the unit from the plan, while the direct call further down is given it as
        // a flag.
        s.plan->m_editInMetresOrFeet = row.metres ? 14 : 0;
        RoomCreator& c = s.c();
        CRCChosenCorner& before = BeforeLastReal(c);
        CRCChosenCorner& r = LastReal(c);
        r.m_snapKind = 0;
        before.m_lengthTyped = row.typed;
        // Without a typed length this is 0, so only the shown length in m_length can lead to the
        // 3210 expected for 3200.
        before.m_userLength = row.typed ? row.length : 0;
        before.m_length = row.length;
        const CMPoint position = r.m_position;
        EXPECT_TRUE(Press(s, Char(row.step > 0 ? '+' : '-')));
        // A step of 0 reports no change. The next check still finds the length that the key made,
        // so the call left it alone.
        EXPECT_EQ(RoomCreatorOnKey::m_StepLastWallLength(c, 0, row.metres, s_kt), false);
        EXPECT_EQ(before.m_userLength, row.after);
        if (row.applied) {
            EXPECT_TRUE(before.m_lengthTyped);
            // The unsnapped end corner moved by the change, along the wall.
            EXPECT_NEAR(math::Distance(position, r.m_position), std::abs(row.after - row.length), 1.0);
        } else {
            EXPECT_EQ(r.m_position, position);
        }
    }
}

TEST(RoomCreatorKeys, PlusWithOneRealCornerIsUsedAndChangesNothing)
{
    KeyScene s;
    s.fromWall();
    PressCode(s, 46);
    ASSERT_EQ(CountRealCorners(s.c().m_chosenCorners), 1);
    // The key is used even where it has no wall to change; the direct call below shows that no
    // step was taken.
    EXPECT_TRUE(Press(s, Char('+')));
    EXPECT_FALSE(RoomCreatorOnKey::m_StepLastWallLength(s.c(), 1, true, s_kt));
}

} // namespace

namespace {

// The pad opened by the tap holds no text: the keys it leaves reach the
// creator.
TEST(RoomCreatorKeys, KeysThePadLeavesReachTheCreator)
{
    {
        SCOPED_TRACE("Delete");
        KeyScene s;
        s.fromWall();
        ASSERT_NE(s.ui->m_GetNumberPadModel(), nullptr);
        // The dispatch offers the key to the pad first. With no text to delete the pad lets it
        // through, and the creator removes a corner.
        PressCode(s, 46);
        EXPECT_EQ(CountRealCorners(s.c().m_chosenCorners), 1);
    }
    {
        SCOPED_TRACE("Enter on an empty entry");
        KeyScene s;
        s.fromWall();
        ASSERT_NE(s.ui->m_GetNumberPadModel(), nullptr);
        // The empty entry is what matters here: with text in it the same Enter would apply a
        // length and leave the creator running.
        ASSERT_EQ(PadText(s), "");
        PressCode(s, 13);
        EXPECT_FALSE(s.editor.m_IsRoomCreatorRunning());
        EXPECT_EQ(s.floor->m_rooms.size(), 2u);
    }
}

} // namespace
