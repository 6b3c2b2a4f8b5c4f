// The door menus on the headless editor with a real floor mesh: the main
// menu's rows by where the door stands and by its kind, the bifold panel
// counts, the settings sub-menus and what their choices store, the room
// actions (a cupboard behind the door, undone), the in/out swap with its
// snapshots, and every action once its door has gone.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "editor/AppState.h"
#include "editor/RoomToolServices.h"
#include "editor/UndoData.h"
#include "editor/menus/DimensionsMenu.h"
#include "editor/menus/DoorMenus.h"
#include "editor/menus/RoomItemMenu.h"
#include "model/CQVRData.h"
#include "model/RoomCalculator.h"
#include "model/items/RealItemCreator.h"
#include "model/items/openings/CRoomItemDoor.h"
#include "model/items/openings/CRoomItemDoorKinds.h"
#include "tests/editor/menus/ItemMenuScene.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::ItemMenuScene;
using Rows = std::vector<std::string>;

// Records the doors the room tool was asked to start a room from.
class DoorRecordingRoomTool : public RoomToolServices {
public:
    // Stands in for the room tool: it stores the arguments and makes no room, so a test can tell
    // that the menu row passed on the right door, wall and position without running a real drawing
    // session.
    void m_StartRoomFromDoor(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CWall>& wall,
                             const std::shared_ptr<CRoomItem>& door, int32_t position) override
    {
        starts.push_back({wall, door, position});
    }
    // Holds shared pointers, so a recorded wall or door stays alive for as long as the scene's
    // tool does.
    struct Start {
        std::shared_ptr<CWall> wall;
        std::shared_ptr<CRoomItem> door;
        int32_t position = 0;
    };
    std::vector<Start> starts;
};

using MakeDoor = std::function<std::shared_ptr<CRoomItem>(Tarvex::RealItemCreator&)>;

struct DoorScene : ItemMenuScene {
    // The recorder is given to the editor before a menu can open. The tool member has its own
    // initializer, so it already exists when this body runs. With twoRooms false the scene starts
    // with a single room, which lets a test count the rooms that an action adds.
    explicit DoorScene(bool twoRooms = true) : ItemMenuScene(twoRooms) { editor.m_SetRoomToolServices(tool); }

    // A door of the kind on the room's wall at 2000 along it (900 wide).
    std::shared_ptr<CRoomItem> door(const MakeDoor& make, const std::shared_ptr<CRoom>& room, size_t wallIndex,
                                    int32_t onSide = 2000)
    {
        // The creator is bound to the wall the door will hang on, and at() throws on an index the
        // room does not have. The room passed to place() is the door's owner, which need not be
        // the room whose wall is used.
        Tarvex::RealItemCreator creator(room->m_walls.at(wallIndex));
        return place(make(creator), room, onSide, 900);
    }
    // A single door of the left room. Wall 0, the default, is an outside wall; wall 1 is the one
    // shared with the right room, where the rows for making rooms do not appear.
    std::shared_ptr<CRoomItem> single(size_t wallIndex = 0)
    {
        return door([](Tarvex::RealItemCreator& c) { return c.m_CreateDoorSingle(0); }, left, wallIndex);
    }

    // Shared between the editor and the test, so the test can read the recorded starts after the
    // editor has called the tool.
    std::shared_ptr<DoorRecordingRoomTool> tool = std::make_shared<DoorRecordingRoomTool>();
};

// The cast is to a reference, so an item that is not a door throws std::bad_cast and fails the
// test at once instead of giving a null pointer.
CRoomItemDoor& AsDoor(const std::shared_ptr<CRoomItem>& item) { return dynamic_cast<CRoomItemDoor&>(*item); }

// The openings row of a single door with no count chosen. The number in brackets is the count in
// force: a double door shows 2 by default, and a chosen 10 shows as "Openings (10)...".
const std::string kOpenings = "Openings (1)...";

} // namespace

// The fullest list of a single door on the main floor: it stands in an outside wall and leads
// nowhere, so the room rows come first. The other main menu tests take rows away from this list or
// add to it.
TEST(DoorMainMenu, ASingleDoorInAnOutsideWallShowsTheFullList)
{
    DoorScene scene;
    const auto door = scene.single();
    scene.open(door);
    EXPECT_EQ(scene.rows(), (Rows{"Create room", "Create cupboard", "-", "Hinge left/right", "Opens in/out", "-",
                                  "Glazing/Frame...", "Proofing...", kOpenings, "Dimensions...", "-", "Delete"}));
    // The door's wall offers the room beside it while the menu is open.
    EXPECT_TRUE(scene.editor.m_state->m_menuAutoRoom);
    // The state refers to the door weakly, hence lock(): an open menu does not by itself keep its
    // door alive.
    EXPECT_EQ(scene.editor.m_state->m_menuItem.lock(), door);
}

// Each case compares just the rows above "Hinge left/right", since the rows below do not depend on
// the door's place. A door in an outside wall loses its room rows when it leads into the plan's
// current room, but keeps them when it leads into another one.
TEST(DoorMainMenu, RoomRowsDependOnWhereTheDoorStandsAndWhereItLeads)
{
    const struct {
        const char* name;
        bool onSharedWall;   // on the wall between the two rooms
        bool attached;       // belongs to the right room, hangs on the left room's wall
        bool leadsToCurrent; // leads into the plan's current room
        bool leadsToOther;   // leads into the other room
        Rows first;          // the rows before "Hinge left/right"
    } cases[] = {
        {"outside, leading nowhere", false, false, false, false, {"Create room", "Create cupboard", "-"}},
        {"outside, leading to another room", false, false, false, true, {"Create room", "Create cupboard", "-"}},
        {"outside, leading to the current room", false, false, true, false, {}},
        {"interior wall", true, false, false, false, {}},
        {"on another room's wall", true, true, false, false, {"Attached Door", "-"}},
    };
    for (const auto& c : cases) {
        DoorScene scene;
        // For an attached door the owner and the wall differ: the right room owns it while it
        // hangs on wall 1 of the left room. That mismatch is what brings up the "Attached Door"
        // row.
        const auto owner = c.attached ? scene.right : scene.left;
        const auto wall = scene.left->m_walls.at(c.onSharedWall ? 1 : 0);
        Tarvex::RealItemCreator creator(wall);
        const auto door = scene.place(creator.m_CreateDoorSingle(0), owner, 1500, 900);
        // The links are set before the menu opens, because the rows are built from the door's
        // state at that moment.
        if (c.leadsToCurrent)
            AsDoor(door).m_leadsToRoom = scene.left;
        if (c.leadsToOther)
            AsDoor(door).m_leadsToRoom = scene.right;
        scene.open(door);
        Rows rows = scene.rows();
        const auto hinge = std::find(rows.begin(), rows.end(), "Hinge left/right");
        // Without this row the range below would run to the end of the list and compare the wrong
        // rows. A failed ASSERT leaves the whole test, so the later cases are not run either.
        ASSERT_NE(hinge, rows.end()) << c.name;
        EXPECT_EQ(Rows(rows.begin(), hinge), c.first) << c.name;
        if (c.onSharedWall) {
            EXPECT_FALSE(scene.editor.m_state->m_menuAutoRoom) << c.name << ": no room beside an interior wall";
        }
    }
}

// The kinds differ in three groups of rows. A double door has the in/out row but no hinge row,
// patio and sliding doors have neither, and folding doors and plain openings also lack the glazing
// and dimensions rows.
TEST(DoorMainMenu, EachKindHasItsOwnRows)
{
    const struct {
        const char* name;
        MakeDoor make;
        bool hinge, inOut, glazing;
    } cases[] = {
        {"double", [](auto& c) { return c.m_CreateDoorDouble(0); }, false, true, true},
        {"patio", [](auto& c) { return c.m_CreateDoorPatio(0); }, false, false, true},
        {"sliding", [](auto& c) { return c.m_CreateDoorSliding(0); }, false, false, true},
        {"folding", [](auto& c) { return c.m_CreateDoorFolding(0); }, false, false, false},
        {"opening", [](auto& c) { return c.m_CreateDoorOpening(0); }, false, false, false},
    };
    for (const auto& c : cases) {
        DoorScene scene;
        // On the interior wall: no room rows.
        const auto door = scene.door(c.make, scene.left, 1, 1500);
        scene.open(door);
        const Rows rows = scene.rows();
        // Compares whole row texts, so a row with a tick, a radio mark or a count in front or
        // behind would not match its bare title.
        const auto has = [&rows](const std::string& text) {
            return std::find(rows.begin(), rows.end(), text) != rows.end();
        };
        EXPECT_EQ(has("Hinge left/right"), c.hinge) << c.name;
        EXPECT_EQ(has("Opens in/out"), c.inOut) << c.name;
        EXPECT_EQ(has("Glazing/Frame..."), c.glazing) << c.name;
        // Shares the glazing column on purpose: among these kinds the dimensions row comes and
        // goes together with the glazing row.
        EXPECT_EQ(has("Dimensions..."), c.glazing) << c.name;
        EXPECT_EQ(rows.back(), "Delete") << c.name;
        // Also proves that no stray separator is left at the top when the room rows are absent.
        if (c.inOut) {
            EXPECT_EQ(rows.front(), "Opens in/out") << c.name << ": directly after the (empty) room rows";
        }
    }
}

// A side offers 0 just when the other side has a panel. With 2 left and 0 right, choosing 0 on the
// left would leave 0 + 0 panels, so the left list starts at 1 while the right list runs from 0 to
// 3. With 1 and 3 both lists start at 0.
TEST(DoorMainMenu, BifoldPanelCountsKeepAtLeastOnePanel)
{
    const struct {
        uint32_t left, right;
        Rows panels;
    } cases[] = {
        {2, 0, {"Left Panels:", "( ) 1", "(o) 2", "( ) 3", "-", "Right Panels:", "(o) 0", "( ) 1", "( ) 2", "( ) 3"}},
        {0, 2, {"Left Panels:", "(o) 0", "( ) 1", "( ) 2", "( ) 3", "-", "Right Panels:", "( ) 1", "(o) 2", "( ) 3"}},
        {1, 3, {"Left Panels:", "( ) 0", "(o) 1", "( ) 2", "( ) 3", "-", "Right Panels:", "( ) 0", "( ) 1", "( ) 2",
                "(o) 3"}},
    };
    for (const auto& c : cases) {
        DoorScene scene;
        const auto door = scene.door([](auto& m) { return m.m_CreateDoorBifold(0); }, scene.left, 1, 1500);
        auto& bifold = dynamic_cast<RoomItemDoorBifold&>(*door);
        // Written straight to the fields, before the menu opens, so that each case starts from
        // known counts and no undo step is made.
        bifold.m_leftPanels = c.left;
        bifold.m_rightPanels = c.right;
        scene.open(door);
        const Rows rows = scene.rows();
        // Makes the slice below valid, and requires further rows after the two panel lists.
        ASSERT_GT(rows.size(), c.panels.size() + 1);
        EXPECT_EQ(Rows(rows.begin(), rows.begin() + std::ptrdiff_t(c.panels.size())), c.panels) << c.left << c.right;
    }

    DoorScene scene;
    const auto door = scene.door([](auto& m) { return m.m_CreateDoorBifold(0); }, scene.left, 1, 1500);
    scene.open(door);
    // Both lists can hold a "( ) 3" row; the left list comes first and takes the click, as the
    // next check confirms.
    scene.click("( ) 3");
    EXPECT_EQ(dynamic_cast<RoomItemDoorBifold&>(*door).m_leftPanels, 3u);
    EXPECT_EQ(scene.undoLabels(), Rows{"Change bifold panels"});
    EXPECT_FALSE(scene.plan->m_saved);
    // Index 3 holds the 3 because the left list starts at 1: title, 1, 2, 3. Were a 0 offered as
    // well, the row at index 3 would be 2, so this also shows that the right side is still at 0.
    EXPECT_EQ(scene.rows().at(3), "(o) 3") << "the rebuilt menu shows the new count";
}

// The swap works on m_isOuter alone as far as checked here: 0 becomes 1 and every other tested
// value becomes 0. Each click adds its own undo step, even though the second one brings the door
// back to where it began.
TEST(DoorMainMenu, OpensInOutTwiceReturnsTheDoorWithTwoSnapshots)
{
    DoorScene scene;
    const auto door = scene.single();
    // Fixes the starting side, so the expected values do not depend on what the creator chose.
    door->m_isOuter = 0;
    scene.open(door);
    scene.click("Opens in/out");
    EXPECT_EQ(door->m_isOuter, 1);
    // Twelve is the full list of a single door in an outside wall, its three separators included.
    // The menu has to be shown again for the second click to find its row.
    EXPECT_EQ(scene.editor.m_itemMenu->m_menu->m_rows.size(), 12u) << "the main menu again";
    scene.click("Opens in/out");
    EXPECT_EQ(door->m_isOuter, 0);
    EXPECT_EQ(scene.undoLabels(), (Rows{"Swap door in/out", "Swap door in/out"}));
    // Any other value counts as outward and flips to 0.
    door->m_isOuter = 5;
    // Runs the action directly, without a click, so the result depends on the door's value and not
    // on the menu that is open.
    scene.run(std::make_shared<DoorSingleMainMenu::OpenInOut>(door));
    EXPECT_EQ(door->m_isOuter, 0);
}

// Follows a click on "Create room" to the room tool services, which receive the wall and the
// door's place along it: 2000, the default of the scene's door().
TEST(DoorMainMenu, CreateRoomStartsTheRoomToolFromTheDoor)
{
    DoorScene scene;
    const auto door = scene.single();
    scene.open(door);
    scene.click("Create room");
    // Must stop the test here on failure, since the next lines read the first recorded start.
    ASSERT_EQ(scene.tool->starts.size(), 1u);
    EXPECT_EQ(scene.tool->starts[0].door, door);
    EXPECT_EQ(scene.tool->starts[0].wall, scene.left->m_walls[0]);
    EXPECT_EQ(scene.tool->starts[0].position, 2000);

    // A remembered method the tools do not know: the row does nothing.
    scene.editor.m_state->m_lastRoomMethod = 7;
    scene.open(door);
    ASSERT_EQ(scene.rows().front(), "Create room");
    // The row stays in the list but carries no action. The first half of the test shows that with
    // the state's initial method the same row does start the tool.
    EXPECT_FALSE(scene.editor.m_itemMenu->m_menu->m_rows.front()->m_action);
}

// Runs on real geometry with one room, so a second room can only be the cupboard. It checks the
// live plan, then the recorded snapshot, then the plan after undo.
TEST(DoorMainMenu, ACupboardMadeBehindTheDoorIsRecordedAndUndone)
{
    DoorScene scene(false);
    const auto door = scene.single();
    // The snapshot of the plan as opened, which undo returns to.
    Undo::m_SaveUndo(scene.editor.m_undo, scene.editor, "Open");
    scene.open(door);
    scene.click("Create cupboard");
    ASSERT_EQ(scene.floor->m_rooms.size(), 2u);
    const auto cupboard = scene.floor->m_rooms.back();
    EXPECT_EQ(cupboard->m_isCupboard, 1);
    // The link matters as much as the room: the main menu decides from it which room rows the door
    // gets.
    EXPECT_EQ(AsDoor(door).m_GetLeadsToRoom(), cupboard);
    EXPECT_FALSE(scene.editor.m_itemMenu) << "the menu closed";
    // A cupboard is recorded under the same label as an ordinary room, so the label cannot tell
    // the two apart; the isCupboard value in the snapshot does.
    ASSERT_EQ(scene.undoLabels(), (Rows{"Open", "Create room"}));
    // The snapshot holds the cupboard and the door's link to it.
    const auto snapshot = nlohmann::json::parse(*scene.editor.m_undo->m_GetEntries().back().m_snapshot);
    const auto& rooms = snapshot.at("floors").at(0).at("rooms");
    ASSERT_EQ(rooms.size(), 2u);
    // value() falls back to 0 when the key is absent, so a missing flag fails as a plain mismatch
    // with the room's JSON printed, instead of throwing.
    EXPECT_EQ(rooms[1].value("isCupboard", 0), 1) << rooms[1].dump().substr(0, 400);

    Undo::m_Undo(scene.editor.m_undo, scene.editor);
    // From here the plan is read through the editor's m_data and not through the scene's floor, so
    // the check holds even if undo has put another plan object in place.
    ASSERT_TRUE(scene.editor.m_data);
    EXPECT_EQ(scene.editor.m_data->m_floors.front()->m_rooms.size(), 1u) << "the cupboard is undone";
}

// Follows one door through the glazing menu. Choosing Double stores 5 and adds the four depth rows
// with their separator, which takes the list from 11 rows to 16. Choosing the ticked row again
// stores 0 and brings the list back to 11.
TEST(DoorSettingMenus, GlazingIsSetAndClearedAndDepthRowsFollowIt)
{
    DoorScene scene;
    const auto door = scene.single();
    scene.open(door);
    scene.click("Glazing/Frame...");
    EXPECT_EQ(scene.rows(), (Rows{"( ) Half", "( ) Single", "( ) Double", "( ) Triple", "( ) Part", "( ) Secondary",
                                  "(o) Unknown", "-", "[x] Show door frame", "-", "< Back"}));
    EXPECT_EQ(scene.editor.m_state->m_menuItem.lock(), door);
    scene.click("( ) Double");
    EXPECT_EQ(door->m_glazed, 5);
    EXPECT_EQ(scene.rows(), (Rows{"( ) Half", "( ) Single", "(o) Double", "( ) Triple", "( ) Part", "( ) Secondary",
                                  "( ) Unknown", "-", "(o) Unknown depth", "( ) 6mm", "( ) 12mm", "( ) 16mm+", "-",
                                  "[x] Show door frame", "-", "< Back"}));
    scene.click("( ) 12mm");
    EXPECT_EQ(door->m_glazedSecond, 2);
    EXPECT_EQ(scene.rows().back(), "Delete") << "a depth choice shows the main menu again";
    // Choosing the glazing it has clears it, and the depth rows go.
    scene.run(std::make_shared<DoorGlazingAndFrameMenu::ShowGlazingMenu>(door));
    scene.click("(o) Double");
    EXPECT_EQ(door->m_glazed, 0);
    // Back to the length of the first list, so the depth rows and their separator are both gone.
    EXPECT_EQ(scene.rows().size(), 11u);
    EXPECT_TRUE(scene.undoLabels().empty()) << "glazing marks no change";
    scene.click("< Back");
    EXPECT_EQ(scene.rows().back(), "Delete") << "the main menu again";
}

// A toggle changes two things independently: the door's own flag and the "DoorFrames" setting.
// Each flips from its own earlier value, so they can end up different: with the key absent and the
// door's flag false, the setting becomes "0" while the flag becomes true.
TEST(DoorSettingMenus, TheFrameRowAndTheDoorFramesSetting)
{
    {
        DoorScene scene;
        const auto patio = scene.door([](auto& c) { return c.m_CreateDoorPatio(0); }, scene.left, 1, 1500);
        scene.run(std::make_shared<DoorGlazingAndFrameMenu::ShowGlazingMenu>(patio));
        const Rows rows = scene.rows();
        // Both the ticked and the unticked form are looked for, since a row's text includes its
        // box.
        EXPECT_EQ(std::find(rows.begin(), rows.end(), "[x] Show door frame"), rows.end()) << "no frame on a patio door";
        EXPECT_EQ(std::find(rows.begin(), rows.end(), "[ ] Show door frame"), rows.end());
    }
    const struct {
        const char* before; // null: the key is absent
        bool doorFrame;
        const char* after;
    } cases[] = {
        {nullptr, false, "0"}, // absent counts as on, whatever the door's own frame
        {nullptr, true, "0"},
        {"", true, "0"},
        {"1", true, "0"},
        {"0", true, "1"},
    };
    for (const auto& c : cases) {
        DoorScene scene;
        if (c.before)
            scene.editor.m_settings.m_Set("DoorFrames", c.before);
        const auto door = scene.single();
        AsDoor(door).m_hasDoorFrame = c.doorFrame;
        // Opened after the flag is set: the box is drawn from the door and not from the setting,
        // and the click below needs the matching text.
        scene.run(std::make_shared<DoorGlazingAndFrameMenu::ShowGlazingMenu>(door));
        scene.click(c.doorFrame ? "[x] Show door frame" : "[ ] Show door frame");
        EXPECT_EQ(scene.editor.m_settings.m_Get("DoorFrames"), c.after) << (c.before ? c.before : "absent");
        EXPECT_EQ(AsDoor(door).m_hasDoorFrame, !c.doorFrame);
        EXPECT_EQ(scene.rows().back(), "Delete") << "back to the main menu";
    }
}

// The stored values 1, 2 and 3 stand for the rows (Exclude), No and Yes in that order. Values
// outside that range, tried here with 0, 4 and -1, tick no row but still give the full menu.
TEST(DoorSettingMenus, ProofingAndInsulation)
{
    const struct {
        int32_t proofing;
        Rows radios;
    } cases[] = {
        {1, {"(o) (Exclude)", "( ) No", "( ) Yes"}},
        {3, {"( ) (Exclude)", "( ) No", "(o) Yes"}},
        {0, {"( ) (Exclude)", "( ) No", "( ) Yes"}},
        {4, {"( ) (Exclude)", "( ) No", "( ) Yes"}},
        {-1, {"( ) (Exclude)", "( ) No", "( ) Yes"}},
    };
    for (const auto& c : cases) {
        DoorScene scene;
        const auto door = scene.single();
        door->m_draftProofing = c.proofing;
        scene.run(std::make_shared<RoomItemDoorMainMenu::HeightAndProofingSubMenu>(door));
        const Rows rows = scene.rows();
        // Eight rows are the title, three radios, a separator, the insulation box, another
        // separator and "< Back". The check also keeps the slice below within the list.
        ASSERT_EQ(rows.size(), 8u) << c.proofing;
        EXPECT_EQ(rows.front(), "Draft proofing:");
        EXPECT_EQ(Rows(rows.begin() + 1, rows.begin() + 4), c.radios) << c.proofing;
    }
    DoorScene scene;
    const auto door = scene.single();
    scene.run(std::make_shared<RoomItemDoorMainMenu::HeightAndProofingSubMenu>(door));
    scene.click("( ) No");
    EXPECT_EQ(door->m_draftProofing, 2);
    // This click finds its row because choosing a proofing value shows the same menu again, unlike
    // the frame box and the depth rows, which go back to the main menu.
    scene.click("[ ] Insulated");
    EXPECT_TRUE(AsDoor(door).m_isInsulated);
    EXPECT_EQ(scene.rows(), (Rows{"Draft proofing:", "( ) (Exclude)", "(o) No", "( ) Yes", "-", "[x] Insulated", "-",
                                  "< Back"}));
    // Two choices give two undo steps, whereas a glazing choice gives none.
    EXPECT_EQ(scene.undoLabels(), (Rows{"setDraftProofing", "setInsulated"}));
}

// While the door stores -1, the menu ticks the default count of its kind without storing it. A
// choice replaces the -1, and the main menu's row then shows the chosen number.
TEST(DoorSettingMenus, OpeningsShowTheDefaultUntilOneIsChosen)
{
    DoorScene scene;
    const auto door = scene.door([](auto& c) { return c.m_CreateDoorDouble(0); }, scene.left, 1, 1500);
    ASSERT_EQ(door->m_openingsForEPCActual, -1);
    scene.open(door);
    scene.click("Openings (2)...");
    Rows rows = scene.rows();
    // The counts start at 0 right after the title, so count n stands at index n + 1: 2 at index 3
    // and 10 at index 11.
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows.front(), "Openings:");
    EXPECT_EQ(rows[3], "(o) 2") << "the double door's default count";
    scene.click("( ) 10");
    EXPECT_EQ(door->m_openingsForEPCActual, 10);
    EXPECT_EQ(scene.rows()[11], "(o) 10");
    scene.click("< Back");
    rows = scene.rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Openings (10)..."), rows.end());
}

// Actions can outlive their door, for example when a menu still holds them. Each must then return
// true from RunAction and leave the menu, rooms, undo list, room tool and settings as they were.
TEST(DoorMenus, ActionsOfADeletedDoorDoNothing)
{
    DoorScene scene;
    auto door = scene.single();
    // Built while the door still exists, as a menu would build them, and run only after it has
    // been deleted.
    std::vector<std::shared_ptr<CAction>> actions = {
        std::make_shared<RoomItemDoorMainMenu::StartRoomCreator>(door),
        std::make_shared<RoomItemDoorMainMenu::CreateCupboard>(door),
        std::make_shared<RoomItemDoorMainMenu::CopyRoomOnOtherFloor>(door),
        std::make_shared<RoomItemDoorMainMenu::HeightAndProofingSubMenu>(door),
        std::make_shared<RoomItemDoorMainMenu::OpeningsSubMenu>(door),
        std::make_shared<RoomItemDoorMainMenu::ToggleDoorFrame>(door),
        std::make_shared<DoorSingleMainMenu::OpenInOut>(door),
        std::make_shared<ChangeLeftPanels>(door, 1),
        std::make_shared<ChangeRightPanels>(door, 1),
        std::make_shared<DoorGlazingAndFrameMenu::ShowGlazingMenu>(door),
        std::make_shared<DoorGlazingAndFrameMenu::SetGlazingAndShowMenu>(door, 5),
        std::make_shared<DoorHeightProofingMenu::SetDraftProofing>(door, 2),
        std::make_shared<DoorHeightProofingMenu::SetInsulated>(door),
        std::make_shared<Openings>(door, 3),
        std::make_shared<RoomItemDimensionsMenu::OpenDimensionsMenu>(door),
    };
    scene.open(door);
    scene.click("Delete");
    ASSERT_TRUE(scene.left->m_items.empty());
    // Drops the test's own pointer. While it lived, the door would still exist even though its
    // room no longer lists it.
    door.reset();
    // Both are read after the delete, so whatever the delete itself recorded belongs to the
    // starting point and does not hide or mimic a change made by an action.
    const auto rooms = scene.floor->m_rooms.size();
    const auto labels = scene.undoLabels();
    for (const auto& action : actions) {
        tarvex_test::HeadlessCycle cycle(scene.editor, false);
        EXPECT_TRUE(action->RunAction(cycle));
    }
    EXPECT_FALSE(scene.editor.m_itemMenu);
    EXPECT_EQ(scene.floor->m_rooms.size(), rooms);
    EXPECT_EQ(scene.undoLabels(), labels);
    EXPECT_TRUE(scene.tool->starts.empty());
    // The frame toggle has to check its door before it writes the setting: with a living door, an
    // absent key would have become "0".
    EXPECT_EQ(scene.editor.m_settings.m_Get("DoorFrames"), "");
}

// Away from the main floor a door in an outside wall gets a third room row, which copies the room
// below onto the door's floor and links the door to the copy.
TEST(DoorMainMenu, ADoorAboveTheMainFloorCopiesTheRoomBelowAndLeadsIntoIt)
{
    DoorScene scene(false);
    // A floor above with a room over the left half of the room below; its
    // right wall looks out over the room below.
    const auto upper = scene.plan->m_AddFloor(1);
    // The flag is cleared by hand so that the door counts as being above the main floor, which the
    // extra row needs.
    upper->m_isMainFloor = false;
    const auto small = scene.addRectangle(*upper, 0, 0, 2000, 3000);
    Tarvex::RoomCalculator calculator;
    // The new room's data is worked out before the mesh is rebuilt from it, and both are done
    // before a door is placed on its wall.
    upper->m_RecalculateRooms(calculator, false, scene.plan->m_mapping);
    upper->m_RebuildMesh();
    // The floor is made current before the room, so that the current room belongs to the current
    // floor when the menu is built.
    scene.plan->m_currentFloor = upper;
    scene.plan->m_SetCurrentRoom(small);
    const auto door = scene.door([](auto& c) { return c.m_CreateDoorSingle(0); }, small, 1, 1500);
    scene.open(door);
    const Rows rows = scene.rows();
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(Rows(rows.begin(), rows.begin() + 4), (Rows{"Create room", "Create cupboard", "Copy room below...", "-"}));
    scene.click("Copy room below...");
    // The upper floor held one room, so the second is the copy, and the door must lead to it and
    // not to the room below.
    ASSERT_EQ(upper->m_rooms.size(), 2u);
    EXPECT_EQ(AsDoor(door).m_GetLeadsToRoom(), upper->m_rooms.back());
    EXPECT_FALSE(scene.editor.m_itemMenu);
}
