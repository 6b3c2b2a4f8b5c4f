// The radiator's menu on the headless editor: the rows by emitter type, the
// alternative types, columns and convectors (a single radiator's box never
// making a negative count), the marketing-plan box as a plan setting with
// its profile value, the undo labels, and the actions once the radiator has
// gone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/menus/RadiatorMenu.h"
#include "model/CQVRData.h"
#include "model/items/RealItemCreator.h"
#include "model/items/fittings/CRoomItemRadiator.h"
#include "tests/editor/menus/ItemMenuScene.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::ItemMenuScene;
using Rows = std::vector<std::string>;

// The checks go through the scene's open, click, rows and undoLabels, so a radiator is tested by
// the text of its menu rows rather than by calling the menu's methods.
struct RadiatorScene : ItemMenuScene {
    // The creator is made for the first wall of the room left, and the item is placed in that same
    // room. Tests with several radiators in one scene pass different onSide values, such as 1000
    // and 3000.
    std::shared_ptr<CRoomItem> radiator(int32_t type, int32_t onSide = 2000)
    {
        Tarvex::RealItemCreator creator(left->m_walls.at(0));
        return place(creator.m_CreateRadiator(type), left, onSide, 800);
    }
};

// The cast is to a reference, so an item of another class throws std::bad_cast and fails the test
// instead of being read as a radiator. The item must not be null.
CRoomItemRadiator& AsRadiator(const std::shared_ptr<CRoomItem>& item) { return dynamic_cast<CRoomItemRadiator&>(*item); }

// The rows each expected list ends with. On wall is ticked because a newly placed radiator lies on
// its wall.
const Rows kTail = {"-", "[x] On wall", "-", "Delete"};

// The head is taken by value, so the tail is appended to a copy. Type 1 has eight rows of its own
// and the four of the tail, twelve in all.
Rows With(Rows head, const Rows& tail = kTail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

} // namespace

TEST(RadiatorMenu, RowsByEmitterType)
{
    // The alternative types come straight after the title, while convectors and finishes follow
    // Dimensions behind a separator. The whole list is compared, so a row added, lost or moved
    // fails its case.
    const struct {
        int32_t type;
        Rows rows;
    } cases[] = {
        {6, With({"Water/Oil filled heater", "[ ] Has TRV", "[ ] (not on EA plan)", "Dimensions..."})},
        {2, With({"Warm air vent", "[ ] Has TRV", "[ ] (not on EA plan)", "Dimensions..."})},
        {0, With({"Single radiator", "[ ] Has TRV", "[ ] (not on EA plan)", "Dimensions...", "-", "[ ] Convector"})},
        {1, With({"Double radiator", "[ ] Has TRV", "[ ] (not on EA plan)", "Dimensions...", "-", "(o) No convector",
                  "( ) Single convector", "( ) Double convector"})},
        {7, With({"Triple panel radiator", "[ ] Has TRV", "[ ] (not on EA plan)", "Dimensions...", "-",
                  "(o) No convector", "( ) Single convector", "( ) Double convector", "( ) Triple convector"})},
        {4, With({"Heated towel rail", "[ ] Has TRV", "[ ] (not on EA plan)", "Dimensions...", "-", "( ) White",
                  "(o) Other"})},
        {9, With({"Designer radiator", "(o) Designer", "( ) Old cast-iron", "( ) School-style", "[ ] Has TRV",
                  "[ ] (not on EA plan)", "Dimensions..."})},
        {11, With({"School-style radiator", "( ) Designer", "( ) Old cast-iron", "(o) School-style", "[ ] Has TRV",
                   "[ ] (not on EA plan)", "Dimensions..."})},
    };
    for (const auto& c : cases) {
        RadiatorScene scene;
        scene.open(scene.radiator(c.type));
        EXPECT_EQ(scene.rows(), c.rows) << c.type;
    }
}

TEST(RadiatorMenu, ChoicesChangeTheRadiatorAndShowTheMenuAgain)
{
    // One scene serves all three radiators, so the undo labels gather in the order of the clicks
    // and can be compared once at the end.
    RadiatorScene scene;
    const auto designer = scene.radiator(9);
    scene.open(designer);
    // A row is named with its mark as it stands before the click. The next rows are read without
    // another open, which shows that the choice brought the menu back.
    scene.click("( ) School-style");
    EXPECT_EQ(designer->m_subType, 11);
    EXPECT_EQ(scene.rows().front(), "School-style radiator");
    scene.click("[ ] Has TRV");
    EXPECT_EQ(AsRadiator(designer).m_hasTRV, 1);

    const auto columns = scene.radiator(8, 1000);
    // With a count of 0 no column row is selected, so all seven start with "( ) " and are counted.
    // A selected row would start with "(o) " and be missed.
    AsRadiator(columns).m_columnCount = 0;
    scene.open(columns);
    Rows rows = scene.rows();
    // A search by rfind from position 0 can match only at the start of the text, so this counts
    // rows with the prefix.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const std::string& r) { return r.rfind("( ) ", 0) == 0; }), 7);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Columns:"), 1);
    scene.click("( ) 3");
    EXPECT_EQ(AsRadiator(columns).m_columnCount, 3u);
    rows = scene.rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "(o) 3"), rows.end());

    const auto rail = scene.radiator(4, 3000);
    scene.open(rail);
    scene.click("( ) White");
    EXPECT_EQ(AsRadiator(rail).m_finishType, 0);
    EXPECT_EQ(scene.undoLabels(),
              (Rows{"setAlternativeRadiatorType", "setRadsTrv", "setRadColumnCount", "setRadiatorFinishType"}));
}

TEST(RadiatorMenu, TheSingleRadiatorsConvectorBoxNeverGoesNegative)
{
    // The count is unsigned, so taking one from 0 would give 4294967295. The box switches between
    // none and one: 0 becomes 1, and 3 becomes 0, not 2.
    const struct {
        uint32_t before;
        const char* row;
        uint32_t after;
    } cases[] = {
        {0, "[ ] Convector", 1},
        {1, "[x] Convector", 0},
        // A count left from a double or triple radiator reads as ticked and
        // is cleared.
        {2, "[x] Convector", 0},
        {3, "[x] Convector", 0},
    };
    for (const auto& c : cases) {
        RadiatorScene scene;
        const auto radiator = scene.radiator(0);
        AsRadiator(radiator).m_convectorCount = c.before;
        scene.open(radiator);
        scene.click(c.row);
        EXPECT_EQ(AsRadiator(radiator).m_convectorCount, c.after) << c.before;
        // One click leaves exactly one undo entry, whether it ticks or clears the box.
        EXPECT_EQ(scene.undoLabels(), Rows{"setRadConvectorCount"});
    }
}

TEST(RadiatorMenu, TheMarketingPlanBoxIsAPlanSettingWithItsProfileValue)
{
    RadiatorScene scene;
    // The two radiators differ in type, and the setting changed through the first must show in the
    // menu of the second.
    const auto first = scene.radiator(1, 1000);
    const auto second = scene.radiator(6, 3000);
    // The setting must start off, or the first click would not find its row under the unticked
    // text.
    ASSERT_FALSE(scene.plan->m_showRadsOnMarketingPlan);
    scene.open(first);
    scene.click("[ ] (not on EA plan)");
    EXPECT_TRUE(scene.plan->m_showRadsOnMarketingPlan);
    EXPECT_EQ(scene.editor.m_profile["Settings/ShowRads"], "1");
    // Index 2 is the plan row for types 1 and 6, after the title and the TRV row. Types with
    // alternative rows have it further down.
    EXPECT_EQ(scene.rows().at(2), "[x] Show on EA plan");
    scene.open(second);
    EXPECT_EQ(scene.rows().at(2), "[x] Show on EA plan") << "every radiator's menu shows the plan's setting";
    scene.click("[x] Show on EA plan");
    EXPECT_FALSE(scene.plan->m_showRadsOnMarketingPlan);
    EXPECT_EQ(scene.editor.m_profile["Settings/ShowRads"], "0");
    EXPECT_EQ(scene.undoLabels(), (Rows{"setShowRads", "setShowRads"}));
}

TEST(RadiatorMenu, ActionsOfADeletedRadiatorDoNothing)
{
    RadiatorScene scene;
    auto radiator = scene.radiator(1);
    // The actions are made while the radiator still exists and run only after it has gone, like a
    // choice that arrives late.
    const std::vector<std::shared_ptr<CAction>> actions = {
        std::make_shared<RoomItemRadiatorMenu::ShowRads>(radiator),
        std::make_shared<RoomItemRadiatorMenu::RadsTrv>(radiator),
        std::make_shared<RoomItemRadiatorMenu::ConvectorCount>(radiator, 2),
        std::make_shared<RoomItemRadiatorMenu::ColumnCount>(radiator, 2),
        std::make_shared<RoomItemRadiatorMenu::AlternativeType>(radiator, 9),
        std::make_shared<RoomItemRadiatorMenu::ChangeFinishType>(radiator, 0),
    };
    scene.open(radiator);
    scene.click("Delete");
    // The test's own pointer would keep the radiator alive after Delete, so it has to be dropped
    // before the actions run.
    radiator.reset();
    // Taken after the delete, so the delete's own entry is part of what the later labels are
    // compared with.
    const auto labels = scene.undoLabels();
    for (const auto& action : actions) {
        tarvex_test::HeadlessCycle cycle(scene.editor, false);
        EXPECT_TRUE(action->RunAction(cycle));
    }
    EXPECT_FALSE(scene.editor.m_itemMenu);
    // Even the action that changes a plan setting, not the radiator, does nothing without its
    // radiator.
    EXPECT_FALSE(scene.plan->m_showRadsOnMarketingPlan);
    EXPECT_EQ(scene.undoLabels(), labels);
}
