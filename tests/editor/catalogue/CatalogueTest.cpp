// The item catalogue's tables, its creators and the shortcut look-up.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editor/AppState.h"
#include "editor/KeyboardState.h"
#include "editor/catalogue/CatalogueTools.h"
#include "editor/catalogue/ItemCatalogue.h"
#include "editor/catalogue/ItemCreators.h"
#include "editor/catalogue/Shortcuts.h"
#include "model/items/CRoomItem.h"
#include "model/items/fittings/CRoomItemCupboard.h"
#include "model/items/fittings/CRoomItemFireplace.h"
#include "model/items/openings/CRoomItemDoor.h"
#include "model/items/openings/CRoomItemDoorKinds.h"
#include "strings/CreateStringsForLanguage.h"
#include "strings/Strings.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanFixture.h"
#include "ui/CppUIElement2.h"

using namespace Tarvex::editor;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;

namespace {

// Texts come from the given editor's string table, so the editor's language decides the hints and
// captions. The thin flag is passed directly and does not read the editor's own switch.
ItemCatalogue Build(const HeadlessEditor& editor, bool thin = false)
{
    return BuildItemCatalogue(editor.m_GetStringsTable(), thin);
}

// Makes a character key press; modifiers are bits that can be joined with |. Keys such as Enter
// and Escape have kinds of their own and cannot be made with this.
KeyboardState Key(char c, int32_t modifiers = 0)
{
    return KeyboardState(KeyboardState::Character, static_cast<uint16_t>(c), modifiers);
}

} // namespace

// ---- the catalogue ----------------------------------------------------------------------------

TEST(ItemCatalogue, CountsIdsAndShortcutsWithTheThinIconsFlagOffAndOn)
{
    HeadlessEditor editor;
    struct Case {
        bool thin;
        const char* present[2];
        const char* absent[2];
    };
    const Case cases[] = {
        {false, {"window_normal.png", "rad_menu.png"}, {"window_normal_thin.png", "rad_menu_thin.png"}},
        {true, {"window_normal_thin.png", "rad_menu_thin.png"}, {"window_normal.png", "rad_menu.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thin);
        const ItemCatalogue catalogue = Build(editor, c.thin);
        EXPECT_EQ(catalogue.size(), 159U);
        std::size_t withShortcut = 0;
        // Collects the addresses of the records. As many addresses as ids means that no two ids
        // share a record, which the reverse look-up from record to id relies on.
        std::set<const NewItemSettings*> records;
        for (const auto& [id, entry] : catalogue) {
            ASSERT_TRUE(entry);
            ASSERT_TRUE(entry->m_creator) << id;
            records.insert(entry.get());
            if (!entry->m_shortcut.empty())
                ++withShortcut;
        }
        EXPECT_EQ(records.size(), 159U);
        // Ninety entries carry a rule, but two pairs of entries share theirs, which is why the
        // shortcut table built from the same catalogue has only 88 rows.
        EXPECT_EQ(withShortcut, 90U);
        for (const char* id : c.present)
            EXPECT_TRUE(FindCatalogueEntry(catalogue, id)) << id;
        for (const char* id : c.absent)
            EXPECT_FALSE(FindCatalogueEntry(catalogue, id)) << id;
        const FlagDependentIds ids = GetFlagDependentIds(c.thin);
        EXPECT_EQ(ids.plainWindow, c.present[0]);
        EXPECT_EQ(ids.radiatorGroup, c.present[1]);
    }
    // The editor's own flag chooses the same ids.
    EXPECT_EQ(GetFlagDependentIds(editor).plainWindow, "window_normal.png");
    // From here on the editor overload must pick the thin ids by itself, without a flag being
    // passed.
    editor.m_featureSwitches[s_thinIconsOptionFlag] = true;
    EXPECT_EQ(GetFlagDependentIds(editor).plainWindow, "window_normal_thin.png");
    EXPECT_TRUE(FindCatalogueEntry(BuildItemCatalogue(editor, editor.m_GetStringsTable()), "rad_menu_thin.png"));
}

TEST(ItemCatalogue, ByteOrderSharedRulesAndIdsThatAreNoEntries)
{
    HeadlessEditor editor;
    const ItemCatalogue catalogue = Build(editor);
    std::vector<std::string> ids;
    for (const auto& entry : catalogue)
        ids.push_back(entry.first);
    // Position of an id in the catalogue's own order. The pairs below turn on punctuation: the dot
    // sorts before the underscore and before letters, so hob.png comes before hob_4_ring.png.
    const auto at = [&](const std::string& id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
    EXPECT_LT(at("hob.png"), at("hob_4_ring.png"));
    EXPECT_LT(at("cupboard_menu.png"), at("cupboard_single.png"));
    EXPECT_LT(at("c.png"), at("circle_black.png"));

    // In each pair both entries have the same shortcut rule but separate records and creators.
    // Their order matters to the shortcut table, which keeps one id for each rule.
    for (const auto& [first, second] : {std::pair{"cupboard_menu.png", "cupboard_single.png"},
                                        std::pair{"hob.png", "hob_4_ring.png"}}) {
        const auto a = FindCatalogueEntry(catalogue, first);
        const auto b = FindCatalogueEntry(catalogue, second);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->m_shortcut, b->m_shortcut);
        EXPECT_NE(a, b);
        EXPECT_NE(a->m_creator, b->m_creator);
    }
    for (const char* id : {"stairs.png", "shapemenu.png", "energy_epc.png", "firemenu.png", "more_right.png", ""})
        EXPECT_FALSE(FindCatalogueEntry(catalogue, id)) << id;
    EXPECT_EQ(catalogue.size(), 159U);
    // The reverse look-up finds each record's one id.
    EXPECT_EQ(FindCatalogueId(catalogue, FindCatalogueEntry(catalogue, "door_patio.png").get()), "door_patio.png");
    // A record that is not in the catalogue gives an empty id, so callers have to allow for that
    // result.
    NewItemSettings stranger;
    EXPECT_EQ(FindCatalogueId(catalogue, &stranger), "");
}

TEST(ItemCatalogue, RowsCarryTheirKindSubTypeScriptShortcutAndHints)
{
    HeadlessEditor editor;
    const ItemCatalogue catalogue = Build(editor);
    const Strings& s = editor.m_GetStringsTable();
    struct Case {
        const char* id;
        int32_t kind;
        int32_t subType;
        const char* script;
        const char* shortcut;
        std::vector<std::string> hints;
    };
    // A sub type of -1 stands in rows without one. The hints are compared as a list, so their
    // order counts as well as their texts, and they are read from the same string table that built
    // the catalogue.
    const Case cases[] = {
        {"door_single.png", 6, 0, "", "D,D;default=1", {s.m_TapWallAddStandardSize()}},
        {"door_patio.png", 6, 2, "", "D,P",
         {s.m_TapWallAddStandardSize(), s.m_DoubleTapFill(), s.m_DragAlongWallCustomSize()}},
        {"stairsfrontleft2.png", 3, -1, "", "", {s.m_TapWallAddStandardSize(), s.m_DragAlongWallCustomSize()}},
        {"stairsspiral_half.png", 37, -1, "", "", {s.m_TapRoomAdd()}},
        {"window_skylight.png", 0, 4, "", "W,V", {s.m_TapRoomDragSize()}},
        {"worktop.png", 32, -1, "", "K,W", {s.m_TapFillWall(), s.m_DragAlongWallCustomSize()}},
        {"rad_column.png", 2, 8, "radiator_column", "R,C",
         {s.m_TapWallAddStandardSize(), s.m_DoubleTapFill(), s.m_DragAlongWallCustomSize()}},
        {"energy_cyl.png", 48, -1, "energy_watercyl", "P,C", {s.m_TapWallAddStandardSize()}},
        {"temp.png", 43, -1, "", "", {s.m_TapWallAddStandardSize()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto entry = FindCatalogueEntry(catalogue, c.id);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->m_entryNumber, c.kind);
        EXPECT_EQ(entry->m_entrySubNumber, c.subType);
        EXPECT_EQ(entry->m_text, c.script);
        EXPECT_EQ(entry->m_shortcut, c.shortcut);
        EXPECT_EQ(entry->m_hints, c.hints);
    }
}

TEST(ItemCatalogue, TheThreeBifoldEntriesShareKindAndClassButNotTheirCreators)
{
    HeadlessEditor editor;
    const ItemCatalogue catalogue = Build(editor);
    struct Case {
        const char* id;
        const char* shortcut;
        int32_t left;
        int32_t right;
    };
    // All three rows have kind 6 and sub type 6, so nothing but the creator tells them apart. A
    // double bifold has two panels on each side, while the other two have panels on the left only.
    const Case cases[] = {
        {"door_bifold.png", "D,I", 2, 0}, {"door_trifold.png", "D,T", 3, 0}, {"door_double_bifold.png", "D,L", 2, 2}};
    std::set<const void*> creators;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto entry = FindCatalogueEntry(catalogue, c.id);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->m_entryNumber, 6);
        EXPECT_EQ(entry->m_entrySubNumber, 6);
        EXPECT_EQ(entry->m_shortcut, c.shortcut);
        // The cast also checks the creator's class: a creator of another type gives null and stops
        // the test before its fields are read.
        const auto* creator = dynamic_cast<const RoomItemDoorBifoldEditorCreator*>(entry->m_creator.get());
        ASSERT_TRUE(creator);
        EXPECT_EQ(creator->m_leftPanels, c.left);
        EXPECT_EQ(creator->m_rightPanels, c.right);
        creators.insert(creator);
    }
    EXPECT_EQ(creators.size(), 3U);
}

TEST(ItemCatalogue, GermanTextsAreTakenWhenTheCatalogueIsBuilt)
{
    HeadlessOptions options;
    options.language = kLanguageGerman;
    HeadlessEditor german(options);
    // Needed to show that the German text really differs. Comparing with the German table alone
    // would also pass if both languages gave the same string.
    HeadlessEditor english;
    const ItemCatalogue built = Build(german);
    const auto door = FindCatalogueEntry(built, "door_single.png");
    ASSERT_TRUE(door);
    ASSERT_EQ(door->m_hints.size(), 1U);
    EXPECT_EQ(door->m_hints[0], german.m_GetStringsTable().m_TapWallAddStandardSize());
    EXPECT_NE(door->m_hints[0], english.m_GetStringsTable().m_TapWallAddStandardSize());
    // The record found here is a temporary result, but the catalogue holds on to it, so the plain
    // pointer stays good as long as the catalogue lives.
    const auto* programmer
        = dynamic_cast<const RoomItemCustomEditorCreator*>(FindCatalogueEntry(built, "energy_prg.png")->m_creator.get());
    ASSERT_TRUE(programmer);
    EXPECT_EQ(programmer->m_caption, german.m_GetStringsTable().m_Programmer());
    EXPECT_NE(programmer->m_caption, "Programmer");
}

// ---- the creators -------------------------------------------------------------------------------

namespace {

struct CreatorScene {
    tarvex_test::PlanFixture fixture;
    HeadlessEditor editor;
    std::shared_ptr<CRoom> room;
    std::shared_ptr<CWall> wall;
    // A wall inside the room, not part of its outline. Several creators refuse it or make a
    // different item on it, so tests choose between this one and the outline wall.
    std::shared_ptr<CExtraWall> freeWall;
    ItemCatalogue catalogue;

    CreatorScene()
    {
        room = fixture.addRectangle(0, 0, 4000, 3000);
        wall = room->m_walls.front();
        freeWall = std::make_shared<CExtraWall>(room);
        freeWall->m_start = CMPoint(1000, 1000);
        // A vector from the start point, not an end point: the wall runs from (1000, 1000) to
        // (3000, 1000), well inside the room.
        freeWall->m_vector = CMPoint(2000, 0);
        room->m_extraWalls.push_back(freeWall);
        catalogue = Build(editor);
    }
    // Returns null both for an id that is not in the catalogue and for an item the creator
    // refuses. With final false the item is only a trial and is not registered with the floor.
    std::shared_ptr<CRoomItem> make(const std::string& id, const std::shared_ptr<CWall>& on, bool final = false)
    {
        const auto entry = FindCatalogueEntry(catalogue, id);
        if (!entry)
            return {};
        // Sub type and script name are handed over from the entry, because the creator's call
        // takes them as arguments. A test that left them out would not make the item its catalogue
        // row describes.
        return entry->m_creator->m_CreateItem(editor, room, on, CMPoint(500, 0), entry->m_entrySubNumber, final,
                                              entry->m_text);
    }
};

} // namespace

TEST(ItemCreators, DoorFramesFollowTheSettingOnOutlineWallsOnly)
{
    struct Case {
        const char* setting; // null: absent
        bool freeWall;
        bool frame;
    };
    // A missing setting counts as switched on, and only "0" turns frames off. On the free wall
    // there is no frame in either case, even with the setting at "1".
    const Case cases[] = {
        {nullptr, false, true}, {"0", false, false}, {"1", false, true},
        {nullptr, true, false}, {"1", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting ? c.setting : "absent") + (c.freeWall ? " free" : " outline"));
        // A new scene for each case, so a setting made by one row cannot reach the rows that
        // expect it to be absent.
        CreatorScene scene;
        if (c.setting)
            scene.editor.m_settings.m_Set("DoorFrames", c.setting);
        for (const char* id : {"door_single.png", "door_double.png"}) {
            // The two walls have different pointer types, so one side is converted explicitly to
            // give the conditional expression a common type.
            const auto item = scene.make(id, c.freeWall ? std::shared_ptr<CWall>(scene.freeWall) : scene.wall);
            auto* door = dynamic_cast<CRoomItemDoor*>(item.get());
            ASSERT_TRUE(door) << id;
            EXPECT_EQ(door->m_hasDoorFrame, c.frame) << id;
            EXPECT_TRUE(door->m_hasDoorStep) << id;
        }
    }
}

TEST(ItemCreators, SingleDoorsTakeTheDefaultWidthOfTheirTime)
{
    CreatorScene scene;
    const auto before = scene.make("door_single.png", scene.wall);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->m_size, 762);
    EXPECT_EQ(before->m_depth, 762);
    // The creator reads the width at the moment of creation. The new door gets 838 for both size
    // and depth, while the one made earlier keeps its 762.
    scene.editor.m_state->m_singleDoorDefaultWidth = 838;
    const auto after = scene.make("door_single.png", scene.wall);
    EXPECT_EQ(after->m_size, 838);
    EXPECT_EQ(after->m_depth, 838);
    EXPECT_EQ(before->m_size, 762);
    // Zero means that no width has been chosen, and the creator falls back to 762 instead of
    // making a door without width.
    scene.editor.m_state->m_singleDoorDefaultWidth = 0;
    EXPECT_EQ(scene.make("door_single.png", scene.wall)->m_size, 762);
    // Two leaves of 762 side by side give a size of 1524, but the depth stays that of one leaf.
    // The chosen width is still zero here.
    const auto twin = scene.make("door_double.png", scene.wall);
    EXPECT_EQ(twin->m_size, 1524);
    EXPECT_EQ(twin->m_depth, 762);
}

TEST(ItemCreators, PanelsCupboardDoorsAndFireplaces)
{
    CreatorScene scene;
    struct Panels {
        const char* id;
        uint32_t left, right;
    };
    for (const Panels& c : {Panels{"door_bifold.png", 2, 0}, Panels{"door_trifold.png", 3, 0},
                            Panels{"door_double_bifold.png", 2, 2}}) {
        const auto item = scene.make(c.id, scene.wall);
        auto* door = dynamic_cast<RoomItemDoorBifold*>(item.get());
        ASSERT_TRUE(door) << c.id;
        EXPECT_EQ(door->m_leftPanels, c.left) << c.id;
        EXPECT_EQ(door->m_rightPanels, c.right) << c.id;
    }
    // The door sub type of a cupboard is not a running number over these ids: no row here uses 2,
    // so opening, sliding and folding take 3, 4 and 5.
    for (const auto& [id, kind] : {std::pair{"cupboard_single.png", 0}, std::pair{"cupboard_double.png", 1},
                                   std::pair{"cupboard_opening.png", 3}, std::pair{"cupboard_sliding.png", 4},
                                   std::pair{"cupboard_folding.png", 5}}) {
        const auto item = scene.make(id, scene.wall);
        auto* cupboard = dynamic_cast<CRoomItemCupboard*>(item.get());
        ASSERT_TRUE(cupboard) << id;
        EXPECT_EQ(cupboard->m_doorSubType, kind) << id;
    }
    struct Fire {
        const char* id;
        bool chimney, hearth;
    };
    // The group button and the hearth entry make the same fireplace.
    for (const Fire& c : {Fire{"fireplace_menu.png", false, true}, Fire{"fireplace_hearth.png", false, true},
                          Fire{"fireplace.png", true, true}, Fire{"fireplace_nohearth.png", true, false}}) {
        const auto item = scene.make(c.id, scene.wall);
        auto* fireplace = dynamic_cast<CRoomItemFireplace*>(item.get());
        ASSERT_TRUE(fireplace) << c.id;
        EXPECT_EQ(fireplace->m_chimney != 0, c.chimney) << c.id;
        EXPECT_EQ(fireplace->m_hasHearth != 0, c.hearth) << c.id;
        EXPECT_EQ(fireplace->m_size, 200);
        EXPECT_EQ(fireplace->m_depth, 500);
    }
}

TEST(ItemCreators, CaptionsPlanTypesAndScriptNames)
{
    CreatorScene scene;
    struct Case {
        const char* id;
        const char* caption;
        int32_t planType;
        const char* script;
        int32_t special;
    };
    // The script column is what ends up on the item, not what the catalogue row says. The entry
    // energy_cyl.png has the text energy_watercyl, yet its item has an empty script name, while
    // energy_prg.png and fire_exit.png do pass on a name. The captions are the English ones of the
    // scene's default editor.
    const Case cases[] = {
        {"energy_prg.png", "Programmer", 2, "energy_prog", 0},
        {"fire_exit.png", "Exit", 3, "fire_exit", 0},
        {"boiler.png", "Boiler", 3, "circle", 0},
        {"energy_cyl.png", "", 2, "", 0},
        {"energy_gshp.png", "Ground source heat pump", 2, "", 0},
        {"energy_ashp.png", "Air source heat pump", 2, "", 0},
        {"aga.png", "Aga", 1, "", 0},
        {"sink_butler.png", "", 1, "sink_butler", 1},
        {"sink_butler_double.png", "", 1, "sink_butler_double", 1},
        {"sink_single.png", "", 1, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto item = scene.make(c.id, scene.wall);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->m_caption, c.caption);
        EXPECT_EQ(item->m_showOnPlanType, c.planType);
        EXPECT_EQ(item->m_scriptName, c.script);
        EXPECT_EQ(item->m_special, c.special);
    }
    EXPECT_EQ(scene.editor.m_GetStringsTable().m_Exit(), "Exit");
}

TEST(ItemCreators, StairsAreRegisteredOnlyWhenKeptAndRefusedWhereTheyMayNotStand)
{
    CreatorScene scene;
    CFloor& floor = *scene.fixture.floor;
    for (const char* id : {"stairsfrontstraightl.png", "stairsspiral.png"}) {
        SCOPED_TRACE(id);
        // The list still has the entry of the previous round, whose item has been destroyed by
        // now. Without clearing it the checks for an empty list and for a single entry would fail
        // in the second round.
        floor.m_stairs.clear();
        // A trial creation must return an item and still leave the floor's list empty, or every
        // preview would leave stairs behind.
        const auto probe = scene.make(id, scene.wall, false);
        ASSERT_TRUE(probe);
        EXPECT_TRUE(floor.m_stairs.empty());
        const auto kept = scene.make(id, scene.wall, true);
        ASSERT_EQ(floor.m_stairs.size(), 1U);
        // The floor holds the stairs weakly, so the entry is locked to compare it with the item.
        // The item lives only as long as someone else holds it, here the local variable.
        EXPECT_EQ(floor.m_stairs.front().lock(), kept);
    }
    // Straight stairs: not on a free wall, not in a cupboard room.
    EXPECT_FALSE(scene.make("stairsfrontstraightl.png", scene.freeWall, true));
    scene.room->m_isCupboard = 1;
    // Emptied before the refused creation, so that the check after it shows that a refusal
    // registers nothing, even with final true.
    floor.m_stairs.clear();
    EXPECT_FALSE(scene.make("stairsrearleft2.png", scene.wall, true));
    EXPECT_TRUE(floor.m_stairs.empty());
    // Free worktops: only on an outline wall; the kept one joins the room's
    // list.
    scene.room->m_isCupboard = 0;
    // Worktops ask for an outline wall whether or not they are kept. The flag for a cupboard room
    // was reset just above, so here the wall alone explains the refusal.
    EXPECT_FALSE(scene.make("worktop.png", scene.freeWall, true));
    EXPECT_TRUE(scene.make("worktop.png", scene.wall, false));
    EXPECT_TRUE(scene.make("worktop.png", scene.wall, true));
}

TEST(ItemCreators, TheStairsCreatorsKeepTheirValues)
{
    HeadlessEditor editor;
    const ItemCatalogue catalogue = Build(editor);
    // The catalogue keeps the record and its creator alive after this statement, so the plain
    // pointer can be used below.
    const auto* normal = dynamic_cast<const RoomItemStairsNormalEditorCreator*>(
        FindCatalogueEntry(catalogue, "stairstshapebendright.png")->m_creator.get());
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->m_side, 3);
    EXPECT_EQ(normal->m_turn, 1);
    EXPECT_EQ(normal->m_tShape, 1);
    EXPECT_EQ(normal->m_layout, 3);
    const auto* spiral = dynamic_cast<const RoomItemStairsSpiralEditorCreator*>(
        FindCatalogueEntry(catalogue, "stairsspiral_half_anticlockwise.png")->m_creator.get());
    ASSERT_TRUE(spiral);
    EXPECT_EQ(spiral->m_direction, 1);
    EXPECT_EQ(spiral->m_turns, 1);
}

TEST(ItemCreators, NoWallNoItem)
{
    CreatorScene scene;
    // Goes through the whole catalogue, so a newly added creator is covered as well. Each one has
    // to check the wall before using it and return null, even when the item is meant to be kept.
    for (const auto& [id, entry] : scene.catalogue)
        EXPECT_FALSE(entry->m_creator->m_CreateItem(scene.editor, scene.room, nullptr, CMPoint(), entry->m_entrySubNumber,
                                                    true, entry->m_text))
            << id;
}

// ---- shortcuts ------------------------------------------------------------------------------------

TEST(Shortcuts, TheCatalogueTableAndItsWorkedLookUps)
{
    HeadlessEditor editor;
    const ItemCatalogue catalogue = Build(editor);
    const ShortcutTable table = BuildShortcutTable(catalogue);
    // Rules are the keys of this table, so 90 entries with a shortcut shrink to 88 rows: the
    // cupboard pair and the hob pair each share one rule.
    EXPECT_EQ(table.size(), 88U);
    // For a shared rule the id that comes later in byte order stays: cupboard_single.png over
    // cupboard_menu.png, and hob_4_ring.png over hob.png.
    EXPECT_EQ(table.at("C,C;default=1"), "cupboard_single.png");
    EXPECT_EQ(table.at("H,4"), "hob_4_ring.png");
    // One default per first key.
    std::map<char, int> defaults;
    for (const auto& [rule, id] : table)
        if (IsDefaultShortcut(rule))
            ++defaults[rule.front()];
    EXPECT_EQ(defaults.size(), 11U);
    for (const auto& [key, count] : defaults)
        EXPECT_EQ(count, 1) << key;

    struct Case {
        std::vector<KeyboardState> keys;
        const char* id;
        bool chosenAsDefault;
    };
    // D alone starts several rules and takes the default, while D,D names the same door in full
    // and so does not count as chosen by default. An unknown key, an empty list, a third key, or a
    // modifier the rule does not name, on either key, finds nothing.
    const Case cases[] = {
        {{Key('D')}, "door_single.png", true},
        {{Key('D'), Key('B')}, "door_double.png", false},
        {{Key('D'), Key('D')}, "door_single.png", false},
        {{Key('C')}, "cupboard_single.png", true},
        {{Key('H'), Key('4')}, "hob_4_ring.png", false},
        {{Key('T'), Key('1')}, "basin_small.png", false},
        {{Key('1')}, "", false},
        {{Key('D'), Key('W')}, "", false},
        {{}, "", false},
        {{Key('D'), Key('B'), Key('B')}, "", false},
        {{Key('D', KeyboardState::s_shift)}, "", false},
        {{Key('D'), Key('B', KeyboardState::s_ctrl)}, "", false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const ShortcutLookupResult found = FindNewItemSettingsByShortcut(table, catalogue, cases[i].keys);
        // Compares record addresses, so the look-up must return the catalogue's own record and not
        // an equal copy. Rows without an id expect null.
        EXPECT_EQ(found.settings, cases[i].id[0] ? FindCatalogueEntry(catalogue, cases[i].id) : nullptr);
        EXPECT_EQ(found.chosenAsDefault, cases[i].chosenAsDefault);
    }
}

TEST(Shortcuts, MatchingRulesOnSmallTables)
{
    struct Case {
        const char* what;
        ShortcutTable table;
        std::vector<KeyboardState> keys;
        const char* id;
        bool chosenAsDefault;
    };
    const KeyboardState enter(KeyboardState::Enter, 0, 0);
    const KeyboardState escape(KeyboardState::Escape, 0, 0);
    // A single key may stand for a longer rule if just one rule starts with it; with several, a
    // default is needed. A named modifier must be held and others may be held too, so Ctrl and
    // Shift satisfy Ctrl-K, but a rule that names none refuses any. Only the first character of a
    // key's name counts, so A,B and A,Bz both fit A then B and the first in byte order wins.
    const Case cases[] = {
        {"one start", {{"A,B", "ab"}, {"C,D", "cd"}}, {Key('A')}, "ab", false},
        {"several, no default", {{"A,B", "ab"}, {"A,C", "ac"}}, {Key('A')}, "", false},
        {"several, default", {{"A,B", "ab"}, {"A,C;default=1", "ac"}}, {Key('A')}, "ac", true},
        {"first default in byte order", {{"A,B;default=1", "ab"}, {"A,C;default=1", "ac"}}, {Key('A')}, "ab", true},
        {"no comma, one key", {{"X", "x"}}, {Key('X')}, "x", false},
        {"no comma, two keys", {{"X", "x"}}, {Key('X'), Key('X')}, "", false},
        {"two keys, first match wins", {{"A,B", "ab"}, {"A,Bz", "abz"}}, {Key('A'), Key('B')}, "ab", false},
        {"Ctrl needed", {{"Ctrl-K,L", "k"}}, {Key('K')}, "", false},
        {"Ctrl held", {{"Ctrl-K,L", "k"}}, {Key('K', KeyboardState::s_ctrl)}, "k", false},
        {"Ctrl and Shift held",
         {{"Ctrl-K,L", "k"}},
         {Key('K', KeyboardState::s_ctrl | KeyboardState::s_shift)},
         "k",
         false},
        {"Shift held", {{"Shift-K", "k"}}, {Key('K', KeyboardState::s_shift)}, "k", false},
        {"other modifier name", {{"Meta-K", "k"}}, {Key('K', KeyboardState::s_ctrl)}, "", false},
        {"modifier held, none named", {{"K", "k"}}, {Key('K', KeyboardState::s_shift)}, "", false},
        {"Enter", {{"Enter", "e"}}, {enter}, "e", false},
        {"Enter is no character", {{"Enter", "e"}}, {Key('E')}, "", false},
        {"Esc", {{"A,Esc", "a"}}, {Key('A'), escape}, "a", false},
        {"character is no Escape", {{"E", "e"}}, {escape}, "", false},
        {"dash alone is a key", {{"-", "m"}}, {Key('-')}, "m", false},
        {"first character only", {{"Dx", "d"}}, {Key('D')}, "d", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Works on ids alone, so these small tables need no catalogue and their ids need not exist
        // in one.
        const ShortcutMatch match = MatchShortcutTable(c.table, c.keys);
        EXPECT_EQ(match.id, c.id);
        EXPECT_EQ(match.chosenAsDefault, c.chosenAsDefault);
    }
}

// The toolkit shows a catalogue rule as its element's hint.
TEST(Shortcuts, HintsOfTheCatalogueRules)
{
    HeadlessEditor editor;
    const ItemCatalogue catalogue = Build(editor);
    // A default rule shows only its first key, since that key is enough: D,D;default=1 becomes D.
    // Other rules show both keys, and an entry without a rule gives an empty hint.
    const std::pair<const char*, const char*> cases[] = {
        {"sink_single.png", "Shortcut: K"}, {"door_single.png", "Shortcut: D"}, {"hob_4_ring.png", "Shortcut: H,4"},
        {"door_double.png", "Shortcut: D,B"}, {"boiler.png", ""},
    };
    for (const auto& [id, hint] : cases) {
        // The element gets the rule exactly as the catalogue stores it, with the default mark
        // still in it, so turning it into readable text is the element's work.
        ui::CppUIClickableElement2 element(nullptr, nullptr, FindCatalogueEntry(catalogue, id)->m_shortcut, 10, 10,
                                           0, 0, CMRect());
        EXPECT_EQ(element.GetHintText(0), hint) << id;
    }
}
