// The window menus and the simple fittings' menus on the headless editor:
// the rows by window kind, "Show line" in its three states with the
// profile's "WindowLine", the EPC data row greyed until its dialog is given,
// the sink's and toilet's rows by symbol name, and the actions once their
// window has gone.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/menus/DimensionsMenu.h"
#include "editor/menus/ItemMenus.h"
#include "editor/menus/WindowMenus.h"
#include "model/items/RealItemCreator.h"
#include "tests/editor/menus/ItemMenuScene.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::ItemMenuScene;
using Rows = std::vector<std::string>;
using MakeItem = std::function<std::shared_ptr<CRoomItem>(Tarvex::RealItemCreator&)>;

// Adds to the menu scene a way to make a fitting under a given symbol name and a look at the
// stored line setting.
struct FittingScene : ItemMenuScene {
    // Inside the body the parameter hides the method of the same name, so make(creator) calls the
    // function passed in and does not recurse. The symbol name is set before the item is placed
    // and before a menu can read it.
    std::shared_ptr<CRoomItem> make(const MakeItem& make, const std::string& scriptName = std::string())
    {
        Tarvex::RealItemCreator creator(left->m_walls.at(0));
        auto item = make(creator);
        item->m_scriptName = scriptName;
        return place(item, left, 2000, 1000);
    }
    std::string profileLine() const
    {
        // Uses find because operator[] would add the missing key, and "absent" could then not be
        // told from an empty setting.
        const auto it = editor.m_profile.find("Settings/WindowLine");
        return it == editor.m_profile.end() ? std::string("absent") : it->second;
    }
};

} // namespace

TEST(WindowMenus, RowsByWindowKind)
{
    // Rows are compared as a whole, order and separators included. The three bay and bow kinds
    // have a "Show line" row between separators; the normal window and the skylight have none. No
    // dialog is given in these scenes, so the EPC row is "(off)" throughout.
    const struct {
        const char* name;
        MakeItem make;
        Rows rows;
    } cases[] = {
        {"normal", [](auto& c) { return c.m_CreateWindowNormal(); },
         {"[x] On wall", "-", "Dimensions...", "(off) EPC Data...", "-", "Delete"}},
        {"angled bay", [](auto& c) { return c.m_CreateWindowAngledBay(); },
         {"[x] On wall", "-", "[ ] Show line", "-", "Dimensions...", "(off) EPC Data...", "-", "Delete"}},
        {"bow", [](auto& c) { return c.m_CreateWindowBow(); },
         {"[x] On wall", "-", "[ ] Show line", "-", "Dimensions...", "(off) EPC Data...", "-", "Delete"}},
        {"square bay", [](auto& c) { return c.m_CreateWindowSquareBay(); },
         {"[x] On wall", "-", "[ ] Show line", "-", "Dimensions...", "(off) EPC Data...", "-", "Delete"}},
        // Two "Dimensions..." rows, as specified: its own and the window's.
        {"skylight", [](auto& c) { return c.m_CreateWindowSkylight(); },
         {"[x] On wall", "Dimensions...", "-", "Dimensions...", "(off) EPC Data...", "-", "Delete"}},
    };
    for (const auto& c : cases) {
        FittingScene scene;
        scene.open(scene.make(c.make));
        EXPECT_EQ(scene.rows(), c.rows) << c.name;
    }
}

TEST(WindowMenus, ShowLineInItsThreeStatesAndTheProfile)
{
    // Only 1 shows a tick. A click on 1 or 2 sets 0 and writes "0" to the profile. A click on 0
    // takes the profile's value, or 1 if that is absent or "0", and leaves the profile alone: with
    // "2" stored, the line becomes 2 and its row stays unticked.
    const struct {
        int32_t special;
        const char* profileBefore; // null: a fresh profile
        const char* row;
        int32_t after;
        const char* profileAfter;
    } cases[] = {
        {1, nullptr, "[x] Show line", 0, "0"},
        // Shown but unticked (kept as specified); the click still turns it off.
        {2, nullptr, "[ ] Show line", 0, "0"},
        {0, nullptr, "[ ] Show line", 1, "absent"},
        {0, "0", "[ ] Show line", 1, "0"},
        {0, "2", "[ ] Show line", 2, "2"},
    };
    for (const auto& c : cases) {
        FittingScene scene;
        // The key is left out for a null entry, so the fresh profile case really has no setting.
        if (c.profileBefore)
            scene.editor.m_profile["Settings/WindowLine"] = c.profileBefore;
        const auto bay = scene.make([](auto& m) { return m.m_CreateWindowAngledBay(); });
        // Set before the menu opens, so that its first rows already show this state.
        bay->m_special = c.special;
        scene.open(bay);
        scene.click(c.row);
        EXPECT_EQ(bay->m_special, c.after) << c.special << " " << (c.profileBefore ? c.profileBefore : "fresh");
        EXPECT_EQ(scene.profileLine(), c.profileAfter) << c.special;
        // Row 2 comes after "[x] On wall" and a separator. The tick is expected for 1 only, so the
        // last case ends unticked although the line is on.
        EXPECT_EQ(scene.rows().at(2), c.after == 1 ? "[x] Show line" : "[ ] Show line") << "the menu again";
        EXPECT_TRUE(scene.undoLabels().empty()) << "the line records no change";
    }
}

TEST(WindowMenus, TheEpcDataRowWaitsForItsDialogAndLeavesTheMenuOpen)
{
    FittingScene scene;
    std::vector<std::shared_ptr<CRoomItem>> opened;
    // Given before the menu is opened, so the row appears as plain "EPC Data..." without "(off)"
    // and can be clicked.
    FindItemMenus(scene.editor)->m_openWindowEpcDataDialog
        = [&opened](CQVRBaseApp_Edit&, const std::shared_ptr<CRoomItem>& item) { opened.push_back(item); };
    const auto window = scene.make([](auto& c) { return c.m_CreateWindowNormal(); });
    scene.open(window);
    scene.click("EPC Data...");
    // Exactly one call, and a stop here if there was none, since the next line reads the first
    // entry.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], window);
    EXPECT_TRUE(scene.editor.m_itemMenu) << "the window's menu stays under the dialog";

    // This click needs the window's menu to be still open after the EPC row; the rows read next
    // are those of the dimensions menu that replaces it.
    scene.click("Dimensions...");
    const Rows rows = scene.rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "Width:");
    EXPECT_EQ(rows.back(), "< Back");
    // The dimensions menu still belongs to the same window object.
    EXPECT_EQ(scene.editor.m_state->m_menuItem.lock(), window);
}

TEST(WindowMenus, ActionsOfADeletedWindowDoNothing)
{
    FittingScene scene;
    auto window = scene.make([](auto& c) { return c.m_CreateWindowBow(); });
    int opened = 0;
    // The actions are built while the window exists and run only after it has been deleted, like a
    // click that arrives late.
    const std::vector<std::shared_ptr<CAction>> actions = {
        std::make_shared<RoomItemWindowMenuMain::WindowLine>(window, 0),
        std::make_shared<RoomItemWindowMenuMain::OpenWindowDimensionsMenu>(window),
        std::make_shared<RoomItemWindowMenuMain::OpenWindowEPCDataDialog>(
            window, [&opened](CQVRBaseApp_Edit&, const std::shared_ptr<CRoomItem>&) { ++opened; }),
    };
    scene.open(window);
    scene.click("Delete");
    // Drops the test's own reference too, so that this variable is not what keeps the window alive
    // when the actions run.
    window.reset();
    for (const auto& action : actions) {
        tarvex_test::HeadlessCycle cycle(scene.editor, false);
        // Each action still returns true with its window gone; the checks after the loop show that
        // it had no effect.
        EXPECT_TRUE(action->RunAction(cycle));
    }
    EXPECT_FALSE(scene.editor.m_itemMenu);
    EXPECT_EQ(opened, 0);
    // Turning a line off writes "0" for a living window, so "absent" shows that the profile was
    // not touched.
    EXPECT_EQ(scene.profileLine(), "absent");
}

TEST(FittingMenus, SimpleFittingsRowsBySymbolName)
{
    // "Swap ends" goes by the whole name: "sink" and "sink_drain" have it, "sink_drain_double"
    // does not. "bidet" is looked for anywhere in the name and in lower case only, so
    // "wall_bidet_2" is titled Bidet while "Bidet" stays Toilet.
    const struct {
        const char* name;
        MakeItem make;
        const char* scriptName;
        Rows rows;
    } cases[] = {
        {"sink", [](auto& c) { return c.m_CreateSink(0, ""); }, "sink",
         {"Sink", "-", "[x] On wall", "-", "Swap ends", "Delete"}},
        {"draining sink", [](auto& c) { return c.m_CreateSink(0, ""); }, "sink_drain",
         {"Sink", "-", "[x] On wall", "-", "Swap ends", "Delete"}},
        {"longer sink name", [](auto& c) { return c.m_CreateSink(0, ""); }, "sink_drain_double",
         {"Sink", "-", "[x] On wall", "-", "Delete"}},
        {"butler sink", [](auto& c) { return c.m_CreateSink(0, ""); }, "sink_butler",
         {"Sink", "-", "[x] On wall", "-", "Delete"}},
        {"toilet", [](auto& c) { return c.m_CreateToilet(0); }, "toilet", {"Toilet", "-", "[x] On wall", "-", "Delete"}},
        {"bidet", [](auto& c) { return c.m_CreateToilet(0); }, "bidet", {"Bidet", "-", "[x] On wall", "-", "Delete"}},
        {"bidet inside the name", [](auto& c) { return c.m_CreateToilet(0); }, "wall_bidet_2",
         {"Bidet", "-", "[x] On wall", "-", "Delete"}},
        {"capitalised", [](auto& c) { return c.m_CreateToilet(0); }, "Bidet",
         {"Toilet", "-", "[x] On wall", "-", "Delete"}},
        {"space", [](auto& c) { return c.m_CreateSpace(0); }, "", {"Space", "-", "[x] On wall", "-", "Delete"}},
        {"worktop", [](auto& c) { return c.m_CreateWorktop2(); }, "", {"Worktop", "-", "[x] On wall", "-", "Delete"}},
        {"shower", [](auto& c) { return c.m_CreateShower(0); }, "",
         {"Shower", "-", "[x] On wall", "-", "Mixer:", "(o) None", "( ) In Cubicle", "( ) Over Bath", "-",
          "Delete"}},
    };
    for (const auto& c : cases) {
        FittingScene scene;
        scene.open(scene.make(c.make, c.scriptName));
        EXPECT_EQ(scene.rows(), c.rows) << c.name;
    }

    // The table only reads rows; a separate shower checks that choosing a mixer is stored.
    FittingScene scene;
    const auto shower = scene.make([](auto& c) { return c.m_CreateShower(0); });
    scene.open(shower);
    scene.click("( ) In Cubicle");
    EXPECT_EQ(shower->m_mixerType, 1);
    // Counting from 0, the title, separators, "On wall", "Mixer:" and "None" take places 0 to 5,
    // which puts "In Cubicle" at 6.
    EXPECT_EQ(scene.rows().at(6), "(o) In Cubicle") << "the menu again";
}
