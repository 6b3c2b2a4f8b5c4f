// The choice of the top toolbar from the editor's state: the tests in their
// order, the toolbar kept while its name is the wanted one, and the first
// room made current on a floor that has rooms but no current room.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/ui/toolbars/ModePanelFixture.h"
#include "ui/toolbars/UITopToolbarCpp.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::ui;

// Checks which top toolbar UpdateTopToolbar leaves up for a given editor state. Each row holds one
// state, the toolbar on show beforehand and the name expected afterwards; the parameterised test
// sets these up, updates once and compares both name and object. The plain tests below cover what
// a single update from a row cannot show: a closed plan, repeated updates and a floor without a
// current room.
struct ChoiceRow {
    // Becomes the test's name suffix through the lambda that ends the row list, so it must be
    // unique and made of letters and digits.
    const char* name;
    bool compass;
    bool energy;
    bool rooms;
    // Read only when rooms is true, because the mode is stored on the room itself.
    bool checkSizes;
    const char* shown;
    const char* wanted;
};

class TopToolbarChoice : public tarvex_test::ModePanelScene, public ::testing::WithParamInterface<ChoiceRow> { };

using Choice = tarvex_test::ModePanelScene;

TEST_P(TopToolbarChoice, TakesTheFirstRowThatMatches)
{
    const ChoiceRow& row = GetParam();
    if (row.rooms) {
        room = addRectangle(0, 0, 4000, 3000);
        plan->m_SetCurrentRoom(room);
        room->m_checkSizesMode = row.checkSizes ? 1 : 0;
    }
    editor.m_state->m_editingCompass = row.compass;
    editor.m_energyView = row.energy;
    // Put straight into the ui's field, so the update starts from exactly this object and the
    // pointer comparison below means something.
    auto shown = std::make_shared<CppUIToolbar>(editor, row.shown, 300, 30, 0, 1, PanelCreationStyle(), 2);
    ui->m_GetUi(editor)->topToolbar = shown;

    UpdateTopToolbar(editor);

    // The name alone cannot tell a kept toolbar from one made again under the same name:
    // CheckSizesKept would pass either way. So the object is compared too, and must be the same
    // exactly when the row's two names are equal.
    EXPECT_EQ(TopName(), row.wanted);
    // A toolbar of the wanted name stays the very object on show.
    EXPECT_EQ(Top() == shown, std::string(row.shown) == row.wanted);
}

// Rows with two conditions set at once fix the order of the tests: compass and energy view
// together give tt_compass, energy view on an empty floor gives tt_floorviewenergy. The address
// bar stays only in the row where no condition holds and the floor has a room.
INSTANTIATE_TEST_SUITE_P(
    Rows, TopToolbarChoice,
    ::testing::Values(
        ChoiceRow{"CompassWinsOverEverything", true, true, false, false, "tt_main", "tt_compass"},
        ChoiceRow{"CompassOverCheckSizes", true, false, true, true, "tt_main", "tt_compass"},
        ChoiceRow{"EnergyViewOverAnEmptyFloor", false, true, false, false, "tt_emptyfloor", "tt_floorviewenergy"},
        ChoiceRow{"EnergyViewOverCheckSizes", false, true, true, true, "tt_main", "tt_floorviewenergy"},
        ChoiceRow{"EmptyFloor", false, false, false, false, "tt_main", "tt_emptyfloor"},
        ChoiceRow{"EmptyFloorReplacesTheAddressBar", false, false, false, false, "UITopToolbarAddress",
                  "tt_emptyfloor"},
        ChoiceRow{"CheckSizes", false, false, true, true, "tt_main", "tt_checksizes"},
        ChoiceRow{"CheckSizesKept", false, false, true, true, "tt_checksizes", "tt_checksizes"},
        ChoiceRow{"AddItemPanelLeftForTheMainToolbar", false, false, true, false, "tt_withcancel", "tt_main"},
        ChoiceRow{"DrawingPanelLeftAfterItsModeEnded", false, false, true, false, "UITTQuickDraw", "tt_main"},
        ChoiceRow{"AddressBarKept", false, false, true, false, "UITopToolbarAddress", "UITopToolbarAddress"},
        ChoiceRow{"EnergyViewReplacesTheAddressBar", false, true, true, false, "UITopToolbarAddress",
                  "tt_floorviewenergy"},
        ChoiceRow{"CompassKept", true, false, true, false, "tt_compass", "tt_compass"}),
    [](const ::testing::TestParamInfo<ChoiceRow>& row) { return std::string(row.param.name); });

TEST_F(Choice, WithNoPlanOpenTheToolbarStays)
{
    addRectangle(0, 0, 4000, 3000);
    plan->m_documentOpen = 0;
    auto shown = std::make_shared<CppUIToolbar>(editor, "tt_withcancel", 300, 30, 0, 1, PanelCreationStyle(), 2);
    ui->m_GetUi(editor)->topToolbar = shown;
    // With a plan open this flag would bring up tt_compass, so an unchanged toolbar shows that the
    // closed plan stops the choice.
    editor.m_state->m_editingCompass = true;
    UpdateTopToolbar(editor);
    EXPECT_EQ(Top(), shown);
}

TEST_F(Choice, TwoUpdatesInOneStateMakeOneToolbarAndKeepItsOpenSubToolbar)
{
    addRectangle(0, 0, 4000, 3000);
    UpdateTopToolbar(editor);
    const auto main = std::dynamic_pointer_cast<UITopToolbarCpp>(Top());
    ASSERT_TRUE(main);
    main->m_ToggleSubToolbar(
        editor, std::make_shared<CppUIToolbar>(editor, "UITTSubDoorsCpp", 300, 300, 0, 1, PanelCreationStyle(), 1));
    // A main toolbar made again would come without the sub-toolbar opened above.
    UpdateTopToolbar(editor);
    UpdateTopToolbar(editor);
    EXPECT_EQ(Top(), main);
    ASSERT_TRUE(main->m_GetSubToolbar());
    EXPECT_EQ(main->m_GetSubToolbar()->m_name, "UITTSubDoorsCpp");

    // The same for a panel: the empty floor's is made once.
    MakeCurrent(AddFloor());
    UpdateTopToolbar(editor);
    const auto empty = Top();
    UpdateTopToolbar(editor);
    EXPECT_EQ(TopName(), "tt_emptyfloor");
    EXPECT_EQ(Top(), empty);
}

TEST_F(Choice, AFloorWithRoomsButNoCurrentRoomGetsItsFirstRoomAtTheNextUpdate)
{
    const auto first = addRectangle(0, 0, 4000, 3000);
    // A second room makes the final check tell the first room from the last.
    addRectangle(4100, 0, 3900, 3000);
    plan->m_ResetCurrentRoom();
    ASSERT_FALSE(plan->m_GetCurrentRoom());
    editor.m_featureSwitches[tarvex_test::s_testKeepScaleSwitch] = true;
    UpdateTopToolbar(editor);
    EXPECT_FALSE(plan->m_GetCurrentRoom()) << "kept unchanged with keepScaleAfterQuickDraw";

    // Only the switch changes between the two updates, so it alone accounts for the room being
    // chosen now.
    editor.m_featureSwitches[tarvex_test::s_testKeepScaleSwitch] = false;
    UpdateTopToolbar(editor);
    EXPECT_EQ(plan->m_GetCurrentRoom(), first);
    // The bottom-right links follow the current room.
    EXPECT_TRUE(ui->m_ShowBottomRightLinks(editor));
}

} // namespace
